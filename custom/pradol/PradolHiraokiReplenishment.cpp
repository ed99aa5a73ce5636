// The working side of CPradolHiraokiController: the replenishment requests the storage elements
// send it, turned into worker jobs, pallets moved between the racks of a flow-rack lane, and the
// products whose replenishment is under way.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"

namespace {

using Candidates = std::vector<std::pair<int, int>>;  // (lane record, rack place)

// The last stored pallet of the product on the rack.
CPradolPallet* LastPalletOf(CGLElement* rack, const CString& code) {
    if (!rack) return nullptr;
    CObList& loads = *rack->GetChildList();
    for (POSITION pos = loads.GetTailPosition(); pos;)
        if (auto* pallet = dynamic_cast<CPradolPallet*>(loads.GetPrev(pos)); pallet && pallet->GetCode() == code)
            return pallet;
    return nullptr;
}

// The pallet taken from the source into the target's cell (bank, bay, level). A pallet the target
// refuses keeps its own cell and goes back there in the source; false then, and when even that
// put-back is refused, *lost tells so (the pallet is then no rack's).
bool MoveLanePallet(CPradolStock* source, CPradolStock* target, CGLElement* taken, int bank, int bay, int level,
                    bool* lost) {
    // ReturnPallet is given the pallet alone, so the wanted cell has to be written into it
    // beforehand. The old cell is read first because SetBankBayLevel overwrites it and the
    // put-back needs it again.
    int ownBank = 0, ownBay = 0, ownLevel = 0;
    taken->GetBankBayLevel(&ownBank, &ownBay, &ownLevel);
    taken->SetBankBayLevel(bank, bay, level);
    *lost = false;
    if (target->ReturnPallet(taken)) return true;
    taken->SetBankBayLevel(ownBank, ownBay, ownLevel);
    *lost = !source->ReturnPallet(taken);
    return false;
}

// Whether the rack holds a pallet of the product with no pieces left, its loads looked at from the
// last stored.
bool HoldsEmptiedPallet(CGLElement* rack, const CString& code) {
    if (!rack) return false;
    CObList& loads = *rack->GetChildList();
    for (POSITION pos = loads.GetTailPosition(); pos;)
        if (auto* pallet = dynamic_cast<CPradolPallet*>(loads.GetPrev(pos));
            pallet && pallet->GetCode() == code && pallet->GetCount() <= 0)
            return true;
    return false;
}

int CountPallets(CGLElement* rack, const CString& code) {
    int n = 0;
    if (rack)
        for (CObject* o : *rack->GetChildList())
            if (auto* pallet = dynamic_cast<CPradolPallet*>(o); pallet && pallet->GetCode() == code) ++n;
    return n;
}

// A pallet's pieces of the product.
int PiecesOf(CGLElement* load, const CString& code) {
    // The multi-pallet test comes first, so a load that passes both casts is counted by product
    // and not by its single code. A pallet of another product gives 0. A load of neither kind
    // gives -1, which makes ReplenishPickFace stop.
    if (auto* multi = dynamic_cast<CPradolMultiPallet*>(load)) return multi->GetNumberOfObject(code);
    if (auto* pallet = dynamic_cast<CPradolPallet*>(load)) return pallet->GetCode() == code ? pallet->GetCount() : 0;
    return -1;
}

const char* const kFloorJob = "HIRAOKI_HOJYU";
const char* const kCageJob = "CAGE_HOJYU";
const char* const kUpperTierJob = "FR_HOJYU";
const char* const kBufferJob = "FRKARI_HOJYU";

}  // namespace

// ---- Messages and the step ---------------------------------------------------------------------------

void CPradolHiraokiController::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    const CString command = message->GetCommand();
    if (command == "PALLET_DELETED") {
        // The list keeps raw pointers, so release() passes ownership to it and DropHeadRequest
        // deletes the message later. WakeUp is needed because UpdateStep puts the controller to
        // sleep once the list is empty.
        m_Requests.AddTail(message.release());
        WakeUp();
    } else if (command == "HELP_ASK" && GetForm() == kExtendedMode) {
        HandleHelpRequest(message->GetSender(), message->GetString("Cmd"), message->GetString("Code"),
                          message->GetInt("Count"));
    } else if (command == "WORK_END" && GetForm() == kExtendedMode) {
        const CString code = message->GetString("Param");
        // Param is the product code under which the job was noted as busy. The buffer map is tried
        // when the first map has no such key, so one message clears one entry at most.
        if (!m_mapBusyCodes.RemoveKey(code.c_str())) m_mapBusyBufferCodes.RemoveKey(code.c_str());
    }
}

void CPradolHiraokiController::DropHeadRequest() { delete static_cast<CMessage*>(m_Requests.RemoveHead()); }

// Handles one queued request per step: the least busy worker is chosen, then the extended mode
// tries a cage cart job and the other modes a floor job from the product's main stock.
BOOL CPradolHiraokiController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!GetPower()) return 0;
    if (m_Requests.IsEmpty()) {
        // Nothing waits: the next request wakes the controller.
        FallAsleep();
        return 0;
    }
    auto* request = static_cast<CMessage*>(m_Requests.GetHead());
    const CString code = request->GetString("Code");
    const int count = request->GetInt("Count");
    int place = 0;
    CPradolMan* worker = FindLeastBusyWorker(place);
    if (!worker) {
        DropHeadRequest();
        return 0;
    }
    if (GetForm() == kExtendedMode) {
        int rackIndex = 0;
        CString cart, busy;
        // AssignCageReplenishment must stay the last condition, because it already takes pieces
        // from the racks and sends commands. The busy mark is set only when it succeeds; otherwise
        // no WORK_END would come to clear it.
        if (FindLane(request->GetSender(), code, rackIndex) < 0 && m_mapCodeToCage.Lookup(code.c_str(), cart) &&
            !m_mapBusyCodes.Lookup(code.c_str(), busy) && AssignCageReplenishment(code, count, worker))
            m_mapBusyCodes.SetAt(code.c_str(), worker->GetName());
        DropHeadRequest();
        return 0;
    }
    if (!m_pStockController || !m_pFloorStock) return 0;
    CPradolStock* stock = m_pStockController->FindEntry(code);
    if (!stock) {
        DropHeadRequest();
        return 0;
    }
    // With requests A and B queued and no pallet for A, the list becomes B, A and the next step
    // looks at B. The controller stays awake, so a lone request is looked at again in the next
    // step.
    if (!stock->FindPallet(code, 0)) {
        // The main stock has none yet: the request waits behind the others.
        m_Requests.AddTail(m_Requests.RemoveHead());
        return 0;
    }
    AssignFloorReplenishment(worker, m_pFloorStock, stock, code, place);
    DropHeadRequest();
    return 0;
}

void CPradolHiraokiController::HandleHelpRequest(const CString& rack, const CString& command, const CString& code,
                                                 int count) {
    // The last argument is 0 for a pick-up and 1 for a load; ReplenishPickFace checks it before it
    // moves a pallet of the lane. Unloading and delivering need room instead, so RelocateForUnload
    // takes a pallet out of the rack.
    if (command == "ASK_PICKUP") ReplenishPickFace(rack, code, count, 0);
    else if (command == "ASK_LOAD") ReplenishPickFace(rack, code, count, 1);
    else if (command == "ASK_UNLOAD" || command == "ASK_DELIVER") RelocateForUnload(rack, code);
}

// ---- Jobs ---------------------------------------------------------------------------------------------

void CPradolHiraokiController::AssignFloorReplenishment(CPradolMan* worker, CGLElement* floorStock,
                                                       CGLElement* sourceStock, const CString& code,
                                                       int workerPlace) {
    SendAskLoad(worker, sourceStock->GetName(), code, 0, kFloorJob, FALSE);
    SendAskUnload(worker, floorStock->GetName(), kFloorJob, FALSE);
    SendPositionCommand(worker, "GOTO_POS", float(workerPlace), 0.0f, 0.0f, kFloorJob);
}

bool CPradolHiraokiController::AssignCageReplenishment(const CString& code, int count, CPradolMan* worker) {
    CString cartName;
    // Collects up to count pieces on a new pallet, puts it in the cart's supply station and has
    // the worker take it to the cart. A partial amount is enough: if 30 are wanted and the racks
    // hold 12 and 10, the job runs with 22.
    if (!worker || !m_pDocument || !m_mapCodeToCage.Lookup(code.c_str(), cartName)) return false;
    const CCageCartRecord* record = nullptr;
    for (const CCageCartRecord& cart : m_CageCarts)
        if (cart.m_strCart == cartName) {
            record = &cart;
            break;
        }
    if (!record) return false;
    CString name;
    const int number = m_pDocument->MakeUniqueName(CPradolPallet::kNamePrefix, name);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, nullptr);
    int needed = count;
    for (const CString& rackName : m_szCageSupplyRacks) {
        CPradolStock* rack = StockNamed(rackName);
        if (!rack) continue;
        for (CObject* o : *rack->GetChildList()) {
            if (needed <= 0) break;
            if (auto* multi = dynamic_cast<CPradolMultiPallet*>(o)) {
                const int n = std::min(multi->GetNumberOfObject(code), needed);
                if (n > 0) needed -= multi->TransferProduct(pallet, n, code);
            } else if (auto* source = dynamic_cast<CPradolPallet*>(o); source && source->GetCode() == code) {
                const int n = std::min(source->GetCount(), needed);
                if (n > 0) needed -= source->TransferPieces(pallet, n);
            }
        }
        if (needed <= 0) break;
    }
    // needed still equals count when nothing was moved, and also when count was zero or negative
    // from the start. The pallet is not yet in the document, so a plain delete and the release of
    // its name are enough.
    if (needed == count) {
        delete pallet;
        m_pDocument->ReleaseUniqueName(number, name);
        return false;
    }
    pallet->SetCode(code);
    pallet->SetBankBayLevel(0, 0, 2);
    pallet->SetStatusValue(0);
    // From here the document holds the pallet, so a refused load is cleared through
    // ScheduleDeletion instead of delete.
    m_pDocument->AddElement(pallet, FALSE);
    CPradolStock* station = StockNamed(record->m_strSupplyStation);
    if (!station || !station->AcceptLoad(pallet)) {
        m_pDocument->ScheduleDeletion(pallet);
        return false;
    }
    CPradolStock* cart = StockNamed(cartName);
    SendAskLoad(worker, station->GetName(), code, 0, kCageJob, station->GetLoadingPosition() == 1);
    SendAskUnload(worker, cartName, kCageJob, cart && cart->GetLoadingPosition() == 1);
    // Sent after the unload, so that the product's busy mark stays until the pallet has reached
    // the cart.
    SendWorkEnd(worker, code);
    return true;
}

// ---- Pallets moved inside a lane ---------------------------------------------------------------------

int CPradolHiraokiController::RelocateForUnload(const CString& rack, const CString& code) {
    // groups is the number of lanes of the product, counted by their tier 1 records, and serves as
    // the limit of pallets per rack below. With two lanes a rack holding one pallet of the product
    // is still a target and one holding two is not.
    int groups = 0;
    for (const CFlowLaneRecord& lane : m_FlowLanes)
        if (lane.m_strCode == code && lane.m_nTier == 1) ++groups;
    int j = 0;
    const int s = FindLane(rack, code, j);
    if (s < 0) return LogPalletError("パレットがない"), 0;
    const CFlowLaneRecord& lane = m_FlowLanes[size_t(s)];
    const bool three = lane.m_nRackCount == 3;
    Candidates candidates;
    // Racks in order of preference, as pairs of record index and place. The records of a lane lie
    // next to each other by tier, so tier 2 finds its tier 3 record at s + 1 and tier 3 finds its
    // tier 2 record at s - 1.
    switch (lane.m_nTier) {
    case 1: candidates = three ? Candidates{{s, 1}, {s, 0}} : Candidates{{s, 1}}; break;
    case 2:
        candidates = three ? Candidates{{s, 1}, {s, 0}, {s + 1, 0}, {s + 1, 1}, {s + 1, 2}}
                           : Candidates{{s, 1}, {s + 1, 1}, {s + 1, 0}};
        break;
    case 3:
        candidates = three ? Candidates{{s, 1}, {s, 0}, {s - 1, 0}, {s - 1, 1}, {s - 1, 2}}
                           : Candidates{{s, 1}, {s - 1, 1}, {s - 1, 0}};
        break;
    default: break;
    }
    CGLElement* target = nullptr;
    for (const auto& [record, place] : candidates)
        if (CGLElement* element = RackAt(record, place); element && CountPallets(element, code) < groups) {
            target = element;
            break;
        }
    if (!target) return LogPalletError("空きがない"), 0;
    CGLElement* sourceElement = RackAt(s, j);
    auto* source = dynamic_cast<CPradolStock*>(sourceElement);
    if (!source) return LogPalletError("デバイスがない"), 0;
    CPradolPallet* pallet = LastPalletOf(source, code);
    if (!pallet) return LogPalletError("移動元がない"), 0;
    auto* targetStock = dynamic_cast<CPradolStock*>(target);
    int bank = 0, bay = 0, level = 0;
    // The free cell is looked for before the pallet is taken; otherwise the pallet could be out of
    // its rack with nowhere to go.
    if (!targetStock || !targetStock->FindEmptyLocation(code, bank, bay, level, 0))
        return LogPalletError("空き不明"), 0;
    CGLElement* taken = source->TakePallet(this, code, pallet->GetCount());
    if (!taken) return LogPalletError("パレットがロードできない"), 0;
    if (bool lost = false; !MoveLanePallet(source, targetStock, taken, bank, bay, level, &lost)) {
        LogPalletError("パレットが移動できない");
        if (lost) LogPalletError("パレットが戻せない " + taken->GetName());
        return 0;
    }
    LogMove(taken->GetName() + " " + source->GetName() + " -> " + target->GetName());
    return 1;
}

CPradolPallet* CPradolHiraokiController::ReplenishPickFace(const CString& rack, const CString& code, int count,
                                                          int load) {
    // Gives back the pallet standing on the pick face, or null. Null is also the answer when a
    // worker job was started, because its goods arrive later.
    int j = 0;
    const int s = FindLane(rack, code, j);
    CString busy, cartName;
    if (s < 0) {
        // A cage cart asks for its supplement pallet to be refilled.
        if (!m_mapCodeToCage.Lookup(code.c_str(), cartName)) return LogPalletError("パレットがない"), nullptr;
        if (m_mapBusyCodes.Lookup(code.c_str(), busy)) return nullptr;
        CPradolStock* cart = StockNamed(rack);
        if (!cart) return nullptr;
        int point = 0, amount = 0;
        CGLElement* supplement = cart->GetSupplementPoint(code, &point, &amount);
        if (!supplement) return nullptr;
        // A load that is no pallet gives -1 and stops here, and so does a stock still above the
        // point. With point 20, amount 60, count 40 and 15 pieces present, the job asks for
        // max(60, 40) - 15 = 45 pieces.
        const int present = PiecesOf(supplement, code);
        if (present < 0 || present > point) return nullptr;
        int place = 0;
        if (CPradolMan* worker = FindLeastBusyWorker(place))
            if (AssignCageReplenishment(code, std::max(amount, count) - present, worker))
                m_mapBusyCodes.SetAt(code.c_str(), worker->GetName());
        LogPalletError("カゴ車補充開始");
        return nullptr;
    }

    const CFlowLaneRecord& lane = m_FlowLanes[size_t(s)];
    // Clearing an emptied pallet before the search can free the cell that FindEmptyLocation looks
    // for further down.
    if (auto* asking = dynamic_cast<CPradolStock*>(m_pDocument ? m_pDocument->FindElementByName(rack) : nullptr))
        if (HoldsEmptiedPallet(asking, code)) asking->RemoveEmptyPallet(code);

    // Index of the lane's tier 1 record: for record 7 on tier 3 it is 7 - 3 + 1 = 5. This holds
    // only as long as the tiers of a lane are stored one after another in m_FlowLanes.
    const int first = s - lane.m_nTier + 1;
    const bool three = lane.m_nRackCount == 3;
    Candidates candidates;
    switch (lane.m_nTier) {
    case 1: candidates = three ? Candidates{{first, 1}, {first, 2}} : Candidates{{first, 1}}; break;
    case 2:
        candidates = three ? Candidates{{first + 1, 1}, {first + 1, 0}, {first + 2, 0}, {first + 2, 1},
                                        {first + 2, 2}, {first, 2}, {first, 1}, {first, 0}}
                           : Candidates{{first + 1, 1}, {first + 2, 1}, {first + 2, 0}, {first, 1}, {first, 0}};
        break;
    case 3:
        candidates = three ? Candidates{{first + 2, 1}, {first + 2, 0}, {first + 1, 0}, {first + 1, 1}, {first + 1, 2}}
                           : Candidates{{first + 2, 1}, {first + 1, 1}, {first + 1, 0}};
        break;
    default: break;
    }

    // The source pallet; on tier 2 the pick-face record's pallets are only a last resort.
    CPradolPallet* sourcePallet = nullptr;
    CPradolStock* sourceRack = nullptr;
    CPradolPallet* noted = nullptr;
    CPradolStock* notedRack = nullptr;
    for (const auto& [record, place] : candidates) {
        auto* rackElement = dynamic_cast<CPradolStock*>(RackAt(record, place));
        CPradolPallet* pallet = LastPalletOf(rackElement, code);
        if (!pallet) continue;
        // A pallet from the tier 1 record is noted, not chosen. Those places stand last in the
        // tier 2 list, so noted gets set only when the upper records gave nothing.
        if (lane.m_nTier == 2 && record == first) {
            if (!noted) noted = pallet, notedRack = rackElement;
            continue;
        }
        sourcePallet = pallet;
        sourceRack = rackElement;
        break;
    }
    // At least two pallets must be on tier 1, so that one stays there after the other has gone up:
    // with two held one may leave, with one none does.
    if (!sourcePallet && noted) {
        int held = 0;
        for (int place = 0; place < 3; ++place) held += CountPallets(RackAt(first, place), code);
        if (held >= 2) sourcePallet = noted, sourceRack = notedRack;
    }

    if (!sourcePallet) {
        int place = 0;
        CPradolMan* worker = FindLeastBusyWorker(place);
        int reserve = 0, reverseFrom = 0, reverseTo = 0, isCart = 0;
        if (lane.m_nTier == 1) {
            CountLaneShortage(code, reserve);
            CGLElement* from = reserve > 0 ? FindStockForCode(code, 4, reverseFrom, isCart) : nullptr;
            CGLElement* to = reserve > 0 ? FindStockForCode(code, 5, reverseTo, isCart) : nullptr;
            // Once both ends are known this branch returns even if the job cannot start, and the
            // buffer job below is not tried. Nothing is kept for later, so the rack has to ask
            // again.
            if (from && to) {
                if (m_mapBusyCodes.Lookup(code.c_str(), busy) || !worker || worker->GetQueueLength() > 0) return nullptr;
                SendAskLoad(worker, from->GetName(), code, 0, kUpperTierJob, reverseFrom);
                SendAskUnload(worker, to->GetName(), kUpperTierJob, reverseTo);
                SendWorkEnd(worker, code);
                m_mapBusyCodes.SetAt(code.c_str(), worker->GetName());
                LogPalletError("上段から補充");
                return nullptr;
            }
        }
        CGLElement* from = FindStockForCode(code, 6, reverseFrom, isCart);
        CGLElement* to = FindStockForCode(code, 5, reverseTo, isCart);
        if (from && to && worker) {
            // The buffer job has its own busy map, so it can run beside another job of the same
            // product. A chosen worker who still has commands queued means no start.
            if (m_mapBusyBufferCodes.Lookup(code.c_str(), busy) || worker->GetQueueLength() > 0) return nullptr;
            SendAskLoad(worker, from->GetName(), code, 0, kBufferJob, reverseFrom);
            SendAskUnload(worker, to->GetName(), kBufferJob, reverseTo);
            SendWorkEnd(worker, code);
            m_mapBusyBufferCodes.SetAt(code.c_str(), worker->GetName());
            LogPalletError("仮置きから補充");
            return nullptr;
        }
        LogPalletError("パレットが棚にない");
        return nullptr;
    }

    if (sourcePallet->GetCount() == 0) {
        sourceRack->RemoveEmptyPallet(code);
        return nullptr;
    }
    auto* pickFace = dynamic_cast<CPradolStock*>(RackAt(s, j));
    if (!pickFace) return LogPalletError("デバイスがない"), nullptr;
    // For a pick-up, a job under way for the product ends the request here, before a pallet is
    // moved; a load request goes on.
    if (load == 0 && m_mapBusyCodes.Lookup(code.c_str(), busy)) return nullptr;

    CPradolPallet* facePallet = nullptr;
    int moved = 0;
    int bank = 0, bay = 0, level = 0;
    if (pickFace->FindEmptyLocation(code, bank, bay, level, 0)) {
        auto* taken = dynamic_cast<CPradolPallet*>(sourceRack->TakePallet(this, code, sourcePallet->GetCount()));
        if (!taken) return LogPalletError("パレットがロードできない"), nullptr;
        if (bool lost = false; !MoveLanePallet(sourceRack, pickFace, taken, bank, bay, level, &lost)) {
            LogPalletError("パレットが移動できない");
            if (lost) LogPalletError("パレットが戻せない " + taken->GetName());
            return nullptr;
        }
        LogMove(taken->GetName() + " " + sourceRack->GetName() + " -> " + pickFace->GetName());
        facePallet = taken;
    } else {
        facePallet = dynamic_cast<CPradolPallet*>(pickFace->FindProductPallet(0, code));
        if (!facePallet) return LogPalletError("パレットが見つからない"), nullptr;
    }
    moved = facePallet->GetCount();

    // Too few pieces on the pick face: the rest from the candidates' pallets.
    if (count > 0 && moved < count) {
        // Example: count 50 and 20 on the face pallet leave 30 missing. A pallet with 10 is
        // emptied, 20 remain missing, and one with 25 gives 20 and keeps 5, so the face pallet
        // ends at 50. The sum over the pallets stays the same.
        int missing = count - moved;
        for (const auto& [record, place] : candidates) {
            CGLElement* candidate = RackAt(record, place);
            if (!candidate) continue;
            for (CObject* o : *candidate->GetChildList()) {
                auto* pallet = dynamic_cast<CPradolPallet*>(o);
                // The pick face itself can be among the candidates; without this test the face
                // pallet would add its own pieces to itself.
                if (!pallet || pallet == facePallet || pallet->GetCode() != code || pallet->GetCount() <= 0) continue;
                if (pallet->GetCount() >= missing) {
                    pallet->SetCount(pallet->GetCount() - missing);
                    facePallet->SetCount(facePallet->GetCount() + missing);
                    LogMove(facePallet->GetName() + " 数量調整");
                    return facePallet;
                }
                // Both sums have to read the count before it is set to 0. The emptied pallet stays
                // in its rack, so the walk over the child list is not disturbed; a later request
                // can remove it.
                missing -= pallet->GetCount();
                facePallet->SetCount(facePallet->GetCount() + pallet->GetCount());
                pallet->SetCount(0);
            }
        }
        LogPalletError(facePallet->GetName() + " " + pickFace->GetName() + " 不足");
    }
    return facePallet;
}
