#pragma once
// The turns of a pick-and-place robot's arm (CGLRobot2, CGLRobot3) after a hand-over and on the
// way home, on the cycle clock. Inline: they run in the robots' steps.
#include "core/GeometryUtil.h"

// Where the arm goes after a hand-over.
enum class ArmTurnOn { kNextJob, kHome, kIdle, kStaying };

// After a hand-over: on to the next job when one is queued; home when the cycle is (all but a
// step) over; else idle where it stands once the clock, running up to the half cycle, has passed
// it; until then it stays. Every way on completes the turn just made (within -180..180), restarts
// the clock, and for the way home sets the turn back to the home rotation.
inline ArmTurnOn TurnArmOnAfterHandOver(bool jobQueued, float& clock, float dt, float half, float cycle,
                                        float& armRotation, float& turnDelta, float homeRotation) {
    ArmTurnOn way = ArmTurnOn::kNextJob;
    if (!jobQueued) {
        if (!(clock < cycle - dt)) {
            way = ArmTurnOn::kHome;
        } else {
            if (!(clock > half)) clock += dt;
            if (!(clock > half)) return ArmTurnOn::kStaying;
            way = ArmTurnOn::kIdle;
        }
    }
    armRotation = NormalizeAngle180(armRotation + turnDelta);
    if (way == ArmTurnOn::kHome) turnDelta = NormalizeAngle180(homeRotation - armRotation);
    clock = 0.0f;
    return way;
}

// One step of the turn home: the clock runs up to the cycle's end; once past the half cycle the
// turn is complete (added as it stands) and the clock restarts. Answers whether the arm is home.
inline bool TurnArmHome(float& clock, float dt, float half, float cycle, float& armRotation, float turnDelta) {
    if (!(clock > cycle)) clock += dt;
    if (!(clock > half)) return false;
    armRotation += turnDelta;
    clock = 0.0f;
    return true;
}
