// CLindqorFork: the step that carries a started command out, the travel to devices and rack
// locations, the fork motion and the hand-over of loads.
#include "core/Message.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/lindqor/LindqorFork.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/cranes/GLCrane.h"
#include "worker/motion/RoutePlanner.h"

namespace {

constexpr float kStepDone = 0.001f;
constexpr float kForkSetDown = 0.05f;  // the lift change when the reach completes
constexpr float kLiftBelowTarget = 1.0f / 15.0f;

}  // namespace

// ---- Travel ---------------------------------------------------------------------------------------

void CLindqorFork::GoToPoint(float x, float z) {
    const float clearance = 0.8f * GetUserValue2();
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    // While m_strCurrentStock names a rack, the forklift first drives straight to the aisle exit,
    // and the planned path over the floor is appended from there. Otherwise the planned path
    // starts at the forklift itself.
    if (CLindqorStock* stock = FindStock(m_strCurrentStock)) {
        float exitX = x, exitZ = z;
        stock->GetAisleExitPoint(GetX(), GetZ(), &exitX, &exitZ, m_nBay);
        m_GotoAction.StartDirectGoTo(GetYRotation(), GetX(), GetZ(), exitX, exitZ);
        m_GotoAction.AppendPlannedPath(planner, 0, exitX, exitZ, x, z, clearance, 1);
    } else {
        m_GotoAction.StartGoTo(planner, GetYRotation(), GetX(), GetZ(), x, z, clearance, 1);
    }
}

void CLindqorFork::StartGoToAndFace(float x, float y, float z, float tx, float ty, float tz) {
    GoToPoint(x, z);
    SetTargetPoint(tx, ty, tz);
    m_nState = kMoving;
    // Cleared only after GoToPoint, which needs the old name to route out of the aisle.
    m_strCurrentStock = "";
}

void CLindqorFork::GoToDevice(CGLElement* device) {
    float x = 0, y = 0, z = 0;
    device->GetCenterPosition(&x, &y, &z);
    StartGoToAndFace(x, y, z, x, y, z);
}

void CLindqorFork::PullBackApproachPoint(float ax, float az, float px, float pz, float* x, float* z) {
    *x = ax, *z = az;
    // With both points equal there is no direction to pull back along, so the approach point is
    // used as it is.
    if (ax == px && az == pz) return;
    const float scale = GetUserValue2();
    // The two parts add up to 2 x scale along the line from the device through the approach point:
    // device (0, 0), approach point (3, 0) and scale 1 give (5, 0).
    ExtendBeyondEnd(0.2f * scale + 1.8f * scale, px, pz, ax, az, x, z);
}

void CLindqorFork::GoToPreviousDeviceExit() { GoToDeviceApproach(GetPreviousDevice(), &CGLElement::GetExitPosition); }

void CLindqorFork::GoToNextDeviceEntry() { GoToDeviceApproach(GetNextDevice(), &CGLElement::GetCenterPosition); }

// The forklift stops at the pulled-back point and later turns to the device position. The approach
// point's height becomes m_fTargetY, from which MoveLift takes its goal. Without a device neither
// the route nor the state changes.
void CLindqorFork::GoToDeviceApproach(CGLElement* device, void (CGLElement::*approach)(float*, float*, float*)) {
    if (!device) return;
    float ex = 0, ey = 0, ez = 0, px = 0, py = 0, pz = 0;
    (device->*approach)(&ex, &ey, &ez);
    device->GetPosition(&px, &py, &pz);
    float x = ex, z = ez;
    PullBackApproachPoint(ex, ez, px, pz, &x, &z);
    StartGoToAndFace(x, ey, z, px, ey, pz);
}

void CLindqorFork::AimAtLocation(CLindqorStock* stock) {
    float x = 0, y = 0, z = 0;
    stock->SetLocationLoad(1, m_nBay, m_nLevel, &x, &y, &z);
    SetTargetPoint(x, y, z);
}

// Planning leaves the target point alone, so after arrival the forklift turns to the rack location
// and raises its forks to it. Unlike StartGoToAndFace, this ends with a current stock name, which
// the next trip needs to leave the aisle.
void CLindqorFork::GoToStockLocation(CLindqorStock* stock) {
    AimAtLocation(stock);
    PlanPathToStock(m_strTargetDevice, 1, m_nBay);
    m_nState = kMoving;
}

void CLindqorFork::PlanPathToStock(const CString& name, int bank, int bay) {
    CLindqorStock* stock = FindStock(name);
    if (!stock) return;
    CLindqorStock::RouteList points;
    // Coming from elsewhere, the route runs to the aisle entry and the aisle points are appended.
    // Within the same stock the aisle route starts at the present position, with no detour over
    // the entry.
    if (m_strCurrentStock != name) {
        float entryX = 0, entryZ = 0;
        stock->GetAisleEntryPoint(GetX(), GetZ(), bank, bay, &entryX, &entryZ);
        GoToPoint(entryX, entryZ);
        stock->BuildAisleRoute(entryX, entryZ, bank, bay, points);
        m_GotoAction.AppendRoutePoints(points);
    } else {
        stock->BuildAisleRoute(GetX(), GetZ(), bank, bay, points);
        m_GotoAction.SetRouteFromPoints(GetYRotation(), GetX(), GetZ(), points);
    }
    // Set last, because GoToPoint above must still see the stock being left.
    m_strCurrentStock = name;
}

// ---- Fork motion ----------------------------------------------------------------------------------

int CLindqorFork::MoveLift(bool raise, float& dt) {
    // The lift counts in unscaled figure units above the forklift's own height. With GetY() 0,
    // scale 1 and a target of 2.0, a loaded fork rises to 1.933 and MoveReach sets it down to
    // 1.883; an empty one rises to 1.883, passes under the pallet and is lifted to 1.933. Lowering
    // aims at 0.
    float goal = 0.0f;
    if (raise) {
        goal = (m_fTargetY - GetY()) / GetUserValue2() - kLiftBelowTarget;
        if (!GetLoad()) goal -= kForkSetDown;
    }
    return CGLCrane::MoveTowardAtSpeed(m_fLift, goal, m_fForkSpeed, dt) ? 1 : 0;
}

int CLindqorFork::MoveReach(bool extend, float& dt) {
    // The reach runs from 0 to 1. The lift change below belongs to the call that completes the
    // extension, so the caller must leave kReaching on a 1, or a further call would apply it
    // again.
    if (!CGLCrane::MoveTowardAtSpeed(m_fReach, extend ? 1.0f : 0.0f, m_fPalletMoveSpeed, dt)) return 0;
    // A held load is set down, an empty fork lifts the pallet from below.
    if (extend) m_fLift += GetLoad() ? -kForkSetDown : kForkSetDown;
    return 1;
}

// ---- Loads ----------------------------------------------------------------------------------------

int CLindqorFork::TakeLoad(CGLElement* load) {
    if (GetLoad()) return 0;
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, load->GetName() + " Loaded. ");
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetParent(this);
    load->SetStatusValue(0);
    SetLoad(load);
    return 1;
}

BOOL CLindqorFork::AcceptLoad(CGLElement* load) {
    if (!GetPower() || m_nCount >= m_nCapacity || !load) return 0;
    if (!TakeLoad(load)) return 0;
    // At the default capacity of 1 the first pallet completes the pickup. Transfer does nothing
    // for PICKUP, so the state moves on to kRetracting here.
    if (++m_nCount >= m_nCapacity) {
        LogCommandDone();
        m_nState = kRetracting;
    }
    return 1;
}

// Room is offered only while a PICKUP is in its transfer state, with the forks already extended;
// otherwise a pushing device gets 0. A held load answers for itself, empty forks offer the
// forklift's length.
float CLindqorFork::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!GetPower() || !sender) return 0.0f;
    if (m_strCommand == "PICKUP" && m_nState == kTransferring)
        return GetLoad() ? GetLoad()->GetEntrySpace(this, load) : GetLength();
    return 0.0f;
}

void CLindqorFork::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (element && element == m_pLoad) m_pLoad = nullptr;
    m_FloorMoveManager.RemoveReference(element);
}

bool CLindqorFork::ForgetDevice(CGLElement* element) {
    if (!element) return false;
    // Comparing the way count before and after tells whether the element took any way with it.
    const int before = int(m_FloorMoveManager.GetWays().GetCount());
    m_FloorMoveManager.RemoveReference(element);
    return int(m_FloorMoveManager.GetWays().GetCount()) != before;
}

bool CLindqorFork::MayHoldAnyOf(const CRemovalRound& round) const {
    for (CManFloorMoveManagerData* way : const_cast<CManFloorMoveManager&>(m_FloorMoveManager).GetWays())
        if (round.Contains(way->m_pStairway)) return true;
    return false;
}

// ---- Step -----------------------------------------------------------------------------------------

int CLindqorFork::ProcessError() {
    LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, m_strCommand + " Process Error. ");
    FinishCommand();
    return 1;
}

bool CLindqorFork::HandOn(CGLElement* next, CGLElement* load) {
    // The length must be strictly below the offered space, so 1.2 into 1.2 is refused and
    // AcceptLoad is not called. On true the caller must let go of its pointer without deleting the
    // load.
    return load->GetLength() < next->GetEntrySpace(this, load) && next->AcceptLoad(load);
}

// True means the state has moved on and the step may go on to the retraction. False without error
// ends the step in kTransferring, so the next step tries again; false with error ends the command
// through ProcessError.
bool CLindqorFork::Transfer(bool& error) {
    if (m_strCommand == "PICKUP") return false;  // the previous device pushes (AcceptLoad)
    if (m_strCommand == "DELIVER") {
        CGLElement* next = GetNextDevice();
        if (!next) {
            m_nState = kRetracting;
        } else if (CGLElement* held = GetLoad()) {
            if (HandOn(next, held)) {
                LogCommandDone();
                m_pLoad = nullptr;
                m_nState = kRetracting;
            }
        } else {
            // One child is offered per call. With three children, the first two hand-overs end the
            // step with the state unchanged, and the third lets the forks retract.
            if (!m_lstChildren.IsEmpty()) {
                auto* first = static_cast<CGLElement*>(m_lstChildren.GetHead());
                if (HandOn(next, first)) m_lstChildren.RemoveHead();
            }
            if (m_lstChildren.IsEmpty()) {
                m_nState = kRetracting;
                m_fCarriedHeight = 0;
            }
        }
    } else if (m_strCommand == "PICKUP_RACK") {
        CLindqorStock* stock = FindStock(m_strTargetDevice);
        CGLElement* load = stock ? stock->TakeLoadAt(1, m_nBay, m_nLevel) : nullptr;
        if (!load) return !(error = true);
        TakeLoad(load);
        m_nState = kRetracting;
    } else if (m_strCommand == "DELIVER_RACK") {
        CLindqorStock* stock = FindStock(m_strTargetDevice);
        CGLElement* held = GetLoad();
        if (!stock || !held || !stock->StoreLoad(held)) return !(error = true);
        m_pLoad = nullptr;
        m_nState = kRetracting;
    } else {
        m_nState = kRetracting;
    }
    return m_nState != kTransferring;
}

BOOL CLindqorFork::UpdateStep(float step, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(step, logFlag, source)) return 0;
    float dt = step;
    // One step can run through several stages and commands. The motion stages take the time they
    // use off dt and the stages tested after them go on with the rest, so a finished command lets
    // the next one start within the same step.
    for (;;) {
        const int stateBefore = m_nState;
        const float timeBefore = dt;
        if (m_strCommand.IsEmpty()) {
            ResetRunState();
            if (!StartNextCommand()) {
                ResetRunState();
                // With commands still in the list the forklift stays awake, so the next step can
                // try again.
                if (m_lstCommands.IsEmpty() && m_nState == kIdle) FallAsleep();
                return 0;
            }
        }
        if (m_nState == kWaiting) {
            const float t = m_fWaitTime < dt ? m_fWaitTime : dt;
            m_fWaited += t;
            dt -= t;
            if (m_fWaited >= m_fWaitTime) FinishCommand();
        }
        if (m_nState == kConnectAndGo) {
            CGLElement* device = m_pDocument ? m_pDocument->FindElementByName(m_strTargetDevice) : nullptr;
            if (!device) return ProcessError();
            // DELIVER needs the device as its next one, the other commands as their previous one,
            // since the approach functions read those links. If connecting fails, the state stays
            // kConnectAndGo and the next step tries again.
            if (m_strCommand == "DELIVER") {
                if (!ConnectBefore(device)) return 0;
                GoToNextDeviceEntry();
            } else {
                if (!ConnectAfter(device)) return 0;
                GoToPreviousDeviceExit();
            }
            m_nState = kMoving;
        }
        if (m_nState == kMoving &&
            m_GotoAction.Advance(dt, m_fPositionX, m_fPositionZ, m_fRotationY, m_strTargetDevice)) {
            if (m_strCommand == "GOTO" || m_strCommand == "GOTOB") {
                FinishCommand();
            } else if (m_strCommand == "GOTO_FLOOR_THROUGH_STAIRWAY") {
                m_nState = kClimbing;
            } else {
                m_GotoAction.SetReverse(0);
                m_GotoAction.StartTurnTowards(GetYRotation(), GetX(), GetZ(), m_fTargetX, m_fTargetZ);
                m_nState = kLifting;
            }
        }
        if (m_nState == kClimbing && m_ClimbAction.Advance(this, dt)) {
            // The floor changes only once the climb is complete; from then on GoToPoint plans with
            // the new floor's planner.
            SetFloor(m_nTargetFloor);
            FinishCommand();
        }
        if (m_nState == kLifting || m_nState == kReaching) {
            // The turn runs alongside the fork motion in the same time.
            float turnTime = dt;
            m_GotoAction.AdvanceTurn(turnTime, m_fRotationY);
        }
        if (m_nState == kLifting && MoveLift(true, dt)) m_nState = kReaching;
        if (m_nState == kReaching && MoveReach(true, dt)) {
            m_nState = kTransferring;
            // The device that pushes may be asleep while the forklift had no room.
            if (CGLElement* previous = GetPreviousDevice()) previous->WakeUp();
        }
        if (m_nState == kTransferring) {
            bool error = false;
            if (!Transfer(error)) return error ? ProcessError() : 0;
        }
        if (m_nState == kRetracting && MoveReach(false, dt)) m_nState = kLowering;
        if (m_nState == kLowering && MoveLift(false, dt)) FinishCommand();
        // A rest of 0.001 or less is dropped rather than carried into another pass.
        if (dt <= kStepDone) return 0;
        // A pass that neither changed the state nor used time (a state none of the stages serves)
        // would only repeat itself: the step ends.
        if (m_nState == stateBefore && !(dt < timeBefore)) return 0;
    }
}
