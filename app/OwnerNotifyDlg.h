#pragma once
// COwnerNotifyDlg: a modeless box that tells its owner about OK and Cancel instead of closing; the
// owner decides when to destroy it. Without an owner it behaves as a plain dialog.
#include <cstdint>

#include "fw/ui/Dialog.h"

// Whoever keeps an owner-notify box.
class COwnerNotifyTarget {
public:
    virtual ~COwnerNotifyTarget() = default;
    virtual void OnOwnerNotify(UINT message, uintptr_t wParam) = 0;
};

class COwnerNotifyDlg : public CDialog {
public:
    enum : UINT { WM_OWNER_NOTIFY = 0x400 + 10, NOTIFY_OK = 1, NOTIFY_CANCEL = 2 };

    explicit COwnerNotifyDlg(COwnerNotifyTarget* owner, UINT templateId = 0);
    void OnOK() override;
    void OnCancel() override;

private:
    void Notify(uintptr_t wParam);
    COwnerNotifyTarget* m_pOwner;
};
