#pragma once
// The instruction-list worker's arms: the posture they take while it carries in front of the body
// (its raised-carry status bit), and the pose its hand point is counted with otherwise.
inline constexpr float kCarryArmAngle = 130.0f;
inline constexpr float kCarryForearmAngle = -50.0f;
inline constexpr float kHandArmAngle = 150.0f;
inline constexpr float kHandForearmAngle = -70.0f;
