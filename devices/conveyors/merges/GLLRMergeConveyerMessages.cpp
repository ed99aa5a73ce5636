// The left/right merge conveyor's device messages: loads put on its right line by message, its
// named variables and their schemas, the reports to its condition subscribers, and its reset.
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"

CString CGLLRMergeConveyer::GetReadValueSchema(int* count) {
    *count = 4;
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER";
}

CString CGLLRMergeConveyer::GetWriteValueSchema(int* count) {
    *count = 2;
    return "Speed,FLOAT,Power,BOOL";
}

int CGLLRMergeConveyer::GetValueByName(CString name, CMessageValue& value) {
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    if (name == "EntrySpace") value.SetFloat(GetEntrySpace(nullptr, nullptr));
    else if (name == "ChildCount") value.SetFloat(float(GetLoadCount()));  // listed as INTEGER
    else return 0;
    return 1;
}

int CGLLRMergeConveyer::SetValueByName(CString name, CMessageValue& value) {
    WakeUp();
    return CElementParamCache::Instance().SetValueByName(this, name, value);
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
