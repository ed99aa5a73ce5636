/*
 * Checks the carry-point functions against expected offsets. Each function takes pointers to x, y
 * and z and moves that point in place, so ExpectOffsets runs it from two starting points and
 * compares only the change. The tests differ in how they bind the remaining arguments: lambdas fix
 * the angles or vehicle settings, while a plain function pointer lets one loop pass varying values
 * to functions that must ignore them.
 */
#include "core/CarryPoints.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

using Point = std::array<double, 3>;
using CarryFn = std::function<void(double*, double*, double*)>;

// The second start catches a function that assigns where it should add, which the origin alone
// would hide. The pallet fork, for example, must take (1, 2, 3) to about (1, 2.1666667, 3.5). The
// tolerance is absolute and applies to each component.
void ExpectOffsets(const CarryFn& fn, const Point& expected, double tol) {
    // From the origin, and from a point off the origin, which comes back moved by the same offsets.
    for (const Point& start : {Point{0, 0, 0}, Point{1, 2, 3}}) {
        // The function overwrites its arguments, so it works on a copy and start stays available
        // for the subtraction.
        Point p = start;
        fn(&p[0], &p[1], &p[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k] - start[k], expected[k], tol) << "component " << k << " from " << start[0];
    }
}

TEST(CarryPointsTest, ArmReachForTheWorkersPoses) {
    struct Case {
        float arm, forearm;
        Point expected;
    } cases[] = {
        {180, 0, {0, 0.95, 0.11}},
        {130, -50, {0, 1.4161, 0.5317}},
        {150, -70, {0, 1.3536, 0.4572}},
        {140, -20, {0, 1.1938, 0.4988}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arm << ", " << c.forearm);
        // The expected values are written to at most four decimals, hence the wider tolerance of
        // 1e-4 in this test.
        ExpectOffsets([&](double* x, double* y, double* z) { ComputeArmReach(x, y, z, c.arm, c.forearm); },
                      c.expected, 1e-4);
    }
}

TEST(CarryPointsTest, VehicleCarryPoints) {
    // Expected holds the change and not the final position. The two "rack aside" cases pass 0.9
    // and 0 as first argument, yet both expect 0.52 in z; their x values differ by the 0.6 shift,
    // -0.22 - 0.6 = -0.82.
    struct Case {
        const char* name;
        CarryFn fn;
        Point expected;
    } cases[] = {
        {"up", [](double* x, double* y, double* z) { ComputeCarryOffsetUp(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.1666667, 1.2}},
        {"down", [](double* x, double* y, double* z) { ComputeCarryOffsetDown(x, y, z, 0.5f, 1.0f, 2.0f); },
         {0, 1.1666667, 0.2}},
        {"rack ahead, body shifted",
         [](double* x, double* y, double* z) { ComputeRackForkCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f, 0, 0.6f, 1); },
         {-0.6, 1.1666667, 1.4}},
        {"rack aside, travel ignored",
         [](double* x, double* y, double* z) { ComputeRackForkCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f, -90, 0.6f, 0); },
         {-0.82, 1.1666667, 0.52}},
        {"rack aside at 90 counts as -90",
         [](double* x, double* y, double* z) { ComputeRackForkCarryPoint(x, y, z, 0, 1.0f, 2.0f, 90, 0, 0); },
         {-0.22, 1.1666667, 0.52}},
        {"picking",
         [](double* x, double* y, double* z) { ComputePickingForkCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.1666667, 1.155}},
        {"three-way aside",
         [](double* x, double* y, double* z) { ComputeThreeWayCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f, -90, 0.6f, 0); },
         {-0.7666667, 1.1366667, 0.4333333}},
        {"three-way ahead, shifted",
         [](double* x, double* y, double* z) { ComputeThreeWayCarryPoint(x, y, z, 0.9f, 0, 2.0f, 0, -0.6f, 1); },
         {0.6, 0.1366667, 1.5}},
        {"unmanned", [](double* x, double* y, double* z) { ComputeUnmannedCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.1366667, 1.2}},
        {"textured reach",
         [](double* x, double* y, double* z) { ComputeTexturedReachCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.37375, 0.3925}},
        {"textured rack aside",
         [](double* x, double* y, double* z) {
             // The second argument, 1.0 here and 0 in the next case, shows up whole in y: 1.07475
             // against 0.07475.
             ComputeTexturedRackCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f, -90, 0.6f, 1);
         },
         {-0.7375, 1.07475, 1.418125}},
        {"textured rack ahead",
         [](double* x, double* y, double* z) { ComputeTexturedRackCarryPoint(x, y, z, 0.9f, 0, 2.0f, 0, 0, 0); },
         {0, 0.07475, 0.655625}},
        {"textured picking front",
         [](double* x, double* y, double* z) { ComputeTexturedPickingFrontCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.055, 1.4225}},
        {"textured picking rear",
         [](double* x, double* y, double* z) { ComputeTexturedPickingRearCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.065, 1.42}},
        {"textured forklift",
         [](double* x, double* y, double* z) { ComputeTexturedForkliftCarryPoint(x, y, z, 0.9f, 1.0f, 2.0f); },
         {0, 1.13125, 1.417}},
        {"pallet fork", [](double* x, double* y, double* z) { ComputePalletForkCarryPoint(x, y, z); },
         {0, 0.1666667, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values such as 1.1666667 are rounded to seven decimals, an error far below this
        // tolerance.
        ExpectOffsets(c.fn, c.expected, 1e-6);
    }
}

// The hand stacker, the pallet truck and the AGV hold their loads at one place whatever is passed.
TEST(CarryPointsTest, FixedCarryPointsIgnoreTheirArguments) {
    using Fixed = void (*)(double*, double*, double*, float, float, float);
    struct Case {
        // A plain function pointer, so each function listed must have exactly this signature:
        // three double pointers, then three floats.
        Fixed fn;
        Point expected;
    } cases[] = {
        {ComputeManualForkCarryPoint, {0, 0.15, 0.72}},
        {ComputePalletTruckCarryPoint, {0, 0.2, 0.6933333}},
        {ComputeAGVCarryPoint, {0, 0.7, -0.2}},
    };
    for (const Case& c : cases)
        for (float a : {0.0f, 1.2f, -3.0f}) {
            SCOPED_TRACE(a);
            // The three arguments vary together: -3 passes -3, -6 and -2, while 0 passes 0, 0 and
            // 1. A function that used one of them would miss its fixed point in at least one
            // round.
            ExpectOffsets([&](double* x, double* y, double* z) { c.fn(x, y, z, a, a * 2, a + 1); }, c.expected,
                          1e-6);
        }
}

}  // namespace
