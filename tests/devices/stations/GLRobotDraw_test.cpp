// The robots' drawing seen from above: the base plate in colour 1 around the turret, and a carried
// load drawn with the arm.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <vector>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TopDownGlView.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/LoadSupport.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/stations/GLRobot.h"
#include "devices/stations/GLRobot2.h"
#include "devices/stations/GLRobot3.h"
#include "devices/stations/GLTrackRobot.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A load that draws a floor box of its size in pure white at its position.
class WhiteLoad : public CGLElement {
public:
    WhiteLoad() { SetDimensions(1.2f, 0.2f, 1.2f); }
    bool IsSteppable() override { return false; }
    void Draw(DrawingView*, int, int solid) override {
        PushElementPlacement(this);
        glColor3f(1.0f, 1.0f, 1.0f);
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glPopMatrix();
    }
};

int CountWhitePixels() {
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) n += rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255;
    return n;
}

// Draws the robot from above and checks its plate, then gives it a white load and counts the load's
// pixels; takeLoad brings the robot to where it accepts a load and hands it over.
// The plate is sampled on a circle of the given radius.
void ExpectPlateAndCarriedLoad(CKorvexDoc& doc, CGLElement* robot, const std::function<bool(CGLElement*)>& takeLoad,
                               double plateRadius = 0.6) {
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    top_down_gl::Clear();
    robot->Draw(nullptr, 1, 1);
    // Around the turret the octagonal plate shows its body colour (0.8, 0.8, 0).
    int plate = 0;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4.0;
        const auto c = top_down_gl::ColourAt(float(plateRadius * std::cos(a)), float(plateRadius * std::sin(a)));
        plate += c == std::array<int, 3>{204, 204, 0};
    }
    EXPECT_GE(plate, 5) << robot->GetName();
    EXPECT_EQ(CountWhitePixels(), 0);

    auto* load = new WhiteLoad;
    doc.AddElement(load, TRUE);
    ASSERT_TRUE(takeLoad(load));
    top_down_gl::Clear();
    robot->Draw(nullptr, 1, 1);
    EXPECT_GT(CountWhitePixels(), 20) << robot->GetName();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    top_down_gl::End();
}

class RobotDraw : public ::testing::Test {
protected:
    RobotDraw() { host.SetKeyHeld(UiKey::Control, true); }
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
};

TEST_F(RobotDraw, TheBasePlateShowsColourOneAndACarriedLoadIsDrawnWithTheArm) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    auto* robot = new CGLRobot;
    doc.AddElement(robot, TRUE);
    ExpectPlateAndCarriedLoad(doc, robot, [robot](CGLElement* load) { return robot->AcceptLoad(load) == 1; });
    doc.OnCloseDocument();
}

TEST_F(RobotDraw, ThePickAndPlaceRobotShowsItsPlateAndTheLoadItCarries) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    auto* robot = new CGLRobot2;
    robot->SetDeviceNameEx("ROBOT2_00001", FALSE);
    doc.AddElement(robot, TRUE);
    auto* sender = new WhiteLoad;
    sender->SetX(-2.0f);
    doc.AddElement(sender, TRUE);
    ExpectPlateAndCarriedLoad(doc, robot, [&](CGLElement* load) {
        load->SetDeviceNameEx("WHITE", FALSE);
        robot->GetEntrySpace(sender, load);
        for (int n = 0; n < 100 && robot->GetRobotState() != CGLRobot2::kWaitingAtPick; ++n)
            robot->UpdateStep(0.0625f, FALSE, nullptr);
        return robot->AcceptLoad(load) == 1;
    });
    doc.OnCloseDocument();
}

TEST_F(RobotDraw, TheReachAndLiftRobotShowsItsBaseAndTheLoadOnItsFork) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    auto* robot = new CGLRobot3;
    robot->SetDeviceNameEx("ROBOT3_00001", FALSE);
    doc.AddElement(robot, TRUE);
    // A target with room: jobs are made only for loads the target can take.
    auto* target = new CGLConveyer(3.0f, 0.0f, 0.0f, "TARGET", 9, &doc);
    doc.AddElement(target, TRUE);
    robot->SetNextDevice(target);
    auto* sender = new WhiteLoad;
    sender->SetX(-1.0f);
    doc.AddElement(sender, TRUE);
    ExpectPlateAndCarriedLoad(doc, robot, [&](CGLElement* load) {
        load->SetDeviceNameEx("WHITE", FALSE);
        robot->GetEntrySpace(sender, load);
        for (int n = 0; n < 100 && robot->GetRobotState() != CGLRobot3::kWaitingAtPick; ++n)
            robot->UpdateStep(0.0625f, FALSE, nullptr);
        return robot->AcceptLoad(load) == 1;
    }, 0.3);  // the base is 0.8 across
    doc.OnCloseDocument();
}

TEST_F(RobotDraw, TheTrackRobotShowsItsCarriageInColourThreeAndTheLoadUnderItsHand) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    auto* robot = new CGLTrackRobot;
    robot->SetDeviceNameEx("TRACK_ROBOT_00001", FALSE);
    doc.AddElement(robot, TRUE);
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(3.0);
    top_down_gl::Clear();
    robot->Draw(nullptr, 1, 1);
    // The carriage's corners stand out beyond the turret; the arm reaches over +x.
    for (const float z : {-0.37f, 0.37f}) {
        const auto c = top_down_gl::ColourAt(-0.37f, z);
        EXPECT_EQ(c[0], 51) << z;
        EXPECT_EQ(c[1], 51) << z;
        EXPECT_LE(std::abs(c[2] - 76), 1) << z;
    }
    EXPECT_EQ(CountWhitePixels(), 0);

    auto* load = new WhiteLoad;
    doc.AddElement(load, TRUE);
    ASSERT_EQ(robot->AcceptLoad(load), 1);
    top_down_gl::Clear();
    robot->Draw(nullptr, 1, 1);
    EXPECT_GT(CountWhitePixels(), 20);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    top_down_gl::End();
    doc.OnCloseDocument();
}

} // namespace
