#pragma once
// CGLMovableStock: a mobile-shelving stock, a row of single-bank racks (CGLMovableRack) standing
// side by side on rails, packed together except for one opening, the aisle. A worker asks the
// stock for a bank; the stock queues the request, rolls the racks at its speed until the aisle
// stands at that bank, tells the worker the door is open ("OPEN_DOOR") and keeps the aisle there
// until the worker releases it ("RELEASE_STOCK"); other workers queue meanwhile.
//
// Geometry: the stock's x axis runs across the racks, z along them. Rack i (in rack-list order)
// is one cell width deep; its own x is its place on the rails without gaps, and the drawing adds
// i x Space in front of it. The racks are no model elements: the stock owns them in its rack list
// and writes them with its record.
#include <memory>

#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/motion/GotoAction.h"

class CGLMovableRack;
class CMovableStockMapper;

class CGLMovableStock : public CGLStock {
    KX_DECLARE_SERIAL(CGLMovableStock)
public:
    static constexpr const char* kTypeText = "MovableStock";
    static constexpr const char* kNamePrefix = "MOVABLE_STOCK_";
    static constexpr int kMovableStockVersion = 7;
    static constexpr int kContextMenuPopup = 74;
    // The stock's states: the racks travel, the aisle is held, nothing in service (3 and 4 act as
    // idle).
    enum { kMoving = 0, kOpen = 1, kIdle = 2 };

    CGLMovableStock();
    // The add-device creation: the racks are built and set up, then (unless Ctrl is held) the
    // stored defaults are read and the racks built again.
    CGLMovableStock(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLMovableStock() override;
    CGLMovableStock(const CGLMovableStock&) = delete;
    CGLMovableStock& operator=(const CGLMovableStock&) = delete;

    // ---- Element operations ----------------------------------------------------------------------
    // Serialize writes, after the stock's record: version 7, pairing, loading side, walls, the
    // pending and granted requests, band colours, Space, bank start and state.
    int Init() override;
    void Serialize(CArchive& ar) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void SyncDefaultParameters(int write) override;
    void ValidateParameters() override;
    BOOL Reset() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void DrawOutline(DrawingView* view) override;
    void SelectHeldObjects() override;
    int SetDeviceNameEx(CString name, BOOL check) override;
    void SetTransparency(BOOL on, float alpha) override;
    void SetAlpha(float alpha) override;
    void OnParametersLoaded() override;
    void WriteDefaults(CString section, CString path) override;
    void ReadDefaults(CString section, CString path) override;
    CString FormatFloat(float value) override;
    bool IsMovableStock() override { return true; }

    // ---- The aisle protocol (the worker and an absolute bank number) ------------------------------
    // A worker that holds the aisle turns its granted request into the first pending one for the
    // new bank; any other request is queued at the tail.
    void RequestOpenDoor(CGLElement* worker, int bank);
    // Unless keep is set the worker's granted requests go; the worker is told "RELEASE_STOCK".
    void ReleaseStock(CGLElement* worker, int bank, int keep);
    bool HasOpenAisle(CGLElement* worker);
    // Whether the worker's granted aisle serves the bank (paired racks: either bank of the pair).
    bool IsBankOpenFor(CGLElement* worker, int bank);
    // The bank of the worker's granted request, 0 when it holds none.
    int GetOpenBank(CGLElement* worker);
    // ---- A worker's way into an aisle (absolute bank numbers, world coordinates) ----------------
    // The end of the bank's aisle nearest to the point.
    void GetAisleEntryNear(float x, float z, int bank, int bay, float* outX, float* outZ);
    // The next point on the way from the point into the bank's aisle.
    void GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ);
    // Appends the route from the point to the stand point of the bay.
    void BuildRoute(float x, float z, int bank, int bay, CGotoAction::Route& route, float limit);
    // The near and far ends of the bank's aisle, each with a flag set when it is open.
    void GetAisleEntrances(int bank, int* nearFlag, float* nearX, float* nearZ, int* farFlag, float* farX,
                           float* farZ);

    // The location queries of the stock go to its location mapper (bank numbers turned into bank
    // indexes) rather than to the racks, which stand wherever the aisle put them: the aisle point
    // on the way in seen from (x, z); the stand point in front of the bay; the route from (x, z) to
    // it (new CGotoAction::RoutePoint entries the route's reader deletes); the world point of a
    // cell in the layout with that bank's aisle open (both cell-point queries). 1 each.
    int PutToLocation(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    int GetLocationState(float x, float z, int bank, int bay, float* outX, float* outZ) override;
    int TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) override;
    int SetLocationLoad(int bank, int bay, int level, float* x, float* y, float* z) override;
    int GetCellPoint2(int bank, int bay, int level, float* x, float* y, float* z) override;

    // The nearer end of the bank's aisle to the worker: the point it approaches from and the side
    // (0 the near end, 1 the far end).
    void GetApproachPoint(CGLElement* worker, int bank, float* x, float* z, int* side);

    // ---- Stock operations -------------------------------------------------------------------------
    // The head of the pending list (null when empty), its rack moves planned first when it asks to
    // open a door. The caller owns it.
    std::unique_ptr<CMessage> TakeNextRequest();
    // Every rack gets the signed time to its place in the layout of the bank index.
    void PlanRackMoves(int bankIndex);
    // One sub-step of travel: remaining = dt - the largest time a rack used; largestRest the
    // largest time left over all racks.
    void MoveRacks(float dt, float* remaining, float* largestRest);
    void RebuildRacks();
    void ApplyRackSettings();
    void ApplyRackColor();
    // (n - 1) x Space + n x cell width + separation, n the rack count rounded up.
    float GetTotalLength();
    void UpdateOperationRate(float dt);
    // Registers the stock-local rectangle x1..x2 by z1..z2 (in world coordinates) with the route
    // planner of the stock's floor, under the stock's name.
    StockObstacleRecord* AddRackObstacle(float x1, float x2, float z1, float z2);
    // The x of every rack in the layout of the bank index (1-based; 0 every rack behind an aisle at
    // the start, -1 every rack packed).
    void GetTargetLayout(int bankIndex, CFloatArray& positions);
    CObList& GetPendingRequests() { return m_lstPendingRequests; }
    CObList& GetOpenRequests() { return m_lstOpenRequests; }
    CMessage* GetCurrentRequest() { return m_pCurrentRequest.get(); }
    int GetStockState() const { return m_nStockState; }
    CGLMovableRack* GetMovableRack(int index);
    CGeneralOperationRateCalc& GetRateCalc() { return m_rateCalc; }

    // ---- Queries of the location mapper -----------------------------------------------------------
    int GetBayCount() { return GetBaseBayCount(); }
    int HasWall1() { return m_bWall1; }
    int HasWall2() { return m_bWall2; }
    // 1 when the racks are loaded and unloaded from outside the row (only single racks are), 0
    // from inside.
    int GetLoadingPosition() { return IsLoadingReverse(); }
    // 1 when the racks stand back to back in pairs, one aisle serving two banks.
    int IsDoubleRack() { return m_bPair; }
    float GetBankGap() { return m_fBankGap; }
    // The racks that move: the rack count as a whole number.
    int GetUnitCount() { return m_nRackCount; }
    float GetTotalWidth() { return GetTotalLength(); }
    CMovableStockMapper* GetLocationMapper() { return m_pLocationMapper.get(); }

    // ---- Accessors --------------------------------------------------------------------------------
    int GetWall1() { return m_bWall1; }
    void SetWall1(int on) { m_bWall1 = on; }
    int GetWall2() { return m_bWall2; }
    void SetWall2(int on) { m_bWall2 = on; }
    // 1 wall 1 (before the first bay), 2 wall 2 (after the last bay), else none.
    int GetWallType() { return m_bWall1 ? 1 : (m_bWall2 ? 2 : 0); }
    void SetWallType(int type);
    int GetPair() { return m_bPair; }
    // Pairing clears the loading from outside, which only single racks have.
    void SetPair(int pair);
    int GetLoadingReverse() { return m_nLoadingReverse; }
    void SetLoadingReverse(int reverse) { m_nLoadingReverse = reverse; }
    int IsLoadingReverse() { return !m_bPair && m_nLoadingReverse; }
    void ApplyLoadingReverse(int reverse) { m_nLoadingReverse = m_bPair ? 0 : reverse; }
    int GetSpanCount() { return m_nBaseSpanCount; }
    void SetSpanCount(int v) { m_nBaseSpanCount = v; }
    int GetSpanCellCount() { return m_nBaseSpanCellCount; }
    void SetSpanCellCount(int v) { m_nBaseSpanCellCount = v; }
    int GetLevelCount() { return m_nBaseLevelCount; }
    void SetLevelCount(int v) { m_nBaseLevelCount = v; }
    int GetIndicatorMode() { return m_nIndicatorMode; }
    void SetIndicatorMode(int mode) { m_nIndicatorMode = mode; }
    int GetIndicatorModeOneBased() { return m_nIndicatorMode + 1; }
    void SetIndicatorModeOneBased(int mode) { m_nIndicatorMode = mode - 1; }
    int GetVisibleRackWall() { return m_bVisibleRackWall; }
    void SetVisibleRackWall(int on) { m_bVisibleRackWall = on; }
    int GetPalletVisible() { return m_bPalletsVisible; }
    void SetPalletVisible(int on) { m_bPalletsVisible = on; }
    // Space: the visual gap between neighbouring racks.
    float GetRackSpace() override { return m_fBankGap; }
    void SetRackSpace(float v) override { m_fBankGap = v; }
    void SetBankGap(float gap) { m_fBankGap = gap; }
    int GetBankStartNumber() { return m_nBankStartNumber; }
    void SetBankStartNumber(int n) { m_nBankStartNumber = n; }
    int GetFormCode() { return GetForm(); }
    void SetFormCode(int form) { SetForm(form); }
    float GetColor4Red() { return m_afColor4[0]; }
    float GetColor4Green() { return m_afColor4[1]; }
    float GetColor4Blue() { return m_afColor4[2]; }
    float GetColor5Red() { return m_afColor5[0]; }
    float GetColor5Green() { return m_afColor5[1]; }
    float GetColor5Blue() { return m_afColor5[2]; }
    void SetColor4Red(float v) { m_afColor4[0] = v; }
    void SetColor4Green(float v) { m_afColor4[1] = v; }
    void SetColor4Blue(float v) { m_afColor4[2] = v; }
    void SetColor5Red(float v) { m_afColor5[0] = v; }
    void SetColor5Green(float v) { m_afColor5[1] = v; }
    void SetColor5Blue(float v) { m_afColor5[2] = v; }
    float GetRack1stLevelHeight() { return m_fRackBeamHeight; }
    void SetRack1stLevelHeight(float v) { m_fRackBeamHeight = v; }
    int GetMovableStockVersion() const { return m_nMovableStockVersion; }

private:
    void InitMovableDefaults();
    void SyncMovableKeys(const ProfileTarget& target);
    // The racks of the rack list, in order.
    void ForEachMovableRack(const std::function<void(CGLMovableRack*)>& f);
    // Rebuilds when the rack count, bay count or level count differ from the snapshot, else only
    // recolours; then the settings go to every rack and the snapshot is taken again.
    void RebuildOrRecolour();
    void TakeSnapshot();
    // Banks from the bank start, in rack order.
    void NumberBanks();
    // After the record: a new mapper, the rack count, the stock as every orphan rack's parent, and
    // the racks' display settings read back.
    void AfterRecord(bool loading);
    void LogStateEvent(const CString& word, CMessage* request);
    // The request leaves the stock's care: the first granted request naming the worker, or null.
    CMessage* FindGrantedRequest(const CString& worker);
    void DeleteRequests();
    // The worker (an instruction-list worker) is told the answer; nothing for any other element.
    void SignalWorker(CGLElement* worker, const CString& answer);
    int ToBankIndex(int bank) const { return bank - m_nBankStartNumber + 1; }

    int m_nMovableStockVersion = kMovableStockVersion;
    int m_bPair = 1;
    int m_nLoadingReverse = 0;
    int m_bWall1 = 0, m_bWall2 = 0;
    int m_nRackCount = 2;
    float m_fBankGap = 0.04f;  // "Space"
    int m_nBankStartNumber = 1;
    float m_afColor4[3] = {0.5f, 0.5f, 0.5f};
    float m_afColor5[3] = {0.3f, 0.3f, 0.3f};
    int m_nIndicatorMode = 0;
    int m_bVisibleRackWall = 0;
    int m_nStockState = kIdle;
    std::unique_ptr<CMessage> m_pCurrentRequest;
    CObList m_lstPendingRequests{10};  // CMessage, owned
    CObList m_lstOpenRequests{10};     // CMessage, owned
    std::unique_ptr<CMovableStockMapper> m_pLocationMapper;
    CGeneralOperationRateCalc m_rateCalc;
    // RackCount, SpanCount, SpanCellCount and LevelCount as they were when the sheet opened or the
    // racks were last rebuilt.
    float m_fSnapRackCount = 0.0f;
    int m_nSnapSpanCount = 0, m_nSnapSpanCellCount = 0, m_nSnapLevelCount = 0;
    // The sheet's radio groups: wall type, loading side (1 outside) and shape (1 paired).
    int m_nSheetWall = 0, m_nSheetLoading = 0, m_nSheetShape = 1;
};
