/*
 * Answers read-only questions about a stock by walking its racks. The two load queries share one
 * walk over rack, bay and level, which hands every stored load to a callback and ends as soon as
 * the callback returns true. Counting returns false throughout to see all loads, while the barcode
 * search returns true at its first match. The bank check looks at the racks alone. Grouped
 * elements are skipped in every case.
 */
#include "devices/storage/stocks/StockShippingQueries.h"

#include <functional>

#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"

namespace {

// Every stored load of the stock's racks with its bank, bay and level, until the visitor answers
// true; true when it did.
bool VisitStoredLoads(CGLStock& stock, const std::function<bool(CGLElement*, int, int, int)>& visit) {
    for (CObject* o : stock.GetRackList()) {
        auto* child = static_cast<CGLElement*>(o);
        if (child->IsGroup()) continue;
        auto* rack = DynamicDownCast<CGLRack>(child);
        if (!rack) continue;
        const int firstBay = rack->GetStartBayNumber();
        // Bays follow the rack's own numbering: a start of 11 with 10 bays covers 11 to 20. Levels
        // start at 1, and a cell without a list is passed over.
        for (int bay = firstBay; bay < firstBay + rack->GetBayCount(); ++bay)
            for (int level = 1; level <= rack->GetLevelCount(); ++level)
                if (CObList* loads = rack->GetCellList(bay, level))
                    for (CObject* load : *loads)
                        if (visit(static_cast<CGLElement*>(load), rack->GetBank(), bay, level)) return true;
    }
    return false;
}

} // namespace

bool StockHasBank(CGLStock& stock, int bank) {
    for (CObject* o : stock.GetRackList()) {
        auto* child = static_cast<CGLElement*>(o);
        if (!child->IsGroup() && DynamicDownCast<CGLRack>(child) && child->GetBank() == bank) return true;
    }
    return false;
}

int CountStockUnits(CGLStock& stock, const CString& product, const CString& destination, const CString& route,
                    CStringList& locations) {
    int total = 0;
    VisitStoredLoads(stock, [&](CGLElement* load, int bank, int bay, int level) {
        // The route is always compared, so an empty route matches only loads without one, whereas
        // an empty destination accepts all.
        if (load->GetRouteText() != route) return false;
        if (!destination.IsEmpty() && load->GetDestination() != destination) return false;
        const int quantity = load->SumChildProducts(product, CString());
        if (quantity <= 0) return false;
        total += quantity;
        const CString text =
            FormatString("%s-%02d-%02d-%02d", stock.GetLocationName().c_str(), bank, bay, level);
        // Two loads of 4 and 6 units in one cell add 10 to the total but only one location text.
        if (!locations.Find(text)) locations.AddTail(text);
        return false;
    });
    return total;
}

// If several loads share the barcode, the first in rack, bay and level order is reported. The
// output arguments are written only on a match.
bool FindStockPalletLocation(CGLStock& stock, const CString& barcode, CString& area, int& bank, int& bay, int& level) {
    return VisitStoredLoads(stock, [&](CGLElement* load, int b, int y, int l) {
        if (load->GetBarcode() != barcode) return false;
        area = stock.GetLocationName();
        bank = b;
        bay = y;
        level = l;
        return true;
    });
}
