/*
 * Draws loads and carrier bodies by placing boxes from gfx/BoxPrimitives.h with glTranslated on
 * the current matrix. The piece stack splits its count into full layers, full rows and single
 * pieces, so it needs at most three boxes. The cage builds its corner-box records once and repeats
 * them along each side. DrawOpenBox alone leaves the matrix moved, so a caller that needs the old
 * position must push and pop around it.
 */
#include "gfx/LoadCarrierShapes.h"

#include <GL/gl.h>

#include "gfx/BoxPrimitives.h"

void DrawPieceStack(double sizeX, double sizeY, double sizeZ, int count, int solid) {
    if (count <= 0) return;
    glPushMatrix();
    glTranslated(0.0, 0.08 * sizeY, 0.0);
    if (count > 250) count = 250;
    if (count >= 25) {
        const int layers = count / 25;
        const double slab = layers * sizeY * 0.1;
        DrawFloorBox(sizeX, slab, sizeZ, solid);
        glTranslated(0.0, slab, 0.0);
        count %= 25;
    }
    if (count >= 5) {
        const int rows = count / 5;
        // For 37 pieces one layer is already drawn and 12 remain, so rows is 2: the block is 0.4 *
        // sizeZ deep and its centre moves to -0.3 * sizeZ, which puts its edge at -0.5 * sizeZ.
        glTranslated(0.0, 0.0, -(5 - rows) * sizeZ * 0.1);
        DrawFloorBox(sizeX, sizeY * 0.1, rows * sizeZ * 0.2, solid);
        count %= 5;
        // Moves on to the centre of the next free row, for 2 rows from -0.3 * sizeZ to 0; without
        // full rows that centre is -0.4 * sizeZ.
        glTranslated(0.0, 0.0, (rows + 1) * sizeZ * 0.1);
    } else {
        glTranslated(0.0, 0.0, -0.4 * sizeZ);
    }
    if (count > 0) {
        glTranslated(-(5 - count) * sizeX * 0.1, 0.0, 0.0);
        DrawFloorBox(count * sizeX * 0.2, sizeY * 0.1, sizeZ * 0.2, solid);
    }
    glPopMatrix();
}

namespace {

// `count` copies of a corner box, each moved by (dx, dy, dz) from the one before.
void DrawCornerBoxRow(const double record[21], int count, double dx, double dy, double dz, int solid) {
    glPushMatrix();
    for (int i = 0; i < count; ++i) {
        DrawCornerBoxFromVertices(record, solid);
        glTranslated(dx, dy, dz);
    }
    glPopMatrix();
}

}  // namespace

void DrawCageSides(double depthZ, double height, double widthX, int openFront, int solid) {
    const double A = depthZ, H = height, B = widthX;
    double post[21], barX[21], barZ[21];
    BuildCornerBoxVertices(post, 0.02 * B, H + 0.01, 0.02 * A);
    BuildCornerBoxVertices(barX, B, 0.02 * H, 0.02 * A);
    BuildCornerBoxVertices(barZ, 0.02 * B, 0.02 * H, A);
    glPushMatrix();
    if (openFront == 0) {
        // Both ends count: 6 posts in steps of 0.2 reach the far edge, and 8 bars in steps of H /
        // 7 reach the full height.
        DrawCornerBoxRow(post, 6, 0.2 * B, 0.0, 0.0, solid);
        DrawCornerBoxRow(barX, 8, 0.0, H / 7, 0.0, solid);
    }
    DrawCornerBoxRow(post, 6, 0.0, 0.0, 0.2 * A, solid);
    DrawCornerBoxRow(barZ, 8, 0.0, H / 7, 0.0, solid);
    glTranslated(B, 0.0, 0.0);
    DrawCornerBoxRow(post, 6, 0.0, 0.0, 0.2 * A, solid);
    DrawCornerBoxRow(barZ, 8, 0.0, H / 7, 0.0, solid);
    glPopMatrix();
}

void DrawBoxCartFrame(double depthZ, double height, double widthX, int solid) {
    const double A = depthZ, H = height, B = widthX;
    auto at = [H, solid](double x, double z, double sizeX, double sizeZ) {
        glPushMatrix();
        glTranslated(x, 0.0, z);
        DrawCornerBox(sizeX, H, sizeZ, solid);
        glPopMatrix();
    };
    at(0.0, 0.0, B, 0.02 * A);           // back panel
    at(0.0, 0.0, 0.02 * B, A);           // side panels
    at(B, 0.0, 0.02 * B, A);
    at(0.0, A, 0.02 * B, 0.02 * A);      // the posts of the open side
    at(B, A, 0.02 * B, 0.02 * A);
}

void DrawOpenBox(double sizeX, double sizeZ, double height, int solid) {
    DrawBox(sizeX, height / 15, sizeZ, solid);
    glTranslated(0.0, height / 2, sizeZ / 2);
    DrawTwinBoxes(sizeX, height, sizeZ / 15, 0.0, 0.0, -sizeZ, solid);
    glTranslated(-sizeX / 2, 0.0, -sizeZ / 2);
    DrawTwinBoxes(sizeX / 15, height, sizeZ, sizeX, 0.0, 0.0, solid);
}
