#pragma once
// CPradolPickingController: turns the customer-shipment file into work for the module's workers.
// Lines come in store groups (same release time and store) and, inside a group, in vouchers: for
// each voucher one picker fetches an empty cart at the conveyor after the part source, picks the
// loose boxes from floor storage, the stocks or the digital-picking shelves and takes the cart to
// the shipping staging area; whole pallets go there by forklift. A finished store group books the
// least-used truck controller. Form 1 is the ambient-temperature mode, which also runs the
// replenishment and berth streams, rations busy workers by a schedule and assigns staging lanes.
#include <functional>
#include <memory>
#include <vector>

#include "custom/pradol/PradolController.h"
#include "fw/StringMap.h"

class CGLConveyer;
class CMessage;
class CPradolDPController;
class CPradolHiraokiController;
class CPradolMan;
class CPradolPartSource;
class CPradolStock;
class CPradolStockController;
class CPradolTrackController2;
struct CPradolProduct;

class CPradolPickingController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolPickingController)
public:
    static constexpr const char* kNamePrefix = "PICKING_CONTROLLER_";
    static constexpr int kRecordVersion = 3;
    static constexpr float kRetrySeconds = 5.0f;

    CPradolPickingController();
    ~CPradolPickingController() override;
    CPradolPickingController(const CPradolPickingController&) = delete;
    CPradolPickingController& operator=(const CPradolPickingController&) = delete;

    // The element record, int version (3), the linked elements by name, then (from version 2) the
    // picking limit and (from version 3) the cage volume.
    void Serialize(CArchive& ar) override;
    // The element's parameters less colours 2 and 3, then "Time1", "PickingLimit", "CageLimit".
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;
    BOOL InitializeFromFiles(CPradolController* initiator) override;

    virtual float GetTime1() { return m_fSpare7; }
    virtual void SetTime1(float seconds) { m_fSpare7 = seconds; }
    virtual int GetPickingLimit() { return m_nPickingLimit; }
    virtual void SetPickingLimit(int boxes) { m_nPickingLimit = boxes; }
    virtual float GetCageLimit() { return m_fCageLimit; }
    virtual void SetCageLimit(float volume) { m_fCageLimit = volume; }

    // Sorts the linked elements into the controller's partners; FALSE after the error event of the
    // first missing one. With checkTrucks every linked truck controller is reset.
    BOOL CheckLinks(BOOL checkTrucks);
    // A worker of the form (0 person, 1 forklift) for the work; number receives its place among the
    // linked workers. A negative kind answers current.
    CPradolMan* FindFreeWorker(int& number, int kind, int state, CPradolMan* current);
    CPradolStock* FindFloorStock(const CString& code);

    // The floor-storage location file of a stock: the HiraLoc name split at its first ".", with
    // "_" and the stock's name put in between.
    static CString FloorLocationFileName(const CString& hiraLoc, const CString& stockName);
    // Seconds from the start of the run day for "H:MM:SS" or "HH:MM:SS" (a day later before it).
    static int ParseLineTime(const CString& text);
    static int GetDayStart() { return s_nDayStart; }
    static void SetDayStart(int seconds) { s_nDayStart = seconds; }

    // ---- The picking cycle --------------------------------------------------------------------
    // 0 at the end of the shipment file, 1 an ordinary line, 2 a digital-picking line.
    int ReadNextOrderLine();
    void CloseVoucher(CPradolMan* worker, int home, const CString& store, const CString& voucher, int berth);
    void StartCart(CPradolMan* worker);
    void SendTrackCode(CGLElement* worker, const CString& code, const CString& comment, const CString& productCode);
    void SendWholePallet(CPradolMan* worker, int home, const CString& store, const CString& code, int pieces,
                         const CString& voucher, int berth);
    BOOL BookTruck(int jobs, const CString& store, int dueTime);

    // ---- The ambient-temperature mode ----------------------------------------------------------
    static constexpr int kMaxLanes = 68;
    static constexpr int kMaxLanePlaces = 5;
    static constexpr int kMaxLaneName = 19;
    static constexpr int kMaxDefaultPlaceStores = 50;
    static constexpr int kMaxStoreCode = 10;
    static constexpr int kMaxScheduleEntries = 40;
    static constexpr int kMaxTableWorkers = 40;
    struct LanePlace {
        CString m_strName;
        int m_nCapacity = 0;
        int m_nCount = 0;
    };
    struct StagingLane {
        CString m_strName;
        std::vector<LanePlace> m_CagePlaces, m_PalletPlaces;
        CString m_strTruck;  // the lane's truck controller
        CString m_strStore;
        int m_bInUse = 0;
    };
    struct ScheduleEntry {
        int m_nTime = 0, m_nBusyLimit = 0, m_nPalletLimit = 0;
    };
    struct TableWorker {
        CPradolMan* m_pWorker = nullptr;
        int m_nState = 0;
    };
    // The staging place for a store's cart (pallet 0) or pallet (1) at the berth; null after its
    // error event.
    CGLElement* AssignStagingPlace(const CString& store, int pallet, int berth);
    void ReleaseIdleLanes();
    void AddPickRecord(CString& code, int dueTime, int berth, const CString& store, const CString& voucher,
                       int pallet);
    const std::vector<StagingLane>& GetLanes() const { return m_Lanes; }
    int GetLanesAtOnce() const { return m_nLanesAtOnce; }
    const std::vector<TableWorker>& GetTableWorkers() const { return m_Workers; }
    int GetBusyLimit() const { return m_nBusyLimit; }
    int GetPalletLimit() const { return m_nPalletLimit; }
    int GetPickRecordCount() const { return int(m_PickRecords.size()); }
    int GetReplenishState() const { return m_Replenish.m_nState; }
    int GetBerthState() const { return m_Berth.m_nState; }

    // ---- State, for the controller's callers and tests ----------------------------------------
    int GetState() const { return m_nState; }
    float GetClock() const { return m_fClock; }
    int GetGroupJobs() const { return m_nGroupJobs; }
    int GetCartBoxes() const { return m_nCartBoxes; }
    float GetCageVolume() const { return m_fCageVolume; }
    int IsCartStarted() const { return m_bCartStarted; }
    CPradolMan* GetCurrentWorker() const { return m_pWorker; }
    int GetHomeNumber() const { return m_nHome; }
    CPradolStockController* GetStockController() const { return m_pStockController; }
    CPradolStock* GetShippingArea() const { return m_pShippingArea; }
    CPradolDPController* GetDPController() const { return m_pDPController; }
    CPradolPartSource* GetPartSource() const { return m_pPartSource; }
    CGLElement* GetConveyor() const { return m_pConveyor; }
    CPradolHiraokiController* GetHiraokiController() const { return m_pHiraokiController; }
    const std::vector<CPradolStock*>& GetFloorStocks() const { return m_FloorStocks; }

    // A deleted partner is forgotten.
    void RemoveReference(CGLElement* element) override;
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    enum LocationKind { kFloorOrStock = 1, kDigitalPicking = 2 };

    // An error event: the text as an error sentence, or as it stands with plain.
    void LogError(const CString& text, bool plain = false);
    void ReportMissingLocation(const CString& text);
    bool IsAmbientMode() { return GetForm() == 1; }
    bool ReadFloorLocationFile(CPradolStock* stock);
    // The line's product with its pack sizes set; null (one error event) when they are not.
    CPradolProduct* PackedProduct(const CString& code);
    void OpenGroup();
    // Handles the current line from the given step of the line handling (1 or 4).
    void HandleLine(int fromStep);
    void PickLoose(int pieces, const CPradolProduct& product);
    void PickPieces(int pieces);
    void CloseCurrentVoucher();

    // The ambient-temperature mode.
    struct CageFill {
        CPradolMan* m_pWorker = nullptr;
        int m_nHome = 0;
        float m_fVolume = 0.0f;
        int m_bStarted = 0;
        CString m_strComment;
    };
    struct StreamLine {
        int m_nTime = 0, m_nDueTime = 0, m_nBerth = 0, m_nCount = 0;
        CString m_strStore, m_strVoucher, m_strCode;
    };
    bool ReadAmbientFiles();
    bool ReadLaneFile(const CString& path);
    bool ReadScheduleFile(const CString& path);
    bool ReadTruckScheduleFile(const CString& path);
    bool OpenAmbientFile(const CString& path, std::vector<CString>& lines);
    CPradolMan* FindTableWorker(int& number, int kind, int state);
    CGLElement* LocateAmbientLine(const CString& code, bool& wholeLineLoose);
    CGLElement* DefaultStagingPlace(const CString& store);
    void StepAmbient(float dt);
    void StepReplenishment(float dt);
    void StepBerthOrders(float dt);
    void StepPickRecords();
    // One of the two line files (replenishment, berth orders) worked a line at a time, with its
    // open cart. State 2 works, 3 has finished, 4 waits for a worker.
    struct AmbientStream {
        std::vector<CString> m_Lines;
        size_t m_nNextLine = 0;
        int m_nState = 0;
        float m_fWait = 0.0f;
        StreamLine m_Line;
        bool m_bLinePending = false;
        bool m_bLocationReported = false;
        CageFill m_Fill;
    };
    bool ReadStreamLine(std::vector<CString>& lines, size_t& next, bool berthFile, StreamLine& line);
    // The opening of a stream's step: a waiting stream counts its wait down and works again once
    // it has run out; without a pending line the next one is read, and a stream whose lines ran out
    // sends its open cart to `stock` and has finished. True when a line is there to be worked.
    bool BeginStreamStep(AmbientStream& stream, float dt, bool berthFile, const char* stock);
    // The stream's cart gets a free worker of the table; without one the error is logged and the
    // stream waits the retry time (false).
    bool StaffStreamCart(AmbientStream& stream);
    // Loose pieces onto cage carts filled by volume: start opens a cart, close sends it off.
    void FillCages(CageFill& fill, int pieces, const CPradolProduct& product, CGLElement* location, BOOL reverse,
                   const CString& code, const std::function<void(CageFill&)>& start,
                   const std::function<void(CageFill&)>& close);
    void CloseStreamCart(CageFill& fill, const char* place);
    bool IsAmbientWorkFinished() const;
    bool ForgetAmbientDevice(CGLElement* element);
    CGLElement* FindNamed(const CString& name);

    // The record and parameters.
    int m_nPickingLimit = 40;
    float m_fCageLimit = 0.7f;

    // Links, sorted by CheckLinks.
    CPradolController* m_pInitiator = nullptr;
    CPradolStockController* m_pStockController = nullptr;
    CPradolStock* m_pShippingArea = nullptr;
    CPradolDPController* m_pDPController = nullptr;
    CPradolPartSource* m_pPartSource = nullptr;
    CGLElement* m_pConveyor = nullptr;
    CPradolHiraokiController* m_pHiraokiController = nullptr;
    std::vector<CPradolStock*> m_FloorStocks;
    CMapStringToPtr m_mapFloorStock{10};

    // The shipment file, read at initialisation and walked one line per step.
    std::vector<CString> m_OrderLines;
    size_t m_nNextOrderLine = 0;
    bool m_bOrderFileOpen = false;

    // The run.
    float m_fClock = 0.0f;
    int m_nState = 0;
    int m_nLineTime = 0, m_nLineDueTime = 0, m_nLineCount = 0, m_nLineKind = kFloorOrStock;
    int m_nBerth = 0, m_nGroupBerth = 0;
    CString m_strLineStore, m_strLineVoucher, m_strLineCode;
    bool m_bLineLocationReported = false;
    int m_nGroupTime = -1, m_nGroupDueTime = -1;
    CString m_strGroupStore, m_strVoucher;
    CString m_strDPLocation;
    CString m_strComment;
    int m_nLastPickKind = kDigitalPicking;
    CGLElement* m_pPickLocation = nullptr;
    float m_fRetryTimer = 0.0f;
    // The working values of the voucher being picked, each controller its own.
    CPradolMan* m_pWorker = nullptr;
    int m_nHome = 0;
    int m_nCartBoxes = 0;
    float m_fCageVolume = 0.0f;
    int m_bCartStarted = 0;
    int m_nGroupJobs = 0;

    BOOL m_bPickReverse = FALSE;

    // The ambient-temperature mode.
    AmbientStream m_Replenish, m_Berth;
    int m_nReplenishTime = -1;
    int m_nBerthGroupTime = -1;
    CString m_strBerthStore, m_strBerthVoucher;
    std::vector<std::unique_ptr<CMessage>> m_PickRecords;
    int m_nPickRecordCount = 0;
    std::vector<StagingLane> m_Lanes;  // [0] unused, lanes 1 to 2 x m_nLanesAtOnce
    int m_nLanesAtOnce = 0;
    CString m_strDefaultPlace;
    CString m_astrDefaultPlaceStores[kMaxDefaultPlaceStores];
    std::vector<ScheduleEntry> m_Schedule;
    size_t m_nScheduleIndex = 0;
    int m_nBusyLimit = 0, m_nPalletLimit = 0;
    float m_nDayStart = 0.0f;
    std::vector<TableWorker> m_Workers;

    static int s_nDayStart;
};
