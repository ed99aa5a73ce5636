// The document's undo and redo: forwarding to its undo manager. Recording does nothing while undo
// is off.
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "core/GLElement.h"

// The limit is stored even while no undo manager exists; an existing one gets it at once.
void CKorvexDoc::SetUndoLimit(int limit) {
    m_nUndoLimit = limit;
    if (m_pUndoManager) m_pUndoManager->SetLimit(limit);
}

int CKorvexDoc::Undo() { return m_pUndoManager->Undo(); }
int CKorvexDoc::Redo() { return m_pUndoManager->Redo(); }
BOOL CKorvexDoc::CanUndo() const { return m_pUndoManager->CanUndo(); }
BOOL CKorvexDoc::CanRedo() const { return m_pUndoManager->CanRedo(); }
void CKorvexDoc::PushUndo(CUndoCommand* command) { m_pUndoManager->AddToUndo(command); }

void CKorvexDoc::BeginUndo() {
    if (IsUndoEnabled()) m_pUndoManager->BeginComposite();
}

// Returns null while undo is off, so callers must check the result before using it.
CUndoCommand* CKorvexDoc::RecordUndo(CGLElement* element, int kind) {
    return IsUndoEnabled() ? m_pUndoManager->AddCommand(element, kind) : nullptr;
}

// During a run the composite stays open here, whereas EndUndo closes it in either state.
void CKorvexDoc::EndUndoUnlessRunning() {
    if (IsUndoEnabled() && !IsRunning()) m_pUndoManager->EndComposite();
}

void CKorvexDoc::EndUndo() {
    if (IsUndoEnabled()) m_pUndoManager->EndComposite();
}

void CKorvexDoc::CancelUndoGroup() {
    if (IsUndoEnabled()) m_pUndoManager->CancelComposite();
}

void CKorvexDoc::DropUndoRecord(CUndoCommand* command) {
    if (IsUndoEnabled()) m_pUndoManager->RemoveCommand(command);
}

void CKorvexDoc::RecordMoveUndo(CGLElement* element) {
    if (IsUndoEnabled()) m_pUndoManager->RecordMove(element);
}

void CKorvexDoc::RecordCreation(CGLElement* element) {
    if (IsUndoEnabled()) m_pUndoManager->RecordCreate(element);
}

void CKorvexDoc::RecordDisconnectUndo(CGLElement* element, CGLElement* other) {
    if (IsUndoEnabled()) m_pUndoManager->RecordDisconnect(element, other);
}

void CKorvexDoc::RecordGroupUndo(CGLElement* group) {
    if (IsUndoEnabled()) m_pUndoManager->RecordGroup(group);
}

void CKorvexDoc::RecordUngroupUndo(CGLElement* group) {
    if (IsUndoEnabled()) m_pUndoManager->RecordUngroup(group);
}

// Works even with undo off, since earlier records may still name the element. It only drops
// references and does not delete the element.
void CKorvexDoc::ForgetUndoElement(CGLElement* element) {
    if (!m_keptForUndo.empty()) m_keptForUndo.erase(element);
    if (m_pUndoManager) m_pUndoManager->ForgetElement(element);
}

// TRUE says that undo was on and the purge was passed on, not that a record was found.
BOOL CKorvexDoc::PurgeElementUndo(CGLElement* element) {
    if (!IsUndoEnabled()) return FALSE;
    m_pUndoManager->PurgeElement(element);
    return TRUE;
}

// Repeats until a full scan deletes nothing, because one deletion can free another element. With
// three deletable elements that is four scans, the last finding none.
void CKorvexDoc::DeleteUnheldKeptElements() {
    for (bool deleted = true; deleted;) {
        deleted = false;
        for (CGLElement* element : m_keptForUndo) {
            if (element->HasListedObjects() || IsInModel(element)) continue;
            // Erased before the deletion, so the set does not hold a pointer to a deleted element.
            // This ends the loop's iterator, hence the break below.
            m_keptForUndo.erase(element);
            DeleteElement(element);
            deleted = true;  // deleting may change the set: look again
            break;
        }
    }
}
