#pragma once
// The document's undo history: the undo and redo lists of composites (oldest at the head), the
// limit (-1 unlimited, 0 undo off, n at most n entries) and the composite of the action being
// recorded. Nothing is recorded while the simulation runs.
#include <functional>

#include "fw/List.h"
#include "fw/Types.h"

class CGLElement;
class CKorvexDoc;
class CUndoCommand;
class CUndoElements;

class CUndoManager {
public:
    explicit CUndoManager(CKorvexDoc* document);
    ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // ---- Recording one action -------------------------------------------------------------------
    void BeginComposite();
    // Records the element's state before a change of that kind (1 move, 2 create, 4 delete,
    // 8 property, 16 connect, 32 disconnect, 64 group, 128 ungroup); answers the command added.
    CUndoCommand* AddCommand(CGLElement* element, int kind);
    void EndComposite();
    void CancelComposite();
    void RemoveCommand(CUndoCommand* command);
    BOOL HasOpenCommand(CGLElement* element, int kind);
    CUndoElements* GetOpenComposite() { return m_pOpen; }

    // ---- One-command actions, filed at once ---------------------------------------------------
    void RecordMove(CGLElement* element);
    void RecordCreate(CGLElement* element);
    void RecordGroup(CGLElement* group);
    void RecordUngroup(CGLElement* group);
    void RecordDisconnect(CGLElement* element, CGLElement* other);
    // When the last action filed is the element's creation: the elements it made its own after that
    // was recorded join the action (undone, they leave the model with it; redone, they come back).
    void AddPartsToLastCreation(CGLElement* element);

    // ---- History ------------------------------------------------------------------------------
    // Files a finished action; while the simulation runs the command is deleted.
    void AddToUndo(CUndoCommand* command);
    int Undo();
    int Redo();
    void SetLimit(int limit);
    int GetLimit() const { return m_nLimit; }
    void ClearHistory();
    void ClearUndo();
    void ClearRedo();
    void TrimUndo(int count);
    void TrimRedo(int count);
    void PurgeElement(CGLElement* element);
    // Every command about the element goes (the element is being deleted).
    void ForgetElement(CGLElement* element);
    BOOL CanUndo() const { return !m_lstUndo.IsEmpty(); }
    BOOL CanRedo() const { return !m_lstRedo.IsEmpty(); }
    int GetUndoCount() const { return m_lstUndo.GetCount(); }
    int GetRedoCount() const { return m_lstRedo.GetCount(); }
    CUndoElements* GetLastUndo() const;

private:
    CUndoCommand* AddMove(CGLElement* element);
    CUndoCommand* AddCreate(CGLElement* element);
    CUndoCommand* AddDelete(CGLElement* element);
    CUndoCommand* AddProperty(CGLElement* element);
    CUndoCommand* AddConnect(CGLElement* element);
    CUndoCommand* AddDisconnect(CGLElement* element);
    CUndoCommand* AddGroup(CGLElement* element);
    CUndoCommand* AddUngroup(CGLElement* element);
    // Enters the command in its element's undo list and in the open composite.
    CUndoCommand* Enter(CUndoCommand* command);
    // Files a new composite holding the commands AddCommand makes for each element.
    void RecordAlone(CGLElement* element, int kind, CGLElement* other = nullptr);
    // Create commands in the open composite for the model's elements whose parent is the element.
    void AddCreatedParts(CGLElement* element);
    bool IsRunning() const;
    void Trim(CObList& list, int count, bool fromUndo);
    // Runs the change on every composite of both lists; deletes those left empty.
    void ForEachComposite(const std::function<void(CUndoElements*)>& change);

    CKorvexDoc* m_pDocument;
    CObList m_lstUndo;
    CObList m_lstRedo;
    int m_nLimit = 100;
    CUndoElements* m_pOpen = nullptr;
    // Has the document delete the elements it took out of the model that no command holds now.
    void ReleaseUnheldElements();
    bool m_bDestroying = false;

public:
    // ---- Dropping one recorded command ------------------------------------------------------------
    // Takes the command out of the action that holds it (open or filed), out of its element's lists,
    // and deletes it; an action left empty goes. FALSE when no action holds it.
    BOOL DropCommand(CUndoCommand* command);
};
