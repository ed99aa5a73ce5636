// The stock's job requests through real job managers: replenishment of empty cells once each and
// again when a cell is emptied, ship jobs served one a step, stores of handed-over loads and their
// requests, and the removal of empty pallets with its report.
#include <gtest/gtest.h>

#include <memory>

#include "core/Message.h"
#include "fw/Archive.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "devices/storage/StockLocationFixture.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "fw/StringArrayObject.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/Denpyou.h"
#include "wms/GLDenpyouKanriMgr.h"
#include "worker/GLInstructionListMan.h"

namespace {

// Drives the stock through its steps and direct calls and reads what arrives at the job managers
// linked to its ports. LinkManager puts a manager on a named port, Step lets the stock work once,
// and Request reads the queued requests in order. A few tests also need a voucher manager or a
// waiting worker, which the other helpers make.
class StockJobRequestsTest : public StockLocationFixture {
protected:
    // Gives null for an index past the end, as FindIndex then finds no position. The tests assert
    // the count before they use a request.
    static CJobInfo* Request(CGLJobManager* manager, int index) {
        POSITION pos = manager->m_listJobRequests.FindIndex(index);
        return pos ? static_cast<CJobInfo*>(manager->m_listJobRequests.GetAt(pos)) : nullptr;
    }
    void Step() { stock->UpdateStep(0.1f, FALSE, nullptr); }
    // The voucher manager "SLIPS" in the model, not yet linked, holding slip "D1" of 10 pieces of "G".
    CDenpyou* AddSlipManager(CGLDenpyouKanriMgr* slips) {
        slips->SetDeviceNameEx("SLIPS", FALSE);
        doc.AddElement(slips, TRUE);
        auto* slip = new CDenpyou;
        slip->SetId("D1");
        slip->AddItem("G", 10);
        // The manager keeps this very object, so a test can read the booked quantities from the
        // returned pointer. EXPECT is used because the function returns a value.
        EXPECT_TRUE(slips->AddDenpyou(slip));
        return slip;
    }
    // A worker named "MAN" that waits (state 9) for a report.
    CGLInstructionListMan* WaitingWorker() {
        auto* man = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "MAN", 1, &doc);
        doc.AddElement(man, TRUE);
        man->m_nState = 9;
        return man;
    }
};

TEST_F(StockJobRequestsTest, EveryEmptyCellIsRequestedOnceAndAgainWhenEmptied) {
    CGLRack* rack = AddRack("R1", 1, 1, 12, 1);
    Step();  // no manager: no request, no mark
    // The mark is what keeps a cell from being requested twice. If it were set without a manager
    // to take the request, the cell would be passed over once one is linked.
    EXPECT_EQ(rack->GetCellFlags(1, 1), 0);

    stock->SetJobRequestGroup("G1");
    CGLJobManager* manager = LinkManager("JobRequestConnect1");
    Step();
    // 12 bays on one level give 12 requests in a single step, in the order of the bays.
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 12);
    CJobInfo* first = Request(manager, 0);
    EXPECT_EQ(first->m_strRequestDeviceName, CString("STOCK_00001"));
    EXPECT_EQ(first->m_strRequestLocation, CString("01-01-01"));
    EXPECT_EQ(first->m_strJobRequestGroup, CString("G1"));
    EXPECT_EQ(Request(manager, 11)->m_strRequestLocation, CString("01-12-01"));
    // The cells are still empty but marked, so a second step asks for nothing.
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 12);

    // A load stored and taken out again through the stock: one more request at that moment.
    Store<CGLPallet>(rack, 4, 1);
    int bank = 1, bay = 4, level = 1;
    // Taking the load out sends the request at once, before the next step. The cell counts as
    // requested again, so the step that follows adds none.
    ASSERT_EQ(stock->GetRackLocation(&bank, &bay, &level), 1);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 13);
    EXPECT_EQ(Request(manager, 12)->m_strRequestLocation, CString("01-04-01"));
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 13);
}

TEST_F(StockJobRequestsTest, OneShipJobIsServedAStepAndAJobOfAnEmptyCellIsDropped) {
    CGLRack* rack = AddRack("R1", 1, 1);
    auto* pallet = Store<CGLPalletOfBara>(rack, 2, 1, "OLD");
    pallet->SetSequenceId("SEQ");
    auto job = [](const char* command) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        return message;
    };
    // A job with another command stands in front. It must neither block the ship jobs behind it
    // nor be removed by them.
    stock->AddJob(job("ABC"));
    auto first = job("SHIP_PALLET");
    first->SetInt("Bank", 1);
    first->SetInt("Bay", 2);
    first->SetInt("Level", 1);
    first->SetString("m_strBarcode", "X1");
    first->SetBool("bBatchLast", TRUE);
    first->SetInt("m_nPurpose", 1);
    stock->AddJob(std::move(first));
    // Names bay 3, where nothing is stored: this is the job that has to be dropped.
    auto second = job("SHIP_PALLET");
    second->SetInt("Bank", 1);
    second->SetInt("Bay", 3);
    second->SetInt("Level", 1);
    stock->AddJob(std::move(second));

    Step();  // no manager on the port: the jobs wait
    EXPECT_EQ(stock->GetJobList().GetCount(), 3);
    CGLJobManager* manager = LinkManager("JobRequestConnect7");
    // The first ship job is served and the second waits for the next step, so one request appears
    // and two of the three jobs are left.
    Step();
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    CJobInfo* request = Request(manager, 0);
    EXPECT_EQ(request->m_strRequestLocation, CString("01-02-01"));
    EXPECT_EQ(request->m_strTrueRequestDeviceName, pallet->GetName());
    EXPECT_EQ(request->m_strLoadBarcode, CString("X1"));
    // The job names no batch, so the request shows the sequence the pallet had of its own.
    EXPECT_EQ(request->m_strBatchID, CString("SEQ"));
    // The job's barcode goes to the pallet as well as into the request, so the two agree when the
    // load is moved.
    EXPECT_EQ(pallet->GetBarcode(), CString("X1"));
    EXPECT_EQ(pallet->GetPickState(), 1);
    EXPECT_EQ(pallet->GetLoadInfo(), 1);  // the purpose
    EXPECT_EQ(stock->GetJobList().GetCount(), 2);
    // The second ship job finds its cell empty. It leaves the list without a request, so it does
    // not come up again in later steps.
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    ASSERT_EQ(stock->GetJobList().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(stock->GetJobList().GetHead())->GetCommand(), CString("ABC"));
}

TEST_F(StockJobRequestsTest, ABatchPurposeCarriesTheBatchSequenceAndDepalletizeCountToThePallet) {
    CGLRack* rack = AddRack("R1", 1, 1);
    auto* pallet = Store<CGLPallet>(rack, 2, 1, "OLD");
    auto* bara = Store<CGLPalletOfBara>(rack, 3, 1, "OLD");
    // Purpose 4 carries the batch texts and purpose 1 does not. Both messages are given the same
    // texts, so a difference in the result is not due to what the message holds.
    const struct { int bay, purpose, count; } jobs[] = {{2, 4, 6}, {3, 1, 0}};
    for (const auto& j : jobs) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("SHIP_PALLET");
        message->SetInt("Bank", 1);
        message->SetInt("Bay", j.bay);
        message->SetInt("Level", 1);
        message->SetInt("m_nPurpose", j.purpose);
        message->SetString("BatchID", "B7");
        message->SetString("SeqID", "Q3");
        message->SetInt("m_nDepalltizeCount", j.count);
        stock->AddJob(std::move(message));
    }
    LinkManager("JobRequestConnect7");
    Step();
    // Two steps for two jobs, because the stock serves one ship job a step.
    Step();
    EXPECT_EQ(pallet->GetSequenceId(), CString("B7"));
    EXPECT_EQ(pallet->GetSeqId(), CString("Q3"));
    EXPECT_EQ(pallet->GetDepalletizeCount(), 6);
    // A purpose without the batch bits leaves the batch texts; a zero count leaves the count.
    EXPECT_EQ(bara->GetSequenceId(), CString(""));
    EXPECT_EQ(bara->GetSeqId(), CString(""));
    EXPECT_EQ(bara->GetDepalletizeCount(), 0);
}

TEST_F(StockJobRequestsTest, PlacingInACellPutsTheLoadOntoTheCellsPalletOrBesideItByKind) {
    CGLRack* rack = AddRack("R1", 1, 1, 5, 1);
    CGLPallet* pallet = Store<CGLPallet>(rack, 1, 1);
    CGLPalletOfBara* bara = Store<CGLPalletOfBara>(rack, 2, 1);
    auto carton = [this](const char* name) {
        auto* c = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        c->SetDeviceNameEx(name, FALSE);
        c->SetDimensions(0.2f, 0.2f, 0.2f);
        c->SetPosition(1.0f, 2.0f, 3.0f);
        return c;
    };
    // Occupied cells: kinds 1 and 2 onto the cell's first load, kind 3 into the cell by itself.
    const struct {
        int bay, kind;
        CGLElement* holder;
        int cellLoads;
    } occupied[] = {{1, 1, pallet, 1}, {2, 2, bara, 1}, {1, 3, rack, 2}};
    for (const auto& c : occupied) {
        SCOPED_TRACE(c.kind);
        CGLBoxOfCarton* load = carton("C");
        ASSERT_NE(stock->PlaceLoadInCell(load, 1, c.bay, 1, c.kind), 0);
        EXPECT_EQ(load->GetParent(), c.holder);
        EXPECT_EQ(rack->GetCellList(c.bay, 1)->GetCount(), c.cellLoads);
    }

    // An empty cell of a rack that makes no pallets refuses every kind.
    for (int kind = 1; kind <= 3; ++kind) {
        CGLBoxOfCarton* load = carton("REFUSED");
        EXPECT_EQ(stock->PlaceLoadInCell(load, 1, 3, 1, kind), 0) << kind;
        EXPECT_EQ(load->GetParent(), nullptr) << kind;
    }
    // A rack that makes pallets makes its own kind in an empty cell and puts the load on it.
    const struct {
        int generation, bay, kind;
        const CRuntimeClass* made;
    } generating[] = {{2, 4, 2, RUNTIME_CLASS(CGLPallet)}, {1, 5, 1, RUNTIME_CLASS(CGLPalletOfBara)}};
    for (const auto& g : generating) {
        SCOPED_TRACE(g.generation);
        rack->SetAutoPalletGeneration(g.generation);
        CGLBoxOfCarton* load = carton("ON_NEW");
        ASSERT_NE(stock->PlaceLoadInCell(load, 1, g.bay, 1, g.kind), 0);
        CObList* cell = rack->GetCellList(g.bay, 1);
        ASSERT_TRUE(cell && cell->GetCount() == 1);
        // The cell holds the new pallet and not the carton, which hangs on the pallet.
        auto* made = static_cast<CGLElement*>(cell->GetHead());
        EXPECT_TRUE(made->IsKindOf(g.made));
        EXPECT_EQ(load->GetParent(), made);
    }
}

TEST_F(StockJobRequestsTest, StoredCartonsAreBookedByTheLinkedSlipManager) {
    CGLRack* rack = AddRack("R1", 1, 1, 2, 1);
    Store<CGLPalletOfBara>(rack, 1, 1);
    Store<CGLPalletOfBara>(rack, 2, 1);
    auto* slips = new CGLDenpyouKanriMgr;
    CDenpyou* slip = AddSlipManager(slips);
    auto carton = [this](const char* name) {
        auto* c = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        c->SetDeviceNameEx(name, FALSE);
        c->SetDimensions(0.2f, 0.2f, 0.2f);
        // The sequence id names the slip and the group text the item on it; these two texts lead
        // the manager to the line to book.
        c->SetSequenceId("D1");
        c->SetGroupText("G");
        c->SetQuantity(3);
        return c;
    };
    ASSERT_NE(stock->PlaceLoadInCell(carton("C1"), 1, 1, 1, 3), 0);  // no manager linked yet
    EXPECT_FALSE(IsLinkedToDenpyouKanriMgr(stock));
    // The link is made at both ends, from the manager to the stock and back.
    slips->AddControlLink1("ControlConnect1", stock);
    stock->AddControlLink2("ControlConnect1", slips);
    EXPECT_TRUE(IsLinkedToDenpyouKanriMgr(stock));
    ASSERT_NE(stock->PlaceLoadInCell(carton("C2"), 1, 2, 1, 3), 0);
    auto* pallet = new CGLPallet;
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    stock->PlaceLoadInCell(pallet, 1, 2, 1, 3);  // only cartons are booked
    // 3 pieces from C2 alone. C1 was placed before the link and is not booked afterwards, else
    // this would be 6.
    EXPECT_EQ(slip->GetBooked("G"), 3);
}

// A stock with a voucher manager hands placed cartons to it and asks no job for the cell; without
// one, the same placement asks for the cell's next job.
TEST_F(StockJobRequestsTest, APlacementAsksForTheCellsNextJobOnlyWithoutAVoucherManager) {
    // Each cell holds a complete pallet of loose pieces.
    CGLRack* rack = AddRack("R1", 1, 1, 4, 1);
    // Four cells for four placements: bays 1 and 2 are used before the link and bays 3 and 4 after
    // it, so each placement meets an untouched complete cell. Status 4 is asserted because the
    // rest of the test relies on it.
    for (int bay = 1; bay <= 4; ++bay) {
        Store<CGLPalletOfBara>(rack, bay, 1);
        rack->SetCellFlag(CGLRack::kCellComplete, bay, 1);
        ASSERT_EQ(stock->GetLocationStatus(1, bay, 1), 4);
    }
    CGLJobManager* manager = LinkManager("JobRequestConnect3");
    auto* slips = new CGLDenpyouKanriMgr;
    CDenpyou* slip = AddSlipManager(slips);
    auto carton = [this]() {
        auto* c = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        c->SetDimensions(0.2f, 0.2f, 0.2f);
        c->SetSequenceId("D1");
        c->SetGroupText("G");
        c->SetQuantity(1);
        return c;
    };
    const int kinds[] = {1, 2};
    int bay = 0;
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        // Counted before each placement, so that the check sees just what this one adds.
        const int before = manager->m_listJobRequests.GetCount();
        ASSERT_NE(stock->PlaceLoadInCell(carton(), 1, ++bay, 1, kind), 0);
        EXPECT_EQ(manager->m_listJobRequests.GetCount(), before + 1);
    }
    // From here on the voucher manager is linked. The same two kinds are placed again and must
    // leave the number of requests unchanged.
    slips->AddControlLink1("ControlConnect1", stock);
    stock->AddControlLink2("ControlConnect1", slips);
    ASSERT_TRUE(IsLinkedToDenpyouKanriMgr(stock));
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        const int before = manager->m_listJobRequests.GetCount();
        ASSERT_NE(stock->PlaceLoadInCell(carton(), 1, ++bay, 1, kind), 0);
        EXPECT_EQ(manager->m_listJobRequests.GetCount(), before);
    }
    // One piece from each of the two placements after the link; the two before it are not booked.
    EXPECT_EQ(slip->GetBooked("G"), 2);
}

TEST_F(StockJobRequestsTest, HandedOverLoadsAreStoredOrStayWithTheirSender) {
    CGLRack* rack = AddRack("R1", 1, 1, 2, 1);
    CGLJobManager* manager = LinkManager("JobRequestConnect2");
    auto fresh = [this](const char* sequence) {
        auto* load = new CGLPallet;
        load->SetDocument(&doc);
        load->SetSequenceId(sequence);
        doc.AddElement(load, TRUE);
        return load;
    };
    CGLPallet* first = fresh("S1");
    ASSERT_EQ(stock->AcceptLoad(first), 1);
    // Packs the address into one number: 111 is bank 1, bay 1, level 1. The load named no cell, so
    // the stock chose the first free one.
    EXPECT_EQ(first->GetBank() * 100 + first->GetBay() * 10 + first->GetLevel(), 111);
    EXPECT_EQ(first->GetParent(), rack);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    // The request carries the load's own sequence as its batch.
    EXPECT_EQ(Request(manager, 0)->m_strBatchID, CString("S1"));

    // A load that names a cell whose pallet has no room for it is refused and keeps its sender.
    CGLPallet* second = fresh("S2");
    // Too high for the cell, which the first load already occupies. Since the load names that
    // cell, the stock refuses instead of looking for another one.
    second->SetHeight(20.0f);
    second->SetBankBayLevel(1, 1, 1);
    EXPECT_EQ(stock->AcceptLoad(second), 0);
    // A refused load gets no parent and causes no request, so the sender can offer it again.
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);

    stock->SetPower(0);
    // An address of zeros names no cell and leaves the choice to the stock. The refusal that
    // follows is therefore due to the power being off; with the power on again the same load goes
    // to bay 2.
    second->SetBankBayLevel(0, 0, 0);
    EXPECT_EQ(stock->AcceptLoad(second), 0);
    stock->SetPower(1);
    ASSERT_EQ(stock->AcceptLoad(second), 1);
    EXPECT_EQ(second->GetBay(), 2);
    // Every cell full: refused.
    CGLPallet* third = fresh("S3");
    // The rack has two bays and both are taken. The count of 2 stands for the two loads that were
    // stored.
    EXPECT_EQ(stock->AcceptLoad(third), 0);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 2);
}

TEST_F(StockJobRequestsTest, AnEmptyPalletIsRequestedAwayAndItsReportGoesWhenItIsTaken) {
    CGLRack* rack = AddRack("R1", 1, 1);
    Store<CGLPallet>(rack, 2, 1);
    CGLInstructionListMan* man = WaitingWorker();
    EXPECT_EQ(stock->RemoveEmptyPallet(1, 2, 1, 1, "MAN"), 0);  // no manager
    CGLJobManager* manager = LinkManager("JobRequestConnect5");
    EXPECT_EQ(stock->RemoveEmptyPallet(1, 3, 1, 1, "MAN"), 0);  // no pallet there
    EXPECT_EQ(stock->RemoveEmptyPallet(1, 2, 1, 1, "MAN"), 1);
    // The removal goes out on the manager's port, while the report for the worker waits in the
    // stock's own job list. The two are separate: a request sent does not mean that the pallet is
    // gone.
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
    ASSERT_EQ(stock->GetJobList().GetCount(), 1);
    auto* report = static_cast<CMessage*>(stock->GetJobList().GetHead());
    EXPECT_EQ(report->GetCommand(), CString("REPORT_REMOVE_EMPTY_PALLET"));
    EXPECT_EQ(report->GetString("MAN_NAME"), CString("MAN"));
    EXPECT_EQ(report->GetInt("BAY"), 2);
    EXPECT_EQ(man->m_nState, 9);  // still waiting
    int bank = 1, bay = 2, level = 1;
    // Taking the pallet out is what completes the report: it leaves the list, and the worker named
    // in it goes from state 9 to 0.
    ASSERT_EQ(stock->GetRackLocation(&bank, &bay, &level), 1);
    EXPECT_EQ(stock->GetJobList().GetCount(), 0);
    EXPECT_EQ(man->m_nState, 0);

    // Direct mode: the cell's pallet is marked with the removal value.
    auto* held = Store<CGLPallet>(rack, 5, 1);
    stock->SetRemoveEmptyDirect(1);
    man->m_nState = 9;
    // In direct mode the result is 0 and the manager gets no further request. The pallet is marked
    // through the cell's flag and its hold time, and the worker need not wait.
    EXPECT_EQ(stock->RemoveEmptyPallet(1, 5, 1, 1, "MAN"), 0);
    EXPECT_EQ(man->m_nState, 0);  // told at once
    EXPECT_EQ(rack->GetCellFlags(5, 1) & 64, 64);
    EXPECT_FLOAT_EQ(held->GetHoldTime(), 5.0f);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);
}

TEST_F(StockJobRequestsTest, APlainStockQueuesNoStockReportAndReleasesTheWorkerAtOnce) {
    CGLRack* rack = AddRack("R1", 1, 1);
    Store<CGLPalletOfBara>(rack, 2, 1);
    CGLInstructionListMan* man = WaitingWorker();
    for (const char* cell : {"occupied", "empty"}) {
        SCOPED_TRACE(cell);
        // Set back to waiting in each pass, because the pass before released the worker.
        man->m_nState = 9;
        const int bay = CString(cell) == "occupied" ? 2 : 3;
        EXPECT_EQ(stock->ReportStock(1, bay, 1, "FULL", "MAN"), 0);
        EXPECT_EQ(stock->GetJobList().GetCount(), 0);
        EXPECT_EQ(man->m_nState, 0);
    }
    // A name that is no worker is passed over.
    EXPECT_EQ(stock->ReportStock(1, 2, 1, "FULL", "STOCK_00001"), 0);
}

TEST_F(StockJobRequestsTest, PickingAndWorkerRequestsCarryTheirItemKindAndRow) {
    AddRack("R1", 1, 1);
    auto row = [](int size) {
        auto* texts = new CStringArrayObject;
        texts->m_texts.SetSize(size);
        return texts;
    };
    // Without managers nothing is sent and a handed row is not kept.
    EXPECT_EQ(stock->RequestJob4(1, 2, 1, "ITEM"), 0);
    EXPECT_EQ(stock->RequestPickingJob(1, 2, 1, "ITEM"), 0);
    EXPECT_EQ(stock->RequestJob6("ITEM", 3, 1, 2, 1, 0), 0);
    EXPECT_EQ(stock->RequestJob6WithData(1, 2, 1, "ITEM", 3, row(2), nullptr), 0);

    CGLJobManager* picking = LinkManager("JobRequestConnect4");
    CGLJobManager* workers = LinkManager("JobRequestConnect6");
    EXPECT_EQ(stock->RequestJob4(1, 2, 1, "ITEM"), 1);
    EXPECT_EQ(stock->RequestPickingJob(1, 2, 1, "ITEM"), 1);
    ASSERT_EQ(picking->m_listJobRequests.GetCount(), 2);
    // The plain request carries the item code without a row. The picking request below has detail
    // type 2 and a row of 24 texts, with the location at index 3 and the item at index 8.
    EXPECT_EQ(Request(picking, 0)->m_strProductCode, CString("ITEM"));
    EXPECT_EQ(Request(picking, 0)->m_pRecord, nullptr);
    CJobInfo* pick = Request(picking, 1);
    EXPECT_EQ(pick->m_nJobDetailType, 2);
    ASSERT_TRUE(pick->m_pRecord);
    ASSERT_EQ(pick->m_pRecord->m_texts.GetSize(), 24);
    EXPECT_EQ(pick->m_pRecord->m_texts[8], CString("ITEM"));
    EXPECT_EQ(pick->m_pRecord->m_texts[3], CString("01-02-01"));

    EXPECT_EQ(stock->RequestJob6("ITEM", 3, 1, 2, 1, 0), 1);
    // A local object, while the request stays in the manager's queue. The request therefore needs
    // a copy of its own, which the different address and the equal flag below confirm.
    CPickingPatternInfo pattern;
    pattern.SetRepeatFlag(1);
    EXPECT_EQ(stock->RequestJob6WithData(1, 2, 1, "ITEM", 4, row(2), &pattern), 1);
    ASSERT_EQ(workers->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(Request(workers, 0)->m_nJobDetailType, 3);
    EXPECT_EQ(Request(workers, 0)->m_nQuantity, 3);
    CJobInfo* withData = Request(workers, 1);
    // Type 1 marks the worker request that comes with a row, type 3 the plain one above.
    EXPECT_EQ(withData->m_nJobDetailType, 1);
    EXPECT_EQ(withData->m_nQuantity, 4);
    ASSERT_TRUE(withData->m_pRecord);
    EXPECT_EQ(withData->m_pRecord->m_texts.GetSize(), 2);
    ASSERT_TRUE(withData->m_pPickingPattern);
    EXPECT_NE(withData->m_pPickingPattern.get(), &pattern);
    EXPECT_EQ(withData->m_pPickingPattern->GetRepeatFlag(), 1);
}

TEST_F(StockJobRequestsTest, APickingRequestAndTheWorkerFollowTheColumnsOfTheManagersPattern) {
    AddRack("R1", 1, 1);
    auto* manager = new CGLPickingHojyuuJM;
    manager->SetDeviceNameEx("PICKING", FALSE);
    doc.AddElement(manager, TRUE);
    // The picking manager is linked by hand because LinkManager is not given this class. The
    // pattern it holds decides where the texts of the row go.
    stock->AddControlLink1("JobRequestConnect4", manager);
    CPickingPatternInfo pattern;
    pattern.m_nProcessUnit = 1;
    pattern.m_nColLocationA = 8;    // the eighth column, index 7
    pattern.m_nColSyouhinCode = 3;  // index 2
    manager->SetPickingPattern(&pattern);

    ASSERT_EQ(stock->RequestPickingJob(1, 2, 1, "ITEM"), 1);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    CJobInfo* pick = Request(manager, 0);
    ASSERT_TRUE(pick->m_pRecord);
    const CStringArray& row = pick->m_pRecord->m_texts;
    EXPECT_EQ(row.GetSize(), pattern.m_nItemMaxCount + 6);  // up to the mapped column 23
    EXPECT_EQ(row[7], CString("01-02-01"));
    EXPECT_EQ(row[2], CString("ITEM"));
    // Indexes 3 and 8 are where location and item stand without a pattern. They must stay empty
    // here, or the row would carry the texts twice.
    EXPECT_EQ(row[3], CString(""));
    EXPECT_EQ(row[8], CString(""));

    // The worker the manager hands its pattern to reads the same columns.
    auto* man = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, "MAN", 1, &doc);
    doc.AddElement(man, TRUE);
    manager->SendPatternToWorker(man);
    // The map is read by the default index: entry 3, the location, now leads to column 7, and
    // entry 8, the item, to column 2. This matches the row the stock built above.
    EXPECT_EQ(man->m_nPickingColumnMap[3], 7);
    EXPECT_EQ(man->m_nPickingColumnMap[8], 2);
    EXPECT_EQ(man->m_nPickingColumnMap[5], 5);  // the time columns stay
    // Without a pattern the map goes back to its defaults, so entry 3 leads to 3 again.
    man->SetPickingPattern(nullptr);
    EXPECT_EQ(man->m_nPickingColumnMap[3], 3);
}

TEST_F(StockJobRequestsTest, WithASpecialSourceEachRequestTakesTheNextQueuedItem) {
    CGLRack* rack = AddRack("R1", 1, 1, 12, 2);
    CGLJobManager* manager = LinkManager("JobRequestConnect1");
    auto* source = new CGLSpecialPartSource;
    source->SetDeviceNameEx("SP_PART_SOURCE_00001", FALSE);
    doc.AddElement(source, TRUE);
    stock->AddControlLink1("ControlConnect2", source);
    // With a special source linked, an empty cell alone is no reason for a request. No mark is set
    // either, so the cells can still be requested once items are queued.
    Step();  // an empty queue: nothing
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    EXPECT_EQ(rack->GetCellFlags(1, 1), 0);

    const char* items[] = {"I1", "I2", "I3", "I4", "I5"};
    for (const char* item : items) stock->QueueProducts(item, 1);
    Step();
    // Five items for 24 empty cells: the requests stop when the queue is used up. The cells are
    // served bay by bay on the first level, and each request carries its item as the batch.
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CString location;
        location.Format("01-%02d-01", i + 1);
        EXPECT_EQ(Request(manager, i)->m_strRequestLocation, location) << i;
        EXPECT_EQ(Request(manager, i)->m_strBatchID, CString(items[i])) << i;
    }
    // The cells that got no item stay unmarked, both the next bay and the level above, and so
    // remain open for later items.
    EXPECT_EQ(rack->GetCellFlags(6, 1), 0);
    EXPECT_EQ(rack->GetCellFlags(1, 2), 0);
    Step();
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 5);
    // A quantity of 2 stands for two requests: I6 goes to bays 6 and 7, the next cells without a
    // mark.
    stock->QueueProducts("I6", 2);
    Step();
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 7);
    EXPECT_EQ(Request(manager, 5)->m_strRequestLocation, CString("01-06-01"));
    EXPECT_EQ(Request(manager, 6)->m_strRequestLocation, CString("01-07-01"));
    EXPECT_TRUE(stock->GetProductQueue().IsEmpty());
}

TEST_F(StockJobRequestsTest, QueuedJobsAreSavedInOrderWithTheirParameters) {
    auto abc = std::make_unique<CMessage>();
    abc->SetCommand("ABC");
    stock->AddJob(std::move(abc));
    auto ship = std::make_unique<CMessage>();
    ship->SetCommand("SHIP_PALLET");
    ship->SetInt("Bank", 1);
    ship->SetInt("Bay", 2);
    ship->SetInt("Level", 1);
    stock->AddJob(std::move(ship));
    CArchive first;
    stock->Serialize(first);

    CGLStock loaded;
    CArchive in(first.GetBuffer());
    loaded.Serialize(in);
    // Both jobs are restored, the one with a command the stock does not serve as well, and in
    // their order, on which the serving depends.
    ASSERT_EQ(loaded.GetJobList().GetCount(), 2);
    EXPECT_EQ(static_cast<CMessage*>(loaded.GetJobList().GetHead())->GetCommand(), CString("ABC"));
    auto* shipped = static_cast<CMessage*>(loaded.GetJobList().GetTail());
    EXPECT_EQ(shipped->GetCommand(), CString("SHIP_PALLET"));
    EXPECT_EQ(shipped->GetInt("Bay"), 2);
    CArchive second;
    loaded.Serialize(second);
    // Writing the loaded stock again must give the same bytes, which also covers the fields that
    // are not checked one by one.
    EXPECT_EQ(second.GetBuffer(), first.GetBuffer());
}

} // namespace

TEST_F(StockJobRequestsTest, ARackWithoutItsTopLevelHasThatLevelLeftOutOfReplenishment) {
    CGLRack* rack = AddRack("R1", 1, 1, 2, 2);
    rack->SetDisableMaxLevel(1);
    // The cells are built again after the flag is set, so that the change is applied to them
    // before the step.
    rack->BuildCells();
    CGLJobManager* manager = LinkManager("JobRequestConnect1");
    Step();
    // Two bays with two levels would give four requests. Without the top level two are left, and
    // the second is for bay 2 on level 1.
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(Request(manager, 1)->m_strRequestLocation, CString("01-02-01"));
}
