#include "devices/cranes/CraneRetrievalRequest.h"

#include <memory>

#include "core/Message.h"
#include "devices/cranes/GLCrane.h"

bool CCraneRetrievalRequest::RequestLoad(const CString& sectionName, const CString& palletName) {
    CGLElement* pallet = m_pCrane ? m_pCrane->FindStoredLoadByName(palletName) : nullptr;
    if (!pallet) return false;
    QueueRetrieval(sectionName, pallet);
    return true;
}

void CCraneRetrievalRequest::QueueRetrieval(const CString& sectionName, CGLElement* pallet) {
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", pallet->GetBank());
    message->SetInt("m_nCraneBayDestination", pallet->GetBay());
    message->SetInt("m_nCraneLevelDestination", pallet->GetLevel());
    message->SetInt("m_nMessageType", 6);
    message->SetString("m_strIOSecitionName", sectionName);
    message->SetInt("m_nPriority", 0);
    m_pCrane->AddJob(std::move(message));
}
