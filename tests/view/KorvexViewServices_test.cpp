// The view's services: layer switches, name tips, the commands it hands to the selected element,
// the ground point under the mouse, and the display list of a floor's imported drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/PolygonListEntry.h"
#include "view/KorvexView.h"
#include "wms/GLInTrack.h"

namespace {

// A view that counts its renders without drawing.
class CountingView : public CKorvexView {
public:
    // Returns a count above zero, so callers see a successful render. No GL context is needed, and
    // the tests can check which commands redraw.
    int Render(BOOL) override { return ++renders; }
    int renders = 0;
};

// Connects a counting view, a document and the command table. The services are checked by their
// effect on the view, the document or the selected element, and by how many renders they ask for.
class ViewServicesTest : public ::testing::Test {
protected:
    ViewServicesTest() : scope(ui) {
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(200, 100);
        view.AddViewCommands(commands);
        // Creating and sizing the view may already have rendered, so the count starts again from 0
        // here.
        view.renders = 0;
    }
    // Closes the document in the destructor's body, while the view and the hosts are still there.
    ~ViewServicesTest() override { doc.OnCloseDocument(); }
    // Each element gets the next number and is added without being selected; tests that need a
    // selection make it themselves.
    CGLElement* Add(const char* name) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        doc.AddElement(e, TRUE);
        return e;
    }
    bool Checked(UINT id) { return commands.Update(id).m_nCheck != 0; }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestViewHost host;
    CKorvexDoc doc;
    CountingView view;
    CCommandTable commands;
    int number = 0;
};

// An in-track device whose arrival dialog is noted.
class NotedInTrack : public CGLInTrack {
public:
    // Stands in for the arrival dialog, so the command can be run without a script for a modal
    // window.
    void EditSchedule() override { ++opened; }
    int opened = 0;
};

} // namespace

TEST_F(ViewServicesTest, LayerSwitchesFlipTheirBitAndHandTheMaskToTheDocument) {
    view.m_nLayerMask = 0xFF;
    ASSERT_TRUE(Checked(CKorvexView::ID_LAYER_8));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_LAYER_8));
    // Layer 8 is bit 0x80, and 0xFF without it is 0x7F. The document must hold the same mask as
    // the view.
    EXPECT_EQ(view.m_nLayerMask, 0x7F);
    EXPECT_EQ(doc.GetVisibleLayers(), 0x7F);
    EXPECT_FALSE(Checked(CKorvexView::ID_LAYER_8));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_LAYER_8));
    EXPECT_EQ(view.m_nLayerMask, 0xFF);
    EXPECT_EQ(doc.GetVisibleLayers(), 0xFF);
    // One render for each of the two switches.
    EXPECT_EQ(view.renders, 2);
    // Each switch has its own bit, layer 1 first.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // From an empty mask the command leaves just its own bit: index 0 gives 0x01 and index 7
        // gives 0x80.
        view.m_nLayerMask = 0;
        ASSERT_TRUE(commands.Execute(CKorvexView::kLayerCommands[i]));
        EXPECT_EQ(view.m_nLayerMask, 1 << i);
    }
    EXPECT_EQ(CKorvexView::LayerCommandPrompt(1), CString("在图层1设定的设备的显示/不显示"));
    EXPECT_EQ(CKorvexView::LayerCommandPrompt(8), CString("在图层8设定的设备的显示/显示"));
}

TEST_F(ViewServicesTest, MouseIsStillWithinTenPixelsOfTheClick) {
    view.m_ptClick[0] = 50, view.m_ptClick[1] = 40;
    struct Case {
        UINT flags;
        // The limit is 10 pixels on each axis by itself and includes the 10: (60, 50) is 10 away
        // in both directions and still counts, although the straight distance is about 14. 61, 51
        // and 39 are 11 away on one axis and do not. A mouse button ends the stillness even on the
        // very spot, while Shift does not.
        int x, y, still;
    } cases[] = {{0, 60, 50, 1}, {0, 40, 30, 1}, {0, 61, 50, 0}, {0, 60, 51, 0}, {0, 39, 40, 0},
                 {MK_LBUTTON, 50, 40, 0}, {MK_RBUTTON, 50, 40, 0}, {MK_MBUTTON, 50, 40, 0}, {MK_SHIFT, 50, 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.x << "," << c.y);
        EXPECT_EQ(view.IsMouseStill(c.flags, c.x, c.y), c.still);
    }
    // With name tips off the mouse always counts as still.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_SHOW_NAME_TIPS));
    EXPECT_EQ(view.m_bShowNameTips, 0);
    // A held button and a far point would both give 0 with tips on.
    EXPECT_EQ(view.IsMouseStill(MK_LBUTTON, 500, 500), 1);
}

TEST_F(ViewServicesTest, NameTipsShowTheLastHitAndTheSwitchesHideTheLabels) {
    CGLElement* e = Add("CONV_1");
    // Set directly, in place of a pick with the mouse.
    view.m_pLastHit = e;
    // Tips off: nothing is shown.
    view.m_bShowNameTips = 0;
    // The return value is 1 whether a tip appears or not, so the label window has to be asked.
    EXPECT_EQ(view.ShowNameTip(1, 10, 10), 1);
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_SHOW_NAME_TIPS));
    EXPECT_TRUE(Checked(CKorvexView::ID_SHOW_NAME_TIPS));
    EXPECT_EQ(view.ShowNameTip(1, 10, 10), 1);
    EXPECT_TRUE(view.m_deviceNameWnd.IsActive());
    EXPECT_EQ(view.m_deviceNameWnd.GetText(), CString("CONV_1"));
    // 0 as first argument hides the tip.
    EXPECT_EQ(view.ShowNameTip(0, 10, 10), 1);
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    // Switching tips off hides an active label.
    view.ShowNameTip(1, 10, 10);
    ASSERT_TRUE(view.m_deviceNameWnd.IsActive());
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_SHOW_NAME_TIPS));
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    EXPECT_FALSE(Checked(CKorvexView::ID_SHOW_NAME_TIPS));
    // The connection-name switch.
    EXPECT_FALSE(Checked(CKorvexView::ID_SHOW_CONNECTION_NAMES));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_SHOW_CONNECTION_NAMES));
    EXPECT_EQ(view.m_bShowConnectionNames, 1);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_SHOW_CONNECTION_NAMES));
    EXPECT_EQ(view.m_bShowConnectionNames, 0);
    // Tips are windows above the picture, and none of the switches in this test asks the view to
    // render.
    EXPECT_EQ(view.renders, 0);
}

TEST_F(ViewServicesTest, TheNameTipGoesWithARightClickAMoveAwayAndADeletedDevice) {
    CGLElement* e = Add("CONV_1");
    view.m_ptClick[0] = 50, view.m_ptClick[1] = 40;
    view.m_pLastHit = e;
    view.ShowNameTip(1, 50, 40);
    ASSERT_TRUE(view.m_deviceNameWnd.IsActive());
    // A move with a button held hides it even near the click.
    view.OnMouseMove(MK_MBUTTON, 50, 40);
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    view.ShowNameTip(1, 50, 40);
    // Another way to lose the tip, tried with a label that has just been shown again.
    view.OnRButtonDown(0, 50, 40);
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    // A device deleted since it was picked shows no tip.
    doc.SelectElement(e);
    // Deletes the selected device, while the view was last told of it as the thing hit.
    doc.OnDelete();
    ASSERT_FALSE(doc.IsInModel(e));
    view.ShowNameTip(1, 50, 40);
    EXPECT_FALSE(view.m_deviceNameWnd.IsActive());
    // The view must not keep a pointer to a device that is gone, since the next tip would read its
    // name.
    EXPECT_EQ(view.m_pLastHit, nullptr);
}

TEST_F(ViewServicesTest, AxesCommandsOnTheCurrentElementAndItsOutermostGroup) {
    // Nothing selected: nothing happens.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_AXES));
    EXPECT_EQ(view.renders, 0);
    CGLElement* e = Add("A");
    doc.SelectElement(e);
    ASSERT_EQ(doc.GetCurrentElement(), e);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_AXES));
    EXPECT_TRUE(e->AreAxesVisible());
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_AXES));
    EXPECT_FALSE(e->AreAxesVisible());
    // One render for each change of the axes.
    EXPECT_EQ(view.renders, 2);
    // Not grouped: the group command changes nothing and does not redraw.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_GROUP_AXES));
    EXPECT_FALSE(e->AreAxesVisible());
    // An element outside any group has no outermost group whose axes could change, so the count
    // stays at 2.
    EXPECT_EQ(view.renders, 2);
}

TEST_F(ViewServicesTest, DeviceCommandsRedrawAndTheOldTruckCommandOnlySaysSo) {
    // These five run with nothing selected and still redraw once each.
    for (UINT id : {32938u, 32940u, 32980u, 32982u, 32983u}) ASSERT_TRUE(commands.Execute(id));
    EXPECT_EQ(view.renders, 5);
    doc.SelectElement(Add("A"));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ADD_PALLET));
    EXPECT_EQ(view.renders, 6);

    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TRUCK_DEPARTURE));
    // One message, and the render count below stays at 6.
    ASSERT_EQ(ui.MessageBoxes().size(), size_t(1));
    EXPECT_EQ(ui.MessageBoxes()[0].text, CString("Obsolute func"));
    EXPECT_EQ(view.renders, 6);
}

TEST_F(ViewServicesTest, ArrivalCommandOpensTheInTrackDevicesDialog) {
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_EDIT_ARRIVALS));  // nothing selected
    auto* track = new NotedInTrack;
    track->SetElementNumberOnly(++number);
    doc.AddElement(track, TRUE);
    CGLElement* other = Add("B");
    doc.SelectElement(other);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_EDIT_ARRIVALS));
    // The selected device is a plain element, so the track in the same model must not be opened in
    // its place.
    EXPECT_EQ(track->opened, 0);
    doc.SelectElement(track);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_EDIT_ARRIVALS));
    EXPECT_EQ(track->opened, 1);
    // Opening the dialog does not by itself redraw the view.
    EXPECT_EQ(view.renders, 0);
}

TEST_F(ViewServicesTest, GroundPointUnderTheMouse) {
    // Plan: looking straight down from 40 m, -z up on the screen.
    view.m_fDistance = 40.0f;
    // The eye is straight above the origin. Up is -z, because the usual y axis would lie along the
    // line of sight and give no upward direction.
    view.m_fEyeX = 0.0f, view.m_fEyeY = 40.0f, view.m_fEyeZ = 0.0f;
    view.m_fUpX = 0.0f, view.m_fUpY = 0.0f, view.m_fUpZ = -1.0f;
    view.m_bOrtho = 1;
    view.m_nProjection = CKorvexView::PROJ_PLAN;
    view.m_fElevation = 90.0f;
    const int w = view.GetWidth(), h = view.GetHeight();
    double u0[3], uwh[3];
    // U(0, 0) is the bottom left window corner, U(w, h) one past the top right.
    ASSERT_TRUE(view.UnProjectWindowPoint(0, h - 1, 0.5, u0));
    ASSERT_TRUE(view.UnProjectWindowPoint(w, -1, 0.5, uwh));
    view.OnMouseMoveAt(0, 0);
    // The mouse at (0, 0) is in the top left corner, so x comes from the left corner point and z
    // from the upper one.
    EXPECT_NEAR(view.CursorToGroundX(), u0[0], 1e-4);
    EXPECT_NEAR(view.CursorToGroundZ(), uwh[2], 1e-4);
    EXPECT_EQ(view.CursorToGroundY(), 0.0f);
    const float scale = view.m_fOrthoScale;
    // The scale is metres per pixel: the width seen on the ground divided by the window's width.
    // It is read after the cursor calls above.
    EXPECT_NEAR(scale, std::fabs(uwh[0] - u0[0]) / w, 1e-6);
    view.OnMouseMoveAt(20, 10);
    // 20 pixels to the right add 20 times the scale.
    EXPECT_NEAR(view.CursorToGroundX(), u0[0] + scale * 20, 1e-4);
    const float zAt90 = view.CursorToGroundZ();
    // Down on the screen is +z when seen from above, so row 10 has a larger z than the top edge.
    EXPECT_GT(zAt90, uwh[2]);
    view.m_fElevation = -90.0f;
    // Seen from below the direction turns round: the same mouse position now gives a smaller z.
    EXPECT_LT(view.CursorToGroundZ(), uwh[2]);

    // The sides answer 0 for x, front and rear 0 for z.
    for (int p : {CKorvexView::PROJ_LEFT, CKorvexView::PROJ_RIGHT}) {
        view.m_nProjection = p;
        EXPECT_EQ(view.CursorToGroundX(), 0.0f);
    }
    for (int p : {CKorvexView::PROJ_FRONT, CKorvexView::PROJ_REAR}) {
        view.m_nProjection = p;
        EXPECT_EQ(view.CursorToGroundZ(), 0.0f);
    }

    // Perspective: where the ray from the eye through the mouse meets y = 0.
    view.m_bOrtho = 0;
    view.m_fEyeX = 1.0f, view.m_fEyeY = 10.0f, view.m_fEyeZ = 10.0f;
    view.m_fUpX = 0.0f, view.m_fUpY = 1.0f, view.m_fUpZ = 0.0f;
    view.m_fDistance = 14.0f;
    view.OnMouseMoveAt(120, 70);
    double far[3];
    // Depth 1 is the far plane, which gives a second point on the ray that starts at the eye.
    ASSERT_TRUE(view.UnProjectWindowPoint(120, 70, 1.0, far));
    // Solves eyeY + t * (farY - eyeY) = 0. With the eye at height 10 and a far point at -90, t
    // would be 10 / 100 = 0.1, a tenth of the way along the ray.
    const double t = view.m_fEyeY / (view.m_fEyeY - far[1]);
    EXPECT_NEAR(view.CursorToGroundX(), view.m_fEyeX + t * (far[0] - view.m_fEyeX), 1e-3);
    EXPECT_NEAR(view.CursorToGroundZ(), view.m_fEyeZ + t * (far[2] - view.m_fEyeZ), 1e-3);
    EXPECT_EQ(view.CursorToGroundY(), 0.0f);
}

TEST_F(ViewServicesTest, CurrentFloorHeightAndShowAll) {
    doc.SetFloorElevation(1, 4.5);
    doc.SetCurrentFloor(1);
    EXPECT_DOUBLE_EQ(view.GetCurrentFloorHeight(), 4.5);
    // The count is one past the last floor index. Both this and -1 mean no floor, and the height
    // is then 0.
    doc.SetCurrentFloor(doc.GetFloorCount());
    EXPECT_DOUBLE_EQ(view.GetCurrentFloorHeight(), 0.0);
    doc.SetCurrentFloor(-1);
    EXPECT_DOUBLE_EQ(view.GetCurrentFloorHeight(), 0.0);
}

// ---- The floor drawing list, read back through GL feedback ----------------------------------------

namespace {

// Builds a floor's drawing into a display list and reads the lines back in feedback mode, so the
// checks work on coordinates and not on pixels. No document or host is attached to the view here.
class FloorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
    }
    void TearDown() override {
        // TearDown also runs when SetUp has ended early; m_gl is still null then, and no GL call
        // may be made.
        if (!m_gl) return;
        // An error raised anywhere in the test shows up here, since GL keeps it until it is asked.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (glIsList(kList)) glDeleteLists(kList, 1);
    }
    // Replays the list, so the line state the list sets is in force afterwards; the stipple and
    // colour checks depend on that.
    std::vector<FeedbackSegment> Segments() { return DrawingListSegments(kList); }

    static constexpr GLuint kList = 7;
    GlTestContext* m_gl = nullptr;
    CKorvexView view;
    CDXFDataEntry drawing;
};

// The group is already in the drawing when it is returned, so a test can fill its lists in place.
CPolygonListEntry* NewGroup(CDXFDataEntry& drawing) {
    auto* g = new CPolygonListEntry;
    drawing.m_listGroups.AddTail(g);
    return g;
}

} // namespace

TEST_F(FloorListTest, ArcThroughZeroIsOneStripOf33Points) {
    auto* arc = new CArcListEntry;
    arc->m_vCenter = CVertex(2, 3, 0);
    arc->m_fRadius = 10.0f;
    // The end angle is smaller than the start, so the arc has to run on through 0: from 350 to
    // 370, which is 20 degrees. Taking the difference as it stands would draw 340 degrees the
    // other way.
    arc->m_fStartAngle = 350.0f;
    arc->m_fEndAngle = 10.0f;
    NewGroup(drawing)->m_listArcs.AddTail(arc);
    view.BuildFloorDrawingList(kList, &drawing);
    ASSERT_TRUE(glIsList(kList));
    const std::vector<FeedbackSegment> s = Segments();
    // 33 points joined in one strip make 32 segments.
    ASSERT_EQ(s.size(), size_t(32));
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        // 20 degrees over 32 segments are 0.625 each, so segment 16 begins at 360 degrees.
        const double a = (350.0 + 0.625 * double(i)) * 3.14159 / 180.0;
        EXPECT_NEAR(s[i].x1, 2.0 + 10.0 * std::cos(a), 2e-3);
        EXPECT_NEAR(s[i].y1, 3.0 + 10.0 * std::sin(a), 2e-3);
        // Each segment has to begin where the one before it ended; a gap would mean more than one
        // strip.
        if (i + 1 < s.size()) {
            EXPECT_NEAR(s[i].x2, s[i + 1].x1, 1e-4);
            EXPECT_NEAR(s[i].y2, s[i + 1].y1, 1e-4);
        }
    }
    const double end = 10.0 * 3.14159 / 180.0;
    EXPECT_NEAR(s.back().x2, 2.0 + 10.0 * std::cos(end), 2e-3);
    EXPECT_NEAR(s.back().y2, 3.0 + 10.0 * std::sin(end), 2e-3);
    // A second build replaces the list.
    view.BuildFloorDrawingList(kList, &drawing);
    // Still 32 and not 64: the second build takes the place of the first and does not add to it.
    EXPECT_EQ(Segments().size(), size_t(32));
    EXPECT_EQ(view.GetFloorListBuildCount(), 2);
}

TEST_F(FloorListTest, PolylineIsClosedAndLineTypesSetThePatternFirst) {
    auto* poly = new CPolylineListEntry;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}})
        poly->m_listVertices.AddTail(new CVertex(x, y, 0));
    poly->m_nLineType = 2;
    poly->m_nColor = 1;
    NewGroup(drawing)->m_listPolylines.AddTail(poly);
    view.BuildFloorDrawingList(kList, &drawing);
    const std::vector<FeedbackSegment> s = Segments();
    // Three vertices give three segments, because the last one runs from (4, 3) back to the first
    // vertex at (0, 0).
    ASSERT_EQ(s.size(), size_t(3));
    EXPECT_NEAR(s[2].x1, 4.0, 1e-3);
    EXPECT_NEAR(s[2].y1, 3.0, 1e-3);
    EXPECT_NEAR(s[2].x2, 0.0, 1e-3);
    EXPECT_NEAR(s[2].y2, 0.0, 1e-3);
    GLint pattern = 0;
    // Can be read here because Segments has just replayed the list and its line state stays in
    // force.
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    EXPECT_EQ(pattern, 0xF8F8);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);

    // Line type 1 turns stippling off.
    poly->m_nLineType = 1;
    view.BuildFloorDrawingList(kList, &drawing);
    // Runs the rebuilt list before asking, as stippling may still be on from the earlier replay.
    glCallList(kList);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST_F(FloorListTest, LinesEllipsesFacesAndTraces) {
    CPolygonListEntry* g = NewGroup(drawing);
    auto* line = new CLineListEntry;
    line->m_vStart = CVertex(1, 2, 9);
    line->m_vEnd = CVertex(-3, 4, 9);
    g->m_listLines.AddTail(line);
    auto* ellipse = new CEllipseListEntry;
    ellipse->m_vCenter = CVertex(5, 5, 0);
    // The half axis is 8 long along x, and the ratio 0.5 makes the other one 4.
    ellipse->m_vMajorAxis = CVertex(8, 0, 0);  // relative to the centre
    ellipse->m_fRatio = 0.5f;
    ellipse->m_fStartAngle = 0.0f;
    ellipse->m_fEndAngle = 90.0f;
    g->m_listEllipses.AddTail(ellipse);
    auto* face = new C3DFaceListEntry;
    // i % 2 and i / 2 give the corners (0, 0), (1, 0), (0, 1) and (1, 1).
    for (int i = 0; i < 4; ++i) face->m_listVertices.AddTail(new CVertex(float(i % 2), float(i / 2), 0));
    g->m_list3DFaces.AddTail(face);
    view.BuildFloorDrawingList(kList, &drawing);
    const std::vector<FeedbackSegment> s = Segments();
    // One segment for the line and 32 for the ellipse. The face is in the same group and adds
    // none.
    ASSERT_EQ(s.size(), size_t(1 + 32));
    EXPECT_NEAR(s[0].x1, 1.0, 1e-3);
    EXPECT_NEAR(s[0].y1, 2.0, 1e-3);
    EXPECT_NEAR(s[0].x2, -3.0, 1e-3);
    EXPECT_NEAR(s[0].y2, 4.0, 1e-3);
    // The ellipse's quarter from the end of its major axis (13, 5) to that of its minor (5, 9).
    EXPECT_NEAR(s[1].x1, 13.0, 1e-3);
    EXPECT_NEAR(s[1].y1, 5.0, 1e-3);
    EXPECT_NEAR(s.back().x2, 5.0, 2e-3);
    EXPECT_NEAR(s.back().y2, 9.0, 2e-3);
}

// ---- A floor's drawing in the render --------------------------------------------------------------

namespace {

// Renders a floor that has both a blue plate and an imported red square, seen from above, and
// reads pixels at projected world points to tell which of the two was drawn.
class FloorDrawingRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
        host.hasContext = true;
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
        view.m_bOrtho = 1;
        view.m_nProjection = CKorvexView::PROJ_PLAN;
        view.m_fDistance = 150.0f;  // about 15 m across the window
        CKorvexDoc::FloorPlate plate;
        // At 30 m the plate is wider than the picture, so wherever it is drawn the background
        // turns blue.
        plate.length = plate.width = 30.0;
        plate.elevation = 3.0;
        plate.color[0] = 0.0f, plate.color[1] = 0.0f, plate.color[2] = 1.0f;
        plate.shown = 1;
        doc.SetFloorPlate(1, plate);
        doc.SetCurrentFloor(1);
        // A closed 10000 x 10000 square in colour 1 around the floor's centre.
        CDXFDataEntry* drawing = doc.GetFloorDrawing(1);
        auto* square = new CPolylineListEntry;
        for (auto [x, y] : {std::pair{-5000.0f, -5000.0f}, {5000.0f, -5000.0f}, {5000.0f, 5000.0f}, {-5000.0f, 5000.0f}})
            square->m_listVertices.AddTail(new CVertex(x, y, 0));
        square->m_nColor = 1;
        auto* group = new CPolygonListEntry;
        group->m_listPolylines.AddTail(square);
        drawing->m_listGroups.AddTail(group);
        drawing->m_bShow = 1;
        drawing->m_fScale1 = 1.0f;
        // Marks the floor's drawing as changed; the next render then builds its display list and
        // clears the mark.
        doc.MarkFloorDrawing(1, 1);
    }
    void TearDown() override {
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            glDeleteLists(2, 1);
        }
    }
    // Projects a world point and reads its pixel. The projection counts rows from the top and
    // ReadPixel from the bottom, hence height - 1 - row.
    std::array<int, 3> ColourAt(double x, double z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, 0.0, z, wx, wy));
        const auto p = m_gl->ReadPixel(int(std::lround(wx)), GlTestContext::kHeight - 1 - int(std::lround(wy)));
        return {p[0], p[1], p[2]};
    }
    // Whether a red pixel lies within two pixels of the world point's place.
    bool RedNear(double x, double z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, 0.0, z, wx, wy));
        // A thin line may fall on a neighbouring pixel after rounding, so a square of 5 x 5 pixels
        // is searched.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const auto p = m_gl->ReadPixel(int(std::lround(wx)) + dx, GlTestContext::kHeight - 1 - int(std::lround(wy)) + dy);
                if (p[0] > 200 && p[1] < 50 && p[2] < 50) return true;
            }
        return false;
    }

    GlTestContext* m_gl = nullptr;
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
};

} // namespace

TEST_F(FloorDrawingRenderTest, DrawingReplacesThePlateUntilSwitchedOff) {
    ASSERT_EQ(view.Render(1), 1);
    EXPECT_EQ(view.GetFloorListBuildCount(), 1);
    EXPECT_EQ(doc.IsFloorDrawingMarked(1), 0);
    // The middles of the four sides. The square's 5000 drawing units lie 5 m from the centre, so
    // 1000 units make a metre.
    for (auto [x, z] : {std::pair{5.0, 0.0}, {-5.0, 0.0}, {0.0, 5.0}, {0.0, -5.0}}) {
        SCOPED_TRACE(testing::Message() << x << "," << z);
        EXPECT_TRUE(RedNear(x, z));
    }
    // A point within the square but away from its lines, where only a plate could bring in blue.
    const auto inside = ColourAt(2.0, 1.0);
    EXPECT_LT(inside[2], 50) << "no floor plate under a drawing";
    // Renders replay the list.
    for (int i = 0; i < 100; ++i) view.Render(1);
    // A hundred further frames without a mark must not build the list again.
    EXPECT_EQ(view.GetFloorListBuildCount(), 1);
    // Switched off, the plate is back.
    doc.GetFloorDrawing(1)->m_bShow = 0;
    ASSERT_EQ(view.Render(1), 1);
    EXPECT_GT(ColourAt(2.0, 1.0)[2], 200);
    // The show flag alone hides the square; the drawing itself is still in the document.
    EXPECT_FALSE(RedNear(5.0, 0.0));
}
