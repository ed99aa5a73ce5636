// korvex-run with a model that holds an instruction-list worker: the model opens, the worker runs
// its queue, and the model is saved again with the rest of the queue and the variables.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/LabelInfoOfOneHome.h"
#include "worker/GLInstructionListMan.h"

namespace {

// A straight conveyor of 2 m centred at (5, 0, 0).
CGLConveyer* AddConveyor(CKorvexDoc& doc) {
    auto* conveyor = new CGLConveyer(5.0f, 0.0f, 0.0f, "CONVEYER_00001", 1, &doc);
    // Centred at x = 5, the 2 m reach from the input at x = 4 to the output at x = 6. The
    // distances in the tests below are worked out from these two ends.
    conveyor->SetLength(2.0f);
    doc.AddElement(conveyor, TRUE);
    return conveyor;
}

// A worker at (x, 0, 0) heading along +x with one instruction for that conveyor.
CGLInstructionListMan* AddWorkerFacingTheConveyor(CKorvexDoc& doc, float x, const char* name, int number,
                                                  const char* keyword) {
    auto* worker = new CGLInstructionListMan(x, 0.0f, 0.0f, name, number, &doc);
    worker->SetYRotation(90.0f);
    auto* instruction = new CMessage;
    instruction->SetCommand(keyword);
    instruction->SetString("Device", "CONVEYER_00001");
    // The message stays at the head of the queue, where tests that need more arguments fetch it
    // again and add them before saving.
    worker->GetInstructions().AddTail(instruction);
    doc.AddElement(worker, TRUE);
    return worker;
}

// The conveyor feeding a part sink, and a worker at (-0.46, 0, 0) facing it that holds a 1 m
// pallet and has the one instruction for the conveyor.
CGLInstructionListMan* AddDeliveringWorker(CKorvexDoc& doc, const char* keyword) {
    CGLConveyer* conveyor = AddConveyor(doc);
    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00002", FALSE);
    sink->SetElementNumberOnly(2);
    // Placed at x = 6, the output end of the conveyor.
    sink->SetPosition(6.0f, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    // Without this link the conveyor would have no next device and the pallet would stop at its
    // end.
    ConnectElements(conveyor, sink, 0, 0, 0);
    CGLInstructionListMan* worker =
        AddWorkerFacingTheConveyor(doc, -0.46f, "INSTRUCTION_LIST_MAN_00003", 3, keyword);
    auto* pallet = new CGLPallet;
    pallet->SetDeviceNameEx("PALLET_00004", FALSE);
    pallet->SetElementNumberOnly(4);
    pallet->SetDocument(&doc);
    pallet->SetLength(1.0f);
    pallet->SetWidth(1.0f);
    // The pallet becomes an element of the document before the worker takes it, so the tests can
    // find it by name whether it is in the hand, on the conveyor or elsewhere.
    doc.AddElement(pallet, TRUE);
    worker->TakeIntoHand(pallet, 1);
    // The highest element number used above: conveyor 1, sink 2, worker 3, pallet 4.
    doc.SetRunningNumber(4);
    return worker;
}

}  // namespace

TEST(KorvexRunWorker, AModelWithAWorkerRunsAndIsSavedAgain) {
    ScratchDir dir;
    {
        // The document is built and closed in a scope of its own. The saved file is all that
        // passes from here to the host program, and a second file brings the result back, so the
        // checks below cover saving and loading as well as the run.
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, "INSTRUCTION_LIST_MAN_00001", 1, &doc);
        // A walk of 38 m at 1.1 m/s outlasts the run; the wait behind it stays queued.
        auto* walk = new CMessage;
        walk->SetCommand("GOTO_POS");
        walk->SetString("XPos", "1");
        walk->SetString("ZPos", "40");
        worker->GetInstructions().AddTail(walk);
        auto* instruction = new CMessage;
        instruction->SetCommand("WAIT");
        instruction->SetString("Time", "2.5");
        worker->GetInstructions().AddTail(instruction);
        // A script variable that no instruction touches; it has to come through both saves
        // unchanged.
        worker->GetParameters().SetInt("@count", 3);
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("worker.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    RunHostProgram(dir, dir.file("worker.emu") + " --step 0.05 --seconds 10 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00001"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetParameters().GetInt("@count"), 3);
    // The walk left the queue when the worker started it, so one instruction remains although the
    // walk is not finished. Its Time of 2.5 identifies it as the wait.
    ASSERT_EQ(worker->GetInstructions().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(worker->GetInstructions().GetHead())->GetString("Time"), "2.5");
    // Ten seconds at 1.1 m/s from z = 2 give z = 13, well short of the target at 40.
    EXPECT_NEAR(worker->GetZ(), 2.0f + 1.1f * 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(worker->GetX(), 1.0f);
    after.OnCloseDocument();
}

TEST(KorvexRunWorker, AWorkerWalksToAConveyorsOutputTurnsAndIsSavedThere) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* conveyor = new CGLConveyer(5.0f, 0.0f, 0.0f, "CONVEYER_00001", 1, &doc);
        conveyor->SetLength(2.0f);
        doc.AddElement(conveyor, TRUE);
        // From x = -0.44 to the stop at 6.16 is 6.6 m, which is 6 s at 1.1 m/s and a whole number
        // of quarter-second steps.
        auto* worker = new CGLInstructionListMan(-0.44f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00002", 2, &doc);
        worker->SetYRotation(90.0f);
        auto* walk = new CMessage;
        walk->SetCommand("GOTO_AND_TURN");
        walk->SetString("Device", "CONVEYER_00001");
        worker->GetInstructions().AddTail(walk);
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(2);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("walk.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    // Six seconds of walking and two of turning fill the eight seconds exactly. A slower walk or
    // turn, or one step lost between them, would leave the worker short of the final heading or
    // still busy.
    RunHostProgram(dir, dir.file("walk.emu") + " --step 0.25 --seconds 8 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00002"));
    ASSERT_NE(worker, nullptr);
    // 6.6 m at 1.1 m/s to 0.16 m beyond the output, then half a turn at 90 degrees a second.
    EXPECT_NEAR(worker->GetX(), 6.16f, 1e-4f);
    EXPECT_NEAR(worker->GetZ(), 0.0f, 1e-4f);
    // The worker walked in along +x at 90 degrees and has turned round to face back at the
    // conveyor's output.
    EXPECT_FLOAT_EQ(worker->GetYRotation(), -90.0f);
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    EXPECT_EQ(worker->m_nState, 0);
    after.OnCloseDocument();
}

TEST(KorvexRunWorker, AWalkingWorkerSavedInItsReachGoesOnToTransferReturnAndEnd) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00003", 3, &doc);
        // The worker is put straight into the middle of an instruction: state 3 is the reach, and
        // the queue is empty, so after the return there is nothing left to start and it goes idle.
        worker->m_nState = 3;
        worker->m_strCommand = "T";
        // Both joints need the same time from rest: 150 to 180 is 30 degrees at 60 a second, and
        // -70 to -20 is 50 degrees at 100 a second, 0.5 s each.
        worker->m_fArmTargetA = 180.0f;
        worker->m_fArmTargetB = -20.0f;
        worker->m_fArmSpeedA = 60.0f;
        worker->m_fArmSpeedB = 100.0f;
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(3);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("reach.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // The current arms start at rest (150, -70): 0.5 s to reach, the transfer, 0.5 s back.
    struct Case {
        const char* seconds;
        int state;
    };
    // State 3 is the reach, 5 the return and 0 idle. At 0.45 s one step of the reach is still to
    // come; at 0.5 s the reach has ended and the transfer is done in that same step, so the return
    // is already the saved state; at 1.0 s the arms are back.
    for (const Case& k : {Case{"0.45", 3}, Case{"0.5", 5}, Case{"1.0", 0}}) {
        SCOPED_TRACE(k.seconds);
        int status = -1;
        // Each case starts again from reach.emu and overwrites after.emu, so the times are counted
        // from the same beginning and not from the previous case.
        RunHostProgram(dir,
                       dir.file("reach.emu") + " --step 0.05 --seconds " + k.seconds + " --save " + dir.file("after.emu"),
                       status);
        ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->m_nState, k.state);
        after.OnCloseDocument();
    }
}

TEST(KorvexRunWorker, AWorkerScriptComputesItsVariablesAndSkipsAnUnknownLine) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00003", 3, &doc);
        // The loop counts @N down while it is greater than 2: 6, 5, 4, 3, 2, then the condition
        // fails and the script goes on behind ENDFOR. FOO stands before the last line on purpose
        // of the check: @T is set only if the script survives the unknown word.
        for (const char* line : {"SET_INT_VALUE,@N,6", "FOR", "GREATER_THAN,@N,2", "DO", "DECREMENT,@N", "ENDFOR",
                                 "DIVIDE_INTEGER,17,-5,@Q,@R", "RIGHT_STRING,ABCDE,2,@S", "FOO", "SET_VALUE,@T,done"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
            if (!m) {  // a word the definitions do not know is queued as it stands
                m = std::make_unique<CMessage>();
                m->SetCommand(line);
            }
            worker->GetInstructions().AddTail(m.release());
        }
        // An object held under a variable name, beside the plain text values. The script does not
        // use it; it shows that a variable of this kind is saved and loaded with its class.
        auto* texts = new CStringListObject;
        texts->m_texts.AddTail("a");
        worker->GetParameters().SetObject("@L", texts);
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(3);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("script.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("script.emu") + " --step 0.05 --seconds 1 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // Counts the error lines, stepping one character past each hit so the search moves on. Exactly
    // one is expected, which also shows that the loop, the division and the string command raised
    // none.
    size_t errors = 0;
    for (size_t at = out.find("Command error ["); at != std::string::npos; at = out.find("Command error [", at + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << out;
    EXPECT_NE(out.find("Command error [FOO]."), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
    ASSERT_NE(worker, nullptr);
    CParametersOfILM& store = worker->GetParameters();
    // Four decrements take 6 to 2, the first value that is not greater than 2.
    EXPECT_EQ(store.GetValue("@N"), "2");
    // The division rounds towards zero: 17 / -5 gives -3 with the remainder 2, since -3 * -5 + 2 =
    // 17. Rounding down would give -4 and -3 instead.
    EXPECT_EQ(store.GetValue("@Q"), "-3");
    EXPECT_EQ(store.GetValue("@R"), "2");
    // The last two characters of ABCDE.
    EXPECT_EQ(store.GetValue("@S"), "DE");
    EXPECT_EQ(store.GetValue("@T"), "done");
    EXPECT_EQ(store.IsObject("@L"), 1);
    // The cast checks the class after loading, since IsObject tells just that the value is an
    // object.
    EXPECT_NE(DynamicDownCast<CStringListObject>(store.GetObject("@L")), nullptr);
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    after.OnCloseDocument();
}

TEST(KorvexRunWorker, AWorkerDeliversItsPalletOntoAConveyorThatFeedsASink) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        AddDeliveringWorker(doc, "DELIVER");
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("deliver.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // A walk of 3.3 m to (2.84, 0) in 3.0 s, then the reach of 0.5 s hands the pallet over.
    struct Case {
        const char* seconds;
        bool inHand;
    };
    // The handover is due at 3.5 s. With steps of 0.2 s no step ends there, so the two cases are
    // the neighbouring step ends: 17 steps make 3.4 s and 18 make 3.6 s.
    for (const Case& k : {Case{"3.4", true}, Case{"3.6", false}}) {
        SCOPED_TRACE(k.seconds);
        int status = -1;
        RunHostProgram(dir,
                       dir.file("deliver.emu") + " --step 0.2 --seconds " + k.seconds + " --save " +
                           dir.file("after.emu"),
                       status);
        ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
        ASSERT_NE(worker, nullptr);
        // The same position is expected in both cases: the walk is over before the first one, and
        // what separates them is the reach.
        EXPECT_NEAR(worker->GetX(), 2.84f, 1e-3f);
        CGLElement* pallet = after.FindElementByName("PALLET_00004");
        ASSERT_NE(pallet, nullptr);
        // Comparing the two truth values lets one line check both cases. The hand and the conveyor
        // swap together, so at neither time is the pallet held by both or by none.
        EXPECT_EQ(worker->GetLoad() == pallet, k.inHand);
        EXPECT_EQ(pallet->GetParent() == after.FindElementByName("CONVEYER_00001"), !k.inHand);
        after.OnCloseDocument();
    }

    int status = -1;
    // The same model once more, now long enough for the pallet to run along the conveyor into the
    // sink.
    const std::string out = RunHostProgram(
        dir, dir.file("deliver.emu") + " --step 0.2 --seconds 20 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    int arrivals = 0;
    // The commas on both sides tie the match to the event and device fields, so the sink's name
    // elsewhere in the output is not counted.
    for (size_t at = out.find(",ARRIVE,PART_SINK_00002,"); at != std::string::npos;
         at = out.find(",ARRIVE,PART_SINK_00002,", at + 1))
        ++arrivals;
    EXPECT_EQ(arrivals, 1) << out;
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->m_nState, 0);
    EXPECT_EQ(worker->GetLoad(), nullptr);
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    after.OnCloseDocument();
}

TEST(KorvexRunWorker, ATimeLogDeliveryWaitsInsteadOfMovingAndLogsItsLineWhenTheWaitEnds) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        // The helper sets the device; the wait and the text of the log line are added to the same
        // message before the model is saved.
        CGLInstructionListMan* worker = AddDeliveringWorker(doc, "DELIVER_WITH_TIME_LOG");
        auto* instruction = static_cast<CMessage*>(worker->GetInstructions().GetHead());
        instruction->SetString("Time", "2.5");
        instruction->SetString("LogNum", "N1");
        instruction->SetString("LogMes", "put");
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("timelog.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("timelog.emu") + " --step 0.25 --seconds 6 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // A walk of 3.3 m in 3.0 s, no reach, the wait of 2.5 s: the line is dated 5.5 s into the run.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find(",MAN_CMD,") != std::string::npos) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << out;
    // The clock field shows whole seconds, so 5.5 s appears as 05. The day number is the finer
    // check: 5.5 / 86400 rounds to 0.000064, while one step earlier, at 5.25 s, it would be
    // 0.000061.
    const std::string expected =
        FormatString("01/01/1998 00:00:05,%.6f,MAN_CMD,INSTRUCTION_LIST_MAN_00003,N1,put,", 35796.0 + 5.5 / 86400.0)
            .str();
    EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
    ASSERT_NE(worker, nullptr);
    EXPECT_NEAR(worker->GetX(), 2.84f, 1e-3f);
    EXPECT_NEAR(worker->GetZ(), 0.0f, 1e-3f);
    // With a time given, the delivery is a wait and not a reach, so the fork is still at zero
    // although the pallet has changed hands.
    EXPECT_FLOAT_EQ(worker->m_fForkReach, 0.0f);
    EXPECT_FLOAT_EQ(worker->m_fArmAngle[6], 150.0f);  // the arms never moved
    EXPECT_EQ(worker->m_nState, 0);
    EXPECT_EQ(worker->GetLoad(), nullptr);
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    CGLElement* pallet = after.FindElementByName("PALLET_00004");
    ASSERT_NE(pallet, nullptr);
    // Half a second after the handover the pallet is still on its way along the conveyor and has
    // not reached the sink.
    EXPECT_EQ(pallet->GetParent(), after.FindElementByName("CONVEYER_00001"));
    after.OnCloseDocument();
}

TEST(KorvexRunWorker, AWorkerReadsTheIdOfItsPalletAndStampsNewCodesOnItInTwoSubSteps) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00004", 4, &doc);
        doc.AddElement(worker, TRUE);
        auto* pallet = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, "PALLET_OF_BARA_00005", 5, &doc, worker);
        // The three old codes differ from the new ones, so each of them shows whether the stamping
        // has taken place.
        pallet->SetBarcode("PB");
        pallet->SetShiwakeCode("S0");
        pallet->SetDestination("D0");
        doc.AddElement(pallet, TRUE);
        worker->TakeIntoHand(pallet, 1);
        // The order matters: the id is read before the barcode is replaced, so @p has to keep the
        // old one.
        for (const char* line : {"GET_PALLET_ID,@p", "SET_CODE_INFO_TO_CHILD,NEW,S1,D1"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
            ASSERT_NE(m, nullptr) << line;
            worker->GetInstructions().AddTail(m.release());
        }
        doc.SetRunningNumber(5);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("codes.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    struct Case {
        const char* seconds;
        const char* barcode, *shiwake, *destination;
    };
    // Reading the id ends the first sub-step; the codes follow in the second.
    for (const Case& k : {Case{"0.05", "PB", "S0", "D0"}, Case{"0.1", "NEW", "S1", "D1"}}) {
        SCOPED_TRACE(k.seconds);
        int status = -1;
        RunHostProgram(dir,
                       dir.file("codes.emu") + " --step 0.05 --seconds " + k.seconds + " --save " + dir.file("after.emu"),
                       status);
        ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
        EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);
        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00004"));
        ASSERT_NE(worker, nullptr);
        // The same value in both cases: @p holds the barcode as it was read and does not follow
        // the later change to NEW.
        EXPECT_EQ(worker->GetParameters().GetValue("@p"), "PB");
        auto* pallet = DynamicDownCast<CGLPalletOfBara>(after.FindElementByName("PALLET_OF_BARA_00005"));
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet->GetBarcode(), k.barcode);
        EXPECT_EQ(pallet->GetShiwakeCode(), k.shiwake);
        EXPECT_EQ(pallet->GetDestination(), k.destination);
        after.OnCloseDocument();
    }
}

TEST(KorvexRunWorker, AHostQueryWithoutItsManagerIsOneCommandErrorAndTheScriptGoesOnInTheNextSubStep) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00001", 1, &doc);
        // The model holds nothing but this worker, so no manager called NONE can be found. The
        // wait of zero seconds behind the query serves as a marker: its log line appears only if
        // the script went on.
        for (const char* line : {"QUERY_PICKING_INFO,NONE,@n,@d,@l,@p,@s", "WAIT,0,E,after"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
            ASSERT_NE(m, nullptr) << line;
            worker->GetInstructions().AddTail(m.release());
        }
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("query.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("query.emu") + " --step 0.25 --seconds 2", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    // One error line, then the wait's time-log line (the wait started in a later sub-step: the
    // worker's own tests show which), and the run lasts its two seconds.
    auto count = [&](const std::string& text) {
        size_t n = 0;
        for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Command error ["), 1u) << out;
    EXPECT_EQ(count(",MAN_CMD,"), 1u) << out;
    const size_t error = out.find(",CMD_UNDEFINED,INSTRUCTION_LIST_MAN_00001,Command error [QUERY_PICKING_INFO].");
    // The line break belongs to the pattern, so nothing may follow the last field.
    const size_t after = out.find(",MAN_CMD,INSTRUCTION_LIST_MAN_00001,E,after,,0.000000\n");
    ASSERT_NE(error, std::string::npos) << out;
    ASSERT_NE(after, std::string::npos) << out;
    // Positions in the output stand for the order of events: the error is written first, then the
    // line of the wait.
    EXPECT_LT(error, after);
    // The error does not cut the run short; the full time is simulated.
    EXPECT_NE(out.find("korvex-run: 2.000 simulated seconds"), std::string::npos) << out;
    const std::string err = ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(err.find("stopped the run"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);
}

TEST(KorvexRunWorker, ARaisedHandAndALoggedWaitWriteOneLineWhenTheHandIsDownAgain) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00004", 4, &doc);
        auto* raise = new CMessage;
        // Raising the hand writes no line of its own kind. The one line expected below comes from
        // the wait queued behind it.
        raise->SetCommand("RAISE_HAND");
        raise->SetString("which", "Right");
        worker->GetInstructions().AddTail(raise);
        auto* wait = new CMessage;
        wait->SetCommand("WAIT");
        wait->SetString("Seconds", "0");
        wait->SetString("LogNum", "E");
        wait->SetString("LogMes", "up");
        worker->GetInstructions().AddTail(wait);
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(4);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("hand.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    // The hand needs 3 s in all, so five seconds leave room for the wait and its line.
    const std::string out = RunHostProgram(dir, dir.file("hand.emu") + " --step 0.25 --seconds 5", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("MAN_CMD") != std::string::npos) lines.push_back(line);
    // One line shows both that the raised hand is not logged and that the wait is logged once.
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_NE(lines[0].find("E,up,,0.000000"), std::string::npos) << lines[0];
    // Stamped when the hand is down again: 1.5 s up and 1.5 s down.
    EXPECT_NE(lines[0].find(" 00:00:03,"), std::string::npos) << lines[0];
}

TEST(KorvexRunWorker, AScriptBuildsALabelListWhoseRecordsAreSavedWithTheWorker) {
    ScratchDir dir;
    {
        CHeadlessUiHost host;
        ScopedUiHost scoped(host);
        CKorvexDoc doc;
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "INSTRUCTION_LIST_MAN_00001", 1, &doc);
        // The same record is added twice under one name. The list does not merge duplicates, so
        // its count, stored in @n, is 2.
        for (const char* line : {"NEW_LABEL_INFO_LIST,@L", "NEW_LABEL_INFO_OF_ONE_HOME,@H",
                                 "ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST,@L,@H",
                                 "ADD_LABEL_INFO_OF_ONE_HOME_TO_LABEL_INFO_LIST,@L,@H", "GET_LIST_COUNT,@L,@n"}) {
            std::unique_ptr<CMessage> m = CreateMessageFromCommandLine(worker, line);
            ASSERT_NE(m, nullptr) << line;
            worker->GetInstructions().AddTail(m.release());
        }
        doc.AddElement(worker, TRUE);
        doc.SetRunningNumber(1);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("labels.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("labels.emu") + " --step 0.25 --seconds 5 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // A command error would be logged with the worker's name, as in the query test above, so this
    // also shows that the five lines were understood.
    EXPECT_EQ(out.find(",INSTRUCTION_LIST_MAN_00001,"), std::string::npos) << out;  // no event
    EXPECT_EQ(ReadBytes(dir.file("err.txt")).find("DEVICE ERROR"), std::string::npos);

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00001"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->GetParameters().GetValue("@n"), "2");
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    auto* list = DynamicDownCast<CObListObject>(worker->GetParameters().GetObject("@L"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_objects.GetCount(), 2);
    // The entries have to come back as label records, not merely in the right number.
    for (CObject* o : list->m_objects) EXPECT_NE(DynamicDownCast<CLabelInfoOfOneHome>(o), nullptr);
    // Adding the record to the list did not take it away from its variable; @H is still there
    // after loading.
    EXPECT_NE(DynamicDownCast<CLabelInfoOfOneHome>(worker->GetParameters().GetObject("@H")), nullptr);
    after.OnCloseDocument();
}

namespace {

// A 2 m conveyor centred at (5, 0, 0) without a next device, its 1 m pallet "Q" resting at its
// end, and a worker at (-0.46, 0, 0) facing it that holds the 1 m pallet "P" and has the one
// instruction for the conveyor.
void SaveFullConveyorModel(const std::string& file, const char* keyword,
                           std::initializer_list<std::pair<const char*, const char*>> args) {
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    CGLConveyer* conveyor = AddConveyor(doc);
    CGLInstructionListMan* worker = AddWorkerFacingTheConveyor(doc, -0.46f, "INSTRUCTION_LIST_MAN_00003", 3, keyword);
    auto* instruction = static_cast<CMessage*>(worker->GetInstructions().GetHead());
    // With DELIVER the list is empty and the message keeps the device alone; the selection adds
    // its level and barcode here.
    for (const auto& [name, value] : args) instruction->SetString(name, value);
    // Numbering goes on after the worker's 3, so Q becomes 4 and P becomes 5. Number 2 stays
    // unused, as this model has no sink.
    int number = 3;
    auto addPallet = [&](const char* name, const char* barcode) {
        auto* pallet = new CGLPallet;
        pallet->SetDeviceNameEx(name, FALSE);
        pallet->SetElementNumberOnly(++number);
        pallet->SetDocument(&doc);
        pallet->SetLength(1.0f);
        pallet->SetWidth(1.0f);
        pallet->SetBarcode(barcode);
        doc.AddElement(pallet, TRUE);
        return pallet;
    };
    // Centred 1.5 m along the 2 m conveyor, Q covers the part from 1.0 to 2.0 m. That leaves 1.0 m
    // free, exactly the length of P, which is the limit this model is built for. With no next
    // device Q does not move away.
    ASSERT_EQ(conveyor->InsertLoadAt(addPallet("PALLET_Q", "Q"), 1.5f), 1);
    worker->TakeIntoHand(addPallet("PALLET_P", "P"), 1);
    doc.SetRunningNumber(number);
    ASSERT_TRUE(fw::WriteFileBytes(file, doc.SaveToBytes()));
    doc.OnCloseDocument();
}

}  // namespace

TEST(KorvexRunWorker, APalletAsLongAsTheFreeSpaceWaitsForDeliverButIsDeliveredBySelection) {
    ScratchDir dir;
    SaveFullConveyorModel(dir.file("deliver.emu"), "DELIVER", {});
    int status = -1;
    // The handover would be due at 3.5 s as in the delivery above. Ten seconds show that the
    // worker is really waiting and not just late.
    RunHostProgram(dir, dir.file("deliver.emu") + " --step 0.25 --seconds 10 --save " + dir.file("after.emu"),
                   status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    {
        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
        ASSERT_NE(worker, nullptr);
        // State 4 is the wait at the device: the walk is done, but the conveyor does not take the
        // pallet while the free space is no longer than the pallet itself.
        EXPECT_EQ(worker->m_nState, 4);
        ASSERT_NE(worker->GetLoad(), nullptr);
        EXPECT_EQ(worker->GetLoad()->GetName(), "PALLET_P");
        after.OnCloseDocument();
    }

    // The same geometry with the other command. It picks the pallet in the hand by its barcode and
    // hands it over into the same space that made DELIVER wait.
    SaveFullConveyorModel(dir.file("select.emu"), "DELIVER_SELECTION2", {{"Level", "1"}, {"SelectBarcode", "P"}});
    struct Case {
        const char* seconds;
        bool onConveyor;
        bool idle;
    };
    // The walk ends at 3.0 s, the reach at 3.5 s and the return at 4.0 s. So 3.25 s lies in the
    // middle of the reach, at 3.5 s the pallet is over but the arms are still out, and at 4.0 s
    // the worker is idle.
    for (const Case& k : {Case{"3.25", false, false}, Case{"3.5", true, false}, Case{"4.0", true, true}}) {
        SCOPED_TRACE(k.seconds);
        RunHostProgram(dir,
                       dir.file("select.emu") + " --step 0.25 --seconds " + k.seconds + " --save " +
                           dir.file("after.emu"),
                       status);
        ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
        CKorvexDoc after;
        ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
        auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00003"));
        ASSERT_NE(worker, nullptr);
        CGLElement* conveyor = after.FindElementByName("CONVEYER_00001");
        CGLElement* p = after.FindElementByName("PALLET_P");
        CGLElement* q = after.FindElementByName("PALLET_Q");
        ASSERT_NE(p, nullptr);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(p->GetParent() == conveyor, k.onConveyor);
        if (k.onConveyor) {
            // The conveyor runs along +x and Q rests at its far end, so P has to lie behind it on
            // the input side.
            EXPECT_LT(p->GetX(), q->GetX());
        }
        // Idle means both that the state is 0 and that no instruction is left; joining them in one
        // value lets the same line check the cases where the worker is still busy.
        EXPECT_EQ(worker->m_nState == 0 && worker->GetInstructions().IsEmpty(), k.idle);
        after.OnCloseDocument();
    }
}
