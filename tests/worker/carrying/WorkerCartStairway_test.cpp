// The worker on stairways, at picking locations, with carts and folding containers, asking server
// stocks and next devices and confirming a pallet's location code: run through the worker's real
// dispatcher and keyword tables with the real device and load classes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "custom/ferrow/GLFerrowKarioki.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/LocationInputDlg.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ObListObject.h"
#include "logic/GLPickupCheckDevice.h"
#include "logic/GLRoundRobinDeliveryDevice.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/GLStraightStairway.h"
#include "worker/WorkerTestSupport.h"

namespace {

// 0.0625 is 1/16, which binary floating point holds exactly, so summing sub-steps of this length
// adds no rounding error of its own.
constexpr float kSubStep = 0.0625f;

// Adds builders for the devices these tests need, and two ways to see a failure. Some instructions
// fail with a message box and stop the run; others only log a CMD_UNDEFINED event and let it go
// on. DispatchFails sees the first kind, CommandErrors the second, so a test that expects a logged
// error also expects DispatchFails to be false.
class CartStairwayTest : public WorkerRunFixture {
protected:
    // For elements whose constructor takes neither name nor document. Both are set before Add is
    // called, and the name is what an instruction's "Device" value refers to.
    template <class E>
    E* AddNamed(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    CGLCart* AddCart(const char* name = "CART", float x = 5.0f, float z = 0.0f) {
        auto* cart = new CGLCart(x, 0.0f, z, name, ++number, &doc);
        doc.AddElement(cart, TRUE);
        return cart;
    }
    // The place is fixed at (2, 0, 2), so two conveyors made here would stand on one spot; the
    // tests below add at most one each.
    CGLConveyer* AddConveyor(const char* name = "CV") {
        auto* conveyor = new CGLConveyer(2.0f, 0.0f, 2.0f, name, ++number, &doc);
        doc.AddElement(conveyor, TRUE);
        return conveyor;
    }
    // Dispatches the queue once; whether a failure was reported (the run stopped with a message).
    bool DispatchFails(CGLInstructionListMan* w) {
        // Messages of earlier dispatches are dropped first, so that the result speaks for this
        // dispatch alone.
        boxes.clear();
        w->DispatchNextInstruction(1.0f);
        return !boxes.empty();
    }
    // The count runs from the start of the test and is never reset, so callers take it before a
    // dispatch and compare with it afterwards.
    size_t CommandErrors() { return EventsOfKind("CMD_UNDEFINED").size(); }
    // A variable that was never set reads as an empty text, which the tests use to show that an
    // instruction left it alone.
    std::string Var(CGLInstructionListMan* w, const char* name) { return w->GetParameters().GetValue(name).str(); }
    template <class F>
    bool TickUntil(F done, int limit = 4000) {
        // The condition is checked before each tick, so the document stops in the very state that
        // met it and the caller can examine that moment.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            doc.Tick(0.0);
        }
        // One more look after the last tick, so that a condition met by exactly that tick still
        // counts.
        return done();
    }
};

// ---- The stairway leg -------------------------------------------------------------------------------

TEST_F(CartStairwayTest, AStairwayLegFailsForABadFloorOrDeviceAndOtherwiseWalksAndClimbs) {
    // The default stairway, its lower exit (left of the lower landing) at (3, 0, 4) and its upper
    // exit at (8.2, 3, 4).
    auto* stairway = AddNamed(new CGLStraightStairway, "ST");
    // The exits lie 2.6 to either side of this position in x and 1.2 back in z: 5.6 - 2.6 = 3 and
    // 5.6 + 2.6 = 8.2, with 5.2 - 1.2 = 4 for both.
    stairway->SetPosition(5.6f, 0.0f, 5.2f);
    AddConveyor("CV");
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetSpeed(1.0f);

    struct Case {
        const char* device;
        // Floors in instructions count from 1, so "0" lies below the first floor and "99" is not
        // one the stairway joins. In the other two rows the floor is good and the device is wrong:
        // a conveyor, then a name nobody has.
        const char* floor;
    } const failing[] = {{"ST", "0"}, {"CV", "2"}, {"NONE", "2"}, {"ST", "99"}};
    for (const Case& c : failing) {
        SCOPED_TRACE(std::string(c.device) + " floor " + c.floor);
        const size_t before = CommandErrors();
        Queue(w, "GOTO_FLOOR_THROUGH_STAIRWAY", {{"Device", c.device}, {"Floor", c.floor}});
        EXPECT_FALSE(DispatchFails(w));  // the run goes on
        ASSERT_EQ(CommandErrors(), before + 1);
        EXPECT_EQ(EventsOfKind("CMD_UNDEFINED").back().text, "Command error [GOTO_FLOOR_THROUGH_STAIRWAY].");
        // State 0 is the idle worker: a rejected leg must not leave a half-started walk behind.
        EXPECT_EQ(w->m_nState, 0);
    }

    // The cases above called the dispatcher directly; from here the ticks of the document dispatch
    // the queue and move the worker.
    StartRun(kSubStep);
    const size_t before = CommandErrors();
    Queue(w, "GOTO_FLOOR_THROUGH_STAIRWAY", {{"Device", "ST"}, {"Floor", "2"}});
    // The small limit makes sure that the instruction is taken up almost at once; the walk itself
    // gets the default limit further down.
    ASSERT_TRUE(TickUntil([&] { return w->m_nState != 0; }, 3));
    EXPECT_EQ(CommandErrors(), before);
    // The leg passes through three states: 2 while walking to the lower exit, 24 while climbing,
    // and 0 again when it is done.
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_strTargetName, "ST");
    // The instruction's floor 2 is stored as index 1, the same zero-based count that GetFloor
    // returns.
    EXPECT_EQ(w->m_nClimbFloor, 1);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), 3.0f, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(w->m_fTargetX, 3.0f);
    EXPECT_FLOAT_EQ(w->m_fTargetZ, 4.0f);
    ASSERT_TRUE(TickUntil([&] { return w->m_nState == 24; }));
    // The floor does not change when the climb begins; until the worker is up it still belongs to
    // the lower one.
    EXPECT_EQ(w->GetFloor(), 0);
    ASSERT_TRUE(TickUntil([&] { return w->m_nState == 0; }));
    EXPECT_EQ(w->GetFloor(), 1);
    // The tolerance is wider than for the target above, because this position is the outcome of a
    // walk and a climb and not a stored value.
    EXPECT_NEAR(w->GetX(), 8.2f, 1e-3);
    EXPECT_NEAR(w->GetY(), 3.0f, 1e-3);
    EXPECT_NEAR(w->GetZ(), 4.0f, 1e-3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CartStairwayTest, AStairwayLeadsDownFromItsUpperFloorAndJoinsOnlyItsTwoFloors) {
    // From floor 2 (height 3) to floor 3 (height 6).
    auto* stairway = AddNamed(new CGLStraightStairway, "ST");
    // The index is zero-based, so 1 means floor 2, and the height of 3 in the next line has to fit
    // it.
    stairway->SetFloor(1);
    stairway->SetPosition(0.0f, 3.0f, 0.0f);
    // GetClimbRoute fills this list with allocated points that the caller must delete, as the loop
    // at the end does.
    CListT<CXYZPointForClimb*> points{10};
    float x = 0, y = 0, z = 0;
    // Start and goal are the same floor, so there is no route: the result is 0 and the list stays
    // empty.
    EXPECT_EQ(stairway->GetClimbRoute(1, 1, points, 1.0f, &x, &y, &z), 0);
    // Floor 1 is reached at the same (lower) end as floor 2: nothing to climb.
    EXPECT_EQ(stairway->GetClimbRoute(0, 1, points, 1.0f, &x, &y, &z), 0);
    EXPECT_TRUE(points.IsEmpty());
    // Down from floor 3 to floor 2: from beside the upper landing to beside the lower one.
    ASSERT_EQ(stairway->GetClimbRoute(2, 1, points, 1.0f, &x, &y, &z), 1);
    // x, y and z return where the climb begins. With the stairway at the origin this is the plain
    // offset of the upper exit: 2.6 across, -1.2 back, at height 3 + 3 = 6.
    EXPECT_FLOAT_EQ(x, 2.6f);
    EXPECT_FLOAT_EQ(y, 6.0f);
    EXPECT_FLOAT_EQ(z, -1.2f);
    // The list is in walking order, so its tail is the end of the climb: the lower exit at x -2.6
    // and height 3.
    ASSERT_EQ(points.GetCount(), 6);
    EXPECT_FLOAT_EQ(float(points.GetTail()->m_dX), -2.6f);
    EXPECT_FLOAT_EQ(float(points.GetTail()->m_dY), 3.0f);
    while (!points.IsEmpty()) delete points.RemoveHead();
}

// ---- Picking walks ----------------------------------------------------------------------------------

TEST_F(CartStairwayTest, PickingWalksCheckTheHandStoreTheirVariablesAndStartTheWalk) {
    AddConveyor("CV");
    CGLInstructionListMan* w = AddWorker("W1");
    // The hand is filled on purpose: the first walk below demands an empty one and fails, while
    // the other two start with the container held.
    w->TakeIntoHand(AddLoad<CGLOricon>("O1"), 1);

    Queue(w, "PICKUP_LOCATION_WITH_PICKING_INFO", {{"Location", "01-02-03"}, {"Device", "CV"}, {"PickingInfo", "@p"}});
    const size_t before = CommandErrors();
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(CommandErrors(), before + 1);
    EXPECT_EQ(w->m_nState, 0);

    // The device can also be given through a variable: "@dev" has to be resolved to CV before the
    // device is looked up.
    w->GetParameters().SetString("@dev", "CV");
    Queue(w, "PICKUP_PRODUCTS_FROM_LOCATION_TO_ORICON",
          {{"Location", "01-02-03"}, {"Device", "@dev"}, {"PickingInfoList", "@l"}, {"ResultList", "@r"}});
    EXPECT_FALSE(DispatchFails(w));
    // Still one more than at the start, from the first walk, so this one added no error.
    EXPECT_EQ(CommandErrors(), before + 1);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_strTargetName, "CV");
    // The worker keeps the names of the list variables, not their contents, for use after the walk
    // has started.
    EXPECT_EQ(w->m_strPickingInfoListVar, "@l");
    EXPECT_EQ(w->m_strPickingResultListVar, "@r");
    // The container walk leaves the result variable without an object at this point; the pallet
    // walk below puts an empty list there as soon as it starts.
    EXPECT_FALSE(w->GetParameters().IsObject("@r"));
    // Nothing ticks in this test, so the started walk would never end. Clearing the state and the
    // command by hand makes the worker idle for the next keyword.
    w->m_nState = 0;
    w->m_strCommand.Empty();

    Queue(w, "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET",
          {{"Location", "01-02-03"}, {"Device", "CV"}, {"PickingInfoList", "@l"}, {"ResultList", "@r"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(w->m_nState, 2);
    // The cast gives null both for a missing object and for one of another class, so the assertion
    // covers both before the list is read.
    auto* results = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@r"));
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->m_objects.IsEmpty());
}

TEST_F(CartStairwayTest, APickingWalkToAnotherFloorGoesOverTheStairwayFirstWithoutAnError) {
    AddNamed(new CGLStraightStairway, "ST");
    CGLConveyer* conveyor = AddConveyor("CV");
    // Index 1 is the second floor, the "2" of the way added below, while the worker stands on the
    // first.
    conveyor->SetFloor(1);
    CGLInstructionListMan* w = AddWorker("W1");
    AddFloorWay(w, "ST", "1", "2");
    for (const char* keyword : {"PICKUP_LOCATION_WITH_PICKING_INFO", "PICKUP_PRODUCTS_FROM_LOCATION_TO_ORICON",
                                "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET"}) {
        SCOPED_TRACE(keyword);
        w->GetInstructions().RemoveAll();
        Queue(w, keyword, {{"Location", "01-02-03"}, {"Device", "CV"}});
        const size_t before = CommandErrors();
        EXPECT_FALSE(DispatchFails(w));
        // The picking instruction is not lost: it goes back into the queue behind the stairway
        // leg, so it is tried again once the worker is on the conveyor's floor.
        EXPECT_EQ(QueuedKeywords(w), (std::vector<std::string>{"GOTO_FLOOR_THROUGH_STAIRWAY", keyword}));
        EXPECT_EQ(CommandErrors(), before);
        EXPECT_EQ(w->m_nState, 0);
        // The dispatch marks that a floor change is queued. The leg never runs here, so the mark
        // is cleared by hand before the next keyword has to queue its own.
        w->m_bFloorChangeQueued = 0;
        while (!w->GetInstructions().IsEmpty()) delete w->GetInstructions().RemoveHead();
    }
}

// ---- Carts and folding containers ---------------------------------------------------------------------

TEST_F(CartStairwayTest, AFinishedContainerComesFromTheCartIntoTheHand) {
    CGLCart* cart = AddCart();
    auto* o1 = AddLoad<CGLOricon>("O1");
    auto* o2 = AddLoad<CGLOricon>("O2");
    ASSERT_EQ(cart->AddHeldOricon(o1), 1);
    ASSERT_EQ(cart->AddHeldOricon(o2), 1);
    // The sums start at 6 and 60, so the zeros checked below can only come from the pickup, which
    // places the container at the worker's own origin.
    o2->SetPosition(1, 2, 3);
    o2->SetRotation(10, 20, 30);
    CGLInstructionListMan* w = AddWorker("W1");

    Queue(w, "PICKUP_PICKING_COMPLETE_ORICON_FROM_CART", {{"Device", "CART"}, {"Status", "@s"}});
    EXPECT_FALSE(DispatchFails(w));
    // The cart gives the container that was added last, so O1 is the one that stays behind.
    EXPECT_EQ(w->GetLoad(), o2);
    EXPECT_EQ(o2->GetParent(), w);
    EXPECT_EQ(o2->IsDrawable(), 0);
    EXPECT_EQ(o2->GetX() + o2->GetY() + o2->GetZ(), 0.0f);
    EXPECT_EQ(o2->GetXRotation() + o2->GetYRotation() + o2->GetZRotation(), 0.0f);
    EXPECT_EQ(Var(w, "@s"), "TRUE");
    EXPECT_EQ(cart->GetChildList2()->GetCount(), 1);

    // Carrying something: the instruction fails and the cart keeps its container.
    const size_t before = CommandErrors();
    // The worker still holds O2. A full hand is a logged command error for this keyword, not a
    // message that stops the run.
    Queue(w, "PICKUP_PICKING_COMPLETE_ORICON_FROM_CART", {{"Device", "CART"}, {"Status", "@s"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(CommandErrors(), before + 1);
    EXPECT_EQ(cart->GetChildList2()->GetCount(), 1);

    // An empty cart: FALSE, and the instruction succeeds.
    CGLCart* empty = AddCart("EMPTY");
    // A second worker is needed because the first still has its hand full and would fail before
    // the cart was looked at.
    CGLInstructionListMan* w2 = AddWorker("W2");
    Queue(w2, "PICKUP_PICKING_COMPLETE_ORICON_FROM_CART", {{"Device", "EMPTY"}, {"Status", "@s"}});
    EXPECT_FALSE(DispatchFails(w2));
    EXPECT_EQ(CommandErrors(), before + 1);
    EXPECT_EQ(Var(w2, "@s"), "FALSE");
    EXPECT_EQ(w2->GetLoad(), nullptr);
    (void)empty;
}

TEST_F(CartStairwayTest, TheCurrentPickingContainerComesFromTheCartOrElseTheLastHeldOne) {
    CGLCart* cart = AddCart();
    auto* o1 = AddLoad<CGLOricon>("O1");
    auto* o2 = AddLoad<CGLOricon>("O2");
    auto* current = AddLoad<CGLOricon>("OC");
    cart->AddHeldOricon(o1);
    cart->AddHeldOricon(o2);
    // The current picking container sits in a slot of its own, apart from the held ones, and is
    // therefore not part of the list's count.
    cart->SetSingleOricon(current);

    struct Case {
        // The expected order is the slot first and then the held list from its tail: OC, O2, O1.
        CGLElement* expected;
    } const cases[] = {{current}, {o2}, {o1}};
    int n = 0;
    for (const Case& c : cases) {
        // Each round takes a new worker, since the one before keeps its container and a full hand
        // makes the instruction fail.
        CGLInstructionListMan* w = AddWorker(("W" + std::to_string(++n)).c_str());
        Queue(w, "PICKUP_CURRENT_PICKING_ORICON_FROM_CART", {{"Device", "CART"}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(w->GetLoad(), c.expected);
        EXPECT_EQ(c.expected->GetParent(), w);
    }
    // None left, or carrying something, or no cart: the instruction fails.
    CGLInstructionListMan* w = AddWorker("W9");
    // Unlike the pickup of a finished container, which answers FALSE for an empty cart, this one
    // stops the run with a message.
    Queue(w, "PICKUP_CURRENT_PICKING_ORICON_FROM_CART", {{"Device", "CART"}});
    EXPECT_TRUE(DispatchFails(w));
    AddConveyor("CV");
    Queue(w, "PICKUP_CURRENT_PICKING_ORICON_FROM_CART", {{"Device", "CV"}});
    EXPECT_TRUE(DispatchFails(w));
    // The cart gets a container again, so that only the full hand can be the reason for the
    // failure that follows.
    cart->AddHeldOricon(o1);
    w->TakeIntoHand(AddLoad<CGLBoxOfCarton>("C1"), 1);
    Queue(w, "PICKUP_CURRENT_PICKING_ORICON_FROM_CART", {{"Device", "CART"}});
    EXPECT_TRUE(DispatchFails(w));
    EXPECT_EQ(cart->GetChildList2()->GetCount(), 1);
}

// What the cart refuses stays with the worker, is logged, and the script goes on.
TEST_F(CartStairwayTest, ContainersGoToTheCartAndWhatTheCartRefusesStaysWithTheWorker) {
    CGLCart* cart = AddCart();
    CGLInstructionListMan* w = AddWorker();
    auto* full = AddLoad<CGLOricon>("OF");
    w->TakeIntoHand(full, 1);
    Queue(w, "DELIVER_FULL_ORICON_TO_CART", {{"Device", "CART"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(w->GetLoad(), nullptr);
    // A full container goes to the cart's held list; the current picking container below goes to
    // the single slot that GetLoad returns.
    ASSERT_EQ(cart->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(cart->GetChildList2()->GetTail(), full);

    // The current picking container, from the head of the first carried list; a second one is
    // refused while the first is set and goes back to the head of the list.
    auto* c1 = AddLoad<CGLOricon>("OC1");
    auto* c2 = AddLoad<CGLOricon>("OC2");
    w->GetChildList()->AddTail(c1);
    w->GetChildList()->AddTail(c2);
    Queue(w, "DELIVER_CURRENT_PICKING_ORICON_TO_CART", {{"Device", "CART"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(cart->GetLoad(), c1);
    const size_t logged = EventsOfKind("MAN_CMD").size();
    Queue(w, "DELIVER_CURRENT_PICKING_ORICON_TO_CART", {{"Device", "CART"}});
    // This instruction is a marker: finding it alone in the queue afterwards shows that the
    // refused delivery was used up and not put back, and that the rest of the script was kept.
    Queue(w, "NEXT");
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(cart->GetLoad(), c1);
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), c2);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"NEXT"});  // the script goes on
    std::vector<WorkerEvent> events = EventsOfKind("MAN_CMD");
    ASSERT_EQ(events.size(), logged + 1);
    EXPECT_EQ(events.back().text, " DELIVER_CURRENT_PICKING_ORICON_TO_CART OC2 refused by CART.");
    // The list is emptied so that the carton taken next is the only thing the worker can offer.
    w->GetChildList()->RemoveAll();
    // RemoveHead only unlinks the message, so the caller has to delete it.
    delete static_cast<CMessage*>(w->GetInstructions().RemoveHead());

    // A carton in hand: the cart refuses it; it stays in the hand and the run goes on.
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
    w->TakeIntoHand(carton, 1);
    Queue(w, "DELIVER_FULL_ORICON_TO_CART", {{"Device", "CART"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(w->GetLoad(), carton);
    EXPECT_EQ(carton->GetParent(), w);
    EXPECT_EQ(cart->GetChildList2()->GetCount(), 1);
    events = EventsOfKind("MAN_CMD");
    // Two more than at the start: one line for OC2 and one for the carton.
    ASSERT_EQ(events.size(), logged + 2);
    EXPECT_EQ(events.back().text, " DELIVER_FULL_ORICON_TO_CART CARTON refused by CART.");

    // Nothing carried, or no cart: fails.
    w->SetLoad(nullptr);
    Queue(w, "DELIVER_FULL_ORICON_TO_CART", {{"Device", "CART"}});
    EXPECT_TRUE(DispatchFails(w));
    // The carton is back in the hand, so this time the missing cart alone causes the failure.
    w->TakeIntoHand(carton, 1);
    Queue(w, "DELIVER_FULL_ORICON_TO_CART", {{"Device", "NONE"}});
    EXPECT_TRUE(DispatchFails(w));
    EXPECT_EQ(w->GetLoad(), carton);
}

// A container the cart refuses goes back to the head of the carried list it was taken from, so
// that the next delivery offers it again.
TEST_F(CartStairwayTest, AContainerTheCartRefusesGoesBackIntoTheListItCameFrom) {
    CGLCart* cart = AddCart();
    CGLInstructionListMan* w = AddWorker();
    auto* current = AddLoad<CGLOricon>("OC0");
    // With the slot taken from the start, the cart has to refuse every delivery of a current
    // picking container in this test.
    ASSERT_TRUE(cart->SetSingleOricon(current));
    auto* first = AddLoad<CGLOricon>("OC1");
    auto* second = AddLoad<CGLOricon>("OC2");
    auto* after = AddLoad<CGLOricon>("OC3");
    // Putting a load into a list does not set its parent, so that is done here; the check below
    // then shows that the refusal left or restored it.
    for (CGLElement* o : {first, second, after}) o->SetParent(w);
    w->GetChildList()->AddTail(first);
    // The second list goes before the first when the hand is empty: OC2 is offered although OC1 is
    // waiting in the other list.
    w->GetChildList2()->AddTail(second);
    w->GetChildList2()->AddTail(after);
    // The second round proves the place in the list: had OC2 gone to the tail after the first
    // refusal, OC3 would be offered now and the head would differ.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Queue(w, "DELIVER_CURRENT_PICKING_ORICON_TO_CART", {{"Device", "CART"}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(cart->GetLoad(), current);
        ASSERT_EQ(w->GetChildList()->GetCount(), 1);
        EXPECT_EQ(w->GetChildList()->GetHead(), first);
        ASSERT_EQ(w->GetChildList2()->GetCount(), 2);
        EXPECT_EQ(w->GetChildList2()->GetHead(), second);
        EXPECT_EQ(second->GetParent(), w);
        EXPECT_EQ(w->GetCarriedObject(), second);
    }
    EXPECT_EQ(EventsOfKind("MAN_CMD").back().text, " DELIVER_CURRENT_PICKING_ORICON_TO_CART OC2 refused by CART.");
    w->GetChildList()->RemoveAll();
    w->GetChildList2()->RemoveAll();
}

// The current picking container goes to the cart under either spelling of the keyword, its
// "Device" given by name.
TEST_F(CartStairwayTest, TheCurrentPickingContainerGoesToTheCartUnderBothSpellings) {
    for (const char* keyword : {"DELIVER_CURRENT_PICKING_ORICON_TO_CART", "DELIVER_CURRENT_PICKING_ORICON_TO_CARTC"}) {
        SCOPED_TRACE(keyword);
        // Both carts stay in the document, so they need different names. The last letter of the
        // keyword decides: ...CART ends in T and gives CART_T, ...CARTC gives CART_C.
        CGLCart* cart = AddCart(keyword[std::strlen(keyword) - 1] == 'C' ? "CART_C" : "CART_T");
        CGLInstructionListMan* w = AddWorker();
        auto* oricon = AddLoad<CGLOricon>("OC");
        // The container comes from the hand here, where the tests above took it from the carried
        // lists.
        w->TakeIntoHand(oricon, 1);
        const size_t errors = CommandErrors();
        Queue(w, keyword, {{"Device", cart->GetName().c_str()}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(CommandErrors(), errors);
        EXPECT_EQ(cart->GetLoad(), oricon);
        EXPECT_EQ(oricon->GetParent(), cart);
        EXPECT_EQ(w->GetLoad(), nullptr);
    }
}

TEST_F(CartStairwayTest, ACartIsFetchedAtItsSideAndPutDownTurnedFromTheWorker) {
    CGLCart* cart = AddCart("CART", 5.0f, 1.0f);
    // The worker is turned by 30 degrees, so that the cart's angle after it is put down can be
    // told from a fixed one.
    CGLInstructionListMan* w = AddWorker("W1", 0.0f, 0.0f, 30.0f);
    Queue(w, "LOAD_CART", {{"CartDevice", "CART"}});
    EXPECT_FALSE(DispatchFails(w));
    // LOAD_CART only starts the walk to the cart; nothing is in the hand yet.
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_strTargetName, "CART");
    float sx = 0, sy = 0, sz = 0;
    // The walk ends at the cart's side point, while the worker faces another point, so the two are
    // checked separately.
    cart->GetSidePoint(&sx, &sy, &sz);
    EXPECT_NEAR(w->GetGotoAction().GetTargetX(), sx, 1e-4);
    EXPECT_NEAR(w->GetGotoAction().GetTargetZ(), sz, 1e-4);
    // Facing the cart's hand-over point.
    float hx = 0, hy = 0, hz = 0;
    cart->GetPosition(&hx, &hy, &hz);
    EXPECT_FLOAT_EQ(w->m_fTargetX, hx);
    EXPECT_FLOAT_EQ(w->m_fTargetZ, hz);
    // Guards the test itself: if both points were the same, a worker that mixed them up would pass
    // unnoticed.
    EXPECT_FALSE(hx == sx && hz == sz);
    w->m_nState = 0;
    w->m_strCommand.Empty();

    // No such element, or not a cart: a command error, the run goes on.
    AddConveyor("CV");
    for (const char* name : {"NONE", "CV"}) {
        const size_t before = CommandErrors();
        Queue(w, "LOAD_CART", {{"CartDevice", name}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(CommandErrors(), before + 1);
    }

    // Put down: out of the hand, status 1, turned 90 degrees from the worker, its name stored.
    w->TakeIntoHand(cart, 1);
    Queue(w, "UNLOAD_CART", {{"CartDevice", "@c"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(cart->IsDrawable(), 1);
    // The worker's 30 degrees less 90 gives -60.
    EXPECT_FLOAT_EQ(cart->GetYRotation(), -60.0f);
    EXPECT_EQ(Var(w, "@c"), "CART");
    EXPECT_NE(cart->GetParent(), w);

    // Something else carried, or nothing: the instruction fails and the load stays as it was.
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON");
    w->TakeIntoHand(carton, 1);
    // A known status of 0 is set first, so that the check below can tell whether the failed
    // instruction put the carton down after all.
    carton->SetStatusValue(0);
    // Two rounds: first with the carton in the hand, then with the empty hand that the end of the
    // first round leaves.
    for (int carried = 1; carried >= 0; --carried) {
        const size_t before = CommandErrors();
        Queue(w, "UNLOAD_CART", {{"CartDevice", "@x"}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(CommandErrors(), before + 1);
        EXPECT_EQ(Var(w, "@x"), "");
        if (carried) {
            EXPECT_EQ(w->GetLoad(), carton);
            EXPECT_EQ(carton->IsDrawable(), 0);
            w->SetLoad(nullptr);
        }
    }
}

TEST_F(CartStairwayTest, ContentsMoveIntoTheFirstPalletWithTheBarcodeAndRefusedOnesStay) {
    CGLConveyer* conveyor = AddConveyor("CV");
    // The decoy has the wanted barcode and comes first in the list, but it is a carton. A search
    // by barcode alone would stop there and never reach RECEIVER.
    auto* decoy = AddLoad<CGLBoxOfCarton>("DECOY", "B1");
    auto* other = AddLoad<CGLOricon>("OTHER", "B2");
    auto* receiver = AddLoad<CGLOricon>("RECEIVER", "B1");
    for (CGLElement* load : {static_cast<CGLElement*>(decoy), static_cast<CGLElement*>(other),
                             static_cast<CGLElement*>(receiver)}) {
        // Parent and list are two separate links, and a load on a device needs both.
        load->SetParent(conveyor);
        conveyor->GetChildList()->AddTail(load);
    }
    CGLInstructionListMan* w = AddWorker();
    auto* held = AddLoad<CGLOricon>("HELD");
    w->TakeIntoHand(held, 1);
    auto* carton = AddLoad<CGLBoxOfCarton>("C1");
    carton->SetProductCode("P100");
    carton->SetQuantity(3);
    // A load the receiving container does not take, to show that one refusal neither stops the
    // move nor loses the load.
    auto* refused = AddLoad<CPradolPallet>("PP");
    held->GetChildList2()->AddTail(carton);
    held->GetChildList2()->AddTail(refused);

    Queue(w, "MOVE_ORICON_CONTENTS_BY_BARCODE", {{"Device", "CV"}, {"Barcode", "B1"}});
    Queue(w, "WAIT", {{"Seconds", "5"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(w->m_strCommand, "WAIT");  // the next instruction ran in the same sub-step
    // The count is the quantity of the moved carton, so the goods arrived whole and only in the
    // container with the barcode.
    EXPECT_EQ(receiver->GetProductCount("P100"), 3);
    EXPECT_EQ(other->GetProductCount("P100"), 0);
    ASSERT_EQ(held->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(held->GetChildList2()->GetHead(), refused);

    // No load in hand, or no device: fails.
    w->SetLoad(nullptr);
    Queue(w, "MOVE_ORICON_CONTENTS_BY_BARCODE", {{"Device", "CV"}, {"Barcode", "B1"}});
    EXPECT_TRUE(DispatchFails(w));
    w->TakeIntoHand(held, 1);
    Queue(w, "MOVE_ORICON_CONTENTS_BY_BARCODE", {{"Device", "NONE"}, {"Barcode", "B1"}});
    EXPECT_TRUE(DispatchFails(w));
}

// ---- Asks to servers and next devices ------------------------------------------------------------------

TEST_F(CartStairwayTest, AServerAnswerRunsNextWithTheAskingComment) {
    auto* server = AddNamed(new CPradolStock, "PS");
    // This time comes back below as the "Seconds" of the queued wait.
    server->SetWaitSeconds(7.0f);
    // A floor stock without a place for the product: its answer is to wait and ask again.
    server->SetStockForm(CPradolStock::kFormHiraoki);
    CGLInstructionListMan* w = AddWorker();
    auto* pallet = AddLoad<CPradolPallet>("PALLET");
    // The code and the destination have to travel with the repeated ask, where they appear as
    // "Code" and "TrackCode".
    pallet->SetCode("P1");
    pallet->SetDestination("T9");
    w->TakeIntoHand(pallet, 1);
    Queue(w, "ASK_UNLOAD", {{"Server", "PS"}, {"Comment", "c1"}});
    // Stands for the rest of the script: the server's answer must be put in front of it, not
    // behind.
    Queue(w, "GOTO", {{"Device", "PS"}});
    EXPECT_FALSE(DispatchFails(w));
    ASSERT_EQ(QueuedKeywords(w), (std::vector<std::string>{"WAIT", "ASK_UNLOAD", "GOTO"}));
    auto* wait = static_cast<CMessage*>(w->GetInstructions().GetHead());
    // FindIndex counts from 0, so 1 is the second instruction, the repeated ask.
    auto* again = static_cast<CMessage*>(w->GetInstructions().GetAt(w->GetInstructions().FindIndex(1)));
    EXPECT_EQ(wait->GetString("Comment"), "c1");
    EXPECT_FLOAT_EQ(wait->GetFloat("Seconds"), 7.0f);
    EXPECT_EQ(again->GetString("Comment"), "c1");
    // The repeated ask is marked as a retry, which the first one queued above was not.
    EXPECT_EQ(again->GetInt("Retry"), 1);
    EXPECT_EQ(again->GetString("Code"), "P1");
    EXPECT_EQ(again->GetString("TrackCode"), "T9");

    // A carried load that is no customer pallet, or no server: fails.
    while (!w->GetInstructions().IsEmpty()) delete w->GetInstructions().RemoveHead();
    w->SetLoad(nullptr);
    w->TakeIntoHand(AddLoad<CGLBoxOfCarton>("C1"), 1);
    Queue(w, "ASK_DELIVER", {{"Server", "PS"}});
    EXPECT_TRUE(DispatchFails(w));
    // The right pallet is carried again, so only the unknown server can make the next ask fail.
    w->SetLoad(pallet);
    Queue(w, "ASK_DELIVER", {{"Server", "NONE"}});
    EXPECT_TRUE(DispatchFails(w));
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
}

TEST_F(CartStairwayTest, NextDeviceAsksStoreTheAnswerAndWhetherThereWasOne) {
    auto* robin = AddNamed(new CGLRoundRobinDeliveryDevice, "RR");
    auto* check = AddNamed(new CGLPickupCheckDevice, "PC");
    auto* delivery = AddNamed(new CGLElement, "CV1");
    auto* pickup = AddNamed(new CGLElement, "CV2");
    // Each connection is entered on both sides with the same port: as link 1 at the asking device
    // and as link 2 at the device it leads to.
    robin->AddControlLink1(CGLRoundRobinDeliveryDevice::kPort, delivery);
    delivery->AddControlLink2(CGLRoundRobinDeliveryDevice::kPort, robin);
    check->AddControlLink1(CGLPickupCheckDevice::kPort, pickup);
    pickup->AddControlLink2(CGLPickupCheckDevice::kPort, check);
    CGLInstructionListMan* w = AddWorker();
    auto* pallet = AddLoad<CGLPalletOfBara>("BULK");
    w->TakeIntoHand(pallet, 1);
    auto* waiting = AddLoad<CGLBoxOfCarton>("WAITING");

    struct Case {
        const char* keyword;
        const char* device;
        const char* result;
        // The answer also sets up the round: a name means that the linked device is made ready, an
        // empty text that it is not.
        const char* answer;  // "" none
    } const cases[] = {
        {"GET_DELIVER_DEVICE", "RR", "DeliverDevice", "CV1"},
        {"GET_DELIVER_DEVICE", "RR", "DeliverDevice", ""},
        {"GET_PICKUP_DEVICE", "PC", "PickupDevice", "CV2"},
        {"GET_PICKUP_DEVICE", "PC", "PickupDevice", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.answer);
        // The linked device has room for the pallet, or holds a load, when an answer is expected.
        delivery->SetEntrySpace(*c.answer ? 100.0f : 0.0f);
        pickup->SetLoad(*c.answer ? waiting : nullptr);
        // The old value shows that an ask without an answer leaves the variable alone and reports
        // only through the status.
        w->GetParameters().SetString("@d", "before");
        Queue(w, c.keyword, {{"Device", c.device}, {c.result, "@d"}, {"Status", "@s"}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(Var(w, "@d"), *c.answer ? c.answer : "before");
        EXPECT_EQ(Var(w, "@s"), *c.answer ? "TRUE" : "FALSE");
    }
    pickup->SetLoad(nullptr);
    // The wrong kind of device, or nothing carried for a delivery: fails.
    Queue(w, "GET_DELIVER_DEVICE", {{"Device", "PC"}});
    EXPECT_TRUE(DispatchFails(w));
    Queue(w, "GET_PICKUP_DEVICE", {{"Device", "RR"}});
    EXPECT_TRUE(DispatchFails(w));
    w->SetLoad(nullptr);
    Queue(w, "GET_DELIVER_DEVICE", {{"Device", "RR"}});
    EXPECT_TRUE(DispatchFails(w));
}

// ---- Locations -------------------------------------------------------------------------------------------

TEST_F(CartStairwayTest, AFreeLocationIsReservedOrStatusFalseLeavesTheLocation) {
    // One rack of one span of two cells, two levels; all but cell (1, 2, 1) taken.
    auto* store = AddNamed(new CGLFerrowKarioki, "KA");
    // 1 rack with 2 cells on 2 levels gives four cells, with the indexes 0 to 3.
    store->SetRackCount(1.0f);
    store->SetSpanCount(1);
    store->SetSpanCellCount(2);
    store->SetLevelCount(2);
    // Validation and the rebuilt table come after all four sizes are set and before any cell is
    // looked up or filled.
    store->Validate();
    store->RebuildCellTable();
    // Index 2 is left out and stays free; it is the cell 1-2-1 that the instruction has to find.
    for (int i : {0, 1, 3}) {
        int bank = 0, bay = 0, level = 0;
        store->CellFromIndex(i, &bank, &bay, &level);
        ASSERT_EQ(store->StoreInRack(bank, bay, level), 1);
    }
    CGLInstructionListMan* w = AddWorker();
    w->GetParameters().SetString("@loc", "unchanged");
    // The same ask is made twice. The first takes the last free cell and reserves it, so the
    // second finds none, although nothing was stored in between.
    for (const char* expected : {"1-2-1", "unchanged"}) {
        // Without this reset the second round would still hold 1-2-1 from the first, and an
        // untouched variable could not be recognised.
        w->GetParameters().SetString("@loc", "unchanged");
        Queue(w, "GET_AND_ASSIGN_EMPTY_LOCATION", {{"Device", "KA"}, {"Location", "@loc"}, {"Status", "@s"}});
        EXPECT_FALSE(DispatchFails(w));
        EXPECT_EQ(Var(w, "@loc"), expected);
        EXPECT_EQ(Var(w, "@s"), std::string(expected) == "1-2-1" ? "TRUE" : "FALSE");
    }
    Queue(w, "GET_AND_ASSIGN_EMPTY_LOCATION", {{"Device", "W1"}, {"Location", "@loc"}, {"Status", "@s"}});
    EXPECT_TRUE(DispatchFails(w));
}

TEST_F(CartStairwayTest, ThePalletsLocationCodeGivesTheEntryDeviceAndLocation) {
    CGLInstructionListMan* w = AddWorker();
    auto* pallet = AddLoad<CGLPalletOfBara>("BULK");
    w->TakeIntoHand(pallet, 1);
    struct Case {
        // The eight digits are read in pairs: 01 names the device STOCK01 and 02, 03, 04 become
        // the location. A code of zeros leads to the round robin device instead.
        const char* code;
        const char* device;
        const char* location;
    } const cases[] = {
        {"00000000", "ROUND_ROBIN_01", "0-0-0"},
        {"01020304", "STOCK01", "02-03-04"},
        {"123", "-", "-"},  // does not convert: the two stay as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        pallet->SetLocationCode(c.code);
        w->GetParameters().SetString("@e", "-");
        w->GetParameters().SetString("@l", "-");
        Queue(w, "GET_ENTRY_LOCATION_FROM_PALLET", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
        EXPECT_FALSE(DispatchFails(w));
        // The code itself is stored in any case, even "123", which gives no device and no
        // location.
        EXPECT_EQ(Var(w, "@n"), c.code);
        EXPECT_EQ(Var(w, "@e"), c.device);
        EXPECT_EQ(Var(w, "@l"), c.location);
    }
    w->SetLoad(nullptr);
    w->TakeIntoHand(AddLoad<CGLBoxOfCarton>("C1"), 1);
    Queue(w, "GET_ENTRY_LOCATION_FROM_PALLET", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
    EXPECT_TRUE(DispatchFails(w));
}

TEST_F(CartStairwayTest, TheUserConfirmsOrCancelsTheLocationCodeInTheDialog) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetEmployeeCode("E7");
    w->SetJobArea("A1");
    w->SetJobType("T1");
    w->SetJobProcess("P1");
    auto* pallet = AddLoad<CGLPalletOfBara>("BULK");
    // X200 is loaded twice and before X100, while the dialog has to show "X100 X200": each product
    // once and in order.
    for (const char* code : {"X200", "X100", "X200"}) {
        auto* carton = AddLoad<CGLBoxOfCarton>(code);
        carton->SetProductCode(code);
        carton->SetQuantity(1);
        pallet->AcceptLoad(carton);
    }
    w->TakeIntoHand(pallet, 1);
    // The dialog starts with the code from this variable, not with the one stored in the pallet.
    w->GetParameters().SetString("@n", "99999999");

    // Cancel: nothing changes.
    ui.ScriptModal([](CDialog& dialog) { dialog.UserClick(IDCANCEL); });
    Queue(w, "EDIT_LOCATION", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
    // Cancelling is a normal outcome and not a failure, so the script would go on.
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(Var(w, "@n"), "99999999");
    EXPECT_EQ(Var(w, "@e"), "");
    EXPECT_EQ(pallet->GetLocationCode(), "");
    EXPECT_TRUE(EventsOfKind("ARRIVE").empty());

    // OK with a new code.
    std::vector<std::string> shown;
    ui.ScriptModal([&](CDialog& dialog) {
        // The fields are read before the new code is typed, so they show what the instruction
        // filled in.
        shown = {dialog.GetWindowText().str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_LOCATION).str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_EMPLOYEE_CODE).str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_JOB_AREA).str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_JOB_TYPE).str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_JOB_PROCESS).str(),
                 dialog.GetDlgItemText(CLocationInputDlg::IDC_PRODUCT_INFO).str()};
        dialog.UserSetText(CLocationInputDlg::IDC_LOCATION, "01020304");
        dialog.UserClick(IDOK);
    });
    Queue(w, "EDIT_LOCATION", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
    EXPECT_FALSE(DispatchFails(w));
    EXPECT_EQ(shown, (std::vector<std::string>{"Input FERROW Location", "99999999", "E7", "A1", "T1", "P1",
                                               "X100 X200"}));
    EXPECT_EQ(Var(w, "@n"), "01020304");
    EXPECT_EQ(Var(w, "@e"), "STOCK01");
    EXPECT_EQ(Var(w, "@l"), "02-03-04");
    EXPECT_EQ(pallet->GetLocationCode(), "01020304");
    // The last three pairs of the code become the pallet's place as numbers; the first pair only
    // chooses the device.
    EXPECT_EQ(pallet->GetBank(), 2);
    EXPECT_EQ(pallet->GetBay(), 3);
    EXPECT_EQ(pallet->GetLevel(), 4);
    std::vector<WorkerEvent> changed = EventsOfKind("ARRIVE");
    // Just one entry, since the cancelled dialog before wrote none.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].level, "I");
    EXPECT_EQ(changed[0].source, "W1");
    EXPECT_EQ(changed[0].text, " NLocation changed to 01020304 ( STOCK01 , 02-03-04 )");

    // A carried load that is no pallet: no dialog, the instruction fails.
    w->SetLoad(nullptr);
    w->TakeIntoHand(AddLoad<CGLBoxOfCarton>("C1"), 1);
    int dialogs = 0;
    // An answer is scripted although no dialog may open: should one appear, it is counted and
    // closed.
    ui.ScriptModal([&](CDialog& dialog) {
        ++dialogs;
        dialog.UserClick(IDCANCEL);
    });
    Queue(w, "EDIT_LOCATION", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
    EXPECT_TRUE(DispatchFails(w));
    EXPECT_EQ(dialogs, 0);
}

}  // namespace

namespace {

// The location dialog answered OK with the code typed (or Cancel), for a pallet of cartons A, B
// and A standing at bank 5, bay 6, level 7.
TEST_F(CartStairwayTest, AnAcceptedLocationCodeIsStoredAndLoggedAndAnUnreadableOneKeepsThePalletsPlace) {
    CGLInstructionListMan* w = AddWorker("W1");
    auto* pallet = AddLoad<CGLPalletOfBara>("BULK");
    for (const char* code : {"A", "B", "A"}) {
        // The number is added so that the two cartons of product A do not end up with the same
        // name.
        auto* carton = AddLoad<CGLBoxOfCarton>((std::string("C_") + code + std::to_string(number)).c_str());
        carton->SetProductCode(code);
        carton->SetQuantity(1);
        pallet->AcceptLoad(carton);
    }
    w->TakeIntoHand(pallet, 1);
    const struct {
        // "12-34567" has eight characters and is accepted: its pairs are 12, -3, 45 and 67, giving
        // STOCK12 and -3-45-67. The place cannot be read from it, so a message appears and the
        // pallet keeps 5, 6, 7. "1234567" is one character short and ends like Cancel, with
        // nothing stored or logged.
        const char* typed;  // null: Cancel
        const char* code;
        const char* device;
        const char* location;
        int bank, bay, level;
        bool logged, message;
    } cases[] = {
        {"00000000", "00000000", "ROUND_ROBIN_01", "0-0-0", 0, 0, 0, true, false},
        {"12-34567", "12-34567", "STOCK12", "-3-45-67", 5, 6, 7, true, true},
        {"1234567", "99999999", "", "", 5, 6, 7, false, false},
        {nullptr, "99999999", "", "", 5, 6, 7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Cancel");
        for (const char* name : {"@n", "@e", "@l"}) w->GetParameters().SetString(name, "");
        w->GetParameters().SetString("@n", "99999999");
        // Set again in each round, because the first code moves the pallet to 0, 0, 0.
        pallet->SetBankBayLevel(5, 6, 7);
        const size_t logged = EventsOfKind("ARRIVE").size();
        std::string products;
        ui.ScriptModal([&](CDialog& dialog) {
            // Read before the branch, so that the product list is checked for Cancel as well.
            products = dialog.GetDlgItemText(CLocationInputDlg::IDC_PRODUCT_INFO).str();
            if (!c.typed) {
                dialog.UserClick(IDCANCEL);
                return;
            }
            dialog.UserSetText(CLocationInputDlg::IDC_LOCATION, c.typed);
            dialog.UserClick(IDOK);
        });
        Queue(w, "EDIT_LOCATION", {{"NLocation", "@n"}, {"EntryDevice", "@e"}, {"Location", "@l"}});
        boxes.clear();
        // DispatchFails is not used here, since in this test a message does not mean failure: the
        // second code brings one and is still stored and logged.
        w->DispatchNextInstruction(1.0f);
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        EXPECT_EQ(products, "A B");
        EXPECT_EQ(Var(w, "@n"), c.code);
        EXPECT_EQ(Var(w, "@e"), c.device);
        EXPECT_EQ(Var(w, "@l"), c.location);
        EXPECT_EQ(pallet->GetBank(), c.bank);
        EXPECT_EQ(pallet->GetBay(), c.bay);
        EXPECT_EQ(pallet->GetLevel(), c.level);
        EXPECT_EQ(boxes.size(), c.message ? 1u : 0u);
        // EXPECT does not end the test, so a missing message has to be ruled out before the first
        // one is read.
        if (c.message && !boxes.empty()) { EXPECT_NE(boxes[0].find("12-34567"), std::string::npos); }
        const std::vector<WorkerEvent> events = EventsOfKind("ARRIVE");
        ASSERT_EQ(events.size(), logged + (c.logged ? 1 : 0));
        if (c.logged) {
            EXPECT_EQ(events.back().level, "I");
            EXPECT_EQ(events.back().text, std::string(" NLocation changed to ") + c.code + " ( " + c.device + " , " +
                                              c.location + " )");
        }
    }
}

// The worker's keyword table lets go of its handlers when it goes.
TEST(InstructionKeywordTable, DestroyingTheTableReleasesEveryHandler) {
    // The shared pointer counts the living handlers: each one captures a copy, which raises the
    // use count by one until the handler is destroyed.
    auto held = std::make_shared<int>(0);
    {
        CInstructionKeywordTable table;
        table.Register("KEEP", [held](CInstructionKeywordTable&, const CString&, CMessage*) { ++*held; });
        table.Register("ALSO", [held](CInstructionKeywordTable&, const CString&, CMessage*) {});
        // The handlers ignore their message, so null will do.
        EXPECT_TRUE(table.Execute("KEEP", nullptr));
        // One for the local variable and one for each of the two registered handlers.
        EXPECT_EQ(held.use_count(), 3);
    }
    // Only KEEP was executed, and once; registering a handler does not run it.
    EXPECT_EQ(*held, 1);
    // The table went out of scope with the block and took both copies with it, leaving the local
    // one.
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
