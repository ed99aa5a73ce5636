#pragma once
// The walking-route planners of a document's floors: one table per floor, made on first use by
// its runtime class ("CRoutePlanner", which the worker subsystem registers) and deleted with the
// document. The worker subsystem gives them their type (GetFloorPlanner in worker/RoutePlanner.h).
class CDocumentData;
class CKorvexDoc;

// The planner of the floor, made on first use; null without a document, for a floor the model does
// not have, or when no planner class is registered.
CDocumentData* GetFloorPlannerData(CKorvexDoc* document, int floor);
// Puts a planner of the document's own making on the floor (the document takes it over; the planner
// there before is deleted); false, and the planner deleted, for a floor the model does not have.
bool InstallFloorPlannerData(CKorvexDoc* document, int floor, CDocumentData* planner);
// Deletes the document's planners (the document's destructor).
void ReleaseFloorPlanners(const CKorvexDoc* document);
