/*
 * Copies an int on Bind, lets the data exchange edit that copy, and writes it back only on Apply,
 * so the variable must live until then.
 */
#include "propsheet/BoundIntField.h"

#include "fw/ui/DataExchange.h"
#include "fw/ui/Dialog.h"

CBoundIntField::CBoundIntField(CDialog* dialog, UINT editId, UINT labelId)
    : CBoundControl(dialog, labelId), m_nEditId(editId) {}

void CBoundIntField::Bind(int* variable, UINT labelId, const char* labelKey) {
    SetLabel(labelId, labelKey);
    m_pVariable = variable;
    m_bBound = variable != nullptr;
    if (variable) m_nValue = *variable;
}

void CBoundIntField::Show() {
    CBoundControl::Show();
    m_pDialog->EnableControl(m_nEditId, m_bEnabled != 0);
}

void CBoundIntField::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, m_nEditId, m_nValue); }

int CBoundIntField::Apply() {
    // The flag is set only for a non-null variable, which makes the pointer usable below.
    if (!m_bBound) return 0;
    *m_pVariable = m_nValue;
    return 1;
}
