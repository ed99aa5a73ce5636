// The route planner of a floor: routes around grown obstacles, one-way lanes, groups and named
// parts, corner smoothing, and the document's planners registered anew every tick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/HeadlessUiHost.h"
#include "worker/motion/RoutePlanner.h"

namespace {

using Route = CGotoAction::Route;

void ExpectRoute(const Route& route, const Route& expected, double tolerance = 1e-6) {
    ASSERT_EQ(route.size(), expected.size());
    for (size_t i = 0; i < route.size(); ++i) {
        EXPECT_NEAR(route[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(route[i].z, expected[i].z, tolerance) << "point " << i;
    }
}

// A plan as the walk action makes it: clearance, named parts, route.
Route Plan(CRoutePlanner& planner, float clearance, RoutePoint start, RoutePoint goal, int mode = 0,
           std::vector<CString> names = {"", "", "", ""}, int flag = 0) {
    Route route;
    planner.SetClearance(clearance);
    planner.SelectNamedParts(float(start.x), float(start.z), float(goal.x), float(goal.z), mode, names[0], names[1],
                             names[2], names[3], flag);
    planner.PlanRoute(float(start.x), float(start.z), float(goal.x), float(goal.z), route);
    return route;
}

double RouteLength(RoutePoint from, const Route& route) {
    double total = 0.0;
    for (const RoutePoint& p : route) {
        total += std::hypot(p.x - from.x, p.z - from.z);
        from = p;
    }
    return total;
}

TEST(RoutePlanner, ARouteGoesRoundTheGrownCornersOfAnObstacle) {
    CRoutePlanner planner;
    EXPECT_EQ(Plan(planner, 0.5f, {0, 0}, {6, 1}), (Route{{6, 1}}));  // nothing in the way
    planner.AddObstacle({2, -1}, {4, -1}, {4, 3}, {2, 3});
    ExpectRoute(Plan(planner, 0.5f, {0, 0}, {6, 1}), {{1.5, -1.5}, {4.5, -1.5}, {6, 1}});
    // The plan leaves the planner as it found it: the same plan gives the same route.
    ExpectRoute(Plan(planner, 0.5f, {0, 0}, {6, 1}), {{1.5, -1.5}, {4.5, -1.5}, {6, 1}});
    EXPECT_EQ(planner.GetObstacleCount(), 1);
    // A goal that is not in the way's shadow is walked to straight.
    EXPECT_EQ(Plan(planner, 0.5f, {0, -2}, {6, -2}), (Route{{6, -2}}));
}

TEST(RoutePlanner, AStartInsideAnObstacleNarrowsItsOutline) {
    CRoutePlanner planner;
    planner.AddObstacle({2, -1}, {4, -1}, {4, 3}, {2, 3});
    ExpectRoute(Plan(planner, 0.5f, {3, 0}, {6, 1}), {{4.5, 0.03}, {6, 1}});
}

TEST(RoutePlanner, OverlappingObstaclesUseNoHiddenCorners) {
    // The second rack's grown lower left corner (2.5, 0.5) lies inside the first; the first's grown
    // upper right corner (4.5, 2.5) inside the second. A walk round both uses outside corners only.
    CRoutePlanner planner;
    planner.AddObstacle({0, 0}, {4, 0}, {4, 2}, {0, 2});
    planner.AddObstacle({3, 1}, {7, 1}, {7, 3}, {3, 3});
    const Route route = Plan(planner, 0.5f, {-2, 1.5}, {9, 0.5});
    ASSERT_GE(route.size(), 3u);
    RouteObstacle first({0, 0}, {4, 0}, {4, 2}, {0, 2}), second({3, 1}, {7, 1}, {7, 3}, {3, 3});
    first.SetClearance(0.5, 1);
    second.SetClearance(0.5, 1);
    for (const RoutePoint& p : route) {
        EXPECT_FALSE(first.Contains(p)) << p.x << "," << p.z;
        EXPECT_FALSE(second.Contains(p)) << p.x << "," << p.z;
    }
    // Under both: from the first's lower corners on to the goal.
    ExpectRoute(route, {{-0.5, -0.5}, {4.5, -0.5}, {9, 0.5}});
}

TEST(RoutePlanner, AOneWayLaneIsWalkedFromItsEntryEndOnly) {
    CRoutePlanner planner;
    RouteObstacle* lane = planner.AddObstacle({0, 2}, {8, 2}, {8, 4}, {0, 4});
    lane->laneFlag = 1;
    lane->ComputeLaneAxis();
    planner.AddObstacle({3, 2.5}, {4, 2.5}, {4, 3.5}, {3, 3.5});
    // Along the lane: straight, even with the obstacle between.
    EXPECT_EQ(Plan(planner, 0.5f, {1, 3}, {6, 3}), (Route{{6, 3}}));
    // Against it: out at the exit, round the lane and in again at the entry.
    const Route back = Plan(planner, 0.5f, {6, 3}, {1, 3});
    ASSERT_GE(back.size(), 3u);
    EXPECT_EQ(back.front(), (RoutePoint{8.5, 3}));
    EXPECT_EQ(back[back.size() - 2], (RoutePoint{-0.5, 3}));
    EXPECT_EQ(back.back(), (RoutePoint{1, 3}));
    for (size_t i = 1; i + 2 < back.size(); ++i) EXPECT_NE(back[i].z, 3.0) << "point " << i << " on the centre line";
    EXPECT_DOUBLE_EQ(RouteLength({6, 3}, back), 16.0);
}

TEST(RoutePlanner, GroupsOpenForWalksThatConcernThem) {
    // A stock of two racks with an aisle between them at x 2..4.
    CRoutePlanner planner;
    RouteObstacle* group = planner.AddObstacleGroup(1, {0, 0}, {6, 0}, {6, 10}, {0, 10});
    group->AddMember({0, 0}, {2, 0}, {2, 10}, {0, 10});
    group->AddMember({4, 0}, {6, 0}, {6, 10}, {4, 10});
    // A walk past the stock goes round it whole.
    const Route past = Plan(planner, 0.5f, {-2, -2}, {8, -1});
    EXPECT_EQ(past, (Route{{8, -1}}));
    // A walk through the stock is opened: it uses the aisle.
    const Route through = Plan(planner, 0.5f, {3, -2}, {3, 12});
    EXPECT_EQ(through, (Route{{3, 12}}));
    // A closed stock (mode 2) is one block unless the walk starts or ends in it.
    CRoutePlanner closed;
    RouteObstacle* block = closed.AddObstacleGroup(2, {0, 0}, {6, 0}, {6, 10}, {0, 10});
    block->AddMember({0, 0}, {2, 0}, {2, 10}, {0, 10});
    block->AddMember({4, 0}, {6, 0}, {6, 10}, {4, 10});
    EXPECT_GT(Plan(closed, 0.5f, {3, -2}, {3, 12}).size(), 1u);
    EXPECT_EQ(Plan(closed, 0.5f, {3, -2}, {3, 5}), (Route{{3, 5}}));
    EXPECT_EQ(closed.GetObstacleCount(), 0);  // the borrowed members went back
}

TEST(RoutePlanner, NamedPartsOpenOrCloseByStateAndName) {
    struct Case {
        int type, closed, mode;
        const char* first;
        bool blocked;
    } cases[] = {
        {3, 0, 0, "OTHER", false},  // an open passage
        {3, 1, 0, "OTHER", true},   // closed
        {3, 0, 4, "GATE", true},    // forced by the first pair
        {3, 0, 4, "OTHER", false},  // a pair that does not match
        {0, 0, 0, "OTHER", true},   // solid
        {0, 0, 3, "OTHER", false},  // only the named lane pair is added
    };
    for (const Case& c : cases) {
        CRoutePlanner planner;
        RouteObstacle* group = planner.AddObstacleGroup(0, {0, 0}, {10, 0}, {10, 10}, {0, 10});
        group->AddNamedPart(c.first, "A1", c.type, c.closed, 0, {4, 0}, {6, 0}, {6, 10}, {4, 10});
        const Route route = Plan(planner, 0.5f, {2, 5}, {8, 5}, c.mode, {"GATE", "A1", "", ""});
        EXPECT_EQ(route.size() > 1, c.blocked) << c.type << " " << c.closed << " " << c.mode << " " << c.first;
        EXPECT_EQ(planner.GetObstacleCount(), 0);
    }
}

TEST(RoutePlanner, AStartThatSeesNoCornerHasNoRoute) {
    // The start is boxed in by four obstacles whose corners it cannot see.
    CRoutePlanner planner;
    planner.AddObstacle({-3, 1}, {3, 1}, {3, 2}, {-3, 2});
    planner.AddObstacle({-3, -2}, {3, -2}, {3, -1}, {-3, -1});
    planner.AddObstacle({1, -3}, {2, -3}, {2, 3}, {1, 3});
    planner.AddObstacle({-2, -3}, {-1, -3}, {-1, 3}, {-2, 3});
    EXPECT_TRUE(Plan(planner, 0.2f, {0, 0}, {10, 0}).empty());
}

TEST(RoutePlanner, OfTwoPredecessorsGivingTheSameDistanceTheRouteTakesTheNearerThenTheFirstLinked) {
    // From the origin to a goal far out, always through the node m, which a and b reach equally
    // short (integer lengths, so exactly). b lies nearer the goal than a, so a search drawn toward
    // the goal comes to b first; the route must not depend on that.
    struct Case {
        const char* what;
        RoutePoint a, b, m;
        bool linkBFirst;  // the start links b before a
        RoutePoint through;
    };
    const Case cases[] = {
        // 3 + 6 = 5 + 4: a is nearer the start.
        {"the predecessor nearer the start", {-3, 0}, {3, 4}, {3, 0}, false, {-3, 0}},
        {"the predecessor nearer the start, linked last", {-3, 0}, {3, 4}, {3, 0}, true, {-3, 0}},
        // 5 + 5 = 5 + 5: a and b equally near the start.
        {"of two equally near, the first linked", {3, 4}, {3, -4}, {6, 0}, false, {3, 4}},
        {"of two equally near, the first linked (b)", {3, 4}, {3, -4}, {6, 0}, true, {3, -4}},
    };
    const RoutePoint start{0, 0}, goal{100, -10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteGraph graph;
        RouteNode* s = graph.NodeAt(start);
        RouteNode* a = graph.NodeAt(c.a);
        RouteNode* b = graph.NodeAt(c.b);
        RouteNode* m = graph.NodeAt(c.m);
        graph.LinkBothWays(s, c.linkBFirst ? b : a);
        graph.LinkBothWays(s, c.linkBFirst ? a : b);
        graph.LinkBothWays(a, m);
        graph.LinkBothWays(b, m);
        graph.LinkBothWays(m, graph.NodeAt(goal));
        graph.SetStart(start);
        graph.SetGoal(goal);
        Route route;
        ASSERT_EQ(graph.FindPath(route), 1);
        ExpectRoute(route, {c.through, c.m, goal}, 0.0);
    }
}

TEST(RoutePlanner, SmoothingCutsTheCorners) {
    struct Case {
        float cut;
        Route expected;
    } cases[] = {
        {1.5f, {{0, 0}, {2.5, 0}, {4, 1.5}, {4, 4.5}, {5.5, 6}, {9, 6}}},
        {4.5f, {{0, 0}, {4, 4.5}, {8.5, 6}, {9, 6}}},
        // Longer than both sides of the first corner: it goes, and the second is cut from (0, 0).
        {7.0f, {{0, 0}, {4 - 7 / std::sqrt(3.25), 6 - 10.5 / std::sqrt(3.25)}, {9, 6}}},
    };
    for (const Case& c : cases) {
        Route route = {{0, 0}, {4, 0}, {4, 6}, {9, 6}};
        CRoutePlanner::SmoothRoute(route, c.cut);
        ExpectRoute(route, c.expected);
    }
    Route two = {{0, 0}, {4, 0}};
    CRoutePlanner::SmoothRoute(two, 1.0f);
    EXPECT_EQ(two, (Route{{0, 0}, {4, 0}}));
}

TEST(RoutePlanner, PointsBeyondTheEndOfASegment) {
    float x = 0, z = 0, sx = 7, sz = 7;
    ExtendBeyondEnd(2.0f, 0, 0, 3, 4, &x, &z);
    EXPECT_FLOAT_EQ(x, 3.0f + 1.2f);
    EXPECT_FLOAT_EQ(z, 4.0f + 1.6f);
    ExtendBeyondEnd(2.0f, 1, 1, 1, 1, &x, &z);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    ExtendBeyondEndWithOffset(2.0f, 1.0f, 0, 0, 3, 4, &x, &z, &sx, &sz);
    EXPECT_FLOAT_EQ(sx, 0.8f);  // side * dz / l
    EXPECT_FLOAT_EQ(sz, 0.6f);  // side * dx / l
    EXPECT_FLOAT_EQ(x, 4.2f + 0.8f);
    EXPECT_FLOAT_EQ(z, 5.6f + 0.6f);
    sx = sz = 7;
    ExtendBeyondEndWithOffset(2.0f, 1.0f, 1, 1, 1, 1, &x, &z, &sx, &sz);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(sx, 7.0f);  // nothing more for coincident points
}

TEST(RoutePlanner, RegistrationReusesItsRecords) {
    CRoutePlanner planner;
    for (int round = 0; round < 3; ++round) {
        planner.ClearObstacles();
        EXPECT_EQ(planner.GetObstacleCount(), 0);
        for (int i = 0; i < 5; ++i) planner.AddObstacle({i * 3.0, 0}, {i * 3.0 + 2, 0}, {i * 3.0 + 2, 8}, {i * 3.0, 8});
        EXPECT_EQ(planner.GetObstacleCount(), 5);
        // A reused record starts over: no clearance left from the plan before.
        ExpectRoute(Plan(planner, 0.5f, {1, -2}, {1, 10}), Plan(planner, 0.5f, {1, -2}, {1, 10}));
    }
}

TEST(RoutePlanner, AnAreaRegisteredUnderANameIsReplacedAndWalkedRound) {
    CRoutePlanner planner;
    const float plate[4][3] = {{2, 0, -1}, {4, 0, -1}, {4, 0, 3}, {2, 0, 3}};
    planner.AddAreaObstacle(plate, 1, "STOCK_1");
    planner.AddAreaObstacle(plate, 2, "STOCK_1");
    EXPECT_EQ(planner.GetAreaObstacles().size(), 1u);
    EXPECT_EQ(planner.GetObstacleCount(), 1);
    ExpectRoute(Plan(planner, 0.5f, {0, 0}, {6, 1}), {{1.5, -1.5}, {4.5, -1.5}, {6, 1}});
    // An area that may be walked through stands in nobody's way.
    planner.AddAreaObstacle(plate, 0, "STOCK_1");
    EXPECT_EQ(planner.GetObstacleCount(), 0);
    EXPECT_EQ(Plan(planner, 0.5f, {0, 0}, {6, 1}), (Route{{6, 1}}));
}

class FloorPlannerDocument : public ::testing::Test {
protected:
    void StartRun() {
        doc.SetMaxStep(0.1);
        doc.OnFixedInterval();
        doc.SetFixedStep(0.1);
        doc.OnStartStop();
        ASSERT_TRUE(doc.IsRunning());
    }
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
};

TEST_F(FloorPlannerDocument, OnePlannerAFloorWithTheObstaclesOfThisTick) {
    doc.SetFloorCount(6);
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetFloor(1);
    StartRun();
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    EXPECT_EQ(doc.GetRoutePlannerCount(), 6);
    ASSERT_NE(GetFloorPlanner(&doc, 1), nullptr);
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 1);
    EXPECT_EQ(GetFloorPlanner(&doc, 0)->GetObstacleCount(), 0);
    // A walk across the stock goes round it.
    Route route = Plan(*GetFloorPlanner(&doc, 1), 0.5f, {-20, 0}, {20, 0});
    EXPECT_GT(route.size(), 1u);
    // The stock moved on floor 0: it is registered there from the next tick on.
    stock->SetFloor(0);
    doc.Tick(0.0);
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 0);
    EXPECT_EQ(GetFloorPlanner(&doc, 0)->GetObstacleCount(), 1);
    // Fewer floors, fewer planners.
    doc.SetFloorCount(2);
    doc.Tick(0.0);
    EXPECT_EQ(doc.GetRoutePlannerCount(), 2);
}

// Whatever way a floor's planner took something in, the registration of the next tick drops it,
// also when the tick before found the floor empty and passed it by.
TEST_F(FloorPlannerDocument, WhateverAFloorTookInTheNextTickDropsIt) {
    const float plate[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    const struct Case {
        const char* what;
        std::function<void(CRoutePlanner&)> takeIn;
    } cases[] = {
        {"plain obstacle", [](CRoutePlanner& p) { p.AddObstacle({0, 0}, {2, 0}, {2, 2}, {0, 2}); }},
        {"group", [](CRoutePlanner& p) { p.AddObstacleGroup(1, {0, 0}, {2, 0}, {2, 2}, {0, 2}); }},
        {"area in the way", [&](CRoutePlanner& p) { p.AddAreaObstacle(plate, 1, "AREA_1"); }},
        {"area walked through", [&](CRoutePlanner& p) { p.AddAreaObstacle(plate, 0, "AREA_2"); }},
        {"named parts selected for a walk",
         [](CRoutePlanner& p) {
             RouteObstacle* group = p.AddObstacleGroup(0, {0, 0}, {10, 0}, {10, 10}, {0, 10});
             group->AddNamedPart("GATE", "A1", 0, 0, 0, {4, 0}, {6, 0}, {6, 10}, {4, 10});
             p.SelectNamedParts(2, 5, 8, 5, 0, "", "", "", "", 0);
         }},
    };
    doc.SetFloorCount(2);
    StartRun();
    doc.Tick(0.0);
    CRoutePlanner* planner = GetFloorPlanner(&doc, 1);
    ASSERT_NE(planner, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.Tick(0.0);  // finds the floor empty
        c.takeIn(*planner);
        doc.Tick(0.0);
        EXPECT_EQ(planner->GetObstacleCount(), 0);
        EXPECT_EQ(planner->GetGroupCount(), 0);
        EXPECT_TRUE(planner->GetAreaObstacles().empty());
    }
}

}  // namespace

// ---- The graph kept between plans ------------------------------------------------------------------

namespace {

// Racks of 1.2 x 10 in rows of ten (3 apart across the aisles, 14 along them), one of them moved
// by `shift` along x, optionally with a group round the first rack row and a one-way lane in the
// first cross path.
struct RackFloor {
    int racks = 40;
    int moved = -1;
    double shift = 0.0;
    bool withGroupAndLane = false;
    // Four walls round a yard beside the racks (x 34..44, z 0..20) that no way leads into, with a
    // post in it: the graph falls apart in two.
    bool withWalledYard = false;

    void Register(CRoutePlanner& planner) const {
        planner.ClearObstacles();
        for (int i = 0; i < racks; ++i) {
            const double x = (i % 10) * 3.0 + (i == moved ? shift : 0.0), z = (i / 10) * 14.0;
            planner.AddObstacle({x, z}, {x + 1.2, z}, {x + 1.2, z + 10}, {x, z + 10});
        }
        if (withGroupAndLane) {
            RouteObstacle* lane = planner.AddObstacle({-1, 10.5}, {30, 10.5}, {30, 13.5}, {-1, 13.5});
            lane->laneFlag = 1;
            lane->ComputeLaneAxis();
            RouteObstacle* group = planner.AddObstacleGroup(1, {-2, 28}, {32, 28}, {32, 38.5}, {-2, 38.5});
            group->AddMember({4, 29}, {10, 29}, {10, 31}, {4, 31});
        }
        if (withWalledYard) {
            planner.AddObstacle({33, -1}, {45, -1}, {45, 0}, {33, 0});
            planner.AddObstacle({33, 20}, {45, 20}, {45, 21}, {33, 21});
            planner.AddObstacle({33, -1}, {34, -1}, {34, 21}, {33, 21});
            planner.AddObstacle({44, -1}, {45, -1}, {45, 21}, {44, 21});
            planner.AddObstacle({38, 8}, {40, 8}, {40, 12}, {38, 12});
        }
    }
};

} // namespace

TEST(RoutePlanner, AGraphKeptBetweenPlansGivesTheRoutesOfAGraphBuiltForEachPlan) {
    struct Case {
        const char* what;
        // The floor of each plan (by the plan's index).
        std::function<RackFloor(int)> floor;
        // The graph is built no more often than this in the reused planner.
        int mostBuilds;
        // Every fifth start lies in a rack, whose outline is narrowed for that plan.
        bool startsInRacks = false;
        // Every other start and every third goal lie on a rack's grown corner (a node of the graph).
        bool onCorners = false;
        // Every fourth goal lies in the walled yard.
        bool intoYard = false;
        // The graph of the last plan bounds its searches by landmarks.
        bool landmarks = true;
    };
    const Case cases[] = {
        {"the same racks registered every tick", [](int) { return RackFloor{}; }, 1},
        {"a rack moved a little every tenth plan",
         [](int plan) { return RackFloor{40, 17, 0.05 * (plan / 10), false}; }, 6},
        {"a rack added and taken away", [](int plan) { return RackFloor{(plan / 10) % 2 ? 41 : 40}; }, 6},
        {"a lane and a group that some walks open", [](int) { return RackFloor{40, -1, 0.0, true}; }, 60, false,
         false, false, false},
        // (the last plan narrowed an outline, in a graph of its own)
        {"starts in a rack now and then", [](int) { return RackFloor{}; }, 1 + 12, true, false, false, false},
        {"starts and goals on the corners of the graph", [](int) { return RackFloor{}; }, 1, false, true},
        {"a walled yard that no way leads into", [](int) { return RackFloor{40, -1, 0.0, false, true}; }, 1, false,
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRoutePlanner reused;
        std::mt19937 random(11);
        // Points in the aisles (between the racks' grown outlines) or, now and then, in a rack.
        std::uniform_int_distribution<int> aisle(0, 9);
        std::uniform_real_distribution<double> z(-2.0, 56.0);
        auto x = [&aisle](std::mt19937& r) { return aisle(r) * 3.0 + 2.1; };
        // A grown corner (clearance 0.4) of one of the 40 racks.
        std::uniform_int_distribution<int> rack(0, 39), corner(0, 3);
        auto onCorner = [&](std::mt19937& r) {
            const int i = rack(r), k = corner(r);
            return RoutePoint{(i % 10) * 3.0 + (k & 1 ? 1.6 : -0.4), (i / 10) * 14.0 + (k & 2 ? 10.4 : -0.4)};
        };
        int blocked = 0;
        for (int plan = 0; plan < 60; ++plan) {
            const RackFloor floor = c.floor(plan);
            floor.Register(reused);
            RoutePoint start{x(random), z(random)}, goal{x(random), z(random)};
            if (c.startsInRacks && plan % 5 == 4) start = {3.6, 5.0};
            if (c.onCorners && plan % 2 == 0) start = onCorner(random);
            if (c.onCorners && plan % 3 == 0) goal = onCorner(random);
            if (c.intoYard && plan % 4 == 0) goal = {36.0, 10.0};
            CRoutePlanner fresh;
            floor.Register(fresh);
            const Route expected = Plan(fresh, 0.4f, start, goal);
            const Route route = Plan(reused, 0.4f, start, goal);
            blocked += fresh.GetGraphBuildCount();
            ASSERT_EQ(route.size(), expected.size()) << "plan " << plan;
            for (size_t i = 0; i < route.size(); ++i) {
                EXPECT_EQ(route[i].x, expected[i].x) << "plan " << plan << " point " << i;
                EXPECT_EQ(route[i].z, expected[i].z) << "plan " << plan << " point " << i;
            }
        }
        EXPECT_GT(blocked, 30);
        EXPECT_LE(reused.GetGraphBuildCount(), c.mostBuilds);
        EXPECT_EQ(reused.GetGraph().GetLandmarkCount() > 0, c.landmarks);
    }
}

TEST(RoutePlanner, NoLegOfARouteMeetsAGrownObstacle) {
    // Racks in rows, with obstacles that reach into the aisles and cross paths by a little more or
    // a little less than the tolerance, or close an aisle at its end; and a floor of rectangles
    // turned every way. Plans between free points, one planner a floor that keeps its graph.
    struct Extra {
        RoutePoint c0, c1, c2, c3;
    };
    auto box = [](double x0, double z0, double x1, double z1) {
        return Extra{{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    };
    std::vector<Extra> turned;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(0.0, 40.0), size(0.3, 4.0), angle(0.0, 3.14159);
    for (int i = 0; i < 40; ++i) {
        const double cx = position(random), cz = position(random), w = size(random), h = size(random);
        const double a = angle(random), ca = std::cos(a), sa = std::sin(a);
        auto at = [&](double u, double v) { return RoutePoint{cx + u * ca - v * sa, cz + u * sa + v * ca}; };
        turned.push_back({at(-w, -h), at(w, -h), at(w, h), at(-w, h)});
    }
    struct Case {
        const char* what;
        int racks;
        std::vector<Extra> extras;
    };
    // With clearance 0.4 the aisle right of the first rack column is free from x 1.6 to 2.6, the
    // first cross path from z 10.4 to 13.6; the posts stand out of a rack by a little.
    const Case cases[] = {
        {"racks alone", 60, {}},
        {"a post reaching into an aisle by more than the tolerance", 60, {box(1.0, 30, 1.2 + 0.0015, 31)}},
        {"a post reaching into an aisle by less than the tolerance", 60, {box(1.0, 30, 1.2 + 0.0005, 31)}},
        {"a post reaching into a cross path by more than the tolerance", 60, {box(6.2, 9, 7.0, 10.0 + 0.0015)}},
        {"a wall across the aisles' far end", 60, {box(-1, 84.5, 31, 85.5)}},
        {"a wall across the aisles' near end", 60, {box(-1, -3, 31, -1.5)}},
        {"rectangles turned every way", 0, turned},
    };
    const float clearance = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRoutePlanner planner;
        std::vector<RouteObstacle> grown;
        auto registerAll = [&] {
            planner.ClearObstacles();
            grown.clear();
            for (int i = 0; i < c.racks; ++i) {
                const double x = (i % 10) * 3.0, z = (i / 10) * 14.0;
                planner.AddObstacle({x, z}, {x + 1.2, z}, {x + 1.2, z + 10}, {x, z + 10});
                grown.emplace_back(RoutePoint{x, z}, RoutePoint{x + 1.2, z}, RoutePoint{x + 1.2, z + 10},
                                   RoutePoint{x, z + 10});
            }
            for (const Extra& e : c.extras) {
                planner.AddObstacle(e.c0, e.c1, e.c2, e.c3);
                grown.emplace_back(e.c0, e.c1, e.c2, e.c3);
            }
            for (RouteObstacle& o : grown) o.SetClearance(clearance, 1);
        };
        registerAll();
        auto isFree = [&](const RoutePoint& p) {
            for (const RouteObstacle& o : grown)
                if (o.Contains(p)) return false;
            return true;
        };
        // Points in the middle of an aisle or on either side of it (on the racks' grown sides), on
        // the sides of a cross path, or anywhere.
        std::uniform_int_distribution<int> aisle(-1, 10), row(0, 6), side(0, 2);
        std::uniform_real_distribution<double> along(-2.0, 86.0), anywhere(-2.0, 42.0);
        auto point = [&](int kind) -> RoutePoint {
            if (c.racks == 0 || kind == 3) return {anywhere(random), anywhere(random)};
            if (kind == 2) return {anywhere(random), row(random) * 14.0 + (side(random) ? 10.4 : 13.6)};
            return {aisle(random) * 3.0 + 1.6 + 0.5 * side(random), along(random)};
        };
        int plans = 0, legs = 0;
        while (plans < 120) {
            RoutePoint start = point(plans % 4), goal = point((plans + plans / 4) % 4);
            start = {float(start.x), float(start.z)};
            goal = {float(goal.x), float(goal.z)};
            if (!isFree(start) || !isFree(goal)) continue;
            ++plans;
            registerAll();
            const Route route = Plan(planner, clearance, start, goal);
            RoutePoint from = start;
            for (const RoutePoint& to : route) {
                ++legs;
                for (size_t k = 0; k < grown.size(); ++k)
                    EXPECT_NE(grown[k].IntersectsSegment(RouteSegment(from, to)), 1)
                        << "plan " << plans << ": the leg " << from.x << "," << from.z << " -> " << to.x << ","
                        << to.z << " meets obstacle " << k;
                from = to;
            }
        }
        EXPECT_GT(legs, 2 * plans);  // most plans go round something
    }
}

// ---- Routes among racks in rows, as recorded ------------------------------------------------------

namespace {

// The plans of one floor of racks in rows (1.2 x 10, ten a row, 3 apart across the aisles and 14
// apart along them) with the planner registered anew before every plan, clearance 0.4: random
// points in the aisles, the corners of the floor, the cross paths, points beside the floor and a
// start inside a rack (whose outline that plan narrows).
struct RecordedPlan {
    int racks;
    float startX, startZ, goalX, goalZ;
};

std::vector<RecordedPlan> RackFloorPlans() {
    std::vector<RecordedPlan> plans;
    for (const int racks : {10, 55, 100, 200}) {
        const int rows = (racks + 9) / 10;
        const float far = float(rows * 14);
        plans.push_back({racks, 2.1f, -1.0f, 2.1f + 27.0f, far});
        plans.push_back({racks, 29.5f, 12.0f, -0.5f, far - 16.0f});
        plans.push_back({racks, -3.0f, 5.0f, 33.0f, far - 5.0f});
        plans.push_back({racks, 3.6f, 5.0f, 20.1f, far - 9.0f});  // the start lies in a rack
        plans.push_back({racks, 14.1f, far - 2.0f, 8.1f, 3.0f});
        std::mt19937 random{unsigned(racks)};
        std::uniform_int_distribution<int> aisle(0, 9), row(0, rows - 1);
        std::uniform_real_distribution<double> along(0.0, 10.0);
        auto point = [&] { return std::pair{float(aisle(random) * 3.0 + 2.1), float(row(random) * 14.0 + along(random))}; };
        for (int i = 0; i < 11; ++i) {
            const auto [sx, sz] = point();
            const auto [gx, gz] = point();
            plans.push_back({racks, sx, sz, gx, gz});
        }
    }
    return plans;
}

// One line a plan: rack count, start, goal, then the route's points, every number as a hexadecimal
// floating literal (exact).
std::string RecordedLine(const RecordedPlan& plan, const Route& route) {
    std::string line = std::to_string(plan.racks);
    auto add = [&line](double v) {
        char text[40];
        std::snprintf(text, sizeof text, " %a", v);
        line += text;
    };
    for (const float v : {plan.startX, plan.startZ, plan.goalX, plan.goalZ}) add(v);
    line += " :";
    for (const RoutePoint& p : route) {
        add(p.x);
        add(p.z);
    }
    return line + "\n";
}

} // namespace

TEST(RoutePlanner, RoutesAmongRacksInRowsAreTheRecordedOnes) {
    // Written by the planner as it was when the routes were taken as right; set
    // KORVEX_WRITE_EXAMPLES=1 and run this test to write them anew after a deliberate change.
    const std::string path = TestDataPath("fixtures/rack-floor-routes.txt");
    std::string written;
    // One planner a floor, which keeps its graph from plan to plan.
    std::unique_ptr<CRoutePlanner> planner;
    int floorRacks = 0;
    for (const RecordedPlan& plan : RackFloorPlans()) {
        if (plan.racks != floorRacks) {
            planner = std::make_unique<CRoutePlanner>();
            floorRacks = plan.racks;
        }
        RackFloor{plan.racks}.Register(*planner);
        const Route route = Plan(*planner, 0.4f, {plan.startX, plan.startZ}, {plan.goalX, plan.goalZ});
        written += RecordedLine(plan, route);
    }
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) WriteBytes(path, written);
    const std::string recorded = ReadBytes(path);
    ASSERT_FALSE(recorded.empty()) << path;
    // Line by line, so that a difference names its plan.
    std::istringstream expectedLines(recorded), actualLines(written);
    std::string expected, actual;
    int line = 0;
    while (std::getline(expectedLines, expected)) {
        ++line;
        ASSERT_TRUE(std::getline(actualLines, actual)) << "plan " << line << " missing";
        EXPECT_EQ(actual, expected) << "plan " << line;
    }
    EXPECT_FALSE(std::getline(actualLines, actual)) << "more plans than recorded";
    EXPECT_GT(line, 60);
}
