// The case-supply requester: batch start, requests for the chutes' pack stations, the step that
// retries waiting requests and reports served chutes, its record, sheet, drawing and defaults.
#include "logic/jobs/GLCaseSupplyRequester.h"

#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

// Turns a starting batch into requests for empty cases and follows each until its chute is served.
// OnBatchStarted filters on the batch file's title and calls MakeRequests, which either hands a
// request to the job manager or queues it when the area has no room. UpdateStep then retries the
// queue and reports chutes whose station holds a load. Three pieces of state tie this together:
// the outstanding count, the map of requested chutes and the owned list of waiting requests. A
// count of zero lets the element sleep, so a new batch has to wake it.
KX_IMPLEMENT_SERIAL(CGLCaseSupplyRequester, CGLElement, 1)

namespace {

// A static object, so the creation function is registered during program start-up, before anything
// can ask for this device.
const AddDeviceOperation kAddCaseSupplyRequester(33285, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLCaseSupplyRequester(p.x, p.y, p.z, p.name, p.number, p.document);
});

// The numbers and keys must match those passed in EditProperties: the 11681 row, for example,
// belongs to the working area field. 839 and 840 are used there by number alone, for the dialog
// and its page.
const StringTableEntry kSheetStrings[] = {
    {839, "", "空箱供给要求设备 参数"},
    {840, "", "空箱供给要求设备"},
    {154, "IDS_WORK_TYPE", "作业类型"},
    {11681, "IDS_WORKING_AREA", "作业区域"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11483, "IDS_COLOR", "颜色"},
    {11587, "IDS_COLOR2", "颜色2"},
};
const StringTableRegistrar kRegisterSheetStrings(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1 };

// The first element of the class among the links of the list under the name.
template <class T>
T* FirstLinkedOfClass(CObList& links, const CString& name) {
    // A link with the right name but an element of another class does not end the search; the loop
    // goes on to the next link.
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (T* found = DynamicDownCast<T>(link->m_pElement)) return found;
    }
    return nullptr;
}

// The elements of the class linked under the name in the element's own list, in link order.
template <class T>
std::vector<T*> LinkedOfClass(CGLElement* element, const CString& name) {
    // The result is a separate vector, so callers can act on the elements without walking the live
    // link list.
    std::vector<T*> found;
    for (CObject* o : element->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name) continue;
        if (T* e = DynamicDownCast<T>(link->m_pElement)) found.push_back(e);
    }
    return found;
}

// A place of the area's default size, reserved by a marked placeholder: false without room.
bool ReserveSpace(CGLKarioki* area) { return area->ReservePlace(nullptr, FALSE, FALSE, 0.0f, 0.0f, 0.0f) != 0; }

} // namespace

// The qualified call states what happens during construction anyway: an Init overridden in a
// derived class does not run from here.
CGLCaseSupplyRequester::CGLCaseSupplyRequester() { CGLCaseSupplyRequester::Init(); }

CGLCaseSupplyRequester::CGLCaseSupplyRequester(float x, float y, float z, CString name, int number,
                                               CKorvexDoc* document) {
    // Init goes first because it sets built-in values and may load stored defaults. The position,
    // number and name given by the caller are applied afterwards and so cannot be overwritten by
    // it.
    CGLCaseSupplyRequester::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
}

CGLCaseSupplyRequester::~CGLCaseSupplyRequester() { DeletePendingRequests(); }

// The list owns its requests, so whatever is still queued is deleted here. Requests already given
// to the job manager have left the list and are not touched.
void CGLCaseSupplyRequester::DeletePendingRequests() {
    while (!m_listPendingRequests.IsEmpty()) delete m_listPendingRequests.RemoveHead();
}

int CGLCaseSupplyRequester::Init() {
    SetColor1(0.3f, 0.2f, 0.6f);
    SetColor2(0.3f, 0.5f, 0.6f);
    SetColor3(0.5f, 0.6f, 0.6f);
    m_nArchiveVersion = kArchiveVersion;
    m_nOutstandingRequests = 0;
    SetDimensions(0.6f, 0.6f, 0.6f);
    SetEntrySpace(0.6f);
    m_mapRequestedChutes.RemoveAll();
    // Stored defaults are read last so that they replace the built-in values above. Holding Ctrl
    // while creating the element keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) ExchangeDefaults(0);
    return 0;
}

BOOL CGLCaseSupplyRequester::Reset() {
    CGLElement::Reset();
    DeletePendingRequests();
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------------

void CGLCaseSupplyRequester::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // The local version starts at the current number, which is what gets written. On loading,
    // RecordInt replaces it with the record's number, and the tests below read only the fields
    // that record has: version 2, for example, has the count but neither map nor queue. The member
    // keeps the current number.
    int version = m_nArchiveVersion = kArchiveVersion;
    RecordInt(ar, version);
    RecordString(ar, m_strWorkType);
    RecordString(ar, m_strWorkingArea);
    if (version > 1) RecordInt(ar, m_nOutstandingRequests);
    if (version > 2) {
        // Emptied before loading, so entries from the earlier state do not mix with the loaded
        // ones.
        if (ar.IsLoading()) m_mapRequestedChutes.RemoveAll();
        SerializeStringToStringMap(ar, m_mapRequestedChutes);
    }
    if (version >= 4) {
        // Waiting requests are owned, so they are deleted before the list is filled from the
        // record.
        if (ar.IsLoading()) DeletePendingRequests();
        SerializeObList(ar, m_listPendingRequests, RUNTIME_CLASS(CJobInfo));
    }
}

// ---- Batch start and requests ---------------------------------------------------------------------------

bool CGLCaseSupplyRequester::OnBatchStarted(CObList& records, int* count, CString batchNo, const char* path,
                                            CString /*text*/) {
    // Cleared before any test, so a batch that is turned down also leaves the count at zero and
    // the next step puts the element to sleep.
    m_nOutstandingRequests = 0;
    CString folder, fileName, title, area, workType, processId;
    // A null path is treated as an empty one instead of being passed to the CString constructor.
    SplitPath(path ? CString(path) : CString(), folder, fileName);
    if (!ParseBatchFileTitle(fileName, title, area, workType, processId)) return false;
    // The file's area passes when it equals the own area, when it is "nn", or when no own area is
    // set. With own area "A", a file for "B" is refused and one for "nn" is accepted. The work
    // type test below has no such wildcard.
    if (!(area == m_strWorkingArea || area == "nn" || m_strWorkingArea.IsEmpty())) return false;
    if (!(workType == m_strWorkType || m_strWorkType.IsEmpty())) return false;
    MakeRequests(records, batchNo);
    if (count) *count = m_nOutstandingRequests;
    // UpdateStep falls asleep at a count of zero. Without this call the waiting requests would not
    // be retried nor served chutes reported.
    WakeUp();
    return true;
}

void CGLCaseSupplyRequester::MakeRequests(CObList& records, CString batchNo) {
    CGLElement* manager = FindJobManagerLink("JobRequestConnect1");
    if (!manager) return;
    // Entries of the previous batch are dropped, so a load standing at a station is not reported
    // for a chute that this batch did not request.
    m_mapRequestedChutes.RemoveAll();
    CGLKVTSorterController* controller = FindSorterController();
    if (!controller) return;
    // Batch numbers are compared as integers, so "007" and "7" are the same batch, while chute
    // numbers below must match as text. Text that does not start with a number counts as 0.
    const int batch = std::atoi(batchNo.c_str());
    for (CGLKarioki* area : LinkedOfClass<CGLKarioki>(this, "ControlConnect1")) {
        const CString chute = area->GetJobText();
        bool listed = false;
        for (CObject* o : records) {
            auto* record = static_cast<CMessage*>(o);
            if (std::atoi(record->GetString("BatchNo").c_str()) == batch && record->GetString("ChuteNo") == chute) {
                listed = true;
                break;
            }
        }
        if (!listed) continue;
        // The place is reserved before the request goes out, so that it is already held while the
        // case is on its way.
        const bool room = ReserveSpace(area);
        auto* request = new CJobInfo(area, area, area->GetName().c_str(), CString(), 1, area->GetName(), 0, chute);
        // Decides who holds the request: the manager when a place was reserved, otherwise the
        // pending list. Only the first case enters the chute in the map, since UpdateStep treats a
        // mapped chute as awaiting its case.
        if (room) {
            manager->ReceiveJobRequest(request, 0);
            m_mapRequestedChutes.SetAt(chute, kJobRequested);
        } else {
            m_listPendingRequests.AddTail(request);
        }
        controller->MarkChuteRequested(chute);
        // Waiting requests count too. With three matching areas, one of them full, the count is 3,
        // the map has gained two chutes and the queue one request.
        ++m_nOutstandingRequests;
    }
}

CGLKVTSorterController* CGLCaseSupplyRequester::FindSorterController() {
    if (auto* own = FirstLinkedOfClass<CGLKVTSorterController>(GetControlLinks1(), "ControlConnect7")) return own;
    return FirstLinkedOfClass<CGLKVTSorterController>(GetControlLinks2(), "ControlConnect7");
}

void CGLCaseSupplyRequester::RetryPendingRequests() {
    // Without a job manager the requests wait for one.
    CGLElement* manager = FindJobManagerLink("JobRequestConnect1");
    // The document is needed to look up the stations by name.
    if (!manager || !m_pDocument) return;
    for (POSITION pos = m_listPendingRequests.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves on, so the current entry can be removed
        // without losing the place in the list.
        const POSITION at = pos;
        auto* request = static_cast<CJobInfo*>(m_listPendingRequests.GetNext(pos));
        // A requester that is no pack station, or one without its terminal, keeps its request.
        auto* station = DynamicDownCast<CGLKVTPackStation>(m_pDocument->FindElementByName(request->m_strRequestDeviceName));
        CGLKVTTerminal* terminal = station ? station->FindTerminal() : nullptr;
        // The terminal is tested first. Reserving before that would leave a placeholder in the
        // station each step for a request that cannot be sent yet.
        if (!terminal || !ReserveSpace(station)) continue;
        // Taken off the list before it is handed over; otherwise DeletePendingRequests would later
        // delete a request that the manager has received.
        m_listPendingRequests.RemoveAt(at);
        manager->ReceiveJobRequest(request, 0);
        // The key is the terminal's chute number, the same one UpdateStep looks up when it checks
        // whether the station has been served.
        m_mapRequestedChutes.SetAt(terminal->GetChuteNo(), kJobRequested);
    }
}

// ---- Step -----------------------------------------------------------------------------------------------

BOOL CGLCaseSupplyRequester::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Tested at the top, so the step that reports the last chute still finishes normally and the
    // element falls asleep on the following one.
    if (m_nOutstandingRequests == 0) {
        FallAsleep();
        return 1;
    }
    if (!m_listPendingRequests.IsEmpty()) RetryPendingRequests();
    // A served chute is reported once a controller is linked; until then it stays requested.
    CGLKVTSorterController* controller = FindSorterController();
    int served = 0;
    for (CGLKVTPackStation* station : LinkedOfClass<CGLKVTPackStation>(this, "ControlConnect1")) {
        // A load at the station serves the chute (the station counts no reserving placeholder).
        if (station->GetLoadCount() <= 0) continue;
        CGLKVTTerminal* terminal = station->FindTerminal();
        if (!terminal || !controller) continue;
        const CString chute = terminal->GetChuteNo();
        CString status;
        // Only chutes whose request has reached the manager qualify. A load at a station whose
        // request is still queued is not reported.
        if (!m_mapRequestedChutes.Lookup(chute, status) || status != kJobRequested) continue;
        controller->MarkChuteFinished(chute);
        // The key is removed at once, so a load that stays at the station is not counted again in
        // the next step.
        m_mapRequestedChutes.RemoveKey(chute);
        ++served;
    }
    // The count falls by the chutes reported in this step: 3 outstanding and 2 served leave 1, and
    // the element stays awake.
    m_nOutstandingRequests -= served;
    return 1;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void CGLCaseSupplyRequester::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    int drawChildren = 1;
    // The prologue leaves a matrix pushed, which the last glPopMatrix of this method takes off
    // again. An early return between the two would unbalance the stack.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    glLoadName(GLuint(GetElementNumber()));
    if (drawChildren) {
        glPushMatrix();
        // Children stand on top of the body, so their origin is raised by its full height.
        glTranslatef(0.0f, m_fHeight, 0.0f);
        for (CObject* o : m_lstChildren) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
        glPopMatrix();
        glLoadName(GLuint(GetElementNumber()));  // the body is not picked as the last load
    }
    if (drawBody) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The body is two stacked boxes, each half the height, the upper one a third as long and
        // wide. At the initial size of 0.6 that is 0.6 by 0.6 below and 0.2 by 0.2 above, both 0.3
        // high.
        DrawFloorBox(m_fLength, m_fHeight / 2.0f, m_fWidth, solid);
        glTranslatef(0.0f, m_fHeight / 2.0f, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFloorBox(m_fLength * 0.33333334f, m_fHeight / 2.0f, m_fWidth * 0.33333334f, solid);
    }
    glPopMatrix();
}

// ---- Sheet, parameter lists, pop-up ---------------------------------------------------------------------

int CGLCaseSupplyRequester::EditProperties() {
    // A sheet that is already open is brought forward instead of creating a second one for the
    // same element.
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog(LoadUiString(839));
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPageClassId(840, "OK");
    b.ShowSwitch();
    b.SetParameter9(11681, "IDS_WORKING_AREA", &m_strWorkingArea);
    b.SetParameter10(154, "IDS_WORK_TYPE", &m_strWorkType);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    // The sheet is modeless, so this method returns while it is still open. That is why the dialog
    // and its builder are kept in members and not as locals.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLCaseSupplyRequester::BuildParameterList(CPtrList* list) {
    using C = CGLCaseSupplyRequester;
    CGLElement::BuildParameterList(list);
    // The third colour is set in Init but Draw uses only the first two, so it is not offered as a
    // parameter.
    RemoveColor3Parameters(list);
    AddStringParameter(list, "WorkingArea", &C::GetWorkingArea, &C::SetWorkingArea);
    AddStringParameter(list, "WorkType", &C::GetWorkType, &C::SetWorkType);
}

void CGLCaseSupplyRequester::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Color3", "Form"}) RemoveParameter(list, name);
}

void CGLCaseSupplyRequester::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

// ---- Settings-file defaults ------------------------------------------------------------------------------

double CGLCaseSupplyRequester::ParseFloat(CString text) { return std::atof(text.c_str()); }

CString CGLCaseSupplyRequester::FormatFloat(float value) { return FormatProfileFloat(value); }

// Passes both directions as callbacks; SyncDefaultSection runs them with the file path. The reader
// and writer are virtual, but during construction, when Init calls this, the versions of this
// class are used.
void CGLCaseSupplyRequester::ExchangeDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultsToIni(kDefaultsSection, path.c_str()); },
        [this](const CString& path) { ReadDefaultsFromIni(kDefaultsSection, path.c_str()); });
}

// Differs from the reader only in the direction flag. Both use the same key table, so what is
// written is read back under the same names.
void CGLCaseSupplyRequester::WriteDefaultsToIni(const char* section, const char* path) {
    ProfileSyncTableKeys({section, path, true}, this);
}

void CGLCaseSupplyRequester::ReadDefaultsFromIni(const char* section, const char* path) {
    ProfileSyncTableKeys({section, path, false}, this);
}
