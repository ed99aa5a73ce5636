// Drawing of the pallet of loose goods: the deck, the cage cart sides, the block of goods or the
// count blocks of its stock, and the loads placed on it.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/LoadCarrierShapes.h"

namespace {

// The form code that shows the stock as count blocks instead of one block of goods.
constexpr int kFormAutomatic = 1;

} // namespace

void CGLPalletOfBara::Draw(DrawingView* view, int forced, int solid) {
    if (!forced && !IsVisible()) return;
    PushElementPlacement(this);
    int drawContents = 1, drawBody = 1;
    DrawViaContainer(this, view, forced, solid, &drawContents, &drawBody);
    glLoadName(GLuint(m_nNumber));
    if (TakeModifiedMark(this)) UpdateWorldPosition(view);
    if (!drawContents && !drawBody) {
        glPopMatrix();
        return;
    }
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    // The cage cart's sides.
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    ApplySelectionColor();
    glTranslatef(-W / 2, 0.0f, -L / 2);
    if (drawBody && m_nForm2 == CARRIER_THREE_SIDED_CART) DrawCageSides(L, H, W, 0, solid);
    else if (drawBody && m_nForm2 == CARRIER_TWO_SIDED_CART) DrawCageSides(L, H, W, 1, solid);
    glPopMatrix();
    // The goods: one block hiding the pallet, or the count blocks of the automatic form.
    if (drawBody && !m_lstChildren2.IsEmpty()) {
        if (m_nForm != kFormAutomatic) {
            glPushMatrix();
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            ::DrawFloorBox(L, H, W, solid);
            glPopMatrix();
            glPopMatrix();
            return;
        }
        DrawStock(solid);
    }
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    glTranslatef(-L / 2, 0.0f, -W / 2);
    if (drawBody) DrawPallet(L, H * 0.02, W, H * 0.05, W * 0.05, solid);
    if (m_bDrawChildOricon) {
        glTranslatef(L / 2, H * 0.07f, W / 2);
        DrawContents(view, forced, solid, drawContents, drawBody);
    }
    glPopMatrix();
}

void CGLPalletOfBara::DrawStock(int solid) {
    CGLBoxOfCarton* first = nullptr;
    for (CObject* o : m_lstChildren2)
        if ((first = DynamicDownCast<CGLBoxOfCarton>(o))) break;
    int count = first ? first->GetItemCount() : 0;
    if (count == -1) count = m_nStockDisplayCount;
    SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
    ApplySelectionColor();
    DrawPieceStack(m_fLength, m_fHeight, m_fWidth, count, solid);
}

void CGLPalletOfBara::DrawContents(DrawingView* view, int forced, int solid, int drawContents, int drawBody) {
    glPushMatrix();
    SetGLColor(0.4f, 0.8f, 0.3f);
    ApplySelectionColor();
    if (!m_lstChildren.IsEmpty() && drawContents)
        for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->Draw(view, forced, solid);
    if (drawBody) DrawPieceStack(m_fLength, m_fHeight, m_fWidth, m_lstChildren2.GetCount(), solid);
    glPopMatrix();
}
