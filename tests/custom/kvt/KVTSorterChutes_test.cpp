// The sorter controller's chute events: full chutes switching the infeed, finished boxes counted
// into the batch records until the batch leaves the tables, stoppers lowered, and the branch
// reports that tell the batch operator.
#include <gtest/gtest.h>

#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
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

// The chute's own conveyor CV (4 m, full count 2, chute 05, the controller linked on its
// "ControlConnect1") between a feeding conveyor and the next device NX, the loads brought in by
// the document's tick. With NX stopped, the arrival that brings CV to its full count tells the
// controller the chute is full (the infeed stops); NX switched on again, the load that leaves
// makes it free. With NX running the same arrival tells nothing.
TEST_F(ChuteEventTest, TheChuteConveyorReportsItsFullCountOnlyWhileTheNextDeviceIsFull) {
    const std::vector<int> on{1, 1}, off{0, 0};
    for (const bool nextFull : {true, false}) {
        SCOPED_TRACE(nextFull ? "next device stopped" : "next device running");
        const std::string suffix = nextFull ? "_A" : "_B";
        auto conveyor = [&](const char* name, float x, float length) {
            auto* c = new CGLConveyer(x, 0.0f, 5.0f, (name + suffix).c_str(), ++number, &doc);
            c->SetLength(length);
            c->SetSpeed(0.8f);
            doc.AddElement(c, TRUE);
            return c;
        };
        CGLConveyer* feed = conveyor("FEED", -3.0f, 2.0f);
        CGLConveyer* cv = conveyor("CV", 0.0f, 4.0f);
        CGLConveyer* nx = conveyor("NX", 3.0f, 2.0f);
        feed->SetNextDevice(cv);
        cv->SetPreviousDevice(feed);
        cv->SetNextDevice(nx);
        nx->SetPreviousDevice(cv);
        cv->SetFullCount(2);
        cv->SetChuteNo("05");
        cv->AddControlLink1("ControlConnect1", ctrl);
        // A arrives at CV after 0.5 s, B after 1.25 s, while A is still on CV.
        for (const auto& [name, at] : {std::pair{"A", 1.6f}, std::pair{"B", 1.0f}}) {
            auto* box = AddLoad<CGLBox>((name + suffix).c_str());
            box->SetDimensions(0.4f, 0.3f, 0.3f);
            ASSERT_EQ(feed->InsertLoadAt(box, at), 1);
        }
        if (!doc.IsRunning()) StartRun(0.05);
        nx->SetPower(nextFull ? 0 : 1);
        const size_t fullBefore = EventsOfKind("KVT_CHUTE_FULL").size();
        const size_t freeBefore = EventsOfKind("KVT_CHUTE_FULL_RESET").size();
        // Up to B's arrival CV never reports.
        int steps = 0;
        for (; steps < 100 && cv->GetChildList()->GetCount() < 2; ++steps) {
            EXPECT_TRUE(ctrl->m_ConveyorFullChutes.IsEmpty());
            Step();
        }
        ASSERT_EQ(cv->GetChildList()->GetCount(), 2);
        EXPECT_NEAR(steps * 0.05, 1.25, 0.051);
        if (!nextFull) {
            EXPECT_TRUE(ctrl->m_ConveyorFullChutes.IsEmpty());
            EXPECT_EQ(Power(), on);
            EXPECT_EQ(EventsOfKind("KVT_CHUTE_FULL").size(), fullBefore);
            Step(200);  // both boxes pass on to NX
            EXPECT_EQ(nx->GetChildList()->GetCount(), 2);
            EXPECT_EQ(EventsOfKind("KVT_CHUTE_FULL").size(), fullBefore);
            EXPECT_EQ(Power(), on);
            continue;
        }
        EXPECT_TRUE(ctrl->m_ConveyorFullChutes.Contains("05"));
        EXPECT_EQ(Power(), off);
        std::vector<WorkerEvent> full = EventsOfKind("KVT_CHUTE_FULL");
        ASSERT_EQ(full.size(), fullBefore + 1);
        EXPECT_EQ(full.back().source, ctrl->GetName().str());
        EXPECT_EQ(full.back().text, "CV_A,CONVEYER,05");
        // The boxes wait on CV; nothing more is told while NX stands.
        Step(100);
        EXPECT_EQ(cv->GetChildList()->GetCount(), 2);
        EXPECT_EQ(EventsOfKind("KVT_CHUTE_FULL").size(), fullBefore + 1);
        EXPECT_EQ(EventsOfKind("KVT_CHUTE_FULL_RESET").size(), freeBefore);
        nx->SetPower(1);
        for (steps = 0; steps < 100 && cv->GetChildList()->GetCount() == 2; ++steps) Step();
        ASSERT_EQ(cv->GetChildList()->GetCount(), 1);
        EXPECT_TRUE(ctrl->m_ConveyorFullChutes.IsEmpty());
        EXPECT_EQ(Power(), on);
        const std::vector<WorkerEvent> free = EventsOfKind("KVT_CHUTE_FULL_RESET");
        ASSERT_EQ(free.size(), freeBefore + 1);
        EXPECT_EQ(free.back().text, "CV_A,CONVEYER,05");
    }
}

}  // namespace
