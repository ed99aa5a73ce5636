// The instruction-list worker: its defaults and instruction reset, its model-file record (written
// and read again, and older records assembled from the record table), the loads devices hand it,
// its argument readers and log lines, the floor-change guard, and the document commands that add a
// worker to a job manager and make its position its home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ElementRecordBytes.h"
#include "common/ScratchDir.h"
#include "core/LinkInfo.h"
#include "core/Message.h"
#include "core/doc/PlacementStagger.h"
#include "core/undo/UndoManager.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "wms/ProductAmountInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

// A load of a given height; never stepped.
class TestLoad : public CGLElement {
public:
    // The length of 0.4 decides where the load's front lies on a conveyor, and the height is what
    // a worker's stack grows by.
    TestLoad(const char* name, float height) {
        SetDeviceNameEx(name, FALSE);
        SetDimensions(0.4f, 0.4f, height);
    }
    bool IsSteppable() override { return false; }
    // A value unlike the worker's own answers of 10 and 0, so that a case can tell when the worker
    // passes the question on to the load in its hand.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 0.75f; }
};

// The order of the members matters: they are destroyed from the last to the first, so the document
// goes while its host and the user interface still exist, and scopedUi needs ui to be constructed
// before it.
class WorkerTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // The last element number given out by the helpers. It is raised before use, so the first
    // element of a case gets 1 and no two helpers share a number.
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        // The stagger offsets live outside the document and would carry over from an earlier case;
        // the positions expected after the add command hold only from a fresh start.
        ResetStaggerOffsets();
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // The document is passed to the constructor and the worker is then added to it. Cases use the
    // returned pointer but do not delete it; a worker leaves through RemoveElement or when
    // TearDown closes the document.
    CGLInstructionListMan* AddWorker(const char* name, float x = 0.0f, float z = 0.0f) {
        auto* w = new CGLInstructionListMan(x, 0.0f, z, name, ++number, &doc);
        doc.AddElement(w, TRUE);
        return w;
    }
    // The load's constructor takes no number, so it is set before the document receives the
    // element.
    TestLoad* AddLoad(const char* name, float height = 0.5f) {
        auto* load = new TestLoad(name, height);
        load->SetElementNumberOnly(++number);
        doc.AddElement(load, TRUE);
        return load;
    }
    // Builds an instruction whose arguments are all text, as variables such as "@a" are resolved
    // only when an argument is read. The caller owns the result and must release it before a queue
    // takes it over.
    static std::unique_ptr<CMessage> Instruction(const char* keyword,
                                                 std::initializer_list<std::pair<const char*, const char*>> args) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(keyword);
        for (const auto& [name, value] : args) m->SetString(name, value);
        return m;
    }
};

TEST_F(WorkerTest, APositionalWorkerHasItsDefaults) {
    CGLInstructionListMan* w = AddWorker("W1", 4.0f, 5.0f);
    EXPECT_EQ(std::vector<float>({w->GetLength(), w->GetWidth(), w->GetHeight()}), std::vector<float>({1.3f, 1.2f, 0.3f}));
    EXPECT_EQ(std::vector<float>({w->GetScaleX(), w->GetScaleY(), w->GetScaleZ(), w->GetUserValue2()}),
              std::vector<float>({0.8f, 0.8f, 0.8f, 0.8f}));
    EXPECT_FLOAT_EQ(w->GetSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(w->GetRotationTime(), 1.0f);
    EXPECT_FLOAT_EQ(w->GetForkHeight(), 2.0f);
    EXPECT_FLOAT_EQ(w->GetForkSpeed(), 1.3f);
    EXPECT_FLOAT_EQ(w->GetForkPalletTransferSpeed(), 1.1f);
    EXPECT_EQ(w->m_nExecFlags, 3);
    EXPECT_FLOAT_EQ(w->GetAvoidanceLength(), 0.64f);
    EXPECT_EQ(w->GetSmoothing(), 1);
    EXPECT_FLOAT_EQ(w->GetSmoothingLength(), 1.2f);
    EXPECT_EQ(w->m_str3DSFileName, "man.3ds");
    EXPECT_EQ(w->m_strPickingType, "PALLET");
    EXPECT_EQ(w->GetDataFileName(), ".\\instruction_list_man1.dat");
    // The picking columns start as the identity: each column maps to itself.
    for (int i = 0; i < CGLInstructionListMan::kColumnMapSize; ++i) EXPECT_EQ(w->m_nPickingColumnMap[i], i);
    EXPECT_EQ(std::vector<float>(w->m_fArmAngle, w->m_fArmAngle + 8),
              std::vector<float>({150, -70, 180, -20, 140, -20, 150, -70}));
    EXPECT_EQ(std::vector<float>(w->m_fArmRate, w->m_fArmRate + 4), std::vector<float>({60, 100, -20, 100}));
    EXPECT_FLOAT_EQ(w->GetEntrySpaceMember(), 1.2f);
    EXPECT_EQ(w->GetX(), 4.0f);
    EXPECT_EQ(w->GetZ(), 5.0f);
    EXPECT_EQ(w->GetName(), "W1");
    EXPECT_EQ(w->GetDocument(), &doc);
    EXPECT_EQ(w->GetParameters().GetDocument(), &doc);
    EXPECT_EQ(w->m_nCount, 1);
    EXPECT_FLOAT_EQ(w->m_fArmTargetA, 150.0f);
    EXPECT_FLOAT_EQ(w->m_fArmSpeedA, 15.0f);
    EXPECT_FLOAT_EQ(w->m_fCaseLength, 0.2f);
    EXPECT_FLOAT_EQ(w->m_fBaraHeight, 0.1f);
    // The walk action keeps a speed of its own, which has to agree with the worker's from the
    // start.
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetSpeed(), 1.1f);
    EXPECT_EQ(w->GetGotoAction().GetAgent(), w);
}

TEST_F(WorkerTest, TheEndOfAnInstructionCorrectsForkAndScaleAndClearsItsContext) {
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        float forkHeight, expected;
    };
    // A fork height of 1.5 is raised to 2.0, while 2.5 is left alone: the default acts as a lower
    // bound here, not as a value that is put back each time.
    for (const Case& c : {Case{1.5f, 2.0f}, Case{2.5f, 2.5f}}) {
        w->SetForkHeight(c.forkHeight);
        // Zero and negative values are both replaced by the defaults: speed 0 becomes 1.3,
        // transfer speed -1 becomes 1.1 and scale 0 becomes 0.8. They are set again in each pass
        // because the previous FinishInstruction has corrected them.
        w->SetForkSpeed(0.0f);
        w->SetForkPalletTransferSpeed(-1.0f);
        w->SetScaleY(0.0f);
        w->m_strCommand = "PICKUP";
        w->m_nCount = 4;
        w->m_nExecFlags = 0x40;
        w->m_nState = 4;
        EXPECT_EQ(w->FinishInstruction(), 1);
        EXPECT_FLOAT_EQ(w->GetForkHeight(), c.expected);
        EXPECT_FLOAT_EQ(w->GetForkSpeed(), 1.3f);
        EXPECT_FLOAT_EQ(w->GetForkPalletTransferSpeed(), 1.1f);
        EXPECT_FLOAT_EQ(w->GetScaleY(), 0.8f);
        EXPECT_EQ(w->m_strCommand, "");
        EXPECT_EQ(w->m_nCount, 1);
        // The flags return to 3, the value of a new worker, not to 0.
        EXPECT_EQ(w->m_nExecFlags, 3);
        EXPECT_EQ(w->m_nState, 0);
    }
}

TEST_F(WorkerTest, SpeedPickAndDeliverTimesAreWhatTheGroupCommandsChange) {
    CGLInstructionListMan* w = AddWorker("W1");
    doc.SelectElement(w);
    doc.SetSelectedParameter(11546, 0.7f);
    doc.SetSelectedParameter(11592, 2.5f);
    doc.SetSelectedParameter(11593, 3.5f);
    EXPECT_FLOAT_EQ(w->GetSpeed(), 0.7f);
    // A speed set through the document must reach the walk action too, or the worker would report
    // 0.7 and still walk at 1.1.
    EXPECT_FLOAT_EQ(w->GetGotoAction().GetSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(w->GetPickTime(), 2.5f);
    EXPECT_FLOAT_EQ(w->GetDeliverTime(), 3.5f);
    float value = 0.0f;
    ASSERT_TRUE(doc.GetSelectedParameter(11592, value));
    EXPECT_FLOAT_EQ(value, 2.5f);
}

// ---- Entry space and loads ----------------------------------------------------------------------

TEST_F(WorkerTest, EntrySpaceFollowsKeywordStateHandAndPower) {
    CGLInstructionListMan* w = AddWorker("W1");
    TestLoad* sender = AddLoad("SENDER");
    TestLoad* load = AddLoad("L1");
    // State 4 is the one in which the worker takes loads. With it set, the keyword, the sender and
    // the hand decide the answer.
    w->m_nState = 4;
    w->m_strCommand = "LOAD";
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, load), 10.0f);
    EXPECT_FLOAT_EQ(w->GetEntrySpace(nullptr, load), 0.0f);
    w->m_strCommand = "PICKUP";
    // With a count of 2 the load accepted below does not complete the transfer, so the state stays
    // 4 for the questions that follow.
    w->m_nCount = 2;
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, load), 10.0f);
    ASSERT_TRUE(w->AcceptLoad(load));
    EXPECT_EQ(w->GetLoad(), load);
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, nullptr), 0.75f);  // the entry space of the load in hand
    w->m_strCommand = "LOAD";
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, nullptr), 0.0f);
    w->m_strCommand = "DELIVER";
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, nullptr), 0.0f);
    // PICKUP is restored first, so that the state alone explains the 0. In the same way the state
    // goes back to 4 before the power is switched off.
    w->m_strCommand = "PICKUP";
    w->m_nState = 3;
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, nullptr), 0.0f);
    w->m_nState = 4;
    w->SetPower(0);
    EXPECT_FLOAT_EQ(w->GetEntrySpace(sender, nullptr), 0.0f);
}

TEST_F(WorkerTest, APalletAtTheEndOfAConveyorIsNoted) {
    CGLInstructionListMan* w = AddWorker("W1");
    auto* conveyor = new CGLConveyer(0, 0, 0, "CONV", ++number, &doc);
    conveyor->SetLength(2.0f);
    doc.AddElement(conveyor, TRUE);
    TestLoad* load = AddLoad("L1");  // 0.4 long
    w->m_strCommand = "PICKUP_FROM_PALLET";
    w->m_nState = 4;
    load->SetX(1.7f);  // its front and a tenth of its length reach 1.94
    // The answer is 0 in all of these calls: the pallet is not taken over, and the question serves
    // only to note whether it has arrived.
    EXPECT_FLOAT_EQ(w->GetEntrySpace(conveyor, load), 0.0f);
    EXPECT_EQ(w->m_bEndOfConveyor, 0);
    EXPECT_FLOAT_EQ(w->GetEntrySpace(load, load), 0.0f);  // no conveyor
    // Half the load is 0.2 and a tenth of it 0.04, so 1.76 + 0.2 + 0.04 just reaches the
    // conveyor's length of 2.0. The call with the load as sender must come before the one with the
    // conveyor, since the flag, once set, would hide that a sender of another kind leaves it at 0.
    load->SetX(1.76f);  // 2.0
    EXPECT_FLOAT_EQ(w->GetEntrySpace(load, load), 0.0f);
    EXPECT_EQ(w->m_bEndOfConveyor, 0);
    EXPECT_FLOAT_EQ(w->GetEntrySpace(conveyor, load), 0.0f);
    EXPECT_EQ(w->m_bEndOfConveyor, 1);
}

TEST_F(WorkerTest, AcceptedLoadsAreCountedAndTheLastOneEndsTheTransfer) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_strCommand = "LOAD";
    w->m_nState = 4;
    w->m_nCount = 5;
    std::vector<TestLoad*> loads;
    for (int i = 0; i < 5; ++i) loads.push_back(AddLoad(("L" + std::to_string(i)).c_str(), 0.25f));

    w->SetPower(0);
    // A refused load must not be counted. If it were, the fourth load accepted below would already
    // complete the count of 5 and change the state.
    EXPECT_FALSE(w->AcceptLoad(loads[0]));
    w->SetPower(1);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(w->AcceptLoad(loads[i]));
        EXPECT_EQ(w->m_nState, 4);
        // A load is placed at the present stack height, which then grows by the load's height: the
        // four stand at 0, 0.25, 0.5 and 0.75.
        EXPECT_FLOAT_EQ(loads[i]->GetY(), 0.25f * i);  // stacked at the stack height
        EXPECT_EQ(loads[i]->GetParent(), w);
    }
    EXPECT_TRUE(host.messages.empty());
    ASSERT_TRUE(w->AcceptLoad(loads[4]));
    // The fifth load meets the count: the state moves on from 4 to 5 and the one log line of the
    // whole transfer is written.
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 1.25f);
    EXPECT_EQ(w->GetChildList()->GetCount(), 5);
    // The list runs from the bottom of the stack upwards. With nothing in the hand, the carried
    // object is its head, the first load.
    EXPECT_EQ(w->GetChildList()->GetHead(), loads[0]);
    EXPECT_EQ(w->GetCarriedObject(), loads[0]);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "W1, C, , LOAD");
}

TEST_F(WorkerTest, ADeletedWorkerTakesItsStackWithItAndLetsGoOfItsHand) {
    doc.SetUndoLimit(0);  // deleted at once, not kept for undo
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_strCommand = "LOAD";
    w->m_nCount = 5;
    TestLoad* stacked = AddLoad("STACKED");
    TestLoad* held = AddLoad("HELD");
    // The state was not set here, and the load is taken all the same: AcceptLoad does not ask for
    // state 4 as GetEntrySpace does.
    ASSERT_TRUE(w->AcceptLoad(stacked));
    ASSERT_TRUE(w->TakeIntoHand(held, 1));
    // The load in the hand comes before the stack when the carried object is looked up.
    EXPECT_EQ(w->GetCarriedObject(), held);
    doc.RemoveElement(w, TRUE);
    // The stacked load is looked up by name because it went with the worker, and its pointer must
    // no longer be used.
    EXPECT_EQ(doc.FindElementByName("STACKED"), nullptr);
    EXPECT_EQ(doc.FindElementByName("HELD"), held);
    // The load that stays in the model must lose its parent, which would otherwise point to the
    // deleted worker.
    EXPECT_EQ(held->GetParent(), nullptr);
}

TEST_F(WorkerTest, AHandHoldsOneLoad) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_strCommand = "PICKUP";
    w->m_nState = 4;
    // A count of 3 leaves room for more, so the refusal of the second load can only come from the
    // occupied hand.
    w->m_nCount = 3;
    TestLoad* a = AddLoad("A");
    TestLoad* b = AddLoad("B");
    ASSERT_TRUE(w->AcceptLoad(a));
    EXPECT_FALSE(w->AcceptLoad(b));
    EXPECT_EQ(w->GetLoad(), a);
    // The refused load neither raises the counter nor gets a parent.
    EXPECT_EQ(w->m_nCounter, 1);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(w->GetCarriedObject(), a);

    // A deleted load leaves the hand.
    doc.RemoveElement(a, TRUE);
    // The worker holds a plain pointer to its load, so the removal has to reach it. With no stack
    // to fall back on, the carried object is null as well.
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(w->GetCarriedObject(), nullptr);
}

// ---- Arguments, variables and log lines ----------------------------------------------------------

TEST_F(WorkerTest, ArgumentsReadLiteralsAndVariables) {
    CGLInstructionListMan* w = AddWorker("W1");
    CGLInstructionListMan* other = AddWorker("W2");
    w->GetParameters().SetInt("@a", 7);
    w->GetParameters().SetInt("@b", 42);
    w->GetParameters().SetString("@v", "true");
    w->GetParameters().SetString("@V", "TRUE");
    w->GetParameters().SetString("@dev", "W2");
    // Written through the worker's own parameters, but the leading "%" sends the value to the set
    // that the document keeps for all workers.
    w->GetParameters().SetFloat("%x", 1.5f);

    // A value made of variables holds several fields parted by dots, and the last argument of the
    // readers picks one. Literal numbers such as "2.5" and "1.5" are not split at their dot.
    auto m = Instruction("X", {{"Time", "2.5"}, {"Count", "@a.@b"}, {"Flag", "@v"}, {"Flag2", "@V"},
                               {"Shared", "%x"}, {"Device", "@dev"}, {"Missing", "@none"}, {"Step", "1.5"}});
    EXPECT_FLOAT_EQ(w->GetArgumentFloat(m.get(), "Time", 0), 2.5f);
    EXPECT_EQ(w->GetArgumentInt(m.get(), "Count", 0), 7);
    EXPECT_EQ(w->GetArgumentInt(m.get(), "Count", 1), 42);
    // "@a.@b" has fields 0 and 1 only; an index past them reads as 0.
    EXPECT_EQ(w->GetArgumentInt(m.get(), "Count", 2), 0);
    // Only upper-case "TRUE" counts as true, so "@v", which holds "true", gives 0 and "@V" gives
    // 1.
    EXPECT_EQ(w->GetArgumentBool(m.get(), "Flag", 0), 0);
    EXPECT_EQ(w->GetArgumentBool(m.get(), "Flag2", 0), 1);
    EXPECT_FLOAT_EQ(w->GetArgumentFloat(m.get(), "Step", 0), 1.5f);
    EXPECT_EQ(w->GetArgumentString(m.get(), "Step", 0), "1.5");
    EXPECT_EQ(w->GetArgumentString(m.get(), "Device", 0), "W2");
    // An unknown variable reads like an absent argument: the result is empty text, not the
    // variable's name.
    EXPECT_EQ(w->GetArgumentString(m.get(), "Missing", 0), "");
    EXPECT_EQ(w->GetArgumentString(m.get(), "Absent", 0), "");
    EXPECT_EQ(w->GetArgumentInt(m.get(), "Absent", 0), 0);
    // A "%" variable written by one worker is read by another; "@" variables are each worker's own.
    EXPECT_FLOAT_EQ(other->GetArgumentFloat(m.get(), "Shared", 0), 1.5f);
    // A number is stored as text with six decimals, which shows when it is read as a string.
    EXPECT_EQ(other->GetArgumentString(m.get(), "Shared", 0), "1.500000");
    EXPECT_EQ(other->GetArgumentInt(m.get(), "Count", 0), 0);
    EXPECT_EQ(doc.GetParametersOfILM()->GetValue("%x"), "1.500000");
    // The worker's own set does not hold the shared variable.
    EXPECT_EQ(w->GetParameters().IsObject("%x"), 0);

    CString name = "unchanged";
    // This reader gives the name of the variable instead of its value, for callers that want to
    // write to it. Field 1 of "@a.@b" is "@b".
    EXPECT_EQ(w->GetVariableArgument(m.get(), "Count", name, 1), 1);
    EXPECT_EQ(name, "@b");
    // A literal is no variable: the result is 0 and the name keeps its former content, so a caller
    // must test the result before using it.
    EXPECT_EQ(w->GetVariableArgument(m.get(), "Time", name, 0), 0);
    EXPECT_EQ(name, "@b");

    EXPECT_EQ(w->FindDeviceByName("W2"), other);
    EXPECT_EQ(w->FindDeviceByName(""), nullptr);
    EXPECT_EQ(GetDotField("a.b.c", 1), "b");
    EXPECT_EQ(GetDotField("a.b.c", 3), "");
}

TEST_F(WorkerTest, LogLinesNameWorkerCommentAndKeyword) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_strCommand = "PICKUP";
    w->LogCurrentInstruction();
    w->LogCurrentInstructionWithText("x", 3);
    w->m_strComment = "note";
    w->LogCurrentInstruction();
    // The fields are name, "C", comment and keyword. An empty comment still takes its place, so
    // the keyword stays the fourth field.
    EXPECT_EQ(host.messages, std::vector<std::string>({"W1, C, , PICKUP", "W1, C, , PICKUP, x, 3", "W1, C, note, PICKUP"}));
    EXPECT_EQ(w->FormatLogPrefix("S", "c"), "W1, S, c, ");
}

TEST(WorkerSplit, LocationAndDeviceSplitAtTheThirdDash) {
    struct Case {
        const char* text;
        const char* location;
        const char* device;
    };
    // Dashes after the third are dropped from the device, so "STOCK-A" becomes "STOCKA". An empty
    // text leaves both outputs untouched, which the preset "keep" makes visible.
    for (const Case& c : {Case{"01-02-03-STOCK-A", "01-02-03", "STOCKA"}, Case{"1-2-3-S", "1-2-3", "S"},
                          Case{"", "keep", "keep"}}) {
        CString location = "keep", device = "keep";
        CGLInstructionListMan::SplitLocationAndDevice(c.text, location, device);
        EXPECT_EQ(location, c.location) << c.text;
        EXPECT_EQ(device, c.device) << c.text;
    }
}

TEST(WorkerProducts, AmountsPickedAndRemainingPerProduct) {
    CGLInstructionListMan w;
    CObList products, picked, out;
    products.AddTail(new CProductAmountInfo("P1", 10));
    products.AddTail(new CProductAmountInfo("P2", 4));
    // P1 is listed twice as picked, and only the first entry counts: the amount is 6, not 9 or 15,
    // and the shortfall is 10 - 6 = 4. P2 was not picked, so its amount is 0 and all 4 are
    // missing.
    picked.AddTail(new CProductAmountInfo("P1", 6));
    picked.AddTail(new CProductAmountInfo("P1", 9));
    w.BuildProductAmountList(products, picked, out);
    ASSERT_EQ(out.GetCount(), 2);
    auto* first = static_cast<CProductAmountInfo*>(out.GetHead());
    auto* second = static_cast<CProductAmountInfo*>(out.GetTail());
    EXPECT_EQ(first->m_strProductCode, "P1");
    EXPECT_EQ(first->m_nAmount, 6);
    EXPECT_EQ(first->m_nShortfall, 4);
    EXPECT_EQ(second->m_nAmount, 0);
    EXPECT_EQ(second->m_nShortfall, 4);
    // The output list holds objects of its own, so the content of all three lists is deleted here.
    for (CObList* list : {&products, &picked, &out})
        for (CObject* o : *list) delete o;
}

TEST_F(WorkerTest, AnotherFloorQueuesAStairwayWalkFirst) {
    CGLInstructionListMan* w = AddWorker("W1");
    // Elements count floors from 0, while instructions count them from 1: the target's floor 1 is
    // floor 2 in the messages below.
    w->SetFloor(0);
    TestLoad* target = AddLoad("TARGET");
    target->SetFloor(1);
    TestLoad* stairway = AddLoad("S");
    stairway->SetFloor(0);

    // Without a way between the floors nothing is queued.
    auto first = Instruction("PICKUP", {{"Device", "TARGET"}});
    // The plain pointer is kept because the same message is handed on: first as the current
    // instruction, later as the tail of the queue.
    CMessage* instruction = first.release();
    w->SetCurrentInstruction(instruction);
    EXPECT_EQ(w->StartFloorChangeIfNeeded(target, instruction), 0);
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    EXPECT_EQ(w->m_bFloorChangeQueued, 0);

    // The way is given from floor 2 to floor 1, yet the worker on floor 1 of that count uses it to
    // go up to 2: one entry serves both directions.
    auto way = Instruction("SET_OTHER_FLOOR_WAY", {{"Device", "S"}, {"FromFloor", "2"}, {"ToFloor", "1"}});
    EXPECT_EQ(w->GetFloorMoveManager().HandleCommand(w, way->GetCommand(), way.get()), 1);
    ASSERT_EQ(w->StartFloorChangeIfNeeded(target, instruction), 1);
    EXPECT_EQ(w->m_bFloorChangeQueued, 1);
    // The interrupted instruction goes back into the queue behind the walk. It must stop being the
    // current one, or the worker would hold the same message twice.
    EXPECT_EQ(w->GetCurrentInstruction(), nullptr);
    ASSERT_EQ(w->GetInstructions().GetCount(), 2);
    auto* change = static_cast<CMessage*>(w->GetInstructions().GetHead());
    EXPECT_EQ(change->GetCommand(), "GOTO_FLOOR_THROUGH_STAIRWAY");
    EXPECT_EQ(change->GetSender(), "W1");
    EXPECT_EQ(change->GetString("Device"), "S");
    // The target's floor 1 in the instruction's count from 1.
    EXPECT_EQ(change->GetInt("Floor"), 2);
    EXPECT_EQ(w->GetInstructions().GetTail(), instruction);

    // A deleted stairway takes its way with it.
    doc.RemoveElement(stairway, TRUE);
    EXPECT_TRUE(w->GetFloorMoveManager().GetWays().IsEmpty());
}

TEST_F(WorkerTest, CopyAndCreateAreRefusedWithAMessage) {
    CGLInstructionListMan* w = AddWorker("W1");
    CGLInstructionListMan target;
    w->Copy(&target);
    // Creating a copy gives null besides the message, so callers get no object to work with.
    EXPECT_EQ(w->CreateInstance(), nullptr);
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "CGLInstructionListMan::Copy() not implemented!");
    EXPECT_EQ(ui.MessageBoxes()[1].text, "CGLInstructionListMan::Create() not implemented!");
}

// ---- Commands ------------------------------------------------------------------------------------

TEST_F(WorkerTest, AddWorkerCommandPutsAWorkerBesideTheJobManager) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    auto* manager = new CGLJobManager;
    manager->SetDeviceNameEx("JM", FALSE);
    manager->SetPosition(10.0f, 0.0f, 20.0f);
    doc.AddElement(manager, TRUE);
    manager->SetFloor(1);
    TestLoad* other = AddLoad("OTHER");
    EXPECT_TRUE(commands.Update(33142).m_bEnabled);

    // Another current element: nothing (the offset still advances).
    doc.SelectElement(other);
    const int before = doc.GetModelList().GetCount();
    commands.Execute(33142);
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
    // The attempt without a job manager has used up an offset. Without this reset the worker below
    // would not stand at 10.9 and 20.9.
    ResetStaggerOffsets();

    doc.ClearSelection();
    doc.SelectElement(manager);
    const int undoBefore = doc.GetUndoManager()->GetUndoCount();
    // Adding the elements above may have marked the document as changed; the flag is cleared so
    // that the check below speaks for the command alone.
    doc.SetModifiedFlag(FALSE);
    // 0x0C is layers 0x04 and 0x08 together; the worker gets the lower one only.
    doc.SetNewElementLayers(0x0C);
    commands.Execute(33142);
    ASSERT_EQ(doc.GetModelList().GetCount(), before + 1);
    EXPECT_TRUE(doc.IsModified());
    auto* worker = DynamicDownCast<CGLInstructionListMan>(static_cast<CObject*>(doc.GetModelList().GetTail()));
    ASSERT_NE(worker, nullptr);
    // On the first of the layers new devices go to.
    EXPECT_EQ(worker->GetLayerMask(), 0x04);
    // The prefix is 21 characters long; what follows it is not pinned down here.
    EXPECT_TRUE(worker->GetName().Left(21) == "INSTRUCTION_LIST_MAN_");
    EXPECT_FLOAT_EQ(worker->GetX(), 10.9f);
    EXPECT_FLOAT_EQ(worker->GetZ(), 20.9f);
    // The floor is the manager's, which was set to 1 above, and not the default.
    EXPECT_EQ(worker->GetFloor(), 1);
    EXPECT_EQ(worker->GetOwnerManagerName(), "JM");
    EXPECT_EQ(worker->GetJobManagerName(), "JM");
    float hx, hy, hz;
    worker->GetHomePosition(&hx, &hy, &hz);
    // The home is the manager's own position, without the offset of 0.9 at which the worker
    // stands.
    EXPECT_EQ(std::vector<float>({hx, hy, hz}), std::vector<float>({10.0f, 0.0f, 20.0f}));
    EXPECT_NE(manager->m_listIdleWorkers.Find(worker), nullptr);
    // The link is entered at both ends: the manager's first list points to the worker, and the
    // worker's second list points back.
    ASSERT_EQ(manager->GetControlLinks1().GetCount(), 1);
    auto* link = static_cast<CLinkInfo*>(manager->GetControlLinks1().GetHead());
    EXPECT_EQ(link->m_strConnectionName, "WorkerLink");
    EXPECT_EQ(link->m_pElement, worker);
    ASSERT_EQ(worker->GetControlLinks2().GetCount(), 1);
    EXPECT_EQ(static_cast<CLinkInfo*>(worker->GetControlLinks2().GetHead())->m_pElement, manager);
    // The new element, its links and the entry in the idle list together make one undo step.
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), undoBefore + 1);

    // The next worker stands 1.4 further along.
    commands.Execute(33142);
    auto* second = static_cast<CGLElement*>(doc.GetModelList().GetTail());
    // The offset grows by 0.5 for each use: 0.9 for the first worker, 1.4 for this one.
    EXPECT_FLOAT_EQ(second->GetX(), 11.4f);
    EXPECT_FLOAT_EQ(second->GetZ(), 21.4f);

    // At the limit: message 469 and no worker.
    manager->m_nMaxWorkers = 2;
    // Two idle workers meet the limit of 2, so the pool counts as full when the limit is reached,
    // not only when it is passed.
    EXPECT_TRUE(manager->IsWorkerPoolFull());
    const int count = doc.GetModelList().GetCount();
    const int numberAtLimit = doc.GetRunningNumber();
    commands.Execute(33142);
    EXPECT_EQ(doc.GetModelList().GetCount(), count);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "到达作业员最大数。");
    // The refused worker's number stays used and its place is passed over.
    EXPECT_EQ(doc.GetRunningNumber(), numberAtLimit + 1);
    // A limit of 0 means no limit: the command adds a third worker although two are there.
    manager->m_nMaxWorkers = 0;
    commands.Execute(33142);
    auto* third = static_cast<CGLElement*>(doc.GetModelList().GetTail());
    EXPECT_EQ(third->GetElementNumber(), numberAtLimit + 2);
    // The refused attempt used the offset 1.9, so this worker stands at 10 + 2.4.
    EXPECT_FLOAT_EQ(third->GetX(), 12.4f);
    EXPECT_FLOAT_EQ(third->GetZ(), 22.4f);
    // The third worker goes before the limit of 2 is restored, which leaves the first two in the
    // list for the check that follows.
    doc.RemoveElement(third, TRUE);
    manager->m_nMaxWorkers = 2;

    // A deleted worker leaves the manager's list.
    doc.RemoveElement(second, TRUE);
    // One entry is left of three, so both removals took their worker out of the list, and one is
    // again below the limit.
    EXPECT_EQ(manager->m_listIdleWorkers.GetCount(), 1);
    EXPECT_FALSE(manager->IsWorkerPoolFull());
}

// The worker's own pop-up offers setting its home where it stands now.
TEST_F(WorkerTest, SetHomeFromThePopupTakesThePresentPosition) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    CGLInstructionListMan* w = AddWorker("W1", 3.0f, 4.0f);
    CGLInstructionListMan* other = AddWorker("W2", 6.0f, 7.0f);
    // Both homes start away from where the workers stand, so a home that moves, or wrongly moves,
    // can be seen.
    w->SetHomePosition(1.0f, 0.0f, 1.0f);
    other->SetHomePosition(1.0f, 0.0f, 1.0f);
    doc.SelectElement(w);
    ASSERT_TRUE(commands.Update(33152).m_bEnabled);
    CHeadlessContextMenuHost menus;
    // The host and the command table are local to this case. The former host is kept and put back,
    // and the table is unset, so that no pointer to them outlives the case.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    SetFrameCommandTable(&commands);
    // The answer has to be in place before the menu opens, because GetContextMenu shows the pop-up
    // and carries out the choice before it returns.
    menus.AnswerPopupMenu(33152);
    w->GetContextMenu(nullptr, 0, 0);
    SetFrameCommandTable(nullptr);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    // The worker's own entry comes first, ahead of the other seven.
    EXPECT_EQ(menus.PopupMenus()[0].ids, (std::vector<UINT>{33152, 32778, 32793, 32794, 32830, 32781, 32837, 32777}));
    EXPECT_EQ(menus.PopupMenus()[0].texts[0], CString("设置初始位置(&H)"));
    float x, y, z;
    w->GetHomePosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({3.0f, 0.0f, 4.0f}));
    // Only the worker under the command moves its home.
    other->GetHomePosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1.0f, 0.0f, 1.0f}));
}

}  // namespace

namespace {

TEST_F(WorkerTest, AModelWithAWorkerIsSavedAndOpenedAgain) {
    CGLInstructionListMan* w = AddWorker("W1", 2.0f, 3.0f);
    w->GetInstructions().AddTail(Instruction("GOTO", {{"Device", "W1"}}).release());
    w->GetParameters().SetString("@name", "value");
    // The home differs from the position 2, 3, so the two cannot be mistaken for each other after
    // reading.
    w->SetHomePosition(1.0f, 0.0f, 1.0f);
    const std::string path = scratch.file("worker.emu");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));

    // Declared before the second document, so that the host is destroyed after it.
    RecordingHost otherHost;
    CKorvexDoc other;
    other.SetHost(&otherHost);
    // A separate document reads the file, so nothing found below can come from the objects still
    // held by the first.
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    auto* read = DynamicDownCast<CGLInstructionListMan>(other.FindElementByName("W1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDocument(), &other);
    // The parameters need the new document too, since "%" variables are looked up there.
    EXPECT_EQ(read->GetParameters().GetDocument(), &other);
    EXPECT_EQ(read->GetParameters().GetValue("@name"), "value");
    ASSERT_EQ(read->GetInstructions().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(read->GetInstructions().GetHead())->GetCommand(), "GOTO");
    float x, y, z;
    read->GetHomePosition(&x, &y, &z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(read->GetX(), 2.0f);
    // TearDown closes only the fixture's document; this one is closed here, while its host still
    // exists.
    other.OnCloseDocument();
}

}  // namespace
