#pragma once
// CRoutePlanner: the walking-route planner of one floor. This is its least form: it records the
// area obstacles that devices register (a stock's plate, with its pass-through mode and name) and
// plans the straight route (the goal alone, as the planner does when no obstacle is in the way);
// routes around the obstacles come with the planner itself. The document keeps one planner per
// floor (GetFloorPlanner below).
#include <vector>

#include "worker/GotoAction.h"

#include "core/doc/DocumentData.h"
#include "fw/String.h"

class CRoutePlanner : public CDocumentData {
    KX_DECLARE_DYNCREATE(CRoutePlanner)
public:
    // One area obstacle: four corners (x, y, z) in world coordinates, walking through it 0 allowed,
    // 1 usual, 2 forbidden, and the name of the element that registered it.
    struct AreaObstacle {
        CString name;
        int mode = 1;
        float corners[4][3] = {};
    };

    CRoutePlanner() = default;

    void SetDocument(CKorvexDoc* doc) override { m_pDoc = doc; }

    // Records the area; an area of the same name registered before is replaced.
    void AddAreaObstacle(const float corners[4][3], int mode, const CString& name);
    const std::vector<AreaObstacle>& GetAreaObstacles() const { return m_obstacles; }
    // The obstacle of that name, or null.
    const AreaObstacle* FindAreaObstacle(const CString& name) const;

    // The three steps of every plan: the walker's clearance, the named parts that the route may
    // use (selection mode and two pairs of device name and aisle group), then the route from the
    // start to the goal, appended to the list (the start itself is never part of it).
    virtual void SetClearance(float clearance) { m_fClearance = clearance; }
    virtual void SelectNamedParts(float startX, float startZ, float goalX, float goalZ, int selectionMode,
                                  const CString& name1, const CString& name2, const CString& name3,
                                  const CString& name4, int closedFlag) {}
    virtual void PlanRoute(float startX, float startZ, float goalX, float goalZ, CGotoAction::Route& out);
    float GetClearance() const { return m_fClearance; }

private:
    CKorvexDoc* m_pDoc = nullptr;
    std::vector<AreaObstacle> m_obstacles;
    float m_fClearance = 0.0f;
};

// The planner of a document's floor (made on first use), or null.
CRoutePlanner* GetFloorPlanner(CKorvexDoc* document, int floor);
