// CGLPickingHojyuuJM at run time: requests parked, matched against the batch file's groups and
// queued; batches started and finished with the batch operator; requests collected for one worker
// and bound to it as its job.
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/String.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLHojyuuFusokuJRRouter.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"

namespace {
// A logical column: m_nColumnMap turns it into the field's position in a record, and that position
// must be checked against the record's size.
constexpr int kBatchIdColumn = 23;

CGLInstructionListMan* AsWorker(CGLElement* e) { return DynamicDownCast<CGLInstructionListMan>(e); }
}  // namespace

// ---- Intake ----------------------------------------------------------------------------------------------

bool CGLPickingHojyuuJM::ShouldPark() {
    // Under a batch operator a request waits until a batch is active, since the tables it is
    // matched against come from the batch file. The second case holds karikon jobs until the
    // shortage data is there.
    if (FindBatchOperator() && !m_bBatchActive) return true;
    return m_bKVTKarikonJob && !m_bShortageLoaded;
}

// Builds a request from its parts and puts it straight into the queue, without the parking and
// matching that ReceiveJobRequest applies. Without a load the true requester stays empty, and
// LoadBarcode then finds no barcode.
void CGLPickingHojyuuJM::RequestJob(CString requester, CString location, int jobFile, CGLElement* load) {
    WakeUp();
    auto* request = new CJobInfo;
    request->m_strRequestDeviceName = requester;
    request->m_strRequestLocation = location;
    request->m_nJobType = jobFile;
    request->m_strTrueRequestDeviceName = load ? load->GetName() : CString();
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_JOB_REQUEST, this, LogTextReceiveJobRequest(requester));
    QueueRequest(request, 0);
    // Starts the collecting time: GetReadyJobCount holds back an incomplete set until this timer
    // has run out.
    m_timerCollect.Start();
}

// Takes ownership of the object. Something that is not a job request is deleted here, and a null
// pointer passes through the same branch without harm.
void CGLPickingHojyuuJM::ReceiveJobRequest(CObject* object, int /*atHead*/) {
    WakeUp();
    auto* request = DynamicDownCast<CJobInfo>(object);
    if (!request) {
        delete object;
        return;
    }
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_JOB_REQUEST, this,
                                     LogTextReceiveJobRequest(request->m_strRequestDeviceName));
    if (ShouldPark()) m_listParkedRequests.AddTail(request);
    else AcceptRequest(request, 0);
}

// Takes over both the request and the records. Without a request the records are deleted and 0 is
// returned; a parked request counts as received and gives 1.
int CGLPickingHojyuuJM::ReceiveJobWithRecords(CJobInfo* request, int atHead, int log, CObList& records) {
    WakeUp();
    if (!request) {
        while (!records.IsEmpty()) delete records.RemoveHead();
        return 0;
    }
    if (log && m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_JOB_REQUEST, this,
                                     LogTextReceiveJobRequest(request->m_strRequestDeviceName));
    // A parked request keeps its records too, so that nothing is lost before the batch starts.
    if (!records.IsEmpty()) {
        request->m_bHasRecordList = 1;
        request->AdoptRecordList(records);
        // The request owns the records now. The caller's list is emptied without deleting them, so
        // that they do not have two owners.
        records.RemoveAll();
    }
    if (ShouldPark()) {
        // The wish for the head is honoured among the parked requests, because StartBatch later
        // accepts them from head to tail.
        if (atHead) m_listParkedRequests.AddHead(request);
        else m_listParkedRequests.AddTail(request);
        return 1;
    }
    AcceptRequest(request, atHead);
    return 1;
}

// Must agree with the cases in which LoadBatchFile builds the ID tables: types F4 and F5, or a
// pattern with process unit 0 and batch start 2. If one side changes alone, loads are looked up in
// tables that were never filled.
bool CGLPickingHojyuuJM::IsIDMatching() const {
    if (!m_pPickingPattern) return m_strPickingType == "F4" || m_strPickingType == "F5";
    return m_pPickingPattern->m_nProcessUnit == 0 && m_pPickingPattern->m_nBatchStart == 2;
}

// The barcode of the load is the ID by which batch records are matched. It is read from the
// element at the time of the call; an unknown load gives an empty text.
CString CGLPickingHojyuuJM::LoadBarcode(CJobInfo* request) {
    CGLElement* load = request && m_pDocument ? m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName)
                                              : nullptr;
    return load ? load->GetBarcode() : CString();
}

// Owns the request from here on: each path queues it, parks it or deletes it. The order of the
// tests matters, since a request with its own records skips matching, and ID matching comes before
// the shortage case.
void CGLPickingHojyuuJM::AcceptRequest(CJobInfo* request, int head) {
    if (!request) return;
    if (request->m_bHasRecordList) {
        if (head) {
            // The arrival counter is part of the cache key in GetQueuedRequestCount, so an
            // insertion made directly must raise it. Otherwise one request taken and one added
            // would leave the size equal and the old count in use.
            ++m_nRequestsQueued;
            m_listJobRequests.AddHead(request);
        } else {
            QueueRequest(request, 0);
        }
        m_timerCollect.Start();
        return;
    }
    if (IsIDMatching()) {
        const CString id = LoadBarcode(request);
        CStringList* groups = nullptr;
        if (!m_tableIDToGroups.Lookup(id, groups) || !groups) {
            // No group awaits this load: it goes back to its karioki.
            CGLElement* requester = m_pDocument ? m_pDocument->FindElementByName(request->m_strRequestDeviceName) : nullptr;
            if (auto* karioki = DynamicDownCast<CGLKarioki>(requester)) karioki->OnPickingDone(this, request);
            delete request;
            return;
        }
        const bool repeat = m_pPickingPattern && m_pPickingPattern->GetRepeatFlag() == 1;
        bool parked = false;
        CStringList keys{10};
        for (POSITION p = groups->GetHeadPosition(); p;) keys.AddTail(groups->GetNext(p));  // may change below
        for (POSITION pos = keys.GetHeadPosition(); pos;) {
            const CString k = keys.GetNext(pos);
            // Strikes this load off the group. If G awaits A and B, load A leaves B and nothing is
            // queued; load B leaves no entry, and the group becomes a job.
            if (m_tableGroupToIDs.RemoveValue(k, id)) {
                if (repeat) m_tableAreaMatches.Add(k, id);
                CStringList* left = nullptr;
                if (!m_tableGroupToIDs.Lookup(k, left)) {
                    // One load can complete several groups, so each completed group gets its own
                    // copy carrying the group as split key. The original is deleted after the
                    // loop.
                    auto* copy = new CJobInfo(*request);
                    copy->m_strSplitKey = k;
                    QueueRequest(copy, 0);
                    m_timerCollect.Start();
                    if (repeat) OnRequestsMatched(k);
                }
            } else if (repeat && !parked) {
                // With the repeat flag, an ID the group has already received in this round is not
                // surplus: the load waits for the next round. It is parked once, even if several
                // groups match.
                CStringList* matched = nullptr;
                if (m_tableAreaMatches.Lookup(k, matched) && matched && matched->Find(id)) {
                    m_listParkedForMatch.AddTail(request);
                    parked = true;
                }
            }
        }
        if (!parked) delete request;
        return;
    }
    if (m_bShortageLoaded) {
        // An arrival while the sorter's shortage is known: its load is split into replenishment work.
        HandleShortageArrival(request);
        delete request;
        return;
    }
    QueueRequest(request, 0);
    m_timerCollect.Start();
}

// Opens the next round of a repeating group. The IDs received are awaited again, and loads parked
// meanwhile are struck off at once: with A and B restored and a second A parked, only B is still
// awaited.
void CGLPickingHojyuuJM::OnRequestsMatched(const CString& group) {
    CStringList* found = nullptr;
    if (!m_tableAreaMatches.Lookup(group, found) || !found) return;
    // The IDs are copied because the tables are changed while they are being walked.
    CStringList ids{10};
    for (POSITION p = found->GetHeadPosition(); p;) ids.AddTail(found->GetNext(p));
    for (POSITION pos = ids.GetHeadPosition(); pos;) m_tableGroupToIDs.Add(group, ids.GetNext(pos));
    for (POSITION pos = m_listParkedForMatch.GetHeadPosition(); pos;) {
        // The position is kept before GetNext moves on, so that the entry can be removed without
        // losing the walk.
        POSITION at = pos;
        auto* parked = static_cast<CJobInfo*>(m_listParkedForMatch.GetNext(pos));
        const CString id = LoadBarcode(parked);
        if (!ids.Find(id)) continue;
        m_tableGroupToIDs.RemoveValue(group, id);
        m_tableAreaMatches.Add(group, id);
        m_listParkedForMatch.RemoveAt(at);
        delete parked;
    }
    m_tableAreaMatches.RemoveKey(group);
}

// Takes ownership of the request. Links to other elements are skipped, and the first job request
// router found ends the search: it receives the request if it is the shortage kind, otherwise the
// request is deleted.
void CGLPickingHojyuuJM::SendShortageRequest(CJobInfo* request) {
    POSITION pos = FindControlLink1(CGLJobRequestRouter::kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(CGLJobRequestRouter::kRequestLinkName, pos);
        if (!DynamicDownCast<CGLJobRequestRouter>(e)) continue;
        if (auto* router = DynamicDownCast<CGLHojyuuFusokuJRRouter>(e)) {
            router->AcceptShortageRequest(request);
            return;
        }
        break;
    }
    delete request;
}

// ---- Batches ---------------------------------------------------------------------------------------------

bool CGLPickingHojyuuJM::StartBatch(const CString& batchKey, const CString& path, const CString& pickingType,
                                    const CString& processID) {
    if (pickingType.IsEmpty() || pickingType != m_strPickingType) return false;
    // A manager without a process ID of its own accepts a batch of any process.
    if (!m_strBatchProcessID.IsEmpty() && processID != m_strBatchProcessID) return false;
    // One batch runs at a time. A further file is remembered and false is returned;
    // OnBatchFinished starts it later.
    if (!m_strCurrentBatchFile.IsEmpty()) {
        m_listQueuedBatchFiles.AddTail(path);
        return false;
    }
    WakeUp();
    m_strBatchKey = batchKey;
    m_strBatchFilePath = path;
    m_strCurrentBatchKey = batchKey;
    m_strCurrentBatchFile = path;
    ActivateBatch();
    // The map must be in place before the file is read, because LoadBatchFile finds its key
    // columns through it.
    LoadPickingColumnMap(pickingType, m_pPickingPattern, m_nColumnMap, m_pDocument);
    const CString& t = pickingType;
    if (t == "A2" || t == "B1" || t == "B2" || t.Left(1) == "D" || t.Left(1) == "F" || m_pPickingPattern) {
        // The file comes first and the parked requests after it: accepting them earlier would
        // match them against empty or old tables. They are taken from the head, so their order is
        // kept.
        LoadBatchFile(path);
        while (!m_listParkedRequests.IsEmpty()) AcceptRequest(static_cast<CJobInfo*>(m_listParkedRequests.RemoveHead()), 0);
    }
    return true;
}

// Returns 1 if the path is not the running batch, and 0 once that batch has been closed, whether
// or not another one follows.
int CGLPickingHojyuuJM::OnBatchFinished(const CString& path) {
    if (path != m_strCurrentBatchFile) return 1;
    // Emptied before the next file is started, or StartBatch would see a running batch and put the
    // file back into the queue.
    m_strCurrentBatchFile.Empty();
    if (m_listQueuedBatchFiles.IsEmpty()) return 0;
    const CString next = m_listQueuedBatchFiles.RemoveHead();
    CString folder, fileName, key, area, pickingType, processID;
    SplitPath(next, folder, fileName);
    // A queued batch is kept as a path alone; its key, type and process ID are recovered from the
    // file name.
    ParseBatchFileTitle(fileName, key, area, pickingType, processID);
    if (StartBatch(key, next, pickingType, processID))
        if (CGLBatchOperator* op = FindBatchOperator()) op->OnBatchTaken(next, this);
    return 0;
}

// ---- Counting --------------------------------------------------------------------------------------------

CJobInfo* CGLPickingHojyuuJM::HeadRequest() {
    // The manager's own queue comes first; requests it may take from elsewhere count only when
    // that queue is empty. The request is looked at, not removed.
    if (!m_listJobRequests.IsEmpty()) return static_cast<CJobInfo*>(m_listJobRequests.GetHead());
    if (POSITION pos = FindFirstTakeableRequest()) return FindNextTakeableRequest(pos);
    return nullptr;
}

int CGLPickingHojyuuJM::HeadCarriesRecords() {
    return m_listJobRequests.IsEmpty() ? 0 : static_cast<CJobInfo*>(m_listJobRequests.GetHead())->m_bHasRecordList;
}

// For detail type 1, counts the requests with the same batch ID as the head, wherever they stand:
// IDs X, Y, X give 2. For other types, all requests count.
int CGLPickingHojyuuJM::GetQueuedRequestCount() {
    const bool own = !m_listJobRequests.IsEmpty();
    CJobInfo* head = HeadRequest();
    if (!head) return 0;
    if (head->m_nJobDetailType != 1) return own ? m_listJobRequests.GetCount() : CountGroupRequests();
    // Compared in place: the long queue of one batch is counted at every step.
    static const CString kNone;
    const int index = m_nColumnMap[kBatchIdColumn];
    // Returns a reference to avoid copying texts, which is why the empty text must be static.
    // Requests without a record or without this field share the empty ID and are counted together.
    auto batchId = [index](CJobInfo* r) -> const CString& {
        if (!r->m_pRecord || index < 0 || index >= r->m_pRecord->m_texts.GetSize()) return kNone;
        return r->m_pRecord->m_texts[index];
    };
    const CString& b = batchId(head);
    int n = 0;
    if (own) {
        QueuedCountCache& cache = m_queuedCountCache;
        // An arrival changes the counter and a removal changes the size, so equal values mean the
        // same queue. The column is compared because a new batch may map it elsewhere.
        if (cache.queued == m_nRequestsQueued && cache.size == m_listJobRequests.GetCount() && cache.column == index)
            return cache.count;
        for (CObject* o : m_listJobRequests)
            if (batchId(static_cast<CJobInfo*>(o)) == b) ++n;
        cache = {m_nRequestsQueued, m_listJobRequests.GetCount(), index, n};
        return n;
    }
    POSITION pos = FindFirstTakeableRequest();
    while (pos)
        if (CJobInfo* r = FindNextTakeableRequest(pos))
            if (batchId(r) == b) ++n;
    return n;
}

// Returns how many requests may go out now, 0 meaning wait. It also sets the two flags that
// DispatchRequests and StartNextJob use to choose between a joint and a single job, so it must run
// before them.
int CGLPickingHojyuuJM::GetReadyJobCount(const CString& worker) {
    if ((m_strPickingType == "F1" || m_strPickingType == "F2") && m_listGroupKeys.IsEmpty() && !HeadCarriesRecords())
        return 0;
    m_bPatternMultiJob = m_pPickingPattern && m_pPickingPattern->m_nMultiJob != 0 ? 1 : 0;
    m_bShotAndPickingActive = 0;
    CJobInfo* head = HeadRequest();
    if (head && (head->m_nJobDetailType == 1 || head->m_nJobDetailType == 2)) {
        if (m_nShotAndPickingCount > 1) m_bShotAndPickingActive = 1;
        const int queued = GetQueuedRequestCount();
        // A full set goes at once, a partial one when the collecting time is over. With a set of
        // 4, six queued requests give 4; two give 0 at first and 2 after the timer has expired.
        if (queued >= m_nShotAndPickingCount) return m_nShotAndPickingCount;
        if (!m_timerCollect.IsExpired()) return 0;
        // A lone request is handled as an ordinary single job, since there is nothing to merge.
        if (queued == 1) m_bShotAndPickingActive = 0;
        return queued;
    }
    if (m_bPatternMultiJob) {
        const int queued = GetQueuedRequestCount();
        if (queued >= m_nMultiJobCount) return m_nMultiJobCount;
        if (!m_timerCollect.IsExpired()) return 0;
        return queued;
    }
    return CGLJobManager::IsReadyToDispatch(worker);
}

// ---- Handing out -----------------------------------------------------------------------------------------

void CGLPickingHojyuuJM::LogUnstartedRequest(CJobInfo* request) {
    if (!m_pDocument || !request) return;
    m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_JOB_REQUEST, this,
                                 "job not started for request of " + request->m_strRequestDeviceName + " (load " +
                                     request->m_strTrueRequestDeviceName + ")");
}

// Takes requests for the worker and starts either one joint job or the first single job that
// succeeds. Returns nonzero if a job was started. Requests taken are deleted in either case; a
// failed one is logged and does not return to the queue.
int CGLPickingHojyuuJM::DispatchRequests(CGLElement* worker, int count) {
    if (!worker || count <= 0) return 0;
    if (m_bPatternMultiJob || m_bShotAndPickingActive) {
        CObList taken{10};
        for (int i = 0; i < count; ++i)
            if (CJobInfo* r = TakeRequestForWorker(worker)) taken.AddTail(r);
        const int started = taken.IsEmpty() ? 0 : StartMultiJob(worker, taken);
        if (!started) {
            ReturnWorker(worker, 0);
            for (CObject* o : taken) LogUnstartedRequest(static_cast<CJobInfo*>(o));
        }
        // After a merged start the list is already empty, because StartMultiJob deletes its
        // requests itself. This loop covers what is left after a failure or an unmerged start.
        for (CObject* o : taken) delete o;
        if (m_listJobRequests.IsEmpty()) m_timerCollect.Stop();
        return started;
    }
    int n = count;
    while (n > 0) {
        CJobInfo* r = TakeRequestForWorker(worker);
        if (!r) break;
        const bool started = StartNextJob(worker, r);
        if (!started) LogUnstartedRequest(r);
        // StartNextJob makes the request the current job, so the pointer is cleared before the
        // request is deleted.
        if (m_pCurrentJob == r) m_pCurrentJob = nullptr;
        delete r;
        if (started) return 1;
        // The count is asked again because the failed request has left the queue and the next one
        // may belong to another kind of job.
        n = GetReadyJobCount(CString());
    }
    return 0;
}

int CGLPickingHojyuuJM::TryDispatchWorker(CGLElement* worker) {
    return DispatchRequests(worker, GetReadyJobCount(CString()));
}

// One simulation step: workers are looked after first, even without power, then reservations and
// requests are handled, and last comes the test whether the batch is finished.
BOOL CGLPickingHojyuuJM::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    TakeBackReturningWorkers();
    RestIdleWorkers(dt);
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!GetPower()) return 0;
    CGLBatchOperator* batchOperator = FindBatchOperator();
    // Under batch control nothing moves, reservations included, until the batch has started.
    if (batchOperator && !m_bBatchActive) return 0;
    m_timerCollect.Advance(dt);
    if (!m_listReserveWaiting.IsEmpty()) ProcessReserveWaiting();
    const int n = GetReadyJobCount(CString());
    if (n > 0) {
        m_bActiveDisplay = 1;
        // A worker that was found but got no job is given back at once, so that it does not stay
        // reserved.
        if (CGLElement* worker = FindWorkerForDispatch())
            if (!DispatchRequests(worker, n)) ReturnWorker(worker, 0);
    }
    // The batch is not over while a worker is busy or an ID is open. Once the end has been
    // reported, the request flag keeps later steps from reporting it again.
    if (!m_bBatchActive || m_bBatchStartRequested || !m_listBusyWorkers.IsEmpty() || !m_listIDKeys.IsEmpty())
        return 1;
    // Remaining groups keep the batch open. With ID matching the end is instead recognised by an
    // empty queue and no group still awaiting an ID, even if group keys remain.
    if (!m_listGroupKeys.IsEmpty() &&
        !(IsIDMatching() && m_listJobRequests.IsEmpty() && m_tableGroupToIDs.IsEmpty()))
        return 1;
    // Type D6 and patterns with process unit 2 do not report the end of a batch from here.
    if (!m_pPickingPattern && m_strPickingType == "D6") return 1;
    if (m_pPickingPattern && m_pPickingPattern->m_nProcessUnit == 2) return 1;
    if (!batchOperator) return 1;  // nobody to tell
    CString folder, fileName, key, area, pickingType, processID;
    SplitPath(m_strCurrentBatchFile, folder, fileName);
    ParseBatchFileTitle(fileName, key, area, pickingType, processID);
    // Set before the call, so that the flag already stands if the operator calls back into this
    // manager.
    m_bBatchStartRequested = 1;
    batchOperator->FinishBatchByFourKeys(key, area, pickingType, processID, this);
    return 1;
}

// ---- Worker callbacks ------------------------------------------------------------------------------------

void CGLPickingHojyuuJM::OnJobObject(CString name) {
    // A worker known here gets the next job if there is one and power is on; otherwise it is
    // returned. A name unknown here is searched in the document, and that worker is returned if
    // its current place is another manager.
    CGLElement* worker = FindWorkerByName(name);
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, LogTextReportReturnOf(name));
    const int n = GetReadyJobCount(CString());
    if (n > 0 && worker && GetPower() && DispatchRequests(worker, n)) return;
    if (worker) {
        // A worker already in the idle list is not returned a second time.
        if (!m_listIdleWorkers.Find(worker)) ReturnWorker(worker, 0);
        return;
    }
    CGLInstructionListMan* other = AsWorker(m_pDocument ? m_pDocument->FindElementByName(name) : nullptr);
    if (other && other->GetCurrentPlace() != GetName()) ReturnWorker(other, 0);
}

void CGLPickingHojyuuJM::OfferNextJob(CGLElement* worker) {
    CGLInstructionListMan* man = AsWorker(worker);
    // The way home is for release mode 2, and then only if the worker has no snapshot, no job can
    // go out here and the worker is not on loan. In all other cases the base class decides.
    if (m_nWorkerReleaseMode == 2 && man && !man->HasSnapshot() && !(GetReadyJobCount(CString()) && GetPower()) &&
        !IsWorkerOnLoan(worker)) {
        auto* home = DynamicDownCast<CGLJobManager>(
            m_pDocument ? m_pDocument->FindElementByName(GetWorkerHomeManagerName(worker)) : nullptr);
        if (home && !home->HasRequestForHelpers()) {
            // Instead of resting the worker goes home with job file 3.
            CJobInfo request;
            request.m_nJobType = 3;
            StartNextJob(worker, &request);
            // The request lives on the stack, so the current job must not point to it after this
            // block.
            m_pCurrentJob = nullptr;
            return;
        }
    }
    CGLJobManager::OfferNextJob(worker);
}

// ---- Job start -------------------------------------------------------------------------------------------

int CGLPickingHojyuuJM::SetBatchIdFromRecord() {
    // Returns 0 and leaves m_strJobBatchID unchanged if there is no current job, no record or no
    // such field.
    if (!m_pCurrentJob || !m_pCurrentJob->m_pRecord) return 0;
    const int index = m_nColumnMap[kBatchIdColumn];
    if (index < 0 || index >= m_pCurrentJob->m_pRecord->m_texts.GetSize()) return 0;
    m_strJobBatchID = m_pCurrentJob->m_pRecord->m_texts[index];
    return 1;
}

void CGLPickingHojyuuJM::TakeRequest(CGLElement* worker, CJobInfo* request) {
    TakeCurrentRequest(worker, request);
    m_strJobDetailType.Format("%d", request->m_nJobDetailType);
}

// Both callers run TakeRequest first, since most of these steps get no argument and work from the
// current request.
void CGLPickingHojyuuJM::BindFromRequest(CJobInfo* request) {
    BindRequestVariables(RequesterGroup(request->m_strRequestDeviceName));
    BindCodesFromRequest();
    BindSizesFromRequest();
    BindTrueRequestDevice();
    BindCommunicationManager();
}

// Makes the request the worker's job: variables are cleared, the request is bound, and the
// commands for its job type are compiled and sent. False means missing arguments or a script that
// could not be prepared; a failed compilation still gives true. The caller keeps ownership of the
// request.
bool CGLPickingHojyuuJM::StartNextJob(CGLElement* worker, CJobInfo* request) {
    if (!worker || !request) return false;
    CGLInstructionListMan* man = AsWorker(worker);
    if (man) man->ClearVariables();
    TakeRequest(worker, request);
    m_bReplenishJob = request->m_nJobDetailType == 4 ? 1 : 0;
    // Done before binding, so that the variables see the replaced locations and not those of the
    // batch file.
    if (request->m_nJobDetailType == 1 && m_bUsePickingLocationTable) ApplyPickingLocations(*request);
    BindFromRequest(request);
    if (request->m_nJobDetailType == 1) SetBatchIdFromRecord();
    if (request->m_pPickingPattern) SetPickingPattern(request->m_pPickingPattern.get());
    // Read now because the current place is overwritten at the end. A worker coming from elsewhere
    // gets the commands of list 4 first.
    const bool fromElsewhere = man && man->GetCurrentPlace() != GetName();
    switch (request->m_nJobType) {
    case 1: {
        const CString key = LoadBarcode(request);
        const bool sections = !AreSectionsEmpty();
        // With sections, the script is built anew by PrepareJobScript, so the lines of the
        // previous job must go. Without sections, list 1 is the job file itself and has to stay.
        if (sections) m_listJobCommands1.RemoveAll();
        m_listCollectedCommands.RemoveAll();
        BuildVariableMap();
        if (fromElsewhere) CompileCommands(m_listJobCommands4, true, true);
        if (sections && !PrepareJobScript(worker, key, request)) return false;
        // The map is built a second time so that the commands below are compiled with the values
        // as they stand after the script was prepared.
        BuildVariableMap();
        if (m_bShotAndPickingActive || m_bKVTKarikonJob || m_bPatternMultiJob) {
            // The collected lines were compiled record by record, each with its record's values.
            // Lines no record collected (the job file itself when there are no sections) follow
            // them; the parameter commands go first.
            const bool compiled = m_listJobCommands1.IsEmpty() || CompileCommands(m_listJobCommands1, false, false);
            for (POSITION p = m_listCollectedCommands.GetHeadPosition(); p;) m_listJobCommands1.AddTail(m_listCollectedCommands.GetNext(p));
            m_listCollectedCommands.RemoveAll();
            if (compiled) {
                PrependParameterCommands();
                SendPatternToWorker(worker);
            }
        } else if (CompileCommands(m_listJobCommands1, false, true)) {
            SendPatternToWorker(worker);
        }
        break;
    }
    case 2:
    case 3:
        BuildVariableMap();
        if (fromElsewhere) CompileCommands(m_listJobCommands4, true, true);
        // Types 2 and 3 differ in the list they compile and in delivery: type 3 is sent as a
        // pattern, type 2 is appended to the worker's commands.
        if (CompileCommands(request->m_nJobType == 2 ? m_listJobCommands2 : m_listJobCommands3, true, true)) {
            if (request->m_nJobType == 3) SendPatternToWorker(worker);
            else AppendJobCommands(worker, false);
        }
        break;
    default: break;
    }
    if (man) {
        // From now on the worker counts as being here, so its next job from this manager skips the
        // commands of list 4.
        man->SetCurrentPlace(GetName());
        man->SetJobText(request->m_strJobRequestGroup);
        man->SetRest(0, 0.0f);
    }
    return true;
}

// Joins several requests into one whose record list has one record per request, in their order.
// The head supplies all other values. The caller owns the result; an empty list gives null.
CJobInfo* CGLPickingHojyuuJM::MergeRequests(CObList& requests) {
    if (requests.IsEmpty()) return nullptr;
    auto* merged = new CJobInfo(*static_cast<CJobInfo*>(requests.GetHead()));
    // The copy of the head may have brought a record list along; it is dropped so that the list
    // holds just the records added below.
    merged->FreeRecordList();
    for (CObject* o : requests) {
        auto* r = static_cast<CJobInfo*>(o);
        if (!r->m_pRecord) {
            CStringArray empty;
            // A request without a record gets a blank one long enough for logical column 21: if
            // that maps to field 30, it has 31 empty fields. WriteKeysToRecord then has a record
            // to write to.
            const int size = m_nColumnMap[21] + 1;
            for (int i = 0; i < size; ++i) empty.Add("");
            r->CopyRecord(empty);
        }
        r->WriteKeysToRecord(m_nColumnMap);
        merged->AddRecordCopy(r->m_pRecord->m_texts);
    }
    return merged;
}

// Starts one job for several requests. In the two joint modes they are merged and go through
// StartNextJob; otherwise the batch records of all loads are gathered into one script. On failure
// the requests stay in the list for the caller to log and delete.
int CGLPickingHojyuuJM::StartMultiJob(CGLElement* worker, CObList& requests) {
    CGLInstructionListMan* man = AsWorker(worker);
    if (man) man->ClearVariables();
    if (requests.IsEmpty()) return 0;
    if (m_bShotAndPickingActive || m_bPatternMultiJob) {
        CJobInfo* merged = MergeRequests(requests);
        if (merged->m_pPickingPattern) SetPickingPattern(merged->m_pPickingPattern.get());
        const bool started = StartNextJob(worker, merged);
        if (m_pCurrentJob == merged) m_pCurrentJob = nullptr;
        delete merged;
        if (!started) return 0;
        // After a successful merged start the requests are used up: they are deleted here and the
        // list is emptied, so that the caller finds nothing to delete again.
        for (CObject* o : requests) delete o;
        requests.RemoveAll();
        return 1;
    }
    auto* first = static_cast<CJobInfo*>(requests.GetHead());
    TakeRequest(worker, first);
    BindFromRequest(first);
    if (first->m_pPickingPattern) SetPickingPattern(first->m_pPickingPattern.get());
    if (!AreSectionsEmpty()) m_listJobCommands1.RemoveAll();
    m_listCollectedCommands.RemoveAll();
    BuildVariableMap();
    if (man && man->GetCurrentPlace() != GetName()) CompileCommands(m_listJobCommands4, true, true);
    CObList records{10};
    CStringList keys{10};
    for (CObject* o : requests) {
        const CString key = LoadBarcode(static_cast<CJobInfo*>(o));
        // One load without a barcode stops the whole job, as its records could not be found.
        if (key.IsEmpty()) {
            m_pCurrentJob = nullptr;
            return 0;
        }
        // Loads without records in the batch file add no key, but do not stop the job.
        if (GetRecordsByKey(records, key)) keys.AddTail(key);
    }
    if (m_pPickingPattern) {
        BuildSectionScript(worker, &records, CString(), first);
    } else {
        if (m_bSortRecordsByLocation) SortRecordsByLocation(records);
        BuildOriconScript(worker, &records, &keys, first);
    }
    // The first request belongs to the list and is deleted by the caller, so the pointer must not
    // outlive this call.
    m_pCurrentJob = nullptr;
    if (m_listJobCommands1.IsEmpty()) return 0;
    BuildVariableMap();
    if (CompileCommands(m_listJobCommands1, true, true)) SendPatternToWorker(worker);
    if (man) {
        man->SetCurrentPlace(GetName());
        man->SetJobText(first->m_strJobRequestGroup);
        man->SetRest(0, 0.0f);
    }
    return 1;
}
