// Instructions that ask another device something or tell it something in no time: the product
// quantities of a temporary-placement area, completion reports to job managers, shipping orders to
// stacker cranes, the next and the nearest anchor point and a product's stock location. Each
// answers 4 (done: the next instruction follows in the same sub-step) or 1 (failed: the run
// stops); none changes the step state. Answers go to the variables the arguments name.
#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/GLCrane.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "logic/GLAnchorPoint.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
constexpr int kDone = 4, kFailed = 1;

CString Text(Worker& w, CMessage* instruction, const char* argument) {
    return w.GetArgumentString(instruction, argument, -1);
}
int Number(Worker& w, CMessage* instruction, const char* argument) {
    return w.GetArgumentInt(instruction, argument, -1);
}

template <class T>
T* NamedDevice(Worker& w, CMessage* instruction, const char* argument) {
    return DynamicDownCast<T>(w.FindDeviceByName(Text(w, instruction, argument)));
}

int FindByProductCode(Worker& w, CMessage* instruction, int*) {
    auto* area = NamedDevice<CGLKarioki>(w, instruction, "Device");
    if (!area) return kFailed;
    const int outer = Number(w, instruction, "OuterCount");
    const int bara = Number(w, instruction, "BaraCount");
    int foundOuter = 0, foundBara = 0;
    area->CountByWorkType(Text(w, instruction, "PickingType"), Number(w, instruction, "ChildLevel"),
                          Text(w, instruction, "SyouhinCode"), outer, bara, &foundOuter, &foundBara);
    w.StoreIntResult(instruction, "FindOuterCount", foundOuter);
    w.StoreIntResult(instruction, "FindBaraCount", foundBara);
    w.StoreIntResult(instruction, "RemainOuterCount", outer - foundOuter);
    w.StoreIntResult(instruction, "RemainBaraCount", bara - foundBara);
    return kDone;
}

int ReportPickingCompleteToManager(Worker& w, CMessage* instruction, int*) {
    auto* manager = NamedDevice<CGLJobManager>(w, instruction, "Device");
    if (!manager) return kFailed;
    manager->ReportPickingComplete(Text(w, instruction, "JobRequestDevice"), Text(w, instruction, "BarCode"),
                                   Text(w, instruction, "RenzokuKubunID"));
    return kDone;
}

int ReportBranchCompleteToManager(Worker& w, CMessage* instruction, int*) {
    auto* manager = NamedDevice<CGLPickingHojyuuJM>(w, instruction, "Device");
    const CString id = Text(w, instruction, "RenzokuKubunID");
    if (!manager || id.IsEmpty()) return kFailed;
    manager->ReportBranchComplete(id);
    return kDone;
}

// The crane named by "Device"; without one, the first crane of the document whose location name
// is the stock of "Location" and whose aisle serves its bank (bank 0: any aisle). Null when there
// is none, or when the element named is no crane.
CGLCrane* FindShippingCrane(Worker& w, CMessage* instruction) {
    const CString device = Text(w, instruction, "Device");
    if (CGLElement* named = w.FindDeviceByName(device)) return DynamicDownCast<CGLCrane>(named);
    CString stock;
    int bank = 0, bay = 0, level = 0;
    ParseStockLocation(Text(w, instruction, "Location"), stock, bank, bay, level);
    CKorvexDoc* doc = w.GetDocument();
    // An unreadable location names no stock; no crane is taken for it.
    if (!doc || stock.IsEmpty()) return nullptr;
    CObList cranes(10);
    doc->GetElementsOfClass(RUNTIME_CLASS(CGLCrane), cranes);
    for (CObject* o : cranes) {
        auto* crane = static_cast<CGLCrane*>(o);
        if (crane->GetLocationName() != stock) continue;
        if (bank == 0 || crane->GetAisleNumber() == (bank + 1) / 2) return crane;
    }
    return nullptr;
}

int ShipByProductCode(Worker& w, CMessage* instruction, int*) {
    CGLCrane* crane = FindShippingCrane(w, instruction);
    if (!crane) return kFailed;
    int shippedOuter = 0, shippedBara = 0, shortOuter = 0, shortBara = 0;
    CString palletId;
    const int status = crane->ShipByProductCode(
        Text(w, instruction, "ExitName"), Text(w, instruction, "PickingType"), Text(w, instruction, "SyouhinCode"),
        Number(w, instruction, "OuterCount"), Number(w, instruction, "BaraCount"), &shippedOuter, &shippedBara,
        &shortOuter, &shortBara, &palletId);
    w.StoreIntResult(instruction, "ShippingOuterCount", shippedOuter);
    w.StoreIntResult(instruction, "ShippingBaraCount", shippedBara);
    w.StoreIntResult(instruction, "FusokuOuterCount", shortOuter);
    w.StoreIntResult(instruction, "FusokuBaraCount", shortBara);
    w.StoreStringResult(instruction, "ShippingPalletID", palletId);
    w.StoreBoolResult(instruction, "Status", status);
    return kDone;
}

int ShipByBarcode(Worker& w, CMessage* instruction, int*) {
    CGLCrane* crane = FindShippingCrane(w, instruction);
    if (!crane) return kFailed;
    const int status =
        crane->ShipByBarcode(Text(w, instruction, "ExitName"), Text(w, instruction, "ShippingPalletID"));
    const CString variable = instruction->GetString("Status");
    if (!variable.IsEmpty()) w.GetParameters().SetBool(variable, status);
    return kDone;
}

int QueryNextAnchor(Worker& w, CMessage* instruction, int*) {
    CString variable;
    if (!w.GetVariableArgument(instruction, "NextDevice", variable, 0)) return kFailed;
    CGLElement* device = w.FindDeviceByName(Text(w, instruction, "Device"));
    if (!device) return kFailed;
    CGLElement* next = device->ClearBrighten(Text(w, instruction, "Key"));
    w.GetParameters().SetString(variable, next ? next->GetName() : CString());
    return kDone;
}

int SearchAnchor(Worker& w, CMessage* instruction, int*) {
    CString variable;
    if (!w.GetVariableArgument(instruction, "Device", variable, 0)) return kFailed;
    CKorvexDoc* doc = w.GetDocument();
    CGLElement* anchor = doc ? doc->FindNearestAnchorPoint(&w) : nullptr;
    if (!anchor) return kDone;
    w.GetParameters().SetString(variable, anchor->GetName());
    if (auto* point = DynamicDownCast<CGLAnchorPoint>(anchor)) point->SetTaken(1);
    return kDone;
}

int SearchProductLocation(Worker& w, CMessage* instruction, int*) {
    auto* manager = NamedDevice<CGLStockPalletManager>(w, instruction, "AreaDevice");
    if (!manager) return kFailed;
    CString location;
    if (!manager->SearchProductLocation(Text(w, instruction, "ProductID"), Text(w, instruction, "Extension"),
                                        Number(w, instruction, "Count"), location))
        return kFailed;
    CString variable;
    if (!w.GetVariableArgument(instruction, "Location", variable, 0)) return kFailed;
    w.GetParameters().SetString(variable, location);
    return kDone;
}

struct DeviceQueryKeyword {
    const char* keyword;
    int (*run)(Worker&, CMessage*, int*);
};

const DeviceQueryKeyword kDeviceQueryKeywords[] = {
    {"FIND_BY_SYOUHIN_CODE", &FindByProductCode},
    {"REPORT_PICKING_COMPLETE_TO_JM", &ReportPickingCompleteToManager},
    {"REPORT_BUNKI_COMPLETE_TO_JM", &ReportBranchCompleteToManager},
    {"SHIP_BY_SYOUHIN_CODE", &ShipByProductCode},
    {"SHIP_BY_BARCODE", &ShipByBarcode},
    {"QUERY_NEXT_ANCHOR", &QueryNextAnchor},
    {"SEARCH_ANCHOR", &SearchAnchor},
    {"SEARCH_PRODUCT_LOCATION", &SearchProductLocation},
};

}  // namespace

void CGLInstructionListMan::RegisterDeviceQueryInstructions() {
    for (const DeviceQueryKeyword& k : kDeviceQueryKeywords) RegisterInstruction(k.keyword, k.run);
    RegisterJobTimeInstructions();
    RegisterDeviceRequestInstructions();
}
