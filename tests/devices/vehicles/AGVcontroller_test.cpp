// The AGV controller: works made by the input section, released to the car track by the output
// section's reserve count, taken by empty cars coming home, delivered and closed by the output
// section; the car power of its third port; its record, reset, defaults, sheet, menu and drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ConnectElements.h"
#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/general/GLPowerControler.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/AGVNotices.h"
#include "devices/vehicles/GLAGVcontroller.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLRightDecisionPointCarTrack.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Strings = std::vector<std::string>;

// "input/load/destination" of each entry.
Strings Works(CObList& list) {
    // Entries are cast without a check, so this may only be given lists that hold CMessage
    // objects, as the controller's four work lists do.
    Strings out;
    for (CObject* o : list) {
        auto* m = static_cast<CMessage*>(o);
        out.push_back((m->GetString(CGLAGVcontroller::kInputDeviceName) + "/" +
                       m->GetString(CGLAGVcontroller::kWorkName) + "/" +
                       m->GetString(CGLAGVcontroller::kDestinationName)).str());
    }
    return out;
}

// GetNext returns the entry at pos and moves pos on, so the loop header has no step. An empty list
// has a null head position and gives an empty vector.
Strings Texts(const CStringList& list) {
    Strings out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
    return out;
}

// Two joined car tracks, HOME with the input section IN and AWAY with the output section OUT, and
// one controller linked to both sections. Tests push works through the waiting, assigned, transit
// and arrived lists, either by calling the controller directly or by letting sections and tracks
// report loads and cars.
class AGVControllerTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the document goes before the host it points to,
    // and scopedUi before the ui it refers to. Keep that order when adding members.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // Raised before each use, so every element gets its own number: HOME 1, AWAY 2, IN 3, OUT 4, A
    // 5, and test elements from 6 on.
    int number = 0;
    CGLCarTrackBase* home = nullptr;   // carries IN
    CGLCarTrackBase* away = nullptr;   // carries OUT
    CGLInputSection* input = nullptr;
    CGLOutputSection* output = nullptr;
    CGLAGVcontroller* agv = nullptr;

    void SetUp() override {
        // Has to precede the first element: a controller built without the key held writes its
        // colours to the settings file, which the settings file test relies on being absent.
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        doc.SetHost(&host);
        home = Track("HOME");
        away = Track("AWAY");
        ConnectElements(home, away, 0, 0, 0);
        input = new CGLInputSection(1.0f, 0.0f, 0.0f, "IN", ++number, &doc, home);
        doc.AddElement(input, TRUE);
        // A failed ASSERT here leaves SetUp at once, and gtest then skips the test body but still
        // runs TearDown, so no test meets the null pointers below.
        ASSERT_TRUE(home->AddInputSection(input));
        output = new CGLOutputSection(3.0f, 0.0f, 0.0f, "OUT", ++number, &doc, away);
        doc.AddElement(output, TRUE);
        ASSERT_TRUE(away->AddOutputSection(output));
        agv = Controller("A");
        // The port name decides the role: input sections go under "ControlConnect1", output
        // sections under "ControlConnect2", and devices whose power is switched under
        // "ControlConnect3".
        Link(agv, "ControlConnect1", input);
        Link(agv, "ControlConnect2", output);
    }
    // Runs while the fixture's members are still alive, so the document closes with its host and
    // the UI host in place.
    void TearDown() override { doc.OnCloseDocument(); }

    CGLCarTrackBase* Track(const char* name) {
        auto* t = new CGLCarTrackBase;
        t->SetDeviceNameEx(name, FALSE);
        t->SetElementNumberOnly(++number);
        t->SetDocument(&doc);
        t->SetLength(6.0f);
        doc.AddElement(t, TRUE);
        return t;
    }
    // The new controller is in the document but linked to nothing; the caller adds the links a
    // test needs.
    CGLAGVcontroller* Controller(const char* name) {
        auto* a = new CGLAGVcontroller;
        a->SetDeviceNameEx(name, FALSE);
        a->SetElementNumberOnly(++number);
        a->SetDocument(&doc);
        doc.AddElement(a, TRUE);
        return a;
    }
    // The destination is plain text that the controller matches against the names of its linked
    // output sections. A name that matches none is legal and leaves the work waiting.
    CGLBox* Box(const char* name, const char* destination) {
        auto* b = new CGLBox;
        b->SetDeviceNameEx(name, FALSE);
        b->SetElementNumberOnly(++number);
        b->SetDocument(&doc);
        b->SetDestination(destination);
        doc.AddElement(b, TRUE);
        return b;
    }
    // No track is passed, unlike for the sections above, so a car is on no track until a test
    // hands it to one with AcceptLoad.
    CGLCar* Car(const char* name) {
        auto* c = new CGLCar(0.0f, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        doc.AddElement(c, TRUE);
        return c;
    }
    // Both ends must know each other: the controller looks up its sections by name, and a section
    // reports arriving and leaving loads to its controllers. Linking one side only would break one
    // of these directions.
    static void Link(CGLElement* controller, const char* port, CGLElement* device) {
        controller->AddControlLink1(port, device);
        device->AddControlLink2(port, controller);
    }
    // Advances the controller alone. Tracks, cars and sections stand still, so whatever changes
    // after a Step is the controller's doing. The time step is 1/16, which a float holds exactly.
    void Step() { agv->UpdateStep(0.0625f, FALSE, nullptr); }
};

// ---- Release -------------------------------------------------------------------------------------

TEST_F(AGVControllerTest, TheReserveCountHoldsBackASecondWorkUntilTheFirstLoadHasLeft) {
    CGLBox* p1 = Box("P1", "OUT");
    CGLBox* p2 = Box("P2", "OUT");
    ASSERT_TRUE(input->AcceptLoad(p1));  // the section's report makes the work
    // Makes the same kind of entry as the section's report, without a load having to sit in the
    // section.
    agv->AddWork(input, p2);
    EXPECT_EQ(Works(agv->GetWaitingWork()), (Strings{"IN/P1/OUT", "IN/P2/OUT"}));

    // With the default reserve count of 1, P1 goes because OUT has 0 reservations. That raises the
    // count to 1, so P2 is held back within the same step.
    Step();
    EXPECT_EQ(Works(agv->GetAssignedWork()), Strings{"IN/P1/OUT"});
    EXPECT_EQ(Works(agv->GetWaitingWork()), Strings{"IN/P2/OUT"});
    // The queue receives the name of the input section, not of the load: one entry asks for one
    // empty car.
    EXPECT_EQ(Texts(home->GetDestinationQueue()), Strings{"IN"});
    EXPECT_EQ(agv->CountReservations("OUT"), 1);

    // Taken, in transit, arrived: it still counts, and P2 waits.
    ASSERT_TRUE(agv->TakeWork(p1));
    Step();
    EXPECT_EQ(Works(agv->GetWaitingWork()), Strings{"IN/P2/OUT"});
    agv->MarkWorkArrived(output, p1);
    EXPECT_EQ(Works(agv->GetArrivedWork()), Strings{"IN/P1/OUT"});
    Step();
    EXPECT_EQ(Works(agv->GetWaitingWork()), Strings{"IN/P2/OUT"});

    // The load leaves the output section: the work is closed, P2 goes.
    p1->SetAGVRequestFlags(CGLAGVcontroller::kClaimedFlag);
    // The claim flag was set by hand just before, so the zero expected below can only come from
    // closing the work.
    agv->RemoveWorkFor(output, p1);
    EXPECT_TRUE(agv->GetArrivedWork().IsEmpty());
    EXPECT_EQ(p1->GetAGVRequestFlags(), 0);
    Step();
    EXPECT_TRUE(agv->GetWaitingWork().IsEmpty());
    EXPECT_EQ(Works(agv->GetAssignedWork()), Strings{"IN/P2/OUT"});
    // The first name is still there because P1 was taken by a direct TakeWork call. A name leaves
    // the queue when a car comes onto the track and takes the work.
    EXPECT_EQ(Texts(home->GetDestinationQueue()), (Strings{"IN", "IN"}));
}

// Release walks the whole waiting list: a work that cannot go is passed over and does not block
// the ones behind it. LOST stands between P1 and P2, yet both leave in one step, at counts 0 and 1
// against a limit of 2.
TEST_F(AGVControllerTest, WithReserveCountTwoBothGoAndUnreachableWorksStayOrGoWithoutAQueueEntry) {
    agv->SetReserveCount(2);
    CGLBox* p1 = Box("P1", "OUT");
    CGLBox* p2 = Box("P2", "OUT");
    CGLBox* lost = Box("LOST", "NOWHERE");
    CGLBox* notLinked = Box("X", "AWAY");  // AWAY is not linked to the controller
    agv->AddWork(input, p1);
    agv->AddWork(input, lost);
    agv->AddWork(input, p2);
    agv->AddWork(input, notLinked);
    Step();
    EXPECT_EQ(Works(agv->GetAssignedWork()), (Strings{"IN/P1/OUT", "IN/P2/OUT"}));
    EXPECT_EQ(Works(agv->GetWaitingWork()), (Strings{"IN/LOST/NOWHERE", "IN/X/AWAY"}));
    EXPECT_EQ(Texts(home->GetDestinationQueue()), (Strings{"IN", "IN"}));

    // A destination linked under "ControlConnect1" that is not an output section never leaves.
    Link(agv, "ControlConnect1", away);
    // AWAY can now be found by name through a link, but it is still no output section, so X stays
    // however many steps run.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Works(agv->GetWaitingWork()), (Strings{"IN/LOST/NOWHERE", "IN/X/AWAY"}));

    // An input section that is not on a car track (here none linked by that name): assigned, no
    // queue entry, and it counts against the reserve count.
    agv->RemoveWork(p1);
    agv->RemoveWork(p2);
    CGLBox* p3 = Box("P3", "OUT");
    agv->AddWork(away, p3);  // "AWAY" is linked but is no input section
    Step();
    EXPECT_EQ(Works(agv->GetAssignedWork()), Strings{"AWAY/P3/OUT"});
    // RemoveWork dropped the two works but not the names they had queued, so HOME still shows
    // both.
    EXPECT_EQ(Texts(home->GetDestinationQueue()), (Strings{"IN", "IN"}));
    EXPECT_EQ(Texts(away->GetDestinationQueue()), Strings{});
    EXPECT_EQ(agv->CountReservations("OUT"), 1);
}

// ---- Taking --------------------------------------------------------------------------------------

TEST_F(AGVControllerTest, AnEmptyCarComingHomeGetsTheQueuedNameOnlyForTheOldestWorkWithLogicZero) {
    CGLBox* first = Box("FIRST", "OUT");
    CGLBox* second = Box("SECOND", "OUT");
    agv->SetReserveCount(2);
    agv->AddWork(input, first);             // reported earlier, its load since gone elsewhere
    // Does two things: it parks SECOND at the section and, through the section's report, adds its
    // work behind FIRST.
    ASSERT_TRUE(input->AcceptLoad(second));  // waiting at the section now: not the oldest work
    Step();
    ASSERT_EQ(Texts(home->GetDestinationQueue()), (Strings{"IN", "IN"}));
    ASSERT_EQ(Works(agv->GetAssignedWork()), (Strings{"IN/FIRST/OUT", "IN/SECOND/OUT"}));

    CGLCar* car = Car("CAR");
    // Accepting an empty car makes the track offer it the load waiting at its section, SECOND.
    // Logic 0 accepts only the oldest assigned work, which is FIRST, so the offer is refused and
    // queue, lists and flag stay as they were.
    ASSERT_TRUE(home->AcceptLoad(car));
    EXPECT_EQ(car->GetDestination(), "BASE");  // nothing for it: it travels on
    EXPECT_EQ(car->GetStopRequest(), 0);
    EXPECT_EQ(Texts(home->GetDestinationQueue()), (Strings{"IN", "IN"}));
    EXPECT_TRUE(agv->GetTransitWork().IsEmpty());
    EXPECT_EQ(second->GetAGVRequestFlags(), 0);

    // With logic 1 the matching work is taken: the car is sent to the input section.
    agv->SetDeliveringLogic(1);
    // The offer is made when a car comes onto the track, so the car is taken off and accepted
    // again to get a second one under the new logic.
    ASSERT_TRUE(home->RemoveCar(car));
    ASSERT_TRUE(home->AcceptLoad(car));
    EXPECT_EQ(car->GetDestination(), "IN");
    EXPECT_EQ(car->GetStopRequest(), 1);
    EXPECT_FLOAT_EQ(car->GetUserValue1(), 1.0f);
    // One name goes with each work taken by a car, leaving one for FIRST.
    EXPECT_EQ(Texts(home->GetDestinationQueue()), Strings{"IN"});
    EXPECT_EQ(Works(agv->GetTransitWork()), Strings{"IN/SECOND/OUT"});
    EXPECT_EQ(Works(agv->GetAssignedWork()), Strings{"IN/FIRST/OUT"});
    EXPECT_EQ(second->GetAGVRequestFlags(), CGLAGVcontroller::kClaimedFlag);

    // A claimed load is refused, as is any other logic value and a missing load.
    EXPECT_FALSE(agv->TakeWork(second));
    // With the flag cleared, the claim can no longer be the reason for the refusals that follow.
    second->SetAGVRequestFlags(0);
    agv->SetDeliveringLogic(2);
    EXPECT_FALSE(agv->TakeWork(second));
    EXPECT_FALSE(agv->TakeWork(nullptr));
    agv->SetDeliveringLogic(0);
    EXPECT_FALSE(agv->TakeWork(second));
    // FIRST is now the oldest assigned work and carries no claim, so logic 0 lets it go. It joins
    // the transit list behind SECOND.
    EXPECT_TRUE(agv->TakeWork(first));
    EXPECT_EQ(Works(agv->GetTransitWork()), (Strings{"IN/SECOND/OUT", "IN/FIRST/OUT"}));
}

// Two controllers share one output section, and each must follow arrival and departure in its own
// lists. The same load has two equal works in each, which shows that one event moves one entry.
TEST_F(AGVControllerTest, ArrivalMovesTheFirstMatchingTransitWorkAndClosingNeedsAnArrivedWork) {
    CGLBox* p = Box("P", "OUT");
    CGLAGVcontroller* other = Controller("B");
    // B has no input section linked, yet its works from IN are still released; release depends on
    // the destination.
    Link(other, "ControlConnect2", output);
    for (CGLAGVcontroller* c : {agv, other}) {
        c->GetTransitWork().AddTail(new CMessage);  // an entry for nothing
        c->AddWork(input, p);
        c->AddWork(input, p);
        // Clears the blank transit entry and the two waiting works. Had any survived, the counts
        // of exactly one arrived and one in transit below would not hold.
        c->Reset();
        c->AddWork(input, p);
        c->AddWork(input, p);
        // Both works have the destination OUT, so a count of 2 is needed for one step to release
        // them together.
        c->SetReserveCount(2);
        c->UpdateStep(0.0625f, FALSE, nullptr);
        // TakeWork moves the entry but does not claim the load: the second call for the same load
        // succeeds, while a claimed load would be refused. The flag gets set on the path where a
        // track accepts an empty car.
        ASSERT_TRUE(c->TakeWork(p));
        ASSERT_TRUE(c->TakeWork(p));
    }
    // Closing before arrival: the arrived list is empty, the flag stays.
    p->SetAGVRequestFlags(CGLAGVcontroller::kClaimedFlag);
    // Works in transit do not count as deliverable for closing. Finding no arrived work, the call
    // changes nothing and leaves the claim alone.
    CancelAGVWork(output, p);
    EXPECT_EQ(p->GetAGVRequestFlags(), CGLAGVcontroller::kClaimedFlag);
    // The output section takes the load: each linked controller moves the first of the two.
    ASSERT_TRUE(output->AcceptLoad(p));
    // One AcceptLoad reaches both controllers, and in each the two transit entries become one in
    // transit and one arrived.
    for (CGLAGVcontroller* c : {agv, other}) {
        EXPECT_EQ(Works(c->GetArrivedWork()), Strings{"IN/P/OUT"});
        EXPECT_EQ(Works(c->GetTransitWork()), Strings{"IN/P/OUT"});
    }
    // A report from a section of another name moves nothing.
    agv->MarkWorkArrived(input, p);
    // IN is the source of the remaining transit work, but arrival is matched on the destination,
    // so the entry stays.
    EXPECT_EQ(agv->GetArrivedWork().GetCount(), 1);
    // The load leaves: both controllers close it.
    CGLConveyer* next = new CGLConveyer(5.0f, 0.0f, 0.0f, "NEXT", ++number, &doc);
    doc.AddElement(next, TRUE);
    ConnectElements(output, next, 0, 0, 0);
    // Stops as soon as the box has a new parent. Four steps are the limit, so a load that never
    // leaves fails the assertion below instead of hanging the test.
    for (int i = 0; i < 4 && p->GetParent() == output; ++i) output->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_NE(p->GetParent(), output);
    EXPECT_EQ(p->GetAGVRequestFlags(), 0);
    for (CGLAGVcontroller* c : {agv, other}) EXPECT_TRUE(c->GetArrivedWork().IsEmpty());
    // Deleting a load the input section holds drops its works in every list.
    CGLBox* q = Box("Q", "OUT");
    ASSERT_TRUE(input->AcceptLoad(q));
    agv->AddWork(input, q);
    // OUT already has one reservation, the second P work still in transit. With the limit at 2,
    // one Q work is released and the other waits.
    agv->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(agv->CountReservations("OUT"), 2);  // one of Q's two works released
    ASSERT_EQ(agv->GetWaitingWork().GetCount(), 1);
    input->RemoveReference(q);
    // The remaining reservation is P's transit work; Q's assigned and waiting entries are both
    // gone.
    EXPECT_EQ(agv->CountReservations("OUT"), 1);
    EXPECT_TRUE(agv->GetWaitingWork().IsEmpty());
}

// Such a track can hold input sections like any other, but release adds no name to its queue. The
// other half, an accepted car taking a name together with a work, behaves as on a plain track.
TEST_F(AGVControllerTest, ADecisionPointTrackIsGivenNoNamesButHandsOutTheNamesItHolds) {
    auto* dp = new CGLRightDecisionPointCarTrack;
    dp->SetDeviceNameEx("DP", FALSE);
    dp->SetElementNumberOnly(++number);
    dp->SetDocument(&doc);
    dp->SetLength(4.0f);
    doc.AddElement(dp, TRUE);
    auto* din = new CGLInputSection(1.0f, 0.0f, 0.0f, "DIN", ++number, &doc, dp);
    doc.AddElement(din, TRUE);
    ASSERT_TRUE(dp->AddInputSection(din));
    // A port can carry several devices: IN and DIN now share "ControlConnect1" and are told apart
    // by name.
    Link(agv, "ControlConnect1", din);
    CGLBox* p = Box("P", "OUT");
    ASSERT_TRUE(din->AcceptLoad(p));
    Step();
    EXPECT_EQ(Works(agv->GetAssignedWork()), Strings{"DIN/P/OUT"});
    EXPECT_TRUE(dp->GetDestinationQueue().IsEmpty());

    // A name the model file brought: the empty car takes it with the work.
    dp->GetDestinationQueue().AddTail("DIN");
    CGLCar* car = Car("C");
    // The car gets a destination because a name is queued and P, the only assigned work, is also
    // the oldest, which satisfies the default logic 0.
    ASSERT_TRUE(dp->AcceptLoad(car));
    EXPECT_EQ(car->GetDestination(), "DIN");
    EXPECT_TRUE(dp->GetDestinationQueue().IsEmpty());
    EXPECT_EQ(Works(agv->GetTransitWork()), Strings{"DIN/P/OUT"});
    EXPECT_EQ(p->GetAGVRequestFlags(), CGLAGVcontroller::kClaimedFlag);
}

// ---- Car power -----------------------------------------------------------------------------------

TEST_F(AGVControllerTest, ModeZeroSwitchesThirdPortDevicesByTheOpenWorkEveryStep) {
    CGLCar* c1 = Car("C1");
    CGLCar* c2 = Car("C2");
    Link(agv, "ControlConnect3", c1);
    CGLBox* p = Box("P", "OUT");
    // The box exists but has not been reported, so there is no work and the controller counts as
    // idle.
    Step();
    EXPECT_FALSE(c1->GetPower());  // idle: off
    agv->AddWork(input, p);
    Step();
    EXPECT_TRUE(c1->GetPower());
    c1->SetPower(0);  // switched off by hand: the next step switches it on again
    Step();
    EXPECT_TRUE(c1->GetPower());
    // Moves the work from assigned to transit, which still counts as open, so the power stays on.
    ASSERT_TRUE(agv->TakeWork(p));
    Step();
    EXPECT_TRUE(c1->GetPower());
    agv->MarkWorkArrived(output, p);  // only arrived work left: off
    Step();
    EXPECT_FALSE(c1->GetPower());

    // Through a power controller that waits for every device of its channel.
    CGLPowerControler* power = new CGLPowerControler;
    power->SetDeviceNameEx("P1", FALSE);
    power->SetElementNumberOnly(++number);
    doc.AddElement(power, TRUE);
    // Up to here the controller switched C1 directly. From this link on its wish goes through the
    // power controller, whose channel holds C1 and C2.
    Link(power, "ControlConnect1", c1);
    Link(power, "ControlConnect1", c2);
    c2->SetPower(0);
    power->SetOnTiming(1);
    agv->AddWork(input, Box("P2", "OUT"));
    Step();
    EXPECT_FALSE(c1->GetPower());  // C2 has not asked yet
    c2->RequestPower(1);
    // The request from C2 completes the channel, and both cars come on at once, without another
    // controller step.
    EXPECT_TRUE(c1->GetPower());
    EXPECT_TRUE(c2->GetPower());

    // Mode 1 switches nothing.
    agv->SetCarPowerMode(1);
    // Empties all lists, so in mode 0 the next step would switch C1 off. The part after it tries
    // the reverse: open work, which mode 0 would answer by switching C1 on.
    agv->Reset();
    c1->SetPower(1);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(c1->GetPower());
    c1->SetPower(0);
    agv->AddWork(input, Box("P3", "OUT"));
    Step();
    EXPECT_FALSE(c1->GetPower());
}

// ---- Record and reset ----------------------------------------------------------------------------

TEST_F(AGVControllerTest, TheRecordKeepsTheFourListsInOrderAndOlderVersionsKeepTheDefaults) {
    // W1 W2 waiting; A1 assigned; T3 T1 T2 in transit; R1 arrived.
    auto fill = [this](CGLAGVcontroller& c) {
        // All three values differ from the defaults 0, 0 and 1, so a field lost in the record
        // cannot go unnoticed.
        c.SetCarPowerMode(1);
        c.SetDeliveringLogic(1);
        c.SetReserveCount(4);
        for (const char* n : {"W1", "W2", "A1", "T1", "T2", "T3", "R1"}) {
            // The box is gone at the end of each pass, so the work must keep names as text and
            // never be followed back to its load.
            CGLBox box;
            box.SetDeviceNameEx(n, FALSE);
            box.SetDestination("OUT");
            c.AddWork(input, &box);
        }
        auto move = [](CObList& from, const char* name, CObList& to) {
            for (POSITION pos = from.GetHeadPosition(); pos;) {
                // GetNext moves pos past the entry before it is removed, so the loop goes on from
                // a valid position. The object itself is handed over to the other list, not copied
                // or deleted.
                POSITION at = pos;
                CObject* o = from.GetNext(pos);
                if (static_cast<CMessage*>(o)->GetString(CGLAGVcontroller::kWorkName) == name) {
                    from.RemoveAt(at);
                    to.AddTail(o);
                }
            }
        };
        move(c.GetWaitingWork(), "A1", c.GetAssignedWork());
        // T3, T1, T2 is neither name order nor the order of creation, so reading back the same
        // sequence proves that list order is kept.
        for (const char* n : {"T3", "T1", "T2"}) move(c.GetWaitingWork(), n, c.GetTransitWork());
        move(c.GetWaitingWork(), "R1", c.GetArrivedWork());
    };
    CGLAGVcontroller record;
    fill(record);
    // The loose controller serves the byte comparison; the one in the document is filled alike for
    // the save and load of a whole model at the end.
    fill(*agv);

    CArchive out;
    record.Serialize(out);
    CArchive expected;
    // The qualified call skips the controller's own override and writes just the base part that
    // opens the record.
    record.CGLElement::Serialize(expected);
    // Version 3, then car power mode, delivering logic and reserve count, in that fixed order.
    // After them come the four lists, each as a count followed by its entries.
    expected << int32_t(3) << int32_t(1) << int32_t(1) << int32_t(4);
    for (CObList* list : {&record.GetWaitingWork(), &record.GetAssignedWork(), &record.GetTransitWork(),
                          &record.GetArrivedWork()}) {
        expected.WriteCount(uint32_t(list->GetCount()));
        for (CObject* o : *list) expected.WriteObject(o);
    }
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CGLAGVcontroller read;
    read.AddWork(input, input);  // replaced by what is read
    CArchive in(out.GetBuffer());
    read.Serialize(in);
    // Leftover bytes would mean that reading and writing disagree about the layout, and in a model
    // the next element would start in the wrong place.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Works(read.GetWaitingWork()), (Strings{"IN/W1/OUT", "IN/W2/OUT"}));
    EXPECT_EQ(read.GetCarPowerMode(), 1);
    EXPECT_EQ(Works(read.GetAssignedWork()), Strings{"IN/A1/OUT"});
    EXPECT_EQ(Works(read.GetTransitWork()), (Strings{"IN/T3/OUT", "IN/T1/OUT", "IN/T2/OUT"}));
    EXPECT_EQ(Works(read.GetArrivedWork()), Strings{"IN/R1/OUT"});
    EXPECT_EQ(read.GetReserveCount(), 4);
    EXPECT_EQ(read.GetDeliveringLogic(), 1);
    // Saved again and read once more, the lists are the same (the texts of an entry are written
    // in its parameter map's order, which reading may change).
    CArchive again;
    read.Serialize(again);
    CGLAGVcontroller third;
    CArchive againIn(again.GetBuffer());
    third.Serialize(againIn);
    EXPECT_TRUE(againIn.IsAtEnd());
    EXPECT_EQ(Works(third.GetWaitingWork()), Works(read.GetWaitingWork()));
    EXPECT_EQ(Works(third.GetAssignedWork()), Works(read.GetAssignedWork()));
    EXPECT_EQ(Works(third.GetTransitWork()), Works(read.GetTransitWork()));
    EXPECT_EQ(Works(third.GetArrivedWork()), Works(read.GetArrivedWork()));

    // Versions 1 and 2: the fields they lack keep the defaults 0 and 1.
    struct Case {
        int version;
        int logic;
        int reserve;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{2, 1, 1}}) {
        SCOPED_TRACE(c.version);
        CArchive old;
        CGLAGVcontroller plain;
        plain.CGLElement::Serialize(old);
        old << int32_t(c.version) << int32_t(1);
        // Version 1 holds the car power mode alone and version 2 adds the delivering logic. With 1
        // written for each, version 1 reads back as logic 0 and reserve count 1, version 2 as
        // logic 1 and reserve count 1.
        if (c.version == 2) old << int32_t(1);
        for (int i = 0; i < 4; ++i) old.WriteCount(0);
        CGLAGVcontroller back;
        CArchive oldIn(old.GetBuffer());
        back.Serialize(oldIn);
        EXPECT_TRUE(oldIn.IsAtEnd());
        EXPECT_EQ(back.GetCarPowerMode(), 1);
        EXPECT_EQ(back.GetDeliveringLogic(), c.logic);
        EXPECT_EQ(back.GetReserveCount(), c.reserve);
    }

    // A model keeps them too; a reset empties every list.
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    // A second document, closed by the test itself at the end because TearDown closes only the
    // fixture's. The controller found in it is a different object from agv.
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved));
    auto* a = DynamicDownCast<CGLAGVcontroller>(back.FindElementByName("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Works(a->GetWaitingWork()), (Strings{"IN/W1/OUT", "IN/W2/OUT"}));
    EXPECT_EQ(Works(a->GetAssignedWork()), Strings{"IN/A1/OUT"});
    EXPECT_EQ(Works(a->GetTransitWork()), (Strings{"IN/T3/OUT", "IN/T1/OUT", "IN/T2/OUT"}));
    EXPECT_EQ(Works(a->GetArrivedWork()), Strings{"IN/R1/OUT"});
    back.OnReset();
    for (CObList* list : {&a->GetWaitingWork(), &a->GetAssignedWork(), &a->GetTransitWork(), &a->GetArrivedWork()})
        EXPECT_TRUE(list->IsEmpty());
    back.OnCloseDocument();
}

// ---- Surface -------------------------------------------------------------------------------------

TEST_F(AGVControllerTest, ANewSettingsFileGetsTheColourAndTheControllerItsShape) {
    // SetUp built its elements with the key held, so the next constructor is the first to need the
    // settings file and creates it. That is why the exact content can be compared.
    ui.SetKeyHeld(UiKey::Control, false);
    CGLAGVcontroller first;
    EXPECT_EQ(ReadBytes(SettingsFile()), "[AGV Controller]\r\nColor_1_Red=76\r\nColor_1_Green=76\r\nColor_1_Blue=127\r\n");
    EXPECT_FLOAT_EQ(first.GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(first.GetWidth(), 0.3f);
    EXPECT_FLOAT_EQ(first.GetHeight(), 0.8f);
    // The offset lies half the height of 0.8 above the controller's own y.
    EXPECT_FLOAT_EQ(first.GetOffsetY() - first.GetY(), 0.4f);
    EXPECT_EQ(first.HasDefaultParameters(), 1);

    CPtrList grouped;
    first.BuildGroupedParameterList(&grouped);
    // These keys must match the parameter names letter for letter, odd spelling included. A key
    // that exists nowhere would also give null, and the check would pass without testing anything.
    for (const char* gone : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"})
        EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    EXPECT_NE(FindParameter(&grouped, "Color1"), nullptr);
    // The list holds plain pointers, so its parameters have to be freed by the caller.
    DeleteParameterList(&grouped);
}

TEST_F(AGVControllerTest, TheSheetSetsTheReserveCountAndTheTwoChoices) {
    ASSERT_EQ(agv->EditProperties(), 1);
    CGeneralDialog* sheet = agv->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "AGV Controller");
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strSelectTitle[1], "平板车的开/关");
    EXPECT_EQ(page.m_strSelectTitle[2], "配送逻辑");
    EXPECT_EQ(page.m_strChoiceLabel[5], "可配送的货品");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "基本颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[1], "显示");
    // Changes the sheet only. The controller keeps its values until Apply is pressed.
    page.m_nSelect[1] = 1;
    page.m_nSelect[2] = 1;
    // Were the sheet rebuilt from the controller here, the two selections just made would be lost
    // and the values checked after Apply would still be 0.
    EXPECT_EQ(agv->EditProperties(), 1);  // an open sheet is only activated
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(agv->GetCarPowerMode(), 1);
    EXPECT_EQ(agv->GetDeliveringLogic(), 1);
    agv->DestroyProperties();

    const MenuItem popup = LoadElementPopup(CGLAGVcontroller::kPopup);
    EXPECT_FALSE(popup.items.empty());
    // The lookup covers the devices of both ports and is case-sensitive, so "in" finds nothing.
    EXPECT_EQ(agv->GetConnectionName("OUT"), output);
    EXPECT_EQ(agv->GetConnectionName("IN"), input);
    EXPECT_EQ(agv->GetConnectionName("in"), nullptr);
}

TEST_F(AGVControllerTest, DrawnWithOpenWorkTheControllerIsBrighter) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLAGVcontroller a;
    // Made larger than the default 0.3 so that the sampled point (0.1, 0.1) lies well on the
    // controller.
    a.SetDimensions(1.0f, 1.0f, 1.0f);
    top_down_gl::Clear();
    a.Draw(nullptr, 1, 1);
    const auto idle = top_down_gl::ColourAt(0.1f, 0.1f);
    // Idle, it shows the default colour, 76 for red and 127 for blue. The margin of 3 allows for
    // rounding in drawing.
    EXPECT_NEAR(idle[0], 76, 3);
    EXPECT_NEAR(idle[2], 127, 3);
    // This controller has no links, so the work can only wait; a waiting work is already enough to
    // brighten it.
    a.AddWork(input, Box("P", "OUT"));
    top_down_gl::Clear();
    a.Draw(nullptr, 1, 1);
    const auto busy = top_down_gl::ColourAt(0.1f, 0.1f);
    EXPECT_GT(busy[0] + busy[1] + busy[2], idle[0] + idle[1] + idle[2] + 30);
    EXPECT_EQ(a.IsBrighten(), 1);
    top_down_gl::End();
}

// Reports a fixed floor point for every query, so a placement click lands at (2, -1) without a
// real mouse or view.
class FloorClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 2.0f, z = -1.0f;
        return true;
    }
};

// Does not use the fixture: the document must start empty for the count of 1 and the name ending
// in 00001 to hold, and the host has to supply the floor point.
TEST(AGVControllerRow, TheAddDeviceRowPlacesANumberedController) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped{ui};
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33623).m_bEnabled);
    commands.Execute(33623);
    // Placing takes the command first and then the click, which puts the device at the point the
    // host reports.
    doc.OnPlacementClick();
    ASSERT_EQ(doc.GetModelList().GetCount(), 1);
    auto* a = DynamicDownCast<CGLAGVcontroller>(static_cast<CGLElement*>(doc.GetModelList().GetHead()));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetName(), "CARTRACK_CONTROLLER_00001");
    EXPECT_FLOAT_EQ(a->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(a->GetZ(), -1.0f);
    // Same size as a controller built directly, so placing it does not change its shape.
    EXPECT_FLOAT_EQ(a->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(a->GetWidth(), 0.3f);
    EXPECT_FLOAT_EQ(a->GetHeight(), 0.8f);
    doc.OnCloseDocument();
}

}  // namespace
