// The crane's cells: the cell index, stored loads and status bits, disabled cells and the
// automatic cell searches.
#include <cstdint>
#include <memory>

#include "core/ElementRoutines.h"
#include "core/RandomValues.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/locations/LocationSortData.h"
#include "devices/storage/locations/LocationSortItem.h"

// Numbers the rack's cells and keeps two parallel tables over that index: the stored load of each
// cell and its status bits. Banks, bays and levels count from 1, and lookups outside the rack or
// beyond a table give null, 0 or false rather than failing. PlaceStoredPallets rebuilds the loads
// from the rack sides' pallet lists, while disabled cells outlive a resize as a list of
// coordinates. Searches turn a request into ranges, walk them in the configured order and let
// CheckCellState accept or reject each candidate. Both tables depend on the current counts, so
// they must be rebuilt whenever a count changes.
bool CGLCrane::IsOutsideRack(int bank, int bay, int level) {
    return bank < 0 || bay < 0 || level < 0 || bank > m_nBankCount || bay > m_nBayCount || level > m_nLevelCount;
}

// Bays vary fastest, then levels, then banks. With 10 bays and 4 levels, bank 2, bay 3, level 2
// gives 10 * (1 * 4 + 1) + 2 = 52. A coordinate of 0 has no cell and gives -1.
int CGLCrane::GetCellIndex(int bank, int bay, int level) {
    if (bank < 1 || bank > m_nBankCount || bay < 1 || bay > m_nBayCount || level < 1 || level > m_nLevelCount)
        return -1;
    return m_nBayCount * ((bank - 1) * m_nLevelCount + level - 1) + bay - 1;
}

// Reverses GetCellIndex: with 10 bays and 4 levels, 52 gives bank 52 / 40 + 1 = 2, rest 12, level
// 2 and bay 3. There is no upper check, so an index past the last cell yields a bank above the
// bank count.
void CGLCrane::GetCellLocation(int index, int& bank, int& bay, int& level) {
    const int perBank = m_nBayCount * m_nLevelCount;
    // An empty rack would otherwise divide by zero below; 0, 0, 0 names no cell.
    if (perBank < 1 || index < 0) {
        bank = bay = level = 0;
        return;
    }
    bank = index / perBank + 1;
    const int rest = index % perBank;
    level = rest / m_nBayCount + 1;
    bay = rest % m_nBayCount + 1;
}

// The new counts must be set before this call, because pallets are kept or removed by them. The
// status table is not touched here; RefreshDisabledCells rebuilds it.
void CGLCrane::ResizeCellTables() {
    PlaceStoredPallets(true);
    m_bMarkersShown = 0;
    RemoveLocationMarkers();
}

// Rebuilds the load table from the pallet lists. The side whose list holds a pallet decides its
// bank. If two pallets claim one cell, the first in the list gets it. The one left over, like a
// pallet outside the rack, is removed when removeOthers is set and otherwise stays listed without
// a table entry.
void CGLCrane::PlaceStoredPallets(bool removeOthers) {
    const bool any = m_nBankCount > 0 && m_nBayCount > 0 && m_nLevelCount > 0;
    m_CellLoads.assign(any ? size_t(m_nBankCount) * size_t(m_nBayCount) * size_t(m_nLevelCount) : 0, nullptr);
    // Both sides are visited even in a rack with one bank: there each cell of side 2 has index -1,
    // so its pallets count as left over.
    for (int side = 1; side <= 2; ++side) {
        CObList& pallets = GetRackSide(side);
        for (POSITION pos = pallets.GetHeadPosition(); pos;) {
            // GetNext moves pos on, so the current position is kept for RemoveAt and the walk
            // survives the removal.
            const POSITION at = pos;
            auto* pallet = static_cast<CGLElement*>(pallets.GetNext(pos));
            // A device that links the crane (a file whose link command kept the linking shipping
            // controller in the crane's second link list) is no stored pallet: it leaves the list
            // and stays in the model.
            if (pallet->GetLinkList1().Find(this)) {
                pallets.RemoveAt(at);
                continue;
            }
            const int bay = pallet->GetBay(), level = pallet->GetLevel();
            if (GetCellIndex(side, bay, level) >= 0 && !GetCellLoad(side, bay, level)) {
                SetCellLoad(side, bay, level, pallet);
                continue;
            }
            if (!removeOthers) continue;
            pallets.RemoveAt(at);
            pallet->SetLocked(0);
            CKorvexDoc* doc = GetDocument();
            if (doc && pallet != this && doc->IsInModel(pallet)) RemoveElementFromDocument(doc, pallet);
        }
    }
}

// Returns the cell's index, or -1 outside the rack. The size check covers a load table that does
// not match the current counts; the index is still returned then, though nothing is stored.
int CGLCrane::SetCellLoad(int bank, int bay, int level, CGLElement* pallet) {
    const int index = GetCellIndex(bank, bay, level);
    if (index >= 0 && size_t(index) < m_CellLoads.size()) m_CellLoads[size_t(index)] = pallet;
    return index;
}

CGLElement* CGLCrane::GetCellLoad(int bank, int bay, int level) {
    const int index = GetCellIndex(bank, bay, level);
    return index >= 0 && size_t(index) < m_CellLoads.size() ? m_CellLoads[size_t(index)] : nullptr;
}

int CGLCrane::ClearCellLoad(int bank, int bay, int level) { return SetCellLoad(bank, bay, level, nullptr); }

// The pointer leads into the status array, so it must not be kept across RefreshDisabledCells,
// which reallocates it.
unsigned char* CGLCrane::CellStatusAt(int bank, int bay, int level) {
    const int index = GetCellIndex(bank, bay, level);
    return index >= 0 && index < m_CellStatus.GetSize() ? &m_CellStatus[index] : nullptr;
}

unsigned char CGLCrane::GetCellStatus(int bank, int bay, int level) {
    const unsigned char* status = CellStatusAt(bank, bay, level);
    return status ? *status : 0;
}

// Looks only at the status bits, not at a stored load; a cell without a status byte is not free.
bool CGLCrane::IsCellFree(int bank, int bay, int level) {
    const unsigned char* status = CellStatusAt(bank, bay, level);
    return status && (*status & (kCellDisabled | kCellStoring | kCellRetrieving)) == 0;
}

// Unlike IsCellFree, this ignores storing and retrieving marks but requires the cell to be empty.
bool CGLCrane::IsCellUsable(int bank, int bay, int level) {
    const unsigned char* status = CellStatusAt(bank, bay, level);
    return status && (*status & kCellDisabled) == 0 && !GetCellLoad(bank, bay, level);
}

// The test shared by the searches: mode 0 accepts a free cell without a load, mode 1 a free cell
// with one. The outputs are written only on success.
bool CGLCrane::CheckCellState(int bank, int bay, int level, int& outBank, int& outBay, int& outLevel, int mode) {
    if (mode != 0 && mode != 1) return false;
    if (GetCellIndex(bank, bay, level) < 0 || !IsCellFree(bank, bay, level)) return false;
    const bool holdsLoad = GetCellLoad(bank, bay, level) != nullptr;
    if (holdsLoad != (mode == 1)) return false;
    outBank = bank, outBay = bay, outLevel = level;
    return true;
}

// Replaces the whole byte, so bits missing from status are lost; the two flag setters below change
// a single bit.
void CGLCrane::SetCellStatus(int bank, int bay, int level, int status) {
    if (unsigned char* cell = CellStatusAt(bank, bay, level)) *cell = static_cast<unsigned char>(status);
}

void CGLCrane::SetCellFlag2(int bank, int bay, int level, bool on) {
    if (unsigned char* cell = CellStatusAt(bank, bay, level))
        *cell = static_cast<unsigned char>(on ? (*cell | kCellStoring) : (*cell & ~kCellStoring));
}

void CGLCrane::SetCellFlag4(int bank, int bay, int level, bool on) {
    if (unsigned char* cell = CellStatusAt(bank, bay, level))
        *cell = static_cast<unsigned char>(on ? (*cell | kCellRetrieving) : (*cell & ~kCellRetrieving));
}

bool CGLCrane::IsValidLocation(int bank, int bay, int level) {
    // The bank comes in the crane's outside numbering: with start number 5, bank 6 is side 2. The
    // 64-bit subtraction cannot overflow.
    const long long side = (long long)bank - m_nBankStartNumber + 1;
    if (side < 1 || side > m_nBankCount) return false;
    // Bay or level 0 passes this range test but has no status byte, so the result is still false.
    if (bay < 0 || bay > m_nBayCount || level < 0 || level > m_nLevelCount) return false;
    const unsigned char* status = CellStatusAt(int(side), bay, level);
    return status && (*status & kCellDisabled) == 0;
}

// Call this while the old counts still apply, then change them and call RefreshDisabledCells.
// Index 52 is bank 2, bay 3, level 2 with 10 bays and 4 levels, but bank 2, bay 5, level 1 with 12
// bays.
void CGLCrane::StoreDisabledLocations() { RecordLocationsWithStatus(kCellDisabled); }

void CGLCrane::RecordLocationsWithStatus(unsigned char bits) {
    m_DisabledLocations.clear();
    for (int index = m_CellStatus.GetSize() - 1; index >= 0; --index) {
        if (!(m_CellStatus[index] & bits)) continue;
        std::array<int, 3> location{};
        GetCellLocation(index, location[0], location[1], location[2]);
        m_DisabledLocations.push_back(location);
    }
}

// Resizes the status table to the current counts and disables the recorded cells again. Locations
// that no longer fit are dropped, and storing and retrieving marks do not survive.
void CGLCrane::RefreshDisabledCells() {
    const bool any = m_nBankCount > 0 && m_nBayCount > 0 && m_nLevelCount > 0;
    m_CellStatus.RemoveAll();
    // Counted in 64 bits: a table that would not fit the status array's index stays empty.
    const int64_t cells = any ? int64_t(m_nBankCount) * m_nBayCount * m_nLevelCount : 0;
    m_CellStatus.SetSize(cells <= INT32_MAX ? int(cells) : 0);
    for (const auto& l : m_DisabledLocations)
        if (unsigned char* cell = CellStatusAt(l[0], l[1], l[2])) *cell |= kCellDisabled;
    // The list is used up here, so another refresh disables nothing unless the locations are
    // recorded again first.
    m_DisabledLocations.clear();
}

// Returns the first cell that passes, with the last axis of nesting varying fastest. nesting must
// hold 0, 1 and 2 once each, or an element of v would be read unset. An axis whose low exceeds its
// high yields no cell.
bool CGLCrane::ScanCells(const int (&nesting)[3], const int (&low)[3], const int (&high)[3], int& outBank,
                         int& outBay, int& outLevel, int mode) {
    int v[3];
    const int outer = nesting[0], middle = nesting[1], inner = nesting[2];
    for (v[outer] = low[outer]; v[outer] <= high[outer]; ++v[outer])
        for (v[middle] = low[middle]; v[middle] <= high[middle]; ++v[middle])
            for (v[inner] = low[inner]; v[inner] <= high[inner]; ++v[inner])
                if (CheckCellState(v[0], v[1], v[2], outBank, outBay, outLevel, mode)) return true;
    return false;
}

// Axis codes of the nesting: 0 bank, 1 bay, 2 level, outer first.
bool CGLCrane::FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                    int& outBay, int& outLevel, int mode) {
    // The method names give the axes fastest first, the reverse of the nesting: here bays run
    // along a level, then levels, then banks.
    return ScanCells({0, 2, 1}, {bank0, bay0, level0}, {bank1, bay1, level1}, outBank, outBay, outLevel, mode);
}

bool CGLCrane::FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                    int& outBay, int& outLevel, int mode) {
    return ScanCells({2, 1, 0}, {bank0, bay0, level0}, {bank1, bay1, level1}, outBank, outBay, outLevel, mode);
}

bool CGLCrane::FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                    int& outBay, int& outLevel, int mode) {
    return ScanCells({0, 1, 2}, {bank0, bay0, level0}, {bank1, bay1, level1}, outBank, outBay, outLevel, mode);
}

bool CGLCrane::FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                    int& outBay, int& outLevel, int mode) {
    return ScanCells({1, 2, 0}, {bank0, bay0, level0}, {bank1, bay1, level1}, outBank, outBay, outLevel, mode);
}

bool CGLCrane::FindRandomCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                              int& outBay, int& outLevel, int mode) {
    // Collecting the passing cells first gives each one a single entry in the draw, and
    // RandomIndex is never asked to choose from none.
    std::vector<std::array<int, 3>> passing;
    for (int bank = bank0; bank <= bank1; ++bank)
        for (int level = level0; level <= level1; ++level)
            for (int bay = bay0; bay <= bay1; ++bay) {
                int b = 0, y = 0, l = 0;
                if (CheckCellState(bank, bay, level, b, y, l, mode)) passing.push_back({b, y, l});
            }
    if (passing.empty()) return false;
    const auto& chosen = passing[size_t(RandomIndex(int(passing.size()), 0))];
    outBank = chosen[0], outBay = chosen[1], outLevel = chosen[2];
    return true;
}

// Takes cells in the order of the sort data built for the reference section; for one bay and
// level, the lower bank is tried first.
bool CGLCrane::FindNearestCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                               int& outBay, int& outLevel, int mode) {
    // Without a storing source the first linked I/O section is the reference.
    if (!m_pSearchOrigin && !m_IOSections.IsEmpty()) m_pSearchOrigin = static_cast<CGLElement*>(m_IOSections.GetHead());
    CGLElement* section = m_pSearchOrigin;
    if (!section) return false;
    // The section's transfer point in the crane's rack coordinates.
    const CString name = section->GetName();
    // The machine is drawn travelling towards -z with its platform centred at half its length. A
    // section at z = -6 and a platform 1.2 long therefore give 0.6 + 6 = 6.6.
    float x = m_fCranePlatformLength / 2 - section->GetZ();
    if (auto* io = dynamic_cast<CGLIOSection2*>(section)) x += io->GetTransferOffset(1, 0.0f);
    // The platform is drawn at base height plus lift, so subtracting the base height from the
    // section's top gives a lift position.
    const float y = section->GetY() + section->GetHeight() - m_fCraneBaseHeight;
    auto data = std::make_unique<CLocationSortData>();
    data->Build(x, y, name, this);
    for (POSITION pos = m_SortDataCache.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* cached = static_cast<CLocationSortData*>(m_SortDataCache.GetNext(pos));
        // Older data under the same name is deleted, leaving one entry per section name.
        if (cached->m_strName != name) continue;
        m_SortDataCache.RemoveAt(at);
        delete cached;
    }
    CLocationSortData* sorted = data.get();
    // The cache list owns the data from here on; sorted stays valid because the entry remains in
    // the list.
    m_SortDataCache.AddHead(data.release());
    for (CObject* o : sorted->GetSortedList()) {
        const auto* item = static_cast<CLocationSortItem*>(o);
        if (item->m_nBay < bay0 || item->m_nBay > bay1 || item->m_nLevel < level0 || item->m_nLevel > level1) continue;
        for (int bank = bank0; bank <= bank1; ++bank)
            if (CheckCellState(bank, item->m_nBay, item->m_nLevel, outBank, outBay, outLevel, mode)) return true;
    }
    return false;
}

// A coordinate of 0 means any, another value pins that axis: bank 2, bay 0 in a rack of 10 bays
// searches bank 2, bays 1 to 10.
bool CGLCrane::FindCellByOrder(int order, int* bank, int* bay, int* level, int mode) {
    if (!bank || !bay || !level) return false;
    const int bank0 = *bank ? *bank : 1, bank1 = *bank ? *bank : m_nBankCount;
    const int bay0 = *bay ? *bay : 1, bay1 = *bay ? *bay : m_nBayCount;
    const int level0 = *level ? *level : 1, level1 = *level ? *level : m_nLevelCount;
    // The outputs start as the request: a search may try a fully given cell as it stands.
    int b = *bank, y = *bay, l = *level;
    bool found = false;
    switch (order) {
    case 0: found = FindCellBayLevelBank(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    case 1: found = FindCellBankBayLevel(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    case 2: found = FindCellLevelBayBank(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    case 3: found = FindCellBankLevelBay(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    case 4: found = FindRandomCell(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    case 5: found = FindNearestCell(bank0, bank1, bay0, bay1, level0, level1, b, y, l, mode); break;
    default: break;
    }
    // On failure, including an unknown order, the caller's request stays unchanged.
    if (!found) return false;
    *bank = b, *bay = y, *level = l;
    return true;
}

// Finds an empty cell for storing but does not mark it, so a repeated request can return the same
// cell until its status or load changes.
int CGLCrane::GetCraneDestination(int* bank, int* bay, int* level) {
    return FindCellByOrder(m_nStorageOrder, bank, bay, level, 0) ? 1 : 0;
}

// Same search in mode 1, which accepts only cells holding a load, with its own order setting.
bool CGLCrane::FindRetrievalCell(int* bank, int* bay, int* level) {
    return FindCellByOrder(m_nRetrievalOrder, bank, bay, level, 1);
}
