// The double-fork crane's motion and transfers: the shipping start of each fork and its pick-up from
// the rack, the travel planning with the two forks one platform apart, the fork strokes and their
// sides, the transfer of both forks at once, the completions of a pick-up and a put-down by both
// forks, and the end of a cycle.
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "text/LogText.h"

namespace {

// Fork 2's fields use fork 1's key names with a 2 added: "m_strBarcode" becomes "m_strBarcode2".
CString Key(const char* name, bool second) { return second ? CString(name) + "2" : CString(name); }

// Banks 3 and 4 need the longer reach in MoveForkStroke.
bool IsBackBank(int bank) { return bank == 3 || bank == 4; }

// The side a fork pushes to from the bank it stands at: 1 for banks 2 and 4.
int SideOfBank(int bank) { return bank == 2 || bank == 4 ? 1 : 0; }

}  // namespace

// ---- Shipping start ------------------------------------------------------------------------------

int CGLBrelMultiCrane::StartRetrievalToIOSection(std::unique_ptr<CMessage>& job, bool second) {
    return second ? StartShipping2(job) : StartShipping(job);
}

int CGLBrelMultiCrane::StartShipping(std::unique_ptr<CMessage>& job) { return StartShippingFork(job, false); }
int CGLBrelMultiCrane::StartShipping2(std::unique_ptr<CMessage>& job) { return StartShippingFork(job, true); }

int CGLBrelMultiCrane::StartShippingFork(std::unique_ptr<CMessage>& job, bool second) {
    // The pallet and the station are settled first; the job pallet, the aim at the cell, phase 13
    // and the cell flag follow at the end, so that a fork is sent out only with both known.
    if (!job) return 0;
    auto* host = DynamicDownCast<CGLAutoWareHouseSIM>(GetWarehouseHost());
    // This fills the fork's target bank, bay and level, which the next lines read back.
    ReadForkCellDestination(*job, second);
    const int bank = second ? m_nTargetBank2 : m_nTargetBank;
    const int bay = second ? m_nTargetBay2 : m_nTargetBay;
    const int level = second ? m_nTargetLevel2 : m_nTargetLevel;
    const CString palletDestination = job->GetString(Key("m_strPalletDestination", second));
    const CString returnDestination = job->GetString(Key("m_strPalletReturnDestination", second));
    const CString barcode = job->GetString(Key("m_strBarcode", second));
    const CString group = job->GetString(Key("m_strGroup", second));
    (second ? m_nDepalletizeCount2 : m_nDepalletizeCount1) = job->GetInt(Key("m_nDepalltizeCount", second));
    const CString sortCode = job->GetString(Key("m_strShiwakeCode", second));
    const CString name = GetName();
    if (IsOutsideRack(bank, bay, level)) {
        DropArmJob(job, name + " CRANE_ERROR " + "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY", second);
        return 0;
    }
    if (host) {
        int confirmed = 0;
        CStringList labels;
        CString palletId;
        host->GetLocationLabels(m_nGroupNo, name, bank, bay, level, &confirmed, &labels, &palletId);
        // Only a stock that answered for the cell replaces its pallet; otherwise the pallet in the
        // cell is shipped as it is.
        if (confirmed == 1) {
            // The old pallet has to leave the four racks, its cell, its parent and the document
            // before CreateHostPalletAt fills the same cell again.
            if (CGLElement* present = FindStoredLoadAt(bank, bay, level)) {
                for (int side = 1; side <= 4; ++side) GetRackSide(side).RemoveValue(present);
                ClearCellLoad(bank, bay, level);
                present->SetParent(nullptr);
                if (CKorvexDoc* doc = GetDocument()) doc->RemoveElement(present, 0);
            }
            // A work without a barcode of its own ships the pallet under the identifier the stock holds.
            CreateHostPalletAt(bank, bay, level, barcode.IsEmpty() ? palletId : barcode, palletDestination,
                               returnDestination, labels);
        }
    }
    // The lookup comes after the replacement, so it finds a pallet just created as well as one
    // that was there before.
    CGLElement* pallet = FindRetrievalPalletOrDrop(job, name, bank, bay, level, second);
    if (!pallet) return 0;
    const CString destination = job->GetString(Key("m_strDestination", second));
    if (!destination.IsEmpty() && destination != "UNKNOWN") pallet->SetDestination(destination);
    if (!barcode.IsEmpty()) pallet->SetBarcode(barcode);
    if (!group.IsEmpty()) pallet->SetSectionName(group);
    // This comes after m_strDestination on purpose of order: with "A" there and "B" here the
    // pallet ends up with "B", and an empty value here leaves "A" standing.
    if (!palletDestination.IsEmpty()) pallet->SetDestination(palletDestination);
    if (!sortCode.IsEmpty()) pallet->SetShiwakeCode(sortCode);
    pallet->SetPurpose(job->GetInt(Key("m_nPurpose", second)));
    pallet->SetSequenceId(job->GetString(Key("BatchID", second)));
    CGLStock::CopyShipSequence(pallet, *job, second ? "2" : "");
    if (job->GetBool(Key("bBatchLast", second))) pallet->SetBatchLast(1);
    CGLElement*& station = second ? m_pIOSection2 : m_pIOSection;
    const CString sectionName = job->GetString(Key("m_strIOSecitionName", second));
    // Cleared first, so that a lookup without a result cannot leave the station of an earlier job
    // in place.
    station = nullptr;
    if (!sectionName.IsEmpty()) {
        station = FindIOSection(sectionName, 0);
    } else {
        int& exitNo = second ? m_nExitNo2 : m_nExitNo;
        int& phase = second ? m_nJobState2 : m_nJobState;
        SelectNextIOSection(exitNo, phase, &station);
    }
    // The message still belongs to the caller here; StartCycle logs and drops it when a single
    // job's start returns 0 and has kept it.
    if (!station) return 0;
    (second ? m_pJobPallet2 : m_pJobPallet) = pallet;
    // Phase 13, set next, is what TakeArmPallet, FinishDoublePickUp and PickUpWithBothForks look
    // for when the crane has arrived at the cell.
    AimForkAtCell(second, bay, level);
    (second ? m_nJobState2 : m_nJobState) = 13;
    SetCellFlag4(bank, bay, level, true);
    return 1;
}

// ---- Pick-up from the rack -----------------------------------------------------------------------

int CGLBrelMultiCrane::PickUpFromRack() { return PickUpFromRackFork(false); }
int CGLBrelMultiCrane::PickUpFromRack2() { return PickUpFromRackFork(true); }

int CGLBrelMultiCrane::PickUpFromRackFork(bool second) {
    // A reference to the member, so that clearing it on success makes a repeated call return 0 at
    // the next line instead of picking the same pallet twice.
    CGLElement*& pick = second ? m_pJobPallet2 : m_pJobPallet;
    if (!pick) return 0;
    CGLElement* pallet = pick;
    // Crosswise again: fork 2 loads into m_pLoad, fork 1 into m_pLoad2.
    CGLElement*& load = second ? m_pLoad : m_pLoad2;
    load = pallet;
    const int count = second ? m_nDepalletizeCount2 : m_nDepalletizeCount1;
    // The count goes to these two pallet types; a load of another type is picked up without one.
    if (auto* plain = DynamicDownCast<CGLPallet>(pallet)) plain->SetDepalletizeCount(count);
    else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(pallet)) bara->SetDepalletizeCount(count);
    // The logged bank is shifted by the start number: bank 2 with a start number of 5 is logged as
    // 6.
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(0, 1, this,
                             LogTextPickedUpAt(pallet->GetName(), m_strJobArea,
                                               pallet->GetBank() + GetBankStartNumber() - 1, pallet->GetBay(),
                                               pallet->GetLevel()));
    if (!CheckLoadLocation(pallet)) {
        load = nullptr;  // not in its cell: the fork stays empty, the pick load kept
        return 0;
    }
    AttachLoad(pallet);
    pick = nullptr;
    return 1;
}

// ---- Travel planning and fork strokes ------------------------------------------------------------

void CGLBrelMultiCrane::PlanMoveToTarget() {
    SetStopped(0);
    // The target is where the fork has to be, x where the crane has to stand. With a target of
    // 10.0, a platform length of 1.5 and m_bFork1HighBay set, the crane goes to 8.5.
    float x = m_fTravelTarget;
    if (m_bDoubleFork) {
        // In mode 7 with fork 2 loaded, the sections decide instead of m_bFork1HighBay: one shared
        // section keeps x at 10.0, two sections give 8.5.
        if (m_pLoad && m_nRelocationState == 7) {
            if (!m_bSameIOSection) x -= m_fCranePlatformLength;
        } else if (m_bFork1HighBay) {
            x -= m_fCranePlatformLength;
        }
    }
    SetDestinationForLift(m_fLiftTarget);
    m_TravelMotion.PlanMove(x);
    m_LiftMotion.PlanMove(m_fLiftTarget);
    // Both directions are taken from the position before the move, the travel one against the
    // corrected x and not the raw target.
    m_bLiftUp = m_fLiftPosition < m_fLiftTarget;
    m_bTravelForward = m_fTravelPosition < x;
    // The arrival flags fall with each new plan; left set, a pick-up or put-down would act at the
    // old place.
    m_bTravelArrived = m_bLiftArrived = 0;
}

void CGLBrelMultiCrane::PlanMoveToTarget2() {
    SetStopped(0);
    // Fork 2's shift mostly mirrors fork 1's: with m_bFork1HighBay set it stays at its target,
    // unless it is loaded and the sections differ. It plans on the same travel and lift motions as
    // PlanMoveToTarget, so the order of the two calls matters.
    float x = m_fTravelTarget2;
    if (!m_bFork1HighBay || (!m_bSameIOSection && m_pLoad)) x -= m_fCranePlatformLength;
    SetDestinationForLift(m_fLiftTarget2);
    m_TravelMotion.PlanMove(x);
    m_LiftMotion.PlanMove(m_fLiftTarget2);
    m_bTravelArrived2 = m_bLiftArrived2 = 0;
}

namespace {

// The stroke of a fork: half the reach, towards side 1 or (side 0) the other way, or back to 0.
float StrokeTarget(int out, int side, float reach) {
    // Going in ends at 0 whatever the side. Going out with a reach of 1.2 ends at -0.6 for side 0
    // and at 0.6 otherwise.
    if (!out) return 0.0f;
    return side == 0 ? -reach / 2 : reach / 2;
}

}  // namespace

int CGLBrelMultiCrane::MoveForkStroke(bool second, int out, int side, float* stroke, float* dt) {
    const int t = second ? m_nJobType2 : m_nCurrentMessageType;
    const bool loaded = (second ? m_pLoad : m_pLoad2) != nullptr;
    // The short reach is for the station side of a job: a type 2 fork that is still empty, or a
    // retrieval fork that is already loaded. The bank does not count there.
    const bool shortReach = (t == 2 && !loaded) || ((t == 3 || t == 6) && loaded);
    // With a separation of 1.4 and a base length of 1.0, bank 3 gives a reach of 2.4 and so a
    // stroke of 1.2; bank 1, or the short reach, gives 1.4 and 0.7.
    const float reach = !shortReach && IsBackBank(second ? m_nTransferBank2 : m_nTransferBank)
                            ? m_fRackSeperation + m_fCraneBaseLength
                            : m_fRackSeperation;
    return MoveTowardAtSpeed(*stroke, StrokeTarget(out, side, reach), m_fArmSpeed, *dt) ? 1 : 0;
}

int CGLBrelMultiCrane::MoveArmStroke(int out, int side, float* stroke, float* dt) {
    return MoveForkStroke(false, out, side, stroke, dt);
}

int CGLBrelMultiCrane::MoveSecondArmStroke(int out, int side, float* stroke, float* dt) {
    return MoveForkStroke(true, out, side, stroke, dt);
}

int CGLBrelMultiCrane::DecideArmSide(bool second) {
    const int t = second ? m_nJobType2 : m_nCurrentMessageType;
    const int phase = second ? m_nJobState2 : m_nJobState;
    const bool loaded = (second ? m_pLoad : m_pLoad2) != nullptr;
    const int byPhase = second ? GetSecondArmTransferSide(phase) : GetTransferSide(phase);
    const int byBank = SideOfBank(second ? m_nTransferBank2 : m_nTransferBank);
    // The side comes from the job phase or from the bank. A loaded type 2 fork in phase 15 goes by
    // its bank in arm mode 2 but by its phase in the other modes; an empty type 6 fork in phase 16
    // goes by its bank in both cases.
    const bool usePhase =
        m_nArmMode == 2
            ? ((t == 2 || t == 3 || t == 6) && phase < 15) || (t == 2 && !loaded) || t == 3 || (t == 6 && loaded) || t == 9
            : t == 2 || t == 3 || t == 9 || (t == 6 && loaded);
    return usePhase ? byPhase : byBank;
}

void CGLBrelMultiCrane::EndArmWork(bool second) {
    // The base class ends fork 2's work and that of the other arm modes. Fork 1 in mode 2 is ended
    // here: its step returns to 0 and the next action is released.
    if (second || m_nArmMode != 2) {
        CGLMultiCrane::EndArmWork(second);
        return;
    }
    m_bTwoArmActionList = 0;
    m_nArmState = 0;
    m_bActionDone = 1;
}

void CGLBrelMultiCrane::SetBothForkSides() {
    // Fork 1's message type decides for the pair. Which load is looked at depends on the arm mode:
    // fork 2's in mode 2, fork 1's otherwise.
    const int t = m_nCurrentMessageType;
    const bool loaded1 = m_pLoad2 != nullptr, loaded2 = m_pLoad != nullptr;
    if (m_nArmMode == 2) {
        if (((t == 2 || t == 3 || t == 6) && m_nJobState < 15) || (t == 2 && !loaded2)) {
            m_nArmSide = GetTransferSide(m_nJobState);
            m_nArmSide2 = GetSecondArmTransferSide(m_nJobState2);
            return;
        }
        if (t == 3 || (t == 6 && loaded2)) {
            m_nArmSide = GetSecondArmTransferSide(m_nJobState);
            m_nArmSide2 = GetSecondArmTransferSide(m_nJobState2);
            return;
        }
    } else if ((t == 2 && !loaded1) || t == 3 || (t == 6 && loaded1)) {
        m_nArmSide = GetTransferSide(m_nJobState);
        m_nArmSide2 = GetSecondArmTransferSide(m_nJobState2);
        return;
    }
    // The remaining cases go by fork 1's transfer bank, and both forks push the same way: bank 2
    // gives side 1 to both.
    m_nArmSide = m_nArmSide2 = SideOfBank(m_nTransferBank);
}

// ---- Transfer by both forks ----------------------------------------------------------------------

bool CGLBrelMultiCrane::StrokeBothForks(float& dt) {
    // The sides are set anew at each call, since they depend on phase and load. Only fork 1's
    // stroke is moved here; until it ends, the callers carry its position over to fork 2 with
    // FollowFork1.
    SetBothForkSides();
    return MoveArmStroke(m_bArmOut, m_nArmSide, &m_fArmPosition, &dt) != 0;
}

int CGLBrelMultiCrane::FollowFork1() {
    // Fork 2 moves as one with fork 1 while fork 1's lift or stroke is under way.
    m_fForkMotion2 = m_fForkMotion;
    m_bArmOut2 = m_bArmOut;
    m_nArmSide2 = m_nArmSide;
    m_fArmPosition2 = m_fArmPosition;
    return 1;
}

int CGLBrelMultiCrane::AdvanceDoubleTransfer(float& dt) {
    // Mode 1 lifts and lowers the forks around a stroke, mode 2 works a clamp instead. Another
    // mode moves nothing and returns 0.
    if (m_nArmMode == 1) return AdvanceDoubleTransferMode1(dt);
    if (m_nArmMode == 2) return AdvanceDoubleTransferMode2(dt);
    return 0;
}

int CGLBrelMultiCrane::AdvanceDoubleTransferMode1(float& dt) {
    // Fork 1's step drives the sequence for both. Empty forks go 2, 10 and, with a pallet reported
    // by a section, 6, 3, 7, 1. Loaded forks that start at 4 go 2, 5, 10 and, once emptied and set
    // to 3, end at 0.
    auto both = [this](int step) { m_nArmState = m_nArmState2 = step; };
    // The tests stand in this order so that a finished step runs on into its successor within the
    // same call: 4 into 2 into 5, and 6 into 3 into 7. Reordering them would cost an extra step at
    // each change.
    if (m_nArmState == 4) {
        if (!MoveForkLift(m_fForkMotion, dt, 1)) return FollowFork1();
        both(2);
    }
    if (m_nArmState == 6) {
        if (!MoveForkLift(m_fForkMotion, dt, 1)) return FollowFork1();
        both(3);
    }
    if (m_nArmState == 2) {
        if (!StrokeBothForks(dt)) return FollowFork1();
        m_nArmState2 = m_pLoad ? 5 : 10;
        // The out flags hold the direction of the next stroke: they are cleared when the way out
        // ends, so that step 3 draws the forks in, and set again after step 3.
        m_bArmOut2 = 0;
        m_nArmState = m_pLoad2 ? 5 : 10;
        m_bArmOut = 0;
    }
    if (m_nArmState == 3) {
        if (!StrokeBothForks(dt)) return FollowFork1();
        // The forks part here by their load: a loaded one still has to be lowered in step 7, an
        // empty one is finished at step 0 and reports the action done.
        for (bool second : {true, false}) {
            int& step = second ? m_nArmState2 : m_nArmState;
            if (second ? m_pLoad : m_pLoad2) {
                step = 7;
            } else {
                if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 9, this, LogTextStop("Crane"));
                step = 0;
                m_bActionDone = 1;
            }
        }
        m_bArmOut = m_bArmOut2 = 1;
    }
    if (m_nArmState == 5) {
        if (!MoveForkLift(m_fForkMotion, dt, 0)) return FollowFork1();
        both(10);
    }
    if (m_nArmState == 7) {
        if (!MoveForkLift(m_fForkMotion, dt, 0)) return FollowFork1();
        both(1);
        // Forks drawn in with pallets report the action done after lowering, not at the end of the
        // stroke.
        m_bActionDone = 1;
    }
    return 1;
}

int CGLBrelMultiCrane::AdvanceDoubleTransferMode2(float& dt) {
    // Without a lift the way is shorter: out in step 2, then an empty fork works its clamp in 9
    // before it waits at 10, while a loaded one waits at once.
    if (m_nArmState == 2) {
        if (!StrokeBothForks(dt)) return FollowFork1();
        m_nArmState2 = m_pLoad ? 10 : 9;
        m_nArmState = m_pLoad2 ? 10 : 9;
        m_bArmOut = m_bArmOut2 = 0;
    }
    if (m_nArmState == 3) {
        if (!StrokeBothForks(dt)) return FollowFork1();
        // A loaded fork is finished as soon as it is in and rests at step 1; an empty one first
        // moves its clamp back in step 8 and ends at 0.
        for (bool second : {true, false}) {
            int& step = second ? m_nArmState2 : m_nArmState;
            if (second ? m_pLoad : m_pLoad2) {
                step = 1;
                m_bActionDone = 1;
            } else {
                step = 8;
            }
        }
        m_bArmOut = m_bArmOut2 = 1;
    }
    if (m_nArmState == 9) {
        if (!MoveForkClamp(m_fForkMotion, dt, 0)) return FollowFork1();
        m_nArmState = m_nArmState2 = 10;
    }
    if (m_nArmState == 8) {
        if (!MoveForkClamp(m_fForkMotion, dt, 1)) return FollowFork1();
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 9, this, LogTextStop("Crane"));
        m_nArmState = m_nArmState2 = 0;
        m_bActionDone = 1;
    }
    return 1;
}

// ---- Pick-up completions -------------------------------------------------------------------------

bool CGLBrelMultiCrane::AimBothForksAtStations() {
    // With a station missing the targets stay untouched, and the callers plan no move.
    if (!m_pIOSection || !m_pIOSection2) return false;
    // The pallet lengths enter the offsets, so the pick-ups have to come before this call; an
    // empty fork counts with length 0.
    m_fTravelTarget2 = ComputeTransferOffset(m_pIOSection2, 2, m_pLoad ? m_pLoad->GetLength() : 0.0f);
    m_fTravelTarget = ComputeTransferOffset(m_pIOSection, 1, m_pLoad2 ? m_pLoad2->GetLength() : 0.0f);
    // The lift goes to the top of the station, measured from the crane's base: Y 0.2 plus height
    // 0.6 minus base 0.3 gives 0.5.
    m_fLiftTarget2 = m_pIOSection2->GetY() + m_pIOSection2->GetHeight() - m_fCraneBaseHeight;
    m_fLiftTarget = m_pIOSection->GetY() + m_pIOSection->GetHeight() - m_fCraneBaseHeight;
    return true;
}

int CGLBrelMultiCrane::TakeArmPallet(bool second) {
    const int phase = second ? m_nJobState2 : m_nJobState;
    // Phase 13, the pick-up from a cell for shipping, is handled here; the base class handles the
    // other phases.
    if (phase != 13) return CGLMultiCrane::TakeArmPallet(second);
    if (!(second ? HaveSecondArmAxesArrived() : HaveAxesArrived())) return 0;
    CGLElement* pick = second ? m_pJobPallet2 : m_pJobPallet;
    // While the transfer is still under way the method returns 1 and is expected again in the next
    // step, with the arm's length following the pallet.
    if (StartArmTake(second)) {
        if (pick) m_fArmLoadLength = GetLoadSpan(pick);
        return 1;
    }
    if (!TakeFromCellOnArm(second)) return 0;
    (second ? m_nJobState2 : m_nJobState) = 14;
    CGLElement* station = second ? m_pIOSection2 : m_pIOSection;
    if (!station) return 0;
    CGLElement* load = second ? m_pLoad : m_pLoad2;
    float x = ComputeTransferOffset(station, second ? 2 : 1, load ? load->GetLength() : 0.0f);
    // A retrieval cycle of one fork to a station of two places sets its pallet down one platform
    // further along, the place its fork faces.
    auto* section = DynamicDownCast<CGLIOSection2>(station);
    // This covers fork 1's pick-up action 2 in mode 3 and fork 2's action 5 in mode 7. With x at
    // 10.0 and a platform length of 1.5 the target becomes 11.5 when m_bFork1HighBay is set,
    // otherwise 8.5.
    const int type = second ? m_nJobType2 : m_nCurrentMessageType;
    if (type == 3 && m_nCurrentAction == (second ? 5 : 2) && m_nRelocationState == (second ? 7 : 3) && load &&
        section && section->GetWorkCount() >= 2)
        x += m_bFork1HighBay ? m_fCranePlatformLength : -m_fCranePlatformLength;
    (second ? m_fTravelTarget2 : m_fTravelTarget) = x;
    (second ? m_fLiftTarget2 : m_fLiftTarget) = station->GetY() + station->GetHeight() - m_fCraneBaseHeight;
    // The plan reads the fork's travel and lift targets, so it has to follow the two assignments
    // above.
    if (second) PlanMoveToTarget2();
    else PlanMoveToTarget();
    (second ? m_nArmState2 : m_nArmState) = 3;
    return 0;
}

int CGLBrelMultiCrane::FinishDoublePickUp() {
    if (!HaveAxesArrived()) return 0;
    auto refresh = [this] {
        // Fork 1's span is written last and stands when both job pallets are there.
        if (m_pJobPallet2) m_fArmLoadLength = GetLoadSpan(m_pJobPallet2);
        if (m_pJobPallet) m_fArmLoadLength = GetLoadSpan(m_pJobPallet);
    };
    // While both forks' transfers are under way, the arm's load length follows their pallets.
    auto stillTaking = [this, &refresh] {
        // Both calls are made before the test, so that && cannot keep fork 2 from advancing its
        // transfer. The pick-up goes on as soon as one of the two no longer reports progress.
        const bool first = StartTakeTransfer();
        const bool second = PrepareSecondArmLoad() != 0;
        if (!(first && second)) return false;
        if (m_pJobPallet && m_pJobPallet2) refresh();
        return true;
    };
    // Both forks take their pallets from the rack (the second tries even when the first fails).
    auto pickedUpBoth = [this] {
        const bool first = PickUpFromRack() != 0;
        const bool second = PickUpFromRack2() != 0;
        return first && second;
    };
    if (m_nJobState == 12 && m_nJobState2 == 12) {
        if (stillTaking()) return 1;
        m_nJobState = m_nJobState2 = 6;
        CGLElement* pallet1 = m_pJobPallet;
        CGLElement* pallet2 = m_pJobPallet2;
        // A transfer for phase 12 can end without both pallets at hand, and the code below uses
        // both pointers untested.
        if (!pallet1 || !pallet2) return 0;
        m_pLoad2 = pallet1;
        m_pLoad = pallet2;
        CKorvexDoc* doc = GetDocument();
        for (CGLElement* pallet : {pallet2, pallet1}) {
            pallet->SetTypeFlag(0);
            if (doc) doc->LogElementEvent(0, 1, this, LogTextPickedUp(pallet->GetName()));
        }
        if (!CheckLoadLocation(pallet1) || !CheckLoadLocation(pallet2)) return 0;
        AttachLoad(pallet1);
        AttachLoad(pallet2);
        // Bank, bay and level have to be nonzero for both forks before the pallets get their cells
        // and a move is planned.
        if (m_nTargetBank && m_nTargetBay && m_nTargetLevel && m_nTargetBank2 && m_nTargetBay2 && m_nTargetLevel2) {
            pallet1->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
            pallet2->SetBankBayLevel(m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2);
            m_fTravelTarget2 = m_fTravelTarget = GetCellTravelTarget();
            m_fLiftTarget2 = GetLevelBase(m_nTargetLevel2) - m_fCraneBaseHeight;
            m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
            SetStopped(0);
            // Both plans go to the same motions, so fork 1's is given last and is the one that
            // stands; the other two completions in this method keep the same order.
            PlanMoveToTarget2();
            PlanMoveToTarget();
            m_pJobPallet = m_pJobPallet2 = nullptr;
            // Step 3 makes AdvanceDoubleTransfer draw both forks in with their pallets.
            m_nArmState = m_nArmState2 = 3;
        }
        return 0;
    }
    if (m_nJobState == 13 && m_nJobState2 == 13) {
        if (stillTaking()) return 1;
        if (!pickedUpBoth()) return 0;
        m_nJobState = m_nJobState2 = 14;
        if (AimBothForksAtStations()) {
            PlanMoveToTarget2();
            PlanMoveToTarget();
            m_nArmState = m_nArmState2 = 3;
        }
        return 0;
    }
    const auto moving = [](int phase) { return phase == 15 || phase == 16; };
    if (moving(m_nJobState) && moving(m_nJobState2)) {
        if (stillTaking()) return 1;
        if (!pickedUpBoth()) return 0;
        // Here each fork aims at its own bay and level, unlike the armless path in
        // PickUpWithBothForks. The phases stay at 15 or 16, and the put-down recognizes its turn
        // by both forks being loaded.
        m_fTravelTarget = float(m_nTargetBay) * m_fRackCellLength;
        m_fTravelTarget2 = float(m_nTargetBay2) * m_fRackCellLength;
        m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
        m_fLiftTarget2 = GetLevelBase(m_nTargetLevel2) - m_fCraneBaseHeight;
        PlanMoveToTarget2();
        PlanMoveToTarget();
        // Two forks in phase 15 go on under mode 1, while phase 16 keeps the mode it has.
        if (m_nJobState == 15 && m_nJobState2 == 15) m_nRelocationState = 1;
        m_nArmState = m_nArmState2 = 3;
    }
    return 0;
}

// ---- Put-down completion -------------------------------------------------------------------------

bool CGLBrelMultiCrane::StoreBothPallets(bool fork2First) {
    // Both forks have to be loaded: the pallets are used without a null test, and the callers
    // check this first.
    CGLElement* pallet1 = m_pLoad2;
    CGLElement* pallet2 = m_pLoad;
    auto inRacks = [](CGLElement* pallet) { return pallet->GetBank() >= 1 && pallet->GetBank() <= 4; };
    // Both banks checked first: a retry never stores a pallet twice.
    if (!inRacks(pallet1) || !inRacks(pallet2)) return false;
    int stored1 = 0, stored2 = 0;
    // The caller chooses the order: the arm's put-down stores fork 2's pallet first, the armless
    // one fork 1's.
    if (fork2First) stored2 = StorePalletByBank(pallet2);
    stored1 = StorePalletByBank(pallet1);
    if (!fork2First) stored2 = StorePalletByBank(pallet2);
    auto finish = [&](bool second) {
        // The report comes before the fork is cleared; the pallets are held in locals, so the
        // order does not lose them.
        ReportFinish("FinishStoring", second ? pallet2 : pallet1);
        if (second) {
            ClearSecondArm();
            return;
        }
        // The move back of an exchange ends the relocation once fork 2 is done too.
        if (m_nJobState == 16 && m_nJobState2 == 0) m_nRelocationState = 0;
        ClearFirstArm();
    };
    // With fork2First the loop runs fork 2, then fork 1, so that fork 1's test of m_nJobState2
    // comes after fork 2 was cleared. A fork whose rack returned 0 is not cleared.
    for (bool second : {fork2First, !fork2First})
        if (second ? stored2 : stored1) finish(second);
    // True says that both banks were in range, not that both racks took their pallet.
    return true;
}

int CGLBrelMultiCrane::FinishDoublePutDown() {
    if (!HaveAxesArrived()) return 0;
    auto inProgress = [this] {
        // As in the pick-up, both transfers are advanced before their results are combined.
        const bool first = StartPutTransfer();
        const bool second = PrepareSecondArmUnload() != 0;
        return first && second;
    };
    const bool bothLoaded = m_pLoad2 && m_pLoad;
    const auto moving = [](int phase) { return phase == 15 || phase == 16; };
    if (m_nJobState == 6 && m_nJobState2 == 6 && bothLoaded) {
        if (inProgress()) return 1;
        // Step 3 follows the storing, so the forks are drawn in only after the pallets have been
        // given to the racks.
        if (StoreBothPallets(true)) m_nArmState = m_nArmState2 = 3;
        return 1;
    }
    if (m_nJobState == 14 && m_pIOSection && m_pLoad2 &&
        ((m_nJobState2 == 14 && m_pIOSection2 && m_pLoad) || (m_nJobState2 == 0 && !m_pLoad))) {
        // Fork 2's pallet (while it still has one) and then fork 1's, onto fork 1's station; a
        // pallet the station refuses stays on its fork, the fork out, and is offered again.
        CGLElement* station = m_pIOSection;
        // The room is tested ahead of inProgress, so a station without enough space does not start
        // the strokes. The pallet has to be shorter than the space, not equal to it.
        if (!(m_pLoad2->GetLength() < station->GetEntrySpace(this, nullptr))) return 1;
        if (inProgress()) return 1;
        if (m_pLoad && !HandForkPalletTo(true, station)) return 1;
        if (!HandForkPalletTo(false, station)) return 1;
        // This is reached after both forks have handed over, in one step or in several; until then
        // the forks stay out.
        m_nArmState = m_nArmState2 = 3;
        return 1;
    }
    if (moving(m_nJobState) && moving(m_nJobState2) && bothLoaded) {
        if (inProgress()) return 1;
        // StoreBothPallets checks and picks the racks by the pallets' own banks, so the target
        // cells have to be set before it.
        m_pLoad2->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
        m_pLoad->SetBankBayLevel(m_nTargetBank2, m_nTargetBay2, m_nTargetLevel2);
        if (StoreBothPallets(true)) m_nArmState = m_nArmState2 = 3;
        return 1;
    }
    // Both forks are empty in phase 5, waiting for pallets, so the crane stands still.
    if (m_nJobState == 5 && m_nJobState2 == 5 && !m_pLoad2 && !m_pLoad) SetStopped(1);
    return 0;
}

// ---- End of a cycle ------------------------------------------------------------------------------

int CGLBrelMultiCrane::FinishActionList() {
    // The base class ends the cycle first. After that m_bFork1HighBay returns to 1, the value that
    // MarkAdjacentPair and the travel plans find unless the next cycle changes it.
    CGLMultiCrane::FinishActionList();
    m_nShelfCheck = 0;
    m_bFork1HighBay = 1;
    return 1;
}
