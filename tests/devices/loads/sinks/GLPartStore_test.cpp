// The part store: rows, rows side by side and layers of the loads it takes, the height limit, the
// reset, its record in both layouts, its stored defaults, parameter lists, sheet and menu.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Each test starts with one store, element number 1, held by an open document. Boxes made by the
// helpers enter the document first and are then offered to the store, which places them and
// becomes their parent. Expected positions are in the store's own coordinates: x runs along a row,
// z across the rows and y up the layers.
class PartStoreTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse. The scratch directory is there
    // before SetUp makes a store, whose constructor may write the settings file, and the host
    // outlives the document that points to it.
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    // Handed to the document in SetUp; the tests never delete it themselves.
    CGLPartStore* store = nullptr;
    // Counts the boxes made so far and supplies their names and numbers. It is never set back
    // within a test, so a name checked after a reset cannot belong to a later box.
    int loads = 0;

    void SetUp() override {
        doc.SetHost(&host);
        store = new CGLPartStore;
        doc.AddElement(store, TRUE);
        store->SetDeviceNameEx("PART_STORE_00001", FALSE);
        store->SetElementNumberOnly(1);
    }
    void TearDown() override { doc.OnCloseDocument(); }
    // A box 0.4 long, 0.2 wide and 0.3 high unless told otherwise.
    CGLBox* Box(float length = 0.4f, float width = 0.2f, float height = 0.3f) {
        ++loads;
        // The constructor takes height before width, whereas Box() and SetDimensions take width
        // before height. Numbers start at 101, clear of the store's number 1.
        auto* box = new CGLBox(0, 0, 0, FormatString("BOX_%05d", loads), "b", 100 + loads, length, height, width, 1,
                               0, 0, nullptr);
        doc.AddElement(box, TRUE);
        return box;
    }
    // Positions are running sums of floats, so they are compared with a small tolerance instead of
    // exactly.
    void ExpectAt(CGLElement* load, float x, float y, float z, const char* what) {
        EXPECT_NEAR(load->GetX(), x, 1e-5) << what;
        EXPECT_NEAR(load->GetY(), y, 1e-5) << what;
        EXPECT_NEAR(load->GetZ(), z, 1e-5) << what;
    }
    // Offers boxes until one is refused or the count is reached; answers the boxes taken.
    // Loads are known by name once they may be deleted: a deleted load's block goes to the next one.
    static std::vector<CString> Names(const std::vector<CGLBox*>& boxes) {
        std::vector<CString> names;
        for (CGLBox* box : boxes) names.push_back(box->GetName());
        return names;
    }
    // A result shorter than count means the store refused a box. That box is taken out of the
    // document again, so that only stored boxes stay behind; the ones taken are returned in the
    // order they were offered.
    std::vector<CGLBox*> Fill(int count) {
        std::vector<CGLBox*> taken;
        for (int i = 0; i < count; ++i) {
            CGLBox* box = Box();
            if (!store->AcceptLoad(box)) {
                doc.RemoveElement(box, 0);
                break;
            }
            taken.push_back(box);
        }
        return taken;
    }
    // Fills the store with boxes and lets them go again, keeping the cursors where they stand: the
    // store's record alone, without loads to write.
    void FillAndLetGo(int count) {
        Fill(count);
        // The parent is cleared while the child list can still be walked. The boxes themselves
        // stay in the document, and since Reset is not called, the cursors keep the values the
        // filling gave them.
        for (CObject* o : *store->GetChildList()) static_cast<CGLElement*>(o)->SetParent(nullptr);
        store->GetChildList()->RemoveAll();
    }
};

TEST_F(PartStoreTest, InitLeavesTheCursorsAThirtiethIn) {
    EXPECT_FLOAT_EQ(store->GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(store->GetHeight(), 1.7f);
    // The margin is 1/30 of the 1.0 length, which leaves 1 - 0.0333333 = 0.9666667 free both along
    // the row and across the rows. The height has no margin.
    EXPECT_FLOAT_EQ(store->GetRowCursor(), 0.0333333f);
    EXPECT_FLOAT_EQ(store->GetRowPosition(), 0.0333333f);
    EXPECT_FLOAT_EQ(store->GetRowFreeLength(), 0.9666667f);
    EXPECT_FLOAT_EQ(store->GetFreeWidth(), 0.9666667f);
    EXPECT_FLOAT_EQ(store->GetFreeHeight(), 1.7f);
    // The entry space while the store has room; it turns to -1 once the height limit is reached.
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), 10.0f);
    EXPECT_FLOAT_EQ(store->GetColor2Blue(), 0.5f);
    EXPECT_EQ(store->UpdateStep(1.0f, FALSE, nullptr), 1);
}

// Loads stand 0.02 apart. A row has 0.9666667 free and each box uses 0.42, so after two boxes
// 0.1266667 is left and the third opens a new row. Rows use 0.22 each, so four fit across, and a
// layer holds eight boxes.
TEST_F(PartStoreTest, LoadsFillRowsThenRowsSideBySideThenLayers) {
    std::vector<CGLBox*> boxes = Fill(9);
    ASSERT_EQ(boxes.size(), 9u);
    // Positions are the centres of the loads: x = 0.0333333 + 0.4 / 2 and z = 0.0333333 + 0.2 / 2.
    // The y value is the floor of the layer, not the middle of the box.
    ExpectAt(boxes[0], 0.2333333f, 0.0f, 0.1333333f, "first");
    ExpectAt(boxes[1], 0.6533333f, 0.0f, 0.1333333f, "second");
    ExpectAt(boxes[2], 0.2333333f, 0.0f, 0.3533333f, "third opens row 2");
    ExpectAt(boxes[7], 0.6533333f, 0.0f, 0.7933333f, "eighth ends row 4");
    // After four rows 0.0866667 of the width is left, less than the 0.2 a box needs. The next
    // layer starts at the height of the tallest load below, 0.3.
    ExpectAt(boxes[8], 0.2333333f, 0.3f, 0.1333333f, "ninth opens layer 2");
    EXPECT_EQ(boxes[8]->GetParent(), store);
    // A stored load no longer counts as drawable by itself; the store draws it along with its own
    // body.
    EXPECT_EQ(boxes[8]->IsDrawable(), 0);
    EXPECT_EQ(store->GetLoadCount(), 9);

    // A pallet counts a tenth of its height in its layer.
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00100", 100, &doc, nullptr);
    pallet->SetDimensions(0.4f, 0.2f, 3.0f);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(store->AcceptLoad(pallet));
    // The pallet joins the ninth box in layer 2 and counts as 3.0 / 10 = 0.3. Counted at its full
    // height, it would raise this value to 3.0.
    EXPECT_NEAR(store->GetLayerTallest(), 0.3f, 1e-6);
}

// Boxes 0.3 long use 0.32 each, so three take 0.96 of the 0.9666667 free and the fourth opens row
// 2. Its z is 0.0333333 + 0.22 + 0.1 = 0.3533333.
TEST_F(PartStoreTest, SmallerLoadsAfterAResetStartTheFirstRowAtTheFullLength) {
    store->Reset();
    std::vector<CGLBox*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(Box(0.3f, 0.2f, 0.25f));
        ASSERT_TRUE(store->AcceptLoad(boxes.back()));
    }
    ExpectAt(boxes[0], 0.1833333f, 0.0f, 0.1333333f, "first");
    ExpectAt(boxes[1], 0.5033333f, 0.0f, 0.1333333f, "second");
    ExpectAt(boxes[2], 0.8233333f, 0.0f, 0.1333333f, "third");
    ExpectAt(boxes[3], 0.1833333f, 0.0f, 0.3533333f, "fourth");
}

TEST_F(PartStoreTest, ResetEmptiesTheStoreAndKeepsTheWidestAndTallest) {
    // Outside a run Reset deletes the boxes at once, so their names are copied beforehand and no
    // box pointer is used afterwards.
    const std::vector<CString> names = Names(Fill(3));
    ASSERT_EQ(store->Reset(), 1);
    EXPECT_EQ(store->GetLoadCount(), 0);
    for (const CString& name : names) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name.c_str();
    EXPECT_FLOAT_EQ(store->GetRowCursor(), 0.0333333f);
    EXPECT_FLOAT_EQ(store->GetRowPosition(), 0.0333333f);
    EXPECT_FLOAT_EQ(store->GetRowFreeLength(), 0.9666667f);
    EXPECT_FLOAT_EQ(store->GetFreeWidth(), 0.9666667f);
    EXPECT_FLOAT_EQ(store->GetLayerFloor(), 0.0f);
    EXPECT_FLOAT_EQ(store->GetFreeHeight(), 1.7f);
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), 10.0f);
    // The widest and tallest values are the ones Reset does not set back; they still describe the
    // boxes just deleted.
    EXPECT_FLOAT_EQ(store->GetRowWidest(), 0.2f);
    EXPECT_FLOAT_EQ(store->GetLayerTallest(), 0.3f);

    // While a run goes on the loads are queued for deletion at the end of the tick.
    const std::vector<CGLBox*> boxes = Fill(2);  // alive until the tick ends
    doc.OnFixedInterval();
    doc.OnStartStop();
    ASSERT_TRUE(doc.IsRunning());
    store->Reset();
    EXPECT_EQ(store->GetLoadCount(), 0);
    for (CGLBox* box : boxes) {
        // The queued boxes have already left the store and lost their parent, but they still
        // exist, which is why their pointers may be used here.
        EXPECT_NE(doc.GetDeferredList().Find(box), nullptr);
        EXPECT_EQ(box->GetParent(), nullptr);
    }
    doc.OnStartStop();
}

// Five layers of 0.3 use 1.5 of the 1.7 height. The 41st box needs a sixth layer, and the 0.2 left
// is too low for it.
TEST_F(PartStoreTest, WithTheLimitTheStoreRefusesOnceItsHeightIsUsedUp) {
    store->SetLimitFlag(1);
    std::vector<CGLBox*> boxes = Fill(41);
    ASSERT_EQ(boxes.size(), 40u);  // five layers of eight
    ExpectAt(boxes[39], 0.6533333f, 1.2f, 0.7933333f, "fortieth");
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), -1.0f);
    // The refusal itself has already moved the cursors to the sixth layer: the floor is at 5 * 0.3
    // and 1.7 - 1.5 is free.
    EXPECT_NEAR(store->GetLayerFloor(), 1.5f, 1e-5);
    EXPECT_NEAR(store->GetFreeHeight(), 0.2f, 1e-5);
    // Devices in front see the refusal here, before they offer a load. The value does not depend
    // on a load being passed.
    EXPECT_EQ(store->GetEntrySpace(nullptr, nullptr), -1.0f);

    // Offered anyway, the load fits the fresh row of the new layer.
    CGLBox* again = Box();
    // AcceptLoad does not look at the entry space. It checks the height when a new layer is
    // opened, and that already happened during the refused offer, so this box goes into the open
    // row although its top, at 1.8, is above the store's height.
    ASSERT_TRUE(store->AcceptLoad(again));
    ExpectAt(again, 0.2333333f, 1.5f, 0.1333333f, "offered again");
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), -1.0f);  // until the next reset
    store->Reset();
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), 10.0f);
}

// Without the limit a new layer is opened whatever height is left. The 49th box opens the seventh
// layer at 6 * 0.3 = 1.8, above the 1.7 frame, and the entry space stays at 10.
TEST_F(PartStoreTest, WithoutTheLimitLayersRiseAboveTheFrame) {
    std::vector<CGLBox*> boxes = Fill(49);
    ASSERT_EQ(boxes.size(), 49u);
    ExpectAt(boxes[40], 0.2333333f, 1.5f, 0.1333333f, "41st");
    ExpectAt(boxes[48], 0.2333333f, 1.8f, 0.1333333f, "49th");
    EXPECT_FLOAT_EQ(store->GetEntrySpaceMember(), 10.0f);
}

// The store's own part of a record: the bytes after the element's record.
std::vector<uint8_t> OwnBytes(CGLPartStore& store, bool current) {
    CArchive all, base;
    // Both archives need the same setting, because it selects the layout of the element's record
    // too; otherwise the shorter buffer would not be the beginning of the longer one.
    all.m_bVersionHeader = base.m_bVersionHeader = current;
    store.Serialize(all);
    store.CGLElement::Serialize(base);
    const std::vector<uint8_t>& a = all.GetBuffer();
    const std::vector<uint8_t>& b = base.GetBuffer();
    EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin()));
    return std::vector<uint8_t>(a.begin() + long(b.size()), a.end());
}

// Copies the value's bytes as they lie in memory, to be compared with what the archive wrote.
std::vector<uint8_t> Int32(int32_t v) {
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &v, 4);
    return out;
}
std::vector<uint8_t> Float(float v) {
    std::vector<uint8_t> out(4);
    std::memcpy(out.data(), &v, 4);
    return out;
}

TEST_F(PartStoreTest, TheRecordHoldsVersionTwoTheLimitAndTheEightCursorValues) {
    store->SetLimitFlag(1);
    // Three boxes put the cursors in the second row, so the values compared below differ from
    // those of a new store.
    FillAndLetGo(3);
    store->SetColor2(0.9f, 0.8f, 0.7f);
    std::vector<uint8_t> expected;
    // The order of this list is the order in the file: two integers and eight floats, 40 bytes in
    // all. The frame colour is not among them; it travels in the element's record.
    for (auto part : {Int32(2), Int32(1), Float(store->GetRowCursor()), Float(store->GetLayerFloor()),
                      Float(store->GetRowPosition()), Float(store->GetRowFreeLength()), Float(store->GetFreeHeight()),
                      Float(store->GetFreeWidth()), Float(store->GetRowWidest()), Float(store->GetLayerTallest())})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(OwnBytes(*store, true), expected);

    // Written, read and written again: the same bytes; the frame colour stays.
    CArchive out;
    store->Serialize(out);
    CGLPartStore read;
    CArchive in(out.GetBuffer());
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
    EXPECT_FLOAT_EQ(read.GetColor2Red(), 0.9f);
    EXPECT_FLOAT_EQ(read.GetRowCursor(), store->GetRowCursor());
    EXPECT_EQ(read.GetLimitFlag(), 1);

    // A version-1 record sets the frame colour back.
    std::vector<uint8_t> v1 = out.GetBuffer();
    // With no loads to write, the store's part is the end of the record, so its version is 40
    // bytes before the end. Changing the lowest byte turns 2 into 1.
    const size_t versionAt = v1.size() - expected.size();
    v1[versionAt] = 1;
    CGLPartStore fromV1;
    CArchive inV1(v1);
    fromV1.Serialize(inV1);
    EXPECT_TRUE(inV1.IsAtEnd());
    EXPECT_FLOAT_EQ(fromV1.GetColor2Red(), 0.3f);
    EXPECT_FLOAT_EQ(fromV1.GetColor2Green(), 0.4f);
    EXPECT_FLOAT_EQ(fromV1.GetColor2Blue(), 0.5f);
    // The rest of a version-1 record is read as usual; only the colour is treated differently.
    EXPECT_FLOAT_EQ(fromV1.GetRowWidest(), store->GetRowWidest());
}

TEST_F(PartStoreTest, TheOlderRecordIsShorterAndSetsTheFrameColour) {
    FillAndLetGo(3);
    store->SetLimitFlag(1);
    store->SetColor2(0.9f, 0.8f, 0.7f);
    // The element's legacy record is written as version 8, which carries the store's version.
    std::vector<uint8_t> own = OwnBytes(*store, false);
    // The store's own part has the same 40 bytes in this layout: version, limit and eight floats.
    ASSERT_EQ(own.size(), 4u + 4u + 6u * 4u + 2u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(own.begin(), own.begin() + 8), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0}));

    CArchive out;
    out.m_bVersionHeader = false;
    store->Serialize(out);
    CGLPartStore read;
    CArchive in(out.GetBuffer());
    in.m_bVersionHeader = false;
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetLimitFlag(), 1);
    EXPECT_FLOAT_EQ(read.GetRowPosition(), store->GetRowPosition());
    EXPECT_FLOAT_EQ(read.GetLayerTallest(), 0.3f);
    // The store's version in this record is 2, yet the 0.9, 0.8 and 0.7 set above do not come
    // back: the older layout ends with the fixed frame colour as well.
    EXPECT_FLOAT_EQ(read.GetColor2Red(), 0.3f);
    EXPECT_FLOAT_EQ(read.GetColor2Green(), 0.4f);
    EXPECT_FLOAT_EQ(read.GetColor2Blue(), 0.5f);
}

TEST_F(PartStoreTest, AModelWithAFilledStoreRoundTrips) {
    store->SetLimitFlag(1);
    // Ten boxes fill the first layer and put two in the second, so the layer floor read back below
    // is 0.3 and not the 0 of a new store.
    Fill(10);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc reread;
    reread.SetHost(&host);
    ASSERT_TRUE(reread.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLPartStore>(reread.FindElementByName("PART_STORE_00001"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDocument(), &reread);
    EXPECT_EQ(read->GetLimitFlag(), 1);
    EXPECT_FLOAT_EQ(read->GetLayerFloor(), 0.3f);
    EXPECT_EQ(reread.SaveToBytes(), bytes);
    // TearDown closes only the fixture's document, so this second one is closed here.
    reread.OnCloseDocument();
}

TEST(PartStoreDefaultsTest, ANewStoreWritesItsSectionAndCtrlLeavesTheFileAlone) {
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    { CGLPartStore first; }
    // Colours are stored as whole numbers out of 255 with the fraction cut off: 0.3 * 255 = 76.5
    // becomes 76 and 0.5 * 255 = 127.5 becomes 127.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[PartStore]\r\nLimit=FALSE\r\nLength=1.000000\r\nHeight=1.700000\r\nWidth=1.000000\r\n"
              "Color_1_Red=127\r\nColor_1_Green=178\r\nColor_1_Blue=127\r\n"
              "Color_2_Red=76\r\nColor_2_Green=102\r\nColor_2_Blue=127\r\n");

    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PartStore", "Limit", "TRUE"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PartStore", "Height", "2.5"));
    {
        CGLPartStore read;
        EXPECT_EQ(read.GetLimitFlag(), 1);
        EXPECT_FLOAT_EQ(read.GetHeight(), 2.5f);
    }

    const std::string before = ReadBytes(SettingsFile());
    // With Ctrl held the constructor neither reads nor writes the settings. The file still says
    // TRUE and 2.5, but the store comes up with limit 0 and height 1.7.
    host.SetKeyHeld(UiKey::Control, true);
    CGLPartStore held;
    EXPECT_EQ(held.GetLimitFlag(), 0);
    EXPECT_FLOAT_EQ(held.GetHeight(), 1.7f);
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
}

TEST(PartStoreDefaultsTest, NoSettingsFileIsCreatedWithCtrlHeld) {
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    host.SetKeyHeld(UiKey::Control, true);
    CGLPartStore store;
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(PartStoreTest, ParameterListsSheetMenuAndCreation) {
    CPtrList list;
    store->BuildParameterList(&list);
    EXPECT_NE(FindParameter(&list, "Limit"), nullptr);
    EXPECT_NE(FindParameter(&list, "Color2R"), nullptr);
    for (const char* gone : {"Color3R", "Form", "Power"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    // The list is used again for the grouped form, so its entries are released first. That form
    // has one Color2 entry where the plain one has an entry such as Color2R for each channel.
    DeleteParameterList(&list);
    store->BuildGroupedParameterList(&list);
    EXPECT_NE(FindParameter(&list, "Limit"), nullptr);
    EXPECT_NE(FindParameter(&list, "Color2"), nullptr);
    for (const char* gone : {"Color3", "Speed", "BarCode", "Power", "Form"})
        EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    DeleteParameterList(&list);

    ASSERT_EQ(store->EditProperties(), 1);
    CGeneralDialog* sheet = store->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("Part Store"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Part Store");
    // Asking again while the sheet is open succeeds and keeps the same sheet instead of making a
    // second one.
    EXPECT_EQ(store->EditProperties(), 1);
    EXPECT_EQ(store->GetPropertySheet(), sheet);
    store->DestroyProperties();

    const MenuItem popup = LoadElementPopup(kPartStorePopup);
    EXPECT_EQ(popup.text, CString("part store"));
    ASSERT_EQ(popup.items.size(), 8u);
    EXPECT_EQ(popup.items[0].text, CString("添加货箱(&A)"));
    // This id is what the test of the reset command answers the menu with.
    EXPECT_EQ(popup.items[6].id, 32837u);
    EXPECT_EQ(popup.items[6].text, CString("重置 (&S)"));

    // Creatable by its runtime class, as the model file and the add-device commands make it.
    CObject* made = CRuntimeClass::FromName("CGLPartStore")->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CGLPartStore*>(made)->GetHeight(), 1.7f);
    // This store was never added to a document, so the test deletes it.
    delete made;
}

TEST_F(PartStoreTest, ResetChosenFromTheStoresMenuEmptiesIt) {
    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    CCommandTable frame;
    doc.AddDocumentCommands(frame);
    SetFrameCommandTable(&frame);
    const std::vector<CString> names = Names(Fill(3));
    doc.SelectElement(store);
    // The answer is set before the menu opens, because GetContextMenu shows the menu and carries
    // out the choice within the one call.
    menus.AnswerPopupMenu(32837);
    store->GetContextMenu(nullptr, 0, 0);
    // Both globals point to objects local to this test. They are put back before the first ASSERT,
    // which would leave the function on failure and keep them pointing at destroyed objects.
    SetFrameCommandTable(nullptr);
    SetContextMenuHost(previous);
    ASSERT_FALSE(menus.PopupMenus().empty());
    EXPECT_EQ(menus.PopupMenus().back().title, CString("part store"));
    EXPECT_EQ(store->GetLoadCount(), 0);
    for (const CString& name : names) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name.c_str();
}

}  // namespace
