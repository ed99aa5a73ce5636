// The worker's checks: each answers one yes/no question about the loads and devices around the
// worker and stores "TRUE" or "FALSE" in a variable, without moving the worker or taking time;
// two further instructions collect barcode lists. A result stored "raw" goes to the variable that
// the argument's text names, whatever it is; one stored by reference only to a variable reference.
#include <cstdio>

#include "core/DummyBox.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 4, kFailed = 1;

CGLElement* AsLoad(CObject* o) { return static_cast<CGLElement*>(o); }
CGLElement* HeadLoad(CObList* list) { return list->IsEmpty() ? nullptr : AsLoad(list->GetHead()); }

// A load that has missing products: its pending list is not empty.
bool HasMissingProducts(CGLElement* load) { return load && load->HasPendingList(); }
bool IsPlaceholder(CGLElement* load) { return DynamicDownCast<CDummyBox>(load) != nullptr; }

// The answer under the name that the argument's text gives.
void StoreRaw(Worker& w, CMessage* instruction, const char* argument, bool flag) {
    w.GetParameters().SetBool(instruction->GetString(argument), flag ? 1 : 0);
}

// The device of "Device"; null for an empty or unknown name.
CGLElement* NamedDevice(Worker& w, CMessage* instruction) {
    return w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1));
}

int CheckAnotherFloor(Worker& w, CMessage* instruction, int*) {
    CGLElement* device = NamedDevice(w, instruction);
    if (!device) return kFailed;
    StoreRaw(w, instruction, "Status", device->GetFloor() != w.GetFloor());
    return kDone;
}

bool IsReplenishShortage(CGLElement* load) { return load && load->IsReplenishShortage(); }

// "CHECK_CHILD_ELEMENT_OF_MISSING" and its replenishment twin: whether the holder's load of the
// barcode answers the question, looked for in the first list, the second list, the second held
// load and the load in hand.
int CheckChildElementOf(Worker& w, CMessage* instruction, bool (*answers)(CGLElement*)) {
    CGLElement* holder = w.ResolveLoadHolder(instruction, false);
    if (!holder) return kFailed;
    const CString barcode = w.GetArgumentString(instruction, "Barcode", -1);
    bool flag = false;
    // The first matching load of the first list decides for that list.
    for (CObject* o : *holder->GetChildList()) {
        CGLElement* load = AsLoad(o);
        if (IsPlaceholder(load) || load->GetBarcode() != barcode) continue;
        flag = answers(load);
        break;
    }
    if (!flag) {
        for (CObject* o : *holder->GetChildList2()) {
            CGLElement* load = AsLoad(o);
            if (load->GetBarcode() != barcode) continue;
            flag = answers(load);
            break;
        }
    }
    if (!flag) {
        CGLElement* second = holder->GetLoad2();
        if (second && (barcode.IsEmpty() || second->GetBarcode() == barcode) && answers(second)) flag = true;
    }
    if (!flag) {
        CGLElement* held = holder->GetLoad();
        if (held && held->GetBarcode() == barcode) flag = answers(held);
    }
    StoreRaw(w, instruction, "Status", flag);
    return kDone;
}

int CheckChildElementOfMissing(Worker& w, CMessage* instruction, int*) {
    return CheckChildElementOf(w, instruction, &HasMissingProducts);
}

int CheckChildElementOfMissingHojyuu(Worker& w, CMessage* instruction, int*) {
    return CheckChildElementOf(w, instruction, &IsReplenishShortage);
}

int CheckIsMissing(Worker& w, CMessage* instruction, int*) {
    CGLElement* holder = w.ResolveLoadHolder(instruction, true);
    if (!holder) return kFailed;
    bool flag = false;
    for (CGLElement* load : Worker::LoadsOfCarrier(holder)) flag = flag || HasMissingProducts(load);
    w.StoreBoolResult(instruction, "Status", flag ? 1 : 0);
    return kDone;
}

int CheckStockEmptyPallet(Worker& w, CMessage* instruction, int*) {
    CGLElement* target = w.ResolveTargetDevice(instruction);
    if (!target) return kFailed;  // silent when the floor-move manager took the instruction over
    // Only the target is wanted: the worker stays in the state of a zero-time instruction.
    w.m_nState = 0;
    auto* stock = DynamicDownCast<CGLStock>(target);
    if (!stock) return kFailed;
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(w.GetArgumentString(instruction, "Location", -1), bank, bay, level);
    w.StoreBoolResult(instruction, "Status", stock->HasEmptyPalletAt(bank, bay, level) ? 1 : 0);
    return kDone;
}

int CheckAutowarehouse(Worker& w, CMessage* instruction, int*) {
    // The location codes that name no rack cell, compared as texts.
    static const char* const kNoCell[] = {"10000000", "00000000", "01000000", "02000000", "03000000"};
    const CString location = w.GetArgumentString(instruction, "NLocation", -1);
    bool flag = false;
    for (const char* code : kNoCell) flag = flag || location == code;
    StoreRaw(w, instruction, "Status", flag);
    return kDone;
}

int CheckEmptyList(Worker& w, CMessage* instruction, int*) {
    CObject* object = w.GetParameters().GetObject(instruction->GetString("List"));
    bool empty;
    if (auto* texts = DynamicDownCast<CStringListObject>(object)) empty = texts->m_texts.IsEmpty();
    else if (auto* objects = DynamicDownCast<CObListObject>(object)) empty = objects->m_objects.IsEmpty();
    else return kFailed;
    StoreRaw(w, instruction, "Status", empty);
    return kDone;
}

int CheckEmptyPallet(Worker& w, CMessage* instruction, int*) {
    auto* bulk = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!bulk) return kFailed;
    StoreRaw(w, instruction, "Status", bulk->IsEmpty());
    return kDone;
}

int CheckHaveEmptyPallet(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    bool flag = false;
    if (auto* bulk = DynamicDownCast<CGLPalletOfBara>(load)) flag = bulk->IsEmpty();
    else if (auto* pallet = DynamicDownCast<CGLPallet>(load)) flag = pallet->IsEmpty();
    StoreRaw(w, instruction, "Status", flag);
    return kDone;
}

int CheckExistPalletizingPallet(Worker& w, CMessage* instruction, int*) {
    auto* station = DynamicDownCast<CGLEntryPalletizeStation>(NamedDevice(w, instruction));
    if (!station) return kFailed;
    StoreRaw(w, instruction, "Status", station->HasUnrequestedPallet());
    return kDone;
}

// "CHECK_INVENTORY_LEVEL": the stacking stock's bay is at or below its minimum stock and holds
// more than one pallet. A location that does not read as three numbers fails.
int CheckInventoryLevel(Worker& w, CMessage* instruction, int*) {
    auto* stock = DynamicDownCast<CGLDandumiStock>(NamedDevice(w, instruction));
    if (!stock) return kFailed;
    int bank = 0, bay = 0, level = 0;
    if (std::sscanf(w.GetArgumentString(instruction, "Location", -1).c_str(), "%d-%d-%d", &bank, &bay, &level) != 3)
        return kFailed;
    StoreRaw(w, instruction, "Status", stock->NeedsReplenishment(bank, bay) && stock->CountPalletsInBay(bank, bay) > 1);
    return kDone;
}

int CheckLocationModifyMode(Worker& w, CMessage* instruction, int*) {
    StoreRaw(w, instruction, "Status", w.GetLocationModifyMode() != 0);
    return kDone;
}

int CheckCaseOnDevice(Worker& w, CMessage* instruction, int*) {
    CGLElement* device = NamedDevice(w, instruction);
    if (!device) return kFailed;
    StoreRaw(w, instruction, "Status", device->HasLoad() != 0);
    return kDone;
}

int CheckCaseReservedOnDevice(Worker& w, CMessage* instruction, int*) {
    CGLElement* device = NamedDevice(w, instruction);
    if (!device) return kFailed;
    StoreRaw(w, instruction, "Status", device->HasReservedCase() != 0);
    return kDone;
}

int CheckOnePalletizingEndProduct(Worker& w, CMessage* instruction, int*) {
    CGLElement* carried = w.GetCarriedObject();
    if (!carried) return kFailed;
    StoreRaw(w, instruction, "Status", carried->IsPalletizingEndProduct() != 0);
    return kDone;
}

// The first load of the kind among the load in hand and the heads of the first and second lists.
template <typename... Kinds>
CGLElement* FirstCarriedOfKind(Worker& w) {
    for (CGLElement* load : {w.GetLoad(), HeadLoad(w.GetChildList()), HeadLoad(w.GetChildList2())})
        if (load && (DynamicDownCast<Kinds>(load) || ...)) return load;
    return nullptr;
}

int CheckOneTrackEndProduct(Worker& w, CMessage* instruction, int*) {
    auto* carton = static_cast<CGLBoxOfCarton*>(FirstCarriedOfKind<CGLBoxOfCarton>(w));
    if (!carton) return kFailed;
    StoreRaw(w, instruction, "Status", carton->IsTrackEndProduct());
    return kDone;
}

int CheckOneBatchEndProduct(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = FirstCarriedOfKind<CGLBoxOfCarton, CGLOricon>(w);
    if (!load) return kFailed;
    StoreRaw(w, instruction, "Status", load->IsBatchLast() != 0);
    return kDone;
}

// "LOCK_LIFTER" and "UNLOCK_LIFTER": TRUE when the lift's lock changed.
int LockLifter(Worker& w, CMessage* instruction, int*) {
    auto* lifter = DynamicDownCast<CGLLifter>(NamedDevice(w, instruction));
    if (!lifter) return kFailed;
    const int changed = w.m_strCommand == "LOCK_LIFTER" ? lifter->Reserve() : lifter->Release();
    w.StoreBoolResult(instruction, "Status", changed);
    return kDone;
}

// "GET_MISSING_BARCODE_LIST" and "GET_DESTINATION_BARCODE_LIST": a new list of the barcodes of
// the holder's loads that have missing products, or of the sort texts of its real loads.
int GetBarcodeList(Worker& w, CMessage* instruction, bool missing) {
    CGLElement* holder = w.ResolveLoadHolder(instruction, true);
    if (!holder) return kFailed;
    CString name;
    if (!w.GetVariableArgument(instruction, missing ? "MissingBarCodeList" : "DestinationBarCodeList", name, 0))
        return kFailed;
    auto* list = new CStringListObject;
    for (CGLElement* load : Worker::LoadsOfCarrier(holder)) {
        if (missing && HasMissingProducts(load)) list->m_texts.AddTail(load->GetBarcode());
        if (!missing && !IsPlaceholder(load)) list->m_texts.AddTail(load->GetShiwakeText());
    }
    w.GetParameters().SetObject(name, list);
    return kDone;
}

struct CheckKeyword {
    const char* keyword;
    Worker::InstructionHandler handler;
};

}  // namespace

void CGLInstructionListMan::RegisterLoadCheckInstructions() {
    const CheckKeyword keywords[] = {
        {"CHECK_ANOTHER_FLOOR", &CheckAnotherFloor},
        {"CHECK_CHILD_ELEMENT_OF_MISSING", &CheckChildElementOfMissing},
        {"CHECK_CHILD_ELEMENT_OF_MISSING_HOJYUU", &CheckChildElementOfMissingHojyuu},
        {"CHECK_IS_MISSING", &CheckIsMissing},
        {"CHECK_STOCK_EMPTY_PALLET", &CheckStockEmptyPallet},
        {"CHECK_AUTOWAREHOUSE", &CheckAutowarehouse},
        {"CHECK_EMPTY_LIST", &CheckEmptyList},
        {"CHECK_EMPTY_PALLET", &CheckEmptyPallet},
        {"CHECK_HAVE_EMPTY_PALLET", &CheckHaveEmptyPallet},
        {"CHECK_EXIST_PALLETIZING_PALLET", &CheckExistPalletizingPallet},
        {"CHECK_LOCATION_MODIFY_MODE", &CheckLocationModifyMode},
        {"CHECK_CASE_ON_DEVICE", &CheckCaseOnDevice},
        {"CHECK_CASE_RESERVED_ON_DEVICE", &CheckCaseReservedOnDevice},
        {"CHECK_INVENTORY_LEVEL", &CheckInventoryLevel},
        {"CHECK_ONE_PALLETIZING_END_PRODUCT", &CheckOnePalletizingEndProduct},
        {"CHECK_ONE_TRACK_END_PRODUCT", &CheckOneTrackEndProduct},
        {"CHECK_ONE_BATCH_END_PRODUCT", &CheckOneBatchEndProduct},
        {"LOCK_LIFTER", &LockLifter},
        {"UNLOCK_LIFTER", &LockLifter},
        {"GET_MISSING_BARCODE_LIST", [](Worker& w, CMessage* m, int*) { return GetBarcodeList(w, m, true); }},
        {"GET_DESTINATION_BARCODE_LIST", [](Worker& w, CMessage* m, int*) { return GetBarcodeList(w, m, false); }},
    };
    for (const CheckKeyword& k : keywords) RegisterInstruction(k.keyword, k.handler);
}
