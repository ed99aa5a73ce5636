/*
 * Stores loads in a plain grid of equal cells, one load per cell, addressed by bank, bay and level
 * from 1. Loads and reservations lie in two parallel arrays that share the index from GetIndex,
 * and a cell is free for the searches when both are empty. StoreLoad resolves the load's own
 * location, lets FindFreeLocation fill coordinates that are 0, and then occupies the cell. That
 * search begins at a cursor and runs in a configurable axis order; it does not move the cursor,
 * which only RandomizeCursor and AdvanceCursor do.
 */
#include "devices/storage/locations/SimpleRackLocationArray.h"

#include <algorithm>
#include <cstdlib>

#include "core/GLElement.h"
#include "fw/CrtRandom.h"

KX_IMPLEMENT_DYNAMIC(CSimpleRackLocationArray, CRackLocationArray)

CSimpleRackLocationArray::CSimpleRackLocationArray(CGLElement* owner, int bankCount, int bayCount, int levelCount,
                                                   float cellLength)
    : m_pOwner(owner), m_fCellLength(cellLength), m_nBankCount(bankCount), m_nBayCount(bayCount),
      m_nLevelCount(levelCount) {
    // If any count is zero or negative, both arrays stay empty. The test comes first because a
    // negative count would turn into a huge size_t.
    const bool any = bankCount > 0 && bayCount > 0 && levelCount > 0;
    const size_t size = any ? size_t(bankCount) * size_t(bayCount) * size_t(levelCount) : 0;
    m_Loads.assign(size, nullptr);
    m_Reservations.SetSize(int(size));
}

// Only the pointers are dropped; the loads themselves are not deleted.
CSimpleRackLocationArray::~CSimpleRackLocationArray() {
    m_Loads.clear();
    m_Reservations.RemoveAll();
}

// The level runs fastest, then the bay, then the bank. With 4 bays and 3 levels, bank 2, bay 1,
// level 3 gives (1 * 4 + 0) * 3 + 2 = 14. Any coordinate out of range, including 0, gives -1,
// which callers must test before indexing.
int CSimpleRackLocationArray::GetIndex(int bank, int bay, int level) const {
    if (bank < 1 || bank > m_nBankCount || bay < 1 || bay > m_nBayCount || level < 1 || level > m_nLevelCount)
        return -1;
    return ((bank - 1) * m_nBayCount + (bay - 1)) * m_nLevelCount + (level - 1);
}

bool CSimpleRackLocationArray::IsReserved(int bank, int bay, int level) const {
    const int index = GetIndex(bank, bay, level);
    return index >= 0 && m_Reservations[index] != 0;
}

// Takes bay and level as the point to measure from and overwrites them with the result. The bank
// adds no distance, so on a tie the lowest bank wins, then the lowest bay.
int CSimpleRackLocationArray::FindNearestFreeLocation(CGLElement*, int& bank, int& bay, int& level) {
    int best = -1;
    long long bestDistance = 0;
    int found[3] = {0, 0, 0};
    for (int k = 1; k <= m_nBankCount; ++k)
        for (int y = 1; y <= m_nBayCount; ++y)
            for (int l = 1; l <= m_nLevelCount; ++l) {
                const int index = GetIndex(k, y, l);
                if (m_Loads[size_t(index)] || m_Reservations[index]) continue;
                // Counts cells, not lengths: from bay 3, level 2 to bay 5, level 1 it is 2 + 1 =
                // 3.
                const long long distance = std::llabs((long long)y - bay) + std::llabs((long long)l - level);
                if (best >= 0 && distance >= bestDistance) continue;
                best = index, bestDistance = distance;
                found[0] = k, found[1] = y, found[2] = l;
            }
    if (best < 0) return 0;
    bank = found[0], bay = found[1], level = found[2];
    return 1;
}

// A given coordinate is fixed and a 0 leaves its axis open. Each cell in the resulting range is
// tested at most once, in two passes that wrap around at the cursor.
int CSimpleRackLocationArray::FindFreeLocation(CGLElement*, int& bank, int& bay, int& level) {
    const int request[3] = {bank, bay, level};
    int low[3], high[3], start[3];
    for (int axis = 0; axis < 3; ++axis) {
        if (request[axis] != 0) {
            if (request[axis] < 1 || request[axis] > Count(axis)) return 0;
            low[axis] = high[axis] = start[axis] = request[axis];
        } else {
            if (Count(axis) < 1) return 0;
            low[axis] = 1, high[axis] = Count(axis);
            // The check above guarantees an upper end of at least 1, which clamp needs for valid
            // bounds.
            start[axis] = std::clamp(m_nCursor[axis], 1, high[axis]);
        }
    }
    // The next location in the search order (inner axis fastest); false after the last one.
    auto next = [&](int t[3]) {
        for (int k = 2; k >= 0; --k) {
            const int axis = m_nSearchOrder[k];
            if (t[axis] < high[axis]) {
                ++t[axis];
                return true;
            }
            t[axis] = low[axis];
        }
        return false;
    };
    auto isFree = [&](const int t[3]) {
        const int index = GetIndex(t[0], t[1], t[2]);
        return !m_Reservations[index] && !m_Loads[size_t(index)];
    };
    auto answer = [&](const int t[3]) {
        bank = t[0], bay = t[1], level = t[2];
        return 1;
    };
    // From the cursor to the end, then from the start up to the cursor.
    int t[3] = {start[0], start[1], start[2]};
    // With one bank, one level, 3 bays and the cursor at bay 2, this pass tests bays 2 and 3, and
    // the second one tests bay 1.
    do {
        if (isFree(t)) return answer(t);
    } while (next(t));
    std::copy(low, low + 3, t);
    // Stops at the start cell, which the first pass has already tested. When the start is the low
    // corner, nothing is left to do.
    while (!std::equal(t, t + 3, start)) {
        if (isFree(t)) return answer(t);
        if (!next(t)) break;
    }
    return 0;
}

void CSimpleRackLocationArray::SetSearchOrder(int outer, int middle, int inner) {
    // Only an order that names each axis once.
    const int codes[3] = {outer, middle, inner};
    // A repeated axis would leave another one out, and the search would then never step along it.
    // An invalid order is ignored and the previous one stays.
    bool seen[3] = {false, false, false};
    for (int code : codes) {
        if (code < 0 || code > 2 || seen[code]) return;
        seen[code] = true;
    }
    std::copy(codes, codes + 3, m_nSearchOrder);
}

void CSimpleRackLocationArray::GetSearchOrder(int& outer, int& middle, int& inner) const {
    outer = m_nSearchOrder[0], middle = m_nSearchOrder[1], inner = m_nSearchOrder[2];
}

void CSimpleRackLocationArray::GetCursor(int& bank, int& bay, int& level) const {
    bank = m_nCursor[0], bay = m_nCursor[1], level = m_nCursor[2];
}

int CSimpleRackLocationArray::RemoveLoad(CGLElement* load) {
    // Without this check a null would match the first empty cell and be reported as a removed
    // load.
    if (!load) return 0;
    auto it = std::find(m_Loads.begin(), m_Loads.end(), load);
    if (it == m_Loads.end()) return 0;
    *it = nullptr;
    return 1;
}

float CSimpleRackLocationArray::GetBayPosition(int, int bay, int) {
    // The centre of the cell: with a length of 2, bay 3 gives 6 - 1 = 5. The bay is not checked
    // against the count.
    return bay * m_fCellLength - m_fCellLength / 2;
}

CGLElement* CSimpleRackLocationArray::GetLoadAt(int bank, int bay, int level) {
    const int index = GetIndex(bank, bay, level);
    return index < 0 ? nullptr : m_Loads[size_t(index)];
}

int CSimpleRackLocationArray::ResolveLocation(CGLElement* load, int& bank, int& bay, int& level) {
    if (!load) return 0;
    bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
    const CString text = LocationText(bank, bay, level);
    if (bank < 0 || bank > m_nBankCount || bay < 0 || bay > m_nBayCount || level < 0 || level > m_nLevelCount) {
        LogPlacementError(m_pOwner, load, text);
        return 0;
    }
    if (bank && bay && level) {
        // Bounds are settled by now: no coordinate is 0 or out of range, so GetIndex cannot return
        // -1. A reservation does not block a complete location; only a load in the cell does.
        CGLElement* there = m_Loads[size_t(GetIndex(bank, bay, level))];
        if (!there) return 1;
        LogPlacementError(m_pOwner, there, text);
        return 0;
    }
    return FindFreeLocation(load, bank, bay, level);
}

float CSimpleRackLocationArray::GetLoadPosition(CGLElement* load, int bank, int bay, int level) {
    return load ? GetBayPosition(bank, bay, level) : 0.0f;
}

int CSimpleRackLocationArray::StoreLoad(CGLElement* load) {
    int bank = 0, bay = 0, level = 0;
    if (!ResolveLocation(load, bank, bay, level)) return 0;
    const int index = GetIndex(bank, bay, level);
    if (index < 0) return 0;
    m_Loads[size_t(index)] = load;
    // Storing uses up the reservation; otherwise the cell would still count as reserved after the
    // load is removed.
    m_Reservations[index] = 0;
    GiveLocation(load, bank, bay, level);
    return 1;
}

// Reserved but empty cells count as free: 3 loads in 24 cells give 300 / 24 = 12.5. A grid without
// cells reports 100.
float CSimpleRackLocationArray::GetOccupancyPercent() {
    if (m_Loads.empty()) return 100.0f;
    const auto occupied = std::count_if(m_Loads.begin(), m_Loads.end(), [](CGLElement* l) { return l != nullptr; });
    return float(occupied * 100) / float(m_Loads.size());
}

// Reservations stay in force, so a reserved cell is still skipped by the searches afterwards.
void CSimpleRackLocationArray::Clear() { std::fill(m_Loads.begin(), m_Loads.end(), nullptr); }

void CSimpleRackLocationArray::StoreLoads(CObList* loads) { StoreEachLoad(m_pOwner, loads); }

void CSimpleRackLocationArray::ReserveLocation(int bank, int bay, int level) {
    const int index = GetIndex(bank, bay, level);
    if (index >= 0) m_Reservations[index] = 1;
}

void CSimpleRackLocationArray::ReleaseLocation(int bank, int bay, int level) {
    const int index = GetIndex(bank, bay, level);
    if (index >= 0) m_Reservations[index] = 0;
}

void CSimpleRackLocationArray::RandomizeCursor() {
    // All counts are checked before anything is drawn, as a remainder by zero is undefined and the
    // cursor must not be left half changed.
    for (int axis = 0; axis < 3; ++axis)
        if (Count(axis) < 1) return;
    for (int axis = 0; axis < 3; ++axis) m_nCursor[axis] = fw::RunRandom().Next() % Count(axis) + 1;
    ClampCursor();
}

// Sets the cursor to the location after the given one, whatever the cursor was before. With the
// order 2, 1, 0 and 2 banks, 4 bays and 3 levels, bank 2, bay 4, level 1 wraps bank and bay and
// becomes 1, 1, 2. The last location leads back to 1, 1, 1.
void CSimpleRackLocationArray::AdvanceCursor(int bank, int bay, int level) {
    int c[3] = {bank, bay, level};
    const int outer = m_nSearchOrder[0], middle = m_nSearchOrder[1], inner = m_nSearchOrder[2];
    if (c[inner] < Count(inner)) {
        ++c[inner];
    } else {
        c[inner] = 1;
        if (c[middle] < Count(middle)) {
            ++c[middle];
        } else {
            c[middle] = 1;
            c[outer] = c[outer] < Count(outer) ? c[outer] + 1 : 1;
        }
    }
    std::copy(c, c + 3, m_nCursor);
    ClampCursor();
}

void CSimpleRackLocationArray::ClampCursor() {
    for (int axis = 0; axis < 3; ++axis) {
        // The upper limit comes first so that an axis with a count of 0 still ends at 1.
        if (m_nCursor[axis] > Count(axis)) m_nCursor[axis] = Count(axis);
        if (m_nCursor[axis] < 1) m_nCursor[axis] = 1;
    }
}
