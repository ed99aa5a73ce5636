#include "devices/stations/GLRobot3.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/GeometryUtil.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLRobot3, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
float FloatValue(const CMessage& message, const char* key) {
    const CMessageValue* value = message.GetValueObject(key);
    return value ? float(value->GetFloat()) : 0.0f;
}

void SetFloatValue(CMessage& message, const char* key, float number) {
    auto value = std::make_unique<CMessageValue>();
    value->SetFloat(number);
    message.SetValueObject(key, std::move(value));
}
} // namespace

CGLRobot3::CGLRobot3() {
    CGLRobot3::Init();
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.0f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    m_fHeight = 0.3f, m_fLength = 1.3f, m_fWidth = 1.2f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetCycleTime(4.0f);
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLRobot3::~CGLRobot3() {
    DeleteJobs(FALSE);
    ReleaseRobotOnDelete(this, m_pDocument);
}

int CGLRobot3::Init() {
    WakeUp();
    m_strTargetName.Empty();
    m_fHomeRotation = 0.0f;
    m_fPreviousSensorPosition = -1.0f;
    m_fArmRotation = 0.0f;
    m_fReach = m_fLift = 0.0f;
    m_fTurnDelta = -180.0f;
    m_fPlaceRotation = 0.0f;
    m_fReachDelta = m_fLiftDelta = 0.0f;
    m_fTargetReach = m_fTargetLift = 0.0f;
    m_fLastReach = m_fLastLift = 0.0f;
    m_nRobotState = kIdle;
    m_nDataVersion = kDataVersion;
    m_nRobotForm = 0;
    m_nTargetSelectType = 0;
    m_fPickWaitTime = 0.0f;
    SetScale(1.0f);
    return 0;
}

// ---- Jobs ----------------------------------------------------------------------------------------

void CGLRobot3::AddJob(std::unique_ptr<CMessage> message) {
    if (message) m_listJobs.AddTail(message.release());
}

CMessage* CGLRobot3::GetJob(int index) const { return RobotJobAt(m_listJobs, index); }

void CGLRobot3::DeleteJobs(BOOL logEach) { DeleteRobotJobs(m_listJobs, this, logEach); }

// From idle the lift is added to the current one; after a hand-over it is measured from the
// lift the last movement reached.
void CGLRobot3::TakeNextJob(bool afterHandOver) {
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_listJobs.RemoveHead()));
    const CMessageValue* name = job->GetValueObject("ElementName");
    m_strTargetName = name ? name->GetText() : CString();
    m_nRobotState = kTurningToPick;
    SetHoldTime(0.0f);
    m_fTurnDelta = NormalizeAngle180(FloatValue(*job, "YRotation") - m_fArmRotation);
    m_fTargetReach = FloatValue(*job, "XMovement");
    m_fTargetLift = FloatValue(*job, "YMovement");
    m_fLiftDelta = afterHandOver ? m_fTargetLift - m_fLastLift : m_fTargetLift;
}

BOOL CGLRobot3::Reset() {
    WakeUp();
    m_nRobotState = kIdle;
    SetHoldTime(0.0f);
    m_fTurnDelta = 0.0f;
    m_fArmRotation = m_fHomeRotation;
    m_fReach = m_fLift = m_fTargetReach = m_fTargetLift = m_fLastReach = m_fLastLift = 0.0f;
    DeleteJobs(TRUE);
    if (m_pLoad) {
        CGLElement* load = m_pLoad;
        m_pLoad = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(load, 0);
    }
    return 1;
}

// ---- Reach, lift and loads -----------------------------------------------------------------------

float CGLRobot3::ReachTo(float px, float pz) {
    const double dx = double(px) - m_fPositionX, dz = double(pz) - m_fPositionZ;
    return std::clamp(float(std::sqrt(dx * dx + dz * dz)) - 0.05f, 0.0f, kMaxReach);
}

float CGLRobot3::LiftTo(float py) { return std::clamp(py - m_fPositionY - kForkHeight, 0.0f, kMaxLift); }

float CGLRobot3::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    const float distance = sender->GetLoadPosition(load);
    if (distance > m_fPreviousSensorPosition && m_fPreviousSensorPosition >= 0.0f) return 0.0f;
    const CString loadName = load->GetName();
    const bool queued = IsLoadQueued(m_listJobs, loadName);
    CGLElement* target = FindRobotTarget(this, m_nTargetSelectType, load);
    if (!target) target = m_pNextDevice;
    if (!queued && m_strTargetName != loadName && target && target->GetEntrySpace(this, load) > 0.0f) {
        float x = 0, y = 0, z = 0;
        sender->GetExitPosition(&x, &y, &z);
        auto job = std::make_unique<CMessage>();
        auto nameValue = std::make_unique<CMessageValue>();
        nameValue->SetString(loadName);
        job->SetValueObject("ElementName", std::move(nameValue));
        SetFloatValue(*job, "YRotation", RobotRelativeBearing(this, x, z));
        SetFloatValue(*job, "XMovement", ReachTo(x, z));
        SetFloatValue(*job, "YMovement", LiftTo(y));
        AddJob(std::move(job));
    }
    if (!m_pLoad && m_nRobotState == kWaitingAtPick && !IsPowerOff() && loadName == m_strTargetName)
        return target ? target->GetEntrySpace(this, load) : 0.0f;
    return 0.0f;
}

BOOL CGLRobot3::AcceptLoad(CGLElement* load) {
    if (m_pLoad || IsPowerOff() || m_nRobotState != kWaitingAtPick) return 0;
    WakeUp();
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE))
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    CGLElement* device = FindRobotTarget(this, m_nTargetSelectType, load);
    if (device) {
        SetNextDevice(device);
        device->SetPreviousDevice(this);
    } else {
        device = m_pNextDevice;
    }
    if (device) {
        float x = 0, y = 0, z = 0;
        device->GetCenterPosition(&x, &y, &z);
        m_fPlaceRotation = NormalizeAngle180(RobotRelativeBearing(this, x, z));
        m_fTargetReach = ReachTo(x, z);
        m_fReachDelta = -m_fLastReach;
        m_fTargetLift = LiftTo(y);
    } else if (m_pDocument) {
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_ARRIVE, this, LogTextDeviceError());
    }
    m_pLoad = load;
    load->SetParent(this);
    load->SetDrawable(0);
    load->SetX(0.0f);
    load->SetY(0.0f);
    load->SetZ(0.0f);
    m_nRobotState = kRetractingWithLoad;
    return 1;
}

// ---- The cycle -----------------------------------------------------------------------------------

BOOL CGLRobot3::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float cycle = GetCycleTime();
    const float half = cycle * 0.5f, sixth = cycle / 6.0f, third = cycle / 3.0f;
    if (m_nRobotState == kIdle) {
        if (!m_listJobs.IsEmpty()) TakeNextJob(false);
        else m_strTargetName.Empty();
    }
    float clock = GetHoldTime();
    // One part of a movement: the clock runs up to its end, answering whether the end is reached.
    auto runUpTo = [&clock, dt](float end) {
        if (!(clock > end)) clock += dt;
        return !(clock < end);
    };
    if (m_nRobotState == kRetractingWithLoad && runUpTo(half)) {
        m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
        m_nRobotState = kTurningToPlace;
        m_fTurnDelta = NormalizeAngle180(m_fPlaceRotation - m_fArmRotation);
        clock = 0.0f;
        m_fReachDelta = m_fReach = 0.0f;
        m_fLiftDelta = m_fTargetLift - m_fLastLift;
    }
    // Turning and lifting, then stretching, towards the place point and towards the pick point.
    for (const bool toPlace : {true, false}) {
        const int turning = toPlace ? kTurningToPlace : kTurningToPick;
        const int stretching = toPlace ? kStretchingToPlace : kStretchingToPick;
        if (m_nRobotState == turning && runUpTo(sixth)) {
            m_nRobotState = stretching;
            m_fReachDelta = m_fTargetReach;
            m_fLastLift = m_fLift = m_fTargetLift;
            m_fLiftDelta = 0.0f;
        }
        if (m_nRobotState == stretching && runUpTo(third)) {
            m_nRobotState = toPlace ? kWaitingAtPlace : kWaitingAtPick;
            m_fLastReach = m_fReach = m_fReachDelta;
            m_fReachDelta = 0.0f;
            if (!toPlace) m_fPickWaitTime = 0.0f;
        }
    }
    if (m_nRobotState == kWaitingAtPick && !m_listJobs.IsEmpty()) {
        // A load that does not come is given up after a cycle, while other jobs wait.
        m_fPickWaitTime += dt;
        if (!(m_fPickWaitTime < cycle)) {
            m_nRobotState = kIdle;
            m_strTargetName.Empty();
            m_fReach = m_fLift = m_fReachDelta = m_fLiftDelta = 0.0f;
        }
    }
    if (m_nRobotState == kWaitingAtPlace && m_pLoad && m_pNextDevice) {
        // A load no longer than the next device's room is offered; a refused one stays held.
        const float room = m_pNextDevice->GetEntrySpace(this, m_pLoad);
        if (!(m_pLoad->GetLength() > room) && m_pNextDevice->AcceptLoad(m_pLoad)) {
            m_fReachDelta = -m_fLastReach;
            m_nRobotState = kRetractingEmpty;
            m_pLoad = nullptr;
        }
    }
    if (m_nRobotState == kRetractingEmpty && runUpTo(half)) {
        if (!m_listJobs.IsEmpty()) {
            m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
            TakeNextJob(true);
            clock = 0.0f;
            m_fReach = m_fReachDelta = 0.0f;
        } else if (!(clock < cycle - dt)) {
            m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
            m_nRobotState = kReturning;
            m_fTurnDelta = NormalizeAngle180(m_fHomeRotation - m_fArmRotation);
            m_fLiftDelta = m_fTargetLift - m_fLastLift;
            m_fReach = m_fReachDelta = clock = 0.0f;
        } else {
            if (!(clock > half)) clock += dt;
            if (clock > half) {
                m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
                clock = 0.0f;
                m_fLiftDelta = m_fTargetLift - m_fLastLift;
                m_fReach = m_fReachDelta = 0.0f;
                m_nRobotState = kIdle;
            }
        }
    }
    if (m_nRobotState == kReturning && !m_pLoad) {
        if (!(clock > cycle)) clock += dt;
        if (clock > half) {
            m_fArmRotation += m_fTurnDelta;
            clock = 0.0f;
            m_nRobotState = kIdle;
        }
    }
    SetHoldTime(clock);
    return 1;
}

void CGLRobot3::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

void CGLRobot3::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* robot = DynamicDownCast<CGLRobot3>(target)) robot->m_nRobotForm = m_nRobotForm;
}

CGLElement* CGLRobot3::CreateInstance() {
    auto* robot = new CGLRobot3;
    NameNewElementInstance(robot, "ROBOT3_");
    return robot;
}

// ---- Undo snapshots ------------------------------------------------------------------------------

BOOL CGLRobot3::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                  CElementSnapshot* snapshot) {
    return DescribeRobotChild(this, child, m_nRobotState, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLRobot3::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                 CElementSnapshot* snapshot) {
    return RestoreRobotChild(this, child, owner, kind, index, subIndex, value, snapshot, m_nRobotState);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLRobot3::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    SerializePickAndPlaceHead(ar, this, m_listJobs, kDataVersion, m_nDataVersion, m_nRobotForm, m_nRobotState,
                              m_fTurnDelta);
    RecordFloat(ar, m_fPlaceRotation);
    RecordString(ar, m_strTargetName);
    for (float* value : {&m_fArmRotation, &m_fPreviousSensorPosition, &m_fHomeRotation, &m_fReachDelta,
                         &m_fLiftDelta, &m_fReach, &m_fLift, &m_fTargetReach, &m_fTargetLift, &m_fLastReach,
                         &m_fLastLift})
        RecordFloat(ar, *value);
    SerializePickAndPlaceTail(ar, m_listJobs, m_nDataVersion, m_nTargetSelectType);
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLRobot3::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    AddPickAndPlaceParameters<CGLRobot3>(list);
}

void CGLRobot3::BuildGroupedParameterList(CPtrList* list) { BuildPickAndPlaceGroupedList<CGLRobot3>(list); }

void CGLRobot3::SyncDefaultParameters(int write) { SyncPickAndPlaceDefaults(write, "Robot3", this); }

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLRobot3::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRobotPopup); }

int CGLRobot3::EditProperties() {
    return OpenPickAndPlaceSheet(this, "Robot3", &m_fFloatMember, &m_fUserValue2, &m_bVisible,
                                 &m_fPreviousSensorPosition, &m_fHomeRotation, &m_nTargetSelectType);
}
