// The product master: both layouts of the product file, the pallet defaults line, default box
// sizes and colours, and the placeholder boxes it makes for a quantity.
#include "PradolDocFixture.h"
#include "core/CollectionRoutines.h"
#include "custom/pradol/PradolDummyBox.h"

namespace {

class ProductMasterTest : public PradolDocFixture {
protected:
    CPradolProductMaster& master = thePradolProductMaster;
    int Read(const std::string& text) { return master.ReadFile(nullptr, WriteShiftJis("products.txt", text).c_str()); }
};

TEST_F(ProductMasterTest, BothLayoutsWithTheirDefaults) {
    ASSERT_EQ(Read("// products\r\n"
                   "A1\tName\t30\t10\t0\r\n"
                   "B1234567\tN\t4\t6\t0.4\t0.2\t0.3\r\n"
                   "//Ver.2\r\n"
                   "ABCD567\tN\t4\t2\t6\t0.4\t0.2\t0.3\r\n"
                   "C1  \tN\t4\t2\t6\t0.5\t0\t0.25\t0.1\t0.2\t0.3\t2\r\n"),
              1);
    ASSERT_EQ(master.GetProductCount(), 4);

    const CPradolProduct* a1 = master.FindProduct("A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->m_strName, CString("Name"));
    EXPECT_EQ(a1->m_nPerPallet, 30);
    EXPECT_EQ(a1->m_nPerCase, 10);
    EXPECT_EQ(a1->m_nPerCage, 0);
    EXPECT_FLOAT_EQ(a1->m_fLength, 0.3f);
    EXPECT_FLOAT_EQ(a1->m_fWidth, 0.3f);
    EXPECT_FLOAT_EQ(a1->m_fHeight, 0.36f);
    EXPECT_FLOAT_EQ(a1->m_fRed, 0.8f);
    EXPECT_FLOAT_EQ(a1->m_fGreen, 0.8f);
    EXPECT_FLOAT_EQ(a1->m_fBlue, 0.8f);
    EXPECT_EQ(a1->m_nPalletForm, -1);

    // Version 1 before the comment: column 4 is the per-case count, 5 to 7 the box size.
    const CPradolProduct* b = master.FindProduct("B1234567");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nPerCase, 6);
    EXPECT_EQ(b->m_nPerCage, 0);
    EXPECT_FLOAT_EQ(b->m_fLength, 0.4f);
    EXPECT_FLOAT_EQ(b->m_fHeight, 0.2f);
    EXPECT_FLOAT_EQ(b->m_fWidth, 0.3f);
    EXPECT_FLOAT_EQ(b->m_fRed, 0.4f);  // characters 5 to 7: "456"
    EXPECT_FLOAT_EQ(b->m_fBlue, 0.6f);

    const CPradolProduct* v2 = master.FindProduct("ABCD567");
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->m_nPerPallet, 4);
    EXPECT_EQ(v2->m_nPerCage, 2);
    EXPECT_EQ(v2->m_nPerCase, 6);
    EXPECT_FLOAT_EQ(v2->m_fLength, 0.4f);
    EXPECT_FLOAT_EQ(v2->m_fHeight, 0.2f);
    EXPECT_FLOAT_EQ(v2->m_fWidth, 0.3f);
    EXPECT_FLOAT_EQ(v2->m_fRed, 0.5f);
    EXPECT_FLOAT_EQ(v2->m_fGreen, 0.6f);
    EXPECT_FLOAT_EQ(v2->m_fBlue, 0.7f);

    // Column 1 loses its trailing blanks; a given height of 0 stays; colour and form as written.
    const CPradolProduct* c = master.FindProduct("C1");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->m_fHeight, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fWidth, 0.25f);
    EXPECT_FLOAT_EQ(c->m_fGreen, 0.2f);
    EXPECT_EQ(c->m_nPalletForm, 2);
    EXPECT_EQ(master.FindProduct("C1  "), nullptr);
    EXPECT_EQ(master.FindProduct("a1"), nullptr) << "codes are case-sensitive";
}

TEST_F(ProductMasterTest, DefaultsLineRepeatedCodesEmptyLinesAndShiftJisNames) {
    ASSERT_EQ(Read("//Ver.2\n"
                   "PALLET\t\t\t\t\t\t\t\t\t\t\t7\n"
                   "X1\t旧\t1\t1\t1\n"
                   "X1\t製品\t8\t1\t5\t0\t\t\t\t\t\t9\n"
                   "\n"),
              1);
    EXPECT_FLOAT_EQ(master.GetPalletLength(), -1.0f);
    EXPECT_FLOAT_EQ(master.GetPalletRed(), -1.0f);
    EXPECT_EQ(master.GetDefaultPalletForm(), 3);
    EXPECT_EQ(master.FindProduct("PALLET"), nullptr);

    const CPradolProduct* x1 = master.FindProduct("X1");
    ASSERT_NE(x1, nullptr);
    EXPECT_EQ(x1->m_strName, CString("製品")) << "the second line wins";
    EXPECT_EQ(x1->m_nPerPallet, 8);
    EXPECT_FLOAT_EQ(x1->m_fHeight, 1.2f / (9.0f * 0.11111111f)) << "at least nine boxes a pallet";
    EXPECT_EQ(x1->m_nPalletForm, -1) << "a form outside 0..3 is none";

    const CPradolProduct* empty = master.FindProduct("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_nPerPallet, 0);
    EXPECT_EQ(empty->m_nPerCage, 0);
    EXPECT_EQ(empty->m_nPerCase, 0);

    // A full defaults line sets the pallet; the form stays between reads, size and colour do not.
    ASSERT_EQ(Read("PALLET\t\t\t\t1.1\t0.15\t1.0\t0.1\t0.2\t0.3\t1\n"), 1);
    EXPECT_FLOAT_EQ(master.GetPalletLength(), 1.1f);
    EXPECT_FLOAT_EQ(master.GetPalletHeight(), 0.15f);
    EXPECT_FLOAT_EQ(master.GetPalletWidth(), 1.0f);
    EXPECT_FLOAT_EQ(master.GetPalletBlue(), 0.3f);
    EXPECT_EQ(master.GetDefaultPalletForm(), 1);
    ASSERT_EQ(Read("// nothing\n"), 1);
    EXPECT_EQ(master.GetProductCount(), 0);
    EXPECT_FLOAT_EQ(master.GetPalletLength(), -1.0f);
    EXPECT_EQ(master.GetDefaultPalletForm(), 1);

    // A missing file: FALSE and nothing left.
    ASSERT_EQ(Read("Z1\tN\t1\t1\n"), 1);
    EXPECT_EQ(master.ReadFile(nullptr, m_scratch.file("missing.txt").c_str()), 0);
    EXPECT_EQ(master.GetProductCount(), 0);
}

TEST_F(ProductMasterTest, MakeBoxesCutsTheQuantityIntoCases) {
    ASSERT_EQ(Read("//Ver.2\nP1234567\tGoods\t40\t3\t12\t0.5\t0.25\t0.4\nZERO\tNone\t4\t1\t0\n"), 1);
    struct Case {
        int quantity;
        std::vector<int> counts;
    };
    for (const Case& c : {Case{25, {12, 12, 1}}, Case{24, {12, 12}}, Case{0, {}}, Case{-3, {}}}) {
        SCOPED_TRACE(c.quantity);
        CObList boxes;
        EXPECT_EQ(master.CreateBoxes(&m_doc, "P1234567", c.quantity, boxes), int(c.counts.size()));
        ASSERT_EQ(boxes.GetCount(), int(c.counts.size()));
        size_t i = 0;
        for (CObject* o : boxes) {
            auto* box = DynamicDownCast<CPradolDummyBox>(o);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetName(), CString("BOX2_"));
            EXPECT_EQ(box->GetCount(), c.counts[i++]);
            EXPECT_EQ(box->GetCode(), CString("P1234567"));
            EXPECT_EQ(box->GetProductName(), CString("Goods"));
            EXPECT_EQ(box->GetPerPallet(), 40);
            EXPECT_EQ(box->GetPerCase(), 12);
            EXPECT_EQ(box->GetPerCage(), 1);
            EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
            EXPECT_FLOAT_EQ(box->GetHeight(), 0.25f);
            EXPECT_FLOAT_EQ(box->GetWidth(), 0.4f);
            EXPECT_FLOAT_EQ(box->GetRed(), 0.4f);
            EXPECT_FLOAT_EQ(box->GetBlue(), 0.6f);
        }
        DeleteListObjects(boxes);
    }
    CObList boxes;
    EXPECT_EQ(master.CreateBoxes(&m_doc, "UNKNOWN_CODE", 5, boxes), 0);
    EXPECT_TRUE(boxes.IsEmpty());

    // No pieces per case: handled as an unknown product, with one error naming it.
    EXPECT_EQ(master.CreateBoxes(&m_doc, "ZERO", 5, boxes), 0);
    EXPECT_TRUE(boxes.IsEmpty());
    EXPECT_EQ(CountLogged("ZERO"), 1);
}

}  // namespace
