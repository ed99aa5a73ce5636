// The chute terminal's drawing (a table with the box frame on it and the stopper plate at its +x
// end) and the points through which loads and workers reach it. The points are worked out from the
// placement every time they are asked for, so a run that never draws has them too.
#include <GL/gl.h>

#include "custom/kvt/KVTTableDraw.h"
#include "custom/kvt/GLKVTTerminal.h"

// ---- Points -------------------------------------------------------------------------------------------

void CGLKVTTerminal::GetPosition(float* x, float* y, float* z) { LocalToWorld(0.0f, m_fHeight, 0.0f, x, y, z); }

void CGLKVTTerminal::DirectionPoint(int direction, float* x, float* y, float* z) {
    switch (direction) {
    case 1: LocalToWorld(0.0f, m_fHeight, m_fTableWidth / 2.0f + 0.3f, x, y, z); break;
    case 2: LocalToWorld(0.0f, m_fHeight, -0.3f - m_fTableWidth / 2.0f, x, y, z); break;
    default: LocalToWorld(-0.3f - m_fTableLength / 2.0f, m_fHeight, 0.0f, x, y, z); break;
    }
}

void CGLKVTTerminal::GetExitPosition(float* x, float* y, float* z) { DirectionPoint(m_nOutputDirection, x, y, z); }

void CGLKVTTerminal::GetCenterPosition(float* x, float* y, float* z) { DirectionPoint(m_nInputDirection, x, y, z); }

BOOL CGLKVTTerminal::GetConnectionPoint(int index, float* x, float* y, float* z) {
    if (index != 0) return 0;
    LocalToWorld(m_fTableLength / 2.0f, 0.0f, 0.0f, x, y, z);
    return 1;
}

float CGLKVTTerminal::GetWorldX() {
    float x = 0, y = 0, z = 0;
    LocalToWorld(-m_fTableLength / 2.0f, 0.0f, 0.0f, &x, &y, &z);
    return x;
}

float CGLKVTTerminal::GetWorldY() {
    float x = 0, y = 0, z = 0;
    LocalToWorld(-m_fTableLength / 2.0f, 0.0f, 0.0f, &x, &y, &z);
    return y;
}

float CGLKVTTerminal::GetWorldZ() {
    float x = 0, y = 0, z = 0;
    LocalToWorld(-m_fTableLength / 2.0f, 0.0f, 0.0f, &x, &y, &z);
    return z;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void CGLKVTTerminal::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1, drawBody = 0;
    if (!BeginKVTTableDraw(*this, view, showAll, solid, drawChildren, drawBody)) return;
    const float L = m_fTableLength, W = m_fTableWidth, H = m_fHeight;
    const float FL = m_fLength, FW = m_fWidth, FH = m_fFrameHeight, FT = m_fFrameThickness;
    const float SH = m_fStopperHeight, ST = m_fStopperThickness;
    if (drawChildren) DrawKVTTableLoads(*this, H + FH * 0.1f + FT * 0.5f, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        const bool full = IsFull();
        // The table, in colour 4 while the chute is full.
        if (full) SetGLColorV(m_fFullColor);
        else SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(L, H, W, solid);
        // The stopper stands on the table top while raised and sinks into the table while lowered.
        SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(L / 2.0f - ST / 2.0f + 0.01f, m_bStopperUp ? H : H - SH, 0.0f);
        DrawFloorBox(ST, SH, W, solid);
        glPopMatrix();
        // The frame, shifted with the stopper's 0.01 along x: the floor plate, then the walls the
        // form has (1 the two long sides, 2 also the -x end, 3 both ends).
        if (full) SetGLColorV(m_fFullColor);
        else SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        glPushMatrix();
        glTranslatef(0.01f, 0.0f, 0.0f);
        glPushMatrix();
        glTranslatef(0.0f, H + FH * 0.1f, 0.0f);
        DrawFloorBox(FL, FT, FW, solid);
        glPopMatrix();
        const int form = m_nForm;
        const float wallBottom = H - FH * 0.1f;
        auto wall = [&](float x, float z, float sizeX, float sizeZ) {
            glPushMatrix();
            glTranslatef(x, wallBottom, z);
            DrawFloorBox(sizeX, FH, sizeZ, solid);
            glPopMatrix();
        };
        if (form >= 1 && form <= 3) {
            wall(0.0f, FW / 2.0f - FT / 2.0f, FL, FT);
            wall(0.0f, -(FW / 2.0f - FT / 2.0f), FL, FT);
        }
        if (form == 3) wall(FL / 2.0f - FT / 2.0f, 0.0f, FT, FW);
        if (form == 2 || form == 3) wall(-(FL / 2.0f - FT / 2.0f), 0.0f, FT, FW);
        glPopMatrix();
    }
    glPopMatrix();
}
