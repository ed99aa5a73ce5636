#include "core/undo/UndoElementDelete.h"

#include "core/doc/KorvexDoc.h"
#include "core/ElementSnapshot.h"
#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoElementDelete, CUndoSnapshotCommand)

void CUndoElementDelete::PrepareUndo() { m_pElement->RestoreSnapshot(m_pSnapshot); }

int CUndoElementDelete::Undo() {
    if (m_bRecordOnly) return 1;
    CKorvexDoc* doc = m_pElement->GetDocument();
    if (!doc || doc->IsDuplicateElement(m_pElement)) return 0;
    doc->AddElement(m_pElement, 0);
    Deselect();
    return 1;
}

void CUndoElementDelete::PrepareRedo() { m_pElement->FillSnapshot(m_pSnapshot); }

int CUndoElementDelete::Redo() {
    if (m_bRecordOnly) return 1;
    if (CKorvexDoc* doc = m_pElement->GetDocument()) doc->RemoveElement(m_pElement, 0);
    return 1;
}

void CUndoElementDelete::CollectReferencedElements(CObList& list) { m_pSnapshot->CollectReferencedElements(list); }
