/*
 * Gives a worker a set of extra instructions and takes in the replies that some of them wait for.
 * A request puts an empty string list into a variable, tells the communication manager the names
 * of worker and variable, and leaves the worker waiting. OnReplyRecords or OnReplyTexts later
 * stores the reply in the worker's variables and releases it. The other instructions do not wait
 * for a reply; some of them check or pass on pallet data.
 */
#include "worker/script/TerminalExchange.h"

#include "comm/GLHTCommManager.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "fw/StringListObject.h"
#include "worker/GLInstructionListMan.h"

namespace terminal {

namespace {

using Worker = CGLInstructionListMan;
// A handler returns one of these and also sets *started: 1 with kDone and kWaits, 0 with kFailed.
constexpr int kWaits = 0, kDone = 4, kFailed = 1;
// RequestReply sets this state and Release tests for it, so both must use the same value.
constexpr int kWaitingState = 9;

int Done(int* started) {
    *started = 1;
    return kDone;
}

int Failed(int* started) {
    *started = 0;
    return kFailed;
}

// Gives null for a device of another class, which the callers turn into a failed instruction.
CGLHTCommManager* ManagerOf(Worker& w, CMessage* instruction, const char* argument) {
    return DynamicDownCast<CGLHTCommManager>(w.FindDeviceByName(w.GetArgumentString(instruction, argument, -1)));
}

// The worker moves on from its wait; a worker that is not waiting keeps what it runs.
void Release(Worker& w) {
    if (w.m_nState != kWaitingState) return;
    // The waiting state is left before the wake-up, so that the worker does not wake still marked
    // as waiting.
    w.m_nState = 0;
    w.ResetExecutionState();
    w.WakeUp();
}

// Only looks the manager up; no variable changes and the worker does not wait.
int Login(Worker& w, CMessage* instruction, int* started) {
    return ManagerOf(w, instruction, "CommuniCationManager") ? Done(started) : Failed(started);
}

// "REQUEST_PICKING" and "REQUEST_SHIPMENT": the reply list is prepared and the worker waits.
int RequestReply(Worker& w, CMessage* instruction, int* started, const char* replyArgument) {
    CGLHTCommManager* manager = ManagerOf(w, instruction, "CommunicationManager");
    // Fails before the variable is touched, so its old content survives a wrong manager name.
    if (!manager) return Failed(started);
    const CString name = instruction->GetString(replyArgument);
    // The empty list must be in place before the manager learns the name, because
    // AppendReplyRecords refuses a variable that holds no string list.
    PrepareReplyList(w, name);
    manager->SetReplyList(w.GetName(), name);
    w.m_nState = kWaitingState;
    *started = 1;
    return kWaits;
}

int RequestPicking(Worker& w, CMessage* instruction, int* started) {
    return RequestReply(w, instruction, started, "PickingReplyInfo");
}

int RequestShipment(Worker& w, CMessage* instruction, int* started) {
    return RequestReply(w, instruction, started, "ShipmentInfo");
}

int ResultArrivalEM1(Worker& w, CMessage* instruction, int* started) {
    if (!ManagerOf(w, instruction, "CommunicationManager")) return Failed(started);
    const CString name = instruction->GetString("PalletProductsLinkInfo");
    // Only the presence of a string list counts, such as the one GetInfoFromPalletizeStation
    // creates under the same argument; its content is not read.
    if (!DynamicDownCast<CStringListObject>(w.GetParameters().GetObject(name))) return Failed(started);
    return Done(started);
}

int DoneAtOnce(Worker&, CMessage*, int* started) { return Done(started); }

// Goes on with the next instruction in the next step, the state as it is.
int NextStep(Worker&, CMessage*, int* started) {
    *started = 1;
    return kWaits;
}

int GetInfoFromPalletizeStation(Worker& w, CMessage* instruction, int* started) {
    auto* station =
        DynamicDownCast<CGLEntryPalletizeStation>(w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1)));
    CGLElement* pallet = nullptr;
    // The tests depend on their order: the station must exist before it is asked, and pallet is
    // looked at only after GetCurrentPallet has succeeded.
    if (!station || !station->GetCurrentPallet(&pallet) || !DynamicDownCast<CGLPalletOfBara>(pallet))
        return Failed(started);
    const CString name = instruction->GetString("PalletProductsLinkInfo");
    // The name must begin with @ or %, so "LINK" fails and "@LINK" passes. Even a % name stays in
    // this worker's own store, as SetObject does not go to the shared one.
    if (name.IsEmpty() || (name[0] != '@' && name[0] != '%')) return Failed(started);
    w.GetParameters().SetObject(name, new CStringListObject);
    return Done(started);
}

// "SET_LOCATION_INTO_PALLET": the open pallet of a palletizing station takes the location text and
// the bank, bay and level it names.
int SetLocationIntoPallet(Worker& w, CMessage* instruction, int* started) {
    auto* station =
        DynamicDownCast<CGLEntryPalletizeStation>(w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1)));
    CGLElement* first = nullptr;
    if (!station || !station->GetCurrentPallet(&first)) return Failed(started);
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(first);
    if (!pallet) return Failed(started);
    const CString location = w.GetArgumentString(instruction, "VemoLocation", -1);
    pallet->SetLocationText(location);
    CString stock;
    // The numbers start at 0 so that they are defined whatever the parser fills in. The stock name
    // is parsed as well, but the pallet does not take it.
    int bank = 0, bay = 0, level = 0;
    ParseStockLocation(location, stock, bank, bay, level);
    pallet->SetBankBayLevel(bank, bay, level);
    return Done(started);
}

// "SET_INFO_INTO_PALLET": the carried pallet takes the string list of the variable the argument
// names (written as it stands); a variable holding no string list fails the instruction.
int SetInfoIntoPallet(Worker& w, CMessage* instruction, int* started) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedLoad());
    if (!pallet) return Failed(started);
    auto* list = DynamicDownCast<CStringListObject>(w.GetParameters().GetObject(instruction->GetString("StorePalletInfo")));
    // Fails before the pallet is changed, so it keeps the list it had.
    if (!list) return Failed(started);
    pallet->SetStoreInfoList(list->m_texts);
    return Done(started);
}

struct TerminalKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};

// RegisterInstructions walks this table, so a new instruction needs just a row and a handler of
// the same signature. The rows last as long as the program, and so do the keyword texts handed to
// the worker.
const TerminalKeyword kKeywords[] = {
    {"LOGIN", &Login},
    {"REQUEST_PICKING", &RequestPicking},
    {"REQUEST_SHIPMENT", &RequestShipment},
    {"RESULT_ARRIVAL_EM1", &ResultArrivalEM1},
    {"RESULT_ARRIVAL_A", &DoneAtOnce},
    {"RESULT_STORE", &DoneAtOnce},
    {"GET_SHIPPING_LABEL_INFO", &DoneAtOnce},
    {"RESULT_PICKING", &DoneAtOnce},
    {"GET_NIAWASE_LIST_NO", &DoneAtOnce},
    {"GET_SHIPMENT_INFO", &DoneAtOnce},
    {"RESULT_SHIPMENT", &DoneAtOnce},
    {"CHECK_PRODUCT_BY_BARCODE", &NextStep},
    {"REQUEST_STORE", &NextStep},
    {"REQUEST_SHPLABEL", &NextStep},
    {"GET_INFO_FROM_PALLETIZE_STATION", &GetInfoFromPalletizeStation},
    {"SET_LOCATION_INTO_PALLET", &SetLocationIntoPallet},
    {"SET_INFO_INTO_PALLET", &SetInfoIntoPallet},
};

}  // namespace

void RegisterInstructions(CGLInstructionListMan& worker) {
    for (const TerminalKeyword& k : kKeywords) worker.RegisterInstruction(k.keyword, k.run);
}

void PrepareReplyList(CGLInstructionListMan& worker, const CString& name) {
    // The worker keeps the name as that of its reply list, which a later stock delivery by
    // delivery records also fills.
    worker.m_strReplyListName = name;
    // A list left from an earlier request is freed here, so no pointer to it may be kept across
    // this call.
    worker.GetParameters().SetObject(name, new CStringListObject);
}

bool AppendReplyRecords(CGLInstructionListMan& worker, const CString& name, const CStringList& records) {
    auto* list = DynamicDownCast<CStringListObject>(worker.GetParameters().GetObject(name));
    if (!list) return false;
    // Adds behind the records already there, so a reply that arrives in parts keeps its order.
    for (POSITION pos = records.GetHeadPosition(); pos;) list->m_texts.AddTail(records.GetNext(pos));
    return true;
}

int OnReplyRecords(CGLInstructionListMan& worker, const CString& name, const CStringList& records) {
    if (!AppendReplyRecords(worker, name, records))
        if (CKorvexDoc* doc = worker.GetDocument())
            doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, &worker,
                                 "Host reply dropped: the variable " + name + " holds no string list.");
    // Runs even when the records were dropped; otherwise the worker would go on waiting for a
    // reply that has already come.
    Release(worker);
    return 1;
}

int OnReplyTexts(CGLInstructionListMan& worker, const CString& first, const CString& second) {
    // The two members serve as variable names here, not as values. Both texts are stored before
    // the release, so the worker finds them when it goes on.
    worker.GetParameters().SetValue(worker.m_strDestCode, first, 1);
    worker.GetParameters().SetValue(worker.m_strTargetFloor, second, 1);
    Release(worker);
    return 1;
}

}  // namespace terminal
