// The worker at a device: the pallet hand-over links, the arrival after the final turn (worker
// queue, expected load at an I/O section, carrier and product switches), the transfer step with
// the completion handlers first and then the transfers built into the worker, and the carrier and
// product transfers.
#include <cstdio>
#include <vector>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// kStop is what a step returns when it has to wait with its state unchanged, kGoOn when work
// continues, and kFailed when something the instruction needs, such as its device or load, is not
// there.
enum : int { kFailed = 3, kStop = 5, kGoOn = 6 };
// Values of m_nState that the steps here set or test. StepArriving sends the worker on to state 7
// with a bare number, so that state has to be looked for separately.
enum : int { kTransferState = 4, kDone = 5, kArrivingState = 10, kCarrierState = 33, kProductState = 34 };

// The whole keyword has to match, not a prefix, which is why the _WITH_TIME_LOG variants are
// listed beside their plain forms in the callers.
bool IsOneOf(const CString& keyword, std::initializer_list<const char*> keywords) {
    for (const char* k : keywords)
        if (keyword == k) return true;
    return false;
}

bool IsCarrierDelivery(const CString& k) {
    return IsOneOf(k, {"DELIVER_BY_SYOUHIN_CODE", "DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG", "DELIVER_CHILD2",
                       "DELIVER_CHILD2_WITH_TIME_LOG"});
}
bool IsProductPick(const CString& k) {
    return IsOneOf(k, {"PICKUP_BY_SYOUHIN_CODE3", "PICKUP_BY_SYOUHIN_CODE3_WITH_TIME_LOG"});
}
// Keywords whose products are transferred one by one: they never wait for an I/O section's load.
bool IsProductCodeKeyword(const CString& k) {
    // Adding a keyword to either of the two helpers also frees it from the I/O section wait in
    // StepArriving.
    return IsCarrierDelivery(k) || IsProductPick(k) ||
           IsOneOf(k, {"PICKUP_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE_WITH_TIME_LOG", "PICKUP_BY_SYOUHIN_CODE2",
                       "PICKUP_BY_SYOUHIN_CODE2_WITH_TIME_LOG"});
}

CString LocationText(int bank, int bay, int level) {
    char text[48];
    // Numbers are written without padding, so bank 2, bay 3, level 1 gives "2-3-1". Three ints of
    // at most 11 characters, two dashes and the terminator need 36 bytes, so the buffer cannot
    // truncate.
    std::snprintf(text, sizeof text, "%d-%d-%d", bank, bay, level);
    return text;
}

// The device's first load, taken out of its child list; null when it carries none.
CGLElement* TakeFirstLoad(CGLElement* device) {
    CGLElement* load = nullptr;
    return device && device->TakeFirstChild(&load) ? load : nullptr;
}

// The device places the load at the location: a stock with kind 2, a rack in the cell; 0 refused.
int PlaceLoadAtLocation(CGLElement* device, CGLElement* load, int bank, int bay, int level) {
    // A rack is addressed by bay and level alone, so the bank matters just for a stock. A device
    // that is neither, or a null one, ends in the 0 of a refusal.
    if (auto* stock = DynamicDownCast<CGLStock>(device)) return stock->PlaceLoadInCell(load, bank, bay, level, 2);
    if (auto* rack = DynamicDownCast<CGLRack>(device)) {
        int deleteLoad = 0;
        return rack->StoreLoad(load, bay, level, &deleteLoad);
    }
    return 0;
}

// The device stores the load at the location, a stock through its store with the request that
// follows, a rack in the cell; consumed tells that the load went into one already there. 0 refused.
int StoreLoadAtLocation(CGLElement* device, CGLElement* load, int bank, int bay, int level, int* consumed) {
    *consumed = 0;
    // Because consumed is zeroed first, callers can read it even when the device is neither a
    // stock nor a rack.
    if (auto* stock = DynamicDownCast<CGLStock>(device)) return stock->StoreLoad(load, bank, bay, level, consumed);
    if (auto* rack = DynamicDownCast<CGLRack>(device)) return rack->StoreLoad(load, bay, level, consumed);
    return 0;
}

// The device picks the count of the product at the location: the load carrying the goods, or null.
CGLElement* PickItemsAtLocation(CGLElement* device, int bank, int bay, int level, const CString& item, int count,
                                int* taken) {
    *taken = 0;
    // With taken zeroed beforehand, a device of another kind reports nothing picked, and the
    // picking result then shows the whole requested count as missing.
    if (auto* stock = DynamicDownCast<CGLStock>(device))
        return stock->PickItems(bank, bay, level, item, CString(), count, taken);
    if (auto* rack = DynamicDownCast<CGLRack>(device))
        return rack->PickItemsFromCell(bay, level, item, CString(), count, taken);
    return nullptr;
}

// The device hands out the first load of the location; null when there is none.
CGLElement* TakeLoadAtLocation(CGLElement* device, int bank, int bay, int level) {
    if (auto* stock = DynamicDownCast<CGLStock>(device)) return stock->TakeLoadFromCell(bank, bay, level);
    if (auto* rack = DynamicDownCast<CGLRack>(device)) return rack->TakeLoad(bay, level);
    return nullptr;
}

// "DELIVER", "UNLOAD": the load in hand, then the heads of the first carried list, go to the target
// device one a sub-step, each once it is shorter than the device's entry space for it.
int CompleteDeliver(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    // Without a target the instruction completes at once and whatever the worker carries stays
    // with it.
    CGLElement* device = w.m_pTargetDevice;
    if (!device) {
        w.m_nState = kDone;
        return 0;
    }
    // The comparison is strict: a load of length 1.2 does not go into a space of exactly 1.2. The
    // length is tested first, so AcceptLoad is not called for a load that does not fit.
    auto offer = [&](CGLElement* load) {
        return load->GetLength() < device->GetEntrySpace(&w, load) && device->AcceptLoad(load);
    };
    CObList& carried = *w.GetChildList();
    // The load in hand goes before the list. When it has been accepted and the list still holds
    // loads, the state is left alone so that the next call starts on the list; with an empty list
    // the delivery is finished in this call.
    if (CGLElement* load = w.GetLoad()) {
        if (!offer(load)) return 0;
        w.SetLoad(nullptr);
        if (!carried.IsEmpty()) return 0;
    } else if (!carried.IsEmpty()) {
        // The head is only looked at here and leaves the list after the device has accepted it, so
        // a refused load keeps its place and is offered again in the next call.
        auto* head = static_cast<CGLElement*>(carried.GetHead());
        head->SetX(0.0f);
        if (!offer(head)) return 0;
        carried.RemoveHead();
        if (!carried.IsEmpty()) {
            // The stack shrinks by the delivered load. Three loads of height 0.3 take it from 0.9
            // to 0.6 and then 0.3; the last one skips this and has the height set to zero below.
            w.m_fStackHeight -= head->GetHeight();
            return 0;
        }
    }
    // Reached after the last load, and also when the worker carried nothing to begin with.
    // Assigning zero leaves no rounding remainder from the subtractions.
    w.m_fStackHeight = 0.0f;
    w.m_nState = kDone;
    return 0;
}

const CGLInstructionListMan::CompletionEntry kCompletions[] = {
    {"DELIVER", &CompleteDeliver},
    {"DELIVER_WITH_TIME_LOG", &CompleteDeliver},
    {"UNLOAD", &CompleteDeliver},
};

}  // namespace

// Clearing the map first lets it be built again without keeping entries from an earlier build. A
// keyword that no registration covers is left to RunInlineTransfer.
void CGLInstructionListMan::BuildCompletionMap() {
    m_mapComplete.RemoveAll();
    RegisterCompletions(kCompletions, int(std::size(kCompletions)));
    RegisterPickupCompletions();
    RegisterStockWorkCompletions();
    RegisterDeliverCompletions();
    RegisterHandOverCompletions();
    RegisterLocationCarryCompletions();
    RegisterPackingCompletions();
    RegisterListedCompletions();
}

// The logged moment lies inside the current step: with a last step time of 12.5 and 0.2 remaining,
// the entry is stamped 12.3. The text is emptied even when there is no document, so each text is
// written at most once and repeated calls are harmless.
void CGLInstructionListMan::WriteTimeLogLine2(float remaining) {
    if (m_strTimeLogLine2.IsEmpty()) return;
    if (m_pDocument)
        m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, m_strTimeLogLine2,
                                       double(m_fLastStepTime - remaining));
    m_strTimeLogLine2.Empty();
}

// A worker without a queue device counts as admitted. Otherwise the reservation is made under
// m_strQueueKey, the same key LeaveWorkerQueue releases, so the key must not change between the
// two calls.
int CGLInstructionListMan::EnterWorkerQueue() {
    if (!m_pQueueDevice) return 1;
    int full = 0, managed = 0;
    return m_pQueueDevice->ReserveAccess(this, m_strQueueKey, &full, &managed, m_nLockMode, 0) ? 1 : 0;
}

void CGLInstructionListMan::LeaveWorkerQueue() {
    if (!m_pQueueDevice) return;
    int full = 0, occupied = 0;
    m_pQueueDevice->ReleaseAccess(this, CString(m_strQueueKey), &full, &occupied);
}

// Drops the worker's pointers to a device so that later steps do not use it. One device can be
// both target and queue device, so both are checked. The null test keeps a null argument from
// matching pointers that are already null and being reported as forgotten.
bool CGLInstructionListMan::ForgetDevice(CGLElement* element) {
    bool forgotten = false;
    if (element && m_pTargetDevice == element) {
        m_pTargetDevice = nullptr;
        forgotten = true;
    }
    if (element && m_pQueueDevice == element) {
        m_pQueueDevice = nullptr;
        forgotten = true;
    }
    return forgotten;
}

// ---- Pallet hand-over (state 1) ---------------------------------------------------------------------

int CGLInstructionListMan::StepPalletHandOver(float& /*remaining*/, BOOL /*logFlag*/) {
    if (GetForm() == 7) ApplyForkSidePose();
    CGLElement* device = FindDeviceByName(m_strTargetName);
    if (!device) return kFailed;
    if (m_strCommand == "DELIVER_ON_PALLET") {
        // The device becomes the worker's next device unless another device feeds it.
        CGLElement* previous = device->GetPreviousDevice();
        // A link that already points to this worker is accepted, so the step can run again after
        // its own earlier linking. A device fed by something else makes the worker wait, and
        // neither side is changed.
        if (previous && previous != this) return kStop;
        SetNextDevice(device);
        device->SetPreviousDevice(this);
        WalkToNextDeviceInput();
    } else if (m_strCommand == "PICKUP_FROM_PALLET") {
        // The worker becomes the device's next device unless it already hands on to another.
        CGLElement* next = device->GetNextDevice();
        // The mirror of the delivery case: both ends are linked together or not at all, since the
        // check comes before the first assignment. The pickup transfer later draws its source
        // pallets from the previous device.
        if (next && next != this) return kStop;
        device->SetNextDevice(this);
        SetPreviousDevice(device);
        WalkToPreviousDeviceOutput();
    }
    // Any other keyword gets here with no link made, needing no more than an existing device.
    return kGoOn;
}

// ---- Arriving (state 10) ---------------------------------------------------------------------------

int CGLInstructionListMan::StepArriving(float& remaining, BOOL /*logFlag*/) {
    // Nothing below runs until the turn is complete. Each later wait leaves the state unchanged,
    // so the next call passes through here and repeats the checks that follow.
    if (!m_gotoAction.AdvanceTurn(remaining, m_fRotationY)) return kGoOn;
    if (m_bNoWorkAtPickup) SetModified(1);
    // This instruction has no transfer, so it ends with the turn instead of moving on to another
    // state.
    if (m_strCommand == "GOTO_AND_TURN") {
        EndInstruction();
        return kGoOn;
    }
    // A worker with a queue device skips this wait and is held back further down by the queue.
    if (!m_pQueueDevice && !IsProductCodeKeyword(m_strCommand)) {
        // At an I/O section the worker waits, silently, for the load it expects.
        if (auto* section = DynamicDownCast<CGLIOSection2>(m_pTargetDevice)) {
            bool expected = false;
            // The whole list is searched, so the expected barcode may belong to a load that is not
            // the first. The section must also report itself ready before the worker goes on.
            for (CObject* o : section->GetLoadList())
                if (static_cast<CGLElement*>(o)->GetBarcode() == m_strCommandArg2) expected = true;
            if (section->GetLoadList().IsEmpty() || !section->IsReadyForWorker() || !expected) return kStop;
        }
    }
    // Written after the section wait, so the logged time includes the waiting.
    WriteTimeLogLine2(remaining);
    // Cases and hansou-kigu the product-code instructions lack are generated before they go on.
    if (m_bGenHansoukigu && IsCarrierDelivery(m_strCommand)) {
        // The 14 characters cover DELIVER_CHILD2 and its time log variant. These need carriers
        // alone; when none are missing, control falls through to the queue check.
        if (m_strCommand.Left(14) == "DELIVER_CHILD2") {
            if (CountHansouKiguToGenerate()) {
                m_fWaitElapsed = 0.0f;
                m_nState = kCarrierState;
                return kGoOn;
            }
        } else if (CountCasesToGenerate()) {
            // The carriers are counted only if cases are missing. With both missing the path is
            // 33, then 34, then back to 10; with cases alone it starts at 34.
            if (CountHansouKiguToGenerate()) {
                m_nState = kCarrierState;
            } else {
                m_nState = kProductState;
                // Cleared here so that the return to state 10 does not enter this block again. The
                // carrier path leaves the switch on because StepCarrierGeneration stands still
                // without it.
                m_bGenHansoukigu = 0;
            }
            m_fWaitElapsed = 0.0f;
            return kGoOn;
        }
    }
    // The cases are counted again on every pass through state 10. The switch is cleared once none
    // are missing, and the pickup then goes on to the queue check.
    if (m_bProductTransfer && IsProductPick(m_strCommand) && m_strCaseType == "BARA_INTO_ORICON") {
        if (CountCasesToGenerate()) {
            m_fWaitElapsed = 0.0f;
            m_nState = kProductState;
            return kGoOn;
        }
        m_bProductTransfer = 0;
    }
    if (m_pQueueDevice) {
        // The turn is complete: until the device admits the worker, each sub-step asks again.
        m_bQueueEntered = 1;
        // A refusal keeps state 10, so the reservation is requested again in the next call.
        if (!EnterWorkerQueue()) return kStop;
    }
    m_nState = 7;
    WriteTimeLogLine2(remaining);
    return kGoOn;
}

// ---- Carrier generation (33) and product transfer (34) ----------------------------------------------

int CGLInstructionListMan::StepCarrierGeneration(float& remaining, BOOL /*logFlag*/) {
    // A wait whose switch is off does not advance.
    if (!m_bGenHansoukigu || !AdvanceHansouKiguGeneration(remaining)) return kGoOn;
    // DELIVER_CHILD2 has no product stage and returns to the arrival, where the carriers are
    // counted again. The other keywords continue with the products, and their wait has to start
    // from zero because the carrier wait used the same counter.
    if (m_strCommand.Left(14) == "DELIVER_CHILD2") {
        m_nState = kArrivingState;
    } else {
        m_fWaitElapsed = 0.0f;
        m_nState = kProductState;
    }
    return kGoOn;
}

int CGLInstructionListMan::StepProductTransfer(float& remaining, BOOL /*logFlag*/) {
    // Completion leads back to the arrival rather than straight to the transfer, so the checks
    // there, including the queue admission, still apply.
    if (m_bProductTransfer && AdvanceCaseGeneration(remaining)) m_nState = kArrivingState;
    return kGoOn;
}

// ---- Asking and retry messages -----------------------------------------------------------------------

CMessage* CGLInstructionListMan::BuildInstructionMessage(const CString& command, const CString& device) {
    // The message is allocated here and belongs to the caller; the callers in this code put it
    // into m_listInstructions.
    auto* message = new CMessage;
    message->SetCommand(command);
    message->SetSender(m_strName);
    message->SetString("Server", device);
    return message;
}

// The count is what is still missing, not what was first ordered. The message goes to the head of
// the queue, ahead of the instructions already waiting, and its Retry mark is set.
void CGLInstructionListMan::SendAskPickup(const CString& device, const CString& code, int count, float time) {
    if (m_pDocument)
        m_pDocument->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_MAN_CMD, this, " RetryPickUp " + device + ".",
                                       double(time));
    CMessage* ask = BuildInstructionMessage("ASK_PICKUP", device);
    ask->SetString("Comment", m_strComment);
    ask->SetInt("Retry", 1);
    ask->SetString("Code", code);
    ask->SetInt("Count", count);
    m_listInstructions.AddHead(ask);
}

// ---- Transfer (state 4) ------------------------------------------------------------------------------

int CGLInstructionListMan::StepTransfer(float& remaining, BOOL /*logFlag*/) {
    // A result of -1 means that no completion handler took the keyword. Any other value, including
    // 0, is returned as it is and the built-in transfers are skipped.
    const int completion = RunCompletionStep(remaining);
    if (completion != -1) return completion;
    if (RunInlineTransfer(remaining) == kFailed) return kFailed;
    // Apart from a failure, the result of the built-in transfer is not passed on; the state
    // decides. LOAD_CART returns kStop after setting kDone, which becomes kGoOn here, while a
    // transfer still in state 4 becomes kStop and is tried again.
    return m_nState == kTransferState ? kStop : kGoOn;
}

// Performs the transfer for keywords without a completion handler. A branch that sets kDone has
// finished its instruction, possibly by queueing a retry; one that leaves the state alone is
// called again, so it must be able to resume from what the worker carries at that moment.
int CGLInstructionListMan::RunInlineTransfer(float& remaining) {
    const CString& k = m_strCommand;
    // A retry instruction of the keyword for the location, first in the queue.
    auto queueRetry = [this](const CString& keyword, int bank, int bay, int level) {
        auto* retry = new CMessage;
        retry->SetCommand(keyword);
        retry->SetString("Device", m_strTargetName);
        retry->SetString("Location", LocationText(bank, bay, level));
        m_listInstructions.AddHead(retry);
        return retry;
    };
    auto askRetry = [this](const char* command) {
        CMessage* ask = BuildInstructionMessage(command, m_strTargetName);
        ask->SetString("Comment", m_strComment);
        ask->SetInt("Retry", 1);
        m_listInstructions.AddHead(ask);
        return ask;
    };
    // Clears just the worker's reference. The load must already have been placed or scheduled for
    // deletion, otherwise nothing would lead to it any more.
    auto emptyHand = [this]() {
        m_pLoad = nullptr;
        m_fStackHeight = 0.0f;
    };

    if (k == "PICKUP_BERTH") {
        // A missing device and a device without a load both end as a failure, since TakeFirstLoad
        // returns null for either.
        CGLElement* load = TakeFirstLoad(FindDeviceByName(m_strTargetName));
        if (!load) return kFailed;
        TakeIntoHand(load, 1);
        m_nState = kDone;
    } else if (k == "PICKUP_FROM_PALLET") {
        // Pieces are taken once the source pallet stands at the end of the previous device.
        if (!m_bEndOfConveyor || !m_pPreviousDevice) return kGoOn;
        CObList* sources = m_pPreviousDevice->GetChildList();
        auto* source = sources->IsEmpty() ? nullptr : DynamicDownCast<CPradolPallet>(sources->GetHead());
        auto* held = DynamicDownCast<CPradolPallet>(m_pLoad);
        if (!source || !held) return kGoOn;
        // The counter adds up over several source pallets. For a count of 10 and a first pallet of
        // 6 pieces, the counter becomes 6 and the next pallet is asked for 4.
        m_nCounter += source->TransferPieces(held, m_nCount - m_nCounter);
        if (m_nCounter >= m_nCount) {
            // The log entry uses the source's code, so it has to be written before an emptied
            // source is removed and scheduled for deletion below.
            m_nState = kDone;
            LogCurrentInstructionWithText(source->GetCode(), m_nCounter);
        }
        if (source->GetCount() <= 0) {
            sources->RemoveValue(source);
            if (m_pDocument) m_pDocument->ScheduleDeletion(source);
            // With the flag cleared, the transfer waits at the top of this branch until it is set
            // again for the next source pallet.
            m_bEndOfConveyor = 0;
        }
    } else if (k == "DO_PICKUP") {
        auto* held = DynamicDownCast<CPradolPallet>(m_pLoad);
        if (!held) return kFailed;
        auto* source = DynamicDownCast<CPradolPallet>(FindDeviceByName(m_strCommandArg2));
        int moved = 0;
        // The source counts only while it stands on the named target device. If it is gone or has
        // moved elsewhere, moved stays 0 and the whole count is asked for again.
        if (source && source->GetParent() && source->GetParent()->GetName() == m_strTargetName)
            moved = source->TransferPieces(held, m_nCount);
        LogCurrentInstructionWithText(m_strCommandArg4, moved);
        // With 5 ordered and 3 moved, a new request for 2 is queued. This instruction completes
        // either way, so the shortage lives on in the request alone.
        if (moved < m_nCount)
            SendAskPickup(m_strTargetName, m_strCommandArg4, m_nCount - moved, m_fLastStepTime - remaining);
        m_nState = kDone;
    } else if (k == "DELIVER_ON_PALLET") {
        auto* station = DynamicDownCast<CGLEntryPalletizeStation>(m_pNextDevice);
        CGLElement* pallet = nullptr;
        if (!station) {
            m_nState = kDone;
        } else if (m_pLoad) {
            if (station->GetCurrentPallet(&pallet) && pallet->AcceptLoad(m_pLoad)) {
                LogCurrentInstruction();
                m_pLoad = nullptr;
                m_nState = kDone;
            }
        } else if (!m_lstChildren.IsEmpty()) {
            auto* head = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            // One load of the list is offered per call. If there is no current pallet or it
            // refuses, the load goes back to the front and the stacking order is kept.
            if (!station->GetCurrentPallet(&pallet) || !pallet->AcceptLoad(head)) m_lstChildren.AddHead(head);
        }
        // Ends the delivery in the same call that places the last load, and also when the worker
        // arrived with nothing.
        if (station && !m_pLoad && m_lstChildren.IsEmpty()) {
            m_fStackHeight = 0.0f;
            m_nState = kDone;
        }
    } else if (k == "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET" || k == "PICKUP_PRODUCTS_FROM_LOCATION_TO_ORICON") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        const bool toPallet = k == "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET";
        CGLElement* carrier = GetCarriedObject();
        // The carrier is checked before anything is picked, so goods do not leave the location
        // without a fitting pallet or container to receive them.
        if (!(toPallet ? DynamicDownCast<CGLPalletOfBara>(carrier) != nullptr
                       : DynamicDownCast<CGLOricon>(carrier) != nullptr))
            return kFailed;
        // The pallet picks every record of the list, the container the one record.
        std::vector<CPickingInfo*> records;
        // List entries of another type are passed over. If the variable yields no records, nothing
        // is picked and the instruction still completes.
        if (toPallet) {
            if (auto* list = DynamicDownCast<CObListObject>(m_parameters.GetObject(m_strPickingInfoListVar)))
                for (CObject* o : list->m_objects)
                    if (auto* record = DynamicDownCast<CPickingInfo>(o)) records.push_back(record);
        } else if (auto* record = DynamicDownCast<CPickingInfo>(m_parameters.GetObject(m_strPickingInfoVar))) {
            records.push_back(record);
        }
        auto* results = DynamicDownCast<CObListObject>(m_parameters.GetObject(m_strPickingResultListVar));
        // An existing result list is extended, so several picks can report into one list. A new
        // one is made only when a variable name is given; without a name no results are kept.
        if (!results && !m_strPickingResultListVar.IsEmpty()) {
            results = new CObListObject;
            m_parameters.SetObject(m_strPickingResultListVar, results);
        }
        CObList picked{10};
        for (CPickingInfo* record : records) {
            int taken = 0;
            CGLElement* load = PickItemsAtLocation(device, m_nBank, m_nBay, m_nLevel, record->m_strSyouhinCode,
                                                   record->m_nPickingCount, &taken);
            if (load) picked.AddTail(load);
            if (results) {
                auto* result = new CPickingResultInfo;
                char location[48];
                std::snprintf(location, sizeof location, "%02d-%02d-%02d", m_nBank, m_nBay, m_nLevel);
                // Every record gets a result, even when nothing was taken: 8 requested and 5 taken
                // gives a shortage of 3. The location is padded here, as in "01-02-03", unlike the
                // text in the retry messages.
                result->SetValues(location, record->m_strSyouhinCode, record->m_nPickingCount,
                                  taken, record->m_nPickingCount - taken, 0, CString());
                results->m_objects.AddTail(result);
            }
        }
        LogCurrentInstruction();
        // The picked loads are handed to the carrier after the loop, once all records have been
        // picked and the instruction has been logged.
        for (CObject* o : picked) carrier->AcceptLoad(static_cast<CGLElement*>(o));
        m_nState = kDone;
    } else if (k == "LOAD_CART") {
        auto* cart = DynamicDownCast<CGLCart>(FindDeviceByName(m_strTargetName));
        if (!cart) return kStop;  // waits until the cart is there
        // A cart that stands on a carrier leaves its load lists.
        if (CGLElement* carrier = cart->GetParent(); carrier && carrier != this) {
            // The second list is searched only if the cart was not in the first. The carrier's
            // hand is a separate reference and is checked on its own, so that the cart does not
            // stay attached in two places.
            if (!carrier->GetChildList()->RemoveValue(cart)) carrier->GetChildList2()->RemoveValue(cart);
            if (carrier->GetLoad() == cart) carrier->SetLoad(nullptr);
        }
        cart->SetParent(this);
        cart->SetStatusValue(0);
        // Position and rotation are set after the parent has become the worker, replacing the
        // values the cart had at its former place.
        cart->SetPosition(-1.0f, 0.0f, 0.0f);
        cart->SetRotation(0.0f, 0.0f, 0.0f);
        m_pLoad = cart;
        m_nState = kDone;
        return kStop;
    } else if (k == "GET_CART_LOCATION") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        CGLElement* load = TakeFirstLoad(device);
        if (!load) return kFailed;
        TakeIntoHand(load, 1);
        m_nState = kDone;
    } else if (k == "RELEASE_CART_LOCATION") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        // A single digit in the floor text selects storing by bank, bay and level: "1-2-3" goes to
        // a cell, "FLOOR" is offered to the device as a whole. The numbers themselves come from
        // the instruction's fields, not from this text.
        bool digits = false;
        for (int i = 0; i < m_strTargetFloor.GetLength(); ++i)
            if (m_strTargetFloor[i] >= '0' && m_strTargetFloor[i] <= '9') digits = true;
        if (digits && m_pLoad) {
            m_pLoad->SetBankBayLevel(m_nBank, m_nBay, m_nLevel);
            int consumed = 0;
            if (!StoreLoadAtLocation(device, m_pLoad, m_nBank, m_nBay, m_nLevel, &consumed)) return kFailed;
            // A consumed load has been merged into one already stored, so its own object is no
            // longer needed and is scheduled for deletion before the hand is emptied.
            if (consumed && m_pDocument) m_pDocument->ScheduleDeletion(m_pLoad);
        } else if (!m_pLoad || !device->AcceptLoad(m_pLoad)) {
            return kFailed;
        }
        LogCurrentInstruction();
        emptyHand();
        m_nState = kDone;
    } else if (k == "TAKE_BOX_ON_PALLET") {
        CGLElement* next = m_pNextDevice;
        if (!next) {
            m_nState = kDone;
            return kGoOn;
        }
        // Strict again: a load exactly as long as the free space does not fit.
        auto fits = [&](CGLElement* load) { return next->GetEntrySpace(this, load) > load->GetLength(); };
        if (m_pLoad) {
            if (fits(m_pLoad) && next->AcceptLoad(m_pLoad)) {
                LogCurrentInstruction();
                m_pLoad = nullptr;
                m_nState = kDone;
            }
        } else if (!m_lstChildren.IsEmpty()) {
            auto* head = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            if (fits(head) && next->AcceptLoad(head)) {
                m_fStackHeight = 0.0f;
                m_nState = kDone;
            } else {
                m_lstChildren2.AddHead(head);
            }
        }
    } else if (k == "DELIVER_INTO_CASE_ON_DEVICE") {
        if (!m_pTargetDevice) return kFailed;
        // Refused loads are set aside so that the loop ends after one pass over the list. They
        // return in their old order, and the next call offers just those, until the device has
        // taken them all.
        CObList refused{10};
        while (!m_lstChildren.IsEmpty()) {
            auto* load = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            if (!m_pTargetDevice->AddLoadByName(load, CString())) refused.AddTail(load);
        }
        for (CObject* o : refused) m_lstChildren.AddTail(o);
        if (!m_lstChildren.IsEmpty()) return kStop;
        m_fStackHeight = 0.0f;
        m_nState = kDone;
    } else if (k == "DO_LOAD" || k == "DO_UNLOAD" || k == "DO_DELIVER") {
        // These three keywords complete in one call whatever the stock answers. A refusal becomes
        // an ASK message at the head of the queue instead of a wait in this state.
        auto* stock = DynamicDownCast<CPradolStock>(FindDeviceByName(m_strTargetName));
        if (!stock) return kFailed;
        if (k == "DO_LOAD") {
            if (CGLElement* pallet = stock->TakePallet(this, m_strCommandArg4, m_nCount)) {
                TakeIntoHand(pallet, 1);
                LogCurrentInstruction();
            } else {
                CMessage* ask = askRetry("ASK_LOAD");
                ask->SetString("Code", m_strCommandArg4);
                ask->SetInt("Count", m_nCount);
            }
        } else if (m_pLoad && stock->ReturnPallet(m_pLoad)) {
            LogCurrentInstruction();
            m_pLoad = nullptr;
        } else {
            // The load stays in the hand, ready for the instruction that follows this request.
            askRetry(k == "DO_UNLOAD" ? "ASK_UNLOAD" : "ASK_DELIVER");
        }
        m_nState = kDone;
    } else if (k == "DELIVER_EMPTY_LOCATION") {
        auto* stock = DynamicDownCast<CGLStock>(FindDeviceByName(m_strTargetName));
        if (!stock) return kFailed;
        CGLElement* load = GetCarriedObject();
        if (!load) return kFailed;
        // The load taken from a carried list waits in the hand when it cannot be stored now.
        if (load != m_pLoad) {
            if (!m_lstChildren.RemoveValue(load)) m_lstChildren2.RemoveValue(load);
            m_pLoad = load;
        }
        // The destination comes from the load itself, not from the instruction's own location.
        const int bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
        const int status = stock->GetLocationStatus(bank, bay, level);
        int consumed = 0;
        // The location's status is tested before the stock is asked to store. With another status
        // or a refusal the state does not change, so the worker stays here with the load in hand
        // and tries again.
        if ((status == 1 || status == 2 || status == 5) && stock->StoreLoad(load, bank, bay, level, &consumed)) {
            LogCurrentInstruction();
            if (consumed && m_pDocument) m_pDocument->ScheduleDeletion(load);
            emptyHand();
            m_nState = kDone;
        }
    } else if (k == "DELIVER_RACK_LOCATION") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        CGLElement* load = m_pLoad;
        // The first list is emptied from its tail and the second from its head, and the second is
        // used only when the first is empty.
        if (!load && !m_lstChildren.IsEmpty()) load = static_cast<CGLElement*>(m_lstChildren.RemoveTail());
        else if (!load && !m_lstChildren2.IsEmpty()) load = static_cast<CGLElement*>(m_lstChildren2.RemoveHead());
        if (!load) return kFailed;
        // Taken out of a carried list, the load is in the hand until it is placed: a refused load
        // stays there for the retry.
        m_pLoad = load;
        const int bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
        if (PlaceLoadAtLocation(device, load, bank, bay, level)) {
            LogCurrentInstruction();
            emptyHand();
        } else {
            // The instruction ends here and the queued one takes over. It finds the load in
            // m_pLoad, which is looked at before either list.
            queueRetry("DELIVER_RACK_LOCATION", bank, bay, level);
        }
        m_nState = kDone;
    } else if (k == "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        // The carton stays in the list until it is placed, so after a refusal the retry finds it
        // at the head again.
        auto* carton = m_lstChildren.IsEmpty() ? nullptr : DynamicDownCast<CGLBoxOfCarton>(m_lstChildren.GetHead());
        if (!carton) return kFailed;
        const int bank = carton->GetBank(), bay = carton->GetBay(), level = carton->GetLevel();
        int taken = 0;
        // On a conveyor the carton may be exactly as long as the free space, unlike in the strict
        // comparisons elsewhere. Other devices place it at the location the carton carries.
        if (DynamicDownCast<CGLConveyer>(device))
            taken = device->GetEntrySpace(this, carton) >= carton->GetLength() && device->AcceptLoad(carton);
        else
            taken = PlaceLoadAtLocation(device, carton, bank, bay, level);
        if (taken) {
            m_lstChildren.RemoveHead();
            LogCurrentInstruction();
            m_fStackHeight = 0.0f;
        } else {
            CMessage* retry = queueRetry(k, bank, bay, level);
            // The retry needs the shipping data as well as the location, so it is copied from the
            // carton and from the current instruction.
            retry->SetString("ShippingNo", carton->GetBarcode());
            retry->SetString("CartonType", m_strShippingCartonType);
            retry->SetString("ProductInfo", m_strShippingProductInfo);
            retry->SetInt("ShippingCount", carton->GetItemCount());
        }
        m_nState = kDone;
    } else if (k == "PICKUP_RACK_LOCATION") {
        CGLElement* device = FindDeviceByName(m_strTargetName);
        if (!device) return kFailed;
        if (CGLElement* load = TakeLoadAtLocation(device, m_nBank, m_nBay, m_nLevel)) {
            LogCurrentInstruction();
            TakeIntoHand(load, 1);
        } else {
            // An empty location does not hold the worker here: the same pickup is queued again and
            // the current one completes.
            queueRetry("PICKUP_RACK_LOCATION", m_nBank, m_nBay, m_nLevel);
        }
        m_nState = kDone;
    } else if (k == "PICKUP_LOCATION_WITH_PICKING_INFO") {
        auto* stock = DynamicDownCast<CGLStock>(FindDeviceByName(m_strTargetName));
        if (!stock) return kFailed;
        auto* record = DynamicDownCast<CPickingInfo>(m_parameters.GetObject(m_strPickingInfoVar));
        if (!record) return kFailed;
        // Unlike the rack pickup, a miss queues nothing. The state stays at the transfer and the
        // stock is asked again in the next call.
        if (CGLElement* load = stock->TakeCaseFromLocation(m_nBank, m_nBay, m_nLevel, record->m_strSyouhinCode,
                                                           record->m_nPickingCount)) {
            LogCurrentInstruction();
            TakeIntoHand(load, 1);
            m_nState = kDone;
        }
    } else {
        // A keyword unknown to this chain completes without moving anything, so it cannot hold up
        // the queue.
        m_nState = kDone;
    }
    (void)remaining;
    return kGoOn;
}
