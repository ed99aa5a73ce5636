/*
 * Keeps the route planners of all living documents in one static table, keyed by document pointer
 * and then by floor index. Planners are made lazily on first request, owned by the table, and
 * freed by replacement, by a shrinking floor count or by release of the document.
 */
#include "core/doc/FloorPlanners.h"

#include <map>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Object.h"

KX_IMPLEMENT_DYNAMIC(CFloorPlannerData, CDocumentData)

namespace {
using FloorList = std::vector<std::unique_ptr<CFloorPlannerData>>;

// The planners of every living document, by floor; a document's entry goes with it.
std::map<const CKorvexDoc*, FloorList>& Planners() {
    static std::map<const CKorvexDoc*, FloorList> planners;
    return planners;
}

// The document's planner list with room for the floor; null for a floor the model does not have.
FloorList* FloorsFor(CKorvexDoc* document, int floor) {
    if (!document || floor < 0 || floor >= document->GetFloorCount()) return nullptr;
    FloorList& floors = Planners()[document];
    // Only grows the list; new slots stay null until a planner is made or installed.
    if (floors.size() <= size_t(floor)) floors.resize(size_t(floor) + 1);
    return &floors;
}
} // namespace

CFloorPlannerData* GetFloorPlannerData(CKorvexDoc* document, int floor) {
    FloorList* floors = FloorsFor(document, floor);
    if (!floors) return nullptr;
    std::unique_ptr<CFloorPlannerData>& planner = (*floors)[size_t(floor)];
    if (!planner) {
        // Checked before creating, so an unregistered class leaves the slot null and a later call
        // tries again.
        if (!CRuntimeClass::FromName("CRoutePlanner")) return nullptr;
        planner.reset(static_cast<CFloorPlannerData*>(CDocumentData::Create("CRoutePlanner")));
        planner->SetDocument(document);
    }
    return planner.get();
}

bool InstallFloorPlannerData(CKorvexDoc* document, int floor, CFloorPlannerData* planner) {
    // Ownership is taken before the floor is checked, so the early return below deletes the
    // planner too.
    std::unique_ptr<CFloorPlannerData> owned(planner);
    FloorList* floors = FloorsFor(document, floor);
    if (!floors) return false;
    if (owned) owned->SetDocument(document);
    (*floors)[size_t(floor)] = std::move(owned);
    return true;
}

int GetFloorPlannerCount(const CKorvexDoc* document) {
    // Uses find rather than indexing, so that counting adds no empty entry for the document.
    const auto found = Planners().find(document);
    if (found == Planners().end()) return 0;
    int count = 0;
    for (const auto& planner : found->second) count += planner ? 1 : 0;
    return count;
}

void RegisterRouteObstacles(CKorvexDoc* document) {
    if (!document) return;
    const int floors = document->GetFloorCount();
    FloorList& list = Planners()[document];
    // Shrinking deletes the planners of floors beyond the count: from 5 floors to 3, slots 3 and 4
    // go.
    if (list.size() > size_t(floors > 0 ? floors : 0)) list.resize(size_t(floors > 0 ? floors : 0));
    for (int floor = 0; floor < floors; ++floor)
        if (CFloorPlannerData* planner = GetFloorPlannerData(document, floor)) planner->ClearObstacles();
    // Starts only after every floor is emptied; clearing later would drop obstacles just
    // registered.
    for (CObject* o : document->GetOutlineList())
        if (auto* element = static_cast<CGLElement*>(o)) element->DrawOutline(nullptr);
}

// The key is a bare address: an entry left behind would be found by a new document allocated
// there.
void ReleaseFloorPlanners(const CKorvexDoc* document) { Planners().erase(document); }
