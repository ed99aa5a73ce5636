// The start of each arm's job: the cell read, the pallet and exit chosen or confirmed, the arm's job
// state, targets and cell reservation; the arms' strokes and the second arm's axes.
#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

namespace {

// Empty text and the word UNKNOWN both count as no name: the pallet is then looked up by its cell
// and keeps the destination it has.
bool IsNamed(const CString& name) { return !name.IsEmpty() && name != "UNKNOWN"; }

// A message key of the first job, or its twin of the second job.
CString Key(const char* name, bool second) { return second ? CString(name) + "2" : CString(name); }

}  // namespace

// Ends a start that cannot run: logs the reason, resets the arm's job state, forgets its exit and
// frees the message. job is null on return, so callers must not read it again. Targets and the
// pending pallet stay; ClearArm is what wipes those.
void CGLMultiCrane::DropArmJob(std::unique_ptr<CMessage>& job, const CString& text, bool second) {
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 12, this, text);
    if (second) m_nJobState2 = 0, m_pIOSection2 = nullptr;
    else m_nJobState = 0, m_pIOSection = nullptr;
    job.reset();
}

CGLElement* CGLMultiCrane::FindRetrievalPalletOrDrop(std::unique_ptr<CMessage>& job, const CString& name, int bank,
                                                     int bay, int level, bool second) {
    CGLElement* pallet = FindStoredLoadAt(bank, bay, level);
    if (!pallet) {
        if (CGLElement* held = GetCellLoad(bank, bay, level)) LogPalletLocation(held, 2);
        else LogCellLocation(bank, bay, level, 2);
        DropArmJob(job, name + " No Shipping Pallet  " + "at GET_ELEMENT_FROM_RACK_FOR_EXIT", second);
    }
    return pallet;
}

// A null job counts as started. The type is stored before the start because the first arm's stroke
// and side choice read m_nCurrentMessageType while the job runs.
bool CGLMultiCrane::StartJob(std::unique_ptr<CMessage>& job) {
    if (!job) return 1;
    m_nCurrentMessageType = job->GetInt("m_nMessageType");
    return StartArmJob(job, m_nCurrentMessageType, false);
}

// Reads the keys ending in 2 from the message StartJob has just used, which works because a
// successful first start leaves the message with the caller.
int CGLMultiCrane::StartSecondArmJob(std::unique_ptr<CMessage>& job) {
    if (!job) return 1;
    m_nJobType2 = job->GetInt("m_nMessageType2");
    return StartArmJob(job, m_nJobType2, true);
}

int CGLMultiCrane::StartArmJob(std::unique_ptr<CMessage>& job, int type, bool second) {
    switch (type) {
    case 3: return StartRetrievalToAnyExit(job, second) ? 1 : 0;
    case 6: return StartRetrievalToIOSection(job, second) ? 1 : 0;
    case 2: return (second ? StartStoringJob2(job) : StartStoringJob(job)) ? 1 : 0;
    // The last argument is the job state kept through the relocation: type 9 runs as 15, type 10
    // as 16. On the fork path 15 sets m_nRelocationState at the take and 16 can reset it at the
    // put.
    case 9: return StartRelocationJob(job, second, 15);
    case 10: return StartRelocationJob(job, second, 16);
    default: return 1;  // no start of its own: nothing moves
    }
}

// State 5 waits for a pallet at the entry, so the travel and lift targets come from the message's
// destination. The storage cell is parked in m_nJobBank, m_nJobBay and m_nJobLevel until
// TakeLoadOntoArm writes it to the pallet and aims the arm at it.
int CGLMultiCrane::StartStoringJob(std::unique_ptr<CMessage>& job) {
    m_nJobState = 5;
    m_fArmLoadLength = float(job->GetFloat("PalletSize"));
    m_fTravelTarget = GetMessageTravelTarget(*job, true);
    // Lift targets count from the crane's base: a destination height of 2.5 with a base height of
    // 0.5 gives 2.0.
    m_fLiftTarget = float(job->GetFloat("m_fYDestination")) - m_fCraneBaseHeight;
    SetDestination(job->GetString("m_strDestinationElementName"));
    m_nReserved3 = job->GetInt("m_nCraneEntryNo");
    SetStopped(0);
    m_nJobBank = job->GetInt("m_nBank"), m_nJobBay = job->GetInt("m_nBay"), m_nJobLevel = job->GetInt("m_nLevel");
    return 1;
}

int CGLMultiCrane::StartStoringJob2(std::unique_ptr<CMessage>& job) {
    m_nJobState2 = 5;
    m_fArmLoadLength = float(job->GetFloat("PalletSize2"));
    m_fTravelTarget2 = GetMessageTravelTarget(*job, false);
    m_fLiftTarget2 = float(job->GetFloat("m_fYDestination2")) - m_fCraneBaseHeight;
    m_strJobDestination2 = job->GetString("m_strDestinationElementName2");
    m_nEntryNo2 = job->GetInt("m_nCraneEntryNo2");
    SetStopped(0);
    m_nJobBank2 = job->GetInt("m_nBank2"), m_nJobBay2 = job->GetInt("m_nBay2"), m_nJobLevel2 = job->GetInt("m_nLevel2");
    return 1;
}

// The job decides what the two cells mean. A retrieval takes its pallet from the destination cell;
// a relocation takes it from the original cell and puts it into the destination cell.
void CGLMultiCrane::ReadCellDestination(const CMessage& job) {
    m_nTargetBank = job.GetInt("m_nCraneBankDestination");
    m_nTargetBay = job.GetInt("m_nCraneBayDestination");
    m_nTargetLevel = job.GetInt("m_nCraneLevelDestination");
    m_nSourceBank = job.GetInt("m_nCraneBankOriginal");
    m_nSourceBay = job.GetInt("m_nCraneBayOriginal");
    m_nSourceLevel = job.GetInt("m_nCraneLevelOriginal");
}

void CGLMultiCrane::ReadSecondCellDestination(const CMessage& job) {
    m_nTargetBank2 = job.GetInt("m_nCraneBankDestination2");
    m_nTargetBay2 = job.GetInt("m_nCraneBayDestination2");
    m_nTargetLevel2 = job.GetInt("m_nCraneLevelDestination2");
    m_nSourceBank2 = job.GetInt("m_nCraneBankOriginal2");
    m_nSourceBay2 = job.GetInt("m_nCraneBayOriginal2");
    m_nSourceLevel2 = job.GetInt("m_nCraneLevelOriginal2");
}

// Sets targets without planning a motion. Bay 3 with cells 1.2 long gives a travel target of 3.6;
// a level base of 4.0 and a crane base height of 0.5 give a lift target of 3.5.
void CGLMultiCrane::AimForkAtCell(bool second, int bay, int level) {
    (second ? m_fTravelTarget2 : m_fTravelTarget) = float(bay) * m_fRackCellLength;
    (second ? m_fLiftTarget2 : m_fLiftTarget) = GetLevelBase(level) - m_fCraneBaseHeight;
}

void CGLMultiCrane::ReadForkCellDestination(const CMessage& job, bool second) {
    if (second) ReadSecondCellDestination(job);
    else ReadCellDestination(job);
}

int CGLMultiCrane::TakeLoadFromRack(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue) {
    return TakeLoadFromRackFor(bank, bay, level, job, requeue, false);
}

int CGLMultiCrane::TakeLoadFromRack2(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue) {
    return TakeLoadFromRackFor(bank, bay, level, job, requeue, true);
}

// Without an exit and with requeue 1, the arm is cleared and the message moves back to the job
// list, leaving job null. With another requeue value the message stays with the caller and the arm
// is not cleared.
bool CGLMultiCrane::SelectArmExit(std::unique_ptr<CMessage>& job, int requeue, bool second) {
    int& jobState = second ? m_nJobState2 : m_nJobState;
    int& exitNo = second ? m_nExitNo2 : m_nExitNo;
    CGLElement* chosen = nullptr;
    if (!SelectNextIOSection(exitNo, jobState, &chosen)) {
        if (requeue == 1) {
            if (second) ClearSecondArm();
            else ClearFirstArm();
            AddJob(std::move(job));
        }
        return false;
    }
    (second ? m_pIOSection2 : m_pIOSection) = chosen;
    return true;
}

// Settles which cell the arm empties. The pointers bring in the cell the job names and take back
// the one chosen; for a job without a cell the barcode comes first, then a random pick, then the
// searches for a free one. With requeue 1, a return of 0 means the job is already dropped or
// requeued.
int CGLMultiCrane::TakeLoadFromRackFor(int* bank, int* bay, int* level, std::unique_ptr<CMessage>& job, int requeue,
                                       bool second) {
    const CString name = GetName();
    const CString where = "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY";
    const CString whereOfArm = second ? where + "2" : where;
    if (!SelectArmExit(job, requeue, second)) return 0;
    if (IsOutsideRack(*bank, *bay, *level)) {
        DropArmJob(job, name + " CRANE_ERROR " + whereOfArm, second);
        return 0;
    }
    // Zero in all three means that the job names no cell. Bank 2, bay 5, level 3 goes back
    // unchanged; whether a pallet stands there is left to the caller's lookup.
    if (*bank != 0 || *bay != 0 || *level != 0) return 1;
    const CString barcode = job->GetString(Key("m_strBarcode", second));
    if (barcode != "UNKOWN" && !barcode.IsEmpty()) {
        CGLElement* stored = FindStoredLoadByBarcode(barcode);
        // A barcode is binding: if no stored load carries it, the job is dropped rather than given
        // another pallet.
        if (!stored) {
            DropArmJob(job, name + " No Shipping Pallet  " + "-barcode-" + barcode + whereOfArm, second);
            return 0;
        }
        *bank = stored->GetBank(), *bay = stored->GetBay(), *level = stored->GetLevel();
        return 1;
    }
    CGLElement* stored = PickRandomRackSide();
    if (!stored) {
        DropArmJob(job, name + " No Shipping Pallet  " + where, second);
        return 0;
    }
    // The random pick is a proposal. If its cell is not free, the two searches below get their
    // turn.
    if (IsCellFree(stored->GetBank(), stored->GetBay(), stored->GetLevel())) {
        *bank = stored->GetBank(), *bay = stored->GetBay(), *level = stored->GetLevel();
        return 1;
    }
    if (CGLElement* free = FindFreeStoredLoad()) {
        *bank = free->GetBank(), *bay = free->GetBay(), *level = free->GetLevel();
        return 1;
    }
    // Locals, so that a failed search leaves the caller's cell as it was.
    int b = 0, y = 0, l = 0;
    if (FindFreeRetrievalCell(&b, &y, &l)) {
        *bank = b, *bay = y, *level = l;
        return 1;
    }
    DropArmJob(job, name + " No Shipping Pallet  " + where, second);
    return 0;
}

bool CGLMultiCrane::StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& job) {
    return StartRetrievalToAnyExit(job, false);
}

int CGLMultiCrane::StartRetrievalToAnyExitJob2(std::unique_ptr<CMessage>& job) {
    return StartRetrievalToAnyExit(job, true);
}

int CGLMultiCrane::StartRetrievalToAnyExit(std::unique_ptr<CMessage>& job, bool second) {
    ReadForkCellDestination(*job, second);
    int& bank = second ? m_nTargetBank2 : m_nTargetBank;
    int& bay = second ? m_nTargetBay2 : m_nTargetBay;
    int& level = second ? m_nTargetLevel2 : m_nTargetLevel;
    const int found =
        second ? TakeLoadFromRack2(&bank, &bay, &level, job, 1) : TakeLoadFromRack(&bank, &bay, &level, job, 1);
    if (!found) return 0;
    const CString palletName = job->GetString(Key("m_strPalletName", second));
    CGLElement* pallet = IsNamed(palletName) ? FindStoredLoadByName(palletName) : FindStoredLoadAt(bank, bay, level);
    if (!pallet) {
        DropArmJob(job, GetName() + " No Shipping Pallet  " + "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY" + (second ? "2" : ""),
                   second);
        return 0;
    }
    (second ? m_pJobPallet2 : m_pJobPallet) = pallet;
    (second ? m_strJobPalletName2 : m_strJobPalletName) = palletName;
    const CString destination = job->GetString(Key("m_strDestination", second));
    if (IsNamed(destination)) pallet->SetDestination(destination);
    AimForkAtCell(second, bay, level);
    // Set last, after every return that drops or requeues the job, so that a failed start leaves
    // no flag on the cell.
    SetCellFlag4(bank, bay, level, true);
    return 1;
}

int CGLMultiCrane::StartRetrievalToIOSectionJob(std::unique_ptr<CMessage>& job) {
    return StartRetrievalToIOSection(job, false);
}

int CGLMultiCrane::StartRetrievalToIOSectionJob2(std::unique_ptr<CMessage>& job) {
    return StartRetrievalToIOSection(job, true);
}

// Starts a job that names its cell and its exit. With a warehouse host, the pallet in the cell is
// replaced by one built from the host's answer; without one, the pallet already there is used. The
// exit is looked up last, since lacking it is the one failure that requeues the job.
int CGLMultiCrane::StartRetrievalToIOSection(std::unique_ptr<CMessage>& job, bool second) {
    ReadForkCellDestination(*job, second);
    const int bank = second ? m_nTargetBank2 : m_nTargetBank;
    const int bay = second ? m_nTargetBay2 : m_nTargetBay;
    const int level = second ? m_nTargetLevel2 : m_nTargetLevel;
    const CString palletDestination = job->GetString(Key("m_strPalletDestination", second));
    const CString barcode = job->GetString(Key("m_strBarcode", second));
    const CString group = job->GetString(Key("m_strGroup", second));
    const CString name = GetName();
    if (IsOutsideRack(bank, bay, level)) {
        DropArmJob(job, name + " CRANE_ERROR " + "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY", second);
        return 0;
    }
    if (auto* host = static_cast<CGLAutoWareHouseSIM*>(GetWarehouseHost())) {
        int confirmed = 0;
        CStringList labels;
        CString palletId;
        host->GetLocationLabels(m_nGroupNo, name, bank, bay, level, &confirmed, &labels, &palletId);
        CKorvexDoc* doc = GetDocument();
        // The old pallet goes even if the host then refuses the start. It is unhooked from rack
        // side, cell and parent before RemoveElement, so that none of them still refers to it when
        // the document removes it.
        if (CGLElement* present = FindStoredLoadAt(bank, bay, level)) {
            GetRackSide(present->GetBank()).RemoveValue(present);
            ClearCellLoad(bank, bay, level);
            present->SetParent(nullptr);
            if (doc) doc->RemoveElement(present, 0);
        }
        // The bank in the text is m_nBankStartNumber + bank - 1: start number 5 and local bank 2
        // show as 6.
        if (confirmed != 1) {
            // A start the host does not confirm can never run: dropped with its reason, not lost.
            DropArmJob(job,
                       name + " Location Not Confirmed " +
                           FormatLocationName(m_nBankStartNumber + bank - 1, bay, level) +
                           " at GET_ELEMENT_FROM_RACK_TO_IOSECTION",
                       second);
            return 0;
        }
        // A work without a barcode of its own ships the pallet under the identifier the stock holds.
        CreateHostPalletAt(bank, bay, level, barcode.IsEmpty() ? palletId : barcode, palletDestination, group,
                           labels);
    }
    CGLElement* pallet = FindRetrievalPalletOrDrop(job, name, bank, bay, level, second);
    if (!pallet) return 0;
    (second ? m_pJobPallet2 : m_pJobPallet) = pallet;
    const CString destination = job->GetString(Key("m_strDestination", second));
    if (IsNamed(destination)) pallet->SetDestination(destination);
    if (!barcode.IsEmpty()) pallet->SetBarcode(barcode);
    if (auto* bara = dynamic_cast<CGLPalletOfBara*>(pallet); bara && !group.IsEmpty()) bara->SetGroupText(group);
    CGLElement* section = FindNamedIOSection(*job, job->GetString(Key("m_strIOSecitionName", second)));
    if (!section) {
        // No section now: the job waits on the job list rather than being lost.
        if (second) ClearSecondArm();
        else ClearFirstArm();
        // The arm's target and pending pallet are wiped by now, so the next try reads them from
        // the message again; with a host it also replaces the pallet made here.
        AddJob(std::move(job));
        return 0;
    }
    (second ? m_pIOSection2 : m_pIOSection) = section;
    AimForkAtCell(second, bay, level);
    (second ? m_nJobState2 : m_nJobState) = 13;
    SetCellFlag4(bank, bay, level, true);
    return 1;
}

// Aims at the original cell, where the pallet has to be fetched; HeadForArmTarget turns to the
// destination cell after the take. It neither drops nor requeues the job and sets no cell flag.
int CGLMultiCrane::StartRelocationJob(std::unique_ptr<CMessage>& job, bool second, int state) {
    ReadForkCellDestination(*job, second);
    const int bank = second ? m_nSourceBank2 : m_nSourceBank;
    const int bay = second ? m_nSourceBay2 : m_nSourceBay;
    const int level = second ? m_nSourceLevel2 : m_nSourceLevel;
    (second ? m_pJobPallet2 : m_pJobPallet) = FindStoredLoadAt(bank, bay, level);
    AimForkAtCell(second, bay, level);
    (second ? m_nJobState2 : m_nJobState) = state;
    return 1;
}

int CGLMultiCrane::StartRelocationOutJob(std::unique_ptr<CMessage>& job) { return StartRelocationJob(job, false, 15); }
int CGLMultiCrane::StartRelocationOutJob2(std::unique_ptr<CMessage>& job) { return StartRelocationJob(job, true, 15); }
int CGLMultiCrane::StartRelocationBackJob(std::unique_ptr<CMessage>& job) { return StartRelocationJob(job, false, 16); }
int CGLMultiCrane::StartRelocationBackJob2(std::unique_ptr<CMessage>& job) { return StartRelocationJob(job, true, 16); }

// The load is attached before CheckLoadLocation runs. A failed check detaches it but leaves
// m_pJobPallet2 set, so that a later step can try again.
int CGLMultiCrane::TakeSecondArmPallet() {
    if (!m_pJobPallet2) return 0;
    CGLElement* pallet = m_pJobPallet2;
    SetLoad(pallet);
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(0, 1, this,
                             " Picked Up " + pallet->GetName() + "," +
                                 FormatLocationName(m_nBankStartNumber + pallet->GetBank() - 1, pallet->GetBay(),
                                                    pallet->GetLevel()));
    if (!CheckLoadLocation(pallet)) {
        SetLoad(nullptr);
        return 0;
    }
    m_pJobPallet2 = nullptr;
    return 1;
}

// Asked before a put: 1 means that the fork is still busy, 0 that the pallet may change hands.
// State 10 is the fork out and ready; without mode 1 or 2 there is no stroke to wait for.
int CGLMultiCrane::PrepareSecondArmUnload() {
    if (m_nArmState2 == 10) return 0;
    if (m_nArmMode == 1) {
        // The sequence starts from state 1, loaded and drawn in. Other states stay as they are, so
        // calls repeated in each step do not restart it.
        if (m_nArmState2 == 1) m_nArmState2 = 4;
        return 1;
    }
    if (m_nArmMode == 2) {
        m_nArmState2 = 2;
        return 1;
    }
    return 0;
}

int CGLMultiCrane::PrepareSecondArmLoad() {
    if (m_nArmState2 == 10) return 0;
    // In mode 2, state 9 is the clamp working with the fork already out; setting 2 there would
    // throw it back to the stroke.
    if (!(m_nArmMode == 2 && m_nArmState2 == 9)) m_nArmState2 = 2;
    return 1;
}

// Drives the stroke to its reach or back to 0. The transfer sequences move to their next state on
// a non-zero result. Side 0 reaches to the negative.
int CGLMultiCrane::MoveStroke(int out, int side, float* stroke, float* dt, int jobType, int action, int bank) {
    // The short reach serves the end of the job away from the rack: the take of a storing job and
    // the put of a retrieval. The transfer bank may be 3 or 4 then and must not lengthen the
    // stroke.
    const bool shortReach = (jobType == 2 && action == 2) || ((jobType == 3 || jobType == 6) && action == 3);
    const bool backBank = bank == 3 || bank == 4;
    // With a separation of 4 and a base length of 2, banks 3 and 4 need (4 + 2) / 2 = 3, the
    // others 4 / 2 = 2.
    const float reach = backBank && !shortReach ? (m_fRackSeperation + m_fCraneBaseLength) / 2 : m_fRackSeperation / 2;
    float target = out ? reach : 0.0f;
    if (out && side == 0) target = -target;
    return MoveTowardAtSpeed(*stroke, target, m_fArmSpeed, *dt) ? 1 : 0;
}

int CGLMultiCrane::MoveArmStroke(int out, int side, float* stroke, float* dt) {
    return MoveStroke(out, side, stroke, dt, m_nCurrentMessageType, m_nCurrentAction, m_nTransferBank);
}

int CGLMultiCrane::MoveSecondArmStroke(int out, int side, float* stroke, float* dt) {
    return MoveStroke(out, side, stroke, dt, m_nJobType2, m_nCurrentAction2, m_nTransferBank2);
}

// Bay 3 with cells 2 long and a platform 4 long gives 6 - 1 + 2 = 7. An arm mode outside 0 to 2
// gives 0.
float CGLMultiCrane::GetSecondArmTravelPosition() {
    if (m_nArmMode < 0 || m_nArmMode > 2) return 0.0f;
    return float(m_nTargetBay2) * m_fRackCellLength - m_fRackCellLength / 2 + m_fCranePlatformLength / 2;
}

// The travel plan is the target less the platform length: a target of 10 with a platform of 4
// drives to 6. The arrival flags must be cleared with a new plan, otherwise MoveAction would take
// the move for finished.
void CGLMultiCrane::StartMoveToTarget() {
    SetStopped(0);
    SetDestinationForLift(m_fLiftTarget2);
    m_TravelMotion.PlanMove(m_fTravelTarget2 - m_fCranePlatformLength);
    m_LiftMotion.PlanMove(m_fLiftTarget2);
    m_bTravelArrived2 = m_bLiftArrived2 = 0;
}

void CGLMultiCrane::AdvanceSecondArmAxes(float* dt) {
    // Both axes move at once, so each gets its own copy of the step time. The smaller remainder
    // goes back, which makes the slower axis decide how much of the step is used.
    float liftTime = *dt, travelTime = *dt;
    if (!m_bLiftArrived2 && m_LiftMotion.Advance(&liftTime)) m_bLiftArrived2 = 1;
    if (!m_bTravelArrived2 && m_TravelMotion.Advance(&travelTime)) m_bTravelArrived2 = 1;
    m_fLiftPosition = float(m_LiftMotion.m_dPosition);
    m_fTravelPosition = float(m_TravelMotion.m_dPosition);
    *dt = std::min(liftTime, travelTime);
}
