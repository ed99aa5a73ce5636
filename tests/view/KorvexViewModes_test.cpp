// The view's mode switches through its real command table, and resizing a device by moving the
// mouse sideways after a resize command.
#include <gtest/gtest.h>

#include <utility>

#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/GLSphere.h"
#include "view/KorvexView.h"

namespace {

// Drives a real view through its command table and mouse handlers, with a document, a test host
// and a headless UI behind it. A test usually puts one device into the document as the selection,
// runs a command by id and then sends sideways moves. It reads the outcome from the device, the
// document's settings, the view's mode members or the host's label windows. The first move after a
// resize command only sets the reference point, so the tests send one extra move before they
// expect a change.
class ViewModesTest : public ::testing::Test {
protected:
    // The UI host is put in force before the body runs, so OnCreate and OnSize already find it.
    // The document is attached before the view is created and sized.
    ViewModesTest() : scope(ui) {
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(128, 128);
        view.AddViewCommands(commands);
    }
    // A destructor's body runs before the members are destroyed, so the document is closed while
    // the view, the host and the UI still exist.
    ~ViewModesTest() override { doc.OnCloseDocument(); }

    // Adds first and selects second, because the resize commands work on the selection. The
    // pointer comes back with its own type so that a test can call the getters of that device; the
    // tests do not delete it.
    template <class Element>
    Element* Select(Element* e) {
        doc.AddElement(e, TRUE);
        doc.SelectElement(e);
        return e;
    }
    // Only the length varies; it is the value GetLength returns, and the tests for kind 1 change
    // it by mouse.
    CGLCube* Box(float length) {
        auto* c = new CGLCube(0.0f, 0.0f, 0.0f, "CUBE_00001", "", 1, length, 1.0f, 1.0f, 1, 1, 1, nullptr, &doc);
        return Select(c);
    }
    // A mouse move without buttons.
    void MoveTo(int x) { view.OnMouseMove(0, x, 40); }
    const std::vector<CViewHost::LabelWindow>& Labels() { return host.LabelWindows(); }

    ScratchDir scratch;
    // Must stay above the scope, which takes it by reference in the constructor. Members are
    // destroyed in reverse order, so the scope ends before its host goes.
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
    CCommandTable commands;
};

TEST_F(ViewModesTest, DisplayOptionTogglesTouchOnlyTheirBit) {
    // 13 is binary 1101, so switching bit 0x1 off gives 12 and switching it on again gives 13,
    // with bits 0x4 and 0x8 untouched.
    doc.SetDisplayValueB(13);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_MOVE_BY_DRAG));
    EXPECT_EQ(doc.GetDisplayValueB(), 12);
    EXPECT_EQ(commands.Update(CKorvexView::ID_MOVE_BY_DRAG).m_nCheck, 0);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_MOVE_BY_DRAG));
    EXPECT_EQ(doc.GetDisplayValueB(), 13);
    EXPECT_EQ(commands.Update(CKorvexView::ID_MOVE_BY_DRAG).m_nCheck, 1);

    const std::pair<UINT, int> toggles[] = {
        {CKorvexView::ID_MOVE_BY_DRAG, 0x1}, {CKorvexView::ID_PICKABLE_BOXES, 0x2},
        {CKorvexView::ID_SHOW_ALL, 0x40}, {CKorvexView::ID_FRAMES_ONLY, 0x80}};
    // The three words start with no bit set, with a mixture (0x1C5 holds 0x1, 0x40 and 0x80 but
    // not 0x2) and with every bit set, so switching on and switching off are both tried.
    for (int word : {0x0, 0x1C5, ~0}) {
        for (auto [id, bit] : toggles) {
            doc.SetDisplayValueB(word);
            ASSERT_TRUE(commands.Execute(id));
            // The exclusive or flips the one bit and keeps the rest: 0x1C5 with 0x40 becomes
            // 0x185. Comparing the whole word also catches a command that disturbs a neighbouring
            // bit.
            EXPECT_EQ(doc.GetDisplayValueB(), word ^ bit) << id;
            EXPECT_EQ(commands.Update(id).m_nCheck, (word ^ bit) & bit ? 1 : 0) << id;
            ASSERT_TRUE(commands.Execute(id));
            EXPECT_EQ(doc.GetDisplayValueB(), word) << id;
        }
    }
    // Every mode command carries its text for the bars.
    EXPECT_EQ(commands.Find(CKorvexView::ID_SHOW_ALL)->toolTip, "设备的显示/不显示开关");
    EXPECT_EQ(commands.Find(CKorvexView::ID_WHEEL_HEIGHT)->text, "改变高度方向的位置");
}

TEST_F(ViewModesTest, ViewModesFlipTheirFlagAndSmoothingWaitsForTheStop) {
    // Pointers to members let one loop run each command against its own flag. The first Execute
    // must give 1, so the flags have to be 0 in a new view.
    const std::pair<UINT, int CKorvexView::*> flags[] = {
        {CKorvexView::ID_DRAW_ALL, &CKorvexView::m_bDrawAll},
        {CKorvexView::ID_MOVE_SUB_DEVICES, &CKorvexView::m_bMoveSubDevices},
        {CKorvexView::ID_WHEEL_HEIGHT, &CKorvexView::m_bWheelHeightMode},
        {CKorvexView::ID_ANTIALIAS, &CKorvexView::m_bAntialias},
        {CKorvexView::ID_DIRECT_GROUP_SELECT, &CKorvexView::m_bDirectGroupSelect}};
    for (auto [id, flag] : flags) {
        ASSERT_TRUE(commands.Execute(id));
        EXPECT_EQ(view.*flag, 1) << id;
        EXPECT_EQ(commands.Update(id).m_nCheck, 1) << id;
        ASSERT_TRUE(commands.Execute(id));
        EXPECT_EQ(view.*flag, 0) << id;
    }
    // Direct selection is also the document's editing inside groups.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_DIRECT_GROUP_SELECT));
    EXPECT_TRUE(doc.IsEditInsideGroup());
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_DIRECT_GROUP_SELECT));
    EXPECT_FALSE(doc.IsEditInsideGroup());

    EXPECT_TRUE(commands.Update(CKorvexView::ID_ANTIALIAS).m_bEnabled);
    // The enabled state is asked again by each Update call, so the command goes grey as soon as
    // the document runs, without being executed.
    doc.SetRunning(TRUE);
    EXPECT_FALSE(commands.Update(CKorvexView::ID_ANTIALIAS).m_bEnabled);
    doc.SetRunning(FALSE);
}

TEST_F(ViewModesTest, LengthFollowsEveryFourPixelsSidewaysWithinTheBoxBounds) {
    // Unit 0 with choice 1 makes a step of 0.1 and labels in thousandths, so a length of 0.6 reads
    // "600.000".
    doc.SetUnitCodes(0, 0, 0);
    doc.SetResizeStepChoice(0, 1);
    CGLCube* box = Box(0.5f);
    // Leaves the mouse at x = 10 before the command. The move to 30 is 20 pixels away from it and
    // still changes nothing, so this earlier position does not serve as the reference.
    view.OnMouseMoveAt(10, 40);
    ASSERT_TRUE(commands.Execute(33740));
    EXPECT_EQ(view.m_nResizeKind, 1);
    MoveTo(30);  // the first move only takes the reference point
    EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
    EXPECT_TRUE(Labels().empty());
    // 34 - 30 is exactly 4 pixels, which already counts as one step: 0.5 + 0.1.
    MoveTo(34);
    EXPECT_FLOAT_EQ(box->GetLength(), 0.6f);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "600.000");
    MoveTo(37);  // fewer than 4 pixels: nothing, but the point moves on
    // Measured from 37 this is 3 pixels and gives no step. Had the reference stayed at 34 it would
    // be 6 pixels, and the length would grow.
    MoveTo(40);
    EXPECT_FLOAT_EQ(box->GetLength(), 0.6f);
    MoveTo(33);  // -7 pixels: one step down
    EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
    // The label of the first step stays while it shows.
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "600.000");

    // At its upper bound the length stays; below the lower bound it stops there.
    box->SetLength(100.0f);
    // 20 pixels are five steps, which would lead to 100.5 without the upper bound.
    MoveTo(53);
    EXPECT_FLOAT_EQ(box->GetLength(), 100.0f);
    box->SetLength(0.1f);
    // Five steps down from 0.1 would be -0.4; the length is set to the lower bound 0.05 rather
    // than left at 0.1.
    MoveTo(33);
    EXPECT_FLOAT_EQ(box->GetLength(), 0.05f);

    // A left click ends the mode: further moves change nothing.
    view.OnLButtonDown(0, 33, 40);
    view.OnLButtonUp(0, 33, 40);
    EXPECT_EQ(view.m_bResizeMode, 0);
    // 40 pixels would be ten steps, or 1.05, if the mode were still on.
    MoveTo(73);
    EXPECT_FLOAT_EQ(box->GetLength(), 0.05f);
}

TEST_F(ViewModesTest, AnglesAndScalesTakeTheirOwnStepChoices) {
    // Index 1 holds the choice for angles and index 2 the one for scales; choice 2 means a step of
    // 0.1 for both.
    doc.SetResizeStepChoice(1, 2);
    doc.SetResizeStepChoice(2, 2);
    auto* merge = Select(new CGLLRMergeConveyer(0.0f, 0.0f, 0.0f, "LRMERGE_00001", 1, &doc));
    // With 1 as first argument the call stores 45 for kind 10; with 0, as further down, it reads
    // the value back.
    merge->GetDimensionForKind2(1, 10, 45.0f);
    ASSERT_TRUE(commands.Execute(33746));
    MoveTo(0);
    MoveTo(4);
    EXPECT_FLOAT_EQ(merge->GetDimensionForKind2(0, 10, 0.0f), 45.1f);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "45.100");  // degrees as they are
    // Takes the merge out of the selection so that the next drag acts on the sphere alone.
    doc.ClearSelection();

    auto* sphere = Select(new CGLSphere);
    sphere->SetScaleX(1.0f);
    ASSERT_TRUE(commands.Execute(33747));
    EXPECT_EQ(view.m_nResizeKind, 4);
    MoveTo(0);
    // 8 pixels are two steps of 0.1 in a single move, hence 1.2.
    MoveTo(8);
    EXPECT_FLOAT_EQ(sphere->GetScaleX(), 1.2f);
}

// The curve's radius and angle are dragged through their kinds; each change is applied, so the
// length follows the arc.
TEST_F(ViewModesTest, DraggingACurvesRadiusOrAngleKeepsItsLengthOnTheArc) {
    auto* curve = Select(new CGLTurnCurveConveyer(0.0f, 0.0f, 0.0f, "RIGHT_CURVE_CONVEYER_00001", 1, &doc, 1));
    view.OnMouseMoveAt(64, 40);
    ASSERT_TRUE(commands.Execute(33745));
    EXPECT_EQ(view.m_nResizeKind, 9);
    MoveTo(64);
    // 34 pixels to the left are eight whole steps. The radius has to shrink from 2 but may not
    // become smaller than the conveyor's width.
    MoveTo(30);
    EXPECT_LT(curve->GetRadius(), 2.0f);
    EXPECT_GE(curve->GetRadius(), curve->GetWidth());
    // The curve still spans 90 degrees here, so its arc is a quarter circle, pi / 2 times the
    // radius.
    EXPECT_NEAR(curve->GetLength(), 3.141592653589793 / 2.0 * curve->GetRadius(), 1e-5);
    view.OnLButtonDown(0, 30, 40);
    view.OnLButtonUp(0, 30, 40);
    // Kept from before the angle drag. The last check uses this value, so it also fails if
    // changing the angle moves the radius.
    const float radius = curve->GetRadius();
    ASSERT_TRUE(commands.Execute(33746));
    EXPECT_EQ(view.m_nResizeKind, 10);
    MoveTo(30);
    MoveTo(60);
    EXPECT_GT(curve->GetCurveAngle(), 90.0f);
    EXPECT_LE(curve->GetCurveAngle(), 180.0f);
    EXPECT_NEAR(curve->GetLength(), 3.141592653589793 * curve->GetCurveAngle() / 180.0 * radius, 1e-5);
}

TEST_F(ViewModesTest, AStocksPlateStopsAtOneAndAtAHundredMetres) {
    doc.SetUnitCodes(0, 0, 0);
    doc.SetResizeStepChoice(0, 1);
    auto* stock = Select(new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc));
    view.OnMouseMoveAt(10, 40);
    ASSERT_TRUE(commands.Execute(33743));  // the plate's length
    EXPECT_EQ(view.m_nResizeKind, 11);
    MoveTo(30);
    MoveTo(34);
    EXPECT_FLOAT_EQ(stock->GetStockLength(), 15.2f);
    // 4000 pixels are a thousand steps, about 100 m, and would pass the bound from any length
    // above zero.
    MoveTo(4034);
    EXPECT_FLOAT_EQ(stock->GetStockLength(), 100.0f);
    // The same way back would take 100 down to about 0; the plate stops at 1.
    MoveTo(34);
    EXPECT_FLOAT_EQ(stock->GetStockLength(), 1.0f);
    ASSERT_TRUE(commands.Execute(33744));  // the plate's width
    // A new command takes a new reference point, so the 4 pixels from 34 to 30 do not count.
    MoveTo(30);
    MoveTo(-4000);
    EXPECT_FLOAT_EQ(stock->GetStockWidth(), 1.0f);
    EXPECT_FLOAT_EQ(stock->GetStockLength(), 1.0f);
}

TEST_F(ViewModesTest, AKindWithoutBoundsIsNotResized) {
    CGLCube* box = Box(1.0f);
    // Starts away from 1, so a reset of the scale would show as well as a step.
    box->SetScaleX(2.0f);
    ASSERT_TRUE(commands.Execute(33747));  // boxes give no bounds for their scales
    MoveTo(0);
    MoveTo(40);
    MoveTo(0);
    EXPECT_FLOAT_EQ(box->GetScaleX(), 2.0f);
    EXPECT_TRUE(Labels().empty());
    // Nothing selected: the moves only take the reference point.
    doc.ClearSelection();
    ASSERT_TRUE(commands.Execute(33740));
    MoveTo(0);
    MoveTo(40);
    // The reference follows the mouse even with no device to resize, so a device selected later
    // would not jump by the distance moved before.
    EXPECT_EQ(view.m_ptResizeLast[0], 40);
    EXPECT_FLOAT_EQ(box->GetLength(), 1.0f);
}

TEST_F(ViewModesTest, StepsAndLabelsFollowTheLengthUnit) {
    // One unit code and one step choice, with the step in metres they give and the number a label
    // shows for 2 m.
    struct Case {
        int unit, choice;
        float step;
        double label;  // of the value 2.0
    };
    // The labels are 2.0 divided by the size of the unit: 2 / 0.0254 = 78.740156 and 2 / 0.305 =
    // 6.5573766. The steps scale with the same size, so choice 2 of unit 3 is a tenth of 0.0254
    // and choice 5 of unit 4 is ten times 0.305.
    const Case cases[] = {
        {0, 1, 0.1f, 2000.0},         {0, 2, 0.01f, 2000.0},      {1, 3, 1.0f, 200.0},
        {2, 1, 1.0f, 2.0},            {2, 2, 0.1f, 2.0},          {2, 0, 10.0f, 2.0},
        {3, 1, 0.0254f, 78.740156},   {3, 2, 0.00254f, 78.740156}, {4, 1, 0.305f, 6.5573766},
        {4, 5, 3.05f, 6.5573766},     {5, 1, 1.0f, 2.0},
    };
    for (const Case& c : cases) {
        doc.SetUnitCodes(c.unit, 0, 0);
        doc.SetResizeStepChoice(0, c.choice);
        EXPECT_FLOAT_EQ(view.GetResizeStep(1), c.step) << c.unit << "/" << c.choice;
        EXPECT_FLOAT_EQ(view.GetResizeStep(14), c.step) << c.unit << "/" << c.choice;  // the branch angle too
        EXPECT_NEAR(view.ResizeValueForLabel(1, 2.0f), c.label, 1e-4) << c.unit;
        // Kinds 10 and 5 are an angle and a scale; their labels keep the plain value whichever
        // length unit is set.
        EXPECT_DOUBLE_EQ(view.ResizeValueForLabel(10, 2.0f), 2.0);
        EXPECT_DOUBLE_EQ(view.ResizeValueForLabel(5, 2.0f), 2.0);
    }
    for (auto [choice, angle, scale] : {std::tuple{1, 1.0f, 0.5f}, {2, 0.1f, 0.1f}, {3, 10.0f, 1.0f}}) {
        // The same choice number goes to both groups, yet choice 1 means 1.0 for an angle and 0.5
        // for a scale, so a mix-up of the two tables would show.
        doc.SetResizeStepChoice(1, choice);
        doc.SetResizeStepChoice(2, choice);
        EXPECT_FLOAT_EQ(view.GetResizeStep(10), angle);
        EXPECT_FLOAT_EQ(view.GetResizeStep(6), scale);
    }
}

TEST_F(ViewModesTest, RotateAndResizeCommandsEndEachOther) {
    Box(1.0f);
    ASSERT_TRUE(commands.Execute(33742));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ROTATE_BY_MOUSE));
    EXPECT_EQ(view.m_bResizeMode, 0);
    // Starting the rotation clears the kind as well as the mode flag, so no earlier kind stays
    // behind.
    EXPECT_EQ(view.m_nResizeKind, 0);
    EXPECT_EQ(view.m_bRotateByMouse, 1);
    ASSERT_TRUE(commands.Execute(33813));
    EXPECT_EQ(view.m_bRotateByMouse, 0);
    EXPECT_EQ(view.m_nResizeKind, 15);
    // With this flag set the next move only takes the reference point.
    EXPECT_EQ(view.m_bResizeFirstMove, 1);
}

}  // namespace
