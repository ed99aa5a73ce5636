#include "comm/ThreadSocketCom2.h"

#include "comm/NamedProcessLock.h"

CThreadSocketCom2::CThreadSocketCom2(CGLElement* owner, ReceiveHook hook)
    : CThreadSocketCom(owner), m_receiveHook(std::move(hook)) {}

CThreadSocketCom2::CThreadSocketCom2(CGLElement* owner, ReceiveHook hook, const CString& settingsFolder)
    : CThreadSocketCom(owner, settingsFolder), m_receiveHook(std::move(hook)) {}

CThreadSocketCom2::~CThreadSocketCom2() {
    // The receive thread calls the hook: it ends before the hook goes.
    StopThreads();
}

std::mutex& CThreadSocketCom2::GetReceiveLock() {
    return NamedProcessLock(kReceiveLockName);
}

void CThreadSocketCom2::OnMessageQueued() {
    if (!m_receiveHook) return;
    std::lock_guard<std::mutex> lock(GetReceiveLock());
    m_receiveHook(*this);
}
