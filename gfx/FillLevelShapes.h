#pragma once
// Shapes that show how full a device is (the part below the fill level in a second colour) and the
// faceted sphere they share their grid with. Conventions as in gfx/BoxPrimitives.h; these shapes
// set their colours themselves with glColor3dv.

// Cone about the y axis from y = 0 to the apex (0, height, 0): below ratio * height in colourB
// (including the bottom), above it in colourA.
void DrawDualColorCone(double radius, double height, int segments, double ratio, const double colourA[3],
                       const double colourB[3], int solid);
// Sphere about the origin on a grid of 2 * slices sectors and `stacks` rings from pole to pole:
// below y = -radius + ratio * 2 * radius in colourB, above in colourA; the ring that holds the
// fill height is split there.
void DrawDualColorSphere(double radius, int slices, int stacks, double ratio, const double colourA[3],
                         const double colourB[3], int solid);
// The same grid without colours: 2 * slices * stacks polygons with vertex normals (triangles at
// the poles), or their outlines when solid is zero.
void DrawFacetedSphere(double radius, int slices, int stacks, int solid);
