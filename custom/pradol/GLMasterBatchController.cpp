/*
 * Runs the batch timetable for the batch controllers linked to a master element.
 * InitializeFromFiles reads the timetable, groups the controllers by area in the order of their
 * routes and hands each group successive batches. When a controller reports its end,
 * OnAreaFinished gives it the next entry or takes it out of work. The count of active controllers
 * ties these steps together: initialisation sets it, finishing and unlinking lower it, and
 * UpdateStep shows it as the master's colour. The groups hold plain pointers, so ForgetDevice has
 * to run before a linked controller is deleted.
 */
#include "custom/pradol/GLMasterBatchController.h"

#include <algorithm>
#include <fstream>

#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "core/NamedElementMapRecord.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolTextFile.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LeadingNumber.h"
#include "text/LogText.h"
#include "wms/TabDataFile.h"

KX_IMPLEMENT_SERIAL(CGLMasterBatchController, CPradolController, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kStrCycleTime = 11538;
const StringTableEntry kMasterStrings[] = {{kStrCycleTime, "IDS_CYCLE_TIME", "往返时间"}};
const StringTableRegistrar kRegisterMasterStrings(kMasterStrings, sizeof(kMasterStrings) / sizeof(kMasterStrings[0]));
constexpr int kSpeedUnit = 2;
}  // namespace

CGLMasterBatchController::CGLMasterBatchController() { CGLMasterBatchController::Init(); }

CGLMasterBatchController::~CGLMasterBatchController() {
    // The links of the reference map are undone by the document when the master leaves the model.
    ClearAreaGroups();
    ClearSchedule();
}

int CGLMasterBatchController::Init() {
    // The base goes first, so that the values set below are the ones that stand.
    CPradolController::Init();
    m_nMBVersion = 1;
    m_fSpare7 = 5.0f;  // the cycle time
    m_nActiveControllers = 0;
    return 0;
}

// ---- Record, parameters, sheet --------------------------------------------------------------------

void CGLMasterBatchController::Serialize(CArchive& ar) {
    // The record continues directly from the element's own, not through CPradolController:
    // element, version, link map. Calling another base here would change the layout of saved
    // models.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nMBVersion);
        WriteNamedElementMap(ar, m_mapNamed2);
        return;
    }
    // Read to move past it; nothing below depends on its value.
    int32_t version = 0;
    ar >> version;
    ReadNamedElementMap(ar, this);
    SetDocument(DynamicDownCast<CKorvexDoc>(ar.m_pDocument));
}

void CGLMasterBatchController::BuildParameterList(CPtrList* list) {
    CPradolController::BuildParameterList(list);
    AddFloatParameter(list, "CycleTime", &CGLMasterBatchController::GetCycleTime,
                      &CGLMasterBatchController::SetCycleTime);
}

int CGLMasterBatchController::EditProperties() {
    return OpenElementSheet(this, "Master Batch Controller Parameters", "MasterBatchController", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetSpeed1(kStrCycleTime, "IDS_CYCLE_TIME", &m_fSpare7, kSpeedUnit);
        b.SetDimension1(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

CGLElement* CGLMasterBatchController::CreateInstance() {
    auto* master = new CGLMasterBatchController;
    NameNewElementInstance(master, kNamePrefix);
    // The colour UpdateStep shows while controllers are active. A new master has none, so its
    // first full step turns it grey.
    master->SetColor1(0.8f, 0.8f, 0.0f);
    master->SetDimensions(0.9f, 0.9f, 0.45f);
    master->SetRotation(0.0f, 0.0f, 0.0f);
    master->SetStatusValue(1);
    return master;
}

// ---- Links ----------------------------------------------------------------------------------------

bool CGLMasterBatchController::ForgetDevice(CGLElement* element) {
    if (!element || element == this) return false;
    // The results are joined with |= and not ||, so every kind of link is undone even when an
    // earlier one was already found.
    bool held = RemoveFromNameMap(element, m_mapNamed2) != 0;
    held |= ForgetLink(m_pInitiator, element);
    for (AreaGroup& group : m_AreaGroups) {
        auto& members = group.controllers;
        const auto at = std::find(members.begin(), members.end(), element);
        if (at == members.end()) continue;
        // A controller that still had batches to work leaves the count with it.
        auto* controller = *at;
        // OnAreaFinished has already counted off a controller whose batches are all ended. With
        // three controllers, one of them ended, the count is 2 and must stay 2 when the ended one
        // is unlinked.
        if (controller->GetBatchState() != CPradolBatchController::kAllEnded) --m_nActiveControllers;
        members.erase(at);
        held = true;
    }
    // Done after the loop, since erasing a group inside it would upset the walk over m_AreaGroups.
    std::erase_if(m_AreaGroups, [](const AreaGroup& group) { return group.controllers.empty(); });
    if (held) WakeUp();
    return held;
}

void CGLMasterBatchController::RemoveReference(CGLElement* element) {
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}

// ---- Files ----------------------------------------------------------------------------------------

void CGLMasterBatchController::LogFileNotOpen(const CString& path) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextFileNotOpen(path));
}

// Also drops the timetable, so a failed read leaves no entries of an earlier run behind.
BOOL CGLMasterBatchController::ReadBatchList(std::vector<CString>& paths) {
    ClearSchedule();
    return ReadPradolBatchDataList(GetBatchData(), paths, m_pDocument, this) ? TRUE : FALSE;
}

// Gives seconds since midnight from fixed positions, so a one-digit hour is padded first:
// "8:30:00" becomes "08:30:00" and gives 8 x 3600 + 30 x 60 = 30600. The separators after that are
// not checked.
int CGLMasterBatchController::ParseStartTime(CString text) {
    if (text.GetLength() > 1 && text[1] == ':') text = "0" + text;
    return ReadLeadingNumber(text.Mid(0, 2)) * 3600 + ReadLeadingNumber(text.Mid(3, 2)) * 60 +
           ReadLeadingNumber(text.Mid(6, 2));
}

// Adds to m_Schedule without clearing it; the caller does that. An empty path fails without a log
// entry, an unreadable file with one.
BOOL CGLMasterBatchController::ReadSchedule(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError) || readError) {
        LogFileNotOpen(path);
        return FALSE;
    }
    for (const CString& line : lines) {
        // Every line but a comment is an entry; a blank one is an entry without batch, where the
        // timetable ends for the controller that reaches it.
        if (line.Left(2) == "//") continue;
        const std::vector<CString> columns = SplitPradolColumns(line);
        // The first column is taken without a test, so SplitPradolColumns has to return at least
        // one, even for a blank line. A line without a second column starts at 0.
        m_Schedule.push_back({columns[0], columns.size() > 1 ? ParseStartTime(columns[1]) : 0});
    }
    return TRUE;
}

// ---- Groups and batches ---------------------------------------------------------------------------

CGLMasterBatchController::AreaGroup* CGLMasterBatchController::FindAreaGroup(int area) {
    for (AreaGroup& group : m_AreaGroups)
        if (group.area == area) return &group;
    return nullptr;
}

// An empty batch asks for the first entry, any other for the entry after its first occurrence.
// Batches must therefore be distinct: in the order A, B, A, C the entry after A is always B and C
// is never reached. With an unknown or last batch the result is empty and startTime keeps the
// caller's value.
CString CGLMasterBatchController::NextScheduleEntry(const CString& batch, int& startTime) {
    if (m_Schedule.empty()) return CString();
    size_t next = 0;
    if (!batch.IsEmpty()) {
        const auto at = std::find_if(m_Schedule.begin(), m_Schedule.end(),
                                     [&batch](const ScheduleEntry& entry) { return entry.batch == batch; });
        if (at == m_Schedule.end()) return CString();
        next = size_t(at - m_Schedule.begin()) + 1;
        if (next >= m_Schedule.size()) return CString();
    }
    startTime = m_Schedule[next].startTime;
    return m_Schedule[next].batch;
}

// Every area starts at the same entry and shares out the following ones among its members. With
// the timetable 1, 2, 3 an area of two controllers gets 1 and 2, and an area of one gets 1.
BOOL CGLMasterBatchController::StartAreas(const CString& batch, int startTime) {
    if (m_AreaGroups.empty() || batch.IsEmpty()) return FALSE;
    for (AreaGroup& group : m_AreaGroups) {
        CString given = batch;
        int time = startTime;
        // Once the batch is empty the timetable is not asked again, because an empty batch would
        // bring back its first entry.
        for (CPradolBatchController* controller : group.controllers) {
            controller->StartBatch(given, time);
            // Past the end of the timetable the members get no batch (and the last time).
            if (!given.IsEmpty()) given = NextScheduleEntry(given, time);
        }
    }
    return TRUE;
}

// Compares the batches as numbers, so 9 comes before 10, but returns the text. Empty batches and
// values from kBatchBound upwards are passed over; if none is left, or the area is unknown, the
// result is empty.
CString CGLMasterBatchController::GetAreaMinBatch(int area) {
    AreaGroup* group = FindAreaGroup(area);
    if (!group) return CString();
    CString lowest;
    for (CPradolBatchController* controller : group->controllers) {
        const CString batch = controller->GetBatchText();
        if (batch.IsEmpty()) continue;
        const int value = ReadLeadingNumber(batch);
        if (value < kBatchBound && (lowest.IsEmpty() || value < ReadLeadingNumber(lowest))) lowest = batch;
    }
    return lowest;
}

// The search starts from 0, so a batch must have a value above 0 to count. Unlike the minimum it
// applies no upper bound.
CString CGLMasterBatchController::GetAreaMaxBatch(int area) {
    AreaGroup* group = FindAreaGroup(area);
    if (!group) return CString();
    CString highest;
    int highestValue = 0;
    for (CPradolBatchController* controller : group->controllers) {
        const CString batch = controller->GetBatchText();
        const int value = ReadLeadingNumber(batch);
        if (value > highestValue) highest = batch, highestValue = value;
    }
    return highest;
}

// A controller without a batch is returned at once, before any comparison. Among equal values the
// first member wins, which is the one with the lower route number.
CPradolBatchController* CGLMasterBatchController::FindEarliestBatchController(AreaGroup& group) {
    CPradolBatchController* earliest = nullptr;
    int earliestValue = 0;
    for (CPradolBatchController* controller : group.controllers) {
        const CString batch = controller->GetCurrentBatch();
        if (batch.IsEmpty()) return controller;
        const int value = ReadLeadingNumber(batch);
        if (value < kBatchBound && (!earliest || value < earliestValue)) earliest = controller, earliestValue = value;
    }
    return earliest;
}

BOOL CGLMasterBatchController::OnAreaFinished(CPradolBatchController* controller) {
    AreaGroup* group = controller ? FindAreaGroup(controller->GetAreaNo()) : nullptr;
    if (!group) return FALSE;
    WakeUp();
    // Starts with the controller's own time, which stays in force if the timetable has no further
    // entry.
    int time = controller->GetStartTime();
    // A lone controller goes on from its own batch. Several go on from the highest batch in the
    // area, so that none repeats a colleague's: with batches 1 and 2 at work, whoever finishes
    // first gets 3.
    const CString after = group->controllers.size() == 1 ? controller->GetCurrentBatch() : GetAreaMaxBatch(group->area);
    const CString next = NextScheduleEntry(after, time);
    // Equal texts, two empty ones included, change neither the controller nor the count.
    if (next != controller->GetCurrentBatch()) {
        if (!next.IsEmpty()) {
            controller->StartBatch(next, time);
        } else {
            --m_nActiveControllers;
            controller->EndAllBatches();
        }
    }
    return TRUE;
}

// ---- Initialisation and step ----------------------------------------------------------------------

BOOL CGLMasterBatchController::InitializeFromFiles(CPradolController* initiator) {
    // The steps build on one another, and a failure returns at once without undoing what came
    // before: groups already built stay when a controller can't read its files.
    WakeUp();
    m_pInitiator = initiator;
    std::vector<CString> paths;
    if (!ReadBatchList(paths)) return FALSE;
    ClearSchedule();
    // The timetable is the list's first entry; a list without entries has none.
    if (!ReadSchedule(paths.empty() ? CString() : paths.front())) return FALSE;
    // The tab data is one object shared through TheTabDataFile, so the old content is cleared
    // before the load.
    TheTabDataFile().Clear();
    TheTabDataFile().Load(ModelFilePath(m_pDocument, GetKyakusakiSyuko()));

    // Groups and count are built afresh from the links, so a repeated initialisation doubles
    // neither.
    ClearAreaGroups();
    m_nActiveControllers = 0;
    const std::vector<CPradolBatchController*> controllers = LinkedElementsOf<CPradolBatchController>(m_mapNamed2);
    for (CPradolBatchController* controller : controllers) {
        AreaGroup* group = FindAreaGroup(controller->GetAreaNo());
        if (!group) {
            m_AreaGroups.push_back({controller->GetAreaNo(), {}});
            // Taken again after push_back, which may move the groups in memory.
            group = &m_AreaGroups.back();
        }
        auto& members = group->controllers;
        // Finds the first member with a higher route number and inserts before it, so routes
        // linked as 3, 1, 2 end up as 1, 2, 3 and equal ones keep their order. StartAreas hands
        // out the batches in this order.
        const auto before = std::find_if(members.begin(), members.end(), [controller](CPradolBatchController* member) {
            return member->GetRouteNo() > controller->GetRouteNo();
        });
        members.insert(before, controller);
        ++m_nActiveControllers;
    }
    int time = 0;
    CString first = NextScheduleEntry(CString(), time);
    if (!StartAreas(first, time)) return FALSE;
    for (CPradolBatchController* controller : controllers)
        if (!controller->InitializeFromFiles(this)) return FALSE;

    const CString shipping = GetHotenSyuko();
    // The file is opened only to see that it can be read; the stream closes again with the
    // condition.
    if (shipping.IsEmpty() || !std::ifstream(ModelFilePath(m_pDocument, shipping).str(), std::ios::binary)) {
        LogFileNotOpen(shipping);
        return FALSE;
    }
    // Started a second time now that the controllers have read their files, so each one begins
    // with its timetable entry whatever its own initialisation set.
    first = NextScheduleEntry(CString(), time);
    return StartAreas(first, time);
}

// Does its work once and falls asleep. A change to the active count must therefore come with
// WakeUp, as in ForgetDevice, OnAreaFinished and InitializeFromFiles, or the colour stays out of
// date.
BOOL CGLMasterBatchController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CPradolController::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nActiveControllers <= 0) SetColor1(0.25f, 0.25f, 0.25f);
    else SetColor1(0.8f, 0.8f, 0.0f);
    // The colour changes only when a controller reports or the master is initialised.
    FallAsleep();
    return 1;
}
