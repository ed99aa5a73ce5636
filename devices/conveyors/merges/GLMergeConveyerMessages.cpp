// The merge conveyor's device messages: loads put on its main line by message, its named variables
// and their schemas, the reports to its "ConditionChange" subscribers, and its reset. Replies and
// reports go to the element the first named-connection map holds under the message's gateway name.
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"

// ---- Named variables ------------------------------------------------------------------------------

CString CGLMergeConveyer::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

CString CGLMergeConveyer::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

int CGLMergeConveyer::GetValueByName(CString name, CMessageValue& value) {
    return GetMergeConveyorValue(*this, name, value, GetLoadCount());
}

int CGLMergeConveyer::SetValueByName(CString name, CMessageValue& value) {
    return SetMergeConveyorValue(*this, name, value);
}

// ---- Messages -------------------------------------------------------------------------------------

void CGLMergeConveyer::FillRequestedValues(CGLElement* element, CMessage& message) {
    ::FillRequestedValues(element, message);
}

void CGLMergeConveyer::ApplyLoadParameters(CGLElement* load, CMessage& message) {
    // Only the load's attributes: no document, so a list of further boxes makes nothing.
    ApplyMessageToElement(nullptr, load, message);
}

void CGLMergeConveyer::ReceiveMessage(std::unique_ptr<CMessage> message) {
    WakeUp();
    HandleMergeConveyorMessage(*this, std::move(message), m_lstReportEvents, m_mapNamed1,
                               [this](CGLElement* load, CMessage& m) { ApplyLoadParameters(load, m); });
}

int CGLMergeConveyer::ReportEvent(CString eventName, CGLElement* /*load*/) {
    // Only the condition events are raised here; "ArrivedBox" and "AddBoxToNextDevice"
    // subscriptions are kept and saved but never served.
    if (eventName == "ConditionChange") ServeConditionReports(*this, m_lstReportEvents, m_mapNamed1);
    return 0;
}

BOOL CGLMergeConveyer::Reset() {
    WakeUp();
    DeleteMessages(m_lstReportEvents);
    DeleteMessages(m_lstMessages2);
    return 1;
}
