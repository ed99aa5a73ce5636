/*
 * Keeps the loads of a run of consecutive bays whose division into slots depends on the loads. The
 * first load placed in an empty span sets the current capacity, and until the span is empty again
 * only loads of that same capacity fit. Callers pass global bay numbers, which GlobalToLocal turns
 * into 1-based indexes; the two tables are read at index - 1. Storing and removing end in
 * CountLoads, which drops the division with the last load.
 */
#include "devices/storage/locations/RackSpan.h"

#include <algorithm>
#include <climits>

#include "core/GLElement.h"
#include "devices/storage/locations/SpanCapacityRule.h"

CRackSpan::CRackSpan() {
    m_Loads.assign(size_t(m_nCellCount), nullptr);
    m_Reservations.SetSize(m_nCellCount);
}

int CRackSpan::GlobalToLocal(int bay) {
    // With first bay 5, bay 7 has index 3. The wide type and the clamp keep an extreme bay number
    // from overflowing into an index that looks valid.
    const long long index = (long long)bay - m_nFirstBay + 1;
    return int(std::clamp<long long>(index, INT_MIN, INT_MAX));
}

int CRackSpan::LocalToGlobal(int index) { return m_nFirstBay + index - 1; }

int CRackSpan::GetCapacityFor(CGLElement* load) {
    // Without a rule, any load divides the span into its full cell count.
    return m_pCapacityRule ? m_pCapacityRule->GetCapacityFor(load) : m_nCellCount;
}

bool CRackSpan::FitsDivision(CGLElement* load, int index) {
    const int capacity = GetCapacityFor(load);
    // A load of capacity 3 cannot take index 4, even in an empty span of four cells. In a span
    // divided by 4 it is refused at any index.
    if (capacity < index) return false;
    return m_nLoadCount == 0 || (m_nCurrentCapacity == capacity && m_nLoadCount <= capacity);
}

int CRackSpan::FindFirstFreeSlot(CGLElement* load, int& bay) {
    if (!FitsDivision(load, 1)) return 0;
    if (m_nLoadCount == 0) {
        bay = m_nFirstBay;
        return 1;
    }
    // The rule may give a capacity above the cell count, but the tables hold only m_nCellCount
    // entries.
    const int last = std::min(m_nCurrentCapacity, m_nCellCount);
    for (int index = 1; index <= last; ++index) {
        if (m_Loads[size_t(index - 1)] || m_Reservations[index - 1]) continue;
        bay = LocalToGlobal(index);
        return 1;
    }
    return 0;
}

int CRackSpan::FindLastFreeSlot(CGLElement* load, int& bay) {
    if (!FitsDivision(load, 1)) return 0;
    if (m_nLoadCount == 0) {
        bay = m_nFirstBay + GetCapacityFor(load) - 1;
        return 1;
    }
    for (int index = std::min(m_nCurrentCapacity, m_nCellCount); index >= 1; --index) {
        if (m_Loads[size_t(index - 1)] || m_Reservations[index - 1]) continue;
        bay = LocalToGlobal(index);
        return 1;
    }
    return 0;
}

int CRackSpan::RemoveLoad(CGLElement* load) {
    if (!load) return 0;
    auto it = std::find(m_Loads.begin(), m_Loads.end(), load);
    if (it == m_Loads.end()) return 0;
    *it = nullptr;
    CountLoads();
    return 1;
}

CGLElement* CRackSpan::GetLoadAt(int bay) {
    if (!m_nEnabled || m_nLoadCount == 0) return nullptr;
    // Slots beyond the current division do not exist, even though the table may have entries for
    // them.
    if (bay < m_nFirstBay || bay > m_nFirstBay + m_nCurrentCapacity - 1) return nullptr;
    const int index = GlobalToLocal(bay);
    return HasIndex(index) ? m_Loads[size_t(index - 1)] : nullptr;
}

float CRackSpan::PositionOf(int index, int capacity) const {
    // Divides by the capacity, so callers must rule out values below 1. With start 0 and length
    // 12, index 2 lies at 4 + 2 = 6 for capacity 3 and at 3 + 1.5 = 4.5 for capacity 4.
    const float pitch = m_fLength / capacity;
    return m_fStartPosition + pitch * (index - 1) + pitch / 2;
}

float CRackSpan::GetBayPosition(int bay) {
    if (m_nCurrentCapacity < 1) return m_fStartPosition;
    return PositionOf(GlobalToLocal(bay), m_nCurrentCapacity);
}

int CRackSpan::FindSlotFor(CGLElement* load, int& bay) {
    if (!m_nEnabled) return 0;
    const int own = load ? load->GetBay() : 0;
    // Bay 0 leaves the choice to the span; a null load is treated the same way.
    if (own == 0) return FindFirstFreeSlot(load, bay);
    const int index = GlobalToLocal(own);
    if (!HasIndex(index)) return 0;
    CGLElement* there = m_Loads[size_t(index - 1)];
    // A load that already stands in the slot may ask for it again.
    if (there && there != load) return 0;
    if (!FitsDivision(load, index)) return 0;
    bay = own;
    return 1;
}

int CRackSpan::CanPlaceAt(CGLElement* load, int index) {
    if (!m_nEnabled || !HasIndex(index)) return 0;
    CGLElement* there = m_Loads[size_t(index - 1)];
    if (there && there != load) return 0;
    return FitsDivision(load, index) ? 1 : 0;
}

// Uses the load's own capacity, not the current one, so it also answers for an empty span before
// the load is placed.
float CRackSpan::GetLoadPosition(CGLElement* load, int bay) {
    const int capacity = GetCapacityFor(load);
    // A load that fits nowhere in the span stands at its start.
    if (capacity < 1) return m_fStartPosition;
    return PositionOf(GlobalToLocal(bay), capacity);
}

int CRackSpan::PlaceLoad(CGLElement* load, int bay) {
    if (!load || !CanPlaceAt(load, GlobalToLocal(bay))) return 0;
    const int index = GlobalToLocal(bay);
    // Must run before the load is counted: only an empty span may take a new division.
    if (m_nLoadCount == 0) m_nCurrentCapacity = GetCapacityFor(load);
    m_Loads[size_t(index - 1)] = load;
    CountLoads();
    // Storing uses up the reservation, so the slot can be found again once the load has left.
    m_Reservations[index - 1] = 0;
    return 1;
}

int CRackSpan::GetFirstBay() { return m_nFirstBay; }

void CRackSpan::SetFirstBay(int bay) { m_nFirstBay = bay; }

void CRackSpan::Init(int firstBay, int cellCount, float startPosition, float length, CSpanCapacityRule* rule) {
    m_nFirstBay = firstBay;
    m_nCellCount = cellCount > 0 ? cellCount : 0;
    m_fStartPosition = startPosition;
    m_fLength = length;
    // The rule is kept as a pointer and consulted on later calls, so it must outlive its use here.
    m_pCapacityRule = rule;
    m_Loads.assign(size_t(m_nCellCount), nullptr);
    // Emptied first so that no earlier reservation carries over into the new layout.
    m_Reservations.RemoveAll();
    m_Reservations.SetSize(m_nCellCount);
    m_nCurrentCapacity = 0;
    m_nLoadCount = 0;
}

float CRackSpan::GetOccupancyPercent() {
    if (m_nLoadCount == 0 || m_nCurrentCapacity < 1) return 0.0f;
    // Measured against the current division, not the cell count: 2 loads at capacity 4 give 50.
    return float(m_nLoadCount * 100) / float(m_nCurrentCapacity);
}

// Reservations are kept; only Init drops them all.
void CRackSpan::Clear() {
    std::fill(m_Loads.begin(), m_Loads.end(), nullptr);
    m_nLoadCount = 0;
    m_nCurrentCapacity = 0;
}

void CRackSpan::ReserveBay(int bay) {
    const int index = GlobalToLocal(bay);
    if (HasIndex(index)) m_Reservations[index - 1] = 1;
}

void CRackSpan::ReleaseBay(int bay) {
    const int index = GlobalToLocal(bay);
    if (HasIndex(index)) m_Reservations[index - 1] = 0;
}

bool CRackSpan::IsReserved(int bay) const {
    // Computed here again because GlobalToLocal is not const.
    const long long index = (long long)bay - m_nFirstBay + 1;
    return index >= 1 && index <= m_nCellCount && m_Reservations[int(index) - 1] != 0;
}

void CRackSpan::CountLoads() {
    // Counts afresh instead of adding one, so placing a load again in its own slot does not count
    // it twice.
    m_nLoadCount = int(std::count_if(m_Loads.begin(), m_Loads.end(), [](CGLElement* l) { return l != nullptr; }));
    if (m_nLoadCount == 0) m_nCurrentCapacity = 0;
}
