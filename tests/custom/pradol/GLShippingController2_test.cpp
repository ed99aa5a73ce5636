// Shipping controller 2: order records of the batch turned into product-source orders, paced on the
// reference batch, routed by chute range; its tables, failures, record, sheet and partners leaving.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "PradolBatchFixture.h"
#include "common/DocTestSupport.h"
#include "core/ParameterList.h"
#include "custom/pradol/GLShippingController2.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolStock.h"
#include "custom/pradol/PradolStockController.h"
#include "devices/conveyors/sorters/GLShootShiwake.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLStockProductSource.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A stock controller that knows the stock of each product it was told of.
class StockControllerDouble : public CPradolStockController {
public:
    std::map<std::string, CPradolStock*> stocks;
    CPradolStock* FindEntry(const CString& code) override {
        const auto found = stocks.find(code.str());
        return found == stocks.end() ? nullptr : found->second;
    }
};

class ShippingController2Test : public PradolBatchFixture {
protected:
    ShippingController2Test() {
        m_doc.SetHost(&m_recorder);
        shipping = Add(new CGLShippingController2, "SHIPPING_CONTROLLER2_00001");
        batch = Add(new CPradolBatchController, "BATCH_CONTROLLER_00001");
        stockController = Add(new StockControllerDouble, "STOCK_CONTROLLER_00001");
        stock = Add(new CPradolStock, "STOCK_00001");
        stock->SetFloorId(1), stock->SetAreaId(2), stock->SetLevelId(3);
        stockController->stocks["P1"] = stock;
        Link(shipping, stockController);
        // P1 comes a piece a case: every order record of one piece is one case.
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P1\tWidget\t12\t1\n").c_str()), 1);
        batch->SetCurrentBatch("101");
    }
    ~ShippingController2Test() override { m_doc.SetHost(nullptr); }

    static void Link(CGLElement* a, CGLElement* b) {
        a->AddNamedLink2(b);
        b->AddNamedLink2(a);
    }
    CGLStockProductSource* Source(const char* name, int floor, int area, int level, int entry) {
        auto* source = Add(new CGLStockProductSource, name);
        source->SetFloorId(floor), source->SetAreaId(area), source->SetLevelId(level), source->SetEntryId(entry);
        Link(shipping, source);
        return source;
    }
    // Order records of the batch for product P1 (or the codes given), one delivery group each.
    static std::string Orders(const char* batchNo, int count, const char* code = "P1") {
        std::string rows;
        for (int i = 0; i < count; ++i)
            rows += std::string(batchNo) + "\tA1\tT1\tS1\tD" + std::to_string(i) + "\t" + code + "\t1\n";
        return rows;
    }
    void Start(const BatchFiles& files, const std::string& orders) {
        WriteBatchList(files);
        LoadOrders(orders);
        ASSERT_TRUE(shipping->InitializeFromFiles(batch));
    }
    int Step() { return shipping->UpdateStep(0.5f, FALSE, nullptr); }
    // The loads a source has made and queued.
    static int Queued(CGLStockProductSource* source) { return source->GetChildList()->GetCount(); }
    static CGLElement* Tail(CGLStockProductSource* source) {
        CObList* queue = source->GetChildList();
        return queue->IsEmpty() ? nullptr : static_cast<CGLElement*>(queue->GetTail());
    }
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line == text;
        return n;
    }

    RecordingHost m_recorder;
    CGLShippingController2* shipping = nullptr;
    CPradolBatchController* batch = nullptr;
    StockControllerDouble* stockController = nullptr;
    CPradolStock* stock = nullptr;
};

PradolBatchFiles Routes(const std::string& routes, const std::string& classes = "") {
    PradolBatchFiles files;
    files.routes = routes;
    files.classes = classes;
    return files;
}

// ---- Shipping a batch -----------------------------------------------------------------------------

TEST_F(ShippingController2Test, ThirtyOrdersAStepUntilTheBatchEnds) {
    const struct {
        int records;
        std::vector<int> produced;  // after each step; the last step ends the batch
    } cases[] = {{30, {30, 30}}, {100, {30, 60, 90, 100}}, {0, {0}}};
    int n = 0;
    for (const auto& c : cases) {
        CGLStockProductSource* source = Source(("SOURCE_A" + std::to_string(++n)).c_str(), 1, 2, 3, 1);
        CGLStockProductSource* other = Source(("SOURCE_B" + std::to_string(n)).c_str(), 4, 4, 4, 1);
        Start(Routes("\t\t\t1\t2\t3\n"), Orders("101", c.records));
        shipping->SetBatch("101");
        batch->SetPickingDone(0);
        for (size_t step = 0; step < c.produced.size(); ++step) {
            EXPECT_EQ(shipping->IsActive(), 1) << c.records << " step " << step;
            EXPECT_EQ(Step(), 1);
            EXPECT_EQ(Queued(source), c.produced[step]) << c.records << " step " << step;
        }
        EXPECT_EQ(shipping->IsActive(), 0) << c.records;
        EXPECT_EQ(shipping->GetBatch(), CString(""));
        EXPECT_EQ(batch->IsPickingDone(), 1);
        // Every linked source marks the load at the tail of its queue as the end of its entry.
        auto* last = DynamicDownCast<CPradolBox>(Tail(source));
        ASSERT_EQ(last != nullptr, c.records > 0) << c.records;
        EXPECT_EQ(source->GetEntryEndLoad(), last ? last->GetName() : CString());
        if (last) {
            EXPECT_EQ(last->GetCode(), CString("P1"));
        }
        EXPECT_EQ(other->GetEntryEndLoad(), CString(""));
        m_doc.RemoveElement(source, TRUE);
        m_doc.RemoveElement(other, TRUE);
    }
}

TEST_F(ShippingController2Test, OrdersWaitForTheReferenceBatch) {
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    Start(Routes("\t\t\t1\t2\t3\n"), Orders("101", 3));
    batch->SetCurrentBatch("100");
    shipping->SetBatch("101");
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(Queued(source), 0);
    EXPECT_EQ(shipping->GetRecordIndex(), 0);
    // A later area at 101 is the reference batch now.
    auto* later = Add(new CPradolBatchController, "BATCH_CONTROLLER_00002");
    later->SetAreaNo(2);
    later->SetCurrentBatch("101");
    Link(batch, later);
    Step();
    EXPECT_EQ(Queued(source), 3);
}

TEST_F(ShippingController2Test, AProductWithoutLocationEndsTheStep) {
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    Start(Routes("\t\t\t1\t2\t3\n"), Orders("101", 1) + Orders("101", 1, "PX") + Orders("101", 1));
    shipping->SetBatch("101");
    Step();
    EXPECT_EQ(Queued(source), 1);
    EXPECT_EQ(shipping->GetRecordIndex(), 2);
    EXPECT_EQ(CountShown("SHIPPING_CONTROLLER2_00001,D,,Error: PX がストックにロケーション設定なし"), 1);
    Step();
    EXPECT_EQ(Queued(source), 2);
}

TEST_F(ShippingController2Test, NothingHappensForTheBatchesEmptyAndZero) {
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    Start(Routes("\t\t\t1\t2\t3\n"), Orders("0", 2) + Orders("", 2));
    for (const char* none : {"", "0"}) {
        shipping->SetBatch(none);
        EXPECT_EQ(Step(), 0) << none;
        EXPECT_EQ(shipping->GetRecordIndex(), 0);
        EXPECT_EQ(shipping->IsActive(), 1);
    }
    EXPECT_EQ(Queued(source), 0);
}

// ---- Routes, entries and classes ------------------------------------------------------------------

TEST_F(ShippingController2Test, TheSortersChuteChoosesTheRouteByTheRangeInItsDestinationsName) {
    Add(new CGLConveyer, "ROUTE101-120");
    Add(new CGLConveyer, "ROUTE121-140");
    Add(new CGLConveyer, "SHORT");
    CGLStockProductSource* first = Source("SOURCE_1", 1, 2, 3, 1);
    CGLStockProductSource* second = Source("SOURCE_2", 1, 2, 3, 2);
    // Chutes from the KVT plan: store S1 of area A1 to 110, S2 to 121, S3 to 300 (past both
    // sorters: no chute).
    BatchFiles files = Routes("ROUTE101-120\t\t\t1\t2\t3\nROUTE121-140\t\t\t1\t2\t3\nSHORT\t\t\t1\t2\t3\n");
    files.kvt = "101\t110\tS1\tA1\n101\t121\tS2\tA1\n101\t300\tS3\tA1\n";
    auto* sorter = Add(new CGLShootShiwake, "SHIWAKE_00001");
    sorter->SetStageStyle(CGLShootShiwake::kForKvt);
    sorter->SetKvtShootNo1(120);
    Link(shipping, sorter);
    std::string orders = "101\tA1\tT1\tS1\tD1\tP1\t1\n";
    Start(files, orders);
    ASSERT_EQ(shipping->GetSorter(), sorter);
    CStringArray plans;
    for (const char* f : {"schedule.txt", "chutes.txt", "stations.txt", "kvt.txt"}) plans.Add(m_scratch.file(f).c_str());
    ASSERT_EQ(sorter->StartBatch(plans), 1);

    const struct {
        const char* store;
        const char* destination;  // null: no route
    } cases[] = {{"S1", "ROUTE101-120"}, {"S2", "ROUTE121-140"}, {"S3", nullptr}, {"S9", nullptr}};
    for (const auto& c : cases) {
        CGLShippingController2::RouteRecord* route = shipping->FindShipRoute(1, 2, 3, "101", c.store, "A1");
        if (!c.destination) {
            EXPECT_EQ(route, nullptr) << c.store;
            continue;
        }
        ASSERT_NE(route, nullptr) << c.store;
        ASSERT_NE(route->destination, nullptr);
        EXPECT_EQ(route->destination->GetName(), CString(c.destination));
    }
    EXPECT_EQ(shipping->FindShipRoute(9, 9, 9, "101", "S1", "A1"), nullptr);

    // Chute 110 is a chute of the first KVT sorter (up to 120): its boxes go in at entry 1;
    // chute 121 lies past it: entry 2.
    LoadOrders("101\tA1\tT1\tS1\tD1\tP1\t1\n");
    shipping->SetBatch("101");
    Step();
    EXPECT_EQ(Queued(first), 1);
    EXPECT_EQ(Queued(second), 0);
    LoadOrders("101\tA1\tT1\tS2\tD1\tP1\t1\n");
    shipping->SetBatch("101");
    Step();
    EXPECT_EQ(Queued(first), 1);
    EXPECT_EQ(Queued(second), 1);

    // Without a sorter every route of the ids matches (the last one first) and the entry is 1.
    // The sorter is a Pradol controller: deleting it empties the product master, which is read
    // again before the next batch.
    m_doc.RemoveElement(sorter, TRUE);
    EXPECT_EQ(shipping->GetSorter(), nullptr);
    EXPECT_EQ(thePradolProductMaster.FindProduct("P1"), nullptr);
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P1\tWidget\t12\t1\n").c_str()), 1);
    CGLShippingController2::RouteRecord* any = shipping->FindShipRoute(1, 2, 3, "101", "S2", "A1");
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(any->destination->GetName(), CString("SHORT"));
    shipping->SetBatch("101");
    Step();
    EXPECT_EQ(Queued(first), 2);
    EXPECT_EQ(Queued(second), 1);
}

TEST_F(ShippingController2Test, SourcesTakeTheirClassFromTheClassTable) {
    CGLStockProductSource* listed = Source("SOURCE_1", 1, 2, 3, 1);
    CGLStockProductSource* unlisted = Source("SOURCE_2", 5, 5, 5, 1);
    unlisted->SetShippingDivision(7);
    Start(Routes("", "2\t1\t2\t3\n3\t1\t2\t3\n"), "");
    EXPECT_EQ(listed->GetShippingDivision(), 2);
    EXPECT_EQ(unlisted->GetShippingDivision(), 1);
    EXPECT_EQ(shipping->LookupShippingClass(1, 2, 3), 2);
    ASSERT_EQ(shipping->GetClassTable().size(), 2u);
}

// Every table line but a comment is a record: a blank line is a record of empty columns (class 0
// at floor, area and level 0), as in the other program.
TEST_F(ShippingController2Test, ABlankTableLineIsARecordOfEmptyColumns) {
    Start(Routes("\t\t\t1\t2\t3\n\n", "2\t1\t2\t3\n\n3\t4\t5\t6\n"), "");
    ASSERT_EQ(shipping->GetClassTable().size(), 3u);
    EXPECT_EQ(shipping->LookupShippingClass(0, 0, 0), 0);
    EXPECT_EQ(shipping->LookupShippingClass(4, 5, 6), 3);
    EXPECT_EQ(shipping->LookupShippingClass(7, 7, 7), 1);
    EXPECT_EQ(shipping->GetRouteTable().size(), 2u);
}

TEST_F(ShippingController2Test, AMediumBoxSourceOfTheFirstFloorLetsItsPalletGoAtANewGroup) {
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    Start(Routes("\t\t\t1\t2\t3\n", "2\t1\t2\t3\n"), "101\tA1\tT1\tS1\tG1\tP1\t1\n101\tA1\tT1\tS1\tG1\tP1\t1\n"
                                                      "101\tA1\tT1\tS1\tG2\tP1\t1\n");
    shipping->SetBatch("101");
    Step();
    // One pallet for group G1 (two boxes) queued at the new group G2, one (a box) at the end of
    // the batch.
    ASSERT_EQ(Queued(source), 2);
    auto* first = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(source->GetChildList()->GetHead()));
    auto* second = DynamicDownCast<CPradolPallet>(Tail(source));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetBoxCount(), 2);
    EXPECT_EQ(second->GetBoxCount(), 1);
    EXPECT_EQ(source->GetEntryEndLoad(), second->GetName());
    EXPECT_EQ(source->GetPendingPallet(), nullptr);
    EXPECT_EQ(shipping->GetGroupKey(), CString("G2"));
}

TEST_F(ShippingController2Test, ASourceHoldsTheLoadsOfABatchTheControllerHasNotReached) {
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    auto* sink = Add(new CGLPartSink, "PART_SINK_00001");
    sink->SetInterval(100000.0f);
    source->SetNextDevice(sink);
    Start(Routes("\t\t\t1\t2\t3\n"), "");
    batch->SetCurrentBatch("2");
    ASSERT_EQ(shipping->GetCurrentBatchNumber(), 2);
    CTabDataFile::Row row;
    const char* texts[] = {"3", "A1", "T1", "S1", "D1", "P1"};
    for (int i = 0; i < 6; ++i) row.columns[i] = texts[i];
    row.number = 1;
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    // Due at 12 s and again at 24 s: each interval passes unused.
    for (int t = 1; t <= 30; ++t) source->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(Queued(source), 1);
    EXPECT_EQ(source->GetCurrentBatch(), "3");
    batch->SetCurrentBatch("3");
    int left = 0;
    for (int t = 1; t <= 12 && !left; ++t) {
        source->UpdateStep(1.0f, FALSE, nullptr);
        if (Queued(source) == 0) left = t;
    }
    EXPECT_EQ(left, 6) << "at the next interval, 36 s";
    EXPECT_EQ(sink->GetChildList()->GetCount(), 1);
}

// ---- Failures -------------------------------------------------------------------------------------

TEST_F(ShippingController2Test, InitialisationNeedsABatchControllerAStockControllerAndBothTables) {
    WriteBatchList({});
    EXPECT_FALSE(shipping->InitializeFromFiles(shipping));
    EXPECT_TRUE(shipping->InitializeFromFiles(batch));
    EXPECT_EQ(shipping->GetBatchController(), batch);
    EXPECT_EQ(shipping->GetStockController(), stockController);

    auto* alone = Add(new CGLShippingController2, "SHIPPING_CONTROLLER2_00002");
    EXPECT_FALSE(alone->InitializeFromFiles(batch));
    EXPECT_TRUE(LoggedAs(" Error! ストックコントローラに接続されていません.", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));

    std::filesystem::remove(m_scratch.file("routes.txt"));
    EXPECT_FALSE(shipping->InitializeFromFiles(batch));
    EXPECT_TRUE(LoggedAs("routes.txt Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));
    CPradolController::SetDataFile(kBatchData, WriteShiftJis("five.txt", "a\nb\nc\nd\ne\n").c_str());
    EXPECT_FALSE(shipping->InitializeFromFiles(batch));
}

// ---- Record, sheet, partners ----------------------------------------------------------------------

TEST_F(ShippingController2Test, TheRecordHoldsTheStateAndTheLinksAndReopensByteForByte) {
    WriteBatchList({});
    ASSERT_TRUE(shipping->InitializeFromFiles(batch));
    LoadOrders(Orders("101", 40));
    shipping->SetBatch("101");
    CPradolController::SetDataFile(kSeihinMaster, "master.txt");

    CArchive bare;
    shipping->Serialize(bare);
    CArchive expected;
    shipping->CPradolController::Serialize(expected);
    expected << int32_t(1) << int32_t(0) << CString("101") << CString("");
    expected.WriteObject(nullptr);
    expected.WriteObject(nullptr);
    expected.WriteObject(batch);
    expected.WriteObject(stockController);
    expected << int32_t(1) << int32_t(1) << CString("STOCK_CONTROLLER_00001");
    expected.WriteObject(stockController);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    const std::string path = m_scratch.file("shipping.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CPradolController::SetDataFile(kSeihinMaster, "");
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(CPradolController::GetDataFile(kSeihinMaster), CString("master.txt"));
    auto* again = dynamic_cast<CGLShippingController2*>(reopened.FindElementByName("SHIPPING_CONTROLLER2_00001"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetBatch(), CString("101"));
    EXPECT_EQ(again->IsActive(), 1);
    EXPECT_EQ(again->GetBatchController(), reopened.FindElementByName("BATCH_CONTROLLER_00001"));
    EXPECT_EQ(static_cast<CGLElement*>(again->GetStockController()), reopened.FindElementByName("STOCK_CONTROLLER_00001"));
    void* linked = nullptr;
    EXPECT_TRUE(again->GetNamedLinks2().Lookup("STOCK_CONTROLLER_00001", linked));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    std::ifstream fa(path, std::ios::binary), fb(second, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fa), {}), std::string(std::istreambuf_iterator<char>(fb), {}));
    reopened.OnCloseDocument();
}

TEST_F(ShippingController2Test, ParametersSheetAndDefaults) {
    EXPECT_FLOAT_EQ(shipping->GetColor1Red(), 0.1f);
    EXPECT_FLOAT_EQ(shipping->GetColor1Green(), 0.6f);
    EXPECT_FLOAT_EQ(shipping->GetLength(), 0.6f);
    CPtrList list;
    shipping->BuildParameterList(&list);
    for (const char* name : {"BatchData", "ReadyEmulation"}) EXPECT_EQ(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
    ASSERT_EQ(shipping->EditProperties(), 1);
    CGeneralDialog* sheet = shipping->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Shipping Controller2");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "CGLShippingController2");
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    shipping->DestroyProperties();
}

TEST_F(ShippingController2Test, DeletedPartnersAreForgotten) {
    Add(new CGLConveyer, "ROUTE101-120");
    CGLStockProductSource* source = Source("SOURCE_1", 1, 2, 3, 1);
    // A medium-box source keeps producing while its pallet has room.
    Start(Routes("ROUTE101-120\tROUTE101-120\t\t1\t2\t3\n", "2\t1\t2\t3\n"), Orders("101", 40));
    shipping->SetBatch("101");
    Step();
    ASSERT_EQ(shipping->GetSource(), source);
    m_doc.RemoveElement(source, TRUE);
    EXPECT_EQ(shipping->GetSource(), nullptr);
    m_doc.RemoveElement(m_doc.FindElementByName("ROUTE101-120"), TRUE);
    EXPECT_EQ(shipping->GetRouteTable()[0].destination, nullptr);
    EXPECT_EQ(shipping->GetRouteTable()[0].element2, nullptr);
    m_doc.RemoveElement(batch, TRUE);
    EXPECT_EQ(shipping->GetBatchController(), nullptr);
    EXPECT_EQ(shipping->GetReferenceBatchNo(), 0);
    m_doc.RemoveElement(stockController, TRUE);
    EXPECT_EQ(shipping->GetStockController(), nullptr);
    EXPECT_EQ(Step(), 0);
}

}  // namespace
