// The device messages and event reports the input and in/out sections answer alike.
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"

namespace {
bool IsSectionReportEvent(const CString& event) {
    return event == "ArrivedBox" || event == "AddBoxToNextDevice" || event == "ConditionChange";
}
}  // namespace

void CInOutputSectionCommon::DeliverToGateway(std::unique_ptr<CMessage> message) {
    void* target = nullptr;
    if (m_mapNamed1.Lookup(message->GetGateway(), target) && target) {
        static_cast<CGLElement*>(target)->ReceiveMessage(std::move(message));
        return;
    }
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(1, 1, this,
                             FormatString("%s: no receiver under gateway \"%s\"", message->GetCommand().c_str(),
                                          message->GetGateway().c_str()));
}

void CInOutputSectionCommon::HandleSectionMessage(std::unique_ptr<CMessage> message, CObList& subscriptions,
                                                  CObList& messages2,
                                                  const std::function<void(CGLElement*, CMessage&)>& prepare) {
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet") {
        CKorvexDoc* doc = GetDocument();
        if (!doc) return;
        CGLElement* load = command == "AddBox" ? doc->CreateBox() : doc->CreatePallet();
        if (!load) return;
        prepare(load, *message);
        if (!AcceptLoad(load)) doc->ScheduleDeletion(load);
    } else if (command == "GetValue") {
        FillVariableValues(this, *message);
        message->SetCommand("Answer(GetValue)");
        message->SetSender(GetName());
        DeliverToGateway(std::move(message));
    } else if (command == "SetValue") {
        HandleSetValueMessage(this, message);
    } else if (command == "SetReportEvent") {
        if (IsSectionReportEvent(message->GetReportEventName())) subscriptions.AddTail(message.release());
    } else if (command == "ResetMessage") {
        DeleteMessages(messages2);
        DeleteMessages(subscriptions);
    }
}

bool CInOutputSectionCommon::ServeSectionReports(CObList& subscriptions, const CString& event, CGLElement* load,
                                                 const std::function<void(CGLElement*, CMessage&)>& fill) {
    CObList snapshot;
    snapshot.AddTail(subscriptions);
    for (CObject* o : snapshot) {
        // A receiver may reset the subscriptions while a report is delivered.
        if (!subscriptions.Find(o)) continue;
        auto* subscription = static_cast<CMessage*>(o);
        if (subscription->GetReportEventName() != event) continue;
        if (event == "ConditionChange") {
            subscription->FillValuesFrom(*this);
            BOOL allMet = FALSE, report = FALSE;
            subscription->EvaluateReportConditions(allMet, report);
            if (!report) continue;
            std::unique_ptr<CMessage> copy = subscription->Copy();
            FillVariableValues(this, *copy);
            copy->SetCommand("ReportEvent");
            copy->SetSender(GetName());
            DeliverToGateway(std::move(copy));
        } else if (event == "ArrivedBox") {
            std::unique_ptr<CMessage> copy = subscription->Copy();
            copy->SetCommand("ReportEvent");
            copy->SetSender(GetName());
            if (load) {
                fill(load, *copy);
                copy->SetString("ArrivedElementName", load->GetName());
            }
            DeliverToGateway(std::move(copy));
            return true;
        }
    }
    return false;
}
