// The decision-point conveyor's points worked out from its placement, the position queries,
// placing it through one of its ends and the resize limits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "DecisionPointTestSupport.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"

namespace {

using DP = CGLDecisionPointConveyer;

// A plain triple, so that results and expected points can be written inline as brace lists.
struct Vec {
    float x, y, z;
};

// Compares to 1e-4 because the expected points come from sines and cosines worked in single
// precision; the label tells which point failed.
void ExpectNear(Vec got, Vec want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

// Gives the tests one placement whose points are easy to work out by hand. The branch angle of 60
// degrees and unequal S, E, B and B2 make a mixed-up length or axis show as a wrong coordinate.
class DecisionPointGeometryTest : public DecisionPointTest {
protected:
    // At (10, 0, 5) turned 90 degrees about y; S 1.0, E 1.5, B 2.0, B2 1.5, angle 60, height 0.7.
    template <class T = DP>
    T* Placed() {
        T* d = AddDecisionPoint<T>();
        d->SetPosition(10.0f, 0.0f, 5.0f);
        // At 90 degrees the device's own +x runs along world -z and its own +z along world +x. The
        // entry, S behind the branch point, is therefore at z = 5 + 1.0, and the exit, E ahead of
        // it, at z = 5 - 1.5.
        d->SetYRotation(90.0f);
        d->SetStartLength(1.0f);
        d->SetEndLength(1.5f);
        d->SetBranchLength(2.0f);
        d->SetBranchLength2(1.5f);
        d->SetBranchAngle(60.0f);
        return d;
    }
};

// Nothing is drawn or stepped here, so the queries must derive the points from the placement
// alone. The placement's y is 0, yet each point comes back at the conveying height of 0.7.
TEST_F(DecisionPointGeometryTest, ThePointsFollowThePlacementWithoutAnyDrawing) {
    DP* r = Placed();
    Vec p{};
    r->GetCenterPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 6.0f}, "entry");
    r->GetExitPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 3.5f}, "exit");
    // The world position is the main exit, not the branch point that SetPosition places.
    ExpectNear({r->GetWorldX(), r->GetWorldY(), r->GetWorldZ()}, {10.0f, 0.7f, 3.5f}, "world");
    r->GetPosition(&p.x, &p.y, &p.z);
    ExpectNear(p, {10.0f, 0.7f, 5.0f}, "branch point");
    ASSERT_TRUE(r->GetBranchEnd(0, &p.x, &p.y, &p.z));
    // B = 2.0 at 60 degrees gives 2.0 * cos 60 = 1.0 along the line and 2.0 * sin 60 = 1.732
    // sideways, hence z = 5 - 1.0 and x = 10 + 1.732.
    ExpectNear(p, {11.7320508f, 0.7f, 4.0f}, "first branch end");
    // A device with one branch refuses index 1 instead of answering with some default point.
    EXPECT_FALSE(r->GetBranchEnd(1, &p.x, &p.y, &p.z));

    auto* l = Placed<CGLLeftDecisionPointConveyer>();
    ASSERT_TRUE(l->GetBranchEnd(0, &p.x, &p.y, &p.z));
    // The L form mirrors the branch across the main line: x = 10 - 1.732 with z unchanged.
    ExpectNear(p, {8.2679492f, 0.7f, 4.0f}, "L branch end");

    auto* c = Placed<CGLDecisionPointConveyer3>();
    ASSERT_TRUE(c->GetBranchEnd(1, &p.x, &p.y, &p.z));
    // The second branch uses its own length: 1.5 * cos 60 = 0.75 gives z = 4.25, and 1.5 * sin 60
    // = 1.299 gives x = 8.701 on the side opposite the first branch.
    ExpectNear(p, {8.7009619f, 0.7f, 4.25f}, "Cross second branch end");
    CGLConveyer* second = AddConveyor("SECOND");
    c->SetBranchNextDevice2(second);
    // The point is chosen by which link the asked element is stored in, so the link has to be set
    // before the query. A null element gets the main exit.
    c->GetConnectionPosition(second, &p.x, &p.y, &p.z);
    ExpectNear(p, {8.7009619f, 0.7f, 4.25f}, "connection of the second branch");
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
    // The version number is the first four bytes of a record, and it decides how many fields the
    // reader expects.
    std::memcpy(bytes.data(), &v13, 4);
    // The three lengths are the last fields, four bytes each, so cutting 12 bytes leaves a
    // well-formed older record. Fields added after them would make this cut the wrong ones.
    bytes.resize(bytes.size() - 12);
    DP* old = AddDecisionPoint("OLD");
    CArchive in(bytes);
    old->SerializeRecord(in);
    // Reaching the end exactly shows that the reader neither looks for the cut fields nor leaves
    // bytes behind for the next record.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(old->IsOldOrigin(), 1);
    Vec p{};
    old->GetCenterPosition(&p.x, &p.y, &p.z);
    // The entry is 1.05, the default S, behind the origin. The 0.2 in z is half the default width
    // of 0.4: with the origin on the edge, the centre line lies half a width away.
    ExpectNear(p, {-1.05f, 0.7f, 0.2f}, "entry");
}

// GetPositionFor does more than answer: a successful call stores the exit asked for, and the next
// ComputeCurve places the device by that exit. The order of the calls is therefore part of what is
// tested.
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
    // The angle is the world direction of the chosen branch and the last two arguments are the
    // branch point. The R device turns to 30 + 60 = 90 degrees, and the branch end comes out at 10
    // + 2.0 * cos 30 and 5 - 2.0 * sin 30, the same placement as Placed() gives.
    EXPECT_EQ(r->ComputeCurve(1, 30.0f, &x, &z, 10.0f, 5.0f), 1);
    EXPECT_NEAR(x, 11.7320508f, 1e-5);
    EXPECT_NEAR(z, 4.0f, 1e-5);
    EXPECT_FLOAT_EQ(r->GetX(), 10.0f);
    EXPECT_FLOAT_EQ(r->GetZ(), 5.0f);
    EXPECT_FLOAT_EQ(r->GetYRotation(), 90.0f);

    auto* l = Placed<CGLLeftDecisionPointConveyer>();
    l->GetPositionFor(1, &p.x, &p.y, &p.z);
    l->ComputeCurve(1, 0.0f, &x, &z, 0.0f, 0.0f);
    // On the L device the branch angle counts the other way: 0 - 60 = -60.
    EXPECT_FLOAT_EQ(l->GetYRotation(), -60.0f);
    // Through the entry: the selector goes back to the main exit.
    l->ComputeCurve(0, 0.0f, &x, &z, 2.0f, 0.0f);
    // The entry lies S = 1.0 behind the branch point at x = 2.
    EXPECT_NEAR(x, 1.0f, 1e-6);
    EXPECT_NEAR(z, 0.0f, 1e-6);
    EXPECT_EQ(l->GetDecisionValue(), 0);
    EXPECT_FLOAT_EQ(l->GetYRotation(), 0.0f);
}

// GetDimensionForKind answers the lower limit for 0 and the upper for 1. GetDimensionForKind2
// reads the value for 0 and sets it for 1, answering 0 when it was set.
TEST_F(DecisionPointGeometryTest, ResizeLimitsAndValues) {
    DP* d = AddDecisionPoint();
    struct Case {
        int kind;
        // Some limits depend on the device: 0.4 equals the default width, and the upper limit 2.1
        // of kind 2 equals the default length, S + E = 1.05 + 1.05.
        float low, high;
    } const cases[] = {{1, 0.4f, 50.0f}, {2, 0.1f, 2.1f},  {3, 0.1f, 10.0f}, {7, 0.4f, 25.0f},
                       {8, 0.4f, 25.0f}, {9, 0.4f, 50.0f}, {10, 10.0f, 90.0f}, {15, 0.4f, 50.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(d->GetDimensionForKind(c.kind, 0), c.low) << c.kind;
        EXPECT_FLOAT_EQ(d->GetDimensionForKind(c.kind, 1), c.high) << c.kind;
    }
    // An upper limit of -1 marks a kind that this device cannot resize.
    EXPECT_FLOAT_EQ(d->GetDimensionForKind(4, 1), -1.0f);
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(1, 15, 1.7f), 0.0f);
    EXPECT_FLOAT_EQ(d->GetBranchLength2(), 1.7f);
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(0, 10, 0.0f), 90.0f);
    // Setting the whole length splits it evenly, 3.0 into S = 1.5 and E = 1.5, so an uneven split
    // made earlier is lost.
    EXPECT_FLOAT_EQ(d->GetDimensionForKind2(1, 1, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(d->GetStartLength(), 1.5f);
    EXPECT_FLOAT_EQ(d->GetEndLength(), 1.5f);
    d->SetStartLength(1.0f);
    d->OnParametersLoaded();
    // The length follows from its two parts, 1.0 + 1.5, after the parameters are loaded.
    EXPECT_FLOAT_EQ(d->GetLength(), 2.5f);
}

} // namespace

// ---- Per-type defaults and parameter lists ------------------------------------------------------

namespace {

using DP = CGLDecisionPointConveyer;

// The fallback text makes a missing key distinguishable from a key stored with an empty value.
CString Key(const char* section, const char* key) { return fw::ReadProfileString("Vemo.ini", section, key, "<none>"); }

TEST_F(DecisionPointTest, ANewDeviceWithoutSettingsWritesItsFormsSection) {
    // Construction consults the settings only while Control is up, so the key is released before
    // the device is made.
    m_host.SetKeyHeld(UiKey::Control, false);
    CGLLeftDecisionPointConveyer l;
    const char* L = "L_DecisionPointConveyer";
    const struct {
        const char* key;
        // The file keeps speeds in metres per minute: the built-in 0.8 m/s is written as 48. The
        // last two rows are keys that only the Cross form writes.
        const char* value;
    } written[] = {{"Speed", "48.000000"},     {"Ratio", "FALSE"},        {"StartLength", "1.050000"},
                   {"BranchAngle", "90.000000"}, {"MainLine", "1"},       {"SubLine", "1"},
                   {"Color_1_Blue", "76"},   {"Form_1", "1"},
                   {"Legs", "TRUE"},            {"SubLine2", "<none>"},   {"BranchLength2", "<none>"}};
    for (const auto& w : written) EXPECT_EQ(Key(L, w.key), CString(w.value)) << w.key;
    // Built as an R device first: the file made then holds the R section, with the branch rotation.
    EXPECT_EQ(Key("R_DecisionPointConveyer", "Speed"), CString("48.000000"));
    EXPECT_EQ(Key("R_DecisionPointConveyer", "BranchRotation"), CString("FALSE"));

    CGLDecisionPointConveyer3 c;
    EXPECT_EQ(Key("Cross_DecisionPointConveyer", "SubLine2"), CString("1"));
    EXPECT_EQ(Key("Cross_DecisionPointConveyer", "BranchLength2"), CString("1.050000"));
}

// The profile is filled before any device exists because it is read during construction. Each
// value differs from the built-in default, so a key that was not read shows up.
TEST_F(DecisionPointTest, TheFormsSectionIsReadButNotTheBranchRotation) {
    const char* R = "R_DecisionPointConveyer";
    fw::WriteProfileString("Vemo.ini", R, "Speed", "30.000000");
    fw::WriteProfileString("Vemo.ini", R, "StartLength", "1.5");
    fw::WriteProfileString("Vemo.ini", R, "BranchRotation", "TRUE");
    fw::WriteProfileString("Vemo.ini", R, "Form_2", "3");
    fw::WriteProfileString("Vemo.ini", "Cross_DecisionPointConveyer", "SubLine2", "4");
    CGLDecisionPointConveyer held;  // Control held: the built-in defaults
    EXPECT_FLOAT_EQ(held.GetSpeed(), 0.8f);
    m_host.SetKeyHeld(UiKey::Control, false);
    CGLDecisionPointConveyer r;
    // 30 m/min divided by 60.
    EXPECT_FLOAT_EQ(r.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(r.GetStartLength(), 1.5f);
    EXPECT_FLOAT_EQ(r.GetLength(), 2.55f);  // S + E
    // The file counts the kinds from 1 and the device from 0, so 3 becomes 2.
    EXPECT_EQ(r.GetBeltKind(), 2);
    EXPECT_EQ(r.GetBranchRotation(), 0);
    EXPECT_EQ(Key(R, "Width"), CString("0.400000"));  // missing: written from the current value
    CGLDecisionPointConveyer3 c;  // the R section, then the Cross section's keys
    EXPECT_FLOAT_EQ(c.GetSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(c.GetSubLine2Ratio(), 4.0f);
    EXPECT_EQ(c.GetBarcodePattern2(), "barcode000");
}

// Values arrive as text and are converted to each member's own type: float, integer or flag.
TEST_F(DecisionPointTest, TheNamedParametersReachTheDevice) {
    DP* d = AddDecisionPoint();
    CMessageValue value;
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"Kakudo", "60"}, {"BranchLength", "1.5"}, {"StationNumber", "4"}, {"BunkiKan", "1"},
                 {"BranchSetupTime", "2.5"}, {"BranchFlag", "TRUE"}};
    for (const auto& c : cases) {
        value.SetString(c.text);
        EXPECT_EQ(d->SetValueByName(c.name, value), 1) << c.name;
    }
    EXPECT_FLOAT_EQ(d->GetBranchAngle(), 60.0f);
    EXPECT_FLOAT_EQ(d->GetBranchLength(), 1.5f);
    EXPECT_EQ(d->GetStationNumber(), 4);
    EXPECT_EQ(d->GetBunkiKan(), 1);
    EXPECT_FLOAT_EQ(d->GetBranchSetupTime(), 2.5f);
    EXPECT_EQ(d->GetBranchFlag(), 1);
    ASSERT_EQ(d->GetValueByName("Right_Left", value), 1);
    EXPECT_EQ(value.GetInt(), 1);
}

} // namespace

// ---- Confirmed settings and joining through a conveyor --------------------------------------------

namespace {

using DP = CGLDecisionPointConveyer;

// A range is accepted only as two numbers, the first at least 1 and not above the second. Anything
// else clears both ends to 0, yet ApplyProperties still answers 1.
TEST_F(DecisionPointTest, TheBranchEndTextGivesTheRangeOrIsReportedAndCleared) {
    DP* d = AddDecisionPoint();
    const struct {
        const char* text;
        int from, to;
        bool reported;
    } cases[] = {{"2-9", 2, 9, false}, {"1-16", 1, 16, false}, {"9-2", 0, 0, true},
                 {"0-5", 0, 0, true},  {"abc", 0, 0, true},   {"3", 0, 0, true}};
    for (const auto& c : cases) {
        const size_t boxes = m_host.MessageBoxes().size();
        // Starting from 5 and 6 tells a cleared range from one that was never touched.
        d->SetBranchEndBits(5, 6);
        d->SetBranchEndBitsText(c.text);
        EXPECT_EQ(d->ApplyProperties(), 1);
        EXPECT_EQ(d->GetBranchEndBitFrom(), c.from) << c.text;
        EXPECT_EQ(d->GetBranchEndBitTo(), c.to) << c.text;
        // The host keeps every message box, so only the growth in this round counts. The assertion
        // also guards the back() call below against an empty list.
        ASSERT_EQ(m_host.MessageBoxes().size(), boxes + (c.reported ? 1 : 0)) << c.text;
        if (c.reported) {
            EXPECT_EQ(m_host.MessageBoxes().back().text, "分流结束判断比特的指定不正确。设定格式为如1-16。");
        }
    }
    d->SetBranchEndBits(5, 6);
    d->SetBranchEndBitsText("");
    d->ApplyProperties();
    EXPECT_EQ(d->GetBranchEndBitFrom(), 5);  // an empty text keeps the range
}

// ApplyProperties brings values that do not fit together into line: a main ratio of 0 becomes 1, a
// negative second ratio becomes 0, and the length is summed again as 0.8 + 1.05 = 1.85.
TEST_F(DecisionPointTest, ConfirmingSettlesTheRatiosTurnsAndLengths) {
    DP* r = AddDecisionPoint();
    r->SetMainLineRatio(0.0f);
    r->SetSubLineRatio(0.0f);
    r->SetSubLine2Ratio(-2.0f);
    r->SetRatioMode(1);
    r->SetInputRotation(2);
    r->SetBranchRotation(0);
    r->SetStartLength(0.8f);
    r->ApplyProperties();
    EXPECT_FLOAT_EQ(r->GetMainLineRatio(), 1.0f);
    EXPECT_FLOAT_EQ(r->GetSubLine2Ratio(), 0.0f);
    EXPECT_EQ(r->GetRatioMode(), 1);
    // The input rotation is a choice number; choice 2 stands for 90 degrees.
    EXPECT_FLOAT_EQ(r->GetInputRotationAngle(), 90.0f);
    EXPECT_FLOAT_EQ(r->GetLength(), 1.85f);
    r->SetBarcodeRegex(1);
    r->ApplyProperties();
    // Ratio mode and sorting by a pattern exclude each other, and the pattern wins. The Cross form
    // applies the same rule to its second destination.
    EXPECT_EQ(r->GetRatioMode(), 0);

    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    c->SetRatioMode(1);
    c->SetDestination2Regex(1);
    c->SetSectionForm(1);
    c->SetWidth(0.6f);
    c->ApplyProperties();
    EXPECT_EQ(c->GetRatioMode(), 0);
    // With this section form both branch lengths are replaced by half the width, 0.6 / 2.
    EXPECT_FLOAT_EQ(c->GetBranchLength(), 0.3f);
    EXPECT_FLOAT_EQ(c->GetBranchLength2(), 0.3f);
}

TEST_F(DecisionPointTest, JoiningThroughAConveyorLinksDeviceConveyorAndElementInOneUndoStep) {
    DP* d = AddDecisionPoint();
    d->SetPosition(10.0f, 0.0f, 5.0f);
    d->SetYRotation(90.0f);
    d->SetStartLength(1.0f);
    d->SetEndLength(1.5f);
    d->SetSpeed(0.6f);
    // Its entry at (10, 0.7, -1.5).
    DP* target = AddDecisionPoint("TARGET");
    // The target's default S is 1.05, so its entry is at -2.55 + 1.05 = -1.5. The device's exit is
    // at 5 - 1.5 = 3.5, which leaves a gap of 5.0 for the conveyor.
    target->SetPosition(10.0f, 0.0f, -2.55f);
    target->SetYRotation(90.0f);
    const int before = m_doc.GetModelList().GetCount();
    d->ConnectWithStraightConveyer(target);
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* conveyor = DynamicDownCast<CGLConveyer>(d->GetNextDevice());
    ASSERT_NE(conveyor, nullptr);
    EXPECT_EQ(conveyor->GetName().Left(18), "STRAIGHT_CONVEYER_");
    EXPECT_NEAR(conveyor->GetLength(), 5.0f, 1e-4);
    EXPECT_FLOAT_EQ(conveyor->GetSpeed(), 0.6f);
    // The chain has to hold in both directions, device to conveyor and conveyor to target.
    EXPECT_EQ(conveyor->GetNextDevice(), target);
    EXPECT_EQ(conveyor->GetPreviousDevice(), d);
    EXPECT_EQ(target->GetPreviousDevice(), conveyor);
    float x = 0, y = 0, z = 0;
    conveyor->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    EXPECT_NEAR(y, 0.7f, 1e-4);
    // The conveyor's entry coincides with the device's exit.
    EXPECT_NEAR(z, 3.5f, 1e-4);
    ASSERT_TRUE(m_doc.CanUndo());
    m_doc.Undo();
    EXPECT_EQ(m_doc.GetModelList().GetCount(), before);
    // One undo removes the conveyor and leaves nothing more to undo, so creating and linking it
    // were recorded together.
    EXPECT_FALSE(m_doc.CanUndo());
}

} // namespace
