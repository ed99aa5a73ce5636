#pragma once
// CLocationInputDlg: the modal dialog 219 in which the user confirms or corrects the location code
// of the pallet a worker carries. Beside the code it shows, read-only, the worker's employee code,
// job area, job type and job process and the products on the pallet. The caller sets the members,
// runs the dialog and on IDOK reads m_strLocation back.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CLocationInputDlg : public CDialog {
public:
    enum : UINT {
        IDD = 219,
        IDC_JOB_TYPE = 1392,
        IDC_JOB_PROCESS = 1393,
        IDC_PRODUCT_INFO = 1394,
        IDC_LOCATION = 1453,
        IDC_EMPLOYEE_CODE = 1465,
        IDC_JOB_AREA = 1466,
    };

    explicit CLocationInputDlg(CDialog* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_strLocation;
    CString m_strEmployeeCode;
    CString m_strJobArea;
    CString m_strJobProcess;
    CString m_strJobType;
    CString m_strProductInfo;
};
