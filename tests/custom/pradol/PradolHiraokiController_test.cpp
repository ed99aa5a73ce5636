// The floor-storage controller: its links and modes, the floor files of normal mode, the customer
// files of extended mode and the files it writes for the storage elements, the lookups, the
// replenishment jobs and the pallets it moves inside a lane, and its record.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PradolDocFixture.h"
#include "common/WorkingFolder.h"
#include "PradolStockDouble.h"
#include "core/Message.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPallet.h"

namespace {

// Drives one floor-storage controller and one worker through the ways into the controller: data
// files, direct setters for its tables, and messages. Elements are put into the document by name
// with Add, and the controller is told about them by links, by lane and storage tables, or by
// names read from files. Results are read back from four places: the worker's command queue, the
// files written into the scratch folder, the parents and counts of the pallets, and the log. The
// worker never carries out its queue here, so a queued job moves no pallet, and the tests send the
// closing WORK_END themselves.
class HiraokiTest : public PradolDocFixture {
protected:
    // The data file names are set through static calls, so they outlive a controller. They are
    // reset before and after each test, or a path set by one test would be seen by the next. The
    // worker is created but not linked; tests that need a job call Link(worker) first.
    HiraokiTest() {
        CPradolController::ResetDataFiles();
        controller = Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001");
        worker = Add(new CPradolMan, "PICKING_MAN_00001");
    }
    ~HiraokiTest() override { CPradolController::ResetDataFiles(); }

    PradolStockDouble* Stock(const char* name) { return Add(new PradolStockDouble, name); }
    // Code and count are set before AcceptLoad, so the stock receives a finished pallet. Calls
    // made one after another on the same stock fix the order of its loads, which some tests rely
    // on.
    CPradolPallet* Pallet(CPradolStock* stock, const char* name, const CString& code, int count) {
        auto* pallet = Add(new CPradolPallet, name);
        pallet->SetCode(code);
        pallet->SetCount(count);
        stock->AcceptLoad(pallet);
        return pallet;
    }
    void Link(CGLElement* element) { controller->AddNamedLink2(element); }
    // Turns each queued command into one line: command, Comment, then Server and Param where they
    // are not empty. The space after the command is written even for an empty Comment, which is
    // why a work end for S1 reads "WORK_END  S1" with two spaces, while a command without Server
    // and Param ends after its Comment.
    std::vector<std::string> Queue() {
        std::vector<std::string> texts;
        for (int k = 0; k < worker->GetQueueLength(); ++k) {
            CMessage* m = worker->GetQueuedCommand(k);
            std::string text = m->GetCommand().str() + " " + m->GetString("Comment").str();
            if (!m->GetString("Server").IsEmpty()) text += " " + m->GetString("Server").str();
            if (!m->GetString("Param").IsEmpty()) text += " " + m->GetString("Param").str();
            texts.push_back(text);
        }
        return texts;
    }
    // Opened in binary so that the "\r\n" line ends written by the controller can be compared
    // exactly. A file that does not exist gives an empty string, so a comparison with expected
    // text fails for it too.
    std::string Read(const std::string& name) {
        std::ifstream file(m_scratch.file(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Builds a lane record in memory, for tests that skip the configuration file. The rack count
    // is passed apart from the names and is not derived from them, so the two have to agree, and
    // the names have to fit into m_strRacks.
    static CFlowLaneRecord Lane(const char* name, int tier, int racks, std::vector<const char*> rackNames,
                                const char* code, int flags = 0) {
        CFlowLaneRecord lane;
        lane.m_strName = name;
        lane.m_nTier = tier;
        lane.m_nRackCount = racks;
        lane.m_nFlags = flags;
        for (size_t k = 0; k < rackNames.size(); ++k) lane.m_strRacks[k] = rackNames[k];
        lane.m_strCode = code;
        return lane;
    }
    // Ownership of the message passes to the controller with the move. Count is set on every
    // message and is 0 unless the caller gives one.
    void Send(const char* command, const char* sender, std::initializer_list<std::pair<const char*, CString>> strings,
              int count = 0) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        message->SetSender(sender);
        for (const auto& [name, value] : strings) message->SetString(name, value);
        message->SetInt("Count", count);
        controller->ReceiveMessage(std::move(message));
    }

    CPradolHiraokiController* controller = nullptr;
    CPradolMan* worker = nullptr;
};

// ---- Links and normal mode -------------------------------------------------------------------------

TEST_F(HiraokiTest, NormalModeLoadsTheFloorStocksOwnFilesAndNamesWhatIsMissing) {
    // The stock exists in the document from the start but is linked last, so the checks before
    // that show that being in the document is not enough.
    auto* floor = Stock("HS1");
    floor->SetStockForm(1);
    auto* mainStock = Add(new PradolStockControllerDouble, "STOCK_CONTROLLER_00001");
    CPradolController::SetDataFile(kHiraLoc, "D:\\x\\hira.txt");
    CPradolController::SetDataFile(kHiraZaiko, "D:\\x\\zaiko.dat.txt");

    // Missing links, in the order they are asked for.
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_EQ(CountLogged(" Error! 作業員が接続されていません."), 1);
    // Links are added one at a time: each failed call reports the first thing still absent, so
    // worker, stock controller and floor stock have to be asked for in this order.
    Link(worker);
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_EQ(CountLogged(" Error! ストックコントローラに接続されていません."), 1);
    Link(mainStock);
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_EQ(CountLogged(" Error! 平置きが接続されていません."), 1);
    // A rack stock (form 0) is no floor stock.
    auto* rack = Stock("RACK");
    Link(rack);
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    // This text is the tail of the message counted above. The count of 2 is the earlier failure
    // plus this one with the rack linked.
    EXPECT_EQ(CountLogged("平置きが接続されていません"), 2);

    Link(floor);
    EXPECT_TRUE(controller->InitializeFromFiles(nullptr));
    // The double records each load call in order, location file before stock file. The stock name
    // goes in before the first dot, so zaiko.dat.txt becomes zaiko_HS1.dat.txt and not
    // zaiko.dat_HS1.txt.
    EXPECT_EQ(floor->loaded, (std::vector<CString>{"LOC D:\\x\\hira_HS1.txt", "ZAIKO D:\\x\\zaiko_HS1.dat.txt"}));
    EXPECT_EQ(controller->GetFloorStock(), floor);
    EXPECT_EQ(controller->GetStockController(), mainStock);
    // The name goes before the first dot of the file name, whatever dots the folder has.
    const struct {
        const char* location;
        const char* loaded;
    } names[] = {{"loc.txt", "LOC loc_HS1.txt"},
                 {"data.v2/loc.txt", "LOC data.v2/loc_HS1.txt"},
                 {"data.v2\\loc", "LOC data.v2\\loc_HS1"}};
    // Both slash kinds have to count as folder separators, or the dot in data.v2 would be taken
    // for the one of the file name. With no dot in the file name, as in data.v2\loc, the stock
    // name goes to the end.
    for (const auto& n : names) {
        SCOPED_TRACE(n.location);
        CPradolController::SetDataFile(kHiraLoc, n.location);
        // The record grows with every call, so it is emptied to make front() the location file of
        // this round.
        floor->loaded.clear();
        EXPECT_TRUE(controller->InitializeFromFiles(nullptr));
        ASSERT_FALSE(floor->loaded.empty());
        EXPECT_EQ(floor->loaded.front(), n.loaded);
    }

    // An answer of 0 makes the double report a failed load. The location file comes first, so its
    // message is the one logged.
    floor->answer = 0;
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_EQ(CountLogged(" Error! ロケーション情報が読み込めません."), 1);

    // A deleted floor stock is forgotten.
    m_doc.RemoveElement(floor, 1);
    EXPECT_EQ(controller->GetFloorStock(), nullptr);
}

// ---- Extended mode ---------------------------------------------------------------------------------

TEST_F(HiraokiTest, ExtendedModeWritesEachElementsFilesAndHasItLoadThem) {
    // A full pallet is the product of the two numbers after the name: 10 x 10 = 100 pieces for C1
    // and 12 x 10 = 120 for S1. Z0 has 0 there, which gives no pallet size to divide its stock by.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "C1\tN\t10\t10\t0.4\t0.3\t0.2\n"
                                                                          "S1\tN\t12\t10\t0.4\t0.3\t0.2\n"
                                                                          "Z0\tN\t0\t10\t0.4\t0.3\t0.2\n")
                                                   .c_str()),
              1);
    // The order of this list becomes the line order of index.txt. It puts flow-rack stock before
    // flow-rack configuration, while ReadFlowRackFiles takes the configuration first; the supply
    // racks differ in the same way. The odd lines are deliberate: a short line, an unknown
    // product, a rack name with a path, and empty lines inside two name lists.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"fr_loc.txt", "C1\tLOC1\t1\nshort\tline\n"},
        {"fr_zaiko.txt", "LOC1\tC1\t250\nLOC1\tUNKNOWN\t5\nLOC1\tZ0\t5\n"},
        {"fr_conf.txt", "LOC1\t1\t1\t3\t0\t7\t8\t0\tFR1\tFR2\tFR3\nLOC2\t1\t1\t1\t0\t0\t0\t0\t../evil\t\n"},
        {"buffers.txt", "B1\n\nB2\n"},
        {"cage_loc.txt", "CART1\ta\tb\tc\n"},
        {"cage_zaiko.txt", "CART1\tx\tS1\t5\n"},
        {"cage_conf.txt", "CART1\tSTAND1\tSTATION1\n"},
        {"sr_zaiko.txt", "SR1\tS1\t150\n"},
        {"sr_conf.txt", "SR1\n\nSR2\n"},
        {"mr_loc.txt", "MR1\tM1\t1\t2\t3\n"},
        {"mr_zaiko.txt", "MR1\tM1\t9\n"},
    };
    std::string index;
    for (const auto& [name, text] : files) {
        WriteShiftJis(name, text);
        index += name + "\n";
    }
    WriteShiftJis("index.txt", index);
    // In extended mode the location entry names the index and not a location file. The stock entry
    // points at a file that is not created, and the initialization still succeeds.
    CPradolController::SetDataFile(kHiraLoc, "index.txt");
    CPradolController::SetDataFile(kHiraZaiko, "unused.txt");
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    Link(worker);
    auto* fr1 = Stock("FR1");
    auto* fr2 = Stock("FR2");
    auto* cart = Stock("CART1");
    auto* supply = Stock("SR1");
    auto* movable = Stock("MR1");

    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    // The first pallet takes the remainder; racks in lane order.
    EXPECT_EQ(Read("FR1_LOC.txt"), "C1\t8\t7\r\n");
    // 250 pieces at 100 to a pallet make 50 + 100 + 100, one pallet for each of FR1, FR2 and FR3.
    // The lines for UNKNOWN and Z0 leave nothing in these files.
    EXPECT_EQ(Read("FR1_ZAIKO.txt"), "C1\t50\r\n");
    EXPECT_EQ(Read("FR2_ZAIKO.txt"), "C1\t100\r\n");
    // FR3 has no element in the document. Its file is written all the same, and the missing
    // element does not fail the initialization.
    EXPECT_EQ(Read("FR3_ZAIKO.txt"), "C1\t100\r\n");
    EXPECT_EQ(fr1->loaded, (std::vector<CString>{"LOC FR1_LOC.txt", "ZAIKO FR1_ZAIKO.txt"}));
    EXPECT_EQ(fr2->loaded.size(), 2u);
    void* linked = nullptr;
    // The controller links itself to the racks it finds by name, in both directions: the rack
    // knows the controller's name and the controller knows the rack's.
    EXPECT_TRUE(fr1->GetNamedLinks2().Lookup(controller->GetName().c_str(), linked));
    EXPECT_TRUE(controller->GetNamedLinks2().Lookup("FR1", linked));
    EXPECT_EQ(linked, fr1);
    // A rack name that leaves the current folder is refused; a product without pack sizes is logged.
    EXPECT_FALSE(std::ifstream(m_scratch.path().parent_path() / "evil_LOC.txt").good());
    EXPECT_EQ(CountLogged("../evil"), 1);
    EXPECT_EQ(CountLogged("Z0 pack size 0"), 1);
    // The names end at the empty line.
    EXPECT_EQ(controller->GetShipBuffers(), (std::vector<CString>{"B1"}));

    // The first field of a cart line selects the file, CART1 here, and is dropped from the line
    // written. The movable-rack files further down follow the same pattern.
    EXPECT_EQ(Read("CART1_LOC.txt"), "a\tb\tc\r\n");
    EXPECT_EQ(Read("CART1_ZAIKO.txt"), "x\tS1\t5\r\n");
    EXPECT_EQ(cart->loaded, (std::vector<CString>{"CLOC CART1_LOC.txt", "CZAIKO CART1_ZAIKO.txt", "BUILD"}));
    // Supply-rack levels by volume: a full pallet on level 1, the rest on level 2.
    EXPECT_EQ(Read("SR1_ZAIKO.txt"), "1\tS1\t120\r\n2\tS1\t30\r\n");
    // A supply rack gets a stock file but no location file, so its record starts with CZAIKO where
    // the cart's starts with CLOC.
    EXPECT_EQ(supply->loaded, (std::vector<CString>{"CZAIKO SR1_ZAIKO.txt", "BUILD"}));
    EXPECT_EQ(controller->GetCageSupplyRacks(), (std::vector<CString>{"SR1"}));  // ended at the empty line
    EXPECT_EQ(Read("MR1_LOC.txt"), "M1\t1\t2\t3\r\n");
    EXPECT_EQ(Read("MR1_ZAIKO.txt"), "M1\t9\r\n");
    EXPECT_EQ(movable->loaded, (std::vector<CString>{"LOC MR1_LOC.txt", "ZAIKO MR1_ZAIKO.txt"}));
    // Every file was read and written beside the model, none where the program works.
    EXPECT_TRUE(WorkingFolderEntries().empty());
    CString name;
    // The cart stock line for S1 also fills the map from product to cart. A later request for S1
    // finds its cart through it.
    EXPECT_TRUE(controller->GetCodeToCage().Lookup("S1", name));
    EXPECT_EQ(name, CString("CART1"));

    // A rack that cannot load its files stops the readers after it.
    fr1->answer = 0;
    // Emptied because the first, successful run left entries here. Only then does an empty record
    // prove that the movable racks were not reached after FR1 failed.
    movable->loaded.clear();
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_EQ(CountLogged(" Error! FR1 ロケーション情報が設定できません."), 1);
    EXPECT_TRUE(movable->loaded.empty());
}

TEST_F(HiraokiTest, ExtendedModeTakesItsFilesFromTheIndexFilesFolder) {
    // The files exist in the subfolder and not in the scratch folder above it, so a name resolved
    // against the wrong folder would not be found.
    std::filesystem::create_directories(m_scratch.path() / "sub");
    WriteShiftJis("sub/fr_loc.txt", "C1\tLOC1\t1\n");
    WriteShiftJis("sub/index.txt", "fr_loc.txt\n");
    const std::string index = (m_scratch.path() / "sub" / "index.txt").string();
    // The location file is found beside the index; the reading stops at the configuration file it lacks.
    EXPECT_EQ(controller->ReadExtendedFiles(index.c_str()), 0);
    EXPECT_EQ(controller->GetFlowLocations().size(), 1u);
    // The call returns 0 in either case, so the return value alone would not tell which file
    // stopped it. The absence of this message together with the one location read shows that
    // fr_loc.txt was opened.
    EXPECT_EQ(CountLogged("fr_loc.txt フローラックロケーションファイルが入力できません"), 0);
}

TEST_F(HiraokiTest, SupplyRackLevelsFollowTheBoxVolume) {
    // S1 comes in boxes of 10 pieces, and 12 such boxes fill a level, so a level takes 120 pieces.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "S1\tN\t12\t10\t0.4\t0.3\t0.2\n").c_str()), 1);
    struct Case {
        const char* stock;
        const char* written;
    };
    // The second case in numbers: 30 pieces are 3 boxes, which leaves 12 - 3 = 9 boxes or 90
    // pieces on level 1, and the last 10 of the 100 go to level 2. The SR2 case has to stay last,
    // because its file is checked after the loop.
    for (const Case& c : {
             Case{"SR1\tS1\t150\n", "1\tS1\t120\r\n2\tS1\t30\r\n"},
             // 3 boxes used on level 1: 9 more boxes fit, then a fresh level.
             Case{"SR1\tS1\t30\nSR1\tS1\t100\n", "1\tS1\t30\r\n1\tS1\t90\r\n2\tS1\t10\r\n"},
             // A full level and a new rack start over at level 1.
             Case{"SR1\tS1\t120\nSR2\tS1\t5\n", "1\tS1\t120\r\n"},
         }) {
        SCOPED_TRACE(c.stock);
        WriteShiftJis("conf.txt", "SR1\nSR2\n");
        WriteShiftJis("stock.txt", c.stock);
        // No SR1 or SR2 element exists in this test. The reader still writes the files and returns
        // 1.
        ASSERT_EQ(controller->ReadCageSupplyRackFiles("conf.txt", "stock.txt"), 1);
        EXPECT_EQ(Read("SR1_ZAIKO.txt"), c.written);
    }
    EXPECT_EQ(Read("SR2_ZAIKO.txt"), "1\tS1\t5\r\n");
    EXPECT_EQ(controller->ReadCageSupplyRackFiles("conf.txt", "missing.txt"), 0);
    EXPECT_EQ(CountLogged(" Error! missing.txt カゴ車補充品ラック在庫が入力できません."), 1);
}

// ---- Lookups -----------------------------------------------------------------------------------------

TEST_F(HiraokiTest, LanesShortagesAndWhereAProductGoes) {
    // The position in this list is the index FindLane returns: 0 to 2 are the tiers of L1, 3 is
    // L2, and 4 to 6 are the tiers of L3. Lanes with the same name form one group.
    controller->SetFlowLanes({Lane("L1", 1, 3, {"FR1", "FR2", "FR3"}, "C"), Lane("L1", 2, 3, {"FR4", "FR5", "FR6"}, "C"),
                              Lane("L1", 3, 3, {"FR7", "FR8", "FR9"}, "C"), Lane("L2", 1, 3, {"FRA", "FRB", "FRC"}, "C"),
                              Lane("L3", 1, 1, {"FRD"}, "D"), Lane("L3", 2, 1, {"FRE"}, "D"),
                              Lane("L3", 3, 1, {"FRF"}, "D")});
    int place = -1;
    EXPECT_EQ(controller->FindLane("FR1", "C", place), 0);
    EXPECT_EQ(place, 0);
    EXPECT_EQ(controller->FindLane("FR2", "C", place), -1);  // the middle rack of three
    EXPECT_EQ(controller->FindLane("FR6", "C", place), 1);
    EXPECT_EQ(place, 2);
    // FR1 is a known rack, but its lane holds C, so asking with product D finds nothing. Rack and
    // product both have to match.
    EXPECT_EQ(controller->FindLane("FR1", "D", place), -1);

    auto* fr4 = Stock("FR4");
    auto* fr8 = Stock("FR8");
    auto* fre = Stock("FRE");
    auto* frf = Stock("FRF");
    // P3 carries product X and stands beside two pallets of C, so counting every load of the rack
    // would give 6 where 5 is expected.
    Pallet(fr4, "P1", "C", 5), Pallet(fr4, "P2", "C", 5), Pallet(fr4, "P3", "X", 5);
    Pallet(fr8, "P4", "C", 5), Pallet(fr8, "P5", "C", 5), Pallet(fr8, "P6", "C", 5);
    int reserve = 0;
    EXPECT_EQ(controller->CountLaneShortage("C", reserve), 7);  // 2 groups x 3 racks x 2 - 5
    EXPECT_EQ(reserve, 5);

    // The reserve of D fills its lane: kind 2 turns to the first temporary storage with room.
    Pallet(fre, "P7", "D", 5), Pallet(frf, "P8", "D", 5);
    // D has one group with one rack per tier: 1 x 1 x 2 - 2 pallets = 0.
    EXPECT_EQ(controller->CountLaneShortage("D", reserve), 0);
    auto* full = Stock("B1");
    // With all four counts at 1 the storage counts as having no room, without a pallet being put
    // on it.
    full->SetStockCount(1), full->SetSpanCount(1), full->SetSpanCellCount(1), full->SetLevelCount(1);
    full->Validate();
    auto* roomy = Stock("B2");
    // NONE has no element in the document. The search has to pass over such a name, then over B1,
    // before it reaches B2.
    controller->SetShipBuffers({"NONE", "B1", "B2"});
    // Both start at -1, a value the lookup does not return here, so the zeros checked below prove
    // that it wrote them.
    int reverse = -1, isCart = -1;
    EXPECT_EQ(controller->FindStockForCode("D", 2, reverse, isCart), roomy);
    EXPECT_EQ(reverse, 0);
    EXPECT_EQ(isCart, 0);
    // Kind 6: the storage holding the product.
    EXPECT_EQ(controller->FindStockForCode("D", 6, reverse, isCart), nullptr);
    // Kind 6 looks for stock and not for room: B2 was a valid target for kind 2 while empty, but
    // is found here only once it holds a pallet of D.
    Pallet(roomy, "P9", "D", 5);
    EXPECT_EQ(controller->FindStockForCode("D", 6, reverse, isCart), roomy);
}

// Checks which tier each kind leads to: kinds 0 and 5 to tier 1, kinds 1 and 4 to tier 2, kinds 2
// and 7 to tier 3. The flags stand on the tier 1 line only, yet the answers on tiers 2 and 3 come
// back reversed as well.
TEST_F(HiraokiTest, FindStockForCodeTakesTheRecordOfItsKind) {
    // The location file's map is filled by reading it.
    WriteShiftJis("loc.txt", "C\tL1\t0\n");
    WriteShiftJis("conf.txt", "L1\t0\t1\t2\t5\t0\t0\t0\tA1\tA2\nL1\t0\t2\t2\t0\t0\t0\t0\tB1\tB2\n"
                              "L1\t0\t3\t2\t0\t0\t0\t0\tC1\tC2\n");
    WriteShiftJis("zaiko.txt", "");
    WriteShiftJis("buf.txt", "");
    ASSERT_EQ(controller->ReadFlowRackFiles("loc.txt", "conf.txt", "zaiko.txt", "buf.txt"), 1);
    // The lookup returns elements, so each rack named in the configuration needs one. All of them
    // are empty: the shortage of C is 1 group x 2 racks x 2 - 0 = 4, so kind 2 stays with the rack
    // C1 and does not turn to a temporary storage.
    for (const char* name : {"A1", "A2", "B1", "B2", "C1", "C2"}) Stock(name);
    struct Case {
        int kind;
        const char* rack;
        int reverse;
    };
    // Flags 5: the first rack for the other kinds, reverse for them; kind 0 is not reversed.
    for (const Case& c : {Case{0, "A1", 0}, Case{1, "B1", 1}, Case{4, "B1", 1}, Case{5, "A1", 1}, Case{2, "C1", 1},
                          Case{7, "C1", 1}}) {
        SCOPED_TRACE(c.kind);
        int reverse = -1, isCart = -1;
        CGLElement* found = controller->FindStockForCode("C", c.kind, reverse, isCart);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetName(), CString(c.rack));
        EXPECT_EQ(reverse, c.reverse);
    }
}

// ---- Replenishment ---------------------------------------------------------------------------------

TEST_F(HiraokiTest, NormalModeRequestWaitsForStockThenSendsTheFloorJob) {
    auto* floor = Stock("HS1");
    floor->SetStockForm(3);
    auto* mainStock = Stock("MAIN");
    auto* stocks = Add(new PradolStockControllerDouble, "STOCK_CONTROLLER_00001");
    // The stock controller double hands out this stock, so the contents of MAIN decide which
    // requests can be served.
    stocks->stock = mainStock;
    Link(worker), Link(floor), Link(stocks);
    ASSERT_EQ(controller->ConnectLinkedDevices(), 1);
    controller->SetPower(1);

    Send("PALLET_DELETED", "HS1", {{"Code", "A"}});
    Send("PALLET_DELETED", "HS1", {{"Code", "B"}});
    controller->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(controller->GetRequestCount(), 2);
    // Requests are kept newest first: B was sent last and stands at 0.
    EXPECT_EQ(controller->GetRequest(0)->GetString("Code"), CString("B"));
    EXPECT_EQ(controller->GetRequest(1)->GetString("Code"), CString("A"));
    // MAIN is still empty, so the update keeps both requests and queues nothing.
    EXPECT_EQ(worker->GetQueueLength(), 0);

    Pallet(mainStock, "P1", "B", 10);
    controller->UpdateStep(0.1f, FALSE, nullptr);
    // The job leads from MAIN to the floor stock HS1, then to a position. Only B is in stock, so
    // its request is used up while A keeps waiting for a later update.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ASK_LOAD HIRAOKI_HOJYU MAIN", "ASK_UNLOAD HIRAOKI_HOJYU HS1",
                                                 "GOTO_POS HIRAOKI_HOJYU"}));
    ASSERT_EQ(controller->GetRequestCount(), 1);
    EXPECT_EQ(controller->GetRequest(0)->GetString("Code"), CString("A"));
    EXPECT_EQ(worker->GetQueuedCommand(0)->GetString("Code"), CString("B"));

    // Help and work ends are for extended mode only.
    Send("HELP_ASK", "HS1", {{"Cmd", "ASK_PICKUP"}, {"Code", "A"}});
    EXPECT_EQ(controller->GetRequestCount(), 1);
}

// Follows a cart from its request to the work end. The numbers: the cart holds 12, its point is 12
// and it is to be filled to 40, so 40 - 12 = 28 pieces are taken from the supply pallet, which
// keeps 50 - 28 = 22.
TEST_F(HiraokiTest, CageCartBelowItsPointGetsThePiecesItLacks) {
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "S1\tN\t12\t10\t0.4\t0.3\t0.2\n").c_str()), 1);
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    Link(worker);
    auto* cart = Stock("CART1");
    auto* station = Stock("STATION1");
    station->SetLoadingPosition(1);
    auto* supply = Stock("SR1");
    CObList made;
    // 50 pieces are less than a full pallet of 120, so exactly one pallet is made and the head of
    // the list is the whole supply.
    ASSERT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "S1", 50, made), 1);
    auto* source = static_cast<CPradolPallet*>(made.GetHead());
    supply->AcceptLoad(source);
    auto* present = Add(new CPradolMultiPallet, "PRESENT");
    present->AddProductRecord("S1", "N", 12, 10, 12);
    cart->AcceptLoad(present);
    cart->supplement = present;
    // Equal to the stock on the cart on purpose: reaching the point is enough to ask for pieces.
    // The last part of the test lowers it to 11, where 12 pieces are still above it.
    cart->supplementPoint = 12;
    cart->supplementNum = 40;
    controller->SetCageCarts({CCageCartRecord{"CART1", "STAND1", "STATION1"}});
    controller->SetCageSupplyRacks({"SR1"});
    // Set by hand because no cart stock file is read in this test. The request looks up the cart
    // of S1 in this map.
    controller->GetCodeToCage().SetAt("S1", "CART1");

    Send("HELP_ASK", "CART1", {{"Cmd", "ASK_PICKUP"}, {"Code", "S1"}}, 10);
    // The pieces are split off into a new pallet at the cart's station, and the supply pallet
    // stays where it is. The worker then carries the new one from the station to the cart.
    ASSERT_EQ(station->GetChildList()->GetCount(), 1);
    auto* pallet = static_cast<CPradolPallet*>(station->GetChildList()->GetHead());
    EXPECT_EQ(pallet->GetName().Left(8), CString("PALLET2_"));
    EXPECT_EQ(pallet->GetCount(), 28);
    EXPECT_EQ(source->GetCount(), 22);
    EXPECT_EQ(pallet->GetLevel(), 2);
    // The closing WORK_END carries the product as its Param. Sent back to the controller, it is
    // what releases the product for the next request.
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ASK_LOAD CAGE_HOJYU STATION1", "ASK_UNLOAD CAGE_HOJYU CART1",
                                                 "WORK_END  S1"}));
    EXPECT_TRUE(worker->GetQueuedCommand(0)->GetBool("Reverse"));
    EXPECT_EQ(CountLogged(" Palette Error カゴ車補充開始."), 1);

    // Busy until the work end; then the next help asks again.
    Send("HELP_ASK", "CART1", {{"Cmd", "ASK_PICKUP"}, {"Code", "S1"}}, 10);
    // Still the three commands of the first job, so the repeated request added nothing.
    EXPECT_EQ(worker->GetQueueLength(), 3);
    Send("WORK_END", "PICKING_MAN_00001", {{"Param", "S1"}});
    CString busy;
    EXPECT_FALSE(controller->GetBusyCodes().Lookup("S1", busy));

    // Above its point the cart asks for nothing.
    cart->supplementPoint = 11;
    Send("HELP_ASK", "CART1", {{"Cmd", "ASK_PICKUP"}, {"Code", "S1"}}, 10);
    // The first job was not taken from the queue, so 3 again means that no second one was added.
    EXPECT_EQ(worker->GetQueueLength(), 3);
}

TEST_F(HiraokiTest, EmptyPickFaceIsFedFromTheUpperTierOnceUntilItsWorkEnd) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    Link(worker);
    WriteShiftJis("loc.txt", "C\tL1\t0\n");
    // One group with one rack on each of two tiers: A1 is the pick face below and B1 the rack
    // above it.
    WriteShiftJis("conf.txt", "L1\t0\t1\t1\t0\t0\t0\t0\tA1\t\nL1\t0\t2\t1\t0\t0\t0\t0\tB1\t\n");
    WriteShiftJis("zaiko.txt", "");
    WriteShiftJis("buf.txt", "");
    ASSERT_EQ(controller->ReadFlowRackFiles("loc.txt", "conf.txt", "zaiko.txt", "buf.txt"), 1);
    Stock("A1");
    auto* upper = Stock("B1");
    Pallet(upper, "P1", "C", 5);

    Send("HELP_ASK", "A1", {{"Cmd", "ASK_PICKUP"}, {"Code", "C"}});
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ASK_LOAD FR_HOJYU B1", "ASK_UNLOAD FR_HOJYU A1", "WORK_END  C"}));
    EXPECT_EQ(CountLogged(" Palette Error 上段から補充."), 1);
    // The worker is busy and the product too: a second ask does nothing until the work end.
    Send("HELP_ASK", "A1", {{"Cmd", "ASK_PICKUP"}, {"Code", "C"}});
    EXPECT_EQ(worker->GetQueueLength(), 3);
    while (worker->GetQueueLength() > 0) worker->TakeNextCommand();
    // The queue has just been drained, so the worker is free. What holds this request back is the
    // product alone, which stays busy until its work end.
    Send("HELP_ASK", "A1", {{"Cmd", "ASK_PICKUP"}, {"Code", "C"}});
    EXPECT_EQ(worker->GetQueueLength(), 0);
    Send("WORK_END", "PICKING_MAN_00001", {{"Param", "C"}});
    Send("HELP_ASK", "A1", {{"Cmd", "ASK_PICKUP"}, {"Code", "C"}});
    // P1 still stands on B1, as no worker carried it off, so the same job can be issued again.
    EXPECT_EQ(worker->GetQueueLength(), 3);
}

TEST_F(HiraokiTest, DeliverHelpMovesAPalletToAnotherRackOfThePosition) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    // The second lane is there to make two groups, which sets the limit for a place to 2 pallets.
    // Its racks have no elements.
    controller->SetFlowLanes({Lane("L1", 1, 3, {"FR1", "FR2", "FR3"}, "C"), Lane("L2", 1, 3, {"FR4", "FR5", "FR6"}, "C")});
    auto* fr1 = Stock("FR1");
    auto* fr2 = Stock("FR2");
    auto* fr3 = Stock("FR3");
    Pallet(fr3, "P1", "C", 5);
    // Place 1 is full for the two groups; place 0 takes the pallet.
    Pallet(fr2, "P2", "C", 5), Pallet(fr2, "P3", "C", 5);

    // The request comes from place 2. Place 1 holds P2 and P3 and is at the limit of 2, place 0 is
    // empty, so P1 goes to FR1. The controller moves it at once, without a job for the worker.
    Send("HELP_ASK", "FR3", {{"Cmd", "ASK_DELIVER"}, {"Code", "C"}});
    EXPECT_EQ(fr1->GetChildList()->GetCount(), 1);
    EXPECT_EQ(fr3->GetChildList()->GetCount(), 0);
    EXPECT_EQ(CountLogged(" Move Palette P1 FR3 -> FR1."), 1);

    // Both places hold as many as there are groups: no room.
    Pallet(fr3, "P4", "C", 5), Pallet(fr1, "P5", "C", 5);
    Send("HELP_ASK", "FR3", {{"Cmd", "ASK_UNLOAD"}, {"Code", "C"}});
    EXPECT_EQ(CountLogged(" Palette Error 空きがない."), 1);
    EXPECT_EQ(fr3->GetChildList()->GetCount(), 1);
    // A rack of no lane of the product.
    EXPECT_EQ(controller->RelocateForUnload("FR9", "C"), 0);
    EXPECT_EQ(CountLogged(" Palette Error パレットがない."), 1);
}

TEST_F(HiraokiTest, PickHelpMovesAPalletOntoThePickFaceAndTopsItUp) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    controller->SetFlowLanes({Lane("L1", 1, 3, {"FR1", "FR2", "FR3"}, "C")});
    auto* face = Stock("FR1");
    auto* fr2 = Stock("FR2");
    auto* fr3 = Stock("FR3");
    Pallet(fr2, "P1", "C", 5);
    auto* reserve = Pallet(fr3, "P2", "C", 10);

    // The 8 is the count the pallet should end with, not an amount to add. P1 arrives with 5, so 3
    // pieces come from the reserve pallet P2, which drops from 10 to 7.
    CPradolPallet* pallet = controller->ReplenishPickFace("FR1", "C", 8, 1);
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetName(), CString("P1"));
    EXPECT_EQ(pallet->GetParent(), face);
    EXPECT_EQ(fr2->GetChildList()->GetCount(), 0);
    EXPECT_EQ(pallet->GetCount(), 8);
    EXPECT_EQ(reserve->GetCount(), 7);
    EXPECT_EQ(CountLogged(" Move Palette P1 FR2 -> FR1."), 1);
    EXPECT_EQ(CountLogged(" Move Palette P1 数量調整."), 1);

    // A full pick face: its fullest pallet is topped up from the reserve, which runs short.
    face->capacity = 1;
    pallet = controller->ReplenishPickFace("FR1", "C", 20, 1);
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(pallet->GetCount(), 15);
    EXPECT_EQ(reserve->GetCount(), 0);
    EXPECT_EQ(CountLogged(" Palette Error P1 FR1 不足."), 1);
    // The emptied reserve pallet is all that is left to take: the rack is asked to remove it.
    EXPECT_EQ(controller->ReplenishPickFace("FR1", "C", 1, 1), nullptr);
}

// A rack that offers a free cell and then refuses the pallet brought to it.
class RefusingRack : public PradolStockDouble {
public:
    // Only the placing is overridden, so the rack still reports room and is chosen as the target.
    // The 0 then makes the move fail at its last step, where the pallet has to be put back.
    int ReturnPallet(CGLElement*) override { return 0; }
};

// A lane move the target refuses leaves the pallet in the cell of the rack it came from, under that
// cell's numbers, for an unload help and a pick help alike.
TEST_F(HiraokiTest, APalletTheTargetRefusesGoesBackIntoItsOwnCell) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    for (bool pickHelp : {false, true}) {
        SCOPED_TRACE(pickHelp);
        // Both rounds use the same document, so the suffix keeps the rack and pallet names of the
        // two apart.
        const CString suffix = pickHelp ? "P" : "U";
        const CString face = "FR1" + suffix, middle = "FR2" + suffix, back = "FR3" + suffix;
        controller->SetFlowLanes({Lane("L1", 1, 3, {face.c_str(), middle.c_str(), back.c_str()}, "C")});
        // The pick help fills the face from the middle rack; the unload help empties the back one
        // into the middle rack.
        auto* source = Add(new CPradolStock(0.0f, 0.0f, 0.0f, pickHelp ? middle : back, 0, &m_doc, nullptr),
                           (pickHelp ? middle : back).c_str());
        Add(new RefusingRack, (pickHelp ? face : middle).c_str());
        Stock((pickHelp ? back : face).c_str());
        auto* pallet = Add(new CPradolPallet, ("P_" + suffix).c_str());
        pallet->SetCode("C");
        pallet->SetCount(5);
        // Level 2 is chosen because level 1 is free. A return into the first free cell instead of
        // the pallet's own would then show up at (1, 1, 1).
        pallet->SetBankBayLevel(1, 1, 2);
        ASSERT_TRUE(source->ReturnPallet(pallet));
        if (pickHelp) EXPECT_EQ(controller->ReplenishPickFace(face, "C", 8, 1), nullptr);
        else EXPECT_EQ(controller->RelocateForUnload(back, "C"), 0);
        EXPECT_EQ(pallet->GetParent(), source);
        int bank = 0, bay = 0, level = 0;
        pallet->GetBankBayLevel(&bank, &bay, &level);
        // Packs the three numbers into one value: 1 x 100 + 1 x 10 + 2 = 112.
        EXPECT_EQ(bank * 100 + bay * 10 + level, 112);
        EXPECT_EQ(source->GetLocationArray()->GetLoadAt(1, 1, 2), pallet);
        EXPECT_EQ(source->GetLocationArray()->GetLoadAt(1, 1, 1), nullptr);
    }
    // One message from each of the two rounds.
    EXPECT_EQ(CountLogged(" Palette Error パレットが移動できない."), 2);
}

// On the second tier the pallets of the group's first-tier racks are a last resort: the first of
// them found is taken only when those racks hold at least two pallets of the product between them,
// however the pallets stand on the racks.
TEST_F(HiraokiTest, TheSecondTierFallsBackOnTheFirstTierRacksOnlyWhenTheyHoldTwoPallets) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    const struct {
        const char* name;
        int pallets[3];  // on the first-tier racks, by place
        int taken;       // the place whose pallet goes to the pick face, -1 for none
    } cases[] = {
        {"two on one rack", {0, 0, 2}, 2},
        {"one on each of two racks", {0, 1, 1}, 2},
        {"one each, the nearest rack last", {1, 1, 0}, 1},
        {"one in all", {0, 1, 0}, -1},
        {"none", {0, 0, 0}, -1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Elements of earlier cases stay in the document, so the case number goes into every rack
        // and pallet name to keep the lookups by name apart.
        const std::string k = std::to_string(++n);
        // These strings own the text of the rack names. The lanes and racks below are given
        // pointers into them, so the lists stay unchanged once filled.
        std::vector<std::string> names[3];
        for (int tier = 0; tier < 3; ++tier)
            for (int place = 0; place < 3; ++place)
                names[tier].push_back(std::string(1, char('A' + tier)) + std::to_string(place) + "_" + k);
        auto lane = [&](int tier) {
            return Lane("L1", tier + 1, 3, {names[tier][0].c_str(), names[tier][1].c_str(), names[tier][2].c_str()},
                        "C");
        };
        controller->SetFlowLanes({lane(0), lane(1), lane(2)});
        std::vector<PradolStockDouble*> first;
        for (int tier = 0; tier < 3; ++tier)
            for (int place = 0; place < 3; ++place) {
                PradolStockDouble* rack = Stock(names[tier][size_t(place)].c_str());
                if (tier == 0) first.push_back(rack);
            }
        std::vector<CPradolPallet*> held[3];
        for (int place = 0; place < 3; ++place)
            for (int i = 0; i < c.pallets[place]; ++i) {
                first[size_t(place)]->capacity = 3;
                held[place].push_back(Pallet(first[size_t(place)], ("P" + k + std::to_string(place) +
                                                                    std::to_string(i)).c_str(), "C", 5));
            }
        CPradolPallet* moved = controller->ReplenishPickFace(names[1][2].c_str(), "C", 5, 1);
        if (c.taken < 0) {
            EXPECT_EQ(moved, nullptr);
            // A refused fallback must leave the first tier as it was, so the counts are compared
            // with those set up.
            for (int place = 0; place < 3; ++place)
                EXPECT_EQ(first[size_t(place)]->GetChildList()->GetCount(), c.pallets[place]);
        } else {
            ASSERT_NE(moved, nullptr);
            // Where the chosen rack holds two pallets, the one put there last is taken.
            EXPECT_EQ(moved, held[c.taken].back());
            EXPECT_EQ(moved->GetParent()->GetName(), CString(names[1][2].c_str()));
        }
    }
}

// An emptied pallet of the product on the asking rack is removed before the search, wherever it
// stands among the rack's loads.
TEST_F(HiraokiTest, PickHelpRemovesAnEmptiedPalletBehindAFullOne) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    controller->SetFlowLanes({Lane("L1", 1, 3, {"FR1", "FR2", "FR3"}, "C")});
    auto* face = Stock("FR1");
    Stock("FR2"), Stock("FR3");
    CPradolPallet* emptied = Pallet(face, "EMPTIED", "C", 0);
    CPradolPallet* full = Pallet(face, "FULL", "C", 5);  // stored last
    controller->ReplenishPickFace("FR1", "C", 1, 1);
    // The removed pallet's pointer is only compared with the list entries here and must not be
    // followed any more.
    EXPECT_EQ(face->GetChildList()->Find(emptied), nullptr);
    EXPECT_NE(face->GetChildList()->Find(full), nullptr);
}

TEST_F(HiraokiTest, PickHelpWithoutReserveFetchesFromATemporaryStorage) {
    controller->SetForm(CPradolHiraokiController::kExtendedMode);
    Link(worker);
    // A single lane on tier 1 leaves no upper tier and no other rack to draw from, which forces
    // the search on to the temporary storages.
    controller->SetFlowLanes({Lane("L1", 1, 1, {"FR1"}, "C")});
    // SetFlowLanes is given the lanes only. The map from product to location, otherwise filled by
    // reading the location file, is set by hand.
    controller->GetCodeToLocation().SetAt("C", "L1");
    Stock("FR1");
    auto* buffer = Stock("B1");
    controller->SetShipBuffers({"B1"});
    Pallet(buffer, "P1", "C", 5);

    Send("HELP_ASK", "FR1", {{"Cmd", "ASK_LOAD"}, {"Code", "C"}});
    EXPECT_EQ(Queue(), (std::vector<std::string>{"ASK_LOAD FRKARI_HOJYU B1", "ASK_UNLOAD FRKARI_HOJYU FR1",
                                                 "WORK_END  C"}));
    EXPECT_EQ(CountLogged(" Palette Error 仮置きから補充."), 1);
    CString busy;
    // Jobs from a temporary storage are tracked in a map of their own, with the worker's name as
    // the value. The same WORK_END message clears the entry.
    EXPECT_TRUE(controller->GetBusyBufferCodes().Lookup("C", busy));
    EXPECT_EQ(busy, worker->GetName());
    Send("WORK_END", "PICKING_MAN_00001", {{"Param", "C"}});
    EXPECT_FALSE(controller->GetBusyBufferCodes().Lookup("C", busy));

    // Nothing anywhere: the shelf is reported empty.
    while (worker->GetQueueLength() > 0) worker->TakeNextCommand();
    // With the product released and the queue drained, the lack of a pallet is the one thing left
    // to prevent a job.
    m_doc.RemoveElement(static_cast<CGLElement*>(buffer->GetChildList()->GetHead()), 1);
    Send("HELP_ASK", "FR1", {{"Cmd", "ASK_LOAD"}, {"Code", "C"}});
    EXPECT_EQ(worker->GetQueueLength(), 0);
    EXPECT_EQ(CountLogged(" Palette Error パレットが棚にない."), 1);
}

TEST_F(HiraokiTest, TablesStopAtTheirSizeWithAnErrorAndTextsAreCutToTheirFields) {
    // 32 names are written, the long one and B1 to B31. The table takes 30, so B29 is the last
    // kept, and the long name of 14 characters is cut to 10.
    std::string buffers = "ABCDEFGHIJKLMN\n", movable;
    for (int k = 1; k <= 31; ++k) buffers += "B" + std::to_string(k) + "\n";
    for (int k = 1; k <= 31; ++k) movable += "MR" + std::to_string(k) + "\tM" + std::to_string(k) + "\t1\t2\t3\n";
    WriteShiftJis("empty.txt", "");
    WriteShiftJis("buf.txt", buffers);
    WriteShiftJis("mr_loc.txt", movable);
    WriteShiftJis("mr_zaiko.txt", "");
    // Empty flow-rack files are accepted, and so is a table that overflows: the reader still
    // returns 1.
    ASSERT_EQ(controller->ReadFlowRackFiles("empty.txt", "empty.txt", "empty.txt", "buf.txt"), 1);
    ASSERT_EQ(controller->GetShipBuffers().size(), 30u);
    EXPECT_EQ(controller->GetShipBuffers().front(), CString("ABCDEFGHIJ"));
    EXPECT_EQ(controller->GetShipBuffers().back(), CString("B29"));
    // Two names are left over, B30 and B31, but the error is logged once for the file.
    EXPECT_EQ(CountLogged(" Error! buf.txt 30 temporary storages at most."), 1);
    ASSERT_EQ(controller->ReadMovableRackFiles("mr_loc.txt", "mr_zaiko.txt"), 1);
    EXPECT_EQ(controller->GetMovableRacks().size(), 30u);
    EXPECT_EQ(CountLogged(" Error! mr_loc.txt 30 movable racks at most."), 1);
    // A failing reader names its file.
    EXPECT_EQ(controller->ReadMovableRackFiles("mr_loc.txt", "missing.txt"), 0);
    EXPECT_EQ(CountLogged(" Error! missing.txt 移動棚ロケーションファイルが入力できません."), 1);
}

}  // namespace
