// The worker's work cycle: the started command's link to its device, the walk there, the turn, the
// fork or arm motion, the hand-over of loads in either direction, the waits and the reports.
#include <cmath>

#include "core/GeometryUtil.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "worker/motion/RoutePlanner.h"

namespace {

constexpr float kForkReachOut = 0.9f;
constexpr float kForkSetDown = 0.05f;
constexpr float kForkBelowFace = 0.06666667f;
// The walking and stopping clearances are multiplied by the worker's scale where they are used;
// the corner cut is passed on as it is.
constexpr float kWalkClearance = 0.8f;
constexpr float kStockRouteClearance = 1.5f;
constexpr float kCornerCut = 1.2f;
constexpr float kStopClearance = 0.35f;
constexpr float kForkliftStop = 1.7f;

// Moves the value toward the target at the speed within the time, taking the time used off it:
// 1 when the target is reached, 0 when the time ran out first.
int MoveTowardAtSpeedF(float& value, float target, float speed, float& time) {
    // From 0 to 0.9 at speed 0.6 with 1.0 of time, the value gets to 0.6 and no time is left. The
    // next call needs 0.5 for the remaining 0.3 and leaves 0.5 for the motion that follows. A
    // value already at its target costs no time, whatever the speed.
    const float distance = std::fabs(target - value);
    if (distance == 0.0f) return 1;
    if (speed <= 0.0f) {
        time = 0.0f;
        return 0;
    }
    const float reach = speed * time;
    if (reach < distance) {
        value += target > value ? reach : -reach;
        time = 0.0f;
        return 0;
    }
    time -= distance / speed;
    if (time < 0.0f) time = 0.0f;
    value = target;
    return 1;
}

// For these commands the worker links itself behind the device.
bool IsTakingCommand(const CString& command) {
    return command == "PICKUP" || command == "LOAD" || command == "PICKUP_FROM_PALLET" || command == "LOAD_ORIKON";
}

// These commands address a place in a stock by bank, bay and level, so no device link is made for
// them.
bool IsDoCommand(const CString& command) {
    return command == "DO_PICKUP" || command == "DO_LOAD" || command == "DO_UNLOAD" || command == "DO_DELIVER";
}

}  // namespace

// ---- Links --------------------------------------------------------------------------------------

int CPradolMan::ConnectAfter(CGLElement* device, int checkForm) {
    // A device that already has a next device is refused. StartApproach then reports 0 and the
    // command tries again in a later step.
    if (!device || device->GetNextDevice()) return 0;
    if (checkForm && !CanTakeDeviceLoad(device)) return 0;
    return CGLElement::ConnectAfter(device);
}

// Looks at the load the device would give, its own load first and then the head of its list. With
// no load the answer is false, so a LOAD command waits.
bool CPradolMan::CanTakeDeviceLoad(CGLElement* device) {
    CGLElement* load = device->GetLoad();
    if (!load && !device->GetChildList()->IsEmpty()) load = static_cast<CGLElement*>(device->GetChildList()->GetHead());
    if (!load) return false;
    auto* pallet = DynamicDownCast<CPradolPallet>(load);
    // For the second worker a forklift needs a pallet of form 0 or 1, and a worker on foot may
    // take anything. For the first worker the forms are split: the forklift takes 0 and 1, the
    // worker on foot takes the others, and a load that is no pallet suits both.
    if (IsSecondWorker()) return !IsForklift() || (pallet && (pallet->GetForm() == 0 || pallet->GetForm() == 1));
    if (!pallet) return true;
    const int form = pallet->GetForm();
    return IsForklift() ? (form == 0 || form == 1) : !(form == 0 || form == 1);
}

// Makes the load the held one, at the worker's own origin and turned by half a circle. It refuses
// when something is already held, so the present load cannot be lost.
int CPradolMan::TakeLoad(CGLElement* load) {
    if (!load || GetLoad()) return 0;
    LogEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, load->GetName() + " Loaded. ");
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetYRotation(NormalizeAngle180(load->GetYRotation() + 180.0f));
    load->SetParent(this);
    load->SetStatusValue(0);
    SetLoad(load);
    return 1;
}

// A batch number of -1 means no batch to wait for. Otherwise the first floor controller among the
// links decides: batch 3 waits while the controller is at 2 and may go at 3 or later. Without a
// controller there is no waiting.
bool CPradolMan::IsBatchTurn() {
    if (m_nBatchNo == -1) return true;
    CMapStringToPtr& links = GetNamedLinks2();
    for (POSITION pos = links.GetStartPosition(); pos;) {
        CString name;
        void* value = nullptr;
        links.GetNextAssoc(pos, name, value);
        if (auto* controller = DynamicDownCast<CPradolFloorController>(static_cast<CGLElement*>(value)))
            return controller->GetCurrentBatchNo() >= m_nBatchNo;
    }
    return true;
}

// ---- Hand-over from the devices -----------------------------------------------------------------

BOOL CPradolMan::AcceptLoad(CGLElement* load) {
    // The device ahead pushes its load in through this method. A command that already has its full
    // count refuses more, even if the next load is on its way.
    if (!load || !GetPower() || m_nDoneCount >= m_nRequestCount) return 0;
    // The load goes to one of three places: LOAD makes it the held load, a worker who already
    // holds something passes it on to that, and otherwise it goes on the worker's own stack.
    if (m_strCommand == "LOAD") {
        if (!TakeLoad(load)) return 0;
    } else if (CGLElement* held = GetLoad()) {
        if (!held->AcceptLoad(load)) return 0;
    } else {
        OnLoadStacked(load);
        load->SetPosition(0.0f, m_fStackHeight, 0.0f);
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + 180.0f));
        // Each box is placed at the height reached so far. Boxes 0.3 and 0.2 high stand at 0 and
        // 0.3, and the next one at 0.5.
        m_fStackHeight += load->GetHeight();
        load->SetParent(this);
        load->SetStatusValue(0);
        GetChildList()->AddTail(load);
    }
    // RunTransfer just waits during PICKUP, LOAD and LOAD_ORIKON, so it is this count that moves
    // the cycle on to drawing back.
    if (++m_nDoneCount >= m_nRequestCount) {
        LogTransferLine();
        m_nWorkState = 5;
    }
    LogEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, load->GetName() + " arrived at here.");
    return 1;
}

float CPradolMan::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!GetPower() || !sender) return 0.0f;
    // The load is not taken over here. The call is used to notice that it has reached the end of
    // the device, and the answer 0 keeps it there while TransferPalletPieces takes pieces off.
    if (m_strCommand == "PICKUP_FROM_PALLET") {
        if (load) {
            auto* conveyor = DynamicDownCast<CGLConveyer>(sender);
            // On a conveyor 5 long, a load 1 long is ready once its x is 4.399 or more, since 0.6
            // of its length then reaches 4.999. At an output section no position is checked.
            if ((conveyor && !(sender->GetLength() - 0.001f > load->GetX() + 0.6f * load->GetLength())) ||
                DynamicDownCast<CGLOutputSection>(sender))
                m_bPalletReady = 1;
        }
        return 0.0f;
    }
    CGLElement* held = GetLoad();
    if (m_strCommand == "PICKUP") {
        // State 4 means the walk, the turn and the reach are done, so a device cannot hand over a
        // box while the worker is still on the way.
        if (m_nWorkState != 4) return 0.0f;
        return held ? held->GetEntrySpace(this, load) : GetLength();
    }
    if (m_strCommand == "LOAD") return m_nWorkState == 4 && !held ? GetLength() : 0.0f;
    // The held load must be empty, as the new one goes into it.
    if (m_strCommand == "LOAD_ORIKON" && !IsSecondWorker())
        return m_nWorkState == 4 && held && !held->GetLoad() && held->GetChildList()->IsEmpty() ? GetLength() : 0.0f;
    return 0.0f;
}

// ---- Motions ------------------------------------------------------------------------------------

int CPradolMan::MoveForkLift(bool up, float& time) {
    float target = 0.0f;
    if (up) {
        // The world height is turned into the worker's own scale. At scale 1, with the face 1.0
        // above the worker, a loaded fork goes to about 0.933 and an empty one to 0.883, low
        // enough to slip under the load.
        target = (m_fFaceY - GetY()) / GetUniformScale() - kForkBelowFace;
        if (!GetLoad()) target -= kForkSetDown;
    }
    return MoveTowardAtSpeedF(m_fForkLift, target, m_fForkSpeed, time);
}

int CPradolMan::MoveForkReach(bool out, float& time) {
    const int reached = MoveTowardAtSpeedF(m_fForkReach, out ? kForkReachOut : 0.0f, m_fForkTransferSpeed, time);
    // At full reach an empty fork rises by 0.05 to lift the load, and a loaded one sinks by 0.05
    // to set it down. The change is added on each call that finds the fork fully out, so this must
    // not be called again after it has reported success.
    if (reached && out) m_fForkLift += GetLoad() ? -kForkSetDown : kForkSetDown;
    return reached;
}

int CPradolMan::MoveLoadSlide(bool out, float& time) {
    float target = 0.0f;
    if (out) {
        CGLElement* held = GetLoad();
        // The slide is half the longer side: a load 1.2 by 0.8 moves out by about 0.6.
        target = held ? (std::max(std::fabs(held->GetLength()), std::fabs(held->GetWidth())) + 0.001f) * 0.5f : 0.001f;
    }
    return MoveTowardAtSpeedF(m_fForkReach, target, m_fForkTransferSpeed, time);
}

int CPradolMan::MoveArms(float target1, float target2, float& time) {
    // Both arms move at once, each on its own copy of the time. If they need 0.2 and 0.5 out of
    // 1.0, the slower one counts and 0.5 is left.
    float left1 = time, left2 = time;
    const int done1 = MoveTowardAtSpeedF(m_fArmAngle1, target1, std::fabs(m_fArmSpeed1), left1);
    const int done2 = MoveTowardAtSpeedF(m_fArmAngle2, target2, std::fabs(m_fArmSpeed2), left2);
    time = std::min(left1, left2);
    return done1 && done2;
}

// A forklift uses its fork for every command. On foot, the caller's slides flag chooses between
// pushing the load out and moving the arms.
int CPradolMan::MoveReach(bool out, bool slides, float& time) {
    if (IsForklift()) return MoveForkReach(out, time);
    if (slides) return MoveLoadSlide(out, time);
    return out ? MoveArms(m_fArmTarget1, m_fArmTarget2, time) : MoveArms(m_fRestPose1, m_fRestPose2, time);
}

// ---- Walking ------------------------------------------------------------------------------------

void CPradolMan::WalkToPoint(float x, float z) {
    CRoutePlanner* planner = m_pDocument ? GetFloorPlanner(m_pDocument, GetFloor()) : nullptr;
    const float clearance = kWalkClearance * GetUniformScale();
    const float heading = GetYRotation();
    // Inside a stock the worker first goes straight to the end of the rack, and the planned path
    // begins there. The name must therefore still be set when this runs.
    auto* stock = DynamicDownCast<CPradolStock>(FindByName(m_strCurrentStock));
    if (stock) {
        float exitX = GetX(), exitZ = GetZ();
        stock->GetRackEndWaypoint(GetX(), GetZ(), &exitX, &exitZ);
        m_GotoAction.StartDirectGoTo(heading, GetX(), GetZ(), exitX, exitZ);
        m_GotoAction.AppendPlannedPath(planner, 0, exitX, exitZ, x, z, clearance, 0);
    } else {
        m_GotoAction.StartGoTo(planner, heading, GetX(), GetZ(), x, z, clearance, 0);
    }
    // Without a planner (or a route) the walk goes straight to the goal.
    const CGotoAction::RoutePoint goal{double(x), double(z)};
    const CGotoAction::Route& route = m_GotoAction.GetRoute();
    if (route.empty() || !(route.back() == goal)) {
        // This has to be worked out before the goal is added, because the route is no longer empty
        // afterwards. An empty route needs NextRoutePoint to set off, unless the goal is already
        // the current target.
        const bool wasEmpty = route.empty() && !(m_GotoAction.GetTargetX() == x && m_GotoAction.GetTargetZ() == z);
        m_GotoAction.AddRoutePoint(goal.x, goal.z);
        if (wasEmpty) m_GotoAction.NextRoutePoint(heading, GetX(), GetZ());
    }
}

// The face point is kept for the turn that follows the walk, and its height for the fork.
void CPradolMan::StartWalk(float x, float z, float faceX, float faceY, float faceZ) {
    WalkToPoint(x, z);
    m_fFaceX = faceX, m_fFaceY = faceY, m_fFaceZ = faceZ;
    m_nWorkState = 2;
    // The path is planned after all route points are in, so that corners are cut along the whole
    // route.
    m_GotoAction.PlanPathFromCurrent(GetYRotation(), GetX(), GetZ(), kCornerCut);
    // Cleared after WalkToPoint has used it to find the way out of the stock.
    m_strCurrentStock = "";
}

void CPradolMan::WalkIntoStock(CGLElement* element, int bank, int bay, int reverse) {
    auto* stock = DynamicDownCast<CPradolStock>(element);
    if (!stock) return;
    CGotoAction::Route route;
    stock->BuildRoute(GetX(), GetZ(), bank, bay, route, kStockRouteClearance * GetUniformScale(), reverse);
    // From outside, the worker walks to the access point and the way inside is appended. If
    // already in this stock, the inner route replaces the old one. Coming from another stock,
    // WalkToPoint leads out of that one first, since the name changes only at the end.
    if (m_strCurrentStock != stock->GetName()) {
        float accessX = GetX(), accessZ = GetZ();
        stock->GetNextWaypoint(GetX(), GetZ(), bank, bay, &accessX, &accessZ, reverse);
        WalkToPoint(accessX, accessZ);
        m_GotoAction.AppendRoutePoints(route);
    } else if (!route.empty()) {
        m_GotoAction.SetRouteFromPoints(GetYRotation(), GetX(), GetZ(), route);
    }
    m_GotoAction.PlanPathFromCurrent(GetYRotation(), GetX(), GetZ(), kCornerCut);
    m_strCurrentStock = stock->GetName();
}

// Chooses the stopping place, the arm pose and the speeds for a linked device, then sets off. The
// pose is only stored here; MoveReach uses it on arrival.
void CPradolMan::ApproachDevice(CGLElement* device, bool taking) {
    float tx = 0, ty = 0, tz = 0, rx = 0, ry = 0, rz = 0;
    if (taking)
        device->GetExitPosition(&tx, &ty, &tz);
    else
        device->GetCenterPosition(&tx, &ty, &tz);
    device->GetPosition(&rx, &ry, &rz);
    const float scale = GetUniformScale();
    // At scale 1 a worker on foot stops 0.35 from the point for a PICKUP and 1.35 for a LOAD, and
    // a forklift stops at 2.05. With a held load 1.2 long and 0.8 wide it is 1.55, so that the
    // load has room in front.
    float c = kStopClearance * scale;
    CGLElement* held = GetLoad();
    if (GetForm() != 0)
        c += kForkliftStop * scale;
    else if (held)
        c += std::max(std::fabs(held->GetLength()), std::fabs(held->GetWidth()));
    else if (m_strCommand == "LOAD")
        c += 1.0f * scale;
    float sx = tx, sz = tz;
    // The stop lies beyond the hand-over point, on the line from the device's position through it.
    // With the device at x 8, the point at x 10 and a clearance of 0.35, the worker stands at x
    // 10.35. If both points are the same there is no direction and the worker goes to the point
    // itself.
    if (tx != rx || tz != rz) {
        const float dx = tx - rx, dz = tz - rz;
        const float d = std::sqrt(dx * dx + dz * dz);
        sx = tx + dx / d * c;
        sz = tz + dz / d * c;
    }
    m_fArmTarget1 = taking ? m_fPickPose1 : m_fDeliverPose1;
    m_fArmTarget2 = taking ? m_fPickPose2 : m_fDeliverPose2;
    m_fArmSpeed1 = taking ? m_fPickSpeed1 : m_fDeliverSpeed1;
    m_fArmSpeed2 = taking ? m_fPickSpeed2 : m_fDeliverSpeed2;
    StartWalk(sx, sz, rx, ty, rz);
}

// Returns -1 for an unknown device, which ends the command as an error, 0 when the link is refused
// and state 1 is kept for another try, and 1 when the walk has begun.
int CPradolMan::StartApproach() {
    if (m_strCommand == "GOTO_POS") {
        // The goal of GOTO_POS is already in the face fields, so it serves as both the goal and
        // the face point.
        StartWalk(m_fFaceX, m_fFaceZ, m_fFaceX, m_fFaceY, m_fFaceZ);
        return 1;
    }
    CGLElement* device = FindByName(m_strDeviceName);
    if (!device) return -1;
    if (m_strCommand == "GOTO" || m_strCommand == "GOTOB") {
        float x = 0, y = 0, z = 0;
        device->GetCenterPosition(&x, &y, &z);
        StartWalk(x, z, x, y, z);
        return 1;
    }
    if (IsDoCommand(m_strCommand)) {
        // The worker's own position is the starting value for the location that the stock fills in
        // from bank, bay and level.
        m_fFaceX = GetX(), m_fFaceY = GetY(), m_fFaceZ = GetZ();
        device->SetLocationLoad(m_nBank, m_nBay, m_nLevel, &m_fFaceX, &m_fFaceY, &m_fFaceZ);
        const bool taking = m_strCommand == "DO_PICKUP" || m_strCommand == "DO_LOAD";
        m_fArmTarget1 = taking ? m_fPickPose1 : m_fDeliverPose1;
        m_fArmTarget2 = taking ? m_fPickPose2 : m_fDeliverPose2;
        m_fArmSpeed1 = taking ? m_fPickSpeed1 : m_fDeliverSpeed1;
        m_fArmSpeed2 = taking ? m_fPickSpeed2 : m_fDeliverSpeed2;
        WalkIntoStock(device, m_nBank, m_nBay, m_nReverse);
        // Set here because WalkIntoStock, unlike StartWalk, leaves the state alone.
        m_nWorkState = 2;
        return 1;
    }
    if (m_strCommand == "DELIVER" || m_strCommand == "UNLOAD") {
        // The link is made before the walk begins, so the worker does not set off for a device
        // that refuses it.
        if (!ConnectBefore(device)) return 0;
        ApproachDevice(device, false);
        return 1;
    }
    if (IsTakingCommand(m_strCommand)) {
        if (!ConnectAfter(device, m_strCommand == "LOAD")) return 0;
        ApproachDevice(device, true);
        return 1;
    }
    // Any other command walks to the device as GOTO does.
    float x = 0, y = 0, z = 0;
    device->GetCenterPosition(&x, &y, &z);
    StartWalk(x, z, x, y, z);
    return 1;
}

// ---- The step -----------------------------------------------------------------------------------

void CPradolMan::RunProcessError() {
    LogEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, m_strCommand + " Process Error. ");
    // Ending the command lets the next one start; otherwise the same error would return in every
    // step.
    FinishCommand();
}

// Runs the command through its states: 1 link, 2 walk, 7 fork lift, 3 reach out, 4 transfer, 5
// draw back, 8 fork down, with 6 for a wait. A motion that ends early leaves its time to the next
// one, so a single step may pass through several states and even begin the next command.
BOOL CPradolMan::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    float time = dt;
    while (time > 0.0f) {
        // This is where the second worker's plan writes commands, so it must run before the queue
        // is looked at.
        BeforeCommandPass();
        if (m_strCommand.IsEmpty()) {
            ResetCommandState();
            if (!StartNextCommand()) {
                ResetCommandState();
                // Nothing queued: the worker sleeps until a command comes.
                if (!source && m_nWorkState == 0 && m_CommandQueue.IsEmpty() && MaySleepIdle()) FallAsleep();
                return 0;
            }
        }
        if (m_nWorkState == 6) {
            // A wait takes whole steps while it lasts: its last step is not cut to what is left.
            const float used = std::min(m_fWaitTime, time);
            // Counting from 0, a wait of 2.5 with steps of 1.0 adds up to 1, 2 and 3 and ends at
            // 3. A wait of 0 ends at once and uses no time.
            if (used > 0.0f) {
                m_fWaitElapsed += used;
                time -= used;
            }
            if (m_fWaitElapsed >= m_fWaitTime) FinishCommand();
            continue;
        }
        if (m_nWorkState == 1) {
            const int started = StartApproach();
            if (started < 0) {
                RunProcessError();
                return 1;
            }
            // The state is still 1, so the link is tried again in the next step.
            if (!started) return 0;
        }
        float heading = GetYRotation();
        if (m_nWorkState == 2) {
            float x = GetX(), z = GetZ();
            const int arrived = m_GotoAction.Advance(time, x, z, heading, CString());
            SetXZ(x, z);
            SetYRotation(heading);
            if (!arrived) return 0;
            // Plain walks end on arrival, without a turn or a transfer.
            if (m_strCommand == "GOTO" || m_strCommand == "GOTOB" || m_strCommand == "GOTO_POS") {
                FinishCommand();
                continue;
            }
            m_GotoAction.SetReverse(0);
            m_GotoAction.StartTurnTowards(heading, x, z, m_fFaceX, m_fFaceZ);
            m_nWorkState = 7;
        }
        // The result is not awaited: the turn goes on in each pass while the fork or the arms are
        // already moving.
        m_GotoAction.AdvanceTurn(time, heading);
        SetYRotation(heading);
        if (m_nWorkState == 7) {
            if (IsForklift() && !MoveForkLift(true, time)) return 0;
            // A worker on foot has no fork to raise and passes straight on to the reach.
            m_nWorkState = 3;
        }
        if (m_nWorkState == 3) {
            const bool slides = m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD" || m_strCommand == "DELIVER";
            if (!MoveReach(true, slides, time)) return 0;
            m_nWorkState = 4;
        }
        if (m_nWorkState == 4) {
            const int result = RunTransfer(time, dt);
            if (result < 0) {
                RunProcessError();
                return 1;
            }
            // The step ends unless the transfer has both succeeded and left state 4.
            // TransferUnload uses this to give away one stacked box per step: it returns 1 but
            // keeps the state until the stack is empty.
            if (m_nWorkState == 4 || !result) return 0;
        }
        if (m_nWorkState == 5) {
            const bool slides = m_strCommand == "UNLOAD" || m_strCommand == "DO_UNLOAD";
            if (!MoveReach(false, slides, time)) return 0;
            m_nWorkState = 8;
        }
        if (m_nWorkState == 8) {
            if (IsForklift() && !MoveForkLift(false, time)) return 0;
            // Any time left goes round the loop to the next command.
            FinishCommand();
        }
    }
    return 0;
}

// ---- Transfers ----------------------------------------------------------------------------------

void CPradolMan::LogTransferLine() {
    if (m_pDocument) m_pDocument->ShowMessage(GetName() + ", C, " + m_strComment + ", " + m_strCommand);
}

void CPradolMan::LogCountLine(const CString& code, int count) {
    if (!m_pDocument) return;
    CString number;
    number.Format("%d", count);
    m_pDocument->ShowMessage(GetName() + ", C, " + m_strComment + ", " + m_strCommand + ", " + code + ", " + number);
}

int CPradolMan::OfferHalfLength(CGLElement* load) {
    CGLElement* next = GetNextDevice();
    if (!next || !load) return 0;
    // Half the length is enough here, while TransferUnload asks for the full length: a box 0.8
    // long goes into a space of 0.5. After a result of 1 the caller must let go of its own
    // pointer, because the next device has the load.
    return load->GetLength() * 0.5f < next->GetEntrySpace(this, load) && next->AcceptLoad(load) ? 1 : 0;
}

int CPradolMan::RunTransfer(float& time, float dt) {
    const CString& c = m_strCommand;
    // In these commands the device gives the load through AcceptLoad, so there is nothing to do
    // here but wait.
    if (c == "PICKUP" || c == "LOAD" || c == "LOAD_ORIKON") return 0;
    if (c == "PICKUP_FROM_PALLET") return TransferPalletPieces();
    if (c == "UNLOAD") return TransferUnload();
    if (c == "DELIVER") return IsSecondWorker() ? TransferDeliverSecond(dt) : TransferDeliver(dt);
    if (c == "DO_PICKUP") return IsSecondWorker() ? TransferDoPickupSecond() : TransferDoPickup(time, dt);
    if (c == "DO_LOAD" || c == "DO_UNLOAD" || c == "DO_DELIVER") return TransferToStock();
    // A command without a transfer goes straight on to drawing back.
    m_nWorkState = 5;
    return 1;
}

int CPradolMan::TransferPalletPieces() {
    // GetEntrySpace sets this flag when a load has come to the end of the device.
    if (!m_bPalletReady) return 0;
    CGLElement* previous = GetPreviousDevice();
    if (!previous) return 0;
    CObList* children = previous->GetChildList();
    const bool fromList = !children->IsEmpty();
    CGLElement* source = fromList ? static_cast<CGLElement*>(children->GetHead()) : previous->GetLoad();
    if (!source) return 0;
    auto* pallet = DynamicDownCast<CPradolPallet>(source);
    // A load that is no pallet has no pieces to give. It is removed, and the command waits for the
    // next arrival.
    if (!pallet) {
        if (m_pDocument) m_pDocument->ScheduleDeletion(source);
        m_bPalletReady = 0;
        return 0;
    }
    // Without a held cart nothing can be moved: the command ends as it is.
    auto* held = DynamicDownCast<CPradolPallet>(GetLoad());
    if (!held) {
        m_nWorkState = 5;
        return 1;
    }
    // Just the missing pieces are asked for. With 10 wanted and 4 on the first pallet, the command
    // stays in state 4 and takes the other 6 from the next one.
    m_nDoneCount += pallet->TransferPieces(held, m_nRequestCount - m_nDoneCount);
    const bool complete = m_nDoneCount >= m_nRequestCount;
    if (complete) {
        m_nWorkState = 5;
        LogCountLine(pallet->GetProductCode(), m_nDoneCount);
    }
    // A used-up pallet from the device's list is removed to make way for the next. The flag is
    // cleared so that nothing is taken before that one has arrived.
    if (fromList && pallet->GetCount() <= 0) {
        if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
        m_bPalletReady = 0;
    }
    return complete ? 1 : 0;
}

int CPradolMan::TransferUnload() {
    CGLElement* next = GetNextDevice();
    if (!next) {
        m_nWorkState = 5;
        return 1;
    }
    if (CGLElement* held = GetLoad()) {
        if (!(held->GetLength() < next->GetEntrySpace(this, held) && next->AcceptLoad(held))) return 0;
        LogTransferLine();
        // The next device has the load now, so the pointer is dropped without touching the load
        // itself.
        m_pLoad = nullptr;
        m_nWorkState = 5;
        return 1;
    }
    CObList* children = GetChildList();
    if (children->IsEmpty()) {
        m_nWorkState = 5;
        // The next PICKUP builds its stack from the floor of the worker again.
        m_fStackHeight = 0;
        return 1;
    }
    // The head is the box stacked first, so boxes leave in the order in which they came.
    auto* load = static_cast<CGLElement*>(children->GetHead());
    if (!(load->GetLength() < next->GetEntrySpace(this, load) && next->AcceptLoad(load))) return 0;
    // The box is looked up after the hand-over, so nothing is removed if AcceptLoad has already
    // taken it off this list.
    if (POSITION pos = children->Find(load)) children->RemoveAt(pos);
    return 1;
}

int CPradolMan::TransferDeliver(float dt) {
    if (!GetNextDevice()) {
        m_nWorkState = 5;
        return 1;
    }
    CGLElement* held = GetLoad();
    // Arriving with nothing to deliver would keep the device linked for ever.
    if (!held) return -1;
    // The worker stands at the device until the floor controller reaches its batch.
    if (!IsBatchTurn()) return 0;
    // A load carried on the held one is delivered whole. Only without it are boxes given out one
    // at a time.
    if (CGLElement* own = held->GetLoad()) {
        if (!DynamicDownCast<CPradolPallet>(own)) return -1;
        if (!OfferHalfLength(own)) return 0;
        LogTransferLine();
        held->SetLoad(nullptr);
        m_nWorkState = 5;
        return 1;
    }
    // At least m_fDeliverTime passes before each new box. The timer is cleared when a box is
    // accepted, so a refused box is offered again in the next step without a new delay.
    m_fDeliverTimer += dt;
    if (m_fDeliverTimer < m_fDeliverTime) return 0;
    // A box that found no room stays in hand, and no other is taken until it has been accepted.
    if (!m_pBoxInHand) m_pBoxInHand = held->TakeLastLoad();
    if (!m_pBoxInHand) {
        LogTransferLine();
        m_nWorkState = 5;
        if (auto* pallet = DynamicDownCast<CPradolPallet>(held)) pallet->SetCount(0);
        return 1;
    }
    if (OfferHalfLength(m_pBoxInHand)) {
        m_pBoxInHand = nullptr;
        m_fDeliverTimer = 0;
    }
    return 0;
}

int CPradolMan::TransferDeliverSecond(float dt) {
    if (!GetNextDevice()) {
        m_nWorkState = 5;
        return 1;
    }
    // The second worker delivers from a pallet's box list, so holding nothing or anything but a
    // pallet ends the command as an error.
    auto* held = DynamicDownCast<CPradolPallet>(GetLoad());
    if (!held) return -1;
    m_fDeliverTimer += dt;
    if (m_fDeliverTimer < m_fDeliverTime) return 0;
    if (!m_pBoxInHand && !held->GetBoxList().IsEmpty()) {
        auto* record = DynamicDownCast<CPradolDummyBox>(static_cast<CObject*>(held->GetBoxList().GetTail()));
        if (record) {
            // The record leaves the list and the pieces are counted again before a real box is
            // made, so the pallet does not show a box that is already in hand.
            held->GetBoxList().RemoveTail();
            held->RecountPieces();
            m_pBoxInHand = thePradolProductMaster.ToBox(record, m_pDocument);
        } else {
            // A record of another kind leaves as the pallet gives it.
            m_pBoxInHand = held->TakeLastLoad();
        }
    }
    if (!m_pBoxInHand) {
        LogTransferLine();
        m_nWorkState = 5;
        return 1;
    }
    if (OfferHalfLength(m_pBoxInHand)) {
        m_pBoxInHand = nullptr;
        m_fDeliverTimer = 0;
    }
    return 0;
}

CPradolPallet* CPradolMan::FindSourcePallet() {
    auto* source = DynamicDownCast<CPradolPallet>(FindPallet(m_strPalletName));
    // Only a pallet standing in the command's stock counts.
    if (source && !(source->GetParent() && source->GetParent()->GetName() == m_strDeviceName)) return nullptr;
    return source;
}

int CPradolMan::TransferDoPickup(float& /*time*/, float dt) {
    // The pieces were moved in an earlier call and this part just lets the handling time pass. It
    // returns 0 even when the time is up, so drawing back starts in the next step.
    if (m_bCasePickTime && m_fPickTimer > 0.0f) {
        m_fPickTimer -= dt;
        if (m_fPickTimer > 0.0f) return 0;
        EndPickup();
        return 0;
    }
    CPradolPallet* source = FindSourcePallet();
    if (source) {
        ++m_nPickVisits;
        auto* order = m_OrderList.IsEmpty() ? nullptr : static_cast<CMessage*>(m_OrderList.GetHead());
        // The order lies in front on the source pallet during the transfer, and SettleFrontOrder
        // takes it back.
        if (order) source->PutOrderInFront(order);
        auto* multi = DynamicDownCast<CPradolMultiPallet>(source);
        if (auto* held = DynamicDownCast<CPradolPallet>(GetLoad())) {
            if (CGLElement* own = held->GetLoad()) {
                if (auto* inner = DynamicDownCast<CPradolPallet>(own)) {
                    if (m_nPickMode == 2) {
                        // PickBoxesFromPallet returns what it could not get. With 10 requested and
                        // 4 done it is asked for 6; if 2 are left over, the done count becomes 8.
                        // The order is stamped only when nothing is left over.
                        const int wanted = m_nRequestCount - m_nDoneCount;
                        const int left = PickBoxesFromPallet(inner, source, wanted);
                        m_nDoneCount = m_nRequestCount - left;
                        if (left == 0) source->StampOrder(inner, wanted);
                    } else if (multi) {
                        m_nDoneCount = multi->TransferProduct(held, m_nRequestCount, m_strCode);
                    } else {
                        m_nDoneCount = source->TransferPieces(inner, m_nRequestCount);
                    }
                }
            } else if (multi) {
                m_nDoneCount = multi->TransferProduct(held, m_nRequestCount, m_strCode);
            } else {
                m_nDoneCount = source->TransferPieces(held, m_nRequestCount);
            }
        }
        if (SettleFrontOrder(source, order)) ++m_nOrdersDone;
        LogCountLine(m_strCode, m_nDoneCount);
        if (m_bCasePickTime) {
            // A product of no pieces per case (or an unknown one) counts its pieces.
            const CPradolProduct* product = thePradolProductMaster.FindProduct(m_strCode);
            const int perCase = product ? product->m_nPerCase : 0;
            // Cases are rounded up: 25 pieces at 12 per case count as 3 cases and take three times
            // the case time.
            const int cases = perCase > 0 ? (m_nDoneCount + perCase - 1) / perCase : m_nDoneCount;
            m_fPickTimer = float(cases) * m_fCasePickTime;
            if (m_fPickTimer > 0.0f) return 0;
        }
    }
    // Also reached when no source pallet was found; the missing pieces are then queued again.
    return EndPickup();
}

// The same order handling as in TransferDoPickup, but the pieces go straight to the held pallet
// and no case time is added.
int CPradolMan::TransferDoPickupSecond() {
    CPradolPallet* source = FindSourcePallet();
    if (source) {
        auto* order = m_OrderList.IsEmpty() ? nullptr : static_cast<CMessage*>(m_OrderList.GetHead());
        if (order) source->PutOrderInFront(order);
        if (auto* held = DynamicDownCast<CPradolPallet>(GetLoad()))
            m_nDoneCount = source->TransferPieces(held, m_nRequestCount);
        SettleFrontOrder(source, order);
        LogCountLine(m_strCode, m_nDoneCount);
    }
    return EndPickup();
}

bool CPradolMan::SettleFrontOrder(CPradolPallet* source, CMessage* order) {
    if (!order) return false;
    // The pallet must give up the order before it is deleted below. An order that is not complete
    // stays at the head of the list for the retry.
    source->TakeOrderFromFront(order);
    if (m_nDoneCount < m_nRequestCount) return false;
    m_OrderList.RemoveHead();
    delete order;
    return true;
}

int CPradolMan::EndPickup() {
    // With 10 requested and 7 done, a new pickup for 3 is queued. This command ends either way.
    if (m_nDoneCount < m_nRequestCount) QueueRetryPickup(m_strDeviceName, m_strCode, m_nRequestCount - m_nDoneCount);
    m_nWorkState = 5;
    return 1;
}

int CPradolMan::TransferToStock() {
    // The cast is unchecked, so FindStock must return a CPradolStock or null.
    auto* stock = static_cast<CPradolStock*>(FindStock(m_strDeviceName));
    if (!stock) return -1;
    if (m_strCommand == "DO_LOAD") {
        if (CGLElement* pallet = stock->TakePallet(this, m_strCode, m_nRequestCount)) {
            TakeLoad(pallet);
            LogCountLine(m_strCode, m_nDoneCount);
        } else {
            // The stock had no matching pallet. An ask command goes to the head of the queue so
            // that it runs before the others, and it carries the comment, code and count needed to
            // repeat the request. The present command still ends normally.
            std::unique_ptr<CMessage> ask = CreateAskMessage("ASK_LOAD", m_strDeviceName);
            ask->SetString("Comment", m_strComment);
            ask->SetInt("Retry", 1);
            ask->SetString("Code", m_strCode);
            ask->SetInt("Count", m_nRequestCount);
            InsertCommandAtHead(std::move(ask));
        }
        m_nWorkState = 5;
        return 1;
    }
    CGLElement* held = GetLoad();
    if (held && stock->ReturnPallet(held)) {
        if (m_strCommand == "DO_UNLOAD") {
            auto* pallet = DynamicDownCast<CPradolPallet>(held);
            if (m_pDocument)
                m_pDocument->ShowMessage(GetName() + ", C, " + m_strComment + ", " + m_strCommand + ", " +
                                         (pallet ? pallet->GetProductCode() : CString()) + ", " +
                                         held->GetDestination());
        } else {
            LogTransferLine();
        }
        // The stock has taken the pallet back, so the worker lets go of it.
        m_pLoad = nullptr;
    } else {
        std::unique_ptr<CMessage> ask =
            CreateAskMessage(m_strCommand == "DO_UNLOAD" ? "ASK_UNLOAD" : "ASK_DELIVER", m_strDeviceName);
        ask->SetString("Comment", m_strComment);
        ask->SetInt("Retry", 1);
        // A refused return is asked for again ahead of the other commands. The worker keeps its
        // load until then.
        InsertCommandAtHead(std::move(ask));
    }
    m_nWorkState = 5;
    return 1;
}

// ---- Picking boxes off a pallet -----------------------------------------------------------------

int CPradolMan::PickBoxesFromPallet(CGLElement* cartElement, CGLElement* sourceElement, int n) {
    // Returns the number of pieces still missing, so 0 means success, and a wrong kind of pallet
    // returns n untouched.
    auto* cart = DynamicDownCast<CPradolPallet>(cartElement);
    auto* source = DynamicDownCast<CPradolPallet>(sourceElement);
    if (!cart || !source) return n;
    while (n > 0) {
        CObList& boxes = source->GetBoxList();
        if (boxes.IsEmpty()) {
            // The removal is scheduled rather than done at once, since TransferDoPickup goes on
            // using the source after this call.
            if (m_pDocument) m_pDocument->ScheduleDeletion(source);
            return n;
        }
        // Lots are used from the tail. To pick 4 from lots of 5 and 3, with the 3 at the tail,
        // that lot is used up and removed, and the other is cut from 5 to 4.
        auto* lot = static_cast<CObject*>(boxes.GetTail());
        auto* record = DynamicDownCast<CPradolDummyBox>(lot);
        const int pieces = record ? record->GetCount() : 1;
        const int k = std::min(n, pieces);
        for (int i = 0; i < k; ++i) {
            if (!m_pDocument) break;
            CString name;
            const int number = m_pDocument->MakeUniqueName(CPradolBox::kNamePrefix, name);
            auto* box = new CPradolBox(0.0f, 0.05f, 0.0f, name, "", number, 0.15f, 0.05f, 0.1f,
                                       record ? record->GetRed() : 0.0f, record ? record->GetGreen() : 0.0f,
                                       record ? record->GetBlue() : 0.0f, this);
            m_pDocument->AddElement(box, TRUE);
            box->SetCount(1);
            // Each piece becomes a box of its own first, and the cart then gets a placeholder
            // record made from it.
            CPradolDummyBox* placeholder = thePradolProductMaster.ToDummyBox(box, m_pDocument);
            // A placeholder that the cart refuses has no owner and is deleted here.
            if (placeholder && !cart->AddBox(placeholder)) delete placeholder;
        }
        if (n >= pieces) {
            boxes.RemoveTail();
            delete lot;
            n -= pieces;
        } else {
            // The record cannot be null here: a lot without one counts as a single piece, and n is
            // at least 1, so it takes the branch above.
            record->SetCount(pieces - n);
            n = 0;
        }
    }
    // The lots were changed directly in the list, so the pallet has to bring its piece count up to
    // date.
    source->RecountPieces();
    return n;
}
