#include "comm/FileFormatDialog.h"

#include "fw/ui/DataExchange.h"
#include "propsheet/FileFormatChoice.h"

const UINT CFileFormatDialog::kItemCheckIds[8] = {1281, 1282, 1283, 1284, 1285, 1286, 1294, 1295};
const UINT CFileFormatDialog::kItemNameIds[8] = {1288, 1289, 1290, 1291, 1292, 1293, 1296, 1297};

namespace {

int RunDialog(FileFormatChoice& choice) {
    CFileFormatDialog dlg;
    dlg.m_strBase = choice.base;
    for (int i = 0; i < 8; ++i) {
        dlg.m_bAvailable[i] = choice.available[i];
        dlg.m_bItem[i] = choice.chosen[i];
        dlg.m_strItemName[i] = choice.names[i];
    }
    if (dlg.DoModal() != IDOK) return IDCANCEL;
    for (int i = 0; i < 8; ++i) choice.chosen[i] = dlg.m_bItem[i];
    choice.line = dlg.m_strPreview;
    return IDOK;
}

struct RegisterDialog {
    RegisterDialog() { RegisterFileFormatDialog(RunDialog); }
} const kRegisterDialog;

}  // namespace

CFileFormatDialog::CFileFormatDialog(CDialog* parent) : CDialog(IDD, parent) {
    SetWindowText("File Format Dialog");
    AddControl(0, ControlKind::Static, "File Format", {7, 9, 50, 17});
    AddControl(IDC_PREVIEW, ControlKind::Edit, "", {55, 7, 300, 19});
    for (int i = 0; i < 8; ++i) {
        int y = 26 + 14 * i;
        AddControl(kItemCheckIds[i], ControlKind::Check, "", {12, y, 22, y + 10}).enabled = false;
        AddControl(kItemNameIds[i], ControlKind::Static, "", {26, y + 1, 200, y + 9}).enabled = false;
        OnCommandId(kItemCheckIds[i], [this, i] { OnItemClicked(i); });
    }
    AddControl(IDOK, ControlKind::Button, "OK", {190, 142, 240, 156}, StyleDefault);
    AddControl(IDCANCEL, ControlKind::Button, "Cancel", {250, 142, 300, 156});
}

void CFileFormatDialog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PREVIEW, m_strPreview);
    for (int i = 0; i < 8; ++i) {
        DDX_Check(pDX, kItemCheckIds[i], m_bItem[i]);
        DDX_Text(pDX, kItemNameIds[i], m_strItemName[i]);
    }
}

BOOL CFileFormatDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int i = 0; i < 8; ++i) {
        EnableControl(kItemCheckIds[i], m_bAvailable[i] != 0);
        EnableControl(kItemNameIds[i], m_bAvailable[i] != 0);
    }
    RefreshPreview();
    return TRUE;
}

void CFileFormatDialog::RefreshPreview() {
    m_strPreview = m_strBase;
    for (int i = 0; i < 8; ++i) {
        if (!m_bItem[i]) continue;
        if (!m_strPreview.IsEmpty()) m_strPreview += ",";
        m_strPreview += m_strItemName[i];
    }
    SetDlgItemText(IDC_PREVIEW, m_strPreview);
}

void CFileFormatDialog::OnItemClicked(int item) {
    m_bItem[item] = !m_bItem[item];
    RefreshPreview();
}
