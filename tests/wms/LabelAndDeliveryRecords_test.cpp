// The label records of a home and of a product and the delivery record: deep copies and their archive forms
// (written as the host program writes them; older delivery records read without their late texts).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fw/Archive.h"
#include "wms/DeliveryInfo.h"
#include "wms/LabelInfoOfOneHome.h"
#include "wms/LabelInfoOfOneLabel.h"
#include "wms/LabelInfoOfOneProduct.h"
#include "wms/RecordBytes.h"

namespace {

// Checks label and delivery records in two ways: a copy is compared with its original and then
// changed or destroyed, and a record is stored and compared with bytes built by hand or read back
// from them. The label records nest, a home holding products and a product holding labels, each
// list keeping pointers to objects its holder must free. LabelAt fetches a product's label by
// index from 0 and gives null past the end, so a test can assert on it before use.
CLabelInfoOfOneLabel* LabelAt(CLabelInfoOfOneProduct& product, int index) {
    POSITION p = product.m_labels.FindIndex(index);
    return p ? static_cast<CLabelInfoOfOneLabel*>(product.m_labels.GetAt(p)) : nullptr;
}

}  // namespace

TEST(LabelRecords, AProductCopyOwnsNewLabelsOfTheSameValues) {
    CLabelInfoOfOneProduct product;
    product.m_strProductInfo = "P1";
    // The count is a value of its own: adding two labels below leaves it at 3.
    product.m_nCount = 3;
    product.AddLabel("S1", "BOX", 2);
    product.AddLabel("S2", "CASE", 1);

    auto copy = std::make_unique<CLabelInfoOfOneProduct>(product);
    EXPECT_EQ(copy->m_strProductInfo, "P1");
    EXPECT_EQ(copy->m_nCount, 3);
    ASSERT_EQ(copy->m_labels.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CLabelInfoOfOneLabel* original = LabelAt(product, i);
        CLabelInfoOfOneLabel* copied = LabelAt(*copy, i);
        ASSERT_NE(copied, nullptr);
        // Different pointers matter because each product deletes its own labels; a shared label
        // would be deleted twice.
        EXPECT_NE(copied, original);
        EXPECT_EQ(copied->m_strShippingNo, original->m_strShippingNo);
        EXPECT_EQ(copied->m_strCartonType, original->m_strCartonType);
        EXPECT_EQ(copied->m_nCount, original->m_nCount);
    }
    // A unique_ptr lets the copy be destroyed in the middle of the test, so that the original can
    // be read afterwards.
    copy.reset();  // the copy's labels go with it; the original's stay
    EXPECT_EQ(LabelAt(product, 1)->m_strShippingNo, "S2");
}

TEST(LabelRecords, ALabelAndAProductAreWrittenWithTheirVersionAndReadBackIgnoringIt) {
    CLabelInfoOfOneLabel label("S1", "BOX", 2);
    CLabelInfoOfOneLabel copy(label);
    // The layout is version, shipping number, carton type, count. Storing the copy instead of the
    // label checks the copy constructor as well.
    EXPECT_EQ(Store(copy), Bytes().Int(1).Text("S1").Text("BOX").Int(2).data);
    CLabelInfoOfOneLabel back;
    // The 7 is a version the label does not write itself. It is read past without changing how the
    // rest is read, and the object stays at version 1.
    const std::vector<uint8_t> stored = Bytes().Int(7).Text("S9").Text("PACK").Int(5).data;
    CArchive in(stored);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.m_strShippingNo, "S9");
    EXPECT_EQ(back.m_strCartonType, "PACK");
    EXPECT_EQ(back.m_nCount, 5);
    EXPECT_EQ(back.m_nVersion, 1);

    CLabelInfoOfOneProduct product;
    product.m_strProductInfo = "P1";
    product.m_nCount = 3;
    product.AddLabel("S1", "BOX", 2);
    product.AddLabel("S2", "CASE", 1);
    const std::vector<uint8_t> bytes = Store(product);
    CLabelInfoOfOneProduct read;
    CArchive in2(bytes);
    read.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_EQ(read.m_strProductInfo, "P1");
    EXPECT_EQ(read.m_nCount, 3);
    ASSERT_EQ(read.m_labels.GetCount(), 2);
    EXPECT_EQ(LabelAt(read, 1)->m_strCartonType, "CASE");
    // Storing again and comparing all the bytes also covers the values not checked one by one.
    EXPECT_EQ(Store(read), bytes);
}

TEST(LabelRecords, AHomeCopiesItsProductsDeeplyAndReadsBackWhatItWrote) {
    CLabelInfoOfOneHome home;
    home.m_strHomeNo = "07";
    std::vector<uint8_t> alone = Bytes().Int(1).Text("07").data;
    // An empty list is stored as its 16-bit count alone, two zero bytes.
    alone.insert(alone.end(), {0, 0});  // no products
    EXPECT_EQ(Store(home), alone);
    for (const char* info : {"P1", "P2"}) {
        auto* product = new CLabelInfoOfOneProduct;
        product->m_strProductInfo = info;
        product->AddLabel("S1", "BOX", 2);
        // The home takes over the product, so the test does not delete it.
        home.AddProduct(product);
    }

    auto copy = std::make_unique<CLabelInfoOfOneHome>(home);
    EXPECT_EQ(copy->m_strHomeNo, "07");
    ASSERT_EQ(copy->m_products.GetCount(), 2);
    auto* copied = static_cast<CLabelInfoOfOneProduct*>(copy->m_products.GetHead());
    auto* original = static_cast<CLabelInfoOfOneProduct*>(home.m_products.GetHead());
    EXPECT_NE(copied, original);
    // The copy is deep on both levels: the labels inside the copied product are new objects too.
    EXPECT_NE(copied->m_labels.GetHead(), original->m_labels.GetHead());
    copied->m_strProductInfo = "CHANGED";
    EXPECT_EQ(original->m_strProductInfo, "P1");
    copy.reset();  // the copy's products go with it; the original's stay
    EXPECT_EQ(static_cast<CLabelInfoOfOneProduct*>(home.m_products.GetTail())->m_strProductInfo, "P2");

    const std::vector<uint8_t> bytes = Store(home);
    CLabelInfoOfOneHome read;
    // A product is put in beforehand to show that reading clears the list first. If it only
    // appended, the count below would be 3 instead of 2.
    read.AddProduct(new CLabelInfoOfOneProduct);  // replaced by what is read
    CArchive in(bytes);
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.m_strHomeNo, "07");
    ASSERT_EQ(read.m_products.GetCount(), 2);
    EXPECT_EQ(LabelAt(*static_cast<CLabelInfoOfOneProduct*>(read.m_products.GetTail()), 0)->m_strShippingNo, "S1");
    EXPECT_EQ(Store(read), bytes);
}

TEST(DeliveryRecord, ACopyHasEveryValueAndTheRecordReadsEachFormatVersion) {
    CDeliveryInfo record;
    record.m_strTextA = "A";
    record.m_strTextB = "B";
    record.m_nValueC = 3;
    record.m_nValueD = 4;
    record.m_nValueE = 5;
    record.m_strTextF = "F";
    record.m_strTextG = "G";
    record.m_strTextH = "H";
    record.m_strTextI = "I";
    record.m_strTextJ = "J";
    record.m_strTextK = "K";
    record.m_strTextL = "L";
    record.m_nVersion = 1;
    CDeliveryInfo copy(record);
    // The version is the one value not taken from the source: the record was set to 1, yet its
    // copy has the current version 3 and is stored in the full form.
    EXPECT_EQ(copy.m_nVersion, 3);
    // The order of the fields is part of the format: version, two texts, three integers, then
    // seven texts. Moving one would make stored records unreadable.
    const auto full = Bytes()
                          .Int(3)
                          .Text("A")
                          .Text("B")
                          .Int(3)
                          .Int(4)
                          .Int(5)
                          .Text("F")
                          .Text("G")
                          .Text("H")
                          .Text("I")
                          .Text("J")
                          .Text("K")
                          .Text("L")
                          .data;
    EXPECT_EQ(Store(copy), full);

    struct Case {
        int version;
        const char* i;  // what text I and L hold after reading into a record whose texts are "old"
        const char* l;
    };
    for (const Case& c : {Case{1, "old", "old"}, Case{2, "i", "old"}, Case{3, "i", "l"}}) {
        SCOPED_TRACE(c.version);
        Bytes stored;
        stored.Int(c.version).Text("a").Text("b").Int(7).Int(8).Int(9).Text("f").Text("g").Text("h");
        if (c.version >= 2) stored.Text("i").Text("j").Text("k");
        if (c.version >= 3) stored.Text("l");
        CDeliveryInfo back;
        // The texts are filled first to show that reading leaves alone what an older version lacks
        // instead of emptying it. A record used again for reading would keep its earlier late
        // texts.
        back.m_strTextI = back.m_strTextL = "old";
        CArchive in(stored.data);
        back.Serialize(in);
        // Reaching the end exactly shows that each version reads just its own fields; one text too
        // many would run past the stored bytes.
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(back.m_strTextA, "a");
        EXPECT_EQ(back.m_nValueE, 9);
        EXPECT_EQ(back.m_strTextH, "h");
        EXPECT_EQ(back.m_strTextI, c.i);
        EXPECT_EQ(back.m_strTextL, c.l);
    }
}
