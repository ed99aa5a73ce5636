/*
 * Passes each pending-pick call to the element's own class, trying CGLPallet before
 * CGLPalletOfBara; any other element yields null, false or no action.
 */
#include "devices/loads/pallets/PendingPickLists.h"

#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

CObList* GetPendingPickList(CGLElement* element) {
    if (auto* pallet = DynamicDownCast<CGLPallet>(element)) return pallet->GetPendingList();
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(element)) return bara->GetPendingList();
    return nullptr;
}

void SetPendingPickList(CGLElement* element, CObList* list) {
    if (auto* pallet = DynamicDownCast<CGLPallet>(element)) pallet->SetPendingList(list);
    else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(element)) bara->SetPendingList(list);
}

// Gives no sign when the element is of neither class, so a caller that must know has to check
// first.
void SetMissingPickComplete(CGLElement* element, int flag) {
    if (auto* pallet = DynamicDownCast<CGLPallet>(element)) pallet->SetMissingComplete(flag);
    else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(element)) bara->SetMissingComplete(flag);
}

bool AddPendingPickRows(CGLElement* element, CObList* list) {
    if (auto* pallet = DynamicDownCast<CGLPallet>(element)) {
        // The list pointer itself is handed over, so the caller must not delete it after this.
        pallet->AppendPendingList(list);
        return true;
    }
    if (auto* bara = DynamicDownCast<CGLPalletOfBara>(element)) {
        bara->AppendPendingList(list);
        return true;
    }
    return false;
}
