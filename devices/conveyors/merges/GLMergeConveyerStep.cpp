// The merge conveyor's behaviour during a run: taking loads from its feeders, the free length it
// offers them, the trunk's hand-over to the next device, and the merge control that moves the
// heads of the main line and the branch lines up to their stop points and lets them pass in the
// arrival order.
#include "core/GeometryUtil.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"

namespace {

CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
float RearOf(CGLElement* load) { return load->GetX() - load->GetLength() * 0.5f; }
CGLElement* TailOf(CObList& list) { return list.IsEmpty() ? nullptr : AsElement(list.GetTail()); }
float NonNegative(float v) { return v < 0.0f ? 0.0f : v; }

// The advance of a load that keeps the gap behind a limit (the rear of the load ahead, or the end
// of the free length).
float StepBehind(float x, float half, float advance, float gap, float limit) {
    return half + x + advance + gap < limit ? advance : NonNegative(limit - x - half - gap);
}

} // namespace

// ---- Taking loads ---------------------------------------------------------------------------------

BOOL CGLMergeConveyer::AcceptLoad(CGLElement* load) {
    WakeUp();
    if (!load) return 0;
    const int line = IsFeedingDevice(load->GetParent());
    CObList& list = Line(line);
    const float half = load->GetLength() * 0.5f;
    if (IsOneLoadMode()) {
        if (!list.IsEmpty()) return 0;
    } else if (IsCapacityMode()) {
        if (CountAllLoads() >= m_nSectionCapacity) return 0;
    } else if (!list.IsEmpty()) {
        if (!(half < RearOf(TailOf(list)))) return 0;
    } else if (!(half < MergeCoordinate(line))) {
        return 0;
    }
    TakeArrivedLoad(*this, m_pDocument, load);
    if (line == kMainLine && m_bInputRotation)
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fInputRotationAngle));
    else if (line != kMainLine && m_bBranchInputRotation)
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fBranchInputRotationAngle));
    list.AddTail(load);
    if (IsOneLoadMode() || half > SensorPoint(line)) RegisterArrival(load);
    ReportEvent("ConditionChange", nullptr);
    return 1;
}

float CGLMergeConveyer::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!load) return 0.0f;
    const int line = IsFeedingDevice(sender);
    CObList& list = Line(line);
    if (IsOneLoadMode()) {
        if (!list.IsEmpty()) return 0.0f;
        return MergeCoordinate(line) + (line == kMainLine ? m_fClearance : m_fBranchClearance);
    }
    if (IsCapacityMode() && CountAllLoads() >= m_nSectionCapacity) return 0.0f;
    if (!list.IsEmpty()) return RearOf(TailOf(list));
    if (line == kBranchLine) return m_fBranchLength;
    if (line == kBranch2Line) return m_fBranchLength2;
    return m_fLength;
}

CGLElement* CGLMergeConveyer::GetLastLoad(CGLElement* sender) {
    if (!sender) return CGLElement::GetLastLoad(sender);
    if (sender->IsKindOf(RUNTIME_CLASS(CGLConveyer))) return TailOf(Line(IsFeedingDevice(sender)));
    if (m_listBranch2Feeders.Find(sender) && !m_listSecondBranchLoads.IsEmpty()) return TailOf(m_listSecondBranchLoads);
    if (m_listBranch3Feeders.Find(sender) && !m_listSecondBranchLoads.IsEmpty()) return TailOf(m_listSecondBranchLoads);
    if (sender == m_pPreviousBranchDevice && !m_lstChildren3.IsEmpty()) return TailOf(m_lstChildren3);
    if (sender == m_pPreviousBranchDevice2 && !m_listSecondBranchLoads.IsEmpty())
        return TailOf(m_listSecondBranchLoads);
    if (m_listBranchFeeders.Find(sender) && !m_lstChildren3.IsEmpty()) return TailOf(m_lstChildren3);
    return CGLElement::GetLastLoad(sender);
}

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLMergeConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    TrunkStep(dt);
    if (IsOneLoadMode()) SectionStep(dt);
    else MergeStep(dt);
    if (GetChildCountLogFlag() && logFlag) LogBoxCount();
    // Nothing on any line and no count written into the log line: the following sub-steps would
    // change nothing until a load, a message or an edit comes.
    if (!GetChildCountLogFlag() && !source && CountAllLoads() == 0) FallAsleep();
    return 1;
}

void CGLMergeConveyer::LogBoxCount() {
    if (!m_pDocument) return;
    m_pDocument->AppendLogField(m_strName + "_BOX_COUNT" + "," + FormatString("%d", m_lstChildren.GetCount()));
}

float CGLMergeConveyer::ExitSpace() {
    if (m_lstChildren2.IsEmpty()) return m_fEndLength;
    return RearOf(TailOf(m_lstChildren2)) - m_fStartLength;
}

void CGLMergeConveyer::TrunkStep(float dt) {
    const float L = m_fLength;
    const float advance = dt * GetSpeed();
    CGLElement* ahead = nullptr;
    for (POSITION pos = m_lstChildren2.GetHeadPosition(); pos;) {
        POSITION at = pos;
        CGLElement* load = AsElement(m_lstChildren2.GetNext(pos));
        const float x = load->GetX();
        const float half = load->GetLength() * 0.5f;
        if (ahead) {
            load->MoveBy(StepBehind(x, half, advance, m_fGap, RearOf(ahead)), 0.0f, 0.0f);
            ahead = load;
            continue;
        }
        const float e = m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : m_fGap;
        float step = StepBehind(x, half, advance, m_fGap, e + L);
        if (IsOneLoadMode()) {
            // The trunk's load waits in the middle until the next device has room for it.
            const float middle = m_fStartLength + (L - m_fStartLength) / 2.0f;
            if (x + step >= middle && (!m_pNextDevice || e <= load->GetLength())) step = NonNegative(middle - x);
        }
        if (m_pNextDevice && x + step > L) {
            if (m_pNextDevice->AcceptLoad(load)) {
                m_lstChildren2.RemoveAt(at);
                continue;  // the following load is a new head
            }
            ahead = load;  // refused: it stays where it is
            continue;
        }
        load->MoveBy(step, 0.0f, 0.0f);
        ahead = load;
    }
}

int CGLMergeConveyer::TransferToTrunk(CGLElement* load, int line, float dt, bool& delayServed) {
    if (line != kMainLine) {
        if (!m_bDelay || m_fDelayTimer > m_fFloatMember) {
            m_fDelayTimer = 0.0f;
            delayServed = true;
        } else {
            m_fDelayTimer += dt;
            const float merge = MergeCoordinate(line);
            if (load->GetX() < merge) load->SetXZ(merge, 0.0f);
            if (!delayServed) return 0;
        }
        if (m_bMergePointRotation)
            load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fMergePointRotationAngle));
        load->SetXZ(m_fStartLength, 0.0f);
    }
    m_lstChildren2.AddTail(load);
    Line(line).RemoveValue(load);
    ReleaseArrival(load);
    return 1;
}

namespace {

// The input line whose head is dealt with next: 0 main, 1 branch, 2 second branch, -1 none.
int ChooseLine(const bool done[3], CGLElement* const head[3], const float merge[3]) {
    if (done[0]) return !done[1] ? 1 : !done[2] ? 2 : -1;
    if (done[1] || done[2]) return 0;
    const float main = merge[0] - head[0]->GetX(), branch = merge[1] - head[1]->GetX(),
                second = merge[2] - head[2]->GetX();
    return branch < main && branch < second ? 1 : 0;
}

} // namespace

CGLElement* CGLMergeConveyer::NextHead(POSITION cursor[3], bool done[3], const float merge[3], int& line) {
    CGLElement* head[3] = {nullptr, nullptr, nullptr};
    for (int l = 0; l < 3; ++l) {
        if (done[l] || !cursor[l]) done[l] = true;
        else head[l] = AsElement(Line(l).GetAt(cursor[l]));
    }
    line = ChooseLine(done, head, merge);
    if (line < 0) return nullptr;
    Line(line).GetNext(cursor[line]);
    return head[line];
}

void CGLMergeConveyer::MergeStep(float dt) {
    const float advance = dt * GetSpeed();
    bool done[3] = {false, false, false};
    bool delayServed = false;
    POSITION cursor[3];
    CGLElement* handled[3] = {nullptr, nullptr, nullptr};
    const float merge[3] = {MergeCoordinate(0), MergeCoordinate(1), MergeCoordinate(2)};
    for (int l = 0; l < 3; ++l) cursor[l] = Line(l).GetHeadPosition();
    auto anyCursor = [&cursor] { return cursor[0] || cursor[1] || cursor[2]; };

    // Heads: the chosen line's head moves up to its stop point, or on to the merge point when it is
    // first in the arrival order; one that reaches the merge point enters the trunk and the load
    // behind it is dealt with as a head in the same sub-step.
    while (anyCursor() && !(done[0] && done[1] && done[2])) {
        int line = -1;
        CGLElement* load = NextHead(cursor, done, merge, line);
        if (!load) break;
        handled[line] = load;
        const float E = ExitSpace();
        const float M = merge[line], P = StopPoint(line), R = SensorPoint(line);
        const float x = load->GetX(), half = load->GetLength() * 0.5f, front = x + half;
        float step = front + advance + m_fGap >= M + E ? NonNegative(M + E - m_fGap - front) : advance;
        const float newFront = front + step;
        if (newFront < R) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        if (front < R) RegisterArrival(load);
        if (newFront < P) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        if (!(load->GetFlags() & kMergePassFlag) && m_listArrivalOrder.Find(load)) {
            if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
            else step = NonNegative(P - front);
        }
        if (x + step < M) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        if (TransferToTrunk(load, line, dt, delayServed)) {
            handled[line] = nullptr;
            done[line] = false;
        } else {
            done[line] = true;
        }
    }

    // Followers: in rounds over the lines, each keeps the gap behind the load handled before it on
    // its line; none passes the merge point here.
    while (anyCursor()) {
        for (int l = 0; l < 3; ++l) {
            if (!cursor[l]) continue;
            CGLElement* load = AsElement(Line(l).GetNext(cursor[l]));
            const float x = load->GetX(), half = load->GetLength() * 0.5f, front = x + half;
            const float limit = handled[l] ? RearOf(handled[l]) : merge[l] + ExitSpace();
            float step = StepBehind(x, half, advance, m_fGap, limit);
            const float newFront = front + step, P = StopPoint(l), R = SensorPoint(l);
            if (newFront >= R) {
                if (front < R) RegisterArrival(load);
                if (newFront >= P && !(load->GetFlags() & kMergePassFlag) && m_listArrivalOrder.Find(load)) {
                    if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
                    else step = NonNegative(P - front);
                }
            }
            load->MoveBy(step, 0.0f, 0.0f);
            handled[l] = load;
        }
    }
}

void CGLMergeConveyer::SectionStep(float dt) {
    const float advance = dt * GetSpeed();
    bool done[3] = {false, false, false};
    bool delayServed = false;
    POSITION cursor[3];
    const float merge[3] = {MergeCoordinate(0), MergeCoordinate(1), MergeCoordinate(2)};
    // The middle of each line up to the edge of the other belt.
    const float middle[3] = {(merge[0] + m_fClearance) / 2.0f, (merge[1] + m_fBranchClearance) / 2.0f,
                             (merge[2] + m_fBranchClearance) / 2.0f};
    for (int l = 0; l < 3; ++l) cursor[l] = Line(l).GetHeadPosition();

    // Heads only: a load behind a head (after the mode was switched on with several loads on a
    // line) waits where it is.
    while ((cursor[0] || cursor[1] || cursor[2]) && !(done[0] && done[1] && done[2])) {
        int line = -1;
        CGLElement* load = NextHead(cursor, done, merge, line);
        if (!load) break;
        const float M = merge[line], Q = middle[line];
        const float x = load->GetX(), half = load->GetLength() * 0.5f;
        float step = StepBehind(x, half, advance, m_fGap, M + ExitSpace());
        if (x + step < Q) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        if (x < Q) RegisterArrival(load);
        const bool trunkBusy = !m_lstChildren2.IsEmpty();
        if (load->GetFlags() & kMergePassFlag) {
            if (trunkBusy) step = 0.0f;
        } else if (trunkBusy) {
            step = NonNegative(Q - x);
        } else if (m_listArrivalOrder.Find(load)) {
            if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
            else step = NonNegative(Q - x);
        }
        if (x + step >= M) {
            done[line] = !TransferToTrunk(load, line, dt, delayServed);
            continue;
        }
        load->MoveBy(step, 0.0f, 0.0f);
        done[line] = true;
    }
}

// ---- The arrival order ----------------------------------------------------------------------------

void CGLMergeConveyer::RegisterArrival(CGLElement* load) {
    const int line = m_lstChildren3.Find(load)               ? kBranchLine
                     : m_listSecondBranchLoads.Find(load) ? kBranch2Line
                                                          : kMainLine;
    const int favoured = m_nMergePriority >= 1 && m_nMergePriority <= 3 ? m_nMergePriority - 1 : -1;
    if (line == favoured) {
        CObList& list = Line(line);
        if (list.GetHead() == load) {
            if (!m_listArrivalOrder.Find(load)) m_listArrivalOrder.AddHead(load);
        } else if (!m_listArrivalOrder.Find(load)) {
            POSITION pos = list.Find(load);
            if (pos) list.GetPrev(pos);
            CObject* ahead = pos ? list.GetAt(pos) : nullptr;
            if (POSITION at = ahead ? m_listArrivalOrder.Find(ahead) : nullptr) {
                m_listArrivalOrder.InsertAfter(at, load);
            } else {
                m_listArrivalOrder.AddHead(load);
                if (ahead) m_listArrivalOrder.AddHead(ahead);
            }
        }
    } else if (!m_listArrivalOrder.Find(load)) {
        m_listArrivalOrder.AddTail(load);
    }
    if (!m_listArrivalOrder.Find(load)) m_listArrivalOrder.AddTail(load);
}

void CGLMergeConveyer::ReleaseArrival(CGLElement* load) {
    if (!m_listArrivalOrder.Find(load)) return;
    load->SetFlags(load->GetFlags() & ~kMergePassFlag);
    while (m_listArrivalOrder.RemoveValue(load)) {}
}
