/*
 * Moves cars along a straight line from x = 0 to m_fLength and passes them to the neighbouring
 * devices. Cars come in through AcceptLoadFromPrevious, AcceptLoadFromNext or InsertCar, which
 * place, list and route them. UpdateStep then picks a step routine by the occupancy state; that
 * routine measures the room in front of a car, moves it, tests its stop position and tries the
 * hand-over. The child list, m_nCarCount and the occupancy state describe the same cars and have
 * to change together. The list is kept in order of x, largest at the head, because the gap and
 * hand-over code looks only at neighbours and ends.
 */
#include "devices/vehicles/GLCarTrackBase.h"

#include <cmath>

#include "core/ElementContextMenus.h"
#include "core/ElementLoadTracker.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/StateTable.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/CarTrackSupport.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "devices/vehicles/GLCar.h"

KX_IMPLEMENT_SERIAL(CGLCarTrackBase, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The cast is unchecked, so m_lstChildren must hold nothing but cars. The two Accept entries test
// the type before they add anything.
CGLCar* CarAt(CObject* o) { return static_cast<CGLCar*>(o); }

// The hand-over margin at either end of the track.
constexpr float kEndMargin = 0.001f;

}  // namespace

CGLCarTrackBase::CGLCarTrackBase() {
    // m_states owns the state objects and m_pOccupancyState merely points into it, so the table
    // has to be filled before a state is picked.
    BuildCarOccupancyStates(m_states.data(), 0);
    m_pOccupancyState = m_states[kEmpty].get();
    CGLCarTrackBase::Init();
}

CGLCarTrackBase::~CGLCarTrackBase() {
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    // The members are cleared before the removal starts, so code that reaches this track meanwhile
    // finds no attached section. The locals keep the pointers for the call.
    CGLElement* input = m_pInputSection;
    CGLElement* output = m_pOutputSection;
    m_pInputSection = nullptr;
    m_pOutputSection = nullptr;
    RemoveCarsAndSections(m_pDocument, {&m_lstChildren}, input, output, m_pLoad);
}

int CGLCarTrackBase::GetOccupancyId() const { return CarOccupancyId(m_pOccupancyState); }

void CGLCarTrackBase::SetOccupancyById(int id) {
    if (id >= 0 && id < kStateCount) m_pOccupancyState = m_states[id].get();
}

void CGLCarTrackBase::FireOccupancy(int event) {
    // Events 0 to 4, the entries and departures, get the address of the car count; the later ones
    // get null. The order of the enum therefore matters: a new event that changes the count
    // belongs before kLeftMiddle.
    const bool counted = event <= kLeftMiddle;
    m_pOccupancyState = m_pOccupancyState->ChangeState(event, counted ? &m_nCarCount : nullptr);
}

void CGLCarTrackBase::RecomputeOccupancy(int count) {
    int forward = 0, backward = 0;
    // The conditional yields the counter itself, so the increment lands on the one chosen by the
    // car's direction.
    for (CObject* o : m_lstChildren) (CarAt(o)->GetDirection() ? forward : backward)++;
    // The count passed in selects the branch and the directions come from the list, so the list
    // must be up to date first. With count 3, two forward and one backward, no branch applies and
    // the state is kMixed; with two forward cars it is kAllForward. For count 1, a list that shows
    // no single car leaves the present state.
    int id = kMixed;
    if (count <= 0) id = kEmpty;
    else if (count == 1) id = forward == 1 ? kOneForward : (backward == 1 ? kOneBackward : GetOccupancyId());
    else if (forward == 0) id = kAllBackward;
    else if (backward == 0) id = kAllForward;
    SetOccupancyById(id);
}

// ---- Entries ------------------------------------------------------------------------------------

void CGLCarTrackBase::PlaceCar(CGLCar* car, float x) {
    PrepareEnteringCar(car, this, x, m_nObeyTrackSpeed, m_fTrackSpeed);
    // A loaded car, or one bound elsewhere than "BASE", leaves the queue untouched. The entries
    // call PlaceCar before RouteEnteringCar, so routing works with the destination the car has
    // after this step.
    if (!m_lstDestinationQueue.IsEmpty() && car->GetDestination() == "BASE" && !car->GetLoad())
        HandOutQueuedDestination(car);
}

CGLElement* CGLCarTrackBase::FindAGVController() { return FindAGVControllerOf(m_pInputSection); }

// An empty car coming home gets the next queued destination when the AGV controller that serves
// the input section takes the load waiting there.
void CGLCarTrackBase::HandOutQueuedDestination(CGLCar* car) {
    HandOutAGVDestination(m_pInputSection, m_lstDestinationQueue, car);
}

BOOL CGLCarTrackBase::AcceptLoadFromPrevious(CGLElement* load) {
    auto* car = DynamicDownCast<CGLCar>(load);
    if (!car) return 0;
    // Read before the car is added, since RouteEnteringCar needs to know whether another car was
    // already here.
    const bool held = !m_lstChildren.IsEmpty();
    if (held) {
        CGLCar* tail = CarAt(m_lstChildren.GetTail());
        // The car is centred on x = 0, so its front half must fit behind the tail car. With both
        // cars 2 long, a tail at 2.5 leaves 1.5 and the car enters; a tail at 2.0 leaves exactly
        // 1.0 and it is refused. After a refusal the giving track keeps the car.
        if (!(car->GetLength() / 2.0f < tail->GetX() - tail->GetLength() / 2.0f)) return 0;
    }
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, car->GetName() + " arrived at here.");
    PlaceCar(car, 0.0f);
    // A forward car has the smallest x, hence the tail.
    m_lstChildren.AddTail(car);
    FireOccupancy(kEnterForward);
    RouteEnteringCar(car, held);
    return 1;
}

BOOL CGLCarTrackBase::AcceptLoadFromNext(CGLElement* load) {
    auto* car = DynamicDownCast<CGLCar>(load);
    if (!car) return 0;
    // Takes effect even when the room test below refuses the car.
    car->SetDirection(0);
    const bool held = !m_lstChildren.IsEmpty();
    if (held) {
        CGLCar* head = CarAt(m_lstChildren.GetHead());
        // The mirror of the forward test, at the far end. On a track of 10 with a 2 long head car
        // at 8, the free length is 1: a car 1.5 long enters, one 2 long does not.
        if (!(car->GetLength() / 2.0f < m_fLength - head->GetX() - head->GetLength() / 2.0f)) return 0;
    }
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, car->GetName() + " arrived at here.");
    PlaceCar(car, m_fLength);
    m_lstChildren.AddHead(car);
    FireOccupancy(kEnterBackward);
    RouteEnteringCar(car, held);
    return 1;
}

int CGLCarTrackBase::InsertCar(CGLCar* car) {
    if (!car) return 0;
    car->SetDirection(1);
    const bool held = !m_lstChildren.IsEmpty();
    // Compares the x the car brings with it, so this has to run before PlaceCar is given x = 0. An
    // equal x is accepted.
    if (held && car->GetX() < CarAt(m_lstChildren.GetTail())->GetX()) return 0;
    WakeUp();
    if (m_pDocument) m_pDocument->LogElementEvent(0, 1, this, car->GetName() + " arrived at here.");
    PlaceCar(car, 0.0f);
    if (!held) {
        m_lstChildren.AddTail(car);
        FireOccupancy(kEnterForward);
    } else {
        // Just ahead of the second car from the tail (at the head with one car).
        POSITION pos = m_lstChildren.GetTailPosition();
        // GetPrev is called for its side effect: it steps pos from the tail to the car before it.
        // Cars H, A, T from head to tail become H, new, A, T; a single T becomes new, T.
        if (m_lstChildren.GetCount() > 1) m_lstChildren.GetPrev(pos);
        if (m_lstChildren.GetCount() > 1 && pos) m_lstChildren.InsertBefore(pos, car);
        else m_lstChildren.AddHead(car);
        // No entry event is fired on this path, so the count is raised by hand and the state set
        // directly.
        ++m_nCarCount;
        bool backward = false;
        // The new car runs forward, so one backward car among the others is enough to make the
        // traffic mixed.
        for (CObject* o : m_lstChildren) backward = backward || !CarAt(o)->GetDirection();
        SetOccupancyById(backward ? kMixed : kAllForward);
    }
    RouteEnteringCar(car, held);
    return 1;
}

int CGLCarTrackBase::RemoveCar(CGLCar* car) {
    POSITION pos = m_lstChildren.Find(car);
    if (!pos) return 0;
    // Taken off the list first, because RecomputeOccupancy reads the directions from the list. The
    // car itself is not deleted here.
    m_lstChildren.RemoveAt(pos);
    --m_nCarCount;
    RecomputeOccupancy(m_nCarCount);
    return 1;
}

void CGLCarTrackBase::RouteEnteringCar(CGLCar* car, bool heldCarBefore) {
    // GetConnectionName returns a void pointer, so the cast holds only while that pointer was made
    // from a CGLElement*. An override has to keep to this.
    if (RouteCarToNamedSection(car, static_cast<CGLElement*>(GetConnectionName(car->GetDestination())),
                               m_pOutputSection))
        return;
    if (m_pInputSection && heldCarBefore) {
        // With an AGV controller the car is left as it is, neither released nor asked to stop.
        if (FindAGVController()) return;
        if (m_pInputSection->GetSecondHeldLoad() && !car->GetLoad()) {
            // User value 1 is the stop position that StopTest compares with x, and the stop
            // request switches that test on. Both are needed to halt the empty car at the input
            // section, where a second load is waiting.
            car->SetUserValue1(m_pInputSection->GetX());
            car->SetDestinationName(m_pInputSection->GetName());
            car->FireTransfer(CGLCar::kGoToSection);
            car->SetStopRequest(1);
            return;
        }
    }
    car->FireTransfer(CGLCar::kRelease);
    // Clears a request the car may have brought along; otherwise StopTest would measure it here
    // against a stop position set elsewhere.
    car->SetStopRequest(0);
}

// ---- Free space and look-ahead -------------------------------------------------------------------

float CGLCarTrackBase::GetFreeSpaceFromHead(CGLElement*, CGLElement*) {
    // The room at the x = 0 end, reaching to the rear of the tail car. It is negative while that
    // car still overlaps the start: a tail 2 long at 0.4 gives -0.6.
    if (m_lstChildren.IsEmpty()) return m_fLength;
    CGLCar* tail = CarAt(m_lstChildren.GetTail());
    return tail->GetX() - tail->GetLength() / 2.0f;
}

float CGLCarTrackBase::GetFreeSpaceFromTail(CGLElement*, CGLElement*) {
    // The room at the m_fLength end, from the front of the head car to the end.
    if (m_lstChildren.IsEmpty()) return m_fLength;
    CGLCar* head = CarAt(m_lstChildren.GetHead());
    return m_fLength - (head->GetX() + head->GetLength() / 2.0f);
}

float CGLCarTrackBase::GetFreeSpaceAhead(CGLElement* origin, CGLCar* car, float distance, int* depth) {
    const float f = GetFreeSpaceFromHead(origin, car) + distance;
    // Looks further only while this track is empty and the sum is at most 0.6 of the car's length,
    // that is half the car plus the gap. For a car 2 long the limit is 1.2: empty tracks of 0.5
    // add up to 0.5, 1.0 and 1.5, and the third ends the search.
    if (!m_lstChildren.IsEmpty() || !m_pNextDevice || !(f <= 0.6f * car->GetLength())) return f;
    // The depth is shared along the chain and bounds the recursion on a closed ring. Values 0 to
    // 10 go on, so the twelfth track is the last one counted. The origin is just the calling
    // track, so that test catches a track connected to itself.
    const int read = (*depth)++;
    if (read > 10 || origin == this) return f;
    if (auto* next = DynamicDownCast<CGLCarTrackBase>(m_pNextDevice)) return next->GetFreeSpaceAhead(this, car, f, depth);
    return f;
}

float CGLCarTrackBase::GetFreeSpaceBehind(CGLElement* origin, CGLCar* car, float distance, int* depth) {
    const float f = GetFreeSpaceFromTail(origin, car) + distance;
    // Same rule as GetFreeSpaceAhead, followed through the previous devices.
    if (!m_lstChildren.IsEmpty() || !m_pPreviousDevice || !(f <= 0.6f * car->GetLength())) return f;
    const int read = (*depth)++;
    if (read > 10 || origin == this) return f;
    if (auto* prev = DynamicDownCast<CGLCarTrackBase>(m_pPreviousDevice))
        return prev->GetFreeSpaceBehind(this, car, f, depth);
    return f;
}

// ---- The step ------------------------------------------------------------------------------------

BOOL CGLCarTrackBase::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // When the base class answers 0, no car moves in this step.
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    switch (GetOccupancyId()) {
    case kOneForward: StepSingleForward(dt); break;
    case kOneBackward: StepSingleBackward(dt); break;
    case kAllForward: StepConvoyForward(dt, false); break;
    case kAllBackward: StepConvoyBackward(dt, false); break;
    case kMixed:
        // The forward pass may hand over cars and so change the state. The backward pass runs as
        // mixed regardless, so it still skips forward cars and turns none round.
        StepConvoyForward(dt, true);
        StepConvoyBackward(dt, true);
        break;
    default:
        // The track sleeps only with an empty list; the entries call WakeUp before they add a car.
        if (m_lstChildren.IsEmpty()) FallAsleep();
        break;
    }
    return 0;
}

// Requires a next device. The 0.6 L is half the car plus the tenth kept as a gap. On a track of 10
// with 3 free beyond it, a car 2 long at 9 has 10 + 3 - 10.2 = 2.8 left. The result can therefore
// carry x past m_fLength, which HandOverForward accepts.
float CGLCarTrackBase::RoomAhead(CGLCar* car) {
    const float L = car->GetLength();
    float A = 0.0f;
    if (auto* next = DynamicDownCast<CGLCarTrackBase>(m_pNextDevice)) {
        int depth = 0;
        A = next->GetFreeSpaceAhead(this, car, 0.0f, &depth);
    } else {
        A = m_pNextDevice->GetFreeSpaceFromHead(this, car);
    }
    return m_fLength + A - (car->GetX() + 0.6f * L);
}

float CGLCarTrackBase::RoomBehind(CGLCar* car) {
    const float L = car->GetLength();
    float B = 0.0f;
    if (auto* prev = DynamicDownCast<CGLCarTrackBase>(m_pPreviousDevice)) {
        int depth = 0;
        B = prev->GetFreeSpaceBehind(this, car, 0.0f, &depth);
    } else {
        B = m_pPreviousDevice->GetFreeSpaceFromTail(this, car);
    }
    return (car->GetX() - 0.5f * L - 0.1f * L) + B;
}

void CGLCarTrackBase::StepSingleForward(float dt) {
    if (m_lstChildren.IsEmpty()) return;
    CGLCar* car = CarAt(m_lstChildren.GetHead());
    float r = 0.0f;
    if (!m_pNextDevice) {
        r = m_fLength - car->GetX();
        // The turn uses up the step. The car moves again in the next one, under the state the
        // event leads to.
        if (car->GetAutoReverse() && r <= 0.0f) {
            car->SetDirection(0);
            FireOccupancy(kSingleReversed);
            return;
        }
    } else {
        r = RoomAhead(car);
    }
    // Negative room means the car is already closer than the gap allows; it waits and is not
    // pushed back.
    if (r >= 0.0f && car->IsMovable()) {
        const float d = VelocityAlongTrack(car) * dt;
        float x = car->GetX();
        // At a dead end x is set to m_fLength itself, so the next step finds r exactly 0 and an
        // auto-reversing car can turn. On a track of 10, a car at 9.8 with d = 0.4 lands on 10.
        if (d < r) x += d;
        else if (!m_pNextDevice) x = m_fLength;
        else x += r;
        car->SetPosition(x, car->GetY(), car->GetZ());
    }
    // Tested even if the car did not move. A car held at its stop position is not handed over.
    if (!StopTest(car, dt)) HandOverForward(car);
}

void CGLCarTrackBase::StepSingleBackward(float dt) {
    if (m_lstChildren.IsEmpty()) return;
    CGLCar* car = CarAt(m_lstChildren.GetHead());
    float r = 0.0f;
    if (!m_pPreviousDevice) {
        r = car->GetX();
        if (car->GetAutoReverse() && r <= 0.0f) {
            car->SetDirection(1);
            FireOccupancy(kSingleReversed);
            return;
        }
    } else {
        r = RoomBehind(car);
    }
    if (r >= 0.0f && car->IsMovable()) {
        const float d = VelocityAlongTrack(car) * dt;
        float x = car->GetX();
        // A backward car has a negative velocity, so -d is the distance covered. From 0.3 with d =
        // -0.4 at a dead end, x becomes 0.
        if (-d < r) x += d;
        else if (!m_pPreviousDevice) x = 0.0f;
        else x -= r;
        car->SetPosition(x, car->GetY(), car->GetZ());
    }
    if (!StopTest(car, dt)) HandOverBackward(car);
}

// Forward cars from the head to the tail; in mixed traffic backward cars are passed over but still
// count as the neighbour ahead, and nobody turns at a dead end.
void CGLCarTrackBase::StepConvoyForward(float dt, bool mixed) {
    CGLCar* ahead = nullptr;
    bool first = true;
    POSITION pos = m_lstChildren.GetHeadPosition();
    while (pos) {
        // GetNext moves pos on before the car is handled, so the loop survives HandOverForward
        // removing that car from the list.
        CGLCar* car = CarAt(m_lstChildren.GetNext(pos));
        if (mixed && !car->GetDirection()) {
            ahead = car;
            first = false;
            continue;
        }
        const bool front = first;
        first = false;
        float r = 0.0f;
        if (!ahead) {
            if (!m_pNextDevice) {
                r = m_fLength - car->GetX();
                // Nobody turns in mixed traffic. A car that turns here stays the neighbour ahead,
                // so the followers keep their distance from it within the same pass.
                if (!mixed && car->GetAutoReverse() && r <= 0.0f) {
                    car->SetDirection(0);
                    FireOccupancy(kForwardConvoyReversed);
                    ahead = car;
                    continue;
                }
            } else {
                r = RoomAhead(car);
            }
        } else {
            const float L = car->GetLength();
            // Room up to the rear of the car ahead, less the gap. With both 2 long, a car at 3
            // behind one at 6 has 5 - 4.2 = 0.8.
            r = (ahead->GetX() - ahead->GetLength() / 2.0f) - (car->GetX() + 0.5f * L + 0.1f * L);
        }
        if (r >= 0.0f && car->IsMovable() && car->GetDirection()) {
            const float d = VelocityAlongTrack(car) * dt;
            float x = car->GetX();
            if (d <= r) x += d;
            else if (front && !m_pNextDevice) x = m_fLength;
            else x += r;
            car->SetPosition(x, car->GetY(), car->GetZ());
        }
        ahead = car;
        // After a hand-over the next car has no neighbour on this track. It goes through
        // RoomAhead, which measures against the next device and so takes account of the car just
        // passed on.
        if (!StopTest(car, dt) && HandOverForward(car)) ahead = nullptr;
    }
}

void CGLCarTrackBase::StepConvoyBackward(float dt, bool mixed) {
    CGLCar* ahead = nullptr;
    bool first = true;
    // Runs from the tail, the car nearest the start, so that a car's leader has already moved when
    // its own room is measured.
    POSITION pos = m_lstChildren.GetTailPosition();
    while (pos) {
        CGLCar* car = CarAt(m_lstChildren.GetPrev(pos));
        if (mixed && car->GetDirection()) {
            ahead = car;
            first = false;
            continue;
        }
        const bool rear = first;
        first = false;
        float r = 0.0f;
        if (!ahead) {
            if (!m_pPreviousDevice) {
                r = car->GetX();
                if (!mixed && car->GetAutoReverse() && r <= 0.0f) {
                    car->SetDirection(1);
                    FireOccupancy(kBackwardConvoyReversed);
                    ahead = car;
                    continue;
                }
            } else {
                r = RoomBehind(car);
            }
        } else {
            const float L = car->GetLength();
            // The gap toward the start: own rear, less a tenth of the length, down to the front of
            // the car ahead in travel.
            r = (car->GetX() - 0.5f * L - 0.1f * L) - (ahead->GetX() + ahead->GetLength() / 2.0f);
        }
        if (r >= 0.0f && car->IsMovable() && !car->GetDirection()) {
            const float d = VelocityAlongTrack(car) * dt;
            float x = car->GetX();
            if (-d <= r) x += d;
            else if (rear && !m_pPreviousDevice) x = 0.0f;
            else x -= r;
            car->SetPosition(x, car->GetY(), car->GetZ());
        }
        ahead = car;
        // As in the forward pass, the follower is then measured through RoomBehind.
        if (!StopTest(car, dt) && HandOverBackward(car)) ahead = nullptr;
    }
}

bool CGLCarTrackBase::StopTest(CGLCar* car, float dt) {
    if (!car->GetStopRequest()) return false;
    const float p = car->GetUserValue1();
    const float d = VelocityAlongTrack(car) * dt;
    float t = p;
    // Moves the target of a forward car to one step's travel before the end, so it halts before it
    // can be handed over. With length 10, d = 0.2 and a stop position of 9.9, the target is 9.8. A
    // stop position smaller than d becomes 0.
    if (p >= m_fLength - d) t = m_fLength - d;
    else if (d > p) t = 0.0f;
    const float x = car->GetX();
    // A car that has passed the target is set back onto it: target 5, x = 5.1 gives x = 5. The
    // stop request is not cleared here.
    if (car->GetDirection() ? x >= t : x <= t) {
        car->SetStopped(1);
        car->SetPosition(t, car->GetY(), car->GetZ());
        return true;
    }
    return false;
}

// A departure: in mixed traffic the count stays exact and the state follows the remaining cars.
void CGLCarTrackBase::AfterDeparture(int event) {
    // The caller must already have removed the car from the list, since the recount reads it. No
    // departure event fires in this branch, so the count is lowered by hand.
    if (GetOccupancyId() == kMixed) {
        --m_nCarCount;
        RecomputeOccupancy(m_nCarCount);
        return;
    }
    FireOccupancy(event);
    // The departure event has updated the count by now; a single remaining car needs this second
    // event to leave the convoy state.
    if (m_nCarCount == 1) FireOccupancy(kOneLeft);
}

bool CGLCarTrackBase::HandOverForward(CGLCar* car) {
    // Only the head may leave at the end. In mixed traffic a forward car behind a backward one
    // stays, and RemoveHead below relies on this test.
    if (!m_pNextDevice || m_lstChildren.IsEmpty() || car != m_lstChildren.GetHead()) return false;
    if (!(car->GetX() > m_fLength - kEndMargin)) return false;
    // The car leaves this list only after the next device has taken it. On a refusal nothing
    // changes here and a later step tries again.
    if (!m_pNextDevice->AcceptLoadFromPrevious(car)) return false;
    m_lstChildren.RemoveHead();
    AfterDeparture(kLeftAtEnd);
    return true;
}

bool CGLCarTrackBase::HandOverBackward(CGLCar* car) {
    // Only the tail may leave at the start, which RemoveTail below relies on.
    if (!m_pPreviousDevice || m_lstChildren.IsEmpty() || car != m_lstChildren.GetTail()) return false;
    if (!(car->GetX() < kEndMargin)) return false;
    if (!m_pPreviousDevice->AcceptLoadFromNext(car)) return false;
    m_lstChildren.RemoveTail();
    AfterDeparture(kLeftAtStart);
    return true;
}

// ---- Sections and the waiting car ----------------------------------------------------------------

void* CGLCarTrackBase::GetConnectionName(CString name) {
    return FindAttachedSection(name, m_pInputSection, m_pOutputSection);
}

int CGLCarTrackBase::AddOutputSection(CGLElement* section) { return AttachOutputSectionTo(m_pOutputSection, section); }

int CGLCarTrackBase::AddInputSection(CGLElement* section) { return AttachInputSectionTo(m_pInputSection, section); }

CGLCar* CGLCarTrackBase::FindStoppedCar() {
    // Searches from the head, so of several stopped cars the one nearest the end is chosen.
    // GetDestination, NotifyStatusChanged and IsStopped share this choice.
    for (CObject* o : m_lstChildren)
        if (CarAt(o)->IsStopped()) return CarAt(o);
    return nullptr;
}

CString CGLCarTrackBase::GetDestination() {
    CGLCar* car = FindStoppedCar();
    return car ? car->GetDestination() : CString();
}

int CGLCarTrackBase::NotifyStatusChanged(CGLElement* load, CGLElement* source) {
    CGLCar* car = FindStoppedCar();
    if (!car || !load) return 0;
    // The load is turned by the source's rotation plus a quarter turn: 0 with a source at 90 gives
    // 180. OnStatusChanged passes no source, which counts as 0. Without a stopped car the load is
    // left unturned.
    load->SetYRotation(load->GetYRotation() + (source ? source->GetYRotation() : 0.0f) + 90.0f);
    car->AcceptLoad(load);
    return 1;
}

// ---- Life cycle ----------------------------------------------------------------------------------

BOOL CGLCarTrackBase::Reset() {
    WakeUp();
    // Queued destinations are dropped, while the cars stay on the track and the state is chosen
    // again from their directions.
    m_lstDestinationQueue.RemoveAll();
    int forward = 0, backward = 0;
    for (CObject* o : m_lstChildren) (CarAt(o)->GetDirection() ? forward : backward)++;
    const int count = forward + backward;
    if (count == 0) SetOccupancyById(kEmpty);
    else if (count == 1) SetOccupancyById(forward ? kOneForward : kOneBackward);
    else if (forward && backward) SetOccupancyById(kMixed);
    else SetOccupancyById(forward ? kAllForward : kAllBackward);
    return 1;
}

void CGLCarTrackBase::RemoveReference(CGLElement* element) {
    if (POSITION pos = element ? m_lstChildren.Find(element) : nullptr) {
        // If both directions remain after the removal, no event fires and the state stays mixed.
        if (GetOccupancyId() == kMixed) {
            --m_nCarCount;
            m_lstChildren.RemoveAt(pos);
            int forward = 0, backward = 0;
            for (CObject* o : m_lstChildren) (CarAt(o)->GetDirection() ? forward : backward)++;
            if (forward && !backward) FireOccupancy(kMixedOnlyForward);
            else if (!forward) FireOccupancy(kMixedOnlyBackward);
        } else {
            // Decided before RemoveAt, while the car can still be compared with the ends. The tail
            // is tested first, so a sole car counts as leaving at the start.
            const int event = element == m_lstChildren.GetTail() ? kLeftAtStart
                              : element == m_lstChildren.GetHead() ? kLeftAtEnd
                                                                   : kLeftMiddle;
            m_lstChildren.RemoveAt(pos);
            FireOccupancy(event);
        }
    }
    // Can follow an event fired above: when one forward and one backward car lose the backward
    // one, kMixedOnlyForward fires first and then kOneLeft.
    if (m_nCarCount == 1) FireOccupancy(kOneLeft);
    // The sections are referred to by plain pointers, so a removed one has to be forgotten here.
    if (element && element == m_pInputSection) m_pInputSection = nullptr;
    if (element && element == m_pOutputSection) m_pOutputSection = nullptr;
    CGLElement::RemoveReference(element);
}

void CGLCarTrackBase::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CGLElement::DropDeletedReferences(tracker);
    if (m_pInputSection && tracker.WasDestroyed(m_pInputSection)) m_pInputSection = nullptr;
    if (m_pOutputSection && tracker.WasDestroyed(m_pOutputSection)) m_pOutputSection = nullptr;
}

void CGLCarTrackBase::DropStaleConnections() {
    CGLElement::DropStaleConnections();
    DropStaleSections(m_pDocument, m_pInputSection, m_pOutputSection);
}

BOOL CGLCarTrackBase::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                       CElementSnapshot* snapshot) {
    if (kind == 1 && subIndex == 0) {
        // Takes the index that GetConnectionKind reports, counted from the head, so the car
        // regains its place in the order of x. An index past the last car, such as 2 with two cars
        // present, puts it at the tail.
        POSITION pos = m_lstChildren.FindIndex(index);
        if (pos) m_lstChildren.InsertBefore(pos, child);
        else m_lstChildren.AddTail(child);
        // Taken from the list instead of being incremented, so count and list agree before the
        // state is recomputed.
        m_nCarCount = m_lstChildren.GetCount();
        // Only the occupancy follows the car put back; the destinations queued for the track stay.
        RecomputeOccupancy(m_nCarCount);
        return 1;
    }
    if (kind == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    return 0;
}

BOOL CGLCarTrackBase::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                        double* value, CElementSnapshot* snapshot) {
    int i = 0;
    for (CObject* o : m_lstChildren) {
        // For a car, owner and value are left unwritten; kind 1 with sub-index 0 is the pair that
        // NotifyConnection recognises.
        if (o == child) {
            *kind = 1;
            *subIndex = 0;
            *index = i;
            return 1;
        }
        ++i;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    // Not found is -1, which is nonzero, so a caller has to compare with 1 and not test for truth.
    return -1;
}

bool CGLCarTrackBase::GetExitInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return false;
}

BOOL CGLCarTrackBase::GetConnectionPoint(int index, float* x, float* y, float* z) {
    if (index != 0) return 0;
    *x = m_fWorldStart[0];
    *y = m_fWorldStart[1];
    *z = m_fWorldStart[2];
    return 1;
}

BOOL CGLCarTrackBase::GetPositionFor(int kind, float* x, float* y, float* z) {
    // Uses position and rotation, not the stored world end, so it does not depend on a drawing. z
    // falls as the angle grows: length 10 at 90 degrees from the origin ends at about x = 0, z =
    // -10.
    if (kind != 0) return CGLElement::GetPositionFor(kind, x, y, z);
    // The end of the centre line at the track's height, from the placement.
    const double t = m_fRotationY * 3.141592654 / 180.0;
    *x = float(m_fPositionX + m_fLength * std::cos(t));
    *y = m_fPositionY + m_fHeight;
    *z = float(m_fPositionZ - m_fLength * std::sin(t));
    return 1;
}

void CGLCarTrackBase::SelectHeldObjects() {
    SelectCarsAndSections(m_pDocument, {&m_lstChildren}, m_pLoad, m_pInputSection, m_pOutputSection);
}

void CGLCarTrackBase::GetContextMenu(DrawingView*, int, int) { ShowElementContextMenu(kCarTrackPopup); }

void CGLCarTrackBase::ApplyTrackSpeedToCars() {
    for (CObject* o : m_lstChildren) CarAt(o)->SetSpeed(m_nObeyTrackSpeed ? m_fTrackSpeed : CarAt(o)->GetOwnSpeed());
}

float CGLCarTrackBase::GetDimensionForKind(int kind, int which) {
    if (which == 0) {
        if (kind == 1 || kind == 9) return m_fWidth;
        if (kind == 2 || kind == 3) return 0.05f;
        if (kind == 10) return 10.0f;
    } else if (which == 1) {
        if (kind == 1 || kind == 9) return 50.0f;
        if (kind == 2) return m_fLength;
        if (kind == 3) return 10.0f;
        if (kind == 10) return 180.0f;
    }
    // Kinds and selectors without a value above fall through to the base class.
    return CGLElement::GetDimensionForKind(kind, which);
}

int CGLCarTrackBase::ComputeCurve(int useAngle, float angle, float* endX, float* endZ, float startX, float startZ) {
    *endX = startX;
    *endZ = startZ;
    // Without an angle the end stays equal to the start. With 90 degrees, length 10 and start (5,
    // 5), the end is about (5, -5).
    if (useAngle) {
        const float a = angle * 3.141592f / 180.0f;
        *endX = startX + std::cos(a) * m_fLength;
        *endZ = startZ - std::sin(a) * m_fLength;
    }
    // A grouped track only reports its end. An ungrouped one is also moved to the start point and
    // turned to the angle, whether or not useAngle is set.
    if (!IsGrouped()) {
        SetPosition(startX, GetY(), startZ);
        SetYRotation(angle);
    }
    return 0;
}
