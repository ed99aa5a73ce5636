// Picking controller 2: the shipment file fed to the floor controllers batch by batch, the batch
// releases it waits for, the floors' limits, its links, record and sheet.
#include <fstream>
#include <iterator>

#include "PradolBatchFixture.h"
#include "PradolStockDouble.h"
#include "common/DocTestSupport.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "custom/pradol/PradolBatchController.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolPickingController2.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// A floor controller that keeps what it is sent.
class FloorRecorder : public CPradolFloorController {
public:
    // One text per message in order of arrival, so a test can compare a whole sequence at once,
    // for example "ORDER A D1 P1" followed by "FINISH 0".
    Texts received;
    int waiting = 0;
    // The message is turned into text and destroyed on return. It is not handed to the base class,
    // so orders sent to a recorder do not pile up in the base's own queue.
    void AddJob(std::unique_ptr<CMessage> m) override {
        // Whatever is not SET_ORDER is kept as FINISH with its ALL value: 0 when a batch is
        // complete, 1 when the shipment file has ended.
        if (m->GetCommand() == "SET_ORDER") received.push_back("ORDER " + m->GetString("BATCH").str() + " " +
                                                               m->GetString("DENPYO").str() + " " +
                                                               m->GetString("CODE").str());
        else received.push_back("FINISH " + std::to_string(m->GetInt("ALL")));
    }
};

// A stock controller that names a stock of floor 1 for "P" products and of floor 2 for "Q" ones.
class FloorStocks : public CPradolStockController {
public:
    CPradolStock* floor1 = nullptr;
    CPradolStock* floor2 = nullptr;
    // The first letter alone decides. A test can set floor1 to null to get a product that the
    // master knows but that has no stock.
    CPradolStock* FindEntry(const CString& code) override {
        if (code.Left(1) == "P") return floor1;
        if (code.Left(1) == "Q") return floor2;
        return nullptr;
    }
};

class PickingController2Test : public PradolBatchFixture {
protected:
    PickingController2Test() {
        m_doc.SetHost(&m_recorder);
        ReadMaster();
        picking = Add(new CPradolPickingController2, "PC2");
        stocks = Add(new FloorStocks, "STOCK_CONTROLLER_00001");
        stocks->floor1 = Add(new CPradolStock, "STOCK1");
        stocks->floor2 = Add(new CPradolStock, "STOCK2");
        // The first stock and FC1 keep their initial floor, which the tests address as floor 1.
        // This one is moved, so Q products need a second floor controller.
        stocks->floor2->SetFloorId(2);
        fc1 = Add(new FloorRecorder, "FC1");
        batch = Add(new CPradolBatchController, "BATCH_CONTROLLER_00001");
        Link(picking, stocks);
        Link(picking, fc1);
        // The batch controller is handed over directly and not through Link, so the record test
        // below counts two links and not three.
        picking->SetBatchController(batch);
        // Starting from a known 0 lets a test see the notice of a batch change as a 1.
        batch->SetPickingDone(0);
    }
    // The recorder is a member of this class and is destroyed before the document in the base
    // fixture, so the document has to let go of it first.
    ~PickingController2Test() override { m_doc.SetHost(nullptr); }
    // Deleting any controller empties the product master: it is read again after.
    void ReadMaster() {
        // UNKNOWN and X9, which appear in shipments below, are missing from this master: their
        // lines have nothing to pick.
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, 
                      WriteShiftJis("master.txt", "P1\tN\t40\t6\nP2\tN\t40\t6\nQ1\tN\t40\t6\nP3\tN\t40\t6\n").c_str()),
                  1);
    }
    static void Link(CGLElement* a, CGLElement* b) {
        a->AddNamedLink2(b);
        b->AddNamedLink2(a);
    }
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line.find(text) != std::string::npos;
        return n;
    }
    void Shipment(const std::string& lines) {
        // This writes the file and registers its path; the controller reads it in
        // InitializeFromFiles, so a test calls Shipment before that.
        CPradolController::SetDataFile(kKyakusakiSyuko, WriteShiftJis("ship.txt", lines).c_str());
    }
    void Step(int n = 1) {
        // The tests count steps, not seconds: the half second matters less than the number of
        // calls, as one call feeds at most one order.
        for (int i = 0; i < n; ++i) picking->UpdateStep(0.5f, FALSE, nullptr);
    }

    RecordingHost m_recorder;
    CPradolPickingController2* picking = nullptr;
    FloorStocks* stocks = nullptr;
    FloorRecorder* fc1 = nullptr;
    CPradolBatchController* batch = nullptr;
};

TEST_F(PickingController2Test, AFileOfNothingToPickFinishesAtOnce) {
    Shipment("// batch\tarea\ttrack\tstore\tvoucher\tcode\tcount\nA\tA1\tT1\tS1\tD1\tUNKNOWN\t3\n\n");
    ASSERT_TRUE(picking->InitializeFromFiles(picking));
    // The start-up also passes the batch controller on to the linked floor controller.
    EXPECT_EQ(fc1->GetBatchController(), batch);
    Step();
    EXPECT_EQ(fc1->received, (Texts{"FINISH 1"}));
    EXPECT_EQ(picking->GetState(), 7);
    Step();
    // State 7 is the end of the run: a further step must not send the finish message a second
    // time.
    EXPECT_EQ(fc1->received.size(), 1u);
}

TEST_F(PickingController2Test, BatchesAreFedOneLineAStepAfterTheirRelease) {
    auto* fc2 = Add(new FloorRecorder, "FC2");
    fc2->SetFloorId(2);
    picking->AddNamedLink2(fc2);
    Shipment("A\tA1\tT1\tS1\tD1\tP1\t7\nA\tA2\tT1\tS2\tD2\tQ1\t3\nB\tA1\tT2\tS1\tD3\tP2\t1\n");
    ASSERT_TRUE(picking->InitializeFromFiles(picking));
    Step(3);
    EXPECT_TRUE(fc1->received.empty()) << "nothing before the first release";
    // State 3 is the wait for a release. The first line has been read by now and is kept until its
    // batch is named.
    EXPECT_EQ(picking->GetState(), 3);
    EXPECT_EQ(batch->IsPickingDone(), 0) << "no notice for the first batch";

    picking->SetShiwakeCode2("A");
    Step();
    EXPECT_EQ(fc1->received, (Texts{"ORDER A D1 P1"}));
    // The shipment count 7 is logged in three digits as Box=007.
    EXPECT_TRUE(LoggedAs("PC2 order to FC1, Batch=A, Area=A1, Track=T1, Store=S1, Code=P1, Box=007", EVENT_LEVEL_INFO,
                         EVENT_DEVICE_DATA));
    Step();
    EXPECT_EQ(fc2->received, (Texts{"ORDER A D2 Q1"}));
    // B's first line: the batch is complete on every floor.
    Step();
    // Batch A had lines for both floors and both are told. The line of B that revealed the change
    // is held back, not sent.
    EXPECT_EQ(fc1->received.back(), "FINISH 0");
    EXPECT_EQ(fc2->received.back(), "FINISH 0");
    EXPECT_EQ(batch->IsPickingDone(), 1);
    EXPECT_EQ(picking->GetState(), 3);
    picking->SetShiwakeCode2("A");
    Step(2);
    EXPECT_EQ(fc1->received.size(), 2u) << "A again releases nothing";
    picking->SetShiwakeCode2("B");
    Step();
    // The held line goes out in the very step after the release, so the batch change has lost
    // nothing.
    EXPECT_EQ(fc1->received.back(), "ORDER B D3 P2");
    EXPECT_EQ(picking->GetCurrentBatch(), CString("B"));
    Step();
    EXPECT_EQ(fc1->received.back(), "FINISH 1");
    EXPECT_EQ(fc2->received.back(), "FINISH 1");
    EXPECT_EQ(picking->GetState(), 7);
}

TEST_F(PickingController2Test, AFullFloorHoldsTheFeedAndAFloorWithoutControllerIsSkipped) {
    Shipment("A\tA1\tT1\tS1\tD1\tQ1\t1\nA\tA1\tT1\tS1\tD2\tP1\t1\nA\tA1\tT1\tS1\tD3\tP2\t1\n"
             "A\tA1\tT1\tS1\tD4\tX9\t1\n");
    ASSERT_TRUE(picking->InitializeFromFiles(picking));
    Step();
    picking->SetShiwakeCode2("A");
    // Q1's floor 2 has no controller: dropped, and P1 goes in the same step.
    Step();
    EXPECT_EQ(fc1->received, (Texts{"ORDER A D2 P1"}));

    // A floor controller holding the limit of orders takes no more.
    CPradolFloorController real;
    // The orders carry no data: it is their number in the queue that makes the floor full.
    for (int i = 0; i < CPradolPickingController2::kFloorOrderLimit; ++i) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand("SET_ORDER");
        real.AddJob(std::move(m));
    }
    real.SetDeviceNameEx("FC0", FALSE);
    picking->AddNamedLink2(&real);
    EXPECT_FALSE(picking->IsFloorFree(1));
    // A floor without a controller counts as free. If it counted as full, the Q1 line would block
    // the feed instead of being dropped.
    EXPECT_TRUE(picking->IsFloorFree(2));
    Step(2);
    EXPECT_EQ(fc1->received.size(), 1u);
    // State 2 keeps the D3 line while floor 1 is full, and it is tried again on each step.
    EXPECT_EQ(picking->GetState(), 2);
    // The full controller is a local object, so its link must go before the test ends. Taking it
    // out also frees floor 1, and D3 then goes to FC1.
    RemoveFromNameMap(&real, picking->GetNamedLinks2());
    Step();
    EXPECT_EQ(fc1->received.back(), "ORDER A D3 P2");

    // X9 is unknown to the product master: skipped; then the end.
    Step();
    EXPECT_EQ(fc1->received.back(), "FINISH 1");
}

TEST_F(PickingController2Test, AProductWithoutStockWaitsAndSaysSoEveryStep) {
    Shipment("A\tA1\tT1\tS1\tD1\tP3\t1\n");
    // P3 is in the product master but now has no stock. Unlike an unknown product, which is
    // skipped, such a line blocks the feed.
    stocks->floor1 = nullptr;
    ASSERT_TRUE(picking->InitializeFromFiles(picking));
    Step();
    picking->SetShiwakeCode2("A");
    Step(3);
    // The first step waited for the release; the three steps after it each report the missing
    // location.
    EXPECT_EQ(CountShown("PC2,D,,Error:P3がストックにロケーション設定なし"), 3);
    EXPECT_TRUE(fc1->received.empty());
}

TEST_F(PickingController2Test, InitialisationNeedsTheLinksAndTheFile) {
    Shipment("");
    CPradolController::SetDataFile(kKyakusakiSyuko, m_scratch.file("missing.txt").c_str());
    EXPECT_FALSE(picking->InitializeFromFiles(picking));
    EXPECT_TRUE(LoggedAs(" Not File Open. ", EVENT_LEVEL_ERROR, EVENT_FILE_OPEN));
    // The faults add up: the file stays missing while the links are removed one by one, and the
    // link events are expected all the same.
    RemoveFromNameMap(fc1, picking->GetNamedLinks2());
    EXPECT_FALSE(picking->InitializeFromFiles(picking));
    EXPECT_TRUE(LoggedAs(" Error! フロアマネージャーに接続されていません.", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
    RemoveFromNameMap(stocks, picking->GetNamedLinks2());
    EXPECT_FALSE(picking->InitializeFromFiles(picking));
    EXPECT_TRUE(LoggedAs(" Error! ストックコントローラに接続されていません.", EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG));
}

TEST_F(PickingController2Test, ABatchChangeWithoutBatchControllerSkipsTheNotice) {
    Shipment("A\tA1\tT1\tS1\tD1\tP1\t1\nB\tA1\tT1\tS1\tD2\tP2\t1\n");
    ASSERT_TRUE(picking->InitializeFromFiles(picking));
    // Deleting the batch controller must clear the pointer that the picking controller holds, or
    // the batch change below would use a dead object.
    m_doc.RemoveElement(batch, TRUE);
    ReadMaster();
    EXPECT_EQ(picking->GetBatchController(), nullptr);
    Step();
    picking->SetShiwakeCode2("A");
    // One step sends D1, the next meets batch B. The floor still gets its FINISH 0 although there
    // is no batch controller to notify.
    Step(2);
    EXPECT_EQ(fc1->received, (Texts{"ORDER A D1 P1", "FINISH 0"}));
    m_doc.RemoveElement(stocks, TRUE);
    EXPECT_EQ(picking->GetStockController(), nullptr);
}

TEST_F(PickingController2Test, TheRecordRoundTripsAndTheSheetShowsTheElementRows) {
    CArchive written;
    picking->Serialize(written);
    CArchive expected;
    picking->CGLElement::Serialize(expected);
    expected << int32_t(1);
    // The count 2 stands for the links to the stock controller and FC1.
    expected.WriteCount(2);
    const std::vector<uint8_t>& bytes = written.GetBuffer();
    // This guards the range taken from the written bytes below. Just the beginning is compared;
    // the links that follow the count are covered by saving and reopening.
    ASSERT_GE(bytes.size(), expected.GetBuffer().size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(expected.GetBuffer().size())),
              expected.GetBuffer());

    const std::string path = m_scratch.file("pc2.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* again = dynamic_cast<CPradolPickingController2*>(reopened.FindElementByName("PC2"));
    ASSERT_NE(again, nullptr);
    void* linked = nullptr;
    ASSERT_TRUE(again->GetNamedLinks2().Lookup("FC1", linked));
    // The link must lead to the element of the reopened document, not to its namesake in the first
    // one.
    EXPECT_EQ(linked, reopened.FindElementByName("FC1"));
    const std::string second = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(second.c_str()));
    std::ifstream a(path, std::ios::binary), b(second, std::ios::binary);
    // Saving the reopened document has to give the same bytes, which also catches a field that is
    // read but not written back.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
    reopened.OnCloseDocument();

    ASSERT_EQ(picking->EditProperties(), 1);
    CGeneralDialog* sheet = picking->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Picking Controller2");
    picking->DestroyProperties();
}

}  // namespace
