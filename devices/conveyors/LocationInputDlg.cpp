/*
 * Builds the location dialog's controls in code and ties its six edit fields to the string
 * members. The constructor only lays out the controls; the texts pass through DoDataExchange, so
 * the caller has to fill the members before the dialog runs.
 */
#include "devices/conveyors/LocationInputDlg.h"

#include "fw/ui/DataExchange.h"

CLocationInputDlg::CLocationInputDlg(CDialog* parent) : CDialog(IDD, parent) {
    // Template 219, 187 by 153 dialog units: the worker's four read-only fields at the left, OK and
    // Cancel at the top right, the products below them and the editable code at the bottom.
    SetWindowText("Input FERROW Location");
    // Labels carry id 0 because no exchange or handler looks them up; each edit has its own id,
    // which DoDataExchange needs to find it.
    AddControl(0, ControlKind::Static, "Employee Code", {7, 9, 62, 17});
    AddControl(IDC_EMPLOYEE_CODE, ControlKind::Edit, "", {64, 7, 124, 19}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Area", {7, 26, 62, 34});
    AddControl(IDC_JOB_AREA, ControlKind::Edit, "", {64, 24, 124, 36}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Type", {7, 43, 62, 51});
    AddControl(IDC_JOB_TYPE, ControlKind::Edit, "", {64, 41, 124, 53}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Job Process", {7, 60, 62, 68});
    AddControl(IDC_JOB_PROCESS, ControlKind::Edit, "", {64, 58, 124, 70}, StyleReadOnly);
    AddControl(IDOK, ControlKind::Button, "OK", {130, 7, 180, 21}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel", {130, 24, 180, 38});
    AddControl(0, ControlKind::Static, "Product Info", {7, 78, 180, 86});
    AddControl(IDC_PRODUCT_INFO, ControlKind::Edit, "", {7, 88, 180, 100}, StyleReadOnly);
    AddControl(0, ControlKind::Static, "Input FERROW Location", {7, 112, 180, 120});
    // The one edit without StyleReadOnly, so only the location can come back changed.
    AddControl(IDC_LOCATION, ControlKind::Edit, "", {7, 122, 180, 134});
}

// Runs in both directions: pDX decides whether members fill the controls or the controls fill the
// members.
void CLocationInputDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_EMPLOYEE_CODE, m_strEmployeeCode);
    DDX_Text(pDX, IDC_JOB_AREA, m_strJobArea);
    DDX_Text(pDX, IDC_JOB_PROCESS, m_strJobProcess);
    DDX_Text(pDX, IDC_JOB_TYPE, m_strJobType);
    DDX_Text(pDX, IDC_PRODUCT_INFO, m_strProductInfo);
}
