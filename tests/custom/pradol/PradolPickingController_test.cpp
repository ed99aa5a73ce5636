// The picking controller: its links and files, the picking cycle that turns shipment lines into
// forklift and picker commands and books trucks, its waits, two controllers side by side, the
// ambient-temperature mode, its record, parameters, sheet and menu row.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "PradolDocFixture.h"
#include "PradolStockDouble.h"
#include "common/DocTestSupport.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolControllerDialog.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMan2.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolTrackController2.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// One controller with everything a normal-mode run needs: a part source with its conveyor, a
// picker and a forklift driver, a stock controller naming one stock, a shipping staging area, a
// truck controller with its truck and a digital-picking controller.
struct PickingSet {
    // Plain pointers without any cleanup here: once a test removes an element from the document,
    // the matching field must not be used again.
    CPradolPickingController* controller = nullptr;
    CPradolPartSource* source = nullptr;
    CGLConveyer* conveyor = nullptr;
    CPradolMan* picker = nullptr;
    CPradolMan* fork = nullptr;
    PradolStockControllerDouble* stocks = nullptr;
    PradolStockDouble* mainStock = nullptr;
    CPradolStock* staging = nullptr;
    CPradolTrackController2* truck = nullptr;
    CPradolDPController* dp = nullptr;
};

class PickingControllerTest : public PradolDocFixture {
protected:
    PickingControllerTest() {
        m_doc.SetHost(&m_recorder);
        // The data file paths and the day start are static and shared by all controllers, so they
        // are reset before and after each test. Otherwise the 28800 that the ambient mode sets
        // would shift the line times of the next test.
        CPradolController::ResetDataFiles();
        CPradolPickingController::SetDayStart(0);
    }
    ~PickingControllerTest() override {
        CPradolController::ResetDataFiles();
        CPradolPickingController::SetDayStart(0);
    }

    // Every element of the set named with the suffix; linked unless told otherwise.
    PickingSet MakeSet(const std::string& suffix, bool link = true) {
        PickingSet s;
        // Links are kept by name, and one test may build several sets in the same document, so
        // each name gets the suffix of its set.
        auto name = [&](const char* stem) { return std::string(stem) + suffix; };
        s.controller = Add(new CPradolPickingController, name("PICKING_CONTROLLER_").c_str());
        s.source = Add(new CPradolPartSource, name("PRODUCT_SOURCE_").c_str());
        s.conveyor = Add(new CGLConveyer, name("CONV").c_str());
        // The controller reaches the conveyor through the part source's next device; the conveyor
        // itself is not linked to it.
        s.source->SetNextDevice(s.conveyor);
        s.picker = Add(new CPradolMan, name("PICKER").c_str());
        s.fork = Add(new CPradolMan, name("FORK").c_str());
        // Form 1 makes the man a forklift driver; the picker keeps form 0. FindFreeWorker selects
        // by this value.
        s.fork->SetForm(1);
        s.stocks = Add(new PradolStockControllerDouble, name("STOCK_CONTROLLER_").c_str());
        s.mainStock = Add(new PradolStockDouble, name("MAIN").c_str());
        s.stocks->stock = s.mainStock;
        s.staging = Add(new CPradolStock, name("STAGING").c_str());
        // Form 2 marks the staging area, while form 1, used in later tests, marks a floor-storage
        // stock.
        s.staging->SetStockForm(2);
        s.truck = Add(new CPradolTrackController2, name("TRUCK_CONTROLLER2_").c_str());
        // The conveyor linked here serves as the truck. Without it the truck controller is not
        // ready and bookings have to wait.
        s.truck->AddNamedLink2(Add(new CGLConveyer, name("TRUCK").c_str()));
        // A digital-picking controller without stations: every line is picked from the stocks.
        s.dp = Add(new CPradolDPController, name("DP_CONTROLLER_").c_str());
        // Eight links are made. DeletedPartnersAreForgotten depends on this number when it counts
        // what is left.
        if (link)
            for (CGLElement* e : std::initializer_list<CGLElement*>{s.source, s.picker, s.fork, s.stocks, s.mainStock,
                                                                    s.staging, s.truck, s.dp})
                s.controller->AddNamedLink2(e);
        return s;
    }
    void Master(const std::string& lines) {
        // The third and fourth columns give the whole pallet: 4 and 10 make 40 pieces, and the
        // fourth is the pack size. A failed ASSERT here leaves just this helper, and the calling
        // test goes on.
        ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", lines).c_str()), 1);
    }
    void Shipment(const std::string& lines) {
        // The path is registered for all controllers, so two sets in one test read the same
        // shipment. The file is read in InitializeFromFiles.
        CPradolController::SetDataFile(kKyakusakiSyuko, WriteShiftJis("ship.txt", lines).c_str());
    }
    // Lines of the message window holding the text.
    int CountShown(const std::string& text) const {
        int n = 0;
        // A line counts once even when it holds the text several times.
        for (const std::string& line : m_recorder.messages) n += line.find(text) != std::string::npos;
        return n;
    }
    static Texts Queue(CPradolMan* man) {
        Texts texts;
        // Each queued command becomes one text: its name, then the fields that are not empty in a
        // fixed order, then the count where it matters. A pallet fetched from MAIN1 reads
        // "ASK_LOAD MAIN1 P1 S01/V1 40".
        for (int k = 0; k < man->GetQueueLength(); ++k) {
            CMessage* m = man->GetQueuedCommand(k);
            std::string text = m->GetCommand().str();
            for (const char* field : {"Server", "Device", "Code", "Comment"})
                if (!m->GetString(field).IsEmpty()) text += " " + m->GetString(field).str();
            // ASK_UNLOAD is left without its count, so the texts built by ToStaging fit a pallet
            // and a cart of any size.
            if (m->GetCommand().Left(4) == "ASK_" && m->GetCommand() != "ASK_UNLOAD")
                text += " " + std::to_string(m->GetInt("Count"));
            if (m->GetCommand() == "PICKUP_FROM_PALLET") text += " " + std::to_string(m->GetInt("Count"));
            texts.push_back(text);
        }
        return texts;
    }
    static Texts Trucks(CPradolTrackController2* truck) {
        Texts texts;
        for (CObject* o : truck->GetQueue()) {
            // The cast is unchecked and relies on the truck queue holding nothing but messages.
            auto* m = static_cast<CMessage*>(o);
            // TIME is in seconds from the day start and COUNT is the number of loads: two loads
            // due at 10:00:00 read "TRACK S01 36000 2" and then the area.
            texts.push_back(m->GetCommand().str() + " " + m->GetString("CODE").str() + " " +
                            std::to_string(m->GetInt("TIME")) + " " + std::to_string(m->GetInt("COUNT")) + " " +
                            m->GetString("NAME").str());
        }
        return texts;
    }
    static void Step(CPradolPickingController* c, float dt = 1.0f) { c->UpdateStep(dt, FALSE, nullptr); }
    // The place among the controller's linked workers, counted in the order of its link map.
    static int PlaceOf(CGLElement* controller, CGLElement* worker) {
        // The link map has its own order, which need not be the order of linking, so tests compute
        // the place instead of writing a number. Places start at 1, and 0 means that the worker is
        // not linked.
        int number = 0;
        CString name;
        void* value = nullptr;
        for (POSITION pos = controller->GetNamedLinks2().GetStartPosition(); pos;) {
            controller->GetNamedLinks2().GetNextAssoc(pos, name, value);
            // The class must match exactly: a CPradolMan2 is passed over and does not shift the
            // places of the others.
            if (static_cast<CGLElement*>(value)->GetRuntimeClass() != RUNTIME_CLASS(CPradolMan)) continue;
            ++number;
            if (value == worker) return number;
        }
        return 0;
    }
    // "ASK_UNLOAD <area> <comment>" and "GOTO_POS <comment>": taking the load to the staging area
    // and walking home.
    static Texts ToStaging(const std::string& area, const std::string& comment) {
        // A driver gets this pair after each pallet, a picker after each cart.
        return {"ASK_UNLOAD " + area + " " + comment, "GOTO_POS " + comment};
    }
    static Texts Join(std::initializer_list<Texts> parts) {
        Texts all;
        for (const Texts& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    RecordingHost m_recorder;
};

// ---- Links and files --------------------------------------------------------------------------------

TEST_F(PickingControllerTest, LinkConditionsAreCheckedInOrder) {
    struct Case {
        const char* text;  // empty: the check passes
        std::function<void(PickingSet&)> change;
    };
    const Case cases[] = {
        {"パートソースに接続されていません", [](PickingSet& s) { s.controller->GetNamedLinks2().RemoveKey(s.source->GetName().c_str()); }},
        {"パートソースの次にコンベアが接続されていません", [](PickingSet& s) { s.source->SetNextDevice(s.mainStock); }},
        {"作業員が接続されていません",
         [](PickingSet& s) {
             // Both the picker and the driver have to go, as either one alone would still be a
             // linked worker.
             s.controller->GetNamedLinks2().RemoveKey(s.picker->GetName().c_str());
             s.controller->GetNamedLinks2().RemoveKey(s.fork->GetName().c_str());
         }},
        // A second worker is not a worker of this controller.
        {"作業員が接続されていません",
         [this](PickingSet& s) {
             s.controller->GetNamedLinks2().RemoveKey(s.picker->GetName().c_str());
             s.controller->GetNamedLinks2().RemoveKey(s.fork->GetName().c_str());
             s.controller->AddNamedLink2(Add(new CPradolMan2, ("MAN2" + s.controller->GetName().str()).c_str()));
         }},
        {"ストックコントローラに接続されていません", [](PickingSet& s) { s.controller->GetNamedLinks2().RemoveKey(s.stocks->GetName().c_str()); }},
        {"トラックコントローラ２が接続されていません", [](PickingSet& s) { s.controller->GetNamedLinks2().RemoveKey(s.truck->GetName().c_str()); }},
        {"平置きにもＤＰコントローラにも接続されていません", [](PickingSet& s) { s.controller->GetNamedLinks2().RemoveKey(s.dp->GetName().c_str()); }},
        {"出荷仮置きに接続されていません", [](PickingSet& s) { s.controller->GetNamedLinks2().RemoveKey(s.staging->GetName().c_str()); }},
        {"平置きコントローラに接続されていません", [](PickingSet& s) { s.controller->SetForm(1); }},
        // The staging area with the digital-picking controller alone, or with a floor stock alone.
        {"", [](PickingSet&) {}},
        {"", [this](PickingSet& s) {
             // A floor stock of form 1 takes the place of the digital-picking controller; one of
             // the two is enough.
             s.controller->GetNamedLinks2().RemoveKey(s.dp->GetName().c_str());
             auto* floor = Add(new CPradolStock, ("FLOOR" + s.controller->GetName().str()).c_str());
             floor->SetStockForm(1);
             s.controller->AddNamedLink2(floor);
         }},
        {"", [this](PickingSet& s) {
             // Form 1 is the ambient-temperature mode. It needs the Hiraoki controller, and the
             // check then passes without a stock controller.
             s.controller->SetForm(1);
             s.controller->GetNamedLinks2().RemoveKey(s.stocks->GetName().c_str());
             s.controller->AddNamedLink2(Add(new CPradolHiraokiController, ("H" + s.controller->GetName().str()).c_str()));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(n) + " " + c.text);
        // Each case gets a fresh set, so a change made for one does not reach the next. The trace
        // shows the number before it is raised: trace 0 belongs to the set with suffix 1.
        PickingSet s = MakeSet(std::to_string(++n));
        c.change(s);
        const std::string logged = std::string(" Error! ") + c.text + ".";
        // Two counts are taken: one for the expected text and one for errors of any kind. Both
        // must rise by exactly one, which shows that the check stops at the first condition that
        // fails.
        const int before = CountLogged(" Error! "), beforeText = CountLogged(logged);
        // An empty text marks a case that must pass, and then no error at all may be logged.
        if (!*c.text) {
            EXPECT_TRUE(s.controller->CheckLinks(FALSE));
            EXPECT_EQ(CountLogged(" Error! "), before);
            continue;
        }
        EXPECT_FALSE(s.controller->CheckLinks(FALSE));
        EXPECT_EQ(CountLogged(logged), beforeText + 1);
        EXPECT_EQ(CountLogged(" Error! "), before + 1);
    }
}

TEST_F(PickingControllerTest, InitialisationChecksLinksThenReadsTheFiles) {
    PickingSet s = MakeSet("1");
    Shipment("");
    // The part source's next device is no conveyor: nothing else helps.
    s.source->SetNextDevice(s.mainStock);
    EXPECT_FALSE(s.controller->InitializeFromFiles(s.controller));
    EXPECT_EQ(CountLogged(" Error! パートソースの次にコンベアが接続されていません."), 1);
    for (const std::string& line : m_lines)
        if (line.find("コンベア") != std::string::npos) {
            EXPECT_EQ(line.rfind("E,", 0), 0u) << line;
            EXPECT_NE(line.find(",SYSTEM_MSG,"), std::string::npos) << line;
        }
    s.source->SetNextDevice(s.conveyor);
    // The flag is read before any start has succeeded: the start above failed on the conveyor.
    EXPECT_EQ(s.source->GetAutoMode(), 1) << "the part source is switched to automatic";

    // A missing shipment file: the file-open event.
    CPradolController::SetDataFile(kKyakusakiSyuko, "none.txt");
    EXPECT_FALSE(s.controller->InitializeFromFiles(s.controller));
    EXPECT_EQ(CountLogged("none.txt"), 1);

    // Floor-storage stocks: each reads its own location file; the stock read last holds a product
    // both list; a missing file fails the start-up.
    Shipment("");
    auto* s1 = Add(new CPradolStock, "S1");
    auto* s2 = Add(new CPradolStock, "S2");
    // Form 1 comes before the start, because the start looks for stocks of this form among the
    // links.
    for (CPradolStock* floor : {s1, s2}) floor->SetStockForm(1), s.controller->AddNamedLink2(floor);
    CPradolController::SetDataFile(kHiraLoc, "loc.txt");
    WriteShiftJis("loc_S1.txt", "// comment\nA1\tx\nBOTH\n");
    // The file for S2 does not exist yet. One missing location file is enough to fail the start
    // although the one for S1 can be read.
    EXPECT_FALSE(s.controller->InitializeFromFiles(s.controller));
    WriteShiftJis("loc_S2.txt", "BOTH\ty\nB2\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    // Two stocks, not three or four: the failed start before this one leaves nothing behind in the
    // list.
    ASSERT_EQ(s.controller->GetFloorStocks().size(), 2u);
    EXPECT_EQ(s.controller->FindFloorStock("A1"), s1);
    EXPECT_EQ(s.controller->FindFloorStock("B2"), s2);
    EXPECT_EQ(s.controller->FindFloorStock("// comment"), nullptr);
    // Which of S1 and S2 is read last depends on the link map, so the expected stock is taken from
    // the end of the list and not named.
    EXPECT_EQ(s.controller->FindFloorStock("BOTH"), s.controller->GetFloorStocks().back());
    // The stock name goes between the base name and the extension, and the folder is kept.
    EXPECT_EQ(CPradolPickingController::FloorLocationFileName("D:\\x\\loc.txt", "S1"), CString("D:\\x\\loc_S1.txt"));
}

TEST_F(PickingControllerTest, LineTimesCountFromTheDayStart) {
    struct Case {
        int dayStart;
        const char* text;
        int seconds;
    };
    // The start is subtracted from the time of day: 9:05:00 is 32700, less 30000 gives 2700. A
    // time before the start belongs to the next day: 1:00:00 is 3600, plus 86400 less 30000 gives
    // 60000.
    for (const Case& c : {Case{0, "9:05:00", 32700}, Case{0, "09:05:00", 32700}, Case{0, "23:59:59", 86399},
                          Case{30000, "9:05:00", 2700}, Case{30000, "1:00:00", 60000}}) {
        SCOPED_TRACE(c.text);
        // The start is static and ParseLineTime reads it, so it must be set before the call.
        CPradolPickingController::SetDayStart(c.dayStart);
        EXPECT_EQ(CPradolPickingController::ParseLineTime(c.text), c.seconds);
    }
}

TEST_F(PickingControllerTest, ForkliftsTakeWholePalletsAndThePickerTheRest) {
    // A whole pallet is 4 times 10, so 40 pieces. 57 pieces give one pallet and 17 loose, 95 give
    // two and 15, and 80 give two with nothing left for the picker.
    Master("P1\tN\t4\t10\t0.4\t0.3\t0.2\n");
    struct Case {
        int pieces;
        int pallets;
        int loose;
    };
    int n = 0;
    for (const Case& c : {Case{57, 1, 17}, Case{80, 2, 0}, Case{95, 2, 15}}) {
        SCOPED_TRACE(c.pieces);
        // The queues are not emptied between cases, so each case works with its own controller and
        // workers.
        PickingSet s = MakeSet(std::to_string(++n));
        // The columns are release time, due time, store, voucher, product and pieces.
        Shipment("// release\tdue\n0:00:00\t10:00:00\tS01\tV1\tP1\t" + std::to_string(c.pieces) + "\n");
        ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
        Step(s.controller);
        const std::string main = s.mainStock->GetName().str(), area = s.staging->GetName().str();
        // Each pallet takes four commands: fetch it, mark it with store and voucher, bring it to
        // the staging area, walk home. For 80 pieces the driver has eight.
        Texts fork;
        for (int k = 0; k < c.pallets; ++k)
            fork = Join({fork, {"ASK_LOAD " + main + " P1 S01/V1 40", "SET_TRACKCODE S01 S01/V1"}, ToStaging(area, "S01/V1")});
        EXPECT_EQ(Queue(s.fork), fork);
        Texts picker;
        // A cart is fetched when there are loose pieces. With 80 pieces there is none, and the
        // picker gets just the pair that closes the voucher.
        if (c.loose)
            picker = {"LOAD " + s.conveyor->GetName().str() + " S01/V1", "SET_TRACKCODE S01 V1",
                      "ASK_PICKUP " + main + " P1 S01/V1 " + std::to_string(c.loose)};
        // The end of the file closes the voucher.
        EXPECT_EQ(Queue(s.picker), Join({picker, ToStaging(area, "S01/V1")}));
        // The driver walks to its home point, one metre per place along the controller's x axis.
        CMessage* home = s.fork->GetQueuedCommand(3);
        // The place comes from PlaceOf, as the link map and not the order in MakeSet decides it.
        EXPECT_FLOAT_EQ(home->GetFloat("XPos"), float(PlaceOf(s.controller, s.fork)));
        // The booking counts pallets and carts together: 57 pieces make 2 loads, 80 make 2 and 95
        // make 3.
        EXPECT_EQ(Trucks(s.truck), Texts{"TRACK S01 36000 " + std::to_string(c.pallets + (c.loose ? 1 : 0)) + " " + area});
        // State 5 is the end of the shipment file with nothing left to book.
        EXPECT_EQ(s.controller->GetState(), 5);
    }
}

TEST_F(PickingControllerTest, AFullCartGoesToTheStagingAreaAndANewOneIsFetched) {
    // A whole pallet of Q would be 1000 pieces, so neither line reaches one and the driver has no
    // work.
    Master("Q\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet s = MakeSet("1");
    Shipment("0:00:00\t10:00:00\tS01\tV1\tQ\t350\n0:00:00\t10:00:00\tS01\tV1\tQ\t120\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    Step(s.controller);
    // 350 pieces in packs of 10 are 35 boxes, five below the picking limit of 40, so the cart
    // stays open for the next line.
    EXPECT_EQ(s.controller->GetCartBoxes(), 35);
    Step(s.controller);
    const std::string main = s.mainStock->GetName().str(), area = s.staging->GetName().str();
    // This pair fetches an empty cart from the conveyor and marks it. It is expected twice, once
    // for each cart.
    const Texts cart = {"LOAD " + s.conveyor->GetName().str() + " S01/V1", "SET_TRACKCODE S01 V1"};
    // The second line has 12 boxes. Five still fit, so 50 pieces go on the first cart and bring it
    // to 40 boxes; the cart is taken away and the other 70 pieces go on a new one.
    EXPECT_EQ(Queue(s.picker), Join({cart,
                                     {"ASK_PICKUP " + main + " Q S01/V1 350", "ASK_PICKUP " + main + " Q S01/V1 50"},
                                     ToStaging(area, "S01/V1"), cart, {"ASK_PICKUP " + main + " Q S01/V1 70"},
                                     ToStaging(area, "S01/V1")}));
    // Both carts belong to one store and voucher, so there is one booking with a count of 2.
    EXPECT_EQ(Trucks(s.truck), Texts{"TRACK S01 36000 2 " + area});
    EXPECT_TRUE(Queue(s.fork).empty());
}

TEST_F(PickingControllerTest, VouchersCloseTheirCartsAndEachStoreGroupBooksTheLeastUsedTruck) {
    Master("Q\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet s = MakeSet("1");
    // A second truck controller, ready because it has a truck of its own, gives the booking a
    // choice.
    auto* second = Add(new CPradolTrackController2, "TRUCK_CONTROLLER2_B");
    second->AddNamedLink2(Add(new CGLConveyer, "TRUCK_B"));
    s.controller->AddNamedLink2(second);
    // V1 and V2 go to the same store and form one group of two carts; V3 is for another store and
    // starts a new group. Its release at five seconds also makes the run wait.
    Shipment("0:00:00\t10:00:00\tS01\tV1\tQ\t10\n"
             "0:00:00\t10:00:00\tS01\tV2\tQ\t10\n"
             "0:00:05\t11:00:00\tS02\tV3\tQ\t10\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    const std::string main = s.mainStock->GetName().str(), area = s.staging->GetName().str();
    const std::string conveyor = s.conveyor->GetName().str();
    // Eight steps of one second take the clock past the release at five seconds and on to the end
    // of the file.
    for (int k = 0; k < 8; ++k) Step(s.controller);
    EXPECT_EQ(Queue(s.picker),
              Join({{"LOAD " + conveyor + " S01/V1", "SET_TRACKCODE S01 V1", "ASK_PICKUP " + main + " Q S01/V1 10"},
                    ToStaging(area, "S01/V1"),
                    {"LOAD " + conveyor + " S01/V2", "SET_TRACKCODE S01 V2", "ASK_PICKUP " + main + " Q S01/V2 10"},
                    ToStaging(area, "S01/V2"),
                    {"LOAD " + conveyor + " S02/V3", "SET_TRACKCODE S02 V3", "ASK_PICKUP " + main + " Q S02/V3 10"},
                    ToStaging(area, "S02/V3")}));
    // One booking per group, each to a truck controller with the fewest shipments.
    const Texts a = Trucks(s.truck), b = Trucks(second);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The test leaves open which controller gets which group: the two bookings are put in text
    // order before they are compared.
    const Texts booked = a[0] < b[0] ? Texts{a[0], b[0]} : Texts{b[0], a[0]};
    EXPECT_EQ(booked, (Texts{"TRACK S01 36000 2 " + area, "TRACK S02 39600 1 " + area}));
    // Both controllers start with no shipment. After the first booking the other one has fewer, so
    // the second group goes there.
    EXPECT_EQ(s.truck->GetAssignedCount(), 1);
    EXPECT_EQ(second->GetAssignedCount(), 1);
    EXPECT_EQ(CountShown(",TRACK,S01,36000," + area + ",2"), 1);
    EXPECT_EQ(CountShown(",TRACK,S02,39600," + area + ",1"), 1);
    EXPECT_EQ(s.controller->GetState(), 5);
}

TEST_F(PickingControllerTest, DigitalPickingLinesPickFromTheStationConveyor) {
    Master("D\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet s = MakeSet("1");
    CPradolDPController* dp = s.dp;
    auto* station = Add(new CGLConveyer, "DPST");
    // The conveyor DPST is the one station. The digital-picking controller needs its own links to
    // the picker and the stocks, separate from those of the picking controller.
    for (CGLElement* e : std::initializer_list<CGLElement*>{station, s.picker, s.stocks}) dp->AddNamedLink2(e);
    // This row gives product D to station 1. Both paths must be set before the digital-picking
    // controller reads its files below.
    CPradolController::SetDataFile(kDPLoc, WriteShiftJis("dp_loc.txt", "D\t\t1\n").c_str());
    CPradolController::SetDataFile(kDPZaiko, WriteShiftJis("dp_zaiko.txt", "").c_str());
    ASSERT_TRUE(dp->InitializeFromFiles(dp));
    Shipment("0:00:00\t10:00:00\tS01\tV1\tD\t25\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    Step(s.controller);
    // The pieces are taken straight from the station with PICKUP_FROM_PALLET. There is no
    // ASK_PICKUP at the main stock, although the stock controller would name it.
    EXPECT_EQ(Queue(s.picker), Join({{"LOAD " + s.conveyor->GetName().str() + " S01/V1", "SET_TRACKCODE S01 V1",
                                      "PICKUP_FROM_PALLET DPST S01/V1 25"},
                                     ToStaging(s.staging->GetName().str(), "S01/V1")}));
}

// ---- Waits ------------------------------------------------------------------------------------------

TEST_F(PickingControllerTest, LinesWaitForTheirTimeWorkersAndLocations) {
    // Z has a pack size of 0, by which its pieces cannot be divided into boxes.
    Master("P1\tN\t4\t10\t0.4\t0.3\t0.2\nZ\tN\t4\t0\n");
    PickingSet s = MakeSet("1");
    Shipment("0:00:00\t10:00:00\tS00\tV0\tZ\t5\n"
             "8:00:00\t10:00:00\tS01\tV1\tP1\t57\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    // The start does not complain about Z yet; the event comes when its line is worked on.
    EXPECT_EQ(CountLogged(" Error! Z pack size 0."), 0);

    // The release time: the product without a pack size was skipped with one event.
    for (int k = 0; k < 287; ++k) Step(s.controller, 100.0f);
    EXPECT_EQ(CountLogged(" Error! Z pack size 0."), 1);
    EXPECT_TRUE(Queue(s.picker).empty());
    // 287 steps of 100 seconds make 28700, still 100 short of the release at 8:00:00. State 1 is
    // the wait for that time.
    EXPECT_EQ(s.controller->GetState(), 1);

    // No free picker at 28800: " Not Man. ", then a retry every 5 seconds.
    s.picker->SetPower(0);
    // The 288th step reaches 28800 exactly, and a line is due as soon as the clock equals its
    // time.
    Step(s.controller, 100.0f);
    EXPECT_EQ(s.controller->GetClock(), 28800.0f);
    EXPECT_EQ(CountLogged(" Not Man. "), 1);
    // State 6 is the pause before workers are looked for again.
    EXPECT_EQ(s.controller->GetState(), 6);
    for (int k = 0; k < 4; ++k) Step(s.controller);
    EXPECT_EQ(CountLogged(" Not Man. "), 1);
    // The fifth second ends the pause and brings the second event; the four before it were silent.
    Step(s.controller);
    EXPECT_EQ(CountLogged(" Not Man. "), 2);

    // The picker back, but no location for the product and no forklift driver: the location event
    // comes once while the line waits.
    s.picker->SetPower(1);
    // With the driver off as well, two things are missing. The location is looked for first, so no
    // driver event is expected until a stock is named.
    s.fork->SetPower(0);
    s.stocks->stock = nullptr;
    // Twelve seconds are longer than two pauses of five, so a message repeated with every attempt
    // would show here.
    for (int k = 0; k < 12; ++k) Step(s.controller);
    EXPECT_EQ(CountShown("Error:P1が平置き/ストックにロケーション設定なし"), 1);
    EXPECT_TRUE(Queue(s.picker).empty());

    // Located: the whole pallet is dropped for want of a driver, the loose pieces are picked.
    s.stocks->stock = s.mainStock;
    Step(s.controller);
    EXPECT_EQ(CountLogged(" ERROR! No Fork Man. "), 1);
    EXPECT_TRUE(Queue(s.fork).empty());
    const std::string main = s.mainStock->GetName().str();
    // Of the 57 pieces the 40 of the whole pallet are given up, and the picker fetches just the 17
    // loose ones.
    EXPECT_EQ(Queue(s.picker), Join({{"LOAD " + s.conveyor->GetName().str() + " S01/V1", "SET_TRACKCODE S01 V1",
                                      "ASK_PICKUP " + main + " P1 S01/V1 17"},
                                     ToStaging(s.staging->GetName().str(), "S01/V1")}));
    // The dropped pallet is not booked: the count is 1, for the cart alone.
    EXPECT_EQ(Trucks(s.truck), Texts{"TRACK S01 36000 1 " + s.staging->GetName().str()});
}

TEST_F(PickingControllerTest, WithoutATruckTheBookingIsRetriedEveryStep) {
    Master("Q\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet s = MakeSet("1");
    Shipment("0:00:00\t10:00:00\tS01\tV1\tQ\t10\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    // The truck goes from the truck controller: the booking finds no truck controller ready.
    RemoveFromNameMap(s.truck->GetTruck(), s.truck->GetNamedLinks2());
    Step(s.controller);
    // State 4 is the wait for a truck. The picking itself is finished, and only the booking is
    // still open.
    EXPECT_EQ(s.controller->GetState(), 4);
    EXPECT_EQ(CountShown("Error:S01がトラックに割り当てられない"), 1);
    s.truck->AddNamedLink2(Add(new CGLConveyer, "TRUCK_AGAIN"));
    // A single step after the truck is back is enough, so the booking has no pause like the one
    // for missing workers.
    Step(s.controller);
    EXPECT_EQ(s.controller->GetState(), 5);
    // The failed attempt has left no booking behind, so there is one and not two.
    EXPECT_EQ(Trucks(s.truck).size(), 1u);
}

TEST_F(PickingControllerTest, TwoControllersKeepTheirOwnWorkingValues) {
    Master("Q\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet a = MakeSet("A"), b = MakeSet("B");
    // Both controllers read this one file, each with its own position in it.
    Shipment("0:00:00\t10:00:00\tS01\tV1\tQ\t350\n"
             "0:00:00\t10:00:00\tS01\tV1\tQ\t120\n");
    ASSERT_TRUE(a.controller->InitializeFromFiles(a.controller));
    ASSERT_TRUE(b.controller->InitializeFromFiles(b.controller));
    // The two are stepped in turn, so a working value shared between them would be overwritten by
    // the other at once.
    Step(a.controller);
    Step(b.controller);
    // A shared cart would have been over its limit with the boxes of both; here each has its own
    // 35.
    EXPECT_EQ(a.controller->GetCartBoxes(), 35);
    EXPECT_EQ(b.controller->GetCartBoxes(), 35);
    EXPECT_EQ(a.controller->GetCurrentWorker(), a.picker);
    EXPECT_EQ(b.controller->GetCurrentWorker(), b.picker);
    Step(a.controller);
    Step(b.controller);
    for (PickingSet* s : {&a, &b}) {
        SCOPED_TRACE(s->controller->GetName().str());
        // Eleven commands: two to fetch a cart, two picks, two to take it away, then two, one and
        // two for the second cart.
        EXPECT_EQ(Queue(s->picker).size(), 11u);
        EXPECT_EQ(Trucks(s->truck), Texts{"TRACK S01 36000 2 " + s->staging->GetName().str()});
    }
}

TEST_F(PickingControllerTest, FindFreeWorkerTakesThePoweredWorkerOfTheKindWithTheShortestQueue) {
    PickingSet s = MakeSet("1");
    auto* fork2 = Add(new CPradolMan, "FORK2");
    fork2->SetForm(1);
    s.controller->AddNamedLink2(fork2);
    // The driver gets two commands and the second driver one, so the queue lengths differ and the
    // choice is clear.
    s.controller->SendLoad(s.fork, "X", "c");
    s.controller->SendLoad(s.fork, "X", "c");
    s.controller->SendLoad(fork2, "X", "c");
    // The odd start value shows whether the call has written to the number.
    int number = -7;
    // Kind 1 asks for a forklift driver, and the shorter queue of FORK2 wins. The number returned
    // is the worker's place in the link map.
    EXPECT_EQ(s.controller->FindFreeWorker(number, 1, 0, nullptr), fork2);
    EXPECT_EQ(number, PlaceOf(s.controller, fork2));
    // Without power FORK2 is out of the running although its queue is still the shortest.
    fork2->SetPower(0);
    EXPECT_EQ(s.controller->FindFreeWorker(number, 1, 0, nullptr), s.fork);
    EXPECT_EQ(number, PlaceOf(s.controller, s.fork));
    EXPECT_EQ(s.controller->FindFreeWorker(number, 0, 0, nullptr), s.picker);
    // A negative kind answers the current worker; no worker of the kind leaves the number alone.
    EXPECT_EQ(s.controller->FindFreeWorker(number, -1, 0, s.fork), s.fork);
    number = -7;
    // No worker has form 2. The number keeps its old value, so a caller must check the result
    // before using it.
    EXPECT_EQ(s.controller->FindFreeWorker(number, 2, 0, nullptr), nullptr);
    EXPECT_EQ(number, -7);
}

TEST_F(PickingControllerTest, DeletedPartnersAreForgotten) {
    Master("Q\tN\t100\t10\t0.4\t0.3\t0.2\n");
    PickingSet s = MakeSet("1");
    // The floor stock holds Q through its location file, so its removal has to clear both the list
    // of stocks and the product table.
    auto* floor = Add(new CPradolStock, "S1");
    floor->SetStockForm(1);
    s.controller->AddNamedLink2(floor);
    CPradolController::SetDataFile(kHiraLoc, "loc.txt");
    WriteShiftJis("loc_S1.txt", "Q\n");
    // Two lines, so that after one step the run still has work to go on with when the partners
    // disappear.
    Shipment("0:00:00\t10:00:00\tS01\tV1\tQ\t10\n0:00:00\t10:00:00\tS01\tV1\tQ\t10\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    Step(s.controller);
    ASSERT_EQ(s.controller->GetCurrentWorker(), s.picker);
    // The removed picker is the current worker, with a cart still open. The part source goes too,
    // while its conveyor stays until later.
    for (CGLElement* e : std::initializer_list<CGLElement*>{floor, s.staging, s.stocks, s.source, s.picker})
        m_doc.RemoveElement(e, 1);
    EXPECT_EQ(s.controller->GetShippingArea(), nullptr);
    EXPECT_EQ(s.controller->GetStockController(), nullptr);
    EXPECT_EQ(s.controller->GetPartSource(), nullptr);
    EXPECT_EQ(s.controller->GetCurrentWorker(), nullptr);
    EXPECT_TRUE(s.controller->GetFloorStocks().empty());
    // The product table must drop its entries for a deleted stock, or this lookup would return a
    // dead pointer.
    EXPECT_EQ(s.controller->FindFloorStock("Q"), nullptr);
    EXPECT_EQ(s.controller->GetNamedLinks2().GetCount(), 4);  // the driver, the stock, the truck, the DP controller
    // The run goes on without them.
    for (int k = 0; k < 3; ++k) Step(s.controller);
    m_doc.RemoveElement(s.conveyor, 1);
    // The conveyor was never a named link, so its pointer must be cleared on its own when the
    // conveyor is deleted.
    EXPECT_EQ(s.controller->GetConveyor(), nullptr);
}

// ---- The ambient-temperature mode ----------------------------------------------------------------

class AmbientPickingTest : public PickingControllerTest {
protected:
    AmbientPickingTest() {
        // The folder must exist before the first call of File, which writes into it.
        std::filesystem::create_directories(m_scratch.path() / "amb");
        s = MakeSet("1");
        s.controller->SetForm(1);
        hiraoki = Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001");
        s.controller->AddNamedLink2(hiraoki);
        // The lane table below names these stocks. A name that is not in the document makes the
        // start fail.
        for (const char* name : {"CAGE1", "PAL1", "CAGE2", "DEFAULT"}) Add(new CPradolStock, name);
        // Three more men of form 0, together with the picker of the set, make the four workers of
        // the table.
        for (int k = 1; k <= 3; ++k) {
            auto* man = Add(new CPradolMan, ("MAN" + std::to_string(k)).c_str());
            s.controller->AddNamedLink2(man);
        }
        std::string index;
        for (int k = 1; k <= 11; ++k) index += "skip " + std::to_string(k) + "\n";
        index += "lanes.txt\nschedule.txt\ntrucks.txt\nreplenish.txt\nberths.txt\n";
        // In this mode the path otherwise used for the floor locations leads to the index.
        CPradolController::SetDataFile(kHiraLoc, WriteShiftJis("index.txt", index).c_str());
        // The index holds bare file names; their folder is taken from this path, so it must point
        // into "amb".
        CPradolController::SetDataFile(kKyakusakiSyuko, "amb\\ship.txt");
        File("ship.txt", "");
        // The first row gives two berths and the default place. The others give the lane, the
        // kind, a number and a name: C is a cage place, P a pallet place, T the lane's truck
        // controller. For C and P the number says how many loads fit.
        File("lanes.txt", "2\tDEFAULT\nL1\tC\t2\tCAGE1\nL1\tP\t1\tPAL1\nL1\tT\t0\t" + s.truck->GetName().str() +
                              "\nL2\tC\t1\tCAGE2\n");
        // Each row gives a time, the most workers that may be busy and the most of them that may
        // carry pallets or replenishment. The time of the first row becomes the day start.
        File("schedule.txt", "08:00:00\t3\t1\n9:00:00\t5\t2\n");
        // Due at 10:00:00 from berth 1 for store S01, with three loads.
        File("trucks.txt", "x\t10:00:00\t1\tS01\t3\n");
        File("replenish.txt", "");
        File("berths.txt", "");
    }
    void File(const std::string& name, const std::string& text) { WriteShiftJis("amb/" + name, text); }

    PickingSet s;
    CPradolHiraokiController* hiraoki = nullptr;
};

TEST_F(AmbientPickingTest, StartUpReadsTheFiveFilesOfTheIndex) {
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    // The first schedule row at 08:00:00 sets the start to 28800, and the document's clock is
    // moved to the same time.
    EXPECT_EQ(CPradolPickingController::GetDayStart(), 28800);
    EXPECT_EQ(m_doc.GetSimulationTime().GetHour(), 8);
    EXPECT_EQ(m_doc.GetSimulationTime().GetMinute(), 0);
    EXPECT_EQ(s.controller->GetBusyLimit(), 3);
    EXPECT_EQ(s.controller->GetPalletLimit(), 1);
    EXPECT_EQ(s.controller->GetTableWorkers().size(), 4u) << "the picker and the three persons, not the driver";
    // Lanes 3 and 4 copy the lanes of berths 1 and 2.
    ASSERT_EQ(s.controller->GetLanes().size(), 5u);
    // Five entries are one in front, two read from the file and two copies, so lane 3 is a copy of
    // lane 1. The truck name is copied along with it.
    EXPECT_EQ(s.controller->GetLanes()[3].m_strName, CString("L1"));
    EXPECT_EQ(s.controller->GetLanes()[3].m_strTruck, s.truck->GetName());
    EXPECT_EQ(s.controller->GetLanes()[4].m_CagePlaces.size(), 1u);
    // The truck schedule booked the lane's truck at once.
    EXPECT_EQ(Trucks(s.truck), Texts{"TRACK S01 7200 3 " + s.controller->GetName().str()});
    // 10:00:00 less the start at 08:00:00 is 7200 seconds. The area is the controller itself, not
    // the staging stock.
    EXPECT_EQ(CountShown(",TRACK,S01,7200," + s.controller->GetName().str() + ",3"), 1);

    // The schedule's second entry after an hour.
    for (int k = 0; k < 35; ++k) Step(s.controller, 100.0f);
    // 35 steps of 100 seconds make 3500, just before the entry at 3600; the next step reaches it.
    EXPECT_EQ(s.controller->GetBusyLimit(), 3);
    Step(s.controller, 100.0f);
    EXPECT_EQ(s.controller->GetBusyLimit(), 5);
    EXPECT_EQ(s.controller->GetPalletLimit(), 2);
}

TEST_F(AmbientPickingTest, TheFilesAreTakenFromTheShipmentFilesFolderWhateverItsSeparator) {
    const std::string folder = (m_scratch.path() / "amb").string();
    // The second pass starts the same controller again, so the five lanes also show that a new
    // start replaces the old table and does not add to it.
    for (const std::string& shipment : {folder + "/ship.txt", folder + "\\ship.txt"}) {
        SCOPED_TRACE(shipment);
        CPradolController::SetDataFile(kKyakusakiSyuko, shipment.c_str());
        ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
        EXPECT_EQ(s.controller->GetLanes().size(), 5u);
    }
}

TEST_F(AmbientPickingTest, StartUpFailures) {
    struct Case {
        const char* file;
        std::string text;
        const char* logged;
    };
    // The cases build on each other. 35 berths are refused; NOWHERE is not in the document; and in
    // the third case berth 1 has no truck controller, so its number is reported as the bad name.
    for (const Case& c : {Case{"lanes.txt", "35\tDEFAULT\n", " Initialize Error. "},
                          Case{"lanes.txt", "1\tDEFAULT\nL1\tC\t1\tNOWHERE\n", " Error! デバイス名不正 NOWHERE."},
                          Case{"trucks.txt", "x\t10:00:00\t1\tS01\t3\n", " Error! デバイス名不正 1."},
                          Case{"berths.txt", "", "berths.txt"}}) {
        SCOPED_TRACE(c.logged);
        // The lane file is valid again but has no T row, which leaves the truck schedule with
        // nothing to book.
        if (std::string(c.file) == "trucks.txt") File("lanes.txt", "1\tDEFAULT\nL1\tC\t1\tCAGE1\n");
        // An empty truck schedule removes the previous fault, so that the start gets as far as the
        // missing berth file.
        if (std::string(c.file) == "berths.txt") File("trucks.txt", "");
        if (std::string(c.file) == "berths.txt") std::filesystem::remove(m_scratch.path() / "amb" / "berths.txt");
        else File(c.file, c.text);
        // The log is not cleared between cases, so the event is counted as a difference.
        const int before = CountLogged(c.logged);
        EXPECT_FALSE(s.controller->InitializeFromFiles(s.controller));
        EXPECT_EQ(CountLogged(c.logged), before + 1);
    }
}

TEST_F(AmbientPickingTest, LaneTablesAreBounded) {
    // Six cage places in one lane and a place name of 20 characters: five places kept, the name
    // cut to its 19.
    std::string lanes = "1\tDEFAULT\n";
    for (int k = 1; k <= 6; ++k) lanes += "L1\tC\t1\tCAGE1\n";
    lanes += "L1\tP\t1\tPAL1_6789012345678901\n";
    File("lanes.txt", lanes);
    // The lane has no T row here, and the usual truck schedule would fail the start.
    File("trucks.txt", "");
    // The place is looked up by the shortened name, so the stock has to carry that one.
    Add(new CPradolStock, "PAL1_67890123456789");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    // One berth gives three entries: one in front, the lane and its copy.
    ASSERT_EQ(s.controller->GetLanes().size(), 3u);
    EXPECT_EQ(s.controller->GetLanes()[1].m_CagePlaces.size(), 5u);
    // The sixth place is left out with one event, and the start still succeeds.
    EXPECT_EQ(CountLogged(" Error! L1: 5 places at most."), 1);
    ASSERT_EQ(s.controller->GetLanes()[1].m_PalletPlaces.size(), 1u);
    EXPECT_EQ(s.controller->GetLanes()[1].m_PalletPlaces[0].m_strName, CString("PAL1_67890123456789"));

    // More than 68 lanes: the excess is refused with one event.
    lanes = "1\tDEFAULT\n";
    for (int k = 1; k <= 70; ++k) lanes += "L" + std::to_string(k) + "\tC\t1\tCAGE1\n";
    File("lanes.txt", lanes);
    // Too many lanes do not fail the start either: lanes 69 and 70 are dropped together under a
    // single event.
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    EXPECT_EQ(CountLogged(" Error! 68 lanes at most."), 1);
}

TEST_F(AmbientPickingTest, DeletedTableWorkersAreForgotten) {
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    ASSERT_EQ(s.controller->GetTableWorkers().size(), 4u);
    // The name is copied first, because the picker no longer exists after the removal.
    const CString removed = s.picker->GetName();
    m_doc.RemoveElement(s.picker, 1);
    EXPECT_EQ(s.controller->GetTableWorkers().size(), 3u);
    int number = 0;
    // Each worker found gets a command, so the next call has to look for another. Three calls go
    // through the three workers left and stay within the busy limit of 3.
    for (int k = 0; k < 3; ++k) {
        CPradolMan* worker = s.controller->FindFreeWorker(number, 0, 1, nullptr);
        ASSERT_NE(worker, nullptr);
        EXPECT_NE(worker->GetName(), removed);
        s.controller->SendLoad(worker, "X", "c");
    }
}

TEST_F(AmbientPickingTest, BusyWorkersAreRationedByTheSchedule) {
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    std::vector<CPradolMan*> busy;
    int number = 0;
    // One worker for replenishment or pallets; asked again, the same one takes more.
    CPradolMan* carrier = s.controller->FindFreeWorker(number, 0, 2, nullptr);
    ASSERT_NE(carrier, nullptr);
    s.controller->SendLoad(carrier, "X", "c");
    // The pallet limit is 1 and the carrier already holds that place, so it is chosen again
    // although the others are idle.
    EXPECT_EQ(s.controller->FindFreeWorker(number, 0, 2, nullptr), carrier);
    // Two more for picking, then none: three busy at most.
    for (int k = 0; k < 2; ++k) {
        CPradolMan* picker = s.controller->FindFreeWorker(number, 0, 1, nullptr);
        ASSERT_NE(picker, nullptr);
        EXPECT_NE(picker, carrier);
        s.controller->SendLoad(picker, "X", "c");
    }
    // The carrier and the two pickers make three, the busy limit of the first schedule row. A
    // fourth worker is idle but is not given out.
    EXPECT_EQ(s.controller->FindFreeWorker(number, 0, 1, nullptr), nullptr);
    // A negative kind returns the current worker, and here there is none.
    EXPECT_EQ(s.controller->FindFreeWorker(number, -1, 2, nullptr), nullptr);
    // Four of the calls chose a worker, two for the carrier and two for picking, and each has
    // logged the assignment.
    EXPECT_GE(CountLogged(" マン割当 "), 4);
}

TEST_F(AmbientPickingTest, StagingPlacesFollowTheBerthLanesAndTheDefaultPlace) {
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    struct Case {
        const char* store;
        int pallet, berth;
        const char* place;  // null: none
    };
    // The order matters, as the places fill up. A takes lane 1 and B its copy, lane 3, so C finds
    // no lane left at berth 1 and gets the default place. Berth 9 does not exist, and D, once at
    // the default place, stays there even when berth 2 is asked for. PAL1 holds one pallet; CAGE1
    // holds two cages for A, and the third is refused.
    for (const Case& c : {Case{"A", 0, 1, "CAGE1"}, Case{"A", 1, 1, "PAL1"}, Case{"A", 1, 1, nullptr},
                          Case{"B", 0, 1, "CAGE1"}, Case{"C", 0, 1, "DEFAULT"}, Case{"D", 0, 9, "DEFAULT"},
                          Case{"D", 0, 2, "DEFAULT"}, Case{"E", 0, 2, "CAGE2"}, Case{"A", 0, 1, "CAGE1"},
                          Case{"A", 0, 1, nullptr}}) {
        SCOPED_TRACE(std::string(c.store) + " " + std::to_string(c.berth));
        CGLElement* place = s.controller->AssignStagingPlace(c.store, c.pallet, c.berth);
        if (c.place) {
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->GetName(), CString(c.place));
        } else {
            EXPECT_EQ(place, nullptr);
        }
    }
    EXPECT_EQ(CountLogged(" Error! パレットが置けません PAL1."), 1);
    EXPECT_EQ(CountLogged(" Error! カゴ車が置けません CAGE1."), 1);
    EXPECT_EQ(CountLogged(" 出荷仮置き割当 C DEFAULT"), 1);
    // A is asked for five times but gets its lane once; the later calls find the lane it already
    // holds.
    EXPECT_EQ(CountLogged(" 出荷仮置き割当 A L1"), 1);
    EXPECT_EQ(s.controller->GetLanes()[3].m_strStore, CString("B"));
}

TEST_F(AmbientPickingTest, PickRecordsAreServedFiveSecondsEarly) {
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    CString code;
    // The code is handed back through the first argument. It is made from a running number, so the
    // first record is //1.
    s.controller->AddPickRecord(code, 100, 1, "A", "V1", 0);
    EXPECT_EQ(code, CString("//1"));
    // The record is due at 100 seconds and served five seconds early: at 94 it still waits, at 95
    // it is gone.
    for (int k = 0; k < 94; ++k) Step(s.controller);
    EXPECT_EQ(s.controller->GetPickRecordCount(), 1);
    Step(s.controller);
    EXPECT_EQ(s.controller->GetPickRecordCount(), 0);
    // Which worker of the table gets the load is left open, so the one with commands is looked
    // for.
    CPradolMan* served = nullptr;
    for (const auto& entry : s.controller->GetTableWorkers())
        if (entry.m_pWorker->GetQueueLength() > 0) served = entry.m_pWorker;
    ASSERT_NE(served, nullptr);
    // The load is fetched from the berth stock under its record code and not under a product.
    // Store A at berth 1 gets the cage place of lane 1.
    EXPECT_EQ(Queue(served), (Texts{"ASK_LOAD JYOUON_ST2 //1 A/V1 0", "ASK_UNLOAD CAGE1 A/V1", "GOTO_POS A/V1"}));
}

TEST_F(AmbientPickingTest, ReplenishmentAndBerthStreamsFillTheAmbientStations) {
    // A whole pallet is 1000 pieces, so the 1010 used below split into one pallet and 10 loose
    // pieces.
    Master("Q\tN\t100\t10\t0.1\t0.1\t0.1\n");
    for (const char* name : {"JYOUON_ST", "CAGEX", "RACKM"}) Add(new CPradolStock, name);
    // The two streams draw from different stocks: replenishment takes Q from the cage, berth
    // shipments take it from the movable rack.
    hiraoki->GetCodeToCage().SetAt("Q", "CAGEX");
    hiraoki->GetCodeToMovableRack().SetAt("Q", "RACKM");
    // The times are 10 and 20 seconds after the day start, so both are passed by the three steps
    // of 10 seconds.
    File("replenish.txt", "8:00:10\tQ\t1010\n");
    File("berths.txt", "8:00:20\t10:00:00\t1\tA\tV1\tQ\t1010\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    for (int k = 0; k < 3; ++k) Step(s.controller, 10.0f);
    EXPECT_EQ(s.controller->GetReplenishState(), 3);
    EXPECT_EQ(s.controller->GetBerthState(), 3);
    // One worker may carry replenishment and pallets: it takes all of it.
    CPradolMan* carrier = nullptr;
    int busy = 0;
    for (const auto& entry : s.controller->GetTableWorkers())
        if (entry.m_pWorker->GetQueueLength() > 0) carrier = entry.m_pWorker, ++busy;
    // The pallet limit of the first schedule row is 1, so both streams must share one worker.
    ASSERT_EQ(busy, 1);
    // Replenishment comes first, its pallet and then its loose pieces, both to JYOUON_ST. The
    // berth shipment follows to JYOUON_ST2, where the pallet and the cart are marked with the
    // record codes //1 and //2.
    EXPECT_EQ(Queue(carrier), (Texts{"ASK_LOAD CAGEX Q Q 1000", "ASK_UNLOAD JYOUON_ST Q", "LOAD JYOUON_CONV Q",
                                     "ASK_PICKUP CAGEX Q Q 10", "ASK_UNLOAD JYOUON_ST Q",
                                     "ASK_LOAD RACKM Q A/V1 1000", "SET_TRACKCODE //1 A/V1",
                                     "ASK_UNLOAD JYOUON_ST2 A/V1", "LOAD JYOUON_CONV A/V1", "SET_TRACKCODE //2 A/V1",
                                     "ASK_PICKUP RACKM Q A/V1 10", "ASK_UNLOAD JYOUON_ST2 A/V1"}));
    // The pallet and the cart wait at the berth stock until their pick records are due.
    EXPECT_EQ(s.controller->GetPickRecordCount(), 2);
}

TEST_F(AmbientPickingTest, ShipmentLinesUseTheAmbientStockAndAssignedPlaces) {
    Master("Q\tN\t100\t10\t0.1\t0.1\t0.1\n");
    Add(new CPradolStock, "JYOUON_ST");
    // In this mode a line has one more column, the berth, between the due time and the store.
    File("ship.txt", "8:00:00\t10:00:00\t1\tA\tV1\tQ\t10\n");
    ASSERT_TRUE(s.controller->InitializeFromFiles(s.controller));
    Step(s.controller);
    CPradolMan* picker = nullptr;
    for (const auto& entry : s.controller->GetTableWorkers())
        if (entry.m_pWorker->GetQueueLength() > 0) picker = entry.m_pWorker;
    ASSERT_NE(picker, nullptr);
    // The steps are those of the normal mode, but the pieces come from JYOUON_ST and the cart goes
    // to the cage place of the store's lane instead of the staging area.
    EXPECT_EQ(Queue(picker), Join({{"LOAD " + s.conveyor->GetName().str() + " A/V1", "SET_TRACKCODE A V1",
                                    "ASK_PICKUP JYOUON_ST Q A/V1 10"},
                                   ToStaging("CAGE1", "A/V1")}));
    EXPECT_TRUE(Trucks(s.truck).size() == 1u) << "only the truck schedule books trucks";
    EXPECT_EQ(s.controller->GetState(), 5);
}

// ---- Record, parameters, sheet and menu row -----------------------------------------------------

TEST_F(PickingControllerTest, MenuRowPlacesAControllerWhoseRecordRoundTrips) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33067).m_bEnabled);
    ASSERT_TRUE(commands.Execute(33067));
    m_doc.OnPlacementClick();
    // The click places the new element at the end of the model list.
    auto* controller = dynamic_cast<CPradolPickingController*>(m_doc.GetModelList().GetTail());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetName().Left(19), CString("PICKING_CONTROLLER_"));
    // The prefix has 19 characters, which leaves five digits for the number.
    EXPECT_EQ(controller->GetName().GetLength(), 24);

    CArchive bare;
    controller->Serialize(bare);
    CArchive expected;
    controller->CGLElement::Serialize(expected);
    // The record is the element part, version 3, the number of links, and then the two limits with
    // their defaults of 40 and 0.7.
    expected << int32_t(3);
    expected.WriteCount(0);
    expected << int32_t(40) << 0.7f;
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    // A version 1 record: the defaults.
    CArchive old;
    controller->CGLElement::Serialize(old);
    old << int32_t(1);
    // A version 1 record ends after the links. Reading must not go on to the limits, which keep
    // their defaults.
    old.WriteCount(0);
    CArchive reading(old.GetBuffer());
    CPradolPickingController fresh;
    fresh.Serialize(reading);
    EXPECT_EQ(fresh.GetPickingLimit(), 40);
    EXPECT_FLOAT_EQ(fresh.GetCageLimit(), 0.7f);

    // Both values differ from the defaults, so a limit lost on the way would show after reopening.
    controller->SetPickingLimit(25);
    controller->SetCageLimit(1.25f);
    auto* worker = Add(new CPradolMan, "PICKING_MAN_00001");
    controller->AddNamedLink2(worker);
    const CString name = controller->GetName();
    const std::string path = m_scratch.file("picking.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* again = dynamic_cast<CPradolPickingController*>(reopened.FindElementByName(name));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPickingLimit(), 25);
    EXPECT_FLOAT_EQ(again->GetCageLimit(), 1.25f);
    void* linked = nullptr;
    EXPECT_TRUE(again->GetNamedLinks2().Lookup("PICKING_MAN_00001", linked));
    // The link is restored by name and must lead to the worker of the reopened document.
    EXPECT_EQ(linked, reopened.FindElementByName("PICKING_MAN_00001"));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    std::ifstream a(path, std::ios::binary), b(second, std::ios::binary);
    // Equal bytes after a second save show that reading and writing agree on the whole record.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    reopened.OnCloseDocument();
}

TEST_F(PickingControllerTest, ParametersAndSheetCarryTheTwoLimits) {
    auto* controller = Add(new CPradolPickingController, "PICKING_CONTROLLER_00001");
    CPtrList list;
    controller->BuildParameterList(&list);
    for (const char* name : {"Time1", "PickingLimit", "CageLimit"}) EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    // The data files are not parameters of this controller; the page of the warehouse controller
    // carries them.
    for (const char* name : {"SeihinMaster", "KyakusakiSyuko"}) EXPECT_EQ(FindParameter(&list, name), nullptr) << name;
    // The list holds plain pointers, so its parameters have to be deleted explicitly.
    DeleteParameterList(&list);

    ASSERT_EQ(controller->EditProperties(), 1);
    CGeneralDialog* sheet = controller->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Picking Controller");
    Texts forms;
    for (const CString& item : sheet->m_colorFormPage.m_formItems) forms.push_back(item.str());
    EXPECT_EQ(forms, (Texts{"通常功能", "扩展功能"}));
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    // Row 1 of the page carries the picking limit as a whole number, row 5 the cage volume as a
    // decimal one.
    EXPECT_EQ(page.m_strParamLabel[1], "picking limit");
    EXPECT_EQ(page.m_strUnit[1], "个");
    EXPECT_EQ(page.m_nParam[1], 40);
    EXPECT_EQ(page.m_strParamLabel[5], "笼车容积");
    EXPECT_EQ(page.m_strUnit[5], "ｍ3");
    EXPECT_FLOAT_EQ(page.m_fParam[5], 0.7f);
    // Changed fields stay on the page until Apply is pressed; just then do they reach the
    // controller.
    page.m_nParam[1] = 30;
    page.m_fParam[5] = 0.9f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(controller->GetPickingLimit(), 30);
    EXPECT_FLOAT_EQ(controller->GetCageLimit(), 0.9f);
    EXPECT_EQ(controller->EditProperties(), 1);
    // Opening the properties again while the sheet exists must return the same sheet, not build a
    // second one.
    EXPECT_EQ(controller->GetPropertySheet(), sheet);
    controller->DestroyProperties();
}

TEST_F(PickingControllerTest, TheControllerPageInitialisesThePickingController) {
    auto* warehouse = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    // This controller has no links at all, so its start must stop at the first condition, the part
    // source.
    auto* picking = Add(new CPradolPickingController, "PICKING_CONTROLLER_00001");
    (void)picking;
    ASSERT_EQ(warehouse->EditProperties(), 1);
    auto* page = FindSheetPage<CPradolControllerDialog>(warehouse->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    // Each field gets some name first; then the product master alone is pointed at a real file.
    for (int file = 0; file < kPradolDataFileCount; ++file) page->m_strFiles[file] = "x.txt";
    page->m_strFiles[kSeihinMaster] = WriteShiftJis("master.txt", "P1\tGoods\t10\t5\n").c_str();
    ASSERT_TRUE(page->UserClick(CPradolControllerDialog::IDC_READ_DATA));
    // The event proves that the button on the warehouse page reached the picking controller's
    // start. The click itself still succeeds although that start fails.
    EXPECT_EQ(CountLogged(" Error! パートソースに接続されていません."), 1);
    warehouse->DestroyProperties();
}

}  // namespace
