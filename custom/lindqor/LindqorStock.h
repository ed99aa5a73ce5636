#pragma once
// CLindqorStock: the pallet rack stock that the automatic forklift serves. One or more racks
// (banks) of spans, cells (bays) and levels with an aisle between racks 1 and 2, 3 and 4, ...; its
// locations are addressed by bank, bay and level. It stores loads in its locations, hands out free
// locations in a fixed order and tells the forklift the points of its aisles.
//
// Stock frame: x across the racks, z along them, y up; the origin is the stock's position. Rack b
// covers x from (b - 1) w + floor(b / 2) s to that plus w (w the cell width, s the rack
// separation), so the layout is rack 1, aisle, racks 2 and 3 back to back, aisle, ... Bay k has
// its centre at z = (k - 1) c + c / 2 (c the cell length); level l has its floor at the level
// height l. The frame is the stock's placement computed on the CPU, so every point is right
// without a drawing.
//
// Forms: 0 normal shelving, 1 frame only, 2 flow rack. In the flow-rack form every location holds
// an inclined lane conveyor the stock makes itself, named "FLOWRACK" + location code.
//
// Files: LindqorStock.cpp (geometry, location store, aisle points, step, obstacle),
// LindqorStockSettings.cpp (creation, sheet, forms and lanes, record, parameters, defaults),
// LindqorStockDraw.cpp (drawing).
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/Array.h"
#include "fw/List.h"
#include "worker/motion/GotoAction.h"

struct ProfileTarget;

class CLindqorStock : public CGLElement {
    KX_DECLARE_SERIAL(CLindqorStock)
public:
    static constexpr int kRecordVersion = 6;
    static constexpr const char* kDefaultsSection = "Shelf";
    enum : int { kFormNormal = 0, kFormFrameOnly = 1, kFormFlowRack = 2 };
    using RouteList = std::vector<CGotoAction::RoutePoint>;

    CLindqorStock();
    ~CLindqorStock() override;

    // ---- Element operations --------------------------------------------------------------------
    int Init() override;
    // A new flow-rack stock with empty contents builds its lanes.
    void AfterCreate() override;
    int EditProperties() override;
    int ApplyProperties() override;
    void OnParametersLoaded() override;
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override { LoadOrSaveDefaults(write); }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL OpenView() override { return TRUE; }
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void Draw(DrawingView* view, int showAll, int solid) override;

    BOOL AcceptLoad(CGLElement* load) override;
    int GetCraneDestination(int* bank, int* bay, int* level) override { return FindFreeLocation(bank, bay, level); }
    void RemoveReference(CGLElement* element) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    // The location's point (its rack's centre line, the level's floor, the bay's centre) in model
    // coordinates; answers 1.
    int SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) override;
    // The footprint's centre.
    void GetPosition(float* x, float* y, float* z) override;
    // Steps the lanes of a flow rack with a next device; answers 1 every 5 s of steps.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The accumulator runs on through the passes slept as it would have awake.
    void CatchUpIdleSteps(float dt, long long passes) override;
    // The footprint is an obstacle on the route planner of the stock's floor.
    bool HasOutline() override { return true; }
    void DrawOutline(DrawingView* view) override { RegisterObstacle(); }

    // ---- Geometry ------------------------------------------------------------------------------
    // Replaces negative sizes and counts below their minimum by the defaults (a size of 0 stays).
    void Validate();
    void BuildLevelHeights();
    void BuildSpanLengths();
    int GetBaysPerRack() const { return m_nBaysPerRack; }
    float GetRackCount() const { return m_fRackCount; }
    void SetRackCount(float count) { m_fRackCount = count; }
    // The rack's centre line x(b); the aisle's near edge e(b); aisle centre minus rack centre.
    float GetRackCentreX(int bank) const;
    float GetAisleEdgeX(int bank) const;
    float GetAisleOffset(int bank) const;
    // The aisle end one cell beyond the rack end nearer z.
    float GetAisleEndZ(float z) const;
    // Rack length (bays x cell length) and footprint width.
    float GetRackLength() const;
    float GetFootprintWidth() const;
    float GetLevelHeight(int level) const;
    const CFloatArray& GetLevelHeights() const { return m_afLevelHeights; }
    const CFloatArray& GetSpanLengths() const { return m_afSpanLengths; }

    // ---- Locations -----------------------------------------------------------------------------
    int GetLocationCount() const { return int(m_aLocations.size()); }
    bool IsInside(int bank, int bay, int level) const;
    // Index of the location, -1 outside the stock.
    int GetLocationIndex(int bank, int bay, int level) const;
    void DecodeLocationIndex(int index, int* bank, int* bay, int* level) const;
    void RebuildLocationArray();
    void SetLocationEntry(CGLElement* element, int bank, int bay, int level);
    CGLElement* GetLocationEntry(int bank, int bay, int level) const;
    void ClearLocationEntry(int bank, int bay, int level);
    // Enters the element at the location, puts it at the stock's origin as a stored element and
    // appends it to the contents.
    void StoreAt(CGLElement* element, int bank, int bay, int level);
    // The next free location from the search cursor on, wrapping once; 0 (outputs untouched) when
    // the stock is full.
    int FindFreeLocation(int* bank, int* bay, int* level);
    int GetSearchCursor() const { return m_nSearchCursor; }
    void SetSearchCursor(int cursor) { m_nSearchCursor = cursor; }
    // Stores the element at its own bank, bay and level: 0 when the location is taken or lies
    // outside the stock.
    int StoreLoad(CGLElement* element);
    // Takes the first stored element with these numbers out of the contents; null when none.
    CGLElement* TakeLoadAt(int bank, int bay, int level);
    CGLElement* GetFirstStoredLoad();

    // ---- Points for the forklift (x, z in model coordinates) ----------------------------------
    void GetLocationLocalPoint(int bank, int bay, int level, float* x, float* y, float* z) const;
    // The point on the aisle's centre line where a forklift at (x, z) enters: at the aisle end when
    // it stands on the near side of the aisle centre, else in front of the bay.
    void GetAisleEntryPoint(float x, float z, int bank, int bay, float* outX, float* outZ);
    // The point where a forklift at (x, z) leaves the aisle towards the target (in/out): by the
    // aisle end when the target lies within the first rack's depth, else level with the bay.
    void GetAisleExitPoint(float x, float z, float* targetX, float* targetZ, int bay);
    // The way from (x, z) to the aisle's centre line in front of the location.
    void BuildAisleRoute(float x, float z, int bank, int bay, RouteList& list);
    // One step towards the aisle (stock coordinates): 0 once inside the aisle.
    int NextAisleWaypoint(float* lx, float* lz, int bank) const;
    void AppendWorldPoint(float x, float z, RouteList& list);
    void RegisterObstacle();
    // The frame of the current placement.
    const CLocalMatrixCalculator& GetLocalFrame();

    // ---- Forms and lanes -----------------------------------------------------------------------
    int GetLastForm() const { return m_nLastForm; }
    int GetGeometryChanged() const { return m_bGeometryChanged; }
    void RecordGeometry();
    // Every stored element leaves the contents and the model.
    void RemoveStoredElements();
    // A lane conveyor at every location, each stored at the location its name encodes.
    void BuildFlowRackLanes();
    // The lane name's location code of set n.
    static CString FormatLocationCode(int bay, int level, int set);

    // ---- Settings file -------------------------------------------------------------------------
    void LoadOrSaveDefaults(int save);

    // ---- Own virtual operations ----------------------------------------------------------------
    virtual float GetRackSeparation() { return m_fRackSeparation; }
    virtual void SetRackSeparation(float v) { m_fRackSeparation = v; }
    virtual float GetBarDiameter() { return m_fBarDiameter; }
    virtual void SetBarDiameter(float v) { m_fBarDiameter = v; }
    virtual float GetFirstLevelHeight() { return m_fFirstLevelHeight; }
    virtual void SetFirstLevelHeight(float v) { m_fFirstLevelHeight = v; }
    virtual int GetSpanCount() { return m_nSpanCount; }
    virtual void SetSpanCount(int v) { m_nSpanCount = v; }
    virtual int GetSpanCellCount() { return m_nSpanCellCount; }
    virtual void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    virtual int GetLevelCount() { return m_nLevelCount; }
    virtual void SetLevelCount(int v) { m_nLevelCount = v; }
    virtual float GetCellLength() { return m_fCellLength; }
    virtual void SetCellLength(float v) { m_fCellLength = v; }
    virtual float GetCellHeight() { return m_fCellHeight; }
    virtual void SetCellHeight(float v) { m_fCellHeight = v; }
    virtual float GetCellWidth() { return m_fCellWidth; }
    virtual void SetCellWidth(float v) { m_fCellWidth = v; }
    virtual float TextToFloat(const char* text);
    virtual CString FloatToText(float value);
    virtual void WriteDefaults(CString section, CString file);
    virtual void ReadDefaults(CString section, CString file);

private:
    void SyncDefaultKeys(const ProfileTarget& t);
    // The geometry tables and the location array for the current values.
    void ApplyGeometry();
    void TakeSnapshot();
    // Removes the element from the contents and clears its location; false when it is not stored.
    bool DropStored(CGLElement* element);
    void DrawFlowRack(DrawingView* view, int showAll, int solid);
    void DrawStoredElements(DrawingView* view, int showAll, int solid, float raise, bool flowRack);
    // One step of the period accumulator: true when the period is reached (it starts again).
    bool AdvancePeriod(float dt);

    std::vector<CGLElement*> m_aLocations;
    CLocalMatrixCalculator m_localFrame;
    int m_nSearchCursor = 0;
    CObList m_lstSpare{10};  // owned, kept in the record
    CFloatArray m_afLevelHeights;
    CFloatArray m_afSpanLengths;
    int m_nStockVersion = kRecordVersion;
    float m_fCellLength = 1.1f;
    float m_fCellHeight = 1.1f;
    float m_fCellWidth = 1.1f;
    float m_fRackSeparation = 2.2f;
    float m_fBarDiameter = 0.05f;
    float m_fFirstLevelHeight = 0.275f;
    float m_fRackCount = 1.0f;
    int m_nSpanCount = 3;
    int m_nSpanCellCount = 4;
    int m_nLevelCount = 3;
    int m_nBaysPerRack = 12;
    int m_nLastForm = 0;
    // The geometry at the last application.
    int m_nSnapLevelCount = 3, m_nSnapSpanCount = 3, m_nSnapSpanCellCount = 4, m_bGeometryChanged = 0;
    float m_fSnapCellLength = 1.1f, m_fSnapCellHeight = 1.1f, m_fSnapCellWidth = 1.1f;
    // Screen points of the flow-rack drawing.
    float m_fScreenPoints[3][3] = {};
};
