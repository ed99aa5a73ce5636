#pragma once
// The message routines the palletizing and depalletizing stations share with the crane and the
// shuttle warehouse: walking a message's values, replies through the device's gateway, value
// settings, report copies of a subscription, command lists and executed work updates.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "fw/List.h"
#include "fw/String.h"

class CGLElement;
class CMessage;
class CMessageValue;

// visit(name, value) for every parameter of the message that carries a value, in parameter order.
void ForEachMessageValue(const CMessage& message, const std::function<void(const CString&, CMessageValue*)>& visit);

// The message goes to the element the device's first named-link map holds under the message's
// gateway name; without one it is deleted and the loss logged (" No Gateway <gateway> For
// <command>").
void SendToDeviceGateway(CGLElement& device, std::unique_ptr<CMessage> message);
// The message becomes the reply command, addressed to its old sender with the device as sender,
// and goes out as SendToDeviceGateway.
void ReplyToDeviceGateway(CGLElement& device, std::unique_ptr<CMessage> message, const CString& command);

// "SetValue": apply(name, value) for every parameter with a value; the names it takes leave the
// message, the others get the STRING "UnknownParameter". When any was refused, the message goes
// back as errorCommand (ReplyToDeviceGateway); else it is deleted.
void ApplyValueSettings(CGLElement& device, std::unique_ptr<CMessage> message, const CString& errorCommand,
                        const std::function<bool(const CString&, CMessageValue*)>& apply);

// send(subscription) for every subscription of the list to the event; 1 when there was one.
int ForEachSubscription(const CObList& subscriptions, const CString& event,
                        const std::function<void(const CMessage&)>& send);
// A copy of the subscription as "ReportEvent", filled by fill, with the device as sender (the
// subscription stays with its list).
std::unique_ptr<CMessage> MakeReportCopy(CGLElement& device, const CMessage& subscription,
                                         const std::function<void(CMessage&)>& fill);
// The report copy sent as SendToDeviceGateway.
void SendReportCopy(CGLElement& device, const CMessage& subscription, const std::function<void(CMessage&)>& fill);

// Whether the name is one of the names.
template <std::size_t N>
bool IsNameAmong(const CString& name, const char* const (&names)[N]) {
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

// "CommandList": handle(item) for every sub-message of the message's list "CommandList", in list
// order; nothing without the list.
void ForEachListedCommand(const CMessage& message, const std::function<void(std::unique_ptr<CMessage>)>& handle);

// The work updates a device waits for, and those executed, by work id.
using WorkUpdateMap = std::map<std::string, std::unique_ptr<CMessage>>;
// "ExecUpdateEvent": its work ("WorkID") no longer waits; the message is kept as the work's
// executed update.
void RecordExecutedUpdate(std::unique_ptr<CMessage> message, WorkUpdateMap& pending, WorkUpdateMap& executed);
// The executed update of the work, or null.
CMessage* FindExecutedUpdate(const WorkUpdateMap& executed, const CString& workId);
