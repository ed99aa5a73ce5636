// The customer's carton: its model record, creation by the document, copy, batch number and its
// property sheet.
#include "PradolDocFixture.h"
#include "custom/pradol/PradolBox.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Builds cartons with fixed measures and colours, so the tests can check them after a reopen or a
// copy.
class PradolBoxTest : public PradolDocFixture {
protected:
    CPradolBox* AddBox(const char* name) {
        // Of these values the tests read back 0.4 as the length, 0.2 as the height, the last 0.3
        // as the blue part of the colour and "BC" as the barcode.
        auto* box = new CPradolBox(1.0f, 0.0f, 2.0f, name, "BC", 0, 0.4f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, nullptr);
        // The document takes the carton under the same name; the tests look it up again by that
        // name and do not delete it.
        return Add(box, name);
    }
};

TEST_F(PradolBoxTest, AnUnstampedCartonWritesTheVersionOneRecordAndReadsItBack) {
    // Per-case count, batch and order texts are left untouched, and that is what keeps the record
    // at version 1.
    CPradolBox* box = AddBox("BOX2_00001");
    box->SetCode("P1");
    box->SetProductName("製品");
    box->SetCount(7);
    box->SetPerPallet(40);
    box->SetPerCage(5);

    // The element record, then the box's own fields: no CGLBox part in between.
    CArchive out;
    box->Serialize(out);
    CArchive expected;
    box->CGLElement::Serialize(expected);
    // Version 1, then code, product name, count 7, per pallet 40 and per cage 5, in that order.
    expected << int32_t(1) << CString("P1") << CString("製品") << int32_t(7) << int32_t(40) << int32_t(5);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(m_doc.SaveToBytes()));
    auto* back = DynamicDownCast<CPradolBox>(other.FindElementByName("BOX2_00001"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCode(), CString("P1"));
    EXPECT_EQ(back->GetProductName(), CString("製品"));
    EXPECT_EQ(back->GetCount(), 7);
    EXPECT_EQ(back->GetPerPallet(), 40);
    EXPECT_EQ(back->GetPerCage(), 5);
    // Neither value is part of a version 1 record, so the reopened carton shows the defaults: 1
    // per case and batch UNKNOWN.
    EXPECT_EQ(back->GetPerCase(), 1);
    EXPECT_EQ(back->GetBatchText(), CString("UNKNOWN"));
    EXPECT_FLOAT_EQ(back->GetLength(), 0.4f);
    EXPECT_EQ(back->GetBarcode(), CString("BC"));
}

TEST_F(PradolBoxTest, AVersionOneRecordWithFieldsAfterItLeavesThemToTheNextObject) {
    // A record as the earlier program writes it, followed by other data: the reader stops after
    // per-cage, whatever the record's owner held in memory.
    CPradolBox source(0, 0, 0, "BOX2_00002", "BC", 0, 0.4f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, nullptr);
    CArchive record;
    source.CGLElement::Serialize(record);
    // The 2 is the per-cage count, the last field of the record. The 12 and "NEXT" belong to
    // whatever follows; a reader that took one field too many would show 12 as the per-case count.
    record << int32_t(1) << CString("P2") << CString("N") << int32_t(3) << int32_t(8) << int32_t(2) << int32_t(12)
           << CString("NEXT");
    CArchive in(record.TakeBuffer());
    CPradolBox read;
    read.Serialize(in);
    EXPECT_EQ(read.GetCode(), CString("P2"));
    EXPECT_EQ(read.GetPerCage(), 2);
    EXPECT_EQ(read.GetPerCase(), 1);
    EXPECT_EQ(read.GetBatchText(), CString("UNKNOWN"));
    int32_t after;
    CString text;
    in >> after >> text;
    // Reading on from the same archive proves the position: the reader stopped exactly at the end
    // of its record.
    EXPECT_EQ(after, 12);
    EXPECT_EQ(text, CString("NEXT"));
}

TEST_F(PradolBoxTest, AStampedCartonKeepsItsOrderTextsOverAReopen) {
    CPradolBox* box = AddBox("BOX2_00001");
    box->SetCode("P1");
    box->SetCount(7);
    // The per-case count and the texts below go beyond the version 1 fields, and all of them have
    // to survive the reopen.
    box->SetPerCase(12);
    box->SetShiwakeCode2("BATCH");
    box->SetAreaCode("A");
    box->SetTrackCode("T");
    box->SetStoreCode("S");
    box->SetDenNo("D");

    const auto saved = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(saved));
    auto* back = DynamicDownCast<CPradolBox>(other.FindElementByName("BOX2_00001"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCount(), 7);
    EXPECT_EQ(back->GetPerCase(), 12);
    // The text set through SetShiwakeCode2 is the one read back as the batch text.
    EXPECT_EQ(back->GetBatchText(), CString("BATCH"));
    EXPECT_EQ(back->GetAreaCode(), CString("A"));
    EXPECT_EQ(back->GetTrackCode(), CString("T"));
    EXPECT_EQ(back->GetStoreCode(), CString("S"));
    EXPECT_EQ(back->GetDenNo(), CString("D"));
    // Saving the reopened document gives the same bytes, so nothing is lost or added on the way
    // through.
    EXPECT_EQ(other.SaveToBytes(), saved);
}

TEST_F(PradolBoxTest, CreateInstanceCopyAndBatchNumber) {
    CPradolBox loose(0, 0, 0, "LOOSE", "BC", 0, 0.4f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, nullptr);
    // The carton was not added to a document, and without one no instance is made.
    EXPECT_EQ(loose.CreateInstance(), nullptr) << "no document";

    CPradolBox* box = AddBox("BOX2_00001");
    // The new carton is not added to the document here, so the test owns it and the unique_ptr
    // frees it.
    std::unique_ptr<CGLElement> made(box->CreateInstance());
    auto* copy = DynamicDownCast<CPradolBox>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName().Left(5), CString("BOX2_"));
    // The name is built from the element number padded to five digits: number 7 would give
    // BOX2_00007.
    EXPECT_EQ(copy->GetName(), FormatString("BOX2_%05d", copy->GetElementNumber()));
    EXPECT_EQ(copy->GetBarcode(), CString("BC"));
    EXPECT_FLOAT_EQ(copy->GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(copy->GetColor1Blue(), 0.3f);

    box->SetCode("P1");
    box->SetCount(7);
    box->SetPerPallet(40);
    box->SetPerCage(5);
    box->SetPerCase(12);
    // Set to 9 beforehand to tell an untouched field from a copied one.
    copy->SetPerCage(9);
    // Copies from box into its argument. Code, count, per pallet and per case go over, but per
    // cage does not: the copy keeps 9 and does not take the 5.
    box->Copy(copy);
    EXPECT_EQ(copy->GetCode(), CString("P1"));
    EXPECT_EQ(copy->GetCount(), 7);
    EXPECT_EQ(copy->GetPerPallet(), 40);
    EXPECT_EQ(copy->GetPerCase(), 12);
    EXPECT_EQ(copy->GetPerCage(), 9);

    box->SetShiwakeCode2("B-17");
    EXPECT_EQ(box->GetBatchText(), CString("B-17"));
    EXPECT_EQ(box->GetBatchNo(), CString("B-17"));
}

TEST_F(PradolBoxTest, SheetWritesTheProductRowsBack) {
    CPradolBox* box = AddBox("BOX2_00001");
    ASSERT_EQ(box->EditProperties(), 1);
    CGeneralDialog* sheet = box->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Box Parameters");
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    const char* labels[] = {"Count", "PerPallet", "PerCage", "PerCase"};
    // Rows count from 1 and the label array from 0, hence row - 1.
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(page.m_strParamLabel[row], labels[row - 1]) << row;
    EXPECT_EQ(page.m_strParamLabel[9], "Code");
    EXPECT_EQ(page.m_strParamLabel[10], "Name");
    // Gives 10, 20, 30 and 40, all different, so two rows written to each other's field would be
    // noticed.
    for (int row = 1; row <= 4; ++row) page.m_nParam[row] = 10 * row;
    // The code and the name are texts and sit in m_strParam at rows 9 and 10, apart from the
    // numbers in m_nParam.
    page.m_strParam[9] = "NEW";
    page.m_strParam[10] = "Name";
    // Applying writes all six rows back to the carton in one go.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(box->GetCount(), 10);
    EXPECT_EQ(box->GetPerPallet(), 20);
    EXPECT_EQ(box->GetPerCage(), 30);
    EXPECT_EQ(box->GetPerCase(), 40);
    EXPECT_EQ(box->GetCode(), CString("NEW"));
    EXPECT_EQ(box->GetProductName(), CString("Name"));
    box->DestroyProperties();
}

}  // namespace
