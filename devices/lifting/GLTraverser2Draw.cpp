// The traverser 2's drawing: the rail and the car (horizontal type) or the mast and the lift car
// (vertical type), the loads aboard with the one on the fork, and the in/out sections.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/VehicleModels.h"
#include "devices/lifting/GLTraverser2.h"
#include "gfx/BoxPrimitives.h"

void CGLTraverser2::Draw(DrawingView* view, int showAll, int solid) {
    m_fCarriagePosition = float(m_Motion.m_dPosition);
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    // The frame the car works in comes from its placement chain; a selected car (being moved)
    // has its sections refresh theirs.
    if (IsSelected())
        for (CObject* o : m_lstChildren2) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
    if (drawBody || drawChildren) {
        glLoadName(GLuint(GetElementNumber()));
        glPushMatrix();
        if (GetForm() == 0) {
            if (drawBody) DrawHorizontalBody(solid);
            glTranslatef(m_fCarriagePosition, 0.0f, 0.0f);
            if (drawBody) DrawCarModel(this, view, showAll, solid, m_fBodyLength, m_fBodyHeight, m_fBodyWidth);
        } else if (GetForm() == 1) {
            if (drawBody) DrawVerticalBody(solid);
            glTranslatef(0.0f, m_fCarriagePosition, 0.0f);
            if (drawBody) {
                SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
                ApplySelectionColor();
                DrawFloorBox(m_fBodyLength, m_fBodyHeight, m_fBodyWidth, solid);
            }
        }
        if (drawChildren) DrawLoads(view, showAll, solid);
        glPopMatrix();
        if (drawChildren)
            for (CObject* o : m_lstChildren2) {
                glPushMatrix();
                static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
                glPopMatrix();
            }
    }
    glPopMatrix();
}

void CGLTraverser2::DrawHorizontalBody(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glPushMatrix();
    glTranslatef(m_fBaseLength / 2, 0.0f, 0.0f);
    DrawBoxShifted(m_fBaseLength, m_fBaseHeight, m_fRailWidth, 0.0, 0.0, m_fBaseWidth, solid);
    glPopMatrix();
}

void CGLTraverser2::DrawVerticalBody(int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    DrawBoxShifted(m_fRailWidth, m_fBaseLength, m_fBaseHeight, 0.0, 0.0, m_fBaseHeight + m_fBodyLength, solid);
    glPopMatrix();
}

void CGLTraverser2::DrawLoads(DrawingView* view, int showAll, int solid) {
    // The loads ride on the car, the one on the fork across the rail by the fork's position.
    glPushMatrix();
    glTranslatef(0.0f, m_fBodyHeight, 0.0f);
    for (CObject* o : m_lstChildren) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        glPopMatrix();
    }
    if (m_pLoad) {
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fTransferPosition);
        m_pLoad->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}
