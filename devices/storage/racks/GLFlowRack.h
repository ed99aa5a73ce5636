#pragma once
// CGLFlowRack: the rack whose cells are inclined lanes several loads deep. A cell (bay and level of
// face 1) is a lane running across the rack from the entry face to the exit face, RackDepthCount
// loads deep and falling by RackSlopeHeight towards the exit. Loads put in at the entry end travel
// towards the exit end by gravity (mode 0) or slot by slot on demand (modes 1 and 2) and are taken
// at the exit end (mode 2: the newest, at the entry end).
//
// Along a lane a position is measured on the incline from the exit end (0) towards the entry end.
// A load's x is its centre on the lane (y, z and its rotation stay 0; the lane's place and incline
// are applied when drawing); for slot moves its first user value holds its target. The lane's
// list keeps the loads in entry order: the head is the oldest. Cell flag 0x20 marks a lane whose
// loads are travelling.
#include "devices/storage/racks/GLRack.h"

class CGLFlowRack : public CGLRack {
    KX_DECLARE_SERIAL(CGLFlowRack)
public:
    static constexpr int kFlowRackVersion = 5;
    static constexpr int kModeGravity = 0, kModeTakeAtExit = 1, kModeTakeAtEntry = 2;

    CGLFlowRack();
    // Built in a stock: a flow-rack stock hands down its depth, mode and slope, and every stock its
    // cell sizes and counts.
    CGLFlowRack(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* stock);
    CGLElement* CreateInstance() override { return new CGLFlowRack; }
    // The rack's defaults, then the flow rack's (speed 0.3 along the lanes, cells 1.1, 12 bays of 3
    // levels in lanes 1 deep, mode 1), then the "FlowRack" section unless Ctrl is held.
    int Init() override;

    // ---- Flow-rack operations ------------------------------------------------------------------
    // Puts a load into a lane at its entry end: while the model runs it starts there and travels,
    // otherwise it stands at once where it would come to rest. 0 when the lane cannot take it now.
    virtual int EnterLoad(CGLElement* load, int bay, int level);
    // Take: the pick-end load is ready and the cell not held; put: the entry end is free. A lane
    // that is not ready is ordered to close up (take) or move a slot on (put) in the slot modes.
    virtual int IsLaneReady(int take, int bay, int level);
    virtual float GetRackSlopeHeight() { return m_fRackSlopeHeight; }
    virtual void SetRackSlopeHeight(float height) { m_fRackSlopeHeight = height; }
    virtual int GetFlowRackMode() { return m_nFlowRackMode; }
    virtual void SetFlowRackMode(int mode) { m_nFlowRackMode = mode; }
    virtual int GetRackDepthCount() { return m_nRackDepthCount; }
    virtual void SetRackDepthCount(int count) { m_nRackDepthCount = count; }

    int IsTakeAtEntry() const { return m_bTakeAtEntry; }
    int GetAutoDeletePallet() { return m_bAutoDeletePallet; }
    void SetAutoDeletePallet(int on) { m_bAutoDeletePallet = on; }
    int GetKeepTopLevelFlat() { return m_bKeepTopLevelFlat; }
    void SetKeepTopLevelFlat(int on) { m_bKeepTopLevelFlat = on; }
    int GetFlowRackVersion() const { return m_nFlowRackVersion; }

    // ---- Lane geometry -------------------------------------------------------------------------
    float GetSlopeAngle() const { return m_fSlopeAngle; }  // degrees
    float GetSlotPitch() const { return m_fSlotPitch; }
    float GetLaneLength() const { return m_fLaneLength; }
    float SlotCentre(int slot) const { return (float(slot) + 0.5f) * m_fSlotPitch; }
    int SlotOfPosition(float x) const;
    // Half a load's length and a gap of 2 % of it.
    static float Reach(CGLElement* load) { return 0.52f * load->GetLength(); }

    // ---- Lanes ---------------------------------------------------------------------------------
    // The lane's list (made empty with create) and flag word; false for a location without a cell.
    bool GetLane(bool create, int bay, int level, CObList** list, int** flags);
    bool EntryBlocked(CObList* list);
    bool ExitReached(CObList* list);
    bool IsEntryFree(CObList* list, int* flags);
    bool IsReadyToTake(CObList* list, int* flags);
    // Every load and every lane travels with the whole step time at the rack's speed; the lane
    // comes to rest in the step in which every load has arrived.
    void MoveLane(float dt, CObList* list, int* flags);
    void ShiftTowardExit(int slots, CObList* list, int* flags);
    void ShiftTowardEntry(int slots, CObList* list, int* flags);
    void ShiftOneTowardExit(CObList* list, int* flags);
    void CompactTowardPickEnd(CObList* list, int* flags);
    // Lays the lane's loads out at once where they would rest (slot i holds the i-th from the head).
    void LayOutLane(CObList* list, int* flags);
    void LayOutAllLanes();

    // ---- Points --------------------------------------------------------------------------------
    // The point in front of the exit or the entry face of a bay (x, z of the rack's frame, or of
    // the world); false for a bay outside the rack.
    bool GetFacePoint(bool exit, int face, int bay, float* x, float* z);
    bool GetFacePointWorld(bool exit, int face, int bay, float* x, float* z);
    int GetCellExitPoint(int face, int bay, float* x, float* z);
    int GetCellEntrancePoint(int face, int bay, float* x, float* z);
    // The cell's base, at the raised entry end with take-at-entry or a flag of 0.
    int GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z, int flag);

    // ---- The rack's operations the flow rack replaces ------------------------------------------
    void ValidateParameters() override;
    int StoreLoad(CGLElement* load, int bay, int level, int* merged) override;
    // Kind 1 a new pallet, kind 2 a new pallet of loose goods takes the load and enters the lane;
    // 0 (and no pallet left behind) when the rack does not generate, the kind is another or the
    // lane refuses.
    int StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) override;
    CGLElement* GetFirstLoad(CObList* list) override;
    CGLElement* GetFirstLoadInCell(int bay, int level, CObList** list, POSITION* position) override;
    CGLElement* TakeLoad(int bay, int level) override;
    CGLElement* TakeLoadByProduct(int bay, int level, const CString& code, int minimum) override;
    CGLElement* TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                    const CString& ticket, int count, int* taken) override;
    // Picks up to *count pieces (in) of the product from the pick-end load; *count is then what
    // was taken.
    int GetCellProductQuantity(int bay, int level, const CString& code, const CString& unit, const CString& /*third*/,
                               int* count) override {
        return PickCellQuantity(bay, level, code, unit, count);
    }
    void OnLoadRemoved(CGLElement* load) override;
    void RemoveReference(CGLElement* element) override;
    int GetAccessCapacity(CString key, CGLElement* object) override { return GetCapacity(); }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL Reset() override;
    void OnParametersLoaded() override { ValidateParameters(); }
    void GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z) override;
    int GetCellFrontPoint(int face, int bay, float* x, float* z) override { return GetCellExitPoint(face, bay, x, z); }
    int GetCellEntryPoint(int face, int bay, float* x, float* z) override {
        return GetCellEntrancePoint(face, bay, x, z);
    }
    int GetCellWorldPoint2(int face, int bay, int level, int flag, float* x, float* y, float* z) override {
        return GetCellPositionForward(face, bay, level, x, y, z, flag);
    }
    // A worker stands in front of the face it takes from (the exit face, the entry face with
    // take-at-entry); the forward form in front of the entry face.
    int GetCellApproach(float x, float z, int face, int bay, CPtrList* route) override;
    int GetCellApproach2(float x, float z, int face, int bay, CPtrList* route) override;
    // The lanes' footprint; a barrier element changes nothing of it.
    bool GetOutlineQuad() override { return AddFootprintObstacle(); }
    bool AddFootprintObstacle() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;

    // ---- Settings, drawing and record ----------------------------------------------------------
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The "FlowRack" section of the settings file ("make default parameters" writes it too).
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(CString section, CString path) override;
    void ReadDefaultParameters(CString section, CString path) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void Serialize(CArchive& ar) override;

private:
    void InitFlowDefaults();
    void SyncFlowDefaultKeys(const struct ProfileTarget& target);
    // Whether the lane takes a load now (a slot lane that is not free is moved on).
    bool LaneTakesLoadNow(CObList* list, int* flags);
    // The counts and flow settings as the property sheet opened.
    void RememberSheetValues();
    // The cells are made again for the current counts; the loads whose bay and level remain enter
    // their lanes again laid out at rest, the others leave the model.
    void RebuildLanesKeepingLoads();
    void DrawFrame(int solid);
    void DrawLevels(int solid);

    int m_nFlowRackVersion = kFlowRackVersion;
    int m_nRackDepthCount = 1;
    int m_nFlowRackMode = kModeTakeAtExit;
    float m_fRackSlopeHeight = 0.0f;
    int m_bTakeAtEntry = 0;
    int m_bAutoDeletePallet = 0;
    int m_bKeepTopLevelFlat = 0;
    float m_fSlopeAngle = 0.0f, m_fSlotPitch = 1.1f, m_fLaneLength = 1.1f;
    int m_nSheetBayCount = 0, m_nSheetLevelCount = 0, m_nSheetDepthCount = 0, m_nSheetFlowRackMode = 0;
    float m_fSheetSlopeHeight = 0.0f;
};
