// Drawing of the left/right merge conveyor: the loads of its three lines, the right and left
// surfaces (picking name 1 for the left), the trunk turned by the trunk angle, side rails shortened
// at the junction, the legs with their beams, and the stop and sensor points.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

using namespace conveyor_form;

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


// Into the trunk's frame: +x from the merge point out to the exit.
void TurnOntoTrunk(float angle) { glRotatef(180.0f - angle, 0.0f, -1.0f, 0.0f); }

// The runs along the lines' edges at the height y, sizeY high and w / 15 deep: the input lines'
// outer edge, their inner segments up to the junction and the trunk's two sides.
void DrawEdgeRuns(const Junction& j, float length, float start, float end, float trunk, float w, float y,
                  float sizeY, int solid) {
    const float t = w / 15.0f, half = w / 2.0f;
    // The trunk leaves on the +z side: the input lines' outer edge is at -z, their inner edge at +z.
    BoxAlongX(-start, length, y, -half, sizeY, t, solid);
    BoxAlongX(-start, j.rightInner, y, half, sizeY, t, solid);
    BoxAlongX(end - j.leftInner, j.leftInner, y, half, sizeY, t, solid);
    glPushMatrix();
    TurnOntoTrunk(j.angle);
    // In the trunk's frame the right line's side is at +z.
    BoxAlongX(trunk - j.trunkSide[0], j.trunkSide[0], y, half, sizeY, t, solid);
    BoxAlongX(trunk - j.trunkSide[1], j.trunkSide[1], y, -half, sizeY, t, solid);
    glPopMatrix();
}

} // namespace

void CGLLRMergeConveyer::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 1, drawBody = 1;
    BeginMergeConveyorDraw(*this, view, showAll, solid, &drawLoads, &drawBody);  // pushes the own transform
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
    DrawCarryingSurface(m_nForm2, length, m_fWidth, kBeltThickness, solid);
}

void CGLLRMergeConveyer::DrawRails(int solid) {
    const Junction j = ComputeJunction(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fTrunkLength);
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    DrawEdgeRuns(j, m_fLength, m_fStartLength, m_fEndLength, m_fTrunkLength, m_fWidth, m_fHeight + kRailHeight / 2.0f,
                 kRailHeight, solid);
}

void CGLLRMergeConveyer::DrawLegs(DrawingView* /*view*/, int solid) {
    const Junction j = ComputeJunction(LimitedBranchAngle(m_fBranchAngle), m_fWidth, m_fStartLength, m_fEndLength,
                                       m_fTrunkLength);
    const float t = m_fWidth / 15.0f;
    const float postY = m_nForm == kFormHang ? 1.5f * m_fHeight : m_fHeight * 0.5f;
    const float beamY = 0.2f * m_fHeight;
    const bool middlePairs = m_nForm != kFormSimple, beams = m_nForm != kFormHang;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // A pair of posts across the line at x of the current frame; at the line's ends a beam joins them.
    auto pair = [&](float x) {
        glPushMatrix();
        glTranslatef(x, postY, m_fWidth / 2.0f);
        DrawTwinBoxes(t, m_fHeight, t, 0.0, 0.0, -m_fWidth, solid);
        glPopMatrix();
    };
    auto endPair = [&](float x) {
        pair(x);
        if (!beams) return;
        glPushMatrix();
        glTranslatef(x, beamY, 0.0f);
        DrawBox(t, kBeltThickness, m_fWidth, solid);
        glPopMatrix();
    };
    // Within an input line's free segment [from, from + free]: a pair in its middle when it is
    // longer than the width, and one at its junction end when it has any length.
    auto segmentPairs = [&](float middle, float junctionEnd, float free) {
        if (free > m_fWidth) pair(middle);
        if (free > 0.0f) pair(junctionEnd);
    };
    endPair(-m_fStartLength + t / 2.0f);
    endPair(m_fEndLength - t / 2.0f);
    if (middlePairs) {
        segmentPairs(-m_fStartLength + j.rightInner / 2.0f, -m_fStartLength + j.rightInner - t / 2.0f, j.rightInner);
        segmentPairs(m_fEndLength - j.leftInner / 2.0f, m_fEndLength - j.leftInner + t / 2.0f, j.leftInner);
    }
    glPushMatrix();
    TurnOntoTrunk(j.angle);
    endPair(m_fTrunkLength - t / 2.0f);
    if (middlePairs && j.trunkSide[0] > m_fWidth && j.trunkSide[1] > m_fWidth)
        pair(m_fTrunkLength - std::min(j.trunkSide[0], j.trunkSide[1]) / 2.0f);
    glPopMatrix();
    if (beams)
        DrawEdgeRuns(j, m_fLength, m_fStartLength, m_fEndLength, m_fTrunkLength, m_fWidth, beamY, kBeltThickness, solid);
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
