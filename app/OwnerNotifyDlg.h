#pragma once
// COwnerNotifyDlg: a modeless box that tells its owner about OK and Cancel instead of closing; the
// owner decides when to destroy it. Without an owner it behaves as a plain dialog.
#include <cstdint>

#include "fw/ui/Dialog.h"
#include "fw/ui/OwnerNotifyTarget.h"

class COwnerNotifyDlg : public CDialog {
public:
    enum : UINT {
        WM_OWNER_NOTIFY = COwnerNotifyTarget::WM_OWNER_NOTIFY,
        NOTIFY_OK = COwnerNotifyTarget::NOTIFY_OK,
        NOTIFY_CANCEL = COwnerNotifyTarget::NOTIFY_CANCEL,
    };

    explicit COwnerNotifyDlg(COwnerNotifyTarget* owner, UINT templateId = 0);
    void OnOK() override;
    void OnCancel() override;

private:
    void Notify(uintptr_t wParam);
    COwnerNotifyTarget* m_pOwner;
};
