#pragma once
// Drawing conventions shared by every primitive, and the box-shaped primitives.
//
// Every primitive draws in the current modelview space (the element's own frame): y up, x along
// the element's length, z across it, sizes in metres. Primitives only emit geometry: they set no
// colour, material, line width or enable state, and those that move the origin restore the
// modelview matrix before they return.
//
// The last argument `solid`: non-zero draws filled faces (GL_QUADS / GL_TRIANGLES, one begin/end
// pair per face, the face's table normal after the begin), zero draws each face as a GL_LINE_LOOP
// through the same corners (the boxes set no normal in wire mode, the wedges do).
//
// Box corners, numbered by the signs of (x, y, z): c0 (-,-,-), c1 (-,+,-), c2 (+,+,-), c3 (+,-,-),
// c4 (+,+,+), c5 (+,-,+), c6 (-,+,+), c7 (-,-,+); 24 doubles in this order. The floor-box order has
// c6 and c7 exchanged. Faces, in emission order, each counter-clockwise seen from outside:
// back c0 c1 c2 c3 (N0), right c3 c2 c4 c5 (N1), front c7 c5 c4 c6 (N2), left c0 c7 c6 c1 (N3),
// top c1 c6 c4 c2 (N4), bottom c0 c3 c5 c7 (N5).

// The face normal table N0..N5 and the origin point.
extern const double kFaceNormals[6][3];
extern const double kOriginPoint[3];

void DrawBox(double sizeX, double sizeY, double sizeZ, int solid);
// Centred in x and z, standing on y = 0.
void DrawFloorBox(double sizeX, double sizeY, double sizeZ, int solid);
// A gate over a line, centred on the origin: two side walls (length x height x 0.1) at z = +/-
// width / 2 and a top beam (length x 0.1 height x width) from 0.9 of the height.
void DrawGateFrame(float length, float height, float width, int solid);
// One corner at the origin, extending over +x, +y, +z.
void DrawCornerBox(double sizeX, double sizeY, double sizeZ, int solid);
// The pallet figure from the origin corner: two runners (length x runner height x runner depth)
// at 0.1 and 0.9 of the width, and on them a deck (length x deck thickness x width).
void DrawPallet(double length, double deck, double width, double runnerHeight, double runnerDepth, int solid);
void DrawTwinBoxes(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz, int solid);
void DrawTwinCornerBoxes(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz,
                         int solid);
// Two floor boxes at +(dx, dy, dz)/2 and -(dx, dy, dz)/2.
void DrawBoxShifted(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz, int solid);
// Four postX by height by postZ floor boxes in the corners inside an outerX by outerZ rectangle.
void DrawFourPosts(double outerX, double height, double outerZ, double postX, double postZ, int solid);
// Prism of height sizeY over the triangle (0, 0), (sizeX, 0), (0, sizeZ) of the x-z plane.
void DrawWedge(double sizeX, double sizeY, double sizeZ, int solid);
// The same prism mirrored in x.
void DrawWedgeMirrored(double sizeX, double sizeY, double sizeZ, int solid);
// Fills the eight corners of a box centred on the origin, in box corner order; returns corners.
double* BuildBoxVertices(double corners[24], double sizeX, double sizeY, double sizeZ);
void DrawBoxFromVertices(const double corners[24], int solid);
void DrawFloorBoxFromVertices(const double corners[24], int solid);
// Fills the seven corners other than the origin of a corner box (c1, c2, c3, c4, c5, c7, c6);
// returns the record.
double* BuildCornerBoxVertices(double record[21], double sizeX, double sizeY, double sizeZ);
void DrawCornerBoxFromVertices(const double record[21], int solid);
