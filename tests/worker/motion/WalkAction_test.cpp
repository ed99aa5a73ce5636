// The walk action: turning while walking, distance totals, the record, group frames and planned
// starts.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "fw/Archive.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/RoutePlanner.h"

namespace {

using Route = CGotoAction::Route;

// The first leg of 4 at speed 2 uses 2 of the 3 seconds. The corner is a quarter turn, which takes
// one second at turn speed 1. Overlapped, it costs half of that, so 0.5 s of walking remain and x
// reaches 1. Without overlap the turn uses the whole last second and x stays 0.
TEST(WalkAction, TurningWhileWalkingOverlapsTheTurnAtTheCorner) {
    for (int overlap : {1, 0}) {
        CGotoAction walk;
        walk.SetSpeed(2.0f);
        walk.GetTurnAction().SetSpeed(1.0f);
        walk.SetTurningWhileWalking(overlap);
        float x = 0.0f, z = 0.0f, heading = 0.0f;
        ASSERT_EQ(walk.SetRouteFromPoints(heading, x, z, {{0, 4}, {3, 4}}), 1);
        float time = 3.0f;
        EXPECT_EQ(walk.Advance(time, x, z, heading, "k"), 0);
        EXPECT_FLOAT_EQ(x, overlap ? 1.0f : 0.0f) << overlap;
        EXPECT_FLOAT_EQ(z, 4.0f);
        EXPECT_FLOAT_EQ(heading, 90.0f);
        // Turning adds nothing to the total: 4 for the first leg, plus the 1 walked past the
        // corner when the turn overlaps.
        EXPECT_DOUBLE_EQ(walk.GetDistance("k"), overlap ? 5.0 : 4.0);
        if (!overlap) continue;
        // The 2 units still to go take 1 s, so 1 s is handed back and the total under "k" grows
        // from 5 to 7.
        time = 2.0f;
        EXPECT_EQ(walk.Advance(time, x, z, heading, "k"), 1);
        EXPECT_FLOAT_EQ(x, 3.0f);
        EXPECT_FLOAT_EQ(time, 1.0f);
        std::ostringstream file;
        walk.WriteDistances("MAN_A", file);
        EXPECT_EQ(file.str(), "MAN_A,k,7.000000\r\n");
    }
}

TEST(WalkAction, TheRouteLengthRunsThroughEveryPoint) {
    CGotoAction walk;
    EXPECT_DOUBLE_EQ(walk.GetRouteLength(5.0f, 5.0f), 0.0);
    walk.AddRoutePoint(0, 4);
    walk.AddRoutePoint(3, 4);
    // The legs are 4 and 3. The start point is an argument, so the first leg depends on where the
    // caller stands.
    EXPECT_DOUBLE_EQ(walk.GetRouteLength(0.0f, 0.0f), 7.0);
    walk.AddDistance("", 3.0);
    EXPECT_EQ(walk.GetDistanceCount(), 0);
}

// The 46 bytes are five 4-byte values, two counts of 2 for the saved routes, 8 for the flags, 12
// for the turn and 2 for the route count. A point adds two doubles.
TEST(WalkAction, AnEmptyRecordIsFortySixBytesAndEachPointSixteenMore) {
    CGotoAction walk;
    CArchive out;
    walk.Serialize(out);
    const std::vector<uint8_t> empty = out.TakeBuffer();
    EXPECT_EQ(empty.size(), 46u);
    walk.AddRoutePoint(1.5, -2.5);
    CArchive one;
    walk.Serialize(one);
    const std::vector<uint8_t> bytes = one.TakeBuffer();
    EXPECT_EQ(bytes.size(), 46u + 16u);
    CGotoAction read;
    CArchive in(bytes);
    read.Serialize(in);
    // Reading must consume exactly what was written, or whatever follows in the same archive would
    // be read from the wrong offset.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetRoute(), walk.GetRoute());
}

// An agent in a group at (10, 0, 0); the group leads it or not.
struct GroupedAgent {
    // The membership is set on both sides, in the group and in the agent. The checks are EXPECT
    // because gtest's ASSERT macros cannot be used in a constructor.
    explicit GroupedAgent(bool leads) {
        group.SetX(10.0f);
        EXPECT_TRUE(group.AcceptLoad(&agent));
        agent.SetGroup(&group);
        agent.SetGrouped(1);
        group.SetUseMovingDevice(leads ? 1 : 0);
        EXPECT_EQ(bool(group.IsMovingDevice(&agent)), leads);
        walk.SetAgent(&agent);
    }
    // Members are destroyed in reverse order, the agent before the group, so the group has to let
    // go of the agent first.
    ~GroupedAgent() { group.ReleaseMembers(); }
    CGLGroup group;
    CGLElement agent;
    CGotoAction walk;
};

TEST(WalkAction, AnAgentInAGroupFramePlansInWorldAndWalksInTheFrame) {
    GroupedAgent g(false);
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    // The agent's (0, 0) in the frame is (10, 0) in the world, so the goal lies 5 straight ahead
    // and needs no turn. That is why 5 of the 10 seconds are left.
    ASSERT_EQ(g.walk.StartDirectGoTo(heading, x, z, 10.0f, 5.0f), 1);
    EXPECT_FLOAT_EQ(g.walk.GetTargetX(), 10.0f);  // world
    EXPECT_FLOAT_EQ(g.walk.GetTargetZ(), 5.0f);
    EXPECT_TRUE(g.walk.IsConversionPending());
    float time = 10.0f;
    EXPECT_EQ(g.walk.Advance(time, x, z, heading, "k"), 1);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(z, 5.0f);
    EXPECT_FLOAT_EQ(time, 5.0f);
    EXPECT_FALSE(g.walk.IsConversionPending());
    // Converted once: the target stays in the frame.
    EXPECT_FLOAT_EQ(g.walk.GetTargetX(), 0.0f);
    // A second conversion would take the group's 10 off again and send the agent towards x = -10.
    time = 1.0f;
    EXPECT_EQ(g.walk.Advance(time, x, z, heading, "k"), 1);
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST(WalkAction, AGroupThatLeadsItsAgentWalksInItsPlace) {
    GroupedAgent g(true);
    const float agentX = g.agent.GetX(), agentZ = g.agent.GetZ();
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    ASSERT_EQ(g.walk.StartDirectGoTo(heading, x, z, 14.0f, 0.0f), 1);  // from the group's (10, 0)
    float time = 10.0f;
    EXPECT_EQ(g.walk.Advance(time, x, z, heading, "k"), 1);
    EXPECT_FLOAT_EQ(g.group.GetX(), 14.0f);
    EXPECT_FLOAT_EQ(g.group.GetYRotation(), 90.0f);
    EXPECT_FLOAT_EQ(g.agent.GetX(), agentX);
    EXPECT_FLOAT_EQ(g.agent.GetZ(), agentZ);
    EXPECT_FLOAT_EQ(x, 0.0f);  // the caller's own values are left alone
    // The distance is measured from the group's x of 10 to 14. Starting from the caller's 0 would
    // have given 14.
    EXPECT_DOUBLE_EQ(g.walk.GetDistance("k"), 4.0);
}

TEST(WalkAction, APlannedStartWalksRoundTheObstacle) {
    CRoutePlanner planner;
    planner.AddObstacle({2, -1}, {4, -1}, {4, 3}, {2, 3});
    CGotoAction walk;
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    ASSERT_EQ(walk.StartGoTo(&planner, heading, x, z, 6.0f, 1.0f, 0.5f, 0), 1);
    // The corner (2, -1) is passed with the clearance of 0.5 added on both axes. The low side is
    // about 8.0 long, the high side about 9.7.
    EXPECT_FLOAT_EQ(walk.GetTargetX(), 1.5f);
    EXPECT_FLOAT_EQ(walk.GetTargetZ(), -1.5f);
    EXPECT_EQ(walk.GetRoute(), (Route{{4.5, -1.5}, {6, 1}}));
    // The way back appended after the first leg: round the obstacle again.
    EXPECT_EQ(walk.AppendPlannedPath(&planner, 0, 6.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0), 1);
    // Two points were left, (4.5, -1.5) and (6, 1). The way back adds both corners and the goal.
    ASSERT_EQ(walk.GetRoute().size(), 5u);
    EXPECT_EQ(walk.GetRoute().back(), (RoutePoint{0, 0}));
    float time = 100.0f;
    EXPECT_EQ(walk.Advance(time, x, z, heading, ""), 1);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);
}

TEST(WalkAction, RoundingTheCornerAtTheCurrentTarget) {
    CGotoAction walk;
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    ASSERT_EQ(walk.SetRouteFromPoints(heading, x, z, {{4, 0}, {4, 6}, {9, 6}}), 1);
    // Each corner is replaced by two points 1.5 before and after it: (4, 0) becomes (2.5, 0) and
    // (4, 1.5), (4, 6) becomes (4, 4.5) and (5.5, 6). The first becomes the target, and the end
    // point (9, 6) is kept.
    ASSERT_EQ(walk.PlanPathFromCurrent(heading, x, z, 1.5f), 1);
    EXPECT_FLOAT_EQ(walk.GetTargetX(), 2.5f);
    EXPECT_FLOAT_EQ(walk.GetTargetZ(), 0.0f);
    EXPECT_EQ(walk.GetRoute(), (Route{{4, 1.5}, {4, 4.5}, {5.5, 6}, {9, 6}}));
    walk.SetPlanningEnabled(0);
    EXPECT_EQ(walk.PlanPathFromCurrent(heading, x, z, 1.5f), 0);
}

}  // namespace
