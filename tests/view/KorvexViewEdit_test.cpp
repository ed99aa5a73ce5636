// Picking and editing in the 3D view, driven by mouse and key events on a rendered view: the
// nearest hit, selection by click, Shift-click and rubber band, dragging devices over the floor,
// the camera's orbit and zoom, the keys, connecting and putting loads onto devices by clicking.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "common/TestViewWindow.h"
#include "core/GLCube.h"
#include "devices/storage/GLEditLocationBox.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

namespace {

// FindNearestHit is fed hand-built GL selection buffers, so this test needs no context or
// document. Between records of equal minimum depth the later one wins, as the first two cases
// show.
TEST(PickHitTest, NearestRecordWinsAndTheLastOfEquallyNearOnes) {
    struct Case {
        // Each record is laid out as GL writes it: the number of names, the minimum and maximum
        // depth, then the names themselves. The first name is the element's number and the second,
        // if there is one, its sub-part.
        std::vector<unsigned> buffer;
        int hits;
        unsigned number, subName;
    };
    const Case cases[] = {
        // (min depth: names): (100: 5), (100: 7, 2), (200: 9) -> 7 with sub-part 2.
        {{1, 100, 150, 5, 2, 100, 150, 7, 2, 1, 200, 250, 9}, 3, 7, 2},
        // (100: 5, 3), (100: 7) -> 7, the sub-part of the earlier winner stays.
        {{2, 100, 150, 5, 3, 1, 100, 150, 7}, 2, 7, 3},
        // A farther record after the nearest changes nothing.
        {{1, 50, 60, 4, 2, 90, 95, 8, 1}, 2, 4, 0},
    };
    for (const Case& c : cases) {
        const auto hit = CKorvexView::FindNearestHit(c.hits, c.buffer.data(), int(c.buffer.size()));
        EXPECT_TRUE(hit.found);
        EXPECT_EQ(hit.number, c.number);
        EXPECT_EQ(hit.subName, c.subName);
    }
    // Zero hits must give a result with found unset, without the null buffer being touched.
    EXPECT_FALSE(CKorvexView::FindNearestHit(0, nullptr, 0).found);
    // A record that claims more names than the buffer holds is not read; an overflowed buffer
    // (-1 hits) is read as far as its records are whole.
    const unsigned broken[] = {1, 10, 20, 3, 1000, 5, 6};
    // The first record {1, 10, 20, 3} is whole and gives number 3. The second claims 1000 names
    // where only 5 and 6 are left, so its nearer depth must not be trusted and reading stops
    // there.
    auto hit = CKorvexView::FindNearestHit(2, broken, 7);
    EXPECT_EQ(hit.number, 3u);
    hit = CKorvexView::FindNearestHit(-1, broken, 7);
    EXPECT_EQ(hit.number, 3u);
}

// A view of a document on the test program's context, looking straight down at the origin.
class ViewEditTest : public ::testing::Test {
protected:
    // The camera is set and rendered last, once the view has its document and host.
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
        // The host is registered through a plain pointer to a member of this fixture, which is why
        // TearDown clears it before the member is destroyed.
        SetUiHost(&ui);
        OpenTestView(view, doc, host);
        LookDown(40.0f);
    }
    void TearDown() override {
        SetUiHost(nullptr);
        // m_gl is assigned only after the GL check in SetUp, so it is still null when the set-up
        // ended there. Otherwise a GL error left behind by the events or renders fails the test
        // that caused it.
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
    // The camera fields are written directly and then rendered, so that window points worked out
    // afterwards belong to the new camera. Tests that change the camera before calling At follow
    // the same order.
    void LookDown(float distance) {
        view.m_fElevation = 90.0f;
        view.m_fAzimuth = 0.0f;
        view.m_fDistance = distance;
        view.Render(1);
    }
    // A box of size s with its lower corner at (x, y, z); its number is n.
    CGLCube* Cube(int n, float x, float y, float z, float s = 1.0f) {
        // The number given here is the one the document and the hit records know the box by, so it
        // has to differ between the elements of one test.
        auto* c = new CGLCube(x, y, z, FormatString("CUBE_%05d", n), "", n, s, s, s, 1, 1, 1, nullptr, &doc);
        doc.AddElement(c, TRUE);
        return c;
    }
    CGLConveyer* Conveyor(int n, float x, float z = 0.0f) {
        auto* c = new CGLConveyer(x, 0.0f, z, FormatString("CONVEYER_%05d", n), n, &doc);
        doc.AddElement(c, TRUE);
        return c;
    }
    // The window point (y down) of a world point.
    std::pair<int, int> At(float x, float y, float z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, y, z, wx, wy));
        return {int(std::lround(wx)), int(std::lround(wy))};
    }
    // The move before the press puts the cursor at the point first, as a real mouse would, so the
    // press does not start from the position of an earlier event.
    void Click(std::pair<int, int> p, UINT flags = 0) {
        view.OnMouseMove(flags, p.first, p.second);
        view.OnLButtonDown(flags, p.first, p.second);
        view.OnLButtonUp(flags, p.first, p.second);
    }
    void Drag(std::pair<int, int> from, int dx, int dy, int steps = 1) {
        view.OnMouseMove(0, from.first, from.second);
        view.OnLButtonDown(0, from.first, from.second);
        // Multiplying before dividing makes the last move land exactly on the full offset: 40
        // pixels in 4 steps give 10, 20, 30 and 40.
        for (int i = 1; i <= steps; ++i)
            view.OnMouseMove(MK_LBUTTON, from.first + dx * i / steps, from.second + dy * i / steps);
        view.OnLButtonUp(0, from.first + dx, from.second + dy);
    }
    bool Selected(CGLElement* e) { return doc.GetSelection().Find(e) != nullptr; }
    // Tests compare this with a count taken just before the action, so steps recorded while the
    // scene was being built do not matter.
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }

    GlTestContext* m_gl = nullptr;
    ScratchDir dir;
    CHeadlessUiHost ui;
    TestViewHost host;
    CKorvexDoc doc;
    // Members are destroyed from the last to the first, so the view goes before the document and
    // the host it was opened with. Keep it below them.
    CKorvexView view;
};

TEST_F(ViewEditTest, ClickSelectsTheNearerBoxShiftClickAddsAndTogglesAndTexturedBoxesNeedTheOption) {
    // The upper box is nearer to the eye; it comes first in the model list, so the buffer order
    // alone would not pick it.
    CGLCube* upper = Cube(1, -0.5f, 2.0f, -0.5f);
    CGLCube* lower = Cube(2, -0.5f, 0.0f, -0.5f);
    CGLCube* aside = Cube(3, 3.0f, 0.0f, 3.0f);
    // Textured boxes cannot be picked while the option is off.
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~0x2);
    Click(At(0, 3, 0));
    EXPECT_EQ(doc.GetSelectedCount(), 0);

    // Bit 0x2 of the display value is the option that lets textured boxes be picked. The same
    // click as before now finds one.
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    Click(At(0, 3, 0));
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_TRUE(Selected(upper));
    EXPECT_FALSE(Selected(lower));
    EXPECT_NEAR(view.m_fPickHeight, 3.0f, 0.05f);  // the upper box's top

    // Shift is reported both as the host's key state and as the flag of the mouse event, just as a
    // real key press would show in both.
    ui.SetKeyHeld(UiKey::Shift, true);
    Click(At(3.5f, 1, 3.5f), MK_SHIFT);
    EXPECT_TRUE(Selected(upper));
    EXPECT_TRUE(Selected(aside));
    Click(At(0, 3, 0), MK_SHIFT);  // toggled out
    EXPECT_FALSE(Selected(upper));
    // Leaving the selection must also take the highlight off the element; otherwise it would still
    // be drawn as selected.
    EXPECT_EQ(upper->GetHighlightCode(), 0);
    ui.SetKeyHeld(UiKey::Shift, false);

    // A click beside every box clears the selection.
    Click(At(-8, 0, -8));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(view.m_pLastHit, nullptr);
}

TEST_F(ViewEditTest, LocationBoxesArePickedWhileTexturedBoxPickingIsOff) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~0x2);
    CGLCube* cube = Cube(1, 3.0f, 0.0f, 3.0f);
    auto* box = new CGLEditLocationBox(-0.5f, 0.0f, -0.5f, "EDIT_00002", "", 2, 1.0f, 1.0f, 1.0f, 0.8f, 0.1f, 0.1f,
                                       nullptr, &doc);
    doc.AddElement(box, TRUE);
    // The click on the plain box shows that the option really is off; the location box is then
    // picked under the same setting.
    Click(At(3.5f, 1, 3.5f));
    EXPECT_FALSE(Selected(cube));
    Click(At(0, 1, 0));
    EXPECT_TRUE(Selected(box));
}

TEST_F(ViewEditTest, RubberBandSelectsTheBoxesInsideOnTheCurrentFloorOnly) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    CGLCube* a = Cube(1, -3.0f, 0.0f, -3.0f);
    CGLCube* b = Cube(2, 1.0f, 0.0f, 1.0f);
    CGLCube* outside = Cube(3, 6.0f, 0.0f, 6.0f);
    // A new element lands on the floor that is current when it is added. This box lies inside the
    // band's rectangle on the screen, so only its floor can keep it out of the selection.
    doc.SetCurrentFloor(1);
    CGLCube* upstairs = Cube(4, 0.0f, 0.0f, -1.0f);
    doc.SetCurrentFloor(0);
    CCommandTable commands;
    view.AddViewCommands(commands);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RUBBER_BAND));
    EXPECT_EQ(commands.Update(CKorvexView::ID_RUBBER_BAND).m_nCheck, 1);
    // The band runs over the floor from (-4, -4) to (3, 3). It takes in the boxes at -3 to -2 and
    // at 1 to 2, while the one starting at 6 stays well outside.
    auto from = At(-4, 0, -4), to = At(3, 0, 3);
    view.OnLButtonDown(0, from.first, from.second);
    // The mouse is captured from the press to the release, so the band still gets its end when the
    // cursor leaves the window.
    EXPECT_TRUE(host.captured);
    view.OnMouseMove(MK_LBUTTON, to.first, to.second);
    EXPECT_EQ(view.m_rcRubberBand[2], to.first);
    view.OnLButtonUp(0, to.first, to.second);
    EXPECT_FALSE(host.captured);
    // The release ends the mode, so the next drag is an ordinary one unless the command is given
    // again.
    EXPECT_EQ(view.m_bRubberBand, 0);
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(b));
    EXPECT_FALSE(Selected(outside));
    EXPECT_FALSE(Selected(upstairs));
    // The element the name tip shows is one the band took, not the one upstairs that it passed over.
    ASSERT_NE(view.m_pLastHit, nullptr);
    EXPECT_TRUE(Selected(view.m_pLastHit)) << view.m_pLastHit->GetName();
}

TEST_F(ViewEditTest, DraggingAConveyorMovesItByTheCursorsGroundPointsAsOneUndoStep) {
    LookDown(20.0f);
    CGLConveyer* conveyor = Conveyor(1, 0.0f);
    float cx = 0, cy = 0, cz = 0;
    // The conveyor is gripped at its centre, wherever that lies relative to its X and Z.
    conveyor->GetCenterPosition(&cx, &cy, &cz);
    const auto start = At(cx, cy, cz);
    const float x0 = conveyor->GetX(), z0 = conveyor->GetZ();
    const int undo = UndoCount();

    // Four moves are sent so that the test can tell one undo step for the whole drag from one step
    // per move.
    Drag(start, 40, 0, 4);
    ASSERT_TRUE(Selected(conveyor));
    double from[3], to[3];
    // The expected shift is measured on the plane at the height that was picked, not on the floor.
    // In perspective the same 40 pixels cover less ground on a higher plane, so a plane at height
    // 0 would give too large a value.
    ASSERT_TRUE(view.WindowPointToPlane(start.first, start.second, view.m_fPickHeight, from));
    ASSERT_TRUE(view.WindowPointToPlane(start.first + 40, start.second, view.m_fPickHeight, to));
    // This guards the comparisons below, which would also hold if neither the device nor the
    // cursor's ground point had moved.
    EXPECT_GT(to[0] - from[0], 0.1);
    EXPECT_NEAR(conveyor->GetX() - x0, to[0] - from[0], 0.001);
    EXPECT_NEAR(conveyor->GetZ() - z0, to[2] - from[2], 0.001);
    EXPECT_EQ(UndoCount(), undo + 1);
    doc.Undo();
    EXPECT_FLOAT_EQ(conveyor->GetX(), x0);
    EXPECT_FLOAT_EQ(conveyor->GetZ(), z0);

    // Without the move-by-drag option only a held space bar moves it.
    doc.SetDisplayValueB(doc.GetDisplayValueB() & ~0x1);
    const float x1 = conveyor->GetX();
    Drag(start, 40, 0);
    EXPECT_FLOAT_EQ(conveyor->GetX(), x1);
    // The view learns of the held space bar from its own key events, so the key-up below is needed
    // to end that state.
    view.OnKeyDown(VK_SPACE);
    Drag(start, 40, 0);
    EXPECT_GT(conveyor->GetX(), x1 + 0.1f);
    view.OnKeyUp(VK_SPACE);
}

TEST_F(ViewEditTest, ADragStopsAtTheFloorsBoundMeasuredFromTheFloorsPosition) {
    LookDown(60.0f);
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    CGLCube* box = Cube(1, 19.0f, 0.0f, 0.0f);
    const auto start = At(19.5f, 1.0f, 0.5f);
    Click(start);
    ASSERT_TRUE(Selected(box));
    view.OnLButtonDown(0, start.first, start.second);
    // A few pixels at this distance are several metres: the third move passes x = 20.
    view.OnMouseMove(MK_LBUTTON, start.first + 40, start.second);
    // The box begins at x = 19 and would go past the bound in this one move. It is set exactly
    // onto 20, and the drag is over before the button is released.
    EXPECT_FLOAT_EQ(box->GetX(), 20.0f);
    EXPECT_EQ(view.m_bLButtonDown, 0);
    view.OnLButtonUp(0, start.first + 40, start.second);

    // A floor placed away from the origin has its bounds around its own centre.
    CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(0);
    // With the centre at 100 the upper bound becomes 100 + 20 = 120. The box at 105 is then well
    // inside, although it is far beyond 20 when measured from the origin.
    plate.centerX = 100.0;
    doc.SetFloorPlate(0, plate);
    box->SetX(105.0f);
    // The camera's target is moved along with the box and rendered, so that the box is in the
    // window when At looks for it.
    view.m_fNextTargetX = 105.0f;
    view.Render(1);
    const auto there = At(105.5f, 1.0f, 0.5f);
    // No click is needed here because the box is still selected from the first half.
    view.OnLButtonDown(0, there.first, there.second);
    view.OnMouseMove(MK_LBUTTON, there.first + 10, there.second);
    EXPECT_GT(box->GetX(), 105.0f);
    EXPECT_LE(box->GetX(), 120.0f);
    // The drag is still active. Had the bound been taken from the origin, this move would have
    // ended it as above.
    EXPECT_EQ(view.m_bLButtonDown, 1);
    view.OnLButtonUp(0, there.first + 10, there.second);
}

TEST_F(ViewEditTest, OrthographicDragsRaiseInTheFrontAndRunBackwardsInTheRear) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    CGLCube* box = Cube(1, -0.5f, 0.0f, -0.5f);
    view.m_bOrtho = 1;
    view.m_fDistance = 10.0f;
    view.m_nProjection = CKorvexView::PROJ_FRONT;
    view.Render(1);
    auto p = At(0, 0.5f, 0);
    // Window y grows downwards, so -20 is a drag up the screen. In the front view that changes the
    // height and must leave x alone.
    Drag(p, 0, -20);
    EXPECT_GT(box->GetY(), 0.1f);
    EXPECT_NEAR(box->GetX(), -0.5f, 1e-5);

    // The box goes back to the floor so that the point (0, 0.5, 0) lies on it again for the second
    // grip.
    box->SetY(0.0f);
    view.m_nProjection = CKorvexView::PROJ_REAR;
    view.Render(1);
    p = At(0, 0.5f, 0);
    Drag(p, 20, 0);
    // Seen from behind, right on the screen is towards smaller x, so a drag to the right must take
    // the box below its starting -0.5.
    EXPECT_LT(box->GetX(), -0.6f);
}

TEST_F(ViewEditTest, ADragOverEmptyFloorOrbitsOneDegreePerTwoPixels) {
    // This test adds no elements, so the press cannot grip anything and the drag turns the camera.
    const auto empty = At(-8, 0, -8);
    view.m_fAzimuth = 30.0f;
    view.m_fElevation = 60.0f;
    view.OnLButtonDown(0, empty.first, empty.second);
    view.OnMouseMove(MK_LBUTTON, empty.first + 40, empty.second);
    // 40 pixels to the right take 40 / 2 = 20 degrees off the azimuth: 30 - 20 = 10.
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 10.0f);
    EXPECT_FLOAT_EQ(view.m_fElevation, 60.0f);
    // 10 pixels down raise the eye by 5 degrees.
    view.OnMouseMove(MK_LBUTTON, empty.first + 40, empty.second + 10);
    EXPECT_FLOAT_EQ(view.m_fElevation, 65.0f);
    // Within two pixels nothing turns and the reference point stays.
    view.OnMouseMove(MK_LBUTTON, empty.first + 41, empty.second + 10);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 10.0f);
    view.OnMouseMove(MK_LBUTTON, empty.first + 42, empty.second + 10);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 9.0f);
    view.OnLButtonUp(0, empty.first + 42, empty.second + 10);
}

TEST_F(ViewEditTest, EscapeEndsTheModesAndTheArrowsZoom) {
    CGLConveyer* a = Conveyor(1, 0.0f);
    doc.SelectElement(a);
    doc.GetHighlightList().AddTail(a);
    // All the modes are switched on together, although commands would not normally do so, to show
    // that one Escape ends every one of them.
    view.m_bConnectMode = view.m_bPutOntoMode = view.m_bKindSorter = 1;
    view.m_nPickMode = 2;
    view.OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(doc.GetHighlightList().IsEmpty());
    EXPECT_EQ(view.m_bConnectMode + view.m_bPutOntoMode + view.m_bKindSorter + view.m_nPickMode, 0);
    view.m_fDistance = 10.0f;
    view.OnKeyDown(VK_UP);
    // Up multiplies the distance by 0.8 and Down by 1.2, so the two do not cancel out: 10 becomes
    // 8 and then 9.6, not 10.
    EXPECT_FLOAT_EQ(view.m_fDistance, 8.0f);
    view.OnKeyDown(VK_DOWN);
    EXPECT_FLOAT_EQ(view.m_fDistance, 9.6f);
    view.OnKeyDown(VK_F4);
    EXPECT_TRUE(doc.IsRunning());
    view.OnKeyDown(VK_F4);
    EXPECT_FALSE(doc.IsRunning());
}

TEST_F(ViewEditTest, DeleteRemovesTheSelectionAsOneUndoStepUnlessConnectingAndDefersWhileRunning) {
    CGLConveyer* a = Conveyor(1, 0.0f);
    CGLConveyer* b = Conveyor(2, 3.0f);
    CGLConveyer* c = Conveyor(3, 6.0f);
    // The link is stored at both ends, so it is set at both by hand here and checked at both after
    // the undo.
    a->SetNextDevice(b);
    b->SetPreviousDevice(a);
    doc.SelectElement(a);
    doc.SelectElement(b);
    view.m_bConnectMode = 1;
    // While connecting, Delete is ignored even though two devices are selected.
    view.OnKeyDown(VK_DELETE);
    EXPECT_EQ(doc.GetModelList().GetCount(), 3);
    view.m_bConnectMode = 0;

    const int undo = UndoCount();
    view.OnKeyDown(VK_DELETE);
    EXPECT_EQ(doc.GetModelList().GetCount(), 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    doc.Undo();
    ASSERT_EQ(doc.GetModelList().GetCount(), 3);
    // Undo has to bring back the same objects, not copies, because a and b are still used through
    // their old pointers. Their links to each other must return with them.
    EXPECT_EQ(a->GetNextDevice(), b);
    EXPECT_EQ(b->GetPreviousDevice(), a);

    doc.ClearSelection();
    doc.SelectElement(c);
    doc.SetRunning(TRUE);
    view.OnKeyDown(VK_DELETE);
    // During a run the element stays in the model list and is only entered in the deferred list,
    // so the simulation does not lose a device in the middle of its work.
    EXPECT_EQ(doc.GetModelList().GetCount(), 3);
    EXPECT_EQ(doc.GetDeferredList().GetCount(), 1);
    doc.SetRunning(FALSE);
}

TEST_F(ViewEditTest, ConnectModeConnectsTheSelectionToTheClickedDeviceAsOneUndoStep) {
    LookDown(20.0f);
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 0.0f);
    float cx = 0, cy = 0, cz = 0;
    // The later clicks on the target use this centre, so it is taken once while the camera stays
    // where it is.
    b->GetCenterPosition(&cx, &cy, &cz);
    doc.SelectElement(a);
    CCommandTable commands;
    view.AddViewCommands(commands);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECT_TO_NEXT));
    EXPECT_EQ(view.m_bConnectMode, 1);

    // Beside every device: the message, and the mode stays.
    Click(At(6, 0, 6));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, CString("当前选择的位置没有设备，请重新选择设备。"));
    EXPECT_EQ(view.m_bConnectMode, 1);
    EXPECT_EQ(a->GetNextDevice(), nullptr);

    const int undo = UndoCount();
    Click(At(cx, cy, cz));
    // A successful connection ends the mode and clears the selection. It changes both devices but
    // counts as one undo step, and undoing it must free both ends.
    EXPECT_EQ(a->GetNextDevice(), b);
    EXPECT_EQ(view.m_bConnectMode, 0);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(UndoCount(), undo + 1);
    doc.Undo();
    EXPECT_EQ(a->GetNextDevice(), nullptr);
    EXPECT_EQ(b->GetPreviousDevice(), nullptr);

    // With Shift held every selected device connects and the mode stays for further targets.
    CGLConveyer* c = Conveyor(3, 3.0f);
    // The undo above may have left a different selection, so it is built anew with two sources for
    // one target.
    doc.ClearSelection();
    doc.SelectElement(a);
    doc.SelectElement(c);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CONNECT_TO_NEXT));
    ui.SetKeyHeld(UiKey::Shift, true);
    Click(At(cx, cy, cz), MK_SHIFT);
    ui.SetKeyHeld(UiKey::Shift, false);
    // Two devices may have the same next device, so the second connection does not replace the
    // first.
    EXPECT_EQ(a->GetNextDevice(), b);
    EXPECT_EQ(c->GetNextDevice(), b);
    EXPECT_EQ(view.m_bConnectMode, 1);
    // The target stays marked in the second highlight list while the mode goes on, and Escape must
    // empty that list along with ending the mode.
    EXPECT_TRUE(doc.GetSecondHighlightList().Find(b));
    EXPECT_EQ(b->GetHighlightCode(), 5);
    view.OnKeyDown(VK_ESCAPE);
    EXPECT_EQ(view.m_bConnectMode, 0);
    EXPECT_TRUE(doc.GetSecondHighlightList().IsEmpty());
}

TEST_F(ViewEditTest, PutOntoMovesAPalletToTheClickedConveyorAndIgnoresASelectionWithoutLoad) {
    LookDown(20.0f);
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 0.0f);
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00003", 3, &doc, nullptr);
    pallet->SetDrawable(0);
    doc.AddElement(pallet, 1);
    // The load has to sit on a carrier first, since putting it onto another device moves it away
    // from there.
    ASSERT_TRUE(a->AcceptLoad(pallet));
    float cx = 0, cy = 0, cz = 0;
    b->GetCenterPosition(&cx, &cy, &cz);

    // Nothing selected: nothing happens.
    CCommandTable commands;
    view.AddViewCommands(commands);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_PUT_ONTO));
    Click(At(cx, cy, cz));
    // The click hits a valid target, so only the empty selection can be the reason the pallet
    // stays on its first conveyor.
    EXPECT_EQ(pallet->GetParent(), a);

    doc.SelectElement(pallet);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_PUT_ONTO));
    Click(At(cx, cy, cz));
    EXPECT_EQ(pallet->GetParent(), b);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(view.m_bPutOntoMode, 0);
}

TEST_F(ViewEditTest, RightClickWithSeveralSelectedOpensTheSelectionMenu) {
    CGLConveyer* a = Conveyor(1, -3.0f);
    CGLConveyer* b = Conveyor(2, 0.0f);
    doc.SelectElement(a);
    doc.SelectElement(b);
    view.OnRButtonDown(0, 30, 40);
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0].subMenu, 1);
    EXPECT_EQ(host.menus[0].x, 30);
    // The lookup reports a failure for an id the menu does not hold. Without that, the returned
    // false would let an expectation of a disabled item pass for an item that is missing.
    auto state = [&](UINT id) {
        for (const CCmdUI& ui : host.menus[0].states)
            if (ui.m_nID == id) return ui.m_bEnabled;
        ADD_FAILURE() << id;
        return false;
    };
    EXPECT_TRUE(state(32870));
    EXPECT_FALSE(state(33303));
    EXPECT_FALSE(state(33679));

    // Grouped and all selected again: one item, the group the last one selected. The group's
    // sheet can be opened; its own device menu cannot.
    doc.OnGroup();
    ASSERT_NE(a->GetGroup(), nullptr);
    doc.OnSelectAll();
    // The two devices are both selected but count as one item because they share a group, so this
    // menu differs from the first one.
    ASSERT_EQ(doc.CountSelectedItems(), 1);
    ASSERT_TRUE(doc.GetCurrentElement()->IsGroup());
    view.OnRButtonDown(0, 30, 40);
    ASSERT_EQ(host.menus.size(), 2u);
    auto stateNow = [&](UINT id) {
        for (const CCmdUI& ui : host.menus[1].states)
            if (ui.m_nID == id) return ui.m_bEnabled;
        ADD_FAILURE() << id;
        return false;
    };
    EXPECT_TRUE(stateNow(33679));
    EXPECT_FALSE(stateNow(33303));
    // Chosen, it opens the group's sheet.
    CCommandTable commands;
    view.AddViewCommands(commands);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_GROUP_PROPERTIES));
    EXPECT_EQ(ui.OpenSheets().size(), 1u);

    // Nothing opens while connect mode is on.
    view.m_bConnectMode = 1;
    // The count stays at the two menus opened before.
    view.OnRButtonDown(0, 30, 40);
    EXPECT_EQ(host.menus.size(), 2u);
}

TEST_F(ViewEditTest, MiddleDragPansTheGroundPointWithTheMouseAndRightDoubleClickCentresThere) {
    LookDown(20.0f);
    view.m_fElevation = 60.0f;
    view.Render(1);
    const int x = 64, y = 64;
    double before[3], after[3];
    // The ground point is taken before the drag, with the camera tilted to 60 degrees, so that
    // movement in x and in z are both put to the test.
    ASSERT_TRUE(view.WindowPointToPlane(x, y, 0.0, before));
    view.OnMButtonDown(MK_MBUTTON, x, y);
    view.OnMouseMove(MK_MBUTTON, x + 20, y + 10);
    view.OnMButtonUp(0, x + 20, y + 10);
    EXPECT_EQ(view.m_bMButtonDown, 0);
    // The point that was under the cursor is under it again.
    ASSERT_TRUE(view.WindowPointToPlane(x + 20, y + 10, 0.0, after));
    EXPECT_NEAR(after[0], before[0], 0.01);
    EXPECT_NEAR(after[2], before[2], 0.01);

    double ground[3];
    // The point must be worked out before the double click, because the click moves the camera and
    // the same pixel then shows another place.
    ASSERT_TRUE(view.WindowPointToPlane(20, 100, 0.0, ground));
    view.OnRButtonDblClk(0, 20, 100);
    EXPECT_NEAR(view.m_fTargetX, ground[0], 1e-3);
    EXPECT_NEAR(view.m_fTargetZ, ground[2], 1e-3);
}

// An element that makes copies of itself.
class CopyableElement : public CGLElement {
public:
    explicit CopyableElement(CKorvexDoc* doc) { m_pDocument = doc; }
    // The copy receives only the document; its name, number and position are left at their
    // defaults.
    CGLElement* CreateInstance() override { return new CopyableElement(m_pDocument); }
};

TEST_F(ViewEditTest, DuplicatesFollowTheMouseOverTheFloorUntilTheNextClick) {
    LookDown(20.0f);
    auto* pallet = new CopyableElement(&doc);
    doc.AddElement(pallet, TRUE);
    doc.SelectElement(pallet);
    view.OnDuplicateSelection();
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    auto* copy = static_cast<CGLElement*>(doc.GetSelection().GetHead());
    // The duplicate replaces the original in the selection, so the moves that follow act on the
    // copy alone.
    ASSERT_NE(copy, pallet);
    EXPECT_EQ(doc.GetModelList().GetCount(), 2);
    EXPECT_EQ(view.m_bFollowMouse, 1);
    view.OnMouseMove(0, 64, 64);
    // The position is read after the first move, so whatever jump brings the copy to the cursor is
    // left out of the 20-pixel shift measured below.
    const float x0 = copy->GetX();
    view.OnMouseMove(0, 84, 64);
    double from[3], to[3];
    ASSERT_TRUE(view.WindowPointToPlane(64, 64, 0.0, from));
    ASSERT_TRUE(view.WindowPointToPlane(84, 64, 0.0, to));
    EXPECT_NEAR(copy->GetX() - x0, to[0] - from[0], 0.001);
    EXPECT_FLOAT_EQ(pallet->GetX(), 0.0f);
    // The click puts it down: further moves leave it.
    view.OnLButtonDown(0, 84, 64);
    view.OnLButtonUp(0, 84, 64);
    EXPECT_EQ(view.m_bFollowMouse, 0);
    const float placed = copy->GetX();
    view.OnMouseMove(0, 100, 64);
    EXPECT_FLOAT_EQ(copy->GetX(), placed);
}

// A device that has room for any load and takes none, and a carrier that will not take its load
// back.
class RefusingDevice : public CGLElement {
public:
    RefusingDevice(int number, CKorvexDoc* doc) {
        m_nNumber = number;
        m_strName = FormatString("DEVICE_%05d", number);
        m_pDocument = doc;
    }
    // The generous space gets the load past a check for room, so the refusal comes only from
    // AcceptLoad.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

TEST_F(ViewEditTest, ALoadThatNeitherTargetNorCarrierTakesStaysWithItsCarrier) {
    auto* carrier = new RefusingDevice(1, &doc);
    auto* target = new RefusingDevice(2, &doc);
    doc.AddElement(carrier, TRUE);
    doc.AddElement(target, TRUE);
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00003", 3, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    // Parent and child list are filled in directly because this carrier's AcceptLoad would refuse
    // the pallet.
    pallet->SetParent(carrier);
    carrier->GetChildList()->AddTail(pallet);
    doc.SelectElement(pallet);
    view.m_bPutOntoMode = 1;
    // ProcessHits is called without a click before it, so the flag for a pending pick is set by
    // hand. The single record names element 2, the target.
    view.m_bPickRequest = 1;
    const unsigned hits[] = {1, 100, 200, 2};
    view.ProcessHits(1, hits);
    // The mode ends although the move failed, but the selection is kept, unlike after a successful
    // move.
    EXPECT_EQ(view.m_bPutOntoMode, 0);
    EXPECT_EQ(pallet->GetParent(), carrier);
    EXPECT_TRUE(carrier->GetChildList()->Find(pallet));
    EXPECT_TRUE(pallet->IsDrawable());
    EXPECT_EQ(doc.GetSelectedCount(), 1);

    // A selected element without a carrier is put nowhere.
    doc.ClearSelection();
    doc.SelectElement(target);
    view.m_bPutOntoMode = 1;
    view.m_bPickRequest = 1;
    const unsigned onCarrier[] = {1, 100, 200, 1};
    view.ProcessHits(1, onCarrier);
    EXPECT_TRUE(carrier->GetChildList()->Find(pallet));
    // The count of one shows that the pallet was not listed twice and that the selected device was
    // not added as a load.
    EXPECT_EQ(carrier->GetChildList()->GetCount(), 1);
}

TEST_F(ViewEditTest, ReselectArmedRubberBandHighlightsTheOldSelectionAndOpensTheRangeMenu) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    CGLCube* a = Cube(1, -3.0f, 0.0f, -3.0f);
    CGLCube* b = Cube(2, 1.0f, 0.0f, 1.0f);
    doc.SelectElement(a);
    view.m_bConnectMode = 1;
    // Arming the band while something is selected sets pick mode 1 and ends connect mode, so the
    // coming press starts a band and not a connection.
    view.OnRubberBand();
    EXPECT_EQ(view.m_nPickMode, 1);
    EXPECT_EQ(view.m_bConnectMode, 0);
    auto from = At(0, 0, 0), to = At(3, 0, 3);
    view.OnLButtonDown(0, from.first, from.second);
    // The press already moves the old selection to the highlight list, so it stays visible while
    // the new one is drawn. The band from (0, 0) to (3, 3) then takes only the second box.
    EXPECT_TRUE(doc.GetHighlightList().Find(a));
    view.OnMouseMove(MK_LBUTTON, to.first, to.second);
    view.OnLButtonUp(0, to.first, to.second);
    EXPECT_TRUE(Selected(b));
    EXPECT_FALSE(Selected(a));
    EXPECT_EQ(view.m_nPickMode, 2);
    ASSERT_FALSE(host.menus.empty());
    EXPECT_EQ(host.menus.back().subMenu, 132);
}

// ---- Without drawing --------------------------------------------------------------------------

class ViewWheelTest : public ::testing::Test {
protected:
    // These tests need no GL context, window or UI host: the document alone is enough for the
    // wheel and the commands used here.
    void SetUp() override { view.SetDocument(&doc); }
    ScratchDir dir;
    CKorvexDoc doc;
    CKorvexView view;
};

TEST_F(ViewWheelTest, WheelZoomsPastTheThresholdWithinItsLimits) {
    struct Case {
        int delta;
        float distance, expected;
    };
    // One notch in multiplies the distance by 0.6 and one out by 1.4. The limits are checked
    // against the distance before the step, so 279 may still grow to 390.6, while 280 and 2 stay
    // as they are. A delta of 100 is under the threshold both ways.
    const Case cases[] = {
        {120, 10.0f, 6.0f}, {120, 2.0f, 2.0f}, {100, 10.0f, 10.0f}, {-100, 10.0f, 10.0f},
        {-120, 279.0f, 390.6f}, {-120, 280.0f, 280.0f},
    };
    for (const Case& c : cases) {
        view.m_fDistance = c.distance;
        EXPECT_EQ(view.OnMouseWheel(0, c.delta, 0, 0), 1);
        EXPECT_FLOAT_EQ(view.m_fDistance, c.expected) << c.delta << " at " << c.distance;
    }
}

TEST_F(ViewWheelTest, WheelHeightModeLiftsTheSelectionAsOneUndoStep) {
    auto* a = new CGLConveyer(0, 0, 0, "CONVEYER_00001", 1, &doc);
    auto* b = new CGLConveyer(3, 0, 0, "CONVEYER_00002", 2, &doc);
    doc.AddElement(a, TRUE);
    doc.AddElement(b, TRUE);
    doc.SelectElement(a);
    doc.SelectElement(b);
    view.m_bWheelHeightMode = 1;
    view.m_fDistance = 10.0f;
    const int undo = doc.GetUndoManager()->GetUndoCount();
    view.OnMouseWheel(0, 120, 0, 0);
    // In this mode a notch raises each selected element by 0.2 and leaves the camera's distance
    // alone.
    EXPECT_FLOAT_EQ(a->GetY(), 0.2f);
    EXPECT_FLOAT_EQ(b->GetY(), 0.2f);
    EXPECT_FLOAT_EQ(view.m_fDistance, 10.0f);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    view.OnMouseWheel(0, 100, 0, 0);  // below the threshold
    EXPECT_FLOAT_EQ(a->GetY(), 0.2f);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 1);
    doc.Undo();
    EXPECT_FLOAT_EQ(a->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetY(), 0.0f);
}

TEST_F(ViewWheelTest, RotationCommandsTurnTheSelectionAsOneUndoStepAndTheHomeViewResetsTheCamera) {
    auto* a = new CGLConveyer(0, 0, 0, "CONVEYER_00001", 1, &doc);
    doc.AddElement(a, TRUE);
    doc.SelectElement(a);
    CCommandTable commands;
    view.AddViewCommands(commands);
    const int undo = doc.GetUndoManager()->GetUndoCount();
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ROTATE_LEFT_90));
    EXPECT_FLOAT_EQ(a->GetYRotation(), 90.0f);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ROTATE_RIGHT_90));
    EXPECT_FLOAT_EQ(a->GetYRotation(), 0.0f);
    // Each command is a step of its own, so a single undo takes back only the right turn and
    // leaves the 90 degrees.
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undo + 2);
    doc.Undo();
    EXPECT_FLOAT_EQ(a->GetYRotation(), 90.0f);
    doc.SelectElement(a);  // undo leaves nothing selected

    // Turning with the mouse: two degrees per pixel upwards, the first move only takes the point.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ROTATE_BY_MOUSE));
    view.OnMouseMove(0, 50, 50);
    view.OnMouseMove(0, 50, 40);
    // The cursor went from y = 50 to 40, ten pixels up, which makes 20 degrees on top of the 90.
    EXPECT_FLOAT_EQ(a->GetYRotation(), 110.0f);
    view.OnLButtonDown(0, 50, 40);  // the click ends the mode
    view.OnLButtonUp(0, 50, 40);
    EXPECT_EQ(view.m_bRotateByMouse, 0);
    // The whole turn by mouse is one step, so one undo returns to the angle from before the mode
    // began.
    doc.Undo();
    EXPECT_FLOAT_EQ(a->GetYRotation(), 90.0f);
    doc.SelectElement(a);

    const int grid = doc.GetDisplayValueB() & 0x100;
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_GRID));
    EXPECT_NE(doc.GetDisplayValueB() & 0x100, grid);
    // The menu's check mark must show the new state, the opposite of the bit saved above.
    EXPECT_EQ(commands.Update(CKorvexView::ID_TOGGLE_GRID).m_nCheck, grid ? 0 : 1);
    EXPECT_TRUE(commands.Update(CKorvexView::ID_EDIT_COPY).m_bEnabled);
    doc.ClearSelection();
    EXPECT_FALSE(commands.Update(CKorvexView::ID_EDIT_COPY).m_bEnabled);

    // The distance and the elevation are the home view's fixed values, whatever the camera was set
    // to before.
    view.m_fDistance = 3.0f;
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_VIEW_ORIGIN));
    EXPECT_FLOAT_EQ(view.m_fDistance, 25.0f);
    EXPECT_FLOAT_EQ(view.m_fElevation, 90.0f);
}

}  // namespace
