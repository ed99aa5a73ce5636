#pragma once
// CUndoLimitDlg: how many steps the undo history keeps. The check box limits it to the number in
// the field; cleared, the history is unlimited (-1). A limit of 0 switches undo off.
#include "fw/ui/Dialog.h"

class CUndoLimitDlg : public CDialog {
public:
    enum : UINT {
        IDD = 370,
        IDC_LIMITED = 1000,
        IDC_LIMIT = 1001,
    };

    // Starts from the current limit: below 0 the box is cleared and the field shows 0.
    explicit CUndoLimitDlg(int limit, CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    // The limit the dialog answers after OK: the field when the box is checked, else -1.
    int GetLimit() const { return m_bLimited ? m_nLimit : -1; }

    BOOL m_bLimited = FALSE;
    int m_nLimit = 0;
};
