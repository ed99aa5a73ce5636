/*
 * Joins and separates elements by writing both ends of a connection: the sender's next or branch
 * field, and the receiver's previous field or feeder list. ConnectElements first cuts what already
 * joins the pair, then finds a place at the receiver, and sets the sender's field last.
 * DisconnectBothWays runs a one-directional routine twice with the roles swapped. The remaining
 * routines follow the next-device chain or work on named control links, which each element holds
 * as CLinkInfo objects in two lists.
 */
#include "core/ConnectElements.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"

// The sender's chosen outgoing field: 0 next, 1 branch, 2 branch 2; -1 for no valid field.
static int ChosenField(int branch, int branchIndex) {
    // The index counts only with branch set: branch 0 with index 5 still gives field 0, while
    // branch 1 with index 2 gives -1.
    if (!branch) return 0;
    if (branchIndex == 0) return 1;
    if (branchIndex == 1) return 2;
    return -1;
}

static CGLElement* GetOutgoing(CGLElement* e, int field) {
    return field == 0 ? e->GetNextDevice() : field == 1 ? e->GetBranchNextDevice() : e->GetBranchNextDevice2();
}

static void DisconnectOutgoing(CGLElement* e, int field) {
    CGLElement* current = GetOutgoing(e, field);
    if (field == 0) e->DisconnectNextDevice(current);
    else if (field == 1) e->DisconnectBranchNextDevice(current);
    else e->DisconnectBranchNextDevice2(current);
}

static void SetOutgoing(CGLElement* e, int field, CGLElement* to) {
    if (field == 0) e->SetNextDevice(to);
    else if (field == 1) e->SetBranchNextDevice(to);
    else e->SetBranchNextDevice2(to);
}

int ConnectElements(CGLElement* from, CGLElement* to, int branch, int entry, int branchIndex) {
    if (!from || !to) return 0;
    const int field = ChosenField(branch, branchIndex);
    int first = 0, second = 0;
    // When GetEntryInfo answers 0, the receiver is treated as one with plain previous fields, even
    // though an entry was given.
    if (entry > 0 && to->GetEntryInfo(&first, &second)) {
        // This refusal comes before anything is cut, so existing connections stay. The later
        // returns of 0 come after the pair has been separated.
        if (first <= 0) return 0;
        from->DisconnectNextDevices(to);
        to->DisconnectPreviousDevices(from);
        if (field < 0) return 0;
        DisconnectOutgoing(from, field);
        SetOutgoing(from, field, to);
        to->AddPreviousDevice(from, field, entry);
        return 1;
    }

    from->DisconnectNextDevices(to);
    to->DisconnectPreviousDevices(from);
    // A plain connection gives up the sender's old next device even if the receiver then has no
    // free field. The branch field is cleared only after a free field was found.
    if (!branch) from->DisconnectNextDevice(from->GetNextDevice());
    if (field < 0) return 0;

    int slot = 0;
    // The pair was cut above, so a field the sender held before can be free again and is taken in
    // order from the first.
    if (!to->GetPreviousDevice()) { to->SetPreviousDevice(from); slot = 1; }
    else if (!to->GetPreviousDevice2()) { to->SetPreviousDevice2(from); slot = 2; }
    else if (!to->GetPreviousDevice3()) { to->SetPreviousDevice3(from); slot = 3; }
    else if (!to->GetPreviousDevice4()) { to->SetPreviousDevice4(from); slot = 4; }
    // Leaving here keeps the sender from pointing at a receiver that does not list it as a
    // previous device.
    if (!slot) return 0;
    if (branch) DisconnectOutgoing(from, field);
    SetOutgoing(from, field, to);
    // Only a plain connection that lands in the fourth field selects the receiver; a branch
    // connection there does not.
    if (slot == 4 && !branch) to->SetSelected(1);
    return 1;
}

// Kind 0 becomes branch 0 with index -1, which is ignored; kind 2 becomes branch 1 with index 1.
// Kind 3 gives index 2, which is no valid field, so the answer is 0.
int ConnectElementsOfKind(CGLElement* from, CGLElement* to, int kind, int entry) {
    return ConnectElements(from, to, kind > 0, entry, kind - 1);
}

// One direction: e's connections towards o.
static int DisconnectTowards(CGLElement* e, CGLElement* o) {
    int any = 0;
    auto cleared = [&any, o]() {
        any = 1;
        o->SetHighlightColor(0);
    };
    // The tests are independent, not alternatives, because one pair can be joined through several
    // fields at once.
    if (e->GetBranchNextDevice() == o) {
        e->SetBranchNextDevice(nullptr);
        o->RemovePreviousBranchDevice(e);
        cleared();
    }
    if (e->GetBranchNextDevice2() == o) {
        e->SetBranchNextDevice2(nullptr);
        o->RemovePreviousBranchDevice2(e);
        cleared();
    }
    if (e->GetNextDevice() == o) {
        e->SetNextDevice(nullptr);
        // Only the first field that holds e is emptied here. A further one is caught by the loop
        // over the previous fields when DisconnectBothWays calls again with the roles swapped.
        if (o->GetPreviousDevice() == e) o->SetPreviousDevice(nullptr);
        else if (o->GetPreviousDevice2() == e) o->SetPreviousDevice2(nullptr);
        else if (o->GetPreviousDevice3() == e) o->SetPreviousDevice3(nullptr);
        else if (o->GetPreviousDevice4() == e) o->SetPreviousDevice4(nullptr);
        cleared();
    }
    const struct { CGLElement* (CGLElement::*get)(); void (CGLElement::*set)(CGLElement*); } previous[] = {
        {&CGLElement::GetPreviousDevice, &CGLElement::SetPreviousDevice},
        {&CGLElement::GetPreviousDevice2, &CGLElement::SetPreviousDevice2},
        {&CGLElement::GetPreviousDevice3, &CGLElement::SetPreviousDevice3},
        {&CGLElement::GetPreviousDevice4, &CGLElement::SetPreviousDevice4}};
    for (const auto& p : previous)
        if ((e->*p.get)() == o) {
            (e->*p.set)(nullptr);
            // The opposite pointer is cleared only if it still names e, so a connection from o to
            // another element is kept.
            if (o->GetNextDevice() == e) o->SetNextDevice(nullptr);
            cleared();
        }
    if (e->GetPreviousBranchDevice() == o) {
        e->SetPreviousBranchDevice(nullptr);
        if (o->GetBranchNextDevice() == e) o->SetBranchNextDevice(nullptr);
        cleared();
    }
    if (e->GetPreviousBranchDevice2() == o) {
        e->SetPreviousBranchDevice2(nullptr);
        if (o->GetBranchNextDevice2() == e) o->SetBranchNextDevice2(nullptr);
        cleared();
    }
    // A merge conveyor keeps its feeders in lists of its own, one per branch (so does the left/right
    // merge, one per feeding exit).
    if ((IsKindOfClassNamed(o, "CGLMergeConveyer") || IsKindOfClassNamed(o, "CGLLRMergeConveyer")) &&
        (o->RemoveMergeDevice(e) | o->RemoveMergeBranchDevice(e))) {
        // The single | in the condition runs both removals, so an element in the merge list and in
        // the branch list leaves both in one call.
        any = 1;
        e->SetHighlightColor(0);
    }
    // So does a cross conveyor with the feeders of its second entry (the head-on crossing is no
    // kind of the crossing, so both are named).
    if ((IsKindOfClassNamed(o, "CGLCrossConveyer") || IsKindOfClassNamed(o, "CGLCrossConveyer2")) &&
        o->RemoveMergeDevice(e))
        any = 1;
    // And a section conveyor with the feeders of its side entries.
    if (IsKindOfClassNamed(o, "CGLSectionConveyer") && o->RemoveMergeDevice(e)) any = 1;
    if (e->RemoveLinksTo(o)) any = 1;
    if (o->RemoveLinksTo(e)) any = 1;
    return any;
}

int DisconnectBothWays(CGLElement* a, CGLElement* b) {
    if (!a || !b) return 0;
    int any = DisconnectTowards(a, b);
    // The second direction must run even when the first found something, so the results are
    // combined after both calls.
    any |= DisconnectTowards(b, a);
    return any;
}

void SetConnectionDisplay(CGLElement* element, int mode) {
    element->ShowConnectionHighlights(mode);
    element->HighlightLinkedElements(mode);
}

// Expects an empty list: entries already there count in the loop test, and a failure removes them
// too. When from equals to, the result is that one element.
void CollectChainBetween(CGLElement* from, CGLElement* to, CObList& list) {
    if (!from || !to) return;
    list.AddTail(from);
    for (CGLElement* e = from; e != to;) {
        e = e->GetNextDevice();
        // Null means the chain ended before reaching to. The search for a repeated element stops a
        // ring that does not contain to, which would otherwise be followed forever.
        if (!e || list.Find(e)) {
            list.RemoveAll();
            return;
        }
        list.AddTail(e);
    }
}

bool HasLinkedElementOfClass(CGLElement* element, const CRuntimeClass* runtimeClass, const CString& name) {
    for (CObject* o : element->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement && link->m_pElement->IsKindOf(runtimeClass))
            return true;
    }
    return false;
}

bool IsLinkedUnderName(CGLElement* element, CGLElement* other, const CString& name) {
    for (CObject* o : element->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement == other) return true;
    }
    return false;
}

void RemoveControlLinksByName(CGLElement* element, const CString& name) {
    // Partners are gathered before anything is removed, so no list is changed while it is being
    // walked. One linked twice under the name is kept once.
    CObList linked;
    for (CObject* o : element->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == name && link->m_pElement && !linked.Find(link->m_pElement))
            linked.AddTail(link->m_pElement);
    }
    for (CObject* o : linked) static_cast<CGLElement*>(o)->RemoveControlLinks2(name);
    element->RemoveControlLinks1(name);
}

int QueryStockPalletManager(CGLElement* element, const CString& managerName, const CString& code, CString& text) {
    // Emptied before the first test, so the early returns leave no old text with the caller.
    text.Empty();
    CKorvexDoc* document = element->GetDocument();
    if (!document) return 0;
    for (CObject* o : document->GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->GetName() != managerName) continue;
        // The first element with the name decides: if it is of another class the answer is 0, even
        // when a manager of that name follows later.
        if (!IsKindOfClassNamed(e, "CGLStockPalletManager")) return 0;
        return e->FindLocationCode(code, text) ? 1 : 0;
    }
    return 0;
}
