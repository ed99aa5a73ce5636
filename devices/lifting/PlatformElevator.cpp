// The platform elevators' transport cycle: sections on the floors, jobs, taking a load and handing
// it over, the step with its events and operation rate, reset, references and destruction.
#include "core/ElementLoadTracker.h"
#include "devices/lifting/PlatformElevator.h"

#include <cstdint>

#include "core/CountedMessageList.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/ElevatorRecord.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "text/LogText.h"

namespace {
constexpr const char* kEventText = "Elevator";
constexpr int kOperationRateEvent = 29;
constexpr int kStartEvent = 33;
constexpr int kStopEvent = 34;
}  // namespace

// sectionKinds is how many rows of m_Sections are in use; SlotOf and FirstSection treat a kind
// from there on as not found.
CPlatformElevator::CPlatformElevator(int sectionKinds) : m_nSectionKinds(sectionKinds) {}

CPlatformElevator::~CPlatformElevator() {
    DeleteJobs();
    CKorvexDoc* doc = GetDocument();
    if (!doc || doc->IsClosing()) return;
    // What the elevator holds leaves the model with it.
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    for (int kind = 0; kind < m_nSectionKinds; ++kind)
        for (CGLElement*& section : m_Sections[kind]) {
            if (section) held.AddTail(section);
            section = nullptr;
        }
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load) held.AddTail(load);
    // The lists and pointers are emptied before the first removal, so nothing that RemoveElement
    // sets off finds an element here that is already gone. The target device is just forgotten and
    // not removed, unless it is also one of the held elements.
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_pLoad = m_pLoad2 = nullptr;
    m_pTargetDevice = nullptr;
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        if (e != this && doc->IsInModel(e)) doc->RemoveElement(e, FALSE);
    }
}

// Meant for an elevator that holds nothing: the section slots are cleared without removing the
// sections from the model, while queued jobs are deleted.
void CPlatformElevator::InitPlatform() {
    m_fLength = 0.8f;
    m_fWidth = 1.0f;
    m_fHeight = 5.0f;
    m_bStopped = 1;
    m_pTargetDevice = nullptr;
    DeleteJobs();
    m_OperationRate.Init();
    m_OperationRate.RemoveAllStates();
    m_OperationRate.SetStateCount(kBusyState, 0);
    m_nState = kIdle;
    for (SectionSlots& slots : m_Sections) slots.fill(nullptr);
    m_bMovingUp = 1;
    m_fPlatformLevel = m_fTargetLevel = 0.0f;
    const float platform[3] = {0.7f, 0.7f, 0.2f}, second[3] = {0.5f, 0.5f, 0.1f};
    for (int c = 0; c < 3; ++c) m_fPlatformColor[c] = platform[c], m_fSecondColor[c] = second[c];
    m_fCraneHeight = 0.0f;
    m_fPlatformLength = 1.2f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 1.1f;
    m_fColumnDiameter = 0.15f;
    m_bMoving = 0;
}

// ---- Sections ------------------------------------------------------------------------------------

int CPlatformElevator::SlotOf(int kind, const CGLElement* element) const {
    // Free slots hold null, so a null element would otherwise match the first free one.
    if (!element || kind >= m_nSectionKinds) return -1;
    for (int i = 0; i < kSectionSlots; ++i)
        if (m_Sections[kind][size_t(i)] == element) return i;
    return -1;
}

CGLElement* CPlatformElevator::FirstSection(int kind) const {
    if (kind >= m_nSectionKinds) return nullptr;
    for (CGLElement* section : m_Sections[kind])
        if (section) return section;
    return nullptr;
}

// Fills the first free slot and uses its index as the floor: with 3 floors, slot 1 stands on floor
// 1 and slot 4 is held at the last floor, 2. Null, the elevator itself, a section already attached
// and a full row are refused before anything changes. The caller must pass a kind below
// m_nSectionKinds.
int CPlatformElevator::AttachSection(int kind, CGLElement* section, float x) {
    if (!section || section == this) return 0;
    for (int k = 0; k < m_nSectionKinds; ++k)
        if (SlotOf(k, section) >= 0) return 0;
    SectionSlots& slots = m_Sections[kind];
    int free = -1;
    for (int i = 0; i < kSectionSlots && free < 0; ++i)
        if (!slots[size_t(i)]) free = i;
    if (free < 0) return 0;
    section->SetParent(this);
    float y = 0.0f;
    if (CKorvexDoc* doc = GetDocument()) {
        const int count = doc->GetFloorCount();
        const int floor = free < count ? free : count - 1;
        y = floor >= 0 ? float(doc->GetFloorElevation(floor)) : 0.0f;
    }
    section->MoveBy(x, y, 0.8f);
    section->RotateBy(0.0f, -90.0f, 0.0f);
    section->SetDrawable(0);
    slots[size_t(free)] = section;
    return 1;
}

BOOL CPlatformElevator::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                         double value, CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != kSectionConnection || kind < 0 || kind >= m_nSectionKinds || index < 0 || index >= kSectionSlots)
        return 0;
    m_Sections[kind][size_t(index)] = child;
    return 1;
}

BOOL CPlatformElevator::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                          double* value, CElementSnapshot* snapshot) {
    // The section table is asked before the base class, so a child known to both is reported with
    // the kind and index that NotifyConnection needs to put it back.
    if (SectionConnectionKind(child, owner, kind, index)) return 1;
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CPlatformElevator::SectionConnectionKind(CGLElement* child, int* owner, int* side, int* index) {
    for (int kind = 0; kind < m_nSectionKinds; ++kind) {
        const int i = SlotOf(kind, child);
        if (i < 0) continue;
        *owner = kSectionConnection;
        *side = kind;
        *index = i;
        return 1;
    }
    return 0;
}

void CPlatformElevator::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    if (m_pLoad) held.AddTail(m_pLoad);
    for (int kind = 0; kind < m_nSectionKinds; ++kind)
        for (CGLElement* section : m_Sections[kind])
            if (section) held.AddTail(section);
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        e->SetSelected(1);
        e->SelectHeldObjects();
        doc->SelectElement(e);
    }
}

// ---- Jobs and loads ------------------------------------------------------------------------------

void CPlatformElevator::AddJob(std::unique_ptr<CMessage> message) {
    // Takes ownership; the list holds raw pointers, which StartFromIdle or DeleteJobs frees later.
    // Waking is needed because an idle elevator may be asleep and would not look at the list until
    // its sleep ends.
    if (!message) return;
    WakeUp();
    m_JobList.AddTail(message.release());
}

void CPlatformElevator::DeleteJobs() {
    while (!m_JobList.IsEmpty()) delete static_cast<CMessage*>(m_JobList.RemoveHead());
}

BOOL CPlatformElevator::AcceptLoad(CGLElement* load) {
    // A load is taken just while the platform waits and m_pLoad2 is empty. The target is chosen
    // before anything is changed here, so a refusal leaves the load and the elevator's state as
    // they were.
    if (!load || m_pLoad2 || m_nState != kWaiting) return 0;
    CGLElement* target = ChooseTargetFor(load);
    if (!target) return 0;
    WakeUp();
    m_pLoad2 = load;
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetStatusValue(0);
    m_pTargetDevice = target;
    m_nState = kCarrying;
    m_bStopped = 0;
    m_OperationRate.AddStateCount(kBusyState, 1);
    LogStart();
    m_bMoving = 1;
    m_fTargetLevel = LevelOf(target);
    // Equal levels count as downward, and Move then reports arrival on its first call.
    m_bMovingUp = m_fTargetLevel > m_fPlatformLevel;
    return 1;
}

// UpdateStep calls this again in later steps until a receiver takes the load: on a refusal the
// load and kHandingOver stay. The receiver named by the load's destination is preferred, and
// m_pTargetDevice stands in when the name finds none.
void CPlatformElevator::HandOver() {
    m_fPlatformLevel = m_fTargetLevel;
    // The load can vanish during the ride, as RemoveReference clears m_pLoad2 without touching the
    // state; the elevator then becomes free here.
    if (!m_pLoad2) {
        m_nState = kIdle;
        m_bStopped = 1;
        return;
    }
    CGLElement* load = m_pLoad2;
    CGLElement* receiver = ReceiverNamed(load->GetDestination());
    if (!receiver) receiver = m_pTargetDevice;
    if (!receiver || receiver == this || !HandTo(receiver, load)) return;
    m_bStopped = 1;
    m_nState = kIdle;
    if (m_pLoad2 == load) m_pLoad2 = nullptr;
}

// ---- Step ----------------------------------------------------------------------------------------

bool CPlatformElevator::Move(float dt) {
    // Advances by speed times dt and is held at the target on arrival: from 2.9 at speed 1 with dt
    // 0.2 and a target of 3.0 it would reach 3.1 and is set to 3.0.
    bool arrived = false;
    if (m_bMovingUp) {
        m_fPlatformLevel += dt * UpSpeed();
        arrived = m_fPlatformLevel >= m_fTargetLevel;
    } else {
        m_fPlatformLevel -= dt * DownSpeed();
        arrived = m_fPlatformLevel <= m_fTargetLevel;
    }
    if (arrived) m_fPlatformLevel = m_fTargetLevel;
    return arrived;
}

void CPlatformElevator::LogStart() {
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, kStartEvent, this, LogTextStart(kEventText));
}

void CPlatformElevator::LogStop() {
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, kStopEvent, this, LogTextStop(kEventText));
}

void CPlatformElevator::StartFromIdle() {
    if (m_JobList.IsEmpty()) {
        StartWithoutJob();
        return;
    }
    // The unique_ptr takes the job over from the list; its height and name must be read before
    // reset frees it.
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_JobList.RemoveHead()));
    m_nState = kToJob;
    m_fTargetLevel = float(job->GetFloat("m_fYDestination"));
    SetDestination(job->GetString("m_strDestinationElementName"));
    // The job's height is lowered by the platform's own: 3.0 with a platform height of 0.05 gives
    // a target of 2.95.
    m_fTargetLevel -= m_fPlatformHeight;
    m_bMovingUp = m_fTargetLevel > m_fPlatformLevel;
    job.reset();
    OnJobTaken();
    LogStart();
    m_bMoving = 1;
}

BOOL CPlatformElevator::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // A transport runs kIdle, kToJob, kWaiting, kCarrying, kHandingOver and back to kIdle;
    // AcceptLoad, not this method, makes the change from kWaiting to kCarrying. The order of the
    // tests lets a job taken now start moving in the same step and an arrival with a load hand
    // over at once, while the next job starts one step later.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nState == kIdle) StartFromIdle();
    // A return once started is finished whatever the option says now: the platform would stand
    // between levels for good otherwise.
    if (m_nState == kReturning && Move(dt)) {
        m_nState = kIdle;
        m_bStopped = 1;
        LogStop();
        m_bMoving = 0;
    }
    if (m_nState == kToJob && Move(dt)) {
        m_nState = kWaiting;
        m_bStopped = 1;
        LogStop();
        m_bMoving = 0;
    }
    if (m_nState == kCarrying && Move(dt)) {
        m_nState = kHandingOver;
        LogStop();
        m_bMoving = 0;
    }
    if (m_nState == kHandingOver) HandOver();
    StepOperationRate(dt);
    SleepWhileIdle(source, dt);
    return 1;
}

void CPlatformElevator::StepOperationRate(float dt) {
    // UpdateStep clears m_bMoving on arrival before it calls this, so the step of arrival counts
    // as standing time.
    if (m_bMoving) m_OperationRate.AddStateTime(dt, CString(kBusyState), 1);
    else m_OperationRate.AddStateTime(dt, CString(), 0);
    if (!m_OperationRate.IsIntervalElapsed()) return;
    int count = 0;
    if (m_OperationRate.GetStateCount(kBusyState, count))
        if (CKorvexDoc* doc = GetDocument())
            doc->LogElementEvent(0, kOperationRateEvent, this,
                                 LogTextOperationRate(m_OperationRate.GetRate(kBusyState), count));
    m_OperationRate.Reset();
}

void CPlatformElevator::SleepWhileIdle(CGLElement* source, float dt) {
    if (source || m_bMoving || !m_JobList.IsEmpty()) return;
    // Waiting for a load is standing still as well, so kWaiting may sleep too; AcceptLoad and
    // AddJob wake the elevator.
    if (!(m_nState == kIdle && IsIdle()) && m_nState != kWaiting) return;
    // Standing still, the elevator only measures its operation rate: it sleeps until the pass that
    // ends the rate's interval, or until a job or a load wakes it.
    constexpr long long kLongestSleep = 1000000;
    const long long passes = m_OperationRate.PassesUntilIntervalEnds(dt, kLongestSleep);
    if (passes > 1) FallAsleep(passes - 1);
}

void CPlatformElevator::CatchUpIdleSteps(float dt, long long passes) {
    const CString idle;
    // Sleep is entered just with m_bMoving at 0, so the missed passes are booked as standing time,
    // one by one to give the same rounded sum as real steps.
    for (long long i = 0; i < passes; ++i) m_OperationRate.AddStateTime(dt, idle, 0);
}

BOOL CPlatformElevator::Reset() {
    WakeUp();
    DeleteJobs();
    m_nState = kIdle;
    m_OperationRate.Reset();
    m_OperationRate.SetStateCount(kBusyState, 0);
    m_bMoving = 0;
    return 1;
}

// ---- References ----------------------------------------------------------------------------------

void CPlatformElevator::RemoveReference(CGLElement* element) {
    if (!element) return;
    if (element == m_pLoad) {
        m_pLoad = nullptr;
        if (m_pLoad2) m_nState = kIdle;
        return;
    }
    if (element == m_pLoad2) {
        m_pLoad2 = nullptr;
        return;
    }
    // A slot is emptied in place, since the other sections are known by their index and must not
    // move up.
    for (int kind = 0; kind < m_nSectionKinds; ++kind)
        for (CGLElement*& section : m_Sections[kind])
            if (section == element) section = nullptr;
    if (m_pTargetDevice == element) m_pTargetDevice = nullptr;
    // The element's own fields (links, carrier, child lists) forget it too.
    CGLElement::RemoveReference(element);
}

void CPlatformElevator::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // The pointers may lead to elements already freed, so they are handed to the tracker for
    // comparison and not followed here.
    for (int kind = 0; kind < m_nSectionKinds; ++kind)
        for (CGLElement*& section : m_Sections[kind])
            if (section && tracker.WasDestroyed(section)) section = nullptr;
    if (m_pTargetDevice && tracker.WasDestroyed(m_pTargetDevice)) m_pTargetDevice = nullptr;
}

void CPlatformElevator::OnModelLoaded() { DeriveTarget(); }

void CPlatformElevator::DeriveTarget() {
    // The range test rests on the enum order: the states of a transport must stay together between
    // kToJob and kHandingOver.
    if (m_nState < kToJob || m_nState > kHandingOver) return;
    CGLElement* target = nullptr;
    // A carried load decides the target; without one the name stored by SetDestination is looked
    // up. If that finds nothing, the present target level and direction stay.
    if (m_pLoad2) {
        target = ChooseTargetFor(m_pLoad2);
        m_pTargetDevice = target;
    } else {
        target = ReceiverNamed(GetDestination());
    }
    if (!target || target == this) return;
    m_fTargetLevel = LevelOf(target);
    m_bMovingUp = m_fTargetLevel > m_fPlatformLevel;
}

// ---- Record --------------------------------------------------------------------------------------

void CPlatformElevator::Serialize(CArchive& ar) {
    if (!SerializeElevatorElement(*this, ar)) return;
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

void CPlatformElevator::SerializeReportRequests(CArchive& ar) {
    if (ar.IsLoading()) DeleteUniqueLists();
    for (CObList* list : {&m_lstUnique1, &m_lstUnique2}) SerializeCountedMessages(ar, *list);
}

void CPlatformElevator::SerializeJobs(CArchive& ar) {
    // Jobs already queued are deleted before loading, so they do not mix with those from the
    // archive.
    if (ar.IsLoading()) DeleteJobs();
    SerializeMessageList(ar, m_JobList);
}

BOOL CPlatformElevator::HasReportRequest(const CString& name) {
    // Requests in m_lstUnique2 are not looked at; the first match by event name ends the search.
    for (CObject* o : m_lstUnique1)
        if (static_cast<CMessage*>(o)->GetReportEventName() == name) return 1;
    return 0;
}
