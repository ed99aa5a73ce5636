#pragma once
// Base of the undo commands: one recorded change that can be undone and redone.
#include "fw/Object.h"

class CUndoCommand : public CObject {
    KX_DECLARE_DYNAMIC(CUndoCommand)
public:
    ~CUndoCommand() override = default;

    // Undo and redo the change; non-zero on success.
    virtual int Undo() = 0;
    virtual int Redo() = 0;
    // The state word: 1 while the command is done (in an undo list), 0 while undone.
    virtual void SetState(int state) { m_nState = state; }
    virtual int GetState() { return m_nState; }

protected:
    CUndoCommand() = default;
    int m_nState = 0;
};
