// The subdividing packer: picking lines packed into new closed folding containers out of a pallet's
// cases or the worker's own, whole cases emptied and deleted, part-used ones returned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/KowakePacker.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

// Sets up a document with one pallet and a packer bound to that document and a worker, then lets
// each test stock cases, queue picking lines and run the packer. The source is either the pallet
// or the worker itself. Results are read back from the closed containers among the pallet's
// children, from the pieces left in the source cases and from the leftover count. Cases are
// registered with the document, while lines and return records belong to the fixture.
class KowakePackerTest : public ::testing::Test {
protected:
    KowakePackerTest() {
        pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
        pallet->SetDimensions(2.0f, 2.0f, 2.0f);
        pallet->SetBarcode("SRC");
        doc.AddElement(pallet, TRUE);
        packer.Init(&doc, &worker);
    }
    ~KowakePackerTest() override {
        // The lists hold plain pointers to objects owned by the two vectors, which are destroyed
        // before the lists, so the lists are emptied first.
        lines.RemoveAll();
        records.RemoveAll();
        doc.OnCloseDocument();
    }
    CGLOricon* Case(const char* item, int n) {
        ++number;
        // The name and the element number come from the same counter, which is raised first: it
        // starts at 10, so the first case is ORICON_11.
        auto* oricon = new CGLOricon(0, 0, 0, FormatString("ORICON_%d", number), number, &doc, nullptr);
        oricon->SetDimensions(0.3f, 0.3f, 0.3f);
        doc.AddElement(oricon, TRUE);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(item);
        carton->SetQuantity(n);
        carton->SetInnerPieces(2);
        carton->SetInnersPerOuter(2);
        oricon->AcceptLoad(carton);
        return oricon;
    }
    CGLOricon* PalletCase(const char* item, int n) {
        CGLOricon* c = Case(item, n);
        EXPECT_TRUE(pallet->AcceptLoad(c));
        return c;
    }
    void Line(const char* item, int n) {
        auto* line = new CPickingInfo;
        line->SetBasicValues("", item, n, 0, 0, "");
        // The vector keeps the line alive until the fixture ends, even after a test has emptied
        // the list.
        owned.emplace_back(line);
        lines.AddTail(line);
    }
    void Record(const char* device, const char* barcode, const char* item) {
        auto* r = new CPickingReturnInfo;
        r->SetValues(device, "", barcode, item, 0, 0);
        ownedRecords.emplace_back(r);
        records.AddTail(r);
    }
    // The closed containers the pallet was handed.
    std::vector<CGLOricon*> Packed() {
        std::vector<CGLOricon*> v;
        // Stock cases are never closed by the fixture, so the closed flag tells the packer's
        // containers from them on the same pallet.
        for (CObject* o : *pallet->GetChildList())
            if (auto* c = DynamicDownCast<CGLOricon>(o); c && c->IsClosed()) v.push_back(c);
        return v;
    }
    static int Pieces(CGLElement* box, const char* item) {
        int n = 0;
        // The cast is unchecked, so callers may pass only containers that derive from
        // CGLPalletOfBara.
        static_cast<CGLPalletOfBara*>(box)->CountProduct(item, n);
        return n;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Declared after the host it refers to and before the document, so it is still there while the
    // document is destroyed.
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CGLElement worker;
    CGLPallet* pallet = nullptr;
    CKowakePacker packer;
    CObList lines, records;
    std::vector<std::unique_ptr<CPickingInfo>> owned;
    std::vector<std::unique_ptr<CPickingReturnInfo>> ownedRecords;
    int number = 10;

};

} // namespace

TEST_F(KowakePackerTest, AllInOnePacksEveryLineIntoOneClosedContainer) {
    for (const char* mode : {"ALL_IN_ONE", "EACH"}) {
        SCOPED_TRACE(mode);
        PalletCase("X", 4);
        PalletCase("Y", 4);
        PalletCase("Z", 4);
        lines.RemoveAll();
        Line("X", 4);
        Line("Y", 4);
        Line("Z", 4);
        // Both modes run on the same pallet, so the second pass still finds the container of the
        // first: 1 before and 4 after gives the 3 that were made.
        const int before = static_cast<int>(Packed().size());
        int leftover = -1;
        packer.Pack(pallet, mode, "SHIP_1", "M", &lines, 0.5f, 0.4f, 0.3f, 0, &records, "", &leftover);
        EXPECT_EQ(leftover, 0);
        const std::vector<CGLOricon*> packed = Packed();
        const int made = static_cast<int>(packed.size()) - before;
        EXPECT_EQ(made, std::string(mode) == "ALL_IN_ONE" ? 1 : 3);
        CGLOricon* last = packed.back();
        EXPECT_EQ(last->GetDestination(), "SHIP_1");
        EXPECT_FLOAT_EQ(last->GetLength(), 0.5f);
        EXPECT_EQ(Pieces(last, "Z"), 4);
        if (made == 1) { EXPECT_EQ(Pieces(last, "X"), 4); }
    }
}

TEST_F(KowakePackerTest, AWholeCaseIsEmptiedAndDeletedAPartUsedOneGoesBackByTheReturnRecord) {
    CGLOricon* whole = PalletCase("X", 4);
    // The name is copied now because packing deletes this case, and its pointer must not be used
    // afterwards.
    const CString wholeName = whole->GetName();
    CGLOricon* part = PalletCase("Y", 8);
    Line("X", 4);
    Line("Y", 3);
    // This record names another item and has to be passed over; the second one matches Y and
    // supplies the destination and the text, so the fallback "RET" is not used.
    Record("AREA_A", "B-1", "Q");
    Record("AREA_B", "B-2", "Y");
    int leftover = 0;
    packer.Pack(pallet, "ALL_IN_ONE", "D", "", &lines, 0.5f, 0.4f, 0.3f, 1, &records, "RET", &leftover);
    // Five pieces of Y remain, yet the result is 1: it counts part-used cases, not pieces.
    EXPECT_EQ(leftover, 1);
    EXPECT_EQ(doc.FindElementByName(wholeName), nullptr);
    ASSERT_EQ(Packed().size(), 1u);
    EXPECT_EQ(Pieces(Packed()[0], "X"), 4);
    EXPECT_EQ(Pieces(Packed()[0], "Y"), 3);
    EXPECT_EQ(Pieces(part, "Y"), 5);
    EXPECT_EQ(part->GetDestination(), "AREA_B");
    EXPECT_EQ(part->GetShiwakeText(), "B-2");
    EXPECT_EQ(part->GetParent(), pallet);
}

TEST_F(KowakePackerTest, SplitQuantityGivesWhatIsLeftOrMissing) {
    struct Row {
        int wanted, available, left, missing;
    };
    // At most one result is above zero: 7 wanted from 4 leaves 3 missing, 4 wanted from 7 leaves 3
    // over, and an exact match gives zero for both.
    for (const Row& r : {Row{7, 4, 0, 3}, Row{4, 7, 3, 0}, Row{5, 5, 0, 0}}) {
        int left = -1, missing = -1;
        CKowakePacker::SplitQuantity(r.wanted, r.available, &left, &missing);
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(missing, r.missing);
    }
}

TEST_F(KowakePackerTest, AHeldContainerWithoutTheItemStaysWithTheWorker) {
    CGLOricon* held = Case("Y", 2);
    CGLOricon* carried = Case("X", 4);
    worker.GetChildList()->AddTail(carried);
    worker.GetChildList()->AddTail(held);
    // The held case is both the worker's load and a child, so the search has to skip it by its
    // item and leave both links alone.
    worker.SetLoad(held);
    const CString carriedName = carried->GetName();
    int taken = 0, left = 0, missing = 0;
    EXPECT_EQ(packer.TakeWorkerCase("X", 3, &taken, &left, &missing), carried);
    // Taken is the full content of the case, not the 3 wanted; the surplus 4 - 3 = 1 is reported
    // as left.
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(worker.GetLoad(), held);
    ASSERT_EQ(worker.GetChildList()->GetCount(), 1);
    EXPECT_EQ(worker.GetChildList()->GetHead(), held);

    // The worker's own containers as the source: the part-used one goes back to the worker.
    worker.GetChildList()->AddHead(carried);
    Line("X", 3);
    int leftover = 0;
    packer.Pack(&worker, "ONE", "D", "", &lines, 0.5f, 0.4f, 0.3f, 0, &records, "RET", &leftover);
    EXPECT_EQ(leftover, 1);
    EXPECT_EQ(Pieces(held, "Y"), 2);
    // One piece remains of four, which also shows that the earlier call removed the case from the
    // list without touching its contents.
    EXPECT_EQ(Pieces(carried, "X"), 1);
    // There are no return records in this test, so the destination falls back to the one passed
    // in.
    EXPECT_EQ(carried->GetDestination(), "RET");
    EXPECT_NE(doc.FindElementByName(carriedName), nullptr);
    // The document also knows these containers, so the worker drops its pointers before the
    // fixture closes the document.
    worker.GetChildList()->RemoveAll();
    worker.SetLoad(nullptr);
}
