// CLindqorStock: geometry, the location store, the forklift's aisle points, the step and the
// obstacle.
#include "custom/lindqor/LindqorStock.h"

#include <algorithm>
#include <cmath>

#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "worker/motion/RoutePlanner.h"

// Stored loads are kept in two places that must agree: the contents list, and a flat array with
// one slot per location that answers which places are free. ApplyGeometry derives counts, tables
// and array from the settings; it has to run after a count changes, because index arithmetic uses
// the new counts at once while the array keeps its old size. AcceptLoad and StoreLoad both end in
// StoreAt, which writes both places, and TakeLoadAt and RemoveReference clear both through
// DropStored. Aisle points are worked out in the stock's own frame and converted through
// GetLocalFrame. UpdateStep may put the stock to sleep; StoreAt wakes it.
KX_IMPLEMENT_SERIAL(CLindqorStock, CGLElement, VERSIONABLE_SCHEMA | 1)

// ---- Geometry ------------------------------------------------------------------------------------

void CLindqorStock::Validate() {
    for (float* size : {&m_fCellLength, &m_fCellHeight, &m_fCellWidth})
        if (*size < 0.0f) *size = 1.1f;
    if (m_fRackSeparation < 0.0f) m_fRackSeparation = 2.2f;
    if (m_fBarDiameter < 0.0f) m_fBarDiameter = 0.05f;
    // Counts from the sheet or a settings file: the bays and locations they make stay within what
    // the record reads.
    BoundRackCount(m_fRackCount);
    BoundStorageCounts({&m_nSpanCount, &m_nSpanCellCount}, 1, kMaxStorageCount);
    BoundStorageCounts({&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount}, int64_t(m_fRackCount), kMaxStorageCells);
    // Derived only after both factors are bounded: 3 spans of 4 cells give 12 bays.
    m_nBaysPerRack = m_nSpanCount * m_nSpanCellCount;
    m_fSpare4 = 5.0f;  // the step period
}

void CLindqorStock::BuildLevelHeights() {
    m_afLevelHeights.SetSize(m_nLevelCount);
    for (int i = 0; i < m_nLevelCount; ++i)
        m_afLevelHeights[i] = i == 0 ? m_fFirstLevelHeight : m_afLevelHeights[i - 1] + m_fBarDiameter + m_fCellHeight;
    m_fHeight = m_nLevelCount > 0 ? m_afLevelHeights[m_nLevelCount - 1] : 0.0f;
}

void CLindqorStock::BuildSpanLengths() {
    m_afSpanLengths.SetSize(m_nSpanCount);
    // The last span takes the bays the others leave over: 12 - 2 * 4 = 4 cells, or 4.4 with the
    // default cell length.
    for (int i = 0; i < m_nSpanCount; ++i)
        m_afSpanLengths[i] = i + 1 < m_nSpanCount
                                 ? float(m_nSpanCellCount) * m_fCellLength
                                 : m_fCellLength * float(m_nBaysPerRack - (m_nSpanCount - 1) * m_nSpanCellCount);
    m_fWidth = m_fCellWidth;
    m_fLength = float(m_nBaysPerRack) * m_fCellLength + m_fBarDiameter;
}

void CLindqorStock::ApplyGeometry() {
    // Must come first: the three builders size their arrays from the bounded counts and from
    // m_nBaysPerRack, which is set here.
    Validate();
    RebuildLocationArray();
    BuildSpanLengths();
    BuildLevelHeights();
}

float CLindqorStock::GetRackCentreX(int bank) const {
    // The integer division adds one aisle for every even bank reached. With width 1.1 and
    // separation 2.2, banks 1, 2 and 3 are centred at 0.55, 3.85 and 4.95, so 2 and 3 touch.
    return float(bank - 1) * m_fCellWidth + m_fCellWidth / 2.0f + float(bank / 2) * m_fRackSeparation;
}

float CLindqorStock::GetAisleEdgeX(int bank) const {
    // Banks 1 and 2 share an aisle, as do 3 and 4, because (bank - 1) / 2 is equal within a pair.
    // Banks 3 and 4 give 1.1 + 4.4 = 5.5 with the defaults.
    return m_fCellWidth + (2.0f * m_fCellWidth + m_fRackSeparation) * float((bank - 1) / 2);
}

float CLindqorStock::GetAisleOffset(int bank) const {
    const float half = (m_fCellWidth + m_fRackSeparation) / 2.0f;
    return bank % 2 != 0 ? half : -half;
}

float CLindqorStock::GetRackLength() const { return float(m_nBaysPerRack) * m_fCellLength; }

float CLindqorStock::GetAisleEndZ(float z) const {
    const float length = GetRackLength();
    return z < length / 2.0f ? -m_fCellLength : length + m_fCellLength;
}

float CLindqorStock::GetFootprintWidth() const {
    const int racks = int(m_fRackCount);
    return float(racks / 2) * m_fRackSeparation + m_fRackCount * m_fCellWidth;
}

float CLindqorStock::GetLevelHeight(int level) const {
    const int count = m_afLevelHeights.GetSize();
    if (count == 0) return 0.0f;
    // Levels outside the table take the nearest one: 0 gives the first level's height, 9 of 3 the
    // third's.
    return m_afLevelHeights[std::clamp(level, 1, count) - 1];
}

const CLocalMatrixCalculator& CLindqorStock::GetLocalFrame() {
    // The frame is captured anew on each call, so a moved or turned stock is followed. Callers get
    // a reference to the one shared member, which the next call overwrites.
    CaptureElementWorldFrame(m_localFrame, this);
    return m_localFrame;
}

// ---- Locations -----------------------------------------------------------------------------------

bool CLindqorStock::IsInside(int bank, int bay, int level) const {
    return bank >= 1 && bay >= 1 && level >= 1 && float(bank) <= m_fRackCount && bay <= m_nBaysPerRack &&
           level <= m_nLevelCount;
}

int CLindqorStock::GetLocationIndex(int bank, int bay, int level) const {
    if (!IsInside(bank, bay, level)) return -1;
    // Level runs fastest, then bay, then bank; this order is also the order in which free
    // locations are handed out. With 12 bays and 3 levels, bank 1, bay 2, level 3 gives 3 * 1 + 2
    // = 5.
    return m_nLevelCount * ((bank - 1) * m_nBaysPerRack + bay - 1) + level - 1;
}

void CLindqorStock::DecodeLocationIndex(int index, int* bank, int* bay, int* level) const {
    const int perRack = m_nLevelCount * m_nBaysPerRack;
    *bank = perRack > 0 ? index / perRack + 1 : 1;
    // Reverses GetLocationIndex: index 5 with 36 locations per rack gives bank 1, rest 5, then bay
    // 5 / 3 + 1 = 2 and level 5 % 3 + 1 = 3.
    const int rest = index - m_nLevelCount * (*bank - 1) * m_nBaysPerRack;
    *bay = m_nLevelCount > 0 ? rest / m_nLevelCount + 1 : 1;
    *level = m_nLevelCount > 0 ? rest % m_nLevelCount + 1 : 1;
}

void CLindqorStock::RebuildLocationArray() {
    m_aLocations.clear();
    const float size = float(m_nBaysPerRack) * float(m_nLevelCount) * m_fRackCount;
    // A product past the int range (or not a number) gives no locations.
    if (size >= 1.0f && size < 2147483520.0f) m_aLocations.assign(size_t(size), nullptr);
    // The array is refilled from the numbers the elements carry. An element whose numbers fall
    // outside the new geometry stays in the contents without an entry, and of two with equal
    // numbers the later one holds the entry.
    for (CObject* o : m_lstChildren) {
        auto* element = static_cast<CGLElement*>(o);
        SetLocationEntry(element, element->GetBank(), element->GetBay(), element->GetLevel());
    }
}

void CLindqorStock::SetLocationEntry(CGLElement* element, int bank, int bay, int level) {
    const int index = GetLocationIndex(bank, bay, level);
    // The size is tested as well as the index, since counts may have been changed by a setter
    // before the array is rebuilt.
    if (index >= 0 && size_t(index) < m_aLocations.size()) m_aLocations[size_t(index)] = element;
}

CGLElement* CLindqorStock::GetLocationEntry(int bank, int bay, int level) const {
    const int index = GetLocationIndex(bank, bay, level);
    return index >= 0 && size_t(index) < m_aLocations.size() ? m_aLocations[size_t(index)] : nullptr;
}

void CLindqorStock::ClearLocationEntry(int bank, int bay, int level) { SetLocationEntry(nullptr, bank, bay, level); }

// Overwrites whatever entry is there and does not set the element's own bank, bay and level.
// Callers must have found the location free and the numbers matching, as TakeLoadAt and
// RebuildLocationArray go by those numbers.
void CLindqorStock::StoreAt(CGLElement* element, int bank, int bay, int level) {
    SetLocationEntry(element, bank, bay, level);
    element->SetPosition(0.0f, 0.0f, 0.0f);
    element->SetParent(this);
    element->SetStatusValue(0);
    m_lstChildren.AddTail(element);
    WakeUp();
}

int CLindqorStock::FindFreeLocation(int* bank, int* bay, int* level) {
    const int size = int(m_aLocations.size());
    // A cursor left past the end, by the last find or by a smaller geometry, starts again at 0.
    if (m_nSearchCursor >= size || m_nSearchCursor < 0) m_nSearchCursor = 0;
    const int start = m_nSearchCursor;
    auto scan = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            if (m_aLocations[size_t(i)]) continue;
            DecodeLocationIndex(i, bank, bay, level);
            // Finding reserves nothing; only the cursor moves on. Two calls without a store
            // between them therefore give different locations as long as another one is free.
            m_nSearchCursor = i + 1;
            return true;
        }
        return false;
    };
    if (scan(start, size)) return 1;
    return start > 0 && scan(0, start) ? 1 : 0;
}

BOOL CLindqorStock::AcceptLoad(CGLElement* load) {
    // Refusals come before the search, because a successful search moves the cursor.
    if (!load || m_bPower == 0) return 0;
    int bank = 0, bay = 0, level = 0;
    if (!FindFreeLocation(&bank, &bay, &level)) return 0;
    load->SetBank(bank);
    load->SetBay(bay);
    load->SetLevel(level);
    StoreAt(load, bank, bay, level);
    return 1;
}

// Unlike AcceptLoad, this neither looks at the power state nor moves the search cursor.
int CLindqorStock::StoreLoad(CGLElement* element) {
    if (!element) return 0;
    const int bank = element->GetBank(), bay = element->GetBay(), level = element->GetLevel();
    // A location outside the stock has no place for the element.
    if (GetLocationIndex(bank, bay, level) < 0 || GetLocationEntry(bank, bay, level)) return 0;
    StoreAt(element, bank, bay, level);
    return 1;
}

bool CLindqorStock::DropStored(CGLElement* element) {
    if (!m_lstChildren.RemoveValue(element)) return false;
    // StoreAt appends without looking for the element in the list, so repeated entries are removed
    // too.
    while (m_lstChildren.RemoveValue(element)) {}
    // Every entry of the element goes, whatever numbers it carries now.
    std::replace(m_aLocations.begin(), m_aLocations.end(), element, static_cast<CGLElement*>(nullptr));
    return true;
}

CGLElement* CLindqorStock::TakeLoadAt(int bank, int bay, int level) {
    for (CObject* o : m_lstChildren) {
        auto* element = static_cast<CGLElement*>(o);
        if (element->GetBank() != bank || element->GetBay() != bay || element->GetLevel() != level) continue;
        // DropStored changes the list being walked, so the method returns straight after it.
        // Matching uses the elements' own numbers, not the array.
        DropStored(element);
        return element;
    }
    return nullptr;
}

CGLElement* CLindqorStock::GetFirstStoredLoad() {
    return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
}

void CLindqorStock::RemoveReference(CGLElement* element) {
    // The base class is asked only about elements that are not in the contents.
    if (DropStored(element)) return;
    CGLElement::RemoveReference(element);
}

float CLindqorStock::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    return m_bPower == 1 && sender ? m_fLength : 0.0f;
}

// ---- Points for the forklift ---------------------------------------------------------------------

void CLindqorStock::GetLocationLocalPoint(int bank, int bay, int level, float* x, float* y, float* z) const {
    *x = GetRackCentreX(bank);
    *y = GetLevelHeight(level);
    *z = float(bay - 1) * m_fCellLength + m_fCellLength / 2.0f;
}

int CLindqorStock::SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) {
    float lx = 0, ly = 0, lz = 0;
    GetLocationLocalPoint(bank, bay, level, &lx, &ly, &lz);
    GetLocalFrame().LocalToWorldF(lx, ly, lz, *x, *y, *z);
    return 1;
}

void CLindqorStock::GetPosition(float* x, float* y, float* z) {
    GetLocalFrame().LocalToWorldF(GetFootprintWidth() / 2.0f, 0.0, GetRackLength() / 2.0f, *x, *y, *z);
}

void CLindqorStock::GetAisleEntryPoint(float x, float z, int bank, int bay, float* outX, float* outZ) {
    const CLocalMatrixCalculator& frame = GetLocalFrame();
    float px = 0, py = 0, pz = 0;
    frame.WorldToLocalF(x, 0.0, z, px, py, pz);
    // For bank 1 with the defaults the centre line is at 1.1 + 1.1 = 2.2. A forklift at local x
    // -1, z 3 is on the near side and gets the aisle end at z -1.1; one at x 3 gets the bay's
    // centre.
    const float ax = GetAisleEdgeX(bank) + m_fRackSeparation / 2.0f;
    // Compared in the stock's frame, so the answer holds for any placement and turn.
    const bool fromAisleEnd = ax > px;
    const float lz = fromAisleEnd ? GetAisleEndZ(pz) : float(bay - 1) * m_fCellLength + m_fCellLength / 2.0f;
    float wx = 0, wy = 0, wz = 0;
    frame.LocalToWorldF(ax, py, lz, wx, wy, wz);
    *outX = wx;
    *outZ = wz;
}

void CLindqorStock::GetAisleExitPoint(float x, float z, float* targetX, float* targetZ, int bay) {
    const CLocalMatrixCalculator& frame = GetLocalFrame();
    float px = 0, py = 0, pz = 0;
    frame.WorldToLocalF(x, 0.0, z, px, py, pz);
    float tx = 0, ty = 0, tz = 0;
    // The target is converted before it is overwritten, as the same two variables carry the
    // result.
    frame.WorldToLocalF(*targetX, 0.0, *targetZ, tx, ty, tz);
    const bool byAisleEnd = m_fCellWidth > tx;
    const float lz = byAisleEnd ? GetAisleEndZ(pz) : float(bay - 1) * m_fCellLength + m_fCellLength / 2.0f;
    float wx = 0, wy = 0, wz = 0;
    // The forklift's own x is kept, so the exit leads straight along the aisle and only z changes.
    frame.LocalToWorldF(px, py, lz, wx, wy, wz);
    *targetX = wx;
    *targetZ = wz;
}

int CLindqorStock::NextAisleWaypoint(float* lx, float* lz, int bank) const {
    const float edge = GetAisleEdgeX(bank);
    // Inside is judged by x alone and strictly; with a separation of 0 it is never met, and the
    // guard in BuildAisleRoute ends the loop.
    if (edge < *lx && *lx < edge + m_fRackSeparation) return 0;
    // Beyond the rack ends the way across is open, so x may go to the aisle's centre. Beside the
    // racks only z moves, to the nearer end, so that the route does not cut through them.
    if (*lz < 0.0f || *lz > GetRackLength()) {
        *lx = edge + m_fRackSeparation / 2.0f;
        *lz = GetAisleEndZ(*lz);
        return 1;
    }
    *lz = GetAisleEndZ(*lz);
    return 1;
}

void CLindqorStock::AppendWorldPoint(float x, float z, RouteList& list) {
    float wx = 0, wy = 0, wz = 0;
    GetLocalFrame().LocalToWorldF(x, 0.0, z, wx, wy, wz);
    list.push_back({double(wx), double(wz)});
}

// Example for bank 1 with the defaults, from local (-1, 3): first (-1, -1.1), then (2.2, -1.1),
// which lies in the aisle and ends the loop, then (2.2, bay centre).
void CLindqorStock::BuildAisleRoute(float x, float z, int bank, int bay, RouteList& list) {
    float lx = 0, ly = 0, lz = 0;
    GetLocalFrame().WorldToLocalF(x, 0.0, z, lx, ly, lz);
    float qx = 0, qy = 0, qz = 0;
    GetLocationLocalPoint(bank, bay, 1, &qx, &qy, &qz);
    // Each waypoint moves at least one of the two coordinates onto the aisle's line; a few are
    // ever needed.
    for (int guard = 0; guard < 8 && NextAisleWaypoint(&lx, &lz, bank); ++guard) AppendWorldPoint(lx, lz, list);
    AppendWorldPoint(qx + GetAisleOffset(bank), qz, list);
}

void CLindqorStock::RegisterObstacle() {
    CRoutePlanner* planner = m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    if (!planner) return;
    const CLocalMatrixCalculator& frame = GetLocalFrame();
    const double w = GetFootprintWidth(), l = GetRackLength();
    // The rectangle spans all racks and the aisles between them. Each corner is converted
    // separately, so the obstacle turns with the stock.
    const double local[4][2] = {{0.0, 0.0}, {w, 0.0}, {0.0, l}, {w, l}};
    CGotoAction::RoutePoint c[4];
    for (int i = 0; i < 4; ++i) {
        double x = 0, y = 0, z = 0;
        frame.LocalToWorld(local[i][0], 0.0, local[i][1], x, y, z);
        c[i] = {x, z};
    }
    // The corners in cyclic order around the footprint.
    if (RouteObstacle* obstacle = planner->AddObstacle(c[0], c[1], c[3], c[2])) obstacle->firstName = GetName();
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CLindqorStock::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const bool stepsLanes = m_nForm == kFormFlowRack && m_pNextDevice;
    if (stepsLanes) {
        for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
            auto* element = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
            // A lane that answers 0 ends the step here, before the remaining lanes and the period
            // accumulator.
            if (!element->UpdateStep(dt, logFlag, nullptr)) return 0;
        }
    } else if (!source) {
        // Nothing of its own to do: loads come and go through the other devices' calls.
        FallAsleep();
    }
    return AdvancePeriod(dt) ? 1 : 0;
}

bool CLindqorStock::AdvancePeriod(float dt) {
    m_fFloatMember += dt;  // the step-time accumulator; the period is m_fSpare4
    if (m_fFloatMember < m_fSpare4) return false;
    // The overshoot is dropped, not carried over: with steps of 0.3 the 17th reaches 5.1 and the
    // next period starts from 0.
    m_fFloatMember = 0.0f;
    return true;
}

void CLindqorStock::CatchUpIdleSteps(float dt, long long passes) {
    // Replayed pass by pass because of that reset: 20 passes of 0.3 leave 0.9, while adding 6.0 at
    // once would leave 0. The answers for periods completed asleep are discarded.
    for (long long i = 0; i < passes; ++i) AdvancePeriod(dt);
}
