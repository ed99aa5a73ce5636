// Trays: the add-tray command, the hold for one move, the unsigned speed, the discharge into the
// device the sorter names, the record, the lists and sheet, the level plan view and destruction.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/DrawnExtent.h"
#include "common/SlantedFeedbackView.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// One sixteenth is exact in binary floating point, so the step itself carries no rounding into the
// length comparison of the discharge test.
constexpr float kDt = 0.0625f;

// A sorter piece that names a device for the load, as the finished sorter chooses one.
class NamingSorter : public CGLCompactSorter {
public:
    // Null stands for a sorter that has not named a device. The pointer is borrowed: the sorter
    // does not delete it.
    CGLElement* target = nullptr;
    // Counts the calls, so a test can tell a tray that asked and got null from a tray that never
    // asked.
    int asked = 0;
    CGLElement* ChooseDischargeTarget(float, CGLElement*, CGLElement*) override {
        ++asked;
        return target;
    }
};

// The order of the members matters. The UI host precedes the scope object that refers to it, and
// the recording host precedes the document that is given its address, so each outlives its user
// during destruction.
class TrayTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CCommandTable commands;
    // Last element number handed out. Tests that build a tray by hand usually take ++number as
    // well, which keeps those numbers distinct from the ones Add assigns.
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    // Runs before the fixture's members are destroyed, so the document closes while its host and
    // the UI host still exist.
    void TearDown() override { doc.OnCloseDocument(); }

    // Names, numbers and links the element before the document receives it, then brings the
    // document's running number level with the fixture's. The first element gets 1, the second 2.
    // The pointer comes back with its own type, so a test can create and keep an element in one
    // line.
    template <class T>
    T* Add(T* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
        return e;
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
};

TEST_F(TrayTest, TheCommandPutsATrayOnTheCarTrackAndRemovesOneTheCarrierRefuses) {
    auto* track = Add(new CGLCarTrackBase, "T");
    doc.SelectElement(track);
    ASSERT_TRUE(commands.Update(33218).m_bEnabled);
    // Taken after the track is added and selected, so the later counts measure the commands alone.
    const int undo = UndoCount();
    commands.Execute(33218);
    ASSERT_EQ(track->GetChildList()->GetCount(), 1);
    // The list hands out untyped pointers. The cast goes to the element base first, and the
    // checked downcast then decides whether it really is a tray.
    auto* tray = DynamicDownCast<CGLTray>(static_cast<CGLElement*>(track->GetChildList()->GetHead()));
    ASSERT_TRUE(tray);
    // Just the prefix is compared, because the rest of the name depends on the numbering.
    EXPECT_EQ(tray->GetName().Left(5), CString("Tray_"));
    EXPECT_EQ(doc.FindElementByName(tray->GetName()), tray);
    EXPECT_FLOAT_EQ(tray->GetLength(), 0.192f);
    EXPECT_FLOAT_EQ(tray->GetWidth(), 0.332f);
    EXPECT_FLOAT_EQ(tray->GetHeight(), 0.04f);
    EXPECT_FLOAT_EQ(tray->GetColor1Red(), 1.0f);
    EXPECT_FLOAT_EQ(tray->GetColor1Green(), 0.0f);
    EXPECT_FLOAT_EQ(tray->GetColor2Red(), 0.5f);
    EXPECT_FLOAT_EQ(tray->GetColor2Blue(), 0.5f);
    EXPECT_EQ(tray->GetParent(), track);
    EXPECT_EQ(UndoCount(), undo + 1);

    // A sorter piece takes a tray at its start, and refuses a second one there: that tray leaves
    // the model again and nothing is recorded.
    auto* sorter = Add(new CGLCompactSorter, "S");
    doc.SelectElement(sorter);
    // Counted once the sorter is in the model, so the expected increase of one is the tray alone.
    const int models = doc.GetModelList().GetCount();
    commands.Execute(33218);
    EXPECT_EQ(sorter->GetChildList()->GetCount(), 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 1);
    // One record for the tray on the track and one for the tray on the sorter; adding the sorter
    // through the fixture records nothing.
    EXPECT_EQ(UndoCount(), undo + 2);
    commands.Execute(33218);
    EXPECT_EQ(sorter->GetChildList()->GetCount(), 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 1);
    EXPECT_EQ(UndoCount(), undo + 2);
}

TEST_F(TrayTest, ATrayMadeForASorterTakesItsPuttingSpeedAndSpeed) {
    auto* sorter = Add(new CGLCompactSorter, "S");
    // Both speeds must be set before the tray is constructed, since the constructor is what takes
    // them over from its sorter.
    sorter->SetSpeed(1.5f);
    sorter->SetPuttingSpeed(0.75);
    CGLTray tray(0.0f, 0.0f, 0.0f, "Tray_00009", 9, &doc, sorter);
    EXPECT_FLOAT_EQ(tray.GetPuttingSpeed(), 0.75f);
    EXPECT_FLOAT_EQ(tray.GetSpeed(), 1.5f);
    CGLCarTrackBase plain;
    CGLTray other(0.0f, 0.0f, 0.0f, "Tray_00010", 10, &doc, &plain);
    EXPECT_FLOAT_EQ(other.GetPuttingSpeed(), 0.0f);
    // Neither tray was entered in its carrier's child list. Clearing the parent first leaves the
    // destructors no carrier to act on.
    tray.SetParent(nullptr);
    other.SetParent(nullptr);
}

TEST_F(TrayTest, AHeldTrayStaysPutForExactlyOneMoveAndItsSpeedHasNoSign) {
    CGLTray tray;
    tray.SetPosition(1.0f, 0.0f, 2.0f);
    // The call returns the state from before it and sets the hold either way: 0 the first time, 1
    // the second, still with one hold to use up.
    EXPECT_EQ(tray.TestAndHoldPosition(), 0);
    EXPECT_EQ(tray.TestAndHoldPosition(), 1);
    // The held move is dropped and spends the hold, so x stays at 1.0; the same move afterwards
    // brings it to 1.5.
    tray.MoveBy(0.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tray.GetX(), 1.0f);
    EXPECT_FALSE(tray.IsPositionHeld());
    tray.MoveBy(0.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(tray.GetX(), 1.5f);
    tray.HoldPosition();
    // Setting a position spends the hold just as a relative move does: the first call leaves 1.5
    // and 2.0, the second takes effect.
    tray.SetXZ(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(tray.GetX(), 1.5f);
    EXPECT_FLOAT_EQ(tray.GetZ(), 2.0f);
    tray.SetXZ(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(tray.GetZ(), 4.0f);

    tray.SetSpeed(0.8f);
    tray.SetDirection(0);
    EXPECT_FLOAT_EQ(tray.GetSpeed(), 0.8f);
    tray.SetStopped(1);
    EXPECT_FLOAT_EQ(tray.GetSpeed(), 0.0f);
    // The stop is lifted before the power goes off, so the second zero comes from the power alone.
    tray.SetStopped(0);
    tray.SetPower(0);
    EXPECT_FLOAT_EQ(tray.GetSpeed(), 0.0f);
    // The setter returns the previous angle: 0 before the first call, then the 15 which that call
    // stored.
    EXPECT_FLOAT_EQ(tray.SetParentRotationZ(15.0f), 0.0f);
    EXPECT_FLOAT_EQ(tray.SetParentRotationZ(20.0f), 15.0f);
    EXPECT_EQ(tray.QueryFlag(), 0);
}

TEST_F(TrayTest, TheLoadGoesToTheNamedConveyorOnlyWhenItsEntrySpaceExceedsTheLoad) {
    auto* sorter = Add(new NamingSorter, "S");
    auto* conveyor = Add(new CGLConveyer, "C");
    conveyor->SetLength(0.3f);
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, "Tray_00001", ++number, &doc, sorter);
    doc.AddElement(tray, TRUE);
    // Constructing a tray with a parent does not enter it in the parent's child list, so the test
    // does that itself.
    sorter->GetChildList()->AddTail(tray);
    auto* box = Add(new CGLBox, "B");
    // The box is as long as the conveyor, 0.3, which puts the first attempt exactly on the limit.
    box->SetDimensions(0.3f, 0.2f, 0.2f);
    ASSERT_TRUE(tray->AcceptLoad(box));
    EXPECT_TRUE(tray->UpdateStep(kDt, FALSE, nullptr));
    EXPECT_EQ(sorter->asked, 1);  // no device named yet
    sorter->target = conveyor;
    EXPECT_TRUE(tray->UpdateStep(kDt, FALSE, nullptr));
    EXPECT_EQ(tray->GetLoad(), box) << "0.3 m of room is not more than the load";
    // The comparison is strict: 0.3 against 0.3 keeps the load, 0.31 against 0.3 lets it go. The
    // update returns true in both cases, so its result does not tell whether a discharge took
    // place; it turns false once the power is off.
    conveyor->SetLength(0.31f);
    EXPECT_TRUE(tray->UpdateStep(kDt, FALSE, nullptr));
    EXPECT_EQ(tray->GetLoad(), nullptr);
    EXPECT_EQ(box->GetParent(), conveyor);
    tray->SetPower(0);
    EXPECT_FALSE(tray->UpdateStep(kDt, FALSE, nullptr));
}

TEST_F(TrayTest, DestroyingATrayReleasesTheSortersHoldsAndRemovesItsLoad) {
    auto* sorter = Add(new CGLCompactSorter, "S");
    CGLTray* trays[2];
    for (CGLTray*& t : trays) {
        t = new CGLTray(0.0f, 0.0f, 0.0f, "Tray_", ++number, &doc, sorter);
        sorter->GetChildList()->AddTail(t);
        // Both trays are held, so the later check on the second one shows that deleting its
        // neighbour released it.
        t->HoldPosition();
    }
    auto* box = Add(new CGLBox, "B");
    ASSERT_TRUE(trays[0]->AcceptLoad(box));
    delete trays[0];
    EXPECT_EQ(sorter->GetChildList()->GetCount(), 1);
    EXPECT_FALSE(trays[1]->IsPositionHeld());
    // Looked up by name and not through the box pointer, because the load leaves the model
    // together with its tray.
    EXPECT_EQ(doc.FindElementByName("B"), nullptr);
    delete trays[1];
    EXPECT_TRUE(sorter->GetChildList()->IsEmpty());
    // On a car track the track takes the tray off itself and keeps its count.
    auto* track = Add(new CGLCarTrackBase, "T");
    // Built without a parent: here AcceptLoad makes the link, which also raises the car count that
    // the deletion must bring back to 0.
    auto* onTrack = new CGLTray(0.0f, 0.0f, 0.0f, "Tray_", ++number, &doc, nullptr);
    ASSERT_TRUE(track->AcceptLoad(onTrack));
    EXPECT_EQ(track->GetCarCount(), 1);
    delete onTrack;
    EXPECT_TRUE(track->GetChildList()->IsEmpty());
    EXPECT_EQ(track->GetCarCount(), 0);
    EXPECT_EQ(track->GetOccupancyId(), CGLCarTrackBase::kEmpty);
}

TEST_F(TrayTest, TheRecordIsTheCarRecordThenRotationsAndHoldAndTheNextObjectReads) {
    CGLTray tray;
    tray.SetPuttingSpeed(0.6f);
    tray.SetParentRotationX(1.0f);
    tray.SetParentRotationY(2.0f);
    tray.SetParentRotationZ(3.0f);
    tray.HoldPosition();
    CArchive car;
    // The qualified call bypasses the tray's override and writes just the car part. The three
    // rotations in x, y, z order and the hold as a 32-bit integer then complete the expected
    // bytes.
    tray.CGLCar::Serialize(car);
    car << 1.0f << 2.0f << 3.0f << int32_t(1);
    CArchive own;
    tray.Serialize(own);
    EXPECT_EQ(own.GetBuffer(), car.GetBuffer());

    // An object written behind the tray exposes a wrong record length: if the tray read too few or
    // too many bytes, this name would not come back intact.
    CGLBox after;
    after.SetDeviceNameEx("AFTER", FALSE);
    CArchive out;
    out.WriteObject(&tray);
    out.WriteObject(&after);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    CArchive in(bytes);
    auto* back = in.ReadObjectOf<CGLTray>();
    auto* next = in.ReadObjectOf<CGLBox>();
    ASSERT_TRUE(back);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(back->GetPuttingSpeed(), 0.6f);
    EXPECT_FLOAT_EQ(back->GetParentRotationY(), 2.0f);
    EXPECT_FLOAT_EQ(back->GetParentRotationZ(), 3.0f);
    EXPECT_TRUE(back->IsPositionHeld());
    EXPECT_EQ(next->GetName(), CString("AFTER"));
    // Writing the restored objects again must give the same bytes, which also covers fields not
    // compared one by one.
    CArchive again;
    again.WriteObject(back);
    again.WriteObject(next);
    EXPECT_EQ(again.GetBuffer(), bytes);
    // Objects read from the archive belong to the caller.
    delete back;
    delete next;
}

TEST_F(TrayTest, TheListAddsASecondSpeedAndTheSheetShowsThePuttingSpeedWithoutReadingItBack) {
    CGLTray tray;
    CPtrList list;
    tray.BuildParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    // Guards the next line, where stepping back three from the end of a shorter vector would be
    // undefined.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Speed", "PuttingSpeed", "BarCode"}));
    DeleteParameterList(&list);

    tray.SetSpeed(1.0f);
    tray.SetPuttingSpeed(0.5f);
    ASSERT_EQ(tray.EditProperties(), 1);
    CGeneralDialog* sheet = tray.GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Path Object Parameters"));
    CGeneralDialogPage1& page = sheet->m_generalPage;
    EXPECT_TRUE(page.m_bSpeed2Shown);
    // The label reads "belt speed", although the field holds the tray's putting speed.
    EXPECT_EQ(page.m_strSpeed2Label, CString("皮带速度"));
    // The sheet's own figure serves as the base, so the test does not depend on the unit shown.
    // Putting speed 0.5 against speed 1.0 must appear as half of it.
    const float shown = page.m_fSpeed1;
    EXPECT_FLOAT_EQ(page.m_fSpeed2, shown / 2.0f);
    page.m_fSpeed1 = shown * 2.0f;
    page.m_fSpeed2 = shown * 3.0f;
    ASSERT_EQ(tray.GetSheetBuilder()->Apply(1), 1);
    // The base getter gives the stored speed, without the tray's own handling of sign, stop and
    // power. Doubling the field gives 2.0, while the tripled second field leaves the putting speed
    // at 0.5.
    EXPECT_FLOAT_EQ(tray.CGLElement::GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(tray.GetPuttingSpeed(), 0.5f);

    // A chosen model file that cannot be read leaves the tray its own shape; the mark is cleared.
    page.Set3DFileState(1);
    page.m_str3DFile = "missing.bmf";
    ASSERT_EQ(tray.GetSheetBuilder()->Apply(1), 1);
    EXPECT_EQ(tray.GetBmfModel(), nullptr);
    EXPECT_FALSE(page.Is3DFileChosen());
}

TEST_F(TrayTest, ThePlanViewShowsThePlateInTheMiddleAndTheTrayAtItsEndsLevelOnASlope) {
    KX_REQUIRE_GL();
    CGLTray tray;
    tray.SetDimensions(1.2f, 1.2f, 0.04f);
    tray.SetColor1(1.0f, 0.0f, 0.0f);
    tray.SetColor2(0.5f, 0.5f, 0.5f);
    tray.SetParentRotationZ(20.0f);
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.0);
    tray.Draw(nullptr, 0, 1);
    glFinish();
    // Projects a point at height 0 to window coordinates and reads the pixel there as red, green
    // and blue.
    auto at = [gl](double x, double z) {
        const auto w = gl->Project(x, 0.0, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The tray stands centred on its place; turned back by the slope about its centre it still
    // reaches nearly its half length both ways.
    EXPECT_EQ(at(0.0, 0.0), (std::array<int, 3>{128, 128, 128}));
    // Half the length is 0.6, and 0.6 times cos 20° is about 0.564, so 0.54 still lies on the
    // tray. Across the slope nothing shortens: 0.65 is past the half width of 0.6 and shows the
    // background.
    EXPECT_EQ(at(-0.54, 0.0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(0.54, 0.0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(0.0, 0.65), (std::array<int, 3>{0, 0, 0}));
    gl->Reset();
}

TEST(CarrierDrawingTest, TheTrackLiesFromItsStartOnTheFloorAndTheTrayBodyCarriesItsPlate) {
    KX_REQUIRE_GL();
    // A track runs from its start along x, stands on the floor and spans its width about the
    // centre line. A tray is shifted down by half its height, so its body stands from -H/2 to H/2
    // and its plate (0.1 H) rests on it; solid, the end pieces reach L/8 beyond either end.
    const float L = 2.0f, H = 0.3f, W = 0.5f;
    CGLCarTrackBase track;
    track.SetDimensions(L, W, H);
    track.SetDisplayFlag3(0);
    CGLTray tray;
    tray.SetDimensions(L, W, H);
    // Expected bounds as x, y, z. For the solid tray they come to ±1.25, -0.15 to 0.18 and ±0.25;
    // its outline has no end pieces and stops at ±1.0 in x.
    struct Case {
        const char* name;
        CGLElement* element;
        int solid;
        float lo[3], hi[3];
    } cases[] = {
        {"track", &track, 1, {0.0f, 0.0f, -W / 2}, {L, H, W / 2}},
        {"track outline", &track, 0, {0.0f, 0.0f, -W / 2}, {L, H, W / 2}},
        {"tray", &tray, 1, {-L / 2 - L / 8, -H / 2, -W / 2}, {L / 2 + L / 8, 0.6f * H, W / 2}},
        {"tray outline", &tray, 0, {-L / 2, -H / 2, -W / 2}, {L / 2, 0.6f * H, W / 2}},
    };
    for (const Case& c : cases) {
        // Each case starts from a reset context, so no state left by the previous drawing can
        // shift the measured extent.
        GlTestContext::Get()->Reset();
        const DrawnExtent e = ExtentDrawnBy([&] { c.element->Draw(nullptr, 0, c.solid); });
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(e.lo[a], c.lo[a], 1e-3) << c.name << " axis " << a;
            EXPECT_NEAR(e.hi[a], c.hi[a], 1e-3) << c.name << " axis " << a;
        }
    }
    GlTestContext::Get()->Reset();
}

// Drawn solid, a tray's end pieces are wedges over the middle third of its width: beyond either
// end of the body they narrow to their tip, where a block would keep the whole third.
TEST(CarrierDrawingTest, ATraysEndPiecesAreWedgesBeyondTheBody) {
    KX_REQUIRE_GL();
    // A third of this width is 0.2, so an end piece may span z from -0.1 to 0.1, which is W/6
    // either side. The body ends at x = ±1.0 and the tips lie at ±1.25.
    const float L = 2.0f, H = 0.3f, W = 0.6f;
    CGLTray tray;
    tray.SetDimensions(L, W, H);
    GlTestContext::Get()->Reset();
    const SlantedFeedbackView view(10.0, 20.0);
    struct Span {
        // Starts inverted, so a span that no vertex widened still has lo above hi and can be
        // recognised as empty.
        float lo = 1e9f, hi = -1e9f;
    } tip[2], beyond[2];  // at the tip, and anywhere beyond the body; [0] the start, [1] the end
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { tray.Draw(nullptr, 0, 1); }))
        for (const auto& v : p.vertices) {
            // Takes the captured vertex out of the slanted view and back into the frame the tray
            // was drawn in, where x runs along it and z across it.
            const std::array<double, 3> q = view.ToFrame(v);
            const int end = q[0] > 0 ? 1 : 0;
            const float z = float(q[2]);
            auto widen = [z](Span& s) { s.lo = std::min(s.lo, z), s.hi = std::max(s.hi, z); };
            // The margin keeps out vertices of the body's own end face at x = ±1.0, which span the
            // full width and would spoil the measurement.
            if (std::fabs(q[0]) > L / 2 + 1e-3) widen(beyond[end]);
            if (std::fabs(std::fabs(q[0]) - (L / 2 + L / 8)) < 1e-3) widen(tip[end]);
        }
    for (int end = 0; end < 2; ++end) {
        SCOPED_TRACE(end);
        // These two bounds also hold for an empty span; the assertion on the tip below is what
        // proves that vertices were found there.
        EXPECT_GE(beyond[end].lo, -W / 6 - 1e-3);
        EXPECT_LE(beyond[end].hi, W / 6 + 1e-3);
        ASSERT_LE(tip[end].lo, tip[end].hi);  // the end piece reaches L/8 beyond the body
        // At its tip a wedge has shrunk to a single z, so the width is nearly 0; a block would
        // measure 0.2 here.
        EXPECT_LT(tip[end].hi - tip[end].lo, 1e-3);
    }
    GlTestContext::Get()->Reset();
}

}  // namespace
