// The element's imported DXF drawing: its line patterns.
#include <GL/gl.h>

#include "core/GLElement.h"
#include "gfx/DXFTables.h"

void CGLElement::SetLineStipple(int factor, int type) {
    glLineStipple(factor, DXFLineStipplePattern(type));
    glEnable(GL_LINE_STIPPLE);
}
