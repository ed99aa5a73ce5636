// The records of what a pallet carries: the link of a pallet to the product amounts of its cartons,
// and the six-text pallet record with its archive form.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/loads/pallets/PalletInfo.h"
#include "devices/loads/pallets/PalletProductsLinkInfo.h"
#include "fw/Archive.h"
#include "wms/ProductAmountInfo.h"

// Checks two pallet records: one ties a pallet ID to a growing list of product amounts, the other
// holds six separate texts. The first lives in memory only, since serializing it writes no bytes
// even when it is filled. The second is written as an object, read back through a second archive
// on the same bytes, and must return as its own class with its texts in place.
TEST(PalletLinkRecords, AmountsAreKeptOnePerCartonInOrderAndNothingIsStored) {
    CPalletProductsLinkInfo link;
    EXPECT_TRUE(link.m_strPalletID.IsEmpty());
    EXPECT_TRUE(link.m_strText2.IsEmpty());
    EXPECT_TRUE(link.m_listProductAmounts.IsEmpty());
    link.m_strPalletID = "PAL1";
    link.AddProductAmount("A", 2);
    link.AddProductAmount("B", 1);
    link.AddProductAmount("A", 3);  // the same code again: not summed
    std::vector<std::string> amounts;
    for (CObject* o : link.m_listProductAmounts) {
        // The list holds plain CObject pointers, so each entry's class is checked before its code
        // and amount are read.
        auto* amount = DynamicDownCast<CProductAmountInfo>(o);
        ASSERT_NE(amount, nullptr);
        amounts.push_back(amount->m_strProductCode.str() + "=" + std::to_string(amount->m_nAmount));
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"A=2", "B=1", "A=3"}));

    CArchive out;
    link.Serialize(out);
    EXPECT_TRUE(out.GetBuffer().empty());
}

TEST(PalletLinkRecords, APalletRecordKeepsItsSixTextsInOrderThroughTheArchive) {
    CPalletInfo record;
    for (CString* t : {&record.m_strText1, &record.m_strText2, &record.m_strText3, &record.m_strText4,
                       &record.m_strText5, &record.m_strText6})
        EXPECT_TRUE(t->IsEmpty());
    record.m_strText1 = "one";
    record.m_strText3 = "three";
    // Texts 2, 4 and 5 stay empty, so a value that slipped into a neighbouring field would show.
    record.m_strText6 = "six";
    CArchive out;
    out.WriteObject(&record);
    CArchive in(out.GetBuffer());
    std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CPalletInfo)));
    auto* back = DynamicDownCast<CPalletInfo>(read.get());
    ASSERT_NE(back, nullptr);
    // Reading must use up the whole buffer; a text written but not read would leave bytes behind.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back->m_strText1, "one");
    EXPECT_EQ(back->m_strText2, "");
    EXPECT_EQ(back->m_strText3, "three");
    EXPECT_EQ(back->m_strText6, "six");
}
