// The decision-point car track: free lengths, one car at a time, the branch decision (flag bits,
// station, barcode, destination, ratios), movement at the branch point and the ends, cars returning
// to their start, the record, and a loop with a car track run in the document and by korvex-run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLTray.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "devices/vehicles/GLDecisionPointCarTrack.h"
#include "devices/vehicles/GLDecisionPointCarTrack3.h"
#include "devices/vehicles/GLLeftDecisionPointCarTrack.h"
#include "devices/vehicles/GLRightDecisionPointCarTrack.h"
#include "fw/CrtRandom.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// One sixteenth is exact in binary, so repeated steps add up without rounding. The cars here cover
// 1.0 a second, so 16 steps make 1.0, 32 steps reach the branch point at 2.0 and 64 steps reach
// the end of a 4.0 track. The exact step counts in the tests rest on this.
constexpr float kDt = 0.0625f;
using Track = CGLDecisionPointCarTrack;

// Adds a named, numbered element of that length to the model.
template <class T>
T* AddTo(CKorvexDoc& doc, T* e, const char* name, int number, float length) {
    e->SetDeviceNameEx(name, FALSE);
    e->SetElementNumberOnly(number);
    e->SetDocument(&doc);
    e->SetLength(length);
    doc.AddElement(e, TRUE);
    return e;
}

// Declaration order matters here. scopedUi takes a reference to ui, and the document is declared
// after the hosts, so it is destroyed before them. number is shared by all helpers, which keeps
// element numbers unique within a test even when names such as "D" and "C" repeat.
class DecisionPointTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        doc.SetHost(&host);
    }
    // Closes the document while ui and host still exist. Tests that open a second document close
    // that one themselves.
    void TearDown() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* e, const char* name, float length) {
        return AddTo(doc, e, name, ++number, length);
    }
    // A form-1 track 4.0 long (branch 90°, radius 1.0) unless told otherwise.
    Track* Right(float length = 4.0f) { return Add(new CGLRightDecisionPointCarTrack, "D", length); }
    // The three-way track of the free-length example: branch 30°/2.0, second curve 45°/2.0.
    Track* ThreeWay() {
        Track* t = Add(new CGLDecisionPointCarTrack3, "D3", 4.0f);
        t->SetCurveAngle(30.0f);
        t->SetRadius(2.0f);
        t->SetMainAngle(45.0f);
        t->SetMainRadius(2.0f);
        // Run after the four setters, because the arcs follow from angle and radius: 30° at 2.0
        // gives 1.0472 and 45° at 2.0 gives 1.5708.
        t->ComputeArcLengths();
        return t;
    }
    CGLCarTrackBase* CarTrack(const char* name, float length) { return Add(new CGLCarTrackBase, name, length); }
    CGLCar* Car(const char* name, float length = 1.2f) {
        auto* c = new CGLCar(0.0f, 0.0f, 0.0f, name, ++number, &doc, nullptr);
        // Automatic reversing is off, so a car held at the end of a track waits there instead of
        // turning round. The dead-end test switches it back on.
        c->SetAutoReverse(0);
        c->SetLength(length);
        doc.AddElement(c, TRUE);
        return c;
    }
    // A box with that flag text, barcode and destination.
    CGLBox* Box(const char* flags, const char* barcode = "", const char* destination = "") {
        auto* b = new CGLBox;
        b->SetDeviceNameEx("B", FALSE);
        b->SetElementNumberOnly(++number);
        b->SetDocument(&doc);
        b->SetBoxFlagText(flags);
        b->SetBarcode(barcode);
        b->SetDestination(destination);
        doc.AddElement(b, TRUE);
        return b;
    }
    // A car carrying such a box.
    CGLCar* LoadedCar(const char* flags, const char* barcode = "", const char* destination = "") {
        CGLCar* c = Car("C");
        c->AcceptLoad(Box(flags, barcode, destination));
        return c;
    }
    // Steps the track alone.
    static void Step(Track* t, int n) {
        // Only this track is updated, not the document, so cars on neighbouring tracks stay
        // exactly where a test placed them.
        for (int i = 0; i < n; ++i) t->UpdateStep(kDt, FALSE, nullptr);
    }
    // Which list holds the car: 0 main, 1 branch, 2 second branch, -1 none.
    static int ListOf(Track* t, CGLCar* c) {
        for (int s = 0; s < 3; ++s)
            if (t->CarList(s).Find(c)) return s;
        return -1;
    }
};

// ---- Free lengths and the one-car rule -----------------------------------------------------------

TEST_F(DecisionPointTest, FreeLengthsAtTheEntryAndAtEachEnd) {
    Track* t = ThreeWay();
    CGLCar* probe = Car("P");
    // The straight section is 4.0 long. Each branch counts the 2.0 up to the branch point plus its
    // arc, so 2.0 + 1.0472 = 3.0472 and 2.0 + 1.5708 = 3.5708. An empty track reports the shortest
    // of the three at its entry.
    EXPECT_FLOAT_EQ(t->GetFreeSpaceFromHead(nullptr, probe), 3.0471976f);
    CGLCar* longCar = Car("LONG", 7.0f);
    // For this car the result is 3.5, half its own length of 7.0, and no longer the 3.0472 of the
    // shortest section.
    EXPECT_FLOAT_EQ(t->GetFreeSpaceFromHead(nullptr, longCar), 3.5f);

    // The end that faces the device the load stands on.
    CGLCarTrackBase* mainNext = CarTrack("M", 4.0f);
    CGLCarTrackBase* branchNext = CarTrack("B1", 4.0f);
    CGLCarTrackBase* secondNext = CarTrack("B2", 4.0f);
    t->SetNextDevice(mainNext);
    t->SetBranchNextDevice(branchNext);
    t->SetBranchNextDevice2(secondNext);
    const std::pair<CGLElement*, float> ends[] = {{mainNext, 4.0f}, {branchNext, 3.0471976f}, {secondNext, 3.5707964f}};
    for (const auto& [device, expected] : ends) {
        // The parent tells the track from which side the car would come, so the same probe gets
        // the length of a different section on each pass.
        probe->SetParent(device);
        EXPECT_FLOAT_EQ(t->GetFreeSpaceFromTail(nullptr, probe), expected) << device->GetName();
    }

    // Three exits for the automatic connection, the second leaving at the main angle.
    int entries = -1, exits = -1;
    EXPECT_TRUE(t->GetExitInfo(&entries, &exits));
    // The value returned is one less than the number of exits: 2 for the three-way track and 1 for
    // the track with a single branch.
    EXPECT_EQ(exits, 2);
    EXPECT_FLOAT_EQ(t->GetSecondCurveAngle(), 45.0f);
    EXPECT_TRUE(Right()->GetExitInfo(&entries, &exits));
    EXPECT_EQ(exits, 1);

    // A car at x 1.0 on the main section leaves 0.4 at the entry.
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    car->SetXZ(1.0f, 0.0f);
    // The car is 1.2 long and its x is its middle, so its rear is at 1.0 - 0.6 = 0.4.
    EXPECT_FLOAT_EQ(t->GetFreeSpaceFromHead(nullptr, probe), 0.4f);
}

TEST_F(DecisionPointTest, OnlyOneCarIsOnTheTrackAtATime) {
    Track* t = Right();
    CGLCar* first = Car("C1");
    ASSERT_TRUE(t->AcceptLoad(first));
    for (int section : {0, 1}) {
        // The first car is put on the main section and then on the branch, since a car on either
        // one must close both entries to a second car.
        ASSERT_TRUE(t->MoveCarToSection(first, section));
        CGLCar* second = Car("C2");
        // Direction 1 is forward. It is set before both attempts so that the 0 found afterwards
        // can only come from the refused backward entry.
        second->SetDirection(1);
        EXPECT_FALSE(t->AcceptLoadFromPrevious(second)) << section;
        EXPECT_FALSE(t->AcceptLoadFromNext(second)) << section;
        EXPECT_EQ(second->GetDirection(), 0) << "the backward entry turns even a refused car";
    }
    Track* other = Add(new CGLRightDecisionPointCarTrack, "D2", 4.0f);
    // Half of 8.0 is 4.0, the whole length of the main section, so this car is refused even though
    // the track is empty.
    EXPECT_FALSE(other->AcceptLoad(Car("LONG", 8.0f)));
    EXPECT_FALSE(other->AcceptLoad(other));  // not a car
    EXPECT_EQ(other->GetMainCarCount(), 0);
}

// ---- The branch decision -------------------------------------------------------------------------

TEST_F(DecisionPointTest, BranchDecisionByBitsStationBarcodeAndDestination) {
    // One row of the decision table: set configures a fresh track, the three texts go to the box,
    // and list is where the car must be after passing the branch point. With loaded false the car
    // carries no box and the texts are unused.
    struct Case {
        const char* what;
        std::function<void(Track*)> set;
        const char* flags;
        const char* barcode;
        const char* destination;
        bool loaded;
        int list;
    };
    // Mode 0 reads a range of flag characters counted from 1, both ends included. In "0010000" the
    // third character is a 1 and lies within 3 to 5; in "1000001" the ones are at 1 and 7, outside
    // the range. A bunkiKan of 1 swaps the outcome.
    auto bits = [](int bunkiKan) {
        return [bunkiKan](Track* t) {
            t->SetBranchMode(0);
            t->SetBunkiKan(bunkiKan);
            t->SetEndBits(3, 5);
        };
    };
    // Builds the set-up for the other modes. Mode 3 counts characters from 0, unlike the bit
    // range: station 5 is the sixth character, so "000001" branches and "000010" does not. A
    // station outside the text counts as clear. For barcodes and destinations the second argument
    // selects exact comparison with 0 and pattern matching with 1, so "B7" rejects B71 while
    // "B7.*" takes it.
    auto mode = [](int m, std::function<void(Track*)> more) {
        return [m, more](Track* t) {
            t->SetBranchMode(m);
            more(t);
        };
    };
    // The last row uses the reversed bit test, which sends a box with clear bits into the branch,
    // to show that a car without a load stays on the main section all the same.
    const Case cases[] = {
        {"bits 3-5 hold a 1", bits(0), "0010000", "", "", true, 1},
        {"bits 3-5 clear", bits(0), "1000001", "", "", true, 0},
        {"reversed, bits hold a 1", bits(1), "0010000", "", "", true, 0},
        {"reversed, bits clear", bits(1), "1000001", "", "", true, 1},
        {"mode 4 ignoring the bits", mode(4, [](Track* t) { t->SetBunkiKan(2); }), "1111111", "", "", true, 0},
        {"station 5", mode(3, [](Track* t) { t->SetStationNumber(5); }), "000001", "", "", true, 1},
        {"station 5 clear", mode(3, [](Track* t) { t->SetStationNumber(5); }), "000010", "", "", true, 0},
        {"station before the text", mode(3, [](Track* t) { t->SetStationNumber(-1); }), "111111", "", "", true, 0},
        {"station beyond the text", mode(3, [](Track* t) { t->SetStationNumber(200); }), "111111", "", "", true, 0},
        {"barcode B7", mode(1, [](Track* t) { t->SetBarcode1("B7", 0); }), "", "B7", "", true, 1},
        {"barcode B71 exactly", mode(1, [](Track* t) { t->SetBarcode1("B7", 0); }), "", "B71", "", true, 0},
        {"barcode pattern", mode(1, [](Track* t) { t->SetBarcode1("B7.*", 1); }), "", "B71", "", true, 1},
        {"empty barcode", mode(1, [](Track* t) { t->SetBarcode1("", 0); }), "", "", "", true, 0},
        {"destination OUT2", mode(2, [](Track* t) { t->SetDestination1("OUT2", 0); }), "", "", "OUT2", true, 1},
        {"destination OUT3", mode(2, [](Track* t) { t->SetDestination1("OUT2", 0); }), "", "", "OUT3", true, 0},
        {"no load", bits(1), "", "", "", false, 0},
    };
    for (const Case& c : cases) {
        // Every case gets its own track and car, because a car left over from the case before
        // would block the entry.
        Track* t = Right();
        c.set(t);
        CGLCar* car = c.loaded ? LoadedCar(c.flags, c.barcode, c.destination) : Car("C");
        ASSERT_TRUE(t->AcceptLoad(car)) << c.what;
        Step(t, 32);
        // After 32 steps the car stands exactly on 2.0 and is still on the main list. The decision
        // falls in the step that carries it beyond the point, not in the one that reaches it.
        ASSERT_EQ(ListOf(t, car), 0) << c.what;
        Step(t, 1);  // passes the branch point at 2.0
        EXPECT_EQ(ListOf(t, car), c.list) << c.what;
        // The car must be counted exactly once, so a move between lists has to lower one count as
        // it raises the other.
        EXPECT_EQ(t->GetMainCarCount() + t->GetBranchCarCount(), 1) << c.what;
        // The two machines number their states separately: the main one is 0 when empty and 1 with
        // a forward car, the branch one is 6 when empty and 7 with a forward car. Backward cars
        // give 2 and 8.
        EXPECT_EQ(t->GetMainStateId(), c.list ? 0 : 1) << c.what;
        EXPECT_EQ(t->GetBranchStateId(), c.list ? 7 : 6) << c.what;
    }
}

TEST_F(DecisionPointTest, ThreeWayTakesTheSecondBranchByItsOwnBarcode) {
    Track* t = ThreeWay();
    t->SetBranchMode(1);
    t->SetBarcode1("R1", 0);
    // The box carries L9, which fails the first comparison and meets the second, so the car must
    // land on list 2 rather than list 1.
    t->SetBarcode2("L9", 0);
    CGLCar* car = LoadedCar("", "L9");
    ASSERT_TRUE(t->AcceptLoad(car));
    Step(t, 33);
    EXPECT_EQ(ListOf(t, car), 2);
    // Placed at the branch point 2.0 (counted from the entry), then moved on by the branch machine
    // in the same step.
    EXPECT_FLOAT_EQ(car->GetX(), 2.0f + kDt);
}

TEST_F(DecisionPointTest, RatiosDrawFromTheRunsGenerator) {
    Track* t = ThreeWay();
    t->SetBranchMode(1);
    t->SetRatios(1, 1.0f, 1.0f, 1.0f);
    // Seeded after the model is built, so that the first value drawn belongs to the first
    // decision. The sequence for seed 1 is 41, 18467, 6334, 26500, 19169, 15724.
    fw::SeedRunRandom(1);
    // Draws 41 (right), 18467 then 6334 (left), 26500 then 19169 (main).
    const int expected[] = {1, 2, 0};
    // Going right costs one draw, while going left or staying on the main section costs two. Three
    // cars therefore use 1 + 2 + 2 = 5 values, and a change in the number of draws would shift
    // every later decision of a run.
    for (int list : expected) {
        CGLCar* car = LoadedCar("");
        ASSERT_TRUE(t->AcceptLoad(car));
        Step(t, 33);
        EXPECT_EQ(ListOf(t, car), list);
        // The track holds one car at a time, so each car has to leave before the next can be
        // accepted.
        ASSERT_TRUE(t->RemoveCar(car));
    }
    EXPECT_EQ(fw::RunRandom().Next(), 15724);  // the sixth value: five were drawn

    // With all three ratios at zero the car stays on the main section and the generator is left
    // untouched, so its next value is still the first one for this seed.
    t->SetRatios(1, 0.0f, 0.0f, 0.0f);
    fw::SeedRunRandom(1);
    CGLCar* car = LoadedCar("");
    ASSERT_TRUE(t->AcceptLoad(car));
    Step(t, 33);
    EXPECT_EQ(ListOf(t, car), 0);
    EXPECT_EQ(fw::RunRandom().Next(), 41);  // nothing drawn
}

// ---- Movement ------------------------------------------------------------------------------------

TEST_F(DecisionPointTest, PassingTheBranchPointSkipsTheEndCheck) {
    Track* t = Right();
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    // The stop position lies between 2.0 and 2.0625, inside the very step that crosses the branch
    // point. The car passes it in step 33 without stopping and is stopped by the check in step 34.
    car->SetUserValue1(2.03f);
    car->SetStopRequest(1);
    Step(t, 32);
    ASSERT_FLOAT_EQ(car->GetX(), 2.0f);
    EXPECT_FALSE(car->IsStopped());
    Step(t, 1);
    EXPECT_FLOAT_EQ(car->GetX(), 2.0625f);
    EXPECT_FALSE(car->IsStopped()) << "the crossing step makes no stop test";
    Step(t, 1);
    EXPECT_TRUE(car->IsStopped());
}

TEST_F(DecisionPointTest, StopPositionsAreHeldWithinOneStepOfTheEnds) {
    struct Case {
        float stopAt;
        // With L = 4.0 and v·dt = 0.0625, a stop at 10.0 is pulled back to 3.9375, which is 63
        // steps. A stop at 0.03 is raised to 0.0625, one step. For 0.07 the first step ends short
        // of it at 0.0625 and the second reaches 0.125, so the car stops in step 2.
        int stepsToStop;
    };
    // Beyond L − v·dt (3.9375): stops there; below v·dt: at once; else at the position.
    for (const Case& c : {Case{10.0f, 63}, Case{0.03f, 1}, Case{0.07f, 2}, Case{1.0f, 16}}) {
        Track* t = Right();
        CGLCar* car = Car("C");
        ASSERT_TRUE(t->AcceptLoad(car));
        car->SetUserValue1(c.stopAt);
        car->SetStopRequest(1);
        Step(t, c.stepsToStop - 1);
        // Checking one step earlier as well pins the stop to a single step, neither sooner nor
        // later.
        EXPECT_FALSE(car->IsStopped()) << c.stopAt;
        Step(t, 1);
        EXPECT_TRUE(car->IsStopped()) << c.stopAt;
    }
}

// A car and a tray alike: the tray's speed carries no sign, its direction gives it one.
TEST_F(DecisionPointTest, ADeadEndTurnsAnAutoReverseCarWhichRunsBack) {
    for (bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray" : "car");
        Track* t = Right();
        CGLCar* car = tray ? new CGLTray(0.0f, 0.0f, 0.0f, "Tray_00001", ++number, &doc, nullptr) : Car("C");
        // Car() has already added its car to the document; the tray is built directly and still
        // has to be added.
        if (tray) doc.AddElement(car, TRUE);
        car->SetAutoReverse(1);
        ASSERT_TRUE(t->AcceptLoad(car));
        Step(t, 64);
        ASSERT_FLOAT_EQ(car->GetX(), 4.0f);
        EXPECT_EQ(t->GetMainStateId(), 1);
        // Step 65 only turns the car: state and direction change while x stays at 4.0. The way
        // back then takes a full 64 steps.
        Step(t, 1);
        EXPECT_EQ(t->GetMainStateId(), 2);
        EXPECT_EQ(car->GetDirection(), 0);
        EXPECT_FLOAT_EQ(car->GetX(), 4.0f);
        Step(t, 64);
        EXPECT_FLOAT_EQ(car->GetX(), 0.0f);
        EXPECT_EQ(ListOf(t, car), 0) << "a backward car never turns into the branch";
        // There is no previous device either, so the entry is a dead end too and turns the car
        // forward again.
        Step(t, 1);
        EXPECT_EQ(t->GetMainStateId(), 1);
        doc.RemoveElement(t, TRUE);
    }
}

TEST_F(DecisionPointTest, ABackwardCarFromTheBranchContinuesOnTheMainSection) {
    Track* t = Right();
    CGLCarTrackBase* branchNext = CarTrack("B", 4.0f);
    t->SetBranchNextDevice(branchNext);
    CGLCar* car = Car("C");
    // The parent decides which section a backward car enters. Coming from the device behind the
    // branch, it is put on list 1 at the far end of the arc.
    car->SetParent(branchNext);
    ASSERT_TRUE(t->AcceptLoadFromNext(car));
    const float arc = t->GetBranchArcLength();
    EXPECT_FLOAT_EQ(car->GetX(), arc);
    EXPECT_EQ(ListOf(t, car), 1);
    EXPECT_EQ(t->GetBranchStateId(), 8);
    int steps = 0;
    // The limit of 100 steps ends the loop if the car never leaves the branch, so a failure shows
    // in the checks below instead of hanging the test.
    while (ListOf(t, car) == 1 && steps < 100) {
        Step(t, 1);
        ++steps;
    }
    EXPECT_EQ(ListOf(t, car), 0);
    EXPECT_EQ(t->GetMainStateId(), 2);
    EXPECT_EQ(t->GetBranchStateId(), 6);
    EXPECT_EQ(t->GetMainCarCount(), 1);
    EXPECT_EQ(t->GetBranchCarCount(), 0);
    // The arc is not a multiple of 0.0625, so an exact 2.0 shows that the car is placed on the
    // branch point when it changes section and does not carry over the rest of the step.
    EXPECT_FLOAT_EQ(car->GetX(), 2.0f);
}

TEST_F(DecisionPointTest, AHandOverNeedsMoreThanHalfTheCarFreeAhead) {
    Track* t = Right();
    CGLCarTrackBase* next = CarTrack("N", 4.0f);
    t->SetNextDevice(next);
    CGLCar* blocker = Car("X");
    ASSERT_TRUE(next->AcceptLoad(blocker));
    blocker->SetXZ(1.2f, 0.0f);  // 0.6 free: exactly half a car
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    // Put straight at the end of the track, so that the next step attempts the hand-over.
    car->SetXZ(4.0f, 0.0f);
    Step(t, 1);
    EXPECT_EQ(ListOf(t, car), 0);
    // The blocker's rear is now at 1.25 - 0.6 = 0.65, just over the 0.6 that half the waiting car
    // needs.
    blocker->SetXZ(1.25f, 0.0f);
    Step(t, 1);
    EXPECT_EQ(ListOf(t, car), -1);
    EXPECT_EQ(car->GetParent(), next);
    EXPECT_EQ(t->GetMainStateId(), 0);
    EXPECT_EQ(t->GetMainCarCount(), 0);
}

// ---- Cars returning to their start ---------------------------------------------------------------

TEST_F(DecisionPointTest, StartPositionOperationsSetCountsStatesAndLists) {
    Track* t = Right();
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    ASSERT_TRUE(t->MoveCarToSection(car, 1));
    EXPECT_EQ(ListOf(t, car), 1);
    EXPECT_EQ(t->GetMainCarCount(), 0);
    EXPECT_EQ(t->GetBranchCarCount(), 1);
    EXPECT_EQ(t->GetMainStateId(), 0);
    EXPECT_EQ(t->GetBranchStateId(), 7);
    EXPECT_FALSE(t->MoveCarToSection(Car("NOT_HERE"), 0));

    // Only a car counted on the main section blocks InsertCar.
    CGLCar* second = Car("C2");
    // The first car is on the branch, so this insertion is accepted although the track then holds
    // two cars. AcceptLoad would refuse it. The attempt with C3 fails because C2 now counts on the
    // main section.
    EXPECT_TRUE(t->InsertCar(second, 0));
    EXPECT_EQ(t->GetMainStateId(), 1);
    EXPECT_FALSE(t->InsertCar(Car("C3"), 1));
    // The track is empty, so the refusal comes from the section number 5, which names none of the
    // lists.
    EXPECT_FALSE(Add(new CGLRightDecisionPointCarTrack, "E", 4.0f)->InsertCar(Car("C4"), 5));

    // Two cars on the main section: Reset leaves the main machine as it was.
    ASSERT_TRUE(t->MoveCarToSection(car, 0));
    t->SetMainStateById(3);
    // State and counts are set by hand to the two-car condition. Reset then returns the branch
    // machine to empty but keeps main state 3.
    t->SetCarCounts(2, 0);
    t->Reset();
    EXPECT_EQ(t->GetMainStateId(), 3);
    EXPECT_EQ(t->GetBranchStateId(), 6);
    EXPECT_TRUE(t->RemoveCar(second));
    // Removing a car sets the main machine to empty even though the other car is still counted.
    // The Reset that follows brings state 1 back from that count of one.
    EXPECT_EQ(t->GetMainStateId(), 0);
    EXPECT_EQ(t->GetMainCarCount(), 1);
    t->Reset();
    EXPECT_EQ(t->GetMainStateId(), 1);
}

TEST_F(DecisionPointTest, ACarResetReturnsToItsStartListOnTheDecisionTrack) {
    Track* t = Right();
    CGLCarTrackBase* next = CarTrack("N", 6.0f);
    t->SetNextDevice(next);
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    ASSERT_TRUE(t->MoveCarToSection(car, 1));
    car->SetXZ(0.5f, 0.0f);
    // The start position covers the track, the list and x, so it must be remembered after the car
    // has been moved to the branch and placed at 0.5.
    car->RememberStartPosition();

    // On the track itself: back to its start list.
    ASSERT_TRUE(t->MoveCarToSection(car, 0));
    car->Reset();
    EXPECT_EQ(ListOf(t, car), 1);
    EXPECT_FLOAT_EQ(car->GetX(), 0.5f);

    // From another track: inserted on its start list and taken off the other track.
    ASSERT_TRUE(t->RemoveCar(car));
    ASSERT_TRUE(next->AcceptLoad(car));
    car->Reset();
    EXPECT_EQ(ListOf(t, car), 1);
    EXPECT_EQ(car->GetParent(), t);
    EXPECT_FLOAT_EQ(car->GetX(), 0.5f);
    EXPECT_EQ(next->GetCarCount(), 0);
    EXPECT_TRUE(next->GetChildList()->IsEmpty());
}

TEST_F(DecisionPointTest, DeletingACarEmptiesItsMachine) {
    Track* t = Right();
    CGLCar* car = Car("C");
    ASSERT_TRUE(t->AcceptLoad(car));
    ASSERT_TRUE(t->MoveCarToSection(car, 1));
    // The car is deleted through the document, not through the track, yet the track's list, count
    // and state must all follow. Otherwise the list would keep an entry for a car that is gone.
    doc.RemoveElement(car, FALSE);
    EXPECT_EQ(t->GetBranchStateId(), 6);
    EXPECT_EQ(t->GetBranchCarCount(), 0);
    EXPECT_TRUE(t->CarList(1).IsEmpty());
}

// ---- Sections ------------------------------------------------------------------------------------

TEST_F(DecisionPointTest, CarsAreRoutedToTheNamedSectionAndTakeTheLoadGivenThere) {
    Track* t = Right();
    auto* input = new CGLInputSection(1.0f, 0.0f, 0.0f, "IN", ++number, &doc, t);
    doc.AddElement(input, TRUE);
    ASSERT_TRUE(t->AddInputSection(input));
    auto* output = new CGLOutputSection(3.0f, 0.0f, 0.0f, "OUT", ++number, &doc, t);
    doc.AddElement(output, TRUE);
    ASSERT_TRUE(t->AddOutputSection(output));
    // A section already on the track is not added a second time.
    EXPECT_FALSE(t->AddOutputSection(output));
    EXPECT_EQ(t->GetConnectionName("OUT"), output);

    // To the output section: its x becomes the stop position.
    CGLCar* car = Car("C");
    // The destination has to be set before the car enters, because routing happens while the track
    // accepts it.
    car->SetDestinationName("OUT");
    ASSERT_TRUE(t->AcceptLoad(car));
    EXPECT_EQ(car->GetTransferId(), CGLCar::kTravelling);
    EXPECT_EQ(car->GetStopRequest(), 1);
    EXPECT_FLOAT_EQ(car->GetUserValue1(), 3.0f);
    EXPECT_EQ(t->GetDestination(), CString("OUT"));
    ASSERT_TRUE(t->RemoveCar(car));

    // A busy output section routes nothing: the car keeps its state.
    CGLCar* late = Car("LATE");
    late->SetDestinationName("OUT");
    // A box on the output section makes it occupied, which is what keeps the next car from being
    // routed there.
    ASSERT_TRUE(output->AcceptLoad(Box("")));
    ASSERT_TRUE(output->IsOccupied());
    ASSERT_TRUE(t->AcceptLoad(late));
    EXPECT_EQ(late->GetTransferId(), CGLCar::kIdle);
    EXPECT_EQ(late->GetStopRequest(), 0);
    ASSERT_TRUE(t->RemoveCar(late));

    // At the input section the car stops and takes the load the track is given.
    CGLCar* picker = Car("PICK");
    picker->SetDestinationName("IN");
    ASSERT_TRUE(t->AcceptLoad(picker));
    // The input section is at x 1.0, and 16 steps of 0.0625 take the car exactly there.
    Step(t, 16);
    EXPECT_TRUE(t->IsStopped());
    CGLBox* box = Box("", "", "OUT");
    box->SetYRotation(170.0f);
    EXPECT_EQ(t->OnStatusChanged(box, input), 1);
    EXPECT_EQ(picker->GetLoad(), box);
    // The expected angle is 170 + 90 = 260 less a full turn of 360, so it stays within ±180.
    EXPECT_FLOAT_EQ(box->GetYRotation(), -100.0f);
    // The car takes over the destination of the box it has just received, and so is now bound for
    // the output section.
    EXPECT_EQ(picker->GetDestination(), CString("OUT"));
    ASSERT_TRUE(t->RemoveCar(picker));
    EXPECT_EQ(t->NotifyStatusChanged(box, nullptr), 0) << "no car on the main section";
}

// ---- Record and runs -----------------------------------------------------------------------------

TEST_F(DecisionPointTest, RecordRoundTripsEveryFormByteForByte) {
    Track* forms[] = {Right(), Add(new CGLLeftDecisionPointCarTrack, "L", 4.0f), ThreeWay(),
                      Add(new CGLDecisionPointCarTrack, "Y", 3.0f)};
    // The three-way track gets values for both kinds of decision and a queued destination, so that
    // its record has content to lose in these fields.
    forms[2]->SetBranchMode(1);
    forms[2]->SetBarcode2("L9", 1);
    forms[2]->SetRatios(1, 0.5f, 0.25f, 0.25f);
    forms[2]->SetEndBits(2, 4);
    forms[2]->GetDestinationQueue().AddTail("OUT1");
    CGLCar* car = Car("C");
    ASSERT_TRUE(forms[0]->AcceptLoad(car));
    // A car on the branch makes the record carry a filled second list with its state, which the
    // checks on "D" read back below.
    ASSERT_TRUE(forms[0]->MoveCarToSection(car, 1));
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    const std::string path = scratch.file("dp.emu");
    ASSERT_TRUE(fw::WriteFileBytes(path, bytes));
    CKorvexDoc again;
    ASSERT_TRUE(again.OnOpenDocument(CString(path.c_str())));
    // Saving the reopened document and comparing all bytes also covers the fields that have no
    // check of their own here.
    EXPECT_EQ(again.SaveToBytes(), bytes);
    auto* three = DynamicDownCast<CGLDecisionPointCarTrack3>(again.FindElementByName("D3"));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->GetForm(), 3);
    EXPECT_EQ(three->GetBranchMode(), 1);
    auto* right = DynamicDownCast<CGLRightDecisionPointCarTrack>(again.FindElementByName("D"));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->CarList(1).GetCount(), 1);
    EXPECT_EQ(right->GetBranchStateId(), 7);
    EXPECT_EQ(DynamicDownCast<CGLDecisionPointCarTrack>(again.FindElementByName("Y"))->GetForm(), 5);
    again.OnCloseDocument();
}

// The loop of the run: D (form 1, 4.0 m, made first) and a 6.0 m car track, one car on the car track.
std::vector<uint8_t> LoopModelBytes() {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    auto* d = AddTo(doc, new CGLRightDecisionPointCarTrack, "D", 1, 4.0f);
    auto* t = AddTo(doc, new CGLCarTrackBase, "T", 2, 6.0f);
    // The two tracks are linked in both directions to form a ring, so the car can circle without
    // meeting a dead end.
    d->SetNextDevice(t);
    t->SetPreviousDevice(d);
    t->SetNextDevice(d);
    d->SetPreviousDevice(t);
    auto* car = new CGLCar(0.0f, 0.0f, 0.0f, "C", 3, &doc, nullptr);
    doc.AddElement(car, TRUE);
    t->AcceptLoad(car);
    // Remembered only after T has accepted the car, so the saved start position is on that track.
    car->RememberStartPosition();
    doc.SetRunningNumber(3);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

TEST_F(DecisionPointTest, KorvexRunMovesTheCarRoundTheLoop) {
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("loop.emu"), LoopModelBytes()));
    int status = -1;
    const std::string out =
        RunHostProgram(scratch, scratch.file("loop.emu") + " --step 0.0625 --seconds 30", status);
    ASSERT_EQ(status, 0) << ReadBytes(scratch.file("err.txt"));
    // Event lines: level,wall,date,time,ARRIVE,source,text; level 0 shows as "I", level 3 as "S".
    std::vector<std::string> arrivals;
    size_t at = 0;
    while ((at = out.find(",ARRIVE,", at)) != std::string::npos) {
        const size_t lineStart = out.rfind('\n', at) == std::string::npos ? 0 : out.rfind('\n', at) + 1;
        const size_t lineEnd = out.find('\n', at);
        const std::string line = out.substr(lineStart, lineEnd - lineStart);
        // The text ",ARRIVE," is 8 characters long, so this is where the source name begins.
        // Searching on from there also keeps the same event from being found twice.
        const size_t source = at + 8;
        arrivals.push_back(line.substr(0, line.find(',')) + " " + out.substr(source, out.find(',', source) - source));
        at = source;
    }
    const std::vector<std::string> expected = {"S D", "I T", "S D", "I T", "S D", "I T"};
    EXPECT_EQ(arrivals, expected) << out;
}

TEST_F(DecisionPointTest, ArrivalsComeAtTheExactSecondsAndLevels) {
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("loop.emu"), LoopModelBytes()));
    CKorvexDoc run;
    RecordingHost runHost;
    run.SetHost(&runHost);
    ASSERT_TRUE(run.OnOpenDocument(CString(scratch.file("loop.emu").c_str())));
    run.OnFixedInterval();
    run.SetFixedStep(0.0625);
    run.OnStartStop();
    std::vector<std::pair<std::string, double>> seen;
    for (int step = 1; step <= 480; ++step) {
        const size_t before = runHost.messages.size();
        // Each tick advances one fixed step although the time passed in is 0.0, so 480 ticks make
        // the 30 seconds and the result does not depend on the clock.
        run.Tick(0.0);
        // Only messages added by this tick are looked at, which ties each arrival to its step.
        for (size_t i = before; i < runHost.messages.size(); ++i) {
            const std::string& m = runHost.messages[i];
            if (m.find(" arrived at here.") != std::string::npos)
                seen.emplace_back(m.substr(0, m.find(',')), step * 0.0625);
        }
    }
    // The first run along T takes 6.0 and each run along D takes 4.0. Later runs along T take
    // 5.9375, one step less, as from 10.0 to 15.9375: T already moves the car in the step in which
    // D hands it over.
    const std::vector<std::pair<std::string, double>> expected = {
        {"D", 6.0}, {"T", 10.0}, {"D", 15.9375}, {"T", 19.9375}, {"D", 25.875}, {"T", 29.875}};
    // The times are compared as exact doubles, which works because each one is a multiple of
    // 0.0625.
    EXPECT_EQ(seen, expected);
    run.OnCloseDocument();
}

TEST_F(DecisionPointTest, TwoCarsCountedOnTheMainSectionShowTheMessageEveryStep) {
    Track* t = Right();
    CGLCar* a = Car("A");
    CGLCar* b = Car("B");
    ASSERT_TRUE(t->AcceptLoad(a));
    // Moving A to the branch opens the main section for InsertCar. Bringing A back afterwards puts
    // both cars on the main list, which normal entry does not allow.
    ASSERT_TRUE(t->MoveCarToSection(a, 1));
    ASSERT_TRUE(t->InsertCar(b, 0));
    ASSERT_TRUE(t->MoveCarToSection(a, 0));
    t->SetCarCounts(2, 0);
    // Counts and state are set before saving, so the reopened track starts its first step already
    // in state 3.
    t->SetMainStateById(3);
    doc.SetDeviceLibraryFolder("设备库\\");
    ASSERT_TRUE(fw::WriteFileBytes(scratch.file("two.emu"), doc.SaveToBytes()));

    CKorvexDoc run;
    ASSERT_TRUE(run.OnOpenDocument(CString(scratch.file("two.emu").c_str())));
    auto* loaded = DynamicDownCast<CGLDecisionPointCarTrack>(run.FindElementByName("D"));
    ASSERT_TRUE(loaded);
    const size_t before = ui.MessageBoxes().size();
    for (int i = 0; i < 3; ++i) loaded->UpdateStep(kDt, FALSE, nullptr);
    // One message for each of the three steps: showing it does not leave the state, so it comes
    // again in the next step.
    ASSERT_EQ(ui.MessageBoxes().size(), before + 3);
    EXPECT_EQ(ui.MessageBoxes().back().text, "Only one car is allowed on the decision point car track.");
    run.OnCloseDocument();

    int status = -1;
    // 0.125 seconds is two steps of 0.0625. The message goes to the error output and the run still
    // ends with status 0.
    RunHostProgram(scratch, scratch.file("two.emu") + " --step 0.0625 --seconds 0.125", status);
    EXPECT_EQ(status, 0);
    const std::string err = ReadBytes(scratch.file("err.txt"));
    EXPECT_NE(err.find("Only one car is allowed on the decision point car track."), std::string::npos) << err;
}

}  // namespace
