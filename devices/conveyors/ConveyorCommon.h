#pragma once
// What the conveyors share of their device messages (the events they keep subscriptions for,
// serving the condition subscriptions, the value messages) and of their property sheets.
#include <functional>
#include <memory>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLElement;

// The subscriptions a conveyor keeps: "ArrivedBox", "AddBoxToNextDevice" and the three condition
// events.
bool IsConveyorReportEvent(const CString& event);
bool IsConditionReportEvent(const CString& event);

// Evaluates every "ConditionChange", "ConditionTrueChange" and "ConditionFalseChange" subscription
// of the list in order with the device's values; each one due gets its own "ReportEvent" copy,
// delivered under its gateway name through the map. A receiver may send the device messages while
// a report is delivered (a "ResetMessage" empties the list): each subscription is looked up again
// before it is served.
void ServeConditionReports(CGLElement& device, CObList& subscriptions, const CMapStringToPtr& gateways);

class CMessage;
class CParameterSheetBuilder;
class CMessageValue;

// The named values most conveyors answer: "Speed", "EntrySpace", "Power" and "ChildCount" can be
// read, "Speed" and "Power" written.
CString ConveyorReadValueSchema(int* count);
CString ConveyorWriteValueSchema(int* count);
// The merge and decision-point conveyors' value read: the parameter cache's values, "EntrySpace"
// (the room for an unknown load) and "ChildCount" (the load count given, listed as INTEGER and
// answered as a float); 0 for any other name.
int GetMergeConveyorValue(CGLElement& device, const CString& name, CMessageValue& value, int loadCount);
// Their value write: the device wakes and the parameter cache sets the value.
int SetMergeConveyorValue(CGLElement& device, const CString& name, CMessageValue& value);

// The value messages every conveyor answers alike: "GetValue" (answered through the gateway map),
// "SetValue", and "SetReportEvent" (a subscription to a conveyor event is kept in the list, any
// other is dropped). False, with the message untouched, for any other command.
bool HandleConveyorValueMessage(CGLElement& device, std::unique_ptr<CMessage>& message, CObList& subscriptions,
                                const CMapStringToPtr& gateways);

// The merge conveyors' device messages: "AddBox" and "AddPallet" make a new box or pallet of the
// device's document, give it the message's attributes through applyLoad and offer it to the
// device's first line (a refused one is deleted at the end of the tick); the value messages; and
// "ResetMessage", which resets the device.
void HandleMergeConveyorMessage(CGLElement& device, std::unique_ptr<CMessage> message, CObList& subscriptions,
                                const CMapStringToPtr& gateways,
                                const std::function<void(CGLElement* load, CMessage& message)>& applyLoad);

// Disconnects each of the feeder's next, branch-next and second branch-next links that leads to
// the target.
void DisconnectLinksTo(CGLElement& feeder, CGLElement* target);

class CKorvexDoc;

// The side feeders' part of a device's disconnect: each feeder of the list (only the element, when
// one is given) that is still in the document loses its highlight and its links to the device, and
// forget takes it off the device's lists. True when a feeder of the list matched. The list is a copy
// the caller made, as forget changes the device's own.
bool DisconnectListedFeeders(CGLElement& device, CKorvexDoc* document, const CObList& feeders, CGLElement* element,
                             const std::function<void(CGLElement* feeder)>& forget);

// Deletes the messages of the list and empties it.
void DeleteMessages(CObList& list);

// Opens the conveyor's property sheet under the caption on its general page (the title, "OK"), with
// the power switch and, when speed is given, the conveyor speed row; the device keeps the sheet and
// its builder. Null, with the open sheet brought to the front, when the device has one open already.
CParameterSheetBuilder* OpenConveyorSheet(CGLElement& device, const char* caption, const char* title,
                                          float* speed);
// The merge conveyors' input-rotation lists (main or right entry, branch or left entry), on the
// choices of the device's rotation switches and angles.
void AddInputRotationRows(CParameterSheetBuilder& b, int& inputChoice, int inputOn, float inputAngle,
                          int& branchChoice, int branchOn, float branchAngle);
// The merge priority list of two-line merges: none, main line first, side line first.
void AddMergePriorityRow(CParameterSheetBuilder& b, int* priority);

// The conveyors' three form lists on the colour-and-form page: form code (normal, simple, plane,
// hang), carrying surface (belt, chain, rollers) and shape (normal, section type).
void AddConveyorFormRows(CParameterSheetBuilder& b, int* form, int* form2, int* form3);
// The belt conveyors' body and belt colours and their form list: belt, simple, plane.
void AddBeltFormRows(CParameterSheetBuilder& b, int* form);
// The carrying-surface list (belt, chain, rollers) as the second form list.
void AddCarryingSurfaceRows(CParameterSheetBuilder& b, int* form2);
// The visible and arrow checks on the colour-and-form page.
void AddVisibleAndArrowChecks(CParameterSheetBuilder& b, int* visible, int* arrow);
// The conveyors' legs, visible and arrow checks on the colour-and-form page.
void AddConveyorLookChecks(CParameterSheetBuilder& b, int* legs, int* visible, int* arrow);
// The three form lists, then the legs, visible and arrow checks.
void AddConveyorFormPage(CParameterSheetBuilder& b, int* form, int* form2, int* form3, int* legs, int* visible,
                         int* arrow);

// The merge conveyors' input-rotation choices on their sheets: none, 90 degrees clockwise (angle
// -90), 90 degrees anticlockwise (angle +90).
enum : int { kSheetNoRotation = 0, kSheetClockwise = 1, kSheetAnticlockwise = 2 };
int SheetRotationChoice(int on, float angle);
void ApplySheetRotationChoice(int choice, int& on, float& angle);
// After the sheet: both input rotations from their choices (AddInputRotationRows).
void ApplyInputRotationChoices(int inputChoice, int& inputOn, float& inputAngle, int branchChoice, int& branchOn,
                               float& branchAngle);
// The merge conveyors' switch rows: the merge-point rotation (its value box bound to value), the
// delay with its time and the section mode with its capacity.
void AddMergeSwitchRows(CParameterSheetBuilder& b, int* mergePointRotation, float* value, int* delay, float* delayTime,
                        int* sectionMode, int* sectionCapacity);

// A sensor position ahead of its stop position is put back on it, with the message of its line.
void KeepSensorBehindStop(float& sensor, float stop, unsigned messageId, const char* messageName);
