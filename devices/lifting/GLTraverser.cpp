// The traverser's work: its defaults and motion profile, the sections along its rail, taking
// loads in single and double mode, the step that serves jobs and hands loads over, reset,
// references and what it lets go of when it is deleted.
#include "devices/lifting/GLTraverser.h"

#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"

KX_IMPLEMENT_SERIAL(CGLTraverser, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLTraverser::~CGLTraverser() {
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CAccelMotionDialog), m_pPropertySheet);
    while (!m_JobList.IsEmpty()) delete static_cast<CMessage*>(m_JobList.RemoveHead());
    CKorvexDoc* doc = GetDocument();
    if (!doc || doc->IsClosing()) return;
    RemoveOwnedElements(m_lstChildren);
    RemoveOwnedElements(m_lstChildren2);
    RemoveHeldLoads();
}

void CGLTraverser::RemoveOwnedElements(CObList& list) {
    CKorvexDoc* doc = GetDocument();
    CObList held(list);
    list.RemoveAll();
    if (!doc) return;
    for (CObject* o : held) {
        auto* element = static_cast<CGLElement*>(o);
        // Only other elements of the model: a damaged file can name the traverser in its lists.
        if (element != this && doc->IsInModel(element)) RemoveElementFromDocument(doc, element);
    }
}

void CGLTraverser::RemoveHeldLoads() {
    // Both places: a load left in the model would keep pointing at the deleted traverser.
    CKorvexDoc* doc = GetDocument();
    for (CGLElement** place : {&m_pLoad, &m_pLoad2}) {
        CGLElement* load = *place;
        *place = nullptr;
        if (doc && load && load != this && doc->IsInModel(load)) RemoveElementFromDocument(doc, load);
    }
}

// ---- Defaults and motion --------------------------------------------------------------------------

int CGLTraverser::Init() {
    CGLElement::Init();
    while (!m_JobList.IsEmpty()) delete static_cast<CMessage*>(m_JobList.RemoveHead());
    m_bPositiveDirection = 0;
    m_nTraverserState = Idle;
    m_fCarriagePosition = 0.55f;
    m_fRailWidth = 0.1f;
    m_fTraverserSpeed = 0.5f;
    m_fBodyHeight = 0.3f;
    m_fBodyWidth = 1.1f;
    m_fBodyLength = 1.1f;
    m_fBaseLength = 10.0f;
    m_fBaseHeight = 0.1f;
    m_fBaseWidth = 0.9f;
    m_fHAcceleration = 0.4f;
    m_fHSlowTime = 1.0f;
    m_fHSlowLength = 0.05f;
    m_fStartAcceleration = 0.4f;
    m_fStartSlowTime = 0.0f;
    m_fStartSlowLength = 0.0f;
    m_nTraverserVersion = kTraverserVersion;
    m_fTargetX = m_fTargetY = m_fTargetZ = 0.0f;
    UpdateMotionProfile();
    PlaceMotionAtCarriage();
    SetDimensions(1.0f, 1.0f, 1.0f);
    SetColor1(0.5f, 0.1f, 0.5f);
    SetColor2(0.3f, 0.3f, 0.8f);
    SetColor3(0.6f, 0.6f, 0.2f);
    return 1;
}

void CGLTraverser::UpdateMotionProfile() {
    if (!(m_fTraverserSpeed > 0.0f)) m_fTraverserSpeed = 0.7f;
    if (m_fHSlowTime < 0.0f) m_fHSlowTime = 1.0f;
    if (m_fHSlowLength < 0.0f) m_fHSlowLength = 0.05f;
    if (!(m_fHAcceleration > 0.0f)) m_fHAcceleration = 0.4f;
    if (!(m_fStartAcceleration > 0.0f)) m_fStartAcceleration = 0.4f;
    if (m_fStartSlowTime < 0.0f) m_fStartSlowTime = 0.0f;
    if (m_fStartSlowLength < 0.0f) m_fStartSlowLength = 0.0f;
    m_Motion.SetProfileAt(m_fTraverserSpeed, m_fStartAcceleration, m_fStartSlowLength, m_fStartSlowTime, m_fHAcceleration,
                          m_fHSlowLength, m_fHSlowTime, 0);
    m_Motion.m_dPosition = m_fCarriagePosition;
}

void CGLTraverser::PlaceMotionAtCarriage() {
    // A move to where the carriage stands: the next advance neither moves it nor jumps it back to
    // the end of an earlier move.
    m_Motion.m_dPosition = m_fCarriagePosition;
    m_Motion.PlanMove(m_fCarriagePosition);
}

void CGLTraverser::SetCarriagePosition(float position) {
    WakeUp();
    m_fCarriagePosition = position;
    m_Motion.m_dPosition = position;
    m_Motion.SetProfile(m_fTraverserSpeed, m_fHAcceleration, m_fHSlowLength, m_fHSlowTime);
    m_Motion.PlanMove(position);
}

// ---- Sections ---------------------------------------------------------------------------------------

CGLElement* CGLTraverser::FindSection(CString name) {
    if (CGLElement* section = FindListedElementByName(m_lstChildren, name)) return section;
    return FindListedElementByName(m_lstChildren2, name);
}

float CGLTraverser::GetSectionPosition(const CString& name) {
    CGLElement* section = FindSection(name);
    return section ? section->GetX() : -1.0f;
}

namespace {

// The section becomes a child of the traverser, at the head of the list unless it is there.
int AdoptSection(CGLElement* traverser, CObList& list, CGLElement* section) {
    if (!section) return 0;
    section->SetParent(traverser);
    section->SetStatusValue(0);
    if (list.Find(section)) return 0;
    list.AddHead(section);
    return 1;
}

}  // namespace

int CGLTraverser::AddOutputSection(CGLElement* section) {
    WakeUp();
    if (!AdoptSection(this, m_lstChildren2, section)) return 0;
    PlaceNewSection(section, false);
    return 1;
}

int CGLTraverser::AddInputSection(CGLElement* section) {
    WakeUp();
    if (!AdoptSection(this, m_lstChildren, section)) return 0;
    PlaceNewSection(section, true);
    return 1;
}

void CGLTraverser::PlaceNewSection(CGLElement* section, bool input) {
    // Across the rail, clear of the carriage: the input sections on the near side from the start of
    // the rail on, the output sections on the far side from its end back, each section beside the
    // one added before it. A section lies across the rail (turned a quarter), so its length is its
    // extent across.
    const int count = (input ? m_lstChildren : m_lstChildren2).GetCount();
    const float centre = (m_fBaseWidth + m_fRailWidth) / 2;
    const float halfCarriage = std::max(m_fBodyWidth, m_fBaseWidth + m_fRailWidth) / 2;
    const float across = halfCarriage + section->GetLength() / 2;
    const float pitch = std::max(section->GetWidth(), m_fBodyLength) + 0.2f;
    const float along = float(count - 1) * pitch;
    const float x = input ? m_fBodyLength / 2 + along : m_fBaseLength - m_fBodyLength / 2 - along;
    section->SetPosition(x, 0.0f, input ? centre - across : centre + across);
}

// ---- Loads and jobs ---------------------------------------------------------------------------------

void CGLTraverser::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    m_JobList.AddTail(message.release());
}

void CGLTraverser::HoldLoad(CGLElement*& place, CGLElement* load) {
    place = load;
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
}

int CGLTraverser::TakeLoad(CGLElement* load) {
    if (!load) return 0;
    WakeUp();
    if (!IsDoubleMode()) {
        if (m_pLoad || m_pLoad2) return 0;
        HoldLoad(m_pLoad2, load);
        SetDestination(load->GetDestination());
    } else if (!m_pLoad2) {
        // The first load waits on the carriage for a second one.
        if (m_pLoad) return 0;
        HoldLoad(m_pLoad2, load);
        return 1;
    } else {
        if (m_pLoad) return 0;
        HoldLoad(m_pLoad, load);
        SetDestination(m_pLoad2->GetDestination());
    }
    HeadForDestination();
    return 1;
}

void CGLTraverser::HeadForDestination() {
    m_fTargetX = GetSectionPosition(GetDestination());
    if (m_fTargetX < 0.0f) {
        m_nTraverserState = NoSection;
        // The carriage keeps the load where it is; the log says why it does not travel.
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                                         FormatString(" Destination %s of %s is no section of this traverser",
                                                      GetDestination().c_str(),
                                                      m_pLoad2 ? m_pLoad2->GetName().c_str() : ""));
        return;
    }
    m_nTraverserState = Carrying;
    SetStopped(0);
    m_bPositiveDirection = m_fTargetX > m_fCarriagePosition ? 1 : 0;
    m_Motion.PlanMove(m_fTargetX);
}

void CGLTraverser::TakeHeadJob() {
    std::unique_ptr<CMessage> job(static_cast<CMessage*>(m_JobList.RemoveHead()));
    m_fTargetX = float(job->GetFloat("m_fXDestination"));
    SetDestination(job->GetString("m_strDestinationElementName"));
    m_bPositiveDirection = m_fCarriagePosition < m_fTargetX ? 1 : 0;
    m_Motion.PlanMove(m_fTargetX);
}

bool CGLTraverser::HandOver(CGLElement* load, const CString& sectionName) {
    CGLElement* section = FindSection(sectionName);
    if (!section || !(section->GetEntrySpace(this, load) > load->GetLength())) return false;
    return section->AcceptLoad(load) != 0;
}

BOOL CGLTraverser::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (m_nTraverserState == Idle && !m_JobList.IsEmpty()) {
        m_nTraverserState = MovedByJob;
        TakeHeadJob();
        SetStopped(0);
    }
    if (m_nTraverserState == MovedByJob && !m_JobList.IsEmpty() && m_pLoad2 && IsDoubleMode()) {
        m_nTraverserState = NextJobLoaded;
        TakeHeadJob();
    }
    if (!IsStopped()) {
        float left = dt;
        if (m_Motion.Advance(&left)) SetStopped(1);
        m_fCarriagePosition = float(m_Motion.m_dPosition);
    }
    if (m_nTraverserState == Carrying && IsStopped()) {
        if (m_pLoad2 && HandOver(m_pLoad2, GetDestination())) {
            m_pLoad2 = nullptr;
            if (!IsDoubleMode()) {
                m_nTraverserState = Idle;
                SetStopped(0);
            }
        }
        if (IsDoubleMode()) {
            if (m_pLoad && HandOver(m_pLoad, m_pLoad->GetDestination())) m_pLoad = nullptr;
            if (!m_pLoad && !m_pLoad2) {
                m_nTraverserState = Idle;
                SetStopped(0);
            }
        }
    }
    // Standing with nothing to do until a load, a job or an edit comes.
    const bool waiting = IsStopped() && m_nTraverserState != Carrying &&
                         !(m_nTraverserState == Idle && !m_JobList.IsEmpty()) &&
                         !(m_nTraverserState == MovedByJob && !m_JobList.IsEmpty() && m_pLoad2 && IsDoubleMode());
    if (waiting && !source) FallAsleep();
    return 1;
}

BOOL CGLTraverser::Reset() {
    WakeUp();
    CGLElement::Reset();
    m_fCarriagePosition = m_fBodyLength / 2;
    UpdateMotionProfile();
    PlaceMotionAtCarriage();
    m_nTraverserState = Idle;
    m_bPositiveDirection = 0;
    while (!m_JobList.IsEmpty()) delete static_cast<CMessage*>(m_JobList.RemoveHead());
    SetDestination(CString());
    SetStopped(0);
    return 1;
}

void CGLTraverser::RemoveReference(CGLElement* element) {
    if (!element) return;
    WakeUp();
    if (element == m_pLoad || element == m_pLoad2) {
        if (element == m_pLoad) m_pLoad = nullptr;
        if (element == m_pLoad2) m_pLoad2 = nullptr;
        m_nTraverserState = Idle;
        return;
    }
    m_lstChildren.RemoveValue(element);
    m_lstChildren2.RemoveValue(element);
    CGLElement::RemoveReference(element);
}
