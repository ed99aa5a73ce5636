// Message routines shared by the stations, the crane and the shuttle warehouse.
#include "devices/loads/DeviceMessageRoutines.h"

#include "core/GLElement.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"

// Parameters without a value object are skipped. The walk holds a position in the message, so the
// visitor must not remove parameters while it runs.
void ForEachMessageValue(const CMessage& message, const std::function<void(const CString&, CMessageValue*)>& visit) {
    for (POSITION pos = message.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message.GetNextParameter(pos, name, value);
        if (value) visit(name, value);
    }
}

// Takes over the message. When the device has no link under the gateway's name, the failure is
// logged if there is a document, and the message is destroyed on return.
void SendToDeviceGateway(CGLElement& device, std::unique_ptr<CMessage> message) {
    void* target = nullptr;
    if (device.GetNamedLinks1().Lookup(message->GetGateway(), target) && target) {
        DeliverToGateway(std::move(message), device.GetNamedLinks1());
        return;
    }
    if (CKorvexDoc* doc = device.GetDocument())
        doc->LogElementEvent(1, 2, &device, " No Gateway " + message->GetGateway() + " For " + message->GetCommand());
}

void ReplyToDeviceGateway(CGLElement& device, std::unique_ptr<CMessage> message, const CString& command) {
    message->SetCommand(command);
    // The old sender must become the destination before the next line overwrites it with the
    // device's name.
    message->SetDestination(message->GetSender());
    message->SetSender(device.GetName());
    SendToDeviceGateway(device, std::move(message));
}

void ApplyValueSettings(CGLElement& device, std::unique_ptr<CMessage> message, const CString& errorCommand,
                        const std::function<bool(const CString&, CMessageValue*)>& apply) {
    bool failed = false;
    CStringList applied;
    // Rejected values are overwritten in place and accepted names only collected. If one of two
    // settings is rejected, the reply carries just that one, marked "UnknownParameter"; if both
    // are accepted, no reply is sent.
    ForEachMessageValue(*message, [&](const CString& name, CMessageValue* value) {
        if (apply(name, value)) {
            applied.AddTail(name);
            return;
        }
        value->SetString("UnknownParameter");
        failed = true;
    });
    for (const CString& name : applied) message->RemoveParameter(name);
    if (failed) ReplyToDeviceGateway(device, std::move(message), errorCommand);
}

// The result is a flag, not a count: three matching subscriptions call send three times and still
// give 1.
int ForEachSubscription(const CObList& subscriptions, const CString& event,
                        const std::function<void(const CMessage&)>& send) {
    int sent = 0;
    for (CObject* o : subscriptions) {
        const auto* subscription = static_cast<const CMessage*>(o);
        if (subscription->GetReportEventName() != event) continue;
        send(*subscription);
        sent = 1;
    }
    return sent;
}

std::unique_ptr<CMessage> MakeReportCopy(CGLElement& device, const CMessage& subscription,
                                         const std::function<void(CMessage&)>& fill) {
    std::unique_ptr<CMessage> report = subscription.Copy();
    // Set before fill, which may therefore replace the command; the sender is set after it and
    // cannot be changed there.
    report->SetCommand("ReportEvent");
    fill(*report);
    report->SetSender(device.GetName());
    return report;
}

void SendReportCopy(CGLElement& device, const CMessage& subscription, const std::function<void(CMessage&)>& fill) {
    SendToDeviceGateway(device, MakeReportCopy(device, subscription, fill));
}

// A message without the list is ignored, and so are items without a sub-message. The handler owns
// each message it gets, in list order.
void ForEachListedCommand(const CMessage& message, const std::function<void(std::unique_ptr<CMessage>)>& handle) {
    CMessageValue* list = message.GetValueObject("CommandList");
    if (!list) return;
    for (POSITION pos = list->GetListHeadPosition(); pos;)
        if (std::unique_ptr<CMessage> item = list->GetNextListItem(pos)->GetSubMessage()) handle(std::move(item));
}

void RecordExecutedUpdate(std::unique_ptr<CMessage> message, WorkUpdateMap& pending, WorkUpdateMap& executed) {
    // The id is copied out first, because the message is moved into the map below. A repeated id
    // replaces and destroys the earlier message.
    const std::string id = message->GetString("WorkID").str();
    pending.erase(id);
    executed[id] = std::move(message);
}

// The map keeps ownership, so the pointer is good only until that entry is replaced or erased.
CMessage* FindExecutedUpdate(const WorkUpdateMap& executed, const CString& workId) {
    auto found = executed.find(workId.str());
    return found == executed.end() ? nullptr : found->second.get();
}
