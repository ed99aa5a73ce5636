/*
 * Models one straight flight from the element's floor to the next one up and works out the climb
 * for a walker. GetClimbRoute checks the floors with JoinsFloors, takes both ends from
 * GetEntryPoint and appends two climb points, the near entry and then the far one. Ends given to
 * SetEntryPoint replace the computed ones until Init clears them.
 */
#include "worker/GLStraightStairway.h"

#include <cmath>

#include "worker/XYZPointForClimb.h"

KX_IMPLEMENT_SERIAL(CGLStraightStairway, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr float kLandingLength = 1.2f;
}

// The qualified name shows that this class's Init runs; during construction a derived override
// would not be reached.
CGLStraightStairway::CGLStraightStairway() { CGLStraightStairway::Init(); }

int CGLStraightStairway::Init() {
    m_fLength = 4.0f;
    m_fHeight = 3.0f;
    m_fWidth = 1.2f;
    m_bEntrySet[0] = m_bEntrySet[1] = false;
    return 0;
}

void CGLStraightStairway::GetEntryPoint(int end, float* x, float* y, float* z) {
    const int e = end ? 1 : 0;
    if (m_bEntrySet[e]) {
        *x = m_fEntry[e][0];
        *y = m_fEntry[e][1];
        *z = m_fEntry[e][2];
        return;
    }
    // Half a width to the left of the landing's middle, on the floor of that end.
    const float along = (m_fLength + kLandingLength) / 2.0f;
    *x = m_fPositionX + (e ? along : -along);
    *y = m_fPositionY + (e ? m_fHeight : 0.0f);
    *z = m_fPositionZ - m_fWidth;
}

void CGLStraightStairway::SetEntryPoint(int end, float x, float y, float z) {
    const int e = end ? 1 : 0;
    m_fEntry[e][0] = x;
    m_fEntry[e][1] = y;
    m_fEntry[e][2] = z;
    m_bEntrySet[e] = true;
}

bool CGLStraightStairway::JoinsFloors(int floorA, int floorB) {
    const int lower = GetFloor();
    return (floorA == lower && floorB == lower + 1) || (floorA == lower + 1 && floorB == lower);
}

int CGLStraightStairway::GetClimbRoute(int fromFloor, int toFloor, CListT<CXYZPointForClimb*>& list, float v,
                                       float* x, float* y, float* z) {
    if (fromFloor == toFloor || !JoinsFloors(fromFloor, toFloor)) return 0;
    const int fromEnd = fromFloor == GetFloor() ? 0 : 1;
    float sx = 0, sy = 0, sz = 0, tx = 0, ty = 0, tz = 0;
    GetEntryPoint(fromEnd, &sx, &sy, &sz);
    GetEntryPoint(1 - fromEnd, &tx, &ty, &tz);
    const double horizontal = 0.6 * v;
    // The points are created with new and not freed here, so they are left to the user of the
    // list.
    list.AddTail(new CXYZPointForClimb(sx, sy, sz, horizontal, 0.0));
    // Along the flight the horizontal and the vertical move end together.
    const double run = std::sqrt(double(tx - sx) * (tx - sx) + double(tz - sz) * (tz - sz));
    const double rise = std::fabs(double(ty - sy));
    const double slope = std::sqrt(run * run + rise * rise);
    const double along = 0.5 * v;
    // With v 1, run 4 and rise 3 the slope is 5 and the speeds are 0.4 and 0.3, so both moves take
    // 10. A zero run skips the division.
    const double hSpeed = run > 0.0 ? along * run / slope : along;
    const double vSpeed = slope > 0.0 ? along * rise / slope : 0.0;
    list.AddTail(new CXYZPointForClimb(tx, ty, tz, hSpeed, vSpeed));
    *x = sx;
    *y = sy;
    *z = sz;
    return 1;
}
