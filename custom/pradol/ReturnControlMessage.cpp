/*
 * Gives a shipping request back to its sender, first moving it out of the caller's pointer so that
 * each later return either has delivered the message or deletes it.
 */
#include "custom/pradol/ReturnControlMessage.h"

#include "core/GLElement.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"

void ReturnControlMessage(CKorvexDoc* document, std::unique_ptr<CMessage>& message) {
    if (!message) return;
    std::unique_ptr<CMessage> taken = std::move(message);
    const CString command = taken->GetCommand();
    if (command != "SHIP_PALLET" && command != "SHIP_BYCODE" && command != "SHIPPING_FROM_RACK") return;
    CGLElement* sender = document ? document->FindElementByName(taken->GetSender()) : nullptr;
    if (sender) sender->ReceiveMessage(std::move(taken));
}
