/*
 * Shows a device's position in three fields and keeps what the user types there in members.
 * Refresh puts the document's values into the control texts through ShowValue, while edits travel
 * back through UpdateData when a field loses the focus. m_bAbsolute chooses between plain
 * coordinates and offsets from the device named in m_strReferenceName. The Setup button does
 * nothing until SetOwnerFrame has supplied a frame.
 */
#include "app/LocationBar.h"

#include "app/MainFrame.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/DataExchange.h"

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

    OnCommandId(IDC_ABSOLUTE, [this] { OnAbsolute(); });
    OnCommandId(IDC_RELATIVE, [this] { OnRelative(); });
    OnCommandId(IDC_SETUP, [this] { OnSetup(); });
    // Kept current on each change, since Refresh looks the reference up by this member and not by
    // the field's text.
    OnChangeId(IDC_REFERENCE_NAME, [this] { m_strReferenceName = GetDlgItemText(IDC_REFERENCE_NAME); });
    for (UINT id : {UINT(IDC_X), UINT(IDC_Y), UINT(IDC_Z)}) OnKillFocusId(id, [this] { UpdateData(TRUE); });
}

void CLocationBar::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_REFERENCE_NAME, m_strReferenceName);
    DDX_Text(pDX, IDC_X, m_fX);
    // The Z and Y controls are crossed with the members here and crossed the same way in Refresh;
    // changing one place alone would exchange the two values.
    DDX_Text(pDX, IDC_Z, m_fY);
    DDX_Text(pDX, IDC_Y, m_fZ);
}

BOOL CLocationBar::OnInitBar() {
    UpdateData(FALSE);
    m_bAbsolute = 1;
    CheckRadioButton(IDC_ABSOLUTE, IDC_RELATIVE, IDC_ABSOLUTE);
    EnableReferenceName(false);
    for (UINT id : {UINT(IDC_UNIT_X), UINT(IDC_UNIT_Y), UINT(IDC_UNIT_Z)}) SetDlgItemText(id, "mm");
    for (UINT id : {UINT(IDC_X), UINT(IDC_Y), UINT(IDC_Z)}) SetDlgItemText(id, "0.000");
    return TRUE;
}

void CLocationBar::EnableReferenceName(bool enable) {
    EnableControl(IDC_REFERENCE_NAME, enable);
    EnableControl(IDC_REFERENCE_LABEL, enable);
}

void CLocationBar::OnAbsolute() {
    m_bAbsolute = 1;
    CheckRadioButton(IDC_ABSOLUTE, IDC_RELATIVE, IDC_ABSOLUTE);
    EnableReferenceName(false);
}

void CLocationBar::OnRelative() {
    m_bAbsolute = 0;
    CheckRadioButton(IDC_ABSOLUTE, IDC_RELATIVE, IDC_RELATIVE);
    EnableReferenceName(true);
    for (UINT id : {UINT(IDC_X), UINT(IDC_Y), UINT(IDC_Z)}) SetDlgItemText(id, "0.000");
}

void CLocationBar::OnSetup() {
    if (m_pOwnerFrame) m_pOwnerFrame->GetModel().commands.Execute(CKorvexDoc::ID_LOCATION_SETUP);
}

// Rounding can leave a minus sign on zero: -0.0004 formats as "-0.000". Only the control's text
// changes here; m_fX, m_fY and m_fZ follow at the next UpdateData(TRUE).
void CLocationBar::ShowValue(UINT id, double displayValue) {
    CString text;
    text.Format("%.3f", displayValue);
    if (text == "-0.000") text = "0.000";
    SetDlgItemText(id, text);
}

void CLocationBar::Refresh(CKorvexDoc* doc) {
    CGLElement* element = doc && doc->GetSelectedCount() ? doc->GetCurrentElement() : nullptr;
    if (!element) return;
    // A group member stands for its group, unless the document edits inside groups.
    if (element->IsGrouped() && !doc->IsEditInsideGroup())
        if (auto* group = DynamicDownCast<CGLGroup>(element->GetGroup())) element = group->GetTopGroup();
    if (m_bAbsolute) {
        // Absolute mode also records the device as the next reference, so after a switch to
        // relative the offsets are taken from the device shown last until another name is typed.
        m_strReferenceName = element->GetName();
        SetDlgItemText(IDC_REFERENCE_NAME, m_strReferenceName);
        ShowValue(IDC_X, doc->LengthToDisplayUnit(element->GetX()));
        ShowValue(IDC_Z, doc->LengthToDisplayUnit(element->GetY()));
        ShowValue(IDC_Y, doc->LengthToDisplayUnit(element->GetZ()));
        return;
    }
    CGLElement* reference = doc->FindElementByName(m_strReferenceName);
    if (!reference) return;
    // The difference is taken first and then converted: x 2500 against a reference at 1000 passes
    // 1500 to the conversion. The reference is used as found, without the group step above.
    ShowValue(IDC_X, doc->LengthToDisplayUnit(element->GetX() - reference->GetX()));
    ShowValue(IDC_Z, doc->LengthToDisplayUnit(element->GetY() - reference->GetY()));
    ShowValue(IDC_Y, doc->LengthToDisplayUnit(element->GetZ() - reference->GetZ()));
}

void CLocationBar::OnUnitsChanged(CKorvexDoc* doc) {
    if (doc) {
        const CString unit = doc->GetLengthUnitName();
        for (UINT id : {UINT(IDC_UNIT_X), UINT(IDC_UNIT_Y), UINT(IDC_UNIT_Z)}) SetDlgItemText(id, unit);
    }
    Refresh(doc);
}
