// Picking and delivering by product code: cases and pieces of one product picked at a
// temporary-placement area, an I/O section or stock cells ("PICKUP_BY_SYOUHIN_CODE", 2 and 3),
// pieces put from the carried cases into the target's cases ("DELIVER_BY_SYOUHIN_CODE") and a
// case put into a hansou-kigu ("DELIVER_CHILD2"), each also with its time-log form.
#include <cstdio>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/picking/CaseSplitPicker.h"
#include "logic/picking/PickingResultInfo.h"
#include "logic/picking/PickingReturnInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/carrying/InstructionArguments.h"

namespace {

using Worker = CGLInstructionListMan;

// Results of the completion functions, next to 0 for a finished step. Fail also clears the flag,
// while a kWait return leaves it at 1.
enum : int { kFailed = 3, kWait = 5 };
// This and kCarrierState are values for m_nState. kReturnMotion shares the number 5 with kWait,
// but one is a state and the other a return value, so they must not be swapped.
constexpr int kReturnMotion = 5;
constexpr int kCarrierState = 33;
constexpr UINT kStrNoHansouKiguReference = 452;

// Exact, case-sensitive matches. These types fill a list of picked loads; in
// CompleteProductCodePickup3 the other types yield a single load of pieces from an area or stock.
bool IsWholeUnitPick(const CString& type) {
    return type == "HASUU_CASE_WITH_RETURN" || type == "HASUU_CASE" || type == "FULL_CASE_ONLY" ||
           type == "BARA_INTO_CASE";
}
bool IsCarrierPick(const CString& type) {
    // Compared by prefix, 18 and 16 characters long, so a type with a form behind it, such as
    // "PICKUP_HANSOU_KIGU(3)", still matches.
    return type == "BARA" || type.Left(18) == "PICKUP_HANSOU_KIGU" || type.Left(16) == "LOAD_HANSOU_KIGU";
}

// "00-00-00" gives three zeros, which the callers treat as no location named. With three dashes
// the text includes a stock name, and that name is discarded.
void ParseLocation(const CString& location, int& bank, int& bay, int& level) {
    bank = bay = level = 0;
    if (location == "00-00-00") return;
    CString stockName;
    if (Worker::CountLocationDashes(location) == 3) ParseStockLocation(location, stockName, bank, bay, level);
    else ParseBankBayLevel(location, bank, bay, level);
}

// A load left over by an instruction leaves the document.
void DropLoad(Worker& w, CGLElement* load) {
    // Null is accepted, so callers can pass a load that was never made. With a document the
    // deletion is scheduled, otherwise it happens at once; either way the caller must not use the
    // pointer afterwards.
    if (!load) return;
    if (CKorvexDoc* doc = w.GetDocument()) doc->ScheduleDeletion(load);
    else delete load;
}

int Fail(int* flag) {
    *flag = 0;
    // The completions set the flag to 1 on entry, so a failing exit has to go through here to turn
    // it back to 0.
    return kFailed;
}

// The whole-unit pick of the area or the I/O section; false for any other target.
bool PickWholeUnits(Worker& w, CObList& picked, int count, CPickingReturnInfo& info, int& outer, int& bara) {
    // Both counts are zeroed first, so a target of another kind leaves them at 0 and the list
    // untouched. The true result says that the target's kind was handled, not that anything was
    // picked.
    outer = bara = 0;
    if (auto* area = DynamicDownCast<CGLKarioki>(w.m_pTargetDevice)) {
        area->PickByWorkType(&picked, nullptr, w.m_strPickingType, w.m_nFromChildLevel, w.m_strCommandArg2,
                             w.m_strProductCode, w.m_nOuterCount, count, &outer, &bara, &info);
        return true;
    }
    if (DynamicDownCast<CGLIOSection2>(w.m_pTargetDevice)) {
        CCaseSplitPicker picker;
        picker.Init(w.GetDocument(), &w);
        picker.PickBySyouhinCode(&picked, w.m_pTargetDevice, w.m_strPickingType, w.m_nFromChildLevel,
                                 w.m_strCommandArg2, w.m_strProductCode, w.m_nOuterCount, count, outer, bara, info);
        return true;
    }
    return false;
}

void KeepReturnInfo(Worker& w, const CPickingReturnInfo& info) {
    // The caller's info is a local variable, so the stored object has to be a separate copy on the
    // heap. With no variable name nothing is allocated.
    if (!w.m_strReturnInfoVar.IsEmpty()) w.m_parameters.SetObject(w.m_strReturnInfoVar, new CPickingReturnInfo(info));
}

// "PICKUP_BY_SYOUHIN_CODE", "PICKUP_BY_SYOUHIN_CODE2".
int CompleteProductCodePickup(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    if (!w.m_pTargetDevice) return Fail(flag);
    CObList picked;
    CPickingReturnInfo info;
    int outer = 0, bara = 0;
    // The result is not needed: an unsupported target leaves the list empty and ends in the
    // failure below.
    PickWholeUnits(w, picked, w.m_nCount, info, outer, bara);
    // Stored before the empty test, so the instruction's variable is filled even when nothing
    // could be picked.
    if (w.m_strPickingType == "HASUU_CASE_WITH_RETURN") KeepReturnInfo(w, info);
    if (picked.IsEmpty()) return Fail(flag);
    // The keyword decides whether the loads also get the case barcode. On failure no clean-up is
    // needed here, because HandPickedLoads has already returned or dropped each refused load and
    // emptied the list.
    if (!w.HandPickedLoads(picked, w.m_pTargetDevice, Worker::IsKeywordFamily(w.m_strCommand, {"PICKUP_BY_SYOUHIN_CODE2"})))
        return Fail(flag);
    w.m_nState = kReturnMotion;
    return 0;
}

// A carton of pieces of the product made for a shortage.
CGLBoxOfCarton* MakeBara(Worker& w, int count) {
    // Returns null without a document. The carton has no parent yet, so the caller must place it
    // or drop it.
    CKorvexDoc* doc = w.GetDocument();
    if (!doc) return nullptr;
    auto* carton = static_cast<CGLBoxOfCarton*>(doc->CreateBoxOfCarton());
    carton->SetProductCode(w.m_strProductCode);
    carton->SetQuantity(count);
    return carton;
}

// "PICKUP_BY_SYOUHIN_CODE3".
int CompleteProductCodePickup3(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* target = w.m_pTargetDevice;
    if (!target) return Fail(flag);
    // Whole units are collected in picked, loose pieces in baraLoad. The two are handed over in
    // different ways further down.
    const bool whole = IsWholeUnitPick(w.m_strPickingType);
    const bool autoGen = w.m_strMissingType == "AUTO_GEN";
    CObList picked;
    CGLElement* baraLoad = nullptr;
    int outer = 0, pickedBara = 0;
    if (DynamicDownCast<CGLKarioki>(target) || DynamicDownCast<CGLIOSection2>(target)) {
        const bool area = DynamicDownCast<CGLKarioki>(target) != nullptr;
        // An I/O section takes this path for any picking type, an area just for whole-unit types.
        // Keeping the return info and making up a shortage apply to the area alone.
        if (whole || !area) {
            CPickingReturnInfo info;
            PickWholeUnits(w, picked, w.m_nRequestedCount, info, outer, pickedBara);
            if (area) KeepReturnInfo(w, info);
            // With 10 pieces requested and 7 picked, cases holding the missing 3 are generated
            // into the same list and travel with the rest.
            if (area && autoGen && pickedBara < w.m_nRequestedCount)
                w.GenerateCasesWithBara(picked, w.m_nRequestedCount - pickedBara);
        } else {
            int cases = 0;
            static_cast<CGLKarioki*>(target)->PickByCondition(&baraLoad, w.m_nFromChildLevel, w.m_strPickingType,
                                                              w.m_strProductCode, w.m_nRequestedCount, &cases,
                                                              &pickedBara);
            // Here the quantity is set to the full request, not to the shortage. If 10 are wanted
            // and the area gave a carton of 7, that carton becomes 10; if it gave nothing, a new
            // carton of 10 is made.
            if (autoGen && pickedBara < w.m_nRequestedCount) {
                if (!baraLoad) baraLoad = MakeBara(w, w.m_nRequestedCount);
                else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(baraLoad)) carton->SetQuantity(w.m_nRequestedCount);
            }
        }
    } else if (auto* stock = DynamicDownCast<CGLStock>(target)) {
        int bank = 0, bay = 0, level = 0;
        w.GetTargetCell(bank, bay, level);
        // Asks just for what is still open: 10 requested with 4 already done asks this cell for 6.
        const int wanted = w.m_nRequestedCount - w.m_nDoneCount;
        int count = 0, total = 0;
        if (whole) {
            stock->PickCases(bank, bay, level, &picked, 0, w.m_strPickingType, w.m_nFromChildLevel, w.m_strCommandArg2,
                             w.m_strProductCode, 0, wanted, &count, &total, {});
        } else {
            int zero = 0;
            stock->TakeProductQuantity(bank, bay, level, &baraLoad, w.m_strPickingType, w.m_nFromChildLevel,
                                       w.m_strCommandArg2, w.m_strProductCode, 0, wanted, &zero, &total);
        }
        w.m_nDoneCount += total;
        // Worked out after the cell's pieces are added, so it covers earlier picks too.
        const int shortage = w.m_nRequestedCount - w.m_nDoneCount;
        if (autoGen && shortage > 0) {
            if (whole) {
                w.GenerateCasesWithBara(picked, shortage);
            } else if (!baraLoad) {
                baraLoad = MakeBara(w, shortage);
            } else if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(baraLoad)) {
                // The shortage is added to what the carton holds, since part of the request may
                // have been met before. A carton of 4 with 2 still missing becomes 6.
                carton->SetQuantity(carton->CountContents() + shortage);
            }
            // Generated pieces count as done. Without AUTO_GEN the done count keeps the real total
            // and the shortage stays visible in it.
            w.m_nDoneCount = w.m_nRequestedCount;
        }
    } else {
        // Nothing has been picked at this point, so there is no load to give back.
        return Fail(flag);
    }
    if (baraLoad && w.m_bBaraSizeFlag) baraLoad->SetDimensions(w.m_fBaraLength, w.m_fBaraWidth, w.m_fBaraHeight);
    if (!IsCarrierPick(w.m_strPickingType)) {
        // The size must be set before the handover, because HandPickedLoads empties the list.
        // Cartons found among the children also get it as the size of their pieces.
        if (w.m_bBaraSizeFlag)
            for (CObject* o : picked) {
                CObList children;
                static_cast<CGLElement*>(o)->CollectLoadsByBarcode(0, CString(), &children);
                for (CObject* c : children) {
                    auto* child = static_cast<CGLElement*>(c);
                    child->SetDimensions(w.m_fBaraLength, w.m_fBaraWidth, w.m_fBaraHeight);
                    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(child))
                        carton->SetBaraSize(w.m_fBaraLength, w.m_fBaraWidth, w.m_fBaraHeight);
                }
            }
        // An empty list returns 0 as well, so a pick that brought no whole units fails here. The
        // loose load has no holder yet and would be left behind if it were not dropped.
        if (!w.HandPickedLoads(picked, target, true)) {
            DropLoad(w, baraLoad);
            return Fail(flag);
        }
    }
    // The carried load at ToChildLevel; a hansou-kigu pick has the job manager make one.
    CGLElement* carried = w.FindLoadAt(w.m_nToChildLevel, CString(), FALSE, 0);
    // The lookup can answer with the worker itself. That is valid for level 0; for a deeper level
    // it means that no such load is carried.
    if (carried == &w && w.m_nToChildLevel != 0) carried = nullptr;
    if (!carried) {
        const CString& type = w.m_strPickingType;
        const bool pickup = type.Left(18) == "PICKUP_HANSOU_KIGU";
        if (pickup || type.Left(16) == "LOAD_HANSOU_KIGU") {
            if (auto* manager = DynamicDownCast<CGLJobManager>(w.FindDeviceByName(w.m_strJobManagerName))) {
                // Reads the form between the brackets: in "PICKUP_HANSOU_KIGU(3)" they stand at 18
                // and 20, so one character is taken and the form is 3. Without a proper pair of
                // brackets the form is 0.
                const int open = type.Find('('), close = type.Find(')');
                const int form = open >= 0 && close > open ? atoi(type.Mid(open + 1, close - open - 1)) : 0;
                manager->CreateCarriedLoad(&w, pickup ? 0 : 1, form);
                // The new load is looked up again at the wanted level, with the same test against
                // the worker itself, so a manager that made nothing leaves carried null.
                carried = w.FindLoadAt(w.m_nToChildLevel, CString(), FALSE, 0);
                if (carried == &w && w.m_nToChildLevel != 0) carried = nullptr;
                // Just a newly made load gets this barcode; one the worker already carried keeps
                // its own.
                if (carried && !w.m_strHansouKiguBarCode.IsEmpty()) carried->SetBarcode(w.m_strHansouKiguBarCode);
            }
        }
    }
    if (!carried) {
        DropLoad(w, baraLoad);
        return Fail(flag);
    }
    if (baraLoad) {
        const CString& mode = w.m_strCaseType;
        // These case types pack the pieces through PackPickedCartons, which expects a list of
        // cartons with result records. Any other type spreads them over the carried cases.
        if (mode == "BARA_INTO_ORICON" || mode == "ORICON_AND_BARA" || mode == "ORICON_AND_BARA_INTO_ITEM_ORICON" ||
            mode == "ORICON_AND_BARA_INTO_PALLET") {
            CObList cartons, records;
            cartons.AddTail(baraLoad);
            auto* record = new CPickingResultInfo;
            // Counted before packing, so the record shows what was really picked: 10 requested and
            // 7 in the load gives 7 picked and 3 missing.
            const int pieces = baraLoad->CountContents();
            record->SetValues(CString(), w.m_strProductCode, w.m_nRequestedCount, pieces, w.m_nRequestedCount - pieces,
                              w.m_nOuterCount, CString());
            records.AddTail(record);
            w.PackPickedCartons(cartons, records, w.m_nToChildLevel, w.m_strHansouKiguBarCode, mode,
                                w.m_strCaseBarCode);
            // The records belong to this function and are freed after packing. CObList holds bare
            // pointers and would not delete them itself.
            for (CObject* o : records) delete o;
            // A carton with a parent has found its place. One without a parent was not packed and
            // would belong to nobody.
            for (CObject* o : cartons)
                if (!static_cast<CGLElement*>(o)->GetParent()) DropLoad(w, static_cast<CGLElement*>(o));
        } else {
            w.DistributeBaraIntoCases(baraLoad);
            // The load is still read after the distribution, so DistributeBaraIntoCases must not
            // delete it. No parent means it was not placed as a whole and is no longer needed.
            if (!baraLoad->GetParent()) DropLoad(w, baraLoad);
        }
    }
    w.m_nState = kReturnMotion;
    return 0;
}

// "DELIVER_BY_SYOUHIN_CODE".
int CompleteProductCodeDelivery(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    if (!w.m_pTargetDevice) return Fail(flag);
    // The amount is limited by what the target's cases can take, and it is worked out before
    // anything leaves the carried cases. Zero or less fails without touching them.
    const int n = w.CountPlaceableInCases();
    CGLElement* bara = nullptr;
    if (n <= 0 || !w.TakeProductFromCarriedCases(w.m_nFromChildLevel, w.m_strProductCode, n, bara)) return Fail(flag);
    // Counted before the pieces are distributed, because the load may be dropped right after.
    w.m_nDoneCount += bara->CountContents();
    w.DistributeBaraIntoCases(bara);
    if (!bara->GetParent()) DropLoad(w, bara);
    w.m_fStackHeight = 0.0f;
    w.m_nState = kReturnMotion;
    return 0;
}

// "DELIVER_CHILD2": the case with BarCode into a hansou-kigu at the target.
int CompleteDeliverChild2(Worker& w, float* /*remaining*/, int* flag) {
    *flag = 1;
    CGLElement* target = w.m_pTargetDevice;
    if (!target) return Fail(flag);
    // Level 0 searches the worker itself. For a deeper level the carried load with the second
    // barcode is used, and an answer of the worker itself counts as not found.
    CGLElement* source = &w;
    if (w.m_nFromChildLevel != 0) {
        source = w.FindLoadAt(w.m_nFromChildLevel, w.m_strBarcode2, FALSE, 0);
        if (source == &w) source = nullptr;
    }
    auto* stock = DynamicDownCast<CGLStock>(target);
    int bank = 0, bay = 0, level = 0;
    w.GetTargetCell(bank, bay, level);
    CObList candidates;
    // With a level given, the case goes into one of the hansou-kigu at the target; with level 0
    // the target itself is the single candidate. An I/O section with none present waits, with the
    // state unchanged, instead of failing.
    if (w.m_nToChildLevel != 0) {
        w.CollectTargetHansouKigu(candidates);
        if (candidates.IsEmpty() && DynamicDownCast<CGLIOSection2>(target)) return kWait;
    } else {
        candidates.AddTail(target);
    }
    if (!source || candidates.IsEmpty()) return Fail(flag);
    POSITION position = nullptr;
    int place = 0;
    CGLElement* load = w.FindLoadByBarcode(source, w.m_strBarcode, position, place);
    // The common successful end. It is also used when the case is not found, so an instruction for
    // a case that is no longer carried completes instead of failing.
    auto finish = [&]() {
        w.m_nDoneCount = 1;
        w.m_fStackHeight = 0.0f;
        w.m_nState = kReturnMotion;
        return 0;
    };
    if (!load) return finish();
    for (CObject* o : candidates) {
        auto* candidate = static_cast<CGLElement*>(o);
        if (w.m_nToChildLevel == 0 && stock) {
            int b = 0, y = 0, l = 0;
            // The wanted cell has no free location. If the location in the fourth argument is not
            // all zero and a search from it succeeds, the worker returns and waits; otherwise the
            // instruction fails.
            if (!stock->FindFreeLocation(w.m_nLocHansoukiguMax, bank, bay, level, &b, &y, &l)) {
                int lb = 0, ly = 0, ll = 0;
                ParseLocation(w.m_strCommandArg4, lb, ly, ll);
                if ((lb || ly || ll) && stock->FindFreeLocation(w.m_nLocHansoukiguMax, lb, ly, ll, &b, &y, &l)) {
                    w.m_nState = kReturnMotion;
                    return kWait;
                }
                return Fail(flag);
            }
        }
        // The case must be shorter than the entry space. An equal length is refused too, and the
        // next candidate is tried.
        if (load->GetLength() >= candidate->GetEntrySpace(&w, load)) continue;
        // Remembered before the case is detached, because a refused case has to go back to the
        // same holder. A case without a parent goes back to the source.
        CGLElement* carrier = load->GetParent() ? load->GetParent() : source;
        carrier->RemoveReference(load);
        BOOL taken = FALSE;
        // In a stock the chosen cell is tried first; AcceptLoad is the fallback there and the
        // normal way for other candidates.
        if (w.m_nToChildLevel == 0 && stock) taken = stock->StoreLoadAtLocation(load, bank, bay, level);
        if (!taken) taken = candidate->AcceptLoad(load);
        if (taken) return finish();
        // Each refusal restores the old holder, so the next candidate, or the code after the loop,
        // starts with the case still carried.
        carrier->AcceptLoad(load);
    }
    // Reached when no candidate took the case. A new hansou-kigu can be requested just for level 1
    // and when generation is switched on; everything else fails.
    if (w.m_nToChildLevel == 1 && w.m_nGenHansoukigu) {
        if (stock) {
            int b = 0, y = 0, l = 0;
            if (stock->FindFreeLocation(w.m_nLocHansoukiguMax, bank, bay, level, &b, &y, &l)) {
                // Orders one hansou-kigu, restarts the wait timer and switches the state. kWait
                // keeps the instruction open, so the delivery is not reported as done yet.
                w.m_nHansouKiguToGenerate = 1;
                w.m_fWaitElapsed = 0.0f;
                w.m_bGenHansoukigu = 1;
                w.m_nState = kCarrierState;
                return kWait;
            }
            // The target cell is full, so the search is repeated with a zero location. A hit sends
            // the worker back to wait; no hit ends the instruction as finished, not as failed.
            if (stock->FindFreeLocation(w.m_nLocHansoukiguMax, 0, 0, 0, &b, &y, &l)) {
                w.m_nState = kReturnMotion;
                return kWait;
            }
            return finish();
        }
        // Outside a stock, a sample from the reference device shows whether a new hansou-kigu
        // would fit. A missing device and a device that makes no sample are reported with the same
        // message.
        CGLElement* reference = w.FindDeviceByName(w.m_strGenHansoukiguRefDevice);
        CGLElement* sample = reference ? reference->CreateCartLoad() : nullptr;
        if (!sample) {
            UiMessageBox(kStrNoHansouKiguReference);
            return Fail(flag);
        }
        // The comparison needs the sample's length, so its result is kept before the sample is
        // discarded. As with the case, an equal length does not fit.
        const bool fits = sample->GetLength() < target->GetEntrySpace(&w, sample);
        if (CKorvexDoc* doc = w.GetDocument()) doc->ScheduleDeletion(sample);
        else delete sample;
        if (!fits) return Fail(flag);
        w.m_nHansouKiguToGenerate = 1;
        w.m_fWaitElapsed = 0.0f;
        w.m_bGenHansoukigu = 1;
        w.m_nState = kCarrierState;
        return kWait;
    }
    return Fail(flag);
}

// Each keyword stands beside its time-log form with the same function, since the completion work
// does not differ. CompleteProductCodePickup serves four keywords and tells the second variant
// apart by m_strCommand.
const Worker::CompletionEntry kProductCodeCompletions[] = {
    {"PICKUP_BY_SYOUHIN_CODE", &CompleteProductCodePickup},
    {"PICKUP_BY_SYOUHIN_CODE_WITH_TIME_LOG", &CompleteProductCodePickup},
    {"PICKUP_BY_SYOUHIN_CODE2", &CompleteProductCodePickup},
    {"PICKUP_BY_SYOUHIN_CODE2_WITH_TIME_LOG", &CompleteProductCodePickup},
    {"PICKUP_BY_SYOUHIN_CODE3", &CompleteProductCodePickup3},
    {"PICKUP_BY_SYOUHIN_CODE3_WITH_TIME_LOG", &CompleteProductCodePickup3},
    {"DELIVER_BY_SYOUHIN_CODE", &CompleteProductCodeDelivery},
    {"DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG", &CompleteProductCodeDelivery},
    {"DELIVER_CHILD2", &CompleteDeliverChild2},
    {"DELIVER_CHILD2_WITH_TIME_LOG", &CompleteDeliverChild2},
};

}  // namespace

// Takes over all loads in the list: each one ends at the receiver, back at the source, or deleted.
// The result is 1 only if the receiver took every load; an empty list gives 0.
int CGLInstructionListMan::HandPickedLoads(CObList& loads, CGLElement* source, bool withCaseBarcode) {
    if (loads.IsEmpty()) return 0;
    CGLElement* receiver = this;
    // Level 0 hands the loads to the worker itself. For a deeper level with no carried load the
    // receiver is null, and each load goes back to the source.
    if (m_nToChildLevel != 0) {
        receiver = FindLoadAt(m_nToChildLevel, CString(), FALSE, 0);
        if (receiver == this) receiver = nullptr;
    }
    int ok = receiver ? 1 : 0;
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        if (DynamicDownCast<CGLOricon>(load)) load->SetPickState(0);
        // An empty code and "UNKNOWN" both mean not given, so the load keeps the destination it
        // has.
        if (!m_strDestCode.IsEmpty() && m_strDestCode != "UNKNOWN") load->SetDestination(m_strDestCode);
        // For the two pallet kinds the barcode argument is stored as the work mode, not as the
        // load's barcode.
        if (!m_strBarcode.IsEmpty() && m_strBarcode != "UNKNOWN" &&
            (DynamicDownCast<CGLPalletOfBara>(load) || DynamicDownCast<CGLPallet>(load)))
            load->SetWorkMode(m_strBarcode);
        // Written without a test for empty text, so with this option the load's earlier barcode is
        // replaced in any case.
        if (withCaseBarcode) load->SetBarcode(m_strToBarcode);
        if (receiver && receiver->AcceptLoad(load)) continue;
        // Refused: back to the device it was picked from; a load nobody takes is dropped.
        if (!source || !source->AcceptLoad(load)) {
            if (m_pDocument) m_pDocument->ScheduleDeletion(load);
            else delete load;
        }
        // One refusal fails the whole call but does not stop it. If the second of three loads is
        // refused, the first and third can still be with the receiver when 0 is returned.
        ok = 0;
    }
    // Removes just the pointers. The loads live on with their new holders, and the caller can no
    // longer reach them through the list.
    loads.RemoveAll();
    return ok;
}

void CGLInstructionListMan::RegisterProductCodeInstructions() {
    RegisterKeywordFamilies({"PICKUP_BY_SYOUHIN_CODE3"}, &CGLInstructionListMan::HandlePickupBySyouhinCode3);
    RegisterKeywordFamilies({"DELIVER_BY_SYOUHIN_CODE"}, &CGLInstructionListMan::HandleDeliverBySyouhinCode);
}

void CGLInstructionListMan::RegisterProductCodeCompletions() {
    // The length comes from the table itself, so a new row is registered without changing this
    // call.
    RegisterCompletions(kProductCodeCompletions, int(std::size(kProductCodeCompletions)));
}

void CGLInstructionListMan::ReadProductCodeCounts(CMessage* instruction) {
    m_strProductCode = GetArgumentString(instruction, "SyouhinCode", -1);
    m_nOuterCount = GetArgumentInt(instruction, "OuterCount", -1);
    // BaraCount fills two members because the completions read different ones: m_nCount for the
    // first two pickup variants, m_nRequestedCount for the third.
    m_nRequestedCount = m_nCount = GetArgumentInt(instruction, "BaraCount", -1);
    // The completions add to this count, so a value left by an earlier instruction would make the
    // new one ask for too little.
    m_nDoneCount = 0;
    m_nFromChildLevel = GetArgumentInt(instruction, "FromChildLevel", -1);
    m_nToChildLevel = GetArgumentInt(instruction, "ToChildLevel", -1);
}

// Shared start of the pickup and the delivery. It returns 0 with *started set to 1 once the walk
// has begun, and 1 with *started untouched when no cell was found. The two callers differ in how a
// stock cell is chosen, which they pass in as chooseCell.
template <class ChooseCell>
int CGLInstructionListMan::StartProductCodeWalk(CMessage* instruction, CGLElement* target, const char* devicePosition,
                                                ChooseCell chooseCell, int* started) {
    ParseLocation(m_strCommandArg4, m_nChild2Bank, m_nChild2Bay, m_nChild2Level);
    if (auto* stock = DynamicDownCast<CGLStock>(target)) {
        // Works on copies: a cell found by chooseCell steers the walk, while the m_nChild2 members
        // keep the location as the instruction gave it.
        int bank = m_nChild2Bank, bay = m_nChild2Bay, level = m_nChild2Level;
        // Just three zeros count as no location. A text with a single non-zero part, such as
        // "00-01-00", is used as it stands and chooseCell is not called.
        if (bank == 0 && bay == 0 && level == 0) {
            chooseCell(stock, &bank, &bay, &level);
            // The log texts are saved whenever the cell was chosen here, before the test for
            // failure, so they are also kept when no cell is found.
            m_strSavedTimeLogLine = m_strTimeLogLine;
            m_strSavedTimeLogLine2 = m_strTimeLogLine2;
            m_strSavedPickupLogLine = m_strPickupLogLine;
            m_strSavedLogText3 = m_strDeliverLogLine;
            if (bank == 0 && bay == 0 && level == 0) return 1;
        }
        GoToStockLocation(1, target, nullptr, instruction, bank, bay, level);
    } else {
        GoToDevicePosition(instruction, target, devicePosition);
    }
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandlePickupBySyouhinCode3(CMessage* instruction, int* started) {
    // Has to come first: the target read on the next line and the names used in the log texts
    // depend on the device being resolved.
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const InstructionArguments arg(*this, instruction);
    // The arguments are kept in members because the pick happens after the walk, when
    // CompleteProductCodePickup3 no longer has the instruction at hand.
    m_strPickingType = arg("PickingType");
    m_strCommandArg2 = arg("FromPalletID");
    m_strDestCode = arg("DestDevice");
    m_strBarcode = arg("DestPalletBarCode");
    ReadProductCodeCounts(instruction);
    // Kept twice for two readers: HandPickedLoads writes m_strToBarcode onto whole units, and
    // PackPickedCartons receives m_strCaseBarCode for loose pieces.
    m_strCaseBarCode = m_strToBarcode = arg("CaseBarCode");
    m_strCaseType = arg("CaseType");
    m_strHansouKiguBarCode = arg("HansoukiguBarcode");
    m_strCaseRefDeviceName = arg("GenCaseRefDeviceName");
    m_fBaraLength = arg.Float("BaraLength");
    m_fBaraWidth = arg.Float("BaraWidth");
    m_fBaraHeight = arg.Float("BaraHeight");
    m_strCaseSelectionType = arg("CaseSelectionType");
    m_strMissingType = arg("MissingType");
    m_nGenCaseMaxCount = arg.Int("GenCaseMaxCount");
    m_dGenCaseMaxVolume = arg.Float("GenCaseMaxVolume");
    m_dCaseVolumeRatio = arg.Float("CaseVolumeRatio");
    // Just the exact text "TRUE" switches the size on. With any other text the lengths above are
    // read but not applied to the picked loads.
    m_bBaraSizeFlag = arg("BaraSizeFlag") == "TRUE" ? 1 : 0;
    m_fCaseGenTime = arg.Float("CaseGenTime");
    // This is the name of the variable that KeepReturnInfo writes to, so it is taken straight from
    // the instruction and not through arg.
    m_strReturnInfoVar = instruction->GetString("ReturnInfo");
    m_bProductTransfer = IsCarrierPick(m_strPickingType) ? 1 : 0;
    m_bGenHansoukigu = 0;
    // Sixteen characters hold any 32-bit count: at most ten digits, a sign and the closing zero.
    char count[16];
    std::snprintf(count, sizeof count, "%d", m_nRequestedCount);
    m_strCaseGenLogLine = arg("CaseGenLogNum") + "," + arg("CaseGenLogMes") + "," + m_strJobManagerName + "," +
                          m_strTargetName + "," + m_strBarcode + "," + m_strProductCode + "," + count;
    if (HasTimeLogSuffix(m_strCommand)) StartInstructionTimeLog(instruction, 1, {m_strBarcode, m_strProductCode, count});
    auto* section = DynamicDownCast<CGLIOSection2>(target);
    // Chooses the stopping point for targets that are not stocks: a section with direction mode 0
    // is approached at "INPOS" unless the target's form is 5, everything else at "OUTPOS".
    const bool inSide = section && section->GetDirectionMode() == 0 && target->GetForm() != 5;
    auto chooseCell = [this](CGLStock* stock, int* bank, int* bay, int* level) {
        stock->FindProductLocation(m_strPickingType, m_strCommandArg2, m_nFromChildLevel, m_strProductCode,
                                   m_nRequestedCount, bank, bay, level);
        // With AUTO_GEN a missing product is no obstacle: a putaway cell is chosen, and the
        // completion there makes the pieces. Of 10 requested and 0 found, all 10 are generated.
        // Without it the cell stays at zero and the start fails.
        if (*bank == 0 && *bay == 0 && *level == 0 && m_strMissingType == "AUTO_GEN")
            stock->ChoosePutawayLocation(0, 0, 0, "COUNT", m_strProductCode, CString(), 1.0, 0.0, 0, 0,
                                         m_nRequestedCount, bank, bay, level);
    };
    return StartProductCodeWalk(instruction, target, inSide ? "INPOS" : "OUTPOS", chooseCell, started);
}

int CGLInstructionListMan::HandleDeliverBySyouhinCode(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    CGLElement* target = m_pTargetDevice;
    const InstructionArguments arg(*this, instruction);
    m_strDeliverType = arg("DeliverType");
    ReadProductCodeCounts(instruction);
    m_strCaseBarCode = arg("CaseBarCode");
    m_strCaseSelectionType = arg("CaseSelectionType");
    m_strHansouKiguBarCode = arg("HansouKiguBarCode");
    m_nGenCaseMaxCount = arg.Int("GenCaseMaxCount");
    m_dGenCaseMaxVolume = arg.Float("GenCaseMaxVolume");
    m_dCaseVolumeRatio = arg.Float("CaseVolumeRatio");
    m_nGenHansoukiguMaxCount = arg.Int("GenHansouKiguMaxCount");
    m_bBaraSizeFlag = arg("BaraSizeFlag") == "TRUE" ? 1 : 0;
    m_fBaraLength = arg.Float("BaraLength");
    m_fBaraWidth = arg.Float("BaraWidth");
    m_fBaraHeight = arg.Float("BaraHeight");
    m_fCaseGenTime = arg.Float("CaseGenTime");
    m_strCaseRefDeviceName = arg("CaseRefDeviceName");
    m_strGenHansoukiguRefDevice = arg("GenHansoukiguRefDeviceName");
    m_nLocHansoukiguMax = arg.Int("GenHansoukiguCountOfLoc");
    m_fHansoukiguGenTime = arg.Float("HansouKiguGenTime");
    // Set outright for a delivery, while the pickup derives the first flag from its picking type
    // and clears the second.
    m_bProductTransfer = 1;
    m_bGenHansoukigu = 1;
    char count[16];
    std::snprintf(count, sizeof count, "%d", m_nRequestedCount);
    // Both generation log lines end in the same fields, so the tail is built once and each line
    // puts its own number and message in front.
    const CString tail = "," + m_strJobManagerName + "," + m_strTargetName + "," + m_strCaseBarCode + "," +
                         m_strHansouKiguBarCode + "," + m_strProductCode + "," + count;
    m_strCaseGenLogLine = arg("CaseGenLogNum") + "," + arg("CaseGenLogMes") + tail;
    m_strHansoukiguRecord = arg("HansouKiguGenLogNum") + "," + arg("HansoukiguGenLogMes") + tail;
    // Without a size in the instruction, the size is looked up from the product in the carried
    // cases and replaces the three values read above.
    if (!m_bBaraSizeFlag)
        FindBaraSizeInCarriedCases(m_nFromChildLevel, m_strProductCode, m_fBaraLength, m_fBaraWidth, m_fBaraHeight);
    if (HasTimeLogSuffix(m_strCommand))
        StartInstructionTimeLog(instruction, 2, {m_strCaseBarCode, m_strHansouKiguBarCode, m_strProductCode, count});
    // Runs during StartProductCodeWalk, and just for a stock without a given location, so the unit
    // volume is not worked out in other cases. A result of three zeros makes the start fail.
    auto chooseCell = [this](CGLStock* stock, int* bank, int* bay, int* level) {
        const double unitVolume = GetUnitVolume();
        stock->ChoosePutawayLocation(0, 0, 0, m_strCaseSelectionType, m_strCaseBarCode, m_strHansouKiguBarCode,
                                     m_dCaseVolumeRatio, unitVolume, m_nLocHansoukiguMax, m_nToChildLevel,
                                     m_nRequestedCount, bank, bay, level);
    };
    return StartProductCodeWalk(instruction, target, "INPOS", chooseCell, started);
}
