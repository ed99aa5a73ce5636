#pragma once
// CGLRack: the storage rack, cells by bay and level. It keeps a state word per cell (set by the
// loads it carries: a pallet of loose goods marks its cell full; 16 reserves a cell for an incoming
// load; 128 claims it), the loads of each cell, its aisle group and access limits, the
// input/output points attached to it, its geometry, lamps, drawing, sheet and record.
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/Array.h"
#include "fw/List.h"
#include "wms/MissingProductInfo.h"
#include "wms/VirtualZaikoInfo.h"

class CGLRack : public CGLElement {
    KX_DECLARE_SERIAL(CGLRack)
public:
    CGLRack();

    // ---- The rack's own operations ------------------------------------------------------------
    // Bays along the rack and levels up it; ApplyProperties rebuilds the rack from them.
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    int GetRebuildCount() const { return m_nRebuilds; }

    // What the owning stock hands down to its racks.
    virtual void SetStockKind(int kind) { m_nStockKind = kind; }
    int GetStockKind() const { return m_nStockKind; }
    virtual void SetAutoPalletGeneration(int mode) { m_nAutoPalletGeneration = mode; }
    int GetAutoPalletGeneration() const { return m_nAutoPalletGeneration; }
    virtual void SetLocationMasterValue1(int value) { m_nLocationMasterValue1 = value; }
    virtual void SetLocationMasterValue2(int value) { m_nLocationMasterValue2 = value; }
    int GetLocationMasterValue1() const { return m_nLocationMasterValue1; }
    int GetLocationMasterValue2() const { return m_nLocationMasterValue2; }
    // The aisle space the rack keeps beside itself.
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float separation) { m_fRackSeparation = separation; }
    // The rack's part of its stock's walking network, registered with the stock's obstacles: its
    // own footprint obstacle (when it is set to be one), then its barrier's street.
    virtual void RegisterObstacles(void* record);

    // ---- Cells ---------------------------------------------------------------------------------
    ~CGLRack() override;
    CGLRack(const CGLRack&) = delete;
    CGLRack& operator=(const CGLRack&) = delete;
    // The rack holds the bays from its first bay number to that + bay count - 1 and the levels from
    // 1 to its level count (face 1; flow racks address their second face themselves). Cells are
    // visited in cell order: level by level from level 1, bay by bay from the first bay.
    int GetStartBayNumber() const { return m_nStartBay; }
    virtual void SetFirstBayNumber(int bay) { m_nStartBay = bay; }
    // Loads in the rack's cells find their location through it.
    int IsLocationRack() override { return 1; }
    // The rack makes pallets for its cells itself (the mode its stock hands down).
    int GetAutoGenerate() const { return m_nAutoPalletGeneration; }
    int GetCellAccessLimit() const { return m_nCellAccessLimit; }
    void SetCellAccessLimit(int limit) { m_nCellAccessLimit = limit; }
    // The access-control flag workers ask of the rack's locations: 1 for a rack with forklift
    // access restricted (or access control set), else its stock's answer (0 without a stock).
    int GetStockMember() override;
    void SetAccessControl(int on) { m_bAccessControl = on; }

    // ---- Aisle group and input/output points ---------------------------------------------------
    // The street group text, or the rack's name when it is empty.
    CString GetGroupName();
    void SetStreetGroupText(const CString& group) { m_strStreetGroup = group; }
    int GetStreetAccessLimit() const { return m_nStreetAccessLimit; }
    int GetForkAccessLimit() const { return m_nForkAccessLimit; }
    // Each clears the rack's access records and takes the value.
    virtual void SetStreetAccessLimit(int limit);
    virtual void SetForkAccessLimit(int limit);
    // The group update: the two outputs of a request or release on the aisle group's shared
    // access records.
    virtual void UpdateGroupAccess(int full, int occupied) { m_nGroupFull = full, m_nGroupOccupied = occupied; }
    int GetGroupFull() const { return m_nGroupFull; }
    int GetGroupOccupied() const { return m_nGroupOccupied; }
    // The device attached to the rack (a crane serving it), or null.
    virtual CGLElement* GetAttachedDevice() { return nullptr; }
    // Files an input/output point under the lowest number no attached point has (in number order)
    // and stands it before the first bay (even numbers) or past the last bay, turned round (odd); 1.
    virtual int AddIOPoint(CGLElement* point);
    CObList& GetIOPoints() { return m_lstIOPoints; }
    int HasIOPoints() const { return m_lstIOPoints.IsEmpty() ? 0 : 1; }
    // Appends the points of type 0 or 1 (entrances), or of type 0 or 2 (exits); true when any.
    virtual int GetInputPoints(CObList& out);
    virtual int GetOutputPoints(CObList& out);
    // A point or a load that goes is forgotten.
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // The rack's pop-up: its properties, a new input/output point, the point type switch.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- Storing and request marks -------------------------------------------------------------
    // The rack leaves its top level out of replenishment when the level holds no usable cells.
    virtual int IsTopLevelExcluded() { return m_bDisableMaxLevel; }

    // ---- Points of the rack's geometry and cell displays ---------------------------------------
    // What the rack's geometry answers (aisle points in front of a bay seen from a walker at x, z;
    // the way to the front of a bay; world points of a cell, of its front and its loading side)
    // forward to the rack's shape below. The way to a bay's front appends the point in front of the
    // bay's level-1 cell to the route (a new CGotoAction::RoutePoint the route's reader deletes); 0
    // for a bay outside the rack, nothing appended.
    virtual int GetAisleBayPoint(float x, float z, float* outX, float* outZ, int bay) {
        return GetCellPosition(x, z, outX, outZ, bay);
    }
    virtual int GetAisleFacePoint(float x, float z, int face, int bay, float* outX, float* outZ) {
        return GetLocationState(x, z, face, bay, outX, outZ);
    }
    virtual int GetCellApproach(float x, float z, int face, int bay, CPtrList* route);
    virtual int GetCellApproach2(float x, float z, int face, int bay, CPtrList* route) {
        return GetCellApproach(x, z, face, bay, route);
    }
    virtual int GetCellWorldPoint(int face, int bay, int level, float* x, float* y, float* z) {
        return SetLocationLoad(face, bay, level, x, y, z);
    }
    virtual int GetCellWorldPoint2(int face, int bay, int level, int unused, float* x, float* y, float* z) {
        return GetCellPositionForward(face, bay, level, x, y, z);
    }
    virtual int GetCellFrontPoint(int face, int bay, float* x, float* z) { return GetCellExitPoint(face, bay, x, z); }
    virtual int GetCellEntryPoint(int face, int bay, float* x, float* z) { return GetCellEntrancePoint(face, bay, x, z); }
    // The value the stock hands to every rack.
    virtual void SetRackValue(int value) { m_nRackValue = value; }
    int GetRackValue() const { return m_nRackValue; }
    // Pieces of the item in the cell: the pallets of loose goods' stock (Flag 0 counts pieces of
    // every item).
    virtual int CountItems(int bay, int level, int flag);
    // Sets the non-empty texts (destination, route text, barcode, sort code) on the cell's first
    // load; true when the cell has one.
    int UpdateCellTexts(int bay, int level, const CStringList& texts, int* count, const CString& text);

    // ---- Picking for the stock ---------------------------------------------------------------------
    // The first load of the cell for an empty item, else the pieces of the item taken from the
    // cell's pallets of loose goods; taken tells how many.
    CGLElement* PickItemsFromCell(int bay, int level, const CString& item, const CString& secondCode, int quantity,
                                  int* taken);

    // ---- Cell table ----------------------------------------------------------------------------
    // A cell is named by face (1 to the rack count), bay (from the first bay number, bay count of
    // them) and level (1 to the level count; one fewer with the top level disabled). Cells run bay
    // by bay along a level, level by level up a face, face by face. Every cell operation below
    // addresses face 1; the tables hold every face.
    static constexpr int kCellBlocked = 0x02;    // set and cleared by the stock
    static constexpr int kCellComplete = 0x04;   // the cell's pallet of loose goods is complete
    static constexpr int kCellReserved = 0x10;   // reserved for storing
    static constexpr int kCellFlowRack = 0x20;   // flow-rack use
    static constexpr int kCellHeld = 0x40;       // first load held for a time
    static constexpr int kCellTargeted = 0x80;   // chosen as a put-away target
    float GetRackCount() const { return m_fRackCount; }
    virtual void SetRackCount(float count) { m_fRackCount = count; }
    int GetDisableMaxLevel() const { return m_bDisableMaxLevel; }
    virtual void SetDisableMaxLevel(int on) { m_bDisableMaxLevel = on; }
    // The cell index, or -1 for no cell.
    int CellIndex(int face, int bay, int level);
    int GetLocalBay(int bay) const { return bay - m_nStartBay + 1; }
    // The inverse of the cell index.
    void DecomposeCellIndex(int index, int* face, int* bay, int* level);
    // Bank, level (no lower bound, the top level even when disabled) and bay range.
    bool IsValidLocation(int bank, int bay, int level) override;
    bool IsBayInRange(int bay) const { return m_nStartBay <= bay && bay < m_nStartBay + m_nBayCount; }
    // The cell's load list, or null (no cell, no table entry or nothing ever stored there).
    CObList* GetCellList(int bay, int level);
    // Setting answers 1 and ORs the bits in only when none of them is set yet; clearing answers 1.
    // Both answer 0 and change nothing for a location without a cell; reading answers -1 there.
    int SetCellFlag(int bits, int bay, int level);
    int ClearCellFlag(int bits, int bay, int level);
    int GetCellFlags(int bay, int level);
    int SetBlockedFlag(int bay, int level) { return SetCellFlag(kCellBlocked, bay, level); }
    int ClearBlockedFlag(int bay, int level) { return ClearCellFlag(kCellBlocked, bay, level); }
    // Index of the first cell whose list holds the load, or -1.
    int FindCellOfLoad(CGLElement* load);
    // Rebuilds every per-cell table for the current counts: empty cells, no flags, dark lamps,
    // the search from the first cell; the side tables only where the owning stock keeps them.
    // Loads stay the rack's children but no cell holds them any more.
    virtual void BuildCells();
    // Drops every cell's list (not the loads) and empties the cell and flag tables.
    void ClearCells();
    // Every stored load leaves the document at once, then the cells are dropped.
    virtual void ClearAll();
    int GetCellCount() const { return static_cast<int>(m_aCells.size()); }
    // Before a run: the named links bound again, every stored load gone, the cells made anew (no
    // flags, the search from the first cell) and every lamp in the lamp-off colour (colour 3).
    // The cells are made by the rack's own rebuild, so a rack kind keeps its per-bay tables.
    BOOL Reset() override;
    // The loads the rack holds, as its children, in storing order.
    CObList& GetStoredLoads() { return m_lstLinks1; }
    // "%02d-%02d-%02d" of the first stored load with the barcode.
    bool FindLocationCode(CString text, CString& location) override;
    // "<stock location name>-%02d-%02d-%02d" of the first pallet of loose goods holding the product.
    bool FindLocation(CString code, CString destination, CString unit, CString& location) override;
    // Appends "%02d-%02d-%02d" of every pallet of loose goods whose group text (mode 0) or sequence
    // id (mode 1) equals the text; answers the cell-table size.
    int ListProductLocations(int mode, const CString& text, CStringList& out);
    // Loads allowed at a location text ("%d-%d-%d", optionally after a name and "-") at once: the
    // cell's first load's own limit when it has one, else the rack's.
    int GetAccessCapacity(CString key, CGLElement* object) override;

    // Display option bits the owning stock sets (not saved): 0x01 sizes a stored load to its cell,
    // 0x02 keeps a load stored by itself from the stock's in/out managers.
    static constexpr int kDisplaySizeToCell = 0x01, kDisplayQuietStore = 0x02;
    int GetDisplayFlags() const { return m_nDisplayOption; }
    virtual void SetDisplayFlags(int flags) { m_nDisplayOption = flags; }

    // ---- Storing -------------------------------------------------------------------------------
    // A load handed over by a previous device is taken and left alone: loads enter cells only
    // through the store operations.
    BOOL AcceptLoad(CGLElement* load) override { return 1; }
    // Stores a load: an empty cell takes it, a pallet first in the cell takes it when it fits, and a
    // pallet of loose goods hands its loads over to the matching one of the cell (merged = 1; the
    // emptied pallet stays with the caller). 0 when refused.
    virtual int StoreLoad(CGLElement* load, int bay, int level, int* merged);
    // Kind 1 onto a pallet, 2 onto a pallet of loose goods, 3 the load by itself; an empty cell
    // makes the pallet first when the rack generates them.
    virtual int StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind);
    // Stores a load and lays the cell's loads out side by side.
    virtual int StoreLoadArranged(CGLElement* load, int bay, int level);
    // Puts a load into a cell at the given positions of the cell's and the rack's lists (a position
    // beyond a list's end appends).
    int PlaceLoadAt(CGLElement* load, int bay, int level, int storedPosition, int cellPosition);

    // ---- Taking --------------------------------------------------------------------------------
    // The cell's first load leaves it (flags 0x10 and 0x04 cleared; the stock hears of an emptied
    // cell); the caller owns it.
    virtual CGLElement* TakeLoad(int bay, int level);
    // The load holding the least of the product that is at least the minimum.
    virtual CGLElement* TakeLoadByProduct(int bay, int level, const CString& code, int minimum);
    // An empty pallet first in the cell leaves it.
    virtual int RemoveLoadFromCell(int bay, int level, const CString& text);
    virtual int IsCellLoadRemovable(int bay, int level);
    // Holds an empty pallet first in the cell for the time; when it runs out the pallet leaves the
    // cell and the model.
    virtual int HoldLoadInCell(int bay, int level, float time);
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Picks up to count pieces of the product from the cell's pallets into one carton of the unit
    // text's pack unit; a ticket other than empty picks only cartons of that ticket. Every rack
    // kind takes its arguments in this order.
    virtual CGLElement* TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                            const CString& ticket, int count, int* taken);
    // The load leaves the stored-load list.
    virtual void OnLoadRemoved(CGLElement* load);
    // The load leaves the cell that holds it; an emptied cell drops its list.
    void RemoveLoadFromItsCell(CGLElement* load);

    // ---- Queries -------------------------------------------------------------------------------
    // 0 no cell or an over-limit pallet decides, 1 empty without flags, 2 empty with flags other
    // than exactly 0x10, 3/4 pallet of loose goods (0x04 clear/set), 5 empty and reserved, 6 pallet,
    // 7 loads but no pallet of either kind.
    int GetCellStatus(int bay, int level);
    virtual CGLElement* GetFirstLoad(CObList* list);
    virtual CGLElement* GetFirstLoadInCell(int bay, int level, CObList** list, POSITION* position);
    CGLElement* FindLoadInListByBarcode(CObList* list, const CString& barcode);
    // Pallets and pallets of loose goods in the cell, or over the levels of the bay.
    int CountLoadsInCell(int bay, int level);
    int CountLoadsInBay(int bay);
    virtual int GetCellProductQuantity(int bay, int level, const CString& code, const CString& unit,
                                       const CString& third, int* count);
    // The quantity query of the kinds that answer it by picking: up to *count pieces (in) of the
    // product in the unit, of any ticket, through the kind's own TakeProductFromCell; *count is then
    // what was taken, and 1 when something was.
    int PickCellQuantity(int bay, int level, const CString& code, const CString& unit, int* count);
    // Pieces of the product over the cell's pallets of loose goods.
    virtual void FindProductInCell(int bay, int level, const CString& code, int* count);
    virtual int HasEnoughProduct(int bay, int level, int required, int* count);
    // Loads with the barcode (every load for an empty one) of the cell, or of every cell with bay
    // and level 0; the second form skips loads that hold loads.
    void CollectLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out);
    void CollectEmptyLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out);
    // Locations of the stored loads going to the destination by the route; answers their pieces.
    virtual int GetConnectedElementNames(const CString& prefix, const CString& third, const CString& destination,
                                         const CString& route, CStringList& out);
    // Appends "bank-bay-level" ("%02d-%02d-%02d") of every pallet of loose goods whose group text
    // (mode 0) or sequence id (mode 1) is the key, cell by cell (bays, then levels).
    void CollectLocationsByKey(int mode, const CString& key, CStringList& out);
    void SetCellLoadsTexts(int bay, int level, const CString& barcode, const CString& destination);
    bool SetFirstLoadTexts(int bay, int level, const CString& route, const CString& destination,
                           const CString& barcode, const CString& sortCode);

    // ---- Free cells ----------------------------------------------------------------------------
    virtual int GetStartLocation(int* bay, int* level);
    // From the search cursor round to it, the first empty cell of face 1 without flags.
    virtual int FindFreeCell(int* bay, int* level);
    // An empty cell gets 0x10; 0 for a cell holding loads, 1 otherwise (outside the rack too).
    virtual int ReserveCell(int bay, int level);
    virtual int FindAndReserveFreeCell(int* bay, int* level);
    // The given location, or with bay and level 0 the first cell in index order, with fewer than
    // limit loads (any for limit 0); flags are not looked at.
    int FindFreeLocation(int limit, int bay, int level, int* outBay, int* outLevel);
    // The first cell (level by level, bay by bay; a given bay or level restricts) without 0x80
    // holding no load (mode 0) or whose loads hold nothing (mode 1) gets 0x80.
    bool FindAndMarkCell(int* bay, int* level, int mode);

    // The rack's count for a working area of its stock; a plain rack keeps none.
    virtual int CountInWorkingArea(CString area, int a, int b, int c, int d) { return 0; }

    // ---- Missing products and virtual stock per cell -------------------------------------------
    virtual void ResizeMissingProductTable();
    virtual void ResizeVirtualStockTable();
    virtual void ClearMissingProductTable();
    virtual void ClearVirtualStockTable();
    int HasMissingProductTable() const { return m_aMissingProducts.empty() ? 0 : 1; }
    int HasVirtualStockTable() const { return m_aVirtualStock.empty() ? 0 : 1; }
    virtual int GetMissingProductQuantity(int bay, int level, const CString& code, int* quantity);
    virtual int SetMissingProductQuantity(int bay, int level, const CString& code, int quantity);
    // Adds the delta; a record at 0 or below goes. What a decrease consumed is reported to the
    // owning stock with the extra value.
    virtual int AddMissingProductQuantity(int bay, int level, const CString& code, int delta, int extra);
    // An empty code reads or updates the cell's first record (which keeps its code).
    virtual int GetVirtualStock(int bay, int level, const CString& code, int* value1, int* value2, int* value3,
                                int* value4);
    virtual int SetVirtualStock(int bay, int level, const CString& code, int value1, int value2, int value3,
                                int value4);

    // ---- Location master -----------------------------------------------------------------------
    // One line a location (bays outer, levels inner) appended to out as it is formed: mode 1 the
    // location-master line per job manager on "ControlConnect8", else "<location>, <manager>".
    virtual void WriteLocationMaster(const CString& manager, const CString& prefix, CStringList& out, int mode);

protected:
    // Set while the stock picks through PickItemsFromCell: the stock books its own requests, so a
    // cell emptied by that pick is not reported on "JobRequestConnect4".
    bool m_bPickingForStock = false;
    // For rack kinds whose cells behave in their own way: the table index of a face-1 location
    // (-1 for none), the cell's load list by index (an empty one made on request; null beyond the
    // table) and its flag word (null beyond the flag table).
    int CellTableIndex(int bay, int level) { return TableIndex(bay, level); }
    CObList* CellListAt(int index, bool create) {
        if (index < 0 || size_t(index) >= m_aCells.size()) return nullptr;
        if (!m_aCells[size_t(index)] && create) NewCellList(index);
        return m_aCells[size_t(index)].get();
    }
    int* CellFlagsAt(int index) {
        return index >= 0 && size_t(index) < m_anCellFlags.size() ? &m_anCellFlags[size_t(index)] : nullptr;
    }
    // The local matrix is captured on the next draw (always while the rack is selected).
    void RequestMatrixCapture() { m_bCapturePending = 1; }
    void CaptureMatrixWhenDue(DrawingView* view);
    // The load at the cell list's position leaves it (flags 0x10 and 0x04 cleared, OnLoadRemoved);
    // with tellStock the stock hears of a cell emptied by it.
    CGLElement* TakeLoadAt(CObList* list, POSITION at, int bay, int level, bool tellStock);
    // Reads (write 0) or writes the settings file's section of the rack kind through
    // Write/ReadDefaultParameters; the lamps take colour 3 after reading.
    void SyncDefaultsInSection(int write, const char* section);
    // The rack's settings a property sheet of a rack kind binds its rows to.
    struct SheetFields {
        float *cellLength, *cellHeight, *cellWidth, *separation, *barDiameter, *firstLevelHeight, *inputPosition;
        int *barrier, *reverseCellOrder, *spanCount, *spanCellCount, *levelCount, *bayCount, *startBay,
            *autoPalletGeneration;
    };
    SheetFields GetSheetFields() {
        return {&m_fCellLength, &m_fCellHeight, &m_fCellWidth, &m_fRackSeparation, &m_fRackBarDiameter,
                &m_fRack1stLevelHeight, &m_fRackInputPosition, &m_bBarrier, &m_bReverseCellOrder, &m_nSpanCount,
                &m_nSpanCellCount, &m_nLevelCount, &m_nBayCount, &m_nStartBay, &m_nAutoPalletGeneration};
    }

private:
    int CollectPointsOfType(CObList& out, int excludedType);
    int m_bAccessControl = 0;
    int m_nRackValue = 0;

    int m_nStartBay = 1;
    int m_nCellAccessLimit = 0;
    int m_nStreetAccessLimit = 0;
    int m_nForkAccessLimit = 0;
    int m_nGroupFull = 0, m_nGroupOccupied = 0;
    CString m_strStreetGroup;
    CObList m_lstIOPoints{10};

private:
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nRebuilds = 0;
    int m_nStockKind = 0;
    int m_nAutoPalletGeneration = 0;
    int m_nLocationMasterValue1 = 0, m_nLocationMasterValue2 = 17;
    float m_fRackSeparation = 0.0f;
    // ---- Shape: cell sizes, spans, level lines and cell points ---------------------------------
    // The rack is measured in its own frame: x across (faces side by side), y up, z along the
    // rack (bays). Every local/world conversion goes through the element's placement chain.
public:
    CGLRack(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* stock);
    // Built-in defaults (then the stored "Rack" defaults unless Ctrl is held).
    int Init() override;
    void InitDefaults();
    // Values outside their ranges are replaced: cell sizes below 0 by 1.1, a separation of 0 or
    // less by 2.2, a bar diameter below 0 by 0.05, an input position of 0 or less by 0.6, counts
    // of faces, spans, bays per span and levels below 1 by 1. A bay count below 1 stays (no cells).
    virtual void ValidateParameters();
    float GetCellLength() { return m_fCellLength; }
    void SetCellLength(float v) { m_fCellLength = v; }
    float GetCellHeight() { return m_fCellHeight; }
    void SetCellHeight(float v) { m_fCellHeight = v; }
    float GetCellWidth() { return m_fCellWidth; }
    void SetCellWidth(float v) { m_fCellWidth = v; }
    float GetRackBarDiameter() { return m_fRackBarDiameter; }
    void SetRackBarDiameter(float v) { m_fRackBarDiameter = v; }
    float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    float GetRackInputPosition() { return m_fRackInputPosition; }
    void SetRackInputPosition(float v) { m_fRackInputPosition = v; }
    int GetSpanCount() { return m_nSpanCount; }
    void SetSpanCount(int v) { m_nSpanCount = v; }
    int GetSpanCellCount() { return m_nSpanCellCount; }
    void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    int GetBarrier() { return m_bBarrier; }
    void SetBarrier(int v) { m_bBarrier = v; }
    int GetReverseCellOrder() { return m_bReverseCellOrder; }
    void SetReverseCellOrder(int v) { m_bReverseCellOrder = v; }
    int GetPalletVisible() { return GetDisplayFlag2(); }
    int GetLampMode() { return m_nLampMode; }
    void SetLampMode(int mode) { m_nLampMode = mode; }
    const CFloatArray& GetSpanWidths() const { return m_afSpanWidths; }
    const CFloatArray& GetLevelLines() const { return m_afLevelLines; }
    int GetEditLevelHeights() const { return m_bEditLevelHeights; }

    // Spans of SpanCellCount bays each, the last taking the bays left over; the element's width
    // and length follow the cells.
    void ComputeSpanWidths();
    // Level lines from the first level height up, each level the wizard's height (or the cell
    // height) plus a bar; the element's height is the top line.
    void ComputeLevelLinesFromHeights();
    void SetLevelHeights(const CFloatArray& heights);
    // The lines after applying or loading: from the sheet's level page while it is open, else the
    // kept lines (edited ones) or the settings.
    void ComputeLevelLines();
    virtual float GetLevelClearHeight(int level);
    virtual float GetRackLength();
    virtual float GetRackHeight();
    // Local position of a cell: its face's middle across, the base line of its level, the middle
    // of its bay along (bays from the far end with ReverseCellOrder). Faces and bays unchecked.
    virtual void GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z);
    void LocalToWorld(float x, float y, float z, float* outX, float* outY, float* outZ);
    void WorldToLocal(float x, float y, float z, float* outX, float* outY, float* outZ);
    // The world centre of the rack's cells.
    void GetPosition(float* x, float* y, float* z) override;
    bool IsTurned();
    bool IsBayInRange(int bay);
    // The access point in front of a cell's face (x, z); 0 for a bay outside the rack.
    virtual int GetCellExitPoint(int face, int bay, float* x, float* z);
    virtual int GetCellEntrancePoint(int face, int bay, float* x, float* z);
    // World position of a cell's base; 0 for a bay outside the rack.
    int SetLocationLoad(int face, int bay, int level, float* x, float* y, float* z) override;
    virtual int GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z);
    // The point in the aisle of the face level with the bay, or past the rack's nearer end when
    // the walker at (x, z) stands on the other side; answers a local bay below 1 unchanged.
    int GetLocationState(float x, float z, int face, int bay, float* outX, float* outZ) override;
    int GetCellPosition(float x, float z, float* px, float* pz, int bay);
    // The rack's obstacle with the floor's route planner: with a barrier element, whatever the
    // barrier registers of its own in its place (a rack's barrier registers nothing there: it is a
    // street of the stock's network); otherwise the footprint when the rack is set to be a barrier.
    // True when something was registered.
    virtual bool GetOutlineQuad();

    // ---- Cell lamps and drawing --------------------------------------------------------------
    void ComputeEndLamps();
    // Whether a record older than the end lamps gets them computed from the cell sizes; a kind
    // that keeps its own end lamps answers false.
    virtual bool ComputesEndLampsOfOldRecords() { return true; }
    void SetCellColor(int face, int bay, int level, float r, float g, float b);
    void RestoreCellColor(int face, int bay, int level);
    void SetRackColor(float r, float g, float b);
    // The colours of the marks on the wall panels at heights 1 (which 1) and 1.65 (which 2).
    void SetPostColor(int which, float r, float g, float b);
    const float* GetPostColor(int which) const { return which == 1 ? m_afPostColor1 : m_afPostColor2; }
    // The lamp colour of a cell (black outside the table) and of the end lamps.
    void GetCellLampColor(int face, int bay, int level, float rgb[3]);
    const float* GetEndLampColor() const { return m_afLampColor; }
    const float* GetLampOffColor() const { return m_afLampOffColor; }
    double GetEndLampWidth() const { return m_dEndLampWidth; }
    double GetEndLampHeight() const { return m_dEndLampHeight; }
    double GetEndLampElevation() const { return m_dEndLampElevation; }
    int GetLampTableSize() const { return int(m_aCellLampColors.size() / 3); }
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Pushes the rack's frame (PushPlacementAndDrawPrologue) and sets what its container lets it
    // draw; false, with the frame popped again, when neither is drawn; else the frame's matrix is
    // captured when due.
    bool BeginRackDraw(DrawingView* view, int showAll, int solid, int& drawContents, int& drawFrame);
    void DrawCellLamps(float depth, float height, int sides, int solid);
    void DrawStoredLoads(DrawingView* view, int showAll, int solid);
    void DrawPosts(int solid);
    // Cells counted by the lamp table (faces x bays x levels); the table is sized to it.
    int GetCellTableSize();
    void ResizeLampTable();

    // ---- Settings, sheet, parameter lists and record -------------------------------------------
    static constexpr int kRackVersion = 21;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void OnParametersLoaded() override;
    void SyncDefaultParameters(int write) override;
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);
    void SetCellWidthAndApply(float width);
    void SetCellLengthAndApply(float length);
    void Serialize(CArchive& ar) override;
    // Copying with connections: the barrier is written only when it is copied too.
    void MaskExternalConnections(CObList* subset) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    int GetRackVersion() const { return m_nRackVersion; }
    // The barrier placed across the rack's aisle (owned by the document), or null.
    CGLElement* GetBarrierElement() { return m_pBarrierElement; }
    // Objects the rack owns and keeps in its record.
    CObList& GetOwnedObjects() { return m_ownedObjects.list; }

    // ---- In the stock: points, aisle group, barrier ---------------------------------------------
    // Appends every attached point; true when the list is then not empty.
    virtual bool GetIOPoints(CObList& out);
    virtual bool HasInputPoint();
    virtual bool HasOutputPoint();
    // The rack belongs to the named aisle group: it has points and the group (or, without one,
    // its own name) is the name.
    virtual bool IsInGroup(const CString& name);
    // The first entrance of the racks of the group, asked of the stock; null without a stock.
    CGLElement* FindGroupInputPoint();
    // The group's access limit: the rack's own, else (0) the stock's.
    int GetGroupAccessLimit(const CString& key);
    bool CollectGroupRacks(CObList& out);
    bool AddBarrierToList(CObList& out);
    // Every barrier of the racks of the aisle group (this rack's alone without a stock) takes the
    // access limit and its value.
    void ForwardToGroupBarriers(int limited, int value);
    // Access to a location of the rack granted or withdrawn: every barrier of the aisle group shows
    // whether the group is full and how many hold it.
    void SetStreetGroupAccess(int limited, int value) { ForwardToGroupBarriers(limited, value); }
    bool HasLinkedElement() { return m_pBarrierElement != nullptr; }
    bool IsStorageAvailable() { return true; }
    bool IsLocationEnabled() { return true; }
    // Whether a cell can be served now (always, for a rack whose cells stand still).
    virtual bool IsLocationEnabled(int bay, int level) { return true; }
    // A new barrier across the aisle: one placed before leaves the document. The barrier stands
    // in the rack's frame (the rack is its parent) and spans the aisle along the whole rack.
    void SetBarrierElement(CGLElement* barrier);
    // The names of the job managers linked on "ControlConnect8" to the rack, then to its stock
    // (each once).
    virtual void GetJobManagerNames(CStringList& names);
    // Adds the names of the job managers linked on "ControlConnect8" to the element, in link
    // order, each once.
    static void AddJobManagerNamesOf(CGLElement* element, CStringList& names);
    // Undo keeps a stored load's place (owner 1, kind 0: its index among the stored loads and in
    // its cell) and the barrier (owner 1, kind 1); restoring puts them back there.
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    // A rack that goes takes its barrier, its stored loads and its I/O points out of the document
    // (the document's removal has taken it out of its stock and its group already).
    void ReleaseOwnedElements();
    // A record that fails part way lets go of the loads and the barrier it named without deleting
    // them: the load adopts or deletes every element it read, the element being read among them.
    void ForgetFailedRead() override;
    // Showing the links tints the aisle group: this rack's points and barrier 4, the other racks
    // and their points and barriers 6; hiding them clears the tints.
    void HighlightLinkedElements(BOOL on) override;
    void ResolveNamedConnections() override;
    // Selecting what the rack holds selects its barrier too.
    void SelectHeldObjects() override;

protected:
    // The rack's footprint as an obstacle of the floor's route planner, when the rack is set to be
    // a barrier; a kind of its own outline registers that instead. True when registered.
    virtual bool AddFootprintObstacle();
    // The local-matrix record and its pending-capture flag, for rack kinds that draw themselves.
    CLocalMatrixCalculator& GetLocalMatrixRecord() { return m_localMatrix; }
    void SetCapturePending(int on) { m_bCapturePending = on; }
    int IsCapturePending() const { return m_bCapturePending; }
    // Kinds whose spans move keep their span positions in the span-width list.
    void SetSpanPositions(const CFloatArray& positions) { m_afSpanWidths.Copy(positions); }
    // The members a rack kind's own sheet binds.
    struct SheetVariables {
        float *cellLength, *cellHeight, *cellWidth, *barDiameter, *firstLevelHeight;
        int *spanCount, *spanCellCount, *reverseCellOrder, *stockKind, *autoPalletGeneration;
    };
    SheetVariables GetSheetVariables() {
        return {&m_fCellLength,      &m_fCellHeight,       &m_fCellWidth,       &m_fRackBarDiameter,
                &m_fRack1stLevelHeight, &m_nSpanCount,     &m_nSpanCellCount,   &m_bReverseCellOrder,
                &m_nStockKind,       &m_nAutoPalletGeneration};
    }

private:
    void SyncDefaultKeys(const struct ProfileTarget& target);
    // Step 3 of applying: the loads leave and the cells are made again for the new counts.
    void RebuildCellsForCounts();
    void RememberAppliedCounts();
    float EndOffset(float localZ);
    float FaceSideOffset(int face);
    // The four floor corners of the footprint in the world.
    void GetFootprintCorners(float corners[4][3]);
    int LocalBay(int bay);
    int LampIndex(int face, int bay, int level);

    float m_fCellLength = 1.1f, m_fCellHeight = 1.1f, m_fCellWidth = 1.1f;
    float m_fRackBarDiameter = 0.05f, m_fRack1stLevelHeight = 0.275f, m_fRackInputPosition = 0.65f;
    int m_nSpanCount = 3, m_nSpanCellCount = 4;
    CFloatArray m_afSpanWidths, m_afLevelLines, m_afLevelHeights;
    int m_bEditLevelHeights = 0;
    int m_bBarrier = 1, m_bReverseCellOrder = 0;
    int m_nLampMode = 0;
    int m_nDisplayOption = 0;
    float m_afLampColor[3] = {0.2f, 0.2f, 0.2f};
    float m_afLampOffColor[3] = {0.2f, 0.2f, 0.2f};
    std::vector<float> m_aCellLampColors;  // red, green, blue per cell, by cell index
    float m_afPostColor1[3] = {0.5f, 0.5f, 0.5f}, m_afPostColor2[3] = {0.3f, 0.3f, 0.3f};
    double m_dEndLampWidth = 0.0, m_dEndLampHeight = 0.0, m_dEndLampElevation = 1.075;
    CGLElement* m_pBarrierElement = nullptr;
    CGLElement* m_pCopiedBarrier = nullptr;
    // Objects the rack owns and records last.
    struct OwnedObjects {
        OwnedObjects() = default;
        OwnedObjects(const OwnedObjects&) = delete;
        OwnedObjects& operator=(const OwnedObjects&) = delete;
        ~OwnedObjects();
        CObList list{10};
    } m_ownedObjects;
    CLocalMatrixCalculator m_localMatrix;
    int m_bCapturePending = 0;
    int m_bLampTableReported = 0;
    int m_nRackVersion = kRackVersion;
    float m_fAppliedRackCount = 1.0f;
    int m_nAppliedBayCount = 12, m_nAppliedLevelCount = 3, m_nAppliedSpanCount = 3, m_nAppliedSpanCellCount = 4;
    CString m_strStreetAccessLimitText;

    // ---- Cell tables and their helpers ---------------------------------------------------------
private:
    using MissingProductList = std::vector<std::unique_ptr<CMissingProductInfo>>;
    using VirtualStockList = std::vector<std::unique_ptr<CVirtualZaikoInfo>>;
    // The table index of a face-1 location, or -1 when it has no cell or no table entry.
    int TableIndex(int bay, int level);
    // Sets a load up for a cell: at the cell's origin, turned only about the vertical, the rack's
    // child at the cell's location (sized to the cell with display bit 0). 0 with the power off.
    int PrepareLoad(CGLElement* load, int bay, int level);
    int StorePreparedLoad(CGLElement* load, int bay, int level, int* merged);
    // The load enters the rack by itself, or goes onto a container of the cell; 1 when taken.
    int RegisterLoad(CGLElement* load, int bay, int level);
    int RegisterOnto(CGLElement* container, CGLElement* load, int bay, int level);
    void BookMissingProducts(CGLElement* load, int bay, int level);
    void TellInOutManagers(CGLElement* load);
    // Moves every child load of the incoming pallet onto the target.
    void MergeLoads(CGLElement* from, CGLElement* onto, bool relocate);
    // The cell's new list holding nothing yet.
    CObList& NewCellList(int index);
    // The load leaves the cell's list: flags 0x10 and 0x04 are cleared unless keepFlags.
    void DetachFromCell(int index, CObList* list, POSITION at);

    std::vector<std::unique_ptr<CObList>> m_aCells;
    std::vector<int> m_anCellFlags;
    std::vector<std::unique_ptr<MissingProductList>> m_aMissingProducts;
    std::vector<std::unique_ptr<VirtualStockList>> m_aVirtualStock;
    int m_nSearchCursor = 0;
    float m_fRackCount = 1.0f;
    int m_bDisableMaxLevel = 0;
};
