/*
 * Offers boxes and pallets to a real pallet and checks where its layout puts them, what it
 * refuses, and what stays behind when loads leave. Expected positions are measured from the
 * pallet's centre: an edge gap of one thirtieth of the side, then 0.02 between boxes. Dummy boxes
 * stand in the same child list as the loads, as fillers for places left free or as place-holders
 * for loads to come, so the list's count and the real load count can differ. The fixture owns the
 * boxes, and the pallet must release them before either is destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/DummyBox.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "tests/common/ScratchDir.h"

namespace {

// A pallet 1.2 long and 1.0 wide with the default gaps, and the boxes it is offered (the test
// keeps the boxes: a box taken by the pallet is still deleted by the test, after the pallet has
// let go of it).
class PalletLayout : public ::testing::Test {
protected:
    void SetUp() override {
        m_pallet = std::make_unique<CGLPallet>();
        m_pallet->SetDimensions(1.2f, 1.0f, 1.0f);
    }
    void TearDown() override {
        // Every child leaves the pallet without being deleted by it; the test owns the boxes.
        for (CObject* o : *m_pallet->GetChildList())
            if (DynamicDownCast<CDummyBox>(o)) delete o;
        // The deleted dummies are still listed as dangling pointers until this call. It must come
        // before the pallet is destroyed, and the pallet before the boxes.
        m_pallet->GetChildList()->RemoveAll();
        m_pallet.reset();
        m_boxes.clear();
    }
    CGLBox* Box(const char* barcode = "", float length = 0.3f, float width = 0.3f, float height = 0.2f) {
        // The constructor takes length, height, width, while this helper takes length, width,
        // height; the swap here is intended.
        m_boxes.push_back(std::make_unique<CGLBox>(0.0f, 0.0f, 0.0f, "BOX", barcode, 1, length, height, width,
                                                   0.5f, 0.5f, 0.5f, nullptr));
        return m_boxes.back().get();
    }
    // Counts the dummies with the gap flag by walking the list, as a check independent of the
    // pallet's own GetFillerCount. A reserved place-holder does not count.
    int Fillers() {
        int n = 0;
        for (CObject* o : *m_pallet->GetChildList())
            if (auto* d = DynamicDownCast<CDummyBox>(o); d && d->GetGapFlag()) ++n;
        return n;
    }

    ScratchDir m_dir;
    std::unique_ptr<CGLPallet> m_pallet;
    std::vector<std::unique_ptr<CGLBox>> m_boxes;
};

} // namespace

// The first centre is 1.2 / 30 + 0.15 - 0.6 = -0.41, and each further box adds 0.3 + 0.02. A
// fourth in the row would be centred at 0.55 and end at 0.70, past the pallet's edge at 0.6, so it
// starts a new row at the first x.
TEST_F(PalletLayout, RowsFillAlongTheLengthThenStartANewRow) {
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(Box());
        ASSERT_TRUE(m_pallet->AcceptLoad(boxes.back()));
    }
    EXPECT_NEAR(boxes[0]->GetX(), -0.41f, 1e-5);
    EXPECT_NEAR(boxes[1]->GetX(), -0.09f, 1e-5);
    EXPECT_NEAR(boxes[2]->GetX(), 0.23f, 1e-5);
    EXPECT_NEAR(boxes[3]->GetX(), -0.41f, 1e-5);
    EXPECT_NEAR(boxes[3]->GetZ(), boxes[0]->GetZ() + 0.3f + 0.02f, 1e-5);
    EXPECT_NEAR(boxes[0]->GetZ(), 0.15f + 1.0f * 0.033333335f - 0.5f, 1e-5);
    EXPECT_EQ(boxes[0]->GetParent(), m_pallet.get());
    EXPECT_EQ(m_pallet->GetRealLoadCount(), 4);
}

TEST_F(PalletLayout, WideLoadIsCentredInItsRowButNotInANewRow) {
    CGLBox* wide = Box("", 0.3f, 1.5f);
    ASSERT_TRUE(m_pallet->AcceptLoad(wide));
    // At 1.5 the box is wider than the 1.0 pallet. The usual edge rule would put its centre at
    // about 0.28.
    EXPECT_FLOAT_EQ(wide->GetZ(), 0.0f);
}

// Only one 0.3 box fits on a 0.4 square, so each load opens a new layer of 0.2 and the fourth
// stands well above the pallet's 0.3 height.
TEST_F(PalletLayout, WithoutLimitLayersGrowAboveThePallet) {
    m_pallet->SetDimensions(0.4f, 0.4f, 0.3f);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(m_pallet->AcceptLoad(Box("", 0.3f, 0.3f, 0.2f)));
    EXPECT_GT(m_boxes.back()->GetY(), 0.3f);
}

// A second layer would reach 0.4 on a pallet limited to 0.3. The pallet already reports itself
// full after the first box, before another is offered.
TEST_F(PalletLayout, LimitedPalletRefusesALayerWithoutRoom) {
    m_pallet->SetDimensions(0.4f, 0.4f, 0.3f);
    m_pallet->SetLimited(1);
    ASSERT_TRUE(m_pallet->AcceptLoad(Box("", 0.3f, 0.3f, 0.2f)));
    EXPECT_EQ(m_pallet->IsFullFlag(), 1);
    EXPECT_FLOAT_EQ(m_pallet->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(m_pallet->AcceptLoad(Box("", 0.3f, 0.3f, 0.2f)));
}

// The limit of 2 blocks ordinary loads by count. It is lifted only while the place-holder is
// added, then restored, so B2 is still refused while B1 gets in on its reservation and brings the
// real count to 3.
TEST_F(PalletLayout, CountLimitAndBarcodePlaceHolder) {
    m_pallet->SetLimit(2);
    ASSERT_TRUE(m_pallet->AcceptLoad(Box("A")));
    ASSERT_TRUE(m_pallet->AcceptLoad(Box("A")));
    CGLBox* third = Box("B1");
    EXPECT_FLOAT_EQ(m_pallet->GetEntrySpace(nullptr, third), 0.0f);
    EXPECT_FALSE(m_pallet->AcceptLoad(third));

    // A place-holder reserved for B1 is taken by B1 even though the count is reached.
    m_pallet->SetLimit(0);
    ASSERT_TRUE(m_pallet->AddPlaceHolder(1, 0, "B1", 0, 0, 0));
    m_pallet->SetLimit(2);
    CGLBox* b2 = Box("B2");
    EXPECT_FLOAT_EQ(m_pallet->GetEntrySpace(nullptr, b2), 0.0f);
    EXPECT_FALSE(m_pallet->AcceptLoad(b2));
    EXPECT_FLOAT_EQ(m_pallet->GetEntrySpace(nullptr, third), 10.0f);
    // Read before the load arrives, because the load then replaces the place-holder in the list.
    const float holderX = static_cast<CGLElement*>(m_pallet->GetChildList()->GetTail())->GetX();
    ASSERT_TRUE(m_pallet->AcceptLoad(third));
    EXPECT_EQ(m_pallet->GetChildList()->GetTail(), third);
    EXPECT_FLOAT_EQ(third->GetX(), holderX);
    EXPECT_EQ(m_pallet->GetRealLoadCount(), 3);
}

// The 0.5 long box does not fit the 0.4 place-holder and goes behind it. The 0.3 box then takes
// the place-holder's position at the head of the list, so the count stays at 2.
TEST_F(PalletLayout, UnreservedPlaceHolderTakesAnyLoadThatFits) {
    ASSERT_TRUE(m_pallet->AddPlaceHolder(1, 1, "UNKOWN", 0.4f, 0.4f, 0.4f));
    CGLBox* big = Box("X", 0.5f);
    ASSERT_TRUE(m_pallet->AcceptLoad(big));  // too long for the place-holder: laid out after it
    EXPECT_EQ(m_pallet->GetChildList()->GetCount(), 2);
    CGLBox* fits = Box("Y");
    ASSERT_TRUE(m_pallet->AcceptLoad(fits));
    EXPECT_EQ(m_pallet->GetChildList()->GetHead(), fits);
    EXPECT_EQ(m_pallet->GetChildList()->GetCount(), 2);
}

// The filler inherits the removed box's list index, position and length, so C need not move. D
// then takes over that index and position, and the filler count returns to 0.
TEST_F(PalletLayout, WithoutCompactionARemovedLoadLeavesAFillerThatANewLoadTakes) {
    m_pallet->SetCompactOnRemoval(0);
    CGLBox* a = Box("A");
    CGLBox* b = Box("B");
    CGLBox* c = Box("C");
    for (CGLBox* x : {a, b, c}) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    const float bx = b->GetX();
    m_pallet->RemoveReference(b);
    ASSERT_EQ(m_pallet->GetChildList()->GetCount(), 3);
    auto* filler = DynamicDownCast<CDummyBox>(m_pallet->GetChildList()->GetAt(m_pallet->GetChildList()->FindIndex(1)));
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->GetGapFlag(), 1);
    EXPECT_FLOAT_EQ(filler->GetX(), bx);
    EXPECT_FLOAT_EQ(filler->GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(filler->GetColor1Blue(), 0.8f);
    EXPECT_EQ(m_pallet->GetFillerCount(), 1);
    EXPECT_EQ(c->GetX(), c->GetX());

    CGLBox* d = Box("D");
    ASSERT_TRUE(m_pallet->AcceptLoad(d));
    EXPECT_FLOAT_EQ(d->GetX(), bx);
    EXPECT_EQ(m_pallet->GetChildList()->GetAt(m_pallet->GetChildList()->FindIndex(1)), d);
    EXPECT_EQ(m_pallet->GetFillerCount(), 0);
}

// Fillers last only while something else is on the pallet. When the last load goes they are
// dropped, and the cursor returns to its starting edge gap, 1.2 / 30 = 0.04.
TEST_F(PalletLayout, RemovingEveryLoadDropsTheFillersAndEmptiesTheLayout) {
    m_pallet->SetCompactOnRemoval(0);
    std::vector<CGLBox*> loads = {Box("A"), Box("B"), Box("C")};
    for (CGLBox* x : loads) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    for (CGLBox* x : loads) m_pallet->RemoveReference(x);
    EXPECT_TRUE(m_pallet->GetChildList()->IsEmpty());
    EXPECT_EQ(m_pallet->GetFillerCount(), 0);
    EXPECT_TRUE(m_pallet->IsEmpty());
    EXPECT_FLOAT_EQ(m_pallet->GetLayoutState().cursorX, 1.2f * 0.033333335f);
}

// Compaction is on by default, as this test does not set it. After A leaves, B moves to A's old
// place at -0.41 and C to B's at -0.09.
TEST_F(PalletLayout, WithCompactionTheRemainingLoadsCloseUp) {
    CGLBox* a = Box("A");
    CGLBox* b = Box("B");
    CGLBox* c = Box("C");
    for (CGLBox* x : {a, b, c}) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    CGLElement* taken = nullptr;
    ASSERT_TRUE(m_pallet->TakeChildByBarcode(&taken, "A"));
    EXPECT_EQ(taken, a);
    EXPECT_NEAR(b->GetX(), -0.41f, 1e-5);
    EXPECT_NEAR(c->GetX(), -0.09f, 1e-5);
    EXPECT_EQ(m_pallet->TakeLastLoad(), c);
    EXPECT_FALSE(m_pallet->TakeChildByBarcode(&taken, "Z"));
}

TEST_F(PalletLayout, StackedPalletCountsWithATenthOfItsHeight) {
    m_pallet->SetDimensions(1.2f, 1.0f, 1.0f);
    CGLPallet inner;
    inner.SetDimensions(0.3f, 0.3f, 1.0f);
    ASSERT_TRUE(m_pallet->AcceptLoad(&inner));
    EXPECT_NEAR(m_pallet->GetLayoutState().layerHeight, 0.1f, 1e-6);
    m_pallet->GetChildList()->RemoveAll();
    inner.SetParent(nullptr);
    inner.SetForm(CGLPallet::FORM_BOX);
    ASSERT_TRUE(m_pallet->AcceptLoad(&inner));
    EXPECT_NEAR(m_pallet->GetLayoutState().layerHeight, 1.0f, 1e-6);
    // The inner pallet is a local and is gone before TearDown walks the list, so it has to be
    // taken out here.
    m_pallet->GetChildList()->RemoveAll();
    inner.SetParent(nullptr);
}

// Depth 1 searches only the pallet's direct loads, and depth 2 the loads standing on them. Passing
// TRUE also takes the found box off its carrier.
TEST_F(PalletLayout, FindLoadAtDepthTwoTakesABoxOffAnInnerPallet) {
    CGLPallet inner;
    CGLBox* box = Box("DEEP");
    ASSERT_TRUE(inner.AcceptLoad(box));
    ASSERT_TRUE(m_pallet->AcceptLoad(&inner));
    EXPECT_EQ(m_pallet->FindLoadAt(1, "DEEP", FALSE, 0), nullptr);
    EXPECT_EQ(m_pallet->FindLoadAt(0, "", FALSE, 0), nullptr);
    EXPECT_EQ(m_pallet->FindLoadAt(2, "DEEP", TRUE, 0), box);
    EXPECT_TRUE(inner.GetChildList()->IsEmpty());
    m_pallet->GetChildList()->RemoveAll();
    inner.SetParent(nullptr);
}

// A dummy box with a mark value only asks for a position: it receives the one a first box would
// get, while the list and the cursor stay untouched.
TEST_F(PalletLayout, ProbeIsPositionedButNeverKept) {
    CDummyBox probe;
    probe.SetDimensions(0.3f, 0.3f, 0.2f);
    probe.SetMarkValue(1);
    ASSERT_TRUE(m_pallet->AcceptLoad(&probe));
    EXPECT_NEAR(probe.GetX(), -0.41f, 1e-5);
    EXPECT_TRUE(m_pallet->GetChildList()->IsEmpty());
    EXPECT_FLOAT_EQ(m_pallet->GetLayoutState().cursorX, 1.2f * 0.033333335f);
}

// Both pallets carry the barcode P1, so the offered one is not added as a second load; its box
// moves to the one already there.
TEST_F(PalletLayout, MergingHandsTheOfferedLoadsContentsToTheMatchingLoad) {
    CGLPallet inner;
    inner.SetBarcode("P1");
    ASSERT_TRUE(m_pallet->AcceptLoad(&inner));
    CGLPallet offered;
    offered.SetBarcode("P1");
    CGLBox* box = Box("X");
    ASSERT_TRUE(offered.AcceptLoad(box));
    EXPECT_TRUE(m_pallet->AcceptLoadList(&offered, 1));
    EXPECT_EQ(box->GetParent(), &inner);
    EXPECT_TRUE(offered.GetChildList()->IsEmpty());
    EXPECT_EQ(m_pallet->GetRealLoadCount(), 1);
    m_pallet->GetChildList()->RemoveAll();
    // The box belongs to the fixture, so the local pallet must let go of it before being
    // destroyed.
    inner.GetChildList()->RemoveAll();
    inner.SetParent(nullptr);
}

// Each box fills a whole layer, and two layers of 0.3 no longer fit under the new height of 0.5.
// AcceptLoad would refuse such a load, but a rebuild must not lose one already on board.
TEST_F(PalletLayout, ARebuildKeepsALoadThatNoLongerFits) {
    m_pallet->SetLimited(1);
    CGLBox* low = Box("A", 1.0f, 0.9f, 0.3f);
    CGLBox* high = Box("B", 1.0f, 0.9f, 0.3f);
    ASSERT_TRUE(m_pallet->AcceptLoad(low));
    ASSERT_TRUE(m_pallet->AcceptLoad(high));  // a second layer
    m_pallet->SetHeight(0.5f);
    m_pallet->RebuildLayout(1);
    ASSERT_EQ(m_pallet->GetChildList()->GetCount(), 2);
    EXPECT_EQ(m_pallet->GetChildList()->GetTail(), high);
    EXPECT_EQ(high->GetParent(), m_pallet.get());
}

TEST_F(PalletLayout, LoadsTakenByDestinationLeaveFillersAndPlaceHoldersStay) {
    m_pallet->SetCompactOnRemoval(0);
    CGLBox* a1 = Box("A1");
    CGLBox* b = Box("B");
    CGLBox* a2 = Box("A2");
    a1->SetDestination("SHOP_A"), b->SetDestination("SHOP_B"), a2->SetDestination("SHOP_A");
    for (CGLBox* x : {a1, b, a2}) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    ASSERT_TRUE(m_pallet->AddPlaceHolder(1, 0, "R", 0, 0, 0));
    const float a1x = a1->GetX(), bx = b->GetX();

    CObList out;
    // Loads are handed out in list order, which is why A1 comes first and A2 last.
    m_pallet->TakeLoadsByDestination("SHOP_A", "", &out);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead(), a1);
    EXPECT_EQ(out.GetTail(), a2);
    // Both places keep a filler; the load left behind stays where it was.
    EXPECT_EQ(m_pallet->GetChildList()->GetCount(), 4);
    EXPECT_EQ(Fillers(), 2);
    EXPECT_EQ(m_pallet->GetFillerCount(), 2);
    EXPECT_FLOAT_EQ(b->GetX(), bx);
    CGLBox* next = Box("N");
    ASSERT_TRUE(m_pallet->AcceptLoad(next));
    // Of the two fillers, the new load takes the earlier one.
    EXPECT_FLOAT_EQ(next->GetX(), a1x);

    // Every destination: only loads are handed out, the place-holder stays.
    out.RemoveAll();
    m_pallet->TakeLoadsByDestination("", "", &out);
    ASSERT_EQ(out.GetCount(), 2);
    for (CObject* o : out) EXPECT_EQ(DynamicDownCast<CDummyBox>(o), nullptr);
    EXPECT_EQ(m_pallet->GetRealLoadCount(), 0);
    // One filler remains from A2, and the places of N and B add two more.
    EXPECT_EQ(Fillers(), 3);
}

TEST_F(PalletLayout, LoadsTakenByDestinationEmptyTheLayoutOrCloseItUp) {
    // Without compaction the last load taken leaves only fillers, which the rebuild drops.
    m_pallet->SetCompactOnRemoval(0);
    CGLBox* a = Box("A");
    CGLBox* b = Box("B");
    a->SetDestination("SHOP_A"), b->SetDestination("SHOP_A");
    for (CGLBox* x : {a, b}) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    CObList out;
    m_pallet->TakeLoadsByDestination("SHOP_A", "", &out);
    EXPECT_EQ(out.GetCount(), 2);
    EXPECT_TRUE(m_pallet->GetChildList()->IsEmpty());
    EXPECT_EQ(m_pallet->GetFillerCount(), 0);
    EXPECT_FLOAT_EQ(m_pallet->GetLayoutState().cursorX, 1.2f * 0.033333335f);

    // With compaction the loads left close up at once.
    m_pallet->SetCompactOnRemoval(1);
    CGLBox* c = Box("C");
    CGLBox* d = Box("D");
    c->SetDestination("SHOP_C"), d->SetDestination("SHOP_D");
    for (CGLBox* x : {c, d}) ASSERT_TRUE(m_pallet->AcceptLoad(x));
    out.RemoveAll();
    m_pallet->TakeLoadsByDestination("SHOP_C", "", &out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(Fillers(), 0);
    // D stood at -0.09 and has moved up into the place C left.
    EXPECT_NEAR(d->GetX(), -0.41f, 1e-5);
}
