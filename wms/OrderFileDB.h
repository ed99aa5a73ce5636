#pragma once
// The model's order file database: order infos by order-file path (owned), the lists of order
// infos by purpose, and the quantity summaries by order ID (owned). Written into the model file.
#include <unordered_set>

#include "core/doc/DocumentData.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CKorvexDoc;
class COrderData;
class COrderInfo;
class COrderSection;
class CParametersOfILM;
class CXmlNode;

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

    // Reads one order file and keeps its order info under the path (replacing one held under it).
    // FALSE, after the reason's message, when the file cannot be read; the database then keeps
    // what it held.
    BOOL LoadOrderFile(const CString& path);
    // Appends every order info to the purpose list its Purpose names (any case); another Purpose
    // is reported and joins no list.
    void ClassifyByPurpose();
    // The order infos of each purpose, as classified (not owned by the lists).
    const CObList& GetInitializeList() const { return m_listInitialize; }
    const CObList& GetArrivalList() const { return m_listArrival; }
    const CObList& GetShipmentList() const { return m_listShipment; }
    const CObList& GetInventoryList() const { return m_listInventory; }
    const CObList& GetOptionList() const { return m_listOption; }
    // The lists the simulation master puts in time order in place.
    CObList& GetArrivalList() { return m_listArrival; }
    CObList& GetShipmentList() { return m_listShipment; }
    CObList& GetInventoryList() { return m_listInventory; }

    // The order info held under the path, or null; "\" and "/" count as one separator.
    COrderInfo* FindOrderInfo(const CString& path) const;
    // The first order info (map order) whose ID is exactly the text, or null.
    COrderInfo* FindOrderInfoByID(const CString& id) const;
    // Keeps the order info under the path as a read file would be kept (its file path becomes
    // the path, its summaries are built); refused (0, the info stays the caller's) when the path
    // is empty or already held or its ID is held.
    BOOL AddOrderInfo(const CString& path, COrderInfo* info);
    // The process code of the first order info with the ID; FALSE with an empty code when the ID
    // is empty or not held.
    BOOL GetProcessCode(const CString& id, CString& processCode) const;
    // The section holding the order list: in the order info of the ID, or with an empty ID in
    // every order info in turn (map order). Null when none holds it.
    COrderSection* FindSectionOfList(const CString& orderId, const CString& listId) const;
    // The order lines of that section's list (the section's own), or null.
    CObList* FindOrderLines(const CString& orderId, const CString& listId) const;
    // Hands the target variable a new list of copies of the order lines; FALSE when no such list.
    BOOL CopyOrderLines(const CString& orderId, const CString& listId, CParametersOfILM* target,
                        const CString& name) const;

    // ---- Exports (OrderFileDBExports.cpp) --------------------------------------------------------
    // The product totals of every arrival and shipment order (map order); nothing for others.
    void ExportProductTotals(CString& text) const;
    // The destination master: its header, then one row per destination of the arrival and
    // shipment orders, each once, with the model name and one time stamp.
    void ExportDestinationMaster(CString& text) const;

    // ---- Quantity summaries (OrderFileDBQuantities.cpp) ----------------------------------------
    // Counts the line as delivered and answers whether its destination and its route are complete.
    // A line whose order info is no longer held counts nothing and answers both complete.
    void RecordDelivery(COrderData* line, int* destinationComplete, int* routeComplete);
    // Adds the quantity to the done counts of (destination, product) and (route, product).
    BOOL AddDoneQuantity(const CString& id, const CString& destination, const CString& route,
                         const CString& productId, const CString& productIdExt, int quantity);
    // FALSE when some product of the destination (route) has a done count below its ordered count.
    BOOL IsDestinationComplete(const CString& id, const CString& destination) const;
    BOOL IsRouteComplete(const CString& id, const CString& route) const;
    // The quantities of the order lists going to "to" in the Man-OutOrder sections of the shipment
    // orders (only the sections of that sub device unless the device is empty).
    int SumShipmentQuantity(const CString& to, const CString& device) const;

private:
    BOOL ReadOrderFile(const CString& path, const CXmlNode& root);
    COrderInfo* ParseOrderInfo(const CXmlNode& root);
    void StoreOrderInfo(const CString& path, COrderInfo* info);
    BOOL IsComplete(const CString& id, int summary, const CString& key) const;
    // The three summaries of an order info (an object array; null entries for no sections).
    static CObject* BuildQuantitySummaries(const COrderInfo& info);
    // Deletes a summaries record with everything below it, each object once (deleted collects).
    static void DeleteQuantitySummaries(CObject* summaries, std::unordered_set<const CObject*>& deleted);
    // Read from a model file: takes what lies below the record; a part that another owner took
    // (a damaged file) is left to it and the archive is refused.
    static void ClaimQuantitySummaries(CArchive& ar, CObject* summaries);

    CKorvexDoc* m_pDocument = nullptr;
    CMapStringToOb m_mapOrderInfos{10};
    CObList m_listInitialize{10};
    CObList m_listArrival{10};
    CObList m_listShipment{10};
    CObList m_listInventory{10};
    CObList m_listOption{10};
    // Order ID to an object array of three summaries (or null entries): key text to product ID to
    // a pair of counts (ordered, done).
    CMapStringToOb m_mapSummaries{10};
    int m_nVersion = 1;
};
