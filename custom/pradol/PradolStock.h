#pragma once
// CPradolStock: the customer's storage block, parallel racks divided into spans of cells and
// levels; pairs of racks face a common aisle and stand back to back at the rack-back separation.
// Pallets are stored by bank (rack), bay (cell along the rack) and level; the stock form decides
// where a pallet goes (next free cell, fixed product locations, racks or rack halves per
// destination, multi pallets at their own cell). The stock owns its location array, and a location
// mapper of its own or the one of the movable stock it stands in.
#include <functional>
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/storage/locations/RackLocationMapper.h"
#include "devices/storage/locations/SimpleRackLocationArray.h"
#include "worker/motion/RoutePlanner.h"

class CMessage;
class CPradolDummyBox;
class CPradolMovableStock;
class CPradolMultiPallet;
class CPradolPallet;
struct CPradolProduct;

class CPradolStock : public CGLElement {
    KX_DECLARE_SERIAL(CPradolStock)
public:
    // Stock forms.
    enum Form : int { kFormStock = 0, kFormHiraoki = 1, kFormKarioki = 2, kFormHiraokiMix = 3, kFormStockMix = 4,
                      kFormKariokiMix = 5 };
    static constexpr int kRecordVersion = 11;
    // The longest line of a data file (the consolidated files one less).
    static constexpr int kDataLineLength = 255;

    CPradolStock();
    // A stock placed and named; with a parent it stands inside it (a unit of a movable stock).
    CPradolStock(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CPradolStock() override;
    CPradolStock(const CPradolStock&) = delete;
    CPradolStock& operator=(const CPradolStock&) = delete;

    // ---- Element slots -----------------------------------------------------------------------
    int Init() override;
    // The element record, then the stock's own (version 11): form, sizes, counts, walls, ids,
    // rack-back separation, level id, first level only, loading position, server, avoid collision,
    // move rest time and the location master records.
    void Serialize(CArchive& ar) override;
    // Every 5 s the first emptied pallet leaves a Stock, Karioki or Stock-mix stock. A stock
    // holding nothing sleeps until a pallet arrives.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void AfterCreate() override { UpdateLocationMapper(); }
    // A stock read from a file binds its own mapper to the document it now belongs to.
    void OnModelLoaded() override;
    bool HasOutline() override { return true; }
    // The document's route-obstacle pass: the stock's floor rectangle under its name.
    void DrawOutline(DrawingView* view) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void AddNamedLink2(CGLElement* element) override;
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    // A linked element that leaves the model leaves the link map (and the server link).
    bool ForgetDevice(CGLElement* element) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    // 1 taken, 0 refused (the load stays with its sender). Its place follows the stock form.
    BOOL AcceptLoad(CGLElement* load) override;

    // ---- Layout --------------------------------------------------------------------------------
    // Without a parent: a new mapper of its own, bound to the document and the stock's frame and
    // given the current dimensions and walls. Inside a movable stock: that stock's mapper. With a
    // parent of another kind nothing changes.
    virtual void UpdateLocationMapper();
    // Repairs the parameters: negative sizes back to their defaults, counts at least 1, bay count =
    // span count x span cell count, first level height = cell height x 0.25, at most one wall; the
    // sweep interval back to 5 s.
    virtual int Validate();
    // A new location array of the current size, with every stored pallet entered again (one that
    // finds no cell is logged and leaves the model).
    virtual void RebuildLocationArray();
    virtual CRackLocationMapper* GetLocationMapper() { return m_pLocationMapper; }
    CSimpleRackLocationArray* GetLocationArray() { return m_pLocationArray.get(); }
    // The worker's aisle points, through the location mapper (nothing without one).
    virtual void GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back);
    virtual void BuildRoute(float x, float z, int bank, int bay, CRackLocationMapper::RouteList& route, float limit,
                            int back);
    virtual void GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z);
    // Registers the local rectangle x0..x1, z0..z1 with the route planner of the stock's floor under
    // its name; the planner's record, null with avoid collision off or without a planner.
    virtual const CRoutePlanner::AreaObstacle* RegisterObstacle(float x0, float x1, float z0, float z1);

    // ---- Storage ---------------------------------------------------------------------------------
    // Stores the load at the cell: entered in the location array, at the stock's origin, turned
    // for its side of the aisle, a load of the stock.
    virtual void PlaceLoad(CGLElement* load, int bank, int bay, int level);
    // A pallet of count boxes of the product handed to the worker: a stored one of exactly that
    // count, else (count below 1) the stored one with the fewest boxes, else a new pallet filled
    // from the product's pallets with the fewest boxes first; null when the stock holds too few.
    virtual CGLElement* TakePallet(CGLElement* worker, CString code, int count);
    // A pallet put back into its cell (1); into a taken cell of a Hiraoki-mix stock its boxes go
    // onto a multi pallet of the product and the pallet leaves the model (1); else 0.
    virtual int ReturnPallet(CGLElement* pallet);
    // Takes the object out of the load list (or the previous-device list) without touching the
    // location array; *removed is 1 when it was there.
    virtual void DetachLoad(CGLElement* element, int* removed);
    // Drops the element from the named links and the two link lists; whether anything went.
    virtual int UnlinkElement(CGLElement* element);
    // The first stored load of exactly that location (a scan of the loads, not of the array).
    virtual CGLElement* GetLoadAt(int bank, int bay, int level);

    // The stock form: 0 Stock, 1 Hiraoki, 2 Karioki, 3 Hiraoki mix, 4 Stock mix, 5 Karioki mix.
    virtual int GetStockForm() { return m_nStockForm; }
    virtual void SetStockForm(int form) { m_nStockForm = form; }

    // ---- Data files (tab-separated Shift-JIS text) -----------------------------------------------
    // The lines of the file, each cut to at most maxLength bytes (never inside a character) and
    // without its line end; 0 with the path logged when it cannot be opened.
    virtual int OpenDataFile(std::vector<CString>& lines, CString path, int maxLength = kDataLineLength);
    // The stock file: every stored load leaves the model and the stock is filled anew (the mixed
    // forms build their multi pallets from the consolidated stock file instead). 0 only when the
    // ordinary stock file cannot be opened; a failed line is logged and loading goes on.
    virtual int LoadStockFile(CString path);
    // One stock file line "code<TAB>count": the product master's pallets for count boxes offered
    // to the stock. 1 for a skipped line or a count of 0; 0 for a short line, a negative count, an
    // unknown product or a refused pallet.
    virtual int ParseStockLine(const CString& line);
    // An empty pallet of its product for every location master record whose cell is free.
    virtual int FillFromLocationMaster();
    // The location master (Stock, Hiraoki, Karioki forms) or the consolidated location file
    // (Hiraoki mix, with its data controller linked); a Stock-mix stock reads nothing.
    virtual int LoadLocationFile(CString path);
    // A new record of the line, or null for a skipped or short line.
    virtual CMessage* ParseLocationMasterLine(const CString& line);
    virtual CMessage* ParseConsolidatedLocationLine(const CString& line);
    virtual CMessage* ParseConsolidatedStockLine(const CString& line);
    // The consolidated files: the records of that kind replaced by the file's.
    virtual int ReadConsolidatedLocationFile(CString path);
    virtual int ReadConsolidatedStockFile(CString path);
    // Whether the data controller of the mixed form is linked (a floor-storage controller for
    // Hiraoki mix, a stock controller for Stock mix).
    virtual int HasDataController();
    // The multi pallets of the consolidated stock records, each product as placeholder boxes.
    virtual int BuildConsolidatedPallets();
    // A new multi pallet of the stock, entered in the document; null without a document.
    virtual CPradolMultiPallet* CreateMultiPallet(const CString& palletCode, int bank, int bay, int level);
    // A new placeholder box of count pieces of the product; null without a product.
    virtual CPradolDummyBox* CreateProductBoxes(CPradolProduct* product, int count);
    // The multi pallet of the product's pallet code with the product's supplement point and
    // number (both 0 without one).
    virtual CPradolMultiPallet* GetSupplementPoint(CString productCode, int* point, int* number);
    // After count pieces of the product are picked: when the multi pallet falls to its supplement
    // point, every linked element hears "PALLET_DELETED" with the count that fills it up again.
    virtual void CheckSupplement(CString productCode, int count);

    // ---- Locations (bank, bay, level in and out; a non-zero input may hold its coordinate) -------
    // The cell the stock form gives a pallet of the product (1 when found): the next free cell
    // (Stock, Stock mix), the product's free master location (Hiraoki), the destination's rack
    // (Karioki) or rack half (Karioki mix), the consolidated location of the product's pallet code
    // (Hiraoki mix).
    virtual int FindFreeLocation(CString code, int& bank, int& bay, int& level);
    // The product's location master records in order. allEmpty 0: the first free one (1). allEmpty
    // 1: 0 at the first taken one, 1 when the product has records and all are free.
    virtual int FindEmptyLocation(CString code, int& bank, int& bay, int& level, int allEmpty);
    // The destination's rack (owned by the load at bay 1, level 1), else the first empty rack.
    virtual int FindDestinationRackLocation(CString code, int& bank, int& bay, int& level);
    // The same by rack halves (the second half owned by the load at its first bay, level 1).
    virtual int FindDestinationHalfRackLocation(CString code, int& bank, int& bay, int& level);
    // The first consolidated location record of the pallet code.
    virtual int FindConsolidatedLocation(CString palletCode, int& bank, int& bay, int& level);
    // The "PalletCode" of the first consolidated stock record of the product, else empty.
    virtual CString GetPalletCodeOfProduct(CString productCode);

    // ---- Pallets ---------------------------------------------------------------------------------
    // Removes one emptied pallet of the product unless its master locations are all free (1 when
    // one went).
    virtual int RemoveEmptyPallet(CString code);
    // Removes the first emptied pallet (1 when one went).
    virtual int RemoveOneEmptyPallet();
    // Every linked element of the second link map hears "PALLET_DELETED" with the product code.
    virtual void NotifyPalletDeleted(CGLElement* pallet);
    // Among the stored pallets of the product holding boxes: the one with the most boxes (mode 0)
    // or the fewest (mode non-zero); the earlier one on equal counts.
    virtual CGLElement* FindProductPallet(int preferFewest, CString code);
    // A pallet for picking count boxes: one of exactly that count, null when the product's total is
    // below a positive count, else the one with the fewest boxes.
    virtual CGLElement* FindPallet(CString code, int count);
    // Adds the box counts of the product's pallets to *total (a negative one starts at 0) and
    // answers the first of exactly count boxes.
    virtual CGLElement* FindPalletWithCount(CString code, int count, int* total);
    // The stored multi pallet of the pallet code, while consolidated stock records exist.
    virtual CPradolMultiPallet* FindMultiPallet(CString palletCode);
    // The stored multi pallet carrying the product with the most (or the fewest) of it.
    virtual CPradolMultiPallet* FindBestMultiPallet(int preferFewest, CString code);

    // ---- A worker's ask ----------------------------------------------------------------------
    // The commands the worker runs next, in order, for its request ("ASK_DELIVER", "ASK_UNLOAD",
    // "ASK_PICKUP", "ASK_LOAD"): walk into the aisle, have the server open it, load, unload or
    // pick, walk out; or, when the stock cannot serve it, tell the linked elements ("HELP_ASK"),
    // wait and ask again. The list is emptied first (its entries are not deleted); the commands
    // put in it belong to the caller. Nothing is reserved.
    virtual void BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list);
    // A new command with the stock's name as sender.
    virtual std::unique_ptr<CMessage> NewCommand(const CString& command);
    // The command with "XPos", "YPos", "ZPos": the stock's local point in world coordinates.
    virtual int AppendPositionCommand(CObList& list, const CString& command, float x, float y, float z);
    // "GOTO_POS" to the aisle point in front of (or, reversed, behind) the cell, and to where the
    // worker leaves the aisle; at the worker's height.
    virtual int AppendGotoAisle(CObList& list, CGLElement* worker, int bank, int bay, int level, int reverse);
    virtual int AppendGotoExit(CObList& list, CGLElement* worker, int bank, int bay, int level, int reverse);
    // "ASK_OPENBANK" and "ASK_END" for the server; 0 without one.
    virtual int AppendAskOpenBank(CObList& list, int side, int bay, int reverse);
    virtual int AppendAskEnd(CObList& list);
    virtual int AppendDoLoad(CObList& list, const CString& code, int count, int bank, int bay, int level, int reverse);
    virtual int AppendDoUnload(CObList& list, int bank, int bay, int level, int reverse);
    virtual int AppendDoPickup(CObList& list, const CString& pallet, const CString& code, int count, int bank,
                               int bay, int level, int reverse);
    // "WAIT" (0 seconds wait 5) with the request's comment, then the request again with "Retry" 1.
    virtual int AppendWaitAndRetry(CObList& list, CMessage* request, float seconds);
    // "DO_PICKUP" of what the pallet holds of the count; the count still missing.
    virtual int AppendPickupFromPallet(CMessage* request, CGLElement* worker, CGLElement* pallet, CObList& list,
                                       const CString& code, int count);
    // "HELP_ASK" with the request's command, the code and the count to every linked element.
    virtual void SendHelpAsk(const CString& command, const CString& code, int count);

    // ---- Records -------------------------------------------------------------------------------
    CObList& GetLocationMasterRecords() { return m_lstLocationMaster; }
    CObList& GetConsolidatedStockRecords() { return m_lstConsolidatedStock; }
    CObList& GetConsolidatedLocationRecords() { return m_lstConsolidatedLocations; }
    CPradolMovableStock* GetServer() { return m_pServer; }

    float GetWaitSeconds() const { return m_fWaitSeconds; }
    void SetWaitSeconds(float seconds) { m_fWaitSeconds = seconds; }
    virtual void SetMoveRestTime(float v) { m_fMoveRestTime = v; }
    virtual float GetMoveRestTime() { return m_fMoveRestTime; }
    // Counts the rest time down by the step (up while it is negative); the new value.
    virtual float ConsumeMoveRestTime(float step);

    // ---- Parameters ----------------------------------------------------------------------------
    virtual int GetAreaId() { return m_nAreaId; }
    virtual void SetAreaId(int v) { m_nAreaId = v; }
    virtual int GetLevelId() { return m_nLevelId; }
    // A negative value is ignored.
    virtual void SetLevelId(int v) {
        if (v >= 0) m_nLevelId = v;
    }
    int GetFloorId() override { return m_nFloorId; }
    void SetFloorId(int v) override { m_nFloorId = v; }
    virtual void SetCellLength(float v) { m_fCellLength = v; }
    virtual void SetCellHeight(float v) { m_fCellHeight = v; }
    virtual void SetCellWidth(float v) { m_fCellWidth = v; }
    virtual void SetRackSeparation(float v) { m_fRackSeparation = v; }
    virtual void SetBarDiameter(float v) { m_fBarDiameter = v; }
    virtual void SetFirstLevelHeight(float v) { m_fFirstLevelHeight = v; }
    virtual void SetStockCount(float v) { m_fRackCount = v; }
    virtual void SetRackBackSeparation(float v) { m_fRackBackSeparation = v; }
    virtual void SetSpanCount(int v) { m_nSpanCount = v; }
    virtual void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    virtual void SetLevelCount(int v) { m_nLevelCount = v; }
    virtual void SetBayCount(int v) { m_nBayCount = v; }
    virtual void SetWall1(int v) { m_bWall1 = v; }
    virtual void SetWall2(int v) { m_bWall2 = v; }
    virtual void SetFirstLevelOnly(int v) { m_bFirstLevelOnly = v; }
    virtual float GetCellLength() { return m_fCellLength; }
    virtual float GetCellHeight() { return m_fCellHeight; }
    virtual float GetCellWidth() { return m_fCellWidth; }
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual float GetBarDiameter() { return m_fBarDiameter; }
    virtual float GetFirstLevelHeight() { return m_fFirstLevelHeight; }
    // The number of racks (banks); used as a whole number.
    virtual float GetStockCount() { return m_fRackCount; }
    // The banks the stock's locations and searches count: the whole part of the rack count.
    virtual int GetRackTotal() { return int(m_fRackCount); }
    virtual float GetRackBackSeparation() { return m_fRackBackSeparation; }
    virtual int GetSpanCount() { return m_nSpanCount; }
    virtual int GetSpanCellCount() { return m_nSpanCellCount; }
    virtual int GetLevelCount() { return m_nLevelCount; }
    virtual int GetBayCount() { return m_nBayCount; }
    virtual int HasWall1() { return m_bWall1; }
    virtual int HasWall2() { return m_bWall2; }
    virtual int GetFirstLevelOnly() { return m_bFirstLevelOnly; }
    // 0 normal (from inside), 1 reverse (from outside), 2 both; any other value is stored as 0.
    virtual void SetLoadingPosition(int v) { m_nLoadingPosition = (v == 1 || v == 2) ? v : 0; }
    virtual int GetLoadingPosition() { return m_nLoadingPosition; }
    virtual void DisableAvoidCollision() { m_bAvoidCollision = 0; }
    virtual void EnableAvoidCollision() { m_bAvoidCollision = 1; }
    int GetAvoidCollision() const { return m_bAvoidCollision; }
    // The version of the stock's own record (11 once read or written).
    int GetStockVersion() const { return m_nStockVersion; }

    CLocalMatrixCalculator& GetLocalFrame() { return m_localMatrix; }

protected:
    // The stock's frame from its placement chain, what its drawing captures.
    void RefreshLocalFrame();
    // Installs a mapper the stock owns.
    void SetOwnMapper(std::unique_ptr<CRackLocationMapper> mapper);
    // The stored customer pallets of the product, in list order.
    template <class F>
    void ForEachPalletOf(const CString& code, F&& f);
    // Announces, schedules for deletion and removes the pallet.
    void DeleteEmptiedPallet(CGLElement* pallet);
    // The load leaves this stock's location array and, first, the one of a parent Pradol stock.
    void RemoveFromLocationArrays(CGLElement* load);
    // The load the location array holds at the cell, or null.
    CGLElement* LoadAtCell(int bank, int bay, int level);
    bool IsCellFree(int bank, int bay, int level);
    bool IsInside(int bank, int bay, int level);
    void LogStockEvent(int level, int kind, const CString& text);
    // Every element of the second link map receives a message of its own (it owns it), made
    // when its turn comes; a message that cannot be made ends the round.
    void SendToLinkedElements(const std::function<std::unique_ptr<CMessage>()>& make);
    // A consolidated file (lines of at most 254 bytes): the records replaced by those the parser
    // makes of its lines; 0 when it cannot be read (the records stay).
    int ReadConsolidatedFile(const CString& path, CObList& records,
                             const std::function<CMessage*(const CString&)>& parse);
    // The world point in the aisle serving the cell for the worker where it stands.
    void GetAislePointFor(CGLElement* worker, int bank, int bay, int reverse, float* x, float* z);

    std::unique_ptr<CSimpleRackLocationArray> m_pLocationArray;
    CLocalMatrixCalculator m_localMatrix;
    CRackLocationMapper* m_pLocationMapper = nullptr;  // the own one, or a parent movable stock's
    float m_fWaitSeconds = 5.0f;
    CPradolMovableStock* m_pServer = nullptr;
    float m_fMoveRestTime = 0.0f;
    int m_nReserved = 0;
    // The property sheet's scratch values while it is open.
    int m_nSheetWall = 0, m_nSheetLoadingPosition = 0, m_nSheetAvoidCollision = 1;
    float m_fSheetAreaId = 1.0f, m_fSheetLevelId = 1.0f;
    CObList m_lstLocationMaster{10};         // "LOCATION_MASTER" records (owned, saved)
    CObList m_lstConsolidatedStock{10};      // "STOCK_CONSOLIDATED" records (owned)
    CObList m_lstConsolidatedLocations{10};  // "LOCATION_CONSOLIDATED" records (owned)
    int m_nStockVersion = kRecordVersion;

    float m_fCellLength = 1.1f;
    float m_fCellHeight = 1.1f;
    float m_fCellWidth = 1.1f;
    float m_fRackSeparation = 2.5f;
    float m_fBarDiameter = 0.05f;
    float m_fFirstLevelHeight = 1.1f * 0.25f;
    float m_fRackCount = 2.0f;
    float m_fRackBackSeparation = 0.0f;
    int m_nSpanCount = 3;
    int m_nSpanCellCount = 4;
    int m_nLevelCount = 3;
    int m_nBayCount = 12;
    int m_bWall1 = 0, m_bWall2 = 0;
    int m_nStockForm = 0;
    int m_nFloorId = 1, m_nAreaId = 1;
    int m_bFirstLevelOnly = 0;
    int m_nLoadingPosition = 0;
    int m_nLevelId = 1;
    int m_bAvoidCollision = 1;

private:
    std::unique_ptr<CRackLocationMapper> m_pOwnMapper;
    float m_fSweepElapsed = 0.0f;  // time since the last empty-pallet sweep
};
