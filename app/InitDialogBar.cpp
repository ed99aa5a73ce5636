/*
 * Create and OnInitDialog both lead to OnInitBar, sharing one flag that marks it as run.
 */
#include "app/InitDialogBar.h"

BOOL CInitDialogBar::Create(CDialog* parent, UINT templateId, DWORD style, UINT barId) {
    if (m_bBarCreated || templateId == 0) return FALSE;
    m_nTemplateId = templateId;
    // A null parent keeps the earlier one.
    if (parent) m_pParent = parent;
    m_dwBarStyle = style;
    m_nBarId = barId;
    m_bBarCreated = true;
    // Set before OnInitBar, so a later OnInitDialog skips it even if it failed.
    m_bInitialised = true;
    return OnInitBar() ? TRUE : FALSE;
}

BOOL CInitDialogBar::OnInitBar() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CInitDialogBar::OnInitDialog() {
    if (m_bInitialised) return TRUE;
    m_bInitialised = true;
    return OnInitBar();
}
