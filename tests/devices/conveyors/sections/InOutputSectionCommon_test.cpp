// What the input and output sections share: the move in the parent's frame, the sideways shift when
// the car action is switched on or off, and the turn given to a load as it is taken.
#include <gtest/gtest.h>

#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

// The tolerance absorbs float rounding from the sine and cosine of turned frames, so values that
// should be exactly 0 or 1 still match.
void ExpectPosition(CGLElement& e, float x, float y, float z) {
    float px = 0, py = 0, pz = 0;
    e.GetPosition(&px, &py, &pz);
    EXPECT_NEAR(px, x, 1e-5f);
    EXPECT_NEAR(py, y, 1e-5f);
    EXPECT_NEAR(pz, z, 1e-5f);
}

// MoveBy takes a move in world directions and turns it into the parent's frame. With the parent at
// 90 degrees, its own z axis points along the world's +x, so a move of (1, 0.5, 0) is stored as
// (0, 0.5, 1). The height is unaffected by a turn about y.
TEST(InOutputSectionCommonTest, APartDrawnByItsParentMovesInTheParentsFrame) {
    CGLConveyer parent;
    parent.SetYRotation(90.0f);
    CGLInputSection section;
    section.SetParent(&parent);
    section.SetDrawable(0);
    section.MoveBy(1.0f, 0.5f, 0.0f);
    ExpectPosition(section, 0.0f, 0.5f, 1.0f);

    // Drawn by the view itself, the move is taken as it comes.
    CGLOutputSection free;
    // The same turned parent is set, but SetDrawable(0) is not called. Having a parent is
    // therefore not enough to turn the move.
    free.SetParent(&parent);
    free.MoveBy(1.0f, 0.5f, 2.0f);
    ExpectPosition(free, 1.0f, 0.5f, 2.0f);
}

// The rail is 4.0 long by default and the section 1.3, so half the overhang is (4.0 - 1.3) / 2 =
// 1.35. Only entering or leaving action 2 shifts the section, with opposite signs, so switching
// there and back returns it to its place.
TEST(InOutputSectionCommonTest, TheCarActionShiftsTheSectionByHalfTheRailsOverhang) {
    struct Case {
        int previous, action;
        float z;
    } const cases[] = {{0, 2, 1.35f}, {1, 2, 1.35f}, {2, 0, -1.35f}, {2, 1, -1.35f},
                       {1, 0, 0.0f},  {0, 1, 0.0f},  {2, 2, 0.0f}};
    for (const Case& c : cases) {
        CGLInputSection section;
        section.SetLength(1.3f);
        section.SetPreviousAction(c.previous);
        section.SetAction(c.action);
        section.ShiftForActionChange();
        SCOPED_TRACE(testing::Message() << c.previous << " -> " << c.action);
        ExpectPosition(section, 0.0f, 0.0f, c.z);
    }
}

// The sum is wrapped by a full turn: 170 + 90 = 260 becomes -100, and -170 - 90 = -260 becomes
// 100. Exactly 180 stays 180 and does not flip to -180.
TEST(InOutputSectionCommonTest, ATakenLoadTurnsByTheInputRotationWithinAHalfTurn) {
    struct Case {
        float load, input, expected;
    } const cases[] = {{170.0f, 90.0f, -100.0f}, {-170.0f, -90.0f, 100.0f}, {30.0f, -90.0f, -60.0f},
                       {180.0f, 0.0f, 180.0f}};
    for (const Case& c : cases) {
        CGLOutputSection section;
        section.SetInputRotation(c.input);
        CGLPallet load;
        load.SetRotation(5.0f, c.load, 7.0f);
        section.TurnLoadAtInput(&load);
        EXPECT_FLOAT_EQ(load.GetYRotation(), c.expected) << c.load << " + " << c.input;
        EXPECT_FLOAT_EQ(load.GetXRotation(), 5.0f);
        EXPECT_FLOAT_EQ(load.GetZRotation(), 7.0f);
    }
}

TEST(InOutputSectionCommonTest, TheReferencePointsAreTheEndsOfTheTopOrOfTheRailInTheWorld) {
    // A section at (2, 0, 1) turned -90 degrees: its x axis runs along the world's +z.
    struct Case {
        // Without the car the points lie half the section's length from its centre: 1 - 0.65 =
        // 0.35 and 1 + 0.65 = 1.65. With action 2 half the rail counts, and entry and exit change
        // ends: 1 + 2 = 3 and 1 - 2 = -1.
        int action;
        float entryZ, exitZ;
    } const cases[] = {{0, 0.35f, 1.65f}, {1, 0.35f, 1.65f}, {2, 3.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        CGLOutputSection section;
        section.SetPosition(2.0f, 0.0f, 1.0f);
        section.SetAction(c.action);
        float x = 0, y = 0, z = 0;
        section.GetCenterPosition(&x, &y, &z);
        EXPECT_NEAR(x, 2.0f, 1e-5f);
        EXPECT_NEAR(y, 0.3f, 1e-5f);
        EXPECT_NEAR(z, c.entryZ, 1e-5f);
        ASSERT_TRUE(section.GetPositionFor(0, &x, &y, &z));
        EXPECT_NEAR(z, c.exitZ, 1e-5f);
        EXPECT_NEAR(section.GetWorldX(), 2.0f, 1e-5f);
        EXPECT_NEAR(section.GetWorldY(), 0.3f, 1e-5f);
        EXPECT_NEAR(section.GetWorldZ(), c.exitZ, 1e-5f);
        EXPECT_FALSE(section.GetPositionFor(1, &x, &y, &z));
    }

    // A part drawn by its parent stands in the parent's frame.
    struct Holder : CGLElement {
        bool IsSteppable() override { return false; }
    } parent;
    parent.SetPosition(10.0f, 0.0f, 0.0f);
    parent.SetYRotation(90.0f);
    CGLInputSection section;
    section.SetParent(&parent);
    section.SetDrawable(0);
    // This clears the -90 degrees a new section starts with. The exit is then at 1 + 0.65 = 1.65
    // on the parent's x axis, which the parent's 90 degree turn lays along the world's -z.
    section.SetRotation(0.0f, 0.0f, 0.0f);
    section.SetPosition(1.0f, 0.0f, 0.0f);
    float x = 0, y = 0, z = 0;
    section.GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-5f);
    EXPECT_NEAR(z, -1.65f, 1e-5f);
}

}  // namespace
