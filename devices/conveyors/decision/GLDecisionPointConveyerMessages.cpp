// The decision-point conveyor's device messages: branch-report subscriptions and the reports they
// bring, its named values and their schemas, and its field of the periodic log line.
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"

namespace {

// Event type of the document's event log for a report and for a message without a receiver.
constexpr int kEventReport = 1;
constexpr int kEventLost = 2;

} // namespace

CString CGLDecisionPointConveyer::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

CString CGLDecisionPointConveyer::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

int CGLDecisionPointConveyer::GetValueByName(CString name, CMessageValue& value) {
    return GetMergeConveyorValue(*this, name, value, m_lstChildren.GetCount());
}

int CGLDecisionPointConveyer::SetValueByName(CString name, CMessageValue& value) {
    return SetMergeConveyorValue(*this, name, value);
}

void CGLDecisionPointConveyer::SendToGateway(std::unique_ptr<CMessage> message) {
    void* target = nullptr;
    if (m_mapNamed1.Lookup(message->GetGateway(), target) && target) {
        DeliverToGateway(std::move(message), m_mapNamed1);
        return;
    }
    if (m_pDocument)
        m_pDocument->LogElementEvent(1, kEventLost, this,
                                     " No Gateway " + message->GetGateway() + " For " + message->GetCommand());
}

void CGLDecisionPointConveyer::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    // Only subscriptions are understood; every other command ("GetValue", "SetValue" ...) is
    // dropped unanswered.
    if (message->GetCommand() != "SetReportEvent") return;
    if (message->GetReportEventName() == "FinishBranch") {
        m_lstReportEvents.AddTail(message.release());
        return;
    }
    message->SetCommand(FormatString("Error(%s)", "SetReportEvent"));
    message->SetString("ErrorInfo", "Unknown Report Event");
    message->SetDestination(message->GetSender());
    message->SetSender(m_strName);
    SendToGateway(std::move(message));
}

int CGLDecisionPointConveyer::ReportBranchEvent(CString eventName, CGLElement* load) {
    for (CObject* o : m_lstReportEvents) {
        auto* subscription = static_cast<CMessage*>(o);
        if (subscription->GetReportEventName() != eventName) continue;
        if (eventName != "FinishBranch") return 0;
        std::unique_ptr<CMessage> report = subscription->Copy();
        report->SetCommand("ReportEvent");
        report->SetSender(m_strName);
        // No load class gives a part type, branch status or part identifier of its own.
        const int partType = 0, branchStatus = 0;
        report->SetInt("PartType", partType);
        report->SetInt("BranchStatus", branchStatus);
        report->SetString("PartID", CString());
        SendToGateway(std::move(report));
        if (m_pDocument && m_pDocument->WantsEvent(kEventReport))
            m_pDocument->LogElementEvent(
                0, kEventReport, this,
                FormatString(" Report Event Finish Branch Branch Status %d", branchStatus) + load->GetName());
        return 1;
    }
    return 0;
}

void CGLDecisionPointConveyer::LogBoxCount() {
    if (m_pDocument)
        m_pDocument->AppendLogField(m_strName + "_BOX_COUNT" + "," + FormatString("%d", m_lstChildren.GetCount()));
}
