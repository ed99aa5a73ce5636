// The stock's item accounting per cell: the virtual-stock and missing-product records of the
// racks, picks booked against them with their reorder request, and stores that refill them.
#include <algorithm>

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"

int CGLStock::GetVirtualStock(int bank, int bay, int level, CString item, int* target, int* available,
                              int* reorderPoint, int* requested) {
    // RackAt picks the rack by bank and bay. If there is none, the outputs are not written, so
    // callers set their variables to zero beforehand.
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetVirtualStock(bay, level, item, target, available, reorderPoint, requested) : 0;
}

int CGLStock::SetCellStockRecord(int bank, int bay, int level, CString item, int target, int available,
                                 int reorderPoint, int requested) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->SetVirtualStock(bay, level, item, target, available, reorderPoint, requested) : 0;
}

int CGLStock::GetMissingQuantity(int bank, int bay, int level, CString item, int* missing) {
    CGLRack* rack = RackAt(bank, bay);
    return rack ? rack->GetMissingProductQuantity(bay, level, item, missing) : 0;
}

int CGLStock::SetMissingQuantity(int bank, int bay, int level, CString item, int missing) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    // The 1 returned afterwards means that a rack was found; it says nothing about the item having
    // had a record before.
    rack->SetMissingProductQuantity(bay, level, item, missing);
    return 1;
}

int CGLStock::ChangeMissingQuantity(int bank, int bay, int level, CString item, int change, int flag) {
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return 0;
    // The change is signed: picks pass a positive shortage with flag 0, and UpdateVirtualStock
    // passes a negative amount with flag 1.
    rack->AddMissingProductQuantity(bay, level, item, change, flag);
    return 1;
}

int CGLStock::GetTemporaryStockInfo(int bank, int bay, int level, CString item, int* maximum, int* count,
                                    int* reorderPoint, int* requested) {
    // An alias of GetVirtualStock under other names: maximum receives the target and count the
    // available quantity.
    return GetVirtualStock(bank, bay, level, item, maximum, count, reorderPoint, requested);
}

CGLElement* CGLStock::PickItems(int bank, int bay, int level, CString item, CString secondCode, int quantity,
                                int* taken) {
    *taken = 0;
    CGLRack* rack = RackAt(bank, bay);
    if (!rack) return nullptr;
    int target = 0, available = 0, reorderPoint = 0, requested = 0;
    // Without virtual stock, or without a record for this item in the cell, the pick goes straight
    // to the rack and no shortage or reorder is booked.
    if (!m_bVirtualStock || !rack->GetVirtualStock(bay, level, item, &target, &available, &reorderPoint, &requested))
        return rack->PickItemsFromCell(bay, level, item, secondCode, quantity, taken);

    CGLElement* picked = nullptr;
    // With nothing available the rack is not asked at all: the whole quantity is booked as
    // missing, taken stays 0 and null is returned.
    if (available == 0) {
        ChangeMissingQuantity(bank, bay, level, item, quantity, 0);
    } else {
        picked = rack->PickItemsFromCell(bay, level, item, secondCode, quantity, taken);
        // The shortage is measured against the record, not against what the rack handed out: 5
        // wanted with 3 available books 2 as missing.
        if (available < quantity) ChangeMissingQuantity(bank, bay, level, item, quantity - available, 0);
    }
    int count = 0;
    GetCellQuantity(bank, bay, level, item, &count);
    const int left = available - *taken;
    // The job request stands last in the condition, so it is sent only at or below the reorder
    // point and with none pending. With 10 available, 4 taken and a reorder point of 6, left is 6
    // and a request goes out. If no manager is linked, requested stays 0 and the next pick tries
    // again.
    if (reorderPoint >= left && requested == 0 && RequestPickingJob(bank, bay, level, item)) requested = 1;
    rack->SetVirtualStock(bay, level, item, target, left, reorderPoint, requested);
    return picked;
}

void CGLStock::UpdateVirtualStock(int bank, int bay, int level, CString item) {
    int target = 0, available = 0, reorderPoint = 0, requested = 0;
    GetVirtualStock(bank, bay, level, item, &target, &available, &reorderPoint, &requested);
    int count = 0;
    GetCellQuantity(bank, bay, level, item, &count);
    // The recounted quantity is capped at the target: with a target of 20, a count of 25 is stored
    // as 20 and a count of 12 as 12. A negative count is also replaced by the target.
    available = (count >= target || count < 0) ? target : count;
    // The final 0 clears the requested mark, which lets PickItems send a new reorder after this
    // refill.
    SetCellStockRecord(bank, bay, level, item, target, available, reorderPoint, 0);
    if (!m_bMissingProduct) return;
    int missing = 0;
    GetMissingQuantity(bank, bay, level, item, &missing);
    // The reduction is limited by both figures, so a refill never takes off more than is missing:
    // 7 missing and 5 available give a change of -5.
    ChangeMissingQuantity(bank, bay, level, item, -std::min(missing, available), 1);
}

void CGLStock::CollectLoadItems(CGLElement* load, CStringList* out) {
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) {
        out->AddTail(carton->GetLoadText());
        return;
    }
    // Other kinds of load contribute no texts, so storing them refreshes no virtual-stock record.
    if (!DynamicDownCast<CGLPalletOfBara>(load) && !DynamicDownCast<CGLPallet>(load)) return;
    for (CObList* list : {load->GetChildList(), load->GetChildList2()})
        for (CObject* o : *list) {
            // A bara pallet standing on a pallet is opened recursively; other children are passed
            // over.
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o)) out->AddTail(carton->GetLoadText());
            else if (DynamicDownCast<CGLPalletOfBara>(o)) CollectLoadItems(static_cast<CGLElement*>(o), out);
        }
}

int CGLStock::CountInWorkingArea(int a, int b, int c, int d) {
    int sum = 0;
    ForEachRack([&](CGLRack* rack) { sum += rack->CountInWorkingArea(m_strWorkingArea, a, b, c, d); });
    return sum;
}
