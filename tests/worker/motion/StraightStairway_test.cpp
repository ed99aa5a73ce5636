// The straight stairway: its climb routes along a chain, end points and footprint, validation and
// resize limits, record and defaults, sheet; the floor ways a worker keeps and the preparation of a
// stairway move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/CommonParameters.h"
#include "core/ProfileDefaults.h"
#include "core/GLGroup.h"
#include "core/ParameterList.h"
#include "core/Message.h"
#include "core/doc/FloorPlannerData.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/GLStraightStairway.h"
#include "worker/motion/ManFloorMoveManager.h"
#include "worker/motion/PointListClimbAction.h"
#include "worker/motion/RoutePlanner.h"
#include "worker/motion/XYZPointForClimb.h"

namespace {

// One expected route point: a position and the speeds of the leg that leads to it, not of the leg
// that leaves it.
struct Point {
    double x, y, z;
    // The defaults suit a level leg at walking speed 2: 0.6 * 2 = 1.2 horizontally and no rise.
    // Routes asked for at speed 1 have to give 0.6 themselves.
    double h = 1.2, v = 0.0;
};

using Points = CListT<CXYZPointForClimb*>;

// GetClimbRoute leaves the points to the caller, so each one is deleted as it is taken off the
// list. The emptied list can then be used for another route.
void Clear(Points& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

void ExpectPoints(const Points& list, const std::vector<Point>& expected) {
    // The count is checked first because the loop indexes expected by list position. A mismatch
    // returns from this helper only, so the calling test still goes on to its Clear.
    ASSERT_EQ(size_t(list.GetCount()), expected.size());
    size_t i = 0;
    for (const CXYZPointForClimb* p : list) {
        const Point& e = expected[i];
        EXPECT_NEAR(p->m_dX, e.x, 1e-5) << "point " << i;
        EXPECT_NEAR(p->m_dY, e.y, 1e-5) << "point " << i;
        EXPECT_NEAR(p->m_dZ, e.z, 1e-5) << "point " << i;
        EXPECT_NEAR(p->m_dHorizontalSpeed, e.h, 1e-6) << "point " << i;
        EXPECT_NEAR(p->m_dVerticalSpeed, e.v, 1e-6) << "point " << i;
        ++i;
    }
}

// Gives each test a headless host and a four-floor document. The members are destroyed in reverse
// order, so the document goes first and the host outlives everything that may ask it for keys.
class StairwayTest : public ::testing::Test {
protected:
    StairwayTest() {
        host.SetKeyHeld(UiKey::Control, true);  // no settings file unless a test asks
        // Floors are counted from 0 here, so four floors means indexes 0 to 3.
        doc.SetFloorCount(4);
    }
    // Closing in the destructor body happens while all members are still alive, and it runs even
    // when an ASSERT has ended the test early.
    ~StairwayTest() override { doc.OnCloseDocument(); }

    // Places a default stairway in the document and works out its ends. The tests do not delete
    // the returned pointer; it stays with the document until that is closed or the element is
    // removed. A caller that moves or turns the stairway afterwards must compute the ends again.
    CGLStraightStairway* AddStairway(const char* name, float x, float y, float z) {
        auto* s = new CGLStraightStairway;
        s->SetDeviceNameEx(name, FALSE);
        s->SetPosition(x, y, z);
        doc.AddElement(s, TRUE);
        s->ComputeEndPoints();
        return s;
    }
    // The stairway of the first acceptance table: L 6, H 3, W 1, LL 1, lower exit front, upper right.
    CGLStraightStairway* AddSixMetreStairway(const char* name, bool landings = true) {
        // Centred at x = 10 with length 6, the slope runs from x = 7 to x = 13. Landings of 1
        // stretch the whole to 6 and 14, with their middles at 6.5 and 13.5.
        CGLStraightStairway* s = AddStairway(name, 10.0f, 0.0f, 5.0f);
        s->SetDimensions(6.0f, 1.0f, 3.0f);
        s->SetLandingLength(1.0f);
        s->SetLowerLanding(landings);
        s->SetUpperLanding(landings);
        s->SetLowerMode(CGLStraightStairway::kFront);
        s->SetUpperMode(CGLStraightStairway::kRight);
        // The ends were computed for the default sizes in AddStairway, so this call has to come
        // after all the setters.
        s->ValidateGeometry();
        return s;
    }
    // Both directions are linked, because a search that starts at the upper stairway has to find
    // its way back down to the lower one.
    static void Chain(CGLStraightStairway* from, CGLStraightStairway* to) {
        from->SetNextDevice(to);
        to->SetPreviousDevice(from);
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
};

// ---- Climb routes -------------------------------------------------------------------------------

TEST_F(StairwayTest, AClimbGoesOutOverTheLandingUpTheSlopeAndOutAtTheExitSide) {
    CGLStraightStairway* s = AddSixMetreStairway("ST");
    // The slope rises 3 over 6, a gradient of 0.5. The climber moves along it at half the walking
    // speed, 0.5 * 2 = 1, which splits into 0.894427 across and 0.447214 up.
    const double h = 0.5 * 2.0 * std::cos(std::atan(0.5)), v = 0.5 * 2.0 * std::sin(std::atan(0.5));
    Points list{10};
    float x = 0, y = 0, z = 0;
    // The three out values are the point to walk to before the climb begins; the list holds the
    // climb itself. Here the walk ends at x = 5.5, 1 in front of the lower landing's middle.
    ASSERT_EQ(s->GetClimbRoute(0, 1, list, 2.0f, &x, &y, &z), 1);
    EXPECT_FLOAT_EQ(x, 5.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 5.0f);
    // The first landing point appears twice, then come the foot and the top of the slope, the
    // upper landing's middle and the exit. The right exit lies towards +z, from 5 to 6. Only the
    // point at the top carries the slope speeds.
    ExpectPoints(list, {{6.5, 0, 5}, {6.5, 0, 5}, {7, 0, 5}, {13, 3, 5, h, v}, {13.5, 3, 5}, {13.5, 3, 6}});
    EXPECT_NEAR(h, 0.894427, 1e-6);
    EXPECT_NEAR(v, 0.447214, 1e-6);
    Clear(list);

    ASSERT_EQ(s->GetClimbRoute(1, 0, list, 2.0f, &x, &y, &z), 1);
    EXPECT_FLOAT_EQ(x, 13.5f);
    EXPECT_FLOAT_EQ(y, 3.0f);
    EXPECT_FLOAT_EQ(z, 6.0f);
    // On the way down the slope speeds sit on the foot of the slope, since that is now where the
    // sloping leg ends. The vertical speed stays positive; the direction follows from the points.
    ExpectPoints(list, {{13.5, 3, 5}, {13.5, 3, 5}, {13, 3, 5}, {7, 0, 5, h, v}, {6.5, 0, 5}, {5.5, 0, 5}});
    Clear(list);

    // Equal floors: nothing.
    EXPECT_EQ(s->GetClimbRoute(1, 1, list, 2.0f, &x, &y, &z), 0);
    // A refused route must add no points, so there is nothing to clear here.
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(StairwayTest, TheDefaultStairwayLeavesBothLandingsToTheLeft) {
    CGLStraightStairway* s = AddStairway("ST", 0, 0, 0);
    Points list{10};
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(s->GetClimbRoute(0, 1, list, 1.0f, &x, &y, &z), 1);
    EXPECT_NEAR(x, -2.6, 1e-6);
    EXPECT_NEAR(z, -1.2, 1e-6);
    // The default length of 4 puts the slope between -2 and 2 and the landing middles at -2.6 and
    // 2.6. Left is -z, so both exits lie at z = -1.2. A rise of 3 over 4 splits the slope speed
    // 0.5 into 0.4 and 0.3.
    ExpectPoints(list, {{-2.6, 0, 0, 0.6}, {-2.6, 0, 0, 0.6}, {-2, 0, 0, 0.6}, {2, 3, 0, 0.4, 0.3},
                        {2.6, 3, 0, 0.6}, {2.6, 3, -1.2, 0.6}});
    Clear(list);
}

TEST_F(StairwayTest, WithoutLandingsTheRouteAndEndsLieAtTheSlopesEnds) {
    CGLStraightStairway* s = AddSixMetreStairway("ST", false);
    Points list{10};
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(s->GetClimbRoute(0, 1, list, 2.0f, &x, &y, &z), 1);
    // Without a landing the walk-to point lies 1 before the foot of the slope: 7 - 1 = 6.
    EXPECT_FLOAT_EQ(x, 6.0f);
    EXPECT_FLOAT_EQ(z, 5.0f);
    ASSERT_FALSE(list.IsEmpty());
    // The upper mode is still kRight, yet without a landing the route leaves straight ahead: x
    // goes from 13 to 14 and z stays at 5.
    EXPECT_NEAR(list.GetTail()->m_dX, 14.0, 1e-6);
    EXPECT_NEAR(list.GetTail()->m_dY, 3.0, 1e-6);
    EXPECT_NEAR(list.GetTail()->m_dZ, 5.0, 1e-6);
    Clear(list);
    float e[3];
    s->GetCenterPosition(&e[0], &e[1], &e[2]);
    EXPECT_FLOAT_EQ(e[0], 7.0f);
    EXPECT_FLOAT_EQ(e[1], 0.0f);
    s->GetExitPosition(&e[0], &e[1], &e[2]);
    EXPECT_FLOAT_EQ(e[0], 13.0f);
    EXPECT_FLOAT_EQ(e[1], 3.0f);
    // The stairway's world position is that of its upper end, not of its centre at x = 10.
    EXPECT_FLOAT_EQ(s->GetWorldX(), 13.0f);
    EXPECT_FLOAT_EQ(s->GetWorldZ(), 5.0f);
}

TEST_F(StairwayTest, TwoStairwaysJoinedFrontToFrontClimbOnWithoutAnExitBetween) {
    // A from floor 0 to 1; B from 1 to 2 standing in front of A's upper landing.
    CGLStraightStairway* a = AddStairway("A", 0, 0, 0);
    a->SetUpperMode(CGLStraightStairway::kFront);
    // B's slope starts at 7.2 - 2 = 5.2 and its lower landing covers 4.0 to 5.2. A's upper landing
    // ends at 3.2, so the two face each other across a gap of 0.8 at height 3.
    CGLStraightStairway* b = AddStairway("B", 7.2f, 3.0f, 0.0f);
    b->SetLowerMode(CGLStraightStairway::kFront);
    Chain(a, b);
    // The route must be the same whichever member of the chain is asked. Asked at B, the search
    // has to go back through the previous link to A, which serves floor 0.
    for (CGLStraightStairway* start : {a, b}) {
        SCOPED_TRACE(start->GetName().str());
        Points list{10};
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(start->GetClimbRoute(0, 2, list, 1.0f, &x, &y, &z), 1);
        EXPECT_NEAR(x, -2.6, 1e-5);  // A's lower exit, to the left
        ExpectPoints(list, {{-2.6, 0, 0, 0.6}, {-2.6, 0, 0, 0.6}, {-2, 0, 0, 0.6}, {2, 3, 0, 0.4, 0.3},
                            {3.2, 3, 0, 0.6},  // A's transfer point at the front edge
                            {4.6, 3, 0, 0.6},  // B's lower landing
                            {5.2, 3, 0, 0.6}, {9.2, 6, 0, 0.4, 0.3}, {9.8, 6, 0, 0.6}, {9.8, 6, -1.2, 0.6}});
        Clear(list);
    }
}

// The start A is not part of the circle B, C, B. A search that stopped only on meeting its start
// again would never end here.
TEST_F(StairwayTest, AChainThatLoopsBackWithoutTheStartEndsTheSearch) {
    // A -> B -> C -> B: A's next is B, B's next is C, C's next is B.
    CGLStraightStairway* a = AddStairway("A", 0, 0, 0);
    CGLStraightStairway* b = AddStairway("B", 20, 3, 0);
    CGLStraightStairway* c = AddStairway("C", 40, 6, 0);
    a->SetNextDevice(b);
    b->SetNextDevice(c);
    c->SetNextDevice(b);
    b->SetPreviousDevice(c);
    c->SetPreviousDevice(b);
    Points list{20};
    float x = 0, y = 0, z = 0;
    // Only the return from the call matters, so neither the result nor the points are checked. The
    // points still have to be freed.
    a->GetClimbRoute(0, 3, list, 1.0f, &x, &y, &z);  // returns
    Clear(list);
    // Each stairway climbs one floor, so C at height 6 goes from floor 2 to floor 3 and meets
    // floor 3 with its upper end.
    const CGLStraightStairway::FloorStairway found = a->FindStairwayForFloor(3);
    EXPECT_EQ(found.stairway, c);
    EXPECT_EQ(found.end, CGLStraightStairway::kUpperEnd);
}

// ---- Footprint and frame -------------------------------------------------------------------------

TEST_F(StairwayTest, TheFootprintLiesOnItsOwnFloorsPlanner) {
    struct Case {
        bool landings;
        double x0, x1;
    } const cases[] = {{false, 7, 13}, {true, 6, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landings);
        CGLStraightStairway* s = AddSixMetreStairway(c.landings ? "WITH" : "WITHOUT", c.landings);
        double corners[4][2];
        s->GetFootprint(corners);
        // The corners go round the rectangle, starting at the smallest x and z. The width of 1
        // about z = 5 gives 4.5 and 5.5; the landings widen only the x range.
        const double expected[4][2] = {{c.x0, 4.5}, {c.x1, 4.5}, {c.x1, 5.5}, {c.x0, 5.5}};
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(corners[i][k], expected[i][k], 1e-6) << i << "," << k;
        // Each case's stairway is taken out again, because floor 0 must have no obstacle left when
        // the planners are counted below.
        doc.RemoveElement(s, TRUE);
    }
    CGLStraightStairway* upstairs = AddStairway("UP", 0, 3, 0);
    // The floor index, which is set apart from the height, decides which planner gets the
    // footprint.
    upstairs->SetFloor(1);
    doc.RegisterRouteObstacles();
    EXPECT_EQ(GetFloorPlanner(&doc, 0)->GetObstacleCount(), 0);
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 1);
    // Standing still, the stairway sleeps through a run and its footprint stays registered.
    doc.SetMaxStep(0.1);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    // OnStartStop works as a switch: this call starts the run and the one after the ticks stops
    // it.
    doc.OnStartStop();
    for (int i = 0; i < 3; ++i) doc.Tick(0.0);
    EXPECT_TRUE(upstairs->IsAsleep());
    EXPECT_EQ(GetFloorPlanner(&doc, 1)->GetObstacleCount(), 1);
    doc.OnStartStop();
    // A walk on floor 1 across it goes round.
    CRoutePlanner* planner = GetFloorPlanner(&doc, 1);
    CGotoAction::Route route;
    // The clearance is set before the route is planned so that the detour takes it into account.
    planner->SetClearance(0.3f);
    planner->SelectNamedParts(-10, 0, 10, 0, 0, "", "", "", "", 0);
    planner->PlanRoute(-10, 0, 10, 0, route);
    // The straight line along z = 0 would cut the footprint, which covers x from -3.2 to 3.2. More
    // than one entry in the route shows that it bends round it.
    EXPECT_GT(route.size(), 1u);
}

TEST_F(StairwayTest, ATurnedStairwayTakesItsFrameFromItsPlacement) {
    CGLStraightStairway* s = AddStairway("ST", 2.0f, 0.0f, 3.0f);
    s->SetRotation(0.0f, 90.0f, 0.0f);
    // AddStairway computed the ends for the unturned placement, so they are computed again after
    // the rotation.
    s->ComputeEndPoints();
    // Turned 90 degrees about y, the run's +x points to -z.
    float e[3];
    s->GetCenterPosition(&e[0], &e[1], &e[2]);
    EXPECT_NEAR(e[0], 2.0, 1e-4);
    EXPECT_NEAR(e[2], 3.0 + 2.6, 1e-4);
    s->GetExitPosition(&e[0], &e[1], &e[2]);
    EXPECT_NEAR(e[0], 2.0, 1e-4);
    EXPECT_NEAR(e[1], 3.0, 1e-4);
    EXPECT_NEAR(e[2], 3.0 - 2.6, 1e-4);
    double corners[4][2];
    s->GetFootprint(corners);
    // Corner 0 is (-3.2, -0.6) in the stairway's own frame. The turn sends +x to -z and +z to +x,
    // so it lands at x = 2 - 0.6 and z = 3 + 3.2.
    EXPECT_NEAR(corners[0][0], 2.0 - 0.6, 1e-4);
    EXPECT_NEAR(corners[0][1], 3.0 + 3.2, 1e-4);
}

// ---- Validation, resizing, parameters ----------------------------------------------------------

TEST_F(StairwayTest, ValidationCorrectsDimensionsOutOfRange) {
    // Each row holds six inputs followed by the six values expected after validation. Values
    // already in range must come through unchanged, so a row also shows that correcting one
    // dimension leaves the others alone.
    struct Case {
        const char* what;
        float length, width, height, rail, slab, railHeight;
        float eLength, eWidth, eHeight, eRail, eSlab, eRailHeight;
    } const cases[] = {
        {"narrow", 4, 0.05f, 3, 0.06f, 0.15f, 1.2f, 4, 0.1f, 3, 0.06f, 0.15f, 1.2f},
        {"short", 0.05f, 1.2f, 3, 0.06f, 0.15f, 1.2f, 0.1f, 1.2f, 3, 0.06f, 0.15f, 1.2f},
        {"no rail", 4, 1.2f, 3, 0, 0.0005f, 0.0005f, 4, 1.2f, 3, 0.001f, 0.002f, 0.002f},
        {"below the floor", 4, 1.2f, -1, 0.06f, 0.15f, 1.2f, 4, 1.2f, 0, 0.06f, 0.15f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGLStraightStairway s;
        s.SetDimensions(c.length, c.width, c.height);
        s.SetHandRailThickness(c.rail);
        s.SetSlopeThickness(c.slab);
        s.SetHandRailHeight(c.railHeight);
        // The setters store what they are given; the lower bounds are applied here. Length and
        // width rise to at least 0.1, height to 0, rail thickness to 0.001, and slab thickness and
        // rail height to 0.002.
        s.ValidateGeometry();
        EXPECT_FLOAT_EQ(s.GetLength(), c.eLength);
        EXPECT_FLOAT_EQ(s.GetWidth(), c.eWidth);
        EXPECT_FLOAT_EQ(s.GetHeight(), c.eHeight);
        EXPECT_FLOAT_EQ(s.GetHandRailThickness(), c.eRail);
        EXPECT_FLOAT_EQ(s.GetSlopeThickness(), c.eSlab);
        EXPECT_FLOAT_EQ(s.GetHandRailHeight(), c.eRailHeight);
    }
    CGLStraightStairway s;
    // Each row is a kind, its lower limit and its upper limit. The second argument of
    // GetDimensionForKind picks the limit: 0 for the lower, 1 for the upper.
    const float limits[][3] = {{1, 1, 50}, {2, 1, 10}, {3, 0, 10}};
    for (const auto& l : limits) {
        EXPECT_FLOAT_EQ(s.GetDimensionForKind(int(l[0]), 0), l[1]) << l[0];
        EXPECT_FLOAT_EQ(s.GetDimensionForKind(int(l[0]), 1), l[2]) << l[0];
    }
    CGLElement base;
    // A kind the stairway has no limits for must give the base element's answer.
    EXPECT_FLOAT_EQ(s.GetDimensionForKind(4, 1), base.GetDimensionForKind(4, 1));
}

TEST_F(StairwayTest, TheParameterListsNameTheStairwaysOwnValues) {
    CGLStraightStairway* s = AddStairway("ST", 0, 0, 0);
    CPtrList list;
    s->BuildParameterList(&list);
    std::vector<std::string> names;
    // The names are copied out as strings, so they remain valid after the parameter entries are
    // deleted.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    // The base element's entries that the stairway drops: each is in the base list.
    CGLElement base;
    CPtrList baseList;
    base.BuildParameterList(&baseList);
    std::vector<std::string> baseNames;
    for (void* p : baseList) baseNames.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&baseList);
    for (const char* gone : {"Power", "Form", "Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B"}) {
        // Finding each name once in the base list proves that it is spelt correctly. Otherwise a
        // typing error would make the absence check on the next line pass for nothing.
        EXPECT_EQ(std::count(baseNames.begin(), baseNames.end(), gone), 1) << gone;
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    }
    // The stairway's own entries come last and their order is checked too, so a parameter added at
    // the end changes this list.
    const std::vector<std::string> tail(names.end() - 9, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"SlopeThickness", "HandRailThickness", "HandRailHeight", "LandingLength",
                                              "StairwayLowerLanding", "StairwayUpperLanding", "StairwayLowerMode",
                                              "StairwayUpperMode", "Floor"}));
    DeleteParameterList(&list);

    s->BuildGroupedParameterList(&list);
    auto* first = static_cast<CGLElementParamProperty*>(list.GetHead());
    // The group name is compared exactly as the program spells it, so correcting the spelling on
    // one side only breaks the test.
    ASSERT_EQ(first->GetName(), "Dimention");
    std::vector<std::string> dims;
    for (void* p : *GetGroupMembers(first)) dims.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    EXPECT_EQ(dims, (std::vector<std::string>{"Length", "Height", "Width", "SlopeThickness", "HandRailThickness",
                                              "HandRailHeight", "LandingLength"}));
    std::vector<std::string> top;
    for (void* p : list) top.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    // baseList was emptied above and is filled again, this time with the common groups, to serve
    // as the reference for the grouped list.
    AddCommonParameters(&baseList);  // the common groups every element's export list starts from
    baseNames.clear();
    for (void* p : baseList) baseNames.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    DeleteParameterList(&baseList);
    for (const char* gone : {"Power", "Speed", "BarCode", "Form", "Color2", "Color3"}) {
        EXPECT_EQ(std::count(baseNames.begin(), baseNames.end(), gone), 1) << gone;
        EXPECT_EQ(std::count(top.begin(), top.end(), gone), 0) << gone;
    }
    // Both landing switches stand at the top level, after the groups and outside the dimension
    // group.
    EXPECT_EQ(std::vector<std::string>(top.end() - 2, top.end()),
              (std::vector<std::string>{"StairwayLowerLanding", "StairwayUpperLanding"}));
    DeleteParameterList(&list);
}

TEST_F(StairwayTest, TheSheetAppliesThroughValidation) {
    CGLStraightStairway* s = AddStairway("ST", 0, 0, 0);
    ASSERT_EQ(s->EditProperties(), 1);
    CGeneralDialog* sheet = s->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "StraightStairway parameters");
    const char* rows[] = {"长度", "高度", "宽度", "阶梯厚度", "扶手的直径", "扶手的高度", "楼梯平台的长度"};
    // The sheet's label rows count from 1 and the array from 0. In order the labels read length,
    // height, width, step thickness, handrail diameter, handrail height and landing length.
    for (int row = 1; row <= 7; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], rows[row - 1]) << row;
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "下侧出口");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[2], "上侧出口");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[3], "下侧楼梯平台");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[4], "上侧楼梯平台");
    // 50 mm is 0.05 m, below the smallest length, so applying the sheet must store 0.1. This shows
    // both the unit conversion and the validation.
    sheet->m_dimensionPage.m_fDimension[1] = 50.0f;  // millimetres
    // Selection 2 is the upper exit, as its title above shows, and its entry 1 stands for kRight.
    sheet->m_parameterPage.m_nSelect[2] = 1;          // 右
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(s->GetLength(), 0.1f);
    EXPECT_EQ(s->GetUpperMode(), CGLStraightStairway::kRight);
    // The sheet pointer is not used after this call.
    s->DestroyProperties();
}

// ---- Record and defaults -------------------------------------------------------------------------

std::vector<uint8_t> Save(CGLStraightStairway& s) {
    // An archive built without bytes makes Serialize write; one built from a byte vector makes it
    // read.
    CArchive out;
    s.Serialize(out);
    return out.TakeBuffer();
}

template <class T>
void Put(std::vector<uint8_t>& bytes, T value) {
    // Appends the value's raw bytes in the machine's own order, so T has to be a plain type such
    // as int32_t or float.
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

TEST_F(StairwayTest, ARecordReadsBackAndWritesTheSameBytes) {
    CGLStraightStairway* s = AddSixMetreStairway("ST");
    s->SetSlopeThickness(0.2f);
    // Switching off only the lower landing makes the two landing flags differ, so a swap of them
    // in the record would show.
    s->SetLowerLanding(0);
    s->ValidateGeometry();
    const std::vector<uint8_t> bytes = Save(*s);
    // The element's record, the format version, four floats, four ints and the frame's record.
    CArchive base;
    // The qualified call bypasses the stairway's override and writes only the base element's part.
    s->CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.TakeBuffer();
    Put<int32_t>(expected, 1);
    // The order is slab thickness, handrail thickness, handrail height and landing length.
    for (float f : {0.2f, 0.06f, 1.2f, 1.0f}) Put<float>(expected, f);
    // These are lower landing off, upper landing on, lower mode kFront and upper mode kRight.
    for (int32_t i : {0, 1, 0, 1}) Put<int32_t>(expected, i);
    CLocalMatrixCalculator frame = s->GetLocalFrame();
    CArchive frameRecord;
    frame.Serialize(frameRecord);
    const std::vector<uint8_t> frameBytes = frameRecord.TakeBuffer();
    expected.insert(expected.end(), frameBytes.begin(), frameBytes.end());
    EXPECT_EQ(bytes, expected);

    CGLStraightStairway back;
    CArchive in(bytes);
    back.Serialize(in);
    // Reading must use up the whole record; bytes left over would be taken for the start of
    // whatever follows it in a longer archive.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Save(back), bytes);
    EXPECT_FLOAT_EQ(back.GetSlopeThickness(), 0.2f);
    EXPECT_EQ(back.HasLowerLanding(), 0);
    EXPECT_EQ(back.GetUpperMode(), CGLStraightStairway::kRight);
    float e[3];
    // The copy is in no document and the test never asks it to compute its ends, so reading the
    // record alone must restore them: 13 + 0.5 = 13.5.
    back.GetExitPosition(&e[0], &e[1], &e[2]);
    EXPECT_FLOAT_EQ(e[0], 13.5f);
}

// Binary mode keeps the line ends as they were written. A file that cannot be opened gives an
// empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(StairwayTest, TheFirstStairwayWritesItsDefaultsAndCtrlSkipsReadingThem) {
    // The settings file in the scratch folder for the test.
    struct SettingsFile {
        // The member initialiser runs before the constructor body, so the old path is saved before
        // it is replaced. The destructor puts it back even if an ASSERT leaves the test early.
        CString previous = GetDefaultParametersPath();
        explicit SettingsFile(const std::string& path) { SetDefaultParametersPath(path.c_str()); }
        ~SettingsFile() { SetDefaultParametersPath(previous); }
    } settingsFile(scratch.file("Vemo.ini"));
    // The fixture holds Control down; it is released here so that the constructor works with the
    // settings file.
    host.SetKeyHeld(UiKey::Control, false);
    { CGLStraightStairway s; }
    const std::string text = ReadText(scratch.file("Vemo.ini"));
    const char* keys[] = {"[StraightStairway parameters]", "Length=4.000000", "Height=3.000000", "Width=1.200000",
                          "SlopeThickness=0.150000", "HandRailThickness=0.060000", "HandRailHeight=1.200000",
                          "LandingLength=1.200000", "Color_1_Red=127", "Color_1_Green=204", "Color_1_Blue=153",
                          "StairwayLowerLanding=TRUE", "StairwayUpperLanding=TRUE"};
    size_t at = 0;
    for (const char* key : keys) {
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << "\n" << text;
        // The next search starts from this match, so the keys must appear in the listed order and
        // not merely somewhere in the text.
        at = found;
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next constructor reads it.
    std::ofstream(scratch.file("Vemo.ini"), std::ios::trunc) << "[StraightStairway parameters]\r\nLength=9.5\r\n";
    EXPECT_FLOAT_EQ(CGLStraightStairway().GetLength(), 9.5f);
    host.SetKeyHeld(UiKey::Control, true);
    // The file still says 9.5, so getting 4 shows that Control makes the constructor ignore it.
    EXPECT_FLOAT_EQ(CGLStraightStairway().GetLength(), 4.0f);
}

// ---- Floor ways and the stairway move ------------------------------------------------------------

class FloorWayTest : public StairwayTest {
protected:
    // Builds a message naming a stairway and the two floors it joins. Floors in messages are text
    // counted from 1, so "2" means floor index 1.
    std::unique_ptr<CMessage> Way(const char* keyword, const char* device, const char* from, const char* to) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(keyword);
        m->SetString("Device", device);
        m->SetString("FromFloor", from);
        m->SetString("ToFloor", to);
        return m;
    }
};

TEST_F(FloorWayTest, TheNearestWayIsQueuedInFrontOfTheInstruction) {
    auto* agent = AddStairway("AGENT", 0, 0, 0);  // any element stands in for the walker
    agent->SetFloor(1);
    AddStairway("ST1", 10, 0, 0);
    // In plan ST2 is 5 away from the agent (4 and 3 along the axes) and ST1 is 10, so ST2 is the
    // nearer although it was added later.
    CGLStraightStairway* st2 = AddStairway("ST2", 4, 0, 3);
    auto* target = AddStairway("TARGET", 50, 0, 0);
    target->SetFloor(2);
    CManFloorMoveManager ways;
    EXPECT_EQ(ways.HandleCommand(agent, "SET_OTHER_FLOOR_WAY", Way("", "ST1", "2", "3").get()), 1);
    // This way is given from 3 to 2 while the agent goes from 2 to 3. It is chosen all the same
    // below, so a way counts in both directions.
    EXPECT_EQ(ways.HandleCommand(agent, "SET_OTHER_FLOOR_WAY", Way("", "ST2", "3", "2").get()), 1);
    // A way through an unknown device is still reported as handled, but it is not kept: the count
    // below stays at 2.
    EXPECT_EQ(ways.HandleCommand(agent, "SET_OTHER_FLOOR_WAY", Way("", "NONE", "3", "2").get()), 1);
    EXPECT_EQ(ways.GetWays().GetCount(), 2);
    EXPECT_EQ(ways.HandleCommand(agent, "PICKUP", nullptr), 0);

    auto plan = [&](const char* expected) {
        CObList queue{10};
        auto* current = new CMessage;
        current->SetCommand("PICKUP");
        // On success the new instruction and current are both in the queue and are freed from
        // there. On a result of 0 the queue stays empty and current still belongs to the caller,
        // which deletes it.
        const int planned = ways.PlanFloorChange(agent, target, current, queue);
        if (!expected) {
            EXPECT_EQ(planned, 0);
            EXPECT_TRUE(queue.IsEmpty());
            delete current;
            return;
        }
        ASSERT_EQ(planned, 1);
        ASSERT_EQ(queue.GetCount(), 2);
        auto* change = static_cast<CMessage*>(queue.GetHead());
        EXPECT_EQ(change->GetCommand(), "GOTO_FLOOR_THROUGH_STAIRWAY");
        EXPECT_EQ(change->GetSender(), "AGENT");
        EXPECT_EQ(change->GetString("Device"), expected);
        // The target's floor index 2 is written as 3, in the message's counting from 1.
        EXPECT_EQ(change->GetInt("Floor"), 3);
        EXPECT_EQ(queue.GetTail(), current);
        while (!queue.IsEmpty()) delete static_cast<CMessage*>(queue.RemoveHead());
    };
    plan("ST2");
    // Removing ST2 must drop its way, which leaves the farther ST1 as the only choice.
    ways.RemoveReference(st2);
    plan("ST1");
    EXPECT_EQ(ways.HandleCommand(agent, "RESET_OTHER_FLOOR_WAY", nullptr), 1);
    // With no ways left, nothing is planned.
    plan(nullptr);
}

TEST_F(FloorWayTest, AStairwayMoveFillsTheClimbAndRefusesWhatCannotBeClimbed) {
    AddStairway("ST", 0, 0, 0);
    auto* conveyor = new CGLElement;
    conveyor->SetDeviceNameEx("CV", FALSE);
    doc.AddElement(conveyor, TRUE);
    auto* agent = AddStairway("AGENT", -5, 0, 0);
    agent->SetSpeed(2.0f);
    CPointListClimbAction climb;
    struct Case {
        const char* device;
        int floor;
        // Floor 2 is index 1, which ST reaches. Floor 0 lies below the first floor, floor 5 is
        // beyond the four of the document, NONE does not exist and CV is not a stairway; all of
        // these give -1.
        int result;
    } const cases[] = {{"ST", 2, 1}, {"ST", 0, -1}, {"ST", 5, -1}, {"NONE", 2, -1}, {"CV", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.floor));
        CMessage m;
        m.SetCommand("GOTO_FLOOR_THROUGH_STAIRWAY");
        m.SetString("Device", c.device);
        m.SetInt("Floor", c.floor);
        CString device;
        int floor = -1;
        float x = 0, y = 0, z = 0;
        EXPECT_EQ(PrepareStairwayMove(agent, &m, device, floor, x, y, z, climb), c.result);
        if (c.result == 1) {
            // The message's floor 2 comes back as index 1. The point and the six climb points are
            // those of a default stairway left to the left.
            EXPECT_EQ(floor, 1);
            EXPECT_NEAR(x, -2.6, 1e-5);
            EXPECT_NEAR(z, -1.2, 1e-5);
            EXPECT_EQ(climb.GetPoints().GetCount(), 6);
        }
    }
}

TEST_F(FloorWayTest, AnAgentInAGroupThatDoesNotLeadItClimbsInTheGroupsFrame) {
    AddStairway("ST", 0, 0, 0);
    auto* agent = AddStairway("AGENT", 1, 0, 0);
    CGLGroup group;
    group.SetX(10.0f);
    ASSERT_TRUE(group.AcceptLoad(agent));
    agent->SetGroup(&group);
    agent->SetGrouped(1);
    // With this off the agent does not lead the group, so its climb points are expected relative
    // to the group.
    group.SetUseMovingDevice(0);
    CPointListClimbAction climb;
    CMessage m;
    m.SetString("Device", "ST");
    m.SetInt("Floor", 2);
    CString device;
    int floor = 0;
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(PrepareStairwayMove(agent, &m, device, floor, x, y, z, climb), 1);
    EXPECT_NEAR(x, -2.6, 1e-5);  // the walk-to point stays in world terms
    ASSERT_EQ(climb.GetPoints().GetCount(), 6);
    // The exit at world x = 2.6 becomes 2.6 - 10 = -7.4 seen from the group at x = 10.
    EXPECT_NEAR(climb.GetPoints().GetTail()->m_dX, 2.6 - 10.0, 1e-4);
    // The group is a local and ends with this test, while the agent lives on until the document is
    // closed. The ties are therefore undone from both sides first, so the agent keeps no pointer
    // to a group that is gone.
    group.ReleaseMembers();
    agent->SetGroup(nullptr);
    agent->SetGrouped(0);
}

}  // namespace
