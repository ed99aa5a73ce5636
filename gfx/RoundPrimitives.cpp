/*
 * Draws round shapes and a free-form six-faced solid in immediate mode, as filled faces or as
 * lines depending on `solid`. Cone and cylinder walk the rim segment by segment, taking both rim
 * points from Segment and sending their triangles through EmitTriangle; the rollers are cylinders
 * laid on their side. The prism instead draws one fixed panel eight times and turns the matrix
 * between. Shapes that move the matrix restore it. Each function opens its own glBegin, so none
 * may be called between glBegin and glEnd.
 */
#include "gfx/RoundPrimitives.h"

#include <GL/gl.h>

#include <cmath>

#include "gfx/BoxPrimitives.h"

namespace {

// Single-precision constants the rollers are laid out with.
constexpr double kRollerPitch = double(0.1f);
constexpr double kRollerRadius = double(0.02f);
// Just below 10, so that a whole length does not gain a roller at its far end: length 1 gives a
// limit of 9.99999985, hence i = 0..9 and 10 rollers, where exactly 10 would give 11.
constexpr double kRollersPerMetre = 9.99999985098839;

struct RimSegment {
    double ca, sa, cb, sb;  // cosines and sines of the segment's start and end angles
};

// The end angle of segment i is computed by the same expression as the start angle of segment i +
// 1, so neighbouring faces share identical rim points and leave no cracks.
RimSegment Segment(int i, int n) {
    double ta = i * kRimFullTurn / n;
    double tb = (i + 1) * kRimFullTurn / n;
    return {std::cos(ta), std::sin(ta), std::cos(tb), std::sin(tb)};
}

void EmitTriangle(const double* a, const double* b, const double* c, const double* normal, int solid) {
    glBegin(solid ? GL_TRIANGLES : GL_LINE_LOOP);
    glNormal3dv(normal);
    glVertex3dv(a);
    glVertex3dv(b);
    glVertex3dv(c);
    glEnd();
}

}  // namespace

void DrawOctagonPrism(double diameter, double height, int solid) {
    const double r = diameter * 0.5;
    // Half the panel width, from the sine of 22.5 degrees widened by 1.1. The panels lie at
    // distance r from the axis, so `diameter` is measured across the flats. For r = 1 this gives
    // about 0.421, while neighbouring panels meet at 0.414, so they overlap slightly.
    const double a = r * std::sin(0.39269908375) * 1.1;
    const double panel[4][3] = {{-a, height, r}, {-a, 0, r}, {a, 0, r}, {a, height, r}};
    const double apex[3] = {0, height, 0};
    glPushMatrix();
    for (int i = 0; i < 8; ++i) {
        glBegin(solid ? GL_POLYGON : GL_LINE_LOOP);
        glNormal3dv(kFaceNormals[2]);
        for (const auto& p : panel) glVertex3dv(p);
        glEnd();
        if (solid) {
            glBegin(GL_TRIANGLES);
            glNormal3dv(kFaceNormals[5]);
            glVertex3dv(panel[2]);
            glVertex3dv(panel[1]);
            glVertex3dv(kOriginPoint);
            glNormal3dv(kFaceNormals[4]);
            glVertex3dv(panel[0]);
            glVertex3dv(panel[3]);
            glVertex3dv(apex);
            glEnd();
        }
        // Turns panel, caps and normals together, which is why the same coordinates and normals
        // serve all eight sides.
        glRotated(45.0, 0.0, 1.0, 0.0);
    }
    glPopMatrix();
}

void DrawCone(double radius, double height, int divisions, int solid) {
    const double apex[3] = {0, height, 0};
    glPushMatrix();
    for (int i = 0; i < divisions; ++i) {
        RimSegment s = Segment(i, divisions);
        const double a[3] = {radius * s.ca, 0, radius * s.sa};
        const double b[3] = {radius * s.cb, 0, radius * s.sb};
        // Points along the bisector of the segment; its length follows the radius, as glNormal3dv
        // does not rescale it.
        const double side[3] = {a[0] + b[0], 0, a[2] + b[2]};
        EmitTriangle(a, apex, b, side, solid);
        EmitTriangle(kOriginPoint, a, b, kFaceNormals[5], solid);
    }
    glPopMatrix();
}

void DrawCylinder(double radius, double height, int segments, int solid) {
    const double top[3] = {0, height, 0};
    glPushMatrix();
    for (int i = 0; i < segments; ++i) {
        RimSegment s = Segment(i, segments);
        const double ab[3] = {radius * s.ca, 0, radius * s.sa};
        const double bb[3] = {radius * s.cb, 0, radius * s.sb};
        const double at[3] = {ab[0], height, ab[2]};
        const double bt[3] = {bb[0], height, bb[2]};
        const double side[3] = {ab[0] + bb[0], 0, ab[2] + bb[2]};
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        glNormal3dv(side);
        glVertex3dv(ab);
        glVertex3dv(at);
        glVertex3dv(bt);
        glVertex3dv(bb);
        glEnd();
        EmitTriangle(kOriginPoint, ab, bb, kFaceNormals[5], solid);
        // The rim points are swapped compared with the bottom disc, so that each disc winds
        // counter-clockwise seen from its own outer side.
        EmitTriangle(top, bt, at, kFaceNormals[4], solid);
    }
    glPopMatrix();
}

void DrawRollers(double length, double width, int segments, int solid) {
    glPushMatrix();
    // Starts one pitch early because the loop moves before it draws. The quarter turn about x then
    // lays the cylinder's y axis along +z and leaves the steps along x unaffected.
    glTranslated(-length * 0.5 - kRollerPitch, 0.0, -width * 0.5);
    glRotated(90.0, 1.0, 0.0, 0.0);
    const double limit = length * kRollersPerMetre;
    for (int i = 0; i <= limit; ++i) {
        glTranslated(kRollerPitch, 0.0, 0.0);
        DrawCylinder(kRollerRadius, width, segments, solid);
    }
    glPopMatrix();
}

BOOL ComputeTriangleNormal(const double a[3], const double b[3], const double c[3], double out[3]) {
    const double u[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    const double v[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len == 0.0) return FALSE;
    for (int k = 0; k < 3; ++k) out[k] = n[k] / len;
    return TRUE;
}

void DrawHexahedron(const double corners[24], int solid) {
    auto P = [corners](int i) { return corners + 3 * i; };
    if (solid) {
        // Two triangles for each face, in pairs. They wind outward when P0..P3 run
        // counter-clockwise seen from outside the solid; reversing the corners turns all normals
        // inward.
        static constexpr int kTriangles[12][3] = {
            {0, 1, 2}, {0, 2, 3}, {0, 7, 4}, {0, 3, 7}, {4, 6, 5}, {4, 7, 6},
            {5, 6, 2}, {5, 2, 1}, {0, 5, 1}, {0, 4, 5}, {3, 2, 6}, {3, 6, 7},
        };
        // Kept across the loop: a triangle collapsed to no area leaves it unchanged and is drawn
        // with the normal of the one before.
        double normal[3] = {0, 0, 0};
        for (const auto& t : kTriangles) {
            ComputeTriangleNormal(P(t[0]), P(t[1]), P(t[2]), normal);
            glBegin(GL_TRIANGLES);
            glNormal3dv(normal);
            glVertex3dv(P(t[0]));
            glVertex3dv(P(t[1]));
            glVertex3dv(P(t[2]));
            glEnd();
        }
    } else {
        static constexpr int kEdges[12][2] = {
            {0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4},
        };
        glBegin(GL_LINES);
        for (const auto& e : kEdges) {
            glVertex3dv(P(e[0]));
            glVertex3dv(P(e[1]));
        }
        glEnd();
    }
}
