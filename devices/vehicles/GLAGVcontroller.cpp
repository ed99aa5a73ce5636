/*
 * Keeps transport orders for loads and moves each one through four lists: waiting, assigned, in
 * transit and arrived. AddWork starts an order, the step releases it once its destination has a
 * free reservation, TakeWork puts it in transit when a car claims the load, and MarkWorkArrived
 * and RemoveWorkFor finish it. Orders refer to sections and loads by name, and the lists own the
 * order objects. Changes from outside wake the controller, which sleeps when a step has nothing
 * more to do.
 */
#include "devices/vehicles/GLAGVcontroller.h"

#include <GL/gl.h>

#include <memory>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DrawingView.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLAGVcontroller, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/vehicles/AGVControllerSheetStrings.inc"
};
// The registrar is a static object, so the table is handed over during static initialisation,
// before a sheet can ask for its strings.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

CMessage* WorkAt(CObject* o) { return static_cast<CMessage*>(o); }

bool Names(CMessage* work, const char* parameter, const CString& text) { return work->GetString(parameter) == text; }

// Takes the entry at pos off the list and deletes it.
void DeleteWorkAt(CObList& list, POSITION pos) {
    // The pointer is taken before RemoveAt, which ends the life of the position. The work itself
    // is deleted when the function returns.
    std::unique_ptr<CMessage> gone(WorkAt(list.GetAt(pos)));
    list.RemoveAt(pos);
}

// Moves the entry at pos to the end of the other list.
void MoveWorkAt(CObList& from, POSITION pos, CObList& to) {
    CObject* work = from.GetAt(pos);
    from.RemoveAt(pos);
    to.AddTail(work);
}

void DeleteWorkList(CObList& list) {
    while (!list.IsEmpty()) std::unique_ptr<CMessage> gone(WorkAt(list.RemoveHead()));
}

}  // namespace

// The qualified call names this class's Init explicitly; a virtual call from a constructor would
// not reach a derived override either.
CGLAGVcontroller::CGLAGVcontroller() { CGLAGVcontroller::Init(); }

CGLAGVcontroller::~CGLAGVcontroller() { DeleteAllWork(); }

int CGLAGVcontroller::Init() {
    m_nReserveCount = 1;
    m_nCarPowerMode = 0;
    m_nDeliveringLogic = 0;
    m_nAGVVersion = kRecordVersion;
    SetDimensions(0.3f, 0.3f, 0.8f);
    m_fColor1R = 0.3f, m_fColor1G = 0.3f, m_fColor1B = 0.5f;
    // The connection point sits half-way up.
    m_fOffsetX = 0.0f, m_fOffsetY = m_fHeight / 2.0f, m_fOffsetZ = 0.0f;
    // Holding Ctrl while the element is created keeps the built-in values above instead of reading
    // the stored defaults.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLAGVcontroller::DeleteAllWork() {
    for (CObList* list : {&m_lstWaitingWork, &m_lstAssignedWork, &m_lstTransitWork, &m_lstArrivedWork})
        DeleteWorkList(*list);
}

BOOL CGLAGVcontroller::Reset() {
    // The orders are dropped for good, and the wake-up lets the next step switch the car power to
    // match the empty lists.
    DeleteAllWork();
    WakeUp();
    return 1;
}

// ---- Work ----------------------------------------------------------------------------------------

void CGLAGVcontroller::AddWork(CGLElement* requester, CGLElement* load) {
    if (!requester || !load) return;
    auto work = std::make_unique<CMessage>();
    // The names and the destination are copied as text at this moment. A later rename or a new
    // destination on the load does not change the order, and lookups by the new name will not find
    // it.
    work->SetString(kInputDeviceName, requester->GetName());
    work->SetString(kWorkName, load->GetName());
    work->SetString(kDestinationName, load->GetDestination());
    m_lstWaitingWork.AddTail(work.release());
    WakeUp();
}

void CGLAGVcontroller::RemoveWork(CGLElement* load) {
    if (!load) return;
    const CString name = load->GetName();
    // The load may have orders at any stage and more than one of them, so all four lists are
    // searched to their ends.
    for (CObList* list : {&m_lstWaitingWork, &m_lstAssignedWork, &m_lstTransitWork, &m_lstArrivedWork})
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            // GetNext moves pos on before the entry is deleted, so the loop never continues from a
            // removed position.
            POSITION at = pos;
            if (Names(WorkAt(list->GetNext(pos)), kWorkName, name)) DeleteWorkAt(*list, at);
        }
    WakeUp();
}

void CGLAGVcontroller::MarkWorkArrived(CGLElement* section, CGLElement* load) {
    if (!section || !load) return;
    for (POSITION pos = m_lstTransitWork.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CMessage* work = WorkAt(m_lstTransitWork.GetNext(pos));
        // Both the destination and the load must match. Only the first such order moves, and a
        // report that matches nothing changes no list and wakes nobody.
        if (Names(work, kDestinationName, section->GetName()) && Names(work, kWorkName, load->GetName())) {
            MoveWorkAt(m_lstTransitWork, at, m_lstArrivedWork);
            WakeUp();
            return;
        }
    }
}

void CGLAGVcontroller::RemoveWorkFor(CGLElement* section, CGLElement* load) {
    if (!section || !load) return;
    for (POSITION pos = m_lstArrivedWork.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CMessage* work = WorkAt(m_lstArrivedWork.GetNext(pos));
        if (Names(work, kDestinationName, section->GetName()) && Names(work, kWorkName, load->GetName()))
            DeleteWorkAt(m_lstArrivedWork, at);
        load->SetAGVRequestFlags(0);
    }
    // An order taken off the arrived list frees a reservation, so the controller must wake to
    // release a work that waited for it.
    WakeUp();
}

bool CGLAGVcontroller::TakeWork(CGLElement* load) {
    // A claimed load is refused, so a second car cannot take another order for it while the flag
    // is set.
    if (!load || (load->GetAGVRequestFlags() & kClaimedFlag)) return false;
    const CString name = load->GetName();
    // Mode 0 serves strictly in order: only the head of the assigned list can be taken. With loads
    // A and B assigned, a request for B fails in mode 0, while mode 1 searches the list and puts B
    // in transit ahead of A. Other modes take nothing.
    if (m_nDeliveringLogic == 0) {
        if (m_lstAssignedWork.IsEmpty() || !Names(WorkAt(m_lstAssignedWork.GetHead()), kWorkName, name)) return false;
        MoveWorkAt(m_lstAssignedWork, m_lstAssignedWork.GetHeadPosition(), m_lstTransitWork);
        return true;
    }
    if (m_nDeliveringLogic != 1) return false;
    for (POSITION pos = m_lstAssignedWork.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (Names(WorkAt(m_lstAssignedWork.GetNext(pos)), kWorkName, name)) {
            MoveWorkAt(m_lstAssignedWork, at, m_lstTransitWork);
            return true;
        }
    }
    return false;
}

int CGLAGVcontroller::CountReservations(const CString& destination) {
    int count = 0;
    // Waiting orders hold no reservation yet. Arrived ones still do, because the load occupies its
    // destination until RemoveWorkFor closes the order.
    for (CObList* list : {&m_lstAssignedWork, &m_lstTransitWork, &m_lstArrivedWork})
        for (CObject* o : *list)
            if (Names(WorkAt(o), kDestinationName, destination)) ++count;
    return count;
}

bool CGLAGVcontroller::HasOpenWork() {
    // Arrived orders do not count as open: they need no car any more, so they neither ask for
    // power nor brighten the controller.
    return !m_lstWaitingWork.IsEmpty() || !m_lstAssignedWork.IsEmpty() || !m_lstTransitWork.IsEmpty();
}

CGLElement* CGLAGVcontroller::FindAttachedByName(const CString& name) {
    // The whole link list is searched for the first port before the second, so a "ControlConnect1"
    // element wins over one of the same name on "ControlConnect2".
    for (const char* port : {"ControlConnect1", "ControlConnect2"})
        for (CObject* o : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_strConnectionName == port && link->m_pElement && link->m_pElement->GetName() == name)
                return link->m_pElement;
        }
    return nullptr;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLAGVcontroller::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Only mode 0 switches power, and it repeats the request at each step, so devices on the port
    // follow the lists without a separate notice.
    if (m_nCarPowerMode == 0) RequestCarPower();
    ReleaseWaitingWork();
    // Nothing left to release and no power to keep switched: the next report, link or edit wakes
    // the controller.
    if (!source && m_lstWaitingWork.IsEmpty() && (m_nCarPowerMode != 0 || !FindControlLink1("ControlConnect3")))
        FallAsleep();
    return 1;
}

void CGLAGVcontroller::RequestCarPower() {
    // The same answer goes to every device on the port: 1 while an order is waiting, assigned or
    // in transit, otherwise 0.
    const int on = HasOpenWork() ? 1 : 0;
    const CString port = "ControlConnect3";
    for (POSITION pos = FindControlLink1(port); pos;)
        if (CGLElement* device = GetNextControlLinkElement(port, pos)) device->RequestPower(on);
}

void CGLAGVcontroller::ReleaseWaitingWork() {
    for (POSITION pos = m_lstWaitingWork.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CMessage* work = WorkAt(m_lstWaitingWork.GetNext(pos));
        const CString destination = work->GetString(kDestinationName);
        // An order whose destination is not an attached output section stays waiting and is tried
        // again at later steps. Linking that section later is enough to release it.
        if (!DynamicDownCast<CGLOutputSection>(FindAttachedByName(destination))) continue;
        // With a reserve count of 1 and two orders for the same section, the first is released and
        // the second then counts 1 reservation and waits. The loop goes on rather than stopping,
        // so orders for other sections can pass a blocked one.
        if (CountReservations(destination) >= m_nReserveCount) continue;
        const CString input = work->GetString(kInputDeviceName);
        // The track receives the name of the input section, since a car must first go there to
        // fetch the load. If the section does not lie on a car track, the order is assigned all
        // the same.
        if (auto* section = DynamicDownCast<CGLInputSection>(FindAttachedByName(input)))
            if (auto* track = DynamicDownCast<CGLCarTrackBase>(section->GetParent())) track->AddDestination(input);
        // The move happens inside the loop, so the count for the next waiting order already
        // includes this one.
        MoveWorkAt(m_lstWaitingWork, at, m_lstAssignedWork);
    }
}

// ---- Record --------------------------------------------------------------------------------------

void CGLAGVcontroller::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nAGVVersion) << int32_t(m_nCarPowerMode) << int32_t(m_nDeliveringLogic)
           << int32_t(m_nReserveCount);
    } else {
        // Fields absent from an old record keep their present values: version 1 sets neither the
        // delivering logic nor the reserve count, and version 2 lacks only the latter.
        const int32_t version = ReadRecordInt(ar);  // only gates the fields below
        m_nCarPowerMode = ReadRecordInt(ar);
        if (version > 1) m_nDeliveringLogic = ReadRecordInt(ar);
        if (version >= 3) m_nReserveCount = ReadRecordInt(ar);
        // The present orders are owned by the lists and must be deleted before the stored ones are
        // read into them.
        DeleteAllWork();
    }
    // This loop serves both saving and loading, so the order of the lists is part of the file
    // format.
    for (CObList* list : {&m_lstWaitingWork, &m_lstAssignedWork, &m_lstTransitWork, &m_lstArrivedWork})
        SerializeOwnedObList(ar, *list, RUNTIME_CLASS(CMessage));
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLAGVcontroller::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
}

float CGLAGVcontroller::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLAGVcontroller::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLAGVcontroller::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kIniSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kIniSection, path); });
}

// One function names the keys for both directions, so what is written and what is read cannot
// drift apart. The main colour is the only default kept.
void CGLAGVcontroller::SyncDefaultKeys(const ProfileTarget& t) { ProfileSyncColor1(t, this); }

void CGLAGVcontroller::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLAGVcontroller::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLAGVcontroller::Draw(DrawingView* view, int showAll, int solid) {
    SetBrighten(HasOpenWork() ? 1 : 0);
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The frame is captured before the translation below, so it describes the element's own
        // placement without the half-height lift.
        if (IsSelected() || IsModified()) {
            SetModified(0);
            if (view) m_localMatrix.Capture(view->GetCameraMatrices());
            else CaptureElementWorldFrame(m_localMatrix, this);
        }
        // The element number goes on the OpenGL name stack, which lets selection hits be traced
        // back to this element.
        glLoadName(GLuint(GetElementNumber()));
        glTranslatef(0.0f, m_fHeight / 2.0f, 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
        DrawWedge(m_fLength, m_fHeight * 0.4f, m_fWidth, solid);
    }
    // The pop stands outside the test because the matrix has to be restored even when the prologue
    // decides that nothing is drawn.
    glPopMatrix();
}

void CGLAGVcontroller::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLAGVcontroller::ApplyProperties() {
    SetModified(1);  // the frame is captured again at the next drawing
    return 1;
}

int CGLAGVcontroller::EditProperties() {
    return OpenElementSheet(this, "AGV Controller", "AGV Controller", [this](CParameterSheetBuilder& b) {
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        // The sheet gets the addresses of the members, so this limit is the very value
        // ReleaseWaitingWork compares with. At 0 or below no order would ever be released.
        b.SetParameter1(12051, "IDS_OUTPUT_RESERVE_COUNT", &m_nReserveCount);
        b.SetSelect1(&m_nCarPowerMode, 12048, "IDS_CAR_ON_OFF", 251, "IDS_DO", 252, "IDS_DO_NOT");
        b.SetSelect2(&m_nDeliveringLogic, 11893, "IDS_DELIVERING_LOGIC", 12049, "IDS_OLDEST_WORK_PRIOR", 12050,
                     "IDS_DELIVER_WORK_ENABLE");
    });
}
