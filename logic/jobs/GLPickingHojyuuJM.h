#pragma once
// CGLPickingHojyuuJM: the job manager of picking and replenishment work driven by batch files. On
// top of the job manager it reads the batch file by picking type or by picking pattern (the
// pattern remaps the batch columns), keeps the picking-area and picking-location tables and three
// work-time tables, and the sub-command file whose 31 sections become the worker's script; it
// collects several requests for one worker and keeps the reports of its workers.
// This file holds the class; the record, defaults and lifecycle are in GLPickingHojyuuJM.cpp, the
// data files, areas and batch reading in GLPickingHojyuuJMData.cpp, the sub-command file in
// GLPickingHojyuuJMSubcommands.cpp, the sheet and parameter lists in GLPickingHojyuuJMSheet.cpp, the
// job scripts in GLPickingHojyuuJMScripts.cpp and those a picking pattern drives in
// GLPickingHojyuuJMPattern.cpp.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Timer.h"
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/StringToStringListJMTable.h"
#include "logic/picking/PickingColumnMap.h"

class CGLInstructionListMan;
class CJobInfo;
class CStringArrayObject;
class CPickingPatternInfo;

class CGLPickingHojyuuJM : public CGLJobManager {
    KX_DECLARE_SERIAL(CGLPickingHojyuuJM)
public:
    enum { kPickingArchiveVersion = 20, kSectionCount = 31 };
    static constexpr const char* kDefaultPickingAreaFile = "PickingArea.dat";
    static constexpr const char* kDefaultSubcommandFile = "JobSubcommands.dat";
    static constexpr const char* kDefaultPickingTimeFile = "pickingtime.dat";
    static constexpr const char* kDefaultKenpinKonpouTimeFile = "kenpinkonpoutime.dat";
    static constexpr const char* kDefaultHojyuuTimeFile = "hojyuutime.dat";
    static constexpr const char* kDefaultPickingLocationFile = "pickinglocation.dat";

    CGLPickingHojyuuJM();
    ~CGLPickingHojyuuJM() override;
    CGLElement* CreateInstance() override { return new CGLPickingHojyuuJM; }

    // ---- Element operations ----------------------------------------------------------------
    // The defaults: size 0.8 x 1.0 x 1.3, no picking type, job type, process, area or worker
    // form, the default file names, a collection time-out of 10 s, identity column map.
    int Init() override;
    // The job manager's record, then this class's block (version 20); older blocks are read by
    // their version, and every section usage flag is set afterwards.
    void Serialize(CArchive& ar) override;
    // The job manager's reset, then the batch, the shortage rows, the ID/group tables, the held
    // requests, the pattern and the repeat-mode matching are dropped. Answers 1.
    BOOL Reset() override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Removes the successive-job and generate-worker pages, then the element's sheet.
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    // The data-file rows of the sheet: types 1 to 4 load the file chosen (LoadDataFile).
    void ReleaseMemory(int type, CString* path) override;
    // The file reset (ResetDataFiles).
    void GetDataFilePath() override { ResetDataFiles(); }
    // A sub-command file chosen on the sub-command page (SetSubcommandFile).
    void GetSubCommandFileName(CString key, CString path) override { SetSubcommandFile(key, path); }

    // ---- Job manager operations --------------------------------------------------------------
    // The batch file of a new batch (LoadBatchFile).
    int ReadDataFile(CString path) override { return LoadBatchFile(path) ? 1 : 0; }
    // The job manager's batch start, then the batch file is dropped and requests key by barcode.
    void ActivateBatch() override;
    // The job files, then the sub-command file read again.
    void ListCommandFiles() override;

    // ---- Own virtual operations, in their slot order -----------------------------------------
    // Appends the area names this manager serves.
    virtual void GetWorkingAreas(CStringList& out);
    // After OK to message 489: the default sub-command file name, its parameter rows and the
    // cached instructions gone, all 31 sections empty.
    virtual void ClearSubcommandFile();
    virtual void ReadSubcommandFile(const CString& path, CStringList& lines, CStringList& comments,
                                    int fileNumber);
    virtual int GetMultiJobCount() { return m_nMultiJobCount; }
    virtual void SetMultiJobCount(int count) { m_nMultiJobCount = count; }
    virtual int GetTimeOut() { return m_bTimeOut; }
    virtual void SetTimeOut(int on) { m_bTimeOut = on; }
    virtual int GetSortByLocation() { return m_nSortByLocation; }
    virtual void SetSortByLocation(int mode) { m_nSortByLocation = mode; }
    virtual int GetSaveMultiAreaEnable() { return m_nSaveMultiAreaEnable; }
    virtual void SetSaveMultiAreaEnable(int choice) { m_nSaveMultiAreaEnable = choice; }
    // Hands the worker a copy of the own pattern (or none), then the compiled job.
    virtual void SendPatternToWorker(CGLElement* worker);
    // Appends the records of the batch file's group key; 0 when the key has no group.
    virtual int GetRecordsByKey(CObList& out, const CString& key);
    // The area text of the named element: a karioki's location text, a crane's location name.
    virtual CString GetDeviceAreaText(const CString& name);
    virtual bool IsLocationCode(const CString& text);
    virtual bool AreSectionsEmpty();
    // A header line ("[...]" once trimmed); the line is trimmed in place.
    virtual bool IsSectionHeader(CString& line);
    // The lines into sections 0 to 30 with their headers and usage flags.
    virtual void SplitSections(CStringList& lines);

    // ---- Data files --------------------------------------------------------------------------
    // Types 1 to 3 read that work-time table, type 4 the picking-location table; 1 on success, 0
    // when the file does not open or the read fails (nothing changes then). Other types: 0.
    int LoadDataFile(int type, const CString& path);
    // Picking-area, picking-location and time-table readers empty, names back to the defaults.
    void ResetDataFiles();
    // Work time n of the key's category in table 1 to 3: time n of its first row, times the count
    // when flag n reads as 0. No such table, key or pair: 0.
    float LookupWorkTime(int type, int n, const CString& key, int count);
    bool IsMyArea(const CString& code);
    // The picking-area rows of the manager's working area (none when absent).
    std::vector<const CStringArray*> GetPickingAreaRows();
    // The record's LOCATION_A becomes its product's picking location; a product without one is
    // logged and the record stays as it is.
    void ApplyPickingLocation(CStringArray& record);
    void ApplyPickingLocations(CJobInfo& request);
    void ApplyPickingLocationToList(CObList& records);
    // The batch file of a new batch, read and grouped by the picking type or the pattern.
    bool LoadBatchFile(const CString& path);
    void LoadBatchFileByPattern(const CString& path);
    int ReadBatchFileFiltered(const CString& path, int keyColumn);

    // ---- Sub-command file ---------------------------------------------------------------------
    void ClearSectionFlags();
    // Only for "SubCommandFile1": the file is read and split into the sections.
    void SetSubcommandFile(const CString& name, const CString& value);
    void ReloadSubcommandFile();

    // ---- Pattern --------------------------------------------------------------------------------
    // Copies the pattern (none: the own one goes) and rebuilds the column map from it.
    void SetPickingPattern(CPickingPatternInfo* pattern);
    CPickingPatternInfo* GetPickingPattern() const { return m_pPickingPattern; }

    // ---- Record fields through the column map ------------------------------------------------
    // The record entry of logical column k; a map entry outside the record (a pattern may give -1)
    // is a missing entry: "" to read, nothing written.
    CString RecordField(const CStringArray& record, int column) const;
    void SetRecordField(CStringArray& record, int column, const CString& value) const;

    // ---- Reports of the workers ----------------------------------------------------------------
    // A worker's branch of the continuous job is complete; kept in the order reported and passed
    // to the picking router first linked on "JobRequestConnect1".
    virtual int ReportBranchComplete(const CString& renzokuKubunId);
    // The branch numbers of the current batch: each BUNKI_CODE of the batch file's records once,
    // as written, in file order.
    void GetBranchList(CStringList& list) const;
    int ReportPickingComplete(const CString& jobRequestDevice, const CString& barcode,
                              const CString& renzokuKubunId) override;

    // ---- Job scripts (GLPickingHojyuuJMScripts.cpp) ---------------------------------------------
    // The records of the request (by the request, the picking type or the pattern) made into the
    // worker's script in job file 1's lines; 0 when no records were found.
    int PrepareJobScript(CGLElement* worker, const CString& key, CJobInfo* request);
    // The fixed script of "D5" (pick every oricon key's records, wait, deliver the oricons) or the
    // sections 0 to 6 of "D6"; nothing for another type or no records.
    void BuildOriconScript(CGLElement* worker, CObList* records, CStringList* keys, CJobInfo* request);
    // The sections by picking type (by the pattern for a request of a kind other than 1).
    void BuildSectionScript(CGLElement* worker, CObList* records, const CString& key, CJobInfo* request);
    void EmitSection(int s, CObList* records, CStringArray* record, CGLElement* worker);
    // The section's lines for the record with the lists given (the lists no line hands over are
    // freed); collected mode compiles them at once into the collected lines.
    void EmitSectionForGroup(int s, CObList* records, CStringArray* record, CObList* pickingInfos,
                             CObList* deliveryInfos, CGLElement* worker);
    void EmitSectionForGroupPlain(int s, CObList* records, CStringArray* record, CObList* pickingInfos,
                                  CObList* deliveryInfos, CGLElement* worker);
    void EmitSectionPerRecord(CObList* records, CStringArray* record, int s, CGLElement* worker);
    void EmitSectionPerRecordPlain(CObList* records, CStringArray* record, int s, CGLElement* worker);
    // One section line into job file 1's lines with its @@ names and record values filled in at the
    // current counter; the lists a line names are handed to the worker once. 0 when the caller is to
    // append the line unchanged.
    int ExpandSectionLine(const CString& line, CObList* records, CStringArray* record, CObList* pickingInfos,
                          int& pickingUsed, CObList* deliveryInfos, int& deliveryUsed, CGLElement* worker,
                          int& recordUsed, CObList* oneRecord, int& recordListUsed);
    // A section line's keyword and arguments, split once: a script repeats its few lines for every
    // record or group. Not stored.
    struct SplitSectionLine {
        CString keyword;
        CStringArray arguments;
    };
    const SplitSectionLine& SplitOnce(const CString& line);
    std::unordered_map<std::string, SplitSectionLine> m_splitSectionLines;
    // New picking infos (record order) / delivery infos (reverse record order; records without
    // product, counts or ID left out) for the records.
    void BuildPickingInfoList(CObList& records, CObList& out);
    void BuildDeliveryInfoList(CObList& records, CObList& out);
    double SumColumn(CObList& records, int entry, const CString& id);
    void SortRecordsByLocation(CObList& records);
    void CollectNonEmptyRecords(CObList& records, int column, CObList& out);
    // The batch records of the continuous-work key whose location lies in the manager's areas and
    // within the oricon's area text; their IDs into ids.
    bool FindOriconRecords(const CString& key, const CString& areaText, CObList& out, CStringList& ids);
    // The request columns a record carries bound as the job variables of the requester, location,
    // load and reserve device.
    void BindRecordVariables(const CStringArray& record);

    // ---- Pattern scripts (GLPickingHojyuuJMPattern.cpp) -----------------------------------------
    int BuildPatternScript(CGLElement* worker, const CString& key, CJobInfo* request);
    int TakeRecordsForKey(CObList& out, const CString& key, CStringList* keys, int takeHead, int idUnit,
                          CJobInfo* request);
    int SelectRecordsForMultiJob(CStringList* keys, int takeHead, CObList* requestRecords, CStringList& pairedKeys,
                                 CObList& pairedRecords);
    // The consumed keys appended to the list in the order taken.
    void RefillKeyList(CStringList* keys);
    void BuildPatternSections(CObList* records, CGLElement* worker, CPickingPatternInfo* pattern);
    void SortBySectionKeys(CObList& in, CObList& out, CPickingPatternInfo* pattern, int section);
    void ClearRecordsBySection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int section);
    void SelectRecordsBySection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int section);
    // Groups (CObListObject, owned by out; the records are not) by the arrange column.
    void GroupForSection(CObList& in, CObList& out, CPickingPatternInfo* pattern, int section);
    static bool IsLess(const CString& a, const CString& b, int numeric);
    static bool IsEqualKey(const CString& a, const CString& b, int numeric);
    int IsSameRecord(CStringArray* record, CObList* list);
    void GroupByColumn(int entry, CObList& in, CObList& out);
    void GroupByColumnWithinRuns(int entry, int runEntry, CObList& in, CObList& out);
    void GroupByColumnWithinRuns2(int entry, int runEntry1, int runEntry2, CObList& in, CObList& out);
    void EmitPatternSection(CStringList* lines, int usesPickingInfo, int usesDeliverInfo, CObList* list, int grouped,
                            CGLElement* worker);
    void EmitPatternSectionOnce(CStringList* lines, CObList* list, CStringArray* record, CObList* pickingInfos,
                                CObList* deliveryInfos, CGLElement* worker);

    // ---- Run time (GLPickingHojyuuJMDispatch.cpp) ------------------------------------------------
    // A request for the load (its name is the load name), logged and queued; the collection timer
    // starts.
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override;
    // Logged; parked while a linked batch operator has no batch running (or shortage data is awaited
    // for karikon work), otherwise accepted.
    void ReceiveJobRequest(CObject* request, int atHead) override;
    int ReceiveJobWithRecords(CJobInfo* request, int atHead, int log, CObList& records) override;
    // Queues the request, or matches its load's ID against the groups awaiting it.
    void AcceptRequest(CJobInfo* request, int head);
    // Repeat mode: group k waits for its IDs once more; parked requests of those IDs count at once.
    void OnRequestsMatched(const CString& group);
    // Hands the request to the first shortage router on "JobRequestConnect1" (none: deleted).
    void SendShortageRequest(CJobInfo* request);
    // The batch operator's start of a batch file; false for another picking type or process, or
    // while a file runs (the path then waits).
    int ParseCommandCode(CString key, CString path, CString pickingType, CString processID) override {
        return StartBatch(key, path, pickingType, processID) ? 1 : 0;
    }
    bool StartBatch(const CString& batchKey, const CString& path, const CString& pickingType,
                    const CString& processID);
    int OnMessageHook(CString text) override { return OnBatchFinished(text); }
    // The current file finished: the next waiting file starts and the operator hears of it. Another
    // path changes nothing (non-zero).
    int OnBatchFinished(const CString& path);
    int HeadCarriesRecords();
    int GetQueuedRequestCount() override;
    // How many requests one worker gets now; 0: wait.
    int GetReadyJobCount(const CString& worker);
    int IsReadyToDispatch(const CString& worker) override { return GetReadyJobCount(worker); }
    // The ready requests handed to the worker, collected or one by one; 1 when a job started.
    int TryDispatchWorker(CGLElement* worker) override;
    int DispatchRequests(CGLElement* worker, int count);
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The worker's return home.
    void OnJobObject(CString name) override;
    void OfferNextJob(CGLElement* worker) override;
    bool StartNextJob(CGLElement* worker, CJobInfo* request) override;
    // One job from several requests (the caller keeps them unless collected mode deletes them).
    int StartMultiJob(CGLElement* worker, CObList& requests);
    // A copy of the first request carrying a record of every request with its texts; null for none.
    CJobInfo* MergeRequests(CObList& requests);
    int SetBatchIdFromRecord();

    // ---- Shortage replenishment (GLPickingHojyuuJMShortage.cpp) ----------------------------------
    // The sorter's batch data: the sort lines of that batch number (compared by value) become the
    // shortage rows, grouped by product, loose-piece rows of a product condensed into one; the
    // requests parked until now are accepted again. Nothing for an empty list.
    void LoadShortageData(CObList* batchData, const CString& batchNo);
    // The rows go; open and waiting replenishment requests stay.
    void ClearShortageData();
    // An arriving carton or oricon: the products it carries are split against the shortage rows
    // into loose-piece and summarised-case requests (the caller deletes the arrival request).
    void HandleShortageArrival(CJobInfo* request);
    void AllocateShortage(int level, CJobInfo* request, const CString& product, int count, int* counter,
                          CObList* out, int* madeCase);
    void AllocateShortageForChildren(CGLElement* oricon, int level, CJobInfo* request, int* counter, CObList* out,
                                     int* madeCase);
    void AllocateShortageForOricons(CGLElement* oricon, int level, CJobInfo* request, int* counter, CObList* out,
                                    int* madeCase);
    void AllocateBara(CObList* rows, int level, CJobInfo* request, const CString& product, int count, int* remaining,
                      int* counter, CObList* out);
    void AllocateSummary(CObList* rows, int level, CJobInfo* request, const CString& product, int count,
                         int* remaining, int* counter, int* madeCase);
    // Takes up to count pieces of a row of rowPieces of which taken are allocated already.
    static void TakeQuantity(int rowPieces, int* taken, int* count, int* remaining, int* amount);
    void MakeBaraJob(CJobInfo* request, const CString& product, int amount, int level, int* counter, CObList* out);
    void MakeSummaryJobs(CJobInfo* request, const CString& product, int amount, int level, int filled, int perCase,
                         int* counter);
    void FillRequestColumns(CJobInfo* request, CStringArray* record);
    // The open summarised-case request of the product, or null.
    CJobInfo* FindShortageJob(const CString& product);
    CGLElement* GetReserveTarget(CJobInfo* request);
    CGLElement* GetCaseGenerator(CJobInfo* request);
    CGLElement* FindTargetDevice(int n, CJobInfo* request);
    void QueueOrReserve(CObList* requests);
    // Several loose-piece requests of one oricon become one of kind 5 with their pieces summed.
    void MergeShortageRequests(CObList* requests);
    // Waiting requests whose karioki reservation succeeds are queued.
    void ProcessReserveWaiting();
    void CondenseShortageRows();
    void CondenseShortageGroup(CObList* rows);
    // A replenishment record of the pieces, its ID numbered by the counter.
    CStringArrayObject* MakeShortageRecord(CJobInfo* request, const CString& product, int pieces, int level,
                                           int* counter);
    // Takes the row out of its product group and of the rows, and deletes it; false when the group
    // is then empty.
    bool RemoveShortageRow(CStringArrayObject* row);

    // ---- Members, in object order --------------------------------------------------------------
    int m_bKeyByLabelNo = 0;
    CStringToStringListJMTable m_tableAreaMatches;  // not stored
    CObList m_listParkedForMatch{10};               // CJobInfo, owned; not stored
    CStringList m_listConsumedKeys{10};             // not stored
    int m_nColumnMap[kPickingColumnCount] = {};
    CPickingPatternInfo* m_pPickingPattern = nullptr;  // owned
    CStringList m_listIDKeys{10};
    CStringToStringListJMTable m_tableIDToGroups;
    CStringToStringListJMTable m_tableGroupToIDs;
    CStringToStringListJMTable m_tableIDToGroupsAll;
    CString m_strPickingAreaFile = kDefaultPickingAreaFile;
    CTimer m_timerCollect;
    // The own queue's count of requests of the head's batch id, kept while the queue stays unchanged:
    // a long queue waiting out its time-out is not walked at every step. Not stored.
    struct QueuedCountCache {
        unsigned queued = 0;
        int size = -1;
        int column = -1;
        int count = 0;
    } m_queuedCountCache;
    int m_bSortRecordsByLocation = 0;
    CBatchFileReader m_readerBatchFile;
    CBatchFileReader m_readerPickingArea;
    int m_nPickingArchiveVersion = kPickingArchiveVersion;
    int m_nSortByLocation = 0;
    float m_fTimeOut = 10.0f;
    int m_bTimeOut = 1;
    int m_nMultiJobCount = 3;
    int m_nShotAndPickingCount = 1;
    int m_bShotAndPickingActive = 0;  // not stored
    int m_bPatternMultiJob = 0;
    int m_bMultiAreaPicking = 0;
    int m_nSaveMultiAreaEnable = 0;
    CStringList m_listSectionLines[kSectionCount];
    CStringList m_listSubcommandComments{10};
    CString m_strSubcommandFile = kDefaultSubcommandFile;
    CString m_strSectionHeader[kSectionCount];
    int m_bSectionUsesPickingInfo[kSectionCount] = {};
    int m_bSectionUsesDeliverInfo[kSectionCount] = {};
    int m_bSectionUsesRecordList[kSectionCount] = {};
    CStringList m_listGroupKeys{10};
    CString m_strPickingTimeFile = kDefaultPickingTimeFile;
    CString m_strKenpinKonpouTimeFile = kDefaultKenpinKonpouTimeFile;
    CString m_strHojyuuTimeFile = kDefaultHojyuuTimeFile;
    CString m_strPickingLocationFile = kDefaultPickingLocationFile;
    CBatchFileReader m_readerPickingTime, m_readerKenpinKonpouTime, m_readerHojyuuTime;
    int m_nSectionCounter = 0;
    CObList m_listParkedRequests{10};  // CJobInfo, owned
    int m_nBarcodeWorkRequest = 0;
    CStringList m_listCollectedCommands{10};
    CBatchFileReader m_readerShortage;
    int m_bShortageLoaded = 0;
    int m_bKVTKarikonJob = 0;
    CBatchFileReader m_readerPickingLocation;
    int m_bUsePickingLocationTable = 0;
    int m_bPickingLocationLoaded = 0;
    CObList m_listShortageRequests{10};  // CJobInfo, owned
    CObList m_listReserveWaiting{10};    // CJobInfo, owned
    int m_nKVTInvestPriority = 0;
    int m_nKVTReserveTarget = 0;
    int m_nKVTCaseGenerator = 2;
    int m_bReplenishJob = 0;  // not stored

protected:
    // The work-time table of type 1 to 3, or null.
    CBatchFileReader* TimeTable(int type);
    // The picking-area file read with key column 0; the loaded mark on success.
    bool ReadPickingAreaFile();
    // A request the manager makes for itself (F2, and a pattern's batch start 1), queued as a
    // request arriving from outside.
    void QueueOwnRequest();
    // Rebuilds the three ID/group tables from the batch file's groups (area test when asked) and
    // lists the group keys that have IDs.
    void BuildIDGroupTables(bool testArea);

private:
    void SerializeBlock(CArchive& ar);
    void ReadBlock(CArchive& ar);
    // The requests of the four owned lists are deleted.
    void DeleteHeldRequests();
    void DeleteRequests(CObList& list);
    void RefreshSubcommandPage();
    // Run-time helpers.
    // The request becomes the current job (see TakeCurrentRequest) with its detail type.
    void TakeRequest(CGLElement* worker, CJobInfo* request);
    // The job variables, codes, sizes, true requester and communication manager from the current
    // request, the requester's job text as the group.
    void BindFromRequest(CJobInfo* request);
    bool IsIDMatching() const;
    CJobInfo* HeadRequest();
    CString LoadBarcode(CJobInfo* request);
    void LogUnstartedRequest(CJobInfo* request);
    bool ShouldPark() ;
    // ---- Script helpers ---------------------------------------------------------------------------
    enum { kNoRunEntry = -1000 };
    void EmitSectionLines(int s, CObList* records, CStringArray* record, CObList* pickingInfos,
                          CObList* deliveryInfos, CGLElement* worker, CObList* oneRecord, bool collect);
    // The section's lines compiled at once for the record and kept in the collected lines.
    void CollectCompiledLines(CStringArray* record);
    // Groups of copies of the records filed under the column (ordered by LOCATION_A_ORDER when
    // asked), and the section emitted per record of each group or once per group.
    void GroupRecords(CObList& records, int column, CBatchFileReader& out, bool sortByOrder);
    void EmitGroups(int section, CObList* records, CBatchFileReader& groups, bool perRecord, bool plain,
                    CGLElement* worker);
    CString JobVariable(const char* name);
    void HandListToWorker(CGLInstructionListMan* worker, const CString& name, CObList& objects);
    void AppendRecordCopies(CObList& records, CObList& out);
    void LogScriptEvent(const CString& text);
    // The head key taken, with the repeat mode's bookkeeping.
    CString TakeHeadKey(CStringList* keys);
    void GroupRuns(int entry, int runEntry1, int runEntry2, bool runs, CObList& in, CObList& out);
    void BuildSectionLists(int s, CObList& records, CObList& pickingInfos, CObList& deliveryInfos);
    // Section s once per record, each with the lists of that record alone.
    void EmitPerRecord(CObList* records, int s, bool plain, CGLElement* worker);
};
