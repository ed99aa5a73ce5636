// The depalletizing station's device messages, its values and its "FinishDePalletizing" reports.
#include <memory>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ElementParamCache.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/GLDePalletizingStation.h"

namespace {
const char* const kReportEvent = "FinishDePalletizing";
}  // namespace

// A reply or report goes to the element registered under the message's gateway name; without one
// it is deleted and the loss logged.
void CGLDePalletizingStation::SendToGateway(std::unique_ptr<CMessage> message) {
    void* target = nullptr;
    if (GetNamedLinks1().Lookup(message->GetGateway(), target) && target) {
        DeliverToGateway(std::move(message), GetNamedLinks1());
        return;
    }
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(1, 2, this, " No Gateway " + message->GetGateway() + " For " + message->GetCommand());
}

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
        if (!AcceptLoad(load)) doc->ScheduleDeletion(load);
    } else if (command == "GetValue") {
        GetValueFromMessage(std::move(message));
    } else if (command == "SetValue") {
        SetValueFromMessage(std::move(message));
    } else if (command == "SetReportEvent") {
        if (message->GetReportEventName() == kReportEvent) {
            m_lstReportEvents.AddTail(message.release());
        } else {
            message->SetString("ErrorInfo", "Unknown Report Event");
            message->SetCommand("Error(" + command + ")");
            message->SetDestination(message->GetSender());
            message->SetSender(GetName());
            SendToGateway(std::move(message));
        }
    } else if (command == "ResetMessage") {
        DeleteSubscriptions();
    }
}

void CGLDePalletizingStation::ApplyMessageToNewLoad(CGLElement* load, const CMessage& message) {
    ApplyMessageToElement(GetDocument(), load, message);
}

void CGLDePalletizingStation::GetValueFromMessage(std::unique_ptr<CMessage> message) {
    for (POSITION pos = message->GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message->GetNextParameter(pos, name, value);
        if (!value) continue;
        if (name == "Speed") value->SetFloat(GetSpeed());
        else if (name == "EntrySpace") value->SetFloat(GetEntrySpace(nullptr, nullptr));
        else if (name == "Power") value->SetBool(GetPower());
        else if (name == "DePalletCount") value->SetInt(m_nDePalletCount);
        else if (name == "ChildCount") value->SetFloat(float(m_lstChildren.GetCount()));
    }
    message->SetCommand("Answer(GetValue)");
    message->SetSender(GetName());
    SendToGateway(std::move(message));
}

void CGLDePalletizingStation::SetValueFromMessage(std::unique_ptr<CMessage> message) {
    bool failed = false;
    CStringList applied;
    for (POSITION pos = message->GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message->GetNextParameter(pos, name, value);
        if (!value) continue;
        if (name == "Speed") ChangeSpeed(float(value->GetFloat()));
        else if (name == "Power") SetPower(value->GetBool());
        else if (name == "DePalletCount") m_nDePalletCount = value->GetInt();
        else {
            value->SetString("UnknownParameter");
            failed = true;
            continue;
        }
        applied.AddTail(name);
    }
    for (const CString& name : applied) message->RemoveParameter(name);
    if (!failed) return;
    message->SetCommand("Answer(SetValue(ERROR))");
    message->SetDestination(message->GetSender());
    message->SetSender(GetName());
    SendToGateway(std::move(message));
}

int CGLDePalletizingStation::RaiseReportEvent(const CString& event, CGLElement* load) {
    int sent = 0;
    for (CObject* o : m_lstReportEvents) {
        auto* subscription = static_cast<CMessage*>(o);
        if (subscription->GetReportEventName() != event) continue;
        SendReportEvent(*subscription, event, load);
        sent = 1;
    }
    return sent;
}

void CGLDePalletizingStation::SendReportEvent(const CMessage& subscription, const CString& /*event*/,
                                              CGLElement* load) {
    std::unique_ptr<CMessage> report = subscription.Copy();
    report->SetCommand("ReportEvent");
    FillReportValues(load, *report);
    report->SetSender(GetName());
    SendToGateway(std::move(report));
}

void CGLDePalletizingStation::FillReportValues(CGLElement* load, CMessage& message) {
    for (POSITION pos = message.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        message.GetNextParameter(pos, name, value);
        if (!value) continue;
        if (load && GetElementValueByName(name, load, *value)) continue;
        if (name == "DePalletCount") value->SetInt(m_nDePalletCount);
    }
}

int CGLDePalletizingStation::GetValueByName(CString name, CMessageValue& value) {
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    if (name == "EntrySpace") value.SetFloat(GetEntrySpace(nullptr, nullptr));
    else if (name == "ChildCount") value.SetFloat(float(m_lstChildren.GetCount()));
    else if (name == "Power") value.SetBool(GetPower());
    else if (name == "DePalletCount") value.SetInt(m_nDePalletCount);
    else return 0;
    return 1;
}

CString CGLDePalletizingStation::GetWriteValueSchema(int* count) {
    *count = 2;
    return "Speed,FLOAT,Power,BOOL";
}

CString CGLDePalletizingStation::GetReadValueSchema(int* count) {
    *count = 4;
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER";
}
