#pragma once
// CUndoSettingsDlg: how many steps the undo history keeps. The check box limits it to the count
// in the field (the field is usable only while the box is on); cleared, the history is unlimited
// (-1). A limit of 0 switches undo off.
#include "fw/ui/Dialog.h"

class CUndoSettingsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 370,
        IDC_LIMITED = 2096,
        IDC_LIMIT = 2097,
    };

    // Starts from the current limit: below 0 the box is cleared and the field shows 0.
    explicit CUndoSettingsDlg(int limit, CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id) override;
    // The limit the dialog answers after OK: the field when the box is checked, else -1.
    int GetLimit() const { return m_bLimited ? m_nLimit : -1; }

    BOOL m_bLimited = FALSE;
    int m_nLimit = 0;

private:
    void UpdateLimitField();
};
