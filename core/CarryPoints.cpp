/*
 * Adds each model's fixed anchor, plus the travel, lift and side shift that model uses, to the
 * caller's coordinates. The results accumulate, so x, y and z must hold a meaningful starting
 * point before the call. Models with a turning head share AddTurningHeadOffsets and differ in the
 * constants they pass; the others add their offsets directly. Parameters without a name have no
 * effect on the point.
 */
#include "core/CarryPoints.h"

#include <cmath>

namespace {

// The turning fork heads: x and z of the anchor for the head straight ahead and for the head
// turned aside; the travel counts only when the whole truck moves.
void AddTurningHeadOffsets(double* x, double* y, double* z, float travel, float lift, float headAngle,
                           float sideShift, int shiftBody, double asideX, double liftBase, double aheadZ,
                           double asideZ) {
    *x += headAngle == 0.0f ? -sideShift : -sideShift - asideX;
    *y += lift + liftBase;
    *z += headAngle == 0.0f ? aheadZ : asideZ;
    // With shiftBody 0 the travel is left out and z moves by the head's own offset alone.
    if (shiftBody) *z += travel;
}

}  // namespace

// Follows the arm from a shoulder 1.5 up: 0.28 along the upper arm, 0.27 along the forearm with
// 0.05 across it, then 0.06 forward. Angles count from straight up, so 180 and 0 give a hanging
// arm with y at 0.95, while 90 and 0 reach forward to y 1.55 and z 0.61.
void ComputeArmReach(double* /*x*/, double* y, double* z, float armAngle, float forearmAngle) {
    const double a = armAngle * kCarryDegreeToRadian;
    // The forearm angle is relative to the upper arm, hence the sum.
    const double b = (armAngle + forearmAngle) * kCarryDegreeToRadian;
    *y += 1.5;
    *z += 0.28 * std::sin(a);
    *y += 0.28 * std::cos(a);
    *z += 0.27 * std::sin(b) - 0.05 * std::cos(b);
    *y += 0.27 * std::cos(b) + 0.05 * std::sin(b);
    *z += 0.06;
}

// Sits 0.3 in front of the travel position; ComputeCarryOffsetDown has the same height but lies
// 0.6 further back, at travel - 0.3.
void ComputeCarryOffsetUp(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.11666666666666667 + 0.05;
    *z += travel - 1.0 + 1.3;
}

void ComputeCarryOffsetDown(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.11666666666666667 + 0.05;
    *z += travel - 1.0 + 0.7;
}

void ComputeRackForkCarryPoint(double* x, double* y, double* z, float travel, float lift, float, float headAngle,
                               float sideShift, int shiftBody) {
    // With lift 1, travel 0.4, side shift 0.1 and shiftBody set, a straight head adds -0.1,
    // 1.1666667 and 0.9; a turned head adds -0.32 to x and 0.92 to z.
    AddTurningHeadOffsets(x, y, z, travel, lift, headAngle, sideShift, shiftBody, 0.22, 0.1666667, 0.5, 0.52);
}

void ComputePickingForkCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.1666667;
    *z += travel + 0.255;
}

void ComputeManualForkCarryPoint(double*, double* y, double* z, float, float, float) {
    *y += 0.15;
    *z += 0.72;
}

// The z offset comes to about 0.6933, whatever travel and lift are passed.
void ComputePalletTruckCarryPoint(double*, double* y, double* z, float, float, float) {
    *y += 0.2;
    *z += 0.96 - 0.26666666666666666;
}

void ComputeThreeWayCarryPoint(double* x, double* y, double* z, float travel, float lift, float, float headAngle,
                               float sideShift, int shiftBody) {
    // Turning the head here pulls the point back in z, from 0.6 to 0.4333333, whereas the rack
    // fork's point moves slightly forward.
    AddTurningHeadOffsets(x, y, z, travel, lift, headAngle, sideShift, shiftBody, 0.1666667, 0.1366667, 0.6,
                          0.4333333);
}

void ComputeUnmannedCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.1366667;
    *z += travel + 0.3;
}

// The negative z puts the load behind the model's origin, as the vehicle faces +z.
void ComputeAGVCarryPoint(double*, double* y, double* z, float, float, float) {
    *y += 0.7;
    *z += -0.2;
}

// The point stays behind the origin until the travel exceeds 0.5075.
void ComputeTexturedReachCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.37375;
    *z += travel - 0.5075;
}

void ComputeTexturedRackCarryPoint(double* x, double* y, double* z, float travel, float lift, float,
                                   float headAngle, float sideShift, int shiftBody) {
    AddTurningHeadOffsets(x, y, z, travel, lift, headAngle, sideShift, shiftBody, 0.1375, 0.07475, 0.655625,
                          0.518125);
}

void ComputeTexturedPickingFrontCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.055;
    *z += travel + 0.5225;
}

void ComputeTexturedPickingRearCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.065;
    *z += travel + 0.52;
}

void ComputeTexturedForkliftCarryPoint(double*, double* y, double* z, float travel, float lift, float) {
    *y += lift + 0.13125;
    *z += travel + 0.517;
}

// Takes no lift or travel, so a caller with moving forks has to add those itself.
void ComputePalletForkCarryPoint(double*, double* y, double* z) {
    *y += 0.1666667;
    *z += 0.5;
}
