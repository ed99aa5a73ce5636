#include "propsheet/FailureTimeDlg.h"

#include "fw/ui/DataExchange.h"

CFailureTimeDlg::CFailureTimeDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("故障时间设置");
    const struct { UINT edit; const char* label; const char* unit; } rows[] = {
        {IDC_MEAN_TIME, "平均故障时间：", "时间"},
        {IDC_RECOVERY_TIME, "复旧时间：", "秒"},
        {IDC_USAGE_TIME, "使用时间：", "时间"},
    };
    int y = 10;
    for (const auto& row : rows) {
        AddControl(0, ControlKind::Static, row.label, {10, y + 2, 70, y + 10});
        AddControl(row.edit, ControlKind::Edit, "", {75, y, 135, y + 12});
        AddControl(0, ControlKind::Static, row.unit, {140, y + 2, 165, y + 10});
        y += 18;
    }
    AddControl(IDOK, ControlKind::Button, "OK", {30, y + 6, 80, y + 20}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "取消", {95, y + 6, 145, y + 20});
}

void CFailureTimeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MEAN_TIME, m_nMeanTimeBetweenFailures);
    DDX_Text(pDX, IDC_RECOVERY_TIME, m_nRecoveryTime);
    DDX_Text(pDX, IDC_USAGE_TIME, m_nUsageTime);
}

int CFailureTimeDlg::Edit(int& meanTimeBetweenFailures, int& recoveryTime, int& usageTime, CDialog* parent) {
    CFailureTimeDlg dlg(parent);
    dlg.m_nMeanTimeBetweenFailures = meanTimeBetweenFailures;
    dlg.m_nRecoveryTime = recoveryTime;
    dlg.m_nUsageTime = usageTime;
    int result = dlg.DoModal();
    if (result == IDOK) {
        meanTimeBetweenFailures = dlg.m_nMeanTimeBetweenFailures;
        recoveryTime = dlg.m_nRecoveryTime;
        usageTime = dlg.m_nUsageTime;
    }
    return result;
}
