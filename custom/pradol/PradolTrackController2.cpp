/*
 * Runs a truck bay as a small state machine driven by UpdateStep. AddJob queues a message and
 * wakes the bay; an idle step copies the next "TRACK" message into the shipment fields,
 * StepWaiting holds it until m_fElapsed reaches its time and then shows the truck, and StepPresent
 * hides the truck once the named collector holds enough loads. The queue is read only in the idle
 * state, so shipments do not overlap: one that falls due while a truck still stands is shown after
 * that truck has left.
 */
#include "custom/pradol/PradolTrackController2.h"

#include <vector>

#include "core/CollectionRoutines.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolPickingController.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolTrackController2, CGLElement, VERSIONABLE_SCHEMA | 1)

CPradolTrackController2::CPradolTrackController2() { CPradolTrackController2::Init(); }

// The controller base removes the held load and tells the parent.
CPradolTrackController2::~CPradolTrackController2() { DeleteCommandMessages(this, m_Queue, FALSE); }

int& CPradolTrackController2::SharedCountdown() { return SharedClassValue("CPradolTrackController2.countdown"); }

int CPradolTrackController2::Init() {
    CPradolController::Init();
    m_nRecordValue = kRecordValue;
    return 0;
}

void CPradolTrackController2::BuildParameterList(CPtrList* list) { BuildTimedElementParameterList(list); }

int CPradolTrackController2::EditProperties() { return EditTimedElementSheet("Truck Controller2", "TruckController2"); }

void CPradolTrackController2::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    m_Queue.AddTail(message.release());
    WakeUp();
}

CGLElement* CPradolTrackController2::LinkedTruck() {
    CGLElement* truck = nullptr;
    ForEachLinkedElement(m_mapNamed2, [&truck](CGLElement* element) {
        if (!dynamic_cast<CPradolPickingController*>(element)) truck = element;
    });
    return truck;
}

int CPradolTrackController2::FindTrack() {
    m_pTruck = LinkedTruck();
    if (m_pTruck) return 1;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextError("トラックが接続されていない"));
    return 0;
}

// Loads match by destination text. Without a document nothing is removed, though the count
// returned is the same.
int CPradolTrackController2::CountShipped(CGLElement* element, const CString& code, BOOL remove) {
    if (!element) return 0;
    std::vector<CGLElement*> shipped;
    const CObList& loads = *element->GetChildList();
    for (POSITION pos = loads.GetTailPosition(); pos;) {
        auto* load = static_cast<CGLElement*>(loads.GetPrev(pos));
        if (load && load->GetDestination() == code) shipped.push_back(load);
    }
    // Taken off after the walk: a removal outside a step changes the element's list at once.
    if (remove && m_pDocument)
        for (CGLElement* load : shipped) m_pDocument->RemoveElement(load, 0);
    return int(shipped.size());
}

BOOL CPradolTrackController2::Reset() {
    WakeUp();
    // On this return the state, clock and queue are still as they were. Past it, m_pTruck is set
    // for the SetVisible call below.
    if (!FindTrack()) return 0;
    CGLElement::Reset();
    m_nState = kIdle;
    m_fElapsed = 0.0f;
    DeleteCommandMessages(this, m_Queue, TRUE);
    m_pTruck->SetVisible(0);
    m_nAssignedCount = 0;
    return 1;
}

// ---- Run ----------------------------------------------------------------------------------------------

bool CPradolTrackController2::TakeNextShipment() {
    while (CObject* o = PopListHead(m_Queue)) {
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(o));
        // The unique_ptr deletes the message when the round ends, so other commands are discarded
        // here and a shipment's values have to be copied out before the return.
        if (message->GetCommand() != "TRACK") continue;
        m_strCode = message->GetString("CODE");
        m_nTime = message->GetInt("TIME");
        m_nCount = message->GetInt("COUNT");
        m_strName = message->GetString("NAME");
        return true;
    }
    return false;
}

void CPradolTrackController2::StepWaiting() {
    // Equal counts as due: with TIME 10 and steps of 0.5 the bay waits at 9.5 and shows the truck
    // at 10.0.
    if (float(m_nTime) > m_fElapsed) {
        m_nState = kWaiting;
        return;
    }
    // Without a truck the shipment is passed over (no error event).
    m_pTruck = LinkedTruck();
    if (!m_pTruck) {
        m_nState = kIdle;
        return;
    }
    LogDeviceEvent(nullptr, ",TRACK_VISIBLE," + m_strCode);
    m_pTruck->SetVisible(1);
    m_nState = kPresent;
    // An arrival here also restarts the delay for a truck already standing in another bay.
    SharedCountdown() = kDepartureCountdown;
}

void CPradolTrackController2::StepPresent() {
    int& countdown = SharedCountdown();
    // With one truck standing, the value goes from 5 to 0 in five steps that return; the sixth
    // makes it -1 and reaches the check. It then stays at -1, so later steps check at once.
    if (countdown >= 0) {
        --countdown;
        if (countdown >= 0) return;
    }
    CGLElement* collector = m_pDocument ? m_pDocument->FindElementByName(m_strName) : nullptr;
    // A collector that is not found keeps the truck waiting. For COUNT 10, 9 matching loads hold
    // the truck, while 12 let it go and all 12 are removed.
    if (!collector || CountShipped(collector, m_strCode, FALSE) < m_nCount) return;
    LogDeviceEvent(nullptr, ",TRACK_INVISIBLE," + m_strCode + "," + FormatString("%d", m_nCount));
    CountShipped(collector, m_strCode, TRUE);
    if (m_pTruck) m_pTruck->SetVisible(0);
    m_nState = kIdle;
}

BOOL CPradolTrackController2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    m_fElapsed += dt;
    switch (m_nState) {
    case kIdle:
        if (!TakeNextShipment()) {
            // Nothing to show until a shipment is queued (AddJob wakes the bay).
            FallAsleep();
            return 0;
        }
        // Run in the same step, so a shipment already due shows its truck without waiting for
        // another one.
        StepWaiting();
        return 1;
    case kWaiting:
        StepWaiting();
        return 1;
    default:
        StepPresent();
        return 1;
    }
}

void CPradolTrackController2::CatchUpIdleSteps(float dt, long long passes) {
    // The clock ran on while the idle bay slept, added pass by pass as the awake steps would have.
    if (!GetPower()) return;
    // Repeated float additions can round differently from one multiplication, which could move an
    // arrival to another step.
    for (long long pass = 0; pass < passes; ++pass) m_fElapsed += dt;
}

// ---- Removal ------------------------------------------------------------------------------------------

bool CPradolTrackController2::ForgetDevice(CGLElement* element) { return ForgetLinkedElement(element, m_pTruck); }

void CPradolTrackController2::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
