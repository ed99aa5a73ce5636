// The traverser 2's step: choosing the next job by the delivering logic, driving to the pick-up
// section and back to the delivery sections, the fork's strokes, the time-out of a partly loaded
// car, the way home and the operation rate.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/Message.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/lifting/GLTraverser2.h"
#include "text/LogText.h"

namespace {
constexpr const char* kBusyState = "稼働率";
}  // namespace

void CGLTraverser2::CaptureFrame() { CaptureElementWorldFrame(m_LocalMatrix, this); }

// ---- Job selection --------------------------------------------------------------------------------

CMessage* CGLTraverser2::SelectJob() {
    // The returned job stays in m_JobList, which still owns it; ServeJob is what removes and
    // deletes it. Null means that no queued job can be served in this step.
    switch (m_nDeliveringLogic) {
    case KeepDestinationFree: return SelectJobKeepingDestinationFree();
    case ArrivalOrder: return static_cast<CMessage*>(m_JobList.GetHead());
    case AutoDeliveryGroup: return SelectJobByDeliveryGroup();
    default: return nullptr;
    }
}

// Goes through the queue in order and takes the first job whose m_strWorkDestination section
// exists and is empty. A blocked job stays queued and does not hold up those behind it.
CMessage* CGLTraverser2::SelectJobKeepingDestinationFree() {
    for (CObject* o : m_JobList) {
        auto* job = static_cast<CMessage*>(o);
        CGLElement* destination = FindSection(job->GetString("m_strWorkDestination"));
        if (destination && destination->GetLoadCount() == 0) return job;
    }
    return nullptr;
}

CMessage* CGLTraverser2::SelectJobByDeliveryGroup() {
    for (POSITION pos = m_JobList.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* job = static_cast<CMessage*>(m_JobList.GetNext(pos));
        auto* pickup = DynamicDownCast<CGLIOSection2>(FindSection(job->GetString("m_strDestinationElementName")));
        // A job without a usable pick-up section is dropped for good and the search ends for this
        // step; the jobs behind it get their turn in a later one.
        if (!pickup) {
            m_JobList.RemoveAt(at);
            delete job;
            return nullptr;
        }
        if (CGLElement* output = ChooseGroupOutput(pickup->GetAutoDestinationGroup())) {
            m_strGroupDestination = output->GetName();
            return job;
        }
    }
    return nullptr;
}

// Hands out the outputs of a group in turn. The counter, kept as text per group, is the 1-based
// number at which the search starts, counted over the group's sections with direction 1. With
// three free outputs and a counter of 3, the third is chosen and 4 is stored; the next call finds
// no number from 4 on, takes the first in its second pass and stores 2.
CGLElement* CGLTraverser2::ChooseGroupOutput(const CString& group) {
    CString counter;
    if (!m_GroupCounters.Lookup(group, counter)) {
        counter = CString("1");
        m_GroupCounters.SetAt(group, counter);
    }
    const int start = std::atoi(counter.c_str());
    CGLElement* found = nullptr;
    int next = 0, number = 0;
    // From the counter on, then from the first.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        number = 0;
        for (CObject* o : m_lstChildren2) {
            auto* section = DynamicDownCast<CGLIOSection2>(static_cast<CGLElement*>(o));
            if (!section || section->GetAutoDestinationGroup() != group || section->GetDirection() != 1) continue;
            ++number;
            if ((pass == 0 && number < start) || section->GetLoadCount() != 0) continue;
            found = section;
            next = pass == 0 ? start + 1 : number + 1;
            break;
        }
    }
    if (!found) return nullptr;
    counter.Format("%d", next);
    m_GroupCounters.SetAt(group, counter);
    return found;
}

// Uses the job up: the caller's pointer dangles afterwards. In these jobs
// m_strDestinationElementName names the section to pick up from, while m_strWorkDestination names
// the one to deliver to.
void CGLTraverser2::ServeJob(CMessage* job) {
    const CString pickup = job->GetString("m_strDestinationElementName");
    SetDestination(pickup);
    m_strTransferSection = pickup;
    m_strPickupSection = pickup;
    // WorldToLocal works on m_LocalMatrix, so the frame has to be taken anew first, or the target
    // would be converted with the placement of an earlier call.
    CaptureFrame();
    double x = 0.0, y = 0.0, z = 0.0;
    m_LocalMatrix.WorldToLocal(job->GetFloat("m_fXDestination"), job->GetFloat("m_fYDestination"),
                               job->GetFloat("m_fZDestination"), x, y, z);
    m_fTargetX = float(x), m_fTargetY = float(y), m_fTargetZ = float(z);
    m_JobList.RemoveValue(job);
    delete job;
}

bool CGLTraverser2::AimAtDestinationOf(CGLElement* load) {
    const float stop = load ? GetSectionPosition(load->GetDestination()) : -1.0f;
    if (stop < 0.0f) return false;
    if (GetForm() == 1) m_fTargetY = stop;
    else m_fTargetX = stop;
    return true;
}

void CGLTraverser2::StartMove() {
    // Form 1 moves vertically and plans without the body height: a target of 2.0 and a body height
    // of 0.5 give a move to 1.5. Form 0 moves along x and takes the target as it is.
    if (GetForm() == 0) m_Motion.PlanMove(m_fTargetX);
    else if (GetForm() == 1) m_Motion.PlanMove(m_fTargetY - m_fBodyHeight);
    SetStopped(0);
}

// ---- Home and the end of a delivery ---------------------------------------------------------------

void CGLTraverser2::GoHome() {
    CGLElement* home = FindSection(GetHomeSection());
    if (!home) {
        m_nTraverserState = Idle;
        return;
    }
    m_nTraverserState = GoingHome;
    m_fTargetX = home->GetX();
    m_fTargetY = home->GetY() + home->GetHeight();
    StartMove();
}

void CGLTraverser2::FinishDelivery() {
    SetTransferPhase(0);
    if (!m_JobList.IsEmpty()) m_nTraverserState = Idle;
    else GoHome();
    m_strPickupSection = "";
    SetStopped(0);
}

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLTraverser2::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // The states run from Idle or AtHome through MovedByJob and Carrying, then by way of
    // FinishDelivery back to Idle or to GoingHome. StepMove comes before StepDelivery, so a fork
    // that reaches the section in this step can offer its load in the same step.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if ((m_nTraverserState == Idle || m_nTraverserState == AtHome) && !m_JobList.IsEmpty()) {
        if (CMessage* job = SelectJob()) {
            ServeJob(job);
            m_nTraverserState = MovedByJob;
            StartMove();
        } else if (!GetHomeSection().IsEmpty() &&
                   !(m_nTraverserState == AtHome && FindSection(GetHomeSection()))) {
            GoHome();
        }
    }
    StepOperationRate(dt);
    StepMove(dt);
    if (m_nTraverserState == Carrying && IsStopped()) StepDelivery();
    SleepWhileIdle(dt, source);
    return 1;
}

void CGLTraverser2::StepOperationRate(float dt) {
    if (m_nTraverserState != Idle) m_OperationRate.AddStateTime(dt, CString(kBusyState), 1);
    else m_OperationRate.AddStateTime(dt, CString(), 0);
    if (!m_OperationRate.IsIntervalElapsed()) return;
    int count = 0;
    if (m_OperationRate.GetStateCount(kBusyState, count))
        if (CKorvexDoc* doc = GetDocument())
            doc->LogElementEvent(0, 29, this, LogTextOperationRate(m_OperationRate.GetRate(kBusyState), count));
    m_OperationRate.Reset();
}

// Returns true when the stroke is complete. Phase 2 reaches out to the section's offset, phase 1
// draws back to 0 at the speed already stored; in other phases nothing moves.
bool CGLTraverser2::StepTransfer(float& time) {
    if (m_nTransferPhase == 2) {
        const float target = GetSectionOffset();
        // The speed follows from the time: an offset of -1.2 and an unload time of 3 give 0.4.
        m_fTransferSpeed = std::fabs(target) / m_fUnloadTime;
        // A zero time gives an infinite or undefined speed, and a zero offset gives none. The
        // negated comparison catches NaN too; the fork is then put straight at its target.
        if (!(m_fTransferSpeed > 0.0f) || !std::isfinite(m_fTransferSpeed)) {
            m_fTransferPosition = target;
            return true;
        }
        return MoveAtSpeedF(&time, m_fTransferSpeed, target, &m_fTransferPosition) != 0;
    }
    if (m_nTransferPhase == 1) {
        if (!(m_fTransferSpeed > 0.0f) || !std::isfinite(m_fTransferSpeed)) {
            m_fTransferPosition = 0.0f;
            return true;
        }
        return MoveAtSpeedF(&time, m_fTransferSpeed, 0.0, &m_fTransferPosition) != 0;
    }
    return false;
}

void CGLTraverser2::StepMove(float dt) {
    m_TimeoutTimer.Advance(dt);
    const int cargo = m_lstChildren.GetCount();
    // A car holding some loads but not its full number, say 1 of 3, stops waiting when the timer
    // runs out and sets off with what it has.
    if (cargo > 0 && cargo < m_nLoadCapacity && m_TimeoutTimer.IsExpired()) {
        AimAtDestinationOf(FirstCargo());
        m_nTraverserState = Carrying;
        m_TimeoutTimer.Stop();
        SetTransferPhase(0);
        StartMove();
    }
    float left = dt;
    if (m_nTransferPhase == 2) {
        CGLElement* section = FindSection(m_strTransferSection);
        if (!section || section->GetLoadCount() != 0) return;
        if (StepTransfer(left)) {
            SetStopped(1);
            SetTransferPhase(4);
        }
    }
    // This comes before the phase 0 branches so that a finished return stroke can lead on to the
    // next drive, or the next reach, within the same step.
    if (m_nTransferPhase == 1 && StepTransfer(left)) {
        SetTransferPhase(0);
        if (m_lstChildren.GetCount() >= m_nLoadCapacity) {
            AimAtDestinationOf(FirstCargo());
            m_nTraverserState = Carrying;
            StartMove();
        }
    }
    if (m_nTransferPhase == 0 && m_nTraverserState == MovedByJob) {
        if (!IsStopped()) {
            if (m_Motion.Advance(&left)) {
                SetTransferPhase(3);
                SetStopped(1);
            }
        } else {
            // A load was just drawn in and the car is not full: the fork reaches out again.
            m_TimeoutTimer.Start();
            SetTransferPhase(3);
            SetStopped(1);
        }
    } else if (m_nTransferPhase == 0 && m_nTraverserState == Carrying && !IsStopped()) {
        if (m_Motion.Advance(&left)) SetTransferPhase(2);
    } else if (m_nTraverserState == GoingHome && !IsStopped()) {
        if (m_Motion.Advance(&left)) m_nTraverserState = AtHome;
    }
    m_fCarriagePosition = float(m_Motion.m_dPosition);
}

void CGLTraverser2::StepDelivery() {
    CGLElement* load = m_pLoad;
    if (!load) {
        FinishDelivery();
        return;
    }
    CGLElement* section = FindSection(load->GetDestination());
    if (!section) {
        FinishDelivery();
        return;
    }
    // The space must exceed the load's length, an equal length is not enough; until then the car
    // stands and asks again in the next step.
    if (!(section->GetEntrySpace(this, load) > load->GetLength())) return;
    const float rotation = load->GetYRotation();
    // The rotation is turned into the section's frame: a load at 90 on a section at 30 becomes 60.
    load->SetYRotation(rotation - section->GetYRotation());
    if (!section->AcceptLoad(load)) {
        // Refused after all: the load stays on the fork and is offered again.
        load->SetYRotation(rotation);
        load->SetParent(this);
        return;
    }
    m_pLoad = nullptr;
    if (m_lstChildren.IsEmpty()) {
        FinishDelivery();
        return;
    }
    if (!AimAtDestinationOf(FirstCargo())) return;
    SetTransferPhase(0);
    StartMove();
    for (CObject* o : m_JobList) {
        auto* job = static_cast<CMessage*>(o);
        if (job->GetString("m_strDestinationElementName") != m_strPickupSection) continue;
        m_JobList.RemoveValue(job);
        delete job;
        // RemoveValue changes the list under the loop, so the loop must end here; one delivery
        // drops at most one job for the same pick-up section.
        break;
    }
}

// ---- Idle sleep -----------------------------------------------------------------------------------

void CGLTraverser2::SleepWhileIdle(float dt, CGLElement* source) {
    const bool idle = m_nTraverserState == Idle || m_nTraverserState == AtHome;
    if (source || !idle || !m_JobList.IsEmpty() || m_pLoad || !m_lstChildren.IsEmpty() || m_nTransferPhase != 0 ||
        m_TimeoutTimer.m_bRunning)
        return;
    // An idle car only measures its operation rate: it sleeps until the pass that ends the
    // rate's interval.
    constexpr long long kLongestSleep = 1000000;
    const long long steps = m_OperationRate.PassesUntilIntervalEnds(dt, kLongestSleep);
    // The pass that ends the interval must run normally so that StepOperationRate can report: with
    // 50 passes left the car sleeps 49.
    if (steps > 1) FallAsleep(steps - 1);
}

void CGLTraverser2::CatchUpIdleSteps(float dt, long long passes) {
    // Asleep only while idle (state 0) or parked (state 6, which counts as busy time).
    const bool busy = m_nTraverserState != Idle;
    const CString state = busy ? CString(kBusyState) : CString();
    // Adding dt once per pass gives the same rounded sum as awake steps; a single product of dt
    // and passes could round differently and shift the interval's end.
    for (long long i = 0; i < passes; ++i) m_OperationRate.AddStateTime(dt, state, busy ? 1 : 0);
}
