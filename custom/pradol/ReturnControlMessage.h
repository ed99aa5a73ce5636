#pragma once
// Sending a controller's request back: a warehouse that cannot carry out a shipping request (or a
// shuttle whose shipping job failed) returns the message to the element that sent it.
#include <memory>

class CKorvexDoc;
class CMessage;

// The element named by the message's sender gets the message (its ReceiveMessage) when the command
// is "SHIP_PALLET", "SHIP_BYCODE" or "SHIPPING_FROM_RACK" and the element exists in the document;
// otherwise the message is deleted. The pointer is empty afterwards; an empty one does nothing.
void ReturnControlMessage(CKorvexDoc* document, std::unique_ptr<CMessage>& message);
