/*
 * Draws the boxes and carrying surfaces of conveyor bodies with OpenGL, relative to the matrix the
 * caller has set.
 */
#include "devices/conveyors/ConveyorDrawParts.h"

#include <GL/gl.h>

#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

void BoxAlongX(float x0, float length, float y, float z, float sizeY, float sizeZ, int solid) {
    if (length <= 0.0f) return;
    glPushMatrix();
    // DrawBox works about its centre: x0 = 2 and length 4 put it at 4, spanning 2 to 6.
    glTranslatef(x0 + length / 2.0f, y, z);
    DrawBox(length, sizeY, sizeZ, solid);
    glPopMatrix();
}

void DrawCarryingSurface(int surface, float length, float width, float thickness, int solid) {
    using namespace conveyor_form;
    if (surface == kSurfaceChain) return;
    if (surface == kSurfaceRollers) DrawRollers(length, width, 6, solid);
    else DrawBox(length, thickness, width, solid);
}
