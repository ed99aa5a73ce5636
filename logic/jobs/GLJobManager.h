#pragma once
// CGLJobManager: the placed device that owns a group of workers (CGLInstructionListMan) and turns
// job requests (CJobInfo) into work for them. This file holds the class itself: its members and
// defaults, its model record in every version, the step with its batch gate, reset, destruction,
// reference removal, drawing, the context menu, the value-protocol parameters, the request-group
// propagation, the undo snapshots and copy records that carry its worker lists, and the batch
// hand-over. The job files (reader, definition lines, compilation into instruction records and the
// job variables) are in GLJobManagerJobFiles.cpp. The job start and the dispatch operations it
// calls answer "not ready" and "none" here until they are written.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "core/Timer.h"
#include "fw/Array.h"
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "propsheet/CommandParameterOwner.h"
#include "worker/figures/WorkerFormTable.h"

class CElementLoadTracker;
class CGLBatchOperator;
class CGenerateWorkerPage;
class CGLInstructionListMan;
class CJobInfo;
class CJobManagerSnapshot;
class CMessage;

class CGLJobManager : public CGLElement, public CommandParameterOwner {
    KX_DECLARE_SERIAL(CGLJobManager)
public:
    // ---- Routed requests (GLJobManagerRouting.cpp) ---------------------------------------------
    // Whether a router may hand this manager a request now: an idle worker takes it; otherwise
    // the load checks of the next devices must pass and the queue must be empty.
    bool CanAcceptRoutedRequest();
    enum { kParam1Count = 100, kParam2Count = 9, kJobFileCount = 4, kWorkerLimitControls = 3 };
    enum { kArchiveVersion = 45, kJobVariableCount = 53 };
    // The element context menu pop-up of the job managers.
    enum { kContextPopup = 114 };
    CGLJobManager();
    ~CGLJobManager() override;

    // ---- Element operations ----------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int GetTypeCodeEx() override { return 136; }
    void GetPosition(float* x, float* y, float* z) override;
    // The manager's floor, and the same floor for every worker linked under "WorkerLink".
    void SetFloor(int floor) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL Reset() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The element's removal, then the element leaves the next/previous devices and the three
    // worker lists, then the element's removal once more.
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // A worker's request for its next job ("REQUEST_NEXT_JOB"): noted by name; the worker is
    // dispatched again, sent back, finished or (automatic deletion) deleted after the step.
    void OnJobLog(CString name) override;
    // A worker's return report (or its interruption for another job): logged and noted by name;
    // the worker is dispatched again or handed back towards its home manager.
    void OnJobObject(CString name) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    // The value protocol; a job file path arriving this way must name a file inside the model's
    // folder (no absolute path, no ".."), otherwise it is refused with an event line.
    int SetValueByName(CString name, CMessageValue& value) override;
    // Takes the request (a CJobInfo) over and queues it as QueueRequest does; with atHead non-zero
    // it goes before every queued request. What is no CJobInfo is deleted.
    void ReceiveJobRequest(CObject* request, int atHead) override;
    // The keys "CommandFile1" .. "CommandFile4" read job files 1 .. 4 (LoadJobFile); the file
    // name member itself is set by the caller.
    void GetDataFileName(CString key, CString fileName) override;
    // The batch start a batch operator sends: activates the batch, keeps key and path, and a
    // non-empty picking type; a picking type beginning with "D" answers the batch data reader's
    // result, any other 1.
    int ParseCommandCode(CString key, CString path, CString pickingType, CString text4) override;
    void SetSequenceId(CString text) override { m_strBatchID = text; }
    CString GetSequenceId() override { return m_strBatchID; }
    CString GetJobText() override { return m_strJobRequestGroup; }
    CString GetLocationName() override { return m_strJobArea; }
    // The batch data reader: every line of the file (split at ",") goes to CreateRequestFromRecord
    // and each new request it gives is queued. Answers 0 (also when the file cannot be opened,
    // which is logged); both batch objects are null afterwards.
    int ReadDataFile(CString path) override;
    // Batch hand-over (see FinishBatchFile).
    int OnMessageHook(CString text) override { return FinishBatchFile(text); }
    CConnectionInfo* GetConnectionInfo() override;
    void MaskExternalConnections(CObList* subset) override;
    CElementSnapshot* CreateSnapshot() override;
    void FillSnapshot(CElementSnapshot* snapshot) override;
    void RestoreSnapshot(CElementSnapshot* snapshot) override;

    // ---- Own virtual operations, in their slot order -----------------------------------------
    virtual void RestoreSnapshotLinks(CElementSnapshot* snapshot);
    // Hands job files 1, 3 and 4 to GetDataFileName ("CommandFile1", "CommandFile3", "CommandFile4").
    virtual void ListCommandFiles();
    virtual CString GetReferenceWorkerName() { return m_strReferenceWorkerName; }
    virtual void SetReferenceWorkerName(const CString& name) { m_strReferenceWorkerName = name; }
    virtual BOOL MatchesNameList(const CString& /*name*/) { return FALSE; }
    // Whether the manager serves one of the areas although its job area is none of them (a batch
    // is offered to it then); a plain manager serves none.
    virtual BOOL AcceptsAreaList(CStringList* /*areas*/) { return FALSE; }
    virtual CString GetTaskText() { return CString(); }
    virtual void SetTaskText(const CString& /*text*/) {}
    virtual CString GetTaskNumberText() { return "0"; }
    virtual void SetTaskNumberText(const CString& /*text*/) {}
    // After an OK to message 12340: the command-parameter rows of job file 1 .. 4 (and of no file)
    // are emptied, for file 1 also the connection display names; the file's lines and notes are
    // forgotten and its name is "Job<n>.dat" again.
    virtual void ClearJobFile(int number);
    // The queued requests and those this manager can take from its pool.
    virtual int GetQueuedRequestCount();
    // 1 when the manager allows a number of workers (m_nMaxWorkers > 0) and has that many: linked
    // under "WorkerLink" and in none of the lists, plus those in the three lists.
    virtual BOOL IsWorkerPoolFull();
    // The workers in the three lists against GetEffectiveWorkerLimit (0: no limit): above it / at
    // or above it.
    virtual BOOL IsOverWorkerLimit();
    virtual BOOL IsAtWorkerLimit();
    // A worker's picking for the request device is complete (barcode, continuous-job division id);
    // the plain manager ignores it.
    virtual int ReportPickingComplete(const CString& /*jobRequestDevice*/, const CString& /*barcode*/,
                                      const CString& /*renzokuKubunId*/) {
        return 0;
    }
    // The number of requests that may be given out now (0: not ready). With continuous jobs
    // limited it also sets m_nRequestsToTake.
    virtual int IsReadyToDispatch(const CString& workerName);
    virtual CString GetJobCode() { return m_strJobCode; }
    // A worker script's job request with its batch records; the manager takes over the request
    // and the records (the list is left empty). Only managers that work from batch records take
    // such a request: this manager neither logs nor queues it and frees it with the records; it
    // answers 0.
    virtual int ReceiveJobWithRecords(CJobInfo* request, int atHead, int log, CObList& records);
    virtual CString GetCurrentBatchKey() { return m_strCurrentBatchKey; }
    virtual void SetCurrentBatchKey(const CString& key) { m_strCurrentBatchKey = key; }
    virtual CString GetBatchProcessID() { return m_strBatchProcessID; }
    virtual void SetBatchProcessID(const CString& id) { m_strBatchProcessID = id; }
    virtual CString GetEmployeeCode() { return m_strEmployeeCode; }
    virtual void SetEmployeeCode(const CString& code) { m_strEmployeeCode = code; }
    virtual CString GetJobFileName1() { return m_strJobFileName1; }
    virtual void SetJobFileName1(const CString& path) { m_strJobFileName1 = path; }
    virtual CString GetJobFileName2() { return m_strJobFileName2; }
    virtual void SetJobFileName2(const CString& path) { m_strJobFileName2 = path; }
    virtual CString GetJobFileName3() { return m_strJobFileName3; }
    virtual void SetJobFileName3(const CString& path) { m_strJobFileName3 = path; }
    virtual void SetJobArea(CString area) { m_strJobArea = area; }
    virtual CString GetJobType() { return m_strJobType; }
    virtual void SetJobType(CString type) { m_strJobType = type; }
    virtual CString GetJobProcess() { return m_strJobProcess; }
    virtual void SetJobProcess(CString process) { m_strJobProcess = process; }
    virtual int GetWithCartMan() { return m_bWithCartMan; }
    virtual void SetWithCartMan(int on) { m_bWithCartMan = on; }
    virtual int GetManForm() { return m_nManForm; }
    virtual void SetManForm(int form) { m_nManForm = form; }
    virtual int GetCartForm() { return m_nCartForm; }
    virtual void SetCartForm(int form) { m_nCartForm = form; }
    virtual int GetKagoType() { return m_nKagoType; }
    virtual void SetKagoType(int type) { m_nKagoType = type; }
    virtual int GetContinuousJobCount() { return m_nContinuousJobCount; }
    virtual void SetContinuousJobCount(int count) { m_nContinuousJobCount = count; }
    virtual float GetToolLength() { return m_fToolLength; }
    virtual void SetToolLength(float v) { m_fToolLength = v; }
    virtual float GetToolWidth() { return m_fToolWidth; }
    virtual void SetToolWidth(float v) { m_fToolWidth = v; }
    virtual float GetToolHeight() { return m_fToolHeight; }
    virtual void SetToolHeight(float v) { m_fToolHeight = v; }
    virtual CString GetJobRequestGroupRefTM() { return m_strJobRequestGroupRefTM; }
    // Gives the group to this manager and, through their references, to every manager of managers
    // that refers to it directly or along a chain; a manager already on the path is reported
    // (message 12341) and not followed.
    virtual void PropagateJobRequestGroup(const CString& group, CObList& visited, CObList& managers);
    virtual int GetAutoGenerateWorkers() { return m_bAutoGenerateWorkers; }
    virtual void SetAutoGenerateWorkers(int on) { m_bAutoGenerateWorkers = on; }
    virtual int GetAutoDeleteWorkers() { return m_bAutoDeleteWorkers; }
    virtual void SetAutoDeleteWorkers(int on) { m_bAutoDeleteWorkers = on; }
    // Each idle worker's released-from name becomes empty.
    virtual void ClearReleasedFromNames();
    // Deletes every object of the list and empties it.
    virtual void DeleteAllInList(CObList& list);
    // The manager's rows of its property sheet: the job files with the worker code, the body and
    // tool sizes, the colours with the tool and visible checks, and the carried-tool form list.
    virtual void AddPageJobFiles(CParameterSheetBuilder& builder);
    virtual void AddPageToolSize(CParameterSheetBuilder& builder);
    virtual void AddPageDisplay(CParameterSheetBuilder& builder);
    virtual void AddPageLoadKinds(CParameterSheetBuilder& builder);
    // One record of a batch data file as a new request (the caller queues it), the previous request
    // given back, or null. key keeps its value from record to record during one read. The base
    // manager makes none.
    virtual CJobInfo* CreateRequestFromRecord(CJobInfo* /*previous*/, CStringArray& /*fields*/, CString& /*key*/) {
        return nullptr;
    }
    virtual CString NextEmployeeCode();
    virtual void ActivateBatch();

    // ---- Job files ---------------------------------------------------------------------------
    // Reads one file into the command lines and notes, and through INCLUDE lines the files it
    // names; filesRead holds the absolute paths read during one load. False when a file cannot be
    // read, is read twice, or holds an unknown keyword (the lines before stay).
    virtual bool ReadJobFile(CString path, CStringList& commands, CStringList& notes, int fileNumber,
                             CMapStringToString& filesRead);
    // Replaces the job variables among the arguments by their values; false (with a device error)
    // for a name that is no job variable or whose value is empty ("@@Null" and "@@BatchID" stay).
    virtual bool ResolveJobVariables(CStringArray& arguments);
    // Empties the request-bound texts: communication manager, requester, the eight targets,
    // location, picking list, pickup level and detail type.
    virtual void ClearJobVariables();
    // The eight target device names: from the current request, else from the links
    // "TargetDeviceConnect1" .. "TargetDeviceConnect8" that fit the requester's group.
    virtual void BindRequestVariables(CString group);
    // The last element linked under "CommunicationManagerConnect" names the communication
    // manager (unchanged without such a link). Answers 0.
    virtual int BindCommunicationManager();
    // The definition lines of a job file: "DEFINE_PARAMETER_PROPERTY1" / "DEFINE_PARAMETER_PROPERTY2"
    // and "DEFINE_CONNECTION_NAME". True (the line noted) for such a line, else false.
    virtual bool ParseDefineLine(CString line, CStringList& notes, int fileNumber);
    virtual bool DefineConnectionName(CString line, CStringList& notes);
    virtual void DefineParameterProperty1(const CString& keyword, CStringArray& arguments, const CString& line,
                                          int fileNumber);
    virtual void DefineParameterProperty2(const CString& keyword, CStringArray& arguments, const CString& line,
                                          int fileNumber);
    virtual void BindTargetVariable(const CString& keyword, CStringArray& arguments, const CString& line);
    // One SET_VALUE record per defined row of table 1 / 2, appended to the instruction list.
    virtual void BuildParam1Commands();
    virtual void BuildParam2Commands();

    // ---- Own operations ------------------------------------------------------------------------
    // The first element linked under "ControlConnect1" in control-link list 2 that is a batch
    // operator, or null.
    CGLBatchOperator* FindBatchOperator();
    // The worker for the step's dispatch: an idle worker of this manager or one lent by a manager
    // reachable over "HelpConnect" (SearchIdleWorker); its help path is the managers it came
    // through and its job area becomes this manager's. None when there is none.
    CGLElement* FindWorkerForDispatch();
    // The depth-first search for an idle worker started by the manager named requester; path
    // receives the managers the worker was found through, visited the managers on the way.
    CGLElement* SearchIdleWorker(CStringList& path, CMapStringToPtr& visited, const CString& requester, bool skipOwn,
                                 int depth, int helpLevel);
    // Hands a worker back: it rests here (rest, with a release delay) or ends in the returning
    // list of its home manager, or of this manager when its home manager does not exist.
    void ReturnWorker(CGLElement* worker, int rest);
    // This manager or a helping manager within depth could take a worker now.
    bool NeedsWorkers(int depth);
    // Some manager reachable over "HelpConnect" within depth (-1: any) could take a worker now.
    bool HelpersNeedWorkers(CMapStringToPtr& visited, int depth);
    bool HasRequestForHelpers();
    // The first manager of the worker's help path still needs workers: the worker is sent back.
    bool IsWorkerOnLoan(CGLElement* worker);
    CString GetWorkerHomeManagerName(CGLElement* worker);
    // The first worker linked under "WorkerLink" with exactly that name, or none.
    virtual CGLElement* FindWorkerByName(const CString& name);
    // Every worker linked under "WorkerLink" is unlinked, removed from the document and deleted.
    virtual void UnlinkAllWorkers();
    // The linked workers get home points beside the manager, each 0.5 further on in x and z.
    void PlaceLinkedWorkers();

    // ---- Request queue and job start ------------------------------------------------------------
    // Queues the request by priority (highest first, equal priorities in arrival order), restarts
    // the end-time timer and records the destination of the request's load. position is 0.
    void QueueRequest(CJobInfo* request, int position);
    // Fills the worker's assigned list from the queue by the successive-job settings.
    void AssignRequestsForWorker(CGLElement* worker);
    void DropSmallCombinations(CObList& requests);
    void MoveLastCombinationFirst(CGLElement* worker, CObList& requests);
    void AvoidOtherWorkersCombinations(CGLElement* worker, CObList& requests);
    // The worker's first assigned request (assigning first when it has none): taken out (the caller
    // owns it) or only looked at. Null when there is none.
    CJobInfo* TakeRequestForWorker(CGLElement* worker);
    CJobInfo* PeekRequestForWorker(CGLElement* worker);
    // Removes the request from the worker's assigned list and deletes it.
    void MarkRequestTaken(CGLElement* worker, CJobInfo* request);
    // The job of one request: the worker is busy, its place this manager, its job text the
    // request's combination key and its rest cleared.
    virtual bool StartNextJob(CGLElement* worker, CJobInfo* request);
    // Binds the job variables and hands the compiled job of the kind (1 .. 3) to the worker, with
    // job file 4 first for a worker coming from another manager. Answers 1, also when a job file
    // does not compile (the worker then gets nothing).
    virtual int StartJob(CGLElement* worker, CString requesterName, CString location, int kind);
    // The compiled instructions move to the worker, its variables emptied first when asked.
    virtual void AppendJobCommands(CGLElement* worker, bool clearVariables);

    // ---- Dispatch -------------------------------------------------------------------------------
    int CountDistinctCombinationKeys();
    int GetEffectiveWorkerLimit();
    // The queued requests that pass the destination filter, in queue order.
    void CollectFilteredRequests(CObList& out);
    // A feeding device's destination joins the filter list once; field is the request text compared.
    void RegisterFilterDestination(int field, const CString& name);
    int CountEligibleRequests();
    int CountDispatchableRequests();
    // Some element under "TargetDeviceConnect<index + 1>" holds no load.
    bool HasEmptyTargetDevice(int index);
    bool GetReservationLoadSize(float& length, float& width, float& height);
    int ReserveKariokiPlaces(int count);
    bool KariokiHasRoom(int count);
    // The worker's next request is started: true when a job started.
    virtual int TryDispatchWorker(CGLElement* worker);
    void RequeueRequestForWorker(CJobInfo* request, CGLElement* worker);
    bool HasPoweredIdleWorker();
    CString GetJobRequestGroup() { return m_strJobRequestGroup; }
    // A worker's job ended: it rests (allowRest and a release delay) or goes home with job kind 3.
    void OnWorkerFinished(CGLElement* worker, int allowRest);
    // The rest of every resting idle worker runs down by the step's length.
    void RunDownRest(float dt);
    void WakeRestedWorkers();
    // How each manager's step begins: the display mark cleared, the released-from names emptied,
    // and the workers handed back in the last step idle again.
    void TakeBackReturningWorkers() {
        m_bActiveDisplay = 0;
        ClearReleasedFromNames();
        m_listIdleWorkers.AddTail(m_listReturningWorkers);
        m_listReturningWorkers.RemoveAll();
    }
    // The idle workers' rests run down by dt and the rested ones wake.
    void RestIdleWorkers(float dt) {
        RunDownRest(dt);
        WakeRestedWorkers();
    }
    virtual void OfferNextJob(CGLElement* worker);
    // What follows a worker's job by the release mode: dispatch again, send back or finish. A
    // worker that asked for its next job is sent back with the release mark and may rest.
    void ContinueWorker(CGLElement* worker, bool askedForNextJob);
    void ReleaseMarkedWorkers();
    CGLElement* FindWorkerInHelper(CStringList& path, CMapStringToPtr& visited, const CString& text,
                                   const CString& name, bool skipOwn);
    CGLElement* TakeIdleWorkerByName(const CString& name);
    // Checks the worker-limit control texts (messages 12336, 12337, 12339; a wrong control and
    // those after it are reset) and takes their numbers. Answers 1.
    int ValidateWorkerLimitControls();

    // ---- Request pools and combination keys -------------------------------------------------------
    CGLJobManager* FindTakeJobManager();
    bool GivesNoRequests() { return !m_listJobCommands1.IsEmpty(); }
    int CountRequestsForGroup(const CString& pattern);
    POSITION FindFirstRequestForGroup(const CString& pattern);
    virtual CJobInfo* FindNextRequestForGroup(const CString& pattern, POSITION& pos);
    virtual CJobInfo* FindPrevRequestForGroup(const CString& pattern, POSITION& pos);
    int CountGroupRequests();
    POSITION FindFirstTakeableRequest();
    CJobInfo* FindNextTakeableRequest(POSITION& pos);
    bool BindTargetDevicesForGroup(const CString& group, CJobInfo* request);
    virtual void RemoveJobRequest(CJobInfo* request);
    void RemoveRequestFromPools(CJobInfo* request);
    int CountQueuedRequestsByKey(CMapStringToString& counts);
    int CountRequestsByKey(CMapStringToPtr& counts, CObList& requests);
    int CountCombinationRequests(const CString& workerName, int& ownCount);
    void OrderByCombinationCount(CObList& requests, CObList& out);
    void OrderForWorker(CGLElement* worker, CObList& requests, CObList& out);
    void AssignRequestsToWorker(CGLElement* worker, CObList& requests);
    void AssignSameKeyRequestsToWorker(CGLElement* worker, CObList& requests);
    void SetWorkerLastKey(const CString& workerName, const CString& key);
    void GetWorkerLastKeys(const CString& workerName, CString& key, CString& text2, CString& text3);
    void ForgetWorkerLastKeys(const CString& workerName);
    bool IsCombinationKeyRemembered(const CString& key);
    void ToggleRoundDirection(CStringList& keys, const CString& lastKey);
    // A worker reports that it has no job left ("REPORT_NO_JOB"): a linked worker of that name is
    // finished (job file 3). Answers 1.
    virtual int ReportNoJob(const CString& worker);
    // An order ID the manager is told of (kind 2: an order file of a truck whose berth the ship
    // schedule assigned): an ID held already changes nothing; otherwise the kind is kept and the
    // ID appended.
    void AddOrderId(int kind, const CString& id);
    const CStringList& GetOrderIds() const { return m_listOrderIds; }
    int GetOrderIdKind() const { return m_nOrderIdKind; }
    // The instruction records being built are deleted.
    void ClearJobInstructions() { DeleteAllInList(m_listJobInstructions); }
    // The batch hand-over: text differing from the current batch file answers non-zero and changes
    // nothing; otherwise the current file and key are cleared, the next queued batch file (if
    // any) is started through ParseCommandCode with the fields of its title, and 0 is answered.
    int FinishBatchFile(const CString& text);

    // Takes a worker in: refused at a full pool (message 469 unless workers are generated);
    // otherwise the worker belongs to this manager, joins the idle list and takes the next
    // employee code, the job area, type and process, the manager's floor, layers and worker form.
    // Linking it under "WorkerLink" is the caller's task.
    virtual BOOL AddWorker(CGLElement* worker);
    // Takes a worker in with the given employee code and the manager's own form; no limit test.
    virtual BOOL AddWorkerWithCode(CGLElement* worker, const CString& code);
    // A new worker beside the manager (at it with automatic generation), home at the manager,
    // taken in and linked both ways under "WorkerLink"; none when the pool is full or the manager
    // refuses it. Hand-made workers stand at the program-wide worker placement offset. A worker
    // the planner adds (placed) enters the model as a placed device does: on the first layer new
    // devices go to, the model marked changed and the views redrawn.
    CGLInstructionListMan* CreateWorker(BOOL placed = FALSE);
    // The generated-worker name setting "P_nnn" names the worker with the first free number from
    // nnn on, and the setting moves past it; a setting without a number leaves the name.
    void AssignGeneratedWorkerName(CGLElement* worker);

    // Merged elements (paste, device library): the element's connections are kept within the
    // merged set (KeepWorkersIn).
    void RestrictToSet(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode) override;
    // The element's connections restricted to the set, then every idle or returning worker outside
    // the set leaves its list and is dropped (once); busy workers stay listed.
    virtual void KeepWorkersIn(CObList* set, CMapStringToPtr* renames, CObList* dropped, int mode);

    // ---- Dressing workers: generated-worker settings, tools and the worker figure --------------
    // The generate-worker settings as a new manager has them.
    void SetGeneratedWorkerDefaults();
    // A worker joining the manager takes the generate-worker settings (speeds, times, scale,
    // colours, flags), the generated-worker name and, when the figure is drawn, a copy of it.
    void ApplyGeneratedWorkerSettings(CGLElement* worker);
    // The worker form, the figure's draw flag, scale and placement; with a carried tool wanted
    // and the worker's hands empty, its first tool.
    virtual void ApplyWorkerSettings(CGLElement* worker);
    // The tool of the manager's cart form, in the worker's hand (an oricon through AcceptLoad).
    void GiveWorkerInitialTool(CGLElement* worker);
    // A tool of the cart form (0 .. 9; other codes make nothing) for the worker: in its hand, or
    // through its AcceptLoad.
    virtual void CreateCarriedLoad(CGLElement* worker, int inHand, int cartForm);
    // Whether the worker has the manager's worker form, and whether its tool fits the manager's
    // cart form (no tool at all when the manager gives none).
    virtual void CheckWorkerForm(CGLElement* worker, int& formMatches, int& toolMatches);
    // The worker form, the carried-tool flag and the cart form (above 4: 5 + the extra kind).
    virtual void GetFormSettings(int& form, int& withCart, int& cartForm);
    // The worker's form, whether it carries a tool and the cart form of that tool (-1: none fits).
    static void ClassifyWorkerTool(CGLElement* worker, int& form, int& hasTool, int& cartForm);
    // The generate-worker settings read back from a worker (its figure becomes the manager's);
    // answers the worker's form, which becomes the manager's worker form.
    virtual int CopyWorkerSettingsFrom(CGLElement* worker);
    // Reads a ".3ds" file as the workers' figure, placed, scaled and turned by the settings.
    virtual void LoadWorker3dsModel(CString path);
    // The figure at the figure position, scaled by the worker scale (x 0.001) and turned.
    void PlaceWorkerFigure(CGL3DSGraphic* figure);
    // The figure is archived into the in-memory model file that new workers' copies come from.
    void SaveWorker3dsModelToMemory();
    // The nine figure values when the page opens, and whether they changed since.
    void RememberWorkerModelSettings();
    bool WorkerModelSettingsChanged();
    // The generate-worker settings as per-type defaults of the settings file: written, or read
    // (a key the section lacks is written with the current value).
    virtual void WriteDefaultsToIni(CString section, CString file);
    virtual void ReadDefaultsFromIni(CString section, CString file);
    virtual CString FormatFloat(float value);
    // The archived figure (empty: none), the figure values as the page opened, and whether the
    // figure was read anew and not archived yet.
    std::vector<uint8_t> m_workerModelFile;
    float m_fPageWorkerModelValues[9] = {};
    int m_bWorkerModelUnsaved = 0;

    // A row of command parameter table 1 (text values) or table 2 (choices) is defined.
    bool AnyParam1RowUsed() const;
    bool AnyParam2RowUsed() const;
    // Copy the values / selections edited on the parameter pages back.
    void SetParam1Values(const CString values[kParam1Count]);
    void SetParam2Selections(const int selections[kParam2Count]);
    // Every row that file n (or no file) defined is emptied; the owner number stays.
    void ClearParam1RowsOfFile(int fileNumber);
    void ClearParam2RowsOfFile(int fileNumber);
    // The entry at the 0-based index, "" outside the list.
    static CString GetListEntry(const CStringList& list, int index);

    // ---- Job files ---------------------------------------------------------------------------
    // Reads job file n (1 .. 4) from path into commands and the file's notes, after removing the
    // rows and display names the earlier reading defined; an unreadable path is logged and
    // changes nothing. An open property sheet follows: the command-parameter pages are added or
    // removed and the job-file row shows the path.
    // Answers whether the file was read whole.
    bool LoadJobFile(int fileNumber, CString path, CStringList& commands);
    // 1 for an INCLUDE line whose file was read, -1 when that read failed, 0 for another line.
    int HandleInclude(const CString& line, CStringList& commands, CStringList& notes, int fileNumber,
                      CMapStringToString& filesRead);
    // Leading blanks go; a "//" line is noted (after a position marker when command lines came
    // since the last one) and answers true; otherwise the line loses its trailing comment, which
    // goes to comment.
    bool HandleCommentLine(CString& line, CStringList& commands, CStringList& notes, CString& comment);
    // Reports (log and box) the "@@" arguments that are no job variable; "@@BFRecordData..." passes.
    void CheckJobVariables(const CStringArray& arguments);
    // "AFTER<n><line>" and then "<n>", n the number of command lines so far.
    void AddJobFileNote(const CString& line, CStringList& notes, const CStringList& commands);

    // ---- Compiling ---------------------------------------------------------------------------
    // One line into a new instruction record (the caller owns it): its keyword as command, the
    // manager as sender, the arguments with the job variables replaced under the keyword's
    // parameter names. Null for an empty or comment line, an unknown keyword or a variable that
    // does not resolve.
    CMessage* ParseCommandLine(const CString& line);
    // The lines into the instruction list (emptied first with clearFirst; the parameter commands
    // first with withParameterCommands). A line that does not compile empties the list: false.
    bool CompileCommands(const CStringList& lines, bool clearFirst, bool withParameterCommands);
    // Puts the parameter commands in front of the records already in the list.
    void PrependParameterCommands();
    // Sets all 53 job variables from their sources. Answers 1.
    int BuildVariableMap();
    bool BindTargetFromRequest(CJobInfo* request, int k, CString& out);
    void BindTargetFromConnection(CString& out, const CString& connectionName, const CString& group);
    // Barcode, parent barcode and sort code from the current request's load / the named element.
    void BindCodesFromRequest();
    void BindCodesFromElement(const CString& name);
    // Load length, height, width ("%f"), the integer limit ("%d", "@@MaxVolume") and the volume
    // ("%f", "@@MaxCount") from the current request's load / the named element.
    void BindSizesFromRequest();
    void BindSizesFromElement(const CString& name);
    // The current request's load name, when it names an element of the document.
    void BindTrueRequestDevice();

    CString* CommandParameterValues() override { return m_strParam1Value; }
    int* CommandParameterSelections() override { return m_nParam2Sel; }

    // The workers linked to the manager under "WorkerLink", in link order.
    void CollectLinkedWorkers(CObList& out);
    int IsActiveDisplay() const { return m_bActiveDisplay; }

    // ---- Members, in declaration order -------------------------------------------------------
    int m_nDestinationFilterField = 0;
    CMapStringToOb m_mapRequestGroupTables{10};  // owned CStringArrayObject values
    int m_nRequestsToTake = 0;
    int m_nSuccessiveCountMode = 0;
    int m_bUseStartRequestCount = 0;
    int m_nStartRequestCount = 1;
    int m_bUseEndTime = 0;
    float m_fEndTime = 60.0f;
    CTimer m_timerEndTime;
    int m_bLimitContinuousJobs = 0;
    int m_nContinuousJobCount = 1;
    int m_nHelpLevel = 0;
    int m_nNextDeviceLoadCheck = 0;
    int m_nLoadedCheckConnection = 0;
    int m_nEmptyCheckConnection = 0;
    int m_bFilterByDestination = 0;
    CStringList m_listFilterDestinations;
    CStringList m_listOrderIds{10};  // order IDs told to the manager, not kept in the record
    int m_nOrderIdKind = 0;
    int m_bReserveKarioki = 0;
    int m_nReserveSizeConnection = 1;
    int m_nReserveKariokiConnection = 0;
    int m_nReservedKariokiCount = 0;
    CString m_strJobRequestGroup;
    int m_nWorkerReleaseMode = 0;
    int m_nJobFileLineNo = 0;
    int m_nMaxWorkers = 0;
    CStringList m_listJobFileNotes[kJobFileCount];
    int m_bDataFile1Loaded = 0, m_bDataFile2Loaded = 0, m_bDataFile3Loaded = 0;
    int m_nCartFormExtra = 0;
    int m_nKagoType = 0;
    CLocalMatrixCalculator m_matrixCalc;
    int m_nLegacyValue = 0;
    CString m_strLastWorkerName;
    int m_nCartForm = 0;
    int m_bWithCartMan = 0;
    int m_nArchiveVersion = kArchiveVersion;
    int m_bDataFile0Loaded = 0;
    int m_bBatchStartRequested = 0;
    CObList m_listReturningWorkers{10};  // not owned
    CObList m_listIdleWorkers{10};       // not owned
    CObList m_listBusyWorkers{10};       // not owned
    CString m_strJobArea;
    CString m_strJobCode = "0";
    CString m_strJobType;
    CString m_strJobProcess;
    CString m_strEmployeeCode;
    CString m_strJobFileName1 = "Job1.dat", m_strJobFileName2 = "Job2.dat", m_strJobFileName3 = "Job3.dat",
            m_strJobFileName4 = "Job4.dat";
    int m_nManForm = 0;
    CStringList m_listJobCommands1, m_listJobCommands2, m_listJobCommands3, m_listJobCommands4;
    CMapStringToString m_mapJobVariables{10};
    CObList m_listJobRequests{10};  // CJobInfo, owned
    // Bumped by every request put into m_listJobRequests: with the list's size it tells a cached count
    // of the queue that the queue is unchanged (removals alone change the size).
    unsigned m_nRequestsQueued = 0;  // not stored
    CString m_strCommunicationManager;
    CString m_strJobRequestDeviceName;
    CString m_strTargetDeviceName1, m_strTargetDeviceName2, m_strTargetDeviceName3, m_strTargetDeviceName4;
    CString m_strTargetDeviceName5, m_strTargetDeviceName6, m_strTargetDeviceName7, m_strTargetDeviceName8;
    CString m_strLocation;
    CString m_strPickingListNo;
    CString m_strCollectLabelNo;
    CString m_strBarCode;
    CString m_strParentBarCode;
    CString m_strShiwakeCode;
    CString m_strBoxLength, m_strBoxHeight, m_strBoxWidth;
    CString m_strMaxVolume;
    CString m_strMaxCount;
    CString m_strReserveDeviceName1;
    CString m_strTrueRequestDeviceName;
    CString m_strPickingList;
    CJobInfo* m_pCurrentJob = nullptr;  // the request being started, not owned here
    CString m_strPickupChildLevel;
    CString m_strJobDetailType;
    CString m_strJobBatchID;
    CString m_strRecordListVar;
    CObList m_listJobInstructions{10};  // instruction records, owned until handed over
    CString m_strBatchFilePath;
    CString m_strBatchKey;
    CString m_strBatchID;
    int m_bBatchActive = 0;
    CString m_strPickingType;
    CString m_strLabelInfoListVar;
    CObject* m_pBatchObject1 = nullptr;  // archive references
    CObject* m_pBatchObject2 = nullptr;
    CString m_strPickingInfoListVar;
    CString m_strDeliverInfoListVar;
    CString m_strBFRecordVar;
    CString m_strBFRecordDataVar;
    CString m_strBatchProcessID;
    CString m_strCurrentBatchKey;
    CStringList m_listQueuedBatchFiles;
    CString m_strCurrentBatchFile;
    // Command parameter table 2 ("命令参数2").
    int m_nParam2Used[kParam2Count] = {};
    CStringList m_listParam2Choices[kParam2Count];
    CString m_strParam2Name[kParam2Count];
    CString m_strParam2Text[kParam2Count];
    int m_nParam2Sel[kParam2Count] = {};
    int m_nParam2OwnerFile[kParam2Count] = {};
    // Command parameter table 1 ("命令参数1").
    CString m_strParam1Name[kParam1Count];
    CString m_strParam1Value[kParam1Count];
    CString m_strParam1Text[kParam1Count];
    int m_nParam1Used[kParam1Count] = {};
    int m_nParam1OwnerFile[kParam1Count] = {};
    // Worker-maximum controls: the text form of older records, the worker count and the
    // request-combination threshold.
    CString m_strMaxWorkerControlTexts[kWorkerLimitControls];
    int m_nMaxWorkersOfControl[kWorkerLimitControls] = {};
    int m_nMaxWorkerCombos[kWorkerLimitControls] = {};
    float m_fWorkerReleaseDelay = 0.0f;
    int m_bWorkerReleaseDelay = 0;
    int m_nSuccessiveTakeMode = 0;
    int m_nSuccessiveSortOrder = 0;
    int m_nSuccessiveRoundMode = 0;
    int m_nSheetTakeMode = 0, m_nSheetSortOrder = 0, m_nSheetRoundMode = 0;
    int m_nSuccessiveCountOption = 0;
    int m_bPreferLastCombination = 0;
    int m_bCombinationPerWorker = 0;
    int m_nSuccessivePageIndex = -1;
    CMapStringToString m_mapWorkerJobGroups{10};
    CString m_strLastCombinationKey;
    int m_nRoundDirection = 0;
    CString m_strZoneName;
    float m_fToolLength = 0.8f, m_fToolWidth = 0.8f, m_fToolHeight = 1.2f;
    CString m_strJobRequestGroupRefTM;
    int m_bAutoGenerateWorkers = 0;
    int m_bAutoDeleteWorkers = 0;
    CString m_strGeneratedWorkerName;
    // Settings of generated workers, stored as 26 four-byte values in this order.
    int m_bWorkerDraw3ds = 0;
    float m_fWorkerWalkSpeed = 0.0f;
    float m_fWorkerTurnTime = 0.0f;
    int m_nWorkerCapacity = 0;
    float m_fWorkerPalletMoveSpeed = 0.0f;
    int m_bWorkerSmoothMove = 0;
    float m_fWorkerSmoothDistance = 0.0f;
    float m_fWorkerTakeTime = 0.0f, m_fWorkerPlaceTime = 0.0f;
    float m_fWorkerForkSpeed = 0.0f;
    int m_bWorkerMoveWhileTurning = 0;
    int m_bWorkerPickingLossTime = 0;
    float m_fWorkerForkHeight = 0.0f;
    float m_fWorkerScaleX = 0.0f, m_fWorkerScaleY = 0.0f, m_fWorkerScaleZ = 0.0f;
    float m_fWorkerLoadOffsetX = 0.0f, m_fWorkerLoadOffsetY = 0.0f, m_fWorkerLoadOffsetZ = 0.0f;
    float m_fWorkerAvoidDistance = 0.0f;
    float m_fWorker3dsPosX = 0.0f, m_fWorker3dsPosY = 0.0f, m_fWorker3dsPosZ = 0.0f;
    float m_fWorker3dsRotX = 0.0f, m_fWorker3dsRotY = 0.0f, m_fWorker3dsRotZ = 0.0f;
    CString m_strWorker3dsFile;
    CGL3DSGraphic* m_pWorker3dsGraphic = nullptr;  // owned
    int m_bWorkerHandyTerminal = 0;
    float m_fWorkerColor[4][3] = {};
    CString m_strReferenceWorkerName;
    CString m_strPrevReferenceWorkerName;
    int m_bUseAisleGroups = 0;
    int m_nGenerateWorkerPageIndex = -1;
    int m_nManFormChoice = 0;
    CChoiceTable m_arrManFormTable;  // the worker-form choices, owned

    // Whether the manager is working this step (drawn by views; not stored).
    int m_bActiveDisplay = 0;
    // Set when properties were applied: the next drawing captures the frame again.
    int m_bCaptureNeeded = 0;
    // The frame has been captured from a view at least once.
    int m_bMatrixCaptured = 0;

protected:
    // Sets every member to its default (the manager's CGLElement::Init).
    void SetDefaults();

    // Job file 1 .. 4's command lines and name.
    CStringList& JobCommands(int number);
    CString& JobFileName(int number);
    // The command-parameter pages of the sheet the builder fills: present while a row is defined.
    void UpdateCommandPages(CParameterSheetBuilder& builder);
    // The body in colour 1 (form 1: a box on a plate), then a half-size copy on top of it; the
    // frame is left raised and scaled for what is drawn above.
    void DrawStackedBody(int solid);
    // "JobFileName1" .. "JobFileName3", "JobArea", "JobType" and "JobProcess", as the managers'
    // parameter lists hold them.
    static void AddJobFileParameters(CPtrList* list);
    // The request becomes the current job and the worker joins the busy workers; the request's
    // picking-list number, requester and location are taken.
    void TakeCurrentRequest(CGLElement* worker, CJobInfo* request);
    // The job text of the model's element of that name: the group its requests bind (empty without
    // one).
    CString RequesterGroup(const CString& requesterName);
    // The defaults of a manager with keys of its own: ownKeys (given the settings file and whether
    // it is written), then the worker defaults under workerSection; write != 0 writes them.
    void SyncWithWorkerDefaults(int write, const char* workerSection,
                                const std::function<void(const CString& path, bool toFile)>& ownKeys);

private:
    // The common part of taking a worker in: home, place, idle list, code, job texts, floor,
    // layers and form.
    BOOL TakeWorkerIn(CGLElement* worker, const CString& code, int form);
    void SerializeRecord(CArchive& ar);
    void ReadRecord(CArchive& ar);
    void SerializeWorkerSettings(CArchive& ar);
    // The worker lists a copy writes (those inside the copied set), or null outside a copy.
    CObList* CopyWorkerList(int which);
    // After an older record: "HelpConnect" links both ways to every element on
    // "TargetDeviceConnect4".
    void LinkHelpersFromTargetConnection4();
    void DrawHelpLinks();
    // Job-file errors go to the event log at the error level.
    void LogJobFileEvent(int eventType, const CString& text);
    // An open property sheet follows a job file that was read: its command-parameter pages and
    // the file's name.
    void RefreshOpenSheet(int fileNumber, const CString& path);
    // One "SET_VALUE" record for a command parameter; a value naming a job variable is bound.
    void AppendParameterCommand(const CString& name, CString value);
    CGLElement* FindDocumentElement(const CString& name);
    // A request joining the queue restarts the end-time timer and records its load's destination.
    void NoteQueuedRequest(CJobInfo* request);
    // The queue walked from pos (forwards or backwards) to the next request whose requester exists
    // and matches the pattern; its targets are bound.
    CJobInfo* WalkRequestsForGroup(const CString& pattern, POSITION& pos, bool forwards);
    void BindSizesOf(CGLElement* element);
    // A job file path arriving by message is taken only inside the model's folder.
    bool AcceptJobFilePathFromMessage(const CString& name, const CString& path);

public:
    // The worker's settings become the defaults of the workers this manager generates.
    void TakeWorkerSettings(CGLInstructionListMan* worker);

    // ---- Property sheet (GLJobManagerSheet.cpp) -------------------------------------------------
    // Takes the sheet's values: worker form, linked workers' home, request control, successive jobs
    // (a continuous-job count below 1 other than -1 is reported and set to 1), the request group of
    // the reference manager and for the managers referring to this one, worker generation, the
    // worker figure. Answers 1.
    int ApplyProperties() override;
    // The three own pages are removed and deleted, then the sheet and its builder.
    void DestroyProperties() override;
    // One own page each, filled from the members and appended to the open sheet.
    void AddRequestControlPage();
    void AddSuccessiveJobPage();
    void AddGenerateWorkerPage();
    // The own pages in the sheets' order: request control (when asked), successive jobs, worker
    // generation.
    void AddOwnPages(bool withRequestControl);
    // The values of the first successive-job page / every worker-generation page of the sheet; a
    // reference worker named on the page replaces the generation settings by its own at every apply.
    void ReadSuccessiveJobPage();
    void ReadGenerateWorkerPage();
    // The rows the managers' sheets share: job files, sizes, the job texts and batch id (with the
    // request group and its reference manager when asked), display, worker form and load kinds.
    void AddSheetRows(CParameterSheetBuilder& builder, bool withRequestGroups);
    // The worker-generation page shows the generate-worker members.
    void FillGenerateWorkerPage(CGenerateWorkerPage& page);
    // The fourteen size members in the page's order: fork height, scale x y z, load offset x y z,
    // avoidance distance, figure position x y z and rotation x y z.
    void WorkerSizeMembers(float* members[14]);
    // The job command page over the four job files and their notes.
    void AddJobCommandPage(CParameterSheetBuilder& builder);
    // Every worker linked under "WorkerLink" takes the manager's name as its home manager and place.
    void RehomeLinkedWorkers();
    // The form id of the form list's chosen entry (the current form when the choice is no entry).
    int GetChosenManForm();
};
