// The crane's two axes with their default profiles, the travel targets of cells and stations, and
// the fork's stroke, lift and closing travel.
#include <gtest/gtest.h>

#include "core/Message.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

// Sub-steps of 1/16 s until both axes arrived: the number of the arriving sub-step and the time
// passed on from it.
struct Arrival { int step; float left; };
// The caller sets the targets and calls StartAxes first. Until arrival each advance must use up
// its whole sub-step, hence the check for 0. Axes that never arrive give step 0, which no caller
// expects.
Arrival RunAxes(CGLCrane& crane) {
    for (int step = 1; step < 1000; ++step) {
        float dt = 1.0f / 16;
        crane.AdvanceAxes(dt);
        if (crane.HaveAxesArrived()) return {step, dt};
        EXPECT_EQ(dt, 0.0f) << step;
    }
    return {0, 0.0f};
}

}  // namespace

TEST(GLCraneAxes, TheDefaultTravelProfileSwitchesAndArrivesOnTime) {
    CGLCrane crane;
    crane.InitRackGeometry();
    // The lift target equals its start, so travel alone decides the arrival.
    crane.SetAxisTargets(1.0f, 3.3f);
    crane.StartAxes();
    const CAccelMotion& travel = crane.GetTravelMotion();
    // Travel starts at 1.0. Reaching speed 0.7 at acceleration 0.4 takes 0.49 / 0.8 = 0.6125, so
    // cruising begins at 1.6125. The slow stretch is the last 0.05; braking from 0.7 to 0.05 takes
    // (0.49 - 0.0025) / 0.8 = 0.609375 and so begins at 3.25 - 0.609375 = 2.640625.
    EXPECT_NEAR(travel.m_dAccelEnd, 1.6125, 1e-6);
    EXPECT_NEAR(travel.m_dDecelStart, 2.640625, 1e-6);
    EXPECT_NEAR(travel.m_dFinishSlowStart, 3.25, 1e-6);
    const Arrival a = RunAxes(crane);
    // 94 sub-steps are 5.875 s; with 0.03625 s left over, the arrival lies at 5.83875 s.
    EXPECT_EQ(a.step, 94);
    EXPECT_NEAR(a.left, 0.03625f, 1e-4);
    EXPECT_FLOAT_EQ(float(crane.GetTravelMotion().m_dPosition), 3.3f);

    // The lift alone: 0.345 up arrives in the 42nd sub-step.
    crane.SetAxisTargets(1.345f, 3.3f);
    crane.StartAxes();
    EXPECT_EQ(RunAxes(crane).step, 42);
    EXPECT_NEAR(crane.GetLiftMotion().m_dPosition, 1.345, 1e-6);

    // Already there: the first advance arrives and passes the whole step on.
    crane.StartAxes();
    float dt = 0.05f;
    crane.AdvanceAxes(dt);
    EXPECT_TRUE(crane.HaveAxesArrived());
    EXPECT_FLOAT_EQ(dt, 0.05f);
}

TEST(GLCraneAxes, TravelTargetsOfCellsAndStations) {
    CGLCrane crane;
    crane.SetTargetCell(1, 4, 1);
    EXPECT_FLOAT_EQ(crane.GetCellTravelTarget(), 4.45f);
    CGLPallet load;
    load.SetLength(1.2f);
    load.SetWidth(0.8f);
    crane.SetArmMode(2);
    EXPECT_FLOAT_EQ(crane.GetCellTravelTargetForLoad(&load), 4.25f);
    // Arm mode 3 gives 0 for a cell, with or without a load.
    crane.SetArmMode(3);
    EXPECT_FLOAT_EQ(crane.GetCellTravelTarget(), 0.0f);
    EXPECT_FLOAT_EQ(crane.GetCellTravelTargetForLoad(&load), 0.0f);

    CMessage station;
    station.SetFloat("m_fZDestination", -2.0f);
    crane.SetArmLoadLength(1.0f);
    // In modes 0 and 1 the target is the station's destination with its sign turned; in mode 3 it
    // is 0 again.
    const struct { int mode; float target; } cases[] = {{0, 2.0f}, {1, 2.0f}, {2, 1.94f}, {3, 0.0f}};
    for (const auto& c : cases) {
        crane.SetArmMode(c.mode);
        EXPECT_NEAR(crane.GetMessageTravelTarget(station, true), c.target, 1e-6) << c.mode;
    }
    CMessage section;
    section.SetString("SectionType", "IOSection2");
    section.SetFloat("m_fZDestination", 0.8f);
    section.SetFloat("m_fZDestination2", 2.6f);
    // The loop left mode 3 set, yet this section type still gives a target: 0.6 less than the
    // field read. The flag picks the field, true for m_fZDestination and false for
    // m_fZDestination2.
    EXPECT_NEAR(crane.GetMessageTravelTarget(section, true), 0.2f, 1e-6);
    EXPECT_NEAR(crane.GetMessageTravelTarget(section, false), 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(crane.GetCellLiftTarget(2), 1.475f - 0.13f);
}

TEST(GLCraneFork, StrokeLiftAndClampRunAtTheirSpeedsAndPassTheRestOn) {
    CGLCrane crane;
    crane.SetRackSeperation(2.0f);
    const struct { int side; float end; } strokes[] = {{1, 1.0f}, {0, -1.0f}};
    for (const auto& s : strokes) {
        // A full stroke of 1.0 takes 2.0 s. The first call uses all of its 1.9 s, the second needs
        // 0.1 of its 0.5 s and hands 0.4 back.
        float stroke = 0.0f, dt = 1.9f;
        EXPECT_FALSE(crane.MoveArmStroke(1, s.side, dt, stroke));
        EXPECT_FLOAT_EQ(dt, 0.0f);
        dt = 0.5f;
        EXPECT_TRUE(crane.MoveArmStroke(1, s.side, dt, stroke));
        EXPECT_FLOAT_EQ(stroke, s.end);
        EXPECT_NEAR(dt, 0.4f, 1e-5);
        dt = 3.0f;
        EXPECT_TRUE(crane.MoveArmStroke(0, s.side, dt, stroke));
        EXPECT_FLOAT_EQ(stroke, 0.0f);
    }

    float lift = 0.0f, dt = 0.25f;
    // Lifting by 0.04 uses 0.2 s; lowering for 0.1 s at the same speed comes down halfway, to
    // 0.02.
    EXPECT_TRUE(crane.MoveForkLift(lift, dt, 1));
    EXPECT_FLOAT_EQ(lift, 0.04f);
    EXPECT_NEAR(dt, 0.05f, 1e-6);
    dt = 0.1f;
    EXPECT_FALSE(crane.MoveForkLift(lift, dt, 0));
    EXPECT_NEAR(lift, 0.02f, 1e-6);

    crane.SetCranePlatformLength(1.2f);
    crane.SetCraneArmDepth(0.1f);
    crane.SetArmLoadLength(0.6f);
    float travel = 0.0f;
    dt = 1.99f;
    EXPECT_FALSE(crane.MoveForkClamp(travel, dt, 0));
    dt = 0.01f;
    EXPECT_TRUE(crane.MoveForkClamp(travel, dt, 0));
    // The end value equals 1.2 - 0.6 - 2 * 0.1, reached after 2.0 s in all.
    EXPECT_FLOAT_EQ(travel, 0.4f);
    // A load longer than the platform ends the travel at once, at 1.2, even with no time to spend.
    crane.SetArmLoadLength(1.3f);
    travel = 0.0f;
    dt = 0.0f;
    EXPECT_TRUE(crane.MoveForkClamp(travel, dt, 0));
    EXPECT_FLOAT_EQ(travel, 1.2f);
}

TEST(GLCraneFork, TheLoadSpanFollowsTheTurnOfLoadAndCrane) {
    CGLCrane crane;
    CGLPallet load;
    load.SetLength(1.2f);
    load.SetWidth(0.8f);
    EXPECT_NEAR(crane.GetLoadSpan(&load), 0.8f, 1e-5);
    EXPECT_NEAR(crane.GetLoadSpan2(&load), 0.8f, 1e-5);
    load.SetYRotation(90.0f);
    EXPECT_NEAR(crane.GetLoadSpan(&load), 1.2f, 1e-5);
    load.SetYRotation(0.0f);
    crane.SetArmLoadLength(0.8f);
    EXPECT_EQ(crane.GetLoadTurnAngle(&load), 0.0f);
    EXPECT_NEAR(crane.GetLoadSpanTurned(&load), 0.8f, 1e-5);
    // The arm's load length decides the turn: 0.8 matches the width and needs none, 1.2 matches
    // the length and needs 90 degrees.
    crane.SetArmLoadLength(1.2f);
    EXPECT_EQ(crane.GetLoadTurnAngle(&load), 90.0f);
    EXPECT_NEAR(crane.GetLoadSpanTurned(&load), 1.2f, 1e-5);
}
