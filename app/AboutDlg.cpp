#include "app/AboutDlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {
    SetWindowText("关于 Korvex");
    AddControl(IDC_PRODUCT_TEXT, ControlKind::Static, "Korvex 1.0 版");
    AddControl(IDC_COPYRIGHT_TEXT, ControlKind::Static, "Korvex 仓储物流仿真");
    AddControl(IDOK, ControlKind::Button, "确定", {}, StyleDefault);
}
