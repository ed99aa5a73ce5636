// The crane's step: starting the next job when idle, the fork transfers of the arm modes, the two
// axes and the arrival steps of the job states; how stations hand loads over, how a reset empties
// the crane, how sections are attached, how the racks are cleared and the cartons a pallet of
// loose goods gets from its labels.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "text/LogText.h"

namespace {

// Advances the crane one time step at a time. An idle crane takes a message from its work list and
// starts it; then the fork, the two axes and the arrival code carry the job from one m_nJobState
// to the next. The switch in UpdateStep finishes arrivals for a crane without an arm, while
// FinishJob holds a job with an arm until m_nArmState reaches 10, the fork's hand-over point.
// Stations enter through AcceptLoad or OnStatusChanged, which set the job state and targets that
// later steps work on. The remaining methods attach sections, reset the crane and create or clear
// its pallets.
constexpr const char* kBusyState = "稼働率";

}  // namespace

// Returns 0 when the power-off, the base step or a failed job start ends the step early, and when
// state 13 cannot head for its section; every other path returns 1.
BOOL CGLCrane::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (StepPowerOff(dt)) return 0;
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // A new job waits for an empty m_pLoad2 and an arm at rest in state 0, because the arm steps
    // read both to choose their next state.
    if (m_nJobState == 0 && HasWork() && !GetLoad2() && m_nArmState == 0) {
        std::unique_ptr<CMessage> message = TakeNextWork();
        if (!message || !StartJob(message)) {
            // This path leaves before the common call below, so the rate is stepped here to count
            // the pass exactly once.
            StepOperationRate(dt);
            return 0;
        }
        LogCraneEvent(this, 3, 8, LogTextStart("Crane"));
        message.reset();
    }
    StepOperationRate(dt);
    if (m_nJobState == 0) {
        SleepWhileIdle(dt, source);
        return 1;
    }
    // StepArm takes the time by reference, so the axes and FinishJob get whatever the fork moves
    // leave of it.
    float left = dt;
    if (HasArm()) StepArm(left);
    if (m_nJobState != 0 && m_nJobState != 7) AdvanceAxes(left);
    // FinishJob returns true while a fork transfer is pending or once it has done the hand-over
    // itself; the switch below must not act on the same arrival then.
    if (HasArm() && FinishJob(left)) return 1;
    const bool arrived = HaveAxesArrived();
    if (!arrived) return 1;
    switch (m_nJobState) {
    case 1:
    case 2:
    case 8:
    case 9:
        // The arm modes run these arrivals in their fork transfer.
        if (!HasArm()) ArriveForExitRetrieval();
        break;
    case 13:
        if (!HeadForIOSection()) return 0;
        break;
    case 3:
    case 4:
    case 10:
    case 11:
    case 14:
        DeliverToExit();
        break;
    case 6:
        FinishStoring();
        break;
    case 5:
        if (!GetLoad() && !GetLoad2()) SetStopped(1);
        break;
    default:
        break;
    }
    return 1;
}

// ---- Idle sleep ----------------------------------------------------------------------------------

void CGLCrane::SleepWhileIdle(float dt, CGLElement* source) {
    // Anything that could change the crane in the next passes keeps it awake: a calling source, a
    // job, queued work, a load, a moving arm or a running power-off timer. Whatever gives a
    // sleeping crane work has to call WakeUp, as AddJob, AcceptLoad and OnStatusChanged do.
    if (source || m_nJobState != 0 || HasWork() || IsCarrying() || m_nArmState != 0 || m_PowerOffTimer.m_bRunning)
        return;
    // An idle crane only measures its operating rate: it sleeps until the pass in which the rate's
    // interval ends and its line is logged (the passes counted as the record adds them).
    constexpr long long kLongestSleep = 1000000;
    const long long steps = m_OperationRate.PassesUntilIntervalEnds(dt, kLongestSleep);
    // One pass less than the count is slept, so the pass that ends the interval runs awake. With
    // steps = 50 the crane sleeps 49 passes and the 50th is a normal step; with steps = 1 it does
    // not sleep at all.
    if (steps > 1) FallAsleep(steps - 1);
}

// Adds dt once for each slept pass instead of passes * dt in one call, since repeated float
// additions round differently from a single product and the interval would end at another pass.
void CGLCrane::CatchUpIdleSteps(float dt, long long passes) {
    const CString idle;
    for (long long i = 0; i < passes; ++i) m_OperationRate.AddStateTime(dt, idle, 0);
}

// ---- Exit retrievals -------------------------------------------------------------------------------

CGLElement* CGLCrane::ExitOfRetrieval(int& deliveryState) {
    // Maps a retrieval state to its exit and to the state that delivers there. States 1 and 2 both
    // become 3 or 4, chosen by m_nExitNo alone. States 8 and 9 become 10 and 11: state 9 gives
    // delivery state 11 and table index 1, and ExitOfDelivery finds the same entry from 11 - 10 =
    // 1. In any other state deliveryState is left untouched.
    switch (m_nJobState) {
    case 1:
    case 2:
        if (m_nExitNo == 2) {
            deliveryState = 4;
            return m_pOutputSection2;
        }
        deliveryState = 3;
        return m_pOutputSection1;
    case 8:
    case 9:
        deliveryState = m_nJobState + 2;
        return OutputTableExit(m_nExitNo, m_nJobState - 8);
    default:
        return nullptr;
    }
}

// The counterpart of ExitOfRetrieval for a load already on its way. It reads the current
// m_nJobState, so it has to be asked before EndJob changes that state.
CGLElement* CGLCrane::ExitOfDelivery() {
    switch (m_nJobState) {
    case 3: return m_pOutputSection1;
    case 4: return m_pOutputSection2;
    case 10:
    case 11: return OutputTableExit(m_nExitNo, m_nJobState - 10);
    case 14: return m_pIOSection;
    default: return nullptr;
    }
}

// Returns true when the job may go on. Otherwise the job has already been logged and ended, and
// the caller must not touch it further.
bool CGLCrane::CheckRetrievalExit() {
    int state = 0;
    if (ExitOfRetrieval(state)) return true;
    // Nothing to deliver to: the pallet stays in its cell.
    LogCraneEvent(this, 3, 12,
                  GetName() + " CRANE_ERROR No Exit " + (m_pJobPallet ? m_pJobPallet->GetName() : m_strJobPalletName));
    m_pJobPallet = nullptr;
    EndJob(0);
    return false;
}

bool CGLCrane::HeadForExit() {
    int state = 0;
    CGLElement* exit = ExitOfRetrieval(state);
    // The exit is looked up before the pallet is picked up, so a missing exit leaves the pallet
    // where it is. It also has to precede the change of m_nJobState, because the lookup depends on
    // the retrieval state.
    if (!exit || !PickUpPendingLoad()) return false;
    CGLElement* load = GetLoad2();
    m_nJobState = state;
    m_fTravelTarget = ComputeTransferOffset(exit, 1, load ? load->GetLength() : 0.0f);
    // The lift aims at the top of the exit, measured from the crane's base: an exit at Y 0.5 with
    // height 0.3 and a base height of 0.2 gives 0.6.
    m_fLiftTarget = exit->GetY() + exit->GetHeight() - m_fCraneBaseHeight;
    StartAxes();
    return true;
}

bool CGLCrane::ArriveForExitRetrieval() { return CheckRetrievalExit() && HeadForExit(); }

// ---- Hand-overs ------------------------------------------------------------------------------------

void CGLCrane::HandOver(CGLElement* exit, CGLElement* load) {
    const bool reports = !m_lstUnique1.IsEmpty();
    // The crane lets go before the exit accepts the load, so the load is not held by two elements
    // while AcceptLoad runs.
    m_pLoad2 = nullptr;
    if (exit == m_pIOSection) {
        if (reports) FireReportEvent("FinishShippingToIOSection", load);
        load->RotateBy(0.0f, exit->GetYRotation() + 90.0f, 0.0f);
        load->SetAreaName(GetName());
        exit->AcceptLoad(load);
        LogCraneEvent(this, 3, 17, LogTextPutDown(load->GetName()));
        return;
    }
    if (reports)
        FireReportEvent(m_nJobState == 4 || m_nJobState == 11 ? "FinishShippingToExit2" : "FinishShippingToExit1", load);
    if (HasArm()) load->RotateBy(0.0f, -90.0f, 0.0f);
    exit->AcceptLoad(load);
}

// A false result changes nothing: the job state and the load stay, so a later step tries again
// once the exit has room.
bool CGLCrane::DeliverToExit() {
    CGLElement* load = GetLoad2();
    CGLElement* exit = ExitOfDelivery();
    if (!load || !exit) return false;
    const float space = exit->GetEntrySpace(this, load);
    // An I/O section takes a load that fits exactly, the other exits want more room.
    if (exit == m_pIOSection ? load->GetLength() > space : !(space > load->GetLength())) return false;
    HandOver(exit, load);
    EndJob(0);
    return true;
}

BOOL CGLCrane::AcceptLoad(CGLElement* load) {
    WakeUp();
    // A single load rides in the second held-load member; in double mode the crane waits for a
    // second pallet, which takes the first member, and then drives off with both.
    const bool doubleMode = GetTrackMember() != 0;
    // In single mode one held load is enough to refuse; in double mode both members must be taken.
    if (!load || (GetLoad2() && (!doubleMode || GetLoad()))) return 0;
    const bool secondOfTwo = GetLoad2() != nullptr;
    LogCraneEvent(this, 0, 1, LogTextPickedUp(load->GetName()));
    (secondOfTwo ? m_pLoad : m_pLoad2) = load;
    m_OperationRate.AddStateCount(kBusyState, 1);
    AttachLoad(load);
    // The first of two pallets is accepted without a target or a start, so the job state stays as
    // it was until the second one arrives.
    if (doubleMode && !secondOfTwo) return 1;
    m_nJobState = 6;
    // The target comes from the pallet accepted last, which in double mode is the one in m_pLoad.
    SetTargetCell(load->GetBank(), load->GetBay(), load->GetLevel());
    // Bay 3 with a cell length of 1.5 gives a travel target of 4.5.
    m_fTravelTarget = float(m_nTargetBay) * m_fRackCellLength;
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    SetStopped(0);
    StartAxes();
    return 1;
}

// A station offers its load here and may have to offer it several times. Without an arm the load
// is taken at once. With one, the first offer moves the fork from 0 to 2 and returns 0; the load
// is taken by an offer that finds the fork at 10.
int CGLCrane::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    WakeUp();
    if (m_nArmMode == 0) return AcceptLoadByArm(load);
    if (m_nArmState == 10) {
        const int taken = AcceptLoadByArm(load);
        // This overrides the 3 that AcceptLoadByArm may have set: mode 1 must run its lift move in
        // state 6 before the stroke back, while mode 2 goes straight to the stroke in 3.
        if (taken) m_nArmState = m_nArmMode == 1 ? 6 : 3;
        if (taken && m_nArmMode == 2) TellTwoForksCarryOnePallet();
        return taken;
    }
    if (m_nArmState == 0) m_nArmState = 2;
    return 0;
}

// A planner who chose 两只货叉 may expect two pallets a trip: the two forks close on one pallet.
// Said once a run, at the first pallet they take.
void CGLCrane::TellTwoForksCarryOnePallet() {
    if (m_bToldTwoForks) return;
    m_bToldTwoForks = 1;
    LogCraneEvent(this, 0, 12,
                  "两只货叉: the two forks close on one pallet, one pallet a trip; two pallets a trip are "
                  "carried by the multi crane (多堆垛机), one on each of its two arms");
}

// Takes a load from a station and picks its trip. A load whose destination names an I/O section
// goes straight there in state 14 and needs no cell; any other load must get a cell from
// CanStorePallet and travels in state 6. On 0 the crane has not taken the load.
int CGLCrane::AcceptLoadByArm(CGLElement* load) {
    if (!load || GetLoad2()) return 0;
    if (CGLElement* output = FindIOSection(load->GetDestination(), 2)) {
        m_pIOSection = output;
        m_nJobState = 14;
        m_nArmState = 3;
        m_pLoad2 = load;
        AttachLoad(load);
        m_fTravelTarget = ComputeTransferOffset(output, 1, load->GetLength());
        m_fLiftTarget = output->GetY() + output->GetHeight() - m_fCraneBaseHeight;
        StartAxes();
        return 1;
    }
    // CanStorePallet may write a newly found address into the pallet, so bank, bay and level are
    // read from it after this call.
    if (!CanStorePallet(load)) return 0;
    LogCraneEvent(this, 0, 1,
                  LogTextPickedUp(load->GetName()) + "," +
                      FormatLocationName(load->GetBank() + m_nBankStartNumber - 1, load->GetBay(), load->GetLevel()));
    m_pLoad2 = load;
    m_OperationRate.AddStateCount(kBusyState, 1);
    AttachLoad(load);
    // This clears the crane's own destination, not the pallet's.
    SetDestination("");
    m_nJobState = 6;
    SetTargetCell(load->GetBank(), load->GetBay(), load->GetLevel());
    m_fTravelTarget = GetCellTravelTarget();
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    StartAxes();
    return 1;
}

// ---- The fork ---------------------------------------------------------------------------------------

int CGLCrane::StepArm(float& dt) {
    if (m_nArmMode == 1) return StepArmMode1(dt);
    if (m_nArmMode == 2) return StepArmMode2(dt);
    return 0;
}

void CGLCrane::EndWithStopText() {
    LogCraneEvent(this, 3, 9, LogTextStop("Crane"));
    EndJob(0);
}

// Mode 1 lifts and lowers the fork around each stroke. Putting a load down runs 1, 4, 2, 5, 10;
// taking one runs 2, 10, 6, 3, 7, 1. State 10 is left by the hand-over code, not here. The tests
// follow one another without else, so a move that ends can let the next begin in the same step
// with what is left of dt.
int CGLCrane::StepArmMode1(float& dt) {
    if (m_nArmState == 4 && MoveForkLift(m_fForkMotion, dt, 1)) m_nArmState = 2;
    if (m_nArmState == 6 && MoveForkLift(m_fForkMotion, dt, 1)) m_nArmState = 3;
    if (m_nArmState == 2) {
        m_nArmSide = GetTransferSide(m_nJobState);
        if (MoveArmStroke(m_bArmOut, m_nArmSide, dt, m_fArmPosition)) {
            m_nArmState = IsCarrying() ? 5 : 10;
            // m_bArmOut holds the direction of the next stroke, so it flips when a stroke has
            // ended and not when it starts.
            m_bArmOut = 0;
        }
    }
    if (m_nArmState == 3) {
        m_nArmSide = GetTransferSide(m_nJobState);
        if (MoveArmStroke(m_bArmOut, m_nArmSide, dt, m_fArmPosition)) {
            if (IsCarrying()) m_nArmState = 7;
            else EndWithStopText();
            m_bArmOut = 1;
        }
    }
    if (m_nArmState == 5 && MoveForkLift(m_fForkMotion, dt, 0)) m_nArmState = 10;
    if (m_nArmState == 7 && MoveForkLift(m_fForkMotion, dt, 0)) m_nArmState = 1;
    return 1;
}

// Mode 2 clamps instead of lifting. A loaded fork reaches 10 directly after the stroke, an empty
// one first runs the clamp move of state 9. On the way back a loaded fork rests in 1, and an empty
// one runs the clamp move of state 8 before the job ends.
int CGLCrane::StepArmMode2(float& dt) {
    if (m_nArmState == 2) {
        m_nArmSide = GetTransferSide(m_nJobState);
        if (MoveArmStroke(m_bArmOut, m_nArmSide, dt, m_fArmPosition)) {
            m_nArmState = IsCarrying() ? 10 : 9;
            m_bArmOut = 0;
        }
    }
    if (m_nArmState == 3) {
        m_nArmSide = GetTransferSide(m_nJobState);
        if (MoveArmStroke(m_bArmOut, m_nArmSide, dt, m_fArmPosition)) {
            m_nArmState = IsCarrying() ? 1 : 8;
            m_bArmOut = 1;
        }
    }
    if (m_nArmState == 9 && MoveForkClamp(m_fForkMotion, dt, 0)) m_nArmState = 10;
    if (m_nArmState == 8 && MoveForkClamp(m_fForkMotion, dt, 1)) EndWithStopText();
    return 1;
}

// True means the fork is still on its way and the caller has to ask again next step; false means
// the load can be put down now. That is the case at state 10 and in a mode without fork moves.
bool CGLCrane::StartPutTransfer() {
    if (m_nArmState == 10) return false;
    if (m_nArmMode == 1) {
        // Only a fork resting with its load in state 1 starts the lift. The later states 4, 2 and
        // 5 are left to run, although this is called on every step of the transfer.
        if (m_nArmState == 1) m_nArmState = 4;
        return true;
    }
    if (m_nArmMode == 2) {
        m_nArmState = 2;
        return true;
    }
    return false;
}

bool CGLCrane::StartTakeTransfer() {
    if (m_nArmState == 10) return false;
    if (m_nArmMode == 2) {
        // State 9 is left alone: TakeJobPallet calls this each step, and setting 2 again would
        // throw the clamp move back to the stroke before it could reach 10.
        if (m_nArmState != 9) m_nArmState = 2;
        return true;
    }
    m_nArmState = 2;
    return true;
}

// Gives the side of the stroke as 0 or 1. Pallets in cells decide by bank, with even banks on side
// 1, while exits decide by the position of their section. A missing pallet or section gives 0.
int CGLCrane::GetTransferSide(int jobState) {
    auto evenBank = [](CGLElement* e) { return e && e->GetBank() % 2 == 0 ? 1 : 0; };
    auto positive = [this](CGLElement* e) { return e && IsSectionOnPositiveSide(e->GetName()) ? 1 : 0; };
    switch (jobState) {
    case 3:
    // ExitOfDelivery answers for the member m_nJobState, not for the argument, so the table exit
    // is used only when the crane really is in state 10; otherwise the fixed output section
    // decides.
    case 10: return positive(m_nJobState == 10 ? ExitOfDelivery() : m_pOutputSection1);
    case 4:
    case 11: return positive(m_nJobState == 11 ? ExitOfDelivery() : m_pOutputSection2);
    case 5: return IsSectionOnPositiveSide(GetDestination()) ? 1 : 0;
    case 6: return GetLoad2() && GetLoad2()->GetBank() != 1 ? 1 : 0;
    case 14: return positive(m_pIOSection);
    case 18: return evenBank(m_pIOSection);
    case 1:
    case 2:
    case 8:
    case 9:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17: return evenBank(m_pJobPallet);
    default: return 0;
    }
}

// Carries out arrivals for a crane with a fork. True ends the step for UpdateStep, false lets its
// switch run. TakeJobPallet comes first because it may pick up a load, change the state and
// restart the axes, so arrival and load are read after it.
bool CGLCrane::FinishJob(float /*dt*/) {
    if (TakeJobPallet()) return true;
    const bool arrived = HaveAxesArrived();
    CGLElement* load = GetLoad2();
    if (m_nJobState == 6 && arrived && load && !GetLoad()) {
        // The pallet enters the rack only when the fork stands at 10; until then each step returns
        // here.
        if (StartPutTransfer()) return true;
        const int stored = load->GetBank() == 1 ? AddPalletToRack1(load) : AddPalletToRack2(load);
        if (stored) {
            if (!m_lstUnique1.IsEmpty()) FireReportEvent("FinishStoring", load);
            EndJob(19);
        }
        // Starts the stroke back. With the fork empty, state 3 leads to EndWithStopText in both
        // arm modes, and that ends the job for good.
        m_nArmState = 3;
        return true;
    }
    const bool exitState = m_nJobState == 3 || m_nJobState == 4 || m_nJobState == 10 || m_nJobState == 11;
    if ((exitState || m_nJobState == 14) && arrived) {
        CGLElement* exit = ExitOfDelivery();
        // Without an exit or a load, states 3, 4, 10 and 11 end the step here, while state 14
        // falls through to DeliverToExit, which refuses for the same reason.
        if (!exit || !load) return exitState;
        const float space = exit->GetEntrySpace(this, load);
        // The room is tested before the fork moves and again on each step up to the hand-over,
        // since the exit may fill up during the stroke.
        if (exitState ? !(space > load->GetLength()) : load->GetLength() > space) return true;
        if (StartPutTransfer()) return true;
        HandOver(exit, load);
        // The fork returns empty in state 19; the output links stay as they are.
        EndJob(19);
        m_nArmState = 3;
        return true;
    }
    if (m_nJobState == 5 && arrived && !IsCarrying()) SetStopped(1);
    return false;
}

// Picks up the job's pallet once the axes have arrived. True means the fork is still reaching for
// it. False is also returned after a successful pick-up, so FinishJob goes on with the new state.
bool CGLCrane::TakeJobPallet() {
    if (!HaveAxesArrived()) return false;
    switch (m_nJobState) {
    case 12: {
        if (StartTakeTransfer()) {
            if (m_pJobPallet) m_fArmLoadLength = GetLoadSpan(m_pJobPallet);
            return true;
        }
        // From here the pallet is a load to be stored: state 6 with a new target cell, handled on
        // arrival by the storing part of FinishJob.
        m_nJobState = 6;
        CGLElement* pallet = m_pJobPallet;
        if (!pallet) return false;
        m_pLoad2 = pallet;
        pallet->SetStatusValue(0);
        LogCraneEvent(this, 0, 1, LogTextPickedUp(pallet->GetName()));
        if (CheckLoadLocation(pallet)) {
            m_OperationRate.AddStateCount(kBusyState, 1);
            if (SendPalletToTargetCell(pallet)) m_nArmState = 3;
        }
        return false;
    }
    case 1:
    case 2:
    case 8:
    case 9:
        // The exit is checked before the fork goes out, so a job without one ends with its pallet
        // still in the cell.
        if (!CheckRetrievalExit()) return false;
        if (StartTakeTransfer()) {
            if (m_pJobPallet) m_fArmLoadLength = GetLoadSpan(m_pJobPallet);
            return true;
        }
        if (HeadForExit()) m_nArmState = 3;
        return false;
    case 13:
        if (StartTakeTransfer()) return true;
        if (HeadForIOSection()) m_nArmState = 3;
        return false;
    default:
        return false;
    }
}

// ---- Reset and forgetting ---------------------------------------------------------------------------

BOOL CGLCrane::Reset() {
    WakeUp();
    CGLElement::Reset();
    EndJob(0);
    DeleteUniqueLists();
    while (!m_WorkList.IsEmpty()) {
        // The list owns its messages; the unique_ptr takes over each one removed and deletes it at
        // the end of the pass.
        std::unique_ptr<CObject> message(m_WorkList.RemoveHead());
        LogCraneEvent(this, 3, 11, LogTextDeviceReset());
    }
    // The target has to be logged before the next line sets it to zero.
    LogCraneEvent(this, 0, 14, LogTextCraneDestinationReset(m_nTargetBank, m_nTargetBay, m_nTargetLevel));
    SetTargetCell(0, 0, 0);
    m_bTravelForward = m_bLiftUp = 0;
    m_pJobPallet = nullptr;
    m_nExitNo = 0;
    m_nArmState = 0;
    m_fArmPosition = 0.0f;
    m_fForkMotion = 0.0f;
    RemoveLocationMarkers();
    m_bMarkersShown = 0;
    // Drops the marks for storing and retrieving from each cell, since the jobs behind them are
    // gone. The other status bits stay.
    for (int i = 0; i < m_CellStatus.GetSize(); ++i)
        m_CellStatus[i] = BYTE(m_CellStatus[i] & ~(kCellStoring | kCellRetrieving));
    SetStopped(0);
    m_fLiftPosition = m_fTravelPosition = 1.0f;
    SetMotionProfiles();
    m_OperationRate.Reset();
    // The reset rate has to know the busy state again, with a count of 0, because accepted loads
    // add 1 to it.
    m_OperationRate.SetStateCount(kBusyState, 0);
    for (CObject* o : m_IOSections)
        if (auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o))) section->SetDeliveryReserved(0);
    m_PowerOffTimer.Stop();
    m_bToldTwoForks = 0;
    return 1;
}

// ---- Attaching sections -------------------------------------------------------------------------------

int CGLCrane::AddIOSection(CGLElement* element) {
    auto* section = dynamic_cast<CGLIOSection2*>(element);
    if (!section || m_IOSections.GetCount() >= kIOSectionBound) return 0;
    section->SetParent(this);
    const float h = GetDocument() ? float(GetDocument()->GetFloorElevation(0)) : 0.0f;
    if (section->GetDirection() == 0) {
        section->MoveBy(1.3f, h, 0.8f);
    } else if (section->GetDirection() == 1) {
        section->MoveBy(-1.3f, h, 0.8f);
        section->RotateBy(0.0f, 180.0f, 0.0f);
    }
    section->SetStatusValue(0);
    m_IOSections.AddTail(section);
    return 1;
}

// Describes an I/O section by its place in the list as owner 0, kind 1. NotifyConnection uses the
// same numbers to put it back, so the two must be changed together.
BOOL CGLCrane::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                                 CElementSnapshot* snapshot) {
    int i = 0;
    for (CObject* o : m_IOSections) {
        if (o == child) {
            *owner = 0, *kind = 1, *index = i;
            return 1;
        }
        ++i;
    }
    return CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot);
}

BOOL CGLCrane::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                CElementSnapshot* snapshot) {
    if (kind == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (kind != 1 || owner != 0 || !child) return 0;
    WakeUp();
    // A section already in the list is not added twice. Otherwise it returns to its old place: B
    // with index 1 into A, C gives A, B, C. An index past the end appends it.
    if (!m_IOSections.Find(child)) {
        POSITION at = m_IOSections.FindIndex(index);
        if (at) m_IOSections.InsertBefore(at, child);
        else m_IOSections.AddTail(child);
    }
    return 1;
}

namespace {

// The heights of the attaching columns: the four floors, then 2.5 m steps above the highest.
float ColumnHeight(CKorvexDoc* doc, int column) {
    float floors[4] = {};
    float top = 0.0f;
    for (int i = 0; i < 4; ++i) {
        floors[i] = doc ? float(doc->GetFloorElevation(i)) : 0.0f;
        // The first floor sets the start value, so the highest floor is right even when all
        // elevations are below zero.
        top = i == 0 ? floors[0] : std::max(top, floors[i]);
    }
    if (column < 4) return floors[column];
    // With a highest floor of 9, column 4 lies at 9 + 2.5 = 11.5 and column 5 at 14.
    return top + 2.5f * float(column - 3);
}

}  // namespace

// Overwrites the table entry without looking, so the callers test first that it is free. The table
// is indexed by row and then column, the reverse of the argument order.
int CGLCrane::PlaceSectionAt(CGLElement* section, bool input, int column, int row, float height) {
    section->SetParent(this);
    section->SetStatusValue(1);
    const float x = input ? 1.3f : -1.3f;
    if (row == 0) {
        section->MoveBy(x, height, 0.8f);
        if (input) section->RotateBy(0.0f, 180.0f, 0.0f);
    } else {
        // Row 1 lies past the far end of the rack: 10 bays of 1.5 give z = -15 - 0.8 = -15.8. The
        // turn by 180 degrees changes sides with the row, for inputs at row 0 and for outputs at
        // row 1.
        section->MoveBy(x, height, -(float(m_nBayCount) * m_fRackCellLength) - 0.8f);
        if (!input) section->RotateBy(0.0f, 180.0f, 0.0f);
    }
    section->SetStatusValue(0);
    (input ? m_InputSectionTable : m_OutputSectionTable)[row][column] = section;
    return 1;
}

int CGLCrane::AttachAtFirstFreeEntry(CGLElement* section, bool input) {
    if (!section) return 0;
    auto& table = input ? m_InputSectionTable : m_OutputSectionTable;
    // Both rows of a column are filled before the next column starts. The minimum keeps the
    // configured counts inside the fixed table.
    for (int column = 0; column < std::min(m_nSectionColumns, int(kSectionColumns)); ++column)
        for (int row = 0; row < std::min(m_nSectionRows, int(kSectionRows)); ++row)
            if (!table[row][column])
                return PlaceSectionAt(section, input, column, row, ColumnHeight(GetDocument(), column));
    return 0;
}

int CGLCrane::AddInputSection(CGLElement* section) { return AttachAtFirstFreeEntry(section, true); }

int CGLCrane::AddOutputSection(CGLElement* section) { return AttachAtFirstFreeEntry(section, false); }

int CGLCrane::AttachInputSectionAt(CGLElement* section, int column, int row) {
    // Columns count from 1 and rows from 0, so column 4 with row 1 is entry [1][3]. Column 4 is
    // the limit because the height is read from one of four floors.
    if (!section || column < 1 || column > 4 || row < 0 || row > 1 || m_InputSectionTable[row][column - 1]) return 0;
    const float height = GetDocument() ? float(GetDocument()->GetFloorElevation(column - 1)) : 0.0f;
    return PlaceSectionAt(section, true, column - 1, row, height);
}

int CGLCrane::AttachOutputSectionAt(CGLElement* section, int column, int row) {
    if (!section || column < 1 || column > 4 || row < 0 || row > 1 || m_OutputSectionTable[row][column - 1]) return 0;
    const float height = GetDocument() ? float(GetDocument()->GetFloorElevation(column - 1)) : 0.0f;
    return PlaceSectionAt(section, false, column - 1, row, height);
}

// ---- Clearing the racks and new pallets -----------------------------------------------------------------

void CGLCrane::DeleteStoredLoads() {
    CKorvexDoc* doc = GetDocument();
    if (doc) doc->BeginUndo();
    for (int side = 1; side <= 2; ++side) {
        CObList& list = GetRackSide(side);
        // The pallets are copied and the list emptied first, so nothing RemoveElement does to the
        // list can disturb the loop. The undo record and the cell need the pallet, so both come
        // before its removal.
        std::vector<CGLElement*> pallets;
        for (CObject* o : list) pallets.push_back(static_cast<CGLElement*>(o));
        list.RemoveAll();
        for (CGLElement* pallet : pallets) {
            if (doc) doc->RecordUndo(pallet, CUndoCommand::kDelete);
            ClearCellLoad(side, pallet->GetBay(), pallet->GetLevel());
            if (doc) doc->RemoveElement(pallet, 0);
        }
    }
    if (doc) doc->EndUndo();
}

void CGLCrane::CreateHostPallet(const CString& barcode, const CString& destination, const CString& area,
                                const CStringList& labels) {
    CreateHostPalletAt(m_nTargetBank, m_nTargetBay, m_nTargetLevel, barcode, destination, area, labels);
}

CGLElement* CGLCrane::CreateHostPalletAt(int bank, int bay, int level, const CString& barcode,
                                         const CString& destination, const CString& area, const CStringList& labels) {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return nullptr;
    CString name;
    const int number = doc->MakeUniqueName("PALLET_OF_BARA_", name);
    auto* pallet = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, doc, this);
    pallet->SetBarcode(barcode);
    // The size has to be set before CreateCartonsOnPallet, which derives the carton sizes from it.
    pallet->SetDimensions(m_BaraPalletSize[0], m_BaraPalletSize[1], m_BaraPalletSize[2]);
    pallet->SetColor1(m_BaraPalletColor[0], m_BaraPalletColor[1], m_BaraPalletColor[2]);
    pallet->SetForm(m_nBaraPalletForm);
    pallet->SetStatusValue(0);
    pallet->SetParent(this);
    pallet->SetDestination(destination);
    // The address must be in place before the pallet goes to a rack side, because CanStorePallet
    // reads it from the pallet.
    pallet->SetBankBayLevel(bank, bay, level);
    pallet->SetAreaName(area);
    pallet->SetGroupNumber(m_nGroupNo);
    doc->AddElement(pallet, TRUE);
    CreateCartonsOnPallet(pallet, labels);
    CGLPalletIDManager::UpdateID(this, barcode);
    switch (bank) {
    case 1: AddPalletToRack1(pallet); break;
    case 3: AddPalletToRack3(pallet); break;
    case 4: AddPalletToRack4(pallet); break;
    default: AddPalletToRack2(pallet); break;
    }
    return pallet;
}

void CGLCrane::CreateCartonsOnPallet(CGLElement* pallet, const CStringList& labels) {
    CKorvexDoc* doc = GetDocument();
    if (!doc || !pallet) return;
    for (POSITION pos = labels.GetHeadPosition(); pos;) {
        const CString label = labels.GetNext(pos);
        // A label: product code, its second text and the quantity, comma-separated.
        CString fields[3];
        int field = 0;
        // The label "P7,x,12" gives P7, x and 12. Text after a third comma is ignored, and missing
        // fields stay empty.
        for (int i = 0; i < label.GetLength() && field < 3; ++i) {
            if (label[i] == ',') ++field;
            else fields[field] += label[i];
        }
        auto* carton = static_cast<CGLBoxOfCarton*>(doc->CreateBoxOfCarton());
        carton->SetBarcode(GetBarcode());
        // Length, height and width: a fifth of the pallet's width, height and length, for every
        // pack unit, so that the outer case keeps them.
        const float length = 0.2f * pallet->GetWidth(), height = 0.2f * pallet->GetHeight(),
                    width = 0.2f * pallet->GetLength();
        carton->SetDimensions(length, width, height);
        carton->SetBaraSize(length, width, height);
        carton->SetStatusValue(0);
        carton->SetProductCode(fields[0]);
        carton->SetTicketNumber(CString());
        carton->SetInnerSize(length, width, height);
        carton->SetOuterSize(length, width, height);
        // One inner of one piece makes an outer case a single piece, so all three pack sizes are
        // equal.
        carton->SetInnerPieces(1);
        carton->SetInnersPerOuter(1);
        // A missing or non-numeric quantity becomes 0.
        carton->SetQuantity(std::atoi(fields[2].c_str()));
        carton->SetPackUnitText("OUTER");
        carton->SetGroupNumber(m_nGroupNo);
        pallet->AcceptLoad(carton);
    }
}
