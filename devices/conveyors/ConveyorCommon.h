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

// Deletes the messages of the list and empties it.
void DeleteMessages(CObList& list);

// The conveyors' three form lists on the colour-and-form page: form code (normal, simple, plane,
// hang), carrying surface (belt, chain, rollers) and shape (normal, section type).
void AddConveyorFormRows(CParameterSheetBuilder& b, int* form, int* form2, int* form3);
// The belt conveyors' body and belt colours and their form list: belt, simple, plane.
void AddBeltFormRows(CParameterSheetBuilder& b, int* form);
// The conveyors' legs, visible and arrow checks on the colour-and-form page.
void AddConveyorLookChecks(CParameterSheetBuilder& b, int* legs, int* visible, int* arrow);

// The merge conveyors' input-rotation choices on their sheets: none, 90 degrees clockwise (angle
// -90), 90 degrees anticlockwise (angle +90).
enum : int { kSheetNoRotation = 0, kSheetClockwise = 1, kSheetAnticlockwise = 2 };
int SheetRotationChoice(int on, float angle);
void ApplySheetRotationChoice(int choice, int& on, float& angle);

// A sensor position ahead of its stop position is put back on it, with the message of its line.
void KeepSensorBehindStop(float& sensor, float stop, unsigned messageId, const char* messageName);
