/*
 * Draws the cone from the element's length, height and division count; direct creation only shows
 * a message and returns null.
 */
#include "view/GLCone.h"

#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLCone, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLCone::CGLCone() { CGLCone::Init(); }


CGLElement* CGLCone::CreateInstance() {
    UiMessageBox("CGLCone::Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLCone::DrawBody(DrawingView* /*view*/, int solid) {
    DrawCone(double(m_fLength), double(m_fHeight), m_nDivision, solid);
}
