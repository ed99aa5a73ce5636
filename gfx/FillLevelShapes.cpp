/*
 * Emits cones and spheres in immediate mode, cell by cell, as filled polygons or as line loops.
 * Both spheres run through EmitSphereGrid, which walks the rings from the south pole to the north
 * and receives the fill level as a polar angle. The cone works out its own corners for each
 * segment and sends them through EmitFace.
 */
#include "gfx/FillLevelShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// y is the polar axis and theta turns about it. n has unit length, so it serves both as the normal
// and as the direction that radius scales.
void SpherePoint(double radius, double phi, double theta, double* p, double* n) {
    n[0] = std::cos(phi) * std::cos(theta);
    n[1] = std::sin(phi);
    n[2] = std::cos(phi) * std::sin(theta);
    for (int k = 0; k < 3; ++k) p[k] = radius * n[k];
}

// One ring of cells between the polar angles phiLow and phiHigh (radians, -pi/2 at the south
// pole); a side that lies on a pole collapses to one point, so those cells are triangles.
void EmitSphereRing(double radius, int sectors, double phiLow, double phiHigh, bool southPole,
                    bool northPole, int solid) {
    for (int i = 0; i < sectors; ++i) {
        double t0 = i * 2.0 * kPi / sectors, t1 = (i + 1) * 2.0 * kPi / sectors;
        double p[4][3], n[4][3];
        SpherePoint(radius, phiLow, t0, p[0], n[0]);
        SpherePoint(radius, phiHigh, t0, p[1], n[1]);
        SpherePoint(radius, phiHigh, t1, p[2], n[2]);
        SpherePoint(radius, phiLow, t1, p[3], n[3]);
        glBegin(solid ? GL_POLYGON : GL_LINE_LOOP);
        for (int k = 0; k < 4; ++k) {
            // At the south pole corners 0 and 3 coincide, at the north pole corners 1 and 2, so
            // one of each pair is left out.
            if ((k == 3 && southPole) || (k == 2 && northPole)) continue;
            glNormal3dv(n[k]);
            glVertex3dv(p[k]);
        }
        glEnd();
    }
}

// The grid, with the ring that holds the polar angle `split` divided there; colours are set
// before the cells below and above it when given.
void EmitSphereGrid(double radius, int slices, int stacks, double split, const double* below,
                    const double* above, int solid) {
    const int sectors = 2 * slices;
    for (int j = 0; j < stacks; ++j) {
        double lo = -kPi / 2 + j * kPi / stacks, hi = -kPi / 2 + (j + 1) * kPi / stacks;
        bool south = j == 0, north = j == stacks - 1;
        // A split exactly on a ring's edge divides nothing. With 4 stacks, a ratio of 0.5 gives
        // split 0, the edge between the second and third rings; a ratio of 0.75 gives pi/6, which
        // cuts the third ring (0 to pi/4).
        if (split > lo && split < hi) {
            if (below) glColor3dv(below);
            EmitSphereRing(radius, sectors, lo, split, south, false, solid);
            if (above) glColor3dv(above);
            EmitSphereRing(radius, sectors, split, hi, false, north, solid);
        } else {
            const double* colour = hi <= split ? below : above;
            if (colour) glColor3dv(colour);
            EmitSphereRing(radius, sectors, lo, hi, south, north, solid);
        }
    }
}

// count must suit solidMode: 3 for GL_TRIANGLES, 4 for GL_QUADS.
void EmitFace(GLenum solidMode, const double* normal, const double (*corners)[3], int count, int solid) {
    glBegin(solid ? solidMode : GL_LINE_LOOP);
    glNormal3dv(normal);
    for (int k = 0; k < count; ++k) glVertex3dv(corners[k]);
    glEnd();
}

}  // namespace

void DrawDualColorCone(double radius, double height, int segments, double ratio, const double colourA[3],
                       const double colourB[3], int solid) {
    // The cone narrows linearly: radius 2, height 10 and ratio 0.25 put the colour change at y =
    // 2.5, where the radius is 1.5.
    const double f = ratio * height;
    const double rf = radius * (1.0 - ratio);
    const double apex[3] = {0, height, 0};
    for (int i = 0; i < segments; ++i) {
        double ta = i * kRimFullTurn / segments, tb = (i + 1) * kRimFullTurn / segments;
        double ca = std::cos(ta), sa = std::sin(ta), cb = std::cos(tb), sb = std::sin(tb);
        const double side[3] = {radius * ca + radius * cb, 0, radius * sa + radius * sb};
        const double upper[3][3] = {{rf * ca, f, rf * sa}, {apex[0], apex[1], apex[2]}, {rf * cb, f, rf * sb}};
        const double frustum[4][3] = {
            {radius * ca, 0, radius * sa}, {rf * ca, f, rf * sa}, {rf * cb, f, rf * sb}, {radius * cb, 0, radius * sb}};
        const double bottom[3][3] = {{0, 0, 0}, {radius * ca, 0, radius * sa}, {radius * cb, 0, radius * sb}};
        glColor3dv(colourA);
        EmitFace(GL_TRIANGLES, side, upper, 3, solid);
        glColor3dv(colourB);
        EmitFace(GL_QUADS, side, frustum, 4, solid);
        EmitFace(GL_TRIANGLES, kFaceNormals[5], bottom, 3, solid);
    }
}

void DrawDualColorSphere(double radius, int slices, int stacks, double ratio, const double colourA[3],
                         const double colourB[3], int solid) {
    if (slices < 1 || stacks < 1) return;
    double fillY = -radius + ratio * 2.0 * radius;
    // The clamp keeps asin in its domain when ratio lies outside 0..1. A zero radius takes -1,
    // which puts the split at the south pole.
    double s = radius != 0.0 ? std::clamp(fillY / radius, -1.0, 1.0) : -1.0;
    EmitSphereGrid(radius, slices, stacks, std::asin(s), colourB, colourA, solid);
}

void DrawFacetedSphere(double radius, int slices, int stacks, int solid) {
    if (slices < 1 || stacks < 1) return;
    // -pi lies below each ring, so no ring is split, and the null colours leave the current colour
    // in force.
    EmitSphereGrid(radius, slices, stacks, -kPi, nullptr, nullptr, solid);
}
