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
