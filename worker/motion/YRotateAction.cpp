#include "worker/motion/YRotateAction.h"

#include <cmath>

#include "core/GeometryUtil.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CYRotateAction, CObject, VERSIONABLE_SCHEMA | 1)

float ComputeHeading(float base, int reverse, float fallback, float x0, float z0, float x1, float z1) {
    if (std::fabs(x1 - x0) < 0.001f && std::fabs(z1 - z0) < 0.001f) return NormalizeAngle180(fallback);
    float heading;
    if (x1 == x0) {
        heading = z1 > z0 ? base : base + 180.0f;
    } else {
        heading = base - float(std::atan((z1 - z0) / (x1 - x0))) * 57.295776f + 90.0f;
        if (x1 < x0) heading += 180.0f;
    }
    if (reverse) heading += 180.0f;
    return NormalizeAngle180(heading);
}

void CYRotateAction::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_fGoal << m_fSpeed;
        return;
    }
    int32_t version = 0;
    ar >> version >> m_fGoal >> m_fSpeed;
}

void CYRotateAction::AimAt(int reverse, float fallback, float x0, float z0, float x1, float z1) {
    m_fGoal = m_fStart = ComputeHeading(m_fBase, reverse, fallback, x0, z0, x1, z1);
}

void CYRotateAction::TurnAside(float heading) {
    const float d = NormalizeAngle180(heading - m_fGoal);
    m_fStart = m_fGoal;
    m_fGoal += (d >= -180.0f && d < 0.0f) ? -90.0f : 90.0f;
}

int CYRotateAction::Advance(float& time, float& heading, int reverse) {
    const float target = reverse ? NormalizeAngle180(m_fGoal + 180.0f) : m_fGoal;
    if (heading == target) return 1;
    const float most = time * m_fSpeed * 90.0f;
    const float d = NormalizeAngle180(target - heading);
    if (std::fabs(d) <= most) {
        time -= std::fabs(d) / (m_fSpeed * 90.0f);
        if (time < 0.0f) time = 0.0f;
        heading = target;
        return 1;
    }
    heading = d > 0.0f ? heading + most : heading - most;
    time = 0.0f;
    return 0;
}
