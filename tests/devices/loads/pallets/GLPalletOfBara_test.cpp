// The pallet of loose goods as a carrier: its deck grid, the routing of offered loads, its record,
// its sheet, parameters and context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/boxes/GeneralDialogPage7.h"
#include "devices/stations/GLPalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "wms/LabelInfoOfOneHome.h"

namespace {

// A folding container: a pallet of loose goods that says it is one.
class FoldingContainer : public CGLPalletOfBara {
public:
    // This answer alone sets it apart from a nested pallet of the same class, and it changes how
    // much height the load takes up on the deck.
    bool IsFoldingContainer() override { return true; }
};

// Stands in for the stacker crane: it keeps I/O sections.
class CraneDouble : public CGLElement, public CCraneIOSections {
public:
    // The list holds borrowed pointers to sections that the test owns, so they have to live as
    // long as the crane is asked for them.
    CObList& GetIOSectionList() override { return m_sections; }
    CObList m_sections;
};

class IOSectionDouble : public CGLElement {
public:
    // A mode of 1 gets the section into the shipping menu, while 0 keeps it out.
    IOSectionDouble(const char* name, int mode) : m_nMode(mode) { m_strName = name; }
    int GetIOSectionValue() override { return m_nMode; }
    int m_nMode;
};

// The order here is length, height, width, whereas SetDimensions on a pallet takes the height
// last. Mixing them up would change how many boxes fit in a layer.
CGLBox* NewBox(float length, float height, float width) {
    auto* box = new CGLBox;
    box->SetLength(length);
    box->SetHeight(height);
    box->SetWidth(width);
    return box;
}

class PalletOfBaraTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPalletOfBara* pallet = nullptr;

    void SetUp() override {
        pallet = new CGLPalletOfBara(0, 0, 0, "PALLET_OF_BARA_00003", 3, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
        pallet->SetDimensions(1.0f, 1.0f, 0.3f);
        pallet->Reset();  // the grid starts from the new size
    }
    void TearDown() override {
        // An open sheet refers to the pallet, so it is closed here, while the pallet, its document
        // and the UI host still exist.
        if (pallet->GetPropertySheet()) pallet->DestroyProperties();
    }
    CGLBoxOfCarton* NewCarton(const char* code, const char* ticket, int quantity) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetTicketNumber(ticket);
        carton->SetQuantity(quantity);
        // With an empty destination the carton goes into the stock of the pallet it is offered to;
        // a test that wants it routed sets the destination afterwards.
        carton->SetDestination("");
        return carton;
    }
};

} // namespace

// ---- Deck grid --------------------------------------------------------------------------------------

TEST_F(PalletOfBaraTest, BoxesFillRowsThenRowsThenLayers) {
    // With the limit on, the pallet's height of 0.3 becomes binding. A layer takes 3 boxes along x
    // and 4 along z, so these 12 fill exactly one.
    pallet->SetLimited(1);
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 12; ++i) {
        boxes.push_back(NewBox(0.3f, 0.25f, 0.2f));
        doc.AddElement(boxes.back(), TRUE);
        ASSERT_EQ(pallet->AcceptLoad(boxes.back()), 1) << i;
    }
    // Neighbours lie one box plus 0.02 apart: 0.32 along x and 0.22 along z. Box 3 starts the
    // second row, back at the first x. Box 11 is the third in the fourth row, at z = -0.366667 + 3
    // * 0.22 = 0.293333.
    const struct { int box; float x, z; } expected[] = {
        {0, -0.316667f, -0.366667f}, {1, 0.003333f, -0.366667f}, {2, 0.323333f, -0.366667f},
        {3, -0.316667f, -0.146667f}, {11, 0.323333f, 0.293333f},
    };
    for (const auto& e : expected) {
        EXPECT_NEAR(boxes[e.box]->GetX(), e.x, 1e-5) << e.box;
        EXPECT_NEAR(boxes[e.box]->GetZ(), e.z, 1e-5) << e.box;
        EXPECT_FLOAT_EQ(boxes[e.box]->GetY(), 0.0f);
        EXPECT_EQ(boxes[e.box]->GetParent(), pallet);
    }
    // Box 13 needs a second layer, which the 0.3 m height cannot hold.
    CGLBox* thirteenth = NewBox(0.3f, 0.25f, 0.2f);
    doc.AddElement(thirteenth, TRUE);
    EXPECT_EQ(pallet->AcceptLoad(thirteenth), 0);
    // A refusal leaves -1 in the member, while GetEntrySpace still works out the height really
    // left above the layer, 0.3 - 0.25 = 0.05.
    EXPECT_FLOAT_EQ(pallet->GetEntrySpaceMember(), -1.0f);
    EXPECT_EQ(thirteenth->GetParent(), nullptr);
    EXPECT_NEAR(pallet->GetEntrySpace(nullptr, nullptr), 0.05f, 1e-6);
    EXPECT_EQ(pallet->GetPlacedList().GetCount(), 12);
}

TEST_F(PalletOfBaraTest, WithoutTheLimitLayersGrowBeyondTheHeight) {
    for (int i = 0; i < 12; ++i) {
        CGLBox* box = NewBox(0.3f, 0.25f, 0.2f);
        doc.AddElement(box, TRUE);
        pallet->AcceptLoad(box);
    }
    CGLBox* thirteenth = NewBox(0.3f, 0.25f, 0.2f);
    doc.AddElement(thirteenth, TRUE);
    EXPECT_EQ(pallet->AcceptLoad(thirteenth), 1);
    // The new layer rests on the height of the first, 0.25, and starts again at the first x. Its
    // top at 0.5 is above the pallet's 0.3, which is accepted because the limit is off.
    EXPECT_FLOAT_EQ(thirteenth->GetY(), 0.25f);
    EXPECT_NEAR(thirteenth->GetX(), -0.316667f, 1e-5);
    // Without the limit there is no height to use up, so a flat 10 is answered instead of a
    // remainder.
    EXPECT_FLOAT_EQ(pallet->GetEntrySpace(nullptr, nullptr), 10.0f);
}

TEST_F(PalletOfBaraTest, NestedPalletsCountATenthOfTheirHeightFoldingContainersAllOfIt) {
    auto* nested = new CGLPalletOfBara(0, 0, 0, "PALLET_00010", 10, &doc, nullptr);
    // The third dimension is the height: a tenth of 0.5 gives the layer height of 0.05 checked
    // below.
    nested->SetDimensions(0.3f, 0.2f, 0.5f);
    doc.AddElement(nested, TRUE);
    ASSERT_EQ(pallet->AcceptLoad(nested), 1);
    EXPECT_FLOAT_EQ(pallet->GetGridState().layerHeight, 0.05f);

    auto* container = new FoldingContainer;
    container->SetDimensions(0.3f, 0.2f, 0.4f);
    container->SetDocument(&doc);
    doc.AddElement(container, TRUE);
    ASSERT_EQ(pallet->AcceptLoad(container), 1);
    EXPECT_FLOAT_EQ(pallet->GetGridState().layerHeight, 0.4f);
}

TEST_F(PalletOfBaraTest, AFoldingContainerRefusedByTheGridIsAnsweredAsRefused) {
    pallet->SetLimited(1);
    for (int i = 0; i < 12; ++i) {
        CGLBox* box = NewBox(0.3f, 0.25f, 0.2f);
        doc.AddElement(box, TRUE);
        pallet->AcceptLoad(box);
    }
    auto* container = new FoldingContainer;
    // At its full height of 0.25 the container needs 0.5 in total, more than the 0.3 allowed.
    // Counted at a tenth like a nested pallet, its 0.025 would go into the 0.05 still free, so the
    // refusal also shows which rule was applied.
    container->SetDimensions(0.3f, 0.2f, 0.25f);
    doc.AddElement(container, TRUE);
    EXPECT_EQ(pallet->AcceptLoad(container), 0);  // the offerer keeps it
    EXPECT_EQ(container->GetParent(), nullptr);
}

TEST_F(PalletOfBaraTest, RepackLaysThePlacedLoadsOutAgainAndLeavesTheStock) {
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(NewBox(0.3f, 0.25f, 0.2f));
        doc.AddElement(boxes.back(), TRUE);
        pallet->AcceptLoad(boxes.back());
    }
    pallet->AcceptLoad(NewCarton("P1", "", 5));
    pallet->GetPlacedList().RemoveHead();  // the first box leaves (its carrier forgets it)
    // The list and the parent pointer are two separate records of the same placement, so whoever
    // takes a load off by hand has to clear both.
    boxes[0]->SetParent(nullptr);
    // Box 3 had opened the second row. With box 0 gone, boxes 1 to 3 fill the first row, so box 3
    // moves to its third place, x = 0.323333.
    pallet->Repack();
    EXPECT_NEAR(boxes[1]->GetX(), -0.316667f, 1e-5);
    EXPECT_NEAR(boxes[3]->GetX(), 0.323333f, 1e-5);
    EXPECT_NEAR(boxes[3]->GetZ(), -0.366667f, 1e-5);
    EXPECT_EQ(pallet->GetStockList().GetCount(), 1);
    EXPECT_EQ(pallet->GetProductCount("P1"), 5);
}

// ---- Routing ----------------------------------------------------------------------------------------

TEST_F(PalletOfBaraTest, CartonsGoToTheLoadTheyAreAddressedToOrIntoTheStock) {
    auto* nested = new CGLPalletOfBara(0, 0, 0, "PALLET_00010", 10, &doc, nullptr);
    // A carton is routed by comparing its destination with the barcodes of the placed loads, so
    // the nested pallet needs its barcode and its place on the deck before the carton arrives.
    nested->SetBarcode("P2");
    doc.AddElement(nested, TRUE);
    ASSERT_EQ(pallet->AcceptLoad(nested), 1);

    CGLBoxOfCarton* addressed = NewCarton("A1", "", 3);
    addressed->SetDestination("P2");
    EXPECT_EQ(pallet->AcceptLoad(addressed), 1);
    EXPECT_EQ(nested->GetStockList().GetCount(), 1);
    EXPECT_EQ(addressed->GetParent(), nested);

    for (const char* destination : {"", "NOWHERE"}) {
        // The two codes differ so that the cartons cannot merge; with one code the stock would
        // hold a single carton instead of the two counted below.
        CGLBoxOfCarton* other = NewCarton(destination[0] ? "C1" : "B1", "", 2);
        other->SetDestination(destination);
        EXPECT_EQ(pallet->AcceptLoad(other), 1);
        EXPECT_EQ(other->GetParent(), pallet) << destination;
    }
    EXPECT_EQ(pallet->GetStockList().GetCount(), 2);

    auto* plain = new CGLPallet;
    doc.AddElement(plain, TRUE);
    // A plain pallet is turned away, and the offerer sees that from the 0 and from the parent that
    // stays null.
    EXPECT_EQ(pallet->AcceptLoad(plain), 0);
    EXPECT_EQ(plain->GetParent(), nullptr);
}

TEST_F(PalletOfBaraTest, ALoadListForAPlacedLoadHandsItsLoadsOnToThatLoad) {
    auto* nested = new CGLPalletOfBara(0, 0, 0, "PALLET_00010", 10, &doc, nullptr);
    nested->SetBarcode("N1");
    doc.AddElement(nested, TRUE);
    ASSERT_EQ(pallet->AcceptLoadList(nested, 1), 1);  // no load of that barcode yet: placed itself

    auto* offered = new CGLPalletOfBara(0, 0, 0, "PALLET_00011", 11, &doc, nullptr);
    offered->SetBarcode("N1");
    doc.AddElement(offered, TRUE);
    CGLBox* box = NewBox(0.3f, 0.25f, 0.2f);
    doc.AddElement(box, TRUE);
    offered->AcceptLoad(box);
    CGLBoxOfCarton* carton = NewCarton("P1", "", 4);
    offered->AcceptLoad(carton);
    // The barcode now matches a load on the deck, so the offered pallet serves only as a container
    // for the handover: its box and its carton both move to the nested pallet.
    EXPECT_EQ(pallet->AcceptLoadList(offered, 1), 1);
    EXPECT_EQ(box->GetParent(), nested);
    EXPECT_EQ(carton->GetParent(), nested);
    // A box counts as one load, while a carton counts by its pieces.
    EXPECT_EQ(nested->GetLoadCount(), 1 + 4);
    offered->GetPlacedList().RemoveAll();  // the offerer's lists are its own to clear
    offered->GetStockList().RemoveAll();
}

// ---- Record -----------------------------------------------------------------------------------------

namespace {

// The cast fixes the field at four bytes, which a byte-for-byte comparison relies on.
void Int(CArchive& ar, int v) { ar << int32_t(v); }

// The pallet's own fields of a version-25 record, one recognisable value per field.
std::vector<uint8_t> Version25Record(CGLPalletOfBara& base) {
    CArchive out;
    // The qualified name keeps the call from being virtual. A plain Serialize would write the
    // pallet's whole record here, and the fields below would follow it a second time.
    base.CGLElement::Serialize(out);
    // The version comes after the element's part and before the pallet's own fields, so the reader
    // knows how to go on only once the element has been read.
    Int(out, 25);                                                             // 1 version
    Int(out, 1);                                                              // 2 limit
    for (float f : {0.11f, 0.12f, 0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f})  // 3-10 grid
        out << f;
    Int(out, 11);                                                             // 11 group number
    out << CString("LP-12") << CString("LD-13");                              // 12, 13
    CLabelInfoOfOneHome label;
    // Lists are stored as a count followed by their entries, so the count must match what is
    // written after it or the later fields shift.
    out.WriteCount(1);                                                        // 14 label records
    out.WriteObject(&label);
    out << CString("BATCH-15") << CString("KENPIN-16") << CString("DEST-17");  // 15-17
    Int(out, 18);                                                             // 18 archive value
    out << CString("K1-19") << CString("K3-20");                              // 19, 20
    out.WriteCount(0);                                                        // 21 pending list
    Int(out, 22);                                                             // 22 mark value
    out << CString("SUB-23");                                                 // 23
    Int(out, 1), Int(out, 25);                                                // 24 batch last, 25 pick state
    out << CString("C0") << CString("C1") << CString("C2");                   // 26 categories
    Int(out, 2);                                                              // 27 carrier form
    out << CString("GROUP-28") << 29.5f;                                      // 28, 29
    Int(out, 30), Int(out, 1);                                                // 30 max count, 31 draw contents
    out.WriteCount(2);                                                        // 32 marks
    out << CString("M1") << CString("M2");
    Int(out, 33), Int(out, 34);                                               // 33 purpose, 34 load info
    out << CString("ROUTE-35") << CString("0101");                            // 35, 36
    Int(out, 0), Int(out, 1);                                                 // 37 auto colour, 38 state flags
    out << CString("SHIWAKE-39") << CString("NOTE-40");                       // 39, 40
    return out.GetBuffer();
}

} // namespace

TEST(PalletOfBaraRecord, Version25ReadsEveryFieldAndWritesTheSameBytes) {
    ScratchDir dir;
    CGLPalletOfBara base;
    const std::vector<uint8_t> fixture = Version25Record(base);
    CGLPalletOfBara p;
    CArchive in(fixture);
    p.Serialize(in);
    // Reaching the end exactly shows that the reader took neither too few nor too many bytes; one
    // field skipped at the end would not show up in the values alone.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(p.IsLimited(), 1);
    EXPECT_FLOAT_EQ(p.GetGridState().rowCursor, 0.11f);
    EXPECT_FLOAT_EQ(p.GetGridState().layerHeight, 0.18f);
    int group = 0;
    p.GetGroupNumber(group);
    EXPECT_EQ(group, 11);
    CString text;
    p.GetLoadingPosition(text);
    EXPECT_EQ(text, "LP-12");
    CObList labels;
    p.GetLabelInfos(&labels);
    EXPECT_EQ(labels.GetCount(), 1);
    // The caller owns the label records it gets and deletes them. They are copies: the pallet can
    // still write its own label into the second record below.
    for (CObject* o : labels) delete o;
    EXPECT_EQ(p.GetSequenceId(), "BATCH-15");
    EXPECT_EQ(p.GetKenpinKubun(), "KENPIN-16");
    EXPECT_EQ(p.GetShiwakeText(), "DEST-17");
    EXPECT_EQ(p.GetArchiveValue(), 18);
    EXPECT_EQ(p.GetKubunText(1), "K1-19");
    EXPECT_EQ(p.GetKubunText(3), "K3-20");
    EXPECT_EQ(p.GetPendingList(), nullptr);  // an empty list reads back as none
    EXPECT_EQ(p.GetMarkValue(), 22);
    EXPECT_EQ(p.GetSubCode(), "SUB-23");
    EXPECT_EQ(p.IsBatchLast(), 1);
    EXPECT_EQ(p.GetPickState(), 25);
    EXPECT_EQ(p.GetCategoryText(2), "C2");
    EXPECT_EQ(p.GetCarrierForm(), 2);
    EXPECT_EQ(p.GetGroupText(), "GROUP-28");
    EXPECT_FLOAT_EQ(p.GetVolume(), 29.5f);
    EXPECT_EQ(p.GetLimit(), 30);
    EXPECT_EQ(p.GetDrawChildOricon(), 1);
    EXPECT_TRUE(p.HasMark("M2"));
    EXPECT_EQ(p.GetPurpose(), 33);
    EXPECT_EQ(p.GetLoadInfo(), 34);
    EXPECT_EQ(p.GetRouteText(), "ROUTE-35");
    EXPECT_EQ(p.GetBunkiCode(), "0101");
    EXPECT_EQ(p.GetAutoColorByName(), 0);
    EXPECT_EQ(p.GetStateFlags(), 1);
    EXPECT_EQ(p.GetShiwakeCode(), "SHIWAKE-39");
    EXPECT_EQ(p.GetNote(), "NOTE-40");

    CArchive again;
    p.Serialize(again);
    // Equal bytes mean that the pallet writes version 25 itself, in the same order, and that the
    // empty pending list is written as a count of 0 again.
    EXPECT_EQ(again.GetBuffer(), fixture);
}

TEST(PalletOfBaraRecord, Version16ConvertsTheOldFormsAndColour) {
    ScratchDir dir;
    for (int oldForm : {3, 2}) {
        CGLPalletOfBara base;
        CArchive out;
        // The form is part of the element's record, so it has to be set before that is written.
        // When reading, the old value is therefore already in place before the version is known,
        // and is converted afterwards: 3 becomes 1, and 2 becomes 0.
        base.SetForm(oldForm);
        base.CGLElement::Serialize(out);
        Int(out, 16);
        Int(out, 0);
        for (int i = 0; i < 8; ++i) out << 0.5f;
        Int(out, 7);                                         // group number
        // In this version the cart is a simple flag; reading 1 gives the three-sided cart.
        Int(out, 1);                                         // the old cart flag
        // The value is not kept, but the reader has to step over its four bytes, or the colour
        // after it would be read from the wrong place.
        Int(out, 99);                                        // dropped
        // Colour 2 is stored among the pallet's own fields here, whereas the version 25 record
        // goes from the group number straight to the loading position.
        out << 0.1f << 0.2f << 0.3f;                         // colour 2
        out << CString("LP") << CString("LD");
        out.WriteCount(0);
        out << CString("B") << CString("K") << CString("D");
        Int(out, 0);
        out << CString("") << CString("");
        out.WriteCount(0);
        Int(out, 0);
        out << CString("");
        Int(out, 0), Int(out, 0);
        out << CString("") << CString("") << CString("");
        CGLPalletOfBara p;
        CArchive in(out.GetBuffer());
        p.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(p.GetForm(), oldForm == 3 ? 1 : 0);
        EXPECT_EQ(p.GetCarrierForm(), CGLPalletOfBara::CARRIER_THREE_SIDED_CART);
        EXPECT_FLOAT_EQ(p.GetColor2Green(), 0.2f);
        EXPECT_EQ(p.GetSequenceId(), "B");
        EXPECT_EQ(p.GetAutoColorByName(), 1);  // not in that version: the default stays
    }
}

TEST(PalletOfBaraRecord, AFileWithoutTheHeaderHoldsTheElementRecordAlone) {
    ScratchDir dir;
    CGLPalletOfBara writer;
    // The limit is switched on so that it differs from the default. Reading back 0 then proves
    // that the pallet's own fields were not stored.
    writer.SetLimited(1);
    CArchive out;
    out.m_bVersionHeader = false;
    writer.Serialize(out);
    CGLPalletOfBara p;
    CArchive in(out.GetBuffer());
    // Nothing in the bytes says that the header is missing, so the reader has to be told just like
    // the writer; otherwise it would look for a version after the element's record.
    in.m_bVersionHeader = false;
    p.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(p.IsLimited(), 0);
    EXPECT_EQ(p.GetAutoColorByName(), 1);
    EXPECT_FLOAT_EQ(p.GetColor1Green(), 0.8f);
}

TEST(PalletOfBaraRecord, APendingListAndLabelsRoundTrip) {
    ScratchDir dir;
    CGLPalletOfBara p;
    auto* pending = new CObList;
    pending->AddTail(new CLabelInfoOfOneHome);
    p.AppendPendingList(pending);
    auto* more = new CObList;
    more->AddTail(new CLabelInfoOfOneHome);
    // The lists are handed over, and the test deletes neither. The second one does not replace the
    // first: its entry is added, which makes two.
    p.AppendPendingList(more);
    EXPECT_EQ(p.GetPendingList()->GetCount(), 2);
    CArchive out;
    p.Serialize(out);
    CGLPalletOfBara q;
    CArchive in(out.GetBuffer());
    q.Serialize(in);
    ASSERT_NE(q.GetPendingList(), nullptr);
    EXPECT_EQ(q.GetPendingList()->GetCount(), 2);
    EXPECT_TRUE(q.HasPendingList());
}

TEST(PalletOfBaraInstance, CreateInstanceNamesFromTheSharedCounter) {
    ScratchDir dir;
    ResetElementInstanceCounter();
    // Constructing this pallet directly uses up no number, which is why the first created instance
    // is still 00001.
    CGLPalletOfBara p;
    // CreateInstance gives the new element to the caller and puts it in no document, so the test
    // has to delete it itself.
    std::unique_ptr<CGLElement> a(p.CreateInstance());
    std::unique_ptr<CGLElement> b(p.CreateInstance());
    EXPECT_EQ(a->GetName(), "PALLET_00001");
    EXPECT_EQ(b->GetName(), "PALLET_00002");
    EXPECT_EQ(b->GetElementNumber(), 2);
    EXPECT_EQ(a->GetDocument(), nullptr);
    EXPECT_FALSE(p.IsSteppable());
    // The counter outlives the test, so it is set back for those that follow.
    ResetElementInstanceCounter();
}

// ---- Sheet, parameters, menu ----------------------------------------------------------------------

TEST_F(PalletOfBaraTest, TheSheetShowsTheRowsAndTheStockAndRecoloursOnOk) {
    pallet->AcceptLoad(NewCarton("AB", "", 4));
    pallet->AcceptLoad(NewCarton("CD", "", 2));
    // Colouring by product is turned off so that the grey set next stays until OK is pressed and
    // the change can be seen.
    pallet->SetAutoColorByName(0);
    pallet->SetColor3(0.9f, 0.9f, 0.9f);
    ASSERT_EQ(pallet->EditProperties(), 1);
    CGeneralDialog* sheet = pallet->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Pallet Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Pallet");
    // A message box raised while the sheet opens would otherwise go unnoticed, so its text is
    // reported as a failure.
    for (const MessageBoxRecord& box : ui.MessageBoxes()) ADD_FAILURE() << box.text;
    const CGeneralDialogPage4& page = sheet->m_parameterPage;
    std::vector<std::string> labels;
    for (const CString& label : page.m_strParamLabel) labels.push_back(label.str());
    for (const char* label : {"排数", "列数", "层数", "换算散货最大装载数", "最大容量", "分类代码", "批量处理ID"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    const auto& checks = sheet->m_colorFormPage.m_strFormCheckLabel;
    EXPECT_NE(std::find(std::begin(checks), std::end(checks), CString("从商品名设定颜色")), std::end(checks));
    CGeneralDialogPage7* cartons = pallet->GetCartonPage();
    ASSERT_NE(cartons, nullptr);
    EXPECT_GE(sheet->GetPageIndex(cartons), 0);
    // The page counts from 0 in stock order, so 1 is the second of the two cartons.
    EXPECT_EQ(cartons->GetLoadAt(1), pallet->GetStockList().GetTail());
    // A second call finds the sheet open and keeps it, so there is one sheet per pallet at most.
    EXPECT_EQ(pallet->EditProperties(), 1);
    EXPECT_EQ(pallet->GetPropertySheet(), sheet);

    sheet->m_colorFormPage.m_bFormCheck[3] = 1;  // colour by product
    // The check box alone changes nothing on the pallet; OK applies it and then works out colour 3
    // from the stock, which replaces the grey.
    sheet->OnOKButton();
    EXPECT_EQ(pallet->GetAutoColorByName(), 1);
    EXPECT_NEAR(pallet->GetColor3Red(), 0.55f, 1e-6);
    EXPECT_NEAR(pallet->GetColor3Green(), 0.62f, 1e-6);
}

TEST_F(PalletOfBaraTest, TheParameterListEndsWithThePalletsOwnRows) {
    CPtrList list;
    pallet->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    const std::vector<std::string> tail = {"BarCode", "Limit", "Bank", "Bay", "Level",
                                           "Destination", "BatchID", "MaxOfAccess", "KenpinKubun"};
    // This has to stop the test on a short list, because names.end() - tail.size() would otherwise
    // point before the beginning.
    ASSERT_GE(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - tail.size(), names.end()), tail);
    for (const std::string& name : names) EXPECT_EQ(name.find("Color3"), std::string::npos) << name;
    // The list holds bare pointers and would not free its entries when it goes out of scope.
    DeleteParameterList(&list);
}

TEST_F(PalletOfBaraTest, OnACraneThePopupOffersTheOutputSectionsAsShippingOrders) {
    CraneDouble crane;
    IOSectionDouble in("IN_1", 0), out1("OUT_1", 1), out2("OUT_2", 1);
    crane.m_sections.AddTail(&in);
    crane.m_sections.AddTail(&out1);
    crane.m_sections.AddTail(&out2);
    pallet->SetParent(&crane);
    ElementContextMenu menu = pallet->BuildContextMenu();
    EXPECT_EQ(menu.popup.text, "pallet3");
    ASSERT_EQ(menu.popup.items.size(), 6u);
    const MenuItem& orders = menu.popup.items[1];
    EXPECT_EQ(orders.kind, MenuItem::Kind::Popup);
    EXPECT_EQ(orders.text, "指示从IOSection出库");
    // Three sections are on the crane but two are offered: the one with mode 0 is left out, and
    // the ids run on from 40000 without a gap for it.
    ASSERT_EQ(orders.items.size(), 2u);
    EXPECT_EQ(orders.items[0].id, 40000u);
    EXPECT_EQ(orders.items[1].id, 40001u);
    EXPECT_EQ(doc.GetDynamicMenuMode(), 1);
    // Building the menu has already switched the document's menu mode, so the menu is closed
    // properly before another one is built.
    menu.onClose();
    // The crane is a local of this test, so the pallet must not keep it as parent; without a crane
    // the other popup is chosen as well.
    pallet->SetParent(nullptr);

    ElementContextMenu plain = pallet->BuildContextMenu();
    EXPECT_EQ(plain.popup.text, "pallet2");
    std::vector<UINT> ids;
    // Separators are written as 0, so the comparison covers their position as well as the order of
    // the commands.
    for (const MenuItem& item : plain.popup.items) ids.push_back(item.kind == MenuItem::Kind::Separator ? 0 : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
}

TEST(PalletOfBaraNeighbours, TheStationsAddDeviceRowIsEnabled) {
    const AddDeviceRow* row = FindAddDeviceRow(32851);
    // An unknown id gives null, so the test must stop here before the row is dereferenced.
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLPalletizingStation));
}
