// Shared element and collection routines.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/CollectionRoutines.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"

namespace {
// A CGLElement that counts its AfterCreate calls, so a test can tell that creation ran the hook
// and how often. The dyncreate macros give it the runtime class that CreateElementOfClass needs to
// build it.
class CCreatedElement : public CGLElement {
    KX_DECLARE_DYNCREATE(CCreatedElement)
public:
    int m_nAfterCreate = 0;
    void AfterCreate() override { ++m_nAfterCreate; }
};
KX_IMPLEMENT_DYNCREATE(CCreatedElement, CGLElement)

CGLElement* Named(const char* name, int number = 1) {
    // Returns a heap element that belongs to the caller. The tests below either add it to a
    // document or hold it in a unique_ptr.
    auto* e = new CGLElement;
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(number);
    return e;
}
} // namespace

TEST(ElementRoutines, CreateElementOfClassMakesOnlyElements) {
    CKorvexDoc doc;
    doc.SetCurrentFloor(3);
    // CLinkInfo is a runtime class but not an element, so the answer is null instead of an object
    // of the wrong type.
    EXPECT_EQ(CreateElementOfClass(RUNTIME_CLASS(CLinkInfo), 0, 0, 0, "X", 1, &doc), nullptr);
    CGLElement* e = CreateElementOfClass(RUNTIME_CLASS(CCreatedElement), 1, 2, 3, "CONVEYER_00007", 7, &doc);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName().str(), "CONVEYER_00007");
    EXPECT_EQ(e->GetElementNumber(), 7);
    // The floor is not an argument of the call; it comes from the document's current floor, set to
    // 3 above.
    EXPECT_EQ(e->GetFloor(), 3);
    EXPECT_EQ(e->GetDocument(), &doc);
    EXPECT_FLOAT_EQ(e->GetZ(), 3.0f);
    EXPECT_EQ(static_cast<CCreatedElement*>(e)->m_nAfterCreate, 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);  // not added yet

    // A dropped element gives its name back.
    CString name;
    // The element takes the reserved name and number before it is deleted, so the deletion has
    // something to give back and the running number ends at 0.
    int number = doc.MakeUniqueName("CONVEYER_", name);
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(number);
    DeleteElementObject(&doc, e);
    // The pointer is passed by reference and cleared, so the caller keeps no dangling pointer.
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(doc.GetRunningNumber(), 0);
}

TEST(ElementRoutines, ListedElementsAreRemovedNowOrAtTheEndOfTheTick) {
    CKorvexDoc doc;
    CGLElement* a = Named("A", 1);
    CGLElement* b = Named("B", 2);
    doc.AddElement(a, TRUE);
    doc.AddElement(b, TRUE);
    // Locked on purpose: listing an element for removal must also release its lock, even when the
    // removal itself is put off.
    a->SetLocked(1);
    CObList list;
    list.AddTail(a);
    // FALSE only queues the element in the deferred list, while TRUE removes it at once. The
    // caller's list is emptied here too.
    RemoveListedElements(&doc, list, FALSE);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 1);
    EXPECT_FALSE(a->IsLocked());
    list.AddTail(b);
    RemoveListedElements(&doc, list, TRUE);
    EXPECT_EQ(doc.FindElementByName("B"), nullptr);

    // Still found, because a deferred element stays in the model until the queue is worked off.
    // The lookup is case-sensitive, so "a" finds nothing.
    EXPECT_EQ(FindListedElementByName(doc.GetModelList(), "A"), a);
    EXPECT_EQ(FindListedElementByName(doc.GetModelList(), "a"), nullptr);
    EXPECT_EQ(SelectElementAndContents(&doc, nullptr), 0);
    EXPECT_EQ(SelectElementAndContents(&doc, a), 1);
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    // Removal also takes the element out of the selection; otherwise the selected count would stay
    // at 1 for an element that is gone.
    RemoveElementFromDocument(&doc, a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), 0);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
}

TEST(ElementRoutines, ShadowLinksAreAddedOnceAndRemovedFromBothSides) {
    CGLElement a, b;
    AddShadowLink(&a, &b);
    // The repeated call and the one with a null end must both leave the lists alone, so each side
    // still holds one link.
    AddShadowLink(&a, &b);
    AddShadowLink(nullptr, &b);
    ASSERT_EQ(a.GetControlLinks1().GetCount(), 1);
    ASSERT_EQ(b.GetControlLinks2().GetCount(), 1);
    EXPECT_TRUE(IsShadowLink(static_cast<CLinkInfo*>(a.GetControlLinks1().GetHead())));
    // This link leads to the same element as the shadow link, so removal has to go by the kind of
    // link and not by its target alone.
    a.AddControlLink1("ControlConnect1", &b);
    RemoveShadowLink(&a, &b);
    EXPECT_EQ(a.GetControlLinks1().GetCount(), 1);  // the port link stays
    EXPECT_EQ(b.GetControlLinks2().GetCount(), 0);
    EXPECT_FALSE(IsShadowLink(static_cast<CLinkInfo*>(a.GetControlLinks1().GetHead())));
}

TEST(ElementRoutines, LinkedElementsAreCollectedWithoutTheStart) {
    std::unique_ptr<CGLElement> a(Named("A")), b(Named("B")), c(Named("C"));
    a->AddNamedLink2(b.get());
    // The link back to a makes a loop. The walk must still end, and it must not report its own
    // start, so only B is found.
    b->AddNamedLink2(a.get());
    CMapStringToPtr found;
    CollectLinkedElements(a.get(), found);
    EXPECT_EQ(found.GetCount(), 1);
    EXPECT_TRUE(found.Contains("B"));

    b->AddNamedLink2(c.get());
    CMapStringToPtr found2;
    // C hangs on b and not on a, so a count of 2 shows that links are followed through other
    // elements. A fresh map keeps the first result out of the count.
    CollectLinkedElements(a.get(), found2);
    EXPECT_EQ(found2.GetCount(), 2);
    EXPECT_TRUE(found2.Contains("C"));

    CMapStringToPtr map;
    map.SetAt("OLD", b.get());
    EXPECT_EQ(RemoveFromNameMap(b.get(), map), 1);  // not under its name: by value
    EXPECT_EQ(RemoveFromNameMap(b.get(), map), 0);
    EXPECT_EQ(RemoveFromNameMap(nullptr, map), 0);
}

TEST(ElementRoutines, EntrySpaceTakesTheSmallerAnswer) {
    CGLElement receiver, sender, load;
    load.SetLength(1.0f);
    receiver.SetEntrySpace(10.0f);
    EXPECT_EQ(HasEntrySpaceForLoad(&receiver, &sender, &load), 1);
    // A missing load acts like one of length 0: space 10 is enough, space 0 is not.
    EXPECT_EQ(HasEntrySpaceForLoad(&receiver, &sender, nullptr), 1);
    receiver.SetEntrySpace(1.0f);
    EXPECT_EQ(HasEntrySpaceForLoad(&receiver, &sender, &load), 0);  // length must be less
    receiver.SetEntrySpace(0.0f);
    EXPECT_EQ(HasEntrySpaceForLoad(&receiver, &sender, nullptr), 0);
}

TEST(ElementRoutines, SortByKeyOrdersBytewise) {
    CGLElement a, b, c;
    a.SetBarcode("b2");
    b.SetBarcode("B1");
    c.SetBarcode("a9");
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    // Key 3 sorts by barcode. By byte value 'B' (0x42) comes before 'a' (0x61) and 'b' (0x62),
    // giving B1, a9, b2; ignoring case would put a9 first. An unknown key such as 9 yields an
    // empty text.
    SortElementsByKey(list, 3);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), &b);
    EXPECT_EQ(list.GetNext(pos), &c);
    EXPECT_EQ(list.GetNext(pos), &a);
    EXPECT_EQ(GetElementSortKey(&a, 9).str(), "");
}

TEST(CollectionRoutines, StringMapAccessAndKeyTexts) {
    CMapStringToString map;
    CString value = "v";
    // The second argument picks the operation: 1 stores, 0 reads into the last argument, and 2
    // with an empty key empties the whole map. Storing under an empty key is refused with 0.
    EXPECT_EQ(AccessStringMap(map, 1, "", value), 0);
    EXPECT_NE(AccessStringMap(map, 1, "K", value), 0);
    CString out;
    EXPECT_EQ(AccessStringMap(map, 0, "K", out), 1);
    EXPECT_EQ(out.str(), "v");
    EXPECT_EQ(AccessStringMap(map, 2, "", out), 0);
    EXPECT_TRUE(map.IsEmpty());

    EXPECT_EQ(JoinMapKeysWrapped(map).str(), ",");
    for (const char* k : {"A", "B", "C", "D", "E", "F"}) map.SetAt(k, "");
    const std::string wrapped = JoinMapKeysWrapped(map).str();
    // Six keys: a comma after the fifth key's semicolon and a final comma.
    EXPECT_EQ(wrapped.size(), 6u * 2 + 2);
    EXPECT_EQ(wrapped[9], ';');
    EXPECT_EQ(wrapped[10], ',');
    EXPECT_EQ(wrapped.back(), ',');
    // The unwrapped form has only the key and its semicolon, 6 * 2 = 12 characters, without the
    // commas.
    EXPECT_EQ(JoinMapKeys(map).GetLength(), 12);

    CMapStringToString other;
    other.SetAt("A", "kept");
    // Only keys that the target lacks are added: B to F arrive, while A keeps its own value.
    AddMissingKeys(map, other);
    EXPECT_EQ(other.GetCount(), 6);
    other.Lookup("A", out);
    EXPECT_EQ(out.str(), "kept");
}

TEST(CollectionRoutines, ListHelpers) {
    CKorvexDoc doc;
    CObList list;
    EXPECT_EQ(PopListHead(list), nullptr);
    auto* a = new CGLElement;
    list.AddTail(a);
    // Popping unlinks the object without deleting it, so the caller has to delete it.
    EXPECT_EQ(PopListHead(list), a);
    EXPECT_EQ(CountNonDummyObjects(list), 0);
    delete a;

    auto* owned = new CObList;
    owned->AddTail(new CGLElement);
    // Deletes the items and the list itself, so the list must come from new and must not be used
    // afterwards.
    DeleteObListAndItems(owned);
    CPtrList ptrs;
    // The list stores void*, which forgets the type. The cast makes the stored address that of the
    // CObject base, the type it can be read back as.
    ptrs.AddTail(static_cast<CObject*>(new CGLElement));
    DeleteAllInPtrList(ptrs);
    EXPECT_TRUE(ptrs.IsEmpty());
}
