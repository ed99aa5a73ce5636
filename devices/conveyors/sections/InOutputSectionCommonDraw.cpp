// Drawing of the input and output sections: the loads on the deck, the lift's beams, the deck, the
// flow arrows and the frame, or the shuttle car on its rail; and the three reference points that
// other devices ask for.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/PlacementMatrix.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// The deck kind is saved as a number in the section's record, so these values must not be
// renumbered.
enum : int { kDeckBelt = 0, kDeckChain = 1, kDeckRollers = 2 };
enum : int { kFormFull = 0, kFormSimple = 1, kFormPlane = 2 };

// Draws the element with its own placement inside the current frame.
void DrawLoad(CGLElement* load, DrawingView* view, int showAll, int solid) {
    // The load's own Draw may change the matrix; restoring it lets callers go on from the same
    // frame for the next load.
    glPushMatrix();
    load->Draw(view, showAll, solid);
    glPopMatrix();
}

} // namespace

// ---- Reference points ---------------------------------------------------------------------------

void CInOutputSectionCommon::UpdateReferencePoints(DrawingView* view) {
    const float h = m_fHeight;
    // The car flips the sign as well as the size. A 1.3 long section has its first two points at x
    // -0.65 and 0.65; with a 4.0 rail they lie at 2.0 and -2.0, the second at the end where the
    // car stands at travel 0. A reversed section swaps them once more.
    float half = (m_nAction == 2 ? -m_fBarLength : m_fLength) * 0.5f;
    if (AreReferencePointsReversed()) half = -half;
    const float local[3][3] = {{-half, h, 0.0f}, {half, h, 0.0f}, {0.0f, 0.0f, 0.0f}};
    m_ReferencePoints.Update(this, view, m_MatrixCalculator, local);
}

void CInOutputSectionCommon::GetPosition(float* x, float* y, float* z) {
    // Points are recomputed on each question, so a section carried by a moving parent answers its
    // present place; the null view leaves the captured drawing frame alone.
    UpdateReferencePoints(nullptr);
    m_ReferencePoints.Answer(CReferencePoints::kCentre, x, y, z);
}

void CInOutputSectionCommon::GetExitPosition(float* x, float* y, float* z) {
    UpdateReferencePoints(nullptr);
    m_ReferencePoints.Answer(CReferencePoints::kExit, x, y, z);
}

void CInOutputSectionCommon::GetCenterPosition(float* x, float* y, float* z) {
    UpdateReferencePoints(nullptr);
    // Despite the method's name this answers the entry point; the centre comes from GetPosition.
    m_ReferencePoints.Answer(CReferencePoints::kEntry, x, y, z);
}

BOOL CInOutputSectionCommon::GetPositionFor(int kind, float* x, float* y, float* z) {
    // For other kinds the three outputs stay unwritten, so the caller must test the answer.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

float CInOutputSectionCommon::GetWorldX() {
    UpdateReferencePoints(nullptr);
    return GetExitPoint()[0];
}

float CInOutputSectionCommon::GetWorldY() {
    UpdateReferencePoints(nullptr);
    return GetExitPoint()[1];
}

float CInOutputSectionCommon::GetWorldZ() {
    UpdateReferencePoints(nullptr);
    return GetExitPoint()[2];
}

// ---- Drawing ------------------------------------------------------------------------------------

void CInOutputSectionCommon::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 1, drawBody = 0;
    // After a successful start a matrix is left pushed, and both ways out below pop it once; a new
    // early return must do the same.
    if (!BeginReferencePointDraw(*this, view, showAll, solid, &drawLoads, &drawBody)) return;
    if (m_nAction == 2) {
        DrawCarBody(view, showAll, solid, drawLoads, drawBody);
        glPopMatrix();
        return;
    }
    if (drawLoads) DrawHeldLoads(view, showAll, solid);
    if (drawBody) {
        // Named after the loads are drawn, since their Draw may set names of their own and the
        // body must be picked as this section.
        glLoadName(GLuint(m_nNumber));
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight, 0.0f);
        if (m_nAction == 1) {
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            // The two beams stand at 0.39 either side of the middle on a 1.3 long section, and
            // their height is the lift position, so they grow as the lift rises.
            for (float x : {0.3f * m_fLength, -0.3f * m_fLength}) {
                glPushMatrix();
                glTranslatef(x, 0.05f * m_fHeight, 0.0f);
                ::DrawFloorBox(0.05f * m_fLength, m_fLiftPosition, 0.8f * m_fWidth, solid);
                glPopMatrix();
            }
        }
        DrawDeckAndArrows(solid, showAll);
        glPopMatrix();
        // The frame is built up from the floor, so it is drawn after the frame of the section's
        // top is popped.
        DrawFrame(solid);
    }
    glPopMatrix();
}

void CInOutputSectionCommon::DrawHeldLoads(DrawingView* view, int showAll, int solid) {
    const float h = m_fHeight;
    glPushMatrix();
    // The height equals the top of the lift beams: with h 0.3 and the lift at 0.2 it is 0.515, so
    // the loads rest on the beams.
    glTranslatef(-m_fLength / 2.0f, m_fLiftPosition + h + 0.05f * h, 0.0f);
    for (CObject* o : m_lstChildren) DrawLoad(static_cast<CGLElement*>(o), view, showAll, solid);
    glPopMatrix();
    if (m_pLoad) {
        glPushMatrix();
        // This load stays at deck height whatever the lift does, unlike the children and m_pLoad2.
        glTranslatef(-m_pLoad->GetLength() / 2.0f, h, 0.0f);
        DrawLoad(m_pLoad, view, showAll, solid);
        glPopMatrix();
    }
    if (m_pLoad2) {
        glPushMatrix();
        // With a track member the two places lie on opposite sides of the middle: loads 1.2 long
        // are put at -0.6 and 0.7. Otherwise the second one stands in the middle.
        const float x = GetTrackMember() ? m_pLoad2->GetLength() / 2.0f + 0.1f : 0.0f;
        glTranslatef(x, m_fLiftPosition + h, 0.0f);
        DrawLoad(m_pLoad2, view, showAll, solid);
        glPopMatrix();
    }
}

// In the frame of the section's top.
void CInOutputSectionCommon::DrawDeckAndArrows(int solid, int picking) {
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    // A chain deck matches neither branch, so it shows no surface, just the arrows if they are on.
    if (m_nConveyerKind == kDeckRollers) {
        glPushMatrix();
        glTranslatef(0.0f, -0.02f, 0.0f);
        DrawRollers(m_fLength, m_fWidth, 6, solid);
        glPopMatrix();
    } else if (m_nConveyerKind == kDeckBelt) {
        glPushMatrix();
        // Lowered by its own thickness, the belt ends flush with the top: at height 0.3 it fills
        // 0.285 to 0.3.
        glTranslatef(0.0f, -0.05f * m_fHeight, 0.0f);
        ::DrawFloorBox(m_fLength, 0.05f * m_fHeight, m_fWidth, solid);
        glPopMatrix();
    }
    if (GetDisplayFlag2() || picking) DrawArrows();
}

void CInOutputSectionCommon::DrawArrows() {
    SetGLColor(1.0f, 0.0f, 0.0f);
    glPushMatrix();
    // The small lift keeps the arrows from lying in the same plane as the deck and flickering
    // against it.
    glTranslatef(0.0f, 0.01f, 0.0f);
    if (m_bForwardArrow) DrawArrowLine(m_fLength / 3.0f, 1.0);
    if (m_bBackwardArrow) {
        // The half turn must follow the forward arrow, which it would otherwise reverse too; with
        // both flags set both arrows show.
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        DrawArrowLine(m_fLength / 3.0f, 1.0);
    }
    glPopMatrix();
}

void CInOutputSectionCommon::DrawFrame(int solid) {
    if (m_nForm == kFormPlane) return;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    // Applied after colour 1 so that the selection colour can replace it.
    ApplySelectionColor();
    // Posts and bars take their thickness from the width: 1.2 wide gives 0.08.
    const float L = m_fLength, W = m_fWidth, H = m_fHeight, t = m_fWidth / 15.0f;
    auto box = [solid](float x, float y, float z, float sx, float sy, float sz) {
        glPushMatrix();
        glTranslatef(x, y, z);
        ::DrawFloorBox(sx, sy, sz, solid);
        glPopMatrix();
    };
    // A pair of legs at each end, from the floor to the top.
    for (float x : {-L / 2.0f, L / 2.0f})
        for (float z : {W / 2.0f, -W / 2.0f}) box(x, 0.0f, z, t, H, t);
    if (m_nForm == kFormSimple) return;
    for (float z : {W / 2.0f, -W / 2.0f}) {
        // The top side rail, centred on the top edge; the lower side rail.
        box(0.0f, H - 0.05f * H, z, L, 0.1f * H, t);
        // Centred at 0.3 of the height: with H 0.3 and t 0.08 it spans 0.05 to 0.13, level with
        // the cross bars below.
        box(0.0f, 0.3f * H - t / 2.0f, z, L, t, t);
        // Three further legs, centred at half height.
        for (float x : {-L / 4.0f, 0.0f, L / 4.0f}) box(x, 0.05f * H, z, t, 0.9f * H, t);
    }
    // The cross bars at both ends.
    for (float x : {-L / 2.0f, L / 2.0f}) box(x, 0.3f * H - t / 2.0f, 0.0f, t, t, W);
}

void CInOutputSectionCommon::DrawCarBody(DrawingView* view, int showAll, int solid, int drawLoads, int drawBody) {
    glLoadName(GLuint(m_nNumber));
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    if (drawBody) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, 0.4f * m_fWidth);
        ::DrawFloorBox(m_fBarLength, m_fBarDiameter, m_fBarDiameter, solid);
        glPopMatrix();
    }
    glPushMatrix();
    // At travel 0 the car's end meets the rail's end: length 1.3 and rail 4.0 put its middle at
    // -1.35 and its end at -2.0. m_fLiftPosition serves as the travel here, so 2.7 brings it to
    // the far end. The rail's thickness lifts the car onto it.
    glTranslatef((m_fLength - m_fBarLength) / 2.0f + m_fLiftPosition, m_fBarDiameter, 0.0f);
    if (drawBody) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ::DrawFloorBox(m_fLength, 0.3f * m_fHeight, m_fWidth, solid);
        glPushMatrix();
        glTranslatef(0.0f, 0.3f * m_fHeight, 0.0f);
        if (GetDisplayFlag2() || showAll) DrawArrows();
        glPopMatrix();
        // DrawArrows leaves red as the current colour, so the deck colour is set again for the
        // corner block.
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        glPushMatrix();
        // The block is 0.2 of the width square, and the offsets of 0.1 keep its outer faces flush
        // with the car's corner.
        glTranslatef(-m_fLength / 2.0f + 0.1f * m_fWidth, 0.0f, -m_fWidth / 2.0f + 0.1f * m_fWidth);
        ::DrawFloorBox(0.2f * m_fWidth, m_fHeight, 0.2f * m_fWidth, solid);
        glPopMatrix();
    }
    if (drawLoads) {
        glTranslatef(0.0f, m_fHeight, 0.0f);
        if (m_pLoad2) DrawLoad(m_pLoad2, view, showAll, solid);
        for (CObject* o : m_lstChildren) {
            // The steps add up, one section height per child: with height 0.3 the children stand
            // at 0.6, 0.9 and so on above the car's base, leaving 0.3 to m_pLoad2 even when that
            // place is empty.
            glTranslatef(0.0f, m_fHeight, 0.0f);
            DrawLoad(static_cast<CGLElement*>(o), view, showAll, solid);
        }
    }
    glPopMatrix();
}
