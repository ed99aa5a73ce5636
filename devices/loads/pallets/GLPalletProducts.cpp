// The pallet's products: cartons taken off or counted down, and the folding containers it holds
// searched, emptied into cartons and taken off with fillers left in their places.
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/CartonConsolidation.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "wms/ProductMasterDB.h"

namespace {

// Marks an unlimited quantity. It must be tested for before quantities are added or compared,
// since it is below zero.
constexpr int kUnlimited = -1;

CGLBoxOfCarton* AsCarton(CObject* o) { return DynamicDownCast<CGLBoxOfCarton>(o); }
CGLPalletOfBara* AsContainer(CObject* o) { return CGLPalletOfBara::AsFoldingContainer(static_cast<CGLElement*>(o)); }

// Matching follows CountProduct, where two codes of 32 or more characters need only share the
// first 32. The cartons lying directly on this pallet are compared by their full code instead.
int QuantityIn(CGLPalletOfBara* container, const CString& code) {
    int n = 0;
    container->CountProduct(code, n);
    return n;
}

} // namespace

// Takes a whole child off the pallet; unit and count have no influence. Asking for 5 from a carton
// of 12 gives that carton and sets taken to 12. An empty code takes the first child of any kind
// and sets taken to 1. If nothing fits, taken is not written.
CGLElement* CGLPallet::GetProductQuantity(CString code, CString unit, int count, int& taken) {
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* child = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        CGLBoxOfCarton* carton = AsCarton(child);
        if (!code.IsEmpty() && !(carton && carton->GetLoadText() == code)) continue;
        m_lstChildren.RemoveAt(at);
        taken = code.IsEmpty() ? 1 : carton->GetItemCount();
        m_bFull = 0;
        return child;
    }
    return nullptr;
}

int CGLPallet::SumChildProducts(CString code, CString ticket) {
    int sum = 0;
    for (CObject* o : m_lstChildren) {
        const int n = static_cast<CGLElement*>(o)->SumChildProducts(code, ticket);
        // An unlimited child settles the answer, as its -1 must not enter the sum.
        if (n == kUnlimited) return kUnlimited;
        sum += n;
    }
    return sum;
}

// Returns the part of count that could not be met. Emptied cartons are unlinked during the walk
// but disposed of only after it, so nothing is discarded while the list is being gone through.
int CGLPallet::CountChildProducts(CString code, CString ticket, int count) {
    int remaining = count;
    CObList emptied;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos && remaining > 0;) {
        const POSITION at = pos;
        auto* child = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        remaining -= child->CountChildProducts(code, ticket, remaining);
        if (AsCarton(child) && child->GetItemCount() == 0) {
            m_lstChildren.RemoveAt(at);
            emptied.AddTail(child);
        }
    }
    for (CObject* o : emptied) DropCarton(static_cast<CGLElement*>(o));
    return remaining;
}

// The quantity is fixed before the stock is counted down: with 8 available, a request for 12 gives
// 8. If the product master supplies no carton, the method leaves before the count-down and the
// stock is unchanged.
CGLElement* CGLPallet::TakeProduct(CString code, CString ticket, int unit, int count, int& taken) {
    taken = 0;
    const int available = SumChildProducts(code, ticket);
    if (available <= 0 && available != kUnlimited) return nullptr;
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    CGLBoxOfCarton* carton = master ? master->CreateCarton(code, m_pDocument) : nullptr;
    if (!carton) return nullptr;
    carton->SetTicketNumber(ticket);
    taken = available != kUnlimited && available < count ? available : count;
    carton->SetQuantity(taken);
    carton->GetPackUnitInfo(unit);
    m_pDocument->AddElement(carton, TRUE);
    CountChildProducts(code, ticket, taken);
    return carton;
}

// ---- Folding containers ------------------------------------------------------------------------------

int CGLPallet::SumProductInOricons(CString code) {
    int sum = 0;
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* container = AsContainer(o)) sum += QuantityIn(container, code);
    return sum;
}

int CGLPallet::CountOriconsWithProduct(CString code, bool readyOnly) {
    int n = 0;
    for (CObject* o : m_lstChildren) {
        CGLPalletOfBara* container = AsContainer(o);
        // With readyOnly set, a container must also report its outer pack complete.
        if (container && QuantityIn(container, code) > 0 && (!readyOnly || container->IsOuterPackComplete())) ++n;
    }
    return n;
}

// The lowest count above zero wins, and the first container wins a tie. The position is meant for
// immediate use, as TakeFromLeastOricon does, before the list changes.
POSITION CGLPallet::FindOriconWithLeastProduct(CString code, int& n, bool skipInUse) {
    n = 0;
    POSITION best = nullptr;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetNext(pos));
        if (!container || (skipInUse && container->IsInUse())) continue;
        const int q = QuantityIn(container, code);
        if (q > 0 && (!best || q < n)) {
            best = at;
            n = q;
        }
    }
    return best;
}

POSITION CGLPallet::FindLastReadyOricon(CString code, int& n) {
    n = 0;
    for (POSITION pos = m_lstChildren.GetTailPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetPrev(pos));
        // The code does not take part in the choice; a complete container without the product is
        // answered with n at 0.
        if (container && container->IsOuterPackComplete()) {
            n = QuantityIn(container, code);
            return at;
        }
    }
    return nullptr;
}

// Only goods are taken; the container keeps its place on the pallet. A position that holds some
// other load gives null and leaves taken at 0.
CGLElement* CGLPallet::TakeFromOriconAt(POSITION position, CString code, int count, int& taken) {
    taken = 0;
    if (!position) return nullptr;
    CGLPalletOfBara* container = AsContainer(m_lstChildren.GetAt(position));
    return container ? container->GetProductQuantity(code, "", count, taken) : nullptr;
}

CGLElement* CGLPallet::TakeFromLeastOricon(CString code, int wanted, int& given, int& left, int& needed) {
    // These values stand when no container qualifies: nothing given and the full request still
    // needed.
    given = left = 0;
    needed = wanted;
    int n = 0;
    POSITION at = FindOriconWithLeastProduct(code, n, true);
    if (!at) return nullptr;
    given = n;
    SplitQuantity(wanted, given, left, needed);
    // A filler takes the container's place, so the other loads keep theirs.
    return ReplaceWithFiller(m_lstChildren, at);
}

// Containers go by rising count, and those without pieces left over are added to out, which must
// not be null. A container with more than is needed becomes partial, and takenFromPartial says how
// many pieces the caller still has to take from it.
void CGLPallet::PickFromOricons(CObList* out, CGLElement*& partial, CString code, int wanted, int& total, int& left,
                                int& needed, int& takenFromPartial) {
    partial = nullptr;
    needed = wanted;
    left = total = takenFromPartial = 0;
    int remaining = wanted;
    while (remaining > 0) {
        int given = 0;
        CGLElement* container = TakeFromLeastOricon(code, remaining, given, left, needed);
        // The failed call has already set needed to the pieces still open, so the caller can read
        // the shortage from it.
        if (!container) break;
        if (left == 0) out->AddTail(container);
        total += given;
        if (needed == 0) {
            if (left > 0) {
                partial = container;
                takenFromPartial = remaining;
            }
            break;
        }
        remaining -= given;
    }
}

void CGLPallet::TakeOriconsWithProduct(CObList* out, CString code, int max, int& n, int& pieces) {
    n = pieces = 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos && max > 0;) {
        const POSITION at = pos;
        CGLPalletOfBara* container = AsContainer(m_lstChildren.GetNext(pos));
        if (!container) continue;
        const int q = QuantityIn(container, code);
        if (q <= 0 || !container->IsOuterPackComplete()) continue;
        // The replacement keeps the length of the list, and pos has already moved past this entry,
        // so the walk goes on as before.
        out->AddTail(ReplaceWithFiller(m_lstChildren, at));
        --max;
        ++n;
        pieces += q;
    }
    // The places are closed up only on pallets set to do so, or when nothing but fillers remains.
    if (m_bCompactOnRemoval || AllChildrenAreFillers()) RebuildLayout(1);
}

// The held list, then the child list: the first carton becomes the answer and the later ones are
// merged into it and leave the document. Short of the count the carton gathered so far is answered
// with its true total.
CGLElement* CGLPallet::GatherCartons(CString code, CString unit, int count, int& total, bool fromContainers) {
    total = 0;
    CGLBoxOfCarton* result = nullptr;
    int remaining = count;
    for (CObList* list : {&m_lstChildren2, &m_lstChildren}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            CObject* o = list->GetNext(pos);
            CGLBoxOfCarton* carton = nullptr;
            int n = 0;
            if (fromContainers) {
                CGLPalletOfBara* container = AsContainer(o);
                if (!container) continue;
                // A container is asked only for what is still open, so this way the total does not
                // pass the count.
                carton = AsCarton(container->GetProductQuantity(code, unit, remaining, n));
            } else {
                carton = AsCarton(o);
                if (!carton || carton->GetLoadText() != code) continue;
                n = carton->GetItemCount();
                // The first carton stays where it is on the pallet and collects the others; later
                // ones must leave the list before they are dropped. They are merged whole, so the
                // total can pass the count: for 10 wanted, cartons of 6 and 7 give 13.
                if (result) list->RemoveAt(at);
            }
            if (!carton) continue;
            if (!result) {
                result = carton;
            } else {
                result->AddQuantity(n);
                DropCarton(carton);
            }
            total += n;
            remaining -= n;
            // Leaves as soon as the count is met, so cartons further on are not touched.
            if (remaining < 1) return result;
        }
    }
    return result;
}

void CGLPallet::DropCarton(CGLElement* carton) { DiscardLoad(carton, m_pDocument); }

void CGLPallet::ConsolidateChildCartons(CString unit) {
    ConsolidateCartons(unit, m_lstChildren, m_pDocument);
    // The layout has to follow the merge, since it is built from the cartons that remain.
    RebuildLayout(1);
}

// The pieces come out of the containers, which stay on the pallet. The carton answered is in
// neither of this pallet's lists.
CGLElement* CGLPallet::TakeProductFromSubPallets(CString code, CString unit, int count, int& total) {
    return GatherCartons(code, unit, count, total, true);
}

// Works on cartons lying directly on the pallet. The unit has no effect here, and the carton
// answered is still in its list.
CGLElement* CGLPallet::MergeCartonsOfProduct(CString code, CString unit, int count, int& total) {
    return GatherCartons(code, unit, count, total, false);
}
