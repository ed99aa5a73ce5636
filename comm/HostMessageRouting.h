#pragma once
// What the host gateways (the message device, the customer gateways) share in handling the
// messages of their host: taking the texts the link received, delivering a message to the element
// it names, sending back a message for a name nobody has, and the loads and entry space a host
// asks for.
#include <memory>
#include <vector>

#include "fw/String.h"

class CGLElement;
class CKorvexDoc;
class CMessage;
class CThreadSocketCom;

// Every text the link has received, oldest first, taken under the gateways' receive lock, each
// parsed without its 11-character block header (a text that does not read completely gives what
// was read).
std::vector<std::unique_ptr<CMessage>> TakeReceivedMessages(CThreadSocketCom& link);

// The element the message names: one linked to the gateway under that name, else one of the
// gateway's document (not the gateway itself), which is then linked with the gateway both ways.
// It receives the message and the answer is true; false (the message kept) when there is none.
bool DeliverToNamedElement(CGLElement& gateway, std::unique_ptr<CMessage>& message);

// The message goes back through the gateway as "Error(<command>)" with "ErrorInfo" "UnknownDevice".
void ReturnUnknownDevice(CGLElement& gateway, std::unique_ptr<CMessage> message);

// A box, pallet or car made in the document for "AddBox", "AddPallet" or "AddCar"; null for any
// other command or without a document.
CGLElement* CreateHostLoad(CKorvexDoc* document, const CString& command);

// The message's "EntrySpace" becomes the next device's entry space; it goes back through the
// gateway as "Return(GetValue)" from "NEXT_DEVICE".
void AnswerNextDeviceEntrySpace(CGLElement& gateway, std::unique_ptr<CMessage> message);
