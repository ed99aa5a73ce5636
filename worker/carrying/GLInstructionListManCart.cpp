// The worker's exchanges with devices that decide for it: folding containers handed to a picking
// cart and taken back, the contents of a carried container moved into a load on a device, asks to
// a server stock (whose answer instructions run next), the next device of a turn-taking delivery
// device or a pick-up check device, a free location of a temporary floor store, and the location
// code of the carried pallet turned into a device and a location or corrected by the user.
//
// These keywords of the execute map answer 0 with started 1 (the next instruction follows in the
// next sub-step), except the contents move, which answers 4 (it follows in the same sub-step);
// 1 fails the instruction and stops the run.
#include <vector>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/ferrow/GLFerrowKarioki.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/LocationInputDlg.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/GLPickupCheckDevice.h"
#include "logic/GLRoundRobinDeliveryDevice.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kStarted = 0, kFailed = 1, kDoneAtOnce = 4;

int Started(int* started) {
    *started = 1;
    return kStarted;
}

template <class T>
T* NamedDevice(Worker& w, CMessage* instruction, const char* argument) {
    return DynamicDownCast<T>(w.FindDeviceByName(w.GetArgumentString(instruction, argument, -1)));
}

// The container leaves the cart into the worker's hand, upright at the hand's origin.
void TakeOriconIntoHand(Worker& w, CGLElement* oricon) {
    oricon->SetStatusValue(0);
    oricon->SetRotation(0.0f, 0.0f, 0.0f);
    w.TakeIntoHand(oricon, 1);
}

int PickupCurrentPickingOriconFromCart(Worker& w, CMessage* instruction, int* started) {
    if (w.GetCarriedObject()) return kFailed;
    auto* cart = NamedDevice<CGLCart>(w, instruction, "Device");
    if (!cart) return kFailed;
    CGLElement* oricon = cart->TakeSingleOricon();
    if (!oricon) oricon = cart->TakeLastHeldOricon();
    if (!oricon) return kFailed;
    TakeOriconIntoHand(w, oricon);
    return Started(started);
}

// The carried object goes to the cart: appended to its held containers (full) or as its single held
// container (current). An object the cart refuses goes back where it was, so that no load is lost;
// the refusal is logged and the script goes on.
int DeliverOriconToCart(Worker& w, CMessage* instruction, int* started, bool current) {
    CGLElement* carried = w.GetCarriedObject();
    if (!carried) return kFailed;
    auto* cart = NamedDevice<CGLCart>(w, instruction, "Device");
    if (!cart) return kFailed;
    CObList* from = w.CarriedListOf(carried);
    w.TakeCarriedObject();
    if (!(current ? cart->SetSingleOricon(carried) : cart->AddHeldOricon(carried))) {
        w.PutBackCarried(carried, from);
        if (CKorvexDoc* doc = w.GetDocument())
            doc->LogElementEvent(EVENT_LEVEL_INFO, EVENT_MAN_CMD, &w,
                                 " " + w.m_strCommand + " " + carried->GetName() + " refused by " + cart->GetName() +
                                     ".");
        return Started(started);
    }
    carried->SetParent(cart);
    return Started(started);
}

int DeliverFullOriconToCart(Worker& w, CMessage* instruction, int* started) {
    return DeliverOriconToCart(w, instruction, started, false);
}

int DeliverCurrentPickingOriconToCart(Worker& w, CMessage* instruction, int* started) {
    return DeliverOriconToCart(w, instruction, started, true);
}

// The contents of the load in hand go into the first pallet (or container) on the device that
// bears the barcode; what the receiver refuses stays in the held load.
int MoveOriconContentsByBarcode(Worker& w, CMessage* instruction, int* started) {
    CGLElement* device = w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1));
    CGLElement* held = w.GetLoad();
    if (!device || !held) return kFailed;
    const CString barcode = w.GetArgumentString(instruction, "Barcode", -1);
    CGLPalletOfBara* receiver = nullptr;
    for (CObject* o : *device->GetChildList()) {
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(o);
        if (pallet && pallet->GetBarcode() == barcode) {
            receiver = pallet;
            break;
        }
    }
    if (receiver) {
        CObList* contents = held->GetChildList2();
        std::vector<CObject*> loads;
        for (CObject* o : *contents) loads.push_back(o);
        for (CObject* o : loads) {
            auto* load = DynamicDownCast<CGLElement>(o);
            if (load && receiver->AcceptLoad(load)) contents->RemoveValue(o);
        }
    }
    *started = 1;
    return kDoneAtOnce;
}

// "ASK_UNLOAD" and "ASK_DELIVER": the server stock's answer instructions run next, in its order.
int AskServer(Worker& w, CMessage* instruction, int* started) {
    if (w.m_strCommand.Left(3) != "ASK") return kFailed;
    if (w.m_strCommand != "ASK_UNLOAD" && w.m_strCommand != "ASK_DELIVER") return kFailed;
    auto* server = DynamicDownCast<CPradolStock>(w.ResolvePradolStock(instruction, "Server"));
    if (!server) return kFailed;
    auto* pallet = DynamicDownCast<CPradolPallet>(w.GetLoad());
    if (!pallet) return kFailed;
    instruction->SetString("Code", pallet->GetPalletCode());
    instruction->SetString("TrackCode", pallet->GetDestination());
    CObList answer{10};
    server->BuildWorkCommands(instruction, &w, answer);
    Worker::SetCommentOfInstructions(answer, w.m_strComment);
    while (!answer.IsEmpty()) w.m_listInstructions.AddHead(answer.RemoveTail());
    return Started(started);
}

int GetDeliverDevice(Worker& w, CMessage* instruction, int* started) {
    auto* device = NamedDevice<CGLRoundRobinDeliveryDevice>(w, instruction, "Device");
    CGLElement* carried = w.GetCarriedObject();
    if (!device || !carried) return kFailed;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(carried);
    CString name;
    const BOOL chosen = device->ChooseDeliveryDevice(carried, name, pallet ? pallet->GetDeliveryGroup() : 0);
    if (chosen) w.StoreStringResult(instruction, "DeliverDevice", name);
    w.StoreBoolResult(instruction, "Status", chosen ? 1 : 0);
    return Started(started);
}

int GetPickupDevice(Worker& w, CMessage* instruction, int* started) {
    auto* device = NamedDevice<CGLPickupCheckDevice>(w, instruction, "Device");
    if (!device) return kFailed;
    CString name;
    const BOOL found = device->FindNextLoadedDevice(name);
    if (found) w.StoreStringResult(instruction, "PickupDevice", name);
    w.StoreBoolResult(instruction, "Status", found ? 1 : 0);
    return Started(started);
}

int GetAndAssignEmptyLocation(Worker& w, CMessage* instruction, int* started) {
    auto* store = NamedDevice<CGLFerrowKarioki>(w, instruction, "Device");
    if (!store) return kFailed;
    int bank = 0, bay = 0, level = 0;
    const int found = store->FindRackForLoad(&bank, &bay, &level);
    if (found)
        w.GetParameters().SetString(instruction->GetString("Location"), FormatString("%d-%d-%d", bank, bay, level));
    w.GetParameters().SetBool(instruction->GetString("Status"), found);
    return Started(started);
}

int GetEntryLocationFromPallet(Worker& w, CMessage* instruction, int* started) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!pallet) return kFailed;
    const CString code = pallet->GetLocationCode();
    CParametersOfILM& variables = w.GetParameters();
    variables.SetString(instruction->GetString("NLocation"), code);
    CString device, location;
    if (CKorvexDoc::ConvertLocationCode(code, "ENTRY", device, location)) {
        variables.SetString(instruction->GetString("EntryDevice"), device);
        variables.SetString(instruction->GetString("Location"), location);
    }
    return Started(started);
}

// The user confirms or corrects the carried pallet's location code; a code that converts is stored
// in the variables and the pallet, and the change is logged.
int EditLocation(Worker& w, CMessage* instruction, int* started) {
    CParametersOfILM& variables = w.GetParameters();
    CLocationInputDlg dialog;
    dialog.m_strLocation = variables.GetValue(instruction->GetString("NLocation"));
    dialog.m_strEmployeeCode = w.m_strEmployeeCode;
    dialog.m_strJobArea = w.m_strJobArea;
    dialog.m_strJobType = w.m_strJobType;
    dialog.m_strJobProcess = w.m_strJobProcess;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!pallet) return kFailed;
    CStringList products;
    pallet->CollectProducts(products);
    for (const CString& code : products) {
        if (!dialog.m_strProductInfo.IsEmpty()) dialog.m_strProductInfo += " ";
        dialog.m_strProductInfo += code;
    }
    if (dialog.DoModal() == IDOK) {
        const CString code = dialog.m_strLocation;
        CString device, location;
        if (CKorvexDoc::ConvertLocationCode(code, "ENTRY", device, location)) {
            variables.SetString(instruction->GetString("NLocation"), code);
            variables.SetString(instruction->GetString("EntryDevice"), device);
            variables.SetString(instruction->GetString("Location"), location);
            pallet->SetLocationCode(code);
            // A code the location parser cannot read (one with "-" out of place: it says so)
            // leaves the pallet's bank, bay and level as they were.
            CString stock;
            int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
            ParseStockLocation(code, stock, bank, bay, level);
            pallet->SetBankBayLevel(bank, bay, level);
            if (CKorvexDoc* doc = w.GetDocument())
                doc->LogElementEventAt(EVENT_LEVEL_INFO, EVENT_ARRIVE, &w,
                                       " NLocation changed to " + code + " ( " + device + " , " + location + " )",
                                       double(w.m_fLastStepTime - w.m_fRemainingStepTime));
        }
    }
    return Started(started);
}

struct KeywordHandler {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};
const KeywordHandler kKeywords[] = {
    {"PICKUP_CURRENT_PICKING_ORICON_FROM_CART", &PickupCurrentPickingOriconFromCart},
    {"DELIVER_FULL_ORICON_TO_CART", &DeliverFullOriconToCart},
    {"DELIVER_CURRENT_PICKING_ORICON_TO_CART", &DeliverCurrentPickingOriconToCart},
    {"DELIVER_CURRENT_PICKING_ORICON_TO_CARTC", &DeliverCurrentPickingOriconToCart},
    {"MOVE_ORICON_CONTENTS_BY_BARCODE", &MoveOriconContentsByBarcode},
    {"ASK_UNLOAD", &AskServer},
    {"ASK_DELIVER", &AskServer},
    {"GET_DELIVER_DEVICE", &GetDeliverDevice},
    {"GET_PICKUP_DEVICE", &GetPickupDevice},
    {"GET_AND_ASSIGN_EMPTY_LOCATION", &GetAndAssignEmptyLocation},
    {"GET_ENTRY_LOCATION_FROM_PALLET", &GetEntryLocationFromPallet},
    {"EDIT_LOCATION", &EditLocation},
};

}  // namespace

void CGLInstructionListMan::RegisterOriconCartInstructions() {
    for (const KeywordHandler& k : kKeywords) RegisterInstruction(k.keyword, k.run);
}
