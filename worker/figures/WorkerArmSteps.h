#pragma once
// The stepped arm motion of the figures that swing their arms by a fixed angle per step: an angle
// moves one step toward its target while it is farther than the tolerance from it.

// Whether the angle is within the tolerance of the target.
inline bool ArmAngleNear(float angle, float target, float tolerance) {
    return target - tolerance <= angle && angle <= target + tolerance;
}

// One step of the angle toward the target.
inline void StepArmAngle(float& angle, float target, float step, float tolerance) {
    if (angle <= target - tolerance) angle += step;
    if (angle >= target + tolerance) angle -= step;
}

// Both angles a step toward their targets; true when both are then within the tolerance.
inline bool StepArmAnglesTowards(float& first, float& second, float firstTarget, float secondTarget, float step,
                                 float tolerance) {
    StepArmAngle(first, firstTarget, step, tolerance);
    StepArmAngle(second, secondTarget, step, tolerance);
    return ArmAngleNear(first, firstTarget, tolerance) && ArmAngleNear(second, secondTarget, tolerance);
}
