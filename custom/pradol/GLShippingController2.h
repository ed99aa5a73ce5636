#pragma once
// CGLShippingController2: turns the shipping orders of the batch being worked into boxes. When its
// batch controller starts a batch, it walks the batch's order records in the shared shipping-order
// table and, for each, finds where the product is stocked (through the stock controller), which
// ship route and sorter chute it goes to and which linked stock product source makes its boxes,
// and has that source produce the order. It paces itself on the batch controller's reference batch
// and handles at most 30 orders per step.
#include <vector>

#include "custom/pradol/PradolController.h"
#include "wms/TabDataFile.h"

class CGLShootShiwake;
class CGLStockProductSource;
class CPradolBatchController;
class CPradolStockController;

class CGLShippingController2 : public CPradolController {
    KX_DECLARE_SERIAL(CGLShippingController2)
public:
    static constexpr int kOrdersPerStep = 30;

    // A route: its destination and two further elements (names resolved when the table is read;
    // null when not found) and the floor, area and level it serves.
    struct RouteRecord {
        CGLElement* destination = nullptr;
        CGLElement* element2 = nullptr;
        CGLElement* element3 = nullptr;
        int floorId = 0, areaId = 0, levelId = 0;
    };
    struct ClassRecord {
        int shippingClass = 0;
        int floorId = 0, areaId = 0, levelId = 0;
    };

    CGLShippingController2();
    ~CGLShippingController2() override;
    CGLShippingController2(const CGLShippingController2&) = delete;
    CGLShippingController2& operator=(const CGLShippingController2&) = delete;

    // The controller record (version and file names), int version (1; read back and ignored), the
    // record index, the batch, the group key, the source, sorter, batch controller and stock
    // controller (object references), the active flag and the reference links (int count, name and
    // element each). The tables are read again at the next initialisation.
    void Serialize(CArchive& ar) override;
    // The element's list less colours 2 and 3.
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    // Called by the batch controller's initialisation with itself: the links, the BatchData list
    // (more than five entries), the class table (entry 5) and the route table (entry 6), and every
    // linked source's shipping class.
    BOOL InitializeFromFiles(CPradolController* batchController) override;

    // A deleted partner is forgotten; the controller then acts as if it had never been linked.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;
    // An element a paste or a failed read deleted leaves the links, the route table and the map.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    virtual BOOL ReadBatchList(std::vector<CString>& paths);
    // The batch controller's reference batch as a number; 0 without one.
    virtual int GetReferenceBatchNo();
    // The stock controller and the sorter of the link map; FALSE (with an error event) without a
    // stock controller.
    virtual BOOL ConnectLinkedDevices();
    // The last route of the floor, area and level whose destination's chute range holds the
    // order's chute (any route of them without a destination, or while no chute is known).
    virtual RouteRecord* FindShipRoute(int floorId, int areaId, int levelId, const CString& batch,
                                       const CString& column4, const CString& column2);
    // Column 1 of the first class record of the ids; 1 when there is none.
    virtual int LookupShippingClass(int floorId, int areaId, int levelId);
    // The last linked source of the four ids, or null.
    virtual CGLStockProductSource* FindProductSource(int floorId, int areaId, int levelId, int entryId);
    virtual BOOL ReadClassTable(const CString& path);
    virtual BOOL ReadRouteTable(const CString& path);
    virtual void ClearClassTable() { m_ClassTable.clear(); }
    virtual void ClearRouteTable() { m_RouteTable.clear(); }
    // Every linked source notes the first load of its list.
    virtual void NotifySourcesBatchEnd();
    // Every linked source gets the shipping class of its ids.
    virtual void ApplySourceClasses();
    // The batch controller starts a batch: shipped from its first record on.
    virtual void SetBatch(CString batch);

    // The batch controller's current batch as a number (0 without one): how far the sources may
    // release.
    int GetCurrentBatchNumber();

    int GetRecordIndex() const { return m_nRecordIndex; }
    int IsActive() const { return m_bActive; }
    CString GetBatch() const { return m_strBatch; }
    CString GetGroupKey() const { return m_strGroupKey; }
    CGLStockProductSource* GetSource() const { return m_pSource; }
    CGLShootShiwake* GetSorter() const { return m_pSorter; }
    CPradolBatchController* GetBatchController() const { return m_pBatchController; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    const std::vector<RouteRecord>& GetRouteTable() const { return m_RouteTable; }
    const std::vector<ClassRecord>& GetClassTable() const { return m_ClassTable; }

private:
    // The tab-separated lines of a table file, comments and blank lines skipped; FALSE (with the
    // file-open event) when it cannot be read, FALSE for an empty path.
    BOOL ReadTableLines(const CString& path, std::vector<std::vector<CString>>& rows);
    void LogEvent(int level, int kind, const CString& text);
    // The batch's records are used up.
    void EndBatch();
    // One order record; false when the step is to end.
    bool ShipRecord(CTabDataFile::Row& record);

    int m_nRecordIndex = 0;
    int m_nSC2Version = 1;
    int m_bActive = 0;
    CString m_strBatch;
    CString m_strGroupKey;
    CGLStockProductSource* m_pSource = nullptr;
    CGLShootShiwake* m_pSorter = nullptr;
    CPradolBatchController* m_pBatchController = nullptr;
    CPradolStockController* m_pStockController = nullptr;
    std::vector<RouteRecord> m_RouteTable;
    std::vector<ClassRecord> m_ClassTable;
};
