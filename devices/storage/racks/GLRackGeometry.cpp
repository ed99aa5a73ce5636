// The rack's shape: spans along it, level lines up it, the local position of every cell, the world
// points in front of the cells that walkers go to, and the footprint it registers as an obstacle.
#include "core/Vect3f.h"
#include "custom/pradol/PradolDummy.h"
#include "devices/storage/racks/GLRack.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/RoutePlanner.h"

#include <cmath>

// ---- Spans and level lines -----------------------------------------------------------------------

void CGLRack::ComputeSpanWidths() {
    // A negative count is treated as no spans, which leaves the array empty.
    const int spans = m_nSpanCount > 0 ? m_nSpanCount : 0;
    m_afSpanWidths.SetSize(spans);
    for (int i = 0; i < spans; ++i) m_afSpanWidths[i] = float(m_nSpanCellCount) * m_fCellLength;
    // The last span takes the bays left over. With 10 bays, 4 cells per span and 3 spans, it holds
    // 10 - 2 * 4 = 2 cells.
    if (spans > 0)
        m_afSpanWidths[spans - 1] = m_fCellLength * float(m_nBayCount - (m_nSpanCount - 1) * m_nSpanCellCount);
    SetWidth(m_fCellWidth);
    // One bar more than the bays need, to close the far end. GetRackLength uses the same formula
    // and has to agree with it.
    SetLength(float(m_nBayCount) * m_fCellLength + m_fRackBarDiameter);
}

void CGLRack::ComputeLevelLinesFromHeights() {
    const int levels = m_nLevelCount > 0 ? m_nLevelCount : 0;
    m_afLevelLines.SetSize(levels);
    for (int i = 0; i < levels; ++i) {
        if (i == 0) {
            m_afLevelLines[0] = m_fRack1stLevelHeight;
            continue;
        }
        // Entry i - 1 is the gap below line i; gaps without an entry use the common cell height.
        const float h = i - 1 < m_afLevelHeights.GetSize() ? m_afLevelHeights[i - 1] : m_fCellHeight;
        m_afLevelLines[i] = m_afLevelLines[i - 1] + m_fRackBarDiameter + h;
    }
    if (levels > 0) SetHeight(m_afLevelLines[levels - 1]);
}

void CGLRack::SetLevelHeights(const CFloatArray& heights) {
    // The list holds the gaps between lines, one fewer than the levels. Surplus heights are
    // dropped, and missing ones are filled in by ComputeLevelLinesFromHeights.
    const int wanted = m_nLevelCount - 1 > 0 ? m_nLevelCount - 1 : 0;
    const int n = heights.GetSize() < wanted ? heights.GetSize() : wanted;
    m_afLevelHeights.SetSize(n);
    for (int i = 0; i < n; ++i) m_afLevelHeights[i] = heights[i];
    ComputeLevelLinesFromHeights();
}

// The lines come from one of three sources: the open property sheet, lines edited earlier, or the
// rack's counts and heights.
void CGLRack::ComputeLevelLines() {
    const int levels = m_nLevelCount > 0 ? m_nLevelCount : 0;
    if (m_pPropertySheet) {
        auto* page = FindSheetPage<CEditLevelDlg>(m_pPropertySheet);
        // Without the level page the lines and the height stay as they were.
        if (!page) return;
        m_bEditLevelHeights = page->m_bEditHeights;
        if (m_bEditLevelHeights) {
            const std::vector<float> h = page->GetLevelHeights();
            const int n = int(h.size());
            m_afLevelLines.SetSize(levels);
            for (int j = 0; j < levels; ++j) {
                // In the page's list the first entry is the height of the first line and the
                // others are gaps, so the index is j here, not j - 1 as in m_afLevelHeights.
                // Levels beyond the list use the common cell height.
                if (j == 0) m_afLevelLines[0] = n > 0 ? h[0] : m_fRack1stLevelHeight;
                else if (j < n) m_afLevelLines[j] = h[size_t(j)] + m_afLevelLines[j - 1] + m_fRackBarDiameter;
                else m_afLevelLines[j] = m_afLevelLines[j - 1] + m_fCellHeight + m_fRackBarDiameter;
            }
        } else {
            ComputeSpanWidths();
            ComputeLevelLinesFromHeights();
        }
        // The page gets the finished lines back, measured from the rack's base, together with the
        // bar diameter.
        page->SetLevelHeights(std::vector<float>(m_afLevelLines.begin(), m_afLevelLines.end()), m_fRackBarDiameter);
    } else if (m_bEditLevelHeights) {
        // Edited lines are kept. Only a changed level count matters: new lines are stacked on top
        // with the common height, surplus ones are cut from the top.
        const int kept = m_afLevelLines.GetSize();
        if (kept < levels) {
            m_afLevelLines.SetSize(levels);
            for (int j = kept; j < levels; ++j)
                m_afLevelLines[j] = j == 0 ? m_fRack1stLevelHeight
                                           : m_afLevelLines[j - 1] + m_fCellHeight + m_fRackBarDiameter;
        } else if (kept > levels) {
            m_afLevelLines.SetSize(levels);
        }
    } else {
        ComputeSpanWidths();
        ComputeLevelLinesFromHeights();
    }
    if (m_afLevelLines.GetSize() > 0) SetHeight(m_afLevelLines[m_afLevelLines.GetSize() - 1]);
}

// Takes a level counted from 1 and moves one out of range to the nearest valid level. This undoes
// the stacking: lines at 0.3 and 1.9 with a bar of 0.1 give 1.5 for level 1.
float CGLRack::GetLevelClearHeight(int level) {
    const int lines = m_afLevelLines.GetSize();
    if (lines == 0) return 0.0f;
    if (level < 1) level = 1;
    if (level > lines) level = lines;
    // Nothing lies above the top line, so the common cell height stands in for a measured gap.
    if (level == lines) return m_fCellHeight;
    return m_afLevelLines[level] - m_fRackBarDiameter - m_afLevelLines[level - 1];
}

float CGLRack::GetRackLength() { return float(m_nBayCount) * m_fCellLength + m_fRackBarDiameter; }

// Includes the bar on the top line, unlike the value given to SetHeight. Without lines only the
// bar is left.
float CGLRack::GetRackHeight() {
    const int lines = m_afLevelLines.GetSize();
    return (lines > 0 ? m_afLevelLines[lines - 1] : 0.0f) + m_fRackBarDiameter;
}

// ---- Cells in the rack's frame -------------------------------------------------------------------

int CGLRack::LocalBay(int bay) {
    // Counts bays from 1 and mirrors them when the order is reversed: bay 3 of 10 starting at 1
    // becomes 8. The lamp index is not mirrored, so reversing moves a cell's position but not its
    // lamp entry.
    const int local = bay - m_nStartBay + 1;
    return m_bReverseCellOrder ? m_nBayCount - local + 1 : local;
}

bool CGLRack::IsBayInRange(int bay) {
    // Mirroring keeps a bay within the same limits, so the order does not matter here.
    const int local = bay - m_nStartBay + 1;
    return local >= 1 && local <= m_nBayCount;
}

void CGLRack::GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z) {
    // Answers the middle of the cell across and along the rack, at the height of its level line. A
    // bay out of range is not refused but gives a point beyond the rack, so callers that need a
    // real cell check IsBayInRange first.
    const int c = LocalBay(bay);
    *x = float(face - 1) * m_fCellWidth + 0.5f * m_fCellWidth;
    const int lines = m_afLevelLines.GetSize();
    if (lines == 0) {
        *y = 0.0f;
    } else {
        // Levels out of range are moved to the lowest or highest line, which also keeps the array
        // access valid.
        if (level < 1) level = 1;
        if (level > lines) level = lines;
        *y = m_afLevelLines[level - 1];
    }
    *z = 0.5f * (m_fRackBarDiameter + m_fCellLength) + m_fCellLength * float(c - 1);
}

void CGLRack::LocalToWorld(float x, float y, float z, float* outX, float* outY, float* outZ) {
    CVect3f p(x, y, z);
    PointToWorld(p);
    *outX = float(p.x), *outY = float(p.y), *outZ = float(p.z);
}

void CGLRack::WorldToLocal(float x, float y, float z, float* outX, float* outY, float* outZ) {
    CVect3f p(x, y, z);
    WorldPointToLocal(p);
    *outX = float(p.x), *outY = float(p.y), *outZ = float(p.z);
}

void CGLRack::GetPosition(float* x, float* y, float* z) {
    // Half of the whole width, with one gap for each full pair of racks. Two racks 1.2 wide with a
    // separation of 0.2 give (0.2 + 2.4) / 2 = 1.3; a single rack has no gap.
    const float across =
        (std::trunc(m_fRackCount * 0.5f) * m_fRackSeparation + m_fRackCount * m_fCellWidth) * 0.5f;
    LocalToWorld(across, 0.0f, float(m_nBayCount) * m_fCellLength * 0.5f, x, y, z);
}

bool CGLRack::IsTurned() {
    const float r = GetYRotation();
    if (r == 0.0f) return false;
    // Only whole degrees count. A rotation of 45 or 200 leaves a rest of 45 or 20 and answers
    // false; 90, 135 and 180 answer true, and full turns answer false.
    const int whole = int(r);
    if (whole % 360 == 0) return false;
    const int rest = whole % 180;
    if ((rest >= 1 && rest <= 89) || (rest >= -89 && rest <= -1)) return false;
    return true;
}

float CGLRack::FaceSideOffset(int face) {
    // Measured from the middle of the face: odd faces are approached from the positive side, even
    // ones from the negative side.
    const float s = 0.5f * m_fCellWidth + m_fRackInputPosition;
    return face % 2 != 0 ? s : -s;
}

float CGLRack::EndOffset(float localZ) {
    // Picks a point one cell length beyond the nearer end. With 12 along and cells of 1.2, a local
    // z of 5 gives -1.2 and 7 gives 13.2.
    const float along = float(m_nBayCount) * m_fCellLength;
    return localZ < along * 0.5f ? -m_fCellLength : along + m_fCellLength;
}

// ---- Points of the cells -------------------------------------------------------------------------

int CGLRack::GetCellExitPoint(int face, int bay, float* x, float* z) {
    if (!IsBayInRange(bay)) return 0;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f, wy = 0.0f;
    // Level 1 serves for every level, because only the floor position is answered and the height
    // is thrown away.
    GetCellOffsets(face, bay, 1, &cx, &cy, &cz);
    LocalToWorld(FaceSideOffset(face) + cx, 0.0f, cz, x, &wy, z);
    return 1;
}

// Entrance and exit share one point. The call is not qualified, so a rack kind that overrides the
// exit point changes both.
int CGLRack::GetCellEntrancePoint(int face, int bay, float* x, float* z) { return GetCellExitPoint(face, bay, x, z); }

int CGLRack::GetCellApproach(float /*x*/, float /*z*/, int face, int bay, CPtrList* route) {
    // The rack's own front point of the bay, whatever a rack kind answers for its fronts.
    float wx = 0.0f, wz = 0.0f;
    if (!CGLRack::GetCellExitPoint(face, bay, &wx, &wz)) return 0;
    // The list stores a bare pointer, so whoever empties the route has to delete the point.
    // Without a route the call only tells whether the bay exists.
    if (route) route->AddTail(new CGotoAction::RoutePoint{wx, wz});
    return 1;
}

int CGLRack::SetLocationLoad(int face, int bay, int level, float* x, float* y, float* z) {
    // Only works out the world position of the cell; no load is changed. An unknown bay is refused
    // with the outputs untouched, while a level out of range is moved to the nearest line.
    if (!IsBayInRange(bay)) return 0;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellOffsets(face, bay, level, &cx, &cy, &cz);
    LocalToWorld(cx, cy, cz, x, y, z);
    return 1;
}

int CGLRack::GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z) {
    return SetLocationLoad(face, bay, level, x, y, z);
}

int CGLRack::GetLocationState(float x, float z, int face, int bay, float* outX, float* outZ) {
    const int c = LocalBay(bay);
    // A bay before the first one answers zero or a negative number, so callers should test for a
    // positive result rather than for nonzero.
    if (bay - m_nStartBay + 1 < 1) return bay - m_nStartBay + 1;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    WorldToLocal(x, 0.0f, z, &lx, &ly, &lz);
    // The middle of the gap inside the face's pair. With a cell width of 1.2 and a separation of
    // 0.2, faces 1 and 2 give 1.3, faces 3 and 4 give 3.9.
    const float a = (2.0f * m_fCellWidth + m_fRackSeparation) * float((face - 1) / 2) + m_fCellWidth +
                    0.5f * m_fRackSeparation;
    const bool turned = IsTurned();
    const float along = (turned && a < x) || (!turned && a > x) ? EndOffset(lz)
                                                                : float(c - 1) * m_fCellLength + 0.5f * m_fCellLength;
    float wy = 0.0f;
    LocalToWorld(a, ly, along, outX, &wy, outZ);
    return 1;
}

int CGLRack::GetCellPosition(float x, float z, float* px, float* pz, int bay) {
    const int c = LocalBay(bay);
    if (bay - m_nStartBay + 1 < 1) return bay - m_nStartBay + 1;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    WorldToLocal(x, 0.0f, z, &lx, &ly, &lz);
    const bool turned = IsTurned();
    // The value behind px is read here before it is overwritten below, so the caller must set it
    // before the call.
    const float along = (turned && m_fCellWidth < *px) || (!turned && m_fCellWidth > *px)
                            ? EndOffset(lz)
                            : float(c - 1) * m_fCellLength + 0.5f * m_fCellLength;
    float wy = 0.0f;
    LocalToWorld(lx, ly, along, px, &wy, pz);
    return 1;
}

// ---- Footprint -----------------------------------------------------------------------------------

void CGLRack::GetFootprintCorners(float corners[4][3]) {
    // The corners run around the rectangle, starting at the rack's local origin. Width and length
    // must be up to date, which ComputeSpanWidths takes care of.
    const float local[4][2] = {{0.0f, 0.0f}, {GetWidth(), 0.0f}, {GetWidth(), GetLength()}, {0.0f, GetLength()}};
    for (int i = 0; i < 4; ++i)
        LocalToWorld(local[i][0], 0.0f, local[i][1], &corners[i][0], &corners[i][1], &corners[i][2]);
}

bool CGLRack::AddFootprintObstacle() {
    // The answer tells whether an obstacle was handed over. A rack without the barrier switch, a
    // document or a planner for its floor adds none.
    if (!m_bBarrier || !m_pDocument) return false;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return false;
    float corners[4][3] = {};
    GetFootprintCorners(corners);
    planner->AddAreaObstacle(corners, 1, GetName());
    return true;
}

bool CGLRack::GetOutlineQuad() {
    if (!m_pBarrierElement) return AddFootprintObstacle();
    // The barrier answers in the rack's place.
    CRoutePlanner* planner = m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    // The count before and after shows whether the barrier registered anything, since its outline
    // call returns no answer that is used here.
    const int before = planner ? planner->GetObstacleCount() : 0;
    m_pBarrierElement->DrawOutline(nullptr);
    return planner && planner->GetObstacleCount() != before;
}

void CGLRack::RegisterObstacles(void* /*record*/) {
    // The rack's own footprint is registered first and does not depend on the barrier below.
    AddFootprintObstacle();
    // The barrier across the aisle is the rack's street: a network over the rack's footprint,
    // opened for every walk, whose named part the walkers of the group select.
    auto* barrier = DynamicDownCast<CPradolDummy>(m_pBarrierElement);
    // Stays null unless the barrier is a CPradolDummy and the rack has a document, so one test
    // covers all the cases without a street.
    CRoutePlanner* planner = barrier && m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    if (!planner) return;
    float c[4][3] = {};
    GetFootprintCorners(c);
    // The planner works on the floor, so only x and z of each corner, entries 0 and 2, are passed
    // on. The group it returns goes to the barrier.
    barrier->AddStreet(planner->AddObstacleGroup(0, {c[0][0], c[0][2]}, {c[1][0], c[1][2]}, {c[2][0], c[2][2]},
                                                 {c[3][0], c[3][2]}));
}
