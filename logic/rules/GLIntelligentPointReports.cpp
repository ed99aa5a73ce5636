// The intelligent point's outside services: event reports to subscribers, loads routed by an
// outside decision, and the subscriptions themselves.
#include <cctype>
#include <memory>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "logic/rules/GLIntelligentPoint.h"
#include "text/LogText.h"

namespace {

constexpr const char* kArrivedBox = "ArrivedBox";
// As the NextDeviceName of a decision, this text sends the load to no device: HandleExecUpdate
// schedules its deletion at the point.
constexpr const char* kNoDevice = "No Device";

// The only event names a subscription is kept for. A new kind has to be added here as well as in
// DispatchReportEvent, or ReceiveSubscription drops its subscriptions.
const char* const kReportEvents[] = {"ArrivedBox",          "AddBoxToNextDevice",   "ConditionChange", "ConditionTrueChange",
                                     "ConditionFalseChange", "FinishBranch",        "PassReturn"};

bool IsReportEvent(const CString& event) {
    for (const char* e : kReportEvents)
        if (event == e) return true;
    return false;
}

// The three kinds share one trigger: the event "ConditionChange" makes DispatchReportEvent look at
// all of them, and the kind then decides which outcome is reported.
bool IsConditionEvent(const CString& event) {
    return event == "ConditionChange" || event == "ConditionTrueChange" || event == "ConditionFalseChange";
}

// The subscription's filter: empty, "ANY" or exactly the name.
bool FilterPasses(const CMessage& subscription, const CString& name) {
    const CString filter = subscription.GetString("PreviousDeviceName");
    return filter.IsEmpty() || filter == "ANY" || filter == name;
}

// Sets the parameter to the text when the report carries it.
void SetCarried(CMessage& report, const char* name, const CString& text) {
    if (report.GetValueObject(name)) report.SetString(name, text);
}

}  // namespace

// Takes the message over in every case: it is either released into a list or map of the point,
// which then owns it, or destroyed here, so the caller's pointer is empty afterwards. True means
// the command was recognised, even when the subscription itself was dropped because of its event
// name.
bool CGLIntelligentPoint::ReceiveSubscription(std::unique_ptr<CMessage>& message) {
    const CString command = message->GetCommand();
    if (command == "SetReportEvent") {
        // An event no report knows is not kept.
        if (IsReportEvent(message->GetReportEventName())) m_ReportEventList.AddTail(message.release());
        else message.reset();
        return true;
    }
    if (command == "SetUpdateEvent") {
        if (message->GetUpdateEventName() == kArrivedBox) m_UpdateEventList.AddTail(message.release());
        else message.reset();
        return true;
    }
    if (command == "ExecUpdateEvent") {
        const CString name = message->GetString("ArrivedElementName");
        // The load stops waiting, so CheckUpdateEvent no longer finds its mark. Only the key goes:
        // the mapped subscription still belongs to m_UpdateEventList.
        m_ReportedLoadMap.RemoveKey(name);
        CObject* old = nullptr;
        // One decision is kept per load name. A second one for the same name replaces the first,
        // which is deleted here because the map does not free its values.
        if (m_ExecUpdateMap.Lookup(name, old)) delete old;
        m_ExecUpdateMap.SetAt(name, message.release());
        return true;
    }
    if (command == "ResetMessage") {
        // Both lists own their messages, so each is deleted before its list is emptied. Decisions
        // already stored in m_ExecUpdateMap stay in force.
        for (CObList* list : {&m_UpdateEventList, &m_ReportEventList}) {
            for (CObject* o : *list) delete o;
            list->RemoveAll();
        }
        // The loads that waited refer to subscriptions gone now: the rules decide for them.
        m_ReportedLoadMap.RemoveAll();
        message.reset();
        return true;
    }
    // A message the point does not handle ends here.
    message.reset();
    return false;
}

// Sends a filled copy of the subscription to the element linked under its gateway name, so the
// subscription stays in its list for the next event. False means no such link exists and nothing
// was sent. The load may be null; then no load values are filled, and nameKey is used only with a
// load and when not empty.
bool CGLIntelligentPoint::SendReport(const CMessage& subscription, const CString& command, CGLElement* load,
                                     const CString& nameKey, bool passReturn) {
    void* target = nullptr;
    if (!GetNamedLinks1().Lookup(subscription.GetGateway(), target) || !target) return false;
    std::unique_ptr<CMessage> report = subscription.Copy();
    report->SetCommand(command);
    report->SetSender(GetName());
    if (load) {
        FillRequestedValues(load, *report);
        if (!nameKey.IsEmpty()) report->SetString(nameKey, load->GetName());
    }
    if (passReturn) FillPassReturnValues(subscription.GetReportEventName(), load, *report);
    // The receiver owns what it is given.
    static_cast<CGLElement*>(target)->ReceiveMessage(std::move(report));
    return true;
}

// True tells the caller that the load has to wait for an outside decision. A load already marked
// as waiting gives true at once without a second report. Marks are kept by load name, so loads
// have to be named uniquely. A null load never waits.
bool CGLIntelligentPoint::CheckUpdateEvent(const CString& event, CGLElement* sender, CGLElement* load) {
    if (!load) return false;
    const CString name = load->GetName();
    CObject* waiting = nullptr;
    if (m_ReportedLoadMap.Lookup(name, waiting)) return true;
    const CString senderName = sender ? sender->GetName() : CString();
    for (CObject* o : m_UpdateEventList) {
        auto* subscription = static_cast<CMessage*>(o);
        if (subscription->GetUpdateEventName() != event || !FilterPasses(*subscription, senderName)) continue;
        // The mark is set before the report goes out, so that an answer arriving while SendReport
        // is still running can clear it; set afterwards, it would outlive that answer.
        m_ReportedLoadMap.SetAt(name, subscription);
        CObject* decided = nullptr;
        if (m_ExecUpdateMap.Lookup(name, decided)) continue;
        SendReport(*subscription, "ReportUpdateEvent", load, "ArrivedElementName");
        return true;
    }
    return false;
}

CGLElement* CGLIntelligentPoint::FindNextDeviceNamed(const CString& name) {
    void* device = nullptr;
    return m_NextDeviceMap.Lookup(name, device) ? static_cast<CGLElement*>(device) : nullptr;
}

// Answers how much room the decided target offers, without using the decision up; HandleExecUpdate
// carries it out. False means there is no decision for this load, and *space is left untouched.
bool CGLIntelligentPoint::CheckExecUpdate(const CString& /*event*/, CGLElement* sender, CGLElement* load, float* space) {
    CObject* o = nullptr;
    if (!load || !m_ExecUpdateMap.Lookup(load->GetName(), o)) return false;
    const CString target = static_cast<CMessage*>(o)->GetString("NextDeviceName");
    // A linked device is asked for its own entry space. The point itself and "No Device" offer 10
    // more than the load's length, so a load of 4.0 gets 14.0 and fits. An unknown target offers
    // 0.0.
    if (CGLElement* device = FindNextDeviceNamed(target)) *space = device->GetEntrySpace(sender, load);
    else if (target == "this" || target == GetName() || target == kNoDevice) *space = load->GetLength() + 10.0f;
    else *space = 0.0f;
    return true;
}

// Carries out the stored decision for the load. True means the load has been dealt with; false
// means there is no decision, the command does not suit the target, or the device refused the
// load.
bool CGLIntelligentPoint::HandleExecUpdate(CGLElement* load) {
    CObject* o = nullptr;
    if (!load || !m_ExecUpdateMap.Lookup(load->GetName(), o)) return false;
    auto* decision = static_cast<CMessage*>(o);
    // The decision's values go onto the load first, so the next device already sees them in
    // AcceptLoad.
    ApplyMessageToLoad(load, *decision);
    const CString target = decision->GetString("NextDeviceName");
    const CString command = decision->GetString("ExecCommandName");
    if (CGLElement* device = FindNextDeviceNamed(target)) {
        // On a refusal the decision stays in the map, so a later call can try the same device
        // again.
        if (command != "AddBox" || !device->AcceptLoad(load)) return false;
        m_ExecUpdateMap.RemoveKey(load->GetName());
        delete decision;
        LogArrived(load);
        return true;
    }
    // Reached only when no linked device has the target name, so a linked device called "this"
    // would take precedence over the point.
    const bool self = target == "this" || target == GetName();
    if (self && command == "AddBox") {
        load->SetParent(this);
        m_lstChildren.AddTail(load);
        return true;
    }
    // "No Device" would report the load taken while nobody keeps it: it is deleted at the point.
    if ((self && command == "DeleteBox") || target == kNoDevice) {
        if (m_pDocument) {
            m_pDocument->ScheduleDeletion(load);
            if (m_pDocument->WantsEvent(EVENT_DELETE_ELEMENT))
                m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_DELETE_ELEMENT, this,
                                             " Deleted by " + load->GetName() + ".");
        }
        return true;
    }
    return false;
}

// Fills only those parameters the subscription asked for. CarrierID and PartID both get the load's
// name.
void CGLIntelligentPoint::FillPassReturnValues(const CString& /*event*/, CGLElement* load, CMessage& report) {
    const CString name = GetName();
    if (report.GetValueObject("FloorID")) {
        const char first = name.IsEmpty() ? '\0' : name[0];
        // FloorID is the first character of the point's name when that is a digit, otherwise 0:
        // "3F-IP" gives 3, "IP3" gives 0, and so does an empty name. The cast is needed because
        // isdigit is undefined for negative char values.
        report.SetInt("FloorID", std::isdigit(static_cast<unsigned char>(first)) ? first - '0' : 0);
    }
    if (!load) return;
    SetCarried(report, "CarrierID", load->GetName());
    SetCarried(report, "PartID", load->GetName());
}

// Works in two ways. "ConditionChange" checks every condition subscription, may send several
// reports and returns 0. Any other event ends at the first subscription that matches, and returns
// 1 if its report was sent, otherwise 0, so the order of the list decides who is told.
int CGLIntelligentPoint::DispatchReportEvent(const CString& event, CGLElement* load) {
    if (m_ReportEventList.IsEmpty()) return 0;
    if (event == "ConditionChange") {
        for (CObject* o : m_ReportEventList) {
            auto* subscription = static_cast<CMessage*>(o);
            const CString kind = subscription->GetReportEventName();
            if (!IsConditionEvent(kind)) continue;
            // The point's present values go into the subscription before its conditions are
            // evaluated, or the result would rest on older values.
            subscription->FillValuesFrom(*this);
            BOOL allMet = FALSE, due = FALSE;
            subscription->EvaluateReportConditions(allMet, due);
            if (!due) continue;
            // With all conditions met, "ConditionChange" and "ConditionTrueChange" are reported;
            // with one unmet, "ConditionChange" and "ConditionFalseChange" are. These reports
            // carry no load.
            if (kind == "ConditionChange" || (kind == "ConditionTrueChange" && allMet) ||
                (kind == "ConditionFalseChange" && !allMet))
                SendReport(*subscription, "ReportEvent", nullptr, CString());
        }
        return 0;
    }
    const CString name = load ? load->GetName() : CString();
    for (CObject* o : m_ReportEventList) {
        auto* subscription = static_cast<CMessage*>(o);
        const CString kind = subscription->GetReportEventName();
        // ArrivedBox is left out here because it has to pass the filter below first.
        if (kind == event && kind != kArrivedBox)
            return SendReport(*subscription, "ReportEvent", load, kind == "AddBoxToNextDevice" ? "AddElementName" : "")
                       ? 1
                       : 0;
        if (kind == kArrivedBox && event == kArrivedBox && FilterPasses(*subscription, name))
            return SendReport(*subscription, "ReportEvent", load, "ArrivedElementName") ? 1 : 0;
        // FinishBranch and PassReturn have no event of their own: they are reported when a load
        // goes to the next device. The filter is compared with the load's name, which is empty
        // without a load.
        if (event == "AddBoxToNextDevice" && (kind == "FinishBranch" || kind == "PassReturn") &&
            FilterPasses(*subscription, name)) {
            // A pass-return for another destination ends the dispatch unreported.
            if (kind == "PassReturn" && load && subscription->GetString("Destination") != load->GetDestination())
                return 0;
            return SendReport(*subscription, "ReportEvent", load, "", true) ? 1 : 0;
        }
    }
    return 0;
}
