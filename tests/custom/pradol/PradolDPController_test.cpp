// The digital-picking replenishment controller: stations sorted from the linked conveyors, the
// station and stock files, the start pallets, the orders of the two modes and the removal of a
// station.
#include "PradolDocFixture.h"
#include "PradolStockDouble.h"
#include "core/Message.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/straight/GLConveyer.h"

namespace {

class DPControllerTest : public PradolDocFixture {
protected:
    // Creates the worker and the stock controller but links neither of them. A test has to call
    // LinkAll with what it needs before Initialize, since the stations are taken from the links.
    DPControllerTest() {
        CPradolController::ResetDataFiles();
        controller = Add(new CPradolDPController, "DP_CONTROLLER_00001");
        worker = Add(new CPradolMan, "PICKING_MAN_00001");
        stocks = Add(new PradolStockControllerDouble, "STOCK_CONTROLLER_00001");
        mainStock = Add(new PradolStockDouble, "MAIN");
        // Pallets that a test puts into this stock are what the controller can find and order.
        stocks->stock = mainStock;
    }
    ~DPControllerTest() override { CPradolController::ResetDataFiles(); }

    CGLConveyer* Conveyor(const char* name) {
        return Add(new CGLConveyer, name);
    }
    void LinkAll(std::initializer_list<CGLElement*> elements) {
        for (CGLElement* e : elements) controller->AddNamedLink2(e);
    }
    BOOL Initialize(const std::string& stations, const std::string& stock) {
        // The first file assigns product codes to stations and the second gives the stock by code.
        // Both names must be set before InitializeFromFiles, which fails if one cannot be opened.
        CPradolController::SetDataFile(kDPLoc, WriteShiftJis("dp_loc.txt", stations).c_str());
        CPradolController::SetDataFile(kDPZaiko, WriteShiftJis("dp_zaiko.txt", stock).c_str());
        return controller->InitializeFromFiles(controller);
    }
    // Writes each queued message as its command, its comment and then those of the server, code
    // and device that are not empty. An UNLOAD for device A becomes "UNLOAD DP_HOJYU A". The
    // messages stay in the queue.
    std::vector<std::string> Queue(CPradolMan* man) {
        std::vector<std::string> texts;
        for (int k = 0; k < man->GetQueueLength(); ++k) {
            CMessage* m = man->GetQueuedCommand(k);
            std::string text = m->GetCommand().str() + " " + m->GetString("Comment").str();
            for (const char* field : {"Server", "Code", "Device"})
                if (!m->GetString(field).IsEmpty()) text += " " + m->GetString(field).str();
            texts.push_back(text);
        }
        return texts;
    }
    // One simulation step of 0.1 seconds; the tests count orders by steps.
    void Step() { controller->UpdateStep(0.1f, FALSE, nullptr); }

    CPradolDPController* controller = nullptr;
    CPradolMan* worker = nullptr;
    PradolStockControllerDouble* stocks = nullptr;
    PradolStockDouble* mainStock = nullptr;
};

TEST_F(DPControllerTest, StationsAreTheConveyorsByNameWithTheirFilesCodesAndCounts) {
    auto* b = Conveyor("B");
    auto* a = Conveyor("A");
    auto* c = Conveyor("C");
    // Linked as B, A, C, so the stations 1 to 3 come out as A, B, C only if they are sorted by
    // name.
    LinkAll({b, a, c, worker, stocks});
    // The third column is the station number, counted from 1. W1 goes to 1 and X1 to 2. The
    // numbers 0 and 4 lie outside the three stations and are ignored, and " 3abc" is read as 3, so
    // X1 serves station 3 as well. The line that starts with slashes assigns nothing.
    ASSERT_TRUE(Initialize("// station\tx\t1\n"
                           "W1\tany\t1\n"
                           "X1\tany\t2\n"
                           "Y1\t\t0\n"
                           "Z1\t\t4\n"
                           "X1\t\t 3abc\n",
                           "X1\t30\nQ1\t99\n"));
    ASSERT_EQ(controller->GetStationCount(), 3);
    EXPECT_EQ(controller->GetStationConveyor(1), a);
    EXPECT_EQ(controller->GetStationConveyor(2), b);
    EXPECT_EQ(controller->GetStationConveyor(3), c);
    EXPECT_EQ(controller->GetStationCode(1), CString("W1"));
    EXPECT_EQ(controller->GetStationCode(2), CString("X1"));
    EXPECT_EQ(controller->GetStationCode(3), CString("X1"));
    // Unknown to the product master: the count goes back to 0 at the fill.
    EXPECT_EQ(controller->GetStationStock("X1"), 0);
    // X1 is at stations 2 and 3, and the lower one answers with its conveyor B.
    EXPECT_EQ(controller->GetStationName("X1"), CString("B"));
    // An unknown code gives -1, which keeps it apart from a known station whose stock is 0.
    EXPECT_EQ(controller->GetStationStock("NONE"), -1);
    EXPECT_EQ(controller->GetStationName("NONE"), CString());

    // The stock line goes to the lower of two stations of the code.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "X1\tN\t10\t10\t0.4\t0.3\t0.2\n").c_str()), 1);
    // The conveyors are still linked, so only the files change. The 30 pieces go to station 2
    // whole and are not shared with station 3.
    ASSERT_TRUE(Initialize("X1\t\t2\nX1\t\t3\n", "X1\t30\n"));
    EXPECT_EQ(controller->GetStationStartCount(2), 30);
    EXPECT_EQ(controller->GetStationStartCount(3), 0);

    // A missing file: the event, FALSE, the stations cleared.
    CPradolController::SetDataFile(kDPZaiko, "missing.txt");
    EXPECT_FALSE(controller->InitializeFromFiles(controller));
    EXPECT_EQ(CountLogged(" Error : missing.txt Not File Open. "), 1);
    // The count was 30 before the failed call, so the old stations are cleared even when the new
    // files cannot be read.
    EXPECT_EQ(controller->GetStationStartCount(2), 0);
}

TEST_F(DPControllerTest, MissingLinksAreNamed) {
    struct Case {
        bool stock, conveyor, man;
        const char* text;
    };
    for (const Case& c : {Case{false, true, true, " Error! ストックコントローラに接続されていません."},
                          Case{true, false, true, " Error! コンベアが接続されていません."},
                          Case{true, true, false, " Error! 作業員が接続されていません."}}) {
        SCOPED_TRACE(c.text);
        // A new controller for each case starts without links, so one case cannot lend a link to
        // the next. The worker and the stock controller are shared by these controllers.
        auto* dp = Add(new CPradolDPController, FormatString("DP%d", m_number).c_str());
        if (c.stock) dp->AddNamedLink2(stocks);
        if (c.conveyor) dp->AddNamedLink2(Conveyor(FormatString("CV%d", m_number).c_str()));
        if (c.man) dp->AddNamedLink2(worker);
        const int before = CountLogged(c.text);
        EXPECT_EQ(dp->ConnectLinkedDevices(), 0);
        // Holds also in the two cases where a conveyor was linked: stations are not left half set
        // up when another link is absent.
        EXPECT_EQ(dp->GetStationCount(), 0);
        EXPECT_EQ(CountLogged(c.text), before + 1);
    }
}

TEST_F(DPControllerTest, StartCountIsCappedAtThreePalletsAndTheOverflowIsDeleted) {
    // The master gives 4 and 6, so a full pallet holds 4 * 6 = 24 pieces. The 100 in stock are cut
    // to three pallets, 3 * 24 = 72.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P1\tN\t4\t6\t0.4\t0.3\t0.2\n").c_str()), 1);
    auto* a = Conveyor("A");
    LinkAll({a, worker, stocks});
    ASSERT_TRUE(Initialize("P1\t\t1\n", "P1\t100\n"));
    EXPECT_EQ(controller->GetStationStartCount(1), 72);
    // The straight conveyor takes the first pallet and refuses the others while it stands at its entry.
    ASSERT_EQ(a->GetLoadCount(), 1);
    EXPECT_EQ(static_cast<CPradolPallet*>(a->GetChildList()->GetHead())->GetCount(), 24);
    // Of the three start pallets one stands on the conveyor, and the two that were refused are
    // deleted and logged.
    EXPECT_EQ(CountLogged(" Delet Over Palette "), 2);

    // Initialising again clears the station first.
    ASSERT_TRUE(Initialize("P1\t\t1\n", "P1\t0\n"));
    // The stock is 0 this time, so no new pallet comes, and an empty conveyor means that the old
    // one was removed.
    EXPECT_EQ(a->GetLoadCount(), 0);
}

TEST_F(DPControllerTest, NormalModeOrdersOncePerEmptyingOneStationPerStep) {
    auto* a = Conveyor("A");
    auto* b = Conveyor("B");
    LinkAll({a, b, worker, stocks});
    // Both stations ask for the same product X and start empty, so each of them is due for an
    // order.
    ASSERT_TRUE(Initialize("X\t\t1\nX\t\t2\n", ""));
    auto* stocked = Add(new CPradolPallet, "P1");
    stocked->SetCode("X");
    mainStock->AcceptLoad(stocked);

    Step();
    // One order is three messages, and the queue lengths below count in threes. Station A comes
    // first, and B has to wait for the next step.
    EXPECT_EQ(Queue(worker), (std::vector<std::string>{"ASK_LOAD DP_HOJYU MAIN X", "UNLOAD DP_HOJYU A",
                                                       "GOTO_POS DP_HOJYU"}));
    EXPECT_EQ(worker->GetQueuedCommand(0)->GetInt("Count"), 0);
    EXPECT_TRUE(controller->IsStationBusy(1));
    EXPECT_FALSE(controller->IsStationBusy(2));
    Step();
    EXPECT_EQ(worker->GetQueueLength(), 6);  // then station B
    Step();
    // Both stations are marked busy now, so a further step adds nothing although both conveyors
    // are still empty.
    EXPECT_EQ(worker->GetQueueLength(), 6);

    // A load arrived and was taken: A may be ordered again, but not while an UNLOAD for it waits.
    auto* arrived = Add(new CPradolPallet, "P2");
    ASSERT_TRUE(a->AcceptLoad(arrived));
    // The step has to run while the load is on the conveyor: seeing it there is what clears the
    // busy mark. If the load came and went between two steps, the station would stay busy.
    Step();
    EXPECT_FALSE(controller->IsStationBusy(1));
    m_doc.RemoveElement(arrived, 1);
    Step();
    // Station A is empty and no longer busy, but the worker still holds the first UNLOAD for it,
    // which blocks a second one.
    EXPECT_EQ(worker->GetQueueLength(), 6);
    while (worker->GetQueueLength() > 0) worker->TakeNextCommand();
    Step();
    EXPECT_EQ(Queue(worker)[1], "UNLOAD DP_HOJYU A");

    // Without a pallet of the product in the stock nothing is ordered.
    while (worker->GetQueueLength() > 0) worker->TakeNextCommand();
    // The stock's list is emptied before the pallet is removed from the document, so it holds no
    // pointer to it afterwards.
    mainStock->GetChildList()->RemoveAll();
    m_doc.RemoveElement(stocked, 1);
    // Simple mode does not wait for a load to come and go, so a busy mark left from above cannot
    // be the reason why nothing is ordered.
    controller->SetForm(1);
    Step();
    EXPECT_EQ(worker->GetQueueLength(), 0);
}

TEST_F(DPControllerTest, SimpleModeOrdersWheneverTheEntryHasRoom) {
    auto* a = Conveyor("A");
    LinkAll({a, worker, stocks});
    ASSERT_TRUE(Initialize("X\t\t1\n", ""));
    auto* stocked = Add(new CPradolPallet, "P1");
    stocked->SetCode("X");
    mainStock->AcceptLoad(stocked);
    controller->SetForm(1);
    // The premise of the test: if the empty conveyor offered less room than this, a missing order
    // would say nothing about the mode.
    ASSERT_GE(a->GetEntrySpace(controller, nullptr), 1.5f);
    Step();
    EXPECT_EQ(worker->GetQueueLength(), 3);
    // The worker's UNLOAD for the station blocks a second order; another worker is not asked either.
    auto* other = Add(new CPradolMan, "PICKING_MAN_00002");
    controller->AddNamedLink2(other);
    Step();
    // The pending UNLOAD is looked for across the linked workers, not just in the queue of the one
    // who would get the order.
    EXPECT_EQ(other->GetQueueLength(), 0);
    while (worker->GetQueueLength() > 0) worker->TakeNextCommand();
    Step();
    // Either worker may get the new order, so the sum is checked: exactly one order of three
    // messages.
    EXPECT_EQ(worker->GetQueueLength() + other->GetQueueLength(), 3);
}

TEST_F(DPControllerTest, DeletedStationsAndStockControllerAreForgotten) {
    auto* a = Conveyor("A");
    auto* b = Conveyor("B");
    LinkAll({a, b, worker, stocks});
    ASSERT_TRUE(Initialize("X\t\t1\nY\t\t2\n", ""));
    m_doc.RemoveElement(a, 1);
    // The remaining station moves up: B was station 2 and is now station 1, and its code Y moves
    // with it. A station number kept from before a removal can therefore mean another conveyor.
    ASSERT_EQ(controller->GetStationCount(), 1);
    EXPECT_EQ(controller->GetStationConveyor(1), b);
    EXPECT_EQ(controller->GetStationCode(1), CString("Y"));
    m_doc.RemoveElement(stocks, 1);
    EXPECT_EQ(controller->GetStockController(), nullptr);
    Step();  // no stock controller: nothing ordered, nothing dangling
    EXPECT_EQ(worker->GetQueueLength(), 0);
}

}  // namespace
