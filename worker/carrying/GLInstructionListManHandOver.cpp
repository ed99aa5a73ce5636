// The completions of the hand-over keywords: what the worker carries goes to the device, or what
// the device holds comes to the worker, by selection, by barcode, piece by piece and between
// containers. Each handler runs every sub-step until it finishes (state 5), fails (3) or the run
// stops; a load is taken off its holder only once the receiver has accepted it.
#include <cstdio>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "worker/GLInstructionListMan.h"

namespace {

enum : int { kFailed = 3, kWait = 5 };
constexpr int kDone = 5;

// A failure must not be read as a finished sub-step.
int Fail(int* flag) {
    *flag = 0;
    return kFailed;
}

int Finish(CGLInstructionListMan& w) {
    w.m_nState = kDone;
    return 0;
}

// "DELIVER_SELECTION", "DELIVER_SELECTION2": the worker's load of the selection barcode at the
// level goes to the target, into its child of the barcode when one is given; its summary becomes
// the selected-load text.
int CompleteDeliverSelection(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    const int level = w.m_nFromChildLevel < 1 ? 1 : w.m_nFromChildLevel;
    CGLElement* load = w.FindLoadAt(level, w.m_strBarcode2, FALSE, 0);
    if (!load || load == &w) return Fail(flag);
    if (!(load->GetLength() <= device->GetEntrySpace(&w, load))) return kWait;
    const bool stacked = w.GetChildList()->Find(load) != nullptr;
    const bool accepted =
        w.m_strBarcode.IsEmpty() ? device->AcceptLoad(load) : device->AddLoadByName(load, w.m_strBarcode);
    if (!accepted) return kWait;
    // The summary of the delivered load, read while the worker still lists it; then out of where
    // it was found on the worker.
    w.UpdateSelectedLoadText(w.m_strBarcode2, level);
    w.FindLoadAt(level, w.m_strBarcode2, TRUE, 0);
    if (stacked) w.m_fStackHeight = w.GetChildList()->IsEmpty() ? 0.0f : w.m_fStackHeight - load->GetHeight();
    return Finish(w);
}

// The load in hand into the target's load of the barcode: 5 while refused, finished once given;
// -1 with nothing in hand.
int GiveHeldLoadInto(CGLInstructionListMan& w, CGLElement* device) {
    CGLElement* load = w.GetLoad();
    if (!load) return -1;
    if (!device->AddLoadByName(load, w.m_strBarcode)) return kWait;
    w.SetLoad(nullptr);
    return Finish(w);
}

// "DELIVER_BY_BARCODE": the load in hand, else every stacked load from the bottom, into the
// target's child of the barcode; a refused stacked load goes to the top and the pass ends.
int CompleteDeliverByBarcode(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    if (const int held = GiveHeldLoadInto(w, device); held >= 0) return held;
    CObList& carried = *w.GetChildList();
    for (int left = int(carried.GetCount()); left > 0; --left) {
        auto* head = static_cast<CGLElement*>(carried.GetHead());
        if (!device->AddLoadByName(head, w.m_strBarcode)) {
            carried.RemoveHead();
            carried.AddTail(head);
            return kWait;
        }
        carried.RemoveHead();
    }
    w.m_fStackHeight = 0.0f;
    return Finish(w);
}

// The carton goes back onto the worker where it was taken from, without counting as a pick-up.
void PutBackCarton(CGLInstructionListMan& w, CGLElement* carton, CObList* from) {
    w.PutBackCarried(carton, from);
    if (from) w.m_fStackHeight += carton->GetHeight();
}

// "DELIVER_BARA": the carried carton is handed over in parts of BaraUnitCount pieces, one part a
// sub-step; each part but an undivided carton gets the carton's barcode with "_D" and the part's
// number (the split counter).
int CompleteDeliverBara(CGLInstructionListMan& w, float* remaining, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    // A carried object that is no carton stays on the worker.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(w.GetCarriedObject());
    if (!carton) return Fail(flag);
    CObList* from = w.CarriedListOf(carton);
    w.TakeCarriedObject();
    if (from) w.m_fStackHeight = w.GetCarriedObject() ? w.m_fStackHeight - carton->GetHeight() : 0.0f;
    auto goOn = [&] {
        w.ContinueCompletion(remaining);
        return 0;
    };
    if (carton->GetLength() > device->GetEntrySpace(&w, carton)) {
        PutBackCarton(w, carton, from);
        return goOn();
    }
    CGLBoxOfCarton* part = carton->SplitOff(w.m_nBaraUnitCount);
    if (!part) {
        PutBackCarton(w, carton, from);
        return Fail(flag);
    }
    if (part != carton || w.m_bDeliverBara >= 2) {
        char barcode[256];
        std::snprintf(barcode, sizeof barcode, "%s_D%d", carton->GetBarcode().c_str(), w.m_bDeliverBara);
        part->SetBarcode(barcode);
    }
    if (device->AcceptLoad(part)) {
        if (part == carton) return Finish(w);
        PutBackCarton(w, carton, from);
        ++w.m_bDeliverBara;
        return goOn();
    }
    if (part != carton) {
        carton->AddQuantity(part->GetItemCount());
        if (CKorvexDoc* doc = part->GetDocument()) doc->RemoveElement(part, TRUE);
    }
    PutBackCarton(w, carton, from);
    return goOn();
}

// The load with the barcode in the source (the worker, or a container on it), with where it was.
struct FoundLoad {
    CGLElement* load = nullptr;
    POSITION position = nullptr;
    int place = 0;
};

// "DELIVER_CHILD", "DELIVER_CHILDREN": loads of the barcode go from the source (the worker or its
// load at FromChildLevel) to the destination (the target or its load at ToChildLevel). A load is
// taken from the source only when the destination has accepted it.
int DeliverChildren(CGLInstructionListMan& w, bool all, int* flag) {
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    CGLElement* source = w.m_nFromChildLevel <= 0 ? &w : w.FindLoadAt(w.m_nFromChildLevel, w.m_strBarcode2, FALSE, 0);
    if (!source) return Fail(flag);
    CGLElement* destination =
        w.m_nToChildLevel <= 0 ? device : device->FindLoadAt(w.m_nToChildLevel, w.m_strCommandArg2, FALSE, 0);
    if (!destination) return DynamicDownCast<CGLIOSection2>(device) ? kWait : Fail(flag);
    for (;;) {
        FoundLoad found;
        found.load = w.FindLoadByBarcode(source, w.m_strBarcode, found.position, found.place);
        if (!found.load) break;
        if (!(found.load->GetLength() < destination->GetEntrySpace(&w, found.load))) return kWait;
        if (!destination->AcceptLoad(found.load)) return kWait;
        w.TakeFoundLoad(source, found.position, found.place);
        if (!all) break;
    }
    if (w.GetChildList()->IsEmpty()) w.m_fStackHeight = 0.0f;
    return Finish(w);
}

int CompleteDeliverChild(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    return DeliverChildren(w, false, flag);
}

int CompleteDeliverChildren(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    return DeliverChildren(w, true, flag);
}

// Takes the device's first load with the barcode (the first load when the barcode is empty) out
// of its load lists; null when there is none.
CGLElement* TakeDeviceLoad(CGLElement* device, const CString& barcode) {
    for (CObList* list : {device->GetChildList(), device->GetChildList2()}) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* load = static_cast<CGLElement*>(list->GetNext(pos));
            if (!barcode.IsEmpty() && load->GetBarcode() != barcode) continue;
            list->RemoveAt(at);
            return load;
        }
    }
    return nullptr;
}

// "PICKUP_LABELING", "LOAD_LABELING": the device's first load gets the barcode and comes to the
// worker (onto its stack, or into its hand).
int CompleteLabelingPickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    CGLElement* load = TakeDeviceLoad(device, CString());
    if (!load) return kWait;
    load->SetBarcode(w.m_strBarcode);
    if (w.m_strCommand.Left(4) == "LOAD") w.TakeIntoHand(load, 1);
    else w.AcceptLoad(load);
    return Finish(w);
}

// "LOAD_BY_BARCODE", "PICKUP_BY_BARCODE": the target's load of the barcode comes into the hand,
// or onto the worker.
int CompleteBarcodePickup(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    CGLElement* load = TakeDeviceLoad(device, w.m_strBarcode);
    if (!load) return Fail(flag);
    if (w.m_strCommand.Left(4) == "LOAD") w.TakeIntoHand(load, 1);
    else w.AcceptLoad(load);
    return Finish(w);
}

// A load taken out of its container goes back into it: by the container's own acceptance, else
// straight into its load list, so that a refused hand-over loses nothing.
void ReturnToContainer(CGLElement* container, CGLElement* load) {
    if (container->AcceptLoad(load)) return;
    load->SetParent(container);
    container->GetChildList()->AddTail(load);
}

// A content the worker picks up: onto the load in hand when it holds one (the container the
// contents go to), else into the hand; the settings armed for the next pickup apply either way.
bool PickUpContent(CGLInstructionListMan& w, CGLElement* content) {
    CGLElement* held = w.GetLoad();
    if (!held) return w.AcceptLoad(content) != 0;
    w.CapturePickupInfo(content);
    w.ApplyPickupSettings(content);
    return held->AcceptLoad(content) != 0;
}

// Every content of the container comes to the worker, one after the other; a content the worker
// refuses goes back into the container and the instruction fails.
bool PickUpAllContents(CGLInstructionListMan& w, CGLElement* container) {
    CGLElement* content = nullptr;
    while (container->TakeChildByBarcode(&content, CString())) {
        if (PickUpContent(w, content)) continue;
        ReturnToContainer(container, content);
        return false;
    }
    return true;
}

// "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE": the target's load of the barcode is emptied onto
// the worker.
int CompleteContentsAllToChild(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    if (!w.m_pTargetDevice) return Fail(flag);
    CGLElement* container = w.FindLoadOnTarget(w.m_strBarcode);
    if (!container || !PickUpAllContents(w, container)) return Fail(flag);
    return Finish(w);
}

// "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2": the load of the barcode comes out of the target's
// load of the parent barcode, its contents come to the worker, and the emptied load goes back to
// the target. When the target refuses it, it returns into its container and the instruction fails.
int CompleteContentsAllToChild2(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    CGLElement* parent = w.FindLoadOnTarget(w.m_strBarcode2);
    CGLElement* child = nullptr;
    if (!parent || !parent->TakeChildByBarcode(&child, w.m_strBarcode)) return Fail(flag);
    const bool emptied = PickUpAllContents(w, child);
    if (emptied && device->AddLoadByName(child, CString())) return Finish(w);
    ReturnToContainer(parent, child);
    return Fail(flag);
}

// "PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE": from the temporary-placement area's load of the
// source barcode, its load of the barcode (the first one for an empty barcode) goes into the
// worker's load of the receiving barcode; the taken load's barcode goes to the named variable.
// A load the receiving load refuses goes back where it was and the instruction fails.
int CompleteOneContentToChild(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    CGLElement* receiver = w.FindLoadAt(1, w.m_strToBarcode, FALSE, 0);
    if (!receiver || receiver == &w || !DynamicDownCast<CGLKarioki>(device)) return Fail(flag);
    CGLElement* source = w.FindLoadOnTarget(w.m_strBarcode2);
    CGLElement* content = nullptr;
    if (!source || !source->TakeChildByBarcode(&content, w.m_strBarcode)) return Fail(flag);
    if (!receiver->AcceptLoad(content)) {
        ReturnToContainer(source, content);
        return Fail(flag);
    }
    if (!w.m_strTakeBarcodeVar.IsEmpty()) w.GetParameters().SetString(w.m_strTakeBarcodeVar, content->GetBarcode());
    return Finish(w);
}

// "UNLOAD_WITH_TIME_LOG", "UNLOAD_SP_WITH_TIME_LOG": the load in hand to the target once it fits;
// a fitting load the target refuses is a failure.
int CompleteLoggedUnload(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    CGLElement* load = w.GetLoad();
    if (!device || !load) return Finish(w);
    if (!(load->GetLength() < device->GetEntrySpace(&w, load))) return kWait;
    if (!device->AcceptLoad(load)) return Fail(flag);
    w.SetLoad(nullptr);
    return Finish(w);
}

// "UNLOAD_BY_BARCODE": the load in hand into the target's load of the barcode.
int CompleteUnloadByBarcode(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    if (!device) return Fail(flag);
    const int held = GiveHeldLoadInto(w, device);
    return held >= 0 ? held : Finish(w);
}

// "DELIVER_CONTENTS_BY_CONTENTS_BARCODE": the bottom load of the stack into the target's load of
// the barcode.
int CompleteDeliverIntoContents(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* device = w.m_pTargetDevice;
    CObList& carried = *w.GetChildList();
    if (!device || carried.IsEmpty()) return Fail(flag);
    auto* head = static_cast<CGLElement*>(carried.GetHead());
    if (!device->AddLoadByName(head, w.m_strBarcode)) return kWait;
    carried.RemoveHead();
    w.m_fStackHeight = carried.IsEmpty() ? 0.0f : w.m_fStackHeight - head->GetHeight();
    return Finish(w);
}

// "PICKUP_THE_PRODUCTS_FROM_PALLET": the pallet gives the pieces of the product as a new load,
// which gets the home number as its barcode and comes to the worker.
int CompleteProductsFromPallet(CGLInstructionListMan& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.m_pTargetDevice);
    if (!pallet) return Fail(flag);
    int taken = 0;
    CGLElement* load = pallet->GetProductQuantity(w.m_strProductsCode, CString(), w.m_nNumberOfPicking, taken);
    if (!load) return Fail(flag);
    load->SetBarcode(w.m_strHomeNumber);
    if (!w.AcceptLoad(load)) return Fail(flag);
    return Finish(w);
}

// "CHECK_PRODUCT_BY_BARCODE": nothing moves; the worker goes on in the state it is in.
int CompleteCheckProduct(CGLInstructionListMan&, float*, int* flag) {
    *flag = 1;
    return 0;
}

const CGLInstructionListMan::CompletionEntry kHandOverCompletions[] = {
    {"DELIVER_SELECTION", &CompleteDeliverSelection},
    {"DELIVER_SELECTION_WITH_TIME_LOG", &CompleteDeliverSelection},
    {"DELIVER_SELECTION2", &CompleteDeliverSelection},
    {"DELIVER_SELECTION2_WITH_TIME_LOG", &CompleteDeliverSelection},
    {"DELIVER_BY_BARCODE", &CompleteDeliverByBarcode},
    {"DELIVER_BY_BARCODE_WITH_TIME_LOG", &CompleteDeliverByBarcode},
    {"DELIVER_BARA", &CompleteDeliverBara},
    {"DELIVER_BARA_WITH_TIME_LOG", &CompleteDeliverBara},
    {"DELIVER_CHILD", &CompleteDeliverChild},
    {"DELIVER_CHILD_WITH_TIME_LOG", &CompleteDeliverChild},
    {"DELIVER_CHILDREN", &CompleteDeliverChildren},
    {"DELIVER_CHILDREN_WITH_TIME_LOG", &CompleteDeliverChildren},
    {"PICKUP_LABELING", &CompleteLabelingPickup},
    {"PICKUP_LABELING_WITH_TIME_LOG", &CompleteLabelingPickup},
    {"LOAD_LABELING", &CompleteLabelingPickup},
    {"LOAD_LABELING_WITH_TIME_LOG", &CompleteLabelingPickup},
    {"LOAD_BY_BARCODE", &CompleteBarcodePickup},
    {"LOAD_BY_BARCODE_WITH_TIME_LOG", &CompleteBarcodePickup},
    {"PICKUP_BY_BARCODE", &CompleteBarcodePickup},
    {"PICKUP_BY_BARCODE_WITH_TIME_LOG", &CompleteBarcodePickup},
    {"CHECK_PRODUCT_BY_BARCODE", &CompleteCheckProduct},
    {"PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE", &CompleteContentsAllToChild},
    {"PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE_WITH_TIME_LOG", &CompleteContentsAllToChild},
    {"PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2", &CompleteContentsAllToChild2},
    {"PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2_WITH_TIME_LOG", &CompleteContentsAllToChild2},
    {"PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE", &CompleteOneContentToChild},
    {"PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE_WITH_TIME_LOG", &CompleteOneContentToChild},
    {"PICKUP_THE_PRODUCTS_FROM_PALLET", &CompleteProductsFromPallet},
    {"PICKUP_THE_PRODUCTS_FROM_PALLET_WITH_TIME_LOG", &CompleteProductsFromPallet},
    {"UNLOAD_WITH_TIME_LOG", &CompleteLoggedUnload},
    {"UNLOAD_SP_WITH_TIME_LOG", &CompleteLoggedUnload},
    {"UNLOAD_BY_BARCODE", &CompleteUnloadByBarcode},
    {"UNLOAD_BY_BARCODE_WITH_TIME_LOG", &CompleteUnloadByBarcode},
    {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE", &CompleteDeliverIntoContents},
    {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE_WITH_TIME_LOG", &CompleteDeliverIntoContents},
};

}  // namespace

void CGLInstructionListMan::RegisterHandOverCompletions() {
    RegisterInsertCompletions();
    RegisterCompletions(kHandOverCompletions, int(std::size(kHandOverCompletions)));
}

int CGLInstructionListMan::HandleProductsFromPallet(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    if (!DynamicDownCast<CGLPalletOfBara>(m_pTargetDevice)) return 1;
    m_strProductsCode = GetArgumentString(instruction, "ProductsCode", -1);
    m_nNumberOfPicking = GetArgumentInt(instruction, "NumberOfPicking", -1);
    m_strHomeNumber = GetArgumentString(instruction, "HomeNumber", -1);
    if (HasTimeLogSuffix(m_strCommand)) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strBarcode2});
    GoToDevicePosition(instruction, m_pTargetDevice, "OUTPOS");
    *started = 1;
    return 0;
}
