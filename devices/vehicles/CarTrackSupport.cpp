/*
 * Supplies the pieces a car track is built from: a state table that follows how many cars it holds
 * and which way they head, the handling of its attached sections, and the set-up and routing of
 * entering cars. The state and the car count belong to the caller, which passes the count's
 * address with the events that change it. An empty car gets its destination through the AGV
 * controller linked to the input section, and can then be routed to the section of that name.
 */
#include "devices/vehicles/CarTrackSupport.h"

#include "core/ElementRoutines.h"
#include "core/LinkInfo.h"
#include "core/ModelCheck.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"

namespace {

// The event argument must point to the int that holds the car count; neither action tests it for
// null.
void CountUp(CStateTable*, void* count) { ++*static_cast<int*>(count); }
void CountDown(CStateTable*, void* count) { --*static_cast<int*>(count); }

// These values index the states array, and a state's id is first plus its index. Reordering them
// would change the ids that model files store.
enum : int { kEmpty = 0, kOneForward, kOneBackward, kAllForward, kAllBackward, kMixed };
enum : int {
    kEnterForward = 0, kEnterBackward, kLeftAtStart, kLeftAtEnd, kLeftMiddle, kOneLeft,
    kSingleReversed, kForwardConvoyReversed, kBackwardConvoyReversed, kMixedOnlyForward, kMixedOnlyBackward
};

}  // namespace

void BuildCarOccupancyStates(std::unique_ptr<CStateTable>* states, int first) {
    // All six states must exist before any transition is added, because each transition keeps a
    // raw pointer to its target state.
    for (int i = 0; i < 6; ++i) states[i] = std::make_unique<CarOccupancyState>(first + i);
    auto on = [states](int from, int event, int to, StateAction action) {
        states[from]->m_table.Add(event, states[to].get(), action);
    };
    on(kEmpty, kEnterForward, kOneForward, CountUp);
    on(kEmpty, kEnterBackward, kOneBackward, CountUp);
    for (int single : {kOneForward, kOneBackward}) {
        const bool forward = single == kOneForward;
        on(single, kEnterForward, forward ? kAllForward : kMixed, CountUp);
        on(single, kEnterBackward, forward ? kMixed : kAllBackward, CountUp);
        for (int leave : {kLeftAtStart, kLeftAtEnd, kLeftMiddle}) on(single, leave, kEmpty, CountDown);
        on(single, kSingleReversed, forward ? kOneBackward : kOneForward, nullptr);
    }
    for (int convoy : {kAllForward, kAllBackward}) {
        const bool forward = convoy == kAllForward;
        on(convoy, kEnterForward, forward ? kAllForward : kMixed, CountUp);
        on(convoy, kEnterBackward, forward ? kMixed : kAllBackward, CountUp);
        // A departure lowers the count but keeps the convoy state, even when one car remains. The
        // separate kOneLeft event then makes it a single: with two forward cars, a departure gives
        // count 1 in kAllForward, and kOneLeft moves on to kOneForward without counting again.
        for (int leave : {kLeftAtStart, kLeftAtEnd, kLeftMiddle}) on(convoy, leave, convoy, CountDown);
        on(convoy, kOneLeft, forward ? kOneForward : kOneBackward, nullptr);
        // A reversed convoy flips as a whole under kSingleReversed, whereas the convoy events on
        // the next line lead to mixed traffic. None of them changes the count.
        on(convoy, kSingleReversed, forward ? kAllBackward : kAllForward, nullptr);
        on(convoy, forward ? kForwardConvoyReversed : kBackwardConvoyReversed, kMixed, nullptr);
    }
    on(kMixed, kEnterForward, kMixed, CountUp);
    on(kMixed, kEnterBackward, kMixed, CountUp);
    on(kMixed, kMixedOnlyForward, kAllForward, nullptr);
    on(kMixed, kMixedOnlyBackward, kAllBackward, nullptr);
}

float VelocityAlongTrack(CGLCar* car) {
    const float speed = car->GetSpeed();
    if (!DynamicDownCast<CGLTray>(car)) return speed;
    // A tray with speed 2 and direction 0 yields -2; with a nonzero direction it yields 2.
    return car->GetDirection() ? speed : -speed;
}

CGLElement* FindAttachedSection(const CString& name, CGLInputSection* input, CGLOutputSection* output) {
    if (input && input->GetName() == name) return input;
    if (output && output->GetName() == name) return output;
    return nullptr;
}

int AttachInputSectionTo(CGLInputSection*& slot, CGLElement* section) {
    auto* input = DynamicDownCast<CGLInputSection>(section);
    // An occupied slot is never replaced, so a second input section is refused with 0 and the
    // first stays attached.
    if (slot || !input) return 0;
    slot = input;
    return 1;
}

int AttachOutputSectionTo(CGLOutputSection*& slot, CGLElement* section) {
    auto* output = DynamicDownCast<CGLOutputSection>(section);
    if (slot || !output) return 0;
    slot = output;
    output->SetProcessTime(0.0f);
    return 1;
}

CGLOutputSection* ReadAttachedOutputSection(CArchive& ar) {
    auto* output = ar.ReadObjectOf<CGLOutputSection>();
    if (output) output->SetProcessTime(0.0f);
    return output;
}

CGLAGVcontroller* FindAGVControllerOf(CGLInputSection* section) {
    if (!section) return nullptr;
    for (CObject* o : section->GetControlLinks2()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* controller = DynamicDownCast<CGLAGVcontroller>(link->m_pElement)) return controller;
    }
    return nullptr;
}

void HandOutAGVDestination(CGLInputSection* section, CStringList& queue, CGLCar* car) {
    CGLAGVcontroller* controller = FindAGVControllerOf(section);
    CGLElement* load = section ? section->GetSecondHeldLoad() : nullptr;
    // TakeWork must come last, because it moves the work to the transit list when it succeeds.
    // Testing the car and the queue first keeps a work from being taken with no destination to
    // hand out. It also refuses a null load, so load can be used below.
    if (!controller || !car || queue.IsEmpty() || !controller->TakeWork(load)) return;
    car->SetDestinationName(queue.RemoveHead());
    load->SetAGVRequestFlags(load->GetAGVRequestFlags() | CGLAGVcontroller::kClaimedFlag);
}

void PrepareEnteringCar(CGLCar* car, CGLElement* track, float x, int obeyTrackSpeed, float trackSpeed) {
    car->SetStopped(0);
    car->SetXZ(x, 0.0f);
    car->SetParent(track);
    car->SetStatusValue(0);
    car->SetSpeed(obeyTrackSpeed ? trackSpeed : car->GetOwnSpeed());
}

bool RouteCarToNamedSection(CGLCar* car, CGLElement* section, CGLOutputSection* output) {
    if (!section) return false;
    // The answer is still true for an occupied output section, since a section was named, but the
    // car gets no target and no transfer event.
    if (section == output && output->IsOccupied()) return true;
    car->SetUserValue1(section->GetX());
    car->FireTransfer(CGLCar::kGoToSection);
    car->SetStopRequest(1);
    return true;
}

void RemoveCarsAndSections(CKorvexDoc* doc, std::initializer_list<CObList*> cars, CGLElement* input,
                           CGLElement* output, CGLElement* load) {
    CObList all{10};
    for (CObList* list : cars) {
        // The cars are gathered into one list and the track's own lists emptied before the
        // removal, so those lists keep no pointers to removed cars.
        all.AddTail(*list);
        list->RemoveAll();
    }
    RemoveListedElements(doc, all, TRUE);
    if (input) RemoveElementFromDocument(doc, input);
    if (output) RemoveElementFromDocument(doc, output);
    if (load) RemoveElementFromDocument(doc, load);
}

void SelectCarsAndSections(CKorvexDoc* doc, std::initializer_list<CObList*> cars, CGLElement* load,
                           CGLElement* input, CGLElement* output) {
    if (!doc) return;
    for (CObList* list : cars)
        for (CObject* o : *list) SelectElementAndContents(doc, static_cast<CGLElement*>(o));
    for (CGLElement* e : {load, input, output})
        if (e) SelectElementAndContents(doc, e);
}

void DropStaleSections(CKorvexDoc* doc, CGLInputSection*& input, CGLOutputSection*& output) {
    if (!doc) return;
    // A nonzero answer means the section is to be forgotten. The slots are references, so the
    // caller's own pointers become null.
    if (CheckElementInModel(doc, input)) input = nullptr;
    if (CheckElementInModel(doc, output)) output = nullptr;
}
