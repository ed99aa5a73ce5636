// The double-fork crane at work: the intake and choice of jobs, the checks that stop the run, the
// cycles a job becomes, the action lists and the step, the shipping take-out and pick-up, the travel
// planning of the two forks and the put-down of both forks at one station.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "BrelCraneTestSupport.h"
#include "core/Message.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/StringTable.h"

namespace {

using Cell = std::array<int, 3>;

// Adds the crane layout and two readers, Actions and LastBox, to BrelCraneTest. The tests drive
// the crane at three depths: whole runs through AddJob and Run, one decision through calls such as
// TakeNextJob, or a single step after the job and arm states have been set by hand. The objects
// brel, doc and ui are not declared here but come with the support header.
class BrelWorkTest : public BrelCraneTest {
protected:
    // The base set-up comes first because Layout works on what it prepares. Many cell numbers
    // below depend on this layout: bay 10 serves as the last bay, and levels up to 3 are used. A
    // test that needs bay 11 calls Layout again itself.
    void SetUp() override {
        BrelCraneTest::SetUp();
        Layout(1, 10, 3);
    }
    // Walks the action list from head to tail and copies the codes out, so the result stays valid
    // after the list is emptied. The cast is unchecked, so the list must hold nothing but CMessage
    // objects.
    std::vector<int> Actions() {
        std::vector<int> codes;
        for (CObject* o : brel->GetActionList()) codes.push_back(static_cast<CMessage*>(o)->GetInt("m_nAction"));
        return codes;
    }
    // Gives an empty text when no box has been shown, so a comparison with an expected message
    // then fails normally instead of calling back() on an empty container.
    std::string LastBox() const { return ui.MessageBoxes().empty() ? "" : ui.MessageBoxes().back().text.str(); }
};

// Mode 4 describes one storing half. Mode 8 also sets m_nMessageType2, so that the second half is
// a storing one too. Cells and the second pallet's name are left unset; a test that depends on
// them adds them.
std::unique_ptr<CMessage> StoringJob(const char* pallet, int mode = 4) {
    auto job = std::make_unique<CMessage>();
    job->SetInt("m_nMessageType", 2);
    job->SetInt("m_nNyuSyukoMode", mode);
    job->SetString("m_strPalletName", pallet);
    if (mode == 8) job->SetInt("m_nMessageType2", 2);
    return job;
}

// The cell goes into the destination fields although the pallet is fetched from there: for a
// retrieval they name the rack cell the fork has to reach. Tests make a double retrieval of the
// result by overwriting the mode with 7 and filling the fields that end in 2.
std::unique_ptr<CMessage> RetrievalJob(const char* pallet, Cell c, int type = 3) {
    auto job = std::make_unique<CMessage>();
    job->SetInt("m_nMessageType", type);
    job->SetInt("m_nNyuSyukoMode", 3);
    job->SetString("m_strPalletName", pallet);
    job->SetString("m_strBarcode", "UNKOWN");
    job->SetInt("m_nCraneBankDestination", c[0]);
    job->SetInt("m_nCraneBayDestination", c[1]);
    job->SetInt("m_nCraneLevelDestination", c[2]);
    return job;
}

}  // namespace

// ---- Intake and choice --------------------------------------------------------------------------

TEST_F(BrelWorkTest, IntakeDropsTwoForkJobsWithoutTheDoubleForkAndRetrievalsAtTheHeadOfAnOverlongList) {
    // Nothing has switched the double fork on at this point, so the mode 8 job is refused at
    // intake and the list stays empty.
    brel->AddJob(StoringJob("PAIR", 8));
    EXPECT_EQ(brel->GetJobList().GetCount(), 0);
    EXPECT_EQ(Count(" Job Dropped (No Double Fork). Mode 8 PAIR"), 1);
    EXPECT_EQ(LevelAndKindOf(" Job Dropped (No Double Fork)"), "E,SYSTEM_MSG");

    // Storing jobs are never dropped for the length of the list.
    for (int i = 0; i < 201; ++i) brel->AddJob(StoringJob("S"));
    // With a storing job at the head nothing gives way, so the next job makes the list 202 long.
    ASSERT_EQ(brel->GetJobList().GetCount(), 201);
    brel->AddJob(StoringJob("S"));
    EXPECT_EQ(brel->GetJobList().GetCount(), 202);
    brel->DeleteAllJobLists();

    // A retrieval at the head of 201 jobs gives way to the next job.
    brel->AddJob(RetrievalJob("HEAD", {1, 1, 1}));
    for (int i = 0; i < 200; ++i) brel->AddJob(StoringJob("S"));
    brel->AddJob(StoringJob("LAST"));
    // HEAD and 200 storing jobs make 201. Adding LAST while HEAD is dropped leaves the count at
    // 201, with the first S now at the head.
    EXPECT_EQ(brel->GetJobList().GetCount(), 201);
    EXPECT_EQ(static_cast<CMessage*>(brel->GetJobList().GetHead())->GetString("m_strPalletName"), "S");
    EXPECT_EQ(Count(" Job Dropped (Work List Full). Mode 3 HEAD"), 1);
    brel->DeleteAllJobLists();
}

TEST_F(BrelWorkTest, ThePriorityModeChoosesAmongTheReadyJobs) {
    AddSection("IOSECTION_00001", 1);
    // Empty racks: a retrieval is never ready, the storing job is taken whatever the mode.
    brel->SetPriorityMode(2);
    brel->AddJob(RetrievalJob("R", {1, 2, 1}));
    brel->AddJob(StoringJob("S"));
    auto job = brel->SelectNextJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetString("m_strPalletName"), "S");
    // The retrieval was passed over, not discarded: two jobs went in, one was chosen and R still
    // waits in the list.
    EXPECT_EQ(brel->GetJobList().GetCount(), 1);
    brel->DeleteAllJobLists();

    // A pallet now stands in the cell that the retrieval names. Both jobs are therefore ready in
    // each row below, and the mode alone decides.
    StoreOn("STORED", {1, 2, 1});
    // Each row pairs a mode with the pallet name of the job it must choose. Mode 1 passes over the
    // older retrieval in favour of S; mode 3 chooses no job, written as an empty name.
    const struct {
        int mode;
        const char* first;
    } cases[] = {{0, "R"}, {1, "S"}, {2, "R"}, {3, ""}};
    for (const auto& c : cases) {
        brel->SetPriorityMode(c.mode);
        brel->AddJob(RetrievalJob("R", {1, 2, 1}));  // the older job, ready too
        brel->AddJob(StoringJob("S"));
        auto chosen = brel->SelectNextJob();
        // The choice may be null, as in mode 3, so it is turned into an empty text before the
        // comparison instead of being dereferenced.
        EXPECT_EQ(chosen ? chosen->GetString("m_strPalletName").str() : "", c.first) << c.mode;
        // Removes the job that was not chosen; otherwise it would be the oldest candidate in the
        // next row.
        brel->DeleteAllJobLists();
    }
}

// ---- Restricted movement and missing exchange shelves ------------------------------------------

TEST_F(BrelWorkTest, AStoringPairOneBehindTheOtherStopsTheRunWhenMovementIsRestricted) {
    // Needed for the job to get past intake, which drops mode 8 jobs while the double fork is off.
    brel->SetDoubleFork(1);
    brel->SetRestrictCraneMove(1);
    Start();
    auto job = StoringJob("FIRST", 8);
    job->SetString("m_strPalletName2", "SECOND");
    // The first pass writes bank 1 into the plain fields, the second writes bank 3 into the fields
    // ending in 2. Bay 5 and level 2 are shared, so the two cells lie one behind the other.
    for (const char* suffix : {"", "2"}) {
        job->SetInt(CString("m_nBank") + suffix, *suffix ? 3 : 1);
        job->SetInt(CString("m_nBay") + suffix, 5);
        job->SetInt(CString("m_nLevel") + suffix, 2);
    }
    brel->AddJob(std::move(job));
    // A result of 0 does not by itself mean failure: the double retrieval in the next test also
    // returns 0 after building its cycle. The message box, the stopped document and the empty
    // sub-job list are what identify the refusal.
    EXPECT_EQ(brel->TakeNextJob(), 0);
    EXPECT_EQ(LastBox(), "ERROR!!:入库指示有错误。");
    // The first comparison fixes the wording, this one ties it to entry 471 of the string table. A
    // change to that entry has to be matched in the literal above.
    EXPECT_EQ(LastBox(), LoadUiString(471).str());
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_TRUE(brel->GetSubJobList().IsEmpty());
}

TEST_F(BrelWorkTest, ADoubleRetrievalFromTheLastBayRunsAsOneExchangedCycle) {
    brel->SetDoubleFork(1);
    brel->SetRestrictCraneMove(1);
    AddSection("IOSECTION_00001", 1);
    StoreOn("END", {1, 10, 1});
    StoreOn("MID", {2, 5, 1});
    auto job = RetrievalJob("END", {1, 10, 1});
    // Turns the helper's single retrieval into a double one. The plain fields hold one half and
    // the fields ending in 2 hold the other, so mode, second type and second cell have to be set
    // together.
    job->SetInt("m_nNyuSyukoMode", 7);
    job->SetInt("m_nMessageType2", 3);
    job->SetString("m_strPalletName2", "MID");
    job->SetString("m_strBarcode2", "UNKOWN");
    job->SetInt("m_nCraneBankDestination2", 2);
    job->SetInt("m_nCraneBayDestination2", 5);
    job->SetInt("m_nCraneLevelDestination2", 1);
    brel->AddJob(std::move(job));
    EXPECT_EQ(brel->TakeNextJob(), 0);  // the cycle runs from the next step
    // Both end-bay values read 0 once the cycle has been built, although one of the two targets
    // lies in bay 10, the last bay.
    EXPECT_EQ(brel->GetEndBay1(), 0);
    EXPECT_EQ(brel->GetEndBay2(), 0);
    ASSERT_EQ(brel->GetSubJobList().GetCount(), 1);
    auto* cycle = static_cast<CMessage*>(brel->GetSubJobList().GetHead());
    EXPECT_EQ(cycle->GetInt("m_nNyuSyukoMode"), 7);
    // The pair built from (fork 2's target, fork 1's target): the halves traded between the forks.
    EXPECT_EQ(cycle->GetString("m_strPalletName"), "MID");
    EXPECT_EQ(cycle->GetString("m_strPalletName2"), "END");
    EXPECT_EQ((Cell{cycle->GetInt("m_nCraneBankDestination"), cycle->GetInt("m_nCraneBayDestination"),
                    cycle->GetInt("m_nCraneLevelDestination")}),
              (Cell{1, 10, 1}));
    EXPECT_EQ((Cell{cycle->GetInt("m_nCraneBankDestination2"), cycle->GetInt("m_nCraneBayDestination2"),
                    cycle->GetInt("m_nCraneLevelDestination2")}),
              (Cell{2, 5, 1}));
    EXPECT_TRUE(brel->GetJobList().IsEmpty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
    brel->DeleteAllJobLists();
}

TEST_F(BrelWorkTest, ASingleForkWithoutAnExchangeShelfStopsTheRunNamingTheLocation) {
    AddSection("IOSECTION_00001", 1);
    // Banks 2 and 4 share bay 7 and level 1, with FRONT standing before BACK. A single fork has to
    // set FRONT aside first, and no exchange shelf has been marked for that.
    StoreOn("FRONT", {2, 7, 1});
    StoreOn("BACK", {4, 7, 1});
    Start();
    brel->AddJob(RetrievalJob("BACK", {4, 7, 1}));
    EXPECT_EQ(brel->TakeNextJob(), 0);
    // The location in the text is the cell of the pallet that was asked for, 4-7-1, not that of
    // the pallet blocking it.
    EXPECT_EQ(LastBox(), "入替え棚が無い為、入出庫が出来ません。\nLocation-4-7-1");
    EXPECT_FALSE(doc.IsRunning());
    // The refused job is gone from the list as well, so restarting the run would not meet it
    // again.
    EXPECT_TRUE(brel->GetJobList().IsEmpty());
    EXPECT_TRUE(brel->GetSubJobList().IsEmpty());
}

TEST_F(BrelWorkTest, ABackPalletIsReachedThroughAnExchangeShelf) {
    CGLIOSection2* out = AddSection("IOSECTION_00001", 1);
    out->SetLength(1.2f);
    // Flagging the cell is followed by a rebuild of the shelf list, which has to see the flag. The
    // flag is set on bank 1, yet the cell reserved further down is in bank 3 of the same bay and
    // level, because the pair's back cell is used first.
    brel->SetCellFlag8(1, 9, 3, true);
    brel->RebuildExchangeShelfList();
    CGLPallet* front = StoreOn("FRONT", {2, 7, 1});
    CGLPallet* back = StoreOn("BACK", {4, 7, 1});
    Start();
    // The cells reserved as a storing target.
    auto reserved = [this] {
        // The status is a set of bits, hence the mask instead of an equality test. Cells are
        // collected by bank, then bay, then level, which gives the vector a fixed order for the
        // exact comparison.
        std::vector<Cell> cells;
        for (int bank = 1; bank <= 4; ++bank)
            for (int bay = 1; bay <= brel->GetBayCount(); ++bay)
                for (int level = 1; level <= brel->GetLevelCount(); ++level)
                    if (brel->GetCellStatus(bank, bay, level) & CGLCrane::kCellStoring)
                        cells.push_back(Cell{bank, bay, level});
        return cells;
    };
    brel->AddJob(RetrievalJob("BACK", {4, 7, 1}, 6));
    ASSERT_EQ(brel->TakeNextJob(), 1);
    // One shelf is reserved, the back cell of the pair.
    EXPECT_EQ(reserved(), (std::vector<Cell>{Cell{3, 9, 3}}));
    // The front pallet goes to the shelf first, then fork 1 takes the back pallet.
    ASSERT_EQ(brel->GetSubJobList().GetCount(), 2);
    // Head and tail are told apart here because the order matters: BACK cannot be reached until
    // FRONT has been moved.
    auto* move = static_cast<CMessage*>(brel->GetSubJobList().GetHead());
    auto* own = static_cast<CMessage*>(brel->GetSubJobList().GetTail());
    EXPECT_EQ(move->GetInt("m_nNyuSyukoMode"), 1);
    EXPECT_EQ(move->GetInt("m_nMessageType"), 9);
    // A relocation cycle carries two cells, the source in the original fields and the shelf in the
    // destination fields. The retrieval after it needs just one, in the destination fields.
    EXPECT_EQ((Cell{move->GetInt("m_nCraneBankOriginal"), move->GetInt("m_nCraneBayOriginal"),
                    move->GetInt("m_nCraneLevelOriginal")}),
              (Cell{2, 7, 1}));
    // Copied out before the run, because the sub-job list is empty afterwards and the message
    // behind move must no longer be read.
    const Cell shelf{move->GetInt("m_nCraneBankDestination"), move->GetInt("m_nCraneBayDestination"),
                     move->GetInt("m_nCraneLevelDestination")};
    EXPECT_EQ(shelf, (Cell{3, 9, 3}));
    EXPECT_EQ(own->GetInt("m_nNyuSyukoMode"), 3);
    EXPECT_EQ((Cell{own->GetInt("m_nCraneBankDestination"), own->GetInt("m_nCraneBayDestination"),
                    own->GetInt("m_nCraneLevelDestination")}),
              (Cell{4, 7, 1}));

    Run(180.0);
    // One start line per cycle: the relocation and the retrieval that follows it.
    EXPECT_EQ(Count(" Crane Start."), 2);
    EXPECT_EQ(brel->GetCellLoad(shelf[0], shelf[1], shelf[2]), front);
    EXPECT_EQ(back->GetParent(), out);
    EXPECT_EQ(brel->GetCellLoad(4, 7, 1), nullptr);
    // FRONT remains on the exchange shelf and is not carried back, so both cells of bay 7 end up
    // empty.
    EXPECT_EQ(brel->GetCellLoad(2, 7, 1), nullptr);
    EXPECT_TRUE(brel->GetSubJobList().IsEmpty());
    EXPECT_TRUE(brel->GetActionList().IsEmpty());
    // The storing reservation on the shelf has to be released once the pallet is there, or the
    // cell would go on counting as a target.
    EXPECT_TRUE(reserved().empty());
}

TEST_F(BrelWorkTest, EscapeCyclesMoveTheFrontPalletWithTheOtherFork) {
    brel->SetDoubleFork(1);
    auto job = RetrievalJob("BACK", {3, 4, 2});
    job->SetFloat("m_fZDestination", 1.5f);
    job->SetString("m_strWorkName", "W1");
    // Fork 1's half reaches its back cell while fork 1 sets the front pallet back behind it.
    CMessage& j = *job;
    j.SetInt("m_nMessageType2", 2);
    j.SetString("m_strPalletName2", "IN");
    // The arguments name the back cell (3,4,2). The front cell is two banks nearer at the same bay
    // and level, 3 - 2 = 1, which gives the original cell (1,4,2).
    auto cycle = brel->BuildEscapeCycle1(3, 4, 2, j);
    EXPECT_EQ(cycle->GetInt("m_nNyuSyukoMode"), 5);
    EXPECT_EQ(cycle->GetInt("m_nMessageType"), 9);
    EXPECT_EQ((Cell{cycle->GetInt("m_nCraneBankOriginal"), cycle->GetInt("m_nCraneBayOriginal"),
                    cycle->GetInt("m_nCraneLevelOriginal")}),
              (Cell{1, 4, 2}));
    EXPECT_EQ((Cell{cycle->GetInt("m_nCraneBankDestination"), cycle->GetInt("m_nCraneBayDestination"),
                    cycle->GetInt("m_nCraneLevelDestination")}),
              (Cell{3, 4, 2}));
    // The travel coordinate is the bay number times the cell length, here four cell lengths. The
    // height is the base of level 2 less the crane's own base height, while the depth of 1.5 is
    // copied from the job.
    EXPECT_FLOAT_EQ(float(cycle->GetFloat("m_fXDestination")), 4 * brel->GetRackCellLength());
    EXPECT_FLOAT_EQ(float(cycle->GetFloat("m_fYDestination")), brel->GetLevelBase(2) - brel->GetCraneBaseHeight());
    EXPECT_FLOAT_EQ(float(cycle->GetFloat("m_fZDestination")), 1.5f);
    EXPECT_EQ(cycle->GetInt("m_nMessageType2"), 3);  // fork 2 takes the back pallet
    EXPECT_EQ(cycle->GetString("m_strPalletName2"), "BACK");
    EXPECT_EQ(cycle->GetString("m_strWorkName"), "W1");

    // The storing half of the job as a single cycle of fork 1.
    auto single = brel->BuildSingleCycleFromHalf2(1, 6, 1, j);
    // The second half's fields move into the plain ones: type 2 becomes mode 4 and the name IN
    // loses its suffix. The bay is 6 because the cell comes from the arguments, not from the job.
    EXPECT_EQ(single->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_EQ(single->GetString("m_strPalletName"), "IN");
    EXPECT_EQ(single->GetInt("m_nBay"), 6);
    // A half that is neither storing nor retrieval gives an empty message.
    j.SetInt("m_nMessageType", 9);
    EXPECT_EQ(brel->BuildEscapeCycle1(3, 4, 2, j)->GetInt("m_nNyuSyukoMode"), 0);
}

// ---- Action lists and the step ------------------------------------------------------------------

TEST_F(BrelWorkTest, TheActionListOfADoubleCycle) {
    // The mode does not settle the list alone; the change flag, the two section names and the
    // adjacent mark also count. In mode 7, one shared section and an adjacent pair give the short
    // joint list 1, 8, 1, 9, 0, while two different sections with the flag set give separate work
    // for the forks in nine entries. Every list here ends with 0.
    const struct {
        int mode, change;
        const char *section, *section2;
        int adjacent;
        std::vector<int> actions;
    } cases[] = {
        {8, 0, "", "", 1, {1, 8, 1, 9, 0}},
        {8, 1, "", "", 0, {1, 8, 4, 6, 1, 3, 0}},
        {7, 1, "A", "B", 0, {4, 5, 1, 2, 1, 3, 4, 6, 0}},
        {7, 0, "A", "A", 1, {1, 8, 1, 9, 0}},
        {5, 0, "A", "A", 0, {1, 2, 4, 5, 1, 3, 4, 6, 0}},
        {5, 1, "A", "A", 0, {1, 8, 1, 9, 0}},
    };
    for (const auto& c : cases) {
        CMessage cycle;
        cycle.SetInt("m_nNyuSyukoMode", c.mode);
        cycle.SetInt("bChangeActionList", c.change);
        // Message fields are looked up by their text, so this key has to keep exactly this
        // spelling; another spelling would set a different field.
        cycle.SetString("m_strIOSecitionName", c.section);
        cycle.SetString("m_strIOSecitionName2", c.section2);
        brel->SetAdjacentPair(c.adjacent);
        brel->BuildActionList(cycle);
        EXPECT_EQ(Actions(), c.actions) << c.mode << "," << c.change;
        // The mark is used up by building one list, which is why each pass sets it again just
        // before the call.
        EXPECT_EQ(brel->GetAdjacentPair(), 0);
        brel->FinishActionList();
    }

    // Neighbouring cells in fork order make an adjacent pair.
    brel->SetDoubleFork(1);
    // Fork 1 aims at bay 5. Fork 2 at bay 4 makes a pair, while fork 2 at bay 6 does not, although
    // both are neighbours: fork 2 has to be one bay below fork 1.
    for (const int bay2 : {4, 6}) {
        CMessage cycle;
        cycle.SetInt("m_nNyuSyukoMode", 8);
        cycle.SetInt("m_nMessageType", 2), cycle.SetInt("m_nMessageType2", 2);
        cycle.SetInt("m_nBank", 1), cycle.SetInt("m_nBay", 5), cycle.SetInt("m_nLevel", 2);
        cycle.SetInt("m_nBank2", 1), cycle.SetInt("m_nBay2", bay2), cycle.SetInt("m_nLevel2", 2);
        brel->SetAdjacentPair(0);
        brel->MarkAdjacentPair(cycle);
        EXPECT_EQ(brel->GetAdjacentPair(), bay2 == 4 ? 1 : 0) << bay2;
    }
}

TEST_F(BrelWorkTest, TheStepDeletesACycleOfAnotherModeAndStopsOnAHalfThatCannotStart) {
    Start();
    auto odd = std::make_unique<CMessage>();
    odd->SetInt("m_nNyuSyukoMode", 9);
    // The list holds raw pointers, so release() passes ownership to it. The step then deletes the
    // message, and the test must not touch it again.
    brel->GetSubJobList().AddTail(odd.release());
    EXPECT_EQ(brel->UpdateStep(0.0625f, 0, nullptr), 0);
    EXPECT_TRUE(brel->GetSubJobList().IsEmpty());
    EXPECT_TRUE(brel->GetActionList().IsEmpty());
    // An unknown mode costs just that cycle. The run goes on, unlike in the second part of this
    // test.
    EXPECT_TRUE(doc.IsRunning());

    // An escape cycle whose fork-2 half names a cell outside the racks.
    brel->SetDoubleFork(1);
    StoreOn("FRONT", {1, 2, 1});
    auto cycle = std::make_unique<CMessage>();
    cycle->SetInt("m_nNyuSyukoMode", 5);
    cycle->SetInt("m_nMessageType", 9);
    // The first half is valid, moving FRONT from (1,2,1) to (1,3,1). The second names bank 9,
    // beyond the racks, so the error can come from nowhere else.
    cycle->SetInt("m_nCraneBankOriginal", 1), cycle->SetInt("m_nCraneBayOriginal", 2);
    cycle->SetInt("m_nCraneLevelOriginal", 1);
    cycle->SetInt("m_nCraneBankDestination", 1), cycle->SetInt("m_nCraneBayDestination", 3);
    cycle->SetInt("m_nCraneLevelDestination", 1);
    cycle->SetInt("m_nMessageType2", 6);
    cycle->SetInt("m_nCraneBankDestination2", 9), cycle->SetInt("m_nCraneBayDestination2", 1);
    cycle->SetInt("m_nCraneLevelDestination2", 1);
    brel->GetSubJobList().AddTail(cycle.release());
    // The step returns 0 here just as it did for the discarded cycle; the box, the stopped run and
    // the log line make the difference.
    EXPECT_EQ(brel->UpdateStep(0.0625f, 0, nullptr), 0);
    EXPECT_EQ(LastBox(), "ERROR!!: 入出库指示有错误。");
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(Count("MULTI_CRANE_00001 CRANE_ERROR at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"), 1);
    brel->FinishActionList();
}

TEST_F(BrelWorkTest, Fork2TakesAReportedPalletOnlyInADoubleCycle) {
    brel->SetArmMode(0);
    CGLPallet* first = StoreOn("FIRST", {1, 2, 1});
    brel->SetJobPallet(first);
    ASSERT_EQ(brel->PickUpFromRack(), 1);
    // The load names run against the fork numbers: GetLoad2 is what fork 1 carries and GetLoad is
    // what fork 2 carries. Job state and arm state are the other way round, with the 2 standing
    // for fork 2. Mixing these up is the easiest mistake to make in this class.
    ASSERT_EQ(brel->GetLoad2(), first);
    brel->SetTarget2(1, 6, 1);
    brel->SetJobState2(5);
    CGLPallet* reported = AddPalletToDocument(doc, "REPORTED", 0, 0, 0);
    // The relocation state holds the mode of the running cycle. In mode 4 there is no work for
    // fork 2, so the pallet is refused even though fork 2 has a target and waits in state 5.
    brel->SetRelocationState(4);  // a single storing cycle
    EXPECT_EQ(brel->OnStatusChanged(reported, nullptr), 0);
    EXPECT_EQ(brel->GetLoad(), nullptr);
    brel->SetRelocationState(8);  // a double storing cycle
    // The refused pallet is offered again unchanged. This time fork 2 takes it and its state goes
    // from 5 to 6.
    EXPECT_EQ(brel->OnStatusChanged(reported, nullptr), 1);
    EXPECT_EQ(brel->GetLoad(), reported);
    EXPECT_EQ(brel->GetJobState2(), 6);
    brel->FinishActionList();
}

// ---- Shipping take-out and pick-up --------------------------------------------------------------

TEST_F(BrelWorkTest, ShippingStartsByCellDestinationsAndStock) {
    CGLIOSection2* out = AddSection("IOSECTION_00001", 1);
    auto start = [&](std::unique_ptr<CMessage> job) {
        job->SetInt("m_nNyuSyukoMode", 3);
        job->SetString("m_strIOSecitionName", out->GetName());
        const int started = brel->StartShipping(job);
        // Read before the two clearing calls below, which empty the fork's work so that the next
        // start finds it free.
        CGLElement* pick = brel->GetJobPallet();
        brel->ClearFirstArm();
        brel->SetJobPallet(nullptr);
        return std::make_pair(started, pick);
    };

    // A bank above the bank count: the half is abandoned with its line, the job deleted.
    auto outside = RetrievalJob("X", {5, 1, 1}, 6);
    EXPECT_EQ(brel->StartShipping(outside), 0);
    EXPECT_EQ(outside, nullptr);
    EXPECT_EQ(Count("MULTI_CRANE_00001 CRANE_ERROR at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"), 1);
    EXPECT_EQ(LevelAndKindOf("CRANE_ERROR at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"), "S,SYSTEM_MSG");

    // The destinations a job hands to the pallet.
    CGLPallet* pallet = StoreOn("P1", {2, 3, 1});
    const struct {
        const char *destination, *palletDestination, *expected;
    } rows[] = {{"UNKNOWN", "", "D0"}, {"UNKNOWN", "PD", "PD"}, {"", "", "D0"}, {"DX", "", "DX"}};
    for (const auto& r : rows) {
        // Reset in each row, or a destination handed over by the row before could pass for the
        // kept D0.
        pallet->SetDestination("D0");
        auto job = RetrievalJob("P1", {2, 3, 1}, 6);
        job->SetString("m_strDestination", r.destination);
        job->SetString("m_strPalletDestination", r.palletDestination);
        const auto [started, pick] = start(std::move(job));
        EXPECT_EQ(started, 1);
        EXPECT_EQ(pick, pallet);
        EXPECT_EQ(pallet->GetDestination(), r.expected) << r.destination << "," << r.palletDestination;
    }
    // The started retrieval marks the cell with bit 0x04. The pick-up from the rack clears it
    // again, as a later test checks.
    EXPECT_EQ(brel->GetCellStatus(2, 3, 1) & 0x04, 0x04);

    // A linked simulator whose stock answers for the cell: a new pallet of loose goods with one
    // carton per stock row, stored in the cell before it is taken; one that does not answer leaves
    // the cell's pallet as it is.
    StockHost host5;
    brel->AddControlLink2("ControlConnect5", &host5);
    // The host is linked but gives no confirmation, so the start goes ahead with the pallet
    // already in the cell.
    host5.confirm = 0;
    auto unanswered = start(RetrievalJob("P1", {2, 3, 1}, 6));
    EXPECT_EQ(unanswered.first, 1);
    EXPECT_EQ(unanswered.second, pallet);
    EXPECT_EQ(doc.FindElementByName("P1"), pallet);

    host5.confirm = 1;
    host5.labels = {"A100,first,12", "B200,second,7"};
    auto answered = start(RetrievalJob("P1", {2, 3, 1}, 6));
    EXPECT_EQ(answered.first, 1);
    auto* bara = dynamic_cast<CGLPalletOfBara*>(answered.second);
    ASSERT_NE(bara, nullptr);
    EXPECT_EQ(bara->GetName().Left(15), "PALLET_OF_BARA_");
    EXPECT_EQ(brel->GetCellLoad(2, 3, 1), bara);
    // P1 has been replaced in the document, so the pointer pallet is not used from here on.
    EXPECT_EQ(doc.FindElementByName("P1"), nullptr);
    // Cartons may hang in either child list, so both are walked. Each successful cast adds 1, and
    // the two stock rows give 2.
    int cartons = 0;
    for (CObList* list : {bara->GetChildList(), bara->GetChildList2()})
        for (CObject* o : *list) cartons += dynamic_cast<CGLBoxOfCarton*>(o) != nullptr;
    EXPECT_EQ(cartons, 2);
    // A work without a barcode ships the new pallet under the identifier the stock holds.
    host5.palletId = "PID-9";
    auto unnamed = RetrievalJob("P1", {2, 3, 1}, 6);
    // The helper fills in a barcode, so it has to be emptied to reach this case. The job still
    // names P1, which no longer exists; the cell is enough to start it.
    unnamed->SetString("m_strBarcode", "");
    auto identified = start(std::move(unnamed));
    EXPECT_EQ(identified.first, 1);
    ASSERT_NE(identified.second, nullptr);
    EXPECT_EQ(identified.second->GetBarcode(), "PID-9");
    // The host is a local object, so the link is removed before it goes out of scope.
    brel->RemoveControlLink2(&host5);
}

// The shipping controller writes the batch-last flags as booleans, the second fork's with a "2";
// each fork's pallet takes the sequence number of its own half when the purpose asks for one.
TEST_F(BrelWorkTest, EachForksShippingStartMarksItsPalletLastOfTheBatchByItsOwnFlag) {
    CGLIOSection2* out = AddSection("IOSECTION_00001", 1);
    CGLPallet* front = StoreOn("P1", {2, 3, 1});
    CGLPallet* back = StoreOn("P2", {2, 5, 1});
    auto job = RetrievalJob("P1", {2, 3, 1}, 6);
    job->SetString("m_strIOSecitionName", out->GetName());
    job->SetInt("m_nCraneBankDestination2", 2);
    job->SetInt("m_nCraneBayDestination2", 5);
    job->SetInt("m_nCraneLevelDestination2", 1);
    job->SetString("m_strIOSecitionName2", out->GetName());
    // The two flags are set to opposite values so that a fork reading the other half's flag would
    // show up.
    job->SetBool("bBatchLast", FALSE);
    job->SetBool("bBatchLast2", TRUE);
    // Purposes 2 and 4 both ask for a sequence number, so each pallet takes the one of its own
    // half.
    job->SetInt("m_nPurpose", 2), job->SetString("SeqID", "S-0001");
    job->SetInt("m_nPurpose2", 4), job->SetString("SeqID2", "S-0002");
    ASSERT_EQ(brel->StartShipping(job), 1);
    // Reads the second half of the same message, so a successful first start must leave the job in
    // place.
    ASSERT_EQ(brel->StartShipping2(job), 1);
    EXPECT_EQ(front->IsBatchLast(), 0);
    EXPECT_EQ(back->IsBatchLast(), 1);
    EXPECT_EQ(front->GetSeqId(), "S-0001");
    EXPECT_EQ(back->GetSeqId(), "S-0002");

    // A single job that is the last of its batch.
    brel->ClearFirstArm();
    brel->SetJobPallet(nullptr);
    auto single = RetrievalJob("P1", {2, 3, 1}, 6);
    single->SetString("m_strIOSecitionName", out->GetName());
    single->SetBool("bBatchLast", TRUE);
    single->SetInt("m_nPurpose", 1), single->SetString("SeqID", "S-0003");  // no sequence for purpose 1
    ASSERT_EQ(brel->StartShipping(single), 1);
    EXPECT_EQ(front->IsBatchLast(), 1);
    // The number from the first start is still there: S-0003 was offered, but purpose 1 does not
    // take it over.
    EXPECT_EQ(front->GetSeqId(), "S-0001");
    brel->ClearFirstArm();
    brel->SetJobPallet(nullptr);
}

TEST_F(BrelWorkTest, APickUpFromTheRackNamesTheStockLocationAndFreesTheCell) {
    // Replaces the fixture's layout, since the pallet goes to bay 11.
    Layout(1, 12, 2);
    brel->SetBankStartNumber(5);
    brel->SetJobArea("WH1");
    CGLPallet* pallet = StoreOn("PAL9", {2, 11, 1});
    brel->SetCellFlag4(2, 11, 1, true);
    EXPECT_EQ(brel->PickUpFromRack(), 0);  // no pick load
    brel->SetJobPallet(pallet);
    ASSERT_EQ(brel->PickUpFromRack(), 1);
    // The stock location is the area, then bank, bay and level in two digits each. The bank is
    // counted from the start number, so bank 2 with start 5 gives 5 + 2 - 1 = 06.
    EXPECT_EQ(Count(" Picked Up PAL9,WH1-06-11-01"), 1);
    EXPECT_EQ(LevelAndKindOf(" Picked Up PAL9,WH1-06-11-01"), "I,ARRIVE");
    EXPECT_EQ(brel->GetCellStatus(2, 11, 1) & 0x04, 0);
    EXPECT_EQ(brel->GetCellLoad(2, 11, 1), nullptr);
    EXPECT_EQ(brel->GetLoad2(), pallet);
    // The pallet passes from the pick load to the fork's load, leaving the pick load free for the
    // next job.
    EXPECT_EQ(brel->GetJobPallet(), nullptr);
    brel->FinishActionList();
}

// ---- Forks ---------------------------------------------------------------------------------------

TEST_F(BrelWorkTest, Fork1TravelsOnePlatformShortOnlyOnTheHighBaySideOfADoubleFork) {
    const float platform = brel->GetCranePlatformLength();
    // Sets the same travel target of 5.5 each time, plans the move and returns what was planned.
    // Any difference between calls comes from the settings changed in between.
    auto plannedX = [&] {
        brel->SetAxisTargets(1.0f, 5.5f);
        brel->PlanMoveToTarget();
        return float(brel->GetTravelMotion().m_dTarget);
    };
    brel->SetFork1HighBay(1);
    EXPECT_FLOAT_EQ(plannedX(), 5.5f);  // double fork off
    brel->SetDoubleFork(1);
    EXPECT_FLOAT_EQ(plannedX(), 5.5f - platform);
    brel->SetFork1HighBay(0);
    EXPECT_FLOAT_EQ(plannedX(), 5.5f);
    // A double retrieval with fork 2 loaded, both halves at one section: no offset.
    CGLPallet* held = AddPalletToDocument(doc, "HELD", 0, 0, 0);
    brel->SetLoad(held);
    // Three conditions together cancel the offset: fork 2 loaded, mode 7 and one shared section.
    // Withdrawing just the last one brings the offset back.
    brel->SetRelocationState(7);
    brel->SetSameIOSection(1);
    brel->SetFork1HighBay(1);
    EXPECT_FLOAT_EQ(plannedX(), 5.5f);
    brel->SetSameIOSection(0);
    EXPECT_FLOAT_EQ(plannedX(), 5.5f - platform);
    brel->SetLoad(nullptr);

    float dt = 1.0f;
    brel->SetArmMode(3);
    EXPECT_EQ(brel->AdvanceDoubleTransfer(dt), 0);
    brel->SetArmMode(1);

    brel->SetShelfCheck(2);
    brel->SetFork1HighBay(0);
    EXPECT_EQ(brel->EndCycle(), 1);
    EXPECT_EQ(brel->GetShelfCheck(), 0);
    // Ending a cycle puts fork 1 back on the high-bay side with 1, not 0, while the shelf check
    // goes back to 0.
    EXPECT_EQ(brel->GetFork1HighBay(), 1);
}

// A fork back empty after its load move in arm mode 2 ends its work: fork 1 reports no stop (and
// its list's stop suppression ends), fork 2 reports one.
TEST_F(BrelWorkTest, AForkBackEmptyReportsItsStopByArmMode) {
    const std::string stop = " Crane Stop.";
    brel->SetForkMotion(0.0f), brel->SetSecondForkMotion(0.0f);  // the load moves are done at once
    brel->SetArmMode(2);
    // Counted beforehand, so the checks below look at the increase and not at the total.
    const int stops = Count(stop);
    brel->SetArmState(8), brel->SetActionDone(0);
    float dt = 1.0f;
    EXPECT_EQ(brel->StepArmMode2(dt), 1);
    EXPECT_EQ(brel->GetArmState(), 0);
    EXPECT_EQ(brel->IsActionDone(), 1);
    EXPECT_EQ(brel->IsTwoArmActionList(), 0);
    EXPECT_EQ(Count(stop), stops);

    brel->SetArmState2(8), brel->SetActionDone(0);
    // Filled up again because the step before may have used part of the time.
    dt = 1.0f;
    EXPECT_EQ(brel->StepSecondArmMode2(dt), 1);
    EXPECT_EQ(brel->GetArmState2(), 0);
    EXPECT_EQ(brel->IsActionDone(), 1);
    EXPECT_EQ(Count(stop), stops + 1);
}

TEST_F(BrelWorkTest, BothForksPutDownAtAStationOfOnePlacePalletByPallet) {
    Start();
    brel->SetDoubleFork(1);
    brel->SetArmMode(0);
    RegisterReport("FinishShippingToIOSection");
    // Exit 1 is a conveyor: it takes a pallet only while its entry is clear.
    auto* exit = new CGLConveyer(-1.0f, 0.0f, -1.0f, "CONVEYER_00009", 9, &doc);
    exit->SetLength(2.6f);
    exit->SetSpeed(0.5f);
    doc.AddElement(exit, TRUE);
    brel->SetIOSection(1, nullptr, exit);
    CGLPallet* a = StoreOn("A", {1, 4, 1});
    CGLPallet* b = StoreOn("B", {1, 3, 1});
    // Fork 1 takes A from bay 4 and fork 2 takes B from bay 3, the order in which neighbouring
    // cells form a pair.
    auto job = RetrievalJob("A", {1, 4, 1}, 6);
    job->SetInt("m_nNyuSyukoMode", 7);
    job->SetInt("m_nMessageType2", 6);
    job->SetInt("m_nCraneBankDestination2", 1), job->SetInt("m_nCraneBayDestination2", 3);
    job->SetInt("m_nCraneLevelDestination2", 1);
    ASSERT_EQ(brel->StartShipping(job), 1);
    ASSERT_EQ(brel->StartShipping2(job), 1);
    ASSERT_EQ(brel->GetCurrentExitSection(), exit);
    ASSERT_EQ(brel->PickUpFromRack(), 1);
    ASSERT_EQ(brel->PickUpFromRack2(), 1);
    // State 14 is the one both forks have after picking up for the station, as the next test
    // shows. It is set by hand because the single pick-up calls are used here.
    brel->SetJobState(14), brel->SetJobState2(14);
    brel->PlanMoveToTarget();
    // Far more time than the travel needs, so one call brings the axes to their target.
    float dt = 1000.0f;
    brel->AdvanceAxes(dt);
    ASSERT_TRUE(brel->HaveAxesArrived());

    // Taken before the put-down, which turns a pallet by 90 degrees as it hands it over.
    const float turnA = a->GetYRotation(), turnB = b->GetYRotation();
    brel->SetActionDone(0);
    brel->PutDownWithBothForks(0.0625f);
    // Fork 2's pallet is taken; fork 1's stays on its fork as it was and the action goes on.
    EXPECT_EQ(b->GetParent(), exit);
    EXPECT_FLOAT_EQ(b->GetYRotation(), turnB - 90.0f);
    EXPECT_EQ(b->GetAreaName(), "MULTI_CRANE_00001");
    EXPECT_EQ(Reports("FinishShippingToIOSection"), 1);
    EXPECT_EQ(brel->GetLoad(), nullptr);
    EXPECT_EQ(brel->GetLoad2(), a);
    // A refused pallet must keep its angle: the offer is repeated in later steps, and a turn at
    // each attempt would add up.
    EXPECT_FLOAT_EQ(a->GetYRotation(), turnA);
    EXPECT_NE(a->GetAreaName(), "MULTI_CRANE_00001");
    EXPECT_EQ(brel->IsActionDone(), 0);

    // Offered again in the next steps: taken once the conveyor has carried the first one on.
    brel->SetCurrentAction(9);
    Run(10.0);
    EXPECT_EQ(a->GetParent(), exit);
    EXPECT_EQ(brel->GetLoad2(), nullptr);
    EXPECT_EQ(Reports("FinishShippingToIOSection"), 2);
    EXPECT_EQ(brel->IsActionDone(), 1);
    brel->FinishActionList();
}

// Both forks pick up for the station together; when fork 2's pallet is no longer in its cell,
// fork 1's pick-up still carries the cycle on and fork 2 goes along empty.
TEST_F(BrelWorkTest, APickUpForTheStationGoesOnWhenFork2sPalletIsNotInItsCell) {
    Start();
    brel->SetDoubleFork(1);
    brel->SetArmMode(0);
    auto* exit = new CGLConveyer(-1.0f, 0.0f, -1.0f, "CONVEYER_00009", 9, &doc);
    doc.AddElement(exit, TRUE);
    brel->SetIOSection(1, nullptr, exit);
    CGLPallet* a = StoreOn("A", {1, 4, 1});
    CGLPallet* b = StoreOn("B", {1, 3, 1});
    auto job = RetrievalJob("A", {1, 4, 1}, 6);
    job->SetInt("m_nNyuSyukoMode", 7);
    job->SetInt("m_nMessageType2", 6);
    job->SetInt("m_nCraneBankDestination2", 1), job->SetInt("m_nCraneBayDestination2", 3);
    job->SetInt("m_nCraneLevelDestination2", 1);
    ASSERT_EQ(brel->StartShipping(job), 1);
    ASSERT_EQ(brel->StartShipping2(job), 1);
    ASSERT_EQ(brel->GetJobState(), 13);
    ASSERT_TRUE(brel->CheckLoadLocation(b));  // B leaves its cell
    brel->PlanMoveToTarget();
    float dt = 1000.0f;
    brel->AdvanceAxes(dt);
    ASSERT_TRUE(brel->HaveAxesArrived());
    brel->SetActionDone(0);
    brel->PickUpWithBothForks(0.0625f);
    EXPECT_EQ(brel->GetJobState(), 14);
    // Fork 2 also moves on from its pick-up state although it holds nothing; the cycle goes on
    // with both forks in step.
    EXPECT_EQ(brel->GetJobState2(), 14);
    EXPECT_EQ(brel->GetLoad2(), a);
    EXPECT_EQ(brel->GetLoad(), nullptr);
    EXPECT_EQ(brel->IsActionDone(), 1);
    brel->FinishActionList();
}

TEST_F(BrelWorkTest, BothForksTakeNeighbouringPalletsAndPutThemDownTogether) {
    brel->SetDoubleFork(1);
    RegisterReport("FinishShippingToIOSection");
    CGLIOSection2* out = AddSection("IOSECTION_00001", 1);
    out->SetLength(2.6f);
    // Gives the station room for two works, so both pallets can be handed over, unlike at the
    // conveyor above.
    out->SetWorkCount(2);
    CGLPallet* a = StoreOn("A", {1, 5, 1});
    CGLPallet* b = StoreOn("B", {1, 4, 1});
    Start();
    auto job = RetrievalJob("A", {1, 5, 1}, 6);
    job->SetInt("m_nNyuSyukoMode", 7);
    job->SetInt("m_nMessageType2", 6);
    job->SetString("m_strPalletName2", "B");
    job->SetInt("m_nCraneBankDestination2", 1), job->SetInt("m_nCraneBayDestination2", 4);
    job->SetInt("m_nCraneLevelDestination2", 1);
    job->SetString("m_strIOSecitionName", out->GetName());
    job->SetString("m_strIOSecitionName2", out->GetName());
    brel->AddJob(std::move(job));
    Run(120.0);
    // Two pallets, one start line: both retrievals run as a single cycle.
    EXPECT_EQ(Count(" Crane Start."), 1);
    EXPECT_EQ(a->GetParent(), out);
    EXPECT_EQ(b->GetParent(), out);
    EXPECT_EQ(Reports("FinishShippingToIOSection"), 2);
    EXPECT_EQ(brel->GetLoad(), nullptr);
    EXPECT_EQ(brel->GetLoad2(), nullptr);
    EXPECT_TRUE(brel->GetActionList().IsEmpty());
    EXPECT_EQ(brel->GetJobState(), 0);
    EXPECT_EQ(brel->GetJobState2(), 0);
}

TEST_F(BrelWorkTest, IntoTheRacksOnlyAStoredPalletsForkIsFinished) {
    brel->SetDoubleFork(1);
    brel->SetArmMode(1);
    brel->SetReassignLocation(0);
    RegisterReport("FinishStoring");
    CGLPallet* a = StoreOn("A", {1, 4, 1});
    StoreOn("BLOCK", {1, 6, 1});
    brel->SetJobPallet(a);
    // Fork 1 gets its load through a real pick-up from the rack, while fork 2's pallet is simply
    // put on it below.
    ASSERT_EQ(brel->PickUpFromRack(), 1);
    a->SetBankBayLevel(1, 6, 1);  // fork 1's cell is taken
    CGLPallet* b = AddPalletToDocument(doc, "B", 2, 4, 1);
    brel->SetLoad(b);
    brel->SetJobState(6), brel->SetJobState2(6);
    brel->SetArmState(10), brel->SetArmState2(10);  // both forks out under their cells
    brel->PlanMoveToTarget();
    float dt = 1000.0f;
    brel->AdvanceAxes(dt);
    // Returns 1 although just one of the two pallets could be stored, so the forks have to be
    // checked one by one.
    EXPECT_EQ(brel->FinishDoublePutDown(), 1);
    EXPECT_EQ(Reports("FinishStoring"), 1);
    EXPECT_EQ(brel->GetCellLoad(2, 4, 1), b);
    EXPECT_EQ(brel->GetLoad(), nullptr);
    EXPECT_EQ(brel->GetJobState2(), 0);
    EXPECT_EQ(brel->GetLoad2(), a);
    // Fork 1 still has its storing work to do, so it keeps state 6 and its pallet while its arm
    // goes from state 10 to 3. Fork 2, whose pallet is in its cell, is back at job state 0.
    EXPECT_EQ(brel->GetJobState(), 6);
    EXPECT_EQ(brel->GetArmState(), 3);
    brel->FinishActionList();
}
