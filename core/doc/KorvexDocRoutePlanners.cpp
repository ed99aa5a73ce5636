// The document's route planners, one a floor.
#include "core/GLElement.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Object.h"

KX_IMPLEMENT_DYNAMIC(CFloorPlannerData, CDocumentData)

CFloorPlannerData* CKorvexDoc::GetRoutePlanner(int floor) {
    if (floor < 0 || floor >= GetFloorCount()) return nullptr;
    if (m_aRoutePlanners.size() <= size_t(floor)) m_aRoutePlanners.resize(size_t(floor) + 1);
    std::unique_ptr<CFloorPlannerData>& planner = m_aRoutePlanners[size_t(floor)];
    if (!planner) {
        if (!CRuntimeClass::FromName("CRoutePlanner")) return nullptr;
        planner.reset(static_cast<CFloorPlannerData*>(CDocumentData::Create("CRoutePlanner")));
        planner->SetDocument(this);
    }
    return planner.get();
}

bool CKorvexDoc::InstallRoutePlanner(int floor, CFloorPlannerData* planner) {
    std::unique_ptr<CFloorPlannerData> owned(planner);
    if (floor < 0 || floor >= GetFloorCount()) return false;
    if (m_aRoutePlanners.size() <= size_t(floor)) m_aRoutePlanners.resize(size_t(floor) + 1);
    if (owned) owned->SetDocument(this);
    m_aRoutePlanners[size_t(floor)] = std::move(owned);
    return true;
}

int CKorvexDoc::GetRoutePlannerCount() const {
    int count = 0;
    for (const auto& planner : m_aRoutePlanners) count += planner ? 1 : 0;
    return count;
}

void CKorvexDoc::RegisterRouteObstacles() {
    const int floors = GetFloorCount() > 0 ? GetFloorCount() : 0;
    // A slot a floor, so that no planner made below moves the others.
    if (m_aRoutePlanners.size() != size_t(floors)) m_aRoutePlanners.resize(size_t(floors));
    const std::unique_ptr<CFloorPlannerData>* const slots = m_aRoutePlanners.data();
    for (int floor = 0; floor < floors; ++floor) {
        // The planners are made at the first tick; later ticks find them made, and pass by a floor
        // whose planner holds nothing.
        CFloorPlannerData* planner = slots[floor].get();
        if (!planner) planner = GetRoutePlanner(floor);
        if (planner && planner->MayHoldObstacles()) planner->ClearObstacles();
    }
    for (CObject* o : GetOutlineList())
        if (auto* element = static_cast<CGLElement*>(o)) element->DrawOutline(nullptr);
}
