// Worker scripts that ask a stock for a service and wait for its report, walk to a sorter chute
// terminal for its stopper or its full chute, send a lifter to a floor, finish a palletizing or
// depalletizing station's pallet and report packings to the sorter line. Run through the worker's
// real dispatcher with the real stocks, racks, terminals, stations and managers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/EventLog.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/GLPalletizingStation.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

using Args = std::initializer_list<std::pair<const char*, const char*>>;

// A sorter controller that notes the packing reports it hears, in order.
class HearingSorterController : public CGLKVTSorterController {
public:
    // Notes the call before passing it on, so the list keeps the order of arrival and the real
    // controller still does its own work with the report.
    void OnProductDropped(const CString& chute, int chuteLast) override {
        packing.emplace_back(chute, chuteLast);
        CGLKVTSorterController::OnProductDropped(chute, chuteLast);
    }
    // One entry per report: the chute number and the last-packing value, for example {"C3", 1}
    // after REPORT_BATCH_LAST_PACKING_COMPLETE.
    std::vector<std::pair<CString, int>> packing;
};

// Common ground of the tests: SetUp provides one worker, the helpers put real devices into the
// document under the names the scripts use, and Run drives the worker. A test then reads the
// outcome from the worker's state, from boxes (device errors) and from SystemEvents (refusals that
// do not stop the worker).
class DeviceRequestTest : public WorkerRunFixture {
protected:
    // The worker that Run queues to and dispatches. A test may point it at another worker, and the
    // following Run calls go to that one.
    CGLInstructionListMan* w = nullptr;

    // The base fixture has to be set up first, because the worker is added to what it prepares.
    void SetUp() override {
        WorkerRunFixture::SetUp();
        w = AddWorker();
    }
    // Queues the instructions and dispatches once; true when no device error was raised.
    bool Run(std::initializer_list<std::pair<const char*, Args>> instructions) {
        // Emptied on each run, so both the return value and a later comparison of boxes speak of
        // this run alone. System events are not reset here.
        boxes.clear();
        for (const auto& [keyword, args] : instructions) Queue(w, keyword, args);
        // One dispatch is enough to tell finished from waiting: an instruction that is done at
        // once lets the next one start in the same call. Many tests therefore queue a WAIT behind
        // the instruction under test and look whether it was taken (state 6, queue empty) or is
        // still queued.
        w->DispatchNextInstruction(1.0f);
        return boxes.empty();
    }
    // Short form for a single instruction. An initializer_list only refers to its caller's array,
    // which lives until the calling expression ends, so the arguments may be used during Run but
    // must not be kept afterwards.
    bool Run(const char* keyword, Args args) { return Run({{keyword, args}}); }
    // The whole error text is compared, worker name included, so it fits only a worker called W1.
    // A test that has moved on to other workers must go back to that name before it checks a
    // failure.
    static std::string Failure(const char* keyword) {
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
    // Gives the element the name that a script's Device argument refers to, ties it to the
    // document and adds it. The typed pointer is returned so that creation and use fit into one
    // expression.
    template <class E>
    E* Named(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return Add(element);
    }
    // Keeps only the texts, in the order EventsOfKind yields them, so a test can compare the
    // complete list and notice an extra event as well as a missing one.
    std::vector<std::string> SystemEvents() {
        std::vector<std::string> out;
        for (const WorkerEvent& e : EventsOfKind("SYSTEM_MSG")) out.push_back(e.text);
        return out;
    }
    // A plain stock with one rack of 2 bays x 2 levels, every cell empty.
    CGLStock* AddPlainStock() {
        // The running number is raised before use, so each element built this way gets a number of
        // its own.
        auto* stock = new CGLStock(6.0f, 0.0f, 0.0f, "STOCK_00001", ++number, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = Named(new CGLRack, "RACK_00001");
        // EXPECT and not ASSERT, because a fatal assertion may only stand in a function returning
        // void and this one returns the stock.
        EXPECT_EQ(stock->AddMember(rack), 1);
        rack->SetBayCount(2);
        rack->SetLevelCount(2);
        // Called after both counts are set, so that they are in force when the tests name the cell
        // 01-01-01.
        rack->ApplyProperties();
        return stock;
    }
    // A floor-stacking stock whose bay 1 holds two pallets of loose goods with pieces (the stock's
    // load count of a cell counts the cartons without a product code).
    CGLDandumiStock* AddStackingStock() {
        auto* stock = new CGLDandumiStock(0.0f, 0.0f, 8.0f, "DANDUMI_STOCK_00001", ++number, &doc);
        doc.AddElement(stock, TRUE);
        auto* rack = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, "DANDUMI_VIRTUAL_RACK_00001", ++number, &doc, stock);
        doc.AddElement(rack, TRUE);
        EXPECT_EQ(stock->AddMember(rack), 1);
        rack->SetCellLength(1.0f);
        rack->SetCellWidth(1.2f);
        rack->SetBayCount(2);
        rack->SetDefaultLevelMax(2);
        rack->SetDepth(4);
        // Comes after the sizes and counts, which the cells are built from; a value set later
        // would not be part of this build.
        rack->BuildCells();
        // Both pallets are stored at the same place, so the order matters: the one with 20 pieces
        // goes in first and lies below the one with 3.
        for (int pieces : {20, 3}) {
            auto* pallet = AddLoad<CGLPalletOfBara>(pieces == 20 ? "PALLET_LOW" : "PALLET_TOP");
            int merged = 0;
            EXPECT_EQ(rack->StoreLoad(pallet, 1, 1, &merged), 1);
            auto* carton = AddLoad<CGLBoxOfCarton>(pieces == 20 ? "CARTON_LOW" : "CARTON_TOP");
            carton->SetProductCode(pieces == 20 ? "" : "ITEM");
            carton->SetQuantity(pieces);
            EXPECT_TRUE(pallet->AcceptLoad(carton));
        }
        return stock;
    }
    // The port decides which requests reach the manager: the stacking stock's restacking uses
    // JobRequestConnect4, the pack station's box JobRequestConnect1. The manager is also named
    // after the port.
    CGLJobManager* LinkManager(CGLElement* to, const char* port) {
        CGLJobManager* manager = AddJobManager(port);
        to->AddControlLink1(port, manager);
        return manager;
    }
};

// ---- Stock requests ---------------------------------------------------------------------------------

TEST_F(DeviceRequestTest, RemovingAnEmptyPalletWithoutAReportGoesOnInTheSameStep) {
    AddPlainStock();
    ASSERT_TRUE(Run({{"REMOVE_EMPTY_PALLET", {{"Device", "STOCK_00001"}, {"Location", "01-01-01"}}},
                     {"WAIT", {{"Seconds", "2"}}}}));
    // The WAIT has left the queue too, which shows that the removal did not hold up the dispatch.
    EXPECT_TRUE(w->GetInstructions().IsEmpty());
    EXPECT_EQ(w->m_strCommand, "WAIT");
    EXPECT_EQ(w->m_nState, 6);  // the wait runs; nothing of the removal is left to serve
    EXPECT_TRUE(SystemEvents().empty());
}

TEST_F(DeviceRequestTest, ARemovalWhoseReportNeverComesLetsTheWorkerGoOnWithAnEvent) {
    AddPlainStock();
    ASSERT_TRUE(Run({{"REMOVE_EMPTY_PALLET", {{"Device", "STOCK_00001"}, {"Location", "01-01-01"}, {"ReportFlag", "TRUE"}}},
                     {"WAIT", {{"Seconds", "2"}}}}));
    EXPECT_EQ(w->m_nState, 6);
    // The script wrote 01-01-01 and the event says 1-1-1: the location is read into numbers and
    // printed from them.
    EXPECT_EQ(SystemEvents(),
              std::vector<std::string>{"REMOVE_EMPTY_PALLET STOCK_00001 1-1-1: the stock sends no report; the worker goes on."});

    // Only a stock serves the removal.
    AddJobManager("JM");
    // JM exists, so the name is found; it is the kind of device that makes the command fail.
    EXPECT_FALSE(Run("REMOVE_EMPTY_PALLET", {{"Device", "JM"}, {"Location", "01-01-01"}}));
    EXPECT_EQ(boxes, std::vector<std::string>{Failure("REMOVE_EMPTY_PALLET")});
}

TEST_F(DeviceRequestTest, AStockReportKeepsTheWorkerWaitingUntilTheStockAnswersOrGoesOnWhenRefused) {
    CGLDandumiStock* stock = AddStackingStock();
    // A state the stock keeps no report of lets the worker go on inside the call.
    ASSERT_TRUE(Run({{"REQUEST_REPORT_STOCK", {{"Device", "DANDUMI_STOCK_00001"}, {"Location", "1-1-1"}, {"ReportState", "FULL"}}},
                     {"WAIT", {{"Seconds", "2"}}}}));
    EXPECT_EQ(w->m_nState, 6);
    // Nothing was noted in the stock, so no later report can reach a worker that has already gone
    // on.
    EXPECT_TRUE(stock->GetJobList().IsEmpty());

    // The first run left the worker in its wait. The state is put back to 0 by hand so that the
    // next dispatch takes instructions again.
    w->m_nState = 0;
    ASSERT_TRUE(Run({{"REQUEST_REPORT_STOCK",
                      {{"Device", "DANDUMI_STOCK_00001"}, {"Location", "1-1-1"}, {"ReportState", "REPLENISH_SUPPLY"}}},
                     {"WAIT", {{"Seconds", "2"}}}}));
    // State 9 lasts until the stock releases the worker.
    EXPECT_EQ(w->m_nState, 9);
    ASSERT_EQ(w->GetInstructions().GetCount(), 1);  // the wait waits too
    ASSERT_EQ(stock->GetJobList().GetCount(), 1);
    // The three numbers are the cell 1-1-1 of the request. Releasing puts the worker back to state
    // 0 at once; the queued WAIT starts only with another dispatch.
    EXPECT_TRUE(stock->ReleaseWaitingWorker(1, 1, 1));
    EXPECT_EQ(w->m_nState, 0);
}

TEST_F(DeviceRequestTest, AReplenishmentRequestWaitsForItsReportOnlyWhenTheStockSendsOne) {
    CGLDandumiStock* stock = AddStackingStock();
    // No manager to restack: the stock refuses and the worker goes on.
    ASSERT_TRUE(Run("REQUEST_REPLENISH_SUPPLY", {{"Device", "DANDUMI_STOCK_00001"}, {"Location", "1-1-1"}, {"ReportFlag", "TRUE"}}));
    // A refusal is no device error: it leaves one system event and a worker that is free for the
    // next instruction.
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_EQ(SystemEvents().size(), 1u);

    CGLJobManager* manager = LinkManager(stock, "JobRequestConnect4");
    // Without ReportFlag the request still goes to the manager, but the stock notes no waiting
    // worker and the worker stays free.
    ASSERT_TRUE(Run("REQUEST_REPLENISH_SUPPLY", {{"Device", "DANDUMI_STOCK_00001"}, {"Location", "1-1-1"}}));
    EXPECT_EQ(w->m_nState, 0);
    EXPECT_TRUE(stock->GetJobList().IsEmpty());
    ASSERT_TRUE(Run("REQUEST_REPLENISH_SUPPLY", {{"Device", "DANDUMI_STOCK_00001"}, {"Location", "1-1-1"}, {"ReportFlag", "TRUE"}}));
    EXPECT_EQ(w->m_nState, 9);
    // One request from the run without a report and one from the run with it. The refused first
    // run adds none, since the manager was linked after it.
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 2);
    EXPECT_TRUE(stock->ReleaseWaitingWorker(1, 1, 1));
    EXPECT_EQ(w->m_nState, 0);
}

TEST_F(DeviceRequestTest, StockRequestsFailForAnotherStockKindOrAnUnreadableCell) {
    AddPlainStock();
    AddStackingStock();
    // Two ways to fail: STOCK_00001 is a stock but not a stacking one, while locations such as 1-1
    // (two parts instead of three) or A-1-1 (a letter for a number) cannot be read as a cell.
    const struct {
        const char* keyword;
        const char* device;
        const char* location;
    } cases[] = {
        {"REQUEST_REPORT_STOCK", "STOCK_00001", "1-1-1"},
        {"REQUEST_REPORT_STOCK", "DANDUMI_STOCK_00001", "1-1"},
        {"REQUEST_REPORT_STOCK", "DANDUMI_STOCK_00001", ""},
        {"REQUEST_REPLENISH_SUPPLY", "STOCK_00001", "1-1-1"},
        {"REQUEST_REPLENISH_SUPPLY", "DANDUMI_STOCK_00001", "A-1-1"},
        {"REQUEST_REPLENISH_SUPPLY", "", "1-1-1"},
    };
    for (const auto& c : cases) {
        w->m_nState = 0;
        // One argument list serves both keywords, so a case differs from the next only in keyword,
        // device and location.
        EXPECT_FALSE(Run(c.keyword, {{"Device", c.device}, {"Location", c.location}, {"ReportFlag", "TRUE"},
                                     {"ReportState", "REPLENISH_SUPPLY"}}))
            << c.keyword << " " << c.device << " " << c.location;
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(c.keyword)});
    }
}

// ---- Chute terminals ----------------------------------------------------------------------------

class ChuteTerminalTest : public DeviceRequestTest {
protected:
    CGLKVTTerminal* terminal = nullptr;
    CGLKVTSorterController* controller = nullptr;

    // The base SetUp comes first, since it provides the worker and the document that the two
    // devices are added to.
    void SetUp() override {
        DeviceRequestTest::SetUp();
        controller = Named(new CGLKVTSorterController, "SORTER");
        terminal = Named(new CGLKVTTerminal, "TERM_1");
        // Placed away from the worker, which stands at x = 0, so that going there takes a walk.
        terminal->SetPosition(4.0f, 0.0f, 0.0f);
        terminal->SetChuteNo("C1");
        terminal->SetPackingRequested(1);
        // The scripts name only the terminal; this link ties it to the controller, whose request
        // for the chute has to be cleared along with the terminal's own.
        terminal->AddControlLink1("ControlConnect2", controller);
        // The request is set on both sides, here and by SetPackingRequested, so that a cancel
        // which clears just one of them is noticed.
        controller->SetChuteRequest("C1");
    }
};

TEST_F(ChuteTerminalTest, CancellingTheStopperClearsTheRequestsAndTheScriptGoesOnWithoutAWalk) {
    ASSERT_TRUE(Run({{"RAISE_STOPPER", {{"Device", "TERM_1"}, {"WorkCheck", "TRUE"}, {"CanCel", "TRUE"}}},
                     {"WAIT", {{"Seconds", "2"}}}}));
    EXPECT_EQ(terminal->IsPackingRequested(), 0);
    EXPECT_EQ(controller->HasChuteRequest("C1"), 0);
    // The WorkCheck argument is taken over even when the stopper is cancelled.
    EXPECT_EQ(w->m_bWorkCheck, 1);
    EXPECT_EQ(w->m_nState, 6);
    // Still at the starting place: a cancel is done from where the worker stands.
    EXPECT_EQ(w->GetX(), 0.0f);
}

TEST_F(ChuteTerminalTest, RaisingTheStopperOrResettingTheChuteWalksToTheTerminalWithTheLoggedWait) {
    // The two flags tell which log line the keyword prepares: the stopper with time log fills the
    // pickup line, the chute reset with time log the deliver line, the plain keywords neither.
    const struct {
        const char* keyword;
        const char* cancel;
        bool pickupLine, deliverLine;
    } cases[] = {
        {"RAISE_STOPPER", "FALSE", false, false},
        {"RAISE_STOPPER", "", false, false},
        {"RAISE_STOPPER_WITH_TIME_LOG", "FALSE", true, false},
        {"RESET_CHUTE_FULL", "", false, false},
        {"RESET_CHUTE_FULL_WITH_TIME_LOG", "", false, true},
    };
    // SetUp has already used W1, so the five cases run with W2 to W6.
    int n = 1;
    for (const auto& c : cases) {
        // A new worker for each case, because the previous one is still walking and its log lines
        // would blur the check of which line this keyword fills.
        w = AddWorker(("W" + std::to_string(++n)).c_str());
        ASSERT_TRUE(Run({{c.keyword, {{"Device", "TERM_1"}, {"WorkCheck", "FALSE"}, {"CanCel", c.cancel}, {"Time", "1.5"},
                                      {"LogNum", "E"}, {"LogMes", "m"}}},
                         {"WAIT", {{"Seconds", "2"}}}}))
            << c.keyword;
        EXPECT_EQ(w->m_nState, 2) << c.keyword;  // walking to the terminal
        EXPECT_EQ(w->GetInstructions().GetCount(), 1) << c.keyword;
        // Tests a single bit; other bits of the flag may be set without failing the case.
        EXPECT_EQ(w->m_nEndFlag & 2, 2) << c.keyword;
        EXPECT_FLOAT_EQ(w->m_fWaitTime, 1.5f);
        EXPECT_EQ(w->m_pTargetDevice, terminal);
        EXPECT_EQ(w->m_strPickupLogLine.IsEmpty(), !c.pickupLine) << c.keyword;
        EXPECT_EQ(w->m_strDeliverLogLine.IsEmpty(), !c.deliverLine) << c.keyword;
        EXPECT_EQ(w->m_bWorkCheck, 0);
    }
    // The walk has only begun, so the terminal's packing request from SetUp still stands.
    EXPECT_EQ(terminal->IsPackingRequested(), 1);
    // Here w is the worker of the last case. Its line joins LogNum E, LogMes m, an empty field and
    // the terminal's name with commas.
    EXPECT_EQ(w->m_strDeliverLogLine, "E,m,,TERM_1");

    AddJobManager("JM");
    for (const char* keyword : {"RAISE_STOPPER", "RESET_CHUTE_FULL"}) {
        // Back to a worker called W1, the name that Failure writes into the expected text.
        w = AddWorker("W1");
        EXPECT_FALSE(Run(keyword, {{"Device", "JM"}}));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(keyword)});
    }
}

// ---- Lifters, stations and packing -----------------------------------------------------------------

TEST_F(DeviceRequestTest, ALifterIsSentToTheFloorOfAnFTextAndARefusedFloorIsLogged) {
    auto* lifter = Named(new CGLLifter, "LIFTER_1");
    EXPECT_TRUE(Run("MOVE_LIFTER", {{"Device", "LIFTER_1"}, {"Floor", "2F"}}));
    EXPECT_EQ(lifter->GetTargetFloor(), 2);
    EXPECT_TRUE(SystemEvents().empty());
    // The text 9F is readable, so this is the lifter's refusal and not a failed command: Run stays
    // true, the target floor stays 2 and one event is logged.
    EXPECT_TRUE(Run("MOVE_LIFTER", {{"Device", "LIFTER_1"}, {"Floor", "9F"}}));
    EXPECT_EQ(lifter->GetTargetFloor(), 2);
    EXPECT_EQ(SystemEvents(), std::vector<std::string>{"MOVE_LIFTER: LIFTER_1 refuses floor 9."});
    // These fail before any floor is asked for: 2 lacks the F, and W1 is a worker, not a lifter.
    for (Args args : {Args{{"Device", "LIFTER_1"}, {"Floor", "2"}}, Args{{"Device", "LIFTER_1"}, {"Floor", ""}},
                      Args{{"Device", "W1"}, {"Floor", "2F"}}}) {
        EXPECT_FALSE(Run("MOVE_LIFTER", args));
        EXPECT_EQ(boxes, std::vector<std::string>{Failure("MOVE_LIFTER")});
    }
    EXPECT_EQ(lifter->GetTargetFloor(), 2);
}

TEST_F(DeviceRequestTest, FinishingAStationMarksItsStoppedPalletAndNeverFails) {
    auto* station = Named(new CGLPalletizingStation, "PAL_STATION");
    auto* input = Named(new CGLInputSection, "INPUT_1");
    // The script names the section; the station whose pallet is finished is found through the
    // section's parent.
    input->SetParent(station);
    auto* moving = AddLoad<CGLPallet>("MOVING");
    auto* stopped = AddLoad<CGLPallet>("STOPPED");
    for (CGLPallet* p : {moving, stopped}) {
        p->SetParent(station);
        // Parent and child list are both set, so the pallet belongs to the station from either
        // side. The moving pallet comes first in the list, which shows that the choice goes by the
        // stopped flag and not by position.
        station->GetChildList()->AddTail(p);
    }
    stopped->SetStopped(1);
    // The worker's order id is what the finished pallet receives as its sequence id.
    w->m_strOrderId = "ORDER_7";
    EXPECT_TRUE(Run("FINISH_PALLETIZE", {{"Device", "INPUT_1"}, {"Group", "G"}}));
    EXPECT_EQ(stopped->GetSequenceId(), "ORDER_7");
    EXPECT_EQ(stopped->GetPurpose(), 1);
    EXPECT_EQ(moving->GetPurpose(), 0);

    auto* destation = Named(new CGLDePalletizingStation, "DEPAL_STATION");
    auto* output = Named(new CGLOutputSection, "OUTPUT_1");
    output->SetParent(destation);
    auto* worked = AddLoad<CGLPallet>("WORKED");
    worked->SetParent(destation);
    // The depalletizing station's worked pallet is expected in the second child list, unlike the
    // palletizing station's, which is in the first.
    destation->GetChildList2()->AddTail(worked);
    worked->SetStopped(1);
    EXPECT_TRUE(Run("FINISH_DEPALLETIZE", {{"Device", "OUTPUT_1"}}));
    EXPECT_EQ(worked->GetPurpose(), 1);
    EXPECT_EQ(worked->GetSequenceId(), "");

    // A section of the other kind of station, a section without a station and no device change nothing.
    auto* other = AddLoad<CGLPallet>("OTHER");
    other->SetParent(destation);
    // A stopped pallet in the first list is just what FINISH_PALLETIZE would mark. With OUTPUT_1
    // as the device it must stay unmarked, because the section's parent is the other kind of
    // station.
    destation->GetChildList()->AddTail(other);
    other->SetStopped(1);
    // Takes the pallet that is already marked out of the station, so that only the new one is left
    // there for the cases below.
    destation->GetChildList2()->RemoveAll();
    worked->SetParent(nullptr);
    const struct {
        const char* keyword;
        const char* device;
    } nothing[] = {{"FINISH_PALLETIZE", "OUTPUT_1"}, {"FINISH_DEPALLETIZE", "INPUT_1"}, {"FINISH_PALLETIZE", ""},
                   {"FINISH_DEPALLETIZE", "NOBODY"}};
    for (const auto& c : nothing) {
        // The WAIT behind the command shows that the worker really goes on, not merely that no
        // error was raised.
        EXPECT_TRUE(Run({{c.keyword, {{"Device", c.device}, {"Group", "G"}}}, {"WAIT", {{"Seconds", "1"}}}})) << c.keyword;
        EXPECT_TRUE(w->GetInstructions().IsEmpty());
        // The WAIT is running now; state 0 makes the worker ready for the next case.
        w->m_nState = 0;
    }
    EXPECT_EQ(other->GetPurpose(), 0);
}

TEST_F(DeviceRequestTest, PackingReportsGoToThePackStationOrTheSorterController) {
    auto* station = Named(new CGLKVTPackStation, "PACK_1");
    // Receives the job that the pack station raises for its finished box.
    CGLJobManager* carrier = LinkManager(station, "JobRequestConnect1");
    // The finished box on the table.
    ASSERT_TRUE(station->AcceptLoad(Named(new CGLPalletOfBara, "BOX_1")));
    auto* controller = Named(new HearingSorterController, "SORTER");
    auto* terminal = Named(new CGLKVTTerminal, "TERM_3");
    // The controller is told this chute number, not the name of the terminal, so the two differ on
    // purpose: ShootTerm TERM_3 has to arrive as C3.
    terminal->SetChuteNo("C3");

    EXPECT_TRUE(Run("REPORT_PACKING_COMPLETE", {{"Device", "PACK_1"}}));
    EXPECT_EQ(carrier->m_listJobRequests.GetCount(), 1);
    // The station counts as busy once its box has been reported.
    EXPECT_EQ(station->IsBusyFlagSet(), 1);
    EXPECT_TRUE(Run("REPORT_PACKING_COMPLETE", {{"Device", "SORTER"}, {"ShootTerm", "TERM_3"}}));
    EXPECT_TRUE(Run("REPORT_BATCH_LAST_PACKING_COMPLETE", {{"Device", "SORTER"}, {"ShootTerm", "TERM_3"}}));
    // The same terminal twice: the plain report carries 0, the batch-last report 1. Nothing was
    // heard from the report to PACK_1, which went to the carrier alone.
    EXPECT_EQ(controller->packing, (std::vector<std::pair<CString, int>>{{"C3", 0}, {"C3", 1}}));

    // The batch-last report is not served by a pack station, ShootTerm must name a terminal, and a
    // terminal itself is no receiver of the report.
    const struct {
        const char* keyword;
        Args args;
    } failing[] = {
        {"REPORT_BATCH_LAST_PACKING_COMPLETE", {{"Device", "PACK_1"}}},
        {"REPORT_PACKING_COMPLETE", {{"Device", "SORTER"}, {"ShootTerm", "PACK_1"}}},
        {"REPORT_PACKING_COMPLETE", {{"Device", "TERM_3"}}},
        {"REPORT_PACKING_COMPLETE", {{"Device", ""}}},
    };
    for (const auto& c : failing) {
        EXPECT_FALSE(Run(c.keyword, c.args)) << c.keyword;
        EXPECT_EQ(boxes, std::vector<std::string>{Failure(c.keyword)});
    }
    // The failing commands left no trace: the carrier still has its one request and the controller
    // its two reports.
    EXPECT_EQ(carrier->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(controller->packing.size(), 2u);
}

}  // namespace
