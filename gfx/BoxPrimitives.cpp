/*
 * Draws boxes, wedges and figures made of boxes in immediate-mode OpenGL. The box functions fill a
 * corner array, turn it into eight pointers in one common corner order and pass these to
 * EmitBoxFaces, whose single face table serves them all; the wedges list their own corners and go
 * through EmitNormalFace. Composite figures draw several boxes and move the matrix between them,
 * each move relative to the one before. Three corner layouts exist, so an array must go to the
 * draw function that matches its builder.
 */
#include "gfx/BoxPrimitives.h"

#include <GL/gl.h>

// The extern declarations in the header give these constants external linkage; a namespace-scope
// const would otherwise be local to this source.
const double kFaceNormals[6][3] = {
    {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0},
    {-1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, -1.0, 0.0},
};
const double kOriginPoint[3] = {0.0, 0.0, 0.0};

namespace {

// Corner indices of the six faces, in emission order; face i uses normal i.
constexpr int kBoxFaces[6][4] = {
    {0, 1, 2, 3}, {3, 2, 4, 5}, {7, 5, 4, 6}, {0, 7, 6, 1}, {1, 6, 4, 2}, {0, 3, 5, 7},
};

// Emits the six faces from corners given as pointers in box corner order c0..c7.
void EmitBoxFaces(const double* const c[8], int solid) {
    // Each face gets its own begin/end pair because a GL_LINE_LOOP closes over all the vertices
    // between them.
    for (int f = 0; f < 6; ++f) {
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        if (solid) glNormal3dv(kFaceNormals[f]);
        for (int k = 0; k < 4; ++k) glVertex3dv(c[kBoxFaces[f][k]]);
        glEnd();
    }
}

// Box corner order of an array in box order (identity) or floor-box order (c6, c7 exchanged).
void EmitCornerArray(const double corners[24], bool floorOrder, int solid) {
    const double* c[8];
    for (int i = 0; i < 8; ++i) c[i] = corners + 3 * i;
    // Exchanging two pointers is enough, with no corner copied. Reading an array in the wrong
    // order would swap two neighbouring corners of the front face, and its outline would cross
    // itself.
    if (floorOrder) {
        c[6] = corners + 3 * 7;
        c[7] = corners + 3 * 6;
    }
    EmitBoxFaces(c, solid);
}

void SetCorner(double* p, double x, double y, double z) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

// Eight corners spanning x0..x1, y0..y1, z0..z1; floorOrder exchanges c6 and c7.
void BuildCorners(double out[24], double x0, double x1, double y0, double y1, double z0, double z1,
                  bool floorOrder) {
    SetCorner(out + 0, x0, y0, z0);
    SetCorner(out + 3, x0, y1, z0);
    SetCorner(out + 6, x1, y1, z0);
    SetCorner(out + 9, x1, y0, z0);
    SetCorner(out + 12, x1, y1, z1);
    SetCorner(out + 15, x1, y0, z1);
    // In box order c6 fills doubles 18 to 20 and c7 21 to 23; in floor order they trade places.
    // The two conditions must stay opposite, or one slot is written twice and the other left
    // unset.
    SetCorner(out + (floorOrder ? 21 : 18), x0, y1, z1);
    SetCorner(out + (floorOrder ? 18 : 21), x0, y0, z1);
}

void BuildFloorCorners(double out[24], double sizeX, double sizeY, double sizeZ) {
    // Only x and z are halved: a 4 x 2 x 6 box spans x -2 to 2, y 0 to 2 and z -3 to 3.
    double hx = sizeX * 0.5, hz = sizeZ * 0.5;
    BuildCorners(out, -hx, hx, 0.0, sizeY, -hz, hz, true);
}

// One face with its normal, which the wedges set in both modes.
void EmitNormalFace(GLenum solidMode, const double* normal, const double (*corners)[3], int count,
                    int solid) {
    // The count must fit solidMode, 4 for GL_QUADS and 3 for GL_TRIANGLES, since OpenGL drops an
    // incomplete primitive. The line loop takes any count.
    glBegin(solid ? solidMode : GL_LINE_LOOP);
    glNormal3dv(normal);
    for (int k = 0; k < count; ++k) glVertex3dv(corners[k]);
    glEnd();
}

}  // namespace

double* BuildBoxVertices(double corners[24], double sizeX, double sizeY, double sizeZ) {
    // Here y is halved too, so a height of 2 spans -1 to 1, where the floor box spans 0 to 2.
    double hx = sizeX * 0.5, hy = sizeY * 0.5, hz = sizeZ * 0.5;
    BuildCorners(corners, -hx, hx, -hy, hy, -hz, hz, false);
    return corners;
}

void DrawBoxFromVertices(const double corners[24], int solid) { EmitCornerArray(corners, false, solid); }

void DrawFloorBoxFromVertices(const double corners[24], int solid) {
    EmitCornerArray(corners, true, solid);
}

// The winding holds for positive sizes. A single negative size mirrors the corners, which turns
// the faces clockwise while the table normals stay the same.
void DrawBox(double sizeX, double sizeY, double sizeZ, int solid) {
    double c[24];
    BuildBoxVertices(c, sizeX, sizeY, sizeZ);
    DrawBoxFromVertices(c, solid);
}

void DrawFloorBox(double sizeX, double sizeY, double sizeZ, int solid) {
    double c[24];
    BuildFloorCorners(c, sizeX, sizeY, sizeZ);
    DrawFloorBoxFromVertices(c, solid);
}

void DrawGateFrame(float length, float height, float width, int solid) {
    glPushMatrix();
    // The wall is centred on this plane: with a width of 4 it spans z 1.95 to 2.05.
    glTranslatef(0.0f, 0.0f, width / 2.0f);
    DrawFloorBox(length, height, 0.1f, solid);
    // Moves from +width / 2 straight to -width / 2, as the first shift is still in force.
    glTranslatef(0.0f, 0.0f, -width);
    DrawFloorBox(length, height, 0.1f, solid);
    // Back to z = 0 and up to the beam: at a height of 3 it spans y 2.7 to 3.0, the top tenth of
    // the walls.
    glTranslatef(0.0f, 0.9f * height, width / 2.0f);
    DrawFloorBox(length, 0.1f * height, width, solid);
    glPopMatrix();
}

// Seven corners of 3 doubles make 21; the origin is not stored, so every later corner sits one
// place earlier than in a box array, and c7 comes before c6.
double* BuildCornerBoxVertices(double record[21], double sizeX, double sizeY, double sizeZ) {
    SetCorner(record + 0, 0.0, sizeY, 0.0);
    SetCorner(record + 3, sizeX, sizeY, 0.0);
    SetCorner(record + 6, sizeX, 0.0, 0.0);
    SetCorner(record + 9, sizeX, sizeY, sizeZ);
    SetCorner(record + 12, sizeX, 0.0, sizeZ);
    SetCorner(record + 15, 0.0, 0.0, sizeZ);
    SetCorner(record + 18, 0.0, sizeY, sizeZ);
    return record;
}

void DrawCornerBoxFromVertices(const double record[21], int solid) {
    // The record holds c1, c2, c3, c4, c5, c7, c6; c0 is the origin.
    const double* c[8] = {kOriginPoint, record + 0,  record + 3,  record + 6,
                          record + 9,   record + 12, record + 18, record + 15};
    // The pointers are back in common order here, so the face table applies unchanged.
    EmitBoxFaces(c, solid);
}

void DrawCornerBox(double sizeX, double sizeY, double sizeZ, int solid) {
    double record[21];
    DrawCornerBoxFromVertices(BuildCornerBoxVertices(record, sizeX, sizeY, sizeZ), solid);
}

// The first box stays at the current origin and the second lies at the full offset from it, unlike
// DrawBoxShifted, which splits the offset evenly. One corner array serves both, as only the matrix
// changes.
void DrawTwinBoxes(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz, int solid) {
    double c[24];
    BuildBoxVertices(c, sizeX, sizeY, sizeZ);
    glPushMatrix();
    DrawBoxFromVertices(c, solid);
    glTranslated(dx, dy, dz);
    DrawBoxFromVertices(c, solid);
    glPopMatrix();
}

void DrawTwinCornerBoxes(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz,
                         int solid) {
    double record[21];
    BuildCornerBoxVertices(record, sizeX, sizeY, sizeZ);
    glPushMatrix();
    DrawCornerBoxFromVertices(record, solid);
    glTranslated(dx, dy, dz);
    DrawCornerBoxFromVertices(record, solid);
    glPopMatrix();
}

void DrawBoxShifted(double sizeX, double sizeY, double sizeZ, double dx, double dy, double dz, int solid) {
    double c[24];
    BuildFloorCorners(c, sizeX, sizeY, sizeZ);
    glPushMatrix();
    glTranslated(dx * 0.5, dy * 0.5, dz * 0.5);
    DrawFloorBoxFromVertices(c, solid);
    // The whole offset back from the first half step: with dx = 3 the boxes stand at x 1.5 and 1.5
    // - 3 = -1.5.
    glTranslated(-dx, -dy, -dz);
    DrawFloorBoxFromVertices(c, solid);
    glPopMatrix();
}

void DrawFourPosts(double outerX, double height, double outerZ, double postX, double postZ, int solid) {
    double c[24];
    BuildFloorCorners(c, postX, height, postZ);
    glPushMatrix();
    // Puts the first post flush inside the -x, -z corner. With outer 10 x 6 and posts 1 x 2 its
    // centre is at ((1 - 10) / 2, (2 - 6) / 2) = (-4.5, -2), so it spans x -5 to -4.
    glTranslated((postX - outerX) / 2, 0.0, (postZ - outerZ) / 2);
    DrawFloorBoxFromVertices(c, solid);
    // The posts are visited round the rectangle, one axis per step. In the same example z goes
    // from -2 to 2, then x from -4.5 to 4.5, then z back to -2.
    glTranslated(0.0, 0.0, outerZ - postZ);
    DrawFloorBoxFromVertices(c, solid);
    glTranslated(outerX - postX, 0.0, 0.0);
    DrawFloorBoxFromVertices(c, solid);
    glTranslated(0.0, 0.0, postZ - outerZ);
    DrawFloorBoxFromVertices(c, solid);
    glPopMatrix();
}

// Three quads stand round the triangle and two triangles close it. The corner lists run
// counter-clockwise seen from outside for positive sizes, and reordering one would turn its face
// inward for culling.
void DrawWedge(double sx, double sy, double sz, int solid) {
    const double back[4][3] = {{0, 0, 0}, {0, sy, 0}, {sx, sy, 0}, {sx, 0, 0}};
    const double slope[4][3] = {{sx, 0, 0}, {sx, sy, 0}, {0, sy, sz}, {0, 0, sz}};
    const double side[4][3] = {{0, 0, 0}, {0, 0, sz}, {0, sy, sz}, {0, sy, 0}};
    const double top[3][3] = {{0, sy, 0}, {0, sy, sz}, {sx, sy, 0}};
    const double bottom[3][3] = {{0, 0, 0}, {sx, 0, 0}, {0, 0, sz}};
    EmitNormalFace(GL_QUADS, kFaceNormals[0], back, 4, solid);
    EmitNormalFace(GL_QUADS, kFaceNormals[1], slope, 4, solid);
    EmitNormalFace(GL_QUADS, kFaceNormals[3], side, 4, solid);
    EmitNormalFace(GL_TRIANGLES, kFaceNormals[4], top, 3, solid);
    EmitNormalFace(GL_TRIANGLES, kFaceNormals[5], bottom, 3, solid);
}

// Calling DrawWedge with a negative sx would not do instead: the winding would reverse and the x
// normals would point the wrong way.
void DrawWedgeMirrored(double sx, double sy, double sz, int solid) {
    // The faces of DrawWedge with x negated and each corner order reversed, so they stay
    // counter-clockwise seen from outside; the x normals swap.
    const double back[4][3] = {{-sx, 0, 0}, {-sx, sy, 0}, {0, sy, 0}, {0, 0, 0}};
    const double slope[4][3] = {{0, 0, sz}, {0, sy, sz}, {-sx, sy, 0}, {-sx, 0, 0}};
    const double side[4][3] = {{0, sy, 0}, {0, sy, sz}, {0, 0, sz}, {0, 0, 0}};
    const double top[3][3] = {{-sx, sy, 0}, {0, sy, sz}, {0, sy, 0}};
    const double bottom[3][3] = {{0, 0, sz}, {-sx, 0, 0}, {0, 0, 0}};
    EmitNormalFace(GL_QUADS, kFaceNormals[0], back, 4, solid);
    EmitNormalFace(GL_QUADS, kFaceNormals[3], slope, 4, solid);
    EmitNormalFace(GL_QUADS, kFaceNormals[1], side, 4, solid);
    EmitNormalFace(GL_TRIANGLES, kFaceNormals[4], top, 3, solid);
    EmitNormalFace(GL_TRIANGLES, kFaceNormals[5], bottom, 3, solid);
}

void DrawPallet(double sizeX, double deck, double sizeZ, double runnerHeight, double runnerDepth, int solid) {
    glPushMatrix();
    // The inner push holds the runner shifts alone, so the pop before the deck returns to the
    // pallet's corner.
    glPushMatrix();
    glTranslated(0.0, 0.0, 0.1 * sizeZ);
    DrawCornerBox(sizeX, runnerHeight, runnerDepth, solid);
    // Added to the first shift this gives 0.9 * sizeZ. With sizeZ 1 and runnerDepth 0.1 the
    // runners span z 0.1 to 0.2 and 0.9 to 1.0; a deeper second runner would reach past the deck.
    glTranslated(0.0, 0.0, 0.8 * sizeZ);
    DrawCornerBox(sizeX, runnerHeight, runnerDepth, solid);
    glPopMatrix();
    // Lifts the deck so that its underside meets the runner tops.
    glTranslated(0.0, runnerHeight, 0.0);
    DrawCornerBox(sizeX, deck, sizeZ, solid);
    glPopMatrix();
}
