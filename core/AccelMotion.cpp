#include "core/AccelMotion.h"

#include <algorithm>
#include <cmath>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CAccelMotion, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// Stand-in for speeds and accelerations that are not positive, so that nothing divides by zero.
constexpr double kLeastRate = 0.002;

double PositiveOrLeast(double v) { return v > 0 ? v : kLeastRate; }
double NotNegative(double v) { return v < 0 ? 0.0 : v; }
} // namespace

CAccelMotion::CAccelMotion() = default;

void CAccelMotion::SetProfile(double speed, double accel, double finishSlowLength, double finishSlowTime) {
    SetProfileAt(speed, accel, 0.0, 0.0, accel, finishSlowLength, finishSlowTime, 0);
}

bool CAccelMotion::SetProfileAt(double speed, double upAccel, double startSlowLength, double startSlowTime,
                                double downAccel, double finishSlowLength, double finishSlowTime, int i) {
    return m_values.SetProfileValues(PositiveOrLeast(speed), PositiveOrLeast(upAccel),
                                     NotNegative(startSlowLength), NotNegative(startSlowTime),
                                     PositiveOrLeast(downAccel), NotNegative(finishSlowLength),
                                     NotNegative(finishSlowTime), i);
}

CAccelMotion::Profile CAccelMotion::CurrentProfile() const {
    int count = m_values.GetProfileCount();
    if (count == 0) return Profile{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};   // the values of a new table
    int i = (m_nProfile >= 0 && m_nProfile < count) ? m_nProfile : 0;
    return Profile{m_values.m_aSpeed[i],           m_values.m_aUpAccel[i],
                   m_values.m_aDownAccel[i],       m_values.m_aStartSlowLength[i],
                   m_values.m_aFinishSlowLength[i], m_values.GetStartSlowSpeed(i),
                   m_values.GetFinishSlowSpeed(i)};
}

void CAccelMotion::PlanMove(double target) {
    const Profile p = CurrentProfile();
    m_dStart = m_dPosition;
    m_dTarget = target;
    m_dSpeed = 0;
    const double dir = target > m_dStart ? 1.0 : -1.0;
    const double h = std::fabs(target - m_dStart);

    const double accelLength = RampDistance(p.startSlowSpeed, p.speed, p.upAccel);
    const double decelLength = RampDistance(p.finishSlowSpeed, p.speed, p.downAccel);
    const double slowSum = p.startSlowLength + p.finishSlowLength;

    if (slowSum >= h) {
        // Creep only: the move is shared between slow start and slow finish by their lengths.
        m_dPeakSpeed = p.finishSlowSpeed;
        double split = slowSum > 0 ? m_dStart + dir * h * p.startSlowLength / slowSum : m_dStart;
        m_dStartSlowEnd = m_dAccelEnd = m_dDecelStart = m_dFinishSlowStart = split;
        return;
    }
    if (slowSum + decelLength + accelLength > h) {
        // Too short for the top speed: accelerate to the peak and decelerate at once.
        double peak = 0, rampLength = 0;
        PeakSpeed(p.startSlowSpeed, p.finishSlowSpeed, p.upAccel, p.downAccel, h - slowSum, &peak,
                  &rampLength);
        m_dPeakSpeed = peak;
        m_dStartSlowEnd = m_dStart + dir * p.startSlowLength;
        m_dAccelEnd = m_dStartSlowEnd + dir * rampLength;
        m_dDecelStart = m_dAccelEnd;
    } else {
        m_dPeakSpeed = p.speed;
        m_dStartSlowEnd = m_dStart + dir * p.startSlowLength;
        m_dAccelEnd = m_dStart + dir * (accelLength + p.startSlowLength);
        m_dDecelStart = target - dir * (decelLength + p.finishSlowLength);
    }
    m_dFinishSlowStart = target - dir * p.finishSlowLength;
}

int CAccelMotion::Advance(float* pTime) {
    const Profile p = CurrentProfile();
    m_dPosition = std::clamp(m_dPosition, std::min(m_dStart, m_dTarget), std::max(m_dStart, m_dTarget));
    auto ahead = [this](double end) { return std::fabs(end - m_dStart) > std::fabs(m_dPosition - m_dStart); };

    if (p.startSlowSpeed > 0 && ahead(m_dStartSlowEnd)) {
        m_dSpeed = p.startSlowSpeed;
        if (!MoveAtSpeed(pTime, p.startSlowSpeed, m_dStartSlowEnd, &m_dPosition)) return 0;
    }
    if (ahead(m_dAccelEnd) &&
        !RampToSpeed(pTime, p.upAccel, m_dPeakSpeed, m_dAccelEnd, &m_dSpeed, &m_dPosition))
        return 0;
    if (ahead(m_dDecelStart)) {
        m_dSpeed = m_dPeakSpeed;
        if (!MoveAtSpeed(pTime, m_dPeakSpeed, m_dDecelStart, &m_dPosition)) return 0;
    }
    if (ahead(m_dFinishSlowStart) &&
        !RampToSpeed(pTime, p.downAccel, p.finishSlowSpeed, m_dFinishSlowStart, &m_dSpeed, &m_dPosition))
        return 0;

    m_dSpeed = p.finishSlowSpeed;
    if (p.finishSlowSpeed > 0) return MoveAtSpeed(pTime, p.finishSlowSpeed, m_dTarget, &m_dPosition);
    m_dPosition = m_dTarget;
    return 1;
}

bool CAccelMotion::IsAt(double x) const { return std::fabs(m_dPosition - x) < 0.001; }

void CAccelMotion::SetLegacyProfile(double speed, double downAccel, double finishSlowLength,
                                    double finishSlowTime) {
    if (m_values.GetProfileCount() == 0) m_values.SetProfileCount(1);
    m_values.SetProfileValues(speed, downAccel, 0.0, 0.0, downAccel, finishSlowLength, finishSlowTime, 0);
}

std::array<double*, 9> CAccelMotion::StateFields() {
    return {&m_dPosition,    &m_dSpeed,     &m_dStart,       &m_dTarget,       &m_dPeakSpeed,
            &m_dStartSlowEnd, &m_dAccelEnd, &m_dDecelStart, &m_dFinishSlowStart};
}

void CAccelMotion::SerializeState(CArchive& ar) {
    for (double* v : StateFields()) {
        if (ar.IsStoring()) ar << *v;
        else ar >> *v;
    }
}

void CAccelMotion::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(4);
        SerializeState(ar);
        ar << int32_t(m_nProfile);
        m_values.Serialize(ar);
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version <= 1) {
        float f[13];
        for (float& x : f) ar >> x;
        SetLegacyProfile(f[0], f[1], f[2], f[3]);
        int k = 4;
        for (double* v : StateFields()) *v = f[k++];
    } else if (version == 2) {
        double v[4];
        for (double& x : v) ar >> x;
        SetLegacyProfile(v[0], v[1], v[2], v[3]);
        SerializeState(ar);
    } else if (version == 3) {
        SerializeValueArray(ar, m_values.m_aSpeed);
        SerializeValueArray(ar, m_values.m_aDownAccel);
        SerializeValueArray(ar, m_values.m_aFinishSlowLength);
        SerializeValueArray(ar, m_values.m_aFinishSlowTime);
        SerializeState(ar);
        SerializeValueArray(ar, m_values.m_aUpAccel);
        SerializeValueArray(ar, m_values.m_aStartSlowLength);
        SerializeValueArray(ar, m_values.m_aStartSlowTime);
        int32_t profile = 0;
        ar >> profile;
        m_nProfile = profile;
        m_values.m_nProfileCount = m_values.GetProfileCount();
    } else {
        SerializeState(ar);
        int32_t profile = 0;
        ar >> profile;
        m_nProfile = profile;
        m_values.Serialize(ar);
    }
    m_nVersion = 4;
    // A profile index the table does not hold would be read past the arrays: use profile 0.
    if (m_nProfile < 0 || m_nProfile >= m_values.GetProfileCount()) m_nProfile = 0;
}

int MoveAtSpeed(float* pTime, double speed, double target, double* pPos) {
    const double s = std::fabs(speed);
    const double reach = s * *pTime;
    const double gap = target - *pPos;
    if (std::fabs(gap) > reach) {
        *pPos += gap > 0 ? reach : -reach;
        *pTime = 0;
        return 0;
    }
    // Already on the target: no time is used (and a zero speed is never divided by).
    if (gap != 0) *pTime = float(*pTime - std::fabs(gap) / s);
    if (*pTime < 0) *pTime = 0;
    *pPos = target;
    return 1;
}

int MoveAtSpeedF(float* pTime, double speed, double target, float* pPos) {
    double pos = *pPos;
    int reached = MoveAtSpeed(pTime, speed, target, &pos);
    *pPos = float(pos);
    return reached;
}

int RampToSpeed(float* pTime, double accel, double targetSpeed, double phaseEnd, double* pSpeed,
                double* pPos) {
    targetSpeed = PositiveOrLeast(targetSpeed);
    *pSpeed = PositiveOrLeast(*pSpeed);
    accel = PositiveOrLeast(accel);
    const double t = *pTime;
    const double dv = t * accel;
    const double diff = targetSpeed - *pSpeed;
    if (std::fabs(diff) > dv) {
        double distance;
        if (diff > 0) {
            distance = t * dv * 0.5 + t * *pSpeed;
            *pSpeed += dv;
        } else {
            distance = t * *pSpeed - t * dv * 0.5;
            *pSpeed -= dv;
        }
        *pPos += phaseEnd < *pPos ? -distance : distance;
        *pTime = 0;
        return 0;
    }
    *pTime = float(*pTime - std::fabs(diff) / accel);
    if (*pTime < 0) *pTime = 0;
    *pSpeed = targetSpeed;
    *pPos = phaseEnd;
    return 1;
}

double RampDistance(double u, double u2, double a) {
    a = PositiveOrLeast(a);
    return std::fabs((u2 * u2 - u * u) / (2 * a));
}

bool PeakSpeed(double startSpeed, double endSpeed, double accel, double decel, double distance,
               double* pPeak, double* pAccelDistance) {
    accel = PositiveOrLeast(accel);
    decel = PositiveOrLeast(decel);
    const double peak = std::sqrt((startSpeed * startSpeed / accel + endSpeed * endSpeed / decel + 2 * distance) /
                                  (1 / accel + 1 / decel));
    *pPeak = peak;
    *pAccelDistance = (peak - startSpeed) / accel * (peak + startSpeed) * 0.5;
    return true;
}
