// The stacker crane on screen: the machine at its travel and lift positions, the rack sides with
// their stored pallets and location markers, the fork with its load and the stations the crane
// owns; and its context menu.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/RackDrawing.h"
#include "devices/cranes/GLCrane.h"
#include "gfx/DrawingView.h"

namespace {

// A block of width w and height h standing on its origin with its front face in the plane z = 0,
// reaching footDepth along z at its foot and topDepth at its top (negative values towards -z).
// Drawn only solid.
void DrawSlopedBlock(float w, float h, float footDepth, float topDepth, int solid) {
    if (!solid) return;
    const float x0 = -w / 2, x1 = w / 2, d = footDepth, t = topDepth;
    const float s = d < 0 || (d == 0 && t < 0) ? -1.0f : 1.0f;  // the way the block reaches
    glBegin(GL_QUADS);
    // Front face (z = 0), facing away from the block.
    glNormal3f(0, 0, -s);
    glVertex3f(x0, 0, 0), glVertex3f(x1, 0, 0), glVertex3f(x1, h, 0), glVertex3f(x0, h, 0);
    // Foot (y = 0) and top (y = h).
    glNormal3f(0, -1, 0);
    glVertex3f(x0, 0, 0), glVertex3f(x0, 0, d), glVertex3f(x1, 0, d), glVertex3f(x1, 0, 0);
    glNormal3f(0, 1, 0);
    glVertex3f(x0, h, 0), glVertex3f(x1, h, 0), glVertex3f(x1, h, t), glVertex3f(x0, h, t);
    // The sloped back face from the foot's edge to the top's edge; its normal is perpendicular to
    // the slope (y, z) = (h, t - d) and points away from the front.
    const float ny = s * (d - t), nz = s * h;
    const float len = std::sqrt(ny * ny + nz * nz);
    glNormal3f(0, len > 0 ? ny / len : 0, len > 0 ? nz / len : s);
    glVertex3f(x0, 0, d), glVertex3f(x0, h, t), glVertex3f(x1, h, t), glVertex3f(x1, 0, d);
    // Side faces.
    glNormal3f(-1, 0, 0);
    glVertex3f(x0, 0, 0), glVertex3f(x0, h, 0), glVertex3f(x0, h, t), glVertex3f(x0, 0, d);
    glNormal3f(1, 0, 0);
    glVertex3f(x1, 0, 0), glVertex3f(x1, 0, d), glVertex3f(x1, h, t), glVertex3f(x1, h, 0);
    glEnd();
}

// The arm states in which an arm-mode-2 fork is closed whatever it holds.
bool ArmsClosedInState(int state) { return state == 1 || state == 3 || state == 8 || state == 9 || state == 10; }

}  // namespace

void CGLCrane::Draw(DrawingView* view, int showAll, int solid) {
    // The travel and lift positions are those the last step took from the axes' profiles.
    int still = 1;
    int moving = PushPlacementAndDrawPrologue(this, view, showAll, solid, &still);
    if (IsSelected() || m_bFrameStale) {
        // Without a view there is no camera to capture against: the refresh waits for one.
        if (view) {
            m_bFrameStale = 0;
            m_LocalFrame.Capture(view->GetCameraMatrices());
        }
        for (CObject* o : m_IOSections) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
        for (int side = 1; side <= 2; ++side)
            for (CObject* o : GetRackSide(side)) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
    }
    if (!still && !moving) {
        glPopMatrix();
        return;
    }
    if (still) {
        for (CGLElement* section : {m_pInputSection1, m_pInputSection2, m_pOutputSection1, m_pOutputSection2})
            if (section) section->Draw(view, showAll, solid);
        for (int column = 0; column < m_nSectionColumns; ++column)
            for (int row = 0; row < m_nSectionRows; ++row) {
                if (CGLElement* entry = m_InputSectionTable[row][column]) entry->Draw(view, showAll, solid);
                if (CGLElement* exit = m_OutputSectionTable[row][column]) exit->Draw(view, showAll, solid);
            }
        for (CObject* o : m_IOSections) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
    }

    // The machine, travelling towards -z, and its platform at the lift position.
    glLoadName(GLuint(GetElementNumber()));
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -m_fTravelPosition);
    if (moving) DrawCraneBody(solid);
    glTranslatef(0.0f, m_fLiftPosition, 0.0f);
    DrawCranePlatform(view, showAll, solid, moving, still);
    glPopMatrix();

    if (moving && (GetForm() == 0 || GetForm() == 1)) DrawRackSides(view, showAll, solid);
    if (still) DrawRackContents(view, showAll, solid);
    glPopMatrix();
}

void CGLCrane::DrawRackSides(DrawingView* view, int showAll, int solid) {
    // The rack sides: frames (form 0, shown when visible or hidden elements are drawn) or supports
    // (form 1, shown only when visible).
    glLoadName(GLuint(GetElementNumber()));
    glPushMatrix();
    SetGLColorV(m_fColor4);
    ApplySelectionColor();
    const bool frames = GetForm() == 0;
    if (m_nBankCount > 0) {
        glTranslatef(-m_fRackSeperation / 2, 0.0f, 0.0f);
        if (m_bRack1Visible || (frames && showAll)) DrawRackSide(1, view, showAll, solid);
    }
    if (m_nBankCount > 1 && (m_bRack2Visible || (frames && showAll))) {
        glTranslatef(m_fRackSeperation, 0.0f, 0.0f);
        DrawRackSide(2, view, showAll, solid);
    }
    glPopMatrix();
}

void CGLCrane::DrawRackSide(int side, DrawingView* view, int showAll, int solid) {
    if (GetForm() == 0) DrawCraneRackFrame(this, view, showAll, solid, m_fBeamHeight, m_BayTable, m_LevelTable);
    else DrawCraneRackSupports(this, side, view, showAll, solid, m_fBeamHeight, m_BayTable, m_LevelTable);
}

void CGLCrane::DrawRackContents(DrawingView* view, int showAll, int solid) {
    // The stored pallets and the location markers of each side.
    glPushMatrix();
    const int pallets = GetPalletVisible();
    if (m_nBankCount > 0) {
        glTranslatef(-m_fRackSeperation / 2, 0.0f, 0.0f);
        if ((m_bRack1Visible && pallets) || showAll) {
            DrawStoredPallets(1, view, showAll, solid);
            if (m_bMarkersShown) DrawLocationMarkers(1, view, showAll, solid);
        }
    }
    if (m_nBankCount > 1) {
        glTranslatef(m_fRackSeperation, 0.0f, 0.0f);
        if ((m_bRack2Visible && pallets) || showAll) {
            DrawStoredPallets(2, view, showAll, solid);
            if (m_bMarkersShown) DrawLocationMarkers(2, view, showAll, solid);
        }
    }
    glPopMatrix();
}

void CGLCrane::DrawStoredPallets(int side, DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, m_fRackCellLength / 2);
    for (CObject* o : GetRackSide(side)) {
        auto* pallet = static_cast<CGLElement*>(o);
        glPushMatrix();
        glTranslatef(0.0f, GetLevelBase(pallet->GetLevel()), -float(pallet->GetBay()) * m_fRackCellLength);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        pallet->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CGLCrane::DrawLocationMarkers(int side, DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, m_fRackCellLength / 2);
    for (CObject* o : m_LocationMarkers) {
        auto* marker = static_cast<CGLElement*>(o);
        if (marker->GetBank() != side) continue;
        glPushMatrix();
        glTranslatef(0.0f, GetLevelBase(marker->GetLevel()), -float(marker->GetBay()) * m_fRackCellLength);
        marker->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

void CGLCrane::DrawCraneBody(int solid) {
    const float BH = m_fCraneBaseHeight, CD = m_fCraneColumnDiameter, PL = m_fCranePlatformLength;
    const float BW = m_fCraneBaseWidth, M = m_fCraneHeight - 1.5f * BH;
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
    ApplySelectionColor();
    glPushMatrix();
    if (m_nForm2 == 1) {
        const float u = PL + CD + 0.3f;
        glTranslatef(0.0f, 0.0f, u / 2);
        DrawFloorBox(BW, BH, std::max(m_fCraneBaseLength, u), solid);
        glTranslatef(0.0f, BH, CD / 2 + PL - u / 2);
        DrawFloorBox(CD, M, CD, solid);
        glTranslatef(0.0f, M, 0.0f);
        DrawFloorBox(BW, BH / 2, 1.5f * CD, solid);
    } else {
        glTranslatef(0.0f, 0.0f, PL / 2);
        DrawFloorBox(BW, BH, std::max(m_fCraneBaseLength, 2 * CD + PL + 0.6f), solid);
        glTranslatef(0.0f, BH, -PL / 2 - CD / 2);
        DrawFloorBox(CD, M, CD, solid);
        glTranslatef(0.0f, 0.0f, PL + CD);
        DrawFloorBox(CD, M, CD, solid);
        glTranslatef(0.0f, M, -PL / 2 - CD / 2);
        DrawFloorBox(BW, BH / 2, std::max(m_fCraneBaseLength, 2 * CD + PL), solid);
    }
    glPopMatrix();
    // End blocks: a sloped block behind two masts; at the front a low block or a control cabinet.
    if (m_nForm2 != 1) {
        glPushMatrix();
        glTranslatef(0.0f, BH, -CD);
        DrawSlopedBlock(0.5f, 0.5f, -0.3f, -0.2f, solid);
        glPopMatrix();
    }
    glPushMatrix();
    if (m_nForm3 == 1) {
        glTranslatef(0.0f, BH, PL + CD);
        DrawSlopedBlock(0.5f, 0.5f, 0.3f, 0.2f, solid);
    } else {
        glPushMatrix();
        glTranslatef(0.0f, BH, PL + CD + 0.15f);
        DrawFloorBox(0.5f, 1.0f, 0.3f, solid);
        glPopMatrix();
        glTranslatef(0.0f, BH + 1.0f, PL + CD);
        DrawSlopedBlock(0.5f, 0.3f, 0.3f, 0.1f, solid);
    }
    glPopMatrix();
}

void CGLCrane::DrawCranePlatform(DrawingView* view, int showAll, int solid, int moving, int still) {
    const float BH = m_fCraneBaseHeight, PL = m_fCranePlatformLength;
    if (moving) {
        glPushMatrix();
        SetGLColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        ApplySelectionColor();
        glTranslatef(0.0f, BH, m_nPlatformKind == 2 ? 0.0f : PL / 2);
        glTranslatef(0.0f, -m_fCranePlatformHeight, 0.0f);
        DrawFloorBox(m_fCranePlatformWidth, m_fCranePlatformHeight, m_nPlatformKind == 2 ? 2 * PL : PL, solid);
        glPopMatrix();
    }
    glPushMatrix();
    SetGLColorV(m_fColor5);
    ApplySelectionColor();
    glTranslatef(0.0f, BH, PL / 2);
    if (m_nArmMode == 1) {
        if (moving) {
            glTranslatef(m_fArmPosition, m_fForkMotion, 0.0f);
            DrawFloorBox(m_fCraneArmWidth, m_fCraneArmHeight, m_fCraneArmDepth, solid);
        }
    } else if (m_nArmMode == 2) {
        if (moving) DrawTwoForkArm(m_nArmState, m_fArmPosition, m_fForkMotion, m_pLoad || m_pLoad2, solid);
        glTranslatef(m_fArmPosition, 0.0f, 0.0f);
    }
    if (still && m_pLoad2) {
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        m_pLoad2->Draw(view, showAll, solid);
    }
    glPopMatrix();
}

void CGLCrane::DrawTwoForkArm(int armState, float stroke, float forkMotion, bool loaded, int solid) {
    const float PL = m_fCranePlatformLength;
    const bool closed = ArmsClosedInState(armState) || (armState == 2 && loaded);
    const float back = closed ? (forkMotion - PL) / 2 : -PL / 2;
    const float front = closed ? PL / 2 - forkMotion / 2 : PL / 2;
    const float depth = m_fCraneArmDepth;
    // Each fork: one box on the platform and one reaching out by the stroke, shifted half a fork
    // towards the platform's middle.
    for (const auto& [z, inward] : {std::pair{back, depth / 2}, std::pair{front, -depth / 2}}) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, z);
        DrawFloorBox(m_fCraneArmWidth, m_fCraneArmHeight, depth, solid);
        glTranslatef(stroke, 0.0f, inward);
        DrawFloorBox(m_fCraneArmWidth, m_fCraneArmHeight, depth, solid);
        glPopMatrix();
    }
}

void CGLCrane::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kCranePopup); }
