#pragma once
// CGLLinearTrackSystem: a shuttle warehouse. Two racks face each other across a straight rail aisle
// (rack 1 at x = -RackSeparation/2, rack 2 at +RackSeparation/2, the aisle running from the origin
// along -z); each rack has LevelCount levels and SpanCount spans of SpanCellCount cells. One rail
// shuttle (CGLLinearTrack) runs on each level; up to four in/out ports, each a column of stations
// (one per level) at a span of one rack side, store or ship pallets. The system owns the rack
// occupancy (CRackSpanArray) and ends the lives of its shuttles, stations and pallets.
#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/doc/GeneralOperationRateCalc.h"
#include "custom/pradol/PradolAutoWH.h"

class CGLLinearTrack;
class CGLReserver;
class CRackSpanArray;
class CSpanCapacityRule;
class CGeneralDialog;

class CGLLinearTrackSystem : public CPradolAutoWH {
    KX_DECLARE_SERIAL(CGLLinearTrackSystem)
public:
    static constexpr const char* kTypeText = "LinearTrackSystem";
    static constexpr const char* kNamePrefix = "SYSTEM_STREAMER_";
    static constexpr int kRecordVersion = 14;
    static constexpr int kMaxLevels = 60;
    // Table entries per level table in records before version 8.
    static constexpr int kLegacyLevels = 20;
    static constexpr int kPortCount = 4;
    static constexpr int kReservoirPositions = kPortCount;
    enum PortKind { kNoPort = 0, kInputPort = 1, kOutputPort = 2 };
    // Connection kind under which shuttles and stations are reported to undo and redo.
    static constexpr int kLayoutConnection = 1;

    CGLLinearTrackSystem();
    CGLLinearTrackSystem(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLLinearTrackSystem() override;
    CGLLinearTrackSystem(const CGLLinearTrackSystem&) = delete;
    CGLLinearTrackSystem& operator=(const CGLLinearTrackSystem&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    // Not supported: shows "CGLLinearTrackSystem::Create() not implemented!".
    CGLElement* CreateInstance() override;
    // Not supported: shows "CGLLinearTrackSystem::Copy() not implemented!".
    void Copy(CGLElement* target) override;
    bool IsLocationInRange(CString area, int bank, int a, int b, float* length, float* width, float* height) override;
    bool IsValidLocation(int bank, int bay, int level) override;
    CString GetLocationName() override { return m_strJobArea; }
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    void SelectHeldObjects() override;
    int AddInputSection(CGLElement* section) override { return AttachStation(section, kInputPort) ? 1 : 0; }
    int AddOutputSection(CGLElement* section) override { return AttachStation(section, kOutputPort) ? 1 : 0; }
    // A CGLIOSection3: attached as output in output mode, as input otherwise.
    int AddIOSection(CGLElement* section) override;
    int OnStatusChanged(CGLElement*, CGLElement*) override { return 0; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.0f; }
    CString GetReadValueSchema(int* count) override;
    CString GetWriteValueSchema(int* count) override;
    void RemoveReference(CGLElement* element) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void OnParametersLoaded() override;

    // ---- Layout --------------------------------------------------------------------------------
    // Banks into 1..2, port spans into 0..SpanCount + 1, LevelCount into 1..60, counts of at least
    // 1, BankCount 2 and BayCount = SpanCount x SpanCellCount.
    void NormaliseLayout();
    // Remakes the capacity rule and the rack array, registers the exits, closes the port spans and
    // stores the racks' pallets again (a pallet that no longer fits is logged and removed).
    void RebuildRack();
    void RegisterExits();
    void RebuildServingTable();
    // A shuttle for the first level without a serving one; false when refused.
    bool AttachLinearTrack(CGLElement* element);
    // The station for the lowest empty level of the first port of that kind; false when refused.
    bool AttachStation(CGLElement* element, int kind);
    void PlaceStation(CGLElement* station, int bank, int levelIndex, int kind, int span, int side, int buffer);
    // Whether some port of a kind other than none stands at that rack side and span.
    bool PortAtSpan(int bank, int span) const;
    // True for a port of kind none; else whether a station of the port is linked to a lift store.
    bool HasReserver(int port) const;
    void ApplyReserverMode();
    // Whether a port of the kind (1 in, 2 out) has an empty level slot.
    bool HasFreeStationSlot(int kind) const;
    // Mode 1 in, 2 out: the same, for the input/output section commands.
    BOOL HasFreeIOSlot(int mode) const { return HasFreeStationSlot(mode) ? 1 : 0; }
    // The output cell index at which a lift delivers a load for this system, or -1 when none
    // (the system's own storing decides, until then none).
    virtual int RequestLocationForReserver(CGLReserver* lift, CGLElement* load);
    // Lift positions placed by the lift store's own command.
    BOOL IsReservoirPlaced(int i) const;
    int PlaceReservoir(int i, CGLReserver* lift);

    CGLLinearTrack* GetLevelTrack(int level) const { return InLevels(level) ? m_pLevelTrack[size_t(level - 1)] : nullptr; }
    CGLLinearTrack* GetServingTrack(int level) const {
        return InLevels(level) ? m_pServingTrack[size_t(level - 1)] : nullptr;
    }
    CGLElement* GetStation(int port, int level) const {
        return port >= 1 && port <= kPortCount && InLevels(level) ? m_pStation[size_t(port - 1)][size_t(level - 1)]
                                                                   : nullptr;
    }
    int GetPortKind(int port) const { return m_nPortKind[size_t(port - 1)]; }
    int GetPortBank(int port) const { return m_nPortBank[size_t(port - 1)]; }
    int GetPortSpan(int port) const { return m_nPortSpan[size_t(port - 1)]; }
    int GetPortSpanSide(int port) const { return m_nPortSpanSide[size_t(port - 1)]; }
    int GetPortBuffer(int port) const { return m_nPortBuffer[size_t(port - 1)]; }
    void SetPort(int port, int kind, int bank, int span, int side, int buffer);
    bool PortHasStations(int port) const;
    CRackSpanArray* GetRackArray() const { return m_pRackArray.get(); }
    CSpanCapacityRule* GetSpanCapacity() const { return m_pSpanCapacity.get(); }
    CObList& GetShippingRack(int rack) { return rack == 2 ? m_lstShippingRack2 : m_lstShippingRack1; }
    CObList& GetPendingJobs() { return m_lstPendingJobs; }
    CObList& GetExitQueue(int port) { return m_lstExitQueue[size_t(port - 1)]; }
    CObList& GetReportSubscriptions() { return m_lstReportSubscriptions; }
    CObList& GetUpdateSubscriptions() { return m_lstUpdateSubscriptions; }
    CGeneralOperationRateCalc& GetRateCalc() { return m_rateCalc; }
    int GetLoadedVersion() const { return m_nLoadedVersion; }

    // ---- Racks and locations ------------------------------------------------------------------
    void SetWorkingArea(const CString& area) { m_strJobArea = area; }
    virtual void SetJobArea(CString area) { m_strJobArea = area; }
    virtual int GetBankStartNumber() { return m_nBankStartNumber; }
    virtual void SetBankStartNumber(int number) { m_nBankStartNumber = number; }
    virtual int GetBankCount() { return m_nBankCount; }
    virtual int GetBayCount() { return m_nBayCount; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual int GetLevelCount() { return m_nLevelCount; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    virtual float GetCellLengthValue() { return m_fCellLength; }
    virtual float GetCellWidthValue() { return m_fCellWidth; }
    virtual float GetCellHeightValue() { return m_fCellHeight; }
    void SetCellValues(float length, float width, float height) {
        m_fCellLength = length, m_fCellWidth = width, m_fCellHeight = height;
    }
    // Rack 1 or 2 takes the pallet (its bank becomes the rack number); 1.
    int AddPalletToRack(CGLElement* pallet) override { return AddPalletToRack1(pallet); }
    virtual int AddPalletToRack1(CGLElement* pallet);
    int AddPalletToRack2(CGLElement* pallet) override;
    CObList& GetRackList(int rack) { return rack == 2 ? GetLinkList2() : GetLinkList1(); }
    // The pallets both racks hold, rack 1's first.
    CObList GetRackPallets();
    // Every rack pallet leaves the racks and the model (at the end of the tick).
    virtual void ClearRacks();
    // Every outside bank, bay and level (level fastest): "<area>-BB-YY-LL, <text>" (plain) or the
    // CSV row of the location master (detailed), each ended by "\n", appended to the output.
    virtual void WriteLocationMasterLines(CString text, CString& output, int detailed);

    // ---- Parameters ---------------------------------------------------------------------------
    virtual void SetAutoMode(int v) { m_bAutoMode = v; }
    virtual int GetAutoMode() { return m_bAutoMode; }
    float GetCellLength() { return m_fCellLength; }
    void SetCellLength(float v) { m_fCellLength = v; }
    float GetCellHeight() { return m_fCellHeight; }
    void SetCellHeight(float v) { m_fCellHeight = v; }
    float GetCellWidth() { return m_fCellWidth; }
    void SetCellWidth(float v) { m_fCellWidth = v; }
    float GetRackSeparation() { return m_fRackSeparation; }
    void SetRackSeparation(float v) { m_fRackSeparation = v; }
    float GetBarDiameter() { return m_fBarDiameter; }
    void SetBarDiameter(float v) { m_fBarDiameter = v; }
    float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    float GetTrackSpeed() { return GetSpeed(); }
    void SetTrackSpeed(float v) { SetSpeed(v); }
    float GetDoryLength() { return m_fDoryLength; }
    void SetDoryLength(float v) { m_fDoryLength = v; }
    float GetDoryHeight() { return m_fDoryHeight; }
    void SetDoryHeight(float v) { m_fDoryHeight = v; }
    float GetDoryWidth() { return m_fDoryWidth; }
    void SetDoryWidth(float v) { m_fDoryWidth = v; }
    float GetDoryPlatformLength() { return m_fDoryPlatformLength; }
    void SetDoryPlatformLength(float v) { m_fDoryPlatformLength = v; }
    float GetRailLength() { return m_fRailLength; }
    void SetRailLength(float v) { m_fRailLength = v; }
    float GetRailBarHeight() { return m_fRailBarHeight; }
    void SetRailBarHeight(float v) { m_fRailBarHeight = v; }
    float GetRailBarWidth() { return m_fRailBarWidth; }
    void SetRailBarWidth(float v) { m_fRailBarWidth = v; }
    float GetRailWidth() { return m_fRailWidth; }
    void SetRailWidth(float v) { m_fRailWidth = v; }
    float GetRailPosition() { return m_fRailPosition; }
    void SetRailPosition(float v) { m_fRailPosition = v; }
    float GetRailLevelPosition() { return m_fRailLevelPosition; }
    void SetRailLevelPosition(float v) { m_fRailLevelPosition = v; }
    float GetDoryTakeTime() { return m_fDoryTakeTime; }
    void SetDoryTakeTime(float v) { m_fDoryTakeTime = v; }
    float GetDoryPutTime() { return m_fDoryPutTime; }
    void SetDoryPutTime(float v) { m_fDoryPutTime = v; }
    int GetSpanCount() { return m_nSpanCount; }
    void SetSpanCount(int v) { m_nSpanCount = v; }
    int GetSpanCellCount() { return m_nSpanCellCount; }
    void SetSpanCellCount(int v) { m_nSpanCellCount = v; }
    // The setters of the parameter lists: the layout is normalised and the racks rebuilt at once.
    void SetSpanCountChecked(int v);
    void SetSpanCellCountChecked(int v);
    void SetLevelCountChecked(int v);
    float GetShippingStartTime() { return m_fShippingStartTime; }
    void SetShippingStartTime(float v) { m_fShippingStartTime = v; }
    float GetShippingInterval() { return m_fShippingInterval; }
    void SetShippingInterval(float v) { m_fShippingInterval = v; }
    int GetPalletsVisible() { return m_bDisplayFlag2; }
    int GetStoringLogic() { return m_nStoringLogic; }
    void SetStoringLogic(int v) { m_nStoringLogic = v; }
    int GetRelocationMode() const { return m_nRelocationMode; }
    void SetRelocationMode(int v) { m_nRelocationMode = v; }
    int GetShipOrderMode() const { return m_nShipOrderMode; }
    void SetShipOrderMode(int v) { m_nShipOrderMode = v; }
    float ParseFloat(const CString& text);
    CString FormatFloat(float value);
    void WriteDefaults(const CString& section, const CString& path);
    void ReadDefaults(const CString& section, const CString& path);

private:
    static bool InLevels(int level) { return level >= 1 && level <= kMaxLevels; }
    void SetDefaults();
    void ApplyLayoutChange();
    void MakeRateStates();
    void SyncDefaultKeys(bool write, const CString& section, const CString& path);
    int TakePallet(CGLElement* pallet, int rack);
    void WriteRecord(CArchive& ar);
    void ReadRecord(CArchive& ar);
    void RemoveOwnedElements();
    void DeleteMessages();
    void DrawBody(int solid);
    void DrawPallets(DrawingView* view, int showAll, int solid);

    std::unique_ptr<CSpanCapacityRule> m_pSpanCapacity;
    std::unique_ptr<CRackSpanArray> m_pRackArray;
    std::array<int, kPortCount> m_nPortKind{};
    std::array<int, kPortCount> m_nPortBank{};
    std::array<int, kPortCount> m_nPortSpan{};
    std::array<int, kPortCount> m_nPortSpanSide{};
    std::array<int, kPortCount> m_nPortBuffer{};
    std::array<CGLElement*, kMaxLevels> m_pLegacyStation1{};
    std::array<CGLElement*, kMaxLevels> m_pLegacyStation2{};
    std::array<CGLLinearTrack*, kMaxLevels> m_pLevelTrack{};
    std::array<CGLLinearTrack*, kMaxLevels> m_pServingTrack{};
    std::array<std::array<CGLElement*, kMaxLevels>, kPortCount> m_pStation{};
    CString m_strJobArea;
    int m_nBankStartNumber = 1;
    int m_nRelocationMode = 0;
    float m_fReserved1 = 0.0f, m_fReserved2 = 0.0f;
    float m_fCellHeight = 1.0f;
    float m_fCellLength = 1.0f;
    float m_fCellWidth = 1.0f;
    float m_fRackSeparation = 2.3f;
    float m_fRack1stLevelHeight = 0.25f;
    float m_fBarDiameter = 0.1f;
    float m_fDoryLength = 1.2f, m_fDoryHeight = 0.3f, m_fDoryWidth = 1.0f, m_fDoryPlatformLength = 0.7f;
    float m_fRailLength = 13.0f;
    float m_fRailWidth = 0.9f;
    float m_fRailBarHeight = 0.025f, m_fRailBarWidth = 0.05f;
    float m_fRailPosition = 1.0f;
    float m_fRailLevelPosition = -0.05f;
    float m_fShippingStartTime = 300.0f;
    float m_fShippingInterval = 10.0f;
    float m_fDoryTakeTime = 5.0f, m_fDoryPutTime = 4.0f;
    float m_fShippingTimer = 0.0f;
    float m_fReserved3 = 0.0f;
    int m_nSpanCount = 3;
    int m_nSpanCellCount = 4;
    int m_nLevelCount = 6;
    int m_nBayCount = 12;
    int m_nBankCount = 2;
    CObList m_lstShippingRack1{10}, m_lstShippingRack2{10};
    int m_nShipOrderMode = 0;
    int m_nStoringLogic = 4;
    int m_bAutoMode = 1;
    CObList m_lstPendingJobs{10};
    std::array<CObList, kPortCount> m_lstExitQueue;
    CObList m_lstReportSubscriptions{10}, m_lstUpdateSubscriptions{10};
    CGeneralOperationRateCalc m_rateCalc;
    int m_nRateLevelCount = 6;
    int m_nLocationCode = 1;
    int m_nLocationFlags = 17;
    int m_nClassVersion = kRecordVersion;
    int m_nLoadedVersion = kRecordVersion;
    std::array<CGLReserver*, kReservoirPositions> m_Reservoirs{};

public:
    // Reserver and port-station placement.
    // Every empty level of the port (0..3, not of kind none) gets a station; the lift store is sized
    // from the racks, turned and placed beyond the port's level-1 station, and linked to the
    // stations by one cell per level, plus one cell on its other side. The new elements and the
    // changed links are recorded with the document's open undo step. 1; 0 when refused.
    int PlaceReserver(int port, CGLReserver* reserver);
    // A new in/out section in the port's (0..3) slot of the level (0-based): input mode for an input
    // port, output mode otherwise, placed, in the model and selected.
    CGLElement* MakePortStation(int port, int levelIndex);
    // A new in/out section attached to the lift store (mode 1 input mode, otherwise output mode, as
    // the section understands them), in the model and selected; null when the lift has no room.
    CGLElement* MakeReserverSection(CGLReserver* reserver, int mode);

public:
    // Storing road: jobs for the shuttles, stations, pallets in the racks.
    // Type 2 (storing) naming a known station of a served level: "m_nLevel" (1-based) and
    // "m_strInOutElementName" are written and the level's shuttle takes the job. Anything else
    // waits in the pending list.
    void AddJob(std::unique_ptr<CMessage> message) override;
    // Stepped while powered: the operation rate, automatic shipping and the pending list.
    bool IsSteppable() override { return true; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The station of that name: port (0..3, else all) and level (0-based, else all) narrow the
    // search and receive where it was found. None: an event line (level 1, type 12).
    CGLElement* FindStation(const CString& name, int& port, int& level);
    // In rack 1's list, rack 2's, then the shipping lists; null when none.
    CGLElement* FindPalletByName(const CString& name);
    // The pallet at the location (bank 1 or 2), or null.
    CGLElement* GetPalletAt(int bank, int bay, int level);
    // A shuttle serves the level and is idle.
    bool IsCraneAvailable(int level);
    // Stores into rack 2 (as AddPalletToRack2).
    int AddToWorkList(CGLElement* pallet) { return AddPalletToRack2(pallet); }
    // One pass over a snapshot of the pending list: requests "SHIP_PALLET" and "SHIP_BYCODE" go to
    // ServePendingShipment, any other message is logged and deleted.
    void WalkPendingJobs();
    enum PendingAction : int {
        kPendingKeep = 0,  // the request stays; the walk goes on
        kPendingHold = 1,  // the request stays; the walk ends for this step
        kPendingDone = 2,  // the request left the pending list (TakePendingJob)
    };
    // One pending shipping request at the step (the shipping road serves it).
    int ServePendingShipment(CMessage* message);
    // The message leaves the pending list into the caller's hands; null when it is not there.
    std::unique_ptr<CMessage> TakePendingJob(CMessage* message);
    // Busy time per level, the total, and the rate logged at the end of each interval.
    void MeasureOperationRate(float dt);
    // With nothing pending, every shuttle asleep and nothing automatic shipping could start, the system
    // only measures its rate: it sleeps until the pass that ends the rate's interval. Jobs,
    // messages and pallets put into a rack wake it.
    void SleepWhileIdle(float dt);
    void CatchUpIdleSteps(float dt, long long passes) override;
    // One load taken from or put on a station on that level (1-based).
    void CountTransfer(int level);
    // The shuttle serves level + 1 with its second deck; the shuttle that served that level is
    // retired and removed from the model.
    void SetDoubleDeckTrack(CGLLinearTrack* track);
    // A free cell of the level (1-based) for the load: 1 with bank and bay, 0 when none.
    int FindFreeLocationOnLevel(CGLElement* load, int level, int& bank, int& bay);
    // The aisle position a shuttle stops at for the location: where the load stands in its cell
    // (an empty span places its first load by that load's size); without a load the cell's.
    float GetLocationRailPosition(CGLElement* load, int bank, int bay, int level);
    // A shuttle takes the pallet: it leaves the shipping lists (and the rack lists) and its cell.
    void TakePalletForShipping(CGLElement* pallet);
    // The pallets of the level in the shipping lists go back to their rack lists.
    void RestoreShippingPallets(int level);


public:
    // Shipping, device messages, stock file and location queries.
    // "CommandList" runs nested lists this deep; a deeper one is answered as an unknown command.
    static constexpr int kCommandListDepth = 16;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // One command of the device-message table, nested `depth` command lists deep.
    void HandleMessage(std::unique_ptr<CMessage> message, int depth);
    // A copy of every subscription to the event, filled with the source's values, goes out as
    // "ReportEvent"; 1 when some was sent.
    int FireReportEvent(const CString& event, CGLElement* source);
    // The message "ExecUpdateEvent" left under the work id, or null.
    CMessage* GetExecutedUpdate(const CString& workId);

    // Stock: the stock file, fill rate, quantities, counts and the clearing of the racks.
    int LoadStockFile(CString path) override;
    double GetOccupancyRate() override;
    int GetShippingRank(CString code, int count) override;
    // The stored customer pallet of the code holding at least count pieces with the fewest pieces
    // (rack 1 first, the first found among equals), or null.
    CGLElement* FindPalletByCode(const CString& code, int count);
    // Every pallet of both racks and both shipping lists leaves the document (at once, or at the
    // end of the tick) and the rack array is emptied.
    void ClearPallets(int immediate);
    int CountStock(CString quantity, CString destination, CString product, CStringList& locations);
    void ListLocationsOfGroup(CString group, CStringList& list);
    bool FindLocationByBarcode(CString barcode, CString& area, int& bank, int& bay, int& level);
    // One line (ended by "\n") per outside location appended to the sink: mode 1 the location-master
    // row (one per job manager on "ControlConnect8", or one without), other modes "<location>, <text>".
    void ExportLocations(CString& sink, CString text, int mode);
    bool QueryElementList(CObList* list) override;
    // Stores the load at an outside bank (odd: rack 1, even: rack 2), bay and level; 0 when refused.
    int GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) override;
    // A cell for a pallet a lift brings to an input port; the level index, or -1 when none.
    int ReserveLocationFor(CGLReserver* reserver, CGLElement* pallet);

    // Shipping.
    enum DispatchResult { kDispatchRejected = -1, kDispatchLater = 0, kDispatchDone = 1 };
    // A pending "SHIP_PALLET" or "SHIP_BYCODE": the pallet, exit and shuttle chosen and the job
    // handed over (logged and rejected when no pallet or no way out; later when the exit is full).
    int DispatchShippingRequest(CMessage& control);
    int DispatchShipping(CMessage& control, CGLElement* pallet);
    std::unique_ptr<CMessage> BuildShippingJob(CGLElement* pallet, CGLLinearTrack* track, CGLElement* station);
    // The output station of that class on the level with room nearest to the aisle position; the
    // port of the nearest one, with room or not, goes to queuePort (-1 when none).
    CGLElement* NearestOutputStation(int level, float position, const CRuntimeClass* stationClass, int* queuePort);
    // The exit for a pallet at an aisle position: in/out sections first, then output sections.
    CGLElement* FindNearestExit(int level, float position, int* queuePort);
    void ApplyPickList(const CMessage& control, CGLElement* pallet);
    void ApplyPalletAttributes(CGLElement* pallet, const CMessage& control);
    void AutoShip(float dt);
    CGLElement* ChooseAutoShipPallet(int& rack, int& bay, int& level, CGLLinearTrack*& track, CGLElement*& station);
    bool MayLeaveExit(CGLElement* pallet);
    int FindOutputPortOfStation(CGLElement* station);
    bool IsShuttleTakingFrom(const CString& stationName);
    bool IsFrontPortStation(CGLElement* station);
    void SetOutputStationsController(CGLElement* controller);
    bool LevelHasShipping(int level);
    // The aisle position (negative z) of a stored pallet's location.
    float GetAislePosition(CGLElement* pallet);
    // Whether the station, and what follows it, can take the pallet (with no pallet: any room).
    static bool HasRoomFor(CGLElement* station, CGLElement* pallet);
    float GetShippingTimer() const { return m_fShippingTimer; }

private:
    void SendToGateway(std::unique_ptr<CMessage> message);
    void SendError(std::unique_ptr<CMessage> message, const CString& text);
    void AnswerGetValue(std::unique_ptr<CMessage> message);
    void ApplySetValue(std::unique_ptr<CMessage> message);
    void MakeLoadFromMessage(const CMessage& message);
    void AddToExitQueue(int port, CGLElement* pallet);
    int LoadStockLine(const CString& line);
    std::map<std::string, std::unique_ptr<CMessage>> m_PendingUpdates, m_ExecutedUpdates;
};
