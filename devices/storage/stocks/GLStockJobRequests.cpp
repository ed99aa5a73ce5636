// The stock's job requests: replenishment of emptied cells, requests after stores, ship jobs, the
// requests of picks and of workers, and the removal of empty pallets with its reports.
#include <cstdio>
#include <memory>

#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingColumnMap.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/GLDenpyouKanriMgr.h"
#include "worker/GLInstructionListMan.h"

namespace {
CString LocationOf(int bank, int bay, int level) {
    CString text;
    // Two digits are a minimum width: bank 1, bay 12, level 3 give "01-12-03", while bay 120 gives
    // "01-120-03".
    text.Format("%02d-%02d-%02d", bank, bay, level);
    return text;
}

// The element linked under the name in either control-link list that is of the class, or null.
CGLElement* LinkedOfClass(CGLElement* element, const char* name, const char* className) {
    for (CObList* list : {&element->GetControlLinks1(), &element->GetControlLinks2()})
        for (CObject* o : *list) {
            auto* link = static_cast<CLinkInfo*>(o);
            // Name and class must both match, as several links can share one connection name. The
            // first match wins, with the first list searched before the second.
            if (link->m_strConnectionName == name && IsKindOfClassNamed(link->m_pElement, className))
                return link->m_pElement;
        }
    return nullptr;
}

// A report of the job list: the command, the worker's name and the location.
std::unique_ptr<CMessage> ReportMessage(const char* command, const CString& worker, int bank, int bay, int level) {
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    message->SetString("MAN_NAME", worker);
    // These keys are in capitals, unlike the "Bank", "Bay" and "Level" read from ship messages.
    // ConfirmRemoveEmptyPallet looks its reports up by exactly these spellings.
    message->SetInt("BANK", bank);
    message->SetInt("BAY", bay);
    message->SetInt("LEVEL", level);
    return message;
}

// Releases the worker of that name when it is an instruction-list worker.
void FinishWorkerInstruction(CKorvexDoc* document, const CString& name) {
    if (!document) return;
    if (auto* worker = DynamicDownCast<CGLInstructionListMan>(document->FindElementByName(name)))
        worker->FinishInstruction();
}
} // namespace

int CGLStock::SendStockRequest(const CString& port, int bank, int bay, int level,
                               const std::function<void(CJobInfo&)>& fill, CGLElement* load) {
    CGLElement* manager = FindJobManagerLink(port);
    // The manager is checked before anything is built, so without one fill is not run and the
    // caller gets 0. Callers that hand over data inside fill have to allow for that.
    if (!manager) return 0;
    auto* request = new CJobInfo(this, load, GetName().c_str(), LocationOf(bank, bay, level), 1,
                                 load ? load->GetName() : CString(), 0, m_strJobRequestGroup);
    // The caller's fields are filled in before the manager receives the request, since it may act
    // on it at once. The request is passed on as a raw pointer and is not deleted here; the 1
    // returned means it was delivered, not that the job was accepted.
    if (fill) fill(*request);
    manager->ReceiveJobRequest(request, 0);
    return 1;
}

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLStock::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // A step the base class turns down sends no requests. Otherwise replenishment comes first,
    // then at most one queued ship message is handled.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    RequestReplenishment("JobRequestConnect1");
    ShipRequestedPallets("JobRequestConnect7");
    return 1;
}

void CGLStock::RequestReplenishment(CString port) {
    CGLElement* manager = FindJobManagerLink(port);
    // A part source linked on this connector switches replenishment to queue mode: requests then
    // carry queued products, and an empty queue means no requests.
    const bool byQueue = LinkedOfClass(this, "ControlConnect2", "CGLSpecialPartSource") != nullptr;
    if (byQueue && m_lstProductQueue.IsEmpty()) return;
    if (!manager) return;
    for (CObject* o : m_lstLinks1) {
        auto* rack = DynamicDownCast<CGLRack>(o);
        if (!rack || rack->IsGroup()) continue;
        // Levels count from 1, so a rack of 5 levels with its top excluded is replenished on
        // levels 1 to 4.
        const int levels = rack->GetLevelCount() - (rack->IsTopLevelExcluded() ? 1 : 0);
        for (int level = 1; level <= levels; ++level)
            for (int bay = rack->GetStartBayNumber(); bay < rack->GetStartBayNumber() + rack->GetBayCount(); ++bay) {
                if (rack->GetCellStatus(bay, level) != 1) continue;
                // A cell is marked only with an item for it, so that the cells left over when the
                // queue runs empty are requested once more items are queued.
                if (byQueue && m_lstProductQueue.IsEmpty()) return;
                // The flag keeps a cell from being requested again on the following steps;
                // OnCellEmptied clears it. It is set before the queue is touched, so a cell that
                // cannot be flagged uses up no product.
                if (!rack->SetBlockedFlag(bay, level)) continue;
                const CString item = byQueue ? m_lstProductQueue.RemoveHead() : CString();
                SendStockRequest(port, rack->GetBank(), bay, level, [&](CJobInfo& request) {
                    if (byQueue) request.m_strBatchID = item;
                });
            }
    }
}

void CGLStock::OnCellEmptied(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return;
    // The flag has to go first, or the scan below would pass over this cell. That scan covers the
    // whole stock, so other cells that are due are requested as well.
    rack->ClearBlockedFlag(bay, level);
    RequestReplenishment("JobRequestConnect1");
}

void CGLStock::ShipLoadsForRoute(const CString& route, const CString& text) {
    ForEachRack([&](CGLRack* rack) {
        const int firstBay = rack->GetStartBayNumber();
        for (int bay = firstBay; bay < firstBay + rack->GetBayCount(); ++bay)
            for (int level = 1; level <= rack->GetLevelCount(); ++level) {
                CObList* list = rack->GetCellList(bay, level);
                // The first load alone decides for the whole cell; loads behind it with the same
                // destination do not cause a request.
                CGLElement* first = list ? rack->GetFirstLoad(list) : nullptr;
                if (!first || first->GetDestination() != route) continue;
                // Unlike in RequestReplenishment, the result is ignored, so a cell that is already
                // flagged is still requested.
                rack->SetBlockedFlag(bay, level);
                SendStockRequest("JobRequestConnect3", rack->GetBank(), bay, level, [&](CJobInfo& request) {
                    if (!text.IsEmpty()) request.m_strBatchID = text;
                });
            }
    });
}

void CGLStock::CollectLocationsByKey(int mode, const CString& key, CStringList& out) {
    ForEachRack([&](CGLRack* rack) { rack->CollectLocationsByKey(mode, key, out); });
}

void CGLStock::QueueProducts(CString item, int count) {
    // One entry per unit, because replenishment takes one entry for each cell: a count of 3 serves
    // three cells. A count of zero or less adds nothing.
    for (int i = 0; i < count; ++i) m_lstProductQueue.AddTail(item);
}

// ---- Ship jobs -----------------------------------------------------------------------------------

void CGLStock::ShipRequestedPallets(CString port) {
    // Without a manager the ship messages stay in the list and are tried again on a later step.
    if (!FindJobManagerLink(port)) return;
    for (POSITION pos = m_lstJobs.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the current message is kept for removing it.
        POSITION here = pos;
        auto* message = static_cast<CMessage*>(m_lstJobs.GetNext(pos));
        if (message->GetCommand() != "SHIP_PALLET") continue;
        const int bank = message->GetInt("Bank"), bay = message->GetInt("Bay"), level = message->GetInt("Level");
        CObList* list = GetCellList(bank, bay, level);
        // For an empty or unknown cell no job is sent, but the message is still removed below, so
        // it cannot hold up the ones behind it.
        if (list && !list->IsEmpty()) {
            auto* load = static_cast<CGLElement*>(list->GetHead());
            // This has to precede the request, whose batch ID is read from the load's sequence ID,
            // and the message may just have set that.
            ApplyShipMessage(load, *message);
            SendStockRequest(
                port, bank, bay, level, [load](CJobInfo& request) { request.m_strBatchID = load->GetSequenceId(); },
                load);
        }
        m_lstJobs.RemoveAt(here);
        // The list holds plain pointers, so removing the node does not free the message. The
        // return that follows limits shipping to one message per call and leaves the rest for
        // later steps.
        delete message;
        return;
    }
}

int CGLStock::CheckOutLocation(int bank, int bay, int level, CString orderId, CString barcode, CString destination,
                               CString shiwake) {
    CGLRack* rack = RackAt(bank, bay);
    // The manager is looked up in advance to spare the search when no job could be sent.
    if (!rack || !FindJobManagerLink("JobRequestConnect7")) return 0;
    CObList loads;
    rack->CollectLoadsByBarcode(bay, level, barcode, loads);
    int shipped = 0;
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        // An empty destination or sort code does not filter. Both tests must pass: of three loads
        // with the barcode, two bound for the destination give two requests and a return value of
        // 2.
        if (!destination.IsEmpty() && load->GetDestination() != destination) continue;
        if (!shiwake.IsEmpty() && load->GetShiwakeCode() != shiwake) continue;
        shipped += SendStockRequest(
            "JobRequestConnect7", bank, bay, level, [&orderId](CJobInfo& request) { request.m_strBatchID = orderId; },
            load);
    }
    return shipped;
}

void CGLStock::ApplyShipMessage(CGLElement* load, const CMessage& message) {
    const CString destination = message.GetString("m_strPalletDestination");
    const CString barcode = message.GetString("m_strBarcode");
    const CString sortCode = message.GetString("m_strShiwakeCode");
    // Empty texts mean no change, so a message may carry just some of the fields without wiping
    // what the load already has.
    if (!barcode.IsEmpty()) load->SetBarcode(barcode);
    if (!destination.IsEmpty()) load->SetDestination(destination);
    if (!sortCode.IsEmpty()) load->SetShiwakeCode(sortCode);
    auto* pallet = DynamicDownCast<CGLPallet>(load);
    // The two pallet classes have separate setters, so at most one of the pointers is set. For
    // another kind of load both are null and the pallet-specific fields are skipped.
    auto* bara = pallet ? nullptr : DynamicDownCast<CGLPalletOfBara>(load);
    const int purpose = message.GetInt("m_nPurpose");
    if (purpose) {
        if (pallet) pallet->SetLoadInfo(purpose);
        else if (bara) bara->SetLoadInfo(purpose);
    }
    // The mask tests whether at least one of three bits is set: a purpose of 6 passes, a purpose
    // of 1 does not and leaves the sequence ID alone.
    if (purpose & (2 | 4 | 8)) load->SetSequenceId(message.GetString("BatchID"));
    CopyShipSequence(load, message);
    if (message.GetBool("bBatchLast")) load->SetPickState(1);
}

void CGLStock::CopyShipSequence(CGLElement* load, const CMessage& message, const CString& suffix) {
    auto* pallet = DynamicDownCast<CGLPallet>(load);
    auto* bara = pallet ? nullptr : DynamicDownCast<CGLPalletOfBara>(load);
    // The suffix is added to each key read here, so one message can carry several sets of values:
    // with the suffix "2" the sequence is read from "SeqID2". The purpose tested is that of the
    // same set.
    if (message.GetInt("m_nPurpose" + suffix) & (2 | 4 | 8)) {
        const CString sequence = message.GetString("SeqID" + suffix);
        if (pallet) pallet->SetSeqId(sequence);
        else if (bara) bara->SetSeqId(sequence);
    }
    // A missing or zero count leaves the load's present count in place.
    if (const int count = message.GetInt("m_nDepalltizeCount" + suffix)) {
        if (pallet) pallet->SetDepalletizeCount(count);
        else if (bara) bara->SetDepalletizeCount(count);
    }
}

// ---- Stores --------------------------------------------------------------------------------------

BOOL CGLStock::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff()) return 0;
    int bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
    // One unset part is enough to replace the whole address: bank 2, bay 5, level 0 is discarded
    // in favour of the crane's destination. If there is none either, the load is refused before
    // anything has changed.
    if (bank <= 0 || bay <= 0 || level <= 0) {
        if (!GetCraneDestination(&bank, &bay, &level)) return 0;
        load->SetBankBayLevel(bank, bay, level);
    }
    int deleteLoad = 0;
    // A load the rack refuses stays with its sender.
    if (!StoreLoad(load, bank, bay, level, &deleteLoad)) return 0;
    // The rack reports through the flag that the load itself is no longer needed. Deletion is left
    // to the document, as the load is still in use in this call.
    if (deleteLoad && m_pDocument) m_pDocument->ScheduleDeletion(load);
    return 1;
}

int CGLStock::StoreLoad(CGLElement* load, int bank, int bay, int level, int* deleteFlag) {
    *deleteFlag = 0;
    CGLRack* rack = RackAt(bank, bay);
    if (IsPowerOff() || !rack) return 0;
    CStringList items;
    // The item texts are copied before the rack takes the load, so the refresh below does not
    // depend on what storing does to the load's child lists.
    if (m_bVirtualStock) CollectLoadItems(load, &items);
    // A refusal ends here, before a request is sent or a stock record touched.
    if (!rack->StoreLoad(load, bay, level, deleteFlag)) return 0;
    SendStockRequest("JobRequestConnect2", bank, bay, level,
                     [load](CJobInfo& request) { request.m_strBatchID = load->GetSequenceId(); });
    if (m_bVirtualStock)
        for (const CString& item : items) UpdateVirtualStock(bank, bay, level, item);
    const int status = GetLocationStatus(bank, bay, level);
    // A follow-up job needs all three: the rack released the load for deletion, the cell's status
    // is 0 or 4, and no voucher manager is linked.
    if (*deleteFlag && (status == 0 || status == 4) && !IsLinkedToDenpyouKanriMgr(this))
        RequestStockJob(load, bank, bay, level, CString(), CString(), CString());
    return 1;
}

int CGLStock::StoreLoadAtLocation(CGLElement* load, int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    if (IsPowerOff() || !rack || !rack->StoreLoadArranged(load, bay, level)) return 0;
    // The address is written only after the rack has accepted the load, so a refused load keeps
    // its old one. This route sends the store request but does not refresh virtual stock.
    load->SetBankBayLevel(bank, bay, level);
    SendStockRequest("JobRequestConnect2", bank, bay, level);
    return 1;
}

int CGLStock::PlaceLoadInCell(CGLElement* load, int bank, int bay, int level, int kind) {
    if (!load) return 0;
    // The position is reset before the rack is looked up, so it is changed even if the call then
    // returns 0.
    load->SetPosition(0.0f, 0.0f, 0.0f);
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    CStringList items;
    if (m_bVirtualStock) CollectLoadItems(load, &items);
    // The item texts were gathered first for the same reason as in StoreLoad, and the records are
    // refreshed only if the load was placed.
    const int placed = rack->StoreLoadOrGenerate(load, bay, level, kind);
    if (placed && m_bVirtualStock)
        for (const CString& item : items) UpdateVirtualStock(bank, bay, level, item);
    const int status = GetLocationStatus(bank, bay, level);
    // Kind 1 also asks for a job when the load was not placed but the status is 4; kind 2 insists
    // on a placed load. With status 4 and nothing placed, kind 1 requests and kind 2 does not.
    // Other kinds never request.
    const bool request = kind == 1   ? (placed && (status == 0 || status == 4)) || (!placed && status == 4)
                         : kind == 2 ? placed && (status == 0 || status == 4)
                                     : false;
    // A linked voucher manager takes the stored cartons instead of a job request.
    if (request && !IsLinkedToDenpyouKanriMgr(this))
        RequestStockJob(load, bank, bay, level, CString(), CString(), CString());
    if (placed && DynamicDownCast<CGLBoxOfCarton>(load)) NotifyDenpyouKanriMgr(this, load);
    return placed;
}

CGLElement* CGLStock::TakeLoadFromCell(int bank, int bay, int level) {
    CGLRack* rack = RackAt(bank, bay);
    CGLElement* load = rack ? rack->TakeLoad(bay, level) : nullptr;
    // Taking the load out is what completes a pending removal: the matching report is dropped and
    // its worker released. With no such report this does nothing.
    if (load) ConfirmRemoveEmptyPallet(bank, bay, level);
    return load;
}

// ---- Requests of stores, picks and workers -------------------------------------------------------

void CGLStock::RequestStockJob(CGLElement* load, int bank, int bay, int level, CString barcode, CString destination,
                               CString item) {
    // The texts go onto the cell's loads before the request is sent, so they are in place when the
    // manager looks at the cell.
    if (CGLRack* rack = RackAt(bank, bay)) rack->SetCellLoadsTexts(bay, level, barcode, destination);
    SendStockRequest("JobRequestConnect3", bank, bay, level, [&](CJobInfo& request) {
        // An explicit item takes precedence over the load's sequence ID. With neither, the batch
        // ID keeps the value it was constructed with.
        if (!item.IsEmpty()) request.m_strBatchID = item;
        else if (load) request.m_strBatchID = load->GetSequenceId();
    });
}

void CGLStock::RequestStockJobsAt(int bank, int bay, int level, CString barcode, CString destination, CString item) {
    // Each rack that covers the address gets its own request, so racks sharing a bank and bay lead
    // to several. The bay range is half open: start 11 with 10 bays covers 11 to 20.
    ForEachRack([&](CGLRack* rack) {
        if (rack->GetBank() == bank && rack->GetStartBayNumber() <= bay &&
            bay < rack->GetStartBayNumber() + rack->GetBayCount())
            RequestStockJob(nullptr, bank, bay, level, barcode, destination, item);
    });
}

void CGLStock::RequestJobsForDestination(CString destination, CString item) {
    ForEachRack([&](CGLRack* rack) {
        for (int bay = rack->GetStartBayNumber(); bay < rack->GetStartBayNumber() + rack->GetBayCount(); ++bay)
            for (int level = 1; level <= rack->GetLevelCount(); ++level) {
                CObList* list = rack->GetCellList(bay, level);
                // The load at the head of the list stands for the cell, so a cell gives at most
                // one request however many loads it holds.
                if (list && !list->IsEmpty() &&
                    static_cast<CGLElement*>(list->GetHead())->GetDestination() == destination)
                    RequestStockJob(nullptr, rack->GetBank(), bay, level, CString(), CString(), item);
            }
    });
}

int CGLStock::RequestJob4(int bank, int bay, int level, CString item) {
    // Shares its port with RequestPickingJob but sends just the product code, without a record row
    // or a detail type.
    return SendStockRequest("JobRequestConnect4", bank, bay, level,
                            [&](CJobInfo& request) { request.m_strProductCode = item; });
}

int CGLStock::RequestPickingJob(int bank, int bay, int level, CString item) {
    // The columns of the manager's picking pattern (only the picking-and-replenishment manager has
    // one); the identity without a pattern.
    auto* picking = DynamicDownCast<CGLPickingHojyuuJM>(FindJobManagerLink("JobRequestConnect4"));
    return SendStockRequest("JobRequestConnect4", bank, bay, level, [&](CJobInfo& request) {
        request.m_strProductCode = item;
        int columns[kPickingColumnCount];
        // The identity map is filled in first, so the indexes below are valid even when no pattern
        // is there to overwrite them.
        for (int i = 0; i < kPickingColumnCount; ++i) columns[i] = i;
        if (CPickingPatternInfo* pattern = picking ? picking->GetPickingPattern() : nullptr)
            GetPickingColumnMap(columns, pattern);
        auto row = std::make_unique<CStringArrayObject>();
        // The row is sized by the mapped column 23: with the identity map it has 24 fields, the
        // location in field 3 and the item in field 8. A pattern moves these fields, so they must
        // be addressed through the map.
        row->m_texts.SetSize(columns[23] + 1);
        row->m_texts[columns[8]] = item;
        row->m_texts[columns[3]] = LocationOf(bank, bay, level);
        // Ownership of the row passes to the request, hence the release.
        request.SetRecord(row.release());
        request.m_nJobDetailType = 2;
    });
}

int CGLStock::RequestJob6WithData(int bank, int bay, int level, CString item, int quantity, CStringArrayObject* row,
                                  CPickingPatternInfo* pattern) {
    // Takes over the caller's row at once. If no manager is linked, the lambda does not run and
    // the row is freed on return; otherwise it is released into the request. The caller must not
    // use or delete it afterwards.
    std::unique_ptr<CStringArrayObject> owned(row);
    return SendStockRequest("JobRequestConnect6", bank, bay, level, [&](CJobInfo& request) {
        request.m_strProductCode = item;
        request.m_nQuantity = quantity;
        request.SetRecord(owned.release());
        // The pattern is copied, so in contrast to the row it stays with the caller.
        if (pattern) request.m_pPickingPattern = std::make_unique<CPickingPatternInfo>(*pattern);
        request.m_nJobDetailType = 1;
    });
}

int CGLStock::RequestJob6(CString item, int quantity, int bank, int bay, int level, int /*unused*/) {
    return SendStockRequest("JobRequestConnect6", bank, bay, level, [&](CJobInfo& request) {
        request.m_strProductCode = item;
        request.m_nQuantity = quantity;
        // Detail type 3 sets this request apart from that of RequestJob6WithData, which uses the
        // same port with type 1 and attaches a row.
        request.m_nJobDetailType = 3;
    });
}

// ---- Reports -------------------------------------------------------------------------------------

int CGLStock::ReportStock(int bank, int bay, int level, CString state, CString worker) {
    int count = 0;
    // The report is queued only if the cell holds a load and the state is accepted. Otherwise no
    // report will come, so the worker's wait is ended below and 0 is returned.
    if (GetCellLoadCount(bank, bay, level, 1, &count) > 0 && AcceptsReportState(state)) {
        auto message = ReportMessage("REPORT_STOCK", worker, bank, bay, level);
        message->SetString("REPORT_STATE", state);
        AddJob(std::move(message));
        return 1;
    }
    if (!m_pDocument) return 0;
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(m_pDocument->FindElementByName(worker)))
        man->EndReportWait(0, CString());
    return 0;
}

// ---- Empty pallets and their reports -------------------------------------------------------------

int CGLStock::RemoveEmptyPallet(int bank, int bay, int level, int report, CString worker) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    if (m_bRemoveEmptyDirect) {
        // In direct mode the rack deals with the pallet and no job is sent. A reporting worker is
        // released immediately, and the result is 0 although the cell was handled: 1 stands for a
        // request that was sent.
        rack->HoldLoadInCell(bay, level, m_fRemoveEmptyValue);
        if (report) FinishWorkerInstruction(m_pDocument, worker);
        return 0;
    }
    // The removability test comes first, so no request goes out for a cell that fails it.
    if (!rack->IsCellLoadRemovable(bay, level) || !SendStockRequest("JobRequestConnect5", bank, bay, level)) return 0;
    // Queued only once the request has been delivered, so no worker waits for a job that was never
    // sent. TakeLoadFromCell later settles the report.
    if (report) AddJob(ReportMessage("REPORT_REMOVE_EMPTY_PALLET", worker, bank, bay, level));
    return 1;
}

int CGLStock::ConfirmRemoveEmptyPallet(int bank, int bay, int level) {
    for (POSITION pos = m_lstJobs.GetHeadPosition(); pos;) {
        POSITION here = pos;
        auto* message = static_cast<CMessage*>(m_lstJobs.GetNext(pos));
        // Command and all three address parts must match. The search ends at the first match, so
        // two reports for one cell need two removals.
        if (message->GetCommand() != "REPORT_REMOVE_EMPTY_PALLET" || message->GetInt("BANK") != bank ||
            message->GetInt("BAY") != bay || message->GetInt("LEVEL") != level)
            continue;
        // The name is copied out before the message is deleted, as it is needed afterwards to
        // release the worker.
        const CString worker = message->GetString("MAN_NAME");
        m_lstJobs.RemoveAt(here);
        delete message;
        FinishWorkerInstruction(m_pDocument, worker);
        return 1;
    }
    return 0;
}
