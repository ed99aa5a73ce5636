// Construction, initial values, destruction and the small answers of the straight conveyor.
#include "devices/conveyors/straight/GLConveyer.h"

#include <cmath>
#include <cstdlib>

#include "core/doc/KorvexDoc.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/Message.h"
#include "core/ConnectionMakers.h"
#include "core/Vect3f.h"
#include "devices/conveyors/ConveyorBodyDefaults.h"
#include "devices/conveyors/straight/CarriedLoad.h"
#include "devices/conveyors/straight/ConveyerPassCtrlDlg.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLConveyer, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
// The element model links two elements through a straight conveyor made here.
CGLElement* MakeStraightConveyor(CGLElement* source, float sx, float sy, float sz, float ex, float ey, float ez,
                                 const CString& name, int number, CKorvexDoc* document) {
    return new CGLConveyer(source, sx, sy, sz, ex, ey, ez, name, number, document);
}
// The comma expression registers the maker during static initialization and then yields true; the
// variable exists only to make that call happen.
[[maybe_unused]] const bool g_makerRegistered = (SetStraightConveyorMaker(&MakeStraightConveyor), true);
}  // namespace

// Inside a constructor the Init of a derived class cannot run, so a derived conveyor has to apply
// its own initial values in its own constructor.
CGLConveyer::CGLConveyer() { CGLConveyer::Init(); }

CGLConveyer::CGLConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLConveyer::Init();
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
}

CGLConveyer::CGLConveyer(CGLElement* source, float sx, float sy, float sz, float ex, float ey, float ez,
                         CString name, int number, CKorvexDoc* document) {
    // Init comes first because the two-point geometry overwrites several of its values; in the
    // other order the defaults would wipe out the computed size and placement.
    CGLConveyer::Init();
    ApplyTwoPointGeometry(source, sx, sy, sz, ex, ey, ez);
    m_nNumber = number;
    m_strName = name;
    m_pDocument = document;
}

void CGLConveyer::ApplyTwoPointGeometry(CGLElement* source, float sx, float sy, float sz, float ex, float ey,
                                        float ez) {
    const CVect3f a(sx, sy, sz), b(ex, ey, ez);
    const CVect3f d = b.Subtract(a);
    m_fLength = float(d.Length());

    // The horizontal part of the segment gives the turn about y, its slope the turn about z.
    const CVect3f h(d.x, 0.0, d.z);
    const double hl = h.Length();
    const double dl = d.Length();
    double rz = 0.0;
    if (hl > 0.0 && dl > 0.0) {
        double c = h.Dot(d) / (hl * dl);
        // Rounding can push the cosine slightly beyond 1, where acos would give NaN, so it is
        // clamped first.
        rz = std::acos(std::fmin(1.0, std::fmax(-1.0, c))) * 180.0 / 3.141592653589793;
    } else if (dl > 0.0) {
        rz = 90.0;  // a vertical segment
    }
    // acos yields no sign, so a descending segment gets its negative slope here.
    if (ey < sy) rz = -rz;
    double ry = 0.0;
    if (hl > 0.0) {
        double c = h.x / hl;
        ry = std::acos(std::fmin(1.0, std::fmax(-1.0, c))) * 180.0 / 3.141592653589793;
        const double rad = ry * 3.141592653589793 / 180.0;
        const double px = hl * std::cos(rad), pz = -hl * std::sin(rad);
        // The angle from acos does not tell +z from -z. The end point is rebuilt from it and the
        // sign flipped on a mismatch: for a horizontal part of (0, 0, 2) the angle is 90, which
        // leads to z = -2, so the turn becomes -90.
        if (std::fabs(px - h.x) > 0.0001 || std::fabs(pz - h.z) > 0.0001) ry = -ry;
    }
    SetYRotation(float(ry));
    SetZRotation(float(rz));

    // The height must be taken over before the position is computed, since the surface is lowered
    // by it below.
    if (source) {
        m_fWidth = source->GetWidth();
        m_fHeight = source->GetHeight();
    }
    // The upward normal of the segment in its vertical plane: the carrying surface passes through
    // both points.
    CVect3f n = d.Cross(CVect3f(0.0, 1.0, 0.0)).Cross(d);
    // A vertical segment has no such normal: its cross product with the y axis is zero, and
    // normalizing that would divide by zero. The y axis takes its place.
    if (n.Length() > 0.0) n = n.Normalized();
    else n = CVect3f(0.0, 1.0, 0.0);
    // Both points are lowered by the height along the normal and averaged. From (0, 1, 0) to (4,
    // 1, 0) with a height of 0.5 the position becomes (2, 0.5, 0).
    const CVect3f down = n.Scale(double(m_fHeight));
    const CVect3f mid = a.Subtract(down).Add(b.Subtract(down)).Divide(2.0);
    SetPosition(float(mid.x), float(mid.y), float(mid.z));

    // The settings Init may have taken from the per-type defaults go back to the built-in ones;
    // the section, delay and turn-point settings keep Init's values.
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    if (source) m_fSpeed = source->GetCurrentSpeed();
    m_bLegs = 0;
    m_fEntrySpace = m_fWidth;
    m_nForm = m_nForm2 = m_nForm3 = 0;
    // Init took half of the length valid then; the turn point is centred again on the computed
    // one.
    m_fTurnPointPosition = m_fLength * 0.5f;
}

// Puts every setting back to its built-in value and then lets the per-type defaults replace some
// of them. The old pass conditions are deleted on the way, so it may also run on a conveyor
// already in use.
int CGLConveyer::Init() {
    WakeUp();
    SetConveyorBodyDefaults(*this, 2.0f);
    m_fEntrySpace = 0.4f;
    m_nForm = 0;
    m_fFloatMember = 1.0f;  // the delay time at the turn point

    ClearPassConditions();
    m_nPassControl = 0;
    m_bLegs = 1;
    m_bReversed = 0;
    m_fFullCountCheckInterval = 10.0f;
    m_bFullCountCheck = 0;
    m_fullCountCheckTimer.Stop();
    m_fullCountCheckTimer.ClearLimit();
    m_strWorkArea = "";
    m_bSidePoints = 0;
    m_vSideExitPoint[0] = m_vSideExitPoint[1] = m_vSideExitPoint[2] = 0.0f;
    m_nEntryDirection = m_nExitDirection = 0;
    m_nCallCountMode = 0;
    m_nCallCounter = 1;
    m_nCallCount = 1;
    m_strJobRequestGroup = "";
    m_nRecordVersion = kRecordVersion;
    m_nAuxFlag = 0;
    m_nInputRotation = 0;
    m_fInputRotationAngle = 0.0f;
    m_bTurnPoint = 0;
    m_fTurnPointPosition = m_fLength * 0.5f;
    m_nTurnPointRotation = 0;
    m_fTurnPointRotationAngle = 0.0f;
    m_pStationController = nullptr;
    m_pReservedBy = nullptr;
    m_fCutLength = 0.0f;
    m_strChuteNo = "";
    m_nFullCount = 0;
    m_strLoadCode = "";
    m_nCutLengthMode = 0;
    m_nForm2 = m_nForm3 = 0;
    m_fDelayElapsed = 0.0f;
    m_bDelay = 0;
    m_nBoxCountDef = 0;
    m_bBoxCountFlag = 0;
    m_nTurnPointMode = 0;
    m_fGap = 0.03f;
    m_bBeltType = 0;
    m_nGroupNo = 0;
    m_fCarryDistance = m_fLength;
    m_bHeldByCutLength = 0;

    // Has to stay last, or the assignments above would overwrite the stored defaults. Holding Ctrl
    // while a conveyor is made keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLConveyer::~CGLConveyer() {
    // The open sheet holds the pass-control page: both go first.
    CloseOpenPropertySheet();
    DeleteMessages();
    ClearPassConditions();
    // The links to other elements are undone only while the document stays open; without a
    // document, or with one that is closing, loads, held elements and parent are not touched.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The loads go with the conveyor.
        CObList loads;
        // The loads move to a local list and lose their parent before they are removed, so that
        // the removal finds no load still tied to the conveyor being destroyed.
        loads.AddTail(m_lstChildren);
        m_lstChildren.RemoveAll();
        for (CObject* o : loads) static_cast<CGLElement*>(o)->SetParent(nullptr);
        RemoveListedElements(m_pDocument, loads, TRUE);
        // A belt it holds stays in the model without its target.
        for (CObject* o : m_lstChildren2) {
            auto* held = static_cast<CGLElement*>(o);
            // A held element may have got another parent since; only a link back to this conveyor
            // is cut.
            if (held->GetParent() == this) held->SetParent(nullptr);
        }
        m_lstChildren2.RemoveAll();
        if (m_pParent) m_pParent->RemoveReference(this);
    }
    // The element base tells the enclosing group.
}

void CGLConveyer::DeleteMessages() {
    // Both lists own their messages. They are emptied after the deletes, so a repeated call finds
    // nothing to delete twice.
    for (CObList* list : {&m_lstReportEvents, &m_lstSecondMessages}) {
        for (CObject* o : *list) delete o;
        list->RemoveAll();
    }
}

void CGLConveyer::ClearPassConditions() {
    for (CObject* o : m_lstPassConditions) delete o;
    m_lstPassConditions.RemoveAll();
}

void CGLConveyer::AddPassCondition(const CString& kind, const CString& value, const CString& condition) {
    // The texts are stored in the fixed order kind, value, condition, and ClearPassConditions
    // deletes the entry later.
    auto* entry = new CStringArrayObject;
    entry->m_texts.Add(kind);
    entry->m_texts.Add(value);
    entry->m_texts.Add(condition);
    m_lstPassConditions.AddTail(entry);
}

BOOL CGLConveyer::Reset() {
    WakeUp();
    ResolveNamedConnections();
    ResetCallCounter();
    return 1;
}

void CGLConveyer::ResetCallCounter() {
    // In mode 1 the counter starts one lower: a count of 5 starts at 4, while a count of 1 starts
    // at 1 instead of 0. Other modes start at the full count.
    if (m_nCallCountMode == 1) m_nCallCounter = m_nCallCount - 1 == 0 ? 1 : m_nCallCount - 1;
    else m_nCallCounter = m_nCallCount;
}

// ---- Small answers --------------------------------------------------------------------------------

int CGLConveyer::FindInElementList(CGLElement* element, int* index) {
    // The index is 0 for any load found, wherever it stands in the list; it is no position.
    if (m_lstChildren.Find(element)) {
        *index = 0;
        return 1;
    }
    *index = -1;
    return 0;
}

bool CGLConveyer::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

float CGLConveyer::GetLoadPosition(CGLElement* load) {
    CatchUpLoads();
    // Answers the way left to the exit, but only for the head: at x = 4 on a length of 5 it gives
    // 1. Loads behind the head get the full length. With an empty list the given load is still
    // read, so it must not be null.
    if (m_lstChildren.IsEmpty() || load == m_lstChildren.GetHead()) return m_fLength - load->GetX();
    return m_fLength;
}

void CGLConveyer::OnLoadsMoved() {
    CatchUpLoads();
    for (CObject* o : m_lstChildren) static_cast<CGLElement*>(o)->RefreshStepMarker();
}

float CGLConveyer::GetDimensionForKind(int kind, int flag) {
    if (flag == 0 && kind >= 1 && kind <= 3) return 0.1f;
    if (flag != 0 && (kind == 1 || kind == 2)) return 50.0f;
    if (flag != 0 && kind == 3) return 10.0f;
    return CGLElement::GetDimensionForKind(kind, flag);
}

bool CGLConveyer::CycleEntryDirection() {
    // Steps through 0, 1, 2 and back to 0, and marks the element as modified.
    m_nEntryDirection = (m_nEntryDirection + 1) % 3;
    m_bModified = 1;
    return true;
}

bool CGLConveyer::CycleExitDirection() {
    m_nExitDirection = (m_nExitDirection + 1) % 3;
    m_bModified = 1;
    return true;
}

CGLElement* CGLConveyer::GetHeadLoad() {
    CatchUpLoads();
    return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
}

// Asking again is harmless for the holder, which gets 1 each time; a second element gets 0 until
// the holder releases it.
int CGLConveyer::Reserve(CGLElement* element) {
    if (!element) return 0;
    if (!m_pReservedBy) {
        m_pReservedBy = element;
        return 1;
    }
    return m_pReservedBy == element ? 1 : 0;
}

void CGLConveyer::ReleaseReservation(CGLElement* element) {
    // A release by anyone but the holder is ignored, so one device cannot drop another's
    // reservation.
    if (element && m_pReservedBy == element) m_pReservedBy = nullptr;
}

int CGLConveyer::HoldLoad(CGLElement* element) {
    // At most one element enters the second list this way. Its parent is left as it is, so setting
    // that is up to the caller.
    if (!element || !m_lstChildren2.IsEmpty()) return 0;
    m_lstChildren2.AddTail(element);
    return 1;
}

CGLElement* CGLConveyer::GetLastLoad(CGLElement* sender) {
    CatchUpLoads();
    return CGLElement::GetLastLoad(sender);
}

CObList* CGLConveyer::GetChildList() {
    // Whoever holds the list may read the loads' positions.
    CatchUpLoads();
    return CGLElement::GetChildList();
}

void CGLConveyer::SetSpeed(float speed) {
    // Waking comes before the change, so that sub-steps slept through so far are replayed at the
    // old speed and not at the new one.
    WakeUp();
    CGLElement::SetSpeed(speed);
}

void CGLConveyer::SetLength(float length) {
    WakeUp();
    CGLElement::SetLength(length);
}

void CGLConveyer::DisconnectNextDevice(CGLElement* element) {
    WakeUp();
    CGLElement::DisconnectNextDevice(element);
}

// Text that does not start with a number gives 0, without any error.
double CGLConveyer::ParseFloat(CString text) { return std::atof(text); }

// Writes six decimals, so 1.5 becomes "1.500000".
CString CGLConveyer::FormatFloat(float value) { return FormatString("%-f", double(value)); }

void CGLConveyer::SetFullCountCheck(int on, float interval) {
    WakeUp();
    m_bFullCountCheck = on;
    m_fFullCountCheckInterval = interval;
    m_fullCountCheckTimer.SetLimit(interval);
    m_fullCountCheckTimer.Start();
}

void CGLConveyer::RecordLoadCode(CGLElement* load) {
    // A carton leaves its carton code, a folding container the code of the first product it
    // carries; other loads (and empty containers) leave the code as it is. The plain box and
    // pallet, the most common loads, are neither.
    if (PlainLoadOf(load) != PlainLoad::None) return;
    if (DynamicDownCast<CGLBoxOfCarton>(load)) {
        m_strLoadCode = load->GetLoadText();
    } else if (auto* oricon = DynamicDownCast<CGLOricon>(load)) {
        CStringList codes;
        oricon->CollectProducts(codes);
        // A container without products keeps the code recorded before, since the head of an empty
        // list must not be read.
        if (!codes.IsEmpty()) m_strLoadCode = codes.GetHead();
    }
}
