/*
 * Turns OK and Cancel into notifications posted to the owner, and falls back to the CDialog
 * handlers when there is no owner.
 */
#include "app/OwnerNotifyDlg.h"

#include "fw/ui/UiHost.h"

COwnerNotifyDlg::COwnerNotifyDlg(COwnerNotifyTarget* owner, UINT templateId)
    : CDialog(templateId), m_pOwner(owner) {}

// Uses m_pOwner unchecked, so callers must have tested it first.
void COwnerNotifyDlg::Notify(uintptr_t wParam) {
    m_pOwner->PostOwnerNotify(*GetHost(), WM_OWNER_NOTIFY, wParam);
}

void COwnerNotifyDlg::OnOK() {
    if (!m_pOwner) {
        CDialog::OnOK();
        return;
    }
    // When the data exchange fails, the owner is not told of OK.
    if (UpdateData(TRUE)) Notify(NOTIFY_OK);
}

void COwnerNotifyDlg::OnCancel() {
    if (!m_pOwner) {
        CDialog::OnCancel();
        return;
    }
    Notify(NOTIFY_CANCEL);
}
