/*
 * Answers where a load stands by shifting its x by nothing or by one load length either way and
 * mapping that point through ChildPointToWorld; the straight conveyor's answer is the fallback.
 */
#include "devices/conveyors/turns/LoadPathConveyer.h"

#include "core/Vect3f.h"

bool CLoadPathConveyer::LoadPointOnPath(CGLElement* load, float ahead, float* x, float* y, float* z) {
    CVect3f p(load->GetX() + ahead, load->GetY(), load->GetZ());
    // The outputs stay untouched on failure, leaving them to the fallback.
    if (ChildPointToWorld(p, load) != 1) return false;
    *x = float(p.x), *y = float(p.y), *z = float(p.z);
    return true;
}

void CLoadPathConveyer::GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) {
    if (!LoadPointOnPath(load, 0.0f, x, y, z)) CGLConveyer::GetLoadPositionFor(load, x, y, z);
}

void CLoadPathConveyer::GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) {
    if (!LoadPointOnPath(load, load->GetLength(), x, y, z)) CGLConveyer::GetLoadPositionFor2(load, x, y, z);
}

void CLoadPathConveyer::GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) {
    if (!LoadPointOnPath(load, -load->GetLength(), x, y, z)) CGLConveyer::GetLoadPositionFor3(load, x, y, z);
}
