// The robot's arm: the key-frame pose table by the phase of the cycle, and the drawing of the
// base plate, the turret, the motor, the three links, the hand and the carried load.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/stations/GLRobot.h"

namespace {

// One key frame: the phase up to which it holds (k x 0.025, open below, closed above), shoulder and
// elbow, and the turn of the upper body either as elevenths of the movement rotation or fixed.
struct KeyFrame {
    int upTo;  // k
    float shoulder, elbow;
    int elevenths;  // of the movement rotation; -1: the fixed turn
    float fixedTurn;
};

constexpr int kFixed = -1;

const KeyFrame kKeyFrames[] = {
    // The cycle: carrying to the place pose, waiting there, returning.
    {1, -30, -100, 0, 0},   {2, -25, -95, 0, 0},    {3, -25, -80, 0, 0},    {4, -24, -70, 1, 0},
    {5, -24, -60, 2, 0},    {6, -24, -50, 3, 0},    {7, -24, -40, 4, 0},    {8, -24, -30, 5, 0},
    {9, -24, -30, 6, 0},    {10, -24, -30, 7, 0},   {11, -24, -30, 8, 0},   {12, -24, -30, 9, 0},
    {13, -24, -30, 10, 0},  {14, -24, -30, 11, 0},  {15, -24, -40, 11, 0},  {16, -24, -50, 11, 0},
    {17, -30, -60, 11, 0},  {18, -30, -70, 11, 0},  {19, -30, -80, 11, 0},  {20, -30, -90, 11, 0},
    {21, -30, -100, 11, 0}, {22, -30, -90, 11, 0},  {23, -30, -80, 10, 0},  {24, -30, -70, 9, 0},
    {25, -30, -60, 8, 0},   {26, -24, -50, 7, 0},   {27, -30, -40, 6, 0},   {28, -30, -30, 5, 0},
    {29, -30, -30, 4, 0},   {30, -30, -30, 3, 0},   {31, -30, -40, 1, 0},   {32, -30, -50, 0, 0},
    {33, -30, -60, 0, 0},   {34, -30, -70, 0, 0},   {35, -30, -80, 0, 0},   {36, -30, -90, 0, 0},
    {40, -30, -100, 0, 0},
    // Beyond the cycle (the clock past a shortened cycle time): fixed turns.
    {41, -24, -75, kFixed, 0},    {42, -24, -65, kFixed, 0},    {43, -24, -51, kFixed, 0},
    {44, -24, -41, kFixed, -54},  {45, -24, -31, kFixed, -61},  {46, -24, -31, kFixed, -71},
    {47, -24, -31, kFixed, -80},  {48, -24, -31, kFixed, -90},  {49, -24, -31, kFixed, -100},
    {50, -24, -31, kFixed, -110}, {51, -24, -31, kFixed, -120}, {54, -24, -31, kFixed, -130},
    {56, -24, -31, kFixed, -140}, {57, -31, -31, kFixed, -140}, {58, -41, -41, kFixed, -140},
    {60, -41, -51, kFixed, -140}, {61, -41, -41, kFixed, -140}, {62, -31, -41, kFixed, -140},
    {63, -31, -31, kFixed, -140}, {66, -24, -31, kFixed, -140}, {67, -24, -31, kFixed, -130},
    {68, -24, -31, kFixed, -120}, {69, -24, -31, kFixed, -110}, {70, -24, -31, kFixed, -101},
    {71, -24, -31, kFixed, -81},  {72, -24, -31, kFixed, -71},  {73, -24, -31, kFixed, -61},
    {74, -24, -31, kFixed, -51},  {75, -24, -31, kFixed, 0},    {76, -24, -41, kFixed, 0},
    {77, -24, -51, kFixed, 0},    {78, -24, -61, kFixed, 0},    {79, -24, -71, kFixed, 0},
};

// Past the last key frame.
constexpr KeyFrame kRest = {0, -24, -75, kFixed, 0};

// One upright trapezoid plate: 0.8 long at the bottom (x from -0.5 to 0.3), 0.5 at the top, 0.7
// high and 0.1 thick (z from 0 to 0.1).
void DrawTurretPlate(int solid) {
    const float bottom[2] = {-0.5f, 0.3f}, top[2] = {-0.35f, 0.15f};
    const float h = 0.7f, t = 0.1f;
    const float v[8][3] = {{bottom[0], 0, 0}, {bottom[1], 0, 0}, {top[1], h, 0}, {top[0], h, 0},
                           {bottom[0], 0, t}, {bottom[1], 0, t}, {top[1], h, t}, {top[0], h, t}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-0.98f, 0.21f, 0}, {0.98f, 0.21f, 0}};
    for (int f = 0; f < 6; ++f) {
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        glNormal3fv(normals[f]);
        for (int i = 0; i < 4; ++i) glVertex3fv(v[faces[f][i]]);
        glEnd();
    }
}

} // namespace

CGLRobot::Pose CGLRobot::LookUpPose(float phase, float movementRotation) {
    const double p = phase;
    const KeyFrame* frame = &kRest;
    for (const KeyFrame& k : kKeyFrames) {
        if (p <= double(k.upTo) * 0.025) {
            frame = &k;
            break;
        }
    }
    Pose pose;
    pose.shoulder = frame->shoulder;
    pose.elbow = frame->elbow;
    pose.turn = frame->elevenths == kFixed ? frame->fixedTurn
                : frame->elevenths == 11   ? movementRotation
                                           : movementRotation * float(frame->elevenths) / 11.0f;
    pose.wrist = -180.0f - pose.shoulder - pose.elbow;
    return pose;
}

bool CGLRobot::IsFixedTurnPhase(float phase) { return double(phase) > 40 * 0.025; }

void CGLRobot::Draw(DrawingView* view, int forced, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid);
    if (drawBody) {
        const float scale = GetScale();
        glScalef(scale, scale, scale);
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawOctagon(1.4f, 0.3f, solid);
        glRotatef(-180.0f, 0.0f, 1.0f, 0.0f);
        const float cycle = GetCycleTime();
        const Pose pose = LookUpPose(cycle != 0.0f ? GetHoldTime() / cycle : 0.0f, m_fMovementRotation);
        glTranslatef(0.0f, 0.3f, 0.0f);
        glRotatef(pose.turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -0.3f);
        DrawArm(this, view, forced, solid, pose, true, true);
    }
    glPopMatrix();
}

void CGLRobot::DrawArm(CGLElement* robot, DrawingView* view, int forced, int solid, const Pose& pose, bool drawBody,
                       bool drawLoad) {
    auto color = [robot](bool second) {
        if (second) robot->SetGLColor(robot->GetColor2Red(), robot->GetColor2Green(), robot->GetColor2Blue());
        else robot->SetGLColor(robot->GetColor1Red(), robot->GetColor1Green(), robot->GetColor1Blue());
        robot->ApplySelectionColor();
    };
    if (drawBody) {
        // The turret: two plates 0.6 apart along z.
        DrawTurretPlate(solid);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, 0.6f);
        DrawTurretPlate(solid);
        glPopMatrix();

        // The motor, laid along z.
        color(true);
        glPushMatrix();
        glTranslatef(-0.25f, 0.45f, -0.1f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        robot->DrawOctagon(0.35f, 0.8f, solid);
        glPopMatrix();
        color(false);
    }

    // The three links from the shoulder pivot, midway between the plates.
    glPushMatrix();
    glTranslatef(-0.2f, 0.5f, 0.3f);
    glRotatef(pose.shoulder, 0.0f, 0.0f, 1.0f);
    if (drawBody) robot->DrawFloorBox(0.3f, 1.8f, 0.3f, solid);
    glTranslatef(0.0f, 1.7f, 0.0f);
    glRotatef(pose.elbow, 0.0f, 0.0f, 1.0f);
    if (drawBody) robot->DrawFloorBox(0.24f, 1.4f, 0.24f, solid);
    glTranslatef(0.0f, 1.3f, 0.0f);
    glRotatef(pose.wrist, 0.0f, 0.0f, 1.0f);
    if (drawBody) robot->DrawFloorBox(0.15f, 0.5f, 0.15f, solid);
    glTranslatef(0.0f, 0.5f, 0.0f);
    glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    if (drawBody) {
        color(true);
        robot->DrawFloorBox(0.4f, 0.06f, 0.4f, solid);
    }
    CGLElement* load = robot->GetLoad();
    if (load && drawLoad) {
        // The carried load hangs upright right under the hand plate, at its own size.
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        glTranslatef(0.0f, -0.06f, 0.0f);
        const float scale = robot->GetUserValue2();
        if (scale != 0.0f) glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
        glTranslatef(0.0f, -load->GetHeight(), 0.0f);
        load->Draw(view, forced, solid);
    }
    glPopMatrix();
}
