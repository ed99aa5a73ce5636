#pragma once
// COwnerNotifyTarget: whoever keeps an owner-notify box (a modeless box that reports OK and Cancel
// to its owner instead of closing, and leaves it to the owner when its window goes). The owner
// receives the box's report as a posted message; a report still on its way when the owner is
// deleted is dropped, as a message posted to a window that is gone.
#include <cstdint>
#include <memory>

#include "fw/Types.h"

class UiHost;

class COwnerNotifyTarget {
public:
    // The box's private message; wParam 1 for OK, 2 for Cancel.
    enum : UINT { WM_OWNER_NOTIFY = 0x400 + 10, NOTIFY_OK = 1, NOTIFY_CANCEL = 2 };

    COwnerNotifyTarget();
    virtual ~COwnerNotifyTarget();
    COwnerNotifyTarget(const COwnerNotifyTarget&) = delete;
    COwnerNotifyTarget& operator=(const COwnerNotifyTarget&) = delete;

    virtual void OnOwnerNotify(UINT message, uintptr_t wParam) = 0;
    // Hands the message to OnOwnerNotify later, from the event loop of the given host.
    void PostOwnerNotify(UiHost& host, UINT message, uintptr_t wParam);

private:
    std::shared_ptr<COwnerNotifyTarget*> m_self;
};
