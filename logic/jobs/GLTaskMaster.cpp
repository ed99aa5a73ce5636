/*
 * Turns an order into picking requests and hands them to workers one step at a time. ReadDataFile
 * looks the order up and scans its three kinds of section; the scan remembers the line and
 * attribute maps of a matching section and, in direct mode, queues a request per picking list.
 * UpdateStep then gives ready requests to workers, and StartNextJob binds the request's values
 * before it compiles the job commands. The record text of a picking list is built from the
 * remembered maps, which belong to the order database, so they must be set by a scan first and are
 * dropped on Reset. Two batch flags decide when the scheduler is told that the work has run out.
 */
#include "logic/jobs/GLTaskMaster.h"

#include <cstdint>

#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ArchiveReads.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/jobs/JobInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "worker/GLInstructionListMan.h"

KX_IMPLEMENT_SERIAL(CGLTaskMaster, CGLJobManager, VERSIONABLE_SCHEMA | 1)

namespace {

const WorkLogCode kWorkLogCodes[] = {
#include "logic/jobs/GLTaskMasterWorkLogCodes.inc"
};
// A row added to or taken from the included table stops the build until kWorkLogCodeCount agrees;
// callers of GetWorkLogCodes get a bare pointer and need that count.
static_assert(sizeof(kWorkLogCodes) / sizeof(kWorkLogCodes[0]) == CGLTaskMaster::kWorkLogCodeCount);

// A section is meant for the task master when its target (sub device) is its name, or, where an
// empty target counts, empty.
bool IsMeantFor(const COrderSection& section, const CString& name, bool emptyTargetMatches) {
    const CString target = section.GetOrderSubDevice();
    return target == name || (emptyTargetMatches && target.IsEmpty());
}

// An unknown style gives an empty text rather than null, so its column in the record row is still
// filled.
const char* StyleText(int style) {
    switch (style) {
    case 0: return "Bara";
    case 1: return "Inner";
    case 2: return "Outer";
    default: return "";
    }
}

} // namespace

const WorkLogCode* CGLTaskMaster::GetWorkLogCodes() { return kWorkLogCodes; }

const char* CGLTaskMaster::FindWorkLogText(const CString& code) {
    for (const WorkLogCode& c : kWorkLogCodes)
        if (code == c.code) return c.text;
    return nullptr;
}

CGLTaskMaster::CGLTaskMaster() { CGLTaskMaster::Init(); }

// ---- Defaults and record ---------------------------------------------------------------------------

int CGLTaskMaster::Init() {
    // LoadSaveDefaults is virtual, so a call made during the base Init lands in this class. The
    // flag makes it return at once, before this class's own start values are in place.
    m_bSkipProfile = 1;
    CGLBypassPickingJM::Init();
    m_bSkipProfile = 0;
    m_nArchiveVersion = kTaskMasterArchiveVersion;
    m_bDirectMode = 0;
    SetColor1(0.1f, 0.5f, 0.1f);
    SetDimensions(0.6f, 0.6f, 0.8f);
    m_strWorkLogCode = "LOGCD000";
    m_strJobProcessCode = "00";
    m_pCurrentOrderLines = nullptr;
    m_pCurrentListAttrs = nullptr;
    m_nJobSequenceNo = 1;
    // Read last, so stored values replace the ones set above.
    if (!GetUiHost().IsCtrlHeld()) LoadSaveDefaults(0);
    return 0;
}

void CGLTaskMaster::LoadSaveDefaults(int save) {
    if (m_bSkipProfile) return;
    SyncPickingDefaultSections(save, kDefaultsSection, kWorkerDefaultsSection);
}

void CGLTaskMaster::Serialize(CArchive& ar) {
    CGLBypassPickingJM::Serialize(ar);
    if (ar.IsStoring()) {
        // The order here is the layout of version 4. A new field goes at the end, with a higher
        // kTaskMasterArchiveVersion and a matching version test on the reading side.
        ar << int32_t(m_nArchiveVersion) << m_strWorkLogCode << m_strJobProcessCode << int32_t(m_nJobSequenceNo);
        return;
    }
    // The version read decides the fields; the member keeps the version this program writes.
    const int version = ReadRecordInt(ar);
    m_strWorkLogCode = ReadRecordText(ar);
    // After the work-log code, version 1 holds the direct-mode flag, version 2 nothing, version 3
    // the process code, and version 4 the process code and the sequence number. A field missing
    // from an older record keeps the value the member already had.
    if (version < 2) m_bDirectMode = ReadRecordInt(ar);
    if (version > 2) m_strJobProcessCode = ReadRecordText(ar);
    if (version > 3) m_nJobSequenceNo = ReadRecordInt(ar);
}

BOOL CGLTaskMaster::Reset() {
    CGLBypassPickingJM::Reset();
    // The maps are not owned, so clearing the pointers is enough. Until another scan sets them,
    // BuildRecordRows returns 0 and the record text is empty.
    m_pCurrentOrderLines = nullptr;
    m_pCurrentListAttrs = nullptr;
    return 1;
}

// ---- Orders ------------------------------------------------------------------------------------------

void CGLTaskMaster::QueueListRequest(const CString& pickingListNo, const CString& batchId,
                                     const COrderListAttr* attributes, bool withDestination) {
    auto* request = new CJobInfo(this, nullptr);
    request->m_strRequestDeviceName = GetName();
    request->m_strRequestLocation = CString();
    // Type 1 makes StartNextJob fill the picking list and run job file 1.
    request->m_nJobType = 1;
    request->m_strPickingListNo = pickingListNo;
    request->m_strBatchID = batchId;
    // The attributes may be null for a list that has none; the destination is then left as the new
    // request has it.
    if (withDestination && attributes) request->m_strLoadDestination = attributes->GetTo();
    QueueRequest(request, 0);
}

bool CGLTaskMaster::ScanSections(CObList& sections, bool emptyTargetMatches,
                                 std::initializer_list<const char*> processCodes, bool withDestination,
                                 const CString& batchId) {
    // The current section: an empty target counts as this task master's in every kind.
    bool found = false;
    // Only the first matching section counts, and its maps are used in place, not copied. When
    // none matches, the maps of an earlier scan stay current.
    for (CObject* o : sections) {
        auto* section = DynamicDownCast<COrderSection>(o);
        if (!section || !IsMeantFor(*section, GetName(), true)) continue;
        found = true;
        m_pCurrentOrderLines = &section->GetOrderLineMap();
        m_pCurrentListAttrs = &section->GetListAttrMap();
        break;
    }
    // Without direct mode the scan only selects the maps and reports the match; no request is
    // queued.
    if (!m_bDirectMode) return found;
    for (CObject* o : sections) {
        auto* section = DynamicDownCast<COrderSection>(o);
        // Queuing needs the task master's own name in a picking or replenishment section.
        if (!section || !IsMeantFor(*section, GetName(), emptyTargetMatches)) continue;
        bool fits = false;
        for (const char* code : processCodes) fits = fits || section->GetOrderKubun() == code;
        if (!fits) continue;
        const CStringList& ids = section->GetListIDs();
        // GetNext returns the id and moves pos on, so the loop needs no step of its own and ends
        // when pos becomes null.
        for (POSITION pos = ids.GetHeadPosition(); pos;) {
            const CString id = ids.GetNext(pos);
            QueueListRequest(id, batchId, section->GetListAttr(id), withDestination);
        }
    }
    return found;
}

int CGLTaskMaster::ReadDataFile(CString orderId) {
    WakeUp();
    // The manager is started: a new order is reported idle once more when its jobs are done.
    m_bBatchActive = 1;
    // Cleared before the order is looked up, so UpdateStep will notify the scheduler again once
    // nothing is ready, even if the order is unknown and the method returns 0.
    m_bBatchStartRequested = 0;
    COrderFileDB* database = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* order = database ? database->FindOrderInfo(orderId) : nullptr;
    if (!order) return 0;
    const CString batchId = order->GetID();
    bool found = ScanSections(order->m_listManOutOrder, true, {"01"}, true, batchId);
    // The scan stands left of the || so that it runs even when found is already true; swapped, it
    // would be skipped and its requests lost. Later kinds also override the maps: with a match in
    // both the first list and this one, the picking section's maps remain.
    found = ScanSections(order->m_listPicking, false, {"01", "03"}, false, batchId) || found;
    found = ScanSections(order->m_listReplenish, false, {"01", "03"}, false, batchId) || found;
    return found ? 1 : 0;
}

// ---- Record rows -----------------------------------------------------------------------------------------

int CGLTaskMaster::BuildRecordRows(CObList& rows, const CString& pickingListNo) {
    if (!m_pDocument || !m_pDocument->GetOrderFileDB() || !m_pCurrentOrderLines) return 0;
    CObList* lines = nullptr;
    if (!m_pCurrentOrderLines->Lookup(pickingListNo, lines) || !lines) return 0;
    // Attributes are optional: without them the list's from and to columns stay empty, but the
    // rows are still built.
    COrderListAttr* attributes = nullptr;
    if (m_pCurrentListAttrs) m_pCurrentListAttrs->Lookup(pickingListNo, attributes);
    for (CObject* o : *lines) {
        auto* line = DynamicDownCast<COrderData>(o);
        if (!line) continue;
        auto* row = new CStringArrayObject;
        CStringArray& r = row->m_texts;
        r.Add(pickingListNo);
        r.Add(attributes ? attributes->GetFrom() : CString());
        r.Add(attributes ? attributes->GetTo() : CString());
        // Columns 4, 13 and 14 are empty placeholders. They keep the later values in position, so
        // the trace code is always column 15.
        r.Add(CString());
        r.Add(line->GetFrom());
        r.Add(line->GetTo());
        r.Add(line->GetProductID());
        r.Add(line->GetProductIDExt());
        r.Add(line->GetLocation());
        r.Add(FormatString("%d", line->GetQuantity()));
        r.Add(StyleText(line->GetStyle()));
        r.Add(line->GetGroup());
        r.Add(CString());
        r.Add(CString());
        r.Add(line->GetTraceCode());
        // The list holds plain pointers, so whoever passed rows in must delete the entries, as
        // BuildRecordText does.
        rows.AddTail(row);
    }
    return 1;
}

CString CGLTaskMaster::RowsToText(const CObList& rows) {
    CString text;
    for (CObject* o : rows) {
        // The cast is unchecked: rows may hold nothing but CStringArrayObject entries.
        const CStringArray& row = static_cast<CStringArrayObject*>(o)->m_texts;
        text += "*";
        int fields = 0;
        // The counter carries on into the second loop. A row of 15 columns writes 15 closed fields
        // and then one bare ":", making 16; a row with columns "A" and "B" would give "*A:B:" and
        // 14 more colons.
        for (; fields < row.GetSize(); ++fields) text += row[fields] + ":";
        for (; fields < kRecordFields; ++fields) text += ":";
    }
    return text;
}

CString CGLTaskMaster::BuildRecordText(const CString& pickingListNo) {
    CObList rows{10};
    // The result can be ignored, since an unknown list leaves rows empty and the text comes out
    // empty as well.
    BuildRecordRows(rows, pickingListNo);
    const CString text = RowsToText(rows);
    DeleteAllInList(rows);
    return text;
}

// ---- Job start -------------------------------------------------------------------------------------------

bool CGLTaskMaster::StartNextJob(CGLElement* worker, CJobInfo* request) {
    if (!worker || !request) return false;
    // The request is taken over before anything is bound, and all bindings come before
    // BuildVariableMap, so the map is built with this request's values in place.
    TakeCurrentRequest(worker, request);
    m_strReserveDeviceName1 = request->m_strReserveDeviceName;
    BindRequestVariables(RequesterGroup(request->m_strRequestDeviceName));
    BindCommunicationManager();
    BindCodesFromRequest();
    BindSizesFromRequest();
    BindTrueRequestDevice();
    // Only instruction-list workers take the manager's name and, for job type 1, the batch id as
    // order id; other workers skip both and still get the job.
    if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) man->SetJobManagerName(GetName());
    const int jobFile = request->m_nJobType;
    if (jobFile == 1) {
        // Direct mode: the request's picking list and batch; otherwise the load's barcode and batch.
        const CString key = GetRequestKey(request);
        m_strPickingListNo = key;
        FillPickingList(key);
        // The worker's work-log lines name the order.
        if (auto* man = DynamicDownCast<CGLInstructionListMan>(worker)) man->m_strOrderId = m_strJobBatchID;
    }
    if (jobFile >= 1 && jobFile <= 3) {
        BuildVariableMap();
        // Commands reach the worker only if they compile. The method returns true in either case,
        // as it also does for job types outside 1 to 3.
        if (CompileCommands(JobCommands(jobFile), true, true)) AppendJobCommands(worker, true);
    }
    return true;
}

// ---- Step --------------------------------------------------------------------------------------------------

BOOL CGLTaskMaster::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Calls the element's step directly and not the picking manager's; the dispatching is done in
    // full below.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    TakeBackReturningWorkers();
    // Linked to a scheduler, the task master waits for its first order.
    if (!m_bBatchActive && FindLinkedScheduler()) return 0;
    RestIdleWorkers(dt);
    m_timerEndTime.Advance(dt);
    // At most one worker is started per step. A ready request with no free worker also returns
    // here, so waiting work is never reported as finished.
    if (IsReadyToDispatch(CString()) > 0) {
        m_bActiveDisplay = 1;
        if (CGLElement* worker = FindWorkerForDispatch())
            if (!StartJobForWorker(worker)) ReturnWorker(worker, 0);
        return 1;
    }
    // After ReadDataFile the flags are 1 and 0, so the first step with nothing ready notifies the
    // scheduler and sets the second to 1. Further idle steps skip this block until another order
    // clears it.
    if (m_bBatchActive && !m_bBatchStartRequested) {
        NotifyOrderScheduler(this);
        m_bBatchStartRequested = 1;
        m_bActiveDisplay = 0;
    }
    ReleaseMarkedWorkers();
    return 1;
}

CGLElement* CGLTaskMaster::FindLinkedScheduler() {
    for (POSITION pos = FindControlLink2("ControlConnect1"); pos;) {
        CGLElement* linked = GetNextControlLinkElement("ControlConnect1", pos);
        // IsKindOf also accepts classes derived from the scheduler; other elements on the same
        // port are passed over.
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLOrderScheduler))) return linked;
    }
    return nullptr;
}
