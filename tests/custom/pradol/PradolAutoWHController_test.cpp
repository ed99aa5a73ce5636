// The automated-warehouse controller: the queue definition and stock files, the timed shipping
// file with its ship groups, the choice of warehouse, the pallet queues with the merge conveyors'
// countdown, the record and the sheet.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A shuttle warehouse whose stock, fill rate and ranks the test sets and which keeps the ship
// requests it is sent.
class TrackDouble : public CGLLinearTrackSystem {
public:
    // The tests read 0 as "cannot ship the product"; among ranks above 0 the lower one wins, so 2
    // is preferred to 3.
    int rank = 0;
    // A percentage: at 100 or more the controller no longer considers the warehouse, while 99.5
    // still counts as having room.
    double occupancy = 50.0;
    // Returned by LoadStockFile: 0 makes the initialisation fail, 1 lets it go on. The file itself
    // is never opened here, so tests need not write one.
    int stockLoaded = 1;
    std::vector<std::string> stockFiles;
    // Takes over the requests sent through AddJob, so a test can still inspect them after the step
    // that made them. Nothing is carried out: no pallet moves because of a request.
    std::vector<std::unique_ptr<CMessage>> jobs;
    int LoadStockFile(CString path) override {
        stockFiles.push_back(path.str());
        return stockLoaded;
    }
    double GetOccupancyRate() override { return occupancy; }
    int GetShippingRank(CString, int) override { return rank; }
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
    // Pallets put in the rack are also elements of the document, so the list only drops its
    // pointers to them before the base destructor runs.
    ~TrackDouble() override { GetRackList(1).RemoveAll(); }
};

class AutoWHControllerTest : public PradolDocFixture {
protected:
    // The data file settings and the product master are shared by the whole program, so the
    // settings are cleared before and after each test, and the master is read anew with the one
    // product P1. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    AutoWHControllerTest() {
        CPradolController::ResetDataFiles();
        m_doc.SetHost(&m_recorder);
        controller = Add(new CPradolAutoWHController, "AUTOWH_CONTROLLER_00001");
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P1\tN\t30\t10\t0\n").c_str()), 1);
    }
    // The recorder is a member of this class and so is destroyed before the document in the base
    // class. The document must let go of it first, or it would hold a dangling host.
    ~AutoWHControllerTest() override {
        m_doc.SetHost(nullptr);
        CPradolController::ResetDataFiles();
    }

    // With connected false the warehouse is found by name in the document but is missing from the
    // controller's links, so neither stock loading nor the choice of warehouse sees it.
    TrackDouble* Warehouse(const char* name, bool connected = true) {
        auto* warehouse = Add(new TrackDouble, name);
        if (connected) controller->AddNamedLink2(warehouse);
        return warehouse;
    }
    // The two connected warehouses in the order the controller enumerates them.
    std::pair<TrackDouble*, TrackDouble*> EnumerationOrder(TrackDouble* a, TrackDouble* b) {
        // The links are kept in a map, whose order need not be that of insertion. Looking at the
        // first association is enough, because the caller passes exactly the two linked
        // warehouses.
        CString name;
        void* linked = nullptr;
        POSITION pos = controller->GetNamedLinks2().GetStartPosition();
        controller->GetNamedLinks2().GetNextAssoc(pos, name, linked);
        return linked == a ? std::make_pair(a, b) : std::make_pair(b, a);
    }
    // The default code and count match the "P1, 10" shipping lines of the tests, so a pallet made
    // without arguments fits such a request.
    CPradolPallet* Pallet(const char* name, const char* code = "P1", int count = 10) {
        auto* pallet = Add(new CPradolPallet, name);
        pallet->SetCode(code);
        pallet->SetCount(count);
        return pallet;
    }
    // Sets the two files (the queue file beside the stock setting unless it is null) and initialises;
    // the names are relative to the scratch folder, the current one.
    BOOL Initialize(const char* queueFile, const std::string& shipping) {
        // The queue file has no setting of its own: its name is derived from the stock setting,
        // zaiko.txt giving zaiko.xub. A null queueFile writes nothing but also deletes nothing, so
        // a file left by an earlier call in the same test is still read.
        CPradolController::SetDataFile(kWHZaiko, "zaiko.txt");
        if (queueFile) WriteShiftJis("zaiko.xub", queueFile);
        CPradolController::SetDataFile(kWHSyuko, WriteShiftJis("syuko.txt", shipping).c_str());
        return controller->InitializeFromFiles(controller);
    }
    // Half a second is exact in binary, so after an even number of steps the clock equals a whole
    // second without rounding error.
    void Step(int n = 1, float dt = 0.5f) {
        for (int i = 0; i < n; ++i) controller->UpdateStep(dt, FALSE, nullptr);
    }
    // Compares whole lines, not parts of them, so a text with one field more or less is not
    // counted.
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line == text;
        return n;
    }
    static std::vector<CObject*> Items(const CObList& list) {
        std::vector<CObject*> items;
        for (CObject* o : list) items.push_back(o);
        return items;
    }
    // Sub-steps of 0.05 s of the conveyors, as the document's passes run them.
    void RunConveyors(std::initializer_list<CGLConveyer*> conveyors, float seconds) {
        // Adding 0.5 rounds to the nearest count instead of cutting off: 3 s gives 60 passes even
        // if the quotient comes out just below 60.
        for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) {
            for (CGLConveyer* c : conveyors) c->UpdateStep(0.05f, FALSE, nullptr);
            // The parity alternates between 0 and 1 once per pass, after all conveyors have moved,
            // so every conveyor of one pass sees the same value.
            m_doc.SetStepParity(1 - m_doc.GetStepParity());
        }
    }
    // An archive made without a buffer writes; one made from bytes reads. Comparing two results of
    // this method compares the records byte for byte.
    static std::vector<uint8_t> Store(CObject& element) {
        CArchive out;
        element.Serialize(out);
        return out.TakeBuffer();
    }

    RecordingHost m_recorder;
    CPradolAutoWHController* controller = nullptr;
};

// ---- Files ---------------------------------------------------------------------------------------------

TEST_F(AutoWHControllerTest, TheQueueAndStockFilesAreNamedAfterTheStockSetting) {
    struct Case {
        const char* setting;
        const char* queueFile;
        const char* stockFile;
    };
    // The file name is split at its first dot, not its last: "a.b.c" becomes "a.xub" and
    // "a_AWH1.b.c". A dot in a folder, as in "data.v2", does not count, and both kinds of slash
    // end the folder part. Without any dot the station name or ".xub" goes at the end.
    for (const Case& c : {Case{"D:\\data\\zaiko.txt", "D:\\data\\zaiko.xub", "D:\\data\\zaiko_AWH1.txt"},
                          Case{"zaiko", "zaiko.xub", "zaiko_AWH1"},
                          Case{"a.b.c", "a.xub", "a_AWH1.b.c"},
                          Case{"/home/p/.local/share/zaiko.txt", "/home/p/.local/share/zaiko.xub",
                               "/home/p/.local/share/zaiko_AWH1.txt"},
                          Case{"D:\\data.v2\\zaiko", "D:\\data.v2\\zaiko.xub", "D:\\data.v2\\zaiko_AWH1"}}) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(CPradolAutoWHController::QueueFileName(c.setting), CString(c.queueFile));
        EXPECT_EQ(CPradolAutoWHController::StockFileName(c.setting, "AWH1"), CString(c.stockFile));
    }
}

TEST_F(AutoWHControllerTest, TheQueueFileMakesStationQueuesMergeGroupsAndLinksTheirConveyors) {
    TrackDouble* awh1 = Warehouse("AWH1");
    TrackDouble* awh2 = Warehouse("AWH2");
    Add(new CGLConveyer, "CV3");
    // The first line gives the number of stations and their names. Each further line gives a
    // number of warehouses, a number of conveyors, the names of both, and then group numbers. So
    // "1,1,AWH1,CV3,3" is warehouse AWH1 and conveyor CV3 with the group number 3. Queues are
    // dealt out in reading order: 0 and 1 to the stations, 2 to the merge group.
    ASSERT_TRUE(Initialize("2,AWH1,AWH2\n1,1,AWH1,CV3,3\n", ""));
    EXPECT_EQ(awh1->stockFiles, std::vector<std::string>{"zaiko_AWH1.txt"});
    EXPECT_EQ(awh2->stockFiles, std::vector<std::string>{"zaiko_AWH2.txt"});

    ASSERT_EQ(controller->GetStationCount(), 2);
    EXPECT_EQ(controller->GetStationEntry(0).m_strName, CString("AWH1"));
    EXPECT_EQ(controller->GetStationEntry(0).m_nQueue, 0);
    EXPECT_EQ(controller->GetStationEntry(1).m_strName, CString("AWH2"));
    EXPECT_EQ(controller->GetStationEntry(1).m_nQueue, 1);
    ASSERT_EQ(controller->GetGroupList().GetCount(), 1);
    EXPECT_EQ(controller->GetGroupList()[0].group, 2);
    EXPECT_EQ(controller->GetGroupList()[0].queue, 2);
    ASSERT_EQ(controller->GetGroupWarehouseCount(), 1);
    EXPECT_EQ(controller->GetGroupWarehouseEntry(0).m_strName, CString("AWH1"));
    EXPECT_EQ(controller->GetGroupWarehouseEntry(0).m_nQueue, 2);
    ASSERT_EQ(controller->GetConveyorCount(), 1);
    EXPECT_EQ(controller->GetConveyorEntry(0).m_strName, CString("CV3"));
    EXPECT_EQ(controller->GetConveyorEntry(0).m_nQueue, 2);
    EXPECT_EQ(controller->GetConveyorEntry(0).m_GroupNumbers, std::vector<int>{3});
    EXPECT_EQ(controller->GetNextQueueIndex(), 3);
    EXPECT_EQ(controller->FindStationQueue("AWH2"), &controller->GetQueue(1));
    EXPECT_EQ(controller->FindConveyorQueue("CV3"), &controller->GetQueue(2));
    // Stations and conveyors are looked up in separate tables, so a name known in one is null in
    // the other.
    EXPECT_EQ(controller->FindStationQueue("CV3"), nullptr);
    EXPECT_EQ(controller->FindConveyorQueue("AWH1"), nullptr);

    // A station name without an element keeps an entry but takes no queue; the trailing group
    // numbers end at the first below 1.
    ASSERT_TRUE(Initialize("2,NONE,AWH2\n0,2,CV3,CV4,4,5,0,6\n\n1,0,AWH1\n", ""));
    EXPECT_EQ(controller->GetStationCount(), 2);
    // NONE took no queue, so AWH2 gets index 0 although it is the second entry.
    EXPECT_EQ(controller->GetStationEntry(1).m_nQueue, 0);
    EXPECT_EQ(controller->GetConveyorEntry(1).m_strName, CString("CV4"));
    EXPECT_EQ(controller->GetConveyorEntry(0).m_GroupNumbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(controller->GetConveyorEntry(1).m_GroupNumbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(controller->GetGroupList().GetCount(), 1);  // reading stopped at the empty line
    EXPECT_EQ(controller->GetNextQueueIndex(), 2);

    // A file that starts with an empty line defines nothing.
    ASSERT_TRUE(Initialize("\n2,AWH1,AWH2\n1,1,AWH1,CV3,3\n", ""));
    // No count is negative, so a sum of 0 shows that each one is 0.
    EXPECT_EQ(controller->GetStationCount() + controller->GetConveyorCount() + controller->GetGroupList().GetCount() +
                  controller->GetNextQueueIndex(),
              0);

    // Without a queue file every table is empty, and that is no error.
    std::remove(m_scratch.file("zaiko.xub").c_str());
    const size_t lines = m_lines.size();
    ASSERT_TRUE(Initialize(nullptr, ""));
    EXPECT_EQ(controller->GetStationCount() + controller->GetConveyorCount() + controller->GetGroupList().GetCount() +
                  controller->GetNextQueueIndex(),
              0);
    EXPECT_EQ(m_lines.size(), lines);
}

TEST_F(AutoWHControllerTest, AQueueFileBeyondTheTablesIsRefusedWithAnErrorEvent) {
    Warehouse("AWH1");
    // Forty stations are more than the table holds. The names may repeat: each entry takes a queue
    // of its own, so the 32 accepted stations use up all queues and none is left for the groups
    // that follow.
    std::string stations = "40";
    for (int i = 0; i < 40; ++i) stations += ",AWH1";
    std::string groups;
    // Each line asks for five warehouses and two conveyors, so the three tables of queues,
    // warehouses and conveyors run full after different numbers of lines.
    for (int i = 0; i < 40; ++i) groups += "5,2,W,W,W,W,W,C,C\n";
    ASSERT_TRUE(Initialize((stations + "\n" + groups).c_str(), ""));
    EXPECT_EQ(controller->GetStationCount(), CPradolAutoWHController::kMaxStations);
    EXPECT_EQ(controller->GetNextQueueIndex(), CPradolAutoWHController::kMaxQueues);
    EXPECT_EQ(controller->GetGroupList().GetCount(), 0);  // the stations took every queue
    EXPECT_TRUE(LoggedAs("32 stations", 1, 12));

    // The first line is read as five stations naming no element: they take no queue.
    ASSERT_TRUE(Initialize(groups.c_str(), ""));
    EXPECT_EQ(controller->GetStationCount(), 5);
    EXPECT_EQ(controller->GetNextQueueIndex(), CPradolAutoWHController::kMaxQueues);
    EXPECT_EQ(controller->GetGroupList().GetCount(), 32);
    // The 32 groups that get a queue name 160 warehouses between them, more than this table takes.
    EXPECT_EQ(controller->GetGroupWarehouseCount(), CPradolAutoWHController::kMaxGroupWarehouses);
    EXPECT_EQ(controller->GetConveyorCount(), CPradolAutoWHController::kMaxConveyors);
    // Each group brings two conveyors, so the 32 entries are filled by the first 16 groups. Entry
    // 31 is the second conveyor of the sixteenth group, whose queue is 15.
    EXPECT_EQ(controller->GetConveyorEntry(31).m_nQueue, 15);
}

TEST_F(AutoWHControllerTest, AnUnreadableStockOrShippingFileStopsTheInitialisation) {
    TrackDouble* awh1 = Warehouse("AWH1");
    awh1->stockLoaded = 0;
    EXPECT_FALSE(Initialize("1,AWH1\n", ""));
    // The message says that the stock information cannot be read.
    EXPECT_TRUE(LoggedAs("在庫情報が読み込めません", 1, 12));
    EXPECT_EQ(controller->GetState(), CPradolAutoWHController::kNotInitialised);

    // A plain automated warehouse has no stock file at all.
    awh1->stockLoaded = 1;
    // AWH1 now loads, so the failure can come only from the added warehouse: one linked warehouse
    // without stock is enough to stop the initialisation.
    controller->AddNamedLink2(Add(new CPradolAutoWH, "PLAIN"));
    // The same message was logged by the first attempt; without clearing, the check below would
    // pass on the old line.
    m_lines.clear();
    EXPECT_FALSE(Initialize("1,AWH1\n", ""));
    EXPECT_TRUE(LoggedAs("在庫情報が読み込めません", 1, 12));

    // The stock stage comes before the shipping file, so the plain warehouse must be unlinked for
    // the reading to get that far.
    controller->RemoveNamedLink2("PLAIN");
    CPradolController::SetDataFile(kWHSyuko, m_scratch.file("missing.txt").c_str());
    // Called directly because Initialize would write a readable shipping file and set it. The
    // stock setting and queue file of the last call are still in place.
    EXPECT_FALSE(controller->InitializeFromFiles(controller));
    EXPECT_TRUE(LoggedAs("missing.txt", 1, 5));
    EXPECT_EQ(controller->GetState(), CPradolAutoWHController::kNotInitialised);
}

// ---- Shipping ----------------------------------------------------------------------------------------

TEST_F(AutoWHControllerTest, LinesOfOneKeyBecomeOneShipRequestCarryingTheirPickLists) {
    TrackDouble* awh1 = Warehouse("AWH1");
    awh1->rank = 5;
    // A line by product holds time, code, count, exit, destination, ship-to, pick count and
    // comment; a line by location has warehouse, bank, bay and level in place of code and count.
    // The first two product lines differ only in the spelling of the time, the ship-to, the pick
    // count and the comment, so they share a request. The third has another exit and starts a new
    // one.
    ASSERT_TRUE(Initialize("",
                           "// time\tcode\n"
                           "\tignored\n"
                           "00:00:00\tP1\t10\tEXIT1\tDEST\tSHOP_A\t3\tfirst\n"
                           "0:00:00\tP1\t10\tEXIT1\tDEST\tSHOP_B\t4\tsecond\n"
                           "00:00:00\tP1\t10\tEXIT2\tDEST\tSHOP_C\t1234567\tthird\n"
                           "00:00:00\tAWH1\t1\t2\t3\tEXIT9\tDEST9\tTO\t1\tc\n"));
    // All times are 0, so a single step ships every group of the file.
    Step();
    ASSERT_EQ(awh1->jobs.size(), 3u);
    const CMessage& first = *awh1->jobs[0];
    EXPECT_EQ(first.GetCommand(), CString("SHIP_BYCODE"));
    EXPECT_EQ(first.GetSender(), CString("AUTOWH_CONTROLLER_00001"));
    EXPECT_EQ(first.GetString("Code"), CString("P1"));
    EXPECT_EQ(first.GetInt("Count"), 10);
    EXPECT_EQ(first.GetString("Exit"), CString("EXIT1"));
    EXPECT_EQ(first.GetString("Destination"), CString("DEST"));
    CMessageValue* list = first.GetValueObject("PickList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTypeName(), CString("LIST"));
    ASSERT_EQ(list->GetListItemCount(), 2);
    POSITION pos = list->GetListHeadPosition();
    for (const auto& [count, shipTo, comment] : {std::tuple{3, "SHOP_A", "first"}, std::tuple{4, "SHOP_B", "second"}}) {
        // The call also moves the position on, so the pairs above have to stand in the order of
        // the file's lines.
        CMessageValue* item = list->GetNextListItem(pos);
        EXPECT_EQ(item->GetItemName(), CString("PickList"));
        EXPECT_EQ(item->GetTypeName(), CString("SUBMESSAGE"));
        // The sub-message comes as an object owned by the caller, which frees it at the end of
        // each round.
        std::unique_ptr<CMessage> pick = item->GetSubMessage();
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->GetCommand(), CString("PICK_LIST"));
        EXPECT_EQ(pick->GetInt("Count"), count);
        EXPECT_EQ(pick->GetString("ShipTo"), CString(shipTo));
        EXPECT_EQ(pick->GetString("Comment"), CString(comment));
    }
    EXPECT_EQ(awh1->jobs[1]->GetString("Exit"), CString("EXIT2"));
    EXPECT_EQ(awh1->jobs[1]->GetValueObject("PickList")->GetListItemCount(), 1);

    const CMessage& byLocation = *awh1->jobs[2];
    EXPECT_EQ(byLocation.GetCommand(), CString("SHIP_PALLET"));
    EXPECT_EQ(byLocation.GetInt("Bank"), 1);
    EXPECT_EQ(byLocation.GetInt("Bay"), 2);
    EXPECT_EQ(byLocation.GetInt("Level"), 3);
    EXPECT_EQ(byLocation.GetString("Exit"), CString("EXIT9"));
    EXPECT_EQ(byLocation.GetString("Destination"), CString("DEST9"));
    EXPECT_EQ(byLocation.GetValueObject("PickList")->GetListItemCount(), 1);

    // The device events, numbers cut to their last five digits.
    const std::string self = "AUTOWH_CONTROLLER_00001,D,AWH1,";
    // Two lines of the file went into this request, yet it is shown once; the pick lists are shown
    // one by one.
    EXPECT_EQ(CountShown(self + ",SHIP_BYCODE,P1,10,EXIT1,DEST"), 1);
    EXPECT_EQ(CountShown(self + ",PICK_LIST,3,SHOP_A,first"), 1);
    EXPECT_EQ(CountShown(self + ",PICK_LIST,4,SHOP_B,second"), 1);
    EXPECT_EQ(CountShown(self + ",PICK_LIST,34567,SHOP_C,third"), 1);
    EXPECT_EQ(CountShown(self + ",SHIP_PALLET,1,2,3,EXIT9,DEST9"), 1);
    // The end of the file is noticed in the same step that ships its last group, not in the next
    // one.
    EXPECT_EQ(controller->GetState(), CPradolAutoWHController::kFileDone);
}

TEST_F(AutoWHControllerTest, ALineRunsInTheStepWhoseClockReachesItsTime) {
    using Time = std::pair<const char*, int>;
    // The leading zero of the hour is optional: 9 × 3600 + 5 × 60 gives 32700 for both spellings.
    for (const auto& [text, seconds] : {Time{"9:05:00", 32700}, Time{"09:05:00", 32700}, Time{"00:00:01", 1},
                                        Time{"23:59:59", 86399}}) {
        EXPECT_EQ(CPradolAutoWHController::ParseShippingTime(text), seconds) << text;
    }
    TrackDouble* awh1 = Warehouse("AWH1");
    ASSERT_TRUE(Initialize("",
                           "00:00:01\tAWH1\t1\t1\t1\tE\tD\tT\t1\tc\n"
                           "00:00:02\tAWH1\t1\t1\t2\tE\tD\tT\t1\tc\n"));
    // The clock is advanced before it is compared, so the checks stand at 0.5, 1.0, 1.5, 2.0 and
    // 2.5 s. The line for 1 s ships in the second step and the line for 2 s in the fourth, each on
    // reaching its time and not a step later.
    const std::vector<size_t> expected = {0, 1, 1, 2, 2};
    for (size_t i = 0; i < expected.size(); ++i) {
        Step();
        EXPECT_EQ(awh1->jobs.size(), expected[i]) << "at " << controller->GetClock();
    }
    EXPECT_EQ(controller->GetState(), CPradolAutoWHController::kFileDone);

    // After a reset nothing is read until the next initialisation.
    ASSERT_TRUE(Initialize("", "00:00:00\tAWH1\t1\t1\t1\tE\tD\tT\t1\tc\n"));
    controller->Reset();
    Step(4);
    EXPECT_EQ(awh1->jobs.size(), 2u);
    EXPECT_EQ(controller->GetState(), CPradolAutoWHController::kNotInitialised);
}

TEST_F(AutoWHControllerTest, TheWarehouseIsChosenByShippingRankOrByOccupancy) {
    // The order in which the two arguments are evaluated is not fixed by the language, so either
    // warehouse may be created first. The helper does not depend on it, as both are linked before
    // it looks.
    auto [first, second] = EnumerationOrder(Warehouse("AWH1"), Warehouse("AWH2"));
    struct Case {
        int rankFirst, rankSecond;
        TrackDouble* chosen;
    };
    // Equal ranks go to the warehouse enumerated first. A 0 never wins, not even against 7, and
    // two zeros leave no choice, which gives an empty name.
    for (const Case& c : {Case{5, 5, first}, Case{0, 7, second}, Case{3, 2, second}, Case{0, 0, nullptr}}) {
        first->rank = c.rankFirst;
        second->rank = c.rankSecond;
        m_lines.clear();
        EXPECT_EQ(controller->ChooseWarehouseForProduct("P1", 1), c.chosen ? c.chosen->GetName() : CString())
            << c.rankFirst << " " << c.rankSecond;
        // The message, that there is no connection to a crane, must appear exactly when nothing is
        // chosen. Clearing the log for each case keeps an earlier failure from answering for a
        // later one.
        EXPECT_EQ(LoggedAs("クレーンに接続されていません", 1, 12), c.chosen == nullptr);
    }
    struct Rates {
        double first, second;
        TrackDouble* chosen;
    };
    // The lower rate wins and a tie goes to the first. At 100 against 99.5 the second is taken, as
    // only it is below 100; at 100 and 150 neither is.
    for (const Rates& c : {Rates{50, 50, first}, Rates{30, 20, second}, Rates{100, 99.5, second},
                           Rates{100, 150, nullptr}}) {
        first->occupancy = c.first;
        second->occupancy = c.second;
        m_lines.clear();
        EXPECT_EQ(controller->ChooseLeastOccupiedWarehouse(), c.chosen ? c.chosen->GetName() : CString())
            << c.first << " " << c.second;
        EXPECT_EQ(LoggedAs("クレーンに接続されていません", 1, 12), c.chosen == nullptr);
    }
}

TEST_F(AutoWHControllerTest, AGroupWithoutItsWarehouseIsSkippedAndShippingGoesOn) {
    TrackDouble* awh1 = Warehouse("AWH1");
    awh1->rank = 0;
    // The two NOWH lines differ only in the ship-to and so form one group. The P1 line fails for a
    // different reason: the only warehouse reports rank 0. The AWH1 line comes last to show that
    // neither failure ends the reading.
    ASSERT_TRUE(Initialize("",
                           "00:00:00\tNOWH\t1\t1\t1\tE\tD\tT\t1\tc\n"
                           "00:00:00\tNOWH\t1\t1\t1\tE\tD\tT2\t1\tc\n"
                           "00:00:00\tP1\t10\tE\tD\tT\t1\tc\n"
                           "00:00:00\tAWH1\t1\t1\t1\tE\tD\tT\t1\tc\n"));
    Step();
    ASSERT_EQ(awh1->jobs.size(), 1u);
    EXPECT_EQ(awh1->jobs[0]->GetCommand(), CString("SHIP_PALLET"));
    // Logged once per group, not once per line: the second NOWH line is passed over together with
    // the first. The text says that no pointer to the crane can be obtained.
    EXPECT_EQ(CountLogged("クレーンへのポインタが得られない"), 1);
    EXPECT_TRUE(LoggedAs("クレーンへのポインタが得られない", 1, 12));
    // The text says that no crane meets the product code and quantity.
    EXPECT_TRUE(LoggedAs("製品コードと数量の条件を満たすクレーンが見つからない", 1, 12));
    // The pick list of the skipped group must not end up with the next warehouse that ships.
    EXPECT_EQ(CountShown("AUTOWH_CONTROLLER_00001,D,AWH1,,PICK_LIST,1,T2,c"), 0);
}

// ---- Queues --------------------------------------------------------------------------------------------

TEST_F(AutoWHControllerTest, AShippedPalletGoesThroughItsQueuesInShippingOrder) {
    TrackDouble* awh1 = Warehouse("AWH1");
    Warehouse("AWH2");
    awh1->rank = 1;
    CPradolPallet* shipped = Pallet("SHIPPED");
    // The pallet lies in the rack before the step. The double merely stores the request, so it is
    // the controller's own step that puts the pallet in the queues.
    awh1->GetRackList(1).AddTail(shipped);
    auto* cv3 = Add(new CGLConveyer, "CV3");
    cv3->SetLength(1.0f);
    cv3->SetSpeed(1.0f);
    auto* next = Add(new CGLConveyer, "NEXT");
    next->SetLength(3.0f);
    cv3->SetNextDevice(next);
    // The stations get queues 0 and 1, the two merge lines queues 2 and 3. AWH1 is a station and a
    // warehouse of both groups, so its pallets enter 0, 2 and 3. The trailing 3 makes passing CV3
    // count for the last group as well, which has no conveyor of its own.
    ASSERT_TRUE(Initialize("2,AWH1,AWH2\n1,1,AWH1,CV3,3\n1,0,AWH1\n", "00:00:00\tP1\t10\tE\tD\tT\t1\tc\n"));
    Step();
    // Takes the pallet out of the rack without deleting it, so that it can be placed on the
    // conveyor below.
    awh1->GetRackList(1).RemoveAll();
    ASSERT_EQ(awh1->jobs.size(), 1u);
    for (int queue : {0, 2, 3}) EXPECT_EQ(Items(controller->GetQueue(queue)), std::vector<CObject*>{shipped}) << queue;
    EXPECT_TRUE(controller->GetQueue(1).IsEmpty());

    // The conveyor is 1 long and runs at speed 1, so 3 s is ample for a pallet to reach the end
    // and, if allowed, move on. The controller is not stepped here, so its countdown stands still
    // meanwhile.
    auto run = [&](float seconds) { RunConveyors({cv3, next}, seconds); };
    // Another pallet waits at the end of the conveyor: the queue is headed by the shipped one.
    CPradolPallet* other = Pallet("OTHER");
    ASSERT_TRUE(cv3->AcceptLoad(other));
    run(3.0f);
    EXPECT_EQ(other->GetParent(), cv3);
    // A countdown starts only with a handover, so holding a pallet back leaves it at 0.
    EXPECT_EQ(controller->GetConveyorEntry(0).m_nCountdown, 0);
    // Clears the conveyor for the shipped pallet.
    m_doc.RemoveElement(other, TRUE);

    ASSERT_TRUE(cv3->AcceptLoad(shipped));
    run(3.0f);
    ASSERT_EQ(shipped->GetParent(), next);
    // Each controller step takes one off, and the pallet leaves the queues when 0 is reached: 2
    // after the handover, 1 after the first step below, 0 after the second.
    EXPECT_EQ(controller->GetConveyorEntry(0).m_nCountdown, 2);
    // Out of the merge group's queue and group 3's on the controller's second step afterwards.
    Step();
    EXPECT_EQ(controller->GetQueue(2).GetCount(), 1);
    Step();
    EXPECT_TRUE(controller->GetQueue(2).IsEmpty());
    EXPECT_TRUE(controller->GetQueue(3).IsEmpty());
    // The station's own queue does not belong to the merge groups, so passing CV3 leaves the
    // pallet in it.
    EXPECT_EQ(Items(controller->GetQueue(0)), std::vector<CObject*>{shipped});

    // A pallet deleted from the model leaves every queue.
    CPradolPallet* late = Pallet("LATE");
    // Queues by warehouse name alone: the pallet is in no rack and no request is needed.
    controller->AddPalletToQueues(late, "AWH1");
    EXPECT_EQ(controller->GetQueue(2).GetCount(), 1);
    m_doc.RemoveElement(late, TRUE);
    m_doc.RemoveElement(shipped, TRUE);
    // Includes queue 0, where the shipped pallet was still waiting, so removal from the model
    // reaches station and group queues alike.
    for (int queue = 0; queue < 4; ++queue) EXPECT_TRUE(controller->GetQueue(queue).IsEmpty()) << queue;
}

TEST_F(AutoWHControllerTest, AConveyorOfADeletedControllerHandsOverFreely) {
    auto* cv3 = Add(new CGLConveyer, "CV3");
    cv3->SetLength(1.0f);
    cv3->SetSpeed(1.0f);
    auto* next = Add(new CGLConveyer, "NEXT");
    cv3->SetNextDevice(next);
    // No stations and a group without warehouses: CV3 gets queue 0 and nothing fills it by itself,
    // which is why the test adds the first pallet directly.
    ASSERT_TRUE(Initialize("0\n0,1,CV3\n", ""));
    controller->GetQueue(0).AddTail(Pallet("FIRST"));
    CPradolPallet* pallet = Pallet("SECOND");
    ASSERT_TRUE(cv3->AcceptLoad(pallet));
    RunConveyors({cv3, next}, 3.0f);
    // SECOND is at the end of the conveyor but FIRST heads the queue, so the controller holds it
    // back.
    EXPECT_EQ(pallet->GetParent(), cv3);

    // The element is gone after this, so the fixture's pointer must not be used any more. The
    // conveyor has to stop asking the controller, or it would follow a dangling pointer.
    m_doc.RemoveElement(controller, TRUE);
    RunConveyors({cv3, next}, 3.0f);
    EXPECT_EQ(pallet->GetParent(), next);
}

TEST_F(AutoWHControllerTest, ResetEmptiesTheTablesAndDeletesTheJobsWithTheirResetLines) {
    Warehouse("AWH1");
    ASSERT_TRUE(Initialize("1,AWH1\n", ""));
    controller->AddPalletToQueues(Pallet("P"), "AWH1");
    controller->AddJob(std::make_unique<CMessage>());
    controller->AddJob(std::make_unique<CMessage>());
    EXPECT_EQ(controller->GetJobCount(), 2);
    controller->Reset();
    EXPECT_EQ(controller->GetJobCount(), 0);
    // One line is logged per deleted job, so two jobs give two lines even though they carry no
    // content.
    EXPECT_EQ(CountLogged(" This Device Reset AUTOWH_CONTROLLER_00001."), 2);
    EXPECT_EQ(controller->GetStationCount(), 0);
    // With the tables empty the name no longer leads to a queue, although the warehouse is still
    // in the model and still linked.
    EXPECT_EQ(controller->FindStationQueue("AWH1"), nullptr);
    EXPECT_TRUE(controller->GetQueue(0).IsEmpty());
    EXPECT_FLOAT_EQ(controller->GetClock(), 0.0f);
}

// ---- Record, parameters and sheet ----------------------------------------------------------------------

TEST_F(AutoWHControllerTest, TheRecordHoldsTheTablesAndTheFirstSixteenQueues) {
    // Named in the queue file but not connected: the record stands alone.
    Warehouse("AWH1", false);
    Warehouse("AWH2", false);
    Add(new CGLConveyer, "CV3");
    ASSERT_TRUE(Initialize("2,AWH1,AWH2\n1,1,AWH1,CV3,3\n", ""));

    CArchive expected;
    // The qualified call writes just the part common to all elements, leaving the controller's own
    // fields to be written by hand below in the order the record requires.
    controller->CGLElement::Serialize(expected);
    // The record's version; readers use it to decide whether the tables follow the links.
    expected << int32_t(2);
    SerializeNamedObjectMap(expected, controller->GetNamedLinks2(), controller);
    const char* stations[] = {"AWH1", "AWH2"};
    // Station and conveyor tables are interleaved row by row: both names, then both queue indices.
    // All 32 rows are written whatever the counts are, with empty names and 0 in unused ones. Row
    // 0 holds AWH1 with queue 0 and CV3 with queue 2, row 1 holds AWH2 with queue 1.
    for (int i = 0; i < 32; ++i)
        expected << CString(i < 2 ? stations[i] : "") << CString(i == 0 ? "CV3" : "") << int32_t(i == 1 ? 1 : 0)
                 << int32_t(i == 0 ? 2 : 0);
    // The warehouses of the merge groups, again at full length, so the record has the same layout
    // however many are in use.
    for (int i = 0; i < 128; ++i) expected << CString(i == 0 ? "AWH1" : "") << int32_t(i == 0 ? 2 : 0);
    // The entries in use, two stations, one conveyor and one group warehouse, are needed because
    // the tables above have a fixed length.
    expected << int32_t(2) << int32_t(1) << int32_t(1);
    // Each queue is written as a list object of its own, even when empty. Adding or dropping one
    // would shift the index that follows.
    for (int q = 0; q < 16; ++q) {
        auto* list = new CObListObject;
        expected.KeepObject(list);
        expected.WriteObject(list);
    }
    // The next free queue index closes the record: two stations and one group have taken 0 to 2.
    expected << int32_t(3);
    const std::vector<uint8_t> stored = Store(*controller);
    EXPECT_EQ(stored, expected.GetBuffer());

    CPradolAutoWHController reader;
    CArchive in(stored);
    reader.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // Writing the read controller again must give the same bytes, which also covers fields that
    // have no check of their own here.
    EXPECT_EQ(Store(reader), stored);
    EXPECT_EQ(reader.GetConveyorEntry(0).m_strName, CString("CV3"));
    EXPECT_TRUE(reader.GetConveyorEntry(0).m_GroupNumbers.empty());  // rebuilt by the next initialisation

    // A version-1 record ends after the links.
    CArchive v1;
    controller->CGLElement::Serialize(v1);
    v1 << int32_t(1);
    SerializeNamedObjectMap(v1, controller->GetNamedLinks2(), controller);
    CPradolAutoWHController old;
    CArchive oldIn(v1.TakeBuffer());
    old.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    EXPECT_EQ(old.GetStationCount(), 0);
}

// A stored queue that holds something other than a pallet is refused, and a queue whose read
// breaks off anywhere is too: what either brought into the archive goes with the read (the leak
// checker of the sanitizer build sees it freed).
TEST_F(AutoWHControllerTest, ADamagedQueueIsRefusedAndFreesWhatItBrought) {
    Warehouse("AWH1", false);
    ASSERT_TRUE(Initialize("1,AWH1\n", ""));
    // An object that can be stored like a pallet but is none. It lives on the stack, so the queue
    // has to be emptied before the test ends.
    CVect3f stranger(1.0, 2.0, 3.0);
    controller->GetQueue(0).AddTail(&stranger);
    const std::vector<uint8_t> stored = Store(*controller);
    controller->GetQueue(0).RemoveAll();
    {
        CPradolAutoWHController reader;
        CArchive in(stored);
        EXPECT_THROW(reader.Serialize(in), CArchiveException);
        // Refusing the record must also leave the queue without a pointer to the rejected object.
        EXPECT_TRUE(reader.GetQueue(0).IsEmpty());
    }
    // The queues end the record: cuts in its last bytes fall in the first queue's stranger.
    for (size_t cut = stored.size() - 100; cut < stored.size(); ++cut) {
        SCOPED_TRACE(cut);
        CPradolAutoWHController reader;
        CArchive in(std::vector<uint8_t>(stored.begin(), stored.begin() + std::ptrdiff_t(cut)));
        EXPECT_THROW(reader.Serialize(in), CArchiveException);
    }
}

TEST_F(AutoWHControllerTest, AModelKeepsQueuedPalletsAsItsOwnElements) {
    Warehouse("AWH1");
    ASSERT_TRUE(Initialize("1,AWH1\n", ""));
    CPradolPallet* pallet = Pallet("QUEUED");
    controller->AddPalletToQueues(pallet, "AWH1");
    controller->GetQueue(20).AddTail(pallet);  // queues 16 to 31 are not stored

    const std::vector<uint8_t> model = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(model));
    auto* loaded = DynamicDownCast<CPradolAutoWHController>(other.FindElementByName("AUTOWH_CONTROLLER_00001"));
    ASSERT_NE(loaded, nullptr);
    CObList* queue = loaded->FindStationQueue("AWH1");
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->GetCount(), 1);
    // Compares pointers: the queue must hold the very element of the reopened model, not a second
    // pallet with the same content.
    EXPECT_EQ(queue->GetHead(), other.FindElementByName("QUEUED"));
    EXPECT_TRUE(loaded->GetQueue(20).IsEmpty());
    EXPECT_EQ(loaded->GetNamedLinks2().GetCount(), 1);
}

// The output stations of a linked linear track system know the controller only from the reading
// of the files, which no record holds: a model saved after its run began tells them again once it
// is read (their releases would go nowhere otherwise); one saved before a run leaves that to the
// run's start.
TEST_F(AutoWHControllerTest, AReopenedRunTellsTheOutputStationsTheirControllerAgain) {
    auto* system = Add(new CGLLinearTrackSystem, "AWH1");
    controller->AddNamedLink2(system);
    auto* section = Add(new CGLOutputSection, "OUT1");
    ASSERT_EQ(system->AddOutputSection(section), 1);
    system->SetOutputStationsController(controller);
    ASSERT_EQ(section->GetWarehouseController(), controller);
    // The result comes back through a reference because the ASSERT macros need a function that
    // returns void. Before each call the variable holds the opposite of the expected value, so a
    // lambda that ends early also fails the check after it.
    auto reopenedController = [this](bool& bound) {
        CKorvexDoc other;
        ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
        auto* c = DynamicDownCast<CPradolAutoWHController>(other.FindElementByName("AUTOWH_CONTROLLER_00001"));
        auto* out = DynamicDownCast<CGLOutputSection>(other.FindElementByName("OUT1"));
        ASSERT_TRUE(c && out);
        // Compares with the controller of the reopened document. The one of the first document
        // would be the wrong answer here, although it has the same name.
        bound = out->GetWarehouseController() == c;
        other.OnCloseDocument();
    };
    bool bound = true;
    reopenedController(bound);
    EXPECT_FALSE(bound);  // saved before a run

    m_doc.OnFixedInterval();
    m_doc.SetFixedStep(0.5);
    m_doc.OnStartStop();
    m_doc.Tick(0.0);
    // Set again directly, so the binding is in place when the running model is saved, whatever the
    // start of the run did with it.
    section->SetWarehouseController(controller);
    reopenedController(bound);
    EXPECT_TRUE(bound);  // saved mid-run
}

// A model saved while shipping reopens shipping where it was: the state, the clock and the lines not
// yet shipped come back from the block at the file's end; the file without the block (the Windows
// program's) reopens with shipping not started, as the record alone holds.
TEST_F(AutoWHControllerTest, AModelSavedWhileShippingGoesOnWithTheLinesNotYetShipped) {
    TrackDouble* awh1 = Warehouse("AWH1");
    ASSERT_TRUE(Initialize("",
                           "00:00:01\tAWH1\t1\t1\t1\tE\tD\tT\t1\tc\n"
                           "00:00:03\tAWH1\t1\t1\t2\tE\tD\tT\t1\tc\n"));
    // Two steps bring the clock to 1 s: the first line has shipped and the second waits for 3 s.
    Step(2);
    ASSERT_EQ(awh1->jobs.size(), 1u);
    ASSERT_EQ(controller->GetState(), CPradolAutoWHController::kLineWaiting);
    const std::vector<uint8_t> saved = m_doc.SaveToBytes();
    {
        CKorvexDoc other;
        ASSERT_TRUE(other.LoadFromBytes(saved)) << other.GetLoadError().c_str();
        auto* c = DynamicDownCast<CPradolAutoWHController>(other.FindElementByName("AUTOWH_CONTROLLER_00001"));
        ASSERT_TRUE(c);
        EXPECT_EQ(c->GetState(), CPradolAutoWHController::kLineWaiting);
        EXPECT_FLOAT_EQ(c->GetClock(), 1.0f);
        // Taken before any step, so saving the reopened model must give back the file byte for
        // byte, block included.
        EXPECT_EQ(other.SaveToBytes(), saved);
        // The second line ships at 3 s; then the file is done.
        for (int i = 0; i < 5; ++i) c->UpdateStep(0.5f, FALSE, nullptr);
        EXPECT_EQ(c->GetState(), CPradolAutoWHController::kFileDone);
        other.OnCloseDocument();
    }
    const std::string tag = "Korvex own data";
    // The tag marks where the added block starts, and everything before it is the plain model. The
    // check that it was found matters: otherwise the cut below would keep the whole file and prove
    // nothing.
    auto block = std::search(saved.begin(), saved.end(), tag.begin(), tag.end());
    ASSERT_NE(block, saved.end());
    CKorvexDoc windows;
    ASSERT_TRUE(windows.LoadFromBytes(std::vector<uint8_t>(saved.begin(), block)));
    auto* c = DynamicDownCast<CPradolAutoWHController>(windows.FindElementByName("AUTOWH_CONTROLLER_00001"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetState(), CPradolAutoWHController::kNotInitialised);
    windows.OnCloseDocument();
}

TEST_F(AutoWHControllerTest, ParametersAndSheet) {
    EXPECT_FLOAT_EQ(controller->GetTime1(), 4.0f);
    EXPECT_FLOAT_EQ(controller->GetColor1Red(), 0.8f);
    EXPECT_FLOAT_EQ(controller->GetHeight(), 0.3f);
    CPtrList list;
    controller->BuildParameterList(&list);
    // These parameters must be absent from the list the controller builds, while Time1 has to
    // remain.
    for (const char* gone : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form"})
        EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    ASSERT_NE(FindParameter(&list, "Time1"), nullptr);
    // The list holds plain pointers, so its entries have to be freed explicitly.
    DeleteParameterList(&list);

    controller->EditProperties();
    CGeneralDialog* sheet = controller->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Auto WH Controller");
    // The labels read height, length and width, in this order from index 1; the check box label
    // below reads "show".
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "高度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    // Opening the sheet a second time must keep the existing one instead of making another.
    controller->EditProperties();
    EXPECT_EQ(controller->GetPropertySheet(), sheet);
    controller->DestroyProperties();
    EXPECT_EQ(controller->GetPropertySheet(), nullptr);
}

}  // namespace
