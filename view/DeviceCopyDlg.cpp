/*
 * Builds the copy dialog's controls in code and moves the count and spacings between fields and
 * members. The change and focus handlers call UpdateData(TRUE), which runs DoDataExchange, so the
 * members are current even before OK.
 */
#include "view/DeviceCopyDlg.h"

#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"

CDeviceCopyDlg::CDeviceCopyDlg(CKorvexDoc* document, CDialog* parent) : CDialog(IDD, parent), m_pDocument(document) {
    SetWindowText("Device copy");
    AddControl(0, ControlKind::Static, "个数:");
    AddControl(IDC_COUNT, ControlKind::Edit);
    AddControl(0, ControlKind::GroupBox, "Interval");
    AddControl(0, ControlKind::Static, "X轴方向");
    AddControl(IDC_INTERVAL_X, ControlKind::Edit);
    AddControl(IDC_UNIT_X, ControlKind::Static, "mm");
    AddControl(0, ControlKind::Static, "Y轴方向");
    AddControl(IDC_INTERVAL_Z, ControlKind::Edit);
    AddControl(IDC_UNIT_Z, ControlKind::Static, "mm");
    AddControl(0, ControlKind::Static, "Z轴方向");
    AddControl(IDC_INTERVAL_Y, ControlKind::Edit);
    AddControl(IDC_UNIT_Y, ControlKind::Static, "mm");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    // The members follow the fields as they are typed.
    OnChangeId(IDC_COUNT, [this] { UpdateData(TRUE); });
    // Spacings are read when the field loses focus, so a half-typed number such as "-" is not
    // parsed at each key.
    for (UINT id : {UINT(IDC_INTERVAL_X), UINT(IDC_INTERVAL_Y), UINT(IDC_INTERVAL_Z)})
        OnKillFocusId(id, [this] { UpdateData(TRUE); });
}

void CDeviceCopyDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // The range check directly follows the transfer of the field it checks. It also runs on every
    // change of the count, where 0 or 1000 is refused.
    DDV_MinMaxInt(pDX, m_nCount, 1, 999);
    DDX_Text(pDX, IDC_INTERVAL_X, m_fIntervalX);
    DDX_Text(pDX, IDC_INTERVAL_Y, m_fIntervalY);
    DDX_Text(pDX, IDC_INTERVAL_Z, m_fIntervalZ);
}

BOOL CDeviceCopyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The document's unit replaces the "mm" the labels were built with.
    const CString unit = m_pDocument->GetLengthUnitName();
    for (UINT id : {UINT(IDC_UNIT_X), UINT(IDC_UNIT_Y), UINT(IDC_UNIT_Z)}) SetDlgItemText(id, unit);
    // With nothing selected m_pCurrent stays null.
    if (m_pDocument->GetSelectedCount() == 0) {
        EnableControl(IDOK, false);
    } else {
        EnableControl(IDOK, true);
        m_pCurrent = m_pDocument->GetCurrentElement();
    }
    return TRUE;
}
