#pragma once
// CBoundIntField: a labelled edit box that shows an int variable of the program. The label is the
// bound control; the edit is enabled and disabled with it.
#include "propsheet/BoundControl.h"

class CDataExchange;

class CBoundIntField : public CBoundControl {
public:
    CBoundIntField(CDialog* dialog, UINT editId, UINT labelId);

    // Takes the variable's value, remembers the variable and loads the label.
    void Bind(int* variable, UINT labelId, const char* labelKey);
    void SetEnabled(int flag) { m_bEnabled = flag; }
    void Show() override;
    void DoDataExchange(CDataExchange* pDX);
    // Writes the value into the bound variable; 1 when written (0: not bound).
    int Apply();

    UINT m_nEditId;
    int m_nValue = 0;
    int m_bBound = 0;
    int* m_pVariable = nullptr;
};
