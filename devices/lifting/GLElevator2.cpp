// Elevator 2: construction, floor sections, jobs, choosing the section a load goes to, the hand-over
// to a floor section, the five-state step, reset and destruction.
#include "core/ElementLoadTracker.h"
#include "devices/lifting/GLElevator2.h"

#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLElevator2, CGLElement, VERSIONABLE_SCHEMA | 2)

using namespace elevator;

namespace {
const AddDeviceOperation kAddElevator2(33174,
                                       [](const AddDevicePlacement& p) { return PlaceNewDevice(new CGLElevator2, p); });

// The floor a destination text names: "nF" or "nFloor" with n from 1 to 4 gives n - 1, else -1.
int FloorOf(const CString& destination) {
    for (const char* suffix : {"F", "Floor"}) {
        const int n = CString(suffix).GetLength();
        if (destination.GetLength() < n || destination.Right(n) != suffix) continue;
        const CString digit = destination.Left(destination.GetLength() - n);
        if (digit.GetLength() == 1 && digit[0] >= '1' && digit[0] <= '4') return digit[0] - '1';
        return -1;
    }
    return -1;
}
}  // namespace

CGLElevator2::CGLElevator2() { CGLElevator2::Init(); }

CGLElevator2::~CGLElevator2() {
    DeleteJobs(m_JobList);
    CKorvexDoc* doc = GetDocument();
    if (!doc || doc->IsClosing()) return;
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    for (CGLElement*& section : m_pIOSection) {
        if (section) held.AddTail(section);
        section = nullptr;
    }
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load) held.AddTail(load);
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_pLoad = m_pLoad2 = nullptr;
    m_pTargetDevice = nullptr;
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        if (e != this && doc->IsInModel(e)) doc->RemoveElement(e, FALSE);
    }
}

int CGLElevator2::Init() {
    CGLElement::Init();
    m_fLength = 0.8f;
    m_fWidth = 1.0f;
    m_fHeight = 5.0f;
    m_bStopped = 1;
    m_pTargetDevice = nullptr;
    DeleteJobs(m_JobList);
    m_OperationRate.Init();
    m_OperationRate.RemoveAllStates();
    m_OperationRate.SetStateCount(kBusyState, 0);
    m_nState = kIdle;
    m_pIOSection.fill(nullptr);
    m_Travel = Travel{};
    const float platform[3] = {0.7f, 0.7f, 0.2f}, second[3] = {0.5f, 0.5f, 0.1f};
    for (int c = 0; c < 3; ++c) m_fPlatformColor[c] = platform[c], m_fSecondColor[c] = second[c];
    m_fVerticalSpeed = 0.7f;
    m_fCraneHeight = 0.0f;
    m_fPlatformLength = 1.2f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 1.1f;
    m_fColumnDiameter = 0.15f;
    m_bMoving = 0;
    m_bRefreshSections = 0;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// ---- Sections ------------------------------------------------------------------------------------

int CGLElevator2::AddIOSection(CGLElement* section) { return AttachSection(this, section, m_pIOSection, 1.3f); }

BOOL CGLElevator2::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                    CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != kSectionConnection || kind != 0 || index < 0 || index >= kSectionSlots) return 0;
    m_pIOSection[size_t(index)] = child;
    return 1;
}

BOOL CGLElevator2::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                     double* value, CElementSnapshot* snapshot) {
    const int i = SlotOf(m_pIOSection, child);
    if (i >= 0) {
        *owner = kSectionConnection;
        *kind = 0;
        *index = i;
        return 1;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

void CGLElevator2::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    if (m_pLoad) held.AddTail(m_pLoad);
    for (CGLElement* section : m_pIOSection)
        if (section) held.AddTail(section);
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        e->SetSelected(1);
        e->SelectHeldObjects();
        doc->SelectElement(e);
    }
}

// ---- Jobs and loads ------------------------------------------------------------------------------

void CGLElevator2::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_JobList.AddTail(message.release());
}

CGLElement* CGLElevator2::OwnSectionNamed(const CString& name) {
    CKorvexDoc* doc = GetDocument();
    CGLElement* named = doc && !name.IsEmpty() ? doc->FindElementByName(name) : nullptr;
    return SlotOf(m_pIOSection, named) >= 0 ? named : nullptr;
}

CGLElement* CGLElevator2::ChooseTarget(const CString& destination) {
    const int floor = FloorOf(destination);
    CGLElement* target = floor >= 0 ? m_pIOSection[size_t(floor)] : OwnSectionNamed(destination);
    // Only the elevator's own sections can take a load from it: anything else goes to the first.
    return target ? target : FirstSection(m_pIOSection);
}

float CGLElevator2::LevelOf(CGLElement* target) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    target->GetPosition(&x, &y, &z);
    return y + target->GetHeight() - m_fPlatformHeight;
}

BOOL CGLElevator2::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad2 || m_nState != kWaiting) return 0;
    CGLElement* target = ChooseTarget(load->GetDestination());
    if (!target) return 0;
    WakeUp();
    m_pLoad2 = load;
    TakeOnPlatform(this, load);
    m_pTargetDevice = target;
    m_nState = kCarrying;
    m_bStopped = 0;
    m_OperationRate.AddStateCount(kBusyState, 1);
    LogStart(this);
    m_bMoving = 1;
    m_Travel.target = LevelOf(target);
    m_Travel.up = m_Travel.target > m_Travel.level;
    return 1;
}

void CGLElevator2::HandOver() {
    m_Travel.level = m_Travel.target;
    if (!m_pLoad2) {
        m_nState = kIdle;
        m_bStopped = 1;
        return;
    }
    CGLElement* receiver = OwnSectionNamed(m_pLoad2->GetDestination());
    if (!receiver) receiver = m_pTargetDevice;
    auto* section = receiver ? DynamicDownCast<CGLIOSection>(receiver) : nullptr;
    if (!section) return;
    CGLElement* load = m_pLoad2;
    if (!(load->GetLength() < section->GetOutputEntrySpace(this, load))) return;
    if (!section->AcceptOutgoingLoad(load)) return;
    m_bStopped = 1;
    m_nState = kIdle;
    if (m_pLoad2 == load) m_pLoad2 = nullptr;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLElevator2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nState == kIdle && !m_JobList.IsEmpty()) {
        m_nState = kToJob;
        TakeJob(this, m_JobList, m_fPlatformHeight, m_Travel);
        LogStart(this);
        m_bMoving = 1;
    }
    if (m_nState == kToJob && Move(m_Travel, dt, m_fVerticalSpeed, m_fVerticalSpeed)) {
        m_nState = kWaiting;
        m_bStopped = 1;
        LogStop(this);
        m_bMoving = 0;
    }
    if (m_nState == kCarrying && Move(m_Travel, dt, m_fVerticalSpeed, m_fVerticalSpeed)) {
        m_nState = kHandingOver;
        LogStop(this);
        m_bMoving = 0;
    }
    if (m_nState == kHandingOver) HandOver();
    StepOperationRate(this, m_OperationRate, m_bMoving, dt);
    SleepWhileIdle(source, dt);
    return 1;
}

void CGLElevator2::SleepWhileIdle(CGLElement* source, float dt) {
    if (source || m_bMoving || !m_JobList.IsEmpty() || (m_nState != kIdle && m_nState != kWaiting)) return;
    // Standing still, the elevator only measures its operation rate: it sleeps until the pass that
    // ends the rate's interval, or until a job or a load wakes it.
    constexpr long long kLongestSleep = 1000000;
    const long long passes = m_OperationRate.PassesUntilIntervalEnds(dt, kLongestSleep);
    if (passes > 1) FallAsleep(passes - 1);
}

void CGLElevator2::CatchUpIdleSteps(float dt, long long passes) {
    const CString idle;
    for (long long i = 0; i < passes; ++i) m_OperationRate.AddStateTime(dt, idle, 0);
}

BOOL CGLElevator2::Reset() {
    WakeUp();
    DeleteJobs(m_JobList);
    m_nState = kIdle;
    ResetOperationRate(m_OperationRate);
    m_bMoving = 0;
    return 1;
}

// ---- References ----------------------------------------------------------------------------------

void CGLElevator2::RemoveReference(CGLElement* element) {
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
    ForgetElement(m_pIOSection, element);
    if (m_pTargetDevice == element) m_pTargetDevice = nullptr;
    CGLElement::RemoveReference(element);
}

void CGLElevator2::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    for (CGLElement*& section : m_pIOSection)
        if (section && tracker.WasDestroyed(section)) section = nullptr;
    if (m_pTargetDevice && tracker.WasDestroyed(m_pTargetDevice)) m_pTargetDevice = nullptr;
}

// ---- After reading -------------------------------------------------------------------------------

void CGLElevator2::OnModelLoaded() { DeriveTarget(); }

void CGLElevator2::DeriveTarget() {
    if (m_nState < kToJob || m_nState > kHandingOver) return;
    CGLElement* target = nullptr;
    if (m_pLoad2) {
        target = ChooseTarget(m_pLoad2->GetDestination());
        m_pTargetDevice = target;
    } else {
        target = OwnSectionNamed(GetDestination());
    }
    if (!target) return;
    m_Travel.target = LevelOf(target);
    m_Travel.up = m_Travel.target > m_Travel.level;
}
