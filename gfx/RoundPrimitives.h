#pragma once
// Circular primitives (prisms, cones, cylinders, conveyor rollers) and the six-faced solid from
// eight free corners. Conventions as in gfx/BoxPrimitives.h.
//
// Rim angles are k * 6.28318534 / n radians (that constant, not full-precision 2 pi); the rim
// point at angle t of radius r is (r cos t, 0, r sin t), so the angle grows from +x toward +z.
// Side normals of cones and cylinders are the unnormalised sum of the segment's two rim points.
#include "fw/Types.h"

// The angle step constant of every circular primitive.
constexpr double kRimFullTurn = 6.28318534;

// Eight-sided prism about the y axis from y = 0 to y = height.
void DrawOctagonPrism(double diameter, double height, int solid);
// Cone about the y axis: base disc at y = 0, apex (0, height, 0).
void DrawCone(double radius, double height, int divisions, int solid);
// Cylinder about the y axis from y = 0 to y = height with both end discs; nothing when segments < 1.
void DrawCylinder(double radius, double height, int segments, int solid);
// A row of conveyor rollers 0.1 apart along x, from x = -length/2, each across the width in z.
void DrawRollers(double length, double width, int segments, int solid);
// Unit normal of the triangle a, b, c (pointing to the side from which it winds counter-clockwise).
// Degenerate triangles answer FALSE and leave `out` as it was.
BOOL ComputeTriangleNormal(const double a[3], const double b[3], const double c[3], double out[3]);
// Solid from corners P0..P7 (P0..P3 one quadrilateral, P4..P7 the opposite one, Pi joined to
// Pi+4): twelve triangles with computed normals, or its twelve edges as lines.
void DrawHexahedron(const double corners[24], int solid);
