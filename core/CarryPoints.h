#pragma once
// Where the worker figure and each vehicle model hold their load, as a point of the model frame
// (metres, y up, the figure or vehicle facing +z). Each function adds its offsets to the point
// passed in through x, y and z and leaves the other components alone; the point equals the
// anchor at which the matching model of core/VehicleModels.h draws its carried loads.

// Degrees to radians as the carry points have always converted them.
constexpr double kCarryDegreeToRadian = 0.017453292611111112;

// The point between the figure's hands for the given arm and forearm angles (degrees).
void ComputeArmReach(double* x, double* y, double* z, float armAngle, float forearmAngle);

void ComputeCarryOffsetUp(double* x, double* y, double* z, float travel, float lift, float mastHeight);
void ComputeCarryOffsetDown(double* x, double* y, double* z, float travel, float lift, float mastHeight);
// A non-zero head angle stands for the head turned to -90 degrees; shiftBody adds the travel.
void ComputeRackForkCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight,
                               float headAngle, float sideShift, int shiftBody);
void ComputePickingForkCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight);
void ComputeManualForkCarryPoint(double* x, double* y, double* z, float, float, float);
void ComputePalletTruckCarryPoint(double* x, double* y, double* z, float, float, float);
void ComputeThreeWayCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight,
                               float headAngle, float sideShift, int shiftBody);
void ComputeUnmannedCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight);
void ComputeAGVCarryPoint(double* x, double* y, double* z, float, float, float);
void ComputeTexturedReachCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight);
void ComputeTexturedRackCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight,
                                   float headAngle, float sideShift, int shiftBody);
void ComputeTexturedPickingFrontCarryPoint(double* x, double* y, double* z, float travel, float lift,
                                           float mastHeight);
void ComputeTexturedPickingRearCarryPoint(double* x, double* y, double* z, float travel, float lift,
                                          float mastHeight);
void ComputeTexturedForkliftCarryPoint(double* x, double* y, double* z, float travel, float lift, float mastHeight);
void ComputePalletForkCarryPoint(double* x, double* y, double* z);
