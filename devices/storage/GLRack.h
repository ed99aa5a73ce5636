#pragma once
// CGLRack: the storage rack, cells by bay and level. This is its least form: a runtime class that
// keeps a state word per cell (set by the loads it carries: a pallet of loose goods marks its cell
// full; 16 reserves a cell for an incoming load; 128 claims it), the loads of each cell, its
// aisle group and access limits, and the input/output points attached to it. Its lanes, faces,
// geometry, drawing, sheet and record come with the rack itself.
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

    bool IsSteppable() override { return false; }

    // ---- The rack's own operations ------------------------------------------------------------
    // Sets the flag of the cell at the bay and level.
    virtual void SetCellFlag(int bay, int level, int flag) { m_cellFlags[{bay, level}] = flag; }
    // The flag of the cell at the bay and level; 0 for a cell never flagged.
    int GetCellFlag(int bay, int level) const {
        auto it = m_cellFlags.find({bay, level});
        return it == m_cellFlags.end() ? 0 : it->second;
    }
    // Bays along the rack and levels up it; ApplyProperties rebuilds the rack from them and
    // counts the applications.
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    int GetRebuildCount() const { return m_nRebuilds; }

    // What the owning stock hands down to its racks. The least form keeps the values; the cells
    // that would use them come with the rack itself.
    virtual void SetStockKind(int kind) { m_nStockKind = kind; }
    int GetStockKind() const { return m_nStockKind; }
    virtual void SetAutoPalletGeneration(int mode) { m_nAutoPalletGeneration = mode; }
    int GetAutoPalletGeneration() const { return m_nAutoPalletGeneration; }
    // Switching the stock's item accounting on or off: either way every record of the cells goes;
    // the flags tell whether the rack keeps the tables.
    virtual void ResizeVirtualStockTable() {
        m_virtualStock.clear();
        m_bVirtualStockTable = 1;
    }
    virtual void ClearVirtualStockTable() {
        m_virtualStock.clear();
        m_bVirtualStockTable = 0;
    }
    virtual void ResizeMissingProductTable() {
        m_missingProducts.clear();
        m_bMissingProductTable = 1;
    }
    virtual void ClearMissingProductTable() {
        m_missingProducts.clear();
        m_bMissingProductTable = 0;
    }
    int HasVirtualStockTable() const { return m_bVirtualStockTable; }
    int HasMissingProductTable() const { return m_bMissingProductTable; }
    virtual void SetLocationMasterValue1(int value) { m_nLocationMasterValue1 = value; }
    virtual void SetLocationMasterValue2(int value) { m_nLocationMasterValue2 = value; }
    int GetLocationMasterValue1() const { return m_nLocationMasterValue1; }
    int GetLocationMasterValue2() const { return m_nLocationMasterValue2; }
    // The aisle space the rack keeps beside itself (0 in the least form).
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float separation) { m_fRackSeparation = separation; }
    // Registers the rack's own outline with the floor's route planner (GetOutlineQuad).
    virtual void RegisterObstacles(void* /*record*/) { GetOutlineQuad(); }
    // Refreshes the rack's cells from what it holds (nothing to refresh in the least form).
    virtual void RefreshRack() {}

    // ---- Cells ---------------------------------------------------------------------------------
    ~CGLRack() override;
    CGLRack(const CGLRack&) = delete;
    CGLRack& operator=(const CGLRack&) = delete;
    // The rack holds the bays from its first bay number to that + bay count - 1 and the levels from
    // 1 to its level count (face 1; the second face of flow racks comes with them). Cells are
    // visited in cell order: level by level from level 1, bay by bay from the first bay.
    int GetStartBayNumber() const { return m_nStartBay; }
    virtual void SetFirstBayNumber(int bay) { m_nStartBay = bay; }
    // The location lies in the rack (the bank is the stock's business).
    bool IsValidLocation(int bank, int bay, int level) override { return InRack(bay, level); }
    // Loads in the rack's cells find their location through it.
    int IsLocationRack() override { return 1; }
    // The cell's load list, or null when the cell has none yet.
    CObList* GetCellList(int bay, int level);
    // Files the load last in the cell (the rack becomes its parent and its location is set); 0 for
    // a cell outside the rack.
    int StoreLoadInCell(int bay, int level, CGLElement* load);
    // The cell's status code: 0 outside the rack or the deciding pallet is over its limit, 1 empty
    // without flags, 2 empty with flags other than exactly 16, 3/4 a pallet of loose goods (cell
    // flag 4 clear/set), 5 empty and reserved (16), 6 a pallet, 7 loads but neither kind of pallet.
    int GetCellStatus(int bay, int level);
    // The rotating search: from the search cursor to the end, then from the start, the first cell
    // holding no load with flag word 0; the cursor moves behind it. Non-zero with a cell.
    int FindFreeCell(int* bay, int* level);
    // A cell holding loads: 0. Otherwise a cell of the rack with flags other than 16 gets flag 16;
    // 1 (also outside the rack, where nothing is reserved).
    int ReserveCell(int bay, int level);
    int FindAndReserveFreeCell(int* bay, int* level);
    // With bay or level given only that cell: 0 outside the rack or when limit > 0 and it holds that
    // many loads; with both 0 the first cell in cell order that has no list yet, or any with limit
    // 0, or one holding fewer loads than the limit. Flags are not looked at. Non-zero with a cell.
    int FindFreeLocation(int limit, int bay, int level, int* outBay, int* outLevel);
    // Within the given bay or level (0 any), the first cell in cell order without flag 128 that
    // holds no load (mode 0) or whose loads hold nothing (mode 1); it gets flag 128.
    bool FindAndMarkCell(int* bay, int* level, int mode);
    // Takes the first load out of the cell, clearing flags 16 and 4; null when there is none.
    CGLElement* TakeLoad(int bay, int level);
    // Takes out the cell's load whose quantity of the item is the smallest that is at least the
    // quantity (the first on a tie), clearing flags 16 and 4; null when none.
    CGLElement* TakeBestCase(int bay, int level, const CString& item, int quantity);
    // Appends the loads whose barcode equals the text (every load for an empty text), of that
    // cell or, with bay and level 0, of every cell in cell order.
    void CollectLoadsByBarcode(int bay, int level, const CString& barcode, CObList& out);
    // Appends "%02d-%02d-%02d" of every pallet of loose goods whose item code (kind 0: the code of
    // the first product it holds) or sequence id (kind 1) equals the text.
    void CollectItemLocations(int kind, const CString& text, CStringList& out);
    // True when the first load of the cell is a pallet or a pallet of loose goods holding nothing.
    int HasEmptyPallet(int bay, int level);
    // Pallets and pallets of loose goods in the cell, or summed over the levels of the bay.
    int CountLoadsInCell(int bay, int level);
    int CountLoadsInBay(int bay);
    // Empties the rack: its loads leave the document at once and its cell records are dropped.
    virtual void Clear();
    // The rack makes pallets for its cells itself (the mode its stock hands down).
    int GetAutoGenerate() const { return m_nAutoPalletGeneration; }
    // The access limit of a location: that of the cell's first load when non-zero, else the
    // rack's own cell access limit.
    int GetLocationAccessLimit(int bay, int level);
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
    int GetInputPoints(CObList& out);
    int GetOutputPoints(CObList& out);
    // A point or a load that goes is forgotten.
    void RemoveReference(CGLElement* element) override;
    // The rack's pop-up: its properties, a new input/output point, the point type switch.
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- Storing and request marks -------------------------------------------------------------
    // Marks the cell as requested (flag 2): 1 when the mark was clear and is set now.
    int MarkRequested(int bay, int level);
    void ClearRequested(int bay, int level);
    // The rack leaves its top level out of replenishment (the setting comes with the rack's sheet).
    virtual int IsTopLevelExcluded() { return 0; }
    // Puts the load into the cell: an empty cell of the rack takes it; 0 when refused. deleteFlag
    // tells the caller to delete the load (its contents went into the cell's pallet; merging
    // pallets comes with the rack's storing, so it stays 0 here).
    virtual int PutLoad(CGLElement* load, int bay, int level, int* deleteFlag);
    virtual int PutLoadDirect(CGLElement* load, int bay, int level) { return StoreLoadInCell(bay, level, load); }
    // Every load of the cell takes the barcode and the destination, each only when not empty.
    void SetCellTexts(int bay, int level, const CString& barcode, const CString& destination);
    // An empty pallet first in the cell is marked for removal (flag 64) with the value: 1; 0 when
    // there is none or it is marked already.
    int MarkEmptyPalletForRemoval(int bay, int level, float value);
    float GetRemovalValue() const { return m_fRemovalValue; }

    // ---- Points of the rack's geometry and cell displays ---------------------------------------
    // What the rack's geometry answers (aisle points in front of a bay seen from a walker at x, z;
    // the way to the front of a bay; world points of a cell, of its front and its loading side)
    // forward to the rack's shape below; the ways to a bay's front (lists of route points) are not
    // drawn up yet: nothing is found (0) and nothing is written.
    virtual int GetAisleBayPoint(float x, float z, float* outX, float* outZ, int bay) {
        return GetCellPosition(x, z, outX, outZ, bay);
    }
    virtual int GetAisleFacePoint(float x, float z, int face, int bay, float* outX, float* outZ) {
        return GetLocationState(x, z, face, bay, outX, outZ);
    }
    virtual int GetCellApproach(float x, float z, int face, int bay, CPtrList* route) { return 0; }
    virtual int GetCellApproach2(float x, float z, int face, int bay, CPtrList* route) { return 0; }
    virtual int GetCellWorldPoint(int face, int bay, int level, float* x, float* y, float* z) {
        return SetLocationLoad(face, bay, level, x, y, z);
    }
    virtual int GetCellWorldPoint2(int face, int bay, int level, int unused, float* x, float* y, float* z) {
        return GetCellPositionForward(face, bay, level, x, y, z);
    }
    virtual int GetCellFrontPoint(int face, int bay, float* x, float* z) { return GetCellExitPoint(face, bay, x, z); }
    virtual int GetCellEntryPoint(int face, int bay, float* x, float* z) { return GetCellEntrancePoint(face, bay, x, z); }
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
    int GetCellQuantity(int bay, int level, const CString& item);
    // Sets the non-empty texts (destination, route text, barcode, sort code) on the cell's first
    // load; true when the cell has one.
    int UpdateCellTexts(int bay, int level, const CStringList& texts, int* count, const CString& text);
    // One line "<prefix>-%02d-%02d-%02d" a location of the rack.
    virtual void WriteLocationList(const CString& prefix, CStringList& out, int mode);
    // Takes pieces of the item from the cell's pallets up to the quantity: the first load given
    // carries the total taken, further partial loads are deleted through the document; a cell left
    // without goods asks the stock for the replenishment request. The taken count is returned
    // through the last argument.
    CGLElement* PickLoadFromCell(int bay, int level, const CString& item, const CString& unit, const CString& ticket,
                                 int quantity, int* taken);

    // ---- Item records of the cells ---------------------------------------------------------------
    // The cell's virtual-stock record of the item (an empty item: the cell's first record): true
    // with its four values when there is one.
    int GetVirtualZaiko(int bay, int level, const CString& item, int* target, int* available, int* reorderPoint,
                        int* requested);
    // Overwrites the record of the item (an empty item: the first record, its key kept) or appends
    // a new one; 1.
    int SetVirtualZaiko(int bay, int level, const CString& item, int target, int available, int reorderPoint,
                        int requested);
    // The cell's missing quantity of the item: true when there is a record.
    int GetMissingQuantity(int bay, int level, const CString& item, int* missing);
    void SetMissingQuantity(int bay, int level, const CString& item, int missing);
    // Adds the change to the record (made when missing); a record at 0 or below goes. A decrease
    // that leaves a shortage asks the stock for a worker request of what is still missing.
    void ChangeMissingQuantity(int bay, int level, const CString& item, int change, int flag);
    // The first load of the cell for an empty item, else the pieces of the item taken from the
    // cell's pallets of loose goods; taken tells how many.
    CGLElement* PickItemsFromCell(int bay, int level, const CString& item, const CString& secondCode, int quantity,
                                  int* taken);

private:
    // The cell's load list, made on first use.
    CObList& CellLoads(int bay, int level);
    bool InRack(int bay, int level) const {
        return bay >= m_nStartBay && bay < m_nStartBay + m_nBayCount && level >= 1 && level <= m_nLevelCount;
    }
    int CollectPointsOfType(CObList& out, int excludedType);
    int m_bAccessControl = 0;
    int m_nRackValue = 0;
    float m_fRemovalValue = 0.0f;

    std::map<std::pair<int, int>, std::unique_ptr<CObList>> m_cellLoads;
    std::map<std::pair<int, int>, std::vector<std::unique_ptr<CVirtualZaikoInfo>>> m_virtualStock;
    std::map<std::pair<int, int>, std::vector<std::unique_ptr<CMissingProductInfo>>> m_missingProducts;
    int m_nStartBay = 1;
    int m_nNextCell = 0;
    int m_nCellAccessLimit = 0;
    int m_nStreetAccessLimit = 0;
    int m_nForkAccessLimit = 0;
    int m_nGroupFull = 0, m_nGroupOccupied = 0;
    CString m_strStreetGroup;
    CObList m_lstIOPoints{10};

private:
    std::map<std::pair<int, int>, int> m_cellFlags;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nRebuilds = 0;
    int m_nStockKind = 0;
    int m_nAutoPalletGeneration = 0;
    int m_bVirtualStockTable = 0;
    int m_bMissingProductTable = 0;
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
    void ValidateParameters();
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
    float GetRackCount() { return m_fRackCount; }
    void SetRackCount(float v) { m_fRackCount = v; }
    int GetSpanCount() { return m_nSpanCount; }
    void SetSpanCount(int v) { m_nSpanCount = v; }
    int GetSpanCellCount() { return m_nSpanCellCount; }
    void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    int GetBarrier() { return m_bBarrier; }
    void SetBarrier(int v) { m_bBarrier = v; }
    int GetReverseCellOrder() { return m_bReverseCellOrder; }
    void SetReverseCellOrder(int v) { m_bReverseCellOrder = v; }
    int GetDisableMaxLevel() { return m_bDisableMaxLevel; }
    void SetDisableMaxLevel(int v) { m_bDisableMaxLevel = v; }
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
    float GetLevelClearHeight(int level);
    float GetRackLength();
    float GetRackHeight();
    // Local position of a cell: its face's middle across, the base line of its level, the middle
    // of its bay along (bays from the far end with ReverseCellOrder). Faces and bays unchecked.
    void GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z);
    void LocalToWorld(float x, float y, float z, float* outX, float* outY, float* outZ);
    void WorldToLocal(float x, float y, float z, float* outX, float* outY, float* outZ);
    // The world centre of the rack's cells.
    void GetPosition(float* x, float* y, float* z) override;
    bool IsTurned();
    bool IsBayInRange(int bay);
    // The access point in front of a cell's face (x, z); 0 for a bay outside the rack.
    int GetCellExitPoint(int face, int bay, float* x, float* z);
    int GetCellEntrancePoint(int face, int bay, float* x, float* z);
    // World position of a cell's base; 0 for a bay outside the rack.
    int SetLocationLoad(int face, int bay, int level, float* x, float* y, float* z) override;
    int GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z);
    // The point in the aisle of the face level with the bay, or past the rack's nearer end when
    // the walker at (x, z) stands on the other side; answers a local bay below 1 unchanged.
    int GetLocationState(float x, float z, int face, int bay, float* outX, float* outZ) override;
    int GetCellPosition(float x, float z, float* px, float* pz, int bay);
    // Registers the rack's footprint (or its barrier's) with the floor's route planner; true when
    // something was registered.
    bool GetOutlineQuad();

    // ---- Cell lamps and drawing --------------------------------------------------------------
    void ComputeEndLamps();
    void SetCellColor(int face, int bay, int level, float r, float g, float b);
    void RestoreCellColor(int face, int bay, int level);
    void SetRackColor(float r, float g, float b);
    // The lamp colour of a cell (black outside the table) and of the end lamps.
    void GetCellLampColor(int face, int bay, int level, float rgb[3]);
    const float* GetEndLampColor() const { return m_afLampColor; }
    const float* GetLampOffColor() const { return m_afLampOffColor; }
    double GetEndLampWidth() const { return m_dEndLampWidth; }
    double GetEndLampHeight() const { return m_dEndLampHeight; }
    double GetEndLampElevation() const { return m_dEndLampElevation; }
    int GetLampTableSize() const { return int(m_aCellLampColors.size() / 3); }
    void Draw(DrawingView* view, int showAll, int solid) override;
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
    void WriteDefaultParameters(CString section, CString path);
    void ReadDefaultParameters(CString section, CString path);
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
    bool GetIOPoints(CObList& out);
    bool HasInputPoint();
    bool HasOutputPoint();
    // The rack belongs to the named aisle group: it has points and the group (or, without one,
    // its own name) is the name.
    bool IsInGroup(const CString& name);
    // The first entrance of the racks of the group, asked of the stock; null without a stock.
    CGLElement* FindGroupInputPoint();
    // The group's access limit: the rack's own, else (0) the stock's.
    int GetGroupAccessLimit(const CString& key);
    bool CollectGroupRacks(CObList& out);
    bool AddBarrierToList(CObList& out);
    bool HasLinkedElement() { return m_pBarrierElement != nullptr; }
    bool IsStorageAvailable() { return true; }
    bool IsLocationEnabled() { return true; }
    // A new barrier across the aisle: one placed before leaves the document. The barrier stands
    // in the rack's frame (the rack is its parent) and spans the aisle along the whole rack.
    void SetBarrierElement(CGLElement* barrier);
    // The names of the job managers linked on "ControlConnect8" to the rack, then to its stock
    // (each once).
    void GetJobManagerNames(CStringList& names);
    // Undo keeps a stored load's place (owner 1, kind 0: its index among the stored loads and in
    // its cell) and the barrier (owner 1, kind 1); restoring puts them back there.
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    // Files the load into the cell at the index within the cell (last when beyond it); 0 for a
    // cell outside the rack.
    int PlaceLoadAt(CGLElement* load, int bay, int level, int storedIndex, int cellIndex);
    // A rack that goes takes its barrier, its stored loads and its I/O points out of the document
    // (the document's removal has taken it out of its stock and its group already).
    void ReleaseOwnedElements();
    // Showing the links tints the aisle group: this rack's points and barrier 4, the other racks
    // and their points and barriers 6; hiding them clears the tints.
    void HighlightLinkedElements(BOOL on) override;
    void ResolveNamedConnections() override;
    // Selecting what the rack holds selects its barrier too.
    void SelectHeldObjects() override;

private:
    void SyncDefaultKeys(const struct ProfileTarget& target);
    // Step 3 of applying: the loads leave and the cells are made again for the new counts.
    void RebuildCellsForCounts();
    void RememberAppliedCounts();
    float EndOffset(float localZ);
    float FaceSideOffset(int face);
    int LocalBay(int bay);
    int LampIndex(int face, int bay, int level);

    float m_fCellLength = 1.1f, m_fCellHeight = 1.1f, m_fCellWidth = 1.1f;
    float m_fRackBarDiameter = 0.05f, m_fRack1stLevelHeight = 0.275f, m_fRackInputPosition = 0.65f;
    float m_fRackCount = 1.0f;
    int m_nSpanCount = 3, m_nSpanCellCount = 4;
    CFloatArray m_afSpanWidths, m_afLevelLines, m_afLevelHeights;
    int m_bEditLevelHeights = 0;
    int m_bBarrier = 1, m_bReverseCellOrder = 0, m_bDisableMaxLevel = 0;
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
};
