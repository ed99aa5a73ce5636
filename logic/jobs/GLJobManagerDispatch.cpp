// The job manager's request queue and job start, its dispatch gate, the worker limits, the karioki
// reservation and the offer of the next job to a worker whose job ended.
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "text/DialogSupport.h"
#include "text/LogText.h"
#include "worker/GLInstructionListMan.h"

namespace {

const StringTableEntry kWorkerLimitStrings[] = {
#include "logic/jobs/WorkerLimitStrings.inc"
};
// The entry count is worked out from the array size, so a line added to the included list is
// registered without a change here.
const StringTableRegistrar kRegisterWorkerLimitStrings(kWorkerLimitStrings,
                                                       int(sizeof(kWorkerLimitStrings) / sizeof(kWorkerLimitStrings[0])));

constexpr UINT kStrControlOrder = 12336;
constexpr UINT kStrControlNotPositive = 12337;
constexpr UINT kStrControlWithoutPrevious = 12339;
// The release mark a worker gets when its manager sends it back after its job.
constexpr int kReleaseMark = 0x800;

// Gives null for an element that is not a CGLInstructionListMan. Callers test the result, because
// the worker lists hold plain CGLElement pointers.
CGLInstructionListMan* AsMan(CGLElement* worker) { return DynamicDownCast<CGLInstructionListMan>(worker); }

void ShowControlMessage(UINT id, int first, int second) {
    CString format;
    LoadStringOrError(format, id, "");
    UiMessageBox(FormatString(format.c_str(), first, second).c_str());
}

} // namespace

// ---- Request queue -------------------------------------------------------------------------------

void CGLJobManager::NoteQueuedRequest(CJobInfo* request) {
    // Started at every arrival. The dispatch gates test this timer for expiry to let a batch go
    // that is still below the start count.
    m_timerEndTime.Start();
    // The destination is stored on the request here because CollectFilteredRequests compares it
    // later. If no element has the device name, the field keeps what it held.
    if (CGLElement* load = FindDocumentElement(request->m_strTrueRequestDeviceName))
        request->m_strLoadDestination = load->GetDestination();
}

// Keeps the queue in falling priority with arrival order among equals. With 9, 5, 5, 2 queued, a
// new 5 passes the 2, stops at the last 5 and gives 9, 5, 5, 5, 2. The position argument has no
// effect, and a null request is ignored before the timer or the counter is touched.
void CGLJobManager::QueueRequest(CJobInfo* request, int /*position*/) {
    if (!request) return;
    NoteQueuedRequest(request);
    ++m_nRequestsQueued;
    // From the tail: the request follows the last one of at least its priority.
    for (POSITION pos = m_listJobRequests.GetTailPosition(); pos;) {
        // GetPrev moves pos on to the previous node, so the place of the node being compared must
        // be saved first for InsertAfter.
        POSITION at = pos;
        auto* queued = static_cast<CJobInfo*>(m_listJobRequests.GetPrev(pos));
        if (queued->m_nJobPriority >= request->m_nJobPriority) {
            m_listJobRequests.InsertAfter(at, request);
            return;
        }
    }
    // Reached when the queue is empty or when each queued request has a lower priority than the
    // new one.
    m_listJobRequests.AddHead(request);
}

// Takes ownership of the object: a CJobInfo goes into the queue, anything else is deleted. With
// atHead set, the request goes to the front whatever its priority, so the queue is not strictly
// sorted by priority afterwards.
void CGLJobManager::ReceiveJobRequest(CObject* request, int atHead) {
    WakeUp();
    auto* job = DynamicDownCast<CJobInfo>(request);
    if (!job) {
        delete request;
        return;
    }
    if (!atHead) {
        QueueRequest(job, 0);
        return;
    }
    NoteQueuedRequest(job);
    ++m_nRequestsQueued;
    m_listJobRequests.AddHead(job);
}

// Accepts nothing. It owns both the request and the records, deletes them and returns 0, so the
// caller must not use either afterwards and finds the list empty.
int CGLJobManager::ReceiveJobWithRecords(CJobInfo* request, int /*atHead*/, int /*log*/, CObList& records) {
    while (!records.IsEmpty()) delete records.RemoveHead();
    delete request;
    return 0;
}

// Counts the whole queue plus the group requests, without the destination filter that
// CountEligibleRequests applies.
int CGLJobManager::GetQueuedRequestCount() { return m_listJobRequests.GetCount() + CountGroupRequests(); }

// ---- Dispatch gate -------------------------------------------------------------------------------

int CGLJobManager::IsReadyToDispatch(const CString& workerName) {
    // Without the continuous job limit, the answer comes from CountDispatchableRequests and
    // m_nRequestsToTake keeps its earlier value.
    if (!m_bLimitContinuousJobs) return CountDispatchableRequests();
    // Asking the gate has a side effect: the granted batch size is stored here, and
    // DropSmallCombinations later uses it as the smallest group worth keeping. A refusal leaves
    // the stored number as it was.
    auto take = [this](int n) {
        m_nRequestsToTake = n;
        return n;
    };
    // With the start count on, a batch goes when it reaches the count, or when the end time ran out.
    auto gate = [&](int available) {
        // With a start count of 5, 7 available requests give 5. With 3 available, the result is 0
        // until the end timer has expired, and then 3.
        if (m_bUseStartRequestCount) {
            if (m_nStartRequestCount > 0 && available >= m_nStartRequestCount) return take(m_nStartRequestCount);
            if (m_timerEndTime.IsExpired()) return take(available);
            return 0;
        }
        return available > 0 ? take(available) : 0;
    };
    // Option 0 gates on the total of eligible requests. Option 1 gates on the combination count
    // for this worker name, or, with the start count off, returns the eligible count without
    // storing a batch size. Other options hold everything back.
    if (m_nSuccessiveCountOption == 0) return gate(CountEligibleRequests());
    if (m_nSuccessiveCountOption == 1) {
        if (!m_bUseStartRequestCount) return CountEligibleRequests();
        int own = 0;
        return gate(CountCombinationRequests(workerName, own));
    }
    return 0;
}

// Appends pointers in queue order. The requests stay in m_listJobRequests, so out must not delete
// them.
void CGLJobManager::CollectFilteredRequests(CObList& out) {
    for (CObject* o : m_listJobRequests) {
        auto* request = static_cast<CJobInfo*>(o);
        if (m_bFilterByDestination) {
            const CString compared = m_nDestinationFilterField == 1   ? request->m_strLoadDestination
                                     : m_nDestinationFilterField == 2 ? request->m_strBatchID
                                                                      : CString();
            if (!m_listFilterDestinations.Find(compared)) continue;
        }
        out.AddTail(request);
    }
}

// The filter has one field for the whole list: a new name also switches the field that the names
// registered earlier are compared with. A name already in the list changes nothing, not even the
// field.
void CGLJobManager::RegisterFilterDestination(int field, const CString& name) {
    if (m_listFilterDestinations.Find(name)) return;
    m_nDestinationFilterField = field;
    m_listFilterDestinations.AddTail(name);
}

int CGLJobManager::CountEligibleRequests() {
    int count = 0;
    if (!m_bFilterByDestination) {
        count = m_listJobRequests.GetCount();
    } else {
        CObList filtered{10};
        CollectFilteredRequests(filtered);
        count = filtered.GetCount();
    }
    // Group requests count only when the manager's own queue offers none, the same fallback that
    // AssignRequestsForWorker uses when it collects. They are not filtered by destination.
    return count > 0 ? count : CountGroupRequests();
}

int CGLJobManager::CountDispatchableRequests() {
    const int available = CountEligibleRequests();
    if (available == 0) return 0;
    // A batch below the start count waits for the end timer. With a start count of 4 and 2
    // available, this returns 0 until the timer has expired, then goes on to the checks below.
    if (m_bUseStartRequestCount && m_nStartRequestCount > 0 && available < m_nStartRequestCount &&
        !m_timerEndTime.IsExpired())
        return 0;
    // Answers at most 1, in step with TryDispatchWorker, which reserves a single place per
    // request. This return comes before the device load checks, so those do not apply while
    // karioki reservation is on.
    if (m_bReserveKarioki) return KariokiHasRoom(1) ? 1 : 0;
    // The two bits are independent. Bit 1 holds the jobs back unless some device on its connection
    // is empty, bit 2 holds them back as long as one on its connection is empty. A value of 3 asks
    // for both.
    if ((m_nNextDeviceLoadCheck & 1) && !HasEmptyTargetDevice(m_nLoadedCheckConnection)) return 0;
    if ((m_nNextDeviceLoadCheck & 2) && HasEmptyTargetDevice(m_nEmptyCheckConnection)) return 0;
    return available;
}

// The index counts from 0 but the connection names count from 1, so index 0 looks at links named
// TargetDeviceConnect1. One linked element with a load count of 0 is enough.
bool CGLJobManager::HasEmptyTargetDevice(int index) {
    const CString name = FormatString("TargetDeviceConnect%d", index + 1);
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_pElement && link->m_strConnectionName == name && link->m_pElement->GetLoadCount() == 0) return true;
    }
    return false;
}

// ---- Karioki reservation -------------------------------------------------------------------------

bool CGLJobManager::GetReservationLoadSize(float& length, float& width, float& height) {
    // The first element linked on this connection supplies the load size. When there is none, the
    // three outputs are left untouched and the result is false, so callers must test it before
    // using them.
    const CString name = FormatString("TargetDeviceConnect%d", m_nReserveSizeConnection + 1);
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (!link->m_pElement || link->m_strConnectionName != name) continue;
        length = link->m_pElement->GetChildLength();
        width = link->m_pElement->GetChildWidth();
        height = link->m_pElement->GetChildHeight();
        return true;
    }
    return false;
}

// Takes at most one place per link, going through the links in order, so two linked kariokis give
// at most 2 even when count is 3. The result can therefore be lower than count, and the places
// already taken stay reserved.
int CGLJobManager::ReserveKariokiPlaces(int count) {
    float length = 0, width = 0, height = 0;
    if (!GetReservationLoadSize(length, width, height)) return 0;
    const CString name = FormatString("TargetDeviceConnect%d", m_nReserveKariokiConnection + 1);
    int reserved = 0;
    for (CObject* o : GetControlLinks1()) {
        if (reserved >= count) break;
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (auto* karioki = DynamicDownCast<CGLKarioki>(link->m_pElement))
            if (karioki->ReservePlace(nullptr, TRUE, FALSE, length, width, height)) ++reserved;
    }
    return reserved;
}

// Only asks and reserves nothing. One karioki must have room for the full count by itself; free
// places in several are not added together, unlike in ReserveKariokiPlaces.
bool CGLJobManager::KariokiHasRoom(int count) {
    float length = 0, width = 0, height = 0;
    if (!GetReservationLoadSize(length, width, height)) return false;
    const CString name = FormatString("TargetDeviceConnect%d", m_nReserveKariokiConnection + 1);
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (auto* karioki = DynamicDownCast<CGLKarioki>(link->m_pElement))
            if (karioki->CanReservePlaces(nullptr, TRUE, FALSE, length, width, height, count)) return true;
    }
    return false;
}

// ---- Assigned requests and the job start ---------------------------------------------------------

void CGLJobManager::AssignRequestsForWorker(CGLElement* worker) {
    // Runs when a worker without a snapshot is asked for its next request: the candidates are
    // collected, ordered and then assigned. Both local lists only borrow the request pointers.
    CObList list{10};
    CollectFilteredRequests(list);
    // Nothing of its own: the requests this manager may take from its pool.
    if (list.IsEmpty())
        for (POSITION pos = FindFirstTakeableRequest(); pos;)
            if (CJobInfo* request = FindNextTakeableRequest(pos)) list.AddTail(request);
    CObList ordered{10};
    // Mode 0 keeps the collected order, 1 and 2 sort it. With another mode the function returns,
    // and nothing is assigned to the worker.
    switch (m_nSuccessiveTakeMode) {
    case 0:
        ordered.AddTail(list);
        break;
    case 1:
        OrderByCombinationCount(list, ordered);
        break;
    case 2:
        OrderForWorker(worker, list, ordered);
        break;
    default:
        return;
    }
    if (m_nSuccessiveCountOption == 0) {
        AssignRequestsToWorker(worker, ordered);
    } else if (m_nSuccessiveCountOption == 1) {
        // Small groups go first, so that a last-used combination which no longer has enough
        // requests cannot be moved to the front.
        if (m_bUseStartRequestCount) DropSmallCombinations(ordered);
        // Must come before AvoidOtherWorkersCombinations, which forgets this worker's last keys.
        // After that call there would be no last combination to look up. The front position
        // survives it, since the kept requests stay in order.
        if (m_bPreferLastCombination) MoveLastCombinationFirst(worker, ordered);
        if (m_bCombinationPerWorker) AvoidOtherWorkersCombinations(worker, ordered);
        AssignSameKeyRequestsToWorker(worker, ordered);
    }
}

// Keeps the requests whose group has at least m_nRequestsToTake members. With 3 to take, four
// requests of group A stay and two of group B are removed from this list, though not from the
// queue. The counts are made before the loop, so removals do not change them.
void CGLJobManager::DropSmallCombinations(CObList& requests) {
    CMapStringToPtr counts{10};
    CountRequestsByKey(counts, requests);
    for (POSITION pos = requests.GetHeadPosition(); pos;) {
        POSITION at = pos;
        auto* request = static_cast<CJobInfo*>(requests.GetNext(pos));
        void* cell = nullptr;
        counts.Lookup(request->m_strJobRequestGroup, cell);
        // The map stores the number itself in the pointer cell, not an address. A group that is
        // not found leaves the cell null and counts as 0.
        if (int(reinterpret_cast<intptr_t>(cell)) < m_nRequestsToTake) requests.RemoveAt(at);
    }
}

// Moves just the first request of the worker's last group to the head and returns. Further
// requests of that group keep their places.
void CGLJobManager::MoveLastCombinationFirst(CGLElement* worker, CObList& requests) {
    if (!worker) return;
    CString key, text2, text3;
    GetWorkerLastKeys(worker->GetName(), key, text2, text3);
    for (POSITION pos = requests.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CObject* request = requests.GetNext(pos);
        if (static_cast<CJobInfo*>(request)->m_strJobRequestGroup != key) continue;
        requests.RemoveAt(at);
        requests.AddHead(request);
        return;
    }
}

void CGLJobManager::AvoidOtherWorkersCombinations(CGLElement* worker, CObList& requests) {
    // The worker's own key is forgotten first, otherwise its own combination would be found among
    // the remembered ones and filtered out like another worker's.
    if (worker) ForgetWorkerLastKeys(worker->GetName());
    CObList kept{10};
    for (CObject* o : requests)
        if (!IsCombinationKeyRemembered(static_cast<CJobInfo*>(o)->m_strJobRequestGroup)) kept.AddTail(o);
    // If the remembered combinations cover the whole list, it is left unchanged, so the worker is
    // still offered a request.
    if (kept.IsEmpty()) return;
    requests.RemoveAll();
    requests.AddTail(kept);
}

// Assigns requests first when the worker has no snapshot, then shows the next one without taking
// it off the worker. Null means that the worker is not a CGLInstructionListMan or that nothing
// could be assigned.
CJobInfo* CGLJobManager::PeekRequestForWorker(CGLElement* worker) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!man) return nullptr;
    if (!man->HasSnapshot()) AssignRequestsForWorker(worker);
    return static_cast<CJobInfo*>(man->PeekSnapshot());
}

CJobInfo* CGLJobManager::TakeRequestForWorker(CGLElement* worker) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!man) return nullptr;
    if (!man->HasSnapshot()) AssignRequestsForWorker(worker);
    return static_cast<CJobInfo*>(man->TakeSnapshot());
}

// Deletes the request's record on the worker, so the caller must be finished with the request.
// TryDispatchWorker calls this last, after StartNextJob has read the fields.
void CGLJobManager::MarkRequestTaken(CGLElement* worker, CJobInfo* request) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!man || !request) return;
    // The started request goes with the record: the manager keeps no pointer to it.
    if (man->m_listJobSnapshots.Find(request) && m_pCurrentJob == request) m_pCurrentJob = nullptr;
    man->DeleteSnapshot(request);
}

bool CGLJobManager::StartNextJob(CGLElement* worker, CJobInfo* request) {
    if (!worker || !request) return false;
    // Set before StartJob, which reads the picking list number from the current job.
    m_pCurrentJob = request;
    const CString requester = request->m_strRequestDeviceName;
    const CString location = request->m_strRequestLocation;
    const int kind = request->m_nJobType;
    m_strReserveDeviceName1 = request->m_strReserveDeviceName;
    if (!m_listBusyWorkers.Find(worker)) m_listBusyWorkers.AddTail(worker);
    // StartJob returns 1 on each of its paths, including a kind with no commands, so the worker
    // setup below follows each start.
    const bool ok = StartJob(worker, requester, location, kind) != 0;
    if (ok)
        if (CGLInstructionListMan* man = AsMan(worker)) {
            // Must come after StartJob, which compares the worker's current place with this
            // manager to decide whether job file 4 runs first. Set earlier, it would make a worker
            // from another manager look as if it were already here.
            man->SetCurrentPlace(GetName());
            man->SetJobText(request->m_strJobRequestGroup);
            man->SetRest(0, 0.0f);
            // The pattern info belongs to the worker and to its previous job. The pointer is
            // cleared as well, so that it is not left pointing at deleted memory.
            delete man->m_pPickingPatternInfo;
            man->m_pPickingPatternInfo = nullptr;
        }
    return ok;
}

// Registers the worker as busy and makes the request current, like StartNextJob, but binds no
// variables and gives the worker no commands.
void CGLJobManager::TakeCurrentRequest(CGLElement* worker, CJobInfo* request) {
    if (!m_listBusyWorkers.Find(worker)) m_listBusyWorkers.AddTail(worker);
    m_pCurrentJob = request;
    m_strCollectLabelNo = request->m_strPickingListNo;
    m_strJobRequestDeviceName = request->m_strRequestDeviceName;
    m_strLocation = request->m_strRequestLocation;
}

CString CGLJobManager::RequesterGroup(const CString& requesterName) {
    CGLElement* requester = FindDocumentElement(requesterName);
    return requester ? requester->GetJobText() : CString();
}

// Binds the request's data, picks the command list for the kind and gives the compiled
// instructions to the worker. Kinds 1 to 3 have a list, and OnWorkerFinished uses 3 with an empty
// requester and location. Another kind still marks the worker busy and does the binding, but adds
// no commands.
int CGLJobManager::StartJob(CGLElement* worker, CString requesterName, CString location, int kind) {
    if (worker && !m_listBusyWorkers.Find(worker)) m_listBusyWorkers.AddTail(worker);
    m_strJobRequestDeviceName = requesterName;
    m_strLocation = location;
    BindRequestVariables(RequesterGroup(requesterName));
    BindCommunicationManager();
    BindCodesFromRequest();
    BindSizesFromRequest();
    BindTrueRequestDevice();
    const CStringList* lines = nullptr;
    bool clearFirst = false;
    switch (kind) {
    case 1:
        // Kind 1 can run without a current job; the label number is then emptied, so none is left
        // over from an earlier job.
        m_strCollectLabelNo = m_pCurrentJob ? m_pCurrentJob->m_strPickingListNo : CString();
        lines = &m_listJobCommands1;
        break;
    case 2:
        lines = &m_listJobCommands2;
        break;
    case 3:
        lines = &m_listJobCommands3;
        clearFirst = true;
        break;
    default:
        return 1;
    }
    BuildVariableMap();
    // A worker coming from another manager first runs job file 4.
    CGLInstructionListMan* man = AsMan(worker);
    if (man && man->GetCurrentPlace() != GetName()) CompileCommands(m_listJobCommands4, true, true);
    // The worker receives instructions only if its list compiles. The return value is 1 either
    // way, so it does not tell the caller whether commands were added.
    if (CompileCommands(*lines, clearFirst, true)) AppendJobCommands(worker, true);
    return 1;
}

// Hands the compiled instructions over in order: each is taken off the list and passed to the
// worker as a unique_ptr, which leaves the list empty for the next job. Without a worker the
// instructions are cleared instead. The static_cast relies on the list holding nothing but
// CMessage objects.
void CGLJobManager::AppendJobCommands(CGLElement* worker, bool clearVariables) {
    if (!worker) {
        ClearJobInstructions();
        return;
    }
    if (clearVariables)
        if (CGLInstructionListMan* man = AsMan(worker)) man->GetParameters().Clear();
    while (!m_listJobInstructions.IsEmpty())
        worker->AddJob(std::unique_ptr<CMessage>(static_cast<CMessage*>(m_listJobInstructions.RemoveHead())));
}

// ---- Handing out ---------------------------------------------------------------------------------

int CGLJobManager::TryDispatchWorker(CGLElement* worker) {
    // The request is only looked at here and stays in the worker's snapshot until the job has
    // started, so it can still go back to the queue. A result of 0 means that the worker got no
    // job, and callers then usually hand it back with ReturnWorker.
    CJobInfo* request = PeekRequestForWorker(worker);
    if (!request) return 0;
    if (m_bReserveKarioki) {
        // The place is reserved before the start. If none can be had, the request returns to the
        // queue and no commands are given to the worker.
        m_nReservedKariokiCount = ReserveKariokiPlaces(1);
        if (m_nReservedKariokiCount == 0) {
            RequeueRequestForWorker(request, worker);
            return 0;
        }
    }
    if (!StartNextJob(worker, request)) return 0;
    MarkRequestTaken(worker, request);
    return 1;
}

// Puts the request at the head regardless of priority, so it comes first again. A request that is
// not in the worker's snapshot is ignored, which keeps it from being queued twice. The counter
// rises again, so it counts entries into the queue and not distinct requests.
void CGLJobManager::RequeueRequestForWorker(CJobInfo* request, CGLElement* worker) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!man || !request || !man->m_listJobSnapshots.Find(request)) return;
    // RemoveSnapshot is used here and not DeleteSnapshot, because the request lives on in the
    // queue.
    man->RemoveSnapshot(request);
    ++m_nRequestsQueued;
    m_listJobRequests.AddHead(request);
}

bool CGLJobManager::HasPoweredIdleWorker() {
    for (CObject* o : m_listIdleWorkers)
        if (static_cast<CGLElement*>(o)->GetPower()) return true;
    return false;
}

// Searches with this manager as the requester and stores the help path on the worker found.
// IsWorkerOnLoan reads that path later to see whether the requester still needs the worker.
CGLElement* CGLJobManager::FindWorkerForDispatch() {
    CStringList path{10};
    CMapStringToPtr visited{10};
    CGLElement* worker = SearchIdleWorker(path, visited, GetName(), false, 0, m_nHelpLevel);
    if (CGLInstructionListMan* man = AsMan(worker)) {
        man->SetHelpPath(path, GetName());
        man->SetJobArea(m_strJobArea);
    }
    return worker;
}

CGLElement* CGLJobManager::SearchIdleWorker(CStringList& path, CMapStringToPtr& visited, const CString& requester,
                                            bool skipOwn, int depth, int helpLevel) {
    // Managers can be linked to each other in a ring; a manager already on the current search path
    // gives no worker, which ends the recursion.
    if (visited.Contains(GetName())) return nullptr;
    // A help level of 0 sets no limit. With level 1 the requester itself is searched at depth 1,
    // while its helpers reach depth 2 and return null. Depth is passed by value, so helpers side
    // by side get the same depth.
    if (helpLevel != 0 && ++depth > helpLevel) return nullptr;
    CGLElement* found = nullptr;
    if (!skipOwn && HasPoweredIdleWorker()) {
        for (POSITION pos = m_listIdleWorkers.GetHeadPosition(); pos && !found;) {
            POSITION at = pos;
            auto* worker = static_cast<CGLElement*>(m_listIdleWorkers.GetNext(pos));
            if (!worker->GetPower()) continue;
            CGLInstructionListMan* man = AsMan(worker);
            // A worker that was released from the requester is not given straight back to it.
            if (man && man->GetReleasedFrom() == requester) continue;
            // A resting worker is kept for its own manager.
            if (man && man->IsResting() && GetName() != requester) continue;
            // From here on the worker is in none of the idle, busy or returning lists until the
            // caller starts a job with it or returns it.
            m_listIdleWorkers.RemoveAt(at);
            if (man) {
                man->SetRest(0, 0.0f);
                man->SetReleasedFrom(CString());
            }
            found = worker;
        }
    }
    // Powered idle workers that were merely passed over by the checks above prevent generation,
    // unless the own workers are skipped.
    if (!found && (skipOwn || !HasPoweredIdleWorker()) && m_bAutoGenerateWorkers && !IsAtWorkerLimit()) {
        // A generated worker is taken by a fresh search here (one without power would be
        // generated again and again, so it ends the search).
        CGLInstructionListMan* generated = CreateWorker();
        if (generated) return generated->GetPower() ? FindWorkerForDispatch() : nullptr;
    }
    if (!found) {
        // A requester at its own limit may not borrow either, since a borrowed worker counts
        // towards its limit once it is busy here.
        if (GetName() == requester && IsAtWorkerLimit()) return nullptr;
        bool linked = false;
        for (CObject* o : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName != "HelpConnect" || !link->m_pElement) continue;
            linked = true;
            auto* helper = DynamicDownCast<CGLJobManager>(link->m_pElement);
            if (!helper) continue;
            visited.SetAt(GetName(), this);
            // A helper with nothing to dispatch, or without power, lends from its idle workers.
            // One with work and room for more gives up only workers released from itself, through
            // FindWorkerInHelper. One at its limit keeps its own and just passes the search on to
            // its helpers.
            if (!helper->IsReadyToDispatch(CString()) || !helper->GetPower())
                found = helper->SearchIdleWorker(path, visited, requester, false, depth, helpLevel);
            else if (!helper->IsAtWorkerLimit())
                found = helper->FindWorkerInHelper(path, visited, requester, helper->GetName(), false);
            else
                found = helper->SearchIdleWorker(path, visited, requester, true, depth, helpLevel);
            if (found) break;
        }
        if (!found) {
            // Taken out again after a failure, so that this manager can still be reached along
            // another branch of the search.
            if (linked) visited.RemoveKey(GetName());
            return nullptr;
        }
    }
    // Names are added while the recursion unwinds. If A asks B, B asks C and C has the worker, the
    // path grows from C to B, C and then A, B, C, with the requester at the head.
    path.AddHead(GetName());
    return found;
}

// True if this manager has work, power and room for a worker, or if HelpersNeedWorkers finds a
// manager that does within depth HelpConnect steps.
bool CGLJobManager::NeedsWorkers(int depth) {
    if (IsReadyToDispatch(CString()) && GetPower() && !IsAtWorkerLimit()) return true;
    CMapStringToPtr visited{10};
    return HelpersNeedWorkers(visited, depth);
}

bool CGLJobManager::HelpersNeedWorkers(CMapStringToPtr& visited, int depth) {
    if (visited.Contains(GetName())) return false;
    // A depth of -1 means no limit. With depth 1 the directly linked helpers are checked, and
    // their own helpers are not, because the recursive call arrives with 0.
    if (depth != -1) {
        if (depth == 0) return false;
        --depth;
    }
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "HelpConnect") continue;
        auto* helper = DynamicDownCast<CGLJobManager>(link->m_pElement);
        if (!helper) continue;
        if (helper->IsReadyToDispatch(CString()) && GetPower() && !helper->IsAtWorkerLimit()) return true;
        visited.SetAt(GetName(), this);
        if (helper->HelpersNeedWorkers(visited, depth)) return true;
    }
    visited.RemoveKey(GetName());
    return false;
}

// Looks along the help links without a depth limit. This manager's own requests do not count.
bool CGLJobManager::HasRequestForHelpers() {
    CMapStringToPtr visited{10};
    return HelpersNeedWorkers(visited, -1);
}

// The worker is still on loan while the manager at the head of its help path needs workers. The
// depth is the number of steps on that path: A, B, C has three names and gives 2. With an empty
// path the worker is not on loan.
bool CGLJobManager::IsWorkerOnLoan(CGLElement* worker) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!man || man->GetHelpPath().IsEmpty()) return false;
    auto* first = DynamicDownCast<CGLJobManager>(FindDocumentElement(man->GetHelpPath().GetHead()));
    return first && first->NeedsWorkers(man->GetHelpPath().GetCount() - 1);
}

void CGLJobManager::ReturnWorker(CGLElement* worker, int rest) {
    if (!worker) return;
    CGLInstructionListMan* man = AsMan(worker);
    CGLJobManager* at = this;
    // The hand-back passes on to the worker's home manager; only the first manager lets it rest.
    for (bool first = true;; first = false) {
        // The worker is taken off both lists of each manager it passes through, so it does not
        // stay counted there when it ends up in another manager's returning list.
        at->m_listBusyWorkers.RemoveValue(worker);
        at->m_listIdleWorkers.RemoveValue(worker);
        const CString home = at->GetWorkerHomeManagerName(worker);
        CGLJobManager* next = nullptr;
        // A rest keeps the worker with this manager for the delay, even when its home is
        // elsewhere.
        if (first && rest && at->m_bWorkerReleaseDelay && at->m_fWorkerReleaseDelay > 0.0f) {
            if (man) man->SetRest(1, at->m_fWorkerReleaseDelay);
        } else if (home == at->GetName()) {
            if (man) man->SetJobArea(at->m_strJobArea);
        } else if (!home.IsEmpty() && (next = DynamicDownCast<CGLJobManager>(at->FindDocumentElement(home)))) {
            at = next;
            continue;
        } else if (man) {
            // No home manager (or none of that name): this manager adopts the worker.
            man->SetOwnerManagerName(at->GetName());
            man->SetCurrentPlace(at->GetName());
        }
        // The worker goes into the returning list and not straight into the idle list. It already
        // counts towards the worker limit there.
        if (!at->m_listReturningWorkers.Find(worker)) at->m_listReturningWorkers.AddTail(worker);
        return;
    }
}

CString CGLJobManager::GetWorkerHomeManagerName(CGLElement* worker) {
    CGLInstructionListMan* man = AsMan(worker);
    return man ? man->GetOwnerManagerName() : CString();
}

CGLElement* CGLJobManager::FindWorkerByName(const CString& name) {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == "WorkerLink" && link->m_pElement && link->m_pElement->GetName() == name)
            return link->m_pElement;
    }
    return nullptr;
}

void CGLJobManager::UnlinkAllWorkers() {
    // The workers are gathered in a separate list first, because the loop removes the very links
    // they are found through.
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers) {
        auto* worker = static_cast<CGLElement*>(o);
        RemoveControlLink1(worker);
        if (m_pDocument) m_pDocument->RemoveElement(worker, 0);
    }
}

void CGLJobManager::PlaceLinkedWorkers() {
    float x = 0, y = 0, z = 0;
    GetWorldPosition(&x, &y, &z);
    // The home positions run diagonally from the middle of the manager's width: with a width of 2,
    // the offsets in x and z are 1.0, 1.5, 2.0. An element that is no CGLInstructionListMan still
    // uses up a step.
    float d = GetWidth() / 2.0f;
    CObList workers{10};
    CollectLinkedWorkers(workers);
    for (CObject* o : workers) {
        if (CGLInstructionListMan* man = AsMan(static_cast<CGLElement*>(o))) man->SetHomePosition(x + d, y, z + d);
        d += 0.5f;
    }
}

int CGLJobManager::ReportNoJob(const CString& name) {
    if (CGLElement* worker = FindWorkerByName(name)) OnWorkerFinished(worker, 0);
    return 1;
}

// As with the filter destinations, one kind applies to the whole list and a new id replaces it. A
// repeated id changes nothing.
void CGLJobManager::AddOrderId(int kind, const CString& id) {
    if (m_listOrderIds.Find(id)) return;
    m_nOrderIdKind = kind;
    m_listOrderIds.AddTail(id);
}

// Decides what a worker does next, in this order: automatic deletion, requests left in its
// snapshot, leaving because of the worker limit, and last the release mode in ContinueWorker. The
// name is looked up in the whole document, so borrowed workers are found too.
void CGLJobManager::OnJobLog(CString name) {
    CGLElement* worker = FindDocumentElement(name);
    if (!worker) return;
    if (m_bAutoDeleteWorkers) {
        if (m_pDocument) m_pDocument->ScheduleDeletion(worker);
        return;
    }
    CGLInstructionListMan* man = AsMan(worker);
    if (man && man->HasSnapshot()) {
        if (!TryDispatchWorker(worker)) ReturnWorker(worker, 0);
        return;
    }
    const CString home = GetWorkerHomeManagerName(worker);
    // Only a borrowed worker leaves here, and only above the limit: with a limit of 3, the fourth
    // worker goes and the third stays.
    if (home != GetName() && IsOverWorkerLimit()) {
        m_pCurrentJob = nullptr;
        // A home manager name that names no job manager leaves the worker with this manager.
        CGLJobManager* homeManager = DynamicDownCast<CGLJobManager>(FindDocumentElement(home));
        if (!homeManager) OnWorkerFinished(worker, 0);
        else if (homeManager->HasRequestForHelpers()) ReturnWorker(worker, 0);
        else homeManager->OnWorkerFinished(worker, 0);
        return;
    }
    ContinueWorker(worker, true);
}

void CGLJobManager::OnJobObject(CString name) {
    CGLElement* worker = FindWorkerByName(name);
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_DEVICE_DATA, this, LogTextReportReturnOf(name));
    if (worker) {
        if (IsReadyToDispatch(CString()) && GetPower()) {
            if (!TryDispatchWorker(worker)) ReturnWorker(worker, 0);
        } else if (!m_listIdleWorkers.Find(worker)) {
            ReturnWorker(worker, 1);
        }
        return;
    }
    CGLElement* other = FindDocumentElement(name);
    // A worker without a link to this manager is sent on to its home. One that names this manager
    // as its home is left where it is.
    if (other && GetWorkerHomeManagerName(other) != GetName()) ReturnWorker(other, 1);
}

// ---- Worker limits -------------------------------------------------------------------------------

BOOL CGLJobManager::IsWorkerPoolFull() {
    // Linked workers found in none of the three lists, such as those lent to another manager, are
    // counted as well. With a maximum of 5, three listed and two lent workers fill the pool. A
    // maximum of 0 means no limit.
    int count = m_listIdleWorkers.GetCount() + m_listReturningWorkers.GetCount() + m_listBusyWorkers.GetCount();
    CObList linked{10};
    CollectLinkedWorkers(linked);
    for (CObject* o : linked)
        if (!m_listIdleWorkers.Find(o) && !m_listReturningWorkers.Find(o) && !m_listBusyWorkers.Find(o)) ++count;
    return m_nMaxWorkers > 0 && count >= m_nMaxWorkers ? TRUE : FALSE;
}

// Uses the map as a set of group names: those of the busy workers, of the queue and of the
// requests that may be taken from the pool. A group that occurs in several places counts once.
int CGLJobManager::CountDistinctCombinationKeys() {
    CMapStringToPtr keys{10};
    for (CObject* o : m_listBusyWorkers) {
        CString key;
        if (m_mapWorkerJobGroups.Lookup(static_cast<CGLElement*>(o)->GetName(), key)) keys.SetAt(key, nullptr);
    }
    for (CObject* o : m_listJobRequests) keys.SetAt(static_cast<CJobInfo*>(o)->m_strJobRequestGroup, nullptr);
    for (POSITION pos = FindFirstTakeableRequest(); pos;)
        if (CJobInfo* request = FindNextTakeableRequest(pos)) keys.SetAt(request->m_strJobRequestGroup, nullptr);
    return keys.GetCount();
}

// Takes the first control whose combination number covers the present keys, then the lower of its
// worker number and m_nMaxWorkers. With controls 2,1 and 5,3, four keys give 3 workers, and six
// keys leave m_nMaxWorkers alone to decide. A result of 0 means no limit.
int CGLJobManager::GetEffectiveWorkerLimit() {
    const int keys = CountDistinctCombinationKeys();
    int workers = 0;
    for (int i = 0; i < kWorkerLimitControls; ++i) {
        // A zero ends the table. The first match is the right one because
        // ValidateWorkerLimitControls keeps the combination numbers rising and without gaps.
        if (m_nMaxWorkerCombos[i] == 0) break;
        if (m_nMaxWorkerCombos[i] >= keys) {
            workers = m_nMaxWorkersOfControl[i];
            break;
        }
    }
    return m_nMaxWorkers > 0 && (workers == 0 || m_nMaxWorkers < workers) ? m_nMaxWorkers : workers;
}

BOOL CGLJobManager::IsAtWorkerLimit() {
    const int limit = GetEffectiveWorkerLimit();
    const int n = m_listBusyWorkers.GetCount() + m_listReturningWorkers.GetCount() + m_listIdleWorkers.GetCount();
    return limit > 0 && n >= limit ? TRUE : FALSE;
}

// Differs from IsAtWorkerLimit at equality: with a limit of 3 and 3 workers, no more may be added,
// but none has to leave.
BOOL CGLJobManager::IsOverWorkerLimit() {
    const int limit = GetEffectiveWorkerLimit();
    const int n = m_listBusyWorkers.GetCount() + m_listReturningWorkers.GetCount() + m_listIdleWorkers.GetCount();
    return limit > 0 && n > limit ? TRUE : FALSE;
}

// Reads each text as combinations, comma, workers: "5,3" gives 5 and 3, and a text without a comma
// gives 0 workers. After the first bad control, that one and those behind it are cleared with a
// single message. For "2,1", "2,4", "6,5" the second breaks the rising order, so just the first
// remains.
int CGLJobManager::ValidateWorkerLimitControls() {
    bool failed = false;
    for (int i = 0; i < kWorkerLimitControls; ++i) {
        CString& text = m_strMaxWorkerControlTexts[i];
        const int comma = text.Find(',');
        int first = atoi((comma >= 0 ? text.Left(comma) : text).c_str());
        int second = comma >= 0 ? atoi(text.Mid(comma + 1).c_str()) : 0;
        bool reset = failed;
        if (!failed) {
            if (!text.IsEmpty() && i > 0 && m_nMaxWorkerCombos[i - 1] >= first) {
                ShowControlMessage(kStrControlOrder, i + 1, i);
                reset = true;
            } else if (!text.IsEmpty() && first == 0) {
                ShowControlMessage(kStrControlNotPositive, i + 1, 0);
                reset = true;
            } else if (i > 0 && m_strMaxWorkerControlTexts[i - 1].IsEmpty() && m_nMaxWorkerCombos[i - 1] == 0 &&
                       first > 0) {
                // The numbers shown count from 1, with the empty control first and then the one
                // that was filled in behind it.
                ShowControlMessage(kStrControlWithoutPrevious, i, i + 1);
                reset = true;
            }
            failed = reset;
        }
        if (reset) {
            text.Empty();
            first = second = 0;
        }
        m_nMaxWorkerCombos[i] = first;
        m_nMaxWorkersOfControl[i] = second;
    }
    return 1;
}

// ---- A worker whose job ended --------------------------------------------------------------------

void CGLJobManager::OnWorkerFinished(CGLElement* worker, int allowRest) {
    if (!worker) return;
    // With its group and last keys gone, the finished worker no longer adds to the distinct
    // combinations or blocks its combination for other workers.
    m_mapWorkerJobGroups.RemoveKey(worker->GetName());
    ForgetWorkerLastKeys(worker->GetName());
    // A resting worker moves to the returning list and gets no finishing commands now.
    // WakeRestedWorkers offers it a job again when the time is up.
    if (allowRest && m_bWorkerReleaseDelay && m_fWorkerReleaseDelay > 0.0f) {
        m_listBusyWorkers.RemoveValue(worker);
        if (CGLInstructionListMan* man = AsMan(worker)) man->SetRest(1, m_fWorkerReleaseDelay);
        if (!m_listReturningWorkers.Find(worker)) m_listReturningWorkers.AddTail(worker);
        return;
    }
    // Cleared first, so that the finishing job does not bind its data from the last request.
    m_pCurrentJob = nullptr;
    StartJob(worker, CString(), CString(), 3);
}

// Only the idle list is run down, so the rest time does not fall while the worker is still
// returning. It may drop below zero; the worker keeps resting until WakeRestedWorkers ends it.
void CGLJobManager::RunDownRest(float dt) {
    for (CObject* o : m_listIdleWorkers) {
        CGLInstructionListMan* man = AsMan(static_cast<CGLElement*>(o));
        if (man && man->IsResting()) man->SetRest(1, man->GetRestTime() - dt);
    }
}

void CGLJobManager::WakeRestedWorkers() {
    if (m_listIdleWorkers.IsEmpty()) return;
    // The due workers are collected first, because offering a job can change the idle list during
    // the walk.
    CObList due{10};
    for (CObject* o : m_listIdleWorkers) {
        CGLInstructionListMan* man = AsMan(static_cast<CGLElement*>(o));
        if (man && man->IsResting() && !(man->GetRestTime() > 0.0f)) due.AddTail(o);
    }
    for (CObject* o : due) {
        auto* worker = static_cast<CGLElement*>(o);
        m_listIdleWorkers.RemoveValue(worker);
        // AsMan cannot be null here, since the loop above adds only workers that passed that test.
        AsMan(worker)->SetRest(0, 0.0f);
        OfferNextJob(worker);
    }
}

// For a worker that did not ask by itself: it is handed back without a rest or a release mark, and
// the gate is asked with an empty name.
void CGLJobManager::OfferNextJob(CGLElement* worker) { ContinueWorker(worker, false); }

void CGLJobManager::ContinueWorker(CGLElement* worker, bool askedForNextJob) {
    CGLInstructionListMan* man = AsMan(worker);
    if (!worker) return;
    auto homeManager = [&]() -> CGLJobManager* {
        return DynamicDownCast<CGLJobManager>(FindDocumentElement(GetWorkerHomeManagerName(worker)));
    };
    auto dispatchOrHandBack = [&] {
        if (!TryDispatchWorker(worker)) ReturnWorker(worker, 0);
    };
    // The mark makes ReleaseMarkedWorkers look at the worker again once it is idle. It is set only
    // for a worker that asked for its next job.
    auto handBack = [&](int rest) {
        m_pCurrentJob = nullptr;
        if (askedForNextJob) worker->SetFlags(worker->GetFlags() | kReleaseMark);
        ReturnWorker(worker, askedForNextJob ? rest : 0);
    };
    auto finish = [&] { OnWorkerFinished(worker, askedForNextJob ? 1 : 0); };
    // Evaluated before a dispatch is tried, because the gate also stores the batch size that
    // DropSmallCombinations needs when the worker is assigned its requests.
    const bool ready =
        IsReadyToDispatch(askedForNextJob ? worker->GetName() : CString()) != 0 && GetPower();
    // Requests already assigned to the worker come before the release mode and are handed out even
    // if the gate is closed.
    if (man && man->HasSnapshot()) {
        dispatchOrHandBack();
        return;
    }
    CGLJobManager* home = homeManager();
    // The modes differ in what comes first. Mode 0 serves the loan, then this manager's own work,
    // then the home manager's helpers. Mode 1 puts those helpers ahead of the own work. Mode 2
    // starts with the own work and looks at the loan after it.
    switch (m_nWorkerReleaseMode) {
    case 0:
        if (IsWorkerOnLoan(worker)) handBack(0);
        else if (ready) dispatchOrHandBack();
        else if (CGLJobManager* h = homeManager()) {
            if (h->HasRequestForHelpers()) handBack(1);
            else finish();
        }
        break;
    case 1:
        if (IsWorkerOnLoan(worker)) handBack(0);
        else if (!home) break;
        else if (home->HasRequestForHelpers()) {
            // Set before the hand-back, so that SearchIdleWorker does not give the worker straight
            // back to this manager.
            if (man) man->SetReleasedFrom(GetName());
            handBack(0);
        } else if (ready) dispatchOrHandBack();
        else finish();
        break;
    case 2:
        if (ready) dispatchOrHandBack();
        else if (IsWorkerOnLoan(worker)) handBack(1);
        else if (!home) break;
        else if (home->HasRequestForHelpers()) handBack(1);
        else finish();
        break;
    default:
        break;
    }
}

// Acts only while the queue is empty. A marked worker that neither its loan nor a linked manager
// needs gets its finishing commands.
void CGLJobManager::ReleaseMarkedWorkers() {
    if (!m_listJobRequests.IsEmpty() || m_listIdleWorkers.IsEmpty()) return;
    CObList marked{10};
    for (CObject* o : m_listIdleWorkers)
        if (static_cast<CGLElement*>(o)->GetFlags() & kReleaseMark) marked.AddTail(o);
    for (CObject* o : marked) {
        auto* worker = static_cast<CGLElement*>(o);
        // The mark is cleared even for a worker that stays, so each hand-back is examined once.
        worker->SetFlags(worker->GetFlags() & ~kReleaseMark);
        if (IsWorkerOnLoan(worker) || HasRequestForHelpers()) continue;
        // StartJob will put the worker into the busy list, so it must leave the idle list first or
        // it would be counted twice.
        m_listIdleWorkers.RemoveValue(worker);
        OnWorkerFinished(worker, 0);
    }
}

void CGLJobManager::ClearReleasedFromNames() {
    for (CObject* o : m_listIdleWorkers)
        if (CGLInstructionListMan* man = AsMan(static_cast<CGLElement*>(o))) man->SetReleasedFrom(CString());
}

// Finds the first idle worker released from the named manager, clears that mark and takes it off
// the list. The caller must place the worker in a list again.
CGLElement* CGLJobManager::TakeIdleWorkerByName(const CString& name) {
    for (POSITION pos = m_listIdleWorkers.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CGLInstructionListMan* man = AsMan(static_cast<CGLElement*>(m_listIdleWorkers.GetNext(pos)));
        if (!man || man->GetReleasedFrom() != name) continue;
        man->SetReleasedFrom(CString());
        m_listIdleWorkers.RemoveAt(at);
        return man;
    }
    return nullptr;
}

// Looks for an idle worker that was released from the manager called name, here first and then
// along the help links. The text argument is just passed on.
CGLElement* CGLJobManager::FindWorkerInHelper(CStringList& path, CMapStringToPtr& visited, const CString& text,
                                              const CString& name, bool skipOwn) {
    if (visited.Contains(GetName())) return nullptr;
    CGLElement* found = nullptr;
    if (!skipOwn && !m_listIdleWorkers.IsEmpty()) found = TakeIdleWorkerByName(name);
    if (!found) {
        CObList helpers{10};
        for (CObject* o : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName == "HelpConnect" && link->m_pElement) helpers.AddTail(link->m_pElement);
        }
        for (CObject* o : helpers) {
            auto* helper = DynamicDownCast<CGLJobManager>(static_cast<CGLElement*>(o));
            if (!helper) continue;
            // A helper without work is searched in full, and one at its limit is asked only for
            // its helpers' workers. A helper with work and room for more is passed over.
            if (!helper->IsReadyToDispatch(CString())) {
                visited.SetAt(GetName(), this);
                found = helper->FindWorkerInHelper(path, visited, text, name, false);
            } else if (helper->IsAtWorkerLimit()) {
                visited.SetAt(GetName(), this);
                found = helper->FindWorkerInHelper(path, visited, text, name, true);
            }
            if (found) break;
        }
        if (!found) {
            visited.RemoveKey(GetName());
            return nullptr;
        }
    }
    // Builds the same path as SearchIdleWorker, with the manager nearest to the requester in
    // front; the calling manager adds its own name after the return.
    path.AddHead(GetName());
    return found;
}
