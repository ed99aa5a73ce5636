// The pick-and-place arm's drawing: the pose of the robot's key-frame table, turned from the arm's
// rotation at the start of the movement by the share of the movement's turn that the table gives.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/stations/GLRobot.h"
#include "devices/stations/GLRobot2.h"
#include "devices/stations/RobotHeldLoad.h"

namespace {
// The turn at which the drawn arm stands straight over the base plate's front.
constexpr float kTurnOffset = -44.0f;
}

float CGLRobot2::GetDrawnTurn(float phase) {
    const CGLRobot::Pose pose = CGLRobot::LookUpPose(phase, m_fTurnDelta);
    if (CGLRobot::IsFixedTurnPhase(phase)) return pose.turn != 0.0f ? pose.turn : kTurnOffset;
    // Up to the place pose the turn adds to the arm's rotation; on the way back it goes from 0.
    const float start = double(phase) <= 22 * 0.025 ? m_fArmRotation : 0.0f;
    return start + pose.turn + kTurnOffset;
}

void CGLRobot2::Draw(DrawingView* view, int forced, int solid) {
    int drawBody = 0, drawChildren = 1;
    if (BeginScaledRobotDrawing(this, view, forced, solid, GetScale(), &drawBody, &drawChildren)) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        glRotatef(220.0f, 0.0f, 1.0f, 0.0f);
        if (drawBody) DrawOctagon(1.4f, 0.3f, solid);
        const float cycle = GetCycleTime();
        const float phase = cycle != 0.0f ? GetHoldTime() / cycle : 0.0f;
        CGLRobot::Pose pose = CGLRobot::LookUpPose(phase, m_fTurnDelta);
        pose.turn = GetDrawnTurn(phase);
        glTranslatef(0.1f, 0.3f, 0.0f);
        glRotatef(pose.turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -0.3f);
        CGLRobot::DrawArm(this, view, forced, solid, pose, drawBody != 0, drawChildren != 0);
    }
    glPopMatrix();
}
