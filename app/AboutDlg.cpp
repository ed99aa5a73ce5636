#include "app/AboutDlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) {
    SetWindowText("关于 Korvex");
    // The controls stand where the dialog's template puts them: the window is wide enough for its
    // whole title.
    AddControl(IDC_PRODUCT_TEXT, ControlKind::Static, "Korvex 1.0 版", {40, 10, 159, 18});
    AddControl(IDC_COPYRIGHT_TEXT, ControlKind::Static, "Korvex 仓储物流仿真", {40, 25, 159, 33});
    AddControl(IDOK, ControlKind::Button, "确定", {178, 7, 228, 21}, StyleDefault);
}
