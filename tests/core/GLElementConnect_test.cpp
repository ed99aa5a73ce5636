/*
 * Checks how the elements of a model are linked, and that links are taken down on both sides.
 * Connecting writes a field on the source and a matching one on the target; disconnecting or
 * removing an element must clear both, because the links are bare pointers. A helper gathers the
 * references an element holds, so a test can ask whether an address is still kept even after its
 * element is deleted. Snapshots store the same links and exchange them with the element's current
 * state. The last tests cover linking in front of or behind a device and the reversed-rotation
 * answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/doc/KorvexDoc.h"
#include "core/ConnectElements.h"
#include "core/ConnectionInfo.h"
#include "core/ElementSnapshot.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "core/ModelCheck.h"
#include "tests/core/TestDevices.h"
#include "tests/core/TestLinkDevices.h"

namespace {

// The element belongs to the document from here on: the tests don't delete it, and the pointer is
// good until the element is removed or the document goes.
CGLElement* Named(CKorvexDoc& doc, const char* name) {
    auto* e = new CGLElement;
    e->SetDeviceNameEx(name, FALSE);
    doc.AddElement(e, TRUE);
    return e;
}

// Every pointer the element holds to other elements, fields, lists and maps alike.
std::vector<CGLElement*> References(CGLElement* e) {
    // Empty fields go in as null, so the result starts with fourteen fixed places, followed by
    // list and map entries. The pointers gathered are not followed, so a dead one can be listed.
    // Two results are equal only if order and repeats agree too.
    std::vector<CGLElement*> refs = {e->GetNextDevice(),          e->GetBranchNextDevice(),
                                     e->GetBranchNextDevice2(),   e->GetPreviousDevice(),
                                     e->GetPreviousDevice2(),     e->GetPreviousDevice3(),
                                     e->GetPreviousDevice4(),     e->GetPreviousBranchDevice(),
                                     e->GetPreviousBranchDevice2(), e->GetLoad(),
                                     e->GetLoad2(),               e->GetParent(),
                                     e->GetGroup(),               e->GetAttachedChild()};
    for (CObList* l : {e->GetChildList(), e->GetChildList2(), &e->GetLinkList1(), &e->GetLinkList2()})
        for (CObject* o : *l) refs.push_back(static_cast<CGLElement*>(o));
    // These lists hold records of a name and an element, so the element has to be taken out of the
    // record.
    for (CObList* l : {&e->GetControlLinks1(), &e->GetControlLinks2()})
        for (CObject* o : *l) refs.push_back(static_cast<CLinkInfo*>(o)->m_pElement);
    for (CMapStringToPtr* m : {&e->GetNamedLinks1(), &e->GetNamedLinks2()}) {
        CString key;
        void* value = nullptr;
        for (POSITION pos = m->GetStartPosition(); pos;) {
            m->GetNextAssoc(pos, key, value);
            refs.push_back(static_cast<CGLElement*>(value));
        }
    }
    return refs;
}

// Compares addresses only, so the target may already be deleted. A null target would match any
// empty field.
bool RefersTo(CGLElement* e, CGLElement* target) {
    for (CGLElement* r : References(e))
        if (r == target) return true;
    return false;
}

}  // namespace

TEST(ElementConnections, DisconnectNextDevicesClearsBothSides) {
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    CGLElement* b = Named(doc, "B");
    CGLElement* c = Named(doc, "C");
    // The third argument picks the outgoing field, 0 for the next device and 1 for the branch.
    // Both land in the target's previous-device field, so C's previous-branch link is set by hand
    // below to give the disconnect that back link to clear as well.
    ASSERT_EQ(ConnectElementsOfKind(a, b, 0, 0), 1);
    ASSERT_EQ(ConnectElementsOfKind(a, c, 1, 0), 1);
    EXPECT_EQ(b->GetPreviousDevice(), a);
    EXPECT_EQ(c->GetPreviousDevice(), a);
    c->SetPreviousBranchDevice(a);
    b->SetHighlightColor(2);

    EXPECT_TRUE(a->DisconnectNextDevices(nullptr));
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(a->GetBranchNextDevice(), nullptr);
    EXPECT_EQ(b->GetPreviousDevice(), nullptr);
    EXPECT_EQ(c->GetPreviousDevice(), nullptr);
    EXPECT_EQ(c->GetPreviousBranchDevice(), nullptr);
    EXPECT_EQ(b->GetHighlightCode(), 0);
    // The result tells whether anything was cut; by now there is nothing left.
    EXPECT_FALSE(a->DisconnectNextDevices(nullptr));
}

TEST(ElementConnections, DisconnectPreviousDevicesDropsAllOutgoingLinksOfTheSource) {
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    CGLElement* self = Named(doc, "SELF");
    CGLElement* b = Named(doc, "B");
    ConnectElementsOfKind(a, self, 0, 0);
    ConnectElementsOfKind(a, b, 1, 0);
    ASSERT_EQ(b->GetPreviousDevice(), a);

    // The argument names a source, not a single link: A's branch to B goes along with its link to
    // SELF, and B's back pointer is cleared although B takes no part in the call.
    EXPECT_TRUE(self->DisconnectPreviousDevices(a));
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(a->GetBranchNextDevice(), nullptr);
    EXPECT_EQ(self->GetPreviousDevice(), nullptr);
    EXPECT_EQ(b->GetPreviousDevice(), nullptr);
}

TEST(ElementConnections, StaleTargetIsClearedWithoutBeingTouched) {
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    {
        // The block ends this element's life while A still holds its address. The disconnect has
        // to drop the pointer without following it to clear a back link, which would read freed
        // stack memory.
        CGLElement gone;  // never in the document, destroyed before the disconnect
        a->SetNextDevice(&gone);
    }
    EXPECT_TRUE(a->DisconnectNextDevices(nullptr));
    EXPECT_EQ(a->GetNextDevice(), nullptr);
}

// A target has four previous-device fields, filled from the first to the fourth; F number five
// finds none free and gets 0. The five sources share one name on purpose or not, links go by
// pointer, so that makes no difference.
TEST(ElementConnections, ConnectFillsPreviousFieldsInOrderAndRefusesAFifth) {
    CKorvexDoc doc;
    CGLElement* to = Named(doc, "TO");
    CGLElement* from[5];
    for (int i = 0; i < 5; ++i) from[i] = Named(doc, "F");
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ConnectElements(from[i], to, 0, 0, 0), 1);
    EXPECT_EQ(to->GetPreviousDevice(), from[0]);
    EXPECT_EQ(to->GetPreviousDevice4(), from[3]);
    EXPECT_EQ(to->IsSelected(), 1);  // the fourth field was used

    CGLElement* other = Named(doc, "OTHER");
    ConnectElements(from[4], other, 0, 0, 0);
    // A refusal is not free of effects: the source's existing link to OTHER is cut on both sides
    // before the target turns out to be full.
    EXPECT_EQ(ConnectElements(from[4], to, 0, 0, 0), 0);
    EXPECT_EQ(from[4]->GetNextDevice(), nullptr);  // the plain connection was cut first
    EXPECT_EQ(other->GetPreviousDevice(), nullptr);
    EXPECT_EQ(ConnectElements(from[0], to, 1, 0, 5), 0);  // no such branch
}

TEST(ElementConnections, DisconnectBothWaysRemovesFieldsAndLinks) {
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    CGLElement* b = Named(doc, "B");
    ConnectElementsOfKind(a, b, 0, 0);
    // Links now run in both directions and through several stores: next device, second branch,
    // link lists and a named link. One call must clear them from both elements; it gives 1 if it
    // removed something and 0 on the repeat.
    ConnectElementsOfKind(b, a, 2, 0);
    a->AddToLinkList1(b);
    b->AddToLinkList2(a);
    a->AddNamedLink1(b);
    EXPECT_EQ(DisconnectBothWays(a, b), 1);
    EXPECT_FALSE(RefersTo(a, b));
    EXPECT_FALSE(RefersTo(b, a));
    EXPECT_EQ(DisconnectBothWays(a, b), 0);
}

// A record's key is the pair of name and element. Of the four additions the repeated one is
// ignored, leaving three records: x under two names, and x and y under the same name.
TEST(ElementConnections, ControlLinksAreUniqueByNameAndElement) {
    CGLElement e, x, y;
    e.AddControlLink1("ControlConnect1", &x);
    e.AddControlLink1("ControlConnect1", &x);
    EXPECT_EQ(e.GetControlLinks1().GetCount(), 1);
    e.AddControlLink1("ControlConnect2", &x);
    e.AddControlLink1("ControlConnect2", &y);
    EXPECT_EQ(e.CountControlLinks1("ControlConnect2"), 2);
    EXPECT_EQ(e.HasNoControlLink1("TargetDeviceConnect1"), 1);

    // The find call stops at the first record of that name. Each next call returns the element
    // there and moves pos to the following match, or to null when there is none, so other names
    // are skipped.
    POSITION pos = e.FindControlLink1("ControlConnect2");
    EXPECT_EQ(e.GetNextControlLinkElement("ControlConnect2", pos), &x);
    EXPECT_EQ(e.GetNextControlLinkElement("ControlConnect2", pos), &y);
    EXPECT_EQ(pos, nullptr);

    e.SetHighlightColor(4);
    // No record has this name, yet the call still resets the highlight from 4 to 0.
    e.RemoveControlLinks2("NoSuchName");
    EXPECT_EQ(e.GetHighlightCode(), 0);
}

TEST(ElementConnections, DetachControlLinksWithEmptyNameActsOnEveryRecord) {
    CGLElement e, x, y;
    e.AddControlLink1("ControlConnect1", &x);
    x.AddControlLink2("ControlConnect1", &e);
    e.AddControlLink1("TargetDeviceConnect3", &y);
    y.AddControlLink2("TargetDeviceConnect3", &e);
    // One call reaches both records though their names differ, and clears the matching entries in
    // the second list of x and of y. Without that the far elements would keep pointing at e.
    e.DetachControlLinks1("");
    EXPECT_TRUE(x.GetControlLinks2().IsEmpty());
    EXPECT_TRUE(y.GetControlLinks2().IsEmpty());
}

TEST(ElementConnections, RestrictToSetDropsOutsidersAndKeepsParentInModeOne) {
    CGLElement e, in, out, parent;
    e.AddControlLink1("ControlConnect1", &out);
    e.AddControlLink2("ControlConnect1", &in);
    e.AddToLinkList1(&out);
    e.AddNamedLink2(&out);
    e.SetParent(&parent);
    CObList set, dropped;
    set.AddTail(&e);
    set.AddTail(&in);
    // "out" is held in three places but enters the dropped list once. The parent is outside the
    // set as well, and mode 1 leaves it alone. The second call, in mode 0, drops it and adds it to
    // the same list, which is not emptied in between: 1 becomes 2.
    e.RestrictToSet(&set, nullptr, &dropped, 1);
    EXPECT_EQ(e.GetParent(), &parent);
    EXPECT_EQ(dropped.GetCount(), 1);  // "out", once
    EXPECT_FALSE(RefersTo(&e, &out));
    e.RestrictToSet(&set, nullptr, &dropped, 0);
    EXPECT_EQ(e.GetParent(), nullptr);
    EXPECT_EQ(dropped.GetCount(), 2);
}

TEST(ElementConnections, MaskExternalConnectionsMarksFieldsOutsideTheSubset) {
    CGLElement e, in, out;
    e.SetNextDevice(&out);
    e.SetPreviousDevice(&in);
    e.SetBranchNextDevice2(&out);
    e.AddControlLink1("ControlConnect1", &in);
    e.AddControlLink1("ControlConnect2", &out);
    CObList subset;
    subset.AddTail(&e);
    subset.AddTail(&in);
    // The next device, the second branch and one control link lead to "out", beyond the subset;
    // the expected mask is 0x001 | 0x100 | 0x200 = 0x301. The previous device lies inside and adds
    // nothing.
    e.MaskExternalConnections(&subset);
    EXPECT_EQ(e.GetWriteMask(), 0x001 | 0x100 | 0x200);
    // Of the two control links just one crosses the border, and one is recorded. The mask is kept
    // apart from this info, so deleting the info leaves it unchanged.
    EXPECT_EQ(e.GetConnectionInfo()->m_lstControlLinks1.GetCount(), 1);
    e.DeleteConnectionInfo();
    EXPECT_EQ(e.GetWriteMask(), 0x001 | 0x100 | 0x200);
}

// ---- Snapshots -------------------------------------------------------------------------------------

TEST(ElementSnapshots, RestoringTwiceGoesBack) {
    CGLElement e, next, linked, named;
    e.SetNextDevice(&next);
    e.AddControlLink1("ControlConnect1", &linked);
    e.AddToLinkList2(&linked);
    e.AddNamedLink1(&named);
    e.SetLocked(1);
    CElementSnapshot* s = e.CreateSnapshot();
    e.FillSnapshot(s);

    e.DisconnectNextDevices(nullptr);
    e.RemoveLinksTo(&linked);
    e.RemoveLinksTo(&named);
    e.SetLocked(0);
    const std::vector<CGLElement*> changed = References(&e);

    // Restoring is an exchange: the element gets the stored state and the snapshot takes the one
    // it replaces. The same snapshot therefore works as undo and then redo: the lock goes 1, 0, 1,
    // 0, 1 through this test.
    e.RestoreSnapshot(s);
    EXPECT_EQ(e.GetNextDevice(), &next);
    EXPECT_EQ(e.CountControlLinks1("ControlConnect1"), 1);
    EXPECT_EQ(e.GetLinkList2().GetCount(), 1);
    EXPECT_TRUE(e.IsLocked());
    e.RestoreSnapshot(s);
    EXPECT_EQ(References(&e), changed);
    EXPECT_FALSE(e.IsLocked());
    e.RestoreSnapshot(s);
    EXPECT_EQ(e.GetNextDevice(), &next);
    delete s;
}

TEST(ElementSnapshots, LoadReturnsToItsIndexAndItsPlaceholderGoes) {
    CTestCarrier carrier;
    CGLElement a, b, d;
    auto* load = new CGLElement;
    carrier.Put(&a, 1.0f);
    carrier.Put(&b, 2.0f);
    carrier.Put(load, 3.0f);
    carrier.Put(&d, 4.0f);
    CElementSnapshot* s = load->CreateSnapshot();
    load->FillSnapshot(s);

    carrier.RemoveReference(load);
    auto* placeholder = new CTestPlaceholder;  // stands where the load stood; deleted by the restore
    carrier.Put(placeholder, 3.0f);
    // The load is now free, with no parent, while the placeholder keeps its place in the carrier.
    // The first restore puts the load back at index 2 and stores the free state, so the second one
    // leaves the carrier with three children.
    load->SetParent(nullptr);

    load->RestoreSnapshot(s);
    ASSERT_EQ(carrier.Children().GetCount(), 4);
    EXPECT_EQ(carrier.Children().GetAt(carrier.Children().FindIndex(2)), load);
    EXPECT_EQ(load->GetParent(), &carrier);

    load->RestoreSnapshot(s);  // back to free: the carrier lets it go
    EXPECT_EQ(carrier.Children().GetCount(), 3);
    EXPECT_EQ(load->GetParent(), nullptr);
    load->RestoreSnapshot(s);
    EXPECT_EQ(carrier.Children().GetAt(carrier.Children().FindIndex(2)), load);
    // The load must leave the carrier before it is deleted, or the child list would keep a dead
    // pointer.
    carrier.RemoveReference(load);
    delete load;
    delete s;
}

TEST(ElementSnapshots, RefillReplacesLinkListsAndPurgeForgetsEveryReference) {
    CGLElement e, x, other;
    CElementSnapshot s;
    CObList refs;
    EXPECT_FALSE(s.CollectReferencedElements(refs));

    e.AddToLinkList1(&x);
    e.FillSnapshot(&s);
    // Filling again replaces the stored lists and does not append, so the count stays 1 and not 2.
    e.FillSnapshot(&s);
    EXPECT_EQ(s.GetLinkList1().GetCount(), 1);

    e.SetNextDevice(&x);
    e.SetPreviousDevice3(&x);
    e.SetParent(&x);
    e.AddNamedLink1(&x);
    e.AddNamedLink2(&x);
    e.AddControlLink2("HelpConnect", &x);
    e.AddToLinkList2(&other);
    e.FillSnapshot(&s);
    // x is held as a next device, third previous device, parent, named link in both maps, control
    // link and list entry. After the purge "other" is the one reference left.
    s.RemoveReferencesTo(&x);
    refs.RemoveAll();
    EXPECT_TRUE(s.CollectReferencedElements(refs));
    EXPECT_EQ(refs.GetCount(), 1);
    EXPECT_EQ(refs.GetHead(), &other);
    // Locals are destroyed in reverse order, so x goes before e; e must not still name it as
    // parent by then.
    e.SetParent(nullptr);
}

// ---- Removal and the model check -------------------------------------------------------------------

TEST(ElementRemoval, NoElementKeepsAPointerToARemovedOne) {
    CKorvexDoc doc;
    CGLElement* x = Named(doc, "X");
    CGLElement* prev = Named(doc, "PREV");
    CGLElement* next = Named(doc, "NEXT");
    CGLElement* branch = Named(doc, "BRANCH");
    CGLElement* branch2 = Named(doc, "BRANCH2");
    CGLElement* feeder = Named(doc, "FEEDER");
    auto* carrier = new CTestCarrier;
    carrier->SetDeviceNameEx("CARRIER", FALSE);
    doc.AddElement(carrier, TRUE);
    CGLElement* controller = Named(doc, "CONTROLLER");
    CGLElement* controlled = Named(doc, "CONTROLLED");
    CGLElement* peer = Named(doc, "PEER");

    // x is tied in through each kind of link the test knows, as source and as target. The
    // link-list, control-link and named-link calls write one side each, so the opposite side is
    // added by hand.
    ConnectElementsOfKind(prev, x, 0, 0);
    ConnectElementsOfKind(feeder, x, 1, 0);
    x->SetPreviousBranchDevice(feeder);
    ConnectElementsOfKind(x, next, 0, 0);
    ConnectElementsOfKind(x, branch, 1, 0);
    ConnectElementsOfKind(x, branch2, 2, 0);
    branch2->SetPreviousBranchDevice2(x);
    carrier->Put(x);
    x->AddToLinkList1(peer);
    peer->AddToLinkList2(x);
    peer->AddToLinkList1(x);
    x->AddToLinkList2(peer);
    controller->AddControlLink1("ControlConnect1", x);
    x->AddControlLink2("ControlConnect1", controller);
    x->AddControlLink1("TargetDeviceConnect2", controlled);
    controlled->AddControlLink2("TargetDeviceConnect2", x);
    x->AddNamedLink1(peer);
    peer->AddNamedLink1(x);
    x->AddNamedLink2(controller);
    controller->AddNamedLink2(x);

    // Taken while peer still refers to x. The document can't reach this snapshot, so x has to be
    // purged from it by hand below; otherwise the restore would bring the dead pointer back.
    CElementSnapshot* s = peer->CreateSnapshot();
    peer->FillSnapshot(s);

    doc.RemoveElement(x, 0);  // not locked, no undo commands: deleted
    for (CObject* o : doc.GetModelList())
        EXPECT_FALSE(RefersTo(static_cast<CGLElement*>(o), x)) << static_cast<CGLElement*>(o)->GetName().c_str();
    s->RemoveReferencesTo(x);
    CObList refs;
    s->CollectReferencedElements(refs);
    EXPECT_FALSE(refs.Find(x));
    peer->RestoreSnapshot(s);
    EXPECT_FALSE(RefersTo(peer, x));
    delete s;
}

TEST(ElementRemoval, AnElementHoldingOneKindOfLinkAloneLeavesNoPointerToItself) {
    // Each kind of link on an element that holds no other (a removal passes over the kinds an
    // element has none of), made from either side.
    struct Case {
        const char* kind;
        std::function<void(CGLElement* x, CGLElement* peer)> link;
    };
    // The two "only" cases put the record in the same-numbered list on both sides, so a removal
    // that looks for its partner just in the opposite list would miss it.
    const Case cases[] = {
        {"link list 1", [](CGLElement* x, CGLElement* p) { x->AddToLinkList1(p), p->AddToLinkList2(x); }},
        {"link list 2", [](CGLElement* x, CGLElement* p) { x->AddToLinkList2(p), p->AddToLinkList1(x); }},
        {"control link 1", [](CGLElement* x, CGLElement* p) { x->AddControlLink1("C", p), p->AddControlLink2("C", x); }},
        {"control link 2", [](CGLElement* x, CGLElement* p) { x->AddControlLink2("C", p), p->AddControlLink1("C", x); }},
        {"control link 1 only", [](CGLElement* x, CGLElement* p) { x->AddControlLink1("C", p), p->AddControlLink1("C", x); }},
        {"control link 2 only", [](CGLElement* x, CGLElement* p) { x->AddControlLink2("C", p), p->AddControlLink2("C", x); }},
        {"named link 1", [](CGLElement* x, CGLElement* p) { x->AddNamedLink1(p), p->AddNamedLink1(x); }},
        {"named link 2", [](CGLElement* x, CGLElement* p) { x->AddNamedLink2(p), p->AddNamedLink2(x); }},
        {"next device", [](CGLElement* x, CGLElement* p) { ConnectElementsOfKind(x, p, 0, 0); }},
        {"branch device", [](CGLElement* x, CGLElement* p) { ConnectElementsOfKind(x, p, 1, 0); }},
        {"previous device", [](CGLElement* x, CGLElement* p) { ConnectElementsOfKind(p, x, 0, 0); }},
        {"previous branch device", [](CGLElement* x, CGLElement* p) {
             ConnectElementsOfKind(p, x, 1, 0);
             x->SetPreviousBranchDevice(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case gets a document of its own, so a link from one case can't hide a gap in
        // another.
        CKorvexDoc doc;
        CGLElement* x = Named(doc, "X");
        CGLElement* peer = Named(doc, "PEER");
        c.link(x, peer);
        // Makes sure the case did create a link; without one the check after the removal would
        // pass for nothing.
        ASSERT_TRUE(RefersTo(peer, x) || RefersTo(x, peer));
        doc.RemoveElement(x, 0);
        EXPECT_FALSE(RefersTo(peer, x));
        EXPECT_FALSE(doc.FindElementByName("X"));
    }
}

TEST(ElementRemoval, StaleReferenceAfterLoadingIsReportedOnceAndCleared) {
    MessageRecorder messages;
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    CGLElement* b = Named(doc, "B");
    auto* stale = new CGLElement;  // read from the file, but never entered in the model
    stale->SetDeviceNameEx("GHOST", FALSE);
    a->SetPreviousDevice2(stale);
    b->SetNextDevice(stale);
    b->AddControlLink1("ControlConnect1", stale);

    // Three references in two elements lead to the same stale element, yet one message is
    // expected. The later references must be cleared too, without a second report, and the model
    // keeps its two elements.
    for (CObject* o : doc.GetModelList()) static_cast<CGLElement*>(o)->DropStaleConnections();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "DEBUG: デバイス GHOST が m_GLElementList に接続されていません。削除します。");
    EXPECT_EQ(a->GetPreviousDevice2(), nullptr);
    EXPECT_EQ(b->GetNextDevice(), nullptr);
    EXPECT_TRUE(b->GetControlLinks1().IsEmpty());
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
}

TEST(ElementRemoval, ModelCheckAnswers) {
    MessageRecorder messages;
    CKorvexDoc doc;
    CGLElement* a = Named(doc, "A");
    // 0 is the quiet answer, given for a null pointer as well as for an element in the model.
    EXPECT_EQ(CheckElementInModel(&doc, nullptr), 0);
    EXPECT_EQ(CheckElementInModel(&doc, a), 0);
    // The check takes its pointer by reference and sets it to null when the element is not in the
    // document, so the test passes a copy it can lose.
    CGLElement* ref = a;
    EXPECT_TRUE(IsElementInDocument(&doc, ref));
    CGLElement outside;
    ref = &outside;
    EXPECT_FALSE(IsElementInDocument(&doc, ref));
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(messages.Texts().empty());
}

// ---- Linking in front of another element, and the reversed-heading test ------------------------

TEST(ElementFrontLink, ConnectBeforeMovesTheNextLinkAndRefusesATakenDevice) {
    CKorvexDoc doc;
    CGLElement* worker = Named(doc, "W");
    CGLElement* first = Named(doc, "D1");
    CGLElement* second = Named(doc, "D2");
    CGLElement* other = Named(doc, "O");

    EXPECT_EQ(worker->ConnectBefore(nullptr), 0);
    // Both sides are written at once: the worker's next device and the device's previous device. A
    // null device gives 0.
    ASSERT_EQ(worker->ConnectBefore(first), 1);
    EXPECT_EQ(worker->GetNextDevice(), first);
    EXPECT_EQ(first->GetPreviousDevice(), worker);

    // Moving on to the second device: the first forgets the worker.
    ASSERT_EQ(worker->ConnectBefore(second), 1);
    EXPECT_EQ(worker->GetNextDevice(), second);
    EXPECT_EQ(second->GetPreviousDevice(), worker);
    EXPECT_EQ(first->GetPreviousDevice(), nullptr);

    // A device that already has something in front of it is refused and nothing changes.
    EXPECT_EQ(other->ConnectBefore(second), 0);
    EXPECT_EQ(other->GetNextDevice(), nullptr);
    EXPECT_EQ(second->GetPreviousDevice(), worker);

    // Leaving the device from its side clears both links.
    second->DetachFromPreviousDevice();
    EXPECT_EQ(second->GetPreviousDevice(), nullptr);
    EXPECT_EQ(worker->GetNextDevice(), nullptr);
}

// The mirror image of the test above: here the worker moves its previous link, and a source is
// taken if its next device is already set.
TEST(ElementFrontLink, ConnectAfterLeavesTheOldSourceAndRefusesADeviceWithANextDevice) {
    CKorvexDoc doc;
    CGLElement* worker = Named(doc, "W");
    CGLElement* first = Named(doc, "S1");
    CGLElement* second = Named(doc, "S2");
    CGLElement* other = Named(doc, "O");

    EXPECT_EQ(worker->ConnectAfter(nullptr), 0);
    ASSERT_EQ(worker->ConnectAfter(first), 1);
    EXPECT_EQ(worker->GetPreviousDevice(), first);
    EXPECT_EQ(first->GetNextDevice(), worker);

    // Moving on to the second source: the first forgets the worker.
    ASSERT_EQ(worker->ConnectAfter(second), 1);
    EXPECT_EQ(worker->GetPreviousDevice(), second);
    EXPECT_EQ(second->GetNextDevice(), worker);
    EXPECT_EQ(first->GetNextDevice(), nullptr);

    // A source that already feeds something is refused and nothing changes.
    EXPECT_EQ(other->ConnectAfter(second), 0);
    EXPECT_EQ(other->GetPreviousDevice(), nullptr);
    EXPECT_EQ(second->GetNextDevice(), worker);
}

// The angle is cut to whole degrees toward zero first: 89.9 becomes 89 and gives 0, 90.7 becomes
// 90 and gives 1, and -89.5 becomes -89 and gives 0, where rounding down would give -90 and 1.
// Full turns drop out: 450 answers like 90 and 540 like 180. The rest of a half turn alone is not
// enough, since 180 and 360 both leave 0 but answer 1 and 0. 269 leaves 89 and gives 0, 270 leaves
// 90 and gives 1.
TEST(ElementFrontLink, ARotationIsReversedWhenItsWholeDegreesLeaveAtLeastAQuarterOfAHalfTurn) {
    const struct {
        float degrees;
        int reversed;
    } cases[] = {
        {0.0f, 0},   {0.5f, 0},    {89.9f, 0},  {90.0f, 1},   {90.7f, 1},   {179.0f, 1},  {180.0f, 1},
        {269.0f, 0}, {270.0f, 1},  {360.0f, 0}, {450.0f, 1},  {540.0f, 1},  {-90.0f, 1},  {-89.5f, 0},
        {-180.0f, 1}, {-269.0f, 0}, {-270.0f, 1}, {-360.0f, 0},
    };
    for (const auto& c : cases) {
        CGLElement e;
        e.SetRotation(0.0f, c.degrees, 0.0f);
        EXPECT_EQ(e.IsRotationReversed(), c.reversed) << c.degrees;
    }
    // A damaged file's huge or undefined turn still answers plainly.
    for (float degrees : {1.0e30f, -1.0e30f, std::numeric_limits<float>::quiet_NaN()}) {
        CGLElement e;
        e.SetRotation(0.0f, degrees, 0.0f);
        const int reversed = e.IsRotationReversed();
        EXPECT_TRUE(reversed == 0 || reversed == 1) << degrees;
    }
}
