// Drawing of the picking cart: the frame (uprights, chassis, handle and four wheels) in colour 2,
// the two shelf boards in colour 1, and the loads on them.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

namespace {

// A box centred in x and z, standing on y, in the cart's frame.
void FloorBoxAt(float x, float y, float z, float sizeX, float sizeY, float sizeZ, int solid) {
    glPushMatrix();
    glTranslatef(x, y, z);
    ::DrawFloorBox(sizeX, sizeY, sizeZ, solid);
    glPopMatrix();
}

} // namespace

void CGLPickingCart::Draw(DrawingView* view, int forced, int solid) {
    if (!forced && !IsVisible()) return;
    glLoadName(GLuint(m_nNumber));
    const bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    if (!drawBody) {
        glPopMatrix();
        return;
    }
    SetModified(0);
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    ApplySelectionColor();
    glTranslatef(-0.5f, 0.1f * H, 0.0f);
    FloorBoxAt(0.25f * L, 0.0f, -0.475f * W, 0.1f * L, H, 0.05f * W, solid);  // uprights
    FloorBoxAt(0.25f * L, 0.0f, 0.475f * W, 0.1f * L, H, 0.05f * W, solid);
    FloorBoxAt(0.65f * L, 0.0f, 0.0f, 1.3f * L, 0.05f * H, W, solid);  // chassis
    FloorBoxAt(0.2f * L, 0.0f, 0.0f, 0.2f * L, 0.5f * H, 0.8f * W, solid);  // handle
    FloorBoxAt(0.15f * L, H, 0.0f, 0.25f * L, 0.2f * H, W, solid);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            glPushMatrix();
            glTranslatef(0.25f * L + 0.8f * L * float(i), -0.05f * H, -0.45f * W + 0.9f * W * float(j));
            glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
            glTranslatef(0.0f, -0.05f * W, 0.0f);
            DrawOctagonPrism(0.1f * H, 0.1f * W, solid);
            glPopMatrix();
        }
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    FloorBoxAt(0.8f * L, 0.025f * H, 0.0f, L, 0.05f * H, W, solid);  // lower board
    FloorBoxAt(0.8f * L, 0.975f * H, 0.0f, L, 0.05f * H, W, solid);  // upper board
    glPushMatrix();
    glTranslatef(0.8f * L, 0.075f * H, 0.0f);
    DrawShelf(m_lstChildren, view, forced, solid);
    glTranslatef(0.0f, 0.95f * H, 0.0f);
    DrawShelf(m_lstChildren2, view, forced, solid);
    glPopMatrix();
    glPopMatrix();
}

// Cartons on a shelf are drawn as the block of loose goods; other loads one by one.
void CGLPickingCart::DrawShelf(CObList& shelf, DrawingView* view, int forced, int solid) {
    if (shelf.IsEmpty()) return;
    if (DynamicDownCast<CGLBoxOfCarton>(shelf.GetHead())) {
        if (!m_lstChildren2.IsEmpty()) DrawStock(solid);
        return;
    }
    for (CObject* o : shelf) {
        glPushMatrix();
        static_cast<CGLElement*>(o)->Draw(view, forced, solid);
        glPopMatrix();
    }
}
