#pragma once
// CGLShippingController: makes retrieval work for stacker cranes. Every generation interval (fixed
// or drawn between two bounds) the next crane of its first link list gets a retrieval job, round
// robin; or each line of a generation file becomes a job for the crane it names, at the interval
// or at the time of day it carries. An outside host may replace the generation file line by line
// ("StartShipDate", "SendShipDate", "EndShipDate"). Linked by an order scheduler on its
// "ControlConnect1" port, it leaves generation alone and serves the scheduler's orders instead.
#include <cstdio>
#include <memory>

#include "core/GLElement.h"
#include "core/doc/RoundRobinList.h"
#include "fw/StringMap.h"

class CMessage;
class COrderData;
struct ProfileTarget;

class CGLShippingController : public CGLElement {
    KX_DECLARE_SERIAL(CGLShippingController)
public:
    static constexpr const char* kNamePrefix = "SHIPPING_CONTROLLER_";
    static constexpr const char* kIniSection = "ShippingController";
    static constexpr int kFormatVersion = 8;

    CGLShippingController();
    CGLShippingController(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLShippingController() override;
    CGLShippingController(const CGLShippingController&) = delete;
    CGLShippingController& operator=(const CGLShippingController&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // Nothing at all without the "Version Checker" header; else the element part, then format
    // version 8 and the controller's fields (older versions read what they hold).
    void Serialize(CArchive& ar) override;
    int GetLimit() override { return m_nCountLimit; }
    void SetLimit(int limit) override {
        m_nCountLimit = limit;
        WakeUp();
    }
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    BOOL OpenView() override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    int Init() override;
    // Closes the generation file, drops the pending record, zeroes the lines consumed and the
    // generated count and empties the device queues; the element part is not reset.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void CatchUpIdleSteps(float dt, long long passes) override;
    void OnWokenFromSleep() override;
    int EditProperties() override;
    int ApplyProperties() override;
    int ReadDataFile(CString path) override;
    void SyncDefaultParameters(int write) override { LoadOrSaveDefaults(write); }
    int HasDefaultParameters() override { return 1; }

    // ---- The controller's own operations ------------------------------------------------------
    virtual float GetGenerationStartTime() { return m_fStartTime; }
    virtual void SetGenerationStartTime(float seconds) { m_fStartTime = seconds; }
    virtual float GetGenerationEndTime() { return m_fEndTime; }
    virtual void SetGenerationEndTime(float seconds) { m_fEndTime = seconds; }
    virtual CString GetGenerationFileName() { return m_strGenerationFile; }
    virtual void SetGenerationFileName(CString name) { m_strGenerationFile = name; }
    virtual float GetRandomIntervalMax() { return m_fRandomMax; }
    virtual void SetRandomIntervalMax(float seconds) { m_fRandomMax = seconds; }
    virtual float GetRandomIntervalMin() { return m_fRandomMin; }
    virtual void SetRandomIntervalMin(float seconds) { m_fRandomMin = seconds; }
    virtual int GetIntervalMode() { return m_nIntervalMode; }
    virtual void SetIntervalMode(int mode) { m_nIntervalMode = mode; }
    virtual float GetInterval() { return m_fInterval; }
    virtual void SetInterval(float seconds) { m_fInterval = seconds; }
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);
    // Reads (flag 0) or writes the per-type defaults of the settings file.
    void LoadOrSaveDefaults(int write);

    // Reads the next line of the generation file into the pending record (when it makes one).
    void ReadNextRecord();
    // Fills a crane job from the pending record; 0 when the record's exit cannot be served.
    int BuildRecordJob(CMessage& message);
    // A retrieval job for the crane (bank, bay and level left to it); null unless the element is a
    // crane with a retrieval exit.
    std::unique_ptr<CMessage> BuildRoundRobinJob(CGLElement* element);
    float DrawRandomInterval();

    // ---- Order-driven retrieval ---------------------------------------------------------------
    // True when an order scheduler links the controller on its "ControlConnect1" port.
    bool IsDrivenByOrderScheduler();
    // The order of the database under the path becomes jobs and stock checks: 1 when something
    // was queued, -1 when nothing was (the order is then finished at once).
    int TakeOrder(CString path);
    // One job from an order line of an AWH section of kind "01" or "03".
    void QueueOrderLineJob(COrderData* line, const CString& group, const CString& orderId, const CString& listId,
                           const CString& kind);
    // Appends the lines to route -> destination -> line list (the caller deletes the map's
    // inner maps and, when they were not handed on, the lists).
    using RouteMap = CMapStringToOb;
    void GroupLinesByRouteAndDestination(CObList* lines, RouteMap& routes);
    // One stock check per route and destination, holding copies of its lines (the order file
    // database may be replaced while it waits); the lists and inner maps are deleted and the map
    // emptied.
    void QueueInventoryChecks(RouteMap& routes);
    // Counts the product over the storage devices of the first link list; the counted locations
    // are appended to the list.
    bool HasEnoughStock(CString product, int quantity, CString destination, CString route, CStringList& locations);
    // One retrieval per location text; stops at the first one no device serves.
    void QueueRetrievalsFromLocations(CStringList& locations);
    // The crane, track system, stock or area of the first link list that serves the location.
    CGLElement* FindStorageDevice(const CString& stock, int bank);
    // The location of the pallet with the text in a crane, track system or stock of the first
    // link list; false (and empty outputs) when none holds it.
    bool ResolvePalletLocation(const CString& text, CString& stock, int& bank, int& bay, int& level);
    // The element at the location in the first work-name crane of the first link list, or null.
    CGLElement* FindWorkNameElement(int bank, int bay, int level);
    // Puts a job into the device's queue (merged into the last one as its second job when the
    // controller sends two loads a job); the queue owns the message.
    void QueueJob(const CString& device, std::unique_ptr<CMessage> message);
    // Makes the queued single job a double job carrying the new one; true when merged (the new
    // message is then deleted).
    bool MergeDoubleJob(CMessage* queued, std::unique_ptr<CMessage>& message);
    // Runs the due stock checks once.
    void ProcessInventoryChecks(float dt);
    // "bBatchLast" TRUE on the last job of every queue.
    void MarkBatchLast();
    // Hands the queued jobs to their devices, one per device and step; tells the order scheduler
    // when the last queue ran empty.
    void DispatchQueues(float dt);
    bool AreQueuesEmpty();
    // Deletes every queued job.
    void ClearQueues();
    CGLElement* FindLinkedElementByName(const CString& name);
    // The first crane or track system of the first link list whose banks include the bank.
    CGLElement* FindCraneForBank(int bank);
    float GetStockRecheckInterval() const { return m_fStockRecheck; }

    // ---- State (tests and the sheet) ------------------------------------------------------------
    int IsRecordPending() const { return m_bRecordPending; }
    int GetLinesConsumed() const { return m_nLinesConsumed; }
    int GetGeneratedCount() const { return m_nGeneratedCount; }
    int GetNextCraneIndex() const { return m_nNextCrane; }
    float GetCurrentInterval() const { return m_fCurrentInterval; }
    int GetLoadsPerJob() const { return m_nLoadsPerJob; }
    void SetLoadsPerJob(int loads) { m_nLoadsPerJob = loads; }
    void SetStartTimeEnabled(int on) { m_bStartTime = on; }
    void SetEndTimeEnabled(int on) { m_bEndTime = on; }
    int IsStartTimeEnabled() const { return m_bStartTime; }
    int IsEndTimeEnabled() const { return m_bEndTime; }
    void SetUseGenerationFile(int on) { m_bUseFile = on; }
    int GetUseGenerationFile() const { return m_bUseFile; }
    // The five column switches: time, bank/bay/level, barcode, exit, destination.
    void SetColumns(int time, int bankBayLevel, int barcode, int exit, int destination);
    int GetColumn(int index) const { return m_bColumns[index]; }
    const CString& GetShipDataFileName() const { return m_strShipDataFile; }
    const CString& GetRecordDevice() const { return m_strRecordDevice; }
    float GetRecordTime() const { return m_fRecordTime; }
    CMapStringToOb& GetDeviceQueues() { return m_mapDeviceQueues; }

private:
    enum Column { kTimeColumn = 0, kBankBayLevelColumn = 1, kBarcodeColumn = 2, kExitColumn = 3, kDestinationColumn = 4 };

    void SyncDefaultKeys(const ProfileTarget& target);
    void CloseGenerationFile();
    void CloseShipDataFile();
    void RemoveShipDataFile();
    void LogEvent(int type, const CString& text);
    // UpdateStep's two dispatches.
    BOOL DispatchRecord();
    BOOL DispatchRoundRobin();
    // The exit of the pending record into the job; 0 when it cannot be served.
    int SetRecordExit(CMessage& message, CGLElement* crane);

    CRoundRobinList m_roundRobin;
    int m_nReserved = 0;
    CMapStringToOb m_mapDeviceQueues{10};
    int m_nVersion = kFormatVersion;
    float m_fSinceLastJob = 0.0f;
    float m_fInterval = 10.0f;
    int m_bEndTime = 0;
    float m_fEndTime = 0.0f;
    int m_bStartTime = 0;
    float m_fStartTime = 0.0f;
    float m_fReserved = 0.0f;
    int m_bUseFile = 0;
    CString m_strGenerationFile = "Generation.dat";
    int m_bColumns[5] = {1, 1, 1, 1, 1};
    int m_bRecordPending = 0;
    float m_fReserved2[2] = {0.0f, 0.0f};
    int m_nRecordBank = 0;
    int m_nRecordBay = 0;
    int m_nRecordLevel = 0;
    CString m_strRecordDevice;
    CString m_strRecordBarcode = "UNKNOWN";
    CString m_strRecordExit = "UNKNOWN";
    float m_fRecordTime = 0.0f;
    CString m_strRecordDestination = "UNKNOWN";
    std::FILE* m_pGenerationFile = nullptr;
    int m_bFileOpen = 0;
    int m_nLinesConsumed = 0;
    int m_nNextCrane = 0;
    CString m_strShipDataFile;
    std::FILE* m_pShipDataFile = nullptr;
    // The host's file that became the generation file (removed when superseded).
    CString m_strShipDataInUse;
    float m_fOpenErrorTimer = 60.0f;
    int m_nLoadsPerJob = 1;
    float m_fStockRecheck = 30.0f;
    // Jobs and stock checks queued since the controller was made (tells whether an order gave any).
    int m_nJobsQueued = 0;
    int m_nCountLimit = 0;
    float m_fRandomMax = 180.0f;
    float m_fRandomMin = 0.0f;
    int m_nIntervalMode = 0;
    float m_fCurrentInterval = -1.0f;
    int m_nGeneratedCount = 0;
    // Why the controller sleeps: past its end time, at its job limit, or at the end of its
    // generation file (looked at again once a simulated second). Not saved: a loaded controller
    // starts awake and finds the same again.
    enum class Idle { No, PastEndTime, AtLimit, AtFileEnd };
    Idle m_idle = Idle::No;
    // The sheet's copy of the generation file name, compared on apply.
    CString m_strSheetFile;
};
