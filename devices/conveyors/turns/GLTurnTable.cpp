/*
 * Runs a table that takes one load, turns it by a quarter and passes it on. AcceptLoad starts the
 * cycle, and UpdateStep then calls RunPhase until the step's time is used up. The phases share
 * m_pLoad, m_fAngle and m_fPhaseTimer, and a helper answers either the time left over or a
 * negative value while it is still busy. GetEntrySpace and AcceptLoad both refuse unless the state
 * is idle, which keeps a second load out until the table has turned back.
 */
#include "devices/conveyors/turns/GLTurnTable.h"

#include <cmath>
#include <cstdlib>

#include "core/ClassQueries.h"
#include "core/GeometryConstants.h"
#include "core/InstanceCounters.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLTurnTable, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Whether the element is a table that turns clockwise (its exit then lies to the right of its entry).
double TurnsClockwise(CGLElement* element, double fallback) {
    // Elements that are not turn tables answer with the caller's fallback.
    auto* table = DynamicDownCast<CGLTurnTable>(element);
    return table ? double(table->GetRotateDirection() == CGLTurnTable::kClockwise) : fallback;
}
[[maybe_unused]] const bool g_queryRegistered = (SetClassQuery(kQueryTurnTableClockwise, &TurnsClockwise), true);

} // namespace

CGLTurnTable::CGLTurnTable() { CGLTurnTable::Init(); }

CGLTurnTable::~CGLTurnTable() {
    // The element base tells the enclosing group.
    if (m_pDocument && !m_pDocument->IsClosing()) RemoveLoadFromDocument();
}

void CGLTurnTable::SetBuiltInDefaults() {
    m_fSpeed = 0.8f;
    m_fHeight = 1.0f;
    m_fLength = 0.7f;  // the radius
    m_fWidth = 0.7f;
    m_fEntrySpace = 1.4f;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.9f);
    m_bLegs = 1;
    m_nTurnTableVersion = kRecordVersion;
    m_nRotateDirection = kAnticlockwise;
    m_fAngle = 0.0f;
    m_nTurnState = kIdle;
    m_fTakePosition = 0.7f;
    m_fUnloadPosition = 0.7f;
    m_fRotateTime = 4.0f;
    m_fDecideTime = 1.0f;
    m_fPhaseTimer = 0.0f;
    m_bRotate90Transfer = 0;
}

int CGLTurnTable::Init() {
    WakeUp();
    SetBuiltInDefaults();
    // The settings are read over the built-in values, so those must be set first. With Ctrl held
    // the built-in values stay.
    if (!GetUiHost().IsCtrlHeld()) CGLTurnTable::SyncDefaultParameters(0);
    return 0;
}

CGLElement* CGLTurnTable::CreateInstance() {
    // The shared counter, raised first; the name counts one further.
    const int count = NextElementInstanceCount();
    auto* table = new CGLTurnTable;
    table->SetPosition(0.0f, 0.0f, 0.0f);
    table->SetElementNumberOnly(count);
    table->SetDeviceNameEx(FormatInstanceName(kNamePrefix, count + 1), FALSE);
    return table;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLTurnTable::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    // A table without power, or anywhere in its cycle, reports no room, so a sender that compares
    // half the load's length with the space holds it back.
    if (IsPowerOff() || m_nTurnState != kIdle) return 0.0f;
    return m_fEntrySpace;
}

BOOL CGLTurnTable::AcceptLoad(CGLElement* load) {
    WakeUp();
    // The conditions of GetEntrySpace are tested again, since a caller may offer a load without
    // having asked for the space.
    if (!load || IsPowerOff() || m_nTurnState != kIdle) return 0;
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    m_pLoad = load;
    load->SetParent(this);
    load->SetStatusValue(0);  // drawn by the table, in its turned frame
    // The load starts on the entry side and travels along +x to the centre at 0. With the built-in
    // take position of 0.7 and speed of 0.8 that takes 0.875 seconds.
    load->SetPosition(-m_fTakePosition, 0.0f, 0.0f);
    m_nTurnState = kLoading;
    return 1;
}

void CGLTurnTable::RemoveLoadFromDocument() {
    CGLElement* load = m_pLoad;
    // The member is cleared before the document is called, so a RemoveReference arriving during
    // the removal finds nothing left to drop.
    m_pLoad = nullptr;
    if (!load) return;
    // A load that has meanwhile been given another parent keeps it.
    if (load->GetParent() == this) load->SetParent(nullptr);
    if (m_pDocument) m_pDocument->RemoveElement(load, 0);
}

BOOL CGLTurnTable::Reset() {
    WakeUp();
    CGLElement::Reset();
    RemoveLoadFromDocument();
    m_nTurnState = kIdle;
    return 1;
}

void CGLTurnTable::RemoveReference(CGLElement* element) {
    // Only the pointer is dropped and the state stays. A loading or unloading table notices the
    // missing load in its next phase; a turning or positioning one goes on until it reaches
    // unloading.
    if (element && element == m_pLoad) m_pLoad = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- The cycle -----------------------------------------------------------------------------------

BOOL CGLTurnTable::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    // A phase that ends exactly with the step leaves 0, which still lets the next phase start. The
    // loop cannot run on for ever, because a phase that answers time has moved the cycle forward,
    // and both returning and idle answer a negative value.
    for (float time = dt; time >= 0.0f;) time = RunPhase(time);
    // Idle and empty, nothing changes until a load is offered or a setting changes.
    if (m_nTurnState == kIdle && !m_pLoad && !source) FallAsleep();
    return 1;
}

float CGLTurnTable::RunPhase(float time) {
    float left = -1.0f;
    switch (m_nTurnState) {
    case kLoading:
        if (!m_pLoad) return LoseLoad(time);
        left = MoveLoadTowards(0.0f, time);
        break;
    case kTurning:
        left = TurnTowards(QuarterTurn(), time);
        break;
    case kPositioning:
        m_fPhaseTimer += time;
        // With a decide time of 1.0, a timer at 0.9 and 0.3 seconds to spend, the timer reaches
        // 1.2 and 0.2 seconds go on to unloading.
        if (m_fPhaseTimer < m_fDecideTime) return -1.0f;
        left = m_fPhaseTimer - m_fDecideTime;
        break;
    case kUnloading:
        if (!m_pLoad) return LoseLoad(time);
        left = MoveLoadTowards(m_fUnloadPosition, time);
        break;
    case kHandOver:
        // A refused load stays on the table and is offered again in the next step. Once it has
        // gone, the same time is used to start the return.
        if (m_pLoad) return HandOver() ? time : -1.0f;
        // Returning: back to 0 from the side it turned to; the cycle ends there.
        if (TurnTowards(0.0f, time) >= 0.0f) {
            // The state becomes idle only here, so no load is accepted while the table is still
            // turning back.
            m_nTurnState = kIdle;
            m_fAngle = 0.0f;
            m_fPhaseTimer = 0.0f;
        }
        return -1.0f;
    default:
        return -1.0f;
    }
    if (left < 0.0f) return -1.0f;
    // The step to the next phase relies on the TurnState values being consecutive and in cycle
    // order.
    ++m_nTurnState;
    m_fPhaseTimer = 0.0f;
    return left;
}

float CGLTurnTable::LoseLoad(float time) {
    // The load was taken away (deleted from the model): the table turns back empty.
    m_nTurnState = kHandOver;
    m_fPhaseTimer = 0.0f;
    return time;
}

float CGLTurnTable::TurnTowards(float target, float time) {
    const float from = m_fAngle;
    // The direction of travel: towards the quarter turn, or back from it.
    const float sign = (target == 0.0f ? -1.0f : 1.0f) * (QuarterTurn() > 0.0f ? 1.0f : -1.0f);
    if (m_fRotateTime <= 0.0f) {
        // No turning time: the table stands at the target at once and the whole time goes on.
        m_fAngle = target;
        return time;
    }
    // With a rotate time of 4, a table at 80 degrees given 1 second would reach 102.5. It is set
    // to 90, and the 12.5 degrees too many are answered as about 0.56 seconds.
    m_fAngle = from + sign * 90.0f * time / m_fRotateTime;
    // Multiplying by the direction makes the overshoot positive for both hands and for the way
    // back, so one test covers them.
    const float beyond = sign * (m_fAngle - target);
    if (beyond < 0.0f) {
        m_fPhaseTimer += time;
        return -1.0f;
    }
    m_fAngle = target;
    return beyond * m_fRotateTime / 90.0f;
}

float CGLTurnTable::MoveLoadTowards(float target, float time) {
    const float v = GetSpeed();
    // Standing still: the time is used up and nothing moves.
    if (v <= 0.0f) return -1.0f;
    // A load at -0.1 with speed 0.8 and 0.25 seconds would reach 0.1. It is put at the centre, and
    // the remaining 0.125 seconds are answered.
    const float x = m_pLoad->GetX() + time * v;
    if (x < target) {
        m_pLoad->SetX(x);
        return -1.0f;
    }
    m_pLoad->SetX(target);
    return (x - target) / v;
}

bool CGLTurnTable::HandOver() {
    // Without a next device the load waits on the table, and the state stays at hand-over.
    if (!m_pNextDevice) return false;
    CGLElement* load = m_pLoad;
    float space = m_pNextDevice->GetEntrySpace(this, load);
    // An unload position beyond the table's width lets a load out that far.
    if (m_fUnloadPosition - m_fWidth > 0.0f) space += m_fUnloadPosition - m_fWidth;
    // The comparison is strict, so a load whose half length equals the space has to wait. With a
    // space of 1.4, an unload position of 0.9 and a width of 0.7, the limit is 1.6.
    if (!(load->GetLength() * 0.5f < space)) return false;
    if (!m_pNextDevice->AcceptLoad(load)) return false;
    // Length and width are swapped only after the load has been accepted. Swapping before would
    // turn them round again at each refused offer.
    if (m_bRotate90Transfer == 1) {
        const float length = load->GetLength();
        load->SetLength(load->GetWidth());
        load->SetWidth(length);
    }
    // The table only forgets the load and leaves its parent alone, since the receiver may already
    // have set itself as parent, as AcceptLoad does here.
    m_pLoad = nullptr;
    return true;
}

// ---- Values --------------------------------------------------------------------------------------

CString CGLTurnTable::GetReadValueSchema(int* count) {
    *count = 2;
    return "Power,BOOL,ChildCount,INTEGER";
}

CString CGLTurnTable::GetWriteValueSchema(int* count) {
    *count = 1;
    return "Power,BOOL";
}

int CGLTurnTable::GetValueByName(CString name, CMessageValue& value) {
    if (name == "Power") value.SetBool(m_bPower);
    else if (name == "ChildCount") value.SetInt(GetLoadCount());
    else return 0;
    return 1;
}

int CGLTurnTable::SetValueByName(CString name, CMessageValue& value) {
    // ChildCount can be read but not set, so it is refused here like an unknown name.
    if (name != "Power") return 0;
    SetPower(value.GetBool());
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLTurnTable::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nTurnTableVersion) << int32_t(m_nRotateDirection) << m_fAngle << int32_t(m_nTurnState);
        ar << m_fTakePosition << m_fUnloadPosition << m_fRotateTime << m_fDecideTime << m_fPhaseTimer;
        // These two values must stay at the end, because older records stop before them.
        ar << int32_t(m_bRotate90Transfer) << int32_t(m_bLegs);
        return;
    }
    int32_t version = 0, direction = 0, state = 0;
    ar >> version >> direction >> m_fAngle >> state;
    ar >> m_fTakePosition >> m_fUnloadPosition >> m_fRotateTime >> m_fDecideTime >> m_fPhaseTimer;
    m_nRotateDirection = direction;
    m_nTurnState = state;
    // A version 1 record ends with the phase timer, version 2 adds the transfer flag and version 3
    // the legs. A value the record lacks keeps what the member already holds. The version read
    // stays local, so a later save still writes the member's own version with the full set.
    if (version > 1) {
        int32_t transfer = 0;
        ar >> transfer;
        m_bRotate90Transfer = transfer;
    }
    if (version > 2) {
        int32_t legs = 0;
        ar >> legs;
        m_bLegs = legs;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Reference points ----------------------------------------------------------------------------

void CGLTurnTable::UpdateReferencePoints(DrawingView* view) {
    const float r = m_fLength, h = m_fHeight;
    // The exit lies on the z axis, on the side the table turns to, and the entry at -r on the x
    // axis. A change of direction therefore moves only the exit.
    const float exitZ = m_nRotateDirection == kClockwise ? r : -r;
    const float local[3][3] = {{-r, h, 0.0f}, {0.0f, h, exitZ}, {0.0f, 0.0f, 0.0f}};
    m_ReferencePoints.Update(this, view, m_DrawingFrame, local);
}

const CReferencePoints& CGLTurnTable::CurrentReferencePoints() {
    // The points are worked out anew for each query, so they follow a move or a change of radius
    // without being marked as stale.
    UpdateReferencePoints(nullptr);
    return m_ReferencePoints;
}

BOOL CGLTurnTable::GetPositionFor(int kind, float* x, float* y, float* z) {
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}

bool CGLTurnTable::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

int CGLTurnTable::ComputeCurve(int side, float angle, float* x, float* z, float otherX, float otherZ) {
    // Loads run along the angle through the end; the exit lies a quarter turn from the entry.
    const double a = DegreesToRadians(angle);
    const float dx = float(m_fLength * std::cos(a)), dz = float(-m_fLength * std::sin(a));
    // The centre lies the radius beyond an entry and the radius before an exit.
    const float sign = side == 0 ? 1.0f : -1.0f;
    *x = otherX + sign * dx;
    *z = otherZ + sign * dz;
    // A grouped table is not moved by itself; the caller still gets the centre that would fit.
    if (!IsGrouped()) {
        SetXZ(*x, *z);
        SetYRotation(side == 0 ? angle : angle - QuarterTurn());
    }
    return 1;
}
