// The pallet's products: cartons taken off and counted down, and the folding containers it holds
// searched, emptied into cartons and taken off with fillers left in their places.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLBox.h"
#include "devices/loads/GLBoxOfCarton.h"
#include "devices/loads/GLOricon.h"
#include "devices/loads/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// The tests build loads in one document, put them on a single 2 x 2 x 2 pallet and call its
// product methods. Loads come from two helpers: one makes a carton, the other nests such a carton
// in a container and hands the container to the pallet. Results are checked in the returned
// element, the output counts, the pallet's child list and the number of fillers. SetUp adds the
// pallet to the document before loads are built, and TearDown removes the fillers while the
// document and pallet still exist.
class PalletProductsTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Members are destroyed in reverse order, so the document goes first, while the interface host
    // and scratch folder still exist.
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPallet* pallet = nullptr;

    void SetUp() override {
        pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
        pallet->SetDimensions(2.0f, 2.0f, 2.0f);
        doc.AddElement(pallet, TRUE);
    }
    void TearDown() override {
        // Fillers left on the pallet are not the document's; they go with the test.
        CObList* children = pallet->GetChildList();
        // GetNext moves pos past the node it returns, so the saved position can be removed without
        // breaking the walk.
        for (POSITION pos = children->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (auto* d = DynamicDownCast<CDummyBox>(children->GetNext(pos)); d && d->GetGapFlag()) {
                children->RemoveAt(at);
                delete d;
            }
        }
    }
    // A carton of the document with an outer pack of 4 pieces.
    CGLBoxOfCarton* Carton(const char* code, int quantity) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetDimensions(0.2f, 0.2f, 0.2f);
        carton->SetProductCode(code);
        carton->SetQuantity(quantity);
        carton->SetInnerPieces(2);
        // 2 pieces per inner times 2 inners per outer gives the outer pack of 4 set below.
        carton->SetInnersPerOuter(2);
        carton->SetOuterPieces(4);
        return carton;
    }
    // The container gets its carton before the pallet accepts it, so the pallet receives it
    // already filled. EXPECT is used because the ASSERT macros cannot be used in a function that
    // returns a value.
    CGLOricon* Oricon(const char* code, int quantity, int inUse = 0) {
        auto* oricon = new CGLOricon(0, 0, 0, "ORICON", 2, &doc, nullptr);
        oricon->SetDimensions(0.3f, 0.3f, 0.3f);
        doc.AddElement(oricon, TRUE);
        oricon->AcceptLoad(Carton(code, quantity));
        oricon->SetInUse(inUse);
        EXPECT_TRUE(pallet->AcceptLoad(oricon));
        return oricon;
    }
    int Fillers() {
        int n = 0;
        for (CObject* o : *pallet->GetChildList())
            if (auto* d = DynamicDownCast<CDummyBox>(o); d && d->GetGapFlag()) ++n;
        return n;
    }
};

} // namespace

TEST_F(PalletProductsTest, CartonsAreTakenOffByCodeOrFromTheFront) {
    auto* box = new CGLBox;
    box->SetDimensions(0.2f, 0.2f, 0.2f);
    doc.AddElement(box, TRUE);
    ASSERT_TRUE(pallet->AcceptLoad(box));
    CGLBoxOfCarton* a = Carton("A", 5);
    CGLBoxOfCarton* b = Carton("B", 3);
    ASSERT_TRUE(pallet->AcceptLoad(a));
    ASSERT_TRUE(pallet->AcceptLoad(b));
    int n = 0;
    // B is taken from behind two other loads, and n reports the whole carton of 3.
    EXPECT_EQ(pallet->GetProductQuantity("B", "", 1, n), b);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pallet->IsFullFlag(), 0);
    EXPECT_EQ(pallet->GetChildList()->Find(b), nullptr);
    EXPECT_EQ(pallet->GetProductQuantity("C", "", 1, n), nullptr);
    // With B gone the plain box is still at the front. It is not a carton and counts as one piece.
    EXPECT_EQ(pallet->GetProductQuantity("", "", 1, n), box);
    EXPECT_EQ(n, 1);
}

TEST_F(PalletProductsTest, CountingDownTakesEmptiedCartonsOffAndOutOfTheDocument) {
    CGLBoxOfCarton* first = Carton("A", 5);
    CGLBoxOfCarton* second = Carton("A", 4);
    pallet->AcceptLoad(first);
    pallet->AcceptLoad(second);
    EXPECT_EQ(pallet->SumChildProducts("A", ""), 9);
    // Taking 7 uses up the first carton's 5 and 2 of the second's 4, so one carton with 2 pieces
    // remains. The result is the quantity that could not be taken, here 0.
    EXPECT_EQ(pallet->CountChildProducts("A", "", 7), 0);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 1);
    EXPECT_EQ(pallet->GetChildList()->GetHead(), second);
    EXPECT_EQ(second->GetItemCount(), 2);
    EXPECT_EQ(pallet->CountChildProducts("A", "", 5), 3);  // short by three
}

TEST_F(PalletProductsTest, AnUnknownProductGivesNoCarton) {
    pallet->AcceptLoad(Carton("A", 5));
    // Starting at -1 shows that the method itself writes the 0, even when it returns null.
    int taken = -1;
    EXPECT_EQ(pallet->TakeProduct("A", "", 0, 3, taken), nullptr);  // no product master entry
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(pallet->TakeProduct("Z", "", 0, 3, taken), nullptr);  // nothing held
}

TEST_F(PalletProductsTest, TheLeastFilledFreeContainerIsTakenAndAFillerKeepsItsPlace) {
    CGLOricon* c1 = Oricon("P", 4, 1);
    CGLOricon* c2 = Oricon("P", 4);
    Oricon("P", 8);
    EXPECT_EQ(pallet->SumProductInOricons("P"), 16);
    EXPECT_EQ(pallet->CountOriconsWithProduct("P"), 3);
    int n = 0;
    // The search does not skip containers in use: c1 and c2 both hold 4, and the earlier one is
    // found.
    EXPECT_EQ(pallet->GetChildList()->GetAt(pallet->FindOriconWithLeastProduct("P", n)), c1);
    int given = 0, left = 0, needed = 0;
    // Taking does skip the container in use, so c2 goes. It gives all 4 of its pieces, and 10 - 4
    // = 6 are still needed.
    EXPECT_EQ(pallet->TakeFromLeastOricon("P", 10, given, left, needed), c2);
    EXPECT_EQ(given, 4);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(needed, 6);
    EXPECT_EQ(Fillers(), 1);
    EXPECT_EQ(pallet->TakeFromLeastOricon("X", 10, given, left, needed), nullptr);
    // When nothing matches, the full request comes back as needed.
    EXPECT_EQ(needed, 10);
}

TEST_F(PalletProductsTest, PickingGathersWholeContainersAndAPartialOne) {
    Oricon("P", 4, 1);
    CGLOricon* c2 = Oricon("P", 4);
    CGLOricon* c3 = Oricon("P", 8);
    CObList out;
    CGLElement* partial = nullptr;
    int total = 0, left = 0, needed = 0, fromPartial = 0;
    // The container in use is passed over. c2 goes whole with 4, and the other 6 come from c3's 8,
    // leaving 2. The total of 12 counts both containers in full, not just the 10 requested.
    pallet->PickFromOricons(&out, partial, "P", 10, total, left, needed, fromPartial);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), c2);
    EXPECT_EQ(total, 12);
    EXPECT_EQ(partial, c3);
    EXPECT_EQ(fromPartial, 6);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(needed, 0);
    // The partial container comes back apart from the list, but it leaves the pallet too, so there
    // are two fillers.
    EXPECT_EQ(Fillers(), 2);
}

TEST_F(PalletProductsTest, ReadyContainersAreTakenUpToTheMaximum) {
    // With compaction off, the filler stays, so it can be counted after the first call.
    pallet->SetCompactOnRemoval(0);
    CGLOricon* c1 = Oricon("P", 4);
    Oricon("P", 3);  // short of an outer pack
    CObList out;
    int n = 0, pieces = 0;
    pallet->TakeOriconsWithProduct(&out, "P", 1, n, pieces);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pieces, 4);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), c1);
    EXPECT_EQ(Fillers(), 1);
    // The maximum is now 5, but the container left holds 3 pieces, less than the outer pack of 4,
    // so n falls back to 0.
    pallet->TakeOriconsWithProduct(&out, "P", 5, n, pieces);
    EXPECT_EQ(n, 0);
    pallet->SetCompactOnRemoval(1);
    // The same call finds nothing more to take, yet it still drops the filler from the earlier
    // removal.
    pallet->TakeOriconsWithProduct(&out, "P", 5, n, pieces);
    EXPECT_EQ(Fillers(), 0);  // rebuilt with fillers dropped
}

TEST_F(PalletProductsTest, CartonsOfAProductAreMergedAndShortCountsKeepTheirTotal) {
    CGLBoxOfCarton* first = Carton("P", 3);
    CGLBoxOfCarton* second = Carton("P", 1);
    pallet->AcceptLoad(first);
    pallet->AcceptLoad(Carton("Q", 9));
    pallet->AcceptLoad(second);
    int total = 0;
    // The cartons of 3 and 1 become one of 4 in the first carton, although 10 were asked for. Q
    // lies between them and is left alone, so two children remain.
    EXPECT_EQ(pallet->MergeCartonsOfProduct("P", "", 10, total), first);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(first->GetItemCount(), 4);
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 2);

    pallet->AcceptLoad(Carton("P", 7));
    // 4 + 7 = 11 passes the requested 10, and the last carton is still merged whole instead of
    // being split.
    EXPECT_EQ(pallet->MergeCartonsOfProduct("P", "", 10, total), first);
    EXPECT_EQ(total, 11);
    EXPECT_EQ(first->GetItemCount(), 11);
}

TEST_F(PalletProductsTest, ContainersAreEmptiedIntoOneCarton) {
    Oricon("P", 3);
    Oricon("P", 1);
    int total = 0;
    // Both containers together hold only 3 + 1 = 4 of the 10 requested, and what there is arrives
    // in a single carton. The cast gives null for another type, so the check below must stop the
    // test before the carton is used.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(pallet->TakeProductFromSubPallets("P", "", 10, total));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(carton->GetItemCount(), 4);
}
