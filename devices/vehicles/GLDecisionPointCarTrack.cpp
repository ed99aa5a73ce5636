/*
 * Takes cars onto a branching track from either end, keeps them in one of three section lists, and
 * saves and restores the track's settings. Cars from neighbouring devices come through the two
 * accept methods, which refuse while a list holds a car, then prepare the car, list it, fire an
 * occupancy event and route it. InsertCar and MoveCarToSection place a car by hand and set states
 * and counts directly instead of firing events. Lists, counts and state pointers all describe the
 * same occupancy, so a change to one needs the matching change in the others.
 */
#include "devices/vehicles/GLDecisionPointCarTrack.h"

#include <cstdint>

#include "core/ClassQueries.h"
#include "core/GeometryUtil.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/CarTrackSupport.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLDecisionPointCarTrack, CGLElement, VERSIONABLE_SCHEMA | 1)


namespace {

// Gives back the caller's fallback when the element is not of this class, so the query can be put
// to an element of another kind.
double SecondCurveAngle(CGLElement* element, double fallback) {
    auto* track = DynamicDownCast<CGLDecisionPointCarTrack>(element);
    return track ? track->GetSecondCurveAngle() : fallback;
}
// The comma expression exists for its side effect: the query is registered during static
// initialisation, before the track class itself is used here.
[[maybe_unused]] const bool g_queryRegistered = (SetClassQuery(kQuerySecondCurveAngle, &SecondCurveAngle), true);

// The cast is unchecked. It relies on the three lists holding nothing but cars, which the entry
// methods ensure by taking or casting to CGLCar before they add.
CGLCar* CarAt(CObject* o) { return static_cast<CGLCar*>(o); }

constexpr double kPi = 3.141592653589793;
constexpr double kOneOver180 = 0.005555555555555556;

}  // namespace

CGLDecisionPointCarTrack::CGLDecisionPointCarTrack() {
    // The same table for both machines, the branch machine's states 6 higher.
    BuildCarOccupancyStates(m_states.data(), 0);
    // Must come before Init, which points both current states into this array.
    BuildCarOccupancyStates(m_states.data() + kBranchStateBase, kBranchStateBase);
    m_nForm = kFormY;
    CGLDecisionPointCarTrack::Init();
    // With Ctrl held the values from Init stay as they are; otherwise the default parameters are
    // synchronised over them, so this has to follow Init.
    if (!GetUiHost().IsCtrlHeld()) CGLDecisionPointCarTrack::SyncDefaultParameters(0);
}

// Does nothing without a document or while the document is closing. Otherwise the section members
// are nulled first and the locals carry the pointers, so a RemoveReference call arriving during
// the removal no longer matches them.
CGLDecisionPointCarTrack::~CGLDecisionPointCarTrack() {
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    CGLElement* input = m_pInputSection;
    CGLElement* output = m_pOutputSection;
    m_pInputSection = nullptr;
    m_pOutputSection = nullptr;
    RemoveCarsAndSections(m_pDocument, {&m_lstChildren, &m_lstChildren2, &m_lstChildren3}, input, output, m_pLoad);
}

// Restores the settings listed here and puts both machines in their empty state. The form, the car
// lists, the destination queue and the attached sections are not touched.
int CGLDecisionPointCarTrack::Init() {
    m_nDecisionVersion = 1;
    m_fAngle = 90.0f;
    m_fRadius = 1.0f;
    m_fMainAngle = 90.0f;
    m_fMainRadius = 1.0f;
    m_fBranchPointDistance = 0.5f;
    m_nMainCarCount = 0;
    m_nBranchCarCount = 0;
    // The state pointers do not own anything; the tables belong to m_states and live as long as
    // the track.
    m_pMainState = m_states[kEmpty].get();
    m_pBranchState = m_states[kBranchStateBase + kEmpty].get();
    m_nObeyTrackSpeed = 0;
    m_fTrackSpeed = 1.0f;
    m_nSelectedExit = 0;
    m_nBranchMode = 0;
    m_nBunkiKan = 2;
    m_nEndBitFrom = m_nEndBitTo = 0;
    m_strBarcode1 = "barcode001";
    m_nStation1 = m_nStation2 = 98;
    m_bUseRatios = 0;
    m_fMainRatio = m_fBranchRatio = m_fSecondRatio = 1.0f;
    // Has to stay after the angles and radii, from which both lengths are derived.
    ComputeArcLengths();
    return 0;
}

// Arc length is pi * radius * angle / 180 with the angle in degrees: radius 1 and 90 degrees give
// about 1.571, and so do radius 2 and 45 degrees. The angle and radius setters only store their
// value, so this must be called after them.
void CGLDecisionPointCarTrack::ComputeArcLengths() {
    m_fBranchArcLength = float(kPi * m_fRadius * m_fAngle * kOneOver180);
    m_fMainArcLength = float(kPi * m_fMainRadius * m_fMainAngle * kOneOver180);
}

// Only the Y form uses the stored distance; the other forms branch at half the length, so a length
// of 4 puts the branch point at 2.
float CGLDecisionPointCarTrack::BranchPoint() { return m_nForm == kFormY ? m_fBranchPointDistance : m_fLength / 2.0f; }

// The first branch is measured from its own start, while the second branch's end includes the half
// length before the branch point. With both arcs at 1.571, a Y main path with distance 0.5 ends at
// 2.071, the first branch at 1.571, and the second branch of a track of length 4 at 3.571.
float CGLDecisionPointCarTrack::SectionEnd(int section) {
    switch (section) {
    case kBranchSection: return m_fBranchArcLength;
    case kSecondBranchSection: return m_fLength / 2.0f + m_fMainArcLength;
    default: return m_nForm == kFormY ? m_fBranchPointDistance + m_fMainArcLength : m_fLength;
    }
}

// A section number other than 1 or 2 gives the main list, so a caller that must reject unknown
// sections has to check first, as InsertCar does.
CObList& CGLDecisionPointCarTrack::CarList(int section) {
    if (section == kBranchSection) return m_lstChildren2;
    if (section == kSecondBranchSection) return m_lstChildren3;
    return m_lstChildren;
}

bool CGLDecisionPointCarTrack::AnyCar() const {
    return !m_lstChildren.IsEmpty() || !m_lstChildren2.IsEmpty() || !m_lstChildren3.IsEmpty();
}

// ---- The occupancy machines ----------------------------------------------------------------------

int CGLDecisionPointCarTrack::GetMainStateId() const { return CarOccupancyId(m_pMainState); }

// The result lies in 6 to 11, not 0 to 5, because the branch tables were built with the base
// added.
int CGLDecisionPointCarTrack::GetBranchStateId() const { return CarOccupancyId(m_pBranchState); }

// An id outside this machine's range is ignored and the current state stays, which also covers ids
// read from a record.
void CGLDecisionPointCarTrack::SetMainStateById(int id) {
    if (id >= 0 && id < kBranchStateBase) m_pMainState = m_states[id].get();
}

// The upper bound 12 is the size of m_states and must change with it.
void CGLDecisionPointCarTrack::SetBranchStateById(int id) {
    if (id >= kBranchStateBase && id < 12) m_pBranchState = m_states[id].get();
}

// ChangeState returns the state to make current, so the result must be stored. The count is passed
// by address, and callers that fire an event do not adjust it themselves.
void CGLDecisionPointCarTrack::FireMain(int event) {
    m_pMainState = m_pMainState->ChangeState(event, &m_nMainCarCount);
}

void CGLDecisionPointCarTrack::FireBranch(int event) {
    m_pBranchState = m_pBranchState->ChangeState(event, &m_nBranchCarCount);
}

// ---- Entries -------------------------------------------------------------------------------------

void CGLDecisionPointCarTrack::PrepareCar(CGLCar* car, float x) {
    // Each entry path calls RouteCar after this method, so a destination handed out below is
    // already in place when the car is routed.
    PrepareEnteringCar(car, this, x, m_nObeyTrackSpeed, m_fTrackSpeed);
    // Three conditions must hold: a destination is waiting, the car is bound for "BASE", and it is
    // not occupied.
    if (!m_lstDestinationQueue.IsEmpty() && car->GetDestination() == "BASE" && !car->IsOccupied())
        HandOutQueuedDestination(car);
}

CGLElement* CGLDecisionPointCarTrack::FindAGVController() {
    return FindAGVControllerOf(m_pInputSection);
}

// An empty car coming home gets the next queued destination when the AGV controller that serves
// the input section takes the load waiting there.
void CGLDecisionPointCarTrack::HandOutQueuedDestination(CGLCar* car) {
    HandOutAGVDestination(m_pInputSection, m_lstDestinationQueue, car);
}

// Looks up the car's destination among the attached sections; no match gives null. When the helper
// answers false, the car is released and its stop request cleared.
void CGLDecisionPointCarTrack::RouteCar(CGLCar* car) {
    if (RouteCarToNamedSection(car, static_cast<CGLElement*>(GetConnectionName(car->GetDestination())),
                               m_pOutputSection))
        return;
    car->FireTransfer(CGLCar::kRelease);
    car->SetStopRequest(0);
}

BOOL CGLDecisionPointCarTrack::AcceptLoadFromPrevious(CGLElement* load) {
    auto* car = DynamicDownCast<CGLCar>(load);
    // Refusals come before any change, so a refused car and the track stay as they were.
    if (!car || AnyCar()) return 0;
    const float half = car->GetLength() / 2.0f;
    // The Y form compares half the car's length with the branch point distance plus the branch
    // arc: at 0.5 + 1.571 = 2.071, a car of length 4 (half 2) fits and one of 4.2 (half 2.1) is
    // refused. In the other forms half the car must be strictly shorter than the track.
    if (m_nForm == kFormY ? half > m_fBranchPointDistance + m_fBranchArcLength : !(half < m_fLength)) return 0;
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(3, 1, this, car->GetName() + " arrived at here.");
    PrepareCar(car, 0.0f);
    // A car entering at the start joins at the tail, one entering at the far end joins at the
    // head, so the list runs from the front-most car backwards.
    m_lstChildren.AddTail(car);
    FireMain(kEnterForward);
    RouteCar(car);
    return 1;
}

BOOL CGLDecisionPointCarTrack::AcceptLoadFromNext(CGLElement* load) {
    auto* car = DynamicDownCast<CGLCar>(load);
    if (!car) return 0;
    car->SetDirection(0);
    if (AnyCar()) return 0;
    // The section is chosen by the device the car still belongs to, so the sender must call this
    // before the car's parent changes.
    CGLElement* from = car->GetParent();
    // A device connected both as next and as branch neighbour counts as the main exit.
    const bool fromBranch = from && from == m_pBranchNextDevice && from != m_pNextDevice;
    int section = kMainSection;
    float limit = m_nForm == kFormY ? m_fBranchPointDistance + m_fBranchArcLength : m_fLength;
    // A car coming in backwards starts at the end of its section instead of at 0.
    float x = SectionEnd(kMainSection);
    if (fromBranch) {
        section = kBranchSection;
        limit = m_nForm == kFormY ? m_fMainArcLength : m_fBranchArcLength;
        x = m_fBranchArcLength;
    } else if (m_nForm == kFormThreeWay && from && from == m_pBranchNextDevice2) {
        section = kSecondBranchSection;
        limit = m_fMainArcLength;
        x = SectionEnd(kSecondBranchSection);
    }
    if (!(car->GetLength() / 2.0f < limit)) return 0;
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(3, 1, this, car->GetName() + " arrived at here.");
    PrepareCar(car, x);
    CarList(section).AddHead(car);
    // Both branches share one machine and one count, so either branch section fires the branch
    // event.
    if (section == kMainSection) FireMain(kEnterBackward);
    else FireBranch(kEnterBackward);
    RouteCar(car);
    return 1;
}

// ---- Cars returning to their start ---------------------------------------------------------------

int CGLDecisionPointCarTrack::InsertCar(CGLCar* car, int section) {
    // A section this track does not have takes nothing (and leaves the car as it was).
    if (!car || m_nMainCarCount != 0 || section < kMainSection || section > kSecondBranchSection) return 0;
    WakeUp();
    car->SetDirection(1);
    if (m_pDocument) m_pDocument->LogElementEvent(3, 1, this, car->GetName() + " arrived at here.");
    PrepareCar(car, 0.0f);
    CarList(section).AddTail(car);
    if (section == kMainSection) {
        // The state is set by id rather than by an event, so the count must be raised by hand in
        // both cases. A car put on a branch gives branch state 6 + 1 = 7.
        SetMainStateById(kOneForward);
        ++m_nMainCarCount;
    } else {
        ++m_nBranchCarCount;
        SetBranchStateById(kBranchStateBase + kOneForward);
    }
    RouteCar(car);
    return 1;
}

// Takes the car off whichever list holds it and answers 0 when none does. Setting the empty state
// outright relies on the car having been alone in its machine. The car itself is not deleted.
int CGLDecisionPointCarTrack::RemoveCar(CGLCar* car) {
    if (POSITION pos = m_lstChildren.Find(car)) {
        m_lstChildren.RemoveAt(pos);
        --m_nMainCarCount;
        SetMainStateById(kEmpty);
        return 1;
    }
    for (CObList* list : {&m_lstChildren2, &m_lstChildren3}) {
        if (POSITION pos = list->Find(car)) {
            list->RemoveAt(pos);
            --m_nBranchCarCount;
            SetBranchStateById(kBranchStateBase + kEmpty);
            return 1;
        }
    }
    return 0;
}

int CGLDecisionPointCarTrack::MoveCarToSection(CGLCar* car, int section) {
    if (car) car->SetDirection(1);
    int from = -1;
    POSITION at = nullptr;
    // A list position is valid only in the list that produced it, so the section it was found in
    // is recorded along with it for the removal below.
    for (int s = kMainSection; s <= kSecondBranchSection && !at; ++s)
        if ((at = CarList(s).Find(car))) from = s;
    if (!at) return 0;
    WakeUp();
    // An unknown section number falls back to the main section.
    const int to = (section == kBranchSection || section == kSecondBranchSection) ? section : kMainSection;
    // A car already in the target section keeps its place in the list, but the counts and states
    // below are still rewritten.
    if (to != from) {
        CarList(from).RemoveAt(at);
        CarList(to).AddTail(car);
    }
    // Both machines are overwritten for a single car rather than adjusted. Moving a car from
    // section 0 to 2 leaves counts 0 and 1, main state 0 and branch state 7.
    if (to == kMainSection) {
        SetCarCounts(1, 0);
        SetMainStateById(kOneForward);
        SetBranchStateById(kBranchStateBase + kEmpty);
    } else {
        SetCarCounts(0, 1);
        SetMainStateById(kEmpty);
        SetBranchStateById(kBranchStateBase + kOneForward);
    }
    return 1;
}

// ---- Sections and the car at them ----------------------------------------------------------------

void* CGLDecisionPointCarTrack::GetConnectionName(CString name) {
    return FindAttachedSection(name, m_pInputSection, m_pOutputSection);
}

int CGLDecisionPointCarTrack::AddInputSection(CGLElement* section) {
    return AttachInputSectionTo(m_pInputSection, section);
}

int CGLDecisionPointCarTrack::AddOutputSection(CGLElement* section) {
    return AttachOutputSectionTo(m_pOutputSection, section);
}

int CGLDecisionPointCarTrack::NotifyStatusChanged(CGLElement* load, CGLElement* other) {
    // Works only with exactly one car on the main section; a car on a branch does not count here.
    if (!load || m_lstChildren.GetCount() != 1) return 0;
    // The load's new angle is its own plus the other element's plus 90 degrees, then normalised:
    // 60 and 45 give 195 before normalising. Without another element its share is 0.
    load->SetYRotation(NormalizeAngle180(load->GetYRotation() + (other ? other->GetYRotation() : 0.0f) + 90.0f));
    CarAt(m_lstChildren.GetHead())->AcceptLoad(load);
    return 1;
}

// The main section alone is consulted: with no car there the answer is an empty string, even if a
// branch holds one.
CString CGLDecisionPointCarTrack::GetDestination() {
    return m_lstChildren.GetCount() == 1 ? CarAt(m_lstChildren.GetHead())->GetDestination() : CString();
}

int CGLDecisionPointCarTrack::IsStopped() {
    return m_lstChildren.GetCount() == 1 ? CarAt(m_lstChildren.GetHead())->IsStopped() : 0;
}

void CGLDecisionPointCarTrack::SelectHeldObjects() {
    SelectCarsAndSections(m_pDocument, {&m_lstChildren, &m_lstChildren2, &m_lstChildren3}, m_pLoad, m_pInputSection,
                          m_pOutputSection);
}

bool CGLDecisionPointCarTrack::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = m_nForm == kFormThreeWay ? 2 : 1;
    return true;
}

// ---- Life cycle ----------------------------------------------------------------------------------

BOOL CGLDecisionPointCarTrack::Reset() {
    WakeUp();
    m_lstDestinationQueue.RemoveAll();
    // Reads the head, so the list must not be empty; the callers below test for that first.
    auto single = [](CObList& list) { return CarAt(list.GetHead())->GetDirection() ? kOneForward : kOneBackward; };
    // The state is rebuilt from the list and the car's direction, while the counts are left alone.
    // More than one car in the list leaves the state unchanged.
    if (m_lstChildren.IsEmpty()) SetMainStateById(kEmpty);
    else if (m_lstChildren.GetCount() == 1) SetMainStateById(single(m_lstChildren));
    // The shared machine is empty only when both branch lists are. One backward car on either
    // branch gives 6 + 2 = 8.
    if (m_lstChildren2.IsEmpty() && m_lstChildren3.IsEmpty()) SetBranchStateById(kBranchStateBase + kEmpty);
    else if (m_lstChildren2.GetCount() == 1) SetBranchStateById(kBranchStateBase + single(m_lstChildren2));
    else if (m_lstChildren3.GetCount() == 1) SetBranchStateById(kBranchStateBase + single(m_lstChildren3));
    return 1;
}

// Forgets an element wherever this track refers to it, by comparing pointers only. Unlike
// RemoveCar, it sets the count to 0 instead of lowering it, and it goes on to the sections and the
// base class after a match.
void CGLDecisionPointCarTrack::RemoveReference(CGLElement* element) {
    if (POSITION pos = element ? m_lstChildren.Find(element) : nullptr) {
        SetMainStateById(kEmpty);
        m_nMainCarCount = 0;
        m_lstChildren.RemoveAt(pos);
    }
    for (CObList* list : {&m_lstChildren2, &m_lstChildren3}) {
        if (POSITION pos = element ? list->Find(element) : nullptr) {
            SetBranchStateById(kBranchStateBase + kEmpty);
            m_nBranchCarCount = 0;
            list->RemoveAt(pos);
        }
    }
    // A deleted section is no longer attached.
    if (element && element == m_pInputSection) m_pInputSection = nullptr;
    if (element && element == m_pOutputSection) m_pOutputSection = nullptr;
    CGLElement::RemoveReference(element);
}

void CGLDecisionPointCarTrack::DropStaleConnections() {
    CGLElement::DropStaleConnections();
    DropStaleSections(m_pDocument, m_pInputSection, m_pOutputSection);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLDecisionPointCarTrack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // The fields have no names in the record, so the reading half below must take them in exactly
    // this order and with these widths. Integers are written as 32 bits whatever the size of int.
    if (ar.IsStoring()) {
        m_nDecisionVersion = 1;
        ar << int32_t(m_nDecisionVersion);
        ar.WriteObject(m_pInputSection);
        ar.WriteObject(m_pOutputSection);
        ar << int32_t(m_nMainCarCount) << int32_t(m_nBranchCarCount) << int32_t(GetMainStateId())
           << int32_t(GetBranchStateId()) << int32_t(m_nObeyTrackSpeed) << m_fAngle << m_fRadius << m_fMainAngle
           << m_fMainRadius << m_fBranchPointDistance << m_fTrackSpeed << int32_t(m_nForm);
        SerializeStringList(ar, m_lstDestinationQueue);
        ar << int32_t(m_nBranchFlag) << int32_t(m_nBunkiKan) << int32_t(m_nBranchMode) << int32_t(m_nReserved1)
           << int32_t(m_nReserved2) << int32_t(m_bUseRatios) << m_fMainRatio << m_fBranchRatio << m_fSecondRatio
           << int32_t(m_nEndBitFrom) << int32_t(m_nEndBitTo) << m_strBarcode1 << int32_t(m_nStation1)
           << int32_t(m_bBarcodeRegex1) << m_strDestination1 << int32_t(m_bDestinationRegex1) << m_strBarcode2
           << int32_t(m_nStation2) << int32_t(m_bBarcodeRegex2) << m_strDestination2
           << int32_t(m_bDestinationRegex2) << int32_t(m_nSectionType) << int32_t(m_nSectionTypeValue)
           << m_fBranchArcLength << m_fMainArcLength;
        return;
    }
    auto readInt = [&ar]() {
        int32_t v = 0;
        ar >> v;
        return int(v);
    };
    // The value is not used, but it must be consumed to keep the following reads aligned.
    readInt();  // the record's version
    m_pInputSection = ar.ReadObjectOf<CGLInputSection>();
    m_pOutputSection = ReadAttachedOutputSection(ar);
    m_nMainCarCount = readInt();
    m_nBranchCarCount = readInt();
    // An id outside the machine's range leaves the state as it was before loading.
    SetMainStateById(readInt());
    SetBranchStateById(readInt());
    m_nObeyTrackSpeed = readInt();
    ar >> m_fAngle >> m_fRadius >> m_fMainAngle >> m_fMainRadius >> m_fBranchPointDistance >> m_fTrackSpeed;
    m_nForm = readInt();
    SerializeStringList(ar, m_lstDestinationQueue);
    m_nBranchFlag = readInt();
    m_nBunkiKan = readInt();
    m_nBranchMode = readInt();
    m_nReserved1 = readInt();
    m_nReserved2 = readInt();
    m_bUseRatios = readInt();
    ar >> m_fMainRatio >> m_fBranchRatio >> m_fSecondRatio;
    m_nEndBitFrom = readInt();
    m_nEndBitTo = readInt();
    // The range text is not in the record and is rebuilt from the two numbers: 3 and 5 give "3-5".
    // If either is not positive, the text stays untouched.
    if (m_nEndBitFrom > 0 && m_nEndBitTo > 0) m_strEndBits.Format("%d-%d", m_nEndBitFrom, m_nEndBitTo);
    ar >> m_strBarcode1;
    m_nStation1 = readInt();
    m_bBarcodeRegex1 = readInt();
    ar >> m_strDestination1;
    m_bDestinationRegex1 = readInt();
    ar >> m_strBarcode2;
    m_nStation2 = readInt();
    m_bBarcodeRegex2 = readInt();
    ar >> m_strDestination2;
    m_bDestinationRegex2 = readInt();
    m_nSectionType = readInt();
    m_nSectionTypeValue = readInt();
    // The arc lengths are taken from the record and not recomputed, so a branch arc length set on
    // its own survives saving and loading.
    ar >> m_fBranchArcLength >> m_fMainArcLength;
    SetDocument(RecordDocument(ar));
}
