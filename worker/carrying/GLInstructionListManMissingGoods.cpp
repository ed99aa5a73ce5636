// The completions that move many loads at once: the carried loads of one case destination handed
// over, missing goods brought to or fetched for a container's pending rows, and the stock pick-up
// and delivery by lists of picking and delivery records.
#include <cstdlib>
#include <iterator>

#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/buffers/KowakePacker.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/MissingLoadTransfer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ObListObject.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;

enum : int { kFailed = 3, kWait = 5 };
constexpr int kDone = 5;

int Fail(int* flag) {
    *flag = 0;
    return kFailed;
}

int Finish(Worker& w) {
    w.m_nState = kDone;
    return 0;
}

// The worker's load at the level with the barcode, or the worker itself at level 0 and below.
CGLElement* WorkerLoadAt(Worker& w, int level, const CString& barcode) {
    return level <= 0 ? &w : w.FindLoadAt(level, barcode, FALSE, 0);
}

// The target's load at the level with the barcode, or the target itself.
CGLElement* TargetLoadAt(CGLElement* target, int level, const CString& barcode) {
    return level <= 0 ? target : target->FindLoadAt(level, barcode, FALSE, 0);
}

// A load taken off its holder for a hand-over that did not happen goes back: onto the worker's
// stack (or into its hand when that is empty and it came from there), or into the container.
void GiveBack(Worker& w, CGLElement* holder, CGLElement* load, bool wasHeld) {
    if (holder != &w) {
        holder->AcceptLoad(load);
        return;
    }
    load->SetParent(&w);
    if (wasHeld && !w.GetLoad()) w.SetLoad(load);
    else w.GetChildList()->AddTail(load);
}

void SettleStack(Worker& w) {
    if (w.GetChildList()->IsEmpty()) w.m_fStackHeight = 0.0f;
    else w.RestackCarriedLoads();
}

// "DELIVER_BY_CASE_DESTINATION": the carried loads addressed to the target with the pallet's code
// are offered to the destination; one it refuses stays on the worker.
int CompleteDeliverByCaseDestination(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* target = w.m_pTargetDevice;
    if (!target) return Fail(flag);
    CGLElement* source = WorkerLoadAt(w, w.m_nFromChildLevel, CString());
    if (!source) return Fail(flag);
    CGLElement* destination = TargetLoadAt(target, w.m_nToChildLevel, w.m_strCommandArg2);
    if (!destination) return DynamicDownCast<CGLIOSection2>(target) ? kWait : Fail(flag);
    CGLElement* held = w.GetLoad();
    CObList loads;
    w.CollectLoadsByDestination(source, target->GetName(), w.m_strCommandArg2, loads);
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        if (!destination->AcceptLoad(load)) GiveBack(w, source, load, load == held);
    }
    SettleStack(w);
    return Finish(w);
}

// The missing goods of the source with the code go one load after another to the receiver's
// pending rows. A load the receiver refuses goes back into its source and the instruction fails;
// the loads before it stay where they went.
int TransferMissingGoods(Worker& w, CGLElement* source, CGLElement* receiver, const CString& code, int* flag) {
    CGLElement* held = w.GetLoad();
    CObList loads;
    w.CollectLoadsByDestination(source, CString(), code, loads);
    CMissingLoadTransfer transfer;
    transfer.Init(w.GetDocument(), &w);
    for (POSITION pos = loads.GetHeadPosition(); pos;) {
        auto* load = static_cast<CGLElement*>(loads.GetNext(pos));
        if (transfer.TransferLoad(w.m_strCaseType, receiver, load, w.m_nPickingColumnMap)) continue;
        // This one and those not yet offered stay with the source.
        GiveBack(w, source, load, load == held);
        while (pos) {
            auto* rest = static_cast<CGLElement*>(loads.GetNext(pos));
            GiveBack(w, source, rest, rest == held);
        }
        SettleStack(w);
        return Fail(flag);
    }
    SettleStack(w);
    return Finish(w);
}

// "PICKUP_MISSING_BY_DESTINATION_BARCODE": from the target's load into the worker's container.
int CompletePickupMissing(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* target = w.m_pTargetDevice;
    if (!target) return Fail(flag);
    CGLElement* source = TargetLoadAt(target, w.m_nFromChildLevel, w.m_strBarcode);
    if (!source) return DynamicDownCast<CGLIOSection2>(target) ? kWait : Fail(flag);
    CGLElement* receiver = WorkerLoadAt(w, w.m_nToChildLevel, w.m_strDestCode);
    if (!receiver) return Fail(flag);
    return TransferMissingGoods(w, source, receiver, w.m_strDestCode, flag);
}

// "DELIVER_MISSING_BY_DESTINATION_BARCODE": from the worker into the target's container.
int CompleteDeliverMissing(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* target = w.m_pTargetDevice;
    if (!target) return Fail(flag);
    CGLElement* source = WorkerLoadAt(w, w.m_nFromChildLevel, CString());
    if (!source) return Fail(flag);
    CGLElement* receiver = TargetLoadAt(target, w.m_nToChildLevel, w.m_strBarcode);
    if (!receiver) return DynamicDownCast<CGLIOSection2>(target) ? kWait : Fail(flag);
    return TransferMissingGoods(w, source, receiver, w.m_strBarcode, flag);
}

// The number between "(" and ")" of the text; 0 without one.
int NumberInParentheses(const CString& text) {
    const int open = text.Find('(');
    return open < 0 ? 0 : std::atoi(text.Mid(open + 1).c_str());
}

// A new empty object list in the named variable; null (nothing kept) for an empty name.
CObListObject* NewResultList(Worker& w, const CString& name) {
    if (name.IsEmpty()) return nullptr;
    auto* list = new CObListObject;
    w.GetParameters().SetObject(name, list);
    return list;
}

// "PICKUP_STOCK_EX1": the records of the picking list out of the stock cell, packed into the
// worker's container; a hansou-kigu picking type first asks the job manager for the carried tool.
int CompletePickupStockByList(Worker& w, float* remaining, int* flag) {
    *flag = 1;
    CGLElement* stock = w.m_pTargetDevice;
    if (!stock) return Fail(flag);
    const CString& type = w.m_strPickingType;
    int inHand = -1;
    if (type.Left(18) == "PICKUP_HANSOU_KIGU") inHand = 0;
    else if (type.Left(16) == "LOAD_HANSOU_KIGU") inHand = 1;
    else if (type != "BARA") return Fail(flag);
    if (inHand >= 0)
        if (auto* manager = DynamicDownCast<CGLJobManager>(w.FindDeviceByName(w.GetJobManagerName())))
            manager->CreateCarriedLoad(&w, inHand, NumberInParentheses(type));

    auto* records = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(w.m_strPickingInfoListVar));
    CObListObject* results = NewResultList(w, w.m_strReplyListName);
    w.m_pShortageRecords.reset();
    if (!records) return Fail(flag);
    CObListObject scratch;
    CObList& resultList = results ? results->m_objects : scratch.m_objects;
    CObList cartons;
    int shortage = 0;
    w.PickStockByInfoList(stock, records->m_objects, resultList, cartons, &shortage, *remaining);
    const int packed =
        w.PackPickedCartons(cartons, resultList, w.m_nToChildLevel, w.m_strBarcode2, w.m_strCaseType, w.m_strBarcode);
    w.m_pShortageRecords.reset();
    if (!results)
        for (CObject* o : scratch.m_objects) delete o;
    // Packing that found no container leaves the goods picked for nobody: the instruction fails.
    if (!packed) return Fail(flag);
    return Finish(w);
}

// "DELIVER_STOCK_EX1": the products of the delivery records out of the worker's load, stored into
// the stock cell piece by piece; other delivery types move nothing.
int CompleteDeliverStockByList(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* stock = w.m_pTargetDevice;
    if (!stock) return Fail(flag);
    if (w.m_strDeliverType != "BARA" && w.m_strDeliverType != "BARA_AND_DELETE_EMPTY_CASE") return Finish(w);
    auto* records = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(w.m_strDeliverInfoListVar));
    if (!records) return Fail(flag);
    CObListObject* infos = NewResultList(w, w.m_strReplyListName);
    CObListObject scratch;
    CObList loads;
    w.PackDeliveryRecords(records->m_objects, infos ? infos->m_objects : scratch.m_objects, loads, w.m_strCaseType,
                          w.m_strBarcode);
    for (CObject* o : scratch.m_objects) delete o;
    if (!w.GetCarriedObject()) w.m_fStackHeight = 0.0f;
    else SettleStack(w);
    if (!w.StoreLoadsIntoStock(stock, w.GetBank(), w.GetBay(), w.GetLevel(), w.m_strDeliverType, loads))
        return Fail(flag);
    w.LogCurrentInstruction();
    return Finish(w);
}

// "KOWAKE": the items of the picking list are divided out of the worker's load (or the worker's own
// containers) into new folding containers for the destination; whether part-used containers went
// back is written into the variable the instruction names.
int CompleteKowake(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    if (!w.m_pTargetDevice) return Fail(flag);
    CGLElement* source = WorkerLoadAt(w, w.m_nFromChildLevel, CString());
    if (!source) return Fail(flag);
    CObList* returns = nullptr;
    if (w.m_bReturnFlag)
        if (auto* list = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(w.m_strReturnInfoListVar)))
            returns = &list->m_objects;
    auto* lines = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(w.m_strPickingInfoListVar));
    if (!lines) return Fail(flag);
    CKowakePacker packer;
    packer.Init(w.GetDocument(), &w);
    int leftover = 0;
    packer.Pack(source, w.m_strPickingType, w.m_strDestCode, w.m_strBarcode, &lines->m_objects, w.m_fCaseLength,
                w.m_fCaseWidth, w.m_fCaseHeight, w.m_bReturnFlag, returns, w.m_strAmariDest, &leftover);
    if (!w.m_strAmariFlag.IsEmpty()) w.GetParameters().SetBool(w.m_strAmariFlag, leftover);
    w.m_fStackHeight = 0.0f;
    return Finish(w);
}

const Worker::CompletionEntry kPackingCompletions[] = {
    {"KOWAKE", &CompleteKowake},
    {"KOWAKE_WITH_TIME_LOG", &CompleteKowake},
    {"DELIVER_BY_CASE_DESTINATION", &CompleteDeliverByCaseDestination},
    {"DELIVER_BY_CASE_DESTINATION_WITH_TIME_LOG", &CompleteDeliverByCaseDestination},
    {"PICKUP_MISSING_BY_DESTINATION_BARCODE", &CompletePickupMissing},
    {"PICKUP_MISSING_BY_DESTINATION_BARCODE_WITH_TIME_LOG", &CompletePickupMissing},
    {"DELIVER_MISSING_BY_DESTINATION_BARCODE", &CompleteDeliverMissing},
    {"DELIVER_MISSING_BY_DESTINATION_BARCODE_WITH_TIME_LOG", &CompleteDeliverMissing},
    {"PICKUP_STOCK_EX1", &CompletePickupStockByList},
    {"PICKUP_STOCK_EX1_WITH_TIME_LOG", &CompletePickupStockByList},
    {"DELIVER_STOCK_EX1", &CompleteDeliverStockByList},
    {"DELIVER_STOCK_EX1_WITH_TIME_LOG", &CompleteDeliverStockByList},
};

}  // namespace

void CGLInstructionListMan::RegisterPackingCompletions() {
    RegisterCompletions(kPackingCompletions, int(std::size(kPackingCompletions)));
}
