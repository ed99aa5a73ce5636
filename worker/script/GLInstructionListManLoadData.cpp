// The worker's zero-time instructions on what it carries: they stamp codes (barcode, destination,
// sort and branch codes, last-one flag, pack style, order id) on the carried loads, delete them,
// read their codes and attributes into script variables, and handle the picking and group lists
// that scripts pass between instructions. Each answers 4 (done: the next instruction follows in
// the same sub-step) or 1 (failed: the run stops); "GET_CHILD_DEVICE", "GET_FLOOR" and
// "GET_PALLET_ID" answer 0 with started 1, so the next instruction follows in the next sub-step.
#include <cstdio>
#include <cstdlib>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/CartonConsolidation.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/picking/PickingInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 4, kFailed = 1;

// The cast is unchecked, so it may be used only on entries of lists that hold loads; where the
// kind of load matters, the handlers use DynamicDownCast instead.
CGLElement* AsLoad(CObject* o) { return static_cast<CGLElement*>(o); }
// A null list and an empty one give the same null result, so a caller has one case to test before
// it uses the load.
CGLElement* Head(CObList* list) { return list && !list->IsEmpty() ? AsLoad(list->GetHead()) : nullptr; }
CGLElement* Tail(CObList* list) { return list && !list->IsEmpty() ? AsLoad(list->GetTail()) : nullptr; }

// The type name of a load as scripts compare it.
CString LoadTypeName(CGLElement* load) {
    // No load gives an empty name, not an error, so a script can ask for the type to find out
    // whether there is a load at all.
    if (!load) return CString();
    if (DynamicDownCast<CGLBox>(load) || DynamicDownCast<CGLBoxOfCarton>(load)) return "Box";
    if (DynamicDownCast<CGLOricon>(load)) return "Oricon";  // a picking cart too
    if (DynamicDownCast<CGLPalletOfBara>(load)) return "Pallet";
    // A load of none of these types reads the same as no load.
    return CString();
}

// The group list of a picking list: field index (from 1) of every record, each distinct value
// once, first seen first, as "*value:" entries; the walk ends at the first record that cannot be
// read whole.
void BuildGroupList(const CString& pickingList, int index, CString& groupList, int& count) {
    constexpr int kFieldsPerRecord = 15;
    groupList.Empty();
    count = 0;
    // The text "NULL" stands for a list without records and gives an empty group list with count
    // 0.
    if (pickingList == "NULL") return;
    CStringList seen;
    CStringArray fields;
    for (int record = 1; ExtractColonFields(pickingList, record, fields, kFieldsPerRecord); ++record) {
        // An index outside 1 to 15 fits no field. The records are still walked, but nothing is
        // added, and the subtraction below stays within the array.
        if (index < 1 || index > kFieldsPerRecord) continue;
        const CString value = fields[index - 1];
        // The values A, B, A in three records give "*A:*B:" and count 2: the third is found in the
        // seen list and skipped.
        if (seen.Find(value)) continue;
        seen.AddTail(value);
        groupList += "*" + value + ":";
        ++count;
    }
}

// ---- Codes of the carried loads ------------------------------------------------------------------

int DeleteChildren(Worker& w, CMessage*, int*) {
    // The loop relies on TakeCarriedObject taking the load off the worker and giving null once
    // nothing is left.
    while (CGLElement* load = w.TakeCarriedObject()) {
        // The load is cut from its parent before it is handed to the document, so it does not
        // point back to the worker while it waits for its deletion.
        load->SetParent(nullptr);
        if (w.GetDocument()) w.GetDocument()->ScheduleDeletion(load);
    }
    // With nothing carried the stack has no height; RestackCarriedLoads gives the same 0 for an
    // empty list.
    w.m_fStackHeight = 0.0f;
    return kDone;
}

// Marks the worker's own branch on one carried load, found by its level and barcode. The reset of
// the batch's branches has to come before the mark, or it could wipe the place just set.
int SetBunki(Worker& w, CMessage* instruction, int*) {
    const int childLevel = w.GetArgumentInt(instruction, "ChildLevel", 0);
    // The search level is one above ChildLevel: 0 gives 1 and 2 gives 3. A ChildLevel of -1 would
    // give 0, so it is mapped to 1, the same level as for 0.
    const int level = childLevel == -1 ? 1 : childLevel + 1;
    CGLElement* load = w.FindLoadAt(level, w.GetArgumentString(instruction, "Barcode", -1), FALSE, 0);
    if (!load) return kFailed;
    // A picking and replenishment manager's batch: the branch places of its batch are reset first.
    if (auto* manager = DynamicDownCast<CGLPickingHojyuuJM>(w.FindDeviceByName(w.m_strJobManagerName))) {
        CStringList branches;
        manager->GetBranchList(branches);
        // Branch numbers count from 1 and the places of the code from 0, so branch "3" clears
        // place 2.
        for (const CString& branch : branches) load->ClearCodeDigit(std::atoi(branch.c_str()) - 1);
    }
    // The worker's branch is the number of its job area; an area that names no place of the code
    // (none, 0 or past its end) marks nothing.
    const int position = std::atoi(w.GetJobArea().c_str()) - 1;
    // Text that does not start with a number reads as 0 and so gives -1, which is skipped here.
    // The load was found, so the instruction still counts as done.
    if (position >= 0) load->SetBoxValue(position);
    return kDone;
}

// The names are compared exactly, upper case included. An unknown name fails the instruction and
// leaves the current lock mode as it was.
int SetLockModeByName(Worker& w, CMessage* instruction, int*) {
    const CString mode = w.GetArgumentString(instruction, "LockMode", -1);
    if (mode == "LOCATION") w.SetLockMode(0);
    else if (mode == "RACK") w.SetLockMode(1);
    else if (mode == "STREET_GROUP") w.SetLockMode(2);
    else return kFailed;
    return kDone;
}

// Replaces the three codes of the carried load together. None is skipped when its text is empty,
// so a script that wants to change one code has to pass the other two as well.
int SetCodeInfoToChild(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    load->SetBarcode(w.GetArgumentString(instruction, "Barcode", -1));
    load->SetShiwakeCode(w.GetArgumentString(instruction, "ShiwakeCode", -1));
    load->SetDestination(w.GetArgumentString(instruction, "Destination", -1));
    return kDone;
}

// Merges cartons in two places, on a held pallet and in the worker's own list, with the style in
// lower case, so "Bara" and "BARA" work alike. A style other than the three fails before anything
// is changed.
int ConvertWorkStyle(Worker& w, CMessage* instruction, int*) {
    CString style = w.GetArgumentString(instruction, "Style", -1);
    style.MakeLower();
    if (style != "bara" && style != "inner" && style != "outer") return kFailed;
    if (auto* pallet = DynamicDownCast<CGLPallet>(w.GetLoad())) pallet->ConsolidateChildCartons(style);
    ConsolidateCartons(style, *w.GetChildList(), w.GetDocument());
    // Merging can change which loads the worker carries and how high they are, so their positions
    // and the stack height are worked out again afterwards.
    w.RestackCarriedLoads();
    return kDone;
}

// "SET_BARCODE_SELECTION" and "SET_DESTINATION_SELECTION": the loads of the selection barcode in
// the held load's first list (the worker's own without a held load; also the second list of a
// held picking cart) get the code.
int SetSelection(Worker& w, CMessage* instruction, int*) {
    // Both keywords are registered with this one handler, so the command text of the worker
    // decides which code is written. A further keyword that shares the handler would fall into the
    // destination branch.
    const bool barcode = w.m_strCommand == "SET_BARCODE_SELECTION";
    const CString code = w.GetArgumentString(instruction, "Code", -1);
    const CString selection = w.GetArgumentString(instruction, "SelectionBarcode", -1);
    CGLElement* held = w.GetLoad();
    std::vector<CObList*> lists{held ? held->GetChildList() : w.GetChildList()};
    if (DynamicDownCast<CGLPickingCart>(held)) lists.push_back(held->GetChildList2());
    for (CObList* list : lists)
        for (CObject* o : *list) {
            CGLElement* load = AsLoad(o);
            // The comparison uses the barcode the load has at this moment. After
            // "SET_BARCODE_SELECTION" the matched loads carry the new code, so a later selection
            // has to name that one.
            if (load->GetBarcode() != selection) continue;
            if (barcode) load->SetBarcode(code);
            else load->SetDestination(code);
        }
    // No match is not a failure: the instruction is done even if no load had the selection
    // barcode.
    return kDone;
}

// The carrier is the worker, a named device or a load at ChildLevel below either. A carrier
// without loads is still done; only a carrier that cannot be found fails.
int SetBarcodeToChildren(Worker& w, CMessage* instruction, int*) {
    CGLElement* carrier = w.ResolveLoadHolder(instruction, true);
    if (!carrier) return kFailed;
    const CString barcode = w.GetArgumentString(instruction, "Barcode", -1);
    for (CGLElement* load : Worker::LoadsOfCarrier(carrier)) load->SetBarcode(barcode);
    return kDone;
}

int SetDestinationToChildren(Worker& w, CMessage* instruction, int*) {
    CGLElement* carrier = w.ResolveLoadHolder(instruction, true);
    const CString type = w.GetArgumentString(instruction, "Type", -1);
    // The type is checked before any load is touched, because SetDestinationByType would take an
    // unknown type as "give to none" and report no error.
    if (!carrier || (type != "MISSING" && type != "NOT_MISSING" && !type.IsEmpty())) return kFailed;
    const CString destination = w.GetArgumentString(instruction, "Destination", -1);
    int any = 0;
    for (CGLElement* load : Worker::LoadsOfCarrier(carrier)) {
        int set = 0;
        w.SetDestinationByType(type, load, destination, &set);
        // The flags are joined with OR, so Status becomes true as soon as one load got the
        // destination, and false if none did or the carrier is empty.
        any |= set;
    }
    CString status;
    // Status is optional: without a variable for it the outcome is dropped and the instruction is
    // still done.
    if (w.GetVariableArgument(instruction, "Status", status, 0)) w.GetParameters().SetBool(status, any);
    return kDone;
}

// Clears the pick state of the carrier's loads and then sets it on a single one, at one end of the
// visiting order. With A, B, C in the first list and nothing else on the carrier, the order is C,
// B, A: A gets the flag, or C with "REVERSE".
int SetLastFlagToChildren(Worker& w, CMessage* instruction, int*) {
    CGLElement* carrier = w.ResolveLoadHolder(instruction, true);
    if (!carrier) return kFailed;
    // Second held load, held load, second list tail to head, first list tail to head.
    std::vector<CGLElement*> visited;
    if (CGLElement* load = carrier->GetLoad2()) visited.push_back(load);
    if (CGLElement* load = carrier->GetLoad()) visited.push_back(load);
    for (CObList* list : {carrier->GetChildList2(), carrier->GetChildList()})
        for (POSITION pos = list->GetTailPosition(); pos;) visited.push_back(AsLoad(list->GetPrev(pos)));
    // An empty carrier fails here; front() and back() below need at least one entry.
    if (visited.empty()) return kFailed;
    // The old flags go first, so that one load at most is marked as the last one when the
    // instruction ends.
    for (CGLElement* load : visited) load->SetPickState(0);
    const bool reverse = w.GetArgumentString(instruction, "Reverse", -1) == "REVERSE";
    (reverse ? visited.front() : visited.back())->SetPickState(1);
    return kDone;
}

// Changes one attribute of a picking info object that a script variable holds. Both PickingInfo
// and Value name variables; the text of the arguments is not the value itself.
int SetPickingInfoValue(Worker& w, CMessage* instruction, int*) {
    CString infoName, valueName;
    if (!w.GetVariableArgument(instruction, "PickingInfo", infoName, 0)) return kFailed;
    auto* info = DynamicDownCast<CPickingInfo>(w.GetParameters().GetObject(infoName));
    if (!info) return kFailed;
    const CString attribute = w.GetArgumentString(instruction, "Attribute", -1);
    // "ALL" is refused because the scratch record below has the same value in its fields, and
    // copying it whole would overwrite the entire picking info with that value.
    if (attribute.IsEmpty() || attribute == "ALL") return kFailed;
    if (!w.GetVariableArgument(instruction, "Value", valueName, 0)) return kFailed;
    CParametersOfILM& variables = w.GetParameters();
    CPickingInfo values;
    // The type of the attribute is not known here, so the value is put into the scratch record as
    // text, whole number and decimal number. SetValues then takes the field that the attribute
    // names.
    values.m_strLocation = values.m_strSyouhinCode = values.m_strCaseID = values.m_strDestBarcode =
        values.m_strDestDevice = values.m_strDestLocation = values.m_strKubun1 = values.m_strKubun2 =
            values.m_strKubun3 = values.m_strShiwakeCode = variables.GetValue(valueName);
    values.m_nPickingCount = values.m_nStockCount = values.m_nOuterCount = variables.GetInt(valueName);
    values.m_fPickingTime = variables.GetFloat(valueName);
    return info->SetValues(attribute, values) ? kDone : kFailed;
}

// Finds the loading position behind the carried load and splits it into stock device, location and
// location with area. A pallet of loose goods gives its first collected position, another pallet
// that of the first carton in its first list, and a carton its own.
int GetLocationFromBoxOnPallet(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    CString code;
    if (auto* bulk = DynamicDownCast<CGLPalletOfBara>(load)) {
        CStringList positions;
        bulk->CollectLoadingPositions(positions);
        if (positions.IsEmpty()) return kFailed;
        code = positions.GetHead();
    } else if (auto* pallet = DynamicDownCast<CGLPallet>(load)) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(Head(pallet->GetChildList()));
        if (!carton) return kFailed;
        code = carton->GetLoadingPosition();
    } else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        code = carton->GetLoadingPosition();
    } else {
        return kFailed;
    }
    // Without a position nothing is stored, so the script's variables keep what they had.
    if (code.IsEmpty()) return kFailed;
    CString device, location, withArea;
    // "01020304" gives device "STOCK01", location "02-03-04" and location with area "01-02-03-04".
    if (code.GetLength() == 8) {
        // Two characters each: stock, bank, bay, level.
        const CString stock = code.Left(2), bank = code.Mid(2, 2), bay = code.Mid(4, 2), level = code.Mid(6, 2);
        device = "STOCK" + stock;
        location = bank + "-" + bay + "-" + level;
        withArea = stock + "-" + location;
    } else {
        CString stock;
        int bank = 0, bay = 0, level = 0;
        ParseStockLocation(code, stock, bank, bay, level);
        device = "STOCK" + stock;
        // The numbers are padded to two digits, so both forms of code give locations of the same
        // shape: bank 1, bay 12, level 3 become "01-12-03". The stock text is used as it was
        // parsed.
        location.Format("%02d-%02d-%02d", bank, bay, level);
        withArea.Format("%s-%02d-%02d-%02d", stock.c_str(), bank, bay, level);
    }
    w.StoreStringResult(instruction, "Device", device);
    w.StoreStringResult(instruction, "Location", location);
    w.StoreStringResult(instruction, "LocationWithArea", withArea);
    return kDone;
}

// ---- Codes read back -------------------------------------------------------------------------

enum class Code { Barcode, Destination, ShiwakeCode };

CString CodeOf(CGLElement* load, Code code) {
    switch (code) {
    case Code::Barcode: return load->GetBarcode();
    case Code::Destination: return load->GetDestination();
    case Code::ShiwakeCode: return load->GetShiwakeCode();
    }
    // Reached by none of the three named codes; it gives the function a result on every path.
    return CString();
}

// The code of the carried object into the variable of the argument of the same name.
int GetCodeFromChild(Worker& w, CMessage* instruction, Code code, const char* argument) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    w.StoreStringResult(instruction, argument, CodeOf(load, code));
    return kDone;
}

// The code of the load picked last: the tail of the held load's first list (of the worker's own
// without a held load); "" when that list is empty. With deeper set, one level further down.
int GetCodeFromLastPick(Worker& w, CMessage* instruction, Code code, const char* argument, bool deeper) {
    CGLElement* held = w.GetLoad();
    CGLElement* last = Tail(held ? held->GetChildList() : w.GetChildList());
    // The deeper step applies only with a held load; without one, the tail of the worker's own
    // list is the answer even if Level is "2".
    if (held && deeper) {
        last = last ? Tail(last->GetChildList()) : nullptr;
        // An empty list fails at the deeper level, while the plain form below answers it with an
        // empty code.
        if (!last) return kFailed;
    }
    w.StoreStringResult(instruction, argument, last ? CodeOf(last, code) : CString());
    return kDone;
}

// Count and GrpList are written even if the list is empty, so a script can loop from 1 to Count
// and read the entries with "GET_ITEM_FROM_LIST".
int GetGrpListFromPickingList(Worker& w, CMessage* instruction, int*) {
    CString groupList;
    int count = 0;
    BuildGroupList(w.GetArgumentString(instruction, "PickingList", -1), w.GetArgumentInt(instruction, "Index", 0),
                   groupList, count);
    w.StoreIntResult(instruction, "Count", count);
    w.StoreStringResult(instruction, "GrpList", groupList);
    return kDone;
}

int GetItemFromList(Worker& w, CMessage* instruction, int*) {
    CStringArray fields;
    CString item;
    // Reads the record at Index with one field per record, the form that BuildGroupList writes. If
    // there is no such record, the Item variable keeps its old value and the instruction is still
    // done, so the script has to limit Index by the count.
    if (ExtractColonFields(w.GetArgumentString(instruction, "GrpList", -1), w.GetArgumentInt(instruction, "Index", 0),
                           fields, 1) &&
        w.GetVariableArgument(instruction, "Item", item, 0))
        w.GetParameters().SetValue(item, fields[0], 1);
    return kDone;
}

// ---- Attributes of the carried load ----------------------------------------------------------------

int GetChildType(Worker& w, CMessage* instruction, int*) {
    w.StoreStringResult(instruction, "Type", LoadTypeName(w.GetCarriedObject()));
    return kDone;
}

int GetOriconContentsType(Worker& w, CMessage* instruction, int*) {
    CGLElement* device = w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1));
    if (!device) return kFailed;
    // The first load in the device's first list decides the type; an empty device gives an empty
    // text and is not a failure.
    w.StoreStringResult(instruction, "Type", LoadTypeName(Head(device->GetChildList())));
    return kDone;
}

int GetBoxCountInChild(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    w.StoreIntResult(instruction, "Count", load->GetLoadCount());
    return kDone;
}

// Counts the pieces in the second list of the carried load. A carton counts with its items and any
// other entry as one, so a carton of 12 next to two other loads gives 14.
int GetBaraCountInChild(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    int count = 0;
    for (CObject* o : *load->GetChildList2()) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
        count += carton ? carton->GetItemCount() : 1;
    }
    w.StoreIntResult(instruction, "Count", count);
    return kDone;
}

int GetKenpinKubunOfChild(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    CString kubun;
    if (auto* bulk = DynamicDownCast<CGLPalletOfBara>(load)) kubun = bulk->GetKenpinKubun();
    else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) kubun = carton->GetPackKubun();
    else return kFailed;
    w.StoreStringResult(instruction, "Type", kubun);
    return kDone;
}

// Reads a kubun text of a named carton or pallet of loose goods. For a carton, Level and
// SyouhinCode have no effect; for a pallet, Level 0 asks for the pallet itself and any other level
// for one of its products.
int GetKubun(Worker& w, CMessage* instruction, int*) {
    CGLElement* device = w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1));
    auto* bulk = DynamicDownCast<CGLPalletOfBara>(device);
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(device);
    if (!bulk && !carton) return kFailed;
    const int kind = w.GetArgumentInt(instruction, "KubunType", 0);
    const CString product = w.GetArgumentString(instruction, "SyouhinCode", -1);
    const int level = w.GetArgumentInt(instruction, "Level", 0);
    CString text;
    if (carton) {
        text = carton->GetKubunText(kind);
    } else if (level == 0) {
        text = bulk->GetKubunText(kind);
    } else if (!product.IsEmpty()) {
        bulk->GetProductKubunText(text, kind, product);
    } else {
        CStringList products;
        bulk->CollectProducts(products);
        // Without a product code the first collected product stands for the pallet. A pallet
        // without products leaves the text empty, and the empty text is stored.
        if (!products.IsEmpty()) bulk->GetProductKubunText(text, kind, products.GetHead());
    }
    w.StoreStringResult(instruction, "Kubun", text);
    return kDone;
}

int GetGroupId(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    w.StoreStringResult(instruction, "Group", load->GetGroupText());
    return kDone;
}

int SetGroupId(Worker& w, CMessage* instruction, int*) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    load->SetSectionName(w.GetArgumentString(instruction, "Group", -1));
    return kDone;
}

int GetCurrentBatchId(Worker& w, CMessage* instruction, int*) {
    auto* manager = DynamicDownCast<CGLJobManager>(w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1)));
    if (!manager) return kFailed;
    w.StoreStringResult(instruction, "BatchID", manager->GetCurrentBatchKey());
    return kDone;
}

// Stamps the worker's current order id, which is not an argument of the instruction, on the
// carried load. With the flag "all" the loads directly in its two lists get it too, but not those
// further down.
int SetOrderId(Worker& w, CMessage* instruction, int* started) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    CString flag = w.GetArgumentString(instruction, "Flag", -1);
    flag.MakeLower();
    if (flag == "all")
        for (CObList* list : {load->GetChildList(), load->GetChildList2()})
            for (CObject* o : *list) AsLoad(o)->SetSequenceId(w.m_strOrderId);
    load->SetSequenceId(w.m_strOrderId);
    *started = 1;
    return kDone;
}

int DoSetTrackCode(Worker& w, CMessage* instruction, int*) {
    // The code is kept on the worker before the held load is looked up, so it stays there even
    // when the instruction fails for want of one.
    w.m_strCommandArg4 = instruction->GetString("Code");
    CGLElement* held = w.GetLoad();
    if (!held) return kFailed;
    held->SetDestination(w.m_strCommandArg4);
    return kDone;
}

int GetChildDevice(Worker& w, CMessage* instruction, int* started) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return kFailed;
    w.StoreStringResult(instruction, "ChildDevice", load->GetName());
    // Status is written only on success; without a carried load the run stops before either
    // variable is set.
    w.StoreBoolResult(instruction, "Status", 1);
    *started = 1;
    return 0;
}

int GetFloorName(Worker& w, CMessage* instruction, int* started) {
    CGLElement* device = w.FindDeviceByName(w.GetArgumentString(instruction, "Device", -1));
    if (!device) return kFailed;
    CString floor;
    // Floors count from 0 in the device and from 1 in the text: floor 0 becomes "1F".
    floor.Format("%dF", device->GetFloor() + 1);
    w.GetParameters().SetString(instruction->GetString("Floor"), floor);
    *started = 1;
    return 0;
}

int GetPalletId(Worker& w, CMessage* instruction, int* started) {
    auto* bulk = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!bulk) return kFailed;
    // The barcode of the pallet serves as its id; loads of other types have failed above.
    w.StoreStringResult(instruction, "PalletID", bulk->GetBarcode());
    *started = 1;
    return 0;
}

// "ASSIGN_PRODUCT_OF_PALLET": the carried pallet of loose goods reserves pieces of the product.
int AssignProductOfPallet(Worker& w, CMessage* instruction, int*) {
    auto* bulk = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!bulk) return kFailed;
    const int reserved = bulk->AssignProduct(w.GetArgumentString(instruction, "ProductInfo", -1), CString(),
                                             w.GetArgumentInt(instruction, "RequestCount", 0));
    // The number reserved does not decide the outcome: even 0 pieces count as done, so the script
    // has to compare ResultCount with what it asked for.
    w.StoreIntResult(instruction, "ResultCount", reserved);
    return kDone;
}

int CancelAssignProductOfPallet(Worker& w, CMessage*, int*) {
    auto* bulk = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!bulk) return kFailed;
    bulk->CancelAssignProduct();
    return kDone;
}

struct LoadDataKeyword {
    const char* keyword;
    // Takes plain functions as well as lambdas that carry a code and an argument name.
    Worker::InstructionHandler handler;
};

}  // namespace

// Lists the loads directly on the carrier, head to tail in both lists, without going deeper. The
// carrier must not be null. The vector is a separate list of pointers and does not own the loads.
std::vector<CGLElement*> CGLInstructionListMan::LoadsOfCarrier(CGLElement* carrier) {
    std::vector<CGLElement*> loads;
    if (CGLElement* load = carrier->GetLoad2()) loads.push_back(load);
    if (CGLElement* load = carrier->GetLoad()) loads.push_back(load);
    for (CObList* list : {carrier->GetChildList(), carrier->GetChildList2()})
        for (CObject* o : *list) loads.push_back(AsLoad(o));
    return loads;
}

// An empty Device means the worker itself. The result can be null, for an unknown device or for a
// level at which no load is found, so callers test it.
CGLElement* CGLInstructionListMan::ResolveLoadHolder(CMessage* instruction, bool withLevel) {
    const CString device = GetArgumentString(instruction, "Device", -1);
    CGLElement* holder = device.IsEmpty() ? this : FindDeviceByName(device);
    if (!holder || !withLevel) return holder;
    const int level = GetArgumentInt(instruction, "ChildLevel", 0);
    // Level 0 means the holder itself; any other level is searched below it without a barcode to
    // match.
    return level != 0 ? holder->FindLoadAt(level, CString(), FALSE, 0) : holder;
}

// Has to run after the carried list changes, as positions and stack height are not kept up to date
// by the list. Loads of height 0.5 and 0.25 are put at 0 and 0.5, and the stack height becomes
// 0.75.
void CGLInstructionListMan::RestackCarriedLoads() {
    float height = 0.0f;
    for (CObject* o : m_lstChildren) {
        CGLElement* load = AsLoad(o);
        // Each load stands on the one before it, straight above the worker's carry point.
        load->SetPosition(0.0f, height, 0.0f);
        height += load->GetHeight();
    }
    m_fStackHeight = height;
}

void CGLInstructionListMan::SetDestinationByType(const CString& type, CGLElement* load, const CString& destination,
                                                  int* set) {
    // An empty type fits any load, "MISSING" those with a pending list and "NOT_MISSING" those
    // without. Any other type fits none.
    const bool give = type.IsEmpty() || (type == "MISSING" && load->HasPendingList()) ||
                      (type == "NOT_MISSING" && !load->HasPendingList());
    if (give) load->SetDestination(destination);
    // The caller may pass null if it does not need to know whether the load got the destination.
    if (set) *set = give ? 1 : 0;
}

// Ties the script keywords to their handlers. A handler in this table can be reached by scripts
// only after this method has run.
void CGLInstructionListMan::RegisterLoadDataInstructions() {
    auto code = [](Code which, const char* argument) -> InstructionHandler {
        // The lambda keeps the bare pointer to the argument name and outlives this method, so the
        // name has to be a string literal, as it is in the table.
        return [which, argument](Worker& w, CMessage* m, int*) { return GetCodeFromChild(w, m, which, argument); };
    };
    auto lastPick = [](Code which, const char* argument) -> InstructionHandler {
        return [which, argument](Worker& w, CMessage* m, int*) {
            // Level is compared as text and matters for the destination alone; the barcode and
            // sort code are read from the last load itself.
            const bool deeper = which == Code::Destination && w.GetArgumentString(m, "Level", -1) == "2";
            return GetCodeFromLastPick(w, m, which, argument, deeper);
        };
    };
    const LoadDataKeyword keywords[] = {
        {"DELETE_CHILDREN", &DeleteChildren},
        {"SET_BUNKI", &SetBunki},
        {"SET_LOCK_MODE", &SetLockModeByName},
        {"SET_CODE_INFO_TO_CHILD", &SetCodeInfoToChild},
        {"CONVERT_WORK_STYLE", &ConvertWorkStyle},
        {"SET_BARCODE_SELECTION", &SetSelection},
        {"SET_DESTINATION_SELECTION", &SetSelection},
        {"SET_BARCODE_TO_CHILDREN", &SetBarcodeToChildren},
        {"SET_DESTINATION_TO_CHILDREN", &SetDestinationToChildren},
        {"SET_LAST_FLAG_TO_CHILDREN", &SetLastFlagToChildren},
        {"SET_PICKING_INFO_VALUE", &SetPickingInfoValue},
        {"GET_LOCATION_FROM_BOX_ON_PALLET", &GetLocationFromBoxOnPallet},
        {"GET_BARCODE_FROM_CHILD", code(Code::Barcode, "Barcode")},
        {"GET_BARCODE_FROM_LAST_PICK_ONE", lastPick(Code::Barcode, "Barcode")},
        {"GET_DESTINATION_FROM_CHILD", code(Code::Destination, "Destination")},
        {"GET_DESTINATION_FROM_LAST_PICK_ONE", lastPick(Code::Destination, "Destination")},
        {"GET_SHIWAKECODE_FROM_CHILD", code(Code::ShiwakeCode, "ShiwakeCode")},
        {"GET_SHIWAKECODE_OF_CHILD", code(Code::ShiwakeCode, "ShiwakeCode")},
        {"GET_SHIWAKECODE_FROM_LAST_PICK_ONE", lastPick(Code::ShiwakeCode, "ShiwakeCode")},
        {"GET_GRPLIST_FROM_PICKINGLIST", &GetGrpListFromPickingList},
        {"GET_ITEM_FROM_LIST", &GetItemFromList},
        {"GET_CHILD_TYPE", &GetChildType},
        {"GET_ORICON_CONTENTS_TYPE", &GetOriconContentsType},
        {"GET_BOX_COUNT_IN_CHILD", &GetBoxCountInChild},
        {"GET_BARA_COUNT_IN_CHILD", &GetBaraCountInChild},
        {"GET_KENPIN_KUBUN_OF_CHILD", &GetKenpinKubunOfChild},
        {"GET_KUBUN", &GetKubun},
        {"GET_GROUP_ID", &GetGroupId},
        {"SET_GROUP_ID", &SetGroupId},
        {"GET_CURRENT_BATCH_ID", &GetCurrentBatchId},
        {"SET_ORDERID", &SetOrderId},
        {"DO_SET_TRACKCODE", &DoSetTrackCode},
        {"GET_CHILD_DEVICE", &GetChildDevice},
        {"GET_FLOOR", &GetFloorName},
        {"GET_PALLET_ID", &GetPalletId},
        {"ASSIGN_PRODUCT_OF_PALLET", &AssignProductOfPallet},
        {"CANCEL_ASSIGN_PRODUCT_OF_PALLET", &CancelAssignProductOfPallet},
    };
    for (const LoadDataKeyword& k : keywords) RegisterInstruction(k.keyword, k.handler);
}
