// The two-arm crane on screen: four rack sides in double rack mode, the platform of two platform
// lengths and the second arm with its pallet; the rest as the crane draws itself.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/cranes/GLMultiCrane.h"
#include "gfx/DrawingView.h"

float CGLMultiCrane::GetRackSideX(int side) {
    const float half = m_fRackSeperation / 2;
    switch (side) {
    case 1: return -half;
    case 2: return half;
    case 3: return -half - m_fRackCellWidth;  // behind side 1
    default: return half + m_fRackCellWidth;  // behind side 2
    }
}

int CGLMultiCrane::IsRackSideDrawn(int side) {
    return side <= m_nBankCount && (side <= 2 || m_bDoubleRackMode);
}

void CGLMultiCrane::DrawRackSides(DrawingView* view, int showAll, int solid) {
    glLoadName(GLuint(GetElementNumber()));
    glPushMatrix();
    SetGLColorV(m_fColor4);
    ApplySelectionColor();
    for (int side = 1; side <= 4; ++side) {
        if (!IsRackSideDrawn(side)) continue;
        // Sides 3 and 4 follow the visibility of the sides before them.
        const int visible = side % 2 ? m_bRack1Visible : m_bRack2Visible;
        if (GetForm() == 0 ? !visible : !(visible || m_bDoubleRackMode)) continue;
        glPushMatrix();
        glTranslatef(GetRackSideX(side), 0.0f, 0.0f);
        DrawRackSide(side, view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CGLMultiCrane::DrawRackContents(DrawingView* view, int showAll, int solid) {
    if (!GetPalletVisible() && !showAll) return;
    for (int side = 1; side <= 4; ++side) {
        if (!IsRackSideDrawn(side)) continue;
        glPushMatrix();
        glTranslatef(GetRackSideX(side), 0.0f, 0.0f);
        DrawStoredPallets(side, view, showAll, solid);
        if (m_bMarkersShown) DrawLocationMarkers(side, view, showAll, solid);
        glPopMatrix();
    }
}

void CGLMultiCrane::DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still) {
    CGLCrane::DrawCranePlatform(view, showAll, solid, moving, still);
    // The second arm stands one platform length behind the first.
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -m_fCranePlatformLength);
    DrawArm(view, showAll, solid, moving, still, true);
    glPopMatrix();
}

void CGLMultiCrane::DrawArm(DrawingView* view, int showAll, int solid, int moving, int still, bool second) {
    // The first arm's pallet is the crane's second held load, the second arm's its first.
    CGLElement* load = second ? m_pLoad : m_pLoad2;
    const float stroke = second ? m_fArmPosition2 : m_fArmPosition;
    const float lift = second ? m_fForkMotion2 : m_fForkMotion;
    glPushMatrix();
    SetGLColorV(m_fColor5);
    ApplySelectionColor();
    glTranslatef(0.0f, m_fCraneBaseHeight, m_fCranePlatformLength / 2);
    if (m_nArmMode == 1) {
        if (moving) {
            glPushMatrix();
            glTranslatef(stroke, lift, 0.0f);
            DrawFloorBox(m_fCraneArmWidth, m_fCraneArmHeight, m_fCraneArmDepth, solid);
            glPopMatrix();
        }
    } else if (m_nArmMode == 2) {
        if (moving) DrawTwoForkArm(second ? m_nArmState2 : m_nArmState, stroke, lift, load != nullptr, solid);
        glTranslatef(stroke, 0.0f, 0.0f);
    }
    if (still && load) {
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        load->Draw(view, showAll, solid);
    }
    glPopMatrix();
}
