#include "core/doc/FloorPlanners.h"

#include <map>
#include <memory>
#include <vector>

#include "core/doc/DocumentData.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Object.h"

namespace {
// The planners of every living document, by floor; a document's entry goes with it.
std::map<const CKorvexDoc*, std::vector<std::unique_ptr<CDocumentData>>>& Planners() {
    static std::map<const CKorvexDoc*, std::vector<std::unique_ptr<CDocumentData>>> planners;
    return planners;
}
} // namespace

CDocumentData* GetFloorPlannerData(CKorvexDoc* document, int floor) {
    if (!document || floor < 0 || floor >= document->GetFloorCount()) return nullptr;
    std::vector<std::unique_ptr<CDocumentData>>& floors = Planners()[document];
    if (floors.size() <= size_t(floor)) floors.resize(size_t(floor) + 1);
    std::unique_ptr<CDocumentData>& planner = floors[size_t(floor)];
    if (!planner) {
        const CRuntimeClass* cls = CRuntimeClass::FromName("CRoutePlanner");
        if (!cls) return nullptr;
        planner.reset(CDocumentData::Create("CRoutePlanner"));
        planner->SetDocument(document);
    }
    return planner.get();
}

bool InstallFloorPlannerData(CKorvexDoc* document, int floor, CDocumentData* planner) {
    std::unique_ptr<CDocumentData> owned(planner);
    if (!document || floor < 0 || floor >= document->GetFloorCount()) return false;
    std::vector<std::unique_ptr<CDocumentData>>& floors = Planners()[document];
    if (floors.size() <= size_t(floor)) floors.resize(size_t(floor) + 1);
    if (owned) owned->SetDocument(document);
    floors[size_t(floor)] = std::move(owned);
    return true;
}

void ReleaseFloorPlanners(const CKorvexDoc* document) { Planners().erase(document); }
