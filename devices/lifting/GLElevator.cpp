// The elevator: construction, sections, jobs, taking and handing over loads, the six-state step,
// reset and destruction.
#include "core/ElementLoadTracker.h"
#include "devices/lifting/GLElevator.h"

#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLElevator, CGLElement, VERSIONABLE_SCHEMA | 2)

using namespace elevator;

namespace {
const AddDeviceOperation kAddElevator(33076, [](const AddDevicePlacement& p) { return PlaceNewDevice(new CGLElevator, p); });
}  // namespace

CGLElevator::CGLElevator() { CGLElevator::Init(); }

CGLElevator::~CGLElevator() {
    DeleteJobs(m_JobList);
    CKorvexDoc* doc = GetDocument();
    if (!doc || doc->IsClosing()) return;
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    for (SectionSlots* slots : {&m_pInputSection, &m_pOutputSection})
        for (CGLElement*& section : *slots) {
            if (section) held.AddTail(section);
            section = nullptr;
        }
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load) held.AddTail(load);
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    m_pLoad = m_pLoad2 = nullptr;
    m_pTargetDevice = m_pJobDevice = nullptr;
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        if (e != this && doc->IsInModel(e)) doc->RemoveElement(e, FALSE);
    }
}

int CGLElevator::Init() {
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
    m_pInputSection.fill(nullptr);
    m_pOutputSection.fill(nullptr);
    m_Travel = Travel{};
    const float platform[3] = {0.7f, 0.7f, 0.2f}, second[3] = {0.5f, 0.5f, 0.1f};
    for (int c = 0; c < 3; ++c) m_fPlatformColor[c] = platform[c], m_fSecondColor[c] = second[c];
    m_fUpwardSpeed = m_fDownwardSpeed = 1.0f;
    m_fCraneHeight = 0.0f;
    m_fPlatformLength = 1.2f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 1.1f;
    m_fColumnDiameter = 0.15f;
    m_bReturnInput = 0;
    m_pJobDevice = nullptr;
    m_bMoving = m_bReturning = 0;
    m_bRefreshSections = 0;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// ---- Sections ------------------------------------------------------------------------------------

int CGLElevator::AddInputSection(CGLElement* section) {
    if (SlotOf(m_pOutputSection, section) >= 0) return 0;
    return AttachSection(this, section, m_pInputSection, 1.3f);
}

int CGLElevator::AddOutputSection(CGLElement* section) {
    if (SlotOf(m_pInputSection, section) >= 0) return 0;
    return AttachSection(this, section, m_pOutputSection, -1.3f);
}

BOOL CGLElevator::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                   CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != kSectionConnection || (kind != 0 && kind != 1) || index < 0 || index >= kSectionSlots) return 0;
    (kind == 1 ? m_pInputSection : m_pOutputSection)[size_t(index)] = child;
    return 1;
}

BOOL CGLElevator::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                    double* value, CElementSnapshot* snapshot) {
    for (int side = 1; side >= 0; --side) {
        const int i = SlotOf(side == 1 ? m_pInputSection : m_pOutputSection, child);
        if (i < 0) continue;
        *owner = kSectionConnection;
        *kind = side;
        *index = i;
        return 1;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

void CGLElevator::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    CObList held;
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) held.AddTail(o);
    if (m_pLoad) held.AddTail(m_pLoad);
    for (SectionSlots* slots : {&m_pInputSection, &m_pOutputSection})
        for (CGLElement* section : *slots)
            if (section) held.AddTail(section);
    for (CObject* o : held) {
        auto* e = static_cast<CGLElement*>(o);
        e->SetSelected(1);
        e->SelectHeldObjects();
        doc->SelectElement(e);
    }
}

// ---- Jobs and loads ------------------------------------------------------------------------------

void CGLElevator::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_JobList.AddTail(message.release());
}

float CGLElevator::LevelOf(CGLElement* target) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    target->GetPosition(&x, &y, &z);
    return y + target->GetHeight() - m_fPlatformHeight - GetY();
}

BOOL CGLElevator::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad2 || m_nState != kWaiting) return 0;
    CKorvexDoc* doc = GetDocument();
    CGLElement* target = doc ? doc->FindElementByName(load->GetDestination()) : nullptr;
    if (!target) target = FirstSection(m_pOutputSection);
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

void CGLElevator::HandOver() {
    m_Travel.level = m_Travel.target;
    if (!m_pLoad2) {
        m_nState = kIdle;
        m_bStopped = 1;
        return;
    }
    CKorvexDoc* doc = GetDocument();
    CGLElement* receiver = doc ? doc->FindElementByName(m_pLoad2->GetDestination()) : nullptr;
    if (!receiver) receiver = m_pTargetDevice;
    if (!receiver || receiver == this) return;
    CGLElement* load = m_pLoad2;
    if (!(load->GetLength() < receiver->GetEntrySpace(this, load))) return;
    if (!receiver->AcceptLoad(load)) return;
    m_bStopped = 1;
    m_nState = kIdle;
    if (m_pLoad2 == load) m_pLoad2 = nullptr;
}

float CGLElevator::ReturnLevel() {
    bool any = false;
    float lowY = 0.0f, highY = 0.0f, lowH = 0.0f, highH = 0.0f;
    for (CGLElement* section : m_pInputSection) {
        if (!section) continue;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        section->GetPosition(&x, &y, &z);
        const float h = section->GetHeight();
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
    if (!any) return 0.0f - m_fPlatformHeight - GetY();
    return (lowY + highY) / 2.0f + (lowH + highH) / 2.0f - m_fPlatformHeight - GetY();
}

void CGLElevator::StartFromIdle() {
    if (!m_JobList.IsEmpty()) {
        m_nState = kToJob;
        m_pJobDevice = TakeJob(this, m_JobList, m_fPlatformHeight, m_Travel);
        m_bReturning = 0;
    } else if (m_bReturnInput && !m_bReturning) {
        m_Travel.target = ReturnLevel();
        m_Travel.up = m_Travel.target > m_Travel.level;
        m_nState = kReturning;
        m_bReturning = 1;
    } else {
        return;
    }
    LogStart(this);
    m_bMoving = 1;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLElevator::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nState == kIdle) StartFromIdle();
    // A return once started is finished whatever the option says now: the platform would stand
    // between levels for good otherwise.
    if (m_nState == kReturning && Move(m_Travel, dt, m_fUpwardSpeed, m_fDownwardSpeed)) {
        m_nState = kIdle;
        m_bStopped = 1;
        LogStop(this);
        m_bMoving = 0;
    }
    if (m_nState == kToJob && Move(m_Travel, dt, m_fUpwardSpeed, m_fDownwardSpeed)) {
        m_nState = kWaiting;
        m_bStopped = 1;
        LogStop(this);
        m_bMoving = 0;
    }
    if (m_nState == kCarrying && Move(m_Travel, dt, m_fUpwardSpeed, m_fDownwardSpeed)) {
        m_nState = kHandingOver;
        LogStop(this);
        m_bMoving = 0;
    }
    if (m_nState == kHandingOver) HandOver();
    StepOperationRate(this, m_OperationRate, m_bMoving, dt);
    SleepWhileIdle(source, dt);
    return 1;
}

void CGLElevator::SleepWhileIdle(CGLElement* source, float dt) {
    if (source || m_bMoving || !m_JobList.IsEmpty()) return;
    const bool idle = m_nState == kIdle && (!m_bReturnInput || m_bReturning);
    if (!idle && m_nState != kWaiting) return;
    // Standing still, the elevator only measures its operation rate: it sleeps until the pass that
    // ends the rate's interval, or until a job or a load wakes it.
    constexpr long long kLongestSleep = 1000000;
    const long long passes = m_OperationRate.PassesUntilIntervalEnds(dt, kLongestSleep);
    if (passes > 1) FallAsleep(passes - 1);
}

void CGLElevator::CatchUpIdleSteps(float dt, long long passes) {
    const CString idle;
    for (long long i = 0; i < passes; ++i) m_OperationRate.AddStateTime(dt, idle, 0);
}

BOOL CGLElevator::Reset() {
    WakeUp();
    DeleteJobs(m_JobList);
    m_pTargetDevice = nullptr;
    m_nState = kIdle;
    ResetOperationRate(m_OperationRate);
    m_bMoving = 0;
    m_bReturning = 0;
    return 1;
}

// ---- References ----------------------------------------------------------------------------------

void CGLElevator::RemoveReference(CGLElement* element) {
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
    ForgetElement(m_pInputSection, element);
    ForgetElement(m_pOutputSection, element);
    if (m_pTargetDevice == element) m_pTargetDevice = nullptr;
    if (m_pJobDevice == element) m_pJobDevice = nullptr;
    // The element's own fields (links, carrier, child lists) forget it too.
    CGLElement::RemoveReference(element);
}

void CGLElevator::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    for (SectionSlots* slots : {&m_pInputSection, &m_pOutputSection})
        for (CGLElement*& section : *slots)
            if (section && tracker.WasDestroyed(section)) section = nullptr;
    for (CGLElement** field : {&m_pTargetDevice, &m_pJobDevice})
        if (*field && tracker.WasDestroyed(*field)) *field = nullptr;
}

// ---- After reading -------------------------------------------------------------------------------

void CGLElevator::OnModelLoaded() { DeriveTarget(); }

void CGLElevator::DeriveTarget() {
    if (m_nState < kToJob || m_nState > kHandingOver) return;
    CKorvexDoc* doc = GetDocument();
    CGLElement* target = nullptr;
    if (m_pLoad2) {
        target = doc ? doc->FindElementByName(m_pLoad2->GetDestination()) : nullptr;
        if (!target) target = FirstSection(m_pOutputSection);
        m_pTargetDevice = target;
    } else if (doc) {
        target = doc->FindElementByName(GetDestination());
    }
    if (!target || target == this) return;
    m_Travel.target = LevelOf(target);
    m_Travel.up = m_Travel.target > m_Travel.level;
}
