// The double-fork crane's step: the next cycle started while the crane is idle, its action list
// (with the actions in which both forks work at once), the actions run one after another, and the
// pallets that its I/O sections report.
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "text/LogText.h"

namespace {

// A flag key as 0 or 1 when it is a BOOL, else as the integer its text reads.
int ReadFlag(const CMessage& message, const char* name) {
    const CMessageValue* value = message.GetValueObject(name);
    // A message without the key reads as 0, the same as FALSE, so BuildActionList then takes its
    // change == 0 branches.
    if (!value) return 0;
    if (value->GetText() == "TRUE") return 1;
    if (value->GetText() == "FALSE") return 0;
    return value->GetInt();
}

bool IsRetrievalType(int type) { return type == 3 || type == 6; }
// Modes 5 to 8 give work to both forks: StartCycle builds the two-fork list and starts a second
// job for them, while modes 1 to 4 run a single list and one job.
bool IsDoubleMode(int mode) { return mode >= 5 && mode <= 8; }

}  // namespace

// ---- The step -----------------------------------------------------------------------------------

BOOL CGLBrelMultiCrane::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (StepPowerOff(dt)) return 0;
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    // Idle means that no action waits or has just finished and that both job phases and both arm
    // steps are 0. A cycle may start only then, because StartCycle appends to the action list and
    // replaces the mode that a running cycle still reads.
    const bool idle = !m_bActionDone && m_nJobState == 0 && m_nJobState2 == 0 && m_nArmState == 0 &&
                      m_nArmState2 == 0 && m_ActionList.IsEmpty();
    if (idle && (HasCycleJobs() || HasSubJobs() || HasWork())) {
        // Sub-jobs left from an earlier job go first, and a new job is taken when there are none.
        // The check after it covers a job that was taken but yielded no sub-job.
        if (!HasSubJobs() && !TakeNextJob()) return 0;
        if (!HasSubJobs()) return 0;
        std::unique_ptr<CMessage> cycle = PopSubJob();
        // The mode is copied now because a successful StartCycle destroys the message.
        if (cycle) m_nWorkInOutMode = cycle->GetInt("m_nNyuSyukoMode");
        if (!cycle || !StartCycle(cycle)) return 0;
    }
    // The next action is taken after the one before has set m_bActionDone. StartCycle sets that
    // flag too, so a new cycle's first action is taken and run in the same step.
    if (!m_ActionList.IsEmpty() && m_bActionDone == 1) {
        m_bActionDone = 0;
        // The list holds plain pointers: the unique_ptr takes ownership and deletes the message at
        // the end of this block, while its code lives on in m_nCurrentAction.
        std::unique_ptr<CMessage> action(static_cast<CMessage*>(m_ActionList.RemoveHead()));
        m_nCurrentAction = action->GetInt("m_nAction");
    }
    // The current action is called again step after step until it reports done. While code 0 is
    // current this reaches FinishActionList, which therefore has to bear being repeated.
    DoAction(m_nCurrentAction, dt, logFlag, source);
    // Nothing queued and nothing under way: nothing changes until a job or a pallet comes.
    if (!m_bActionDone && m_ActionList.IsEmpty() && m_nCurrentAction == 0 && m_nJobState == 0 &&
        m_nJobState2 == 0 && m_nArmState == 0 && m_nArmState2 == 0 && !HasCycleJobs() && !HasSubJobs() &&
        !HasWork() && !m_PowerOffTimer.m_bRunning)
        FallAsleep();
    return 1;
}

// Builds the action list, then starts fork 1's job and, in a two-fork mode, fork 2's. On true the
// message is gone; on false the caller's pointer may still hold it.
bool CGLBrelMultiCrane::StartCycle(std::unique_ptr<CMessage>& cycle) {
    // This has to come before BuildActionList, which reads the m_bAdjacentPair mark set here.
    MarkAdjacentPair(*cycle);
    ReleaseExchangeShelfReservation(*cycle);
    const int mode = cycle->GetInt("m_nNyuSyukoMode");
    if (IsDoubleMode(mode)) {
        BuildActionList(*cycle);
        m_bTwoArmActionList = 1;
    } else if (mode >= 1 && mode <= 4) {
        BuildSingleActionList();
        m_bTwoArmActionList = 0;
    } else {
        LogDroppedJob(*cycle, "Unknown Mode");
        return false;
    }
    if (IsDoubleMode(mode)) {
        // A named pallet's own cell, where it is stored now, for the cycles that name one.
        for (const char* suffix : {"", "2"}) {
            // The empty suffix addresses fork 1's keys, "2" those of fork 2. In mode 8 a pallet of
            // fork 2 found at bank 2, bay 7, level 3 sets m_nBank2 = 2, m_nBay2 = 7 and m_nLevel2
            // = 3; in mode 7 the same numbers go to the crane destination keys.
            const CString name = cycle->GetString(CString("m_strWorkName") + suffix);
            if (name.IsEmpty() || (mode != 7 && mode != 8)) continue;
            int bank = 0, bay = 0, level = 0;
            FindStoredLoadLocation(name, bank, bay, level);
            // Without a complete cell the message keeps the one it came with.
            if (bank <= 0 || bay <= 0 || level <= 0) continue;
            cycle->SetInt(CString(mode == 8 ? "m_nBank" : "m_nCraneBankDestination") + suffix, bank);
            cycle->SetInt(CString(mode == 8 ? "m_nBay" : "m_nCraneBayDestination") + suffix, bay);
            cycle->SetInt(CString(mode == 8 ? "m_nLevel" : "m_nCraneLevelDestination") + suffix, level);
        }
        // Fork 2 is not started when fork 1's start fails. Both starts must leave the message
        // alive on success, since it is still read below.
        const bool started = StartJob(cycle) && StartSecondArmJob(cycle);
        if (!started) {
            StopWithMessage(470);
            return false;
        }
    } else if (!StartJob(cycle)) {
        // A start that kept the cycle has not logged it: it goes, with its line.
        if (cycle) LogDroppedJob(*cycle, "Start Failed");
        return false;
    }
    SetForkSideFromJob(*cycle);
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 8, this, LogTextStart("Crane"));
    m_bActionDone = 1;
    // m_nRelocationState keeps the mode for the running cycle: PlanMoveToTarget tests it for 7,
    // TakeArmPallet for 3 and 7, and the pallet reports for 5 to 8.
    m_nRelocationState = mode;
    m_bChangeActionList = ReadFlag(*cycle, "bChangeActionList");
    cycle.reset();
    return true;
}

// ---- Action lists -------------------------------------------------------------------------------

void CGLBrelMultiCrane::MarkAdjacentPair(const CMessage& cycle) {
    // The mark is set in this method but not cleared here; BuildActionList clears it after use.
    if (!m_bDoubleFork || !IsDoubleMode(cycle.GetInt("m_nNyuSyukoMode"))) return;
    const int t1 = cycle.GetInt("m_nMessageType"), t2 = cycle.GetInt("m_nMessageType2");
    Cell a, b;
    // With a job of type 2 the cells come from the m_nBank, m_nBay and m_nLevel keys, with two
    // retrievals from the crane destination keys. Other mixes are not marked.
    if (t1 == 2 || t2 == 2) {
        a = {cycle.GetInt("m_nBank"), cycle.GetInt("m_nBay"), cycle.GetInt("m_nLevel")};
        b = {cycle.GetInt("m_nBank2"), cycle.GetInt("m_nBay2"), cycle.GetInt("m_nLevel2")};
    } else if (IsRetrievalType(t1) && IsRetrievalType(t2)) {
        a = {cycle.GetInt("m_nCraneBankDestination"), cycle.GetInt("m_nCraneBayDestination"),
             cycle.GetInt("m_nCraneLevelDestination")};
        b = {cycle.GetInt("m_nCraneBankDestination2"), cycle.GetInt("m_nCraneBayDestination2"),
             cycle.GetInt("m_nCraneLevelDestination2")};
    } else {
        return;
    }
    if (a.bank != b.bank || a.level != b.level) return;
    // With m_bFork1HighBay set, fork 1 at bay 5 and fork 2 at bay 4 are a pair; without it, fork 1
    // at bay 4 and fork 2 at bay 5. The reversed order is not marked.
    if (m_bFork1HighBay ? a.bay == b.bay + 1 : a.bay + 1 == b.bay) m_bAdjacentPair = 1;
}

// Fork 2 works alone here: travel (4), pick up (5), travel (4), put down (6), and 0 to end the
// cycle.
void CGLBrelMultiCrane::BuildSingleActionList2() { AppendActions({4, 5, 4, 6, 0}); }

// Codes 1, 2 and 3 are fork 1's travel, pick-up and put-down, 4, 5 and 6 those of fork 2; 8 and 9
// pick up and put down with both. Mode 7 with change 1 and one shared section gives 4, 8, 1, 9, 0
// for adjacent cells, and 4, 5, 1, 2, 1, 9, 0 for others.
void CGLBrelMultiCrane::BuildActionList(const CMessage& cycle) {
    const int mode = cycle.GetInt("m_nNyuSyukoMode");
    const int change = ReadFlag(cycle, "bChangeActionList");
    // Two empty names also compare equal and count as one section.
    const bool same = cycle.GetString("m_strIOSecitionName") == cycle.GetString("m_strIOSecitionName2");
    m_bSameIOSection = same ? 1 : 0;
    const bool together = m_bAdjacentPair && same;
    using Part = std::vector<int>;
    const Part pickBoth = same ? Part{1, 8} : Part{1, 2, 4, 5};
    const Part putBoth = same ? Part{1, 9} : Part{1, 3, 4, 6};
    Part list;
    auto add = [&list](const Part& part) { list.insert(list.end(), part.begin(), part.end()); };
    if (mode == 7 && change == 1) {
        add(together ? Part{4, 8} : Part{4, 5, 1, 2});
        add(putBoth);
    } else if (mode == 7 && change == 0) {
        add(together ? Part{1, 8} : Part{1, 2, 4, 5});
        add(putBoth);
    } else if (mode == 5 && change == 0) {
        add({1, 2, 4, 5});
        add({1, 3, 4, 6});
    } else if (mode == 8 && change == 0) {
        add(pickBoth);
        add(together ? Part{1, 9} : Part{1, 3, 4, 6});
    } else if (mode == 8 && change == 1) {
        add(pickBoth);
        add(together ? Part{4, 9} : Part{4, 6, 1, 3});
    } else {
        // Mode 6 lands here, as do modes 5, 7 and 8 with a change value that no branch above
        // names.
        add(pickBoth);
        add(putBoth);
    }
    list.push_back(0);
    for (int code : list) AppendActions({code});
    // The mark belongs to this cycle's cells. Left set, it would let the next cycle use codes 8 or
    // 9 at cells that are not adjacent.
    m_bAdjacentPair = 0;
}

// ---- Actions ------------------------------------------------------------------------------------

int CGLBrelMultiCrane::DoAction(int action, float dt, BOOL logFlag, CGLElement* source) {
    switch (action) {
    case 0: return FinishActionList();
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return ExecuteAction(action, dt, logFlag, source);
    case 7: return TravelBothForks(dt, logFlag, source);
    case 8: return PickUpWithBothForks(dt);
    case 9: return PutDownWithBothForks(dt);
    default: return 0;
    }
}

int CGLBrelMultiCrane::TravelBothForks(float dt, BOOL logFlag, CGLElement* source) {
    // Both travels advance in the same step, but the result is that of fork 2's travel alone.
    ExecuteAction(1, dt, logFlag, source);
    return ExecuteAction(4, dt, logFlag, source);
}

int CGLBrelMultiCrane::PickUpWithBothForks(float dt) {
    // The transfer banks set the reach and side of the strokes. In phases 15 and 16 the pick-up
    // uses the source bank and the put-down later the target bank, so each action sets them anew.
    if (m_nJobState == 13 || m_nJobState2 == 13) m_nTransferBank = m_nTargetBank, m_nTransferBank2 = m_nTargetBank2;
    if (m_nJobState == 15 || m_nJobState == 16 || m_nJobState2 == 15 || m_nJobState2 == 16)
        m_nTransferBank = m_nSourceBank, m_nTransferBank2 = m_nSourceBank2;
    m_bMoveStarted = 0;
    // With an arm the transfer takes many steps, and AdvanceDoubleTransfer reports the end of the
    // action. Without one the pallets change hands at once after arrival.
    if (HasArm()) {
        AdvanceDoubleTransfer(dt);
        FinishDoublePickUp();
        return 1;
    }
    const bool arrived = m_bTravelArrived && m_bLiftArrived;
    auto strokeFrom = [this](CGLElement* a, CGLElement* b) {
        if (a) m_fArmLoadLength = GetLoadSpan(a);
        if (b) m_fArmLoadLength = GetLoadSpan(b);
    };
    if (m_nJobState == 5 && arrived && !(m_pLoad2 && m_pLoad)) return 1;  // waiting for the pallets
    if (m_nJobState == 12 && arrived && m_pJobPallet && m_pJobPallet2) {
        CGLElement* pallet1 = m_pJobPallet;
        CGLElement* pallet2 = m_pJobPallet2;
        strokeFrom(pallet2, pallet1);
        m_nJobState = m_nJobState2 = 6;
        // The members run crosswise to the forks: m_pLoad2 is fork 1's pallet and m_pLoad fork
        // 2's, in the other methods here as well.
        m_pLoad = pallet2;
        m_pLoad2 = pallet1;
        CKorvexDoc* doc = GetDocument();
        for (CGLElement* pallet : {pallet1, pallet2}) {
            pallet->SetTypeFlag(0);
            if (doc) doc->LogElementEvent(0, 1, this, LogTextPickedUp(pallet->GetName()));
        }
        const bool taken = CheckLoadLocation(pallet1) && CheckLoadLocation(pallet2);
        if (!taken || m_nTargetBank == 0 || m_nTargetBay == 0 || m_nTargetLevel == 0 || m_nTargetBank2 == 0 ||
            m_nTargetBay2 == 0 || m_nTargetLevel2 == 0)
            return 1;
        AttachLoad(pallet1);
        AttachLoad(pallet2);
        pallet1->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
        pallet2->SetBankBayLevel(m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2);
        m_fTravelTarget = m_fTravelTarget2 = GetCellTravelTarget();
        m_fLiftTarget2 = GetLevelBase(m_nTargetLevel2) - m_fCraneBaseHeight;
        m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
        SetStopped(0);
        PlanMoveToTarget();
        m_pJobPallet = m_pJobPallet2 = nullptr;
    } else if (m_nJobState == 13 && arrived) {
        if (m_pJobPallet && m_pJobPallet2) strokeFrom(m_pJobPallet2, m_pJobPallet);
        // Fork 1's pick-up drives the action; fork 2's pallet leaves its cell with it, and a fork 2
        // whose pallet is not in its cell goes on empty.
        if (PickUpFromRack()) {
            PickUpFromRack2();
            m_nJobState = m_nJobState2 = 14;
            if (AimBothForksAtStations()) PlanMoveToTarget();
        }
    } else if ((m_nJobState == 15 || m_nJobState == 16) && arrived) {
        if (m_pJobPallet && m_pJobPallet2) strokeFrom(m_pJobPallet2, m_pJobPallet);
        if (PickUpFromRack() && PickUpFromRack2()) {
            // Fork 1's cell sets the targets of both forks: bay 6 with cells 1.5 long gives 9.0.
            m_fTravelTarget = m_fTravelTarget2 = float(m_nTargetBay) * m_fRackCellLength;
            m_fLiftTarget = m_fLiftTarget2 = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
            PlanMoveToTarget();
        }
    }
    m_bActionDone = 1;
    return 1;
}

// The rack is chosen by the pallet's own bank, so a pallet being moved must carry its target cell
// before this call. A bank outside 1 to 4 gives 0.
int CGLBrelMultiCrane::StorePalletByBank(CGLElement* pallet) {
    switch (pallet->GetBank()) {
    case 1: return AddPalletToRack1(pallet);
    case 2: return AddPalletToRack2(pallet);
    case 3: return AddPalletToRack3(pallet);
    case 4: return AddPalletToRack4(pallet);
    default: return 0;
    }
}

void CGLBrelMultiCrane::ReportFinish(const char* event, CGLElement* pallet) {
    if (!m_lstUnique1.IsEmpty()) FireReportEvent(event, pallet);
}

bool CGLBrelMultiCrane::HandForkPalletTo(bool second, CGLElement* station) {
    CGLElement* pallet = second ? m_pLoad : m_pLoad2;
    if (!pallet || !station) return false;
    // Both values are saved before the changes below. Without putting them back, a pallet refused
    // several times would turn by another -90 degrees at each offer.
    const float rotation = pallet->GetYRotation();
    const CString area = pallet->GetAreaName();
    pallet->RotateBy(0.0f, -90.0f, 0.0f);
    pallet->SetAreaName(GetName());
    if (!station->AcceptLoad(pallet)) {
        // Not taken: the pallet stays on its fork as it was, to be offered again.
        pallet->SetYRotation(rotation);
        pallet->SetAreaName(area);
        return false;
    }
    ReportFinish("FinishShippingToIOSection", pallet);
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 17, this, LogTextPutDown(pallet->GetName()));
    if (second) ClearSecondArm();
    else ClearFirstArm();
    return true;
}

int CGLBrelMultiCrane::PutDownWithBothForks(float dt) {
    // With both forks empty the banks stay as they were, so the strokes back in keep the reach of
    // the put-down.
    if (m_pLoad2 || m_pLoad) {
        if (m_nJobState == 6 || m_nJobState2 == 6) m_nTransferBank = m_nJobBank, m_nTransferBank2 = m_nJobBank2;
        if (m_nJobState == 15 || m_nJobState == 16 || m_nJobState2 == 15 || m_nJobState2 == 16)
            m_nTransferBank = m_nTargetBank, m_nTransferBank2 = m_nTargetBank2;
    }
    m_bMoveStarted = 0;
    if (HasArm()) {
        AdvanceDoubleTransfer(dt);
        FinishDoublePutDown();
        return 1;
    }
    const bool arrived = m_bTravelArrived && m_bLiftArrived;
    // Both pallets into their racks, fork 1's first.
    auto storeBoth = [this] { return StoreBothPallets(false); };
    const bool both = m_pLoad2 && m_pLoad;
    if (m_nJobState == 6 && arrived && both) {
        // Returning without m_bActionDone keeps action 9 current, so the put-down is tried again
        // in the next step.
        if (!storeBoth()) return 1;
    } else if (m_nJobState == 14 && arrived && m_pIOSection && m_pLoad2 &&
               (m_pIOSection2 || !m_pLoad)) {
        // Fork 2's pallet first, then fork 1's, each onto fork 1's station; a pallet the station
        // does not take stays on its fork and is offered again in the next step.
        CGLElement* station = m_pIOSection;
        // The pallet must be shorter than the entry space; at equal length it waits.
        if (!(m_pLoad2->GetLength() < station->GetEntrySpace(this, nullptr))) return 1;
        if (m_pLoad && !HandForkPalletTo(true, station)) return 1;
        if (!HandForkPalletTo(false, station)) return 1;
    } else if ((m_nJobState == 15 || m_nJobState == 16) && arrived && both) {
        m_pLoad->SetBankBayLevel(m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2);
        m_pLoad2->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
        if (!storeBoth()) return 1;
    } else if (m_nJobState == 5 && arrived && !m_pLoad2 && !m_pLoad) {
        SetStopped(1);
    }
    m_bActionDone = 1;
    return 1;
}

// ---- Pallets reported by the sections -----------------------------------------------------------

int CGLBrelMultiCrane::OnStatusChanged(CGLElement* load, CGLElement* /*source*/) {
    WakeUp();
    if (m_nArmMode == 0) return TakePalletFromSection(load);
    // After taking a pallet, arm mode 1 first lifts the fork in step 6 and then draws it in with
    // step 3; other modes go straight to step 3.
    const int held = m_nArmMode == 1 ? 6 : 3;
    // Step 10 is a fork that is out and waiting. Fork 1 is served first; fork 2 takes a pallet
    // once fork 1 is loaded, and in a two-fork mode.
    if (!m_pLoad2 && m_nArmState == 10) {
        const int taken = TakePalletFromSection(load);
        if (taken) m_nArmState = held;
        return taken;
    }
    if (m_pLoad2 && !m_pLoad && m_nArmState2 == 10 && IsDoubleMode(m_nRelocationState)) {
        const int taken = TakePalletFromSection(load);
        if (taken) m_nArmState2 = held;
        return taken;
    }
    // No fork could take the pallet: forks at step 0 begin their stroke out, and 0 tells the
    // caller that the pallet was not taken.
    if (m_nArmState == 0) m_nArmState = 2;
    if (m_nArmState2 == 0) m_nArmState2 = 2;
    return 0;
}

int CGLBrelMultiCrane::AcceptLoadByArm(CGLElement* load) {
    if (!load) return 0;
    bool second;
    if (!m_pLoad2 && m_nJobState == 5) second = false;
    else if (m_pLoad2 && !m_pLoad && m_nJobState2 == 5 && IsDoubleMode(m_nRelocationState)) second = true;
    else return 0;
    const int taken = TakeLoadOntoArm(load, second);
    // The target cell is taken over after the pallet is on the arm, so a refused pallet does not
    // change the job.
    if (taken) TakeJobCellFromPickUp(second);
    return taken;
}
