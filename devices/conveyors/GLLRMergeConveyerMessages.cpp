// The left/right merge conveyor's device messages: loads put on its right line by message, its
// named variables and their schemas, the reports to its condition subscribers, and its reset.
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/GLLRMergeConveyer.h"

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
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

void CGLLRMergeConveyer::ApplyLoadParameters(CGLElement* load, CMessage& message) {
    ApplyMessageToElement(nullptr, load, message);
}

void CGLLRMergeConveyer::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet") {
        if (!m_pDocument) return;
        CGLElement* load = command == "AddBox" ? m_pDocument->CreateBox() : m_pDocument->CreatePallet();
        ApplyLoadParameters(load, *message);
        // Put on the right line whatever carrier the new load names.
        load->SetParent(nullptr);
        if (!AcceptLoad(load)) m_pDocument->ScheduleDeletion(load);
    } else if (HandleConveyorValueMessage(*this, message, m_lstReportEvents, m_mapNamed1)) {
        return;
    } else if (command == "ResetMessage") {
        Reset();
    }
}

int CGLLRMergeConveyer::ReportEvent(CString eventName, CGLElement* /*load*/) {
    // Only the condition events are raised here; "ArrivedBox" and "AddBoxToNextDevice"
    // subscriptions are kept and saved but never served.
    if (eventName == "ConditionChange") ServeConditionReports(*this, m_lstReportEvents, m_mapNamed1);
    return 0;
}

BOOL CGLLRMergeConveyer::Reset() {
    for (CObList* list : {&m_lstMessages2, &m_lstReportEvents}) {
        for (CObject* o : *list) delete o;
        list->RemoveAll();
    }
    return 1;
}
