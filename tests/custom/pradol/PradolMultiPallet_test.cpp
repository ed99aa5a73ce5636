// The multi-product pallet: one record per product, the merge of partial cases, handing out cases
// and pieces, and its record.
#include <memory>
#include <string>

#include "PradolDocFixture.h"
#include "custom/pradol/PradolDummyBox.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolStock.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Builds a box of count pieces with a pack size of perCase, so it is a partial case whenever count
// is below perCase. The tests hand the bare pointer straight to AddBox and don't use it again,
// since a merge can leave fewer boxes than were added.
CPradolDummyBox* Case(const char* code, int count, int perCase = 12) {
    auto* box = new CPradolDummyBox(0, 0, 0, "BOX2_", 0.3f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f);
    box->SetCode(code);
    box->SetCount(count);
    box->SetPerCase(perCase);
    box->SetPerPallet(3);
    return box;
}

// Gives the pieces of each box in list order, so a check on it covers how the pieces are split
// over boxes and not just their total. The cast is unchecked and relies on the list holding
// nothing but CPradolDummyBox.
std::vector<int> Counts(CPradolPallet& pallet) {
    std::vector<int> counts;
    for (CObject* o : pallet.GetBoxList()) counts.push_back(static_cast<CPradolDummyBox*>(o)->GetCount());
    return counts;
}

class PradolMultiPalletTest : public PradolDocFixture {
protected:
    CPradolMultiPallet* NewPallet(const char* name) {
        return Add(new CPradolMultiPallet(0, 0, 0, name, 0, &m_doc, nullptr), name);
    }
};

TEST_F(PradolMultiPalletTest, PartialCasesMergeSoEachProductHasOneAtMost) {
    CPradolMultiPallet* pallet = NewPallet("M1");
    ASSERT_EQ(pallet->AddBox(Case("P", 10)), 1);
    EXPECT_EQ(pallet->GetNumberOfObject("P"), 10);
    // 10 + 4 = 14 pieces at 12 per case: the first box is filled up to 12 and the remaining 2 form
    // the one partial case.
    ASSERT_EQ(pallet->AddBox(Case("P", 4)), 1);
    EXPECT_EQ(Counts(*pallet), (std::vector<int>{12, 2}));
    EXPECT_EQ(pallet->GetNumberOfObject("P"), 14);
    EXPECT_EQ(pallet->GetCount(), 14);

    CPradolMultiPallet* other = NewPallet("M2");
    other->AddBox(Case("P", 10));
    // 10 + 2 fills the case exactly, and no box of 0 pieces may be left behind it.
    ASSERT_EQ(other->AddBox(Case("P", 2)), 1);
    EXPECT_EQ(Counts(*other), (std::vector<int>{12}));
    EXPECT_EQ(other->GetNumberOfObject("P"), 12);
    other->AddBox(Case("Q", 5, 6));
    EXPECT_EQ(other->GetNumberOfObject("Q"), 5);
    EXPECT_EQ(other->GetGoodsPerCase("Q"), 6);
    // An unknown product counts as -1, which keeps it apart from a known product with 0 pieces
    // left; its pack size is plain 0.
    EXPECT_EQ(other->GetNumberOfObject("NONE"), -1);
    EXPECT_EQ(other->GetGoodsPerCase("NONE"), 0);
}

TEST_F(PradolMultiPalletTest, TransferProductMovesCasesThenPieces) {
    CPradolMultiPallet* pallet = NewPallet("M1");
    for (int i = 0; i < 3; ++i) pallet->AddBox(Case("P", 12));
    CPradolPallet* target = Add(new CPradolPallet(0, 0, 0, "T", 0, &m_doc, nullptr), "T");
    // 30 of the 36 pieces are two whole cases (24) plus 6 pieces out of the third, which ends up
    // split 6 and 6 between the two pallets.
    EXPECT_EQ(pallet->TransferProduct(target, 30, "P"), 30);
    EXPECT_EQ(Counts(*target), (std::vector<int>{12, 12, 6}));
    EXPECT_EQ(Counts(*pallet), (std::vector<int>{6}));
    EXPECT_EQ(pallet->GetNumberOfObject("P"), 6);
    EXPECT_EQ(pallet->TransferProduct(target, 5, "NONE"), 0);

    // A product of no pack size (a box taken in as one piece) moves pieces only.
    CPradolMultiPallet* loose = NewPallet("M2");
    // With a pack size of 0 the amount can't be divided into cases, so the 2 asked for must go
    // over as single pieces, leaving 1 of the 3.
    for (int i = 0; i < 3; ++i) loose->AddBox(Case("U", 1, 0));
    CPradolPallet* second = Add(new CPradolPallet(0, 0, 0, "T2", 0, &m_doc, nullptr), "T2");
    EXPECT_EQ(loose->TransferProduct(second, 2, "U"), 2);
    EXPECT_EQ(second->GetCount(), 2);
    EXPECT_EQ(loose->GetCount(), 1);
}

// The stock form decides, not the form the stock element is drawn in (set here to the other
// choice each time).
TEST_F(PradolMultiPalletTest, EmptyRecordsStayOnlyOnAFloorStorageStock) {
    const struct {
        int stockForm;
        bool kept;
    } cases[] = {{1, true}, {3, true}, {0, false}, {2, false}, {4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stockForm);
        const std::string tag = std::to_string(c.stockForm);
        auto* stock = Add(new CPradolStock, ("STOCK" + tag).c_str());
        stock->SetStockForm(c.stockForm);
        stock->SetForm(c.kept ? 0 : 1);
        CPradolMultiPallet* pallet = NewPallet(("M" + tag).c_str());
        // The parent is the pallet's link to the stock and its form, so it has to be set before
        // the cases are taken.
        pallet->SetParent(stock);
        pallet->AddBox(Case("P", 12));
        CPradolPallet* target = Add(new CPradolPallet(0, 0, 0, ("T" + tag).c_str(), 0, &m_doc, nullptr), ("T" + tag).c_str());
        // The amount asked for is in cases but the result is in pieces: 1 case gives 12.
        EXPECT_EQ(pallet->TakeCases(target, 1, "P"), 12);
        // A kept record answers 0 and a dropped one -1, the same as a product never stored.
        EXPECT_EQ(pallet->GetNumberOfObject("P"), c.kept ? 0 : -1);
        pallet->SetParent(nullptr);
    }
}

TEST_F(PradolMultiPalletTest, RecordAndSheetKeepThePalletCodeAndProducts) {
    CPradolMultiPallet* pallet = NewPallet("M1");
    pallet->SetPalletCode("PC1");
    pallet->AddBox(Case("P", 12));
    pallet->AddBox(Case("Q", 3, 6));
    CArchive out;
    pallet->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CPradolMultiPallet back;
    CArchive in(bytes);
    back.Serialize(in);
    // Reading must use up exactly what was written; writing the copy again then shows that no
    // recorded value was lost or changed.
    EXPECT_TRUE(in.IsAtEnd());
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);
    EXPECT_EQ(back.GetCount(), 15);
    EXPECT_EQ(back.GetMultiPalletCode(), CString("PC1"));
    EXPECT_EQ(back.GetNumberOfObject("Q"), 3);

    ASSERT_EQ(pallet->EditProperties(), 1);
    EXPECT_EQ(pallet->GetPropertySheet()->GetTitle(), "Multi Pallet Parameters");
    pallet->DestroyProperties();
}

}  // namespace
