#pragma once
// The model's order file database: order infos by order-file path (owned), the lists of order
// infos by purpose, and the quantity summaries by order ID (owned). Written into the model file.
#include <map>

#include "fw/List.h"
#include "core/doc/DocumentData.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CKorvexDoc;
class COrderData;
class COrderInfo;

class COrderFileDB : public CDocumentData {
    KX_DECLARE_SERIAL(COrderFileDB)
public:
    COrderFileDB() { Init(); }
    ~COrderFileDB() override { Clear(); }
    COrderFileDB(const COrderFileDB&) = delete;
    COrderFileDB& operator=(const COrderFileDB&) = delete;

    // Version, arrival list, quantity-summary map, order-info map, initialize, inventory, option
    // and shipment lists. Reading ignores the version.
    void Serialize(CArchive& ar) override;

    void Init() { m_nVersion = 1; m_pDocument = nullptr; }
    void SetDocument(CKorvexDoc* doc) override { m_pDocument = doc; }
    void OnModelReset() override { Reset(); }
    void Reset() { Clear(); }
    // Deletes every order info and summary and empties the maps and lists.
    void Clear();
    int GetOrderInfoCount() const { return m_mapOrderInfos.GetCount(); }
    // The order info held under exactly this order-file path, or null.
    COrderInfo* FindOrderInfo(const CString& path) const;
    // Keeps the order info under the path (its file path becomes the path); refused (0, the info
    // stays the caller's) when the path is empty or already held. Stands in for reading an order
    // file until the file reader exists.
    BOOL AddOrderInfo(const CString& path, COrderInfo* info);
    // The order lines of the order list whose ID is the barcode: with a batch ID in the order
    // file of that ID, with an empty one in every order file in turn (in the map's order); its
    // sections are searched in section-list order. Null when no order file has such a list.
    const CObList* FindOrderLines(const CString& batchId, const CString& barcode) const;
    // The process code of the first order file (in the map's order) whose ID is exactly the id;
    // FALSE, and the code untouched, when none has it.
    BOOL FindProcessCode(const CString& id, CString& processCode) const;

private:
    CKorvexDoc* m_pDocument = nullptr;
    CMapStringToOb m_mapOrderInfos{10};
    CObList m_listInitialize{10};
    CObList m_listArrival{10};
    CObList m_listShipment{10};
    CObList m_listInventory{10};
    CObList m_listOption{10};
    CMapStringToOb m_mapSummaries{10};
    int m_nVersion = 1;

public:
    // ---- Assort reports (OrderFileDBAssortReport.cpp) ------------------------------------------
    // Reports one order line of an order file held here as assorted. assortFinished := 1 when
    // every line of that order file with the line's assort code has been reported, routeFinished
    // := 1 when every line with its route has; a line of no order file held here is not counted
    // and both flags are 0. The reports are kept for the run and forgotten with the order files.
    void ReportAssort(COrderData* line, int& assortFinished, int& routeFinished);

private:
    // The reports so far per order file: by assort code and by route.
    struct AssortReports {
        std::map<CString, int> byAssortCode;
        std::map<CString, int> byRoute;
    };
    std::map<const COrderInfo*, AssortReports> m_assortReports;
};
