#pragma once
// Records an element's name, sub name and lock flag before they change.
#include "core/undo/UndoCommand.h"

class CUndoElementProperty : public CUndoElementCommand {
    KX_DECLARE_DYNAMIC(CUndoElementProperty)
public:
    explicit CUndoElementProperty(CGLElement* element);
    int Undo() override { return Swap(); }
    int Redo() override { return Swap(); }
    // "RENAME", "LOCK", "UNLOCK" or "RENAME,LOCK" ... from the recorded and the current values.
    CString GetName() override;
    int GetKind() override { return kProperty; }
    const CString& GetRecordedName() const { return m_strName; }

private:
    int Swap();
    CString m_strName;
    CString m_strSubName;
    int m_bLocked = 0;
    CString m_strUnused;
};
