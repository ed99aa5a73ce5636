// Case picking at the temporary-placement area: whole full cases, fraction cases topped up with
// full ones, loose pieces put into a case the worker brings, and picking by condition. The cases
// are the folding containers held directly in the area (level 0) or carried by the pallets and
// loose-piece pallets it holds (level 1 and above). A full case is one whose items have all
// reached their outer pack.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

// These texts are matched exactly against the work type, and PickByWorkType gives nothing for an
// unknown one. GetAccessPointsByWorkType spells FULL_CASE_ONLY out as a literal, so a change here
// must be made there too.
const char* const kFullCaseOnly = "FULL_CASE_ONLY";
const char* const kFractionCase = "HASUU_CASE";
const char* const kFractionCaseWithReturn = "HASUU_CASE_WITH_RETURN";
const char* const kLooseIntoCase = "BARA_INTO_CASE";

// The static cast is unchecked, so the lists passed through here must hold CGLElement objects.
// Null in gives null out, which lets callers pass a list entry straight on.
CGLPalletOfBara* AsCase(CObject* o) { return o ? CGLPalletOfBara::AsFoldingContainer(static_cast<CGLElement*>(o)) : nullptr; }

// Pieces of the item in the case.
int ItemQuantity(CGLPalletOfBara* c, const CString& item) {
    int n = 0;
    c->CountProduct(item, n);
    return n;
}

// Null counts as not full, so the result of AsCase can be passed without a test of its own.
bool IsFullCase(CGLPalletOfBara* c) { return c && c->IsOuterPackComplete(); }

// Room for the item left in the target case: its planned quantity less what it holds.
int RoomFor(CGLElement* target, const CString& item) {
    // With 12 planned and 9 held the room is 3. An item without a planned quantity leaves planned
    // at 0, and a case holding more than planned is cut off at 0, so the room is never negative.
    CGLPalletOfBara* c = AsCase(target);
    if (!c) return 0;
    int planned = 0;
    c->GetOuterPieceCount(item, planned);
    return std::max(0, planned - ItemQuantity(c, item));
}

// Adds n pieces (n may be negative) to the first carton of the item the case holds.
void AddItemQuantity(CGLElement* target, const CString& item, int n) {
    // Both child lists are searched, the first one first, and the search ends at the first match,
    // so a second carton of the same item keeps its count.
    for (CObList* list : {target->GetChildList(), target->GetChildList2()})
        for (CObject* o : *list)
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o); carton && carton->GetLoadText() == item) {
                // A negative n larger than the count stops at 0 instead of leaving a negative
                // quantity.
                carton->SetQuantity(std::max(0, carton->GetItemCount() + n));
                return;
            }
}

// The target is used only while it has room.
CGLElement* UsableTarget(CGLElement* target) {
    CGLPalletOfBara* c = AsCase(target);
    return c && !IsFullCase(c) ? target : nullptr;
}

// The parent link is cut before the element goes. With a document the deletion is handed to it,
// without one it happens at once, so callers must not touch the element afterwards.
void Discard(CKorvexDoc* doc, CGLElement* e) {
    if (!e) return;
    e->SetParent(nullptr);
    if (doc) doc->ScheduleDeletion(e);
    else delete e;
}

// A pallet or a loose-piece pallet of the main list, seen through the case operations both offer.
struct Carrier {
    // At most one of the two pointers is set. Both null means the object is no carrier, and then
    // the methods below must not be called, because they dereference one or the other.
    CGLPallet* pallet = nullptr;
    CGLPalletOfBara* bara = nullptr;

    // Place holders are turned away here, which lets the loops over m_lstChildren skip them with
    // the same test that skips other kinds of load.
    static Carrier Of(CObject* o) {
        Carrier c;
        auto* e = static_cast<CGLElement*>(o);
        if (!e || e->IsPlaceholder()) return c;
        c.pallet = DynamicDownCast<CGLPallet>(e);
        if (!c.pallet) c.bara = DynamicDownCast<CGLPalletOfBara>(e);
        return c;
    }
    // Callers test this right after Of, since an empty carrier is the normal answer for an
    // unsuitable load and for a null search result.
    explicit operator bool() const { return pallet || bara; }
    CGLElement* Element() const { return pallet ? static_cast<CGLElement*>(pallet) : bara; }
    CString Barcode() const { return Element()->GetBarcode(); }
    int CountFullCases(const CString& item) const {
        return pallet ? pallet->CountReadyOriconsWithProduct(item) : bara->CountChildLoads(item);
    }
    int SumItemQuantity(const CString& item) const {
        return pallet ? pallet->SumProductInOricons(item) : bara->SumProductInOricons(item);
    }
    POSITION FindSmallestCase(const CString& item, int& q) const {
        return pallet ? pallet->FindOriconWithLeastProduct(item, q) : bara->FindOriconWithLeastProduct(item, q);
    }
    POSITION FindLastFullCase(const CString& item, int& q) const {
        return pallet ? pallet->FindLastReadyOricon(item, q) : bara->FindLastReadyOricon(item, q);
    }
    // The case leaves the carrier, which is no longer its parent; on a pallet a place holder of
    // its size stays.
    CGLElement* TakeCaseAt(POSITION at) const {
        if (!at) return nullptr;
        CGLElement* taken = nullptr;
        if (bara) {
            taken = bara->RemoveLoadAt(at);
        } else {
            // The pallet removes by index while the loose-piece pallet removes by list position,
            // so the position is turned into an index by counting from the head. The third entry
            // gives index 2.
            int index = 0;
            for (POSITION pos = pallet->GetChildList()->GetHeadPosition(); pos && pos != at; ++index)
                pallet->GetChildList()->GetNext(pos);
            taken = pallet->RemoveLoadAt(index);
        }
        if (taken) taken->SetParent(nullptr);
        return taken;
    }
    // The case stays on the carrier; a carton with the pieces comes back and taken receives their
    // number.
    CGLElement* PickFromCaseAt(POSITION at, const CString& item, int n, int& taken) const {
        return pallet ? pallet->TakeFromOriconAt(at, item, n, taken) : bara->TakeFromOriconAt(at, item, n, taken);
    }
    void TakeFullCases(CObList* out, const CString& item, int n, int& cases, int& pieces) const {
        // The list may already hold cases from earlier rounds. Its old tail is remembered so that
        // the walk below starts at the first case added by this call.
        const POSITION last = out->GetTailPosition();
        if (pallet) pallet->TakeOriconsWithProduct(out, item, n, cases, pieces);
        else bara->TakeOriconsWithProduct(out, item, n, cases, pieces);
        // The cases added leave the carrier.
        POSITION pos = last;
        // GetNext moves pos past the old tail to the first new entry, or to null when nothing was
        // added. A list that was empty before has no old tail, so the walk starts at its head.
        if (pos) out->GetNext(pos);
        else pos = out->GetHeadPosition();
        while (pos) {
            auto* taken = static_cast<CGLElement*>(out->GetNext(pos));
            // The parent is cleared only where it is still this carrier, so a case that already
            // has another parent keeps it.
            if (taken && taken->GetParent() == Element()) taken->SetParent(nullptr);
        }
    }
    CGLElement* CaseAt(POSITION at) const { return static_cast<CGLElement*>(Element()->GetChildList()->GetAt(at)); }
};

} // namespace

CString CGLKarioki::GetReturnLocationText() {
    // A work area "A1" gives "A1-00-00-00"; an area without one gives an empty text.
    return m_strWorkArea.IsEmpty() ? CString() : FormatString("%s-00-00-00", m_strWorkArea.c_str());
}

// ---- The area's own cases ---------------------------------------------------------------------------

CGLElement* CGLKarioki::TakeLoadAt(POSITION position) {
    if (!position) return nullptr;
    // The position must belong to m_lstChildren. The load is read from it before the take-out
    // changes the list, and it is answered only when the take-out succeeds.
    auto* load = static_cast<CGLElement*>(m_lstChildren.GetAt(position));
    return TakeOutLoad(load) ? load : nullptr;
}

// The case itself stays in the area. The taken count is optional for the caller and is 0 when the
// position is null or holds no folding container.
CGLElement* CGLKarioki::PickFromOriconAt(POSITION position, CString item, int quantity, int* taken) {
    int n = 0;
    CGLPalletOfBara* c = position ? AsCase(m_lstChildren.GetAt(position)) : nullptr;
    CGLElement* carton = c ? c->GetProductQuantity(item, CString(), quantity, n) : nullptr;
    if (taken) *taken = n;
    return carton;
}

POSITION CGLKarioki::FindLastFullCase(CString item, int* quantity) {
    if (quantity) *quantity = 0;
    POSITION last = nullptr;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* c = AsCase(m_lstChildren.GetNext(pos));
        if (!IsFullCase(c)) continue;
        last = at;
        // Overwritten at each full case found, so at the end the quantity belongs to the case
        // whose position is answered. It can be 0, because the case is chosen for being full and
        // not for its item.
        if (quantity) *quantity = ItemQuantity(c, item);
    }
    return last;
}

int CGLKarioki::CountOwnFullCases(const CString& item) {
    int n = 0;
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* c = AsCase(o); IsFullCase(c) && ItemQuantity(c, item) > 0) ++n;
    return n;
}

int CGLKarioki::SumOwnItemQuantity(const CString& item) {
    int n = 0;
    // A negative count is treated as 0 so that it cannot lower the sum of the other cases.
    for (CObject* o : m_lstChildren)
        if (CGLPalletOfBara* c = AsCase(o)) n += std::max(0, ItemQuantity(c, item));
    return n;
}

// Cases without the item are passed over and the first of equals wins: quantities 5, 3, 0, 3 give
// the second case and 3. Without a match the answer is null and the quantity 0.
POSITION CGLKarioki::FindSmallestOwnCase(const CString& item, int* quantity) {
    POSITION best = nullptr;
    int least = 0;
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGLPalletOfBara* c = AsCase(m_lstChildren.GetNext(pos));
        if (!c) continue;
        const int q = ItemQuantity(c, item);
        if (q > 0 && (!best || q < least)) best = at, least = q;
    }
    if (quantity) *quantity = least;
    return best;
}

void CGLKarioki::TakeOwnFullCases(CObList* out, const CString& item, int n, int* cases, int* pieces) {
    *cases = *pieces = 0;
    // Chosen first: a take-out may lay the list out again.
    std::vector<std::pair<CGLPalletOfBara*, int>> chosen;
    for (CObject* o : m_lstChildren) {
        // Tested before the next case is looked at, so n of 0 or less chooses nothing.
        if (static_cast<int>(chosen.size()) >= n) break;
        CGLPalletOfBara* c = AsCase(o);
        if (!IsFullCase(c)) continue;
        // The quantity is read while the case is still in the area and kept beside it for the
        // total.
        if (const int q = ItemQuantity(c, item); q > 0) chosen.emplace_back(c, q);
    }
    for (auto [c, q] : chosen) {
        // A case that cannot be taken out is left out of the list and of both counts, so fewer
        // than n may be given.
        if (!TakeOutLoad(c)) continue;
        out->AddTail(c);
        ++*cases;
        *pieces += q;
    }
    // Done once after the loop, not per case, and also when no case was chosen.
    if (m_bRearrange || m_lstChildren.GetCount() == m_nFreePlaceCount) RelayoutLoads(1);
}

// ---- Sources -----------------------------------------------------------------------------------------

CGLElement* CGLKarioki::FindLoadByWorkType(const CString& workType, const CString& item, int level) {
    // The other work types are searched by FindLoadWithItem, which goes by quantity instead of
    // full cases.
    if (workType != kFullCaseOnly) return nullptr;
    if (level <= 0) {
        for (CObject* o : m_lstChildren)
            if (CGLPalletOfBara* c = AsCase(o); IsFullCase(c)) return c;
        return nullptr;
    }
    CGLElement* best = nullptr;
    int least = 0;
    for (CObject* o : m_lstChildren) {
        const Carrier carrier = Carrier::Of(o);
        if (!carrier) continue;
        const int n = carrier.CountFullCases(item);
        // The carrier with the fewest full cases is preferred, so nearly used-up carriers are
        // emptied first; the first in the list wins a tie. Counts of 4, 2 and 2 give the second
        // carrier.
        if (n > 0 && (!best || n < least)) best = carrier.Element(), least = n;
    }
    return best;
}

// At level 0 the answer is the case itself, above that the carrier holding it. The choice follows
// the same rule as PickFromSmallestCase (least quantity, first of equals), so the points shown to
// the worker belong to the load that is picked from while the area is unchanged.
CGLElement* CGLKarioki::FindLoadWithItem(int level, const CString& item) {
    if (level <= 0) {
        POSITION at = FindSmallestOwnCase(item, nullptr);
        return at ? static_cast<CGLElement*>(m_lstChildren.GetAt(at)) : nullptr;
    }
    CGLElement* best = nullptr;
    int least = 0;
    for (CObject* o : m_lstChildren) {
        const Carrier carrier = Carrier::Of(o);
        if (!carrier) continue;
        int q = 0;
        if (carrier.FindSmallestCase(item, q) && q > 0 && (!best || q < least)) best = carrier.Element(), least = q;
    }
    return best;
}

// A new folding container of the source case's size and colour holding the carton.
CGLElement* CGLKarioki::NewCaseFor(CGLElement* source, CGLElement* carton) {
    if (!m_pDocument) return nullptr;
    CGLElement* box = m_pDocument->CreateOricon();
    // The source lends its size and colour only; its contents are not touched.
    if (source) {
        box->SetDimensions(source->GetLength(), source->GetWidth(), source->GetHeight());
        box->SetColor1(source->GetColor1Red(), source->GetColor1Green(), source->GetColor1Blue());
    }
    if (carton) box->AcceptLoad(carton);
    return box;
}

// The carton of n pieces goes to the target (all of it when its room allows; else the room, and
// the rest in a new case), or into a new case. Answers the new case, or null.
CGLElement* CGLKarioki::PlaceCarton(CGLElement* carton, CGLElement* target, CGLElement* source, const CString& item,
                                    int n) {
    if (target) {
        // With 10 pieces and room for 4, the target's carton grows by 4, the picked carton drops
        // to 6 and goes into a new case. With room for 10 or more the carton moves into the target
        // as it is and no new case arises.
        const int room = RoomFor(target, item);
        if (n <= room) {
            target->AcceptLoad(carton);
            return nullptr;
        }
        AddItemQuantity(target, item, room);
        if (auto* c = DynamicDownCast<CGLBoxOfCarton>(carton)) c->AddQuantity(-room);
    }
    return NewCaseFor(source, carton);
}

// A whole case of q pieces taken for the target: the target receives its room (the rest stays in
// the case, which is answered) or all of it (the empty case is deleted, null answered).
CGLElement* CGLKarioki::PourCase(CGLElement* taken, CGLElement* target, const CString& item, int q) {
    // Without a target the case is handed on untouched. With 10 pieces and room for 4, the target
    // gains 4 and the case comes back holding 6; with room for 10 or more it is emptied and must
    // not be used again by the caller.
    if (!target) return taken;
    const int room = RoomFor(target, item);
    if (q > room) {
        AddItemQuantity(target, item, room);
        AddItemQuantity(taken, item, -room);
        return taken;
    }
    AddItemQuantity(target, item, q);
    Discard(m_pDocument, taken);
    return nullptr;
}

CGLElement* CGLKarioki::PickFromSmallestOwnCase(const CString& workType, CGLElement* target, const CString& item,
                                                int n, int* c) {
    *c = 0;
    int q = 0;
    POSITION at = FindSmallestOwnCase(item, &q);
    if (!at) return nullptr;
    auto* source = static_cast<CGLElement*>(m_lstChildren.GetAt(at));
    *c = q;
    target = UsableTarget(target);
    // The fraction work types get the whole case even when it holds more than n. The count then
    // exceeds the request, and PickPartialCases reports the difference as a return.
    if (workType != kLooseIntoCase) return TakeOutLoad(source) ? source : nullptr;
    // Asking for 3 of a case of 8 cuts 3 pieces out and leaves the case in the area with the rest.
    // From n equal to q upwards the case leaves the area, since nothing would remain in it.
    if (n < q) {
        *c = n;
        int taken = 0;
        CGLElement* carton = PickFromOriconAt(at, item, n, &taken);
        return carton ? PlaceCarton(carton, target, source, item, n) : nullptr;
    }
    if (!TakeOutLoad(source)) return nullptr;
    return PourCase(source, target, item, q);
}

CGLElement* CGLKarioki::PickFromSmallestCase(const CString& workType, CGLElement* target, int level,
                                             const CString& item, int n, int* c, CString* sourceBarcode) {
    *c = 0;
    sourceBarcode->Empty();
    // The barcode stays empty at level 0, where no carrier is involved.
    if (level <= 0) return PickFromSmallestOwnCase(workType, target, item, n, c);
    Carrier best;
    POSITION bestAt = nullptr;
    int q = 0;
    for (CObject* o : m_lstChildren) {
        const Carrier carrier = Carrier::Of(o);
        if (!carrier) continue;
        int cq = 0;
        POSITION at = carrier.FindSmallestCase(item, cq);
        // Position, quantity and carrier are kept together, because the position is valid only in
        // the child list of the carrier it came from.
        if (at && cq > 0 && (!bestAt || cq < q)) best = carrier, bestAt = at, q = cq;
    }
    if (!bestAt) return nullptr;
    *c = q;
    *sourceBarcode = best.Barcode();
    target = UsableTarget(target);
    if (workType != kLooseIntoCase) return best.TakeCaseAt(bestAt);
    if (n < q) {
        *c = n;
        // This case stays on its carrier; PlaceCarton needs it as the pattern for a new case.
        CGLElement* source = best.CaseAt(bestAt);
        int taken = 0;
        CGLElement* carton = best.PickFromCaseAt(bestAt, item, n, taken);
        return carton ? PlaceCarton(carton, target, source, item, n) : nullptr;
    }
    return PourCase(best.TakeCaseAt(bestAt), target, item, q);
}

void CGLKarioki::PickPartialCases(CObList* out, CGLElement* target, const CString& workType, int level,
                                  const CString& item, int n, int* cases, int* pieces, CObject* returnRecord) {
    (void)cases;
    *pieces = 0;
    // For 10 pieces from cases of 4 and 9, a fraction work type takes both whole: 4 leaves 6 to
    // find, then 9 gives 13 pieces in total and a return record of 9 with an excess of 3. With
    // loose pieces the second round cuts out just 6.
    while (n > 0) {
        int c = 0;
        CString barcode;
        CGLElement* obj = PickFromSmallestCase(workType, target, level, item, n, &c, &barcode);
        *pieces += c;
        // The count ends the loop, not the case: pieces poured wholly into the target come back
        // with a null case and a count above 0.
        if (c == 0) return;
        CGLPalletOfBara* box = AsCase(obj);
        if (box) out->AddTail(obj);
        if (c == n) return;
        if (c > n) {
            if (workType != kLooseIntoCase) FillReturnRecord(returnRecord, barcode, item, c, c - n);
            return;
        }
        // A case that still has room becomes the target of the next round, so loose pieces are
        // gathered in it before another case is started.
        if (box && !IsFullCase(box)) target = obj;
        n -= c;
    }
}

// Continues from the pieces already given and adds to them, whereas PickPartialCases starts its
// count at 0. The two must therefore run in that order with the same counter.
int CGLKarioki::PickIntoCase(CObList* out, CGLElement* targetCase, CString workType, int piecesWanted,
                             int* piecesGiven, int level, CString item) {
    int r = piecesWanted - *piecesGiven;
    CGLElement* target = UsableTarget(targetCase);
    Carrier carrier;
    if (level >= 1) {
        // The carrier is chosen once and serves the whole call; the positions found in the loop
        // refer to its list.
        carrier = Carrier::Of(FindLoadByWorkType(kFullCaseOnly, item, 1));
        if (!carrier) return 0;
    }
    const bool fallBack = level <= 0 || carrier.pallet;
    // When the worker's case is missing or full, the last case already put out is topped up if it
    // has room. This is not done when the source is a loose-piece pallet.
    if (!target && fallBack && !out->IsEmpty()) target = UsableTarget(static_cast<CGLElement*>(out->GetTail()));
    while (r > 0) {
        int q = 0;
        POSITION at = level <= 0 ? FindLastFullCase(item, &q) : carrier.FindLastFullCase(item, q);
        if (!at) break;
        CGLElement* source = level <= 0 ? static_cast<CGLElement*>(m_lstChildren.GetAt(at)) : carrier.CaseAt(at);
        // With 5 pieces still wanted and 12 in the case, 5 are cut out and the case stays with 7.
        // That meets the request, so the loop ends.
        if (q > r) {
            int taken = 0;
            CGLElement* carton = level <= 0 ? PickFromOriconAt(at, item, r, &taken)
                                            : carrier.PickFromCaseAt(at, item, r, taken);
            if (!carton) break;
            *piecesGiven += r;
            if (CGLElement* box = PlaceCarton(carton, target, source, item, r)) out->AddTail(box);
            break;
        }
        // q == 0 would never end: a full case without the item gives nothing.
        if (q <= 0) break;
        CGLElement* taken = level <= 0 ? TakeLoadAt(at) : carrier.TakeCaseAt(at);
        if (!taken) break;
        if (target && RoomFor(target, item) < q) {
            if (CGLElement* rest = PourCase(taken, target, item, q)) {
                out->AddTail(rest);
                // The target has just been filled to its room, so the case with the remainder
                // takes over as the one to fill next.
                target = rest;
            }
        } else if (target) {
            PourCase(taken, target, item, q);
        } else {
            out->AddTail(taken);
            // The first whole case put out becomes the target, and later cases are poured into it
            // as far as it has room.
            target = taken;
        }
        r -= q;
        *piecesGiven += q;
    }
    return 0;
}

void CGLKarioki::FillReturnRecord(CObject* record, const CString& barcode, const CString& item, int pieces,
                                  int excess) {
    // A record of another type is left alone. Here pieces is the content of the last case taken
    // and excess the part of it beyond the request.
    if (auto* info = DynamicDownCast<CPickingReturnInfo>(record))
        info->SetValues(m_strName, GetReturnLocationText(), barcode, item, pieces, excess);
}

// ---- By work type --------------------------------------------------------------------------------------

void CGLKarioki::CountByWorkType(CString workType, int level, CString item, int caseLimit, int pieceLimit, int* cases,
                                 int* pieces) {
    *cases = *pieces = 0;
    // Full-case work counts cases and leaves pieces at 0; other work types count pieces and leave
    // cases at 0.
    const bool full = workType == kFullCaseOnly;
    if (level == 0) {
        if (full) *cases = std::min(CountOwnFullCases(item), caseLimit);
        else *pieces = std::min(SumOwnItemQuantity(item), pieceLimit);
        return;
    }
    // Levels other than 0 and 1 answer 0 for both counts.
    if (level != 1) return;
    for (CObject* o : m_lstChildren) {
        const Carrier carrier = Carrier::Of(o);
        if (!carrier) continue;
        if (full) {
            // Once the limit is reached further carriers cannot change the answer. With a limit of
            // 5, counts of 3 and 4 give 5.
            if (*cases >= caseLimit) break;
            *cases = std::min(*cases + carrier.CountFullCases(item), caseLimit);
        } else {
            if (*pieces >= pieceLimit) break;
            *pieces = std::min(*pieces + carrier.SumItemQuantity(item), pieceLimit);
        }
    }
}

int CGLKarioki::PickByWorkType(CObList* out, CGLElement* targetCase, CString workType, int level, CString /*unused*/,
                               CString item, int casesWanted, int piecesWanted, int* casesGiven, int* piecesGiven,
                               CObject* returnRecord) {
    *casesGiven = *piecesGiven = 0;
    if (workType == kFullCaseOnly) {
        if (level <= 0) {
            TakeOwnFullCases(out, item, casesWanted, casesGiven, piecesGiven);
            return 0;
        }
        // The source is looked up anew each round, because the previous one may be used up. For 5
        // cases from carriers with 2 and 4, the first round gives 2 and the second 3.
        while (*casesGiven < casesWanted) {
            const Carrier source = Carrier::Of(FindLoadByWorkType(kFullCaseOnly, item, 1));
            if (!source) break;
            int c = 0, p = 0;
            source.TakeFullCases(out, item, casesWanted - *casesGiven, c, p);
            // A source that gives nothing would be found again by the same search, so the loop has
            // to stop here.
            if (c == 0) break;
            *casesGiven += c;
            *piecesGiven += p;
        }
        return 0;
    }
    if (workType == kFractionCase || workType == kFractionCaseWithReturn) {
        int cases = 0;
        PickPartialCases(out, nullptr, workType, level, item, piecesWanted, &cases, piecesGiven, returnRecord);
        // Stays 0 when the fraction cases were enough, which keeps a return record already written
        // by PickPartialCases from being overwritten below.
        int last = 0;
        CString barcode;
        // Full cases are added one at a time until the request is covered. With 30 wanted and 12
        // given, cases of 10 bring 22 and then 32; the record then gets 10 pieces with an excess
        // of 2.
        while (*piecesGiven < piecesWanted) {
            int c = 0, p = 0;
            if (level <= 0) {
                TakeOwnFullCases(out, item, 1, &c, &p);
            } else {
                const Carrier source = Carrier::Of(FindLoadByWorkType(kFullCaseOnly, item, 1));
                if (!source) break;
                // Read before the take-out and replaced each round, so the record names the
                // carrier of the last case.
                barcode = source.Barcode();
                source.TakeFullCases(out, item, 1, c, p);
            }
            if (p == 0) break;
            *casesGiven += c;
            *piecesGiven += p;
            last = p;
        }
        if (last > 0 && *piecesGiven > piecesWanted)
            FillReturnRecord(returnRecord, level <= 0 ? CString() : barcode, item, last, *piecesGiven - piecesWanted);
        return 0;
    }
    if (workType == kLooseIntoCase) {
        int cases = 0;
        PickPartialCases(out, targetCase, workType, level, item, piecesWanted, &cases, piecesGiven, returnRecord);
        // The worker's case is passed again, and PickIntoCase checks its room afresh since the
        // step above may have filled it.
        if (*piecesGiven < piecesWanted) PickIntoCase(out, targetCase, workType, piecesWanted, piecesGiven, level, item);
    }
    return 0;
}

int CGLKarioki::PickByCondition(CGLElement** outCase, int selection, CString /*selectionText*/, CString item,
                                int quantity, int* cases, int* pieces) {
    *cases = *pieces = 0;
    // The cases holding the item at the level asked: below 1 the cases the area holds itself,
    // otherwise those its carriers hold; in list order.
    const bool ownCases = selection < 1;
    struct Candidate {
        CGLPalletOfBara* box;
        CGLElement* carrier;
    };
    std::vector<Candidate> partial, full;
    auto consider = [&](CObject* o, CGLElement* carrier) {
        CGLPalletOfBara* c = AsCase(o);
        // Cases without the item are dropped here, so the choices below compare real quantities.
        if (!c || ItemQuantity(c, item) <= 0) return;
        (IsFullCase(c) ? full : partial).push_back({c, carrier});
    };
    for (CObject* o : m_lstChildren) {
        auto* e = static_cast<CGLElement*>(o);
        if (e->IsPlaceholder()) continue;
        // A folding container is itself a CGLPalletOfBara and would pass Carrier::Of. Testing for
        // a case first keeps it from being opened as a carrier.
        if (AsCase(e)) {
            if (ownCases) consider(e, this);
        } else if (!ownCases && Carrier::Of(e))
            for (CObject* child : *e->GetChildList()) consider(child, e);
    }
    auto take = [&](CGLPalletOfBara* box) {
        int taken = 0;
        // The pieces come out of the case, which stays where it is; the request shrinks by what
        // earlier cases gave.
        CGLElement* carton = box->GetProductQuantity(item, CString(), quantity - *pieces, taken);
        if (!carton) return false;
        *pieces += taken;
        // The caller must set *outCase beforehand: null to receive the first carton, or a carton
        // to add to. Later cartons only raise its quantity and are then deleted, so one carton
        // carries the sum.
        if (!*outCase) {
            *outCase = carton;
        } else {
            if (auto* into = DynamicDownCast<CGLBoxOfCarton>(*outCase)) into->AddQuantity(taken);
            Discard(m_pDocument, carton);
        }
        return true;
    };
    // Opened cases go first, the smallest quantity leading, so that full ones are broken into only
    // for the remainder. For 10 pieces from partial cases of 6 and 3, the 3 and then the 6 are
    // used, and 1 comes from a full case.
    while (*pieces < quantity && !partial.empty()) {
        auto best = partial.begin();
        for (auto it = partial.begin(); it != partial.end(); ++it)
            if (ItemQuantity(it->box, item) < ItemQuantity(best->box, item)) best = it;
        // The pointer is copied out because erase invalidates the iterator. Removing the candidate
        // also makes the loop end, as each case is tried once.
        CGLPalletOfBara* box = best->box;
        partial.erase(best);
        if (!take(box)) break;
    }
    while (*pieces < quantity && !full.empty()) {
        auto best = full.begin();
        for (auto it = full.begin(); it != full.end(); ++it) {
            // For the area's own cases the first in list order is taken at once. For carried ones
            // the carrier with the lowest load count is preferred, and the earlier candidate wins
            // a tie.
            if (it->carrier == this) {
                best = it;
                break;
            }
            if (best->carrier != this && it->carrier->GetLoadCount() < best->carrier->GetLoadCount()) best = it;
        }
        CGLPalletOfBara* box = best->box;
        full.erase(best);
        if (!take(box)) break;
    }
    return 0;
}
