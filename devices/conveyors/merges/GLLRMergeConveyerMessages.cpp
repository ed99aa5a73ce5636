// The left/right merge conveyor's device messages: loads put on its right line by message, its
// named variables and their schemas, the reports to its condition subscribers, and its reset.
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"

CString CGLLRMergeConveyer::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

CString CGLLRMergeConveyer::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

int CGLLRMergeConveyer::GetValueByName(CString name, CMessageValue& value) {
    return GetMergeConveyorValue(*this, name, value, GetLoadCount());
}

int CGLLRMergeConveyer::SetValueByName(CString name, CMessageValue& value) {
    return SetMergeConveyorValue(*this, name, value);
}

void CGLLRMergeConveyer::ApplyLoadParameters(CGLElement* load, CMessage& message) {
    ApplyMessageToElement(nullptr, load, message);
}

void CGLLRMergeConveyer::ReceiveMessage(std::unique_ptr<CMessage> message) {
    WakeUp();
    HandleMergeConveyorMessage(*this, std::move(message), m_lstReportEvents, m_mapNamed1,
                               [this](CGLElement* load, CMessage& m) { ApplyLoadParameters(load, m); });
}

int CGLLRMergeConveyer::ReportEvent(CString eventName, CGLElement* /*load*/) {
    // Only the condition events are raised here; "ArrivedBox" and "AddBoxToNextDevice"
    // subscriptions are kept and saved but never served.
    if (eventName == "ConditionChange") ServeConditionReports(*this, m_lstReportEvents, m_mapNamed1);
    return 0;
}

BOOL CGLLRMergeConveyer::Reset() {
    WakeUp();
    DeleteMessages(m_lstMessages2);
    DeleteMessages(m_lstReportEvents);
    return 1;
}
