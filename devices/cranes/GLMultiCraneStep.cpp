// The two-arm crane's step: the dispatch of the next sub-job while both arms are idle, its action
// list run one action at a time, the move, take and put actions of both arms with and without a
// fork, the fork transfers and their completions, and the hand-over of a pallet at the entry.
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLMultiCrane.h"
#include "text/LogText.h"

// The members one arm works with: the first arm's are the crane's own.
struct CGLMultiCrane::ArmMembers {
    bool second;
    // The members are references: an assignment through ArmMembers changes the crane itself, and a
    // change made by a called method shows in an ArmMembers fetched earlier.
    int& jobState;
    int& armState;
    float& stroke;
    // Progress of the fork's lift in mode 1 and of its clamp in mode 2.
    float& fork;
    int& side;
    // Non-zero sends the next stroke outwards, 0 draws it in; the transfer sequences switch it at
    // the end of each stroke.
    int& out;
    CGLElement*& load;
    CGLElement*& pending;
    CGLElement*& exit;
    int& targetBank;
    int& targetBay;
    int& targetLevel;
    int& sourceBank;
    int& travelArrived;
    int& liftArrived;
    float& travelTarget;
    float& liftTarget;
    int& transferBank;
    int& jobType;
    int& jobBank;
    bool Arrived() const { return travelArrived && liftArrived; }
};

// The values below match the fields by position, so two swapped ints would still compile. The
// loads are crossed: the first arm holds its pallet in m_pLoad2 and the second in m_pLoad, as
// AcceptLoadByArm expects.
CGLMultiCrane::ArmMembers CGLMultiCrane::Arm(bool second) {
    if (second)
        return {true,           m_nJobState2,     m_nArmState2,   m_fArmPosition2,   m_fForkMotion2,    m_nArmSide2,
                m_bArmOut2,     m_pLoad,          m_pJobPallet2,  m_pIOSection2,     m_nTargetBank2,    m_nTargetBay2,
                m_nTargetLevel2, m_nSourceBank2,  m_bTravelArrived2, m_bLiftArrived2, m_fTravelTarget2, m_fLiftTarget2,
                m_nTransferBank2, m_nJobType2,    m_nJobBank2};
    return {false,          m_nJobState,      m_nArmState,    m_fArmPosition,    m_fForkMotion,     m_nArmSide,
            m_bArmOut,      m_pLoad2,         m_pJobPallet,   m_pIOSection,      m_nTargetBank,     m_nTargetBay,
            m_nTargetLevel, m_nSourceBank,    m_bTravelArrived, m_bLiftArrived,  m_fTravelTarget,   m_fLiftTarget,
            m_nTransferBank, m_nCurrentMessageType, m_nJobBank};
}

// ---- The step ---------------------------------------------------------------------------------------

bool CGLMultiCrane::IsIdleForDispatch() const {
    // One sub-job may need both arms and there is one action list, so the next waits until both
    // arms are at 0 and the list is empty.
    return !m_bActionDone && m_nJobState == 0 && m_nArmState == 0 && m_nJobState2 == 0 && m_nArmState2 == 0 &&
           m_ActionList.IsEmpty() && (HasCycleJobs() || HasSubJobs() || HasCycleSubJobs() || HasWork());
}

BOOL CGLMultiCrane::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    if (IsIdleForDispatch()) {
        if (m_bDoubleRackMode) ReleaseRelocationCells();
        if (m_bCycleMode) {
            if (!HasCycleSubJobs() && !HasStagedCycleSubJobs() && !m_bCycleReady && !CollectCycleJobs(dt)) return 0;
            // The collected cycle jobs are all dispatched before the sort, so that it covers the
            // sub-jobs of all of them. If one cannot be dispatched, the step ends here.
            while (HasCycleJobs())
                if (!DispatchCycleJob()) return 0;
            if (HasStagedCycleSubJobs()) {
                SortCycleSubJobs();
                EndCycleCollection();
            }
        } else if (!HasSubJobs() && !DispatchNextJob()) {
            return 0;
        }
        std::unique_ptr<CMessage> sub;
        if (m_bCycleMode && HasCycleSubJobs()) sub = PopCycleSubJob();
        else if (HasSubJobs()) sub = PopSubJob();
        else return 0;
        if (!sub) return 1;
        m_nWorkInOutMode = sub->GetInt("m_nNyuSyukoMode");
        if (!BuildSubJobActionList(*sub)) return 0;
        const bool twoArms = sub->GetInt("m_nNyuSyukoMode") >= 5;
        // A start that fails has dropped or requeued the sub-job; action 0 empties the list later.
        if (!StartJob(sub)) return 0;
        // Modes from 5 up use both arms, and both starts read the same message; with mode 4 the
        // second start is skipped.
        if (twoArms && !StartSecondArmJob(sub)) return 0;
        m_bActionDone = 1;
        LogCraneEvent(this, 3, 8, LogTextStart("Crane"));
    }
    // One action leaves the list each time the previous one reports done. The flag is cleared
    // before the action runs, so that an action ending within this step can set it again. The
    // message is freed at the end of the block, once its number is copied.
    if (!m_ActionList.IsEmpty() && m_bActionDone == 1) {
        m_bActionDone = 0;
        std::unique_ptr<CMessage> action(static_cast<CMessage*>(m_ActionList.RemoveHead()));
        m_nCurrentAction = action->GetInt("m_nAction");
    }
    // Runs in each step that gets here, not just when an action was fetched: an unfinished action
    // is called again until it sets m_bActionDone.
    ExecuteAction(m_nCurrentAction, dt, logFlag, source);
    return 1;
}

// Actions 1 to 3 are the first arm's move, take and put, 4 to 6 the second arm's: 5 is TakeAction
// for the second arm.
int CGLMultiCrane::ExecuteAction(int action, float dt, BOOL /*logFlag*/, CGLElement* /*source*/) {
    switch (action) {
    case 0: return FinishActionList();
    case 1: return MoveAction(false, dt);
    case 2: return TakeAction(false, dt);
    case 3: return PutAction(false, dt);
    case 4: return MoveAction(true, dt);
    case 5: return TakeAction(true, dt);
    case 6: return PutAction(true, dt);
    default: return 0;
    }
}

// Wipes the job but not the fork's position: stroke, fork and out keep their values. A caller
// whose fork is still out has to set armState to 3 afterwards, or the 0 set here would leave it
// extended. The load is merely forgotten, so it must be handed over first.
void CGLMultiCrane::ClearArm(bool second) {
    ArmMembers arm = Arm(second);
    arm.targetBank = arm.targetBay = arm.targetLevel = 0;
    SetStopped(0);
    arm.exit = nullptr;
    arm.travelArrived = arm.liftArrived = 0;
    arm.jobState = 0;
    arm.load = nullptr;
    arm.armState = 0;
    arm.pending = nullptr;
    (second ? m_strJobPalletName2 : m_strJobPalletName).Empty();
    if (second) m_strJobDestination2.Empty();
}

void CGLMultiCrane::ClearFirstArm() { ClearArm(false); }
void CGLMultiCrane::ClearSecondArm() { ClearArm(true); }

void CGLMultiCrane::StartArmAxes(bool second) {
    if (second) PlanMoveToTarget2();
    else PlanMoveToTarget();
}

// ---- Actions -----------------------------------------------------------------------------------------

int CGLMultiCrane::MoveAction(bool second, float dt) {
    ArmMembers arm = Arm(second);
    if (arm.Arrived()) {
        SetStopped(1);
        if (m_nCurrentAction == (second ? 4 : 1)) m_bActionDone = 1;
    }
    // Plans once per move; TakeAction and PutAction clear the flag so that the next move plans
    // again.
    if (!m_bMoveStarted) {
        StartArmAxes(second);
        m_bMoveStarted = 1;
    }
    float left = dt;
    if (second) AdvanceSecondArmAxes(&left);
    else AdvanceAxes(left);
    return 1;
}

int CGLMultiCrane::TakeFromCellOnArm(bool second) { return second ? TakeSecondArmPallet() : (PickUpPendingLoad() ? 1 : 0); }

// With a fork the transfer spreads over many steps and its sequence sets m_bActionDone. Without
// one the pallet changes hands at once, and an early return leaves the action unfinished, to be
// called again in the next step.
int CGLMultiCrane::TakeAction(bool second, float dt) {
    ArmMembers arm = Arm(second);
    // The transfer bank steers the reach and side of the stroke. A retrieval empties its target
    // cell, a relocation its source cell.
    if (arm.jobState == 13) arm.transferBank = arm.targetBank;
    else if (arm.jobState == 15 || arm.jobState == 16) arm.transferBank = arm.sourceBank;
    m_bMoveStarted = 0;
    if (HasArm()) {
        // The fork moves first, so that TakeArmPallet can take the pallet in the same step in
        // which the fork gets ready.
        StepArmTransfer(second, dt);
        TakeArmPallet(second);
        return 1;
    }
    if (arm.Arrived()) {
        switch (arm.jobState) {
        case 5:
            if (!arm.load) return 0;  // the pallet comes through the entry hand-over
            break;
        case 12:
            if (!arm.pending) return 1;
            if (!TakeForBarcodeCell(second)) return 0;
            break;
        case 13:
            if (arm.pending) m_fArmLoadLength = GetLoadSpan(arm.pending);
            if (!TakeFromCellOnArm(second)) return 0;
            arm.jobState = 14;
            if (!arm.exit) return 0;
            HeadForArmExit(second);
            break;
        case 15:
        case 16:
            if (arm.pending) m_fArmLoadLength = GetLoadSpan(arm.pending);
            if (!TakeFromCellOnArm(second)) return 0;
            HeadForArmTarget(second);
            break;
        default:
            break;
        }
    }
    m_bActionDone = 1;
    return 1;
}

// Needs a pending pallet and a target cell without a zero. The cell is written into the pallet
// because StoreArmPallet later picks the rack side by the pallet's own bank.
bool CGLMultiCrane::TakeForBarcodeCell(bool second) {
    ArmMembers arm = Arm(second);
    CGLElement* pallet = arm.pending;
    m_fArmLoadLength = GetLoadSpan(pallet);
    arm.jobState = 6;
    arm.load = pallet;
    pallet->SetStatusValue(0);
    LogCraneEvent(this, 0, 1, LogTextPickedUp(pallet->GetName()));
    if (!CheckLoadLocation(pallet)) return false;
    // The cell the barcode names is the arm's target cell as the start set it.
    if (arm.targetBank == 0 || arm.targetBay == 0 || arm.targetLevel == 0) return false;
    pallet->SetBankBayLevel(arm.targetBank, arm.targetBay, arm.targetLevel);
    arm.travelTarget = second ? GetSecondArmTravelPosition() : GetCellTravelTarget();
    arm.liftTarget = GetLevelBase(arm.targetLevel) - m_fCraneBaseHeight;
    SetStopped(0);
    StartArmAxes(second);
    arm.pending = nullptr;
    return true;
}

// Needs an exit. The lift goes level with the exit's top: y 1.0, height 0.5 and a base height of
// 0.3 give 1.2. Without a load the offset is computed with length 0.
void CGLMultiCrane::HeadForArmExit(bool second) {
    ArmMembers arm = Arm(second);
    CGLElement* load = arm.load;
    arm.travelTarget = ComputeTransferOffset(arm.exit, second ? 2 : 1, load ? load->GetLength() : 0.0f);
    arm.liftTarget = arm.exit->GetY() + arm.exit->GetHeight() - m_fCraneBaseHeight;
    StartArmAxes(second);
}

void CGLMultiCrane::HeadForArmTarget(bool second) {
    ArmMembers arm = Arm(second);
    arm.travelTarget = float(arm.targetBay) * m_fRackCellLength;
    arm.liftTarget = GetLevelBase(arm.targetLevel) - m_fCraneBaseHeight;
    StartArmAxes(second);
}

// The pallet's own bank picks the rack side, so its cell must be set first. A bank outside 1 to 4
// stores nothing and gives 0.
int CGLMultiCrane::StoreArmPallet(CGLElement* pallet) {
    int stored = 0;
    switch (pallet->GetBank()) {
    case 1: stored = AddPalletToRack1(pallet); break;
    case 2: stored = AddPalletToRack2(pallet); break;
    case 3: stored = AddPalletToRack3(pallet); break;
    case 4: stored = AddPalletToRack4(pallet); break;
    default: break;
    }
    if (!stored) return 0;  // the store logged the put
    if (!m_lstUnique1.IsEmpty()) FireReportEvent("FinishStoring", pallet);
    return 1;
}

bool CGLMultiCrane::HandOverAtExit(bool second) {
    ArmMembers arm = Arm(second);
    CGLElement* load = arm.load;
    CGLElement* exit = arm.exit;
    // The space must exceed the length: a pallet of 1.2 waits at a space of 1.2 and goes at 1.3.
    // Nothing has changed yet, so the call can be repeated.
    if (!(load->GetLength() < exit->GetEntrySpace(this, nullptr))) return false;
    if (!m_lstUnique1.IsEmpty()) FireReportEvent("FinishShippingToIOSection", load);
    load->RotateBy(0.0f, -90.0f, 0.0f);
    load->SetAreaName(GetName());
    LogCraneEvent(this, 3, 17, LogTextPutDown(load->GetName()));
    exit->AcceptLoad(load);
    ClearArm(second);
    return true;
}

int CGLMultiCrane::PutAction(bool second, float dt) {
    ArmMembers arm = Arm(second);
    if (arm.load) {
        // A stored pallet goes to the cell parked at the start of its job, a relocated one to the
        // target cell. State 14 leaves the bank alone, as that pallet goes to an exit.
        if (arm.jobState == 6) arm.transferBank = arm.jobBank;
        else if (arm.jobState == 15 || arm.jobState == 16) arm.transferBank = arm.targetBank;
    }
    m_bMoveStarted = 0;
    if (HasArm()) {
        StepArmTransfer(second, dt);
        FinishArmJob(second);
        return 1;
    }
    if (arm.Arrived()) {
        if (arm.jobState == 6 && arm.load) {
            if (StoreArmPallet(arm.load)) ClearArm(second);
        } else if (arm.jobState == 14 && arm.exit && arm.load) {
            if (!HandOverAtExit(second)) return 1;  // waits for room at the exit
        } else if ((arm.jobState == 15 || arm.jobState == 16) && arm.load) {
            // The pallet still carries its old cell, and the store goes by the pallet's bank.
            arm.load->SetBankBayLevel(arm.targetBank, arm.targetBay, arm.targetLevel);
            if (StoreArmPallet(arm.load)) ClearArm(second);
        } else if (arm.jobState == 5 && !arm.load) {
            SetStopped(1);
        }
    }
    m_bActionDone = 1;
    return 1;
}

// ---- Fork transfers --------------------------------------------------------------------------------------

int CGLMultiCrane::StepArmTransfer(bool second, float& dt) {
    if (m_nArmMode == 1) return StepArmTransferMode1(second, dt);
    if (m_nArmMode == 2) return StepArmTransferMode2(second, dt);
    return 0;
}

int CGLMultiCrane::StepArmMode1(float& dt) { return StepArmTransferMode1(false, dt); }
int CGLMultiCrane::StepArmMode2(float& dt) { return StepArmTransferMode2(false, dt); }
int CGLMultiCrane::StepSecondArmTransfer(float& dt) { return StepArmTransfer(true, dt); }
int CGLMultiCrane::StepSecondArmMode1(float& dt) { return StepArmTransferMode1(true, dt); }
int CGLMultiCrane::StepSecondArmMode2(float& dt) { return StepArmTransferMode2(true, dt); }

// Gives either the transfer side or the side of the bank, which is 1 for banks 2 and 4, otherwise
// 0. In mode 1 a type 6 job with an empty arm at bank 4 gets 1; once it is loaded, the transfer
// side counts.
int CGLMultiCrane::DecideArmSide(bool second) {
    ArmMembers arm = Arm(second);
    const int t = arm.jobType;
    const bool loaded = arm.load != nullptr;
    const int transfer = second ? GetSecondArmTransferSide(arm.jobState) : GetTransferSide(arm.jobState);
    if (m_nArmMode == 2 && (t == 2 || t == 3 || t == 6) && arm.jobState < 15) return transfer;
    if ((t == 2 && !loaded) || t == 3 || (t == 6 && loaded)) return transfer;
    return arm.transferBank == 2 || arm.transferBank == 4 ? 1 : 0;
}

// The side is worked out anew in each step; on the way in it has no effect, since MoveStroke then
// aims at 0.
bool CGLMultiCrane::StrokeArm(bool second, float& dt) {
    ArmMembers arm = Arm(second);
    arm.side = DecideArmSide(second);
    return (second ? MoveSecondArmStroke(arm.out, arm.side, &arm.stroke, &dt)
                   : MoveArmStroke(arm.out, arm.side, &arm.stroke, &dt)) != 0;
}

void CGLMultiCrane::EndArmWork(bool second) {
    // In a two-arm list the second arm's return ends the job.
    if (second || !m_bTwoArmActionList) LogCraneEvent(this, 3, 9, LogTextStop("Crane"));
    Arm(second).armState = 0;
    m_bActionDone = 1;
}

// A put runs through 4, 2, 5 and 10, a take through 2 and 10. At 10 the sequence waits until the
// pallet has changed hands and the state is set to 3, the way in. A loaded arm then passes 7 and
// rests in 1; an empty one ends its work. The checks stand in an order that lets one step pass
// several states, such as 4, 2, 5, 10.
int CGLMultiCrane::StepArmTransferMode1(bool second, float& dt) {
    ArmMembers arm = Arm(second);
    if (arm.armState == 4 && MoveForkLift(arm.fork, dt, 1)) arm.armState = 2;
    if (arm.armState == 6 && MoveForkLift(arm.fork, dt, 1)) arm.armState = 3;
    if (arm.armState == 2 && StrokeArm(second, dt)) {
        arm.armState = arm.load ? 5 : 10;
        arm.out = 0;
    }
    if (arm.armState == 3 && StrokeArm(second, dt)) {
        if (arm.load) arm.armState = 7;
        else EndArmWork(second);
        arm.out = 1;
    }
    if (arm.armState == 5 && MoveForkLift(arm.fork, dt, 0)) arm.armState = 10;
    if (arm.armState == 7 && MoveForkLift(arm.fork, dt, 0)) {
        arm.armState = 1;
        m_bActionDone = 1;
    }
    return 1;
}

// The clamp takes the place of the lift. An empty arm works it in state 9 once the fork is out and
// in state 8 after the way in. A loaded arm skips both, so a put goes straight from 2 to 10.
int CGLMultiCrane::StepArmTransferMode2(bool second, float& dt) {
    ArmMembers arm = Arm(second);
    if (arm.armState == 2 && StrokeArm(second, dt)) {
        arm.armState = arm.load ? 10 : 9;
        arm.out = 0;
    }
    if (arm.armState == 3 && StrokeArm(second, dt)) {
        if (arm.load) {
            arm.armState = 1;
            m_bActionDone = 1;
        } else {
            arm.armState = 8;
        }
        arm.out = 1;
    }
    if (arm.armState == 9 && MoveForkClamp(arm.fork, dt, 0)) arm.armState = 10;
    if (arm.armState == 8 && MoveForkClamp(arm.fork, dt, 1)) EndArmWork(second);
    return 1;
}

// Non-zero means that the fork is still busy and the pallet must stay where it is.
int CGLMultiCrane::StartArmPut(bool second) { return second ? PrepareSecondArmUnload() : (StartPutTransfer() ? 1 : 0); }
int CGLMultiCrane::StartArmTake(bool second) { return second ? PrepareSecondArmLoad() : (StartTakeTransfer() ? 1 : 0); }

int CGLMultiCrane::FinishArmJob(bool second) {
    ArmMembers arm = Arm(second);
    if (!arm.Arrived()) return 0;
    if (arm.jobState == 6 && arm.load) {
        if (StartArmPut(second)) return 1;
        if (StoreArmPallet(arm.load)) ClearArm(second);
        // Set after ClearArm, which resets the state to 0: 3 draws the empty fork in, and the end
        // of that sequence finishes the action.
        arm.armState = 3;
        return 0;
    }
    if (arm.jobState == 14 && arm.exit && arm.load) {
        // The fork goes out, then waits ready until the exit has room.
        if (StartArmPut(second)) return 1;
        // While the exit is full the arm keeps its load and state, and the next step asks again.
        if (!HandOverAtExit(second)) return 1;
        arm.armState = 3;
        return 0;
    }
    if ((arm.jobState == 15 || arm.jobState == 16) && arm.load) {
        if (StartArmPut(second)) return 1;
        const int jobState = arm.jobState;
        arm.load->SetBankBayLevel(arm.targetBank, arm.targetBay, arm.targetLevel);
        StoreArmPallet(arm.load);
        // The relocation is over when a state 16 job is put down and the other arm has no job. If
        // the first arm finishes while m_nJobState2 is still 16, m_nRelocationState stays.
        if (jobState == 16 && (second ? m_nJobState : m_nJobState2) == 0) m_nRelocationState = 0;
        ClearArm(second);
        arm.armState = 3;
        return 0;
    }
    if (arm.jobState == 5 && !arm.load) SetStopped(1);
    return 0;
}

bool CGLMultiCrane::FinishJob(float /*dt*/) { return FinishArmJob(false); }
int CGLMultiCrane::FinishSecondJob() { return FinishArmJob(true); }

int CGLMultiCrane::TakeArmPallet(bool second) {
    ArmMembers arm = Arm(second);
    if (!arm.Arrived()) return 0;
    if (StartArmTake(second)) {
        if (arm.pending) m_fArmLoadLength = GetLoadSpan(arm.pending);
        return 1;
    }
    switch (arm.jobState) {
    case 12:
        if (!arm.pending) {
            arm.jobState = 6;
            return 0;
        }
        if (TakeForBarcodeCell(second)) arm.armState = 3;
        return 0;
    case 13:
        if (!TakeFromCellOnArm(second)) return 0;
        arm.jobState = 14;
        if (!arm.exit) return 0;
        HeadForArmExit(second);
        arm.armState = 3;
        return 0;
    case 15:
    case 16:
        if (!TakeFromCellOnArm(second)) return 0;
        HeadForArmTarget(second);
        // Records which arm took the pallet out, 1 for the first and 5 for the second. State 16
        // leaves the record to the put.
        if (arm.jobState == 15) m_nRelocationState = second ? 5 : 1;
        // The pallet is on the fork, so the fork may come in; the take is done when it reaches
        // state 1.
        arm.armState = 3;
        return 0;
    default:
        return 0;
    }
}

bool CGLMultiCrane::TakeJobPallet() { return TakeArmPallet(false); }
int CGLMultiCrane::TakeSecondJobPallet() { return TakeArmPallet(true); }

// ---- Entry hand-over -----------------------------------------------------------------------------------

int CGLMultiCrane::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    WakeUp();
    if (m_nArmMode == 0) return AcceptLoadByArm(load);
    // In mode 1 the loaded fork passes its lift stage 6 before it comes in; mode 2 draws in at
    // once. This replaces the 3 that TakeLoadOntoArm may have set.
    const int held = m_nArmMode == 1 ? 6 : 3;
    for (int* state : {&m_nArmState, &m_nArmState2}) {
        if (*state != 10) continue;
        const int taken = AcceptLoadByArm(load);
        if (taken) *state = held;
        return taken;
    }
    if (m_nArmState == 0) m_nArmState = 2;
    else if (m_nArmState2 == 0) m_nArmState2 = 2;
    return 0;
}

// The arms fill in a fixed order, each from state 5: the first while both load members are empty,
// the second once m_pLoad2 is filled. With two storing jobs, the first pallet lands in m_pLoad2
// and the next in m_pLoad.
int CGLMultiCrane::AcceptLoadByArm(CGLElement* load) {
    if (!load) return 0;
    bool second;
    if (!m_pLoad2) {
        if (m_pLoad || m_nJobState != 5) return 0;
        second = false;
    } else if (!m_pLoad && m_nJobState2 == 5) {
        second = true;
    } else {
        return 0;
    }
    return TakeLoadOntoArm(load, second);
}

int CGLMultiCrane::TakeLoadOntoArm(CGLElement* load, bool second) {
    ArmMembers arm = Arm(second);
    // A pallet whose destination is a section is carried straight there, and the storage cell of
    // the job goes unused.
    arm.exit = FindIOSection(load->GetDestination(), 2);
    if (arm.exit) {
        arm.jobState = 14;
        arm.armState = 3;
        arm.load = load;
        AttachLoad(load);
        HeadForArmExit(second);
        return 1;
    }
    // The cell is written before CanStorePallet, so that the check sees the pallet with the cell
    // meant for it. A refusal returns before the load is attached, and the arm stays in state 5.
    load->SetBankBayLevel(second ? m_nJobBank2 : m_nJobBank, second ? m_nJobBay2 : m_nJobBay,
                          second ? m_nJobLevel2 : m_nJobLevel);
    if (!CanStorePallet(load)) return 0;
    LogCraneEvent(this, 0, 1,
                  LogTextPickedUp(load->GetName()) + "," +
                      FormatLocationName(load->GetBank() + GetBankStartNumber() - 1, load->GetBay(), load->GetLevel()));
    arm.load = load;
    AttachLoad(load);
    arm.jobState = 6;
    arm.targetBank = load->GetBank(), arm.targetBay = load->GetBay(), arm.targetLevel = load->GetLevel();
    arm.travelTarget = second ? GetSecondArmTravelPosition() : GetCellTravelTarget();
    arm.liftTarget = GetLevelBase(arm.targetLevel) - m_fCraneBaseHeight;
    StartArmAxes(second);
    return 1;
}
