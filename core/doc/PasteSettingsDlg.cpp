/*
 * Edits an int owned by the caller through three radio buttons; Setup must come before the dialog
 * is shown, since OnInitDialog reads its texts and DoDataExchange its pointer.
 */
#include "core/doc/PasteSettingsDlg.h"

#include "fw/ui/DataExchange.h"

CPasteSettingsDlg::CPasteSettingsDlg(CDialog* parent) : CDialog(IDD, parent) {
    AddControl(IDC_GROUP, ControlKind::GroupBox);
    // The group starts here and DDX_Radio counts buttons from it, so the order of adding gives 0,
    // 1, 2.
    AddControl(IDC_RENAME_ON_CLASH, ControlKind::Radio, "如有名称重复现象，则改变名称。", {}, StyleGroup);
    AddControl(IDC_SKIP_ON_CLASH, ControlKind::Radio, "如有名称重复现象，则不粘贴。");
    AddControl(IDC_PASTE_RENAMED, ControlKind::Radio, "改变名称后粘贴。");
    AddControl(IDOK, ControlKind::Button, "OK", {}, StyleDefault);
}

void CPasteSettingsDlg::Setup(int* setting, const char* title, const char* caption) {
    m_pSetting = setting;
    m_strTitle = title ? title : "";
    m_strCaption = caption ? caption : "";
}

BOOL CPasteSettingsDlg::OnInitDialog() {
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_GROUP, m_strCaption);
    return CDialog::OnInitDialog();
}

void CPasteSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_RENAME_ON_CLASH, m_pSetting ? *m_pSetting : m_nUnbound);
}
