// The subdividing packer: picking lines packed into new folding containers.
#include "devices/buffers/KowakePacker.h"

#include "core/doc/KorvexDoc.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

// An open folding container: one that is not closed yet.
CGLPalletOfBara* AsOpenCase(CObject* o) {
    // Only a CGLOricon has a closed flag to test here, so a folding container of another class
    // counts as open. Null, and elements that are no folding container, give null.
    CGLPalletOfBara* c = o ? CGLPalletOfBara::AsFoldingContainer(static_cast<CGLElement*>(o)) : nullptr;
    auto* oricon = DynamicDownCast<CGLOricon>(c);
    return c && !(oricon && oricon->IsClosed()) ? c : nullptr;
}

// Answers 0 both for an element that is no folding container and for one without the item, so
// callers need only test for more than 0.
int ItemQuantity(CGLElement* e, const CString& item) {
    CGLPalletOfBara* c = e ? CGLPalletOfBara::AsFoldingContainer(e) : nullptr;
    int n = 0;
    if (c) c->CountProduct(item, n);
    return n;
}

} // namespace

// Both pointers are kept as given and not owned. Pack does nothing without a document, and
// TakeWorkerCase finds nothing without a worker.
void CKowakePacker::Init(CKorvexDoc* document, CGLElement* worker) {
    m_pDocument = document;
    m_pWorker = worker;
}

// Adapts the free function's reference results to pointers; the leading :: is needed because the
// member hides that function. Wanted 5 with 8 available gives left 3, missing 0; wanted 5 with 3
// available gives left 0, missing 2.
void CKowakePacker::SplitQuantity(int wanted, int available, int* left, int* missing) {
    int l = 0, m = 0;
    ::SplitQuantity(wanted, available, l, m);
    *left = l;
    *missing = m;
}

CGLElement* CKowakePacker::TakeWorkerCase(const CString& item, int wanted, int* taken, int* left, int* missing) {
    *taken = 0;
    *left = 0;
    *missing = wanted;
    // The results already say that nothing was taken and all of it is missing, so the early exits
    // need no further work.
    if (!m_pWorker) return nullptr;
    CGLElement* held = m_pWorker->GetLoad();
    if (AsOpenCase(held)) {
        const int q = ItemQuantity(held, item);
        if (q > 0) {
            SplitQuantity(wanted, q, left, missing);
            *taken = q;
            // The found container leaves the worker here, before any carton is taken out, so the
            // caller must pass it on or hand it back.
            m_pWorker->TakeLastLoad();
            return held;
        }
        // Holding none of the item, it stays with the worker: the worker's other containers may.
    }
    CObList* list = m_pWorker->GetChildList();
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the node's own position is kept for RemoveAt.
        const POSITION at = pos;
        auto* e = static_cast<CGLElement*>(list->GetNext(pos));
        // The held container was asked above and may also stand in the child list.
        if (e == held || !AsOpenCase(e)) continue;
        const int q = ItemQuantity(e, item);
        if (q <= 0) continue;
        SplitQuantity(wanted, q, left, missing);
        *taken = q;
        list->RemoveAt(at);
        // RemoveAt drops only the list entry; the parent link has to be cleared separately.
        e->SetParent(nullptr);
        return e;
    }
    return nullptr;
}

// Sorts the container that TakeWorkerCase detaches into one of two outcomes. Wanted 4 of 4 leaves
// 0, so it goes into used and is emptied whole; wanted 4 of 10 leaves 6, so it becomes partCase
// with 4 to take from it.
void CKowakePacker::TakeFromWorkerCases(CObList* used, CGLElement*& partCase, const CString& item, int wanted,
                                        int* total, int* left, int* missing, int* takeFromPart) {
    partCase = nullptr;
    *missing = wanted;
    *left = *takeFromPart = *total = 0;
    // For a quantity of 0 or less no container is detached, and partCase stays null.
    if (wanted <= 0) return;
    int taken = 0;
    CGLElement* container = TakeWorkerCase(item, wanted, &taken, left, missing);
    if (!container) return;
    if (*left == 0) used->AddTail(container);
    *total += taken;
    if (*missing == 0 && *left > 0) {
        partCase = container;
        *takeFromPart = wanted;
    }
}

// Both child lists count towards the bound, which is read once before the loop because taking
// cartons out shrinks the lists.
void CKowakePacker::MoveCasesInto(CGLElement* target, CObList* list) {
    for (CObject* o : *list) {
        auto* container = static_cast<CGLElement*>(o);
        if (!CGLPalletOfBara::AsFoldingContainer(container)) continue;
        // Each take-out gives the next carton; a container is never asked more often than it
        // holds loads.
        for (int guard = container->GetChildList()->GetCount() + container->GetChildList2()->GetCount(); guard > 0;
             --guard) {
            CGLElement* carton = container->FindChildByName(CString());
            if (!carton) break;
            target->AcceptLoad(carton);
        }
        // The container is detached from its parent before the document lets go of it.
        container->SetParent(nullptr);
        if (m_pDocument) m_pDocument->RemoveElement(container, 0);
    }
    // The listed containers may be gone from the document by now, so the caller's list must not
    // keep pointing at them.
    list->RemoveAll();
}

// A null partCase is normal: it means that whole containers, or none, served the line. The case
// joins returned even when no carton comes out, because it may already be detached from its source
// and would otherwise not be handed back.
void CKowakePacker::TakeItemFromCase(CGLElement* target, CObList* returned, CGLElement* partCase, const CString& item,
                                     int quantity) {
    if (!partCase || !CGLPalletOfBara::AsFoldingContainer(partCase)) return;
    int taken = 0;
    if (CGLElement* carton = partCase->GetProductQuantity(item, CString(), quantity, taken)) target->AcceptLoad(carton);
    returned->AddTail(partCase);
}

void CKowakePacker::SetDestinations(CObList* list, const CString& destination, const CString& modeText) {
    for (CObject* o : *list) {
        auto* e = static_cast<CGLElement*>(o);
        e->SetDestination(destination);
        e->SetWorkMode(modeText);
    }
}

// With return records each container gets its own target; without them all share one destination
// and their mode text is cleared.
void CKowakePacker::SetReturnDestinations(CObList* list, int useReturnRecords, CObList* returnRecords,
                                          const CString& returnDestination) {
    for (CObject* o : *list) {
        auto* e = static_cast<CGLElement*>(o);
        if (useReturnRecords) {
            ApplyReturnRecord(e, returnRecords);
        } else {
            e->SetDestination(returnDestination);
            e->SetWorkMode(CString());
        }
    }
}

// The quantity is what the container holds after picking, so an item taken out completely no
// longer matches its record. With records for A and then B, a container still holding both follows
// A. When nothing matches, destination and mode text stay as they were.
void CKowakePacker::ApplyReturnRecord(CGLElement* container, CObList* returnRecords) {
    if (!returnRecords) return;
    for (CObject* o : *returnRecords) {
        auto* record = DynamicDownCast<CPickingReturnInfo>(o);
        if (!record || ItemQuantity(container, record->m_strSyouhinCode) <= 0) continue;
        container->SetDestination(record->m_strReturnDevice);
        container->SetWorkMode(record->m_strReturnBarcode);
        return;
    }
}

void CKowakePacker::HandOver(CGLElement* element, CObList* list) {
    if (!element) return;
    for (CObject* o : *list) element->AcceptLoad(static_cast<CGLElement*>(o));
}

CGLOricon* CKowakePacker::NewContainer(float length, float width, float height) {
    auto* oricon = DynamicDownCast<CGLOricon>(m_pDocument->CreateOricon());
    if (oricon) oricon->SetDimensions(length, width, height);
    return oricon;
}

// The worker is compared first, by pointer, because its containers are found through
// TakeWorkerCase; the two pallet classes do their own picking. All three fill the same results:
// whole containers in used, at most one part-used case in part. Any other source gives nothing,
// and the new container gets no cartons.
void CKowakePacker::TakeLine(CGLElement* source, CGLElement* container, const CString& item, int quantity,
                             CObList* returned) {
    CObList used;
    CGLElement* part = nullptr;
    int total = 0, left = 0, missing = 0, fromPart = 0;
    if (source == m_pWorker) {
        TakeFromWorkerCases(&used, part, item, quantity, &total, &left, &missing, &fromPart);
    } else if (auto* pallet = DynamicDownCast<CGLPallet>(source)) {
        pallet->PickFromOricons(&used, part, item, quantity, total, left, missing, fromPart);
    } else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(source)) {
        bara->PickFromOricons(&used, part, item, quantity, total, left, missing, fromPart);
    }
    MoveCasesInto(container, &used);
    TakeItemFromCase(container, returned, part, item, fromPart);
}

// Runs in two stages: every line is packed first, then the new and the part-used containers are
// addressed and handed to the source. Three lines make one container in mode ALL_IN_ONE and three
// in any other mode.
void CKowakePacker::Pack(CGLElement* source, const CString& mode, const CString& destination, const CString& modeText,
                         CObList* lines, float length, float width, float height, int useReturnRecords,
                         CObList* returnRecords, const CString& returnDestination, int* leftover) {
    *leftover = 0;
    if (!m_pDocument || !source || !lines) return;
    CObList made, returned;
    const bool allInOne = mode == "ALL_IN_ONE";
    CGLOricon* container = nullptr;
    for (CObject* o : *lines) {
        auto* line = DynamicDownCast<CPickingInfo>(o);
        if (!line) continue;
        // Created only when a picking line needs it, so a list without CPickingInfo records makes
        // no container.
        if (!container) container = NewContainer(length, width, height);
        if (!container) return;
        TakeLine(source, container, line->m_strSyouhinCode, line->m_nPickingCount, &returned);
        if (!allInOne) {
            // Closing also matters later: AsOpenCase rejects closed containers, so a worker's
            // later run does not take packed ones as its source.
            container->SetClosed(1);
            made.AddTail(container);
            container = nullptr;
        }
    }
    // Reached with a container only in ALL_IN_ONE mode; the other mode sets it to null after each
    // line.
    if (container) {
        container->SetClosed(1);
        made.AddTail(container);
    }
    SetDestinations(&made, destination, modeText);
    // Has to follow the packing loop, since the return records are matched against what is left in
    // each container.
    SetReturnDestinations(&returned, useReturnRecords, returnRecords, returnDestination);
    if (!returned.IsEmpty()) *leftover = 1;
    HandOver(source, &made);
    HandOver(source, &returned);
}
