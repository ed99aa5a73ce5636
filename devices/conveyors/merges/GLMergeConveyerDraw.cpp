// Drawing of the merge conveyor: the loads of its four lines, the main belt through to the exit,
// the branch belts turned by the branch angle (picking names 1 and 2), the side frames around the
// mouth, the legs, and the stop and sensor points.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

using namespace conveyor_form;

constexpr float kBeltThickness = 0.0266667f;
constexpr float kLoadRaise = 0.0133333f;
constexpr float kFrameHeight = 0.08f;
constexpr float kPointEdge = 0.02f;
constexpr float kPointRaise = 0.05f;

// The lengths of the frame pieces around the mouth, each at least 0.
struct MouthPieces {
    float a;      // 180 - branch angle, degrees
    float s, e;   // main piece before the mouth, trunk piece after it
    float b1[2], b2[2], belt[2];  // branch sides and belt length of the branch and second branch
};

MouthPieces ComputeMouth(float angle, float width, float start, float end, float branch, float branch2) {
    MouthPieces m{};
    m.a = 180.0f - angle;
    const float ar = 3.141592f * m.a / 180.0f;
    const float o = width / std::sin(ar), q = width / 2.0f / std::tan(ar), half = o / 2.0f;
    m.s = std::max(q + start - half, 0.0f);
    m.e = std::max(end - q - half, 0.0f);
    const float lengths[2] = {branch, branch2};
    for (int i = 0; i < 2; ++i) {
        m.b1[i] = std::max(lengths[i] - half - q, 0.0f);
        m.b2[i] = std::max(q + lengths[i] - half, 0.0f);
        m.belt[i] = std::max(m.b1[i], m.b2[i]);
    }
    return m;
}


} // namespace

void CGLMergeConveyer::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 1, drawBody = 1;
    BeginMergeConveyorDraw(*this, view, showAll, solid, &drawLoads, &drawBody);  // pushes the own transform
    glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormNoBody) {
            const bool arrows = GetDisplayFlag2() || showAll;
            const MouthPieces m = ComputeMouth(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength,
                                               m_fEndLength, m_fBranchLength, m_fBranchLength2);
            glLoadName(GLuint(m_nNumber));
            // The main belt from the main entry to the exit.
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
            glPushMatrix();
            glTranslatef((m_fEndLength - m_fStartLength) / 2.0f, m_fHeight, m_fWidth / 2.0f);
            DrawBelt(m_fLength, solid);
            if (arrows) {
                SetGLColor(1.0f, 0.0f, 0.0f);
                glTranslatef(-m_fLength / 4.0f, kBeltThickness, 0.0f);
                DrawArrowLine(m_fLength / 2.0f, 1.0);
            }
            glPopMatrix();
            // The branch belts.
            const float c2[3] = {m_fColor2R, m_fColor2G, m_fColor2B}, c3[3] = {m_fColor3R, m_fColor3G, m_fColor3B};
            if (m_nLayout == kTriple) {
                glPushName(1);
                DrawBranchBody(kRight, m_fBranchLength, m.belt[0], c3, arrows, solid);
                glPopName();
                glPushName(2);
                DrawBranchBody(kLeft, m_fBranchLength2, m.belt[1], m_fColor4, arrows, solid);
                glPopName();
            } else {
                glPushName(1);
                DrawBranchBody(m_nLayout == kLeft ? kLeft : kRight, m_fBranchLength, m.belt[0], c2, arrows, solid);
                glPopName();
            }
            if (m_nForm != kFormPlane) DrawSideFrames(solid);
            if (m_bLegs) DrawLegs(view, solid);
            if (!IsOneLoadMode()) DrawStopAndSensorPoints(solid);
        }
    }
    glPopMatrix();
}

void CGLMergeConveyer::DrawBelt(float length, int solid) {
    DrawCarryingSurface(m_nForm2, length, m_fWidth, kBeltThickness, solid);
}

namespace {

// Turns the frame from the merge point (on the main line's centre line) onto a branch: its +x runs
// from the merge point out to the branch entry, on the right (+z) or the left (-z) side.
void TurnOntoBranch(int side, float a) {
    if (side == CGLMergeConveyer::kLeft) glRotatef(a, 0.0f, 1.0f, 0.0f);
    else glRotatef(a, 0.0f, -1.0f, 0.0f);
}

} // namespace

void CGLMergeConveyer::DrawBranchBody(int side, float branchLength, float belt, const float color[3], int arrows,
                                      int solid) {
    const float a = 180.0f - LimitedBranchAngle(m_fBranchAngle);
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, m_fWidth / 2.0f);
    TurnOntoBranch(side, a);
    SetGLColorV(color);
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(branchLength - belt / 2.0f, 0.0f, 0.0f);
    DrawBelt(belt, solid);
    glPopMatrix();
    if (arrows) {
        SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(branchLength * 0.75f, kBeltThickness, 0.0f);
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        DrawArrowLine(branchLength / 2.0f, 1.0);
        glPopMatrix();
    }
    glPopMatrix();
}

namespace {

// What the frame runs and the legs need of a merge conveyor's shape.
struct MergeShape {
    int layout;
    float start, end, length, width;
    float branch[2];  // the branch's and the second branch's length
};

// The runs along the frame pieces at the height y, sizeY high and width / 15 thick, in the frame
// whose z = 0 is the main line's left edge and z = width its right edge: the side away from the
// branch its full length (the triple has a branch on either side), the branch side the pieces s
// and e, and each branch its two sides b1 and b2 under the branch's picking name, closed across the
// branch entry by an end piece when asked for.
void DrawFrameRuns(const MergeShape& g, const MouthPieces& m, float y, float sizeY, bool branchEnds, int solid) {
    const float t = g.width / 15.0f;
    const bool right = g.layout & CGLMergeConveyer::kRight, left = g.layout & CGLMergeConveyer::kLeft;
    auto mainSide = [&](float z, bool branchSide) {
        if (!branchSide) {
            BoxAlongX(-g.start, g.length, y, z, sizeY, t, solid);
            return;
        }
        BoxAlongX(-g.start, m.s, y, z, sizeY, t, solid);
        BoxAlongX(g.end - m.e, m.e, y, z, sizeY, t, solid);
    };
    mainSide(0.0f, left);
    mainSide(g.width, right);
    auto branchSides = [&](int side, int i) {
        const float length = g.branch[i];
        const float outward = side == CGLMergeConveyer::kLeft ? -1.0f : 1.0f;
        glPushName(GLuint(i + 1));
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, g.width / 2.0f);
        TurnOntoBranch(side, m.a);
        // b1 is the side towards the exit (the longer one for an acute branch angle), b2 the side
        // towards the main entry; both end at the branch entry.
        BoxAlongX(length - m.b1[i], m.b1[i], y, -g.width / 2.0f * outward, sizeY, t, solid);
        BoxAlongX(length - m.b2[i], m.b2[i], y, g.width / 2.0f * outward, sizeY, t, solid);
        if (branchEnds) {
            glPushMatrix();
            glTranslatef(length, y, 0.0f);
            DrawBox(t, sizeY, g.width, solid);
            glPopMatrix();
        }
        glPopMatrix();
        glPopName();
    };
    if (g.layout == CGLMergeConveyer::kTriple) {
        branchSides(CGLMergeConveyer::kRight, 0);
        branchSides(CGLMergeConveyer::kLeft, 1);
    } else {
        branchSides(left ? CGLMergeConveyer::kLeft : CGLMergeConveyer::kRight, 0);
    }
}

} // namespace

void CGLMergeConveyer::DrawSideFrames(int solid) {
    const MouthPieces m = ComputeMouth(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fBranchLength, m_fBranchLength2);
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const MergeShape g{m_nLayout, m_fStartLength, m_fEndLength, m_fLength, m_fWidth, {m_fBranchLength, m_fBranchLength2}};
    DrawFrameRuns(g, m, m_fHeight + kFrameHeight / 2.0f, kFrameHeight, true, solid);
}

void CGLMergeConveyer::DrawLegs(DrawingView* /*view*/, int solid) {
    const MouthPieces m = ComputeMouth(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fBranchLength, m_fBranchLength2);
    const float t = m_fWidth / 15.0f;
    const bool hang = m_nForm == kFormHang, simple = m_nForm == kFormSimple;
    const float postY = hang ? 1.5f * m_fHeight : m_fHeight / 2.0f;
    const float barY = 0.2f * m_fHeight;
    // The simple form shows only the end posts; the hang form has no bars.
    const bool bars = !hang && !simple;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // In the main line's frame and in each branch's, z = 0 and z = width are the belt's edges: a
    // pair of posts stands under them at x, and at the line's ends a cross bar joins them.
    auto pair = [&](float x) {
        glPushMatrix();
        glTranslatef(x, postY, 0.0f);
        DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, m_fWidth, solid);
        glPopMatrix();
    };
    auto endPair = [&](float x) {
        pair(x);
        if (!bars) return;
        glPushMatrix();
        glTranslatef(x, barY, m_fWidth / 2.0f);
        DrawBox(t, kBeltThickness, m_fWidth, solid);
        glPopMatrix();
    };
    // A main piece's pairs: in its middle when it is longer than the width, at its inner end (by
    // the mouth) when it has any length.
    auto piecePairs = [&](float middle, float inner, float length) {
        if (length > m_fWidth) pair(middle);
        if (length > 0.0f) pair(inner);
    };
    endPair(-m_fStartLength + t / 2.0f);
    endPair(m_fEndLength - t / 2.0f);
    if (!simple) {
        piecePairs(-m_fStartLength + m.s / 2.0f, -m_fStartLength + m.s - t / 2.0f, m.s);
        piecePairs(m_fEndLength - m.e / 2.0f, m_fEndLength - m.e + t / 2.0f, m.e);
    }
    const int branches = m_nLayout == kTriple ? 2 : 1;
    for (int i = 0; i < branches; ++i) {
        const int side = m_nLayout == kTriple ? (i == 0 ? kRight : kLeft) : (m_nLayout == kLeft ? kLeft : kRight);
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        glPushName(GLuint(i + 1));
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        TurnOntoBranch(side, m.a);
        glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
        endPair(length - t / 2.0f);
        // A pair in the middle of each branch side longer than the width (one where both sides
        // have the same middle).
        if (!simple) {
            if (m.b1[i] > m_fWidth) pair(length - m.b1[i] / 2.0f);
            if (m.b2[i] > m_fWidth && std::fabs(m.b2[i] - m.b1[i]) >= t) pair(length - m.b2[i] / 2.0f);
        }
        glPopMatrix();
        glPopName();
    }
    if (bars) {
        const MergeShape g{m_nLayout, m_fStartLength, m_fEndLength, m_fLength, m_fWidth,
                           {m_fBranchLength, m_fBranchLength2}};
        DrawFrameRuns(g, m, barY, kBeltThickness, false, solid);
    }
}

void CGLMergeConveyer::DrawStopAndSensorPoints(int solid) {
    SetGLColor(1.0f, 0.0f, 0.0f);
    const float y = m_fHeight + kPointRaise;
    // Main line: on the edge away from the branch (the left edge for a right merge).
    const float mainZ = m_nLayout == kLeft ? m_fWidth : 0.0f;
    for (float offset : {m_fStopOffset[kMainLine], m_fSensorOffset[kMainLine]}) {
        glPushMatrix();
        glTranslatef(offset, y, mainZ);
        DrawBox(kPointEdge, kPointEdge, kPointEdge, solid);
        glPopMatrix();
    }
    const int branches = m_nLayout == kTriple ? 2 : 1;
    const float a = 180.0f - LimitedBranchAngle(m_fBranchAngle);
    for (int i = 0; i < branches; ++i) {
        const int line = i == 0 ? kBranchLine : kBranch2Line;
        const int side = m_nLayout == kTriple ? (i == 0 ? kRight : kLeft) : (m_nLayout == kLeft ? kLeft : kRight);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        TurnOntoBranch(side, a);
        // The branch's outer edge: away from the main entry.
        const float z = (side == kLeft ? 1.0f : -1.0f) * m_fWidth / 2.0f;
        for (float offset : {m_fStopOffset[line], m_fSensorOffset[line]}) {
            glPushMatrix();
            glTranslatef(-offset, y, z);
            DrawBox(kPointEdge, kPointEdge, kPointEdge, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
}

void CGLMergeConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    auto drawList = [&](CObList& list) {
        for (CObject* o : list) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
    };
    const float y = m_fHeight + kLoadRaise;
    glPushMatrix();
    glTranslatef(-m_fStartLength, y, m_fWidth / 2.0f);
    drawList(m_lstChildren);
    drawList(m_lstChildren2);
    glPopMatrix();
    // A branch load's x runs from the branch entry to the merge point.
    const float angle = LimitedBranchAngle(m_fBranchAngle);
    glPushMatrix();
    glTranslatef(0.0f, y, m_fWidth / 2.0f);
    glPushMatrix();
    if (m_nLayout == kLeft) glRotatef(-angle, 0.0f, 1.0f, 0.0f);
    else glRotatef(-angle, 0.0f, -1.0f, 0.0f);
    glTranslatef(-m_fBranchLength, 0.0f, 0.0f);
    drawList(m_lstChildren3);
    glPopMatrix();
    if (m_nLayout == kTriple) {
        glPushMatrix();
        glRotatef(-angle, 0.0f, 1.0f, 0.0f);
        glTranslatef(-m_fBranchLength2, 0.0f, 0.0f);
        drawList(m_listSecondBranchLoads);
        glPopMatrix();
    }
    glPopMatrix();
}
