/*
 * Releases planned data files to the devices linked to it. A device name has a schedule of
 * entries, and a pending record holds the index and release time of the entry whose turn it is.
 * AddScheduleEntry and EditPlan change the schedules and rebuild the pending records; ReleaseEntry
 * has the device read the file, and OnSourceFinished, reached directly or through
 * NotifyOrderScheduler, closes the entry and arms the next. Entries run from waiting through
 * arrived or error to finished.
 */
#include "logic/jobs/GLOrderScheduler.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"
#include "logic/jobs/PlanScheduleDlg.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/InTrackScheduleInfo.h"

KX_IMPLEMENT_SERIAL(CGLOrderScheduler, CGLInTrack, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kMsgNoSuchTarget = 480;
const StringTableEntry kSchedulerStrings[] = {
    {255, "IDS_SCHEDULER_TYPE", "日程器类型"},
    {257, "IDS_PLAN_SYUKKO", "计划出库用"},
    {kMsgNoSuchTarget, nullptr, "OrderSubDevice 名:[%s] 不存在。"},
};
const StringTableRegistrar kRegisterSchedulerStrings(kSchedulerStrings, sizeof(kSchedulerStrings) / sizeof(kSchedulerStrings[0]));
}  // namespace

CGLOrderScheduler::CGLOrderScheduler() { CGLOrderScheduler::Init(); }

// ---- Element operations ------------------------------------------------------------------------

int CGLOrderScheduler::Init() {
    m_nSchedulerVersion = 2;
    SetDimensions(0.5f, 0.5f, 0.8f);
    m_nSchedulerType = kTypeNormal;
    if (!GetUiHost().IsCtrlHeld()) CGLOrderScheduler::SyncDefaultParameters(0);
    return 0;
}

void CGLOrderScheduler::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write,
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, true}, true); },
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, false}, true); });
}

void CGLOrderScheduler::Serialize(CArchive& ar) {
    CGLInTrack::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSchedulerVersion) << int32_t(m_nSchedulerType);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // The type follows from version 2 on; an older record keeps the type set before loading.
    if (version > 1) {
        int32_t type = 0;
        ar >> type;
        m_nSchedulerType = type;
    }
}

void CGLOrderScheduler::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Color3"}) RemoveParameter(list, name);
}

BOOL CGLOrderScheduler::Reset() {
    CGLInTrack::Reset();
    // Schedules and pending records go together, since a pending record holds an index into its
    // schedule.
    ClearArrivalScheduleMap();
    ClearPending();
    return 1;
}

void CGLOrderScheduler::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

void CGLOrderScheduler::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RecordViewPosition(this, view);
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawCylinder(m_fLength, m_fHeight, 5, solid);
    }
    glPopMatrix();
}

int CGLOrderScheduler::EditProperties() {
    return OpenElementSheet(this, "XML Scheduler Parameters", "XML Scheduler", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetSelect1(&m_nSchedulerType, 255, "IDS_SCHEDULER_TYPE", 256, "IDS_USUALLY", 257, "IDS_PLAN_SYUKKO");
    });
}

// ---- Plans ---------------------------------------------------------------------------------------

void CGLOrderScheduler::AddScheduleEntry(COleDateTime time, const CString& filePath, CString target) {
    // An empty target stands for all linked devices; a given name must exist in the document.
    if (!target.IsEmpty() && (!m_pDocument || !m_pDocument->FindElementByName(target))) {
        UiMessageBox(FormatString(LoadUiString(kMsgNoSuchTarget).c_str(), target.c_str()).c_str());
        return;
    }
    const COleDateTime when = time.GetStatus() == COleDateTime::valid ? time : COleDateTime::GetCurrentTime();
    for (const CString& linked : LinkedNames()) {
        // With A and B linked, an empty target gives both an entry and target B gives one to B
        // alone; a target that exists but is not linked gets none.
        if (linked.IsEmpty() || (!target.IsEmpty() && target != linked)) continue;
        // One entry per device, because its state advances separately for that device.
        auto* entry = new CInTrackScheduleInfo;
        SplitEntryPath(filePath, *entry);
        entry->m_dtRelease = when;
        ScheduleFor(linked).Add(entry);
        RebuildPending();
    }
}

void CGLOrderScheduler::EditPlan() {
    SyncWithLinks();
    CPlanScheduleDlg dlg;
    // The schedules take over the dialog's plan after OK alone; otherwise they stay as
    // SyncWithLinks left them.
    dlg.CopyScheduleFrom(m_mapSchedule);
    if (dlg.DoModal() == IDOK) {
        ClearArrivalScheduleMap();
        dlg.CopyScheduleTo(m_mapSchedule);
    }
    RebuildPending();
}

// Picks for each schedule the first entry that is waiting or arrived: the states finished, error,
// waiting, waiting give index 2. A schedule without such an entry gets no pending record. Indexes
// go stale when entries are added or replaced, which is why AddScheduleEntry and EditPlan call
// this afterwards.
void CGLOrderScheduler::RebuildPending() {
    ClearPending();
    CString name;
    CObject* array = nullptr;
    for (POSITION p = m_mapSchedule.GetStartPosition(); p;) {
        m_mapSchedule.GetNextAssoc(p, name, array);
        CObArray* entries = GetSchedule(name);
        if (!entries) continue;
        for (int i = 0; i < entries->GetSize(); ++i) {
            auto* entry = static_cast<CInTrackScheduleInfo*>(entries->GetAt(i));
            if (entry->m_nState != CInTrackScheduleInfo::kWaiting && entry->m_nState != CInTrackScheduleInfo::kArrived)
                continue;
            CInTrackPending& pending = PendingFor(name);
            pending.m_nIndex = i;
            // An entry without a valid time gets the document's start time; with no document the
            // invalid time stays.
            pending.m_dtRelease = entry->m_dtRelease.GetStatus() == COleDateTime::valid || !m_pDocument
                                      ? entry->m_dtRelease
                                      : m_pDocument->GetStartDateTime();
            break;
        }
    }
}

void CGLOrderScheduler::ReleaseEntry(const CString& target, CInTrackPending* pending) {
    CInTrackScheduleInfo* entry = GetEntry(target, pending->m_nIndex);
    // An arrived entry is still the pending one but must not be read a second time.
    if (!entry || entry->m_nState != CInTrackScheduleInfo::kWaiting) return;
    CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(target) : nullptr;
    if (!element) return;  // waits for a device of that name
    switch (element->ReadDataFile(entry->m_strFolder + "\\" + entry->m_strFileName)) {
        // An entry in error keeps its place as the pending one until OnSourceFinished is called
        // for the device; the next entry is not armed here.
        case 0:
            entry->m_nState = CInTrackScheduleInfo::kError;
            break;
        case 1:
            entry->m_nState = CInTrackScheduleInfo::kArrived;
            break;
        case -1:
            // The device is done already. The state has to be arrived before the call, because
            // OnSourceFinished ignores a waiting entry.
            entry->m_nState = CInTrackScheduleInfo::kArrived;
            OnSourceFinished(element);
            break;
        default:
            break;  // asked again at the next step
    }
}

void CGLOrderScheduler::OnSourceFinished(CGLElement* device) {
    if (!device) return;
    const CString name = device->GetName();
    CInTrackPending* pending = GetPending(name);
    CObArray* entries = GetSchedule(name);
    if (!pending || !entries) return;
    CInTrackScheduleInfo* entry = GetEntry(name, pending->m_nIndex);
    // A device may report when nothing was released to it; a waiting entry must not be closed by
    // that.
    if (!entry || (entry->m_nState != CInTrackScheduleInfo::kArrived && entry->m_nState != CInTrackScheduleInfo::kError))
        return;
    entry->m_nState = CInTrackScheduleInfo::kFinished;
    ArmNextEntry(*entries, *pending, false);
}

void NotifyOrderScheduler(CGLElement* element) {
    if (!element) return;
    // The schedulers are gathered first so that nothing OnSourceFinished sets off can disturb the
    // walk over the links.
    std::vector<CGLOrderScheduler*> schedulers;
    for (POSITION pos = element->FindControlLink2(CGLInTrack::kPort); pos;) {
        CGLElement* linked = element->GetNextControlLinkElement(CGLInTrack::kPort, pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLOrderScheduler)))
            schedulers.push_back(static_cast<CGLOrderScheduler*>(linked));
    }
    for (CGLOrderScheduler* s : schedulers) s->OnSourceFinished(element);
}
