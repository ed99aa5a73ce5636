// Curve car tracks: arc length and the sheet's clamps, resizing and placement, records gated by the
// file version, the parameter lists and type defaults, and the bent drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TestViewHost.h"
#include "common/TestViewWindow.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLLeftCurveCarTrackBase.h"
#include "devices/vehicles/GLRightCurveCarTrackBase.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "view/ConnectPickedPair.h"
#include "view/ConnectionDirections.h"
#include "view/KorvexView.h"

namespace {

// Fixture for the curve tests. Holding Control makes a newly built track start from its built-in
// values instead of the ones in the settings file, so stored defaults cannot change an expected
// number; the defaults test lets go of the key on purpose. The members are built in the order
// written, and ui has to come before scopedUi, which takes a reference to it.
class CurveTrackTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }
};

// Takes the cars off a track that does not own them.
void Unload(CGLCarTrackBase& track) {
    // The tests keep their cars as locals declared after the track, so a car is destroyed before
    // the track that lists it. Clearing both the parent pointers and the list leaves neither side
    // pointing at the other when that happens.
    for (CObject* o : *track.GetChildList()) static_cast<CGLElement*>(o)->SetParent(nullptr);
    track.GetChildList()->RemoveAll();
}

// An arc is radius times angle in radians, so the built-in 90 degrees at radius 2 give 2 * pi / 2
// = 3.1415927. That first length is compared exactly, the derived ones only to float tolerance.
TEST_F(CurveTrackTest, ANewCurveIsAQuarterArcAndTheSheetClampsAndDerivesTheLength) {
    CGLLeftCurveCarTrackBase left;
    EXPECT_FLOAT_EQ(left.GetCurveAngle(), 90.0f);
    EXPECT_FLOAT_EQ(left.GetRadius(), 2.0f);
    EXPECT_EQ(left.GetLength(), 3.1415927f);
    EXPECT_TRUE(left.IsArrowVisible());
    struct Case {
        float angle, radius;
        float angleAfter, radiusAfter, length;
    };
    // The angle is limited to 5 to 180 degrees and the radius to at least 0.1, and the length is
    // then taken from the limited values. For example 200 degrees at 1.5 becomes 180 degrees,
    // giving 1.5 * pi = 4.712389, and a radius of 0.05 becomes 0.1, giving 0.1 * pi / 2 =
    // 0.15707964.
    for (const Case& c : {Case{60.0f, 1.5f, 60.0f, 1.5f, 1.5707964f}, Case{0.0f, 1.5f, 5.0f, 1.5f, 0.1308997f},
                          Case{-10.0f, 1.5f, 5.0f, 1.5f, 0.1308997f}, Case{200.0f, 1.5f, 180.0f, 1.5f, 4.712389f},
                          Case{90.0f, 0.05f, 90.0f, 0.1f, 0.15707964f}}) {
        CGLRightCurveCarTrackBase curve;
        // The setters store what they are given, even out of range; limiting and deriving happen
        // in ApplyProperties, so the getters are read only after that call.
        curve.SetCurveAngle(c.angle);
        curve.SetRadius(c.radius);
        EXPECT_EQ(curve.ApplyProperties(), 1);
        EXPECT_FLOAT_EQ(curve.GetCurveAngle(), c.angleAfter) << c.angle;
        EXPECT_FLOAT_EQ(curve.GetRadius(), c.radiusAfter) << c.radius;
        EXPECT_FLOAT_EQ(curve.GetLength(), c.length) << c.angle << " " << c.radius;
    }
}

// Writes through the parameter list or the resize kinds go straight into the fields. Angle, radius
// and length can therefore disagree until ApplyProperties brings them back in line.
TEST_F(CurveTrackTest, ListsAndResizingStoreAsTheyAreAndLeaveTheLengthUntilTheSheetIsApplied) {
    CGLLeftCurveCarTrackBase curve;
    CPtrList list;
    curve.BuildParameterList(&list);
    ASSERT_TRUE(FindParameter(&list, "Angle")->SetValueFromText(&curve, "30", ""));
    EXPECT_FLOAT_EQ(curve.GetCurveAngle(), 30.0f);
    // 30 degrees at radius 2 would be about 1.047, but the length still belongs to the 90 degrees
    // the curve was built with.
    EXPECT_EQ(curve.GetLength(), 3.1415927f);
    DeleteParameterList(&list);
    // Kind 9 is the radius, 10 the angle; a write answers 0; other kinds go to the element.
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(1, CCurveCarTrack::kKindRadius, 0.05f), 0.0f);
    // 250 degrees is above the sheet's limit of 180 and is kept as it is, as the read further down
    // shows.
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(1, CCurveCarTrack::kKindAngle, 250.0f), 0.0f);
    // The first argument chooses the direction: 1 writes the value, 0 reads it and ignores the
    // last argument.
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(0, CCurveCarTrack::kKindRadius, 0.0f), 0.05f);
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(0, CCurveCarTrack::kKindAngle, 0.0f), 250.0f);
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(0, 3, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(1, 3, 1.0f), -1.0f);
    // A first argument other than 0 and 1 is answered with -1 even for a kind the curve knows, and
    // the angle stays as it was.
    EXPECT_FLOAT_EQ(curve.GetDimensionForKind2(2, CCurveCarTrack::kKindAngle, 1.0f), -1.0f);
    EXPECT_EQ(curve.GetLength(), 3.1415927f);
    curve.ApplyProperties();
    // The stored 250 and 0.05 are limited to 180 and 0.1 first, so the length is 0.1 * pi, about
    // 0.314.
    EXPECT_FLOAT_EQ(curve.GetLength(), 180.0f * (1.0f / 180.0f) * 0.1f * 3.141592654f);
}

// The track speed reaches the loaded cars only when the sheet is applied. Setting the speed or the
// flag alone is not what this test relies on, so ApplyProperties follows each change.
TEST_F(CurveTrackTest, ApplyingTheSheetGivesTheCarsTheTrackSpeedWhileItIsObeyed) {
    CGLLeftCurveCarTrackBase curve;
    CGLCar car;
    // The car has its own speed apart from the current one. The current speed becomes 2.0 while
    // the track is obeyed, so the 0.5 seen after the flag is cleared has to come from a value kept
    // elsewhere.
    car.SetOwnSpeed(0.5f);
    car.SetSpeed(0.5f);
    ASSERT_TRUE(curve.AcceptLoad(&car));
    curve.SetTrackSpeed(2.0f);
    curve.SetObeyTrackSpeed(1);
    curve.ApplyProperties();
    // The qualified name reads the speed held by the element base and bypasses any override in the
    // car class.
    EXPECT_FLOAT_EQ(car.CGLElement::GetSpeed(), 2.0f);
    curve.SetObeyTrackSpeed(0);
    curve.ApplyProperties();
    EXPECT_FLOAT_EQ(car.CGLElement::GetSpeed(), 0.5f);
    Unload(curve);
}

// With flag 1 the heading given is the one at the exit, so the start is turned back by the curve's
// angle: a left curve of 60 degrees gets 30 - 60 = -30, a right one 30 + 60 = 90. With flag 0 the
// heading is the track's own rotation and the point given is returned unchanged.
TEST_F(CurveTrackTest, PlacementTurnsTheTrackSoThatItsExitHasTheHeadingGiven) {
    struct Case {
        bool left;
        int flag;
        float exitX, exitZ, rotation;
    };
    // The exits follow from the chord, 2 * 1.5 * sin(30) = 1.5 long and lying half the angle off
    // the start heading. The left curve runs at -30 + 30 = 0 degrees from (1, 2) to (2.5, 2). The
    // right one runs at 90 - 30 = 60 degrees to x = 1 + 0.75 and z = 2 - 1.299, because positive
    // headings turn towards negative z.
    for (const Case& c : {Case{true, 1, 2.5f, 2.0f, -30.0f}, Case{false, 1, 1.75f, 0.7009619f, 90.0f},
                          Case{true, 0, 1.0f, 2.0f, 30.0f}, Case{false, 0, 1.0f, 2.0f, 30.0f}}) {
        CGLLeftCurveCarTrackBase left;
        CGLRightCurveCarTrackBase right;
        // Both curves go through the common base, so the same calls test the left and the right
        // turning. The cast on one branch is enough to give the conditional expression the base
        // type as a reference, not a copy.
        CCurveCarTrack& curve = c.left ? static_cast<CCurveCarTrack&>(left) : right;
        curve.SetCurveAngle(60.0f);
        curve.SetRadius(1.5f);
        float x = 0.0f, z = 0.0f;
        curve.ComputeCurve(c.flag, 30.0f, &x, &z, 1.0f, 2.0f);
        EXPECT_NEAR(x, c.exitX, 1e-5) << c.left << c.flag;
        EXPECT_NEAR(z, c.exitZ, 1e-5) << c.left << c.flag;
        // The point given stays the track's start for both flags; x and z carry the far end back
        // to the caller.
        EXPECT_FLOAT_EQ(curve.GetX(), 1.0f);
        EXPECT_FLOAT_EQ(curve.GetZ(), 2.0f);
        EXPECT_FLOAT_EQ(curve.GetYRotation(), c.rotation);
        // The exit the views connect to is where the placement put it.
        if (c.flag) {
            float ex = 0.0f, ey = 0.0f, ez = 0.0f;
            EXPECT_TRUE(curve.GetPositionFor(0, &ex, &ey, &ez));
            EXPECT_NEAR(ex, c.exitX, 1e-5);
            EXPECT_NEAR(ez, c.exitZ, 1e-5);
        }
    }
    // A grouped track stays where it is.
    CGLLeftCurveCarTrackBase grouped;
    grouped.SetGrouped(1);
    float x = 0.0f, z = 0.0f;
    // Ungrouped, this left curve of 90 degrees would move to (1, 2) and turn to 30 - 90 = -60.
    grouped.ComputeCurve(1, 30.0f, &x, &z, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(grouped.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(grouped.GetYRotation(), 0.0f);
}

// ---- Records -------------------------------------------------------------------------------------

TEST_F(CurveTrackTest, TheRecordAddsTwoAngleAndRadiusAfterTheCarTracksFieldsAndRoundTrips) {
    CKorvexDoc doc;
    // The expected layout below holds for the current file version; the curve's own fields are
    // present from version 4 on.
    ASSERT_EQ(doc.GetFileVersion(), 33);
    CGLRightCurveCarTrackBase curve;
    curve.SetCurveAngle(45.0f);
    curve.SetRadius(1.25f);
    curve.SetTrackSpeed(0.75f);
    CArchive out;
    // The document is attached before serializing because the layout depends on its file version.
    // On reading, the track also takes its document from the archive.
    out.m_pDocument = &doc;
    curve.Serialize(out);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    CArchive expected;
    expected.m_pDocument = &doc;
    // The qualified call writes just the car track's part. The expected bytes are therefore that
    // part, whatever it holds, followed by the three values the curve adds.
    curve.CGLCarTrackBase::Serialize(expected);
    expected << int32_t(2) << 45.0f << 1.25f;
    EXPECT_EQ(bytes, expected.GetBuffer());

    CGLRightCurveCarTrackBase back;
    std::vector<uint8_t> changed = bytes;
    // The record ends in three values of four bytes each, the 2, the angle and the radius, so the
    // 2 begins 12 bytes before the end.
    changed[changed.size() - 12] = 7;  // the stored 2 is not read back
    CArchive in(changed);
    in.m_pDocument = &doc;
    back.Serialize(in);
    EXPECT_FLOAT_EQ(back.GetCurveAngle(), 45.0f);
    EXPECT_FLOAT_EQ(back.GetRadius(), 1.25f);
    EXPECT_FLOAT_EQ(back.GetTrackSpeed(), 0.75f);
    EXPECT_EQ(back.GetDocument(), &doc);
    CArchive again;
    again.m_pDocument = &doc;
    back.Serialize(again);
    // The record written again matches the original and not the changed copy: a curve always
    // writes 2, whatever number it read there.
    EXPECT_EQ(again.GetBuffer(), bytes);
}

// Old records carry a length but neither angle nor radius. Reading one must take no bytes beyond
// the car track's part, or everything after it in the file would be read from the wrong place.
TEST_F(CurveTrackTest, AFileBeforeVersionFourHoldsNoCurveFieldsAndTheRadiusFollowsTheLength) {
    CKorvexDoc doc;
    doc.SetFileVersion(3);
    CGLLeftCurveCarTrackBase old;
    old.SetLength(1.5707964f);
    CArchive out;
    out.m_pDocument = &doc;
    old.Serialize(out);
    // This number stands in for the next record. Reading it back intact shows that the curve
    // stopped exactly where its record ends.
    out << int32_t(4711);  // what follows in the file
    CArchive trackOnly;
    trackOnly.m_pDocument = &doc;
    old.CGLCarTrackBase::Serialize(trackOnly);
    // The 4 bytes of difference are the number appended above, so the curve itself added none.
    EXPECT_EQ(out.GetBuffer().size(), trackOnly.GetBuffer().size() + 4);

    CGLLeftCurveCarTrackBase back;
    // An angle other than the built-in 90 shows whether the radius is worked out from the angle
    // held or from a fixed quarter circle.
    back.SetCurveAngle(70.0f);
    CArchive in(out.GetBuffer());
    in.m_pDocument = &doc;
    back.Serialize(in);
    int32_t next = 0;
    in >> next;
    EXPECT_EQ(next, 4711);
    // The radius comes from a quarter circle: 1.5707964 / (pi / 2) = 1. Using the 70 degrees held
    // by the track would have given about 1.286.
    EXPECT_FLOAT_EQ(back.GetRadius(), 1.0f);
    EXPECT_FLOAT_EQ(back.GetCurveAngle(), 70.0f);
}

// ---- Lists, defaults, menu ---------------------------------------------------------------------------

std::vector<std::string> Tail(const std::vector<std::string>& names, size_t n) {
    // The caller must ask for no more names than there are, since the iterator would otherwise
    // move before the beginning. The braces select the range constructor, because an iterator does
    // not convert to std::string.
    return {names.end() - long(n), names.end()};
}

// Names in a flat list need not be unique, and a search by name stops at the first match. The
// order of the entries therefore decides which field a name reads and writes.
TEST_F(CurveTrackTest, TheFlatListsEndWithTheCurveEntriesAndANameAnswersItsFirstEntry) {
    CGLLeftCurveCarTrackBase left;
    CGLRightCurveCarTrackBase right;
    CPtrList l, r;
    left.BuildParameterList(&l);
    right.BuildParameterList(&r);
    EXPECT_EQ(Tail(ParameterNames(&l), 5),
              (std::vector<std::string>{"Angle", "Radius", "Track", "Arrow", "LogChildElementCount"}));
    EXPECT_EQ(Tail(ParameterNames(&r), 5), (std::vector<std::string>{"Angle", "Radius", "Track", "Arrow", "TrackSpeed"}));
    for (const std::string& n : ParameterNames(&l)) EXPECT_NE(n, "Color2R");
    // The car track's "Arrow" (the track's body flag) stands first.
    right.SetDisplayFlag2(0);
    // The two flags are set to different values so that the two entries called Arrow show
    // different texts.
    right.SetDisplayFlag3(1);
    const CString first = FindParameter(&r, "Arrow")->GetValueText(&right, 0);
    EXPECT_EQ(first, FindParameter(&r, "Track")->GetValueText(&right, 0));
    // The right curve's list ends in Arrow, TrackSpeed, so the entry before the last is the
    // curve's own Arrow, which a search by name does not reach.
    EXPECT_NE(first, static_cast<CGLElementParamProperty*>(r.GetAt(r.FindIndex(r.GetCount() - 2)))->GetValueText(&right, 0));
    ASSERT_TRUE(FindParameter(&l, "LogChildElementCount")->SetValueFromText(&left, "1", ""));
    EXPECT_EQ(left.GetLogChildElementCount(), 1);
    DeleteParameterList(&l);
    DeleteParameterList(&r);

    for (CCurveCarTrack* curve : {static_cast<CCurveCarTrack*>(&left), static_cast<CCurveCarTrack*>(&right)}) {
        CPtrList grouped;
        curve->BuildGroupedParameterList(&grouped);
        const std::vector<std::string> names = ParameterNames(&grouped);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Dimention");
        // The group has no Length, which follows from the angle and the radius when the sheet is
        // applied.
        EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&grouped, "Dimention"))),
                  (std::vector<std::string>{"Height", "Width", "Angle", "Radius"}));
        EXPECT_EQ(Tail(names, 2), (std::vector<std::string>{"Track", "Arrow"}));
        for (const char* gone : {"Speed", "BarCode", "Form", "Color2", "Color3"}) EXPECT_FALSE(FindParameter(&grouped, gone));
        DeleteParameterList(&grouped);
    }
}

// Building a track with Control released both reads the defaults and writes the section of its
// type if the file has none yet.
TEST_F(CurveTrackTest, ANewSettingsFileGetsEachTypesSectionAndStoredDefaultsAreTaken) {
    ui.SetKeyHeld(UiKey::Control, false);
    { CGLLeftCurveCarTrackBase left; }
    const std::string ini = ReadBytes(SettingsFile());
    const std::string section =
        "[LeftCurveCarTrackBase]\r\nLength=3.141593\r\nHeight=0.050000\r\nWidth=0.050000\r\nAngle=90.000000\r\n"
        "Radius=2.000000\r\nColor_1_Red=204\r\nColor_1_Green=204\r\nColor_1_Blue=25\r\nArrow=TRUE\r\n";
    EXPECT_NE(ini.find(section), std::string::npos) << ini;
    CGLRightCurveCarTrackBase right;
    right.SetCurveAngle(45.0f);
    right.SetRadius(3.0f);
    right.SetDisplayFlag3(0);
    // The track's present values are written over its section. The setters did not touch the
    // length, so 3.141593 is stored beside 45 degrees and radius 3, for which the arc would be
    // 2.356.
    right.SyncDefaultParameters(1);
    EXPECT_NE(ReadBytes(SettingsFile()).find("[RightCurveCarTrackBase]\r\nLength=3.141593\r\nHeight=0.050000\r\n"
                                         "Width=0.050000\r\nAngle=45.000000\r\nRadius=3.000000\r\n"),
              std::string::npos);
    CGLRightCurveCarTrackBase next;
    EXPECT_FLOAT_EQ(next.GetCurveAngle(), 45.0f);
    EXPECT_FLOAT_EQ(next.GetRadius(), 3.0f);
    EXPECT_FALSE(next.IsArrowVisible());
    // The length is stored, not derived, as the file says.
    EXPECT_NEAR(next.GetLength(), 3.141593f, 1e-6f);
    // The section still holds 45 degrees, so the 90 below shows that holding Control bypasses the
    // file.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLRightCurveCarTrackBase plain;
    EXPECT_FLOAT_EQ(plain.GetCurveAngle(), 90.0f);
}

// Follows a curve from the add command through the property sheet to its pop-up, with headless
// hosts recording what would appear on screen.
TEST_F(CurveTrackTest, TheRowsPlaceCurvesWhoseSheetDerivesTheLengthAndWhosePopupIsTheCameraGates) {
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // Executing the command only starts a placement; the click puts the track into the model. The
    // left curve comes first, so it is at the head of the list and the right one at the tail.
    for (UINT id : {32862u, 32863u}) {
        ASSERT_TRUE(commands.Update(id).m_bEnabled) << id;
        commands.Execute(id);
        doc.OnPlacementClick();
    }
    auto* right = DynamicDownCast<CGLRightCurveCarTrackBase>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    auto* left = DynamicDownCast<CGLLeftCurveCarTrackBase>(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    ASSERT_TRUE(right);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->GetName(), CString("CARTRACK_BASE_00001"));
    // Both directions share one name prefix and one running number.
    EXPECT_EQ(right->GetName(), CString("CARTRACK_BASE_00002"));

    ASSERT_EQ(right->EditProperties(), 1);
    CGeneralDialog* sheet = right->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("CarTrack Parameters"));
    CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    EXPECT_FALSE(dims.m_bDimShown[1]) << "the length follows from angle and radius";
    EXPECT_EQ(dims.m_strDimLabel[4], CString("角度"));
    EXPECT_EQ(dims.m_strDimLabel[5], CString("半径"));
    EXPECT_FLOAT_EQ(dims.m_fDimension[4], 90.0f);
    dims.m_fDimension[4] = 60.0f;
    // Editing the page changes nothing on the track until Apply copies the fields over. The arc is
    // then derived from 60 degrees and radius 2, about 2.094.
    ASSERT_EQ(right->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(right->GetCurveAngle(), 60.0f);
    EXPECT_FLOAT_EQ(right->GetLength(), CCurveCarTrack::ArcLength(60.0f, 2.0f));

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    left->GetContextMenu(nullptr, 0, 0);
    ShowElementContextMenu(kCameraGatePopup);
    // The host installed above is a local, so the previous one is put back before the test can
    // leave it behind as a dangling pointer.
    SetContextMenuHost(previous);
    // The pop-up the camera gate shares.
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_FALSE(menus.PopupMenus()[0].ids.empty());
    EXPECT_EQ(menus.PopupMenus()[0].ids, menus.PopupMenus()[1].ids);
    doc.OnCloseDocument();
}

// ---- Drawing -------------------------------------------------------------------------------------

class CurveDrawTest : public CurveTrackTest {
protected:
    void SetUp() override {
        // The GL check comes first, since the steps after it use the context.
        KX_REQUIRE_GL();
        CurveTrackTest::SetUp();
        GlTestContext::Get()->ResetToPlanView(3.0);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a SetUp that failed or skipped, so the context is
        // tested for null again.
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // Projects a point on the floor to window coordinates, cuts them to whole pixels and returns
    // the red, green and blue found there. The drawing has to be finished before this is called.
    std::array<int, 3> At(double x, double z) {
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(x, 0.0, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
    static constexpr std::array<int, 3> kBlack{0, 0, 0};
};

// The right curve of 90 degrees and radius 2 bends about (0, 0, 2), so a band 0.5 wide covers
// radii 1.75 to 2.25.
TEST_F(CurveDrawTest, TheBandFollowsTheArc) {
    CGLRightCurveCarTrackBase curve;
    curve.SetWidth(0.5f);
    for (int solid : {1, 0}) {
        // Both buffers are cleared on each pass, or pixels of the solid band would still answer
        // for the outline.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        curve.Draw(nullptr, 0, solid);
        glFinish();
        // The solid band is sampled on its centre line, 45 degrees along: 2 * sin(45) = 1.4142 and
        // 2 - 1.4142 = 0.5858. Without filling only the edges leave pixels, so the outer one at
        // radius 2.25 is sampled instead.
        const auto c = solid ? At(1.4142, 0.5858) : At(2.25 * 0.70710678, 2.0 - 2.25 * 0.70710678);
        EXPECT_EQ(c[0], 204) << solid;
        EXPECT_EQ(c[1], 204) << solid;
        EXPECT_NEAR(c[2], 25, 1) << solid;
        // (1, 1) lies 1.414 from the centre of the bend, inside the inner edge at 1.75, and would
        // be covered if the band cut the corner.
        EXPECT_EQ(At(1.0, 1.0), kBlack) << solid;
    }
}

TEST_F(CurveDrawTest, CarsAreBentOntoTheArcAndATrackOfNoAngleDrawsThemUnbent) {
    CGLLeftCurveCarTrackBase curve;
    // With the track body and the arrow off, a coloured pixel can only come from the car.
    curve.SetDisplayFlag2(0);
    curve.SetDisplayFlag3(0);
    CGLCar car;
    car.SetDimensions(0.4f, 0.3f, 0.2f);
    ASSERT_TRUE(curve.AcceptLoad(&car));
    // The car's x is a distance along the arc. Half of 3.1416 puts it 45 degrees into the bend, at
    // about (1.414, -0.586) in the plan.
    car.SetPosition(curve.GetLength() / 2.0f, 0.0f, 0.0f);
    curve.Draw(nullptr, 0, 1);
    glFinish();
    // Turned 45 degrees about the centre (0, 0, -2): the car's middle is on the arc, not at x.
    EXPECT_NE(At(2.0 * 0.70710678, -(2.0 - 2.0 * 0.70710678)), kBlack);
    EXPECT_EQ(At(curve.GetLength() / 2.0, 0.0), kBlack);
    // An angle of 0 from the lists: the car is drawn where its x is, not lost to a division by 0.
    curve.SetCurveAngle(0.0f);
    car.SetPosition(0.5f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    curve.Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_NE(At(0.0, 0.0), kBlack);
    Unload(curve);
}

TEST_F(CurveDrawTest, TheOneConnectionPointIsTheStartTheDrawingStored) {
    CGLCarTrackBase straight;
    CGLLeftCurveCarTrackBase curve;
    for (CGLCarTrackBase* track : {&straight, static_cast<CGLCarTrackBase*>(&curve)}) {
        SCOPED_TRACE(track->GetRuntimeClass()->m_lpszClassName);
        track->SetHeight(0.3f);
        track->SetPosition(1.5f, 0.0f, -0.5f);
        track->SetYRotation(60.0f);
        GlTestContext::Get()->Reset();
        // Draw stores the connection point that is read afterwards, so it has to run before the
        // query.
        track->Draw(nullptr, 1, 1);
        // The start on the centre line at the track's height, whatever the turn.
        float p[3] = {9.0f, 9.0f, 9.0f};
        // The 9s are overwritten on success. The track turns about its start, so the 60 degrees
        // change nothing and only the height of 0.3 is added to the position.
        ASSERT_TRUE(track->GetConnectionPoint(0, &p[0], &p[1], &p[2]));
        EXPECT_NEAR(p[0], 1.5f, 1e-5);
        EXPECT_NEAR(p[1], 0.3f, 1e-5);
        EXPECT_NEAR(p[2], -0.5f, 1e-5);
        float q[3] = {7.0f, 7.0f, 7.0f};
        EXPECT_FALSE(track->GetConnectionPoint(1, &q[0], &q[1], &q[2]));
        EXPECT_EQ(q[0], 7.0f) << "nothing is written for a point the track does not have";
    }
}

}  // namespace

// ---- Snapping in the view ------------------------------------------------------------------------

class CurveSnapTest : public CurveTrackTest {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        // The base SetUp is called for its Control key; the view is opened last, when the key and
        // the GL state are in place.
        CurveTrackTest::SetUp();
        GlTestContext::Get()->Reset();
        OpenTestView(view, doc, host);
    }
    void TearDown() override {
        doc.OnCloseDocument();
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // Names, numbers, places and adds a track made with new, and hands back the same pointer in
    // its own type so that a test can go on setting it up. The document keeps the element from
    // here on; the tests do not delete it.
    template <class Track>
    Track* Add(Track* t, const char* name, float x, float z, float rotation) {
        t->SetDeviceNameEx(name, FALSE);
        t->SetElementNumberOnly(++number);
        t->SetDocument(&doc);
        t->SetPosition(x, 0.0f, z);
        t->SetYRotation(rotation);
        doc.AddElement(t, TRUE);
        return t;
    }
    // Drops the selected track where it stands, as the view's mouse-up does.
    int Drop(CGLElement* dropped) {
        // The dropped track has to be the only one selected, so anything left selected by an
        // earlier step is cleared first.
        doc.ClearSelection();
        doc.SelectElement(dropped);
        // The flag marks a drop waiting to be snapped. It is set just for this call and cleared
        // again, so a second Drop in the same test starts from the same state.
        view.m_bAutoSnapPending = 1;
        const int snapped = AutoConnectDragged(&view);
        view.m_bAutoSnapPending = 0;
        return snapped;
    }
    // Members are destroyed in reverse order: the view goes first, then the document, then the
    // host.
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
    int number = 0;
};

TEST_F(CurveSnapTest, ACurveDroppedWithItsExitBesideATracksStartTurnsMeetsAndConnects) {
    // A straight track heading 30 degrees from (5, 1); a left curve of 60 degrees dropped so that its
    // exit lies 0.1 m from that start.
    auto* track = Add(new CGLCarTrackBase, "TRACK", 5.0f, 1.0f, 30.0f);
    auto* curve = Add(new CGLLeftCurveCarTrackBase, "CURVE", 0.0f, 0.0f, 0.0f);
    curve->SetCurveAngle(60.0f);
    curve->SetRadius(1.5f);
    float ex = 0, ey = 0, ez = 0;
    ASSERT_TRUE(curve->GetPositionFor(0, &ex, &ey, &ez));
    // The curve is moved by the gap between its exit and the target. Unturned, its exit is at
    // (1.299, -0.75), so it goes to about (3.801, 1.75), which puts the exit at (5.1, 1).
    curve->SetPosition(curve->GetX() + 5.1f - ex, 0.0f, curve->GetZ() + 1.0f - ez);
    ASSERT_EQ(Drop(curve), 1);
    EXPECT_EQ(curve->GetNextDevice(), track);
    EXPECT_EQ(track->GetPreviousDevice(), curve);
    ASSERT_TRUE(curve->GetPositionFor(0, &ex, &ey, &ez));
    EXPECT_NEAR(ex, 5.0f, 1e-4);
    EXPECT_NEAR(ez, 1.0f, 1e-4);
    // Leaving at 30 degrees means that the curve itself was turned to 30 - 60 = -30. The track it
    // was dropped beside keeps its place.
    EXPECT_NEAR(GetExitDirection(curve, curve->GetYRotation()), 30.0f, 1e-4) << "it leaves along the track";

    // Out of reach nothing moves or connects.
    auto* far = Add(new CGLRightCurveCarTrackBase, "FAR", -6.0f, -6.0f, 0.0f);
    EXPECT_EQ(Drop(far), 0);
    EXPECT_EQ(far->GetNextDevice(), nullptr);
    EXPECT_FLOAT_EQ(far->GetX(), -6.0f);
}

TEST_F(CurveSnapTest, AStraightTrackDroppedWithItsEndBesideAnotherTracksStartMeetsAndConnects) {
    // The end point follows the placement: length along the heading, at the track's height.
    CGLCarTrackBase probe;
    // The probe belongs to no document and is never drawn, so its end point is computed from the
    // placement alone. The height adds up to 0.5 + 0.25 = 0.75.
    probe.SetPosition(1.0f, 0.5f, 2.0f);
    probe.SetLength(2.0f);
    probe.SetHeight(0.25f);
    const struct {
        float rotation, x, z;
    } ends[] = {{0.0f, 3.0f, 2.0f}, {90.0f, 1.0f, 0.0f}, {180.0f, -1.0f, 2.0f}};
    // At 90 degrees the track runs towards negative z, which takes the end from z = 2 to z = 0.
    for (const auto& e : ends) {
        probe.SetYRotation(e.rotation);
        float x = 0, y = 0, z = 0;
        ASSERT_TRUE(probe.GetPositionFor(0, &x, &y, &z)) << e.rotation;
        EXPECT_NEAR(x, e.x, 1e-5) << e.rotation;
        EXPECT_NEAR(y, 0.75f, 1e-6) << e.rotation;
        EXPECT_NEAR(z, e.z, 1e-5) << e.rotation;
    }

    auto* next = Add(new CGLCarTrackBase, "NEXT", 5.0f, 1.0f, 0.0f);
    auto* dropped = Add(new CGLCarTrackBase, "DROPPED", 0.0f, 0.0f, 0.0f);
    dropped->SetLength(3.0f);
    // The end lands at (4.9, 1.05), so the snap has to close a sideways gap of 0.05 as well as the
    // one along the track.
    dropped->SetPosition(5.0f - 3.0f - 0.1f, 0.0f, 1.05f);  // its end 0.1 m short of NEXT's start
    ASSERT_EQ(Drop(dropped), 1);
    EXPECT_EQ(dropped->GetNextDevice(), next);
    EXPECT_EQ(next->GetPreviousDevice(), dropped);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(dropped->GetPositionFor(0, &x, &y, &z));
    EXPECT_NEAR(x, 5.0f, 1e-4);
    EXPECT_NEAR(z, 1.0f, 1e-4);
}
