// The turn curve conveyor (right or left, maybe climbing) and the older right-only curve: the arc's
// length and end points, loads mapped onto the arc, the ranges every way of setting the arc keeps,
// joining, reversal, mouse resize, records, per-type defaults, copies and new instances.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "core/doc/DeviceParameterXml.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "propsheet/GeneralDialog.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The curves made here all go into one m_doc, and expected positions are world coordinates, so the
// helpers ask the conveyor to map a load's point instead of reading the load's own coordinates.
class TurnCurveTest : public ConveyorTest {
protected:
    // The number is raised before the document gets the element, so each conveyor in a test has
    // its own. SetDocument is needed for the older curve, which is made by a constructor without
    // arguments.
    template <class T>
    T* Add(T* c) {
        c->SetDocument(&m_doc);
        c->SetElementNumberOnly(++m_number);
        m_doc.AddElement(c, TRUE);
        m_conveyors.push_back(c);
        return c;
    }
    // The constructor is given m_number + 1 because Add raises m_number only afterwards; both end
    // up with the same number.
    CGLTurnCurveConveyer* AddCurve(int right) {
        return Add(new CGLTurnCurveConveyer(0, 0, 0, "CURVE", m_number + 1, &m_doc, right));
    }
    // A load's reference point on its carrier, in the world.
    static CVect3f World(CGLConveyer* c, CGLElement* load, float ahead = 0.0f) {
        // A load's x is its straight coordinate along the conveyor. ChildPointToWorld overwrites p
        // with the world point, so p must not be read as a carrier point after the call.
        CVect3f p(load->GetX() + ahead, 0.0, 0.0);
        EXPECT_EQ(c->ChildPointToWorld(p, load), 1);
        return p;
    }
    // The load's travel heading in degrees (0 along +x, 90 along -z).
    static double Heading(CGLConveyer* c, CGLElement* load) {
        // The second point lies 0.01 ahead on the load, which is turned as one rigid piece, so the
        // difference gives the tangent itself. Were that point mapped along the arc instead, a
        // radius of 3 would bend the result by about 0.1 degrees, far outside the 1e-3 the tests
        // allow.
        const CVect3f a = World(c, load), b = World(c, load, 0.01f);
        return std::atan2(-(b.z - a.z), b.x - a.x) * 180.0 / kPi;
    }
    // The version header flag chooses between the versioned record and the legacy layout. Read
    // must be called with the same flag, or the bytes are taken apart in the wrong layout.
    static std::vector<uint8_t> Write(CGLConveyer& c, bool versioned = true) {
        CArchive out;
        out.m_bVersionHeader = versioned;
        c.Serialize(out);
        return out.TakeBuffer();
    }
    template <class T>
    static void Read(T& c, const std::vector<uint8_t>& bytes, bool versioned = true) {
        CArchive in(bytes);
        in.m_bVersionHeader = versioned;
        c.Serialize(in);
        // Finding the archive at its end shows that reading took exactly as many bytes as writing
        // put there; a field missed or read twice fails here even if the values checked later
        // happen to agree.
        EXPECT_TRUE(in.IsAtEnd());
    }
};

void ExpectPoint(const float got[3], double x, double y, double z, const std::string& what) {
    EXPECT_NEAR(got[0], x, 1e-4) << what;
    EXPECT_NEAR(got[1], y, 1e-4) << what;
    EXPECT_NEAR(got[2], z, 1e-4) << what;
}

// The defaults are 90 degrees, radius 2.0, width 0.4 and height 0.7. The length runs on the full
// radius, pi / 2 * 2.0 = 3.1415927, while the end points lie on the centre line at 2.0 - 0.4 / 2 =
// 1.8 from the centre. A right curve enters at -x and a left curve at +x; both leave towards -z.
TEST_F(TurnCurveTest, ANewCurveKnowsItsLengthAndEndsBeforeAnyDraw) {
    for (int right : {1, 0}) {
        CGLTurnCurveConveyer* c = AddCurve(right);
        c->SetPosition(1.0f, 0.0f, 2.0f);
        EXPECT_FLOAT_EQ(c->GetLength(), 3.1415927f);
        EXPECT_EQ(c->IsStraightConveyer(), 0) << "commands for straight conveyors refuse curves";
        const double side = right ? -1.0 : 1.0;
        float p[3];
        c->GetCenterPosition(&p[0], &p[1], &p[2]);
        ExpectPoint(p, 1.0 + side * 1.8, 0.7, 2.0, "entry");
        c->GetExitPosition(&p[0], &p[1], &p[2]);
        ExpectPoint(p, 1.0, 0.7, 0.2, "exit");
        // A worker approaches at the corner where the end tangents meet.
        c->GetPositionAt(CString(), &p[0], &p[1], &p[2]);
        ExpectPoint(p, 1.0 + side * 1.8, 0.7, 0.2, "approach of the entry");
        c->GetEntryPosition(0, &p[0], &p[1], &p[2]);
        ExpectPoint(p, 1.0 + side * 1.8, 0.7, 0.2, "approach of the exit");
    }
    CGLRightTurnCurveConveyer older;
    CGLLeftTurnCurveConveyer left;
    EXPECT_EQ(older.IsStraightConveyer(), 0);
    EXPECT_EQ(left.IsStraightConveyer(), 0);
}

// Loads keep the straight coordinate along the arc and are located, turned and pitched on it; the
// older right curve answers as the turn curve does.
TEST_F(TurnCurveTest, LoadsRideTheArcTurnedAlongItAndClimbing) {
    // Every case gets 60 degrees at radius 3, so the arc is again pi long, with its centre line at
    // 3.0 - 0.6 / 2 = 2.7.
    auto setUp = [&](CArcConveyer* c, float climb) {
        c->SetCurveAngle(60.0f);
        c->SetRadius(3.0f);
        c->SetWidth(0.6f);
        c->SetHeight(0.5f);
        c->SetClimb(climb);
        return c;
    };
    // The load stands at pi / 3 of an arc of pi, a third of the way, which is 20 of the 60
    // degrees. So x is 2.7 * cos 20 = 2.5372 to either side and z is -2.7 * sin 20 = -0.9235. The
    // heading starts at 90 and becomes 70 on a right curve and 110 on a left one. The climb adds
    // its third as well: 0.6 / 3 = 0.2 takes y from 0.52 to 0.72.
    const struct {
        const char* what;
        CArcConveyer* curve;
        float climb;
        double x, y, heading;
    } cases[] = {
        {"right", setUp(AddCurve(1), 0.0f), 0.0f, -2.5372, 0.52, 70.0},
        {"left", setUp(AddCurve(0), 0.0f), 0.0f, 2.5372, 0.52, 110.0},
        {"right climbing", setUp(AddCurve(1), 0.6f), 0.6f, -2.5372, 0.72, 70.0},
        {"older right", setUp(Add(new CGLRightTurnCurveConveyer), 0.0f), 0.0f, -2.5372, 0.52, 70.0},
    };
    for (const auto& k : cases) {
        ASSERT_FLOAT_EQ(k.curve->GetLength(), 3.1415927f) << k.what;
        TestLoad* load = AddLoad(k.what);
        ASSERT_TRUE(k.curve->AcceptLoad(load));
        // The coordinate is set by hand after the load is accepted, so the expected values do not
        // depend on where AcceptLoad puts it.
        load->SetX(0.0f);
        EXPECT_NEAR(Heading(k.curve, load), 90.0, 1e-3) << k.what;
        load->SetX(float(kPi / 3.0));
        const CVect3f p = World(k.curve, load);
        EXPECT_NEAR(p.x, k.x, 1e-4) << k.what;
        EXPECT_NEAR(p.y, k.y, 1e-4) << k.what;
        EXPECT_NEAR(p.z, -0.9235, 1e-4) << k.what;
        EXPECT_NEAR(Heading(k.curve, load), k.heading, 1e-3) << k.what;
        // The slope takes the arc length as the hypotenuse: asin(0.6 / 3.1415927) is 11.010
        // degrees.
        EXPECT_NEAR(k.curve->SlopeDegrees(), k.climb > 0.0f ? 11.010 : 0.0, 1e-3) << k.what;
        float entry[3], exit[3];
        k.curve->GetCenterPosition(&entry[0], &entry[1], &entry[2]);
        k.curve->GetExitPosition(&exit[0], &exit[1], &exit[2]);
        EXPECT_NEAR(exit[1] - entry[1], k.climb, 1e-6) << k.what;
    }
    // A climb longer than the arc pitches the loads straight up, not out of asin's range.
    CGLTurnCurveConveyer* steep = AddCurve(1);
    // Here the ratio is 5.0 / 3.1415927, about 1.59, which has no arcsine; it has to be capped at
    // 1 to give 90 degrees.
    steep->SetClimb(5.0f);
    EXPECT_FLOAT_EQ(steep->SlopeDegrees(), 90.0f);
}

// The angle and radius stay in the sheet's ranges and the length follows them, whichever way they
// are set: the sheet, the value protocol, the device-parameter file, a copy, the defaults file.
TEST_F(TurnCurveTest, EveryWayOfSettingTheArcKeepsItsRangesAndTheLength) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(m_scratch.path());
    // The angle is held to 5 to 180 degrees and the radius to at least 0.1, and the length is
    // worked out from the values so held. An entry of 200 degrees at radius 2 becomes 180 and
    // gives pi * 2 = 6.2831855, not the length of 200 degrees.
    const struct {
        float angle, radius;
        float wantAngle, wantRadius, wantLength;
    } sheet[] = {{0.0f, 2.0f, 5.0f, 2.0f, 0.1745329f}, {200.0f, 2.0f, 180.0f, 2.0f, 6.2831855f},
                 {90.0f, 0.05f, 90.0f, 0.1f, 0.15707964f}, {-30.0f, 1.0f, 5.0f, 1.0f, 0.0872665f}};
    for (const auto& k : sheet) {
        // The sheet writes the members as entered; its Apply runs ApplyProperties.
        CGLTurnCurveConveyer* c = AddCurve(1);
        ASSERT_EQ(c->EditProperties(), 1);
        CGeneralDialog* open = c->GetPropertySheet();
        // Dividing the row by the curve's radius gives the factor from model length to shown
        // length, so the test holds for whatever unit the document uses. It must be taken before
        // row 6 is overwritten. The angle in row 5 needs no such factor.
        ASSERT_NE(open, nullptr);
        // The radius row shows the document's length unit.
        const float unit = open->m_dimensionPage.m_fDimension[6] / c->GetRadius();
        open->m_dimensionPage.m_fDimension[5] = k.angle;
        open->m_dimensionPage.m_fDimension[6] = k.radius * unit;
        open->PressApply();
        c->DestroyProperties();
        EXPECT_FLOAT_EQ(c->GetCurveAngle(), k.wantAngle) << k.angle;
        EXPECT_FLOAT_EQ(c->GetRadius(), k.wantRadius) << k.radius;
        EXPECT_FLOAT_EQ(c->GetLength(), k.wantLength) << k.angle << " " << k.radius;
    }

    CGLTurnCurveConveyer* c = AddCurve(1);
    CMessageValue zero;
    zero.SetString("0");
    EXPECT_EQ(c->SetValueByName("Angle", zero), 1);
    EXPECT_FLOAT_EQ(c->GetCurveAngle(), 5.0f);
    EXPECT_FLOAT_EQ(c->GetLength(), 0.1745329f);

    // The device-parameter file with an angle of 0.
    CGLTurnCurveConveyer* fromFile = AddCurve(0);
    // The name is what finds this curve's entry in the saved text, which also holds the curves
    // made earlier in this test.
    fromFile->SetDeviceNameEx("CURVE_FROM_FILE", FALSE);
    {
        CDeviceParameterXml xml;
        CString error;
        ASSERT_TRUE(xml.SaveParametersTo("p.xml", m_doc.GetModelList(), &m_doc, error));
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes("p.xml", bytes));
    std::string text(bytes.begin(), bytes.end());
    const size_t at = text.find("<Device Name=\"CURVE_FROM_FILE\">");
    ASSERT_NE(at, std::string::npos);
    // The search starts at the device's own entry because other curves in the file also have an
    // angle of 90; from the beginning of the text it could change one of those instead.
    const size_t angle = text.find("<Angle>90</Angle>", at);
    ASSERT_NE(angle, std::string::npos) << text.substr(at, 300);
    // 17 is the length of the text being replaced; the new text is one character shorter, which
    // replace allows.
    text.replace(angle, 17, "<Angle>0</Angle>");
    ASSERT_TRUE(fw::WriteFileBytes("p.xml", std::vector<uint8_t>(text.begin(), text.end())));
    {
        CDeviceParameterXml xml;
        ASSERT_TRUE(xml.LoadParametersFrom("p.xml", m_doc.GetModelList()));
    }
    // The test makes this call itself once the file is loaded, and checks the angle and the length
    // only after it.
    fromFile->OnParametersLoaded();
    EXPECT_FLOAT_EQ(fromFile->GetCurveAngle(), 5.0f);
    EXPECT_FLOAT_EQ(fromFile->GetLength(), 0.1745329f);

    // A copy carries the angle, not the radius; the length is the target's.
    CGLTurnCurveConveyer* source = AddCurve(0);
    source->SetCurveAngle(60.0f);
    source->SetClimb(0.25f);
    CGLTurnCurveConveyer* target = AddCurve(1);
    target->SetRadius(1.0f);
    source->Copy(target);
    EXPECT_FLOAT_EQ(target->GetLength(), 1.0471976f);
    EXPECT_FLOAT_EQ(target->GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(target->GetClimb(), 0.25f);
    EXPECT_FALSE(target->IsRightTurn()) << "the direction is copied";
}

TEST_F(TurnCurveTest, JoiningAndMouseResize) {
    CGLTurnCurveConveyer* c = AddCurve(1);
    float x = 0, z = 0;
    // The first argument picks the end to join, 0 for the entry and 1 for the exit, and the last
    // two place the centre. The curve is turned so that travel at that end has heading 0, and x
    // and z return where the end then lies. An unturned entry heads at 90, hence -90, and the
    // entry comes to z = 1 - 1.8 = -0.8.
    c->ComputeCurve(0, 0.0f, &x, &z, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c->GetYRotation(), -90.0f);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, -0.8f);
    float p[3];
    c->GetCenterPosition(&p[0], &p[1], &p[2]);
    ExpectPoint(p, 1.0, 0.7, -0.8, "the entry lies at the answered point");
    // A right curve of 90 degrees already leaves at heading 0, so no turn is needed.
    c->ComputeCurve(1, 0.0f, &x, &z, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(c->GetYRotation(), 0.0f);
    EXPECT_FLOAT_EQ(z, -0.8f);
    c->GetExitPosition(&p[0], &p[1], &p[2]);
    ExpectPoint(p, 1.0, 0.7, -0.8, "the exit lies at the answered point");
    CGLTurnCurveConveyer* left = AddCurve(0);
    left->SetCurveAngle(60.0f);
    // A left curve of 60 degrees leaves at heading 90 + 60 = 150, hence the turn of -150. That
    // brings the exit straight to +z of the centre, at 1.8.
    left->ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(left->GetYRotation(), -150.0f);
    EXPECT_FLOAT_EQ(z, 1.8f);

    // Each kind answers its lower limit for 0 and its upper for 1. Kind 9 is the radius and kind
    // 10 the angle, as the reads further down show. Kind 1 answers a high below its low, a range
    // that holds no value.
    const struct {
        int kind;
        float low, high;
    } limits[] = {{2, 0.1f, 2.0f}, {3, 0.1f, 10.0f}, {9, 0.4f, 10.0f}, {10, 0.1f, 180.0f}, {1, 0.0f, -1.0f}};
    for (const auto& k : limits) {
        EXPECT_FLOAT_EQ(c->GetDimensionForKind(k.kind, 0), k.low) << k.kind;
        EXPECT_FLOAT_EQ(c->GetDimensionForKind(k.kind, 1), k.high) << k.kind;
    }
    c->SetCurveAngle(45.0f);
    c->SetInputRotation(1);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(0, 9, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(0, 10, 0.0f), 45.0f);
    // A drag writes a value, then applies: the length follows.
    EXPECT_FLOAT_EQ(c->GetDimensionForKind2(1, 9, 4.0f), 0.0f);
    c->ApplyProperties();
    EXPECT_FLOAT_EQ(c->GetLength(), 3.1415927f);
    EXPECT_FLOAT_EQ(c->GetInputRotationAngle(), -90.0f);
}

// Reversal turns the curve end for end over the same arc; twice gives everything back.
TEST_F(TurnCurveTest, ReversalRunsTheSameArcTheOtherWay) {
    for (float climb : {0.0f, 0.5f}) {
        CGLTurnCurveConveyer* c = AddCurve(1);
        c->SetClimb(climb);
        TestLoad* early = AddLoad("EARLY");
        TestLoad* late = AddLoad("LATE");
        // The load farther along is inserted first. The coordinate of the other is asserted
        // afterwards because the mirrored positions below are worked out from exactly 0.5 and 2.0.
        ASSERT_EQ(c->InsertLoadAt(late, 2.0f), 1);
        ASSERT_EQ(c->InsertLoadAt(early, 0.5f), 1);
        ASSERT_FLOAT_EQ(early->GetX(), 0.5f);
        const std::vector<CGLElement*> before = Loads(c);
        const CVect3f earlyAt = World(c, early), lateAt = World(c, late);
        float entry[3], exit[3];
        c->GetCenterPosition(&entry[0], &entry[1], &entry[2]);
        c->GetExitPosition(&exit[0], &exit[1], &exit[2]);

        // A right curve run backwards is a left curve turned by 90 degrees about the same centre.
        // Its entry is the old exit, so the base rises by the climb and the climb changes sign.
        // Each load's coordinate is mirrored in the length, pi - 2.0 = 1.1415927 and pi - 0.5 =
        // 2.6415927, and the list order is reversed with it, while the loads stay where they are
        // in the world.
        c->SetReversed(1);
        EXPECT_TRUE(c->IsLeftTurn());
        EXPECT_FLOAT_EQ(c->GetYRotation(), 90.0f);
        EXPECT_FLOAT_EQ(c->GetY(), climb);
        EXPECT_FLOAT_EQ(c->GetClimb(), -climb);
        EXPECT_NEAR(late->GetX(), 1.1415927f, 1e-6);
        EXPECT_NEAR(early->GetX(), 2.6415927f, 1e-6);
        EXPECT_EQ(Loads(c), std::vector<CGLElement*>(before.rbegin(), before.rend()));
        // A half turn may be held as 180 or as -180, which are the same heading, so only the size
        // is compared.
        EXPECT_FLOAT_EQ(std::fabs(late->GetYRotation()), 180.0f);
        const CVect3f earlyNow = World(c, early), lateNow = World(c, late);
        EXPECT_NEAR(earlyNow.x, earlyAt.x, 1e-5);
        EXPECT_NEAR(earlyNow.y, earlyAt.y, 1e-5);
        EXPECT_NEAR(lateNow.z, lateAt.z, 1e-5);
        float p[3];
        c->GetCenterPosition(&p[0], &p[1], &p[2]);
        ExpectPoint(p, exit[0], exit[1], exit[2], "the old exit is the entry");
        c->GetExitPosition(&p[0], &p[1], &p[2]);
        ExpectPoint(p, entry[0], entry[1], entry[2], "the old entry is the exit");

        c->SetReversed(0);
        EXPECT_TRUE(c->IsRightTurn());
        EXPECT_FLOAT_EQ(c->GetYRotation(), 0.0f);
        EXPECT_FLOAT_EQ(c->GetY(), 0.0f);
        EXPECT_FLOAT_EQ(c->GetClimb(), climb);
        EXPECT_NEAR(late->GetX(), 2.0f, 1e-6);
        EXPECT_NEAR(early->GetX(), 0.5f, 1e-6);
        EXPECT_EQ(Loads(c), before);
        EXPECT_FLOAT_EQ(late->GetYRotation(), 0.0f);
    }
}

TEST_F(TurnCurveTest, TheRecordKeepsTheArcAndTheDirection) {
    CGLTurnCurveConveyer* c = AddCurve(0);
    c->SetCurveAngle(60.0f);
    c->SetRadius(2.5f);
    c->SetClimb(0.3f);
    const std::vector<uint8_t> bytes = Write(*c);
    // Five fields of four bytes each make the 20 bytes at the end of the record, read below in the
    // order they are written.
    CArchive tail(std::vector<uint8_t>(bytes.end() - 20, bytes.end()));  // the class block
    int32_t version = 0, right = 1;
    float climb = 0, angle = 0, radius = 0;
    tail >> version >> climb >> angle >> radius >> right;
    EXPECT_EQ(version, 1);
    EXPECT_FLOAT_EQ(climb, 0.3f);
    EXPECT_FLOAT_EQ(angle, 60.0f);
    EXPECT_FLOAT_EQ(radius, 2.5f);
    EXPECT_EQ(right, 0);
    CGLTurnCurveConveyer back;  // made right by the factory until its record says otherwise
    EXPECT_TRUE(back.IsRightTurn());
    Read(back, bytes);
    EXPECT_TRUE(back.IsLeftTurn());
    EXPECT_FLOAT_EQ(back.GetLength(), c->GetLength());
    // Writing the restored curve again and comparing all the bytes also covers fields that have no
    // check of their own here.
    EXPECT_EQ(Write(back), bytes);
}

// The older right curve reads its versioned record by the version and the legacy layout of files
// without the version header.
TEST_F(TurnCurveTest, TheOlderRightCurveReadsEveryVersionAndTheLegacyLayout) {
    CGLRightTurnCurveConveyer* c = Add(new CGLRightTurnCurveConveyer);
    c->SetCurveAngle(60.0f);
    c->SetLength(3.0f);
    c->SetAuxFlag(4);
    c->SetSpeed(0.5f);
    const std::vector<uint8_t> bytes = Write(*c);
    // Builds a record of a chosen version by cutting off the 20 bytes of the class block and
    // appending a shorter or changed one. The count of fields includes the version: 3 ends after
    // the angle, 4 adds the radius and 5 the speed.
    auto withTail = [&](int32_t version, int fields, float speed) {
        std::vector<uint8_t> out(bytes.begin(), bytes.end() - 20);
        CArchive t;
        t << version << 0.0f << 60.0f;
        if (fields > 3) t << 2.5f;
        if (fields > 4) t << speed;
        const std::vector<uint8_t> more = t.TakeBuffer();
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // Version 1 has no radius, so it is worked out from an arc of 2.0 at 60 degrees: 2.0 /
    // 1.0471976 = 1.9098593. Up to version 2 the form comes from the legacy code 4; from version 3
    // on that code leaves it at 0. Only version 4 has a speed in its block, and its 0.25 replaces
    // the 0.5 read earlier in the record.
    const struct {
        int32_t version;
        int fields;
        float radius;
        int form;
        float speed;
    } cases[] = {{1, 3, 1.9098593f, 4, 0.5f}, {2, 4, 2.5f, 4, 0.5f}, {3, 4, 2.5f, 0, 0.5f}, {4, 5, 2.5f, 0, 0.25f}};
    for (const auto& k : cases) {
        CGLRightTurnCurveConveyer back;
        back.SetAuxFlag(4);  // the legacy form code, as an old conveyor record leaves it
        Read(back, withTail(k.version, k.fields, 0.25f));
        EXPECT_NEAR(back.GetRadius(), k.radius, 1e-5) << k.version;
        EXPECT_EQ(back.GetForm(), k.form) << k.version;
        EXPECT_FLOAT_EQ(back.GetSpeed(), k.speed) << k.version;
        // Whatever version was read, the object reports the current one afterwards.
        EXPECT_EQ(back.GetClassVersion(), 4);
    }

    c->SetClimb(0.2f);
    c->SetLegs(0);
    c->SetRadius(3.0f);
    const std::vector<uint8_t> legacy = Write(*c, false);
    CArchive head(legacy);
    float speed = 0, climb = 0, angle = 0;
    int32_t form = 0, legs = 1;
    // The legacy layout starts with these five fields and no version before them, so their order
    // is all that tells them apart. The form written is the auxiliary flag set above.
    head >> speed >> form >> climb >> angle >> legs;
    EXPECT_FLOAT_EQ(speed, 0.5f);
    EXPECT_EQ(form, 4);
    EXPECT_FLOAT_EQ(climb, 0.2f);
    EXPECT_FLOAT_EQ(angle, 60.0f);
    EXPECT_EQ(legs, 0);
    CGLRightTurnCurveConveyer back;
    Read(back, legacy, false);
    EXPECT_FLOAT_EQ(back.GetSpeed(), 0.5f);
    EXPECT_EQ(back.GetAuxFlag(), 4);
    EXPECT_FLOAT_EQ(back.GetClimb(), 0.2f);
    EXPECT_FLOAT_EQ(back.GetCurveAngle(), 60.0f);
    EXPECT_EQ(back.GetLegs(), 0);
    EXPECT_FLOAT_EQ(back.GetRadius(), 2.0f) << "the legacy layout holds no radius";
    // The writer's radius is 3.0 and the reader's stays at 2.0, yet the lengths must agree, so the
    // length is not to be recomputed from the radius after a legacy read.
    EXPECT_FLOAT_EQ(back.GetLength(), c->GetLength());

    ASSERT_EQ(c->EditProperties(), 1);
    CGeneralDialog* sheet = c->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Conveyer Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "RightCurve Conveyer");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "爬升高度");
    c->DestroyProperties();
}

TEST_F(TurnCurveTest, PerTypeDefaultsLiveInTheSectionOfTheDirection) {
    // A missing key reads as "?", which tells a key that was never written from one with an empty
    // text.
    auto key = [](const char* section, const char* k) {
        return std::string(fw::ReadProfileString(SettingsFile(), section, k, "?").str());
    };
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLTurnCurveConveyer fresh(0, 0, 0, "R", 1, nullptr, 1); }
    const struct {
        const char* key;
        const char* text;
    } written[] = {{"Speed", "48.000000"},  {"Height", "0.700000"},   {"Width", "0.400000"}, {"Climb", "0.000000"},
                   {"Angle", "90.000000"},  {"Radius", "2.000000"},   {"Color_1_Red", "204"}, {"Color_1_Green", "153"},
                   {"Color_1_Blue", "76"},  {"Color_2_Blue", "229"},  {"Form_1", "1"}};
    for (const auto& k : written) EXPECT_EQ(key("RightTurnCurveConveyer", k.key), k.text) << k.key;
    EXPECT_EQ(key("LeftTurnCurveConveyer", "Speed"), "?");

    fw::WriteProfileString(SettingsFile(), "LeftTurnCurveConveyer", "Angle", "45");
    fw::WriteProfileString(SettingsFile(), "LeftTurnCurveConveyer", "Radius", "4.0");
    fw::WriteProfileString(SettingsFile(), "LeftTurnCurveConveyer", "Climb", "0.5");
    // The keys exist before this curve is made, so it takes them over: 45 degrees * 4.0 =
    // 3.1415927, the same length as the defaults give, from other values.
    CGLTurnCurveConveyer left(0, 0, 0, "L", 2, nullptr, 0);
    EXPECT_FLOAT_EQ(left.GetLength(), 3.1415927f);
    EXPECT_FLOAT_EQ(left.GetClimb(), 0.5f);
    // The defaults file cannot take the arc out of range either.
    fw::WriteProfileString(SettingsFile(), "LeftTurnCurveConveyer", "Angle", "0");
    CGLTurnCurveConveyer zero(0, 0, 0, "Z", 3, nullptr, 0);
    EXPECT_FLOAT_EQ(zero.GetCurveAngle(), 5.0f);
    // Only the angle was rewritten; the radius of 4.0 is still in the section, so the length is 5
    // degrees at radius 4.0, about 0.349.
    EXPECT_FLOAT_EQ(zero.GetLength(), float(kPi * 5.0 / 180.0 * 4.0));
    CGLTurnCurveConveyer right(0, 0, 0, "R", 4, nullptr, 1);
    EXPECT_FLOAT_EQ(right.GetLength(), 3.1415927f) << "each direction has its own section";
}

TEST_F(TurnCurveTest, NewInstancesAndTheValueRows) {
    CGLTurnCurveConveyer* left = AddCurve(0);
    // The new instance is in no document, so the test owns it and frees it through the pointer.
    std::unique_ptr<CGLElement> made(left->CreateInstance());
    auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(made.get());
    ASSERT_NE(curve, nullptr);
    EXPECT_TRUE(curve->IsLeftTurn());
    const std::string name = made->GetName().str();
    // The prefix says RIGHT even though the curve made is a left one, so the name does not tell
    // the direction. It has 15 characters, and five more follow.
    EXPECT_EQ(name.rfind("RIGHT_CONVEYER_", 0), 0u) << name;
    EXPECT_EQ(name.size(), 20u) << name;
    EXPECT_EQ(made->GetDocument(), nullptr);
    EXPECT_FLOAT_EQ(made->GetX(), 0.0f);
    std::unique_ptr<CGLElement> older(CGLRightTurnCurveConveyer().CreateInstance());
    EXPECT_EQ(std::string(older->GetName().str()).rfind("RIGHT_CONVEYER_", 0), 0u);

    // The sheet: the conveyor caption and status, the climb row by its text, the length read-only.
    ASSERT_EQ(left->EditProperties(), 1);
    CGeneralDialog* sheet = left->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Conveyer Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], "爬升高度");
    EXPECT_EQ(sheet->m_dimensionPage.m_bDimShown[1], 0);
    EXPECT_EQ(sheet->m_dimensionPage.m_bDimShown[6], 1);
    left->DestroyProperties();

    // Both classes must offer the same rows. The list holds untyped pointers to allocated rows, so
    // the names are copied out before DeleteParameterList frees them.
    for (CGLConveyer* c : {static_cast<CGLConveyer*>(left), static_cast<CGLConveyer*>(older.get())}) {
        CPtrList values;
        c->BuildParameterList(&values);
        std::vector<std::string> names;
        for (void* v : values) names.push_back(static_cast<CGLElementParamProperty*>(v)->GetName().str());
        // These three names each occur twice in the list, so code that looks a row up by name has
        // to reckon with two matches.
        for (const char* twice : {"Legs", "Arrow", "InputRotation"})
            EXPECT_EQ(std::count(names.begin(), names.end(), twice), 2) << twice;
        EXPECT_NE(std::find(names.begin(), names.end(), "Form"), names.end());
        for (const char* once : {"Angle", "Radius", "Climb"})
            EXPECT_EQ(std::count(names.begin(), names.end(), once), 1) << once;
        DeleteParameterList(&values);
    }
}

// The device tool bar's curve commands put the centre of a new curve at the clicked point.
TEST_F(TurnCurveTest, TheCurveCommandsPlaceTheCentreAtTheClick) {
    const struct {
        UINT id;
        const char* prefix;
        bool right;
    } cases[] = {{32825, "RIGHT_CURVE_CONVEYER_", true}, {32826, "LEFT_CURVE_CONVEYER_", false}};
    for (const auto& k : cases) {
        // The host is declared before the document that points to it, so it is destroyed after it.
        FloorClickHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        CGLElement* made = PlaceThroughAddCommand(doc, k.id);
        ASSERT_NE(made, nullptr) << k.id;
        auto* curve = DynamicDownCast<CGLTurnCurveConveyer>(made);
        ASSERT_NE(curve, nullptr) << k.id;
        EXPECT_EQ(curve->IsRightTurn(), k.right);
        const std::string name = made->GetName().str();
        EXPECT_EQ(name.rfind(k.prefix, 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string(k.prefix).size() + 5) << name;
        EXPECT_FLOAT_EQ(made->GetX(), 2.0f);
        EXPECT_FLOAT_EQ(made->GetZ(), 3.0f);
        EXPECT_EQ(made->GetDocument(), &doc);
        float p[3];
        made->GetCenterPosition(&p[0], &p[1], &p[2]);
        // With the centre at x = 2.0 the entry lies 1.8 to the left for a right curve, at 0.2, and
        // 1.8 to the right for a left one, at 3.8. This also shows that the click sets the centre
        // and not the entry.
        EXPECT_NEAR(p[0], k.right ? 0.2f : 3.8f, 1e-5);
        doc.OnCloseDocument();
    }
}

} // namespace
