/*
 * Runs a worker figure as a state machine that two kinds of call push forward. A device's
 * GetEntrySpace call takes it from kIdle to kWalkToSource, and its AcceptLoad call takes it from
 * kReadyToTake to kArmsBackWithLoad; the other transitions of a normal trip happen in
 * StepAutomatic, called from UpdateStep. A walk needs SetUpWalkFrom before AdvanceWalk, and a turn
 * needs a target from AimAt before Turn. Both act on Mover(), so a worker leading a moving group
 * moves the group. While the data file exists, ScriptStep replaces the state machine.
 */
#include "worker/figures/GLAnimateMan2.h"

#include <cmath>

#include "core/ConnectElements.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/GL3DSGraphic.h"
#include "core/GLGroup.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2Links.h"
#include "worker/motion/YRotateAction.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan2, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr float kShortestTime = 0.001f;

// One arm angle a step of the rate; true once it is at its goal. A non-negative step reaches the
// goal from below, a negative step from above.
bool StepArm(float& angle, float step, float goal) {
    if (angle == goal) return true;
    angle += step;
    if (step >= 0.0f ? angle >= goal : angle <= goal) angle = goal;
    return angle == goal;
}

} // namespace

CGLAnimateMan2::CGLAnimateMan2() {
    CGLElement::Init();
    CGLAnimateMan2::Init();
}

// The script file and the model are released before the early return because they must go even
// when the document is closing. The links to other elements are undone only while the document
// stays open.
CGLAnimateMan2::~CGLAnimateMan2() {
    CloseWorkerScript(m_scriptFile);
    delete m_p3DSGraphic;
    m_p3DSGraphic = nullptr;
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    RemoveHeldWorkerLoad(m_pDocument, m_pLoad);
    if (m_pPreviousDevice) DisconnectBothWays(m_pPreviousDevice, this);
    if (m_pPickSource) DisconnectBothWays(m_pPickSource, this);
    if (m_pNextDevice) DisconnectBothWays(this, m_pNextDevice);
    if (m_pParent) m_pParent->RemoveReference(this);
}

void InitSelfDirectedWorkerLooks(CGLElement* worker) {
    worker->SetColor1(0.5f, 0.9f, 1.0f);
    worker->SetColor2(0.7f, 0.5f, 0.5f);
    worker->SetColor3(0.2f, 0.2f, 0.3f);
    worker->SetLength(1.3f), worker->SetWidth(1.2f), worker->SetHeight(0.3f);
    worker->SetXRotation(0.0f), worker->SetYRotation(0.0f), worker->SetZRotation(0.0f);
}

// Order matters here: the angles and times must be set before the rates are computed from them,
// and the entry space copies the width set by the looks. Reading the stored defaults comes last so
// that they can replace these values; holding Ctrl keeps the built-in ones.
int CGLAnimateMan2::Init() {
    m_pStoredTarget = m_pPickSource = nullptr;
    m_strDataFileName = ".\\animate_man1.dat";
    m_fPickTime = m_fDeliverTime = 1.0f;
    m_fRestShoulderAngle = 150.0f, m_fRestElbowAngle = -70.0f;
    m_fPickShoulderAngle = 140.0f, m_fPickElbowAngle = -20.0f;
    m_fDeliverShoulderAngle = 140.0f, m_fDeliverElbowAngle = -20.0f;
    m_fShoulderAngle = 150.0f, m_fElbowAngle = -70.0f;
    m_fVelocityX = m_fVelocityZ = 0.0f;
    m_fBoxXPosn = m_fBoxYPosn = m_fBoxZPosn = 0.0f;
    m_bDeliverPending = 0;
    m_nMotionState = kIdle;
    m_nRecordVersion = 4;
    m_nForm = 0;
    m_nTargetSelectType = 0;
    m_fTurnTarget = m_fTurnAmount = 0.0f;
    m_bTurning = m_bTurnClockwise = m_bWalkPhase = 0;
    m_str3DSFileName = "man.3ds";
    InitSelfDirectedWorkerLooks(this);
    m_fEntrySpace = m_fWidth;
    SetUniformScale(1.0f);
    SetSpeed(1.1f);
    SetDrawable(1);
    ComputePickRates();
    ComputeDeliverRates();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// ---- Arm rates and motion -----------------------------------------------------------------------

void CGLAnimateMan2::ComputePickRates() {
    m_fPickShoulderRate = WorkerArmRate(m_fPickShoulderAngle, m_fRestShoulderAngle, m_fPickTime);
    m_fPickElbowRate = WorkerArmRate(m_fPickElbowAngle, m_fRestElbowAngle, m_fPickTime);
}

void CGLAnimateMan2::ComputeDeliverRates() {
    m_fDeliverShoulderRate = WorkerArmRate(m_fDeliverShoulderAngle, m_fRestShoulderAngle, m_fDeliverTime);
    m_fDeliverElbowRate = WorkerArmRate(m_fDeliverElbowAngle, m_fRestElbowAngle, m_fDeliverTime);
}

// The rates are stored, not worked out at each step, so a new time takes effect only through the
// recomputation. The lower limit keeps a zero or negative time out of it.
void CGLAnimateMan2::SetPickTime(float t) {
    m_fPickTime = t < kShortestTime ? kShortestTime : t;
    ComputePickRates();
}

void CGLAnimateMan2::SetDeliverTime(float t) {
    m_fDeliverTime = t < kShortestTime ? kShortestTime : t;
    ComputeDeliverRates();
}

bool StepWorkerArms(float& shoulder, float& elbow, float dt, float shoulderRate, float elbowRate, float shoulderGoal,
                    float elbowGoal, bool back) {
    const float sign = back ? -1.0f : 1.0f;
    // Both arms are stepped before the results are combined. Putting the calls straight into the
    // && would hold the elbow still until the shoulder had finished.
    const bool shoulderDone = StepArm(shoulder, sign * dt * shoulderRate, shoulderGoal);
    const bool elbowDone = StepArm(elbow, sign * dt * elbowRate, elbowGoal);
    return shoulderDone && elbowDone;
}

bool CGLAnimateMan2::MoveArms(float dt, float shoulderRate, float elbowRate, float shoulderGoal, float elbowGoal,
                              bool back) {
    return StepWorkerArms(m_fShoulderAngle, m_fElbowAngle, dt, shoulderRate, elbowRate, shoulderGoal, elbowGoal, back);
}

// ---- Turning and walking ------------------------------------------------------------------------

CGLElement* CGLAnimateMan2::Mover() {
    if (!IsGrouped()) return this;
    auto* group = dynamic_cast<CGLGroup*>(GetGroup());
    return group && group->IsMovingDevice(this) ? static_cast<CGLElement*>(group) : this;
}

void CGLAnimateMan2::ToWalkFrame(float& x, float& z) {
    // An ungrouped worker, or a group led by this worker, walks in model coordinates, so the point
    // is left as it is.
    if (!IsGrouped() || !GetGroup() || Mover() != this) return;
    CVect3f p(x, 0.0, z);
    GetGroup()->WorldPointToLocal(p);
    x = float(p.x), z = float(p.z);
}

void CGLAnimateMan2::GetExitPosition(float* x, float* y, float* z) {
    CGLElement* mover = Mover();
    if (!IsGrouped() || !GetGroup() || mover != this) {
        *x = mover->GetX(), *y = mover->GetY(), *z = mover->GetZ();
        return;
    }
    CVect3f p(GetX(), GetY(), GetZ());
    GetGroup()->PointToWorld(p);
    *x = float(p.x), *y = float(p.y), *z = float(p.z);
}

// Direction and amount are fixed on the first call and kept until the turn ends. At speed 1.1 and
// dt 0.1 a step is 6.6 degrees. A turn that has passed its target matches none of the stepping
// cases on the next call, which then sets the exact target and returns true; a heading already on
// target finishes at once.
bool CGLAnimateMan2::Turn(float dt) {
    CGLElement* mover = Mover();
    float target = m_fTurnTarget;
    float h = mover->GetYRotation();
    // Brings both headings to the same side of the 180 degree seam. From 170 to -170 the
    // difference is 340, so the target becomes 190 and the turn covers 20 degrees upward.
    if (std::fabs(target - h) > 180.0f) {
        if (target < 0.0f) target += 360.0f;
        if (h < 0.0f) h += 360.0f;
    }
    m_fTurnTarget = target;
    if (!m_bTurning) {
        if (h <= target) {
            m_bTurnClockwise = 0;
            m_fTurnAmount = target - h;
        } else {
            m_bTurnClockwise = 1;
            m_fTurnAmount = h - target;
        }
        // Takes the short way round across zero: from 270 to 10 the amount is 260, so the heading
        // becomes -90 and climbs 100 degrees. The amount stays 260 and selects the reversed
        // stepping cases below.
        if (m_fTurnAmount > 180.0f && h > 180.0f) h -= 360.0f;
        m_bTurning = 1;
    }
    const float step = GetSpeed() * 60.0f * dt;
    const bool big = m_fTurnAmount > 180.0f, small = m_fTurnAmount < 180.0f;
    bool turning = true;
    if (h < target && m_bTurnClockwise && big) h += step;
    else if (h > target && !m_bTurnClockwise && big) h -= step;
    else if (h > target && m_bTurnClockwise && small) h -= step;
    else if (h < target && !m_bTurnClockwise && small) h += step;
    else turning = false;
    if (turning) {
        mover->SetYRotation(h);
        return false;
    }
    mover->SetYRotation(target);
    m_fTurnTarget = m_fTurnAmount = 0.0f;
    m_bTurning = m_bTurnClockwise = 0;
    return true;
}

void CGLAnimateMan2::AimAt(float px, float pz, bool inWalkFrame) {
    // A turn under way keeps its target, because Turn has already fixed its direction and amount
    // for it.
    if (m_bTurning) return;
    if (!inWalkFrame) ToWalkFrame(px, pz);
    CGLElement* mover = Mover();
    m_fTurnTarget = ComputeHeading(-90.0f, 0, mover->GetYRotation(), mover->GetX(), mover->GetZ(), px, pz);
}

// Forms 0 to 3 grow with the uniform scale, so form 0 at scale 2 stops at 0.8; any other form gets
// a fixed 0.3.
float CGLAnimateMan2::StopDistance() {
    const float s = GetUniformScale();
    switch (m_nForm) {
    case 0: return 0.4f * s;
    case 1:
    case 3: return 0.6f * s;
    case 2: return 0.2f * s;
    default: return 0.3f;
    }
}

// With p at (2, 0), r at (0, 0) and a stop distance of 0.4, the walk ends at (2.4, 0). If p and r
// coincide there is no direction to step away in, and the walk ends at p itself.
void CGLAnimateMan2::SetUpWalkFrom(float px, float pz, float rx, float rz) {
    ToWalkFrame(px, pz);
    ToWalkFrame(rx, rz);
    float tx = px, tz = pz;
    const float dx = px - rx, dz = pz - rz;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len > 0.0f) {
        const float d = StopDistance();
        tx = px + dx / len * d, tz = pz + dz / len * d;
    }
    m_fRefPointX = tx, m_fRefPointZ = tz;
    CGLElement* mover = Mover();
    const float wx = tx - mover->GetX(), wz = tz - mover->GetZ();
    const float distance = std::sqrt(wx * wx + wz * wz);
    // Already at the end point: the division below would be by zero, so the velocity keeps its
    // earlier value.
    if (distance == 0.0f) return;
    m_fVelocityX = GetSpeed() * wx / distance;
    m_fVelocityZ = GetSpeed() * wz / distance;
}

bool CGLAnimateMan2::AdvanceWalk(float dt) {
    return AdvanceWorkerWalk(Mover(), dt, m_fVelocityX, m_fVelocityZ, m_fRefPointX, m_fRefPointZ);
}

// ---- Step ---------------------------------------------------------------------------------------

BOOL CGLAnimateMan2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // The file is looked for at every step, so the choice between script and automatic motion can
    // change during a run.
    if (DataFileExists()) {
        m_bScriptMode = 1;
        return ScriptStep(dt) ? 1 : 0;
    }
    StepAutomatic(dt);
    return 1;
}

// kIdle and kReadyToTake fall to the default case: the worker stands still there until a device
// calls GetEntrySpace or AcceptLoad.
void CGLAnimateMan2::StepAutomatic(float dt) {
    float x = 0, y = 0, z = 0;
    switch (m_nMotionState) {
    case kWalkToSource:
        // Phase 0 turns toward the source and phase 1 walks to the end point that GetEntrySpace
        // fixed.
        if (!m_bWalkPhase) {
            if (m_pPickSource && !m_bTurning) {
                m_pPickSource->GetEntryPosition(0, &x, &y, &z);
                AimAt(x, z);
            }
            if (!Turn(dt)) return;
            m_bWalkPhase = 1;
        }
        if (!AdvanceWalk(dt)) return;
        // Back in phase 0, a final turn that needs several steps is carried on by the branch
        // above, since the state has not changed.
        m_bWalkPhase = 0;
        if (m_pPickSource && !m_bTurning) {
            m_pPickSource->GetEntryPosition(0, &x, &y, &z);
            AimAt(x, z);
        }
        if (Turn(dt)) m_nMotionState = kArmsToPick;
        return;
    case kArmsToPick:
        if (MoveArms(dt, m_fPickShoulderRate, m_fPickElbowRate, m_fPickShoulderAngle, m_fPickElbowAngle, false))
            m_nMotionState = kReadyToTake;
        return;
    case kArmsBackWithLoad:
        // Uses the same rates as the reach, with the sign reversed, so the arms retrace the motion
        // to the rest pose.
        if (MoveArms(dt, m_fPickShoulderRate, m_fPickElbowRate, m_fRestShoulderAngle, m_fRestElbowAngle, true))
            m_nMotionState = kPrepareDelivery;
        return;
    case kPrepareDelivery: {
        CGLElement* target = DeliveryTarget();
        // Without a load, a pending delivery or a target, the worker waits here and tests again at
        // the next step.
        if (!m_pLoad || !m_bDeliverPending || !target) return;
        float px = 0, pz = 0, rx = 0, rz = 0;
        target->GetPositionAt(CString(), &rx, &y, &rz);
        if (m_pStoredTarget) {
            target->GetCenterPosition(&px, &y, &pz);
        } else {
            // The next device's connection point on the side this worker feeds.
            target->GetConnectionPoint(target->IsFeedingDevice(this), &px, &y, &pz);
        }
        NoteHoistDeliverPoint();
        // Set up again on each step of the turn, so the end point follows a target that moves
        // meanwhile; the heading stays as first aimed.
        SetUpWalkFrom(px, pz, rx, rz);
        AimAt(m_fRefPointX, m_fRefPointZ, true);
        if (!Turn(dt)) return;
        SetUpWalkFrom(px, pz, rx, rz);
        m_bDeliverPending = 0;
        m_nMotionState = kWalkToTarget;
        return;
    }
    case kWalkToTarget:
        // Runs again on each step of the turn that follows, so the walk must go on reporting
        // arrival once the worker stands on the end point.
        if (!AdvanceWalk(dt)) return;
        if (CGLElement* target = DeliveryTarget()) {
            if (!m_bTurning) {
                target->GetPositionAt(CString(), &x, &y, &z);
                AimAt(x, z);
            }
        } else if (!m_bTurning) {
            // The target has gone during the walk. A finished turn leaves the turn target at 0, so
            // without this line the worker would swing round to heading 0.
            m_fTurnTarget = GetYRotation();
        }
        if (Turn(dt)) m_nMotionState = kArmsToDeliver;
        return;
    case kArmsToDeliver:
        if (MoveArms(dt, m_fDeliverShoulderRate, m_fDeliverElbowRate, m_fDeliverShoulderAngle, m_fDeliverElbowAngle,
                     false))
            m_nMotionState = kHandingOver;
        return;
    case kHandingOver: {
        CGLElement* target = DeliveryTarget();
        CGLElement* load = m_pLoad;
        if (!target || !load) return;
        load->SetX(0.0f), load->SetY(0.0f), load->SetZ(0.0f);
        // The load must be strictly shorter than the space offered, and AcceptLoad is called only
        // if it is. After a refusal the worker keeps the load and asks again at the next step.
        if (load->GetLength() < target->GetEntrySpace(this, load) && target->AcceptLoad(load)) {
            m_pLoad = nullptr;
            // A stored target serves one delivery; after it, DeliveryTarget falls back to the next
            // device.
            if (target == m_pStoredTarget) m_pStoredTarget = nullptr;
            m_nMotionState = kArmsBackEmpty;
        }
        return;
    }
    case kArmsBackEmpty:
        if (MoveArms(dt, m_fDeliverShoulderRate, m_fDeliverElbowRate, m_fRestShoulderAngle, m_fRestElbowAngle, true))
            m_nMotionState = kIdle;
        return;
    default:
        return;
    }
}

// ---- Hand-over ----------------------------------------------------------------------------------

namespace {
WorkerPointListener* HoistCrane(CGLElement* element) {
    // The class test comes first, so another kind of element that implements WorkerPointListener
    // is not notified.
    return IsKindOfClassNamed(element, "CGLHoistCrane") ? dynamic_cast<WorkerPointListener*>(element) : nullptr;
}
} // namespace

void CGLAnimateMan2::NoteHoistPickPoint(CGLElement* sender) {
    if (WorkerPointListener* crane = HoistCrane(sender)) crane->SetExitPointFromWorker(this);
}

void CGLAnimateMan2::NoteHoistDeliverPoint() {
    if (WorkerPointListener* crane = HoistCrane(m_pNextDevice)) crane->SetEntryPointFromWorker(this);
}

// This query also summons the worker: the first sender to ask while it is idle becomes the pick
// source and starts the walk, yet gets 0 and must ask again. Others get 0 until the worker is idle
// once more. The worker's length is offered only to the pick source, once the arms are out.
float CGLAnimateMan2::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    if (!m_pLoad && m_nMotionState == kReadyToTake && !IsPowerOff() && sender && sender == m_pPickSource)
        return m_fLength;
    if (m_nMotionState != kIdle || IsPowerOff() || !sender) return 0.0f;
    m_nMotionState = kWalkToSource;
    NoteHoistPickPoint(sender);
    float px = 0, py = 0, pz = 0, rx = 0, ry = 0, rz = 0;
    sender->GetConnectionPosition(this, &px, &py, &pz);
    sender->GetEntryPosition(0, &rx, &ry, &rz);
    m_pPickSource = sender;
    SetUpWalkFrom(px, pz, rx, rz);
    return 0.0f;
}

BOOL CGLAnimateMan2::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad || m_nMotionState != kReadyToTake) return 0;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    load->SetX(0.0f), load->SetY(0.0f), load->SetZ(0.0f);
    load->CGLElement::SetParent(this);
    load->SetStatusValue(0);
    m_pLoad = load;
    m_nMotionState = kArmsBackWithLoad;
    CString name;
    switch (m_nTargetSelectType) {
    case 1: name = load->GetDestination(); break;
    case 2: name = load->GetBarcode(); break;
    case 3: name = load->GetShiwakeCode(); break;
    default: break;
    }
    // An empty or unknown name gives no target, and the delivery goes to the next device if there
    // is one. With neither, the delivery is not marked pending here.
    CGLElement* target = (m_pDocument && !name.IsEmpty()) ? m_pDocument->FindElementByName(name) : nullptr;
    if (target) {
        // This method does not store the target itself, so the connection has to leave it where
        // DeliveryTarget will find it.
        ConnectElementsOfKind(this, target, 0, 0);
        m_bDeliverPending = 1;
    } else if (m_pNextDevice) {
        m_bDeliverPending = 1;
    }
    return 1;
}

// ---- Links and reset ----------------------------------------------------------------------------

BOOL CGLAnimateMan2::Reset() {
    ResetRun();
    m_pLoad = nullptr;
    m_bBusy = m_bGotoPending = m_bScriptMode = 0;
    m_fTurnTarget = m_fTurnAmount = 0.0f;
    m_bTurning = m_bTurnClockwise = m_bWalkPhase = 0;
    return 1;
}

void CGLAnimateMan2::RemoveReference(CGLElement* element) {
    // The state is passed along with the load because kPrepareDelivery and kHandingOver make no
    // progress without one.
    ForgetHeldLoad(m_pLoad, m_nMotionState, element);
    CGLElement::RemoveReference(element);
}

// The pick source is held apart from the base's links, so either match counts as removed. The base
// is called in both cases, as the same element may also be linked there.
BOOL CGLAnimateMan2::RemovePreviousDevice(CGLElement* element) {
    const bool pickSource = element && element == m_pPickSource;
    if (pickSource) m_pPickSource = nullptr;
    const BOOL removed = CGLElement::RemovePreviousDevice(element);
    return (pickSource || removed) ? 1 : 0;
}

void CGLAnimateMan2::DisconnectNextDevice(CGLElement* element) {
    if (element && element == m_pStoredTarget) m_pStoredTarget = nullptr;
    CGLElement::DisconnectNextDevice(element);
}
