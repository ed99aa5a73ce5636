// The up-curve and vertical compact sorter pieces: angle rounding, the arc's length and exit, the
// track's pieces, the cars' turn, copies, parameter list, record and sheet; the upright piece's
// frame, its exit, its cars and the output builder's refusal; the rows that place both; drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "core/InstanceCounters.h"
#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLUpCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLVerticalCompactSorter.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

class SorterShapeTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CCommandTable commands;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.AddDocumentCommands(commands);
    }
    void TearDown() override { doc.OnCloseDocument(); }
};

TEST_F(SorterShapeTest, TheUpCurveRoundsItsAngleAndIsAsLongAsItsArc) {
    CGLUpCurveCompactSorter up;
    EXPECT_EQ(up.GetShapeCode(), 4);
    EXPECT_FLOAT_EQ(up.GetCurveAngle(), 90.0f);
    EXPECT_FLOAT_EQ(up.GetArcRadius(), 0.75f);
    EXPECT_NEAR(up.GetLength(), 1.1780972f, 1e-6);
    for (auto [in, out] : {std::pair{7.0f, 10.0f}, {0.0f, 5.0f}, {200.0f, 180.0f}, {-45.0f, 45.0f}}) {
        up.SetCurveAngle(in);
        EXPECT_FLOAT_EQ(up.GetCurveAngle(), out) << in;
    }
    up.SetCurveAngle(90.0f);
    up.SetLength(5.0f);  // ignored: the arc's length
    EXPECT_NEAR(up.GetLength(), 1.1780972f, 1e-6);

    // The exit, worked out without drawing: (R, R, 0) at 90 degrees, (0, 2R, 0) at 180.
    up.SetPosition(2.0f, 0.0f, 1.0f);
    float x, y, z;
    up.GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 2.75f, 1e-5);
    EXPECT_NEAR(y, 0.75f, 1e-5);  // the track height is left out of the exit position
    EXPECT_NEAR(z, 1.0f, 1e-5);
    EXPECT_NEAR(up.GetEndPoint()[1], 0.75f + up.GetHeight(), 1e-5);
    up.SetCurveAngle(180.0f);
    up.SetLength(0.0f);
    float end[3];
    up.GetArcEnd(end);
    EXPECT_NEAR(end[0], 0.0f, 1e-5);
    EXPECT_NEAR(end[1], 1.5f, 1e-5);
    EXPECT_NEAR(end[2], 0.0f, 1e-5);

    // The track: n = 18 turns, two half pieces and 17 whole ones, together the arc.
    const float S = CCurveCompactSorter::ArcLength(90.0f, 0.75f);
    const std::vector<float> pieces = CCurveCompactSorter::RisingTrackPieces(90.0f, S);
    ASSERT_EQ(pieces.size(), 19u);
    EXPECT_NEAR(pieces.front(), S / 36.0f, 1e-6);
    EXPECT_NEAR(pieces.back(), S / 36.0f, 1e-6);
    for (size_t i = 1; i + 1 < pieces.size(); ++i) EXPECT_NEAR(pieces[i], S / 18.0f, 1e-6);
    EXPECT_NEAR(std::accumulate(pieces.begin(), pieces.end(), 0.0f), S, 1e-5);
    EXPECT_TRUE(CCurveCompactSorter::RisingTrackPieces(4.0f, 1.0f).empty());

    // A car half way along a 90-degree arc is turned by 45 degrees.
    up.SetCurveAngle(90.0f);
    up.SetLength(0.0f);
    EXPECT_NEAR(up.GetTrayTurn(up.GetLength() / 2.0f), 45.0f, 1e-4);
}

TEST_F(SorterShapeTest, UpCurveCopiesParametersRecordAndSheet) {
    CGLUpCurveCompactSorter up;
    const int before = NextElementInstanceCount();
    std::unique_ptr<CGLElement> copy(up.CreateInstance());
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CGLUpCurveCompactSorter)));
    // The counter is raised for the copy and its name counts one further.
    EXPECT_EQ(copy->GetName(), FormatInstanceName("COMPACT_SORTER_", before + 2));
    EXPECT_EQ(copy->GetName().GetLength(), 20);
    up.SetArcAngle(47.0f);  // unrounded
    up.SetAttachSide(1);
    up.SetPuttingSpeed(0.9f);
    up.Copy(copy.get());
    auto* c = static_cast<CGLUpCurveCompactSorter*>(copy.get());
    EXPECT_FLOAT_EQ(c->GetCurveAngle(), 47.0f);
    EXPECT_EQ(c->GetAttachSide(), 1);
    EXPECT_NEAR(c->GetPuttingSpeed(), 0.9, 1e-6);

    // The compact sorter's list, then "Angle" and "Radius".
    CPtrList list, base;
    up.BuildParameterList(&list);
    CGLCompactSorter straight;
    straight.BuildParameterList(&base);
    ASSERT_EQ(list.GetCount(), base.GetCount() + 2);
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(list.GetTail())->GetName(), CString("Radius"));
    CGLElementParamProperty* angle = FindParameter(&list, "Angle");
    ASSERT_TRUE(angle);
    angle->SetValueFromText(&up, "33", "");
    EXPECT_FLOAT_EQ(up.GetCurveAngle(), 35.0f);
    DeleteParameterList(&list);
    DeleteParameterList(&base);

    // Record: the sorter's part, then 1, the angle and the radius.
    up.SetArcRadius(1.25f);
    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(&up);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    std::vector<uint8_t> tail(12);
    const int32_t one = 1;
    const float a = 35.0f, r = 1.25f;
    std::memcpy(&tail[0], &one, 4);
    std::memcpy(&tail[4], &a, 4);
    std::memcpy(&tail[8], &r, 4);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 12, bytes.end()), tail);
    CArchive in(bytes);
    in.m_pDocument = &doc;
    auto* read = in.ReadObjectOf<CGLUpCurveCompactSorter>();
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->GetArcRadius(), 1.25f);
    CArchive again;
    again.m_pDocument = &doc;
    again.WriteObject(read);
    EXPECT_EQ(again.GetBuffer(), bytes);
    read->SetDocument(nullptr);
    delete read;

    // Sheet: the length shows the arc, for display only; the angle is rounded and the length follows.
    up.SetDocument(&doc);
    ASSERT_EQ(up.EditProperties(), 1);
    EXPECT_EQ(up.GetPropertySheet()->GetTitle(), CString("CompactSorter Parameters"));
    CGeneralDialogPage2& dims = up.GetPropertySheet()->m_dimensionPage;
    EXPECT_FALSE(dims.m_bDimShown[1]);
    EXPECT_EQ(dims.m_strDimLabel[4], CString("Angle"));
    EXPECT_EQ(dims.m_strDimLabel[5], CString("Radius"));
    dims.m_fDimension[4] = 61.0f;
    ASSERT_EQ(up.GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(up.GetCurveAngle(), 65.0f);
    EXPECT_FLOAT_EQ(up.GetLength(), CCurveCompactSorter::ArcLength(65.0f, up.GetArcRadius()));
    up.SetDocument(nullptr);
}

TEST_F(SorterShapeTest, TheVerticalPieceStandsUprightAndRefusesTheOutputBuilder) {
    CGLVerticalCompactSorter v;
    EXPECT_FLOAT_EQ(v.GetHeight(), 0.0f);
    EXPECT_EQ(v.GetShapeCode(), 1);
    v.SetLength(3.0f);
    v.SetPosition(1.0f, 0.0f, 2.0f);
    v.ComputeEndPoints();
    EXPECT_NEAR(v.GetStartPoint()[0], 1.0f, 1e-5);
    EXPECT_NEAR(v.GetStartPoint()[1], 0.0f, 1e-5);
    EXPECT_NEAR(v.GetEndPoint()[0], 1.0f, 1e-5);
    EXPECT_NEAR(v.GetEndPoint()[1], 3.0f, 1e-5);
    EXPECT_NEAR(v.GetEndPoint()[2], 2.0f, 1e-5);
    std::unique_ptr<CGLElement> copy(v.CreateInstance());
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CGLVerticalCompactSorter)));

    // The rows place both pieces under their own prefixes.
    auto* placedUp = DynamicDownCast<CGLUpCurveCompactSorter>(PlaceThroughAddCommand(doc, 33232));
    ASSERT_TRUE(placedUp);
    EXPECT_EQ(placedUp->GetName().Left(18), CString("UP_COMPACT_SORTER_"));
    EXPECT_NEAR(placedUp->GetLength(), 1.1780972f, 1e-6);
    auto* placed = DynamicDownCast<CGLVerticalCompactSorter>(PlaceThroughAddCommand(doc, 33234));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetName().Left(24), CString("VERTICAL_COMPACT_SORTER_"));
    EXPECT_FLOAT_EQ(placed->GetHeight(), 0.0f);

    // Command 33225 on it: string 590, no dialog.
    doc.SelectElement(placed);
    commands.Execute(33225);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("此功能只支持直线(垂直以外)的合成分选。"));
    EXPECT_EQ(placed->BuildOutputs(1, 1, 0.5, 1.0, 0.8, 1.2, 0.0, 0, 6, 1), 0);

    // A section on it: its points turn with the piece's upright frame.
    doc.SelectElement(placed);
    commands.Execute(33219);
    ASSERT_EQ(placed->GetInputSections().GetCount(), 1);
    auto* in = static_cast<CGLSorterInputSection*>(placed->GetInputSections().GetHeadCargo());
    in->SetPosition(1.0f, 0.0f, 0.0f);
    float x, y, z;
    in->GetExitPosition(&x, &y, &z);  // (0.1, 0.2, 0) of the section: 1.1 up, 0.2 back along -x
    EXPECT_NEAR(x, placed->GetX() - 0.2f, 1e-5);
    EXPECT_NEAR(y, placed->GetY() + 1.1f, 1e-5);
}

// ---- Drawing -------------------------------------------------------------------------------------

// A side view: x to the right, y up, from -half to half, looking along -z.
void SideView(GlTestContext* gl, double half) {
    gl->Reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-half, half, -half, half, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
}

bool Lit(GlTestContext* gl, double x, double y) {
    const auto w = gl->Project(x, y, 0.0);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    return p[0] > 100 || p[1] > 100 || p[2] > 100;
}

TEST(SorterShapeDrawTest, TheUpCurvesTrackRisesToTheExitAndItsCarsTurn) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    SideView(gl, 2.0);
    CGLUpCurveCompactSorter up;
    up.Init();
    up.SetLength(0.0f);
    up.SetHeight(0.0f);
    up.SetDisplayFlag3(0);
    up.SetWidth(0.2f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    up.Draw(nullptr, 0, 1);
    glFinish();
    // Along the quarter circle about (0, 0.75): its start, middle and end; not its chord's middle.
    const double r = 0.75, m = r * std::sqrt(0.5);
    EXPECT_TRUE(Lit(gl, 0.05, 0.0));
    EXPECT_TRUE(Lit(gl, m, r - m));
    EXPECT_TRUE(Lit(gl, r, r - 0.05));
    EXPECT_FALSE(Lit(gl, 0.375, 0.375 + 0.2));
    EXPECT_FALSE(Lit(gl, 1.0, 0.0));

    // A tray half way along is turned by 45 degrees.
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, "T", 1, nullptr, &up);
    ASSERT_TRUE(up.AcceptTray(tray, up.GetLength() / 2.0));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    up.Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_NEAR(tray->GetParentRotationZ(), 45.0f, 1e-4);
    up.DeleteTraysBackward(&up);
    gl->Reset();
}

TEST(SorterShapeDrawTest, TheVerticalTrackStandsUpAndItsCarsTurnBy90) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    SideView(gl, 2.0);
    CGLVerticalCompactSorter v;
    v.Init();
    v.SetHeight(0.0f);
    v.SetLength(1.5f);
    v.SetWidth(0.2f);
    v.SetDisplayFlag3(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    v.Draw(nullptr, 0, 1);
    glFinish();
    EXPECT_TRUE(Lit(gl, -0.02, 0.2));
    EXPECT_TRUE(Lit(gl, -0.02, 1.4));
    EXPECT_FALSE(Lit(gl, -0.02, 1.7));
    EXPECT_FALSE(Lit(gl, 0.5, 0.2));
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, "T", 1, nullptr, &v);
    ASSERT_TRUE(v.AcceptTray(tray, 0.5));
    v.SetZRotation(10.0f);
    v.Draw(nullptr, 0, 1);
    EXPECT_NEAR(tray->GetParentRotationZ(), 100.0f, 1e-4);
    v.DeleteTraysBackward(&v);
    gl->Reset();
}

}  // namespace
