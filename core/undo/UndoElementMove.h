#pragma once
// Records the placement (position and rotations) of an element before it moves.
#include "core/undo/UndoCommand.h"

class CUndoElementMove : public CUndoElementCommand {
    KX_DECLARE_DYNAMIC(CUndoElementMove)
public:
    explicit CUndoElementMove(CGLElement* element);
    int Undo() override { return Swap(); }
    int Redo() override { return Swap(); }
    CString GetName() override { return "MOVE"; }
    int GetKind() override { return kMove; }
    // FALSE when all six recorded values equal the element's current ones.
    virtual BOOL IsChanged();

private:
    int Swap();
    float m_fValues[6] = {};
};
