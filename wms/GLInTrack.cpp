/*
 * Plays a timetable of truck arrivals, berth by berth, against the simulated clock. The schedule
 * map owns the entries, and the pending map holds, per berth, the index of the entry in play.
 * UpdateStep finds the berths that are due and ReleaseEntry has the berth's source load the truck
 * file; the source's report comes back through NotifyInTrack to OnSourceFinished, which finishes
 * the entry and arms the next. Pending records are plain indices into the arrays, so code that
 * replaces entries or changes their states in bulk has to call RebuildPending afterwards.
 */
#include "wms/GLInTrack.h"

#include <GL/gl.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/TextHelpers.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "fw/Archive.h"
#include "fw/ObArrayObject.h"
#include "fw/ObListObject.h"
#include "fw/StringMapObject.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "logic/ChooserDeviceRecords.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "view/ViewElementOperation.h"
#include "wms/ArrivalScheduleDlg.h"
#include "wms/InTrackInfo.h"
#include "wms/InTrackScheduleInfo.h"

KX_IMPLEMENT_SERIAL(CGLInTrack, CGLElement, 1)

namespace {

// Command 33101 places an in-track at the clicked floor point.
const AddDeviceOperation kAddInTrack(33101, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLInTrack(p.x, p.y, p.z, p.name, p.number, p.document);
});

const ViewElementOperation kEditSchedule(33112, "CGLInTrack",
                                         [](CGLElement* e) { static_cast<CGLInTrack*>(e)->EditSchedule(); });

// Command 33638 sets every entry of the current in-track back to waiting.
const DocumentDeviceCommand kResetArrivalStates(33638, "到车状态的初始化(&N)", [](CKorvexDoc& doc) {
    CGLElement* current = doc.GetCurrentElement();
    if (current && current->IsKindOf(RUNTIME_CLASS(CGLInTrack))) static_cast<CGLInTrack*>(current)->ResetArrivalStates();
});

// The entries of one stored array (an archive's object array of entries, not owning them).
CObArray& Entries(CObject* array) { return static_cast<CObArrayObject*>(array)->m_objects; }

// One berth's array of entries. An array that breaks off part way leaves the entries it read
// before the break to its reader: those no other owner of the archive took are deleted.
CObject* ReadEntryArray(CArchive& ar) {
    // Declared outside the try block so that the handler can still reach the entries it collected.
    CObListObject::FailedReadTaker taker;
    try {
        return ar.ReadObject(RUNTIME_CLASS(CObArrayObject));
    } catch (...) {
        CObListObject::DeleteUntaken(ar, taker.m_objects, RUNTIME_CLASS(CInTrackScheduleInfo));
        throw;
    }
}

// The timetable as stored: count, then each berth's name and its array; the arrays and their
// entries become the in-track's own. A damaged table is an archive error and leaves nothing behind.
void ReadScheduleMap(CArchive& ar, CMapStringToOb& map) {
    // Everything is read into this local map first, so the caller's map stays untouched until the
    // whole table has proved good.
    CMapStringToOb read{10};
    auto drop = [&read] { ForEachMapEntry(read, [](const CString&, CObject* array) { DeleteScheduleArray(array); }); };
    try {
        uint32_t n = ar.ReadCount();
        ar.CheckCount(n, 3);
        while (n--) {
            CString key = ar.ReadString();
            CObject* array = ReadEntryArray(ar);
            // The tests run in this order on purpose: a missing array or a repeated berth name is
            // refused before the array is claimed. Storing a repeated name would replace the first
            // array in the map and lose it.
            if (!array || read.Contains(key) || !ar.ClaimObject(array))
                CArchive::Throw(CArchiveException::badIndex, "damaged arrival timetable");
            CObArray& entries = Entries(array);
            // Claim every entry before the array joins the table, so that a failure deletes each once.
            for (int i = 0; i < entries.GetSize(); ++i) {
                CObject* entry = entries[i];
                if (!entry || !entry->IsKindOf(RUNTIME_CLASS(CInTrackScheduleInfo)) || !ar.ClaimObject(entry)) {
                    // With five entries and a failure at index 2, this removes three and leaves
                    // entries 0 and 1, which were claimed and are deleted with the array.
                    entries.RemoveAt(i, entries.GetSize() - i);  // those not claimed stay the archive's
                    DeleteScheduleArray(array);
                    CArchive::Throw(CArchiveException::badIndex, "damaged arrival timetable entry");
                }
            }
            read.SetAt(key, array);
        }
    } catch (...) {
        // Deletes the berths completed before the failure. The array being read at that moment is
        // not in the local map yet, so it is not deleted twice.
        drop();
        throw;
    }
    // Ownership passes to the caller's map here, outside the try block, so the clean-up above can
    // no longer delete arrays that were handed over.
    ForEachMapEntry(read, [&map](const CString& berth, CObject* array) { map.SetAt(berth, array); });
}

}  // namespace

// Init is named with its class because a virtual call in a constructor would not reach a derived
// override anyway.
CGLInTrack::CGLInTrack() { CGLInTrack::Init(); }

CGLInTrack::CGLInTrack(float x, float y, float z, const CString& name, int number, CKorvexDoc* document) {
    PlaceChooser(this, x, y, z, name, number, document);
    CGLInTrack::Init();
}

CGLInTrack::~CGLInTrack() {
    // The in-track's own records are freed before the test for a closing document, so they go in
    // either case; only the parent's reference is left alone while the document closes.
    ClearArrivalScheduleMap();
    ClearPending();
    ClearLegacyList();
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) m_pParent->RemoveReference(this);
}

// ---- Element operations ------------------------------------------------------------------------

void CGLInTrack::InitInTrack() {
    m_nVersion = 3;
    m_strDestinationText = "UNKNOWN";
    SetBarcode("barcode001");
    SetDimensions(2.0f, 1.0f, 0.1f);
    SetColor1(0.1f, 0.8f, 0.8f);
    SetColor2(0.8f, 0.1f, 0.1f);
    m_nReserved1 = 0;
}

int CGLInTrack::Init() {
    InitInTrack();
    // Runs after the built-in values are set, so that defaults from the settings can replace them.
    if (!GetUiHost().IsCtrlHeld()) CGLInTrack::SyncDefaultParameters(0);
    return 0;
}

void CGLInTrack::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write,
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, true}, false); },
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, false}, false); });
}

double CGLInTrack::ParseFloat(const CString& text) { return ParseProfileNumber(text.c_str()); }

CString CGLInTrack::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLInTrack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The order of these fields is the file format and must match the read below: height comes
        // before length and width, and the colour runs blue, green, red, unlike the arguments of
        // the setters.
        ar << int32_t(m_nVersion) << GetHeight() << GetLength() << GetWidth() << GetColor1Blue() << GetColor1Green()
           << GetColor1Red() << int32_t(m_nReserved2);
        SerializeOwnedObList(ar, m_lstLegacy, RUNTIME_CLASS(InTrackInfo));
        ar << int32_t(m_nReserved1);
        SerializeStringToObMap(ar, m_mapSchedule);
        return;
    }
    // The version read stays in a local and does not replace the member, so an old record is
    // stored in the current layout next time.
    int32_t version = 0, reserved2 = 0;
    float height = 0, length = 0, width = 0, blue = 0, green = 0, red = 0;
    ar >> version >> height >> length >> width >> blue >> green >> red >> reserved2;
    // Records before version 2 hold the height ten times larger: a stored 1.0 becomes 0.1.
    if (version < 2) height *= 0.1f;
    SetDimensions(length, width, height);
    SetColor1(red, green, blue);
    m_nReserved2 = reserved2;
    ClearLegacyList();
    SerializeOwnedObList(ar, m_lstLegacy, RUNTIME_CLASS(InTrackInfo));
    // Such a record ends after the legacy list, so reading one more number here would run into the
    // next object's data. Colour 2 is not part of any record and is set to its default.
    if (version < 2) {
        SetColor2(0.8f, 0.1f, 0.1f);
    } else {
        int32_t reserved1 = 0;
        ar >> reserved1;
        m_nReserved1 = reserved1;
    }
    if (version > 2) {
        ClearArrivalScheduleMap();
        ReadScheduleMap(ar, m_mapSchedule);
        RebuildPending();
        // Armed again once the whole model, with its start date-time, is read.
        if (m_pDocument) m_pDocument->AddPostLoadFixup(this);
    }
}

void CGLInTrack::OnModelLoaded() { RebuildPending(); }

void CGLInTrack::BuildParameterList(CPtrList* list) {
    // The base list has to be built first, as the removals below take entries out of it.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
}

void CGLInTrack::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
}

BOOL CGLInTrack::Reset() {
    // The timetable is the planner's: a reset keeps its rows and puts every one back to waiting,
    // so that the next run brings its trucks again.
    ResetArrivalStates();
    // The links are gathered before any berth is reset, so the walk along them is over before
    // outside code runs.
    std::vector<CGLElement*> linked;
    for (POSITION pos = FindControlLink1(kPort); pos;)
        if (CGLElement* e = GetNextControlLinkElement(kPort, pos)) linked.push_back(e);
    for (CGLElement* e : linked) e->Reset();
    SetBrighten(0);
    ClearLegacyList();
    m_nReserved1 = 0;
    return 1;
}

void CGLInTrack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kContextMenuPopup); }

void CGLInTrack::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        RecordViewPosition(this, view);
        // The element number is the name OpenGL reports when this box is hit in selection mode.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Comes after the element's own colour, so that the selection colour can override it.
        ApplySelectionColor();
        DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
    }
    // Stands outside the condition, so the matrix is popped even when the prologue returns false;
    // the prologue therefore has to push it in both cases.
    glPopMatrix();
}

int CGLInTrack::EditProperties() {
    return OpenElementSheet(this, "InTrack Parameters", "InTrack", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetParameter10(11487, "IDS_DESTINATION", &m_strDestinationText);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

// ---- Clock -------------------------------------------------------------------------------------

BOOL CGLInTrack::IsTimeReached(const COleDateTime& when) {
    // Without a document there is no clock, so nothing falls due. An invalid date-time is stopped
    // here before it reaches the comparison.
    if (!m_pDocument || when.GetStatus() != COleDateTime::valid) return FALSE;
    return m_pDocument->HasTimeArrived(when);
}

// Only the time of day is taken from the text: with a start date of 5 March and the text
// "14:30:00" the result is 5 March, 14:30. Every release therefore falls on the start day. Text
// that cannot be parsed gives either midnight, which is due as soon as the clock reaches the start
// day, or an invalid value, which IsTimeReached never lets through.
COleDateTime CGLInTrack::StartDateAt(const CString& timeText, bool invalidWhenUnparsed) {
    const COleDateTime start = m_pDocument ? m_pDocument->GetStartDateTime() : COleDateTime(1998, 1, 1, 0, 0, 0);
    COleDateTime time;
    if (!time.ParseDateTime(timeText.c_str())) {
        if (invalidWhenUnparsed) {
            COleDateTime never;
            never.SetStatus(COleDateTime::invalid);
            return never;
        }
        // The zero day of COleDateTime; only its 00:00:00 is used below.
        time = COleDateTime(1899, 12, 30, 0, 0, 0);
    }
    return COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), time.GetHour(), time.GetMinute(),
                        time.GetSecond());
}

BOOL CGLInTrack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // The due berths first: a release calls out to the berth, which may report back at once.
    std::vector<CString> due;
    // Names are collected, not pointers, because a release can change or remove pending records.
    // The second loop looks each one up again. An entry armed during that loop waits for the next
    // step, so a berth gets at most one release per step.
    for (auto& [name, pending] : m_pending)
        if (pending->m_nIndex >= 0 && IsTimeReached(pending->m_dtRelease)) due.push_back(name);
    for (const CString& name : due)
        if (CInTrackPending* pending = GetPending(name); pending && pending->m_nIndex >= 0) ReleaseEntry(name, pending);
    return 1;
}

// ---- Timetable ---------------------------------------------------------------------------------

CObArray* CGLInTrack::GetSchedule(const CString& berth) {
    CObject* array = nullptr;
    return m_mapSchedule.Lookup(berth.c_str(), array) && array ? &Entries(array) : nullptr;
}

CInTrackScheduleInfo* CGLInTrack::GetEntry(const CString& berth, int index) {
    CObArray* entries = GetSchedule(berth);
    // An index of -1 gives null, so callers can pass a pending record's index without testing it
    // first.
    if (!entries || index < 0 || index >= entries->GetSize()) return nullptr;
    return static_cast<CInTrackScheduleInfo*>(entries->GetAt(index));
}

CInTrackPending* CGLInTrack::GetPending(const CString& berth) {
    auto it = m_pending.find(berth);
    return it == m_pending.end() ? nullptr : it->second.get();
}

CObArray& CGLInTrack::ScheduleFor(const CString& name) {
    // An existing timetable is returned as it is, so calling this for a berth that already has one
    // loses nothing.
    if (CObArray* entries = GetSchedule(name)) return *entries;
    auto* array = new CObArrayObject;
    m_mapSchedule.SetAt(name.c_str(), array);
    return array->m_objects;
}

CInTrackPending& CGLInTrack::PendingFor(const CString& name) {
    std::unique_ptr<CInTrackPending>& slot = m_pending[name];
    // A new record starts with index -1, meaning nothing is armed, until the caller fills it in.
    if (!slot) slot = std::make_unique<CInTrackPending>();
    return *slot;
}

CStringList CGLInTrack::LinkedNames() {
    CStringList names{10};
    for (POSITION pos = FindControlLink1(kPort); pos;)
        if (CGLElement* e = GetNextControlLinkElement(kPort, pos)) names.AddTail(e->GetName());
    return names;
}

BOOL CGLInTrack::IsLinkedTarget(const CString& name) {
    for (const CString& linked : LinkedNames())
        if (linked == name) return TRUE;
    return FALSE;
}

void CGLInTrack::SplitEntryPath(const CString& path, CInTrackScheduleInfo& entry) {
    CString folder, name, extension;
    SplitFilePath(path, folder, name, extension);
    // The folder is kept without its closing separator, whichever of the two it is.
    if (folder.Right(1) == "\\" || folder.Right(1) == "/") folder = folder.Left(folder.GetLength() - 1);
    entry.m_strFileName = name + extension;
    entry.m_strFolder = folder;
}

void CGLInTrack::AddScheduleEntry(COleDateTime time, const CString& filePath, CString berth) {
    if (!IsLinkedTarget(berth)) return;
    auto* entry = new CInTrackScheduleInfo;
    SplitEntryPath(filePath, *entry);
    // Written in a form that StartDateAt can parse again when the entry is armed.
    entry->m_strTimeText = time.Format("%H:%M:%S");
    entry->m_strDateText = time.Format("%m/%d/%Y");
    // Entries play in array order, not in time order. A 09:00 entry added after a 10:00 one waits
    // until that truck is finished and is then due at once, as its time has passed.
    ScheduleFor(berth).Add(entry);
    RebuildPending();
}

void CGLInTrack::EditSchedule() {
    // Done first so that the dialog offers every linked berth, including those without entries,
    // and none that has been unlinked.
    SyncWithLinks();
    CArrivalScheduleDlg dlg;
    dlg.CopyScheduleFrom(m_mapSchedule);
    if (dlg.DoModal() == IDOK) {
        ClearArrivalScheduleMap();
        dlg.CopyScheduleTo(m_mapSchedule);
    }
    // Needed after Cancel as well, since the synchronisation above may already have added or
    // dropped berths. After OK the old entries are deleted, so pointers to them must not be kept
    // across this call.
    RebuildPending();
}

void CGLInTrack::RebuildPending() {
    ClearPending();
    ForEachMapEntry(m_mapSchedule, [this](const CString& name, CObject* array) {
        if (!array) return;
        CObArray& entries = Entries(array);
        for (int i = 0; i < entries.GetSize(); ++i) {
            auto* entry = static_cast<CInTrackScheduleInfo*>(entries[i]);
            // An arrived entry stays in play because its source has yet to report it finished;
            // finished and failed ones are passed over. With the states finished, error, waiting,
            // index 2 is armed. A berth with no open entry gets no pending record at all.
            if (entry->m_nState != CInTrackScheduleInfo::kWaiting && entry->m_nState != CInTrackScheduleInfo::kArrived)
                continue;
            CInTrackPending& pending = PendingFor(name);
            pending.m_nIndex = i;
            pending.m_strTime = entry->m_strTimeText;
            pending.m_dtRelease = StartDateAt(entry->m_strTimeText, false);
            break;
        }
    });
}

void CGLInTrack::ReleaseEntry(const CString& berth, CInTrackPending* pending) {
    CInTrackScheduleInfo* entry = GetEntry(berth, pending->m_nIndex);
    // An arrived entry stays pending with its time reached, so UpdateStep comes here again on each
    // step; this test keeps the truck from being loaded twice.
    if (!entry || entry->m_nState != CInTrackScheduleInfo::kWaiting) return;
    CGLElement* element = m_pDocument ? m_pDocument->FindElementByName(berth) : nullptr;
    // A berth of another kind, or one not found by name, has no file to load, but its entry still
    // counts as arrived below.
    auto* source = DynamicDownCast<CGLSpecialPartSource>(element);
    if (source) {
        // The source may report the truck finished (or failed) before it answers.
        if (!source->LoadTruckFile(entry->m_strFolder + "\\" + entry->m_strFileName)) {
            // The pending record keeps pointing at the failed entry, which is neither released nor
            // finished from then on; RebuildPending is what moves the berth past it.
            entry->m_nState = CInTrackScheduleInfo::kError;
            SetBrighten(0);
            return;
        }
    }
    entry->m_nState = CInTrackScheduleInfo::kArrived;
    SetBrighten(1);
    // A truck that brought no carton is unloaded at once: no last carton will report it.
    if (source && !source->HasWaitingLoads()) OnSourceFinished(source);
}

void CGLInTrack::ArmNextEntry(CObArray& entries, CInTrackPending& pending, bool timeFromText) {
    // With three entries, index 0 moves on to 1, while index 2 is the last and becomes -1, which
    // UpdateStep skips. The record itself stays in the map.
    if (pending.m_nIndex >= entries.GetSize() - 1) {
        pending.m_nIndex = -1;
        return;
    }
    ++pending.m_nIndex;
    auto* next = static_cast<CInTrackScheduleInfo*>(entries[pending.m_nIndex]);
    if (timeFromText) {
        pending.m_strTime = next->m_strTimeText;
        // Unlike RebuildPending, this asks for an invalid time when the text cannot be parsed, so
        // such an entry is held back instead of falling due at midnight.
        pending.m_dtRelease = StartDateAt(next->m_strTimeText, true);
    } else {
        // Takes the date-time stored in the entry and leaves the pending time text as it was.
        pending.m_dtRelease = next->m_dtRelease;
    }
}

void CGLInTrack::OnSourceFinished(CGLElement* element) {
    if (!element) return;
    const CString name = element->GetName();
    CInTrackPending* pending = GetPending(name);
    CObArray* entries = GetSchedule(name);
    // The berth is known only by its element name, so a report from an element without a timetable
    // or a pending record is ignored.
    if (!pending || !entries) return;
    CInTrackScheduleInfo* entry = GetEntry(name, pending->m_nIndex);
    // Waiting is accepted as well as arrived because the source can report from inside
    // LoadTruckFile, before ReleaseEntry has marked the arrival. An entry already finished or
    // failed is left alone, so a repeated report does not skip a truck.
    if (!entry || (entry->m_nState != CInTrackScheduleInfo::kWaiting && entry->m_nState != CInTrackScheduleInfo::kArrived))
        return;
    entry->m_nState = CInTrackScheduleInfo::kFinished;
    SetBrighten(0);
    ArmNextEntry(*entries, *pending, true);
}

void CGLInTrack::SyncWithLinks() {
    CStringList linked = LinkedNames();
    for (const CString& name : linked) ScheduleFor(name);
    // Names are only noted during the walk and removed afterwards, since taking keys out of the
    // map while iterating over it would upset the iteration.
    std::vector<CString> gone;
    ForEachMapEntry(m_mapSchedule, [&](const CString& name, CObject*) {
        if (!linked.Find(name)) gone.push_back(name);
    });
    CObject* array = nullptr;
    for (const CString& g : gone) {
        // The array pointer must be fetched before the key goes, as the map holds the only path to
        // it.
        m_mapSchedule.Lookup(g.c_str(), array);
        m_mapSchedule.RemoveKey(g.c_str());
        DeleteScheduleArray(array);
        // Without this the berth would keep an index into an array that no longer exists.
        m_pending.erase(g);
    }
}

void CGLInTrack::ResetArrivalStates() {
    SetBrighten(0);
    ForEachMapEntry(m_mapSchedule, [](const CString&, CObject* array) {
        if (!array) return;
        CObArray& entries = Entries(array);
        // Zero is the waiting state, and finished and failed entries are set back to it too.
        for (int i = 0; i < entries.GetSize(); ++i) static_cast<CInTrackScheduleInfo*>(entries[i])->m_nState = 0;
    });
    // Has to follow the state changes, because the armed entry is chosen by state. A berth whose
    // three entries were all finished starts again at index 0.
    RebuildPending();
}

void CGLInTrack::ClearPending() { m_pending.clear(); }

void CGLInTrack::ClearLegacyList() {
    // The list holds bare pointers, so the records are deleted first and the list emptied straight
    // after, leaving none that dangles.
    for (CObject* o : m_lstLegacy) delete o;
    m_lstLegacy.RemoveAll();
}

// The leading colons select the free function; without them the name would resolve to this member,
// which takes no argument.
void CGLInTrack::ClearArrivalScheduleMap() { ::ClearArrivalScheduleMap(m_mapSchedule); }

void NotifyInTrack(CGLElement* element) {
    if (!element) return;
    // The in-tracks are gathered before any is told, because finishing an entry runs code that
    // should not meet a half-walked link list. Each in-track then looks the element up by name in
    // its own timetable.
    std::vector<CGLInTrack*> tracks;
    for (POSITION pos = element->FindControlLink2(CGLInTrack::kPort); pos;) {
        CGLElement* linked = element->GetNextControlLinkElement(CGLInTrack::kPort, pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLInTrack))) tracks.push_back(static_cast<CGLInTrack*>(linked));
    }
    for (CGLInTrack* track : tracks) track->OnSourceFinished(element);
}
