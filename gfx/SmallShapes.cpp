/*
 * Draws a curved band, a frame of two barred walls and spheres in the current OpenGL context. The
 * band is cut into cross-sections by one lambda, and its faces are stretched between neighbouring
 * sections, so shared corners agree exactly. The frame builds four box records once and places
 * them through DrawCornerBoxAt, which restores the matrix, so each position is relative to the
 * frame's origin and not to the box before. Nothing is kept between calls.
 */
#include "gfx/SmallShapes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <initializer_list>

#include "gfx/BoxPrimitives.h"

namespace {

// Matches the rim constant of the round primitives: 360 degrees give 6.28318534 radians.
constexpr double kDegreesToRadians = 0.017453292611111112;

struct ArcSection {
    double ib[3], ob[3], it[3], ot[3];  // inner/outer, bottom/top corners
};

ArcSection Section(double ri, double ro, double t, double bottom, double top) {
    double c = std::cos(t), s = std::sin(t);
    return {{ri * c, bottom, ri * s}, {ro * c, bottom, ro * s}, {ri * c, top, ri * s}, {ro * c, top, ro * s}};
}

// The corners must follow one another around the edge, since in line mode they are joined in this
// order; solid quads also take their winding from it.
void EmitQuad(const double* normal, const double* a, const double* b, const double* c, const double* d,
              int solid) {
    glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
    glNormal3dv(normal);
    glVertex3dv(a);
    glVertex3dv(b);
    glVertex3dv(c);
    glVertex3dv(d);
    glEnd();
}

void DrawCornerBoxAt(const double record[21], double x, double y, double z, int solid) {
    glPushMatrix();
    glTranslated(x, y, z);
    DrawCornerBoxFromVertices(record, solid);
    glPopMatrix();
}

void DrawSphereWithStyle(double radius, int slices, int stacks, GLenum style) {
    // The quadric lives for this one call; if GLU cannot allocate it, no sphere is drawn.
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric) return;
    gluQuadricDrawStyle(quadric, style);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluSphere(quadric, radius, slices, stacks);
    gluDeleteQuadric(quadric);
}

}  // namespace

void DrawArcBand(double thickness, double bandWidth, double outerRadius, double risePerSegment, double angle,
                 int segments, int solid) {
    // Also keeps the division by `segments` in the lambda below from meeting zero.
    if (segments < 1) return;
    const double ri = outerRadius - bandWidth, ro = outerRadius;
    const double a = angle * kDegreesToRadians;
    auto at = [&](int k) {
        // The rise is per segment, not for the whole arc: 90 degrees in 3 segments with a rise of
        // 0.1 puts sections at 0, 30, 60 and 90 degrees, lifted by 0, 0.1, 0.2 and 0.3.
        return Section(ri, ro, k * a / segments, k * risePerSegment, thickness + k * risePerSegment);
    };
    const ArcSection first = at(0), last = at(segments);
    const double startNormal[3] = {0, 0, 1};
    const double endNormal[3] = {std::sin(a), 0, std::cos(a)};
    // Start face, wound toward -z (outside of the band's start); end face toward the arc's forward.
    EmitQuad(startNormal, first.ib, first.it, first.ot, first.ob, solid);
    if (solid) {
        glBegin(GL_QUAD_STRIP);
        glNormal3d(0, 1, 0);
        for (int k = 0; k <= segments; ++k) {
            ArcSection s = at(k);
            glVertex3dv(s.ot);
            glVertex3dv(s.it);
        }
        glEnd();
        glBegin(GL_QUAD_STRIP);
        glNormal3d(0, -1, 0);
        for (int k = 0; k <= segments; ++k) {
            ArcSection s = at(k);
            // Inner before outer, the reverse of the top strip, so that the underside winds
            // counter-clockwise seen from below.
            glVertex3dv(s.ib);
            glVertex3dv(s.ob);
        }
        glEnd();
        for (int k = 0; k < segments; ++k) {
            ArcSection s0 = at(k), s1 = at(k + 1);
            // The middle angle of the segment gives one flat normal per quad: 15 degrees for the
            // first of 3 segments over 90 degrees.
            double tm = (k + 0.5) * a / segments;
            const double outward[3] = {std::cos(tm), 0, std::sin(tm)};
            const double inward[3] = {-outward[0], 0, -outward[2]};
            EmitQuad(outward, s0.ob, s0.ot, s1.ot, s1.ob, solid);
            EmitQuad(inward, s0.ib, s1.ib, s1.it, s0.it, solid);
        }
    } else {
        // Of the four long edges, line mode traces the inner bottom and the outer top one; the
        // quads at both ends join them.
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= segments; ++k) glVertex3dv(at(k).ib);
        glEnd();
        glBegin(GL_LINE_STRIP);
        for (int k = 0; k <= segments; ++k) glVertex3dv(at(k).ot);
        glEnd();
    }
    EmitQuad(endNormal, last.ib, last.ob, last.ot, last.it, solid);
}

void DrawOriconFrame(double depth, double height, double width, double /*unused*/, int solid) {
    const double wallHeight = height + 0.01;
    const double postX = width / 15, postZ = depth / 15;
    const double railHeight = 0.01;
    const double barX = 0.02 * width, barZ = 0.02 * depth;
    const double barGap = height / 7;
    double post[21], rail[21], vertical[21], horizontal[21];
    BuildCornerBoxVertices(post, postX, wallHeight, postZ);
    // Longer than the width by one post, so that it also covers the post standing at x = width.
    BuildCornerBoxVertices(rail, width + postX, railHeight, postZ);
    BuildCornerBoxVertices(vertical, barX, wallHeight - barGap, barZ);
    BuildCornerBoxVertices(horizontal, width, 0.02 * height, barZ);
    // The wall at z = 0 stands in front of it, the wall at z = depth behind it.
    for (double wallZ : {-postZ, depth}) {
        // Centres the thinner bars in the depth of the posts: for depth 1.5 the post is 0.1 and
        // the bar 0.03 deep, an offset of 0.035.
        const double barZAt = wallZ + (postZ - barZ) / 2;
        DrawCornerBoxAt(post, 0.0, 0.0, wallZ, solid);
        DrawCornerBoxAt(post, width, 0.0, wallZ, solid);
        DrawCornerBoxAt(rail, 0.0, 0.0, wallZ, solid);
        DrawCornerBoxAt(rail, 0.0, wallHeight, wallZ, solid);
        // The bars start one gap up and are shorter by that gap, so they end level with the posts,
        // where the upper rail lies.
        for (int k = 0; k < 6; ++k) DrawCornerBoxAt(vertical, k * 0.2 * width - barX, barGap, barZAt, solid);
        // Seven bars stop at 6/7 of the height; the upper rail closes the wall above them.
        for (int k = 0; k < 7; ++k) DrawCornerBoxAt(horizontal, 0.0, k * barGap, barZAt, solid);
    }
}

void DrawSolidSphere(double radius, int slices, int stacks) { DrawSphereWithStyle(radius, slices, stacks, GLU_FILL); }

void DrawWireSphere(double radius, int slices, int stacks) { DrawSphereWithStyle(radius, slices, stacks, GLU_LINE); }
