/*
 * Sums order quantities per product into comma-separated text and gathers destinations for the
 * destination export. WriteProductTotals makes two tables of three section blocks; each block
 * fills a fresh map of maps, prints it and deletes the inner maps. Totals and destinations share
 * one walk over the sections, so both count the same lines. IsArrivalOrShipment is not applied
 * here: callers ask it before they export.
 */
#include <cstdlib>

#include "fw/String.h"
#include "wms/OrderData.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

namespace {

bool IsCountedSection(const COrderSection& section) {
    const CString kind = section.GetOrderKubun();
    // Compared as text, so a kind of "1" is not counted.
    return kind == "01" || kind == "03";
}

// Calls visit for every order line of the counted sections, lists in their ID order.
template <class Visit>
void ForEachCountedLine(const CObList& sections, Visit visit) {
    for (CObject* o : sections) {
        auto* section = static_cast<COrderSection*>(o);
        if (!section || !IsCountedSection(*section)) continue;
        for (const CString& id : section->GetListIDs()) {
            CObList* lines = section->GetOrderLines(id);
            if (!lines) continue;
            for (CObject* line : *lines)
                if (line) visit(*static_cast<COrderData*>(line));
        }
    }
}

CString KeyOfLine(const COrderData& line, int mode) {
    switch (mode) {
    case 0: return line.GetRoute();
    case 1: return line.GetBarCode();
    default: return line.GetDestination();
    }
}

} // namespace

BOOL COrderInfo::IsArrivalOrShipment() const {
    // GetPurpose returns a copy, so the stored text keeps its case: "Shipment" matches and stays
    // as written.
    CString purpose = GetPurpose();
    purpose.MakeLower();
    return purpose == "arrival" || purpose == "shipment";
}

void COrderInfo::AccumulateProductTotals(const CObList& sections, ProductTotals& totals, int mode) {
    ForEachCountedLine(sections, [&](const COrderData& line) {
        const CString key = KeyOfLine(line, mode);
        if (key.IsEmpty()) return;
        CMapStringToString*& products = totals[key.c_str()];
        // A key met for the first time has a null entry, which calls for its product map.
        if (!products) products = new CMapStringToString(10);
        const CString product = line.GetProductID();
        CString sum;
        // Sums are kept as text: a stored "3" and a line of 4 give "7". A product not seen before
        // starts from 0.
        const int before = products->Lookup(product.c_str(), sum) ? std::atoi(sum.c_str()) : 0;
        products->SetAt(product.c_str(), FormatString("%d", before + line.GetQuantity()));
    });
}

void COrderInfo::DeleteProductTotals(ProductTotals& totals) {
    for (POSITION pos = totals.GetStartPosition(); pos;) {
        CString key;
        CMapStringToString* products = nullptr;
        totals.GetNextAssoc(pos, key, products);
        delete products;
    }
    // The entries now point to deleted maps, so they must go too.
    totals.RemoveAll();
}

void COrderInfo::WriteSectionTotals(const char* kind, const CObList& sections, CString& text, int mode) {
    // Written before anything is summed, so a kind without counted lines still shows its name.
    text += CString("SectionName,") + kind + "\n";
    ProductTotals totals(10);
    AccumulateProductTotals(sections, totals, mode);
    for (POSITION pos = totals.GetStartPosition(); pos;) {
        CString key;
        CMapStringToString* products = nullptr;
        totals.GetNextAssoc(pos, key, products);
        for (POSITION p = products->GetStartPosition(); p;) {
            CString product, quantity;
            products->GetNextAssoc(p, product, quantity);
            // Rows follow the maps' own order, not a sorted one. Product P1 with a sum of 7 under
            // route R1 gives "R1,P1,7".
            text += FormatString("%s,%s,%s\n", key.c_str(), product.c_str(), quantity.c_str());
        }
    }
    DeleteProductTotals(totals);
}

void COrderInfo::WriteProductTotals(CString& text) const {
    struct Table {
        const char* heading;
        int mode;
    };
    static const Table kTables[] = {{"[ルート情報単位商品積算テーブル]", 0}, {"[バーコード情報単位商品積算テーブル]", 1}};
    for (const Table& table : kTables) {
        text += CString(table.heading) + "\n";
        text += "JobID," + GetID() + "\n";
        WriteSectionTotals("PickingSection", m_listPicking, text, table.mode);
        WriteSectionTotals("AssortSection", m_listAssort, text, table.mode);
        WriteSectionTotals("DepalletizeSection", m_listDepalletize, text, table.mode);
    }
}

void COrderInfo::CollectDestinations(CMapStringToString& destinations) const {
    // These are the same three lists that WriteProductTotals sums.
    for (const CObList* sections : {&m_listPicking, &m_listAssort, &m_listDepalletize})
        ForEachCountedLine(*sections, [&](const COrderData& line) {
            const CString destination = line.GetDestination();
            // The destination is its own key, so many lines naming it leave one entry.
            if (!destination.IsEmpty()) destinations.SetAt(destination.c_str(), destination);
        });
}
