#include "devices/lifting/GLLifter.h"

KX_IMPLEMENT_SERIAL(CGLLifter, CGLElement, VERSIONABLE_SCHEMA | 1)

void CGLLifter::Serialize(CArchive& ar) { CGLElement::Serialize(ar); }

void CGLLifter::GetFloorPoint(int floor, int output, float* x, float* y, float* z) {
    const std::map<int, Point>& points = output ? m_outPoints : m_inPoints;
    if (auto at = points.find(floor); at != points.end()) {
        *x = at->second.x;
        *y = at->second.y;
        *z = at->second.z;
        return;
    }
    if (output) GetExitPosition(x, y, z);
    else GetEntryPosition(0, x, y, z);
}

void CGLLifter::SetFloorPoint(int floor, int output, float x, float y, float z) {
    (output ? m_outPoints : m_inPoints)[floor] = Point{x, y, z};
}

int CGLLifter::CallToFloor(int floor) {
    if (floor < 1 || floor > m_nFloorCount) return 0;
    m_nTargetFloor = floor;
    return 1;
}

CGLElement* CGLLifter::GetLoadOnFloor(int floor) const {
    for (const auto& [load, at] : m_floorOfLoad)
        if (at == floor) return load;
    return nullptr;
}

int CGLLifter::PutLoadOnFloor(CGLElement* load, int floor, int mode) {
    if (floor < 1 || floor > m_nFloorCount || GetLoadOnFloor(floor)) return 0;
    if (!load) return mode == 1 ? 1 : 0;
    if (mode != 0) return 0;
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    m_floorOfLoad[load] = floor;
    return 1;
}

CGLElement* CGLLifter::TakeLoadFromFloor(int floor) {
    CGLElement* load = GetLoadOnFloor(floor);
    if (!load) return nullptr;
    m_floorOfLoad.erase(load);
    m_lstChildren.RemoveValue(load);
    load->SetParent(nullptr);
    return load;
}

CGLElement* CGLLifter::TakeFromPalletOnFloor(int floor) {
    CGLElement* pallet = GetLoadOnFloor(floor);
    if (!pallet || pallet->GetChildList()->IsEmpty()) return nullptr;
    auto* load = static_cast<CGLElement*>(pallet->GetChildList()->RemoveHead());
    load->SetParent(nullptr);
    return load;
}

void CGLLifter::RemoveReference(CGLElement* element) {
    m_floorOfLoad.erase(element);
    CGLElement::RemoveReference(element);
}
