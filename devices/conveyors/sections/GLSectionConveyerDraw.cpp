// Drawing of the section conveyor by mode: the load on its path, the centre plate and one arm per
// connection side (plate, arrow, rails, legs, lower frame). Every arm is drawn as the -x arm turned
// about y; an arm of a side line carries a picking sub-name inside the element's name.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/sections/GLSectionConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// Drawing styles and carrying surfaces.
enum : int { kStyleStandard = 0, kStyleSimple = 1, kStylePlane = 2, kStyleHang = 3 };
// Any value other than these two gives a plain box plate. Chain draws no plate at all, neither in
// the centre nor on the arms.
enum : int { kBeltChain = 1, kBeltRollers = 2 };

constexpr double kPlateThickness = 0.026666667;
constexpr float kLowArrowRaise = 0.026666667f;
constexpr double kRailHeight = 0.08;

// Arm turns about y: the -x arm turned onto each side.
constexpr float kMinusX = 0.0f, kPlusX = 180.0f, kPlusZ = 90.0f, kMinusZ = -90.0f;
// No closing rail (four arms).
constexpr float kNoClosing = 1000.0f;

} // namespace

// The mode object is matched to m_nForm lazily: a changed form takes effect at the next draw, when
// the numbers differ and ApplyMode runs. The pointer is tested again afterwards, so without a mode
// nothing is drawn.
void CGLSectionConveyer::Draw(DrawingView* view, int drawFlag, int solid) {
    if (!m_pMode || m_pMode->GetNumber() != m_nForm) ApplyMode();
    if (m_pMode) m_pMode->Draw(view, drawFlag, solid);
}

// Colours 2 to 5 pick their own fields; every other number, 1 included, falls back to colour 1.
// The selection colour is applied last so that it can override the part's own colour, which is why
// parts should be coloured through this method and not by direct GL calls.
void CGLSectionConveyer::SetArmColor(int color) {
    switch (color) {
    case 2: SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B); break;
    case 3: SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B); break;
    case 4: SetGLColorV(m_fColor4); break;
    case 5: SetGLColorV(m_fColor5); break;
    default: SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B); break;
    }
    ApplySelectionColor();
}

// Common painter behind all the modes. Each mode passes a table of arms (turn, colour, picking
// sub-name, entry flag) and the turn of the rail that closes its open side. The order is
// placement, load, plates, arrows, rails, legs, frame, extras. PushElementPlacement leaves a
// matrix on the stack, so each way out of this method has to pop it.
void CGLSectionConveyer::DrawMode(DrawingView* view, int drawFlag, int solid, const Arm* arms, int count,
                                  float closingTurn, bool prologue) {
    PushElementPlacement(this);  // the section's own position and rotations
    int drawLoad = 1, drawBody = 1;
    // DrawViaContainer may change both flags, so it has to run before they are read. Without the
    // prologue they stay 1, and load and body are both drawn.
    if (prologue) DrawViaContainer(this, view, drawFlag, solid, &drawLoad, &drawBody);
    // A selected section refreshes its points on every draw, an unselected one just once after a
    // change, because the flag is cleared here.
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        UpdatePointsForMode(view);
    }
    if (drawLoad) {
        // The load's path depends on the mode, so each mode has its own turn rule. With no mode
        // the value -1 matches no case and no load is drawn.
        switch (m_pMode ? m_pMode->GetNumber() : -1) {
        case kCross1: DrawLoadCross1(view, drawFlag, solid); break;
        case kCross2: DrawLoadCross2(view, drawFlag, solid); break;
        case kRightMerge: DrawLoadRightMerge(view, drawFlag, solid); break;
        case kLeftMerge: DrawLoadLeftMerge(view, drawFlag, solid); break;
        case kLeftRightMerge: DrawLoadLeftRightMerge(view, drawFlag, solid); break;
        case kTripleMerge: DrawLoadTripleMerge(view, drawFlag, solid); break;
        case kLeftBranch: DrawLoadLeftBranch(view, drawFlag, solid); break;
        case kRightBranch: DrawLoadRightBranch(view, drawFlag, solid); break;
        case kTBranch: DrawLoadTBranch(view, drawFlag, solid); break;
        default: break;
        }
    }
    if (!drawBody) {
        glPopMatrix();
        return;
    }
    // Loaded after the load has been drawn, so that the body parts below are picked under this
    // element's number. Arm sub-names are pushed on top of it.
    glLoadName(GLuint(m_nNumber));
    // Sub-name 0 means that no name is pushed, and a hit on that arm reports just the element.
    // popArm tests the same field, which keeps the name stack balanced.
    auto pushArm = [](const Arm& arm) {
        if (arm.subName) glPushName(GLuint(arm.subName));
        glPushMatrix();
        glRotatef(arm.turn, 0.0f, 1.0f, 0.0f);
    };
    auto popArm = [](const Arm& arm) {
        glPopMatrix();
        if (arm.subName) glPopName();
    };

    // Plates on the top surface.
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    // The centre shares colour 2 with the -x arm, which has that colour in every mode.
    SetArmColor(2);
    DrawCentrePlate(solid);
    for (int i = 0; i < count; ++i) {
        pushArm(arms[i]);
        SetArmColor(arms[i].color);
        DrawArmPlate(solid);
        popArm(arms[i]);
    }
    // Arrows along the flow, a quarter of the length from the centre.
    const bool low = m_nForm == kCross1 || m_nForm == kLeftBranch || m_nForm == kRightBranch || m_nForm == kTBranch;
    // In the four low modes the arrows lie just above the top surface, by the same amount as the
    // plate thickness; the others use the adjustable m_fArrowHeight.
    const float raise = low ? kLowArrowRaise : m_fArrowHeight;
    for (int i = 0; i < count; ++i) {
        const Arm& arm = arms[i];
        // Arrows carry the sub-name on entry arms alone. In DrawCross1 the -z exit has sub-name 2,
        // so its plate is picked under 2 but its arrow under the element.
        const bool named = arm.entry && arm.subName;
        if (named) glPushName(GLuint(arm.subName));
        glPushMatrix();
        glRotatef(arm.turn, 0.0f, 1.0f, 0.0f);
        glTranslatef(-m_fLength * 0.25f, raise, 0.0f);
        // DrawArrow points along +x, which on the unturned arm is towards the centre and so suits
        // an entry. An exit needs the half turn to point outwards. With a length of 2 the arrow is
        // centred at -0.5 and 0.8 long, covering -0.9 to -0.1.
        if (!arm.entry) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        DrawArrow(drawFlag, m_fLength * 0.4f);
        glPopMatrix();
        if (named) glPopName();
    }
    glPopMatrix();

    // The plane style ends with plates and arrows: rails, legs, frame and DrawExtras are all
    // skipped.
    if (m_nDrawStyle != kStylePlane) {
        // Needed again because the arrows leave red as the current colour.
        SetArmColor(1);
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight, 0.0f);
        for (int i = 0; i < count; ++i) {
            pushArm(arms[i]);
            DrawArmRails(solid);
            popArm(arms[i]);
        }
        // With three arms one side of the centre square is open. The rail is placed on the -x edge
        // and turned onto that side, just as the arms are.
        if (closingTurn != kNoClosing) {
            glPushMatrix();
            glRotatef(closingTurn, 0.0f, 1.0f, 0.0f);
            glTranslatef(-m_fWidth * 0.5f, 0.0f, 0.0f);
            DrawBox(m_fRailThickness, kRailHeight, m_fWidth, solid);
            glPopMatrix();
        }
        glPopMatrix();
        if (m_bLegs) {
            glPushMatrix();
            // Legs are as tall as the section and placed by their middle. With a height of 0.8
            // they stand around 0.4, from floor to surface; in the hang style they sit around 1.2,
            // reaching from the surface up to 1.6.
            glTranslatef(0.0f, m_nDrawStyle == kStyleHang ? 1.5f * m_fHeight : m_fHeight * 0.5f, 0.0f);
            DrawCentreLegs(solid);
            for (int i = 0; i < count; ++i) {
                pushArm(arms[i]);
                DrawArmLegs(solid);
                popArm(arms[i]);
            }
            glPopMatrix();
            if (m_nDrawStyle == kStyleSimple) {
                // This pops the element placement, as the return bypasses the final pop.
                glPopMatrix();
                return;
            }
            // The lower frame joins the legs, so it is drawn just for the standard style and when
            // legs are shown.
            if (m_nDrawStyle == kStyleStandard) {
                glPushMatrix();
                glTranslatef(0.0f, m_fFrameHeight, 0.0f);
                DrawCentreFrame(solid);
                for (int i = 0; i < count; ++i) {
                    pushArm(arms[i]);
                    DrawArmFrame(solid);
                    popArm(arms[i]);
                }
                glPopMatrix();
            }
        }
        DrawExtras(view, drawFlag, solid);
    }
    glPopMatrix();
}

// ---- The modes ------------------------------------------------------------------------------------

void CGLSectionConveyer::DrawCross1(DrawingView* view, int drawFlag, int solid) {
    // Entries are -x and +z, exits +x and -z. Colours follow the sides here: 2 for -x, 3 for +x, 4
    // for +z, 5 for -z. This is the one mode that asks for the container prologue.
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kPlusZ, 4, 1, 1}, {kMinusZ, 5, 2, 0}};
    DrawMode(view, drawFlag, solid, arms, 4, kNoClosing, true);
}

void CGLSectionConveyer::DrawCross2(DrawingView* view, int drawFlag, int solid) {
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 1, 1}, {kPlusZ, 4, 0, 0}, {kMinusZ, 5, 0, 0}};
    DrawMode(view, drawFlag, solid, arms, 4, kNoClosing, false);
}

void CGLSectionConveyer::DrawRightMerge(DrawingView* view, int drawFlag, int solid) {
    // The side without an arm is -z, so the closing rail is turned there. In every three-arm mode
    // the closing turn must name the missing side.
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kPlusZ, 4, 1, 1}};
    DrawMode(view, drawFlag, solid, arms, 3, kMinusZ, false);
}

void CGLSectionConveyer::DrawLeftMerge(DrawingView* view, int drawFlag, int solid) {
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kMinusZ, 5, 1, 1}};
    DrawMode(view, drawFlag, solid, arms, 3, kPlusZ, false);
}

void CGLSectionConveyer::DrawLeftRightMerge(DrawingView* view, int drawFlag, int solid) {
    // The +z exit takes colour 5 here, not 4 as in the modes where +z is an entry.
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 1, 1}, {kPlusZ, 5, 0, 0}};
    DrawMode(view, drawFlag, solid, arms, 3, kMinusZ, false);
}

void CGLSectionConveyer::DrawTripleMerge(DrawingView* view, int drawFlag, int solid) {
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kPlusZ, 4, 1, 1}, {kMinusZ, 5, 2, 1}};
    DrawMode(view, drawFlag, solid, arms, 4, kNoClosing, false);
}

void CGLSectionConveyer::DrawLeftBranch(DrawingView* view, int drawFlag, int solid) {
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kMinusZ, 5, 0, 0}};
    DrawMode(view, drawFlag, solid, arms, 3, kPlusZ, false);
}

void CGLSectionConveyer::DrawRightBranch(DrawingView* view, int drawFlag, int solid) {
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kPlusX, 3, 0, 0}, {kPlusZ, 4, 1, 0}};
    DrawMode(view, drawFlag, solid, arms, 3, kMinusZ, false);
}

void CGLSectionConveyer::DrawTBranch(DrawingView* view, int drawFlag, int solid) {
    // There is no +x arm, so colour 3 goes to the -z exit and the closing rail to +x.
    const Arm arms[] = {{kMinusX, 2, 0, 1}, {kMinusZ, 3, 0, 0}, {kPlusZ, 5, 0, 0}};
    DrawMode(view, drawFlag, solid, arms, 3, kPlusX, false);
}

// ---- The load -------------------------------------------------------------------------------------

void CGLSectionConveyer::DrawLoadTurned(DrawingView* view, int drawFlag, int solid, float firstHalf,
                                        float secondHalf) {
    CGLElement* load = GetCarriedLoad();
    if (!load) return;
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    glRotatef(load->GetX() < m_fLength * 0.5f ? firstHalf : secondHalf, 0.0f, 1.0f, 0.0f);
    glTranslatef(-m_fLength * 0.5f, 0.0f, 0.0f);
    load->Draw(view, drawFlag, solid);
    glPopMatrix();
}

void CGLSectionConveyer::DrawLoadCross1(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 90.0f : 0.0f, m_nExit != kExitFirst ? 90.0f : 0.0f);
}

void CGLSectionConveyer::DrawLoadLeftBranch(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 90.0f : 0.0f, m_nExit != kExitFirst ? 90.0f : 0.0f);
}

void CGLSectionConveyer::DrawLoadRightBranch(DrawingView* view, int drawFlag, int solid) {
    // In the second half -90 leads to the +z exit, matching the arm in DrawRightBranch; the left
    // branch uses +90 for -z.
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 90.0f : 0.0f, m_nExit != kExitFirst ? -90.0f : 0.0f);
}

void CGLSectionConveyer::DrawLoadTBranch(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 90.0f : 0.0f, m_nExit == kExitFirst ? 90.0f : -90.0f);
}

void CGLSectionConveyer::DrawLoadCross2(DrawingView* view, int drawFlag, int solid) {
    // An entry turn of 180 brings the load in from +x. The exit is to +z for kExitFirstPlusZ and
    // to -z for any other value.
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 180.0f : 0.0f, m_nExit == kExitFirstPlusZ ? -90.0f : 90.0f);
}

void CGLSectionConveyer::DrawLoadRightMerge(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 90.0f : 0.0f, 0.0f);
}

void CGLSectionConveyer::DrawLoadLeftMerge(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? -90.0f : 0.0f, 0.0f);
}

void CGLSectionConveyer::DrawLoadLeftRightMerge(DrawingView* view, int drawFlag, int solid) {
    DrawLoadTurned(view, drawFlag, solid, m_nEntrySide ? 180.0f : 0.0f, -90.0f);
}

void CGLSectionConveyer::DrawLoadTripleMerge(DrawingView* view, int drawFlag, int solid) {
    // Three entries need three angles: kEntryPlusZ comes from +z, any other non-zero side from -z,
    // and zero straight from -x.
    const float first = m_nEntrySide == kEntryPlusZ ? 90.0f : m_nEntrySide ? -90.0f : 0.0f;
    DrawLoadTurned(view, drawFlag, solid, first, 0.0f);
}

// ---- Part painters --------------------------------------------------------------------------------

void CGLSectionConveyer::DrawCentrePlate(int solid) {
    if (m_nBeltType == kBeltChain) return;
    if (m_nBeltType == kBeltRollers) DrawRollers(m_fWidth, m_fWidth, m_nRollerSegments, solid);
    else DrawBox(m_fWidth, kPlateThickness, m_fWidth, solid);
}

void CGLSectionConveyer::DrawArmPlate(int solid) {
    if (m_nBeltType == kBeltChain) return;
    // Length of one arm outside the centre square. With length 3 and width 1 it is 1, so the plate
    // is centred at -1 and spans -1.5 to -0.5, meeting the centre plate without overlap. The
    // rails, legs and frame of the arm use the same value.
    const float a = (m_fLength - m_fWidth) * 0.5f;
    glPushMatrix();
    glTranslatef(-m_fWidth * 0.5f - a * 0.5f, 0.0f, 0.0f);
    if (m_nBeltType == kBeltRollers) DrawRollers(a, m_fWidth, m_nRollerSegments, solid);
    else DrawBox(a, kPlateThickness, m_fWidth, solid);
    glPopMatrix();
}

void CGLSectionConveyer::DrawArrow(int drawFlag, float length) {
    // A non-zero drawFlag shows the arrows even when the display flag is off.
    if (!GetDisplayFlag2() && drawFlag == 0) return;
    glColor3f(1.0f, 0.0f, 0.0f);
    glLineWidth(1.0f);
    // Lighting is off so that the lines keep their plain red. It is switched on again at the end
    // regardless of its earlier state.
    glDisable(GL_LIGHTING);
    const float h = length * 0.5f;
    glBegin(GL_LINES);
    glVertex3f(-h, 0.0f, 0.0f);
    glVertex3f(h, 0.0f, 0.0f);
    glVertex3f(h, 0.0f, 0.0f);
    // The head strokes have a fixed size of 0.1, whatever the arrow length.
    glVertex3f(h - 0.1f, 0.0f, 0.1f);
    glVertex3f(h, 0.0f, 0.0f);
    glVertex3f(h - 0.1f, 0.0f, -0.1f);
    glEnd();
    glEnable(GL_LIGHTING);
}

void CGLSectionConveyer::DrawArmRails(int solid) {
    const float a = (m_fLength - m_fWidth) * 0.5f;
    glPushMatrix();
    glTranslatef(-m_fWidth * 0.5f - a * 0.5f, 0.0f, m_fWidth * 0.5f);
    // The second box is offset by minus the width from the first, which puts the rails on both
    // long edges of the arm.
    DrawTwinBoxes(a, kRailHeight, m_fRailThickness, 0.0, 0.0, -m_fWidth, solid);
    glPopMatrix();
}

void CGLSectionConveyer::DrawCentreLegs(int solid) {
    // Two pairs give a leg at each corner of the centre square. The height comes from the caller's
    // translation, as for the arm legs.
    for (float x : {-m_fWidth * 0.5f, m_fWidth * 0.5f}) {
        glPushMatrix();
        glTranslatef(x, 0.0f, m_fWidth * 0.5f);
        DrawTwinBoxes(m_fLegThickness, m_fHeight, m_fLegThickness, 0.0, 0.0, -m_fWidth, solid);
        glPopMatrix();
    }
}

void CGLSectionConveyer::DrawArmLegs(int solid) {
    const float a = (m_fLength - m_fWidth) * 0.5f;
    glPushMatrix();
    // This is the outer end of the arm, at minus half the length. The inner end needs no legs,
    // since the centre legs stand there.
    glTranslatef(-m_fWidth * 0.5f - a, 0.0f, m_fWidth * 0.5f);
    DrawTwinBoxes(m_fLegThickness, m_fHeight, m_fLegThickness, 0.0, 0.0, -m_fWidth, solid);
    glPopMatrix();
}

void CGLSectionConveyer::DrawCentreFrame(int solid) {
    const float t = m_fFrameThickness;
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, m_fWidth * 0.5f);
    DrawTwinBoxes(m_fWidth, t, t, 0.0, 0.0, -m_fWidth, solid);
    glPopMatrix();
    glPushMatrix();
    glTranslatef(m_fWidth * 0.5f, 0.0f, 0.0f);
    // This pair is offset along x, not z, and closes the two bars above into a square.
    DrawTwinBoxes(t, t, m_fWidth, -m_fWidth, 0.0, 0.0, solid);
    glPopMatrix();
}

void CGLSectionConveyer::DrawArmFrame(int solid) {
    const float a = (m_fLength - m_fWidth) * 0.5f, t = m_fFrameThickness;
    glPushMatrix();
    glTranslatef(-m_fWidth * 0.5f - a * 0.5f, 0.0f, m_fWidth * 0.5f);
    DrawTwinBoxes(a, t, t, 0.0, 0.0, -m_fWidth, solid);
    glPopMatrix();
    glPushMatrix();
    // A single cross bar at the outer end is enough, because the centre frame already closes the
    // inner one.
    glTranslatef(-m_fWidth * 0.5f - a, 0.0f, 0.0f);
    DrawBox(t, t, m_fWidth, solid);
    glPopMatrix();
}
