// The temporary-placement area's requests per kind of event (one per load and kind, per item for the
// goods), the checkout of the whole area, the requests for a released order, the "CHECKOUT_PALLET"
// messages, the queued batch commands, the names for the work recorder and the finished pickings.
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/JobInfo.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"

namespace {
// Turns what happens to the area's loads and goods into requests to job managers. RequestJobOfKind
// picks a test by kind; RunKindRequest then looks in the request table, reserves a place if the
// kind needs one, sends, and records a bit so that later steps do not ask again. Checkout walks
// the whole list with the same table. Released orders and queued messages bypass that table and
// hand a CJobInfo per load straight to the manager linked under kOrderPort. Batch replies advance
// the command queue, and finished pickings count down m_OriconReturnTable2.
constexpr const char* kOrderPort = "JobRequestConnect2";

// The section list of the Device-OutOrder sections.
constexpr int kDeviceOutOrderSections = 2;

// Keys under which the request table remembers what was already asked. kItemBit and kReturnBit
// share 0x40: the first is used with an item and load barcode pair, the second with a load barcode
// alone.
enum : int {
    kCarrierBit = 2,
    kEmptyBit = 8,
    kLoadedBit = 0x10,
    kFullBit = 0x20,
    kReturnBit = 0x40,
    kItemBit = 0x40,
    kAllReportedBit = 0x80,
    kPickingEndBit = 0x100,
};

// A record for the manager on the order port: the area asks for the load, without a group.
CJobInfo* OrderRequest(CGLKarioki* area, CGLElement* load) {
    return new CJobInfo(area, load, area->GetName(), CString(), 1, load->GetName(), 0, CString());
}
} // namespace

// ---- Requests per kind -----------------------------------------------------------------------------

bool CGLKarioki::RunKindRequest(int kind, int bit, CGLElement* load, CGLElement* item) {
    // The kind also indexes m_bReserveEnabled below, so it must be a valid index there.
    if (!IsJobRequestEnabled(kind)) return false;
    CGLElement* subject = item ? item : load;
    const CString loadKey = load->GetBarcode();
    // Goods are looked up by item and load barcode together, so the same item asked for under one
    // load can be asked for again under another.
    if (item ? m_JobRequestTable.HasItemRequest(item->GetBarcode(), loadKey, bit)
             : m_JobRequestTable.HasLoadRequest(loadKey, bit))
        return false;
    CObList managers;
    CollectJobManagers(kind, managers);
    if (managers.IsEmpty()) return false;
    CGLElement* target = nullptr;
    if (m_bReserveEnabled[kind]) {
        // No place reserved: nothing is sent or recorded, the next step tries again.
        target = ReserveAtTarget(kind, subject);
        if (!target) return false;
    }
    // Placed after the reservation, so a step that fails to get a place and is retried does not
    // record the managers each time.
    if (kind == 0) RecordPickingManagers(load);
    SendJobRequests(&managers, subject, target);
    // Recorded last: every earlier exit leaves the bit unset and the request open for another try.
    if (item) m_JobRequestTable.AddItemRequest(item->GetBarcode(), loadKey, bit);
    else m_JobRequestTable.AddLoadRequest(loadKey, bit);
    return true;
}

void CGLKarioki::RequestCarrierJob(int kind, CGLElement* load) { RunKindRequest(kind, kCarrierBit, load, nullptr); }

void CGLKarioki::RequestGoodsJob(int kind, CGLElement* load, CGLElement* item) {
    if (item) RunKindRequest(kind, kItemBit, load, item);
}

// Empty and loaded have separate bits, so one load can be asked for once while empty and once more
// after it has been filled.
void CGLKarioki::RequestEmptyCarrierJob(int kind, CGLElement* load) {
    if (!load->HasLoad()) RunKindRequest(kind, kEmptyBit, load, nullptr);
}

void CGLKarioki::RequestLoadedCarrierJob(int kind, CGLElement* load) {
    if (load->HasLoad()) RunKindRequest(kind, kLoadedBit, load, nullptr);
}

// Over limit or full are the same two states that make FirstServingCage pass a cage over.
void CGLKarioki::RequestFullCarrierJob(int kind, CGLElement* load) {
    if (load->IsOverLimit() || load->IsFull()) RunKindRequest(kind, kFullBit, load, nullptr);
}

// Shares its bit with Checkout, so a load already checked out is not asked for a second time here,
// even once its return count is complete.
void CGLKarioki::RequestReturnJob(int kind, CGLElement* load) {
    if (m_OriconReturnTable.IsComplete(load->GetBarcode())) RunKindRequest(kind, kReturnBit, load, nullptr);
}

// Needs bit 0x80 on the load first; its own bit 0x100 then keeps the request from repeating.
void CGLKarioki::RequestPickingEndJob(int kind, CGLElement* load) {
    if (m_JobRequestTable.HasLoadRequest(load->GetBarcode(), kAllReportedBit))
        RunKindRequest(kind, kPickingEndBit, load, nullptr);
}

void CGLKarioki::RequestJobOfKind(int kind, CGLElement* load) {
    if (!load) return;
    // The goods are asked for item by item, whatever the loads' pending lists.
    if (kind == 1) {
        RequestItemJobs(load);
        return;
    }
    if (m_bSkipPendingLoads && load->HasPendingList()) return;
    switch (kind) {
    case 0: RequestCarrierJob(kind, load); break;
    case 2: RequestEmptyCarrierJob(kind, load); break;
    case 3: RequestLoadedCarrierJob(kind, load); break;
    case 4: RequestFullCarrierJob(kind, load); break;
    case 5: RequestReturnJob(kind, load); break;
    case 6: RequestPickingEndJob(kind, load); break;
    default: break;
    }
}

void CGLKarioki::RequestItemJob(int kind, CGLElement* item, CGLElement* load) {
    if (kind == 1 && load) RequestGoodsJob(kind, load, item);
}

// ---- Checkout --------------------------------------------------------------------------------------

int CGLKarioki::Checkout(CString& out, CString /*context*/, CString /*barcode*/, CString /*destination*/,
                         CString /*sortCode*/) {
    int pieces = 0, cases = 0, pallets = 0;
    CMapStringToPtr products, products2, cartons;
    CObList managers;
    if (IsJobRequestEnabled(5)) CollectJobManagers(5, managers);
    // The loads are checked out from the head up to the first one that cannot be.
    std::vector<CGLElement*> loads;
    for (CObject* o : m_lstChildren)
        if (!static_cast<CGLElement*>(o)->IsPlaceholder()) loads.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* load : loads) {
        // Stops the walk rather than skipping the load: with A, B and C in the list and B already
        // requested, A is sent and C is not reached.
        if (managers.IsEmpty() || m_JobRequestTable.HasLoadRequest(load->GetBarcode(), kReturnBit)) break;
        CGLElement* target = nullptr;
        // A failed reservation also ends the walk; loads sent before it stay requested and
        // counted.
        if (m_bReserveEnabled[5] && !(target = ReserveAtTarget(5, load))) break;
        SendJobRequests(&managers, load, target);
        // Totals are added after sending, so they cover just the loads sent in this call. With no
        // manager for kind 5 all three numbers are 0, and the result is still 1.
        pieces += load->CountChildren(0);
        cases += load->CheckChildren();
        pallets += load->SumInstructionValue();
        load->ForEachChildList(&products, &products2, 0);
        load->AddProductCode(&cartons);
        m_JobRequestTable.AddLoadRequest(load->GetBarcode(), kReturnBit);
    }
    out.Format("%d,%d,%d,%s,%s", pieces, cases, pallets, JoinMapKeys(cartons).c_str(),
               JoinMapKeysWrapped(products).c_str());
    return 1;
}

// ---- Released orders and messages ------------------------------------------------------------------

int CGLKarioki::ReadDataFile(CString path) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* order = orders ? orders->FindOrderInfo(path) : nullptr;
    CGLElement* manager = FindJobManagerLink(kOrderPort);
    if (!order || !manager) return -1;
    int sent = 0;
    for (CObject* s : order->GetSectionList(kDeviceOutOrderSections)) {
        auto* section = static_cast<COrderSection*>(s);
        if (section->GetOrderKubun() != "02") continue;
        for (const CString& id : section->GetListIDs()) {
            COrderListAttr* list = section->GetListAttr(id);
            if (!list) continue;
            const CString group = list->GetGroup();
            for (CObject* o : m_lstChildren) {
                auto* load = static_cast<CGLElement*>(o);
                if (load->IsPlaceholder()) continue;
                // A load qualifies by its own destination or by that of any direct child: for
                // group "A", a load bound for "B" that holds one child bound for "A" is requested.
                bool qualifies = load->GetDestination() == group;
                for (POSITION pos = load->GetChildList()->GetHeadPosition(); pos && !qualifies;)
                    qualifies = static_cast<CGLElement*>(load->GetChildList()->GetNext(pos))->GetDestination() == group;
                if (!qualifies) continue;
                // Made per list, without a look in the request table, so a load that matches two
                // lists is requested twice, each time with that list's own target device.
                CJobInfo* info = OrderRequest(this, load);
                info->m_strReserveDeviceName = list->GetTo();
                info->m_strBatchID = order->GetID();
                manager->ReceiveJobRequest(info, 0);
                ++sent;
            }
        }
    }
    return sent ? 1 : -1;
}

// The list holds raw pointers, so ownership passes from the unique_ptr to the list, and
// ProcessMessages deletes a message once it is served.
void CGLKarioki::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_MessageList.AddTail(message.release());
}

void CGLKarioki::ProcessMessages() {
    if (m_MessageList.IsEmpty()) return;
    CGLElement* manager = FindJobManagerLink(kOrderPort);
    for (POSITION pos = m_MessageList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt; removing it then
        // leaves the walk intact.
        POSITION at = pos;
        auto* message = static_cast<CMessage*>(m_MessageList.GetNext(pos));
        if (!manager || message->GetCommand() != "CHECKOUT_PALLET") continue;
        CGLElement* load = FindLoadByBarcode(message->GetString("Barcode"), FALSE);
        // A barcode not held here (an empty one included) waits for a later step.
        if (!load || message->GetString("Barcode").IsEmpty()) continue;
        manager->ReceiveJobRequest(OrderRequest(this, load), 0);
        m_MessageList.RemoveAt(at);
        delete message;
    }
}

// ---- Batch commands, the work recorder, finished pickings ------------------------------------------

CGLBatchOperator* CGLKarioki::FindBatchOperator() {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* op = DynamicDownCast<CGLBatchOperator>(link->m_pElement)) return op;
    }
    return nullptr;
}

int CGLKarioki::OnMessageHook(CString text) {
    // A text other than the current command changes nothing and gives 1; a match clears the
    // command and gives 0, whether or not another path was waiting.
    if (text != m_strCurrentCommand) return 1;
    m_strCurrentCommand.Empty();
    if (m_CommandQueue.IsEmpty()) return 0;
    // The path leaves the queue before it is parsed, so one that ParseCommandCode rejects is not
    // tried again, and the operator is not told of it.
    const CString path = m_CommandQueue.RemoveHead();
    CString sender, area, workType, processId;
    ParseBatchFileTitle(path, sender, area, workType, processId);
    if (ParseCommandCode(sender, path, workType, processId))
        if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(path, this);
    return 0;
}

void CGLKarioki::WriteRecorderData(int /*depth*/, CGLElement* load) {
    if (!load || !LinkedRecorder()) return;
    const CString name = load->GetName();
    // Each load name is queued once, however often the load is reported while the name is still in
    // the list.
    if (m_RecorderLoadNames.Find(name)) return;
    m_RecorderLoadNames.AddTail(name);
    WakeUp();
}

void CGLKarioki::OnPickingDone(CGLElement* manager, CObject* record) {
    auto* info = DynamicDownCast<CJobInfo>(record);
    if (!manager || !info || !m_pDocument) return;
    CGLElement* load = m_pDocument->FindElementByName(info->m_strTrueRequestDeviceName);
    if (!load) return;
    // The count is keyed by the load's barcode and the manager's name; CountOffPicking lowers the
    // same table with keys given by the caller.
    m_OriconReturnTable2.SubtractCount(load->GetBarcode(), manager->GetName(), 1);
    WakeUp();
}

void CGLKarioki::CountOffPicking(CString loadKey, CString item) {
    m_OriconReturnTable2.SubtractCount(loadKey, item, 1);
    WakeUp();
}
