// The master batch controller: the timetable, the area groups and their batches, its failures,
// record, parameters, sheet and creation.
#include <fstream>
#include <iterator>

#include "PradolBatchFixture.h"
#include "common/DocTestSupport.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolPickingController2.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

class MasterBatchControllerTest : public PradolBatchFixture {
protected:
    MasterBatchControllerTest() {
        master = Add(new CGLMasterBatchController, "MASTER_BATCH_CONTROLLER_00001");
        CPradolController::SetDataFile(kHotenSyuko, WriteShiftJis("hoten.txt", "x\n").c_str());
        LoadOrders("101\tA1\tT1\tS1\tD1\tP1\t1\n");
    }
    // A batch controller of the area and route, linked to the master and given a partner.
    CPradolBatchController* Batch(const char* name, int area, int route) {
        auto* controller = Add(new CPradolBatchController, name);
        controller->SetAreaNo(area);
        controller->SetRouteNo(route);
        master->AddNamedLink2(controller);
        controller->AddNamedLink2(master);
        auto* picking = Add(new CPradolPickingController2, (std::string("P_") + name).c_str());
        controller->AddNamedLink2(picking);
        picking->AddNamedLink2(controller);
        return controller;
    }

    CGLMasterBatchController* master = nullptr;
};

TEST_F(MasterBatchControllerTest, TimetableLinesGiveBatchAndSecondsAfterMidnight) {
    const struct {
        const char* text;
        int seconds;
    } cases[] = {{"9:00:00", 32400}, {"09:30:00", 34200}, {"23:59:59", 86399}, {"0:00:10", 10}, {"", 0}, {"x", 0}};
    for (const auto& c : cases) EXPECT_EQ(CGLMasterBatchController::ParseStartTime(c.text), c.seconds) << c.text;

    BatchFiles files;
    files.schedule = "// batch\ttime\n101\t9:00:00\n102\t09:30:00\tnote\n";
    WriteBatchList(files);
    Batch("B1", 1, 1);
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    ASSERT_EQ(master->GetSchedule().size(), 2u);
    EXPECT_EQ(master->GetSchedule()[0].batch, CString("101"));
    EXPECT_EQ(master->GetSchedule()[0].startTime, 32400);
    EXPECT_EQ(master->GetSchedule()[1].batch, CString("102"));
    EXPECT_EQ(master->GetSchedule()[1].startTime, 34200);
    int time = 0;
    EXPECT_EQ(master->NextScheduleEntry("101", time), CString("102"));
    EXPECT_EQ(time, 34200);
    EXPECT_EQ(master->NextScheduleEntry("102", time), CString(""));
    EXPECT_EQ(master->NextScheduleEntry("999", time), CString(""));
    EXPECT_EQ(time, 34200);
    // The orders table was loaded for the batch controllers.
    EXPECT_NE(TheTabDataFile().GetRow("101", 0), nullptr);
}

// A blank line of the timetable is an entry with no batch: the timetable ends there for a
// controller that finishes the batch before it.
TEST_F(MasterBatchControllerTest, ABlankTimetableLineIsAnEntryWithoutBatchThatEndsTheTimetable) {
    BatchFiles files;
    files.schedule = "101\t9:00:00\r\n\r\n102\t09:30:00\r\n";
    WriteBatchList(files);
    CPradolBatchController* only = Batch("B1", 1, 1);
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    ASSERT_EQ(master->GetSchedule().size(), 3u);
    EXPECT_EQ(master->GetSchedule()[1].batch, CString(""));
    EXPECT_EQ(master->GetSchedule()[1].startTime, 0);
    EXPECT_EQ(master->GetSchedule()[2].batch, CString("102"));
    EXPECT_EQ(only->GetCurrentBatch(), CString("101"));
    EXPECT_TRUE(master->OnAreaFinished(only));
    EXPECT_EQ(only->GetBatchState(), CPradolBatchController::kAllEnded);
    EXPECT_EQ(master->GetActiveControllers(), 0);
}

TEST_F(MasterBatchControllerTest, AreasGetTheirBatchesByRoute) {
    BatchFiles files;
    files.schedule = "101\t9:00:00\n102\t09:30:00\n103\t10:00:00\n";
    WriteBatchList(files);
    CPradolBatchController* area1Route2 = Batch("B1", 1, 2);
    CPradolBatchController* area1Route1 = Batch("B2", 1, 1);
    CPradolBatchController* area2 = Batch("B3", 2, 1);
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    EXPECT_EQ(area1Route1->GetCurrentBatch(), CString("101"));
    EXPECT_EQ(area1Route1->GetStartTime(), 32400);
    EXPECT_EQ(area1Route2->GetCurrentBatch(), CString("102"));
    EXPECT_EQ(area1Route2->GetStartTime(), 34200);
    EXPECT_EQ(area2->GetCurrentBatch(), CString("101"));
    EXPECT_EQ(area2->GetStartTime(), 32400);
    ASSERT_EQ(master->GetAreaGroups().size(), 2u);
    EXPECT_EQ(master->GetActiveControllers(), 3);

    // Area 1 works 101 and 102: the next batch follows the larger one.
    EXPECT_EQ(master->GetAreaMinBatch(1), CString("101"));
    EXPECT_EQ(master->GetAreaMaxBatch(1), CString("102"));
    EXPECT_TRUE(master->OnAreaFinished(area1Route1));
    EXPECT_EQ(area1Route1->GetCurrentBatch(), CString("103"));
    EXPECT_EQ(area1Route1->GetStartTime(), 36000);
    // The lone controller of area 2 after the last batch is told to end.
    area2->SetCurrentBatch("103");
    EXPECT_TRUE(master->OnAreaFinished(area2));
    EXPECT_EQ(area2->GetBatchState(), CPradolBatchController::kAllEnded);
    EXPECT_EQ(master->GetActiveControllers(), 2);
    EXPECT_FALSE(master->OnAreaFinished(Batch("B4", 7, 1)));  // no group of its area
}

TEST_F(MasterBatchControllerTest, AnAreasBatchIsItsSmallestBelow999) {
    WriteBatchList({});
    CPradolBatchController* a = Batch("B1", 1, 1);
    CPradolBatchController* b = Batch("B2", 1, 2);
    CPradolBatchController* c = Batch("B3", 1, 3);
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    const struct {
        const char* batches[3];
        const char* lowest;
        const char* highest;
    } cases[] = {{{"5", "", "12"}, "5", "12"},
                 {{"999", "", ""}, "", "999"},
                 {{"1000", "998", "7"}, "7", "1000"},
                 {{"", "", ""}, "", ""}};
    for (const auto& k : cases) {
        a->SetCurrentBatch(k.batches[0]);
        b->SetCurrentBatch(k.batches[1]);
        c->SetCurrentBatch(k.batches[2]);
        EXPECT_EQ(master->GetAreaMinBatch(1), CString(k.lowest)) << k.lowest;
        EXPECT_EQ(master->GetAreaMaxBatch(1), CString(k.highest)) << k.highest;
    }
    EXPECT_EQ(master->GetAreaMinBatch(2), CString(""));
    a->SetCurrentBatch("8"), b->SetCurrentBatch(""), c->SetCurrentBatch("4");
    auto groups = master->GetAreaGroups();
    EXPECT_EQ(master->FindEarliestBatchController(groups[0]), b);
    b->SetCurrentBatch("9");
    EXPECT_EQ(master->FindEarliestBatchController(groups[0]), c);
}

TEST_F(MasterBatchControllerTest, InitialisationFailsWithoutTimetableControllersOrShippingFile) {
    // A list without entries names no timetable.
    CPradolController::SetDataFile(kBatchData, WriteShiftJis("empty.txt", "// nothing\n").c_str());
    Batch("B1", 1, 1);
    EXPECT_FALSE(master->InitializeFromFiles(nullptr));
    CPradolController::SetDataFile(kBatchData, m_scratch.file("missing.txt").c_str());
    EXPECT_FALSE(master->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs("missing.txt Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));

    WriteBatchList({});
    CPradolController::SetDataFile(kHotenSyuko, m_scratch.file("nohoten.txt").c_str());
    EXPECT_FALSE(master->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs("nohoten.txt Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));

    CGLMasterBatchController* lonely = Add(new CGLMasterBatchController, "MASTER_BATCH_CONTROLLER_00002");
    CPradolController::SetDataFile(kHotenSyuko, WriteShiftJis("hoten.txt", "x\n").c_str());
    EXPECT_FALSE(lonely->InitializeFromFiles(nullptr));  // no batch controller linked
    EXPECT_TRUE(master->InitializeFromFiles(nullptr));
    // An unreadable shipping-order file leaves the table empty without failing.
    CPradolController::SetDataFile(kKyakusakiSyuko, m_scratch.file("noorders.txt").c_str());
    EXPECT_TRUE(master->InitializeFromFiles(nullptr));
    EXPECT_EQ(TheTabDataFile().GetSectionCount(), 0);
}

TEST_F(MasterBatchControllerTest, ADeletedBatchControllerLeavesItsGroup) {
    WriteBatchList({});
    CPradolBatchController* a = Batch("B1", 1, 1);
    CPradolBatchController* b = Batch("B2", 2, 1);
    ASSERT_TRUE(master->InitializeFromFiles(nullptr));
    m_doc.RemoveElement(a, TRUE);
    EXPECT_EQ(master->GetAreaGroups().size(), 1u);
    EXPECT_EQ(master->GetActiveControllers(), 1);
    EXPECT_EQ(master->GetAreaMinBatch(1), CString(""));
    EXPECT_EQ(master->GetAreaMinBatch(2), CString("101"));
    EXPECT_EQ(master->GetNamedLinks2().GetCount(), 1);
    (void)b;
}

TEST_F(MasterBatchControllerTest, RecordParametersSheetAndCreation) {
    auto* batch = Batch("B1", 1, 1);
    CArchive bare;
    master->Serialize(bare);
    CArchive expected;
    master->CGLElement::Serialize(expected);
    expected << int32_t(1) << int32_t(1) << CString("B1");
    expected.WriteObject(batch);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    const std::string path = m_scratch.file("master.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* again = dynamic_cast<CGLMasterBatchController*>(reopened.FindElementByName(master->GetName()));
    ASSERT_NE(again, nullptr);
    void* linked = nullptr;
    ASSERT_TRUE(again->GetNamedLinks2().Lookup("B1", linked));
    auto* batchAgain = static_cast<CGLElement*>(linked);
    EXPECT_EQ(batchAgain, reopened.FindElementByName("B1"));
    EXPECT_TRUE(batchAgain->GetNamedLinks2().Lookup(master->GetName(), linked));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    std::ifstream fa(path, std::ios::binary), fb(second, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fa), {}), std::string(std::istreambuf_iterator<char>(fb), {}));
    reopened.OnCloseDocument();

    CPtrList list;
    master->BuildParameterList(&list);
    for (const char* name : {"BatchData", "ReadyEmulation", "CycleTime"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);

    ASSERT_EQ(master->EditProperties(), 1);
    CGeneralDialog* sheet = master->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Master Batch Controller Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "往返时间");
    // The cycle time is shown in the document's speed unit: half as much again is 7.5.
    const float shown = sheet->m_generalPage.m_fSpeed1;
    EXPECT_GT(shown, 0.0f);
    sheet->m_generalPage.m_fSpeed1 = shown * 1.5f;
    ASSERT_EQ(master->GetSheetBuilder()->Apply(1), 1);
    EXPECT_FLOAT_EQ(master->GetCycleTime(), 7.5f);
    master->DestroyProperties();

    ResetInstanceCounters();
    std::unique_ptr<CGLElement> made(master->CreateInstance());
    auto* created = dynamic_cast<CGLMasterBatchController*>(made.get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), CString("MASTER_BATCH_CONTROLLER_00001"));
    EXPECT_EQ(created->GetElementNumber(), 1);
    EXPECT_FLOAT_EQ(created->GetLength(), 0.9f);
    EXPECT_FLOAT_EQ(created->GetWidth(), 0.9f);
    EXPECT_FLOAT_EQ(created->GetHeight(), 0.45f);
    EXPECT_FLOAT_EQ(created->GetColor1Red(), 0.8f);
    EXPECT_FLOAT_EQ(created->GetColor1Blue(), 0.0f);
    EXPECT_EQ(created->GetDocument(), nullptr);
    made.reset();
    ResetInstanceCounters();
}

}  // namespace
