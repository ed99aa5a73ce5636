// The stock and picking-data commands of the common table: pieces in a stock cell, a free
// location, the records of picking-list texts, the pick count of a product's unit and check-outs
// from a temporary-placement area or a stock cell. They take no time.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/Array.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/script/Result.h"

namespace {

#include "worker/script/ScriptDataTables.inc"

// These handlers answer scripts about stock contents and picking records, then bind keywords to
// their handlers. A search or record that finds nothing clears the worker's condition flag and
// leaves the output variables alone, while a wrong device fails the command. Each handler tests
// its keywords in turn and treats the last one as the remaining case, so it depends on the
// registration table sending it no other keyword. The field count comes from the included name
// table, which therefore sets both how many fields a picking record is split into and which
// outputs they fill.
constexpr int kPickingListFieldCount = int(std::size(kPickingListFields));

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

// The pieces in a stock cell: a pallet of loose goods counts the quantities of its products, any
// other load its pieces; an empty or missing cell counts 0.
int CountPiecesAt(CGLStock* stock, int bank, int bay, int level) {
    // The list can be null for a cell, which counts as 0 just like an empty list.
    CObList* loads = stock->GetCellList(bank, bay, level);
    int count = 0;
    if (loads)
        for (CObject* o : *loads) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara))) count += load->SumChildProducts(CString(), CString());
            else count += load->CountChildren(1);
        }
    return count;
}

}  // namespace

// GET_EMPTY_LOCATION and CHECKOUT look up their device directly; the other two keywords share
// ReadDeviceAndLocation and so also accept a manager or a location alone.
void CInstructionKeywordTable::StockDataCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    auto Str = [&](const char* name) { return w.GetArgumentString(m, name, 0); };
    int bank = 0, bay = 0, level = 0;

    if (Is(keyword, "GET_EMPTY_LOCATION")) {
        CString option = Str("Option");
        option.MakeLower();
        const bool byCount = option == "product_count";
        CGLElement* target = w.FindDeviceByName(Str("Device"));
        char text[160];
        // A single stock is searched from the given cell; a manager, handled further down, also
        // chooses the stock. The product_count option affects only the single stock.
        if (auto* stock = DynamicDownCast<CGLStock>(target)) {
            ParseBankBayLevel(Str("Location"), bank, bay, level);
            int foundBank = 0, foundBay = 0, foundLevel = 0;
            // A cell is free when it holds no load; by product count, when it holds fewer than one
            // load's worth of pieces as well.
            const bool found = stock->FindFreeLocation(1, bank, bay, level, &foundBank, &foundBay, &foundLevel) &&
                               (!byCount || CountPiecesAt(stock, foundBank, foundBay, foundLevel) == 0);
            if (found) {
                // "%2d" pads with blanks, not zeros: 1, 2, 3 gives " 1- 2- 3", unlike the
                // "01-02-03" the location commands write.
                std::snprintf(text, sizeof text, "%2d-%2d-%2d", foundBank, foundBay, foundLevel);
                w.StoreStringResult(m, "Location", text);
            }
            // No free cell is a normal answer, not a failure: the flag is cleared and Location
            // keeps its old value.
            w.SetConditionFlag(found);
            return;
        }
        auto* manager = DynamicDownCast<CGLStockPalletManager>(target);
        if (!manager) Fail();
        CString stockName;
        ParseStockLocation(Str("Location"), stockName, bank, bay, level);
        // Bank, bay and level carry the parsed cell in and the found cell out, so they must be
        // filled before this call and printed only after it succeeds.
        const bool found = manager->FindStockWithLocation(stockName, &bank, &bay, &level, 0) != nullptr;
        if (found) {
            std::snprintf(text, sizeof text, "%s-%2d-%2d-%2d", stockName.c_str(), bank, bay, level);
            w.StoreStringResult(m, "Location", text);
        }
        w.SetConditionFlag(found);
        return;
    }
    if (Is(keyword, "CHECKOUT")) {
        auto* area = DynamicDownCast<CGLKarioki>(w.FindDeviceByName(Str("Device")));
        if (!area) Fail();
        // The count summary and order id come from the worker's own state, not from the message,
        // so they must be set before the script runs this command.
        area->Checkout(w.m_strCountSummary, w.m_strOrderId, Str("BarCode"), Str("Destination"), Str("Shiwake"));
        return;
    }

    // CHECK_STOCK_ZAIKO and CHECKOUT_LOCATION: a cell of a stock.
    CString device, location;
    // Mode 0, so a manager is asked for exactly the cell given and does not search for another.
    if (!ReadDeviceAndLocation(m, device, location, 0)) Fail();
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(device));
    if (!stock) Fail();
    // Reached with an empty location when the device is itself a stock; the command then works on
    // cell 0, 0, 0.
    if (location.IsEmpty()) location = "00-00-00";
    ParseBankBayLevel(location, bank, bay, level);
    if (Is(keyword, "CHECK_STOCK_ZAIKO")) {
        const int wanted = w.GetArgumentInt(m, "CheckCount", 0);
        const int count = CountPiecesAt(stock, bank, bay, level);
        w.StoreIntResult(m, "ExistCount", count);
        // With 7 pieces in the cell, a CheckCount of 5 stores true and 8 stores false. A
        // CheckCount of 0 is met even by an empty cell.
        w.StoreBoolResult(m, "ExistFlag", count >= wanted);
        return;
    }
    stock->CheckOutLocation(bank, bay, level, w.m_strOrderId, Str("BarCode"), Str("Destination"), CString());
}

void CInstructionKeywordTable::PickingDataCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    auto Str = [&](const char* name) { return w.GetArgumentString(m, name, 0); };
    CStringArray fields;

    if (Is(keyword, "GET_PICKING_DATA")) {
        // The owner manager is only checked for existence; nothing is read from it, but without it
        // the command fails instead of clearing the flag.
        if (!w.FindDeviceByName(w.GetOwnerManagerName())) Fail();
        if (!ExtractColonFields(Str("PickingList"), 1, fields, kPickingListFieldCount)) {
            w.SetConditionFlag(0);
            return;
        }
        // The code holds the stock in its first two characters and the cell in its last eight:
        // "01-02-03-04" gives device "STOCK01" and location "02-03-04". The fixed field numbers
        // here, up to 9, tie this code to the order and length of the field table.
        const CString code = fields.GetAt(3);
        w.StoreStringResult(m, "Device", "STOCK" + code.Left(2));
        w.StoreStringResult(m, "Location", code.Right(8));
        w.StoreStringResult(m, "Count", fields.GetAt(9));
        w.StoreStringResult(m, "PickingTime", fields.GetAt(6));
        w.SetConditionFlag(1);
        return;
    }
    if (Is(keyword, "GET_PICKING_LIST")) {
        int index = w.GetArgumentInt(m, "Index", 0);
        // Records count from 1 and 0 is read as the first. A negative index clears the flag
        // without trying to split the text.
        if (index == 0) index = 1;
        if (index < 0 || !ExtractColonFields(Str("PickingList"), index, fields, kPickingListFieldCount)) {
            w.SetConditionFlag(0);
            return;
        }
        // Name and field share the index, so reordering the name table would put values into the
        // wrong outputs.
        for (int i = 0; i < kPickingListFieldCount; ++i) w.StoreStringResult(m, kPickingListFields[i], fields.GetAt(i));
        w.SetConditionFlag(1);
        return;
    }
    // CALC_PICKCOUNT_FROM_PRODUCT.
    const int count = w.GetArgumentInt(m, "Count", 0);
    CProductMasterDB* master = w.GetDocument() ? w.GetDocument()->GetProductMasterDB() : nullptr;
    // The product master is asked only for a positive count and when a document and master exist;
    // every other case gives 0 and ends below with the flag cleared.
    const int unit = count > 0 && master ? master->GetUnitCountByStyle(Str("ProductID"), Str("Style")) : 0;
    if (unit <= 0) {
        w.SetConditionFlag(0);
        return;
    }
    // One pick takes at most one unit, and the rest goes back into Count so a script can loop. A
    // count of 10 with unit 4 gives picks of 4, 4 and 2; the next call finds Count 0 and clears
    // the flag.
    const int pick = std::min(count, unit);
    w.StoreIntResult(m, "Pickcount", pick);
    w.StoreIntResult(m, "Count", count - pick);
    w.SetConditionFlag(1);
}

// ---- Registration -------------------------------------------------------------------------------

void CInstructionKeywordTable::RegisterScriptDataCommands() {
    // Pairs one handler with the keywords it serves; the handler receives the keyword again and
    // tells them apart itself.
    struct Entry {
        Command command;
        std::initializer_list<const char*> keywords;
    };
    // The texts must match those the handlers compare exactly, including case. A keyword listed
    // under the wrong handler could run that handler's last branch, since several do not test for
    // it.
    const Entry entries[] = {
        {&CInstructionKeywordTable::ListCommand,
         {"NEW_LIST", "NEW_STRINGLIST", "ADD_LIST_HEAD", "ADD_LIST_TAIL", "REMOVE_LIST_HEAD", "REMOVE_LIST_TAIL",
          "GET_LIST_HEAD", "GET_LIST_TAIL", "IS_EMPTY_LIST", "IS_NOT_EMPTY_LIST"}},
        {&CInstructionKeywordTable::ListPositionCommand,
         {"GET_LIST_HEAD_POSITION", "GET_LIST_TAIL_POSITION", "GET_LIST_ELEMENT_NEXT", "GET_LIST_ELEMENT_PREV",
          "IS_POSITION_VALID"}},
        {&CInstructionKeywordTable::RecordCommand, {"NEW_INFO", "GET_PICKING_INFO_VALUE", "GET_RETURN_INFO_VALUE"}},
        {&CInstructionKeywordTable::OrderLineSearchCommand, {"SEARCH_XML", "SERACH_XML", "SELECT_XML"}},
        {&CInstructionKeywordTable::XmlDataCommand,
         {"GET_XML_DATA", "GET_PRODUCT_INFO_FROM_XML", "SET_PRODUCT_INFO_TO_XML", "GET_ASSORT_INFO_FROM_XML",
          "SET_ASSORT_INFO_TO_XML", "GET_LOCATION_INFO_FROM_XML", "SET_LOCATION_INFO_TO_XML",
          "GET_SPECIAL_INFO_FROM_XML", "SET_SPECIAL_INFO_TO_XML", "GET_GROUP_INFO_FROM_XML", "SET_GROUP_INFO_TO_XML",
          "GET_INFO_FROM_XML", "SET_INFO_TO_XML", "GET_ITEM_KIND_LIST_FROM_XML"}},
        {&CInstructionKeywordTable::LocationCommand,
         {"CONV_LOCATION", "CONV_LOCATION4", "GET_BANKBAYLEVEL_LOCATION", "SET_BANKBAYLEVEL_LOCATION"}},
        {&CInstructionKeywordTable::LightCommand, {"LIGHT_ON", "LIGHT_OFF", "LIGHT_ON_ALL", "LIGHT_OFF_ALL"}},
        {&CInstructionKeywordTable::LoadInfoCommand,
         {"GET_INFO_FROM_BOX_ON_PALLET", "GET_INFO_FROM_LAST_BOX_ON_PALLET", "SET_LOCATION_INFO", "GET_LOCATION_INFO"}},
        {&CInstructionKeywordTable::PickupInfoCommand, {"SET_INFO_AT_PICKUP", "GET_INFO_AT_PICKUP"}},
        {&CInstructionKeywordTable::StockDataCommand,
         {"GET_EMPTY_LOCATION", "CHECK_STOCK_ZAIKO", "CHECKOUT", "CHECKOUT_LOCATION"}},
        {&CInstructionKeywordTable::PickingDataCommand,
         {"GET_PICKING_DATA", "GET_PICKING_LIST", "CALC_PICKCOUNT_FROM_PRODUCT"}},
    };
    // Keywords that Contains does not accept are skipped, so this list can name more than the
    // table holds without adding entries to it.
    for (const Entry& entry : entries)
        for (const char* keyword : entry.keywords)
            if (Contains(keyword)) Register(keyword, entry.command);
}
