#pragma once
// Records the creation of an element: undo takes it out of the model, redo puts it back.
#include "core/undo/UndoSnapshotCommand.h"

class CUndoElementCreate : public CUndoSnapshotCommand {
    KX_DECLARE_DYNAMIC(CUndoElementCreate)
public:
    explicit CUndoElementCreate(CGLElement* element) : CUndoSnapshotCommand(element) {}
    void PrepareUndo() override;
    int Undo() override;
    void PrepareRedo() override;
    int Redo() override;
    // Dropped while done: the element is the model's; dropped while undone: the command's.
    void MarkDroppedFromUndo(int) override { m_bOwnsElement = FALSE; }
    void MarkDroppedFromRedo(int) override { m_bOwnsElement = TRUE; }
    CString GetName() override { return "CREATE"; }
    int GetKind() override { return kCreate; }
};
