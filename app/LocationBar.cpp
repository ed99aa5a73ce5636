#include "app/LocationBar.h"

CLocationBar::CLocationBar() : CInitDialogBar(IDD) {
    SetWindowText("位置栏");
    AddControl(IDC_ABSOLUTE, ControlKind::Radio, "绝对位置", {}, StyleGroup);
    AddControl(IDC_RELATIVE, ControlKind::Radio, "相对位置");
    AddControl(IDC_REFERENCE_LABEL, ControlKind::Static, "设备名");
    AddControl(IDC_REFERENCE_NAME, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "X");
    AddControl(IDC_X, ControlKind::Edit);
    AddControl(IDC_UNIT_X, ControlKind::Static);
    AddControl(0, ControlKind::Static, "Y");
    AddControl(IDC_Y, ControlKind::Edit);
    AddControl(IDC_UNIT_Y, ControlKind::Static);
    AddControl(0, ControlKind::Static, "Z");
    AddControl(IDC_Z, ControlKind::Edit);
    AddControl(IDC_UNIT_Z, ControlKind::Static);
    AddControl(IDC_SETUP, ControlKind::Button, "Setup");
}
