/*
 * Takes an agent through a list of points in space, each with its own horizontal and vertical
 * speed. Advance has NextPoint free the finished point and take the next from the list, then
 * StepToPoint turns and moves the agent, until the time runs out (0) or no point is left (1). The
 * current point is outside the list, and the action owns both.
 */
#include "worker/PointListClimbAction.h"

#include <cmath>

#include "core/GLElement.h"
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
    // The points held so far are owned, so they are freed before the loaded ones take their place.
    Clear();
    auto* current = static_cast<CXYZPointForClimb*>(ar.ReadObject(RUNTIME_CLASS(CXYZPointForClimb)));
    // The current point and the list are deleted separately, so no point may belong to both.
    if (current && !ar.ClaimObject(current)) CArchive::Throw(CArchiveException::badIndex, "climb point owned twice");
    m_pCurrentPoint = current;
    m_turnAction.Serialize(ar);
    SerializeOwnedObList(ar, m_listPoints);
}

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
    if (!m_pCurrentPoint && !NextPoint(agent->GetYRotation(), agent->GetX(), agent->GetZ())) return 1;
    for (;;) {
        if (!StepToPoint(agent, time)) return 0;
        if (!NextPoint(agent->GetYRotation(), agent->GetX(), agent->GetZ())) return 1;
    }
}

int CPointListClimbAction::StepToPoint(CGLElement* agent, float& time) {
    const CXYZPointForClimb& p = *m_pCurrentPoint;
    float turnTime = time;
    float heading = agent->GetYRotation();
    m_turnAction.Advance(turnTime, heading, 0);
    agent->SetYRotation(heading);
    const float used = time - turnTime;
    // Half of the turning time counts: if 0.4 of 1 second goes into the turn, 0.8 is left for
    // moving.
    if (used > 0.0f) time -= used * 0.5f;

    // Horizontal move on one copy of the time.
    float tH = time;
    float x = agent->GetX(), z = agent->GetZ();
    const float dx = float(p.m_dX) - x, dz = float(p.m_dZ) - z;
    const float a = std::sqrt(dx * dx + dz * dz);
    const float dH = tH * float(p.m_dHorizontalSpeed);
    int horizontal = 0;
    if (a > dH) {
        x += dx / a * dH;
        z += dz / a * dH;
        tH = 0.0f;
    } else {
        tH -= a / float(p.m_dHorizontalSpeed);
        if (tH < 0.0f) tH = 0.0f;
        x = float(p.m_dX);
        z = float(p.m_dZ);
        horizontal = 1;
    }
    // Vertical move on another copy.
    float tV = time;
    float y = agent->GetY();
    const float diff = float(p.m_dY) - y;
    const float dV = tV * float(p.m_dVerticalSpeed);
    int vertical = 0;
    if (std::fabs(diff) > dV) {
        y += diff > 0.0f ? dV : -dV;
        tV = 0.0f;
    } else {
        tV -= std::fabs(diff) / float(p.m_dVerticalSpeed);
        if (tV < 0.0f) tV = 0.0f;
        y = float(p.m_dY);
        vertical = 1;
    }
    agent->SetX(x);
    agent->SetZ(z);
    agent->SetY(y);
    // The direction with the higher speed decides arrival and time left, the horizontal one on a
    // tie; once it arrives, the other is set to its goal. With speeds 1 horizontal and 0.5
    // vertical, 3 seconds and a point 1 away and 2 up, the climb covers 1.5, but the walk is done
    // after 1 second, so the height jumps to the goal and 2 seconds remain.
    if (p.m_dVerticalSpeed > p.m_dHorizontalSpeed) {
        time = tV;
        if (vertical) agent->SetXZ(float(p.m_dX), float(p.m_dZ));
        return vertical;
    }
    time = tH;
    if (horizontal) agent->SetY(float(p.m_dY));
    return horizontal;
}
