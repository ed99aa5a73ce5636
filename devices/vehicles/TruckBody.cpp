#include "devices/vehicles/TruckBody.h"

#include <GL/gl.h>

#include <cmath>

#include "core/GLElement.h"

namespace {

// Degrees to radians with pi taken as 3.14159.
constexpr double kDegree = 0.01745327777777778;
constexpr int kSegments = 24;
constexpr float kLightGrey = 0.8f;

struct P3 {
    float x, y, z;
};

// A filled quadrilateral with the normal of its first corner's edges.
void Quad(P3 a, P3 b, P3 c, P3 d) {
    const P3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
    glNormal3f(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glVertex3f(c.x, c.y, c.z);
    glVertex3f(d.x, d.y, d.z);
}

// The cab's half width at a height: the walls stand at 0.75 up to 11.25 and lean in to 0.65 at
// the roof (19.25).
float CabHalfWidth(float y) { return y <= 11.25f ? 0.75f : 0.65f; }

void DrawCab() {
    const P3 outline[] = {{0.8f, 6.25f, 0}, {0.8f, 19.25f, 0}, {1.35f, 19.25f, 0}, {1.4f, 11.25f, 0},
                          {1.4f, 1.75f, 0}, {1.1f, 1.75f, 0},  {1.0f, 6.25f, 0}};
    auto at = [](P3 p, float side) { return P3{p.x, p.y, side * CabHalfWidth(p.y)}; };
    glBegin(GL_QUADS);
    // The faces across the cab: roof, windscreen, front wall, step bottom, step back, floor behind
    // the step, and the two parts of the rear wall.
    const P3 across[][2] = {{{0.8f, 19.25f, 0}, {1.35f, 19.25f, 0}}, {{1.35f, 19.25f, 0}, {1.4f, 11.25f, 0}},
                            {{1.4f, 11.25f, 0}, {1.4f, 1.75f, 0}},   {{1.4f, 1.75f, 0}, {1.1f, 1.75f, 0}},
                            {{1.1f, 1.75f, 0}, {1.0f, 6.25f, 0}},    {{1.0f, 6.25f, 0}, {0.8f, 6.25f, 0}},
                            {{0.8f, 6.25f, 0}, {0.8f, 11.25f, 0}},   {{0.8f, 11.25f, 0}, {0.8f, 19.25f, 0}}};
    for (const auto& e : across) Quad(at(e[0], -1), at(e[0], 1), at(e[1], 1), at(e[1], -1));
    // Each side: the upper panel, the main panel and the step panel.
    const P3 upper[] = {{0.8f, 11.25f, 0}, {1.4f, 11.25f, 0}, outline[2], outline[1]};
    const P3 main[] = {{0.8f, 6.25f, 0}, {1.4f, 6.25f, 0}, {1.4f, 11.25f, 0}, {0.8f, 11.25f, 0}};
    const P3 step[] = {{1.0f, 6.25f, 0}, {1.4f, 6.25f, 0}, {1.4f, 1.75f, 0}, {1.1f, 1.75f, 0}};
    for (float side : {1.0f, -1.0f})
        for (const P3* panel : {upper, main, step}) {
            if (side > 0) Quad(at(panel[0], side), at(panel[1], side), at(panel[2], side), at(panel[3], side));
            else Quad(at(panel[3], side), at(panel[2], side), at(panel[1], side), at(panel[0], side));
        }
    glEnd();
}

// A cylinder about the axle (z) of radius r from a0 to a1, facing outwards.
void Cylinder(float r, float a0, float a1) {
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kSegments; ++i) {
        const double t = 15.0 * i * kDegree;
        const float c = float(std::cos(t)), s = float(std::sin(t));
        glNormal3f(c, s, 0.0f);
        glVertex3f(r * c, r * s, a1);
        glVertex3f(r * c, r * s, a0);
    }
    glEnd();
}

// A flat ring between the radii at a along the axle (a full disc for an inner radius of 0), facing
// outwards (+a) or inwards.
void Ring(float inner, float outer, float a, bool outwards) {
    const float n = outwards ? 1.0f : -1.0f;
    glNormal3f(0.0f, 0.0f, n);
    if (inner <= 0.0f) {
        glBegin(GL_POLYGON);
        for (int i = 0; i < kSegments; ++i) {
            const int k = outwards ? i : kSegments - i;
            const double t = 15.0 * k * kDegree;
            glVertex3f(outer * float(std::cos(t)), outer * float(std::sin(t)), a);
        }
        glEnd();
        return;
    }
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kSegments; ++i) {
        const int k = outwards ? i : kSegments - i;
        const double t = 15.0 * k * kDegree;
        const float c = float(std::cos(t)), s = float(std::sin(t));
        glVertex3f(inner * c, inner * s, a);
        glVertex3f(outer * c, outer * s, a);
    }
    glEnd();
}

}  // namespace

void DrawWheelNut(float p, float q) {
    const float corners[6][2] = {{-0.25f, -0.5f}, {-0.5f, 0.0f}, {-0.25f, 0.5f},
                                 {0.25f, 0.5f},   {0.5f, 0.0f},  {0.25f, -0.5f}};
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 6; ++i) {
        const float* c = corners[i % 6];
        glNormal3f(c[0], c[1], 0.0f);
        glVertex3f(p + c[0], q + c[1], 7.0f);
        glVertex3f(p + c[0], q + c[1], 6.0f);
    }
    glEnd();
    glBegin(GL_POLYGON);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (int i = 5; i >= 0; --i) glVertex3f(p + corners[i][0], q + corners[i][1], 7.0f);
    glEnd();
}

void DrawTruckWheel(CGLElement* element) {
    // Rim, in the colour the body left set.
    Cylinder(5.0f, 0.0f, 10.0f);
    Ring(5.0f, 7.0f, 0.0f, false);
    Ring(5.0f, 7.0f, 10.0f, true);
    Ring(0.0f, 7.0f, 2.0f, false);
    Ring(0.0f, 7.0f, 6.0f, true);
    // Tyre and nuts.
    element->SetGLColor(element->GetColor2Red(), element->GetColor2Green(), element->GetColor2Blue());
    element->ApplySelectionColor();
    Cylinder(10.0f, 0.0f, 10.0f);
    Ring(7.0f, 10.0f, 0.0f, false);
    Ring(7.0f, 10.0f, 10.0f, true);
    const float nuts[6][2] = {{1.8f, 3.0f}, {-1.8f, 3.0f}, {-1.8f, -3.0f}, {1.8f, -3.0f}, {3.55f, 0.0f}, {-3.55f, 0.0f}};
    for (const auto& n : nuts) DrawWheelNut(n[0], n[1]);
    // Hub cap, never tinted.
    element->SetGLColor(kLightGrey, kLightGrey, kLightGrey);
    Cylinder(2.0f, 6.0f, 8.0f);
    Ring(0.0f, 2.0f, 5.0f, false);
    Ring(0.0f, 2.0f, 8.0f, true);
}

void DrawTruckBody(CGLElement* element, int solid) {
    const float s = element->GetUniformScale();
    glPushMatrix();
    glScalef(element->GetLength() * s, element->GetHeight() * s, element->GetWidth() * s);
    glEnable(GL_NORMALIZE);
    // Chassis and rear plate in colour 2, the box body in colour 1.
    element->SetGLColor(element->GetColor2Red(), element->GetColor2Green(), element->GetColor2Blue());
    element->ApplySelectionColor();
    const struct { float x, y, sx, sy, sz; } boxes[] = {
        {0.0f, 5.0f, 2.25f, 4.0f, 1.0f}, {-1.15f, 3.0f, 0.0625f, 2.0f, 1.75f}, {-0.3f, 14.25f, 2.0f, 16.0f, 1.75f}};
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
            element->ApplySelectionColor();
        }
        glPushMatrix();
        glTranslatef(boxes[i].x, boxes[i].y, 0.0f);
        element->DrawBox(boxes[i].sx, boxes[i].sy, boxes[i].sz, solid);
        glPopMatrix();
    }
    element->SetGLColor(element->GetColor3Red(), element->GetColor3Green(), element->GetColor3Blue());
    element->ApplySelectionColor();
    DrawCab();
    // Six wheels: the -z ones mirror the +z ones, their inner faces towards the truck.
    element->SetGLColor(kLightGrey, kLightGrey, kLightGrey);
    for (float x : {0.85f, -0.5f, -0.8f})
        for (float side : {1.0f, -1.0f}) {
            glPushMatrix();
            glTranslatef(x, 2.75f, side * 0.54f);
            glScalef(0.015f, 0.3f, side * 0.03f);
            DrawTruckWheel(element);
            glPopMatrix();
        }
    glDisable(GL_NORMALIZE);
    glPopMatrix();
}
