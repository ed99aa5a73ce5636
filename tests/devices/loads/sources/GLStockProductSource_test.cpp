// The stock product source: its release pacing, batch colours, the loads it makes of an order
// record in both shipping divisions, its record and its sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolBox.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLStockProductSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "wms/RecordBytes.h"

namespace {

// Runs a stock product source inside a document and checks the loads it queues, the seconds at
// which they leave and what it logs, stores and shows on its sheet. An order row goes in through
// GenerateForOrderLine, which fills the source's child list with cases or full pallets; a partly
// filled pallet waits in a separate pending slot. Stepping the source then hands the queue's loads
// to the next device, one interval apart or longer after a pallet. The fixture links the source to
// a sink and fills a global product master from a scratch file before any row is generated. Record
// tests build bytes by hand or save and reopen the document.
Bytes& Float(Bytes& b, float v) {
    uint32_t bits = 0;
    // Copies the bit pattern, so the float's own four bytes reach the record; a plain cast to an
    // integer would turn 4.5 into 4.
    std::memcpy(&bits, &v, 4);
    return b.Int(int32_t(bits));
}

class StockProductSourceTest : public ::testing::Test {
protected:
    StockProductSourceTest() {
        doc.SetHost(&host);
        // The product master is global and outlives the fixture, so it is reset both here and in
        // the destructor; otherwise products read for one test would still be known in the next.
        thePradolProductMaster.ResetToStart();
        // Widget: ten pieces a case, a case 0.4 x 0.3 x 0.2 m.
        const std::string master = "P1\tWidget\t12\t10\t0.4\t0.3\t0.2\n4901234567894\tLong\t12\t10\n"
                                   "P0\tNoCase\t12\t0\nAB\tShort\t12\t1\n";
        const std::string path = scratch.file("master.txt");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before ReadFile opens it.
        std::ofstream(path, std::ios::binary) << master;
        EXPECT_EQ(thePradolProductMaster.ReadFile(nullptr, path.c_str()), 1);
        source = Add(new CGLStockProductSource, "SRC");
        sink = Add(new CGLPartSink, "SINK");
        sink->SetInterval(100000.0f);
        source->SetNextDevice(sink);
    }
    ~StockProductSourceTest() override {
        thePradolProductMaster.ResetToStart();
        // The document is detached from the host before the members are destroyed, so nothing it
        // does while being torn down is reported there.
        doc.SetHost(nullptr);
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        // Numbers run from 1 in the order of the calls: the fixture's source gets 1, its sink 2,
        // and the first element a test adds gets 3.
        element->SetElementNumberOnly(++number);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The columns are batch, area, truck, store, slip number and product code, in that order. The
    // last stays "P1" even where a test passes another code to GenerateForOrderLine; the box names
    // show that the argument decides.
    static CTabDataFile::Row Row(int quantity, const char* store = "S1", const char* batch = "3") {
        CTabDataFile::Row row;
        const char* texts[] = {batch, "A", "T9", store, "SL1", "P1"};
        for (int i = 0; i < 6; ++i) row.columns[i] = texts[i];
        row.number = quantity;
        return row;
    }
    int Queued() { return source->GetChildList()->GetCount(); }
    CGLElement* Queued(int index) {
        // An index past the end gives a null position and so a null pointer, which lets a test
        // assert on a missing load.
        POSITION pos = source->GetChildList()->FindIndex(index);
        return pos ? static_cast<CGLElement*>(source->GetChildList()->GetAt(pos)) : nullptr;
    }
    // Steps the source second by second; the seconds at which a load reached the receiver.
    static std::vector<int> RunSource(CGLStockProductSource* s, CGLElement* receiver, int seconds,
                                      const std::function<void(int)>& each = {}) {
        std::vector<int> left;
        // Seconds count from 1 in each call, not from the start of the test, so a second run's
        // figures are relative to where the first one stopped. Two loads arriving in the same
        // second would be listed once.
        for (int t = 1; t <= seconds; ++t) {
            // The callback runs before the step, so a change it makes at second t already holds
            // for that second's release.
            if (each) each(t);
            const int before = receiver->GetChildList()->GetCount();
            // Only the source is stepped; the receiver's own step is not called from here, and an
            // arrival is seen purely as growth of its child list.
            s->UpdateStep(1.0f, FALSE, nullptr);
            if (receiver->GetChildList()->GetCount() > before) left.push_back(t);
        }
        return left;
    }
    // The second argument only says whose child list to watch. It does not link the source to that
    // device, so SetNextDevice must be called first.
    std::vector<int> Run(int seconds, CGLElement* next = nullptr, const std::function<void(int)>& each = {}) {
        return RunSource(source, next ? next : sink, seconds, each);
    }
    bool Shown(const std::string& text) const {
        for (const std::string& line : host.messages)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order: the document goes before the recording host it
    // reported to, and the scratch folder last. The UI host must likewise stand before the scoped
    // object that is built from it.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    int number = 0;
    CGLStockProductSource* source = nullptr;
    CGLPartSink* sink = nullptr;
};

// ---- Loads of an order record --------------------------------------------------------------------

TEST_F(StockProductSourceTest, DivisionOneMakesCasesOfTheQuantityPerCase) {
    // At ten pieces a case, 25 pieces give 10, 10 and 5; the last case is made short rather than
    // left out, and the answer 0 says nothing is left over.
    CTabDataFile::Row row = Row(25);
    EXPECT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    ASSERT_EQ(Queued(), 3);
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        auto* box = DynamicDownCast<CPradolBox>(Queued(i));
        ASSERT_NE(box, nullptr);
        counts.push_back(box->GetCount());
        EXPECT_EQ(box->GetParent(), source);
        EXPECT_TRUE(doc.IsInModel(box));
        EXPECT_FLOAT_EQ(box->GetLength(), 0.4f);
        EXPECT_EQ(box->GetBatchText(), "3");
        EXPECT_EQ(box->GetStoreCode(), "S1");
        // This is the product's figure, so it reads 10 even on the last case, which holds only 5.
        EXPECT_EQ(box->GetPerCase(), 10);
    }
    EXPECT_EQ(counts, (std::vector<int>{10, 10, 5}));
    EXPECT_TRUE(Shown("SRC created case, Code=P1, Name=Widget, Batch=3, Area=A, Store=S1, Truck=T9, SlipNo=SL1, Box=05"));

    const struct {
        const char* code;
        int quantity;
        int answer;
    } cases[] = {{"P1", 0, 0}, {"P1", -3, -3}, {"NONE", 5, -1}, {"P0", 5, -1}};
    // A quantity below one comes back unchanged (0 and -3), while an unknown code or a product
    // with no pieces per case answers -1. In these cases the queue stays at three loads and no
    // message is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t lines = host.messages.size();
        CTabDataFile::Row r = Row(c.quantity);
        EXPECT_EQ(source->GenerateForOrderLine(c.code, &r), c.answer);
        EXPECT_EQ(Queued(), 3);
        EXPECT_EQ(host.messages.size(), lines);
    }
}

TEST_F(StockProductSourceTest, BoxNamesCutTheCodeBeforeItsLastFourCharacters) {
    // The same row serves both calls below. That works because division one leaves the row's
    // quantity in place.
    CTabDataFile::Row row = Row(1);
    ASSERT_EQ(source->GenerateForOrderLine("4901234567894", &row), 0);
    const std::string name = Queued(0)->GetName().str();
    // Of the 13 characters the name keeps the first eight and the last four; the ninth, the 6,
    // appears in neither part. The prefix is 5 + 8 + 1 + 4 + 1 = 19 characters long, which leaves
    // five digits for the element number.
    EXPECT_EQ(name.substr(0, 19), "BOX2_49012345_7894_");
    EXPECT_EQ(name.size(), 24u);
    EXPECT_EQ(Queued(0)->GetElementNumber(), std::stoi(name.substr(19)));
    // A code shorter than five characters stands unchanged.
    ASSERT_EQ(source->GenerateForOrderLine("AB", &row), 0);
    EXPECT_EQ(Queued(1)->GetName().Left(8), "BOX2_AB_");
}

TEST_F(StockProductSourceTest, DivisionTwoPacksABoxAPieceOntoPallets) {
    source->SetShippingDivision(2);
    source->SetFloorId(2);
    CTabDataFile::Row row = Row(30);
    // Each piece becomes a box, so 30 pieces fill two pallets of 12 and leave 6 boxes on a third.
    // The answer is the number of free places on that pallet: 12 - 6 = 6. The next rows give 12 -
    // 7 = 5 and, on a fresh pallet, 12 - 2 = 10.
    EXPECT_EQ(source->GenerateForOrderLine("P1", &row), 6);
    EXPECT_EQ(row.number, 6);
    ASSERT_EQ(Queued(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* pallet = DynamicDownCast<CPradolPallet>(Queued(i));
        ASSERT_NE(pallet, nullptr);
        EXPECT_EQ(pallet->GetBoxCount(), 12);
        EXPECT_EQ(pallet->GetBatchText(), "3");
        EXPECT_EQ(pallet->GetCapacity(), 12);
        EXPECT_FLOAT_EQ(pallet->GetLength(), 0.5f);
    }
    // A pallet that is not full is kept outside the queue, so stepping the source cannot release
    // it yet.
    CPradolPallet* pending = source->GetPendingPallet();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->GetBoxCount(), 6);
    // Floor 2: a row of another store goes onto the same pallet.
    CTabDataFile::Row other = Row(1, "S2");
    EXPECT_EQ(source->GenerateForOrderLine("P1", &other), 5);
    EXPECT_EQ(source->GetPendingPallet(), pending);
    // Floor 1: another store queues the pallet first, even when it is not full.
    source->SetFloorId(1);
    CTabDataFile::Row third = Row(2, "S3");
    EXPECT_EQ(source->GenerateForOrderLine("P1", &third), 10);
    EXPECT_EQ(Queued(), 3);
    EXPECT_EQ(Queued(2), pending);
    EXPECT_NE(source->GetPendingPallet(), pending);
    // With no further row to fill or displace it, the last pallet enters the queue only through
    // this call, which also empties the slot.
    source->FlushPendingPallet();
    EXPECT_EQ(Queued(), 4);
    EXPECT_EQ(source->GetPendingPallet(), nullptr);
}

TEST_F(StockProductSourceTest, ALoadTheDocumentRemovesLeavesTheQueueAndThePendingSlot) {
    CTabDataFile::Row row = Row(20);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    ASSERT_EQ(Queued(), 2);
    // The source must drop its own pointer when the document takes a load out, or it would later
    // offer an element that is gone.
    doc.RemoveElement(Queued(0), TRUE);
    EXPECT_EQ(Queued(), 1);
    source->SetShippingDivision(2);
    CTabDataFile::Row boxes = Row(3);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &boxes), 9);
    CPradolPallet* pending = source->GetPendingPallet();
    ASSERT_NE(pending, nullptr);
    // The pending pallet is not in the child list, so its slot has to be cleared separately from
    // the queue.
    source->RemoveReference(pending);
    EXPECT_EQ(source->GetPendingPallet(), nullptr);
}

// ---- Release ---------------------------------------------------------------------------------------

TEST_F(StockProductSourceTest, LoadsLeaveAtTheHourlyRateAndAPalletHoldsOneIntervalABox) {
    CTabDataFile::Row row = Row(20);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    EXPECT_FLOAT_EQ(source->GetInterval(), 12.0f);
    EXPECT_EQ(Run(24), (std::vector<int>{12, 24}));
    EXPECT_EQ(source->GetCurrentBatch(), "3");
    // The release due 12 seconds after the second case finds an empty queue; it delivers nothing
    // but still sets the current batch back to "0".
    EXPECT_TRUE(Run(20).empty());
    EXPECT_EQ(source->GetCurrentBatch(), "0") << "an empty queue releases no batch";

    // A pallet of five boxes, then a case: the case leaves five intervals after the pallet.
    source->Reset();
    source->SetShippingDivision(2);
    source->SetBoxesPerPallet(5);
    CTabDataFile::Row boxes = Row(5);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &boxes), 0);
    // Switching the division affects only the rows that follow; the pallet already queued stays
    // ahead of the case. It leaves at 12 and holds 5 x 12 = 60 seconds, so the case leaves at 72.
    source->SetShippingDivision(1);
    CTabDataFile::Row cases = Row(1);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &cases), 0);
    EXPECT_EQ(Run(100), (std::vector<int>{12, 72}));

    // 7 an hour: 3600 / 7 in whole seconds.
    source->SetCountPerHour(7);
    EXPECT_FLOAT_EQ(source->GetInterval(), 514.0f);
}

TEST_F(StockProductSourceTest, APalletThatDoesNotFitIsOfferedAgainAfterItsHold) {
    auto* conveyor = Add(new CGLConveyer(2.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00003", 3, &doc), "STRAIGHT_CONVEYER_00003");
    conveyor->SetLength(0.4f);  // shorter than the pallet
    source->SetNextDevice(conveyor);
    source->SetShippingDivision(2);
    source->SetBoxesPerPallet(4);
    CTabDataFile::Row row = Row(4);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    const std::vector<int> left = Run(60, conveyor, [&](int t) {
        // Room appears two seconds after the offer at 12 was turned down, yet the pallet does not
        // leave at once: its hold runs on regardless.
        if (t == 14) conveyor->SetLength(5.0f);
    });
    EXPECT_EQ(left, (std::vector<int>{49})) << "due at 12, then three intervals held";
}

// Fault mended: a load the next device refused was deleted, and with it the line that ends its
// entry; it now waits for the next interval.
TEST_F(StockProductSourceTest, TheEntryEndsOnceWhenItsMarkedLoadLeavesAndARefusedLoadWaits) {
    CTabDataFile::Row row = Row(20);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    source->MarkEntryEnd();
    // The mark is the name of the last load in the queue at that moment, so it must be set after
    // the entry's rows have been generated.
    EXPECT_EQ(source->GetEntryEndLoad(), Queued(1)->GetName());
    auto* refusing = Add(new CGLElement, "REFUSES");
    source->SetNextDevice(refusing);
    EXPECT_TRUE(Run(30, refusing).empty());
    EXPECT_EQ(Queued(), 2);
    source->SetNextDevice(sink);
    // The refused offers fell at 12 and 24 of the first run, which stopped at 30. The next ones
    // are due at 36 and 48, seconds 6 and 18 of this run.
    EXPECT_EQ(Run(30), (std::vector<int>{6, 18})) << "offered at each interval";
    const std::string line = "SRC Floor 1 Area 1 Level 1 Entry 1 : Batch 3 entry finished.";
    int shown = 0;
    for (const std::string& m : host.messages) shown += m.find(line) != std::string::npos;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(source->GetEntryEndLoad(), "");
    // An empty queue marks nothing.
    source->MarkEntryEnd();
    EXPECT_EQ(source->GetEntryEndLoad(), "");
}

TEST_F(StockProductSourceTest, TheSourceIsDrawnInTheColourOfItsBatch) {
    // Colours repeat every seven batches: 9 is drawn as batch 2, while 14 is drawn as batch 7 and
    // not as batch 0. Zero, empty and negative batches share the source's own colour.
    const struct {
        const char* batch;
        float rgb[3];
    } cases[] = {{"0", {0.1f, 0.6f, 0.5f}}, {"", {0.1f, 0.6f, 0.5f}}, {"1", {0.0f, 0.0f, 1.0f}},
                 {"9", {0.0f, 1.0f, 1.0f}}, {"7", {1.0f, 0.0f, 0.0f}},  {"14", {1.0f, 0.0f, 0.0f}},
                 {"6", {1.0f, 1.0f, 0.0f}}, {"-2", {0.1f, 0.6f, 0.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.batch);
        source->SetCurrentBatch(c.batch);
        float rgb[3];
        source->GetDrawColor(rgb);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rgb[i], c.rgb[i]) << i;
    }
}

// ---- Record, parameters, sheet ---------------------------------------------------------------------

// The element part comes from a source linked to nothing: a next device named in it would be read
// as an element of its own, which only a document's loading takes into its model.
std::vector<uint8_t> FirstVersionRecord(int countPerHour) {
    CGLStockProductSource base;
    CArchive element;
    // The qualified call bypasses the override and writes the element's part alone, so the
    // source's own fields can be laid down by hand after it.
    base.CGLElement::Serialize(element);
    Bytes b;
    b.data = element.GetBuffer();
    b.Int(1);
    for (int v : {5, 2, 8, 0, 3, 4, 6, 7, countPerHour}) b.Int(v);
    Float(b, 30.0f);
    Float(b, 4.5f);
    // Seven batches of three colour parts, each with its own value so that a shifted read shows;
    // the last, 20 / 20 = 1, is batch 7's blue.
    for (int i = 0; i < 21; ++i) Float(b, float(i) / 20.0f);
    for (float v : {0.6f, 0.5f, 0.45f, 0.1f, 0.2f, 0.3f, 2.0f}) Float(b, v);
    b.Text("BC").Text("4").Text("DEST").Text("S7");
    b.Word(0).Word(0).Word(0);  // batch controller, box, pending pallet
    b.Int(0);                   // named links
    return b.data;
}

TEST_F(StockProductSourceTest, RecordsOfBothVersionsOpenWithTheirValues) {
    CGLStockProductSource read;
    CArchive in(FirstVersionRecord(120));
    in.m_pDocument = &doc;
    read.Serialize(in);
    EXPECT_EQ(read.GetSourceOption(), 5);
    EXPECT_EQ(read.GetShippingDivision(), 2);
    EXPECT_EQ(read.GetBoxesPerPallet(), 8);
    EXPECT_EQ(read.GetFloorId(), 3);
    EXPECT_EQ(read.GetAreaId(), 4);
    EXPECT_EQ(read.GetLevelId(), 6);
    EXPECT_EQ(read.GetEntryId(), 7);
    EXPECT_EQ(read.GetCountPerHour(), 120);
    EXPECT_FLOAT_EQ(read.GetInterval(), 30.0f);
    EXPECT_FLOAT_EQ(read.GetBatch7Blue(), 1.0f);
    EXPECT_EQ(read.GetCurrentBatch(), "4");
    EXPECT_EQ(read.GetLoadDestination(), "DEST");
    // The first version's record holds neither a hold count nor an entry-end name, so both must
    // come out empty.
    EXPECT_EQ(read.GetHoldCount(), 0);
    EXPECT_EQ(read.GetEntryEndLoad(), "");

    // Fault mended: a stored count below 1 divided the hour by zero; it reads as 1.
    CGLStockProductSource zero;
    CArchive zeroIn(FirstVersionRecord(0));
    zero.Serialize(zeroIn);
    EXPECT_EQ(zero.GetCountPerHour(), 1);
    // The record itself stores an interval of 30, so 3600 shows that the interval is worked out
    // again from the corrected count.
    EXPECT_FLOAT_EQ(zero.GetInterval(), 3600.0f);
}

// Fault mended: a run saved while a pallet held the next release, or before the load that ends
// the entry left, went on otherwise after reopening.
TEST_F(StockProductSourceTest, ARunSavedDuringAHoldGoesOnAsTheRunNeverSaved) {
    source->SetShippingDivision(2);
    source->SetBoxesPerPallet(3);
    CTabDataFile::Row row = Row(6);
    ASSERT_EQ(source->GenerateForOrderLine("P1", &row), 0);
    source->MarkEntryEnd();
    EXPECT_EQ(Run(20), (std::vector<int>{12}));
    EXPECT_EQ(source->GetHoldCount(), 3);
    // Saved 8 seconds into an interval. That elapsed time has to be in the record as well, or the
    // reopened source would release its second pallet later than second 28.
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(bytes));
    auto* again = DynamicDownCast<CGLStockProductSource>(reopened.FindElementByName("SRC"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetHoldCount(), 3);
    EXPECT_EQ(again->GetEntryEndLoad(), source->GetEntryEndLoad());
    EXPECT_EQ(again->GetChildList()->GetCount(), 1);
    // Compared before either source is stepped again, while both documents should still hold the
    // same state.
    EXPECT_EQ(reopened.SaveToBytes(), bytes);
    // Both go on alike: the second pallet three intervals after the first, ending the entry.
    const std::vector<int> expected{48 - 20};
    EXPECT_EQ(RunSource(again, reopened.FindElementByName("SINK"), 40), expected);
    EXPECT_EQ(again->GetEntryEndLoad(), "");
    EXPECT_EQ(Run(40), expected);
    EXPECT_EQ(source->GetEntryEndLoad(), "");
    reopened.OnCloseDocument();
}

TEST_F(StockProductSourceTest, ParametersAndSheet) {
    CPtrList list;
    source->BuildParameterList(&list);
    ASSERT_NE(FindParameter(&list, "Batch1Red"), nullptr);
    ASSERT_NE(FindParameter(&list, "Batch7Blue"), nullptr);
    // The list holds bare pointers and does not delete what they point to, so the parameters are
    // freed explicitly.
    DeleteParameterList(&list);

    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Stock Product Source");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "CGLStockProductSource");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[8], "批量7");
    // The colour rows are offset by one from the batch numbers: row 3 is batch 2, row 8 is batch
    // 7, and row 2, edited below, is batch 1.
    EXPECT_FLOAT_EQ(sheet->m_colorFormPage.m_fColor[3][1], 1.0f);  // batch 2 (0, 1, 1)
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[5], "1h生成数");

    sheet->m_parameterPage.m_fParam[5] = 7.0f;
    sheet->m_colorFormPage.m_fColor[2][0] = 0.5f;
    // The selection counts from zero, so index 1 means division 2.
    sheet->m_parameterPage.m_nSelect[1] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetCountPerHour(), 7);
    EXPECT_FLOAT_EQ(source->GetInterval(), 514.0f);
    EXPECT_FLOAT_EQ(source->GetBatch1Red(), 0.5f);
    EXPECT_EQ(source->GetShippingDivision(), 2);

    // Fault mended: a count below 1 divided the hour by zero; the sheet refuses it.
    sheet->m_parameterPage.m_fParam[5] = 0.0f;
    // A refused apply answers 0 and raises a message box, and the count and interval from the
    // earlier apply stay in force.
    EXPECT_EQ(sheet->OnApplyButton(), 0);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(source->GetCountPerHour(), 7);
    EXPECT_FLOAT_EQ(source->GetInterval(), 514.0f);
    source->DestroyProperties();

    EXPECT_EQ(source->CreateInstance(), nullptr);
    EXPECT_EQ(ui.MessageBoxes().back().text, "CGLStockProductSource::Create() not implemented!");
}

}  // namespace
