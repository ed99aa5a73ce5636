// The decision-point conveyor's points worked out from its placement, the position queries,
// placing it through one of its ends and the resize limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "DecisionPointTestSupport.h"
#include "fw/Archive.h"

namespace {

using DP = CGLDecisionPointConveyer;

struct Vec {
    float x, y, z;
};

// The tolerance leaves room for float rounding in the sines and cosines of the rotated placement.
void ExpectNear(Vec got, Vec want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

class DecisionPointGeometryTest : public DecisionPointTest {
protected:
    // At (10, 0, 5) turned 90 degrees about y; S 1.0, E 1.5, B 2.0, B2 1.5, angle 60, height 0.7.
    template <class T = DP>
    T* Placed() {
        T* d = AddDecisionPoint<T>();
        d->SetPosition(10.0f, 0.0f, 5.0f);
        d->SetYRotation(90.0f);
        d->SetStartLength(1.0f);
        d->SetEndLength(1.5f);
        d->SetBranchLength(2.0f);
        d->SetBranchLength2(1.5f);
        d->SetBranchAngle(60.0f);
        return d;
    }
};

// Turned by 90 degrees, the main line runs towards -z, so the entry is at z = 5 + 1.0 and the exit
// at 5 - 1.5. Right of that direction is +x: the first branch ends at x = 10 + 2.0 * sin 60 =
// 11.732 and z = 5 - 2.0 * cos 60 = 4.0. The left form mirrors x about 10.
TEST_F(DecisionPointGeometryTest, ThePointsFollowThePlacementWithoutAnyDrawing) {
    DP* r = Placed();
    Vec p{};
    r->GetCenterPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 6.0f}, "entry");
    r->GetExitPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 3.5f}, "exit");
    ExpectNear({r->GetWorldX(), r->GetWorldY(), r->GetWorldZ()}, {10.0f, 0.7f, 3.5f}, "world");
    r->GetPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 5.0f}, "branch point");
    ASSERT_TRUE(r->GetBranchEnd(0, &p.x, &p.y, &p.z));
    ExpectNear(p, {11.7320508f, 0.7f, 4.0f}, "first branch end");
    EXPECT_FALSE(r->GetBranchEnd(1, &p.x, &p.y, &p.z));

    auto* l = Placed<CGLLeftDecisionPointConveyer>();
    ASSERT_TRUE(l->GetBranchEnd(0, &p.x, &p.y, &p.z));
    ExpectNear(p, {8.2679492f, 0.7f, 4.0f}, "L branch end");

    auto* c = Placed<CGLDecisionPointConveyer3>();
    ASSERT_TRUE(c->GetBranchEnd(1, &p.x, &p.y, &p.z));
    // The second branch has its own length but shares the angle: x = 10 - 1.5 * sin 60 = 8.701, z
    // = 5 - 1.5 * cos 60 = 4.25.
    ExpectNear(p, {8.7009619f, 0.7f, 4.25f}, "Cross second branch end");
    CGLConveyer* second = AddConveyor("SECOND");
    c->SetBranchNextDevice2(second);
    c->GetConnectionPosition(second, &p.x, &p.y, &p.z);
    ExpectNear(p, {8.7009619f, 0.7f, 4.25f}, "connection of the second branch");
    // A null device stands for the main exit here.
    c->GetConnectionPosition(nullptr, &p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 3.5f}, "connection of the exit");
    c->SetBranchNextDevice2(nullptr);
}

TEST_F(DecisionPointGeometryTest, AnOldRecordPutsTheOriginOnTheLeftEdge) {
    DP* d = AddDecisionPoint();
    CArchive out;
    d->SerializeRecord(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    // The same fields as version 13: no S, E or second branch length.
    const int32_t v13 = 13;
    // The version number is the first four bytes of the record, and the three dropped fields are
    // its last twelve. Reading must then stop exactly at the shortened end.
    std::memcpy(bytes.data(), &v13, 4);
    bytes.resize(bytes.size() - 12);
    DP* old = AddDecisionPoint("OLD");
    CArchive in(bytes);
    old->SerializeRecord(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(old->IsOldOrigin(), 1);
    Vec p{};
    old->GetCenterPosition(&p.x, &p.y, &p.z);
    // With the origin on the left edge, the middle of the belt lies half the width, 0.2, towards
    // +z. The start length is missing from the record, so its default of 1.05 gives x.
    ExpectNear(p, {-1.05f, 0.7f, 0.2f}, "entry");
}

// A successful GetPositionFor stores the chosen exit as the decision value, and ComputeCurve uses
// it afterwards, so the order of these calls matters. A request for an exit that does not exist
// returns false and leaves the coordinates as they were.
TEST_F(DecisionPointGeometryTest, TheExitAskedForDecidesThePlacementThatFollows) {
    DP* r = Placed();
    Vec p{1, 2, 3};
    EXPECT_FALSE(r->GetPositionFor(3, &p.x, &p.y, &p.z));
    ExpectNear(p, {1, 2, 3}, "nothing written");
    EXPECT_FALSE(r->GetPositionFor(2, &p.x, &p.y, &p.z));  // no second branch
    ASSERT_TRUE(r->GetPositionFor(1, &p.x, &p.y, &p.z));
    ExpectNear(p, {11.7320508f, 0.7f, 4.0f}, "first branch end");
    EXPECT_EQ(r->GetDecisionValue(), 1);
    EXPECT_TRUE(r->GetConnectionPoint(0, &p.x, &p.y, &p.z));
    ExpectNear(p, {10.0f, 0.7f, 6.0f}, "entry");
    EXPECT_FALSE(r->GetConnectionPoint(1, &p.x, &p.y, &p.z));

    float x = 0.0f, z = 0.0f;
    // The angle given is the direction of the chosen branch. The right branch turns off by 60
    // degrees, so the main line gets 30 + 60 = 90. The given point becomes the branch point, and x
    // and z return the branch end.
    EXPECT_EQ(r->ComputeCurve(1, 30.0f, &x, &z, 10.0f, 5.0f), 1);
    EXPECT_NEAR(x, 11.7320508f, 1e-5);
    EXPECT_NEAR(z, 4.0f, 1e-5);
    EXPECT_FLOAT_EQ(r->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(r->GetZ(), 5.0f);
    EXPECT_FLOAT_EQ(r->GetYRotation(), 90.0f);

    auto* l = Placed<CGLLeftDecisionPointConveyer>();
    l->GetPositionFor(1, &p.x, &p.y, &p.z);
    l->ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f);
    // The left branch turns the other way, so its angle is subtracted: 0 - 60 = -60.
    EXPECT_FLOAT_EQ(l->GetYRotation(), -60.0f);
    // Through the entry: the selector goes back to the main exit.
    l->ComputeCurve(0, 0.0f, &x, &z, 2.0f, 0.0f);
    // The entry lies one start length before the branch point: 2.0 - 1.0 = 1.0.
    EXPECT_NEAR(x, 1.0f, 1e-6);
    EXPECT_NEAR(z, 0.0f, 1e-6);
    EXPECT_EQ(l->GetDecisionValue(), 0);
    EXPECT_FLOAT_EQ(l->GetYRotation(), 0.0f);
}

TEST_F(DecisionPointGeometryTest, ResizeLimitsAndValues) {
    DP* d = AddDecisionPoint();
    struct Case {
        int kind;
        float low, high;
    } const cases[] = {{1, 0.4f, 50.0f}, {2, 0.1f, 2.1f},  {3, 0.1f, 10.0f}, {7, 0.4f, 25.0f},
                       {8, 0.4f, 25.0f}, {9, 0.4f, 50.0f}, {10, 10.0f, 90.0f}, {15, 0.4f, 50.0f}};
    for (const Case& c : cases) {
        // The second argument selects the limit, 0 for the lower and 1 for the upper. The range 10
        // .. 90 of kind 10 is the one the branch angle is held to.
        EXPECT_FLOAT_EQ(d->GetDimensionForKind(c.kind, 0), c.low) << c.kind;
        EXPECT_FLOAT_EQ(d->GetDimensionForKind(c.kind, 1), c.high) << c.kind;
    }
    // A kind without limits answers -1.
    EXPECT_FLOAT_EQ(d->GetDimensionForKind(4, 1), -1.0f);
    // A first argument of 1 stores the value and returns 0; with 0 the current value is returned
    // and the last argument is not stored.
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(1, 15, 1.7f), 0.0f);
    EXPECT_FLOAT_EQ(d->GetBranchLength2(), 1.7f);
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(0, 10, 0.0f), 90.0f);
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(1, 1, 3.0f), 0.0f);
    // Setting the whole length to 3.0 divides it equally between the parts before and after the
    // branch point.
    EXPECT_FLOAT_EQ(d->GetStartLength(), 1.5f);
    EXPECT_FLOAT_EQ(d->GetEndLength(), 1.5f);
    d->SetStartLength(1.0f);
    // After loading, the whole length has to match its two parts again: 1.0 + 1.5 = 2.5.
    d->OnParametersLoaded();
    EXPECT_FLOAT_EQ(d->GetLength(), 2.5f);
}

} // namespace
