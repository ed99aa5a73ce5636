/*
 * Drives picking batches from waiting through running to finished, one simulation step at a time.
 * UpdateStep scans the batch list, tests the start condition of each waiting entry and dispatches
 * those that are due to the linked devices. The entry's status and its dispatched flag are the
 * shared state: dispatching sets them, and the finish calls coming back from devices accept only
 * running entries. Finished entries stay in the list, because start conditions of later batches
 * can refer to them. The operator owns its batch entries, file entries and schedule rows, and
 * saves all three with the document.
 */
#include "logic/batch/GLBatchOperator.h"

#include <cmath>

#include "core/ElementUtil.h"
#include "core/doc/AddDeviceTable.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceValues.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/GLBatchDeviceManager.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLJobManager.h"

// Schema 2 marks archives that carry a version number ahead of the lists. Serialize branches on
// the schema first and on that number second, so older documents still load.
KX_IMPLEMENT_SERIAL(CGLBatchOperator, CGLElement, VERSIONABLE_SCHEMA | 2)

// Command 33187 places a batch operator at the clicked floor point.
static const AddDeviceOperation kAddBatchOperator(33187, [](const AddDevicePlacement& p) -> CGLElement* {
    // The size is set before Init because Init may load the stored defaults, which then replace
    // these values. The caller receives the new element.
    auto* op = new CGLBatchOperator;
    PlaceNewDevice(op, p);
    op->SetDimensions(0.8f, 1.0f, 1.0f);
    op->Init();
    return op;
});

namespace {
// The lists hold plain CObject pointers. The cast is unchecked, so only CGLBatchOperatorInfo
// objects may go into the batch list; a null pointer passes through, which is why callers test the
// result.
CGLBatchOperatorInfo* EntryAt(CObject* o) { return static_cast<CGLBatchOperatorInfo*>(o); }

// Compares by class name, so this code needs no header of the picking manager class.
bool IsPickingManager(const CObject* element) { return IsKindOfClassNamed(element, "CGLPickingHojyuuJM"); }
} // namespace

// Entries and rows are owned and are deleted in every case. The group and the parent are told to
// drop their reference only while the document stays open; when it is closing, neither is touched.
CGLBatchOperator::~CGLBatchOperator() {
    DeleteEntries();
    DeleteAllObjects(m_scheduleRows);
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_bGrouped && m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

// Leaves the schedule rows alone. Callers that replace those as well, such as loading and the
// destructor, delete them separately.
void CGLBatchOperator::DeleteEntries() {
    DeleteAllObjects(m_batchList);
    DeleteAllObjects(m_fileEntryList);
}

// ---- Element operations -----------------------------------------------------------------------------

int CGLBatchOperator::Init() {
    // Every archive written from now on carries this number, and the version tests in Serialize
    // depend on it.
    m_nVersion = 4;
    DeleteEntries();
    m_strBatchFolder = "";
    m_bStartNow = 0;
    // Holding Ctrl during creation skips the stored defaults, so the element keeps the size it was
    // given before Init.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// One entry point for both directions: the flag selects which of the two callbacks runs, each with
// the path of the settings file.
void CGLBatchOperator::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLBatchOperator::WriteDefaults(const CString& section, const CString& file) {
    WriteBoxDefaults(this, section, file);
}

void CGLBatchOperator::ReadDefaults(const CString& section, const CString& file) { ReadBoxDefaults(this, section, file); }

// The schedule rows and the start-now flag survive a reset. Clearing the four-key reports keeps
// those of one run from mixing with the next.
BOOL CGLBatchOperator::Reset() {
    m_strBatchFolder = "";
    DeleteEntries();
    m_fourKeyRequests.clear();
    for (CGLElement* device : LinkedElements("ControlConnect1")) device->Reset();
    return 1;
}

BOOL CGLBatchOperator::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // When the base step returns 0, no start condition is tested in this step.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    ProcessWaitingBatches();
    return 1;
}

// Reading must follow the order of writing exactly. The start-now flag and the received four-key
// reports are not saved.
void CGLBatchOperator::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion);
        SerializeOwnedObList(ar, m_batchList, &CGLBatchOperatorInfo::classCGLBatchOperatorInfo);
        SerializeOwnedObList(ar, m_scheduleRows, &CStringArrayObject::classCStringArrayObject);
        SerializeOwnedObList(ar, m_fileEntryList, &CGLBatchOperatorInfo::classCGLBatchOperatorInfo);
        ar << m_strBatchFolder;
    } else {
        // Whatever the operator already holds is deleted first, since loading appends owned
        // objects to the same lists.
        DeleteEntries();
        DeleteAllObjects(m_scheduleRows);
        if (ar.GetObjectSchema() >= 2) {
            // The number read stays local and only steers this load; m_nVersion is not
            // overwritten. Version 2 holds just the batch list, version 3 adds schedule rows and
            // file entries, version 4 adds the batch folder.
            int32_t version = 0;
            ar >> version;
            SerializeOwnedObList(ar, m_batchList, &CGLBatchOperatorInfo::classCGLBatchOperatorInfo);
            if (version > 2) {
                SerializeOwnedObList(ar, m_scheduleRows, &CStringArrayObject::classCStringArrayObject);
                SerializeOwnedObList(ar, m_fileEntryList, &CGLBatchOperatorInfo::classCGLBatchOperatorInfo);
            }
            if (version > 3) ar >> m_strBatchFolder;
        } else {
            // Schema 1 has no version number: the batch list follows the base data directly.
            SerializeOwnedObList(ar, m_batchList, &CGLBatchOperatorInfo::classCGLBatchOperatorInfo);
        }
        // Needs both lists complete, because it matches entries to rows by name and order.
        RelinkScheduleRows();
    }
    FixDimensions();
}

void CGLBatchOperator::FixDimensions() {
    if (m_fHeight == 0.0f) m_fHeight = 1.0f;
    if (m_fLength == 0.0f) m_fLength = 0.8f;
    if (m_fWidth == 0.0f) m_fWidth = 1.0f;
}

void CGLBatchOperator::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The base class adds these parameters, so they can be removed only after its call.
    for (const char* name : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form", "Power"})
        RemoveParameter(list, name);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddFloatParameter(list, "XworldPosition", &CGLBatchOperator::GetWorldPositionX, &CGLBatchOperator::SetWorldPositionX);
    AddFloatParameter(list, "YworldPosition", &CGLBatchOperator::GetWorldPositionY, &CGLBatchOperator::SetWorldPositionY);
    AddFloatParameter(list, "ZworldPosition", &CGLBatchOperator::GetWorldPositionZ, &CGLBatchOperator::SetWorldPositionZ);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    CGLElementParamPropertyGroupArray* batches =
        AddGroupArrayParameter(list, "BatchInfo", &CGLBatchOperator::GetBatchCount);
    // The members below are arrays with one element per batch. Each takes GetBatchCount as its
    // size, so they grow and shrink together with the list.
    CPtrList* members = batches->GetMembers();
    AddIntArrayParameter(members, "Status", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetBatchStatus,
                         &CGLBatchOperator::SetBatchStatus);
    // Batch number, area, picking and terminal are read-only here: IgnoreText accepts a written
    // value and drops it.
    AddStringArrayParameter(members, "BatchNo", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetBatchNo,
                            &CGLBatchOperator::IgnoreText);
    AddStringArrayParameter(members, "AreaNo", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetAreaNo,
                            &CGLBatchOperator::IgnoreText);
    AddStringArrayParameter(members, "Picking", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetPicking,
                            &CGLBatchOperator::IgnoreText);
    AddStringArrayParameter(members, "Terminal", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetTerminal,
                            &CGLBatchOperator::IgnoreText);
    // A written start time takes effect at the next test, because IsEntryDue notices that the text
    // differs from the parsed one.
    AddStringArrayParameter(members, "StartTime", &CGLBatchOperator::GetBatchCount, &CGLBatchOperator::GetStartTime,
                            &CGLBatchOperator::SetStartTime);
    AddBoolArrayParameter(members, "StartTimeEnabled", &CGLBatchOperator::GetBatchCount,
                          &CGLBatchOperator::GetStartTimeEnabled, &CGLBatchOperator::SetStartTimeEnabled);
}

// ---- Links and log ----------------------------------------------------------------------------------

std::vector<CGLElement*> CGLBatchOperator::LinkedElements(const char* connectionName) {
    std::vector<CGLElement*> linked;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != connectionName || !link->m_pElement) continue;
        bool known = false;
        for (CGLElement* e : linked) known = known || e == link->m_pElement;
        if (!known) linked.push_back(link->m_pElement);
    }
    return linked;
}

// The message has four comma-separated fields: folder, file name, this operator's name and the
// time given. Without a document nothing is logged.
void CGLBatchOperator::LogBatchEvent(int level, int eventType, CGLElement* source, const CGLBatchOperatorInfo& entry,
                                     const CString& time) {
    if (!m_pDocument) return;
    CString folder, fileName;
    SplitPath(entry.m_strFilePath, folder, fileName);
    m_pDocument->LogElementEvent(level, eventType, source, folder + "," + fileName + "," + GetName() + "," + time);
}

// Precise to the minute: at 08:07:45 on the simulated clock the text ends in 08:07. Without a
// document it is empty.
CString CGLBatchOperator::FormatSimulatedTime() {
    return m_pDocument ? m_pDocument->GetSimulationTime().Format("%m/%d/%Y %H:%M") : CString();
}

// ---- Starting batches -------------------------------------------------------------------------------

void CGLBatchOperator::ProcessWaitingBatches() {
    for (CObject* o : m_batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        // The dispatched flag is checked besides the status because an entry that no device took
        // is still waiting.
        if (!entry || entry->m_nStatus != CGLBatchOperatorInfo::kWaiting || entry->m_bDispatched) continue;
        // With start-now set, only entries with an enabled, non-empty start time are tested and
        // the others go at once. Without it, every entry is tested, even if its start time is not
        // enabled.
        const bool test = (entry->m_bStartTimeEnabled && !entry->m_strStartTime.IsEmpty()) || !m_bStartNow;
        if (test && !IsEntryDue(entry)) continue;
        // In a scheduled run the condition text is replaced by the actual start moment, which the
        // start log and the finished schedule row then show. This has to come after IsEntryDue,
        // which still needs the condition.
        if (IsScheduled()) entry->m_strStartTime = FormatSimulatedTime();
        // Set before the entry is offered, so each entry is offered once and a refusal is not
        // repeated at every step.
        entry->m_bDispatched = 1;
        // Batches for this terminal go to the first linked warehouse host alone and skip the other
        // devices. The entry runs only if the host reads the trigger file; otherwise it stays
        // waiting.
        if (entry->m_strTerminal == "AH") {
            std::vector<CGLElement*> hosts = LinkedElements("TargetDeviceConnect2");
            auto* host = hosts.empty() ? nullptr : DynamicDownCast<CGLAutoWareHouseSIM>(hosts.front());
            if (host && host->ReadTriggerFile(entry, this)) entry->m_nStatus = CGLBatchOperatorInfo::kRunning;
            continue;
        }
        DispatchBatch(entry);
        DispatchBatchToSources(entry);
    }
}

// Takes the fields from the file title instead of a list entry, and changes no entry's status. A
// null device answers 0.
int CGLBatchOperator::OfferBatch(CGLElement* device, const CString& path) {
    if (!device) return 0;
    CString batchNo, area, picking, terminal;
    ParseBatchFileTitle(path, batchNo, area, picking, terminal);
    return device->ParseCommandCode(batchNo, path, picking, terminal);
}

void CGLBatchOperator::DispatchBatch(CGLBatchOperatorInfo* entry) {
    bool taken = false;
    for (CGLElement* device : LinkedElements("ControlConnect1")) {
        int answer = 0;
        // A picking manager gets all four keys. If it accepts, its name goes on the entry's
        // waiting list, and the batch cannot finish normally until that name is removed again.
        if (IsPickingManager(device)) {
            answer = device->ParseCommandCode(entry->m_strBatchNo, entry->m_strFilePath, entry->m_strPicking,
                                              entry->m_strTerminal);
            if (answer) entry->AddWaitingDevice(device->GetName());
        } else if (auto* manager = DynamicDownCast<CGLJobManager>(device)) {
            // A job manager without an area may take any batch. Otherwise its area must equal the
            // batch's area or be in the entry's area list, or the manager must accept that list.
            // With the list 03 and 05, a manager for 05 passes even if the batch's own area is
            // "nn".
            const CString area = device->GetLocationName();
            const bool mayTake = area.IsEmpty() || area == entry->m_strAreaNo || entry->m_areaList.Find(area) ||
                                 manager->AcceptsAreaList(&entry->m_areaList);
            if (!mayTake) continue;
            // Only picking kinds starting with D or F are passed on: "D1" stays "D1", while "A1"
            // becomes empty.
            const CString picking =
                entry->m_strPicking.Left(1) == "D" || entry->m_strPicking.Left(1) == "F" ? entry->m_strPicking : CString();
            answer = device->ParseCommandCode(entry->m_strBatchNo, entry->m_strFilePath, picking, CString());
        } else {
            // Other devices, such as routers, get only the batch number and the path.
            answer = device->ParseCommandCode(entry->m_strBatchNo, entry->m_strFilePath, CString(), CString());
        }
        if (!answer) continue;
        taken = true;
        LogBatchEvent(EVENT_LEVEL_INFO, EVENT_BATCH_START, device, *entry, entry->m_strStartTime);
    }
    // One acceptance is enough to make the batch running. If all refuse, the status stays as it
    // was and an error is logged.
    if (taken) {
        entry->m_nStatus = CGLBatchOperatorInfo::kRunning;
    } else if (m_pDocument) {
        m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this,
                                     " [JM( Area " + GetName() + ")] : " + entry->m_strFilePath +
                                         " Is Not Started Batch Management. ");
    }
}

// The sources' answers are not looked at, so they affect neither the status nor the log. This runs
// even when no device on the first connection took the batch.
void CGLBatchOperator::DispatchBatchToSources(CGLBatchOperatorInfo* entry) {
    for (CGLElement* device : LinkedElements("ControlConnect2")) {
        if (auto* oricon = DynamicDownCast<CGLOriconSource>(device)) {
            // The area "nn" stands for no single area, so every such source loads the file. For a
            // specific area only the sources at that location do, and the second argument tells
            // the two cases apart.
            if (entry->m_strAreaNo == "nn")
                oricon->LoadBatchFile(entry->m_strFilePath, 0);
            else if (oricon->GetLocationText() == entry->m_strAreaNo)
                oricon->LoadBatchFile(entry->m_strFilePath, 1);
        } else if (DynamicDownCast<CGLPalletSource>(device)) {
            device->ParseCommandCode(entry->m_strBatchNo, entry->m_strFilePath, CString(), CString());
        }
    }
}

// Covers batches started outside DispatchBatch. A picking manager is put on the waiting list even
// if the batch is already running, but the start is logged only on the change from waiting, so a
// second device adds no second start line.
void CGLBatchOperator::OnBatchTaken(const CString& path, CGLElement* device) {
    for (CObject* o : m_batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        if (!entry || entry->m_strFilePath != path) continue;
        if (device && IsPickingManager(device)) entry->AddWaitingDevice(device->GetName());
        if (entry->m_nStatus == CGLBatchOperatorInfo::kWaiting) {
            LogBatchEvent(EVENT_LEVEL_INFO, EVENT_BATCH_START, device, *entry, entry->m_strStartTime);
            entry->m_nStatus = CGLBatchOperatorInfo::kRunning;
        }
    }
}

// ---- Finishing batches ------------------------------------------------------------------------------

int CGLBatchOperator::FinishBatchByTwoKeys(const CString& batchNo, const CString& area, CGLElement* requester) {
    const CString name = requester ? requester->GetName() : CString();
    const bool router = requester && IsKindOfClassNamed(requester, "CGLPickingJobRequestRouter");
    for (CObject* o : m_batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        // Only running entries qualify, so a repeated report cannot finish a batch twice.
        if (!entry || entry->m_strBatchNo != batchNo || (!area.IsEmpty() && entry->m_strAreaNo != area) ||
            entry->m_nStatus != CGLBatchOperatorInfo::kRunning)
            continue;
        entry->RemoveWaitingDevice(name);
        // A router's report ends the batch even while other names are still on the waiting list.
        if (!entry->HasNoWaitingDevices() && !router) continue;
        entry->m_nStatus = CGLBatchOperatorInfo::kFinished;
        LogBatchEvent(EVENT_LEVEL_INFO, EVENT_BATCH_END, requester, *entry, entry->m_strEndTime);
        ReportBatchFinished(entry);
    }
    return 1;
}

int CGLBatchOperator::FinishBatchByFourKeys(const CString& batchNo, const CString& area, const CString& picking,
                                            const CString& terminal, CGLElement* requester) {
    const CString name = requester ? requester->GetName() : CString();
    // Recorded before any matching, so reports that fit no running batch are kept too.
    m_fourKeyRequests.push_back({batchNo, area, picking, terminal, name});
    const bool router = requester && IsKindOfClassNamed(requester, "CGLPickingJobRequestRouter");
    for (CObject* o : m_batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        // All four keys must be equal here; an empty area matches only an empty area, unlike in
        // the two-key form.
        if (!entry || entry->m_strBatchNo != batchNo || entry->m_strAreaNo != area || entry->m_strPicking != picking ||
            entry->m_strTerminal != terminal || entry->m_nStatus != CGLBatchOperatorInfo::kRunning)
            continue;
        entry->RemoveWaitingDevice(name);
        if (!entry->HasNoWaitingDevices() && !router) continue;
        entry->m_nStatus = CGLBatchOperatorInfo::kFinished;
        // Sets the end time that the log line after it reads. The devices are told last, when the
        // entry is already finished and logged.
        ReportBatchFinished(entry);
        LogBatchEvent(EVENT_LEVEL_INFO, EVENT_BATCH_END, requester, *entry, entry->m_strEndTime);
        NotifyBatchFinished(entry->m_strFilePath);
    }
    return 1;
}

void CGLBatchOperator::ReportBatchFinished(CGLBatchOperatorInfo* entry) {
    // The end time is set even if no schedule row can be updated.
    entry->m_strEndTime = FormatSimulatedTime();
    CGLBatchDeviceManager* manager = FindScheduleManager(this);
    // A row index outside the list means the entry has no row; this check must come before
    // FindIndex and GetAt.
    if (!manager || entry->m_nScheduleRow < 0 || entry->m_nScheduleRow >= m_scheduleRows.GetCount()) return;
    auto* row = dynamic_cast<CStringArrayObject*>(m_scheduleRows.GetAt(m_scheduleRows.FindIndex(entry->m_nScheduleRow)));
    if (!row || row->m_texts.GetSize() == 0) return;
    // Column 0 identifies the row to the manager.
    manager->LogFinishedRow(row->m_texts[0], entry->m_strStartTime, entry->m_strEndTime);
}

void CGLBatchOperator::NotifyBatchFinished(const CString& path) {
    // A hook may change the links: the devices are gathered first.
    std::vector<CGLElement*> devices = LinkedElements("ControlConnect1");
    for (CGLElement* device : LinkedElements("ControlConnect2")) devices.push_back(device);
    for (CGLElement* device : devices) device->OnMessageHook(path);
}

// ---- Start conditions -------------------------------------------------------------------------------

bool CGLBatchOperator::EvaluateBatchReference(const CString& reference) {
    const int length = reference.GetLength();
    const CString keys[4] = {length > 2 ? reference.Mid(0, 3) : CString(), length > 4 ? reference.Mid(3, 2) : CString(),
                             length > 6 ? reference.Mid(5, 2) : CString(), length > 8 ? reference.Mid(7, 2) : CString()};
    for (CObject* o : m_batchList) {
        const CGLBatchOperatorInfo* entry = EntryAt(o);
        if (!entry || entry->m_nStatus != CGLBatchOperatorInfo::kFinished) continue;
        const CString* fields[4] = {&entry->m_strBatchNo, &entry->m_strAreaNo, &entry->m_strPicking,
                                    &entry->m_strTerminal};
        bool match = true;
        for (int i = 0; i < 4 && match; ++i) match = keys[i].IsEmpty() || keys[i] == *fields[i];
        if (match) return true;
    }
    return false;
}

namespace {
// The moment has passed on the simulated clock; a time of day counts on the run's start date.
bool HasTimePassed(const BatchStartCondition& c, CKorvexDoc* doc) {
    if (!c.hasTime || !doc) return false;
    COleDateTime moment = c.time;
    // A run starting at 22:00 with the condition 01:00 sees that time on its start date, 21 hours
    // earlier, so it has already passed.
    if (c.timeOfDay) {
        const CString dated = doc->GetStartDateTime().Format("%m/%d/%Y ") + c.time.Format("%H:%M:%S");
        if (!moment.ParseDateTime(dated.c_str())) return false;
    }
    // The difference is in days; times 86400 it is in seconds, and rounding removes floating-point
    // noise. For 08:00:00 the result is 0 at exactly that moment, which does not count as passed,
    // and -1 one second later, which does.
    return std::round((moment - doc->GetSimulationTime()).m_span * 86400.0) < 0.0;
}
} // namespace

// The combined kinds test the reference first and look at the clock only if the result is still
// open. A kind outside the list never starts a batch.
static bool IsConditionMet(CGLBatchOperator& op, const BatchStartCondition& c, CKorvexDoc* doc) {
    switch (c.kind) {
    case BatchStartCondition::kAlways: return true;
    case BatchStartCondition::kNever: return false;
    case BatchStartCondition::kTime: return HasTimePassed(c, doc);
    case BatchStartCondition::kReference: return op.EvaluateBatchReference(c.reference);
    case BatchStartCondition::kReferenceOrTime: return op.EvaluateBatchReference(c.reference) || HasTimePassed(c, doc);
    case BatchStartCondition::kReferenceAndTime:
        return op.EvaluateBatchReference(c.reference) && HasTimePassed(c, doc);
    }
    return false;
}

// Parses the text on each call. The per-step test of entries goes through IsEntryDue, which keeps
// the parsed result.
bool CGLBatchOperator::IsStartConditionMet(const CString& text) {
    return IsConditionMet(*this, BatchStartCondition::Parse(text), m_pDocument);
}

bool CGLBatchOperator::IsEntryDue(CGLBatchOperatorInfo* entry) {
    // Comparing with the text last parsed spares a parse at every step, yet picks up a start time
    // changed through the parameters or a dialog.
    if (!entry->m_bConditionParsed || entry->m_condition.text != entry->m_strStartTime) {
        entry->m_condition = BatchStartCondition::Parse(entry->m_strStartTime);
        entry->m_bConditionParsed = true;
    }
    return IsConditionMet(*this, entry->m_condition, m_pDocument);
}

// ---- Schedule ---------------------------------------------------------------------------------------

bool CGLBatchOperator::IsScheduled() { return FindScheduleManager(this) && !m_scheduleRows.IsEmpty(); }

void CGLBatchOperator::SetScheduleRows(const CObList& rows) { CopyStringArrayList(m_scheduleRows, rows); }

void CGLBatchOperator::RelinkScheduleRows() {
    // Entries made from rows carry the row's column 1 (or it with "-n" when names repeat), in row
    // order; rows that gave no entry are passed over.
    int rowIndex = 0;
    // The row position moves forward only and is shared by all entries, so a row is used at most
    // once and repeated names resolve in order. Rows A, B, A with entries "A-1", "B", "A-2" give
    // the indexes 0, 1 and 2.
    POSITION rowPos = m_scheduleRows.GetHeadPosition();
    for (CObject* o : m_batchList) {
        CGLBatchOperatorInfo* entry = EntryAt(o);
        // Entries not made from a schedule row use up no row.
        if (!entry || entry->m_strScheduleName.IsEmpty()) continue;
        while (rowPos) {
            auto* row = dynamic_cast<CStringArrayObject*>(m_scheduleRows.GetNext(rowPos));
            // Counted before the row is checked, so the index stays the true position in the list,
            // as ReportBatchFinished needs it.
            const int index = rowIndex++;
            if (!row || row->m_texts.GetSize() < 2) continue;
            const CString& name = row->m_texts[1];
            const CString& own = entry->m_strScheduleName;
            if (own == name || (own.Left(name.GetLength() + 1) == name + "-")) {
                entry->m_nScheduleRow = index;
                break;
            }
        }
    }
}

// The operator deletes the entry later, so it must be on the heap and belong to no other list.
void CGLBatchOperator::AddBatch(CGLBatchOperatorInfo* entry) { m_batchList.AddTail(entry); }

// ---- Indexed access ---------------------------------------------------------------------------------

CGLBatchOperatorInfo* CGLBatchOperator::GetBatchInfo(int index) {
    if (index < 0 || index >= m_batchList.GetCount()) return nullptr;
    return EntryAt(m_batchList.GetAt(m_batchList.FindIndex(index)));
}

CString CGLBatchOperator::GetBatchNo(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_strBatchNo : CString();
}
CString CGLBatchOperator::GetAreaNo(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_strAreaNo : CString();
}
CString CGLBatchOperator::GetPicking(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_strPicking : CString();
}
CString CGLBatchOperator::GetTerminal(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_strTerminal : CString();
}
int CGLBatchOperator::GetStartTimeEnabled(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_bStartTimeEnabled : 0;
}
void CGLBatchOperator::SetStartTimeEnabled(int index, int value) {
    if (CGLBatchOperatorInfo* e = GetBatchInfo(index)) e->m_bStartTimeEnabled = value;
}
CString CGLBatchOperator::GetStartTime(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_strStartTime : CString();
}
void CGLBatchOperator::SetStartTime(int index, CString value) {
    if (CGLBatchOperatorInfo* e = GetBatchInfo(index)) e->m_strStartTime = value;
}
int CGLBatchOperator::GetBatchStatus(int index) {
    const CGLBatchOperatorInfo* e = GetBatchInfo(index);
    return e ? e->m_nStatus : 0;
}
void CGLBatchOperator::SetBatchStatus(int index, int value) {
    CGLBatchOperatorInfo* e = GetBatchInfo(index);
    // Running and finished entries cannot be changed from outside, and neither state can be set
    // here; only dispatching and the device reports lead to them.
    if (e && (e->m_nStatus == 0 || e->m_nStatus == 1) && value >= 0 && value <= 1) e->m_nStatus = value;
}
int CGLBatchOperator::GetBatchCount() { return int(m_batchList.GetCount()); }
