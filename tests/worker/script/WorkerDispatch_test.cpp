// The instruction-list worker running its queue: the dispatcher (keyword sources in order, handler
// codes, start lines, time-log events, failures, the instruction objects it keeps, "TRACE") and the
// step machine (timed waits, suspension, power, climbing, interrupted jobs and their resumption,
// and the passes that must not spin).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GLElementCommands.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/ParametersOfILMDialog.h"
#include "worker/script/Result.h"
#include "worker/SavedJobContext.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A load that is never stepped.
class ParkedLoad : public CGLElement {
public:
    explicit ParkedLoad(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }
};

// A worker whose transfer step answers what the test sets (the transfer of the instruction
// families is not part of the step machine).
class TransferWorker : public CGLInstructionListMan {
public:
    using CGLInstructionListMan::CGLInstructionListMan;
    // The tests put this answer into the state machine while the worker is in state 4. An answer
    // of 3 makes the state fail, which ends the instruction and stops the run. An answer of 7
    // means that the transfer cannot go on: the worker stays in state 4, or gives up the job if it
    // is interruptible.
    int transferAnswer = 6;
    int StepTransfer(float&, BOOL) override { return transferAnswer; }
};

// Handlers are registered on a single worker, so each test, and each case that adds a new worker,
// registers its own. As the tests use them, a handler that sets *started and returns 0 begins an
// instruction that takes time, 4 means done at once and the dispatcher goes on, and 1 means
// failure.
class DispatchTest : public WorkerRunFixture {
protected:
    // A timed wait of the instruction's "Seconds", as the wait instructions start it.
    static void RegisterWait(CGLInstructionListMan* w, const char* keyword) {
        w->RegisterInstruction(keyword, [](CGLInstructionListMan& worker, CMessage* m, int* started) {
            // All three members have to be set together: state 6 counts m_fWaitElapsed up to
            // m_fWaitTime, so an elapsed value left over from an earlier wait would shorten this
            // one. Without "Seconds" the wait is 0.
            worker.m_fWaitTime = worker.GetArgumentFloat(m, "Seconds", 0);
            worker.m_fWaitElapsed = 0.0f;
            worker.m_nState = 6;
            *started = 1;
            return 0;
        });
    }
    // *started stays untouched, so an instruction registered here never counts as one that takes
    // time.
    static void RegisterAnswer(CGLInstructionListMan* w, const char* keyword, int answer) {
        w->RegisterInstruction(keyword, [answer](CGLInstructionListMan&, CMessage*, int*) { return answer; });
    }
};

// The unknown keyword is taken off the queue and uses up its whole sub-step. WAIT is therefore
// still queued after the first UpdateStep and the state is still 0.
TEST_F(DispatchTest, AnUnknownKeywordIsLoggedOnceAndTheNextInstructionStartsInTheNextSubStep) {
    CGLInstructionListMan* w = AddWorker();
    RegisterWait(w, "WAIT");
    Queue(w, "NO_SUCH_WORD");
    Queue(w, "WAIT", {{"Seconds", "5"}});

    w->UpdateStep(1.0f, FALSE, nullptr);
    std::vector<WorkerEvent> undefined = EventsOfKind("CMD_UNDEFINED");
    ASSERT_EQ(undefined.size(), 1u);
    EXPECT_EQ(undefined[0].level, "E");
    EXPECT_EQ(undefined[0].source, "W1");
    EXPECT_EQ(undefined[0].text, "Command error [NO_SUCH_WORD].");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
    EXPECT_EQ(w->m_nState, 0);

    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 6);
    EXPECT_EQ(w->m_strCommand, "WAIT");
    // The wait gets the full second of the second sub-step and nothing from the first one, which
    // the unknown keyword ended.
    EXPECT_FLOAT_EQ(w->m_fWaitElapsed, 1.0f);
    EXPECT_EQ(EventsOfKind("CMD_UNDEFINED").size(), 1u);
}

// The common table is asked before the handlers registered with RegisterInstruction, so a keyword
// known to both must not run twice.
TEST_F(DispatchTest, AKeywordOfTheCommonTableAndTheExecuteMapRunsOnlyTheCommonCommand) {
    CGLInstructionListMan* w = AddWorker();
    int common = 0, mapped = 0;
    w->GetCommonCommands().Register("SET_VALUE", [&](CInstructionKeywordTable&, const CString&, CMessage*) { ++common; });
    // The comma expression counts the call and then answers 4, done at once. If this handler were
    // reached, the dispatch would still go on and mapped would show it.
    w->RegisterInstruction("SET_VALUE", [&](CGLInstructionListMan&, CMessage*, int*) { return ++mapped, 4; });
    Queue(w, "SET_VALUE", {{"Varname", "@a"}, {"Value", "1"}});
    Queue(w, "SET_VALUE", {{"Varname", "@b"}, {"Value", "2"}});
    // The answer is 0 because the queue ran out without an instruction that takes time. When such
    // an instruction starts, the call answers 1.
    EXPECT_EQ(w->DispatchNextInstruction(1.0f), 0);
    EXPECT_EQ(common, 2);  // both in one call
    EXPECT_EQ(mapped, 0);
    EXPECT_EQ(w->GetCurrentInstruction(), nullptr);
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
}

// Each case queues one failing keyword before two waits and checks four things: whether the run
// stops, whether the message box appears, whether the event is logged, and what is left in the
// queue. The cases share one document and one event log, so the events are compared as differences
// and the worker is removed at the end of each case.
TEST_F(DispatchTest, FailuresStopTheRunWithTheDeviceErrorAndKeepTheRestOfTheQueue) {
    struct Case {
        const char* keyword;
        bool stops;          // message box and the run stopped
        bool undefined;      // a "Command error" event
    };
    const Case cases[] = {
        {"T_FAIL", true, true},     // handler answers 1
        {"T_FAIL_LOG", true, true}, // handler answers 1 with a time-log line prepared
        {"C_FAIL", true, true},     // common command throws 3
        {"C_SKIP", false, true},    // common command throws 5: as if the table did not know it
        {"T_FLOOR", false, false},  // handler answers 1 after queuing a floor change: silent
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        boxes.clear();
        CString name;
        name.Format("W_%s", k.keyword);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        RegisterAnswer(w, "T_FAIL", 1);
        w->RegisterInstruction("T_FAIL_LOG", [](CGLInstructionListMan& worker, CMessage*, int*) {
            // The line is prepared before the handler fails. It must still be written, so a
            // failure may not skip the step at the end of the dispatch that writes and empties it.
            worker.m_strTimeLogLine = "prepared line";
            return 1;
        });
        RegisterWait(w, "WAIT");
        w->RegisterInstruction("T_FLOOR", [](CGLInstructionListMan& worker, CMessage*, int*) {
            // With this flag set, the answer 1 is no error: no box, no event, and the run goes on.
            worker.m_bFloorChangeQueued = 1;
            return 1;
        });
        w->GetCommonCommands().Register("C_FAIL", [](CInstructionKeywordTable&, const CString&, CMessage*) {
            throw CResult(3);
        });
        w->GetCommonCommands().Register("C_SKIP", [](CInstructionKeywordTable&, const CString&, CMessage*) {
            throw CResult(5);
        });
        Queue(w, k.keyword);
        Queue(w, "WAIT", {{"Seconds", "5"}});
        Queue(w, "WAIT", {{"Seconds", "6"}});
        // Events of earlier cases stay in the log, so only the growth since this point belongs to
        // the current case. The boxes were cleared above and can be counted directly.
        const size_t undefinedBefore = EventsOfKind("CMD_UNDEFINED").size();
        const size_t preparedBefore = EventsOfKind("MAN_CMD").size();
        StartRun(1.0);
        // The step is driven through the document, because a failing instruction has to stop the
        // run and not just the worker.
        doc.Tick(0.0);
        EXPECT_EQ(!doc.IsRunning(), k.stops);
        // A prepared time-log line is written once at the end of the dispatch and emptied.
        const bool prepared = std::string(k.keyword) == "T_FAIL_LOG";
        const std::vector<WorkerEvent> lines = EventsOfKind("MAN_CMD");
        ASSERT_EQ(lines.size() - preparedBefore, prepared ? 1u : 0u);
        if (prepared) {
            EXPECT_EQ(lines.back().text, "prepared line");
        }
        EXPECT_TRUE(w->m_strTimeLogLine.IsEmpty());
        if (k.stops) {
            ASSERT_EQ(boxes.size(), 1u);
            // The expected text names the worker, says that the simulation was stopped for the
            // reason below, and then says that the command in brackets cannot be carried out
            // normally. The worker's name is part of it, which is why the name is built from the
            // keyword.
            EXPECT_EQ(boxes[0], "DEVICE ERROR:" + name.str() + "\n下列原因停止模拟。\n\n不能正常执行命令(" + k.keyword + ")。");
            EXPECT_TRUE(w->IsSelected());
            // The failing instruction itself is gone, and neither wait was started in its place.
            EXPECT_EQ(QueuedKeywords(w), (std::vector<std::string>{"WAIT", "WAIT"}));
            EXPECT_EQ(w->GetCurrentInstruction(), nullptr);
            // The queue is saved with the model.
            const std::string path = scratch.file(std::string(k.keyword) + ".emu");
            ASSERT_TRUE(doc.OnSaveDocument(CString(path.c_str())));
            // A second document reads the file back, so the queue found there can only come from
            // what was saved. It is closed before it goes out of scope.
            CKorvexDoc back;
            back.SetHost(&host);
            ASSERT_TRUE(back.OnOpenDocument(CString(path.c_str())));
            auto* reopened = dynamic_cast<CGLInstructionListMan*>(back.FindElementByName(name));
            ASSERT_NE(reopened, nullptr);
            EXPECT_EQ(QueuedKeywords(reopened), (std::vector<std::string>{"WAIT", "WAIT"}));
            back.OnCloseDocument();
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        const std::vector<WorkerEvent> undefined = EventsOfKind("CMD_UNDEFINED");
        ASSERT_EQ(undefined.size() - undefinedBefore, k.undefined ? 1u : 0u);
        if (k.undefined) {
            EXPECT_EQ(undefined.back().text, "Command error [" + std::string(k.keyword) + "].");
            EXPECT_EQ(undefined.back().level, "E");
        }
        // In the cases that do not stop, the run is still going here and has to be ended before
        // its worker is removed.
        if (doc.IsRunning()) doc.OnStartStop();
        doc.RemoveElement(w, TRUE);
    }
}

// The worker is put straight into state 4 with a command name, so no handler runs. The failure
// comes from the state machine and not from the dispatcher, and it is logged as SYSTEM_MSG instead
// of CMD_UNDEFINED.
TEST_F(DispatchTest, AStateThatFailsEndsTheInstructionMarksTheWorkerAndStopsTheRun) {
    auto* w = AddWorker<TransferWorker>();
    w->transferAnswer = 3;
    Queue(w, "WAIT", {{"Seconds", "5"}});
    w->m_strCommand = "PICKUP";
    w->m_nState = 4;
    StartRun(1.0);
    doc.Tick(0.0);
    EXPECT_FALSE(doc.IsRunning());
    std::vector<WorkerEvent> system = EventsOfKind("SYSTEM_MSG");
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].level, "E");
    // The event and the box both name the command, yet m_strCommand is empty afterwards. The texts
    // therefore have to be built before the instruction is cleared.
    EXPECT_EQ(system[0].text, "PICKUP Process Error. ");
    EXPECT_EQ(w->GetErrorMark(), 1);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
    EXPECT_EQ(boxes, std::vector<std::string>{"DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(PICKUP)。"});
    // The failed step must not go on to the next instruction, so the wait is still queued.
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
}

// State 8 is the finishing state. It holds the instruction until the fork is down, and only then
// does the state return to 0 and the bank, bay and level become the previous ones.
TEST_F(DispatchTest, FinishingLowersTheForkOfVehicleFormsBeforeTheInstructionEnds) {
    struct Case {
        int form, flags;
        float level;
        int stepsToEnd;
        float finalLevel;
    };
    // Fork speed 1.3: 2.6 m take two 1-second sub-steps. A walking worker has no fork to lower.
    const Case cases[] = {
        {0, 3, 2.6f, 1, 2.6f}, {1, 3, 2.6f, 2, 0.0f}, {1, 3 | 0x80, 2.6f, 1, 2.6f}, {9, 3, 0.0f, 1, 0.0f}};
    for (const Case& k : cases) {
        // The number identifies the case in a failure message: form 1 with flags 3 gives 1003, and
        // with 0x80 added it gives 1131.
        SCOPED_TRACE(k.form * 1000 + k.flags);
        CGLInstructionListMan* w = AddWorker("W_F");
        w->SetForm(k.form);
        w->m_fForkLevel = k.level;
        w->m_nExecFlags = k.flags;
        w->m_strCommand = "PICKUP";
        w->m_nState = 8;
        w->SetBankBayLevel(3, 0, 2);
        // This covers the steps before the last one. Only the second case enters the loop, once,
        // and finds the fork halfway at 1.3 with the state still 8.
        for (int i = 1; i < k.stepsToEnd; ++i) {
            w->UpdateStep(1.0f, FALSE, nullptr);
            EXPECT_EQ(w->m_nState, 8);
            EXPECT_FLOAT_EQ(w->m_fForkLevel, 1.3f);
        }
        w->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(w->m_nState, 0);
        EXPECT_FLOAT_EQ(w->m_fForkLevel, k.finalLevel);
        // Bay 0 is a valid place here and must be carried over like the other two values.
        EXPECT_EQ(std::vector<int>({w->m_nPrevBank, w->m_nPrevBay, w->m_nPrevLevel}), std::vector<int>({3, 0, 2}));
        doc.RemoveElement(w, TRUE);
    }
}

// One call works through the three value settings and stops at the first wait, which it starts.
// The second wait must stay in the queue.
TEST_F(DispatchTest, InstructionsDoneAtOnceRunInOneCallEachWithItsStartLine) {
    CGLInstructionListMan* w = AddWorker();
    RegisterAnswer(w, "SET_VALUE", 4);
    RegisterWait(w, "WAIT");
    Queue(w, "SET_VALUE", {{"Varname", "@a"}, {"Value", "1"}});
    Queue(w, "SET_VALUE", {{"Varname", "@b"}, {"Value", "2"}, {"Retry", "1"}, {"Comment", "again"}});
    Queue(w, "SET_VALUE", {{"Varname", "@c"}, {"Value", "3"}});
    Queue(w, "WAIT", {{"Seconds", "2"}, {"Retry", "1"}});
    Queue(w, "WAIT", {{"Seconds", "3"}});
    host.messages.clear();
    EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
    // A line holds the worker, a letter, the comment and the command with its arguments. The
    // letter is S for a plain start and R when Retry is 1. A wait has W even though this one also
    // carries Retry 1. Arguments that were not given leave their commas behind, as in
    // "WAIT,2,,,,".
    EXPECT_EQ(host.messages, (std::vector<std::string>{
                                 "W1, S, , SET_VALUE,@a,1",
                                 "W1, R, again, SET_VALUE,@b,2",
                                 "W1, S, , SET_VALUE,@c,3",
                                 "W1, W, , WAIT,2,,,,",
                             }));
    EXPECT_EQ(w->m_nState, 6);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
    // Peeking gives the head of the queue without taking it off.
    EXPECT_EQ(w->PeekNextInstruction(), w->GetInstructions().GetHead());
}

// A log text is normally written once a later instruction starts. When the setting line is the
// last one there is no such instruction, so the end of the list has to write it.
TEST_F(DispatchTest, ALogTextSetByTheLastLineIsWrittenWhenTheListRunsOut) {
    // The same text with a timed instruction after it and as the script's last line: one line each.
    for (bool last : {false, true}) {
        SCOPED_TRACE(last);
        CGLInstructionListMan* w = AddWorker(last ? "W2" : "W1");
        RegisterWait(w, "WAIT");
        w->SetCurrentPlace("JM1");
        // release() gives up the unique_ptr's ownership, because the queue holds plain pointers.
        w->GetInstructions().AddTail(CreateMessageFromCommandLine(w, "SET_LOG_AT_STARTPOINT,7,Start").release());
        if (!last) Queue(w, "WAIT", {{"Seconds", "3"}});
        w->m_fLastStepTime = 1.0f;
        EXPECT_EQ(w->DispatchNextInstruction(1.0f), last ? 0 : 1);
        EXPECT_TRUE(w->m_strTimeLogLine.IsEmpty());
        std::vector<WorkerEvent> logged = EventsOfKind("MAN_CMD");
        // The log is not cleared between the two rounds: one event after the first, two after the
        // second. A text written twice would break the count in either round.
        ASSERT_EQ(logged.size(), last ? 2u : 1u);
        EXPECT_EQ(logged.back().source, last ? "W2" : "W1");
        // The current place is added to the two arguments, so 7 and Start become "7,Start,JM1".
        EXPECT_EQ(logged.back().text, "7,Start,JM1");
    }
}

// The first wait takes 0.3 s of a one-second step, so the second instruction begins 0.3 s into it.
// Its event must carry that moment, not the start or the end of the step.
TEST_F(DispatchTest, ATimeLogPreparedByAnInstructionIsOneEventStampedWhereTheInstructionBegan) {
    CGLInstructionListMan* w = AddWorker();
    RegisterWait(w, "WAIT");
    w->RegisterInstruction("WAIT_WITH_TIME_LOG", [](CGLInstructionListMan& worker, CMessage*, int* started) {
        worker.m_strTimeLogLine = "T1";
        worker.m_fWaitTime = 5.0f;
        worker.m_nState = 6;
        *started = 1;
        return 0;
    });
    // A reference event 0.3 s into the same sub-step.
    auto* marker = Add(new ScriptedElement("MARK"));
    // This event is written with an explicit offset of 0.3 s, which gives the expected day without
    // working out the simulation clock in the test.
    marker->onStep = [this](ScriptedElement& e, float, BOOL) { doc.LogElementEventAt(0, 15, &e, "mark", 0.3); };
    Queue(w, "WAIT", {{"Seconds", "0.3"}});
    Queue(w, "WAIT_WITH_TIME_LOG");
    StartRun(1.0);
    doc.Tick(0.0);
    EXPECT_TRUE(w->m_strTimeLogLine.IsEmpty());
    std::vector<WorkerEvent> logged = EventsOfKind("MAN_CMD");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, "I");
    EXPECT_EQ(logged[0].source, "W1");
    EXPECT_EQ(logged[0].text, "T1");
    std::vector<WorkerEvent> mark = EventsOfKind("UNDEFINED");
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_EQ(logged[0].day, mark[0].day);
}

// The wait of 1.75 s has used 1.5 s after three steps of 0.5 s. The fourth step needs only 0.25 s
// of its time, and the remaining 0.25 s already counts for the 10-second wait.
TEST_F(DispatchTest, ATimedWaitEndsInTheSubStepItRunsOutAndGivesTheRestToTheNextInstruction) {
    CGLInstructionListMan* w = AddWorker();
    RegisterWait(w, "WAIT");
    Queue(w, "WAIT", {{"Seconds", "1.75"}});
    Queue(w, "WAIT", {{"Seconds", "10"}});
    for (int i = 1; i <= 3; ++i) {
        w->UpdateStep(0.5f, FALSE, nullptr);
        EXPECT_FLOAT_EQ(w->m_fWaitElapsed, 0.5f * float(i));
        EXPECT_FLOAT_EQ(w->m_fWaitTime, 1.75f);
    }
    w->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 10.0f);
    // A value of 0.5 would mean that the next instruction got the whole step again, and 0 that the
    // rest was lost.
    EXPECT_FLOAT_EQ(w->m_fWaitElapsed, 0.25f);
    EXPECT_EQ(w->m_nState, 6);
}

// One worker goes through three situations in turn, and the counts carry over: two instructions
// are queued, the suspension leaves both, the power-off drops one, and the last one runs after the
// climb.
TEST_F(DispatchTest, SuspensionPowerAndClimbing) {
    CGLInstructionListMan* w = AddWorker();
    int runs = 0;
    // The handler returns 0 without setting *started, so it leaves no state behind and the worker
    // is idle after it.
    w->RegisterInstruction("T_RUN", [&](CGLInstructionListMan&, CMessage*, int*) { return ++runs, 0; });
    Queue(w, "T_RUN");
    Queue(w, "T_RUN");

    // Suspended: no time, no change.
    w->m_nState = 9;
    w->m_strCommand = "QUERY_PICKING_INFO";
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 9);
    EXPECT_EQ(w->GetInstructions().GetCount(), 2);
    EXPECT_EQ(runs, 0);

    // Switched off: the dispatcher drops one instruction per call without running it.
    w->m_nState = 0;
    w->m_strCommand.Empty();
    w->SetPower(0);
    // The queue shrinks from 2 to 1 while runs stays 0, so a worker without power loses the
    // instruction instead of keeping it for later.
    EXPECT_EQ(w->DispatchNextInstruction(1.0f), 0);
    EXPECT_EQ(w->GetInstructions().GetCount(), 1);
    EXPECT_EQ(w->GetCurrentInstruction(), nullptr);
    EXPECT_EQ(runs, 0);
    w->SetPower(1);

    // The climb ends at once without points: the worker is on the climb floor, the instruction over.
    w->m_strCommand = "GOTO_FLOOR_THROUGH_STAIRWAY";
    w->m_nState = 24;
    // The target floor is read when the climb ends. With no points to walk, the first step in
    // state 24 already reaches that end.
    w->m_nClimbFloor = 2;
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->GetFloor(), 2);
    EXPECT_EQ(runs, 1);  // the next instruction followed in the same sub-step
    EXPECT_EQ(w->m_nState, 0);
}

// The step machine repeats passes within one step for as long as something advances. These
// instructions leave it nothing to advance, so the step has to end by itself or UpdateStep would
// never return.
TEST_F(DispatchTest, PassesWithoutProgressEndTheStep) {
    CGLInstructionListMan* w = AddWorker();
    RegisterWait(w, "WAIT");
    // An instruction done at once that leaves the hand-over state behind, then one that sets none.
    w->RegisterInstruction("T_LEAVE1", [](CGLInstructionListMan& worker, CMessage*, int*) {
        worker.m_nState = 1;
        return 4;
    });
    // This handler claims to have started but sets no state, so there is nothing that could ever
    // finish.
    w->RegisterInstruction("T_NOSTATE", [](CGLInstructionListMan&, CMessage*, int* started) {
        *started = 1;
        return 0;
    });
    Queue(w, "T_LEAVE1");
    Queue(w, "T_NOSTATE");
    Queue(w, "WAIT", {{"Seconds", "5"}});
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 0);
    // Both odd instructions are used up in the first step, but the wait may not start before the
    // next one.
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 6);

    // A carrier generation whose switch is off: nothing advances the state.
    CGLInstructionListMan* reacher = AddWorker("W2");
    reacher->RegisterInstruction("T_CARRIER", [](CGLInstructionListMan& worker, CMessage*, int* started) {
        worker.m_nState = 33;
        *started = 1;
        return 0;
    });
    Queue(reacher, "T_CARRIER");
    reacher->UpdateStep(1.0f, FALSE, nullptr);
    // State and command are kept: the step gives up, not the instruction.
    EXPECT_EQ(reacher->m_nState, 33);
    EXPECT_EQ(reacher->m_strCommand, "T_CARRIER");
}

// No simulated time passes in this loop, so only a limit on the number of instructions can end the
// step. The loop is not broken off for good, since the next step gets a new allowance.
TEST_F(DispatchTest, AScriptLoopWithoutTimedInstructionsGoesOnInTheNextSubStep) {
    CGLInstructionListMan* w = AddWorker();
    int runs = 0;
    // A common command that puts itself back at the head of the queue.
    w->GetCommonCommands().Register("LOOP", [&](CInstructionKeywordTable& table, const CString&, CMessage*) {
        ++runs;
        auto* again = new CMessage;
        again->SetCommand("LOOP");
        // Adding at the head makes the new LOOP the very next instruction. Each run leaves exactly
        // one successor, so the queue never grows and never empties.
        table.m_pWorker->GetInstructions().AddHead(again);
    });
    Queue(w, "LOOP");
    w->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(runs, CGLInstructionListMan::kMaxZeroTimeInstructions);
    std::vector<WorkerEvent> system = EventsOfKind("SYSTEM_MSG");
    // Reaching the limit is reported once per step, not once per instruction.
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].level, "E");
    EXPECT_EQ(system[0].source, "W1");
    w->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(runs, 2 * CGLInstructionListMan::kMaxZeroTimeInstructions);
    // The loop survives both steps with its one queued instruction.
    EXPECT_EQ(w->GetInstructions().GetCount(), 1);
}

// FOR, its condition and ENDFOR are real script lines here, so the loop puts its own body back
// into the queue. The limit has to hold across dispatches: a wait of zero length may end a
// dispatch, but it must not renew the allowance.
TEST_F(DispatchTest, AnEndlessForLoopRunsItsAllowanceInEveryStepWhateverEndsItsBody) {
    // The loop's condition always holds. A turn starts five instructions (FOR, the condition, DO,
    // the count and the wait); the step's allowance is shared by all the dispatches of the step,
    // however the wait ends. (A loop of common commands alone, and how the loop goes on in the
    // next step, is the test above.)
    constexpr int kTurnsPerStep = CGLInstructionListMan::kMaxZeroTimeInstructions / 5;
    struct Case {
        const char* wait;
        int steps;
        int turnsPerStep;
    };
    // With 0.25 s per turn, a one-second step counts at 0, 0.25, 0.5 and 0.75 s, which makes 4
    // turns. The fifth belongs to the next step, so the total is 4 and then 8.
    const Case cases[] = {
        {"WAIT,0", 1, kTurnsPerStep},          // ends where it starts
        {"WAIT,0.0000001", 1, kTurnsPerStep},  // too short to count
        {"WAIT,0.25", 2, 4},                   // a loop that takes time keeps its pace
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wait);
        const size_t eventsBefore = EventsOfKind("SYSTEM_MSG").size();
        CString name;
        name.Format("W%d", number + 1);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        // Nothing in the loop changes @N, so "GREATER_THAN,@N,0" holds on every turn.
        w->GetParameters().SetInt("@N", 1);
        for (const char* line : {"FOR", "GREATER_THAN,@N,0", "DO", "INCREMENT,@TURNS", k.wait, "ENDFOR"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line);
            ASSERT_NE(m, nullptr) << line;
            w->GetInstructions().AddTail(m.release());
        }
        for (int step = 1; step <= k.steps; ++step) {
            w->UpdateStep(1.0f, FALSE, nullptr);
            EXPECT_EQ(w->GetParameters().GetValue("@TURNS").str(), std::to_string(step * k.turnsPerStep));
            // The loop is cut off, not finished, so part of it must still be queued.
            EXPECT_FALSE(w->GetInstructions().IsEmpty());
        }
        // The capped cases are recognised by their turn count alone. This works as long as
        // kTurnsPerStep is not 4, the count of the case that keeps its pace.
        const bool capped = k.turnsPerStep == kTurnsPerStep;
        EXPECT_EQ(EventsOfKind("SYSTEM_MSG").size() - eventsBefore, capped ? size_t(k.steps) : 0u);
    }
}

// Two workers get the same job and differ only in m_bInterruptible. The first must keep everything
// as it was, and the second must move its load, lists, instruction and queue into a saved context.
TEST_F(DispatchTest, ATransferThatCannotGoOnInterruptsTheJobOnlyWhenAllowed) {
    AddJobManager("JM");
    for (int interruptible : {0, 1}) {
        SCOPED_TRACE(interruptible);
        auto* w = AddWorker<TransferWorker>(interruptible ? "W_I" : "W_N");
        w->transferAnswer = 7;
        auto* hand = Add(new ParkedLoad(interruptible ? "HAND_I" : "HAND_N"));
        auto* first = Add(new ParkedLoad(interruptible ? "FIRST_I" : "FIRST_N"));
        auto* second = Add(new ParkedLoad(interruptible ? "SECOND_I" : "SECOND_N"));
        w->TakeIntoHand(hand, 1);
        // The parent and the list entry are set separately, because adding to the child list as
        // done here is a plain list operation.
        first->SetParent(w);
        second->SetParent(w);
        w->GetChildList()->AddTail(first);
        w->GetChildList2()->AddTail(second);
        auto* current = new CMessage;
        current->SetCommand("PICKUP");
        w->SetCurrentInstruction(current);
        Queue(w, "WAIT");
        Queue(w, "GOTO");
        w->m_strCommand = "PICKUP";
        w->m_nState = 4;
        w->m_bInterruptible = interruptible;
        w->m_strInterruptJobManager = "JM";
        w->m_fResumeWaitingTime = 3.0f;
        // The return takes longer than the one-second step, so the worker is still in state 5 when
        // it is checked below.
        w->m_fArmAngle[6] = 180.0f;  // the arm is out after the reach: its return takes 2 s
        w->UpdateStep(1.0f, FALSE, nullptr);
        // The worker simply tries again in the next step: same state, load still in hand, nothing
        // saved.
        if (!interruptible) {
            EXPECT_EQ(w->m_nState, 4);
            EXPECT_EQ(w->GetSavedContextCount(), 0);
            EXPECT_EQ(w->GetLoad(), hand);
            continue;
        }
        EXPECT_EQ(w->m_nState, 5);
        // The flag is cleared with the interruption, so the job that comes in between is not
        // itself interruptible by this setting. Resuming the saved job sets it again.
        EXPECT_EQ(w->m_bInterruptible, 0);
        // The first worker names the same job manager but did not give up its job, so it must not
        // appear in the reports.
        EXPECT_EQ(ReturnReports("JM"), std::vector<std::string>{"W_I"});
        ASSERT_EQ(w->GetSavedContextCount(), 1);
        CSavedJobContext* saved = w->GetLastSavedContext();
        EXPECT_EQ(saved->m_pLoad, hand);
        EXPECT_EQ(saved->m_listCarried1.GetCount(), 1);
        EXPECT_EQ(saved->m_listCarried2.GetCount(), 1);
        // The same object is expected, not a copy: the current instruction moves into the saved
        // context.
        EXPECT_EQ(saved->m_pInstruction, current);
        EXPECT_EQ(saved->m_listInstructions.GetCount(), 2);
        EXPECT_EQ(saved->m_strInterruptJobManager, "JM");
        EXPECT_FLOAT_EQ(saved->m_fResumeWaitingTime, 3.0f);
        EXPECT_EQ(w->GetLoad(), nullptr);
        EXPECT_TRUE(w->GetChildList()->IsEmpty());
        EXPECT_TRUE(w->GetChildList2()->IsEmpty());
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        EXPECT_EQ(hand->GetParent(), w);  // the loads stay the worker's
    }
}

// The interrupted instruction and the rest of the queue are told apart by their times: 4 s for the
// one that was running, 9 s for the one behind it.
TEST_F(DispatchTest, AnInterruptedJobResumesAfterItsWaitWithTheLoadsStillInTheModel) {
    auto* w = AddWorker<TransferWorker>();
    RegisterWait(w, "WAIT");
    auto* hand = Add(new ParkedLoad("HAND"));
    auto* first = Add(new ParkedLoad("FIRST"));
    auto* gone = Add(new ParkedLoad("GONE"));
    w->TakeIntoHand(hand, 1);
    for (CGLElement* load : {static_cast<CGLElement*>(first), static_cast<CGLElement*>(gone)}) {
        load->SetParent(w);
        w->GetChildList()->AddTail(load);
    }
    auto* interrupted = new CMessage;
    interrupted->SetCommand("WAIT");
    interrupted->SetString("Seconds", "4");
    w->SetCurrentInstruction(interrupted);
    Queue(w, "WAIT", {{"Seconds", "9"}});
    w->m_fResumeWaitingTime = 3.0f;
    // The interruption is called directly, so no transfer step is needed to reach it.
    w->InterruptForAnotherJob();
    ASSERT_EQ(w->GetSavedContextCount(), 1);

    // A parked load deleted meanwhile is forgotten by the saved job.
    doc.RemoveElement(gone, TRUE);
    // Two loads were saved and one is left. A pointer to the deleted load would otherwise go back
    // into the worker's list on resumption.
    EXPECT_EQ(w->GetLastSavedContext()->m_listCarried1.GetCount(), 1);

    host.messages.clear();
    // The resume time of 3 s is used up by these three one-second steps. The job stays saved
    // through the third and comes back in the fourth.
    for (int i = 0; i < 3; ++i) {
        w->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_EQ(w->m_nState, 0);
        EXPECT_EQ(w->GetSavedContextCount(), 1);
    }
    EXPECT_TRUE(host.messages.empty());
    w->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(w->GetSavedContextCount(), 0);
    // The resumed instruction is dispatched anew and writes its start line again. It is the
    // 4-second wait, so the saved instruction comes before the saved queue.
    EXPECT_EQ(host.messages, std::vector<std::string>{"W1, W, , WAIT,4,,,,"});
    EXPECT_EQ(w->m_nState, 6);
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 4.0f);
    EXPECT_EQ(w->m_bInterruptible, 1);
    EXPECT_EQ(w->GetLoad(), hand);
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), first);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
}

// The two kinds of load end differently: the one from the child list is deleted with the worker,
// while the one in the hand stays in the model without a parent.
TEST_F(DispatchTest, ADeletedWorkerTakesTheLoadsOfItsInterruptedJobWithItAndLetsGoOfTheHand) {
    CGLInstructionListMan* w = AddWorker();
    auto* hand = Add(new ParkedLoad("HAND"));
    auto* parked = Add(new ParkedLoad("PARKED"));
    w->TakeIntoHand(hand, 1);
    parked->SetParent(w);
    w->GetChildList()->AddTail(parked);
    w->InterruptForAnotherJob();
    doc.RemoveElement(w, TRUE);
    EXPECT_EQ(doc.FindElementByName("PARKED"), nullptr);
    ASSERT_EQ(doc.FindElementByName("HAND"), hand);
    // A parent left in place would point to the deleted worker, and the removal below would reach
    // it.
    EXPECT_EQ(hand->GetParent(), nullptr);
    doc.RemoveElement(hand, TRUE);  // no worker is asked any more
    EXPECT_EQ(doc.FindElementByName("HAND"), nullptr);
}

// Most dispatches let go of their instruction object once the handler has run. The keeping
// keywords leave it as the current instruction, since the worker still needs it afterwards.
TEST_F(DispatchTest, OnlyTheKeepingKeywordsKeepTheirInstructionAfterTheDispatch) {
    struct Case {
        const char* keyword;
        const char* suspended;
        bool kept;
    };
    const Case cases[] = {
        {"DELIVER_CHILD2", "", true},
        {"DELIVER_CHILD2_WITH_TIME_LOG", "", true},
        {"PICKUP_BY_SYOUHIN_CODE3", "", true},
        {"DELIVER_BY_SYOUHIN_CODE_WITH_TIME_LOG", "", true},
        {"DELIVER_CHILD", "", false},
        {"DELIVER_CHILD", "DELIVER_BY_SYOUHIN_CODE", true},  // suspended by a keeping instruction
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + "/" + k.suspended);
        CGLInstructionListMan* w = AddWorker(k.kept ? "W_KEEP" : "W_DROP");
        w->RegisterInstruction(k.keyword, [](CGLInstructionListMan& worker, CMessage*, int* started) {
            worker.m_nState = 9;
            *started = 1;
            return 0;
        });
        // DELIVER_CHILD on its own drops its instruction. With a keeping keyword stored here it
        // keeps it, so the decision depends on both names.
        w->m_strSuspendedCommand = k.suspended;
        CMessage* m = Queue(w, k.keyword);
        EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
        // m is only compared as an address, never read, because a dropped instruction may no
        // longer exist at this point.
        EXPECT_EQ(w->GetCurrentInstruction(), k.kept ? m : nullptr);
        doc.RemoveElement(w, TRUE);
    }
}

// TRACE is handled by the dispatcher itself, and no handler is registered for it. It copies the
// variables into the window as text, so later changes do not show there.
TEST_F(DispatchTest, TraceListsTheVariablesInAWindowOfItsOwn) {
    CGLInstructionListMan* w = AddWorker();
    CParametersOfILM& vars = w->GetParameters();
    vars.SetString("a", "5");
    auto* loads = new CObListObject;
    CGLBox boxA, boxB;
    loads->m_objects.AddTail(&boxA);
    loads->m_objects.AddTail(&boxB);
    vars.SetObject("l", loads);
    vars.SetObject("e", new CObListObject);
    vars.SetObject("o", new CStringListObject);
    Queue(w, "TRACE", {{"Label", "L1"}});
    RegisterWait(w, "WAIT");
    Queue(w, "WAIT", {{"Seconds", "5"}});

    // The answer is 1 although no wait was started: TRACE ends the call by itself, and the WAIT
    // behind it is still queued below.
    EXPECT_EQ(w->DispatchNextInstruction(1.0f), 1);
    ASSERT_EQ(ui.OpenDialogs().size(), 1u);
    CDialog* dialog = ui.OpenDialogs()[0];
    EXPECT_EQ(dialog->GetTemplateId(), 220u);
    EXPECT_EQ(dialog->GetWindowText(), "Parameters of InstructionListMan");
    std::vector<std::string> lines;
    for (int i = 0; i < dialog->GetItemCount(CParametersOfILMDialog::IDC_LIST); ++i)
        lines.push_back(dialog->GetItemText(CParametersOfILMDialog::IDC_LIST, i).str());
    // The variables appear in the order they were set, not by name. A list shows the class of its
    // elements once, even with two boxes, and an empty list shows none. An object of another kind
    // is shown by its own class name.
    EXPECT_EQ(lines, (std::vector<std::string>{" *** parameters at L1 ***", "a == 5", "l == (list of CGLBox)",
                                               "e == (list of )", "o == (object of CStringList)"}));
    EXPECT_EQ(w->GetCurrentInstruction(), nullptr);
    EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"WAIT"});
    // The window shows the variables as they were and closes itself with OK.
    vars.SetString("a", "6");
    // Item 0 is the heading with the label, so the first variable is item 1.
    EXPECT_EQ(dialog->GetItemText(CParametersOfILMDialog::IDC_LIST, 1), "a == 5");
    EXPECT_TRUE(dialog->UserClick(IDOK));
    EXPECT_TRUE(ui.OpenDialogs().empty());
    // The boxes live on the stack of this test, so the list has to let go of them before they are
    // destroyed.
    loads->m_objects.RemoveAll();
}

}  // namespace
