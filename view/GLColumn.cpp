/*
 * Draws the cylinder from the element's length, height and division count; direct creation only
 * shows a message and returns null.
 */
#include "view/GLColumn.h"

#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLColumn, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLColumn::CGLColumn() { CGLColumn::Init(); }


CGLElement* CGLColumn::CreateInstance() {
    UiMessageBox("CGLColumn::Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLColumn::DrawBody(DrawingView* /*view*/, int solid) {
    DrawCylinder(double(m_fLength), double(m_fHeight), m_nDivision, solid);
}
