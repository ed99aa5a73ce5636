#pragma once
// CFailureTimeDlg: the modal dialog "故障时间设置" of a machine's failure times: the mean time
// between failures, the recovery time and the usage time, three integers. The caller sets them,
// runs the dialog and takes the values back only when it ended with OK.
#include "fw/ui/Dialog.h"

class CFailureTimeDlg : public CDialog {
public:
    enum : UINT { IDD = 334, IDC_MEAN_TIME = 1392, IDC_RECOVERY_TIME = 1916, IDC_USAGE_TIME = 1917 };

    explicit CFailureTimeDlg(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    // Runs the dialog on the three values; they are written back only when it ends with OK.
    static int Edit(int& meanTimeBetweenFailures, int& recoveryTime, int& usageTime, CDialog* parent = nullptr);

    int m_nMeanTimeBetweenFailures = 0;
    int m_nRecoveryTime = 0;
    int m_nUsageTime = 0;
};
