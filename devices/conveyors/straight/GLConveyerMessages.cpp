// The straight conveyor's device messages: loads put on it by message, its named variables and
// their schemas, and the reports to the subscribers of its events. Replies and reports go to the
// element the first named-connection map holds under the message's gateway name.
#include <algorithm>

#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/conveyors/straight/GLConveyer.h"


// ---- Named variables ------------------------------------------------------------------------------

CString CGLConveyer::GetReadValueSchema(int* count) {
    *count = 7;
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER,RemainSpace,FLOAT,ChildHeadDest,STRING,"
           "ChildHeadBarcode,STRING";
}

CString CGLConveyer::GetWriteValueSchema(int* count) {
    *count = 4;
    return "Speed,FLOAT,Power,BOOL,ChildHeadDest,STRING,ChildHeadBarcode,STRING";
}

float CGLConveyer::GetRemainSpace() {
    CGLElement* head = GetHeadLoad();
    if (!head) return m_fLength;
    return std::max(0.0f, m_fLength - head->GetX() - head->GetLength() / 2.0f);
}

int CGLConveyer::GetValueByName(CString name, CMessageValue& value) {
    CatchUpLoads();
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    CGLElement* head = GetHeadLoad();
    if (name == "EntrySpace") value.SetFloat(GetEntrySpace(nullptr, nullptr));
    else if (name == "ChildCount") value.SetFloat(float(m_lstChildren.GetCount()));  // listed as INTEGER
    else if (name == "RemainSpace") value.SetFloat(GetRemainSpace());
    else if (name == "ChildHeadDest") value.SetString(head ? head->GetDestination() : CString());
    else if (name == "ChildHeadBarcode") value.SetString(head ? head->GetBarcode() : CString());
    else return 0;
    return 1;
}

int CGLConveyer::SetValueByName(CString name, CMessageValue& value) {
    WakeUp();
    if (name == "ChildHeadDest" || name == "ChildHeadBarcode") {
        // An empty conveyor takes the setting without changing anything.
        if (CGLElement* head = GetHeadLoad()) {
            if (name == "ChildHeadDest") head->SetDestination(value.GetText());
            else head->SetBarcode(value.GetText());
        }
        return 1;
    }
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Messages -------------------------------------------------------------------------------------

void CGLConveyer::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet") {
        if (!m_pDocument) return;
        CGLElement* load = command == "AddBox" ? m_pDocument->CreateBox() : m_pDocument->CreatePallet();
        // Only the load's attributes: no document, so a list of further boxes makes nothing.
        ApplyMessageToElement(nullptr, load, *message);
        load->SetStatusValue(0);
        if (!AcceptLoad(load)) m_pDocument->ScheduleDeletion(load);
    } else if (HandleConveyorValueMessage(*this, message, m_lstReportEvents, m_mapNamed1)) {
        return;
    } else if (command == "ResetMessage") {
        DeleteMessages();
    }
}

int CGLConveyer::ReportEvent(CString eventName, CGLElement* load) {
    if (m_lstReportEvents.IsEmpty()) return 0;
    if (eventName == "ConditionChange") {
        ServeConditionReports(*this, m_lstReportEvents, m_mapNamed1);
        return 0;
    }
    if (!(eventName == "ArrivedBox" || eventName == "AddBoxToNextDevice") || !load) return 0;
    int sent = 0;
    // A receiver may send this conveyor messages of its own while a report is delivered (a
    // "ResetMessage" deletes the subscriptions): each one is looked up again before it is served.
    CObList subscriptions;
    subscriptions.AddTail(m_lstReportEvents);
    for (CObject* o : subscriptions) {
        if (!m_lstReportEvents.Find(o)) continue;
        auto* subscription = static_cast<CMessage*>(o);
        if (subscription->GetReportEventName() != eventName) continue;
        std::unique_ptr<CMessage> copy = subscription->Copy();
        copy->SetCommand("ReportEvent");
        copy->SetSender(m_strName);
        FillRequestedValues(load, *copy);
        copy->SetString(eventName == "ArrivedBox" ? "ArrivedElementName" : "AddElementName", load->GetName());
        DeliverToGateway(std::move(copy), m_mapNamed1);
        sent = 1;
    }
    return sent;
}
