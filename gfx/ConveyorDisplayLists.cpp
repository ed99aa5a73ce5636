#include "gfx/ConveyorDisplayLists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/BoxPrimitives.h"

namespace {

// The conveyors' degree to radian factor.
constexpr double kListDegreesToRadians = 0.017453292611111112;
constexpr int kCurveSegments = 13;

template <class Body>
void CompileList(int name, Body&& body) {
    glNewList(GLuint(name), GL_COMPILE);
    body();
    glEndList();
}

// The section lines of a curve: section k lies at k / 13 of the turn and k / 13 of the rise. The
// curve turns from +x toward -z; mirror = -1 mirrors it in x.
struct CurveSections {
    double turn;  // radians
    double rise;
    double mirror;

    void Point(double r, double y, double k, double out[3]) const {
        const double t = turn * k / kCurveSegments;
        out[0] = mirror * r * std::cos(t);
        out[1] = y + rise * k / kCurveSegments;
        out[2] = -r * std::sin(t);
    }
    // The radial direction at section k, pointing away from the centre.
    void Outward(double k, double out[3]) const {
        const double t = turn * k / kCurveSegments;
        out[0] = mirror * std::cos(t);
        out[1] = 0.0;
        out[2] = -std::sin(t);
    }
};

// A band of rectangular cross-section r0..r1 by y0..y1 following the curve over all sections:
// top, bottom, outer and inner strips and the two end faces, each counter-clockwise seen from
// outside (the pair order of a strip flips with the mirror); wire: the four long edges and the
// two end outlines.
void EmitCurveBand(const CurveSections& c, double r0, double r1, double y0, double y1, int solid) {
    double p[3];
    const bool flip = c.mirror < 0;
    auto vertex = [&](double r, double y, int k) {
        c.Point(r, y, k, p);
        glVertex3dv(p);
    };
    // One strip along the curve through the edges (ra, ya) and (rb, yb), in that pair order
    // unflipped.
    auto strip = [&](double ra, double ya, double rb, double yb, const double* fixedNormal, double radialSign) {
        if (flip) std::swap(ra, rb), std::swap(ya, yb);
        glBegin(GL_QUAD_STRIP);
        if (fixedNormal) glNormal3dv(fixedNormal);
        for (int k = 0; k <= kCurveSegments; ++k) {
            if (!fixedNormal) {
                double n[3];
                c.Outward(k, n);
                glNormal3d(radialSign * n[0], 0.0, radialSign * n[2]);
            }
            vertex(ra, ya, k);
            vertex(rb, yb, k);
        }
        glEnd();
    };
    auto cap = [&](int k, bool start) {
        // Start face seen from behind the entry, end face from beyond the exit.
        double corners[4][2] = {{r0, y0}, {r1, y0}, {r1, y1}, {r0, y1}};
        if (start == flip) std::swap(corners[1], corners[3]);
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        if (solid) {
            const double t = c.turn * k / kCurveSegments;
            const double s = start ? -1.0 : 1.0;  // against or along the direction of travel
            glNormal3d(s * -c.mirror * std::sin(t), 0.0, s * -std::cos(t));
        }
        for (const auto& q : corners) vertex(q[0], q[1], k);
        glEnd();
    };
    if (solid) {
        static const double up[3] = {0, 1, 0}, down[3] = {0, -1, 0};
        strip(r0, y1, r1, y1, up, 0.0);
        strip(r1, y0, r0, y0, down, 0.0);
        strip(r1, y1, r1, y0, nullptr, 1.0);
        strip(r0, y0, r0, y1, nullptr, -1.0);
    } else {
        for (const auto& e : {std::pair{r0, y0}, std::pair{r1, y0}, std::pair{r1, y1}, std::pair{r0, y1}}) {
            glBegin(GL_LINE_STRIP);
            for (int k = 0; k <= kCurveSegments; ++k) vertex(e.first, e.second, k);
            glEnd();
        }
    }
    cap(0, true);
    cap(kCurveSegments, false);
}

// A leg post 0.03 square from y0 to y1 at radius r and section position s (in segments).
void DrawCurveLeg(const CurveSections& c, double r, double s, double y0, double y1, int solid) {
    double p[3];
    c.Point(r, 0.0, s, p);
    glPushMatrix();
    glTranslated(p[0], (y0 + y1) / 2, p[2]);
    DrawBox(0.03, y1 - y0, 0.03, solid);
    glPopMatrix();
}

void BuildCurveLists(int base, const ConveyorListGeometry& g, int showArrow, int solid, double mirror) {
    const double H = g.height, W = g.width;
    const double turn = g.angle * kListDegreesToRadians;
    const double ro = g.length / turn, ri = ro - W;
    const CurveSections c{turn, g.rise, mirror};
    // A turn of no angle or no length has no radius: its lists stay empty but for the leg post.
    const bool drawable = g.length != 0.0f && std::isfinite(ro) && std::isfinite(ri);

    CompileList(base + 1, [&] { DrawBox(0.03, H, 0.03, solid); });

    CompileList(base, [&] {
        if (!drawable) return;
        glPushMatrix();
        glTranslated(0.0, H, 0.0);
        EmitCurveBand(c, ri, ro, -0.025 * H, 0.025 * H, solid);
        if (g.arrow || showArrow) {
            const double rc = (ri + ro) / 2, y = 0.025 * H + 0.01;
            const double tipY = y + g.rise * 0.3 / g.length;
            glColor3f(1.0f, 0.0f, 0.0f);
            glBegin(GL_LINES);
            glVertex3d(mirror * rc, y, 0.0);
            glVertex3d(mirror * rc, tipY, -0.3);
            glVertex3d(mirror * rc, tipY, -0.3);
            glVertex3d(mirror * (rc + 0.1), tipY, -0.2);
            glVertex3d(mirror * rc, tipY, -0.3);
            glVertex3d(mirror * (rc - 0.1), tipY, -0.2);
            glEnd();
        }
        glPopMatrix();
    });

    CompileList(base + 2, [&] {
        if (!drawable) return;
        const double half = W / 30;
        for (double r : {ri, ro}) EmitCurveBand(c, r - half, r + half, H - 0.05 * H, H + 0.05 * H, solid);
        if (!g.legs) return;
        const bool hanging = g.form == 3;
        auto legPair = [&](double s) {
            const double climb = g.rise * s / kCurveSegments;
            const double y0 = hanging ? H + climb : 0.0, y1 = hanging ? 2 * H + climb : H + climb;
            DrawCurveLeg(c, ri, s, y0, y1, solid);
            DrawCurveLeg(c, ro, s, y0, y1, solid);
        };
        if (solid && g.form != 1) {
            for (float s = 0.0f; s < float(kCurveSegments); s += 2.5f) legPair(s);
            if (!hanging)
                for (double r : {ri, ro}) EmitCurveBand(c, r - half, r + half, 0.275 * H, 0.275 * H + 2 * half, solid);
        } else {
            legPair(0.0);
            legPair(kCurveSegments);
        }
    });
}

// A red arrow of three lines in the x-z plane at height y: a shaft from (x, z) along the unit
// direction (dx, dz) and two strokes from its tip back by 0.1 and out by 0.1 to either side.
// Unlit, line width 1; colour, lighting and line width are restored after it.
void DrawBranchArrow(double x, double y, double z, double dx, double dz, double length) {
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(1.0f);
    glColor3f(1.0f, 0.0f, 0.0f);
    const double tx = x + dx * length, tz = z + dz * length;
    const double bx = tx - dx * 0.1, bz = tz - dz * 0.1;
    glBegin(GL_LINES);
    glVertex3d(x, y, z);
    glVertex3d(tx, y, tz);
    glVertex3d(tx, y, tz);
    glVertex3d(bx - dz * 0.1, y, bz + dx * 0.1);
    glVertex3d(tx, y, tz);
    glVertex3d(bx + dz * 0.1, y, bz - dx * 0.1);
    glEnd();
    glPopAttrib();
}

}  // namespace

void BuildLeftCurveLists(int base, const ConveyorListGeometry& geometry, int showArrow, int solid) {
    BuildCurveLists(base, geometry, showArrow, solid, 1.0);
}

void BuildRightCurveLists(int base, const ConveyorListGeometry& geometry, int showArrow, int solid) {
    BuildCurveLists(base, geometry, showArrow, solid, -1.0);
}

void BuildCurveConveyorLists(int base, const ConveyorListGeometry& geometry, int type, int showArrow, int solid) {
    if (type == 1) BuildLeftCurveLists(base, geometry, showArrow, solid);
    else if (type == 2) BuildRightCurveLists(base, geometry, showArrow, solid);
}

void BuildDecisionPointLists(int base, const ConveyorListGeometry& g, int kind, int showArrow, int solid,
                             float* entryLength) {
    const float L = g.length, H = g.height, W = g.width, R = g.rise;
    const float te = W * float(std::tan((90.0f - g.angle) * kListDegreesToRadians));
    if (entryLength) *entryLength = std::min(R, te);
    const double w = W / 15.0, e = 0.1 * H;
    const double mouth = std::max(0.0, (W + L) / 2.0 - W / std::sin(g.angle * kListDegreesToRadians)) - W / 30.0;
    const double beyondEntry = std::max(0.0f, R - te);

    CompileList(base + 1, [&] { DrawBox(w, H, w, solid); });
    CompileList(base + 2, [&] { DrawBox(L, w, w, solid); });
    CompileList(base + 3, [&] { DrawBox(w, w, W, solid); });
    CompileList(base + 4, [&] { DrawCornerBox(W, 0.05 * H, R, solid); });
    CompileList(base + 5, [&] { DrawBox(L, e, w, solid); });
    CompileList(base + 6, [&] { DrawCornerBox(L / 2.0 - W / 2.0, e, w, solid); });
    CompileList(base + 7, [&] { DrawCornerBox(w, e, R, solid); });
    CompileList(base + 8, [&] { DrawCornerBox(mouth, e, w, solid); });
    CompileList(base + 9, [&] { DrawCornerBox(w, e, beyondEntry, solid); });

    const bool arrows = g.arrow || showArrow;
    const double arrowY = 0.05 * H;
    const double branchTurn = 90.0 - g.angle;
    // Moves into a branch's own frame: its plate's corner at x = -W / 2 on the main line's edge
    // (far: z = W, near: z = 0, relative to the given z of the far or near edge), turned so that
    // the branch runs along +z (far) or -z (near) of that frame.
    auto enterBranch = [&](bool far, double y, double farZ, double nearZ) {
        glTranslated(-W / 2.0, y, far ? farZ : nearZ);
        if (far) glRotated(branchTurn, 0.0, 1.0, 0.0);
        else glRotated(branchTurn, 0.0, -1.0, 0.0);
    };

    CompileList(base, [&] {
        glPushMatrix();
        glTranslated(-L / 2.0, H, W / 2.0);
        glTranslated(L / 2.0, 0.0, 0.0);
        DrawBox(L, 0.05 * H, W, solid);
        if (arrows) DrawBranchArrow(0.0, arrowY, 0.0, 1.0, 0.0, L / 3.0);
        for (int bit : {1, 2}) {
            if (!(kind & bit)) continue;
            const bool far = bit == 1;
            const double dir = far ? 1.0 : -1.0;
            glPushMatrix();
            enterBranch(far, -0.025 * H, W / 2.0, -W / 2.0);
            if (arrows) DrawBranchArrow(W / 2.0, arrowY + 0.025 * H, dir * W / 2.0, 0.0, dir, 2.0 * R / 3.0);
            if (!far) glTranslated(0.0, 0.0, -R);
            glCallList(GLuint(base + 4));
            glPopMatrix();
        }
        glPopMatrix();
    });

    CompileList(base + 11, [&] {
        auto call = [&](int list, double x, double y, double z) {
            glPushMatrix();
            glTranslated(x, y, z);
            glCallList(GLuint(base + list));
            glPopMatrix();
        };
        glPushMatrix();
        if (g.form == 3) glTranslated(0.0, H, 0.0);
        // Rails under both belt edges and cross members at both ends.
        const double railY = H - e;
        call(2, 0.0, railY, 0.0);
        call(2, 0.0, railY, W);
        call(3, -L / 2.0 + w / 2, railY, W / 2.0);
        call(3, L / 2.0 - w / 2, railY, W / 2.0);
        // Side frames along the edges, open where a branch leaves.
        const double sideY = H - e / 2;
        for (int bit : {1, 2}) {
            const bool far = bit == 1;
            if (!(kind & bit)) {
                call(5, 0.0, H, far ? W + w / 2 : -w / 2);
                continue;
            }
            const double z = far ? W : -w;
            call(6, -L / 2.0, sideY, z);
            call(8, L / 2.0 - mouth, sideY, z);
            glPushMatrix();
            enterBranch(far, sideY, W, 0.0);
            const double start = far ? 0.0 : -R;
            call(7, -w, 0.0, start);
            call(9, W, 0.0, far ? te : -R);
            if (g.legs) {
                const double endZ = far ? R - w / 2 : -R + w / 2;
                call(1, -w / 2, H / 2.0 - sideY, endZ);
                call(1, W + w / 2, H / 2.0 - sideY, endZ);
            }
            glPopMatrix();
        }
        if (g.legs)
            for (double x : {-L / 2.0 + w / 2, L / 2.0 - w / 2})
                for (double z : {-w / 2, W + w / 2}) call(1, x, H / 2.0, z);
        glPopMatrix();
    });
}
