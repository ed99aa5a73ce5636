// Where the straight conveyor's entry and exit are, where its loads stand in the world, placing it
// by one end and turning it end for end.
#include <gtest/gtest.h>

#include <array>

#include "core/Vect3f.h"
#include "devices/conveyors/ConveyorTestSupport.h"

namespace {

using Point = std::array<float, 3>;

#define EXPECT_POINT(actual, ex, ey, ez)         \
    do {                                         \
        const Point a_ = (actual);               \
        EXPECT_NEAR(a_[0], (ex), 1e-5) << "x";   \
        EXPECT_NEAR(a_[1], (ey), 1e-5) << "y";   \
        EXPECT_NEAR(a_[2], (ez), 1e-5) << "z";   \
    } while (0)

template <class F>
Point Query(F f) {
    Point p{-99, -99, -99};
    f(&p[0], &p[1], &p[2]);
    return p;
}

Point Entry(CGLConveyer* c) { return Query([c](float* x, float* y, float* z) { c->GetCenterPosition(x, y, z); }); }
Point Exit(CGLConveyer* c) { return Query([c](float* x, float* y, float* z) { c->GetExitPosition(x, y, z); }); }
Point Reference(CGLConveyer* c) { return Query([c](float* x, float* y, float* z) { c->GetPosition(x, y, z); }); }
Point EntryPosition(CGLConveyer* c) {
    return Query([c](float* x, float* y, float* z) { c->GetEntryPosition(0, x, y, z); });
}
Point LoadPoint(CGLConveyer* c, CGLElement* load, int which) {
    return Query([=](float* x, float* y, float* z) {
        if (which == 1) c->GetLoadPositionFor(load, x, y, z);
        else if (which == 2) c->GetLoadPositionFor2(load, x, y, z);
        else c->GetLoadPositionFor3(load, x, y, z);
    });
}
Point WorldOf(CGLElement* e) { return Query([e](float* x, float* y, float* z) { e->GetWorldPosition(x, y, z); }); }

void SetDirections(CGLConveyer* c, int entry, int exit) {
    while (c->GetEntryDirection() != entry) c->CycleEntryDirection();
    while (c->GetExitDirection() != exit) c->CycleExitDirection();
}

constexpr float kRaise = 0.013333333333333334f;

class ConveyorGeometryTest : public ConveyorTest {};

// Length 2, height 0.7, width 0.3 at the origin: every combination of entry and exit side. A side
// lies s = 0.3 x 0.53333336 = 0.16 in from the end and out from the centre line.
TEST_F(ConveyorGeometryTest, EndPointsByEntryAndExitSide) {
    struct Case {
        int entry, exit;
        Point entryPoint, exitPoint, reference, entryPosition;
    };
    const float s = 0.3f * 0.53333336f;
    const Case cases[] = {
        {0, 0, {-1, 0.7f, 0}, {1, 0.7f, 0}, {0, 0, 0}, {0, 0, 0}},
        {0, 1, {-1, 0.7f, 0}, {1 - s, 0.7f, s}, {0, 0, 0}, {1 - s, 0.7f, 0}},
        {0, 2, {-1, 0.7f, 0}, {1 - s, 0.7f, -s}, {0, 0, 0}, {1 - s, 0.7f, 0}},
        {1, 0, {s - 1, 0.7f, -s}, {1, 0.7f, 0}, {s - 1, 0.7f, 0}, {s - 1, 0.7f, 0}},
        {2, 1, {s - 1, 0.7f, s}, {1 - s, 0.7f, s}, {s - 1, 0.7f, 0}, {1 - s, 0.7f, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry << " exit " << k.exit);
        CGLConveyer* c = AddConveyor("C");
        c->SetWidth(0.3f);
        SetDirections(c, k.entry, k.exit);
        EXPECT_POINT(Entry(c), k.entryPoint[0], k.entryPoint[1], k.entryPoint[2]);
        EXPECT_POINT(Exit(c), k.exitPoint[0], k.exitPoint[1], k.exitPoint[2]);
        EXPECT_POINT(Reference(c), k.reference[0], k.reference[1], k.reference[2]);
        EXPECT_POINT(EntryPosition(c), k.entryPosition[0], k.entryPosition[1], k.entryPosition[2]);
        EXPECT_POINT((Point{c->GetWorldX(), c->GetWorldY(), c->GetWorldZ()}), k.exitPoint[0], k.exitPoint[1],
                     k.exitPoint[2]);
    }
}

// The points follow the conveyor's placement: at (5, 0, 2) turned 90 degrees about y its x axis
// runs towards -z.
TEST_F(ConveyorGeometryTest, EndPointsFollowThePlacement) {
    CGLConveyer* c = AddConveyor("C");
    c->SetPosition(5, 0, 2);
    c->SetYRotation(90);
    EXPECT_POINT(Entry(c), 5, 0.7f, 3);
    EXPECT_POINT(Exit(c), 5, 0.7f, 1);
    EXPECT_POINT(Reference(c), 5, 0, 2);
}

// The queries answer the points of the last recomputation: a move alone changes nothing until
// the geometry is marked again (here by confirming the property sheet).
TEST_F(ConveyorGeometryTest, PointsAreThoseOfTheLastRecomputation) {
    CGLConveyer* c = AddConveyor("C");
    EXPECT_POINT(Exit(c), 1, 0.7f, 0);
    c->SetPosition(3, 0, 0);
    EXPECT_POINT(Exit(c), 1, 0.7f, 0);
    c->ApplyProperties();
    EXPECT_POINT(Exit(c), 4, 0.7f, 0);
}

// Connection points: only the main exit and the main entry exist.
TEST_F(ConveyorGeometryTest, ConnectionPointsOfTheMainEntryAndExit) {
    CGLConveyer* c = AddConveyor("C");
    Point p{-99, -99, -99};
    EXPECT_EQ(c->GetPositionFor(0, &p[0], &p[1], &p[2]), 1);
    EXPECT_POINT(p, 1, 0.7f, 0);
    EXPECT_EQ(c->GetConnectionPoint(0, &p[0], &p[1], &p[2]), 1);
    EXPECT_POINT(p, -1, 0.7f, 0);
    p = {-99, -99, -99};
    EXPECT_EQ(c->GetPositionFor(1, &p[0], &p[1], &p[2]), 0);
    EXPECT_EQ(c->GetConnectionPoint(2, &p[0], &p[1], &p[2]), 0);
    EXPECT_POINT(p, -99, -99, -99);
}

// A load at 0.5 from the entry of a conveyor at the origin stands at x = -0.5 on the raised
// surface; the second and third forms move it by its length towards and away from the exit side.
TEST_F(ConveyorGeometryTest, LoadPositionsByExitSide) {
    CGLConveyer* c = AddConveyor("C");
    TestLoad* load = AddLoad("L", 0.4f);
    load->SetPosition(0.5f, 0, 0.1f);
    const float y = 0.7f + kRaise;
    struct Case {
        int exit;
        Point ahead, behind;
    };
    const Case cases[] = {
        {0, {-0.1f, y, 0.1f}, {-0.9f, y, 0.1f}},
        {1, {-0.5f, y, 0.5f}, {-0.5f, y, -0.3f}},
        {2, {-0.5f, y, -0.3f}, {-0.5f, y, 0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.exit);
        SetDirections(c, 0, k.exit);
        EXPECT_POINT(LoadPoint(c, load, 1), -0.5f, y, 0.1f);
        EXPECT_POINT(LoadPoint(c, load, 2), k.ahead[0], k.ahead[1], k.ahead[2]);
        EXPECT_POINT(LoadPoint(c, load, 3), k.behind[0], k.behind[1], k.behind[2]);
    }
}

// A load's world position through its carrier's frame chain is where the conveyor says it
// stands, also on a turned and sloped conveyor; points of other elements are refused.
TEST_F(ConveyorGeometryTest, LoadCoordinatesIntoTheWorldAndBack) {
    CGLConveyer* c = AddConveyor("C");
    c->SetPosition(2, 0.5f, -1);
    c->SetRotation(0, 30, 10);
    TestLoad* load = AddLoad("L");
    ASSERT_EQ(c->InsertLoadAt(load, 1.25f), 1);
    const Point expected = LoadPoint(c, load, 1);
    EXPECT_POINT(WorldOf(load), expected[0], expected[1], expected[2]);

    TestLoad* other = AddLoad("O");
    CVect3f p(1, 2, 3);
    EXPECT_EQ(c->ChildPointToWorld(p, other), 0);
    EXPECT_EQ(c->ChildPointFromParent(p, other), 0);
    EXPECT_DOUBLE_EQ(p.x, 1.0);
    EXPECT_DOUBLE_EQ(p.z, 3.0);

    // From the world into the conveyor's own frame (for no element and for its loads alike).
    for (CGLElement* e : {static_cast<CGLElement*>(nullptr), static_cast<CGLElement*>(load)}) {
        CVect3f exit(0, 0, 0);
        const Point x = Exit(c);
        exit = CVect3f(x[0], x[1], x[2]);
        EXPECT_EQ(c->ChildPointFromParent(exit, e), 1);
        EXPECT_NEAR(exit.x, 1.0, 1e-5);
        EXPECT_NEAR(exit.y, 0.7, 1e-5);
        EXPECT_NEAR(exit.z, 0.0, 1e-5);
    }
}

// Placing by one end: flag 0 keeps the exit end at the reference, any other flag the entry end.
TEST_F(ConveyorGeometryTest, PlacingByOneEnd) {
    CGLConveyer* c = AddConveyor("C");
    float x = 0, z = 0;
    EXPECT_EQ(c->ComputeCurve(0, 90, &x, &z, 5, 3), 1);
    EXPECT_NEAR(x, 5, 1e-6);
    EXPECT_NEAR(z, 4, 1e-6);
    EXPECT_NEAR(c->GetX(), 5, 1e-6);
    EXPECT_NEAR(c->GetZ(), 4, 1e-6);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 90);
    c->ApplyProperties();
    EXPECT_POINT(Exit(c), 5, 0.7f, 3);

    c->ComputeCurve(1, 0, &x, &z, 5, 3);
    EXPECT_POINT((Point{x, 0, z}), 6, 0, 3);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 0);

    // A grouped conveyor only answers where it would stand.
    c->SetGrouped(1);
    c->ComputeCurve(0, 180, &x, &z, 0, 0);
    EXPECT_POINT((Point{x, 0, z}), 1, 0, 0);
    EXPECT_POINT((Point{c->GetX(), 0, c->GetZ()}), 6, 0, 3);
    c->SetGrouped(0);
}

// Turning end for end: the loads keep their places in the world, measured from the new entry end
// and listed from the new front; the entry and exit points change places. Turning back restores
// everything.
TEST_F(ConveyorGeometryTest, ReversalKeepsTheLoadsInPlace) {
    CGLConveyer* c = AddConveyor("C");
    c->SetPosition(1, 0, 2);
    c->SetRotation(0, 30, 10);
    TestLoad* front = AddLoad("FRONT");
    TestLoad* back = AddLoad("BACK");
    ASSERT_EQ(c->InsertLoadAt(back, 0.5f), 1);
    ASSERT_EQ(c->InsertLoadAt(front, 1.5f), 1);
    ASSERT_EQ(Loads(c), (std::vector<CGLElement*>{front, back}));
    const Point frontWorld = WorldOf(front), backWorld = WorldOf(back);
    const Point entry = Entry(c), exit = Exit(c);
    EXPECT_EQ(c->GetLastLoad(nullptr), back);

    c->SetReversed(1);
    EXPECT_TRUE(c->IsReversed());
    EXPECT_FLOAT_EQ(c->GetYRotation(), -150);
    EXPECT_FLOAT_EQ(c->GetZRotation(), -10);
    EXPECT_EQ(Loads(c), (std::vector<CGLElement*>{back, front}));
    EXPECT_FLOAT_EQ(front->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(back->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(front->GetYRotation(), 180);
    EXPECT_EQ(c->GetLastLoad(nullptr), back);  // the head load while reversed
    EXPECT_POINT(WorldOf(front), frontWorld[0], frontWorld[1], frontWorld[2]);
    EXPECT_POINT(WorldOf(back), backWorld[0], backWorld[1], backWorld[2]);
    EXPECT_POINT(Entry(c), exit[0], exit[1], exit[2]);
    EXPECT_POINT(Exit(c), entry[0], entry[1], entry[2]);

    c->SetReversed(1);  // already reversed: nothing changes
    EXPECT_FLOAT_EQ(front->GetX(), 0.5f);

    c->SetReversed(0);
    EXPECT_FALSE(c->IsReversed());
    EXPECT_FLOAT_EQ(c->GetYRotation(), 30);
    EXPECT_FLOAT_EQ(c->GetZRotation(), 10);
    EXPECT_EQ(Loads(c), (std::vector<CGLElement*>{front, back}));
    EXPECT_FLOAT_EQ(front->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(back->GetX(), 0.5f);
    EXPECT_FLOAT_EQ(front->GetYRotation(), 0);
    EXPECT_POINT(Exit(c), exit[0], exit[1], exit[2]);
}

} // namespace

namespace {

// A conveyor 3 m long with its surface 0.5 high at the origin; sides 0.6 x 0.53333336 = 0.32 in.
class ConveyorThreeMetreTest : public ConveyorGeometryTest {
protected:
    CGLConveyer* Conveyor() {
        CGLConveyer* c = AddConveyor("C3", 3.0f);
        c->SetHeight(0.5f);
        c->SetWidth(0.6f);
        return c;
    }
};

TEST_F(ConveyorThreeMetreTest, EndPointsOfAThreeMetreConveyor) {
    CGLConveyer* c = Conveyor();
    EXPECT_POINT(Entry(c), -1.5f, 0.5f, 0);
    EXPECT_POINT(Exit(c), 1.5f, 0.5f, 0);
    SetDirections(c, 0, 2);
    c->ApplyProperties();
    EXPECT_POINT(Exit(c), 1.18f, 0.5f, -0.32f);
    EXPECT_POINT(EntryPosition(c), 1.18f, 0.5f, 0);  // the side reference
    EXPECT_POINT(Reference(c), 0, 0, 0);
}

TEST_F(ConveyorThreeMetreTest, PlacingByTheEntryEndAtThirtyDegrees) {
    CGLConveyer* c = Conveyor();
    float x = 0, z = 0;
    ASSERT_EQ(c->ComputeCurve(1, 30, &x, &z, 2, 1), 1);
    EXPECT_NEAR(x, 3.299038f, 1e-5);
    EXPECT_NEAR(z, 0.25f, 1e-5);
    EXPECT_NEAR(c->GetX(), 3.299038f, 1e-5);
    EXPECT_NEAR(c->GetZ(), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 30);
    c->ApplyProperties();
    EXPECT_POINT(Entry(c), 2, 0.5f, 1);  // the entry end stands at the reference

    CGLConveyer* grouped = Conveyor();
    grouped->SetGrouped(1);
    ASSERT_EQ(grouped->ComputeCurve(1, 30, &x, &z, 2, 1), 1);
    EXPECT_NEAR(x, 3.299038f, 1e-5);
    EXPECT_FLOAT_EQ(grouped->GetX(), 0);
    EXPECT_FLOAT_EQ(grouped->GetZ(), 0);
    EXPECT_FLOAT_EQ(grouped->GetYRotation(), 0);
    grouped->SetGrouped(0);
}

TEST_F(ConveyorThreeMetreTest, ReversingTurnsTheLoadsAndReversingAgainRestoresThem) {
    CGLConveyer* c = Conveyor();
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    ASSERT_EQ(c->InsertLoadAt(a, 0.4f), 1);
    ASSERT_EQ(c->InsertLoadAt(b, 2.2f), 1);
    ASSERT_EQ(Loads(c), (std::vector<CGLElement*>{b, a}));
    c->SetReversed(1);
    EXPECT_EQ(Loads(c), (std::vector<CGLElement*>{a, b}));
    EXPECT_FLOAT_EQ(a->GetX(), 2.6f);
    EXPECT_FLOAT_EQ(b->GetX(), 0.8f);
    EXPECT_FLOAT_EQ(a->GetYRotation(), 180);
    EXPECT_FLOAT_EQ(b->GetYRotation(), 180);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 180);
    c->SetReversed(0);
    EXPECT_EQ(Loads(c), (std::vector<CGLElement*>{b, a}));
    EXPECT_FLOAT_EQ(a->GetX(), 0.4f);
    EXPECT_FLOAT_EQ(b->GetX(), 2.2f);
    EXPECT_FLOAT_EQ(a->GetYRotation(), 0);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 0);
}

} // namespace
