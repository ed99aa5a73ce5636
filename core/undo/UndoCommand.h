#pragma once
// Base of the undo commands: one recorded change of one element (or a composite of such changes)
// that can be undone and redone.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

class CUndoCommand : public CObject {
    KX_DECLARE_DYNAMIC(CUndoCommand)
public:
    // Kind bits of the commands.
    enum {
        kMove = 1, kCreate = 2, kDelete = 4, kProperty = 8,
        kConnect = 16, kDisconnect = 32, kGroup = 64, kUngroup = 128
    };

    ~CUndoCommand() override = default;

    // The element the command is about (a composite answers null).
    virtual CGLElement* GetElement() { return nullptr; }
    // Undo and redo the change; non-zero on success.
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    // Called on every sub-command of a composite before its undo / redo.
    virtual void PrepareUndo() {}
    virtual void PrepareRedo() {}
    // Called before the command leaves the redo / undo list for good.
    virtual void DropFromRedo() { MarkDroppedFromRedo(1); }
    virtual void DropFromUndo() { MarkDroppedFromUndo(1); }
    // Ownership of the element once the command leaves a list for good.
    virtual void MarkDroppedFromRedo(int /*flag*/) {}
    virtual void MarkDroppedFromUndo(int /*flag*/) {}
    virtual CString GetName() { return CString(); }
    virtual BOOL HasCommands() { return TRUE; }
    // TRUE when the command must delete its element when it is destroyed.
    virtual BOOL OwnsElement() { return FALSE; }
    // The carrier recorded in the command's snapshot.
    virtual CGLElement* GetSnapshotParent() { return nullptr; }
    // The state word: 1 while the command is done (in an undo list), 0 while undone.
    virtual void SetState(int state) { m_nState = state; }
    virtual int GetState() { return m_nState; }
    virtual int GetKind() { return 0; }

protected:
    CUndoCommand() = default;
    int m_nState = 0;
};

// The element and its deselection shared by the single-element commands.
class CUndoElementCommand : public CUndoCommand {
    KX_DECLARE_DYNAMIC(CUndoElementCommand)
public:
    CGLElement* GetElement() override { return m_pElement; }
    BOOL HasCommands() override { return FALSE; }

protected:
    explicit CUndoElementCommand(CGLElement* element) : m_pElement(element) {}
    // Ends an undo or redo: the element is deselected and its highlight cleared.
    void Deselect();
    CGLElement* m_pElement = nullptr;
};
