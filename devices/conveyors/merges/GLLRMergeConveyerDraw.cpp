// Drawing of the left/right merge conveyor: the loads of its three lines, the right and left
// surfaces (picking name 1 for the left), the trunk turned by the trunk angle, side rails shortened
// at the junction, the legs, and the stop and sensor points.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Form codes (m_nForm) and carrying surfaces (m_nForm2).
enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormNoBody = 6, kFormNothing = 7 };
enum : int { kSurfaceChain = 1, kSurfaceRollers = 2 };

constexpr float kBeltThickness = 0.0266667f;
constexpr float kRailHeight = 0.08f;
constexpr float kPointEdge = 0.02f;
constexpr float kPointRaise = 0.05f;

// The inner rail lengths around the junction, each at least 0.
struct Junction {
    float angle;                // trunk angle in degrees, limited
    float rightInner, leftInner;
    float trunkSide[2];         // the trunk's two sides
};

Junction ComputeJunction(float angle, float w, float right, float left, float trunk) {
    Junction j{};
    j.angle = angle;
    const float a = 3.141592f * angle / 180.0f;
    const float t = w / (2.0f * std::tan(a)), s = w / (2.0f * std::sin(a));
    j.rightInner = std::max(right - t - s, 0.0f);
    j.leftInner = std::max(t + left - s, 0.0f);
    j.trunkSide[0] = std::max(trunk - s - t, 0.0f);
    j.trunkSide[1] = std::max(trunk - s + t, 0.0f);
    return j;
}

// A box along x from x0 over the length, centred at the height y and across at z.
void BoxAlongX(float x0, float length, float y, float z, float sizeY, float sizeZ, int solid) {
    if (length <= 0.0f) return;
    glPushMatrix();
    glTranslatef(x0 + length / 2.0f, y, z);
    DrawBox(length, sizeY, sizeZ, solid);
    glPopMatrix();
}

// Into the trunk's frame: +x from the merge point out to the exit.
void TurnOntoTrunk(float angle) { glRotatef(180.0f - angle, 0.0f, -1.0f, 0.0f); }

} // namespace

void CGLLRMergeConveyer::Draw(DrawingView* view, int showAll, int solid) {
    PushLoadTransform(this);  // the element's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        ComputeConnectionPoints(view);
    }
    if (m_nForm != kFormNothing) {
        if (drawLoads) DrawLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormNoBody) {
            const bool arrows = GetDisplayFlag2() || showAll;
            const Junction j = ComputeJunction(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength,
                                               m_fEndLength, m_fTrunkLength);
            glLoadName(GLuint(m_nNumber));
            auto surface = [&](float x0, float length, bool reversed) {
                SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
                ApplySelectionColor();
                glPushMatrix();
                glTranslatef(x0 + length / 2.0f, m_fHeight, 0.0f);
                DrawSurface(length, solid);
                glPopMatrix();
                if (!arrows) return;
                SetGLColor(1.0f, 0.0f, 0.0f);
                glPushMatrix();
                glTranslatef(x0 + length / 2.0f, m_fHeight + kBeltThickness, 0.0f);
                if (reversed) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
                glTranslatef(-length / 4.0f, 0.0f, 0.0f);
                DrawArrowLine(length / 2.0f, 1.0);
                glPopMatrix();
            };
            surface(-m_fStartLength, m_fStartLength, false);
            glPushName(1);
            surface(0.0f, m_fEndLength, true);
            glPopName();
            glPushMatrix();
            TurnOntoTrunk(j.angle);
            const float trunk = std::max(j.trunkSide[0], j.trunkSide[1]);
            surface(m_fTrunkLength - trunk, trunk, false);
            glPopMatrix();
            if (m_nForm != kFormPlane) DrawRails(solid);
            if (m_bLegs) DrawLegs(view, solid);
            if (!IsOneLoadMode()) DrawStopAndSensorPoints(solid);
        }
    }
    glPopMatrix();
}

void CGLLRMergeConveyer::DrawSurface(float length, int solid) {
    if (m_nForm2 == kSurfaceChain) return;
    if (m_nForm2 == kSurfaceRollers) DrawRollers(length, m_fWidth, 6, solid);
    else DrawBox(length, kBeltThickness, m_fWidth, solid);
}

void CGLLRMergeConveyer::DrawRails(int solid) {
    const Junction j = ComputeJunction(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fTrunkLength);
    const float t = m_fWidth / 15.0f, y = m_fHeight + kRailHeight / 2.0f, half = m_fWidth / 2.0f;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // The trunk leaves on the +z side: the input lines' outer edge is at -z, their inner edge at +z.
    BoxAlongX(-m_fStartLength, m_fLength, y, -half, kRailHeight, t, solid);
    BoxAlongX(-m_fStartLength, j.rightInner, y, half, kRailHeight, t, solid);
    BoxAlongX(m_fEndLength - j.leftInner, j.leftInner, y, half, kRailHeight, t, solid);
    glPushMatrix();
    TurnOntoTrunk(j.angle);
    // In the trunk's frame the right line's side is at +z.
    BoxAlongX(m_fTrunkLength - j.trunkSide[0], j.trunkSide[0], y, half, kRailHeight, t, solid);
    BoxAlongX(m_fTrunkLength - j.trunkSide[1], j.trunkSide[1], y, -half, kRailHeight, t, solid);
    glPopMatrix();
}

void CGLLRMergeConveyer::DrawLegs(DrawingView* /*view*/, int solid) {
    const float t = m_fWidth / 15.0f;
    const float postY = m_nForm == kFormHang ? 1.5f * m_fHeight : m_fHeight * 0.5f;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    auto pair = [&](float x) {
        glPushMatrix();
        glTranslatef(x, postY, m_fWidth / 2.0f);
        DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, -m_fWidth, solid);
        glPopMatrix();
    };
    pair(-m_fStartLength + t / 2.0f);
    pair(m_fEndLength - t / 2.0f);
    glPushMatrix();
    TurnOntoTrunk(LimitedBranchAngle(m_fBranchAngle));
    pair(m_fTrunkLength - t / 2.0f);
    glPopMatrix();
}

void CGLLRMergeConveyer::DrawStopAndSensorPoints(int solid) {
    SetGLColor(1.0f, 0.0f, 0.0f);
    const float y = m_fHeight + kPointRaise;
    const float x[4] = {m_fRightStopPoint, m_fRightSensorPoint, -m_fLeftStopPoint, -m_fLeftSensorPoint};
    for (float at : x) {
        glPushMatrix();
        glTranslatef(at, y, 0.0f);
        DrawBox(kPointEdge, kPointEdge, kPointEdge, solid);
        glPopMatrix();
    }
}

void CGLLRMergeConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    auto drawList = [&](CObList& list) {
        for (CObject* o : list) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
    };
    const float y = m_fHeight + 0.05f * m_fHeight;
    glPushMatrix();
    glTranslatef(-m_fStartLength, y, 0.0f);
    drawList(m_lstChildren);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(m_fEndLength, y, 0.0f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    drawList(m_lstChildren2);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(0.0f, y, 0.0f);
    TurnOntoTrunk(LimitedBranchAngle(m_fBranchAngle));
    drawList(m_lstChildren3);
    glPopMatrix();
}
