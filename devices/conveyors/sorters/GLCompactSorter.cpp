/*
 * Models one straight piece of a tray sorter; pieces linked through their next and previous
 * devices form an open chain or a closed loop. Each step moves the trays along a piece and hands
 * those that pass its end to the following piece or device, and a tray reaching an end without a
 * next device stops the chain upstream of it. Stopping, resuming, clearing trays and measuring
 * length are all walks along the links that remember visited pieces, so they end even when a spur
 * runs into a loop. Input and output sections hang on a piece and are matched with trays by
 * position, speed and size. The list of trays runs from the exit end to the entry end, and entry
 * space and tray generation depend on that order.
 */
#include "devices/conveyors/sorters/GLCompactSorter.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "core/ConnectionMakers.h"
#include "core/CoordinateFrame.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/SorterDialogLauncher.h"
#include "core/log/EventLog.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/conveyors/sorters/SorterOutputDlg.h"
#include "devices/conveyors/sorters/SorterTrayDlg.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLCompactSorter, CGLCarTrackBase, VERSIONABLE_SCHEMA | 1)

int CGLCompactSorter::s_nSorterCount = 0;
// Shared by all pieces; NextSorterIndex moves it round from 0 to the piece count less one.
int CGLCompactSorter::s_nSorterIndex = 0;

namespace {
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// The view joins two pieces picked one after the other.
int JoinSorters(CGLElement* from, CGLElement* to) {
    auto* a = DynamicDownCast<CGLCompactSorter>(from);
    auto* b = DynamicDownCast<CGLCompactSorter>(to);
    // Anything but two sorter pieces, or a refused join, answers 0.
    return a && b && CGLCompactSorter::JoinWithNewPiece(a, b) ? 1 : 0;
}
// The comma expression makes the registration run during static initialisation; the variable
// exists only to carry it.
[[maybe_unused]] const bool g_joinerRegistered = (SetCompactSorterJoiner(&JoinSorters), true);

// The document's tray and output commands open the sorter's dialogs.
template <class Dialog>
void RunSorterDialog(CGLElement* sorter) {
    Dialog dlg;
    // Set before DoModal so that the dialog has its sorter when it opens. The cast is unchecked,
    // so the caller must pass a sorter piece.
    dlg.m_pSorter = static_cast<CGLCompactSorter*>(sorter);
    dlg.DoModal();
}
// Only the address is handed over below, so the table needs static lifetime.
const SorterDialogLauncher kDialogLauncher = {
    [](CGLElement* sorter) -> BOOL { return static_cast<CGLCompactSorter*>(sorter)->GetShapeCode() != 0; },
    &RunSorterDialog<CSorterTrayDlg>,
    &RunSorterDialog<CSorterOutputDlg>,
};
[[maybe_unused]] const bool g_dialogsRegistered = (SetSorterDialogLauncher(&kDialogLauncher), true);

// Null for anything that is not a sorter piece; the walks take that as the end of the chain.
CGLCompactSorter* SorterAt(CGLElement* e) { return DynamicDownCast<CGLCompactSorter>(e); }

// Walks the chain from the piece through prev (backward) or next (forward) links, calling visit on
// every piece, until the walk comes back to the origin (answer 1), meets a piece it has already
// visited or leaves the sorters (answer 0). A spur feeding a loop never meets its origin again; the
// visited set ends that walk at the loop.
template <class Visit>
int WalkChain(CGLCompactSorter* start, CGLCompactSorter* origin, bool forward, Visit visit) {
    // Without an origin not even the start is visited.
    if (!origin) return 0;
    std::unordered_set<CGLCompactSorter*> seen;
    for (CGLCompactSorter* p = start; p;) {
        seen.insert(p);
        // The link is read after the visit, so a visitor must leave the piece and its links
        // intact. In a loop A, B, C started at A with origin A, all three are visited and the
        // answer is 1. From a spur S leading into A, the walk visits S, A, B and C, meets A again
        // and answers 0.
        visit(p);
        CGLCompactSorter* n = SorterAt(forward ? p->GetNextDevice() : p->GetPreviousDevice());
        if (!n) return 0;
        if (n == origin) return 1;
        if (seen.count(n)) return 0;
        p = n;
    }
    return 0;
}

// The walk of GetLengthForward (forward) and GetLengthBackward.
float LengthAlongChain(CGLCompactSorter* start, CGLElement** marker, bool forward) {
    float total = 0.0f;
    std::unordered_set<CGLCompactSorter*> seen;
    for (CGLCompactSorter* p = start;;) {
        // The length is added before the link is tested, so the start always counts and the
        // marker's piece is not counted a second time. A loop of 2, 3 and 4 with the start as
        // marker gives 9.
        total += p->GetLength();
        seen.insert(p);
        CGLCompactSorter* n = SorterAt(forward ? p->GetNextDevice() : p->GetPreviousDevice());
        if (!n) {
            *marker = nullptr;
            return total;
        }
        if (n == *marker || seen.count(n)) return total;
        p = n;
    }
}

// Elements that are not trays are passed over.
void SetTrayHold(CGLElement* e, bool hold) {
    if (auto* tray = DynamicDownCast<CGLTray>(e)) {
        if (hold) tray->HoldPosition();
        else tray->ReleasePosition();
    }
}
}  // namespace

// ---- Construction --------------------------------------------------------------------------------

CGLCompactSorter::CGLCompactSorter() {
    m_fCurrentSpeed = 1.0f;
    m_fLength = 2.0f;
    m_fWidth = 0.2f;
    m_fHeight = 0.5f;
    m_fColor1R = m_fColor1G = m_fColor1B = 0.7f;
    m_fColor2R = 2.0f, m_fColor2G = 1.5f, m_fColor2B = 0.8f;
    IncrementSorterCount();
}

// Builds a piece that runs from start to end in a straight line. For a difference of (3, 4, 0) the
// horizontal part is 3, the length 5, the elevation about 53.13 degrees and the heading 0.
CGLCompactSorter::CGLCompactSorter(CGLCompactSorter* from, const float start[3], const float end[3], CString name,
                                   int number, CKorvexDoc* document)
    : CGLCompactSorter() {
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    SetPosition(start[0], start[1], start[2]);
    const double dx = end[0] - start[0], dy = end[1] - start[1], dz = end[2] - start[2];
    const double horizontal = std::sqrt(dx * dx + dz * dz);
    m_fLength = float(std::sqrt(dx * dx + dy * dy + dz * dz));
    // PieceToWorld adds the height to the position, so with 0 the piece begins exactly at the
    // start point.
    m_fHeight = 0.0f;
    // Elevation from the horizontal direction, negative downwards; heading of the horizontal
    // direction from the x axis.
    m_fRotationZ = float(std::atan2(dy, horizontal) / kDegToRad);
    // A vertical piece has no horizontal direction, so its heading is fixed at 0. A direction
    // along negative z gives 90 degrees.
    m_fRotationY = horizontal > 0.0 ? float(std::atan2(-dz, dx) / kDegToRad) : 0.0f;
    if (from) {
        m_fWidth = from->GetWidth();
        m_nAttachSide = from->m_nAttachSide;
        m_dPuttingSpeed = from->m_dPuttingSpeed;
        m_fCurrentSpeed = from->m_fCurrentSpeed;
        // A piece joined to a stopped one starts out stopped as well.
        m_bBlocked = from->m_bBlocked;
    }
}

CGLCompactSorter::~CGLCompactSorter() {
    DecrementSorterCount();
    CKorvexDoc* doc = m_pDocument;
    // Without a document, or while it closes, only the section lists are cleared; the neighbours
    // are not called.
    if (!doc || doc->IsClosing()) {
        m_InputSectionList.DeleteAll();
        m_OutputSectionList.DeleteAll();
        return;
    }
    // The sections are gathered first and the lists emptied, so that no removal below runs while a
    // list is being walked.
    std::vector<CGLElement*> sections;
    for (CFloatPtrList* list : {&m_InputSectionList, &m_OutputSectionList}) {
        list->MoveFirst();
        while (CGLElement* e = list->GetNextCargo()) sections.push_back(e);
        list->DeleteAll();
    }
    for (CGLElement* e : sections) {
        e->SetParent(nullptr);
        RemoveElementFromDocument(doc, e);
    }
    // The previous piece is unlinked while this object can still answer, since its disconnect
    // calls back RemovePreviousDevice here.
    if (CGLElement* prev = m_pPreviousDevice) prev->DisconnectNextDevice(this);
    CGLCompactSorter::DisconnectNextDevice(m_pNextDevice);
}

CGLElement* CGLCompactSorter::CreateInstance() {
    auto* piece = new CGLCompactSorter;
    NameNewElementInstance(piece, kNamePrefix);
    return piece;
}

// Restores the default dimensions, colours and speed on an existing piece. The speed becomes 2
// here, whereas the constructor starts at 1.
int CGLCompactSorter::Init() {
    CGLCarTrackBase::Init();
    m_fLength = 2.0f;
    m_fWidth = 0.2f;
    m_fHeight = 0.5f;
    m_fColor1R = m_fColor1G = m_fColor1B = 0.7f;
    m_fColor2R = 2.0f, m_fColor2G = 1.5f, m_fColor2B = 0.8f;
    m_fCurrentSpeed = 2.0f;
    m_pInputSection = nullptr;
    m_pOutputSection = nullptr;
    return 0;
}

// ---- Counters ------------------------------------------------------------------------------------

int CGLCompactSorter::IncrementSorterCount() { return s_nSorterCount++; }
int CGLCompactSorter::DecrementSorterCount() { return s_nSorterCount--; }

// Hands out indices in rotation: with three pieces the calls from 0 give 1, 2, 0 and 1. The
// comparison also brings the index back to 0 after pieces were deleted or when none is left.
int CGLCompactSorter::NextSorterIndex() {
    ++s_nSorterIndex;
    if (s_nSorterIndex >= s_nSorterCount) s_nSorterIndex = 0;
    return s_nSorterIndex;
}

// ---- Chain walks ---------------------------------------------------------------------------------

int CGLCompactSorter::ResumeBackward(CGLCompactSorter* origin) {
    // Passing null to ResumeChain resumes just the visited piece; passing an origin would start a
    // further walk from every piece.
    return WalkChain(this, origin, false, [](CGLCompactSorter* p) { p->ResumeChain(nullptr); });
}

int CGLCompactSorter::ResumeForward(CGLCompactSorter* origin) {
    return WalkChain(this, origin, true, [](CGLCompactSorter* p) { p->ResumeChain(nullptr); });
}

// One forward walk covers a closed loop. If it does not close, the pieces before this one are
// reached by a backward walk, which resumes this piece a second time without further effect on its
// flags.
int CGLCompactSorter::ResumeLoop(CGLCompactSorter* origin) {
    const int r = ResumeForward(origin);
    if (!r) ResumeBackward(origin);
    return r;
}

// Null means this piece alone, otherwise this piece and those upstream of it up to the origin.
void CGLCompactSorter::ResumeChain(CGLCompactSorter* origin) {
    auto resume = [](CGLCompactSorter* p) {
        p->m_bBlocked = 0;
        // Cleared together with the stop, so that a later stop at the same open end is reported
        // again.
        p->m_bOpenEndReported = 0;
        for (CObject* o : p->m_lstChildren) SetTrayHold(static_cast<CGLElement*>(o), false);
        // A stopped piece falls asleep in UpdateStep, so clearing the flag alone would not set it
        // moving.
        p->WakeUp();
    };
    if (!origin) {
        resume(this);
        return;
    }
    WalkChain(this, origin, false, resume);
}

// Sets or clears the stop on this piece and those upstream, holding or releasing their trays to
// match. A null origin stands for this piece. Unlike ResumeChain it wakes no piece, even with flag
// 0.
void CGLCompactSorter::StopChain(CGLCompactSorter* origin, int flag) {
    WalkChain(this, origin ? origin : this, false, [flag](CGLCompactSorter* p) {
        p->m_bBlocked = flag;
        if (!flag) p->m_bOpenEndReported = 0;
        for (CObject* o : p->m_lstChildren) SetTrayHold(static_cast<CGLElement*>(o), flag != 0);
    });
}

bool CGLCompactSorter::HasTrayUpstream() {
    // Asked at every offer to an input: a piece with trays of its own answers without a walk.
    if (!m_lstChildren.IsEmpty()) return true;
    bool found = false;
    // The walk has no early exit, so the flag is kept once it has been set.
    WalkChain(this, this, false, [&found](CGLCompactSorter* p) { found = found || !p->m_lstChildren.IsEmpty(); });
    return found;
}

// Remembers the last piece of the forward walk. The answer is null for a closed loop, for a spur
// running into a loop and for a chain that ends at another kind of device, because in the last two
// cases the last piece still has a next device.
CGLCompactSorter* CGLCompactSorter::FindOpenEnd() {
    CGLCompactSorter* end = nullptr;
    const int closed = WalkChain(this, this, true, [&end](CGLCompactSorter* p) { end = p; });
    return !closed && end && !end->GetNextDevice() ? end : nullptr;
}

// Removes every tray of this piece and clears its stop. The pointers are copied and the list
// emptied first, so the sections, the count and the occupancy no longer refer to a tray when its
// deletion begins.
void CGLCompactSorter::ClearOwnTrays() {
    m_bBlocked = 0;
    m_bOpenEndReported = 0;
    std::vector<CGLElement*> trays;
    for (CObject* o : m_lstChildren) trays.push_back(static_cast<CGLElement*>(o));
    m_lstChildren.RemoveAll();
    for (CGLElement* tray : trays) ForgetCarInSections(tray);
    m_nCarCount = 0;
    RecomputeOccupancy(0);
    for (CGLElement* tray : trays) {
        tray->SetParent(nullptr);
        // With a document the deletion is left to its schedule; without one the piece deletes the
        // tray itself.
        if (m_pDocument) m_pDocument->ScheduleDeletion(tray);
        else delete tray;
    }
    WakeUp();
}

int CGLCompactSorter::DeleteTraysBackward(CGLCompactSorter* origin) {
    return WalkChain(this, origin, false, [](CGLCompactSorter* p) { p->ClearOwnTrays(); });
}

int CGLCompactSorter::DeleteTraysForward(CGLCompactSorter* origin) {
    return WalkChain(this, origin, true, [](CGLCompactSorter* p) { p->ClearOwnTrays(); });
}

// Uses the same two walks as ResumeLoop: backward only when the forward walk found no closed loop.
// This piece is then visited twice, the second time with an empty list.
int CGLCompactSorter::DeleteAllTrays(CGLCompactSorter* origin) {
    const int r = DeleteTraysForward(origin);
    if (!r) DeleteTraysBackward(origin);
    return r;
}

// Own length plus the pieces after (before) this one, up to the piece in *marker; *marker becomes
// null when the walk ends at something that is not a sorter piece. A piece met twice (a spur
// feeding a loop) ends the walk as the marker would.
float CGLCompactSorter::GetLengthForward(CGLElement** marker) { return LengthAlongChain(this, marker, true); }

float CGLCompactSorter::GetLengthBackward(CGLElement** marker) { return LengthAlongChain(this, marker, false); }

// A marker that is still set means the forward walk did not run off the end, and its sum is the
// answer. For an open chain of 2, 3 and 4 asked at the middle piece, forward gives 7 and backward
// 5; the middle counts twice, so 5 - 3 + 7 = 9.
float CGLCompactSorter::GetLoopLength() {
    CGLElement* marker = this;
    const float r = GetLengthForward(&marker);
    if (marker) return r;
    // The first walk has set its marker to null, so the second needs a new one.
    CGLElement* fresh = this;
    return GetLengthBackward(&fresh) - GetLength() + r;
}

// ---- Settings ------------------------------------------------------------------------------------

int CGLCompactSorter::SetAttachSide(int side) {
    // The answer 2 marks a refused side, as the accepted ones lie between -1 and 1.
    if (side < -1 || side > 1) return 2;
    const int old = m_nAttachSide;
    m_nAttachSide = side;
    return old;
}

double CGLCompactSorter::SetPuttingSpeed(float speed) {
    // A negative speed is ignored. The answer 0 can therefore mean a refusal or an old speed of 0.
    if (speed < 0.0f) return 0.0;
    const double old = m_dPuttingSpeed;
    m_dPuttingSpeed = speed;
    return old;
}

void CGLCompactSorter::SetSpeed(float speed) {
    if (speed >= 0.0f) m_fCurrentSpeed = speed;
}

int CGLCompactSorter::SetHighlight(int on) {
    const int old = m_bHighlight;
    m_bHighlight = on;
    return old;
}

int CGLCompactSorter::GetAttachSideChoice() {
    // An invalid stored side is corrected in the member itself, not just in the answer. The
    // choices are 0, 1 and 2 for the sides -1, 0 and 1.
    if (m_nAttachSide < -1 || m_nAttachSide > 1) m_nAttachSide = 0;
    return m_nAttachSide + 1;
}

// ---- Links ---------------------------------------------------------------------------------------

void CGLCompactSorter::SetNextDevice(CGLElement* element) {
    CGLCarTrackBase::SetNextDevice(element);
    m_bBlocked = 0;
    // A new link can remove the open end that stopped the chain, so this piece and those upstream
    // are resumed.
    ResumeChain(this);
}

// The argument is not used, since a piece has a single next device. Without one the call has no
// effect.
void CGLCompactSorter::DisconnectNextDevice(CGLElement* /*element*/) {
    if (CGLElement* next = m_pNextDevice) {
        next->RemovePreviousDevice(this);
        next->SetHighlightColor(0);
    }
    m_pNextDevice = nullptr;
}

int CGLCompactSorter::AddOutputSection(CGLElement* section) {
    if (!section) return 0;
    // The section's x is the list value. FindOutputFor gives up at the first suitable output
    // beyond its reach and so needs the outputs in ascending order along the piece.
    m_OutputSectionList.AddWithValue(section->GetX(), section);
    return 1;
}

int CGLCompactSorter::AddInputSection(CGLElement* section) {
    if (!section) return 0;
    m_InputSectionList.AddWithValue(section->GetX(), section);
    return 1;
}

void CGLCompactSorter::RemoveReference(CGLElement* element) {
    // The input sections drop the element as their target first, then the base class and finally
    // the piece's own lists let go of it.
    ForgetCarInSections(element);
    CGLCarTrackBase::RemoveReference(element);
    if (!element) return;
    if (POSITION pos = m_lstChildren2.Find(element)) m_lstChildren2.RemoveAt(pos);
    else if (!m_InputSectionList.Remove(element)) m_OutputSectionList.Remove(element);
}

int CGLCompactSorter::RemoveCar(CGLCar* car) {
    // An input must not go on aiming at a tray that has left this piece.
    ForgetCarInSections(car);
    return CGLCarTrackBase::RemoveCar(car);
}

void CGLCompactSorter::ForgetCarInSections(CGLElement* car) {
    if (!car) return;
    // Moves the list's own read position, so this must not be called from inside another walk of
    // the input sections.
    m_InputSectionList.MoveFirst();
    while (CGLElement* e = m_InputSectionList.GetNextCargo())
        if (auto* input = DynamicDownCast<CGLSorterInputSection>(e)) input->ForgetInputTarget(car);
}

int CGLCompactSorter::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    // Sections have their own conversion, which includes the raised height; other children use the
    // one of the base class.
    if (child && (m_InputSectionList.FindEntry(child) || m_OutputSectionList.FindEntry(child))) {
        SectionPointToWorld(p);
        return 1;
    }
    return CGLCarTrackBase::ChildPointToWorld(p, child);
}

void CGLCompactSorter::SectionPointToWorld(CVect3f& p) {
    if (m_nAttachSide == -1 || m_nAttachSide == 1) p.y += m_fWidth / 4.0f;
    // The piece's frame is raised by its height before it turns: that lift, seen in the turned frame.
    CCoordinateFrame turn;
    // The frame gets the rotation but no position, because only the direction of the lift has to
    // be converted.
    turn.SetPlacement(CVect3f(0.0f, 0.0f, 0.0f), CVect3f(m_fRotationX, m_fRotationY, m_fRotationZ));
    CVect3f lift(0.0f, m_fHeight, 0.0f);
    turn.FromParent(lift);
    p.x += lift.x, p.y += lift.y, p.z += lift.z;
    PointToWorld(p);
}

void CGLCompactSorter::SelectHeldObjects() {
    auto select = [](CGLElement* e) {
        if (!e) return;
        e->SetSelected(1);
        // Goes on into the element, so that a selected tray also selects what it holds.
        e->SelectHeldObjects();
    };
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list) select(static_cast<CGLElement*>(o));
    select(m_pLoad);
    select(m_pInputSection);
    select(m_pOutputSection);
    for (CFloatPtrList* list : {&m_InputSectionList, &m_OutputSectionList}) {
        list->MoveFirst();
        while (CGLElement* e = list->GetNextCargo()) select(e);
    }
}

void CGLCompactSorter::Copy(CGLElement* target) {
    CGLCarTrackBase::Copy(target);
    auto* t = SorterAt(target);
    // The base part has been copied by now; a target that is no sorter piece needs nothing more.
    if (!t || t == this) return;
    t->m_fCurrentSpeed = m_fCurrentSpeed;
    t->m_nObeyTrackSpeed = m_nObeyTrackSpeed;
    t->m_nAttachSide = m_nAttachSide;
    t->m_dReserved = m_dReserved;
    t->m_dPuttingSpeed = m_dPuttingSpeed;
    t->m_bBlocked = m_bBlocked;
    // The copy starts with no linked sections of its own.
    t->m_pInputSection = nullptr;
    t->m_pOutputSection = nullptr;
}

void CGLCompactSorter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kCompactSorterPopup);
}

// ---- Entry space and geometry --------------------------------------------------------------------

float CGLCompactSorter::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    if (m_bBlocked) return 0.0f;
    if (m_lstChildren.IsEmpty()) return GetLength();
    if (m_pInputSection || m_pOutputSection) return 0.0f;
    // The tail must be the tray nearest the entry, which is why AcceptTray appends. With its
    // centre at 0.8 and a length of 0.6 the free space is 0.5.
    auto* last = static_cast<CGLElement*>(m_lstChildren.GetTail());
    return last->GetX() - last->GetLength() / 2.0f;
}

bool CGLCompactSorter::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

void CGLCompactSorter::GetEntryPosition(int /*j*/, float* x, float* y, float* z) {
    *x = m_fPositionX, *y = m_fPositionY, *z = m_fPositionZ;
}

void CGLCompactSorter::GetExitPosition(float* x, float* y, float* z) {
    ComputeEndPoints();
    *x = m_fEndPoint[0];
    *y = m_fEndPoint[1] - m_fHeight;
    *z = m_fEndPoint[2];
}

BOOL CGLCompactSorter::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Only kind 0 is answered; for others the outputs stay unset.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

void CGLCompactSorter::PieceToWorld(const float p[3], float out[3]) {
    // Translate to the position, up by the height, then turn about x, y and z in that order (the
    // z turn applies to the point first).
    double x = p[0], y = p[1], z = p[2];
    double c = std::cos(m_fRotationZ * kDegToRad), s = std::sin(m_fRotationZ * kDegToRad);
    double x1 = x * c - y * s, y1 = x * s + y * c, z1 = z;
    c = std::cos(m_fRotationY * kDegToRad), s = std::sin(m_fRotationY * kDegToRad);
    // With a y turn of 90 degrees a point at x = 2 lands at z = -2, which agrees with the heading
    // computed in the constructor.
    double x2 = x1 * c + z1 * s, y2 = y1, z2 = -x1 * s + z1 * c;
    c = std::cos(m_fRotationX * kDegToRad), s = std::sin(m_fRotationX * kDegToRad);
    double x3 = x2, y3 = y2 * c - z2 * s, z3 = y2 * s + z2 * c;
    out[0] = float(m_fPositionX + x3);
    // The height is added after the turns, so it is always straight up, however the piece is
    // tilted.
    out[1] = float(m_fPositionY + m_fHeight + y3);
    out[2] = float(m_fPositionZ + z3);
}

// Refreshes the stored start and end points. They do not follow a move or a turn by themselves, so
// call this before reading them.
void CGLCompactSorter::ComputeEndPoints() {
    const float start[3] = {0.0f, 0.0f, 0.0f};
    const float end[3] = {GetLength(), 0.0f, 0.0f};
    PieceToWorld(start, m_fStartPoint);
    PieceToWorld(end, m_fEndPoint);
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLCompactSorter::Reset() {
    const BOOL done = CGLCarTrackBase::Reset();
    // Lets an open end be reported again in the next run.
    m_bOpenEndReported = 0;
    return done;
}

BOOL CGLCompactSorter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !m_bPower) return 0;
    if (m_bBlocked || m_lstChildren.IsEmpty()) {
        // A stopped chain or an empty piece waits for a tray or a release. A chain that was
        // saved stopped says so at its open end once, as one that stops in this run does.
        if (m_bBlocked && !m_pNextDevice) ReportOpenEnd(nullptr);
        // The piece is woken by AcceptTray, by ResumeChain and by ClearOwnTrays.
        FallAsleep();
        return 0;
    }
    const float L = GetLength();
    CGLElement* next = m_pNextDevice;
    if (!next) {
        for (CObject* o : m_lstChildren) {
            auto* tray = static_cast<CGLElement*>(o);
            const float x = tray->GetX();
            if (x > L) continue;
            const float d = tray->GetSpeed() * dt;
            if (m_bBlocked) break;
            if (x + d <= L) {
                tray->MoveBy(d, 0.0f, 0.0f);
            } else {
                // The tray whose step would pass the end stays where it is and stops the chain.
                // With a length of 2, a tray at 1.95 and a step of 0.1 the new position would be
                // 2.05, so it stays at 1.95. Trays earlier in the list have already made their
                // move.
                m_bBlocked = 1;
                StopChain(this, 1);
                ReportOpenEnd(tray);
                break;
            }
        }
        return 1;
    }
    CGLCompactSorter* nextSorter = SorterAt(next);
    POSITION pos = m_lstChildren.GetHeadPosition();
    while (pos) {
        // GetNext moves pos on before the tray is handled, so taking that tray out of the list
        // does not disturb the loop.
        auto* tray = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        const float x = tray->GetX();
        // Stays negative while the tray remains on the piece, otherwise it is the distance past
        // the end. From 1.95 with a step of 0.1 and a length of 2 it is 0.05, and the tray enters
        // the next piece at that position, so no travel is lost.
        float over = -1.0f;
        if (x > L) {
            over = x - L;
        } else {
            const float d = tray->GetSpeed() * dt;
            if (x + d <= L) tray->MoveBy(d, 0.0f, 0.0f);
            else over = x + d - L;
        }
        if (over < 0.0f) continue;
        auto* car = DynamicDownCast<CGLCar>(tray);
        if (nextSorter) {
            // A tray nobody takes stays where it is and is offered again next sub-step.
            if (nextSorter->AcceptTray(tray, over) && car) RemoveCar(car);
            SetTrayHold(tray, true);
        } else if (next->AcceptLoad(tray)) {
            // The tray leaves this piece only after the device has taken it. One that is not a car
            // is taken off the list by hand, with the same clean-up of input targets that
            // RemoveCar makes.
            if (car) {
                RemoveCar(car);
            } else if (POSITION p = m_lstChildren.Find(tray)) {
                ForgetCarInSections(tray);
                m_lstChildren.RemoveAt(p);
            }
        }
    }
    return 1;
}

void CGLCompactSorter::ReportOpenEnd(CGLElement* tray) {
    if (m_bOpenEndReported) return;
    // Set before the document is looked up, so the single report counts as made even when there is
    // nowhere to log it.
    m_bOpenEndReported = 1;
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    // The message quotes the end point, so it has to be current.
    ComputeEndPoints();
    const CString who = tray ? tray->GetName() + " reached" : CString("A tray stands at");
    doc->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                         FormatString(" %s the open end of this piece at (%.3f, %.3f, %.3f): it has no next "
                                      "device, so the chain of trays is open and stopped. Link the last piece "
                                      "of the chain to the first to close the loop.",
                                      who.c_str(), double(m_fEndPoint[0]), double(m_fEndPoint[1]),
                                      double(m_fEndPoint[2])));
}

// Places a tray at a distance from the start of this piece and passes it along the chain while the
// distance is too long. With pieces of 2, 3 and 4 a distance of 5.5 shrinks to 3.5 and then 0.5 on
// the third piece. The answer is 0 when nobody takes the tray.
int CGLCompactSorter::AcceptTray(CGLElement* tray, double position) {
    if (!tray) return 0;
    std::unordered_set<CGLCompactSorter*> seen;
    for (CGLCompactSorter* p = this; p;) {
        const double L = p->GetLength();
        // A distance equal to the length belongs to the next piece, at 0.
        if (position < L) {
            if (p->m_pDocument) p->m_pDocument->LogElementEvent(0, 1, p, tray->GetName() + " arrived at here.");
            tray->SetXZ(float(position), 0.0f);
            tray->SetParent(p);
            tray->SetStatusValue(0);
            tray->SetStopped(0);
            // Appended behind the others, so the caller must bring trays in order from the exit
            // end to the entry end.
            p->m_lstChildren.AddTail(tray);
            ++p->m_nCarCount;
            p->RecomputeOccupancy(p->m_nCarCount);
            p->WakeUp();
            return 1;
        }
        seen.insert(p);
        CGLElement* next = p->m_pNextDevice;
        if (!next) return 0;
        position -= L;
        CGLCompactSorter* n = SorterAt(next);
        // A device of another kind gets the tray without the remaining distance.
        if (!n) return next->AcceptLoad(tray) ? 1 : 0;
        // A loop shorter than the over-travel: the tray is not passed round again.
        if (seen.count(n)) return 0;
        p = n;
    }
    return 0;
}

// ---- Loading and unloading -----------------------------------------------------------------------

CGLTray* CGLCompactSorter::FindTrayFor(CGLSorterInputSection* input, CGLElement* load) {
    if (!input || !load) return nullptr;
    const float xIn = input->GetInputPosition();
    const float lenIn = input->GetLength();
    const float wLoad = load->GetWidth();
    const float v = GetSpeed();
    for (CObject* o : m_lstChildren) {
        auto* tray = DynamicDownCast<CGLTray>(o);
        // A tray that offers no space for this load is passed over.
        if (!tray || tray->GetEntrySpace(input, load) == 0.0f) continue;
        // Half the width of the window around the input. With a tray of 0.6, an input of 0.5 and a
        // load 0.2 wide, h is (0.48 + 0.5) / 2 - 0.2 = 0.29, so at input position 3 the window
        // runs from 2.71 to 3.29.
        const float h = (0.8f * tray->GetLength() + lenIn) / 2.0f - wLoad;
        const float lo = xIn - h, hi = xIn + h;
        const float xt = tray->GetX();
        if (input->GetInputMode() == 1) {
            // Without a putting speed the slide takes for ever; a standing sorter gives it all the
            // time it needs, so any tray inside the window takes the load.
            const float s = tray->GetPuttingSpeed();
            if (!(s > 0.0f)) continue;
            // The time the load needs to slide across. The tray must still be inside the window
            // when it ends: at sorter speed 1 and putting speed 0.5 the slide takes 0.4, so in the
            // window above the tray has to be between 2.71 and 2.89.
            const float tau = wLoad / s;
            const bool longEnough = v > 0.0f ? std::fabs(hi - lo) / v > tau : std::fabs(hi - lo) > 0.0f;
            if (longEnough && xt < hi - v * tau && xt > lo) return tray;
        } else if (input->GetInputMode() == 0) {
            if (lo < xt && xt < hi) return tray;
        }
    }
    return nullptr;
}

CGLSorterOutputSection* CGLCompactSorter::FindOutputFor(float dt, CGLElement* tray, CGLElement* load) {
    auto* t = DynamicDownCast<CGLTray>(tray);
    if (!t || !load) return nullptr;
    const CString destination = load->GetDestination();
    const float v = GetSpeed();
    const float s = t->GetPuttingSpeed();
    // A tray without a putting speed cannot discharge, and the divisions below need it above 0.
    if (!(s > 0.0f)) return nullptr;
    const float wLoad = load->GetWidth(), lLoad = load->GetLength(), wTray = t->GetWidth(), xt = t->GetX();
    // What the tray needs to push the load off is the same for every output.
    const float lead1 = v * (wLoad / 2.0f) / s;
    // The travel of the sorter while the load is pushed off. At speed 1, putting speed 0.5, load
    // width 0.2 and tray width 0.4, lead1 is 0.2 and lead is 0.4.
    const float lead = lead1 + v * ((wTray - wLoad) / 2.0f) / s;
    // Looks ahead by at least one step, so that a fast tray does not jump past an output between
    // two calls.
    const float reach = xt + std::max(v * dt, lead);
    m_OutputSectionList.MoveFirst();
    while (CGLElement* e = m_OutputSectionList.GetNextCargo()) {
        auto* o = DynamicDownCast<CGLSorterOutputSection>(e);
        if (!o || !o->Serves(destination)) continue;
        CGLElement* n = o->GetNextDevice();
        if (!n) continue;
        const float wNext = n->GetWidth();
        // The receiving device must be at least as wide as the travel during the first part of the
        // push.
        if (wNext < lead1) continue;
        const float xo = o->GetOutputPosition();
        // With the numbers above, an output at 5, a receiver 0.6 wide and a load 0.3 long, target
        // is 4.9 and upper is 5.05. If the lead sets the reach, trays from 4.6 up to just below
        // 5.05 qualify.
        const float target = wNext / 2.0f + xo - lead;
        const float upper = target + lLoad / 2.0f;
        if (xo > reach) return nullptr;
        // The receiver must also have room for the whole length of the load at this moment.
        if (xt < upper && n->GetEntrySpace(o, load) >= lLoad) return o;
    }
    return nullptr;
}

// ---- Tray generation -----------------------------------------------------------------------------

int CGLCompactSorter::GenerateTrays(int copyAttachSide, CGLCompactSorter* origin, float start, float pitch,
                                    float width, float length) {
    // The negated comparison refuses a NaN pitch as well as zero and negative ones.
    if (!m_pDocument || !origin || !(pitch > 0.0f)) return 0;
    int total = 0;
    std::unordered_set<CGLCompactSorter*> seen;
    for (CGLCompactSorter* p = this; p;) {
        seen.insert(p);
        // The pieces after the origin take over its speeds, so that trays run evenly round the
        // loop; the side follows only on request.
        if (p != origin) {
            p->m_dPuttingSpeed = origin->m_dPuttingSpeed;
            p->m_fCurrentSpeed = origin->m_fCurrentSpeed;
            if (copyAttachSide) p->m_nAttachSide = origin->m_nAttachSide;
        }
        p->DropOldestUndoEntry();
        const float L = p->GetLength();
        const float c = length / 2.0f;
        // Rounded down: a piece too short to hold a tray centre gets none (k = -1). A pitch of next
        // to nothing puts no more trays on a piece than a store holds places.
        const float last = std::floor((L - start - c) / pitch + 0.00001f);
        // The bounds are tested before the conversion to int, as a value too large for int must
        // not be converted.
        const int k = !(last >= 0.0f) ? -1 : last < float(kMaxStorageCount) ? int(last) : int(kMaxStorageCount) - 1;
        CKorvexDoc* doc = p->m_pDocument ? p->m_pDocument : m_pDocument;
        // Runs from the exit end backwards, because AcceptTray appends and the tail must be the
        // tray nearest the entry.
        for (int i = k; i >= 0; --i) {
            CString name;
            const int number = doc->MakeUniqueName(CGLTray::kNamePrefix, name);
            auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, name, number, doc, p, width, length);
            doc->AddNewElement(tray);
            // The tray is already in the document, so one that finds no place has to be taken out
            // again.
            if (!p->AcceptTray(tray, start + float(i) * pitch + c)) doc->RemoveElement(tray, TRUE);
        }
        total += k;
        CGLElement* next = p->m_pNextDevice;
        CGLCompactSorter* n = SorterAt(next);
        // A chain that leads into another kind of device answers 0; the trays made so far stay.
        if (next && !n) return 0;
        if (!n || n == origin || seen.count(n)) return total;
        // Carries the pitch across the joint. In the example above the next start is 4 * 0.5 - 2.1
        // = -0.1, so the first centre lies at 0.1 on the next piece, 0.5 after the one at 1.7.
        start = start + float(k + 1) * pitch - L;
        p = n;
    }
    return total;
}

void CGLCompactSorter::DropOldestUndoEntry() {
    CUndoCommand* oldest = PeekHeadA();
    if (!oldest) return;
    CUndoManager* history = m_pDocument ? m_pDocument->GetUndoManager() : nullptr;
    // The piece's own stack is popped here only if no undo manager dropped the command.
    if (!history || !history->DropCommand(oldest)) PopHeadA();
}

// ---- Trays asking ----------------------------------------------------------------------------------

CGLElement* CGLCompactSorter::ChooseDischargeTarget(float dt, CGLElement* tray, CGLElement* load) {
    // Null tells the tray that no output suits its load at present.
    return FindOutputFor(dt, tray, load);
}

// Resumes the whole loop or chain around this piece, not just the trays standing on it.
void CGLCompactSorter::ReleaseTrayHolds() { ResumeLoop(this); }
