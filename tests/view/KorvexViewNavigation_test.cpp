// The view's projections and camera navigation through its real command table: projection
// switches and titles, fitting the model, the held motions advancing once per rendered frame, the
// step dialog, and the picture each projection draws.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/FrontViewTest.h"
#include "core/GLCube.h"
#include "core/GLElement.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/Dialog.h"
#include "view/CameraStepDialog.h"
#include "view/KorvexStereoView.h"
#include "view/ViewFrame.h"

namespace {

// The frame around the view: a document title and the caption the view gives it.
class TitledFrame : public ViewFrame {
public:
    // A fixed short title, so the captions expected below all begin with "m : ".
    CString GetDocumentTitle() const override { return "m"; }
    // Keeps the last caption the view sends, which is how the tests see the title change without a
    // real window.
    void SetWindowText(const CString& title) override { caption = title; }
    void SetWindowPlacement(const Placement& p) override { placement = p; }
    const Placement& GetWindowPlacement() const override { return placement; }
    void EnterFullScreen() override {}
    BOOL IsFullScreen() const override { return FALSE; }
    CString caption;
    Placement placement;
};

// Adds a titled frame and the view's command table to the front view fixture. Tests run commands
// by id, render frames where a motion has to advance, and read the camera members.
class NavigationTest : public FrontViewTest {
protected:
    // The base set-up comes first, since the frame and the commands are attached to the view it
    // prepares.
    void SetUp() override {
        FrontViewTest::SetUp();
        view.SetParentFrame(&frame);
        view.AddViewCommands(commands);
    }
    bool Checked(UINT id) { return commands.Update(id).m_nCheck != 0; }
    // Gives each element its own number and a name made from it (E1, E2 and so on), and sets its
    // place and drawable flag before it enters the model.
    CGLElement* AddAt(float x, float z, int drawable) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(CString("E") + CString(std::to_string(++number).c_str()), FALSE);
        e->SetElementNumberOnly(number);
        e->SetXZ(x, z);
        e->SetDrawable(drawable);
        doc.AddElement(e, TRUE);
        return e;
    }
    // Each call to Render moves the active motions on by one step, so n stands for the number of
    // steps and no clock is involved.
    void RenderFrames(int n) {
        for (int i = 0; i < n; ++i) view.Render(1);
    }

    TitledFrame frame;
    CCommandTable commands;
    int number = 0;
};

TEST_F(NavigationTest, ProjectionCommandsSetTheProjectionTheTitleAndThePerspectiveSide) {
    // Orthographic on, then the right projection: the title names it.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_ORTHO));
    EXPECT_EQ(view.m_bOrtho, 1);
    EXPECT_TRUE(Checked(CKorvexView::ID_TOGGLE_ORTHO));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_PROJECTION_RIGHT));
    EXPECT_EQ(view.m_nProjection, CKorvexView::PROJ_RIGHT);
    EXPECT_EQ(frame.caption, "m : RIGHT PROJECTION");
    EXPECT_TRUE(Checked(CKorvexView::ID_PROJECTION_RIGHT));
    // The projections exclude each other: checking the right one leaves plan unchecked.
    EXPECT_FALSE(Checked(CKorvexView::ID_PROJECTION_PLAN));

    // Leaving orthographic looks from the right side in perspective.
    view.m_fElevation = 33.0f, view.m_fAzimuth = 12.0f;
    // The angles were set to 33 and 12 beforehand, so 0 and 90 can only come from the command,
    // which takes the side of the last projection (right) into perspective.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_TOGGLE_ORTHO));
    EXPECT_EQ(view.m_bOrtho, 0);
    EXPECT_FLOAT_EQ(view.m_fElevation, 0.0f);
    EXPECT_FLOAT_EQ(view.m_fAzimuth, 90.0f);
    EXPECT_EQ(frame.caption, "m : ISOMETRIC PROJECTION");

    // In perspective each projection command moves the camera to its side, keeps orthographic
    // off and checks its item.
    struct Case {
        // The ids do not run in step with the index: 33300 is projection 4 and 33299 is projection
        // 5, so each pair is written out.
        UINT id;
        int index;
        float elevation, azimuth;
    } cases[] = {
        {33294, 0, 0, 0}, {33295, 1, 0, 180}, {33296, 2, 90, 0},
        {33298, 3, -90, 0}, {33300, 4, 0, -90}, {33299, 5, 0, 90},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(commands.Execute(c.id)) << c.id;
        EXPECT_EQ(view.m_bOrtho, 0) << c.id;
        EXPECT_EQ(view.m_nProjection, c.index) << c.id;
        EXPECT_FLOAT_EQ(view.m_fElevation, c.elevation) << c.id;
        EXPECT_FLOAT_EQ(view.m_fAzimuth, c.azimuth) << c.id;
        EXPECT_TRUE(Checked(c.id)) << c.id;
        EXPECT_EQ(frame.caption, "m : ISOMETRIC PROJECTION") << c.id;
    }
}

// The expected distance is the longer of the x and z extents plus 5. The target moves to the
// middle of the extents.
TEST_F(NavigationTest, FitCentresTheDrawableElementsAndTakesInTheLongerExtent) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> elements;  // x, z, drawable
        float azimuth;
        // For the long model x runs from 0 to 1 and z from -20 to 20, giving the target (0.5, 0)
        // and the distance 40 + 5 = 45. The element at (50, 50) is not drawable and must not widen
        // this. Two elements on one point have no extent, which leaves just the 5.
        float targetX, targetZ, distance;
    } cases[] = {
        {"two along x", {{-10, 0, 1}, {10, 0, 1}}, 0.0f, 0.0f, 0.0f, 25.0f},
        {"a long model along z", {{0, -20, 1}, {1, 20, 1}, {50, 50, 0}}, 0.0f, 0.5f, 0.0f, 45.0f},
        {"all on one point", {{3, 4, 1}, {3, 4, 1}}, 0.0f, 3.0f, 4.0f, 5.0f},
        {"only undrawn elements", {{8, 8, 0}}, 0.0f, 1.0f, 2.0f, 7.0f},
        {"an empty model", {}, 0.0f, 1.0f, 2.0f, 7.0f},
    };
    for (const Case& c : cases) {
        // Takes the head anew each time because removing an element shortens the list that is
        // being read.
        while (!doc.GetModelList().IsEmpty())
            doc.RemoveElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()), FALSE);
        for (const std::vector<float>& e : c.elements) AddAt(e[0], e[1], int(e[2]));
        // These start values are exactly what the last two cases expect back: with nothing
        // drawable to fit, target and distance stay as they were.
        view.m_fNextTargetX = 1.0f, view.m_fNextTargetY = 0.5f, view.m_fNextTargetZ = 2.0f;
        view.m_fDistance = 7.0f;
        view.m_fAzimuth = c.azimuth;
        // An angle that none of the projection commands sets, so a fit that turned the camera
        // would be noticed.
        view.m_fElevation = 60.0f;
        ASSERT_TRUE(commands.Execute(CKorvexView::ID_FIT_MODEL)) << c.what;
        EXPECT_FLOAT_EQ(view.m_fNextTargetX, c.targetX) << c.what;
        EXPECT_FLOAT_EQ(view.m_fNextTargetZ, c.targetZ) << c.what;
        EXPECT_NEAR(view.m_fDistance, c.distance, 1e-4) << c.what;
        // Height and angles stay.
        EXPECT_FLOAT_EQ(view.m_fNextTargetY, 0.5f) << c.what;
        EXPECT_FLOAT_EQ(view.m_fElevation, 60.0f) << c.what;
    }
}

TEST_F(NavigationTest, FitTakesInTheModelFromEveryProjection) {
    // Two elements 20 apart along x, and a model 40 long along z (1 wide): from the front, rear,
    // plan and bottom the fit takes in the x span; from the sides twice the other one.
    struct Case {
        UINT projection;
        // The front, rear, plan and bottom values are the longer extent plus 5: 20 + 5 and 40 + 5.
        // The two sides take twice the extent plus 5: 2 * 20 + 5 = 45 and 2 * 40 + 5 = 85.
        float alongX, alongZ;
    } cases[] = {
        {33294, 25.0f, 45.0f}, {33295, 25.0f, 45.0f}, {33296, 25.0f, 45.0f},
        {33298, 25.0f, 45.0f}, {33300, 45.0f, 85.0f}, {33299, 45.0f, 85.0f},
    };
    const std::vector<std::vector<float>> models[2] = {
        {{-10, 0}, {10, 0}},
        {{0, -20}, {1, 20}},
    };
    for (const Case& c : cases) {
        for (int m = 0; m < 2; ++m) {
            while (!doc.GetModelList().IsEmpty())
                doc.RemoveElement(static_cast<CGLElement*>(doc.GetModelList().GetHead()), FALSE);
            for (const std::vector<float>& e : models[m]) AddAt(e[0], e[1], 1);
            // The projection command has to run before the fit, because it sets the angles on
            // which the distance depends.
            ASSERT_TRUE(commands.Execute(c.projection)) << c.projection;
            const float elevation = view.m_fElevation, azimuth = view.m_fAzimuth;
            // Puts the distance back to a value no case expects, so a result cannot be left over
            // from the previous round.
            view.m_fDistance = 7.0f;
            ASSERT_TRUE(commands.Execute(CKorvexView::ID_FIT_MODEL)) << c.projection;
            EXPECT_NEAR(view.m_fDistance, m == 0 ? c.alongX : c.alongZ, 1e-4) << c.projection << " model " << m;
            EXPECT_FLOAT_EQ(view.m_fElevation, elevation) << c.projection;
            EXPECT_FLOAT_EQ(view.m_fAzimuth, azimuth) << c.projection;
        }
    }
}

// Motions are switches: a command turns one on, each rendered frame applies one step, and the same
// command or its opposite turns it off.
TEST_F(NavigationTest, HeldMotionsAdvanceOncePerRenderedFrame) {
    // Zooming in for 100 frames: 0.98 ^ 100 of the distance.
    view.m_fDistance = 50.0f;
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ZOOM_IN));
    EXPECT_TRUE(Checked(CKorvexView::ID_ZOOM_IN));
    RenderFrames(100);
    // 0.98 to the power of 100 is about 0.1326, and 50 times that is 6.631.
    EXPECT_NEAR(view.m_fDistance, 6.631f, 0.001f);
    // ... never below 2.
    RenderFrames(200);
    EXPECT_FLOAT_EQ(view.m_fDistance, 2.0f);
    // Anti-aliased frames still zoom once.
    view.m_fDistance = 50.0f;
    view.m_bAntialias = 1;
    view.Render(1);
    // One call gives 49. Smoothing must not apply the factor more than once within a frame.
    EXPECT_FLOAT_EQ(view.m_fDistance, 50.0f * 0.98f);
    view.m_bAntialias = 0;

    // Zoom out switches zoom in off, and the same holds for each pan and turn pair.
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ZOOM_OUT));
    EXPECT_EQ(view.m_bZoomIn, 0);
    EXPECT_EQ(view.m_bZoomOut, 1);
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_ZOOM_OUT));
    EXPECT_EQ(view.m_bZoomOut, 0);
    // In each pair the two commands are opposites; running the second has to clear the first, and
    // running it again leaves neither on.
    const UINT pairs[][2] = {{32915, 32916}, {32922, 32923}, {32913, 32914}};
    for (const auto& pair : pairs) {
        commands.Execute(pair[0]);
        commands.Execute(pair[1]);
        EXPECT_FALSE(Checked(pair[0])) << pair[0];
        EXPECT_TRUE(Checked(pair[1])) << pair[1];
        commands.Execute(pair[1]);
        EXPECT_FALSE(Checked(pair[1])) << pair[1];
    }

    // Pan along x and "Y" (the model's z) and turn together.
    view.m_fNextTargetX = view.m_fNextTargetZ = 0.0f;
    view.m_fAzimuth = 10.0f;
    commands.Execute(CKorvexView::ID_MOVE_X_PLUS);
    commands.Execute(CKorvexView::ID_MOVE_Z_MINUS);
    commands.Execute(CKorvexView::ID_TURN_RIGHT);
    // Four frames of 0.05 give 0.2 along x and -0.2 along z, and four turns of 1.5 degrees take
    // the azimuth from 10 to 16.
    RenderFrames(4);
    EXPECT_NEAR(view.m_fNextTargetX, 0.2f, 1e-5);
    EXPECT_NEAR(view.m_fNextTargetZ, -0.2f, 1e-5);
    EXPECT_NEAR(view.m_fAzimuth, 16.0f, 1e-4);
    // Replaces the turn to the right instead of adding to it, so the next frame goes back by 1.5
    // to 14.5. With both active the azimuth would stay at 16.
    commands.Execute(CKorvexView::ID_TURN_LEFT);
    view.Render(1);
    EXPECT_NEAR(view.m_fAzimuth, 14.5f, 1e-4);
}

TEST_F(NavigationTest, SwitchesOfTheRubberBandZoomWalkThroughStereoAndPlayback) {
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RUBBER_BAND_ZOOM));
    EXPECT_EQ(view.m_bRubberBandZoom, 1);
    // The one command sets the zoom mode and the rubber band itself together, and the second run
    // takes the band away again.
    EXPECT_EQ(view.m_bRubberBand, 1);
    EXPECT_TRUE(Checked(CKorvexView::ID_RUBBER_BAND_ZOOM));
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_RUBBER_BAND_ZOOM));
    EXPECT_EQ(view.m_bRubberBand, 0);

    for (UINT id : {UINT(CKorvexView::ID_WALK_THROUGH), UINT(CKorvexView::ID_VIEWPOINT_PLAYBACK)}) {
        ASSERT_TRUE(commands.Execute(id)) << id;
        EXPECT_TRUE(Checked(id)) << id;
        ASSERT_TRUE(commands.Execute(id)) << id;
        EXPECT_FALSE(Checked(id)) << id;
    }
    // Walk-through moves the target forward every frame.
    view.m_fNextTargetX = view.m_fNextTargetZ = 0.0f;
    // With both angles 0 the camera looks along -z, so the forward motion shows in the target's z
    // alone.
    view.m_fElevation = 0.0f, view.m_fAzimuth = 0.0f, view.m_fDistance = 10.0f;
    commands.Execute(CKorvexView::ID_WALK_THROUGH);
    view.Render(1);
    EXPECT_NEAR(view.m_fNextTargetZ, -0.1f, 1e-5);

    // The stereo command is tried on the stereo view with a command table of its own, apart from
    // the fixture's view.
    CKorvexStereoView stereo;
    CCommandTable stereoCommands;
    stereo.AddViewCommands(stereoCommands);
    ASSERT_TRUE(stereoCommands.Execute(CKorvexView::ID_STEREO));
    EXPECT_EQ(stereo.m_bStereo, 1);
    EXPECT_EQ(stereoCommands.Update(CKorvexView::ID_STEREO).m_nCheck, 1);
}

TEST_F(NavigationTest, StepDialogRefusesOutOfRangeValuesAndWritesTheStepsOnOk) {
    // Set inside the script and checked after the command, so the result is known to come from a
    // dialog that really ran.
    bool stayedOpen = false;
    // The script has to be registered before the command runs, because Execute does not return
    // until the modal dialog is closed.
    ui.ScriptModal([&](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), UINT(CCameraStepDialog::IDD));
        EXPECT_EQ(d.GetWindowText(), "摄像设置");
        EXPECT_EQ(d.GetDlgItemText(CCameraStepDialog::IDC_ZOOM_FACTOR), "0.98");
        d.UserSetText(CCameraStepDialog::IDC_STEP_X, "0.5");
        d.UserSetText(CCameraStepDialog::IDC_STEP_Z, "0.25");
        d.UserSetText(CCameraStepDialog::IDC_STEP_ANGLE, "3");
        d.UserSetText(CCameraStepDialog::IDC_ZOOM_FACTOR, "0.995");
        // Counted just before OK, so exactly one new message box can be told from earlier ones.
        const size_t boxes = ui.MessageBoxes().size();
        d.UserClick(IDOK);
        stayedOpen = d.IsOpen() && ui.MessageBoxes().size() == boxes + 1;
        // The refused value is replaced in the same open dialog. The other three fields keep what
        // was typed before the refusal and are written by the second OK.
        d.UserSetText(CCameraStepDialog::IDC_ZOOM_FACTOR, "0.9");
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(commands.Execute(CKorvexView::ID_CAMERA_STEPS));
    EXPECT_TRUE(stayedOpen);
    EXPECT_FLOAT_EQ(view.m_fStepX, 0.5f);
    EXPECT_FLOAT_EQ(view.m_fStepZ, 0.25f);
    EXPECT_FLOAT_EQ(view.m_fStepAngle, 3.0f);
    EXPECT_FLOAT_EQ(view.m_fZoomFactor, 0.9f);

    // Cancel changes nothing.
    ui.ScriptModal([](CDialog& d) {
        d.UserSetText(CCameraStepDialog::IDC_STEP_X, "9");
        d.UserClick(IDCANCEL);
    });
    commands.Execute(CKorvexView::ID_CAMERA_STEPS);
    // The 9 typed before Cancel is dropped, and the value from the earlier OK remains.
    EXPECT_FLOAT_EQ(view.m_fStepX, 0.5f);
}

// The mean window column of the red pixels (-1 when there are none).
double RedColumn() {
    // Four bytes per pixel make each row a multiple of 4, so the default pack alignment adds no
    // padding and the buffer is exactly large enough.
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    double sum = 0;
    int n = 0;
    // i steps over whole pixels: i / 4 is the pixel's index, and its remainder by the width is the
    // column. The thresholds leave room for shading, so the lit faces need not be pure red.
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] > 150 && rgba[i + 1] < 80 && rgba[i + 2] < 80) sum += double((i / 4) % GlTestContext::kWidth), ++n;
    return n ? sum / n : -1.0;
}

// The box reaches from 2.5 to 3.5 along x and is centred on z = 0. Plan and front show its offset
// along x, while a view from the left looks along x and sees it in the middle.
TEST_F(NavigationTest, EachOrthographicProjectionLooksAlongItsAxis) {
    // A red box around (3, 0, 0), seen from 100 m so that it lies well inside the picture.
    auto* box = new CGLCube(2.5f, 0.0f, -0.5f, "CUBE_00001", "", 1, 1, 1, 1, 1, 0, 0, nullptr, &doc);
    box->SetDrawable(1);
    doc.AddElement(box, TRUE);
    view.m_fDistance = 100.0f;
    commands.Execute(CKorvexView::ID_TOGGLE_ORTHO);
    // Columns run from 0 to width - 1, so the middle lies half a pixel below width / 2.
    const double centre = (GlTestContext::kWidth - 1) / 2.0;
    struct Case {
        UINT id;
        int side;  // 1 right of the centre column, 0 on it
    } cases[] = {{CKorvexView::ID_PROJECTION_PLAN, 1},
                 {CKorvexView::ID_PROJECTION_FRONT, 1},
                 {CKorvexView::ID_PROJECTION_LEFT, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(commands.Execute(c.id)) << c.id;
        view.Render(1);
        const double column = RedColumn();
        // RedColumn gives -1 for a picture without red; stopping here keeps an empty picture from
        // being judged by its column.
        ASSERT_GE(column, 0.0) << c.id;
        if (c.side == 1) {
            EXPECT_GT(column, centre + 5.0) << c.id;
        } else {
            EXPECT_NEAR(column, centre, 2.0) << c.id;
        }
    }
}

}  // namespace
