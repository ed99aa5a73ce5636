// The sorter controller's chute events: full chutes switching the infeed, finished boxes counted
// into the batch records until the batch leaves the tables, stoppers lowered, and the branch
// reports that tell the batch operator.
#include <gtest/gtest.h>

#include "custom/kvt/GLKVTTerminal.h"
#include "KVTSorterTestSupport.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLJobManager.h"

namespace {

class ChuteEventTest : public KVTSorterFixture {
protected:
    void SetUp() override {
        KVTSorterFixture::SetUp();
        for (CGLElement* e : {&feedA, &feedB}) ctrl->AddControlLink1("ControlConnect3", e);
        for (const char* chute : {"02", "03", "04", "05"}) {
            auto* t = Add(new CGLKVTTerminal, (std::string("KVT_TERMINAL_") + chute).c_str());
            t->SetChuteNo(chute);
            t->SetStopper(1, 0);
            ctrl->AddControlLink1("ControlConnect2", t);
            terminals.push_back(t);
        }
    }
    void TearDown() override {
        ctrl->RemoveControlLink1(&feedA);
        ctrl->RemoveControlLink1(&feedB);
        KVTSorterFixture::TearDown();
    }
    // Batch 9: two boxes at chute 02 and one at chute 04; batch 10: one box at chute 03.
    void LoadBatches() {
        WriteBatch("9B30711.txt", {"9,02,K2", "9,04,K4"}, {"9,S1,1,1,P,K2,2,KK", "9,S2,1,1,P,K4,1,KK"},
                   {"9,B1,02,K2,1,1", "9,B2,02,K2,2,1", "9,B3,04,K4,1,1"});
        ASSERT_NE(Offer("E9B30711.txt"), 0);
        ctrl->GetBoxList().AddTail(ctrl->ParseBoxLine("10,B4,03,K3,1,1"));
        ctrl->AccumulateBatchData(static_cast<CMessage*>(ctrl->GetBoxList().GetTail()), "B3", "07", "11");
    }
    std::vector<int> Power() { return {feedA.GetPower(), feedB.GetPower()}; }
    std::vector<int> Stoppers() {
        std::vector<int> out;
        for (CGLKVTTerminal* t : terminals) out.push_back(t->IsStopperUp());
        return out;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const WorkerEvent& e : EventsOfKind("SYSTEM_MSG"))
            if (e.text.rfind(" Finished", 0) == 0) out.push_back(e.text);
        return out;
    }

    CGLElement feedA, feedB;
    std::vector<CGLKVTTerminal*> terminals;
};

TEST_F(ChuteEventTest, FullChutesStopTheInfeedUntilEveryReporterHasCleared) {
    const std::vector<int> on{1, 1}, off{0, 0};
    // Chute 05's terminal has a box-exchange manager and its stopper down.
    CGLJobManager* exchange = AddJobManager("JM_EXCHANGE");
    terminals[3]->AddControlLink1("JobRequestConnect3", exchange);
    terminals[3]->SetStopper(0, 0);
    // Handling 0: terminal 03 full, then conveyor 05 full; both must clear, in either order.
    for (bool terminalFirst : {true, false}) {
        ctrl->SetChuteFull("03", 1);
        EXPECT_EQ(Power(), off);
        ctrl->SetChuteConveyorFull("05", 1);
        if (terminalFirst) ctrl->SetChuteFull("03", 0);
        else ctrl->SetChuteConveyorFull("05", 0);
        EXPECT_EQ(Power(), off);
        if (terminalFirst) ctrl->SetChuteConveyorFull("05", 0);
        else ctrl->SetChuteFull("03", 0);
        EXPECT_EQ(Power(), on);
        EXPECT_TRUE(ctrl->m_TerminalFullChutes.IsEmpty() && ctrl->m_ConveyorFullChutes.IsEmpty());
    }
    EXPECT_EQ(exchange->m_listJobRequests.GetCount(), 0);

    // Handling 1: terminals leave the infeed alone; a conveyor stops it and asks for a box exchange.
    ctrl->m_nChuteFullHandling = 1;
    ctrl->SetChuteFull("03", 1);
    EXPECT_EQ(Power(), on);
    ctrl->SetChuteConveyorFull("05", 1);
    EXPECT_EQ(Power(), off);
    EXPECT_EQ(exchange->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(terminals[3]->m_bExchangeRequested, 1);
    ctrl->SetChuteConveyorFull("05", 0);
    EXPECT_EQ(Power(), on);  // terminal 03 is still full, but does not count with handling 1
    ctrl->SetChuteFull("03", 0);
    EXPECT_EQ(Power(), on);
}

TEST_F(ChuteEventTest, FinishedBoxesCountIntoTheBatchUntilItLeavesEveryTable) {
    LoadBatches();
    ctrl->m_nBatchState = CGLKVTSorterController::kBranchesComplete;
    // Stopper type 1: nothing is lowered until the batch is finished, then all its chutes at once.
    ctrl->SetStopperType(1);
    ctrl->OnProductDropped("02", 1);
    EXPECT_EQ(Stoppers(), (std::vector<int>{1, 1, 1, 1}));
    ctrl->OnProductDropped("02", 1);
    EXPECT_EQ(Stoppers(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{" Finished Batch No 02 ( 1 / 2 ) ", " Finished Batch No 02 ( 2 / 2 ) "}));
    ctrl->OnProductDropped("04", 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{" Finished Batch No 02 ( 1 / 2 ) ", " Finished Batch No 02 ( 2 / 2 ) ",
                                                 " Finished Batch No 04 ( 1 / 1 ) ", " Finished Batch No 9."}));
    EXPECT_EQ(Stoppers(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kFinished);
    for (CObList* list : {&ctrl->GetChuteAssignList(), &ctrl->GetSorterDataList(), &ctrl->GetBoxList(),
                          &ctrl->GetBatchDataList()})
        for (const std::string& batch : Field(*list, "BatchNo")) EXPECT_EQ(batch, "10");
    EXPECT_EQ(ctrl->GetBatchDataList().GetCount(), 1);

    // Stopper type 0: a box-complete drop lowers its own chute's stopper; an automatic-drop
    // terminal keeps a lowering request (value 1) pending.
    ctrl->SetStopperType(0);
    terminals[1]->SetAutoDrop(1);
    ctrl->OnProductDropped("03", 0);
    EXPECT_EQ(terminals[1]->IsStopperUp(), 1);
    EXPECT_EQ(terminals[1]->IsPackingRequested(), 1);
    ctrl->OnProductDropped("05", 0);  // no batch record: still lowered
    EXPECT_EQ(Stoppers(), (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(ChuteEventTest, TheLastBranchReportOfABatchTellsTheBatchOperator) {
    CGLBatchOperator op;
    op.SetDeviceNameEx("BATCH_OPERATOR", FALSE);
    ctrl->AddControlLink2("ControlConnect1", &op);
    LoadBatches();
    ctrl->OnChuteBranchCompleted("02");
    EXPECT_TRUE(op.GetFourKeyRequests().empty());
    // A chute without an open record: ignored and logged.
    const size_t before = EventsOfKind("").size();
    ctrl->OnChuteBranchCompleted("02");
    ctrl->OnChuteBranchCompleted("07");
    const std::vector<WorkerEvent> events = EventsOfKind("");
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events.back().level, "E");
    EXPECT_NE(ctrl->m_nBatchState, CGLKVTSorterController::kBranchesComplete);
    EXPECT_TRUE(op.GetFourKeyRequests().empty());

    ctrl->OnChuteBranchCompleted("04");
    EXPECT_EQ(ctrl->m_nBatchState, CGLKVTSorterController::kBranchesComplete);
    ASSERT_EQ(op.GetFourKeyRequests().size(), 1u);
    const auto& r = op.GetFourKeyRequests()[0];
    EXPECT_EQ(std::vector<CString>({r.batchId, r.workingArea, r.workType, r.batchProcessId, r.deviceName}),
              std::vector<CString>({"9", "B3", "07", "11", "KVT_SORTER_CONTROLLER_00001"}));
    ctrl->RemoveControlLink2(&op);
}

}  // namespace
