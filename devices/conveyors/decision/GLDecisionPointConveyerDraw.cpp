// Drawing of the decision-point conveyor: the loads of its three lines, the main belt and the
// branch belts turned by the branch angle (in the T form the main line itself turns left at the
// branch point), the direction arrows, the side rails open at the branch mouth, and the legs with
// their bottom braces. The drawing frame lies W / 2 to the right of the element's
// own frame (the main line spans z = 0 .. W), unless the element keeps the old origin.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ElementDrawHelpers.h"
#include "core/GeometryConstants.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/ConveyorDisplayLists.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Form codes and belt kinds.
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormLoadsOnly = 6, kFormNothing = 7 };
enum : int { kBeltChain = 1, kBeltRollers = 2 };

constexpr float kBeltThickness = 0.026666667f;
constexpr float kLoadRaise = 0.013333334f;
constexpr float kRailHeight = 0.08f;


} // namespace

CGLDecisionPointConveyer::DrawPieces CGLDecisionPointConveyer::ComputeDrawPieces() const {
    // The angle within the mouse range: a stored 0 or 180 would make the opening infinite.
    const float angle = LimitedBranchAngle(m_fBranchAngle);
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
    PushElementPlacement(this);  // the element's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (!m_bOldOrigin) glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        UpdateConnectionPoints();
    }
    if (m_bDisplayListsStale) RebuildDisplayLists(view, solid);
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

void CGLDecisionPointConveyer::RebuildDisplayLists(DrawingView* /*view*/, int solid) {
    constexpr int kListCount = 12;
    m_bDisplayListsStale = 0;
    if (m_nFirstDisplayList > 0 && glIsList(GLuint(m_nFirstDisplayList)))
        glDeleteLists(GLuint(m_nFirstDisplayList), kListCount);
    m_nFirstDisplayList = int(glGenLists(kListCount));
    if (m_nFirstDisplayList <= 0) return;
    ConveyorListGeometry g;
    g.length = m_fLength;
    g.height = m_fHeight;
    g.width = m_fWidth;
    g.angle = m_fBranchAngle;
    g.rise = m_fBranchLength;
    g.form = m_nConveyerForm;
    g.arrow = GetDisplayFlag2();
    g.legs = m_bLegs;
    // The form's branches as the builder's side bits: R and T to the right, L to the left, Cross both.
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    BuildDecisionPointLists(m_nFirstDisplayList, g, m_nRightLeft, 0, solid, nullptr);
}

void CGLDecisionPointConveyer::DrawBelt(float length, int solid) {
    if (m_nBeltKind == kBeltChain || length <= 0.0f) return;
    if (m_nBeltKind == kBeltRollers) DrawRollers(length, m_fWidth, 6, solid);
    else DrawBox(length, kBeltThickness, m_fWidth, solid);
}

void CGLDecisionPointConveyer::EnterDrawFrame(int frame) const {
    if (frame == kMainFrame) return;
    const float angle = ComputeDrawPieces().angle;
    float turn = angle;  // the second branch and the T form's turned main line go to the left
    if (frame == kFirstBranchFrame) turn = m_nRightLeft == kFormLeft ? angle : -angle;
    glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
    glRotatef(turn, 0.0f, 1.0f, 0.0f);
    glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
}

std::vector<CGLDecisionPointConveyer::SidePiece> CGLDecisionPointConveyer::ComputeSidePieces() const {
    const DrawPieces p = ComputeDrawPieces();
    const float S = m_fStartLength, E = m_fEndLength, W = m_fWidth;
    std::vector<SidePiece> pieces;
    // A piece ending at the far end of its line.
    auto toEnd = [&pieces](int frame, float end, float length, float z) {
        if (length > 0.0f) pieces.push_back({frame, end - length, length, z});
    };
    if (m_nRightLeft == kFormT) {
        const float B = m_fBranchLength, half = p.opening / 2.0f;
        for (float z : {0.0f, W})
            if (p.beforeOpening > 0.0f) pieces.push_back({kMainFrame, -S, p.beforeOpening, z});
        toEnd(kTurnedMainFrame, E, std::max(E - half + p.shift, 0.0f), 0.0f);
        toEnd(kTurnedMainFrame, E, std::max(E - p.shift, 0.0f), W);
        toEnd(kFirstBranchFrame, B, std::max(B - p.shift, 0.0f), 0.0f);
        toEnd(kFirstBranchFrame, B, std::max(B - half + p.shift, 0.0f), W);
        return pieces;
    }
    // A full side on a side without a branch, the pieces before and after the mouth on a side
    // with one, and both sides of every branch.
    const bool left = m_nRightLeft == kFormLeft;
    const bool rightOpen = !left, leftOpen = left || IsCrossForm();
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? W : 0.0f;
        if (!(side == 0 ? rightOpen : leftOpen)) {
            if (m_fLength > 0.0f) pieces.push_back({kMainFrame, -S, m_fLength, z});
            continue;
        }
        if (p.beforeOpening > 0.0f) pieces.push_back({kMainFrame, -S, p.beforeOpening, z});
        toEnd(kMainFrame, E, p.afterOpening, z);
    }
    for (int i = 0; i < (IsCrossForm() ? 2 : 1); ++i) {
        const int frame = i == 0 ? kFirstBranchFrame : kSecondBranchFrame;
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        toEnd(frame, length, p.branchOuter[i], 0.0f);
        toEnd(frame, length, p.branchInner[i], W);
    }
    return pieces;
}

void CGLDecisionPointConveyer::DrawSidePieces(float y, float sizeY, int solid) {
    for (const SidePiece& piece : ComputeSidePieces()) {
        glPushMatrix();
        EnterDrawFrame(piece.frame);
        BoxAlongX(piece.x0, piece.length, y, piece.z, sizeY, m_fWidth / 15.0f, solid);
        glPopMatrix();
    }
}

void CGLDecisionPointConveyer::DrawBody(int showAll, int solid) {
    const DrawPieces p = ComputeDrawPieces();
    const float half = m_fWidth / 2.0f, h = m_fHeight;
    const bool arrows = GetDisplayFlag2() || IsHighlighted() || showAll;
    // A belt along +x from x0 over the length in the frame, with its arrow.
    auto belt = [&](int frame, float x0, float length) {
        if (length <= 0.0f) return;
        glPushMatrix();
        EnterDrawFrame(frame);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(x0 + length / 2.0f, h, half);
        DrawBelt(length, solid);
        glPopMatrix();
        if (arrows) {
            SetGLColor(1.0f, 0.0f, 0.0f);
            glTranslatef(x0 + length / 4.0f, h + kBeltThickness, half);
            DrawArrowLine(length / 2.0f, 1.0);
        }
        glPopMatrix();
    };
    if (m_nRightLeft == kFormT) {
        // The straight part up to the branch point's far edge, then the main line turned left.
        belt(kMainFrame, -m_fStartLength, m_fStartLength + half);
        const float turned = std::max(std::max(m_fEndLength - p.opening / 2.0f - p.shift,
                                               m_fEndLength - p.opening / 2.0f + p.shift),
                                      0.0f);
        belt(kTurnedMainFrame, m_fEndLength - turned, turned);
    } else {
        belt(kMainFrame, -m_fStartLength, m_fLength);
    }
    for (int i = 0; i < (IsCrossForm() ? 2 : 1); ++i) {
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        const float c = std::max(p.branchOuter[i], p.branchInner[i]);
        belt(i == 0 ? kFirstBranchFrame : kSecondBranchFrame, length - c, c);
    }
    if (m_nForm == kFormPlane) return;

    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    DrawSidePieces(h, kRailHeight, solid);
}

void CGLDecisionPointConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    const float y = m_fHeight + kLoadRaise, half = m_fWidth / 2.0f;
    const float angle = ComputeDrawPieces().angle;
    glPushMatrix();
    glTranslatef(-m_fStartLength, y, half);
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (m_nRightLeft == kFormT && load->GetX() >= m_fStartLength) {
            // Past the branch point of the T form: along the main line turned to the left.
            glPushMatrix();
            glTranslatef(m_fStartLength, 0.0f, 0.0f);
            glRotatef(angle, 0.0f, 1.0f, 0.0f);
            glTranslatef(-m_fStartLength, 0.0f, 0.0f);
            load->Draw(view, showAll, solid);
            glPopMatrix();
            continue;
        }
        load->Draw(view, showAll, solid);
    }
    glPopMatrix();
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
    const DrawPieces p = ComputeDrawPieces();
    const float W = m_fWidth, post = W / 15.0f, h = m_fHeight;
    const bool hang = m_nForm == kFormHang;
    const float y = hang ? h * 1.5f : h / 2.0f;
    const bool tForm = m_nRightLeft == kFormT;
    const int exitFrame = tForm ? kTurnedMainFrame : kMainFrame;
    // A pair of posts across the line at x of the frame.
    auto pair = [&](int frame, float x) {
        glPushMatrix();
        EnterDrawFrame(frame);
        for (float z : {0.0f, W}) {
            glPushMatrix();
            glTranslatef(x, y, z);
            DrawBox(post, h, post, solid);
            glPopMatrix();
        }
        glPopMatrix();
    };
    struct LineEnd {
        int frame;
        float x;
    };
    std::vector<LineEnd> ends = {{kMainFrame, -m_fStartLength + post / 2.0f}, {exitFrame, m_fEndLength - post / 2.0f}};
    ends.push_back({kFirstBranchFrame, m_fBranchLength - post / 2.0f});
    if (IsCrossForm()) ends.push_back({kSecondBranchFrame, m_fBranchLength2 - post / 2.0f});
    for (const LineEnd& e : ends) pair(e.frame, e.x);
    if (m_nForm == kFormSimple) return;

    // The middle of every piece beside the opening longer than the width, and the opening's edges.
    if (p.beforeOpening > W) pair(kMainFrame, -m_fStartLength + p.beforeOpening / 2.0f);
    if (p.afterOpening > W) pair(exitFrame, m_fEndLength - p.afterOpening / 2.0f);
    if (p.beforeOpening > 0.0f) pair(kMainFrame, -m_fStartLength + p.beforeOpening);
    if (p.afterOpening > 0.0f) pair(exitFrame, m_fEndLength - p.afterOpening);
    if (p.branchOuter[0] > W) pair(kFirstBranchFrame, m_fBranchLength - p.branchOuter[0] / 2.0f);
    if (IsCrossForm() && p.branchOuter[1] > W)
        pair(kSecondBranchFrame, m_fBranchLength2 - p.branchOuter[1] / 2.0f);
    if (hang) return;

    // Bottom braces along both sides of every piece and across the line ends.
    const float braceY = 0.2f * h;
    DrawSidePieces(braceY, kBeltThickness, solid);
    for (const LineEnd& e : ends) {
        glPushMatrix();
        EnterDrawFrame(e.frame);
        glTranslatef(e.x, braceY, W / 2.0f);
        DrawBox(post, kBeltThickness, W, solid);
        glPopMatrix();
    }
}
