/*
 * Fills an element's state record while the command is constructed and frees it with the command;
 * connect and disconnect undo by restoring that record and then calling Deselect.
 */
#include "core/undo/UndoSnapshotCommand.h"

#include "core/ElementSnapshot.h"
#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoSnapshotCommand, CUndoElementCommand)
KX_IMPLEMENT_DYNAMIC(CUndoElementConnect, CUndoSnapshotCommand)
KX_IMPLEMENT_DYNAMIC(CUndoElementDisconnect, CUndoElementConnect)

CUndoSnapshotCommand::CUndoSnapshotCommand(CGLElement* element) : CUndoElementCommand(element) {
    m_pSnapshot = element->CreateSnapshot();
    element->FillSnapshot(m_pSnapshot);
}

CUndoSnapshotCommand::~CUndoSnapshotCommand() { delete m_pSnapshot; }

// Null when the command has no record.
CGLElement* CUndoSnapshotCommand::GetSnapshotParent() { return m_pSnapshot ? m_pSnapshot->m_pCarrier : nullptr; }

int CUndoElementConnect::Undo() {
    m_pElement->RestoreSnapshot(m_pSnapshot);
    Deselect();
    return 1;
}
