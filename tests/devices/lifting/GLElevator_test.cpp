// The elevator: jobs and their moves with the start and stop events, taking a load and handing it
// over, the return to the input level, sections on the floors, the record with its older versions,
// the stored defaults, the sheet, the parameter lists and the drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include <array>
#include <string>
#include <vector>

#include "ElevatorTestSupport.h"
#include "common/FrontViewTest.h"
#include "common/SettingsFile.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/lifting/GLElevator.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A CArchive made without data writes and one made from bytes reads, as the record test below
// does. The buffer is therefore exactly what Serialize stores, and two elements can be compared
// byte by byte.
std::vector<uint8_t> Saved(CGLElement& e) {
    CArchive ar;
    e.Serialize(ar);
    return ar.GetBuffer();
}

// The state numbers checked throughout: 0 idle, 1 travelling to a job, 2 waiting there for a load,
// 3 carrying a load, 4 at the receiver with the load still on board, 5 returning to the input
// level. Levels are those of the platform's underside, so a stop is the requested height less the
// platform's 0.05 thickness.
class ElevatorTest : public ElevatorDocTest {
protected:
    // The name is fixed, so tests that need several elevators in one document create theirs
    // directly. Only the upward speed is set here; at the default 1 m/s a step of 0.1 s moves the
    // platform 0.1 m.
    CGLElevator* AddElevator(float upSpeed = 1.0f) {
        auto* e = Add(new CGLElevator, "ELEVATOR_00001");
        e->SetUpwardSpeed(upSpeed);
        return e;
    }
    // With a height of 0.3 and the default platform thickness of 0.05 the platform stops 0.25
    // above the section's floor, the level that most of the expectations rest on. The check is an
    // EXPECT because gtest's ASSERT macros need a function that returns void.
    CGLInputSection* AddInput(CGLElevator* e, const std::string& name) {
        auto* s = Add(new CGLInputSection, name);
        s->SetHeight(0.3f);
        EXPECT_EQ(e->AddInputSection(s), 1);
        return s;
    }
    // Sections fill the slots in the order of the calls, and each slot has its own floor: the
    // first stands at y 0, the second at 3. Slot 0 also matters as the receiver of loads without a
    // usable destination.
    CGLOutputSection* AddOutput(CGLElevator* e, const std::string& name) {
        auto* s = Add(new CGLOutputSection, name);
        s->SetHeight(0.3f);
        EXPECT_EQ(e->AddOutputSection(s), 1);
        return s;
    }
    // Steps the elevator alone; answers the time stepped.
    template <class Pred>
    float StepUntil(CGLElevator* e, Pred done, float limit, float dt = 0.1f) {
        // The predicate is asked before the first step, so a condition that already holds costs no
        // step. Reaching the limit is not a failure here: callers check the state afterwards, and
        // a predicate that answers false simply runs the elevator for the whole limit.
        float t = 0.0f;
        while (!done() && t < limit) {
            e->UpdateStep(dt, FALSE, nullptr);
            t += dt;
        }
        return t;
    }
    // An elevator waiting for a load at level 0.25 (a job for a section at floor 1).
    CGLElevator* WaitingElevator(float y = 0.0f) {
        // The job names INPUT_00002, but no such section has to exist: the platform travels to the
        // job's height, 0.3 - 0.05 = 0.25, all the same. That leaves the caller free to attach its
        // own sections afterwards, with slot 0 still empty.
        CGLElevator* e = AddElevator();
        e->SetY(y);
        e->AddJob(Job(0.3f, "INPUT_00002"));
        StepUntil(e, [&] { return e->GetState() == 2; }, 5.0f);
        EXPECT_EQ(e->GetState(), 2);
        return e;
    }
};

TEST_F(ElevatorTest, ANewElevatorHasItsDefaults) {
    CGLElevator e;
    EXPECT_FLOAT_EQ(e.GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(e.GetHeight(), 5.0f);
    EXPECT_EQ(e.IsStopped(), 1);
    EXPECT_EQ(e.GetState(), 0);
    EXPECT_EQ(e.GetTargetDevice(), nullptr);
    EXPECT_FLOAT_EQ(e.GetTargetLevel(), 0.0f);
    EXPECT_FLOAT_EQ(e.GetCraneHeight(), 0.0f);
    EXPECT_EQ(e.IsMovingUp(), 1);
    EXPECT_FLOAT_EQ(e.GetColor1R(), 0.7f);
    EXPECT_FLOAT_EQ(e.GetColor3B(), 0.1f);
    EXPECT_FLOAT_EQ(e.GetUpwardSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(e.GetDownwardSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(e.GetPlatformLength(), 1.2f);
    EXPECT_FLOAT_EQ(e.GetPlatformHeight(), 0.05f);
    EXPECT_FLOAT_EQ(e.GetPlatformWidth(), 1.1f);
    EXPECT_FLOAT_EQ(e.GetColumnDiameter(), 0.15f);
    EXPECT_EQ(e.GetReturnInput(), 0);
    int count = -1;
    // The state is looked up by its Japanese name, so this text has to match the one the elevator
    // registers. It exists from the start with a count of 0.
    EXPECT_TRUE(e.GetOperationRate().GetStateCount("稼働率", count));
    EXPECT_EQ(count, 0);
    EXPECT_FLOAT_EQ(e.GetEntrySpace(nullptr, nullptr), 0.0f);
}

// The first job is for height 3.0, so the platform stops at 3.0 - 0.05 = 2.95. The second job may
// start only after a load has been taken and handed over, which is why both are queued before the
// first step.
TEST_F(ElevatorTest, AJobTakesTheIdlePlatformToItsLevelAndTheNextWaitsForTheHandOver) {
    KeepLogLines();
    CGLElevator* e = AddElevator();
    CGLOutputSection* out = AddOutput(e, "OUTPUT_00002");
    e->AddJob(Job(3.0f, "INPUT_00001"));
    e->AddJob(Job(0.3f, "INPUT_00003"));
    e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(e->GetState(), 1);
    EXPECT_EQ(Lines(" Elevator Start."), std::vector<std::string>{"S,ELEVATOR_START, Elevator Start."});
    // A job leaves the queue when its travel starts, not when it is done, so one of the two is
    // left already.
    EXPECT_EQ(e->GetJobList().GetCount(), 1);
    // Counting from 1 allows for the step made above: after 29 steps the platform has covered 2.9
    // m and is still 0.05 short of its stop.
    for (int i = 1; i < 29; ++i) e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(e->GetState(), 1);  // t = 2.9
    // A full step would reach 3.0; the platform halts exactly on 2.95 instead of overshooting.
    e->UpdateStep(0.1f, FALSE, nullptr);  // t = 3.0
    EXPECT_EQ(e->GetState(), 2);
    EXPECT_FLOAT_EQ(e->GetPlatformLevel(), 2.95f);
    EXPECT_EQ(e->IsStopped(), 1);
    EXPECT_EQ(e->GetDestination(), CString("INPUT_00001"));
    EXPECT_EQ(Lines(" Elevator Stop."), std::vector<std::string>{"S,ELEVATOR_STOP, Elevator Stop."});
    // Waiting for the load, the second job stays queued.
    StepUntil(e, [] { return false; }, 2.0f);
    EXPECT_EQ(e->GetState(), 2);
    EXPECT_EQ(e->GetJobList().GetCount(), 1);

    // OnStatusChanged with a pallet is another way to offer a load and answers 1 when it is taken.
    // The pallet has no destination, so the section in slot 0 becomes the target.
    ASSERT_EQ(e->OnStatusChanged(Pallet("PALLET_00009", ""), nullptr), 1);
    EXPECT_EQ(e->GetTargetDevice(), out);
    StepUntil(e, [&] { return e->GetState() == 1; }, 10.0f);
    EXPECT_EQ(out->GetLoad2(), doc.FindElementByName("PALLET_00009"));
    EXPECT_EQ(e->GetDestination(), CString("INPUT_00003"));
    EXPECT_EQ(e->GetJobList().GetCount(), 0);
}

// Height 0.05 less the platform's 0.05 gives level 0, where a new platform already stands. With no
// distance to cover, the start and the stop are both still logged, once each, within a single
// step.
TEST_F(ElevatorTest, AJobAtThePlatformsLevelArrivesInItsFirstSubStep) {
    KeepLogLines();
    CGLElevator* e = AddElevator();
    e->AddJob(Job(0.05f, "INPUT_00001"));
    e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(e->GetState(), 2);
    EXPECT_EQ(Lines(" Elevator Start.").size(), 1u);
    EXPECT_EQ(Lines(" Elevator Stop.").size(), 1u);
    EXPECT_EQ(e->IsMoving(), 0);
}

// Each case offers the same pallet twice, first to the idle elevator and then to the waiting one.
// A destination that names no element falls back to the output section in slot 0; without any
// output section the load is refused and nothing changes.
TEST_F(ElevatorTest, ALoadIsTakenOnlyWhileWaitingAndGoesToTheSectionItsDestinationNames) {
    struct Case {
        const char* name;
        bool outputs;             // two output sections attached (OUTPUT_A in slot 0, OUTPUT_B in slot 1)
        const char* destination;  // of the load
        const char* receiver;     // the section the load goes to; null: refused
    } cases[] = {
        {"named section", true, "OUTPUT_B", "OUTPUT_B"},  // names with the case's number
        {"no such element", true, "NOWHERE", "OUTPUT_A"},
        {"no destination", true, "", "OUTPUT_A"},
        {"no output section", false, "NOWHERE", nullptr},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case in an elevator of its own, its elements named with the case's number.
        const std::string suffix = std::to_string(++round);
        auto* e = Add(new CGLElevator, "ELEVATOR_" + suffix);
        e->SetY(0.5f);
        if (c.outputs) {
            AddOutput(e, std::string("OUTPUT_A") + suffix);
            // Slot 1 would put this section on the floor at 3 m. Moved down to 0 it shares the
            // level of the first, so one expected stop serves both receivers.
            AddOutput(e, std::string("OUTPUT_B") + suffix)->SetY(0.0f);  // both at y 0, 0.3 high
        }
        // An empty destination has to stay empty: with the suffix added it would become a name
        // that is not found, and the case would repeat the one before it.
        const std::string destination = *c.destination ? c.destination + suffix : std::string();
        CGLPallet* pallet = Pallet(("PALLET_A" + suffix).c_str(), destination.c_str());
        EXPECT_EQ(e->AcceptLoad(pallet), 0) << "idle";
        e->AddJob(Job(3.0f, "INPUT_00001"));
        StepUntil(e, [&] { return e->GetState() == 2; }, 5.0f);
        const int taken = e->AcceptLoad(pallet);
        // A refusal must leave no trace: the pallet gets no parent, the platform stays empty and
        // the elevator goes on waiting in state 2.
        if (!c.receiver) {
            EXPECT_EQ(taken, 0);
            EXPECT_EQ(pallet->GetParent(), nullptr);
            EXPECT_EQ(e->GetLoad2(), nullptr);
            EXPECT_EQ(e->GetState(), 2);
            continue;
        }
        ASSERT_EQ(taken, 1);
        // One load at a time: a second pallet is turned away as soon as the first is on board,
        // even before the platform has moved.
        EXPECT_EQ(e->AcceptLoad(Pallet(("PALLET_B" + suffix).c_str(), "")), 0) << "carrying";
        EXPECT_EQ(pallet->GetParent(), e);
        EXPECT_EQ(e->GetState(), 3);
        EXPECT_EQ(e->IsStopped(), 0);
        EXPECT_EQ(e->IsMoving(), 1);
        // The sections stand in the elevator's frame: the raised elevator stops at their level.
        EXPECT_FLOAT_EQ(e->GetTargetLevel(), 0.25f);
        EXPECT_EQ(e->IsMovingUp(), 0);
        int count = 0;
        e->GetOperationRate().GetStateCount("稼働率", count);
        // The count is 1 once the load is on board, although the platform has already made its
        // empty trip to the job.
        EXPECT_EQ(count, 1);
        StepUntil(e, [&] { return e->GetState() == 0; }, 10.0f);
        EXPECT_EQ(doc.FindElementByName((c.receiver + suffix).c_str())->GetLoad2(), pallet);
        EXPECT_EQ(e->GetLoad2(), nullptr);
        EXPECT_EQ(e->IsStopped(), 1);
        EXPECT_FLOAT_EQ(e->GetPlatformLevel(), 0.25f);
    }
}

// The platform waits at 0.25, which is also the level of the section in slot 0, so no travel
// separates taking the load from trying to hand it over. StepUntil steps the elevator alone, so
// the blocking pallet stays where it is and the section stays full.
TEST_F(ElevatorTest, AReceiverWithoutRoomKeepsTheLoadOnBoardUntilItHasRoom) {
    CGLElevator* e = WaitingElevator();
    CGLOutputSection* out = AddOutput(e, "OUTPUT_00009");
    CGLPallet* blocking = Pallet("PALLET_00010", "");
    ASSERT_EQ(out->AcceptLoad(blocking), 1);
    CGLPallet* pallet = Pallet("PALLET_00011", "OUTPUT_00009");
    ASSERT_EQ(e->AcceptLoad(pallet), 1);
    StepUntil(e, [] { return false; }, 1.0f);
    EXPECT_EQ(e->GetState(), 4);
    EXPECT_EQ(e->GetLoad2(), pallet);
    // The receiver gone: the target is forgotten and the load waits for a device of its name.
    doc.RemoveElement(out, FALSE);
    EXPECT_EQ(e->GetTargetDevice(), nullptr);
    StepUntil(e, [] { return false; }, 1.0f);
    EXPECT_EQ(e->GetState(), 4);
    // The sink is not attached to the elevator; having the name of the load's destination is
    // enough. A single step completes the hand-over, so an elevator in state 4 without a target
    // looks the name up again while it waits.
    auto* sink = Add(new CGLPartSink, "OUTPUT_00009");
    e->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_EQ(e->GetLoad2(), nullptr);
    (void)sink;
}

// With an input section the return level is taken in the elevator's frame, 0 + 0.3 - 0.05 = 0.25,
// whatever the elevator's own y. Without one the platform goes to the world's floor: for an
// elevator at y 0.5 that is -0.5 - 0.05 = -0.55.
TEST_F(ElevatorTest, WithReturnInputTheEmptyPlatformGoesBackToTheInputLevel) {
    struct Case {
        const char* name;
        bool input;
        float y;      // the elevator's own y
        float level;  // where it returns to
    } cases[] = {{"one input section", true, 0.0f, 0.25f}, {"raised", true, 1.0f, 0.25f}, {"none", false, 0.5f, -0.55f}};
    KeepLogLines();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases. Emptied here, it holds the lines of this case alone,
        // because the elevators of earlier cases are no longer stepped.
        logLines.clear();
        const std::string suffix = std::to_string(++round);
        auto* e = Add(new CGLElevator, "ELEVATOR_" + suffix);
        e->SetY(c.y);
        if (c.input) AddInput(e, "INPUT_" + suffix);
        // The platform is set away from the input level so that there is a distance to return
        // over; the option itself takes effect in the next step, when the idle elevator finds no
        // job.
        e->SetPlatformLevel(2.0f);
        e->SetReturnInput(1);
        e->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(e->GetState(), 5);
        EXPECT_EQ(e->IsReturning(), 1);
        EXPECT_FLOAT_EQ(e->GetTargetLevel(), c.level);
        StepUntil(e, [&] { return e->GetState() == 0; }, 10.0f);
        EXPECT_FLOAT_EQ(e->GetPlatformLevel(), c.level);
        EXPECT_EQ(Lines(" Elevator Start.").size(), 1u);
        EXPECT_EQ(Lines(" Elevator Stop.").size(), 1u);
        // Returned, it stays until the next job.
        StepUntil(e, [] { return false; }, 1.0f);
        EXPECT_EQ(e->GetState(), 0);
        EXPECT_EQ(Lines(" Elevator Start.").size(), 1u);
    }
}

// The option decides whether a return starts, not whether it goes on. Without input sections and
// at y 0 the goal is 0 - 0.05 = -0.05, so the trip of 2.05 m at 1 m/s fits well within the 5 s
// limit.
TEST_F(ElevatorTest, AReturnStartedIsFinishedWhenTheOptionIsClearedOnTheWay) {
    CGLElevator* e = AddElevator();
    e->SetPlatformLevel(2.0f);
    e->SetReturnInput(1);
    e->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(e->GetState(), 5);
    e->SetReturnInput(0);
    StepUntil(e, [&] { return e->GetState() == 0; }, 5.0f);
    EXPECT_EQ(e->GetState(), 0);
    EXPECT_FLOAT_EQ(e->GetPlatformLevel(), -0.05f);
    EXPECT_EQ(e->IsStopped(), 1);
    EXPECT_EQ(e->IsMoving(), 0);
}

TEST_F(ElevatorTest, SectionsStandOnTheFloorsOfTheirSlotsAndTheTwentyFirstIsRemovedAgain) {
    CGLElevator* e = AddElevator();
    for (int i = 0; i < 20; ++i) {
        // Command 32841 adds an input section and 32842 an output section, each into the next free
        // slot. There are 20 slots of each kind, so this loop fills them all.
        ASSERT_TRUE(RunCommand(e, 32841));
        ASSERT_TRUE(RunCommand(e, 32842));
    }
    // Floors at 0, 3, 6 and 9 m: the fifth and later sections stand on the top floor.
    const float floorY[] = {0.0f, 3.0f, 6.0f, 9.0f, 9.0f, 9.0f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        CGLElement* in = e->GetInputSection(i);
        CGLElement* out = e->GetOutputSection(i);
        ASSERT_TRUE(in && out);
        EXPECT_EQ(in->GetParent(), e);
        EXPECT_FLOAT_EQ(in->GetX(), 1.3f);
        EXPECT_FLOAT_EQ(in->GetY(), floorY[i]);
        EXPECT_FLOAT_EQ(in->GetZ(), 0.8f);
        // The turn is measured against a newly made section, so the test does not depend on the
        // rotation a section starts with.
        EXPECT_FLOAT_EQ(in->GetYRotation(), CGLInputSection().GetYRotation() - 90.0f);  // turned -90
        EXPECT_FLOAT_EQ(out->GetX(), -1.3f);
        EXPECT_FALSE(out->IsDrawable()) << "the elevator draws it, in its own frame";
        EXPECT_FLOAT_EQ(out->GetY(), floorY[i]);
        EXPECT_EQ(in->GetName().Left(6), CString("INPUT_"));
        EXPECT_EQ(out->GetName().Left(7), CString("OUTPUT_"));
    }
    // With every slot taken, a further command must not leave an unattached section behind in the
    // document; the number of elements shows that.
    const int before = doc.GetModelList().GetCount();
    RunCommand(e, 32841);
    RunCommand(e, 32842);
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    // A section is reported and put back under its slot.
    int owner = 0, kind = 0, index = 0, sub = 0;
    double value = 0.0;
    CGLElement* fifth = e->GetOutputSection(4);
    // The connection is described by numbers that NotifyConnection accepts back: owner 1, kind 0
    // for an output or 1 for an input section, and the slot as index. The fifth section thus has
    // index 4.
    ASSERT_TRUE(e->GetConnectionKind(fifth, &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, 4);
    ASSERT_TRUE(e->GetConnectionKind(e->GetInputSection(7), &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 7);
    // Only the elevator's reference is dropped. The section itself lives on, so the same pointer
    // can be put back into slot 4 with the numbers reported above.
    e->RemoveReference(fifth);
    EXPECT_EQ(e->GetOutputSection(4), nullptr);
    EXPECT_TRUE(e->NotifyConnection(fifth, 1, 0, 4, 0, 0.0, nullptr));
    EXPECT_EQ(e->GetOutputSection(4), fifth);
    // An owner or kind the elevator does not know is refused with FALSE, here kind 2 and then
    // owner 3.
    EXPECT_FALSE(e->NotifyConnection(fifth, 1, 2, 4, 0, 0.0, nullptr));
    EXPECT_FALSE(e->NotifyConnection(fifth, 3, 0, 4, 0, 0.0, nullptr));
    CGLPallet* stranger = Pallet("PALLET_00099", "");
    EXPECT_FALSE(e->GetConnectionKind(stranger, &owner, &kind, &index, &sub, &value, nullptr));
    // For an element that is not connected the owner is set to -1, so values from an earlier call
    // are not mistaken for an answer.
    EXPECT_EQ(owner, -1);
}

// GetY gives the value in the elevator's frame, while GetPosition adds the elevator's place: (5,
// 1, 3) + (1.3, 3, 0.8) = (6.3, 4, 3.8). Code that mixes the two is off by the elevator's own
// position.
TEST_F(ElevatorTest, ASectionOnARaisedElevatorAnswersItsWorldCentreAndItsLevelInTheElevatorsFrame) {
    CGLElevator* e = AddElevator();
    e->SetPosition(5.0f, 1.0f, 3.0f);
    ASSERT_TRUE(RunCommand(e, 32841));
    ASSERT_TRUE(RunCommand(e, 32841));
    CGLElement* second = e->GetInputSection(1);
    ASSERT_TRUE(second);
    // Placed in the elevator's frame at (1.3, 3, 0.8): walkers and hosts are given the world centre.
    EXPECT_FLOAT_EQ(second->GetY(), 3.0f);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    second->GetPosition(&x, &y, &z);
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    second->GetWorldPosition(&wx, &wy, &wz);
    EXPECT_NEAR(x, wx, 1e-5);
    EXPECT_NEAR(y, 4.0f, 1e-5);
    EXPECT_NEAR(z, wz, 1e-5);
    EXPECT_NEAR(x, 6.3f, 1e-5);
    EXPECT_NEAR(z, 3.8f, 1e-5);
    // The platform still stops at the section's floor in its own frame: 3 + 0.3 - 0.05.
    e->SetPlatformLevel(0.0f);
    e->SetReturnInput(1);
    // Both heights have to be set before the step, because the return level is worked out when the
    // return starts.
    second->SetHeight(0.3f);
    e->GetInputSection(0)->SetHeight(0.3f);
    e->UpdateStep(0.1f, FALSE, nullptr);
    // With two input sections the platform returns half way between them: (0 + 3) / 2 + 0.3 - 0.05
    // = 1.75. The elevator's y of 1 does not enter.
    EXPECT_FLOAT_EQ(e->GetTargetLevel(), 1.5f + 0.3f - 0.05f);  // between the floors at 0 and 3
}

// Unlike the tests that step the elevator alone, this one runs the whole document, so the sections
// themselves call the elevator, feed it and carry the pallet on to the sink.
TEST_F(ElevatorTest, InputAndOutputSectionsFeedAndEmptyTheElevatorInARun) {
    CGLElevator* e = AddElevator();
    CGLInputSection* in = AddInput(e, "INPUT_00002");
    CGLOutputSection* out = AddOutput(e, "OUTPUT_00003");
    out->SetY(3.0f);
    auto* sink = Add(new CGLPartSink, "PART_SINK_00004");
    out->SetNextDevice(sink);
    doc.OnFixedInterval();
    // 0.0625 s is a sixteenth of a second and exact in binary, so sixteen ticks make one second
    // without rounding. The loop below therefore allows 20 s of model time.
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    CGLPallet* pallet = Pallet("PALLET_00009", "OUTPUT_00003");
    ASSERT_EQ(in->AcceptLoad(pallet), 1);
    // Taking a pallet makes the input section queue a job with its elevator at once, before any
    // tick.
    EXPECT_EQ(e->GetJobList().GetCount(), 1);
    for (int i = 0; i < 16 * 20 && doc.FindElementByName("PALLET_00009"); ++i) doc.Tick(0.0);
    EXPECT_EQ(doc.FindElementByName("PALLET_00009"), nullptr) << "the sink took it";
    EXPECT_EQ(e->GetState(), 0);
    // The output section was moved to y 3, so the stop is 3 + 0.3 - 0.05 = 3.25. The return option
    // is off, and the empty platform stays there.
    EXPECT_FLOAT_EQ(e->GetPlatformLevel(), 3.25f);
}

TEST_F(ElevatorTest, TheRecordRoundTripsWithItsJobsAndReadsTheOlderVersions) {
    CGLElevator e;
    e.SetDownwardSpeed(0.5f);
    e.SetReturnInput(1);
    e.SetColor1R(0.25f);
    e.SetPlatformLevel(1.5f);
    e.AddJob(Job(3.0f, "INPUT_A"));
    e.AddJob(Job(6.0f, "INPUT_B"));
    const std::vector<uint8_t> first = Saved(e);
    // The record after the element part, item by item, as the table gives it.
    CArchive tail;
    // Version 6, then the colour as blue, green, red, the column diameter, the level, the upward
    // speed, and the platform's height, width and length, ending with the state. The order is the
    // stored format: moving an item makes saved models unreadable.
    tail << int32_t(6) << 0.2f << 0.7f << 0.25f << 0.15f << 1.5f << 1.0f << 0.05f << 1.1f << 1.2f << int32_t(0);
    tail << 0.5f << int32_t(1) << uint16_t(0);
    // One 16-bit zero for each empty section slot, 20 for inputs and 20 for outputs.
    for (int i = 0; i < 40; ++i) tail << uint16_t(0);
    tail << int32_t(0) << int32_t(0) << uint16_t(0) << 0.0f << int32_t(1) << int32_t(0);
    const std::vector<uint8_t> head = tail.GetBuffer();
    ASSERT_GT(first.size(), head.size());
    // A plain element's record has the length of the part that comes before the elevator's own
    // fields, so this is the offset at which the comparison starts. The expected bytes end before
    // the job list, which the reading below checks instead.
    const size_t base = [&] {
        CGLElement plain;
        return Saved(plain).size();
    }();
    EXPECT_TRUE(std::equal(head.begin(), head.end(), first.begin() + long(base)));

    CGLElevator back;
    CArchive in(first);
    back.Serialize(in);
    // Being at the end proves that reading consumes exactly what was written; one item too many or
    // too few would shift everything stored after the elevator in a model.
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_EQ(back.GetJobList().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(back.GetJobList().GetHead())->GetString("m_strDestinationElementName"),
              CString("INPUT_A"));
    EXPECT_EQ(static_cast<CMessage*>(back.GetJobList().GetTail())->GetString("m_strDestinationElementName"),
              CString("INPUT_B"));
    EXPECT_FLOAT_EQ(back.GetDownwardSpeed(), 0.5f);
    EXPECT_EQ(back.GetReturnInput(), 1);
    EXPECT_FLOAT_EQ(back.GetColor1R(), 0.25f);
    EXPECT_FLOAT_EQ(back.GetPlatformLevel(), 1.5f);
    EXPECT_EQ(Saved(back), first);

    // Older versions after the same element part.
    const std::vector<uint8_t> element(first.begin(), first.begin() + long(base));
    // Builds a record as an older version stored it, with the fields that depend on the version
    // behind the same conditions the reader has to apply. The values differ from the defaults
    // where they are checked, so a field read from the wrong place shows up.
    auto old = [&](int version) {
        CArchive ar;
        ar.Write(element.data(), element.size());
        ar << int32_t(version) << 0.3f << 0.2f << 0.1f;     // blue, green, red
        ar << 9.0f << 9.0f << 9.0f;                         // old values (version 0 reads as 1)
        ar << 0.2f;                                         // column diameter
        ar << 4.5f;                                         // element height (version < 6)
        ar << 1.0f << 2.0f << 0.06f;                        // level, upward speed, platform height
        ar << 1.3f << 1.4f;                                 // length, width before version 4
        // Before version 4 a second colour follows, again blue, green, red. It replaces the one at
        // the head of the record, so red reads as 0.7 and not 0.1.
        if (version < 4) ar << 0.9f << 0.8f << 0.7f << 0.0f;
        ar << int32_t(2);
        if (version >= 2) ar << 0.75f << int32_t(1) << uint16_t(0);
        for (int i = 0; i < 40; ++i) ar << uint16_t(0);
        ar << int32_t(0) << int32_t(0);
        if (version >= 3) ar << uint16_t(0) << 2.0f << int32_t(0);
        if (version >= 5) ar << int32_t(1);
        ar << uint16_t(0);
        return ar.GetBuffer();
    };
    // Version 3 has the downward speed and the target fields, version 0 has neither; both are
    // older than 4 and so carry the second colour. Where the downward speed is missing, the
    // default of 1.0 has to remain.
    for (int version : {3, 0}) {
        SCOPED_TRACE(version);
        CGLElevator read;
        CArchive ar(old(version));
        read.Serialize(ar);
        EXPECT_TRUE(ar.IsAtEnd());
        EXPECT_EQ(read.IsMoving(), 0);
        EXPECT_EQ(read.GetState(), 2);
        EXPECT_FLOAT_EQ(read.GetHeight(), 4.5f);
        EXPECT_FLOAT_EQ(read.GetPlatformLength(), 1.3f);
        EXPECT_FLOAT_EQ(read.GetPlatformWidth(), 1.4f);
        EXPECT_FLOAT_EQ(read.GetColor1R(), 0.7f);  // the colour of the later fields
        EXPECT_FLOAT_EQ(read.GetColor1B(), 0.9f);
        EXPECT_FLOAT_EQ(read.GetDownwardSpeed(), version >= 2 ? 0.75f : 1.0f);
    }
}

// OUTPUT_00004 is in slot 1 on the floor at 3 m, so the load has to travel from 0.25 up to 3.25.
// That distance leaves room to save in the middle of the trip.
TEST_F(ElevatorTest, AModelSavedWhileCarryingReopensWithItsSectionsTargetAndLoad) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CGLElevator* e = AddElevator();
    CGLInputSection* in = AddInput(e, "INPUT_00002");
    AddOutput(e, "OUTPUT_00003");
    CGLOutputSection* upper = AddOutput(e, "OUTPUT_00004");
    e->AddJob(Job(0.3f, "INPUT_00002"));
    StepUntil(e, [&] { return e->GetState() == 2; }, 5.0f);
    ASSERT_EQ(e->GetJobDevice(), in);
    ASSERT_EQ(e->AcceptLoad(Pallet("PALLET_00009", "OUTPUT_00004")), 1);
    // Half a second lifts the platform by about 0.5 m, well short of its stop, so the model is
    // saved in state 3.
    e->UpdateStep(0.5f, FALSE, nullptr);
    ASSERT_EQ(e->GetState(), 3);
    ASSERT_TRUE(doc.OnSaveDocument("carrying.emu"));

    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument("carrying.emu"));
    auto* back = dynamic_cast<CGLElevator*>(reread.FindElementByName("ELEVATOR_00001"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetState(), 3);
    // The pointers are compared with elements of the reopened document: sections, job device,
    // target and load must all lead to the newly read objects and not to those of the first
    // document.
    EXPECT_EQ(back->GetInputSection(0), reread.FindElementByName("INPUT_00002"));
    EXPECT_EQ(back->GetOutputSection(1), reread.FindElementByName(upper->GetName()));
    EXPECT_EQ(back->GetJobDevice(), back->GetInputSection(0));
    EXPECT_EQ(back->GetTargetDevice(), back->GetOutputSection(1));
    ASSERT_TRUE(back->GetLoad2());
    EXPECT_EQ(back->GetLoad2()->GetParent(), back);
    EXPECT_FLOAT_EQ(back->GetTargetLevel(), e->GetTargetLevel());
    EXPECT_EQ(back->IsMovingUp(), 1);
    // Up to 10 s for the remaining 2.5 m or so. Finishing the trip shows that the restored
    // references work and are not merely set.
    for (int i = 0; i < 100 && back->GetState() != 0; ++i) back->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(back->GetState(), 0);
    EXPECT_EQ(back->GetOutputSection(1)->GetLoad2(), reread.FindElementByName("PALLET_00009"));
    reread.OnCloseDocument();
}

TEST_F(ElevatorTest, DefaultsAreStoredUnderElevatorAndReadIntoThePlatformColour) {
    CGLElevator e;
    // Speeds are stored per minute, so 1 m/s becomes 60, and colours on a scale of 255: 0.7 * 255
    // = 178.5 is stored as 178, 0.2 * 255 as 51. The key ReturnInpout is spelled as in existing
    // settings files; a changed spelling would no longer find the stored value.
    e.SyncDefaultParameters(1);
    const struct {
        const char* key;
        const char* value;
    } stored[] = {{"CraneUpSpeed", "60.000000"}, {"CraneDownSpeed", "60.000000"}, {"ReturnInpout", "FALSE"},
                  {"Height", "0.000000"},        {"PlatformLength", "1.200000"},  {"PlatformHeight", "0.050000"},
                  {"PlatformWidth", "1.100000"}, {"Color_1_Red", "178"},         {"Color_1_Green", "178"},
                  {"Color_1_Blue", "51"},        {"PalletVisible", "TRUE"}};
    for (const auto& s : stored)
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Elevator", s.key, "<none>"), CString(s.value)) << s.key;
    fw::WriteProfileString(SettingsFile(), "Elevator", "Color_1_Red", "255");
    fw::WriteProfileString(SettingsFile(), "Elevator", "Color_1_Blue", "0");
    fw::WriteProfileString(SettingsFile(), "Elevator", "CraneDownSpeed", "30.0");
    fw::WriteProfileString(SettingsFile(), "Elevator", "ReturnInpout", "TRUE");
    // The constructor reads the stored defaults, so a new elevator shows the edited values without
    // any further call: 30 per minute gives 0.5 m/s, and 255 gives a colour part of 1.0.
    CGLElevator next;
    EXPECT_FLOAT_EQ(next.GetColor1R(), 1.0f);
    EXPECT_FLOAT_EQ(next.GetColor1B(), 0.0f);
    EXPECT_FLOAT_EQ(next.GetDownwardSpeed(), 0.5f);
    EXPECT_EQ(next.GetReturnInput(), 1);
}

TEST_F(ElevatorTest, TheAddRowPlacesAnElevatorAndItsSheetOpensOnce) {
    const AddDeviceRow* row = FindAddDeviceRow(33076);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    CGLElement* made = PlaceThroughAddCommand(doc, 33076);
    ASSERT_TRUE(dynamic_cast<CGLElevator*>(made));
    EXPECT_EQ(made->GetName(), FormatString("ELEVATOR_%05d", made->GetElementNumber()));

    // The sheet shows values in these units while the elevator keeps metres and seconds: 1 m/s
    // appears as 60, the height of 5 m as 5000 and the platform width of 1.1 m as 1100.
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    auto* e = static_cast<CGLElevator*>(made);
    e->SetColor1R(0.1f);
    ASSERT_TRUE(e->EditProperties());
    CGeneralDialog* sheet = e->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Elevator parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Elevator"));
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 60.0f);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 5000.0f);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 1100.0f);
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[1][0], 0.1f);
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    // A second request answers TRUE but keeps the open sheet, so edits not yet applied are not
    // lost to a new one.
    ASSERT_TRUE(e->EditProperties());
    EXPECT_EQ(e->GetPropertySheet(), sheet);
    // Changing a page's field does not touch the elevator; the value arrives with ApplyProperties.
    sheet->m_colorFormPage.m_fColor[1][1] = 0.9f;
    e->ApplyProperties();
    EXPECT_FLOAT_EQ(e->GetColor1G(), 0.9f);
    e->DestroyProperties();
}

// The flat list names each setting by itself, while the grouped one gathers them under headings
// such as Speed. The third colour is in the flat list only. Each list's entries are released with
// DeleteParameterList, since the list is a plain list of pointers.
TEST_F(ElevatorTest, TheParameterListsNameTheElevatorsSettings) {
    CGLElevator e;
    CPtrList flat{10};
    e.BuildParameterList(&flat);
    for (const char* name : {"Color1R", "Color1G", "Color1B", "Color3R", "Color3G", "Color3B", "UpwardSpeed",
                             "DownwardSpeed", "PlatformLength", "PlatformHeight", "PlatformWidth", "Height",
                             "CraneColumnDiameter", "PalletsVisible", "ReturnInput"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    for (const char* name : {"Color2R", "Form"}) EXPECT_FALSE(FindParameter(&flat, name)) << name;
    DeleteParameterList(&flat);

    CPtrList grouped{10};
    e.BuildGroupedParameterList(&grouped);
    ASSERT_FALSE(grouped.IsEmpty());
    // The heading is looked up by this exact spelling, and it has to come first in the list.
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(grouped.GetHead())->GetName(), CString("Dimention"));
    for (const char* name : {"Dimention-CranePlatform", "Color1", "Speed", "PalletsVisible", "ReturnInput"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    for (const char* name : {"Color2", "Color3", "BarCode", "Form"}) EXPECT_FALSE(FindParameter(&grouped, name)) << name;
    // A group's members belong to the grouped list, so they are examined before that list is
    // deleted.
    CPtrList* speed = GetGroupMembers(FindParameter(&grouped, "Speed"));
    ASSERT_TRUE(speed);
    EXPECT_TRUE(FindParameter(speed, "DownwardSpeed"));
    CPtrList* platform = GetGroupMembers(FindParameter(&grouped, "Dimention-CranePlatform"));
    ASSERT_TRUE(platform);
    EXPECT_TRUE(FindParameter(platform, "PlatformWidth"));
    DeleteParameterList(&grouped);
}

TEST_F(ElevatorTest, RemovingTheElevatorRemovesItsSectionsAndItsLoad) {
    CGLElevator* e = WaitingElevator();
    CGLInputSection* in = AddInput(e, "INPUT_00005");
    CGLOutputSection* out = AddOutput(e, "OUTPUT_00006");
    // No step follows, so the pallet is still on board when the elevator is removed and has not
    // passed to the output section.
    ASSERT_EQ(e->AcceptLoad(Pallet("PALLET_00009", "")), 1);
    // The names are copied first because removing the elevator takes the sections with it, and the
    // pointers must not be used afterwards.
    const CString inName = in->GetName(), outName = out->GetName();
    doc.RemoveElement(e, FALSE);
    for (const CString& name : {inName, outName, CString("PALLET_00009")})
        EXPECT_EQ(doc.FindElementByName(name), nullptr) << name;
}

class ElevatorDrawTest : public FrontViewTest {};

// At level 2.0 and 0.3 thick the platform fills the heights from 2.0 to 2.3; the samples lie at
// its middle, 2.15, and clearly below and above. The columns stand at half the platform length to
// each side, x = -1 and 1, and at z 0.8 + 1.1 / 2 = 1.35.
TEST_F(ElevatorDrawTest, ThePlatformStandsAtItsLevelBetweenTheColumnsInThePlatformColour) {
    auto* e = new CGLElevator;
    e->SetDeviceNameEx("ELEVATOR_00001", FALSE);
    e->SetDocument(&doc);
    doc.AddElement(e, TRUE);
    e->SetColor1R(1.0f), e->SetColor1G(0.0f), e->SetColor1B(0.0f);
    e->SetPlatformLength(2.0f);
    e->SetPlatformHeight(0.3f);
    e->SetPlatformLevel(2.0f);
    view.m_fDistance = 100.0f;  // the whole elevator in the frame
    view.Render(1);
    // The limits are loose because lighting darkens the pure red that was set: the red part has to
    // dominate, not reach its full value.
    auto red = [](const std::array<int, 3>& c) { return c[0] > 60 && c[1] < 40 && c[2] < 40; };
    EXPECT_TRUE(red(ColourAt(0.0, 2.15, 0.8))) << "the platform";
    EXPECT_FALSE(red(ColourAt(0.0, 1.5, 0.8))) << "below it";
    EXPECT_FALSE(red(ColourAt(0.0, 2.8, 0.8))) << "above it";
    EXPECT_TRUE(red(ColourAt(-1.0, 4.0, 1.35))) << "a column";
    EXPECT_TRUE(red(ColourAt(1.0, 0.5, 1.35))) << "a column";
}

}  // namespace
