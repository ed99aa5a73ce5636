#pragma once
// The walking-route planners of a document's floors: one table per floor, made by its runtime class
// ("CRoutePlanner", which the worker subsystem registers) and deleted with the document. The worker
// subsystem gives them their type (GetFloorPlanner in worker/RoutePlanner.h).
#include "core/doc/DocumentData.h"

class CKorvexDoc;

// The document's view of a floor's planner: the obstacles it holds are dropped before every
// registration.
class CFloorPlannerData : public CDocumentData {
    KX_DECLARE_DYNAMIC(CFloorPlannerData)
public:
    virtual void ClearObstacles() = 0;
};

// The planner of the floor, made on first use; null without a document, for a floor the model does
// not have, or when no planner class is registered.
CFloorPlannerData* GetFloorPlannerData(CKorvexDoc* document, int floor);
// Puts a planner of the document's own making on the floor (the document takes it over; the planner
// there before is deleted); false, and the planner deleted, for a floor the model does not have.
bool InstallFloorPlannerData(CKorvexDoc* document, int floor, CFloorPlannerData* planner);
// The planners the document holds: one a floor once they were registered, none a floor the model
// no longer has.
int GetFloorPlannerCount(const CKorvexDoc* document);
// One planner a floor of the model (made where missing, dropped for floors the model no longer
// has), each emptied; then every element of the obstacle list registers its route obstacles, in
// the order the elements joined the list.
void RegisterRouteObstacles(CKorvexDoc* document);
// Deletes the document's planners (the document's destructor).
void ReleaseFloorPlanners(const CKorvexDoc* document);
