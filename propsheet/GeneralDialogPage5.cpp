/*
 * Shows one check box with a label and exchanges both with the members.
 */
#include "propsheet/GeneralDialogPage5.h"

#include "fw/ui/DataExchange.h"

CGeneralDialogPage5::CGeneralDialogPage5() : CPropertyPage(IDD, "数据记录") {
    AddControl(0, ControlKind::GroupBox, "记录下一个日志变量");
    AddControl(IDC_LOG_VARIABLE, ControlKind::Check, "");
    AddControl(IDC_LOG_LABEL, ControlKind::Static, "log varible 1");
}

void CGeneralDialogPage5::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_LOG_VARIABLE, m_bLogVariable);
    DDX_Text(pDX, IDC_LOG_LABEL, m_strLogLabel);
}

BOOL CGeneralDialogPage5::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The flag is read here and not again, so m_bLogShown must be set before the dialog is
    // initialised; at its default of 0 both controls are greyed.
    EnableControl(IDC_LOG_VARIABLE, m_bLogShown != 0);
    EnableControl(IDC_LOG_LABEL, m_bLogShown != 0);
    return TRUE;
}
