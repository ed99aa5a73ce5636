// The sorter controller's batch cycle in a running model: the start and feed conditions, the feed
// delay, the stopper work asked of the chute terminals, the job managers switched with the batch,
// the case-supply reports, and what a reset keeps.
#include <gtest/gtest.h>

#include "custom/kvt/GLKVTTerminal.h"
#include "KVTSorterTestSupport.h"
#include "logic/jobs/GLJobManager.h"

namespace {

// Drives the controller through whole batches on the running document. Two batches are prepared in
// advance, but nothing is offered until the test body, so flags and links set there are in place
// before the first batch loads.
class BatchCycleTest : public KVTSorterFixture {
protected:
    void SetUp() override {
        KVTSorterFixture::SetUp();
        // Batch 7 uses chutes 05 and 06, the same two as batch 8, so leftovers of batch 7 stand in
        // the way of its successor.
        WriteBatch("7B30711.txt", {"7,05,K1"}, {"7,ID1,1,1,SH1,K1,2,KK"}, {"7,B1,05,K1,1,2", "7,B2,06,K1,1,2"});
        // Batch 8 writes its batch number with leading zeros: it is still batch 8.
        WriteBatch("8B30711.txt", {"008,05,K1"}, {"008,ID2,1,1,SH2,K1,2,KK"},
                   {"008,B3,05,K1,1,2", "008,B4,06,K1,1,2", "008,B5,05,K1,2,2"});
        // One Step() advances 0.25 s of simulated time; the step counts in the delay tests below
        // depend on this value.
        StartRun(0.25);
    }
    void TearDown() override {
        // The terminals only borrow item, a member of this fixture, so their child lists are
        // emptied before the base class tears the model down.
        for (CGLKVTTerminal* t : terminals) t->GetChildList()->RemoveAll();
        KVTSorterFixture::TearDown();
    }
    // A chute terminal on "ControlConnect2" holding an item, with a job manager for its packing work.
    CGLKVTTerminal* AddTerminal(const char* chute) {
        auto* terminal = Add(new CGLKVTTerminal, (std::string("KVT_TERMINAL_") + chute).c_str());
        terminal->SetChuteNo(chute);
        // The same item goes into every terminal's list. It only has to make the chute count as
        // loaded; a test that wants an empty chute removes it again.
        terminal->GetChildList()->AddTail(&item);
        // The packing manager is linked before the terminal is attached to the controller, so
        // stopper work can be asked of it as soon as a batch is offered.
        terminal->AddControlLink1("JobRequestConnect2", packingManager());
        ctrl->AddControlLink1("ControlConnect2", terminal);
        terminals.push_back(terminal);
        return terminal;
    }
    CGLJobManager* packingManager() {
        // Created on first use and then shared, so two terminals do not add two managers with the
        // same name.
        if (!m_packing) m_packing = Add(new CGLJobManager, "PACKING_JM");
        return m_packing;
    }
    // Batch 7 has started and is done at the batch operator; its records remain (its chutes are
    // still packing).
    void RunBatch7() {
        // Batch 7 starts at once even with a wait flag set, because the tables hold no records of
        // an earlier batch yet. Ending it with OnBatchDone lets the next offer load its batch
        // instead of queueing the file.
        ASSERT_NE(Offer("E7B30711.txt"), 0);
        Step();
        ctrl->OnBatchDone(ctrl->m_strCurrentBatchFile);
    }

    CGLElement item;
    std::vector<CGLKVTTerminal*> terminals;
    CGLJobManager* m_packing = nullptr;
};

TEST_F(BatchCycleTest, WithoutConditionsABatchStartsWithinTheOfferAndFeedsInTheNextStep) {
    // A nonzero answer means the batch started within the offer itself; an offer that has to wait
    // or is queued answers 0, as the later tests show.
    EXPECT_NE(Offer("E7B30711.txt"), 0);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
    Step();
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kFeeding);
}

TEST_F(BatchCycleTest, TheFeedWaitsForItsDelayOfSimulatedTime) {
    ctrl->m_bFeedDelay = 1;
    ctrl->m_fFeedDelayTime = 5.0f;
    EXPECT_NE(Offer("E7B30711.txt"), 0);
    // 20 steps of 0.25 s use up the 5 s exactly. The remaining time is then 0, but the state
    // changes only in step 21, so the delay costs one step more than its length.
    Step(20);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
    EXPECT_FLOAT_EQ(ctrl->m_fFeedDelayLeft, 0.0f);
    Step();
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kFeeding);
}

TEST_F(BatchCycleTest, ABatchWaitingForStoppersStartsInTheStepAfterTheLastChuteIsCleared) {
    ctrl->m_bBatchWaitStopper = 1;
    CGLKVTTerminal* t5 = AddTerminal("05");
    CGLKVTTerminal* t6 = AddTerminal("06");
    RunBatch7();
    // Batch 8 while records of batch 7 remain: the terminals of its two chutes are asked once each.
    EXPECT_EQ(Offer("E8B30711.txt"), 0);
    // Batch 8 has three boxes at two chutes (05, 06, 05). Its tables are loaded and the requests
    // are out, but the state stays short of kStarted.
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kLoaded);
    EXPECT_EQ(ctrl->HasChuteRequest("05"), 1);
    EXPECT_EQ(ctrl->HasChuteRequest("06"), 1);
    EXPECT_EQ(t5->IsPackingRequested(), 1);
    EXPECT_EQ(t6->IsPackingRequested(), 1);
    Step(3);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kLoaded);
    // One of the two requests is still open after this, so the step that follows must not start
    // the batch.
    ctrl->ClearChuteRequest("05");
    Step();
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kLoaded);
    ctrl->ClearChuteRequest("06");
    // Clearing the last request changes no state by itself; the controller looks at the requests
    // in its next update.
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kLoaded);
    Step();
    // Without a feed delay the batch may move on to feeding in the same step, so any state from
    // kStarted upwards is accepted.
    EXPECT_GE(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
}

TEST_F(BatchCycleTest, AModelSavedWhileABatchWaitsForStoppersReopensIntoTheSameBatch) {
    ctrl->m_bBatchWaitStopper = 1;
    AddTerminal("05");
    AddTerminal("06");
    RunBatch7();
    WriteBatch("9B30711.txt", {"9,05,K1"}, {"9,ID,1,1,SH,K1,2,KK"}, {"9,B,05,K1,1,2"});
    EXPECT_EQ(Offer("E8B30711.txt"), 0);
    // Batch 8 is loaded and waiting, so this file goes into the queue; it is the one entry
    // expected there after reopening.
    EXPECT_EQ(Offer("E9B30711.txt"), 0);
    // The item belongs to the fixture and was not added to the document, so it is taken out before
    // saving. The stopper requests were already made at the offer and do not depend on it any
    // more.
    for (CGLKVTTerminal* t : terminals) t->GetChildList()->RemoveAll();
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(bytes));
    auto* again = DynamicDownCast<CGLKVTSorterController>(reopened.FindElementByName(ctrl->GetName()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_nBatchState, CGLKVTSorterController::kLoaded);
    // The records of this batch carry "008", while the key is kept as the plain number.
    EXPECT_EQ(again->m_strBatchKey, "8");
    EXPECT_EQ(again->m_strCurrentBatchFile, ctrl->m_strCurrentBatchFile);
    EXPECT_EQ(again->m_BatchFileQueue.GetCount(), 1);
    EXPECT_EQ(again->GetBatchDataList().GetCount(), ctrl->GetBatchDataList().GetCount());
    EXPECT_EQ(again->CountControlLinks1("ControlConnect2"), 2);
    again->ClearChuteRequest("05");
    again->ClearChuteRequest("06");
    // Step() drives the fixture's own document, so the reopened controller is updated directly
    // with one step of the same length.
    EXPECT_EQ(again->UpdateStep(0.25f, FALSE, nullptr), 1);
    EXPECT_GE(again->m_nBatchState, CGLKVTSorterController::kStarted);
    reopened.OnCloseDocument();
}

TEST_F(BatchCycleTest, StopperWorkIsAskedOnlyOfTerminalsThatHoldItemsUnderManualStoppers) {
    CGLKVTTerminal* t5 = AddTerminal("05");
    CGLKVTTerminal* t6 = AddTerminal("06");
    t6->GetChildList()->RemoveAll();  // an empty chute has nothing to pack
    RunBatch7();
    // m_bBatchWaitStopper is not set in this test: the stopper work is asked for whether or not
    // the batch has to wait for it.
    Offer("E8B30711.txt");
    EXPECT_EQ(ctrl->HasChuteRequest("05"), 1);
    EXPECT_EQ(ctrl->HasChuteRequest("06"), 0);
    // Automatic stoppers: no stopper work, the loaded chutes of the batch hold their items.
    ctrl->OnBatchDone(ctrl->m_strCurrentBatchFile);
    // Removes the request batch 8 left for chute 05, so that the emptiness check below speaks of
    // batch 9 alone.
    ctrl->m_StopperRequests.RemoveAll();
    ctrl->m_nStopperMode = 1;
    WriteBatch("9B30711.txt", {"9,05,K1"}, {"9,ID,1,1,SH,K1,2,KK"}, {"9,B,05,K1,1,2", "9,B,06,K1,1,2"});
    EXPECT_NE(Offer("E9B30711.txt"), 0);
    EXPECT_TRUE(ctrl->m_StopperRequests.IsEmpty());
    // Batch 9 has boxes for both chutes, so the difference between the stoppers comes from the
    // item that terminal 05 still holds.
    EXPECT_EQ(t5->IsStopperUp(), 1);
    EXPECT_EQ(t6->IsStopperUp(), 0);
}

TEST_F(BatchCycleTest, BatchNumbersCountByTheirValue) {
    EXPECT_EQ(ctrl->IsOnlyBatch("7"), 1);  // no records at all
    for (const char* batch : {"7", "007"}) {
        auto* record = new CMessage;
        record->SetString("BatchNo", batch);
        ctrl->GetBatchDataList().AddTail(record);
    }
    // "7" and "007" are two records of one batch; a comparison as text would find a foreign batch
    // here.
    EXPECT_EQ(ctrl->IsOnlyBatch("7"), 1);
    EXPECT_EQ(ctrl->IsOnlyBatch("07"), 1);
    EXPECT_EQ(ctrl->IsOnlyBatch("8"), 0);
}

TEST_F(BatchCycleTest, JobManagersRunFromTheBatchStartAndFromTheFeedStartAndStopAtTheNextOffer) {
    CGLJobManager* startManager = Add(new CGLJobManager, "START_JM");
    CGLJobManager* feedManager = Add(new CGLJobManager, "FEED_JM");
    ctrl->AddControlLink1("ControlConnect4", startManager);
    ctrl->AddControlLink1("ControlConnect6", feedManager);
    ctrl->m_bFeedDelay = 1;
    ctrl->m_fFeedDelayTime = 0.5f;
    // Does not hold up batch 7, which meets empty tables; it takes effect at the offer of batch 8.
    ctrl->m_bBatchWaitPacked = 1;
    EXPECT_NE(Offer("E7B30711.txt"), 0);
    EXPECT_EQ(startManager->GetPower(), 1);
    EXPECT_EQ(feedManager->GetPower(), 0);
    // Two steps use up the delay of 0.5 s and the third starts the feed, which is also when the
    // feed manager is switched on.
    Step(3);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kFeeding);
    EXPECT_EQ(feedManager->GetPower(), 1);
    // Batch 8 waits for the chutes of batch 7: both kinds of managers are off meanwhile.
    ctrl->OnBatchDone(ctrl->m_strCurrentBatchFile);
    EXPECT_EQ(Offer("E8B30711.txt"), 0);
    EXPECT_EQ(startManager->GetPower(), 0);
    EXPECT_EQ(feedManager->GetPower(), 0);
}

TEST_F(BatchCycleTest, PackingMayStartAtAChuteOnceItsCaseSupplyIsFinished) {
    // Set by hand to match the two chutes marked below, since no requester runs in this test.
    ctrl->m_nPendingCaseSupply = 2;
    ctrl->MarkChuteRequested("05");
    ctrl->MarkChuteRequested("06");
    struct Case {
        const char* chute;
        int condition;
        int answer;
    };
    auto check = [this](std::initializer_list<Case> cases) {
        // A failure prints chute and condition run together: "051" is chute 05 with condition 1.
        for (const Case& c : cases) EXPECT_EQ(ctrl->CanStartPacking(c.chute, c.condition), c.answer) << c.chute << c.condition;
    };
    // Condition 1 looks at the chute's own supply, so chute 09, for which nothing was requested,
    // is refused as well. Condition 2 looks at the supply of the whole batch; 3 and 0 do not wait
    // for it.
    check({{"05", 1, 0}, {"09", 1, 0}, {"05", 2, 0}, {"05", 3, 1}, {"05", 0, 1}});
    ctrl->MarkChuteFinished("05");
    check({{"05", 1, 1}, {"06", 1, 0}, {"05", 2, 0}});
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 0);
    ctrl->MarkChuteFinished("06");
    // The state changes with the last outstanding chute: after 05 it is still 0, after 06 it is 2,
    // and from then on condition 2 lets chute 05 pack.
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 2);
    check({{"06", 1, 1}, {"05", 2, 1}});
}

TEST_F(BatchCycleTest, TheFeedWaitsForEmptyBoxesThatNoRequesterSupplies) {
    ctrl->m_bFeedWaitBoxes = 1;
    EXPECT_NE(Offer("E7B30711.txt"), 0);
    // A single step would be enough to feed without the condition; four steps show that the batch
    // is really held.
    Step(4);
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 0);
}

TEST_F(BatchCycleTest, AResetDuringABatchDeletesTheTablesAndKeepsTheStates) {
    // Holds batch 7 in kStarted, which gives the reset a definite state to keep.
    ctrl->m_bFeedWaitBoxes = 1;
    EXPECT_NE(Offer("E7B30711.txt"), 0);
    WriteBatch("9B30711.txt", {"9,05,K1"}, {"9,ID,1,1,SH,K1,2,KK"}, {"9,B,05,K1,1,2"});
    // Batch 7 is still active, so this file is queued and gives the reset a queue entry to remove.
    EXPECT_EQ(Offer("E9B30711.txt"), 0);
    ctrl->SetChuteRequest("05");
    ctrl->MarkChuteRequested("06");
    ctrl->m_TerminalFullChutes.SetAt("05", "FULL");
    ctrl->m_ConveyorFullChutes.SetAt("06", "FULL");
    ctrl->m_ChuteTable.SetAt("K1", new CMessage);
    EXPECT_EQ(ctrl->Reset(), 1);
    for (CObList* list : {&ctrl->GetChuteAssignList(), &ctrl->GetSorterDataList(), &ctrl->GetBoxList(),
                          &ctrl->GetBatchDataList()})
        EXPECT_TRUE(list->IsEmpty());
    EXPECT_TRUE(ctrl->m_ChuteTable.IsEmpty());
    EXPECT_TRUE(ctrl->m_BatchFileQueue.IsEmpty());
    EXPECT_TRUE(ctrl->m_strCurrentBatchFile.IsEmpty());
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kStarted);
    // Requests, supply marks and both full-chute maps outlive the reset, as does the batch key, so
    // "7" remains even though the current file name is empty.
    EXPECT_EQ(ctrl->HasChuteRequest("05"), 1);
    EXPECT_TRUE(ctrl->m_CaseSupplyStatus.Contains("06"));
    EXPECT_TRUE(ctrl->m_TerminalFullChutes.Contains("05"));
    EXPECT_TRUE(ctrl->m_ConveyorFullChutes.Contains("06"));
    EXPECT_EQ(ctrl->m_strBatchKey, "7");
}

}  // namespace
