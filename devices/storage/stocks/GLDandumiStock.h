#pragma once
// CGLDandumiStock: a floor-stacking stock. Its racks are floor-stacking areas
// (CGLDandumiVirtualRack) where pallets stand in stacks on floor locations addressed by bank (one
// area), bay (one floor location) and level (always 1). Every step it asks its job managers to
// supply every empty location ("JobRequestConnect1"), optionally asks for restacking where a
// location's stock has fallen to its minimum ("JobRequestConnect4"), counts down the locations
// that restack by themselves, and serves ship-pallet requests. Workers ask it to replenish a
// location and may wait; the stock resumes them when the location has been restacked.
//
// A location is reserved by its blocked cell flag: every request is posted only after its
// reservation succeeded, so each location is requested once until the flag is cleared.
#include "devices/storage/stocks/GLStock.h"

class CGLDandumiVirtualRack;

class CGLDandumiStock : public CGLStock {
    KX_DECLARE_SERIAL(CGLDandumiStock)
public:
    static constexpr const char* kSection = "DandumiStock";
    static constexpr const char* kNamePrefix = "DANDUMI_STOCK_";
    static constexpr int kDandumiVersion = 5;

    CGLDandumiStock();
    CGLDandumiStock(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // ---- Element and stock operations -----------------------------------------------------------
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
    CGLElement* CreateInstance() override { return new CGLDandumiStock; }
    // Takes a floor-stacking rack as the next bank (1); anything else is refused (0).
    int AddMember(CGLElement* element) override;
    // The only request a worker may report on here.
    virtual bool IsSupportedRequest(CString request) { return request == "REPLENISH_SUPPLY"; }
    int AcceptsReportState(CString state) override { return IsSupportedRequest(state) ? 1 : 0; }
    virtual void GetRackExtents(float* a, float* b) { *a = 0.0f, *b = 0.0f; }
    // Every floor-stacking area starts at the stock's centre.
    void GetNextRackPosition(float* x, float* z) override { *x = 0.0f, *z = 0.0f; }
    // A worker taking from a location walks to the point in front of it on the side where loads
    // are put in.
    int TakeFromLocation(float x, float z, int bank, int bay, CPtrList* route, float limit) override;
    // Stored at a location, with the virtual stock kept when the stock keeps one.
    int StoreLoadAtLocation(CGLElement* load, int bank, int bay, int level) override;

    // ---- Racks ------------------------------------------------------------------------------------
    void ResetRackLevelMax();
    void ResetRackZaikoMin();
    void ResetRackZaikoMin2();
    // The floor-stacking rack of the location, or null.
    CGLDandumiVirtualRack* StackingRackAt(int bank, int bay);

    // ---- Requests, reservations and restacking -------------------------------------------------
    // The first waiting worker of the location is resumed and its entry goes; false when none waits.
    bool ReleaseWaitingWorker(int bank, int bay, int level);
    // A worker asks for the location to be restacked (report: it waits for it). False in automatic
    // mode, without a manager on "JobRequestConnect4", for a location without pieces, for a bay of
    // fewer than two loads and when the self-restacking countdown cannot be armed.
    using CGLStock::RequestReplenishment;
    bool RequestReplenishment(int bank, int bay, int level, int report, CString worker);
    // Restacks the location now; on success its waiting worker goes on and its reservation is
    // cleared, and with EmptyPalletDeleteAfterReplenishment the emptied pallet leaves the model
    // (pallet becomes null). False when nothing was restacked.
    bool TakeLastPallet(int bank, int bay, CGLElement** pallet);
    bool ArmLastPalletTimer(int bank, int bay, float time);
    void AdvanceLastPalletTimers(float dt);
    void ClearLocationReservation(int bank, int bay, int level);
    void RequestStockForEmptyLocations(CString port);
    void RequestRestacking(CString port);
    bool NeedsReplenishment(int bank, int bay);
    // Non-zero when the location text's bay is reserved (a worker must wait); 0 when the text does
    // not parse or no stacking rack stands there.
    virtual int IsLocationReserved(CString location);
    void DoNothing() {}

    // ---- Settings ---------------------------------------------------------------------------------
    int GetFrontOfLocation() const { return m_bFrontOfLocation; }
    void SetFrontOfLocation(int on) { m_bFrontOfLocation = on; }
    int GetAutoTsumikaeHojyuuRequest() const { return m_bAutoTsumikaeHojyuuRequest; }
    void SetAutoTsumikaeHojyuuRequest(int on) { m_bAutoTsumikaeHojyuuRequest = on; }
    float GetEmptyPalletDeleteTime() const { return m_fEmptyPalletDeleteAfterReplenishmentTime; }
    void SetEmptyPalletDeleteTime(float seconds) { m_fEmptyPalletDeleteAfterReplenishmentTime = seconds; }
    int GetDefaultLevelMax() const { return m_nDefaultLevelMax; }
    void SetDefaultLevelMax(int levelMax) { m_nDefaultLevelMax = levelMax; }
    int GetDefaultZaikoMin() const { return m_nDefaultZaikoMin; }
    void SetDefaultZaikoMin(int minimum) { m_nDefaultZaikoMin = minimum; }
    int GetEmptyPalletDeleteAfterReplenishment() const { return m_bEmptyPalletDeleteAfterReplenishment; }
    void SetEmptyPalletDeleteAfterReplenishment(int on) { m_bEmptyPalletDeleteAfterReplenishment = on; }
    int GetDandumiVersion() const { return m_nDandumiVersion; }

private:
    void InitStacking();
    void ForEachStackingRack(const std::function<void(CGLDandumiVirtualRack*)>& f);
    // One request for the location on the port's manager; 0 without a manager.
    int PostLocationRequest(const CString& port, int bank, int bay, int level);
    void SyncStackingKeys(const ProfileTarget& target);

    int m_nDandumiVersion = kDandumiVersion;
    int m_nDefaultLevelMax = 3;
    int m_nDefaultZaikoMin = 0;
    int m_bFrontOfLocation = 1;
    int m_bAutoTsumikaeHojyuuRequest = 0;
    int m_bEmptyPalletDeleteAfterReplenishment = 0;
    float m_fEmptyPalletDeleteAfterReplenishmentTime = 0.0f;
    // DefaultZaikoMin when the open sheet was made.
    int m_nSheetZaikoMin = 0;
    float m_fIntervalElapsed = 0.0f;
};
