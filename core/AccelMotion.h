#pragma once
// One-axis motion profile: a move from the current position to a target with an optional slow
// start at constant speed, acceleration to the top speed, cruise, deceleration and an optional
// slow finish at constant speed. A device plans a move once and then lets every sub-step consume
// its time with Advance, which moves m_dPosition and tells when the target has been reached.
#include <array>

#include "core/AccelMotionValues.h"
#include "fw/Object.h"

class CAccelMotion : public CObject {
    KX_DECLARE_SERIAL(CAccelMotion)
public:
    CAccelMotion();

    // Profile 0: speed, acceleration (also used as deceleration) and slow finish; no slow start.
    // Speed and acceleration that are not positive become 0.002, negative length or time 0.
    void SetProfile(double speed, double accel, double finishSlowLength, double finishSlowTime);
    // Profile i with all seven values (same replacements); false when i is not in the table.
    bool SetProfileAt(double speed, double upAccel, double startSlowLength, double startSlowTime,
                      double downAccel, double finishSlowLength, double finishSlowTime, int i);

    // Plans a move from m_dPosition to target with profile m_nProfile; the speed starts at 0.
    void PlanMove(double target);
    // Moves along the planned move for at most *pTime seconds. 1 when the target is reached
    // (*pTime holds the time left over), 0 when the time ran out first (*pTime is 0).
    int Advance(float* pTime);
    // True when the position is within 0.001 of x.
    bool IsAt(double x) const;

    // The record inside the owning device's record (version 4; versions 1 to 3 are read).
    void Serialize(CArchive& ar) override;

    CAccelMotionValues m_values;
    int m_nProfile = 0;
    double m_dPosition = 0;
    double m_dSpeed = 0;
    double m_dStart = 0;
    double m_dTarget = 0;
    double m_dPeakSpeed = 0;
    double m_dStartSlowEnd = 0;
    double m_dAccelEnd = 0;
    double m_dDecelStart = 0;
    double m_dFinishSlowStart = 0;
    int m_nVersion = 4;

private:
    struct Profile {
        double speed, upAccel, downAccel, startSlowLength, finishSlowLength;
        double startSlowSpeed, finishSlowSpeed;
    };
    // The values of the profile in use (profile 0 when m_nProfile is not in the table).
    Profile CurrentProfile() const;
    void SetLegacyProfile(double speed, double downAccel, double finishSlowLength, double finishSlowTime);
    // The nine state values in their stored order.
    std::array<double*, 9> StateFields();
    void SerializeState(CArchive& ar);
};

// Constant-speed motion of *pPos towards target at |speed|: 1 and the time left in *pTime when the
// target is reached, 0 (time used up, *pTime = 0) otherwise.
int MoveAtSpeed(float* pTime, double speed, double target, double* pPos);
int MoveAtSpeedF(float* pTime, double speed, double target, float* pPos);
// Accelerates or decelerates *pSpeed towards targetSpeed, moving *pPos towards phaseEnd: 1 when the
// speed is reached (the position is then phaseEnd and *pTime holds the time left), 0 otherwise.
int RampToSpeed(float* pTime, double accel, double targetSpeed, double phaseEnd, double* pSpeed,
                double* pPos);
// Distance needed to change the speed from u to u2 at acceleration a.
double RampDistance(double u, double u2, double a);
// Highest speed of a move of the given distance that starts at startSpeed, ends at endSpeed and has
// no cruise; *pAccelDistance receives the length of its acceleration. Always true.
bool PeakSpeed(double startSpeed, double endSpeed, double accel, double decel, double distance,
               double* pPeak, double* pAccelDistance);
