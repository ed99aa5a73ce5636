// The left/right merge conveyor's behaviour during a run: the merge, stop and sensor points, which
// input line takes an offered load, the free length it offers, the heads' advance to their stop
// points and through the merge point in the arrival order, and the trunk's hand-over to the next
// device.
#include <cmath>

#include "core/GeometryUtil.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"

namespace {

// The cast is unchecked, so nothing but elements may be put into the lists read through it.
CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
// GetX is the load's centre along its line: at x = 1.0 with length 0.4 the rear is at 0.8 and the
// front at 1.2.
float RearOf(CGLElement* load) { return load->GetX() - load->GetLength() * 0.5f; }
float FrontOf(CGLElement* load) { return load->GetX() + load->GetLength() * 0.5f; }
CGLElement* HeadOf(CObList& list) { return list.IsEmpty() ? nullptr : AsElement(list.GetHead()); }
CGLElement* TailOf(CObList& list) { return list.IsEmpty() ? nullptr : AsElement(list.GetTail()); }
float NonNegative(float v) { return v < 0.0f ? 0.0f : v; }

// The advance of a load whose front keeps the gap before a limit.
float StepBefore(float front, float advance, float gap, float limit) {
    // With front 1.0, advance 0.2 and gap 0.1, a limit of 1.5 allows the full 0.2, a limit of 1.2
    // cuts it to 0.1, and a limit of 1.05 gives 0. The result is not negative for a forward
    // advance, so a load that is too close waits instead of backing up.
    return front + advance + gap < limit ? advance : NonNegative(limit - gap - front);
}

} // namespace

// ---- Geometry -------------------------------------------------------------------------------------

float CGLLRMergeConveyer::LimitedBranchAngle(float angle) {
    // Keeps the angle away from 0 and 180, where the sine and tangent that UpdateMergeGeometry
    // divides by reach zero.
    if (!(angle >= 1.0f)) return 1.0f;  // NaN too
    return angle > 179.0f ? 179.0f : angle;
}

void CGLLRMergeConveyer::TrunkDirection(float* dx, float* dz) const {
    // +x turned by (180 - angle) about -y.
    const double t = (180.0 - double(LimitedBranchAngle(m_fBranchAngle))) * M_PI / 180.0;
    *dx = float(std::cos(t));
    *dz = float(std::sin(t));
}

// The run works with the lengths and points derived here, not with the edited members, so this has
// to be called after any change to the lengths, width, angle, or stop and sensor positions.
void CGLLRMergeConveyer::UpdateMergeGeometry() {
    m_fRightLength = m_fStartLength;
    m_fLeftLength = m_fEndLength;
    m_fTrunkLengthUsed = m_fTrunkLength;
    const double a = double(LimitedBranchAngle(m_fBranchAngle)) * M_PI / 180.0;
    const double b = m_fWidth / 2.0;
    // Both offsets are measured from the end of their line and are negative. For width 1 and angle
    // 60, b is 0.5 and the offsets are about -0.866 on the right and -0.289 on the left; at 90
    // degrees both are -0.5.
    m_fRightMergeOffset = float(-b / std::tan(a) - b / std::sin(a));
    m_fLeftMergeOffset = float(b / std::tan(a) - b / std::sin(a));
    auto points = [](float e, float stop, float sensor, float& stopPoint, float& sensorPoint) {
        // Stop and sensor positions count forward from the offset e. With e = -0.5, stop 0.2 and
        // sensor 0.1, the points are -0.3 and -0.4. A stop position of 0.5 or more would reach the
        // line's end, so both points fall back to e. The sensor point never lies beyond the stop
        // point.
        if (-e > stop) {
            stopPoint = e + stop;
            sensorPoint = sensor < stop ? e + sensor : stopPoint;
        } else {
            stopPoint = sensorPoint = e;
        }
    };
    points(m_fRightMergeOffset, m_fRStopPosition, m_fRSensorPosition, m_fRightStopPoint, m_fRightSensorPoint);
    points(m_fLeftMergeOffset, m_fLStopPosition, m_fLSensorPosition, m_fLeftStopPoint, m_fLeftSensorPoint);
}

// ---- Taking loads ---------------------------------------------------------------------------------

BOOL CGLLRMergeConveyer::AcceptLoad(CGLElement* load) {
    WakeUp();
    if (!load) return 0;
    // The load's parent at the moment of the offer decides the line.
    const int line = IsFeedingDevice(load->GetParent()) ? kLeftLine : kRightLine;
    CObList& list = Line(line);
    const float half = load->GetLength() * 0.5f;
    // One-load mode needs this line empty, while capacity mode counts the loads of the whole
    // device and makes no check of free length.
    if (IsOneLoadMode()) {
        if (!list.IsEmpty()) return 0;
    } else if (IsCapacityMode()) {
        if (GetLoadCount() >= m_nSectionCapacity) return 0;
    } else if (!list.IsEmpty()) {
        // Room is judged as if the new load's centre stood at the line's start: a load of length
        // 0.6 needs the tail's rear beyond 0.3. Equality is refused.
        if (!(half < RearOf(TailOf(list)))) return 0;
    } else if (!(half < LineLength(line))) {
        return 0;
    }
    TakeArrivedLoad(*this, m_pDocument, load);
    const int rotate = line == kRightLine ? m_bInputRotation : m_bBranchInputRotation;
    const float angle = line == kRightLine ? m_fInputRotationAngle : m_fBranchInputRotationAngle;
    if (rotate) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + angle));
    list.AddTail(load);
    // NormalStep registers a load when its front crosses the sensor point, so a load long enough
    // to be past it on arrival has to be registered here. It must already be in its line's list,
    // because RegisterArrival finds the line and the load ahead by searching there.
    if (IsOneLoadMode() || half > LineLength(line) + SensorPoint(line)) RegisterArrival(load);
    ReportEvent("ConditionChange", nullptr);
    return 1;
}

// Decides the line from the sender and, for some feeders, from which of the sender's lists holds
// the load. The first feeder list means the left line whatever the load; the other two count only
// for loads on the matching branch of the sender. Whatever matches none of these, a null sender
// included, goes to the right line.
int CGLLRMergeConveyer::LineOf(CGLElement* sender, CGLElement* load) {
    if (!sender) return kRightLine;
    CObList* branchLoads = nullptr;
    if (auto* merge = DynamicDownCast<CGLLRMergeConveyer>(sender)) branchLoads = merge->GetBranchLoadList();
    const bool onSecondList = load && sender->GetChildList2()->Find(load);
    if (m_listFeeders[1].Find(sender) && onSecondList) return kLeftLine;
    if (branchLoads) {
        if ((m_listFeeders[2].Find(sender) || sender == m_pPreviousBranchDevice2) && load && branchLoads->Find(load))
            return kLeftLine;
    } else if (sender == m_pPreviousBranchDevice && onSecondList) {
        return kLeftLine;
    }
    return m_listFeeders[0].Find(sender) ? kLeftLine : kRightLine;
}

float CGLLRMergeConveyer::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    const int line = LineOf(sender, load);
    CObList& list = Line(line);
    if (IsOneLoadMode()) return list.IsEmpty() ? LineLength(line) + MergeOffset(line) : 0.0f;
    if (IsCapacityMode() && GetLoadCount() >= m_nSectionCapacity) return 0.0f;
    if (!list.IsEmpty()) return RearOf(TailOf(list));
    return m_fLength * 0.5f + m_fTrunkLength;
}

CGLElement* CGLLRMergeConveyer::GetLastLoad(CGLElement* sender) {
    if (!sender || !sender->IsKindOf(RUNTIME_CLASS(CGLConveyer))) return nullptr;
    return TailOf(Line(m_listFeeders[0].Find(sender) ? kLeftLine : kRightLine));
}

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLLRMergeConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    // The lines move before the trunk, so a load that enters the trunk in this step is also
    // advanced along it by TrunkStep in the same step.
    if (IsOneLoadMode()) SectionStep(dt);
    else NormalStep(dt);
    TrunkStep(dt);
    if (GetChildCountLogFlag() && logFlag && m_pDocument)
        m_pDocument->AppendLogField(m_strName + "_BOX_COUNT" + "," + FormatString("%d", m_lstChildren.GetCount()));
    // Nothing on either line or the trunk and no count written into the log line: the following
    // sub-steps would change nothing until a load, a message or an edit comes.
    if (!GetChildCountLogFlag() && !source && GetLoadCount() == 0) FallAsleep();
    return 1;
}

// Measured from the merge point; callers add it to the line's length to get the limit for a head.
// A load of length 0.4 that has just entered at x = 0 gives -0.2, so the next head's front must
// stay that far, plus the gap, before the line's end.
float CGLLRMergeConveyer::TrunkReference() {
    CGLElement* tail = TailOf(m_lstChildren3);
    return tail ? RearOf(tail) : m_fLength * 0.5f;
}

// Returns -1 once both lines are done, which ends the callers' loops. An empty line must be marked
// done beforehand, because the heads are read below without a null check.
int CGLLRMergeConveyer::ChooseLine(const bool done[2]) {
    if (done[kRightLine]) return done[kLeftLine] ? -1 : kLeftLine;
    if (done[kLeftLine]) return kRightLine;
    // The head nearer its merge point goes first; a tie goes to the right line.
    const float right = m_fRightLength - HeadOf(m_lstChildren)->GetX();
    // With 0.5 left to go on the right and 0.8 on the left, the right head is chosen.
    const float left = m_fLeftLength - HeadOf(m_lstChildren2)->GetX();
    return left >= right ? kRightLine : kLeftLine;
}

// Returns 1 when the load has moved to the trunk and 0 while the delay still holds it at the
// line's end. The load must be its line's head, since RemoveHead takes it off without a search.
int CGLLRMergeConveyer::EnterTrunk(CGLElement* load, int line, float dt) {
    float& timer = line == kLeftLine ? m_fLDelayTimer : m_fRDelayTimer;
    const float length = LineLength(line);
    // Each line has its own timer, advanced once per call. With a delay of 1.0 and dt of 0.4 it
    // reaches 0.4, 0.8 and 1.2, and the fourth call lets the load in.
    if (m_bDelay && !(timer > m_fFloatMember)) {
        timer += dt;
        if (load->GetX() < length) load->SetXZ(length, 0.0f);
        return 0;
    }
    timer = 0.0f;
    if (m_bMergePointRotation) load->SetYRotation(load->GetYRotation() + m_fMergePointRotationAngle);
    m_lstChildren3.AddTail(load);
    // Trunk positions start again at 0 at the merge point, so any distance travelled past the
    // line's end is dropped.
    load->SetXZ(0.0f, 0.0f);
    Line(line).RemoveHead();
    ReleaseArrival(load);
    return 1;
}

// Heads go first because one may leave its line and free the space behind it. Each pass of the
// head loop either marks a line done or takes a load off it, so the loop ends.
void CGLLRMergeConveyer::NormalStep(float dt) {
    const float advance = dt * GetSpeed();
    bool done[2] = {m_lstChildren.IsEmpty(), m_lstChildren2.IsEmpty()};

    // Heads: the chosen line's head moves up to its stop point, or on through the merge point when
    // it may pass; one that enters the trunk leaves the next load of its line as the new head.
    for (int line = ChooseLine(done); line >= 0; line = ChooseLine(done)) {
        CObList& list = Line(line);
        CGLElement* load = HeadOf(list);
        const float length = LineLength(line);
        const float sensor = length + SensorPoint(line), stop = length + StopPoint(line);
        const float x = load->GetX(), front = FrontOf(load);
        float step = StepBefore(front, advance, m_fGap, length + TrunkReference());
        const float newFront = front + step;
        if (newFront < sensor) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        // Registered before the pass test below, so a load that crosses both sensor and stop point
        // in one step is already in the order when it is tested.
        if (front < sensor) RegisterArrival(load);
        if (newFront < stop) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        // Only the first load in the arrival order is given the pass flag; another registered load
        // is held with its front at the stop point. The flag stays set over later steps until
        // ReleaseArrival clears it.
        if (!(load->GetFlags() & kMergePassFlag) && m_listArrivalOrder.Find(load)) {
            if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
            else step = NonNegative(stop - front);
        }
        // The centre, not the front, decides when a load leaves the line for the trunk.
        if (x + step < length) {
            load->MoveBy(step, 0.0f, 0.0f);
            done[line] = true;
            continue;
        }
        // After an entry the next load of the line becomes the head and gets its own turn in this
        // same step; a load held by the delay ends the line's turn.
        if (EnterTrunk(load, line, dt)) done[line] = list.IsEmpty();
        else done[line] = true;
    }

    // Followers: one right load, then one left load, each keeping the gap behind the load ahead on
    // its own line; none passes the merge point here.
    POSITION cursor[2] = {m_lstChildren.GetHeadPosition(), m_lstChildren2.GetHeadPosition()};
    CGLElement* ahead[2] = {nullptr, nullptr};
    // Steps over the current heads, which the loop above has already dealt with, and keeps them as
    // the first loads to follow.
    for (int l = 0; l < 2; ++l)
        if (cursor[l]) ahead[l] = AsElement(Line(l).GetNext(cursor[l]));
    while (cursor[0] || cursor[1]) {
        for (int l = 0; l < 2; ++l) {
            if (!cursor[l]) continue;
            CGLElement* load = AsElement(Line(l).GetNext(cursor[l]));
            const float length = LineLength(l);
            const float sensor = length + SensorPoint(l), stop = length + StopPoint(l);
            const float front = FrontOf(load);
            // The load ahead has already moved in this step, so a follower closes up to its new
            // rear without lagging a step.
            float step = StepBefore(front, advance, m_fGap, RearOf(ahead[l]));
            const float newFront = front + step;
            if (newFront >= sensor) {
                if (front < sensor) RegisterArrival(load);
                if (newFront >= stop && !(load->GetFlags() & kMergePassFlag) && m_listArrivalOrder.Find(load)) {
                    if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
                    else step = NonNegative(stop - front);
                }
            }
            load->MoveBy(step, 0.0f, 0.0f);
            ahead[l] = load;
        }
    }
}

// Each line gets one turn per step, as it is marked done at once, so a load behind a departing
// head waits for the next step.
void CGLLRMergeConveyer::SectionStep(float dt) {
    const float advance = dt * GetSpeed();
    bool done[2] = {m_lstChildren.IsEmpty(), m_lstChildren2.IsEmpty()};
    // Only each line's head is dealt with; loads behind it wait where they are.
    for (int line = ChooseLine(done); line >= 0; line = ChooseLine(done)) {
        done[line] = true;
        CGLElement* load = HeadOf(Line(line));
        const float length = LineLength(line);
        // The waiting place for the load's centre: a line of length 2 with offset -0.5 gives 0.75.
        const float middle = (length + MergeOffset(line)) / 2.0f;
        const float x = load->GetX();
        float step = StepBefore(FrontOf(load), advance, m_fGap, length + TrunkReference());
        if (x + step < middle) {
            load->MoveBy(step, 0.0f, 0.0f);
            continue;
        }
        if (x < middle) RegisterArrival(load);
        // Read anew for each head, so when the first one enters the trunk in this step the second
        // already finds it busy.
        const bool trunkBusy = !m_lstChildren3.IsEmpty();
        // A load that holds the pass flag stops where it is while the trunk is occupied; one
        // without it goes to the middle and waits there.
        if (load->GetFlags() & kMergePassFlag) {
            if (trunkBusy) step = 0.0f;
        } else if (trunkBusy) {
            step = middle - x;  // back to the middle when it stands beyond it
        } else if (m_listArrivalOrder.Find(load)) {
            if (m_listArrivalOrder.GetHead() == load) load->SetFlags(load->GetFlags() | kMergePassFlag);
            else step = middle - x;
        }
        if (x + step < length) {
            load->MoveBy(step, 0.0f, 0.0f);
            continue;
        }
        // The result is not needed: the line is already marked done, and a load still in its delay
        // is tried again at the next step.
        EnterTrunk(load, line, dt);
    }
}

// Runs from the foremost load to the rear, so each follower is limited by the new position of the
// load ahead.
void CGLLRMergeConveyer::TrunkStep(float dt) {
    const float advance = dt * GetSpeed();
    const float length = m_fTrunkLengthUsed;
    CGLElement* ahead = nullptr;
    for (POSITION pos = m_lstChildren3.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the load's own position is kept for RemoveAt.
        POSITION at = pos;
        CGLElement* load = AsElement(m_lstChildren3.GetNext(pos));
        const float x = load->GetX(), front = FrontOf(load);
        // Stays null until a load remains on the trunk, so only the foremost load is offered to
        // the next device. After a hand-over the following load is handled as the head in the same
        // step.
        if (ahead) {
            load->MoveBy(StepBefore(front, advance, m_fGap, RearOf(ahead)), 0.0f, 0.0f);
            ahead = load;
            continue;
        }
        // Without a next device the gap added here cancels the one StepBefore keeps, so the front
        // stops exactly at the trunk's end.
        const float entry = m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : m_fGap;
        float step = StepBefore(front, advance, m_fGap, length + entry);
        if (IsOneLoadMode() && x + step >= length / 2.0f && (!m_pNextDevice || entry <= load->GetLength()))
            step = NonNegative(length / 2.0f - x);  // waits in the middle for room ahead
        // The hand-over is due when the centre would pass the trunk's end. The load is removed
        // only after the next device has accepted it, so a refusal leaves it in place.
        if (m_pNextDevice && x + step > length) {
            if (m_pNextDevice->AcceptLoad(load)) {
                m_lstChildren3.RemoveAt(at);
                continue;  // the following load is the new head
            }
            ahead = load;  // refused: it stays where it is
            continue;
        }
        load->MoveBy(step, 0.0f, 0.0f);
        ahead = load;
    }
}

// ---- The arrival order ----------------------------------------------------------------------------

void CGLLRMergeConveyer::RegisterArrival(CGLElement* load) {
    if (m_listArrivalOrder.Find(load)) return;
    const int line = m_lstChildren2.Find(load) ? kLeftLine : kRightLine;
    const int favoured = m_nMergePriority == 1 ? kRightLine : m_nMergePriority == 2 ? kLeftLine : -1;
    if (line != favoured) {
        m_listArrivalOrder.AddTail(load);
        return;
    }
    // A favoured load goes ahead of the other line but never ahead of the load before it on its
    // own line. With the right line favoured and the order L1, registering R1 gives R1, L1, and
    // then R2 gives R1, R2, L1.
    CObList& list = Line(line);
    POSITION pos = list.Find(load);
    if (!pos || list.GetHead() == load) {
        m_listArrivalOrder.AddHead(load);
        return;
    }
    list.GetPrev(pos);
    CObject* predecessor = list.GetAt(pos);
    if (POSITION at = m_listArrivalOrder.Find(predecessor)) {
        m_listArrivalOrder.InsertAfter(at, load);
    } else {
        // Both are put at the front in reverse, so the predecessor ends up first; the other way
        // round, the order would wait for a load blocked by the one ahead of it.
        m_listArrivalOrder.AddHead(load);
        m_listArrivalOrder.AddHead(predecessor);
    }
}

// Removing the load makes the next one first in the order, so that one can receive the pass flag
// when a step tests it. For a load that is not in the order nothing happens, and its flags stay as
// they are.
void CGLLRMergeConveyer::ReleaseArrival(CGLElement* load) {
    if (!m_listArrivalOrder.Find(load)) return;
    load->SetFlags(load->GetFlags() & ~kMergePassFlag);
    while (m_listArrivalOrder.RemoveValue(load)) {}
}
