/*
 * Runs the arm as a state machine that UpdateStep drives, with the base's hold time as the clock
 * of the current movement. GetEntrySpace does two things: it queues a job for a coming load, and
 * it answers whether that load may be handed over now. UpdateStep turns the arm to the pick point
 * of the next job, AcceptLoad starts the carrying, and UpdateStep then hands the load over and
 * chooses the way on. AddJob and AcceptLoad wake the robot, because UpdateStep lets it sleep while
 * it waits.
 */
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
#include "devices/stations/RobotArmTurns.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLRobot2, CGLElement, VERSIONABLE_SCHEMA | 2)

static const AddDeviceOperation kAddRobot2(33001, [](const AddDevicePlacement& p) {
    return PlaceNewDevice(new CGLRobot2, p);
});

// Init comes first, since it would overwrite the stored defaults that SyncDefaultParameters(FALSE)
// brings in. With Ctrl held those defaults are skipped and the values set before stay.
CGLRobot2::CGLRobot2() {
    CGLRobot2::Init();
    SetArmRobotLook(this);
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLRobot2::~CGLRobot2() {
    // The queued jobs belong to the robot.
    DeleteJobs(FALSE);
    ReleaseRobotOnDelete(this, m_pDocument);
}

// Sets state, turns and settings, but leaves the job list and the held load alone; Reset clears
// those.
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
    // The robot may have fallen asleep with an empty queue, and UpdateStep must run again to
    // notice the new job.
    WakeUp();
    // The list stores bare pointers, so from here on the robot must free the job or pass it to a
    // new owner.
    m_listJobs.AddTail(message.release());
}

CMessage* CGLRobot2::GetJob(int index) const { return RobotJobAt(m_listJobs, index); }

void CGLRobot2::DeleteJobs(BOOL logEach) { DeleteRobotJobs(m_listJobs, this, logEach); }

// Needs a queued job. The helper fills in the target name, the arm rotation and the turn; the job
// it returns is freed at once, because nothing else of it is used here.
void CGLRobot2::TakeNextJob() {
    TakeRobotJob(this, m_listJobs, m_strTargetName, m_fArmRotation, m_fTurnDelta);
    m_nRobotState = kMovingToPick;
}

// Keeps the home rotation that was set, unlike Init, and puts the arm there with no turn left to
// make.
BOOL CGLRobot2::Reset() {
    WakeUp();
    m_nRobotState = kIdle;
    SetHoldTime(0.0f);
    m_fTurnDelta = 0.0f;
    m_fArmRotation = m_fHomeRotation;
    ClearRobotJobsAndLoad(this, m_listJobs, m_pLoad);
    return 1;
}

// ---- Bearings and targets ------------------------------------------------------------------------

float CGLRobot2::RelativeBearing(float px, float pz) { return RobotRelativeBearing(this, px, pz); }

CGLElement* CGLRobot2::FindTarget(CGLElement* load) { return FindRobotTarget(this, m_nTargetSelectType, load); }

// ---- Loads ---------------------------------------------------------------------------------------

float CGLRobot2::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load || !IsLoadAtRobotSensor(sender, load, m_fPreviousSensorPosition)) return 0.0f;
    const CString loadName = load->GetName();
    // The same load can be asked about in many steps. Its name is checked against the queue and
    // the current target, so that it gets one job.
    if (IsNewRobotLoad(m_listJobs, m_strTargetName, loadName)) {
        float x = 0, y = 0, z = 0;
        // The pick point is the sender's exit, not the load's present place at the sensor.
        sender->GetExitPosition(&x, &y, &z);
        AddJob(NewRobotJob(loadName, RelativeBearing(x, z)));
    }
    // Just the load named by the current job is let in, and only once the arm stands at the pick
    // point. The answer is the target's own room, so a load is not picked up while its target is
    // full.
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
    if (CGLElement* device = ReceiveRobotLoad(m_pDocument, this, m_nTargetSelectType, load)) {
        float x = 0, y = 0, z = 0;
        device->GetCenterPosition(&x, &y, &z);
        const float bearing = RelativeBearing(x, z);
        SetHoldTime(0.0f);
        // The arm rotation already is the pick bearing, so the turn is the difference, taken the
        // short way round: from 170 to -170 degrees the raw -340 becomes 20.
        m_fTurnDelta = NormalizeAngle180(bearing - m_fArmRotation);
    }
    m_pLoad = load;
    HangLoadOnRobot(this, load);
    m_nRobotState = kCarrying;
    return 1;
}

BOOL CGLRobot2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The base step runs even with the power off, but nothing below does, so state and turn stay
    // as they are.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float half = GetCycleTime() * 0.5f;
    if (m_nRobotState == kIdle && !m_listJobs.IsEmpty()) TakeNextJob();
    float clock = GetHoldTime();
    if (m_nRobotState == kCarrying && m_pLoad) {
        // With a cycle of 10 s the half is 5 s: at a dt of 0.4 a clock of 4.8 goes to 5.2 and the
        // movement ends. A cycle of 0 ends it in its first step.
        if (!(clock > half)) clock += dt;
        if (!(clock < half)) {
            m_nRobotState = kWaitingAtPlace;
            m_fTurnDelta = NormalizeAngle180(m_fTurnDelta);
        }
    }
    if (m_nRobotState == kMovingToPick) {
        if (!(clock > half)) clock += dt;
        if (!(clock < half)) {
            // The finished turn becomes part of the arm's rotation, and the clock restarts at 0
            // for the carrying movement.
            m_fArmRotation += m_fTurnDelta;
            clock = 0.0f;
            m_nRobotState = kWaitingAtPick;
        }
    }
    // A refused load stays held and is offered again at the next step.
    if (m_nRobotState == kWaitingAtPlace && m_pLoad && m_pNextDevice &&
        HandOverRobotLoad(this, m_pNextDevice, m_pLoad)) {
        m_pLoad = nullptr;
        // A next job taken here starts turning in the following step, since the block for that
        // movement has already been passed.
        switch (TurnArmOnAfterHandOver(!m_listJobs.IsEmpty(), clock, dt, half, GetCycleTime(), m_fArmRotation,
                                       m_fTurnDelta, m_fHomeRotation)) {
        case ArmTurnOn::kNextJob: TakeNextJob(); break;
        case ArmTurnOn::kHome: m_nRobotState = kReturning; break;
        case ArmTurnOn::kIdle: m_nRobotState = kIdle; break;
        case ArmTurnOn::kStaying: break;
        }
    }
    // Without a load just the way home still needs the clock, so the other states store it and
    // leave.
    if (!m_pLoad && m_nRobotState != kReturning) {
        SetHoldTime(clock);
        // Idle with no job, or waiting at the pick point: the following sub-steps change nothing
        // until a job is queued or a load is handed to it.
        if (!source && ((m_nRobotState == kIdle && m_listJobs.IsEmpty()) || m_nRobotState == kWaitingAtPick))
            FallAsleep();
        return 1;
    }
    // A held load (only a record can leave one with a returning arm) stops the clock.
    if (m_nRobotState == kReturning &&
        TurnArmHome(clock, m_pLoad ? 0.0f : dt, half, GetCycleTime(), m_fArmRotation, m_fTurnDelta))
        m_nRobotState = kIdle;
    SetHoldTime(clock);
    return 1;
}

void CGLRobot2::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

void CGLRobot2::Copy(CGLElement* target) { CopyRobotWithForm(this, target); }

CGLElement* CGLRobot2::CreateInstance() { return NewNumberedRobot<CGLRobot2>("ROBOT_"); }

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
    // An old-style record is handled completely by the helper, so the current layout must not be
    // read after it.
    if (SerializeLegacyRobot(ar, this, m_nRobotForm, m_nRobotState, m_fTurnDelta)) return;
    CGLElement::Serialize(ar);
    SerializeRobotHead(ar, this, &m_listJobs, kDataVersion, m_nDataVersion, m_nRobotForm, m_nRobotState, m_fTurnDelta);
    RecordString(ar, m_strTargetName);
    RecordFloat(ar, m_fArmRotation);
    RecordFloat(ar, m_fPreviousSensorPosition);
    RecordFloat(ar, m_fHomeRotation);
    // Stays behind the head, which sets the data version that the tail is given. The order of the
    // fields is the record's layout.
    SerializePickAndPlaceTail(ar, m_listJobs, m_nDataVersion, m_nTargetSelectType);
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
    // The sheet gets the addresses of the members; m_fFloatMember is the cycle time and
    // m_fUserValue2 the scale.
    return OpenPickAndPlaceSheet(this, "Robot2", &m_fFloatMember, &m_fUserValue2, &m_bVisible,
                                 &m_fPreviousSensorPosition, &m_fHomeRotation, &m_nTargetSelectType);
}
