// The traverser 2: where its in/out sections stand, the layout of loads on the car, the three
// delivering logics, the whole cycle with its time-out, a refused delivery and the way home,
// reset, its record, its defaults in the settings file, its pop-up and the in/out mode commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/log/LogOutputSettings.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/lifting/TraverserTestSupport.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"

namespace {

// An in/out section that refuses the loads it is handed while told to, whatever room it shows.
class RefusingSection : public CGLIOSection2 {
public:
    using CGLIOSection2::CGLIOSection2;
    // With refuse set, 0 is returned before the base class sees the load, so the section keeps its
    // contents and goes on showing room. That lets a test separate a refused hand-over from a
    // section that is simply full.
    BOOL AcceptLoad(CGLElement* load) override { return refuse ? 0 : CGLIOSection2::AcceptLoad(load); }
    bool refuse = false;
};

// Holds one car in the test document and the helpers that place sections, queue jobs and step the
// simulation. The helpers use raw pointers; elements belong to the document once they are added to
// it.
class GLTraverser2Test : public TraverserTest {
protected:
    void SetUp() override {
        TraverserTest::SetUp();
        car = Add(new CGLTraverser2, "TRAVERSER_00001");
    }
    // A section of the car in the mode (0 input, 1 output) at x along the rail.
    template <class Section = CGLIOSection2>
    Section* IOSection(const char* name, int mode, float x = 0.0f, const char* group = "") {
        // Numbers start at 11 because the counter is raised before use.
        auto* section = new Section(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(section, TRUE);
        // The mode has to be set before the car takes the section, since it decides the side of
        // the rail and whether the section is turned round.
        section->SetMode(mode);
        section->SetAutoDestinationGroup(group);
        // EXPECT and not ASSERT: a fatal assertion returns without a value and would not compile
        // in a helper that returns a pointer.
        EXPECT_EQ(car->AddIOSection(section), 1);
        // Set after the car has placed the section, so that the x asked for is the one that
        // stands.
        section->SetX(x);
        return section;
    }
    // A job of an input section: pick up at the section, for the work destination.
    void Job(const char* pickup, const char* workDestination) {
        // The message carries names and no coordinate; the car works out the position from the
        // pick-up section. An empty work destination is allowed and is used with the group logic.
        auto job = std::make_unique<CMessage>();
        job->SetString("m_strDestinationElementName", pickup);
        job->SetString("m_strWorkDestination", workDestination);
        car->AddJob(std::move(job));
    }
    // Steps the car and its sections together.
    void Run(float seconds, float dt = 0.25f) {
        // The added 0.5 rounds to the nearest whole step, so 2 s at 0.25 s gives 8 steps even if
        // the division falls slightly short.
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i) StepAll(dt);
    }
    void StepAll(float dt = 0.25f) {
        // The car goes first, so whatever a section does in its own step is met by the car's
        // stepping in the following one.
        car->UpdateStep(dt, FALSE, nullptr);
        for (CObject* o : car->GetIOSections()) static_cast<CGLElement*>(o)->UpdateStep(dt, FALSE, nullptr);
    }
    // Returns the number of steps taken, counted from 1, so 0 can mean that the limit ran out. The
    // default limit covers 2000 * 0.25 = 500 simulated seconds. The condition is tested after a
    // step, never before the first.
    template <class Done>
    int RunUntil(Done done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            StepAll();
            if (done()) return i;
        }
        return 0;
    }
    // Makes the car idle again for the next choice.
    void Idle() {
        // Both the state and the stopped flag are forced, without any journey being finished.
        // Queued jobs, cargo and group counters are left to carry over into the next choice.
        car->SetTraverserState(CGLTraverser::Idle);
        car->SetStopped(1);
    }
    // A group without a counter leaves the string empty, so "" stands for "no entry".
    CString Counter(const char* group) {
        CString value;
        car->GetGroupCounters().Lookup(group, value);
        return value;
    }

    CGLTraverser2* car = nullptr;
    // Raised by IOSection for each section it makes.
    int number = 10;
};

}  // namespace

// An output goes to z 1.2 and is turned by half a circle, an input goes to z -1.2 unturned.
// Duplicates and elements of another kind are answered with 0 and leave the list alone.
TEST_F(GLTraverser2Test, SectionsStandOnBothSidesOfTheRailAndNothingElseIsTaken) {
    auto* out = new CGLIOSection2(0.0f, 0.0f, 0.0f, "OUT_1", 1, &doc);
    doc.AddElement(out, TRUE);
    out->SetMode(1);
    // A precondition of the z checks: 1.2 is made up of half this length, 0.65, and another 0.55.
    ASSERT_FLOAT_EQ(out->GetLength(), 1.3f);
    const float before = out->GetYRotation();
    ASSERT_EQ(car->AddIOSection(out), 1);
    // Adding 360 before the remainder keeps the difference positive: a turn from 180 back to 0
    // gives -180 + 360 = 180, and one from 0 to 180 gives 540, which also leaves 180.
    EXPECT_FLOAT_EQ(std::fmod(out->GetYRotation() - before + 360.0f, 360.0f), 180.0f);
    EXPECT_FLOAT_EQ(out->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(out->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(out->GetZ(), 1.2f);
    EXPECT_EQ(out->GetParent(), car);
    EXPECT_EQ(out->IsDrawable(), 0);
    // No mode is set here, so this also shows that a section in its default mode is treated as an
    // input.
    auto* in = new CGLIOSection2(0.0f, 0.0f, 0.0f, "IN_1", 2, &doc);
    doc.AddElement(in, TRUE);
    const float inBefore = in->GetYRotation();
    ASSERT_EQ(car->AddIOSection(in), 1);
    EXPECT_FLOAT_EQ(in->GetZ(), -1.2f);
    EXPECT_FLOAT_EQ(in->GetYRotation(), inBefore);
    EXPECT_EQ(car->GetIOSections().GetHead(), in) << "the newest at the head";
    EXPECT_EQ(car->AddIOSection(in), 0) << "already there";
    EXPECT_EQ(car->AddIOSection(Box("BOX_1", "")), 0);
    EXPECT_EQ(car->GetIOSections().GetCount(), 2);
    EXPECT_EQ(car->FindSection("IN_1"), in);
    // A negative position is the answer for an unknown name, so callers must test for it before
    // driving anywhere.
    EXPECT_LT(car->GetSectionPosition("NOPE"), 0.0f);
    // The vertical type stops at a section's top.
    in->SetY(2.0f);
    // In form 1 the travel is upwards, so the position comes from the section's y and height and
    // its x no longer matters.
    car->SetForm(1);
    EXPECT_FLOAT_EQ(car->GetSectionPosition("IN_1"), 2.0f + in->GetHeight());
}

TEST_F(GLTraverser2Test, LoadsLieInRowsAndLayersOnTheCar) {
    IOSection("OUT_1", 1, 4.0f);
    car->SetLimit(5);
    car->SetBodyLength(1.5f);
    car->SetBodyWidth(1.2f);
    const float expected[5][3] = {
        {-0.4f, 0.0f, -0.31f}, {0.22f, 0.0f, -0.31f}, {-0.4f, 0.0f, 0.21f}, {0.22f, 0.0f, 0.21f}, {-0.4f, 0.3f, -0.31f}};
    for (int i = 0; i < 5; ++i) {
        CString name;
        name.Format("BOX_%d", i);
        CGLBox* box = Box(name, "OUT_1", 0.6f, 0.5f, 0.3f);
        // A load handed over this way goes to the fork first: phase 1 lasts until a step has drawn
        // it in.
        ASSERT_TRUE(car->NotifyStatusChanged(box, nullptr)) << i;
        EXPECT_EQ(car->GetTransferPhase(), 1);
        EXPECT_TRUE(car->GetFlags() & CGLTraverser2::FLAG_DRAWING_IN);
        EXPECT_EQ(car->GetLoad(), box);
        // The resting place is already fixed at the hand-over, before the step that draws the load
        // in.
        EXPECT_NEAR(box->GetX(), expected[i][0], 1e-5) << i;
        EXPECT_NEAR(box->GetY(), expected[i][1], 1e-5) << i;
        EXPECT_NEAR(box->GetZ(), expected[i][2], 1e-5) << i;
        EXPECT_FALSE(car->NotifyStatusChanged(Box(name + "b", "OUT_1"), nullptr)) << "one load on the fork at a time";
        // One step finishes the drawing-in. Without it the next box of the loop would be refused,
        // as the extra one just was.
        car->UpdateStep(0.25f, FALSE, nullptr);
        EXPECT_EQ(car->GetTransferPhase(), 0) << "drawn in";
        EXPECT_FALSE(car->GetFlags() & CGLTraverser2::FLAG_DRAWING_IN);
        EXPECT_EQ(car->GetCargo().GetCount(), i + 1);
    }
    // The fork is free at this point, so the refusal comes from the limit of 5 alone.
    EXPECT_FALSE(car->NotifyStatusChanged(Box("BOX_X", "OUT_1"), nullptr)) << "full";
}

// No logic is set at first, so the car's default is what picks the job. OUT_A holds a box, hence
// the older job is passed over and the one for OUT_B is served.
TEST_F(GLTraverser2Test, Logic0ServesTheFirstJobWhoseDestinationIsFree) {
    IOSection("IN_1", 0, 1.0f);
    CGLIOSection2* busy = IOSection("OUT_A", 1, 3.0f);
    IOSection("OUT_B", 1, 5.0f);
    ASSERT_TRUE(busy->AcceptLoad(Box("BOX_1", "")));
    Job("IN_1", "OUT_A");
    Job("IN_1", "OUT_B");
    car->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(car->GetTraverserState(), CGLTraverser::MovedByJob);
    // The destination is the pick-up section: the car first has to fetch the load, and OUT_B
    // matters later.
    EXPECT_EQ(car->GetDestination(), "IN_1");
    EXPECT_EQ(car->GetPickupSection(), "IN_1");
    ASSERT_EQ(car->GetJobList().GetCount(), 1);
    // The job passed over keeps its place in the queue and can be served once OUT_A has room.
    EXPECT_EQ(static_cast<CMessage*>(car->GetJobList().GetHead())->GetString("m_strWorkDestination"), "OUT_A");
    // Logic 1 takes the head job whatever its destination holds.
    Idle();
    // OUT_A is still occupied, so an empty queue after this step proves that the arrival order
    // ignores what the destination holds.
    car->SetDeliveringLogic(CGLTraverser2::ArrivalOrder);
    car->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_TRUE(car->GetJobList().IsEmpty());
}

// Taking A, B and C as places 1 to 3, the search begins at the group's counter and, if nothing is
// free up to the end, starts again at place 1. The counter then becomes one more than the place
// where the successful pass began, not one more than the place chosen.
TEST_F(GLTraverser2Test, Logic2GoesRoundTheFreeOutputsOfThePickupSectionsGroup) {
    car->SetDeliveringLogic(CGLTraverser2::AutoDeliveryGroup);
    // Added in the order C, B, A because the newest section goes to the head of the car's list,
    // which therefore runs A, B, C.
    CGLIOSection2* c = IOSection("OUT_C", 1, 6.0f, "G");
    CGLIOSection2* b = IOSection("OUT_B", 1, 5.0f, "G");
    CGLIOSection2* a = IOSection("OUT_A", 1, 4.0f, "G");
    IOSection("OUT_H", 1, 7.0f, "H");
    IOSection("IN_D", 0, 1.0f, "G");
    ASSERT_TRUE(a->AcceptLoad(Box("BOX_A", "")));
    // The work destination stays empty; the output is found through the group of the pick-up
    // section IN_D. OUT_H is free too but belongs to another group and must not be chosen.
    Job("IN_D", "");
    car->UpdateStep(0.25f, FALSE, nullptr);
    // There is no counter yet, so the pass begins at place 1. A is busy, B is taken, and the
    // counter becomes 1 + 1 = 2.
    EXPECT_EQ(car->GetGroupDestination(), "OUT_B");
    EXPECT_EQ(Counter("G"), "2") << "the counter moves on by one from where the first pass began";
    // With A and B both occupied the pass begins at 2, skips B and takes C, and the counter goes
    // from 2 to 3.
    ASSERT_TRUE(b->AcceptLoad(Box("BOX_B", "")));
    Idle();
    Job("IN_D", "");
    car->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(car->GetGroupDestination(), "OUT_C");
    EXPECT_EQ(Counter("G"), "3");
    // A load taken now is bound for the chosen output.
    CGLBox* taken = Box("BOX_T", "ELSEWHERE");
    // The load's own destination is overwritten by the output chosen for the group, even though it
    // named something else.
    ASSERT_TRUE(car->NotifyStatusChanged(taken, nullptr));
    EXPECT_EQ(taken->GetDestination(), "OUT_C");
    car->UpdateStep(0.25f, FALSE, nullptr);
    // All three busy: nothing is chosen and the job stays queued.
    ASSERT_TRUE(c->AcceptLoad(Box("BOX_C", "")));
    // The car is made idle although BOX_T is aboard, so that the next step is again about choosing
    // a job.
    Idle();
    Job("IN_D", "");
    car->UpdateStep(0.25f, FALSE, nullptr);
    // A busy group is a reason to wait: the job stays, the car stays idle and the counter does not
    // move.
    EXPECT_EQ(car->GetJobList().GetCount(), 1);
    EXPECT_EQ(car->GetTraverserState(), CGLTraverser::Idle);
    EXPECT_EQ(Counter("G"), "3");
    // Only A free with the counter at 3: the second pass takes A and the counter becomes 2.
    a->Reset();
    // The queued job from before is used for the next choice, so this only needs the section to be
    // empty again.
    ASSERT_EQ(a->GetLoadCount(), 0);
    // The pass from 3 finds C busy, the second pass begins at 1 and takes A, and the counter
    // becomes 1 + 1 = 2.
    car->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_EQ(car->GetGroupDestination(), "OUT_A");
    EXPECT_EQ(Counter("G"), "2");
    // A job whose pick-up section is gone is dropped.
    Idle();
    Job("IN_GONE", "");
    // Unlike a job with a busy destination, one whose pick-up section cannot be found is removed
    // from the queue, or it would wait there for ever.
    car->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_TRUE(car->GetJobList().IsEmpty());
    // A group whose last section leaves loses its counter.
    car->GetGroupCounters().SetAt("H", "4");
    // OUT_H is the one section of group H, so its counter goes with it; G still has sections and
    // keeps its value.
    car->RemoveReference(car->FindSection("OUT_H"));
    EXPECT_EQ(Counter("H"), "");
    EXPECT_EQ(Counter("G"), "2");
}

// Follows one load from the input to the output and the car back home. The limit of 2 is never
// reached, so the time-out is what makes the car leave with a single load.
TEST_F(GLTraverser2Test, ACycleLeavesOnTheTimeOutRetriesARefusedDeliveryAndGoesHome) {
    car->SetLimit(2);
    // The home is kept as a name, so it can be given before the section exists.
    car->SetHomeSection("IN_1");
    CGLIOSection2* in = IOSection("IN_1", 0, 2.0f);
    auto* out = IOSection<RefusingSection>("OUT_1", 1, 6.0f);
    CGLBox* load = Box("BOX_1", "OUT_1");
    ASSERT_TRUE(in->AcceptLoad(load));
    ASSERT_EQ(car->GetJobList().GetCount(), 1) << "the section asked for a visit";
    // The car drives there and reaches in; the section pushes the load over and the fork draws it in.
    ASSERT_GT(RunUntil([&] { return car->GetLoad() == load; }), 0);
    EXPECT_EQ(car->GetTraverserState(), CGLTraverser::MovedByJob);
    EXPECT_EQ(car->GetTransferPhase(), 1);
    EXPECT_NEAR(car->GetCarriagePosition(), 2.0f, 0.7f);
    // In phase 3 the fork is out again waiting for a second load, with the first already in the
    // cargo.
    ASSERT_GT(RunUntil([&] { return car->GetTransferPhase() == 3; }), 0);
    EXPECT_EQ(car->GetCargo().GetCount(), 1);
    EXPECT_TRUE(car->GetTimeoutTimer().m_bRunning) << "the fork reached out again";
    // Not full: it leaves once the time-out has run from that moment.
    const int steps = RunUntil([&] { return car->GetTraverserState() == CGLTraverser::Carrying; });
    // The timer started at the moment the loop above ended, so 120 * 0.25 s is the default
    // time-out of 30 s exactly.
    EXPECT_EQ(steps, 120) << "30 s in steps of 0.25 s";
    // Switched on while the car is under way, so the first attempt at the output already fails.
    out->refuse = true;
    // Phase 4 is the fork reaching out at the output with the load to be delivered.
    ASSERT_GT(RunUntil([&] { return car->GetTransferPhase() == 4; }), 0);
    EXPECT_NEAR(car->GetCarriagePosition(), 6.0f, 1e-4);
    EXPECT_NEAR(car->GetTransferPosition(), car->GetSectionOffset(), 1e-5);
    EXPECT_GT(car->GetTransferPosition(), 0.5f) << "the output stands across the rail";
    // Eight steps of refusal. The car must neither drop the load nor give up its delivery.
    Run(2.0f);
    EXPECT_EQ(car->GetLoad(), load) << "refused: the load stays on the fork";
    EXPECT_EQ(load->GetParent(), car);
    out->refuse = false;
    // One step is enough once the section accepts, which shows that the delivery is tried again as
    // the car is stepped.
    StepAll();
    EXPECT_EQ(load->GetParent(), out);
    EXPECT_EQ(car->GetLoad(), nullptr);
    // Nothing is left aboard and a home is set, so the car turns for home and does not go idle at
    // the output.
    EXPECT_EQ(car->GetTraverserState(), CGLTraverser2::GoingHome);
    ASSERT_GT(RunUntil([&] { return car->GetTraverserState() == CGLTraverser2::AtHome; }), 0);
    EXPECT_NEAR(car->GetCarriagePosition(), 2.0f, 1e-4);
    int count = -1;
    ASSERT_TRUE(car->GetOperationRate().GetStateCount("稼働率", count));
    // The whole cycle counts once; the refused attempts add nothing.
    EXPECT_EQ(count, 1);
}

// Two boxes are in the cargo and a third is still on the fork when the car is reset. The cargo is
// deleted from the document, while the third box survives and becomes the car's single piece of
// cargo.
TEST_F(GLTraverser2Test, ResetRemovesTheCargoButKeepsTheLoadOnTheFork) {
    IOSection("OUT_1", 1, 4.0f);
    car->SetLimit(3);
    CGLBox* first = Box("BOX_1", "OUT_1");
    CGLBox* second = Box("BOX_2", "OUT_1");
    CGLBox* onFork = Box("BOX_3", "OUT_1");
    for (CGLBox* box : {first, second}) {
        ASSERT_TRUE(car->NotifyStatusChanged(box, nullptr));
        // Completes the drawing-in, which is what turns the box into cargo proper before the next
        // one is offered.
        car->UpdateStep(0.25f, FALSE, nullptr);
    }
    ASSERT_TRUE(car->NotifyStatusChanged(onFork, nullptr));
    car->GetGroupCounters().SetAt("G", "3");
    ASSERT_TRUE(car->Reset());
    EXPECT_EQ(doc.FindElementByName("BOX_1"), nullptr);
    EXPECT_EQ(doc.FindElementByName("BOX_2"), nullptr);
    EXPECT_EQ(doc.FindElementByName("BOX_3"), onFork);
    ASSERT_EQ(car->GetCargo().GetCount(), 1);
    EXPECT_EQ(car->GetCargo().GetHead(), onFork);
    // The fork's own pointer and phase are cleared although the box stays, so the car can take
    // another load.
    EXPECT_EQ(car->GetLoad(), nullptr);
    EXPECT_EQ(car->GetTransferPhase(), 0);
    EXPECT_EQ(car->GetGroupCounters().GetCount(), 0);
    int count = -1;
    ASSERT_TRUE(car->GetOperationRate().GetStateCount("稼働率", count));
    EXPECT_EQ(count, 0);
}

// ---- Record ---------------------------------------------------------------------------------------

TEST_F(GLTraverser2Test, TheRecordReadsBackAndAVersion2RecordDropsItsExtraInteger) {
    // Values that differ from the defaults, so that a field left out of the record would show up
    // after reading.
    car->SetLimit(4);
    car->SetDeliveringLogic(CGLTraverser2::AutoDeliveryGroup);
    car->GetGroupCounters().SetAt("G", "3");
    car->SetLoadTime(7.0f);
    car->SetTimeout(12.0f);
    car->SetHomeSection("IN_9");
    CArchive out;
    car->Serialize(out);
    const std::vector<uint8_t> record = out.TakeBuffer();
    // Writing the base part alone gives its length, and so the offset at which the car's own part
    // starts with its version.
    CArchive traverserPart;
    car->CGLTraverser::Serialize(traverserPart);
    const size_t at = traverserPart.TakeBuffer().size();
    // Guards the index in the next check.
    ASSERT_GT(record.size(), at);
    EXPECT_EQ(record[at], 6);
    CGLTraverser2 read;
    CArchive in(record);
    read.Serialize(in);
    EXPECT_EQ(read.GetLimit(), 4);
    EXPECT_EQ(read.GetDeliveringLogic(), 2);
    EXPECT_EQ(read.GetHomeSection(), "IN_9");
    EXPECT_FLOAT_EQ(read.GetLoadTime(), 7.0f);
    EXPECT_FLOAT_EQ(read.GetTimeout(), 12.0f);
    // The timer has its own limit, which must follow the time-out that was read and not stay at
    // its initial value.
    EXPECT_FLOAT_EQ(read.GetTimeoutTimer().m_fLimit, 12.0f);
    CString counter;
    EXPECT_TRUE(read.GetGroupCounters().Lookup("G", counter));
    EXPECT_EQ(counter, "3");
    CArchive again;
    read.Serialize(again);
    // Comparing the bytes of a second record also covers fields that have no getter here.
    EXPECT_EQ(again.TakeBuffer(), record);

    // Version 2: capacity, logic, an integer that is dropped, the group destination.
    CArchive old;
    car->CGLTraverser::Serialize(old);
    // The values must be written in just this order. If the reader did not step over the 77, the
    // destination string would be read from the wrong place.
    old << int32_t(2) << int32_t(3) << int32_t(1) << int32_t(77) << CString("OUT_7");
    CGLTraverser2 older;
    CArchive oldIn(old.TakeBuffer());
    older.Serialize(oldIn);
    EXPECT_EQ(older.GetLimit(), 3);
    EXPECT_EQ(older.GetDeliveringLogic(), 1);
    EXPECT_EQ(older.GetGroupDestination(), "OUT_7");
    // What this version did not store stays as in a new car: no counters and a time-out of 30 s,
    // in the timer as well.
    EXPECT_EQ(older.GetGroupCounters().GetCount(), 0);
    EXPECT_FLOAT_EQ(older.GetTimeout(), 30.0f);
    EXPECT_FLOAT_EQ(older.GetTimeoutTimer().m_fLimit, 30.0f);
}

// ---- Defaults, sheet, pop-up, commands --------------------------------------------------------------

TEST_F(GLTraverser2Test, ANewCarWritesItsDefaultsAndReadsThemBack) {
    // The car made in SetUp has already written its defaults, so the file can be checked without
    // another call.
    const CString path = GetDefaultParametersPath();
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "TraverserSpeed", ""), "30.000000");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "TraverserPlatformLength", ""), "10.000000");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "TraverserLength", ""), "1.100000");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "Color_1_Red", ""), "127");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "Color_1_Green", ""), "25");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Traverser2", "Form_1", ""), "1");
    // The file holds the speed per minute and the car uses it per second: 90 / 60 = 1.5, and the
    // default 30 gives 0.5. Forms count from 1 in the file and from 0 in the car, so "2" is read
    // as form 1.
    fw::WriteProfileString(path.c_str(), "Traverser2", "TraverserSpeed", "90");
    fw::WriteProfileString(path.c_str(), "Traverser2", "Form_1", "2");
    CGLTraverser2 next;
    EXPECT_FLOAT_EQ(next.GetTraverserSpeed(), 1.5f);
    EXPECT_EQ(next.GetForm(), 1);
    // With Ctrl held a new car keeps its built-in values.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLTraverser2 plain;
    // The file still says 90, so 0.5 shows that it was not consulted.
    EXPECT_FLOAT_EQ(plain.GetTraverserSpeed(), 0.5f);
}

TEST_F(GLTraverser2Test, TheSheetHasTheCarsRowsAndTheAccelerationPage) {
    ASSERT_EQ(car->EditProperties(), 1);
    CGeneralDialog* sheet = car->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Traverser");
    ASSERT_NE(FindAccelMotionPage(sheet), nullptr);
    // One entry for the horizontal and one for the vertical type.
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), 2);
    car->SetTimeout(45.0f);
    // The timer is deliberately put out of step with the time-out; applying the sheet has to bring
    // it back to 45 s.
    car->GetTimeoutTimer().SetLimit(1.0f);
    ASSERT_EQ(car->ApplyProperties(), 1);
    EXPECT_FLOAT_EQ(car->GetTimeoutTimer().m_fLimit, 45.0f);
    car->DestroyProperties();
}

TEST_F(GLTraverser2Test, ThePopupAndTheInOutModeCommandsOfTheCar) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    car->GetContextMenu(nullptr, 0, 0);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // the host is a local object.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus()[0].title, "Traverser2(93)");
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{33332, 33590, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));

    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The car is selected afresh before each command, since the command works on the selection.
    // One input and two outputs result.
    for (UINT id : {33332u, 33590u, 33590u}) {
        doc.ClearSelection();
        doc.SelectElement(car);
        ASSERT_TRUE(commands.Execute(id)) << id;
    }
    ASSERT_EQ(car->GetIOSections().GetCount(), 3) << "no limit on the car's sections";
    // The newest section is at the head, so this is the second output, and the tail below is the
    // input added first.
    auto* last = static_cast<CGLIOSection2*>(car->GetIOSections().GetHead());
    EXPECT_EQ(last->GetDirection(), 1);
    EXPECT_FLOAT_EQ(last->GetZ(), 1.2f);
    auto* first = static_cast<CGLIOSection2*>(car->GetIOSections().GetTail());
    EXPECT_EQ(first->GetDirection(), 0);
    EXPECT_FLOAT_EQ(first->GetZ(), -1.2f);
    for (UINT id : {32840u, 33621u}) EXPECT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(id))) << id;
}

// One box is in the cargo and the other still on the fork, so both ways of being aboard are
// covered by the deletion.
TEST_F(GLTraverser2Test, DeletingTheCarTakesItsSectionsAndCargoAlong) {
    IOSection("OUT_1", 1, 4.0f);
    IOSection("IN_1", 0, 1.0f);
    car->SetLimit(2);
    ASSERT_TRUE(car->NotifyStatusChanged(Box("BOX_1", "OUT_1"), nullptr));
    car->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_TRUE(car->NotifyStatusChanged(Box("BOX_2", "OUT_1"), nullptr));
    doc.RemoveElement(car, 0);
    for (const char* name : {"OUT_1", "IN_1", "BOX_1", "BOX_2", "TRAVERSER_00001"})
        EXPECT_EQ(doc.FindElementByName(name), nullptr) << name;
}

TEST_F(GLTraverser2Test, AConveyorKindOutputTakesTheCarsLoadAtItsMiddle) {
    CGLIOSection2* out = IOSection("OUT_1", 1, 3.0f);
    out->SetForm(3);
    // The kind is worked out from the form and has to be refreshed after the form is changed.
    out->UpdateSectionKind();
    ASSERT_EQ(out->GetSectionKind(), 3) << "the conveyor kind";
    // With a limit of 1 the first load fills the car, which leaves as soon as it is drawn in and
    // waits for no time-out.
    car->SetLimit(1);
    CGLBox* load = Box("BOX_1", "OUT_1");
    ASSERT_TRUE(car->NotifyStatusChanged(load, nullptr));
    car->UpdateStep(0.25f, FALSE, nullptr);
    ASSERT_EQ(car->GetTraverserState(), CGLTraverser::Carrying);
    ASSERT_GT(RunUntil([&] { return load->GetParent() == out; }), 0);
    // The load is set down at half the section's length, not at its entry edge.
    EXPECT_FLOAT_EQ(load->GetX(), out->GetLength() / 2);
}

// The clock is fixed so that the log's name is known: day 07, hour 14 and minute 02 give
// model_071402.LOG.
TEST_F(GLTraverser2Test, TheOperationRateIsLoggedAtTheEndOfItsInterval) {
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    // Declared after the clock it refers to, so it is destroyed first.
    fw::ScopedClock scopedClock{clock};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "model", TRUE);
    car->GetOperationRate().SetInterval(10.0);
    IOSection("OUT_1", 1, 4.0f);
    ASSERT_TRUE(car->NotifyStatusChanged(Box("BOX_1", "OUT_1"), nullptr));
    // 12 s passes the end of the 10 s interval once and stays short of the second at 20 s, hence a
    // single rate line.
    Step(car, 12.0f, 0.25f);
    // The log is closed before it is read back.
    doc.GetLogFiles().Close();
    // The settings are a local object, so the document must let go of them before the test ends.
    doc.SetLogSettings(nullptr);
    std::vector<std::string> rates;
    for (const std::string& line : ReadLogLines("model_071402.LOG"))
        if (line.find(" Rate = ") != std::string::npos) rates.push_back(line);
    ASSERT_EQ(rates.size(), 1u);
    EXPECT_NE(rates[0].find(", Count = 1"), std::string::npos) << rates[0];
    EXPECT_NE(rates[0].find("TRAVERSER_00001"), std::string::npos) << rates[0];
    // A zero rate would mean that the time spent carrying had not been counted.
    EXPECT_EQ(rates[0].find("Rate = 0.000000"), std::string::npos) << "busy while carrying";
}
