// The stairway's drawing: the slab, the slope's handrails and posts, the landings and the bridge to
// the next stairway.
#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/GeometryUtil.h"
#include "gfx/BoxPrimitives.h"
#include "worker/motion/GLStraightStairway.h"

namespace {

constexpr double kRadianToDegree = 180.0 / 3.14159265358979323846;

// A floor box (centred in x and z, standing on y) at the point.
void FloorBoxAt(double x, double y, double z, double sizeX, double sizeY, double sizeZ, int solid) {
    glPushMatrix();
    glTranslated(x, y, z);
    DrawFloorBox(sizeX, sizeY, sizeZ, solid);
    glPopMatrix();
}

// A box centred on the point.
void BoxAt(double x, double y, double z, double sizeX, double sizeY, double sizeZ, int solid) {
    glPushMatrix();
    glTranslated(x, y, z);
    DrawBox(sizeX, sizeY, sizeZ, solid);
    glPopMatrix();
}

} // namespace

// Everything after the prologue is in the stairway's own frame: x runs along the climb with 0 at
// its middle, y is 0 at the lower level and H at the upper one, and z goes across. Both ways out
// pop the matrix the prologue leaves on the stack, so a new early return must pop it too.
void CGLStraightStairway::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (!drawBody) {
        glPopMatrix();
        return;
    }
    // The ends are worked out again on each draw while the stairway is selected, otherwise once
    // after a geometry change, which the flag records.
    if (IsSelected() || m_bGeometryChanged) {
        m_bGeometryChanged = 0;
        ComputeEndPoints();
    }
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();

    const double L = m_fLength, H = m_fHeight, W = m_fWidth, T = m_fSlopeThickness;
    const double R = m_fHandRailThickness, RH = m_fHandRailHeight;
    // The slope's length follows from its angle: with L 4 and H 3, cos(a) is 0.8 and the slope is
    // 4 / 0.8 = 5.
    const double a = std::atan2(H, L);
    const double slope = L / std::cos(a);
    // The slab, inclined along the run.
    glPushMatrix();
    // DrawBox centres on the point, so the slab's centre goes below the middle of the slope line:
    // H 3, T 0.2 and cos(a) 0.8 give 1.5 - 0.08 = 1.42.
    glTranslated(0.0, H / 2.0 - T * std::cos(a) / 2.0, 0.0);
    glRotated(a * kRadianToDegree, 0.0, 0.0, 1.0);
    DrawBox(slope, T, W, solid);
    glPopMatrix();
    // The slope's handrails, RH above the slope line on both sides.
    glPushMatrix();
    glTranslated(0.0, H / 2.0 + RH, 0.0);
    glRotated(a * kRadianToDegree, 0.0, 0.0, 1.0);
    for (const double z : {-W / 2.0, W / 2.0}) BoxAt(0.0, 0.0, z, slope, R, R, solid);
    glPopMatrix();
    // Posts at both ends of the slope on both sides.
    const double post = T + RH - R;
    // A post starts T below its level and is T + RH - R tall, so it ends R below the handrail
    // height.
    for (const double z : {-W / 2.0, W / 2.0}) {
        FloorBoxAt(-L / 2.0, -T, z, R, post, R, solid);
        FloorBoxAt(L / 2.0, H - T, z, R, post, R, solid);
    }
    const double LL = m_fLandingLength;
    // The landing's centre lies half a run plus half a landing from the middle: L 4 and LL 1 give
    // x = -2.5. Lowering it by T brings the top of the floor box level with the foot of the slope.
    if (m_bLowerLanding) {
        glPushMatrix();
        glTranslated(-(L + LL) / 2.0, -T, 0.0);
        DrawLanding(false, m_nLowerMode, GetPreviousStairwaySide(), solid);
        glPopMatrix();
    }
    if (m_bUpperLanding) {
        glPushMatrix();
        glTranslated((L + LL) / 2.0, H - T, 0.0);
        DrawLanding(true, m_nUpperMode, GetNextStairwaySide(), solid);
        glPopMatrix();
        // Drawn after the landing's matrix is popped, because the bridge is laid out from the
        // middle of the stairway. Each stairway draws only the bridge to its next one, so a joined
        // pair gets it once.
        if (GetNextStairway()) DrawBridge(solid);
    }
    glPopMatrix();
}

// The origin is the middle of the landing's underside. Both the landing's own open side (mode) and
// the side of the joined stairway (side) stay without a rail; a post goes only when the two sides
// meeting at its corner are both open. With mode kFront and side kLeft, the right rail and the
// right post remain.
void CGLStraightStairway::DrawLanding(bool upper, int mode, int side, int solid) {
    const double LL = m_fLandingLength, T = m_fSlopeThickness, W = m_fWidth, R = m_fHandRailThickness;
    const double post = T + m_fHandRailHeight - R;
    const double outer = upper ? LL / 2.0 : -LL / 2.0;
    DrawFloorBox(LL, T, W, solid);
    // The two open sides may come in either order, so both are tried.
    auto is = [&](int a, int b) { return (mode == a && side == b) || (mode == b && side == a); };
    if (!is(kFront, kLeft)) FloorBoxAt(outer, 0.0, -W / 2.0, R, post, R, solid);
    if (!is(kFront, kRight)) FloorBoxAt(outer, 0.0, W / 2.0, R, post, R, solid);
    const double railY = post + R / 2.0;
    // The extra R carries the rail over the outer halves of the corner posts: W 1.2 and R 0.05
    // give 1.25.
    if (mode != kFront && side != kFront) BoxAt(outer, railY, 0.0, R, R, W + R, solid);
    if (mode != kRight && side != kRight) BoxAt(0.0, railY, W / 2.0, LL + R, R, R, solid);
    if (mode != kLeft && side != kLeft) BoxAt(0.0, railY, -W / 2.0, LL + R, R, R, solid);
}

void CGLStraightStairway::DrawBridgeRails(double cx, double y, double cz, double sizeX, double sizeZ, bool alongX,
                                          int solid) {
    const double R = m_fHandRailThickness;
    if (alongX) {
        for (const double z : {cz - sizeZ / 2.0, cz + sizeZ / 2.0}) BoxAt(cx, y, z, sizeX, R, R, solid);
    } else {
        for (const double x : {cx - sizeX / 2.0, cx + sizeX / 2.0}) BoxAt(x, y, cz, R, R, sizeZ, solid);
    }
}

// Draws nothing unless the two stairways line up within t, since the deck and rails are plain
// boxes in this stairway's frame and cannot bend or taper.
void CGLStraightStairway::DrawBridge(int solid) {
    CGLStraightStairway* next = GetNextStairway();
    if (!next || !next->HasLowerLanding()) return;
    const double t = 0.8 * m_fHandRailThickness;
    if (IsAngleOffLevel(GetXRotation(), 1.0f) || IsAngleOffLevel(GetZRotation(), 1.0f) ||
        IsAngleOffLevel(next->GetXRotation(), 1.0f) || IsAngleOffLevel(next->GetZRotation(), 1.0f))
        return;
    const float turn = NormalizeAngle180(next->GetYRotation() - GetYRotation());
    const bool same = std::fabs(turn) <= 1.0f;
    // The outer fabs accepts a half turn from both directions, 179.5 as well as -179.5.
    const bool opposite = std::fabs(std::fabs(turn) - 180.0f) <= 1.0f;
    if (!same && !opposite) return;
    float wx = 0, wy = 0, wz = 0;
    next->GetCenterPosition(&wx, &wy, &wz);
    float px = 0, py = 0, pz = 0;
    m_localFrame.WorldToLocalF(wx, wy, wz, px, py, pz);
    const double L = m_fLength, H = m_fHeight, W = m_fWidth, LL = m_fLandingLength, T = m_fSlopeThickness;
    if (std::fabs(py - H) > t || std::fabs(next->GetHandRailHeight() - m_fHandRailHeight) > t) return;
    // Preset to the centre because GetLowerJoinPoint leaves the array as it is when the next
    // stairway has no previous one.
    float join[3] = {wx, wy, wz};
    next->GetLowerJoinPoint(join);
    float jx = 0, jy = 0, jz = 0;
    m_localFrame.WorldToLocalF(join[0], join[1], join[2], jx, jy, jz);
    // Comes to H + RH - R / 2, the height of the upper landing's rails, so the rails run on
    // without a step.
    const double railY = H - T + T + m_fHandRailHeight - m_fHandRailThickness / 2.0;
    const int side = GetNextStairwaySide();
    if (side == kFront) {
        if (!same || std::fabs(pz) > t || std::fabs(next->GetWidth() - W) > t) return;
        // With L 4, LL 1 and jx 3.5, the deck starts at the landing's edge at 3, is 0.5 long and
        // is centred on 3.25.
        const double from = L / 2.0 + LL, gap = jx - from;
        if (gap <= 0.0) return;
        FloorBoxAt(from + gap / 2.0, H - T, 0.0, gap, T, W, solid);
        DrawBridgeRails(from + gap / 2.0, railY, 0.0, gap, W, true, solid);
    } else if (side == kRight || side == kLeft) {
        if (std::fabs(px - (L + LL) / 2.0) > t || std::fabs(next->GetLandingLength() - LL) > t) return;
        const double from = side == kRight ? W / 2.0 : -W / 2.0;
        // The sign is turned for the left side so that a positive gap points away from the
        // landing: W 1.2 and jz -1.0 give from -0.6, gap 0.4 and cz -0.8. Zero or less means there
        // is no space to span.
        const double gap = side == kRight ? jz - from : from - jz;
        if (gap <= 0.0) return;
        const double cz = side == kRight ? from + gap / 2.0 : from - gap / 2.0;
        FloorBoxAt((L + LL) / 2.0, H - T, cz, LL, T, gap, solid);
        DrawBridgeRails((L + LL) / 2.0, railY, cz, LL, gap, false, solid);
    }
}
