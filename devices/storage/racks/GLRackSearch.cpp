// CGLRack: what the cells hold (status codes, loads, product quantities), the searches for free
// cells, and the location-master lines of the rack.
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/DateTime.h"
#include "logic/jobs/GLJobManager.h"

namespace {
// A load counts as a pallet here when it belongs to either of the two classes; CountLoadsInCell
// passes over whatever else lies in the cell.
bool IsPalletKind(CObject* load) {
    return DynamicDownCast<CGLPallet>(load) || DynamicDownCast<CGLPalletOfBara>(load);
}
// A cell without a list and a cell with an empty list mean the same: lists are made when something
// is stored, and TakeLoadAt leaves an emptied one in place.
bool IsEmptyList(CObList* list) { return !list || list->IsEmpty(); }
} // namespace

// ---- Cell contents -------------------------------------------------------------------------------

int CGLRack::GetCellStatus(int bay, int level) {
    // The status is worked out afresh from flags and loads at each call. 0 is returned for a
    // location outside the rack and also for a cell whose deciding pallet is over its limit.
    if (CellIndex(1, bay, level) < 0) return 0;
    const int flags = GetCellFlags(bay, level);
    CObList* list = GetCellList(bay, level);
    if (IsEmptyList(list)) {
        if (flags == 0) return 1;
        // The whole flag word is compared, not a single bit: an empty cell that is reserved and
        // also targeted gives 2, while one that is just reserved gives 5.
        return flags == kCellReserved ? 5 : 2;
    }
    // The first pallet of either kind decides, and other loads ahead of it are passed over. With a
    // box first and a loose pallet second the cell gives 3, or 4 once kCellComplete is set; 7 is
    // left for a cell that holds loads but no pallet.
    for (CObject* o : *list) {
        auto* load = static_cast<CGLElement*>(o);
        if (DynamicDownCast<CGLPallet>(load)) return load->IsOverLimit() ? 0 : 6;
        if (DynamicDownCast<CGLPalletOfBara>(load)) return (flags & kCellComplete) ? 4 : 3;
    }
    return 7;
}

CGLElement* CGLRack::GetFirstLoad(CObList* list) {
    return IsEmptyList(list) ? nullptr : static_cast<CGLElement*>(list->GetHead());
}

// Both out parameters are optional, and they keep their old values when the cell is empty, so test
// the returned load before using them.
CGLElement* CGLRack::GetFirstLoadInCell(int bay, int level, CObList** list, POSITION* position) {
    CObList* cell = GetCellList(bay, level);
    if (IsEmptyList(cell)) return nullptr;
    if (list) *list = cell;
    if (position) *position = cell->GetHeadPosition();
    return static_cast<CGLElement*>(cell->GetHead());
}

// The first match in list order wins. StorePreparedLoad uses this to find the pallet that an
// incoming one is merged into, and two empty barcodes compare as equal.
CGLElement* CGLRack::FindLoadInListByBarcode(CObList* list, const CString& barcode) {
    if (list)
        for (CObject* o : *list)
            if (static_cast<CGLElement*>(o)->GetBarcode() == barcode) return static_cast<CGLElement*>(o);
    return nullptr;
}

// Counts pallets standing directly in the cell; what rests on a pallet lies in that pallet's own
// child lists and is not seen here.
int CGLRack::CountLoadsInCell(int bay, int level) {
    CObList* list = GetCellList(bay, level);
    if (!list) return 0;
    int count = 0;
    for (CObject* o : *list)
        if (IsPalletKind(o)) ++count;
    return count;
}

int CGLRack::CountLoadsInBay(int bay) {
    int count = 0;
    for (int l = 1; l <= m_nLevelCount; ++l) count += CountLoadsInCell(bay, l);
    return count;
}

int CGLRack::GetCellProductQuantity(int bay, int level, const CString& code, const CString& /*unit*/,
                                    const CString& third, int* count) {
    *count = 0;
    // The first load alone answers for the cell; pallets behind it add nothing to the quantity.
    CGLElement* first = GetFirstLoad(GetCellList(bay, level));
    if (!first) return 0;
    // Without a code a CGLPallet reports everything it contains. With a code, or for a loose
    // pallet, the children are summed by product instead, and the empty code is passed on as it
    // is. Any other first load without a code gives 0.
    if (code.IsEmpty() && DynamicDownCast<CGLPallet>(first)) return *count = first->CountContents();
    if (!code.IsEmpty() || DynamicDownCast<CGLPalletOfBara>(first)) return *count = first->SumChildProducts(code, third);
    return 0;
}

// count works both ways: it brings in the number of pieces wanted and leaves with the number
// taken, which may be smaller. If 10 are wanted and the cell gives 7, count becomes 7 and the
// result is still 1.
int CGLRack::PickCellQuantity(int bay, int level, const CString& code, const CString& unit, int* count) {
    int taken = 0;
    CGLElement* carton = TakeProductFromCell(bay, level, code, unit, CString(), *count, &taken);
    *count = taken;
    return carton ? 1 : 0;
}

// Looks at loose pallets only. The products a pallet carries are listed first, and its pieces are
// summed when the wanted code is among them.
void CGLRack::FindProductInCell(int bay, int level, const CString& code, int* count) {
    *count = 0;
    CObList* list = GetCellList(bay, level);
    if (!list) return;
    for (CObject* o : *list) {
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
        if (!pallet) continue;
        CStringList codes;
        pallet->CollectProducts(codes);
        for (const CString& carried : codes)
            if (carried == code) *count += pallet->SumChildProducts(code, CString());
    }
}

int CGLRack::HasEnoughProduct(int bay, int level, int required, int* count) {
    *count = 0;
    CObList* list = GetCellList(bay, level);
    // An empty cell satisfies a requirement of zero or less, and no other.
    if (IsEmptyList(list)) return required < 1 ? 1 : 0;
    for (CObject* o : *list) {
        // The two pallet kinds are counted differently. A CGLPallet gives its item count; a loose
        // pallet gives the sum over its products plus its loads that are not cartons. With 4 items
        // on the first, and 5 product pieces and 1 other load on the second, count is 10 and a
        // requirement of 10 is met.
        if (auto* pallet = DynamicDownCast<CGLPallet>(o)) {
            *count += pallet->GetItemCount();
        } else if (auto* loose = DynamicDownCast<CGLPalletOfBara>(o)) {
            CStringList codes;
            loose->CollectProducts(codes);
            for (const CString& code : codes) *count += loose->SumChildProducts(code, CString());
            *count += loose->CountNonCartonLoads();
        }
    }
    return *count >= required ? 1 : 0;
}

// Matches are appended to out and stay in their cells, so the caller receives pointers to loads
// still stored. An empty barcode matches every load.
void CGLRack::CollectLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out) {
    auto visit = [&](CObList* list) {
        if (list)
            for (CObject* o : *list)
                if (barcode.IsEmpty() || static_cast<CGLElement*>(o)->GetBarcode() == barcode) out.AddTail(o);
    };
    // Bay 0 together with level 0 asks for the whole rack; if either is set, a single cell is
    // looked up.
    if (bay != 0 || level != 0) visit(GetCellList(bay, level));
    else
        for (auto& cell : m_aCells) visit(cell.get());
}

void CGLRack::CollectEmptyLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out) {
    // The matches are gathered in a list of their own first, so loads the caller already has in
    // out are not filtered again.
    CObList loads{10};
    CollectLoadsByBarcode(bay, level, barcode, loads);
    for (CObject* o : loads)
        if (!static_cast<CGLElement*>(o)->HasLoad()) out.AddTail(o);
}

int CGLRack::GetConnectedElementNames(const CString& prefix, const CString& third, const CString& destination,
                                      const CString& route, CStringList& out) {
    int total = 0;
    // Walks the stored loads, not the cells. A load that RegisterOnto put on a pallet is not in
    // this list and counts through the pallet's children.
    for (CObject* o : m_lstLinks1) {
        auto* load = static_cast<CGLElement*>(o);
        // An empty destination drops that condition, but the route text must match in either case,
        // even when it is empty.
        const bool matches = destination.IsEmpty() ? load->GetRouteText() == route
                                                   : load->GetDestination() == destination && load->GetRouteText() == route;
        if (!matches) continue;
        const int n = load->SumChildProducts(third, CString());
        if (n <= 0) continue;
        CString location;
        location.Format("%s-%02d-%02d-%02d", prefix.c_str(), load->GetBank(), load->GetBay(), load->GetLevel());
        // A location is listed once, yet the pieces of each matching load are added: two loads
        // with 3 and 5 pieces in bank 1, bay 3, level 2 under prefix A give one line, A-01-03-02,
        // and a total of 8.
        if (!out.Find(location)) out.AddTail(location);
        total += n;
    }
    return total;
}

// Applies to all loads standing in the cell. An empty text means leave as it is, so this cannot be
// used to clear a barcode or destination.
void CGLRack::SetCellLoadsTexts(int bay, int level, const CString& barcode, const CString& destination) {
    if (CObList* list = GetCellList(bay, level))
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            if (!barcode.IsEmpty()) load->SetBarcode(barcode);
            if (!destination.IsEmpty()) load->SetDestination(destination);
        }
}

// The result tells whether there was a load to write to, not whether a text changed; with four
// empty texts it is still true.
bool CGLRack::SetFirstLoadTexts(int bay, int level, const CString& route, const CString& destination,
                                const CString& barcode, const CString& sortCode) {
    CGLElement* load = GetFirstLoad(GetCellList(bay, level));
    if (!load) return false;
    if (!route.IsEmpty()) load->SetRouteText(route);
    if (!destination.IsEmpty()) load->SetDestination(destination);
    if (!barcode.IsEmpty()) load->SetBarcode(barcode);
    if (!sortCode.IsEmpty()) load->SetShiwakeCode(sortCode);
    return true;
}

// ---- Free cells ----------------------------------------------------------------------------------

int CGLRack::GetStartLocation(int* bay, int* level) {
    *bay = m_nStartBay;
    *level = 1;
    return 1;
}

// Searches round the rack from where the last search ended, which spreads the stores over the
// cells. A cell must be empty and carry no flag at all. When nothing qualifies, bay and level are
// left untouched.
int CGLRack::FindFreeCell(int* bay, int* level) {
    const int count = m_nBayCount * m_nLevelCount;
    auto qualifies = [&](int index, int* b, int* l) {
        int face = 0;
        DecomposeCellIndex(index, &face, b, l);
        return IsEmptyList(GetCellList(*b, *l)) && GetCellFlags(*b, *l) == 0;
    };
    // The cursor may stand at or beyond the end, after the last cell was given out or the rack
    // became smaller. With 10 cells and cursor 7 the first pass tries 7 to 9 and the second 0 to
    // 6; with cursor 10 the first pass is empty and the second tries all ten.
    const int start = m_nSearchCursor < count ? m_nSearchCursor : count;
    for (int pass = 0; pass < 2; ++pass)
        for (int index = pass == 0 ? start : 0; index < (pass == 0 ? count : start); ++index) {
            int b = 0, l = 0;
            if (!qualifies(index, &b, &l)) continue;
            *bay = b, *level = l;
            m_nSearchCursor = index + 1;
            return 1;
        }
    return 0;
}

// An occupied cell is refused. Setting the flag takes the cell out of FindFreeCell's reach, and
// TakeLoadAt clears it again.
int CGLRack::ReserveCell(int bay, int level) {
    if (!IsEmptyList(GetCellList(bay, level))) return 0;
    // A location outside the rack has nothing to reserve.
    if (CellIndex(1, bay, level) < 0) return 0;
    if (GetCellStatus(bay, level) != 0) SetCellFlag(kCellReserved, bay, level);
    return 1;
}

int CGLRack::FindAndReserveFreeCell(int* bay, int* level) {
    if (!FindFreeCell(bay, level)) return 0;
    return ReserveCell(*bay, *level);
}

int CGLRack::FindFreeLocation(int limit, int bay, int level, int* outBay, int* outLevel) {
    // A limit of 0 means no limit. With limit 2 a cell holding one load qualifies and a cell
    // holding two does not. Flags play no part in this search.
    auto qualifies = [limit](CObList* list) { return !list || limit == 0 || list->GetCount() < limit; };
    if (bay != 0 || level != 0) {
        const int index = TableIndex(bay, level);
        if (index < 0 || !qualifies(m_aCells[index].get())) return 0;
        *outBay = bay, *outLevel = level;
        return 1;
    }
    for (size_t index = 0; index < m_aCells.size(); ++index)
        if (qualifies(m_aCells[index].get())) {
            int face = 0;
            DecomposeCellIndex(static_cast<int>(index), &face, outBay, outLevel);
            return 1;
        }
    return 0;
}

// bay and level are filters on entry, with 0 meaning any, and hold the chosen cell on success.
// Lower levels are tried first, and within a level the bays in ascending order.
bool CGLRack::FindAndMarkCell(int* bay, int* level, int mode) {
    if (mode != 0 && mode != 1) return false;
    for (int l = 1; l <= m_nLevelCount; ++l) {
        if (*level != 0 && l != *level) continue;
        for (int b = m_nStartBay; b < m_nStartBay + m_nBayCount; ++b) {
            if (*bay != 0 && b != *bay) continue;
            const int flags = GetCellFlags(b, l);
            // Negative flags rule the location out. A targeted cell is already promised to another
            // load; the mark goes when RegisterLoad or RegisterOnto completes a store there.
            if (flags < 0 || (flags & kCellTargeted)) continue;
            CObList* list = GetCellList(b, l);
            bool take = IsEmptyList(list);
            // Mode 1 also accepts an occupied cell, provided that CountChildren(1) is 0 for each
            // load in it.
            if (!take && mode == 1) {
                take = true;
                for (CObject* o : *list)
                    if (static_cast<CGLElement*>(o)->CountChildren(1) != 0) take = false;
            }
            if (!take) continue;
            SetCellFlag(kCellTargeted, b, l);
            *bay = b, *level = l;
            return true;
        }
    }
    return false;
}

// ---- Location master -----------------------------------------------------------------------------

void CGLRack::WriteLocationMaster(const CString& manager, const CString& prefix, CStringList& out, int mode) {
    CStringList jobManagers;
    CString stamp;
    if (mode == 1) {
        GetJobManagerNames(jobManagers);
        const COleDateTime now = COleDateTime::GetCurrentTime();
        // Taken once before the loops, so that all lines of one run carry the same time.
        stamp = now.Format("%H:%M:%S") + " " + now.Format("%Y/%m/%d");
    }
    const CString modelCode = m_pDocument ? m_pDocument->GetModelCode() : CString();
    const int type = GetLocationMasterValue1(), use = GetLocationMasterValue2();
    // Turns one bit of the use value into the 0 or 1 that is printed: a value of 5 gives 1, 0, 1,
    // 0, 0 for the five masks.
    auto bit = [use](int mask) { return (use & mask) ? 1 : 0; };
    for (int bay = m_nStartBay; bay < m_nStartBay + m_nBayCount; ++bay)
        for (int level = 1; level <= m_nLevelCount; ++level) {
            CString line;
            if (mode != 1) {
                line.Format("%s-%02d-%02d-%02d, %s\n", prefix.c_str(), GetBank(), bay, level, manager.c_str());
                out.AddTail(line);
                continue;
            }
            auto master = [&](const CString& jobManager) {
                line.Format("%s,%s-%02d-%02d-%02d,%s,%s,%02d,%d,%d,%d,%d,%d,%s,%s\n", modelCode.c_str(), prefix.c_str(),
                            GetBank(), bay, level, manager.c_str(), jobManager.c_str(), type, bit(1), bit(2), bit(4),
                            bit(8), bit(16), stamp.c_str(), stamp.c_str());
                out.AddTail(line);
            };
            // A cell gets one line per job manager. Without any it still gets one line, with that
            // field empty, so no location is lost from the master.
            if (jobManagers.IsEmpty()) master(CString());
            for (const CString& jobManager : jobManagers) master(jobManager);
        }
}

void CGLRack::CollectLocationsByKey(int mode, const CString& key, CStringList& out) {
    for (int bay = m_nStartBay; bay < m_nStartBay + m_nBayCount; ++bay)
        for (int level = 1; level <= m_nLevelCount; ++level) {
            CObList* list = GetCellList(bay, level);
            if (!list) continue;
            for (CObject* o : *list) {
                auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
                if (!pallet) continue;
                // Mode 0 compares the group text, any other mode the sequence id. Two matching
                // pallets in one cell add its location twice.
                const CString value = mode == 0 ? pallet->GetGroupText() : pallet->GetSequenceId();
                if (value != key) continue;
                CString text;
                text.Format("%02d-%02d-%02d", GetBank(), bay, level);
                out.AddTail(text);
            }
        }
}
