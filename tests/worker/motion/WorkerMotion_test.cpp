// The worker's motion pieces: headings, turning at a turn speed, walking a route with the time of a
// step carried from point to point, climbing through points, and their records.
#include <gtest/gtest.h>

#include <vector>

#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/GeometryUtil.h"
#include "fw/Archive.h"
#include "worker/motion/GotoAction.h"
#include "worker/motion/PointListClimbAction.h"
#include "worker/motion/YRotateAction.h"

namespace {

// Heading 0 looks along +z and 90 along +x; reverse turns the result by half a turn. In the last
// case the points are too close to give a direction, so the fallback of 30 comes back as it is,
// even with reverse set.
TEST(WorkerMotion, HeadingsOfTheFourDirectionsAndTheFallback) {
    struct Case {
        float x1, z1;
        int reverse;
        float heading;
    };
    for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 0, 0, 90}, Case{0, -1, 0, 180}, Case{-1, 0, 0, -90},
                          Case{1, 0, 1, -90}, Case{0.0005f, 0.0005f, 1, 30}})
        EXPECT_FLOAT_EQ(ComputeHeading(0.0f, c.reverse, 30.0f, 0.0f, 0.0f, c.x1, c.z1), c.heading) << c.x1 << "," << c.z1;
}

TEST(WorkerMotion, AQuarterTurnTakesOneSecondOverTheTurnSpeed) {
    CYRotateAction turn;
    turn.SetGoal(90.0f);
    // At the default speed of 1 the turn covers 90 degrees a second, so half a second gives 45.
    float heading = 0.0f, time = 0.5f;
    EXPECT_EQ(turn.Advance(time, heading, 0), 0);
    EXPECT_FLOAT_EQ(heading, 45.0f);
    EXPECT_FLOAT_EQ(time, 0.0f);
    // The second call goes on from 45, not from the start: 0.5 s finish the turn and the other 0.5
    // s are handed back for the caller to use.
    time = 1.0f;
    EXPECT_EQ(turn.Advance(time, heading, 0), 1);
    EXPECT_FLOAT_EQ(time, 0.5f);
    turn.SetSpeed(15.0f);
    turn.SetGoal(0.0f);
    time = 1.0f;
    EXPECT_EQ(turn.Advance(time, heading, 0), 1);
    EXPECT_FLOAT_EQ(time, 1.0f - 1.0f / 15.0f);
    // A speed of zero would make the turn endless, so it is replaced by 1.
    turn.SetSpeed(0.0f);
    EXPECT_FLOAT_EQ(turn.GetSpeed(), 1.0f);
}

// All points lie on the +z line the worker already faces, so no time goes into turning and
// distance equals time at speed 1.
TEST(WorkerMotion, AWalkCarriesTheTimeLeftOverToTheNextPoints) {
    CGotoAction walk;
    walk.SetSpeed(1.0f);
    CGotoAction::Route route = {{0.0, 1.0}, {0.0, 2.0}, {0.0, 5.0}};
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    ASSERT_EQ(walk.SetRouteFromPoints(heading, x, z, route), 1);
    EXPECT_DOUBLE_EQ(walk.GetRouteLength(x, z), 5.0);  // through (0, 2) and (0, 5): the target left the route
    // One step passes (0, 1) and (0, 2) and ends halfway through the third second. Stopping at
    // each point would lose the rest of the step.
    float time = 2.5f;
    EXPECT_EQ(walk.Advance(time, x, z, heading, "walk"), 0);
    EXPECT_FLOAT_EQ(z, 2.5f);
    EXPECT_FLOAT_EQ(time, 0.0f);
    // From z = 2.5 to 5 takes 2.5 of the 10 seconds. The distance adds up over both calls under
    // the same key.
    time = 10.0f;
    EXPECT_EQ(walk.Advance(time, x, z, heading, "walk"), 1);
    EXPECT_FLOAT_EQ(z, 5.0f);
    EXPECT_FLOAT_EQ(time, 7.5f);
    EXPECT_DOUBLE_EQ(walk.GetDistance("walk"), 5.0);
    EXPECT_DOUBLE_EQ(walk.GetDistance(""), 0.0);
}

TEST(WorkerMotion, TurningWhileWalkingCostsHalfTheTurn) {
    for (int overlap : {1, 0}) {
        CGotoAction walk;
        walk.SetTurningWhileWalking(overlap);
        float x = 0.0f, z = 0.0f, heading = 0.0f;
        ASSERT_EQ(walk.StartDirectGoTo(heading, x, z, 10.0f, 0.0f), 1);  // a quarter turn to +x
        // The quarter turn takes 1 s at the default speed. Overlapped it costs 0.5 s, leaving 1.5
        // s to walk, otherwise 1 s. The heading ends at the full 90 either way.
        float time = 2.0f;
        walk.Advance(time, x, z, heading, "");
        EXPECT_FLOAT_EQ(heading, 90.0f);
        EXPECT_FLOAT_EQ(x, overlap ? 1.5f : 1.0f) << overlap;
    }
}

TEST(WorkerMotion, AWalkRecordIsWrittenAndReadUnchanged) {
    CGotoAction walk;
    walk.SetSpeed(2.0f);
    walk.SetReverse(1);
    walk.AddRoutePoint(1.0, 2.0);
    // Both backups are taken while the route has one point. The later point must reach only the
    // live route, so the record holds routes of one, one and two points.
    walk.BackupRoute();
    walk.BackupRouteSecond();
    walk.AddRoutePoint(3.0, 4.0);
    walk.GetTurnAction().SetGoal(45.0f);
    CArchive out;
    walk.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // version, target, speed, reverse, two one-point saved routes, two flags, the turn, the route
    ASSERT_EQ(bytes.size(), 4u * 5 + (2 + 16) * 2 + 8 + 12 + (2 + 32));
    CGotoAction read;
    CArchive in(bytes);
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // Writing the copy again and comparing the bytes also covers what is not checked through a
    // getter here, such as the saved routes and the reverse flag.
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);
    EXPECT_EQ(read.GetRoute().size(), 2u);
    EXPECT_FLOAT_EQ(read.GetTurnAction().GetGoal(), 45.0f);
}

TEST(WorkerMotion, AClimbMovesThroughItsPointsAtTheirSpeeds) {
    CGLElement agent;
    CPointListClimbAction climb;
    float time = 1.0f;
    EXPECT_EQ(climb.Advance(&agent, time), 1);  // no point: done at once
    // The arguments are x, y, z, then the level speed and the vertical speed. From the origin, 1 s
    // at 1.0 and 0.5 gives z = 1 and y = 0.5, half of the way on both axes.
    climb.GetPoints().AddTail(new CXYZPointForClimb(0.0, 1.0, 2.0, 1.0, 0.5));
    time = 1.0f;
    EXPECT_EQ(climb.Advance(&agent, time), 0);
    EXPECT_FLOAT_EQ(agent.GetZ(), 1.0f);
    EXPECT_FLOAT_EQ(agent.GetY(), 0.5f);
    time = 5.0f;
    EXPECT_EQ(climb.Advance(&agent, time), 1);
    EXPECT_FLOAT_EQ(agent.GetZ(), 2.0f);
    EXPECT_FLOAT_EQ(agent.GetY(), 1.0f);  // the slower axis is set on arrival
    EXPECT_FLOAT_EQ(time, 4.0f);
}

// Whole turns are taken off until the angle is within -180 to 180. Both ends belong to the range
// and keep their sign: 900 less two turns is 180, while -900 becomes -180.
TEST(WorkerMotion, AnglesAreBroughtIntoRangeAndHeadingsFollowTheBase) {
    const struct { float in, out; } normal[] = {
        {190.0f, -170.0f}, {-181.0f, 179.0f}, {900.0f, 180.0f}, {-900.0f, -180.0f},
        {540.0f, 180.0f},  {-540.0f, -180.0f}, {180.0f, 180.0f}, {-180.0f, -180.0f},
    };
    for (const auto& c : normal) EXPECT_FLOAT_EQ(NormalizeAngle180(c.in), c.out) << c.in;

    const struct { float x1, z1; int reverse; float heading; } headings[] = {
        {2.0f, 2.0f, 0, 75.0f},           {0.0f, 0.0f, 0, -105.0f},         {2.0f, 2.0f, 1, -105.0f},
        {1.0004f, 1.0004f, 0, -160.0f},   {1.0004f, 1.0004f, 1, -160.0f},
    };
    // The base of 30 is added to the direction: 45 + 30 = 75, and reversed 255, which is brought
    // to -105. Offsets of 0.0004 fall back to 200, brought to -160 without base or reverse.
    for (const auto& c : headings)
        EXPECT_NEAR(ComputeHeading(30.0f, c.reverse, 200.0f, 1.0f, 1.0f, c.x1, c.z1), c.heading, 1e-4f)
            << c.x1 << "," << c.z1 << " reverse " << c.reverse;
}

TEST(WorkerMotion, ATurnStopsAtItsGoalOrWhenTheTimeRunsOut) {
    // 135 degrees are one and a half quarter turns, 0.75 s at speed 2. One second leaves 0.25, and
    // half a second gets as far as 90.
    const struct { float time; int done; float heading, left; } cases[] = {
        {1.0f, 1, 135.0f, 0.25f},
        {0.5f, 0, 90.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CYRotateAction turn;
        turn.SetSpeed(2.0f);
        turn.SetGoal(135.0f);
        float time = c.time, heading = 0.0f;
        EXPECT_EQ(turn.Advance(time, heading, 0), c.done) << c.time;
        EXPECT_FLOAT_EQ(heading, c.heading) << c.time;
        EXPECT_FLOAT_EQ(time, c.left) << c.time;
    }

    CYRotateAction aside;
    aside.SetGoal(100.0f);
    // The old goal of 100 becomes the start heading and the new goal lies a quarter turn from it,
    // at 10.
    aside.TurnAside(60.0f);
    EXPECT_FLOAT_EQ(aside.GetGoal(), 10.0f);
    EXPECT_FLOAT_EQ(aside.GetStartHeading(), 100.0f);

    for (float speed : {0.0f, -3.0f}) {
        CYRotateAction turn;
        turn.SetSpeed(speed);
        EXPECT_FLOAT_EQ(turn.GetSpeed(), 1.0f) << speed;
    }
}

// A level run, a lift standing still and a slow ramp: each point's faster axis decides.
void FillStairway(CPointListClimbAction& climb) {
    // 2 s on the level. The vertical speed is 0, but there is no height to cover, so it must not
    // hold the agent.
    climb.GetPoints().AddTail(new CXYZPointForClimb(2.0, 0.0, 0.0, 1.0, 0.0));
    // The reverse case: no level distance and no level speed, 1 up at 0.5, another 2 s.
    climb.GetPoints().AddTail(new CXYZPointForClimb(2.0, 1.0, 0.0, 0.0, 0.5));
    // 2 along at 0.5 takes 4 s, which makes 8 s for the whole stairway. Of 10 seconds 2 are left,
    // and 1.5 seconds end on the first run.
    climb.GetPoints().AddTail(new CXYZPointForClimb(4.0, 1.0, 0.0, 0.5, 0.1));
}

TEST(WorkerMotion, AClimbWithZeroDistancesAndZeroSpeedsKeepsItsTime) {
    const struct { float time; int done; float x, y, left; } cases[] = {
        {10.0f, 1, 4.0f, 1.0f, 2.0f},
        {1.5f, 0, 1.5f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CGLElement agent;
        // A climb moves the agent without turning it, so this heading has to come out unchanged.
        agent.SetYRotation(90.0f);
        CPointListClimbAction climb;
        FillStairway(climb);
        float time = c.time;
        EXPECT_EQ(climb.Advance(&agent, time), c.done) << c.time;
        EXPECT_FLOAT_EQ(agent.GetX(), c.x) << c.time;
        EXPECT_FLOAT_EQ(agent.GetY(), c.y) << c.time;
        EXPECT_FLOAT_EQ(agent.GetZ(), 0.0f) << c.time;
        EXPECT_FLOAT_EQ(time, c.left) << c.time;
        EXPECT_FLOAT_EQ(agent.GetYRotation(), 90.0f) << c.time;
    }
}

TEST(WorkerMotion, AClimbPointThatCannotBeReachedHoldsTheAgent) {
    // Neither axis can move: the agent stays where it is and the time is used up, never NaN.
    CGLElement agent;
    CPointListClimbAction climb;
    climb.GetPoints().AddTail(new CXYZPointForClimb(3.0, 2.0, 0.0, 0.0, 0.0));
    float time = 2.0f;
    EXPECT_EQ(climb.Advance(&agent, time), 0);
    EXPECT_FLOAT_EQ(time, 0.0f);
    EXPECT_FLOAT_EQ(agent.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(agent.GetY(), 0.0f);
    // The point stays current, so a later step tries it again rather than skipping it.
    ASSERT_NE(climb.GetCurrentPoint(), nullptr);

    // A point where the agent already stands is passed at once without using time.
    CPointListClimbAction here;
    // This relies on the agent still being at the origin after the first half. Distance and speed
    // are both zero here, so a plain division would give NaN.
    here.GetPoints().AddTail(new CXYZPointForClimb(0.0, 0.0, 0.0, 0.0, 0.0));
    time = 2.0f;
    EXPECT_EQ(here.Advance(&agent, time), 1);
    EXPECT_FLOAT_EQ(time, 2.0f);
}

TEST(WorkerMotion, AGroupThatLeadsItsAgentClimbsInItsPlace) {
    CGLGroup group;
    group.SetYRotation(90.0f);
    CGLElement agent;
    ASSERT_TRUE(group.AcceptLoad(&agent));
    agent.SetGroup(&group);
    agent.SetGrouped(1);
    group.SetUseMovingDevice(1);
    ASSERT_TRUE(group.IsMovingDevice(&agent));
    const float agentX = agent.GetX(), agentY = agent.GetY();

    CPointListClimbAction climb;
    // The point is given relative to the group, since the climb starts from the group's position
    // when it leads. One second at 1.0 covers half of the 2 units.
    climb.GetPoints().AddTail(new CXYZPointForClimb(group.GetX() + 2.0, group.GetY() + 1.0, group.GetZ(), 1.0, 0.5));
    const float startX = group.GetX();
    float time = 1.0f;
    EXPECT_EQ(climb.Advance(&agent, time), 0);
    EXPECT_FLOAT_EQ(group.GetX(), startX + 1.0f);
    EXPECT_FLOAT_EQ(agent.GetX(), agentX);
    EXPECT_FLOAT_EQ(agent.GetY(), agentY);
    // The agent was declared after the group and is destroyed before it, so the group gives it up
    // first.
    group.ReleaseMembers();
}

}  // namespace
