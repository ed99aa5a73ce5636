#include "devices/stations/GLRobot2.h"

#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/GeometryUtil.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLRobot2, CGLElement, VERSIONABLE_SCHEMA | 2)

static const AddDeviceOperation kAddRobot2(33001, [](const AddDevicePlacement& p) {
    return PlaceNewDevice(new CGLRobot2, p);
});

CGLRobot2::CGLRobot2() {
    CGLRobot2::Init();
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.0f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    m_fHeight = 0.3f, m_fLength = 1.3f, m_fWidth = 1.2f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetCycleTime(4.0f);
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLRobot2::~CGLRobot2() {
    // The queued jobs belong to the robot.
    DeleteJobs(FALSE);
    ReleaseRobotOnDelete(this, m_pDocument);
}

int CGLRobot2::Init() {
    WakeUp();
    m_nDataVersion = kDataVersion;
    m_nRobotForm = 0;
    m_nRobotState = kIdle;
    SetScale(1.0f);
    m_fTurnDelta = -180.0f;
    m_fArmRotation = 0.0f;
    m_strTargetName.Empty();
    m_fHomeRotation = 0.0f;
    m_nTargetSelectType = 0;
    m_fPreviousSensorPosition = -1.0f;
    return 0;
}

// ---- Jobs ----------------------------------------------------------------------------------------

void CGLRobot2::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_listJobs.AddTail(message.release());
}

CMessage* CGLRobot2::GetJob(int index) const { return RobotJobAt(m_listJobs, index); }

void CGLRobot2::DeleteJobs(BOOL logEach) { DeleteRobotJobs(m_listJobs, this, logEach); }

void CGLRobot2::TakeNextJob() {
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_listJobs.RemoveHead()));
    const CMessageValue* name = job->GetValueObject("ElementName");
    const CMessageValue* turn = job->GetValueObject("YRotation");
    m_strTargetName = name ? name->GetText() : CString();
    m_nRobotState = kMovingToPick;
    SetHoldTime(0.0f);
    m_fTurnDelta = NormalizeAngle180((turn ? float(turn->GetFloat()) : 0.0f) - m_fArmRotation);
}

BOOL CGLRobot2::Reset() {
    WakeUp();
    m_nRobotState = kIdle;
    SetHoldTime(0.0f);
    m_fTurnDelta = 0.0f;
    m_fArmRotation = m_fHomeRotation;
    DeleteJobs(TRUE);
    if (m_pLoad) {
        CGLElement* load = m_pLoad;
        m_pLoad = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(load, 0);
    }
    return 1;
}

// ---- Bearings and targets ------------------------------------------------------------------------

float CGLRobot2::RelativeBearing(float px, float pz) { return RobotRelativeBearing(this, px, pz); }

CGLElement* CGLRobot2::FindTarget(CGLElement* load) { return FindRobotTarget(this, m_nTargetSelectType, load); }

// ---- Loads ---------------------------------------------------------------------------------------

float CGLRobot2::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load) return 0.0f;
    const float distance = sender->GetLoadPosition(load);
    if (distance > m_fPreviousSensorPosition && m_fPreviousSensorPosition >= 0.0f) return 0.0f;
    const CString loadName = load->GetName();
    const bool queued = IsLoadQueued(m_listJobs, loadName);
    if (!queued && m_strTargetName != loadName) {
        float x = 0, y = 0, z = 0;
        sender->GetExitPosition(&x, &y, &z);
        auto job = std::make_unique<CMessage>();
        auto nameValue = std::make_unique<CMessageValue>();
        nameValue->SetString(loadName);
        job->SetValueObject("ElementName", std::move(nameValue));
        auto turnValue = std::make_unique<CMessageValue>();
        turnValue->SetFloat(RelativeBearing(x, z));
        job->SetValueObject("YRotation", std::move(turnValue));
        AddJob(std::move(job));
    }
    if (!m_pLoad && m_nRobotState == kWaitingAtPick && !IsPowerOff() && loadName == m_strTargetName) {
        CGLElement* target = FindTarget(load);
        if (!target) target = m_pNextDevice;
        return target ? target->GetEntrySpace(this, load) : 0.0f;
    }
    return 0.0f;
}

BOOL CGLRobot2::AcceptLoad(CGLElement* load) {
    if (m_pLoad || IsPowerOff() || m_nRobotState != kWaitingAtPick) return 0;
    WakeUp();
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE))
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    CGLElement* device = FindTarget(load);
    if (device) {
        SetNextDevice(device);
        device->SetPreviousDevice(this);
    } else {
        device = m_pNextDevice;
    }
    if (device) {
        float x = 0, y = 0, z = 0;
        device->GetCenterPosition(&x, &y, &z);
        const float bearing = RelativeBearing(x, z);
        SetHoldTime(0.0f);
        m_fTurnDelta = NormalizeAngle180(bearing - m_fArmRotation);
    } else if (m_pDocument) {
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_ARRIVE, this, LogTextDeviceError());
    }
    m_pLoad = load;
    load->SetParent(this);
    load->SetDrawable(0);
    load->SetX(0.0f);
    load->SetY(0.0f);
    load->SetZ(0.0f);
    m_nRobotState = kCarrying;
    return 1;
}

BOOL CGLRobot2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float half = GetCycleTime() * 0.5f;
    if (m_nRobotState == kIdle && !m_listJobs.IsEmpty()) TakeNextJob();
    float clock = GetHoldTime();
    if (m_nRobotState == kCarrying && m_pLoad) {
        if (!(clock > half)) clock += dt;
        if (!(clock < half)) {
            m_nRobotState = kWaitingAtPlace;
            m_fTurnDelta = NormalizeAngle180(m_fTurnDelta);
        }
    }
    if (m_nRobotState == kMovingToPick) {
        if (!(clock > half)) clock += dt;
        if (!(clock < half)) {
            m_fArmRotation += m_fTurnDelta;
            clock = 0.0f;
            m_nRobotState = kWaitingAtPick;
        }
    }
    if (m_nRobotState == kWaitingAtPlace && m_pLoad && m_pNextDevice) {
        // A load no longer than the next device's room is offered; a refused one stays held.
        const float room = m_pNextDevice->GetEntrySpace(this, m_pLoad);
        if (!(m_pLoad->GetLength() > room) && m_pNextDevice->AcceptLoad(m_pLoad)) {
            m_pLoad = nullptr;
            if (!m_listJobs.IsEmpty()) {
                m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
                SetHoldTime(clock);
                TakeNextJob();
                clock = GetHoldTime();
            } else if (!(clock < GetCycleTime() - dt)) {
                m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
                m_nRobotState = kReturning;
                m_fTurnDelta = NormalizeAngle180(m_fHomeRotation - m_fArmRotation);
                clock = 0.0f;
            } else {
                if (!(clock > half)) clock += dt;
                if (clock > half) {
                    m_fArmRotation = NormalizeAngle180(m_fArmRotation + m_fTurnDelta);
                    clock = 0.0f;
                    m_nRobotState = kIdle;
                }
            }
        }
    }
    if (!m_pLoad) {
        if (m_nRobotState != kReturning) {
            SetHoldTime(clock);
            // Idle with no job, or waiting at the pick point: the following sub-steps change
            // nothing until a job is queued or a load is handed to it.
            if (!source && ((m_nRobotState == kIdle && m_listJobs.IsEmpty()) || m_nRobotState == kWaitingAtPick))
                FallAsleep();
            return 1;
        }
        if (!(clock > GetCycleTime())) clock += dt;
    }
    if (m_nRobotState == kReturning && clock > half) {
        m_fArmRotation += m_fTurnDelta;
        clock = 0.0f;
        m_nRobotState = kIdle;
    }
    SetHoldTime(clock);
    return 1;
}

void CGLRobot2::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

void CGLRobot2::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* robot = DynamicDownCast<CGLRobot2>(target)) robot->m_nRobotForm = m_nRobotForm;
}

CGLElement* CGLRobot2::CreateInstance() {
    auto* robot = new CGLRobot2;
    NameNewElementInstance(robot, "ROBOT_");
    return robot;
}

// ---- Undo snapshots ------------------------------------------------------------------------------

BOOL CGLRobot2::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                  CElementSnapshot* snapshot) {
    return DescribeRobotChild(this, child, m_nRobotState, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLRobot2::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                 CElementSnapshot* snapshot) {
    return RestoreRobotChild(this, child, owner, kind, index, subIndex, value, snapshot, m_nRobotState);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLRobot2::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    SerializePickAndPlaceHead(ar, this, m_listJobs, kDataVersion, m_nDataVersion, m_nRobotForm, m_nRobotState,
                              m_fTurnDelta);
    RecordString(ar, m_strTargetName);
    RecordFloat(ar, m_fArmRotation);
    RecordFloat(ar, m_fPreviousSensorPosition);
    RecordFloat(ar, m_fHomeRotation);
    SerializePickAndPlaceTail(ar, m_listJobs, m_nDataVersion, m_nTargetSelectType);
}

void CGLRobot2::SerializeLegacy(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nRobotForm) << int32_t(m_nRobotState) << GetScale() << m_fTurnDelta;
    } else {
        Init();
        if (auto* document = RecordDocument(ar)) SetDocument(document);
        const unsigned schema = ar.GetObjectSchema();
        int32_t form = 0, state = 0;
        float scale = 1.0f;
        ar >> form >> state >> scale;
        if (schema > 1) ar >> m_fTurnDelta;
        m_nRobotForm = form;
        m_nRobotState = state;
        SetScale(scale);
    }
    CGLElement::Serialize(ar);
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLRobot2::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    AddPickAndPlaceParameters<CGLRobot2>(list);
}

void CGLRobot2::BuildGroupedParameterList(CPtrList* list) { BuildPickAndPlaceGroupedList<CGLRobot2>(list); }

void CGLRobot2::SyncDefaultParameters(int write) { SyncPickAndPlaceDefaults(write, "Robot2", this); }

// ---- Menu and sheet ------------------------------------------------------------------------------

void CGLRobot2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kRobotPopup); }

int CGLRobot2::EditProperties() {
    return OpenPickAndPlaceSheet(this, "Robot2", &m_fFloatMember, &m_fUserValue2, &m_bVisible,
                                 &m_fPreviousSensorPosition, &m_fHomeRotation, &m_nTargetSelectType);
}
