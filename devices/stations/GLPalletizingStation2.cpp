/*
 * Moves pallets along the station, holds one ready for cases, and sends it on when it is complete.
 * UpdateStep advances the process timer; once that expires it sets m_bReady and points m_pLoad2 at
 * the pallet. Cases reach OnStatusChanged, which needs both, puts the case on the pallet and
 * clears m_bReady, so placing and waiting alternate. A pallet is finished there or by OnTimeout
 * when no further case arrives. m_pLoad is a different thing, the entry arrow, and is created,
 * re-aimed and dropped separately from the pallets in m_lstChildren.
 */
#include "devices/stations/GLPalletizingStation2.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/stations/MidStopStation.h"
#include "devices/stations/StationConveyor.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPalletizingStation2, CGLPalletizingStation, VERSIONABLE_SCHEMA | 1)

namespace {

const midstop::ArrowStyle kInArrow = {CGLPalletizingStation2::kArrowPrefix, 0.5f, 270.0f,
                                      CGLPalletizingStation2::kArrowPopup, true, false, true};

// The pallets drawn above the station's top.
constexpr float kPalletRaise = 0.013333333f;

}  // namespace

// The size is set only here; Init() restores the own defaults but leaves the size to the base
// class.
CGLPalletizingStation2::CGLPalletizingStation2() {
    m_fLength = 2.0f;
    m_fWidth = 1.2f;
    m_fHeight = 0.3f;
    SetOwnDefaults();
}

// The timer's limit must equal m_fProcessTime, so wherever the time changes the limit is set too.
void CGLPalletizingStation2::SetOwnDefaults() {
    m_bReady = 0;
    m_fProcessTime = 2.0f;
    m_ProcessTimer.SetLimit(m_fProcessTime);
    m_ProcessTimer.Start();
    m_strJobRequestGroup.Empty();
    m_nDataVersion2 = kDataVersion2;
}

// The own defaults come after the base Init() so that they stand last.
int CGLPalletizingStation2::Init() {
    const int result = CGLPalletizingStation::Init();
    SetOwnDefaults();
    return result;
}

// The arrow is dropped only when the station alone is deleted; with a closing document, or none,
// it is left alone.
CGLPalletizingStation2::~CGLPalletizingStation2() {
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) midstop::DropArrow(this, m_pLoad);
}

CGLEditLocationArrow* CGLPalletizingStation2::GetArrow() { return DynamicDownCast<CGLEditLocationArrow>(m_pLoad); }

bool CGLPalletizingStation2::CreateArrowIfMissing() {
    return midstop::CreateArrowIfMissing(this, m_pLoad, kInArrow, true);
}

void CGLPalletizingStation2::AfterCreate() { CreateArrowIfMissing(); }

// Only the arrow gets a reaction: it is aimed again and stays in m_pLoad. The result is null for
// every element.
CGLElement* CGLPalletizingStation2::ReleaseHeld(CGLElement* element) {
    if (element && element == m_pLoad) midstop::AimArrow(this, element, true);
    return nullptr;
}

void CGLPalletizingStation2::RefreshArrow() {
    // A move by nothing marks the arrow to record its points when it is next drawn.
    if (m_pLoad) m_pLoad->MoveBy(0.0f, 0.0f, 0.0f);
}

void CGLPalletizingStation2::SetProcessTime(float seconds) {
    m_fProcessTime = seconds;
    m_ProcessTimer.SetLimit(seconds);
}

// ---- Pallets and cases ---------------------------------------------------------------------------

BOOL CGLPalletizingStation2::AcceptLoad(CGLElement* load) { return midstop::AcceptLoad(this, load, false, 0.0f, false); }

float CGLPalletizingStation2::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return midstop::EntrySpace(this, load, false);
}

// OnStatusChanged tests the same two conditions first, so the arrow reports no room while a case
// would be turned away for them.
float CGLPalletizingStation2::GetArrowEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!m_bReady || !m_pLoad2) return 0.0f;
    return m_pLoad2->GetEntrySpace(sender, load);
}

// Calls the element's step directly, not the palletizing station's. With no pallets it returns
// before AdvanceTimeout, so the time-out does not advance on an empty station.
BOOL CGLPalletizingStation2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_lstChildren.IsEmpty()) {
        FallAsleep();
        return 1;
    }
    // The first callback gathers process time and makes the pallet the waiting one on expiry. The
    // second forgets that pallet; m_bReady may stay set, but without m_pLoad2 no case is accepted.
    midstop::Step(
        this, dt,
        [this](CGLElement* pallet, float step) {
            m_ProcessTimer.Advance(step);
            if (!m_ProcessTimer.IsExpired()) return;
            m_bReady = 1;
            m_pLoad2 = pallet;
        },
        [this](CGLElement* pallet) {
            if (pallet == m_pLoad2) m_pLoad2 = nullptr;
        });
    AdvanceTimeout(dt);
    return 1;
}

// Purpose 1 is on the pallet before the job request goes out. The batch mark is passed on only in
// the kHandOutWithMark mode.
void CGLPalletizingStation2::CompletePallet(CGLElement* pallet, int batchEnd) {
    pallet->SetPurpose(1);
    SendJobRequestToManagers("JobRequestConnect1", this, pallet, 0, CString(), 0);
    // Nothing is left to time out until the next pallet takes a case.
    StopTimeout();
    SetPlacedCount(0);
    if (GetLastGoodsMode() == kHandOutWithMark && batchEnd) pallet->SetBatchLast(1);
}

// Returns 1 when the pallet has taken the case and 0 when it has not; a refusal by the pallet
// leaves the station's state as it was.
int CGLPalletizingStation2::OnStatusChanged(CGLElement* caseLoad, CGLElement* /*source*/) {
    CGLElement* pallet = m_pLoad2;
    if (!m_bReady || !pallet || !caseLoad) return 0;
    const int count = GetPalletizeCount();
    // With -1 the pallet decides: a purpose set after it accepts the case means it is full. Its
    // group text is read beforehand and becomes its section name on completion.
    if (count == -1) {
        const CString group = pallet->GetGroupText();
        if (!pallet->AcceptLoad(caseLoad)) return 0;
        WakeUp();
        m_bReady = 0;
        if (pallet->GetPurpose()) {
            CompletePallet(pallet, 0);
            if (!group.IsEmpty()) pallet->SetSectionName(group);
        }
        return 1;
    }
    if (count < 0) return 0;
    // Read before the pallet takes the case; nonzero ends the pallet early, whatever the count.
    const int palletEnd = caseLoad->GetPickState();
    if (!pallet->AcceptLoad(caseLoad)) return 0;
    WakeUp();
    m_bReady = 0;
    RestartTimeout();
    m_ProcessTimer.Start();
    const int batchEnd = GetLastGoodsMode() != kKeepPallet ? caseLoad->IsBatchLast() : 0;
    // With a count of 3 the first two cases return here (1 < 3, 2 < 3) and the third completes the
    // pallet; a batch end on the second completes it at 2. A count of 0 has no fixed number and
    // asks the pallet's own limit instead.
    if (count > 0) {
        SetPlacedCount(GetPlacedCount() + 1);
        if (GetPlacedCount() < count && !batchEnd && !palletEnd) return 1;
        caseLoad->SetPickState(0);
    } else if (!pallet->IsOverLimit() && !batchEnd && !palletEnd) {
        return 1;
    }
    // batchEnd already holds the mark, so it can be cleared on the case before CompletePallet puts
    // it on the pallet.
    caseLoad->SetBatchLast(0);
    pallet->SetPickState(0);
    CompletePallet(pallet, batchEnd);
    return 1;
}

// The timer is stopped first, so that it also stops when there is nothing to complete. Clearing
// m_bReady keeps further cases off the finished pallet.
void CGLPalletizingStation2::OnTimeout() {
    StopTimeout();
    CGLElement* pallet = m_pLoad2;
    // The waiting pallet may have gone (deleted): nothing to complete.
    if (!pallet || GetPalletizeCount() < 0) return;
    SendJobRequestToManagers("JobRequestConnect1", this, pallet, 0, CString(), 0);
    m_ProcessTimer.Start();
    m_bReady = 0;
    SetPlacedCount(0);
    pallet->SetPurpose(1);
}

// ---- Reset and references ------------------------------------------------------------------------

BOOL CGLPalletizingStation2::Reset() {
    CGLPalletizingStation::Reset();
    WakeUp();
    // The pallet, the timer and the ready flag are reset together, so the next pallet has to wait
    // its process time again.
    m_pLoad2 = nullptr;
    m_ProcessTimer.Start();
    m_bReady = 0;
    CreateArrowIfMissing();
    return 1;
}

// Every pointer to the element must go, or a later step or draw would use it. Losing the waiting
// pallet also ends readiness.
void CGLPalletizingStation2::RemoveReference(CGLElement* element) {
    if (element == m_pLoad) m_pLoad = nullptr;
    if (element == m_pLoad2) {
        m_pLoad2 = nullptr;
        m_bReady = 0;
    }
    m_lstChildren.RemoveValue(element);
    CGLElement::RemoveReference(element);
}

// ---- Menu, sheet, parameters and defaults ----------------------------------------------------------

void CGLPalletizingStation2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPopup);
}

void CGLPalletizingStation2::AddLeadingSheetRows(CParameterSheetBuilder& b) {
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, 2);
}

void CGLPalletizingStation2::AddRowsAfterTimeout(CParameterSheetBuilder& b) {
    b.SetParameter5(11582, "IDS_PROCESS_TIME_LENGTH", &m_fProcessTime, 3);
    b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
}

// The sheet writes m_fProcessTime directly, past SetProcessTime, so the limit is brought into line
// here.
int CGLPalletizingStation2::ApplyProperties() {
    CGLPalletizingStation::ApplyProperties();
    WakeUp();
    m_ProcessTimer.SetLimit(m_fProcessTime);
    RefreshArrow();
    return 1;
}

void CGLPalletizingStation2::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLPalletizingStation2;
    AddCommonParameters(list);
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Color3");
    // "Form2" stands before "Form", which follows "Visible" in the common entries.
    InsertIntParameter(list, "Form2", &C::GetBeltKind, &C::SetBeltKind, "Visible");
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
}

// Writing touches only this station's section. Reading takes the general section first and the own
// one second, so values found in the own section win.
void CGLPalletizingStation2::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection2, path); },
        [this](const CString& path) {
            ReadDefaultParameters(kDefaultsSection, path);
            ReadDefaultParameters(kDefaultsSection2, path);
        });
}

void CGLPalletizingStation2::WriteDefaultParameters(const char* section, const char* file) {
    SyncOwnKeys({section, file, true});
}

void CGLPalletizingStation2::ReadDefaultParameters(const char* section, const char* file) {
    SyncOwnKeys({section, file, false});
}

// One routine serves both directions, so the keys written and read cannot drift apart.
void CGLPalletizingStation2::SyncOwnKeys(const ProfileTarget& t) {
    ProfileSyncPerMinute(t, "Speed", static_cast<CGLElement*>(this), &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    SyncStationKeys(t);
}

// ---- Record ----------------------------------------------------------------------------------------

void CGLPalletizingStation2::Serialize(CArchive& ar) {
    CGLPalletizingStation::Serialize(ar);
    if (ar.IsStoring()) {
        m_nDataVersion2 = kDataVersion2;
        ar << int32_t(m_nDataVersion2);
        m_ProcessTimer.Serialize(ar);
        ar << int32_t(m_bReady) << m_fProcessTime << m_strJobRequestGroup;
        return;
    }
    // Reading follows the writing order exactly. A version 1 record ends after the process time,
    // so the job request group keeps its present value.
    const int w = ReadRecordInt(ar);
    m_ProcessTimer.Serialize(ar);
    m_bReady = ReadRecordInt(ar);
    m_fProcessTime = ReadRecordFloat(ar);
    if (w >= 2) ar >> m_strJobRequestGroup;
    m_nDataVersion2 = kDataVersion2;
}

// ---- Drawing -----------------------------------------------------------------------------------------

void CGLPalletizingStation2::RecordReferencePoints(DrawingView* view) {
    CStationConveyor conveyor(this);
    conveyor.RecordScreenPoints(view);
    RefreshArrow();
}

// Form 7 draws nothing at all, and m_bModified then stays set for a later draw. The prologue
// leaves a matrix pushed that the last glPopMatrix takes off, so nothing may return in between.
void CGLPalletizingStation2::Draw(DrawingView* view, int drawFlag, int solid) {
    if (m_nForm == 7) return;
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, drawFlag, solid, &drawChildren);
    // Done before the arrow is drawn below, so the arrow marked here can record its points in the
    // same pass.
    if (IsSelected() || m_bModified) {
        m_bModified = 0;
        RecordReferencePoints(view);
    }
    if (drawChildren) {
        glPushMatrix();
        // Lifts the pallets onto the top: at the default height of 0.3 they are drawn at about
        // 0.3133.
        glTranslatef(0.0f, m_fHeight + kPalletRaise, 0.0f);
        for (CObject* o : m_lstChildren) {
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, drawFlag, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    // Form 6 hides only the body; pallets and arrow still appear. The body is shifted by half the
    // length, 1.0 at the default 2.0, and carries the station's number as its OpenGL selection
    // name.
    if (drawBody && m_nForm != 6) {
        glPushMatrix();
        glTranslatef(m_fLength / 2.0f, 0.0f, 0.0f);
        glLoadName(GLuint(m_nNumber));
        CStationConveyor(this).DrawBody(m_nForm, GetBeltKind(), GetDisplayFlag2() || drawFlag, solid);
        glPopMatrix();
    }
    if (drawChildren && m_pLoad) {
        glPushMatrix();
        m_pLoad->Draw(view, drawFlag, solid);
        glPopMatrix();
    }
    glPopMatrix();
}
