#include "devices/conveyors/ConveyorCommon.h"

#include "core/GLElement.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ParameterSheetBuilder.h"

bool IsConditionReportEvent(const CString& event) {
    return event == "ConditionChange" || event == "ConditionTrueChange" || event == "ConditionFalseChange";
}

bool IsConveyorReportEvent(const CString& event) {
    return event == "ArrivedBox" || event == "AddBoxToNextDevice" || IsConditionReportEvent(event);
}

void ServeConditionReports(CGLElement& device, CObList& subscriptions, const CMapStringToPtr& gateways) {
    CObList snapshot;
    snapshot.AddTail(subscriptions);
    for (CObject* o : snapshot) {
        if (!subscriptions.Find(o)) continue;
        auto* subscription = static_cast<CMessage*>(o);
        const CString event = subscription->GetReportEventName();
        if (!IsConditionReportEvent(event)) continue;
        subscription->FillValuesFrom(device);
        BOOL allMet = FALSE, report = FALSE;
        subscription->EvaluateReportConditions(allMet, report);
        if (!report) continue;
        if (!(event == "ConditionChange" || (event == "ConditionTrueChange" && allMet) ||
              (event == "ConditionFalseChange" && !allMet)))
            continue;
        std::unique_ptr<CMessage> copy = subscription->Copy();
        FillVariableValues(&device, *copy);
        copy->SetCommand("ReportEvent");
        copy->SetSender(device.GetName());
        DeliverToGateway(std::move(copy), gateways);
    }
}

bool HandleConveyorValueMessage(CGLElement& device, std::unique_ptr<CMessage>& message, CObList& subscriptions,
                                const CMapStringToPtr& gateways) {
    if (HandleValueMessage(device, message, gateways)) return true;
    const CString command = message->GetCommand();
    if (command == "SetReportEvent") {
        if (IsConveyorReportEvent(message->GetReportEventName())) subscriptions.AddTail(message.release());
    } else {
        return false;
    }
    return true;
}

void AddConveyorFormRows(CParameterSheetBuilder& b, int* form, int* form2, int* form3) {
    b.SetForm1(form);
    b.AddForm1Item1(11478, "IDS_NORMAL");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11456, "IDS_PLANE");
    b.AddForm1Item4(11472, "IDS_HANG");
    b.SetForm2(form2);
    b.AddForm2Item1(11454, "IDS_BELT");
    b.AddForm2Item2(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm2Item3(11739, "IDS_ROLLER_CONVEYER");
    b.SetForm3(form3);
    b.AddForm3Item1(11478, "IDS_NORMAL");
    b.AddForm3Item2(11901, "IDS_SECTION_TYPE");
}

void AddBeltFormRows(CParameterSheetBuilder& b, int* form) {
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetForm1(form);
    b.AddForm1Item1(11454, "IDS_BELT");
    b.AddForm1Item2(11455, "IDS_SIMPLE");
    b.AddForm1Item3(11456, "IDS_PLANE");
}

void AddConveyorLookChecks(CParameterSheetBuilder& b, int* legs, int* visible, int* arrow) {
    b.SetFormCheck1(11451, "IDS_LEGS", legs);
    b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
    b.SetFormCheck3(11459, "IDS_ARROW", arrow);
}

int SheetRotationChoice(int on, float angle) {
    if (!on) return kSheetNoRotation;
    return angle > 0.0f ? kSheetAnticlockwise : kSheetClockwise;
}

void ApplySheetRotationChoice(int choice, int& on, float& angle) {
    on = choice == kSheetNoRotation ? 0 : 1;
    angle = choice == kSheetClockwise ? -90.0f : choice == kSheetAnticlockwise ? 90.0f : 0.0f;
}

void KeepSensorBehindStop(float& sensor, float stop, unsigned messageId, const char* messageName) {
    if (!(sensor > stop)) return;
    sensor = stop;
    UiMessageBox(LoadUiString(messageId, messageName), MB_OK);
}

void HandleMergeConveyorMessage(CGLElement& device, std::unique_ptr<CMessage> message, CObList& subscriptions,
                                const CMapStringToPtr& gateways,
                                const std::function<void(CGLElement* load, CMessage& message)>& applyLoad) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet") {
        CKorvexDoc* document = device.GetDocument();
        if (!document) return;
        CGLElement* load = command == "AddBox" ? document->CreateBox() : document->CreatePallet();
        applyLoad(load, *message);
        load->SetStatusValue(0);
        // Put on the first line whatever carrier the new load names.
        load->SetParent(nullptr);
        if (!device.AcceptLoad(load)) document->ScheduleDeletion(load);
    } else if (HandleConveyorValueMessage(device, message, subscriptions, gateways)) {
        return;
    } else if (command == "ResetMessage") {
        device.Reset();
    }
}

void DeleteMessages(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

void DisconnectLinksTo(CGLElement& feeder, CGLElement* target) {
    if (feeder.GetNextDevice() == target) feeder.DisconnectNextDevice(target);
    if (feeder.GetBranchNextDevice() == target) feeder.DisconnectBranchNextDevice(target);
    if (feeder.GetBranchNextDevice2() == target) feeder.DisconnectBranchNextDevice2(target);
}
