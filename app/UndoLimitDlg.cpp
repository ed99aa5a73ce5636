/*
 * Splits one limit into a flag and a number, which DoDataExchange ties to the check box and the
 * field.
 */
#include "app/UndoLimitDlg.h"

#include "fw/ui/DataExchange.h"

CUndoLimitDlg::CUndoLimitDlg(int limit, CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("对还原的设定");
    AddControl(IDC_LIMITED, ControlKind::Check, "可还原的最大步数");
    AddControl(IDC_LIMIT, ControlKind::Edit);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    // 0 still counts as limited; only a negative limit clears the box.
    m_bLimited = limit >= 0;
    m_nLimit = limit >= 0 ? limit : 0;
}

void CUndoLimitDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_LIMITED, m_bLimited);
    DDX_Text(pDX, IDC_LIMIT, m_nLimit);
}
