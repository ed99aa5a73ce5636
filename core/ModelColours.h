#pragma once
// Colour changes of the fixed worker and vehicle models: every one goes through the element's
// SetGLColor and ApplySelectionColor, so that its transparency and selection tint cover the
// whole model.
class CGLElement;

void SetModelColour(CGLElement* element, float r, float g, float b);
// The element's colour 1, 2 or 3.
void SetModelColour1(CGLElement* element);
void SetModelColour2(CGLElement* element);
void SetModelColour3(CGLElement* element);
