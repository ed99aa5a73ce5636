/*
 * Turns queued job requests into instruction lists for workers. A request yields a key, the key
 * selects rows of the picking data, and the rows whose stock lies in the working area become
 * either a generated script or the picking list text for job file 1. UpdateStep and the worker
 * reports ask IsReadyToDispatch how many requests may start, then start a single job or a combined
 * one. Row lists hold pointers into m_readerPickingData, so they must not outlive a clear or a new
 * read of it.
 */
#include "logic/jobs/GLBypassPickingJM.h"

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/picking/DigitalPickingSystem.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/JobInfo.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"

KX_IMPLEMENT_SERIAL(CGLBypassPickingJM, CGLJobManager, VERSIONABLE_SCHEMA | 1)

namespace {

// Types listed here get their script written by this class; for every other type job file 1 runs
// with the picking list text.
bool IsGeneratedScriptType(const CString& type) {
    for (const char* t : {"D4", "D5", "D6", "D7", "D8", "D9"})
        if (type == t) return true;
    return false;
}

// A row's field, empty beyond its end.
CString Field(const CStringArray& row, int column) { return column < row.GetSize() ? row[column] : CString(); }

} // namespace

CGLBypassPickingJM::CGLBypassPickingJM() { CGLBypassPickingJM::Init(); }

// ---- Defaults and record ---------------------------------------------------------------------------

int CGLBypassPickingJM::Init() {
    // The version written by Serialize; loading never changes it, so an older record is stored
    // again in the current layout.
    m_nBypassArchiveVersion = kBypassArchiveVersion;
    m_strPickingType = "D4";
    m_strJobType = CString("1");
    m_strJobProcess = "13";
    m_nManForm = 0;
    m_strJobArea = "99";
    m_bDirectMode = 0;
    m_nReserved = 0;
    m_strAreaFileName = kDefaultAreaFile;
    m_bSortByLocation = 0;
    m_nSortMode = 0;
    m_fTimeOut = 10.0f;
    m_bTimeOut = 1;
    m_nMultiJobCount = 3;
    m_bMultiJob = 0;
    m_bMultiAreaPicking = 0;
    m_nMultiAreaChoice = 0;
    m_timerTimeOut.Stop();
    // The timer keeps its own limit beside m_fTimeOut, so both get the same 10 seconds here.
    m_timerTimeOut.SetLimit(10.0f);
    m_readerPickingData.Clear();
    m_readerAreaTable.Clear();
    SetDimensions(0.8f, 1.0f, 1.3f);
    SetColor2(0.4f, 0.1f, 0.8f);
    SetColor3(0.1f, 0.2f, 0.5f);
    m_strEmployeeCode = "EmployeeCode";
    // This comes last so that the values it reads replace the built-in ones above. Holding Ctrl
    // skips it and keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLBypassPickingJM::Serialize(CArchive& ar) {
    CGLJobManager::Serialize(ar);
    if (ar.IsStoring()) {
        // The version goes first because the loading branch needs it to choose the fields. Any
        // change in the order below needs the same change in that branch and a new version number.
        ar << int32_t(m_nBypassArchiveVersion);
        m_timerTimeOut.Serialize(ar);
        ar << int32_t(m_bSortByLocation) << int32_t(m_nSortMode) << m_fTimeOut << int32_t(m_bTimeOut)
           << int32_t(m_nMultiJobCount) << int32_t(m_bMultiJob);
        ar << m_strAreaFileName;
        ar << int32_t(m_bDirectMode) << int32_t(m_bMultiAreaPicking) << int32_t(m_nReserved);
        m_readerAreaTable.Serialize(ar);
        m_readerPickingData.Serialize(ar);
        return;
    }
    // The version read decides the fields; the member keeps the version this program writes.
    const int version = ReadRecordInt(ar);
    // Records before version 4 hold picking system data that is no longer kept, but it must be
    // read past to reach the fields behind it. Version 3 holds two such blocks, here and after
    // m_nReserved; version 1 holds only this one.
    if (version < 4) CDigitalPickingSystem::ReadAndDrop(ar);
    if (version > 1) {
        m_timerTimeOut.Serialize(ar);
        m_bSortByLocation = ReadRecordInt(ar);
        m_nSortMode = ReadRecordInt(ar);
        m_fTimeOut = ReadRecordFloat(ar);
        m_bTimeOut = ReadRecordInt(ar);
        m_nMultiJobCount = ReadRecordInt(ar);
        m_bMultiJob = ReadRecordInt(ar);
    }
    if (version > 2) {
        m_strAreaFileName = ReadRecordText(ar);
        m_bDirectMode = ReadRecordInt(ar);
        m_bMultiAreaPicking = ReadRecordInt(ar);
        m_nReserved = ReadRecordInt(ar);
        if (version < 4) CDigitalPickingSystem::ReadAndDrop(ar);
    }
    if (version > 3) {
        // Both tables are emptied first so that nothing held before the load can stay beside the
        // records read.
        m_readerAreaTable.Clear();
        m_readerAreaTable.Serialize(ar);
        m_readerPickingData.Clear();
        m_readerPickingData.Serialize(ar);
    }
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
}

BOOL CGLBypassPickingJM::Reset() {
    CGLJobManager::Reset();
    // The area table and its file name survive this reset; GetDataFilePath is what drops them.
    m_readerPickingData.Clear();
    return 1;
}

void CGLBypassPickingJM::GetDataFilePath() {
    m_readerAreaTable.Clear();
    // With the flag off, ListWorkingStocks takes the zone's members in multi-area picking instead
    // of the table's rows.
    m_bDataFile0Loaded = 0;
    m_strAreaFileName = kDefaultAreaFile;
}

void CGLBypassPickingJM::ActivateBatch() {
    CGLJobManager::ActivateBatch();
    // Picking data belongs to one batch, so a file read before the activation is gone afterwards
    // and has to be read again.
    m_readerPickingData.Clear();
}

// ---- Requests ----------------------------------------------------------------------------------------

void CGLBypassPickingJM::RequestJob(CString requester, CString location, int jobFile, CGLElement* load) {
    WakeUp();
    auto* request = new CJobInfo(this, load);
    request->m_nJobType = jobFile;
    request->m_strRequestDeviceName = requester;
    request->m_strRequestLocation = location;
    // A requester may ask without a load (the entry palletizing station does): no load name then.
    request->m_strTrueRequestDeviceName = load ? load->GetName() : CString();
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_JOB_REQUEST, this, LogTextReceiveJobRequest(requester));
    QueueRequest(request, 0);
    m_timerTimeOut.Start();
}

void CGLBypassPickingJM::ReceiveJobRequest(CObject* request, int atHead) {
    // The type is tested before the base call, so that the object is not touched once it has been
    // handed over.
    const bool isRequest = DynamicDownCast<CJobInfo>(request) != nullptr;
    CGLJobManager::ReceiveJobRequest(request, atHead);
    if (isRequest) m_timerTimeOut.Start();
}

// Besides returning the key, this sets m_strJobBatchID and, in direct mode, m_strPickingListNo, so
// it has to run for the request that is being started.
CString CGLBypassPickingJM::GetRequestKey(CJobInfo* request) {
    if (m_bDirectMode) {
        m_strPickingListNo = request->m_strPickingListNo;
        m_strJobBatchID = request->m_strBatchID;
        return request->m_strPickingListNo;
    }
    // The load is looked up by name when the job starts, not when it was requested. If no element
    // has that name by then, the key is empty and the start fails.
    CGLElement* load =
        m_pDocument && !request->m_strTrueRequestDeviceName.IsEmpty()
            ? m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName)
            : nullptr;
    if (!load) return CString();
    m_strJobBatchID = load->GetSequenceId();
    return load->GetBarcode();
}

// ---- Rows of the working area -------------------------------------------------------------------------

std::vector<const CStringArray*> CGLBypassPickingJM::FindAreaEntry() { return m_readerAreaTable.GetRecords(m_strJobArea); }

bool CGLBypassPickingJM::IsStockInWorkingArea(const CString& stock) {
    if (!m_bMultiAreaPicking) return stock == m_strJobArea;
    // The working area is a code here, and the fields after column 0 are its stocks. With the row
    // "A1,01,02" and the area "A1", stocks "01" and "02" match and "A1" itself does not.
    for (const CStringArray* row : FindAreaEntry())
        for (int c = 1; c < row->GetSize(); ++c)
            if ((*row)[c] == stock) return true;
    return false;
}

BOOL CGLBypassPickingJM::AcceptsAreaList(CStringList* stocks) {
    if (!stocks) return FALSE;
    for (POSITION pos = stocks->GetHeadPosition(); pos;)
        if (IsStockInWorkingArea(stocks->GetNext(pos))) return TRUE;
    return FALSE;
}

// True means only that the key exists in the data. When all its rows lie outside the working area
// the result is still true and nothing is appended, so callers must expect an empty list.
bool CGLBypassPickingJM::GetRowsForKey(PickRows& out, CString key) {
    const PickRows entry = m_readerPickingData.GetRecords(key);
    if (entry.empty()) return false;
    // The list is empty when multi-area picking is off or the table has no entry for the area; the
    // rows are then compared with m_strJobArea directly.
    const std::vector<const CStringArray*> area = m_bMultiAreaPicking ? FindAreaEntry() : PickRows();
    for (const CStringArray* row : entry) {
        // The first two characters of the location code are the stock number, so "01-02-03-04"
        // belongs to stock "01".
        const CString stock = Field(*row, 3).Left(2);
        if (!area.empty()) {
            // Once per field of the area's rows that names the stock.
            for (const CStringArray* areaRow : area)
                for (int c = 1; c < areaRow->GetSize(); ++c)
                    if ((*areaRow)[c] == stock) out.push_back(row);
        } else if (stock == m_strJobArea) {
            out.push_back(row);
        }
    }
    return true;
}

bool CGLBypassPickingJM::CollectCartRows(const CString& key, PickRows& rows, CStringList& keys) {
    bool found = false;
    // The data is indexed by column 0 while the cart key stands in column 4, so the whole list has
    // to be searched.
    for (CObject* o : m_readerPickingData.GetRecordList()) {
        const CStringArray& row = static_cast<CStringArrayObject*>(o)->m_texts;
        if (Field(row, 4) != key || !IsStockInWorkingArea(Field(row, 3).Left(2))) continue;
        // The address stays valid only as long as the reader keeps its records.
        rows.push_back(&row);
        keys.AddTail(Field(row, 0));
        found = true;
    }
    return found;
}

void CGLBypassPickingJM::ListWorkingStocks(CStringList& out) {
    if (m_bMultiAreaPicking) {
        if (m_bDataFile0Loaded) {
            for (const CStringArray* row : FindAreaEntry())
                for (int c = 1; c < row->GetSize(); ++c) out.AddTail((*row)[c]);
        } else if (m_pDocument) {
            m_pDocument->GetZoneMembers(m_strZoneName, out);
        }
        return;
    }
    // The caller's list may already hold entries, so the count before and after shows whether the
    // zone added any. The job area serves as the stock only when it did not.
    const int before = out.GetCount();
    if (!m_strZoneName.IsEmpty() && m_pDocument) m_pDocument->GetZoneMembers(m_strZoneName, out);
    if (!m_strJobArea.IsEmpty() && out.GetCount() == before) out.AddTail(m_strJobArea);
}

// ---- Job start ------------------------------------------------------------------------------------------

void CGLBypassPickingJM::BindRequest(CGLElement* worker, CJobInfo* request) {
    TakeCurrentRequest(worker, request);
    BindRequestVariables(RequesterGroup(request->m_strRequestDeviceName));
    BindCodesFromRequest();
    BindCommunicationManager();
    // The worker carries this name from now on; OnJobObject compares it to recognise a worker that
    // belongs to another manager.
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) man->SetJobManagerName(GetName());
}

// False means that no job could be made: the worker or request is null, the key is empty, or a
// generated type found no data for the key.
bool CGLBypassPickingJM::StartNextJob(CGLElement* worker, CJobInfo* request) {
    if (!worker || !request) return false;
    BindRequest(worker, request);
    const int jobFile = request->m_nJobType;
    if (jobFile == 1) {
        const CString key = GetRequestKey(request);
        if (key.IsEmpty()) return false;
        if (!IsGeneratedScriptType(m_strPickingType)) {
            FillPickingList(key);
        } else {
            // The builders only append, so lines left from the job before would otherwise run
            // again ahead of the new ones.
            m_listJobCommands1.RemoveAll();
            if (!BuildScriptForRequest(worker, key, request)) return false;
        }
    }
    if (jobFile >= 1 && jobFile <= 3) {
        // The map is built after the picking list is filled, so that the text is already in place.
        BuildVariableMap();
        if (CompileCommands(JobCommands(jobFile), true, true)) AppendJobCommands(worker, true);
    }
    return true;
}

bool CGLBypassPickingJM::BuildScriptForRequest(CGLElement* worker, const CString& key, CJobInfo* request) {
    PickRows rows;
    // The key has two meanings: for "D6" it is a cart and is matched with column 4, for the other
    // types it is a container and is matched with column 0.
    if (m_strPickingType != "D6") {
        if (!GetRowsForKey(rows, key)) return false;
        BuildContainerScript(worker, rows, key);
        return true;
    }
    CStringList keys{10};
    if (!CollectCartRows(key, rows, keys)) return false;
    // The sort runs over the whole cart, so the picks of different containers can alternate along
    // the route.
    if (m_bSortByLocation) SortRowsByLocation(rows);
    BuildCollectiveScript(worker, rows, keys, request);
    return true;
}

bool CGLBypassPickingJM::StartCombinedJob(CGLElement* worker, CObList& requests) {
    if (!worker || requests.IsEmpty()) return false;
    auto* first = static_cast<CJobInfo*>(requests.GetHead());
    // Only the first request is bound, so the variables of the combined job come from it alone.
    BindRequest(worker, first);
    if (first->m_nJobType != 1) return true;
    PickRows rows;
    CStringList keys{10};
    for (CObject* o : requests) {
        const CString key = GetRequestKey(static_cast<CJobInfo*>(o));
        // One request without a key fails the whole combined start, whereas a key without data is
        // just left out below.
        if (key.IsEmpty()) return false;
        PickRows own;
        if (!GetRowsForKey(own, key)) continue;
        keys.AddTail(key);
        rows.insert(rows.end(), own.begin(), own.end());
    }
    if (m_bSortByLocation) SortRowsByLocation(rows);
    if (!IsGeneratedScriptType(m_strPickingType)) {
        CString text;
        // Rows go in as collected, without the grouping by column 4 that FormatPickingList does
        // for a single request.
        AppendRowsAsColonText(text, rows, kPickingListFields);
        m_strPickingList = text.IsEmpty() ? CString("NULL") : text;
    } else {
        m_listJobCommands1.RemoveAll();
        // The last request is handed over; the cart script takes the cart's barcode from its load,
        // and the "D5" script does not use it.
        BuildCollectiveScript(worker, rows, keys, static_cast<CJobInfo*>(requests.GetTail()));
    }
    BuildVariableMap();
    if (CompileCommands(m_listJobCommands1, true, true)) AppendJobCommands(worker, true);
    return true;
}

// ---- Readiness and dispatch --------------------------------------------------------------------------------

int CGLBypassPickingJM::IsReadyToDispatch(const CString& /*workerName*/) {
    // The picking type overrides the setting: "D5" always combines, the other generated types
    // never do, and the remaining types keep what was set. This happens on every call, so callers
    // must read m_bMultiJob after it.
    if (m_strPickingType == "D5") m_bMultiJob = 1;
    else if (IsGeneratedScriptType(m_strPickingType)) m_bMultiJob = 0;
    if (!m_bMultiJob) return CountDispatchableRequests();
    int n = m_nMultiJobCount;
    const int eligible = CountEligibleRequests();
    // With a count of 3, five eligible requests give 3. Two give 0 while the time-out runs and 2
    // once it has expired, so a partly filled job does not wait forever.
    if (eligible < n) n = m_timerTimeOut.IsExpired() ? eligible : 0;
    return n;
}

bool CGLBypassPickingJM::StartCombinedForWorker(CGLElement* worker, int count) {
    CObList taken{10};
    for (int i = 0; i < count; ++i) {
        CJobInfo* request = TakeRequestForWorker(worker);
        // Fewer requests than asked for may be there for this worker; the job is then made from
        // those taken. With none at all the start below fails and the worker goes back.
        if (!request) break;
        taken.AddTail(request);
    }
    const bool started = StartCombinedJob(worker, taken);
    // The pointer must not stay on a request that is about to be deleted or put back in the queue.
    m_pCurrentJob = nullptr;
    if (!started) {
        // Nothing is lost: the requests go back to the head of the queue in their order.
        m_listJobRequests.AddHead(taken);
        ++m_nRequestsQueued;
        ReturnWorker(worker, 0);
        return false;
    }
    // The combined start leaves the requests to its caller, so after a success they are deleted
    // here.
    DeleteAllInList(taken);
    // The timer runs on while eligible requests remain, so that those left over still get their
    // time-out.
    if (CountEligibleRequests() == 0) m_timerTimeOut.Stop();
    return true;
}

bool CGLBypassPickingJM::StartJobForWorker(CGLElement* worker) {
    if (!m_bMultiJob) return TryDispatchWorker(worker) != 0;
    const int n = IsReadyToDispatch(CString());
    // Nothing being ready counts as success, so that UpdateStep does not send the worker back for
    // it.
    if (n <= 0) return true;
    return StartCombinedForWorker(worker, n);
}

void CGLBypassPickingJM::OnJobObject(CString name) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, LogTextReportReturnOf(name));
    CGLElement* worker = FindWorkerByName(name);
    const int n = IsReadyToDispatch(CString());
    if (worker) {
        if (n > 0) {
            if (m_bMultiJob) StartCombinedForWorker(worker, n);
            else if (!StartJobForWorker(worker)) ReturnWorker(worker, 0);
        } else if (!m_listIdleWorkers.Find(worker)) {
            // The search in the idle list keeps a worker that is already resting from being
            // returned a second time.
            ReturnWorker(worker, 0);
        }
        return;
    }
    // A worker of another manager reporting here goes back towards its own manager.
    auto* other = m_pDocument ? DynamicDownCast<CGLInstructionListMan>(m_pDocument->FindElementByName(name)) : nullptr;
    if (other && other->GetJobManagerName() != GetName()) ReturnWorker(other, 0);
}

void CGLBypassPickingJM::OnJobLog(CString name) {
    // Called for its effect on m_bMultiJob, which the next line reads; the count is not needed
    // yet.
    IsReadyToDispatch(CString());
    CGLElement* worker = m_bMultiJob && m_pDocument ? m_pDocument->FindElementByName(name) : nullptr;
    // In single mode worker is null by the line above, so such reports and those with automatic
    // deletion go to the job manager.
    if (!worker || m_bAutoDeleteWorkers) {
        CGLJobManager::OnJobLog(name);
        return;
    }
    // A single start would use a request up on a script that has no lines for it.
    const int n = IsReadyToDispatch(name);
    if (n > 0 && GetPower()) {
        StartCombinedForWorker(worker, n);
        return;
    }
    CGLJobManager::OnJobLog(name);
}

// ---- Step -------------------------------------------------------------------------------------------------

bool CGLBypassPickingJM::PrepareStep(float dt) {
    // Workers are taken back before the batch test, so they get home even while the batch has not
    // started.
    TakeBackReturningWorkers();
    // Without a batch operator the step goes on. With one, it ends here until the batch is active,
    // and the time-out does not advance meanwhile.
    if (FindBatchOperator() && !m_bBatchActive) return false;
    m_timerTimeOut.Advance(dt);
    RestIdleWorkers(dt);
    return true;
}

BOOL CGLBypassPickingJM::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The element's step is called directly, so the job manager's own step does not run and the
    // sequence below takes its place.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!PrepareStep(dt)) return 0;
    m_timerEndTime.Advance(dt);
    // At most one worker is started per step. While requests are ready the step ends inside this
    // block, even with no worker free, so the batch is not reported as finished.
    if (IsReadyToDispatch(CString()) > 0) {
        m_bActiveDisplay = 1;
        if (CGLElement* worker = FindWorkerForDispatch()) {
            if (StartJobForWorker(worker)) return 1;
            ReturnWorker(worker, 0);
        }
        return 1;
    }
    CGLBatchOperator* batchOperator = FindBatchOperator();
    if (batchOperator && m_bBatchActive && !m_bBatchStartRequested) {
        batchOperator->FinishBatchByTwoKeys(m_strBatchKey, m_strJobArea, this);
        // The flag keeps the following steps from reporting the same batch again.
        m_bBatchStartRequested = 1;
    }
    ReleaseMarkedWorkers();
    return 1;
}

// ---- Picking data --------------------------------------------------------------------------------------------

bool CGLBypassPickingJM::LoadPickingData(const CString& path) {
    // The old rows are dropped before the read, so after a failed read no picking data is held.
    m_readerPickingData.Clear();
    // A name without a folder lies in the model's folder.
    return m_readerPickingData.ReadFile(ModelFilePath(m_pDocument, path), 0) != 0;
}

int CGLBypassPickingJM::ReadDataFile(CString path) {
    if (!LoadPickingData(path)) return 0;
    WakeUp();
    // For the other types the data just waits for requests made by devices.
    if (m_strPickingType != "D8" && m_bDirectMode != 1) return 1;
    // Type "D8" switches direct mode on, because GetRequestKey must take the key from the request:
    // the requests made below have no load to look up.
    m_bDirectMode = 1;
    for (POSITION pos = m_readerPickingData.GetKeys().GetHeadPosition(); pos;) {
        const CString key = m_readerPickingData.GetKeys().GetNext(pos);
        auto* request = new CJobInfo(this, nullptr);
        request->m_strRequestDeviceName = GetName();
        request->m_strRequestLocation = CString();
        request->m_nJobType = 1;
        // Each request carries its key itself, so a file with the keys K1, K2 and K3 queues three
        // requests for job file 1.
        request->m_strPickingListNo = key;
        if (m_bTimeOut) m_timerTimeOut.Start();
        QueueRequest(request, 0);
    }
    return 1;
}
