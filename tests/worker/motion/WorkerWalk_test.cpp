// The instruction-list worker walking: the stand-off at a device by body form, walks to a device's
// hand-over points and to points with their arrival turns, turning in place, the time log of a
// walk, the instructions that hand control back to the job manager, and the worker's reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A device of fixed size that is never stepped; it may refuse to be available.
class Device : public CGLElement {
public:
    // The name is set without touching the base constructor; `available` defaults to 1, so a test
    // has to ask for a refusing device explicitly by passing 0.
    explicit Device(const char* name, int available = 1) : available(available) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }
    int IsAvailable() override { return available; }
    int available;
};

// A job manager that notes the workers that asked it for their next job.
class AskedJobManager : public CGLJobManager {
public:
    // The name is noted before the base class handles the request, so the manager still does its
    // own work and the tests can compare `asked` with the expected workers.
    void OnJobLog(CString name) override {
        asked.push_back(name.str());
        CGLJobManager::OnJobLog(name);
    }
    std::vector<std::string> asked;
};

// Most walks here are driven by calling the worker's `UpdateStep` directly, without starting the
// document, so the test chooses the sub-step length and other elements do not move. The expected
// times rest on two rates that the figures share: 1.1 m/s for walking and 90 degrees per second
// for turning.
class WalkTest : public WorkerRunFixture {
protected:
    // A straight conveyor of 2 m centred at (x, 0, 0).
    CGLConveyer* AddConveyor(const char* name, float x) {
        // With a length of 2 m the ends lie 1 m either side of x: a conveyor at 5 reaches from 4
        // to 6, which the arrival points in the walk tests depend on.
        auto* c = new CGLConveyer(x, 0.0f, 0.0f, name, ++number, &doc);
        c->SetLength(2.0f);
        doc.AddElement(c, TRUE);
        return c;
    }
    // Gives the worker a blocking "WAIT": 100 s is longer than any test steps, so once it has
    // started the worker stays in state 6. Tests read that state as proof that the instruction was
    // reached, and a queued "WAIT" as proof that it was not.
    static void RegisterWait(CGLInstructionListMan* w) {
        w->RegisterInstruction("WAIT", [](CGLInstructionListMan& worker, CMessage*, int* started) {
            worker.m_fWaitTime = 100.0f;
            worker.m_nState = 6;
            *started = 1;
            return 0;
        });
    }
    // Sub-steps of dt until the worker's instruction is over; the seconds it took (or -1).
    static float StepsUntilIdle(CGLInstructionListMan* w, float dt, float limit) {
        // The result is a whole number of sub-steps, so an instruction ending inside one is
        // rounded up to dt. Callers use 0.25, which adds up exactly in a float and allows exact
        // comparison.
        float t = 0.0f;
        while (t < limit) {
            w->UpdateStep(dt, FALSE, nullptr);
            t += dt;
            // The check comes after the step because the command is still empty before the first
            // step takes the instruction from the queue.
            if (w->m_strCommand.IsEmpty()) return t;
        }
        return -1.0f;
    }
};

TEST_F(WalkTest, TheStandOffAtADeviceFollowsTheFormTheLoadAndTheSideFlag) {
    struct Case {
        const char* what;
        int form, flags;
        float scale;
        bool holdsLoad;
        const char* keyword;
        int available;
        float x, z, sideX, sideZ;  // the moved base point (from (2, 0), origin (0, 0)) and side terms
    };
    // A side term of 9 means the call left the field alone, since 9 is preset before it. Example:
    // the side-on forklift moves the point from (2, 0) to (2.7, -0.5) and writes side terms (0,
    // -0.5), while the same forklift without flag 0x04 goes 1.1 m straight out to 3.1 and writes
    // none. An unavailable device changes neither the point nor the side terms, even with the flag
    // set.
    const Case cases[] = {
        {"walker with a 1.2 x 0.8 load", 0, 3, 0.8f, true, "PICKUP", 1, 2.0f + 1.36f, 0.0f, 9.0f, 9.0f},
        {"walker loading, empty hand", 0, 3, 0.8f, false, "LOAD", 1, 2.0f + 0.2f * 0.8f + 0.8f, 0.0f, 9.0f, 9.0f},
        {"forklift side-on", 1, 3 | 0x04, 1.0f, false, "PICKUP", 1, 2.7f, -0.5f, 0.0f, -0.5f},
        {"forklift", 1, 3, 1.0f, false, "PICKUP", 1, 3.1f, 0.0f, 9.0f, 9.0f},
        {"AGV side-on", 9, 3 | 0x04, 1.0f, false, "PICKUP", 1, 2.6f, 0.2f, 0.0f, 0.2f},
        {"a device not available", 1, 3 | 0x04, 1.0f, false, "PICKUP", 0, 2.0f, 0.0f, 9.0f, 9.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGLInstructionListMan* w = AddWorker("W1");
        w->SetForm(k.form);
        // The body scale enters the stand-off: for the empty-handed walker at 0.8 it is 0.2 * 0.8
        // + 0.8 = 0.96 m, giving x = 2.96.
        w->SetScaleX(k.scale);
        w->SetScaleY(k.scale);
        w->SetScaleZ(k.scale);
        w->m_nExecFlags = k.flags;
        w->m_strCommand = k.keyword;
        w->m_dSideOffsetX = w->m_dSideOffsetZ = 9.0;
        Device* load = nullptr;
        if (k.holdsLoad) {
            load = Add(new Device("LOAD"));
            // The dimensions are set before the load is taken into the hand, and they count in the
            // result: the loaded walker stands 1.36 m off, the empty-handed one 0.96 m.
            load->SetDimensions(1.2f, 0.8f, 0.5f);
            w->TakeIntoHand(load, 1);
        }
        Device* device = Add(new Device("DEV", k.available));
        float x = 2.0f, z = 0.0f;
        w->ComputeApproachPoint(device, x, z, 0.0f, 0.0f);
        EXPECT_NEAR(x, k.x, 1e-5f);
        EXPECT_NEAR(z, k.z, 1e-5f);
        EXPECT_NEAR(w->m_dSideOffsetX, k.sideX, 1e-6);
        EXPECT_NEAR(w->m_dSideOffsetZ, k.sideZ, 1e-6);
        // Each case uses the names W1, DEV and LOAD again, so the elements of the previous case
        // must be gone before the next one adds its own.
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
        if (load) doc.RemoveElement(load, TRUE);
    }
}

TEST_F(WalkTest, ALockedArrivalQueuesAtTheDeviceUnderItsOutputKey) {
    CGLInstructionListMan* w = AddWorker("W1");
    Device* device = Add(new Device("DEV"));
    device->SetPosition(4.0f, 0.0f, 0.0f);
    // The lock flag has to be set before the walk is ordered. The queue device and key are then
    // already filled in when the call returns, with the walk only begun (state 2) and the worker
    // still 4 m short of the device.
    w->m_bLockAtArrived = 1;
    w->WalkToDeviceOutput(device, "");
    EXPECT_EQ(w->m_pQueueDevice, device);
    EXPECT_EQ(w->m_strQueueKey, "OUTPUT|");
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_FLOAT_EQ(w->m_fArmTargetA, 180.0f);  // the pick posture
    EXPECT_FLOAT_EQ(w->m_fArmTargetB, -20.0f);
}

TEST_F(WalkTest, TheTargetDeviceComesFromDeviceOrFromTheStockOfTheLocation) {
    Device* stock = Add(new Device("STOCKA"));
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* device;
        const char* location;
        const char* target;  // "" when none
        const char* shown;   // the message box, "" for none
    };
    // A location alone is enough: "A-01-02-03" leads to the device STOCKA, and the target name
    // becomes that of the stock, not the location text. Naming no destination and naming an
    // unknown device give different messages.
    const Case cases[] = {
        {"STOCKA", "", "STOCKA", ""},
        {"", "A-01-02-03", "STOCKA", ""},
        {"", "", "", "没有设定目的地。"},
        {"NOPE", "", "", "指定的设备NOPE不存在。 "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.device) + "/" + k.location);
        const size_t shownBefore = boxes.size();
        // State 0 is restored for each case so that the 1 checked below can only come from this
        // call, not from the case before.
        w->m_nState = 0;
        CMessage instruction;
        instruction.SetCommand("GOTO");
        instruction.SetString("Device", k.device);
        instruction.SetString("Location", k.location);
        CGLElement* target = w->ResolveTargetDevice(&instruction);
        EXPECT_EQ(target, *k.target ? stock : nullptr);
        if (target) {
            EXPECT_EQ(w->m_strTargetName, k.target);
            EXPECT_EQ(w->m_nState, 1);
        }
        // A missing destination or device is the worker's device error.
        ASSERT_EQ(boxes.size() - shownBefore, *k.shown ? 1u : 0u);
        // Message boxes pile up over the cases, so the count is taken as a difference and only the
        // last box is compared.
        if (*k.shown) {
            EXPECT_EQ(boxes.back(), std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n") + k.shown);
        }
    }
    // A "GOTO" to no device stops the run with that device error alone.
    boxes.clear();
    Queue(w, "GOTO", {{"Device", "NOPE"}});
    // An empty command marks a worker with no instruction under way, so the first tick takes the
    // "GOTO" from the queue.
    w->m_strCommand.Empty();
    StartRun(0.5);
    doc.Tick(0.0);
    EXPECT_FALSE(doc.IsRunning());
    // Comparing the whole vector demands exactly one box: the failing instruction must not add the
    // general "cannot execute" message on top of the device error.
    EXPECT_EQ(boxes, std::vector<std::string>{"DEVICE ERROR:W1\n下列原因停止模拟。\n\n指定的设备NOPE不存在。 "});
}

TEST_F(WalkTest, ATemporaryPlacementAreaGivesItsOwnHandOverPointWithoutStandOff) {
    auto* area = new CGLKarioki(3.0f, 0.0f, 2.0f, "KARIOKI_00001", ++number, &doc);
    doc.AddElement(area, TRUE);
    float x = 0, y = 0, z = 0, fx = 0, fy = 0, fz = 0;
    // The expected points are read from the area itself. The exit position becomes the walk's
    // target and entry position 0 the point to face; a stand-off added to either would break the
    // equality.
    area->GetExitPosition(&x, &y, &z);
    area->GetEntryPosition(0, &fx, &fy, &fz);
    CGLInstructionListMan* w = AddWorker("W1");
    w->WalkToDeviceOutput(area, "");
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetX(), x);
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetTargetZ(), z);
    EXPECT_FLOAT_EQ(w->m_fTargetX, fx);
    EXPECT_FLOAT_EQ(w->m_fTargetZ, fz);
}

TEST_F(WalkTest, GotoEndsOnArrivalAndGotoAndTurnTurnsToTheDeviceFirst) {
    AddConveyor("C1", 5.0f);
    CGLInstructionListMan* walker = AddWorker("W1", -0.56f, 0.0f, 90.0f);
    Queue(walker, "GOTO", {{"Device", "C1"}});
    // The walk goes from -0.56 to 3.84, which is 0.16 m before the conveyor's near end at 4. That
    // is 4.4 m at 1.1 m/s, so 4 s, with no turn because the worker already faces along +x.
    EXPECT_FLOAT_EQ(StepsUntilIdle(walker, 0.25f, 20.0f), 4.0f);
    EXPECT_NEAR(walker->GetX(), 3.84f, 1e-4f);
    EXPECT_NEAR(walker->GetZ(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(walker->GetYRotation(), 90.0f);
    EXPECT_EQ(walker->m_nState, 0);

    // Backwards: half a turn first (2 s, of which walking hides half), then the same walk.
    CGLInstructionListMan* backer = AddWorker("W3", -0.56f, 0.0f, 90.0f);
    Queue(backer, "GOTOB", {{"Device", "C1"}});
    // Turning by 180 degrees takes 2 s, half of it overlapped by walking: 1 s + 4 s = 5 s. The
    // worker still moves along +x but ends at -90, its back to the device.
    EXPECT_FLOAT_EQ(StepsUntilIdle(backer, 0.25f, 20.0f), 5.0f);
    EXPECT_NEAR(backer->GetX(), 3.84f, 1e-4f);
    EXPECT_FLOAT_EQ(backer->GetYRotation(), -90.0f);
    // The reverse setting must not outlive the instruction, or the next plain walk would go
    // backwards too.
    EXPECT_EQ(backer->GetGotoAction().GetReverse(), 0);

    CGLInstructionListMan* turner = AddWorker("W2", -0.44f, 0.0f, 90.0f);
    Queue(turner, "GOTO_AND_TURN", {{"Device", "C1"}});
    float t = 0.0f;
    // State 10 marks the end of the walk and the start of the final turn, so the loop times the
    // walk alone. The bound on t keeps a worker that never gets there from hanging the test.
    while (turner->m_nState != 10 && t < 20.0f) {
        turner->UpdateStep(0.25f, FALSE, nullptr);
        t += 0.25f;
    }
    EXPECT_FLOAT_EQ(t, 6.0f);
    // This keyword goes to the far end: 6 + 0.16 = 6.16, which is 6.6 m from the start and takes 6
    // s. The device now lies behind the worker, so facing it needs half a turn, 2 s, from 90 to
    // -90.
    EXPECT_NEAR(turner->GetX(), 6.16f, 1e-4f);
    EXPECT_FLOAT_EQ(StepsUntilIdle(turner, 0.25f, 20.0f), 2.0f);
    EXPECT_FLOAT_EQ(turner->GetYRotation(), -90.0f);
    EXPECT_TRUE(turner->GetInstructions().IsEmpty());
}

TEST_F(WalkTest, AWalkThatMustTurnFirstTakesHalfTheTurnLonger) {
    CGLInstructionListMan* w = AddWorker("W1");
    Queue(w, "GOTO_POS", {{"XPos", "2.2"}, {"YPos", "0"}, {"ZPos", "0"}});
    // Walking 2.2 m takes 2 s and the quarter turn from heading 0 to 90 takes 1 s, of which half
    // is added: 2.5 s in all. The instruction must therefore still run after 2.25 s and be over
    // after 0.25 s more.
    w->UpdateStep(2.25f, FALSE, nullptr);
    EXPECT_EQ(w->m_strCommand, "GOTO_POS");
    w->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
    EXPECT_NEAR(w->GetX(), 2.2f, 1e-4f);
    EXPECT_FLOAT_EQ(w->GetYRotation(), 90.0f);
}

TEST_F(WalkTest, TurnPosTurnsAtOnceAndSideOnArrivalsEndNinetyDegreesOff) {
    CGLInstructionListMan* w = AddWorker("W1", 1.0f, 1.0f, 30.0f);
    RegisterWait(w);
    // The first point is the worker's own position, which gives no direction, so the heading stays
    // at 30. The second lies along +x and gives 90. Each turn uses up its sub-step: the
    // instruction behind it is still queued afterwards.
    Queue(w, "TURN_POS", {{"XPos", "1"}, {"ZPos", "1"}});
    Queue(w, "TURN_POS", {{"XPos", "2"}, {"ZPos", "1"}});
    Queue(w, "WAIT");
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(w->GetYRotation(), 30.0f);
    EXPECT_EQ(QueuedKeywords(w), (std::vector<std::string>{"TURN_POS", "WAIT"}));
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(w->GetYRotation(), 90.0f);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});

    // A forklift's working walk that arrives side-on: heading 10, the facing point at 40 degrees
    // and 5 m up, so that the fork is still rising at the end of the sub-step.
    CGLInstructionListMan* side = AddWorker("W2", 0.0f, 0.0f, 10.0f);
    side->SetForm(1);
    side->RegisterInstruction("T_SIDE_ON", [](CGLInstructionListMan& worker, CMessage*, int* started) {
        // The flag is raised before the walk is ordered, so that the walk is side-on from the
        // start. The target equals the worker's position, which leaves only the turn: the facing
        // point lies at 40 degrees and side-on takes off 90, giving -50.
        worker.m_nExecFlags |= 0x04;
        const float a = 40.0f / 57.29578f;
        worker.WalkToPoint(0.0f, 0.0f, 0.0f, std::sin(a), 5.0f, std::cos(a));
        *started = 1;
        return 0;
    });
    Queue(side, "T_SIDE_ON");
    side->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_NEAR(side->GetYRotation(), -50.0f, 1e-3f);
    EXPECT_EQ(side->m_nState, 7);  // the arrival goes on with the fork positioning
}

TEST_F(WalkTest, TheWalksTimeLogIsWrittenOnceAtTheArrivalInsideTheSubStep) {
    AddConveyor("C1", 5.0f);
    CGLInstructionListMan* w = AddWorker("W1", -0.56f, 0.0f, 90.0f);
    // A common command sets the log line ahead of the walk. It must cost no simulated time,
    // because the arrival is expected exactly 4 s after the start: 13 sub-steps of 0.3 s make 3.9
    // s, and 0.1 s of the fourteenth remains.
    w->GetCommonCommands().Register("T_LOG2", [](CInstructionKeywordTable& table, const CString&, CMessage*) {
        table.m_pWorker->m_strTimeLogLine2 = "L2";
    });
    Queue(w, "T_LOG2");
    Queue(w, "GOTO", {{"Device", "C1"}});
    // A reference event at 0.1 s into the fourteenth sub-step of 0.3 s.
    int subStep = 0;
    auto* marker = Add(new ScriptedElement("MARK"));
    marker->onStep = [&](ScriptedElement& e, float, BOOL) {
        if (++subStep == 14) doc.LogElementEventAt(0, 15, &e, "mark", 0.1);
    };
    doc.SetMaxStep(0.3);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.3);
    doc.OnStartStop();
    // Sixteen sub-steps run past the arrival in the fourteenth, so a second log line written after
    // it would show up in the count.
    for (int i = 0; i < 16; ++i) doc.Tick(0.0);
    auto logged = EventsOfKind("MAN_CMD");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level + "," + logged[0].source + "," + logged[0].text, "I,W1,L2,C1");
    auto mark = EventsOfKind("UNDEFINED");
    ASSERT_EQ(mark.size(), 1u);
    // The stamps are compared exactly: the arrival must be logged at its own moment 0.1 s into the
    // sub-step, not at the sub-step's start or end.
    EXPECT_EQ(logged[0].day, mark[0].day);
}

TEST_F(WalkTest, RequestNextJobAsksTheManagerLogsRawTextsAndGoesOnAtOnce) {
    auto* manager = AddJobManager<AskedJobManager>("JM1");
    struct Case {
        const char* logNum;
        bool suspended;
        const char* event;  // "" for none
    };
    // The second case has a variable named "@x" with the value 7, yet the log shows "@x": the text
    // is not replaced by the variable's value. An empty number suppresses the log line but not the
    // request, while a suspended job holds back both.
    const Case cases[] = {{"N9", false, "I,W_0,N9,fin,JM1"}, {"@x", false, "I,W_1,@x,fin,JM1"}, {"", false, ""},
                          {"N9", true, ""}};
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(i);
        CString name;
        name.Format("W_%d", i++);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        RegisterWait(w);
        w->GetParameters().SetString("@x", "7");
        if (k.suspended) {
            // Interrupting needs something to set aside, so an instruction is queued first; the
            // request queued afterwards then finds a suspended job in its way.
            Queue(w, "T_PARKED");
            w->InterruptForAnotherJob();
        }
        Queue(w, "REQUEST_NEXT_JOB", {{"Device", "JM1"}, {"LogNum1", k.logNum}, {"LogMes1", "fin"}});
        Queue(w, "WAIT");
        // The manager serves all the cases, so its notes are cleared and the earlier log lines
        // counted before each step.
        manager->asked.clear();
        const size_t before = EventsOfKind("MAN_CMD").size();
        w->UpdateStep(0.5f, FALSE, nullptr);
        EXPECT_EQ(manager->asked,
                  k.suspended ? std::vector<std::string>{} : std::vector<std::string>{name.str()});
        auto events = EventsOfKind("MAN_CMD");
        if (*k.event) {
            ASSERT_EQ(events.size(), before + 1);
            EXPECT_EQ(events.back().level + "," + events.back().source + "," + events.back().text, k.event);
        } else {
            EXPECT_EQ(events.size(), before);
        }
        // The wait behind it starts in the same sub-step, unless a suspended job holds the worker.
        EXPECT_EQ(w->m_nState, k.suspended ? 0 : 6);
    }
    EXPECT_TRUE(boxes.empty());

    // No manager: the instruction fails.
    CGLInstructionListMan* lost = AddWorker("W_LOST");
    Queue(lost, "REQUEST_NEXT_JOB", {{"Device", ""}});
    // Unlike the cases above, this request names no manager, and the error quotes the keyword that
    // failed.
    lost->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"DEVICE ERROR:W_LOST\n下列原因停止模拟。\n\n不能正常执行命令(REQUEST_NEXT_JOB)。"});
}

TEST_F(WalkTest, ReportReturnHomePosTellsTheManagerAndTheNextInstructionFollowsASubStepLater) {
    AddJobManager("JM1");
    CGLInstructionListMan* w = AddWorker("W1");
    RegisterWait(w);
    Queue(w, "REPORT_RETURN_HOME_POS", {{"Device", "JM1"}});
    Queue(w, "WAIT");
    w->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(ReturnReports("JM1"), std::vector<std::string>{"W1"});
    auto reports = EventsOfKind("DEVICE_DATA");
    ASSERT_EQ(reports.size(), 1u);
    // The logged text itself begins with a space, which is why one follows the comma here.
    EXPECT_EQ(reports[0].source + "," + reports[0].text, "JM1, Report Return of W1.");
    // Unlike "REQUEST_NEXT_JOB", this instruction ends the sub-step, so the wait is still queued
    // now and starts with the next call.
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
    w->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 6);
}

TEST_F(WalkTest, ReturnHomePosWalksHomeOverTheManagersFloor) {
    // The manager on the worker's floor, and no manager at all: straight home.
    for (const char* owner : {"JM1", "NOBODY"}) {
        SCOPED_TRACE(owner);
        CGLJobManager* manager = AddJobManager("JM1");
        CGLInstructionListMan* w = AddWorker("W1");
        w->SetOwnerManagerName(owner);
        w->SetHomePosition(0.0f, 0.0f, 5.5f);
        Queue(w, "RETURN_HOME_POS");
        // Home is 5.5 m straight ahead along +z: 5 s at 1.1 m/s with no turn. An owner name that
        // matches no manager gives the same walk and no message.
        EXPECT_FLOAT_EQ(StepsUntilIdle(w, 0.25f, 20.0f), 5.0f);
        EXPECT_NEAR(w->GetZ(), 5.5f, 1e-4f);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(manager, TRUE);
    }
    EXPECT_TRUE(boxes.empty());

    // The manager on another floor: the stairway first, silently.
    CGLJobManager* manager = AddJobManager("JM2");
    manager->SetFloor(1);
    Add(new Device("S"));
    CGLInstructionListMan* w = AddWorker("W2");
    w->SetFloor(0);
    w->SetOwnerManagerName("JM2");
    AddFloorWay(w, "S", "2", "1");
    Queue(w, "RETURN_HOME_POS");
    EXPECT_EQ(w->DispatchNextInstruction(0.5f), 0);
    // The dispatch returns 0 and puts the floor change in front of the return instruction, which
    // stays queued. The walk home is thus tried again once the worker has changed floors.
    EXPECT_EQ(QueuedKeywords(w), (std::vector<std::string>{"GOTO_FLOOR_THROUGH_STAIRWAY", "RETURN_HOME_POS"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WalkTest, DoAnotherJobIfInterruptedArmsTheSuspension) {
    CGLInstructionListMan* w = AddWorker("W1");
    Queue(w, "DO_ANOTHER_JOB_IF_INTERRUPTED", {{"JobManager", "JM1"}, {"WaitingTime", "3.5"}});
    // The instruction only stores its settings: the manager's name, the waiting time read from
    // text, and the interruptible mark. Nothing is suspended yet.
    EXPECT_EQ(w->DispatchNextInstruction(0.5f), 1);
    EXPECT_EQ(w->m_strInterruptJobManager, "JM1");
    EXPECT_FLOAT_EQ(w->m_fResumeWaitingTime, 3.5f);
    EXPECT_EQ(w->m_bInterruptible, 1);
}

TEST_F(WalkTest, AResetWorkerStartsOverWithoutItsQueueVariablesAndLoad) {
    // The two rounds differ only in flag 0x100 on the load. With it the load stays in the hand and
    // in the model; without it the reset takes it out of both.
    for (int kept : {0, 1}) {
        SCOPED_TRACE(kept);
        CGLInstructionListMan* w = AddWorker(kept ? "W_KEPT" : "W_GONE");
        Device* load = Add(new Device(kept ? "LOAD_KEPT" : "LOAD_GONE"));
        if (kept) load->SetFlags(load->GetFlags() | 0x100);
        w->TakeIntoHand(load, 1);
        Queue(w, "WAIT");
        Queue(w, "GOTO");
        w->GetParameters().SetString("a", "1");
        // The arm angles are moved away from 150 and -70 so that the check after the reset proves
        // they were set back.
        w->m_fArmAngle[0] = 10.0f;
        w->m_fArmAngle[1] = 20.0f;
        w->m_nState = 6;
        w->m_strCommand = "WAIT";
        w->SetSelected(1);
        w->m_strCurrentAisleStock = "MS";
        w->m_nMovableStockSteps = 2;
        w->m_nMovableStockMode = 1;
        w->m_strMovableStockName = "MS";
        Add(new Device(kept ? "S_KEPT" : "S_GONE"));
        auto way = std::make_unique<CMessage>();
        way->SetCommand("SET_OTHER_FLOOR_WAY");
        way->SetString("Device", kept ? "S_KEPT" : "S_GONE");
        way->SetString("FromFloor", "2");
        way->SetString("ToFloor", "1");
        // The way must be accepted here, or the later check that the list is empty would pass
        // without the reset having cleared anything.
        ASSERT_EQ(w->GetFloorMoveManager().HandleCommand(w, way->GetCommand(), way.get()), 1);
        const size_t resetsBefore = EventsOfKind("RESET").size();

        EXPECT_EQ(w->Reset(), 1);
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        EXPECT_EQ(EventsOfKind("RESET").size() - resetsBefore, 2u);  // one line per deleted instruction
        EXPECT_EQ(w->m_nState, 0);
        EXPECT_TRUE(w->m_strCommand.IsEmpty());
        EXPECT_EQ(w->GetLoad(), kept ? load : nullptr);
        EXPECT_EQ(doc.IsInModel(load), kept != 0);
        CStringList names;
        w->GetParameters().GetNames(names);
        EXPECT_TRUE(names.IsEmpty());
        EXPECT_FLOAT_EQ(w->m_fArmAngle[0], 150.0f);
        EXPECT_FLOAT_EQ(w->m_fArmAngle[1], -70.0f);
        EXPECT_FALSE(w->IsSelected());
        EXPECT_TRUE(w->GetFloorMoveManager().GetWays().IsEmpty());
        // The walk's aisle and the movable stock's pending operations are forgotten.
        EXPECT_TRUE(w->m_strCurrentAisleStock.IsEmpty());
        EXPECT_EQ(w->m_nMovableStockSteps, 0);
        EXPECT_EQ(w->m_nMovableStockMode, 0);
        EXPECT_TRUE(w->m_strMovableStockName.IsEmpty());
    }
}

TEST_F(WalkTest, EndInstructionKeepsTheLastStockLocationAndTheForkSideFollowsItsPose) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetBankBayLevel(3, 4, 5);
    w->EndInstruction();
    // A zero leaves the remembered number alone: (3, 4, 5) followed by (0, 6, 0) gives (3, 6, 5).
    w->SetBankBayLevel(0, 6, 0);
    w->EndInstruction();
    EXPECT_EQ(std::vector<int>({w->m_nPrevBank, w->m_nPrevBay, w->m_nPrevLevel}), std::vector<int>({3, 6, 5}));

    struct Case {
        int form, setting, side;
        float angle, offset;
    };
    // Side 1 keeps angle and offset (here 12 and 0.3).
    const Case cases[] = {{3, 2, 0, 90.0f, 0.6f}, {7, 2, 2, -90.0f, -0.6f}, {7, 1, 1, 12.0f, 0.3f}, {7, 0, 0, 90.0f, 0.6f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form * 10 + k.setting);
        w->SetForm(k.form);
        w->m_nForkSideSetting = k.setting;
        w->m_fForkAngle = 12.0f;
        w->m_fForkSideOffset = 0.3f;
        w->m_fForkLevel = 1.0f;
        w->ResetForkSide();
        EXPECT_EQ(w->m_nForkSide, k.side);
        EXPECT_FLOAT_EQ(w->m_fForkAngle, k.angle);
        EXPECT_FLOAT_EQ(w->m_fForkSideOffset, k.offset);
        EXPECT_FLOAT_EQ(w->m_fForkLevel, 0.0f);
    }
    // The side changes only when the pose matches one of the three end positions. At 45 degrees
    // the fork is between them and the last side, 2, is kept; 90 with 0.6 gives 0, 0 with 0 gives
    // 1, and -90 with -0.6 gives 2.
    w->m_nForkSide = 2;
    EXPECT_EQ(w->UpdateForkSideFromPose(45.0f, 0.6f), 2);
    EXPECT_EQ(w->UpdateForkSideFromPose(90.0f, 0.6f), 0);
    EXPECT_EQ(w->UpdateForkSideFromPose(0.0f, 0.0f), 1);
    EXPECT_EQ(w->UpdateForkSideFromPose(-90.0f, -0.6f), 2);
}

TEST_F(WalkTest, AJobIsQueuedAtTheTail) {
    CGLInstructionListMan* w = AddWorker("W1");
    Queue(w, "WAIT");
    auto job = std::make_unique<CMessage>();
    job->SetCommand("GOTO");
    // The job is handed over by moving the pointer, so the caller must not use it afterwards.
    w->AddJob(std::move(job));
    EXPECT_EQ(QueuedKeywords(w), (std::vector<std::string>{"WAIT", "GOTO"}));
}

}  // namespace
