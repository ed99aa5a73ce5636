// The depalletizing station's device messages, its values and its "FinishDePalletizing" reports.
#include <memory>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/loads/DeviceMessageRoutines.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/PalletStationValues.h"

namespace {
// The one event a subscription may name here; ReceiveMessage answers others with an error.
const char* const kReportEvent = "FinishDePalletizing";
}  // namespace

// A reply or report goes to the element registered under the message's gateway name; without one
// it is deleted and the loss logged.
void CGLDePalletizingStation::SendToGateway(std::unique_ptr<CMessage> message) {
    SendToDeviceGateway(*this, std::move(message));
}

// The message is deleted on return unless a branch passes it on or stores it. A null message is
// ignored, and a command that matches no branch ends without a reply.
void CGLDePalletizingStation::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    CKorvexDoc* doc = GetDocument();
    if (command == "AddBox" || command == "AddPallet") {
        if (!doc) return;
        CGLElement* load = command == "AddBox" ? doc->CreateBox() : doc->CreatePallet();
        if (!load) return;
        ApplyMessageToNewLoad(load, *message);
        // The new load already belongs to the document, so one the station does not accept is
        // handed back for deletion.
        if (!AcceptLoad(load)) doc->ScheduleDeletion(load);
    } else if (command == "GetValue") {
        GetValueFromMessage(std::move(message));
    } else if (command == "SetValue") {
        SetValueFromMessage(std::move(message));
    } else if (command == "SetReportEvent") {
        if (message->GetReportEventName() == kReportEvent) {
            // The list holds raw pointers, so ownership leaves the smart pointer here.
            // ResetMessage clears the stored subscriptions.
            m_lstReportEvents.AddTail(message.release());
        } else {
            message->SetString("ErrorInfo", "Unknown Report Event");
            // The command was copied out earlier, so it can still be read although the message is
            // moved in the same call.
            ReplyToDeviceGateway(*this, std::move(message), "Error(" + command + ")");
        }
    } else if (command == "ResetMessage") {
        DeleteSubscriptions();
    }
}

void CGLDePalletizingStation::ApplyMessageToNewLoad(CGLElement* load, const CMessage& message) {
    ApplyMessageToElement(GetDocument(), load, message);
}

void CGLDePalletizingStation::GetValueFromMessage(std::unique_ptr<CMessage> message) {
    AnswerPalletStationValues(*this, std::move(message), "DePalletCount", m_nDePalletCount);
}

void CGLDePalletizingStation::SetValueFromMessage(std::unique_ptr<CMessage> message) {
    ApplyPalletStationSettings(*this, std::move(message), "DePalletCount",
                               [this](int count) { m_nDePalletCount = count; });
}

// Sends one report for each subscription the helper picks for the event.
int CGLDePalletizingStation::RaiseReportEvent(const CString& event, CGLElement* load) {
    return ForEachSubscription(m_lstReportEvents, event,
                               [&](const CMessage& subscription) { SendReportEvent(subscription, event, load); });
}

void CGLDePalletizingStation::SendReportEvent(const CMessage& subscription, const CString& /*event*/,
                                              CGLElement* load) {
    // The report is a copy, so the subscription stays unchanged and can serve the next event.
    SendReportCopy(*this, subscription, [&](CMessage& report) { FillReportValues(load, report); });
}

void CGLDePalletizingStation::FillReportValues(CGLElement* load, CMessage& message) {
    ForEachMessageValue(message, [&](const CString& name, CMessageValue* value) {
        // The load answers first; the station's count is used only when there is no load or it
        // does not know the name. A name neither knows keeps the value it came with.
        if (load && GetElementValueByName(name, load, *value)) return;
        if (name == "DePalletCount") value->SetInt(m_nDePalletCount);
    });
}

int CGLDePalletizingStation::GetValueByName(CString name, CMessageValue& value) {
    // Takes the same name and field as the "DePalletCount" answer of GetValueFromMessage, so both
    // give one number.
    return PalletStationValueByName(*this, name, value, "DePalletCount", m_nDePalletCount);
}

CString CGLDePalletizingStation::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

CString CGLDePalletizingStation::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }
