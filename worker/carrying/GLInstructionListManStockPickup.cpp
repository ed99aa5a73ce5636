// The worker's pick-ups at stock locations and I/O sections: the start halves that resolve the
// stock or section, copy the arguments, arm the pick time or time log and walk to the cell or the
// section's take-out side, and the arrival halves of the depalletizing, I/O-section and location
// pick-ups.
#include <cstdlib>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/cranes/GLSatFCrane.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/StringTable.h"
#include "text/LogText.h"
#include "wms/OrderData.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/carrying/InstructionArguments.h"
#include "worker/script/WorkerLogLine.h"

namespace {

enum : int { kFailed = 3, kReturnMotion = 5 };

constexpr UINT kStrPickExceedsPallet = 613;  // "拣选数超过了托盘的装载数。"
constexpr UINT kStrIncompleteCommand = 614;  // "命令指定不完整。"
constexpr UINT kStrPickNotReceived = 616;    // "不能收取拣选的货品。"

const StringTableEntry kStockPickupStrings[] = {
    {kStrPickExceedsPallet, nullptr, "拣选数超过了托盘的装载数。"},
    {kStrIncompleteCommand, nullptr, "命令指定不完整。"},
    {kStrPickNotReceived, nullptr, "不能收取拣选的货品。"},
};
const StringTableRegistrar kRegisterStockPickupStrings(kStockPickupStrings, 3);

bool IsFamily(const CString& keyword, std::initializer_list<const char*> plain) {
    return CGLInstructionListMan::IsKeywordFamily(keyword, plain);
}

// "Level" of the product pick-ups: a level below 2 means the worker itself.
int ToChildLevel(int level) { return level < 2 ? 0 : level; }

// The picked load goes to the worker's load at the level with the barcode (the worker itself at
// level 0). A missing destination or a refusal (the refusal string's text) stops the run with its
// device error.
void HandPickedLoadOver(CGLInstructionListMan& w, CGLElement* picked, const CString& barcode, bool& accepted,
                        UINT refusal = kStrPickExceedsPallet) {
    accepted = false;
    CGLElement* destination = w.FindLoadAt(w.m_nToChildLevel, barcode, FALSE, 0);
    if (!destination) {
        ReportDeviceError(&w, "%s", LoadUiString(kStrIncompleteCommand).c_str());
        return;
    }
    if (destination->AcceptLoad(picked)) accepted = true;
    else ReportDeviceError(&w, "%s", LoadUiString(refusal).c_str());
}

// A pick of the count: the total raised, the prepared attributes (with the pre-picking memo when
// asked) and the pack unit given to the picked load, which is handed over; the return motion once
// it was taken.
void FinishPick(CGLInstructionListMan& w, CGLElement* picked, const CString& barcode, bool memo) {
    w.m_nPickedTotal += w.m_nCount;
    w.ApplyPrePickingMarks(picked);
    w.ApplyPickupSettings(picked);
    if (memo && !w.m_strPrePickingMemoKey.IsEmpty()) {
        CString value = w.m_strPrePickingMemoValue;
        picked->GetAttribute(1, w.m_strPrePickingMemoKey, &value);
    }
    picked->GetPackUnitInfo(w.m_nPackUnit);
    bool accepted = false;
    HandPickedLoadOver(w, picked, barcode, accepted);
    if (accepted) w.m_nState = kReturnMotion;
}

// An order line's pick: the work count raised, the prepared attributes (with the pre-picking memo
// when asked) and the order's texts given to the load, which is handed over; the count still to
// pick is lowered by what was taken, and the return motion follows once none is left.
void HandOrderPickOver(CGLInstructionListMan& w, CGLElement* picked, int taken, int worked, bool memo,
                       UINT refusal = kStrPickExceedsPallet) {
    w.m_nPickedTotal += worked;
    w.ApplyPrePickingMarks(picked);
    w.ApplyPickupSettings(picked);
    if (memo && !w.m_strPrePickingMemoKey.IsEmpty()) {
        CString value = w.m_strPrePickingMemoValue;
        picked->GetAttribute(1, w.m_strPrePickingMemoKey, &value);
    }
    w.CopyOrderDataToLoad(picked, w.m_pOrderData.get());
    bool accepted = false;
    HandPickedLoadOver(w, picked, w.m_strDestCode, accepted, refusal);
    if (!accepted) return;
    w.m_nCount -= taken;
    if (w.m_nCount <= 0) w.m_nState = kReturnMotion;
}

// "PICKUP_FOR_DEPALLETIZING": pieces of the product from the pallet (by the worker's barcode) on
// the depalletizing station that the section belongs to. Fewer pieces than asked go back.
int CompleteDepalletizingPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    CGLElement* section = w.FindDeviceByName(w.m_strTargetName);
    CGLElement* station = section ? section->GetParent() : nullptr;
    if (!station) return kFailed;
    const CString barcode = w.GetBarcode();
    CGLElement* pallet = nullptr;
    for (CObList* list : {station->GetChildList(), station->GetChildList2()})
        for (CObject* o : *list) {
            auto* load = static_cast<CGLElement*>(o);
            if (!pallet && (barcode.IsEmpty() || load->GetBarcode() == barcode)) pallet = load;
        }
    if (!pallet) return kFailed;
    int taken = 0;
    CGLElement* carton = pallet->GetProductQuantity(w.m_strProductCode, w.m_strPickingType, w.m_nCount, taken);
    if (!carton) return kFailed;
    if (taken < w.m_nCount || !w.AcceptLoad(carton)) {
        pallet->AcceptLoad(carton);
        return kFailed;
    }
    w.m_nState = kReturnMotion;
    *flag = 1;
    return 0;
}

// "PICKUP_FROM_IOSECTION": pieces of the product from the pallet the section offers, into the
// worker's load of "Level" and "DestBarcode".
int CompleteSectionPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    auto* section = DynamicDownCast<CGLIOSection2>(w.FindDeviceByName(w.m_strTargetName));
    if (!section) return kFailed;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(section->FindOfferedLoad(w.m_strBarcode));
    int taken = 0;
    CGLElement* carton =
        pallet ? pallet->GetProductQuantity(w.m_strProductCode, w.m_strPickingType, w.m_nCount, taken) : nullptr;
    if (carton) FinishPick(w, carton, w.m_strDestCode, true);
    *flag = 1;
    return 0;
}

// "PICKUP_LOCATION2": pieces of the product from the stock location the worker stands at.
// Nothing picked yet: the next sub-step tries again.
int CompleteLocationPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(w.m_strTargetName));
    if (!stock) return kFailed;
    int taken = 0;
    CGLElement* picked = stock->PickLoadAt(w.GetBank(), w.GetBay(), w.GetLevel(), w.m_strProductCode,
                                           w.m_strPickingType, CString(), w.m_nCount, &taken);
    if (picked) FinishPick(w, picked, w.m_strBarcode, false);
    *flag = 1;
    return 0;
}

// "PICKUP_XML_FROM_IOSECTION": the order record's product from the section in the record's picking
// pattern, as many takes as the count needs; each sub-step takes once.
int CompleteOrderSectionPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    auto* section = DynamicDownCast<CGLIOSection2>(w.FindDeviceByName(w.m_strTargetName));
    if (!section || !w.m_pOrderData) return kFailed;
    const COrderData& order = *w.m_pOrderData;
    int taken = 0;
    CGLElement* picked =
        section->TakeProduct(order.GetProductID(), order.GetProductIDExt(), order.GetPickingPattern(), w.m_nCount, taken);
    if (picked) HandOrderPickOver(w, picked, taken, w.m_nCount, false);
    *flag = 1;
    return 0;
}

// "PICKUP_LOCATION_XML": the order line's product from the stock cell the worker stands at; each
// sub-step picks once until the whole count is picked.
int CompleteOrderLocationPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    auto* stock = DynamicDownCast<CGLStock>(device);
    auto* crane = DynamicDownCast<CGLSatFCrane>(device);
    if ((!stock && !crane) || !w.m_pOrderData) return kFailed;
    const COrderData& order = *w.m_pOrderData;
    int taken = 0;
    CGLElement* picked = nullptr;
    if (crane) {
        // The lane stored at the crane's own bank, bay and level gives the product.
        auto* lane = DynamicDownCast<CGLShootConveyer>(
            crane->FindStoredLoadAt(w.GetBank() - crane->GetBankStartNumber() + 1, w.GetBay(), w.GetLevel()));
        if (!lane) return kFailed;
        picked = lane->TakeProducts(order.GetProductID(), order.GetProductIDExt(), w.m_nPackUnit, w.m_nCount, taken);
    } else {
        picked = stock->PickLoadAt(w.GetBank(), w.GetBay(), w.GetLevel(), order.GetProductID(),
                                   PackUnitToText(w.m_nPackUnit), order.GetProductIDExt(), w.m_nCount, &taken);
    }
    if (picked) HandOrderPickOver(w, picked, taken, taken, true, kStrPickNotReceived);
    *flag = 1;
    return 0;
}

const CGLInstructionListMan::CompletionEntry kStockPickupCompletions[] = {
    {"PICKUP_FOR_DEPALLETIZING", &CompleteDepalletizingPickup},
    {"PICKUP_FROM_IOSECTION", &CompleteSectionPickup},
    {"PICKUP_FROM_IOSECTION_WITH_TIME_LOG", &CompleteSectionPickup},
    {"PICKUP_LOCATION2", &CompleteLocationPickup},
    {"PICKUP_LOCATION2_WITH_TIME_LOG", &CompleteLocationPickup},
    {"PICKUP_XML_FROM_IOSECTION", &CompleteOrderSectionPickup},
    {"PICKUP_LOCATION_XML", &CompleteOrderLocationPickup},
    {"PICKUP_LOCATION_XML_WITH_TIME_LOG", &CompleteOrderLocationPickup},
    {"PICKUP_XML_FROM_IOSECTION_WITH_TIME_LOG", &CompleteOrderSectionPickup},
};

}  // namespace

void CGLInstructionListMan::RegisterStockPickupInstructions() {
    RegisterKeywordFamilies({"PICKUP_STOCK", "PICKUP_STOCK_EX1", "REPLENISH_SUPPLY", "LOAD_LOCATION"},
                            &CGLInstructionListMan::HandleStockPickup);
    for (const char* k : {"PICKUP_LOCATION", "PICKUP_RACK_LOCATION", "GO_TO_LOCATION", "GET_CART_LOCATION",
                          "RELEASE_CART_LOCATION", "PICKUP_FOR_DEPALLETIZING"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleStockPickup);
    RegisterKeywordFamilies({"PICKUP_LOCATION2", "PICKUP_XML_FROM_IOSECTION", "PICKUP_FROM_IOSECTION"},
                            &CGLInstructionListMan::HandleLocationPickup);
    for (const char* k : {"PICKUP_LOCATION_WITH_TIME_LOG", "PICKUP_LOCATION_WITH_LABELING"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleLocationPickup);
}

void CGLInstructionListMan::RegisterStockPickupCompletions() {
    RegisterCompletions(kStockPickupCompletions, int(std::size(kStockPickupCompletions)));
}

int CGLInstructionListMan::CountLocationDashes(const CString& text) {
    int dashes = 0;
    // Three dashes make a stock location; a stock name with dashes of its own is still one.
    for (int i = 0; i < text.GetLength() && dashes < 3; ++i) dashes += text[i] == '-' ? 1 : 0;
    return dashes;
}

void CGLInstructionListMan::StartProductPickTime() {
    m_nPackUnit = ParsePackUnit(m_strPickingType);
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    StartTimedWait(1, master ? master->GetUnitTime(m_strProductCode, m_nPackUnit, m_nPickingPenaltyMode) : 0.0f);
}

int CGLInstructionListMan::HandleStockPickup(CMessage* instruction, int* started) {
    const CString k = m_strCommand;
    const InstructionArguments arg(*this, instruction);
    int bank = 0, bay = 0, level = 0;

    // The location comes from the worker's variable "Location": "bank-bay-level-device".
    if (k == "PICKUP_RACK_LOCATION") {
        CString location, name;
        SplitLocationAndDevice(m_parameters.GetString("Location"), location, name);
        CGLElement* device = name.IsEmpty() ? nullptr : FindDeviceByName(name);
        if (!device || StartFloorChangeIfNeeded(device, instruction) || GetLoad()) return 1;
        m_strTargetName = name;
        ParseBankBayLevel(location, bank, bay, level);
        GoToStockLocation(1, device, nullptr, instruction, bank, bay, level);
        *started = 1;
        return 0;
    }
    if (k == "GO_TO_LOCATION") {
        const CString name = arg("Device");
        CGLElement* device = name.IsEmpty() ? nullptr : FindDeviceByName(name);
        if (!device || StartFloorChangeIfNeeded(device, instruction)) return 1;
        m_strTargetName = name;
        ParseBankBayLevel(arg("Location"), bank, bay, level);
        GoToStockLocation(1, device, nullptr, instruction, bank, bay, level);
        *started = 1;
        return 0;
    }

    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const CString location = m_strCommandArg4;

    if (IsFamily(k, {"PICKUP_STOCK"})) {
        m_strPickedBaraCountVar = instruction->GetString("PickedCount");
        m_nCount = arg.Int("RequestCount");
        m_strPickingType = arg("PickingType");
        if (m_strPickingType == "BARA_ON_PALLET" && !DynamicDownCast<CGLPalletOfBara>(GetCarriedObject())) return 1;
        if (k == "PICKUP_STOCK_WITH_TIME_LOG") StartInstructionTimeLog(instruction, 1, {location});
        ParseBankBayLevel(location, bank, bay, level);
    } else if (IsFamily(k, {"PICKUP_STOCK_EX1"})) {
        m_strPickingType = arg("PickingType");
        m_nToChildLevel = arg.Int("ToChildLevel");
        m_strBarcode2 = arg("ToBarCode");
        m_strPickingInfoListVar = instruction->GetString("PickingInfoList");
        m_strPickingResultListVar = instruction->GetString("PickingResultList");
        m_strReplyListName = m_strPickingResultListVar;
        m_strCaseType = arg("CaseType");
        m_fCaseLength = arg.Float("CaseLength");
        m_fCaseWidth = arg.Float("CaseWidth");
        m_fCaseHeight = arg.Float("CaseHeight");
        m_fBaraLength = arg.Float("BaraLength");
        m_fBaraWidth = arg.Float("BaraWidth");
        m_fBaraHeight = arg.Float("BaraHeight");
        m_strBarcode = arg("ItemCaseID");
        m_fItemCaseLength = arg.Float("ItemCaseLength");
        m_fItemCaseWidth = arg.Float("ItemCaseWidth");
        m_fItemCaseHeight = arg.Float("ItemCaseHeight");
        m_strMissingType = arg("MissingType");
        m_strBFRecordVar = instruction->GetString("BFRecord");
        m_bStockExPick = 1;
        if (k == "PICKUP_STOCK_EX1_WITH_TIME_LOG") {
            StartInstructionTimeLog(instruction, 1, {location});
            if (!m_strStockLogLine.IsEmpty()) m_strStockLogLine += "," + m_strTargetName + "," + location;
        }
        CString stockName;
        ParseStockLocation(location, stockName, bank, bay, level);
    } else if (IsFamily(k, {"REPLENISH_SUPPLY"})) {
        if (!DynamicDownCast<CGLStock>(target)) return 1;
        if (DynamicDownCast<CGLDandumiStock>(target) && GetLoad()) return 1;
        if (StartFloorChangeIfNeeded(target, instruction)) return 1;
        m_strProductCode = arg("ProductCode");
        CString logText = location;
        if (CountLocationDashes(location) == 3) {
            CString stockName;
            ParseStockLocation(location, stockName, bank, bay, level);
        } else {
            ParseBankBayLevel(location, bank, bay, level);
            const CString name = target->GetName();
            if (name.GetLength() == 7 && name.Left(5) == "STOCK") logText = name.Right(2) + "-" + location;
        }
        StartTimedWait(1, arg.Float("Time"));
        ClearStatusFlags(3);
        if (k == "REPLENISH_SUPPLY_WITH_TIME_LOG") {
            AppendLogFields2(m_strTimeLogLine, m_strTimeLogLine2, target->GetName(), logText);
            BuildWorkerLogLine3(*this, instruction, m_strPickupLogLine, target->GetName(), logText, m_strProductCode);
        }
        m_strTargetName = target->GetName();
        m_nCount = 1;
    } else if (k == "PICKUP_LOCATION" || IsFamily(k, {"LOAD_LOCATION"})) {
        if (k != "PICKUP_LOCATION" && GetLoad()) return 1;
        m_strDestCode = arg("DestID");
        if (arg("Test") == "1") m_nExecFlags |= 0x08;
        if (k == "LOAD_LOCATION_WITH_TIME_LOG") StartInstructionTimeLog(instruction, 1, {location});
        if (k == "PICKUP_LOCATION") m_nCount = arg.Int("Count") == 0 ? 1 : arg.Int("Count");
        ParseBankBayLevel(location, bank, bay, level);
    } else if (k == "GET_CART_LOCATION" || k == "RELEASE_CART_LOCATION") {
        if (m_strTargetFloor.IsEmpty() || !DynamicDownCast<CGLStock>(target)) {
            WalkToDevicePort(target, CString());
            *started = 1;
            return 0;
        }
        ParseBankBayLevel(m_strTargetFloor, bank, bay, level);
    } else if (k == "PICKUP_FOR_DEPALLETIZING") {
        m_nCount = arg.Int("Count");
        m_strPickingType = arg("Style");
        CGLElement::SetBarcode(arg("Barcode"));
        m_strProductCode = arg("ProductID");
        m_strDestCode = arg("Extension");
        GoToDevicePosition(instruction, target, "OUTPOS");
        *started = 1;
        return 0;
    }
    GoToStockLocation(1, target, nullptr, instruction, bank, bay, level);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleLocationPickup(CMessage* instruction, int* started) {
    const CString k = m_strCommand;
    const InstructionArguments arg(*this, instruction);
    const bool timeLog = HasTimeLogSuffix(k) != 0;

    if (IsFamily(k, {"PICKUP_XML_FROM_IOSECTION"})) {
        // A copy of the record: the variable may be given another one while the worker picks.
        auto* order = DynamicDownCast<COrderData>(m_parameters.GetObject(instruction->GetString("XMLData")));
        if (!order) {
            m_pOrderData.reset();
            return 1;
        }
        m_pOrderData = std::make_shared<COrderData>(*order);
        m_pOrderData->m_pOrderInfo = nullptr;
        m_pOrderData->m_pSection = nullptr;
    }
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const CString location = m_strCommandArg4;
    int bank = 0, bay = 0, level = 0;

    if (k == "PICKUP_LOCATION_WITH_TIME_LOG" || k == "PICKUP_LOCATION_WITH_LABELING") {
        m_nCount = arg.Int("Count");
        StartTimedWait(1, GetArgumentFloat(instruction, "Time", -1));
        ClearStatusFlags(3);
        m_strTargetName = target->GetName();
        m_strDestCode = arg("DestID");
        CString stockName;
        if (CountLocationDashes(location) == 3) ParseStockLocation(location, stockName, bank, bay, level);
        else ParseBankBayLevel(location, bank, bay, level);
        GoToStockLocation(1, target, nullptr, instruction, bank, bay, level);
        AppendInstructionLog(instruction, 1, {location});
        *started = 1;
        return 0;
    }
    if (IsFamily(k, {"PICKUP_LOCATION2"})) {
        m_nCount = arg.Int("Count");
        m_strPickingType = arg("Style");
        m_strProductCode = arg("Product");
        m_strBarcode = arg("DestBarcode");
        m_nToChildLevel = ToChildLevel(arg.Int("Level"));
        StartProductPickTime();
        if (timeLog) {
            ClearStatusFlags(3);
            AppendInstructionLog(instruction, 1, {location});
        }
        ParseBankBayLevel(location, bank, bay, level);
        GoToStockLocation(1, target, nullptr, instruction, bank, bay, level);
        *started = 1;
        return 0;
    }
    if (!DynamicDownCast<CGLIOSection2>(target)) return 1;
    if (IsFamily(k, {"PICKUP_XML_FROM_IOSECTION"})) {
        m_strProductCode = m_pOrderData->GetProductID();
    } else {
        m_strBarcode = arg("BarCode");
        m_strPickingType = arg("Style");
        m_strProductCode = arg("Product");
        // The worker waits at the section for the pallet of that barcode.
        m_strCommandArg2 = m_strBarcode;
    }
    m_nCount = arg.Int("Count");
    m_strDestCode = arg("DestBarcode");
    m_nToChildLevel = ToChildLevel(arg.Int("Level"));
    StartProductPickTime();
    if (timeLog) {
        ClearStatusFlags(3);
        AppendInstructionLog(instruction, 1, {});
    }
    GoToDevicePosition(instruction, target, "OUTPOS");
    *started = 1;
    return 0;
}
