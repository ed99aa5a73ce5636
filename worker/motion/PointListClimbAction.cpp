#include "worker/motion/PointListClimbAction.h"

#include <cmath>

#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "worker/motion/AgentGroup.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CPointListClimbAction, CObject, VERSIONABLE_SCHEMA | 1)

void CPointListClimbAction::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        ar.WriteObject(m_pCurrentPoint);
        m_turnAction.Serialize(ar);
        SerializeObList(ar, m_listPoints);
        return;
    }
    int32_t version = 0;
    ar >> version;
    Clear();
    auto* current = static_cast<CXYZPointForClimb*>(ar.ReadObject(RUNTIME_CLASS(CXYZPointForClimb)));
    if (current && !ar.ClaimObject(current)) CArchive::Throw(CArchiveException::badIndex, "climb point owned twice");
    m_pCurrentPoint = current;
    m_turnAction.Serialize(ar);
    SerializeOwnedObList(ar, m_listPoints);
}

namespace {

// The element that actually moves: a group that leads the agent moves in its place.
CGLElement* MovingElement(CGLElement* agent) {
    CGLElement* group = LeadingGroup(agent);
    return group ? group : agent;
}

// Moves a distance at a speed within the time: 1 when the distance is covered, with the time left
// in place; 0 when the time ran out (the time becomes 0), with the part covered in |moved|. A zero
// distance is covered at once and takes no time; a speed not above 0 never covers a positive one.
int MoveAlong(float distance, double speed, float& time, float& moved) {
    moved = 0.0f;
    if (distance <= 0.0f) return 1;
    if (speed <= 0.0) {
        time = 0.0f;
        return 0;
    }
    const float most = time * float(speed);
    if (distance > most) {
        moved = most;
        time = 0.0f;
        return 0;
    }
    time -= distance / float(speed);
    if (time < 0.0f) time = 0.0f;
    moved = distance;
    return 1;
}

}  // namespace

void CPointListClimbAction::Clear() {
    delete m_pCurrentPoint;
    m_pCurrentPoint = nullptr;
    while (!m_listPoints.IsEmpty()) delete m_listPoints.RemoveHead();
}

int CPointListClimbAction::NextPoint(float fallback, float x, float z) {
    delete m_pCurrentPoint;
    m_pCurrentPoint = nullptr;
    if (m_listPoints.IsEmpty()) return 0;
    m_pCurrentPoint = m_listPoints.RemoveHead();
    m_turnAction.AimAt(0, fallback, x, z, float(m_pCurrentPoint->m_dX), float(m_pCurrentPoint->m_dZ));
    return 1;
}

int CPointListClimbAction::Advance(CGLElement* agent, float& time) {
    CGLElement* mover = MovingElement(agent);
    if (!m_pCurrentPoint && !NextPoint(mover->GetYRotation(), mover->GetX(), mover->GetZ())) return 1;
    for (;;) {
        if (!StepToPoint(mover, time)) return 0;
        if (!NextPoint(mover->GetYRotation(), mover->GetX(), mover->GetZ())) return 1;
    }
}

int CPointListClimbAction::StepToPoint(CGLElement* agent, float& time) {
    const CXYZPointForClimb& p = *m_pCurrentPoint;
    float turnTime = time;
    float heading = agent->GetYRotation();
    m_turnAction.Advance(turnTime, heading, 0);
    agent->SetYRotation(heading);
    const float used = time - turnTime;
    if (used > 0.0f) time -= used * 0.5f;

    // Horizontal move on one copy of the time.
    float tH = time;
    float x = agent->GetX(), z = agent->GetZ();
    const float dx = float(p.m_dX) - x, dz = float(p.m_dZ) - z;
    const float a = std::sqrt(dx * dx + dz * dz);
    float step = 0.0f;
    const int horizontal = MoveAlong(a, p.m_dHorizontalSpeed, tH, step);
    if (horizontal) {
        x = float(p.m_dX);
        z = float(p.m_dZ);
    } else if (step > 0.0f) {
        x += dx / a * step;
        z += dz / a * step;
    }
    // Vertical move on another copy.
    float tV = time;
    float y = agent->GetY();
    const float diff = float(p.m_dY) - y;
    const int vertical = MoveAlong(std::fabs(diff), p.m_dVerticalSpeed, tV, step);
    if (vertical)
        y = float(p.m_dY);
    else
        y += diff > 0.0f ? step : -step;
    agent->SetX(x);
    agent->SetZ(z);
    agent->SetY(y);
    // The faster axis decides.
    if (p.m_dVerticalSpeed > p.m_dHorizontalSpeed) {
        time = tV;
        if (vertical) {
            agent->SetX(float(p.m_dX));
            agent->SetZ(float(p.m_dZ));
        }
        return vertical;
    }
    time = tH;
    if (horizontal) agent->SetY(float(p.m_dY));
    return horizontal;
}
