// The satellite-fork crane's jobs: replenishing lanes (work type 7), storing a held pallet (type
// 8), retrievals to any exit with lanes as exits, and the arrivals of those jobs; how a load that
// comes to the crane finds the lane of its barcode.
#include <memory>
#include <vector>

#include "core/Message.h"
#include "core/RandomValues.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/cranes/GLSatFCrane.h"
#include "text/LogText.h"

namespace {

// Runs the crane's lane-related jobs as a state machine on m_nJobState: a start method checks the
// message and sets targets, and FinishJob acts once the axes have arrived. A replenishment begins
// with RequestTransferByBarcode, which claims a pallet and queues a type 7 message; its job
// fetches the pallet in state 12 and stores it in state 6. A retrieval to a lane fetches in state
// 17 and delivers in state 18. Loads handed over by AcceptLoadByArm join at state 6, so the same
// storing step serves them.
constexpr const char* kBusyState = "稼働率";

// The text "UNKNOWN" in a message counts as no name, just like an empty one.
bool IsNamed(const CString& name) { return !name.IsEmpty() && name != "UNKNOWN"; }

CGLIOSection2* FreeOutputSection(CObject* o) {
    auto* section = dynamic_cast<CGLIOSection2*>(static_cast<CGLElement*>(o));
    return section && section->GetDirection() == 1 && section->GetLoadCount() == 0 ? section : nullptr;
}

}  // namespace

// ---- Replenishment ------------------------------------------------------------------------------

bool CGLSatFCrane::QueueTransferJob(CGLElement* pallet, CGLElement* requester) {
    if (!pallet || !requester) return false;
    auto message = std::make_unique<CMessage>();
    // Despite the key names this is the cell the pallet is fetched from. The requesting lane is
    // not put in the message; TakeJobPallet looks for a lane by barcode once the pallet is picked
    // up.
    message->SetInt("m_nCraneBankDestination", pallet->GetBank());
    message->SetInt("m_nCraneBayDestination", pallet->GetBay());
    message->SetInt("m_nCraneLevelDestination", pallet->GetLevel());
    message->SetString("m_strPalletName", pallet->GetName());
    message->SetString("m_strBarcode", pallet->GetBarcode());
    message->SetInt("m_nMessageType", 7);
    AddJob(std::move(message));
    return true;
}

bool CGLSatFCrane::RequestTransferByBarcode(CGLShootConveyer* lane) {
    if (!m_bUseFlowRack || !lane) return false;
    CGLElement* pallet = FindStoredLoadByBarcode(lane->GetBarcode());
    if (!pallet || !QueueTransferJob(pallet, lane)) return false;
    // Claimed only after the job is queued, so a failed request leaves the pallet free for others.
    // Picking it up or storing it clears the flag.
    pallet->SetTypeFlag(1);
    return true;
}

// ---- Starting -----------------------------------------------------------------------------------

bool CGLSatFCrane::StartJob(std::unique_ptr<CMessage>& message) {
    if (!message) return false;
    const int type = message->GetInt("m_nMessageType");
    // Types 0 to 6 go entirely to the base crane. A type other than these, 7 or 8 returns false
    // with the message untouched, though it has already been noted as the current type.
    if (type >= 0 && type <= 6) return CGLCrane::StartJob(message);
    m_nCurrentMessageType = type;
    bool started = false;
    if (type == 7) started = StartFlowRackTransferJob(message);
    else if (type == 8) started = StartStoreForTransferJob(message);
    if (!started) return false;
    StartAxes();
    return true;
}

bool CGLSatFCrane::StartFlowRackTransferJob(std::unique_ptr<CMessage>& message) {
    const char* where = "at GET_ELEMENT_FROM_RACK_FOR_TRANSFER_FLOWRACK";
    ReadCellDestination(*message);
    m_nJobState = 12;
    const CString name = GetName();
    // Bank, bay and level count from 1, so a 0 means the message named no cell.
    if (m_nTargetBank == 0 || m_nTargetBay == 0 || m_nTargetLevel == 0 ||
        IsOutsideRack(m_nTargetBank, m_nTargetBay, m_nTargetLevel)) {
        DropWorkMessage(message, name + " CRANE_ERROR " + where);
        return false;
    }
    m_strJobPalletName = message->GetString("m_strPalletName");
    // A name takes precedence over the cell. If the named pallet is no longer stored the job is
    // dropped, and whatever now stands in the cell is not taken instead.
    m_pJobPallet = IsNamed(m_strJobPalletName) ? FindStoredLoadByName(m_strJobPalletName)
                                               : FindStoredLoadAt(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    if (!m_pJobPallet) {
        DropWorkMessage(message, name + " No Shipping Pallet " + where);
        return false;
    }
    const CString destination = message->GetString("m_strDestination");
    if (IsNamed(destination)) m_pJobPallet->SetDestination(destination);
    m_pJobPallet->SetBankBayLevel(m_nTargetBank, m_nTargetBay, m_nTargetLevel);
    // The lift is measured from the crane's base: a level at 2.5 with a base height of 0.3 gives a
    // target of 2.2.
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    m_fTravelTarget = GetCellTravelTargetForLoad(m_pJobPallet);
    SetStopped(0);
    return true;
}

bool CGLSatFCrane::StartStoreForTransferJob(std::unique_ptr<CMessage>& message) {
    ReadCellDestination(*message);
    SetDestination("");
    // The same state in which a transfer carries its pallet to the lane, so FinishJob stores both
    // in one branch.
    m_nJobState = 6;
    if (IsOutsideRack(m_nTargetBank, m_nTargetBay, m_nTargetLevel)) {
        DropWorkMessage(message, GetName() + " CRANE_ERROR " + "at STORE_ELEMENT_TO_RACK_FOR_TRANSFER");
        return false;
    }
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    // With no pallet held, the target is plain bay times cell length: bay 4 at 1.5 gives 6.
    m_fTravelTarget = GetLoad2() ? GetCellTravelTarget() : float(m_nTargetBay) * m_fRackCellLength;
    SetStopped(0);
    return true;
}

void CGLSatFCrane::CollectCandidateExits(CObList& exits) {
    for (CObject* o : GetIOSections())
        if (FreeOutputSection(o)) exits.AddTail(o);
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : GetRackSide(side)) {
            auto* lane = DynamicDownCast<CGLShootConveyer>(o);
            // A full lane is left out, whereas an output section has to be completely empty to
            // qualify.
            if (lane && !lane->IsFull()) exits.AddTail(o);
        }
}

bool CGLSatFCrane::TakeNextExitName(CString& name) {
    CObList exits;
    CollectCandidateExits(exits);
    if (exits.IsEmpty()) return false;
    // The head of the list, so a free output section is named before any lane. The name is left
    // alone when there is no exit.
    name = static_cast<CGLElement*>(exits.GetHead())->GetName();
    return true;
}

bool CGLSatFCrane::StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& message) {
    const char* where = "at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY";
    const CString name = GetName();
    CObList exits;
    CollectCandidateExits(exits);
    if (exits.IsEmpty()) {
        // Not dropped unseen: the log names the job that found no exit.
        CString job = message->GetString("m_strPalletName");
        if (job.IsEmpty()) job = message->GetString("m_strBarcode");
        LogCraneEvent(this, 1, 2, name + " No Exit For Job " + job + " " + where);
        message.reset();
        return false;
    }
    // Drawn from a list known to hold at least one exit, each position being a candidate whatever
    // its kind.
    const int k = RandomIndex(exits.GetCount(), 0);
    m_pIOSection = static_cast<CGLElement*>(exits.GetAt(exits.FindIndex(k)));
    // The kind of exit picks the path after the pickup: 17 leads to StartMoveToFlowRackLane, 13 to
    // HeadForIOSection.
    m_nJobState = DynamicDownCast<CGLShootConveyer>(m_pIOSection) ? 17 : 13;
    ReadCellDestination(*message);
    const CString barcode = message->GetString("m_strBarcode");
    return AimAtRetrievalPallet(message, barcode, where, " No Shipping Pallet  ");
}

// ---- Arrivals -----------------------------------------------------------------------------------

bool CGLSatFCrane::StartMoveToFlowRackLane() {
    // The pallet has to be on the crane before new targets are set; the lane chosen at the start
    // of the job then supplies bay and level, and state 18 tells FinishJob to deliver there.
    if (!PickUpPendingLoad() || !m_pIOSection) return false;
    m_fTravelTarget = float(m_pIOSection->GetBay()) * m_fRackCellLength;
    m_fLiftTarget = GetLevelBase(m_pIOSection->GetLevel()) - m_fCraneBaseHeight;
    m_nJobState = 18;
    StartAxes();
    return true;
}

// Returns true only while a take transfer is under way, which makes FinishJob wait. False means
// either that nothing was to be fetched or that the pickup is done and the state has moved on.
bool CGLSatFCrane::TakeJobPallet() {
    if (!HaveAxesArrived()) return false;
    if (m_nJobState == 12 || m_nJobState == 13 || m_nJobState == 17) {
        if (StartTakeTransfer()) {
            if (m_pJobPallet) SetArmLoadLength(GetLoadSpan(m_pJobPallet));
            return true;
        }
    }
    switch (m_nJobState) {
    case 12: {
        m_nJobState = 6;
        CGLElement* pallet = m_pJobPallet;
        if (!pallet) return false;
        m_pLoad2 = pallet;
        pallet->SetTypeFlag(0);
        LogCraneEvent(this, 0, 1, " Picked Up " + pallet->GetName());
        if (CheckLoadLocation(pallet)) {
            m_OperationRate.AddStateCount(kBusyState, 1);
            AttachLoad(pallet);
            // When a lane has room, its cell replaces the target. Otherwise the target still holds
            // the cell the pallet was fetched from, because LookUpBarcodeCell writes nothing on
            // failure.
            if (!LookUpBarcodeCell(pallet->GetBarcode(), m_nTargetBank, m_nTargetBay, m_nTargetLevel, 1)) {
                // No lane has room: the pallet is carried back into its cell, and the lane's
                // notice that asked for it is worked off all the same.
                if (CGLShootConveyer* lane = FindLaneOfBarcode(pallet->GetBarcode())) lane->DecrementPendingCount();
            }
            if (SendPalletToTargetCell(pallet)) SetArmState(3);
        }
        return false;
    }
    case 13:
        if (HeadForIOSection()) SetArmState(3);
        return false;
    case 17:
        if (StartMoveToFlowRackLane()) SetArmState(3);
        return false;
    default:
        return false;
    }
}

bool CGLSatFCrane::FinishJob(float /*dt*/) {
    if (TakeJobPallet()) return true;
    // Asked only after TakeJobPallet, which may just have set new targets and changed state 12 to
    // 6. An older answer would put the pallet down where it was picked up.
    const bool arrived = HaveAxesArrived();
    CGLElement* load = GetLoad2();
    bool result = false;
    if (arrived && m_nJobState == 6 && load && !GetLoad()) {
        if (StartPutTransfer()) return true;
        // The overrides are called, so a pallet whose cell holds a lane goes onto that lane while
        // the flow rack is used. If the result is 0, EndJob is not called and the job stays open.
        const int stored = load->GetBank() == 1 ? AddPalletToRack1(load) : AddPalletToRack2(load);
        if (stored) {
            if (!m_lstUnique1.IsEmpty()) FireReportEvent("FinishStoring", load);
            EndJob(0);
        }
        SetArmState(3);
        return true;
    }
    if (arrived && (m_nJobState == 14 || m_nJobState == 18) && m_pIOSection && load) {
        CGLElement* exit = m_pIOSection;
        const bool lane = m_nJobState == 18;
        const float space = exit->GetEntrySpace(this, lane ? load : nullptr);
        // A lane may be filled to the last bit, a section needs some space to spare: a load of 1.2
        // before a space of 1.2 goes onto a lane but waits at a section. While it waits the crane
        // keeps the load and this branch is tried again on later calls.
        if (lane ? load->GetLength() <= space : load->GetLength() < space) {
            if (StartPutTransfer()) return true;
            if (!m_lstUnique1.IsEmpty()) FireReportEvent("FinishShippingToIOSection", load);
            load->SetYRotation(load->GetYRotation() - 90.0f);
            // The crane lets go before the exit takes over, so the load is not held by both at
            // once.
            m_pLoad2 = nullptr;
            exit->AcceptLoad(load);
            LogCraneEvent(this, 3, 17, LogTextPutDown(load->GetName()));
            EndJob(0);
            SetArmState(3);
        }
        result = true;
    }
    if (m_nJobState == 5 && arrived && !IsCarrying()) SetStopped(1);
    return result;
}

int CGLSatFCrane::AcceptLoadByArm(CGLElement* load) {
    if (!load || GetLoad2()) return 0;
    if (!m_bUseFlowRack) return CGLCrane::AcceptLoadByArm(load);
    LogCraneEvent(this, 0, 1, LogTextArrivedAtHere(load->GetName()));
    int bank = 0, bay = 0, level = 0;
    // A lane with the load's barcode and room is preferred; otherwise CanStorePallet decides, and
    // on 0 the load is not taken over. The target cell is then read from the load itself, so it
    // must carry its cell by that point.
    if (LookUpBarcodeCell(load->GetBarcode(), bank, bay, level, 0)) {
        load->SetBankBayLevel(bank, bay, level);
    } else if (!CanStorePallet(load)) {
        return 0;
    }
    SetTargetCell(load->GetBank(), load->GetBay(), load->GetLevel());
    m_pLoad2 = load;
    AttachLoad(load);
    SetDestination("");
    m_fTravelTarget = GetCellTravelTarget();
    m_fLiftTarget = GetLevelBase(m_nTargetLevel) - m_fCraneBaseHeight;
    // From here the load is treated like a transferred pallet, and FinishJob stores it on arrival.
    m_nJobState = 6;
    StartAxes();
    return 1;
}
