// The traverser's drawing: the two rails, the carriage at its position with the loads it holds,
// and the sections along the rail.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/lifting/GLTraverser.h"
#include "gfx/BoxPrimitives.h"

// Draws rails, carriage and held loads in nested matrices: the carriage is moved along x by the
// position taken from m_Motion, and the loads are drawn inside that matrix, so they travel with
// it. When the prologue returns false this part is skipped, but the children of both lists are
// still drawn in the element's own frame. The last glPopMatrix runs on both paths and closes the
// matrix that the prologue helper opened.
void CGLTraverser::Draw(DrawingView* view, int showAll, int solid) {
    m_fCarriagePosition = float(m_Motion.m_dPosition);
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The name under which a hit in GL selection mode leads back to this element.
        glLoadName(GLuint(GetElementNumber()));
        glPushMatrix();
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawTwinBoxes(m_fBaseLength, m_fBaseHeight, m_fRailWidth, 0.0, 0.0, m_fBaseWidth, solid);
        glTranslatef(m_fCarriagePosition, m_fBaseHeight, (m_fBaseWidth + m_fRailWidth) / 2);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        if (IsDoubleMode())
            DrawTwinBoxes(m_fBodyLength, m_fBodyHeight, m_fBodyWidth, m_fBodyLength, 0.0, 0.0, solid);
        else
            DrawBox(m_fBodyLength, m_fBodyHeight, m_fBodyWidth, solid);
        if (m_pLoad) {
            glPushMatrix();
            glTranslatef(m_fBodyLength, m_fBodyHeight, 0.0f);
            m_pLoad->Draw(view, showAll, solid);
            glPopMatrix();
        }
        if (m_pLoad2) {
            glPushMatrix();
            glTranslatef(0.0f, m_fBodyHeight, 0.0f);
            if (!IsDoubleMode()) glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
            m_pLoad2->Draw(view, showAll, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
    glPopMatrix();
}
