// The cross conveyors' transport step: the exit lanes hand their loads to the next and branch-next
// devices, the entry lanes move their loads up to the crossing, where one load at a time enters
// (merge queue, priority, avoid-waiting and turn-delay rules) and passes to the exit its station
// flags, barcode and destination choose. Also taking loads and the free room at each entry.
#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "core/GeometryUtil.h"
#include "devices/conveyors/ConveyorLoadLists.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"

namespace {

// Moves loads along four lanes in each sub-step, exit lanes before entry lanes, so that room freed
// at the exits counts at once. A load's X is its centre's distance from the lane start, and the
// head of a lane's list is the load farthest along. An entry load runs freely up to its lane's
// threshold, waits there for the crossing rules, and at the lane end is put at the start of an
// exit lane. The merge queue, the turn-delay timer and the start distances of the two heads are
// shared by both entry lanes.
CGLElement* AsElement(CObject* o) { return static_cast<CGLElement*>(o); }
// X is the centre, so a load of length 1 at 3 has its rear at 2.5.
float RearOf(CGLElement* load) { return load->GetX() - load->GetLength() * 0.5f; }
CGLElement* HeadOf(CObList& list) { return list.IsEmpty() ? nullptr : AsElement(list.GetHead()); }

} // namespace

// ---- Lane state -----------------------------------------------------------------------------------

float CGLCrossConveyer::LaneRear(int lane) { return RearOf(AsElement(Lane(lane).GetTail())); }

bool CGLCrossConveyer::HasRoom(int lane, CGLElement* load) {
    return Lane(lane).IsEmpty() || LaneRear(lane) - m_fWidth * 0.5f > load->GetLength();
}

// Weaker than HasRoom: the last load need only have cleared the crossing, whatever the length of
// the next.
bool CGLCrossConveyer::IsClear(int lane) { return Lane(lane).IsEmpty() || LaneRear(lane) >= m_fWidth * 0.5f; }

// A capacity of 0 means no limit here; in section mode AcceptLoad and GetEntrySpace treat 0
// separately, as one load for each entry lane.
bool CGLCrossConveyer::CapacityReached() { return m_nSectionCapacity > 0 && CountLaneLoads() >= m_nSectionCapacity; }

// AcceptLoad passes no sender, so at that call the load's parent must still be the device it comes
// from. Without sender and parent the load counts as coming from the first entry.
int CGLCrossConveyer::IsFromSecondEntry(CGLElement* sender, CGLElement* load) {
    CGLElement* from = sender ? sender : (load ? load->GetParent() : nullptr);
    return from && m_BranchPreviousList.Find(from) ? 1 : 0;
}

int CGLCrossConveyer::EntryLaneFor(CGLElement* sender, CGLElement* load) {
    const LaneRoles r = GetLaneRoles();
    return IsFromSecondEntry(sender, load) ? r.entry2 : r.entry1;
}

// ---- The step -------------------------------------------------------------------------------------

BOOL CGLCrossConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    const LaneRoles r = GetLaneRoles();

    for (int lane : {r.branch1, r.branch2}) {
        CGLElement* ahead = nullptr;
        // GetNext moves pos on before the load is treated, since a hand-over removes the load from
        // this list.
        for (POSITION pos = Lane(lane).GetHeadPosition(); pos;) {
            CGLElement* load = AsElement(Lane(lane).GetNext(pos));
            MoveExitLoad(lane, load, ahead, dt);
            ahead = load;
        }
    }

    // The two heads, nearer the centre first (the first entry's on equal distance), then the
    // loads behind them, one of each lane in turn.
    CObList& first = Lane(r.entry1);
    CObList& second = Lane(r.entry2);
    POSITION p1 = first.GetHeadPosition(), p2 = second.GetHeadPosition();
    CGLElement* h1 = p1 ? AsElement(first.GetNext(p1)) : nullptr;
    CGLElement* h2 = p2 ? AsElement(second.GetNext(p2)) : nullptr;
    // Two heads inside the crossing zone compare their distances as they stood at the start of the
    // sub-step, so that heads at equal distances both go on whichever moves first.
    m_pStartHead[0] = h1, m_pStartHead[1] = h2;
    // The start distance is written only for a lane with a head; m_pStartHead tells
    // GetOtherHeadInCrossing whether the value applies.
    if (h1) m_fStartDistance[0] = m_fLaneEnd[r.entry1] - h1->GetX();
    if (h2) m_fStartDistance[1] = m_fLaneEnd[r.entry2] - h2->GetX();
    if (h1 && h2 && m_fLaneEnd[r.entry2] - h2->GetX() < m_fLaneEnd[r.entry1] - h1->GetX()) {
        MoveEntryLoad(r.entry2, h2, nullptr, dt);
        MoveEntryLoad(r.entry1, h1, nullptr, dt);
    } else {
        if (h1) MoveEntryLoad(r.entry1, h1, nullptr, dt);
        if (h2) MoveEntryLoad(r.entry2, h2, nullptr, dt);
    }
    // A head just transferred stands at 0 on its exit lane, so its follower finds a limit behind
    // its own position and stays put for this sub-step.
    CGLElement* ahead1 = h1;
    CGLElement* ahead2 = h2;
    // From here on the distances are measured live, since the heads have made their moves.
    m_pStartHead[0] = m_pStartHead[1] = nullptr;
    while (p1 || p2) {
        if (p1) {
            CGLElement* load = AsElement(first.GetNext(p1));
            MoveEntryLoad(r.entry1, load, ahead1, dt);
            ahead1 = load;
        }
        if (p2) {
            CGLElement* load = AsElement(second.GetNext(p2));
            MoveEntryLoad(r.entry2, load, ahead2, dt);
            ahead2 = load;
        }
    }
    // All four lanes empty: the following sub-steps would change nothing until a load or an edit
    // comes.
    if (!source && CountLaneLoads() == 0) FallAsleep();
    return 1;
}

// ---- Exit lanes -----------------------------------------------------------------------------------

float CGLCrossConveyer::GetExitLimit(CGLElement* load, CGLElement* ahead, int lane) {
    // Without a target the gap is added because MoveExitLoad subtracts it again: with a lane end
    // of 2 and a gap of 0.03 the limit is 2.03 and the load's front stops at 2.
    if (ahead) return RearOf(ahead);
    CGLElement* target = lane == GetLaneRoles().branch1 ? m_pNextDevice : m_pBranchNextDevice;
    if (target) return m_fLaneEnd[lane] + target->GetEntrySpace(this, load);
    return m_fLaneEnd[lane] + m_fGap;
}

void CGLCrossConveyer::MoveExitLoad(int lane, CGLElement* load, CGLElement* ahead, float dt) {
    const float len = load->GetLength();
    const float x = load->GetX();
    const float advance = dt * GetSpeed();
    const float limit = GetExitLimit(load, ahead, lane);
    // A load at 1.0 with length 0.6, gap 0.03 and limit 1.5 cannot advance 0.5, so it moves 0.17
    // and its front stops a gap before the limit. A negative remainder becomes 0, as loads do not
    // move backwards.
    float step = (x + advance + len * 0.5f + m_fGap < limit) ? advance : limit - x - len * 0.5f - m_fGap;
    if (step < 0.0f) step = 0.0f;
    CGLElement* target = lane == GetLaneRoles().branch1 ? m_pNextDevice : m_pBranchNextDevice;
    // The hand-over comes when the centre would pass the lane end. If the target refuses, the load
    // keeps its place and tries again in the next sub-step.
    if (target && x + step > m_fLaneEnd[lane]) {
        HandOverLoad(load, lane);
        return;
    }
    load->MoveBy(step, 0.0f, 0.0f);
}

CGLElement* CGLCrossConveyer::HandOverLoad(CGLElement* load, int lane) {
    CGLElement* target = lane == GetLaneRoles().branch1 ? m_pNextDevice : m_pBranchNextDevice;
    // The load leaves the lane only after the target has taken it, so a refused load is still
    // listed here.
    if (!target || !target->AcceptLoad(load)) return nullptr;
    Lane(lane).RemoveValue(load);
    return load;
}

// ---- Entry lanes ----------------------------------------------------------------------------------

float CGLCrossConveyer::GetEntryLimit(CGLElement* ahead, int exit, int lane) {
    // A load ahead in the same lane sets the limit alone; the exit lane matters only for the head.
    // With a lane end of 2 and the last exit load's rear at 0.4 the head's limit is 2.4.
    if (ahead) return RearOf(ahead);
    // The exit lane as the straight continuation of the entry lane.
    if (!Lane(exit).IsEmpty()) return LaneRear(exit) + m_fLaneEnd[lane];
    return m_fLaneEnd[lane] + m_fLaneEnd[exit];
}

// The exit is chosen anew in each sub-step and not stored, so a changed station flag, barcode or
// destination still redirects a waiting load.
void CGLCrossConveyer::MoveEntryLoad(int lane, CGLElement* load, CGLElement* ahead, float dt) {
    const LaneRoles r = GetLaneRoles();
    const int exit = ChooseExit(load);
    const float limit = GetEntryLimit(ahead, exit, lane);
    const float x = load->GetX();
    const float half = load->GetLength() * 0.5f;
    const float advance = dt * GetSpeed();
    float step = (x + advance + m_fGap + half < limit) ? advance : limit - x - half - m_fGap;
    if (step < 0.0f) step = 0.0f;
    const float front = x + half;
    const float threshold = m_fThreshold[lane];

    if (front + step < threshold) {
        load->MoveBy(step, 0.0f, 0.0f);
        return;
    }
    if (front < threshold) {
        // Reaching the threshold in this sub-step.
        const bool queued = m_nMergePriority == 0 || (m_nMergePriority == 1 && lane == r.entry1) ||
                            (m_nMergePriority == 2 && lane == r.entry2);
        // With priority 1 or 2 AcceptLoad has already queued the loads of the preferred entry, and
        // Find keeps them from being queued twice. Loads of the other entry join in
        // MayTakeMergeTurn.
        if (queued && !m_listMergeQueue.Find(load)) m_listMergeQueue.AddTail(load);
    }
    float otherDistance = 0.0f;
    // A front exactly at the threshold still counts as outside. The waiting tests stop at the
    // first refusal, so MayTakeMergeTurn, which changes the queue, runs only when the zone is free
    // and the exits have room.
    if (front > threshold) {
        // Inside: of two heads inside, the one nearer the centre goes first.
        while (m_listMergeQueue.RemoveValue(load)) {}
        // Only a larger distance stops the load: 0.6 against 0.5 waits, 0.5 against 0.5 goes on.
        if (GetOtherHeadInCrossing(lane, &otherDistance) && m_fLaneEnd[lane] - x > otherDistance) step = 0.0f;
    } else if (GetOtherHeadInCrossing(lane, &otherDistance) || !MayEnterCrossing(load, ahead, lane, exit) ||
               !MayTakeMergeTurn(lane, load)) {
        // Waits just before the threshold.
        step = threshold - x - half - 0.000001f;
        if (step < 0.0f) step = 0.0f;
    }

    if (x + step < m_fLaneEnd[lane]) {
        load->MoveBy(step, 0.0f, 0.0f);
        return;
    }
    // At the crossing centre.
    if (HoldForTurnDelay(lane, exit, dt)) {
        // The load is held exactly at the centre, so it does not overshoot while the delay runs.
        if (x < m_fLaneEnd[lane]) load->SetXZ(m_fLaneEnd[lane], 0.0f);
        return;
    }
    // A step of 0 means that the other head or a full exit lane stops the load, which then stays
    // at the centre.
    if (step > 0.0f) TransferToExit(load, lane, exit);
}

// ---- Crossing control -----------------------------------------------------------------------------

int CGLCrossConveyer::GetOtherHeadInCrossing(int lane, float* distance) {
    const LaneRoles r = GetLaneRoles();
    const int other = lane == r.entry1 ? r.entry2 : r.entry1;
    CGLElement* head = HeadOf(Lane(other));
    // Only the other lane's head is looked at, since its followers are farther back. Its front
    // must have passed that lane's own threshold.
    if (head && head->GetX() + head->GetLength() * 0.5f > m_fThreshold[other]) {
        const int slot = other == r.entry1 ? 0 : 1;
        *distance = head == m_pStartHead[slot] ? m_fStartDistance[slot] : m_fLaneEnd[other] - head->GetX();
        return 1;
    }
    *distance = 0.0f;
    return 0;
}

int CGLCrossConveyer::MayEnterCrossing(CGLElement* load, CGLElement* ahead, int lane, int exit) {
    const LaneRoles r = GetLaneRoles();
    if (ahead) {
        // A follower may enter only if every load ahead of it in the lane takes the other exit.
        for (CObject* o : Lane(lane)) {
            if (o == load) break;
            if (ChooseExit(AsElement(o)) == exit) return 0;
        }
    }
    if (exit == r.branch1) {
        // With m_nAvoidWait 2 a load for branch 1 may be diverted to branch 2, so the full room is
        // required there and branch 1 need only be clear. Otherwise the chosen exit needs the full
        // room and the other need only be clear. The value 1 does the same for loads of branch 2.
        if (m_nAvoidWait == 2) return IsClear(r.branch1) && HasRoom(r.branch2, load);
        return HasRoom(r.branch1, load) && IsClear(r.branch2);
    }
    if (m_nAvoidWait == 1) return IsClear(r.branch2) && HasRoom(r.branch1, load);
    return HasRoom(r.branch2, load) && IsClear(r.branch1);
}

int CGLCrossConveyer::MayTakeMergeTurn(int lane, CGLElement* load) {
    // A load not yet queued joins at the end and waits at least until the next sub-step.
    if (!m_listMergeQueue.Find(load)) {
        m_listMergeQueue.AddTail(load);
        return 0;
    }
    CGLElement* first = AsElement(m_listMergeQueue.GetHead());
    if (first == load) return 1;
    const LaneRoles r = GetLaneRoles();
    const int other = lane == r.entry1 ? r.entry2 : r.entry1;
    // The first in the queue keeps its turn only if it heads the other lane and could enter now.
    // Otherwise this load overtakes it, so a blocked load does not hold up both entries.
    if (first == HeadOf(Lane(other)) && MayEnterCrossing(first, nullptr, other, ChooseExit(first))) return 0;
    while (m_listMergeQueue.RemoveValue(load)) {}
    return 1;
}

// The two other pairs, entry 1 to branch 1 and entry 2 to branch 2, pass without the turn delay.
bool CGLCrossConveyer::TurnsAtCrossing(int lane, int exit) {
    const LaneRoles r = GetLaneRoles();
    return (lane == r.entry1 && exit == r.branch2) || (lane == r.entry2 && exit == r.branch1);
}

// The timer is compared before dt is added: with a delay of 1.0 and a dt of 0.25 a load is held
// for five sub-steps, then released while the timer returns to 0.
int CGLCrossConveyer::HoldForTurnDelay(int lane, int exit, float dt) {
    if (m_bTurnDelay && TurnsAtCrossing(lane, exit) && m_fTurnDelayTimer <= m_fFloatMember) {
        m_fTurnDelayTimer += dt;
        return 1;
    }
    m_fTurnDelayTimer = 0.0f;
    return 0;
}

void CGLCrossConveyer::TransferToExit(CGLElement* load, int lane, int exit) {
    const LaneRoles r = GetLaneRoles();
    if (m_bBranchRotation) load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fBranchRotationAngle));
    int target = exit;
    // The diversion MayEnterCrossing allowed for is decided here, by the room at the moment of
    // transfer. It has to be tested before AddTail, or the load would be measured against itself.
    if (exit == r.branch1 && !HasRoom(r.branch1, load) && m_nAvoidWait == 2) target = r.branch2;
    else if (exit == r.branch2 && !HasRoom(r.branch2, load) && m_nAvoidWait == 1) target = r.branch1;
    Lane(target).AddTail(load);
    load->SetXZ(0.0f, 0.0f);
    Lane(lane).RemoveValue(load);
}

// ---- Exit choice ----------------------------------------------------------------------------------

int CGLCrossConveyer::ChooseExit(CGLElement* load) {
    const LaneRoles r = GetLaneRoles();
    // Modes 1 and 2 look only at whether branching is finished, and then station numbers, barcode
    // and destination play no part.
    if (m_nBranchEndCheck == 1 || m_nBranchEndCheck == 2) {
        // Branching is finished when the load has no station flag left anywhere.
        const bool finished = load->SetBoxText(0, 0) != 0;
        if (m_nBranchEndCheck == 1) return finished ? r.branch1 : r.branch2;
        return finished ? r.branch2 : r.branch1;
    }
    // The first match decides: a load flagged for both stations goes to branch 1, as does a load
    // that matches nothing.
    if (load->IsBoxValue(m_nStationNo1)) return r.branch1;
    if (load->IsBoxValue(m_nStationNo2)) return r.branch2;
    if (MatchBranch2BarCode(load->GetBarcode())) return r.branch2;
    if (MatchBranch2Purpose(load->GetDestination())) return r.branch2;
    return r.branch1;
}

int CGLCrossConveyer::MatchPattern(const CString& text, const CString& pattern) {
    return MatchNamePattern(text, pattern);
}

// An empty setting matches no load. Without the flag the text must be equal, with it the setting
// is used as a pattern.
int CGLCrossConveyer::MatchBranch2BarCode(const CString& text) {
    if (m_strBranch2BarCode.IsEmpty()) return 0;
    if (!m_bBarCodeFlag) return text == m_strBranch2BarCode ? 1 : 0;
    return MatchPattern(text, m_strBranch2BarCode);
}

int CGLCrossConveyer::MatchBranch2Purpose(const CString& text) {
    if (m_strBranch2Purpose.IsEmpty()) return 0;
    if (!m_bPurposeFlag) return text == m_strBranch2Purpose ? 1 : 0;
    return MatchPattern(text, m_strBranch2Purpose);
}

// ---- Taking loads ---------------------------------------------------------------------------------

BOOL CGLCrossConveyer::AcceptLoad(CGLElement* load) {
    WakeUp();
    const LaneRoles r = GetLaneRoles();
    const int lane = EntryLaneFor(nullptr, load);
    if (m_bSectionMode && m_nSectionCapacity == 0) {
        if (!Lane(lane).IsEmpty()) return 0;
    } else {
        if (CapacityReached()) return 0;
        // Half the load must fit before the last rear: with the rear at 0.5 a length of 0.8 is
        // taken, a length of 1.0 refused.
        const float room = Lane(lane).IsEmpty() ? m_fLaneEnd[lane] : LaneRear(lane);
        if (!(load->GetLength() * 0.5f < room)) return 0;
    }
    // All refusals come before this call, so a refused load is unchanged and stays with its
    // sender.
    TakeArrivedLoad(*this, m_pDocument, load);
    if (lane == r.entry1 && m_bInputRotation)
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fInputRotationAngle));
    else if (lane == r.entry2 && m_bBranchInputRotation)
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fBranchInputRotationAngle));
    Lane(lane).AddTail(load);
    // Loads of the preferred entry are queued on arrival, ahead of loads that join only at the
    // threshold.
    if ((m_nMergePriority == 1 && lane == r.entry1) || (m_nMergePriority == 2 && lane == r.entry2))
        m_listMergeQueue.AddTail(load);
    return 1;
}

// Applies the same limits as AcceptLoad, and the sender adds the result to its own lane end. It
// can be negative: a last load of length 0.6 with its centre at 0 gives -0.3, so the next load
// stops short of the sender's end.
float CGLCrossConveyer::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    const int lane = EntryLaneFor(sender, load);
    if (m_bSectionMode && m_nSectionCapacity == 0) return Lane(lane).IsEmpty() ? m_fLaneEnd[lane] : 0.0f;
    if (CapacityReached()) return 0.0f;
    return Lane(lane).IsEmpty() ? m_fLaneEnd[lane] : LaneRear(lane);
}
