#pragma once
// Records the deletion of an element. A record-only command changes nothing itself: it keeps a
// neighbour's state so that undo gives back that neighbour's connections.
#include "core/undo/UndoSnapshotCommand.h"

#include "fw/List.h"

class CUndoElementDelete : public CUndoSnapshotCommand {
    KX_DECLARE_DYNAMIC(CUndoElementDelete)
public:
    CUndoElementDelete(CGLElement* element, BOOL recordOnly)
        : CUndoSnapshotCommand(element), m_bRecordOnly(recordOnly) {}
    void PrepareUndo() override;
    int Undo() override;
    void PrepareRedo() override;
    int Redo() override;
    void MarkDroppedFromUndo(int) override { m_bOwnsElement = !m_bRecordOnly; }
    void MarkDroppedFromRedo(int) override { m_bOwnsElement = FALSE; }
    CString GetName() override { return "DELETE"; }
    int GetKind() override { return kDelete; }

    // The elements the recorded state refers to.
    virtual void CollectReferencedElements(CObList& list);
    virtual void SetRecordOnly(BOOL on) { m_bRecordOnly = on; }
    virtual BOOL IsRecordOnly() { return m_bRecordOnly; }

private:
    BOOL m_bRecordOnly = FALSE;
};
