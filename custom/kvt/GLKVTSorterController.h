#pragma once
// CGLKVTSorterController: the controller of the KVT piece-sorting line. It stands in the item flow
// just before the sorter and keeps the tables of the current batch: chute assignments, sort lines,
// boxes and per-chute batch records, loaded from the three companion files of a batch file that a
// batch operator offers. It works one batch file at a time (the others wait in a queue) and leads
// the line through the batch: the job managers are switched off while a batch is prepared, empty
// boxes and stopper work are asked for, and once the start conditions chosen on its sheet hold the
// job managers and then the item feed start.
//
// Partners by port: "ControlConnect1" batch operators (they link themselves to the controller),
// "ControlConnect2" chute terminals, "ControlConnect3" the infeed, "ControlConnect4" and
// "ControlConnect6" job managers started with the batch and with the feed, "ControlConnect5"
// picking-replenishment managers, "ControlConnect7" case-supply requesters.
#include <utility>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLBatchOperator;
class CGLKVTTerminal;
class CMessage;
class COrderSection;

class CGLKVTSorterController : public CGLElement {
    KX_DECLARE_SERIAL(CGLKVTSorterController)
public:
    static constexpr const char* kNamePrefix = "KVT_SORTER_CONTROLLER_";
    static constexpr const char* kDefaultsSection = "Sorter Controller";
    static constexpr const char* kJobRequested = "JOB_REQUESTED";
    static constexpr const char* kSupplyFinished = "FINISH";
    static constexpr int kCurrentVersion = 11;
    // Batch states.
    enum : int { kIdle = 0, kLoaded = 1, kStarted = 2, kFeeding = 3, kBranchesComplete = 4, kFinished = 5 };

    CGLKVTSorterController();
    ~CGLKVTSorterController() override;
    CGLKVTSorterController(const CGLKVTSorterController&) = delete;
    CGLKVTSorterController& operator=(const CGLKVTSorterController&) = delete;
    CGLElement* CreateInstance() override { return new CGLKVTSorterController; }

    // ---- Element operations -------------------------------------------------------------------
    // Size 0.8 x 0.6 x 0.8, colour 1 purple, no filters, no batch, every switch off; then the
    // type's stored defaults unless Ctrl is held.
    int Init() override;
    // Deletes the tables, the queue and the batch file in work and restarts the operation rate;
    // the batch state, stopper requests, case-supply states, full-chute maps, conditions and batch
    // texts stay. 1.
    BOOL Reset() override;
    void Serialize(CArchive& ar) override;
    // Starts waiting batches and the feed when their conditions hold; sleeps while no batch waits.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The working area (the batch-file filter).
    CString GetLocationName() override { return GetWorkingArea(); }
    // A batch operator offers a batch file: non-zero only when it was loaded and started at once.
    int ParseCommandCode(CString batchKey, CString path, CString text3, CString text4) override {
        return OfferBatchFile(batchKey, path, text3, text4);
    }
    // The batch operator finished the batch file of that path.
    int OnMessageHook(CString path) override { return OnBatchDone(path); }
    // Items pass straight on to the next device; an item the next device takes gets its sort
    // line, chute and box (by balance in chute mode "2", else by priority) and is counted. 0 when
    // there is no next device or it refuses the item (the tables stay untouched).
    BOOL AcceptLoad(CGLElement* load) override;
    // The next device's entry space; 0 without one. The controller never holds an item.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;

    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SyncDefaultParameters(int write) override { ExchangeDefaults(write); }
    int HasDefaultParameters() override { return 1; }

    // ---- Own operations -----------------------------------------------------------------------
    virtual void ClearChuteRequest(const CString& chute);
    virtual int GetStopperType() { return m_nStopperType; }
    virtual void SetStopperType(int type) { m_nStopperType = type; }
    virtual CString GetWorkingArea() { return m_strWorkingArea; }
    virtual void SetWorkingArea(CString area) { m_strWorkingArea = area; }
    virtual CString GetWorkingType() { return m_strWorkingType; }
    virtual void SetWorkingType(CString type) { m_strWorkingType = type; }
    // The value of the text as C atof reads it, and the value formatted "%-f".
    virtual float ParseFloatText(const CString& text);
    virtual CString FormatFloatText(float value);
    // The type's defaults in the settings file: size and colour 1 written; size and colours 1 and 2
    // read (a missing key receives the current value).
    virtual void WriteDefaults(const CString& section, const CString& file);
    virtual void ReadDefaults(const CString& section, const CString& file);
    // Reads (0) or writes (non-zero) the type's defaults; a settings file created now is written.
    void ExchangeDefaults(int write);

    // ---- Tables -------------------------------------------------------------------------------
    // Deletes every record and the order tables.
    void ClearTables();
    CObList& GetChuteAssignList() { return m_ChuteAssignList; }
    CObList& GetSorterDataList() { return m_SorterDataList; }
    CObList& GetBoxList() { return m_BoxList; }
    CObList& GetBatchDataList() { return m_BatchDataList; }

    // ---- Batch files --------------------------------------------------------------------------
    // Takes a batch file whose title passes the area, type and processing-ID filters: queued while
    // another is in work, otherwise its companion files "Q", "P" and "R" of the same folder are
    // read and the batch prepared. Non-zero only when the batch started at once (state 2).
    virtual int OfferBatchFile(CString batchKey, const CString& path, CString text3, CString text4);
    // The batch operator finished a batch file: when it is the one in work, the next queued file
    // is loaded and, once started, marked running at the operator.
    int OnBatchDone(const CString& path);
    // 1 when the file was read to its end; 0 when it does not open (logged) or reading failed
    // (the records read stay).
    int ReadChuteAssignFile(const CString& path);
    int ReadSorterDataFile(const CString& path);
    int ReadBoxFile(const CString& path, const CString& areaNo, const CString& pick, const CString& term);
    // A record of the line, or null when the line has too few tokens.
    CMessage* ParseChuteAssignLine(const CString& line);
    CMessage* ParseSorterDataLine(const CString& line);
    CMessage* ParseBoxLine(const CString& line);
    // One pair of enclosing double quotes removed.
    static CString StripQuotes(const CString& text);
    // The sort line gets the chute of the first assignment of its sort key: its number and, in
    // chute mode "3", the assignment's priority, else the chute number's value as priority.
    void AssignChuteToSorterData(CMessage* record, const CString& sortKey, const CString& chuteMode);
    // The box counts toward the batch record of its batch and chute (made on the first box).
    void AccumulateBatchData(CMessage* box, const CString& areaNo, const CString& pick, const CString& term);

    // ---- Batch cycle --------------------------------------------------------------------------
    int BatchStartConditionsMet(const CString& batchKey);
    int FeedStartConditionsMet(const CString& batchKey);
    void StartFeedDelay();
    // 1 when every batch record belongs to that batch (numeric comparison); also with none.
    int IsOnlyBatch(const CString& batchNo);
    void PowerOffJobManagers();
    // 2: the job managers of "ControlConnect4"; 3: those of "ControlConnect6".
    void PowerOnJobManagers(int state);
    void SendSorterDataToPickingManagers(const CString& batchKey);
    void ResetPickingManagers();
    void RequestCaseSupply(const CString& batchKey, const CString& source, const CString& text3);
    // Reports of the case-supply requesters.
    void MarkChuteRequested(const CString& chute);
    void MarkChuteFinished(const CString& chute);
    // Condition 1: the chute's supply finished; 2: every supply finished; other: 1.
    int CanStartPacking(const CString& chute, int condition);
    // Manual stoppers: the terminals of the batch's chutes are asked for packing work.
    void RequestStopperWork(const CString& batchNo);
    void HoldLoadedChutes(const CString& batchKey);
    CGLKVTTerminal* FindTerminalByChute(const CString& chute);
    CGLBatchOperator* FindBatchOperator();

    // ---- Order files ----------------------------------------------------------------------------
    // Builds the batch tables from the order of the document's order-file database named by the
    // key and starts the batch: the chute layout from its option and KVT sections, one sort line
    // per group and product, the groups' totals split into boxes of the section's container count.
    // A key the database lacks loads nothing (logged). -1.
    int ReadDataFile(CString key) override { return LoadOrderTables(key); }
    int LoadOrderTables(const CString& key);
    // The section's KVT_CHUTE_MODE, ORICON_COUNT and CHUTE_TABLE tables; a container count not
    // set by then is shown and taken as 1. The name is not read.
    void ApplyOrderSection(const CString& name, COrderSection* section);
    // An option section of a simulation master's order: the sub device's name is kept and the
    // section's tables applied as above.
    void ApplyOptionSection(const CString& subDevice, COrderSection* section);
    CString GetOptionSubDevice() const { return m_strOptionSubDevice; }
    void AddProductCount(const CString& group, const CString& product, int quantity);
    CMessage* MakeSorterData(const CString& batchNo, const CString& id, const CString& untenMode,
                             const CString& chuteMode, const CString& product, const CString& sortKey, int quantity,
                             const CString& kenpin, const CString& matomeCount);
    CMessage* MakeBoxData(const CString& batchNo, const CString& id, const CString& route, const CString& chute,
                          const CString& sortKey, int boxNumber, int quantity, int workKubun);

    // ---- Item assignment ----------------------------------------------------------------------
    // The item's sort line: of the open lines of its product and unit count, the one with the
    // smallest priority number; then the first open box of the line's chute. The item is stamped
    // with chute, box texts, box-complete and chute-last flags.
    void AssignByPriority(CGLElement* item);
    // As above, the line with the smallest counter (then priority number); a box overfilled by the
    // item carries its excess into the chute's next box.
    void AssignByBalance(CGLElement* item);
    // The sorting line chosen for an item counts its pieces; with no line the item is logged as
    // unknown and false answered.
    bool CountItemOnLine(CGLElement* item, CMessage* line, int n);
    // Every item of the list is assigned by the current chute mode; no hand-over, no counting.
    void AssignLoads(CObList* items);
    // While the batch feeds: the item counts toward the batch's progress and operation rate.
    void CountFedItem(CGLElement* item);
    // Operation-rate time while the batch feeds; the accumulator restarts every interval.
    void MeasureOperationRate(float dt);

    // ---- Chute events -------------------------------------------------------------------------
    // A terminal's chute filled up or emptied: the infeed stops while any chute is full (unless
    // full chutes are set not to stop it).
    virtual void SetChuteFull(const CString& chute, int full);
    // A chute conveyor filled up or emptied: it always stops the infeed; with full chutes set not
    // to stop, the chute's terminal is asked for a box exchange.
    virtual void SetChuteConveyorFull(const CString& chute, int full);
    // The chute's box is finished: its batch record counts it; a finished batch leaves the tables
    // and the chutes it had are added to the list. 1 when the batch finished.
    int FinishChuteBox(const CString& chute, CStringList& chutes);
    // Every record of the batch leaves the four lists; its chutes are added to the list.
    void RemoveBatch(const CString& batchNo, CStringList& chutes);
    // The terminals of the chute (or, for an empty chute, of the listed chutes) lower their
    // stoppers (value 1: unless they drop automatically).
    void NotifyTerminals(const CString& chute, int value, const CStringList& chutes);
    // An item with the chute-last flag reached the chute: once every chute of its batch has
    // reported, the batch operators hear that this controller's part of the batch is done.
    virtual void OnChuteBranchCompleted(const CString& chute);

    // ---- Chute reports and worker hooks -------------------------------------------------------
    // Stopper work asked of a chute's terminal.
    void SetChuteRequest(const CString& chute) { m_StopperRequests.SetAt(chute.c_str(), kJobRequested); }
    int HasChuteRequest(const CString& chute) const { return m_StopperRequests.Contains(chute.c_str()) ? 1 : 0; }
    // An item that completed its box was packed at the chute; chuteLast marks the last packing of
    // the batch there. The box is finished and the stoppers lowered.
    virtual void OnProductDropped(const CString& chute, int chuteLast);
    // The operation-mode text of the current tables ("2" selects the second form of load
    // registration for workers).
    CString GetOperationModeText() const { return m_strUntenMode; }
    void SetOperationModeText(const CString& mode) { m_strUntenMode = mode; }
    // Loads that a worker hands over for sorting: they are assigned (AssignLoads).
    virtual void RegisterLoads(CObList* loads);

    // ---- Members ------------------------------------------------------------------------------
    CGeneralOperationRateCalc m_OperationRate;
    CString m_strOrderChuteMode;
    int m_nOriconCount = 0;
    CMapStringToOb m_ChuteTable{10};  // sort key -> three texts, owned
    int m_nStopperMode = 0;
    int m_nControllerVersion = kCurrentVersion;
    CString m_strWorkingArea;
    CString m_strWorkingType;
    int m_nStopperType = 0;
    CString m_strChuteMode;
    CString m_strUntenMode;
    CObList m_ChuteAssignList{10};  // "ChuteData" assignment records, owned
    CObList m_SorterDataList{10};   // "SorterData" records, owned
    CObList m_BoxList{10};          // "ChuteData" box records, owned
    CObList m_BatchDataList{10};    // "BatchData" records, owned
    int m_nPendingCaseSupply = 0;
    CString m_strBatchKey;
    CString m_strBatchSource;
    CString m_strBatchText3;
    CStringList m_BatchFileQueue{10};
    CString m_strCurrentBatchFile;
    CString m_strBatchProcessID;
    int m_bBatchWaitStopper = 0;
    int m_bBatchWaitPacked = 0;
    int m_bFeedWaitStopper = 0;
    int m_bFeedWaitPacked = 0;
    int m_bFeedWaitBoxes = 0;
    int m_bFeedDelay = 0;
    int m_bFeedDelayRunning = 0;
    float m_fFeedDelayLeft = 0.0f;
    float m_fFeedDelayTime = 0.0f;
    CMapStringToString m_StopperRequests{10};
    CMapStringToString m_CaseSupplyStatus{10};
    int m_nCaseSupplyState = 0;
    int m_nBatchState = kIdle;
    int m_nChuteFullHandling = 0;
    CMapStringToString m_TerminalFullChutes{10};
    CMapStringToString m_ConveyorFullChutes{10};
    CMapStringToOb m_ProductGroupCounts{10};  // group key -> product code counts, owned
    CMapStringToString m_ProductGroupTotals{10};
    CMapStringToOb m_BatchProgress{10};  // batch key -> three numbers, owned
    CString m_strOptionSubDevice;  // of the last option section handed over (not stored)

private:
    // The elements linked under the name in the first or second control-link list, each once.
    std::vector<CGLElement*> LinkedElements(const char* port, bool secondList = false);
    // The item's key (product code) and unit count; false for an item that cannot be sorted.
    static bool ItemKey(CGLElement* item, CString& key, int& count);
    // Writes the stamp into a carton or folding container.
    static void StampItem(CGLElement* item, const CString& chute, const CString& kenpin, CMessage* box, int boxDone);
    // Switches every element of the infeed ("ControlConnect3") on or off.
    void SwitchInfeed(int on);
    // The batch has started: managers of port 4 on, feed delay, case supply when not asked yet.
    void StartBatch();
    // Takes the next queued batch file, if any, and offers it to this controller.
    void StartNextQueuedBatch();
    // Reads the file line by line into the list; box records also count toward the batch records.
    int ReadRecordFile(const CString& path, CObList& list, CMessage* (CGLKVTSorterController::*parse)(const CString&),
                       const CString* batchFields);
    void LogEvent(int level, int eventType, const CString& text);
    static void DeleteMapObjects(CMapStringToOb& map);
    // Deletes the records added to the list after its first count entries.
    static void DeleteRecordsAfter(CObList& list, int count);

};
