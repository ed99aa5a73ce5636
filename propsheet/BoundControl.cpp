/*
 * Keeps a label and an enabled flag in memory until Show copies both into the dialog; SetLabel
 * alone changes nothing on screen.
 */
#include "propsheet/BoundControl.h"

#include "fw/ui/Dialog.h"
#include "text/DialogSupport.h"

CBoundControl::CBoundControl(CDialog* dialog, UINT controlId) : m_pDialog(dialog), m_nControlId(controlId) {}

void CBoundControl::SetLabel(UINT stringId, const char* key) {
    LoadStringOrError(m_strLabel, stringId, key);
    m_bEnabled = 1;
}

void CBoundControl::Show() {
    m_pDialog->EnableControl(m_nControlId, m_bEnabled != 0);
    m_pDialog->SetDlgItemText(m_nControlId, m_strLabel);
}
