// Product records and the product master's look-up that sizes and colours a load by product and
// pack unit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "wms/MissingProductInfo.h"
#include "wms/ProductLabel.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// Gives each pack unit its own size, red value and count, so a mixed-up unit index shows in the
// results. With scale 1, unit 1 measures 2 x 3 x 4 and has red 0.2 and count 11. The record is
// allocated with new and belongs to the caller until a product master accepts it.
CProductMaster* MakeProduct(float scale) {
    auto* p = new CProductMaster;
    for (int u = 0; u < 3; ++u) {
        p->SetUnitDimensions(u, scale * (u + 1), scale * (u + 2), scale * (u + 3));
        p->SetUnitColor(u, 0.1f * float(u + 1), 0.2f, 0.3f);
        p->SetUnitCount(u, 10 * u + 1);
    }
    p->SetCategory("tea");
    return p;
}

} // namespace

TEST(ProductMaster, ANewRecordIsWhiteOnePieceAndRoundTripsWithoutUnitFlags) {
    CProductMaster fresh;
    float r, g, b;
    // White is 1.0 in each channel; these add up to 3.0 without rounding, so the exact comparison
    // holds.
    fresh.GetUnitColor(2, r, g, b);
    EXPECT_EQ(r + g + b, 3.0f);
    EXPECT_EQ(fresh.GetUnitCount(1), 1);
    EXPECT_FALSE(fresh.HasUnits());

    CProductMaster* product = MakeProduct(0.1f);
    EXPECT_TRUE(product->HasUnits());
    CArchive out;
    product->Serialize(out);
    CArchive in(out.GetBuffer());
    CProductMaster back;
    back.Serialize(in);
    float l, w, h;
    back.GetUnitSize(2, l, w, h);
    // Unit 2 at scale 0.1 is 0.1 * 3 long and 0.1 * 5 high. The products carry rounding, hence the
    // tolerant comparison.
    EXPECT_FLOAT_EQ(l, 0.3f);
    EXPECT_FLOAT_EQ(h, 0.5f);
    EXPECT_EQ(back.GetUnitCount(2), 21);
    EXPECT_EQ(back.GetCategory(), "tea");
    // The sizes and counts came back, yet the record reports no units: that state is not part of
    // the archive, so a loaded record cannot be told from a fresh one by HasUnits.
    EXPECT_FALSE(back.HasUnits());
    // Version, then per unit 13 four-byte values and the category (1 length byte + 3 bytes).
    EXPECT_EQ(out.GetBuffer().size(), 4u + 3u * (13u * 4u + 4u));
    delete product;
}

TEST(ProductMasterDB, AppliesTheUnitsColourAndSizeOrLeavesTheLoadAlone) {
    CProductMasterDB db;
    CGLElement load;
    load.SetDimensions(9, 9, 9);
    EXPECT_EQ(db.ApplyUnitAppearance("P1", 0, &load), 0);  // nothing held at all
    ASSERT_TRUE(db.AddProductMaster("P1", MakeProduct(1.0f)));
    CProductMaster* second = MakeProduct(2.0f);
    EXPECT_FALSE(db.AddProductMaster("P1", second));  // refused: the record stays the caller's
    delete second;

    // An empty code and an unknown one both return 0, and the load keeps its 9 x 9 x 9.
    EXPECT_EQ(db.ApplyUnitAppearance("", 1, &load), 0);
    EXPECT_EQ(db.ApplyUnitAppearance("P9", 1, &load), 0);
    EXPECT_EQ(load.GetLength(), 9.0f);

    ASSERT_EQ(db.ApplyUnitAppearance("P1", 1, &load), 1);
    // Unit 1 of the first record, at scale 1, gives 2 x 3 x 4. Had the refused record replaced it,
    // the length would be 4.
    EXPECT_EQ(load.GetLength(), 2.0f);
    EXPECT_EQ(load.GetWidth(), 3.0f);
    EXPECT_EQ(load.GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(load.GetColor1Red(), 0.2f);
    EXPECT_FLOAT_EQ(load.GetColor1Blue(), 0.3f);
}

TEST(ProductMasterDB, TheFirstSizeEntryIsTheLoosePieceSize) {
    CProductMasterDB db;
    // Negative start values cannot be mistaken for a size, so they reveal a write to the outputs
    // by a failed look-up.
    float l = -1, w = -1, h = -1;
    EXPECT_FALSE(db.GetFirstSize("P1", l, w, h));
    auto* product = new CProductMaster;
    // Units 0 and 2 differ in every dimension, so the result shows which entry was taken.
    product->SetUnitDimensions(0, 0.1f, 0.2f, 0.3f);
    product->SetUnitDimensions(2, 1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(db.AddProductMaster("P1", product));
    EXPECT_FALSE(db.GetFirstSize("P9", l, w, h));
    EXPECT_EQ(l, -1.0f);  // a product without a record leaves the outputs alone
    ASSERT_TRUE(db.GetFirstSize("P1", l, w, h));
    EXPECT_FLOAT_EQ(l, 0.1f);
    EXPECT_FLOAT_EQ(w, 0.2f);
    EXPECT_FLOAT_EQ(h, 0.3f);
}

TEST(ProductLabel, SixTextsAndTheDetailsTravelTextsSevenAndEightDoNot) {
    CProductLabel label;
    // Pointers to the members let one loop fill them with t1 to t8.
    CString* texts[] = {&label.m_strText1, &label.m_strText2, &label.m_strText3, &label.m_strText4,
                        &label.m_strText5, &label.m_strText6, &label.m_strText7, &label.m_strText8};
    for (int i = 0; i < 8; ++i) *texts[i] = CString("t") + char('1' + i);
    // Any record with its class stands for a detail record here.
    for (int i = 1; i <= 2; ++i) {
        auto* detail = new CMissingProductInfo;
        detail->m_strProductCode = CString("P") + char('0' + i);
        detail->m_nQuantity = 5 + i;
        label.m_details.AddTail(detail);
    }
    CArchive out;
    // WriteObject stores the class along with the data, which ReadObject needs to create the
    // object itself. The new object belongs to the reader, here the unique_ptr.
    out.WriteObject(&label);
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CProductLabel)));
    auto* back = DynamicDownCast<CProductLabel>(read.get());
    ASSERT_NE(back, nullptr);
    const std::vector<CString> got = {back->m_strText1, back->m_strText2, back->m_strText3, back->m_strText4,
                                      back->m_strText5, back->m_strText6, back->m_strText7, back->m_strText8};
    // The last two held t7 and t8 when written, so their empty values show that they were left
    // out.
    EXPECT_EQ(got, (std::vector<CString>{"t1", "t2", "t3", "t4", "t5", "t6", "", ""}));
    ASSERT_EQ(back->m_details.GetCount(), 2);
    auto* second = DynamicDownCast<CMissingProductInfo>(back->m_details.GetTail());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_strProductCode, "P2");
    EXPECT_EQ(second->m_nQuantity, 7);
}
