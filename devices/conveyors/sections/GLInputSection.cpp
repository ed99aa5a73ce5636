/*
 * Takes arriving loads into one of two places and gives them to the parent from the second place,
 * m_pLoad2. AcceptLoad fills a place, wakes the section and announces the load; UpdateStep then
 * does the waiting and the handover. Without an action UpdateStep offers the load itself, while
 * with one it runs the phase graph of idle, raise, hold and lower, whose steps pass the unspent
 * part of dt on to each other. Both ways share the two places and m_fTimerElapsed, which gathers
 * time only while the parent stands ready. Code that takes a load out from elsewhere need not
 * touch the phase, because StepHold notices the empty place by itself.
 */
#include "devices/conveyors/sections/GLInputSection.h"

#include <cstdint>

#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/AGVNotices.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLInputSection, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// Treated like an empty text wherever AssignPalletDestination asks whether a destination is set.
constexpr const char* kUnknown = "UNKNOWN";
}  // namespace

CGLInputSection::CGLInputSection() { CGLInputSection::Init(); }

CGLInputSection::CGLInputSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                                 CGLElement* parent) {
    CGLInputSection::Init();
    PlaceNewSection(x, y, z, name, number, document, parent);
    SetStatusValue(0);
    m_nWorkListMode = 0;
    // With Ctrl held the stored defaults are passed over, and the section keeps the values set by
    // Init.
    if (!GetUiHost().IsCtrlHeld()) CGLInputSection::SyncDefaultParameters(0);
}

CGLElement* CGLInputSection::CreateInstance() {
    auto* section = new CGLInputSection;
    NameNewElementInstance(section, kInstancePrefix);
    return section;
}

CGLInputSection::~CGLInputSection() {
    LeaveParentAndDocument();
    // The lists hold plain pointers, so messages still waiting in them have to be deleted here.
    DeleteMessages(m_lstReportEvents);
    DeleteMessages(m_lstMessages2);
}

int CGLInputSection::Init() {
    CGLElement::Init();
    ResetCommonMembers();
    m_nLayoutVersion = kLayoutVersion;
    m_fSectionSpeed = 2.0f;
    m_nInputRotateFrom = 0;
    m_bRotateAtInput = 0;
    m_nEnhancementForm = 0;
    m_strDefDestination = m_strEmptyDestination = m_strNextDestination = "";
    m_nWorkListMode = 0;
    m_nReserved = 0;
    m_bCraneHandOff = 0;
    ResetSectionBody(0.6f, 0.8f, 0.5f);
    // m_pPhase is used without a null check, so the graph has to exist before the section is
    // stepped, read from a file or asked for its phase. Building it again replaces the nodes and
    // starts at idle.
    BuildPhaseGraph();
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLInputSection::Serialize(CArchive& ar) {
    const int version = SerializeSectionHead(ar, kLayoutVersion, 4, m_fSectionSpeed, m_bRotateAtInput);
    // A negative version means that no fields of the section's own layout follow.
    if (version < 0) return;
    if (ar.IsStoring()) {
        // The order of these fields is the file format and has to match the reading half below.
        // The casts fix each integer at 32 bits in the record.
        ar << int32_t(m_nEnhancementForm) << m_strDefDestination << m_strEmptyDestination << m_strNextDestination
           << int32_t(m_nInputRotateFrom) << int32_t(m_nAction);
        for (float v : {m_fLiftUpMax, m_fLiftDownMin, m_fLiftPosition, m_fAnimationSpeed1, m_fAnimationSpeed2}) ar << v;
        ar << int32_t(GetPhaseId()) << m_fBarDiameter << m_fBarLength << m_strJobRequestGroup << int32_t(m_nConveyerKind)
           << int32_t(m_nReserved);
        ExchangeProcessTime(ar, kLayoutVersion, kFirstTimedVersion);
        return;
    }
    m_nLayoutVersion = version;
    // Each test admits the fields added after that version, and a field that the file lacks keeps
    // its present value. A version 5 record, for example, yields the three destinations,
    // m_nInputRotateFrom and m_nAction, but none of the lift values.
    if (version > 2) {
        m_nEnhancementForm = ReadRecordInt(ar);
        m_strDefDestination = ReadRecordText(ar);
        m_strEmptyDestination = ReadRecordText(ar);
        m_strNextDestination = ReadRecordText(ar);
    }
    if (version > 3) m_nInputRotateFrom = ReadRecordInt(ar);
    if (version > 4) m_nAction = ReadRecordInt(ar);
    if (version > 5) {
        for (float* v : {&m_fLiftUpMax, &m_fLiftDownMin, &m_fLiftPosition, &m_fAnimationSpeed1, &m_fAnimationSpeed2})
            *v = ReadRecordFloat(ar);
        // Version 6 alone has one more integer at this point; it is read and dropped so that the
        // phase id after it is read from the right place.
        if (version == 6) ReadRecordInt(ar);
        // An id outside the graph is ignored by SetPhaseById, which leaves the current phase in
        // force.
        SetPhaseById(ReadRecordInt(ar));
    }
    if (version > 6) {
        m_fBarDiameter = ReadRecordFloat(ar);
        m_fBarLength = ReadRecordFloat(ar);
    }
    if (version > 8) m_strJobRequestGroup = ReadRecordText(ar);
    if (version > 9) m_nConveyerKind = ReadRecordInt(ar);
    if (version > 10) m_nReserved = ReadRecordInt(ar);
    ExchangeProcessTime(ar, version, kFirstTimedVersion);
    m_nLayoutVersion = kLayoutVersion;
    FinishReading(ar);
}

// ---- Step ---------------------------------------------------------------------------------------

bool CGLInputSection::IsParentWaitingHere() {
    CGLElement* parent = GetParent();
    // Both tests are needed: a parent may still be moving towards this section, or be stopped at
    // another one. The match is by name.
    return parent && parent->IsStopped() && parent->GetDestination() == GetName();
}

BOOL CGLInputSection::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // Nothing moves without power, but subscribers to the condition are still served.
    if (IsPowerOff()) {
        ReportEvent("ConditionChange", nullptr);
        return 0;
    }
    if (m_nAction != 0) {
        // A phase that ends early hands the rest of the time to the next; the bound keeps a graph
        // that cycles without spending time from holding the step.
        for (int guard = 0; dt > 0.0f && guard < 64; ++guard) m_pPhase->RunStep(*this, dt);
        // At rest and empty the section has nothing to do until a load arrives.
        if (GetPhaseId() == kIdle && !m_pLoad && !m_pLoad2 && m_lstReportEvents.IsEmpty()) FallAsleep();
        return 1;
    }
    if (m_nEnhancementForm == 0 && !m_pLoad && !m_pLoad2) {
        ReportEvent("ConditionChange", nullptr);
        // Pending subscriptions are served from this step, so the section may only sleep when
        // there are none. AcceptLoad wakes it again.
        if (m_lstReportEvents.IsEmpty()) FallAsleep();
        return 0;
    }
    // Has to come before the offer, since only the second place is handed over and double mode
    // puts arrivals into the first.
    MoveFirstLoadOn();
    // Without a parent the load waits: nobody can take it.
    CGLElement* parent = GetParent();
    if (parent) {
        const bool waiting = IsParentWaitingHere();
        // Time counts only while the parent waits here. If it leaves and returns, the count goes
        // on from where it stood.
        if (waiting) m_fTimerElapsed += dt;
        // The offer stands last so that it is made only when all the other conditions hold, and
        // the place is cleared only if the parent accepts. The time must be exceeded, not just
        // reached: with a process time of 2 and steps of 0.5, the offer comes at the fifth step,
        // at 2.5.
        if (m_pLoad2 && m_fTimerElapsed > GetProcessTime() && waiting && parent->NotifyStatusChanged(m_pLoad2, this)) {
            m_pLoad2 = nullptr;
            // In double mode the timer keeps its value, so the load that follows from the first
            // place can go at the next step without a second wait.
            if (!GetTrackMember()) m_fTimerElapsed = 0.0f;
        }
        auto* crane = DynamicDownCast<CGLCrane>(parent);
        // This way asks neither for the process time nor for the crane's destination, only for a
        // stopped crane and the hand-off flag. m_pLoad2 is tested again because the offer above
        // may just have emptied it. The flag is good for one load.
        if (crane && crane->GetInputSectionMode() == 1 && m_pLoad2 && crane->IsStopped() && m_bCraneHandOff &&
            crane->OnStatusChanged(m_pLoad2, this)) {
            m_pLoad2 = nullptr;
            m_fTimerElapsed = 0.0f;
            m_bCraneHandOff = 0;
        }
    }
    ReportEvent("ConditionChange", nullptr);
    return 1;
}

// ---- Loads --------------------------------------------------------------------------------------

BOOL CGLInputSection::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    const bool doubleMode = GetTrackMember() != 0;
    // Double mode fills the first place, which becomes free again once its load has moved on;
    // single mode goes straight to the second. If the place is taken, the load is refused before
    // anything has been changed.
    CGLElement*& place = doubleMode ? m_pLoad : m_pLoad2;
    if (place) return 0;
    WakeUp();
    // Only the idle phase has a handler for this event, which starts the raise.
    if (m_nAction == 1 || m_nAction == 2) FirePhaseEvent(kPhaseLoadArrived);
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 1, this, LogTextArrivedAtHere(load->GetName()));
    if (!doubleMode) AddWorkToAGVControllers(this, load);
    if (m_bRotateAtInput) TurnLoadAtInput(load);
    place = load;
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetDrawable(0);
    // The job is built only in mode 0, since the other modes route by the destination saved on the
    // box.
    DispatchLoad(m_nWorkListMode == 0 ? BuildCraneJob(load) : nullptr, load);
    // Runs last, so that it sees a destination which DispatchLoad may just have set.
    if (m_nEnhancementForm != 0) AssignPalletDestination(load);
    return 1;
}

std::unique_ptr<CMessage> CGLInputSection::BuildCraneJob(CGLElement* load) {
    auto message = std::make_unique<CMessage>();
    message->SetFloat("m_fXDestination", GetX());
    // A lift hands over at its top, so its travel is added to the deck height: with y = 0, a
    // height of 0.8 and m_fLiftUpMax = 0.5 the job names 1.3, and without a lift 0.8.
    message->SetFloat("m_fYDestination", GetY() + GetHeight() + (m_nAction == 1 ? m_fLiftUpMax : 0.0f));
    // With a car the meeting point lies half a rail length towards smaller z: z = 4 and a rail of
    // 3 give 2.5.
    message->SetFloat("m_fZDestination", GetZ() - (m_nAction == 2 ? m_fBarLength * 0.5f : 0.0f));
    message->SetString("m_strDestinationElementName", GetName());
    message->SetInt("m_nMessageType", 2);
    message->SetString("m_strPalletName", load->GetName());
    message->SetInt("m_nPriority", 0);
    message->SetFloat("PalletSize", ComputePalletSize(load));
    return message;
}

void CGLInputSection::DispatchLoad(std::unique_ptr<CMessage> message, CGLElement* load) {
    if (m_nWorkListMode == 0) {
        // Without a parent there is no job intake: the message is dropped.
        if (CGLElement* parent = GetParent(); parent && message) parent->AddJob(std::move(message));
        return;
    }
    // Only a box carries a saved destination; any other load keeps its own.
    if (auto* box = DynamicDownCast<CGLBox>(load)) {
        // The saved text is moved rather than copied; clearing it keeps the same text from being
        // applied a second time.
        box->SetDestination(box->GetText());
        box->SetText("");
    }
}

void CGLInputSection::AssignPalletDestination(CGLElement* load) {
    auto* pallet = DynamicDownCast<CPradolPallet>(load);
    if (!pallet) return;
    if (m_nEnhancementForm == 1) {
        // An empty pallet takes this short way only if a usable empty destination is set;
        // otherwise it goes through the controller like a loaded one. Without a linked controller
        // the pallet keeps the destination it has.
        if (pallet->GetBoxCount() == 0 && !m_strEmptyDestination.IsEmpty() && m_strEmptyDestination != kUnknown) {
            pallet->SetDestination(m_strEmptyDestination);
            return;
        }
        if (CPradolCarTrackController* controller = CPradolCarTrackController::FindLinkedTo(this))
            pallet->SetDestination(controller->GetOutputSectionFor(pallet));
        return;
    }
    // For the other forms a destination already on the pallet wins, and the default only fills a
    // gap.
    const CString current = pallet->GetDestination();
    if ((current.IsEmpty() || current == kUnknown) && !m_strDefDestination.IsEmpty() && m_strDefDestination != kUnknown)
        pallet->SetDestination(m_strDefDestination);
}

float CGLInputSection::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    const bool doubleMode = GetTrackMember() != 0;
    if (m_nAction != 0) {
        // In double mode the first place can take a load while the lift or car is busy with the
        // other one. In single mode room is offered only at idle. The answer is all or nothing:
        // the full section length or 0.
        if (doubleMode) return m_pLoad ? 0.0f : GetLength();
        if (GetPhaseId() != kIdle) return 0.0f;
    }
    return (doubleMode ? m_pLoad : m_pLoad2) ? 0.0f : GetLength();
}

bool CGLInputSection::GetEntryInfo(int* a, int* b) {
    if (a) *a = 0;
    if (b) *b = 0;
    return true;
}

bool CGLInputSection::TakeHeldLoad(CGLElement*& out) {
    // With both places empty this refers to m_pLoad, which is null, so out becomes null and the
    // result is false.
    CGLElement*& place = m_pLoad2 ? m_pLoad2 : m_pLoad;
    out = place;
    place = nullptr;
    return out != nullptr;
}

float CGLInputSection::GetHeldLoadOffset(CString name) {
    // A second load 0.6 long stands at 0.4 in double mode, and a first one at -0.3. A result of 0
    // does not prove that the name is unknown, as the second load of single mode stands there too.
    if (m_pLoad2 && m_pLoad2->GetName() == name) return GetTrackMember() ? m_pLoad2->GetLength() * 0.5f + 0.1f : 0.0f;
    if (m_pLoad && m_pLoad->GetName() == name) return -(m_pLoad->GetLength() * 0.5f);
    return 0.0f;
}

bool CGLInputSection::TakeHeldLoadByName(CString name, CGLElement*& out) {
    // Cleared first, so the caller finds null rather than an old pointer when no name matches.
    out = nullptr;
    for (CGLElement** place : {&m_pLoad2, &m_pLoad})
        if (*place && (*place)->GetName() == name) {
            out = *place;
            *place = nullptr;
            return true;
        }
    return false;
}

CGLElement* CGLInputSection::FindChildByName(CString name) {
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load && load->GetName() == name) return load;
    return nullptr;
}

BOOL CGLInputSection::Reset() {
    RemoveHeldLoadsFromDocument(1);
    m_fLiftPosition = m_fLiftDownMin;
    // Set directly instead of by an event, since it must work from any phase, and together with
    // the lowered position, since idle assumes the mechanism at rest.
    m_pPhase = m_phases[kIdle].get();
    m_fTimerElapsed = 0.0f;
    return 1;
}

void CGLInputSection::RemoveReference(CGLElement* element) {
    if (element) {
        for (CGLElement** place : {&m_pLoad, &m_pLoad2})
            if (*place == element) {
                *place = nullptr;
                // Withdraws the work that AcceptLoad may have filed for this load.
                RemoveWorkFromAGVControllers(this, element);
            }
        // UpdateStep and StepHold call the parent through this pointer, so it must not outlast the
        // parent.
        if (m_pParent == element) m_pParent = nullptr;
    }
    CGLElement::RemoveReference(element);
}

// ---- Messages, reports and values ---------------------------------------------------------------

void CGLInputSection::ReceiveMessage(std::unique_ptr<CMessage> message) {
    HandleSectionMessage(std::move(message), m_lstReportEvents, m_lstMessages2,
                         [this](CGLElement* load, CMessage& m) { PrepareNewLoad(load, m); });
}

bool CGLInputSection::ReportEvent(CString event, CGLElement* load) {
    return ServeSectionReports(m_lstReportEvents, event, load,
                               [this](CGLElement* l, CMessage& m) { FillReportFromLoad(l, m); });
}

void CGLInputSection::FillReportFromLoad(CGLElement* load, CMessage& message) { FillRequestedValues(load, message); }

void CGLInputSection::PrepareNewLoad(CGLElement* load, CMessage& message) {
    ApplyMessageToElement(GetDocument(), load, message);
}

CString CGLInputSection::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

CString CGLInputSection::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

int CGLInputSection::GetValueByName(CString name, CMessageValue& value) {
    // The parameter entries are asked first, so an entry of the same name would come before the
    // two values computed below.
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    if (name == "ChildCount") {
        value.SetInt(m_pLoad2 ? 1 : 0);
        return 1;
    }
    if (name == "EntrySpace") {
        // Null is fine for both arguments, as GetEntrySpace uses neither.
        value.SetFloat(GetEntrySpace(nullptr, nullptr));
        return 1;
    }
    return 0;
}

int CGLInputSection::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Lift and car phases ------------------------------------------------------------------------

void CGLInputSection::BuildPhaseGraph() {
    using S = CGLInputSection;
    // Each node sits at the index equal to its id; SetPhaseById and the phase stored in the record
    // depend on that.
    m_phases[kIdle] = std::make_unique<PhaseNode>(kIdle, &S::StepIdle);
    m_phases[kRaise] = std::make_unique<PhaseNode>(kRaise, &S::StepRaise);
    m_phases[kLower] = std::make_unique<PhaseNode>(kLower, &S::StepLower);
    m_phases[kHold] = std::make_unique<PhaseNode>(kHold, &S::StepHold);
    PhaseNode *idle = m_phases[kIdle].get(), *raise = m_phases[kRaise].get(), *lower = m_phases[kLower].get(),
              *hold = m_phases[kHold].get();
    // The lift rests low and lifts the load to the carrier; the car waits at the near end, carries
    // the load out and returns empty.
    idle->SetHandler(kPhaseLoadArrived, raise, nullptr);
    raise->SetHandler(kPhaseRaiseDone, hold, nullptr);
    raise->SetHandler(kPhaseNothingToCarry, lower, nullptr);
    lower->SetHandler(kPhaseLowerDone, idle, nullptr);
    // Leads straight back up without passing idle, for the load that was waiting in the first
    // place in double mode.
    lower->SetHandler(kPhaseLoweredWithSecondLoad, raise, nullptr);
    hold->SetHandler(kPhaseLoadHandedOver, lower, nullptr);
    hold->SetHandler(kPhaseNothingToCarry, lower, nullptr);
    m_pPhase = idle;
}

void CGLInputSection::SetPhaseById(int id) {
    if (id >= 0 && id < kPhaseCount) m_pPhase = m_phases[id].get();
}

void CGLInputSection::FirePhaseEvent(int event) {
    // The cast holds because every target given to SetHandler is a PhaseNode of this graph.
    m_pPhase = static_cast<PhaseNode*>(m_pPhase->ChangeState(event, nullptr));
}

void CGLInputSection::MoveFirstLoadOn() {
    // Does nothing when the second place is taken or both are empty, so it can be called at every
    // step.
    if (m_pLoad && !m_pLoad2) {
        m_pLoad2 = m_pLoad;
        m_pLoad = nullptr;
    }
}

// Using up all the time ends the loop in UpdateStep; otherwise it would spin up to its bound.
void CGLInputSection::StepIdle(float& dt) { dt = 0.0f; }

void CGLInputSection::StepRaise(float& dt) {
    MoveFirstLoadOn();
    // The car stops with its far end at the end of the rail: a rail of 3 and a section of 0.6 give
    // 2.4.
    const float target = m_nAction == 1 ? m_fLiftUpMax : m_nAction == 2 ? m_fBarLength - GetLength() : 0.0f;
    if (MoveToward(m_fLiftPosition, target, m_fAnimationSpeed1, dt, true)) FirePhaseEvent(kPhaseRaiseDone);
    if (!m_pLoad2) FirePhaseEvent(kPhaseRaiseDone);
}

void CGLInputSection::StepLower(float& dt) {
    const float target = m_nAction == 1 ? m_fLiftDownMin : 0.0f;
    if (!MoveToward(m_fLiftPosition, target, m_fAnimationSpeed2, dt, false)) return;
    // The waiting load has to be moved on before the event, so that the next raise finds it in the
    // second place.
    if (GetTrackMember() && m_pLoad && !m_pLoad2) {
        MoveFirstLoadOn();
        FirePhaseEvent(kPhaseLoweredWithSecondLoad);
    } else {
        FirePhaseEvent(kPhaseLowerDone);
    }
}

void CGLInputSection::StepHold(float& dt) {
    if (IsParentWaitingHere()) {
        // Splits the step at the moment the process time is complete. With a process time of 2,
        // 1.8 elapsed and dt = 0.5, the timer stops at 2 and 0.3 is left over.
        const float t = m_fTimerElapsed + dt;
        if (t < GetProcessTime()) {
            m_fTimerElapsed = t;
            dt = 0.0f;
        } else {
            m_fTimerElapsed = GetProcessTime();
            dt = t - GetProcessTime();
        }
        // Reaching the time is enough here, because the timer is capped at exactly that value.
        if (m_pLoad2 && m_fTimerElapsed >= GetProcessTime() && GetParent()->NotifyStatusChanged(m_pLoad2, this)) {
            m_pLoad2 = nullptr;
            if (!GetTrackMember()) m_fTimerElapsed = 0.0f;
            FirePhaseEvent(kPhaseLoadHandedOver);
            // Leaves before dt is cleared, so that lowering can use the rest of this step.
            return;
        }
    }
    // Not handed over (also without a parent, which is never ready): the rest of the step waits.
    dt = 0.0f;
    // The load may have been taken out by name or removed meanwhile. The mechanism then goes back,
    // starting with the next step because no time is left in this one.
    if (!m_pLoad2) FirePhaseEvent(kPhaseNothingToCarry);
}

void CGLInputSection::SyncPhaseToAction() {
    SetPhaseById(PlaceMechanismForAction(m_fLiftDownMin, kRaise, kIdle, kRaise, kIdle));
}
