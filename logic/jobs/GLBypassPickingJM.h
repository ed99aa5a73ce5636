#pragma once
// CGLBypassPickingJM: the picking job manager for containers (oricons) and carts. A device holding
// a container asks for a job; the manager takes that container's picks from its picking data file
// (one comma-separated row per pick, indexed by column 0), keeps those whose stock lies in its
// working area (a stock number, or an area code of its area table) and either writes the worker's
// whole instruction list itself (picking types "D4" to "D9") or runs job file 1 with the rows in
// @@PickingList. Several requests can be combined into one job (multi-job, started when enough
// wait or after a time-out), and in direct mode the manager makes the requests from the file
// itself. The scripts are in GLBypassPickingJMScripts.cpp, the sheet, parameter lists and
// defaults in GLBypassPickingJMSettings.cpp.
#include <vector>

#include "core/Timer.h"
#include "fw/List.h"
#include "fw/String.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/GLJobManager.h"

class CJobInfo;

class CGLBypassPickingJM : public CGLJobManager {
    KX_DECLARE_SERIAL(CGLBypassPickingJM)
public:
    // Rows of the picking data (held by m_readerPickingData), in the order they are used.
    using PickRows = std::vector<const CStringArray*>;
    enum { kBypassArchiveVersion = 4, kPickingListFields = 15 };
    static constexpr const char* kDefaultAreaFile = "PickingArea.dat";
    static constexpr const char* kDefaultsSection = "Picking TM";
    static constexpr const char* kWorkerDefaultsSection = "Picking TM Worker";

    CGLBypassPickingJM();
    CGLElement* CreateInstance() override { return new CGLBypassPickingJM; }

    // ---- Element operations ----------------------------------------------------------------
    int Init() override;
    void Serialize(CArchive& ar) override;
    // The job manager's reset, then the picking data is dropped.
    BOOL Reset() override;
    // The file reset: the area table is dropped and its file name is the default again.
    void GetDataFilePath() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Queues a request for the load (none: an empty load name) and starts the time-out.
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override;
    // A ready-made request is queued as the job manager queues it; the time-out starts.
    void ReceiveJobRequest(CObject* request, int atHead) override;
    void OnJobObject(CString name) override;
    // A worker asking for its next job: in multi-job mode it is served by the combined start,
    // otherwise as the job manager serves it.
    void OnJobLog(CString name) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The area file name arriving by message must name a file inside the model's folder.
    int SetValueByName(CString name, CMessageValue& value) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Job manager operations --------------------------------------------------------------
    // Reads the picking data; type "D8" or direct mode queues one request per key of the file.
    int ReadDataFile(CString path) override;
    bool StartNextJob(CGLElement* worker, CJobInfo* request) override;
    int IsReadyToDispatch(const CString& workerName) override;
    void ActivateBatch() override;
    // True when the stock number lies in the working area.
    BOOL MatchesNameList(const CString& stock) override { return IsStockInWorkingArea(stock) ? TRUE : FALSE; }
    // True when one of the stock numbers lies in the working area.
    BOOL AcceptsAreaList(CStringList* stocks) override;

    // ---- Own virtual operations, in their slot order -----------------------------------------
    // Appends the stock numbers of the working area.
    virtual void ListWorkingStocks(CStringList& out);
    // The first part of the step; false ends the step (the batch has not started).
    virtual bool PrepareStep(float dt);
    // One job for the worker from all the requests of the list (the caller keeps them).
    virtual bool StartCombinedJob(CGLElement* worker, CObList& requests);
    virtual int GetMultiJobCount() { return m_nMultiJobCount; }
    virtual void SetMultiJobCount(int count) { m_nMultiJobCount = count; }
    virtual float GetTimeOut() { return m_fTimeOut; }
    virtual void SetTimeOut(float seconds) { m_fTimeOut = seconds; }
    virtual int GetSortMode() { return m_nSortMode; }
    virtual void SetSortMode(int mode) { m_nSortMode = mode; }
    virtual int GetMultiAreaChoice() { return m_nMultiAreaChoice; }
    virtual void SetMultiAreaChoice(int choice) { m_nMultiAreaChoice = choice; }
    virtual CString GetAreaFileName() { return m_strAreaFileName; }
    virtual void SetAreaFileName(const CString& name) { m_strAreaFileName = name; }
    virtual int GetDirectMode() { return m_bDirectMode; }
    virtual void SetDirectMode(int on) { m_bDirectMode = on; }
    virtual void WritePickingDefaultsToIni(CString section, CString file);
    virtual void ReadPickingDefaultsFromIni(CString section, CString file);
    // The picking keys under section and the worker defaults under workerSection, written to
    // (write != 0) or read from the settings file.
    void SyncPickingDefaultSections(int write, const char* section, const char* workerSection);
    // Starts the worker's next job: one request, or in multi-job mode the ready requests combined.
    virtual bool StartJobForWorker(CGLElement* worker);
    // The rows of the key as @@PickingList text; empty when the key has no rows.
    virtual CString GetPickingListText(CString key);
    // Appends the rows of the key that lie in the working area; false when the key has no entry.
    virtual bool GetRowsForKey(PickRows& out, CString key);

    // ---- Own operations ------------------------------------------------------------------------
    // The container (or, in direct mode, label) key of the request; empty when there is none.
    CString GetRequestKey(CJobInfo* request);
    bool IsStockInWorkingArea(const CString& stock);
    // Every row whose column 4 is the cart key and whose stock is in the working area; keys gets
    // each row's column 0.
    bool CollectCartRows(const CString& key, PickRows& rows, CStringList& keys);
    bool BuildScriptForRequest(CGLElement* worker, const CString& key, CJobInfo* request);
    void FillPickingList(const CString& key);
    CString FormatPickingList(const PickRows& rows);
    // Ascending by column 3 (byte order), in place.
    static void SortRowsByLocation(PickRows& rows);
    // "*" and every field followed by ":", padded with ":" to fieldCount fields, per row.
    static void AppendRowsAsColonText(CString& text, const PickRows& rows, int fieldCount);
    // The sum of column's values over the rows whose column 0 is key ("*": every row); rows too
    // short for the column are skipped.
    static double SumColumn(const PickRows& rows, int column, const CString& key);
    static void SelectRowsByColumn(const PickRows& rows, int column, const CString& value, PickRows& out);
    // The instruction lines of one container (types "D4", "D7", "D8", "D9") into job file 1's list.
    void BuildContainerScript(CGLElement* worker, const PickRows& rows, const CString& key);
    // The lines of several containers ("D5") or of a cart (the other types) into job file 1's list.
    void BuildCollectiveScript(CGLElement* worker, const PickRows& rows, const CStringList& keys, CJobInfo* request);
    // The area table's rows for the working area, or none.
    std::vector<const CStringArray*> FindAreaEntry();
    const CBatchFileReader& GetPickingData() const { return m_readerPickingData; }
    const CBatchFileReader& GetAreaTable() const { return m_readerAreaTable; }
    // Reads the picking data file (indexed by column 0) in place of what was held.
    bool LoadPickingData(const CString& path);

    // ---- Members, in declaration order -------------------------------------------------------
    int m_bDirectMode = 0;
    int m_nReserved = 0;
    CString m_strAreaFileName = kDefaultAreaFile;
    CTimer m_timerTimeOut;
    int m_bSortByLocation = 0;
    CBatchFileReader m_readerPickingData;
    CBatchFileReader m_readerAreaTable;
    int m_nBypassArchiveVersion = kBypassArchiveVersion;
    int m_nSortMode = 0;
    float m_fTimeOut = 10.0f;
    int m_bTimeOut = 1;
    int m_nMultiJobCount = 3;
    int m_bMultiJob = 0;
    int m_bMultiAreaPicking = 0;
    int m_nMultiAreaChoice = 0;

private:
    // The pick lines of the container script: group by group, each group's rows sorted when asked.
    void AppendPickLines(const PickRows& rows, bool labeling);
    void AddLine(const CString& line) { m_listJobCommands1.AddTail(line); }
    // The part of the job start that binds the request's variables and tells the worker its manager.
    void BindRequest(CGLElement* worker, CJobInfo* request);
    // Takes n requests for the worker and starts them combined; a failed start puts them back at
    // the head of the queue.
    bool StartCombinedForWorker(CGLElement* worker, int count);
    // Reads the area table file; true when it was read.
    bool ReadAreaTable();
};
