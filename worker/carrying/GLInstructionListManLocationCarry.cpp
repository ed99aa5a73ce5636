// The arrival halves of the worker's carrying at stock locations, lifter floors and temporary-
// placement areas: pieces and loads taken from a cell, loads stored into a cell of the right
// status, the last-one place of an area filled, loads put on and taken from a lifter floor, and
// the stock and order-line pick-ups. Each handler runs every sub-step until it finishes (the
// return motion), waits (the step ends) or fails; a load leaves its holder only once the receiver
// has taken it.
#include <cmath>
#include <cstdio>
#include <iterator>

#include <memory>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "wms/OrderData.h"
#include "wms/OrderInfo.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"

namespace {

using Worker = CGLInstructionListMan;
enum : int { kFailed = 3, kStepEnds = 5, kCannotNow = 7 };
constexpr int kReturnMotion = 5;  // the state after the hand-over
constexpr int kTestFlag = 0x08;   // an empty location ends the pick-up instead of waiting

int Fail(int* flag) {
    *flag = 0;
    return kFailed;
}
int Wait(int* flag) {
    *flag = 1;
    return kStepEnds;
}
int Finish(Worker& w, int* flag) {
    *flag = 1;
    w.m_nState = kReturnMotion;
    return 0;
}
// The hand-over is done: the completion line, the stack gone.
int FinishEmptied(Worker& w, int* flag) {
    w.LogCurrentInstruction();
    w.m_fStackHeight = 0.0f;
    return Finish(w, flag);
}

// The cell the walk went to.
struct Cell {
    int bank, bay, level;
};
Cell TargetCell(Worker& w) { return {w.GetBank(), w.GetBay(), w.GetLevel()}; }

// The device of the instruction, the stock it is (null for another kind) and the cell.
struct Target {
    CGLElement* device;
    CGLStock* stock;
    Cell cell;
};
Target TargetOf(Worker& w) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    return {device, DynamicDownCast<CGLStock>(device), TargetCell(w)};
}

// The stock's put-away at the worker's cell: a location that does not exist (status 0) or whose
// pallet of loose goods is complete (4) refuses every load.
bool StoreAtCell(CGLStock* stock, CGLElement* load, const Cell& c, int mode) {
    if (!stock || !load) return false;
    const int status = stock->GetLocationStatus(c.bank, c.bay, c.level);
    if (status == 0 || status == 4) return false;
    return stock->PlaceLoadInCell(load, c.bank, c.bay, c.level, mode) != 0;
}

// Pieces of any product from the cell; null when the stock gives nothing.
CGLElement* PickPieces(CGLStock* stock, const Cell& c, int count, int* taken) {
    *taken = 0;
    return stock ? stock->PickLoadAt(c.bank, c.bay, c.level, CString(), CString(), CString(), count, taken) : nullptr;
}
// A worker takes what it picks into its hand: with a load in hand it picks nothing, so that no
// piece leaves the cell without a taker.
CGLElement* PickIntoHand(Worker& w, CGLStock* stock, const Cell& c, int count, int* taken) {
    *taken = 0;
    return w.GetLoad() ? nullptr : PickPieces(stock, c, count, taken);
}

// The worker takes the picked load; a load it cannot take goes back into the cell (or, when the
// cell refuses it too, out of the model) so that nothing is left between holders.
bool HandToWorker(Worker& w, CGLStock* stock, const Cell& c, CGLElement* load) {
    if (w.AcceptLoad(load)) return true;
    if (!stock->PlaceLoadInCell(load, c.bank, c.bay, c.level, 2) && w.GetDocument())
        w.GetDocument()->ScheduleDeletion(load);
    return false;
}

// "PICKUP_LOCATION": Count pieces at once, or (Count -1) one piece after another until the cell
// gives nothing; with Test set an empty cell ends the instruction.
int CompletePickupLocation(Worker& w, float*, int* flag) {
    const Target t = TargetOf(w);
    if (!t.device) return Fail(flag);
    CGLStock* stock = t.stock;
    const Cell c = t.cell;
    int picked = 0, taken = 0;
    auto take = [&](CGLElement* load) {
        load->SetDestination(w.m_strDestCode);
        w.ApplyPrePickingMarks(load);
        if (!HandToWorker(w, stock, c, load)) return false;
        ++picked;
        return true;
    };
    if (w.m_nCount > 0) {
        if (CGLElement* load = PickIntoHand(w, stock, c, w.m_nCount, &taken)) take(load);
    } else if (w.m_nCount == -1) {
        while (CGLElement* load = PickIntoHand(w, stock, c, 1, &taken))
            if (!take(load)) break;
    }
    if (picked > 0 || (w.m_nExecFlags & kTestFlag)) return Finish(w, flag);
    return Wait(flag);
}

// "PICKUP_LOCATION_WITH_LABELING": Count pieces labelled with their own name.
int CompletePickupLocationLabeling(Worker& w, float*, int* flag) {
    const Target t = TargetOf(w);
    if (!t.device) return Fail(flag);
    CGLStock* stock = t.stock;
    const Cell c = t.cell;
    int taken = 0;
    CGLElement* load = PickIntoHand(w, stock, c, w.m_nCount, &taken);
    if (!load) return Wait(flag);
    load->SetDestination(w.m_strDestCode);
    load->SetBarcode(load->GetName());
    if (!HandToWorker(w, stock, c, load)) return Wait(flag);
    w.m_nPickedTotal += w.m_nCount;
    return Finish(w, flag);
}

// "LOAD_LOCATION": the first load of the cell into the hand.
int CompleteLoadLocation(Worker& w, float*, int* flag) {
    const Target t = TargetOf(w);
    if (!t.device) return Fail(flag);
    CGLStock* stock = t.stock;
    const Cell c = t.cell;
    CGLElement* load = stock ? stock->TakeLoadFromCell(c.bank, c.bay, c.level) : nullptr;
    if (!load) {
        if (!(w.m_nExecFlags & kTestFlag)) return Wait(flag);
        w.LogCurrentInstruction();
        return Finish(w, flag);
    }
    w.TakeIntoHand(load, 1);
    w.LogCurrentInstruction();
    return Finish(w, flag);
}

// "UNLOAD_LOCATION": the carried object is put down at its own cell through the device's
// location put-down.
int CompleteUnloadLocation(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    CGLElement* load = w.TakeCarriedObject();
    if (!load) return Fail(flag);
    w.SetLoad(load);
    load->SetParent(&w);
    int bank = 0, bay = 0, level = 0;
    load->GetBankBayLevel(&bank, &bay, &level);
    int deleteLoad = 0;
    auto* stock = DynamicDownCast<CGLStock>(device);
    const int taken = stock ? stock->StoreLoad(load, bank, bay, level, &deleteLoad)
                            : device->GetLocationCode(load, &bank, &bay, &level);
    if (!taken) return Wait(flag);
    if (deleteLoad && w.GetDocument()) w.GetDocument()->ScheduleDeletion(load);
    w.SetLoad(nullptr);
    return FinishEmptied(w, flag);
}

// "DELIVER_LOCATION": the carried object is stored (mode 1) and leaves the worker.
int CompleteDeliverLocation(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    CGLElement* load = w.GetCarriedObject();
    if (!load) return Fail(flag);
    if (!StoreAtCell(DynamicDownCast<CGLStock>(device), load, TargetCell(w), 1)) return Wait(flag);
    if (w.GetLoad() == load) w.SetLoad(nullptr);
    w.GetChildList()->RemoveValue(load);
    w.GetChildList2()->RemoveValue(load);
    return FinishEmptied(w, flag);
}

// "DELIVER_LOCATION2": every load of the carrier's list is stored (mode 2); a refused one stays.
int CompleteDeliverLocation2(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    if (!w.m_strProductCode.IsEmpty()) return Wait(flag);
    auto* stock = DynamicDownCast<CGLStock>(device);
    CObList& list = w.GetLoad() ? *w.GetLoad()->GetChildList() : *w.GetChildList();
    const Cell c = TargetCell(w);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* load = static_cast<CGLElement*>(list.GetNext(pos));
        if (StoreAtCell(stock, load, c, 2)) list.RemoveAt(at);
    }
    if (!list.IsEmpty()) return Wait(flag);
    return FinishEmptied(w, flag);
}

// "DELIVER_LOCATION_SELECTION": the worker's load of the selection barcode (level 2) is stored.
int CompleteDeliverLocationSelection(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    CGLElement* load = w.FindLoadAt(2, w.m_strBarcode2, FALSE, 0);
    if (!load || load == &w) return Wait(flag);
    if (!StoreAtCell(DynamicDownCast<CGLStock>(device), load, TargetCell(w), 1)) return Wait(flag);
    // The summary is made while the worker still lists the stored load.
    w.UpdateSelectedLoadText(w.m_strBarcode2, 2);
    w.FindLoadAt(2, w.m_strBarcode2, TRUE, 0);
    return FinishEmptied(w, flag);
}

// "DELIVER_LOCATION_CHECK_LAST_ONE": the carried loads from the bottom, each stored and taken off
// the stack; the last one of its group frees the remembered cell. The first refusal ends the pass.
int CompleteDeliverLocationCheckLastOne(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device) return Fail(flag);
    auto* stock = DynamicDownCast<CGLStock>(device);
    CObList& carried = *w.GetChildList();
    const Cell c = TargetCell(w);
    while (!carried.IsEmpty()) {
        auto* load = static_cast<CGLElement*>(carried.GetHead());
        if (load->IsBatchLast()) w.m_strLastOneLocation.Empty();
        if (!StoreAtCell(stock, load, c, 1)) break;
        carried.RemoveHead();
    }
    if (!carried.IsEmpty()) return Wait(flag);
    w.m_nPickedTotal += 1;
    return FinishEmptied(w, flag);
}

// "DELIVER_CHECK_LAST_ONE": the carried loads go into the place of the area that the worker fills
// until a load marks the last one of its group.
int CompleteDeliverCheckLastOne(Worker& w, float*, int* flag) {
    auto* area = DynamicDownCast<CGLKarioki>(w.FindDeviceByName(w.m_strTargetName));
    if (!area) return Fail(flag);
    const CString key = area->GetName();
    CString place;
    if (!w.m_mapLastOneLocation.Lookup(key.c_str(), place)) {
        CGLElement* found = w.m_strBarcode.IsEmpty() ? nullptr : area->FindLoadByBarcode(w.m_strBarcode, FALSE);
        if (!found) found = area->FindLoadForRequest(2, CString());
        if (!found) return Wait(flag);
        place = found->GetName();
        w.m_mapLastOneLocation.SetAt(key.c_str(), place);
    }
    // A place that is missing or complete takes nothing; the loads wait for the next sub-step.
    CObList& carried = *w.GetChildList();
    for (POSITION pos = carried.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* load = static_cast<CGLElement*>(carried.GetNext(pos));
        const int state = area->GetLoadState(place);
        if (load->IsBatchLast()) w.m_mapLastOneLocation.RemoveKey(key.c_str());
        if (state == 0 || state == 4) continue;
        CGLElement* target = area->FindLoadForRequest(1, place);
        if (!target) {
            w.m_mapLastOneLocation.RemoveKey(key.c_str());
            return Wait(flag);
        }
        if (!target->AcceptLoad(load)) break;
        carried.RemoveAt(at);
    }
    if (!carried.IsEmpty()) return Wait(flag);
    w.m_nPickedTotal += 1;
    return FinishEmptied(w, flag);
}

// "DELIVER_AND_LOAD_CONTENTS_OF_PALLET": the contents of the carried pallet go into the cell of
// the pallet's own location, one carton (pallet of loose goods) or all its loads a sub-step.
int CompleteDeliverContentsOfPallet(Worker& w, float*, int* flag) {
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(w.m_strTargetName));
    if (!stock) return Fail(flag);
    CGLElement* held = w.GetLoad();
    if (!held) {
        held = w.TakeCarriedObject();
        if (!held) return Fail(flag);
        w.SetLoad(held);
        held->SetParent(&w);
    }
    Cell c{};
    held->GetBankBayLevel(&c.bank, &c.bay, &c.level);
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(held)) {
        int taken = 0;
        CGLElement* piece = bara->GetProductQuantity(CString(), "BARA", -1, taken);
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(piece);
        if (!carton) {
            if (piece) bara->AcceptLoad(piece);
            return Fail(flag);
        }
        if (!StoreAtCell(stock, carton, c, 2)) {
            bara->AcceptLoad(carton);
            return Wait(flag);
        }
        if (!bara->IsEmpty()) return Wait(flag);
    } else if (auto* pallet = DynamicDownCast<CGLPallet>(held)) {
        CObList& loads = *pallet->GetChildList();
        while (!loads.IsEmpty()) {
            auto* load = static_cast<CGLElement*>(loads.GetHead());
            if (!StoreAtCell(stock, load, c, 2)) break;
            loads.RemoveHead();
        }
        if (!pallet->IsEmpty()) return Wait(flag);
    } else {
        return Fail(flag);
    }
    w.LogCurrentInstruction();
    w.m_fStackHeight = 0.0f;
    return Finish(w, flag);
}

// The stock's location query: the rack of the cell can serve it now; false without a rack.
bool IsLocationReady(CGLStock* stock, const Cell& c) {
    auto* rack = DynamicDownCast<CGLRack>(stock->FindRackByBankBay(c.bank, c.bay));
    return rack && rack->IsLocationEnabled(c.bay, c.level);
}

// The seconds a worker takes to check a load: the product master's check time of its units of the
// instruction's product (of every product without one), with the penalty when the worker adds it.
float LoadHandlingTime(Worker& w, CGLElement* load) {
    CKorvexDoc* doc = w.GetDocument();
    CProductMasterDB* master = doc ? doc->GetProductMasterDB() : nullptr;
    return master ? master->GetCheckTime(load, w.m_strProductCode, w.m_nPickingPenaltyMode) : 0.0f;
}

// "CHECK_LOCATION": once the cell is ready the worker waits the handling time of its loads.
int CompleteCheckLocation(Worker& w, float*, int* flag) {
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(w.m_strTargetName));
    if (!stock) return Fail(flag);
    const Cell c = TargetCell(w);
    if (!IsLocationReady(stock, c)) return Wait(flag);
    float seconds = 0.0f;
    if (CObList* loads = stock->GetCellList(c.bank, c.bay, c.level))
        for (CObject* o : *loads) seconds += LoadHandlingTime(w, static_cast<CGLElement*>(o));
    w.StartTimedWait(1, seconds);
    return Finish(w, flag);
}

// "GOTO_LOCATION": ends once the cell is ready.
int CompleteGotoLocation(Worker& w, float*, int* flag) {
    auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(w.m_strTargetName));
    if (!stock) return Fail(flag);
    if (!IsLocationReady(stock, TargetCell(w))) return Wait(flag);
    return Finish(w, flag);
}

// "CHECK_INVENTORY": the stopped pallet of the depalletizing station that carries the section
// gives the worker its handling wait.
int CompleteCheckInventory(Worker& w, float*, int* flag) {
    auto* section = DynamicDownCast<CGLOutputSection>(w.FindDeviceByName(w.m_strTargetName));
    auto* station = section ? DynamicDownCast<CGLDePalletizingStation>(section->GetParent()) : nullptr;
    CGLElement* pallet = station ? station->FindStoppedChild() : nullptr;
    if (!pallet) return Wait(flag);
    w.StartTimedWait(1, LoadHandlingTime(w, pallet));
    return Finish(w, flag);
}

// "PICKUP_STOCK": pieces (BARA, BARA_ON_PALLET) or the whole load of the cell, at once; the
// picked count goes to the PickedCount variable.
int CompletePickupStock(Worker& w, float*, int* flag) {
    const Target t = TargetOf(w);
    if (!t.device) return Fail(flag);
    CGLStock* stock = t.stock;
    const Cell c = t.cell;
    const bool bara = w.m_strPickingType == "BARA", onPallet = w.m_strPickingType == "BARA_ON_PALLET";
    int picked = 0;
    CGLElement* load = nullptr;
    if (onPallet) load = PickPieces(stock, c, w.m_nCount, &picked);
    else if (bara) load = PickIntoHand(w, stock, c, w.m_nCount, &picked);
    else if (stock && !w.GetLoad()) load = stock->TakeLoadFromCell(c.bank, c.bay, c.level);
    if (load) {
        if (onPallet) {
            auto* pallet = DynamicDownCast<CGLPalletOfBara>(w.GetCarriedObject());
            if (!pallet || !pallet->AcceptLoad(load)) {
                if (!stock->PlaceLoadInCell(load, c.bank, c.bay, c.level, 2) && w.GetDocument())
                    w.GetDocument()->ScheduleDeletion(load);
                return Fail(flag);
            }
        } else {
            HandToWorker(w, stock, c, load);
        }
        if (bara || onPallet) w.m_nPickedTotal += w.m_nCount;
    }
    if (!w.m_strPickedBaraCountVar.IsEmpty())
        w.GetParameters().SetInt(w.m_strPickedBaraCountVar, (bara || onPallet) ? picked : 0);
    return Finish(w, flag);
}

// "REPLENISH_SUPPLY": a dandumi stock supplies the cell (a load it gives is picked up); another
// stock refills the cell with the product.
int CompleteReplenishSupply(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    const Cell c = TargetCell(w);
    if (auto* dandumi = DynamicDownCast<CGLDandumiStock>(device)) {
        CGLElement* load = nullptr;
        if (dandumi->TakeLastPallet(c.bank, c.bay, &load) && load) w.AcceptLoad(load);
    } else if (auto* stock = DynamicDownCast<CGLStock>(device)) {
        stock->RequestJob4(c.bank, c.bay, c.level, w.m_strProductCode);
    }
    return Finish(w, flag);
}

// "RAISE_STOPPER", "RESET_CHUTE_FULL": the terminal's stopper is raised (with the work check set
// by the start half) or its chute-full state reset, at once. A target of another kind fails.
int CompleteTerminalWork(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (device) {
        auto* terminal = DynamicDownCast<CGLKVTTerminal>(device);
        if (!terminal) return Fail(flag);
        if (CGLInstructionListMan::IsKeywordFamily(w.m_strCommand, {"RAISE_STOPPER"}))
            terminal->FinishRaiseStopper(w.m_bWorkCheck);
        else
            terminal->ResetChuteFull();
    }
    return Finish(w, flag);
}

// "DELIVER_LOCATION_XML": a carton of the order line, made from what the worker carries, is stored
// at the cell; the pieces it took leave the worker's loads.
int CompleteDeliverLocationXml(Worker& w, float*, int* flag) {
    CGLElement* device = w.FindDeviceByName(w.m_strTargetName);
    if (!device || !w.m_pOrderData) return Fail(flag);
    auto* stock = DynamicDownCast<CGLStock>(device);
    const Cell c = TargetCell(w);
    const int status = stock ? stock->GetLocationStatus(c.bank, c.bay, c.level) : 0;
    if (status == 0 || status == 4) return Wait(flag);
    const COrderData& order = *w.m_pOrderData;
    const CString unit = PackUnitToText(w.m_nPackUnit);
    CGLElement* carton = nullptr;
    if (!w.TakeCartonFromHeldLoad(order.GetProductID(), unit, w.m_nCount, w.m_nPackUnit, carton) || !carton)
        return Fail(flag);
    w.CopyOrderDataToLoad(carton, &order);
    if (!stock->PlaceLoadInCell(carton, c.bank, c.bay, c.level, 1)) {
        if (w.GetDocument()) w.GetDocument()->ScheduleDeletion(carton);
        return Wait(flag);
    }
    w.CountChildProducts(order.GetProductID(), unit, w.m_nCount);
    w.m_strSelectedLoadSummary = CGLInstructionListMan::BuildLoadSummary(carton);
    return FinishEmptied(w, flag);
}

// ---- Lifters ---------------------------------------------------------------------------------------

// The floor of the "Floor" text: it ends with "F"; every "F" removed, its leading number. -1
// for a text without the final "F".
int LifterFloor(const CString& text) {
    if (text.IsEmpty() || text[text.GetLength() - 1] != 'F') return -1;
    CString digits = text;
    digits.Remove('F');
    int floor = 0;
    std::sscanf(digits.c_str(), "%d", &floor);
    return floor;
}

// "DELIVER_TO_LIFTER": the load in hand (Mode 0), the first load on the cart in hand (Mode 1) or
// the top of the carried stack goes onto the lift's platform standing at the floor.
int CompleteDeliverToLifter(Worker& w, float*, int* flag) {
    auto* lifter = DynamicDownCast<CGLLifter>(w.FindDeviceByName(w.m_strTargetName));
    const int floor = LifterFloor(w.m_strTargetFloor);
    if (!lifter || floor < 0) return Fail(flag);
    if (CGLElement* held = w.GetLoad()) {
        const int mode = w.m_nFromChildLevel;
        if (mode == 0) {
            if (!lifter->PutLoad(held, floor, 0)) {
                *flag = 0;
                return kCannotNow;
            }
            w.SetLoad(nullptr);
            return FinishEmptied(w, flag);
        }
        if (mode != 1) return Fail(flag);
        CObList& cart = *held->GetChildList();
        if (cart.IsEmpty()) return Fail(flag);
        auto* first = static_cast<CGLElement*>(cart.GetHead());
        if (!lifter->PutLoad(nullptr, floor, 1) || !lifter->PutLoad(first, floor, 0)) {
            *flag = 0;
            return kCannotNow;
        }
        cart.RemoveValue(first);
        w.LogCurrentInstruction();
        return Finish(w, flag);
    }
    CObList& carried = *w.GetChildList();
    if (carried.IsEmpty()) return Fail(flag);
    auto* top = static_cast<CGLElement*>(carried.RemoveTail());
    if (!lifter->PutLoad(top, floor, 0)) {
        carried.AddTail(top);
        *flag = 0;
        return kCannotNow;
    }
    return FinishEmptied(w, flag);
}

// The first load on the pallet (or other load) standing on the lift at the floor, taken out of it;
// null when the lift has nothing ready there.
CGLElement* TakeFromPalletOnLifter(CGLLifter* lifter, int floor) {
    CGLElement* pallet = lifter->GetLoad();
    if (!pallet || !lifter->IsLoadReady(floor)) return nullptr;
    for (CObList* list : {pallet->GetChildList(), pallet->GetChildList2()})
        if (!list->IsEmpty()) {
            auto* load = static_cast<CGLElement*>(list->RemoveHead());
            load->SetParent(nullptr);
            return load;
        }
    return nullptr;
}

// "PICKUP_FROM_LIFTER", "PICKUP_FROM_PALLET_ON_LIFTER": the load of the floor (or from the pallet
// on it) goes on top of the carried stack, or into the load in hand.
int CompletePickupFromLifter(Worker& w, float*, int* flag) {
    auto* lifter = DynamicDownCast<CGLLifter>(w.FindDeviceByName(w.m_strTargetName));
    const int floor = LifterFloor(w.m_strTargetFloor);
    if (!lifter || floor < 0) return Fail(flag);
    const bool fromPallet = CGLInstructionListMan::IsKeywordFamily(w.m_strCommand, {"PICKUP_FROM_PALLET_ON_LIFTER"});
    CGLElement* pallet = lifter->GetLoad();
    CGLElement* load = fromPallet ? TakeFromPalletOnLifter(lifter, floor) : lifter->TakeLoad(floor);
    if (!load) {
        *flag = 0;
        return kCannotNow;
    }
    w.LogCurrentInstruction();
    if (CGLElement* held = w.GetLoad()) {
        if (!held->AcceptLoad(load)) {
            // Refused: the load goes back where it was taken from.
            if (fromPallet) {
                pallet->GetChildList()->AddHead(load);
                load->SetParent(pallet);
            } else {
                lifter->PutLoad(load, floor, 0);
            }
            return Fail(flag);
        }
        return Finish(w, flag);
    }
    load->SetPosition(0.0f, w.m_fStackHeight, 0.0f);
    float angle = std::fmod(load->GetYRotation() + 180.0f, 360.0f);
    if (angle < 0.0f) angle += 360.0f;
    load->SetYRotation(angle);
    w.m_fStackHeight += load->GetHeight();
    load->SetParent(&w);
    load->SetStatusValue(0);
    w.GetChildList()->AddTail(load);
    return Finish(w, flag);
}

const CGLInstructionListMan::CompletionEntry kLocationCarryCompletions[] = {
    {"PICKUP_LOCATION", &CompletePickupLocation},
    {"PICKUP_LOCATION_WITH_TIME_LOG", &CompletePickupLocation},
    {"PICKUP_LOCATION_WITH_LABELING", &CompletePickupLocationLabeling},
    {"LOAD_LOCATION", &CompleteLoadLocation},
    {"LOAD_LOCATION_WITH_TIME_LOG", &CompleteLoadLocation},
    {"UNLOAD_LOCATION", &CompleteUnloadLocation},
    {"UNLOAD_LOCATION_WITH_TIME_LOG", &CompleteUnloadLocation},
    {"DELIVER_LOCATION", &CompleteDeliverLocation},
    {"DELIVER_LOCATION_WITH_TIME_LOG", &CompleteDeliverLocation},
    {"DELIVER_LOCATION2", &CompleteDeliverLocation2},
    {"DELIVER_LOCATION_SELECTION", &CompleteDeliverLocationSelection},
    {"DELIVER_LOCATION_SELECTION_WITH_TIME_LOG", &CompleteDeliverLocationSelection},
    {"DELIVER_LOCATION_CHECK_LAST_ONE", &CompleteDeliverLocationCheckLastOne},
    {"DELIVER_LOCATION_CHECK_LAST_ONE_WITH_TIME_LOG", &CompleteDeliverLocationCheckLastOne},
    {"DELIVER_CHECK_LAST_ONE", &CompleteDeliverCheckLastOne},
    {"DELIVER_CHECK_LAST_ONE_WITH_TIME_LOG", &CompleteDeliverCheckLastOne},
    {"DELIVER_AND_LOAD_CONTENTS_OF_PALLET", &CompleteDeliverContentsOfPallet},
    {"CHECK_LOCATION", &CompleteCheckLocation},
    {"GOTO_LOCATION", &CompleteGotoLocation},
    {"CHECK_INVENTORY", &CompleteCheckInventory},
    {"RAISE_STOPPER", &CompleteTerminalWork},
    {"RAISE_STOPPER_WITH_TIME_LOG", &CompleteTerminalWork},
    {"RESET_CHUTE_FULL", &CompleteTerminalWork},
    {"RESET_CHUTE_FULL_WITH_TIME_LOG", &CompleteTerminalWork},
    {"PICKUP_STOCK", &CompletePickupStock},
    {"PICKUP_STOCK_WITH_TIME_LOG", &CompletePickupStock},
    {"REPLENISH_SUPPLY", &CompleteReplenishSupply},
    {"REPLENISH_SUPPLY_WITH_TIME_LOG", &CompleteReplenishSupply},
    {"DELIVER_LOCATION_XML", &CompleteDeliverLocationXml},
    {"DELIVER_LOCATION_XML_WITH_TIME_LOG", &CompleteDeliverLocationXml},
    {"DELIVER_TO_LIFTER", &CompleteDeliverToLifter},
    {"DELIVER_TO_LIFTER_WITH_TIME_LOG", &CompleteDeliverToLifter},
    {"PICKUP_FROM_LIFTER", &CompletePickupFromLifter},
    {"PICKUP_FROM_LIFTER_WITH_TIME_LOG", &CompletePickupFromLifter},
    {"PICKUP_FROM_PALLET_ON_LIFTER", &CompletePickupFromLifter},
    {"PICKUP_FROM_PALLET_ON_LIFTER_WITH_TIME_LOG", &CompletePickupFromLifter},
};

}  // namespace

void CGLInstructionListMan::RegisterLocationCarryCompletions() {
    RegisterCompletions(kLocationCarryCompletions, int(std::size(kLocationCarryCompletions)));
}

// ---- Start halves ------------------------------------------------------------------------------------

void CGLInstructionListMan::RegisterLocationCarryInstructions() {
    for (const char* k : {"GOTO_LOCATION", "CHECK_LOCATION"})
        RegisterInstruction(k, &CGLInstructionListMan::HandleLocationCheck);
    RegisterKeywordFamilies({"PICKUP_LOCATION_XML"}, &CGLInstructionListMan::HandleOrderLocationPickup);
    RegisterKeywordFamilies({"DELIVER_LOCATION_XML"}, &CGLInstructionListMan::HandleOrderLocationDeliver);
}

int CGLInstructionListMan::HandleLocationCheck(CMessage* instruction, int* started) {
    if (!ResolveTargetDevice(instruction)) return 1;
    StartTimedWait(2, 0.0f);
    ClearStatusFlags(3);
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(m_strCommandArg4, bank, bay, level);
    if (m_strCommand == "CHECK_LOCATION") m_strProductCode = GetArgumentString(instruction, "ProductID", -1);
    ChooseStockLocation(m_pTargetDevice, bank, bay, level);
    GoToStockLocation(1, m_pTargetDevice, nullptr, instruction, bank, bay, level);
    *started = 1;
    return 0;
}

namespace {

// The order line of the instruction's "XMLData" variable, copied for the worker: the variable may
// be given another line while the worker walks. Null when the variable holds no order line.
std::shared_ptr<COrderData> TakeOrderLine(Worker& w, CMessage* instruction) {
    auto* order = DynamicDownCast<COrderData>(w.GetParameters().GetObject(instruction->GetString("XMLData")));
    if (!order) return nullptr;
    auto copy = std::make_shared<COrderData>(*order);
    copy->m_pOrderInfo = nullptr;
    copy->m_pSection = nullptr;
    return copy;
}

}  // namespace

int CGLInstructionListMan::HandleOrderLocationPickup(CMessage* instruction, int* started) {
    auto* line = DynamicDownCast<COrderData>(m_parameters.GetObject(instruction->GetString("XMLData")));
    m_pOrderData = TakeOrderLine(*this, instruction);
    if (!line || !m_pOrderData) return 1;
    const COrderData& order = *m_pOrderData;
    instruction->SetString("Device", order.GetFrom());
    const CString process = line->m_pOrderInfo ? line->m_pOrderInfo->GetProcessCode() : CString();
    if (process != "03") {
        instruction->SetString("Location", order.GetLocation());
    } else {
        // The pallet's location, as the stock pallet manager of the From text knows it.
        auto* manager = DynamicDownCast<CGLStockPalletManager>(FindDeviceByName(order.GetFrom()));
        CString location;
        if (!manager || !manager->FindLocationCode(order.GetBarCode(), location)) return 1;
        instruction->SetString("Location", location);
    }
    if (!ResolveTargetDevice(instruction)) return 1;
    m_nCount = GetArgumentInt(instruction, "Count", -1);
    m_strDestCode = GetArgumentString(instruction, "DestBarcode", -1);
    const int level = GetArgumentInt(instruction, "Level", -1);
    m_nToChildLevel = level < 2 ? 0 : level;
    m_strProductCode = order.GetProductID();
    m_nPackUnit = order.GetPickingPattern();
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    StartTimedWait(1, master ? master->GetUnitTime(m_strProductCode, m_nPackUnit, m_nPickingPenaltyMode) : 0.0f);
    if (HasTimeLogSuffix(m_strCommand)) {
        ClearStatusFlags(3);
        AppendInstructionLog(instruction, 1, {m_strCommandArg4});
    }
    int bank = 0, bay = 0, lev = 0;
    ParseBankBayLevel(m_strCommandArg4, bank, bay, lev);
    GoToStockLocation(1, m_pTargetDevice, nullptr, instruction, bank, bay, lev);
    *started = 1;
    return 0;
}

int CGLInstructionListMan::HandleOrderLocationDeliver(CMessage* instruction, int* started) {
    m_pOrderData = TakeOrderLine(*this, instruction);
    if (!m_pOrderData) return 1;
    const COrderData& order = *m_pOrderData;
    instruction->SetString("Device", order.GetTo());
    instruction->SetString("Location", order.GetLocation2());
    if (!ResolveTargetDevice(instruction)) return 1;
    m_nCount = GetArgumentInt(instruction, "Count", -1);
    CGLElement* carried = GetCarriedObject();
    if (!carried) return 1;
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(m_strCommandArg4, bank, bay, level);
    ChooseStockLocation(m_pTargetDevice, bank, bay, level);
    m_strProductCode = order.GetProductID();
    m_nPackUnit = order.GetPickingPattern();
    // The delivery takes the assort time of the unit.
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    StartTimedWait(2, master ? master->GetUnitAssortTime(m_strProductCode, m_nPackUnit, m_nPickingPenaltyMode) : 0.0f);
    if (HasTimeLogSuffix(m_strCommand)) {
        ClearStatusFlags(3);
        AppendInstructionLog(instruction, 2, {m_strCommandArg4});
    }
    GoToStockLocation(0, m_pTargetDevice, carried, instruction, bank, bay, level);
    *started = 1;
    return 0;
}
