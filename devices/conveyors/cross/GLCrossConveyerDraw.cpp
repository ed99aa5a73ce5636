// Drawing of the cross conveyors: the loads of the four lanes, the crossing square and the four
// arms (surface, arrow, rails, legs and lower frame). Every arm is drawn as the -x arm turned about
// y; the arms of the second entry carry picking name 1 inside the element's name.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

using namespace conveyor_form;

constexpr double kSurfaceThickness = 0.026666667;
// Equal to the surface thickness. The surface box is centred on the carrying height, so its top
// lies at half the thickness and the arrow floats the other half above it instead of being hidden
// inside.
constexpr float kArrowRaise = 0.026666667f;
constexpr double kRailHeight = 0.08;

} // namespace

// The placement pushed here stays on the matrix stack until the glPopMatrix at the end, so a
// return in between would shift everything drawn later. DrawViaContainer may clear either flag.
// The form then thins out the rest: one form draws nothing, one only the loads, the plane form has
// no rails, and the simple and hanging forms have no lower frame.
void CGLCrossConveyer::Draw(DrawingView* view, int showAll, int solid) {
    PushElementPlacement(this);  // the device's own position and rotations
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (drawLoads || drawBody) {
        // The connection points are refreshed here only for a selected or changed element. When
        // both draw flags are cleared this block is skipped, so the modified flag stays set for a
        // later draw.
        if (IsSelected() || m_bModified) {
            m_bModified = 0;
            ComputeConnectionPoints(view);
        }
        if (m_nForm != kFormNothing) {
            if (drawLoads) DrawLoads(view, showAll, solid);
            if (drawBody && m_nForm != kFormNoBody) {
                // glLoadName replaces the top of the name stack, so the stack must not be empty.
                // It comes after the loads, so the body carries the element's number whatever name
                // they left there.
                glLoadName(GLuint(m_nNumber));
                // showAll is passed on as the arrows argument, so arrows then appear even with
                // display flag 2 off.
                DrawSurfaces(showAll, solid);
                if (m_nForm != kFormPlane) DrawSideRails(solid);
                if (m_bLegs) {
                    DrawLegs(solid);
                    if (m_nForm != kFormSimple && m_nForm != kFormHang) DrawLowerFrame(solid);
                }
            }
        }
    }
    glPopMatrix();
}

// ---- Arms -----------------------------------------------------------------------------------------

int CGLCrossConveyer::GetArms(ArmDrawing arms[4]) {
    const float c2[3] = {m_fColor2R, m_fColor2G, m_fColor2B}, c3[3] = {m_fColor3R, m_fColor3G, m_fColor3B};
    // Turns are about y from the -x arm: +90 degrees carries -x to +z, and -90 carries it to -z.
    // Both arms of the crossing line get the second picking name here, not only the entry. The
    // returned count bounds the callers' loops over arrays of four, so an override must not exceed
    // four.
    arms[0] = {0.0f, m_fLength, {c2[0], c2[1], c2[2]}, 1, 0};                        // merge 1, -x
    arms[1] = {180.0f, m_fLength, {m_fColor4[0], m_fColor4[1], m_fColor4[2]}, 0, 0};  // branch 1, +x
    arms[2] = {90.0f, m_fBranchLength, {c3[0], c3[1], c3[2]}, 1, 1};                 // merge 2, +z
    arms[3] = {-90.0f, m_fBranchLength, {m_fColor5[0], m_fColor5[1], m_fColor5[2]}, 0, 1};  // branch 2, -z
    return 4;
}

// Leaves a frame in which the arm lies along -x with +x pointing to the centre. Each call needs a
// PopArm with the same arm, since secondName decides there too whether a name is popped.
void CGLCrossConveyer::PushArm(const ArmDrawing& arm) {
    if (arm.secondName) glPushName(1);
    glPushMatrix();
    glRotatef(arm.turn, 0.0f, 1.0f, 0.0f);
}

void CGLCrossConveyer::PopArm(const ArmDrawing& arm) {
    glPopMatrix();
    if (arm.secondName) glPopName();
}

// ---- Loads ----------------------------------------------------------------------------------------

void CGLCrossConveyer::DrawLoadList(CObList& list, DrawingView* view, int showAll, int solid) {
    for (CObject* o : list) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
}

void CGLCrossConveyer::DrawLoads(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    // The shift is shared by all four lanes, so a load's own drawing only has to deal with its
    // place on the lane.
    glTranslatef(0.0f, m_fHeight + m_fBeamHeight * 0.5f, 0.0f);
    // Lane 0 from the -x end; lane 1 from the centre to +x; lane 2 from the +z end; lane 3 from the
    // centre to -z (a +90 degree turn about y carries the lane's +x to -z).
    glPushMatrix();
    // An entry load counts x from the outer end: with length 4 the lane starts at -2, and a load
    // at x = 2 is at the centre. Exit lanes count from the centre and need no shift.
    glTranslatef(-m_fLength * 0.5f, 0.0f, 0.0f);
    DrawLoadList(Lane(0), view, showAll, solid);
    glPopMatrix();
    DrawLoadList(Lane(1), view, showAll, solid);
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    // The shift follows the turn and so runs along the turned axis. With branch length 2 the
    // lane's origin, -1 on its own x, lands at z = +1, and growing x leads inwards.
    glTranslatef(-m_fBranchLength * 0.5f, 0.0f, 0.0f);
    DrawLoadList(Lane(2), view, showAll, solid);
    glPopMatrix();
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    DrawLoadList(Lane(3), view, showAll, solid);
    glPopMatrix();
    glPopMatrix();
}

// ---- Surfaces -------------------------------------------------------------------------------------

namespace {

// A carrying surface of the length (along x) and width centred at the origin.
void DrawSurface(int form2, float length, float width, int segments, int solid) {
    // The chain form has no carrying surface here; a form that is neither chain nor rollers gets
    // the flat box.
    if (form2 == kSurfaceChain) return;
    if (form2 == kSurfaceRollers) {
        DrawRollers(length, width, segments, solid);
        return;
    }
    DrawBox(length, kSurfaceThickness, width, solid);
}

} // namespace

void CGLCrossConveyer::DrawCentreSurface(int solid) {
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    ApplySelectionColor();
    DrawSurface(m_nForm2, m_fWidth, m_fWidth, m_nRollerSegments, solid);
}

void CGLCrossConveyer::DrawArmSurface(const ArmDrawing& arm, int arrows, int solid) {
    PushArm(arm);
    // Centres the surface between the square and the outer end. For line length 4 and width 1 the
    // arm runs from -2 to -0.5: centre -(4 + 1) / 4 = -1.25, length (4 - 1) / 2 = 1.5. The line
    // has to be longer than the width for the arm to have any length.
    glTranslatef(-(arm.lineLength + m_fWidth) * 0.25f, 0.0f, 0.0f);
    SetGLColorV(arm.color);
    ApplySelectionColor();
    DrawSurface(m_nForm2, (arm.lineLength - m_fWidth) * 0.5f, m_fWidth, m_nRollerSegments, solid);
    if (GetDisplayFlag2() || arrows) {
        // Entry arrows point to the centre, exit arrows away from it.
        const float arrowLength = arm.lineLength / 4.0f;
        SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        // The half turn comes before the shift, so the shift turns with the arrow and both
        // directions stay balanced about the arm's middle.
        if (!arm.entry) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(-arrowLength * 0.5f, kArrowRaise, 0.0f);
        DrawArrowLine(arrowLength, 1.0);
        glPopMatrix();
    }
    PopArm(arm);
}

void CGLCrossConveyer::DrawSurfaces(int arrows, int solid) {
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    DrawCentreSurface(solid);
    ArmDrawing arms[4];
    const int n = GetArms(arms);
    for (int i = 0; i < n; ++i) DrawArmSurface(arms[i], arrows, solid);
    glPopMatrix();
}

// ---- Rails, legs and frame ------------------------------------------------------------------------

void CGLCrossConveyer::DrawArmRails(const ArmDrawing& arm, int solid) {
    PushArm(arm);
    const float armLength = (arm.lineLength - m_fWidth) * 0.5f;
    glTranslatef(-(arm.lineLength + m_fWidth) * 0.25f, 0.0f, m_fWidth * 0.5f);
    // The frame sits at one edge of the arm, and the offset of minus one width puts the second
    // rail at the opposite edge.
    DrawTwinBoxes(armLength, kRailHeight, m_fRailThickness, 0.0, 0.0, -m_fWidth, solid);
    PopArm(arm);
}

void CGLCrossConveyer::DrawSideRails(int solid) {
    // Set once for all arms, as DrawArmRails sets no colour. The square itself gets no rails,
    // which leaves the crossing open to both lines.
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    ArmDrawing arms[4];
    const int n = GetArms(arms);
    for (int i = 0; i < n; ++i) DrawArmRails(arms[i], solid);
    glPopMatrix();
}

void CGLCrossConveyer::DrawCentreLegs(int solid) {
    const float h = m_fWidth * 0.5f;
    for (float x : {-h, h})
        for (float z : {-h, h}) {
            glPushMatrix();
            glTranslatef(x, 0.0f, z);
            DrawBox(m_fLegThickness, m_fHeight, m_fLegThickness, solid);
            glPopMatrix();
        }
}

void CGLCrossConveyer::DrawArmLegs(const ArmDrawing& arm, int solid) {
    PushArm(arm);
    // Only the outer end gets a pair of legs; the inner end rests on the four corner legs from
    // DrawCentreLegs.
    glTranslatef(-arm.lineLength * 0.5f, 0.0f, m_fWidth * 0.5f);
    DrawTwinBoxes(m_fLegThickness, m_fHeight, m_fLegThickness, 0.0, 0.0, -m_fWidth, solid);
    PopArm(arm);
}

void CGLCrossConveyer::DrawLegs(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glPushMatrix();
    // The leg boxes are one height tall and centred here. For height 0.8 they normally stand from
    // 0 to 0.8; in the hanging form their centre is at 1.2, so they reach from 0.8 up to 1.6.
    glTranslatef(0.0f, m_nForm == kFormHang ? 1.5f * m_fHeight : m_fHeight * 0.5f, 0.0f);
    DrawCentreLegs(solid);
    ArmDrawing arms[4];
    const int n = GetArms(arms);
    for (int i = 0; i < n; ++i) DrawArmLegs(arms[i], solid);
    glPopMatrix();
}

void CGLCrossConveyer::DrawCentreFrame(int solid) {
    const float h = m_fWidth * 0.5f, t = m_fBeamThickness;
    // Each pass draws one beam along x and one along z, so the two passes close the square.
    for (float s : {-h, h}) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, s);
        DrawBox(m_fWidth, t, t, solid);
        glPopMatrix();
        glPushMatrix();
        glTranslatef(s, 0.0f, 0.0f);
        DrawBox(t, t, m_fWidth, solid);
        glPopMatrix();
    }
}

void CGLCrossConveyer::DrawArmFrame(const ArmDrawing& arm, int solid) {
    PushArm(arm);
    const float armLength = (arm.lineLength - m_fWidth) * 0.5f;
    // The inner push keeps the side beams' offset away from the end beam, which is placed from the
    // arm's own frame. That beam closes only the outer end, as the centre frame already closes the
    // inner one.
    glPushMatrix();
    glTranslatef(-(arm.lineLength + m_fWidth) * 0.25f, 0.0f, m_fWidth * 0.5f);
    DrawTwinBoxes(armLength, m_fBeamHeight, m_fBeamThickness, 0.0, 0.0, -m_fWidth, solid);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(-arm.lineLength * 0.5f, 0.0f, 0.0f);
    DrawBox(m_fBeamThickness, m_fBeamThickness, m_fWidth, solid);
    glPopMatrix();
    PopArm(arm);
}

void CGLCrossConveyer::DrawLowerFrame(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(0.0f, m_fFrameHeight, 0.0f);
    DrawCentreFrame(solid);
    ArmDrawing arms[4];
    const int n = GetArms(arms);
    for (int i = 0; i < n; ++i) DrawArmFrame(arms[i], solid);
    glPopMatrix();
}
