/*
 * Draws a lone element by handing its local frame to DrawPradolControllerTower. Opening it sends a
 * view command and shows no sheet. CreateInstance and Copy only put up a message, so a caller gets
 * null or an untouched target.
 */
#include "custom/pradol/PradolControllerBase.h"

#include "core/ElementContextMenus.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolController.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CPradolControllerBase, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolControllerBase::CPradolControllerBase() { CPradolControllerBase::Init(); }

CPradolControllerBase::~CPradolControllerBase() {
    // The parent is told only while the document stays open; with no document, or one that is
    // closing, it is left alone.
    if (m_pDocument && !m_pDocument->IsClosing())
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
}

int CPradolControllerBase::Init() {
    CGLElement::Init();
    SetColor1(0.4f, 0.2f, 0.7f);
    SetDimensions(0.6f, 0.6f, 0.3f);
    SetStatusValue(1);
    return 0;
}

void CPradolControllerBase::Draw(DrawingView* view, int showAll, int solid) {
    DrawPradolControllerTower(this, m_LocalFrame, view, showAll, solid);
}

BOOL CPradolControllerBase::OpenView() {
    RunViewCommand(m_pDocument, kConnectReferenceCommand);
    return TRUE;
}

CGLElement* CPradolControllerBase::CreateInstance() {
    UiMessageBox("CPradolControllerBase::Create() not implemented!");
    return nullptr;
}

void CPradolControllerBase::Copy(CGLElement* /*target*/) {
    UiMessageBox("CPradolControllerBase::Copy() not implemented!");
}
