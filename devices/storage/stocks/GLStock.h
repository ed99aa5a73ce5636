#pragma once
// CGLStock: the storage area of a warehouse, a thin floor plate that owns its racks. Every storage
// location is addressed by bank (one rack), bay and level. The stock keeps its racks as children
// in its own frame: they move and turn with it. It registers its plate as an area obstacle with the
// route planner of its floor, places the racks of a new rack combination, and keeps per-type
// defaults in the "Stock" section of the settings file.
//
// The location queries, the job requests and the item-level stock accounting are answered by the
// stock's own operations; the ones whose behaviour lives with the racks' cells answer plainly here
// (nothing found, nothing done) until the racks keep cells.
#include <functional>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"
#include "fw/String.h"

class CGLRack;
class CGotoAction;
class CJobInfo;
class CMessage;
class CPickingPatternInfo;
class CStringArrayObject;
class CPropertyPage;
struct ProfileTarget;

// One rack place written by CGLStock::LayOutRacks: the local position and whether the rack stands
// in its normal orientation (1) or turned by 180 degrees (0).
struct StockRackPlace {
    float x = 0.0f;
    float z = 0.0f;
    int orientation = 1;
};

// The plate rectangle registered with a floor's route planner.
struct StockObstacleRecord {
    int registered = 0;
    float corners[4][3] = {};
};

class CGLStock : public CGLElement {
    KX_DECLARE_SERIAL(CGLStock)
public:
    // The pallet fields of a shipping request (barcode, destination, sort code, purpose, batch and
    // sequence ids, depalletizing count, last of batch) given to the load.
    static void ApplyShipMessage(CGLElement* load, const CMessage& message);
    // The sequence id ("SeqID", for a purpose with any of the bits 0x02, 0x04, 0x08) and a
    // non-zero depalletize count ("m_nDepalltizeCount") of a ship order go to a pallet of either
    // kind; other loads keep neither.
    // Hands a job's sequence number and depalletize count to a pallet; a crane's second fork reads
    // its keys with the suffix "2".
    static void CopyShipSequence(CGLElement* load, const CMessage& message, const CString& suffix = CString());
    static constexpr const char* kTypeText = "Stock";
    static constexpr const char* kNamePrefix = "STOCK_";
    static constexpr int kRecordVersion = 17;

    CGLStock();
    CGLStock(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLStock() override;
    CGLStock(const CGLStock&) = delete;
    CGLStock& operator=(const CGLStock&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // After the element's record: the version (17) and the stock's fields; the racks are model
    // elements of their own and not part of it.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SetFloor(int floor) override;
    void SelectHeldObjects() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void AddJob(std::unique_ptr<CMessage> message) override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    float GetDimensionForKind(int kind, int which) override;
    float GetDimensionForKind2(int op, int kind, float value) override;
    void SetLength(float v) override { m_fStockLength = v; }
    void SetWidth(float v) override { m_fStockWidth = v; }
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetJobText() override { return m_strJobRequestGroup; }
    CString GetLocationName() override { return m_strWorkingArea; }
    int GetStockMember() override { return m_bForkAccessLimit; }
    bool IsSteppable() override { return true; }  // its step scans the cells and the ship jobs
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    bool IsStockKind() override { return true; }
    void RemoveReference(CGLElement* element) override;
    int RemoveStockObjects(CObList* list) override;
    int RemoveStockObject(CObject* object) override;
    int ContainsStockObject(CObject* object) override;
    int FindInElementList(CGLElement* element, int* index) override;
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    int ChildPointFromParent(CVect3f& p, CGLElement* child) override;
    int ChildPointFromParent2(CVect3f& p, int flag) override;
    void GetPosition(float* x, float* y, float* z) override;
    // The stock takes part in the views' outline pass, which registers its area obstacle.
    bool HasOutline() override { return true; }
    void DrawOutline(DrawingView* view) override;
    bool IsStockOfRacks() { return true; }
    // Takes a rack or a group in (1), refuses anything else (0).
    virtual int AddMember(CGLElement* element);
    // The locations of the stock, answered through the rack that holds them.
    bool IsValidLocation(int bank, int bay, int level) override;
    bool FindLocation(CString code, CString destination, CString unit, CString& location) override;
    bool FindLocationCode(CString text, CString& location) override;
    int GetCraneDestination(int* bank, int* bay, int* level) override;
    int FindRackForLoad(int* bank, int* bay, int* level) override;
    // The second location search: the racks in order, each asked for a free cell of its own.
    virtual int FindLocationInRacks(int* bank, int* bay, int* level);
    int StoreInRack(int bank, int bay, int level) override;
    int GetRackLocation(int* bank, int* bay, int* level) override;
    // The access limit of a location text: the rack's (its first load's, else its own), else the
    // stock's own cell access limit.
    int GetAccessCapacity(CString key, CGLElement* object) override;
    // Points of the rack's aisle and cells for face 1 of the location's rack.
    int PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    int GetLocationState(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    int TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) override;
    int SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) override;

    // ---- The stock's own operations, in their fixed order -------------------------------------
    virtual int CanUseCell(int bank, int bay, int level);
    virtual void ValidateParameters();
    // The rack count (1 and more) and the base span, span-cell and level counts (1 and more)
    // within what a record may hold, and the bay count they give: a sheet, a parameter or a
    // settings file asking for more gets the most racks and bays a stock takes.
    void BoundRackCounts();
    virtual int ToStockFrame(int flag, CGLElement* element);
    virtual int FindLoadLocation(CString barcode, CString* stockName, int* bank, int* bay, int* level);
    // The sum over the racks of their counts for the stock's working area.
    virtual int CountInWorkingArea(int a, int b, int c, int d);
    virtual int GetStreetAccessLimit() { return m_nStreetAccessLimit; }
    virtual int HasIOGroup(CString group);
    virtual CString GetRackGroup(int bank, int bay);
    // The point of the aisle group nearest by walk from the start to the target (two planned walks
    // a point; one point is taken without planning); its centre is written to x, z; null when
    // there is none or no point has both routes. clearance and closedFlag go to the planner.
    virtual CGLElement* ChooseEntrancePoint(CString group, float startX, float startZ, float targetX, float targetZ,
                                            float clearance, int closedFlag, float* outX, float* outZ);
    virtual CGLElement* ChooseExitPoint(CString group, float startX, float startZ, float targetX, float targetZ,
                                        float clearance, int closedFlag, float* outX, float* outZ);
    // The best pair of an exit point of the group and one of the given entrance points of another
    // device's aisle group (three walks a pair); the exit point's exit position is written to x, z
    // and the entrance point handed back.
    virtual CGLElement* ChooseExitTowards(CString otherName, CString group, float startX, float startZ, float targetX,
                                          float targetZ, float clearance, int closedFlag, float* outX, float* outZ,
                                          CObList* entrances, CGLElement** entrance);
    // The same from the given exit points of another group to an entrance point of the group; its
    // centre is written to x, z and the exit point handed back.
    virtual CGLElement* ChooseEntranceFrom(CString otherName, CString group, float startX, float startZ, float targetX,
                                           float targetZ, float clearance, int closedFlag, float* outX, float* outZ,
                                           CObList* exits, CGLElement** exit);
    virtual int StoreLoadAtLocation(CGLElement* load, int bank, int bay, int level);
    // ---- Case picking ------------------------------------------------------------------------------
    // What a case pick that took more than asked for hands on: the stock's name, the location text,
    // the barcode of the last case's carrier, the item, the last case's quantity and the surplus.
    using SurplusRecorder = std::function<void(const CString& stock, const CString& location, const CString& barcode,
                                               const CString& item, int caseQuantity, int surplus)>;
    // Takes whole cases of the item (chosen one by one as PickOneCase does) until their total
    // reaches the quantity; the cases leave their carriers for the result list. In the case modes
    // a total above the quantity is handed to the recorder.
    virtual void PickCases(int bank, int bay, int level, CObList* result, int unused1, CString mode, int depth,
                           CString containerCode, CString item, int unused2, int quantity, int* count, int* total,
                           const SurplusRecorder& recorder);
    // Takes the quantity of the item out of the cases chosen for it: one carton carries it all (the
    // cartons of the further cases are deleted through the document); null when no case was found.
    virtual void TakeProductQuantity(int bank, int bay, int level, CGLElement** load, CString mode, int depth,
                                     CString containerCode, CString item, int unused, int quantity, int* zero,
                                     int* total);
    // The cases for the quantity, taken out of one candidate list; the first case's location is
    // written out. Without a named location every case lies in the first case's cell.
    virtual int CollectCasesForPicking(int bank, int bay, int level, CString mode, CString caseCode,
                                       CString containerCode, int depth, CString item, int quantity, int* outBank,
                                       int* outBay, int* outLevel, CObList* result);
    // One case of the item near the location for the mode, with its location; null when none.
    virtual CGLElement* PickOneCase(int bank, int bay, int level, CString mode, CString caseCode,
                                    CString containerCode, int depth, CString item, int unused, int* outBank,
                                    int* outBay, int* outLevel);
    // The pallet of loose goods holding the fewest (but some) pieces of the item, taken out of the
    // list; null when none holds it.
    virtual CGLElement* ChooseBestCase(CString item, CObList* candidates);
    // A full folding container holding the item, taken out of the list: the first one standing in
    // a rack, else the one whose carrier holds the fewest loads; null when none qualifies.
    virtual CGLElement* ChooseBestOricon(CString item, CObList* candidates);
    // The cell's case whose quantity of the item is the smallest that covers the quantity, taken
    // out of the cell; null when none.
    virtual CGLElement* TakeCaseFromLocation(int bank, int bay, int level, CString item, int quantity);
    virtual void RefreshRacks();
    virtual void SetPalletsVisible(int visible);
    virtual int RequestJob6(CString item, int quantity, int bank, int bay, int level, int unused);
    // ---- Item records of the cells, forwarded to the rack of the location (0 without rack) -----
    // The virtual-stock record of the item: target, available, reorder point, requested flag.
    virtual int GetVirtualStock(int bank, int bay, int level, CString item, int* target, int* available,
                                int* reorderPoint, int* requested);
    virtual int SetCellStockRecord(int bank, int bay, int level, CString item, int target, int available,
                                   int reorderPoint, int requested);
    virtual int GetMissingQuantity(int bank, int bay, int level, CString item, int* missing);
    virtual int SetMissingQuantity(int bank, int bay, int level, CString item, int missing);
    virtual int ChangeMissingQuantity(int bank, int bay, int level, CString item, int change, int flag);
    // The virtual-stock figures of the carton page: target as maximum, available as count (the
    // reorder point and the requested flag follow); true when the cell has a record of the item.
    virtual int GetTemporaryStockInfo(int bank, int bay, int level, CString item, int* maximum, int* count,
                                      int* reorderPoint, int* requested);
    // Picks the quantity of the item from the cell; with a virtual-stock record of the item the
    // pick is booked: what the record lacks is booked missing, and a record at its reorder point
    // sends one picking request until the next store. The load carrying the goods, or null.
    virtual CGLElement* PickItems(int bank, int bay, int level, CString item, CString secondCode, int quantity,
                                  int* taken);
    // A stored item is booked: available becomes the cell's count up to the target, the reorder
    // request is pending no more, and with missing-product management the shortage shrinks.
    virtual void UpdateVirtualStock(int bank, int bay, int level, CString item);
    // The item codes a load brings: a carton its own, pallets those of their cartons and of their
    // pallets of loose goods, in list order, duplicates kept.
    virtual void CollectLoadItems(CGLElement* load, CStringList* out);
    virtual void SetVirtualStock(int flag);
    virtual void SetMissingProduct(int flag);
    virtual int GetFirstLocation(int* bank, int* bay, int* level);
    virtual int GetCellPoint2(int bank, int bay, int level, float* x, float* y, float* z);
    virtual int HasRackAtOffset(int value);
    // Put-away candidates of the location (bank and bay 0: every cell of every rack): the loads
    // whose barcode equals the code at depth 0, their contained loads of depth - 1 deeper.
    virtual int CollectCandidates2(int bank, int bay, int level, int depth, CString code, CObList* out);
    virtual int CollectCandidates(int bank, int bay, int level, int depth, CString code, CObList* out);
    virtual int CollectNearCandidates(int bank, int bay, int level, int depth, CString itemCode, CString containerCode,
                                      CObList* out);
    // Pieces of the item in the cell; count is set to 0 first and stays 0 without rack.
    virtual int GetCellQuantity(int bank, int bay, int level, CString code, int* count);
    // The first cell of the racks (in their order, bays and levels ascending) whose pallets of
    // loose goods hold at least count pieces of the item (at least one for a count below 1); 0 when
    // there is none.
    int FindCellHolding(const CString& item, int count, int* bank, int* bay, int* level);
    virtual void VirtualStockOn();
    virtual void VirtualStockOff();
    virtual void MissingProductOn();
    virtual void MissingProductOff();
    virtual int IsVirtualStock() { return m_bVirtualStock != 0; }
    virtual int IsMissingProduct() { return m_bMissingProduct != 0; }
    virtual int CountPalletsAt(int bank, int bay, int level);
    virtual int CountPalletsInBay(int bank, int bay);
    // Whether the stock keeps stock reports of that state for later; a plain stock keeps none.
    virtual int AcceptsReportState(CString state) { return 0; }
    // Queues a "REPORT_STOCK" for an occupied cell whose state the stock accepts (true); otherwise
    // the worker of that name is released at once (false).
    virtual int ReportStock(int bank, int bay, int level, CString state, CString worker);
    virtual void SetStockType(int type) { m_nStockType = type; }
    virtual void ApplyStockType();
    // Asks for the cell's empty pallet to be taken away (or marks it directly); with the report
    // flag the worker waits for the confirmation. True when a request was sent.
    virtual int RemoveEmptyPallet(int bank, int bay, int level, int report, CString worker);
    virtual int HasEmptyPalletAt(int bank, int bay, int level);
    virtual int GetCellLoadCount(int bank, int bay, int level, int flag, int* count);
    // Checks the loads of the cell out for the order: each load with the barcode (any load for an
    // empty one) and, where given, the destination and sorting code is shipped as a ship-pallet job
    // ships it (a request on "JobRequestConnect7" with the load, the order id as its sequence id).
    // Answers the number of loads shipped; 0 without a job manager on the port.
    virtual int CheckOutLocation(int bank, int bay, int level, CString orderId, CString barcode, CString destination,
                                 CString shiwake);
    // The rack's second approach route to the front of the bay, appended to the list.
    virtual int ApproachCellFace(float x, float z, int bank, int bay, CPtrList* route, float limit);
    virtual int AdoptRack(CGLRack* rack);
    virtual void GetNextRackPosition(float* x, float* z);
    virtual void SetJobRequestGroup(CString group) { m_strJobRequestGroup = group; }
    // Accessor pairs, in member order.
    virtual float GetStockLength() { return m_fStockLength; }
    virtual void SetStockLength(float v) { m_fStockLength = v; }
    virtual float GetStockHeight() { return m_fStockHeight; }
    virtual void SetStockHeight(float v) { m_fStockHeight = v; }
    virtual float GetStockWidth() { return m_fStockWidth; }
    virtual void SetStockWidth(float v) { m_fStockWidth = v; }
    virtual float GetStockGridWidth() { return m_fStockGridWidth; }
    virtual void SetStockGridWidth(float v) { m_fStockGridWidth = v; }
    virtual float GetRackSpace() { return m_fRackSpace; }
    virtual void SetRackSpace(float v) { m_fRackSpace = v; }
    virtual float GetRackCount() { return m_fRackCount; }
    virtual void SetRackCount(float v) { m_fRackCount = v; }
    virtual float GetRackCellLength() { return m_fRackCellLength; }
    virtual void SetRackCellLength(float v) { m_fRackCellLength = v; }
    virtual float GetRackCellHeight() { return m_fRackCellHeight; }
    virtual void SetRackCellHeight(float v) { m_fRackCellHeight = v; }
    virtual float GetRackCellWidth() { return m_fRackCellWidth; }
    virtual void SetRackCellWidth(float v) { m_fRackCellWidth = v; }
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float v) { m_fRackSeparation = v; }
    virtual float GetRackBarDiameter() { return m_fRackBarDiameter; }
    virtual void SetRackBarDiameter(float v) { m_fRackBarDiameter = v; }
    virtual float GetRackBeamHeight() { return m_fRackBeamHeight; }
    virtual void SetRackBeamHeight(float v) { m_fRackBeamHeight = v; }
    virtual float GetSpareFactor() { return m_fSpareFactor; }
    virtual void SetSpareFactor(float v) { m_fSpareFactor = v; }
    virtual int GetAreaNumber() { return m_nAreaNumber; }
    virtual void SetAreaNumber(int v) { m_nAreaNumber = v; }
    virtual int GetStockKubun() { return m_nStockKubun; }
    virtual void SetStockKubun(int v) { m_nStockKubun = v; }
    virtual int GetRackSpanCount() { return m_nRackSpanCount; }
    virtual void SetRackSpanCount(int v) { m_nRackSpanCount = v; }
    virtual int GetRackSpanCellCount() { return m_nRackSpanCellCount; }
    virtual void SetRackSpanCellCount(int v) { m_nRackSpanCellCount = v; }
    virtual int GetRackLevelCount() { return m_nRackLevelCount; }
    virtual void SetRackLevelCount(int v) { m_nRackLevelCount = v; }
    virtual int GetRackBayCount() { return m_nRackBayCount; }
    virtual void SetRackBayCount(int v) { m_nRackBayCount = v; }
    virtual int GetStockType() { return m_nStockType; }
    virtual int GetPassThrough() { return m_nPassThrough; }
    virtual void SetPassThrough(int v) { m_nPassThrough = v; }
    virtual CString GetJobRequestGroup() { return m_strJobRequestGroup; }
    virtual void SetJobRequestGroupText(CString group) { m_strJobRequestGroup = group; }
    virtual float GetRemoveEmptyValue() { return m_fRemoveEmptyValue; }
    virtual void SetRemoveEmptyValue(float v) { m_fRemoveEmptyValue = v; }
    virtual void SetWorkingArea(CString area) { m_strWorkingArea = area; }
    virtual void SetStreetAccessLimit(int limit) { m_nStreetAccessLimit = limit; }
    virtual int GetPalletsVisible() { return m_bPalletsVisible; }
    virtual void SetPalletsVisibleFlag(int v) { m_bPalletsVisible = v; }
    virtual int GetForkAccessLimit() { return m_bForkAccessLimit; }
    virtual void SetForkAccessLimit(int v) { m_bForkAccessLimit = v; }
    // A load left the location: the first queued removal report of it releases its worker.
    virtual int ConfirmRemoveEmptyPallet(int bank, int bay, int level);
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);

    // ---- Locations ----------------------------------------------------------------------------
    // The first non-group child whose bank is the bank and whose bays include the bay, or null.
    CGLElement* FindRackByBankBay(int bank, int bay);
    // The location status code (0-7) of the rack's cell; 0 without rack.
    int GetLocationStatus(int bank, int bay, int level);
    CObList* GetCellList(int bank, int bay, int level);
    // "%d-%d-%d", or a name and "-" before the three numbers; true with three numbers.
    static bool ParseLocationText(const CString& text, int* bank, int* bay, int* level);
    // A location to take a pallet from; "01-01-01" when the stock is all empty or all occupied.
    CString FindDefaultLocation(CString name);
    // Appends the location texts of the pallets of loose goods whose item code (kind 0) or
    // sequence id (kind 1) equals the text.
    void CollectItemLocations(int kind, CString text, CStringList* out);
    int InSameRackGroup(int bank1, int bay1, int bank2, int bay2);
    // A location for the goods: a candidate with room, else an empty one, else a container, else
    // a free cell. 1 with a location.
    int ChoosePutawayLocation(int bank, int bay, int level, CString mode, CString itemCode, CString containerCode,
                              double usableShare, double itemVolume, int cellLimit, int depth, int spare, int* outBank,
                              int* outBay, int* outLevel);
    // The first cell with room (limit 0: any) of the racks of the bank (0: every bank), or the
    // given bay and level. Non-zero with a location.
    int FindFreeLocation(int cellLimit, int bank, int bay, int level, int* outBank, int* outBay, int* outLevel);
    // The aisle group of the location's rack and the racks, points and devices of a group.
    int CollectGroupEntrancePoints(int bank, int bay, CObList* out);
    int GroupHasExitPoint(int bank, int bay);
    int GroupHasReadyRack(int bank, int bay);
    CGLElement* FindGroupEntrancePoint(CString group);
    void SetGroupStreetLimit(CString group, int value);
    void SetGroupForkLimit(CString group, int value);
    int CollectGroupPoints(CString group, CObList& out);
    int CollectGroupAttachments(CString group, CObList& out);
    int CollectGroupRacks(CString group, CObList& out);
    int GroupIsBusy(CString group);
    // The next rack after the last used one (rotating) of the bank (0: any) that finds and claims
    // a cell; it becomes the last used rack.
    int FindRackFromLast(int* bank, int* bay, int* level, int mode);
    // Every rack is emptied (its loads leave the document at once).
    void ResetRackCells();
    // World points in front of the bay where loads are taken out and put in (the two leading
    // values are not used); nothing is written without rack.
    int GetCellExitPoint(int unused1, int unused2, int bank, int bay, float* x, float* z);
    int GetCellEntrancePoint(int unused1, int unused2, int bank, int bay, float* x, float* z);
    // Takes pieces of the item from the location's pallets; the load carrying them, or null.
    CGLElement* PickLoadAt(int bank, int bay, int level, CString item, CString unit, CString ticket, int quantity,
                           int* taken);
    // The lamp of the location's cell lit in the colour, or back to the lamp-off colour (the rack
    // of the bank and bay does it; nothing without one).
    void LightOn(int bank, int bay, int level, float r, float g, float b);
    void LightOff(int bank, int bay, int level);
    int UpdateCellTexts(int bank, int bay, int level, const CStringList& texts, int* count, CString text);
    void SetRackValue(int value);
    // One line a location of every rack, with the working area in front.
    void ListRacks(CString text, CStringList& out, int mode);
    // The replenishment request for an emptied location on "JobRequestConnect4", with the item;
    // 1 when sent, 0 without a job manager on the port.
    virtual int RequestJob4(int bank, int bay, int level, CString item);
    // As RequestJob4, with a data row of the picking columns (the item in entry 8, the location
    // text in entry 3 of the column map of the manager's picking pattern) and job kind 2.
    virtual int RequestPickingJob(int bank, int bay, int level, CString item);
    // On "JobRequestConnect6": the item, the quantity, the data row (taken over; deleted without a
    // manager), a copy of the pattern when given, and job kind 1.
    virtual int RequestJob6WithData(int bank, int bay, int level, CString item, int quantity,
                                    CStringArrayObject* row, CPickingPatternInfo* pattern);

    // ---- Job requests and ship jobs -----------------------------------------------------------
    // The element's step, then the replenishment scan and the first ship job.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A load handed over: stored in its own cell or the next free one (1), refused (0).
    BOOL AcceptLoad(CGLElement* load) override;
    int StoreLoad(CGLElement* load, int bank, int bay, int level, int* deleteFlag);
    // Places the load in the cell by kind (the rack's StoreLoadOrGenerate: 1 onto the cell's pallet,
    // 2 onto its pallet of loose goods, 3 by itself) and sends the store's follow-up request by
    // kind; non-zero when placed. The load's position is reset first.
    int PlaceLoadInCell(CGLElement* load, int bank, int bay, int level, int kind);
    // The element's store at a location: the cell placement by kind.
    int FindProductLocation(CGLElement* load, int* bank, int* bay, int* level, int kind) override {
        return load && bank && bay && level ? PlaceLoadInCell(load, *bank, *bay, *level, kind) : 0;
    }
    // The next location holding the product for the picking type: the cell of the case that a
    // pick by the type (PickOneCase, no location named) would take first, the case left where it
    // is. The count is not used: the pick there takes what the cell gives and the worker goes on
    // to the next such location for the rest. 1 with the location written out; 0 when no case of
    // the stock holds the product.
    int FindProductLocation(CString pickingType, CString containerCode, int depth, CString productCode, int count,
                            int* bank, int* bay, int* level);
    // Hands out the first load of the cell (a removal report of it is confirmed); null when none.
    CGLElement* TakeLoadFromCell(int bank, int bay, int level);
    // Every empty cell not yet requested gets one request on the port.
    void RequestReplenishment(CString port);
    // The rack took the last load out of the cell: its request mark goes and the scan runs.
    void OnCellEmptied(int bank, int bay, int level);
    // The first "SHIP_PALLET" job of the job list is served (sent or dropped).
    void ShipRequestedPallets(CString port);
    void RequestStockJob(CGLElement* load, int bank, int bay, int level, CString barcode, CString destination,
                         CString item);
    void RequestStockJobsAt(int bank, int bay, int level, CString barcode, CString destination, CString item);
    void RequestJobsForDestination(CString destination, CString item);
    void QueueProducts(CString item, int count);
    // Every location whose first load goes to the route is marked and, with a device on
    // "JobRequestConnect3", requested; a non-empty text becomes the request's batch id.
    void ShipLoadsForRoute(const CString& route, const CString& text);
    // The locations of the pallets of loose goods of the racks whose group text (mode 0) or
    // sequence id (mode 1) is the key, rack by rack.
    void CollectLocationsByKey(int mode, const CString& key, CStringList& out);

    // ---- Geometry of the racks ----------------------------------------------------------------
    int AdoptElements(int flag, CGLElement* element);
    int ContainsChild(CGLElement* element, int* index);
    int FindChild(CGLElement* element, int* index);
    int ReleaseElements(int flag, CObList* list);
    // The point of a child in the stock's frame to world (1), or through the element base's own
    // conversion for an element that is no child (0).
    int ChildToWorld(CVect3f& p, CGLElement* element);
    // A world point into the stock's frame; 1 for a child or without element, 0 otherwise.
    int PointToStock(CVect3f& p, CGLElement* element);
    int PointToStock2(CVect3f& p, int flag);
    // Registers the plate with the route planner of the stock's floor, then every rack's own.
    StockObstacleRecord* RegisterObstacles();
    // World point of the centre of the basic rack block.
    void GetBlockCentre(float* x, float* y, float* z);
    void GetFirstRackPosition(float* x, float* z, float xSign, float zSign, float edge, CGLElement* firstRack);
    // Places the racks of a rack combination: the first rack's place is written to x0, z0 and
    // n x m - 1 places to buffer (which holds that many). Answers type - 3 for an unknown type.
    int LayOutRacks(float* x0, float* z0, int n, int m, float xSpace, float zSpace, float between, float edge,
                    StockRackPlace* buffer, int type, int order);
    // The stock's plate corners in world coordinates, from its placement chain.
    void PlateCornersToWorld(float corners[4][3]);
    // The local point of the stock in world coordinates, from its placement chain.
    void LocalToWorldPoint(float x, float y, float z, float* outX, float* outY, float* outZ);

    // ---- Further queries ----------------------------------------------------------------------
    CObList& GetRackList() { return m_lstLinks1; }
    CObList& GetJobList() { return m_lstJobs; }
    CStringList& GetProductQueue() { return m_lstProductQueue; }
    int GetStockVersion() const { return m_nStockVersion; }
    int GetBankCount() const { return m_nBankCount; }
    // A member rack was given another bank number after its adoption: the bank count covers it.
    void NoteRackBank(int bank) {
        if (bank > m_nBankCount) m_nBankCount = bank;
    }
    int GetBaseSpanCount() const { return m_nBaseSpanCount; }
    void SetBaseSpanCount(int v) { m_nBaseSpanCount = v; }
    int GetBaseSpanCellCount() const { return m_nBaseSpanCellCount; }
    void SetBaseSpanCellCount(int v) { m_nBaseSpanCellCount = v; }
    int GetBaseLevelCount() const { return m_nBaseLevelCount; }
    void SetBaseLevelCount(int v) { m_nBaseLevelCount = v; }
    int GetBaseBayCount() const { return m_nBaseBayCount; }
    int GetRemoveEmptyDirect() const { return m_bRemoveEmptyDirect; }
    void SetRemoveEmptyDirect(int v) { m_bRemoveEmptyDirect = v; }
    int GetAutoGenerate() const { return m_nAutoGenerate; }
    void SetAutoGenerate(int v) { m_nAutoGenerate = v; }
    CString GetWorkingArea() const { return m_strWorkingArea; }
    int GetLocationMasterValue1() const { return m_nLocationMasterValue1; }
    int GetLocationMasterValue2() const { return m_nLocationMasterValue2; }
    int GetStockSpare1() const { return m_nSpare1; }
    int GetStockSpare2() const { return m_nSpare2; }
    void SetStockSpares(int a, int b) { m_nSpare1 = a, m_nSpare2 = b; }
    CString GetLastRack() const { return m_strLastRack; }
    void SetLastRack(const CString& name) { m_strLastRack = name; }
    int IsFrameStale() const { return m_bFrameStale; }
    void MarkFrameStale() { m_bFrameStale = 1; }
    const StockObstacleRecord& GetObstacleRecord() const { return m_obstacle; }

    // The location-kind page a derived stock adds to its open sheet (made once, owned by the stock
    // while the sheet is open); null without an open sheet.
    CPropertyPage* AddLocationMasterPage();

protected:
    // Pushes each location-master value that differs from the stored one to every rack.
    void ApplyLocationMasterPage();
    void SyncDefaultKeys(const ProfileTarget& target);
    // The keys of the plate's and the rack cells' sizes, the first of the stock's key list.
    void SyncSizeKeys(const ProfileTarget& target);
    // The racks of the child list (groups skipped).
    void ForEachRack(const std::function<void(CGLRack*)>& f);
    // Every child that is not a group.
    void ForEachNonGroupChild(const std::function<void(CGLElement*)>& f);
    // The rack of the location (a CGLRack), or null.
    CGLRack* RackAt(int bank, int bay);
    // The first rack (child order) whose search finds a cell gives it and its bank; 0 when none.
    int FirstRackCell(int* bank, int* bay, int* level, int (CGLRack::*search)(int*, int*));
    // One trial walk of the point choice: planned on the floor's planner; its length, or < 0
    // when the planner found no route.
    double TrialWalk(float fromX, float fromZ, float toX, float toZ, float clearance, int closedFlag, int kind,
                     const CString& name1, const CString& group1, const CString& name2, const CString& group2);
    // A new request of the stock for the location (about the load, named as its text, when given),
    // handed to the port's job manager after the fill; 0 (and nothing made) without a manager.
    int SendStockRequest(const CString& port, int bank, int bay, int level,
                         const std::function<void(CJobInfo&)>& fill = nullptr, CGLElement* load = nullptr);
    // The best pair of exit and entrance points by the three walks; null when none has all three.
    bool ChooseBestPair(CObList& exits, CObList& entrances, const CString exitPair[2], const CString entrancePair[2],
                        float startX, float startZ, float targetX, float targetZ, float clearance, int closedFlag,
                        CGLElement** exit, CGLElement** entrance);

    int m_nStockVersion = kRecordVersion;
    float m_fStockLength = 15.1f;
    float m_fStockHeight = 0.02f;
    float m_fStockWidth = 15.1f;
    float m_fStockGridWidth = 1.0f;
    float m_fRackSpace = 1.0f;
    float m_fRackCount = 1.0f;
    int m_nBankCount = 0;
    int m_nAreaNumber = 0;
    int m_nStockKubun = 0;
    int m_nBaseSpanCount = 3;
    int m_nBaseSpanCellCount = 4;
    int m_nBaseLevelCount = 3;
    int m_nBaseBayCount = 12;
    float m_fRackCellLength = 1.1f;
    float m_fRackCellHeight = 1.1f;
    float m_fRackCellWidth = 1.1f;
    float m_fRackSeparation = 2.2f;
    float m_fRackBarDiameter = 0.05f;
    float m_fRackBeamHeight = 0.275f;
    float m_fSpareFactor = 1.0f;
    int m_nRackSpanCount = 3;
    int m_nRackSpanCellCount = 4;
    int m_nRackLevelCount = 3;
    int m_nStockType = 0;
    int m_nRackBayCount = 12;
    CObList m_lstJobs{10};  // owned messages
    int m_bRemoveEmptyDirect = 0;
    float m_fRemoveEmptyValue = 5.0f;
    int m_nPassThrough = 1;
    int m_nSpare1 = 0, m_nSpare2 = 0;
    int m_bVirtualStock = 0;
    int m_bMissingProduct = 0;
    int m_nAutoGenerate = 0;
    int m_bPalletsVisible = 1;
    int m_bForkAccessLimit = 1;
    CString m_strWorkingArea;
    int m_nStreetAccessLimit = 0;
    int m_nLocationMasterValue1 = 0, m_nLocationMasterValue2 = 17;
    CString m_strJobRequestGroup;
    CStringList m_lstProductQueue{10};
    CString m_strLastRack;

    // The values the open sheet compares with, and the sheet's text of the street access limit.
    int m_nOldStockType = 0, m_bOldPalletsVisible = 1, m_nOldAutoGenerate = 0;
    int m_bOldVirtualStock = 0, m_bOldMissingProduct = 0;
    CString m_strStreetAccessLimitText;
    // The location-master page of the open sheet (derived stocks add it), owned while open.
    CPropertyPage* m_pLocationMasterPage = nullptr;

    CLocalMatrixCalculator m_localMatrix;
    int m_bFrameStale = 1;
    StockObstacleRecord m_obstacle;
};
