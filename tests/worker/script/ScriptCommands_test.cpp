// Worker scripts through the worker's real keyword tables: the three registries, blocks and loops
// that rewrite the pending lines, the value and string commands, the result stores and the target
// resolution of walking instructions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/GLElementCommands.h"
#include "devices/lifting/GLLifter.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordLists.h"
#include "worker/script/Result.h"
#include "worker/WorkerTestSupport.h"

namespace {

// An element that is never stepped, at a given place.
class Marker : public CGLElement {
public:
    Marker(const char* name, float x, float z) {
        SetDeviceNameEx(name, FALSE);
        SetPosition(x, 0.0f, z);
    }
    bool IsSteppable() override { return false; }
};

// Scripts reach the worker here in three ways. Execute runs one line on the common table alone,
// without the queue. QueueScript with RunScript goes through the dispatcher, which block and loop
// keywords need because they rewrite the pending lines. StartRun with doc.Tick also shows whether
// a failure stops the simulation.
class ScriptTest : public WorkerRunFixture {
protected:
    // Queues script lines ("KEYWORD,arg1,arg2...") as the worker's instructions.
    static void QueueScript(CGLInstructionListMan* w, std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line);
            // In a void helper ASSERT_NE returns from the helper only, so a line that cannot be
            // parsed leaves the rest of the script unqueued while the test itself goes on.
            ASSERT_NE(m, nullptr) << line;
            // The queue takes over the message; without release the unique_ptr would delete it at
            // the end of this turn and leave a dangling pointer in the list.
            w->GetInstructions().AddTail(m.release());
        }
    }
    // Dispatches until the queue is empty (common commands take no time).
    static void RunScript(CGLInstructionListMan* w) {
        // The bound of 20 dispatches keeps a script that never drains from hanging the test. The
        // loop ends silently at the bound, so a test that depends on a finished script has to
        // check IsEmpty itself.
        for (int i = 0; i < 20 && !w->GetInstructions().IsEmpty(); ++i) w->DispatchNextInstruction(1.0f);
    }
    // Runs one line through the common table; false when the command failed.
    static bool Execute(CGLInstructionListMan* w, const char* line) {
        std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(w, line);
        EXPECT_NE(m, nullptr) << line;
        try {
            // A false return from the table is a test failure, while a command that ran and failed
            // throws a CResult, which becomes the false of this helper.
            EXPECT_TRUE(w->GetCommonCommands().Execute(m->GetCommand(), m.get())) << line;
        } catch (const CResult& result) {
            EXPECT_EQ(result.GetValue(), 3);
            return false;
        }
        return true;
    }
    // Reads a variable as text whatever it was set as: an integer 6 comes back as "6". A variable
    // that was never set comes back as "", so an expected "" can also mean that nothing was
    // written.
    static std::string Value(CGLInstructionListMan* w, const char* name) {
        return w->GetParameters().GetValue(name).str();
    }
};

// ---- The three registries ---------------------------------------------------------------------

TEST_F(ScriptTest, TheThreeRegistriesHoldExactlyTheListedKeywords) {
    CGLInstructionListMan* w = AddWorker();
    struct Registry {
        const char* name;
        KeywordList list;
        // The totals are written out so that a keyword added to or dropped from both the list and
        // the table still fails the test until the number is changed on purpose.
        int expected;
        int count;
        std::function<bool(const char*)> holds;
    };
    const Registry registries[] = {
        {"common", CommonTableKeywords(), 202, w->GetCommonCommands().GetCount(),
         [w](const char* k) { return w->GetCommonCommands().Contains(k); }},
        {"execute", ExecuteMapKeywords(), 294, w->m_mapExecute.GetCount(),
         [w](const char* k) { return w->m_mapExecute.Contains(k); }},
        {"completion", CompletionMapKeywords(), 134, w->m_mapComplete.GetCount(),
         [w](const char* k) { return w->m_mapComplete.Contains(k); }},
    };
    for (const Registry& r : registries) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.list.count, r.expected);
        EXPECT_EQ(r.count, r.expected);
        // With both counts equal, finding each listed keyword in the table also rules out an
        // unlisted one, as long as the list names no keyword twice.
        for (const KeywordListEntry& e : r.list) EXPECT_TRUE(r.holds(e.keyword)) << e.keyword;
    }
    // Every completion keyword starts in the execute map; the common table shares none with them.
    for (const KeywordListEntry& e : CompletionMapKeywords()) EXPECT_TRUE(w->m_mapExecute.Contains(e.keyword)) << e.keyword;
    int shared = 0;
    for (const KeywordListEntry& e : CommonTableKeywords()) shared += w->m_mapExecute.Contains(e.keyword) ? 1 : 0;
    // A keyword in both places would be answered by the common table and never reach its entry in
    // the execute map.
    EXPECT_EQ(shared, 0);
    // A second Init rebuilds the maps with the same keywords.
    w->Init();
    EXPECT_EQ(w->m_mapExecute.GetCount(), 294);
    EXPECT_EQ(w->m_mapComplete.GetCount(), 134);
}

TEST_F(ScriptTest, ListedKeywordsWithoutTheirCommandsFailTheInstructionAndStopTheRun) {
    struct Case {
        const char* keyword;
        // The last text is the one inside the device error box. When there are two, the first is a
        // message of its own that the command shows before it fails.
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        // The common table answers first: an unsupported command names itself, then fails.
        {"DELIVER_TRACK", {"当前版本Vemo不支持命令 DELIVER_TRACK 。", "不能正常执行命令(DELIVER_TRACK)。"}},
        {"GET_PICKING_DATA", {"不能正常执行命令(GET_PICKING_DATA)。"}},
        {"SET_INFO_INTO_PALLET", {"不能正常执行命令(SET_INFO_INTO_PALLET)。"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        boxes.clear();
        // The list of the user interface keeps growing over the cases, unlike boxes, which is
        // emptied for each one, so its size is remembered before the run.
        const size_t shownBefore = ui.MessageBoxes().size();
        CString name;
        name.Format("W_%s", k.keyword);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        Queue(w, k.keyword);
        // This second instruction must stay in the queue: it shows that the run stopped at the
        // failed one instead of going on within the same tick.
        Queue(w, "SET_VALUE", {{"Varname", "@after"}, {"Value", "1"}});
        const size_t undefinedBefore = EventsOfKind("CMD_UNDEFINED").size();
        StartRun(1.0);
        doc.Tick(0.0);
        EXPECT_FALSE(doc.IsRunning());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "DEVICE ERROR:" + name.str() + "\n下列原因停止模拟。\n\n" + k.boxes.back());
        if (k.boxes.size() == 2) {
            ASSERT_EQ(ui.MessageBoxes().size(), shownBefore + 1);
            EXPECT_EQ(ui.MessageBoxes().back().text, k.boxes[0]);
        }
        // The failed keyword leaves its "Command error" line.
        const std::vector<WorkerEvent> undefined = EventsOfKind("CMD_UNDEFINED");
        ASSERT_EQ(undefined.size(), undefinedBefore + 1);
        EXPECT_EQ(undefined.back().text, "Command error [" + std::string(k.keyword) + "].");
        EXPECT_EQ(QueuedKeywords(w), std::vector<std::string>{"SET_VALUE"});
        // The worker goes before the next case starts a run, since its leftover SET_VALUE would
        // otherwise be dispatched along with the new worker's instructions.
        doc.RemoveElement(w, TRUE);
    }
}

TEST_F(ScriptTest, AnUnknownKeywordIsSkippedAndTheScriptGoesOnInTheNextSubStep) {
    CGLInstructionListMan* w = AddWorker();
    QueueScript(w, {"SET_INT_VALUE,@N,6"});
    Queue(w, "NO_SUCH");
    QueueScript(w, {"SET_INT_VALUE,@M,7"});
    StartRun(1.0);
    doc.Tick(0.0);
    EXPECT_EQ(Value(w, "@N"), "6");
    // The unknown keyword ends the dispatch of this tick, so @M is still unset although its line
    // takes no time. The run itself goes on, unlike after a command that fails.
    EXPECT_EQ(Value(w, "@M"), "");
    std::vector<WorkerEvent> undefined = EventsOfKind("CMD_UNDEFINED");
    ASSERT_EQ(undefined.size(), 1u);
    EXPECT_EQ(undefined[0].level, "E");
    EXPECT_EQ(undefined[0].text, "Command error [NO_SUCH].");
    doc.Tick(0.0);
    EXPECT_EQ(Value(w, "@M"), "7");
    EXPECT_TRUE(doc.IsRunning());
}

TEST_F(ScriptTest, ACompletionThatFailsEndsTheInstructionWithItsProcessError) {
    // The transfer state hands its time to the completion map.
    class CompletingWorker : public CGLInstructionListMan {
    public:
        using CGLInstructionListMan::CGLInstructionListMan;
        // A negative code becomes 6, the code RunCompletionStep also gives once the state has
        // moved on; other codes pass through unchanged.
        int StepTransfer(float& remaining, BOOL) override {
            const int code = RunCompletionStep(remaining);
            return code < 0 ? 6 : code;
        }
    };
    auto* w = AddWorker<CompletingWorker>();
    float remaining = 1.0f;
    // No completion is registered under this name, so the step answers -1 and leaves the remaining
    // time alone.
    w->m_strCommand = "NOT_COMPLETED_HERE";
    EXPECT_EQ(w->RunCompletionStep(remaining), -1);
    int calls = 0;
    w->RegisterCompletion("T_DONE", [&](CGLInstructionListMan& worker, float* time, int* finished) {
        ++calls;
        *time -= 0.25f;
        *finished = 1;
        // Both calls report finished, but only the second changes the state, from 4 to 5. The
        // step's answer follows the state: 5 while it is still 4, then 6.
        if (calls == 2) worker.m_nState = 5;
        return 0;
    });
    w->m_strCommand = "T_DONE";
    w->m_nState = 4;
    EXPECT_EQ(w->RunCompletionStep(remaining), 5);  // still completing
    EXPECT_EQ(w->RunCompletionStep(remaining), 6);  // moved on
    // Two completion calls at 0.25 each take 1.0 down to 0.5, which also shows that the time
    // pointer refers to the caller's own variable.
    EXPECT_FLOAT_EQ(remaining, 0.5f);

    w->m_nState = 4;
    // Command and state are set by hand, so the tick goes straight into the completion without the
    // instruction ever having been started.
    w->m_strCommand = "KOWAKE";
    StartRun(1.0);
    doc.Tick(0.0);
    EXPECT_FALSE(doc.IsRunning());
    std::vector<WorkerEvent> system = EventsOfKind("SYSTEM_MSG");
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].text, "KOWAKE Process Error. ");
    EXPECT_EQ(boxes, std::vector<std::string>{"DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(KOWAKE)。"});
}

// ---- Blocks and loops ------------------------------------------------------------------------

TEST_F(ScriptTest, ConditionalBlocksRunOneBranchAndNoBlockLineReachesTheDispatcher) {
    struct Case {
        int a;
        const char* ran;
    };
    for (const Case& k : {Case{1, "X"}, Case{2, "Y"}, Case{3, "Z"}}) {
        SCOPED_TRACE(k.a);
        CString name;
        // Each case has its own worker because variables with @ belong to the worker: @R starts
        // empty and no letter of an earlier case is left in it.
        name.Format("W%d", k.a);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        int elseIfs = 0;
        // Replaces the table's entry with a counter. THEN and ELSE must deal with ELSE_IF while
        // they rewrite the queue, so any count above 0 means that a block line was dispatched as a
        // command.
        w->GetCommonCommands().Register("ELSE_IF", [&](CInstructionKeywordTable&, const CString&, CMessage*) { ++elseIfs; });
        w->GetParameters().SetInt("@A", k.a);
        // Each branch appends its letter to @R, so the text is a trace of what ran. With @A = 2
        // the result is "YE"; a second branch running as well would add its own letter.
        QueueScript(w, {"IF", "EQUAL,@A,1", "THEN", "PLUS_OF_STRING,@R,X,@R", "ELSE_IF", "EQUAL,@A,2", "THEN",
                        "PLUS_OF_STRING,@R,Y,@R", "ELSE", "PLUS_OF_STRING,@R,Z,@R", "ENDIF",
                        "PLUS_OF_STRING,@R,E,@R"});
        RunScript(w);
        EXPECT_EQ(Value(w, "@R"), std::string(k.ran) + "E");
        EXPECT_EQ(elseIfs, 0);
        EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
    }
}

TEST_F(ScriptTest, AFalseBranchTakesItsNestedBlocksAlongAndStopsAtTheOuterEndif) {
    CGLInstructionListMan* w = AddWorker();
    w->GetParameters().SetInt("@A", 2);
    // @A = 2 makes the outer condition false and the inner one true. If the deletion stopped at
    // the inner ENDIF, "SET_VALUE,@R,outer" would run and @R would not be empty.
    QueueScript(w, {"IF", "EQUAL,@A,1", "THEN", "IF", "EQUAL,@A,2", "THEN", "SET_VALUE,@R,inner", "ENDIF",
                    "SET_VALUE,@R,outer", "ENDIF", "SET_VALUE,@S,after", "ENDIF", "SET_VALUE,@T,last"});
    // The first THEN deletes up to the outer ENDIF: the nested block and its ENDIF go too.
    w->DispatchNextInstruction(1.0f);
    EXPECT_EQ(Value(w, "@R"), "");
    EXPECT_EQ(Value(w, "@S"), "after");
    // The stray ENDIF after it is no command.
    EXPECT_EQ(EventsOfKind("CMD_UNDEFINED").size(), 1u);
    // The stray ENDIF ended the first dispatch, so the last line is still pending and needs
    // another one.
    RunScript(w);
    EXPECT_EQ(Value(w, "@T"), "last");
}

TEST_F(ScriptTest, LoopsRunTheirBodyWhileTheConditionHoldsAndLeaveNoLineBehind) {
    struct Case {
        int n;
        const char* tests;   // condition runs
        const char* bodies;  // body runs
    };
    // With @N = 6 the condition is tested at 6, 5, 4, 3 and 2, five times, and the body runs for
    // the first four. With @N = 1 it is tested once and @BODIES is never created, hence the empty
    // text.
    for (const Case& k : {Case{6, "5", "4"}, Case{1, "1", ""}}) {
        SCOPED_TRACE(k.n);
        CString name;
        name.Format("W%d", k.n);
        CGLInstructionListMan* w = AddWorker(name.c_str());
        w->GetParameters().SetInt("@N", k.n);
        QueueScript(w, {"FOR", "INCREMENT,@TESTS", "GREATER_THAN,@N,2", "DO", "DECREMENT,@N", "INCREMENT,@BODIES",
                        "ENDFOR", "SET_VALUE,@DONE,yes"});
        // One dispatch is enough for the whole loop, since the common commands use none of the
        // time it is given.
        w->DispatchNextInstruction(1.0f);
        EXPECT_EQ(Value(w, "@N"), std::to_string(k.n > 2 ? 2 : k.n));
        EXPECT_EQ(Value(w, "@TESTS"), k.tests);
        EXPECT_EQ(Value(w, "@BODIES"), k.bodies);
        EXPECT_EQ(Value(w, "@DONE"), "yes");
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        EXPECT_TRUE(EventsOfKind("CMD_UNDEFINED").empty());
    }
}

TEST_F(ScriptTest, ForLinesWithoutADoRunTheLinesAfterThemOnce) {
    // Every FOR copying all the lines after it would double the pending lines at each one.
    CGLInstructionListMan* w = AddWorker();
    QueueScript(w, {"FOR", "INCREMENT,@A", "FOR", "INCREMENT,@A", "FOR", "INCREMENT,@A", "ENDFOR"});
    RunScript(w);
    // One for each INCREMENT line, so none was lost or repeated by the FOR lines around it.
    EXPECT_EQ(Value(w, "@A"), "3");
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
}

TEST_F(ScriptTest, ANestedLoopRunsItsBodyForEveryTurnOfTheOuterLoop) {
    CGLInstructionListMan* w = AddWorker();
    // @J is set back to 0 inside the outer body. The total is 2 turns of 3, or 6; without that
    // line the inner condition would be false in the second turn and the total would stay 3.
    QueueScript(w, {"SET_INT_VALUE,@I,0", "FOR", "LESS_THAN,@I,2", "DO", "INCREMENT,@I", "SET_INT_VALUE,@J,0", "FOR",
                    "LESS_THAN,@J,3", "DO", "INCREMENT,@J", "INCREMENT,@TOTAL", "ENDFOR", "ENDFOR"});
    RunScript(w);
    EXPECT_EQ(Value(w, "@TOTAL"), "6");
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
}

// ---- Values and strings ----------------------------------------------------------------------

TEST_F(ScriptTest, ValueAndStringCommandsStoreTheirResultsOrFail) {
    CGLInstructionListMan* w = AddWorker();
    struct Case {
        const char* line;
        const char* variable;  // "" when the command fails
        // A target name without @ or % stores nothing, yet the command succeeds, so "count" reads
        // as "". A suffix after a dot is dropped: "@count.2" writes @count. For MID_STRING a
        // length of 0 means up to the end, a negative start counts as 0 and a negative length
        // gives an empty text.
        const char* value;
    };
    // The cases share one worker and their order matters: @BIG is set to 2147483647, wraps to
    // -2147483648 on INCREMENT and comes back on DECREMENT. Division truncates towards zero, and
    // the remainder takes the sign of the dividend: 17 by -5 gives -3 and 2. Products wrap at 32
    // bits, so 65536 times 65537 leaves 65536.
    const Case cases[] = {
        {"DIVIDE_INTEGER,17,-5,@Q,@R", "@Q", "-3"},
        {"DIVIDE_INTEGER,17,-5,@Q,@R", "@R", "2"},
        {"DIVIDE_INTEGER,-7,2,@Q,@R", "@R", "-1"},
        {"DIVIDE_INTEGER,-2147483648,-1,@Q,@R", "@Q", "-2147483648"},
        {"DIVIDE_INTEGER,-2147483648,-1,@Q,@R", "@R", "0"},
        {"DIVIDE_INTEGER,17,0,@Q,@R", "", ""},
        {"PLUS,2147483647,1,@P", "@P", "-2147483648"},
        {"MINUS,-2147483648,1,@P", "@P", "2147483647"},
        {"MULTIPLY,65536,65537,@P", "@P", "65536"},
        {"PLUS_OF_FLOAT,0.1,0.2,@F", "@F", "0.300000"},
        {"MINUS_OF_FLOAT,1,0.25,@F", "@F", "0.750000"},
        {"MULTIPLY_OF_FLOAT,1.5,3,@F", "@F", "4.500000"},
        {"DIVIDE_OF_FLOAT,1,4,@F", "@F", "0.250000"},
        {"DIVIDE_OF_FLOAT,1,0,@F", "", ""},
        {"INCREMENT,@ABSENT", "@ABSENT", "1"},
        {"SET_INT_VALUE,@BIG,2147483647", "@BIG", "2147483647"},
        {"INCREMENT,@BIG", "@BIG", "-2147483648"},
        {"DECREMENT,@BIG", "@BIG", "2147483647"},
        {"SET_BOOL_VALUE,@B,False", "@B", "TRUE"},
        {"SET_BOOL_VALUE,@B,false", "@B", "FALSE"},
        {"SET_BOOL_VALUE,@B,0", "@B", "TRUE"},
        {"SET_BOOL_VALUE,@B,@F", "@B", "TRUE"},
        {"SET_FLOAT_VALUE,@F,2.25", "@F", "2.250000"},
        {"SET_VALUE,@S,ABC", "@S", "ABC"},
        {"SET_VALUE,@S,%T", "@S", "shared"},
        {"SET_INT_VALUE,count,1", "count", ""},
        {"SET_INT_VALUE,@count.2,1", "@count", "1"},
        {"PLUS_OF_STRING,AB,%T,@S", "@S", "ABshared"},
        {"RIGHT_STRING,ABCDE,2,@S", "@S", "DE"},
        {"LEFT_STRING,ABC,3,@S", "@S", "ABC"},
        {"LEFT_STRING,ABC,-1,@S", "@S", ""},
        {"LEFT_STRING,ABC,4,@S", "", ""},
        {"RIGHT_STRING,ABC,4,@S", "", ""},
        {"MID_STRING,ABCDE,1,0,@S", "@S", "BCDE"},
        {"MID_STRING,ABCDE,1,4,@S", "@S", "BCDE"},
        {"MID_STRING,ABCDE,5,0,@S", "@S", ""},
        {"MID_STRING,ABCDE,-3,2,@S", "@S", "AB"},
        {"MID_STRING,ABCDE,1,-2,@S", "@S", ""},
        {"MID_STRING,ABCDE,2,4,@S", "", ""},
        {"MID_STRING,ABCDE,6,0,@S", "", ""},
        // Positions count the bytes of the system code page (two for each of these characters);
        // a character cut by the range is left out whole.
        {"LEFT_STRING,東京AB,2,@S", "@S", "東"},
        {"LEFT_STRING,東京AB,3,@S", "@S", "東"},
        {"LEFT_STRING,東京AB,6,@S", "@S", "東京AB"},
        {"LEFT_STRING,東京AB,7,@S", "", ""},
        {"RIGHT_STRING,東京AB,3,@S", "@S", "AB"},
        {"RIGHT_STRING,東京AB,4,@S", "@S", "京AB"},
        {"MID_STRING,東京AB,2,2,@S", "@S", "京"},
        {"MID_STRING,東京AB,2,0,@S", "@S", "京AB"},
        {"MID_STRING,東京AB,1,4,@S", "@S", "京A"},
        {"MID_STRING,東京AB,4,3,@S", "", ""},
        {"GET_INT_RND,7,3,@I", "@I", "3"},
        {"GET_INT_RND,5,5,@I", "@I", "5"},
    };
    w->GetParameters().SetString("%T", "shared");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // Reset for each case, so that a string left by the case before cannot pass for this one's
        // result.
        w->GetParameters().SetString("@S", "before");
        // The snapshot is taken only for a case that must fail; it joins the integer, float and
        // string results so that one comparison shows that none was touched.
        const std::string before = *k.variable ? "" : Value(w, "@Q") + "|" + Value(w, "@F") + "|" + Value(w, "@S");
        const bool done = Execute(w, k.line);
        EXPECT_EQ(done, *k.variable != '\0');
        if (done) EXPECT_EQ(Value(w, k.variable), k.value);
        else EXPECT_EQ(Value(w, "@Q") + "|" + Value(w, "@F") + "|" + Value(w, "@S"), before);  // nothing written
    }
    // A random integer stays within its bounds.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Execute(w, "GET_INT_RND,1,3,@I"));
        const int value = w->GetParameters().GetInt("@I");
        EXPECT_TRUE(value >= 1 && value <= 3) << value;
    }
}

TEST_F(ScriptTest, ConditionCommandsSetTheConditionFlag) {
    CGLInstructionListMan* w = AddWorker();
    Add(new Marker("LEFT", -2.0f, 0.0f));
    Add(new Marker("RIGHT", 2.0f, 0.0f));
    Add(new Marker("FAR", 5.0f, 0.0f));
    w->GetParameters().SetInt("@A", 5);
    w->GetParameters().SetString("@T", "true");
    w->GetParameters().SetBool("@Y", 1);
    w->GetParameters().SetString("@S", "AB");
    // The same pattern as a literal and through a variable must give the same answer, which the
    // two A|AB cases check.
    w->GetParameters().SetString("@P", "A|AB");
    struct Case {
        const char* line;
        int flag;
    };
    // Numbers are compared as integers, so 5 equals 5.9. The text "true" is not a set boolean. A
    // pattern must cover the whole text with the first alternative that fits: for "AB", "AB|A"
    // matches and "A|AB" does not. A malformed pattern is no match, not a failed command. For
    // IS_CLOSE equal distances count as close, as with LEFT and RIGHT, both 2 away.
    const Case cases[] = {
        {"SET,@Y", 1},
        {"SET,@T", 0},
        {"NOT,@T", 1},
        {"EQUAL,@A,5", 1},
        {"NOT_EQUAL,@A,5", 0},
        {"LESS_THAN,@A,6", 1},
        {"LESS_THAN_OR_EQUAL,@A,5", 1},
        {"GREATER_THAN,@A,5", 0},
        {"GREATER_THAN_OR_EQUAL,@A,5", 1},
        {"EQUAL,@A,5.9", 1},
        {"STRING_EQUAL,@S,AB", 1},
        {"STRING_NOT_EQUAL,@S,AB", 0},
        {"STRING_LESS_THAN,A10,A9", 1},
        {"STRING_LESS_THAN,啊,中", 1},  // in the system code page's bytes, not those of UTF-8
        {"STRING_GREATER_THAN,啊,中", 0},
        {"STRING_LESS_THAN_OR_EQUAL,AB,AB", 1},
        {"STRING_GREATER_THAN,a,B", 1},
        {"STRING_GREATER_THAN_OR_EQUAL,A,AB", 0},
        {"STRING_REGEX_EQUAL,@S,AB|A", 1},
        {"STRING_REGEX_EQUAL,@S,A|AB", 0},
        {"STRING_REGEX_EQUAL,@S,@P", 0},
        {"STRING_REGEX_EQUAL,@S,(AB", 0},
        {"STRING_REGEX_EQUAL,ABC,AB.*", 1},
        {"STRING_REGEX_EQUAL,XABC,AB.*", 0},
        {"STRING_REGEX_EQUAL,ABC,B", 0},
        {"IS_CLOSE,LEFT,RIGHT,INPOS,OUTPOS", 1},  // the worker stands midway
        {"IS_CLOSE,FAR,RIGHT,INPOS,INPOS", 0},
        {"IS_CLOSE,RIGHT,FAR,INPOS,INPOS", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // The flag starts at the opposite of the expected value, so a command that leaves it alone
        // fails its case.
        w->SetConditionFlag(!k.flag);
        ASSERT_TRUE(Execute(w, k.line));
        EXPECT_EQ(w->GetConditionFlag(), k.flag);
    }
    // A missing device fails the command.
    EXPECT_FALSE(Execute(w, "IS_CLOSE,LEFT,NOPE,INPOS,INPOS"));
}

TEST_F(ScriptTest, APatternThatExhaustsTheMatcherIsNoMatchAndLeavesOneEventLine) {
    CGLInstructionListMan* w = AddWorker();
    // The text has no b or c for the pattern to end on, so the matcher is driven through the many
    // ways of splitting a run of a's into "a" and "aa".
    w->GetParameters().SetString("@S", std::string(40000, 'a').c_str());
    w->GetParameters().SetString("@P", "(a|aa)*[bc]");
    // Set first, so that the 0 below must have been written by the command.
    w->SetConditionFlag(1);
    ASSERT_TRUE(Execute(w, "STRING_REGEX_EQUAL,@S,@P"));
    EXPECT_EQ(w->GetConditionFlag(), 0);
    std::vector<WorkerEvent> events = EventsOfKind("SYSTEM_MSG");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, "E");
    EXPECT_NE(events[0].text.find("(a|aa)*[bc]"), std::string::npos);
}

// ---- Variables across workers -----------------------------------------------------------------

TEST_F(ScriptTest, PercentResultsAreSharedByTheWorkersAndAtResultsAreNot) {
    CGLInstructionListMan* first = AddWorker("W1");
    CGLInstructionListMan* second = AddWorker("W2");
    ASSERT_TRUE(Execute(first, "SET_INT_VALUE,%X,5"));
    ASSERT_TRUE(Execute(first, "SET_INT_VALUE,@X,6"));
    EXPECT_EQ(Value(second, "%X"), "5");
    EXPECT_EQ(Value(second, "@X"), "");
    auto* list = new CStringListObject;
    // Objects differ from values here: even under a % name the list is found by the worker that
    // stored it and by no other.
    EXPECT_EQ(first->SetVariableObject("%L", list), 1);
    EXPECT_EQ(first->GetParameters().GetObject("%L"), list);
    EXPECT_EQ(second->GetParameters().GetObject("%L"), nullptr);
}

// ---- Targets ----------------------------------------------------------------------------------

TEST_F(ScriptTest, ALiftTargetTakesItsFloorFromTheFirstDigitOfTheFloorText) {
    auto* lift = new CGLLifter;
    lift->SetDeviceNameEx("LIFTER_1", FALSE);
    // The lift's own floor differs from both cases, so the target floor can only have come from
    // the instruction's text.
    lift->SetFloor(3);
    Add(lift);
    Add(new Marker("S", 1.0f, 1.0f));
    struct Case {
        // Texts count floors from 1 and the worker's index from 0. "2F" gives index 1, where the
        // worker already stands. "12F" gives its first digit 1, index 0, so a floor change has to
        // come first.
        const char* floor;
        bool walks;  // false: the stairway walk to floor index 0 comes first
    };
    for (const Case& k : {Case{"2F", true}, Case{"12F", false}}) {
        SCOPED_TRACE(k.floor);
        CGLInstructionListMan* w = AddWorker(k.walks ? "WA" : "WB");
        w->SetFloor(1);
        AddFloorWay(w, "S", "2", "1");
        CMessage* instruction = Queue(w, "GOTO", {{"Device", "LIFTER_1"}, {"Floor", k.floor}});
        w->DispatchNextInstruction(0.5f);
        if (k.walks) {
            EXPECT_EQ(w->m_strTargetName, "LIFTER_1");
            EXPECT_EQ(w->m_strCommandArg4, "00-00-00");  // an empty location
            EXPECT_EQ(w->m_nState, 2);
            EXPECT_TRUE(w->GetInstructions().IsEmpty());
        } else {
            ASSERT_EQ(QueuedKeywords(w), (std::vector<std::string>{"GOTO_FLOOR_THROUGH_STAIRWAY", "GOTO"}));
            EXPECT_EQ(static_cast<CMessage*>(w->GetInstructions().GetHead())->GetInt("Floor"), 1);
            // The same message object goes back behind the stairway walk, not a copy, so it is
            // resolved again once the worker has changed floors.
            EXPECT_EQ(w->GetInstructions().GetTail(), instruction);
        }
        EXPECT_TRUE(boxes.empty());
    }
}

TEST_F(ScriptTest, TheCarriedLoadIsTheLoadInHandFirst) {
    CGLInstructionListMan* w = AddWorker();
    EXPECT_EQ(w->GetCarriedLoad(), nullptr);
    auto* load = Add(new Marker("LOAD", 0.0f, 0.0f));
    w->TakeIntoHand(load, 0);
    EXPECT_EQ(w->GetCarriedLoad(), load);
}

}  // namespace
