/*
 * Matches waiting entries of the document's shipping schedule with free berths, and frees a berth
 * again when a load has been booked. On each step the manager gathers the linked berths that show
 * no display text and passes them to the schedule, which it reaches through the document and does
 * not keep itself. In the other direction, NotifyShippingMgr reports a shipped load to the linked
 * managers; a successful booking clears the berth's text and wakes the manager. The display text
 * is thus the mark of an occupied berth that both directions share.
 */
#include "wms/GLShippingMgr.h"

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/TrackInfoDB.h"

// This schema number is separate from kFormatVersion, which Serialize writes into the record
// itself.
KX_IMPLEMENT_SERIAL(CGLShippingMgr, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kShippingMgrStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
};
const StringTableRegistrar kShippingMgrStringsRegistrar(kShippingMgrStrings,
                                                        sizeof(kShippingMgrStrings) / sizeof(kShippingMgrStrings[0]));

constexpr int kPopup = 168;
// Links are told apart by these names: NotifyShippingMgr follows kSinkPort to the managers, and
// CollectFreeBerths follows kBerthPort to the areas.
const char* const kSinkPort = "ControlConnect1";
const char* const kBerthPort = "ControlConnect2";

}  // namespace

CGLShippingMgr::CGLShippingMgr() { CGLShippingMgr::Init(); }

// The built-in size and colour are set first, so the saved defaults can override them. Holding
// Ctrl while the element is created skips the saved defaults and keeps a size of 0.5 on each side.
int CGLShippingMgr::Init() {
    m_nVersion = kFormatVersion;
    SetDimensions(0.5f, 0.5f, 0.5f);
    SetColor1(0.7f, 0.1f, 0.1f);
    if (!GetUiHost().IsCtrlHeld()) LoadOrSaveDefaults(0);
    return 0;
}

CGLElement* CGLShippingMgr::CreateInstance() {
    auto* manager = new CGLShippingMgr;
    NameNewInstance(manager, "CGLShippingMgr", kNamePrefix);
    return manager;
}

// ---- The schedule --------------------------------------------------------------------------------

CTrackInfoDB* CGLShippingMgr::GetSchedule() { return m_pDocument ? m_pDocument->GetTrackInfoDB() : nullptr; }

BOOL CGLShippingMgr::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    CTrackInfoDB* schedule = GetSchedule();
    // Also false when there is no document or no schedule, hence the separate null test below.
    if (!HasDueSchedule()) {
        // Until the schedule holds an entry still waiting for its berth, nothing can become due:
        // a reset or a newly read schedule wakes the manager.
        if (!schedule || !schedule->HasPendingEntry()) FallAsleep();
        return 1;
    }
    CStringList berths;
    // With no free berth the due entry simply waits. The manager stays awake and tries again on
    // the next step.
    if (CollectFreeBerths(berths)) AssignBerths(berths);
    return 1;
}

BOOL CGLShippingMgr::HasDueSchedule() {
    CTrackInfoDB* schedule = GetSchedule();
    return schedule ? schedule->HasDueSchedule() : FALSE;
}

bool CGLShippingMgr::CollectFreeBerths(CStringList& berths) {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // Links on other ports and elements that are not a CGLKarioki are passed over without a
        // message.
        if (link->m_strConnectionName != kBerthPort) continue;
        auto* area = DynamicDownCast<CGLKarioki>(link->m_pElement);
        if (!area || area->HasDisplayText()) continue;
        // An area linked more than once is offered only once, since the schedule receives names
        // rather than elements.
        if (!berths.Find(area->GetName())) berths.AddTail(area->GetName());
    }
    return !berths.IsEmpty();
}

void CGLShippingMgr::AssignBerths(const CStringList& berths) {
    if (CTrackInfoDB* schedule = GetSchedule()) schedule->AssignBerths(berths);
}

void CGLShippingMgr::OnLoadShipped(CGLElement* load) { BookLoad(load); }

void CGLShippingMgr::BookLoad(CGLElement* load) {
    CTrackInfoDB* schedule = GetSchedule();
    if (!schedule) return;
    CString berth;
    // berth is filled in by the schedule. If the booking is refused, no berth is released and the
    // manager is not woken.
    if (!schedule->BookLoad(load, berth)) return;
    ReleaseBerth(berth);
    // The freed berth waits for the next due entry.
    WakeUp();
}

void CGLShippingMgr::ReleaseBerth(const CString& berth) {
    if (!m_pDocument) return;
    // The berth is looked up by name, so a name that matches no CGLKarioki leaves everything as it
    // was.
    if (auto* area = DynamicDownCast<CGLKarioki>(m_pDocument->FindElementByName(berth))) area->ClearDisplayText();
}

CString CGLShippingMgr::GetBerthForRoute(const CString& route) {
    CTrackInfoDB* schedule = GetSchedule();
    // An empty string stands for "no schedule", so callers need no null test of their own.
    return schedule ? schedule->GetBerthForRoute(route) : CString();
}

void NotifyShippingMgr(CGLElement* element, CGLElement* load) {
    if (!element || !load) return;
    // A booking changes no links: the list stays as it is while the managers book.
    for (CObject* o : element->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // One load can reach several managers, and each one linked through this port tries its own
        // booking.
        if (link->m_strConnectionName != kSinkPort) continue;
        if (auto* manager = DynamicDownCast<CGLShippingMgr>(link->m_pElement)) manager->OnLoadShipped(load);
    }
}

// ---- Record --------------------------------------------------------------------------------------

void CGLShippingMgr::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The version is the only field of the manager's own; the schedule is not part of this
        // record.
        ar << int32_t(kFormatVersion);
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Records up to version 1 carry one more integer, which has to be read past so that the next
    // object starts at the right place. kFormatVersion must therefore stay above 1, because the
    // storing branch writes no such integer.
    if (version <= 1) {
        int32_t skipped = 0;
        ar >> skipped;
    }
    m_nVersion = kFormatVersion;
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLShippingMgr::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // Takes the listed common entries out again by key; a key has to match its text exactly.
    for (const char* name : {"Visible", "Speed", "BarCode", "Form", "Color1", "Color2", "Color3"})
        RemoveParameter(list, name);
}

float CGLShippingMgr::ParseFloat(const char* text) { return float(ParseProfileNumber(text)); }

CString CGLShippingMgr::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLShippingMgr::LoadOrSaveDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kIniSection, path); },
        [this](const CString& path) { ReadDefaults(kIniSection, path); });
}

// One key list for both directions; t.write decides whether a value is fetched or set.
void CGLShippingMgr::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLShippingMgr;
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
}

void CGLShippingMgr::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLShippingMgr::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLShippingMgr::Draw(DrawingView* view, int showAll, int solid) { DrawCornerBoxElement(this, view, showAll, solid); }

void CGLShippingMgr::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLShippingMgr::EditProperties() {
    return OpenElementSheet(this, "Shipping Mgr", "Shipping Mgr", [this](CParameterSheetBuilder& b) {
        // Edits the same three measures that SyncDefaultKeys keeps as defaults, labelled from the
        // string table above.
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    });
}

int CGLShippingMgr::ApplyProperties() {
    CGLElement::ApplyProperties();
    return 1;
}
