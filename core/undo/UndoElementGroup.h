#pragma once
// Records the making (group) and the dissolving (ungroup) of a group element.
#include "core/undo/UndoCommand.h"

class CUndoElementGroup : public CUndoElementCommand {
    KX_DECLARE_DYNAMIC(CUndoElementGroup)
public:
    explicit CUndoElementGroup(CGLElement* group) : CUndoElementCommand(group) {}
    int Undo() override { return Dissolve(true); }
    int Redo() override { return Rebuild(); }
    void MarkDroppedFromUndo(int) override { m_bOwnsElement = FALSE; }
    void MarkDroppedFromRedo(int) override { m_bOwnsElement = TRUE; }
    BOOL OwnsElement() override { return m_bOwnsElement; }
    CString GetName() override { return "GROUP"; }
    int GetKind() override { return kGroup; }
    // The group's ungroup operation: members get their world placement back, the group leaves the model.
    static void DissolveNow(CGLElement* group);

protected:
    // Dissolves the group and takes the group element out of the model.
    int Dissolve(bool saveParent);
    // Gives the group its saved parent, binds its members again and enters it in the model.
    int Rebuild();
    CGLElement* m_pSavedParent = nullptr;
    BOOL m_bOwnsElement = FALSE;
};

class CUndoElementUngroup : public CUndoElementGroup {
    KX_DECLARE_DYNAMIC(CUndoElementUngroup)
public:
    explicit CUndoElementUngroup(CGLElement* group);
    int Undo() override { return Rebuild(); }
    int Redo() override { return Dissolve(false); }
    void MarkDroppedFromUndo(int) override { m_bOwnsElement = TRUE; }
    void MarkDroppedFromRedo(int) override { m_bOwnsElement = FALSE; }
    CString GetName() override { return "UNGROUP"; }
    int GetKind() override { return kUngroup; }
};
