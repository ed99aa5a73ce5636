#pragma once
// One user action: a composite of single-element commands. It owns its sub-commands; the
// elements' own undo and redo lists hold the same commands without owning them.
#include "core/undo/UndoCommand.h"
#include "fw/List.h"

class CKorvexDoc;

class CUndoElements : public CUndoCommand {
    KX_DECLARE_DYNAMIC(CUndoElements)
public:
    explicit CUndoElements(CKorvexDoc* document) : m_pDocument(document), m_lstCommands(10) {}
    // Takes the sub-commands off their elements' lists, deletes the elements the commands own,
    // then the sub-commands.
    ~CUndoElements() override;

    // Every check runs before anything changes: a failed undo or redo leaves the model as it was.
    int Undo() override;
    int Redo() override;
    void DropFromUndo() override;
    void DropFromRedo() override;
    CString GetName() override { return "UNDO ELEMENTS"; }
    void SetState(int state) override;

    virtual void AddCommand(CUndoCommand* command) { m_lstCommands.AddTail(command); }
    virtual POSITION GetHeadPosition() { return m_lstCommands.GetHeadPosition(); }
    virtual CUndoCommand* GetNextCommand(POSITION& pos) { return static_cast<CUndoCommand*>(m_lstCommands.GetNext(pos)); }
    virtual CUndoCommand* RemoveLastCommand();
    virtual CUndoCommand* FindCommand(CGLElement* element, int kind);
    // Removes every sub-command about a load carried (directly or through its carrier's carriers)
    // by the element.
    virtual void PurgeLoadsOf(CGLElement* element);
    virtual BOOL HasCommand(CGLElement* element, int kind) { return FindCommand(element, kind) != nullptr; }
    // Removes the move commands whose element is back where it was.
    virtual void DropUnchangedMoves();
    virtual void RemoveCommand(CUndoCommand* command);
    // Takes every sub-command about the element off the composite and the element's lists and
    // deletes it; TRUE when one was removed.
    virtual BOOL RemoveCommandsOf(CGLElement* element);
    // Every recorded state forgets the element.
    void ForgetReferencesTo(CGLElement* element);

    BOOL IsEmpty() const { return m_lstCommands.IsEmpty(); }
    int GetCount() const { return m_lstCommands.GetCount(); }

private:
    // Logs " Undo Element : name command." and its kin.
    void LogStep(const char* prefix, CUndoCommand* command);
    // The duplicate-name test of an undo (kind kDelete) or a redo (kind kCreate).
    CUndoCommand* FindClash(int activeKind, bool lastFirst);

    CKorvexDoc* m_pDocument;
    CObList m_lstCommands;
};
