// The palletizing station: construction, sections, acceptance, the step with its time-out, the
// placing of cases, completion, reset, removal, values and the value messages.
#include "core/ElementLoadTracker.h"
#include "devices/conveyors/ConveyorCommon.h"
#include "devices/stations/GLPalletizingStation.h"

#include <cmath>

#include "core/ElementParamCache.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/GeometryUtil.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/DeviceMessageRoutines.h"
#include "devices/stations/PalletStationValues.h"
#include "logic/jobs/JobRequests.h"

KX_IMPLEMENT_SERIAL(CGLPalletizingStation, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLPalletizingStation::CGLPalletizingStation() {
    SetBuiltInDefaults();
    // Matches the default of m_fTimeout. The time-out itself starts switched off, so this limit
    // has no effect until m_bTimeout is set.
    m_TimeoutTimer.SetLimit(60.0f);
    // The callback captures this station. The conveyor is a member and the station cannot be
    // copied, so the captured pointer stays valid as long as the conveyor exists.
    m_conveyor.SetBeforeHandOver([this](CGLElement* pallet) { BeforeHandOver(pallet); });
}

void CGLPalletizingStation::SetBuiltInDefaults() {
    m_fLength = 2.0f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    SetColor1(0.8f, 0.8f, 0.1f);
    SetColor2(0.7f, 0.7f, 0.7f);
    m_nForm = 0;
}

int CGLPalletizingStation::Init() {
    const int result = CGLElement::Init();
    // Applied after the base Init so the station's size, colours and form replace the base values;
    // the base result is still the one returned.
    SetBuiltInDefaults();
    return result;
}

CGLPalletizingStation::~CGLPalletizingStation() {
    CKorvexDoc* doc = GetDocument();
    // Without a document, or with one that is closing, loads and sections are left alone.
    if (doc && !doc->IsClosing()) RemoveOwnedElements();
}

void CGLPalletizingStation::RemoveOwnedElements() {
    m_conveyor.RemoveLoadsAndSections(m_pInputSection, m_pOutputSection);
}

// ---- Sections ------------------------------------------------------------------------------------

int CGLPalletizingStation::AddOutputSection(CGLElement* section) {
    return m_conveyor.AttachOutput(m_pOutputSection, section);
}

int CGLPalletizingStation::AddInputSection(CGLElement* section) {
    return m_conveyor.AttachInput(m_pInputSection, section);
}

CGLElement* CGLPalletizingStation::FindChildByName(CString name) {
    return m_conveyor.FindSection(name, m_pInputSection, m_pOutputSection);
}

void CGLPalletizingStation::RemoveReference(CGLElement* element) {
    m_conveyor.DropReference(element, m_pInputSection, m_pOutputSection);
    CGLElement::RemoveReference(element);
}

void CGLPalletizingStation::SelectHeldObjects() {
    CGLElement::SelectHeldObjects();
    m_conveyor.SelectSections(m_pInputSection, m_pOutputSection);
}

// ---- Simple answers ------------------------------------------------------------------------------

bool CGLPalletizingStation::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

CString CGLPalletizingStation::GetDestination() { return m_conveyor.SingleLoadDestination(); }

int CGLPalletizingStation::IsStopped() { return m_conveyor.SingleLoadStopped(); }

float CGLPalletizingStation::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    // The conveyor is told only whether some section is attached, not which of the two.
    return m_conveyor.EntrySpace(m_pInputSection || m_pOutputSection);
}

float CGLPalletizingStation::GetDimensionForKind(int kind, int which) {
    float limit = 0.0f;
    // The conveyor's limits come first; a kind or dimension it has none for falls through to the
    // base class.
    if (CStationConveyor::DimensionLimit(kind, which, &limit)) return limit;
    return CGLElement::GetDimensionForKind(kind, which);
}

int CGLPalletizingStation::ComputeCurve(int flag, float angle, float* outX, float* outZ, float inX, float inZ) {
    return m_conveyor.PlaceFrom(flag, angle, outX, outZ, inX, inZ);
}

void CGLPalletizingStation::SetTimeout(int on, float seconds) {
    // A sleeping station does not advance its timer, so a changed time-out must wake it.
    WakeUp();
    m_bTimeout = on;
    // The length is kept even when the time-out is switched off, while the timer loses its limit.
    m_fTimeout = seconds;
    if (m_bTimeout) m_TimeoutTimer.SetLimit(m_fTimeout);
    else m_TimeoutTimer.ClearLimit();
}

// The entry end at floor level.
void CGLPalletizingStation::GetPosition(float* x, float* y, float* z) { m_conveyor.GetRecordedPoint(2, x, y, z); }

void CGLPalletizingStation::GetExitPosition(float* x, float* y, float* z) { m_conveyor.GetRecordedPoint(1, x, y, z); }

// The entry end at the station's height.
void CGLPalletizingStation::GetCenterPosition(float* x, float* y, float* z) { m_conveyor.GetRecordedPoint(0, x, y, z); }

BOOL CGLPalletizingStation::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Other kinds return 0 and leave the three outputs untouched.
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

// ---- Pallets and cases ---------------------------------------------------------------------------

BOOL CGLPalletizingStation::AcceptLoad(CGLElement* load) {
    bool wasEmpty = false;
    if (!m_conveyor.TakeOn(load, m_nInputRotation, m_fInputRotationAngle, &wasEmpty)) return 0;
    if (m_pInputSection) {
        // The pallet halts at the section's x position, where the cases will arrive.
        m_conveyor.SetStopPosition(load, m_pInputSection->GetX());
        // There is one slot for a saved destination, so only a pallet entering an empty station
        // uses it. Example: a pallet bound for "A" at a section named "IN" is given "IN" while "A"
        // is saved, and BeforeHandOver restores "A".
        if (wasEmpty) {
            m_strSavedDestination = load->GetDestination();
            load->SetDestination(m_pInputSection->GetName());
        }
    } else {
        // One unit past the end, 3.0 for the default length 2.0, so the load finds no stop on the
        // way.
        m_conveyor.SetStopPosition(load, m_fLength + 1.0f);
        m_conveyor.TellOnce("has no input section: loads pass on without palletizing; cases are put on a "
                            "pallet standing at an input section (添加输入部件) that the cases are sent to");
    }
    return 1;
}

// Only a pallet that the station sent to its input section gets its own destination back: a
// pallet that came on while another stood there still carries its own.
void CGLPalletizingStation::BeforeHandOver(CGLElement* pallet) {
    if (m_pInputSection && pallet->GetDestination() == m_pInputSection->GetName())
        pallet->SetDestination(m_strSavedDestination);
}

void CGLPalletizingStation::CompletePallet(CGLElement* pallet) {
    SendJobRequestToManagers("JobRequestConnect1", this, pallet, 0, CString(), 0);
    // Otherwise the time-out could expire later and complete the released pallet, or the next one,
    // a second time.
    m_TimeoutTimer.Stop();
    pallet->SetStopped(0);
    m_conveyor.SetStopPosition(pallet, kReleased);
    // The count belongs to the pallet just released; the next one has to start from zero.
    m_nPlacedCount = 0;
}

int CGLPalletizingStation::OnStatusChanged(CGLElement* caseLoad, CGLElement* /*source*/) {
    // Cases are taken only while exactly one load is on the station, so the pallet meant is never
    // in doubt. Returning 0 tells the caller that the case was not placed.
    if (!caseLoad || m_lstChildren.GetCount() != 1) return 0;
    WakeUp();
    auto* pallet = static_cast<CGLElement*>(m_lstChildren.GetHead());
    if (m_nPalletizeCount > 0) {
        // Read before the pallet takes the case, so nothing done in AcceptLoad can change the mark
        // that decides below.
        const int palletEnd = caseLoad->GetPickState();
        if (!pallet->AcceptLoad(caseLoad)) return 0;
        // Started with each placed case and not on the pallet's arrival: a pallet that is still
        // empty does not start the time-out.
        m_TimeoutTimer.Start();
        ++m_nPlacedCount;
        const int batchEnd = m_nLastGoodsMode != kKeepPallet ? caseLoad->IsBatchLast() : 0;
        // With a count of 5, cases one to four return here and the fifth completes the pallet. If
        // the third carries a batch-end mark and the mode is not kKeepPallet, the pallet is
        // completed with three.
        if (m_nPlacedCount < m_nPalletizeCount && !batchEnd && !palletEnd) return 1;
        CompletePallet(pallet);
        // The marks have done their work and are taken off the case; in kHandOutWithMark mode the
        // batch-end mark moves on to the pallet.
        caseLoad->SetBatchLast(0);
        caseLoad->SetPickState(0);
        if (m_nLastGoodsMode == kHandOutWithMark && batchEnd) pallet->SetBatchLast(1);
        return 1;
    }
    // With count 0 the pallet decides through IsOverLimit, asked after the case is on it.
    // m_nPlacedCount is not advanced here and the case's pick state is not consulted.
    if (m_nPalletizeCount == 0) {
        if (!pallet->AcceptLoad(caseLoad)) return 0;
        m_TimeoutTimer.Start();
        const int batchEnd = m_nLastGoodsMode != kKeepPallet ? caseLoad->IsBatchLast() : 0;
        if (!pallet->IsOverLimit() && !batchEnd) return 1;
        CompletePallet(pallet);
        caseLoad->SetBatchLast(0);
        if (m_nLastGoodsMode == kHandOutWithMark && batchEnd) pallet->SetBatchLast(1);
        return 1;
    }
    if (m_nPalletizeCount == -1) {
        // Taken before the case goes on, so the pallet is later named after the group it had
        // without this case.
        const CString group = pallet->GetGroupText();
        if (!pallet->AcceptLoad(caseLoad)) return 0;
        // No timer is started in this mode and OnTimeout ignores negative counts, so only the
        // pallet's own mark can complete it.
        if (pallet->GetPurpose()) {
            CompletePallet(pallet);
            if (!group.IsEmpty()) pallet->SetSectionName(group);
        }
        return 1;
    }
    // Any other negative count, such as -2, places nothing and refuses the case.
    return 0;
}

void CGLPalletizingStation::OnTimeout() {
    // Stopped before the checks, so an expired timer does not call in again on every step when
    // there is nothing to complete.
    m_TimeoutTimer.Stop();
    if (m_nPalletizeCount < 0) return;
    // The waiting pallet may have been taken away or deleted: then there is nothing to complete.
    if (m_lstChildren.IsEmpty()) return;
    CompletePallet(static_cast<CGLElement*>(m_lstChildren.GetHead()));
}

BOOL CGLPalletizingStation::Reset() {
    WakeUp();
    m_conveyor.ForgetTold();
    m_nPlacedCount = 0;
    m_TimeoutTimer.Stop();
    if (m_lstChildren.GetCount() != 1) return 1;
    auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
    load->SetStopped(0);
    m_conveyor.SetStopPosition(load, CStationConveyor::kRunThrough);
    CKorvexDoc* doc = GetDocument();
    // The loop walks a copy, and the station's list and the conveyor's records are emptied first,
    // so removing references while the loads are reset cannot disturb the iteration.
    CObList loads(m_lstChildren);
    m_lstChildren.RemoveAll();
    m_conveyor.ForgetAll();
    for (CObject* o : loads) {
        auto* each = static_cast<CGLElement*>(o);
        each->Reset();
        // Detached before deletion is scheduled, so the load no longer points to a station that
        // has already forgotten it.
        each->SetParent(nullptr);
        if (doc) doc->ScheduleDeletion(each);
    }
    return 1;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLPalletizingStation::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_lstChildren.IsEmpty()) m_conveyor.Step(dt, [](CGLElement*) {});
    // Runs after the conveyor has moved, so a pallet handed on in this step is no longer there for
    // OnTimeout to complete.
    AdvanceTimeout(dt);
    // Nothing moves and no time-out runs: an empty station, or one pallet waiting for its cases.
    const bool timing = m_bTimeout && m_TimeoutTimer.m_bRunning;
    const bool waiting = m_lstChildren.GetCount() == 1 && static_cast<CGLElement*>(m_lstChildren.GetHead())->IsStopped();
    // The time-out advances only in this step, so the station must stay awake while it runs, even
    // with a stopped pallet.
    if (!timing && (m_lstChildren.IsEmpty() || waiting)) FallAsleep();
    return 1;
}

void CGLPalletizingStation::AdvanceTimeout(float dt) {
    // While switched off the timer stands still, even if a placed case has started it.
    if (!m_bTimeout) return;
    m_TimeoutTimer.Advance(dt);
    if (m_TimeoutTimer.IsExpired()) OnTimeout();
}

// ---- Values and messages ------------------------------------------------------------------------

int CGLPalletizingStation::GetValueByName(CString name, CMessageValue& value) {
    return PalletStationValueByName(*this, name, value, "PalletizeCount", m_nPalletizeCount);
}

CString CGLPalletizingStation::GetWriteValueSchema(int* count) { return ConveyorWriteValueSchema(count); }

CString CGLPalletizingStation::GetReadValueSchema(int* count) { return ConveyorReadValueSchema(count); }

void CGLPalletizingStation::ReceiveMessage(std::unique_ptr<CMessage> message) {
    // An empty pointer is ignored without waking the station.
    if (!message) return;
    WakeUp();
    const CString command = message->GetCommand();
    if (command == "GetValue") GetValueFromMessage(std::move(message));
    else if (command == "SetValue") SetValueFromMessage(std::move(message));
}

void CGLPalletizingStation::SendToGateway(std::unique_ptr<CMessage> message) {
    SendToDeviceGateway(*this, std::move(message));
}

void CGLPalletizingStation::GetValueFromMessage(std::unique_ptr<CMessage> message) {
    AnswerPalletStationValues(*this, std::move(message), "PalletizeCount", m_nPalletizeCount);
}

void CGLPalletizingStation::SetValueFromMessage(std::unique_ptr<CMessage> message) {
    // The count goes through SetPalletizeCount rather than into the member, so the station is
    // woken and a derived station's override takes part.
    ApplyPalletStationSettings(*this, std::move(message), "PalletizeCount",
                               [this](int count) { SetPalletizeCount(count); });
}

void CGLPalletizingStation::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    // The section pointers are raw, so they must be dropped here when the tracker reports their
    // targets deleted; the base class does not know these two members.
    CStationConveyor::DropDestroyed(tracker, m_pInputSection, m_pOutputSection);
}
