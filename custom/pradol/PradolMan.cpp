#include "custom/pradol/PradolMan.h"

#include "core/Message.h"

KX_IMPLEMENT_DYNAMIC(CPradolMan, CGLElement)

CPradolMan::~CPradolMan() {
    while (!m_CommandQueue.IsEmpty()) delete static_cast<CMessage*>(m_CommandQueue.RemoveHead());
}

void CPradolMan::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_CommandQueue.AddTail(message.release());
}

CMessage* CPradolMan::GetQueuedCommand(int index) {
    POSITION pos = m_CommandQueue.FindIndex(index);
    return pos ? static_cast<CMessage*>(m_CommandQueue.GetAt(pos)) : nullptr;
}
