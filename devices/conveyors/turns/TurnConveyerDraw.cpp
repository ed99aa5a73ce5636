// Drawing of the turn conveyors: the loads along the L, the belts of both sections, the direction
// arrow, the side frames and the legs. The right turn conveyor is the left one mirrored about the
// plane z = w / 2.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/conveyors/turns/TurnConveyerBase.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

enum : int { kFormSimple = 1, kFormPlane = 2, kFormHang = 3, kFormNoBody = 6, kFormNothing = 7 };
enum : int { kSurfaceBelt = 0, kSurfaceChain = 1, kSurfaceRollers = 2 };
constexpr float kBeltThickness = 0.026666667f;
constexpr float kFrameHeight = 0.08f;

// A box of the given size centred at (x, y, z), optionally turned a quarter turn about y.
void BoxAt(float x, float y, float z, float sx, float sy, float sz, int solid, bool turned = false) {
    glPushMatrix();
    glTranslatef(x, y, z);
    if (turned) glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    DrawBox(sx, sy, sz, solid);
    glPopMatrix();
}

void LegsAt(float x, float y, float z, float t, float h, float dx, float dz, int solid) {
    glPushMatrix();
    glTranslatef(x, y, z);
    DrawTwinBoxes(t, h, t, dx, 0.0, dz, solid);
    glPopMatrix();
}

} // namespace

// Brings the loads up to date first, then draws loads and body inside one placement matrix.
// kFormNoBody still shows the loads, while kFormNothing shows neither. The closing glPopMatrix
// runs in every case, so an early return added in between would leave the matrix stack unbalanced.
void CTurnConveyerBase::Draw(DrawingView* view, int showAll, int solid) {
    CatchUpLoads();
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    if (IsSelected()) m_bModified = 1;
    RefreshEndPoints(view);
    if ((drawLoads || drawBody) && m_nForm != kFormNothing) {
        if (drawLoads) DrawTurnLoads(view, showAll, solid);
        if (drawBody && m_nForm != kFormNoBody) {
            // Set after the loads are drawn, since a load may load a name of its own; picking the
            // body then reports this conveyor's number.
            glLoadName(GLuint(m_nNumber));
            DrawTurnBody(showAll, solid);
        }
    }
    glPopMatrix();
}

void CTurnConveyerBase::DrawTurnLoads(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(-m_fLength1, m_fHeight + LoadRaise(), m_fWidth / 2.0f);
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        glPushMatrix();
        // A load's x is its distance along the whole path, so beyond L1 the straight line is bent
        // about the turning point. With L1 = 3 and x = 4, the load goes to 1 past the pivot, is
        // turned to z = +1 on a right turn or -1 on a left one, and is moved back to the corner.
        // At exactly L1 it is not turned yet.
        if (load->GetX() > m_fLength1) {
            glTranslatef(m_fLength1, 0.0f, 0.0f);
            glRotatef(TurnSide() > 0 ? -90.0f : 90.0f, 0.0f, 1.0f, 0.0f);
            glTranslatef(-m_fLength1, 0.0f, 0.0f);
        }
        load->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CTurnConveyerBase::DrawTurnBody(int showArrow, int solid) {
    const float w = m_fWidth, h = m_fHeight, t = w / 15.0f;
    const float L1 = m_fLength1, L2 = m_fLength2;
    const float side = float(TurnSide());
    // z of the left turn's frame, mirrored about z = w / 2 on a right turn.
    auto mz = [&](float z) { return side > 0 ? w - z : z; };
    // The second leg of a pair lies across the belt: from z = 0 towards +w on a left turn, from
    // the mirrored z = w towards -w on a right one.
    const float pairDz = side > 0 ? -w : w;

    // Belts of both sections.
    if (m_nForm2 != kSurfaceChain) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        // The first belt includes the corner square and the second starts at its edge, so they
        // meet without overlapping. With w = 1, L1 = 3 and L2 = 2 on a left turn, the first spans
        // x = -3 to 0.5 and the second z = 0 to -1.5. L2 is therefore measured from the centre
        // line z = w / 2.
        const float firstX = w / 4.0f - L1 / 2.0f, secondZ = mz(w / 4.0f - L2 / 2.0f);
        if (m_nForm2 == kSurfaceRollers) {
            glPushMatrix();
            glTranslatef(firstX, h, w / 2.0f);
            DrawRollers(L1 + w / 2.0f, w, 6, solid);
            glPopMatrix();
            glPushMatrix();
            glTranslatef(0.0f, h, secondZ);
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            DrawRollers(L2 - w / 2.0f, w, 6, solid);
            glPopMatrix();
        } else {
            BoxAt(firstX, h, w / 2.0f, L1 + w / 2.0f, kBeltThickness, w, solid);
            BoxAt(0.0f, h, secondZ, L2 - w / 2.0f, kBeltThickness, w, solid, true);
        }
    }
    // Direction arrow.
    if (GetDisplayFlag2() || showArrow) {
        SetGLColor(1.0f, 0.0f, 0.0f);
        glPushMatrix();
        // The belt box is centred on h, so its top is half a thickness above h; a full thickness
        // keeps the arrow clear of it.
        glTranslatef(0.0f, h + kBeltThickness, w / 2.0f);
        DrawTurnArrow(-2.0 * L1 / 3.0, side * 2.0 * L2 / 3.0, side * w / 4.0, 1.0);
        glPopMatrix();
    }
    if (m_nForm == kFormPlane) return;

    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // Leg boxes are centred on legY: standing legs reach from 0 to h, hanging ones from h up to
    // 2h.
    const float legY = m_nForm == kFormHang ? 1.5f * h : h / 2.0f;
    const bool middle = m_nForm != kFormSimple;
    if (m_bLegs) {
        for (float x : {-L1, -w / 2.0f, w / 2.0f}) LegsAt(x, legY, mz(0.0f), t, h, 0.0f, pairDz, solid);
        LegsAt(w / 2.0f, legY, mz(w / 2.0f - L2), t, h, -w, 0.0f, solid);
        if (middle) {
            // Halfway between the entry legs at -L1 and the corner legs at -w / 2; the next call
            // does the same for the second section.
            LegsAt(-L1 / 2.0f - w / 4.0f, legY, mz(0.0f), t, h, 0.0f, pairDz, solid);
            LegsAt(-w / 2.0f, legY, mz(w / 4.0f - L2 / 2.0f), t, h, w, 0.0f, solid);
        }
    }
    // The side frames on top and, on legs below them, again near the floor.
    auto frames = [&](float y, float height) {
        // The inner frames stop at the corner square and the outer ones run round it, so each
        // inner frame is w shorter than its outer partner and the passage between the sections
        // stays open.
        BoxAt(-L1 / 2.0f - w / 4.0f, y, mz(0.0f), L1 - w / 2.0f, height, t, solid);
        BoxAt(-L1 / 2.0f + w / 4.0f, y, mz(w), L1 + w / 2.0f, height, t, solid);
        BoxAt(-w / 2.0f, y, mz(w / 4.0f - L2 / 2.0f), t, height, L2 - w / 2.0f, solid);
        BoxAt(w / 2.0f, y, mz(3.0f * w / 4.0f - L2 / 2.0f), t, height, L2 + w / 2.0f, solid);
    };
    frames(h, kFrameHeight);
    if (m_bLegs && middle && m_nForm != kFormHang) frames(0.2f * h, kBeltThickness);
}

void CTurnConveyerBase::BuildTurnDisplayList(int showArrow, int solid) {
    // The stored number is checked with glIsList before it is deleted, so a rebuild replaces the
    // old list. A GL context must be current here.
    if (m_nTurnDisplayList != 0 && glIsList(GLuint(m_nTurnDisplayList))) glDeleteLists(GLuint(m_nTurnDisplayList), 1);
    m_nTurnDisplayList = glGenLists(1);
    if (m_nTurnDisplayList == 0) return;
    glNewList(GLuint(m_nTurnDisplayList), GL_COMPILE);
    // GL_COMPILE records without drawing. Sizes, colours and the selection colour are fixed as
    // they are now, so a change to any of them shows in the list only after a rebuild.
    DrawTurnBody(showArrow, solid);
    glEndList();
}
