// Drawing of the merge conveyor: the loads of its four lines, the main belt through to the exit,
// the branch belts turned by the branch angle (picking names 1 and 2), the side frames around the
// mouth, the legs, and the stop and sensor points.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Form codes (m_nForm) and carrying surfaces (m_nForm2).
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormNoBody = 6, kFormNothing = 7 };
enum : int { kSurfaceChain = 1, kSurfaceRollers = 2 };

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

// A box of the size whose near lower corner along x starts at x0 (centred across and in height at
// the given z and y).
void BoxAlongX(float x0, float length, float y, float z, float sizeY, float sizeZ, int solid) {
    if (length <= 0.0f) return;
    glPushMatrix();
    glTranslatef(x0 + length / 2.0f, y, z);
    DrawBox(length, sizeY, sizeZ, solid);
    glPopMatrix();
}

} // namespace

void CGLMergeConveyer::Draw(DrawingView* view, int showAll, int solid) {
    PushLoadTransform(this);  // the element's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        ComputeConnectionPoints(view);
    }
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
    if (m_nForm2 == kSurfaceChain) return;
    if (m_nForm2 == kSurfaceRollers) DrawRollers(length, m_fWidth, 6, solid);
    else DrawBox(length, kBeltThickness, m_fWidth, solid);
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

void CGLMergeConveyer::DrawSideFrames(int solid) {
    const MouthPieces m = ComputeMouth(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fBranchLength, m_fBranchLength2);
    const float t = m_fWidth / 15.0f, y = m_fHeight + kFrameHeight / 2.0f;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // In this frame z = 0 is the main line's left edge and z = width its right edge.
    const bool right = m_nLayout & kRight, left = m_nLayout & kLeft;
    auto mainSide = [&](float z, bool branchSide) {
        if (!branchSide) {
            BoxAlongX(-m_fStartLength, m_fLength, y, z, kFrameHeight, t, solid);
            return;
        }
        BoxAlongX(-m_fStartLength, m.s, y, z, kFrameHeight, t, solid);
        BoxAlongX(m_fEndLength - m.e, m.e, y, z, kFrameHeight, t, solid);
    };
    mainSide(0.0f, left);
    mainSide(m_fWidth, right);
    auto branchSides = [&](int side, int i, float length, int name) {
        glPushName(GLuint(name));
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        TurnOntoBranch(side, m.a);
        // b1 is the side towards the exit (the longer one for an acute branch angle), b2 the side
        // towards the main entry; both end at the branch entry.
        BoxAlongX(length - m.b1[i], m.b1[i], y, -m_fWidth / 2.0f * (side == kLeft ? -1.0f : 1.0f), kFrameHeight,
                  t, solid);
        BoxAlongX(length - m.b2[i], m.b2[i], y, m_fWidth / 2.0f * (side == kLeft ? -1.0f : 1.0f), kFrameHeight, t,
                  solid);
        glPushMatrix();
        glTranslatef(length, y, 0.0f);
        DrawBox(t, kFrameHeight, m_fWidth, solid);
        glPopMatrix();
        glPopMatrix();
        glPopName();
    };
    if (m_nLayout == kTriple) {
        branchSides(kRight, 0, m_fBranchLength, 1);
        branchSides(kLeft, 1, m_fBranchLength2, 2);
    } else {
        branchSides(left ? kLeft : kRight, 0, m_fBranchLength, 1);
    }
}

void CGLMergeConveyer::DrawLegs(DrawingView* /*view*/, int solid) {
    const MouthPieces m = ComputeMouth(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fBranchLength, m_fBranchLength2);
    const float t = m_fWidth / 15.0f;
    const bool hang = m_nForm == kFormHang;
    const float postY = hang ? 1.5f * m_fHeight : m_fHeight / 2.0f;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // A post under each belt edge at x along the current frame's x axis (centred across it).
    auto postPair = [&](float x) {
        glPushMatrix();
        glTranslatef(x, postY, m_fWidth / 2.0f);
        DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, -m_fWidth, solid);
        glPopMatrix();
    };
    // The simple form shows only the end posts; the hang form has no bars.
    auto crossBar = [&](float x) {
        if (hang || m_nForm == kFormSimple) return;
        glPushMatrix();
        glTranslatef(x, 0.2f * m_fHeight, 0.0f);
        DrawBox(t, kBeltThickness, m_fWidth, solid);
        glPopMatrix();
    };
    // Main entry and exit (the frame's z = 0 is the left edge, so the pairs stand at 0 and width).
    for (float x : {-m_fStartLength + t / 2.0f, m_fEndLength - t / 2.0f}) {
        glPushMatrix();
        glTranslatef(x, postY, m_fWidth);
        DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, -m_fWidth, solid);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        crossBar(x);
        glPopMatrix();
    }
    if (m_nForm != kFormSimple) {
        for (float x : {-m_fStartLength + m.s / 2.0f, m_fEndLength - m.e / 2.0f}) {
            if ((x < 0.0f ? m.s : m.e) <= m_fWidth) continue;
            glPushMatrix();
            glTranslatef(x, postY, m_fWidth);
            DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, -m_fWidth, solid);
            glPopMatrix();
        }
    }
    // The outer ends of the branches.
    const int branches = m_nLayout == kTriple ? 2 : 1;
    for (int i = 0; i < branches; ++i) {
        const int side = m_nLayout == kTriple ? (i == 0 ? kRight : kLeft) : (m_nLayout == kLeft ? kLeft : kRight);
        const float length = i == 0 ? m_fBranchLength : m_fBranchLength2;
        glPushName(GLuint(i + 1));
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        TurnOntoBranch(side, m.a);
        glTranslatef(0.0f, 0.0f, -m_fWidth / 2.0f);
        postPair(length - t / 2.0f);
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fWidth / 2.0f);
        crossBar(length - t / 2.0f);
        glPopMatrix();
        if (m_nForm != kFormSimple && m.belt[i] > m_fWidth) postPair(length - m.belt[i] / 2.0f);
        glPopMatrix();
        glPopName();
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
