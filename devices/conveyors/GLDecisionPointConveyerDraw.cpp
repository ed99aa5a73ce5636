// Drawing of the decision-point conveyor: the loads of its three lines, the main belt and the
// branch belts turned by the branch angle, the direction arrows, the side rails open at the branch
// mouth, and the legs at the line ends. The drawing frame lies W / 2 to the right of the element's
// own frame (the main line spans z = 0 .. W), unless the element keeps the old origin.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "core/GeometryConstants.h"
#include "devices/conveyors/GLDecisionPointConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Form codes and belt kinds.
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormLoadsOnly = 6, kFormNothing = 7 };
enum : int { kBeltChain = 1, kBeltRollers = 2 };

constexpr float kBeltThickness = 0.026666667f;
constexpr float kLoadRaise = 0.013333334f;
constexpr float kRailHeight = 0.08f;

// A box along +x from x0 over the length at (y, z); nothing for a length of 0 or less.
void BoxAlongX(float x0, float length, float y, float z, float sizeY, float sizeZ, int solid) {
    if (length <= 0.0f) return;
    glPushMatrix();
    glTranslatef(x0 + length / 2.0f, y, z);
    DrawBox(length, sizeY, sizeZ, solid);
    glPopMatrix();
}

} // namespace

CGLDecisionPointConveyer::DrawPieces CGLDecisionPointConveyer::ComputeDrawPieces() const {
    // The angle within the mouse range: a stored 0 or 180 would make the opening infinite.
    float angle = m_fBranchAngle;
    if (!(angle >= 10.0f)) angle = 10.0f;
    if (angle > 90.0f) angle = 90.0f;
    const double a = DegreesToRadians(angle);
    DrawPieces p{};
    p.angle = angle;
    p.opening = float(m_fWidth / std::sin(a));
    p.shift = float(m_fWidth / 2.0 / std::tan(a));
    auto positive = [](float v) { return std::max(v, 0.0f); };
    p.beforeOpening = positive(m_fStartLength + p.shift - p.opening / 2.0f);
    p.afterOpening = positive(m_fEndLength - p.shift - p.opening / 2.0f);
    p.branchOuter[0] = positive(m_fBranchLength - p.opening / 2.0f - p.shift);
    p.branchInner[0] = positive(m_fBranchLength - p.opening / 2.0f + p.shift);
    p.branchOuter[1] = positive(m_fBranchLength2 - p.opening / 2.0f - p.shift);
    p.branchInner[1] = positive(m_fBranchLength2 - p.opening / 2.0f + p.shift);
    return p;
}

void CGLDecisionPointConveyer::Draw(DrawingView* view, int showAll, int solid) {
    PushLoadTransform(this);  // the element's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (!m_bOldOrigin) glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        UpdateConnectionPoints();
    }
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormLoadsOnly) {
            glLoadName(GLuint(m_nNumber));
            DrawBody(showAll, solid);
            if (m_nForm != kFormPlane && m_bLegs) DrawLegs(view, solid);
        }
    }
    glPopMatrix();
}

void CGLDecisionPointConveyer::DrawBelt(float length, int solid) {
    if (m_nBeltKind == kBeltChain || length <= 0.0f) return;
    if (m_nBeltKind == kBeltRollers) DrawRollers(length, m_fWidth, 6, solid);
    else DrawBox(length, kBeltThickness, m_fWidth, solid);
}

void CGLDecisionPointConveyer::DrawBody(int showAll, int solid) {
    const DrawPieces p = ComputeDrawPieces();
    const float half = m_fWidth / 2.0f, h = m_fHeight;
    const bool arrows = GetDisplayFlag2() || IsHighlighted() || showAll;
    // A belt along +x from x0 over the length in the current frame, with its arrow.
    auto belt = [&](float x0, float length) {
        if (length <= 0.0f) return;
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(x0 + length / 2.0f, h, half);
        DrawBelt(length, solid);
        glPopMatrix();
        if (!arrows) return;
        SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(x0 + length / 4.0f, h + kBeltThickness, half);
        DrawArrowLine(length / 2.0f, 1.0);
        glPopMatrix();
    };
    // Into a branch's frame: +x from the branch point along the branch (turned to the right for
    // a turn of -angle about y).
    auto enterBranch = [&](float turn) {
        glTranslatef(0.0f, 0.0f, half);
        glRotatef(turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -half);
    };
    const bool left = m_nRightLeft == kFormLeft;
    const float firstTurn = left ? p.angle : -p.angle;

    belt(-m_fStartLength, m_fLength);
    const int branches = IsCrossForm() ? 2 : 1;
    for (int i = 0; i < branches; ++i) {
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        const float c = std::max(p.branchOuter[i], p.branchInner[i]);
        glPushMatrix();
        enterBranch(i == 0 ? firstTurn : p.angle);
        belt(length - c, c);
        glPopMatrix();
    }
    if (m_nForm == kFormPlane) return;

    // Side rails: a full rail on a side without a branch, the pieces before and after the mouth
    // on a side with one, and both sides of every branch.
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const float railWidth = m_fWidth / 15.0f;
    const bool rightOpen = !left, leftOpen = left || IsCrossForm();
    for (int side = 0; side < 2; ++side) {
        const bool open = side == 0 ? rightOpen : leftOpen;
        const float z = side == 0 ? m_fWidth : 0.0f;
        if (!open) {
            BoxAlongX(-m_fStartLength, m_fLength, h, z, kRailHeight, railWidth, solid);
            continue;
        }
        BoxAlongX(-m_fStartLength, p.beforeOpening, h, z, kRailHeight, railWidth, solid);
        BoxAlongX(m_fEndLength - p.afterOpening, p.afterOpening, h, z, kRailHeight, railWidth, solid);
    }
    for (int i = 0; i < branches; ++i) {
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        glPushMatrix();
        enterBranch(i == 0 ? firstTurn : p.angle);
        BoxAlongX(length - p.branchOuter[i], p.branchOuter[i], h, 0.0f, kRailHeight, railWidth, solid);
        BoxAlongX(length - p.branchInner[i], p.branchInner[i], h, m_fWidth, kRailHeight, railWidth, solid);
        glPopMatrix();
    }
}

void CGLDecisionPointConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    const float y = m_fHeight + kLoadRaise, half = m_fWidth / 2.0f;
    glPushMatrix();
    glTranslatef(-m_fStartLength, y, half);
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
    glPopMatrix();
    const float angle = ComputeDrawPieces().angle;
    const struct {
        CObList* list;
        float turn;
    } branches[] = {{&m_lstChildren3, m_nRightLeft == kFormLeft ? angle : -angle}, {&m_listSubLine2Loads, angle}};
    for (const auto& b : branches) {
        if (b.list->IsEmpty()) continue;
        glPushMatrix();
        glTranslatef(0.0f, y, half);
        glRotatef(b.turn, 0.0f, 1.0f, 0.0f);
        for (CObject* o : *b.list) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
}

void CGLDecisionPointConveyer::DrawLegs(DrawingView* /*view*/, int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const float post = m_fWidth / 15.0f, h = m_fHeight;
    const float y = m_nForm == kFormHang ? h * 1.5f : h / 2.0f;
    // A pair of posts across the line at x of the current frame.
    auto pair = [&](float x) {
        for (float z : {0.0f, m_fWidth}) {
            glPushMatrix();
            glTranslatef(x, y, z);
            DrawBox(post, h, post, solid);
            glPopMatrix();
        }
    };
    pair(-m_fStartLength + post / 2.0f);
    pair(m_fEndLength - post / 2.0f);
    const float angle = ComputeDrawPieces().angle;
    const int branches = IsCrossForm() ? 2 : 1;
    for (int i = 0; i < branches; ++i) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        glRotatef(i == 0 && m_nRightLeft != kFormLeft ? -angle : angle, 0.0f, 1.0f, 0.0f);
        glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
        pair((i == 0 ? m_fBranchLength : m_fBranchLength2) - post / 2.0f);
        glPopMatrix();
    }
}
