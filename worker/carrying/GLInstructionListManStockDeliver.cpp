// The worker's deliveries to stock locations: the start halves that send a worker carrying
// something to a cell of a stock (given, chosen by the stock, remembered from the previous delivery
// or named by the worker's "Location" variable), mark the carried loads with the cell and, for a
// carton taken from a carried pallet under a shipping number, hand a conveyor target to the next
// "DELIVER".
#include <cstdlib>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"
#include "worker/carrying/InstructionArguments.h"

namespace {

bool IsFamily(const CString& keyword, std::initializer_list<const char*> plain) {
    return CGLInstructionListMan::IsKeywordFamily(keyword, plain);
}

// The two-digit field of a "bb-yy-ll" cell text at the position.
int CellField(const CString& cell, int at) { return std::atoi(cell.Mid(at, 2).c_str()); }

}  // namespace

void CGLInstructionListMan::RegisterStockDeliverInstructions() {
    RegisterKeywordFamilies({"DELIVER_LOCATION", "DELIVER_LOCATION_SELECTION", "UNLOAD_LOCATION", "DELIVER_STOCK_EX1",
                             "DELIVER_LOCATION_CHECK_LAST_ONE", "DELIVER_CONTENTS_LOCATION"},
                            &CGLInstructionListMan::HandleStockDeliver);
    for (const char* k : {"DELIVER_LOCATION2", "DELIVER_EMPTY_LOCATION", "DELIVER_AND_LOAD_CONTENTS_OF_PALLET",
                          "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET", "DELIVER_RACK_LOCATION"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleStockDeliver);
}

void CGLInstructionListMan::ChooseStockLocation(CGLElement* target, int& bank, int& bay, int& level) {
    if (bank != 0 || bay != 0 || level != 0) return;
    auto* stock = DynamicDownCast<CGLStock>(target);
    if (!stock) return;
    int b = 0, y = 0, l = 0;
    if (!stock->FindRackForLoad(&b, &y, &l) && !stock->FindLocationInRacks(&b, &y, &l)) return;
    bank = b;
    bay = y;
    level = l;
}

int CGLInstructionListMan::HandleStockDeliver(CMessage* instruction, int* started) {
    const CString k = m_strCommand;
    const InstructionArguments arg(*this, instruction);
    const bool timeLog = HasTimeLogSuffix(k) != 0;
    int bank = 0, bay = 0, level = 0;

    if (k == "DELIVER_RACK_LOCATION") {
        const CString text = m_parameters.GetString("Location");
        CString location, name;
        SplitLocationAndDevice(text, location, name);
        CGLElement* device = name.IsEmpty() ? nullptr : FindDeviceByName(name);
        if (!device) return 1;
        m_strTargetName = name;
        CGLElement* load = GetCarriedObject();
        if (!load) return 1;
        ParseBankBayLevel(location, bank, bay, level);
        load->SetDestination(text);
        if (StartFloorChangeIfNeeded(device, instruction)) return 1;
        GoToStockLocation(0, device, load, instruction, bank, bay, level);
        *started = 1;
        return 0;
    }

    // Unloading lets a stock-pallet manager choose a stock with a free cell.
    if (!ResolveTargetDevice(instruction, IsFamily(k, {"UNLOAD_LOCATION"}) ? 1 : 0)) return 1;
    CGLElement* target = m_pTargetDevice;
    const CString location = m_strCommandArg4;
    auto* stock = DynamicDownCast<CGLStock>(target);
    CGLElement* load = nullptr;  // what the walk carries to the cell
    int kind = 0;

    // The cell of the previous such delivery when the location gives none; the stock's default
    // cell the first time.
    auto rememberLastOne = [&]() {
        const CString cell = location.Right(8);
        if (cell != "00-00-00") m_strLastOneLocation = cell;
        else if (m_strLastOneLocation.IsEmpty()) m_strLastOneLocation = stock->FindDefaultLocation(m_strName);
    };

    if (IsFamily(k, {"DELIVER_LOCATION", "DELIVER_LOCATION_SELECTION", "UNLOAD_LOCATION"}) ||
        k == "DELIVER_LOCATION2" || k == "DELIVER_EMPTY_LOCATION") {
        if (k == "DELIVER_LOCATION2") {
            m_nCount = GetArgumentInt(instruction, "Count", -1);
            m_strProductCode = arg("Product");
        }
        load = GetCarriedObject();
        if (!load) return 1;
        ParseBankBayLevel(location, bank, bay, level);
        ChooseStockLocation(target, bank, bay, level);
        if (IsFamily(k, {"DELIVER_LOCATION_SELECTION"})) m_strBarcode2 = arg("SelectBarcode");
        if (timeLog) StartInstructionTimeLog(instruction, 2, {location});
    } else if (k == "DELIVER_AND_LOAD_CONTENTS_OF_PALLET") {
        load = GetCarriedObject();
        ParseBankBayLevel(location, bank, bay, level);
    } else if (IsFamily(k, {"DELIVER_STOCK_EX1"})) {
        if (StartFloorChangeIfNeeded(target, instruction)) return 1;
        m_strDeliverInfoListVar = instruction->GetString("DeliverInfoList");
        m_strBarcode2 = arg("FromBarCode");
        m_strBarcode = arg("PalletID");
        m_strDeliverType = arg("DeliverType");
        m_nFromChildLevel = GetArgumentInt(instruction, "FromChildLevel", -1);
        m_fCaseLength = arg.Float("CaseLength");
        m_fCaseWidth = arg.Float("CaseWidth");
        m_fCaseHeight = arg.Float("CaseHeight");
        m_strCaseType = arg("CaseType");
        m_fBaraLength = arg.Float("BaraLength");
        m_fBaraWidth = arg.Float("BaraWidth");
        m_fBaraHeight = arg.Float("BaraHeight");
        if (!GetCarriedObject()) return 1;
        m_strTargetName = target->GetName();
        CString stockName;
        ParseStockLocation(location, stockName, bank, bay, level);
        ChooseStockLocation(target, bank, bay, level);
        if (k == "DELIVER_STOCK_EX1_WITH_TIME_LOG") StartInstructionTimeLog(instruction, 2, {location});
        kind = 1;
    } else if (IsFamily(k, {"DELIVER_LOCATION_CHECK_LAST_ONE"})) {
        if (timeLog) StartInstructionTimeLog(instruction, 2, {location});
        if (!stock) return 1;
        rememberLastOne();
        ParseBankBayLevel(m_strLastOneLocation, bank, bay, level);
        load = GetCarriedObject();
    } else if (IsFamily(k, {"DELIVER_CONTENTS_LOCATION"})) {
        const CString count = arg("Count");
        m_nCount = count.IsEmpty() ? 1 : std::atoi(count.c_str());
        if (timeLog) StartInstructionTimeLog(instruction, 2, {location});
        if (!stock) return 1;
        rememberLastOne();
        bank = CellField(m_strLastOneLocation, 0);
        bay = CellField(m_strLastOneLocation, 3);
        level = CellField(m_strLastOneLocation, 6);
        // The last loads of the first carried list, from its tail, get the cell.
        CObList& carried = m_lstChildren;
        int marked = 0;
        for (POSITION pos = carried.GetTailPosition(); pos && marked < m_nCount; ++marked)
            static_cast<CGLElement*>(carried.GetPrev(pos))->SetBankBayLevel(bank, bay, level);
        kind = 1;
    } else if (k == "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET") {
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(GetCarriedObject());
        if (!pallet) return 1;
        m_strTargetName = target->GetName();
        ParseBankBayLevel(location, bank, bay, level);
        const CString shippingNo = arg("ShippingNo");
        // Kept for the retry that a refusing device leaves in the queue.
        m_strShippingCartonType = arg("CartonType");
        m_strShippingProductInfo = arg("ProductInfo");
        // A carton of this shipping number that a device refused is still carried first: it is
        // delivered again rather than taken from the pallet a second time.
        auto* carton = m_lstChildren.IsEmpty() ? nullptr : DynamicDownCast<CGLBoxOfCarton>(m_lstChildren.GetHead());
        if (!carton || shippingNo.IsEmpty() || carton->GetBarcode() != shippingNo) {
            int taken = 0;
            carton = DynamicDownCast<CGLBoxOfCarton>(
                pallet->GetProductQuantity(m_strShippingProductInfo, m_strShippingCartonType,
                                           GetArgumentInt(instruction, "ShippingCount", -1), taken));
            if (!carton) return 1;
            carton->SetBarcode(shippingNo);
            carton->SetParent(this);
            m_lstChildren.AddHead(carton);
        }
        if (DynamicDownCast<CGLConveyer>(target)) {
            // The next dispatch delivers the carton to the conveyor.
            auto* deliver = new CMessage;
            deliver->SetCommand("DELIVER");
            deliver->SetString("Device", target->GetName());
            m_listInstructions.AddHead(deliver);
            return 0;
        }
        // The put-away at the cell reads the carton's location.
        carton->SetBankBayLevel(bank, bay, level);
        load = pallet;
    }
    GoToStockLocation(kind, target, load, instruction, bank, bay, level);
    *started = 1;
    return 0;
}
