#pragma once
// Drawing functions single device families use besides the common primitives: the curved band of
// overhead guards and carrousels, the lattice walls of the folding container, and the sphere of
// the GLUT library drawn through GLU quadrics. Conventions as in gfx/BoxPrimitives.h.

// A band of rectangular cross-section between the radii outerRadius - bandWidth and outerRadius,
// from the +x axis toward +z through `angle` degrees in `segments` steps; its bottom starts at
// y = 0 and its top at y = thickness, both rising by risePerSegment per step.
void DrawArcBand(double thickness, double bandWidth, double outerRadius, double risePerSegment, double angle,
                 int segments, int solid);
// The two lattice walls of a folding container, at z = 0 and z = depth, width long in x and
// height + 0.01 high, with their posts and rails outside 0..depth; the fourth argument is unused.
void DrawOriconFrame(double depth, double height, double width, double unused, int solid);

// The GLUT sphere about the origin (its axis along z), filled or as lines, with smooth normals.
// Needs no GLUT initialisation; a quadric that cannot be made draws nothing.
void DrawSolidSphere(double radius, int slices, int stacks);
void DrawWireSphere(double radius, int slices, int stacks);
