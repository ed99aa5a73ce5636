/*
 * Serves the racks' cells with three functions that share no state and do not call each other:
 * each works on the list, document or parent it is handed.
 */
#include "devices/storage/racks/RackCellLoads.h"

#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

CGLElement* MakeCellPallet(int kind, int looseForm, CKorvexDoc* doc, CGLElement* parent) {
    CString name;
    const char* prefix = kind == 1 ? "PALLET_" : "PALLETOFBARA_";
    const int number = doc ? doc->MakeUniqueName(prefix, name) : 0;
    if (!doc) name = prefix;
    if (kind == 1) return new CGLPallet(0.0f, 0.0f, 0.0f, name, number, doc, parent);
    CGLElement* pallet = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, doc, parent);
    pallet->SetForm(looseForm);
    return pallet;
}

POSITION FindLeastHoldingLoad(CObList& list, const CString& code, int minimum, bool fromTail, bool zeroYields) {
    POSITION best = nullptr;
    int bestQuantity = 0;
    for (POSITION pos = fromTail ? list.GetTailPosition() : list.GetHeadPosition(); pos;) {
        POSITION here = pos;
        CObject* load = fromTail ? list.GetPrev(pos) : list.GetNext(pos);
        const int held = static_cast<CGLElement*>(load)->SumChildProducts(code, CString());
        if (held < minimum) continue;
        // With zeroYields, holdings of 0, 5 and 3 and a minimum of 0, the 0 is taken first, gives
        // way to 5, and 3 then beats 5.
        if (!best || held < bestQuantity || (zeroYields && bestQuantity == 0)) {
            best = here;
            bestQuantity = held;
        }
    }
    return best;
}

CGLElement* KeepFirstCarton(CObList& cartons, int taken, CKorvexDoc* doc) {
    if (cartons.IsEmpty()) return nullptr;
    // The head leaves the list, so the loop below meets only the others. Their entries stay in the
    // list, and without a document they point to deleted objects, which the caller must not
    // follow.
    auto* kept = static_cast<CGLElement*>(cartons.RemoveHead());
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(kept)) carton->SetQuantity(taken);
    for (CObject* o : cartons) {
        if (doc) doc->RemoveElement(static_cast<CGLElement*>(o), 1);
        else delete o;
    }
    return kept;
}
