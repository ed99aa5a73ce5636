// The customer's worker at work: waits, links to devices, the walk to the stop point, the
// hand-over of loads both ways, the picking from stock pallets and the deliveries.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sinks/GLPartSink.h"

namespace {

// A floor controller whose current batch the test sets.
class BatchFloorController : public CPradolFloorController {
public:
    int batch = 0;
    // DELIVER compares this number with its own BATCHNO, so a test can hold a delivery back and
    // release it between two steps.
    int GetCurrentBatchNo() override { return batch; }
};

// One box can stand for several pieces: Lot("P", 6) adds 1 to a pallet's box count and 6 to its
// piece count. The caller passes the new box on to a pallet's AddBox.
CPradolDummyBox* Lot(const char* code, int pieces) {
    auto* box = new CPradolDummyBox(0, 0, 0, "BOX2_", 0.3f, 0.2f, 0.3f, 0.2f, 0.4f, 0.6f);
    box->SetCode(code);
    box->SetCount(pieces);
    return box;
}

class PradolManCycleTest : public PradolDocFixture {
protected:
    PradolManCycleTest() { m_doc.SetHost(&m_recorder); }
    // The document outlives the recorder, which is a member of this class, so the host is taken
    // back first.
    ~PradolManCycleTest() override { m_doc.SetHost(nullptr); }

    CPradolMan* Worker(const char* name, float x = 0.0f, float z = 0.0f) {
        auto* worker = Add(new CPradolMan, name);
        worker->SetDocument(&m_doc);
        worker->SetXZ(x, z);
        // No such file is written. Taking a command once here gets the attempt to read it over
        // with, so the worker's jobs are those the test gives it.
        worker->SetDataFileName(m_scratch.file("none.dat").c_str());
        worker->TakeNextCommand();
        return worker;
    }
    // Returns void because ASSERT_NE needs that. A failed parse ends this helper, not the calling
    // test, and the line is printed with the failure.
    void Give(CPradolMan* worker, const char* line) {
        std::unique_ptr<CMessage> message = CreateMessageFromCommandLine(worker, line);
        ASSERT_NE(message, nullptr) << line;
        worker->AddJob(std::move(message));
    }
    // A message with nothing but its keyword, for commands whose fields the tests set by name
    // instead of through a command line.
    static std::unique_ptr<CMessage> Command(const char* keyword) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(keyword);
        return message;
    }
    CGLConveyer* Conveyor(const char* name, float x, float z) {
        auto* conveyor = Add(new CGLConveyer(x, 0.0f, z, name, 0, &m_doc), name);
        conveyor->SetLength(3.0f);
        return conveyor;
    }
    // The length can be chosen because the entry space of a device is compared with it; the other
    // sizes are fixed. The barcode is empty.
    CGLBox* NewBox(const char* name, float length = 0.4f) {
        return Add(new CGLBox(0, 0, 0, name, "", 0, length, 0.3f, 0.3f, 0.5f, 0.5f, 0.5f, nullptr), name);
    }
    // Steps until the condition holds; false when it does not within the steps.
    static bool StepUntil(CPradolMan* worker, float dt, const std::function<bool()>& done, int steps = 2000) {
        // Tests first and steps afterwards, so a condition that holds before the command has been
        // taken ends the loop at once. Tests that wait for an idle worker take one step by hand
        // before calling it.
        for (int i = 0; i < steps; ++i) {
            if (done()) return true;
            worker->UpdateStep(dt, FALSE, nullptr);
        }
        return done();
    }
    int CountShownStarting(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test for the prefix.
        for (const std::string& line : m_recorder.messages) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    RecordingHost m_recorder;
};

TEST_F(PradolManCycleTest, WaitsUseTheStepsTimeAndLeaveWhatTheyDidNotTakeToTheNextCommand) {
    CPradolMan* worker = Worker("W1");
    Give(worker, "WAIT,5");
    for (int i = 0; i < 4; ++i) worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("WAIT"));
    // The fifth second completes the wait, and the command is cleared in that same step.
    worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(worker->GetCurrentCommand().IsEmpty());

    // Half a second ends in the first step; the second wait gets the other half.
    Give(worker, "WAIT,0.5");
    Give(worker, "WAIT,2");
    worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("WAIT"));
    EXPECT_FLOAT_EQ(worker->GetWaitTime(), 2.0f);
    // The first wait took 0.5 of the 1 second step, and the other 0.5 is already counted for the
    // second wait.
    EXPECT_FLOAT_EQ(worker->GetWaitElapsed(), 0.5f);
    // Its last step is used whole (the smaller of the wait and the step): nothing is left over
    // for the wait after it.
    Give(worker, "WAIT,3");
    // 0.5 + 1 = 1.5 of 2 seconds. The next step brings it to 2.5 and ends it; the 0.5 too much is
    // dropped, so the third wait begins at 0 and reaches 1 in the step after.
    worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(worker->GetWaitElapsed(), 1.5f);
    worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(worker->GetWaitElapsed(), 0.0f);
    worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("WAIT"));
    EXPECT_FLOAT_EQ(worker->GetWaitTime(), 3.0f);
    EXPECT_FLOAT_EQ(worker->GetWaitElapsed(), 1.0f);

    // A command done at once ends the step: the next one starts in the next step.
    CPradolMan* other = Worker("W2");
    Give(other, "POWER_ON");
    Give(other, "WAIT,1");
    other->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_TRUE(other->GetCurrentCommand().IsEmpty());
    EXPECT_EQ(other->GetQueueLength(), 1);
}

TEST_F(PradolManCycleTest, InARunEachCommandStartsInItsStepAndNothingRunsAfterThePowerIsOff) {
    const std::string path = m_scratch.file("man.dat");
    std::ofstream(path, std::ios::binary) << "TURN_POS,1,0,0\r\nWAIT,2\r\nPOWER_OFF\r\nPOWER_ON\r\n";
    auto* worker = Add(new CPradolMan, "W1");
    worker->SetDocument(&m_doc);
    worker->SetDataFileName(path.c_str());
    // Switches the run to a fixed interval. Step and limit are both 0.5, so each tick moves the
    // model by exactly one step, whatever time really passed.
    m_doc.OnFixedInterval();
    m_doc.SetFixedStep(0.5);
    m_doc.SetMaxStep(0.5);  // one step a tick
    m_doc.OnStartStop();
    // The tick (of 0.5 s) in which each command is taken.
    std::vector<std::string> taken;
    for (int tick = 1; tick <= 10; ++tick) {
        // Marks where this tick's log lines begin, so that a command is credited to the tick that
        // took it.
        const size_t before = m_lines.size();
        m_doc.Tick(0.0);
        for (size_t i = before; i < m_lines.size(); ++i) {
            // The searched text is 17 characters long. The command's name starts right behind it
            // and runs to the next colon.
            const size_t at = m_lines[i].find(" Next Command is ");
            if (at != std::string::npos)
                taken.push_back(std::to_string(tick) + ":" + m_lines[i].substr(at + 17, m_lines[i].find(':', at) - at - 17));
        }
    }
    // WAIT,2 is taken in tick 2 and fills ticks 2 to 5, four of 0.5 seconds, so POWER_OFF comes in
    // tick 6.
    EXPECT_EQ(taken, (std::vector<std::string>{"1:TURN_POS", "2:WAIT", "6:POWER_OFF"}));
    EXPECT_FALSE(worker->GetPower());
    // POWER_ON has been read from the file but is never taken: a worker without power does not run
    // its queue, so it cannot switch itself on again from there.
    EXPECT_EQ(worker->GetQueueLength(), 1);
}

TEST_F(PradolManCycleTest, AWalkEndsTheCommandOnArrivalAtTheWalkingSpeed) {
    CPradolMan* worker = Worker("W1");
    worker->SetSpeed(1.0f);
    // The way from the origin to (3, 4) is 5 metres.
    Give(worker, "GOTO_POS,3,0,4");
    // 5 m at 1 m/s (and the turns on the way).
    for (int i = 0; i < 4; ++i) worker->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("GOTO_POS"));
    // After 4 seconds at most 4 metres are done. Forty steps of 0.1 second leave 4 more for the
    // last metre and the turning.
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetCurrentCommand().IsEmpty(); }, 40));
    EXPECT_NEAR(worker->GetX(), 3.0f, 1e-3);
    EXPECT_NEAR(worker->GetZ(), 4.0f, 1e-3);
    Conveyor("C1", -2.0f, 4.0f);
    Give(worker, "GOTO,C1");
    // One step first, because until GOTO is taken the current command is still empty and the wait
    // below would end at once.
    worker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(worker->GetCurrentCommand(), CString("GOTO"));
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetCurrentCommand().IsEmpty(); }));
    float x = 0, y = 0, z = 0;
    // GOTO aims at the centre of the conveyor, which is not the point it was placed at.
    m_doc.FindElementByName("C1")->GetCenterPosition(&x, &y, &z);
    EXPECT_NEAR(worker->GetX(), x, 1e-3);
    EXPECT_NEAR(worker->GetZ(), z, 1e-3);
}

// A conveyor has a single link for its next device, and the worker that holds it keeps others out.
// In the states seen here, 1 is waiting for the link, 2 is under way with it, 4 is standing at the
// device, 5 has the load and 0 is done.
TEST_F(PradolManCycleTest, ASecondWorkerWaitsForTheDeviceUntilTheFirstHasFinished) {
    CGLConveyer* conveyor = Conveyor("C1", 6.0f, 0.0f);
    CPradolMan* first = Worker("W1");
    CPradolMan* second = Worker("W2", 0.0f, 2.0f);
    Give(first, "PICKUP,C1");
    Give(second, "PICKUP,C1");
    // The order of these two steps decides who gets the conveyor: the first worker to step takes
    // the link.
    first->UpdateStep(0.01f, FALSE, nullptr);
    second->UpdateStep(0.01f, FALSE, nullptr);
    EXPECT_EQ(conveyor->GetNextDevice(), first);
    EXPECT_EQ(first->GetWorkState(), 2);
    EXPECT_EQ(second->GetWorkState(), 1);

    ASSERT_TRUE(StepUntil(first, 0.1f, [&] { return first->GetWorkState() == 4; }));
    // The first worker has arrived but has no load yet, so the link is still held and the second
    // does not move, however long the step.
    second->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(second->GetWorkState(), 1);

    // The conveyor pushes its load: stacked on the worker, turned round.
    CGLBox* box = NewBox("B1");
    box->SetYRotation(30.0f);
    EXPECT_GT(first->GetEntrySpace(conveyor, box), 0.0f);
    // A worker without the link offers no space, so the conveyor has no reason to push its box
    // there.
    EXPECT_EQ(second->GetEntrySpace(conveyor, box), 0.0f);
    ASSERT_TRUE(first->AcceptLoad(box));
    EXPECT_EQ(box->GetParent(), first);
    // The box is turned by half a circle: 30 - 180 = -150 degrees.
    EXPECT_FLOAT_EQ(box->GetYRotation(), -150.0f);
    EXPECT_EQ(first->GetChildList()->GetCount(), 1);
    // The stack grows by the height of the box, 0.3. The next box would be put on top of that.
    EXPECT_FLOAT_EQ(first->GetStackHeight(), 0.3f);
    EXPECT_EQ(CountLogged("B1 arrived at here."), 1);
    EXPECT_EQ(first->GetWorkState(), 5);
    EXPECT_FALSE(first->AcceptLoad(NewBox("B2")));  // the count is complete

    ASSERT_TRUE(StepUntil(first, 0.1f, [&] { return first->GetWorkState() == 0; }));
    // Both ends of the link are cleared when the command is finished. If one stayed set, the
    // second worker would wait for good.
    EXPECT_EQ(conveyor->GetNextDevice(), nullptr);
    EXPECT_EQ(first->GetPreviousDevice(), nullptr);
    second->UpdateStep(0.01f, FALSE, nullptr);
    EXPECT_EQ(second->GetWorkState(), 2);
    EXPECT_EQ(conveyor->GetNextDevice(), second);
}

TEST_F(PradolManCycleTest, TheStopPointLiesBeyondTheDeviceByTheFormsClearance) {
    struct Case {
        int form;
        const char* keyword;
        float clearance;
    };
    int n = 0;
    for (const Case& c : {Case{1, "PICKUP", 1.64f}, Case{0, "LOAD", 1.08f}, Case{0, "PICKUP", 0.28f}}) {
        SCOPED_TRACE(c.keyword + std::string(" form ") + std::to_string(c.form));
        const std::string device = "C" + std::to_string(++n);
        // Each case has its own conveyor and worker, 10 metres further along Z, so earlier ones
        // are not in the way.
        CGLConveyer* conveyor = Conveyor(device.c_str(), 5.0f, 3.0f + 10.0f * float(n));
        conveyor->SetYRotation(90.0f);
        CGLBox* box = NewBox(("ON_" + device).c_str());
        // A box on a conveyor needs both its parent and its place in the conveyor's list; one
        // without the other would leave the two sides in disagreement.
        box->SetParent(conveyor);
        conveyor->GetChildList()->AddTail(box);
        CPradolMan* worker = Worker(("W" + device).c_str(), 0.0f, 10.0f * float(n));
        worker->SetForm(c.form);
        Give(worker, (c.keyword + std::string(",") + device).c_str());
        ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
        float tx = 0, ty = 0, tz = 0, rx = 0, ry = 0, rz = 0;
        conveyor->GetExitPosition(&tx, &ty, &tz);
        conveyor->GetPosition(&rx, &ry, &rz);
        // Dividing by this length gives the direction from the position to the exit as a unit
        // vector, so the clearance is in metres whatever the conveyor's length. The worker ends up
        // d + 1.64 from the position in the first case. A length of 0 has no direction, hence the
        // check.
        const float d = std::hypot(tx - rx, tz - rz);
        ASSERT_GT(d, 0.0f);
        EXPECT_NEAR(worker->GetX(), tx + (tx - rx) / d * c.clearance, 1e-3);
        EXPECT_NEAR(worker->GetZ(), tz + (tz - rz) / d * c.clearance, 1e-3);
        // The worker stands beyond the exit and looks back at the conveyor's position.
        EXPECT_FLOAT_EQ(worker->GetFaceX(), rx);
        EXPECT_FLOAT_EQ(worker->GetFaceZ(), rz);
    }
}

TEST_F(PradolManCycleTest, LoadHoldsThePushedLoadAndUnloadHandsItOverWhenItFits) {
    CGLConveyer* source = Conveyor("C1", 4.0f, 0.0f);
    CGLConveyer* target = Conveyor("C2", -4.0f, 0.0f);
    CGLBox* box = NewBox("B1");
    box->SetParent(source);
    source->GetChildList()->AddTail(box);
    CPradolMan* worker = Worker("W1");
    Give(worker, "LOAD,C1");
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
    // For LOAD the worker offers its own length as entry space, and it does so once it stands at
    // the device.
    EXPECT_EQ(worker->GetEntrySpace(source, box), worker->GetLength());
    // The test plays the conveyor's part: the box leaves the conveyor's list before the worker
    // accepts it, so it is never held twice.
    source->GetChildList()->RemoveAll();
    ASSERT_TRUE(worker->AcceptLoad(box));
    EXPECT_EQ(worker->GetLoad(), box);
    EXPECT_EQ(CountLogged("B1 Loaded. "), 1);
    // LOAD keeps the box as the worker's load and leaves the child list empty, whereas PICKUP
    // stacks boxes in that list.
    EXPECT_EQ(worker->GetChildList()->GetCount(), 0);
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 0; }));
    EXPECT_EQ(source->GetNextDevice(), nullptr);

    // Too long for the target's entry space: the worker waits at the device.
    box->SetLength(target->GetEntrySpace(worker, box) + 1.0f);
    Give(worker, "UNLOAD,C2");
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
    EXPECT_EQ(target->GetPreviousDevice(), worker);
    for (int i = 0; i < 5; ++i) worker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(worker->GetWorkState(), 4);
    EXPECT_EQ(worker->GetLoad(), box);
    // Short enough again. The fit is checked anew while the worker waits, so the command goes on
    // without being given a second time.
    box->SetLength(0.4f);
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 0; }));
    EXPECT_EQ(worker->GetLoad(), nullptr);
    EXPECT_EQ(target->GetPreviousDevice(), nullptr);
    EXPECT_EQ(CountShownStarting("W1, C, , UNLOAD"), 1);
}

class PradolManStockTest : public PradolManCycleTest {
protected:
    // A worker of form 2 holds a cart, which is itself a pallet. It is made by ApplyProperties,
    // not by setting the form, so both calls are needed. If there is no cart, the ASSERT ends the
    // set-up and the test body does not run.
    void SetUp() override {
        m_stock = Add(new CPradolStock, "S1");
        m_pallet = Add(new CPradolPallet(0, 0, 0, "PAL", 0, &m_doc, nullptr), "PAL");
        m_pallet->SetParent(m_stock);
        m_worker = Worker("W1");
        m_worker->SetForm(2);
        m_worker->ApplyProperties();
        ASSERT_NE(m_worker->GetLoad(), nullptr);
    }
    // Puts a pick of product P from pallet PAL on stock S1 in the queue, the form in which a
    // stock's answer reaches the worker.
    void Pick(int count) {
        auto message = Command("DO_PICKUP");
        message->SetString("Device", "S1");
        message->SetString("Pallet", "PAL");
        message->SetString("Code", "P");
        message->SetInt("Count", count);
        m_worker->AddJob(std::move(message));
    }
    // The cast checks nothing. It holds while the worker has the cart of form 2; with form 0 the
    // load is null.
    CPradolPallet* Cart() { return static_cast<CPradolPallet*>(m_worker->GetLoad()); }
    CPradolStock* m_stock = nullptr;
    CPradolPallet* m_pallet = nullptr;
    CPradolMan* m_worker = nullptr;
};

TEST_F(PradolManStockTest, AShortPalletGivesWhatItHasAndTheRestIsAskedForAgain) {
    m_pallet->AddBox(Lot("P", 6));
    // The code is split at the semicolon: "BC7" is stamped on the pieces as their barcode. Orders
    // go to a list of their own, not to the command queue.
    auto order = Command("SET_BARDEST");
    order->SetString("Code", "BC7;DEST3");
    m_worker->AddOrder(std::move(order));
    Pick(10);
    ASSERT_TRUE(StepUntil(m_worker, 0.05f, [&] { return m_worker->GetWorkState() >= 5; }))
        << m_worker->GetWorkState() << " " << m_worker->GetCurrentCommand().str() << " " << m_worker->GetX();
    EXPECT_EQ(Cart()->GetCount(), 6);
    EXPECT_EQ(m_pallet->GetCount(), 0);
    // 10 asked for and 6 there: the 6 are moved and one new command asks for 10 - 6 = 4. It is
    // marked as a retry and sent to the stock that came up short.
    ASSERT_EQ(m_worker->GetQueueLength(), 1);
    CMessage* retry = m_worker->GetQueuedCommand(0);
    EXPECT_EQ(retry->GetCommand(), CString("ASK_PICKUP"));
    EXPECT_EQ(retry->GetInt("Count"), 4);
    EXPECT_EQ(retry->GetInt("Retry"), 1);
    EXPECT_EQ(retry->GetString("Server"), CString("S1"));
    // The order was stamped on the moved pieces and stays until the count is complete.
    auto* moved = DynamicDownCast<CPradolDummyBox>(static_cast<CObject*>(Cart()->GetBoxList().GetTail()));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetBarcode(), CString("BC7"));
    EXPECT_EQ(m_worker->GetOrderCount(), 1);
    // The pallet's count of open pick jobs goes back to 0 even when the pick was short; otherwise
    // the pallet would stay booked.
    EXPECT_EQ(m_pallet->GetPickJobCount(), 0);
    EXPECT_EQ(CountShownStarting("W1, C, , DO_PICKUP, P, 6"), 1);
    // Taken, the retry is written as one.
    ASSERT_TRUE(StepUntil(m_worker, 0.05f, [&] { return CountShownStarting("W1, R, , ASK_PICKUP") == 1; }));

    // A complete pick takes the order off the list.
    m_worker->Reset();
    // The form is applied again after the reset, so the second pick starts from a freshly set up
    // cart.
    m_worker->SetForm(2);
    m_worker->ApplyProperties();
    order = Command("SET_BARDEST");
    order->SetString("Code", "BC8;DEST3");
    m_worker->AddOrder(std::move(order));
    // The first pick left the pallet empty. Now 6 pieces are there for a request of 4, so the
    // order can be completed and no retry is due.
    m_pallet->AddBox(Lot("P", 6));
    Pick(4);
    // State 0 with no command also describes the worker before it starts, so the finished order is
    // part of the condition and keeps the loop from ending early.
    ASSERT_TRUE(StepUntil(m_worker, 0.05f, [&] { return m_worker->GetWorkState() == 0 && m_worker->GetCurrentCommand().IsEmpty() && m_worker->GetOrdersDone() == 1; }));
    EXPECT_EQ(m_worker->GetOrderCount(), 0);
    EXPECT_EQ(m_worker->GetQueueLength(), 0);
}

TEST_F(PradolManStockTest, TheCasePickTimeCountsCasesOfTheProduct) {
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, 
                  WriteShiftJis("products.txt", "P\tGoods\t10\t3\t4\t0.3\t0.2\t0.2\r\nZ\tGoods\t10\t0\t4\t0.3\t0.2\t0.2\r\n").c_str()),
              1);
    ASSERT_NE(thePradolProductMaster.FindProduct("P"), nullptr);
    // The fourth field of a row is the pieces per case: 3 for P and 0 for Z. The waits below rest
    // on it.
    ASSERT_EQ(thePradolProductMaster.FindProduct("P")->m_nPerCase, 3);
    struct Case {
        const char* code;
        int pieces;
        float wait;
    };
    // 7 pieces of 3 a case are 3 cases; an unknown product, or one of no pieces a case, counts its
    // pieces.
    for (const Case& c : {Case{"P", 7, 6.0f}, Case{"Q", 2, 4.0f}, Case{"Z", 3, 6.0f}}) {
        // P: 7 pieces at 3 a case round up to 3 cases, and 3 x 2 seconds = 6. Q is not in the
        // product list, so its 2 pieces count singly and give 4. Z has 0 a case, which must not be
        // divided by; its 3 pieces give 6.
        SCOPED_TRACE(c.code);
        m_worker->Reset();
        m_pallet->AddBox(Lot(c.code, c.pieces));
        m_worker->SetCasePickTime(2.0f);
        m_worker->SetCasePickTimeOn(1);
        auto message = Command("DO_PICKUP");
        message->SetString("Device", "S1");
        message->SetString("Pallet", "PAL");
        message->SetString("Code", c.code);
        message->SetInt("Count", c.pieces);
        m_worker->AddJob(std::move(message));
        ASSERT_TRUE(StepUntil(m_worker, 0.05f, [&] { return m_worker->GetPickTimer() > 0.0f; }));
        EXPECT_FLOAT_EQ(m_worker->GetPickTimer(), c.wait);
        const int steps = int(c.wait);
        // One second less than the wait: for 6 seconds five steps run and the worker is still at
        // the stock. The sixth, below, lets it go on.
        for (int i = 0; i + 1 < steps; ++i) m_worker->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(m_worker->GetWorkState(), 4);
        m_worker->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_NE(m_worker->GetWorkState(), 4);
        // The pallet held exactly what was asked for, so no retry is written.
        EXPECT_EQ(m_worker->GetQueueLength(), 0);
    }
}

TEST_F(PradolManStockTest, AStockWithoutAPalletIsAskedAgain) {
    m_worker->Reset();
    // Form 0 comes without a cart. DO_LOAD takes a whole pallet as the load, so the worker's hands
    // have to be free.
    m_worker->SetForm(0);
    m_worker->ApplyProperties();
    ASSERT_EQ(m_worker->GetLoad(), nullptr);
    auto message = Command("DO_LOAD");
    message->SetString("Device", "S1");
    message->SetString("Code", "P");
    message->SetString("Comment", "K");
    message->SetInt("Count", 3);
    m_worker->AddJob(std::move(message));
    ASSERT_TRUE(StepUntil(m_worker, 0.05f, [&] { return m_worker->GetWorkState() >= 5; }));
    // The failed DO_LOAD turns into an ASK_LOAD with the same code, comment and count. The device
    // it stood at becomes the server to ask, and the retry mark is set.
    CMessage* ask = m_worker->GetQueuedCommand(0);
    EXPECT_EQ(ask->GetCommand(), CString("ASK_LOAD"));
    EXPECT_EQ(ask->GetInt("Retry"), 1);
    EXPECT_EQ(ask->GetInt("Count"), 3);
    EXPECT_EQ(ask->GetString("Code"), CString("P"));
    EXPECT_EQ(ask->GetString("Comment"), CString("K"));
    EXPECT_EQ(ask->GetString("Server"), CString("S1"));

}

TEST_F(PradolManCycleTest, ADeliveryWaitsForItsBatchAndTheCartsBoxesLeaveOneADeliverTime) {
    auto* target = Add(new CGLPartSink, "C2");
    target->SetPosition(4.0f, 0.0f, 0.0f);
    auto* floor = Add(new BatchFloorController, "FLOOR");
    floor->batch = 4;
    CPradolMan* worker = Worker("W1");
    // The worker learns the current batch through this link; without it there would be no number
    // to compare.
    worker->AddNamedLink2(floor);
    worker->SetForm(2);
    worker->ApplyProperties();
    auto* cart = static_cast<CPradolPallet*>(worker->GetLoad());
    cart->AddBox(Lot("P", 1));
    cart->AddBox(Lot("P", 1));
    auto message = Command("DELIVER");
    message->SetString("Device", "C2");
    // The delivery is for batch 5 while the floor is still at 4, so the worker walks to the target
    // and waits there.
    message->SetInt("BATCHNO", 5);
    worker->AddJob(std::move(message));
    ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 4; }));
    for (int i = 0; i < 5; ++i) worker->UpdateStep(1.0f, FALSE, nullptr);
    // Five seconds at the target are well over one deliver time, so it is the batch and nothing
    // else that holds the two boxes.
    EXPECT_EQ(cart->GetBoxCount(), 2);
    EXPECT_EQ(CountLogged("arrived at here."), 0);

    floor->batch = 5;
    worker->UpdateStep(1.0f, FALSE, nullptr);
    // The first box goes in the very step that sees the right batch. The second needs a full
    // deliver time of 1 second, which the two half steps below make up.
    EXPECT_EQ(cart->GetBoxCount(), 1);
    worker->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(cart->GetBoxCount(), 1);
    worker->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(cart->GetBoxCount(), 0);
    ASSERT_TRUE(StepUntil(worker, 0.5f, [&] { return worker->GetWorkState() == 0; }))
        << worker->GetWorkState() << " " << worker->GetCurrentCommand().str();
    EXPECT_EQ(cart->GetCount(), 0);
    EXPECT_EQ(CountShownStarting("W1, C, , DELIVER"), 1);
    EXPECT_EQ(target->GetPreviousDevice(), nullptr);
}

TEST_F(PradolManCycleTest, ADeliveryWithNothingToDeliverEndsWithAProcessError) {
    CGLConveyer* target = Conveyor("C2", 4.0f, 0.0f);
    struct Case {
        const char* name;
        bool cart;
        bool foreignLoad;
    };
    for (const Case& c : {Case{"nothing held", false, false}, Case{"a box on the cart", true, true}}) {
        SCOPED_TRACE(c.name);
        // Each case looks for exactly one error line, so the lines of the case before are dropped.
        m_lines.clear();
        CPradolMan* worker = Worker(c.cart ? "W2" : "W1");
        if (c.cart) {
            worker->SetForm(2);
            worker->ApplyProperties();
            // The box is set as the cart's own load and is not in its list of boxes. The cart has
            // no piece to deliver, although something is on it.
            worker->GetLoad()->SetLoad(NewBox("FOREIGN"));
        }
        Give(worker, "DELIVER,C2");
        // Until DELIVER is taken the worker is idle with no command, which is just what the next
        // line waits for.
        worker->UpdateStep(0.01f, FALSE, nullptr);
        ASSERT_TRUE(StepUntil(worker, 0.1f, [&] { return worker->GetWorkState() == 0 && worker->GetCurrentCommand().IsEmpty(); }));
        EXPECT_EQ(CountLogged("DELIVER Process Error. "), 1);
        // The target's link must be free after the error too; the second case uses the same
        // conveyor.
        EXPECT_EQ(target->GetPreviousDevice(), nullptr);
        // The box was added to the document as well, so the cart gives it up before everything is
        // torn down.
        if (c.cart) worker->GetLoad()->SetLoad(nullptr);
    }
}

TEST_F(PradolManStockTest, PiecesAreTakenFromAPalletOnceItHasReachedTheConveyorsEnd) {
    CGLConveyer* conveyor = Conveyor("C1", 4.0f, 0.0f);
    auto* source = Add(new CPradolPallet(0, 0, 0, "SRC", 0, &m_doc, nullptr), "SRC");
    source->SetParent(conveyor);
    conveyor->GetChildList()->AddTail(source);
    source->SetCode("P");
    source->AddBox(Lot("P", 5));
    auto message = Command("PICKUP_FROM_PALLET");
    message->SetString("Device", "C1");
    // No code is given with the command; the P in the message checked below comes from the pallet.
    message->SetInt("Count", 3);
    m_worker->AddJob(std::move(message));
    ASSERT_TRUE(StepUntil(m_worker, 0.1f, [&] { return m_worker->GetWorkState() == 4; }));
    // Short of the end: nothing is pushed and nothing is taken.
    source->SetX(0.5f);
    // An entry space of 0 keeps the conveyor from pushing the pallet onto the worker. The pallet
    // stays where it is and the worker takes pieces off it.
    EXPECT_EQ(m_worker->GetEntrySpace(conveyor, source), 0.0f);
    for (int i = 0; i < 3; ++i) m_worker->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(Cart()->GetCount(), 0);
    // The conveyor is 3 metres long, so this puts the pallet at its end. At 0.5 the three steps
    // above took nothing.
    source->SetX(3.0f);
    EXPECT_EQ(m_worker->GetEntrySpace(conveyor, source), 0.0f);
    ASSERT_TRUE(StepUntil(m_worker, 0.1f, [&] { return m_worker->GetWorkState() == 0; }));
    EXPECT_EQ(Cart()->GetCount(), 3);
    // 5 - 3 = 2 pieces stay on the pallet, which is still on the conveyor.
    EXPECT_EQ(source->GetCount(), 2);
    EXPECT_EQ(CountShownStarting("W1, C, , PICKUP_FROM_PALLET, P, 3"), 1);
    EXPECT_EQ(conveyor->GetNextDevice(), nullptr);
}

TEST_F(PradolManCycleTest, PickingBoxesOffAPalletMakesOnePieceBoxesLotByLot) {
    CPradolMan* worker = Worker("W1");
    auto* cart = Add(new CPradolPallet(0, 0, 0, "CART", 0, &m_doc, nullptr), "CART");
    auto* source = Add(new CPradolPallet(0, 0, 0, "SRC", 0, &m_doc, nullptr), "SRC");
    source->AddBox(Lot("P", 2));
    source->AddBox(Lot("P", 3));
    // The answer is the number of pieces not found. 4 pieces are taken as 2 from the first lot and
    // 2 of the second's 3, each becoming a box of its own on the cart, and the used-up first lot
    // leaves the source.
    EXPECT_EQ(worker->PickBoxesFromPallet(cart, source, 4), 0);
    EXPECT_EQ(cart->GetBoxCount(), 4);
    ASSERT_EQ(source->GetBoxCount(), 1);
    EXPECT_EQ(static_cast<CPradolDummyBox*>(static_cast<CObject*>(source->GetBoxList().GetHead()))->GetCount(), 1);
    // More than there is: the rest is answered and the empty source goes.
    EXPECT_EQ(worker->PickBoxesFromPallet(cart, source, 3), 2);
    EXPECT_EQ(cart->GetBoxCount(), 5);
    // Without a pallet to put them on, the whole request of 3 comes back as not picked.
    EXPECT_EQ(worker->PickBoxesFromPallet(nullptr, source, 3), 3);
}

}  // namespace
