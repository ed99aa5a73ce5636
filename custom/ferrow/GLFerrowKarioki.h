#pragma once
// CGLFerrowKarioki: the customer's temporary floor store. Rows of simple racks (banks) with cells
// along their length (bays) and over their height (levels); an aisle lies after racks 1, 3, 5 ...
// and racks 2 and 3, 4 and 5 ... stand back to back. Pallets are stored by one of three kinds:
// Stock (the first free cell), Hiraoki (fixed cells per product code) and Karioki (one rack per
// destination). Workers reserve cells, walk the aisles to them and put loads in or take them out.
//
// Local frame (metres): x across the racks, y up, z along the racks, origin at the front left
// bottom corner of rack 1. Stored loads are children of the store at (0, 0, 0) and keep their own
// bank, bay and level; they are drawn at their cell. Reservation cubes are model elements that name
// the store as their parent; they stand in their cells, not in the child list, and go with the
// store.
//
// Files: GLFerrowKarioki.cpp (cells, arrival, location operations, record, life cycle),
// GLFerrowKariokiGeometry.cpp (worker geometry, drawing, floor obstacle),
// GLFerrowKariokiProperties.cpp (sheet, parameter list, menu).
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/List.h"

class CMessage;

class CGLFerrowKarioki : public CGLElement {
    KX_DECLARE_SERIAL(CGLFerrowKarioki)
public:
    static constexpr const char* kNamePrefix = "KARIOKI_";
    static constexpr const char* kReservedPrefix = "KARIOKI_RESERVED_";
    static constexpr int kRecordVersion = 3;
    // A menu of its own: the reserver's (34) holds only section items, and the area takes none.
    static constexpr int kPopup = 183;
    enum StorageKind { kStock = 0, kHiraoki = 1, kKarioki = 2 };

    CGLFerrowKarioki();
    CGLFerrowKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLFerrowKarioki() override;
    CGLFerrowKarioki(const CGLFerrowKarioki&) = delete;
    CGLFerrowKarioki& operator=(const CGLFerrowKarioki&) = delete;

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // After a model file was read: the reservation cubes of the model that name this store as
    // their parent stand in their cells again (each keeps its cell's bank, bay and level).
    void OnModelLoaded() override;
    void BuildParameterList(CPtrList* list) override;
    // World position of the storage centre.
    void GetPosition(float* x, float* y, float* z) override;
    int Init() override;
    // Every stored load leaves the model; reservation cubes stay in their cells.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Stores the load in the cell (a reservation there leaves the model) and tells the job manager
    // on "JobRequestConnect1": 1, or 0 for no load or a coordinate below 1.
    int GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) override;
    // A pallet with a product code by the storage kind, any other load in the first empty cell.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The modal sheet "stock parameters": 1 after OK, 0 after Cancel.
    int EditProperties() override;
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    // The first empty cell in index order.
    int GetCraneDestination(int* bank, int* bay, int* level) override;
    // Reserves an empty cell with a reservation cube.
    int StoreInRack(int bank, int bay, int level) override;
    // The first empty cell, reserved.
    int FindRackForLoad(int* bank, int* bay, int* level) override;
    // The aisle end nearer the target (see ReserveLocationPoint), as the entrance walk asks it.
    int PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    // The aisle entry of the bank nearest the point.
    int GetLocationState(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    // Appends the route (heap CGotoAction::RoutePoint, world x and z) from the point to the cell.
    int TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) override;
    // World position of the cell centre.
    int SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) override;
    // Takes the cell's content out: 1 with *bank, *bay, *level naming the cell, the element in
    // TakeLocationContent; 0 for an empty cell or a coordinate below 1.
    int GetRackLocation(int* bank, int* bay, int* level) override;

    // ---- The store's own operations ------------------------------------------------------------
    virtual int AlwaysZero(int, int, int, int) { return 0; }
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float v) { m_fRackSeparation = v; }
    virtual float GetColumnDiameter() { return m_fColumnDiameter; }
    virtual void SetColumnDiameter(float v) { m_fColumnDiameter = v; }
    virtual float GetFirstLevelHeight() { return m_fFirstLevelHeight; }
    virtual void SetFirstLevelHeight(float v) { m_fFirstLevelHeight = v; }
    virtual float GetRackCount() { return m_fRackCount; }
    virtual void SetRackCount(float v) { m_fRackCount = v; }
    virtual int GetStockValue() { return m_nStockValue; }
    virtual void SetStockValue(int v) { m_nStockValue = v; }
    virtual int GetHiraokiValue() { return m_nHiraokiValue; }
    virtual void SetHiraokiValue(int v) { m_nHiraokiValue = v; }
    virtual int GetKariokiValue() { return m_nKariokiValue; }
    virtual void SetKariokiValue(int v) { m_nKariokiValue = v; }
    virtual int GetWallValue() { return m_nWallValue; }
    virtual void SetWallValue(int v) { m_nWallValue = v; }
    virtual int GetSpanCount() { return m_nSpanCount; }
    virtual void SetSpanCount(int v) { m_nSpanCount = v; }
    virtual int GetSpanCellCount() { return m_nSpanCellCount; }
    virtual void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    virtual int GetLevelCount() { return m_nLevelCount; }
    virtual void SetLevelCount(int v) { m_nLevelCount = v; }

    // ---- Cells (not virtual) -------------------------------------------------------------------
    // Sizes and counts brought into range; the derived values follow.
    void Validate();
    // The table resized to the total cell count; every stored load entered at its own cell.
    void RebuildCellTable();
    // The table index of a cell, or -1 outside the area or beyond the table.
    int CellIndex(int bank, int bay, int level) const;
    void CellFromIndex(int index, int* bank, int* bay, int* level) const;
    // What stands in the cell (load or reservation cube); null when empty or outside.
    CGLElement* GetCellContent(int bank, int bay, int level) const;
    bool IsCellEmpty(int bank, int bay, int level) const;
    // Enters the load in the cell, turns it for an odd bank and adopts it.
    void StoreInCell(CGLElement* load, int bank, int bay, int level);
    // The place of a pallet by the storage kind: 1 with the cell, else 0.
    int FindPlace(const CString& code, const CString& destination, int* bank, int* bay, int* level);
    int FindPlaceByCode(const CString& code, int* bank, int* bay, int* level);
    int FindPlaceByDestination(const CString& destination, int* bank, int* bay, int* level);
    // Takes the element of the cell out (the store forgets it): the element, or null.
    CGLElement* TakeCellContent(int bank, int bay, int level);
    int GetCellCount() const { return int(m_Cells.size()); }
    int GetCellsPerRack() const { return m_nCellsPerRack; }
    // The element that the last GetRackLocation took out.
    CGLElement* GetTakenContent() const { return m_pTakenContent; }
    // Hiraoki entries: the code's pallets go to (bank, bay, level 1). The store owns them.
    void AddHiraokiEntry(const CString& code, int bank, int bay);
    int GetHiraokiEntryCount() { return int(m_HiraokiTable.GetCount()); }

    // ---- Geometry (not virtual; local frame unless named world) --------------------------------
    float RackLeftEdge(int bank) const;
    float RackLength() const { return float(m_nCellsPerRack) * m_fCellLength; }
    float TotalWidth() const;
    float TopHeight() const { return float(m_nLevelCount - 1) * m_fCellHeight + m_fFirstLevelHeight; }
    void CellPosition(int bank, int bay, int level, float* x, float* y, float* z) const;
    // The aisle end (local z) that a walk from local z takes.
    float AisleEndZ(float z) const;
    // The point of (x, z) at the aisle end of the target: world x and z in and out.
    void ReserveLocationPoint(float x, float z, float* targetX, float* targetZ);
    // The aisle entry of a bank near (x, z), world.
    void AisleEntryPoint(float x, float z, int bank, float* outX, float* outZ);
    // One waypoint towards the aisle of the bank (local point, changed): 1, or 0 inside the aisle.
    int NextRouteWaypoint(float* x, float* z, int bank) const;
    void AppendCellApproach(int bank, int bay, CPtrList* route, float distance);
    void LocalToWorld(float x, float y, float z, float* wx, float* wy, float* wz);
    void WorldToLocal(float x, float y, float z, float* lx, float* ly, float* lz);
    // Registers the floor rectangle with the route planner of the element's floor.
    void RegisterFloorObstacle();
    bool HasOutline() override { return true; }
    void DrawOutline(DrawingView* /*view*/) override { RegisterFloorObstacle(); }

    // ---- Members -------------------------------------------------------------------------------
    std::vector<CGLElement*> m_Cells;  // not owned: stored loads (children) and reservation cubes
    CLocalMatrixCalculator m_LocalFrame;
    CListT<CMessage*> m_HiraokiTable;  // owned
    int m_nVersion = kRecordVersion;
    float m_fCellLength = 1.1f, m_fCellHeight = 1.1f, m_fCellWidth = 1.1f;
    float m_fRackSeparation = 2.5f;
    float m_fColumnDiameter = 0.05f;
    float m_fFirstLevelHeight = 0.275f;
    float m_fRackCount = 2.0f;
    int m_nSpanCount = 3, m_nSpanCellCount = 4, m_nLevelCount = 1;
    int m_nCellsPerRack = 12;
    int m_bWall1 = 0, m_bWall2 = 0;
    int m_nStorageKind = kStock;
    int m_nStockValue = 0, m_nHiraokiValue = 0, m_nKariokiValue = 0, m_nWallValue = 0;

private:
    // Reservation cubes standing in cells.
    bool IsReservationCube(CGLElement* element) const;
    void ClearCellsHolding(CGLElement* element);
    CGLElement* m_pTakenContent = nullptr;
};
