// The chute sorting controller at run time: the batch start, the step (board, phase target, KVT
// feed, one message a step, cage assignment), the batch messages, worker jobs and the board.
#include <cstdlib>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/stations/GLCageStation.h"

namespace {

// Runs the controller from batch start to batch end. StartBatch reloads plans and schedule and
// resets the counters; each step then advances the clocks, watches the board, phase target or KVT
// feed, takes at most one queued message and, in chute mode, has empty cages set. At a batch end
// the sorting cages get a message each, and their answers through OnCageFinished count down until
// the master is told. The entry points that bring new work wake the controller first, because a
// step lets it fall asleep when nothing is left to watch.
constexpr int kLevelError = 1;
constexpr int kLevelNotice = 3;
constexpr int kKindSystemMessage = 12;
constexpr int kKindDeviceMessage = 13;
constexpr int kSortingCage = 1;
constexpr int kPreparationCage = 2;

int ToInt(const CString& text) { return std::atoi(text.c_str()); }

}  // namespace

// ---- Batch start --------------------------------------------------------------------------------

int CGLShootShiwake::StartBatch(const CStringArray& files) {
    // With fewer than four names the call changes nothing, so the previous plans stay in use.
    if (files.GetSize() < 4) return 0;
    WakeUp();
    m_bKvtDone = 0;
    ClearBatchPlans();
    ClearSchedule();
    ReadChuteFile(files[1]);
    ReadStationFile(files[2]);
    ReadScheduleFile(GetHotenNyuko());
    // Only this read decides the result; the three before it are not tested. On failure the old
    // plans are already gone and the counters below keep their values.
    if (!ReadKvtFile(files[3])) return 0;
    if (m_nStageStyle == kForKvt) {
        if (ShootBatchPlan* batch = FindBatch(m_strCurrentBatch)) {
            // The batch total waits in the pending count until the first piece takes the remaining
            // count below 0. With 30 pieces, OnCageFinished makes it -1 and the next step adds 30,
            // giving 29, so that first piece is included.
            m_nKvtRemaining = 0;
            m_nKvtPending = batch->m_nPlanTotal;
        }
        m_pKvtConveyer = nullptr;
        CString name;
        void* value = nullptr;
        for (POSITION pos = m_mapNamed2.GetStartPosition(); pos && !m_pKvtConveyer;) {
            m_mapNamed2.GetNextAssoc(pos, name, value);
            // The map stores untyped pointers, so the value must become an element before its
            // class can be tested. The loop ends at the first shoot conveyor found.
            m_pKvtConveyer = DynamicDownCast<CGLShootConveyer>(static_cast<CGLElement*>(value));
        }
    } else {
        m_nSortCageCount = int(LinkedCages(kSortingCage).size());
        if (m_nShootNo < 1) m_nPrepCageCount = int(LinkedCages(kPreparationCage).size());
        // Only a controller without a chute number goes through phases; it starts with the full
        // number.
        m_nPhaseCounter = m_nShootNo != 0 ? 0 : m_nPhasePerBatch;
    }
    m_nPlanTarget = 0;
    // Batch "0" marks that nothing is planned yet, which lets WatchPhaseTarget take up the first
    // batch.
    m_strLastPlannedBatch = CString("0");
    m_bPlanPending = 0;
    return 1;
}

void CGLShootShiwake::SetCurrentBatch(CString batch) {
    WakeUp();
    // Setting the same batch again keeps the boxes already counted.
    if (batch != m_strCurrentBatch) m_nBoxesCounted = 0;
    m_strCurrentBatch = batch;
    if (m_nStageStyle == kForShooter && batch != "0" && m_nPhasePerBatch == 0 && m_nShootNo <= 0 && m_pMaster)
        m_pMaster->OnChuteFinished(this);
}

// ---- Step ---------------------------------------------------------------------------------------

BOOL CGLShootShiwake::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The clocks below stand still while the power is off.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    m_fBoardClock += dt;
    m_fSinceCount += dt;
    if (m_nStageStyle == kForKvt && m_nKvtRemaining < 0) {
        m_nKvtRemaining += m_nKvtPending;
        m_nKvtPending = 0;
    }
    if (m_nStageStyle == kForShooter) {
        UpdateBoard();
        // WatchPhaseTarget and WatchKvtFeed use the master without testing it, so the tests here
        // and below are their precondition.
        if (m_nShootNo == 0 && m_pMaster) WatchPhaseTarget();
    }
    if (m_nStageStyle == kForKvt && m_pMaster) WatchKvtFeed();
    if (!m_listPending.IsEmpty()) {
        // Takes back the ownership that AddJob gave to the list. The message is destroyed even
        // when it cannot be carried out, so it is not tried again, and a failure ends the step
        // before cages are assigned.
        std::unique_ptr<CMessage> message(static_cast<CMessage*>(m_listPending.RemoveHead()));
        if (!HandleMessage(std::move(message))) return 0;
    }
    if (m_nStageStyle == kForShooter) AssignCages();
    if (HasNothingToWatch()) FallAsleep();
    return 1;
}

// Asleep only while no message waits and nothing it follows can change: no board, no master and
// no sorting cage to serve.
bool CGLShootShiwake::HasNothingToWatch() {
    if (!m_listPending.IsEmpty() || m_pMaster || m_pBoard) return false;
    // Pending pieces with a negative remaining count still need a step to be added in.
    if (m_nStageStyle == kForKvt) return m_nKvtRemaining >= 0 || m_nKvtPending == 0;
    return LinkedCages(kSortingCage).empty();
}

void CGLShootShiwake::WatchPhaseTarget() {
    if (m_nPhasePerBatch <= 0) {
        // Without phases the cages are only told whether the master has moved to another batch: 1
        // while the two differ, else 0.
        SetCagesBatchFlag(m_pMaster->GetCurrentBatch() != m_strCurrentBatch ? 1 : 0);
        return;
    }
    const int current = ToInt(m_strCurrentBatch), next = ToInt(m_pMaster->GetNextBatch());
    const int last = ToInt(m_strLastPlannedBatch);
    // Goes on when the master's next batch is ahead, or when nothing has been planned since the
    // start. With current 4 and next 4 it passes while the last planned batch is 0 and stops once
    // that is 4.
    if (!(current < next || (current > 0 && last < 1))) return;
    if (last < current) {
        ShootBatchPlan* batch = FindBatch(m_strCurrentBatch);
        // Each batch is added once, so plans of 100 and 80 make a target of 180, compared with the
        // cages' summed totals. A batch without a plan sets the target to 0.
        m_nPlanTarget = batch ? m_nPlanTarget + batch->m_nPlanTotal : 0;
        m_bPlanPending = 1;
        m_strLastPlannedBatch = m_strCurrentBatch;
    }
    const int sum = SumCageCounts();
    // The pending flag limits the report to one per planned batch, although the sum stays above
    // the target in later steps.
    if (m_bPlanPending && sum >= m_nPlanTarget) {
        m_bPlanPending = 0;
        m_pMaster->SetShootCount(0);
        LogEvent(kLevelNotice, kKindSystemMessage,
                 FormatString(" (KVT to Karioki Area) Batch %s Plan %d Cage %d", m_strCurrentBatch.c_str(),
                              m_nPlanTarget, sum));
    }
}

void CGLShootShiwake::WatchKvtFeed() {
    if (!m_pKvtConveyer) {
        // With no conveyor to watch, a finished batch is passed to the master at once.
        if (m_bKvtDone) {
            m_pMaster->SetShootCount(0);
            m_bKvtDone = 0;
        }
        return;
    }
    const CObList* loads = m_pKvtConveyer->GetChildList();
    if (!loads || loads->IsEmpty()) return;
    auto* head = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(loads->GetHead()));
    if (!head) return;
    // Only the head pallet is compared. While it belongs to another batch the lane is held and a
    // finished batch stays unreported; the done flag waits until a pallet of the master's batch
    // heads the lane.
    if (head->GetBatchText() != m_pMaster->GetCurrentBatch()) {
        m_pKvtConveyer->SetHoldAtEnd(1);
        return;
    }
    m_pKvtConveyer->SetHoldAtEnd(0);
    if (m_bKvtDone) {
        m_pMaster->SetShootCount(m_pMaster->GetShootCount() - 1);
        m_bKvtDone = 0;
    }
}

// ---- Messages -----------------------------------------------------------------------------------

void CGLShootShiwake::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    // The list holds plain pointers, so ownership is released here and taken back by UpdateStep.
    m_listPending.AddTail(message.release());
}

void CGLShootShiwake::PrepareBatchEnd(const CMessage& message) {
    if (m_nStageStyle == kForShooter) {
        // Rearms the countdown of OnCageFinished before any cage can answer.
        m_nCagesLeft = m_nSortCageCount;
        return;
    }
    // KVT mode changes to the next batch before FinishBatch runs, so its look-ups already refer to
    // the new batch. If that batch has no plan, the pending count stays as it was.
    m_strCurrentBatch = message.GetString("NextBatch");
    if (ShootBatchPlan* batch = FindBatch(m_strCurrentBatch)) m_nKvtPending = batch->m_nPlanTotal;
}

// Returns 0 only when a load request finds no worker or no preparation cage; an unknown command is
// dropped and counts as handled.
int CGLShootShiwake::HandleMessage(std::unique_ptr<CMessage> message) {
    const CString command = message->GetCommand();
    if (command == "FINISH_BATCH") {
        PrepareBatchEnd(*message);
        FinishBatch();
    } else if (command == "FINISH_BATCH_FORCE") {
        PrepareBatchEnd(*message);
        ForceFinishBatch();
    } else if (command == "REQUEST_MAN_LOAD") {
        const CString sender = message->GetSender();
        int position = 0;
        CPradolMan* worker = FindLeastBusyWorker(position);
        if (!worker) {
            LogEvent(kLevelError, kKindSystemMessage, " Not Man. ");
            return 0;
        }
        if (m_nStageStyle == kForKvt || m_nShootNo > 0 || m_nPhasePerBatch > 0) {
            CGLCageStation* cage = FindPreparationCage();
            if (!cage) {
                LogEvent(kLevelError, kKindSystemMessage, " Not Karioki. ");
                return 0;
            }
            // Marked at once, so the next request passes over this cage. The serial rises before
            // the job is named, which gives each move to a preparation cage a new name.
            cage->MarkBusy();
            ++m_nMoveSerial;
            SendWorkerLoadJob(worker, sender, cage->GetName(), position);
        } else {
            SendWorkerLoadJob(worker, sender, message->GetDestination(), position);
        }
        LogEvent(kLevelNotice, kKindDeviceMessage, sender + " Request Man Load From Device ");
    }
    return 1;
}

// The powered, idle preparation cage chosen least often (the first in map order on a tie), its
// count raised; null when none.
CGLCageStation* CGLShootShiwake::FindPreparationCage() {
    CGLCageStation* chosen = nullptr;
    for (CGLCageStation* cage : LinkedCages(kPreparationCage)) {
        if (cage->IsPowerOff() || cage->IsBusy()) continue;
        // The strict comparison keeps the earlier cage on a tie: assign counts 2, 1, 1 choose the
        // second.
        if (!chosen || cage->GetAssignCount() < chosen->GetAssignCount()) chosen = cage;
    }
    if (chosen) chosen->RaiseAssignCount();
    return chosen;
}

void CGLShootShiwake::SendWorkerLoadJob(CGLElement* worker, const CString& source, const CString& destination,
                                        int position) {
    // Adding 100000 keeps the leading zeros: serial 7 becomes 100007 and the name ends in 00007.
    // Names repeat after 100000 moves.
    const CString digits = FormatString("%d", m_nMoveSerial + 100000);
    const CString job = "MOVE_KARIOKI_" + digits.Right(5);
    SendLoad(worker, source, job);
    SendUnload(worker, destination, job);
    SendPositionCommand(worker, "GOTO_POS", float(position), 0.0f, 0.0f, job);
}

void CGLShootShiwake::FinishBatch() {
    ShootChutePlan* ownChute = FindChute(m_strCurrentBatch, m_nShootNo);
    // A numbered chute that is not in the batch's plan sends its cages nothing.
    if (m_nShootNo > 0 && !ownChute) return;
    int plan = 0;
    if (m_nStageStyle == kForShooter && m_nShootNo == 0)
        if (ShootBatchPlan* batch = FindBatch(m_strCurrentBatch)) plan = batch->m_nPlanTotal;
    if (m_nShootNo == 0 && m_nPhaseCounter <= 0) m_nPhaseCounter = m_nPhasePerBatch;
    for (CGLCageStation* cage : LinkedCages(kSortingCage)) {
        std::unique_ptr<CMessage> message = CreateMessage("FINISH_BATCH");
        int count = 0, result = 0;
        if (m_nPhasePerBatch <= 0) {
            if (m_nShootNo > 0) {
                // The last three characters of the cage's name must be its station number: a name
                // ending in 012 means station 12. If the plan has no such station, both counts
                // stay 0.
                if (ShootStationPlan* station = FindStation(ownChute, ToInt(cage->GetName().Right(3)))) {
                    count = station->m_nPlan;
                    result = station->m_nDone;
                }
            } else {
                count = result = plan;
            }
        } else {
            count = result = cage->GetTotalCount();
        }
        message->SetInt("COUNT", count);
        message->SetInt("COUNT_RESULT", result);
        message->SetInt("FORCE", 0);
        // The phase is sent before it is lowered, so three phases go out as 3, 2, 1. After the
        // last one the plan target returns to 0, and the next batch end reloads the counter.
        if (m_nShootNo == 0) message->SetInt("PHASE", m_nPhaseCounter);
        cage->AddJob(std::move(message));
    }
    if (m_nPhaseCounter > 0 && --m_nPhaseCounter == 0) m_nPlanTarget = 0;
}

// Uses neither plan nor cage totals, and leaves the phase counter and the plan target untouched.
void CGLShootShiwake::ForceFinishBatch() {
    for (CGLCageStation* cage : LinkedCages(kSortingCage)) {
        std::unique_ptr<CMessage> message = CreateMessage("FINISH_BATCH");
        message->SetInt("COUNT", 10);
        message->SetInt("FORCE", 1);
        cage->AddJob(std::move(message));
    }
}

int CGLShootShiwake::OnCageFinished() {
    WakeUp();
    if (m_nStageStyle == kForKvt) {
        if (--m_nKvtRemaining == 0) m_bKvtDone = 1;
        return m_nKvtRemaining;
    }
    if (--m_nCagesLeft <= 0) {
        ShootChutePlan* chute = FindChute(m_strCurrentBatch, m_nShootNo);
        if (chute && !chute->m_listStations.empty() && m_pMaster) m_pMaster->DecrementPendingSorters();
        // A controller without a chute number restarts its countdown here, so it then returns the
        // full cage count instead of 0. A numbered one waits for the next batch end to rearm it.
        if (m_nShootNo <= 0) {
            if (m_pMaster) m_pMaster->DecrementPendingSorters();
            m_nCagesLeft = m_nSortCageCount;
        }
    }
    return m_nCagesLeft;
}

// ---- Cages and workers --------------------------------------------------------------------------

// Empty, idle sorting cages get a cage from the cage conveyor (skipped while none is linked).
void CGLShootShiwake::AssignCages() {
    if (!m_pCageConveyer) return;
    int served = 0;
    for (CGLCageStation* cage : LinkedCages(kSortingCage)) {
        if (cage->GetLoad() || cage->IsBusy()) continue;
        int position = 0;
        CPradolMan* worker = FindLeastBusyWorker(position);
        if (!worker) {
            LogEvent(kLevelError, kKindSystemMessage, " Not Man. ");
            // Ends only the search; cages already served in this step still lead to the position
            // commands below.
            break;
        }
        if (worker->GetJobState() != 0 || worker->GetQueueLength() != 0) continue;
        SendLoad(worker, m_pCageConveyer->GetName(), "SET_CAGE");
        SendUnload(worker, cage->GetName(), "SET_CAGE");
        // The cage has no load until the worker arrives, so without this mark the next step would
        // order another one for it.
        cage->MarkBusy();
        ++served;
    }
    if (served == 0) return;
    int k = 0;
    CString name;
    void* value = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, value);
        auto* worker = DynamicDownCast<CPradolMan>(static_cast<CGLElement*>(value));
        // Once a cage was served, every linked worker is sent to a waiting position, numbered 1,
        // 2, 3 in map order, not just those given a job.
        if (worker) SendPositionCommand(worker, "GOTO_POS", float(++k), 0.0f, 0.0f, "SET_CAGE");
    }
}

// The cage is not reserved; a caller that wants to keep it must mark it busy.
CGLCageStation* CGLShootShiwake::FindFreeCage() {
    for (CGLCageStation* cage : LinkedCages(kSortingCage))
        if (!cage->GetLoad() && !cage->IsBusy()) return cage;
    return nullptr;
}

int CGLShootShiwake::SumCageCounts() {
    int sum = 0;
    for (CGLCageStation* cage : LinkedCages(kSortingCage)) sum += cage->GetTotalCount();
    return sum;
}

void CGLShootShiwake::SetCagesBatchFlag(int flag) {
    for (CGLCageStation* cage : LinkedCages(kSortingCage)) cage->SetBatchFlag(flag);
}

int CGLShootShiwake::GetRemainingCount() {
    ShootBatchPlan* plan = FindBatch(m_strCurrentBatch);
    // Goes below 0 when more boxes come than planned: 6 counted of 5 gives -1, which CountBox
    // reports as 0.
    return (plan ? plan->m_nPlanTotal : 0) - m_nBoxesCounted;
}

int CGLShootShiwake::CountBox() {
    ++m_nBoxesCounted;
    const int left = GetRemainingCount();
    return left > 0 ? left : 0;
}

int CGLShootShiwake::GetBatchPhase() {
    // Batches 1 to 8 give 2, 2, 1, 1, 2, 2, 1, 1; text without a number counts as 0 and gives 1.
    const int n = ToInt(m_strCurrentBatch) % 4;
    return n == 1 || n == 2 ? 2 : 1;
}

// ---- Board --------------------------------------------------------------------------------------

int CGLShootShiwake::ReadScheduleFile(const CString& fileName) {
    std::vector<CStringArray> lines;
    if (!ReadPlanLines(fileName, lines)) return 0;
    for (const CStringArray& fields : lines) {
        if (fields.GetSize() < 4 || ToInt(fields[3]) != m_nShootNo) continue;
        CString time = fields[1];
        // The fixed positions below need a two-digit hour: "9:05:30" becomes "09:05:30", which is
        // 32730 seconds.
        if (time.GetLength() > 1 && time[1] == ':') time = "0" + time;
        ShootScheduleEntry entry;
        entry.number = ToInt(fields[0]);
        entry.seconds = float(ToInt(time.Mid(0, 2)) * 3600 + ToInt(time.Mid(3, 2)) * 60 + ToInt(time.Mid(6, 2)));
        entry.firstBatch = ToInt(fields[2]);
        // Entries keep the file's order and UpdateBoard looks only at the first, so a late time
        // ahead of an earlier one holds that one back.
        m_listSchedule.push_back(entry);
    }
    return 1;
}

void CGLShootShiwake::UpdateBoard() {
    if (!m_pBoard || m_listSchedule.empty() || m_pBoard->IsVisible()) return;
    const ShootScheduleEntry& entry = m_listSchedule.front();
    // The time must have passed, the batch must be reached, and the hold time must have run since
    // the board was last taken down.
    if (entry.seconds < m_fBoardClock && ToInt(m_strCurrentBatch) >= entry.firstBatch &&
        m_fSinceCount > m_fBoardHoldTime) {
        m_pBoard->SetVisible(1);
        // Each entry shows the board once. Erasing ends the life of the entry reference, so it
        // comes last.
        m_listSchedule.erase(m_listSchedule.begin());
    }
}

void CGLShootShiwake::AddCountedPieces(int n) {
    WakeUp();
    ShootChutePlan* chute = FindChute(m_strCurrentBatch, m_nShootNo);
    if (!chute) return;
    // Here the plan target serves as the count of reported pieces. With a chute plan of 50,
    // reports of 20, 20 and 15 reach 55: the board is hidden and counting restarts at 0, without
    // carrying the extra 5.
    m_nPlanTarget += n;
    if (m_nPlanTarget < chute->m_nPlan) return;
    m_nPlanTarget = 0;
    if (m_pBoard) m_pBoard->SetVisible(0);
    m_fSinceCount = 0.0f;
}

int CGLShootShiwake::IsBoardShown() { return m_pBoard && m_pBoard->IsVisible() ? 1 : 0; }
