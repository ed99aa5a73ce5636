#pragma once
// The body the special part source and the stock product source are drawn as: the sources' stack
// of four slabs (`DrawSlabStack`) of the element's own size, in the colour given and the element's
// selection tint.
#include "core/GLElement.h"
#include "devices/loads/LoadSupport.h"

inline void DrawSourceSlabs(CGLElement& element, float red, float green, float blue, int solid) {
    element.SetGLColor(red, green, blue);
    element.ApplySelectionColor();
    DrawSlabStack(&element, element.GetLength(), element.GetHeight(), element.GetWidth(), solid);
}
