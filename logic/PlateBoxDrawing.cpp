/*
 * Draws a plate and a box on it, moving the current matrix in between, so a caller that needs its
 * frame back must push and pop it.
 */
#include "logic/PlateBoxDrawing.h"

#include <GL/gl.h>

#include "core/GLElement.h"

void DrawBoxOnPlate(CGLElement* element, float inset, int solid) {
    const float length = element->GetLength(), height = element->GetHeight(), width = element->GetWidth();
    element->SetGLColor(0.4f, 0.2f, element->GetColor1Blue());
    element->DrawFloorBox(length, 0.05f * height, width, solid);
    // At height 2 the plate takes 0.1 and the box the remaining 1.9.
    glTranslatef(inset * length, 0.05f * height, inset * width);
    element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
    element->ApplySelectionColor();
    element->DrawFloorBox(0.9f * length, 0.95f * height, 0.9f * width, solid);
}
