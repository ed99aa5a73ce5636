// The order-line commands of the common table: the lines of an order list fetched from the
// document's order files into a list variable, single fields of an order line read and written by
// name, the grouped reads and writes, and the distinct values of one field over a list.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/GLElement.h"
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/script/Result.h"

namespace {

#include "worker/script/ScriptDataTables.inc"

// The values index kOrderLineFields, so they must stand in the same order as the names in that
// table, with kFieldCount last to give the number of fields.
enum OrderLineField {
    kProductId,
    kProductIdExt,
    kStyle,
    kQuantity,
    kRoute,
    kDestination,
    kBarcode,
    kAssortCode,
    kFrom,
    kLocation,
    kTo,
    kLocation2,
    kOption,
    kTraceCode,
    kOutput,
    kShippingBarcode,
    kFieldCount
};
// Stops the build when a field is added on one side only. Two swapped names would still pass, so
// the order has to be kept by hand.
static_assert(std::size(kOrderLineFields) == kFieldCount);

// The field of the name (any case), -1 for none.
int FieldOf(const CString& name) {
    // Only the given name is lowered, not the table's, so a table entry with a capital letter
    // would never match.
    CString lower = name;
    lower.MakeLower();
    for (int i = 0; i < kFieldCount; ++i)
        if (lower == kOrderLineFields[i]) return i;
    return -1;
}

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

}  // namespace

// Gives the field as text whatever its type in the record: a quantity of 12 becomes "12" and the
// style goes through PackUnitToText. WriteXmlField does the reverse.
CString CInstructionKeywordTable::ReadXmlField(const COrderData& line, const CString& field) {
    switch (FieldOf(field)) {
    case kProductId: return line.GetProductID();
    case kProductIdExt: return line.GetProductIDExt();
    case kStyle: return PackUnitToText(line.GetStyle());
    case kQuantity: {
        char text[32];
        std::snprintf(text, sizeof text, "%d", line.GetQuantity());
        return text;
    }
    case kRoute: return line.GetRoute();
    case kDestination: return line.GetDestination();
    case kBarcode: return line.GetBarCode();
    case kAssortCode: return line.GetAssortCode();
    case kFrom: return line.GetFrom();
    case kLocation: return line.GetLocation();
    case kTo: return line.GetTo();
    case kLocation2: return line.GetLocation2();
    case kOption: return line.GetOption();
    case kTraceCode: return line.GetTraceCode();
    case kOutput: return line.GetOutput();
    case kShippingBarcode: return line.GetShippingBarCode();
    }
    // Reached only when FieldOf gives -1, since each real field has a case that returns.
    Fail();
}

// Returns whether the field was written. With skipEmpty an empty value leaves the field alone and
// gives false; without it the empty value is stored.
bool CInstructionKeywordTable::WriteXmlField(COrderData& line, const CString& field, const CString& value,
                                             bool skipEmpty) {
    const int which = FieldOf(field);
    // Comes before the test for an empty value, so that an unknown field name fails even when
    // there is nothing to write.
    if (which < 0) Fail();
    if (skipEmpty && value.IsEmpty()) return false;
    switch (which) {
    case kProductId: line.SetProductID(value); break;
    case kProductIdExt: line.SetProductIDExt(value); break;
    case kStyle: line.SetStyle(ParsePackUnit(NormalizeKeyword(value))); break;
    // Text that does not begin with a number is no failure here: "12x" gives 12, and "abc" or an
    // empty text gives 0.
    case kQuantity: line.SetQuantity(std::atoi(value.c_str())); break;
    case kRoute: line.SetRoute(value); break;
    case kDestination: line.SetDestination(value); break;
    case kBarcode: line.SetBarCode(value); break;
    case kAssortCode: line.SetAssortCode(value); break;
    case kFrom: line.SetFrom(value); break;
    case kLocation: line.SetLocation(value); break;
    case kTo: line.SetTo(value); break;
    case kLocation2: line.SetLocation2(value); break;
    case kOption: line.SetOption(value); break;
    case kTraceCode: line.SetTraceCode(value); break;
    case kOutput: line.SetOutput(value); break;
    case kShippingBarcode: line.SetShippingBarCode(value); break;
    }
    return true;
}

// The field is read before anything is stored, so an unknown field name fails with the result
// variable unchanged.
void CInstructionKeywordTable::StoreXmlField(CMessage* instruction, const COrderData& line, const CString& field,
                                             const CString& argument) {
    m_pWorker->StoreStringResult(instruction, argument, ReadXmlField(line, field));
}

// Tries the keyword in stages: the two list commands, which need no order line, then the commands
// on the line in XMLData, then the field groups and last the list attributes. A stage that handles
// the keyword returns, so a keyword that passes them all ends in the Fail at the bottom.
void CInstructionKeywordTable::XmlDataCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    auto Str = [&](const char* name) { return w.GetArgumentString(m, name, 0); };

    if (Is(keyword, "GET_XML_DATA")) {
        CString name;
        if (!w.GetVariableArgument(m, "XMLList", name, 0)) Fail();
        COrderFileDB* orders = w.GetDocument() ? w.GetDocument()->GetOrderFileDB() : nullptr;
        const CString batchId = Str("BatchID"), listId = Str("BarCode");
        // Tested before Forget, so that a batch or list that is not found leaves the variable's
        // old list and its walk positions as they were.
        if (!orders || !orders->FindOrderLines(batchId, listId)) Fail();
        // The variable's list is replaced: the walk positions kept for the old one go first.
        m_positions.Forget(store.GetObject(name));
        if (!orders->CopyOrderLines(batchId, listId, &store, name)) Fail();
        return;
    }
    if (Is(keyword, "GET_ITEM_KIND_LIST_FROM_XML")) {
        CString type = Str("Type");
        type.MakeLower();
        auto* lines = DynamicDownCast<CObListObject>(store.GetObject(m->GetString("XMLList")));
        const CString target = m->GetString("KindList");
        if (!lines || target.IsEmpty()) Fail();
        // Reading from an empty record checks the field name once in advance. Otherwise a wrong
        // name would go unnoticed on an empty list, and on a filled one it would fail after kinds
        // had been allocated.
        COrderData probe;
        ReadXmlField(probe, type);
        auto* kinds = new CStringListObject;
        for (CObject* o : lines->m_objects) {
            auto* line = DynamicDownCast<COrderData>(o);
            if (!line) continue;  // records of other kinds have no fields to list
            const CString value = ReadXmlField(*line, type);
            // Keeps the order of first appearance: the values A, B, A give the list A, B. An empty
            // value is listed too, once.
            if (!kinds->m_texts.Find(value)) kinds->m_texts.AddTail(value);
        }
        // SetObject frees the target's old object, so its positions must go first. The target may
        // be the source variable itself, whose lines are then freed, so this has to stay after the
        // loop.
        m_positions.Forget(store.GetObject(target));
        store.SetObject(target, kinds);
        return;
    }

    // The commands on one order line.
    const bool byName = Is(keyword, "GET_INFO_FROM_XML") || Is(keyword, "SET_INFO_TO_XML");
    const CString type = byName ? Str("Type") : CString();
    // Points to the record that the variable holds, not to a copy, so the set commands below
    // change the variable's content in place.
    auto* line = DynamicDownCast<COrderData>(store.GetObject(m->GetString("XMLData")));
    if (!line) Fail();
    if (Is(keyword, "GET_INFO_FROM_XML")) return StoreXmlField(m, *line, type, "Data");
    if (Is(keyword, "SET_INFO_TO_XML")) {
        // With false an empty Data clears the field, whereas the grouped writes below pass true
        // and leave a field alone when its argument is empty.
        WriteXmlField(*line, type, Str("Data"), false);
        return;
    }

    // Grouped fields: argument and field, in the order of the command's arguments.
    struct Pair {
        const char* argument;
        const char* field;
    };
    static const Pair kProduct[] = {{"ProductID", "productid"}, {"ProductExt", "productidext"}, {"Style", "style"},
                                    {"Count", "quantity"}};
    static const Pair kAssort[] = {{"Route", "route"}, {"Dest", "destination"}, {"BarCode", "barcode"},
                                   {"AssortCode", "assortcode"}};
    // The field location belongs to the source and location2 to the target, so FromLocation and
    // ToLocation must not be swapped here.
    static const Pair kLocation[] = {{"FromDevice", "from"}, {"FromLocation", "location"}, {"ToDevice", "to"},
                                     {"ToLocation", "location2"}};
    static const Pair kSpecial[] = {{"TraceCode", "tracecode"}, {"Option", "option"}};
    struct Group {
        const char* get;
        const char* set;
        const Pair* pairs;
        int count;
    };
    static const Group kGroups[] = {
        {"GET_PRODUCT_INFO_FROM_XML", "SET_PRODUCT_INFO_TO_XML", kProduct, int(std::size(kProduct))},
        {"GET_ASSORT_INFO_FROM_XML", "SET_ASSORT_INFO_TO_XML", kAssort, int(std::size(kAssort))},
        {"GET_LOCATION_INFO_FROM_XML", "SET_LOCATION_INFO_TO_XML", kLocation, int(std::size(kLocation))},
        {"GET_SPECIAL_INFO_FROM_XML", "SET_SPECIAL_INFO_TO_XML", kSpecial, int(std::size(kSpecial))},
    };
    // One row serves both directions of a group. A keyword that matches no row falls through to
    // the attribute commands after the loop.
    for (const Group& group : kGroups) {
        if (Is(keyword, group.set)) {
            for (int i = 0; i < group.count; ++i) WriteXmlField(*line, group.pairs[i].field, Str(group.pairs[i].argument), true);
            return;
        }
        if (!Is(keyword, group.get)) continue;
        const bool location = Is(keyword, "GET_LOCATION_INFO_FROM_XML");
        // The order info is needed for the process code in the loop. Checking it here makes the
        // command fail before it has stored a result.
        if (location && !line->m_pOrderInfo) Fail();
        for (int i = 0; i < group.count; ++i) {
            // Only FromLocation is treated this way, and only for this process code; the other
            // three arguments still come from the line itself.
            if (location && std::strcmp(group.pairs[i].field, "location") == 0 &&
                line->m_pOrderInfo->GetProcessCode() == "03") {
                // The source location is looked up by barcode in the stocks of the manager named.
                auto* manager = DynamicDownCast<CGLStockPalletManager>(w.FindDeviceByName(line->GetFrom()));
                CString found;
                if (!manager || !manager->FindLocationCode(line->GetBarCode(), found)) Fail();
                w.StoreStringResult(m, group.pairs[i].argument, found);
                // Skips the plain store below, which would overwrite the location just found with
                // the line's own.
                continue;
            }
            StoreXmlField(m, *line, group.pairs[i].field, group.pairs[i].argument);
        }
        return;
    }

    // Group attributes of the line's order list.
    COrderListAttr* attributes = line->m_pListAttr;
    // The attributes are reached through a pointer, so a change made below is seen by every line
    // that points to the same ones.
    if (!attributes) Fail();
    if (Is(keyword, "GET_GROUP_INFO_FROM_XML")) {
        w.StoreStringResult(m, "From", attributes->GetFrom());
        w.StoreStringResult(m, "To", attributes->GetTo());
        w.StoreStringResult(m, "Group", attributes->GetGroup());
        w.StoreStringResult(m, "Option", attributes->GetOption());
        return;
    }
    if (Is(keyword, "SET_GROUP_INFO_TO_XML")) {
        // An empty argument leaves its attribute alone, as in the grouped writes, so this command
        // cannot clear one.
        if (!Str("From").IsEmpty()) attributes->SetFrom(Str("From"));
        if (!Str("To").IsEmpty()) attributes->SetTo(Str("To"));
        if (!Str("Group").IsEmpty()) attributes->SetGroup(Str("Group"));
        if (!Str("Option").IsEmpty()) attributes->SetOption(Str("Option"));
        return;
    }
    Fail();
}
