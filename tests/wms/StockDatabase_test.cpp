// The automated-warehouse host's stock database: locations, pallet stock, allocation and
// consumption, driven on fixture databases that each test builds in its own scratch folder.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "common/StockDatabaseFixture.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "wms/StockDatabase.h"

namespace {

// Runs CStockDatabase against SQLite files and checks both what its operations answer and what
// they leave in the tables. db opens the file first and creates the tables; fixture is a second
// connection to the same file that plants rows, sets triggers that refuse a change, and reads the
// result back. Location codes have eight digits: group (1), crane (2), side (1), bay (2) and level
// (2), so 00120301 is group 0, crane 01, side 2, bay 03, level 01. The first three digits form the
// aisle used by allocation. Stock quantities are stored as texts of five places.
class StockDatabaseTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    // Members are built in this order: the folder gives the path, db creates the file and its
    // tables, and only then does fixture connect, so the inserts of the helpers find their tables.
    std::string path = scratch.file("autowarehouse.mdb");
    CStockDatabase db{path.c_str()};
    FixtureConnection fixture{path};

    void AddLocation(const std::string& code, const std::string& status) {
        // The values are joined into the statement text, so these helpers take codes without quote
        // characters.
        fixture.Exec("INSERT INTO tanakanri VALUES('" + code + "','" + status + "')");
    }
    // A stock row with the blank product fields the pallet entries give.
    void AddStock(const std::string& location, const std::string& pallet, const std::string& product,
                  const std::string& loaded, const std::string& allocated, const std::string& state,
                  const std::string& arrival = "20240101") {
        // No column list is given, so the fifteen values must follow the table's column order,
        // which the first test pins down.
        fixture.Exec("INSERT INTO zaikokanri VALUES('" + location + "','" + pallet + "',' ','" + product +
                     "','  ','             ','  ','  ','    ','" + loaded + "','         ',' ','" + arrival + "','" +
                     allocated + "','" + state + "')");
    }
    // SEKISAISU, HIKIATESU and HIKIATEINFO of the rows of a location, in insertion order.
    Rows Quantities(const std::string& location) {
        return fixture.Query("SELECT SEKISAISU, HIKIATESU, HIKIATEINFO FROM zaikokanri WHERE LOCATION = '" +
                             location + "' ORDER BY rowid");
    }
    std::string Status(const std::string& location) {
        auto values = fixture.Column("SELECT status FROM tanakanri WHERE location = '" + location + "'");
        return values.empty() ? "<none>" : values.at(0);
    }
    std::vector<std::string> Locations() { return fixture.Column("SELECT location FROM tanakanri ORDER BY location"); }

    struct Allocation {
        bool found = false;
        std::vector<StockRow> rows;
        // Starting at -1 shows whether the allocation set them. Here count is only an answer;
        // ReadLocationRows takes it as a capacity as well.
        int count = -1, remaining = -1;
        std::string output;  // what the allocation wrote to standard output
    };
    Allocation Allocate(int group, const char* quantity, int mode) {
        Allocation a;
        // Standard output is captured because one allocation path prints a line, and tests use it
        // to tell which path ran.
        testing::internal::CaptureStdout();
        a.found = db.AllocateStock(group, "PRODA", quantity, a.rows, a.count, a.remaining, mode);
        a.output = testing::internal::GetCapturedStdout();
        return a;
    }

    // The allocation fixture: aisles 001 and 002 have locations; R1 and R2 hold PRODA.
    void AllocationFixture() {
        // Aisle 001 has no free location and aisle 002 has one. The free PRODA is 20 - 8 = 12 in
        // R1 and 6 in R2, 18 in all, so a request for 15 needs both rows.
        AddLocation("00110101", "1");
        AddLocation("00110102", "1");
        AddLocation("00210101", "0");
        AddStock("00110101", "PAL001", "PRODA", "00020", "00008", "2");  // R1, free 12
        AddStock("00110102", "PAL002", "PRODA", "00006", "00000", "0");  // R2, free 6
    }
};

// Builds the text of a pallet entry: a four-digit count, then one record of 201 characters per
// product (8 + 30 + 15 + 116 + 8 + 24). The pallet may have at most 8 characters and a code at
// most 15, since the padding length is an unsigned subtraction; a quantity must have exactly 8.
// The fillers x, y and z would show up in a stored field if an offset were off.
std::string PalletEntry(const std::string& pallet, const std::vector<std::pair<std::string, std::string>>& products) {
    char count[8];
    std::snprintf(count, sizeof count, "%04d", int(products.size()));
    std::string text = count;
    for (const auto& [code, quantity] : products) {
        std::string record = pallet + std::string(8 - pallet.size(), ' ');  // field 1 (8)
        record += std::string(30, 'x');                                    // fields 2 and 3
        record += code + std::string(15 - code.size(), ' ');               // field 4 (15)
        record += std::string(116, 'y');                                   // fields 5 and 6
        record += quantity;                                                // field 7 (8)
        record += std::string(24, 'z');                                    // field 8
        EXPECT_EQ(record.size(), 201u);
        text += record;
    }
    return text;
}

} // namespace

// ---- Opening ------------------------------------------------------------------------------------

TEST_F(StockDatabaseTest, AMissingFileIsCreatedWithTheThreeTablesAndTheirTextColumnsInOrder) {
    ASSERT_TRUE(db.IsOpen()) << db.GetOpenError();
    auto columns = [&](const std::string& table) {
        std::vector<std::string> names;
        for (auto& row : fixture.Query("PRAGMA table_info(" + table + ")")) names.push_back(row.at(1) + ":" + row.at(2));
        return names;
    };
    EXPECT_EQ(columns("tanakanri"), (std::vector<std::string>{"location:TEXT", "status:TEXT"}));
    EXPECT_EQ(columns("zaikokanri"),
              (std::vector<std::string>{"LOCATION:TEXT", "PALLEID:TEXT", "WAKU:TEXT", "SHOCD:TEXT", "SHOKUBUN:TEXT",
                                        "DENNO:TEXT", "DENGGYO:TEXT", "SEQNO:TEXT", "BUSYO:TEXT", "SEKISAISU:TEXT",
                                        "PINNO:TEXT", "SETFLG:TEXT", "NYUKABI:TEXT", "HIKIATESU:TEXT",
                                        "HIKIATEINFO:TEXT"}));
    EXPECT_EQ(columns("WK_SORTTANA"), (std::vector<std::string>{"tana:TEXT", "akinum:TEXT"}));
}

TEST_F(StockDatabaseTest, AnExistingDatabaseIsUsedAsItIsAndAMissingTableIsAdded) {
    const std::string other = scratch.file("site.mdb");
    {
        FixtureConnection site(other);
        site.Exec("CREATE TABLE tanakanri (location TEXT, status TEXT); INSERT INTO tanakanri VALUES('00110101','1')");
    }
    CStockDatabase siteDb(other.c_str());
    ASSERT_TRUE(siteDb.IsOpen()) << siteDb.GetOpenError();
    int status = -1;
    EXPECT_TRUE(siteDb.GetLocationStatus("00110101", status));
    EXPECT_EQ(status, 1);
    // zaikokanri was not in the file, so storing a pallet works only if opening added it.
    EXPECT_TRUE(siteDb.StorePalletProducts("00110101", PalletEntry("PAL009", {{"P1", "00000003"}}).c_str()));
}

TEST_F(StockDatabaseTest, AFileThatIsNoSqliteDatabaseLeavesItNotOpenAndEveryOperationFails) {
    const std::string jet = scratch.file("jet.mdb");
    // The length is given because the literal starts with a zero byte; without it the string would
    // end there and be empty.
    const std::string bytes = std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20) + std::string(4000, '\x5a');
    std::ofstream(jet, std::ios::binary) << bytes;
    CStockDatabase closed(jet.c_str());
    EXPECT_FALSE(closed.IsOpen());
    EXPECT_NE(std::string(closed.GetOpenError()).find("jet.mdb"), std::string::npos) << closed.GetOpenError();
    std::ifstream in(jet, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "the file is left as it was";

    // The outputs start with telltale values, so the checks show which ones a failing operation
    // resets: count and rows are cleared, status keeps its 7.
    std::vector<StockRow> rows(1);
    int count = 5, remaining = 5, status = 7;
    CString location = "x", pallet = "y";
    EXPECT_EQ(closed.MarkLocationStored("00110101"), 0);
    EXPECT_FALSE(closed.StorePalletProducts("00110101", "0000"));
    EXPECT_FALSE(closed.GetLocationStatus("00110101", status));
    EXPECT_FALSE(closed.ReadLocationRows("00110101", pallet, rows, count));
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_FALSE(closed.AllocateStock(0, "PRODA", "000000015", rows, count, remaining, 1));
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_FALSE(closed.ReadLocation("00110101", status, pallet, rows, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(closed.ChangeLocationState("00110101", "PAL001", 0));
    EXPECT_FALSE(closed.ConsumeAllocation("PRODA", "00110101", "PAL001", "5", ""));
    EXPECT_FALSE(closed.InitLocations(0, 1, 0, 1, 1));
    EXPECT_FALSE(closed.FindExactStock("0", "PRODA", "  ", "", "  ", "  ", "00015", location, pallet, 0));
    EXPECT_FALSE(closed.RefreshFreeCounts());
    // This operation returns nothing, so a failure shows in the emptied code.
    closed.ReserveEmptyLocation(location, -1);
    EXPECT_TRUE(location.IsEmpty());
    EXPECT_EQ(status, 7);
}

TEST(StockDatabaseFile, IsFoundBesideTheModelElseInTheDataFolderNeverInTheCurrentFolder) {
    ScratchDir scratch;
    std::filesystem::create_directories(scratch.path() / "models");
    const std::string model = scratch.file("models/plant.kvx");
    const std::string dataFile = std::string(fw::GetUserDataFolder()) + "autowarehouse.mdb";
    // Nothing beside the model: the data folder.
    EXPECT_EQ(std::string(CStockDatabase::LocateFile(model.c_str())), dataFile);
    // A file in the current folder is not taken for a model named without a folder.
    std::ofstream(scratch.file("autowarehouse.mdb")) << "";
    EXPECT_EQ(std::string(CStockDatabase::LocateFile("plant.kvx")), dataFile);
    EXPECT_EQ(std::string(CStockDatabase::LocateFile("")), dataFile);
    // A file beside the model, named as on Windows.
    std::ofstream(scratch.file("models/AutoWareHouse.MDB")) << "";
    // The name is matched without regard to case and comes back as spelled on disk; an empty file
    // is enough, as only its existence counts.
    EXPECT_EQ(std::string(CStockDatabase::LocateFile(model.c_str())), scratch.file("models/AutoWareHouse.MDB"));
}

// ---- Locations ----------------------------------------------------------------------------------

TEST_F(StockDatabaseTest, InitLocationsCreatesTheAisleOnceAndCutsItBackToANewSizeWithItsStock) {
    testing::internal::CaptureStdout();
    const bool created = db.InitLocations(0, 1, 0, 3, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "左右両方指定\n");
    ASSERT_TRUE(created) << db.GetLastError();
    // The arguments are group, crane, side (0 for both), bays and levels: 2 sides x 3 bays x 2
    // levels = 12 codes.
    EXPECT_EQ(Locations(), (std::vector<std::string>{"00110101", "00110102", "00110201", "00110202", "00110301",
                                                     "00110302", "00120101", "00120102", "00120201", "00120202",
                                                     "00120301", "00120302"}));
    EXPECT_EQ(fixture.Column("SELECT DISTINCT status FROM tanakanri"), std::vector<std::string>{"0"});

    // Again: nothing inserted, statuses kept.
    fixture.Exec("UPDATE tanakanri SET status = '1' WHERE location = '00120101'");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(db.InitLocations(0, 1, 0, 3, 2));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Locations().size(), 12u);
    EXPECT_EQ(Status("00120101"), "1");

    // Two bays: bay 3 goes with its stock; another aisle and another group stay.
    AddLocation("00210301", "0");
    AddLocation("10110301", "0");
    AddStock("00110301", "PAL001", "PRODA", "00005", "00000", "0");
    AddStock("00120101", "PAL002", "PRODA", "00005", "00000", "0");
    AddStock("00210301", "PAL003", "PRODA", "00005", "00000", "0");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(db.InitLocations(0, 1, 0, 2, 2));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Locations(), (std::vector<std::string>{"00110101", "00110102", "00110201", "00110202", "00120101",
                                                     "00120102", "00120201", "00120202", "00210301", "10110301"}));
    EXPECT_EQ(fixture.Column("SELECT PALLEID FROM zaikokanri ORDER BY PALLEID"),
              (std::vector<std::string>{"PAL002", "PAL003"}));

    // One level, side 1 only: side 2 and level 2 go with their stock.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(db.InitLocations(0, 1, 1, 2, 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "左右片側指定\n");
    EXPECT_EQ(Locations(), (std::vector<std::string>{"00110101", "00110201", "00210301", "10110301"}));
    // PAL002 stood on side 2 and goes with it, although its bay and level stay in range.
    EXPECT_EQ(fixture.Column("SELECT PALLEID FROM zaikokanri"), std::vector<std::string>{"PAL003"});

    // Side 2 only: side 1 goes, side 2 comes back free.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(db.InitLocations(0, 1, 2, 1, 1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Locations(), (std::vector<std::string>{"00120101", "00210301", "10110301"}));
}

TEST_F(StockDatabaseTest, InitLocationsRefusesAGroupOutsideZeroToNineAndChangesNothing) {
    // Bay 09 lies past the single bay requested, so a call that trimmed group 0 regardless would
    // delete it.
    AddLocation("00110901", "0");
    // The group fills one digit of the code, so 10 and -1 have no place in it.
    for (int group : {10, -1}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(db.InitLocations(group, 1, 0, 1, 1)) << group;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(Locations(), std::vector<std::string>{"00110901"});
    }
}

TEST_F(StockDatabaseTest, ReserveEmptyLocationTakesTheMostFreeGroupCraneAndSideThenTheLowestBayAndLevel) {
    for (const char* code : {"00110101", "00110102", "00110201", "00110202", "00120101", "00120102", "00120201",
                             "00120202"})
        AddLocation(code, "0");
    // Leaves 3 free on side 1 and 4 on side 2 of group 0; group 1 has 3 in all, so the choice
    // falls on group 0, side 2.
    fixture.Exec("UPDATE tanakanri SET status = '1' WHERE location = '00110101'");
    for (const char* code : {"10110101", "10110102", "10120101"}) AddLocation(code, "0");

    CString location = "stale";
    // -1 leaves the group open. The chosen location changes from 0, free, to 3, so that the next
    // call will not take it.
    db.ReserveEmptyLocation(location, -1);
    EXPECT_EQ(std::string(location), "00120101");
    EXPECT_EQ(Status("00120101"), "3");

    // A named group.
    db.ReserveEmptyLocation(location, 1);
    EXPECT_EQ(std::string(location), "10110101");
    EXPECT_EQ(Status("10110101"), "3");

    // A group above 9 and a group with nothing free: no code, nothing changed.
    auto before = fixture.Query("SELECT * FROM tanakanri ORDER BY location");
    db.ReserveEmptyLocation(location, 12);
    EXPECT_TRUE(location.IsEmpty());
    db.ReserveEmptyLocation(location, 5);
    EXPECT_TRUE(location.IsEmpty());
    fixture.Exec("UPDATE tanakanri SET status = '1'");
    before = fixture.Query("SELECT * FROM tanakanri ORDER BY location");
    // With no free location left the stale code must be cleared, or a caller would take it for a
    // reservation.
    location = "stale";
    db.ReserveEmptyLocation(location, -1);
    EXPECT_TRUE(location.IsEmpty());
    EXPECT_EQ(fixture.Query("SELECT * FROM tanakanri ORDER BY location"), before);
}

TEST_F(StockDatabaseTest, LocationStatusMovesThroughStoredFreedAndSetApart) {
    AddLocation("00110101", "3");
    AddLocation("00110102", "1");
    AddStock("00110101", "PAL001", "PRODA", "00005", "00000", "0");
    AddStock("00110102", "PAL001", "PRODB", "00005", "00000", "0");
    AddStock("00110102", "PAL002", "PRODC", "00005", "00000", "0");

    int status = -1;
    EXPECT_FALSE(db.GetLocationStatus("00119999", status));
    EXPECT_EQ(status, -1);
    EXPECT_EQ(db.MarkLocationStored("00110101"), 1);
    EXPECT_TRUE(db.GetLocationStatus("00110101", status));
    EXPECT_EQ(status, 1);

    // Mode 0 frees the location and deletes the pallet's rows wherever they are.
    EXPECT_TRUE(db.ChangeLocationState("00110101", "PAL001", 0));
    EXPECT_EQ(Status("00110101"), "0");
    // PAL001 also had a row in 00110102; it is gone too, while that location keeps its status 1.
    EXPECT_EQ(fixture.Column("SELECT PALLEID FROM zaikokanri"), std::vector<std::string>{"PAL002"});
    // Without a location only the rows go.
    EXPECT_TRUE(db.ChangeLocationState("", "PAL002", 0));
    EXPECT_EQ(Status("00110102"), "1");
    EXPECT_TRUE(fixture.Column("SELECT PALLEID FROM zaikokanri").empty());

    EXPECT_TRUE(db.ChangeLocationState("00110102", "", 2));
    EXPECT_EQ(Status("00110102"), "2");
    EXPECT_TRUE(db.GetLocationStatus("00110102", status));
    EXPECT_EQ(status, 2);
    // With neither location nor pallet there is nothing to change, and that counts as success;
    // mode 1 is refused and changes nothing.
    EXPECT_TRUE(db.ChangeLocationState("", "", 2));
    EXPECT_FALSE(db.ChangeLocationState("00110102", "", 1));
    EXPECT_EQ(Status("00110102"), "2");
}

TEST_F(StockDatabaseTest, ReadLocationAnswersStatusPalletAndEveryRowOfAKnownLocation) {
    AddLocation("00110101", "1");
    AddStock("00110101", "PAL001", "PRODA", "00005", "00000", "0");
    AddStock("00110101", "PAL001", "PRODB", "00012", "00003", "2");
    AddStock("00110101", "PAL002", "PRODUCT-LONGER-THAN-THIRTEEN", "00007", "00000", "0");
    AddStock("00110202", "PAL003", "PRODZ", "00001", "00000", "0");  // no location row

    int status = -1, count = 9;
    CString pallet = "none";
    std::vector<StockRow> rows;
    // The stock row alone is not enough: without a row in tanakanri the location is unknown, count
    // becomes 0 and pallet is left alone.
    EXPECT_FALSE(db.ReadLocation("00110202", status, pallet, rows, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(std::string(pallet), "none");

    // count enters as 0 from the failed read and three rows still come back, so ReadLocation does
    // not use it as a limit.
    ASSERT_TRUE(db.ReadLocation("00110101", status, pallet, rows, count));
    EXPECT_EQ(status, 1);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(rows.size(), 3u);
    // The pallet of the last row read is answered, which is why the read of two rows below gives
    // PAL001.
    EXPECT_EQ(std::string(pallet), "PAL002");
    EXPECT_STREQ(rows[1].SHOCD, "PRODB");
    EXPECT_STREQ(rows[1].SEKISAISU, "00012");
    EXPECT_STREQ(rows[1].HIKIATESU, "00003");
    EXPECT_STREQ(rows[1].HIKIATEINFO, "2");
    EXPECT_STREQ(rows[1].DENNO, "             ");
    // Reading leaves this field empty; AllocateStock fills it with the quantity it took from the
    // row.
    EXPECT_STREQ(rows[1].ALLOCATED, "");
    EXPECT_STREQ(rows[2].SHOCD, "PRODUCT-LONGE") << "cut to its field";

    // At most the capacity given.
    count = 2;
    ASSERT_TRUE(db.ReadLocationRows("00110101", pallet, rows, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::string(pallet), "PAL001");
    // A location without stock rows.
    AddLocation("00110102", "0");
    count = 4;
    // The location is known, so its status is still filled in, but without stock rows the answer
    // is false.
    EXPECT_FALSE(db.ReadLocation("00110102", status, pallet, rows, count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 0);
}

// ---- Pallet stock -------------------------------------------------------------------------------

TEST_F(StockDatabaseTest, StorePalletProductsWritesOneRowPerProductWithTodaysDateAndKeepsAQuote) {
    // The row's arrival date comes from the clock, so it is pinned; 23:59 must still give the same
    // day, 20240506.
    fw::ManualClock clock(COleDateTime(2024, 5, 6, 23, 59, 0));
    fw::ScopedClock useClock(clock);
    const std::string entry = PalletEntry("PAL001", {{"PRODA", "00000012"}, {"PROD'B", "00000005"}});
    ASSERT_EQ(entry.size(), 4u + 2 * 201);
    ASSERT_TRUE(db.StorePalletProducts("00110101", entry.c_str()));

    // The eight-digit 00000012 is stored in five places as 00012, the pallet loses its padding,
    // and none of the x, y and z fillers reach a column. A new row starts with 00000 allocated and
    // state 0.
    const std::vector<std::string> first = {"00110101", "PAL001",    " ",  "PRODA",     "  ",       std::string(13, ' '),
                                            "  ",       "  ",        "    ", "00012",   std::string(9, ' '), " ",
                                            "20240506", "00000",     "0"};
    auto second = first;
    second[3] = "PROD'B";
    second[9] = "00005";
    EXPECT_EQ(fixture.Query("SELECT * FROM zaikokanri ORDER BY rowid"), (Rows{first, second}));

    // The quoted code is found again by its key.
    CString location, pallet;
    EXPECT_TRUE(db.FindExactStock("0", "PROD'B", "  ", std::string(13, ' ').c_str(), "  ", "  ", "00005", location,
                                  pallet, 0));
    EXPECT_EQ(std::string(location), "00110101");
    EXPECT_EQ(std::string(pallet), "PAL001");
}

TEST_F(StockDatabaseTest, StorePalletProductsRefusesATextShorterThanItsCountAndStoresNothingForCountZero) {
    const std::string entry = PalletEntry("PAL001", {{"PRODA", "00000012"}, {"PRODB", "00000005"}});
    // The text must cover its count: one character short, three records announced for two, and a
    // text too short for the count itself all fail. The closing query finds no row, not even from
    // the intact first record.
    EXPECT_FALSE(db.StorePalletProducts("00110101", entry.substr(0, entry.size() - 1).c_str()));
    EXPECT_FALSE(db.StorePalletProducts("00110101", ("0003" + entry.substr(4)).c_str()));
    EXPECT_FALSE(db.StorePalletProducts("00110101", "00"));
    EXPECT_TRUE(db.StorePalletProducts("00110101", "0000"));
    // The count decides, not the length: the two records behind it are ignored.
    EXPECT_TRUE(db.StorePalletProducts("00110101", ("0000" + entry.substr(4)).c_str()));
    EXPECT_TRUE(fixture.Query("SELECT * FROM zaikokanri").empty());
}

TEST_F(StockDatabaseTest, TextsWithQuotesAreValuesNeverStatementText) {
    AddLocation("00110101", "1");
    AddStock("00110101", "PAL001", "PRODA", "00005", "00000", "0");
    // Joined into the statement, this text would make the condition true for every row, free all
    // locations and delete all stock; as a value it matches nothing, which still answers true.
    EXPECT_TRUE(db.ChangeLocationState("x' OR '1'='1", "x' OR '1'='1", 0));
    EXPECT_EQ(Status("00110101"), "1");
    EXPECT_EQ(fixture.Column("SELECT PALLEID FROM zaikokanri"), std::vector<std::string>{"PAL001"});
    // The answer is 1 although no location matched, so 1 means the statement ran, not that a row
    // changed.
    EXPECT_EQ(db.MarkLocationStored("'; DROP TABLE tanakanri; --"), 1);
    EXPECT_EQ(Locations(), std::vector<std::string>{"00110101"});
}

// ---- Allocation ---------------------------------------------------------------------------------

TEST_F(StockDatabaseTest, ByPiecesAllocationWalksTheRowsInLoadedQuantityOrderUntilTheRequestIsCovered) {
    AllocationFixture();
    // Mode 1 books pieces: R2, with the smaller load of 6, gives all 6, then R1 gives 9 of its 12
    // free, and its allocated quantity goes from 8 to 17.
    Allocation a = Allocate(0, "000000015", 1);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.output, "nTotalsekisai >= atoi(hikiatesu)\n");
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.remaining, 0);
    ASSERT_EQ(a.rows.size(), 2u);
    EXPECT_STREQ(a.rows[0].LOCATION, "00110102");
    EXPECT_STREQ(a.rows[0].ALLOCATED, "00006");
    EXPECT_STREQ(a.rows[1].LOCATION, "00110101");
    EXPECT_STREQ(a.rows[1].ALLOCATED, "00009");
    EXPECT_EQ(Quantities("00110102"), (Rows{{"00006", "00006", "2"}}));
    EXPECT_EQ(Quantities("00110101"), (Rows{{"00020", "00017", "2"}}));
    // The work table holds the free count of every aisle with locations.
    EXPECT_EQ(fixture.Query("SELECT tana, akinum FROM WK_SORTTANA ORDER BY tana"), (Rows{{"001", "0"}, {"002", "1"}}));
}

TEST_F(StockDatabaseTest, WholeRowAllocationTakesOnlyFreeRowsAndReportsWhatIsMissing) {
    AllocationFixture();
    // Mode 0 takes whole unallocated rows. R1 already has 8 allocated and is skipped, so R2's 6
    // leave 15 - 6 = 9 open; a partial result still counts as found.
    Allocation a = Allocate(0, "000000015", 0);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.output, "");
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.remaining, 9);
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_STREQ(a.rows[0].LOCATION, "00110102");
    EXPECT_STREQ(a.rows[0].ALLOCATED, "00006");
    // A whole-row allocation is recorded by state 1 alone, the allocated quantity staying 00000;
    // state 2 goes with booking by pieces.
    EXPECT_EQ(Quantities("00110102"), (Rows{{"00006", "00000", "1"}}));
    EXPECT_EQ(Quantities("00110101"), (Rows{{"00020", "00008", "2"}}));

    // Nothing left to allocate in whole rows.
    a = Allocate(0, "000000015", 0);
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.remaining, 15);
    EXPECT_TRUE(a.rows.empty());
}

TEST_F(StockDatabaseTest, ARowWhoseFreeQuantityIsTheRequestIsTakenAlone) {
    struct Case {
        int mode;
        std::vector<std::string> after;
    };
    // Both modes prefer the row of 15 to combining others; they differ in the mark they leave,
    // state 1 with quantity 00000 or state 2 with 00015.
    for (const Case& c : {Case{0, {"00015", "00000", "1"}}, Case{1, {"00015", "00015", "2"}}}) {
        SCOPED_TRACE(c.mode);
        fixture.Exec("DELETE FROM zaikokanri; DELETE FROM tanakanri");
        AllocationFixture();
        AddLocation("00210102", "1");
        // Another product on the same pallet with the same free quantity is not touched.
        AddStock("00210102", "PAL003", "OTHER", "00015", "00000", "0", "20230101");
        // Arrives a day after the other product's row, so picking by date and free quantity alone
        // would hit that one instead.
        AddStock("00210102", "PAL003", "PRODA", "00015", "00000", "0", "20230102");
        Allocation a = Allocate(0, "000000015", c.mode);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.output, "");
        EXPECT_EQ(a.count, 1);
        EXPECT_EQ(a.remaining, 0);
        ASSERT_EQ(a.rows.size(), 1u);
        EXPECT_STREQ(a.rows[0].SHOCD, "PRODA");
        EXPECT_STREQ(a.rows[0].ALLOCATED, "00015");
        EXPECT_EQ(Quantities("00210102"), (Rows{{"00015", "00000", "0"}, c.after}));
        // R2 has the smallest load and would come first in a row-by-row walk; untouched, it shows
        // that the exact match took precedence.
        EXPECT_EQ(Quantities("00110102"), (Rows{{"00006", "00000", "0"}}));
    }
}

TEST_F(StockDatabaseTest, PieceAllocationFillsTheRequestRowByRowAndSaysWhatIsMissing) {
    struct Case {
        std::vector<std::string> loaded;
        int count, remaining;
        Rows after;
    };
    // A request for 30 against 10 and 25 takes 10, then 20 of the 25; against 10 alone it takes 10
    // and leaves 20 open.
    const Case cases[] = {
        {{"00010", "00025"}, 2, 0, {{"00010", "00010", "2"}, {"00025", "00020", "2"}}},
        {{"00010"}, 1, 20, {{"00010", "00010", "2"}}},
    };
    for (const Case& c : cases) {
        fixture.Exec("DELETE FROM zaikokanri; DELETE FROM tanakanri");
        // Only the first location has a row here, yet the stock in 00110102 is allocated as well:
        // the aisle must be known, not the single location.
        AddLocation("00110101", "1");
        for (size_t i = 0; i < c.loaded.size(); ++i)
            AddStock("0011010" + std::to_string(i + 1), "PAL00" + std::to_string(i + 1), "PRODA", c.loaded[i], "00000",
                     "0");
        Allocation a = Allocate(0, "000000030", 1);
        EXPECT_TRUE(a.found);
        EXPECT_EQ(a.count, c.count);
        EXPECT_EQ(a.remaining, c.remaining);
        EXPECT_EQ(fixture.Query("SELECT SEKISAISU, HIKIATESU, HIKIATEINFO FROM zaikokanri ORDER BY LOCATION"), c.after);
    }
}

TEST_F(StockDatabaseTest, StockOutsideTheKnownAislesOrTheGroupIsNeverAllocated) {
    AddLocation("00110101", "1");
    AddStock("00110101", "PAL001", "PRODA", "00010", "00000", "0");
    AddStock("00310101", "PAL002", "PRODA", "00015", "00000", "0");  // aisle 003 has no locations
    AddStock("10110101", "PAL003", "PRODA", "00015", "00000", "0");  // group 1
    // Either 15 outside would match the request exactly, so taking 10 and reporting 5 open proves
    // that they were filtered out first.
    Allocation a = Allocate(0, "000000015", 1);
    EXPECT_TRUE(a.found);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.remaining, 5);
    ASSERT_EQ(a.rows.size(), 1u);
    EXPECT_STREQ(a.rows[0].LOCATION, "00110101");
    EXPECT_EQ(Quantities("00310101"), (Rows{{"00015", "00000", "0"}}));
    EXPECT_EQ(Quantities("10110101"), (Rows{{"00015", "00000", "0"}}));
    a = Allocate(12, "000000005", 1);
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.count, 0);
}

TEST_F(StockDatabaseTest, AnAllocationThatFailsPartWayLeavesEveryRowAsItWas) {
    AllocationFixture();
    // The second row to be marked refuses the change.
    fixture.Exec("CREATE TRIGGER refuse BEFORE UPDATE ON zaikokanri WHEN OLD.LOCATION = '00110101'"
                 " BEGIN SELECT RAISE(ABORT, 'row locked'); END");
    Allocation a = Allocate(0, "000000015", 1);
    EXPECT_FALSE(a.found);
    EXPECT_EQ(a.count, 0);
    EXPECT_TRUE(a.rows.empty());
    EXPECT_NE(std::string(db.GetLastError()).find("row locked"), std::string::npos);
    // R2 had its 6 booked before the failure; 00000 here shows the whole allocation was undone
    // together.
    EXPECT_EQ(Quantities("00110102"), (Rows{{"00006", "00000", "0"}}));
    EXPECT_EQ(Quantities("00110101"), (Rows{{"00020", "00008", "2"}}));
}

TEST_F(StockDatabaseTest, FindExactStockAnswersTheOldestMatchingRowOrZeros) {
    AddStock("00110101", "PAL001", "PRODA", "00015", "00000", "0", "20240302");
    AddStock("00120101", "PAL002", "PRODA", "00020", "00005", "2", "20240301");
    AddStock("00120102", "PAL003", "PRODA", "00015", "00000", "0", "20240303");
    const std::string denno(13, ' ');
    CString location, pallet;
    ASSERT_TRUE(db.FindExactStock("0", "PRODA", "  ", denno.c_str(), "  ", "  ", "00015", location, pallet, 0));
    EXPECT_EQ(std::string(location) + "/" + std::string(pallet), "00110101/PAL001");
    // Mode 1 also counts partly allocated rows by their free quantity: 20 - 5 = 15 makes PAL002,
    // the oldest arrival, the answer.
    ASSERT_TRUE(db.FindExactStock("0", "PRODA", "  ", denno.c_str(), "  ", "  ", "00015", location, pallet, 1));
    EXPECT_EQ(std::string(location) + "/" + std::string(pallet), "00120101/PAL002");
    // No location of group 1 holds the product, and the zeros replace the codes left from the call
    // before.
    EXPECT_FALSE(db.FindExactStock("1", "PRODA", "  ", denno.c_str(), "  ", "  ", "00015", location, pallet, 1));
    EXPECT_EQ(std::string(location) + "/" + std::string(pallet), "00000000/00000000");
}

// ---- Consumption --------------------------------------------------------------------------------

TEST_F(StockDatabaseTest, ConsumeAllocationTakesThePicksFromBothQuantitiesAndFreesAnEmptiedAllocation) {
    struct Case {
        const char *loaded, *allocated, *quantity;
        std::vector<std::string> after;
    };
    // The pick comes off both quantities: 17 - 5 = 12 and 5 - 5 = 0, which sets the state to 0.
    // With 2 - 5 = -3 the state stays 2, as it is cleared when the allocation comes to exactly
    // zero. Negative results keep five places, sign included, as in -0003.
    const Case cases[] = {
        {"00017", "00005", "5", {"00012", "00000", "0"}},
        {"00017", "00002", "5", {"00012", "-0003", "2"}},
        {"00002", "00003", "3", {"-0001", "00000", "0"}},
    };
    // The 32-character key is the product code padded to 13, then 2, 13 and 4 blanks for the
    // fields that follow it.
    const std::string key = "PRODA" + std::string(8, ' ') + "  " + std::string(13, ' ') + "    ";
    ASSERT_EQ(key.size(), 32u);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + "/" + c.allocated + " - " + c.quantity);
        fixture.Exec("DELETE FROM zaikokanri");
        AddStock("00110101", "PAL001", "PRODA        ", c.loaded, c.allocated, "2");
        // Same location, pallet and quantities under another code, so only the product part of the
        // key keeps this row out.
        AddStock("00110101", "PAL001", "PRODB        ", c.loaded, c.allocated, "2");
        ASSERT_TRUE(db.ConsumeAllocation(key.c_str(), "00110101", "PAL001", c.quantity, ""));
        EXPECT_EQ(Quantities("00110101"), (Rows{c.after, {c.loaded, c.allocated, "2"}}));
    }
}

// Rows of a received pallet keep the code without its trailing blanks; the host's key pads it to
// 13 places. A key that matches no row is refused and named.
TEST_F(StockDatabaseTest, ConsumeAllocationFindsTheRowsOfShortAndFullLengthCodes) {
    for (const std::string code : {"PRODA", "PRODUCT000002"}) {
        SCOPED_TRACE(code);
        fixture.Exec("DELETE FROM zaikokanri");
        ASSERT_TRUE(db.StorePalletProducts("00110101", PalletEntry("PAL001", {{code, "00000002"}}).c_str()));
        std::string key = code;
        // PRODA gets eight blanks, PRODUCT000002 already fills the 13 places, and 19 more blanks
        // make both keys 32 long.
        key.resize(13, ' ');
        key += std::string(19, ' ');
        ASSERT_TRUE(db.ConsumeAllocation(key.c_str(), "00110101", "PAL001", "3", ""));
        // Nothing was allocated, so 2 - 3 = -1 and 0 - 3 = -3 are stored as they come, and the
        // state keeps its 0.
        EXPECT_EQ(Quantities("00110101"), (Rows{{"-0001", "-0003", "0"}}));
    }
    const std::string other = "PRODC" + std::string(8 + 19, ' ');
    EXPECT_FALSE(db.ConsumeAllocation(other.c_str(), "00110101", "PAL001", "1", ""));
    EXPECT_NE(std::string(db.GetLastError().c_str()).find("PRODC"), std::string::npos) << db.GetLastError().c_str();
    EXPECT_EQ(Quantities("00110101"), (Rows{{"-0001", "-0003", "0"}}));
}

TEST_F(StockDatabaseTest, AConsumptionThatFailsPartWayLeavesTheRowAsItWas) {
    const std::string key = "PRODA" + std::string(8, ' ') + "  " + std::string(13, ' ') + "    ";
    AddStock("00110101", "PAL001", "PRODA        ", "00017", "00005", "2");
    // Fires only on updates that name HIKIATEINFO. The pick of 5 uses up the 5 allocated, so the
    // state has to be cleared and the refusal is reached.
    fixture.Exec("CREATE TRIGGER refuse BEFORE UPDATE OF HIKIATEINFO ON zaikokanri"
                 " BEGIN SELECT RAISE(ABORT, 'row locked'); END");
    EXPECT_FALSE(db.ConsumeAllocation(key.c_str(), "00110101", "PAL001", "5", ""));
    // Had the quantities been kept, this would read 00012 and 00000 beside a state still at 2.
    EXPECT_EQ(Quantities("00110101"), (Rows{{"00017", "00005", "2"}}));
}

// A statement that fails where nothing catches its error shows the error to the planner; the
// operations that only answer a failure show nothing. The run goes on either way.
TEST_F(StockDatabaseTest, ADatabaseErrorIsShownInABoxUnlessTheOperationOnlyAnswersIt) {
    const std::string key = "PRODA" + std::string(8, ' ') + "  " + std::string(13, ' ') + "    ";
    struct Case {
        const char* name;
        const char* refusal;  // the trigger's event and table
        // Answers true on success, so the same call can be checked under the trigger and again
        // after it is dropped.
        std::function<bool(CStockDatabase&)> run;
        bool shown;
    };
    const Case cases[] = {
        {"ChangeLocationState", "UPDATE ON tanakanri", [](CStockDatabase& d) { return d.ChangeLocationState("00110101", "", 0); }, true},
        {"StorePalletProducts", "INSERT ON zaikokanri",
         [](CStockDatabase& d) { return d.StorePalletProducts("00110102", PalletEntry("PAL002", {{"PRODB", "00000002"}}).c_str()); }, true},
        {"InitLocations", "INSERT ON tanakanri", [](CStockDatabase& d) { return d.InitLocations(0, 2, 0, 1, 1); }, true},
        {"ReserveEmptyLocation", "UPDATE ON tanakanri",
         [](CStockDatabase& d) {
             CString location;
             d.ReserveEmptyLocation(location, 0);
             return !location.IsEmpty();
         },
         true},
        {"RefreshFreeCounts emptying", "DELETE ON wk_sorttana", [](CStockDatabase& d) { return d.RefreshFreeCounts(); }, true},
        {"RefreshFreeCounts filling", "INSERT ON wk_sorttana", [](CStockDatabase& d) { return d.RefreshFreeCounts(); }, false},
        {"MarkLocationStored", "UPDATE ON tanakanri", [](CStockDatabase& d) { return d.MarkLocationStored("00110101") != 0; }, false},
        {"ConsumeAllocation", "UPDATE ON zaikokanri",
         [&key](CStockDatabase& d) { return d.ConsumeAllocation(key.c_str(), "00110101", "PAL001", "5", ""); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case keeps the boxes of one case out of the next one's count.
        CHeadlessUiHost ui;
        ScopedUiHost scope(ui);
        fixture.Exec("DELETE FROM tanakanri; DELETE FROM zaikokanri; DELETE FROM wk_sorttana");
        AddLocation("00110101", "0");
        AddStock("00110101", "PAL001", "PRODA        ", "00017", "00005", "2");
        // SQLite triggers fire once per affected row, so emptying the work table is refused only
        // if it holds one. Table names ignore case, so this is WK_SORTTANA.
        fixture.Exec("INSERT INTO wk_sorttana (tana, akinum) VALUES ('001', 1)");
        fixture.Exec(std::string("CREATE TRIGGER refuse BEFORE ") + c.refusal + " BEGIN SELECT RAISE(ABORT, 'store refused'); END");
        EXPECT_FALSE(c.run(db));
        // Dropped before the checks, so that leaving the case early does not carry the refusal
        // into the next one.
        fixture.Exec("DROP TRIGGER refuse");
        EXPECT_NE(std::string(db.GetLastError().c_str()).find("store refused"), std::string::npos) << db.GetLastError().c_str();
        if (!c.shown) {
            EXPECT_TRUE(ui.MessageBoxes().empty());
            continue;
        }
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_NE(std::string(ui.MessageBoxes().front().text.c_str()).find("store refused"), std::string::npos);
        // The refused statement changed nothing: the next one goes through.
        EXPECT_TRUE(c.run(db));
        EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    }
}
