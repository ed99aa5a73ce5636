#pragma once
// The walking-route planner of one floor, as the document holds it: the document keeps one a floor
// and makes it by its runtime class ("CRoutePlanner", which the worker subsystem registers; the
// worker gives it its type through GetFloorPlanner in worker/motion/RoutePlanner.h).
#include "core/doc/DocumentData.h"

class CFloorPlannerData : public CDocumentData {
    KX_DECLARE_DYNAMIC(CFloorPlannerData)
public:
    // Drops every obstacle the planner holds (before each registration of the obstacles).
    virtual void ClearObstacles() = 0;
    // False only while the planner surely holds nothing to drop (nothing was taken in since it was
    // made or last cleared): the registration at every tick passes such a floor by without a call.
    bool MayHoldObstacles() const { return m_bMayHoldObstacles; }

protected:
    // Set by the planner whenever it takes in an obstacle, an area or a part; cleared with them.
    bool m_bMayHoldObstacles = false;
};
