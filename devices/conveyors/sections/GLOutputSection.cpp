/*
 * Holds one load at a time in m_pLoad2 and passes it to the next device once the process time is
 * over and there is room. AcceptLoad takes the load in and wakes the section, and UpdateStep then
 * drives it: with action 0 by a plain timer, otherwise through a graph of phases for a lift or a
 * car. Both ways end in ReleaseHeldLoad, which asks the track system and the warehouse controller
 * for permission before OfferToNext hands the load over. Init has to build the phase graph before
 * any phase is used, because m_pPhase points into m_phases.
 */
#include "devices/conveyors/sections/GLOutputSection.h"

#include <cstdint>

#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/RemovalRound.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "devices/vehicles/AGVNotices.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobRequests.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLOutputSection, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr const char* kQueueMissing = "output section device name is not found !";
}  // namespace

CGLOutputSection::CGLOutputSection() { CGLOutputSection::Init(); }

CGLOutputSection::CGLOutputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                                   CGLElement* parent) {
    CGLOutputSection::Init();
    PlaceNewSection(x, y, z, name, number, document, parent);
    // Stored defaults overwrite what Init set. With Ctrl held while the section is created they
    // are skipped, and the built-in values stay.
    if (!GetUiHost().IsCtrlHeld()) CGLOutputSection::SyncDefaultParameters(0);
}

CGLOutputSection::~CGLOutputSection() { LeaveParentAndDocument(); }

int CGLOutputSection::Init() {
    CGLElement::Init();
    ResetCommonMembers();
    ResetSectionBody(0.8f, 0.6f, 0.3f);
    m_nLayoutVersion = kLayoutVersion;
    m_nInputRotateFrom = 0;
    m_strNextDestination = "";
    m_fSectionSpeed = 2.0f;
    m_bRotateAtInput = 0;
    m_nReservedFlag = 0;
    m_pWarehouseController = nullptr;
    m_nOption1 = m_nOption2 = 0;
    // Replaces the phase nodes and points m_pPhase at the new idle node, so a repeated Init leaves
    // no pointer to a destroyed node.
    BuildPhaseGraph();
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLOutputSection::Serialize(CArchive& ar) {
    const int version = SerializeSectionHead(ar, kLayoutVersion, 6, m_fSectionSpeed, m_bRotateAtInput);
    if (version < 0) return;
    // The fields are written in the order in which the version checks below read them. A new field
    // belongs at the end of both, under a new version, or existing records are read out of step.
    if (ar.IsStoring()) {
        ar << int32_t(m_nReservedFlag) << m_strNextDestination;
        WriteNamedElementMap(ar, m_mapNamed2);
        ar << int32_t(m_nInputRotateFrom) << int32_t(m_nOption1);
        for (float v : {m_fBarDiameter, m_fBarLength, m_fLiftPosition, m_fLiftUpMax, m_fLiftDownMin, m_fAnimationSpeed1,
                        m_fAnimationSpeed2})
            ar << v;
        ar << int32_t(m_nAction) << int32_t(GetPhaseId()) << m_strJobRequestGroup << int32_t(m_nConveyerKind);
        ExchangeProcessTime(ar, kLayoutVersion, kFirstTimedVersion);
        return;
    }
    // Each check admits the fields that came with one version, and the others keep their present
    // values. A version 5 record, for example, yields the reserved flag, the next destination, the
    // named links and m_nInputRotateFrom, but not m_nOption1, which needs a version above 5.
    if (version > 2) {
        m_nReservedFlag = ReadRecordInt(ar);
        m_strNextDestination = ReadRecordText(ar);
    }
    if (version > 3) {
        ReadNamedElementMap(ar, this);
    }
    if (version > 4) m_nInputRotateFrom = ReadRecordInt(ar);
    if (version > 5) m_nOption1 = ReadRecordInt(ar);
    if (version > 6) {
        for (float* v : {&m_fBarDiameter, &m_fBarLength, &m_fLiftPosition, &m_fLiftUpMax, &m_fLiftDownMin,
                         &m_fAnimationSpeed1, &m_fAnimationSpeed2})
            *v = ReadRecordFloat(ar);
        m_nAction = ReadRecordInt(ar);
        // An id outside 0 to 7 is ignored, so a bad number in the record leaves the current phase
        // in place instead of indexing past the array.
        SetPhaseById(ReadRecordInt(ar));
    }
    if (version > 7) m_strJobRequestGroup = ReadRecordText(ar);
    if (version > 8) m_nConveyerKind = ReadRecordInt(ar);
    ExchangeProcessTime(ar, version, kFirstTimedVersion);
    m_nLayoutVersion = kLayoutVersion;
    FinishReading(ar);
}

// ---- Loads --------------------------------------------------------------------------------------

BOOL CGLOutputSection::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    // The graph links this event only from the two idle phases: the lift starts to lower and the
    // car starts its way out.
    if (m_nAction == 1 || m_nAction == 2) FirePhaseEvent(kPhaseLoadArrived);
    if (m_pLoad2) return 0;
    WakeUp();
    if (m_bRotateAtInput) TurnLoadAtInput(load);
    m_pLoad2 = load;
    // Cleared for each new load, so that a missing station queue can be reported once more for
    // this one.
    m_bQueueMissingShown = 0;
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(0, 1, this, LogTextArrivedAtHere(load->GetName()));
    ReportAGVWorkArrived(this, load);
    load->SetParent(this);
    load->SetDrawable(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // A warehouse linked to the section chooses where the load goes.
    if (!GetLinkedWarehouseName().IsEmpty()) load->SetDestination("UNKNOWN");
    // Comes after the destination was set to "UNKNOWN", so a destination given to the load in
    // answer to the request is not overwritten here.
    RequestJob(load);
    return 1;
}

void CGLOutputSection::RequestJob(CGLElement* load) {
    SendJobRequestToManagers("JobRequestConnect1", this, load, 0, CString(), FALSE);
}

CString CGLOutputSection::GetLinkedWarehouseName() {
    CString name;
    void* linked = nullptr;
    // The links are taken in the map's own order. With several warehouses linked, the one met
    // first in that order counts, whatever order they were linked in.
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        if (auto* warehouse = DynamicDownCast<CPradolAutoWH>(static_cast<CGLElement*>(linked)))
            return warehouse->GetName();
    }
    return CString();
}

BOOL CGLOutputSection::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nAction != 0) {
        // A phase that ends early hands the rest of the time to the next; the bound keeps a graph
        // that cycles without spending time from holding the step.
        for (int guard = 0; dt > 0.0f && guard < 64; ++guard) m_pPhase->RunStep(*this, dt);
        // At rest and empty the section has nothing to do until a load arrives.
        const int phase = GetPhaseId();
        // Sleeping is allowed only in an idle phase: an empty lift or car on its way back still
        // needs steps to get there. AcceptLoad wakes the section again.
        if ((phase == kLiftIdle || phase == kCarIdle) && !m_pLoad2) FallAsleep();
        return 1;
    }
    if (!m_pLoad2) {
        FallAsleep();
        return 0;
    }
    // The clock runs even while no next device is linked, so a device linked later may get the
    // load at once.
    m_fTimerElapsed += dt;
    CGLElement* next = GetNextDevice();
    if (!next) return 0;
    if (m_fTimerElapsed < GetProcessTime()) return 1;
    // The comparison is strict: a load 1.2 long waits while the next device offers exactly 1.2 and
    // leaves only when there is more.
    if (!(m_pLoad2->GetLength() < next->GetEntrySpace(this, m_pLoad2))) return 1;
    ReleaseHeldLoad();
    return 1;
}

// Callers check the time and the space first; this method looks only at the order of leaving and
// at whether the next device accepts. A false result changes nothing about the held load, so the
// attempt can be repeated at a later step.
bool CGLOutputSection::ReleaseHeldLoad() {
    CGLElement* next = GetNextDevice();
    if (!m_pLoad2 || !next) return false;
    // A shuttle warehouse lets its exits go in the order the pallets were asked for.
    auto* system = DynamicDownCast<CGLLinearTrackSystem>(GetParent());
    if (system && !system->MayLeaveExit(m_pLoad2)) return false;
    return m_pWarehouseController ? ReleaseThroughController(next) : OfferToNext(next);
}

bool CGLOutputSection::OfferToNext(CGLElement* next) {
    // The local copy is needed because the next device's AcceptLoad may run code that changes
    // m_pLoad2. The member is cleared below only if it still names this load, so a load that
    // arrived in the meantime is kept.
    CGLElement* load = m_pLoad2;
    if (!next->AcceptLoad(load)) return false;
    CancelAGVWork(this, load);
    m_fTimerElapsed = 0.0f;
    if (m_pLoad2 == load) m_pLoad2 = nullptr;
    m_nReservedFlag = 0;
    m_bQueueMissingShown = 0;
    return true;
}

// The load leaves only when its name equals that of the queue's head. With P7 and P3 queued, a
// held P3 waits until P7 is gone. The head is removed after the handover has succeeded, so a
// refused load keeps its turn.
bool CGLOutputSection::ReleaseThroughController(CGLElement* next) {
    CGLElement* parent = GetParent();
    CObList* queue = m_pWarehouseController->FindStationQueue(parent ? parent->GetName() : CString());
    if (!queue || queue->IsEmpty()) {
        // Shown once for each held load, not at every attempt.
        if (!m_bQueueMissingShown) {
            m_bQueueMissingShown = 1;
            UiMessageBox(kQueueMissing, MB_OK);
        }
        return false;
    }
    auto* first = static_cast<CGLElement*>(queue->GetHead());
    if (!first || first->GetName() != m_pLoad2->GetName()) return false;
    if (!OfferToNext(next)) return false;
    queue->RemoveHead();
    return true;
}

// Gives the whole length or nothing, since only one load fits. While the lift or car is away from
// its idle phase the answer is 0 even without a load, which keeps carriers from delivering onto a
// moving mechanism.
float CGLOutputSection::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    if (m_nAction != 0 && GetPhaseId() != kLiftIdle && GetPhaseId() != kCarIdle) return 0.0f;
    if (m_pLoad2) return 0.0f;
    return GetLength();
}

float CGLOutputSection::GetEntrySpaceOfNext(CGLElement* /*sender*/, CGLElement* load) {
    CGLElement* next = GetNextDevice();
    // Without a next device the section answers with its own free space.
    return next ? next->GetEntrySpace(this, load) : GetEntrySpace(this, load);
}

int CGLOutputSection::IsNextOccupied() {
    CGLElement* next = GetNextDevice();
    return next ? next->IsOccupied() : 0;
}

bool CGLOutputSection::GetEntryInfo(int* a, int* b) {
    if (a) *a = 0;
    if (b) *b = 0;
    return true;
}

bool CGLOutputSection::TakeChildByBarcode(CGLElement** out, CString barcode) {
    if (CGLElement::TakeChildByBarcode(out, barcode)) return true;
    // Reached only when no child matched. An empty barcode takes whatever load is held; on success
    // the section drops its pointer and the caller has the load.
    if (!m_pLoad2 || !(barcode.IsEmpty() || m_pLoad2->GetBarcode() == barcode)) return false;
    *out = m_pLoad2;
    m_pLoad2 = nullptr;
    return true;
}

BOOL CGLOutputSection::Reset() {
    RemoveHeldLoadsFromDocument(0);
    // The lift rests high, ready for a load arriving at the top; the car at the near end.
    m_fLiftPosition = m_nAction == 1 ? m_fLiftUpMax : 0.0f;
    // Action 0 also gets the lift's idle phase; it never runs there, but m_pPhase stays valid for
    // GetPhaseId.
    m_pPhase = m_phases[m_nAction == 2 ? kCarIdle : kLiftIdle].get();
    m_fTimerElapsed = 0.0f;
    m_bQueueMissingShown = 0;
    return 1;
}

// Clears every member that may point to the element, so none is left dangling once it is gone. For
// the held load the AGV work is cancelled too, and the reservation ends.
void CGLOutputSection::RemoveReference(CGLElement* element) {
    if (element) {
        if (m_pLoad2 == element) {
            CancelAGVWork(this, element);
            m_pLoad2 = nullptr;
            m_nReservedFlag = 0;
        }
        if (m_pLoad == element) m_pLoad = nullptr;
        if (m_pParent == element) m_pParent = nullptr;
        if (m_pWarehouseController == element) m_pWarehouseController = nullptr;
    }
    CGLElement::RemoveReference(element);
}

// True tells the caller that a pointer was really dropped; null or a different element gives
// false.
bool CGLOutputSection::ForgetDevice(CGLElement* element) {
    if (!element || element != static_cast<CGLElement*>(m_pWarehouseController)) return false;
    m_pWarehouseController = nullptr;
    return true;
}

bool CGLOutputSection::MayHoldAnyOf(const CRemovalRound& round) const {
    return round.Contains(m_pWarehouseController);
}

// ---- Lift and car phases ------------------------------------------------------------------------

void CGLOutputSection::BuildPhaseGraph() {
    using S = CGLOutputSection;
    // The index is the phase id, so the order must match the enum. Lift and car share the step
    // methods: for the car, StepRaise is the way out (id 5) and StepLower the way back (id 6).
    const PhaseNode::Step steps[kPhaseCount] = {&S::StepIdle, &S::StepRaise, &S::StepLower, &S::StepRelease,
                                                &S::StepIdle, &S::StepRaise, &S::StepLower, &S::StepRelease};
    for (int id = 0; id < kPhaseCount; ++id) m_phases[id] = std::make_unique<PhaseNode>(id, steps[id]);
    // Handlers keep plain pointers to their target nodes, so all nodes have to exist before the
    // first link is made.
    auto link = [this](int from, int event, int to) { m_phases[from]->SetHandler(event, m_phases[to].get(), nullptr); };
    // The lift rests high: a load arrives at the top, is lowered to the next device and the lift
    // rises empty.
    link(kLiftIdle, kPhaseLoadArrived, kLiftLower);
    link(kLiftRaise, kPhaseRaiseDone, kLiftIdle);
    link(kLiftLower, kPhaseLowerDone, kLiftRelease);
    // A lift that loses its load on the way down turns round at once instead of finishing the
    // trip.
    link(kLiftLower, kPhaseNothingToCarry, kLiftRaise);
    link(kLiftRelease, kPhaseLoadHandedOver, kLiftRaise);
    link(kLiftRelease, kPhaseNothingToCarry, kLiftRaise);
    // The car waits at the near end, carries the load out and returns empty.
    link(kCarIdle, kPhaseLoadArrived, kCarOut);
    link(kCarOut, kPhaseRaiseDone, kCarRelease);
    link(kCarOut, kPhaseNothingToCarry, kCarBack);
    link(kCarBack, kPhaseLowerDone, kCarIdle);
    link(kCarRelease, kPhaseLoadHandedOver, kCarBack);
    link(kCarRelease, kPhaseNothingToCarry, kCarBack);
    m_pPhase = m_phases[kLiftIdle].get();
}

void CGLOutputSection::SetPhaseById(int id) {
    if (id >= 0 && id < kPhaseCount) m_pPhase = m_phases[id].get();
}

void CGLOutputSection::FirePhaseEvent(int event) {
    m_pPhase = static_cast<PhaseNode*>(m_pPhase->ChangeState(event, nullptr));
}

void CGLOutputSection::StepIdle(float& dt) { dt = 0.0f; }

void CGLOutputSection::StepRaise(float& dt) {
    // The car stops where its far edge meets the end of the rail: with a bar length of 5 and a
    // section length of 1 it travels to 4.
    const float target = m_nAction == 1 ? m_fLiftUpMax : m_fBarLength - GetLength();
    if (MoveToward(m_fLiftPosition, target, m_fAnimationSpeed1, dt, true)) FirePhaseEvent(kPhaseRaiseDone);
    // Only the car carries a load in this direction; the lift rises empty as a rule. A car
    // arriving empty fires both events in turn, going from kCarOut to kCarRelease and on to
    // kCarBack.
    if (m_nAction == 2 && !m_pLoad2) FirePhaseEvent(kPhaseNothingToCarry);
}

void CGLOutputSection::StepLower(float& dt) {
    const float target = m_nAction == 1 ? m_fLiftDownMin : 0.0f;
    // MoveToward takes the time it uses out of dt, and UpdateStep gives what remains to the phase
    // set here.
    if (MoveToward(m_fLiftPosition, target, m_fAnimationSpeed2, dt, false)) FirePhaseEvent(kPhaseLowerDone);
    if (m_nAction == 1 && !m_pLoad2) FirePhaseEvent(kPhaseNothingToCarry);
}

void CGLOutputSection::StepRelease(float& dt) {
    if (!m_pLoad2) {
        FirePhaseEvent(kPhaseNothingToCarry);
        dt = 0.0f;
        return;
    }
    CGLElement* next = GetNextDevice();
    if (!next) {
        dt = 0.0f;
        return;
    }
    if (GetProcessTime() - m_fTimerElapsed > dt) {
        m_fTimerElapsed += dt;
        dt = 0.0f;
        return;
    }
    // Leaves only the time beyond the process time. With 1.5 s on the clock, a step of 1 s and a
    // process time of 2 s, 0.5 s remains for the lift or car to start back in the same step.
    dt = m_fTimerElapsed + dt - GetProcessTime();
    if (m_pLoad2->GetLength() < next->GetEntrySpace(this, m_pLoad2) && ReleaseHeldLoad()) {
        FirePhaseEvent(kPhaseLoadHandedOver);
        return;
    }
    // No room, not its turn or refused: the load waits for the next step.
    dt = 0.0f;
}

void CGLOutputSection::SyncPhaseToAction() {
    SetPhaseById(PlaceMechanismForAction(m_fLiftUpMax, kLiftLower, kLiftIdle, kCarOut, kCarIdle));
}
