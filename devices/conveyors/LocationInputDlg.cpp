#include "devices/conveyors/LocationInputDlg.h"

#include "fw/ui/DataExchange.h"

CLocationInputDlg::CLocationInputDlg(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("Input FERROW Location");
    AddControl(0, ControlKind::Static, "Employee Code");
    AddControl(IDC_EMPLOYEE_CODE, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Area");
    AddControl(IDC_JOB_AREA, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Type");
    AddControl(IDC_JOB_TYPE, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Process");
    AddControl(IDC_JOB_PROCESS, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    AddControl(0, ControlKind::Static, "Product Info");
    AddControl(IDC_PRODUCT_INFO, ControlKind::Edit, "", {}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Input FERROW Location");
    AddControl(IDC_LOCATION, ControlKind::Edit);
}

void CLocationInputDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_EMPLOYEE_CODE, m_strEmployeeCode);
    DDX_Text(pDX, IDC_JOB_AREA, m_strJobArea);
    DDX_Text(pDX, IDC_JOB_PROCESS, m_strJobProcess);
    DDX_Text(pDX, IDC_JOB_TYPE, m_strJobType);
    DDX_Text(pDX, IDC_PRODUCT_INFO, m_strProductInfo);
}
