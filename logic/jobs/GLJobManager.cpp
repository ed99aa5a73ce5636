/*
 * Runs a pool of workers that carry out job requests, optionally batch by batch under a batch
 * operator. Workers belong to the manager through "WorkerLink" control links, while the idle,
 * returning and busy lists track what they are doing. UpdateStep takes back returned workers, then
 * either tries to dispatch one or, with nothing left to do, reports the batch as finished.
 * ParseCommandCode opens a batch and FinishBatchFile moves on to the next queued file. Reset
 * gathers the linked workers as idle again, and the destructor removes them from the document.
 */
#include "core/ElementLoadTracker.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobManagerCommands.h"

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/ElementRoutines.h"
#include "core/LinkInfo.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementStagger.h"
#include "core/log/EventLog.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "core/GL3DSGraphic.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"

KX_IMPLEMENT_SERIAL(CGLJobManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrWorkerLimit = 469;
constexpr UINT kStrRequestGroupLoop = 12341;

const StringTableEntry kJobManagerStrings[] = {
    {kStrWorkerLimit, nullptr, "到达作业员最大数。"},
    {kStrRequestGroupLoop, nullptr, "作业要求组合参照TM:%s圈套(loop)。"},
};
const StringTableRegistrar kRegisterJobManagerStrings(kJobManagerStrings, 2);

// Rows of the manager's sheet whose text has no string resource here come with their text (an id of
// 0 shows the name as it stands).
// The unit kind of the sheet's length rows.
enum : int { kLengthUnit = 1 };

// The carried-tool forms in code order (0 .. 9).
const struct { UINT id; const char* name; } kCartForms[] = {
    {11506, "IDS_PALLET"},       {0, "托盘(简易)"},         {0, "笼车"},
    {11509, "IDS_DOLLY1"},       {11510, "IDS_DOLLY2"},            {0, "散货托盘"},
    {11512, "IDS_CART_TRIPLE_SIDE"}, {11513, "IDS_CART_DOUBLE_SIDE"}, {11767, "IDS_PICKING_CART"},
    {11822, "IDS_ORICON"},
};

const char* const kJobVariableNames[] = {
#include "logic/jobs/JobVariableNames.inc"
};
// The names come from the include file and the count from the class, so a name added to one
// without the other stops the build.
static_assert(sizeof(kJobVariableNames) / sizeof(kJobVariableNames[0]) == CGLJobManager::kJobVariableCount);

// The item added at the end of the manager's context menu: the view's connect-to-device command.
constexpr UINT kConnectRelatedLocationCommand = 33601;

CString LoadTitle(UINT id) {
    CString text;
    LoadStringOrError(text, id, "");
    return text;
}

// The links of the list under the name, in link order.
void CollectLinked(CObList& links, const char* name, CObList& out) {
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        // Links without an element are skipped, so callers can use what they collect without a
        // null check. An element linked twice is collected twice.
        if (link->m_strConnectionName == name && link->m_pElement) out.AddTail(link->m_pElement);
    }
}

// A path a host may give: relative, without a drive, and without a ".." part.
bool IsInsideModelFolder(const CString& path) {
    const std::string p = path.c_str();
    // An empty path passes, which lets a host clear a job file name.
    if (p.empty()) return true;
    if (p[0] == '/' || p[0] == '\\') return false;
    // Refuses the drive form even without a slash, such as "C:Job1.dat".
    if (p.size() >= 2 && p[1] == ':') return false;
    size_t start = 0;
    // Compares whole parts between separators. "jobs/../a.dat" splits into "jobs" and "..", and is
    // refused there, while "a..b/Job1.dat" passes because its first part is merely a name
    // containing dots. A path ending in a slash gets one more round with an empty part, which
    // matches nothing and ends the loop.
    while (start <= p.size()) {
        size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

// The document's commands on the job manager under the mouse: reading its job files again and
// clearing one of them.
void WithCurrentManager(CKorvexDoc& doc, void (*action)(CGLJobManager&)) {
    // With no current element, or one that is not a job manager, the command does nothing.
    if (auto* manager = DynamicDownCast<CGLJobManager>(doc.GetCurrentElement())) action(*manager);
}
const DocumentDeviceCommand kReloadJobFiles(33753, "重新加载命令", [](CKorvexDoc& doc) {
    WithCurrentManager(doc, [](CGLJobManager& m) { m.ListCommandFiles(); });
});
// Every job manager of the model, in model order.
const DocumentDeviceCommand kReloadAllJobFiles(ID_RELOAD_ALL_JOB_FILES, "执行再读取所有TM的命令",
                                               [](CKorvexDoc& doc) {
    for (CObject* o : doc.GetModelList())
        if (auto* manager = DynamicDownCast<CGLJobManager>(o)) manager->ListCommandFiles();
});
const DocumentDeviceCommand kClearJobFile1(33658, "命令清单1(&1)", [](CKorvexDoc& doc) {
    WithCurrentManager(doc, [](CGLJobManager& m) { m.ClearJobFile(1); });
});
const DocumentDeviceCommand kClearJobFile2(33659, "命令清单2(&2)", [](CKorvexDoc& doc) {
    WithCurrentManager(doc, [](CGLJobManager& m) { m.ClearJobFile(2); });
});
const DocumentDeviceCommand kClearJobFile3(33660, "命令清单3(&3)", [](CKorvexDoc& doc) {
    WithCurrentManager(doc, [](CGLJobManager& m) { m.ClearJobFile(3); });
});
const DocumentDeviceCommand kClearJobFile4(33661, "命令清单4(&4)", [](CKorvexDoc& doc) {
    WithCurrentManager(doc, [](CGLJobManager& m) { m.ClearJobFile(4); });
});

} // namespace

// ---- Creation and defaults -----------------------------------------------------------------------

CGLJobManager::CGLJobManager() { SetDefaults(); }

// Puts the manager's settings and run state to their starting values; the constructor runs it, so
// later setters and loading work on top of these. The lists are emptied without deleting what they
// point to.
void CGLJobManager::SetDefaults() {
    m_nArchiveVersion = kArchiveVersion;
    SetColor1(0.2f, 0.2f, 0.5f);
    SetColor2(0.2f, 0.5f, 0.7f);
    SetColor3(0.2f, 0.7f, 0.5f);
    // Has to come before m_fRefPointY is worked out further down, since that line reads the height
    // set here.
    SetDimensions(0.8f, 1.0f, 0.6f);
    m_strJobFileName1 = "Job1.dat";
    m_strJobFileName2 = "Job2.dat";
    m_strJobFileName3 = "Job3.dat";
    m_strJobFileName4 = "Job4.dat";
    m_strLabelInfoListVar = "@LabelInfoList0";
    m_strPickingInfoListVar = "@_PickingInfoList";
    m_strDeliverInfoListVar = "@_DeliverInfoList";
    m_strRecordListVar = "@_RecordList";
    m_strBFRecordVar = "@_BFRecord";
    m_strBFRecordDataVar = "@_BFRecordData";
    // Each known variable gets an entry with an empty text, so the map holds the full set of names
    // before any job fills them.
    for (const char* name : kJobVariableNames) m_mapJobVariables.SetAt(name, CString());
    m_mapJobVariables.SetAt("@@ThisDeviceName", GetName());
    m_bBatchActive = 0;
    m_pBatchObject1 = m_pBatchObject2 = nullptr;
    m_strJobCode = "0";
    m_listIdleWorkers.RemoveAll();
    m_listReturningWorkers.RemoveAll();
    m_bWithCartMan = m_nCartForm = 0;
    m_strLastWorkerName.Empty();
    m_bDataFile0Loaded = 0;
    m_nContinuousJobCount = 1;
    // The links are drawn from half the height.
    m_fRefPointY = 0.5f * GetHeight();
    m_nKagoType = m_nCartFormExtra = 0;
    m_bDataFile1Loaded = m_bDataFile2Loaded = m_bDataFile3Loaded = 0;
    m_strCurrentBatchKey.Empty();
    m_listQueuedBatchFiles.RemoveAll();
    m_strCurrentBatchFile.Empty();
    for (int i = 0; i < kParam1Count; ++i) {
        m_strParam1Name[i].Empty();
        m_strParam1Value[i].Empty();
        m_strParam1Text[i].Empty();
        m_nParam1Used[i] = m_nParam1OwnerFile[i] = 0;
    }
    for (int i = 0; i < kParam2Count; ++i) {
        m_nParam2Used[i] = m_nParam2Sel[i] = m_nParam2OwnerFile[i] = 0;
        m_listParam2Choices[i].RemoveAll();
        m_strParam2Name[i].Empty();
        m_strParam2Text[i].Empty();
    }
    m_nMaxWorkers = m_nWorkerReleaseMode = 0;
    for (int i = 0; i < kWorkerLimitControls; ++i) {
        m_strMaxWorkerControlTexts[i].Empty();
        m_nMaxWorkersOfControl[i] = m_nMaxWorkerCombos[i] = 0;
    }
    m_fWorkerReleaseDelay = 0.0f;
    m_bWorkerReleaseDelay = 0;
    m_nSuccessiveTakeMode = m_nSuccessiveSortOrder = m_nSuccessiveRoundMode = m_nSuccessiveCountOption = 0;
    m_bLimitContinuousJobs = 0;
    m_bPreferLastCombination = m_bCombinationPerWorker = 0;
    m_nRoundDirection = 0;
    m_bReserveKarioki = 0;
    m_nReserveSizeConnection = 1;
    m_nReserveKariokiConnection = m_nReservedKariokiCount = 0;
    m_bFilterByDestination = 0;
    m_listFilterDestinations.RemoveAll();
    m_nNextDeviceLoadCheck = m_nLoadedCheckConnection = m_nEmptyCheckConnection = 0;
    m_nHelpLevel = 0;
    m_fToolLength = 0.8f;
    m_fToolWidth = 0.8f;
    m_fToolHeight = 1.2f;
    m_nSuccessivePageIndex = -1;
    m_strJobRequestGroupRefTM.Empty();
    m_bBatchStartRequested = 0;
    m_bAutoGenerateWorkers = m_bAutoDeleteWorkers = 0;
    m_nStartRequestCount = 1;
    m_bUseStartRequestCount = m_bUseEndTime = 0;
    m_fEndTime = 60.0f;
    m_timerEndTime.ClearLimit();
    m_nSuccessiveCountMode = 0;
    m_nDestinationFilterField = 0;
    SetGeneratedWorkerDefaults();
    BuildWorkerFormTable(m_arrManFormTable);
}

CGLJobManager::~CGLJobManager() {
    // An open sheet goes first, with the pages the manager added to it.
    CloseOpenPropertySheet();
    // The waiting requests are owned and deleted, while the worker lists below are just emptied,
    // because workers are elements of the model with a removal of their own.
    DeleteAllInList(m_listJobRequests);
    m_listIdleWorkers.RemoveAll();
    m_listReturningWorkers.RemoveAll();
    m_listBusyWorkers.RemoveAll();
    ClearJobInstructions();
    delete m_pWorker3dsGraphic;
    m_pWorker3dsGraphic = nullptr;
    ForgetWorkerLastKeys(CString());
    ClearChoiceTable(m_arrManFormTable);
    // Without a document, or while it is closing, neither the group, the parent nor the workers
    // are touched.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (IsGrouped() && GetGroup()) GetGroup()->RemoveReference(this);
        if (GetParent()) GetParent()->RemoveReference(this);
        // Deleting a manager deletes its workers.
        CObList workers{10};
        // The workers are gathered in a separate list because removing one can change the link
        // list it was found in.
        CollectLinkedWorkers(workers);
        for (CObject* o : workers) {
            auto* worker = static_cast<CGLElement*>(o);
            RemoveElementFromDocument(m_pDocument, worker);
        }
    }
}

void CGLJobManager::CollectLinkedWorkers(CObList& out) { CollectLinked(GetControlLinks1(), "WorkerLink", out); }

// ---- Element operations --------------------------------------------------------------------------

void CGLJobManager::GetPosition(float* x, float* y, float* z) {
    *x = m_fPositionX;
    *y = m_fPositionY;
    *z = m_fPositionZ;
}

void CGLJobManager::SetFloor(int floor) {
    // Workers follow the manager to its floor whether idle, busy or returning, since they are
    // found through their links and not through the state lists.
    CGLElement::SetFloor(floor);
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers) static_cast<CGLElement*>(o)->SetFloor(floor);
}

BOOL CGLJobManager::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // A handed-back worker becomes available one step after its return.
    TakeBackReturningWorkers();
    // Stands before the base step, so returned and idle workers are looked after even in steps
    // where the base class or a missing batch ends the work early.
    RestIdleWorkers(dt);
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // A manager under batch control does nothing until its batch has been started.
    CGLBatchOperator* batchOperator = FindBatchOperator();
    // Without an operator the manager runs freely; with one it waits here until ActivateBatch sets
    // the flag.
    if (batchOperator && !m_bBatchActive) return 0;
    // Placed after the batch check, so the end time does not run on while the manager waits for a
    // batch.
    m_timerEndTime.Advance(dt);
    if (IsReadyToDispatch(CString())) {
        m_bActiveDisplay = 1;
        // At most one worker is tried in a step. One that cannot be dispatched is handed back
        // instead of being held, and so can be chosen again later.
        if (CGLElement* worker = FindWorkerForDispatch())
            if (!TryDispatchWorker(worker)) ReturnWorker(worker, 0);
    } else {
        // ActivateBatch clears m_bBatchStartRequested, which arms this report again for the next
        // batch.
        if (!m_bBatchStartRequested && m_bBatchActive && batchOperator) {
            // No more work for this batch: the operator hears it once until the next batch start.
            batchOperator->FinishBatchByTwoKeys(m_strBatchKey, m_strJobArea, this);
            m_bBatchStartRequested = 1;
            m_bActiveDisplay = 0;
        }
        // Runs in each step without dispatchable work, with or without a batch operator.
        ReleaseMarkedWorkers();
    }
    return 1;
}

BOOL CGLJobManager::Reset() {
    // A manager with a batch operator waits for a new batch start after this, as UpdateStep stops
    // while the flag is 0.
    m_bBatchActive = 0;
    DeleteAllInList(m_listJobRequests);
    m_bActiveDisplay = 0;
    m_listIdleWorkers.RemoveAll();
    m_listReturningWorkers.RemoveAll();
    m_listBusyWorkers.RemoveAll();
    m_listQueuedBatchFiles.RemoveAll();
    m_strCurrentBatchFile.Empty();
    ClearJobInstructions();
    // The state lists were emptied above and are rebuilt from the links, so a worker that was busy
    // or returning when the run ended starts the next one as idle.
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers) {
        auto* worker = static_cast<CGLElement*>(o);
        // A worker linked more than once is reset and listed one time.
        if (!m_listIdleWorkers.Find(worker)) {
            if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) man->ReturnToHomePosition();
            worker->Reset();
            m_listIdleWorkers.AddTail(worker);
        }
    }
    for (CObject* o : workers)
        if (auto* man = DynamicDownCast<CGLInstructionListMan>(o)) {
            man->SetOwnerManagerName(GetName());
            man->SetJobManagerName(GetName());
            man->SetCurrentPlace(GetName());
            // Requests assigned in the run before go with it.
            while (man->HasSnapshot()) delete man->TakeSnapshot();
        }
    if (m_pDocument) {
        // Workers that vanished from the document between runs are dropped.
        CObList vanished{10};
        // The vanished workers are noted first and removed afterwards, because the removal changes
        // the idle list this loop walks. The test goes by name, so a worker whose name the
        // document no longer finds counts as vanished.
        for (CObject* o : m_listIdleWorkers)
            if (!m_pDocument->FindElementByName(static_cast<CGLElement*>(o)->GetName())) vanished.AddTail(o);
        for (CObject* o : vanished) {
            auto* worker = static_cast<CGLElement*>(o);
            m_listIdleWorkers.RemoveValue(worker);
            // The link goes first: the removal may delete the worker at once.
            RemoveControlLink1(worker);
            m_pDocument->RemoveElement(worker, 0);
        }
    }
    m_listFilterDestinations.RemoveAll();
    m_nReservedKariokiCount = 0;
    m_mapWorkerJobGroups.RemoveAll();
    m_strLastCombinationKey.Empty();
    m_nRoundDirection = 0;
    ForgetWorkerLastKeys(CString());
    m_pCurrentJob = nullptr;
    // A manager that fell asleep in the last run has to step again to see new requests.
    WakeUp();
    return 1;
}

void CGLJobManager::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    RemoveFromLinkList1(element);
    RemoveFromLinkList2(element);
    // An element can stand in more than one list, or twice in the same one; each list is searched
    // until nothing is found, so no pointer to the departing element stays behind.
    for (CObList* list : {&m_listIdleWorkers, &m_listReturningWorkers, &m_listBusyWorkers})
        while (list->RemoveValue(element)) {}
    CGLElement::RemoveReference(element);
}

void CGLJobManager::Copy(CGLElement* /*target*/) { UiMessageBox("CGLJobManager::Copy() not implemented!"); }

CGLElement* CGLJobManager::CreateInstance() {
    // Concrete managers override this. A class that does not gets the message and a null pointer,
    // which its caller has to expect.
    UiMessageBox("CGLJobManager::Create() not implemented!");
    return nullptr;
}

void CGLJobManager::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowJobManagerContextMenuWithItems(kContextPopup, this, {kConnectRelatedLocationCommand},
                                       {CString("KWT機能:関連のあるロケーションに接続")});
}

// Starts the batch that the key and path describe. The activation comes first, so UpdateStep no
// longer holds the manager back and the end of this batch can be reported. An empty picking type
// keeps the one from before.
int CGLJobManager::ParseCommandCode(CString key, CString path, CString pickingType, CString /*text4*/) {
    ActivateBatch();
    m_strBatchKey = key;
    m_strBatchFilePath = path;
    if (!pickingType.IsEmpty()) m_strPickingType = pickingType;
    WakeUp();
    // A type beginning with "D" has its data file read at once, and the result is then that of
    // ReadDataFile; for other types the path is just remembered and the result is 1.
    if (m_strPickingType.Left(1) == "D") return ReadDataFile(path);
    return 1;
}

// ---- Own operations ------------------------------------------------------------------------------

void CGLJobManager::ListCommandFiles() {
    GetDataFileName("CommandFile1", m_strJobFileName1);
    GetDataFileName("CommandFile3", m_strJobFileName3);
    GetDataFileName("CommandFile4", m_strJobFileName4);
}

CStringList& CGLJobManager::JobCommands(int number) {
    CStringList* lists[kJobFileCount] = {&m_listJobCommands1, &m_listJobCommands2, &m_listJobCommands3,
                                         &m_listJobCommands4};
    // Numbers out of range are brought to the nearest list: 0 gives the list of job file 1, and 9
    // that of job file 4. The reference is to the member itself, so changes made through it last.
    return *lists[number < 1 ? 0 : number > kJobFileCount ? kJobFileCount - 1 : number - 1];
}

void CGLJobManager::DeleteAllInList(CObList& list) {
    // For lists that own their entries, such as the job requests. The worker lists must not be
    // passed here, as their entries belong to the model.
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

void CGLJobManager::ActivateBatch() {
    m_bBatchActive = 1;
    m_bBatchStartRequested = 0;
}

CGLBatchOperator* CGLJobManager::FindBatchOperator() {
    for (CObject* o : GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // The first batch operator linked under this name is taken. Null means the manager is not
        // under batch control, and UpdateStep then works without waiting for a batch.
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* op = DynamicDownCast<CGLBatchOperator>(link->m_pElement)) return op;
    }
    return nullptr;
}

// Finds the first free number, counting from the manager's own code and walking the workers in
// link order. With the manager at "W001" and workers "W001" and "W003", n goes from 1 to 2, stops
// because 2 is below 3, and the result is "W002". With workers "W001" and "W002" it is "W003".
// This relies on codes ending in three digits and on workers linked in rising order; without
// workers the manager's own code is used.
CString CGLJobManager::NextEmployeeCode() {
    CObList workers{10};
    CollectLinkedWorkers(workers);
    if (workers.IsEmpty()) return m_strEmployeeCode;
    int n = atoi(m_strEmployeeCode.Right(3).c_str());
    for (CObject* o : workers) {
        auto* man = DynamicDownCast<CGLInstructionListMan>(o);
        // A worker of another class counts as 0, so it never stops the search but still moves the
        // number on by one.
        const int theirs = man ? atoi(man->GetEmployeeCode().Right(3).c_str()) : 0;
        if (n < theirs) break;
        ++n;
    }
    return m_strEmployeeCode.Left(m_strEmployeeCode.GetLength() - 3) + FormatString("%03d", n);
}

// Gives this manager the group, then passes it on to the managers whose reference names this one,
// and from them to their followers. The visited list holds the managers on the way down to here
// and is what ends a circle of references.
void CGLJobManager::PropagateJobRequestGroup(const CString& group, CObList& visited, CObList& managers) {
    m_strJobRequestGroup = group;
    for (CObject* o : managers) {
        auto* manager = DynamicDownCast<CGLJobManager>(o);
        if (!manager || manager->GetJobRequestGroupRefTM() != GetName()) continue;
        // If B refers to A, C to B and A to C, a start at A reaches B and C; C then finds A among
        // the visited, shows the message and does not descend again. Other followers are still
        // served.
        if (visited.Find(manager)) {
            UiMessageBox(FormatString(LoadTitle(kStrRequestGroupLoop).c_str(), m_strJobRequestGroupRefTM.c_str()).c_str());
            continue;
        }
        // Each follower gets its own copy of the path, so what one branch visits does not look
        // like a loop in another.
        CObList path{10};
        path.AddTail(this);
        path.AddTail(visited);
        manager->PropagateJobRequestGroup(group, path, managers);
    }
}

int CGLJobManager::FinishBatchFile(const CString& text) {
    // A report about some file other than the current one changes nothing and gives 1; the current
    // file gives 0, whether or not another was waiting.
    if (text != m_strCurrentBatchFile) return 1;
    m_strCurrentBatchFile.Empty();
    m_strCurrentBatchKey.Empty();
    if (!m_listQueuedBatchFiles.IsEmpty()) {
        const CString next = m_listQueuedBatchFiles.RemoveHead();
        CString folder, fileName, key, area, pickingType, field4;
        SplitPath(next, folder, fileName);
        // The key and picking type of the next batch are read from its file name, while
        // ParseCommandCode gets the full path.
        ParseBatchFileTitle(fileName, key, area, pickingType, field4);
        ParseCommandCode(key, next, pickingType, field4);
    }
    return 0;
}

// ---- Workers --------------------------------------------------------------------------------------

bool CGLJobManager::AnyParam1RowUsed() const {
    for (int used : m_nParam1Used)
        if (used) return true;
    return false;
}

bool CGLJobManager::AnyParam2RowUsed() const {
    for (int used : m_nParam2Used)
        if (used) return true;
    return false;
}

BOOL CGLJobManager::AddWorker(CGLElement* worker) {
    if (!worker) return FALSE;
    // With automatic generation a full pool is refused without a message; otherwise the user is
    // told. Either way the worker remains the caller's, as nothing has been listed yet.
    if (IsWorkerPoolFull()) {
        if (!m_bAutoGenerateWorkers) UiMessageBox(kStrWorkerLimit);
        return FALSE;
    }
    if (!TakeWorkerIn(worker, NextEmployeeCode(), m_nManForm)) return FALSE;
    ApplyGeneratedWorkerSettings(worker);
    if (m_bWithCartMan) GiveWorkerInitialTool(worker);
    return TRUE;
}

// Takes the worker in under a given code. Unlike AddWorker it does not check the pool limit, apply
// the generated worker settings or hand out a tool.
BOOL CGLJobManager::AddWorkerWithCode(CGLElement* worker, const CString& code) {
    if (!worker) return FALSE;
    return TakeWorkerIn(worker, code, GetForm());
}

CGLInstructionListMan* CGLJobManager::CreateWorker(BOOL placed) {
    if (IsWorkerPoolFull() || !m_pDocument) return nullptr;
    // Workers made by hand are shifted along x and z so that they do not all stand on one spot;
    // generated ones start exactly at the manager. The home position below is the manager's own
    // place in both cases.
    const float offset = m_bAutoGenerateWorkers ? 0.0f : TakeStaggerOffset(StaggerOffset::Worker);
    CString name;
    const int number = m_pDocument->MakeUniqueName(CGLInstructionListMan::kNamePrefix, name);
    auto* worker = new CGLInstructionListMan(GetX() + offset, GetY(), GetZ() + offset, name, number, m_pDocument);
    worker->SetHomePosition(GetX(), GetY(), GetZ());
    // On refusal the worker is in no list and has no link to this manager yet, so deleting it here
    // leaves no pointer behind in either.
    if (!AddWorker(worker)) {
        delete worker;
        return nullptr;
    }
    // The link comes after AddWorker because NextEmployeeCode counts the linked workers: linked
    // earlier, the new worker would be counted itself and push its own number up by one.
    AddControlLink1("WorkerLink", worker);
    // The link is entered on both sides, so the manager finds the worker in its first link list
    // and the worker finds the manager in its second.
    worker->AddControlLink2("WorkerLink", this);
    if (placed) m_pDocument->AddNewElement(worker);
    else m_pDocument->AddElement(worker, FALSE);
    worker->SetFloor(GetFloor());
    return worker;
}

// Names the worker from the stored pattern and moves the pattern on. With "MAN_007" the prefix is
// "MAN_", the width 3 and the number 7; if "MAN_007" is taken, the worker becomes "MAN_008" and
// the pattern "MAN_009".
void CGLJobManager::AssignGeneratedWorkerName(CGLElement* worker) {
    const int underscore = m_strGeneratedWorkerName.ReverseFind('_');
    // A pattern without an underscore, or with nothing after the last one, has no number to count,
    // and the worker keeps its name.
    if (!worker || underscore < 0 || underscore + 1 >= m_strGeneratedWorkerName.GetLength()) return;
    const CString prefix = m_strGeneratedWorkerName.Left(underscore + 1);
    const int width = m_strGeneratedWorkerName.GetLength() - underscore - 1;
    int n = atoi(m_strGeneratedWorkerName.Mid(underscore + 1).c_str());
    // The width pads with zeros but does not cut: after "MAN_999" comes "MAN_1000", and the
    // pattern then carries four digits.
    auto numbered = [&](int k) { return prefix + FormatString("%0*d", width, k); };
    while (m_pDocument && m_pDocument->FindElementByName(numbered(n))) ++n;
    worker->SetDeviceNameEx(numbered(n), FALSE);
    m_strGeneratedWorkerName = numbered(n + 1);
}

// Enters the worker in the idle list and gives it the manager's names, floor, layers and form.
// Callers have checked for null. A worker that is not a CGLInstructionListMan is still taken in,
// without the names, the code and the job texts.
BOOL CGLJobManager::TakeWorkerIn(CGLElement* worker, const CString& code, int form) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (man) {
        man->SetOwnerManagerName(m_strName);
        man->SetJobManagerName(m_strName);
        man->SetCurrentPlace(m_strName);
    }
    m_listIdleWorkers.AddTail(worker);
    if (man) {
        man->SetEmployeeCode(code);
        man->SetJobArea(m_strJobArea);
        man->SetJobType(m_strJobType);
        man->SetJobProcess(m_strJobProcess);
    }
    worker->SetFloor(GetFloor());
    worker->SetLayerMask(GetLayerMask());
    worker->SetForm(form);
    return TRUE;
}

// ---- Properties and parameters -------------------------------------------------------------------

void CGLJobManager::AddPageJobFiles(CParameterSheetBuilder& b) {
    // The rows here and on the following pages are given the addresses of this manager's members,
    // so the manager must outlive an open sheet; the destructor closes the sheet first for that
    // reason.
    b.ShowSwitch();
    b.SetCodeText(0, "作业员号", &m_strEmployeeCode);
    b.SetCommandFile1(0, "作业文件1 >>", &m_strJobFileName1, this);
    b.SetCommandFile3(0, "作业文件3 >>", &m_strJobFileName3, this);
    b.SetCommandFile4(0, "作业文件4 >>", &m_strJobFileName4, this);
}

void CGLJobManager::AddPageToolSize(CParameterSheetBuilder& b) {
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(0, "运送工具的长度", &m_fToolLength, kLengthUnit, 0);
    b.SetDimension5(0, "运送工具的宽度", &m_fToolWidth, kLengthUnit, 0);
    b.SetDimension6(0, "运送工具的高度", &m_fToolHeight, kLengthUnit, 0);
}

void CGLJobManager::AddPageDisplay(CParameterSheetBuilder& b) {
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(0, "运送工具颜色1");
    b.SetColor3(0, "运送工具颜色2");
    b.SetFormCheck1(0, "附带运送工具", &m_bWithCartMan);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
}

void CGLJobManager::AddPageLoadKinds(CParameterSheetBuilder& b) {
    b.SetForm2(&m_nCartForm);
    // The items go in by table order, which is also code order, so a form inserted in the middle
    // of the table would shift the codes after it.
    for (const auto& form : kCartForms) b.AddFormItem(form.id, form.name);
}

// Kept apart from BuildParameterList so that a manager which builds its list from the element's
// parameters, as CGLEntryPalletizeJM does, can still offer the job file rows.
void CGLJobManager::AddJobFileParameters(CPtrList* list) {
    using M = CGLJobManager;
    AddStringParameter2(list, "JobFileName1", &M::GetJobFileName1, &M::SetJobFileName1);
    AddStringParameter2(list, "JobFileName2", &M::GetJobFileName2, &M::SetJobFileName2);
    AddStringParameter2(list, "JobFileName3", &M::GetJobFileName3, &M::SetJobFileName3);
    // The value is read through the element's location name but written through SetJobArea.
    AddStringParameter(list, "JobArea", &CGLElement::GetLocationName, &M::SetJobArea);
    AddStringParameter(list, "JobType", &M::GetJobType, &M::SetJobType);
    AddStringParameter(list, "JobProcess", &M::GetJobProcess, &M::SetJobProcess);
}

void CGLJobManager::BuildParameterList(CPtrList* list) {
    using M = CGLJobManager;
    CGLElement::BuildParameterList(list);
    // Has to follow the base call, which puts in the rows that are taken out here.
    RemoveColor3Parameters(list);
    AddStringParameter2(list, "EmployeeCode", &M::GetEmployeeCode, &M::SetEmployeeCode);
    AddJobFileParameters(list);
    // "BatchID" reads and writes the element's sequence id, not the batch key that
    // ParseCommandCode stores.
    AddStringParameter2(list, "BatchID", &CGLElement::GetSequenceId, &CGLElement::SetSequenceId);
    AddBoolParameter(list, "WithCartMan", &M::GetWithCartMan, &M::SetWithCartMan);
    AddIntParameter(list, "ManForm", &M::GetManForm, &M::SetManForm);
    AddIntParameter(list, "CartForm", &M::GetCartForm, &M::SetCartForm);
    AddIntParameter(list, "KagoType", &M::GetKagoType, &M::SetKagoType);
    AddIntParameter(list, "ContinuousJobCount", &M::GetContinuousJobCount, &M::SetContinuousJobCount);
    AddFloorParameter(list, "Floor", &CGLElement::GetFloor, &CGLElement::SetFloor);
}

int CGLJobManager::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

bool CGLJobManager::AcceptJobFilePathFromMessage(const CString& name, const CString& path) {
    // Just the three job file parameters are checked; any other name passes, whatever its text
    // looks like.
    if (name != "JobFileName1" && name != "JobFileName2" && name != "JobFileName3") return true;
    if (IsInsideModelFolder(path)) return true;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG, this,
                                     FormatString("SetValue %s refused: \"%s\" is not a file inside the model's folder.",
                                                  name.c_str(), path.c_str()));
    return false;
}

int CGLJobManager::SetValueByName(CString name, CMessageValue& value) {
    // The check comes before the value is stored, so a refused path leaves the old file name in
    // place and the sender gets 0.
    if (!AcceptJobFilePathFromMessage(name, value.GetText())) return 0;
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

void CGLJobManager::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // Pointers are cleared just for objects the tracker knows to be destroyed; the others keep
    // their value. The three worker lists are handled alike, as a worker may be in any of them
    // when it goes.
    for (CObject** reference : {&m_pBatchObject1, &m_pBatchObject2})
        if (tracker.WasDestroyed(*reference)) *reference = nullptr;
    for (CObList* workers : {&m_listIdleWorkers, &m_listBusyWorkers, &m_listReturningWorkers})
        tracker.DropDeletedFrom(*workers);
}
