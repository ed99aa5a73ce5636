/*
 * Stores loads in a three-dimensional grid of spans, addressed by bank, span and level, and finds
 * free places in it. A request carries bank, bay and level by reference, where 0 leaves that
 * coordinate open, and the searches write the answer back only on success. StoreLoad drives the
 * usual path: ResolveLocation checks the load's own location, a search completes it if needed, and
 * the span then takes the load. Searches look only at enabled levels, so levels have to be enabled
 * before an open request can succeed. Occupancy and reservations live in the spans, while this
 * class turns global bay numbers into spans.
 */
#include "devices/storage/locations/RackSpanArray.h"

#include <algorithm>
#include <climits>

#include "core/GLElement.h"
#include "devices/storage/locations/RackSpan.h"
#include "devices/storage/locations/SpanCapacityRule.h"
#include "fw/CrtRandom.h"

KX_IMPLEMENT_DYNAMIC(CRackSpanArray, CRackLocationArray)

namespace {

// The scan axes of the search modes and their order, outer first.
enum ScanAxis { kBank = 0, kSpan = 1, kIndex = 2, kLevel = 3 };
// Rows are picked by the search mode's value, so the three scan modes must keep the values 0 to 2
// in this row order. The mode names read from the fastest axis to the slowest: kBayLevelBank steps
// the bay first, and therefore has the bank outermost here.
constexpr int kScanOrders[3][4] = {
    {kBank, kLevel, kSpan, kIndex},  // bank, level, span, local index
    {kBank, kSpan, kIndex, kLevel},  // bank, span, local index, level
    {kSpan, kIndex, kLevel, kBank},  // span, local index, level, bank
};

// A candidate in global numbers from 1, with the bay counted along the whole lane and not inside
// its span.
struct Location {
    int bank, bay, level;
};

// The scan ranges of a request: a given bank, bay (its span and its index there) or level
// restricts its axis; without a bay the local index runs to the load's capacity.
struct ScanRanges {
    // Both arrays are indexed by ScanAxis, and both ends are inclusive.
    int low[4];
    int high[4];
    // True when some axis has no value at all, such as a load capacity of 0, which leaves the
    // index range 1 to 0.
    bool Empty() const {
        for (int axis = 0; axis < 4; ++axis)
            if (low[axis] > high[axis]) return true;
        return false;
    }
};

} // namespace

// The rule is a plain pointer handed on to each span and is not deleted here, so it must outlive
// the array.
CRackSpanArray::CRackSpanArray(CGLElement* owner, int bankCount, int spanCount, int levelCount, int cellsPerSpan,
                               float startPosition, float spanLength, CSpanCapacityRule* rule)
    : m_pCapacityRule(rule), m_pOwner(owner), m_nBankCount(bankCount), m_nSpanCount(spanCount),
      m_nLevelCount(levelCount), m_nCellsPerSpan(cellsPerSpan), m_fStartPosition(startPosition),
      m_fSpanLength(spanLength) {
    // A negative level count becomes an empty flag array, for which IsLevelEnabled answers 0 on
    // any level.
    m_LevelEnabled.SetSize(levelCount > 0 ? levelCount : 0);
    BuildSpans();
    SetSearchOrder(0, 1, 2);
}

// Defined here, where CRackSpan is a complete type, because the unique_ptr elements need that to
// delete their spans; the header only declares the class.
CRackSpanArray::~CRackSpanArray() = default;

// Creates the spans in the nesting level, span, bank, with the bank fastest. GetSpan computes its
// index from exactly this order, so the two must change together. If any count is zero or
// negative, no span is created.
void CRackSpanArray::BuildSpans() {
    m_Spans.clear();
    if (m_nBankCount > 0 && m_nSpanCount > 0 && m_nLevelCount > 0) {
        m_Spans.reserve(size_t(m_nBankCount) * size_t(m_nSpanCount) * size_t(m_nLevelCount));
        for (int level = 1; level <= m_nLevelCount; ++level) {
            float position = m_fStartPosition;
            for (int span = 1; span <= m_nSpanCount; ++span) {
                for (int bank = 1; bank <= m_nBankCount; ++bank) {
                    auto s = std::make_unique<CRackSpan>();
                    // First bays follow each other without gaps: with 6 cells per span, span 3
                    // starts at bay 2 * 6 + 1 = 13.
                    s->Init((span - 1) * m_nCellsPerSpan + 1, m_nCellsPerSpan, position, m_fSpanLength,
                            m_pCapacityRule);
                    m_Spans.push_back(std::move(s));
                }
                // Advanced once per span and not per bank, so the banks of one span index share
                // the same start position.
                position += m_fSpanLength;
            }
        }
    }
    ResetReferencePositions();
}

// Rejects anything outside 1 to the count on each axis, including the 0 of an open coordinate. The
// callers rely on the null and need no range checks of their own.
CRackSpan* CRackSpanArray::GetSpan(int bank, int spanIndex, int level) {
    if (bank < 1 || bank > m_nBankCount || spanIndex < 1 || spanIndex > m_nSpanCount || level < 1 ||
        level > m_nLevelCount)
        return nullptr;
    // With 2 banks and 3 spans, bank 2, span 3, level 2 gives (1 * 3 + 2) * 2 + 1 = 11, the last
    // of the 12 spans on two levels.
    const size_t index = (size_t(level - 1) * size_t(m_nSpanCount) + size_t(spanIndex - 1)) * size_t(m_nBankCount) +
                         size_t(bank - 1);
    return index < m_Spans.size() ? m_Spans[index].get() : nullptr;
}

int CRackSpanArray::GetSpanIndex(int bay) const {
    if (m_nCellsPerSpan <= 0) return 1;
    // With 6 cells, bay 6 gives 5 / 6 + 1 = 1 and bay 7 gives 6 / 6 + 1 = 2. The subtraction is
    // done in long long so that the lowest int does not overflow.
    const long long span = ((long long)bay - 1) / m_nCellsPerSpan + 1;
    return int(std::clamp<long long>(span, INT_MIN, INT_MAX));
}

// Zero passes on every axis because it stands for an open coordinate in a request; a true result
// therefore does not mean that a span exists there.
bool CRackSpanArray::IsInRange(int bank, int bay, int level) const {
    const long long bays = (long long)m_nCellsPerSpan * m_nSpanCount;
    return bank >= 0 && bank <= m_nBankCount && bay >= 0 && bay <= bays && level >= 0 && level <= m_nLevelCount;
}

void CRackSpanArray::SetLevelEnabled(int level, int enabled) {
    if (level >= 1 && level <= m_LevelEnabled.GetSize()) m_LevelEnabled[level - 1] = enabled ? 1 : 0;
}

int CRackSpanArray::IsLevelEnabled(int level) const {
    return level >= 1 && level <= m_LevelEnabled.GetSize() && m_LevelEnabled[level - 1] != 0;
}

void CRackSpanArray::ResetReferencePositions() {
    m_ReferencePositions.clear();
    for (int level = 1; level <= m_nLevelCount; ++level)
        m_ReferencePositions.push_back(std::make_unique<CListT<float>>(10));
}

void CRackSpanArray::AddReferencePosition(int level, float position) {
    if (level >= 1 && size_t(level) <= m_ReferencePositions.size())
        m_ReferencePositions[size_t(level - 1)]->AddTail(position);
}

// Enabling leaves the loads in place. A bank or span index outside the grid changes nothing, as
// GetSpan then returns null for each level.
void CRackSpanArray::SetColumnEnabled(int bank, int spanIndex, int enabled) {
    for (int level = 1; level <= m_nLevelCount; ++level) {
        CRackSpan* span = GetSpan(bank, spanIndex, level);
        if (!span) continue;
        span->SetEnabled(enabled);
        if (!enabled) span->Clear();
    }
}

int CRackSpanArray::FindNearestFreeLocation(CGLElement*, int&, int&, int&) { return 0; }

void CRackSpanArray::SetSearchOrder(int, int, int) {
    m_nSearchOrder[0] = 2, m_nSearchOrder[1] = 1, m_nSearchOrder[2] = 0;
}

void CRackSpanArray::GetSearchOrder(int& outer, int& middle, int& inner) const {
    outer = m_nSearchOrder[0], middle = m_nSearchOrder[1], inner = m_nSearchOrder[2];
}

// An unknown mode finds nothing. The modes treat a given bay differently: the scans test exactly
// that bay, while random and minimum distance only confine the search to its span.
int CRackSpanArray::FindFreeLocation(CGLElement* load, int& bank, int& bay, int& level) {
    switch (m_nSearchMode) {
    case kBayLevelBank:
    case kLevelBayBank:
    case kBankLevelBay: return FindByScan(load, bank, bay, level);
    case kRandom: return FindRandom(load, bank, bay, level);
    case kMinimumDistance: return FindNearestToReference(load, bank, bay, level);
    default: return 0;
    }
}

// Walks the four axes like an odometer and takes the first place that the span accepts for this
// load.
int CRackSpanArray::FindByScan(CGLElement* load, int& bank, int& bay, int& level) {
    const int capacity = m_pCapacityRule ? m_pCapacityRule->GetCapacityFor(load) : m_nCellsPerSpan;
    ScanRanges scan{{1, 1, 1, 1}, {m_nBankCount, m_nSpanCount, capacity, m_nLevelCount}};
    if (bank) scan.low[kBank] = scan.high[kBank] = bank;
    if (level) scan.low[kLevel] = scan.high[kLevel] = level;
    if (bay) {
        const int span = GetSpanIndex(bay);
        scan.low[kSpan] = scan.high[kSpan] = span;
        // Turns the global bay into the span's local index: with 6 cells, bay 8 lies in span 2 and
        // becomes 8 - 6 = 2. This index is not limited to the capacity here, so CanPlaceAt decides
        // whether it fits.
        scan.low[kIndex] = scan.high[kIndex] = int((long long)bay - (long long)(span - 1) * m_nCellsPerSpan);
    }
    // Needed before the loop, which tests its first position before it looks at the upper ends.
    if (scan.Empty()) return 0;
    const int* order = kScanOrders[m_nSearchMode];
    int v[4];
    std::copy(scan.low, scan.low + 4, v);
    for (;;) {
        if (IsSearchLevel(v[kLevel])) {
            CRackSpan* span = GetSpan(v[kBank], v[kSpan], v[kLevel]);
            if (span && span->CanPlaceAt(load, v[kIndex])) {
                bank = v[kBank], bay = span->LocalToGlobal(v[kIndex]), level = v[kLevel];
                return 1;
            }
        }
        // Steps the innermost axis that still has room and resets the faster ones to their low
        // end. If k falls below 0, all axes were at their end and the whole range has been tried.
        int k = 3;
        for (; k >= 0; --k) {
            const int axis = order[k];
            if (v[axis] < scan.high[axis]) {
                ++v[axis];
                break;
            }
            v[axis] = scan.low[axis];
        }
        if (k < 0) return 0;
    }
}

// Collects at most one slot from each span that can take the load and draws one of them. The
// chance is therefore equal per span, however many free bays a span has.
int CRackSpanArray::FindRandom(CGLElement* load, int& bank, int& bay, int& level) {
    const int spanLow = bay ? GetSpanIndex(bay) : 1, spanHigh = bay ? spanLow : m_nSpanCount;
    const int bankLow = bank ? bank : 1, bankHigh = bank ? bank : m_nBankCount;
    const int levelLow = level ? level : 1, levelHigh = level ? level : m_nLevelCount;
    std::vector<Location> candidates;
    for (int l = levelLow; l <= levelHigh; ++l) {
        if (!IsSearchLevel(l)) continue;
        for (int s = spanLow; s <= spanHigh; ++s)
            for (int k = bankLow; k <= bankHigh; ++k) {
                CRackSpan* span = GetSpan(k, s, l);
                int slot = 0;
                if (span && span->FindSlotFor(load, slot)) candidates.push_back({k, slot, l});
            }
    }
    const long long n = (long long)candidates.size();
    // Leaves before the draw, so an unsuccessful search takes no number from the run's random
    // sequence.
    if (n == 0) return 0;
    // Scales the draw to 0 to n, in long long so that the product does not overflow an int. A draw
    // equal to kMax gives n itself, one past the last candidate, which the next line pulls back.
    long long pick = (long long)fw::RunRandom().Next() * n / fw::CrtRandom::kMax;
    if (pick >= n) pick = n - 1;
    const Location& chosen = candidates[size_t(pick)];
    bank = chosen.bank, bay = chosen.bay, level = chosen.level;
    return 1;
}

// Chooses the place whose position is closest to a reference position of its own level. Spans are
// visited by span index, then bank, then level, and the strict comparisons let the earlier one win
// a tie.
int CRackSpanArray::FindNearestToReference(CGLElement* load, int& bank, int& bay, int& level) {
    const int spanLow = bay ? GetSpanIndex(bay) : 1, spanHigh = bay ? spanLow : m_nSpanCount;
    const int bankLow = bank ? bank : 1, bankHigh = bank ? bank : m_nBankCount;
    const int levelLow = level ? level : 1, levelHigh = level ? level : m_nLevelCount;
    bool found = false;
    Location best{0, 0, 0};
    float bestDistance = 0.0f;
    for (int s = spanLow; s <= spanHigh; ++s)
        for (int k = bankLow; k <= bankHigh; ++k)
            for (int l = levelLow; l <= levelHigh; ++l) {
                // Also rejects levels below 1, so the subtraction in the reference lookup cannot
                // wrap around.
                if (!IsSearchLevel(l)) continue;
                CRackSpan* span = GetSpan(k, s, l);
                int slot = 0;
                if (!span || !span->FindSlotFor(load, slot)) continue;
                const CListT<float>* references =
                    size_t(l) <= m_ReferencePositions.size() ? m_ReferencePositions[size_t(l - 1)].get() : nullptr;
                // Without reference positions there is no distance to compare, and a given bay has
                // already settled the span. In both cases the first fitting span ends the search
                // at once.
                if (bay || !references || references->IsEmpty()) {
                    bank = k, bay = slot, level = l;
                    return 1;
                }
                // Returns the squared distance to the nearest reference, which orders places just
                // as the plain distance does. For position 3 and references 1 and 7 the squares
                // are 4 and 16, so the result is 4.
                auto distanceAt = [&](int b) {
                    const float position = span->GetLoadPosition(load, b);
                    float nearest = 0.0f;
                    bool first = true;
                    for (float reference : *references) {
                        const float d = (position - reference) * (position - reference);
                        if (first || d < nearest) nearest = d;
                        first = false;
                    }
                    return nearest;
                };
                float distance = distanceAt(slot);
                int last = 0;
                // Compares the slot with the span's last free one, since a reference may lie
                // towards the far end. On equal distance the first slot stays.
                if (span->FindLastFreeSlot(load, last) && last != slot) {
                    const float lastDistance = distanceAt(last);
                    if (lastDistance < distance) slot = last, distance = lastDistance;
                }
                if (!found || distance < bestDistance) {
                    found = true;
                    best = {k, slot, l};
                    bestDistance = distance;
                }
            }
    if (!found) return 0;
    bank = best.bank, bay = best.bay, level = best.level;
    return 1;
}

int CRackSpanArray::RemoveLoad(CGLElement* load) {
    for (auto& span : m_Spans)
        if (span->RemoveLoad(load)) return 1;
    return 0;
}

float CRackSpanArray::GetBayPosition(int bank, int bay, int level) {
    CRackSpan* span = GetSpanOfBay(bank, bay, level);
    return span ? span->GetBayPosition(bay) : 0.0f;
}

CGLElement* CRackSpanArray::GetLoadAt(int bank, int bay, int level) {
    if (!IsInRange(bank, bay, level)) return nullptr;
    CRackSpan* span = GetSpanOfBay(bank, bay, level);
    return span ? span->GetLoadAt(bay) : nullptr;
}

// Starts from the location the load itself carries. A complete one is tried in its span only, and
// one with a zero in it goes to the search mode.
int CRackSpanArray::ResolveLocation(CGLElement* load, int& bank, int& bay, int& level) {
    if (!load) return 0;
    bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
    // Built before the slot search, so a logged error names the location that was asked for.
    const CString text = LocationText(bank, bay, level);
    if (!IsInRange(bank, bay, level)) {
        LogPlacementError(m_pOwner, load, text);
        return 0;
    }
    if (bank && bay && level) {
        CRackSpan* span = GetSpanOfBay(bank, bay, level);
        if (!span) return 0;
        int slot = bay;
        // FindSlotFor may answer with another bay of the same span when the requested one does not
        // fit, so the caller must use the bay returned here and not the load's own.
        if (span->FindSlotFor(load, slot)) {
            bay = slot;
            return 1;
        }
        LogPlacementError(m_pOwner, load, text);
        return 0;
    }
    return FindFreeLocation(load, bank, bay, level);
}

float CRackSpanArray::GetLoadPosition(CGLElement* load, int bank, int bay, int level) {
    CRackSpan* span = GetSpanOfBay(bank, bay, level);
    return span ? span->GetLoadPosition(load, bay) : 0.0f;
}

int CRackSpanArray::StoreLoad(CGLElement* load) {
    int bank = 0, bay = 0, level = 0;
    if (!ResolveLocation(load, bank, bay, level)) return 0;
    CRackSpan* span = GetSpanOfBay(bank, bay, level);
    // The load receives its location only after the span has accepted it; a refused load gets
    // none.
    if (!span || !span->PlaceLoad(load, bay)) return 0;
    GiveLocation(load, bank, bay, level);
    return 1;
}

// The plain mean of the span percentages, not weighted by capacity: a span with 1 of 2 loads and
// one with 6 of 6 give (50 + 100) / 2 = 75. An array without spans reports 100, so it looks full
// and not empty.
float CRackSpanArray::GetOccupancyPercent() {
    if (m_Spans.empty()) return 100.0f;
    float sum = 0.0f;
    for (auto& span : m_Spans) sum += span->GetOccupancyPercent();
    return sum / float(m_Spans.size());
}

void CRackSpanArray::Clear() {
    for (auto& span : m_Spans) span->Clear();
}

void CRackSpanArray::StoreLoads(CObList* loads) { StoreEachLoad(m_pOwner, loads); }

void CRackSpanArray::ReserveLocation(int bank, int bay, int level) {
    if (CRackSpan* span = GetSpanOfBay(bank, bay, level)) span->ReserveBay(bay);
}

void CRackSpanArray::ReleaseLocation(int bank, int bay, int level) {
    if (CRackSpan* span = GetSpanOfBay(bank, bay, level)) span->ReleaseBay(bay);
}
