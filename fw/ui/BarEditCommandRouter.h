#pragma once
// Copy, Cut, Paste and Undo of a view act on the text of a dialog bar's edit box while that box
// has the keyboard focus. Each command handler makes a router on the stack and asks it first; only
// when the router has no target does the command act on the model's elements.
#include "fw/Types.h"
#include "fw/ui/UiHost.h"

class CObject;

// The focused window when it sits in a dialog bar: walking up from its parent, a dialog bar makes
// it the answer, a view or a frame met first makes the answer null, and a window with none of them
// above it is the answer itself. Null without an owner or without a focused window.
const void* FindFocusedBarEdit(const CObject* owner);

class CBarEditCommandRouter {
public:
    // owner: the view whose command is being handled.
    explicit CBarEditCommandRouter(const CObject* owner) : m_pOwner(owner) {}

    // TRUE when a focused bar edit box is known, looking it up the first time.
    bool HasTarget();
    // The clipboard holds the format and there is a target.
    bool CanPaste(UINT format);
    // There is a target and it can undo.
    bool CanUndo();
    // The edit box's own operations: Copy, Cut and Paste empty its undo buffer first; Undo empties
    // it afterwards, so that a second undo goes to the document. Each answers 1.
    int Copy();
    int Cut();
    int Paste();
    int Undo();

private:
    int Run(UiEditOperation op);
    const void* m_pTarget = nullptr;
    const CObject* m_pOwner;
};

// The update handlers' questions: a focused bar edit exists (Copy, Cut); the clipboard holds the
// format and a focused bar edit exists (Paste); the focused bar edit can undo (Undo).
bool HasFocusedBarEdit(const CObject* owner);
bool CanPasteIntoBarEdit(const CObject* owner, UINT format);
bool CanUndoInBarEdit(const CObject* owner);
