/*
 * Runs a pick-and-place arm that turns, lifts and stretches, as a state machine stepped by
 * UpdateStep. GetEntrySpace queues a job with bearing, reach and lift of the pick point, and
 * TakeNextJob turns it into the targets of the next movement. AcceptLoad replaces those targets
 * with the place point's. Turning, stretching and drawing back each take a sixth of the cycle,
 * once for the pick and once for the place. Each movement has a start value and a delta, and a
 * finished delta must be folded into the start value before the next is set.
 */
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
#include "devices/stations/RobotArmTurns.h"
#include "devices/stations/RobotHeldLoad.h"
#include "devices/stations/RobotSettings.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLRobot3, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLRobot3::CGLRobot3() {
    // Init runs before the stored defaults are brought in, as it would otherwise overwrite them.
    CGLRobot3::Init();
    SetArmRobotLook(this);
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLRobot3::~CGLRobot3() {
    // The list holds bare pointers, so its jobs must be deleted before the list itself goes.
    DeleteJobs(FALSE);
    ReleaseRobotOnDelete(this, m_pDocument);
}

// The job list and the held load are not touched here; Reset is what clears them.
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
    // The job is kept until the end of the method because its reach and lift are still to be read;
    // then it is freed.
    const std::unique_ptr<CMessage> job =
        TakeRobotJob(this, m_listJobs, m_strTargetName, m_fArmRotation, m_fTurnDelta);
    m_nRobotState = kTurningToPick;
    m_fTargetReach = RobotJobFloat(*job, "XMovement");
    m_fTargetLift = RobotJobFloat(*job, "YMovement");
    // With a last lift of 1.2 and a new target of 0.8 the delta is -0.4 after a hand-over, but 0.8
    // from idle, where the lift starts at 0 after a reset or a given-up load.
    m_fLiftDelta = afterHandOver ? m_fTargetLift - m_fLastLift : m_fTargetLift;
}

BOOL CGLRobot3::Reset() {
    WakeUp();
    m_nRobotState = kIdle;
    SetHoldTime(0.0f);
    m_fTurnDelta = 0.0f;
    m_fArmRotation = m_fHomeRotation;
    // The last reach and lift are cleared too, since the next deltas are worked out from them.
    m_fReach = m_fLift = m_fTargetReach = m_fTargetLift = m_fLastReach = m_fLastLift = 0.0f;
    ClearRobotJobsAndLoad(this, m_listJobs, m_pLoad);
    return 1;
}

// ---- Reach, lift and loads -----------------------------------------------------------------------

float CGLRobot3::ReachTo(float px, float pz) {
    const double dx = double(px) - m_fPositionX, dz = double(pz) - m_fPositionZ;
    // The horizontal distance less 0.05: offsets of 0.3 and 0.4 give 0.5 and so a reach of 0.45,
    // if kMaxReach allows it. A point nearer than 0.05 gives 0, never a negative reach.
    return std::clamp(float(std::sqrt(dx * dx + dz * dz)) - 0.05f, 0.0f, kMaxReach);
}

// Measured from the fork's height above the robot's foot; a point below that gives 0.
float CGLRobot3::LiftTo(float py) { return std::clamp(py - m_fPositionY - kForkHeight, 0.0f, kMaxLift); }

float CGLRobot3::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load || !IsLoadAtRobotSensor(sender, load, m_fPreviousSensorPosition)) return 0.0f;
    const CString loadName = load->GetName();
    CGLElement* target = FindRobotTarget(this, m_nTargetSelectType, load);
    if (!target) target = m_pNextDevice;
    // A job is queued only for a load its target has room for.
    if (IsNewRobotLoad(m_listJobs, m_strTargetName, loadName) && target && target->GetEntrySpace(this, load) > 0.0f) {
        float x = 0, y = 0, z = 0;
        sender->GetExitPosition(&x, &y, &z);
        std::unique_ptr<CMessage> job = NewRobotJob(loadName, RobotRelativeBearing(this, x, z));
        SetRobotJobFloat(*job, "XMovement", ReachTo(x, z));
        SetRobotJobFloat(*job, "YMovement", LiftTo(y));
        AddJob(std::move(job));
    }
    // The target is asked again at the pick point, because its room may have changed since the job
    // was queued. The name check keeps other loads back.
    if (!m_pLoad && m_nRobotState == kWaitingAtPick && !IsPowerOff() && loadName == m_strTargetName)
        return target ? target->GetEntrySpace(this, load) : 0.0f;
    return 0.0f;
}

BOOL CGLRobot3::AcceptLoad(CGLElement* load) {
    if (m_pLoad || IsPowerOff() || m_nRobotState != kWaitingAtPick) return 0;
    WakeUp();
    if (CGLElement* device = ReceiveRobotLoad(m_pDocument, this, m_nTargetSelectType, load)) {
        float x = 0, y = 0, z = 0;
        device->GetCenterPosition(&x, &y, &z);
        // Only stored for now: the arm must be drawn back before it turns, so UpdateStep works out
        // the turn at the end of the retraction.
        m_fPlaceRotation = NormalizeAngle180(RobotRelativeBearing(this, x, z));
        m_fTargetReach = ReachTo(x, z);
        // Takes back the whole reach of the pick. The clock is not reset, since the retraction
        // runs on from a third to half of the cycle.
        m_fReachDelta = -m_fLastReach;
        m_fTargetLift = LiftTo(y);
    }
    m_pLoad = load;
    HangLoadOnRobot(this, load);
    m_nRobotState = kRetractingWithLoad;
    return 1;
}

// ---- The cycle -----------------------------------------------------------------------------------

BOOL CGLRobot3::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const float cycle = GetCycleTime();
    // For a cycle of 12 s the turn ends at 2 s, the stretch at 4 s and the retraction at 6 s; two
    // such rounds, pick and place, fill the cycle.
    const float half = cycle * 0.5f, sixth = cycle / 6.0f, third = cycle / 3.0f;
    if (m_nRobotState == kIdle) {
        if (!m_listJobs.IsEmpty()) TakeNextJob(false);
        else m_strTargetName.Empty();
    }
    float clock = GetHoldTime();
    // One part of a movement: the clock runs up to its end, answering whether the end is reached.
    auto runUpTo = [&clock, dt](float end) {
        // A clock already past the end is not moved further, so asking again in a later step still
        // answers true.
        if (!(clock > end)) clock += dt;
        return !(clock < end);
    };
    if (m_nRobotState == kRetractingWithLoad && runUpTo(half)) {
        // The turn to the pick point is added only now, before the place turn is taken from the
        // result. From 150 with a turn of 50 the arm is at -160; for a place at 90 the raw 250
        // becomes a turn of -110.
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
            // Stretching starts from no reach, so the delta is the full target reach. The lift is
            // complete here and becomes the base for the next lift delta.
            m_fReachDelta = m_fTargetReach;
            m_fLastLift = m_fLift = m_fTargetLift;
            m_fLiftDelta = 0.0f;
        }
        if (m_nRobotState == stretching && runUpTo(third)) {
            m_nRobotState = toPlace ? kWaitingAtPlace : kWaitingAtPick;
            // The reached length is kept as the last reach, which the retraction later takes back
            // as a negative delta.
            m_fLastReach = m_fReach = m_fReachDelta;
            m_fReachDelta = 0.0f;
            if (!toPlace) m_fPickWaitTime = 0.0f;
        }
    }
    if (m_nRobotState == kWaitingAtPick && !m_listJobs.IsEmpty()) {
        // A load that does not come is given up after a cycle, while other jobs wait.
        m_fPickWaitTime += dt;
        // The time counts only while other jobs wait. With a cycle of 10 s and a dt of 0.5 s the
        // load is given up after 20 such steps, and the next step takes a job from idle.
        if (!(m_fPickWaitTime < cycle)) {
            m_nRobotState = kIdle;
            m_strTargetName.Empty();
            m_fReach = m_fLift = m_fReachDelta = m_fLiftDelta = 0.0f;
        }
    }
    // A refused load stays held and is offered again at the next step.
    if (m_nRobotState == kWaitingAtPlace && m_pLoad && m_pNextDevice &&
        HandOverRobotLoad(this, m_pNextDevice, m_pLoad)) {
        m_fReachDelta = -m_fLastReach;
        m_nRobotState = kRetractingEmpty;
        m_pLoad = nullptr;
    }
    if (m_nRobotState == kRetractingEmpty && runUpTo(half)) {
        // Asked once the arm is fully drawn back. On kStaying the state is unchanged, so the same
        // question comes again in the next step.
        const ArmTurnOn way = TurnArmOnAfterHandOver(!m_listJobs.IsEmpty(), clock, dt, half, cycle, m_fArmRotation,
                                                     m_fTurnDelta, m_fHomeRotation);
        if (way == ArmTurnOn::kNextJob) TakeNextJob(true);
        else if (way != ArmTurnOn::kStaying) m_fLiftDelta = m_fTargetLift - m_fLastLift;
        if (way == ArmTurnOn::kHome) m_nRobotState = kReturning;
        else if (way == ArmTurnOn::kIdle) m_nRobotState = kIdle;
        // The arm is drawn back: on every way on it starts from no reach.
        if (way != ArmTurnOn::kStaying) m_fReach = m_fReachDelta = 0.0f;
    }
    // The way home stands still while a load is held.
    if (m_nRobotState == kReturning && !m_pLoad && TurnArmHome(clock, dt, half, cycle, m_fArmRotation, m_fTurnDelta))
        m_nRobotState = kIdle;
    SetHoldTime(clock);
    return 1;
}

void CGLRobot3::RemoveReference(CGLElement* element) { DropRobotReference(this, element, m_nRobotState); }

void CGLRobot3::Copy(CGLElement* target) { CopyRobotWithForm(this, target); }

CGLElement* CGLRobot3::CreateInstance() { return NewNumberedRobot<CGLRobot3>("ROBOT3_"); }

// ---- Undo snapshots ------------------------------------------------------------------------------

BOOL CGLRobot3::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                  CElementSnapshot* snapshot) {
    return DescribeRobotChild(this, child, m_nRobotState, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLRobot3::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                 CElementSnapshot* snapshot) {
    // Takes the same set of values that GetConnectionKind fills in, so the two must change
    // together.
    return RestoreRobotChild(this, child, owner, kind, index, subIndex, value, snapshot, m_nRobotState);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLRobot3::Serialize(CArchive& ar) {
    WakeUp();
    CGLElement::Serialize(ar);
    SerializeRobotHead(ar, this, &m_listJobs, kDataVersion, m_nDataVersion, m_nRobotForm, m_nRobotState, m_fTurnDelta);
    RecordFloat(ar, m_fPlaceRotation);
    RecordString(ar, m_strTargetName);
    // The order of this list is the order in the record, so moving an entry would make saved
    // records read wrongly. The pick wait time is not among the values; it starts at 0 on each
    // arrival at the pick point.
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
    // The same sheet as for CGLRobot2, told apart by the name; it works on the addresses of this
    // robot's members.
    return OpenPickAndPlaceSheet(this, "Robot3", &m_fFloatMember, &m_fUserValue2, &m_bVisible,
                                 &m_fPreviousSensorPosition, &m_fHomeRotation, &m_nTargetSelectType);
}
