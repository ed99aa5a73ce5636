/*
 * Draws direction arrows with immediate-mode OpenGL: unlit line arrows, and three-axis arrows of
 * boxes and cones with text labels. The two axis functions only collect switches, texts and a
 * font; DrawAxisSet draws the arrows and leaves each text to DrawAxisLabel. Each axis arrow and
 * label is placed inside its own pushed matrix, so the next one starts again from the caller's
 * frame. A GL context must be current.
 */
#include "gfx/ArrowPrimitives.h"

#include <GL/gl.h>

#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/GLFontCache.h"
#include "gfx/RoundPrimitives.h"

const char* const kCameraAxisLabelFont = "ＭＳ ゴシック";

namespace {

constexpr int kAxisConeDivisions = 24;
constexpr double kLabelScale = 0.3;

void BeginUnlitLines(double lineWidth) {
    // Width and lighting are set before glBegin, since GL refuses both calls between glBegin and
    // glEnd. EndUnlitLines must close the pair.
    glLineWidth(float(lineWidth));
    glDisable(GL_LIGHTING);
    glBegin(GL_LINES);
}

void EndUnlitLines() {
    glEnd();
    glEnable(GL_LIGHTING);
}

void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    glVertex3d(x0, y0, z0);
    glVertex3d(x1, y1, z1);
}

// One label at (x, y, z) of the element's frame, turned to face the viewer.
void DrawAxisLabel(double x, double y, double z, const AxisLabelFrame& f, CGLFontCache& fonts,
                   const char* font, const char* text) {
    glPushMatrix();
    glTranslated(x, y, z);
    // The inverse scale and then the inverse z, y and x rotations cancel an element frame built by
    // rotating about x, y and z and then scaling. The order matters: changed, the label would be
    // skewed or turned wrongly. Each scale factor must be non-zero.
    glScaled(1.0 / f.scale[0], 1.0 / f.scale[1], 1.0 / f.scale[2]);
    glScaled(kLabelScale, kLabelScale, kLabelScale);
    glRotated(-f.rotation[2], 0.0, 0.0, 1.0);
    glRotated(-f.rotation[1], 0.0, 1.0, 0.0);
    glRotated(-f.rotation[0], 1.0, 0.0, 0.0);
    // With the element's turn undone, the view's azimuth and elevation face the text to the
    // viewer.
    glRotated(f.azimuth, 0.0, 1.0, 0.0);
    glRotated(-f.elevation, 1.0, 0.0, 0.0);
    float width = 0, height = 0;
    fonts.DrawString(font, text, &width, &height);
    glPopMatrix();
}

void DrawAxisSet(float length, float thickness, const AxisLabelFrame& frame, CGLFontCache& fonts,
                 const char* font, const BOOL show[3], const char* const labels[3], int solid) {
    const double L = length, T = thickness;
    const double coneRadius = 2 * T;
    const double coneHeight = double(0.1f * length);
    // For length 10 the cone is 1 high and the labels stand at 12, a fifth of the length beyond
    // the shaft's end.
    const double labelAt = 1.2 * L;
    if (show[0]) {
        glPushMatrix();
        // The translations add up: for length 10 the box is drawn at x = 5 and the cone at x = 10.
        glTranslated(L / 2, 0.0, 0.0);
        DrawBox(L, T, T, solid);
        glTranslated(L / 2, 0.0, 0.0);
        // DrawCone points along +y, as the unrotated y arrow below shows; -90 degrees about z
        // turns that to +x.
        glRotated(-90.0, 0.0, 0.0, 1.0);
        DrawCone(coneRadius, coneHeight, kAxisConeDivisions, solid);
        glPopMatrix();
    }
    // Tested apart from show[0], so a label can appear without its arrow.
    if (labels[0] && *labels[0]) DrawAxisLabel(labelAt, 0.0, 0.0, frame, fonts, font, labels[0]);
    if (show[1]) {
        glPushMatrix();
        glTranslated(0.0, L / 2, 0.0);
        DrawBox(T, L, T, solid);
        glTranslated(0.0, L / 2, 0.0);
        DrawCone(coneRadius, coneHeight, kAxisConeDivisions, solid);
        glPopMatrix();
    }
    // Index 1 means the y arrow in show but the text at the z tip in labels; index 2 is the other
    // way round.
    if (labels[1] && *labels[1]) DrawAxisLabel(0.0, 0.0, labelAt, frame, fonts, font, labels[1]);
    if (show[2]) {
        glPushMatrix();
        glTranslated(0.0, 0.0, L / 2);
        DrawBox(T, T, L, solid);
        glTranslated(0.0, 0.0, L / 2);
        // Turns the cone from +y to +z.
        glRotated(90.0, 1.0, 0.0, 0.0);
        DrawCone(coneRadius, coneHeight, kAxisConeDivisions, solid);
        glPopMatrix();
    }
    if (labels[2] && *labels[2]) DrawAxisLabel(0.0, labelAt, 0.0, frame, fonts, font, labels[2]);
}

}  // namespace

void DrawArrowLine(double length, double lineWidth) {
    BeginUnlitLines(lineWidth);
    Line(0, 0, 0, length, 0, 0);
    // The head has a fixed size whatever the length: for length 1 its strokes end at (0.9, 0, 0.1)
    // and (0.9, 0, -0.1).
    Line(length, 0, 0, length - 0.1, 0, 0.1);
    Line(length, 0, 0, length - 0.1, 0, -0.1);
    EndUnlitLines();
}

void DrawTurnArrow(double lengthX, double lengthZ, double headSize, double lineWidth) {
    BeginUnlitLines(lineWidth);
    Line(0, 0, 0, lengthX, 0, 0);
    Line(0, 0, 0, 0, 0, lengthZ);
    // For lengthZ 2 and headSize 0.5 the head's strokes end at x = 0.5 and x = -0.5, both at z =
    // 1.5.
    Line(0, 0, lengthZ, headSize, 0, lengthZ - headSize);
    Line(0, 0, lengthZ, -headSize, 0, lengthZ - headSize);
    EndUnlitLines();
}

void DrawAxisArrow(float length, float thickness, const AxisLabelFrame& frame, CGLFontCache& fonts,
                   int solid) {
    const BOOL show[3] = {TRUE, TRUE, TRUE};
    // Held in named strings because labels keeps only pointers to their text, which must last
    // until DrawAxisSet returns.
    const CString x = LoadUiString(IDS_AXIS_LABEL_X), y = LoadUiString(IDS_AXIS_LABEL_Y), z = LoadUiString(IDS_AXIS_LABEL_Z);
    const char* const labels[3] = {x, y, z};
    DrawAxisSet(length, thickness, frame, fonts, LoadUiString(IDS_AXIS_LABEL_FONT), show, labels, solid);
}

void DrawLabelledAxisArrows(float length, float thickness, const AxisLabelFrame& frame, CGLFontCache& fonts,
                            BOOL showX, const CString& labelX, BOOL showY, const CString& labelY, BOOL showZ,
                            const CString& labelZ, int solid) {
    const BOOL show[3] = {showX, showY, showZ};
    const char* const labels[3] = {labelX, labelY, labelZ};
    DrawAxisSet(length, thickness, frame, fonts, kCameraAxisLabelFont, show, labels, solid);
}
