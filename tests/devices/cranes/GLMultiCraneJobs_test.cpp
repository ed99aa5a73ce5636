// The two-arm crane's job intake and dispatch: arrival order and the bound of the job list, the take
// order, relocation of a front pallet through the relocation cells, the action lists, pairs of
// jobs, the storing and retrieval checks with their reservations, cycle mode and the conversion of
// destinations into crane coordinates.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MultiCraneTestSupport.h"
#include "core/MessageValue.h"

namespace {

using Cell = std::array<int, 3>;

// Mode 4 is one arm storing. The target cell goes into m_nBank, m_nBay and m_nLevel, while
// RetrievalJob puts its cell into the m_nCrane...Destination keys; that is why StoringCell and
// Destination read different keys.
std::unique_ptr<CMessage> StoringJob(Cell cell, const char* pallet = "S") {
    auto job = Job(2);
    job->SetInt("m_nNyuSyukoMode", 4);
    job->SetInt("m_nBank", cell[0]), job->SetInt("m_nBay", cell[1]), job->SetInt("m_nLevel", cell[2]);
    job->SetString("m_strPalletName", pallet);
    return job;
}

std::unique_ptr<CMessage> RetrievalJob(Cell cell) {
    auto job = Job(3);
    job->SetInt("m_nNyuSyukoMode", 3);
    job->SetInt("m_nCraneBankDestination", cell[0]);
    job->SetInt("m_nCraneBayDestination", cell[1]);
    job->SetInt("m_nCraneLevelDestination", cell[2]);
    return job;
}

// A two-arm job: storing pair (mode 8) or retrieval pair (mode 7).
std::unique_ptr<CMessage> PairJob(bool storing, Cell first, Cell second) {
    auto job = Job(storing ? 2 : 3);
    job->SetInt("m_nMessageType2", storing ? 2 : 3);
    job->SetInt("m_nNyuSyukoMode", storing ? 8 : 7);
    const char* bank = storing ? "m_nBank" : "m_nCraneBankDestination";
    const char* bay = storing ? "m_nBay" : "m_nCraneBayDestination";
    const char* level = storing ? "m_nLevel" : "m_nCraneLevelDestination";
    // Arm 0 writes the plain key names and arm 1 the same names with "2" appended. PairJob(true,
    // {3,2,1}, {2,4,1}) therefore sets m_nBank to 3 and m_nBank2 to 2.
    for (int arm = 0; arm < 2; ++arm) {
        const Cell& c = arm ? second : first;
        const CString suffix = arm ? "2" : "";
        job->SetInt(CString(bank) + suffix, c[0]);
        job->SetInt(CString(bay) + suffix, c[1]);
        job->SetInt(CString(level) + suffix, c[2]);
    }
    return job;
}

Cell CellOf(const CMessage& m, const char* bank, const char* bay, const char* level) {
    return {m.GetInt(bank), m.GetInt(bay), m.GetInt(level)};
}
Cell Origin(const CMessage& m) { return CellOf(m, "m_nCraneBankOriginal", "m_nCraneBayOriginal", "m_nCraneLevelOriginal"); }
Cell Destination(const CMessage& m) {
    return CellOf(m, "m_nCraneBankDestination", "m_nCraneBayDestination", "m_nCraneLevelDestination");
}
Cell StoringCell(const CMessage& m) { return CellOf(m, "m_nBank", "m_nBay", "m_nLevel"); }

// The pointers are borrowed from the list, so they hold good only while the messages stay in it.
// The cast is unchecked: the list must contain nothing but CMessage objects.
std::vector<CMessage*> Messages(CObList& list) {
    std::vector<CMessage*> out;
    for (CObject* o : list) out.push_back(static_cast<CMessage*>(o));
    return out;
}

// Every key of a message with its type and value, in name order.
std::set<std::string> Keys(const CMessage& m) {
    std::set<std::string> out;
    for (POSITION pos = m.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value = nullptr;
        m.GetNextParameter(pos, name, value);
        // The type name is part of each entry, so a value that keeps its text but changes its
        // type, such as an integer turned into a string, makes two sets differ.
        out.insert((name + "=" + value->GetTypeName() + ":" + value->GetText()).str());
    }
    return out;
}

std::vector<int> Modes(CObList& list) {
    std::vector<int> out;
    for (CMessage* m : Messages(list)) out.push_back(m->GetInt("m_nNyuSyukoMode"));
    return out;
}

class MultiCraneJobsTest : public MultiCraneTest {
protected:
    std::vector<int> Actions() {
        std::vector<int> out;
        for (CMessage* m : Messages(multi->GetActionList())) out.push_back(m->GetInt("m_nAction"));
        return out;
    }
    unsigned char Status(Cell c) { return multi->GetCellStatus(c[0], c[1], c[2]); }
    void SetStatus(Cell c, int status) { multi->SetCellStatus(c[0], c[1], c[2], status); }
    // The racks emptied, every job and reservation gone, the relocation cells free.
    void Clean() {
        // Loops call this between cases because all cases share one crane. Relocation cells
        // claimed in one case would otherwise shift the cells that the next case expects to be
        // chosen first.
        multi->DeleteStoredLoads();
        multi->Reset();
        multi->ReleaseRelocationCells();
    }
};

}  // namespace

TEST_F(MultiCraneJobsTest, JobsKeepArrivalOrderAndAFullListDropsTheOldestWithALogLine) {
    // The values are neither rising nor falling, so a list sorted by m_nPriority in either
    // direction would fail the comparison below.
    for (int priority : {5, 1, 3}) {
        auto job = StoringJob({1, 2, 1});
        job->SetInt("m_nPriority", priority);
        multi->AddJob(std::move(job));
    }
    std::vector<int> priorities;
    for (CMessage* m : Messages(multi->GetJobList())) priorities.push_back(m->GetInt("m_nPriority"));
    EXPECT_EQ(priorities, (std::vector<int>{5, 1, 3}));

    // Counting from 3 to 200 adds 198 jobs to the three already there. That makes 201, which the
    // list still holds without dropping or logging anything; the next job is the first one over
    // the bound.
    for (int i = 3; i < 201; ++i) multi->AddJob(StoringJob({1, 2, 1}, ("P" + std::to_string(i)).c_str()));
    ASSERT_EQ(multi->GetJobList().GetCount(), 201);
    EXPECT_EQ(Count("Dropped"), 0);
    multi->AddJob(StoringJob({1, 2, 1}, "LAST"));
    EXPECT_EQ(multi->GetJobList().GetCount(), 201);
    // The line names the type and pallet of the dropped job, which is the first arrival with the
    // default pallet name "S". The second arrival, with priority 1, becomes the head.
    EXPECT_EQ(Count(" Work List Full. Dropped Message Type 2 S"), 1);
    EXPECT_EQ(static_cast<CMessage*>(multi->GetJobList().GetHead())->GetInt("m_nPriority"), 1);
    EXPECT_EQ(static_cast<CMessage*>(multi->GetJobList().GetTail())->GetString("m_strPalletName"), "LAST");
}

TEST_F(MultiCraneJobsTest, PriorityOutDecidesWhetherTheRetrievalOrTheStoringJobIsTakenFirst) {
    LinkExit();
    StoreOn("P1", 2, 3, 1);
    for (int priorityOut : {1, 0}) {
        SCOPED_TRACE(priorityOut);
        multi->SetPriorityOut(priorityOut);
        // The storing job arrives first in both rounds. With priority 1 the retrieval is thus
        // taken ahead of an older job, and with priority 0 the storing job goes first.
        multi->AddJob(StoringJob({1, 2, 1}));
        multi->AddJob(RetrievalJob({2, 3, 1}));
        auto first = multi->TakeNextWork();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetInt("m_nNyuSyukoMode"), priorityOut ? 3 : 4);
        EXPECT_EQ(multi->GetJobList().GetCount(), 1);
        auto second = multi->TakeNextWork();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetInt("m_nNyuSyukoMode"), priorityOut ? 4 : 3);
        // Taking a job reserves its cell. Both reservations are given back so that the second
        // round can use the same two cells again; P1 is still in its cell because nothing has been
        // moved.
        multi->ReleaseJobReservations(*first);
        multi->ReleaseJobReservations(*second);
    }
    EXPECT_EQ(multi->TakeNextWork(), nullptr);
}

TEST_F(MultiCraneJobsTest, APowerOffRequestAtTheHeadStopsTheStoringWalk) {
    auto off = Job(0);
    off->SetFloat("m_fPowerOffTimer", 5.0f);
    multi->AddJob(std::move(off));
    multi->AddJob(StoringJob({1, 2, 1}));
    // The walk returns nothing although a storing job is waiting: both messages stay in the list
    // and the storing cell gets no reservation.
    EXPECT_EQ(multi->TakeNextStoringJob(), nullptr);
    EXPECT_EQ(multi->GetJobList().GetCount(), 2);
    EXPECT_EQ(Status({1, 2, 1}), 0);
    // The request has been served: the storing job is taken on the next walk.
    EXPECT_NE(multi->TakeNextStoringJob(), nullptr);
}

TEST_F(MultiCraneJobsTest, ARetrievalBehindAFrontPalletQueuesRelocationOutTheJobAndRelocationBack) {
    struct Case {
        bool frontOfFirstCellTaken;  // a pallet in (1,1,1)
        Cell relocation, secondRelocation;
    };
    // Bank 1 stands in front of bank 3. With a pallet in (1,1,1), cell (3,1,1) behind it is passed
    // over as well, so the first relocation goes to (3,2,1) and the second takes the one cell
    // left, (1,2,1).
    const Case cases[] = {{false, {3, 1, 1}, {3, 2, 1}}, {true, {3, 2, 1}, {1, 2, 1}}};
    LinkExit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontOfFirstCellTaken);
        Clean();
        // The front cell of a back cell has the same bay and level and a bank two lower: (2,3,1)
        // blocks (4,3,1), and (1,4,1) blocks (3,4,1). Both retrievals therefore need a relocation.
        StoreOn("BACK", 4, 3, 1);
        StoreOn("FRONT", 2, 3, 1);
        StoreOn("BACK2", 3, 4, 1);
        StoreOn("FRONT2", 1, 4, 1);
        if (c.frontOfFirstCellTaken) StoreOn("BLOCK", 1, 1, 1);
        multi->AddJob(RetrievalJob({4, 3, 1}));
        ASSERT_EQ(multi->DispatchNextJob(), 1);
        EXPECT_TRUE(multi->GetJobList().IsEmpty());
        std::vector<CMessage*> subs = Messages(multi->GetSubJobList());
        ASSERT_EQ(subs.size(), 3u);
        EXPECT_EQ(Origin(*subs[0]), (Cell{2, 3, 1}));
        EXPECT_EQ(Destination(*subs[0]), c.relocation);
        EXPECT_EQ(subs[0]->GetInt("m_nMessageType"), 9);
        EXPECT_EQ(subs[0]->GetInt("m_nNyuSyukoMode"), 1);
        // The bay is turned into a coordinate with a pitch of 1.1, so the relocation cell in bay 1
        // gives 1.1 and the one in bay 2 gives 2.2.
        EXPECT_FLOAT_EQ(float(subs[0]->GetFloat("m_fXDestination")), float(c.relocation[1]) * 1.1f);
        EXPECT_FLOAT_EQ(float(subs[0]->GetFloat("m_fYDestination")), multi->GetLevelBase(1) - 0.13f);
        EXPECT_EQ(subs[1]->GetInt("m_nNyuSyukoMode"), 3);
        EXPECT_EQ(Destination(*subs[1]), (Cell{4, 3, 1}));
        // The way back mirrors the way out: it starts at the relocation cell and ends at the front
        // cell that was cleared.
        EXPECT_EQ(Origin(*subs[2]), c.relocation);
        EXPECT_EQ(Destination(*subs[2]), (Cell{2, 3, 1}));
        EXPECT_EQ(subs[2]->GetInt("m_nMessageType"), 10);
        EXPECT_EQ(subs[2]->GetInt("m_nNyuSyukoMode"), 2);
        EXPECT_EQ(multi->GetRelocateJob1(), 0);
        // Dispatching leaves the reservation in place. It is cleared later, when
        // BuildSubJobActionList turns the sub-job into actions.
        EXPECT_EQ(Status({4, 3, 1}), CGLCrane::kCellRetrieving);

        // A second job needing relocation meanwhile takes the next free relocation cell.
        multi->AddJob(RetrievalJob({3, 4, 1}));
        ASSERT_EQ(multi->DispatchNextJob(), 1);
        ASSERT_EQ(multi->GetSubJobList().GetCount(), 6);
        // The second job's relocation stands at index 0, ahead of the three sub-jobs that the
        // first job queued earlier. New sub-jobs are not simply appended here.
        CMessage* out = Messages(multi->GetSubJobList())[0];
        EXPECT_EQ(Origin(*out), (Cell{1, 4, 1}));
        EXPECT_EQ(Destination(*out), c.secondRelocation);
    }
}

TEST_F(MultiCraneJobsTest, StoringRelocatesOnlyForABackCellWhoseFrontCellIsFull) {
    struct Case {
        Cell cell;
        size_t subJobs;
    };
    // Every cell of bay 5, level 2 holds a pallet but the one stored into.
    const Case cases[] = {{{1, 5, 2}, 1}, {{2, 5, 2}, 1}, {{3, 5, 2}, 3}, {{4, 5, 2}, 3}};
    // Banks 1 and 2 are the front banks, so a full cell behind them does not matter and the job
    // stays a single sub-job. Banks 3 and 4 have a full cell in front and need a relocation out
    // and back around the job.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell[0]);
        Clean();
        for (int bank = 1; bank <= 4; ++bank)
            if (bank != c.cell[0]) StoreOn(("P" + std::to_string(bank)).c_str(), bank, 5, 2);
        multi->AddJob(StoringJob(c.cell));
        ASSERT_EQ(multi->DispatchNextJob(), 1);
        std::vector<CMessage*> subs = Messages(multi->GetSubJobList());
        ASSERT_EQ(subs.size(), c.subJobs);
        // A lone storing sub-job is at index 0. Among three it is the middle one, between the
        // relocation out and the relocation back.
        CMessage* job = subs[c.subJobs == 1 ? 0 : 1];
        EXPECT_EQ(job->GetInt("m_nNyuSyukoMode"), 4);
        EXPECT_EQ(StoringCell(*job), c.cell);  // the named cell, confirmed as it is
        if (c.subJobs == 3) {
            // The pallet to clear is in the bank two lower: storing into bank 3 moves the one in
            // bank 1, and storing into bank 4 the one in bank 2.
            EXPECT_EQ(Origin(*subs[0]), (Cell{c.cell[0] - 2, 5, 2}));
        }
    }
}

TEST_F(MultiCraneJobsTest, AModelSavedWithQueuedRelocationsReadsBackTheSameSubJobsAndCellBits) {
    LinkExit();
    StoreOn("BACK", 4, 3, 1);
    StoreOn("FRONT", 2, 3, 1);
    // As a loaded model has them.
    for (const Cell& c : {Cell{1, 1, 1}, Cell{1, 2, 1}, Cell{3, 1, 1}, Cell{3, 2, 1}}) multi->SetCellFlag8(c[0], c[1], c[2], true);
    // A retrieval from behind a front pallet gives three sub-jobs, so the saved queue holds a
    // relocation out, the job itself and a relocation back.
    multi->AddJob(RetrievalJob({4, 3, 1}));
    ASSERT_EQ(multi->DispatchNextJob(), 1);
    ASSERT_EQ(multi->GetSubJobList().GetCount(), 3);
    CKorvexDoc again;
    CGLMultiCrane* read = SaveAndReload(again);
    ASSERT_NE(read, nullptr);
    std::vector<CMessage*> before = Messages(multi->GetSubJobList()), after = Messages(read->GetSubJobList());
    ASSERT_EQ(after.size(), before.size());
    // Comparing index by index checks the order of the queue as well as the contents, since
    // swapped sub-jobs would have different cells and modes.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Keys(*after[i]), Keys(*before[i])) << i;
    for (int bank = 1; bank <= 4; ++bank)
        for (int bay = 1; bay <= 6; ++bay)
            for (int level = 1; level <= 4; ++level)
                EXPECT_EQ(read->GetCellStatus(bank, bay, level), Status({bank, bay, level})) << bank << bay << level;
    // Closing comes after the comparisons, because they still read through the crane that was
    // loaded into this document.
    again.OnCloseDocument();
}

TEST_F(MultiCraneJobsTest, EachSubJobModeBuildsItsActionList) {
    // The one-arm list has four steps and a closing 0. The plain two-arm list weaves 4,5 and 4,6
    // into it, giving the pairs 1,2 then 4,5 then 1,3 then 4,6 before the 0.
    const std::vector<int> one = {1, 2, 1, 3, 0}, plain = {1, 2, 4, 5, 1, 3, 4, 6, 0};
    struct Case {
        int mode;
        const char* flag;  // "TRUE", "FALSE", "2" or none
        std::vector<int> actions;
        int twoArms;
    };
    // With TRUE, mode 7 swaps the first two pairs (4,5 before 1,2) and mode 8 the last two (4,6
    // before 1,3). Modes 1 and 4 ignore the flag, and modes 5 and 6 keep the plain list in spite
    // of it.
    const Case cases[] = {
        {1, nullptr, one, 0},
        {4, "TRUE", one, 0},
        {7, "TRUE", {4, 5, 1, 2, 1, 3, 4, 6, 0}, 1},
        {8, "TRUE", {1, 2, 4, 5, 4, 6, 1, 3, 0}, 1},
        {7, "FALSE", plain, 1},
        {8, "FALSE", plain, 1},
        {8, nullptr, plain, 1},
        {5, "TRUE", plain, 1},
        {6, "TRUE", plain, 1},
        {8, "2", plain, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.flag ? c.flag : "-"));
        CMessage sub;
        sub.SetInt("m_nNyuSyukoMode", c.mode);
        // This stores an integer instead of a boolean under the same key. The last row shows that
        // such a value does not count as TRUE: mode 8 then gets the plain list.
        if (c.flag && std::string(c.flag) == "2") sub.SetInt("bChangeActionList", 2);
        else if (c.flag) sub.SetBool("bChangeActionList", std::string(c.flag) == "TRUE");
        EXPECT_EQ(multi->BuildSubJobActionList(sub), 1);
        EXPECT_EQ(Actions(), c.actions);
        EXPECT_EQ(multi->IsTwoArmActionList(), c.twoArms);
        // Finishing empties the action list, so the actions and the two-arm state have to be read
        // before this call.
        EXPECT_EQ(multi->FinishActionList(), 1);
        EXPECT_TRUE(Actions().empty());
    }
    CMessage unknown;
    unknown.SetInt("m_nNyuSyukoMode", 9);
    // An unknown mode is reported with 0 and leaves the action list empty instead of partly
    // filled.
    EXPECT_EQ(multi->BuildSubJobActionList(unknown), 0);
    EXPECT_TRUE(Actions().empty());
}

TEST_F(MultiCraneJobsTest, BuildingASubJobReleasesItsCellReservations) {
    struct Case {
        bool storing;
        Cell first, second;
        std::vector<Cell> cleared;  // every reservation bit gone
    };
    // The third cell of each row is the one in front of the pair's back cell: (1,2,1) for storing
    // into (3,2,1), and (2,1,2) for retrieving from (4,1,2). The other cell of each pair is in a
    // front bank and has nothing before it.
    const Case cases[] = {
        {true, {3, 2, 1}, {2, 4, 1}, {{3, 2, 1}, {2, 4, 1}, {1, 2, 1}}},
        {false, {4, 1, 2}, {1, 5, 3}, {{4, 1, 2}, {1, 5, 3}, {2, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storing);
        // Both bits are set in each cell beforehand, so the status left over tells exactly which
        // bit the build removed. With one bit set, clearing too much would go unnoticed.
        for (const Cell& cell : c.cleared) SetStatus(cell, CGLCrane::kCellStoring | CGLCrane::kCellRetrieving);
        SetStatus({2, 6, 4}, CGLCrane::kCellStoring | CGLCrane::kCellRetrieving);  // a bystander
        auto sub = PairJob(c.storing, c.first, c.second);
        ASSERT_EQ(multi->BuildSubJobActionList(*sub), 1);
        // Storing clears bit 0x02 of its cells, retrieval bit 0x04; both clear 0x04 in front of a
        // back cell.
        const unsigned char own = c.storing ? CGLCrane::kCellRetrieving : CGLCrane::kCellStoring;
        EXPECT_EQ(Status(c.first), own);
        EXPECT_EQ(Status(c.second), own);
        EXPECT_EQ(Status(c.cleared[2]), CGLCrane::kCellStoring);
        EXPECT_EQ(Status({2, 6, 4}), CGLCrane::kCellStoring | CGLCrane::kCellRetrieving);
        multi->FinishActionList();
        for (const Cell& cell : c.cleared) SetStatus(cell, 0);
    }
}

TEST_F(MultiCraneJobsTest, APairOneBehindTheOtherIsOrderedByBank) {
    struct Case {
        bool storing;
        Cell first, second;
        int mode;  // 0: the pair's own
        int want;
        const char* flag;  // nullptr: key not set
    };
    // Bank 2 is in front of bank 4. Storing has to fill the back cell before the front one closes
    // it off, so the flag is TRUE when the first arm has the front cell. Retrieval has to empty
    // the front cell first, so it is TRUE when the first arm has the back cell.
    const Case cases[] = {
        {true, {2, 4, 3}, {4, 4, 3}, 0, 1, "TRUE"},
        {true, {4, 4, 3}, {2, 4, 3}, 0, 1, "FALSE"},
        {false, {2, 4, 3}, {4, 4, 3}, 0, 1, "FALSE"},
        {false, {4, 4, 3}, {2, 4, 3}, 0, 1, "TRUE"},
        {true, {2, 4, 3}, {4, 5, 3}, 0, 0, nullptr},
        {false, {2, 4, 3}, {4, 4, 2}, 0, 0, nullptr},
        {true, {2, 4, 3}, {2, 4, 3}, 0, 0, nullptr},
        {false, {2, 4, 3}, {4, 4, 3}, 8, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storing) + std::to_string(c.first[0]) + std::to_string(c.second[0]));
        auto job = PairJob(c.storing, c.first, c.second);
        // Just the last row overrides the mode. It gives a job with retrieval keys the storing
        // mode 8, and the pair is then not ordered although its destinations are one behind the
        // other.
        if (c.mode) job->SetInt("m_nNyuSyukoMode", c.mode);
        EXPECT_EQ(multi->SetPairOrder(*job), c.want);
        // An absent key gives a null pointer, which sets "no order decided" apart from a stored
        // FALSE. A refused pair, such as one with different bays, different levels or the same
        // cell twice, must not gain the key.
        const CMessageValue* flag = job->GetValueObject("bChangeActionList");
        if (!c.flag) {
            EXPECT_EQ(flag, nullptr);
            continue;
        }
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->GetText(), c.flag);
    }
}

TEST_F(MultiCraneJobsTest, ATwoArmRetrievalNamingOneCellTwiceIsDeleted) {
    LinkExit();
    StoreOn("P1", 1, 6, 2);
    StoreOn("P2", 2, 1, 1);
    multi->AddJob(PairJob(false, {1, 6, 2}, {1, 6, 2}));
    // The job is gone after one attempt and has queued no sub-jobs. A two-pallet storing job that
    // finds a cell full behaves differently: it stays in the list.
    EXPECT_EQ(multi->DispatchNextJob(), 0);
    EXPECT_TRUE(multi->GetJobList().IsEmpty());
    EXPECT_TRUE(multi->GetSubJobList().IsEmpty());
    EXPECT_EQ(Status({1, 6, 2}), 0);  // its reservation went with it
}

TEST_F(MultiCraneJobsTest, ATwoPalletStoringJobThatCannotPlaceACellKeepsItsKeysAndReservesNothing) {
    // Reassignment is off here, and a named cell that is full then makes CheckStoringJob return 0
    // with the job's cells unchanged.
    multi->SetReassignLocation(0);
    const Cell first{1, 2, 3}, second{2, 5, 3};
    // Each arm's cell is blocked in turn. In both rounds the other cell is free, so the status
    // checks below would show a reservation made for just half of the pair.
    for (const Cell& full : {second, first}) {
        SCOPED_TRACE(full[0]);
        CGLPallet* blocker = StoreOn("FULL", full[0], full[1], full[2]);
        auto job = PairJob(true, first, second);
        EXPECT_EQ(multi->CheckStoringJob(*job), 0);
        EXPECT_EQ(StoringCell(*job), first);
        EXPECT_EQ(Status(first), 0);
        EXPECT_EQ(Status(second), 0);
        multi->AddJob(std::move(job));
        EXPECT_EQ(multi->TakeNextWork(), nullptr);
        // A storing job that cannot be placed now is not dropped; it waits in the list without
        // holding any cell.
        EXPECT_EQ(multi->GetJobList().GetCount(), 1);
        EXPECT_EQ(Status(first), 0);
        // The pallet is taken out of its cell and then removed from the document, so the cell is
        // free again when the next round blocks the other one.
        multi->TakeLoadFromCell(full[0], full[1], full[2]);
        doc.RemoveElement(blocker, 0);
        multi->DeleteAllJobLists();
    }
    // Both free: confirmed and both reserved by the acceptance.
    multi->AddJob(PairJob(true, first, second));
    auto taken = multi->TakeNextWork();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Status(first), CGLCrane::kCellStoring);
    EXPECT_EQ(Status(second), CGLCrane::kCellStoring);
}

TEST_F(MultiCraneJobsTest, ASectionRetrievalRefusedForALoadedSectionLeavesNoReservation) {
    LinkExit();
    CGLIOSection2* section = AddSection("IOSECTION_00001", 1);
    CGLPallet* waiting = AddPalletToDocument(doc, "ON_SECTION", 0, 0, 0);
    ASSERT_TRUE(section->AcceptLoad(waiting));
    StoreOn("P1", 3, 2, 2);
    auto job = RetrievalJob({3, 2, 2});
    job->SetInt("m_nMessageType", 6);
    job->SetString("m_strIOSecitionName", "IOSECTION_00001");
    EXPECT_FALSE(multi->ApplyFirstJobMessage(job));
    // A refused message must remain with the caller. The same job is sent again below, once the
    // section is empty, and is accepted then.
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(Status({3, 2, 2}), 0);
    // An empty section accepts it and the cell is reserved.
    doc.RemoveElement(waiting, 0);
    ASSERT_EQ(section->GetLoadCount(), 0);
    EXPECT_TRUE(multi->ApplyFirstJobMessage(job));
    EXPECT_EQ(Status({3, 2, 2}), CGLCrane::kCellRetrieving);
}

TEST_F(MultiCraneJobsTest, CycleModeReleasesALoneJobAfterTheWaitAndRunsAPairStoringFirst) {
    multi->SetCycleMode(1);
    multi->SetCycleWaitTime(12.0f);
    multi->AddJob(StoringJob({1, 2, 1}));
    // This first call takes the job into the cycle but does not release it, because its partner
    // for a pair has not come yet.
    EXPECT_EQ(multi->CollectCycleJobs(1.0f), 0);
    EXPECT_EQ(multi->IsCycleStoringTaken(), 1);
    // The limit of 100 makes a job that is not released fail the check below instead of looping
    // without end.
    float waited = 0.0f;
    while (!multi->CollectCycleJobs(1.0f) && waited < 100.0f) waited += 1.0f;
    // The loop adds nothing for the call that succeeds, hence the extra 1. Eleven calls return 0
    // and the twelfth returns 1, which makes 12 seconds after the call that took the job.
    EXPECT_FLOAT_EQ(waited + 1.0f, 12.0f);
    EXPECT_EQ(multi->IsCycleReady(), 1);
    multi->DeleteAllJobLists();
    multi->EndCycleCollection();

    LinkExit();
    StoreOn("P1", 2, 3, 1);
    multi->AddJob(RetrievalJob({2, 3, 1}));
    multi->AddJob(StoringJob({1, 2, 1}));
    EXPECT_EQ(multi->CollectCycleJobs(0.1f), 0);
    EXPECT_EQ(multi->CollectCycleJobs(0.1f), 0);
    // With both kinds collected the cycle is ready after three calls of 0.1, far below the wait
    // time of 12. The wait applies to a job without a partner.
    EXPECT_EQ(multi->CollectCycleJobs(0.1f), 1);
    // The retrieval arrived first, yet the storing job leads the list: a pair runs storing first
    // regardless of arrival.
    EXPECT_EQ(Modes(multi->GetCycleJobList()), (std::vector<int>{4, 3}));
    while (multi->HasCycleJobs()) EXPECT_EQ(multi->DispatchCycleJob(), 1);
    // Dispatching leaves the sub-jobs in a staging list. This call moves them in running order to
    // the list that PopCycleSubJob reads, so it has to come before the pops.
    multi->SortCycleSubJobs();
    multi->EndCycleCollection();
    EXPECT_EQ(multi->IsCycleReady(), 0);
    EXPECT_FALSE(multi->HasStagedCycleSubJobs());
    auto firstSub = multi->PopCycleSubJob();
    auto secondSub = multi->PopCycleSubJob();
    ASSERT_NE(firstSub, nullptr);
    ASSERT_NE(secondSub, nullptr);
    EXPECT_EQ(firstSub->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_EQ(secondSub->GetInt("m_nNyuSyukoMode"), 3);
    EXPECT_EQ(multi->PopCycleSubJob(), nullptr);
}

TEST_F(MultiCraneJobsTest, StagedCycleSubJobsRunRelocationsOutStoringRetrievalAndRelocationsBack) {
    struct Case {
        std::vector<std::string> staged, sorted;
    };
    // In each name the digit is the mode and the letter tells the sub-jobs apart. Relocations out
    // are put in reverse order (1A, 1B becomes 1B, 1A), while those back keep theirs (2A, 2B). The
    // two-arm modes 5, 8, 7 and 6 take the same places as 1, 4, 3 and 2.
    const Case cases[] = {
        {{"1A", "3R", "2A", "4S"}, {"1A", "4S", "3R", "2A"}},
        {{"1A", "4S", "2A", "1B", "3R", "2B"}, {"1B", "1A", "4S", "3R", "2A", "2B"}},
        {{"5A", "8S", "6A", "7R", "9X"}, {"5A", "8S", "7R", "6A"}},
    };
    for (const Case& c : cases) {
        for (const std::string& s : c.staged) {
            auto sub = std::make_unique<CMessage>();
            sub->SetInt("m_nNyuSyukoMode", s[0] - '0');
            sub->SetString("m_strPalletName", s.c_str());
            // The list stores raw pointers, so release() hands the message over; otherwise the
            // unique_ptr would delete it while it is still listed.
            multi->GetCycleStagingList().AddTail(sub.release());
        }
        multi->SortCycleSubJobs();
        std::vector<std::string> sorted;
        for (CMessage* m : Messages(multi->GetCycleSubJobList())) sorted.push_back(m->GetString("m_strPalletName").str());
        EXPECT_EQ(sorted, c.sorted);
        // A sub-job of no known mode stays staged.
        EXPECT_EQ(multi->GetCycleStagingList().GetCount(), int(c.staged.size() - c.sorted.size()));
        multi->DeleteAllJobLists();
    }
}

TEST_F(MultiCraneJobsTest, ACycleTwoArmRetrievalWithOnePalletStoredIsDeletedAndLogged) {
    LinkExit();
    multi->SetCycleMode(1);
    StoreOn("P1", 1, 6, 2);
    // The second cell, (2,6,2), is empty. The pair is discarded while it is being collected, and
    // the log line gives the number of pallets found, 1, and the pallet name of the job.
    auto job = PairJob(false, {1, 6, 2}, {2, 6, 2});
    job->SetString("m_strPalletName", "PAIR");
    multi->AddJob(std::move(job));
    EXPECT_EQ(multi->CollectCycleJobs(1.0f), 0);
    EXPECT_TRUE(multi->GetJobList().IsEmpty());
    EXPECT_FALSE(multi->HasCycleJobs());
    EXPECT_EQ(Count(" Two Pallet Retrieval Dropped. Pallets In Rack 1 PAIR"), 1);
}

TEST_F(MultiCraneJobsTest, AWorldDestinationIsConvertedOnceEvenWhenItIsZero) {
    // The crane stands at z = 5, so the world value 0 becomes 0 - 5 = -5 in crane coordinates, and
    // m_fZDestinationOld keeps the world value.
    multi->SetPosition(0.0f, 0.0f, 5.0f);
    auto job = StoringJob({1, 2, 1});
    job->SetString("SectionType", "IOSection2");
    job->SetFloat("m_fXDestination", 0.0f);
    job->SetFloat("m_fYDestination", 0.0f);
    job->SetFloat("m_fZDestination", 0.0f);
    multi->AddJob(std::move(job));
    auto taken = multi->TakeNextWork();
    ASSERT_NE(taken, nullptr);
    EXPECT_FLOAT_EQ(float(taken->GetFloat("m_fZDestination")), -5.0f);
    EXPECT_FLOAT_EQ(float(taken->GetFloat("m_fZDestinationOld")), 0.0f);
    // A second conversion must change nothing. The saved world value is 0 here, so taking a zero
    // to mean "not yet converted" would subtract 5 again and give -10.
    multi->ConvertJobToCraneCoordinates(*taken);
    EXPECT_FLOAT_EQ(float(taken->GetFloat("m_fZDestination")), -5.0f);
    // The sub-job carries the world value again and is converted when popped.
    multi->QueueSingleJob(*taken);
    auto sub = multi->PopSubJob();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetInt("m_nNyuSyukoMode"), 4);
    EXPECT_FLOAT_EQ(float(sub->GetFloat("m_fZDestination")), -5.0f);
}

TEST_F(MultiCraneJobsTest, APairWithBothFrontCellsFullQueuesTwoArmRelocations) {
    // These are the cells in front of (3,2,2) and (4,5,2), so both arms of the storing pair are
    // blocked.
    for (const Cell& c : {Cell{1, 2, 2}, Cell{2, 5, 2}}) StoreOn(("F" + std::to_string(c[0])).c_str(), c[0], c[1], c[2]);
    auto job = PairJob(true, {3, 2, 2}, {4, 5, 2});
    job->SetString("m_strPalletName", "S1");
    job->SetString("m_strPalletName2", "S2");
    job->SetFloat("PalletSize2", 1.2f);
    job->SetFloat("m_fZDestination2", 0.5f);
    multi->AddJob(std::move(job));
    ASSERT_EQ(multi->DispatchNextJob(), 1);
    std::vector<CMessage*> subs = Messages(multi->GetSubJobList());
    ASSERT_EQ(subs.size(), 3u);
    // The two relocations share one two-arm sub-job in each direction, so the pair gives three
    // sub-jobs, not five.
    EXPECT_EQ(Modes(multi->GetSubJobList()), (std::vector<int>{5, 8, 6}));
    const CMessage& out = *subs[0];
    EXPECT_EQ(Origin(out), (Cell{1, 2, 2}));
    EXPECT_EQ(Destination(out), (Cell{3, 1, 1}));
    EXPECT_EQ(CellOf(out, "m_nCraneBankOriginal2", "m_nCraneBayOriginal2", "m_nCraneLevelOriginal2"), (Cell{2, 5, 2}));
    EXPECT_EQ(CellOf(out, "m_nCraneBankDestination2", "m_nCraneBayDestination2", "m_nCraneLevelDestination2"),
              (Cell{3, 2, 1}));
    EXPECT_EQ(out.GetInt("m_nMessageType"), 9);
    EXPECT_EQ(out.GetInt("m_nMessageType2"), 9);
    EXPECT_EQ(out.GetString("m_strPalletName2"), "S2");
    EXPECT_FLOAT_EQ(float(out.GetFloat("PalletSize2")), 1.2f);
    EXPECT_FLOAT_EQ(float(out.GetFloat("m_fZDestination2")), 0.5f);
    // The second arm relocates to bay 2, and 2 * 1.1 = 2.2.
    EXPECT_FLOAT_EQ(float(out.GetFloat("m_fXDestination2")), 2.2f);
    EXPECT_EQ(out.GetValueObject("bChangeActionList")->GetText(), "FALSE");
    EXPECT_EQ(StoringCell(*subs[1]), (Cell{3, 2, 2}));
    EXPECT_EQ(CellOf(*subs[1], "m_nBank2", "m_nBay2", "m_nLevel2"), (Cell{4, 5, 2}));
    EXPECT_EQ(subs[1]->GetString("m_strPalletName2"), "S2");
    const CMessage& back = *subs[2];
    EXPECT_EQ(Origin(back), (Cell{3, 1, 1}));
    EXPECT_EQ(Destination(back), (Cell{1, 2, 2}));
    EXPECT_EQ(CellOf(back, "m_nCraneBankDestination2", "m_nCraneBayDestination2", "m_nCraneLevelDestination2"),
              (Cell{2, 5, 2}));
    EXPECT_EQ(back.GetInt("m_nMessageType2"), 10);
    EXPECT_EQ(multi->GetRelocateJob1() + multi->GetRelocateJob2(), 0);
}

TEST_F(MultiCraneJobsTest, AStoringSubJobCarriesTheSavedWorldDestinationWhenThereIsOne) {
    struct Case {
        float old, current, want;
    };
    // A saved world value of 0 counts as absent and the current 2.5 is used; a saved 4 wins over
    // the current 2.5.
    const Case cases[] = {{0.0f, 2.5f, 2.5f}, {4.0f, 2.5f, 4.0f}};
    for (const Case& c : cases) {
        auto job = StoringJob({1, 2, 1});
        job->SetFloat("m_fXDestinationOld", c.old);
        job->SetFloat("m_fXDestination", c.current);
        // The cell comes from the arguments (2,3,4), not from the job, which names (1,2,1).
        auto sub = multi->MakeSingleJobMessage(2, 3, 4, *job);
        EXPECT_FLOAT_EQ(float(sub->GetFloat("m_fXDestination")), c.want);
        EXPECT_EQ(StoringCell(*sub), (Cell{2, 3, 4}));
        EXPECT_EQ(sub->GetValueObject("m_fXDestinationOld"), nullptr);
    }
    auto other = Job(9);
    // A message type that fits neither kind of job gives an empty message, not null. The two-arm
    // variant does return null when it has no source job, so callers have to handle both results.
    EXPECT_EQ(multi->MakeSingleJobMessage(1, 1, 1, *other)->GetParameterCount(), 0);
    EXPECT_EQ(multi->MakeDoubleJobMessage(1, 1, 1, 2, 2, 2, nullptr), nullptr);
}

TEST_F(MultiCraneJobsTest, FourRackSearchesTryTheBackBanksFirst) {
    for (const Cell& c : {Cell{1, 1, 1}, Cell{1, 2, 1}, Cell{3, 1, 1}, Cell{3, 2, 1}}) multi->SetCellFlag8(c[0], c[1], c[2], true);
    struct Case {
        int order;
        Cell want;
    };
    // Orders: bay fastest then level then bank; bank fastest; level fastest; bank, level, bay.
    const Case cases[] = {{0, {3, 3, 1}}, {1, {4, 1, 1}}, {2, {3, 1, 2}}, {3, {4, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        multi->SetStorageOrder(c.order);
        // Zeros ask for a search, and the cell found is written back through the same variables.
        // They have to be reset for each order, as the named cell below overwrites them.
        int bank = 0, bay = 0, level = 0;
        ASSERT_EQ(multi->GetCraneDestination(&bank, &bay, &level), 1);
        EXPECT_EQ((Cell{bank, bay, level}), c.want);
        // A named cell is that cell.
        bank = 2, bay = 4, level = 3;
        ASSERT_EQ(multi->GetCraneDestination(&bank, &bay, &level), 1);
        EXPECT_EQ((Cell{bank, bay, level}), (Cell{2, 4, 3}));
    }
    multi->SetDoubleRackMode(0);
    multi->SetStorageOrder(0);
    int bank = 0, bay = 0, level = 0;
    ASSERT_EQ(multi->GetCraneDestination(&bank, &bay, &level), 1);
    EXPECT_EQ(bank, 1);  // single rack mode: the crane's own order
}

TEST_F(MultiCraneJobsTest, APalletGoesToTheRackOfItsBankFromTheBankStartNumber) {
    multi->SetBankStartNumber(11);
    // The rack is the bank less the start number plus one: 11 gives 1 and 14 gives 4. Banks 10 and
    // 15 lie just outside the four racks and are refused.
    const struct {
        int bank, rack;
    } cases[] = {{11, 1}, {12, 2}, {13, 3}, {14, 4}, {15, 0}, {10, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        CGLPallet* pallet = AddPalletToDocument(doc, ("G" + std::to_string(n)).c_str(), 0, 0, 0);
        // The bays run 2, 3, 4, 5 and then start again at 2. The counter also makes the pallet
        // names unique, so it is raised here, after the name has been built.
        int bank = c.bank, bay = 2 + n++ % 4, level = 3;
        EXPECT_EQ(multi->GetLocationCode(pallet, &bank, &bay, &level), c.rack ? 1 : 0);
        if (!c.rack) continue;
        EXPECT_EQ(pallet->GetBank(), c.rack);
        EXPECT_EQ(multi->GetRackSide(c.rack).GetCount(), 1);
        EXPECT_EQ(multi->GetCellLoad(c.rack, bay, 3), pallet);
    }
}

TEST_F(MultiCraneJobsTest, ARetrievalOutsideTheRackIsDroppedAndTheWalkGoesOn) {
    LinkExit();
    StoreOn("P1", 2, 3, 1);
    multi->AddJob(RetrievalJob({9, 3, 1}));
    multi->AddJob(RetrievalJob({2, 3, 1}));
    auto taken = multi->TakeNextWork();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Destination(*taken), (Cell{2, 3, 1}));
    // One job was taken and the other dropped. The one for bank 9 does not stay behind to fail
    // again on the next walk.
    EXPECT_TRUE(multi->GetJobList().IsEmpty());
    EXPECT_EQ(Count("CRANE_00001 CRANE_ERROR at GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY"), 1);
    EXPECT_EQ(multi->GetJobState(), 0);  // the check leaves the arm idle
}

// A retrieval to the section that the host's stock confirms ships the pallet under the work's own
// barcode, and under the identifier the stock holds when the work carries none.
TEST_F(MultiCraneJobsTest, AHostRetrievalWithoutBarcodeShipsThePalletUnderTheStockIdentifier) {
    StockHost host5;
    host5.SetDeviceNameEx("AUTO_WAREHOUSE", FALSE);
    host5.palletId = "PID-7";
    multi->AddControlLink2("ControlConnect5", &host5);
    CGLIOSection2* out = AddSection("IOSECTION_00001", 1);
    for (const char* barcode : {"", "BC-1"}) {
        SCOPED_TRACE(barcode);
        auto job = Job(2);
        job->SetInt("m_nCraneBankDestination", 1);
        job->SetInt("m_nCraneBayDestination", 2);
        job->SetInt("m_nCraneLevelDestination", 1);
        job->SetString("m_strBarcode", barcode);
        job->SetString("m_strIOSecitionName", out->GetName());
        ASSERT_EQ(multi->StartRetrievalToIOSectionJob(job), 1);
        ASSERT_NE(multi->GetJobPallet(), nullptr);
        EXPECT_EQ(multi->GetJobPallet()->GetBarcode(), *barcode ? barcode : "PID-7");
        Clean();
    }
    // The host is a local object and is destroyed before the fixture's crane, so the link has to
    // be taken off before the test ends.
    multi->RemoveControlLink2(&host5);
}
