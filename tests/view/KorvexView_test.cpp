// The 3D view: titles, resizing, projection parameters, and renders read back from the test
// program's GL context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "common/GlTestContext.h"
#include "common/TestViewHost.h"
#include "core/GLElement.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"

namespace {

// A view that counts its renders without drawing.
class CountingView : public CKorvexView {
public:
    int Render(BOOL) override { return ++renders; }
    int renders = 0;
};

// A box centred at the origin in a flat colour. A translucent one draws its body only in the
// view's transparent pass (as the draw prologue decides for real elements) and notes the pass.
class FlatBox : public CGLElement {
public:
    FlatBox(float size, float r, float g, float b, float a, float z, std::vector<std::string>* log, const char* name)
        : m_size(size), m_r(r), m_g(g), m_b(b), m_a(a), m_z(z), m_log(log), m_name(name) {
        if (a < 1.0f) SetFlags(GetFlags() | FLAG_TRANSPARENT);
        m_nNumber = 7;
    }
    void Draw(DrawingView* view, int, int solid) override {
        bool translucent = (GetFlags() & FLAG_TRANSPARENT) != 0;
        if (translucent != (view->IsInTransparentRedraw() != 0)) return;
        if (m_log) {
            GLint src = 0;
            glGetIntegerv(GL_BLEND_SRC, &src);
            GLboolean depthWrites = GL_TRUE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
            m_log->push_back(m_name + (glIsEnabled(GL_BLEND) && src == GL_SRC_ALPHA ? " blended" : " opaque") +
                             (depthWrites ? "" : " no-depth-writes"));
        }
        glLoadName(GLuint(m_nNumber));
        glDisable(GL_LIGHTING);
        glColor4f(m_r, m_g, m_b, m_a);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_z);
        DrawBox(m_size, m_size, m_size, solid);
        glPopMatrix();
        glEnable(GL_LIGHTING);
    }

private:
    float m_size, m_r, m_g, m_b, m_a, m_z;
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(KorvexViewTest, TitleNamesTheProjection) {
    CKorvexView view;
    const char* expected[6] = {"m : FRONT PROJECTION",  "m : REAR PROJECTION", "m : PLAN PROJECTION",
                               "m : BOTTOM PROJECTION", "m : LEFT PROJECTION", "m : RIGHT PROJECTION"};
    view.m_bOrtho = 1;
    for (int p = 0; p < 6; ++p) {
        view.m_nProjection = p;
        EXPECT_EQ(view.MakeTitle("m"), expected[p]);
    }
    view.m_bOrtho = 0;
    view.m_nProjection = 2;
    EXPECT_EQ(view.MakeTitle("m"), "m : ISOMETRIC PROJECTION");
}

TEST(KorvexViewTest, ResizeToZeroHeightDoesNothingAndOnlyShrinkingRedrawsAtOnce) {
    TestViewHost host;
    CountingView view;
    view.OnCreate(&host);  // no context: stays blank
    view.OnSize(800, 600);
    EXPECT_EQ(view.renders, 1);
    view.OnSize(1000, 0);
    view.OnSize(1000, -5);
    EXPECT_EQ(view.renders, 1);
    EXPECT_EQ(view.GetWidth(), 800);
    EXPECT_EQ(view.GetHeight(), 600);
    EXPECT_EQ(host.redraws, 0);
    view.OnSize(900, 700);  // growing
    EXPECT_EQ(host.redraws, 0);
    view.OnSize(900, 500);  // shrinking in height
    view.OnSize(400, 500);  // and in width
    EXPECT_EQ(host.redraws, 2);
    EXPECT_EQ(view.renders, 4);
}

TEST(KorvexViewTest, ProjectionParametersFollowTheWindowWidthAndTheDistance) {
    TestViewHost host;
    CountingView view;
    view.OnCreate(&host);
    view.OnSize(1152, 576);
    double fovy, zNear, zFar, aspect;
    view.GetProjectionParameters(40.0, fovy, zNear, zFar, aspect);
    EXPECT_NEAR(fovy, 48.455, 0.001);
    EXPECT_DOUBLE_EQ(zNear, 0.15 * 40.0);
    EXPECT_DOUBLE_EQ(zFar, (20.0 + 20.0) * 0.25 + 40.0 + 100.0);
    EXPECT_DOUBLE_EQ(aspect, 2.0);
    view.GetProjectionParameters(1.0, fovy, zNear, zFar, aspect);  // raised to 2.0
    EXPECT_DOUBLE_EQ(zNear, 0.3);
    view.m_bPrinting = 1;
    view.m_dPrintScale = 2.0;
    view.GetProjectionParameters(40.0, fovy, zNear, zFar, aspect);
    EXPECT_NEAR(fovy, 2.0 * std::atan(0.225) * 180.0 / M_PI, 1e-9);
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
        host.hasContext = true;
        doc.SetCurrentFloor(-1);  // no floor plate under the camera
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
    }
    void TearDown() override {
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }
    void Add(CGLElement* e) { doc.AddElement(e, TRUE); }

    GlTestContext* m_gl = nullptr;
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
};

TEST_F(RenderTest, BoxAtTheOriginFillsTheCentreAndTheBackgroundTheCorner) {
    Add(new FlatBox(0.05f, 1.0f, 0.5f, 0.0f, 1.0f, 0.0f, nullptr, "box"));
    int swaps = host.swaps;
    ASSERT_EQ(view.Render(1), 1);
    EXPECT_EQ(host.swaps, swaps + 1);
    // The default camera: distance raised to 2, looking down the z axis at the origin.
    EXPECT_FLOAT_EQ(view.m_fDistance, 2.0f);
    EXPECT_FLOAT_EQ(view.m_fEyeZ, 2.0f);
    auto centre = m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    EXPECT_EQ(centre[0], 255);
    EXPECT_NEAR(centre[1], 128, 1);
    EXPECT_EQ(centre[2], 0);
    auto corner = m_gl->ReadPixel(0, GlTestContext::kHeight - 1);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 0);
    EXPECT_EQ(corner[2], 0);
    // The matrices elements read are those of this render.
    EXPECT_DOUBLE_EQ(view.GetModelViewMatrix()[14], -2.0);
}

TEST_F(RenderTest, TranslucentElementIsDrawnAfterTheOpaqueOneWithBlending) {
    std::vector<std::string> log;
    // The translucent box comes first in the model list and stands in front of the opaque one.
    Add(new FlatBox(0.05f, 0.0f, 0.0f, 1.0f, 0.5f, 0.5f, &log, "glass"));
    Add(new FlatBox(0.05f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, &log, "wall"));
    view.Render(1);
    EXPECT_EQ(log, (std::vector<std::string>{"wall opaque", "glass blended no-depth-writes"}));
    EXPECT_EQ(view.IsInTransparentRedraw(), 0);
    auto centre = m_gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    EXPECT_NEAR(centre[0], 128, 2);
    EXPECT_NEAR(centre[2], 128, 2);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
}

TEST_F(RenderTest, PickRenderHitsTheBoxAndDoesNotSwap) {
    Add(new FlatBox(0.05f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, nullptr, "box"));
    int swaps = host.swaps;
    view.m_bPickRequest = 1;
    view.m_nPickX = GlTestContext::kWidth / 2;
    view.m_nPickY = GlTestContext::kHeight / 2;
    // The pick render itself shows nothing; the evaluation of its hits then redraws once.
    view.Render(1);
    EXPECT_EQ(host.swaps, swaps + 1);
    EXPECT_GE(view.GetLastHitCount(), 1);
    EXPECT_EQ(view.m_bPickRequest, 0);
    view.m_bPickRequest = 1;
    view.m_nPickX = 2;  // the corner: nothing there
    view.m_nPickY = 2;
    view.Render(1);
    EXPECT_EQ(view.GetLastHitCount(), 0);
    EXPECT_EQ(host.swaps, swaps + 2);
}

TEST_F(RenderTest, OrthographicProjectionsSetTheirAnglesAndEye) {
    view.m_bOrtho = 1;
    view.m_fDistance = 10.0f;
    view.m_nProjection = CKorvexView::PROJ_RIGHT;
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 90.0f);
    EXPECT_FLOAT_EQ(view.m_fElevation, 0.0f);
    EXPECT_NEAR(view.m_fEyeX, 10.0f, 1e-5);
    view.m_nProjection = CKorvexView::PROJ_PLAN;
    view.Render(1);
    EXPECT_NEAR(view.m_fEyeY, 10.0f, 1e-5);
    EXPECT_NEAR(view.m_fUpZ, -1.0f, 1e-5);
}

// A rubber band as the mouse leaves it: the drag began at (x0, y0) and ended at (x1, y1).
void SetBand(CKorvexView& v, int x0, int y0, int x1, int y1) {
    v.m_rcRubberBand[0] = x0, v.m_rcRubberBand[1] = y0, v.m_rcRubberBand[2] = x1, v.m_rcRubberBand[3] = y1;
    v.m_bRubberBandZoom = 1;
    v.m_bRubberBandZoomPending = 1;
}

TEST_F(RenderTest, RubberBandZoomInPlanCentresOnTheBandAndTakesInItsLargerSide) {
    view.m_bOrtho = 1;
    view.m_nProjection = CKorvexView::PROJ_PLAN;
    view.m_fDistance = 200.0f;
    double fovy, zNear, zFar, aspect;
    view.GetProjectionParameters(200.0, fovy, zNear, zFar, aspect);
    const double metresPerPixel = 2.0 * 200.0 * std::tan(fovy * M_PI / 360.0) / GlTestContext::kHeight;
    const int c = GlTestContext::kWidth / 2;
    // A band 40 wide and 20 high, its centre 20 pixels right of and 10 below the window's centre;
    // the plan looks down with the window's top towards -z.
    SetBand(view, c, c, c + 40, c + 20);
    int swaps = view.GetSwapCount();
    ASSERT_EQ(view.Render(1), 1);
    EXPECT_NEAR(view.m_fNextTargetX, 20 * metresPerPixel, 1e-2);
    EXPECT_NEAR(view.m_fNextTargetZ, 10 * metresPerPixel, 1e-2);
    EXPECT_FLOAT_EQ(view.m_fTargetX, view.m_fNextTargetX);  // the frame was drawn anew from there
    // Width 2 x 20 pixels beats depth 2 x 10; tan 45 degrees is 1.
    EXPECT_NEAR(view.m_fDistance, 40 * metresPerPixel, 1e-2);
    EXPECT_EQ(view.m_bRubberBandZoomPending, 0);
    EXPECT_EQ(view.m_bRubberBandZoom, 0);
    EXPECT_EQ(view.GetSwapCount(), swaps + 1);

    // A band of a few pixels would come closer than the nearest distance allowed.
    SetBand(view, c, c, c + 1, c + 1);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 2.0f);
}

TEST_F(RenderTest, RubberBandZoomInPerspectiveCutsTheBandWithTheFloor) {
    view.m_fElevation = 45.0f;
    view.m_fDistance = 100.0f;
    const int c = GlTestContext::kWidth / 2;
    // A band centred on the window looks at the target on the floor: the target stays and the
    // camera comes closer.
    SetBand(view, c - 10, c - 10, c + 10, c + 10);
    view.Render(1);
    EXPECT_NEAR(view.m_fNextTargetX, 0.0f, 1e-3);
    EXPECT_NEAR(view.m_fNextTargetZ, 0.0f, 1e-3);
    EXPECT_GT(view.m_fDistance, 2.0f);
    EXPECT_LT(view.m_fDistance, 100.0f);
    // One on the right half moves the target to +x; one below the centre towards the viewer, +z.
    view.m_fDistance = 100.0f;
    SetBand(view, c + 20, c + 20, c + 40, c + 40);
    view.Render(1);
    EXPECT_GT(view.m_fNextTargetX, 0.5f);
    EXPECT_GT(view.m_fNextTargetZ, 0.5f);

    // Nearly level, the top of the window looks over the horizon: nothing moves, the zoom ends.
    view.m_fElevation = 2.0f;
    view.m_fDistance = 20.0f;
    view.m_fNextTargetX = view.m_fNextTargetZ = 0.0f;
    SetBand(view, c - 10, 0, c + 10, 4);
    view.Render(1);
    EXPECT_FLOAT_EQ(view.m_fDistance, 20.0f);
    EXPECT_FLOAT_EQ(view.m_fNextTargetX, 0.0f);
    EXPECT_EQ(view.m_bRubberBandZoomPending, 0);
}

TEST_F(RenderTest, OverlaysAreDrawnAfterTheSwapAndAFailedPenOnlySkipsThem) {
    view.m_bConnectMode = 1;
    view.m_dLineEndX = 10;
    view.m_bRubberBand = 1;
    view.m_bLButtonDown = 1;
    view.m_rcRubberBand[2] = 5;
    view.m_rcRubberBand[3] = 5;
    host.penWorks = false;
    EXPECT_EQ(view.Render(1), 1);
    // The rubber band stopped at its first line; the connection line was still tried.
    ASSERT_EQ(host.lines.size(), 2u);
    EXPECT_EQ(host.lines[1][4], int(RGB(255, 0, 0)));
    host.penWorks = true;
    host.lines.clear();
    view.m_bKindConveyor = 1;
    view.Render(1);
    ASSERT_EQ(host.lines.size(), 5u);
    EXPECT_EQ(host.lines[4][4], int(RGB(0, 255, 0)));
}

TEST_F(RenderTest, SuspendedDrawingRendersNothing) {
    doc.SetClosing(TRUE);
    int swaps = host.swaps;
    EXPECT_EQ(view.Render(1), 0);
    EXPECT_EQ(host.swaps, swaps);
    doc.SetClosing(FALSE);
}

TEST_F(RenderTest, SceneComesFromTheDocumentAndTheBackgroundFillsTheCorner) {
    doc.SetBackgroundColor(0.2f, 0.4f, 0.6f);
    CKorvexDoc::FloorPlate plate;
    plate.length = 12.0, plate.width = 8.0, plate.elevation = 2.5, plate.centerX = 1.0, plate.centerY = -3.0;
    plate.color[0] = 0.9f;
    plate.shown = 1;
    doc.SetFloorPlate(1, plate);
    CViewScene scene = ReadViewScene(&doc);
    EXPECT_FLOAT_EQ(scene.background[1], 0.4f);
    EXPECT_FLOAT_EQ(scene.gridColor[1], 0.3f);
    EXPECT_DOUBLE_EQ(scene.gridSpacing, 1.0);
    ASSERT_EQ(scene.floors.size(), size_t(doc.GetFloorCount()));
    const CViewFloor& f = scene.floors[1];
    EXPECT_EQ(f.visible, 1);
    EXPECT_DOUBLE_EQ(f.sizeX, 12.0);
    EXPECT_DOUBLE_EQ(f.sizeZ, 8.0);
    EXPECT_DOUBLE_EQ(f.height, 2.5);
    EXPECT_DOUBLE_EQ(f.x, 1.0);
    EXPECT_DOUBLE_EQ(f.z, -3.0);
    EXPECT_FLOAT_EQ(f.color[0], 0.9f);
    EXPECT_EQ(scene.floors[0].visible, 0);

    ASSERT_EQ(view.Render(1), 1);
    auto corner = m_gl->ReadPixel(0, GlTestContext::kHeight - 1);
    EXPECT_NEAR(corner[0], 51, 1);
    EXPECT_NEAR(corner[1], 102, 1);
    EXPECT_NEAR(corner[2], 153, 1);
}

TEST(ViewSceneTest, NoDocumentGivesTheDefaults) {
    CViewScene scene = ReadViewScene(nullptr);
    EXPECT_FLOAT_EQ(scene.background[0], 0.0f);
    EXPECT_TRUE(scene.floors.empty());
}

// A view-state stream of version 1: no steps, reserved values or reserved option.
std::vector<uint8_t> VersionOneStream() {
    CArchive out;
    out << int32_t(1) << int32_t(6) << 12.0f << 1.0f << 2.0f << 3.0f << 30.0f << 45.0f;
    CListT<CViewPoint*> viewpoints(10), path(10);
    viewpoints.AddTail(new CViewPoint);
    SerializeObList(out, viewpoints);
    SerializeObList(out, path);
    delete viewpoints.RemoveHead();
    for (int v : {0, 44, -1, -1, -1, -1, 0, 0, 300, 200, 1, 1, 7}) out << int32_t(v);
    return out.TakeBuffer();
}

TEST(ViewStateTest, OldStreamKeepsTheViewsStepsAndTheViewOwnsTheViewpoints) {
    CArchive in(VersionOneStream());
    CViewStateRecord record;
    record.Serialize(in);
    CKorvexView view;
    view.m_listViewpoints.AddTail(new CViewPoint);  // replaced
    view.m_listViewpointPath.AddTail(new CViewPoint);  // kept, the record's appended
    view.RestoreViewState(record);
    EXPECT_EQ(view.m_nLayerMask, 6);
    EXPECT_FLOAT_EQ(view.m_fDistance, 12.0f);
    EXPECT_FLOAT_EQ(view.m_fTargetZ, 3.0f);
    EXPECT_FLOAT_EQ(view.m_fNextTargetY, 2.0f);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 45.0f);
    EXPECT_EQ(view.m_listViewpoints.GetCount(), 1);
    EXPECT_EQ(view.m_listViewpointPath.GetCount(), 1);
    EXPECT_TRUE(record.m_listViewpoints.IsEmpty());
    // No steps in the stream: the view's own stay (a zoom factor of 0 would collapse the camera).
    EXPECT_FLOAT_EQ(view.m_fZoomFactor, 0.98f);
    EXPECT_FLOAT_EQ(view.m_fStepAngle, 1.5f);
    // No camera element to look through.
    EXPECT_EQ(view.m_bCameraElementView, 0);

    // Written back, the view's state reads as the current version with its steps.
    CArchive out;
    view.SerializeViewState(out);
    CArchive again(out.TakeBuffer());
    CViewStateRecord back;
    back.Serialize(again);
    EXPECT_EQ(back.m_nStreamVersion, 3);
    EXPECT_FLOAT_EQ(back.m_fZoomFactor, 0.98f);
    EXPECT_FLOAT_EQ(back.m_fDistance, 12.0f);
    EXPECT_EQ(back.m_listViewpoints.GetCount(), 1);
    EXPECT_EQ(view.m_listViewpoints.GetCount(), 1);
}

}  // namespace
