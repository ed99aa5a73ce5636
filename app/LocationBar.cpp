#include "app/LocationBar.h"

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"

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

void CLocationBar::Refresh(CKorvexDoc* doc) {
    CGLElement* element = doc && doc->GetSelectedCount() ? doc->GetCurrentElement() : nullptr;
    if (!element) return;
    auto show = [this, doc](UINT id, float metres) {
        CString text;
        text.Format("%.3f", doc->LengthToDisplayUnit(metres));
        if (text == "-0.000") text = "0.000";
        SetDlgItemText(id, text);
    };
    SetDlgItemText(IDC_REFERENCE_NAME, element->GetName());
    show(IDC_X, element->GetX());
    show(IDC_Y, element->GetY());
    show(IDC_Z, element->GetZ());
}
