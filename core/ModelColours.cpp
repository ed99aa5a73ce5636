#include "core/ModelColours.h"

#include "core/GLElement.h"

void SetModelColour(CGLElement* element, float r, float g, float b) {
    element->SetGLColor(r, g, b);
    element->ApplySelectionColor();
}

void SetModelColour1(CGLElement* e) { SetModelColour(e, e->GetColor1Red(), e->GetColor1Green(), e->GetColor1Blue()); }
void SetModelColour2(CGLElement* e) { SetModelColour(e, e->GetColor2Red(), e->GetColor2Green(), e->GetColor2Blue()); }
void SetModelColour3(CGLElement* e) { SetModelColour(e, e->GetColor3Red(), e->GetColor3Green(), e->GetColor3Blue()); }
