// The worker's zero-time queries and reservations: how its timed waits are booked, a device's
// destination, a code translated by a code converter, the device of an area, the cases a quantity
// needs, the empty cases of a place, an element deleted, what a pickup by product code would leave,
// the destination of a sorting code, room booked in the carried pallet, in a cage of a temporary-
// placement area or in the area itself by a reserved placeholder, and the start/stop state of a
// batch device. None of them walks or waits: each is done at once or fails the instruction; a
// missing device or one of the wrong kind fails, a reservation without room only answers false.
#include <vector>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "logic/batch/GLBatchDevice.h"
#include "wms/GLBarcodeInfoConverter.h"
#include "logic/picking/PickingReturnInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 4, kFailed = 1;

int Done(int* started) {
    *started = 1;
    return kDone;
}

CString Text(Worker& w, CMessage* instruction, const char* name) { return w.GetArgumentString(instruction, name, -1); }

int SetLogType(Worker& w, CMessage* instruction, int* started) {
    const CString type = Text(w, instruction, "TYPE");
    if (type == "PICKUP") w.m_nLogType = 1;
    else if (type == "DELIVER") w.m_nLogType = 2;
    else if (type == "DEFAULT") w.m_nLogType = 0;
    else return kFailed;
    return Done(started);
}

int SetDeviceDestination(Worker& w, CMessage* instruction, int* started) {
    CGLElement* device = w.FindDeviceByName(Text(w, instruction, "Device"));
    if (!device) return kFailed;
    device->SetDestination(Text(w, instruction, "Destination"));
    return Done(started);
}

int GetDeviceDestination(Worker& w, CMessage* instruction, int* started) {
    CString name;
    CGLElement* device = w.FindDeviceByName(Text(w, instruction, "Device"));
    if (!w.GetVariableArgument(instruction, "Destination", name, 0) || !device) return kFailed;
    w.GetParameters().SetString(name, device->GetDestination());
    return Done(started);
}

// A device of another kind than a code converter fails the instruction.
int GetCodeByCodeConvertor(Worker& w, CMessage* instruction, int* started) {
    CString codeName, statusName;
    if (!w.GetVariableArgument(instruction, "UpdateCode", codeName, 0) ||
        !w.GetVariableArgument(instruction, "Status", statusName, 0))
        return kFailed;
    auto* converter = DynamicDownCast<CGLBarcodeInfoConverter>(w.FindDeviceByName(Text(w, instruction, "Device")));
    if (!converter) return kFailed;
    CString converted;
    const BOOL found = converter->Convert(Text(w, instruction, "RefCode"), converted);
    w.GetParameters().SetString(codeName, found ? converted : CString());
    w.GetParameters().SetBool(statusName, found);
    return Done(started);
}

// The document's first temporary-placement area of the area text, else its first conveyor of it.
CGLElement* FindElementByAreaText(CKorvexDoc* document, const CString& area) {
    if (!document) return nullptr;
    for (bool areas : {true, false})
        for (CObject* o : document->GetModelList()) {
            auto* element = static_cast<CGLElement*>(o);
            const bool kind = areas ? DynamicDownCast<CGLKarioki>(element) != nullptr
                                    : DynamicDownCast<CGLConveyer>(element) != nullptr;
            if (kind && element->GetLocationText() == area) return element;
        }
    return nullptr;
}

// Shared by "GET_NEXT_BUNKI_AREA", which has no Device argument and so always fails.
int GetDeviceByArea(Worker& w, CMessage* instruction, int* started) {
    CString name;
    if (!w.GetVariableArgument(instruction, "Device", name, 0)) return kFailed;
    CGLElement* element = FindElementByAreaText(w.GetDocument(), Text(w, instruction, "Area"));
    w.GetParameters().SetString(name, element ? element->GetName() : CString());
    return Done(started);
}

int DeleteByName(Worker& w, CMessage* instruction, int* started) {
    CGLElement* element = w.FindDeviceByName(Text(w, instruction, "Device"));
    if (!element || !w.GetDocument()) return kFailed;
    w.GetDocument()->ScheduleDeletion(element);
    return Done(started);
}

// ---- Cases of a place -------------------------------------------------------------------------------

// The device and place the case queries look at: the worker itself, the named device, or the
// stock of a stock location with its cell.
struct CasePlace {
    CGLElement* device = nullptr;
    bool atCell = false;
    int bank = 0, bay = 0, level = 0;
};

CasePlace ResolveCasePlace(Worker& w, CMessage* instruction) {
    CasePlace place;
    const CString device = Text(w, instruction, "Device");
    const CString location = Text(w, instruction, "Location");
    if (device.IsEmpty() && location.IsEmpty()) {
        place.device = &w;
        return place;
    }
    if (!device.IsEmpty()) place.device = w.FindDeviceByName(device);
    if (!location.IsEmpty()) {
        CString stock;
        ParseStockLocation(location, stock, place.bank, place.bay, place.level);
        if (CGLElement* named = w.FindDeviceByName("STOCK" + stock)) place.device = named;
        place.atCell = true;
    }
    return place;
}

// The loads of a carrier (its held loads, then its two lists).
std::vector<CGLElement*> CarrierLoads(CGLElement* carrier) { return Worker::LoadsOfCarrier(carrier); }

// The loads at the child level of the place (0: the place's own loads, n: n levels down) whose
// barcode is the text (an empty text takes every load); with a carrier barcode, only loads whose
// carrier has it.
std::vector<CGLElement*> CollectLoadsAt(const CasePlace& place, int childLevel, const CString& barcode,
                                        const CString& carrierBarcode = CString()) {
    std::vector<std::pair<CGLElement*, CGLElement*>> level;  // load, its carrier
    auto* stock = place.atCell ? DynamicDownCast<CGLStock>(place.device) : nullptr;
    if (stock) {
        if (CObList* cell = stock->GetCellList(place.bank, place.bay, place.level))
            for (CObject* o : *cell) level.push_back({static_cast<CGLElement*>(o), nullptr});
    } else {
        for (CGLElement* load : CarrierLoads(place.device)) level.push_back({load, place.device});
    }
    for (int depth = 0; depth < childLevel; ++depth) {
        std::vector<std::pair<CGLElement*, CGLElement*>> next;
        for (const auto& [load, carrier] : level)
            for (CGLElement* child : CarrierLoads(load)) next.push_back({child, load});
        level.swap(next);
    }
    std::vector<CGLElement*> out;
    for (const auto& [load, carrier] : level) {
        if (!barcode.IsEmpty() && load->GetBarcode() != barcode) continue;
        if (!carrierBarcode.IsEmpty() && (!carrier || carrier->GetBarcode() != carrierBarcode)) continue;
        out.push_back(load);
    }
    return out;
}

int FindEmptyCaseList(Worker& w, CMessage* instruction, int* started) {
    CString name;
    if (!w.GetVariableArgument(instruction, "CaseNameList", name, 0)) return kFailed;
    const CasePlace place = ResolveCasePlace(w, instruction);
    if (!place.device) return kFailed;
    auto* list = new CStringListObject;
    for (CGLElement* load : CollectLoadsAt(place, w.GetArgumentInt(instruction, "ChildLevel", -1),
                                           Text(w, instruction, "BarCode")))
        if (!load->IsPlaceholder()) list->m_texts.AddTail(load->GetName());
    w.GetParameters().SetObject(name, list);
    return Done(started);
}

// The pieces that fit into the cases already there come off the input; the rest need new cases.
// A maximum of 0, or a unit larger than a case, fails the instruction instead of dividing by 0.
int GetRequiredCaseCount(Worker& w, CMessage* instruction, int* started) {
    CString name;
    if (!w.GetVariableArgument(instruction, "RequiredCaseCount", name, 0)) return kFailed;
    const CasePlace place = ResolveCasePlace(w, instruction);
    if (!place.device) return kFailed;
    std::vector<CGLElement*> cases = CollectLoadsAt(place, w.GetArgumentInt(instruction, "ChildLevel", -1),
                                                    Text(w, instruction, "BarCode"),
                                                    Text(w, instruction, "HansoukiguBarCode"));
    const CString type = Text(w, instruction, "CountOrVolumeType");
    int pieces = w.GetArgumentInt(instruction, "InputCount", -1);
    int perCase = 0;
    if (type == "COUNT") {
        perCase = w.GetArgumentInt(instruction, "CaseMaxCountOrMaxVolume", -1);
        for (CGLElement* c : cases) {
            if (c->IsPlaceholder()) continue;
            const int limit = c->GetLimit();
            if (limit == 0) {
                pieces = 0;
                break;
            }
            int held = 0;
            for (CGLElement* load : CarrierLoads(c)) held += load->IsPlaceholder() ? 0 : 1;
            pieces -= limit - held > 0 ? limit - held : 0;
            if (pieces < 1) {
                pieces = 0;
                break;
            }
        }
    } else if (type == "VOLUME") {
        const float unit = w.GetArgumentFloat(instruction, "BaraLength", -1) *
                           w.GetArgumentFloat(instruction, "BaraWidth", -1) *
                           w.GetArgumentFloat(instruction, "BaraHeight", -1);
        const float maximum = w.GetArgumentFloat(instruction, "CaseMaxCountOrMaxVolume", -1);
        const float ratio = w.GetArgumentFloat(instruction, "VolumeRatio", -1);
        if (!(unit > 0.0f)) return kFailed;
        for (CGLElement* c : cases) {
            if (c->IsPlaceholder()) continue;
            const double volume = double(c->GetLength()) * c->GetWidth() * c->GetHeight();
            int room = int((volume * ratio - c->GetChildProductTotal()) / unit);
            if (room < 0) room = 0;
            pieces -= room;
            if (pieces < 1) {
                pieces = 0;
                break;
            }
        }
        perCase = int(ratio * maximum / unit);
    } else {
        return kFailed;
    }
    if (pieces > 0 && perCase <= 0) return kFailed;
    const int required = pieces > 0 ? (pieces + perCase - 1) / perCase : 0;
    w.GetParameters().SetInt(name, required);
    w.SetConditionFlag(required >= 1 ? 1 : 0);
    return Done(started);
}

// What a pickup of the count would leave in the return records of the product, without moving
// anything.
int VirtualPickupBySyouhinCode(Worker& w, CMessage* instruction, int* started) {
    CString listName, remainName;
    if (!w.GetVariableArgument(instruction, "ReturnInfoList", listName, 0) ||
        !w.GetVariableArgument(instruction, "RemainCount", remainName, 0))
        return kFailed;
    auto* list = dynamic_cast<CObListObject*>(w.GetParameters().GetObject(listName));
    if (!list) return kFailed;
    const CString product = Text(w, instruction, "SyouhinCode");
    int remaining = w.GetArgumentInt(instruction, "RequestCount", -1);
    for (CObject* o : list->m_objects) {
        auto* record = dynamic_cast<CPickingReturnInfo*>(o);
        if (!record || record->m_strSyouhinCode != product) continue;
        if (remaining > record->m_nReturnCount) {
            remaining -= record->m_nReturnCount;
            record->m_nReturnCount = 0;
            continue;
        }
        record->m_nReturnCount -= remaining;
        remaining = 0;
        break;
    }
    w.GetParameters().SetInt(remainName, remaining);
    return Done(started);
}

// ---- Reservations -------------------------------------------------------------------------------------

float Number(Worker& w, CMessage* instruction, const char* name) { return w.GetArgumentFloat(instruction, name, -1); }

// The reservations read their texts by the first dot part, as their numbers and flags.
CString FirstPart(Worker& w, CMessage* instruction, const char* name) {
    return w.GetArgumentString(instruction, name, 0);
}

template <class T>
T* NamedDevice(Worker& w, CMessage* instruction) {
    return DynamicDownCast<T>(w.FindDeviceByName(FirstPart(w, instruction, "Device")));
}

int GetDestinationByShiwakeCode(Worker& w, CMessage* instruction, int* started) {
    auto* area = NamedDevice<CGLKarioki>(w, instruction);
    if (!area) return kFailed;
    CString destination;
    const BOOL known = area->LookupDataKey(FirstPart(w, instruction, "ShiwakeCode"), destination);
    if (known) w.StoreStringResult(instruction, "Destination", destination);
    w.StoreBoolResult(instruction, "ExistFlag", known);
    return Done(started);
}

int ReserveToChild(Worker& w, CMessage* instruction, int* started) {
    auto* pallet = DynamicDownCast<CGLPallet>(w.GetLoad());
    if (!pallet) return kFailed;
    const int useSize = w.GetArgumentBool(instruction, "ReserveSizeUseFlag", -1);
    const bool reserved =
        pallet->AddPlaceHolder(1, useSize, FirstPart(w, instruction, "BarCode"), Number(w, instruction, "ReserveLength"),
                               Number(w, instruction, "ReserveWidth"), Number(w, instruction, "ReserveHeight"));
    w.StoreBoolResult(instruction, "ReserveFlag", reserved ? 1 : 0);
    return Done(started);
}

int ReserveKagoByShiwakeCode(Worker& w, CMessage* instruction, int* started) {
    auto* area = NamedDevice<CGLKarioki>(w, instruction);
    if (!area) return kFailed;
    CString kago;
    int reserved = 0;
    area->FindPalletByDataKey(FirstPart(w, instruction, "ShiwakeCode"), 1,
                              w.GetArgumentBool(instruction, "ReserveSizeUseFlag", -1), FirstPart(w, instruction, "BarCode"),
                              Number(w, instruction, "ReserveLength"), Number(w, instruction, "ReserveHeight"),
                              Number(w, instruction, "ReserveWidth"), &kago, &reserved);
    if (reserved) w.StoreStringResult(instruction, "KagoBarCode", kago);
    w.StoreBoolResult(instruction, "ExistFlag", reserved);
    return Done(started);
}

int ReserveSpace(Worker& w, CMessage* instruction, int* started) {
    auto* area = NamedDevice<CGLKarioki>(w, instruction);
    if (!area) return kFailed;
    const BOOL reserved =
        area->ReservePlace(nullptr, w.GetArgumentBool(instruction, "SizeFlag", -1), 0, Number(w, instruction, "Length"),
                           Number(w, instruction, "Width"), Number(w, instruction, "Height"));
    w.StoreBoolResult(instruction, "ReservedFlag", reserved);
    return Done(started);
}

int SetStartStopFlag(Worker& w, CMessage* instruction, int* started) {
    auto* device = NamedDevice<CGLBatchDevice>(w, instruction);
    if (!device) return kFailed;
    device->StartStop(w.GetArgumentBool(instruction, "OnOffFlag", -1));
    return Done(started);
}

int GetStartStopInfo(Worker& w, CMessage* instruction, int* started) {
    auto* device = NamedDevice<CGLBatchDevice>(w, instruction);
    if (!device) return kFailed;
    w.StoreBoolResult(instruction, "OnOffFlag", device->GetStartStopFlag());
    w.StoreIntResult(instruction, "StartStopCounter", device->GetStartStopCounter());
    return Done(started);
}

}  // namespace

void CGLInstructionListMan::RegisterQueryInstructions() {
    RegisterInstruction("SET_LOG_TYPE", &SetLogType);
    RegisterInstruction("SET_DESTINATION", &SetDeviceDestination);
    RegisterInstruction("GET_DESTINATION", &GetDeviceDestination);
    RegisterInstruction("GET_CODE_BY_CODE_CONVERTOR", &GetCodeByCodeConvertor);
    RegisterInstruction("GET_DEVICE_BY_AREA", &GetDeviceByArea);
    RegisterInstruction("GET_NEXT_BUNKI_AREA", &GetDeviceByArea);
    RegisterInstruction("DELETE_BY_NAME", &DeleteByName);
    RegisterInstruction("FIND_EMPTY_CASE_LIST", &FindEmptyCaseList);
    RegisterInstruction("GET_REQUIRED_CASE_COUNT", &GetRequiredCaseCount);
    RegisterInstruction("VIRTUAL_PICKUP_BY_SYOUHIN_CODE", &VirtualPickupBySyouhinCode);
    RegisterInstruction("GET_DESTINATION_BY_SHIWAKE_CODE", &GetDestinationByShiwakeCode);
    RegisterInstruction("RESERVE_TO_CHILD", &ReserveToChild);
    RegisterInstruction("RESERVE_KAGO_BY_SHIWAKE_CODE", &ReserveKagoByShiwakeCode);
    RegisterInstruction("RESERVE_SPACE", &ReserveSpace);
    RegisterInstruction("SET_START_STOP_FLAG", &SetStartStopFlag);
    RegisterInstruction("GET_START_STOP_INFO", &GetStartStopInfo);
}
