#pragma once
// The block link of the customer socket gateway: the same as CThreadSocketCom except that message
// numbers run up to 999 (still written with five digits), and that right after a completed message
// is queued the receive thread calls the owner's receive hook (when there is one), under the
// process-wide lock "RecieveMsg from Message Device". The settings file is read from the folder
// the owner gives.
#include <functional>
#include <mutex>

#include "comm/ThreadSocketCom.h"

class CThreadSocketCom2 : public CThreadSocketCom {
public:
    using ReceiveHook = std::function<void(CThreadSocketCom2&)>;

    static constexpr const char* kReceiveLockName = "RecieveMsg from Message Device";

    CThreadSocketCom2(CGLElement* owner, ReceiveHook hook);
    CThreadSocketCom2(CGLElement* owner, ReceiveHook hook, const CString& settingsFolder);
    ~CThreadSocketCom2() override;

    // The lock the receive hook runs under; an owner that drains the queue elsewhere takes it too.
    static std::mutex& GetReceiveLock();

protected:
    int GetHighestMessageNumber() const override { return 999; }
    void OnMessageQueued() override;

private:
    ReceiveHook m_receiveHook;
};
