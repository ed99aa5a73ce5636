// The instruction-list worker at a device: the arm and fork motions, fork positioning with its
// waits and codes, the arrival (worker queue, I/O-section load), the transfer step with the
// completion handlers and the transfers built into the worker, and the retry instructions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sinks/GLCart.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/ObListObject.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {
// A box record of n pieces of product P1 on the pallet.
void PutPieces(CPradolPallet* pallet, int n) {
    // The box is passed to the pallet as a raw pointer and not touched again here. One record
    // carries the whole count, so PutPieces(pallet, 5) adds a single box that stands for five
    // pieces, not five boxes.
    auto* box = new CPradolDummyBox;
    box->SetCode("P1");
    box->SetCount(n);
    pallet->AddBox(box);
}
}  // namespace

namespace {

// A device of fixed size that is never stepped; it takes loads by name unless they are refused.
class Device : public CGLElement {
public:
    explicit Device(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }
    // Both ways of handing over a load end in AddLoadByName, so a refusal set by a test holds
    // whichever one the worker's transfer uses.
    BOOL AcceptLoad(CGLElement* load) override { return AddLoadByName(load, CString()); }
    BOOL AddLoadByName(CGLElement* load, CString) override {
        if (load->GetName() == refused) return 0;
        // The load is linked both ways, by its parent pointer and by the child list. It is not
        // taken out of an earlier holder's list, so whoever moves a load must remove it there
        // first.
        load->SetParent(this);
        m_lstChildren.AddTail(load);
        return 1;
    }
    // One exact load name at a time can be refused. Tests call Empty() on it to lift the refusal
    // and then repeat the same transfer step.
    CString refused;
};

// A flow-rack stock whose cell holds goods and whose cell query answers what the test sets.
class FlowStock : public CGLStockOfFlowRack {
public:
    using CGLStockOfFlowRack::CGLStockOfFlowRack;
    // The assignment is also the return value, so the caller sees 3 both in the out parameter and
    // as the result, whichever of the two it reads.
    int GetCellLoadCount(int, int, int, int, int* count) override { return *count = 3; }
    int QueryFlowRackCell(int, CString) override { return answer; }
    // With 0 fork positioning is held back at this stock and with 1 it goes on. The default
    // therefore makes a worker wait until the test changes it.
    int answer = 0;
};

class StackingStock : public CGLDandumiStock {
public:
    using CGLDandumiStock::CGLDandumiStock;
    int IsLocationReserved(CString) override { return reserved; }
    // The location counts as reserved from the start, so a worker with PICKUP is held until the
    // test changes its keyword. The flag itself stays at 1 throughout.
    int reserved = 1;
};

// The tests set and check the worker's bare state numbers: 0 is idle, 1 waits for the link to a
// pallet device, 2 walks, 3 reaches with the arms, 4 transfers, 5 draws the arms back, 7 positions
// the fork and 10 is the arrival, where the worker turns and waits for admission. Setting m_nState
// by hand lets a test start in the middle of an instruction, but then it must also supply the
// fields that the skipped states would have filled.
class TransferTest : public WorkerRunFixture {
protected:
    // The default length of 0.5 fits the conveyor of length 2 used by the delivery test. That test
    // passes 3 to get a box that cannot enter.
    CGLBox* AddBox(const char* name, float length = 0.5f) {
        auto* box = new CGLBox;
        box->SetDeviceNameEx(name, FALSE);
        box->SetDocument(&doc);
        box->SetLength(length);
        return Add(box);
    }
    CGLStock* AddStock(const char* name = "STOCK_00001") {
        // The counter is raised before use, so each element built this way gets a number of its
        // own even when several stocks share a name over the rounds of a test.
        auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(stock, TRUE);
        return stock;
    }
    // A rack of the real rack class in the stock: 12 bays from bay 1, 3 levels.
    CGLRack* AddRack(CGLStock* stock, int bank) {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(("RACK_" + std::to_string(bank)).c_str(), FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(12);
        rack->SetLevelCount(3);
        rack->SetFirstBayNumber(1);
        doc.AddElement(rack, TRUE);
        // The rack is registered twice: in the document, where it can be found by name, and as a
        // member of the stock, through which a location such as 3-12-2 leads to it by its bank
        // number.
        stock->AddMember(rack);
        rack->SetBank(bank);
        return rack;
    }
    // A pallet of loose goods holding 3 pieces of "ITEM", stored in the rack's bay 2, level 1; null
    // when the rack refuses it.
    CGLPalletOfBara* StoreItemPallet(CGLRack* rack) {
        auto* stored = new CGLPalletOfBara;
        stored->SetDocument(&doc);
        Add(stored);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("ITEM");
        carton->SetQuantity(3);
        stored->AddCartonToStock(carton);
        // PlaceLoadAt takes the bay before the level and answers 1 on success. Callers check the
        // returned pointer at once, because the picking tests mean nothing without the three
        // stored pieces.
        return rack->PlaceLoadAt(stored, 2, 1, -1, -1) == 1 ? stored : nullptr;
    }
    // The worker stands at the device in the transfer state of the keyword.
    static void AtTransfer(CGLInstructionListMan* w, const char* keyword, CGLElement* device) {
        // Only the keyword, the target and the state are replaced. Counts, arguments, comment,
        // hand and queue keep what an earlier round left in them, so a test that reuses a worker
        // sets again those it depends on. A null device also empties the target name, so a test
        // that wants an unknown name must write it after this call.
        w->m_strCommand = keyword;
        w->m_strTargetName = device ? device->GetName() : CString();
        w->m_pTargetDevice = device;
        w->m_nState = 4;
    }
    // The worker has turned toward the device and arrives there.
    static void Arriving(CGLInstructionListMan* w, const char* keyword) {
        w->m_strCommand = keyword;
        // The goal equals the present rotation, so no turning is left and the first step goes
        // straight to the admission check instead of spending its time on the turn.
        w->GetGotoAction().GetTurnAction().SetGoal(w->GetYRotation());
        w->m_nState = 10;
    }
    // The message stays in the queue; the pointer is for looking only. Retries are put in front of
    // waiting instructions, so the head is the newest one.
    static CMessage* QueueHead(CGLInstructionListMan* w) {
        return w->GetInstructions().IsEmpty() ? nullptr : static_cast<CMessage*>(w->GetInstructions().GetHead());
    }
};

// ---- Arm and fork motions -------------------------------------------------------------------------

TEST_F(TransferTest, TheWalkingWorkerReachesAndReturnsInHalfASecondAtOutputsAndInputs) {
    // The arms rest at 150 and -70 degrees, and each way takes 0.5 s. For the pick, arm A turns 30
    // degrees to 180, which gives 60 degrees per second, and arm B turns 50 degrees to -20, which
    // gives 100. For the delivery arm A goes down by 10 degrees, hence the rate of -20. The half
    // values are the angles after 0.25 s: 165 or 145 for A and -45 for B.
    struct Case {
        const char* what;
        bool output;
        float targetA, targetB, speedA, speedB, halfA, halfB;
    };
    const Case cases[] = {
        {"pick at an output", true, 180.0f, -20.0f, 60.0f, 100.0f, 165.0f, -45.0f},
        {"deliver at an input", false, 140.0f, -20.0f, -20.0f, 100.0f, 145.0f, -45.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGLInstructionListMan* w = AddWorker("W1");
        Device* device = Add(new Device("DEV"));
        device->SetPosition(4.0f, 0.0f, 0.0f);
        // The keyword T has no handler of its own, so its transfer is done at once and costs no
        // time. That leaves the arm motion alone to be measured.
        w->m_strCommand = "T";
        if (k.output) w->WalkToDeviceOutput(device, "");
        else w->WalkToDevicePort(device, "");
        EXPECT_FLOAT_EQ(w->m_fArmTargetA, k.targetA);
        EXPECT_FLOAT_EQ(w->m_fArmTargetB, k.targetB);
        EXPECT_FLOAT_EQ(w->m_fArmSpeedA, k.speedA);
        EXPECT_FLOAT_EQ(w->m_fArmSpeedB, k.speedB);
        // The speeds were already worked out by the call that started the walk, so the state can
        // be moved on without losing them.
        w->m_nState = 3;  // the walk and the turn are over
        // Each row is one step of 0.25 s. State 4 never shows up between steps: in the second step
        // the arms arrive, the transfer is done and state 5 begins within the same call. After
        // four steps, 1 s in all, the arms are back at rest and the worker is idle.
        const std::vector<std::vector<float>> expected = {
            {3, k.halfA, k.halfB}, {5, k.targetA, k.targetB}, {5, k.halfA, k.halfB}, {0, 150.0f, -70.0f}};
        for (const std::vector<float>& e : expected) {
            w->UpdateStep(0.25f, FALSE, nullptr);
            EXPECT_EQ(w->m_nState, int(e[0]));
            EXPECT_NEAR(w->m_fArmAngle[6], e[1], 1e-4f);
            EXPECT_NEAR(w->m_fArmAngle[7], e[2], 1e-4f);
        }
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
    }
}

TEST_F(TransferTest, ArmsKeepTheSmallerRemainderAndRatesTakeAtLeastAThousandthOfASecond) {
    // Arm A needs 6 degrees at 60 per second, which is 0.1 s, and arm B 50 degrees at 100, which
    // is 0.5 s. They move at the same time, so of 1 s the smaller remainder, 0.5 s, is left over
    // for whatever follows.
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_fArmSpeedA = 60.0f;
    w->m_fArmSpeedB = 100.0f;
    float remaining = 1.0f;
    // Arm B is there after 0.5 s, arm A after 0.1 s: B's remainder is kept.
    EXPECT_EQ(w->MoveArms(156.0f, -20.0f, remaining), 1);
    EXPECT_NEAR(remaining, 0.5f, 1e-6f);
    remaining = 0.05f;
    // The way back is cut short: in 0.05 s arm A covers 3 of its 6 degrees and stops at 153. The
    // answer is 0 and no time is left. The speed is still +60 although the angle falls, so the
    // direction comes from the target and not from the sign of the speed.
    EXPECT_EQ(w->MoveArms(150.0f, -70.0f, remaining), 0);
    EXPECT_FLOAT_EQ(remaining, 0.0f);
    EXPECT_NEAR(w->m_fArmAngle[6], 153.0f, 1e-4f);

    // A pick or deliver time covers reaching and returning, so each way gets half of it. The pick
    // time is raised to 0.001 s, which gives 30 / 0.0005 = 60000 and 50 / 0.0005 = 100000 degrees
    // per second. The deliver time of 2 s stays and gives -10 / 1 = -10 and 50 / 1 = 50. The lower
    // bound keeps the division away from zero.
    w->m_fPickTime = 0.0001f;
    w->m_fDeliverTime = 2.0f;
    w->UpdateArmRates();
    EXPECT_FLOAT_EQ(w->m_fPickTime, 0.001f);
    EXPECT_NEAR(w->m_fArmRate[0], 60000.0f, 0.01f);
    EXPECT_NEAR(w->m_fArmRate[1], 100000.0f, 0.01f);
    EXPECT_FLOAT_EQ(w->m_fArmRate[2], -10.0f);
    EXPECT_FLOAT_EQ(w->m_fArmRate[3], 50.0f);
}

TEST_F(TransferTest, TheForkRisesToTheFacingPointLessTheOffsetOfItsForm) {
    struct Case {
        int form;
        bool holdsLoad;
        float level;
    };
    // In form 1 an empty fork stops 0.05 lower than one that already holds a load. Forms 104 and
    // 100 have one offset of their own each, checked here without a load.
    const Case cases[] = {
        {1, false, 1.5f - 0.0666667f - 0.05f},
        {1, true, 1.5f - 0.0666667f},
        {104, false, 1.5f - 0.105f},
        {100, false, 1.5f - 0.345f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form * 10 + k.holdsLoad);
        CGLInstructionListMan* w = AddWorker("W1");
        w->SetForm(k.form);
        w->SetScaleY(1.0f);
        w->m_fTargetY = 1.5f;
        CGLBox* box = k.holdsLoad ? AddBox("BOX") : nullptr;
        if (box) w->TakeIntoHand(box, 1);
        float remaining = 5.0f;
        // With 1 the fork goes to its working level and with 0 it goes down again. The answer is 1
        // on arrival and 0 when the time runs out first. At 1.3 per second a level of 1.3833 takes
        // about 1.064 s of the 5 s, and 0.5 s of lowering covers 0.65.
        EXPECT_EQ(w->MoveForkLevel(1, remaining), 1);
        EXPECT_NEAR(w->m_fForkLevel, k.level, 1e-6f);
        EXPECT_NEAR(5.0f - remaining, k.level / 1.3f, 1e-5f);
        remaining = 0.5f;
        EXPECT_EQ(w->MoveForkLevel(0, remaining), 0);
        EXPECT_NEAR(w->m_fForkLevel, k.level - 0.65f, 1e-5f);
        // The hand and the box's parent are cleared before either element is removed, so neither
        // still points at the other when it goes.
        w->SetLoad(nullptr);
        if (box) {
            box->SetParent(nullptr);
            doc.RemoveElement(box, TRUE);
        }
        doc.RemoveElement(w, TRUE);
    }
}

TEST_F(TransferTest, ForkPositioningLiftsTheForkAndSetsTheActionCodeByTurnAndSide) {
    struct Case {
        int form, side;
        bool sideOn;  // the final turn is a side-on turn of 90 degrees
        int code;
        float angle, offset;
    };
    // Form 7 is the one that swings its fork: side 1 leaves it straight, while sides 0 and 2 turn
    // it by 90 degrees either way and shift it by 0.6 to the same side. Forms 3 and 101 keep angle
    // and offset at zero, and their code depends on the final turn: 20 after a side-on turn, 21
    // otherwise.
    const Case cases[] = {
        {7, 1, false, 31, 0.0f, 0.0f}, {7, 0, false, 27, 90.0f, 0.6f}, {7, 2, true, 28, -90.0f, -0.6f},
        {3, 0, true, 20, 0.0f, 0.0f},  {3, 0, false, 21, 0.0f, 0.0f},  {101, 2, true, 20, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form * 100 + k.side * 10 + k.sideOn);
        CGLInstructionListMan* w = AddWorker("W1");
        w->SetForm(k.form);
        w->SetScaleY(1.0f);
        w->m_nForkSide = k.side;
        // The target is the wanted level of 0.65 plus the offset that the form takes off again, so
        // all forms have the same way to lift. At 1.3 per second this takes 0.5 s. The first call,
        // with 0.25 s, therefore ends halfway in state 7, and the second one finishes with time to
        // spare.
        w->m_fTargetY = 0.65f + 0.0666667f + 0.05f;
        if (k.form == 101) w->m_fTargetY = 0.65f + 0.046f;
        CYRotateAction& turn = w->GetGotoAction().GetTurnAction();
        // Start and aim share one heading, so the turn itself is zero and only TurnAside makes it
        // a side-on turn.
        turn.AimAt(0, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        if (k.sideOn) turn.TurnAside(10.0f);  // the goal turns by +90 degrees
        w->m_strCommand = "PICKUP";
        w->m_nState = 7;
        float remaining = 0.25f;
        EXPECT_TRUE(w->StepForkPositioning(remaining, FALSE));
        EXPECT_EQ(w->m_nState, 7);  // still lifting
        remaining = 0.5f;
        EXPECT_TRUE(w->StepForkPositioning(remaining, FALSE));
        EXPECT_EQ(w->m_nState, 3);
        EXPECT_NEAR(w->m_fForkLevel, 0.65f, 1e-5f);
        EXPECT_EQ(w->m_nForkActionCode, k.code);
        EXPECT_FLOAT_EQ(w->m_fForkAngle, k.angle);
        EXPECT_FLOAT_EQ(w->m_fForkSideOffset, k.offset);
        // At the instruction's end a three-way fork stands by its side again; others stay.
        w->m_fForkAngle = 45.0f;
        // 45 and 0.3 occur nowhere in the table. If they are still there afterwards the fork was
        // left alone, and if the table's values are back they were set again.
        w->m_fForkSideOffset = 0.3f;
        w->FinishInstruction();
        EXPECT_FLOAT_EQ(w->m_fForkAngle, k.form == 7 ? k.angle : 45.0f);
        EXPECT_FLOAT_EQ(w->m_fForkSideOffset, k.form == 7 ? k.offset : 0.3f);
        doc.RemoveElement(w, TRUE);
    }
}

TEST_F(TransferTest, FlowRackAndStackingStocksHoldForkPositioningUntilTheCellMayBeWorked) {
    CGLInstructionListMan* w = AddWorker("W1");
    auto* flow = new FlowStock(0.0f, 0.0f, 0.0f, "STOCK_FLOW", ++number, &doc);
    doc.AddElement(flow, TRUE);
    auto* stacking = new StackingStock(0.0f, 0.0f, 0.0f, "STOCK_STACK", ++number, &doc);
    doc.AddElement(stacking, TRUE);
    w->m_strCommand = "PICKUP";
    w->m_nState = 7;
    // The queue device is what fork positioning asks about the cell, so it is enough to set this
    // pointer; no target device is needed.
    w->m_pQueueDevice = flow;
    float remaining = 0.1f;
    // False means that the stock holds the worker back. This differs from a fork that is still
    // lifting, which also stays in state 7 but answers true.
    EXPECT_FALSE(w->StepForkPositioning(remaining, FALSE));
    EXPECT_EQ(w->m_nState, 7);
    flow->answer = 1;
    EXPECT_TRUE(w->StepForkPositioning(remaining, FALSE));
    EXPECT_EQ(w->m_nState, 3);

    w->m_nState = 7;
    w->m_pQueueDevice = stacking;
    EXPECT_FALSE(w->StepForkPositioning(remaining, FALSE));
    w->m_strCommand = "REPLENISH_SUPPLY";  // the replenishing worker is let in
    EXPECT_TRUE(w->StepForkPositioning(remaining, FALSE));
    EXPECT_EQ(w->m_nState, 3);
    // The pointer was set by hand without entering any worker queue, so it is also taken away by
    // hand and the worker keeps no tie to the stock.
    w->m_pQueueDevice = nullptr;
}

// ---- Arrival ---------------------------------------------------------------------------------------

TEST_F(TransferTest, AWorkerWaitsTurnedTowardAFullWorkerQueueUntilAdmittedAndThenLeavesItWhenDone) {
    CGLInstructionListMan* first = AddWorker("W0");
    CGLInstructionListMan* w = AddWorker("W1");
    Device* device = Add(new Device("DEV"));
    device->SetPosition(4.0f, 0.0f, 3.0f);
    int full = 0, managed = 0;
    // The first worker takes the only free place, so the second one must find the queue full when
    // it arrives.
    ASSERT_EQ(device->ReserveAccess(first, "INPUT|", &full, &managed, 0, 0), 1);

    w->m_strCommand = "T";
    // This must be set before the walk starts: WalkToDevicePort then notes the device as the queue
    // device, as the assertion below checks. Without it there would be no admission to wait for.
    w->m_bLockAtArrived = 1;
    w->WalkToDevicePort(device, "");
    ASSERT_EQ(w->m_pQueueDevice, device);
    // The first loop allows up to 10 s for the walk. The second adds 3 s, long enough to finish
    // the turn and to show that the worker stays in state 10 with its arms at rest for as long as
    // the place is taken.
    for (int i = 0; i < 200 && w->m_nState != 10; ++i) w->UpdateStep(0.05f, FALSE, nullptr);
    for (int i = 0; i < 60; ++i) w->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 10);
    EXPECT_FLOAT_EQ(w->GetYRotation(), w->GetGotoAction().GetTurnAction().GetGoal());
    EXPECT_FLOAT_EQ(w->m_fArmAngle[6], 150.0f);

    int occupied = 0;
    device->ReleaseAccess(first, "INPUT|", &full, &occupied);
    // Arm A goes from 150 to 149, which is the full 0.05 s at -20 degrees per second. Admission
    // and fork positioning thus use up none of the step's time. The loop after that allows 1.5 s
    // for a motion of 1 s.
    w->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 3);  // admitted, past fork positioning and reaching within the sub-step
    EXPECT_EQ(w->m_bQueueEntered, 1);
    EXPECT_NEAR(w->m_fArmAngle[6], 149.0f, 1e-4f);
    for (int i = 0; i < 30 && w->m_nState != 0; ++i) w->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 0);
    // The place was given up: another worker is admitted at once.
    EXPECT_EQ(device->ReserveAccess(first, "INPUT|", &full, &managed, 0, 0), 1);
}

TEST_F(TransferTest, AWorkerResetWhileWaitingInAWorkerQueueLeavesItsWaitingPlace) {
    CGLInstructionListMan* first = AddWorker("W0");
    CGLInstructionListMan* w = AddWorker("W1");
    CGLInstructionListMan* third = AddWorker("W2");
    Device* device = Add(new Device("DEV"));
    int full = 0, managed = 0, occupied = 0;
    ASSERT_EQ(device->ReserveAccess(first, "INPUT|", &full, &managed, 0, 0), 1);
    Arriving(w, "T");
    w->m_pQueueDevice = device;
    w->m_strQueueKey = "INPUT|";
    // This step makes the worker ask for admission, so it now stands in the queue behind the first
    // one. Without it Reset would have no waiting place to give up.
    w->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(w->m_nState, 10);
    // If the entry stayed behind, the queue would keep a place for a worker that never comes for
    // it, and the third worker would be held up behind it even after the first has left.
    w->Reset();
    EXPECT_EQ(w->m_bQueueEntered, 0);
    device->ReleaseAccess(first, "INPUT|", &full, &occupied);
    // Nobody waits ahead of the next worker any more.
    EXPECT_EQ(device->ReserveAccess(third, "INPUT|", &full, &managed, 0, 0), 1);
}

TEST_F(TransferTest, AtAnIOSectionTheWorkerWaitsSilentlyForTheExpectedLoad) {
    struct Case {
        const char* what;
        const char* barcode;  // of the load on the section; null: none
        int ready;
        const char* keyword;
        bool waits;
    };
    // The worker waits until the section is ready and its load has the barcode given in the second
    // argument, here B1. Each waiting row breaks one of these conditions and leaves the rest in
    // order, so a failure points at the condition that was missed.
    const Case cases[] = {
        {"no load", nullptr, 1, "T", true},
        {"another load", "B2", 1, "T", true},
        {"not ready", "B1", 0, "T", true},
        {"the expected load", "B1", 1, "T", false},
        {"a product-code keyword does not wait", nullptr, 1, "PICKUP_BY_SYOUHIN_CODE2", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGLInstructionListMan* w = AddWorker("W1");
        auto* section = Add(new CGLIOSection2);
        section->SetDeviceNameEx("IOSECTION", FALSE);
        // A section waiting for its crane keeps its loads from workers.
        section->SetState(k.ready ? CGLIOSection2::Idle : CGLIOSection2::WaitCrane);
        CGLBox* box = nullptr;
        if (k.barcode) {
            box = AddBox("BOX");
            box->SetBarcode(k.barcode);
            box->SetParent(section);
            section->GetLoadList().AddTail(box);
        }
        Arriving(w, k.keyword);
        w->m_strCommandArg2 = "B1";
        w->m_pTargetDevice = section;
        w->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(w->m_nState == 10, k.waits);
        // A product-code keyword goes on into its completion, which speaks for itself.
        if (std::string(k.keyword) == "T") {
            EXPECT_TRUE(boxes.empty());
        }
        doc.RemoveElement(w, TRUE);
        if (box) {
            // The list is emptied before the box is removed, so the section holds no pointer to a
            // deleted load when it is removed in turn.
            section->GetLoadList().RemoveAll();
            doc.RemoveElement(box, TRUE);
        }
        doc.RemoveElement(section, TRUE);
    }
    EXPECT_TRUE(EventsOfKind("").empty() || EventsOfKind("E").empty());
}

// This keyword has no transfer, so one step takes it from the arrival to idle without any arm
// motion, and the cleared keyword shows that the instruction was really ended.
TEST_F(TransferTest, GotoAndTurnEndsRightAfterItsFinalTurn) {
    CGLInstructionListMan* w = AddWorker("W1");
    Arriving(w, "GOTO_AND_TURN");
    w->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(w->m_strCommand.IsEmpty());
}

// ---- Transfers -------------------------------------------------------------------------------------

TEST_F(TransferTest, DeliverHandsTheLoadToAConveyorWithRoomAndWaitsWhileItIsTooLong) {
    struct Case {
        const char* what;
        float length;
        int state;
        bool inHand;
    };
    const Case cases[] = {{"fits", 0.5f, 5, false}, {"longer than the entry space", 3.0f, 4, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* conveyor = new CGLConveyer(5.0f, 0.0f, 0.0f, "CONVEYER_1", ++number, &doc);
        conveyor->SetLength(2.0f);
        doc.AddElement(conveyor, TRUE);
        CGLInstructionListMan* w = AddWorker("W1");
        CGLBox* box = AddBox("BOX", k.length);
        w->TakeIntoHand(box, 1);
        AtTransfer(w, "DELIVER", conveyor);
        float remaining = 0.1f;
        // StepTransfer answers 6 when the transfer is done, and the state moves on to 5. It
        // answers 5 when the worker has to wait: the state stays 4, the load stays where it was
        // and the same step is tried again later. The answer 3 reports a failure, such as a
        // missing device.
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), k.state == 4 ? 5 : 6);
        EXPECT_EQ(w->m_nState, k.state);
        EXPECT_EQ(w->GetLoad() == box, k.inHand);
        EXPECT_EQ(box->GetParent() == conveyor, !k.inHand);
        w->SetLoad(nullptr);
        // The next round builds a worker and a conveyor with the same names, so both must be gone
        // before it starts.
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(conveyor, TRUE);
    }
}

TEST_F(TransferTest, ADeletedTargetOrQueueDeviceIsForgottenAndTheDeliveryEnds) {
    Device* device = Add(new Device("DEV"));
    CGLInstructionListMan* w = AddWorker("W1");
    CGLBox* box = AddBox("BOX");
    w->TakeIntoHand(box, 1);
    AtTransfer(w, "DELIVER", device);
    w->m_pQueueDevice = device;
    // Removing the device from the document must clear each pointer that the worker holds to it,
    // or the next step would use freed memory. The delivery then counts as done although nobody
    // took the box, which stays in the hand.
    doc.RemoveElement(device, TRUE);
    EXPECT_EQ(w->m_pTargetDevice, nullptr);
    EXPECT_EQ(w->m_pQueueDevice, nullptr);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->GetLoad(), box);
    w->SetLoad(nullptr);
}

TEST_F(TransferTest, ARefusedRackDeliveryKeepsTheLoadInHandAndQueuesItsRetry) {
    CGLStock* stock = AddStock();
    CGLRack* rack = AddRack(stock, 3);
    CGLBox* occupant = AddBox("OCCUPANT");
    ASSERT_EQ(rack->PlaceLoadAt(occupant, 12, 2, -1, -1), 1);
    CGLInstructionListMan* w = AddWorker("W1");
    CGLBox* first = AddBox("FIRST");
    CGLBox* last = AddBox("LAST");
    for (CGLBox* b : {first, last}) {
        b->SetParent(w);
        w->GetChildList()->AddTail(b);
    }
    // Only the last load carries a location, and that location names the cell. The delivery takes
    // the tail of the child list into the hand, so the first load stays in the list and the count
    // drops from 2 to 1.
    last->SetBankBayLevel(3, 12, 2);
    // The height is not zero here, so the zero found after the accepted delivery shows that it was
    // reset.
    w->m_fStackHeight = 0.4f;
    AtTransfer(w, "DELIVER_RACK_LOCATION", stock);
    float remaining = 0.1f;
    // A refusal does not make the worker stand and wait. The instruction ends with answer 6, no
    // completion goes to the host, and a copy with the same device and location is queued to try
    // again. The host hears about the delivery only once a cell has taken the load.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);  // the present instruction still finishes
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(w->GetLoad(), last);
    EXPECT_EQ(w->GetChildList()->GetCount(), 1);
    CMessage* retry = QueueHead(w);
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->GetCommand(), "DELIVER_RACK_LOCATION");
    EXPECT_EQ(retry->GetString("Device"), "STOCK_00001");
    EXPECT_EQ(retry->GetString("Location"), "3-12-2");

    // The cell now holds a pallet of loose goods: the retried delivery (kind 2) puts the load from
    // the hand onto it.
    ASSERT_EQ(rack->TakeLoad(12, 2), occupant);
    auto* bara = new CGLPalletOfBara;
    bara->SetDocument(&doc);
    Add(bara);
    ASSERT_EQ(rack->PlaceLoadAt(bara, 12, 2, -1, -1), 1);
    // The load is still in the hand from the refused attempt, so this run delivers that one and
    // leaves the first load in the list alone.
    AtTransfer(w, "DELIVER_RACK_LOCATION", stock);
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(last->GetParent(), bara);
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.0f);
    EXPECT_EQ(stock->GetLocationStatus(3, 12, 2), 3);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "W1, C, , DELIVER_RACK_LOCATION");
}

TEST_F(TransferTest, PickupRackLocationTakesTheCellsFirstLoadOrQueuesARetry) {
    CGLStock* stock = AddStock();
    CGLRack* rack = AddRack(stock, 3);
    CGLBox* stored = AddBox("STORED");
    ASSERT_EQ(rack->PlaceLoadAt(stored, 12, 2, -1, -1), 1);
    CGLInstructionListMan* w = AddWorker("W1");
    // For a pick the location comes from the worker itself, whereas a delivery reads it from the
    // load.
    w->SetBankBayLevel(3, 12, 2);
    AtTransfer(w, "PICKUP_RACK_LOCATION", stock);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->GetLoad(), stored);
    EXPECT_EQ(stored->GetParent(), w);
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    w->SetLoad(nullptr);

    // The cell is empty after the first pick, so the same instruction now finds nothing. It ends
    // normally all the same and leaves the retry in the queue, which was empty until then.
    AtTransfer(w, "PICKUP_RACK_LOCATION", stock);
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    ASSERT_NE(QueueHead(w), nullptr);
    EXPECT_EQ(QueueHead(w)->GetCommand(), "PICKUP_RACK_LOCATION");
    EXPECT_EQ(QueueHead(w)->GetString("Location"), "3-12-2");
}

TEST_F(TransferTest, DeliverEmptyLocationStoresOnlyIntoAFreeCell) {
    struct Case {
        const char* what;
        bool occupied;
        int state;
    };
    // Status 1 is a free cell and 6 one that holds a pallet. In contrast to DELIVER_RACK_LOCATION,
    // an occupied cell keeps this instruction in state 4, with the box moved from the child list
    // into the hand, until the cell is free.
    for (const Case& k : {Case{"status 1", false, 5}, Case{"status 6", true, 4}}) {
        SCOPED_TRACE(k.what);
        CGLStock* stock = AddStock();
        CGLRack* rack = AddRack(stock, 1);
        CGLPallet* pallet = nullptr;
        if (k.occupied) {
            pallet = new CGLPallet;
            pallet->SetDocument(&doc);
            Add(pallet);
            ASSERT_EQ(rack->PlaceLoadAt(pallet, 2, 1, -1, -1), 1);
            ASSERT_EQ(stock->GetLocationStatus(1, 2, 1), 6);
        }
        CGLInstructionListMan* w = AddWorker("W1");
        CGLBox* box = AddBox("BOX");
        box->SetParent(w);
        box->SetBankBayLevel(1, 2, 1);
        w->GetChildList()->AddTail(box);
        AtTransfer(w, "DELIVER_EMPTY_LOCATION", stock);
        float remaining = 0.1f;
        w->StepTransfer(remaining, FALSE);
        EXPECT_EQ(w->m_nState, k.state);
        if (k.occupied) {
            EXPECT_EQ(w->GetLoad(), box);  // waits in the hand
            w->SetLoad(nullptr);
            doc.RemoveElement(box, TRUE);
        } else {
            EXPECT_EQ(box->GetParent(), rack);
            EXPECT_EQ(w->GetLoad(), nullptr);
            EXPECT_TRUE(w->GetChildList()->IsEmpty());
        }
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(stock, TRUE);
    }
}

TEST_F(TransferTest, DeliverIntoCaseOnDeviceKeepsTheRefusedLoadAndWaits) {
    Device* device = Add(new Device("DEV"));
    device->refused = "B2";
    CGLInstructionListMan* w = AddWorker("W1");
    std::vector<CGLBox*> loads = {AddBox("B1"), AddBox("B2"), AddBox("B3")};
    for (CGLBox* b : loads) {
        b->SetParent(w);
        w->GetChildList()->AddTail(b);
    }
    AtTransfer(w, "DELIVER_INTO_CASE_ON_DEVICE", device);
    float remaining = 0.1f;
    // The refusal of B2 does not stop the round: B3 is still offered and taken, so the device has
    // two loads and only B2 stays with the worker. The answer is 5 while anything is left, and the
    // next step offers only the remainder.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
    EXPECT_EQ(w->m_nState, 4);
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), loads[1]);
    EXPECT_EQ(device->GetChildList()->GetCount(), 2);

    device->refused.Empty();
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_TRUE(w->GetChildList()->IsEmpty());

    AtTransfer(w, "DELIVER_INTO_CASE_ON_DEVICE", nullptr);
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
}

TEST_F(TransferTest, LoadCartWaitsForACartAndTakesItIntoTheHand) {
    CGLInstructionListMan* w = AddWorker("W1");
    Device* notACart = Add(new Device("CART"));
    AtTransfer(w, "LOAD_CART", notACart);
    float remaining = 0.1f;
    // The name matches but the element is not a cart, so the worker waits as if no cart were there
    // instead of failing.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
    EXPECT_EQ(w->m_nState, 4);
    doc.RemoveElement(notACart, TRUE);

    auto* cart = new CGLCart;
    cart->SetDeviceNameEx("CART", FALSE);
    cart->SetDocument(&doc);
    Add(cart);
    cart->SetPosition(3.0f, 0.0f, 2.0f);
    Device* carrier = Add(new Device("CARRIER"));
    carrier->AddLoadByName(cart, CString());  // the cart stands on a carrier
    w->m_strTargetName = "CART";
    // Taking the cart also removes it from the carrier's list and gives it a new position, so its
    // x changes from 3 to -1. If it stayed in that list, two holders would claim the same cart.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->GetLoad(), cart);
    EXPECT_EQ(cart->GetParent(), w);
    EXPECT_FLOAT_EQ(cart->GetX(), -1.0f);
    EXPECT_TRUE(carrier->GetChildList()->IsEmpty());
    w->SetLoad(nullptr);
    cart->SetParent(nullptr);
}

TEST_F(TransferTest, MissingDevicesFailAndOtherKeywordsAreDoneAtOnce) {
    CGLInstructionListMan* w = AddWorker("W1");
    for (const char* keyword : {"PICKUP_BERTH", "GET_CART_LOCATION", "RELEASE_CART_LOCATION", "DELIVER_RACK_LOCATION",
                                "PICKUP_RACK_LOCATION", "DELIVER_EMPTY_LOCATION", "DO_LOAD",
                                "DELIVER_PRODUCT_WITH_SHIPPING_NO_FROM_PALLET", "PICKUP_LOCATION_WITH_PICKING_INFO"}) {
        SCOPED_TRACE(keyword);
        AtTransfer(w, keyword, nullptr);
        // This follows AtTransfer because a null device leaves the name empty there. No element is
        // called NOWHERE, so the lookup by name fails as well.
        w->m_strTargetName = "NOWHERE";
        float remaining = 0.1f;
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
    }
    // A keyword without a transfer of its own needs no device and is simply done, so a missing
    // device is an error only for the keywords that work on one.
    AtTransfer(w, "SOMETHING_ELSE", nullptr);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
}

TEST_F(TransferTest, PickupBerthTakesTheDevicesFirstLoadIntoTheHand) {
    Device* berth = Add(new Device("BERTH"));
    CGLBox* first = AddBox("FIRST");
    CGLBox* second = AddBox("SECOND");
    for (CGLBox* b : {first, second}) berth->AddLoadByName(b, CString());
    CGLInstructionListMan* w = AddWorker("W1");
    AtTransfer(w, "PICKUP_BERTH", berth);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->GetLoad(), first);
    EXPECT_EQ(first->GetParent(), w);
    EXPECT_EQ(berth->GetChildList()->GetCount(), 1);
    w->SetLoad(nullptr);
}

TEST_F(TransferTest, AskPickupIsLoggedAndQueuedFirstWithItsArguments) {
    CGLInstructionListMan* w = AddWorker("W1");
    // An instruction is already waiting, so finding ASK_PICKUP at the head shows that it was put
    // in front and not appended.
    Queue(w, "NEXT");
    w->m_strComment = "job 7";
    w->SendAskPickup("SHELF", "P-100", 4, 0.25f);
    CMessage* ask = QueueHead(w);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetCommand(), "ASK_PICKUP");
    EXPECT_EQ(ask->GetSender(), "W1");
    EXPECT_EQ(ask->GetString("Server"), "SHELF");
    EXPECT_EQ(ask->GetString("Comment"), "job 7");
    EXPECT_EQ(ask->GetInt("Retry"), 1);
    EXPECT_EQ(ask->GetString("Code"), "P-100");
    EXPECT_EQ(ask->GetInt("Count"), 4);
    const std::vector<WorkerEvent> events = EventsOfKind("MAN_CMD");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().text, " RetryPickUp SHELF.");
}

// ---- Pallet hand-over and the customer's pallets ----------------------------------------------------

TEST_F(TransferTest, ThePalletHandOverLinksTheDeviceAndWalksToItUnlessAnotherDeviceHoldsTheLink) {
    struct Case {
        const char* keyword;
        bool taken;  // the device already has another previous or next device
        int state;
    };
    // A delivery links the worker's next device with the device's previous one, and a pickup links
    // them the other way round. If the side in question already belongs to another element, the
    // worker waits in state 1 with answer 5. If it is free, the link is made and the walk begins
    // in state 2.
    const Case cases[] = {{"DELIVER_ON_PALLET", false, 2}, {"DELIVER_ON_PALLET", true, 1},
                          {"PICKUP_FROM_PALLET", false, 2}, {"PICKUP_FROM_PALLET", true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + (k.taken ? " taken" : ""));
        CGLInstructionListMan* w = AddWorker("W1");
        Device* device = Add(new Device("PALLET_DEVICE"));
        device->SetPosition(3.0f, 0.0f, 0.0f);
        Device* other = Add(new Device("OTHER"));
        const bool deliver = std::string(k.keyword) == "DELIVER_ON_PALLET";
        if (k.taken) deliver ? device->SetPreviousDevice(other) : device->SetNextDevice(other);
        w->m_strCommand = k.keyword;
        w->m_strTargetName = "PALLET_DEVICE";
        w->m_nState = 1;
        float remaining = 0.1f;
        EXPECT_EQ(w->StepPalletHandOver(remaining, FALSE), k.taken ? 5 : 6);
        EXPECT_EQ(w->m_nState, k.state);
        if (!k.taken) {
            EXPECT_EQ(deliver ? w->GetNextDevice() : w->GetPreviousDevice(), device);
        }
        // Ending the instruction gives back only the worker's own link. In the taken rounds the
        // device must still point at the other element, or a waiting worker could break a
        // hand-over that is not its own.
        w->EndInstruction();
        EXPECT_EQ(deliver ? device->GetPreviousDevice() : device->GetNextDevice(), k.taken ? other : nullptr);
        // Both links are cut before the elements are removed, so no device keeps a neighbour that
        // is already gone.
        device->SetPreviousDevice(nullptr);
        device->SetNextDevice(nullptr);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
        doc.RemoveElement(other, TRUE);
    }
    CGLInstructionListMan* w = AddWorker("W1");
    w->m_strCommand = "DELIVER_ON_PALLET";
    w->m_strTargetName = "NOWHERE";
    w->m_nState = 1;
    float remaining = 0.1f;
    EXPECT_EQ(w->StepPalletHandOver(remaining, FALSE), 3);
}

TEST_F(TransferTest, PiecesComeFromTheSourcePalletAtTheEndOfTheConveyorUntilTheCountIsReached) {
    Device* conveyor = Add(new Device("CONV"));
    auto* source = Add(new CPradolPallet);
    source->SetDeviceNameEx("SOURCE", FALSE);
    PutPieces(source, 5);
    source->SetCode("P1");
    source->SetParent(conveyor);
    conveyor->GetChildList()->AddTail(source);
    auto* held = Add(new CPradolPallet);
    held->SetDeviceNameEx("HELD", FALSE);
    CGLInstructionListMan* w = AddWorker("W1");
    w->TakeIntoHand(held, 1);
    // This is the link that the hand-over step would have made; the test sets it itself because it
    // starts directly in the transfer state.
    w->SetPreviousDevice(conveyor);
    AtTransfer(w, "PICKUP_FROM_PALLET", conveyor);
    w->m_nCount = 8;
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);  // the pallet is not at the end yet
    EXPECT_EQ(held->GetCount(), 0);
    // The flag says that a source pallet has reached the end of the conveyor. The transfer clears
    // it when the emptied pallet goes, so the worker waits again until it is set for the next
    // pallet.
    w->m_bEndOfConveyor = 1;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);  // 5 of 8: the emptied source goes
    EXPECT_EQ(w->m_nCounter, 5);
    EXPECT_EQ(held->GetCount(), 5);
    EXPECT_TRUE(conveyor->GetChildList()->IsEmpty());
    EXPECT_EQ(w->m_bEndOfConveyor, 0);

    auto* next = Add(new CPradolPallet);
    next->SetDeviceNameEx("NEXT", FALSE);
    PutPieces(next, 10);
    next->SetCode("P1");
    next->SetParent(conveyor);
    conveyor->GetChildList()->AddTail(next);
    w->m_bEndOfConveyor = 1;
    // Five pieces were already counted, so only 3 of the next 10 are taken. That makes 8 in the
    // hand and leaves 7 on the source. The counter has to survive the change of pallets, or the
    // worker would take 8 more.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(held->GetCount(), 8);
    EXPECT_EQ(next->GetCount(), 7);  // a source with pieces left stays
    EXPECT_EQ(conveyor->GetChildList()->GetCount(), 1);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "W1, C, , PICKUP_FROM_PALLET, P1, 8");
    w->EndInstruction();
    w->SetLoad(nullptr);
}

TEST_F(TransferTest, DoPickupTakesPiecesFromThePalletInTheStockAndAsksForTheRest) {
    auto* stock = new CPradolStock(0.0f, 0.0f, 0.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    auto* source = Add(new CPradolPallet);
    source->SetDeviceNameEx("SOURCE", FALSE);
    PutPieces(source, 3);
    source->SetParent(stock);
    auto* held = Add(new CPradolPallet);
    held->SetDeviceNameEx("HELD", FALSE);
    CGLInstructionListMan* w = AddWorker("W1");
    AtTransfer(w, "DO_PICKUP", stock);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);  // no pallet in the hand

    w->TakeIntoHand(held, 1);
    // The second argument names the source pallet and the fourth the product. Five pieces are
    // wanted and three are there, so three are taken and the instruction still ends; the missing 5
    // - 3 = 2 are asked for with a new ASK_PICKUP at the head of the queue.
    w->m_strCommandArg2 = "SOURCE";
    w->m_strCommandArg4 = "P1";
    w->m_nCount = 5;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(held->GetCount(), 3);
    CMessage* ask = QueueHead(w);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->GetCommand(), "ASK_PICKUP");
    EXPECT_EQ(ask->GetString("Server"), "PSTOCK");
    EXPECT_EQ(ask->GetInt("Count"), 2);
    EXPECT_EQ(ask->GetString("Code"), "P1");
    source->SetParent(nullptr);
    w->SetLoad(nullptr);
}

TEST_F(TransferTest, CustomerStockTransfersAskAgainWhenTheStockHasNoPalletOrRefuses) {
    auto* stock = new CPradolStock(0.0f, 0.0f, 0.0f, "PSTOCK", ++number, &doc, nullptr);
    doc.AddElement(stock, TRUE);
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* keyword;
        const char* ask;
    };
    // The stock is empty, so each keyword queues its matching request instead of waiting. One
    // worker serves all rounds and the earlier requests stay in its queue, but each new one goes
    // in front, so the head belongs to the current round. Only DO_LOAD passes the product code on.
    for (const Case& k : {Case{"DO_LOAD", "ASK_LOAD"}, Case{"DO_UNLOAD", "ASK_UNLOAD"}, Case{"DO_DELIVER", "ASK_DELIVER"}}) {
        SCOPED_TRACE(k.keyword);
        AtTransfer(w, k.keyword, stock);
        w->m_strComment = "c1";
        w->m_strCommandArg4 = "P9";
        w->m_nCount = 4;
        float remaining = 0.1f;
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(w->m_nState, 5);
        CMessage* ask = QueueHead(w);
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->GetCommand(), k.ask);
        EXPECT_EQ(ask->GetString("Server"), "PSTOCK");
        EXPECT_EQ(ask->GetString("Comment"), "c1");
        EXPECT_EQ(ask->GetInt("Retry"), 1);
        EXPECT_EQ(ask->GetString("Code"), std::string(k.keyword) == "DO_LOAD" ? "P9" : "");
    }
}

TEST_F(TransferTest, DeliverOnPalletPutsTheCartonsOnTheStationsCurrentPallet) {
    auto* station = Add(new CGLEntryPalletizeStation);
    station->SetDeviceNameEx("STATION", FALSE);
    Device* pallet = Add(new Device("PALLET"));
    pallet->refused = "C2";
    CGLInstructionListMan* w = AddWorker("W1");
    std::vector<CGLBox*> cartons = {AddBox("C1"), AddBox("C2")};
    for (CGLBox* c : cartons) {
        c->SetParent(w);
        w->GetChildList()->AddTail(c);
    }
    w->SetNextDevice(station);
    AtTransfer(w, "DELIVER_ON_PALLET", station);
    float remaining = 0.1f;
    // Without a current pallet the worker waits and keeps both cartons, since there is nothing yet
    // to put them on.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);  // the station has no pallet yet
    EXPECT_EQ(w->GetChildList()->GetCount(), 2);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
    // After two steps C1 lies on the pallet and C2 is back in the worker's list. A refused carton
    // is never dropped, and the answer stays 5 until the list is empty.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);  // the refused carton is put back first
    ASSERT_EQ(w->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList()->GetHead(), cartons[1]);
    pallet->refused.Empty();
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 2);
    doc.RemoveElement(pallet, TRUE);
    CGLElement* none = nullptr;
    EXPECT_FALSE(station->GetCurrentPallet(&none));  // a deleted pallet is forgotten
    w->SetNextDevice(nullptr);
}

TEST_F(TransferTest, ProductPicksGoIntoTheCarriedPalletWithAResultForEveryPickingRecord) {
    CGLStock* stock = AddStock();
    CGLRack* rack = AddRack(stock, 1);
    CGLPalletOfBara* stored = StoreItemPallet(rack);
    ASSERT_NE(stored, nullptr);

    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("ITEM", new CProductMaster));
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetBankBayLevel(1, 2, 1);
    auto* records = new CObListObject;
    // The cell holds 3 pieces of ITEM, so the first record can be met in part only, and the second
    // asks for a product that is not there at all. Both still have to get a result.
    for (int count : {5, 1}) {
        auto* record = new CPickingInfo;
        record->m_strSyouhinCode = count == 5 ? "ITEM" : "NONE";
        record->m_nPickingCount = count;
        records->m_objects.AddTail(record);
    }
    w->GetParameters().SetObject("@picks", records);
    w->m_strPickingInfoListVar = "@picks";
    w->m_strPickingResultListVar = "@results";
    AtTransfer(w, "PICKUP_PRODUCTS_FROM_LOCATION_TO_PALLET", stock);
    float remaining = 0.1f;
    // The failed call leaves the records and the state as they were, so the same step can succeed
    // below once a pallet is in the hand.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);  // nothing carried

    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    Add(pallet);
    w->TakeIntoHand(pallet, 1);
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->m_nState, 5);
    auto* results = DynamicDownCast<CObListObject>(w->GetParameters().GetObject("@results"));
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->m_objects.GetCount(), 2);
    std::vector<std::vector<int>> counts;
    for (CObject* o : results->m_objects) {
        auto* result = static_cast<CPickingResultInfo*>(o);
        EXPECT_EQ(result->m_strLocation, "01-02-01");
        counts.push_back({result->m_nSecondCount, result->m_nPickedCount, result->m_nRemainCount});
    }
    // Each row is wanted, picked and remaining, in the order of the records, and wanted always
    // equals the sum of the other two: 5 = 3 + 2 for ITEM and 1 = 0 + 1 for the missing product.
    EXPECT_EQ(counts, (std::vector<std::vector<int>>{{5, 3, 2}, {1, 0, 1}}));
    EXPECT_EQ(pallet->GetProductCount("ITEM"), 3);  // the picked pieces are on the carried pallet
    EXPECT_EQ(stored->GetProductCount("ITEM"), 0);
    w->SetLoad(nullptr);
    // The variable store frees the lists, not the records in them.
    for (CObListObject* list : {records, results}) {
        for (CObject* o : list->m_objects) delete o;
        // The pointers are dropped right after the records are deleted, so the lists hold nothing
        // stale when the variable store frees them later.
        list->m_objects.RemoveAll();
    }
}

// A rack named as the device answers the location pick and the location store as its stock does.
TEST_F(TransferTest, ARackAnswersTheLocationPickAndTheCartReleaseAsAStockDoes) {
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("ITEM", new CProductMaster));
    for (const bool byRack : {false, true}) {
        SCOPED_TRACE(byRack ? "rack" : "stock");
        CGLStock* stock = AddStock(byRack ? "STOCK_R" : "STOCK_S");
        // The elements of the first round stay in the document during the second, so stock, bank,
        // worker and cart get different names or numbers and no lookup can end at the wrong one.
        const int bank = byRack ? 2 : 1;
        CGLRack* rack = AddRack(stock, bank);
        CGLElement* device = byRack ? static_cast<CGLElement*>(rack) : stock;
        CGLPalletOfBara* stored = StoreItemPallet(rack);
        ASSERT_NE(stored, nullptr);

        CGLInstructionListMan* w = AddWorker(byRack ? "WR" : "WS");
        w->SetBankBayLevel(bank, 2, 1);
        auto* record = new CPickingInfo;
        record->m_strSyouhinCode = "ITEM";
        record->m_nPickingCount = 2;
        w->GetParameters().SetObject("@pick", record);
        // This keyword reads one record from a variable, not a list. Two of the three stored
        // pieces are wanted, so two reach the carried container and one stays in the cell.
        w->m_strPickingInfoVar = "@pick";
        auto* oricon = new CGLOricon;
        oricon->SetDocument(&doc);
        Add(oricon);
        w->TakeIntoHand(oricon, 1);
        AtTransfer(w, "PICKUP_PRODUCTS_FROM_LOCATION_TO_ORICON", device);
        float remaining = 0.1f;
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(oricon->GetProductCount("ITEM"), 2);
        EXPECT_EQ(stored->GetProductCount("ITEM"), 1);
        // The hand has to be free for the cart, and the container must no longer count as carried
        // by the worker.
        w->SetLoad(nullptr);
        oricon->SetParent(nullptr);

        // The cart goes into the cell named by the worker's location when the floor text has digits.
        auto* cart = AddBox(byRack ? "CART_R" : "CART_S");
        w->TakeIntoHand(cart, 1);
        // Bay 3 is chosen because bay 2 still holds the pallet with the last piece. The location
        // must be set anew, since the worker still has that of the pick.
        w->SetBankBayLevel(bank, 3, 1);
        w->m_strTargetFloor = "2F";
        AtTransfer(w, "RELEASE_CART_LOCATION", device);
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(w->GetLoad(), nullptr);
        // The cell is read from the rack itself in both rounds, which shows that the cart lands in
        // the same place whether the stock or the rack was named as the device.
        CObList* cell = rack->GetCellList(3, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCount(), 1);
        EXPECT_EQ(cell->GetHead(), cart);
    }
}

}  // namespace
