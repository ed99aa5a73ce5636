// The Ferrow store's geometry for workers, its floor obstacle and its drawing.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/PlacementMatrix.h"
#include "custom/ferrow/GLFerrowKarioki.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/RoutePlanner.h"

// ---- Frame ---------------------------------------------------------------------------------------

// The frame comes from the placement chain on the CPU: the same with or without a view, so
// headless runs route workers as drawn ones do.
void CGLFerrowKarioki::LocalToWorld(float x, float y, float z, float* wx, float* wy, float* wz) {
    // The frame is captured again on each call, so a store that was moved or turned since the last
    // call is measured at its present place.
    CaptureElementWorldFrame(m_LocalFrame, this);
    m_LocalFrame.LocalToWorldF(x, y, z, *wx, *wy, *wz);
}

void CGLFerrowKarioki::WorldToLocal(float x, float y, float z, float* lx, float* ly, float* lz) {
    CaptureElementWorldFrame(m_LocalFrame, this);
    m_LocalFrame.WorldToLocalF(x, y, z, *lx, *ly, *lz);
}

// ---- Sizes ---------------------------------------------------------------------------------------

float CGLFerrowKarioki::RackLeftEdge(int bank) const {
    // bank / 2 is integer division and counts the aisles to the left of the rack. With width 1.1
    // and separation 2.5, bank 2 starts at 2.5 + 1.1 = 3.6 and bank 3 at 2.5 + 2.2 = 4.7, directly
    // behind bank 2.
    return float(bank / 2) * m_fRackSeparation + float(bank - 1) * m_fCellWidth;
}

float CGLFerrowKarioki::TotalWidth() const {
    // The rack count is a float, so trunc gives the whole number of aisles between racks. Three
    // racks give 1 * 2.5 + 3.3 = 5.8; the aisle that serves bank 3 lies beyond this width.
    return std::trunc(m_fRackCount / 2.0f) * m_fRackSeparation + m_fCellWidth * m_fRackCount;
}

// Bank, bay and level count from 1 and are not checked here. x and z are the middle of the cell,
// but y is its bottom, the height on which a load stands.
void CGLFerrowKarioki::CellPosition(int bank, int bay, int level, float* x, float* y, float* z) const {
    *x = RackLeftEdge(bank) + m_fCellWidth / 2.0f;
    *y = float(level - 1) * m_fCellHeight + m_fFirstLevelHeight;
    *z = float(bay - 1) * m_fCellLength + m_fCellLength / 2.0f;
}

float CGLFerrowKarioki::AisleEndZ(float z) const {
    // Both ends lie one cell length outside the racks, so a worker can turn there. Wall 1 closes
    // the front and wall 2 the back; wall 1 counts if both are set. Without walls and with a
    // length of 13.2, z = 6 leads to -1.1 and z = 7 to 14.3.
    const float back = RackLength() + m_fCellLength, front = -m_fCellLength;
    if (m_bWall1) return back;
    if (m_bWall2) return front;
    return z < RackLength() / 2.0f ? front : back;
}

// ---- Worker geometry -----------------------------------------------------------------------------

void CGLFerrowKarioki::GetPosition(float* x, float* y, float* z) {
    LocalToWorld(TotalWidth() / 2.0f, 0.0f, RackLength() / 2.0f, x, y, z);
}

int CGLFerrowKarioki::SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) {
    float lx = 0, ly = 0, lz = 0;
    CellPosition(bank, bay, level, &lx, &ly, &lz);
    LocalToWorld(lx, ly, lz, x, y, z);
    return 1;
}

void CGLFerrowKarioki::ReserveLocationPoint(float x, float z, float* targetX, float* targetZ) {
    float tx = 0, ty = 0, tz = 0, px = 0, py = 0, pz = 0;
    // targetX and targetZ are input and output, so they are read before the result overwrites
    // them. Only the target's local z matters: it chooses the end, while the result keeps the
    // local x of the first point.
    WorldToLocal(*targetX, 0.0f, *targetZ, &tx, &ty, &tz);
    WorldToLocal(x, 0.0f, z, &px, &py, &pz);
    float wy = 0;
    LocalToWorld(px, py, AisleEndZ(tz), targetX, &wy, targetZ);
}

// outX and outZ must hold the target's world position on entry; bank and bay play no part.
int CGLFerrowKarioki::PutToLocation(float x, float z, int /*bank*/, int /*bay*/, float* outX, float* outZ) {
    ReserveLocationPoint(x, z, outX, outZ);
    return 1;
}

void CGLFerrowKarioki::AisleEntryPoint(float x, float z, int bank, float* outX, float* outZ) {
    float px = 0, py = 0, pz = 0, wy = 0;
    WorldToLocal(x, 0.0f, z, &px, &py, &pz);
    // Banks 1 and 2 share one aisle, as do 3 and 4, hence (bank - 1) / 2. With the default sizes
    // the middle is 1.1 + 1.25 = 2.35 for the first pair and 4.7 + 2.35 = 7.05 for the second.
    const float aisle =
        (2.0f * m_fCellWidth + m_fRackSeparation) * float((bank - 1) / 2) + m_fCellWidth + m_fRackSeparation / 2.0f;
    LocalToWorld(aisle, py, AisleEndZ(pz), outX, &wy, outZ);
}

int CGLFerrowKarioki::GetLocationState(float x, float z, int bank, int /*bay*/, float* outX, float* outZ) {
    AisleEntryPoint(x, z, bank, outX, outZ);
    return 1;
}

int CGLFerrowKarioki::NextRouteWaypoint(float* x, float* z, int bank) const {
    const float a = m_fCellWidth + (2.0f * m_fCellWidth + m_fRackSeparation) * float((bank - 1) / 2);
    if (*x > a && *x < a + m_fRackSeparation) return 0;
    if (*z >= 0.0f && *z <= RackLength()) {
        *z = AisleEndZ(*z);
        return 1;
    }
    *x = a + m_fRackSeparation / 2.0f;
    *z = AisleEndZ(*z);
    return 1;
}

namespace {
// Heap (x, z) points that the caller frees.
void AppendRoutePoint(CPtrList* route, double x, double z) { route->AddTail(new CGotoAction::RoutePoint{x, z}); }
} // namespace

void CGLFerrowKarioki::AppendCellApproach(int bank, int bay, CPtrList* route, float distance) {
    float cx = 0, cy = 0, cz = 0;
    CellPosition(bank, bay, 1, &cx, &cy, &cz);
    // The point stands the given distance from the rack face, but no farther than the middle of
    // the aisle. Bank 1 has its centre at 0.55: distance 0.5 gives x = 1.6, and distance 3 is cut
    // to 1.25 and gives 2.35. Odd banks have their aisle on the right, even banks on the left.
    const float offset = std::min(m_fRackSeparation / 2.0f, distance) + m_fCellWidth / 2.0f;
    const float x = bank % 2 == 1 ? cx + offset : cx - offset;
    float wx = 0, wy = 0, wz = 0;
    LocalToWorld(x, cy, cz, &wx, &wy, &wz);
    AppendRoutePoint(route, wx, wz);
}

int CGLFerrowKarioki::TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) {
    if (!route) return 0;
    float px = 0, py = 0, pz = 0;
    WorldToLocal(x, 0.0f, z, &px, &py, &pz);
    // Each waypoint either enters the aisle or moves to an aisle end, after which the next one
    // enters the aisle: three steps at most.
    for (int step = 0; step < 3 && NextRouteWaypoint(&px, &pz, bank); ++step) {
        // px and pz stay in the local frame because the next waypoint test needs them there; only
        // the appended copy is converted to world.
        float wx = 0, wy = 0, wz = 0;
        LocalToWorld(px, py, pz, &wx, &wy, &wz);
        AppendRoutePoint(route, wx, wz);
    }
    // The sign of limit is dropped, since a negative distance would win the min in
    // AppendCellApproach and move the point towards the rack.
    AppendCellApproach(bank, bay, route, std::fabs(limit));
    return 1;
}

// ---- Floor obstacle ------------------------------------------------------------------------------

void CGLFerrowKarioki::RegisterFloorObstacle() {
    if (!m_pDocument) return;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return;
    const float width = TotalWidth(), length = RackLength();
    // The corners run round the outline and are converted one by one, so the rectangle is also
    // right for a turned store. It covers the racks and the aisles between them.
    const float local[4][2] = {{0.0f, 0.0f}, {width, 0.0f}, {width, length}, {0.0f, length}};
    float corners[4][3];
    for (int i = 0; i < 4; ++i) LocalToWorld(local[i][0], 0.0f, local[i][1], &corners[i][0], &corners[i][1], &corners[i][2]);
    planner->AddAreaObstacle(corners, 1, GetName());
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLFerrowKarioki::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RegisterFloorObstacle();
        for (CObject* o : m_lstChildren) {
            auto* load = static_cast<CGLElement*>(o);
            float x = 0, y = 0, z = 0;
            CellPosition(load->GetBank(), load->GetBay(), load->GetLevel(), &x, &y, &z);
            // Each load is moved to its cell and the move is undone by the opposite one, so a
            // load's Draw has to leave the matrix as it found it.
            glTranslatef(x, y, z);
            load->Draw(view, showAll, solid);
            glTranslatef(-x, -y, -z);
        }
        // Set after the loads are drawn, so that the rack boxes carry the store's own number in
        // OpenGL selection.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        const float d = m_fColumnDiameter, h = TopHeight(), span = float(m_nSpanCellCount) * m_fCellLength;
        const float rackLength = float(m_nSpanCount) * span;
        glPushMatrix();
        for (int i = 0; float(i) < m_fRackCount; ++i) {
            for (int j = 0; j <= m_nSpanCount; ++j) {
                // The end columns are moved in by half a diameter to stay within the rack length;
                // inner ones stand on the span borders. The defaults give z = 0.025, 4.4, 8.8 and
                // 13.175.
                const float z = j == 0 ? d / 2.0f : j == m_nSpanCount ? rackLength - d / 2.0f : float(j) * span;
                for (float x : {d / 2.0f, m_fCellWidth - d / 2.0f}) {
                    glPushMatrix();
                    glTranslatef(x, h / 2.0f, z);
                    DrawBox(d, h, d, solid);
                    glPopMatrix();
                }
            }
            for (int k = 0; k < m_nLevelCount; ++k) {
                glPushMatrix();
                // The shelf's centre lies half its thickness below the level height, so its top
                // meets the y that CellPosition gives the loads.
                glTranslatef(m_fCellWidth / 2.0f, m_fFirstLevelHeight - d / 2.0f + float(k) * m_fCellHeight, rackLength / 2.0f);
                DrawBox(m_fCellWidth, d, rackLength, solid);
                glPopMatrix();
            }
            // The moves add up from rack to rack and must match RackLeftEdge: i is bank - 1, so an
            // even i is an odd bank with an aisle after it.
            glTranslatef(m_fCellWidth + (i % 2 == 0 ? m_fRackSeparation : 0.0f), 0.0f, 0.0f);
        }
        glPopMatrix();
        if (m_bWall1 || m_bWall2) {
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
            glPushMatrix();
            // Wall 1 is drawn at the front and wall 2 at the back, the ends that AisleEndZ avoids
            // for them.
            glTranslatef(0.0f, 0.0f, m_bWall1 ? -0.01f : RackLength());
            DrawCornerBox(TotalWidth(), h, 0.01f, solid);
            glPopMatrix();
        }
    }
    // This pop runs on both paths, so the prologue call must have pushed the matrix even when it
    // returns false.
    glPopMatrix();
}
