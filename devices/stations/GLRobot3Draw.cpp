// The reach-and-lift robot's drawing: the pose by the phase of the cycle in 48ths, the column in
// two lifting stages, the telescopic arm in three stages and the fork with the held load.
#include <GL/gl.h>

#include <algorithm>

#include "core/ElementDrawHelpers.h"
#include "devices/stations/GLRobot3.h"
#include "devices/stations/RobotHeldLoad.h"
#include "gfx/RoundPrimitives.h"

namespace {
// The turn at which the drawn arm points along the base's front.
constexpr float kTurnOffset = -40.0f;
}

CGLRobot3::Pose CGLRobot3::LookUpPose(float phase) const {
    const float y = m_fArmRotation, s = m_fTurnDelta, h = m_fLift, dh = m_fLiftDelta, x = m_fReach,
                dx = m_fReachDelta;
    // The 48th in which the phase lies (open below, closed above); 24 past the half cycle.
    int k = 24;
    for (int j = 1; j <= 24; ++j) {
        if (double(phase) <= double(j) / 48.0) {
            k = j - 1;
            break;
        }
    }
    Pose pose;
    if (k == 0) {
        pose = {y + kTurnOffset, h, x};
    } else if (k < 8) {
        pose = {y + s * float(k) / 8.0f + kTurnOffset, h + dh * float(k) / 8.0f, x};
    } else {
        pose = {y + s + kTurnOffset, h + dh, x + dx};
        const bool stretching = m_nRobotState == kStretchingToPlace || m_nRobotState == kStretchingToPick;
        const bool retracting = m_nRobotState == kRetractingEmpty || m_nRobotState == kRetractingWithLoad;
        if (k == 8) {
            if (stretching) pose.lift = h;
            pose.reach = x + dx / 8.0f;
        } else if (k < 16) {
            pose.reach = retracting && k == 15 ? x : x + dx * float(k - 7) / 8.0f;
        } else if (k < 24) {
            pose.reach = x + dx * float(k - 15) / 8.0f;
        }
    }
    return pose;
}

void CGLRobot3::Draw(DrawingView* view, int forced, int solid) {
    const float scale = GetScale();
    int drawBody = 0, drawChildren = 1;
    if (BeginScaledRobotDrawing(this, view, forced, solid, scale, &drawBody, &drawChildren)) {
        glRotatef(220.0f, 0.0f, 1.0f, 0.0f);
        const float cycle = GetCycleTime();
        const Pose pose = LookUpPose(cycle != 0.0f ? GetHoldTime() / cycle : 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (drawBody) DrawOctagonPrism(0.8, 0.4, solid);

        // The column: a first stage lifts up to 0.4, a second one the rest.
        glTranslatef(0.0f, std::min(pose.lift, 0.4f), 0.0f);
        if (drawBody) DrawCylinder(0.15, 0.45, 24, solid);
        glTranslatef(0.0f, std::max(pose.lift - 0.4f, 0.0f), 0.0f);
        if (drawBody) DrawCylinder(0.1, 0.55, 24, solid);

        // The arm: three stages stretching out one after the other.
        const float a = std::min(pose.reach, 0.5f);
        const float b = std::min(std::max(pose.reach - 0.5f, 0.0f), 0.4f);
        const float c = std::max(pose.reach - 0.9f, 0.0f);
        glRotatef(pose.turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.55f, 0.0f);
        if (drawBody) DrawFloorBox(0.5f, 0.05f, 0.1f, solid);
        glTranslatef(c - 0.4f, 0.05f, 0.0f);
        if (drawBody) DrawFloorBox(0.5f, 0.05f, 0.1f, solid);
        glTranslatef(b + 0.05f, 0.05f, 0.0f);
        if (drawBody) DrawFloorBox(0.6f, 0.05f, 0.1f, solid);
        glTranslatef(a + 0.05f, 0.05f, 0.0f);
        if (drawBody) DrawFloorBox(0.7f, 0.05f, 0.1f, solid);

        // The fork: a block, its cross bar and two tines.
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        glTranslatef(0.375f, 0.03f, 0.0f);
        if (drawBody) DrawFloorBox(0.05f, 0.02f, 0.05f, solid);
        glTranslatef(0.05f, 0.0f, 0.0f);
        if (drawBody) DrawFloorBox(0.05f, 0.02f, 0.4f, solid);
        glTranslatef(0.275f, 0.0f, 0.175f);
        if (drawBody) DrawFloorBox(0.5f, 0.02f, 0.05f, solid);
        glTranslatef(0.0f, 0.0f, -0.35f);
        if (drawBody) DrawFloorBox(0.5f, 0.02f, 0.05f, solid);

        if (m_pLoad && drawChildren) {
            // The load lies on the tines, pushed out when it is longer than they are.
            glTranslatef(-0.05f, 0.0f, 0.175f);
            const float halfLength = m_pLoad->GetLength() * 0.5f;
            glTranslatef(halfLength > 0.3f ? halfLength - 0.3f : 0.0f, 0.02f, 0.0f);
            if (scale != 0.0f) glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
            m_pLoad->Draw(view, forced, solid);
        }
    }
    glPopMatrix();
}
