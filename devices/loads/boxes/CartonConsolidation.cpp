/*
 * Merges equal cartons of a load list and then breaks each merged one into packs. The first pass
 * empties the list of cartons, gathering one per product in a side list; the second appends the
 * packs, which are therefore never merged again. Pallets stay in place and handle their own
 * cartons.
 */
#include "devices/loads/boxes/CartonConsolidation.h"

#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/LoadSupport.h"

void ConsolidateCartons(const CString& unit, CObList& list, CKorvexDoc* document) {
    CObList kept;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        // The position moves on before RemoveAt takes the entry out, so the walk goes on from a
        // valid one.
        CObject* o = list.GetNext(pos);
        if (auto* pallet = DynamicDownCast<CGLPallet>(o)) {
            pallet->ConsolidateChildCartons(unit);
            continue;
        }
        auto* carton = DynamicDownCast<CGLBoxOfCarton>(o);
        if (!carton) continue;
        list.RemoveAt(at);
        CGLBoxOfCarton* same = nullptr;
        for (CObject* k : kept)
            if (static_cast<CGLBoxOfCarton*>(k)->IsSameProduct(carton)) {
                same = static_cast<CGLBoxOfCarton*>(k);
                break;
            }
        if (!same) {
            kept.AddTail(carton);
            continue;
        }
        same->AddQuantity(carton->GetItemCount());
        DiscardLoad(carton, document);
    }
    for (CObject* k : kept) {
        auto* carton = static_cast<CGLBoxOfCarton*>(k);
        // Splitting must come before DiscardLoad, which may delete the carton at once.
        carton->SplitIntoPacks(unit, &list);
        DiscardLoad(carton, document);
    }
}
