/*
 * Walks both rack sides of a crane to total a product's stock or to find one pallet by barcode.
 * Both functions report banks as absolute numbers, shifting the crane's own bank by its start
 * number.
 */
#include "devices/cranes/CraneStockQueries.h"

#include "core/GLElement.h"
#include "devices/cranes/GLCrane.h"

int CountCraneStock(CGLCrane& crane, const CString& product, const CString& destination, const CString& route,
                    CStringList& locations) {
    int total = 0;
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : crane.GetRackSide(side)) {
            auto* pallet = static_cast<CGLElement*>(o);
            // The route must match even when it is empty, whereas an empty destination accepts
            // every pallet.
            if (pallet->GetRouteText() != route) continue;
            if (!destination.IsEmpty() && pallet->GetDestination() != destination) continue;
            const int quantity = pallet->SumChildProducts(product, CString());
            if (quantity <= 0) continue;
            total += quantity;
            // With a start number of 5, the crane's bank 2 is written as 06, since 2 + 5 - 1 = 6.
            const CString text = FormatString("%s-%02d-%02d-%02d", crane.GetLocationName().c_str(),
                                              pallet->GetBank() + crane.GetBankStartNumber() - 1, pallet->GetBay(),
                                              pallet->GetLevel());
            if (!locations.Find(text)) locations.AddTail(text);
        }
    return total;
}

// The first match wins, side 1 before side 2; without a match the out values are left untouched.
bool FindCranePalletLocation(CGLCrane& crane, const CString& barcode, CString& stock, int& bank, int& bay, int& level) {
    for (int side = 1; side <= 2; ++side)
        for (CObject* o : crane.GetRackSide(side)) {
            auto* pallet = static_cast<CGLElement*>(o);
            if (pallet->GetBarcode() != barcode) continue;
            stock = crane.GetLocationName();
            bank = pallet->GetBank() + crane.GetBankStartNumber() - 1;
            bay = pallet->GetBay();
            level = pallet->GetLevel();
            return true;
        }
    return false;
}
