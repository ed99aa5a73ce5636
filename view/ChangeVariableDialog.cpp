/*
 * Shows one float under a caller-supplied label and exchanges both with the public members; the
 * value gets no range check, so limits are the caller's task.
 */
#include "view/ChangeVariableDialog.h"

#include "fw/ui/DataExchange.h"

CChangeVariableDialog::CChangeVariableDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("Change Variable");
    AddControl(IDC_LABEL, ControlKind::Static);
    AddControl(IDC_VALUE, ControlKind::Edit);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "cancel");
}

void CChangeVariableDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_VALUE, m_fValue);
    DDX_Text(pDX, IDC_LABEL, m_strLabel);
}
