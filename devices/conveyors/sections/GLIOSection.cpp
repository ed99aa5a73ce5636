/*
 * Buffers loads between a conveyor line and the carrier that is the section's parent, in both
 * directions. A load from the line enters through AcceptLoad, which queues a transport job on the
 * carrier, and UpdateStep offers it once the carrier stands ready. A load from the carrier enters
 * through AcceptOutgoingLoad and StepOutgoing passes it to the next device. The two directions
 * have separate slots but share m_fTimerElapsed, and an outgoing load holds back the stepping of
 * incoming ones.
 */
#include "core/ElementLoadTracker.h"
#include "devices/conveyors/sections/GLIOSection.h"

#include <algorithm>
#include <cstdint>

#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobRequests.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLIOSection, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr const char* kAnyCarrierDestination = "NO CONDITION";
}  // namespace

CGLIOSection::CGLIOSection() {
    SetOwnLayout(1);
    CGLIOSection::Init();
}

CGLIOSection::CGLIOSection(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* parent)
    : CGLIOSection() {
    PlaceNewSection(x, y, z, name, number, document, parent);
    if (!GetUiHost().IsCtrlHeld()) CGLIOSection::SyncDefaultParameters(0);
}

CGLIOSection::~CGLIOSection() {
    CKorvexDoc* doc = GetDocument();
    // The removal looks the document up through GetDocument, so it has to run before the section
    // leaves its document. A closing document is left alone.
    if (doc && !doc->IsClosing()) RemoveOutgoingLoadFromDocument(0);
    LeaveParentAndDocument();
    DeleteMessages(m_lstReportEvents);
    DeleteMessages(m_lstMessages2);
}

int CGLIOSection::Init() {
    CGLElement::Init();
    ResetCommonMembers();
    ResetSectionBody(0.6f, 0.8f, 0.5f);
    SetDrawable(0);  // its carrier draws it
    // Init just forgets the pointer and leaves the load in the document; Reset is the call that
    // takes a held load out.
    m_pOutgoingLoad = nullptr;
    m_nIOSectionVersion = kRecordVersion;
    m_nInputRotationMode = 0;
    m_fInputRotation = 0.0f;
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLIOSection::Serialize(CArchive& ar) {
    // An archive without a document takes the current layout below.
    auto* doc = static_cast<CKorvexDoc*>(ar.m_pDocument);
    if (doc && !doc->UsesCurrentMessageLayout()) {
        // Files without the document header: two spare ints, then the element part.
        if (ar.IsStoring()) {
            ar << int32_t(0) << int32_t(0);
            CGLElement::Serialize(ar);
            return;
        }
        // This layout carries none of the section's own fields, so they get their defaults before
        // the element part is read.
        Init();
        ReadRecordInt(ar);
        ReadRecordInt(ar);
        SetDocument(doc);
        CGLElement::Serialize(ar);
        FinishReading(ar);
        return;
    }
    CInOutputSectionCommon::Serialize(ar);  // the element part alone: the section keeps its own layout
    if (ar.IsStoring()) {
        // Field order is the file format: the reading half below must consume the same sequence.
        ar << int32_t(kRecordVersion) << int32_t(m_nInputRotationMode) << m_fInputRotation;
        ar << static_cast<const CObject*>(m_pOutgoingLoad);
        ExchangeProcessTime(ar, kRecordVersion, kFirstTimedVersion);
        return;
    }
    const int version = ReadRecordInt(ar);
    // Fields by version: 1 has speed and form; 2 adds the input rotation; 3 drops speed and form;
    // 4 adds the outgoing load. A version 2 record therefore reads speed, form, mode and angle,
    // and leaves m_pOutgoingLoad as it was.
    if (version < 3) {
        m_fSpeed = float(ReadRecordInt(ar));
        m_nForm = ReadRecordInt(ar);
    }
    if (version > 1) {
        m_nInputRotationMode = ReadRecordInt(ar);
        m_fInputRotation = ReadRecordFloat(ar);
    }
    if (version > 3) m_pOutgoingLoad = static_cast<CGLElement*>(ar.ReadObject(RUNTIME_CLASS(CGLElement)));
    ExchangeProcessTime(ar, version, kFirstTimedVersion);
    m_nIOSectionVersion = kRecordVersion;
    FinishReading(ar);
}

// ---- Loads from the line ------------------------------------------------------------------------

BOOL CGLIOSection::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    // With the track member set, a load starts in m_pLoad and UpdateStep moves it on to m_pLoad2,
    // so two can be held; without it, m_pLoad2 is filled directly. A full slot refuses the load
    // before anything is changed.
    CGLElement*& place = GetTrackMember() ? m_pLoad : m_pLoad2;
    if (place) return 0;
    // UpdateStep may have put the empty section to sleep; without this the new load would not be
    // stepped.
    WakeUp();
    if (CKorvexDoc* doc = GetDocument())
        doc->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    if (m_nInputRotationMode != 0) TurnLoadAtInput(load);
    place = load;
    load->SetParent(this);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // The section draws what it holds; drawn by the view as well it would stand at the origin.
    load->SetDrawable(0);
    if (CGLElement* carrier = GetParent()) carrier->AddJob(BuildTransportJob(load));
    return 1;
}

std::unique_ptr<CMessage> CGLIOSection::BuildTransportJob(CGLElement* load) {
    auto job = std::make_unique<CMessage>();
    // The target is the top of the section: at y 1.0 with height 0.5 the job asks for y 1.5.
    job->SetFloat("m_fXDestination", GetX());
    job->SetFloat("m_fYDestination", GetY() + GetHeight());
    job->SetFloat("m_fZDestination", GetZ());
    // IsCarrierReady compares this same name with the carrier's destination.
    job->SetString("m_strDestinationElementName", GetName());
    job->SetInt("m_nMessageType", 2);
    job->SetString("m_strPalletName", load->GetName());
    return job;
}

// Tests the same slot as AcceptLoad, so the two agree on whether there is room. The arguments are
// not used, which lets GetValueByName pass null for both.
float CGLIOSection::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return (GetTrackMember() ? m_pLoad : m_pLoad2) ? 0.0f : GetLength();
}

// Gives up one load per call, m_pLoad2 first because it is further along; false with a null out
// means both slots are empty. The load's parent and the timer stay untouched.
bool CGLIOSection::TakeHeldLoad(CGLElement*& out) {
    CGLElement*& place = m_pLoad2 ? m_pLoad2 : m_pLoad;
    out = place;
    place = nullptr;
    return out != nullptr;
}

// ---- Loads from the carrier ---------------------------------------------------------------------

float CGLIOSection::GetOutputEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    return m_pOutgoingLoad ? 0.0f : GetLength();
}

BOOL CGLIOSection::AcceptOutgoingLoad(CGLElement* load) {
    if (!load || m_pOutgoingLoad) return 0;
    WakeUp();
    if (m_nInputRotationMode != 0) {
        // One correction is enough while angle and turn each lie within a full circle: 350 + 90 =
        // 440 becomes 80, and -300 - 90 = -390 becomes -30.
        float y = load->GetYRotation() + m_fInputRotation;
        if (y >= 360.0f) y -= 360.0f;
        else if (y <= -360.0f) y += 360.0f;
        load->SetRotation(load->GetXRotation(), y, load->GetZRotation());
    }
    m_pOutgoingLoad = load;
    CKorvexDoc* doc = GetDocument();
    if (doc) doc->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    load->SetParent(this);
    load->SetDrawable(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    load->SetDocument(doc);
    // Sent last, when the load already has its slot, parent and document, so that whoever answers
    // the request finds it in place.
    SendJobRequestToManagers("JobRequestConnect1", this, load, 0, CString(), FALSE);
    return 1;
}

// ---- Step ---------------------------------------------------------------------------------------

bool CGLIOSection::IsCarrierReady() {
    // m_pLoad2 can still be null here, when just m_pLoad is filled, so the carrier is then asked
    // about its room without a load. An entry space of exactly zero counts as full.
    CGLElement* carrier = GetParent();
    if (!carrier || !carrier->IsStopped() || carrier->GetEntrySpace(this, m_pLoad2) == 0.0f) return false;
    const CString destination = carrier->GetDestination();
    return destination == GetName() || destination == kAnyCarrierDestination;
}

// Needs a parent and a load in m_pLoad2; UpdateStep ensures both by testing the slot and
// IsCarrierReady first. After a refusal the load and the elapsed time stay, so a later step can
// try again.
bool CGLIOSection::OfferToCarrier(bool keepTimer) {
    if (!GetParent()->OnStatusChanged(m_pLoad2, this)) return false;
    m_pLoad2 = nullptr;
    if (!keepTimer) m_fTimerElapsed = 0.0f;
    return true;
}

// Must be called with m_pOutgoingLoad set. Time also accumulates while there is no next device.
void CGLIOSection::StepOutgoing(float dt) {
    m_fTimerElapsed += dt;
    if (!m_pNextDevice || m_fTimerElapsed < GetProcessTime()) return;
    CGLElement* load = m_pOutgoingLoad;
    // Strict comparison: a load of length 0.6 does not leave for a space of exactly 0.6.
    if (!(load->GetLength() < m_pNextDevice->GetEntrySpace(this, load))) return;
    // The load leaves only when the next device took it; a refused one is offered again later.
    if (!m_pNextDevice->AcceptLoad(load)) return;
    // Compared again because AcceptLoad runs foreign code that may have changed the slot
    // meanwhile.
    if (m_pOutgoingLoad == load) m_pOutgoingLoad = nullptr;
    m_fTimerElapsed = 0.0f;
}

BOOL CGLIOSection::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const bool empty = !m_pLoad && !m_pLoad2 && !m_pOutgoingLoad;
    if (IsPowerOff() || empty) {
        ReportEvent("ConditionChange", nullptr);
        // Empty, with nobody to report to: nothing happens until a load or a message comes.
        if (empty && m_lstReportEvents.IsEmpty()) FallAsleep();
        return 0;
    }
    // The outgoing load goes first: this path ends the step before the incoming slots are looked
    // at and without a ConditionChange report.
    if (m_pOutgoingLoad) {
        StepOutgoing(dt);
        return 0;
    }
    const bool ready = IsCarrierReady();
    // Time counts only while the carrier is ready and is capped at the process time: with 2.0
    // required, 1.9 elapsed and a step of 0.25, the timer stops at 2.0 and the offer below is due.
    if (ready) m_fTimerElapsed = std::min(m_fTimerElapsed + dt, GetProcessTime());
    // With the track member set the full timer survives this offer, so the load promoted from
    // m_pLoad below can be offered in the same step without a second wait.
    if (m_pLoad2 && ready && m_fTimerElapsed >= GetProcessTime()) OfferToCarrier(GetTrackMember() != 0);
    if (m_pLoad && !m_pLoad2) {
        m_pLoad2 = m_pLoad;
        m_pLoad = nullptr;
    }
    if (m_pLoad2 && ready && m_fTimerElapsed >= GetProcessTime()) OfferToCarrier(false);
    ReportEvent("ConditionChange", nullptr);
    return 1;
}

BOOL CGLIOSection::Reset() {
    CGLElement::Reset();
    RemoveHeldLoadsFromDocument(1);
    RemoveOutgoingLoadFromDocument(1);
    m_fTimerElapsed = 0.0f;
    return 1;
}

void CGLIOSection::RemoveOutgoingLoadFromDocument(int quiet) {
    CGLElement* load = m_pOutgoingLoad;
    if (!load) return;
    // Cleared before the document removes the load, so calls coming back into the section during
    // removal no longer find it. Without a document the load is merely let go.
    m_pOutgoingLoad = nullptr;
    if (load->GetParent() == this) load->SetParent(nullptr);
    if (CKorvexDoc* doc = GetDocument()) doc->RemoveElement(load, quiet);
}

// Pointers are compared, never followed, so the element may already be partly destroyed. The
// parent link is dropped too, after which IsCarrierReady answers false.
void CGLIOSection::RemoveReference(CGLElement* element) {
    if (element) {
        for (CGLElement** place : {&m_pLoad, &m_pLoad2, &m_pOutgoingLoad})
            if (*place == element) *place = nullptr;
        if (m_pParent == element) m_pParent = nullptr;
    }
    CGLElement::RemoveReference(element);
}

CGLElement* CGLIOSection::FindChildByName(CString name) {
    // Searches the three slots themselves, not what the loads carry; the outgoing load wins when
    // names are equal.
    for (CGLElement* load : {m_pOutgoingLoad, m_pLoad, m_pLoad2})
        if (load && load->GetName() == name) return load;
    return nullptr;
}

int CGLIOSection::GetLoadCount() {
    return (m_pOutgoingLoad ? 1 : 0) + (m_pLoad ? 1 : 0) + (m_pLoad2 ? 1 : 0);
}

void CGLIOSection::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    for (CGLElement* load : {m_pLoad, m_pLoad2, m_pOutgoingLoad})
        if (load) {
            doc->SelectElement(load);
            // Passes the selection on to whatever the load itself holds.
            load->SelectHeldObjects();
        }
}

// ---- Messages, reports and values ---------------------------------------------------------------

void CGLIOSection::ReceiveMessage(std::unique_ptr<CMessage> message) {
    // Ownership of the message passes on here; the callback lets the shared handler apply load
    // parameters through this section.
    HandleSectionMessage(std::move(message), m_lstReportEvents, m_lstMessages2,
                         [this](CGLElement* load, CMessage& m) { ApplyLoadParameters(load, m); });
}

bool CGLIOSection::ReportEvent(CString event, CGLElement* load) {
    return ServeSectionReports(m_lstReportEvents, event, load,
                               [this](CGLElement* l, CMessage& m) { FillLoadValues(l, m); });
}

void CGLIOSection::FillLoadValues(CGLElement* load, CMessage& message) { FillRequestedValues(load, message); }

void CGLIOSection::ApplyLoadParameters(CGLElement* load, CMessage& message) {
    ApplyMessageToElement(GetDocument(), load, message);
}

// What GetValueByName answers can be read; what the parameter entries set can be written.
CString CGLIOSection::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

CString CGLIOSection::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

int CGLIOSection::GetValueByName(CString name, CMessageValue& value) {
    // Parameter entries come first, so one named EntrySpace or ChildCount would hide the computed
    // value below. An unknown name returns 0 and leaves value as the cache lookup left it.
    if (CElementParamCache::Instance().GetValueByName(this, name, value)) return 1;
    if (name == "EntrySpace") {
        value.SetFloat(GetEntrySpace(nullptr, nullptr));
        return 1;
    }
    if (name == "ChildCount") {
        value.SetInt(GetLoadCount());
        return 1;
    }
    return 0;
}

int CGLIOSection::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

void CGLIOSection::DropDeletedReferences(const CElementLoadTracker& tracker) {
    // The base class does not know the outgoing slot, so it is checked separately here.
    CInOutputSectionCommon::DropDeletedReferences(tracker);
    tracker.DropDeletedFrom(m_pOutgoingLoad);
}
