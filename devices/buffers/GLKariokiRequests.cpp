// The temporary-placement area's job requests: the job managers chosen per kind, the request records
// it sends, the standing requests kept open, the return-table records, and the areas (or the
// reservation agent) at which it reserves places for its loads.
#include <cstdio>

#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/GLReservationAgent.h"
#include "logic/jobs/JobInfo.h"

namespace {
// Links are told apart by these connection names. Manager indexes count along the first port and
// reservation target indexes along the last, so links on other ports do not shift them.
constexpr const char* kManagerPort = "JobRequestConnect1";
constexpr const char* kStandingPort = "JobRequestConnect3";
constexpr const char* kReservePort = "ReserveTargetConnect1";

bool IsManager(CGLElement* e) { return DynamicDownCast<CGLJobManager>(e) != nullptr; }
bool IsManagerOrRouter(CGLElement* e) { return IsManager(e) || DynamicDownCast<CGLJobRequestRouter>(e) != nullptr; }

// Whether the index ("%d") is in the kind's list of chosen managers.
bool IsChosen(const CStringList& chosen, int index) {
    // Sixteen characters hold any 32-bit number with its sign and the closing zero, at most 12
    // characters.
    char text[16];
    std::snprintf(text, sizeof text, "%d", index);
    for (const CString& entry : chosen)
        if (entry == text) return true;
    return false;
}
} // namespace

// ---- Job managers ----------------------------------------------------------------------------------

CGLElement* CGLKarioki::GetJobManagerForKind(int kind) {
    // Returns the first manager, in link order, whose index is in the kind's list. The index
    // counts only managers on the manager port: if the links are a manager, an element of another
    // type and a second manager, the second manager has index 1. An unknown kind or an empty list
    // gives null.
    if (kind < 0 || kind >= kKindCount) return nullptr;
    int index = 0;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        CGLElement* e = link->m_pElement;
        if (!e || link->m_strConnectionName != kManagerPort || !IsManager(e)) continue;
        if (IsChosen(m_JobManagerIndexList[kind], index++)) return e;
    }
    return nullptr;
}

// Appends every chosen manager to the caller's list, without emptying it first. Routers are
// accepted and numbered here too.
void CGLKarioki::CollectJobManagers(int kind, CObList& managers) {
    if (kind < 0 || kind >= kKindCount) return;
    int index = 0;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        CGLElement* e = link->m_pElement;
        if (!e || link->m_strConnectionName != kManagerPort || !IsManagerOrRouter(e)) continue;
        // The index moves on for a link that is not chosen as well, and before the group is
        // tested. A manager refused for its group therefore keeps its number, and the ones after
        // it do not move up.
        if (!IsChosen(m_JobManagerIndexList[kind], index++)) continue;
        if (!m_strJobRequestGroup.IsEmpty()) {
            // The manager's job text is a pattern the group must match (an empty one takes any group).
            const CString job = e->GetJobText();
            if (!job.IsEmpty() && job != m_strJobRequestGroup && !MatchNamePattern(m_strJobRequestGroup, job)) continue;
        }
        managers.AddTail(e);
    }
}

// ---- Requests --------------------------------------------------------------------------------------

void CGLKarioki::SendJobRequest(CGLElement* manager, CGLElement* load, CGLElement* target) {
    // Builds one record per call and hands it to the manager; it is not deleted here. A null load
    // makes a request without load name, group or batch, the form used for standing requests.
    if (!manager) return;
    auto* info = new CJobInfo(this, load, GetName(), CString(), 1, load ? load->GetName() : CString(), 0,
                              load ? m_strJobRequestGroup : CString());
    // Where the load is to be brought: the element a place was reserved at.
    if (target) info->m_strReserveDeviceName = target->GetName();
    if (load) info->m_strBatchID = load->GetSequenceId();
    manager->ReceiveJobRequest(info, 0);
}

void CGLKarioki::SendJobRequests(CObList* managers, CGLElement* load, CGLElement* target) {
    if (!managers) return;
    for (CObject* o : *managers) SendJobRequest(static_cast<CGLElement*>(o), load, target);
}

void CGLKarioki::ProcessLoadJobRequests(CGLElement* load) {
    if (!load || load->IsPlaceholder()) return;
    // With batch checking on, a load whose sequence id is not among the command senders causes no
    // request of any kind.
    if (m_bEnableBatchID && !m_CommandSenderList.Find(load->GetSequenceId())) return;
    for (int kind = 0; kind < kKindCount; ++kind)
        if (m_bJobRequestEnabled[kind]) RequestJobOfKind(kind, load);
}

void CGLKarioki::RequestItemJobs(CGLElement* load) {
    // One request per item, from the tail; a loose-piece pallet's stock as well.
    CObList* lists[2] = {load->GetChildList(), DynamicDownCast<CGLPalletOfBara>(load) ? load->GetChildList2() : nullptr};
    for (CObList* list : lists) {
        if (!list) continue;
        // GetPrev moves the position on before the request is made, so the walk no longer depends
        // on the item being handled, even if the request takes it out of the list.
        for (POSITION pos = list->GetTailPosition(); pos;)
            RequestItemJob(1, static_cast<CGLElement*>(list->GetPrev(pos)), load);
    }
}

// Tops the open requests up to the maximum: with a maximum of 3 and 1 open, two are sent. Without
// a link on the standing port the count stays as it is, so a later call with a link still sends
// the full difference.
void CGLKarioki::IssueStandingJobRequests() {
    if (m_nMaxReserveCount < 1) return;
    CGLElement* target = FindJobManagerLink(kStandingPort);
    if (!target) return;
    while (m_nStandingRequestCount < m_nMaxReserveCount) {
        SendJobRequest(target, nullptr, nullptr);
        ++m_nStandingRequestCount;
    }
    // A count lowered in the sheet takes effect at once.
    m_nStandingRequestCount = m_nMaxReserveCount;
}

// ---- Return tables ---------------------------------------------------------------------------------

void CGLKarioki::RecordReturnContents(CGLElement* load) {
    // Only done while requests of kind 5 are enabled. Each item is entered under the load's
    // barcode and its own barcode with its item count; a loose-piece pallet's second list is
    // walked as well.
    if (!load || !IsJobRequestEnabled(5)) return;
    const CString key = load->GetBarcode();
    CObList* lists[2] = {load->GetChildList(), DynamicDownCast<CGLPalletOfBara>(load) ? load->GetChildList2() : nullptr};
    for (CObList* list : lists) {
        if (!list) continue;
        for (CObject* o : *list) {
            auto* item = static_cast<CGLElement*>(o);
            m_OriconReturnTable.AddCount(key, item->GetBarcode(), item->GetItemCount());
        }
    }
}

void CGLKarioki::RecordPickingManagers(CGLElement* load) {
    // Both the picking flag and the request flag of kind 0 must be set. The managers come from
    // CollectJobManagers, so the chosen indexes and the group pattern decide who is entered, each
    // with a count of 1 under the load's barcode.
    if (!load || !m_bPickingRequest[0] || !m_bJobRequestEnabled[0]) return;
    CObList managers;
    CollectJobManagers(0, managers);
    for (CObject* o : managers) m_OriconReturnTable2.AddCount(load->GetBarcode(), static_cast<CGLElement*>(o)->GetName(), 1);
}

// ---- Reservation targets ---------------------------------------------------------------------------

CGLKarioki* CGLKarioki::GetReserveTarget(int kind) {
    // Only areas linked on the reserve port are counted, and the one at the kind's index is
    // returned. With index 1 that is the second such area; a negative index or one past the last
    // gives null.
    if (kind < 0 || kind >= kKindCount) return nullptr;
    int index = 0;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        auto* area = DynamicDownCast<CGLKarioki>(link->m_pElement);
        if (!area || link->m_strConnectionName != kReservePort) continue;
        if (index++ == m_nReserveTargetIndex[kind]) return area;
    }
    return nullptr;
}

CGLElement* CGLKarioki::ReserveAtTarget(int kind, CGLElement* load) {
    CGLKarioki* target = GetReserveTarget(kind);
    if (!target) return nullptr;
    // An agent is itself a kind of area, so GetReserveTarget can return one. It then decides about
    // the place, and its answer is passed on as it is, which need not be the agent itself. With a
    // plain area the result is that area, or null if the place was refused.
    if (auto* agent = DynamicDownCast<CGLReservationAgent>(target)) return agent->ReserveTarget(kind, load, this);
    return PlaceByTableEntry(kind, load, target) ? target : nullptr;
}

// The settings are those of this area for the kind, while the place is made in the target. Bulk
// reservation asks for places for the load's contents; otherwise one place is asked for with the
// load's own measures.
BOOL CGLKarioki::PlaceByTableEntry(int kind, CGLElement* load, CGLKarioki* target) {
    if (!target || !load || kind < 0 || kind >= kKindCount) return FALSE;
    if (m_bBulkReserve[kind])
        return target->ReservePlacesForContents(load, m_bReserveBySize[kind], m_bReserveByBarcode[kind]);
    return target->ReservePlace(load, m_bReserveBySize[kind], m_bReserveByBarcode[kind], load->GetLength(),
                                load->GetWidth(), load->GetHeight());
}
