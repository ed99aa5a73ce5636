/*
 * Builds the dialog's controls in code and carries the limit as a flag and a number; the edit
 * field is enabled from the check box, once at opening and again on each command from the box.
 */
#include "core/undo/UndoSettingsDlg.h"

#include "fw/ui/DataExchange.h"

CUndoSettingsDlg::CUndoSettingsDlg(int limit, CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("对还原的设定");
    AddControl(IDC_LIMITED, ControlKind::Check, "可还原的最大步数");
    AddControl(IDC_LIMIT, ControlKind::Edit);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    // A limit of 20 gives a checked box and 20; -1 gives a cleared box and 0.
    m_bLimited = limit >= 0;
    m_nLimit = limit >= 0 ? limit : 0;
}

void CUndoSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_LIMITED, m_bLimited);
    DDX_Text(pDX, IDC_LIMIT, m_nLimit);
}

BOOL CUndoSettingsDlg::OnInitDialog() {
    BOOL result = CDialog::OnInitDialog();
    UpdateLimitField();
    return result;
}

BOOL CUndoSettingsDlg::OnCommand(UINT id) {
    if (id == IDC_LIMITED) {
        UpdateLimitField();
        return TRUE;
    }
    return CDialog::OnCommand(id);
}

void CUndoSettingsDlg::UpdateLimitField() { EnableControl(IDC_LIMIT, IsDlgButtonChecked(IDC_LIMITED) != 0); }
