// What the worker carries and where it finds it: the carried object (the load in hand, else the
// heads of the carried lists), the searches of its loads by text and barcode, the loads gathered by
// destination, and the device flag its scripts ask about.
#include "core/ElementUtil.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "worker/GLInstructionListMan.h"

namespace {

CGLElement* HeadOf(CObList& list) { return list.IsEmpty() ? nullptr : static_cast<CGLElement*>(list.GetHead()); }

// Any other kind gives an empty text, so FindLoadAt then matches only when it accepts every load.
CString TextOfKind(CGLElement* load, int kind) {
    switch (kind) {
    case 0: return load->GetBarcode();
    case 1: return load->GetShiwakeCode();
    case 2: return load->GetDestination();
    default: return CString();
    }
}

// An empty destination or sorting text places no condition; with both empty every load matches.
bool MatchesDestination(CGLElement* load, const CString& destination, const CString& sorting) {
    return (destination.IsEmpty() || load->GetDestination() == destination) &&
           (sorting.IsEmpty() || load->GetShiwakeText() == sorting);
}

}  // namespace

// The hand comes first, then the head of m_lstChildren2, then that of m_lstChildren.
CGLElement* CGLInstructionListMan::GetCarriedObject() {
    if (m_pLoad) return m_pLoad;
    if (CGLElement* head = HeadOf(m_lstChildren2)) return head;
    return HeadOf(m_lstChildren);
}

// Detaches the object wherever it is in hand or at the head of a list, but leaves its parent as it
// is.
CGLElement* CGLInstructionListMan::TakeCarriedObject() {
    CGLElement* object = GetCarriedObject();
    if (!object) return nullptr;
    if (m_pLoad == object) m_pLoad = nullptr;
    if (HeadOf(m_lstChildren) == object) m_lstChildren.RemoveHead();
    if (HeadOf(m_lstChildren2) == object) m_lstChildren2.RemoveHead();
    return object;
}

// Null stands for the hand. Ask before TakeCarriedObject, because afterwards the object is in none
// of these places and the answer falls back to m_lstChildren.
CObList* CGLInstructionListMan::CarriedListOf(CGLElement* object) {
    if (m_pLoad == object) return nullptr;
    return HeadOf(m_lstChildren2) == object ? &m_lstChildren2 : &m_lstChildren;
}

void CGLInstructionListMan::PutBackCarried(CGLElement* object, CObList* from) {
    object->SetParent(this);
    // Putting it at the head makes it the first of its list again, where it was taken from.
    if (from) from->AddHead(object);
    else m_pLoad = object;
}

// Depth 0 is the worker, 1 a load it carries directly, and more a load inside one of those: at
// depth 2 the load in hand is searched with depth 1. An empty text or "UNKNOWN" accepts any load.
// The hand is searched before m_lstChildren, and m_lstChildren2 comes last.
CGLElement* CGLInstructionListMan::FindLoadAt(int depth, CString text, BOOL remove, int kind) {
    if (depth == 0) return this;
    if (CGLElement* held = m_pLoad) {
        if (depth == 1) {
            if (text.IsEmpty() || text == "UNKNOWN" || TextOfKind(held, kind) == text) {
                if (remove) m_pLoad = nullptr;
                return held;
            }
        } else if (CGLElement* found = held->FindLoadAt(depth - 1, text, remove, kind)) {
            return found;
        }
    }
    if (CGLElement* found = FindLoadInList(&m_lstChildren, depth, text, remove, kind)) return found;
    return FindLoadInList(&m_lstChildren2, depth, text, remove, kind);
}

void CGLInstructionListMan::CollectLoadsByDestination(CGLElement* container, const CString& destination,
                                                      const CString& sorting, CObList& out) {
    // Containers and temporary-placement areas give their loads through their own take.
    if (auto* pallet = DynamicDownCast<CGLPallet>(container)) {
        pallet->TakeLoadsByDestination(destination, sorting, &out);
        return;
    }
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(container)) {
        bara->TakeLoadsByDestination(destination, sorting, &out);
        return;
    }
    if (auto* area = DynamicDownCast<CGLKarioki>(container)) {
        area->TakeLoadsByDestination(destination, sorting, &out);
        return;
    }
    if (container != this) return;
    if (CGLElement* held = m_pLoad) {
        if (MatchesDestination(held, destination, sorting)) {
            out.AddTail(held);
            m_pLoad = nullptr;
        }
        // A load in hand ends the search whether it matched or not; the list below counts only
        // when the hand is empty.
        return;
    }
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        // GetNext moves pos on first, so removing the entry at the saved position does not break
        // the walk.
        const POSITION at = pos;
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (!MatchesDestination(load, destination, sorting)) continue;
        m_lstChildren.RemoveAt(at);
        out.AddTail(load);
    }
}

// The position and place it gives are meant for TakeFoundLoad. On the worker itself place 1 is the
// load in hand and 2 the second load, both with a null position; 3 is an entry of m_lstChildren at
// the position given. Place 0 means nothing was found.
CGLElement* CGLInstructionListMan::FindLoadByBarcode(CGLElement* container, const CString& barcode,
                                                     POSITION& position, int& place) {
    place = 0;
    position = nullptr;
    if (!container) return nullptr;
    if (auto* bulk = DynamicDownCast<CGLPalletOfBara>(container)) {
        CGLElement* found = bulk->FindLoadByBarcodeInLists(barcode, &position, &place);
        if (!found) place = 0;
        return found;
    }
    if (auto* pallet = DynamicDownCast<CGLPallet>(container)) {
        CGLElement* found = pallet->FindChildByBarcode(barcode, &position, &place);
        if (!found) place = 0;
        return found;
    }
    if (container != this) return nullptr;
    if (m_pLoad && m_pLoad->GetBarcode() == barcode) {
        place = 1;
        return m_pLoad;
    }
    if (m_pLoad2) {
        // A worker with a second load in hand searches its hands only.
        if (m_pLoad2->GetBarcode() != barcode) return nullptr;
        place = 2;
        return m_pLoad2;
    }
    CGLElement* found = nullptr;
    // The loop does not stop at a match, so the last one wins: among barcodes A, B, A a search for
    // A gives the third load.
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        if (load->GetBarcode() != barcode) continue;
        found = load;
        position = at;
        place = 3;
    }
    return found;
}

// Removes what FindLoadByBarcode found, so the lists must not lose that entry between the two
// calls, or the position no longer holds. Places 3 and 4 need a position; an unknown place takes
// nothing and gives null.
CGLElement* CGLInstructionListMan::TakeFoundLoad(CGLElement* container, POSITION position, int place) {
    if (auto* bulk = DynamicDownCast<CGLPalletOfBara>(container))
        return position ? bulk->RemoveFromList(position, place) : nullptr;
    if (auto* pallet = DynamicDownCast<CGLPallet>(container)) return pallet->TakeChildAt(position, place);
    if (container != this) return nullptr;
    CGLElement* load = nullptr;
    switch (place) {
    case 1:
        load = m_pLoad;
        m_pLoad = nullptr;
        break;
    case 2:
        load = m_pLoad2;
        m_pLoad2 = nullptr;
        break;
    case 3:
    case 4: {
        CObList& list = place == 3 ? m_lstChildren : m_lstChildren2;
        if (!position) return nullptr;
        load = static_cast<CGLElement*>(list.GetAt(position));
        list.RemoveAt(position);
        break;
    }
    default: break;
    }
    return load;
}

BOOL CGLInstructionListMan::QueryDeviceFlag(const CString& name) {
    CGLElement* element = FindDeviceByName(name);
    // A name that finds no device answers FALSE, just like a device that is not a movable stock.
    return element && element->IsMovableStock() ? TRUE : FALSE;
}
