#include "fw/ui/OwnerNotifyTarget.h"

#include "fw/ui/UiHost.h"

COwnerNotifyTarget::COwnerNotifyTarget() : m_self(std::make_shared<COwnerNotifyTarget*>(this)) {}

COwnerNotifyTarget::~COwnerNotifyTarget() = default;

void COwnerNotifyTarget::PostOwnerNotify(UiHost& host, UINT message, uintptr_t wParam) {
    std::weak_ptr<COwnerNotifyTarget*> self = m_self;
    host.Post([self, message, wParam] {
        if (auto owner = self.lock()) (*owner)->OnOwnerNotify(message, wParam);
    });
}
