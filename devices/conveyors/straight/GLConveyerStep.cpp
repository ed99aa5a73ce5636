// The straight conveyor's transport step: the loads move at the conveyor's speed keeping the gap,
// the head is held at the end by the next device's free entry length, the cut length, the pass
// conditions and the section and turn-point rules, and is handed over with its over-travel.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <typeinfo>

#include "core/doc/KorvexDoc.h"
#include "text/LogText.h"
#include "core/GeometryUtil.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/buffers/WarehouseHostLink.h"
#include "devices/conveyors/straight/CarriedLoad.h"
#include "devices/conveyors/straight/ChuteConveyorNotice.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "logic/jobs/JobRequests.h"

namespace {
// Event types of the document's event log.
constexpr int kEventDelivered = 28;
}  // namespace

// ---- Sub-step marker ------------------------------------------------------------------------------

void CGLConveyer::MarkMoved(CGLElement* load) { load->RefreshStepMarker(); }

void CGLConveyer::MarkUnmoved(CGLElement* load) {
    // A load put on from elsewhere moves in the conveyor's next step, whatever marker it brought
    // from an earlier ride (a marker older than the last sub-step tells nothing).
    if (m_pDocument) load->RefreshStepMarkerIn(m_pDocument, 1 - m_pDocument->NextStepParityFor(this, m_nSleepSlot));
}

// ---- The step -------------------------------------------------------------------------------------

float CGLConveyer::NextEntrySpace(CGLElement* load) {
    if (!m_pNextDevice || ((m_nPassControl & 1) && !PassesConditions(load))) return 0.0f;
    return m_pNextDevice->GetEntrySpace(this, load);
}

float CGLConveyer::RoomAheadOfHead(CGLElement* head, float half, float x, float step) {
    // The step's own tests of a full move short of the end: for every room at least the least
    // one, the move is the full step and the head is not handed over, so the exact room is not
    // needed. Pass conditions are checked in every ask, so those are always asked.
    float least = 0.0f;
    if (!(m_nPassControl & 1) && CruisingRoomOf(m_pNextDevice, &least) &&
        m_fGap + half + (x + step) < m_fLength + least && m_fLength > half + step + x)
        return least;
    return NextEntrySpace(head);
}

CGLConveyer::MoveRules CGLConveyer::ReadMoveRules() const {
    return {m_pDocument ? m_pDocument->GetStepParity() : 1, m_nTurnPointMode ? m_fTurnPointPosition : m_fLength * 0.5f,
            m_bTurnPoint || m_nTurnPointMode == 0, (m_nPassControl & 4) != 0};
}

inline void CGLConveyer::MoveLoad(float dt, CGLElement* load, float move, const MoveRules& rules, PlainLoad kind) {
    if (load->GetStepMarker() != rules.parity) return;  // moved already in this sub-step
    // Most moves cross no stop and the conveyor checks no pass conditions at its end: the load
    // is marked and moved, nothing more.
    if (!rules.IsPlain(load->GetX(), move)) {
        MoveLoadAtStop(dt, load, move, rules);
        return;
    }
    load->RefreshStepMarkerIn(m_pDocument, rules.parity);
    MoveCarried(load, kind, move);
}

BOOL CGLConveyer::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    CatchUpLoads();  // a step made outside the document's pass
    // The base step answers the power flag, so power switched off while it runs (by a device it
    // steps) shows as a 0 answer from a conveyor that was powered: that sub-step is the one that
    // reports the change.
    const bool wasPowered = !IsPowerOff();
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) {
        if (wasPowered && IsPowerOff()) {
            m_fCarryDistance = 0.0f;
            ReportConditionChange();
        }
        return 0;
    }
    const float length = m_fLength;
    const bool oneAtATime = m_bBoxCountFlag && m_nBoxCountDef == 0;
    for (;;) {
        // A pass: the head first, then every load behind it. A head handed over starts a new pass
        // with the next load as the head.
        if (m_bFullCountCheck) CheckFullCountTimer(dt);
        if (m_lstChildren.IsEmpty()) {
            // Nothing carried and no count timer: the following sub-steps would change nothing
            // until a load comes, a message, a setting or the power.
            if (!m_bFullCountCheck && !source && SleepsWhenEmpty()) FallAsleep();
            return 1;
        }
        // What a move checks of the conveyor, read once a pass.
        const MoveRules rules = ReadMoveRules();

        POSITION pos = m_lstChildren.GetHeadPosition();
        auto* head = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        const PlainLoad headKind = PlainLoadOf(head);
        const float half = CarriedLength(head, headKind) * 0.5f;
        const float x = head->GetX();
        const float step = dt * GetSpeed();
        const float target = x + step;

        CGLElement* next = m_pNextDevice;
        const bool toWorker = next && next->IsWorker();
        float gapAhead = m_fGap, workerRoom = 0.0f;
        if (toWorker) workerRoom = NextEntrySpace(head);
        else if (next) gapAhead = RoomAheadOfHead(head, half, x, step);

        float move = (m_fGap + half + target < length + gapAhead) ? step : length + gapAhead - x - half - m_fGap;
        if (m_bBeltType) move = LimitByBeltDownstream(move);

        // Where the head would stand after the move; handed over once its centre passes the end.
        auto handOverPoint = [&] { return x + move + ((toWorker && workerRoom > 0.0f) ? half : 0.0f); };
        int handed = 0;  // 1 handed over, 0 moved or left in place, -1 refused by the station check
        bool refused = false;
        if (oneAtATime) {
            if (length > half + move + x) {
                MoveLoad(dt, head, move, rules, headKind);
            } else if (next) {
                const float reach = handOverPoint();
                if (reach < length) MoveLoad(dt, head, move, rules, headKind);
                else if ((handed = HandOverHead(head, reach - length)) == 0) refused = true;
            }
        } else if (length > half + move + x || !next) {
            MoveLoad(dt, head, move, rules, headKind);
        } else {
            if (m_fCutLength > 0.001f) {
                CGLElement* last = next->GetLastLoad(this);
                bool hold = false;
                if (m_nCutLengthMode == 1) {
                    if (last && last->GetLength() + gapAhead < m_fCutLength) {
                        hold = true;
                        m_bHeldByCutLength = 1;
                    } else if (!last && m_fCutLength > gapAhead) {
                        hold = true;
                    }
                } else if (m_fCutLength > gapAhead) {
                    hold = true;
                    m_bHeldByCutLength = 1;
                }
                if (hold) move = length - x - half;  // the front edge exactly at the end
            }
            const float reach = handOverPoint();
            if (reach < length) MoveLoad(dt, head, move, rules, headKind);
            else if ((handed = HandOverHead(head, reach - length)) == 0) refused = true;
        }
        if (handed < 0) return 1;  // the station holds the head: nothing more moves in this sub-step
        if (handed > 0) continue;  // a new pass with the next head

        // The head was moved, left in place, or refused by the next device (then it stays where it
        // is and is offered again in a later sub-step; the pass ends after the loads behind it).
        m_fCarryDistance = refused ? 0.0f : move;
        MoveFollowers(dt, pos, head->GetX() - half, refused ? 0.0f : move, step, rules);
        if (!source && !refused && move == step) CruiseIfClear(rules, head, half, step, dt);
        return 1;
    }
}

namespace {
// A follower's move in a sub-step: the full step while it stays a gap behind the rear edge of the
// load ahead (rear), else up to that gap, never backwards.
float FollowerMove(float gap, float half, float x, float step, float rear) {
    const float m = (gap + half + x + step < rear) ? step : rear - x - half - gap;
    return m < 0.0f ? 0.0f : m;
}
}  // namespace

void CGLConveyer::MoveFollowers(float dt, POSITION pos, float rear, float headMove, float step,
                                const MoveRules& rules) {
    // rear: the rear edge of the load processed before. The gap and the belt flag are read once.
    float prevMove = headMove;
    const float gap = m_fGap;
    const bool belt = m_bBeltType != 0;
    while (pos) {
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        const PlainLoad kind = PlainLoadOf(load);
        const float lh = CarriedLength(load, kind) * 0.5f;
        const float lx = load->GetX();
        float m = FollowerMove(gap, lh, lx, step, rear);
        if (belt) m = prevMove;
        MoveLoad(dt, load, m, rules, kind);
        if (pos) m_fCarryDistance = m;
        rear = load->GetX() - lh;
        prevMove = m;
    }
}

// ---- Cruising -------------------------------------------------------------------------------------

namespace {
// More sub-steps than any sleep needs: a cruise is counted up to this many.
constexpr long long kMostCruisingSubSteps = 1 << 20;
}  // namespace

bool CGLConveyer::StepsAsStraightConveyor() const { return typeid(*this) == typeid(CGLConveyer); }

CGLConveyer* CGLConveyer::AsConveyor(CGLElement* element) {
    // The straight conveyor's own class, the most common one, and the part sink, the usual end of
    // a line and no conveyor, are told without walking the classes: by the address of their type,
    // as PlainLoadOf tells loads (any other type goes the walk, which answers alike), without
    // comparing the names of the types.
    const std::type_info* type = &typeid(*element);
    if (type == &typeid(CGLConveyer)) return static_cast<CGLConveyer*>(element);
    if (type == &typeid(CGLPartSink)) return nullptr;
    return DynamicDownCast<CGLConveyer>(element);
}

CGLConveyer* CGLConveyer::AsCruiser(CGLElement* element) {
    // The sleep flag first: an awake device is no cruiser, and most asks go to one; then the
    // straight conveyor's own class, the most common one. A cruise always sleeps with a wake
    // timer, whose bit lies beside the sleep flag: an empty sleeper (no timer) is told without
    // reading the cruise flag, far into the object and seldom cached.
    if (!element || !element->IsAsleep()) return nullptr;
    CGLConveyer* conveyor = AsConveyor(element);
    if (!conveyor || !(conveyor->m_nSleepState & SLEEP_TIMER)) return nullptr;
    return conveyor->m_bCruising ? conveyor : nullptr;
}

bool CGLConveyer::CruisingRoomOf(CGLElement* element, float* room) {
    CGLConveyer* conveyor = AsCruiser(element);
    if (conveyor) *room = conveyor->m_fCruiseEntrySpace;
    return conveyor != nullptr;
}

bool CGLConveyer::LeastRoomAhead(float* room) {
    CGLElement* next = m_pNextDevice;
    if (!next) {
        *room = m_fGap;  // the head stops at the end, one gap short of it
        return true;
    }
    // The usual next device, a straight conveyor of its own class, is told first, by the address of
    // its type (the last branch takes a conveyor told otherwise alike).
    CGLConveyer* conveyor = nullptr;
    const std::type_info& nextType = typeid(*next);
    if (&nextType == &typeid(CGLConveyer)) {
        conveyor = static_cast<CGLConveyer*>(next);
    } else if (nextType == typeid(CGLPartSink)) {
        // A sink answers no room or all the room there is: all of it, whatever it holds, while its
        // limit is off, and it wakes the devices before it when the limit is turned on.
        auto* sink = static_cast<CGLPartSink*>(next);
        *room = sink->OffersAllRoomTo(this) ? sink->GetEntrySpace(this, nullptr) : 0.0f;
        return true;
    } else if (!(conveyor = DynamicDownCast<CGLConveyer>(next)) || !conveyor->StepsAsStraightConveyor()) {
        return false;
    }
    // A straight conveyor asleep after this one, empty or cruising: its room only grows until
    // something wakes it, and it wakes the devices cruising towards it when it wakes.
    if (!conveyor->IsAsleep() || !conveyor->ListsPreviousDevice(this)) return false;
    if (CruisingRoomOf(conveyor, room)) return true;
    if (!conveyor->m_lstChildren.IsEmpty()) return false;
    *room = conveyor->GetEntrySpace(this, nullptr);
    return true;
}

long long CGLConveyer::CruisingSubSteps(float x, float half, float step, float room, long long most,
                                        float* lastX) const {
    // The head's tests of the step, as it makes them, for every room at least the one given: the
    // move is the full step, and the head stays on this conveyor.
    // The sums the tests form first (gap and half, length and room, half and step) are the same in
    // every sub-step: formed once, in the step's own order of additions, they give its results.
    const float length = m_fLength;
    const bool next = m_pNextDevice != nullptr;
    const std::array<std::uint32_t, 6> from{std::bit_cast<std::uint32_t>(x),    std::bit_cast<std::uint32_t>(half),
                                            std::bit_cast<std::uint32_t>(step), std::bit_cast<std::uint32_t>(room),
                                            std::bit_cast<std::uint32_t>(m_fGap), std::bit_cast<std::uint32_t>(length)};
    CruiseCount& last = m_lastCruiseCount;
    if (last.from == from && last.most == most && last.next == next) {
        *lastX = last.lastX;
        return last.passes;
    }
    const float gapAndHalf = m_fGap + half, lengthAndRoom = length + room, halfAndStep = half + step;
    long long passes = 0;
    float before = x;
    while (passes < most) {
        const float target = x + step;
        if (!(gapAndHalf + target < lengthAndRoom)) break;
        if (next && !(length > halfAndStep + x) && !(target < length)) break;
        before = x;
        x = target;
        ++passes;
    }
    last = {from, most, next, passes, before};
    *lastX = before;
    return passes;
}

long long CGLConveyer::SubStepsBeforeTurnPoint(const MoveRules& rules, float step) {
    // At the middle stop a passing load only clears the waiting time, which the replay does alike.
    if (!rules.stopHolds || m_nTurnPointMode == 0) return kMostCruisingSubSteps;
    // The loads lie head first: the first one short of the stop reaches it first. No load moves
    // more than a step in a sub-step, so counting full steps from where it is now never counts
    // past the sub-step in which it could cross.
    for (CObject* o : m_lstChildren) {
        float x = static_cast<CGLElement*>(o)->GetX();
        if (!(rules.stop >= x)) continue;
        long long passes = 0;
        while (passes < kMostCruisingSubSteps && !rules.CrossesStop(x, step)) {
            x += step;
            ++passes;
        }
        return passes;
    }
    return kMostCruisingSubSteps;
}

bool CGLConveyer::LeavesRoomUnasked(CGLElement* previous, float room, float dt, const CGLElement* leaving) const {
    CGLConveyer* feeder = AsConveyor(previous);
    if (!feeder || feeder->m_pNextDevice != this || !feeder->StepsAsStraightConveyor()) return false;
    if (feeder->m_bBeltType || (feeder->m_nPassControl & 1)) return false;
    POSITION pos = feeder->m_lstChildren.GetHeadPosition();
    auto* head = pos ? static_cast<CGLElement*>(feeder->m_lstChildren.GetNext(pos)) : nullptr;
    if (head && head == leaving) head = pos ? static_cast<CGLElement*>(feeder->m_lstChildren.GetNext(pos)) : nullptr;
    if (!head) return true;
    // Its step takes the least room without asking while its head moves full steps short of the
    // end (RoomAheadOfHead); two steps on, so that the next sub-step does not ask either.
    const float half = CarriedLength(head) * 0.5f;
    const float reach = head->GetX() + 2.0f * dt * feeder->GetSpeed();
    return feeder->m_fGap + half + reach < feeder->m_fLength + room && feeder->m_fLength > half + reach;
}

void CGLConveyer::CruiseIfClear(const MoveRules& rules, CGLElement* head, float half, float step, float dt) {
    // Only a conveyor whose step is the straight conveyor's, and only while no part of the step
    // reads anything beyond its own loads. Cheapest tests first: this runs after every sub-step
    // that moved a head.
    if (!StepsOnlyMoveLoads()) return;
    // A busy line's usual answer first: an awake straight conveyor ahead gives no least room
    // (LeastRoomAhead).
    if (CGLElement* next = m_pNextDevice; next && !next->IsAsleep() && typeid(*next) == typeid(CGLConveyer)) return;
    if (!(step > 0.0f) || !m_pDocument || !m_pDocument->MayFallAsleep(this) || !StepsAsStraightConveyor()) return;
    // Awake, so nothing to catch up: the room this conveyor offers from now until it wakes.
    const float entrySpace = GetEntrySpace(this, nullptr);
    if (!FeedersLeaveRoomUnasked(entrySpace, dt, nullptr)) return;
    const float x = head->GetX();
    float lastX = x;
    const long long passes = CountCruise(rules, x, half, step, &lastX);
    if (passes < 1) return;
    FallAsleep(passes);
    if (IsAsleep()) SetCruise(rules, rules.parity, x, lastX, passes, entrySpace);
}

bool CGLConveyer::FeedersLeaveRoomUnasked(float room, float dt, const CGLElement* leaving) {
    for (CGLElement* previous : PreviousDeviceLinks()) {
        if (!previous) continue;
        // A conveyor cruising towards this one counted on the room it offered: its wake tells it
        // (an awake conveyor has none).
        if (previous->IsAsleep()) {
            if (AsCruiser(previous)) return false;
            continue;
        }
        // A device before it that is awake may ask its room in every sub-step, and each question
        // would wake it again; a straight conveyor asks only when its head nears the end. The
        // device stepping now may be the one putting a load on (a conveyor handing it over is
        // judged by the loads it keeps).
        if (!LeavesRoomUnasked(previous, room, dt, leaving) &&
            (!m_pDocument->MayFallAsleep(previous) || AsConveyor(previous)))
            return false;
    }
    return true;
}

long long CGLConveyer::CountCruise(const MoveRules& rules, float x, float half, float step, float* lastX) {
    float room = 0.0f;
    if (!LeastRoomAhead(&room)) return 0;
    return CruisingSubSteps(x, half, step, room, SubStepsBeforeTurnPoint(rules, step), lastX);
}

bool CGLConveyer::CruiseWithTakenLoad(CGLElement* load) {
    // The step it would make next is the one CruiseIfClear follows, with the load where it was
    // put: while every move from there is a full step short of the hand-over, it sleeps on and
    // its timer wakes it for the step after them, as if it had stepped and fallen asleep cruising.
    if (m_lstChildren.GetCount() != 1 || !m_pDocument || !StepsOnlyMoveLoads() || IsPowerOff() ||
        !StepsAsStraightConveyor())
        return false;
    const float dt = m_pDocument->GetPassStep();
    const float step = dt * GetSpeed();
    if (!(step > 0.0f)) return false;
    const float entrySpace = GetEntrySpace(this, nullptr);
    if (!FeedersLeaveRoomUnasked(entrySpace, dt, load)) return false;
    const MoveRules rules = ReadMoveRules();
    const float half = CarriedLength(load) * 0.5f;
    const float x = load->GetX();
    float lastX = x;
    const long long moves = CountCruise(rules, x, half, step, &lastX);
    if (moves < 1) return false;
    // The first step of its slot from now on. A load handed over ahead of this conveyor's slot in
    // this pass is marked as moved in it: that step leaves it where it is.
    const int firstParity = m_pDocument->NextStepParityFor(this, m_nSleepSlot);
    const long long passes = moves + (load->GetStepMarker() != firstParity ? 1 : 0);
    if (!SleepOnFor(passes)) return false;
    SetCruise(rules, 1 - firstParity, x, lastX, passes, entrySpace);
    return true;
}

void CGLConveyer::SetCruise(const MoveRules& rules, int parity, float x, float lastX, long long passes,
                            float entrySpace) {
    m_bCruising = true;
    m_nCruiseParity = parity;
    m_fCruiseEntrySpace = entrySpace;
    // The moves before the last one cross the stop when it lies from where the head stands now to
    // short of where it stands before the last move (the positions only grow). Only the middle
    // stop is crossed while cruising: a turn point that turns or holds loads ends the cruise
    // before it, and crossing the middle stop only clears the waiting time.
    m_bCruiseCrossesStop = rules.stopHolds && rules.stop >= x && lastX > rules.stop;
    m_nCruisePasses = m_bCruiseCrossesStop && (m_nTurnPointMode != 0 || m_bDelay) ? 0 : passes;
    m_fCruiseStartX = x;
    m_fCruiseLastX = lastX;
}

void CGLConveyer::CatchUpIdleSteps(float dt, long long passes) {
    if (!m_bCruising) return;  // an empty sleeper missed nothing
    MoveRules rules = ReadMoveRules();
    const float step = dt * GetSpeed();
    if (passes > 0 && m_lstChildren.GetCount() == 1 && !rules.checksEnd) {
        // A lone box or pallet, the usual cruise: nothing follows it and no move of it can take it
        // off the conveyor (no pass conditions at the end; its move is the element's own), so each
        // slept sub-step is its one move.
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
        const PlainLoad kind = PlainLoadOf(load);
        if (kind != PlainLoad::None) {
            auto parityOf = [this](long long pass) { return m_nCruiseParity ^ int(pass & 1); };
            long long i = 1;
            if (passes > 2 && load->GetDocument() == m_pDocument && !load->CGLElement::IsGrouped()) {
                // Every pass but the last: only a pass that crosses the stop is stepped as such;
                // the others only add the step to x, which is written back once, with the marker
                // the pass before the last leaves. Only the first pass can find the load moved
                // already: each move leaves the marker the next pass moves.
                float x = load->GetX();
                bool moved = false;
                auto writeBack = [&] {
                    load->CGLElement::SetPosition(x, load->CGLElement::GetY() + 0.0f, load->CGLElement::GetZ() + 0.0f);
                    moved = false;
                };
                i = load->GetStepMarker() == parityOf(1) ? 1 : 2;
                if (passes == m_nCruisePasses && std::bit_cast<std::uint32_t>(x) ==
                                                     std::bit_cast<std::uint32_t>(m_fCruiseStartX)) {
                    // Woken by its timer, the load where the cruise found it: where the plain moves
                    // take it was counted when the cruise began (from the first pass that moves
                    // it: a cruise whose first pass finds it moved counts that pass too).
                    x = m_fCruiseLastX;
                    moved = true;
                    i = passes;
                    if (m_bCruiseCrossesStop) m_fDelayElapsed = 0.0f;
                }
                for (; i < passes; ++i) {
                    if (!rules.CrossesStop(x, step)) {
                        x += step;
                        moved = true;
                        continue;
                    }
                    if (moved) writeBack();
                    load->RefreshStepMarkerIn(m_pDocument, parityOf(i - 1));
                    rules.parity = parityOf(i);
                    MoveLoad(dt, load, step, rules, kind);
                    x = load->GetX();
                }
                if (moved) writeBack();
                load->RefreshStepMarkerIn(m_pDocument, parityOf(passes - 1));
            }
            for (; i <= passes; ++i) {
                rules.parity = parityOf(i);
                MoveLoad(dt, load, step, rules, kind);
            }
            m_fCarryDistance = step;
            return;
        }
    }
    for (long long i = 1; i <= passes && !m_lstChildren.IsEmpty(); ++i) {
        // A sub-step may find loads moved already (only the first can): that one is replayed alone.
        if ((i = ReplayPlainSubSteps(rules, step, i, passes)) > passes) break;
        // Each slept sub-step as the step ran it: the head moved by the full step, the loads
        // behind it followed, every load marked with that sub-step's parity.
        rules.parity = m_nCruiseParity ^ int(i & 1);
        POSITION pos = m_lstChildren.GetHeadPosition();
        auto* head = static_cast<CGLElement*>(m_lstChildren.GetNext(pos));
        const PlainLoad headKind = PlainLoadOf(head);
        const float half = CarriedLength(head, headKind) * 0.5f;
        MoveLoad(dt, head, step, rules, headKind);
        m_fCarryDistance = step;
        MoveFollowers(dt, pos, head->GetX() - half, step, step, rules);
    }
}

long long CGLConveyer::ReplayPlainSubSteps(const MoveRules& rules, float step, long long from, long long passes) {
    // Plain boxes and pallets of this document, ungrouped, not yet moved in the first sub-step,
    // on a conveyor whose stop only clears the waiting time (or holds nothing): each sub-step only
    // adds every load's move (FollowerMove, as in MoveFollowers) to its place, kept here and written back
    // once with the marker the last sub-step leaves.
    constexpr int kMostLoads = 16;
    const int count = int(m_lstChildren.GetCount());
    if (count > kMostLoads || rules.checksEnd || m_bBeltType || (rules.stopHolds && m_nTurnPointMode != 0))
        return from;
    auto parityOf = [this](long long pass) { return m_nCruiseParity ^ int(pass & 1); };
    const int firstParity = parityOf(from);
    CGLElement* loads[kMostLoads];
    float xs[kMostLoads], halves[kMostLoads];
    int n = 0;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        const PlainLoad kind = PlainLoadOf(load);
        if (kind == PlainLoad::None || load->GetStepMarker() != firstParity || load->GetDocument() != m_pDocument ||
            load->CGLElement::IsGrouped())
            return from;
        loads[n] = load;
        xs[n] = load->GetX();
        halves[n] = CarriedLength(load, kind) * 0.5f;
        ++n;
    }
    if (n == 0) return from;
    const float gap = m_fGap;
    float carry = step;
    for (long long i = from; i <= passes; ++i) {
        xs[0] += step;
        float rear = xs[0] - halves[0];
        for (int j = 1; j < n; ++j) {
            const float m = FollowerMove(gap, halves[j], xs[j], step, rear);
            if (j + 1 < n) carry = m;
            xs[j] += m;
            rear = xs[j] - halves[j];
        }
    }
    // Places only grow: a load crossed the middle stop when it stood short of it and is past it.
    bool crossed = false;
    const int parity = parityOf(passes);
    for (int j = 0; j < n; ++j) {
        CGLElement* load = loads[j];
        crossed = crossed || (rules.stopHolds && rules.stop >= load->GetX() && xs[j] > rules.stop);
        load->CGLElement::SetPosition(xs[j], load->CGLElement::GetY() + 0.0f, load->CGLElement::GetZ() + 0.0f);
        load->RefreshStepMarkerIn(m_pDocument, parity);
    }
    m_fCarryDistance = carry;
    if (crossed) m_fDelayElapsed = 0.0f;
    return passes + 1;
}

void CGLConveyer::OnWokenFromSleep() {
    m_bCruising = false;
    // The step after a wake reads the next device first: its lines start coming in now.
    if (m_pNextDevice) m_pNextDevice->PrefetchWakeLines();
    // A conveyor cruising towards this one counted on the room this one offered: whatever woke
    // this one may change it.
    for (CGLElement* previous : PreviousDeviceLinks())
        if (CGLConveyer* feeder = AsCruiser(previous)) feeder->WakeUp();
}

float CGLConveyer::LimitByBeltDownstream(float move) {
    CGLElement* next = m_pNextDevice;
    if (!next) return move;
    auto limitBy = [&](CGLElement* e) {
        if (e->GetLoadCount() > 0) move = std::min(move, e->GetCarryLength());
        return move;
    };
    if (next->IsBeltType()) return limitBy(next);
    // Walk downstream through devices that keep no spacing of their own, up to a belt running at
    // this conveyor's speed. The walk is bounded by the model's size, so a ring of such devices
    // cannot hold the step.
    CGLElement* current = this;
    for (int guard = 0; guard < 100000; ++guard) {
        CGLElement* e = current->GetNextDevice();
        if (!e) {
            CObList possible;
            current->GetPossibleNextDevices(&possible);
            if (possible.IsEmpty()) return move;
            e = static_cast<CGLElement*>(possible.GetHead());
        }
        if (e->IsBeltType() && e->GetCurrentSpeed() == GetCurrentSpeed()) return limitBy(e);
        int a = 0, b = 0;
        if (e->GetEntryInfo(&a, &b)) return move;
        current = e;
    }
    return move;
}

void CGLConveyer::MoveLoadAtStop(float dt, CGLElement* load, float move, const MoveRules& rules) {
    const float stop = rules.stop;
    const float x = load->GetX();
    bool passed = false;
    if (rules.CrossesStop(x, move)) {
        // The load crosses the stop in this move.
        if (m_bDelay && m_nTurnPointMode) {
            m_fDelayElapsed += dt;
            if (m_fDelayElapsed > m_fFloatMember) {
                passed = true;
            } else {
                // Held at the stop: the load has had its sub-step, so the next sub-step counts its
                // waiting again (an unmarked load would look moved every other sub-step).
                if (stop > x) load->SetXZ(stop, 0.0f);
                load->RefreshStepMarkerIn(m_pDocument, rules.parity);
                return;
            }
        } else {
            passed = true;
            m_fDelayElapsed = 0.0f;
        }
        if (m_bBoxCountFlag && m_nBoxCountDef == 0) {
            const float room = m_pNextDevice ? NextEntrySpace(load) : 0.0f;
            if (m_fGap + load->GetLength() > room) {
                if (stop > x) load->SetXZ(stop, 0.0f);
                m_fDelayElapsed = m_fFloatMember;
                load->RefreshStepMarkerIn(m_pDocument, rules.parity);
                return;
            }
        }
        m_fDelayElapsed = 0.0f;
    }

    load->RefreshStepMarkerIn(m_pDocument, rules.parity);
    load->MoveBy(move, 0.0f, 0.0f);

    if (rules.checksEnd && load->GetX() + load->GetLength() * 0.5f + m_fGap + 0.001f >= m_fLength &&
        !PassesConditions(load)) {
        RequestPower(0);
        OnLoadsMoved();
    }
    if (passed && m_nTurnPointMode == 1)
        load->SetYRotation(NormalizeAngle180(load->GetYRotation() + m_fTurnPointRotationAngle));
}

// ---- Hand-over ------------------------------------------------------------------------------------

int CGLConveyer::HandOverHead(CGLElement* head, float overTravel) {
    // A conveyor of a merge group lets only the pallet that heads its group's queue go.
    auto* controller = DynamicDownCast<CPradolAutoWHController>(m_pStationController);
    bool headedQueue = false;
    if (controller) {
        CObList* queue = controller->FindConveyorQueue(GetName());
        if (queue && !queue->IsEmpty()) {
            auto* first = static_cast<CGLElement*>(queue->GetHead());
            if (!first || first->GetName() != head->GetName()) return -1;
            headedQueue = true;
        }
    }
    if (!PushToNext(head, overTravel)) return 0;
    if (headedQueue) controller->StartConveyorCountdown(GetName(), CPradolAutoWHController::kConveyorCountdown);
    if (!m_lstControlLinks2.IsEmpty()) NotifyControllersOfDeparture(this, head);
    LogConveyorEvent(0, kEventDelivered, LogTextIsDelivered, head);
    // An output conveyor of a warehouse host's station gives the host's free place back when the
    // load leaves.
    if (!m_lstControlLinks1.IsEmpty() || !m_lstControlLinks2.IsEmpty())
        if (CGLAutoWareHouseSIM* host = FindLinkedWarehouseHost(this))
            host->ReleaseShkoConveyor(m_nGroupNo, GetName(), head->GetBarcode());
    m_lstChildren.RemoveValue(head);
    if (m_nFullCount > 0) NotifyChuteConveyorFull(*this, false);
    return 1;
}

BOOL CGLConveyer::PushToNext(CGLElement* load, float overTravel) {
    CGLElement* next = m_pNextDevice;
    if (!next) return 0;
    int a = 0, b = 0;
    const bool nextKeepsSpacing = next->GetEntryInfo(&a, &b);
    CGLElement* last = nullptr;
    if (m_bHeldByCutLength && m_fCutLength > 0.001f && nextKeepsSpacing) last = next->GetLastLoad(this);

    // A refused load stays where it stands here.
    const float oldX = load->GetX();
    const float speed = GetSpeed();
    // The over-travel is carried over at the next device's speed; a conveyor that does not move
    // forward has no over-travel to carry.
    if (m_fCutLength <= 0.001f && speed > 0.0f) {
        load->SetFlags(load->GetFlags() | FLAG_HANDING_OVER);
        const float remaining = m_fLength - oldX;
        const float position = next->GetSpeed() * (overTravel / speed);
        load->SetX(position);
        if (auto* conveyor = AsConveyor(next)) conveyor->SetCarryDistance(position + remaining);
    }
    const BOOL taken = next->AcceptLoad(load);
    load->SetFlags(load->GetFlags() & ~FLAG_HANDING_OVER);

    if (!taken) {
        load->SetX(oldX);
        return 0;
    }
    if (m_fCutLength > 0.001f && nextKeepsSpacing && m_bHeldByCutLength && last) {
        // Placed the cut length behind the next device's last load.
        const float lastEdge = m_nCutLengthMode == 0 ? last->GetX() - last->GetLength() * 0.5f
                                                     : last->GetX() + last->GetLength() * 0.5f;
        load->SetX(lastEdge - m_fCutLength - load->GetLength() * 0.5f);
    }
    m_bHeldByCutLength = 0;
    return taken;
}

void CGLConveyer::CheckFullCountTimer(float dt) {
    if (m_nFullCount > m_lstChildren.GetCount()) return;
    m_fullCountCheckTimer.Advance(dt);
    if (m_fullCountCheckTimer.IsExpired()) {
        SendJobRequestToManagers("JobRequestConnect2", this, nullptr, 0, m_strJobRequestGroup, FALSE);
        m_fullCountCheckTimer.Start();
    }
}

bool CGLConveyer::IsFullCountReached() {
    return m_pNextDevice && m_nFullCount > 0 && m_lstChildren.GetCount() >= m_nFullCount &&
           m_pNextDevice->GetEntrySpace(this, nullptr) < 0.0001f;
}
