#pragma once
// CGLRack: the storage rack, cells by bay and level. This is its least form: a runtime class that
// keeps a state word per cell (set by the loads it carries: a pallet of loose goods marks its cell
// full; 16 reserves a cell for an incoming load; 128 claims it), the loads of each cell, its
// aisle group and access limits, and the input/output points attached to it. Its lanes, faces,
// geometry, drawing, sheet and record come with the rack itself.
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"
#include "wms/MissingProductInfo.h"
#include "wms/VirtualZaikoInfo.h"

class CGLRack : public CGLElement {
    KX_DECLARE_SERIAL(CGLRack)
public:
    CGLRack();

    // ---- The rack's own operations ------------------------------------------------------------
    // Bays along the rack and levels up it; ApplyProperties rebuilds the rack from them (the
    // least form has no cells to rebuild and counts the requests).
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    int ApplyProperties() override {
        ++m_nRebuilds;
        return CGLElement::ApplyProperties();
    }
    int GetRebuildCount() const { return m_nRebuilds; }

    // What the owning stock hands down to its racks. The least form keeps the values; the cells
    // that would use them come with the rack itself.
    virtual void SetStockKind(int kind) { m_nStockKind = kind; }
    int GetStockKind() const { return m_nStockKind; }
    virtual void SetAutoPalletGeneration(int mode) { m_nAutoPalletGeneration = mode; }
    int GetAutoPalletGeneration() const { return m_nAutoPalletGeneration; }
    virtual void SetLocationMasterValue1(int value) { m_nLocationMasterValue1 = value; }
    virtual void SetLocationMasterValue2(int value) { m_nLocationMasterValue2 = value; }
    int GetLocationMasterValue1() const { return m_nLocationMasterValue1; }
    int GetLocationMasterValue2() const { return m_nLocationMasterValue2; }
    // The aisle space the rack keeps beside itself (0 in the least form).
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float separation) { m_fRackSeparation = separation; }
    // Registers the rack's own outline with the stock's obstacle record (none in the least form).
    virtual void RegisterObstacles(void* /*record*/) {}

    // ---- Cells ---------------------------------------------------------------------------------
    ~CGLRack() override;
    CGLRack(const CGLRack&) = delete;
    CGLRack& operator=(const CGLRack&) = delete;
    // The rack holds the bays from its first bay number to that + bay count - 1 and the levels from
    // 1 to its level count (face 1; the second face of flow racks comes with them). Cells are
    // visited in cell order: level by level from level 1, bay by bay from the first bay.
    int GetStartBayNumber() const { return m_nStartBay; }
    virtual void SetFirstBayNumber(int bay) { m_nStartBay = bay; }
    // Loads in the rack's cells find their location through it.
    int IsLocationRack() override { return 1; }
    // The rack makes pallets for its cells itself (the mode its stock hands down).
    int GetAutoGenerate() const { return m_nAutoPalletGeneration; }
    int GetCellAccessLimit() const { return m_nCellAccessLimit; }
    void SetCellAccessLimit(int limit) { m_nCellAccessLimit = limit; }
    // The access-control flag workers ask of the rack's locations.
    int GetStockMember() override { return m_bAccessControl; }
    void SetAccessControl(int on) { m_bAccessControl = on; }

    // ---- Aisle group and input/output points ---------------------------------------------------
    // The street group text, or the rack's name when it is empty.
    CString GetStreetGroup();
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
    // Files an input/output point among the rack's points and puts it on alternating sides of the
    // aisle (the first on the aisle side of the rack's depth, the next on the far side); 1.
    virtual int AddStockIOPoint(CGLElement* point);
    CObList& GetIOPoints() { return m_lstIOPoints; }
    int HasIOPoints() const { return m_lstIOPoints.IsEmpty() ? 0 : 1; }
    // Appends the points of type 0 or 1 (entrances), or of type 0 or 2 (exits); true when any.
    int CollectEntrancePoints(CObList& out);
    int CollectExitPoints(CObList& out);
    // A point or a load that goes is forgotten.
    void RemoveReference(CGLElement* element) override;
    // The rack's pop-up: its properties, a new input/output point, the point type switch.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- Storing and request marks -------------------------------------------------------------
    // The rack leaves its top level out of replenishment when the level holds no usable cells.
    virtual int IsTopLevelExcluded() { return m_bDisableMaxLevel; }

    // ---- Points of the rack's geometry and cell displays ---------------------------------------
    // What the rack's geometry answers (aisle points in front of a bay seen from a walker at x, z;
    // the way to the front of a bay; world points of a cell, of its front and its loading side)
    // comes with the rack's geometry: until then nothing is found (0) and nothing is written.
    virtual int GetAisleBayPoint(float x, float z, float* outX, float* outZ, int bay) { return 0; }
    virtual int GetAisleFacePoint(float x, float z, int face, int bay, float* outX, float* outZ) { return 0; }
    virtual int GetCellApproach(float x, float z, int face, int bay, CPtrList* route) { return 0; }
    virtual int GetCellApproach2(float x, float z, int face, int bay, CPtrList* route) { return 0; }
    virtual int GetCellWorldPoint(int face, int bay, int level, float* x, float* y, float* z) { return 0; }
    virtual int GetCellWorldPoint2(int face, int bay, int level, int unused, float* x, float* y, float* z) {
        return 0;
    }
    virtual int GetCellFrontPoint(int face, int bay, float* x, float* z) { return 0; }
    virtual int GetCellEntryPoint(int face, int bay, float* x, float* z) { return 0; }
    // Colours of a bay's cells shown in place of their own, and the cells' own again (the cell
    // drawing comes with the rack's drawing).
    virtual void SetCellDisplay(int bay, float r, float g, float b, int mode) {}
    virtual void RestoreCellDisplay(int bay) {}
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
    int GetDisplayFlags() const { return m_nDisplayFlags; }
    virtual void SetDisplayFlags(int flags) { m_nDisplayFlags = flags; }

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
    // Picks up to count pieces of the product from the cell's pallets into one carton.
    virtual CGLElement* TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                            const CString& third, int count, int* taken);
    // The load leaves the stored-load list.
    virtual void OnLoadRemoved(CGLElement* load);
    // The load leaves the cell that holds it; an emptied cell drops its list.
    void RemoveLoadFromItsCell(CGLElement* load);

    // ---- Queries -------------------------------------------------------------------------------
    // 0 no cell or an over-limit pallet decides, 1 empty without flags, 2 empty with flags other
    // than exactly 0x10, 3/4 pallet of loose goods (0x04 clear/set), 5 empty and reserved, 6 pallet,
    // 7 loads but no pallet of either kind.
    int GetCellStatus(int bay, int level);
    CGLElement* GetFirstLoad(CObList* list);
    CGLElement* GetFirstLoadInCell(int bay, int level, CObList** list, POSITION* position);
    CGLElement* FindLoadInListByBarcode(CObList* list, const CString& barcode);
    // Pallets and pallets of loose goods in the cell, or over the levels of the bay.
    int CountLoadsInCell(int bay, int level);
    int CountLoadsInBay(int bay);
    virtual int GetCellProductQuantity(int bay, int level, const CString& code, const CString& unit,
                                       const CString& third, int* count);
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
    // The cell sizes and a level's free height as the rack's outline gives them.
    float CellWidthOfOutline();
    float CellLengthOfOutline();
    float LevelHeightOfOutline();
    void CollectJobManagerNames(CStringList& names);

    std::vector<std::unique_ptr<CObList>> m_aCells;
    std::vector<int> m_anCellFlags;
    std::vector<std::array<float, 3>> m_aCellLampColors;
    std::vector<std::unique_ptr<MissingProductList>> m_aMissingProducts;
    std::vector<std::unique_ptr<VirtualStockList>> m_aVirtualStock;
    int m_nSearchCursor = 0;
    float m_fRackCount = 1.0f;
    int m_bDisableMaxLevel = 0;
    int m_nDisplayFlags = 0;
};
