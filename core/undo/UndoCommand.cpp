#include "core/undo/UndoCommand.h"

#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoCommand, CObject)
KX_IMPLEMENT_DYNAMIC(CUndoElementCommand, CUndoCommand)

void CUndoElementCommand::Deselect() {
    m_pElement->SetSelected(0);
    m_pElement->SetHighlightColor(0);
}
