#pragma once
// What the platform elevators share: a platform that runs between four columns at constant speed,
// carrying one load between sections that stand one per floor. The steps here are the ones both
// elevators take alike: the floor slots of attached sections, taking the next transport job, the
// move of one sub-step, the start and stop events, the operation rate and the drawing.
#include <array>
#include <initializer_list>

#include "core/GLElement.h"
#include "core/ProfileDefaults.h"
#include "fw/List.h"

class CGeneralOperationRateCalc;
class CMessage;

namespace elevator {

// Sections of one kind an elevator holds, one per floor position.
constexpr int kSectionSlots = 20;
using SectionSlots = std::array<CGLElement*, kSectionSlots>;

// The state name of the operation rate and its report, and the event texts' device word.
constexpr const char* kBusyState = "稼働率";
constexpr const char* kEventText = "Elevator";
constexpr int kOperationRateEvent = 29;
constexpr int kStartEvent = 33;
constexpr int kStopEvent = 34;

// Transport cycle states: idle, empty to the job's level, waiting there, carrying, handing over,
// returning empty to the input level.
enum State { kIdle = 0, kToJob = 1, kWaiting = 2, kCarrying = 3, kHandingOver = 4, kReturning = 5 };

// Where the platform goes and how it stands.
struct Travel {
    float level = 0.0f;   // current platform height
    float target = 0.0f;  // height at which the current move ends
    int up = 1;           // direction of the current move
};

// Adopts a section into the first free slot: its parent becomes the elevator, it is moved by
// (x, floor height of floor i or of the top floor, 0.8) and turned -90 degrees about y. 0 when
// every slot is taken (or the section is none, or held already).
int AttachSection(CGLElement* elevator, CGLElement* section, SectionSlots& slots, float x);
// The slot holding the element, or -1.
int SlotOf(const SectionSlots& slots, const CGLElement* element);
// The section of the lowest slot, or null.
CGLElement* FirstSection(const SectionSlots& slots);
void ForgetElement(SectionSlots& slots, const CGLElement* element);

// The head job of the list taken off and applied: the target level (less the platform thickness),
// the elevator's destination text and the direction. Answers the document's element the job names
// (null when none); the message is deleted.
CGLElement* TakeJob(CGLElement* elevator, CObList& jobs, float platformHeight, Travel& travel);
// Deletes every queued job.
void DeleteJobs(CObList& jobs);
// Moves one sub-step at the speed of the direction: true on arrival (the level is then the target).
bool Move(Travel& travel, float dt, float upSpeed, float downSpeed);
// A load becomes the one the elevator carries: parent, position (0, 0, 0), status value 0.
void TakeOnPlatform(CGLElement* elevator, CGLElement* load);

void LogEvent(CGLElement* elevator, int level, int kind, const CString& text);
void LogStart(CGLElement* elevator);
void LogStop(CGLElement* elevator);
// The operation rate of one sub-step: time in motion counts; the report once the interval ends.
void StepOperationRate(CGLElement* elevator, CGeneralOperationRateCalc& rate, int moving, float dt);
// Rate reset and the count of the busy state 0 (a new run).
void ResetOperationRate(CGeneralOperationRateCalc& rate);

// The elevator drawn: placed, with the draw prologue; when selected or asked to refresh, the
// attached sections work out their matrices again; the sections as children; four columns at the
// platform's corners and the platform at its level in the colour (with the selection tint); the
// load of the first held-load slot and the carried load on the platform.
struct Frame {
    const float* color;  // r, g, b
    float level;
    float length, height, width;
    float columnDiameter;
};
void Draw(CGLElement* elevator, DrawingView* view, int showAll, int solid, const Frame& frame,
          std::initializer_list<SectionSlots*> sections, int& refresh);

// One elevator record's list of report requests: int count, then each message.
void SerializeReportRequests(CArchive& ar, CObList& list);
// Whether a report request of the list has the event name.
BOOL HasReportRequest(CObList& list, const CString& name);

// The stored defaults both elevators keep alike: "Height", the platform's sizes, the platform
// colour and the pallets-visible flag.
template <class E>
void SyncCommonDefaultKeys(const ProfileTarget& t, E* e) {
    ProfileSyncFloat(t, "Height", e, &E::GetCraneHeight, &E::SetCraneHeight);
    ProfileSyncFloat(t, "PlatformLength", e, &E::GetPlatformLength, &E::SetPlatformLength);
    ProfileSyncFloat(t, "PlatformHeight", e, &E::GetPlatformHeight, &E::SetPlatformHeight);
    ProfileSyncFloat(t, "PlatformWidth", e, &E::GetPlatformWidth, &E::SetPlatformWidth);
    ProfileSyncColorComponent(t, "Color_1_Red", e, &E::GetColor1R, &E::SetColor1R);
    ProfileSyncColorComponent(t, "Color_1_Green", e, &E::GetColor1G, &E::SetColor1G);
    ProfileSyncColorComponent(t, "Color_1_Blue", e, &E::GetColor1B, &E::SetColor1B);
    ProfileSyncBool(t, "PalletVisible", e, &E::IsPalletsVisible, &CGLElement::SetDisplayFlag2, TRUE);
}

}  // namespace elevator
