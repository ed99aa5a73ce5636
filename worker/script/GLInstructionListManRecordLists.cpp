// Record lists in the worker's object variables: delivery, picking, picking-result and label lists
// that scripts take apart one record at a time, build up from copies of records, count and read
// field by field, and the label and product data that pass between those lists and the pallet the
// worker carries. Records that enter or leave a list are always copies: the source stays where it
// was and a list never shares a record with a variable or a pallet.
//
// The execute-map keywords answer 4 when they add to a list (the next instruction follows in the
// same sub-step), 0 with started 1 otherwise (it follows in the next sub-step) and 1 on failure,
// which stops the run. The inline keywords answer 1 (done, the dispatch ends) or 0 (failed: a
// command error is logged and the script goes on).
#include <memory>

#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/LabelInfoOfOneHome.h"
#include "wms/LabelInfoOfOneLabel.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/RecordListCopies.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kAdded = 4, kFailed = 1;

// The object of the variable that the argument's own text names (object arguments are not
// resolved); null when the variable is missing or holds no object of class T.
template <class T>
T* HeldObject(Worker& w, CMessage* instruction, const char* argument) {
    return DynamicDownCast<T>(w.GetParameters().GetObject(instruction->GetString(argument)));
}

CObListObject* HeldList(Worker& w, CMessage* instruction, const char* argument) {
    return HeldObject<CObListObject>(w, instruction, argument);
}

// The variable that the argument's own text names takes the object (the object it held is freed).
void StoreObject(Worker& w, CMessage* instruction, const char* argument, CObject* object) {
    w.GetParameters().SetObject(instruction->GetString(argument), object);
}

void StoreText(Worker& w, CMessage* instruction, const char* argument, const CString& text) {
    w.GetParameters().SetString(instruction->GetString(argument), text);
}

// The first record of the list when it is of class T; null for an empty list or another class.
template <class T>
T* HeadRecord(CObListObject* list) {
    return list && !list->m_objects.IsEmpty() ? DynamicDownCast<T>(list->m_objects.GetHead()) : nullptr;
}

// Takes the first record off the list named by "List" when it is of class T; the caller owns it.
template <class T>
std::unique_ptr<T> PopHeadRecord(Worker& w, CMessage* instruction) {
    CObListObject* list = HeldList(w, instruction, "List");
    if (!HeadRecord<T>(list)) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(list->m_objects.RemoveHead()));
}

// ---- Taking lists apart ---------------------------------------------------------------------------

int PopDeliveryRecord(Worker& w, CMessage* instruction) {
    std::unique_ptr<CDeliveryInfo> record = PopHeadRecord<CDeliveryInfo>(w, instruction);
    if (!record) return 0;
    w.StoreStringResult(instruction, "HomeNo", record->m_strTextA);
    w.StoreStringResult(instruction, "ProductInfo", record->m_strTextB);
    w.StoreIntResult(instruction, "ShippingCount", record->m_nValueC);
    w.StoreIntResult(instruction, "ExistCount", record->m_nValueD);
    return 1;
}

int PopHomeLabelRecord(Worker& w, CMessage* instruction) {
    std::unique_ptr<CLabelInfoOfOneHome> record = PopHeadRecord<CLabelInfoOfOneHome>(w, instruction);
    if (!record) return 0;
    StoreText(w, instruction, "HomeNo", record->m_strHomeNo);
    StoreObject(w, instruction, "HomeLabelInfoList", CopyRecords<CLabelInfoOfOneProduct>(&record->m_products));
    return 1;
}

int PopPickingRecord(Worker& w, CMessage* instruction) {
    std::unique_ptr<CPickingInfo> record = PopHeadRecord<CPickingInfo>(w, instruction);
    if (!record) return 0;
    StoreText(w, instruction, "NLocation", record->m_strLocation);
    CString device, location;
    // A code that names no stock place fails the instruction; the record is gone either way.
    if (!CKorvexDoc::ConvertLocationCode(record->m_strLocation, "PICKING", device, location)) return 0;
    StoreText(w, instruction, "Device", device);
    StoreText(w, instruction, "Location", location);
    StoreObject(w, instruction, "PickingInfo", new CPickingInfo(*record));
    return 1;
}

int PopProductLabelRecord(Worker& w, CMessage* instruction) {
    std::unique_ptr<CLabelInfoOfOneProduct> record = PopHeadRecord<CLabelInfoOfOneProduct>(w, instruction);
    if (!record) return 0;
    StoreText(w, instruction, "ProductInfo", record->m_strProductInfo);
    StoreObject(w, instruction, "ProductLabelInfoList", CopyRecords<CLabelInfoOfOneLabel>(&record->m_labels));
    return 1;
}

int PopLabelRecord(Worker& w, CMessage* instruction) {
    std::unique_ptr<CLabelInfoOfOneLabel> record = PopHeadRecord<CLabelInfoOfOneLabel>(w, instruction);
    if (!record) return 0;
    w.StoreStringResult(instruction, "ShippingNo", record->m_strShippingNo);
    w.StoreStringResult(instruction, "CartonType", record->m_strCartonType);
    w.StoreIntResult(instruction, "ShippingCount", record->m_nCount);
    return 1;
}

// ---- Report records and data handed to the carried load ------------------------------------------

// For every product of the previous link record: its code cut to 32 characters, the amount the
// result record holds of it and what left the pallet. Both records must exist.
int MakeDeliveryReport(Worker& w, CMessage* instruction) {
    auto* prev = HeldObject<CPalletProductsLinkInfo>(w, instruction, "PalletProductsInfoPrev");
    auto* result = HeldObject<CPalletProductsLinkInfo>(w, instruction, "PalletProductsInfoResult");
    if (!prev || !result) return 0;
    auto* report = new CObListObject;
    w.BuildProductAmountList(prev->m_listProductAmounts, result->m_listProductAmounts, report->m_objects);
    StoreObject(w, instruction, "DeliveryReportProductsInfo", report);
    return 1;
}

int SetBarcodeToCarried(Worker& w, CMessage* instruction) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return 0;
    load->SetBarcode(w.GetArgumentString(instruction, "ShippingNo", 0));
    return 1;
}

int SetDestinationToCarried(Worker& w, CMessage* instruction) {
    CGLElement* load = w.GetCarriedObject();
    if (!load) return 0;
    load->SetDestination(w.GetArgumentString(instruction, "Floor", 0));
    return 1;
}

int SetLabelListToPallet(Worker& w, CMessage* instruction) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    CObListObject* list = HeldList(w, instruction, "Info");
    if (!pallet || !list) return 0;
    pallet->SetLabelInfos(&list->m_objects);
    return 1;
}

int SetPickingValue(Worker& w, CMessage* instruction) {
    auto* record = HeldObject<CPickingInfo>(w, instruction, "Info");
    if (!record) return 0;
    const CString item = instruction->GetString("Item");
    int* field = item == "PICKING_COUNT" ? &record->m_nPickingCount
                 : item == "STOCK_COUNT" ? &record->m_nStockCount
                                         : nullptr;
    if (!field) return 0;
    *field = w.GetArgumentInt(instruction, "Value", 0);
    return 1;
}

// Every product record of every home record of the list gets the product information. A list
// with anything but home records is left as it is.
int SetProductInfoToLabels(Worker& w, CMessage* instruction) {
    CObListObject* list = HeldList(w, instruction, "LabelInfoList");
    if (!list) return 0;
    for (CObject* o : list->m_objects)
        if (!DynamicDownCast<CLabelInfoOfOneHome>(o)) return 0;
    const CString productInfo = w.GetArgumentString(instruction, "ProductInfo", 0);
    for (CObject* o : list->m_objects)
        for (CObject* p : static_cast<CLabelInfoOfOneHome*>(o)->m_products)
            if (auto* product = DynamicDownCast<CLabelInfoOfOneProduct>(p)) product->m_strProductInfo = productInfo;
    return 1;
}

struct InlineRecordKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*);
};

const InlineRecordKeyword kInlineRecordKeywords[] = {
    {"REMOVE_ONE_ELEMENT_FROM_DELIVERY_INFO_LIST", &PopDeliveryRecord},
    {"REMOVE_ONE_HOME_LABEL_INFO_ELEMENT_FROM_LABEL_INFO_LIST", &PopHomeLabelRecord},
    {"REMOVE_ONE_PICKING_INFO_FROM_PICKING_INFO_LIST", &PopPickingRecord},
    {"REMOVE_ONE_PRODUCT_LABEL_INFO_FROM_HOME_LABEL_INFO_LIST", &PopProductLabelRecord},
    {"REMOVE_ONE_LABEL_INFO_FROM_PRODUCT_LABEL_INFO_LIST", &PopLabelRecord},
    {"MAKE_DELIVERY_REPORT_INFO", &MakeDeliveryReport},
    {"SET_BARCODE_TO_ORICON", &SetBarcodeToCarried},
    {"SET_DESTINATION_TO_PALLET", &SetDestinationToCarried},
    {"SET_LABEL_INFO_LIST_TO_PALLET", &SetLabelListToPallet},
    {"SET_PICKING_INFO", &SetPickingValue},
    {"SET_PRODUCT_INFO_TO_LABEL_INFO_LIST", &SetProductInfoToLabels},
};

// ---- Execute-map keywords --------------------------------------------------------------------------

int Started(int* started) {
    *started = 1;
    return 0;
}

int AddHeadToPickingList(Worker& w, CMessage* instruction, int*) {
    CObListObject* list = HeldList(w, instruction, "PickingInfoList");
    auto* record = HeldObject<CPickingInfo>(w, instruction, "PickingInfo");
    if (!list || !record) return kFailed;
    list->m_objects.AddHead(new CPickingInfo(*record));
    return kAdded;
}

int AddHomeToLabelList(Worker& w, CMessage* instruction, int*) {
    CObListObject* list = HeldList(w, instruction, "LabelInfoList");
    auto* home = HeldObject<CLabelInfoOfOneHome>(w, instruction, "LabelInfoOfOneHome");
    if (!list || !home) return kFailed;
    list->m_objects.AddTail(new CLabelInfoOfOneHome(*home));
    return kAdded;
}

int AddProductToHome(Worker& w, CMessage* instruction, int*) {
    auto* home = HeldObject<CLabelInfoOfOneHome>(w, instruction, "LabelInfoOfOneHome");
    auto* product = HeldObject<CLabelInfoOfOneProduct>(w, instruction, "ProductLabelInfo");
    if (!home || !product) return kFailed;
    home->AddProduct(new CLabelInfoOfOneProduct(*product));
    return kAdded;
}

int NewLabelList(Worker& w, CMessage* instruction, int* started) {
    StoreObject(w, instruction, "LabelInfoList", new CObListObject);
    return Started(started);
}

int NewPickingResultList(Worker& w, CMessage* instruction, int* started) {
    StoreObject(w, instruction, "PickingResultList", new CObListObject);
    return Started(started);
}

int NewHomeLabel(Worker& w, CMessage* instruction, int* started) {
    StoreObject(w, instruction, "LabelInfoOfOneHome", new CLabelInfoOfOneHome);
    return Started(started);
}

int GetHeadOfPickingList(Worker& w, CMessage* instruction, int* started) {
    auto* head = HeadRecord<CPickingInfo>(HeldList(w, instruction, "PickingInfoList"));
    if (!head) return kFailed;
    StoreObject(w, instruction, "PickingInfo", new CPickingInfo(*head));
    return Started(started);
}

int GetListCount(Worker& w, CMessage* instruction, int* started) {
    CObListObject* list = HeldList(w, instruction, "List");
    if (!list) return kFailed;
    w.StoreIntResult(instruction, "Count", list->m_objects.GetCount());
    return Started(started);
}

int GetItemFromPickingRecord(Worker& w, CMessage* instruction, int* started) {
    const CString item = w.GetArgumentString(instruction, "Item", 0);
    auto* record = HeldObject<CPickingInfo>(w, instruction, "PickingInfo");
    if (!record) return kFailed;
    if (item == "NLocation") w.StoreStringResult(instruction, "ItemValue", record->m_strLocation);
    else if (item == "ProductInfo") w.StoreStringResult(instruction, "ItemValue", record->m_strSyouhinCode);
    else if (item == "PickingCount") w.StoreIntResult(instruction, "ItemValue", record->m_nPickingCount);
    else if (item == "StockCount") w.StoreIntResult(instruction, "ItemValue", record->m_nStockCount);
    else return kFailed;
    return Started(started);
}

int GetLabelListFromPallet(Worker& w, CMessage* instruction, int* started) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!pallet) return kFailed;
    auto* list = new CObListObject;
    pallet->GetLabelInfos(&list->m_objects);
    StoreObject(w, instruction, "Info", list);
    return Started(started);
}

// The pallet's barcode, "0" and one product amount per carton of its contents, in their order
// (amounts of one product are not summed). Contents other than cartons fail it.
int GetPalletizeInfoFromPallet(Worker& w, CMessage* instruction, int* started) {
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
    if (!pallet) return kFailed;
    auto record = std::make_unique<CPalletProductsLinkInfo>();
    record->m_strPalletID = pallet->GetBarcode();
    record->m_strText2 = CString("0");
    for (CObject* o : *pallet->GetChildList2()) {
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
        if (!carton) return kFailed;
        record->AddProductAmount(carton->GetLoadText(), carton->GetItemCount());
    }
    StoreObject(w, instruction, "Info", record.release());
    return Started(started);
}

struct RecordListKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};

const RecordListKeyword kRecordListKeywords[] = {
    {"ADD_HEAD_TO_PICKING_INFO_LIST", &AddHeadToPickingList},
    {"ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST", &AddHomeToLabelList},
    {"ADD_LABEL_INFO_OF_ONE_HOME_ONE_PRODUCT_TO_LABEL_INFO_OF_ONE_HOME", &AddProductToHome},
    {"NEW_LABEL_INFO_LIST", &NewLabelList},
    {"NEW_PICKING_RESULT_LIST", &NewPickingResultList},
    {"NEW_LABEL_INFO_OF_ONE_HOME", &NewHomeLabel},
    {"GET_HEAD_PICKING_INFO_LIST", &GetHeadOfPickingList},
    {"GET_LIST_COUNT", &GetListCount},
    {"GET_ITEM_FROM_PICKING_INFO", &GetItemFromPickingRecord},
    {"GET_LABEL_INFO_LIST_FROM_PALLET", &GetLabelListFromPallet},
    {"GET_PALLETIZE_INFO_FROM_PALLET", &GetPalletizeInfoFromPallet},
};

}  // namespace

void CGLInstructionListMan::RegisterRecordListInstructions() {
    for (const RecordListKeyword& k : kRecordListKeywords) RegisterInstruction(k.keyword, k.run);
}

int CGLInstructionListMan::RunRecordListKeyword(CMessage* instruction, int& known) {
    for (const InlineRecordKeyword& k : kInlineRecordKeywords) {
        if (m_strCommand != k.keyword) continue;
        known = 1;
        return k.run(*this, instruction);
    }
    known = 0;
    return 0;
}
