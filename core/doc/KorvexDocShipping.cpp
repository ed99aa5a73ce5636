/*
 * Turns the current element's bank, bay and level plus the given exit number into one job message
 * and hands it to the element's parent.
 */
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/Message.h"

void CKorvexDoc::ShipPalletToExit(int exitNumber) {
    CGLElement* current = GetCurrentElement();
    // The parent takes the job, so without one the call ends silently.
    if (!current || !current->GetParent()) return;
    auto message = std::make_unique<CMessage>();
    message->SetInt("m_nCraneBankDestination", current->GetBank());
    message->SetInt("m_nCraneBayDestination", current->GetBay());
    message->SetInt("m_nCraneLevelDestination", current->GetLevel());
    message->SetInt("m_nMessageType", 6);
    message->SetInt("m_nCraneExitNO", exitNumber);
    message->SetInt("m_nPriority", 0);
    message->SetInt("m_nNyuSyukoMode", 3);
    current->GetParent()->AddJob(std::move(message));
}
