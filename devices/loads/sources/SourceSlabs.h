#pragma once
// The body the special part source and the stock product source are drawn as: four slabs of the
// element's length and width, each a fifth of its height, with a fifth of the height between them,
// in the colour given and the element's selection tint.
#include <GL/gl.h>

#include "core/GLElement.h"

inline void DrawSourceSlabs(CGLElement& element, float red, float green, float blue, int solid) {
    glPushMatrix();
    element.SetGLColor(red, green, blue);
    element.ApplySelectionColor();
    const float height = element.GetHeight();
    for (int slab = 0; slab < 4; ++slab) {
        element.DrawBox(element.GetLength(), 0.2f * height, element.GetWidth(), solid);
        glTranslatef(0.0f, 0.4f * height, 0.0f);
    }
    glPopMatrix();
}
