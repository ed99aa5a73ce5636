/*
 * Draws a controller as a box resting on its position.
 */
#include "custom/qelvorin/QelvorinControllerBox.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/GLElement.h"

void DrawQelvorinControllerBox(CGLElement* element, DrawingView* view, int showAll, int solid, const float* color) {
    if (PushPlacementAndDrawPrologue(element, view, showAll, solid)) {
        glLoadName(GLuint(element->GetElementNumber()));
        // Half the height lifts the box onto its position: a height of 2 moves it up by 1.
        glTranslatef(0.0f, element->GetHeight() * 0.5f, 0.0f);
        element->SetGLColor(color[0], color[1], color[2]);
        element->ApplySelectionColor();
        element->DrawBox(element->GetLength(), element->GetHeight(), element->GetWidth(), solid);
    }
    // Runs even when the prologue returns false.
    glPopMatrix();
}

