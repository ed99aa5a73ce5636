/*
 * Checks the plain box: its defaults, flag text, attributes, route, sheet, archive record,
 * borrowed drawing and position. Most cases work on a box outside any document, and only the sheet
 * case adds one to a document. Record cases write bytes through a small helper and feed them to
 * the reader under different version numbers. A derived test box opens up the drawing pointers, so
 * that the exchange between the box's own pair and a borrowed one can be watched and cleaned up.
 */
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A box whose own drawing pair a test can give and take back (the element part does not own one
// in these tests).
class TestBox : public CGLBox {
public:
    // Both pointers are handed over for good: the destructor below deletes whatever pair the box
    // owns.
    void GiveOwnPair(CDXFFileEntry* file, CDXFDataEntry* data) { m_pDxfDrawing = file, m_pDxfData = data; }
    CDXFFileEntry* CurrentFile() const { return m_pDxfDrawing; }
    CDXFDataEntry* CurrentData() const { return m_pDxfData; }
    // The order matters. While a drawing is borrowed, the current pointers refer to objects of
    // someone else, so the own pair has to be put back before anything is deleted. The saved slots
    // are deleted too, because a record can leave its pair there. Clearing all four keeps the base
    // destructor from seeing freed pointers.
    ~TestBox() override {
        RestoreTexture();
        delete m_pDxfDrawing;
        delete m_pDxfData;
        delete m_pSavedDxfFile;
        delete m_pSavedDxfData;
        m_pDxfDrawing = nullptr, m_pDxfData = nullptr, m_pSavedDxfFile = nullptr, m_pSavedDxfData = nullptr;
    }
};

// Returns a copy of the buffer, so the bytes outlive the local archive.
std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    CArchive out;
    write(out);
    return out.GetBuffer();
}

} // namespace

TEST(GLBox, DefaultsAndPositionalConstructor) {
    CGLBox box;
    EXPECT_EQ(box.GetDivisionCount(), 20);
    EXPECT_EQ(box.GetPickState(), 0);
    EXPECT_FALSE(box.IsSteppable());
    EXPECT_EQ(box.CountChildren(0), 1);
    EXPECT_EQ(box.GetPurpose(), 1);
    EXPECT_EQ(box.GetArrowState(), 0);

    // Sizes are given as length, height, width. The product total of a box is its volume, 0.3 *
    // 0.2 * 0.4 = 0.024.
    CGLBox made(1, 2, 3, "BOX_00007", "barcode001", 7, 0.3f, 0.2f, 0.4f, 0.7f, 0.8f, 0.0f, nullptr);
    EXPECT_EQ(made.GetName(), CString("BOX_00007"));
    EXPECT_EQ(made.GetElementNumber(), 7);
    EXPECT_FLOAT_EQ(made.GetLength(), 0.3f);
    EXPECT_FLOAT_EQ(made.GetHeight(), 0.2f);
    EXPECT_FLOAT_EQ(made.GetWidth(), 0.4f);
    EXPECT_FLOAT_EQ(made.GetColor1Green(), 0.8f);
    EXPECT_NEAR(made.GetChildProductTotal(), 0.3 * 0.2 * 0.4, 1e-6);
    EXPECT_EQ(made.GetDivisionCount(), 20);
}

TEST(GLBox, FlagTextCharacters) {
    CGLBox box;
    box.SetBoxFlagText("0101");
    // Positions count from 0, so "0101" is set at 1 and 3. Positions before the start or past the
    // end read as 0 instead of failing.
    struct { int position, expected; } cases[] = {{1, 1}, {3, 1}, {0, 0}, {2, 0}, {4, 0}, {-1, 0}, {100, 0}};
    for (auto c : cases) EXPECT_EQ(box.IsBoxValue(c.position), c.expected) << c.position;

    // SetBoxValue clears the character instead of setting it: position 1 turns "0101" into "0001"
    // and returns 1. Outside the text it returns 0 and changes nothing.
    EXPECT_EQ(box.SetBoxValue(1), 1);
    EXPECT_EQ(box.GetBunkiCode(), CString("0001"));
    EXPECT_EQ(box.SetBoxValue(4), 0);
    EXPECT_EQ(box.SetBoxValue(-1), 0);
    EXPECT_EQ(box.GetBunkiCode(), CString("0001"));
}

TEST(GLBox, FlagTextRanges) {
    // Text "00100": only the third character is set.
    struct { int from, to, expected; } cases[] = {
        {1, 2, 1}, {1, 3, 0}, {3, 3, 0}, {4, 5, 1},
        {4, 99, 1},  // to cut at the end
        {6, 9, 1},   // from past the end: nothing to test
        {5, 2, 0},   // to < from: the whole text
        {0, 2, 0},   // from < 1: the whole text
        {2, 0, 0},   // to < 1: the whole text
    };
    CGLBox box;
    box.SetBoxFlagText("00100");
    for (auto c : cases) EXPECT_EQ(box.SetBoxText(c.from, c.to), c.expected) << c.from << ".." << c.to;
    box.SetBoxFlagText("");
    // Limits below 1 select the whole text, and an empty text has no set character, so the result
    // is 1.
    EXPECT_EQ(box.SetBoxText(0, 0), 1);
}

TEST(GLBox, AttributesRouteAndReset) {
    CGLBox box;
    CString value = "A1";
    // The first argument selects the action: 1 stores the value under the name and 0 reads it
    // back. An empty name is refused, so the map keeps one entry.
    box.GetAttribute(1, "Shop", &value);
    value = "x";
    box.GetAttribute(1, "", &value);  // refused
    EXPECT_EQ(box.GetAttributeMap().GetCount(), 1);
    CString found;
    box.GetAttribute(0, "Shop", &found);
    EXPECT_EQ(found, CString("A1"));
    box.GetAttribute(1, "Root", &value);
    box.GetAttribute(2, "Shop", nullptr);
    EXPECT_EQ(box.GetAttributeMap().GetCount(), 1);

    CStringList route;
    box.SetLoadRoute(&route);
    EXPECT_TRUE(route.IsEmpty());
    // The route text is added once, even when the same list is passed twice; an empty route adds
    // nothing.
    box.SetRouteText("R1");
    box.SetLoadRoute(&route);
    box.SetLoadRoute(&route);
    ASSERT_EQ(route.GetCount(), 1);

    box.SetText("DEST-HELD");
    box.SetPickState(3);
    box.SetBoxFlagText("01");
    // Reset clears the attributes but leaves text, pick state, route and flag text alone, so code
    // that reuses a box has to clear those itself.
    EXPECT_EQ(box.Reset(), 1);
    EXPECT_TRUE(box.GetAttributeMap().IsEmpty());
    EXPECT_EQ(box.GetText(), CString("DEST-HELD"));
    EXPECT_EQ(box.GetPickState(), 3);
    EXPECT_EQ(box.GetRouteText(), CString("R1"));
    EXPECT_EQ(box.GetBunkiCode(), CString("01"));
}

TEST(GLBox, DivisionRaisedOnApplyOnly) {
    // The setter keeps the number as entered, and only ApplyProperties raises it to at least 3: 0,
    // 1 and 2 become 3, while 3 and 7 stay.
    for (int entered : {0, 1, 2, 3, 7}) {
        CGLBox box;
        box.SetDivisionCount(entered);
        EXPECT_EQ(box.ApplyProperties(), 1);
        EXPECT_EQ(box.GetDivisionCount(), entered < 3 ? 3 : entered) << entered;
    }
}

TEST(GLBox, PropertySheetRowsAndApplyRaisesTheDivision) {
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    doc.SetUnitCodes(0, 0, 0);  // mm
    auto* box = new CGLBox;
    // The box is handed to the document and is not deleted in this test.
    doc.AddElement(box, TRUE);
    box->SetDimensions(0.3f, 0.4f, 0.2f);
    // A value below 3 is stored as it is, which gives Apply something to raise later.
    box->SetDivisionCount(1);
    box->SetDestination("D-1");
    ASSERT_EQ(box->EditProperties(), 1);
    CGeneralDialog* sheet = box->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Box");
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 300.0f);
    std::vector<CString> items;
    for (const CString& item : sheet->m_colorFormPage.m_formItems) items.push_back(item);
    EXPECT_EQ(items, (std::vector<CString>{"立方体", "圆柱（垂直）", "圆柱（水平）"}));
    // The division count sits in parameter row 2 for a box, while the carton's sheet has it in row
    // 1.
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[2], "分割数");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[10], "D-1");
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    // A second request while the sheet is open succeeds but keeps the same sheet.
    EXPECT_EQ(box->EditProperties(), 1);
    EXPECT_EQ(box->GetPropertySheet(), sheet);

    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(box->GetDivisionCount(), 3);  // raised after the rows were written back
    EXPECT_EQ(box->GetDestination(), "D-1");
    box->DestroyProperties();
}

// The box's own record: version 5, division, pick state, two model objects, route, flag text.
TEST(GLBox, RecordFixtureAndRoundTrip) {
    CGLBox box;
    // 2 is below the limit used by Apply, so the round trip shows that saving and loading do not
    // raise it.
    box.SetDivisionCount(2);
    box.SetPickState(4);
    box.SetRouteText("ROUTE-A");
    box.SetBoxFlagText("0110");
    // 21 is the version of the surrounding element part, passed in by the caller. The box writes
    // its own version, 5, as the first number of its record.
    std::vector<uint8_t> written = Bytes([&](CArchive& ar) { box.SerializeBoxPart(ar, 21); });

    std::vector<uint8_t> fixture = Bytes([](CArchive& ar) {
        ar << int32_t(5) << int32_t(2) << int32_t(4);
        ar.WriteObject(nullptr);
        ar.WriteObject(nullptr);
        ar << CString("ROUTE-A") << CString("0110");
    });
    EXPECT_EQ(written, fixture);

    CGLBox loaded;
    CArchive in(written);
    loaded.SerializeBoxPart(in, 21);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetDivisionCount(), 2);  // as stored, not raised
    EXPECT_EQ(loaded.GetPickState(), 4);
    EXPECT_EQ(loaded.GetRouteText(), CString("ROUTE-A"));
    EXPECT_EQ(loaded.GetBunkiCode(), CString("0110"));
}

TEST(GLBox, OlderRecords) {
    // An element part below version 16 carries no box fields: the defaults stay.
    {
        CGLBox box;
        CArchive in(Bytes([](CArchive& ar) { ar << int32_t(5) << int32_t(8); }));
        box.SerializeBoxPart(in, 15);
        EXPECT_EQ(box.GetDivisionCount(), 20);
        EXPECT_EQ(box.GetRouteText(), CString(""));
        // Both numbers, 4 bytes each, are still unread: for an element part below 16 the reader
        // must return before it touches the archive, or the fields that follow would shift.
        EXPECT_EQ(in.GetRemaining(), 8u);
    }
    // Version 1: division only.
    {
        CGLBox box;
        // The record ends after the division, so the pick state keeps its default.
        CArchive in(Bytes([](CArchive& ar) { ar << int32_t(1) << int32_t(12); }));
        box.SerializeBoxPart(in, 16);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(box.GetDivisionCount(), 12);
        EXPECT_EQ(box.GetPickState(), 0);
    }
    // Version 3 with its flag set: a file record and a data record read in place.
    {
        TestBox box;
        CArchive in(Bytes([](CArchive& ar) {
            // Version 3, division 9, pick state 2, then the flag that announces the two records
            // stored in place.
            ar << int32_t(3) << int32_t(9) << int32_t(2) << int32_t(1);
            ar << int32_t(2);                                                       // file record
            ar << int32_t(1) << int32_t(1) << 1.0f << 2.0f << 1.0f << 1.0f << CString("a.dxf");  // data
            ar.WriteCount(0);
            ar << int32_t(99);  // what follows the box part
        }));
        box.SerializeBoxPart(in, 21);
        EXPECT_EQ(box.GetPickState(), 2);
        // The pair that was read goes into the saved slots, which is why the test box deletes
        // those as well.
        ASSERT_NE(box.GetSavedDxfData(), nullptr);
        ASSERT_NE(box.GetSavedDxfFile(), nullptr);
        EXPECT_EQ(box.GetSavedDxfData()->m_strFileName, CString("a.dxf"));
        EXPECT_FLOAT_EQ(box.GetSavedDxfData()->m_fScale2, 2.0f);
        EXPECT_EQ(box.GetRouteText(), CString(""));
        int32_t rest = 0;
        in >> rest;
        // Finding 99 proves that the reader consumed the in-place records exactly to their end.
        EXPECT_EQ(rest, 99);
    }
    // Version 4: the two objects; a re-save writes version 5.
    {
        TestBox box;
        // The written objects are locals that end with the lambda, so the box holds new ones made
        // while reading.
        CArchive in(Bytes([](CArchive& ar) {
            ar << int32_t(4) << int32_t(6) << int32_t(0);
            CDXFFileEntry file;
            CDXFDataEntry data;
            data.m_bShow = 1;
            ar.WriteObject(&file);
            ar.WriteObject(&data);
        }));
        box.SerializeBoxPart(in, 21);
        EXPECT_TRUE(in.IsAtEnd());
        ASSERT_NE(box.GetSavedDxfData(), nullptr);
        EXPECT_TRUE(box.GetSavedDxfData()->HasDrawing());
        CArchive again;
        // Old layouts are only read: saving the same box puts the current version at the front.
        box.SerializeBoxPart(again, 21);
        CArchive check(again.GetBuffer());
        int32_t version = 0;
        check >> version;
        EXPECT_EQ(version, 5);
    }
}

TEST(GLBox, BorrowedModel) {
    // Locals are destroyed in reverse order, so the borrowed objects are already gone when the
    // box's destructor runs. RestoreTexture may therefore exchange the pointers but must not read
    // through the borrowed ones.
    TestBox box;
    auto* ownFile = new CDXFFileEntry;
    auto* ownData = new CDXFDataEntry;
    box.GiveOwnPair(ownFile, ownData);
    CDXFFileEntry otherFile;
    CDXFDataEntry empty, drawing;
    // The show flag makes this entry count as having a drawing; the other one is refused because
    // it has none.
    drawing.m_bShow = 1;

    box.RestoreTexture();  // nothing borrowed: nothing changes
    EXPECT_EQ(box.CurrentData(), ownData);
    box.SwapTexture(&otherFile, &empty);  // holds no drawing
    EXPECT_EQ(box.CurrentData(), ownData);
    EXPECT_EQ(box.GetSavedDxfData(), nullptr);

    // Borrowing moves the own pair into the saved slots and puts the other pair in its place.
    box.SwapTexture(&otherFile, &drawing);
    EXPECT_EQ(box.CurrentData(), &drawing);
    EXPECT_EQ(box.CurrentFile(), &otherFile);
    EXPECT_EQ(box.GetSavedDxfData(), ownData);

    CDXFDataEntry second;
    second.m_bShow = 1;
    // Accepting a second loan would store the first borrowed pair as if it were the box's own, and
    // the real one would be lost.
    box.SwapTexture(nullptr, &second);  // already borrowed
    EXPECT_EQ(box.CurrentData(), &drawing);

    box.RestoreTexture();
    EXPECT_EQ(box.CurrentData(), ownData);
    EXPECT_EQ(box.CurrentFile(), ownFile);
    EXPECT_EQ(box.GetSavedDxfData(), nullptr);

    // Destroyed while borrowing: the own pair goes back first (the test box then frees it).
    box.SwapTexture(&otherFile, &drawing);
}

TEST(GLBox, PositionsThroughTheCarrier) {
    // Each of the three calls answers with different numbers, so the checks show which one the box
    // used.
    class Carrier : public CGLElement {
    public:
        void GetLoadPositionFor(CGLElement*, float* x, float* y, float* z) override { *x = 1, *y = 2, *z = 3; }
        void GetLoadPositionFor2(CGLElement*, float* x, float* y, float* z) override { *x = 4, *y = 5, *z = 6; }
        void GetLoadPositionFor3(CGLElement*, float* x, float* y, float* z) override { *x = 7, *y = 8, *z = 9; }
    } carrier;
    CGLBox box;
    // The start value -1 makes a written 0 distinguishable from an untouched variable.
    float x = -1, y = -1, z = -1;
    box.GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 0.0f);  // no carrier: the cached world position
    box.SetParent(&carrier);
    box.GetPosition(&x, &y, &z);
    EXPECT_EQ(x, 1.0f);
    box.GetExitPosition(&x, &y, &z);
    EXPECT_EQ(y, 5.0f);
    box.GetCenterPosition(&x, &y, &z);
    EXPECT_EQ(z, 9.0f);
    // The link is cut before box and carrier are destroyed.
    box.SetParent(nullptr);
}

TEST(GLBox, FootprintFollowsTheTurn) {
    CGLBox box(0, 0, 0, "B", "b", 1, 1.2f, 0.5f, 0.8f, 1, 1, 1, nullptr);
    box.SetDrawable(0);
    // A quarter turn exchanges length and width, so 1.2 by 0.8 becomes 0.8 by 1.2. The angle given
    // to GetLengthFor is added to the box's own turn: 90 and -90 cancel out and the length is 1.2
    // again.
    box.SetYRotation(90.0f);
    EXPECT_NEAR(box.GetLength(), 0.8f, 1e-6);
    EXPECT_NEAR(box.GetWidth(), 1.2f, 1e-6);
    EXPECT_NEAR(box.GetLengthFor(-90), 1.2f, 1e-6);
}
