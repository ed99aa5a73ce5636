// The double-fork crane's cell choice: the searches of the double rack and their exchange-shelf
// permission, the nearest exchange shelf, the storing location a pallet brings, the cells of a
// job's two forks, and the cycle messages built from a job.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BrelCraneTestSupport.h"
#include "core/Message.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Cell = std::array<int, 3>;

class BrelCellChoiceTest : public BrelCraneTest {
protected:
    // The input logic and the reassign option chosen on the layout page, which is then applied.
    void ChooseOnPage(int logic, int reassign) {
        ASSERT_EQ(brel->EditProperties(), 1);
        CGeneralDialog* sheet = brel->GetPropertySheet();
        CGeneralDialogPage4& page = sheet->m_parameterPage;
        int set = 0;
        for (int i = 0; i < int(std::size(page.m_strSelectTitle)); ++i) {
            if (page.m_strSelectTitle[i] == "自动入库逻辑") page.m_nSelect[i] = logic, ++set;
            if (page.m_strSelectTitle[i] == "再分配位置") page.m_nSelect[i] = reassign, ++set;
        }
        ASSERT_EQ(set, 2);
        ASSERT_EQ(sheet->OnApplyButton(), 1);
        ASSERT_EQ(brel->GetStorageOrder(), logic);
        ASSERT_EQ(brel->GetReassignLocation(), reassign);
        brel->DestroyProperties();
    }
    void ClearStatuses() {
        for (int bank = 1; bank <= brel->GetBankCount(); ++bank)
            for (int bay = 1; bay <= brel->GetBayCount(); ++bay)
                for (int level = 1; level <= brel->GetLevelCount(); ++level) SetStatus({bank, bay, level}, 0);
    }
    // The storing search from the given cell; {0, 0, 0} when it finds nothing.
    Cell Destination(Cell from = {0, 0, 0}) {
        if (!brel->GetCraneDestination(&from[0], &from[1], &from[2])) return {0, 0, 0};
        return from;
    }
    int Status(Cell c) { return brel->GetCellStatus(c[0], c[1], c[2]); }
    void SetStatus(Cell c, int status) { brel->SetCellStatus(c[0], c[1], c[2], status); }
};

Cell StoringCell(const CMessage& m, const char* suffix = "") {
    return {m.GetInt(CString("m_nBank") + suffix), m.GetInt(CString("m_nBay") + suffix),
            m.GetInt(CString("m_nLevel") + suffix)};
}
Cell RetrievalCell(const CMessage& m, const char* suffix = "") {
    return {m.GetInt(CString("m_nCraneBankDestination") + suffix), m.GetInt(CString("m_nCraneBayDestination") + suffix),
            m.GetInt(CString("m_nCraneLevelDestination") + suffix)};
}

std::unique_ptr<CMessage> StoringJob(Cell c, int mode = 4) {
    auto job = std::make_unique<CMessage>();
    job->SetInt("m_nMessageType", 2);
    job->SetInt("m_nNyuSyukoMode", mode);
    job->SetInt("m_nBank", c[0]), job->SetInt("m_nBay", c[1]), job->SetInt("m_nLevel", c[2]);
    return job;
}

}  // namespace

// ---- Searches -------------------------------------------------------------------------------------

TEST_F(BrelCellChoiceTest, TheSearchesOfEachLogicTryTheBackBanksFirst) {
    struct Case {
        int logic;
        Cell from;
        std::vector<Cell> firstFound;  // one after the other, each found cell then filled
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {{3, 1, 1}, {3, 2, 1}, {3, 3, 1}}},
        {1, {0, 0, 0}, {{3, 1, 1}, {4, 1, 1}, {3, 2, 1}, {4, 2, 1}}},
        {2, {0, 0, 0}, {{3, 1, 1}, {3, 1, 2}, {3, 1, 3}, {3, 2, 1}}},
        {3, {0, 0, 0}, {{3, 1, 1}, {4, 1, 1}, {3, 1, 2}}},
        {0, {1, 0, 0}, {{3, 1, 1}, {3, 2, 1}}},    // bank index 1 is bank 3
        {1, {1, 0, 0}, {{3, 1, 1}, {4, 1, 1}}},    // two passes: banks 3 and 4
        {0, {2, 4, 2}, {{2, 4, 2}}},              // a given cell is tried as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logic);
        Layout(1, 5, 3);
        ChooseOnPage(c.logic, 1);
        int n = 0;
        for (const Cell& want : c.firstFound) {
            const Cell found = Destination(c.from);
            ASSERT_EQ(found, want) << "search " << n;
            StoreOn(("P" + std::to_string(n++)).c_str(), found);
        }
        brel->DeleteStoredLoads();
    }
}

TEST_F(BrelCellChoiceTest, FrontBanksAreUsedOnlyWhenTheBackBanksAreFullAndARestrictedSearchStaysBehind) {
    Layout(1, 5, 3);
    ChooseOnPage(1, 1);
    for (int i = 0; i < 30; ++i) {
        const Cell found = Destination();
        ASSERT_TRUE(found[0] == 3 || found[0] == 4) << i;
        StoreOn(("B" + std::to_string(i)).c_str(), found);
    }
    EXPECT_EQ(Destination(), (Cell{1, 1, 1}));
    // Restricted to bank index 1: banks 3 and 4 are full, the empty bank 1 is not searched.
    EXPECT_EQ(Destination({1, 0, 0}), (Cell{0, 0, 0}));
    ChooseOnPage(0, 1);
    EXPECT_EQ(Destination({1, 0, 0}), (Cell{0, 0, 0}));
    EXPECT_EQ(Destination({3, 0, 0}), (Cell{1, 1, 1}));  // bank index 3 is bank 1

    // The retrieval search follows the retrieval logic (0: back banks first).
    brel->DeleteStoredLoads();
    StoreOn("FRONT", {1, 1, 1});
    StoreOn("BACK", {4, 5, 3});
    int b = 0, y = 0, l = 0;
    ASSERT_TRUE(brel->FindRetrievalCell(&b, &y, &l));
    EXPECT_EQ((Cell{b, y, l}), (Cell{4, 5, 3}));

    // A logic value of no search searches as logic 0.
    brel->SetStorageOrder(9);
    EXPECT_EQ(Destination(), (Cell{3, 1, 1}));

    // Without the double rack the crane's own search answers.
    brel->DeleteStoredLoads();
    Layout(0, 5, 3);
    EXPECT_EQ(Destination(), (Cell{1, 1, 1}));
}

TEST_F(BrelCellChoiceTest, AnExchangeShelfIsFoundOnlyOnceThePermissionIsGiven) {
    Layout(1, 5, 3);
    ChooseOnPage(0, 1);
    SetStatus({3, 1, 1}, 0x08);
    EXPECT_EQ(Destination(), (Cell{3, 2, 1}));
    EXPECT_EQ(brel->GetUseExchangeShelf(), 0);

    EXPECT_TRUE(brel->HasUsableExchangeShelf());
    EXPECT_EQ(brel->GetUseExchangeShelf(), 1);
    EXPECT_EQ(Destination(), (Cell{3, 1, 1}));
    EXPECT_EQ(brel->GetUseExchangeShelf(), 0);  // one search only
    EXPECT_EQ(Destination(), (Cell{3, 2, 1}));

    // A failed search keeps the permission.
    brel->SetUseExchangeShelf(1);
    EXPECT_EQ(Destination({0, 9, 0}), (Cell{0, 0, 0}));
    EXPECT_EQ(brel->GetUseExchangeShelf(), 1);

    // An empty shelf behind an occupied front cell cannot be used.
    brel->SetUseExchangeShelf(0);
    StoreOn("FRONT", {1, 1, 1});
    EXPECT_FALSE(brel->HasUsableExchangeShelf());
    EXPECT_EQ(brel->GetUseExchangeShelf(), 0);
    SetStatus({2, 5, 3}, 0x08);  // a front shelf is always reachable
    EXPECT_TRUE(brel->HasUsableExchangeShelf());
}

TEST_F(BrelCellChoiceTest, TheRandomSearchTakesALoneCandidateWhateverTheDraw) {
    Layout(0, 5, 3);
    ChooseOnPage(4, 1);
    for (const Cell lone : {Cell{1, 1, 2}, Cell{2, 3, 2}}) {
        for (int bank = 1; bank <= 2; ++bank)
            for (int bay = 1; bay <= 5; ++bay)
                for (int level = 1; level <= 3; ++level)
                    SetStatus({bank, bay, level}, Cell{bank, bay, level} == lone ? 0x08 : 0x01);
        for (uint32_t seed : {1u, 7u, 12345u, 99999u}) {
            fw::SeedRunRandom(seed);
            brel->SetUseExchangeShelf(1);
            int b = 0, y = 0, l = 0;
            ASSERT_TRUE(brel->FindRandomCellInBanks(1, 2, 1, 5, 1, 3, b, y, l, 0)) << seed;
            EXPECT_EQ((Cell{b, y, l}), lone);
            EXPECT_EQ(brel->GetUseExchangeShelf(), 0);
        }
        // Through the dispatch: only the permission lets the shelf be drawn.
        EXPECT_EQ(Destination(), (Cell{0, 0, 0}));
        brel->SetUseExchangeShelf(1);
        EXPECT_EQ(Destination(), lone);
    }
    // No candidate: false, the permission off.
    brel->SetUseExchangeShelf(1);
    int b = 0, y = 0, l = 0;
    EXPECT_FALSE(brel->FindRandomCellInBanks(1, 2, 1, 5, 1, 3, b, y, l, 1));
    EXPECT_EQ(brel->GetUseExchangeShelf(), 0);

    // The rack's first cell is never drawn: alone it is no candidate, beside another it is passed over.
    ClearStatuses();
    for (int bank = 1; bank <= 2; ++bank)
        for (int bay = 1; bay <= 5; ++bay)
            for (int level = 1; level <= 3; ++level) SetStatus({bank, bay, level}, 0x01);
    SetStatus({1, 1, 1}, 0x08);
    for (uint32_t seed : {1u, 7u, 12345u}) {
        fw::SeedRunRandom(seed);
        brel->SetUseExchangeShelf(1);
        b = y = l = 0;
        EXPECT_FALSE(brel->FindRandomCellInBanks(1, 2, 1, 5, 1, 3, b, y, l, 0)) << seed;
        EXPECT_EQ(brel->GetUseExchangeShelf(), 0);
    }
    brel->SetUseExchangeShelf(1);
    EXPECT_EQ(Destination(), (Cell{0, 0, 0}));
    SetStatus({2, 4, 1}, 0x08);
    for (uint32_t seed : {1u, 7u, 12345u, 99999u}) {
        fw::SeedRunRandom(seed);
        brel->SetUseExchangeShelf(1);
        EXPECT_EQ(Destination(), (Cell{2, 4, 1})) << seed;
    }
}

// ---- Nearest exchange shelf and front cells --------------------------------------------------------

TEST_F(BrelCellChoiceTest, TheNearestShelfAndTheFrontCellChecks) {
    struct Case {
        const char* what;
        std::vector<Cell> shelves;
        std::vector<Cell> pallets;
        Cell target;
        bool found;
        Cell shelf;
    };
    const Case cases[] = {
        {"same distance: the higher cell index", {{1, 1, 2}, {1, 3, 2}}, {}, {3, 2, 2}, true, {3, 3, 2}},
        {"bank 1 before a bank-4 target is at distance 0, taken first", {{1, 2, 2}}, {}, {4, 2, 2}, true, {3, 2, 2}},
        {"distance 0 is not taken once something was found", {{1, 1, 1}, {1, 3, 2}}, {}, {4, 3, 2}, true,
         {3, 1, 1}},
        {"a near shelf with an occupied front shuts out a farther one", {{1, 2, 1}, {1, 5, 2}}, {{1, 2, 1}},
         {3, 2, 2}, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout(1, 5, 2);
        int n = 0;
        for (const Cell& p : c.pallets) StoreOn(("S" + std::to_string(n++)).c_str(), p);
        for (const Cell& s : c.shelves) SetStatus(s, 0x08);
        brel->SetTarget1(c.target[0], c.target[1], c.target[2]);
        int b = -1, y = -1, l = -1;
        EXPECT_EQ(brel->FindNearestExchangeShelf1(b, y, l), c.found);
        EXPECT_EQ((Cell{b, y, l}), c.shelf);
        brel->DeleteStoredLoads();
        ClearStatuses();
    }

    // A bank-2 target needs nothing moved: the shelf check stays as it was.
    Layout(1, 5, 2);
    brel->SetShelfCheck(2);
    EXPECT_FALSE(brel->SetTarget1(2, 3, 1));
    EXPECT_EQ(brel->GetShelfCheck(), 2);
    // A relocation move (type 9) of fork 1 looks for no shelf, even behind an occupied front cell.
    StoreOn("FRONT", {2, 3, 1});
    SetStatus({1, 1, 1}, 0x08);
    CMessage move;
    move.SetInt("m_nMessageType", 9);
    brel->MarkRelocations(move);  // records the fork's type
    EXPECT_EQ(brel->CheckFrontCell1(2, 3, 1), 0);
    EXPECT_EQ(Status({1, 1, 1}), 0x08);
}

// ---- Storing location of a pallet -------------------------------------------------------------------

TEST_F(BrelCellChoiceTest, APalletsStoringLocationIsCheckedByTheForkPhases) {
    struct Case {
        const char* what;
        int reassign;
        int phase1, phase2;
        Cell location;
        bool occupied;
        int status;
        bool stored;
        Cell after;  // the pallet's location afterwards
    };
    const Case cases[] = {
        {"occupied, reassign on: bank 2 searched", 1, 6, 0, {2, 5, 3}, true, 0, true, {2, 1, 1}},
        {"occupied, reassign off: refused", 0, 6, 0, {2, 5, 3}, true, 0, false, {2, 5, 3}},
        {"outside the rack: refused", 1, 6, 0, {2, 6, 3}, false, 0, false, {2, 6, 3}},
        {"disabled cell, reassign off: refused", 0, 6, 0, {2, 5, 3}, false, 0x01, false, {2, 5, 3}},
        {"an exchange shelf is accepted", 0, 6, 0, {2, 5, 3}, false, 0x08, true, {2, 5, 3}},
        {"a move within the rack looks at the load only", 0, 15, 0, {2, 5, 3}, false, 0x01, true, {2, 5, 3}},
        {"both phases 0: the location is used untested", 0, 0, 0, {2, 5, 3}, false, 0x03, true, {2, 5, 3}},
        {"bay and level open: searched in the bank", 0, 6, 0, {2, 0, 0}, false, 0, true, {2, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout(0, 5, 3);
        ChooseOnPage(0, c.reassign);
        ClearStatuses();
        if (c.occupied) StoreOn("HELD", c.location);
        SetStatus(c.location, c.status);
        brel->SetJobState(c.phase1);
        brel->SetJobState2(c.phase2);
        CGLPallet* pallet = AddPalletToDocument(doc, "NEW", c.location[0], c.location[1], c.location[2]);
        const int before = Count("NEW Not Add Element. ");
        EXPECT_EQ(brel->ResolveStoringLocation(pallet), c.stored);
        EXPECT_EQ((Cell{pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()}), c.after);
        const bool refused = !c.stored && (c.location[1] > 5 || !c.reassign);
        EXPECT_EQ(Count("NEW Not Add Element. ") - before, refused ? 1 : 0);
        if (refused) { EXPECT_EQ(LevelAndKindOf("NEW Not Add Element. "), "E,ADD_ELEMENT"); }  // level 1, type 2
        brel->SetJobState(0), brel->SetJobState2(0);
        brel->DeleteStoredLoads();
        doc.RemoveElement(pallet, 0);
    }
}

// ---- Storing cells of a job ----------------------------------------------------------------------------

TEST_F(BrelCellChoiceTest, StoringCellsOfAJob) {
    Layout(1, 5, 3);
    ChooseOnPage(0, 0);
    // A single job: the requested cell, its choice reservation released again.
    auto single = StoringJob({1, 2, 1});
    EXPECT_TRUE(brel->ChooseStoringCells(*single));
    EXPECT_EQ(StoringCell(*single), (Cell{1, 2, 1}));
    EXPECT_EQ(Status({1, 2, 1}), 0);

    // Fork 1 reserves its cell, fork 2 reserves nothing.
    auto pair = StoringJob({1, 3, 1}, 8);
    pair->SetInt("m_nMessageType2", 2);
    int b = 1, y = 3, l = 1;
    EXPECT_TRUE(brel->ChooseStoringCell1(b, y, l, *pair));
    EXPECT_EQ(Status({1, 3, 1}), 0x02);
    b = 2, y = 3, l = 1;
    EXPECT_TRUE(brel->ChooseStoringCell2(b, y, l, *pair));
    EXPECT_EQ(StoringCell(*pair, "2"), (Cell{2, 3, 1}));
    EXPECT_EQ(Status({2, 3, 1}), 0);
    SetStatus({1, 3, 1}, 0);

    // A double job whose fork 2 finds nothing: fork 1's cell is left unreserved and its keys as
    // before (fork 2's cell is disabled and the reassign option is off).
    SetStatus({2, 4, 1}, 0x01);
    auto failing = StoringJob({1, 4, 1}, 8);
    failing->SetInt("m_nMessageType2", 2);
    failing->SetInt("m_nBank2", 2), failing->SetInt("m_nBay2", 4), failing->SetInt("m_nLevel2", 1);
    EXPECT_FALSE(brel->ChooseStoringCells(*failing));
    EXPECT_EQ(Status({1, 4, 1}), 0);
    EXPECT_EQ(StoringCell(*failing), (Cell{1, 4, 1}));

    // A back cell behind an occupied front cell: no shelf, so the requested cell itself with an
    // exchange move.
    StoreOn("FRONT", {1, 5, 1});
    auto behind = StoringJob({3, 5, 1});
    b = 3, y = 5, l = 1;
    EXPECT_TRUE(brel->ChooseStoringCell1(b, y, l, *behind));
    EXPECT_EQ(StoringCell(*behind), (Cell{3, 5, 1}));
    EXPECT_TRUE(behind->GetBool("m_bEscape"));
    SetStatus({3, 5, 1}, 0);

    // A requested cell held only for a retrieval is refused by the last step.
    SetStatus({3, 5, 2}, 0x04);
    StoreOn("FRONT2", {1, 5, 2});
    auto held = StoringJob({3, 5, 2});
    b = 3, y = 5, l = 2;
    EXPECT_FALSE(brel->ChooseStoringCell1(b, y, l, *held));
    EXPECT_FALSE(held->GetBool("m_bEscape"));
    EXPECT_EQ(Status({3, 5, 2}), 0x04);
}

TEST_F(BrelCellChoiceTest, WithReassignOnTheWholeRackIsSearchedAndTheLastStepTestsNoCell) {
    Layout(1, 2, 1);
    ChooseOnPage(0, 1);
    // The requested cell is taken and so is the back cell behind it: the whole rack gives the
    // back cell of bay 2.
    StoreOn("FRONT", {1, 1, 1});
    StoreOn("BACK", {3, 1, 1});
    auto job = StoringJob({1, 1, 1});
    int b = 1, y = 1, l = 1;
    EXPECT_TRUE(brel->ChooseStoringCell1(b, y, l, *job));
    EXPECT_EQ(StoringCell(*job), (Cell{3, 2, 1}));
    SetStatus({3, 2, 1}, 0);
    // Every other cell full: the whole-rack search fails and the last step tests (0, 0, 0).
    for (Cell c : {Cell{3, 2, 1}, Cell{4, 1, 1}, Cell{4, 2, 1}, Cell{1, 2, 1}, Cell{2, 1, 1}, Cell{2, 2, 1}})
        StoreOn(("X" + std::to_string(c[0]) + std::to_string(c[1])).c_str(), c);
    auto full = StoringJob({1, 1, 1});
    b = 1, y = 1, l = 1;
    EXPECT_FALSE(brel->ChooseStoringCell1(b, y, l, *full));
    EXPECT_EQ((Cell{b, y, l}), (Cell{0, 0, 0}));
    EXPECT_FALSE(full->GetBool("m_bEscape"));
    EXPECT_EQ(StoringCell(*full), (Cell{1, 1, 1}));
}

// ---- Retrieval cells of a job -----------------------------------------------------------------------

TEST_F(BrelCellChoiceTest, RetrievalCellsOfAJob) {
    Layout(1, 5, 3);
    CGLIOSection2* section = AddSection("IOSECTION_00001", 1);
    section->SetZ(-3.25f);
    StoreOn("ONE", {1, 2, 1});
    // A double retrieval with one stored pallet is not ready.
    auto pair = std::make_unique<CMessage>();
    pair->SetInt("m_nMessageType", 3), pair->SetInt("m_nMessageType2", 3);
    pair->SetInt("m_nNyuSyukoMode", 7);
    EXPECT_FALSE(brel->ChooseRetrievalCells(pair));
    ASSERT_NE(pair, nullptr);

    // A ready single retrieval: its cell written, its "ZDisplacement" the section's z.
    auto job = std::make_unique<CMessage>();
    job->SetInt("m_nMessageType", 3), job->SetInt("m_nNyuSyukoMode", 3);
    job->SetString("m_strBarcode", "UNKOWN");
    EXPECT_TRUE(brel->ChooseRetrievalCells(job));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(RetrievalCell(*job), (Cell{1, 2, 1}));
    EXPECT_FLOAT_EQ(float(job->GetFloat("ZDisplacement")), -3.25f);
    EXPECT_EQ(Status({1, 2, 1}), 0);

    // Two pallets: each fork its own.
    StoreOn("TWO", {3, 4, 2});
    EXPECT_TRUE(brel->ChooseRetrievalCells(pair));
    ASSERT_NE(pair, nullptr);
    const Cell first = RetrievalCell(*pair), second = RetrievalCell(*pair, "2");
    EXPECT_NE(first, second);
    EXPECT_EQ(Status(first) | Status(second), 0);
}

TEST_F(BrelCellChoiceTest, Fork1NeverTakesAPickedPalletBehindAnOccupiedFrontCell) {
    Layout(1, 5, 3);
    AddSection("IOSECTION_00001", 1);
    StoreOn("FRONT", {1, 2, 1});
    StoreOn("BLOCKED", {3, 2, 1});
    StoreOn("OPEN", {3, 4, 1});  // bank 3 is the fullest: one of its two pallets is picked
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        fw::SeedRunRandom(seed);
        auto job = std::make_unique<CMessage>();
        job->SetInt("m_nMessageType", 3);
        int b = 0, y = 0, l = 0;
        ASSERT_TRUE(brel->FindShippingPallet1(b, y, l, job, 0));
        const Cell c{b, y, l};
        // The blocked pallet gives way to the first pallet of the rack that can be taken at once.
        ASSERT_TRUE(c == (Cell{1, 2, 1}) || c == (Cell{3, 4, 1})) << c[0] << c[1] << c[2];
        seen.insert(std::to_string(c[0]));
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(BrelCellChoiceTest, ARetrievalWhosePalletCannotBeFoundIsAbandonedAndLeavesTheJobList) {
    struct Case {
        const char* what;
        Cell cell;
        const char* barcode;
        const char* text;
    };
    const Case cases[] = {
        {"outside the rack", {1, 9, 1}, "", "MULTI_CRANE_00001 CRANE_ERROR at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"},
        {"unknown barcode", {0, 0, 0}, "B7",
         "MULTI_CRANE_00001 No Shipping Pallet  -barcode-B7at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"},
    };
    Layout(1, 5, 3);
    AddSection("IOSECTION_00001", 1);
    StoreOn("ONE", {1, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto job = std::make_unique<CMessage>();
        job->SetInt("m_nMessageType", 3), job->SetInt("m_nNyuSyukoMode", 3);
        job->SetInt("m_nCraneBankDestination", c.cell[0]);
        job->SetInt("m_nCraneBayDestination", c.cell[1]);
        job->SetInt("m_nCraneLevelDestination", c.cell[2]);
        job->SetString("m_strBarcode", c.barcode);
        CMessage* listed = job.get();
        brel->AddJob(std::move(job));
        ASSERT_EQ(brel->GetJobList().GetCount(), 1);
        std::unique_ptr<CMessage> held(listed);  // as the intake holds a job it checks
        EXPECT_FALSE(brel->ChooseRetrievalCells(held));
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(brel->GetJobList().GetCount(), 0);
        EXPECT_EQ(Count(c.text), 1);
        EXPECT_EQ(LevelAndKindOf(c.text), "S,SYSTEM_MSG");  // level 3, type 12
    }
}

// ---- Cycle messages ----------------------------------------------------------------------------------

TEST_F(BrelCellChoiceTest, CycleMessagesFromAJob) {
    Layout(1, 5, 3);
    auto storing = StoringJob({3, 2, 1});
    storing->SetFloat("m_fXDestination", 4.4f);
    storing->SetFloat("m_fXDestinationOld", 0.0f);
    storing->SetInt("SeqID", 11), storing->SetFloat("ZDisplacement", -1.5f);
    auto single = brel->CloneJobMessage(*storing);
    EXPECT_FLOAT_EQ(float(single->GetFloat("m_fXDestination")), 4.4f);
    EXPECT_EQ(single->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_EQ(single->GetInt("SeqID"), 11);
    EXPECT_FLOAT_EQ(float(single->GetFloat("ZDisplacement")), -1.5f);
    storing->SetFloat("m_fXDestinationOld", 2.2f);
    EXPECT_FLOAT_EQ(float(brel->MakeSingleJobMessage(1, 1, 1, *storing)->GetFloat("m_fXDestination")), 2.2f);
    EXPECT_EQ(StoringCell(*brel->MakeSingleJobMessage(1, 4, 2, *storing)), (Cell{1, 4, 2}));

    // Types (3, 2): a storing pair.
    CMessage mixed;
    mixed.SetInt("m_nMessageType", 3), mixed.SetInt("m_nMessageType2", 2);
    mixed.SetInt("m_nBank", 1), mixed.SetInt("m_nBank2", 2);
    mixed.SetBool("bChangeActionList", TRUE);
    mixed.SetInt("SeqID2", 22);
    auto pair = brel->CloneDoubleJobMessage(mixed);
    EXPECT_EQ(pair->GetInt("m_nNyuSyukoMode"), 8);
    EXPECT_TRUE(pair->GetBool("bChangeActionList"));
    EXPECT_EQ(pair->GetInt("m_nBank2"), 2);
    EXPECT_EQ(pair->GetInt("SeqID2"), 22);

    // The exchanged storing pair: halves traded, destinations plain, no "bChangeActionList".
    CMessage job2;
    job2.SetInt("m_nMessageType", 2), job2.SetInt("m_nMessageType2", 2);
    job2.SetFloat("m_fXDestination", 1.0f), job2.SetFloat("m_fXDestination2", 7.7f);
    job2.SetFloat("m_fXDestinationOld2", 9.9f);
    job2.SetString("m_strWorkName", "W1"), job2.SetString("m_strWorkName2", "W2");
    job2.SetInt("BatchID", 1), job2.SetInt("BatchID2", 2);
    job2.SetString("m_strPalletName", "P1"), job2.SetString("m_strPalletName2", "P2");
    job2.SetBool("bChangeActionList", TRUE);
    auto exchanged = brel->BuildExchangedPairJob(3, 1, 1, 4, 2, 2, job2);
    EXPECT_FLOAT_EQ(float(exchanged->GetFloat("m_fXDestination")), 7.7f);
    EXPECT_FLOAT_EQ(float(exchanged->GetFloat("m_fXDestination2")), 1.0f);
    EXPECT_EQ(exchanged->GetString("m_strWorkName"), "W2");
    EXPECT_EQ(exchanged->GetString("m_strWorkName2"), "W1");
    EXPECT_EQ(exchanged->GetInt("BatchID"), 2);
    EXPECT_EQ(exchanged->GetInt("BatchID2"), 1);
    EXPECT_EQ(exchanged->GetString("m_strPalletName"), "P2");
    EXPECT_EQ(StoringCell(*exchanged), (Cell{4, 2, 2}));
    EXPECT_EQ(StoringCell(*exchanged, "2"), (Cell{3, 1, 1}));
    EXPECT_EQ(exchanged->GetInt("m_nNyuSyukoMode"), 8);
    EXPECT_EQ(exchanged->GetValueObject("bChangeActionList"), nullptr);

    // The exchanged retrieval pair keeps its exit.
    CMessage out;
    out.SetInt("m_nMessageType", 3), out.SetInt("m_nMessageType2", 6);
    out.SetInt("m_nCraneExitNO", 2);
    auto swapped = brel->BuildExchangedPairJob(1, 1, 1, 2, 2, 2, out);
    EXPECT_EQ(swapped->GetInt("m_nNyuSyukoMode"), 7);
    EXPECT_EQ(swapped->GetInt("m_nCraneExitNO"), 2);
    EXPECT_EQ(swapped->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(RetrievalCell(*swapped), (Cell{2, 2, 2}));

    // The jobs themselves are unchanged.
    EXPECT_FLOAT_EQ(float(storing->GetFloat("m_fXDestination")), 4.4f);
    EXPECT_EQ(StoringCell(*storing), (Cell{3, 2, 1}));
    EXPECT_EQ(job2.GetString("m_strWorkName"), "W1");
    EXPECT_EQ(job2.GetInt("BatchID"), 1);
    EXPECT_TRUE(job2.GetBool("bChangeActionList"));
}
