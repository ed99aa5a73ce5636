/*
 * Checks how elements store their angles, positions and layers, and how points and rotations
 * travel between an element's own axes and the world. The conversion tests share CarriedLoadChain,
 * in which a load sits on a carrier that belongs to a turned group. ExpectedWorld computes the
 * same chain a second time from plain coordinate frames, so the elements are compared with an
 * independent result. Its numbers are copies of those in the chain's constructor, and the rotation
 * test repeats the angles once more, so all three places must change together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CoordinateFrame.h"
#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "core/Vect3f.h"
#include "tests/core/PlacementDevices.h"

namespace {

// Compares each component on its own; the default tolerance leaves room for float rounding along
// the chain.
void ExpectNear(const CVect3f& a, const CVect3f& b, double tol = 1e-5) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A group frame holding a carrier, which carries a load (not drawn by itself).
struct CarriedLoadChain {
    CarriedLoadChain() {
        group.SetPosition(5, 1, -2);
        group.SetRotation(0, 90, 0);
        carrier.SetPosition(1, 0, 0.5f);
        carrier.SetRotation(0, 30, 10);
        carrier.SetGroup(&group);
        carrier.SetGrouped(1);
        carrier.SetHeight(0.8f);
        // From here on the load's placement is in terms of the carrier's deck, which lies 0.8
        // above the carrier's origin and is turned about z.
        carrier.Put(&load);
        load.SetPosition(0.25f, 0, 0.1f);
        load.SetRotation(5, 0, 0);
    }
    CGLElement group;
    CStackCarrier carrier;
    CGLElement load;
};

// The chain's world point computed link by link with frames.
CVect3f ExpectedWorld(CarriedLoadChain& c, CVect3f p) {
    // Works from the innermost link outwards. Each ToParent rewrites p in the terms of the next
    // frame, and since rotations do not commute, the order of the four calls must stay.
    CCoordinateFrame load, carrier, group;
    load.SetPlacement(CVect3f(0.25f, 0, 0.1f), CVect3f(5, 0, 0));
    carrier.SetPlacement(CVect3f(1, 0, 0.5f), CVect3f(0, 30, 10));
    group.SetPlacement(CVect3f(5, 1, -2), CVect3f(0, 90, 0));
    // The deck is a link of its own between load and carrier: the carrier's height as an offset in
    // y and the fixed turn about z.
    CCoordinateFrame deck;
    deck.SetPlacement(CVect3f(0, 0.8f, 0), CVect3f(0, 0, CStackCarrier::kDeckTurn));
    load.ToParent(p);
    deck.ToParent(p);
    carrier.ToParent(p);
    group.ToParent(p);
    return p;
}

} // namespace

// The single setters bring an angle into -180 to 180 with both ends kept: 190 - 360 = -170 and 540
// - 360 = 180, while -180 stays -180.
TEST(ElementPlacement, RotationSettersNormaliseOnlyTheSingleAngleSetters) {
    const struct { float in, out; } cases[] = {
        {190, -170}, {540, 180}, {-180, -180}, {180, 180}, {-540, -180}, {-190, 170}, {45, 45},
    };
    CGLElement e;
    for (const auto& c : cases) {
        e.SetXRotation(c.in);
        e.SetYRotation(c.in);
        e.SetZRotation(c.in);
        EXPECT_EQ(e.GetXRotation(), c.out) << c.in;
        EXPECT_EQ(e.GetYRotation(), c.out) << c.in;
        EXPECT_EQ(e.GetZRotation(), c.out) << c.in;
    }
    // Setting all three at once stores them as given, so readers of an angle cannot count on the
    // -180 to 180 range.
    e.SetRotation(400, -400, 0);
    EXPECT_EQ(e.GetXRotation(), 400);
    EXPECT_EQ(e.GetYRotation(), -400);
}

TEST(ElementPlacement, NormalisingEndsForHugeAndNonFiniteAngles) {
    // Near 1e30 a float cannot show a change of 360, so taking off 360 until the angle fits would
    // never end.
    const float huge = NormalizeAngle180(1.0e30f);
    EXPECT_LE(std::fabs(huge), 180.0f);
    EXPECT_TRUE(std::isnan(NormalizeAngle180(std::numeric_limits<float>::quiet_NaN())));
    // Infinity has no equivalent within the range and comes back unchanged.
    EXPECT_EQ(NormalizeAngle180(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
}

// One turn is taken off only when the sum passes 360 either way: 170 + 200 = 370 gives 10, 100 +
// 100 = 200 stays, and 350 + 380 = 730 still leaves 370.
TEST(ElementPlacement, RotateByWrapsOnceAndGroupedElementsKeepTheirAngles) {
    const struct { float start, delta, out; } cases[] = {
        {170, 200, 10}, {-170, -200, -10}, {100, 100, 200}, {350, 380, 370}, {0, -250, -250},
    };
    for (const auto& c : cases) {
        CGLElement e;
        // Needs the setter that does not normalise; SetXRotation would turn the start value 350
        // into -10.
        e.SetRotation(c.start, c.start, c.start);
        e.RotateBy(c.delta, c.delta, c.delta);
        EXPECT_EQ(e.GetXRotation(), c.out) << c.start << " + " << c.delta;
        EXPECT_EQ(e.GetZRotation(), c.out);
    }
    CGLElement grouped;
    grouped.SetRotation(170, 0, 0);
    grouped.SetGrouped(1);
    // RotateBy drops the change for a grouped element.
    grouped.RotateBy(200, 5, 5);
    EXPECT_EQ(grouped.GetXRotation(), 170);
    EXPECT_EQ(grouped.GetYRotation(), 0);
}

TEST(ElementPlacement, MoveByIsRefusedWhileGrouped) {
    CGLElement e;
    e.SetPosition(1, 2, 3);
    // 0 means moved; a refusal answers another value and leaves the position alone.
    EXPECT_EQ(e.MoveBy(1, 1, 1), 0);
    EXPECT_EQ(e.GetX(), 2);
    EXPECT_EQ(e.GetZ(), 4);
    e.SetGrouped(1);
    EXPECT_NE(e.MoveBy(5, 5, 5), 0);
    EXPECT_EQ(e.GetX(), 2);
    EXPECT_EQ(e.GetY(), 3);
}

TEST(ElementPlacement, LayerMaskZeroIsNeverStored) {
    CGLElement e;
    e.SetLayerMask(6);
    e.SetLayerMask(0);
    EXPECT_EQ(e.GetLayerMask(), 6);
    // Layers count from 0, so layer 1 is the bit of value 2: 6 - 2 = 4.
    EXPECT_EQ(e.ChangeLayer(1, FALSE), 4);
    EXPECT_EQ(e.ChangeLayer(2, FALSE), 0);  // answered, not stored
    EXPECT_EQ(e.GetLayerMask(), 4);
    EXPECT_TRUE(e.IsOnLayer(2));
}

TEST(ElementPlacement, ShiftBoundingBoxMovesBothSegmentPoints) {
    CStackCarrier e;
    e.ShiftBoundingBox(1, 2, 3);
    // Shifts add up: 1 + 1 = 2 in x, while y and z keep the first shift.
    e.ShiftBoundingBox(1, 0, 0);
    // Six floats: x, y, z of the first point, then x, y, z of the second.
    const float* s = e.Segment0();
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[1], 2);
    EXPECT_EQ(s[2], 3);
    EXPECT_EQ(s[3], 2);
    EXPECT_EQ(s[5], 3);
}

TEST(ElementPlacement, WorldPositionFollowsGroupAndCarrier) {
    CarriedLoadChain c;
    float x, y, z;
    c.load.GetWorldPosition(&x, &y, &z);
    const CVect3f expected = ExpectedWorld(c, CVect3f(0, 0, 0));
    EXPECT_NEAR(x, expected.x, 1e-5);
    EXPECT_NEAR(y, expected.y, 1e-5);
    EXPECT_NEAR(z, expected.z, 1e-5);

    // A carried element's world position is its carrier's conversion of its position.
    CVect3f p(0.25f, 0, 0.1f);
    // Overwrites p with the world point.
    c.carrier.ChildPointToWorld(p, &c.load);
    // Compared exactly, because both ways must run the same calculation and not merely come close.
    EXPECT_EQ(float(p.x), x);
    EXPECT_EQ(float(p.z), z);

    // A grouped element: through the group only; a top-level one: its own position.
    c.carrier.GetWorldPosition(&x, &y, &z);
    EXPECT_NEAR(x, 5 + 0.5, 1e-5);  // (1, 0, 0.5) turned 90 degrees about y
    EXPECT_NEAR(z, -2 - 1, 1e-5);
    c.group.GetWorldPosition(&x, &y, &z);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(c.carrier.GetWorldX(), float(5 + 0.5));
    // The offset lengthens the local x from 1 to 2, which the turned group shows as world z: -2 -
    // 2 = -4.
    c.carrier.SetOffsetX(1);
    EXPECT_NEAR(c.carrier.GetWorldZ(), -2 - 2, 1e-5);
    EXPECT_EQ(c.group.GetWorldX(), 5);
}

TEST(ElementPlacement, PointsGoToTheWorldAndBack) {
    CarriedLoadChain c;
    const CVect3f local(0.3, -0.2, 0.7);
    CVect3f p = local;
    c.load.PointToWorld(p);
    ExpectNear(p, ExpectedWorld(c, local));
    c.load.WorldPointToLocal(p);
    ExpectNear(p, local);

    // The second form ends with the element's own conversion for an argument.
    p = local;
    c.carrier.PointToWorld(p);
    // The 7 only has to arrive: m_nLastArg shows that the carrier's own conversion received it.
    c.carrier.WorldPointToLocal2(p, 7);
    ExpectNear(p, local);
    EXPECT_EQ(c.carrier.m_nLastArg, 7);

    // A top-level element converts one level only.
    CGLElement top;
    // At x = 1, the world point (2, 0, 0) is (1, 0, 0) in the element's own terms.
    top.SetPosition(1, 0, 0);
    p = CVect3f(2, 0, 0);
    top.WorldPointToLocal(p);
    ExpectNear(p, CVect3f(1, 0, 0));
}

TEST(ElementPlacement, RotationsComposeAlongTheChain) {
    CarriedLoadChain c;
    // Two sets of three angles, s[0] to s[2] and s[3] to s[5], since one orientation can be
    // written with different angles.
    double s[6];
    c.load.LocalToWorldRotation(0, 0, 20, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
    // Both solutions give the product of the chain's rotations.
    const CMatrix3f expected = PlacementRotation(CVect3f(0, 90, 0))
                                   .Multiply(PlacementRotation(CVect3f(0, 30, 10)))
                                   .Multiply(PlacementRotation(CVect3f(0, 0, 45)))  // deck hook
                                   .Multiply(PlacementRotation(CVect3f(5, 0, 0)))
                                   .Multiply(PlacementRotation(CVect3f(0, 0, 20)));
    // Compare matrices, not angles, because either set is a correct answer. The 45 in the product
    // stands where ExpectedWorld uses kDeckTurn, so the two must agree.
    for (int k = 0; k < 2; ++k) {
        const CMatrix3f m = PlacementRotation(CVect3f(s[3 * k], s[3 * k + 1], s[3 * k + 2]));
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) EXPECT_NEAR(m.Get(r, col), expected.Get(r, col), 1e-9);
    }
    // Back from the world to the element's own terms.
    double b[6];
    // Feeds the first solution back through the inverse, which must cancel the whole chain and
    // leave the 20 degrees about z.
    c.load.WorldToLocalRotation(s[0], s[1], s[2], &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    // The world orientation in the element's own axes is the given (0, 0, 20) again.
    const CMatrix3f back = PlacementRotation(CVect3f(b[0], b[1], b[2]));
    const CMatrix3f own = PlacementRotation(CVect3f(0, 0, 20));
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_NEAR(back.Get(r, col), own.Get(r, col), 1e-9);

    // A part rotation comes first in the per-part form.
    c.carrier.WorldToLocalRotationFor(3, 0, 0, 0, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    EXPECT_EQ(c.carrier.m_nLastPart, 3);
}

TEST(ElementPlacement, GroupQueriesWalkTheGroupChain) {
    CGLElement outer, inner, member;
    inner.SetGroup(&outer);
    inner.SetGrouped(1);
    member.SetGroup(&inner);
    member.SetGrouped(1);
    EXPECT_FALSE(member.IsLockedByGroup());
    // The lock sits two levels above member, so looking only at the direct group would miss it.
    outer.SetLocked(1);
    EXPECT_TRUE(member.IsLockedByGroup());
    EXPECT_EQ(member.QueryGroupState(), 0);
    EXPECT_EQ(CGLElement().OnGroupEvent(1, nullptr), 0);
}
