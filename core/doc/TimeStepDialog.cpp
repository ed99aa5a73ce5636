/*
 * Edits the longest sub-step behind a confirmation tick. The tick switches the edit field, the
 * default button and OK together, so until then the dialog can't be accepted through its OK
 * button. The value travels between m_dMaxStep and the field through UpdateData.
 */
#include "core/doc/TimeStepDialog.h"

#include "fw/ui/DataExchange.h"

CTimeStepDialog::CTimeStepDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("更改模拟时间间隔");
    AddControl(0, ControlKind::Static, "模拟作业最大时间间隔");
    AddControl(IDC_MAX_STEP, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "0.01 ～ 10.0");
    AddControl(0, ControlKind::Static, "更改最大时间间隔会影响设备的动作和模拟结果。");
    AddControl(IDC_UNDERSTOOD, ControlKind::Check, "我已领会上述事项");
    AddControl(IDC_DEFAULT_STEP, ControlKind::Button, "返回默认值");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    // Each click flips the kept flag instead of reading the box, so the two must start out alike:
    // unticked and false.
    OnCommandId(IDC_UNDERSTOOD, [this] { EnableEditing(!m_bEditing); });
    OnCommandId(IDC_DEFAULT_STEP, [this] {
        m_dMaxStep = kDefaultStep;
        UpdateData(FALSE);
    });
}

void CTimeStepDialog::EnableEditing(bool enable) {
    m_bEditing = enable;
    for (UINT id : {UINT(IDC_MAX_STEP), UINT(IDC_DEFAULT_STEP), UINT(IDOK)}) EnableControl(id, enable);
}

BOOL CTimeStepDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableEditing(false);
    return TRUE;
}

double CTimeStepDialog::ClampStep(double value) {
    // Zero is tested before the lower limit, or it would become 0.01 instead of 0.1. Likewise 25
    // gives 10 and -1 gives 0.01.
    if (value == 0.0) return kDefaultStep;
    if (value > kMaxStep) return kMaxStep;
    if (value < kMinStep) return kMinStep;
    return value;
}

void CTimeStepDialog::OnOK() {
    // When the field's text can't be taken over, the dialog stays open.
    if (!UpdateData(TRUE)) return;
    m_dMaxStep = ClampStep(m_dMaxStep);
    UpdateData(FALSE);
    EndDialog(IDOK);
}

void CTimeStepDialog::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_MAX_STEP, m_dMaxStep); }
