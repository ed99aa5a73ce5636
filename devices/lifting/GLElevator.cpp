// The elevator: construction, its sections, choosing the receiver of a load, the hand-over and the
// return to the input level.
#include "core/ElementLoadTracker.h"
#include "devices/lifting/GLElevator.h"

#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLElevator, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
const AddDeviceOperation kAddElevator(33076, [](const AddDevicePlacement& p) { return PlaceNewDevice(new CGLElevator, p); });
}  // namespace

CGLElevator::CGLElevator() : CPlatformElevator(2) { CGLElevator::Init(); }

int CGLElevator::Init() {
    CGLElement::Init();
    InitPlatform();
    m_fUpwardSpeed = m_fDownwardSpeed = 1.0f;
    m_bReturnInput = 0;
    m_pJobDevice = nullptr;
    m_bReturning = 0;
    // The sync comes last so that the assignments above cannot undo it. Holding Ctrl while the
    // elevator is initialised skips it and leaves those values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

CGLElement* CGLElevator::ReceiverNamed(const CString& name) {
    CKorvexDoc* doc = GetDocument();
    return doc ? doc->FindElementByName(name) : nullptr;
}

CGLElement* CGLElevator::ChooseTargetFor(CGLElement* load) {
    CGLElement* target = ReceiverNamed(load->GetDestination());
    // A load that names this elevator itself is treated like one naming no element. The answer is
    // null when no output section is held either.
    return target && target != this ? target : FirstSection(kOutput);
}

// The target must not be null, although ChooseTargetFor can answer null.
float CGLElevator::LevelOf(CGLElement* target) {
    // An attached section is placed in the elevator's frame already; another device is measured
    // in the world's.
    const bool own = SlotOf(kInput, target) >= 0 || SlotOf(kOutput, target) >= 0;
    if (own) return target->GetY() + target->GetHeight() - m_fPlatformHeight;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    target->GetPosition(&x, &y, &z);
    // With y 3.0, height 0.5, platform thickness 0.2 and the elevator at 1.0, the level is 2.3. An
    // own section at y 2.0 of that height gives the same.
    return y + target->GetHeight() - m_fPlatformHeight - GetY();
}

bool CGLElevator::HandTo(CGLElement* receiver, CGLElement* load) {
    // A load exactly as long as the entry space is refused. AcceptLoad runs only after the length
    // test passes, so a load that is too long is never offered.
    return load->GetLength() < receiver->GetEntrySpace(this, load) && receiver->AcceptLoad(load);
}

// ---- Returning to the input level ----------------------------------------------------------------

float CGLElevator::ReturnLevel() {
    bool any = false;
    float lowY = 0.0f, highY = 0.0f, lowH = 0.0f, highH = 0.0f;
    for (CGLElement* section : m_Sections[kInput]) {
        if (!section) continue;
        const float y = section->GetY();
        const float h = section->GetHeight();
        // The first section seeds all four limits; starting from 0 would pull the minimum down for
        // sections that all stand higher.
        if (!any) {
            lowY = highY = y;
            lowH = highH = h;
            any = true;
            continue;
        }
        if (y < lowY) lowY = y;
        if (y > highY) highY = y;
        if (h < lowH) lowH = h;
        if (h > highH) highH = h;
    }
    // Without input sections the platform's top is brought to world y 0: thickness 0.2 and
    // elevator y 1.0 give -1.2.
    if (!any) return 0.0f - m_fPlatformHeight - GetY();
    // The sections are placed in the elevator's frame: its own y is not taken off again.
    return (lowY + highY) / 2.0f + (lowH + highH) / 2.0f - m_fPlatformHeight;
}

void CGLElevator::OnJobTaken() {
    // Relies on the destination text already being that of the new job. Clearing the flag below
    // allows one more return after this job.
    m_pJobDevice = ReceiverNamed(GetDestination());
    m_bReturning = 0;
}

void CGLElevator::StartWithoutJob() {
    // The flag stays set once the return has begun, so no second one starts until OnJobTaken or
    // Reset clears it.
    if (!m_bReturnInput || m_bReturning) return;
    m_fTargetLevel = ReturnLevel();
    // Needs the new target, so it follows ReturnLevel.
    m_bMovingUp = m_fTargetLevel > m_fPlatformLevel;
    m_nState = kReturning;
    m_bReturning = 1;
    LogStart();
    m_bMoving = 1;
}

// ---- Reset and references ------------------------------------------------------------------------

BOOL CGLElevator::Reset() {
    CPlatformElevator::Reset();
    m_pTargetDevice = nullptr;
    m_bReturning = 0;
    return 1;
}

void CGLElevator::RemoveReference(CGLElement* element) {
    // The load pointers are compared before the base class handles the removal. An element that is
    // still a load here keeps its place as job device.
    if (element && m_pJobDevice == element && element != m_pLoad && element != m_pLoad2) m_pJobDevice = nullptr;
    CPlatformElevator::RemoveReference(element);
}

void CGLElevator::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CPlatformElevator::DropDeletedReferences(tracker);
    // Unlike RemoveReference, this makes no exception for loads, since a destroyed element must
    // not stay referenced.
    if (m_pJobDevice && tracker.WasDestroyed(m_pJobDevice)) m_pJobDevice = nullptr;
}
