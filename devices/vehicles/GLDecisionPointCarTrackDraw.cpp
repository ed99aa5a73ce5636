// The decision-point car track's connection points, placing it through one of its exits, and its
// drawing: the straight part, the curve bands, the cars at their places and the direction arrows.
#include <GL/gl.h>

#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/Vect3f.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/LoadSupport.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/CameraMatrices.h"

namespace {

// Multiplying by this turns degrees into radians; DrawCars divides by it to go the other way.
constexpr double kDegree = 3.141592653589793 / 180.0;
// A curve is cut into 13 pieces whatever its angle, so a 90 degree curve gets pieces of just under
// 7 degrees.
constexpr int kCurveSegments = 13;

float Sin(double degrees) { return float(std::sin(degrees * kDegree)); }
float Cos(double degrees) { return float(std::cos(degrees * kDegree)); }

void Copy3(const float from[3], float* x, float* y, float* z) {
    *x = from[0];
    *y = from[1];
    *z = from[2];
}

// A band of a curve about the centre (cx, cz) between two radii at height h, with its side walls
// down to the floor: side +1 turns toward +z (right), -1 toward -z (left).
void DrawCurveBand(float cx, float cz, float radius, float angle, float width, float h, int side, int solid) {
    // The radius belongs to the centre line of the band, and half the width lies on either side.
    // Radius 2 and width 1 give edges at 1.5 and 2.5.
    const float inner = radius - width / 2.0f, outer = radius + width / 2.0f;
    // Piece border i on a circle of radius r. At i = 0 the point is (cx, cz - side * r), so a
    // centre at cz = side * radius puts the start of the centre line on the track's axis, heading
    // along +x.
    auto at = [&](float r, int i, float* x, float* z) {
        const double a = angle * double(i) / kCurveSegments;
        *x = cx + r * Sin(a);
        *z = cz - side * r * Cos(a);
    };
    // Neighbouring pieces work out their shared border from the same index, so their corners are
    // equal and no gap opens between them.
    for (int i = 0; i < kCurveSegments; ++i) {
        float ix0, iz0, ox0, oz0, ix1, iz1, ox1, oz1;
        at(inner, i, &ix0, &iz0);
        at(outer, i, &ox0, &oz0);
        at(inner, i + 1, &ix1, &iz1);
        at(outer, i + 1, &ox1, &oz1);
        // The same four corners, given in order round the face, serve as a filled quad or as a
        // wireframe outline.
        const GLenum mode = solid ? GL_QUADS : GL_LINE_LOOP;
        // Top.
        glBegin(mode);
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(ix0, h, iz0);
        glVertex3f(ox0, h, oz0);
        glVertex3f(ox1, h, oz1);
        glVertex3f(ix1, h, iz1);
        glEnd();
        // Inner and outer walls.
        for (int wall = 0; wall < 2; ++wall) {
            const float x0 = wall ? ox0 : ix0, z0 = wall ? oz0 : iz0, x1 = wall ? ox1 : ix1, z1 = wall ? oz1 : iz1;
            // Each wall piece has one normal, taken at the middle of its angle.
            const double mid = angle * (double(i) + 0.5) / kCurveSegments;
            // The outer wall faces away from the curve's centre and the inner wall toward it. The
            // normal is the radial direction used by the lambda above, with this sign applied.
            const float out = wall ? 1.0f : -1.0f;
            glBegin(mode);
            glNormal3f(out * Sin(mid), 0.0f, -out * side * Cos(mid));
            glVertex3f(x0, 0.0f, z0);
            glVertex3f(x0, h, z0);
            glVertex3f(x1, h, z1);
            glVertex3f(x1, 0.0f, z1);
            glEnd();
        }
    }
}

}  // namespace

// ---- Connection points ---------------------------------------------------------------------------

void CGLDecisionPointCarTrack::LocalConnectionPoint(int point, float out[3]) {
    // Works in the track's own frame: the entry centre is at x = 0, z = 0, the straight part runs
    // along +x, and the curves leave it at BranchPoint(). Every point lies at the track's height.
    // A right branch with angle 90 and radius 2 ends 2 beyond the branch point, at z = 2; a left
    // one ends at z = -2.
    const float H = m_fHeight, W = m_fWidth, R = m_fRadius, A = m_fAngle, R2 = m_fMainRadius, A2 = m_fMainAngle;
    const float P = BranchPoint();
    float x = 0.0f, z = 0.0f;
    switch (point) {
    case kEntrySide: z = W / 2.0f; break;
    case kMainExit:
        // The Y form has no straight exit: its main path ends on the left curve described by the
        // main radius and angle. The other forms end the main path at the full length.
        if (m_nForm == kFormY) {
            x = P + R2 * Sin(A2);
            z = -(R2 - R2 * Cos(A2));
        } else {
            x = m_fLength;
        }
        break;
    case kBranchExit1:
        x = P + R * Sin(A);
        z = m_nForm == kFormLeft ? -(R - R * Cos(A)) : R - R * Cos(A);
        break;
    // Uses the same curve as the Y form's main exit, so in that form the two points coincide.
    case kBranchExit2:
        x = P + R2 * Sin(A2);
        z = -(R2 - R2 * Cos(A2));
        break;
    default: break;  // the entry centre
    }
    out[0] = x;
    out[1] = H;
    out[2] = z;
}

// Recomputes the whole point array from the current placement. Draw fills the same array by way of
// ProjectToScreen, so the getters below call this first instead of relying on what the array last
// held.
void CGLDecisionPointCarTrack::UpdateConnectionPoints() {
    for (int i = 0; i < kPointCount; ++i) {
        float local[3];
        LocalConnectionPoint(i, local);
        CVect3f p(local[0], local[1], local[2]);
        PointToWorld(p);
        m_vPoints[i][0] = float(p.x);
        m_vPoints[i][1] = float(p.y);
        m_vPoints[i][2] = float(p.z);
    }
}

// Moves the stored points without touching the placement; the next UpdateConnectionPoints call
// overwrites the result.
void CGLDecisionPointCarTrack::ShiftBoundingBox(float dx, float dy, float dz) {
    for (int i : {kEntryCentre, kMainExit, kBranchExit1, kBranchExit2}) {
        m_vPoints[i][0] += dx;
        m_vPoints[i][1] += dy;
        m_vPoints[i][2] += dz;
    }
}

// The points are answered from the placement, so a run without a view reads the same points as
// the drawing records.
void CGLDecisionPointCarTrack::GetPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints();
    Copy3(m_vPoints[kEntrySide], x, y, z);
}

void CGLDecisionPointCarTrack::GetCenterPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints();
    Copy3(m_vPoints[kEntryCentre], x, y, z);
}

// Index 0, the entry centre, is the one point offered here. Any other index returns 0 and leaves
// the outputs untouched.
BOOL CGLDecisionPointCarTrack::GetConnectionPoint(int index, float* x, float* y, float* z) {
    if (index != 0) return 0;
    GetCenterPosition(x, y, z);
    return 1;
}

void CGLDecisionPointCarTrack::GetExitPosition(float* x, float* y, float* z) {
    UpdateConnectionPoints();
    Copy3(m_vPoints[kMainExit], x, y, z);
}

// The three world coordinate getters answer for the main exit, not for the entry.
float CGLDecisionPointCarTrack::GetWorldX() {
    UpdateConnectionPoints();
    return m_vPoints[kMainExit][0];
}

float CGLDecisionPointCarTrack::GetWorldY() {
    UpdateConnectionPoints();
    return m_vPoints[kMainExit][1];
}

float CGLDecisionPointCarTrack::GetWorldZ() {
    UpdateConnectionPoints();
    return m_vPoints[kMainExit][2];
}

void CGLDecisionPointCarTrack::GetConnectionPosition(CGLElement* element, float* x, float* y, float* z) {
    UpdateConnectionPoints();
    int point = kMainExit;
    // The null test keeps a null element from matching a branch that has no neighbour. An element
    // that is neither branch neighbour gets the main exit, and one joined to both branches gets
    // the first.
    if (element && element == m_pBranchNextDevice) point = kBranchExit1;
    else if (element && element == m_pBranchNextDevice2) point = kBranchExit2;
    Copy3(m_vPoints[point], x, y, z);
}

// Here exit 0 is the first branch and exit 1 the second, whereas GetPositionFor counts the main
// exit as 0. An exit the form lacks yields 0. The axis indexes the point directly, so it must be
// 0, 1 or 2.
float CGLDecisionPointCarTrack::BranchExitCoordinate(int exit, int axis) {
    if (exit != 0 && !(exit == 1 && m_nForm == kFormThreeWay)) return 0.0f;
    UpdateConnectionPoints();
    return m_vPoints[exit == 0 ? kBranchExit1 : kBranchExit2][axis];
}

BOOL CGLDecisionPointCarTrack::GetPositionFor(int exit, float* x, float* y, float* z) {
    // ComputeCurve later picks its path from this value. It is stored ahead of the check below, so
    // a refused exit is remembered too.
    m_nSelectedExit = exit;
    const int point = exit == 0 ? kMainExit
                      : exit == 1 ? kBranchExit1
                      : exit == 2 && m_nForm == kFormThreeWay ? kBranchExit2
                                                              : -1;
    if (point < 0) return 0;
    UpdateConnectionPoints();
    Copy3(m_vPoints[point], x, y, z);
    return 1;
}

// ---- Placing through an exit ---------------------------------------------------------------------

int CGLDecisionPointCarTrack::ComputeCurve(int flag, float heading, float* x, float* z, float startX, float startZ) {
    // Walks the track's path from the start point at the given heading, the curve first and the
    // straight part after it, and answers the point and heading reached. Heading h points along
    // (cos h, -sin h). Y form, main exit, h = 0, main angle 90, main radius 2, branch distance 3:
    // the curve leads to (+2, +2), the straight part to (+2, +5), and the heading becomes -90.
    const float h = heading, L = m_fLength, D = m_fBranchPointDistance;
    float outX = startX, outZ = startZ, outH = h;
    // Flag 0 goes back to the main exit and takes the start point and heading as they are.
    if (flag == 0) {
        m_nSelectedExit = 0;
    } else if (m_nSelectedExit == 0) {
        if (m_nForm == kFormY) {
            const float R2 = m_fMainRadius, A2 = m_fMainAngle;
            const float k1 = R2 * Cos(h - 90.0f) - R2 * Cos(h - 90.0f - A2);
            const float k2 = R2 * Sin(h - 90.0f) - R2 * Sin(h - 90.0f - A2);
            outX = startX + k1 + D * Cos(h - A2);
            outZ = startZ - k2 - D * Sin(h - A2);
            outH = h - A2;
        } else {
            outX = startX + L * Cos(h);
            outZ = startZ - L * Sin(h);
        }
    } else {
        // The Y form's only branch turns right, so any exit but 0 means that curve. The three-way
        // form needs exit 1 or 2; another value matches neither turn and leaves the start point
        // unchanged.
        const bool rightTurn = m_nForm == kFormRight || m_nForm == kFormY ||
                               (m_nForm == kFormThreeWay && m_nSelectedExit == 1);
        const bool leftTurn = m_nForm == kFormLeft || (m_nForm == kFormThreeWay && m_nSelectedExit == 2);
        if (rightTurn) {
            const float R = m_fRadius, A = m_fAngle;
            // The straight stretch before the branch point: the stored distance in the Y form,
            // half the length in the others.
            const float v = m_nForm == kFormY ? D : L / 2.0f;
            const float k1 = (R - R * Cos(h)) - (R - R * Cos(h + A));
            const float k2 = R * Sin(h) - R * Sin(h + A);
            outX = startX - k2 - v * Sin(h + A - 90.0f);
            outZ = startZ + k1 - v * Cos(h + A - 90.0f);
            outH = h + A;
        } else if (leftTurn) {
            // The three-way form keeps its left curve in the main radius and angle, as the branch
            // pair already describes the right one.
            const bool second = m_nForm == kFormThreeWay;
            const float R = second ? m_fMainRadius : m_fRadius, A = second ? m_fMainAngle : m_fAngle;
            const float t = L / 2.0f;
            const float k2 = R * Sin(h - 90.0f) - R * Sin(h - 90.0f - A);
            const float k1 = R * Cos(h - 90.0f) - R * Cos(h - 90.0f - A);
            outX = startX + k1 + t * Cos(h - A);
            outZ = startZ - k2 - t * Sin(h - A);
            outH = h - A;
        }
    }
    *x = outX;
    *z = outZ;
    // A grouped track reports the position through x and z but is not moved itself.
    if (!IsGrouped()) {
        SetXZ(outX, outZ);
        SetYRotation(outH);
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLDecisionPointCarTrack::DrawCars(DrawingView* view, int showAll, int solid) {
    const float P = BranchPoint();
    // A car on a curve is drawn as if it stood at the curve's start and then turned about the
    // curve's centre (centreZ) by the distance it has travelled on the curve.
    auto drawCar = [&](CGLCar* car, bool onCurve, float centreZ, float turn) {
        glPushMatrix();
        if (onCurve) {
            glTranslatef(P, 0.0f, centreZ);
            glRotatef(turn, 0.0f, 1.0f, 0.0f);
            glTranslatef(-P, 0.0f, -centreZ);
            // Cancels the car's own x, so that x + (P - x) leaves it at the branch point. OpenGL
            // applies the last transform first, so this happens before the turn about the curve's
            // centre.
            glTranslatef(P - car->GetX(), 0.0f, 0.0f);
        }
        glTranslatef(-car->GetLength() / 2.0f, 0.0f, -m_fWidth / 2.0f - car->GetWidth() / 2.0f);
        car->Draw(view, showAll, solid);
        glPopMatrix();
    };
    // Arc length over radius is the angle in radians. A distance of 3.1416 on radius 2 gives
    // 1.5708, or 90 degrees.
    auto degrees = [](float distance, float radius) { return float(distance / radius / kDegree); };
    for (CObject* o : m_lstChildren) {
        auto* car = static_cast<CGLCar*>(o);
        const float x = car->GetX();
        // Main path cars count x from the entry, so in the Y form the part beyond P lies on the
        // curve. The radius test also keeps the division in degrees() away from zero.
        if (m_nForm == kFormY && x > P && m_fMainRadius > 0.0f)
            drawCar(car, true, -m_fMainRadius, degrees(x - P, m_fMainRadius));
        else
            drawCar(car, false, 0.0f, 0.0f);
    }
    const bool branchLeft = m_nForm == kFormLeft;
    for (CObject* o : m_lstChildren2) {
        auto* car = static_cast<CGLCar*>(o);
        if (m_fRadius <= 0.0f) continue;
        // TurnIntoBranch restarts x at 0 on the first branch, so x is already the distance along
        // the curve. A positive turn about +y swings +x toward -z, which is left.
        const float turn = degrees(car->GetX(), m_fRadius);
        drawCar(car, true, branchLeft ? -m_fRadius : m_fRadius, branchLeft ? turn : -turn);
    }
    for (CObject* o : m_lstChildren3) {
        auto* car = static_cast<CGLCar*>(o);
        if (m_fMainRadius <= 0.0f) continue;
        // On the second branch x carries on from the branch point, so P is taken off first.
        drawCar(car, true, -m_fMainRadius, degrees(car->GetX() - P, m_fMainRadius));
    }
}

void CGLDecisionPointCarTrack::DrawRightCurve(int solid) {
    DrawCurveBand(BranchPoint(), m_fRadius, m_fRadius, m_fAngle, m_fWidth, m_fHeight, 1, solid);
}

void CGLDecisionPointCarTrack::DrawLeftCurve(int solid, int second) {
    // The second left curve is the one held in the main radius and angle: the Y form's main path
    // or the three-way form's left branch.
    const float R = second ? m_fMainRadius : m_fRadius, A = second ? m_fMainAngle : m_fAngle;
    DrawCurveBand(BranchPoint(), -R, R, A, m_fWidth, m_fHeight, -1, solid);
}

void CGLDecisionPointCarTrack::DrawArrows() {
    // Saves the lighting, colour and line state changed for the arrows; glPopAttrib at the end
    // brings it back for whatever is drawn next.
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 0.0f, 0.0f);
    // Lifts the arrows slightly above the top face so that the two don't compete for the same
    // depth.
    const float y = m_fHeight + 0.01f, P = BranchPoint();
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    DrawArrowLine((m_nForm == kFormY ? P : m_fLength) * 0.333f, 1.0);
    glPopMatrix();
    // Turning by half the curve's angle points the arrow along the chord from the curve's start to
    // its end: 45 degrees for a 90 degree curve.
    auto curveArrow = [&](float turn, float arc) {
        glPushMatrix();
        glTranslatef(P, y, 0.0f);
        glRotatef(turn, 0.0f, 1.0f, 0.0f);
        DrawArrowLine(0.33f * arc, 1.0);
        glPopMatrix();
    };
    if (m_nForm == kFormLeft) curveArrow(m_fAngle / 2.0f, m_fBranchArcLength);
    else curveArrow(-m_fAngle / 2.0f, m_fBranchArcLength);
    if (m_nForm == kFormY || m_nForm == kFormThreeWay) curveArrow(m_fMainAngle / 2.0f, m_fMainArcLength);
    glPopAttrib();
}

void CGLDecisionPointCarTrack::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // The prologue leaves a matrix pushed, so each way out of this method has to pop it once. It
    // also decides whether the children are drawn.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    // The points are recorded while the track is selected or marked; ApplyProperties and
    // GetDimensionForKind2 set the mark after changing the shape. The end sections are flagged as
    // modified along with them.
    if (IsSelected() || m_bPointsMarked) {
        const CCameraMatrices camera = GetViewCameraMatrices(view);
        for (int i = 0; i < kPointCount; ++i) {
            float local[3];
            LocalConnectionPoint(i, local);
            ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, local[0], local[1], local[2],
                            &m_vPoints[i][0], &m_vPoints[i][1], &m_vPoints[i][2]);
        }
        if (m_pInputSection) m_pInputSection->SetModified(1);
        if (m_pOutputSection) m_pOutputSection->SetModified(1);
    }
    if (drawBody) {
        // In selection mode, hits on what follows are reported under this number until another
        // name is loaded.
        glLoadName(GLuint(m_nNumber));
        // The cars come before the track's colour is set, so their own colours can't spill onto
        // the body.
        if (drawChildren) DrawCars(view, showAll, solid);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
        // In the Y form the box stops at the branch point, where both curves take over. In the
        // other forms it runs on to the main exit.
        DrawCornerBox(m_nForm == kFormY ? m_fBranchPointDistance : m_fLength, m_fHeight, m_fWidth, solid);
        glPopMatrix();
        if (m_nForm == kFormLeft) DrawLeftCurve(solid, 0);
        else DrawRightCurve(solid);
        if (m_nForm == kFormY || m_nForm == kFormThreeWay) DrawLeftCurve(solid, 1);
        if (m_bDisplayFlag2) DrawArrows();
    }
    if (drawChildren) {
        if (m_pInputSection) m_pInputSection->Draw(view, showAll, solid);
        if (m_pOutputSection) m_pOutputSection->Draw(view, showAll, solid);
    }
    glPopMatrix();
}
