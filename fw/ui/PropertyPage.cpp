#include "fw/ui/PropertyPage.h"

#include "fw/ui/PropertySheet.h"

CPropertyPage::CPropertyPage(UINT templateId, const char* caption)
    : CDialog(templateId), m_strCaption(caption ? caption : "") {}

void CPropertyPage::SetModified(BOOL changed) {
    m_bModified = changed != FALSE;
    if (m_pSheet) m_pSheet->PageModified();
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}
