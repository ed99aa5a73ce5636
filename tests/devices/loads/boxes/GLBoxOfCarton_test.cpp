/*
 * Drives the carton class through pack units, splitting, counting, location texts, its archive
 * record and its property sheet. Most cases start from one prepared carton created through a
 * document, because a split adds further cartons to that same document. Split cases pass in a list
 * and read back what was appended, while a headless UI host collects message boxes. Record cases
 * build the expected bytes by hand and compare whole buffers, so field order and width are part of
 * what is checked. The sheet case runs in both directions: carton values are read from the pages,
 * then edited page members are written back with OK.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InstanceCounters.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

namespace {

// A document with one carton of product P-1: 25 pieces, BARA 1 per pack, INNER 10, OUTER 40.
class CartonTest : public testing::Test {
protected:
    // The nine sizes are all different, so a mixed-up axis or pack level shows as a wrong number.
    // Only OUTER gets a form, 2; the other units keep 0. Nothing here deletes m_carton, because it
    // is created through m_doc and counts in that document's model list.
    void SetUp() override {
        m_carton = static_cast<CGLBoxOfCarton*>(m_doc.CreateBoxOfCarton());
        m_carton->SetProductCode("P-1");
        m_carton->SetTicketNumber("T-9");
        m_carton->SetQuantity(25);
        m_carton->SetBaraPieces(1);
        m_carton->SetInnerPieces(10);
        m_carton->SetOuterPieces(40);
        m_carton->SetBaraSize(0.1f, 0.2f, 0.3f);
        m_carton->SetInnerSize(0.4f, 0.5f, 0.6f);
        m_carton->SetOuterSize(0.7f, 0.8f, 0.9f);
        m_carton->SetUnitForm(CGLBoxOfCarton::UNIT_OUTER, 2);
        m_carton->SetShiwakeCode("S-3");
        m_carton->SetTraceCode("TR1");
    }
    // The cast is unchecked, so the list must hold cartons and nothing else.
    static std::vector<CGLBoxOfCarton*> Cartons(const CObList& list) {
        std::vector<CGLBoxOfCarton*> out;
        for (CObject* o : list) out.push_back(static_cast<CGLBoxOfCarton*>(o));
        return out;
    }
    CKorvexDoc m_doc;
    CGLBoxOfCarton* m_carton = nullptr;
};

} // namespace

TEST(GLBoxOfCarton, Defaults) {
    CGLBoxOfCarton carton;
    EXPECT_EQ(carton.GetLoadText(), CString("none"));
    EXPECT_EQ(carton.GetPackUnitText(), CString("BARA"));
    EXPECT_EQ(carton.GetShiwakeCode(), CString("UNKNOWN"));
    EXPECT_EQ(carton.GetDivisionCount(), 6);
    EXPECT_FLOAT_EQ(carton.GetColor2Blue(), 0.8f);
    EXPECT_FLOAT_EQ(carton.GetColor3Red(), 0.8f);
    EXPECT_FALSE(carton.IsSteppable());

    // The constructor takes length, height, width, but GetBaraSize hands back length, width,
    // height. The arguments 0.5, 0.25, 0.4 therefore return as 0.5, 0.4, 0.25.
    CGLBoxOfCarton made(0, 0, 0, "C", "b", 3, 0.5f, 0.25f, 0.4f, 1, 0, 0, nullptr);
    float l, w, h;
    made.GetBaraSize(&l, &w, &h);
    EXPECT_FLOAT_EQ(l, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.4f);
    EXPECT_FLOAT_EQ(h, 0.25f);
}

// Choosing a pack unit also switches the size and form that the carton reports. Matching ignores
// case, and a text that names no unit falls back to BARA: "pallet" gives length 0.1 and form 0,
// while "outer" gives 0.7 and 2.
TEST_F(CartonTest, PackUnitText) {
    struct { const char* text; const char* unit; float length; int form; } cases[] = {
        {"outer", "OUTER", 0.7f, 2}, {"Inner", "INNER", 0.4f, 0}, {"pallet", "BARA", 0.1f, 0}, {"BARA", "BARA", 0.1f, 0}};
    for (auto c : cases) {
        m_carton->SetPackUnitText(c.text);
        EXPECT_EQ(m_carton->GetPackUnitText(), CString(c.unit)) << c.text;
        EXPECT_FLOAT_EQ(m_carton->GetLength(), c.length) << c.text;
        EXPECT_EQ(m_carton->GetForm(), c.form) << c.text;
    }
    m_carton->SetPackUnitText("outer");
    EXPECT_FLOAT_EQ(m_carton->GetWidth(), 0.8f);
    EXPECT_FLOAT_EQ(m_carton->GetHeight(), 0.9f);
    EXPECT_EQ(m_carton->GetPackUnit(), 2);
    // The argument changes what is counted: with 25 pieces loaded, 0 yields 0 and 1 yields the 25
    // pieces.
    EXPECT_EQ(m_carton->CountChildren(0), 0);
    EXPECT_EQ(m_carton->CountChildren(1), 25);
    m_carton->GetPackUnitInfo(7);  // unknown code: nothing changes
    EXPECT_EQ(m_carton->GetPackUnitText(), CString("OUTER"));
}

// The result has three forms. Zero or a negative count gives null. A count at or above the
// quantity gives the carton itself, untouched. A count in between gives a new carton. Callers have
// to compare the pointer with the source to know whether a second carton exists.
TEST_F(CartonTest, SplitOff) {
    EXPECT_EQ(m_carton->SplitOff(0), nullptr);
    EXPECT_EQ(m_carton->SplitOff(-3), nullptr);
    EXPECT_EQ(m_carton->SplitOff(25), m_carton);
    EXPECT_EQ(m_carton->SplitOff(30), m_carton);
    EXPECT_EQ(m_carton->GetItemCount(), 25);

    // 7 of 25 pieces move to the new carton and 18 stay, so the total is kept. Product, shiwake
    // code and pack counts are carried over to the part.
    CGLBoxOfCarton* part = m_carton->SplitOff(7);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part, m_carton);
    EXPECT_EQ(part->GetItemCount(), 7);
    EXPECT_EQ(m_carton->GetItemCount(), 18);
    EXPECT_TRUE(part->IsSameProduct(m_carton));
    EXPECT_EQ(part->GetShiwakeCode(), CString("S-3"));
    // The text was set as "TR1" but reads "TR1;" on the part, so a comparison has to include the
    // semicolon.
    EXPECT_EQ(part->GetTraceCode(), CString("TR1;"));
    EXPECT_EQ(part->GetInnerPieces(), 10);
    // The part joins the source carton in the document's model list, making two entries.
    EXPECT_EQ(m_doc.GetModelList().GetCount(), 2);
}

TEST_F(CartonTest, SplitIntoInnerPacks) {
    CHeadlessUiHost ui;
    ScopedUiHost scope(ui);
    CObList packs;
    // 25 pieces at 10 per INNER pack give 10, 10 and a last pack with the remaining 5. A remainder
    // makes its own smaller pack and is not dropped.
    m_carton->SplitIntoPacks("inner", &packs);
    auto cartons = Cartons(packs);
    ASSERT_EQ(cartons.size(), 3u);
    int expected[] = {10, 10, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cartons[i]->GetItemCount(), expected[i]);
        EXPECT_EQ(cartons[i]->GetPackUnitText(), CString("INNER"));
        EXPECT_FLOAT_EQ(cartons[i]->GetLength(), 0.4f);
        // The load text of a pack shows the product code, where a carton without a product shows
        // "none".
        EXPECT_EQ(cartons[i]->GetLoadText(), CString("P-1"));
    }
    // This adds up the pieces of the cartons, 10 + 10 + 5, and not the three list entries.
    EXPECT_EQ(CGLBoxOfCarton::CountCartonsInList(&packs), 25);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // An unknown unit is handled differently here than in SetPackUnitText: it does not fall back
    // to BARA, and the list stays empty.
    CObList nothing;
    m_carton->SplitIntoPacks("pallet", &nothing);
    EXPECT_TRUE(nothing.IsEmpty());
}

// A quantity of -1 means unlimited and cannot be divided into packs of 40. The split gives a
// single carton in the requested unit, which is itself unlimited.
TEST_F(CartonTest, SplitOfAnUnlimitedCarton) {
    m_carton->SetQuantity(-1);
    CObList packs;
    m_carton->SplitIntoPacks("outer", &packs);
    auto cartons = Cartons(packs);
    ASSERT_EQ(cartons.size(), 1u);
    EXPECT_EQ(cartons[0]->GetItemCount(), -1);
    EXPECT_EQ(cartons[0]->GetPackUnitText(), CString("OUTER"));
}

// Bad pack data shows its message and stops the run; a pack size of 0 is refused like a negative one.
TEST_F(CartonTest, SplitWithBadPackDataStopsTheRun) {
    // Each row spoils one value and keeps the rest valid, so the message tells which check fired.
    // The last row uses quantity -2, because -1 is a legal value that stands for unlimited.
    struct { const char* unit; int quantity; int bara, inner, outer; const char* message; } cases[] = {
        {"inner", 25, 1, -1, 40, "进行了Inner数管理数据异常的商品的整合。"},
        {"inner", 25, 1, 0, 40, "进行了Inner数管理数据异常的商品的整合。"},
        {"bara", 25, -2, 10, 40, "进行了散件数管理数据异常的商品的整合。"},
        {"outer", 25, 1, 10, 0, "进行了Outer数管理数据异常的商品的整合。"},
        {"inner", -2, 1, 10, 40, "进行了散件数异常的商品的整合。"},
    };
    for (auto c : cases) {
        // A new host and document for each row keep the message count and the running state of one
        // row out of the next.
        CHeadlessUiHost ui;
        ScopedUiHost scope(ui);
        CKorvexDoc doc;
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetQuantity(c.quantity);
        carton->SetBaraPieces(c.bara);
        carton->SetInnerPieces(c.inner);
        carton->SetOuterPieces(c.outer);
        // The run has to be on beforehand, otherwise the later check that it is off would prove
        // nothing.
        doc.SetRunning(TRUE);
        CObList packs;
        packs.AddTail(carton);  // appended before: kept
        // Outside a tick's steps the stop does not throw; the run is stopped all the same.
        carton->SplitIntoPacks(c.unit, &packs);
        EXPECT_FALSE(doc.IsRunning()) << c.message;
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes().front().text, CString(c.message));
        // The one entry is the carton added above: a refused split appends no packs.
        EXPECT_EQ(packs.GetCount(), 1);
    }
}

TEST_F(CartonTest, ProductCounting) {
    // SumChildProducts only reads. An empty ticket text matches whatever ticket the carton has,
    // while a given one must be equal: "T-9" finds 25 and "T-8" finds 0.
    EXPECT_EQ(m_carton->SumChildProducts("P-1", ""), 25);
    EXPECT_EQ(m_carton->SumChildProducts("P-1", "T-9"), 25);
    EXPECT_EQ(m_carton->SumChildProducts("P-1", "T-8"), 0);
    EXPECT_EQ(m_carton->SumChildProducts("P-2", ""), 0);

    // CountChildProducts takes the pieces out as it counts them, up to the requested number. The
    // first call takes 10 of 25 and leaves 15; the second asks for 20, gets the 15 that are left
    // and empties the carton.
    EXPECT_EQ(m_carton->CountChildProducts("P-1", "", 10), 10);
    EXPECT_EQ(m_carton->GetItemCount(), 15);
    EXPECT_EQ(m_carton->CountChildProducts("P-1", "", 20), 15);
    EXPECT_EQ(m_carton->GetItemCount(), 0);
    // An unlimited carton delivers the full 20 and stays at -1. A product that does not match
    // still yields 0, so being unlimited does not bypass the product test.
    m_carton->SetQuantity(-1);
    EXPECT_EQ(m_carton->CountChildProducts("P-1", "T-9", 20), 20);
    EXPECT_EQ(m_carton->GetItemCount(), -1);
    EXPECT_EQ(m_carton->CountChildProducts("P-2", "", 5), 0);
}

TEST_F(CartonTest, TextsAndLocation) {
    // In the form with dashes, the parts after the first are bank, bay and level, and they may
    // have one or two digits: 02, 15 and 3 here.
    m_carton->SetLoadingPosition("ST1-02-15-3");
    EXPECT_EQ(m_carton->GetBank(), 2);
    EXPECT_EQ(m_carton->GetBay(), 15);
    EXPECT_EQ(m_carton->GetLevel(), 3);
    // Without dashes the digits after the letters are read in pairs: 04 becomes bank 4 and 12
    // becomes bay 12.
    m_carton->SetLoadingPosition("AB041207");
    EXPECT_EQ(m_carton->GetBay(), 12);
    m_carton->SetLoadingPosition("free text");  // not a location: bank, bay, level stay
    EXPECT_EQ(m_carton->GetBank(), 4);
    EXPECT_EQ(m_carton->GetLoadingPosition(), CString("free text"));

    // Kubun text 2 and the pack kubun are the same value reached by two setters. Index 4 is
    // outside the range, so the write is ignored and the read gives an empty text.
    m_carton->SetKubunText(2, "K2");
    m_carton->SetKubunText(4, "ignored");
    EXPECT_EQ(m_carton->GetPackKubun(), CString("K2"));
    EXPECT_EQ(m_carton->GetKubunText(4), CString(""));

    CStringList route;
    m_carton->SetLoadRoute(&route);  // no route and no carrier
    EXPECT_TRUE(route.IsEmpty());

    // The carton limits the division count in the setter itself: 1 is raised to 3 and 30 is cut to
    // 24.
    m_carton->SetDivisionCount(1);
    EXPECT_EQ(m_carton->GetDivisionCount(), 3);
    m_carton->SetDivisionCount(30);
    EXPECT_EQ(m_carton->GetDivisionCount(), 24);

    m_carton->SetSelected(1);
    CString v = "x";
    // With 1 as first argument GetAttribute stores the value, which gives Reset something to
    // clear.
    m_carton->GetAttribute(1, "Shop", &v);
    EXPECT_EQ(m_carton->Reset(), 1);
    EXPECT_EQ(m_carton->IsSelected(), 0);
    EXPECT_TRUE(m_carton->GetAttributeMap().IsEmpty());
}

// The carton's own record, current version 19, byte by byte.
TEST_F(CartonTest, RecordFixtureAndRoundTrip) {
    // Nearly every field gets a value of its own, so two swapped fields would change the bytes
    // instead of going unnoticed.
    CGLBoxOfCarton& c = *m_carton;
    c.SetPackUnitText("inner");
    c.SetInnersPerOuter(4);
    c.SetExtraValue1(11), c.SetExtraValue2(12), c.SetExtraValue3(13), c.SetExtraValue4(14);
    c.SetLoadingPosition("ST1-01-02-03");
    c.SetLocationDivision("1");
    c.SetPickState(1);
    c.SetGroupNumber(5);
    c.SetExtraText3("E3");
    c.SetPackKubun("K2");
    c.SetBatchLast(1);
    c.SetDivisionCount(8);
    c.SetKubunText(1, "K1"), c.SetKubunText(3, "K3");
    c.SetWorkMode("DB");
    c.SetCategoryText(0, "C0"), c.SetCategoryText(1, "C1"), c.SetCategoryText(2, "C2");
    c.SetSequenceId("SEQ");
    c.SetGroupText("G");
    c.SetPurpose(2);
    c.SetRouteText("R");
    c.SetBoxFlagText("01");

    CArchive out;
    c.SerializeCartonPart(out);

    CArchive fixture;
    // After the version come product, unit, 25 pieces, 10 pieces per INNER and 4 inners per OUTER.
    // The outer piece count of 40 and the trace code "TR1" have no place in this record.
    fixture << int32_t(19) << CString("P-1") << CString("INNER") << int32_t(25) << int32_t(10) << int32_t(4);
    // Sizes are stored as height, length, width, unlike the setters, which take length, width,
    // height. INNER set as 0.4, 0.5, 0.6 is therefore written as 0.6, 0.4, 0.5, and OUTER follows
    // in the same order.
    fixture << 0.6f << 0.4f << 0.5f << 0.9f << 0.7f << 0.8f;
    // Extra values 1 to 3 stand together, while the fourth, 14, comes only after the two location
    // texts.
    fixture << int32_t(11) << int32_t(12) << int32_t(13) << CString("ST1-01-02-03") << CString("1");
    fixture << int32_t(14) << int32_t(1) << int32_t(5) << CString("E3") << CString("K2") << CString("S-3");
    // Only kubun texts 1 and 3 are found here, because the second is the pack kubun already
    // written on the line above.
    fixture << int32_t(1) << int32_t(8) << int32_t(0) << CString("K1") << CString("K3") << CString("DB");
    fixture << CString("C0") << CString("C1") << CString("C2") << CString("SEQ") << CString("G") << CString("T-9");
    // The BARA size comes after the ticket number, again as height, length, width. Records older
    // than this field have to be read without it.
    fixture << 0.3f << 0.1f << 0.2f;
    // Both object slots are written even when they are null, so the reader has to consume two
    // entries before it reaches the purpose and the last two texts.
    fixture.WriteObject(nullptr);
    fixture.WriteObject(nullptr);
    fixture << int32_t(2) << CString("R") << CString("01");
    EXPECT_EQ(out.GetBuffer(), fixture.GetBuffer());

    CArchive in(out.GetBuffer());
    // The loaded carton takes its document from the archive, so this pointer is set before
    // reading.
    in.m_pDocument = &m_doc;
    CGLBoxOfCarton loaded;
    loaded.SerializeCartonPart(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetDocument(), &m_doc);
    // Saving the loaded carton again compares all stored fields at once, without a getter check
    // for each.
    CArchive again;
    loaded.SerializeCartonPart(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
    EXPECT_EQ(loaded.GetBank(), 0);  // the loading position is not parsed again
    // The carton is a local object, so its link to m_doc is cut before it goes out of scope.
    loaded.SetDocument(nullptr);
}

// A version-14 record: no BARA size and no model objects; the dropped texts of old versions.
TEST(GLBoxOfCarton, OlderRecords) {
    // Writes the head that both old versions share, from the version number to the hand-over. The
    // closing 1 is what the version 5 case later reads back as pick state.
    auto common = [](CArchive& ar, int version) {
        ar << int32_t(version) << CString("P") << CString("BARA") << int32_t(3) << int32_t(6) << int32_t(2);
        for (int i = 0; i < 6; ++i) ar << 1.0f;
        ar << int32_t(0) << int32_t(0) << int32_t(0) << CString("LP") << CString("LD") << int32_t(0) << int32_t(1);
    };
    {
        CArchive ar;
        common(ar, 14);
        ar << int32_t(7) << CString("E3") << CString("PK") << CString("SC") << int32_t(0) << int32_t(9) << int32_t(4);
        ar << CString("K1") << CString("K3") << CString("DB") << CString("a") << CString("b") << CString("c");
        // The 77 lies behind the carton's fields as a marker. A reader that takes one field too
        // many or too few will not find 77 next.
        ar << CString("SEQ") << CString("GT") << CString("TN") << int32_t(77);
        CArchive in(ar.GetBuffer());
        // The BARA size comes from the constructor and is not zero, so a reader that overwrote it
        // would be noticed.
        CGLBoxOfCarton carton(0, 0, 0, "C", "b", 1, 0.5f, 0.6f, 0.7f, 1, 1, 1, nullptr);
        carton.SerializeCartonPart(in);
        int32_t rest = 0;
        in >> rest;
        EXPECT_EQ(rest, 77);
        float l, w, h;
        carton.GetBaraSize(&l, &w, &h);
        EXPECT_FLOAT_EQ(l, 0.5f);  // kept from creation
        EXPECT_EQ(carton.GetCartonText(), CString("TN"));
        EXPECT_EQ(carton.GetDivisionCount(), 9);
        EXPECT_EQ(carton.GetRouteText(), CString(""));
    }
    {
        // Version 5: three dropped texts after the hand-over, group number, the version-4 texts,
        // five dropped texts.
        CArchive ar;
        common(ar, 5);
        // The three dropped texts must still be read, or the group number 7 would be taken from
        // the wrong position.
        ar << CString("x") << CString("y") << CString("z") << int32_t(7);
        ar << CString("E3") << CString("PK") << CString("SC") << int32_t(1);
        // These five are also read and thrown away, which brings the reader to the marker.
        for (int i = 0; i < 5; ++i) ar << CString("drop");
        ar << int32_t(77);
        CArchive in(ar.GetBuffer());
        CGLBoxOfCarton carton;
        carton.SerializeCartonPart(in);
        int32_t rest = 0;
        in >> rest;
        EXPECT_EQ(rest, 77);
        int group = 0;
        carton.GetGroupNumber(&group);
        EXPECT_EQ(group, 7);
        EXPECT_EQ(carton.GetShiwakeCode(), CString("SC"));
        EXPECT_EQ(carton.IsBatchLast(), 1);
        EXPECT_EQ(carton.GetPickState(), 1);
    }
}

TEST(BoxOfCartonInstance, CreateInstanceNamesFourDigitsOnTheSharedCounter) {
    // The counter is shared by the whole process, so it is reset before and after to keep this
    // test independent of the order in which tests run.
    ResetInstanceCounters();
    CGLBoxOfCarton carton(0, 0, 0, "C", "B", 1, 0.4f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, nullptr);
    // The caller owns the new element, which belongs to no document here, so a unique_ptr frees
    // it.
    std::unique_ptr<CGLElement> first(carton.CreateInstance());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), CString("Box_Of_Carton_0001"));
    EXPECT_EQ(first->GetElementNumber(), 1);
    EXPECT_EQ(first->GetBarcode(), CString("barcode001"));
    EXPECT_EQ(first->GetHeight(), 0.2f);
    EXPECT_EQ(first->GetColor1Blue(), 0.3f);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(first->GetX(), 0.0f);
    // The counter is the one the other classes raise; four digits wrap at 10000.
    for (int i = 2; i < 10000; ++i) NextElementInstanceCount();
    std::unique_ptr<CGLElement> later(carton.CreateInstance());
    EXPECT_EQ(later->GetName(), CString("Box_Of_Carton_0000"));
    EXPECT_EQ(later->GetElementNumber(), 10000);
    ResetInstanceCounters();
}

// The carton's own sheet: its rows in order, bound to the carton, and the goods page filled from it.
TEST_F(CartonTest, PropertySheetRowsAndGoodsPage) {
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    RegisterPropertySheetStrings();
    m_doc.SetUnitCodes(0, 0, 0);  // lengths in mm
    m_carton->SetPackUnitText("INNER");  // 0.4 long, 0.6 high, 0.5 wide
    m_carton->SetLoadingPosition("ST1-01-02-03");
    m_carton->SetLocationDivision("2");
    m_carton->SetPickState(1);
    m_carton->SetGroupNumber(7);
    m_carton->SetKubunText(1, "K1");
    m_carton->SetPackKubun("K2");
    m_carton->SetKubunText(3, "K3");
    m_carton->SetWorkMode("DB-1");

    struct Goods {
        const char* code;
        const char* product, *division, *ticket, *line, *seq, *department;
    } goods[] = {
        // A 36-character product record is split into its fields; the carton's ticket number wins.
        {"ABCDEFGHIJKLM01TICKET0000001020399DP", "ABCDEFGHIJKLM", "01", "T-9", "02", "03", "99DP"},
        {"P-1", "P-1", "", "T-9", "", "", ""},
    };
    for (const Goods& g : goods) {
        SCOPED_TRACE(g.code);
        m_carton->SetProductCode(g.code);
        // The sheet is filled from the carton when it is opened, so the product code has to be set
        // first.
        ASSERT_EQ(m_carton->EditProperties(), 1);
        CGeneralDialog* sheet = m_carton->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), "BoxOfCarton");
        EXPECT_EQ(sheet->m_generalPage.m_strClass, "BoxOfCarton");
        EXPECT_EQ(sheet->m_generalPage.m_strStatus, "OK");
        EXPECT_EQ(sheet->m_generalPage.m_strCodeLabel, "条形码");
        const CGeneralDialogPage2& dims = sheet->m_dimensionPage;
        const char* dimLabels[] = {"长度", "高度", "宽度"};
        const float dimValues[] = {400, 600, 500};
        // Sheet rows count from 1 and the expected arrays from 0. The carton keeps metres, so a
        // length of 0.4 appears as 400 mm.
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(dims.m_strDimLabel[r], dimLabels[r - 1]);
            EXPECT_FLOAT_EQ(dims.m_fDimension[r], dimValues[r - 1]);
            EXPECT_EQ(dims.m_strDimUnit[r], "mm");
        }
        const CGeneralDialogPage3List& forms = sheet->m_colorFormPage;
        std::vector<std::string> items;
        for (CString item : forms.m_formItems) items.push_back(item.c_str());
        EXPECT_EQ(items, (std::vector<std::string>{"立方体", "托盘", "多边形柱"}));
        EXPECT_EQ(forms.m_strColorLabel[1], "颜色");
        EXPECT_EQ(forms.m_strFormCheckLabel[2], "显示");
        const CGeneralDialogPage4& params = sheet->m_parameterPage;
        EXPECT_EQ(params.m_strParamLabel[1], "分割数");
        // Row 13 shows the value set through SetPackKubun, between the kubun texts 1 and 3.
        const struct {
            int row;
            const char* label;
            const char* value;
        } texts[] = {{11, "分类代码", "S-3"}, {12, "区分1", "K1"},  {13, "区分2", "K2"},
                     {14, "区分3", "K3"},     {15, "目的地条形码", "DB-1"}};
        for (const auto& t : texts) {
            SCOPED_TRACE(t.row);
            EXPECT_TRUE(params.m_bParamShown[t.row]);
            EXPECT_EQ(params.m_strParamLabel[t.row], t.label);
            EXPECT_EQ(params.m_strParam[t.row], t.value);
        }

        CGeneralDialogPage7* page = m_carton->GetGoodsPage();
        ASSERT_NE(page, nullptr);
        // The carton keeps its own pointer to the goods page, so this confirms that the page
        // really belongs to the open sheet.
        EXPECT_GE(sheet->GetPageIndex(page), 0);
        EXPECT_EQ(page->m_strProductCode, g.product);
        EXPECT_EQ(page->m_strProductDivision, g.division);
        EXPECT_EQ(page->m_strTicketNumber, g.ticket);
        EXPECT_EQ(page->m_strLineNo, g.line);
        EXPECT_EQ(page->m_strSeqNo, g.seq);
        EXPECT_EQ(page->m_strDepartmentCode, g.department);
        EXPECT_EQ(page->m_strLoadingPosition, "ST1-01-02-03");
        EXPECT_EQ(page->m_strLocationDivision, "2");
        // The hand-over field shows the pick state and the loose count shows the quantity, both as
        // text.
        EXPECT_EQ(page->m_strHandOver, "1");
        EXPECT_EQ(page->m_strLooseCount, "25");
        EXPECT_EQ(page->m_strGroupNo, "7");
        EXPECT_EQ(page->m_strKubun[1], "K1");
        EXPECT_EQ(page->m_strKubun[2], "K2");
        EXPECT_EQ(page->m_strKubun[3], "K3");
        // Closing clears both pointers, so the next pass gets a sheet filled from the new product
        // code.
        m_carton->DestroyProperties();
        EXPECT_EQ(m_carton->GetPropertySheet(), nullptr);
        EXPECT_EQ(m_carton->GetGoodsPage(), nullptr);
    }

    // OK writes the rows back; the division count is held to 3..24.
    ASSERT_EQ(m_carton->EditProperties(), 1);
    CGeneralDialog* sheet = m_carton->GetPropertySheet();
    // Page members are changed directly, as if the user had typed. 450 mm comes back as 0.45 m,
    // and 40 divisions are cut to 24.
    sheet->m_dimensionPage.m_fDimension[1] = 450;
    sheet->m_parameterPage.m_nParam[1] = 40;
    sheet->m_parameterPage.m_strParam[11] = "S-4";
    sheet->m_parameterPage.m_strParam[13] = "PK";
    // OK also closes the sheet and the carton drops its pointer, so the local sheet pointer must
    // not be used after this call.
    EXPECT_EQ(sheet->OnOKButton(), 1);
    EXPECT_EQ(m_carton->GetPropertySheet(), nullptr);
    EXPECT_TRUE(host.MessageBoxes().empty());
    EXPECT_FLOAT_EQ(m_carton->GetLength(), 0.45f);
    EXPECT_EQ(m_carton->GetDivisionCount(), 24);
    EXPECT_EQ(m_carton->GetShiwakeCode(), "S-4");
    EXPECT_EQ(m_carton->GetPackKubun(), "PK");
}
