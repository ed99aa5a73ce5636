// Car tracks and cars: movement, spacing, dead ends, look-ahead and hand-over; routing to the
// track's sections, loading and putting down; reset; records; defaults, lists, sheets and commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Small models of tracks, cars, a tray and sections are built in a document and advanced in equal
// sub-steps, then checked for positions, parents, counts and occupancy states. Helpers create and
// register the elements; SubStep updates them directly in model order, while Tick goes through the
// document's clock. A sub-step is 1/16 s, which binary floats hold exactly, so a car at the
// built-in speed of 1 moves 0.0625 m and crosses 4 m in exactly 64 sub-steps. Record tests skip
// the movement and compare archive bytes and the values read back from them. The last test takes a
// deletion back through the document's undo.
constexpr float kDt = 0.0625f;

class CarTrackTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // Shared by the helpers and raised before each use, so every element they make gets its own
    // number, starting at 1.
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        doc.SetHost(&host);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLCarTrackBase* Track(const char* name, float length) {
        auto* t = new CGLCarTrackBase;
        t->SetDeviceNameEx(name, FALSE);
        t->SetElementNumberOnly(++number);
        t->SetDocument(&doc);
        t->SetLength(length);
        // Added last, when name, number and length are set. The order of these calls also fixes
        // the order in which SubStep updates the elements.
        doc.AddElement(t, TRUE);
        return t;
    }
    // The car has no track yet. Auto reverse is off unless asked for, unlike a new car's own
    // default, so that cars rest at a dead end instead of turning back.
    CGLCar* Car(const char* name, int autoReverse = 0) {
        auto* c = new CGLCar(0.0f, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        c->SetAutoReverse(autoReverse);
        doc.AddElement(c, TRUE);
        return c;
    }
    // A car entered at the start and set at x.
    CGLCar* CarOn(CGLCarTrackBase* t, const char* name, float x, int autoReverse = 0) {
        CGLCar* c = Car(name, autoReverse);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Entry needs room at the start, so when several cars share a track the
        // one in front must be entered and moved on first.
        EXPECT_TRUE(t->AcceptLoad(c));
        c->SetPosition(x, 0.0f, 0.0f);
        return c;
    }
    CGLBox* Box(const char* name, const char* destination) {
        auto* b = new CGLBox;
        b->SetDeviceNameEx(name, FALSE);
        b->SetElementNumberOnly(++number);
        b->SetDocument(&doc);
        b->SetDestination(destination);
        doc.AddElement(b, TRUE);
        return b;
    }
    // One sub-step over the model in its order.
    void SubStep() {
        // The list is copied before anything moves, so a change to the model during an update
        // cannot upset the loop.
        std::vector<CGLElement*> order;
        for (CObject* o : doc.GetModelList()) order.push_back(static_cast<CGLElement*>(o));
        for (CGLElement* e : order) e->UpdateStep(kDt, FALSE, nullptr);
    }
    void SubSteps(int n) {
        for (int i = 0; i < n; ++i) SubStep();
    }
    // The document's own clock in sub-steps of kDt.
    void Tick(int n) {
        // The first call alone sets the step and starts the clock; the check keeps a later call
        // from pressing start/stop on a running document. The ticks pass 0.0, so progress comes
        // from the fixed step and not from elapsed time.
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(kDt);
            doc.OnStartStop();
        }
        for (int i = 0; i < n; ++i) doc.Tick(0.0);
    }
};

// ---- Movement ------------------------------------------------------------------------------------

TEST_F(CarTrackTest, ASingleCarRestsAtTheEndOrTurnsThereWithAutoReverse) {
    CGLCarTrackBase* rest = Track("REST", 4.0f);
    CGLCar* a = CarOn(rest, "A", 0.0f, 0);
    CGLCarTrackBase* turn = Track("TURN", 4.0f);
    CGLCar* b = CarOn(turn, "B", 0.0f, 1);
    // 64 sub-steps of 0.0625 m make exactly 4 m, so both cars stand at the end without having
    // reacted to it yet.
    SubSteps(64);
    EXPECT_FLOAT_EQ(a->GetX(), 4.0f);
    EXPECT_FLOAT_EQ(b->GetX(), 4.0f);
    // Turning takes a sub-step of its own: the direction changes while the car stays at 4.0. That
    // is why the way back again needs a full 64 sub-steps.
    SubStep();
    EXPECT_FLOAT_EQ(a->GetX(), 4.0f);
    EXPECT_EQ(b->GetDirection(), 0);
    EXPECT_FLOAT_EQ(b->GetX(), 4.0f);
    EXPECT_EQ(turn->GetOccupancyId(), CGLCarTrackBase::kOneBackward);
    SubSteps(64);
    EXPECT_FLOAT_EQ(b->GetX(), 0.0f);
    SubStep();
    EXPECT_EQ(b->GetDirection(), 1);
    EXPECT_EQ(turn->GetOccupancyId(), CGLCarTrackBase::kOneForward);
}

TEST_F(CarTrackTest, CarsKeepATenthOfTheirLengthApartAndStopShortOfAFullTrack) {
    // Two cars on a 6 m dead end.
    CGLCarTrackBase* end = Track("END", 6.0f);
    // The front car goes to 3.0 before the second one enters, which leaves the start free.
    CGLCar* first = CarOn(end, "A", 3.0f);
    CGLCar* second = CarOn(end, "B", 0.0f);
    EXPECT_EQ(end->GetOccupancyId(), CGLCarTrackBase::kAllForward);
    // A car on a 2 m track whose next track's tail car stands at 0.9.
    CGLCarTrackBase* near = Track("NEAR", 2.0f);
    CGLCarTrackBase* far = Track("FAR", 4.0f);
    ConnectElements(near, far, 0, 0, 0);
    CGLCar* tail = CarOn(far, "T", 0.9f);
    // The tail car is switched off so that it stays at 0.9 and limits the car on the track before
    // it.
    tail->SetPower(0);
    CGLCar* c = CarOn(near, "C", 0.0f);
    // 120 sub-steps allow 7.5 m of travel, more than any of these cars needs, so the positions
    // below are resting places.
    SubSteps(120);
    EXPECT_FLOAT_EQ(first->GetX(), 6.0f);
    // Centres stay one length plus a tenth apart: 1.2 + 0.12 = 1.32, and 6.0 - 1.32 = 4.68.
    EXPECT_NEAR(second->GetX(), 4.68f, 1e-5f);
    // The same gap reaches across the joint. The tail car stands 2.0 + 0.9 = 2.9 m from the start
    // of the near track, and 2.9 - 1.32 = 1.58.
    EXPECT_NEAR(c->GetX(), 1.58f, 1e-5f);
    EXPECT_EQ(near->GetChildList()->GetCount(), 1);
}

TEST_F(CarTrackTest, CarsMeetingHeadOnOnAMixedTrackBothStop) {
    CGLCarTrackBase* t = Track("MIX", 6.0f);
    CGLCar* east = CarOn(t, "E", 1.0f);
    CGLCar* west = Car("W");
    // Entering from the next track puts the car at the far end, heading back to the start, which
    // makes the traffic mixed.
    ASSERT_TRUE(t->AcceptLoadFromNext(west));
    EXPECT_EQ(t->GetOccupancyId(), CGLCarTrackBase::kMixed);
    // 200 sub-steps would carry a free car 12.5 m, twice the track, so what holds them apart is
    // each other and not a lack of time. Ten more sub-steps further down must change neither
    // position.
    SubSteps(200);
    EXPECT_EQ(east->GetDirection(), 1);
    EXPECT_EQ(west->GetDirection(), 0);
    EXPECT_LT(east->GetX() + 0.6f, west->GetX());
    const float e = east->GetX(), w = west->GetX();
    SubSteps(10);
    EXPECT_FLOAT_EQ(east->GetX(), e);
    EXPECT_FLOAT_EQ(west->GetX(), w);
}

TEST_F(CarTrackTest, LookAheadPassesElevenShortEmptyTracksAndTheTwelfthEndsIt) {
    CGLCarTrackBase* from = Track("FROM", 2.0f);
    CGLElement* previous = from;
    // Twenty tracks are more than the look-ahead follows, so its own limit ends the search and not
    // the end of the row. Twelve lengths of 0.03125 give 0.375, where the whole row would give
    // 0.625.
    for (int i = 0; i < 20; ++i) {
        CGLCarTrackBase* t = Track(("S" + std::to_string(i)).c_str(), 0.03125f);
        ConnectElements(previous, t, 0, 0, 0);
        previous = t;
    }
    CGLCar* car = CarOn(from, "A", 0.0f);
    auto* next = static_cast<CGLCarTrackBase*>(from->GetNextDevice());
    // The search depth is counted through this variable, so it must start at 0 for each new
    // search.
    int depth = 0;
    EXPECT_FLOAT_EQ(next->GetFreeSpaceAhead(from, car, 0.0f, &depth), 0.375f);
}

TEST_F(CarTrackTest, AnEntryCloserThanHalfACarToTheTailCarIsRefused) {
    CGLCarTrackBase* prev = Track("P", 4.0f);
    CGLCarTrackBase* t = Track("Q", 4.0f);
    ConnectElements(prev, t, 0, 0, 0);
    CarOn(t, "TAIL", 1.2f);  // free length at the start: 0.6, exactly half a car
    CGLCar* waiting = CarOn(prev, "W", 3.9995f);
    // Switched off, the car cannot move on by itself, so only the direct call below tries the
    // entry. A refusal has to leave both tracks as they were, with the car still on the first one.
    waiting->SetPower(0);
    EXPECT_FALSE(t->AcceptLoadFromPrevious(waiting));
    EXPECT_EQ(waiting->GetParent(), prev);
    EXPECT_EQ(t->GetCarCount(), 1);
    EXPECT_FALSE(t->AcceptLoad(Box("NOT_A_CAR", "")));
}

TEST_F(CarTrackTest, AHandOverStartsTheCarAtZeroWithoutCarriedOverTravel) {
    CGLCarTrackBase* a = Track("A", 1.0f);
    CGLCarTrackBase* b = Track("B", 4.0f);
    ConnectElements(a, b, 0, 0, 0);
    CGLCar* car = CarOn(a, "C", 0.99f);
    SubStep();  // 0.99 + 0.0625 passes the end: offered, placed at 0, then moved by the next track
    EXPECT_EQ(car->GetParent(), b);
    // The car would have overshot the end by 0.0525. That rest is dropped, so it stands at 0.0625
    // and not at 0.115. The second track comes later in the model order and therefore moves the
    // car within the same sub-step.
    EXPECT_FLOAT_EQ(car->GetX(), kDt);
    EXPECT_EQ(a->GetOccupancyId(), CGLCarTrackBase::kEmpty);
    EXPECT_EQ(a->GetCarCount(), 0);
}

// Departures from a mixed track keep the count exact and the state follows the cars left.
TEST_F(CarTrackTest, HandOversFromAMixedTrackKeepTheCountExact) {
    CGLCarTrackBase* t = Track("MIX", 4.0f);
    CGLCarTrackBase* next = Track("NEXT", 10.0f);
    ConnectElements(t, next, 0, 0, 0);
    CGLCar* west = Car("W");
    ASSERT_TRUE(t->AcceptLoadFromNext(west));
    west->SetPosition(1.0f, 0.0f, 0.0f);
    west->SetPower(0);
    CGLCar* east = Car("E");
    // InsertCar does not enter at the start as AcceptLoad does, so the position is set beforehand
    // to get the car in ahead of the one at 1.0.
    east->SetPosition(3.9f, 0.0f, 0.0f);
    ASSERT_TRUE(t->InsertCar(east));  // ahead of the backward car
    // From 3.98 a single move of 0.0625 passes the 4 m end, so one sub-step is enough for the
    // hand-over.
    east->SetPosition(3.98f, 0.0f, 0.0f);
    ASSERT_EQ(t->GetOccupancyId(), CGLCarTrackBase::kMixed);
    SubStep();
    EXPECT_EQ(t->GetChildList()->GetCount(), 1);
    // The count is kept apart from the child list, so both are checked. The state must change as
    // well, from mixed to the single backward car that remains.
    EXPECT_EQ(t->GetCarCount(), 1);
    EXPECT_EQ(t->GetOccupancyId(), CGLCarTrackBase::kOneBackward);
}

// Cars and trays share a track in both directions: each leaves at its own end, the count stays
// that of the cars on the track at every step, and the saved model keeps each where it stopped.
TEST_F(CarTrackTest, CarsAndATrayInMixedTrafficLeaveAtBothEndsAndTheCountStaysExact) {
    CGLCarTrackBase* west = Track("WEST", 4.0f);
    CGLCarTrackBase* mid = Track("MID", 6.0f);
    CGLCarTrackBase* east = Track("EAST", 4.0f);
    ConnectElements(west, mid, 0, 0, 0);
    ConnectElements(mid, east, 0, 0, 0);
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, "Tray_00001", ++number, &doc, mid, CGLTray::kDefaultWidth);
    // Without auto reverse the tray stays at the start of WEST when it gets there, which the final
    // position of 0 relies on.
    tray->SetAutoReverse(0);
    doc.AddElement(tray, TRUE);
    ASSERT_TRUE(mid->AcceptLoadFromNext(tray));
    tray->SetPosition(1.5f, 0.0f, 0.0f);
    CGLCar* second = Car("C2");
    // Each car is inserted ahead of those already there and then moved on, giving 1.5, 3.5 and
    // 5.0. The next insertion thus finds its place free.
    second->SetPosition(3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mid->InsertCar(second));
    second->SetPosition(3.5f, 0.0f, 0.0f);
    CGLCar* first = Car("C1");
    first->SetPosition(4.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mid->InsertCar(first));
    first->SetPosition(5.0f, 0.0f, 0.0f);
    ASSERT_EQ(mid->GetOccupancyId(), CGLCarTrackBase::kMixed);
    ASSERT_EQ(mid->GetCarCount(), 3);

    float trayX = tray->GetX();
    // 160 sub-steps are 10 s. The rear car has 2.5 m left on MID and at most 4 m on EAST, so at
    // speed 1 it has time to leave and come to rest.
    for (int step = 0; step < 160; ++step) {
        SCOPED_TRACE(step);
        SubStep();
        // Checked after every sub-step and not just at the end, so a count that is wrong only
        // during a hand-over is caught, with the step number in the message.
        for (CGLCarTrackBase* t : {west, mid, east}) ASSERT_EQ(t->GetCarCount(), t->GetChildList()->GetCount());
        if (tray->GetParent() == mid) {
            // The tray runs toward the start like a car, whatever sign its speed has.
            ASSERT_LT(tray->GetX(), trayX);
            trayX = tray->GetX();
        }
    }
    EXPECT_EQ(mid->GetCarCount(), 0);
    EXPECT_EQ(mid->GetOccupancyId(), CGLCarTrackBase::kEmpty);
    EXPECT_EQ(tray->GetParent(), west);
    EXPECT_EQ(tray->GetDirection(), 0);
    EXPECT_FLOAT_EQ(tray->GetX(), 0.0f);
    EXPECT_EQ(west->GetOccupancyId(), CGLCarTrackBase::kOneBackward);
    EXPECT_EQ(first->GetParent(), east);
    EXPECT_EQ(second->GetParent(), east);
    EXPECT_EQ(east->GetCarCount(), 2);
    EXPECT_EQ(east->GetOccupancyId(), CGLCarTrackBase::kAllForward);

    // The saved model holds each track's count and state as they are.
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    const std::vector<std::tuple<const char*, int, int>> expected = {
        {"WEST", 1, CGLCarTrackBase::kOneBackward},
        {"MID", 0, CGLCarTrackBase::kEmpty},
        {"EAST", 2, CGLCarTrackBase::kAllForward},
    };
    for (const auto& [name, count, state] : expected) {
        SCOPED_TRACE(name);
        auto* t = DynamicDownCast<CGLCarTrackBase>(back.FindElementByName(name));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetCarCount(), count);
        EXPECT_EQ(t->GetChildList()->GetCount(), count);
        EXPECT_EQ(t->GetOccupancyId(), state);
    }
    auto* backTray = DynamicDownCast<CGLTray>(back.FindElementByName("Tray_00001"));
    ASSERT_NE(backTray, nullptr);
    // The loaded document has its own objects, so the parent is compared with its own WEST and not
    // with the track built above.
    EXPECT_EQ(backTray->GetParent(), back.FindElementByName("WEST"));
    // TearDown closes only the fixture's document, so this second one is closed here.
    back.OnCloseDocument();
}

// ---- Sections ------------------------------------------------------------------------------------

class CarSectionTest : public CarTrackTest {
protected:
    CGLCarTrackBase* load = nullptr;
    CGLCarTrackBase* unload = nullptr;
    CGLInputSection* input = nullptr;
    CGLOutputSection* output = nullptr;

    // The base SetUp comes first because Track needs the document host and the built-in values.
    // The input section sits at 3.0 on the first track, the output section at 2.0 on the next.
    void SetUp() override {
        CarTrackTest::SetUp();
        load = Track("LOAD", 6.0f);
        unload = Track("UNLOAD", 6.0f);
        ConnectElements(load, unload, 0, 0, 0);
        input = new CGLInputSection(3.0f, 0.0f, 0.0f, "IN", ++number, &doc, load);
        doc.AddElement(input, TRUE);
        ASSERT_TRUE(load->AddInputSection(input));
        output = new CGLOutputSection(2.0f, 0.0f, 0.0f, "OUT", ++number, &doc, unload);
        doc.AddElement(output, TRUE);
        ASSERT_TRUE(unload->AddOutputSection(output));
        // Adding the same section twice is refused, and it can still be found by its name
        // afterwards.
        EXPECT_FALSE(unload->AddOutputSection(output));
        EXPECT_EQ(load->GetConnectionName("IN"), input);
        EXPECT_EQ(unload->GetConnectionName("OUT"), output);
    }
};

TEST_F(CarSectionTest, TheSecondCarTakesTheLoadAndPutsItDownAtTheNamedOutputSection) {
    CGLBox* p = Box("P", "OUT");
    ASSERT_TRUE(input->AcceptLoad(p));
    CGLCar* first = CarOn(load, "FIRST", 5.0f);
    // The box is already waiting, yet the first car to enter gets no order. The next one is given
    // the stop request and the section's name as its destination on entry.
    EXPECT_EQ(first->GetTransferId(), CGLCar::kIdle);
    EXPECT_EQ(first->GetStopRequest(), 0);
    CGLCar* second = Car("SECOND");
    second->SetPutTime(1.0f);
    ASSERT_TRUE(load->AcceptLoad(second));
    EXPECT_EQ(second->GetTransferId(), CGLCar::kTravelling);
    EXPECT_EQ(second->GetStopRequest(), 1);
    EXPECT_EQ(second->GetDestination(), "IN");
    first->SetPower(0);  // stays out of the way at 5.0
    // The bound keeps a car that never loads from hanging the test. Reaching the section at 3.0
    // takes about 48 ticks at speed 1, far below 400.
    for (int i = 0; i < 400 && !second->GetLoad(); ++i) Tick(1);
    EXPECT_FLOAT_EQ(second->GetX(), 3.0f);
    EXPECT_EQ(second->GetLoad(), p);
    // On loading, the car takes over the box's destination, which leads it to the output section.
    EXPECT_EQ(second->GetDestination(), "OUT");
    const bool logged = std::find(host.messages.begin(), host.messages.end(), "SECOND,P arrived at here.") !=
                        host.messages.end();
    EXPECT_TRUE(logged);
    // Round to the output section of the next track.
    first->SetPower(1);
    int afterStop = -1;
    for (int i = 0; i < 400 && p->GetParent() != output; ++i) {
        Tick(1);
        // The increment stands before the test for the stop, so the tick in which the stop is
        // first seen counts as 0.
        if (afterStop >= 0) ++afterStop;
        if (afterStop < 0 && second->GetParent() == unload && second->IsStopped()) afterStop = 0;
    }
    EXPECT_EQ(p->GetParent(), output);
    // A put time of 1.0 s is 16 ticks of 0.0625 s, and the box has changed its parent one tick
    // after that.
    EXPECT_EQ(afterStop, 17);
    EXPECT_EQ(second->GetLoad(), nullptr);
    EXPECT_EQ(second->GetDestination(), "BASE");
    EXPECT_EQ(second->GetTransferId(), CGLCar::kIdle);
}

TEST_F(CarSectionTest, ABusyOutputSectionKeepsTheCarWaitingOrUnrouted) {
    CGLBox* held = Box("HELD", "");
    output->SetReservedFlag(1);
    CGLCar* loaded = Car("L");
    loaded->AcceptLoad(held);
    ASSERT_EQ(loaded->GetDestination(), "");
    // Set after loading, because AcceptLoad replaces the car's destination with that of the box.
    loaded->SetDestinationName("OUT");
    ASSERT_TRUE(unload->AcceptLoad(loaded));
    EXPECT_EQ(loaded->GetStopRequest(), 0);  // a busy section routes nothing
    EXPECT_EQ(loaded->GetTransferId(), CGLCar::kIdle);
    output->SetReservedFlag(0);
    // Routing is decided when a car enters, so freeing the section alone does not help this car.
    // It is taken off and entered again to be routed.
    ASSERT_TRUE(unload->RemoveCar(loaded));
    loaded->SetDestinationName("OUT");
    ASSERT_TRUE(unload->AcceptLoad(loaded));
    EXPECT_EQ(loaded->GetStopRequest(), 1);
    // The section becomes busy only after the car was sent to it. 60 sub-steps allow 3.75 m,
    // enough for the 2 m to the section, where the car must wait with its load instead of giving
    // it up.
    output->SetReservedFlag(1);
    SubSteps(60);
    EXPECT_TRUE(loaded->IsStopped());
    EXPECT_EQ(loaded->GetTransferId(), CGLCar::kTravelling);
    EXPECT_EQ(loaded->GetLoad(), held);
}

// ---- Reset ---------------------------------------------------------------------------------------

TEST_F(CarTrackTest, ResetReturnsEveryCarEmptyToItsStartOrLeavesItWhenTheStartIsGone) {
    CGLCarTrackBase* home = Track("HOME", 4.0f);
    CGLCarTrackBase* away = Track("AWAY", 4.0f);
    ConnectElements(home, away, 0, 0, 0);
    CGLCar* c = CarOn(home, "C", 1.5f);
    c->RememberStartPosition();
    // The car needs 2.5 m to leave HOME and 60 sub-steps allow 3.75 m, so it is on the other track
    // when Reset is called.
    SubSteps(60);
    ASSERT_EQ(c->GetParent(), away);
    c->AcceptLoad(Box("B", "X"));
    c->Reset();
    EXPECT_EQ(c->GetParent(), home);
    EXPECT_FLOAT_EQ(c->GetX(), 1.5f);
    EXPECT_EQ(c->GetLoad(), nullptr);
    EXPECT_EQ(c->GetDestination(), "BASE");
    EXPECT_EQ(away->GetCarCount(), 0);
    EXPECT_EQ(home->GetCarCount(), 1);

    CGLCarTrackBase* gone = Track("GONE", 4.0f);
    CGLCar* orphan = CarOn(gone, "O", 2.0f);
    orphan->RememberStartPosition();
    // The car is moved to AWAY by hand while it still remembers GONE as its start. Once that track
    // is removed there is nowhere to return to, so Reset leaves the car in place but still clears
    // its load and destination.
    ASSERT_TRUE(gone->RemoveCar(orphan));
    orphan->SetPosition(3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(away->InsertCar(orphan));
    orphan->SetPosition(3.0f, 0.0f, 0.0f);
    doc.RemoveElement(gone, FALSE);
    orphan->AcceptLoad(Box("B2", "SOMEWHERE"));
    orphan->Reset();
    EXPECT_EQ(orphan->GetParent(), away);
    EXPECT_FLOAT_EQ(orphan->GetX(), 3.0f);
    EXPECT_EQ(orphan->GetLoad(), nullptr);
    EXPECT_EQ(orphan->GetDestination(), "BASE");
}

// ---- Records -------------------------------------------------------------------------------------

// An object with everything it references, as a model file holds it.
std::vector<uint8_t> StoreObject(CObject* object) {
    // Each call starts with a new archive, so the bytes of two calls can be compared directly.
    CArchive out;
    out.WriteObject(object);
    return out.GetBuffer();
}

// Deletes a track read back and the cars it brought.
void DeleteReadTrack(CGLCarTrackBase* track) {
    // The cars are noted before the list is emptied, or they could no longer be reached. With the
    // links cut on both sides, no destructor meets an object that is already gone.
    std::vector<CGLElement*> cars;
    for (CObject* o : *track->GetChildList()) cars.push_back(static_cast<CGLElement*>(o));
    track->GetChildList()->RemoveAll();
    for (CGLElement* c : cars) {
        c->SetParent(nullptr);
        delete c;
    }
    delete track;
}

TEST_F(CarTrackTest, TrackAndCarRecordsRoundTripByteForByte) {
    CGLCarTrackBase* t = Track("T", 4.0f);
    CGLCar* a = CarOn(t, "A", 3.0f);
    CarOn(t, "B", 1.0f);
    // Form, put time and queue get values of their own, so that a field dropped from the record
    // cannot pass by matching a default.
    a->SetCarForm(CGLCar::kFormLGV);
    a->SetPutTime(2.5f);
    t->AddDestination("IN_1");
    t->AddDestination("IN_2");
    const std::vector<uint8_t> trackBytes = StoreObject(t);
    CArchive in(trackBytes);
    auto* copy = in.ReadObjectOf<CGLCarTrackBase>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCarCount(), 2);
    EXPECT_EQ(copy->GetOccupancyId(), CGLCarTrackBase::kAllForward);
    EXPECT_EQ(copy->GetDestinationQueue().GetCount(), 2);
    ASSERT_EQ(copy->GetChildList()->GetCount(), 2);
    auto* carA = static_cast<CGLCar*>(copy->GetChildList()->GetHead());
    EXPECT_EQ(carA->GetCarForm(), CGLCar::kFormLGV);
    EXPECT_FLOAT_EQ(carA->GetPutTime(), 2.5f);
    // Storing the copy again must give the same bytes, which also covers stored fields that no
    // check above reads.
    EXPECT_EQ(StoreObject(copy), trackBytes);
    DeleteReadTrack(copy);
}

TEST_F(CarTrackTest, OlderTrackAndCarRecordsRead) {
    CGLCarTrackBase plain;
    plain.SetWidth(0.4f);
    CArchive base;
    // The qualified call writes just the element's part of the record. The older tail is then put
    // together by hand behind it, so the test does not depend on how the current version is
    // written.
    plain.CGLElement::Serialize(base);
    const std::vector<uint8_t> head = base.GetBuffer();
    // Version 4: the position moves across by half the width; the rest reads as stored.
    {
        CArchive tail;
        // The casts fix the size of each number in the record; a different type would shift
        // everything after it.
        tail << int32_t(4) << 2.0f;
        tail.WriteObject(nullptr);
        tail.WriteObject(nullptr);
        tail << int32_t(0) << int32_t(0) << int32_t(1) << 0.5f;
        CStringList queue;
        queue.AddTail("IN");
        SerializeStringList(tail, queue);
        std::vector<uint8_t> old = head;
        old.insert(old.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
        CGLCarTrackBase read;
        CArchive in(old);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        // The width is 0.4, so the stored position 0 becomes 0.4 / 2 = 0.2.
        EXPECT_FLOAT_EQ(read.GetZ(), 0.2f);
        EXPECT_EQ(read.GetObeyTrackSpeed(), 1);
        EXPECT_FLOAT_EQ(read.GetTrackSpeed(), 0.5f);
        EXPECT_EQ(read.GetDestinationQueue().GetCount(), 1);
    }
    // Version 3 of a car: forward, auto reverse on, idle.
    {
        CGLCar car;
        CArchive cbase;
        car.CGLElement::Serialize(cbase);
        CArchive tail;
        tail << int32_t(3) << int32_t(2) << 1.0f << 0.1f << 0.2f << 0.3f << 1.5f << int32_t(0) << 0.0f << 0.0f;
        std::vector<uint8_t> old = cbase.GetBuffer();
        old.insert(old.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
        CGLCar read;
        // These are set to the opposite of what is expected, so the checks prove that reading an
        // old record sets them and that they are not left over from the constructor.
        read.SetDirection(0);
        read.SetAutoReverse(0);
        read.SetTransferById(CGLCar::kWaitingForLoad);
        CArchive in(old);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetCarForm(), CGLCar::kFormForkMan);
        EXPECT_FLOAT_EQ(read.GetPutTime(), 1.5f);
        EXPECT_EQ(read.GetDirection(), 1);
        EXPECT_EQ(read.GetAutoReverse(), 1);
        EXPECT_EQ(read.GetTransferId(), CGLCar::kIdle);
    }
}

TEST_F(CarTrackTest, LegacyRecordsPutSpeedAndBothSectionsBeforeTheElementsRecord) {
    CGLCarTrackBase track;
    track.ChangeSpeed(1.25f);
    track.SetLength(3.0f);
    CArchive out;
    // This switch selects the legacy layout and has to be set before anything is written. It
    // belongs to the archive object and not to its bytes, so the reader further down needs it too.
    out.m_bVersionHeader = false;
    track.Serialize(out);
    CArchive base;
    base.m_bVersionHeader = false;
    track.CGLElement::Serialize(base);
    CArchive head;
    head.m_bVersionHeader = false;
    // The expected bytes are the speed, two empty object references for the absent sections, and
    // then the element's own record.
    head << 1.25f;
    head.WriteObject(nullptr);
    head.WriteObject(nullptr);
    std::vector<uint8_t> expected = head.GetBuffer();
    expected.insert(expected.end(), base.GetBuffer().begin(), base.GetBuffer().end());
    EXPECT_EQ(out.GetBuffer(), expected);

    CGLCarTrackBase back;
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = false;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(back.GetCurrentSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(back.GetLength(), 3.0f);
}

}  // namespace

TEST_F(CarTrackTest, UndoingACarsDeletionPutsItBackAndKeepsTheQueuedDestinations) {
    CGLCarTrackBase* t = Track("T", 8.0f);
    CGLCar* a = CarOn(t, "A", 5.0f);
    CGLCar* b = CarOn(t, "B", 2.0f);
    t->AddDestination("IN_1");
    t->AddDestination("IN_2");
    ASSERT_EQ(t->GetCarCount(), 2);
    // The state is noted before the deletion, because undo has to bring back the occupancy along
    // with the car and its place in the count.
    const int state = t->GetOccupancyId();
    doc.ClearSelection();
    doc.SelectElement(b);
    doc.OnDelete();
    ASSERT_EQ(doc.FindElementByName("B"), nullptr);
    EXPECT_EQ(t->GetCarCount(), 1);
    ASSERT_TRUE(doc.Undo());
    // The car is looked up again by name, so the test does not assume that undo returns the same
    // object as before.
    CGLElement* back = doc.FindElementByName("B");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(t->GetCarCount(), 2);
    EXPECT_TRUE(t->GetChildList()->Find(back));
    EXPECT_TRUE(t->GetChildList()->Find(a));
    EXPECT_EQ(t->GetOccupancyId(), state);
    // The queue belongs to the track and not to the deleted car, so both entries must survive
    // deletion and undo, in the order they were added.
    ASSERT_EQ(t->GetDestinationQueue().GetCount(), 2);
    EXPECT_EQ(t->GetDestinationQueue().GetHead(), "IN_1");
}
