#include "fw/ui/ComboBox.h"

#include "fw/ui/Dialog.h"

void CComboBox::Attach(CDialog* dialog, UINT controlId) {
    m_pDialog = dialog;
    m_nControlId = controlId;
}

DWORD CComboBox::GetStyle() const {
    const DialogControl* c = m_pDialog ? m_pDialog->GetControl(m_nControlId) : nullptr;
    if (!c || c->kind != ControlKind::Combo) return 0;
    if (c->Has(StyleDropList)) return CBS_DROPDOWNLIST;
    if (c->Has(StyleSimpleCombo)) return CBS_SIMPLE;
    return CBS_DROPDOWN;
}

void CComboBox::GetWindowText(CString& text) const {
    text = m_pDialog ? m_pDialog->GetDlgItemText(m_nControlId) : CString();
}

int CComboBox::GetCount() const { return m_pDialog ? m_pDialog->GetItemCount(m_nControlId) : 0; }

int CComboBox::GetCurSel() const {
    int index = m_pDialog ? m_pDialog->GetCurSel(m_nControlId) : CB_ERR;
    return (index >= 0 && index < GetCount()) ? index : CB_ERR;
}

int CComboBox::GetLBText(int index, CString& text) const {
    text.Empty();
    if (index < 0 || index >= GetCount()) return CB_ERR;
    text = m_pDialog->GetItemText(m_nControlId, index);
    return text.GetLength();
}
