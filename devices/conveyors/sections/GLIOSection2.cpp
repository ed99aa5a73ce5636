#include "devices/conveyors/sections/GLIOSection2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobRequests.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLIOSection2, CInOutputSectionCommon, VERSIONABLE_SCHEMA | 1)

namespace {

using S = CGLIOSection2;

// The next state of each state for an event; -1 where its table has no entry.
struct Transition {
    int from, event, to;
};
constexpr Transition kTransitions[] = {
    {S::Idle, 28, S::WaitCrane},          {S::Idle, 25, S::WaitTransfer},     {S::Idle, 10, S::ConveyIn},
    {S::Idle, 11, S::ConveyOut},          {S::Idle, 12, S::CarOut},           {S::Idle, 13, S::CarBack},
    {S::Idle, 21, S::LiftUp},             {S::WaitTransfer, 7, S::HandToCrane}, {S::WaitTransfer, 8, S::HandToNext},
    {S::WaitTransfer, 6, S::Idle},        {S::WaitTransfer, 11, S::ConveyOut}, {S::HandToCrane, 6, S::Idle},
    {S::HandToCrane, 18, S::ReadyAtCrane}, {S::HandToCrane, 22, S::LiftDown}, {S::HandToCrane, 23, S::WaitTransfer},
    {S::HandToCrane, 27, S::Idle},        {S::HandToNext, 6, S::Idle},        {S::HandToNext, 26, S::Idle},
    {S::HandToNext, 19, S::CarOut},       {S::HandToNext, 29, S::ConveyOut},  {S::ConveyIn, 9, S::WaitCrane},
    {S::ConveyIn, 6, S::Idle},            {S::ConveyIn, 10, S::ConveyIn},     {S::ConveyOut, 9, S::HandToNext},
    {S::ConveyOut, 6, S::Idle},           {S::ConveyOut, 11, S::ConveyOut},   {S::LiftUp, 3, S::HandToCrane},
    {S::LiftUp, 28, S::WaitCrane},        {S::LiftUp, 24, S::ReadyAtCrane},   {S::LiftUp, 6, S::LiftDown},
    {S::LiftDown, 4, S::Idle},            {S::LiftDown, 25, S::WaitTransfer}, {S::CarOut, 28, S::WaitCrane},
    {S::CarOut, 6, S::CarBack},           {S::CarOut, 20, S::Idle},           {S::CarBack, 14, S::WaitTransfer},
    {S::CarBack, 6, S::CarOut},           {S::CarBack, 16, S::Idle},          {S::ReadyAtCrane, 17, S::CarBack},
    {S::ReadyAtCrane, 23, S::LiftDown},   {S::ReadyAtCrane, 13, S::CarBack},  {S::WaitCrane, 0, S::WaitTransfer},
    {S::WaitCrane, 6, S::Idle},
};

constexpr int kPlain = 0, kLifter = 1, kCar = 2, kConveyor = 3;
// A lift or a car this close to its end has arrived (single-precision steps leave a residue).
constexpr float kArrivalTolerance = 1e-5f;

float TurnAngle(int rotateFrom) { return rotateFrom == 1 ? 90.0f : rotateFrom == 2 ? -90.0f : 0.0f; }

}  // namespace

CGLIOSection2::CGLIOSection2() { CGLIOSection2::Init(); }

CGLIOSection2::CGLIOSection2(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLIOSection2::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    if (!GetUiHost().IsCtrlHeld()) CGLIOSection2::SyncDefaultParameters(0);
    UpdateSectionKind();
}

CGLIOSection2::~CGLIOSection2() {
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) {
        while (!m_lstChildren.IsEmpty()) {
            auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            load->SetParent(nullptr);
            doc->RemoveElement(load, 1);
        }
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
    }
}

int CGLIOSection2::Init() {
    CGLElement::Init();
    ResetCommonMembers();
    m_nClassVersion = kClassVersion;
    m_fRotationX = 0.0f, m_fRotationY = -90.0f, m_fRotationZ = 0.0f;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.3f, 0.5f, 0.3f);
    m_fLength = 1.3f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    m_strDefDestination = m_strEmptyDestination = m_strNextDestination = m_strAutoDestinationGroup = "";
    m_nWorkCount = 1;
    SetHoldTime(2.0f);
    m_fTimerElapsed = 0.0f;
    m_nForm = 0;
    m_nConveyerKind = 0;
    m_fSpeed = 0.8f;
    m_nInputRotateFrom = m_nOutputRotateFrom = 0;
    m_fTimeoutTimer = 5.0f;
    m_TimeoutTimer.Stop();
    m_TimeoutTimer.SetLimit(5.0f);
    m_nState = Idle;
    m_nPrevDirection = 0;
    SetMode(0);
    m_bMultiInTimeout = 0;
    m_fMultiInTimeout = 10.0f;
    m_MultiInTimer.Stop();
    m_MultiInTimer.SetLimit(10.0f);
    m_nInputPriority = m_nLoadedPriority = m_bDeliveryReserved = m_bConveyWaiting = m_bMultiInFired = 0;
    m_bStepBoundLogged = 0;
    UpdateSectionKind();
    return 1;
}

void CGLIOSection2::UpdateSectionKind() {
    const int form = GetForm();
    m_nAction = form == 3 ? kConveyor : form == 4 ? kLifter : form == 5 ? kCar : kPlain;
}

void CGLIOSection2::Serialize(CArchive& ar) {
    CInOutputSectionCommon::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kClassVersion) << int32_t(m_nWorkCount) << m_strDefDestination << m_strEmptyDestination
           << m_strNextDestination << int32_t(m_nDirection) << int32_t(m_nState);
        ar << int32_t(m_nInputRotateFrom) << int32_t(m_nOutputRotateFrom) << m_fTimeoutTimer;
        m_TimeoutTimer.Serialize(ar);
        ar << int32_t(m_nMode) << int32_t(m_nPrevDirection) << int32_t(m_nConveyerKind) << m_strAutoDestinationGroup
           << m_fMultiInTimeout << int32_t(m_bMultiInTimeout);
        m_MultiInTimer.Serialize(ar);
        ar << int32_t(m_nInputPriority) << int32_t(m_bDeliveryReserved);
        return;
    }
    const int32_t version = ReadRecordInt(ar);
    if (version > 0) {
        m_nWorkCount = ReadRecordInt(ar);
        m_strDefDestination = ReadRecordText(ar);
        m_strEmptyDestination = ReadRecordText(ar);
        m_strNextDestination = ReadRecordText(ar);
        m_nDirection = ReadRecordInt(ar);
        SetState(ReadRecordInt(ar));
    }
    if (version > 1) {
        m_nInputRotateFrom = ReadRecordInt(ar);
        m_nOutputRotateFrom = ReadRecordInt(ar);
        m_fTimeoutTimer = ReadRecordFloat(ar);
        m_TimeoutTimer.Serialize(ar);
    }
    if (version > 2) m_nMode = ReadRecordInt(ar);
    if (version > 3) m_nPrevDirection = ReadRecordInt(ar);
    if (version > 4) m_nConveyerKind = ReadRecordInt(ar);
    if (version > 5) m_strAutoDestinationGroup = ReadRecordText(ar);
    if (version > 6) m_fMultiInTimeout = ReadRecordFloat(ar);
    if (version > 7) m_bMultiInTimeout = ReadRecordInt(ar);
    if (version > 8) m_MultiInTimer.Serialize(ar);
    if (version > 9) m_nLoadedPriority = m_nInputPriority = ReadRecordInt(ar);
    if (version > 10) m_bDeliveryReserved = ReadRecordInt(ar);
    UpdateSectionKind();
}

// As the other sections: the four values can be read, speed and power written.
CString CGLIOSection2::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

CString CGLIOSection2::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

// ---- State machine ----------------------------------------------------------------------------

void CGLIOSection2::RaiseEvent(int event) {
    for (const Transition& t : kTransitions)
        if (t.from == m_nState && t.event == event) {
            if (t.to != m_nState) WakeUp();
            m_nState = t.to;
            return;
        }
}

BOOL CGLIOSection2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_lstChildren.IsEmpty() && (GetForm() != 3 || m_bConveyWaiting)) {
        m_MultiInTimer.Advance(dt);
        if (m_MultiInTimer.IsExpired()) {
            SendWorkToCrane();
            RaiseEvent(28);
            m_MultiInTimer.Stop();
            m_bMultiInFired = 1;
        }
    }
    m_TimeoutTimer.Advance(dt);
    if (m_TimeoutTimer.IsExpired()) ApplyTimeoutRule();
    float time = dt;
    // A state that changes without using time hands the rest on; a bound keeps a table that
    // cycles without time from holding the step.
    constexpr int kStepBound = 64;
    int passes = 0;
    for (; time > 0.0f && passes < kStepBound; ++passes) StepState(time);
    if (time > 0.0f && !m_bStepBoundLogged) {
        m_bStepBoundLogged = 1;
        if (CKorvexDoc* doc = GetDocument())
            doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                 "the section's states change without end; the step was cut short.");
    }
    // Empty and at rest with no clock running, nothing changes until a load, a question for room
    // or an edit comes.
    if (m_lstChildren.IsEmpty() && (m_nState == Idle || m_nState == ReadyAtCrane) && !m_TimeoutTimer.m_bRunning &&
        !m_MultiInTimer.m_bRunning)
        FallAsleep();
    return 1;
}

void CGLIOSection2::StepState(float& time) {
    switch (m_nState) {
    case Idle: StepIdle(time); break;
    case WaitTransfer: StepWaitTransfer(time); break;
    case HandToCrane: StepHandToCrane(time); break;
    case HandToNext: StepHandToNext(time); break;
    case ConveyIn: StepConveyIn(time); break;
    case ConveyOut: StepConveyOut(time); break;
    case LiftUp: StepLiftUp(time); break;
    case LiftDown: StepLiftDown(time); break;
    case CarOut: StepCarOut(time); break;
    case CarBack: StepCarBack(time); break;
    case ReadyAtCrane: StepReadyAtCrane(time); break;
    case WaitCrane: StepWaitCrane(time); break;
    default: time = 0.0f; break;
    }
}

void CGLIOSection2::StepIdle(float& time) {
    m_fTimerElapsed = 0.0f;
    time = 0.0f;
}

void CGLIOSection2::StepReadyAtCrane(float& time) { StepIdle(time); }

bool CGLIOSection2::EmptyGuard() {
    if (!m_lstChildren.IsEmpty()) return false;
    if (m_nState != Idle) RaiseEvent(6);
    return true;
}

void CGLIOSection2::StepWaitTransfer(float& time) {
    if (EmptyGuard()) return;
    m_fTimerElapsed += time;
    if (m_fTimerElapsed >= GetHoldTime()) {
        time = m_fTimerElapsed - GetHoldTime();
        if (m_nDirection == 0) RaiseEvent(7);
        else RaiseEvent(m_nAction == kConveyor ? 11 : 8);
        return;
    }
    time = 0.0f;
}

float CGLIOSection2::MultiLoadX(CGLElement* load, int count) {
    const float length = GetLength();
    if (auto* brel = DynamicDownCast<CGLBrelMultiCrane>(GetParent()))
        return length - load->GetLength() / 2 -
               (brel->GetLoadPitch() + load->GetLength() * 0.01f) * float(count - 1);
    return length - length * float(count) / float(m_nWorkCount + 1);
}

void CGLIOSection2::StepHandToCrane(float& time) {
    if (EmptyGuard()) return;
    time = 0.0f;
    CGLElement* parent = GetParent();
    if (!parent || !IsCraneHere()) return;
    auto* brel = DynamicDownCast<CGLBrelMultiCrane>(parent);
    for (;;) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
        float turn = 0.0f;
        if (DynamicDownCast<CGLTraverser>(parent)) turn = GetYRotation() - (GetY() > 0.0f ? 180.0f : 0.0f);
        else if (DynamicDownCast<CGLCrane>(parent)) turn = GetYRotation() - 90.0f;
        if (!parent->NotifyStatusChanged(load, this)) return;
        m_bMultiInFired = 0;
        if (turn != 0.0f) load->RotateBy(0.0f, turn, 0.0f);
        if (m_bMultiInTimeout) m_MultiInTimer.Stop();
        // The crane made itself the load's parent; the load leaves the list only.
        m_lstChildren.RemoveValue(load);
        const int count = m_lstChildren.GetCount();
        if (count == 0) break;
        auto* head = static_cast<CGLElement*>(m_lstChildren.GetHead());
        head->SetPosition(MultiLoadX(head, count), 0.0f, 0.0f);
        // A double-fork crane that takes both loads at one stop takes the next one at once.
        if (!brel || brel->GetJobState() != 8) return;
    }
    m_fTimerElapsed = 0.0f;
    RaiseEvent(m_nAction == kCar ? 18 : m_nAction == kLifter ? 22 : 27);
    if (m_nMode == 2) {
        SetDirection(1);
        m_TimeoutTimer.Stop();
    }
}

void CGLIOSection2::StepHandToNext(float& time) {
    if (EmptyGuard()) return;
    time = 0.0f;
    CGLElement* next = GetNextDevice();
    if (!next) return;
    const bool fromHead = m_nDirection == 0;
    auto* load = static_cast<CGLElement*>(fromHead ? m_lstChildren.GetHead() : m_lstChildren.GetTail());
    if (!(load->GetLength() < next->GetEntrySpace(this, load))) return;
    if (fromHead) RemoveHeadLoad();
    else RemoveTailLoad();
    CGLElement* parent = GetParent();
    const bool turn = DynamicDownCast<CGLTraverser>(parent) || DynamicDownCast<CGLCrane>(parent);
    if (turn) load->RotateBy(0.0f, 180.0f, 0.0f);
    if (!next->AcceptLoad(load)) {
        // Not taken after all: the load stays where it stood and is offered again.
        if (turn) load->RotateBy(0.0f, -180.0f, 0.0f);
        if (fromHead) m_lstChildren.AddHead(load);
        else m_lstChildren.AddTail(load);
        load->SetParent(this);
        return;
    }
    m_fTimerElapsed = 0.0f;
    if (m_lstChildren.IsEmpty()) {
        RaiseEvent(m_nAction == kCar ? 19 : 26);
        if (GetEffectivePriority() < 0 && m_nMode == 2) SetDirection(0);
    } else if (m_nAction == kConveyor) {
        RaiseEvent(29);
    }
}

// ---- The kinds' motions -------------------------------------------------------------------------

void CGLIOSection2::StepConveyIn(float& time) {
    if (m_lstChildren.IsEmpty()) {
        RaiseEvent(6);
        return;
    }
    const float step = time * GetSpeed();
    const float length = GetLength();
    if (m_lstChildren.GetCount() == 1) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
        const float target = m_nWorkCount == 1 ? length / 2 : length - load->GetLength() / 2;
        const float toGo = target - load->GetX();
        if (toGo > step) {
            load->SetPosition(load->GetX() + step, 0.0f, 0.0f);
            time = 0.0f;
            return;
        }
        time -= toGo / GetSpeed();
        load->SetPosition(target, 0.0f, 0.0f);
        if (m_nWorkCount == 1) {
            if (m_nDirection == 0) SendWorkToCrane();
            RaiseEvent(9);
        } else {
            m_nState = Idle;
            m_bConveyWaiting = 1;
        }
        return;
    }
    // Two loads: the one further on goes to the crane end, the other keeps the forks' pitch.
    POSITION pos = m_lstChildren.GetHeadPosition();
    auto* a = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
    auto* second = static_cast<CGLElement*>(m_lstChildren.GetAt(pos));
    CGLElement* front = a->GetX() >= second->GetX() ? a : second;
    CGLElement* back = front == a ? second : a;
    auto* brel = DynamicDownCast<CGLBrelMultiCrane>(GetParent());
    const float pitch = brel ? brel->GetLoadPitch() : back->GetLength() * 1.01f;
    const float frontTarget = length - front->GetLength() / 2;
    const float backTarget = frontTarget - pitch;
    const float frontToGo = frontTarget - front->GetX();
    bool arrived = true;
    for (auto [load, target] : {std::pair{front, frontTarget}, std::pair{back, backTarget}}) {
        if (target - load->GetX() > step) {
            load->SetPosition(load->GetX() + step, 0.0f, 0.0f);
            arrived = false;
        } else {
            load->SetPosition(target, 0.0f, 0.0f);
        }
    }
    if (!arrived) {
        time = 0.0f;
        return;
    }
    time -= std::max(frontToGo, 0.0f) / GetSpeed();
    if (m_nDirection == 0) SendWorkToCrane();
    RaiseEvent(9);
}

void CGLIOSection2::StepConveyOut(float& time) {
    if (m_lstChildren.IsEmpty()) {
        RaiseEvent(6);
        return;
    }
    const float step = time * GetSpeed();
    auto* tail = static_cast<CGLElement*>(m_lstChildren.GetTail());
    bool tailArrived = false;
    float tailTime = 0.0f;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        float stop = 0.0f;
        if (load == tail) {
            stop = load->GetLength() / 2;
            if (CGLElement* next = GetNextDevice()) stop -= next->GetEntrySpace(this, load);
        }
        const float toGo = load->GetX() - stop;
        if (toGo > step) {
            load->SetPosition(load->GetX() - step, 0.0f, 0.0f);
        } else {
            load->SetPosition(stop, 0.0f, 0.0f);
            if (load == tail) tailArrived = true, tailTime = std::max(toGo, 0.0f) / GetSpeed();
        }
    }
    if (!tailArrived) {
        time = 0.0f;
        return;
    }
    time -= tailTime;
    RaiseEvent(9);
}

bool CGLIOSection2::MoveCarriage(float& time, float speed, float target) {
    const bool forward = target >= m_fLiftPosition;
    m_fLiftPosition += forward ? time * speed : -time * speed;
    const float beyond = forward ? m_fLiftPosition - target : target - m_fLiftPosition;
    if (beyond < -kArrivalTolerance) {
        time = 0.0f;
        return false;
    }
    time = std::max(beyond, 0.0f) / speed;
    m_fLiftPosition = target;
    return true;
}

void CGLIOSection2::StepLiftUp(float& time) {
    if (!MoveCarriage(time, m_fAnimationSpeed1, m_fLiftUpMax)) return;
    if (m_nDirection == 0) {
        SendWorkToCrane();
        RaiseEvent(28);
    } else {
        RaiseEvent(24);
    }
}

void CGLIOSection2::StepLiftDown(float& time) {
    if (MoveCarriage(time, m_fAnimationSpeed2, m_fLiftDownMin)) RaiseEvent(m_nDirection == 0 ? 4 : 25);
}

void CGLIOSection2::StepCarOut(float& time) {
    if (m_nDirection == 0 && EmptyGuard()) return;
    if (MoveCarriage(time, m_fAnimationSpeed1, m_fBarLength - GetLength())) RaiseEvent(m_nDirection == 0 ? 28 : 20);
}

void CGLIOSection2::StepCarBack(float& time) {
    if (MoveCarriage(time, m_fAnimationSpeed2, 0.0f)) RaiseEvent(m_nDirection == 0 ? 16 : 14);
}

void CGLIOSection2::StepWaitCrane(float& time) {
    if (EmptyGuard()) return;
    if (IsCraneHere()) RaiseEvent(0);
    else time = 0.0f;
}

CGLElement* CGLIOSection2::RemoveHeadLoad() {
    return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.RemoveHead());
}

CGLElement* CGLIOSection2::RemoveTailLoad() {
    return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.RemoveTail());
}

bool CGLIOSection2::IsCraneHere() {
    CGLElement* parent = GetParent();
    return parent && parent->IsStopped() && parent->GetDestination() == GetName();
}

// ---- Loads --------------------------------------------------------------------------------------

void CGLIOSection2::TurnLoad(CGLElement* load, int rotateFrom) {
    if (rotateFrom != 1 && rotateFrom != 2) return;
    float angle = load->GetYRotation() + TurnAngle(rotateFrom);
    if (angle >= 360.0f) angle -= 360.0f;
    else if (angle <= -360.0f) angle += 360.0f;
    load->SetYRotation(angle);
}

BOOL CGLIOSection2::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    if (m_nDirection == 0) return AcceptInputLoad(load);
    if (m_nDirection == 1) return AcceptOutputLoad(load);
    return 0;
}

void CGLIOSection2::JoinLoad(CGLElement* load, int rotateFrom, bool atTail) {
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(0, 1, this, LogTextArrivedAtHere(load->GetName()));
    TurnLoad(load, rotateFrom);
    load->SetParent(this);
    if (atTail) m_lstChildren.AddTail(load);
    else m_lstChildren.AddHead(load);
}

BOOL CGLIOSection2::AcceptInputLoad(CGLElement* load) {
    WakeUp();
    if (m_bMultiInTimeout && !m_MultiInTimer.m_bRunning) m_MultiInTimer.Start();
    JoinLoad(load, m_nInputRotateFrom, DynamicDownCast<CGLBrelMultiCrane>(GetParent()) != nullptr);
    const int count = m_lstChildren.GetCount();
    const float length = GetLength();
    switch (m_nAction) {
    case kConveyor:
        load->SetPosition(0.0f, 0.0f, 0.0f);
        RaiseEvent(10);
        break;
    case kCar:
        load->SetPosition(0.0f, 0.0f, 0.0f);
        RaiseEvent(12);
        SendWorkToCrane();
        break;
    case kLifter:
        load->SetPosition(length / 2, 0.0f, 0.0f);
        RaiseEvent(21);
        break;
    default:
        if (DynamicDownCast<CGLBrelMultiCrane>(GetParent()) && m_nWorkCount >= 2)
            load->SetPosition(MultiLoadX(load, count), 0.0f, 0.0f);
        else
            load->SetPosition(length - length * float(count) / float(m_nWorkCount + 1), 0.0f, 0.0f);
        if (count >= m_nWorkCount) {
            SendWorkToCrane();
            RaiseEvent(28);
            m_MultiInTimer.Stop();
        }
        break;
    }
    return 1;
}

BOOL CGLIOSection2::AcceptOutputLoad(CGLElement* load) {
    WakeUp();
    if (load->GetBarcode().IsEmpty()) load->SetBarcode("UnKnown");
    JoinLoad(load, m_nOutputRotateFrom, false);
    const int count = m_lstChildren.GetCount();
    const bool complete =
        DynamicDownCast<CGLMultiCrane>(GetParent()) && m_nWorkCount > 1 ? true : count >= m_nWorkCount;
    const float length = GetLength();
    switch (m_nAction) {
    case kConveyor:
        if (DynamicDownCast<CGLTraverser2>(GetParent())) load->SetPosition(length / 2, 0.0f, 0.0f);
        else load->SetPosition(float(count) * length / float(m_nWorkCount + 1), 0.0f, 0.0f);
        if (complete) RaiseEvent(25);
        break;
    case kCar:
        load->SetPosition(0.0f, 0.0f, 0.0f);
        if (complete) RaiseEvent(13);
        break;
    case kLifter:
        load->SetPosition(length / 2, 0.0f, 0.0f);
        if (complete) RaiseEvent(23);
        break;
    default:
        load->SetPosition(float(count) * length / float(m_nWorkCount + 1), 0.0f, 0.0f);
        if (complete) RaiseEvent(25);
        break;
    }
    SendJobRequest(load);
    m_bDeliveryReserved = 0;
    return 1;
}

void CGLIOSection2::SendJobRequest(CGLElement* load) {
    const char* port = "JobRequestConnect1";
    if (DynamicDownCast<CGLPalletOfBara>(load)) {
        switch (load->GetLoadInfo()) {
        case 2: port = "JobRequestConnect2"; break;
        case 8: port = "JobRequestConnect3"; break;
        case 4: port = "JobRequestConnect4"; break;
        default: break;
        }
    }
    SendJobRequestToManagers(port, this, load, 0, CString(), FALSE);
}

void CGLIOSection2::RemoveReference(CGLElement* element) {
    if (element) {
        const bool tail = !m_lstChildren.IsEmpty() && m_lstChildren.GetTail() == element;
        if (m_lstChildren.RemoveValue(element)) {
            if (tail) m_fEntrySpace += element->GetLength();
            if (element->GetParent() == this) element->SetParent(nullptr);
        }
    }
    CGLElement::RemoveReference(element);
}

// ---- Room ---------------------------------------------------------------------------------------

float CGLIOSection2::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (m_lstChildren.GetCount() >= m_nWorkCount) return 0.0f;
    if (m_nMode == 2 && !ApplyEntryRule(sender, load)) return 0.0f;
    return m_nDirection == 0 ? GetInputEntrySpace(sender) : GetOutputEntrySpace(sender);
}

float CGLIOSection2::GetInputEntrySpace(CGLElement* sender) {
    if (m_nState == ReadyAtCrane) RaiseEvent(17);
    if (m_nState != Idle && m_nWorkCount <= 2 && !m_lstChildren.IsEmpty()) return 0.0f;
    // The car takes a load only at home: one pushed in while it travels would never be carried.
    if (m_nAction == kCar && m_nState != Idle) return 0.0f;
    if (m_bMultiInFired) {
        m_bMultiInFired = 0;
        return 0.0f;
    }
    CGLElement* parent = GetParent();
    if (parent && (sender == parent || (parent->GetFlags() & 0x10))) return 0.0f;
    if (m_lstChildren.IsEmpty()) return GetLength();
    return static_cast<CGLElement*>(m_lstChildren.GetTail())->GetX();
}

float CGLIOSection2::GetOutputEntrySpace(CGLElement* sender) {
    if (m_nAction == kLifter) {
        if (m_nState == Idle && sender == GetParent()) {
            RaiseEvent(21);
            return 0.0f;
        }
        if (m_nState != ReadyAtCrane) return 0.0f;
    } else if (m_nAction == kCar) {
        if (m_nState != Idle && m_nState != ReadyAtCrane) return 0.0f;
    } else if (m_nState != Idle) {
        return 0.0f;
    }
    if (sender != GetParent()) return 0.0f;
    if (m_lstChildren.IsEmpty()) return GetLength();
    auto* head = static_cast<CGLElement*>(m_lstChildren.GetHead());
    return GetLength() - head->GetX() - head->GetLength() * 0.5f;
}

// ---- Direction and mode -------------------------------------------------------------------------

void CGLIOSection2::SetDirection(int direction) {
    WakeUp();
    if (direction == 0) {
        m_nDirection = 0;
        m_bForwardArrow = 1, m_bBackwardArrow = 0;
        if (m_nAction == kCar && m_nState == Idle) m_nState = ReadyAtCrane;
    } else {
        m_nDirection = 1;
        m_bForwardArrow = 0, m_bBackwardArrow = 1;
    }
    if (m_nDirection != m_nPrevDirection) {
        m_nPrevDirection = m_nDirection;
        PlaceStateAnew();
    }
}

void CGLIOSection2::PlaceStateAnew() {
    const bool empty = m_lstChildren.IsEmpty();
    switch (GetForm()) {
    case 5:
        if (empty) {
            m_nState = ReadyAtCrane;
            m_fLiftPosition = m_fBarLength - GetLength();
        } else if (m_nDirection == 1) {
            m_nState = CarBack;
        } else {
            SendWorkToCrane();
            m_nState = CarOut;
        }
        break;
    case 3:
        m_nAction = kConveyor;
        if (empty) m_nState = Idle, m_fLiftPosition = 0.0f;
        else m_nState = m_nDirection == 1 ? ConveyOut : ConveyIn;
        break;
    case 4:
        m_nAction = kLifter;
        if (!empty) m_nState = m_nDirection == 1 ? LiftDown : LiftUp;
        else if (m_nState != LiftDown) m_nState = Idle, m_fLiftPosition = m_fLiftDownMin;
        break;
    default:
        m_nAction = kPlain;
        m_fLiftPosition = 0.0f;
        if (empty) {
            m_nState = Idle;
        } else if (m_nDirection == 1) {
            m_nState = HandToNext;
        } else {
            SendWorkToCrane();
            m_nState = HandToCrane;
        }
        break;
    }
}

void CGLIOSection2::SetMode(int mode) {
    if (mode == 0 || mode == 1) SetDirection(mode);
    else if (mode == 2 && m_lstChildren.IsEmpty()) SetDirection(1);
    m_nMode = mode;
}

int CGLIOSection2::GetEffectivePriority() {
    auto* crane = dynamic_cast<CGLCrane*>(GetParent());
    if (!crane) return 0;
    const int a = crane->GetWorkSelectionMode();
    if (a == 2 && m_nInputPriority < 0) return 0;
    if (a == 1 && m_nInputPriority >= 0) return -1;
    return m_nInputPriority;
}

bool CGLIOSection2::ApplyEntryRule(CGLElement* sender, CGLElement* load) {
    CGLElement* parent = GetParent();
    if (sender == parent) return true;
    if (GetEffectivePriority() >= 0) {
        auto* crane = dynamic_cast<CGLCrane*>(parent);
        if (crane && crane->GetJobState() == 0 && !m_TimeoutTimer.m_bRunning) {
            WakeUp();
            m_TimeoutTimer.Start();
        }
        return true;
    }
    // The crane brings a retrieval here: a conveyor with a load gets no room.
    if (load && m_bDeliveryReserved) return false;
    if (m_TimeoutTimer.m_bRunning) m_TimeoutTimer.Stop();
    else SetDirection(0);
    return true;
}

int CGLIOSection2::PollAutoMode() {
    if (m_nMode != 2) return m_nMode;
    const int priority = GetEffectivePriority();
    if (priority >= 0) return priority;
    if (m_nDirection == 1) return 1;
    if (!m_lstChildren.IsEmpty()) return m_lstChildren.GetCount();
    if (m_TimeoutTimer.m_bRunning) return 1;
    WakeUp();
    m_TimeoutTimer.Start();
    return 0;
}

void CGLIOSection2::SetDirectionIfCrane(int direction) {
    if (!IsPowerOff() && DynamicDownCast<CGLCrane>(GetParent())) SetDirection(direction);
}

void CGLIOSection2::ApplyTimeoutRule() {
    if (GetEffectivePriority() < 0 && m_nMode == 2) {
        SetDirection(1);
        m_TimeoutTimer.Stop();
        return;
    }
    auto* crane = dynamic_cast<CGLCrane*>(GetParent());
    if (!crane || crane->GetJobState() != 0) {
        m_TimeoutTimer.Stop();
        return;
    }
    if (m_nState == Idle || m_nState == ReadyAtCrane) SetDirection(0);
    else m_TimeoutTimer.Stop();
}

BOOL CGLIOSection2::Reset() {
    CGLElement::Reset();
    CKorvexDoc* doc = GetDocument();
    while (!m_lstChildren.IsEmpty()) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
        load->SetParent(nullptr);
        if (doc) doc->RemoveElement(load, 0);
    }
    m_nState = Idle;
    m_fLiftPosition = m_nAction == kCar ? m_fBarLength - GetLength() : 0.0f;
    m_nPrevDirection = m_nDirection + 1;
    SetMode(m_nMode);
    m_fTimerElapsed = 0.0f;
    m_TimeoutTimer.Stop();
    m_MultiInTimer.Stop();
    m_bDeliveryReserved = m_bConveyWaiting = m_bMultiInFired = 0;
    m_bStepBoundLogged = 0;
    return 1;
}

// ---- The crane's side ---------------------------------------------------------------------------

float CGLIOSection2::GetTransferOffset(int index, float loadSize) {
    const float c = float(std::cos(double(GetYRotation() - 90.0f) * M_PI / 180.0));
    const float length = GetLength();
    if (dynamic_cast<CGLCrane*>(GetParent())) {
        if (m_nWorkCount == 1 && m_nAction == kCar) return c * (m_fBarLength / 2 - length / 2);
        return c * (float(index) * length / float(m_nWorkCount + 1) - length / 2);
    }
    if (m_nAction != kConveyor) return 0.0f;
    return c * (length - loadSize) / 2;
}

float CGLIOSection2::GetPalletSize(CGLElement* load) { return LoadExtentAcross(load); }

void CGLIOSection2::LoadWorldPosition(CGLElement* load, bool first, float& x, float& y, float& z) {
    CaptureElementWorldFrame(m_MatrixCalculator, this);
    double lx, ly;
    if (m_nAction == kCar) {
        lx = first ? load->GetX() + (m_fBarLength - GetLength()) / 2
                   : load->GetX() + (GetLength() - m_fBarLength) / 2 + m_fLiftPosition;
        ly = load->GetY() + m_fHeight;
    } else {
        lx = load->GetX() - GetLength() / 2;
        // The height the crane's fork meets the load at: where the load is drawn, 0.05 of the
        // height above the deck's top (with the lift's travel).
        ly = load->GetY() + m_fLiftPosition + m_fHeight + m_fHeight * 0.1f * 0.5f;
    }
    m_MatrixCalculator.LocalToWorldF(lx, ly, load->GetZ(), x, y, z);
}

std::unique_ptr<CMessage> CGLIOSection2::BuildWorkMessage(CGLElement* only) {
    auto message = std::make_unique<CMessage>();
    if (only) {
        message->SetFloat("m_fXDestination", GetX());
        message->SetFloat("m_fYDestination", GetHeight() + GetY());
        float z = GetZ();
        if (dynamic_cast<CGLCrane*>(GetParent())) {
            message->SetString("SectionType", "IOSection2");
            const float c = float(std::cos(double(GetYRotation() - 90.0f) * M_PI / 180.0));
            if (m_nAction == kConveyor) z -= c * (GetLength() - only->GetLength()) / 2;
            else if (m_nAction == kCar) z -= c * (m_fBarLength - GetLength()) / 2;
        }
        message->SetFloat("m_fZDestination", z);
        message->SetString("m_strDestinationElementName", GetName());
        message->SetInt("m_nMessageType", 2);
        message->SetString("m_strPalletName", only->GetName());
        message->SetFloat("PalletSize", GetPalletSize(only));
        message->SetString("m_strWorkDestination", GetDestination());
        message->SetInt("m_nBank", GetBank());
        message->SetInt("m_nBay", GetBay());
        message->SetInt("m_nLevel", GetLevel());
        return message;
    }
    int i = 0;
    for (CObject* o : m_lstChildren) {
        if (i == 2) break;
        auto* load = static_cast<CGLElement*>(o);
        const CString suffix = i == 0 ? "" : "2";
        float x, y, z;
        LoadWorldPosition(load, i == 0, x, y, z);
        message->SetFloat("m_fXDestination" + suffix, x);
        message->SetFloat("m_fYDestination" + suffix, y);
        message->SetFloat("m_fZDestination" + suffix, z);
        message->SetString("m_strDestinationElementName" + suffix, GetName());
        message->SetInt("m_nMessageType" + suffix, 2);
        message->SetString("m_strPalletName" + suffix, load->GetName());
        message->SetFloat("PalletSize" + suffix, GetPalletSize(load));
        message->SetString("m_strWorkDestination" + suffix, load->GetDestination());
        message->SetInt("m_nBank" + suffix, load->GetBank());
        message->SetInt("m_nBay" + suffix, load->GetBay());
        message->SetInt("m_nLevel" + suffix, load->GetLevel());
        message->SetString("SectionType" + suffix, "IOSection2");
        if (i == 0) {
            message->SetInt("m_nNyuSyukoMode", 4);
            message->SetInt("m_nPriority", m_nInputPriority);
        } else {
            message->SetInt("m_nNyuSyukoMode", 8);
        }
        ++i;
    }
    return message;
}

void CGLIOSection2::SendWorkMessage(std::unique_ptr<CMessage> message) {
    message->SetFloat("ZDisplacement", GetZ());
    if (CGLElement* parent = GetParent()) parent->AddJob(std::move(message));
}

void CGLIOSection2::SendWorkToCrane() {
    CGLElement* parent = GetParent();
    if (!DynamicDownCast<CGLCrane>(parent) && !DynamicDownCast<CGLTraverser2>(parent) &&
        !DynamicDownCast<CGLReserver>(parent) && !DynamicDownCast<CGLLinearTrackSystem>(parent))
        return;
    SendWorkMessage(BuildWorkMessage(nullptr));
    m_bConveyWaiting = 0;
}

// ---- Loads taken by workers ---------------------------------------------------------------------

bool CGLIOSection2::TakeChildByBarcode(CGLElement** out, CString barcode) {
    *out = nullptr;
    if (m_nState != Idle && m_nState != HandToNext && m_nState != ReadyAtCrane) return false;
    if (!CGLElement::TakeChildByBarcode(out, barcode)) {
        *out = nullptr;
        return false;
    }
    if (m_lstChildren.IsEmpty()) RaiseEvent(m_nAction == kCar ? 19 : 26);
    return true;
}

CGLElement* CGLIOSection2::FindChildForKind(CString barcode, int kind) {
    switch (m_nState) {
    case Idle:
    case WaitTransfer:
    case HandToNext:
    case ConveyOut:
    case LiftUp:
    case CarBack:
    case ReadyAtCrane: return CGLElement::FindChildForKind(barcode, kind);
    default: return nullptr;
    }
}

CGLElement* CGLIOSection2::TakeProduct(CString code, CString ticket, int unit, int count, int& taken) {
    taken = 0;
    for (CObject* o : m_lstChildren) {
        CGLElement* got = nullptr;
        // A pallet of loose goods gives pieces of the pack unit, whatever the order's extension.
        if (auto* bara = DynamicDownCast<CGLPalletOfBara>(o)) got = bara->TakeProductByUnitCode(code, unit, count, taken);
        else if (auto* pallet = DynamicDownCast<CGLPallet>(o)) got = pallet->TakeProduct(code, ticket, unit, count, taken);
        if (got) return got;
    }
    return nullptr;
}

CGLElement* CGLIOSection2::QueryPalletProduct(CString barcode, CString code, CString unit, int count, int& taken) {
    taken = 0;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(FindChildForKind(barcode, 1));
    return pallet ? pallet->GetProductQuantity(code, unit, count, taken) : nullptr;
}

// ---- Element queries ----------------------------------------------------------------------------

bool CGLIOSection2::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

BOOL CGLIOSection2::OpenView() { return m_nDirection == 1 ? CGLElement::OpenView() : FALSE; }

float CGLIOSection2::GetHeight() { return m_fHeight + (m_nAction == kLifter ? m_fLiftUpMax : 0.0f); }

float CGLIOSection2::GetEntrySpaceOfNext(CGLElement* sender, CGLElement* load) {
    CGLElement* next = GetNextDevice();
    if (next && m_nAction != kConveyor) return next->GetEntrySpace(this, load);
    return GetEntrySpace(sender, load);
}

float CGLIOSection2::GetDimensionForKind(int kind, int flag) {
    if (kind >= 1 && kind <= 3) {
        if (flag == 0) return 0.1f;
        if (flag == 1) return 10.0f;
    }
    return CGLElement::GetDimensionForKind(kind, flag);
}

void CGLIOSection2::OnParametersLoaded() {
    UpdateSectionKind();
    CGLElement* parent = GetParent();
    if (DynamicDownCast<CGLLinearTrackSystem>(parent) || DynamicDownCast<CGLReserver>(parent)) return;
    if (m_nDirection == 1) RotateBy(0.0f, 180.0f, 0.0f);
}

namespace {
// One end of the section: at +x heading 0, or at -x heading 180.
int SectionEnd(bool plus, float halfLength, float height, int flag, double* x, double* y, double* z, int* outFlag,
               double* rx, double* ry, double* rz) {
    *outFlag = 0;
    if (flag) return 0;
    *x = plus ? halfLength : -halfLength;
    *y = height;
    *z = 0.0;
    *rx = *rz = 0.0;
    *ry = plus ? 0.0 : 180.0;
    return 1;
}
}  // namespace

int CGLIOSection2::GetExitPoint(int flag, double* x, double* y, double* z, int* outFlag, double* rx, double* ry,
                                double* rz) {
    const float half = (m_nAction == kCar ? m_fBarLength : GetLength()) / 2;
    return SectionEnd(m_nDirection == 0, half, GetHeight(), flag, x, y, z, outFlag, rx, ry, rz);
}

int CGLIOSection2::GetEntryPoint(int flag, double* x, double* y, double* z, int* outFlag, double* rx, double* ry,
                                 double* rz) {
    const float half = (m_nAction == kCar ? m_fBarLength : GetLength()) / 2;
    return SectionEnd(m_nDirection != 0, half, GetHeight(), flag, x, y, z, outFlag, rx, ry, rz);
}
