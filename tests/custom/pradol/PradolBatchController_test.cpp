// The batch controller: a batch run from the controller page through the master, the areas'
// batch queries, the sorters it drives, its record and sheet, and partners that leave the model.
#include <fstream>
#include <iterator>

#include "PradolBatchFixture.h"
#include "PradolStockDouble.h"
#include "common/DocTestSupport.h"
#include "core/Message.h"
#include "custom/pradol/GLShippingController2.h"
#include "custom/pradol/PradolControllerDialog.h"
#include "custom/pradol/PradolPickingController2.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "fw/Archive.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A shipping controller that only notes the batches it is given.
class ShippingDouble : public CGLShippingController2 {
public:
    // Kept in call order with repeats, so a batch handed over twice would show up in the
    // comparison.
    std::vector<std::string> batches;
    // Succeeds without reading a file, so a run needs no shipping data of its own.
    BOOL InitializeFromFiles(CPradolController*) override { return TRUE; }
    void SetBatch(CString batch) override { batches.push_back(batch.str()); }
};

// Helpers that build controllers, sorters and links in the fixture's document. None of them starts
// the clock: a test either runs the whole document with StartRun and Tick, or calls UpdateStep on
// one controller by hand.
class BatchControllerTest : public PradolBatchFixture {
protected:
    // A master with the batch controllers linked both ways, the shared files set.
    CGLMasterBatchController* Master(std::initializer_list<CPradolBatchController*> controllers) {
        // The controllers have to exist before the master, since they are linked to it here.
        // Initialising the master later is what initialises them.
        auto* master = Add(new CGLMasterBatchController, "MASTER_BATCH_CONTROLLER_00001");
        for (CPradolBatchController* c : controllers) Link(master, c);
        return master;
    }
    CPradolBatchController* Batch(const char* name, int area, int route = 1) {
        // Area and route are set after the element is added, and before any list is read.
        auto* controller = Add(new CPradolBatchController, name);
        controller->SetAreaNo(area);
        controller->SetRouteNo(route);
        return controller;
    }
    // The link is entered at both ends, so each element can find the other by name and both have
    // an entry to drop when one is deleted.
    static void Link(CGLElement* a, CGLElement* b) {
        a->AddNamedLink2(b);
        b->AddNamedLink2(a);
    }
    void SharedFiles() {
        // The first column is the batch and the second the area. Batch 101 therefore lists two
        // areas, A1 and A2, and batch 102 one. The chute test gets its count of 2 from these rows.
        LoadOrders("101\tA1\tT1\tS1\tD1\tP1\t1\n101\tA2\tT1\tS2\tD2\tP2\t1\n102\tA1\tT1\tS1\tD3\tP1\t1\n");
        // One row is enough here: the tests need this path to be set and the file to exist, and
        // check nothing that comes from its content.
        CPradolController::SetDataFile(kHotenSyuko, WriteShiftJis("hoten.txt", "x\n").c_str());
    }
    // The tests pass chute numbers 1 and 2 with the kForShooter style, and 0 with kForKvt.
    CGLShootShiwake* Sorter(const char* name, int style, int shootNo) {
        auto* sorter = Add(new CGLShootShiwake, name);
        sorter->SetStageStyle(style);
        sorter->SetShootNo(shootNo);
        return sorter;
    }
    // Lists the commands waiting at a sorter without taking them off its queue, so a second call
    // sees the earlier ones again. The cast relies on every pending object being a CMessage.
    static std::vector<std::string> Commands(CGLShootShiwake* sorter) {
        std::vector<std::string> commands;
        for (CObject* o : sorter->GetPendingMessages()) {
            auto* message = static_cast<CMessage*>(o);
            std::string text = message->GetCommand().str();
            // A finish command is shown with the batch it carries, such as "FINISH_BATCH:101".
            // FINISH_BATCH_FORCE is a different text and stays bare.
            if (text == "FINISH_BATCH") text += ":" + message->GetString("NextBatch").str();
            commands.push_back(text);
        }
        return commands;
    }
};

// ---- A run ----------------------------------------------------------------------------------------

TEST_F(BatchControllerTest, ThroughTheControllerPageTheBatchesRunOnTheTimetableUntilNoneIsLeft) {
    // The default timetable starts 101 at 0:00:00 and 102 at 0:00:10. The tick numbers further
    // down follow from these two times.
    const std::string list = WriteBatchList({});
    SharedFiles();
    auto* warehouse = Add(new CPradolController, "WAREHOUSE_CONTROLLER_00001");
    CPradolBatchController* batch = Batch("BATCH_CONTROLLER_00001", 1);
    CGLMasterBatchController* master = Master({batch});
    auto* picking = Add(new CPradolPickingController2, "PICKING_CONTROLLER2_00001");
    auto* shipping = Add(new ShippingDouble, "SHIPPING_CONTROLLER2_00001");
    // Picking and shipping are linked to the batch controller, not to the master. No sorter is
    // linked, which is why both start lines report ShootCount 0 although the orders of 101 list
    // two areas.
    Link(batch, picking);
    Link(batch, shipping);

    // The page exists only while the sheet is open, so it is looked up after EditProperties and
    // not used after DestroyProperties.
    ASSERT_EQ(warehouse->EditProperties(), 1);
    auto* page = FindSheetPage<CPradolControllerDialog>(warehouse->GetPropertySheet());
    ASSERT_NE(page, nullptr);
    page->m_strFiles[kSeihinMaster] = WriteShiftJis("master.txt", "P1\tGoods\t10\t5\n").c_str();
    page->m_strFiles[kBatchData] = list.c_str();
    // These two paths were stored by SharedFiles. They are copied into the page because the read
    // button works from the page's fields.
    page->m_strFiles[kKyakusakiSyuko] = CPradolController::GetDataFile(kKyakusakiSyuko);
    page->m_strFiles[kHotenSyuko] = CPradolController::GetDataFile(kHotenSyuko);
    // Reading the data initialises the whole chain before the clock runs: picking learns its batch
    // controller, the first batch becomes current, and the master counts one active controller.
    ASSERT_TRUE(page->UserClick(CPradolControllerDialog::IDC_READ_DATA));
    warehouse->DestroyProperties();
    EXPECT_EQ(picking->GetBatchController(), batch);
    EXPECT_EQ(batch->GetCurrentBatch(), CString("101"));
    EXPECT_EQ(master->GetActiveControllers(), 1);

    // Each Tick is one step of 0.5 s, so tick n ends at n * 0.5 s.
    StartRun(0.5);
    std::vector<std::string> lines = Tick();
    EXPECT_TRUE(Holds(lines, " Area = 1 Batch = 101 Start. ShootCount 0"));
    EXPECT_TRUE(LoggedAs(" Area = 1 Batch = 101 Start. ShootCount 0", EVENT_LEVEL_INFO, EVENT_DEVICE_DATA));
    // The start reaches both partners in the same tick: picking has 101 released and shipping is
    // given 101.
    EXPECT_EQ(picking->GetReleasedBatch(), CString("101"));
    EXPECT_EQ(shipping->batches, (std::vector<std::string>{"101"}));
    EXPECT_FALSE(Holds(Tick(), "Finished"));  // picking is not done yet

    // The report takes effect in the next step. Nothing is reported for shipping, and the batch
    // still ends.
    batch->SetPickingDone(1);
    lines = Tick();  // ends at 1.5 s
    EXPECT_TRUE(Holds(lines, " Batch 101 Finished. "));
    EXPECT_TRUE(LoggedAs(" Batch 101 Finished. ", EVENT_LEVEL_STATUS, EVENT_SYSTEM_MSG));
    // The next batch becomes current in the tick that finishes the last one, but it does not start
    // yet: its start time of 10 s is still ahead.
    EXPECT_EQ(batch->GetCurrentBatch(), CString("102"));
    EXPECT_EQ(batch->GetStartTime(), 10);
    // 102 starts at 10 s: in the tick that ends at 10.0 s.
    for (int tick = 4; tick <= 19; ++tick) EXPECT_FALSE(Holds(Tick(), "Start")) << tick;
    // This is the 20th tick, ending at 20 * 0.5 = 10.0 s. The loop above covered ticks 4 to 19,
    // which end at 2.0 to 9.5 s.
    EXPECT_TRUE(Holds(Tick(), " Area = 1 Batch = 102 Start. ShootCount 0"));
    // Counted over the whole log, so a finish line repeated during the idle ticks would fail here.
    EXPECT_EQ(CountLogged(" Batch 101 Finished. "), 1);
    EXPECT_EQ(shipping->batches, (std::vector<std::string>{"101", "102"}));
    EXPECT_EQ(picking->GetReleasedBatch(), CString("102"));

    batch->SetPickingDone(1);
    EXPECT_TRUE(Holds(Tick(), " Batch 102 Finished. "));
    // 102 is the last entry of the timetable, so its end closes the area, and the master's count
    // falls from 1 to 0 in the same tick.
    EXPECT_EQ(batch->GetBatchState(), CPradolBatchController::kAllEnded);
    EXPECT_EQ(master->GetActiveControllers(), 0);
    // One more tick passes before the colours of the ended controllers are read.
    Tick();
    EXPECT_FLOAT_EQ(batch->GetColor1Red(), 0.25f);
    EXPECT_FLOAT_EQ(batch->GetColor1Blue(), 0.25f);
    EXPECT_FLOAT_EQ(master->GetColor1Red(), 0.25f);
    EXPECT_FLOAT_EQ(master->GetColor1Blue(), 0.25f);
    for (int tick = 0; tick < 4; ++tick) EXPECT_FALSE(Holds(Tick(), "Start"));
}

TEST_F(BatchControllerTest, InitialisationNeedsAPartnerAndAListOfMoreThanFiveEntries) {
    WriteBatchList({});
    CPradolBatchController* batch = Batch("BATCH_CONTROLLER_00001", 1);
    auto* master = Add(new CGLMasterBatchController, "MASTER_BATCH_CONTROLLER_00001");
    // The master is handed over as an argument but not linked, and the batch has no links at all,
    // so there is no partner to work with.
    EXPECT_FALSE(batch->InitializeFromFiles(master));
    EXPECT_TRUE(LoggedAs(" Error! ピッキングコントローラ２ または 出荷コントローラ または シュート仕分コントローラ "
                         "が接続されていません.",
                         EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));

    // One partner of the three kinds named in the error text is enough.
    Link(batch, Add(new CPradolPickingController2, "PICKING_CONTROLLER2_00001"));
    EXPECT_TRUE(batch->InitializeFromFiles(master));
    // Five entries are one too few. The fixture's list has six file names, and its leading comment
    // line is not needed to reach that number.
    CPradolController::SetDataFile(kBatchData, WriteShiftJis("five.txt", "a\nb\nc\nd\ne\n").c_str());
    EXPECT_FALSE(batch->InitializeFromFiles(master));
    // A list that cannot be opened also fails, and logs its name once.
    CPradolController::SetDataFile(kBatchData, m_scratch.file("none.txt").c_str());
    EXPECT_FALSE(batch->InitializeFromFiles(master));
    EXPECT_EQ(CountLogged("none.txt Not File Open. "), 1);
}

// ---- Batch queries --------------------------------------------------------------------------------

TEST_F(BatchControllerTest, TheAreasAfterAndBeforeGiveTheReferenceAndUpstreamBatches) {
    CPradolBatchController* area1 = Batch("B1", 1);
    CPradolBatchController* area2 = Batch("B2", 2);
    CPradolBatchController* area3 = Batch("B3", 3);
    // Every pair is linked, so each area can see both of the others.
    Link(area1, area2), Link(area1, area3), Link(area2, area3);
    area1->SetCurrentBatch("5");
    area2->SetCurrentBatch("7");
    area3->SetCurrentBatch("");
    // Area 1 has 7 and an empty batch after it and gives 7. Area 3 has 5 and 7 before it and gives
    // 5. An area with nobody on the side asked for falls back to its own batch.
    EXPECT_EQ(area1->GetReferenceBatch(), CString("7"));
    EXPECT_EQ(area2->GetUpstreamBatch(), CString("5"));
    EXPECT_EQ(area3->GetUpstreamBatch(), CString("5"));
    EXPECT_EQ(area3->GetReferenceBatch(), CString(""));  // its own
    EXPECT_EQ(area1->GetUpstreamBatch(), CString("5"));  // its own

    // The released flag of area 1 while it works each batch.
    WriteBatchList({});
    SharedFiles();
    // Initialising needs a picking, shipping or sorter partner; links to other areas do not count
    // as one.
    Link(area1, Add(new CPradolPickingController2, "PICKING_CONTROLLER2_00001"));
    // Area 1 alone is put under the master, so area 2 keeps batch 7 as the reference through all
    // the cases.
    CGLMasterBatchController* master = Master({area1});
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    const struct {
        const char* working;
        // Measured against area 2's batch 7: 5, 6 and 7 itself are released, while 8 lies beyond
        // it and is not.
        int released;
    } cases[] = {{"5", 1}, {"6", 1}, {"7", 1}, {"8", 0}};
    for (const auto& c : cases) {
        // Initialised anew in each round, because the round before left a batch running.
        ASSERT_TRUE(area1->InitializeFromFiles(master));
        area1->StartBatch(c.working, 0);
        // The step is what turns the started batch into the working one, so it has to come before
        // the checks.
        area1->UpdateStep(0.5f, FALSE, nullptr);
        ASSERT_EQ(area1->GetWorkingBatch(), CString(c.working));
        EXPECT_EQ(area1->IsReleased(), c.released) << c.working;
    }

    // Two controllers without batches: the own empty batch.
    CPradolBatchController* a = Batch("BA", 1);
    CPradolBatchController* b = Batch("BB", 2);
    Link(a, b);
    EXPECT_EQ(a->GetReferenceBatch(), CString(""));
}

// ---- Sorters --------------------------------------------------------------------------------------

TEST_F(BatchControllerTest, ResetForcesTheBatchEndOnEverySorter) {
    CPradolBatchController* batch = Batch("B1", 1);
    CGLShootShiwake* s1 = Sorter("SHIWAKE_1", CGLShootShiwake::kForShooter, 1);
    CGLShootShiwake* s2 = Sorter("SHIWAKE_2", CGLShootShiwake::kForKvt, 0);
    Link(batch, s1), Link(batch, s2);
    // No list has been read and no master is linked: Reset reaches the sorters through their
    // links, whatever their style.
    EXPECT_EQ(batch->Reset(), 1);
    EXPECT_EQ(Commands(s1), (std::vector<std::string>{"FINISH_BATCH_FORCE"}));
    EXPECT_EQ(Commands(s2), (std::vector<std::string>{"FINISH_BATCH_FORCE"}));
}

TEST_F(BatchControllerTest, ChuteSortersGetOneFinishAndTheAreaWaitsForEveryAnswer) {
    WriteBatchList({});
    SharedFiles();
    CPradolBatchController* batch = Batch("B1", 1);
    CGLShootShiwake* s1 = Sorter("SHIWAKE_1", CGLShootShiwake::kForShooter, 1);
    CGLShootShiwake* s2 = Sorter("SHIWAKE_2", CGLShootShiwake::kForShooter, 2);
    Link(batch, s1), Link(batch, s2);
    CGLMasterBatchController* master = Master({batch});
    // Initialising the master also claims the sorters: each gets the batch controller as its
    // master and the first batch as its text before any step is run.
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    EXPECT_EQ(batch->GetSorterCount(), 2);
    EXPECT_EQ(s1->GetMaster(), batch);
    EXPECT_EQ(s1->GetBatchText(), CString("101"));
    // Batch 101 lists two areas: two chutes to finish, two sorter answers to wait for.
    EXPECT_EQ(batch->GetShootCount(), 2);
    EXPECT_EQ(batch->GetPendingSorters(), 2);

    // Steps the batch controller alone. The sorters do not run, so their commands stay pending and
    // their answers are given by hand through DecrementPendingSorters.
    auto step = [&] { batch->UpdateStep(0.5f, FALSE, nullptr); };
    step();
    EXPECT_EQ(batch->GetBatchState(), CPradolBatchController::kRunning);
    // One of the two chutes is done, which is not enough for a finish command to any sorter.
    batch->OnChuteFinished(s1);
    step();
    EXPECT_TRUE(Commands(s1).empty());
    batch->OnChuteFinished(s2);
    step();
    // The extra step shows that the command is not sent again while the answers are outstanding.
    step();
    // The NextBatch field carries 101, the batch that is ending, not 102.
    EXPECT_EQ(Commands(s1), (std::vector<std::string>{"FINISH_BATCH:101"}));
    EXPECT_EQ(Commands(s2), (std::vector<std::string>{"FINISH_BATCH:101"}));
    // The first of two answers: one is still owed, so 101 stays current and no finish is logged.
    batch->DecrementPendingSorters();
    step();
    EXPECT_EQ(CountLogged(" Batch 101 Finished. "), 0);
    EXPECT_EQ(batch->GetCurrentBatch(), CString("101"));
    // The second answer brings the count to zero. The next step logs the end, makes 102 current
    // and passes the new text to the sorters.
    batch->DecrementPendingSorters();
    step();
    EXPECT_EQ(CountLogged(" Batch 101 Finished. "), 1);
    EXPECT_EQ(batch->GetCurrentBatch(), CString("102"));
    EXPECT_EQ(s2->GetBatchText(), CString("102"));
    // Still the single command from before: moving on to 102 sends no second finish.
    EXPECT_EQ(Commands(s1).size(), 1u);
}

// ---- Record and sheet -----------------------------------------------------------------------------

TEST_F(BatchControllerTest, TheRecordHoldsTheLinksAreaAndRouteAndReopensByteForByte) {
    CPradolBatchController* batch = Batch("BATCH_CONTROLLER_00001", 4, 2);
    auto* picking = Add(new CPradolPickingController2, "PICKING_CONTROLLER2_00001");
    Link(batch, picking);
    CArchive bare;
    batch->Serialize(bare);
    CArchive expected;
    // The qualified call writes the base element's part alone, which gives the prefix that the
    // controller's own fields follow.
    batch->CGLElement::Serialize(expected);
    // The order is fixed: version 3, the number of links, then name and object for each link, then
    // area 4 and route 2. A change in order or width breaks the comparison.
    expected << int32_t(3);
    expected.WriteCount(1);
    expected << CString("PICKING_CONTROLLER2_00001");
    expected.WriteObject(picking);
    expected << int32_t(4) << int32_t(2);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    // A version 1 record: area 0, route 1.
    CArchive old;
    batch->CGLElement::Serialize(old);
    // Version 1 ends after the links and holds neither area nor route.
    old << int32_t(1);
    old.WriteCount(0);
    CArchive reading(old.GetBuffer());
    CPradolBatchController fresh;
    // Both are set to 9 first, so the 0 and 1 found afterwards must come from reading the record
    // and not from the constructor.
    fresh.SetAreaNo(9), fresh.SetRouteNo(9);
    fresh.Serialize(reading);
    EXPECT_EQ(fresh.GetAreaNo(), 0);
    EXPECT_EQ(fresh.GetRouteNo(), 1);

    const std::string path = m_scratch.file("batch.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* again = dynamic_cast<CPradolBatchController*>(reopened.FindElementByName("BATCH_CONTROLLER_00001"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAreaNo(), 4);
    EXPECT_EQ(again->GetRouteNo(), 2);
    void* linked = nullptr;
    ASSERT_TRUE(again->GetNamedLinks2().Lookup("PICKING_CONTROLLER2_00001", linked));
    // The link has to lead to the element of the reopened document, not to the one still living in
    // m_doc.
    EXPECT_EQ(linked, reopened.FindElementByName("PICKING_CONTROLLER2_00001"));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    // Opened in binary mode so that no line-end translation can hide or add a difference.
    std::ifstream a(path, std::ios::binary), b(second, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    reopened.OnCloseDocument();
}

TEST_F(BatchControllerTest, TheSheetSetsAreaAndRoute) {
    CPradolBatchController* batch = Batch("BATCH_CONTROLLER_00001", 3, 1);
    EXPECT_FLOAT_EQ(batch->GetHeight(), 0.3f);
    ASSERT_EQ(batch->EditProperties(), 1);
    CGeneralDialog* sheet = batch->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Batch Controller");
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strParamLabel[1], "Area No");
    // Row 1 holds the area and row 2 the route, as the values applied below confirm.
    EXPECT_EQ(page.m_strParamLabel[2], "线路编号");
    EXPECT_EQ(page.m_nParam[1], 3);
    // Changing the page's fields leaves the controller as it is until OnApplyButton copies them
    // over.
    page.m_nParam[1] = 5;
    page.m_nParam[2] = 4;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(batch->GetAreaNo(), 5);
    EXPECT_EQ(batch->GetRouteNo(), 4);
    batch->DestroyProperties();
}

// ---- Partners leaving -----------------------------------------------------------------------------

TEST_F(BatchControllerTest, DeletedPartnersAreForgottenAndTheBatchGoesOnWithoutThem) {
    WriteBatchList({});
    SharedFiles();
    CPradolBatchController* batch = Batch("B1", 1);
    CGLShootShiwake* sorter = Sorter("SHIWAKE_1", CGLShootShiwake::kForKvt, 0);
    auto* picking = Add(new CPradolPickingController2, "PICKING_CONTROLLER2_00001");
    auto* shipping = Add(new ShippingDouble, "SHIPPING_CONTROLLER2_00001");
    Link(batch, sorter), Link(batch, picking), Link(batch, shipping);
    CGLMasterBatchController* master = Master({batch});
    // The partners are taken up here, before they are removed, so the test covers pointers and
    // counts the controller already holds.
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    ASSERT_EQ(batch->GetSorter(), sorter);

    // The local pointers sorter, picking and shipping must not be used after these calls. The
    // controller has to drop its own as well, or its next step would reach into deleted elements.
    m_doc.RemoveElement(sorter, TRUE);
    m_doc.RemoveElement(picking, TRUE);
    m_doc.RemoveElement(shipping, TRUE);
    EXPECT_EQ(batch->GetSorter(), nullptr);
    EXPECT_EQ(batch->GetSorterCount(), 0);
    EXPECT_EQ(batch->GetPickingController(), nullptr);
    EXPECT_EQ(batch->GetShippingController(), nullptr);
    // Four links were made, and the three removed partners took theirs with them.
    EXPECT_EQ(batch->GetNamedLinks2().GetCount(), 1);  // the master
    // Picking alone now: the batch waits for its picking to be done.
    batch->UpdateStep(0.5f, FALSE, nullptr);
    // With the sorter gone no answer is awaited, so this report and one step are enough to end
    // 101.
    batch->SetPickingDone(1);
    batch->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(CountLogged(" Batch 101 Finished. "), 1);

    // 102 is current at this point and waiting for its start. Without a master the step still
    // returns 1, and the controller goes idle.
    m_doc.RemoveElement(master, TRUE);
    EXPECT_EQ(batch->GetMaster(), nullptr);
    EXPECT_EQ(batch->UpdateStep(0.5f, FALSE, nullptr), 1);
    EXPECT_EQ(batch->GetBatchState(), CPradolBatchController::kIdle);
}

}  // namespace
