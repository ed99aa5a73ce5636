#pragma once
// Commands that keep an element state record (links, connections, lock, place in the carrier):
// the base of create, delete, connect and disconnect. The record is filled when the command is
// made; restoring it swaps it with the element's state, so a second restore returns to the first.
#include "core/undo/UndoCommand.h"

class CElementSnapshot;

class CUndoSnapshotCommand : public CUndoElementCommand {
    KX_DECLARE_DYNAMIC(CUndoSnapshotCommand)
public:
    ~CUndoSnapshotCommand() override;
    CGLElement* GetSnapshotParent() override;
    BOOL OwnsElement() override { return m_bOwnsElement; }
    CElementSnapshot* GetSnapshot() { return m_pSnapshot; }

protected:
    explicit CUndoSnapshotCommand(CGLElement* element);
    CElementSnapshot* m_pSnapshot = nullptr;
    BOOL m_bOwnsElement = FALSE;
};

// Connection and disconnection: undo and redo swap the recorded state with the element's.
class CUndoElementConnect : public CUndoSnapshotCommand {
    KX_DECLARE_DYNAMIC(CUndoElementConnect)
public:
    explicit CUndoElementConnect(CGLElement* element) : CUndoSnapshotCommand(element) {}
    int Undo() override;
    int Redo() override { return Undo(); }
    CString GetName() override { return "CONNECT"; }
    int GetKind() override { return kConnect; }
};

class CUndoElementDisconnect : public CUndoElementConnect {
    KX_DECLARE_DYNAMIC(CUndoElementDisconnect)
public:
    explicit CUndoElementDisconnect(CGLElement* element) : CUndoElementConnect(element) {}
    CString GetName() override { return "DISCONNECT"; }
    int GetKind() override { return kDisconnect; }
};
