/*
 * Checks the left curve conveyor, whose belt is an arc set by an angle and a radius. The radius
 * reaches the outer edge and gives the length, while loads and end points lie on the centre line,
 * half a width further in. A load keeps a plain distance along the length, which the conveyor
 * turns into an angle on the arc and a share of the climb. Angle and radius are also set by name,
 * by resize kind and from stored records, and the curve is placed by either of its ends.
 */
#include <cmath>
#include <string>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/Message.h"
#include "core/Vect3f.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"

namespace {

class CurveConveyerTest : public ConveyorTest {
protected:
    CGLLeftTurnCurveConveyer* AddCurve(float angle, float radius) {
        auto* c = new CGLLeftTurnCurveConveyer;
        c->SetDocument(&m_doc);
        c->SetCurveAngle(angle);
        c->SetRadius(radius);
        m_doc.AddElement(c, TRUE);
        m_conveyors.push_back(c);
        return c;
    }
    static std::vector<uint8_t> Write(CGLConveyer& c) {
        CArchive out;
        c.Serialize(out);
        return out.TakeBuffer();
    }
};

TEST_F(CurveConveyerTest, TheArcGivesTheLengthAndTheEndPoints) {
    CGLLeftTurnCurveConveyer fresh;
    // The defaults are 90 degrees and radius 2: pi / 2 x 2 = 3.1415927. An empty curve offers its
    // whole length as entry space.
    EXPECT_FLOAT_EQ(fresh.GetLength(), 3.1415927f);
    EXPECT_FLOAT_EQ(fresh.GetEntrySpace(nullptr, nullptr), 3.1415927f);

    CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
    EXPECT_FLOAT_EQ(c->GetLength(), 2.5132741f);
    float x, y, z;
    c->GetCenterPosition(&x, &y, &z);
    // The centre line runs at 2.4 - 0.4 / 2 = 2.2 from the pivot. The entry lies there at angle 0;
    // the exit, at 60 degrees, has x = 2.2 x cos 60 = 1.1 and z = -2.2 x sin 60 = -1.9052559.
    EXPECT_NEAR(x, 2.2f, 1e-5);
    EXPECT_NEAR(y, 0.7f, 1e-5);
    EXPECT_NEAR(z, 0.0f, 1e-5);
    c->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 1.1f, 1e-5);
    EXPECT_NEAR(z, -1.9052559f, 1e-5);
}

TEST_F(CurveConveyerTest, LoadsAreLocatedOnTheArcWithTheClimb) {
    const struct {
        float climb;
        float along;  // of the length
        // Half the length is 30 degrees: x = 2.2 x cos 30 = 1.9052559 and z = -2.2 x sin 30 =
        // -1.1. The climb grows with the distance, so the end is at 0.72 + 0.3 = 1.02.
        float world[3];
    } cases[] = {
        {0.0f, 0.5f, {1.9052559f, 0.72f, -1.1f}},
        {0.3f, 1.0f, {1.1f, 1.02f, -1.9052559f}},
        {0.0f, 0.0f, {2.2f, 0.72f, 0.0f}},
    };
    for (const auto& k : cases) {
        CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
        c->SetClimb(k.climb);
        TestLoad* load = AddLoad("A");
        ASSERT_TRUE(c->AcceptLoad(load));
        load->SetX(c->GetLength() * k.along);
        CVect3f p(load->GetX(), 0.0, 0.0);
        ASSERT_EQ(c->ChildPointToWorld(p, load), 1);
        EXPECT_NEAR(p.x, k.world[0], 1e-5) << k.climb << " " << k.along;
        EXPECT_NEAR(p.y, k.world[1], 1e-5) << k.climb << " " << k.along;
        EXPECT_NEAR(p.z, k.world[2], 1e-5) << k.climb << " " << k.along;
    }
    CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
    c->SetClimb(0.3f);
    // The slope is the arcsine of climb over length, asin(0.3 / 2.5132741) = 6.8555 degrees. An
    // arctangent would give about 6.807 and fail.
    EXPECT_NEAR(c->SlopeDegrees(), 6.8555f, 1e-3);
    // 9 / 2.5132741 is above 1, where an arcsine has no value, so the ratio has to be limited
    // first.
    c->SetClimb(9.0f);  // longer than the arc: the steepest slope
    EXPECT_FLOAT_EQ(c->SlopeDegrees(), 90.0f);
}

// A pallet carried on the arc answers its position queries on the arc: its own point, and one
// pallet length ahead and behind along the arc's tangent where it stands.
TEST_F(CurveConveyerTest, APalletOnTheArcAnswersItsPositionsOnTheArc) {
    CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
    c->SetClimb(0.3f);
    auto* pallet = new CGLPallet;
    pallet->SetDimensions(0.4f, 0.8f, 0.15f);
    m_doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(c->AcceptLoad(pallet));
    pallet->SetX(c->GetLength() / 2.0f);
    // Half-way round, 30 degrees: the tangent points along (-sin 30, -cos 30); half the climb.
    const double y = 0.72 + 0.15, tx = -0.5 * 0.4, tz = -std::sqrt(3.0) / 2.0 * 0.4;
    // The 0.15 in the height is half the climb; the pallet's third dimension has the same value
    // but does not enter. For a carried pallet, GetExitPosition gives the point ahead and
    // GetCenterPosition the one behind.
    const struct {
        const char* what;
        void (CGLElement::*query)(float*, float*, float*);
        double x, z;
    } cases[] = {
        {"own point", &CGLElement::GetPosition, 1.9052559, -1.1},
        {"ahead", &CGLElement::GetExitPosition, 1.9052559 + tx, -1.1 + tz},
        {"behind", &CGLElement::GetCenterPosition, 1.9052559 - tx, -1.1 - tz},
    };
    for (const auto& k : cases) {
        float x, yy, z;
        (pallet->*k.query)(&x, &yy, &z);
        EXPECT_NEAR(x, k.x, 1e-5) << k.what;
        EXPECT_NEAR(yy, y, 1e-5) << k.what;
        EXPECT_NEAR(z, k.z, 1e-5) << k.what;
    }
}

TEST_F(CurveConveyerTest, AngleAndRadiusStayInTheirRangesHoweverTheyAreSet) {
    // Values out of range are limited, not refused, so SetValueByName still returns 1. The angle
    // stays within 5 to 180 degrees, and a radius of 0.05 becomes 0.1.
    const struct {
        const char* name;
        const char* text;
        float angle;
        float radius;
    } cases[] = {{"Angle", "0", 5.0f, 2.0f}, {"Angle", "200", 180.0f, 2.0f}, {"Radius", "0.05", 90.0f, 0.1f},
                 {"Angle", "45", 45.0f, 2.0f}};
    for (const auto& k : cases) {
        CGLLeftTurnCurveConveyer c;
        CMessageValue value;
        value.SetString(k.text);
        EXPECT_EQ(c.SetValueByName(k.name, value), 1) << k.name;
        EXPECT_FLOAT_EQ(c.GetCurveAngle(), k.angle) << k.name << " " << k.text;
        EXPECT_FLOAT_EQ(c.GetRadius(), k.radius) << k.name << " " << k.text;
        EXPECT_NEAR(c.GetLength(), 3.141592653589793 * k.angle / 180.0 * k.radius, 1e-5);
    }
    CGLLeftTurnCurveConveyer c;
    c.SetRadius(2.4f);
    // A first argument of 1 sets the value. The 0 is raised to 5 degrees, so the length is pi x 5
    // / 180 x 2.4 = 0.2094395.
    c.GetDimensionForKind2(1, CGLLeftTurnCurveConveyer::kKindAngle, 0.0f);
    EXPECT_FLOAT_EQ(c.GetLength(), 0.2094395f);
    EXPECT_FLOAT_EQ(c.GetDimensionForKind(CGLLeftTurnCurveConveyer::kKindRadius, 0), 0.4f);
    EXPECT_FLOAT_EQ(c.GetDimensionForKind(CGLLeftTurnCurveConveyer::kKindAngle, 1), 180.0f);
}

TEST_F(CurveConveyerTest, RecordsKeepTheArcAndOldRecordsDeriveTheRadius) {
    CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
    c->SetClimb(0.3f);
    c->SetSpeed(0.5f);
    const std::vector<uint8_t> bytes = Write(*c);
    CGLLeftTurnCurveConveyer back;
    {
        CArchive in(bytes);
        back.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
    }
    // Loading sets the entry space to the arc length; from then on the record is stable.
    EXPECT_FLOAT_EQ(back.GetEntrySpace(nullptr, nullptr), back.GetLength());
    const std::vector<uint8_t> second = Write(back);
    CGLLeftTurnCurveConveyer again;
    {
        CArchive in(second);
        again.Serialize(in);
    }
    // Compared with the second record, not the first, because loading may change the stored entry
    // space.
    EXPECT_EQ(Write(again), second);
    EXPECT_FLOAT_EQ(back.GetRadius(), 2.4f);
    EXPECT_FLOAT_EQ(back.GetClimb(), 0.3f);
    EXPECT_FLOAT_EQ(back.GetSpeed(), 0.5f);

    // Version 1: climb and angle only; the radius is that of a quarter circle of the length.
    std::vector<uint8_t> old(bytes.begin(), bytes.end() - 20);
    // The curve's own part, the last 20 bytes, is replaced by a version number, the climb and the
    // angle, 12 bytes together. The base part stays as written.
    CArchive tail;
    tail << int32_t(1) << 0.0f << 60.0f;
    const std::vector<uint8_t> fields = tail.TakeBuffer();
    old.insert(old.end(), fields.begin(), fields.end());
    CGLLeftTurnCurveConveyer fromOld;
    CArchive in(old);
    fromOld.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // 2 x length / pi = 2 x 2.5132741 / pi = 1.6, although the stored angle is 60 and not 90.
    EXPECT_NEAR(fromOld.GetRadius(), 1.6f, 1e-6);
}

TEST_F(CurveConveyerTest, PlacementByTheEntryOrTheExit) {
    CGLLeftTurnCurveConveyer* c = AddCurve(60.0f, 2.4f);
    float x = 0, z = 0;
    // Mode 0 takes the heading at the entry and returns the entry point. Heading 0 needs a
    // rotation of -90, and the entry then lies 2.2 from the given position: z = 1 + 2.2 = 3.2.
    c->ComputeCurve(0, 0.0f, &x, &z, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 3.2f);
    EXPECT_FLOAT_EQ(c->GetYRotation(), -90.0f);
    // Mode 1 does the same for the exit: heading 90 there needs a rotation of 90 - 90 - 60 = -60.
    c->ComputeCurve(1, 90.0f, &x, &z, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(x, 2.2f);
    EXPECT_FLOAT_EQ(c->GetYRotation(), -60.0f);
}

} // namespace
