/*
 * Holds what several conveyors share: message handling, condition reports, property sheet rows and
 * the unlinking of feeders. An incoming message passes from HandleMergeConveyorMessage through
 * HandleConveyorValueMessage, which may store it as a subscription; ServeConditionReports later
 * answers from that list. The sheet helpers turn an on flag and an angle into a choice and back
 * again. State lives in the device and in the lists the caller passes in, not in this code.
 */
#include "devices/conveyors/ConveyorCommon.h"

#include "core/GLElement.h"
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ModelCheck.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// The unit kinds of the sheet rows.
enum : int { kNoUnit = 0, kTimeUnit = 3 };
} // namespace

bool IsConditionReportEvent(const CString& event) {
    return event == "ConditionChange" || event == "ConditionTrueChange" || event == "ConditionFalseChange";
}

// Decides which subscriptions HandleConveyorValueMessage keeps; ServeConditionReports serves only
// the condition events among them.
bool IsConveyorReportEvent(const CString& event) {
    return event == "ArrivedBox" || event == "AddBoxToNextDevice" || IsConditionReportEvent(event);
}

// Walks a snapshot, so that subscriptions may change while reports are delivered.
void ServeConditionReports(CGLElement& device, CObList& subscriptions, const CMapStringToPtr& gateways) {
    CObList snapshot;
    snapshot.AddTail(subscriptions);
    for (CObject* o : snapshot) {
        // Compares only the pointer, so an entry removed since the snapshot is skipped before it
        // is dereferenced.
        if (!subscriptions.Find(o)) continue;
        auto* subscription = static_cast<CMessage*>(o);
        const CString event = subscription->GetReportEventName();
        if (!IsConditionReportEvent(event)) continue;
        // The conditions are judged on the device's current values, so these go in before the
        // evaluation.
        subscription->FillValuesFrom(device);
        BOOL allMet = FALSE, report = FALSE;
        subscription->EvaluateReportConditions(allMet, report);
        if (!report) continue;
        // With a report due and all conditions met, ConditionChange and ConditionTrueChange are
        // sent and ConditionFalseChange is not; with one unmet, ConditionFalseChange takes the
        // place of ConditionTrueChange.
        if (!(event == "ConditionChange" || (event == "ConditionTrueChange" && allMet) ||
              (event == "ConditionFalseChange" && !allMet)))
            continue;
        // A copy is sent because delivery takes ownership, while the subscription has to stay
        // listed for later changes.
        std::unique_ptr<CMessage> copy = subscription->Copy();
        FillVariableValues(&device, *copy);
        copy->SetCommand("ReportEvent");
        copy->SetSender(device.GetName());
        DeliverToGateway(std::move(copy), gateways);
    }
}

// The text is a run of name and type pairs, and the count is in pairs: 4 for these eight fields.
// Keep both in step when adding a value.
CString ConveyorReadValueSchema(int* count) {
    *count = 4;
    return "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER";
}

CString ConveyorWriteValueSchema(int* count) {
    *count = 2;
    return "Speed,FLOAT,Power,BOOL";
}

// The parameter cache is asked first; the names below are computed only when it does not know
// them. Answers 0 for an unknown name.
int GetMergeConveyorValue(CGLElement& device, const CString& name, CMessageValue& value, int loadCount) {
    if (CElementParamCache::Instance().GetValueByName(&device, name, value)) return 1;
    if (name == "EntrySpace") value.SetFloat(device.GetEntrySpace(nullptr, nullptr));
    else if (name == "ChildCount") value.SetFloat(float(loadCount));
    else return 0;
    return 1;
}

// The device is woken before the write, even if the name turns out to be unknown.
int SetMergeConveyorValue(CGLElement& device, const CString& name, CMessageValue& value) {
    device.WakeUp();
    return CElementParamCache::Instance().SetValueByName(&device, name, value);
}

// True means the message is dealt with; false leaves it with the caller to try other commands.
bool HandleConveyorValueMessage(CGLElement& device, std::unique_ptr<CMessage>& message, CObList& subscriptions,
                                const CMapStringToPtr& gateways) {
    if (HandleValueMessage(device, message, gateways)) return true;
    const CString command = message->GetCommand();
    if (command == "SetReportEvent") {
        // release() hands the message to the list, which then has to delete it, as DeleteMessages
        // does. An event outside the known ones is still answered with true, but the message stays
        // in the caller's pointer and is not subscribed.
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
    AddCarryingSurfaceRows(b, form2);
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

void AddCarryingSurfaceRows(CParameterSheetBuilder& b, int* form2) {
    b.SetForm2(form2);
    b.AddForm2Item1(11454, "IDS_BELT");
    b.AddForm2Item2(11759, "IDS_CHAIN_CONVEYER");
    b.AddForm2Item3(11739, "IDS_ROLLER_CONVEYER");
}

void AddVisibleAndArrowChecks(CParameterSheetBuilder& b, int* visible, int* arrow) {
    b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
    b.SetFormCheck3(11459, "IDS_ARROW", arrow);
}

void AddConveyorLookChecks(CParameterSheetBuilder& b, int* legs, int* visible, int* arrow) {
    b.SetFormCheck1(11451, "IDS_LEGS", legs);
    AddVisibleAndArrowChecks(b, visible, arrow);
}

void AddConveyorFormPage(CParameterSheetBuilder& b, int* form, int* form2, int* form3, int* legs, int* visible,
                         int* arrow) {
    AddConveyorFormRows(b, form, form2, form3);
    AddConveyorLookChecks(b, legs, visible, arrow);
}

// Null when no sheet could be begun, so callers must test it before adding rows. A null speed
// leaves out the speed row.
CParameterSheetBuilder* OpenConveyorSheet(CGLElement& device, const char* caption, const char* title,
                                          float* speed) {
    CParameterSheetBuilder* builder = BeginElementSheet(&device, caption, title);
    if (!builder) return nullptr;
    builder->ShowSwitch();
    if (speed) builder->SetSpeed1(11447, "IDS_CONV_SPEED", speed, 2);
    return builder;
}

// The rows work on choices, not on the stored flag and angle, so these are converted first. The
// builder receives the addresses of the choices, hence the references: they must belong to
// variables that live as long as the sheet uses them.
void AddInputRotationRows(CParameterSheetBuilder& b, int& inputChoice, int inputOn, float inputAngle,
                          int& branchChoice, int branchOn, float branchAngle) {
    inputChoice = SheetRotationChoice(inputOn, inputAngle);
    branchChoice = SheetRotationChoice(branchOn, branchAngle);
    b.SetSelect1With3(&inputChoice, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    b.SetSelect2With3(&branchChoice, 11638, "IDS_ROTATION_AT_BRANCH_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
}

void AddMergePriorityRow(CParameterSheetBuilder& b, int* priority) {
    b.SetSelect3With3(priority, 11628, "IDS_MERGE_PTIORITY", 11631, "IDS_NO_PRIORITY", 11629,
                      "IDS_MAIN_HIGH_PRIORITY", 11630, "IDS_SUB_HIGH_PRIORITY");
}

// The way back from AddInputRotationRows, writing the chosen rotations into the flags and angles.
void ApplyInputRotationChoices(int inputChoice, int& inputOn, float& inputAngle, int branchChoice, int& branchOn,
                               float& branchAngle) {
    ApplySheetRotationChoice(inputChoice, inputOn, inputAngle);
    ApplySheetRotationChoice(branchChoice, branchOn, branchAngle);
}

void AddMergeSwitchRows(CParameterSheetBuilder& b, int* mergePointRotation, float* value, int* delay, float* delayTime,
                        int* sectionMode, int* sectionCapacity) {
    b.SetCheckParameter1(11632, "IDS_MERGE_POINT_ROTATION", mergePointRotation, value, kNoUnit);
    b.SetCheckParameter2(11900, "IDS_DELAY", delay, delayTime, kTimeUnit);
    b.SetCheckParameter3(11901, "IDS_SECTION_TYPE", sectionMode, sectionCapacity);
}

// Only the sign of the angle counts: 90 reads as anticlockwise, -90 as clockwise, and so does 0
// while the flag is on. An angle of 45 comes back from ApplySheetRotationChoice as 90.
int SheetRotationChoice(int on, float angle) {
    if (!on) return kSheetNoRotation;
    return angle > 0.0f ? kSheetAnticlockwise : kSheetClockwise;
}

void ApplySheetRotationChoice(int choice, int& on, float& angle) {
    on = choice == kSheetNoRotation ? 0 : 1;
    angle = choice == kSheetClockwise ? -90.0f : choice == kSheetAnticlockwise ? 90.0f : 0.0f;
}

// A sensor exactly at the stop is accepted. A sensor at 3.0 with the stop at 2.5 is set to 2.5 and
// the user is told.
void KeepSensorBehindStop(float& sensor, float stop, unsigned messageId, const char* messageName) {
    if (!(sensor > stop)) return;
    sensor = stop;
    UiMessageBox(LoadUiString(messageId, messageName), MB_OK);
}

// Owns the message: unless it is passed on, for example as a subscription, it is destroyed on
// return. Commands that match no branch are dropped without effect.
void HandleMergeConveyorMessage(CGLElement& device, std::unique_ptr<CMessage> message, CObList& subscriptions,
                                const CMapStringToPtr& gateways,
                                const std::function<void(CGLElement* load, CMessage& message)>& applyLoad) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "AddBox" || command == "AddPallet") {
        CKorvexDoc* document = device.GetDocument();
        if (!document) return;
        CGLElement* load = command == "AddBox" ? document->CreateBox() : document->CreatePallet();
        // The caller's function fills the new load from the message; the status and parent are set
        // afterwards so that they override what it wrote.
        applyLoad(load, *message);
        load->SetStatusValue(0);
        // Put on the first line whatever carrier the new load names.
        load->SetParent(nullptr);
        // A refused load belongs to no conveyor, so the document is told to delete it.
        if (!device.AcceptLoad(load)) document->ScheduleDeletion(load);
    } else if (HandleConveyorValueMessage(device, message, subscriptions, gateways)) {
        return;
    } else if (command == "ResetMessage") {
        device.Reset();
    }
}

// For lists that own their messages; emptying the list afterwards leaves no dangling pointers in
// it.
void DeleteMessages(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

// The three links are tested one by one, since a feeder can lead to the same target by more than
// one of them.
void DisconnectLinksTo(CGLElement& feeder, CGLElement* target) {
    if (feeder.GetNextDevice() == target) feeder.DisconnectNextDevice(target);
    if (feeder.GetBranchNextDevice() == target) feeder.DisconnectBranchNextDevice(target);
    if (feeder.GetBranchNextDevice2() == target) feeder.DisconnectBranchNextDevice2(target);
}

// A null element means all feeders, otherwise only the given one. The result tells whether a
// listed feeder matched, so an empty list gives false.
bool DisconnectListedFeeders(CGLElement& device, CKorvexDoc* document, const CObList& feeders, CGLElement* element,
                             const std::function<void(CGLElement* feeder)>& forget) {
    bool matched = false;
    for (CObject* o : feeders) {
        auto* feeder = static_cast<CGLElement*>(o);
        if (element && feeder != element) continue;
        matched = true;
        CGLElement* check = feeder;
        // A listed feeder may have left the document, so it is touched only after this check.
        if (document && IsElementInDocument(document, check)) {
            feeder->SetHighlightColor(0);
            // Only the links that lead here: the element base drops a link of a kind whatever it
            // points at.
            DisconnectLinksTo(*feeder, &device);
        }
        // Runs for feeders no longer in the document too, so the caller can drop its own record of
        // them.
        forget(feeder);
    }
    return matched;
}
