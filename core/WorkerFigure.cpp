#include "core/WorkerFigure.h"

#include <GL/gl.h>

#include "core/ModelColours.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"
#include "gfx/SmallShapes.h"

namespace {

// A block between two horizontal rectangles: the lower one at y0, width w0 (x) and z from
// zBack0 to zFront0; the upper one at y1 likewise; x0 and x1 are the rectangles' x centres.
void DrawTaperedBlock(double y0, double x0, double w0, double zBack0, double zFront0, double y1, double x1, double w1,
                      double zBack1, double zFront1, int solid) {
    const double corners[24] = {
        x0 - w0 / 2, y0, zBack0,  x0 + w0 / 2, y0, zBack0,  x0 + w0 / 2, y0, zFront0,  x0 - w0 / 2, y0, zFront0,
        x1 - w1 / 2, y1, zBack1,  x1 + w1 / 2, y1, zBack1,  x1 + w1 / 2, y1, zFront1,  x1 - w1 / 2, y1, zFront1,
    };
    DrawHexahedron(corners, solid);
}

void DrawLeg(CGLElement* e, double x, int solid) {
    glPushMatrix();
    glTranslated(x, 0.0, 0.0);
    // Blue given negative as the figure has always had it.
    SetModelColour(e, 0.8f, 0.6f, -0.6f);
    DrawFloorBox(0.1, 0.07, 0.1, solid);
    glPushMatrix();
    glTranslated(0.0, 0.0, 0.1);
    DrawFloorBox(0.1, 0.07, 0.1, solid);
    glPopMatrix();
    // Toe cap from z = 0.15 to 0.19, lower and narrower at the front.
    const double toe[24] = {
        -0.05, 0.0, 0.15, 0.05, 0.0, 0.15, 0.03, 0.0, 0.19, -0.03, 0.0, 0.19,
        -0.05, 0.07, 0.15, 0.05, 0.07, 0.15, 0.03, 0.03, 0.19, -0.03, 0.03, 0.19,
    };
    DrawHexahedron(toe, solid);
    SetModelColour3(e);
    // 0.12 wide at the ankle, 0.19 at the hip, widening toward the centre line.
    const double inward = x < 0 ? 1.0 : -1.0;
    DrawTaperedBlock(0.07, 0.0, 0.12, -0.05, 0.07, 0.79, inward * 0.035, 0.19, -0.12, 0.12, solid);
    glPopMatrix();
}

// Upper arm, forearm and hand, from the shoulder; the matrix is left at the shoulder.
void DrawArm(CGLElement* e, double x, float armAngle, float forearmAngle, int solid) {
    glPushMatrix();
    glTranslated(x, 1.5, 0.0);
    glRotatef(armAngle, 1.0f, 0.0f, 0.0f);
    SetModelColour1(e);
    DrawTaperedBlock(-0.05, 0.0, 0.10, -0.07, 0.07, 0.32, 0.0, 0.08, -0.055, 0.055, solid);
    glTranslated(0.0, 0.28, 0.0);
    glRotatef(forearmAngle, 1.0f, 0.0f, 0.0f);
    DrawTaperedBlock(-0.05, 0.0, 0.08, -0.06, 0.06, 0.27, 0.0, 0.06, -0.045, 0.045, solid);
    SetModelColour(e, 1.0f, 0.62f, 0.62f);
    glTranslated(0.0, 0.27, 0.0);
    DrawFloorBox(0.02, 0.18, 0.09, solid);
    glTranslated(0.0, 0.0, -0.05);
    DrawFloorBox(0.02, 0.09, 0.02, solid);
    glPopMatrix();
}

void DrawTerminal(CGLElement* e, float armAngle, float forearmAngle, int solid) {
    glPushMatrix();
    glTranslated(0.28, 1.5, 0.0);
    glRotatef(armAngle, 1.0f, 0.0f, 0.0f);
    glTranslated(0.0, 0.28, 0.0);
    glRotatef(forearmAngle, 1.0f, 0.0f, 0.0f);
    glTranslated(0.0, 0.27, -0.05);
    glRotatef(-(armAngle + forearmAngle), 1.0f, 0.0f, 0.0f);
    glTranslated(-0.5, -0.1, 0.0);
    SetModelColour(e, 0.89f, 0.91f, 0.72f);
    DrawFloorBox(0.1, 0.4, 0.25, solid);
    glTranslated(0.0, 0.4, 0.0);
    DrawFloorBox(0.03, 0.2, 0.03, solid);
    glPopMatrix();
}

// Hip, torso, neck, head, cap and arms of the standing figure (the hip's top at y = 0.95).
void DrawUpperBody(CGLElement* e, float minusArm, float minusForearm, float plusArm, float plusForearm, int solid) {
    glPushMatrix();
    glTranslated(0.0, 0.78, 0.0);
    DrawFloorBox(0.42, 0.17, 0.24, solid);  // hip, in the leg colour
    glPopMatrix();

    SetModelColour1(e);
    DrawTaperedBlock(0.95, 0.0, 0.40, -0.11, 0.11, 1.55, 0.0, 0.50, -0.13, 0.13, solid);

    SetModelColour(e, 1.0f, 0.62f, 0.62f);
    glPushMatrix();
    glTranslated(0.0, 1.55, 0.0);
    DrawFloorBox(0.12, 0.09, 0.12, solid);
    glTranslated(0.0, 0.18, 0.0);
    if (solid) DrawSolidSphere(0.15, 20, 8);
    else DrawWireSphere(0.15, 20, 8);
    glPopMatrix();

    SetModelColour1(e);
    glPushMatrix();
    glTranslated(0.0, 1.821, 0.0);
    DrawFloorBox(0.22, 0.06, 0.24, solid);
    glTranslated(0.0, 0.0, 0.15);
    DrawFloorBox(0.22, 0.003, 0.11, solid);
    glPopMatrix();

    DrawArm(e, -0.28, minusArm, minusForearm, solid);
    DrawArm(e, 0.28, plusArm, plusForearm, solid);
}

// A leg of the seated figure: the thigh forward from the hip at y = 0.78, the shin hanging from
// the knee to the shoe on y = 0.
void DrawSeatedLeg(CGLElement* e, double x, int solid) {
    glPushMatrix();
    glTranslated(x, 0.0, 0.0);
    SetModelColour(e, 0.8f, 0.6f, -0.6f);  // the standing figure's shoe colour
    glPushMatrix();
    glTranslated(0.0, 0.0, 0.45);
    DrawFloorBox(0.1, 0.07, 0.2, solid);
    glPopMatrix();
    SetModelColour3(e);
    const double inward = x < 0 ? 1.0 : -1.0;
    // Shin: 0.12 wide at the ankle, 0.15 at the knee.
    DrawTaperedBlock(0.07, 0.0, 0.12, 0.36, 0.48, 0.72, 0.0, 0.15, 0.34, 0.50, solid);
    // Thigh: from the hip (0.19 wide, on the centre side) to the knee, level.
    const double thigh[24] = {
        inward * 0.035 - 0.095, 0.72, -0.12, inward * 0.035 + 0.095, 0.72, -0.12, 0.075, 0.72, 0.50, -0.075, 0.72, 0.50,
        inward * 0.035 - 0.095, 0.88, -0.12, inward * 0.035 + 0.095, 0.88, -0.12, 0.075, 0.88, 0.50, -0.075, 0.88, 0.50,
    };
    DrawHexahedron(thigh, solid);
    glPopMatrix();
}

}  // namespace

void DrawHumanFigure(CGLElement* e, DrawingView* /*view*/, int /*showAll*/, int solid, float armAngle,
                     float forearmAngle, int showTerminal, int armFlags) {
    const bool raiseMinus = armFlags & kRaiseMinusXArm, raisePlus = armFlags & kRaisePlusXArm;
    const float minusArm = raiseMinus ? 130.0f : armAngle, minusForearm = raiseMinus ? -50.0f : forearmAngle;
    const float plusArm = raisePlus ? 130.0f : armAngle, plusForearm = raisePlus ? -50.0f : forearmAngle;

    glPushMatrix();
    DrawLeg(e, -0.15, solid);
    DrawLeg(e, 0.15, solid);
    DrawUpperBody(e, minusArm, minusForearm, plusArm, plusForearm, solid);
    if (showTerminal) DrawTerminal(e, minusArm, minusForearm, solid);
    glPopMatrix();
}

void DrawDriverFigure(CGLElement* e, DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glScalef(0.8f, 0.8f, 0.8f);
    DrawHumanFigure(e, view, showAll, solid, 130.0f, -50.0f, 0, 0);
    glPopMatrix();
}

void DrawSeatedDriverFigure(CGLElement* e, DrawingView* /*view*/, int /*showAll*/, int solid) {
    glPushMatrix();
    glScalef(0.8f, 0.8f, 0.8f);
    DrawSeatedLeg(e, -0.15, solid);
    DrawSeatedLeg(e, 0.15, solid);
    DrawUpperBody(e, 110.0f, -40.0f, 110.0f, -40.0f, solid);
    glPopMatrix();
}
