#include "core/undo/UndoElementCreate.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementSnapshot.h"
#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoElementCreate, CUndoSnapshotCommand)

void CUndoElementCreate::PrepareUndo() { m_pElement->FillSnapshot(m_pSnapshot); }

int CUndoElementCreate::Undo() {
    m_pElement->SetLocked(0);
    if (CKorvexDoc* doc = m_pElement->GetDocument()) doc->RemoveElement(m_pElement, 0);
    return 1;
}

void CUndoElementCreate::PrepareRedo() {
    m_pElement->SetLocked(m_pSnapshot->m_bLocked);
    m_pElement->RestoreSnapshot(m_pSnapshot);
}

int CUndoElementCreate::Redo() {
    Deselect();
    CKorvexDoc* doc = m_pElement->GetDocument();
    if (!doc || doc->IsDuplicateElement(m_pElement)) return 0;
    doc->AddElement(m_pElement, 0);
    return 1;
}
