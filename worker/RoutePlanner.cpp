/*
 * Keeps one area obstacle per name and plans a route of the goal alone, whatever obstacles are
 * recorded.
 */
#include "worker/RoutePlanner.h"

#include "core/doc/FloorPlanners.h"

KX_IMPLEMENT_DYNCREATE(CRoutePlanner, CDocumentData)

void CRoutePlanner::AddAreaObstacle(const float corners[4][3], int mode, const CString& name) {
    AreaObstacle area;
    area.name = name;
    area.mode = mode;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) area.corners[i][k] = corners[i][k];
    for (AreaObstacle& existing : m_obstacles) {
        if (existing.name == name) {
            // Overwriting in place keeps the area's position in the list.
            existing = area;
            return;
        }
    }
    m_obstacles.push_back(area);
}

// The pointer leads into the vector, so a later AddAreaObstacle can invalidate it.
const CRoutePlanner::AreaObstacle* CRoutePlanner::FindAreaObstacle(const CString& name) const {
    for (const AreaObstacle& area : m_obstacles)
        if (area.name == name) return &area;
    return nullptr;
}

void CRoutePlanner::PlanRoute(float /*startX*/, float /*startZ*/, float goalX, float goalZ, CGotoAction::Route& out) {
    // Appends without clearing; CGotoAction::PlanPath empties the list beforehand.
    out.push_back({double(goalX), double(goalZ)});
}

CRoutePlanner* GetFloorPlanner(CKorvexDoc* document, int floor) {
    return static_cast<CRoutePlanner*>(GetFloorPlannerData(document, floor));
}
