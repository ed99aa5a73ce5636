// The job manager's request pools ("TakeJobConnect"), the binding of a pooled request's targets,
// and the successive-job grouping by combination key (the request's job request group text).
#include <algorithm>
#include <vector>

#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Connection name that marks a link between two job managers. Seen from the taker, the pools hang
// on its GetControlLinks1; seen from a pool, its takers hang on GetControlLinks2.
constexpr const char* kTakeJobConnect = "TakeJobConnect";

// The result refers into the request itself, so copy it if the key must outlive the request. The
// cast is unchecked: the lists given to these helpers may hold CJobInfo objects only.
const CString& KeyOf(CObject* request) { return static_cast<CJobInfo*>(request)->m_strJobRequestGroup; }

// A requester's group against the taking manager's pattern.
bool GroupMatches(const CString& group, const CString& pattern) {
    // An empty text on either side matches everything, so a requester without a group can be
    // served by any taker and a taker without a pattern accepts every group.
    return group.IsEmpty() || pattern.IsEmpty() || group == pattern || MatchNamePattern(group, pattern);
}

// The job managers of one link list under "TakeJobConnect".
void CollectTakeJobManagers(CObList& links, CObList& out) {
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == kTakeJobConnect && DynamicDownCast<CGLJobManager>(link->m_pElement))
            out.AddTail(link->m_pElement);
    }
}

// The distinct keys of the requests, in the order they first appear, with their counts.
void DistinctKeys(CObList& requests, std::vector<std::pair<CString, int>>& keys) {
    for (CObject* o : requests) {
        const CString& key = KeyOf(o);
        // A linear search instead of a map keeps the order of first appearance, which later
        // settles ties. Requests with keys B, A, B give (B, 2), (A, 1).
        auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
        if (it == keys.end()) keys.emplace_back(key, 1);
        else ++it->second;
    }
}

void AppendRequestsOfKey(CObList& requests, const CString& key, CObList& out) {
    for (CObject* o : requests)
        if (KeyOf(o) == key) out.AddTail(o);
}

// The requests go, in their order, before what out holds.
void PutAtHead(CObList& requests, CObList& out) {
    // Walks from the tail because each AddHead goes before the last one: for requests 1, 2 and out
    // holding 9, it adds 2, then 1, leaving 1, 2, 9.
    for (POSITION pos = requests.GetTailPosition(); pos;) out.AddHead(requests.GetPrev(pos));
}

} // namespace

// ---- Pools ---------------------------------------------------------------------------------------

CGLJobManager* CGLJobManager::FindTakeJobManager() {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != kTakeJobConnect) continue;
        // A link with the right name whose element is not a job manager is passed over, and the
        // search goes on to the next one.
        if (auto* pool = DynamicDownCast<CGLJobManager>(link->m_pElement)) return pool;
    }
    return nullptr;
}

// Counts without binding targets or changing the queue. A request whose requesting device is not
// found in the document does not count.
int CGLJobManager::CountRequestsForGroup(const CString& pattern) {
    if (GivesNoRequests()) return 0;
    int count = 0;
    for (CObject* o : m_listJobRequests) {
        CGLElement* requester = FindDocumentElement(static_cast<CJobInfo*>(o)->m_strRequestDeviceName);
        if (requester && GroupMatches(requester->GetJobText(), pattern)) ++count;
    }
    return count;
}

POSITION CGLJobManager::FindFirstRequestForGroup(const CString& pattern) {
    if (GivesNoRequests()) return nullptr;
    for (POSITION pos = m_listJobRequests.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the position of the request under test is kept first. The
        // result therefore still points at the match, and a walk started from it returns that
        // request first.
        POSITION at = pos;
        CGLElement* requester =
            FindDocumentElement(static_cast<CJobInfo*>(m_listJobRequests.GetNext(pos))->m_strRequestDeviceName);
        if (requester && GroupMatches(requester->GetJobText(), pattern)) return at;
    }
    return nullptr;
}

CJobInfo* CGLJobManager::FindNextRequestForGroup(const CString& pattern, POSITION& pos) {
    return WalkRequestsForGroup(pattern, pos, true);
}

CJobInfo* CGLJobManager::FindPrevRequestForGroup(const CString& pattern, POSITION& pos) {
    return WalkRequestsForGroup(pattern, pos, false);
}

// Shared body of both directions. On return pos already stands beyond the returned request, and is
// null once the end of the queue was reached, so the caller can pass it straight back in for the
// next match.
CJobInfo* CGLJobManager::WalkRequestsForGroup(const CString& pattern, POSITION& pos, bool forwards) {
    if (GivesNoRequests()) return nullptr;
    while (pos) {
        auto* request =
            static_cast<CJobInfo*>(forwards ? m_listJobRequests.GetNext(pos) : m_listJobRequests.GetPrev(pos));
        CGLElement* requester = FindDocumentElement(request->m_strRequestDeviceName);
        if (!requester) continue;
        const CString group = requester->GetJobText();
        if (!GroupMatches(group, pattern)) continue;
        // Only a request about to be returned gets its targets written. The counting and
        // find-first methods leave them alone, so a caller needs this walk to get a bound request.
        BindTargetDevicesForGroup(group, request);
        return request;
    }
    return nullptr;
}

int CGLJobManager::CountGroupRequests() {
    CGLJobManager* pool = FindTakeJobManager();
    return pool ? pool->CountRequestsForGroup(GetJobRequestGroup()) : 0;
}

// The position belongs to the pool's queue, not to this manager's own. Use it only with
// FindNextTakeableRequest, which looks up the same pool again.
POSITION CGLJobManager::FindFirstTakeableRequest() {
    CGLJobManager* pool = FindTakeJobManager();
    return pool ? pool->FindFirstRequestForGroup(GetJobRequestGroup()) : nullptr;
}

CJobInfo* CGLJobManager::FindNextTakeableRequest(POSITION& pos) {
    CGLJobManager* pool = FindTakeJobManager();
    // The walk runs on the pool, so the request's targets are bound through the pool's links, not
    // through those of the taking manager.
    return pool ? pool->FindNextRequestForGroup(GetJobRequestGroup(), pos) : nullptr;
}

// For each target number the first fitting link wins: "TargetDeviceConnect1" fills index 0,
// "TargetDeviceConnect2" index 1, and so on. A number without a fitting link keeps the name the
// request already had. Returns true if at least one target was written.
bool CGLJobManager::BindTargetDevicesForGroup(const CString& group, CJobInfo* request) {
    if (!request) return false;
    bool bound = false;
    for (int k = 1; k <= CJobInfo::kTargetCount; ++k) {
        const CString name = FormatString("TargetDeviceConnect%d", k);
        for (CObject* o : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            CGLElement* element = link->m_pElement;
            if (!element || link->m_strConnectionName != name) continue;
            const CString elementGroup = element->GetJobText();
            // Here the requester's group serves as the pattern and the element's text is what gets
            // matched. As with the pools, an empty text on either side fits.
            if (group.IsEmpty() || elementGroup == group || elementGroup.IsEmpty() ||
                MatchNamePattern(elementGroup, group)) {
                request->m_strTargetDeviceName[k - 1] = element->GetName();
                bound = true;
                break;
            }
        }
    }
    return bound;
}

void CGLJobManager::RemoveJobRequest(CJobInfo* request) {
    // A request that is not in this manager's own queue is left alone everywhere, the linked pools
    // included.
    if (!request || !m_listJobRequests.Find(request)) return;
    RemoveRequestFromPools(request);
    m_listJobRequests.RemoveValue(request);
}

// One request can be queued in several linked managers at once. This clears it from every pool
// this manager takes from, from the other takers of those pools, and from the managers that take
// from this one. This manager's own queue is not touched; the callers remove the request there
// themselves.
void CGLJobManager::RemoveRequestFromPools(CJobInfo* request) {
    CObList pools{10};
    CollectTakeJobManagers(GetControlLinks1(), pools);
    for (CObject* p : pools) {
        auto* pool = static_cast<CGLJobManager*>(p);
        pool->m_listJobRequests.RemoveValue(request);
        CObList takers{10};
        CollectTakeJobManagers(pool->GetControlLinks2(), takers);
        for (CObject* t : takers)
            if (t != this) static_cast<CGLJobManager*>(t)->m_listJobRequests.RemoveValue(request);
    }
    CObList takers{10};
    CollectTakeJobManagers(GetControlLinks2(), takers);
    for (CObject* t : takers) static_cast<CGLJobManager*>(t)->m_listJobRequests.RemoveValue(request);
}

// ---- Combination keys ----------------------------------------------------------------------------

int CGLJobManager::CountQueuedRequestsByKey(CMapStringToString& counts) {
    int largest = 0;
    for (CObject* o : m_listJobRequests) {
        CString text;
        const int count = counts.Lookup(KeyOf(o), text) ? atoi(text.c_str()) + 1 : 1;
        counts.SetAt(KeyOf(o), FormatString("%d", count));
        largest = std::max(largest, count);
    }
    return largest;
}

// Counts a given list instead of the queue. The result is at least 1, even for an empty list.
int CGLJobManager::CountRequestsByKey(CMapStringToPtr& counts, CObList& requests) {
    int largest = 1;
    for (CObject* o : requests) {
        void* cell = nullptr;
        counts.Lookup(KeyOf(o), cell);
        // The pointer value is itself the number, with null standing for 0. Nothing is allocated,
        // so the map's values must never be dereferenced or deleted.
        const intptr_t count = reinterpret_cast<intptr_t>(cell) + 1;
        counts.SetAt(KeyOf(o), reinterpret_cast<void*>(count));
        largest = std::max(largest, int(count));
    }
    return largest;
}

// Returns the largest number of queued requests sharing a key, and in ownCount the number for the
// key last assigned to this worker, or 0 if it has none. With both flags set and a worker named,
// keys held by other workers are left out.
int CGLJobManager::CountCombinationRequests(const CString& workerName, int& ownCount) {
    CMapStringToString counts{10};
    const int result = CountQueuedRequestsByKey(counts);
    auto countOf = [&](const CString& key) {
        CString text;
        return counts.Lookup(key, text) ? atoi(text.c_str()) : 0;
    };
    ownCount = 0;
    CString ownKey;
    if (m_mapWorkerJobGroups.Lookup(workerName, ownKey)) ownCount = countOf(ownKey);
    if (!(m_bLimitContinuousJobs && m_bCombinationPerWorker && !workerName.IsEmpty())) return result;
    // With a single key in the queue its count is returned even if another worker holds that key.
    if (counts.GetCount() == 1) {
        CString key, text;
        POSITION pos = counts.GetStartPosition();
        counts.GetNextAssoc(pos, key, text);
        return atoi(text.c_str());
    }
    for (POSITION pos = m_mapWorkerJobGroups.GetStartPosition(); pos;) {
        CString worker, key;
        m_mapWorkerJobGroups.GetNextAssoc(pos, worker, key);
        if (worker == workerName) ownCount = countOf(key);
        else counts.RemoveKey(key);
    }
    int largest = 0;
    for (POSITION pos = counts.GetStartPosition(); pos;) {
        CString key, text;
        counts.GetNextAssoc(pos, key, text);
        largest = std::max(largest, atoi(text.c_str()));
    }
    return largest;
}

void CGLJobManager::OrderByCombinationCount(CObList& requests, CObList& out) {
    // Grouping cannot change the order of fewer than three requests: two either share a key or
    // have one each. This path puts them ahead of what out holds, while the grouped path appends.
    if (requests.GetCount() < 3) {
        PutAtHead(requests, out);
        return;
    }
    std::vector<std::pair<CString, int>> keys;
    DistinctKeys(requests, keys);
    // Largest count first; of equal counts the key that appears first.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Requests with keys A, B, B, C come out as B, B, A, C; within a key they keep their order.
    for (const auto& key : keys) AppendRequestsOfKey(requests, key.first, out);
}

void CGLJobManager::OrderForWorker(CGLElement* worker, CObList& requests, CObList& out) {
    if (requests.GetCount() < 2) {
        PutAtHead(requests, out);
        return;
    }
    std::vector<std::pair<CString, int>> counted;
    DistinctKeys(requests, counted);
    CStringList keys;
    for (const auto& key : counted) keys.AddTail(key.first);
    CString last, text2, text3;
    if (worker) GetWorkerLastKeys(worker->GetName(), last, text2, text3);
    // The worker's last key may have no request left. It still joins the list so that the sort
    // gives it a place from which the rotation can start; it adds no request to out.
    if (!last.IsEmpty() && !keys.Find(last)) keys.AddTail(last);
    if (m_nSuccessiveRoundMode) {
        SortStringList(keys, m_nRoundDirection & 1);
        // Must follow the sort, since it looks at the last key in sorted order. The flipped
        // direction takes effect at the next call, as this list is already sorted.
        ToggleRoundDirection(keys, last);
        RotateStringList(keys, last, 3);
    } else {
        SortStringList(keys, m_nSuccessiveSortOrder);
        RotateStringList(keys, last, 1);
    }
    for (const CString& key : keys) AppendRequestsOfKey(requests, key, out);
}

// Hands over requests from the head whatever their keys, up to m_nContinuousJobCount; zero or less
// means no limit. With a limit of 2 and five requests, two are handed over and three stay in the
// list. A worker that is not a CGLInstructionListMan gets nothing.
void CGLJobManager::AssignRequestsToWorker(CGLElement* worker, CObList& requests) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man) return;
    int handed = 0;
    CString key;
    while (!requests.IsEmpty()) {
        if (m_nContinuousJobCount > 0 && handed >= m_nContinuousJobCount) break;
        auto* request = static_cast<CJobInfo*>(requests.RemoveHead());
        RemoveRequestFromPools(request);
        m_listJobRequests.RemoveValue(request);
        man->QueueSnapshot(request);
        // The request is read after QueueSnapshot, so that call must leave it alive. The key of
        // the last request handed over is the one remembered.
        key = request->m_strJobRequestGroup;
        ++handed;
    }
    if (handed == 0) return;
    m_strLastCombinationKey = key;
    m_mapWorkerJobGroups.SetAt(worker->GetName(), key);
    SetWorkerLastKey(worker->GetName(), key);
}

// Stops at the first request with another key: A, A, B, A hands over two. The list should
// therefore already be grouped by key, as OrderForWorker leaves it.
void CGLJobManager::AssignSameKeyRequestsToWorker(CGLElement* worker, CObList& requests) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man || requests.IsEmpty()) return;
    // A copy, not the reference from KeyOf, because the request it comes from is handed over
    // inside the loop while the key is still needed.
    const CString key = KeyOf(requests.GetHead());
    int handed = 0;
    while (!requests.IsEmpty() && KeyOf(requests.GetHead()) == key) {
        if (m_nContinuousJobCount > 0 && handed >= m_nContinuousJobCount) break;
        auto* request = static_cast<CJobInfo*>(requests.RemoveHead());
        // A request from a pool leaves the pool's queue too: the worker owns it now.
        RemoveRequestFromPools(request);
        m_listJobRequests.RemoveValue(request);
        man->QueueSnapshot(request);
        ++handed;
    }
    // No check for zero is needed here: the list was not empty and its head has this key, so at
    // least one request was handed over.
    m_mapWorkerJobGroups.SetAt(worker->GetName(), key);
    m_strLastCombinationKey = key;
    SetWorkerLastKey(worker->GetName(), key);
}

// Writes only the first of the worker's three texts and keeps the other two. The table is created
// on first use and belongs to the map until ForgetWorkerLastKeys deletes it.
void CGLJobManager::SetWorkerLastKey(const CString& workerName, const CString& key) {
    CObject* entry = nullptr;
    if (!m_mapRequestGroupTables.Lookup(workerName, entry) || !entry) {
        auto* table = new CStringArrayObject;
        table->m_texts.SetSize(3);
        entry = table;
        m_mapRequestGroupTables.SetAt(workerName, entry);
    }
    auto* table = static_cast<CStringArrayObject*>(entry);
    if (table->m_texts.GetSize() < 3) table->m_texts.SetSize(3);
    table->m_texts.SetAt(0, key);
}

// Without a table for the worker the three outputs keep what the caller passed in.
void CGLJobManager::GetWorkerLastKeys(const CString& workerName, CString& key, CString& text2, CString& text3) {
    CObject* entry = nullptr;
    if (m_mapRequestGroupTables.Lookup(workerName, entry) && entry) {
        const CStringArray& texts = static_cast<CStringArrayObject*>(entry)->m_texts;
        if (texts.GetSize() > 0) key = texts.GetAt(0);
        if (texts.GetSize() > 1) text2 = texts.GetAt(1);
        if (texts.GetSize() > 2) text3 = texts.GetAt(2);
    }
    // In this mode combination the last key is reported as empty although the table still holds
    // it, so OrderForWorker adds no last key to its list.
    if (m_nSuccessiveTakeMode == 2 && m_nSuccessiveCountMode == 1) key.Empty();
}

// An empty name forgets all workers. m_mapWorkerJobGroups is not changed, so
// CountCombinationRequests still sees the assigned keys.
void CGLJobManager::ForgetWorkerLastKeys(const CString& workerName) {
    if (!workerName.IsEmpty()) {
        CObject* entry = nullptr;
        if (m_mapRequestGroupTables.Lookup(workerName, entry)) {
            delete entry;
            m_mapRequestGroupTables.RemoveKey(workerName);
        }
        return;
    }
    for (POSITION pos = m_mapRequestGroupTables.GetStartPosition(); pos;) {
        CString name;
        CObject* entry = nullptr;
        m_mapRequestGroupTables.GetNextAssoc(pos, name, entry);
        delete entry;
    }
    // RemoveAll drops only the pointers, so the tables have to be deleted in the loop before it.
    m_mapRequestGroupTables.RemoveAll();
}

// Compares the stored first texts directly, so the mode that makes GetWorkerLastKeys report an
// empty key has no effect here.
bool CGLJobManager::IsCombinationKeyRemembered(const CString& key) {
    for (POSITION pos = m_mapRequestGroupTables.GetStartPosition(); pos;) {
        CString name;
        CObject* entry = nullptr;
        m_mapRequestGroupTables.GetNextAssoc(pos, name, entry);
        const CStringArray* texts = entry ? &static_cast<CStringArrayObject*>(entry)->m_texts : nullptr;
        if (texts && texts->GetSize() > 0 && texts->GetAt(0) == key) return true;
    }
    return false;
}

void CGLJobManager::ToggleRoundDirection(CStringList& keys, const CString& lastKey) {
    // Reaching the end of the sorted keys turns the round back: with A, B, C and last key C the
    // lowest bit flips, with last key B it stays.
    if (!keys.IsEmpty() && keys.GetTail() == lastKey) m_nRoundDirection ^= 1;
}
