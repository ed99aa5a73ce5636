// The barcode information converter: items read and written, the hand-over, the table file, the
// record, the defaults, the item page and the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "fw/DateTime.h"
#include "core/TestLinkDevices.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/GeneralDialog.h"
#include "wms/ConvertItemPage.h"
#include "wms/GLBarcodeInfoConverter.h"

namespace {

// A next device that refuses every load and offers a fixed entry space.
class RefusingDevice : public CGLElement {
public:
    // Counts the offer before refusing it, which lets a test tell a load that was offered and
    // turned down from one that never got this far.
    BOOL AcceptLoad(CGLElement*) override { ++offers; return 0; }
    // Differs from the 0 the converter gives without a next device, so reading 2.5 back from the
    // converter shows that the question was passed on.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 2.5f; }
    int offers = 0;
};

// Holds a document with a converter and a sink that are not yet connected; each test that hands
// loads over calls SetNextDevice itself. The order of the members matters: the initialisers of
// converter and sink call Add, which uses doc, so doc has to be declared before them.
class ConverterTest : public ::testing::Test {
protected:
    // The model stands in the scratch folder, apart from the folder the program works in: its
    // table file named without a folder lies beside it.
    ConverterTest() { doc.SetPathName(dir.file("model.emu").c_str()); }
    template <class T>
    T* Add(T* element, const char* name) {
        // The name is set before the element enters the document. Tests rely on it later, when
        // they look for CONV in a loaded model or in a log line.
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The box gets no parent from the test; after a successful hand-over its parent is the device
    // that took it.
    CGLElement* Box(const char* barcode) {
        CGLElement* box = doc.CreateBox();
        box->SetBarcode(barcode);
        return box;
    }

    ScratchDir dir;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLBarcodeInfoConverter* converter = Add(new CGLBarcodeInfoConverter, "CONV");
    CGLPartSink* sink = Add(new CGLPartSink, "SINK");
};

// Covers both outcomes of a lookup. A001 is in the table, so its destination becomes SHIP-3 while
// its barcode stays. A002 is not, so it keeps D0 and is still passed on.
TEST_F(ConverterTest, ALoadLeavesWithTheValueOfItsSourceTextInItsTargetItem) {
    converter->SetNextDevice(sink);
    converter->SetItems(CGLBarcodeInfoConverter::kBarcode, CGLBarcodeInfoConverter::kDestination);
    converter->SetCode("A001", "SHIP-3");
    CGLElement* known = Box("A001");
    CGLElement* other = Box("A002");
    other->SetDestination("D0");
    EXPECT_TRUE(converter->AcceptLoad(known));
    EXPECT_TRUE(converter->AcceptLoad(other));
    EXPECT_EQ(known->GetDestination(), "SHIP-3");
    EXPECT_EQ(known->GetBarcode(), "A001");
    EXPECT_EQ(other->GetDestination(), "D0");
    EXPECT_EQ(known->GetParent(), sink);
}

TEST_F(ConverterTest, EveryItemIsReadAndWrittenThroughItsLoadOperation) {
    using C = CGLBarcodeInfoConverter;
    // The read function goes straight to the load's own getter, so a write through the converter
    // is checked without trusting the converter's own reading.
    struct Case {
        int item;
        std::string (*read)(CGLElement*);
    };
    const Case cases[] = {
        {C::kBarcode, [](CGLElement* e) { return std::string(e->GetBarcode().c_str()); }},
        {C::kDestination, [](CGLElement* e) { return std::string(e->GetDestination().c_str()); }},
        {C::kDivision1, [](CGLElement* e) { return std::string(e->GetKubunText(1).c_str()); }},
        {C::kDivision2, [](CGLElement* e) { return std::string(e->GetKubunText(2).c_str()); }},
        {C::kDivision3, [](CGLElement* e) { return std::string(e->GetKubunText(3).c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        CGLOricon load;  // a load that carries division texts
        // The item under test is first the target and then the source. For kDivision2, SetItemText
        // puts VALUE into division text 2, and after the swap GetItemText has to find it there.
        converter->SetItems(C::kBarcode, c.item);
        converter->SetItemText(&load, "VALUE");
        EXPECT_EQ(c.read(&load), "VALUE");
        converter->SetItems(c.item, C::kBarcode);
        EXPECT_EQ(converter->GetItemText(&load), "VALUE");
    }
    // An item number out of range reads nothing and writes nothing.
    CGLElement* box = Box("B");
    // The item numbers run from 0 to 8, as the sheet and page tests show, so 9 is the first one
    // past the end.
    converter->SetItems(9, 9);
    EXPECT_EQ(converter->GetItemText(box), "");
    converter->SetItemText(box, "X");
    EXPECT_EQ(box->GetBarcode(), "B");
}

TEST_F(ConverterTest, TheBranchCodeBelongsToFoldingContainersOnly) {
    converter->SetNextDevice(sink);
    converter->SetItems(CGLBarcodeInfoConverter::kBranchCode, CGLBarcodeInfoConverter::kDestination);
    // The empty text is a valid key. This entry makes a lookup under "" visible, because without
    // it the box would simply keep its destination and look like a load that was never looked up.
    converter->SetCode("", "NO-BRANCH");
    converter->SetCode("B7", "BRANCH-7");
    CGLElement* box = Box("X");
    // The box does hold the text B7, yet the lookup ignores it. If it were used, the destination
    // would become BRANCH-7 instead of NO-BRANCH.
    box->SetBoxFlagText("B7");
    EXPECT_TRUE(converter->AcceptLoad(box));
    EXPECT_EQ(box->GetDestination(), "NO-BRANCH");  // a box is looked up under ""
    CGLOricon oricon;
    oricon.SetBoxFlagText("B7");
    EXPECT_EQ(converter->GetItemText(&oricon), "B7");

    converter->SetItems(CGLBarcodeInfoConverter::kBarcode, CGLBarcodeInfoConverter::kBranchCode);
    // Writing follows the same rule as reading: the box keeps B7 without any error, while the
    // folding container takes NEW.
    converter->SetItemText(box, "NEW");
    EXPECT_EQ(box->GetBunkiCode(), "B7");
    converter->SetItemText(&oricon, "NEW");
    EXPECT_EQ(oricon.GetBunkiCode(), "NEW");
}

TEST_F(ConverterTest, BankBayLevelIsReadAsTwoDigitFieldsAndWrittenFromThatForm) {
    // The recorder has to stand before the first write, since the test also checks that a
    // well-formed value shows no message.
    MessageRecorder messages;
    converter->SetItems(CGLBarcodeInfoConverter::kBankBayLevel, CGLBarcodeInfoConverter::kBankBayLevel);
    CGLElement* box = Box("X");
    box->SetBankBayLevel(2, 7, 11);
    // Each number is padded to two digits, so bank 2, bay 7, level 11 reads as 02-07-11. Table
    // keys for this item have to be written in the same padded form.
    EXPECT_EQ(converter->GetItemText(box), "02-07-11");
    converter->SetItemText(box, "03-04-05");
    int bank = 0, bay = 0, level = 0;
    box->GetBankBayLevel(&bank, &bay, &level);
    EXPECT_EQ((std::vector<int>{bank, bay, level}), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(messages.Texts().empty());
    // An empty value leaves the place as it is.
    converter->SetItemText(box, "");
    box->GetBankBayLevel(&bank, &bay, &level);
    EXPECT_EQ((std::vector<int>{bank, bay, level}), (std::vector<int>{3, 4, 5}));
    // A text that is neither empty nor of the 00-00-00 form shows one message with the rejected
    // text in brackets.
    converter->SetItemText(box, "X");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "正在试图改变00-00-00格式以外的位置 (X)。");
}

TEST_F(ConverterTest, WithoutANextDeviceEveryLoadIsRefusedAndARefusedConversionStays) {
    converter->SetItems(CGLBarcodeInfoConverter::kBarcode, CGLBarcodeInfoConverter::kDestination);
    converter->SetCode("A", "D1");
    CGLElement* box = Box("A");
    box->SetDestination("D0");
    // Without a next device the load is refused before it is converted: A is in the table, yet the
    // destination is still D0 afterwards.
    EXPECT_FALSE(converter->AcceptLoad(box));
    EXPECT_FALSE(converter->AcceptLoad(nullptr));
    EXPECT_EQ(converter->GetEntrySpace(nullptr, box), 0.0f);
    EXPECT_EQ(box->GetDestination(), "D0");

    RefusingDevice refusing;
    converter->SetNextDevice(&refusing);
    EXPECT_EQ(converter->GetEntrySpace(nullptr, box), 2.5f);
    EXPECT_FALSE(converter->AcceptLoad(box));
    EXPECT_EQ(refusing.offers, 1);
    // The conversion comes before the offer and is not taken back on refusal. The box went in with
    // D0, was turned down once and now carries D1, so a caller that keeps a refused load keeps the
    // changed text.
    EXPECT_EQ(box->GetDestination(), "D1");
    // The refusing device is a local of this test and dies before the fixture's converter, which
    // must not be left pointing at it.
    converter->SetNextDevice(nullptr);
}

TEST_F(ConverterTest, TheTableFileIsReadUpToTheFirstLineWithoutAComma) {
    // The clock is fixed because the log file name is built from it: day 07, hour 14 and minute 02
    // give model_071402.LOG.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    // The log has to be open before LoadTable runs, or the report about the bad line would not be
    // in the file read below.
    doc.GetLogFiles().Open("", "model", TRUE);
    WriteBytes(dir.file("table.dat"), "K1,V1,X\r\nK2,V2\n,EMPTY\nK1,V9\nK3\nK4,V4\n");
    converter->SetTableFileName("table.dat");
    converter->LoadTable();
    const std::vector<std::string> events = ReadLogLines("model_071402.LOG");
    doc.GetLogFiles().Close();
    // The settings object is a local and dies before the document, so the document has to let go
    // of it here.
    doc.SetLogSettings(nullptr);
    CString value;
    EXPECT_TRUE(converter->Convert("K1", value));
    EXPECT_EQ(value, "V9");  // a later line replaces the value
    EXPECT_TRUE(converter->Convert("K2", value));
    EXPECT_EQ(value, "V2");
    EXPECT_TRUE(converter->Convert("", value));
    EXPECT_EQ(value, "EMPTY");
    // Filled beforehand to show that a failed lookup leaves the caller's text alone instead of
    // emptying it.
    value = "KEPT";
    EXPECT_FALSE(converter->Convert("K4", value));
    EXPECT_EQ(value, "KEPT");
    // The three keys are K1, K2 and the empty one; the second K1 line replaced a value and added
    // no entry.
    EXPECT_EQ(converter->GetTable().GetCount(), 3);
    bool reported = false;
    for (const std::string& line : events)
        if (line.rfind("E,", 0) == 0 && line.find(",SYSTEM_MSG,CONV, Illegal format at line 5 in table.dat") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported) << ::testing::PrintToString(events);

    // A file that cannot be opened is reported in a message box, unlike a bad line, which goes to
    // the log. The text names the file as it was set.
    MessageRecorder messages;
    converter->SetTableFileName("missing.dat");
    converter->LoadTable();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "不能打开missing.dat 文件。");
}

TEST_F(ConverterTest, TheFileResetRestoresTheDefaultNameAndEmptiesTheTable) {
    converter->SetTableFileName("other.dat");
    converter->SetCode("A", "B");
    // In spite of its name this call changes the converter: the file name goes back to the default
    // and the table is emptied, so it must not be used as a plain query.
    converter->GetDataFilePath();
    EXPECT_EQ(converter->GetTableFileName(), ".\\codeinfoconv.dat");
    EXPECT_EQ(converter->GetTable().GetCount(), 0);
}

TEST_F(ConverterTest, TheModelCarriesTheTableAndSavesAgainToTheSameBytes) {
    // No such file is written in this test, so an attempt to read it while loading would show up
    // as a message.
    converter->SetTableFileName("gone.dat");
    converter->SetItems(8, 2);
    converter->SetCode("P1", "SHIP-7");
    // An entry with an empty value still counts and has to survive the round trip.
    converter->SetCode("P2", "");
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    MessageRecorder messages;  // the table file is not read: no message about it
    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLBarcodeInfoConverter>(loaded.FindElementByName("CONV"));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(read->GetTableFileName(), "gone.dat");
    EXPECT_EQ(read->GetSourceItem(), 8);
    EXPECT_EQ(read->GetTargetItem(), 2);
    CString value;
    EXPECT_TRUE(read->Convert("P1", value));
    EXPECT_EQ(value, "SHIP-7");
    EXPECT_EQ(read->GetTable().GetCount(), 2);
    // Equal bytes also mean that the two keys are written in the same order after loading as
    // before.
    EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

TEST_F(ConverterTest, TheRecordFollowsTheElementPart) {
    converter->SetTableFileName("t.dat");
    converter->SetItems(1, 7);
    converter->SetCode("K", "V");
    CArchive out;
    converter->Serialize(out);
    CArchive base;
    // The qualified call bypasses the converter's override and writes the element part alone. Its
    // length tells where the converter's own bytes start.
    converter->CGLElement::Serialize(base);
    const std::vector<uint8_t>& all = out.GetBuffer();
    const size_t at = base.GetBuffer().size();
    const std::vector<uint8_t> own(all.begin() + long(at), all.end());
    // Read from the left: a 32-bit 1, the file name behind its length 5, the source item 1 and the
    // target item 7 as 32-bit numbers, a 16-bit entry count of 1, then key and value, each behind
    // its length. Numbers have the low byte first.
    EXPECT_EQ(own, (std::vector<uint8_t>{1, 0, 0, 0, 5, 't', '.', 'd', 'a', 't', 1, 0, 0, 0, 7, 0, 0, 0,
                                         1, 0, 1, 'K', 1, 'V'}));
}

TEST_F(ConverterTest, ANewConverterWritesItsDefaultsWhenTheSettingsFileIsMissing) {
    { CGLBarcodeInfoConverter fresh; }
    // The 130 bytes are exactly the section line and these six entries (26+17+17+16+17+19+18), so
    // whatever follows in the file is not compared.
    EXPECT_EQ(ReadBytes(SettingsFile()).substr(0, 130),
              "[Barcode Info Converter]\r\nLength=0.300000\r\nHeight=0.300000\r\nWidth=0.300000\r\n"
              "Color_1_Red=127\r\nColor_1_Green=153\r\nColor_1_Blue=178\r\n");
    EXPECT_EQ(CGLBarcodeInfoConverter().HasDefaultParameters(), 1);
}

TEST_F(ConverterTest, TheSheetAppliesTheItemPageAndReadsTheTable) {
    WriteBytes(dir.file("t.dat"), "A,B\n");
    converter->SetTableFileName("t.dat");
    // An entry set by hand, which applying the sheet has to remove when the table is read from the
    // file again.
    converter->SetCode("OLD", "GONE");
    converter->SetItems(3, 4);
    ASSERT_EQ(converter->EditProperties(), 1);
    CGeneralDialog* sheet = converter->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    auto* page = FindSheetPage<CConvertItemPage>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nSourceItem, 3);
    EXPECT_EQ(page->m_nTargetItem, 4);
    EXPECT_EQ(page->GetRuntimeClass(), RUNTIME_CLASS(CConvertItemPage));
    // The planner picks bank-bay-level to read and the barcode to write, and applies.
    sheet->SetActivePage(sheet->GetPageIndex(page));
    // CheckDlgButton sets one button and does not clear its neighbours. Without this loop the
    // buttons for items 3 and 4 would stay checked beside the new ones.
    for (UINT id = CConvertItemPage::IDC_SOURCE_FIRST; id <= CConvertItemPage::IDC_TARGET_LAST; ++id)
        page->CheckDlgButton(id, 0);
    page->CheckDlgButton(CConvertItemPage::IDC_SOURCE_LAST, 1);
    page->CheckDlgButton(CConvertItemPage::IDC_TARGET_FIRST, 1);
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(converter->GetSourceItem(), 8);
    EXPECT_EQ(converter->GetTargetItem(), 0);
    // One entry is left, A from the file; OLD is gone, so applying replaces the table instead of
    // adding to it.
    EXPECT_EQ(converter->GetTable().GetCount(), 1);
    CString value;
    EXPECT_TRUE(converter->Convert("A", value));
    converter->DestroyProperties();
    EXPECT_EQ(converter->GetPropertySheet(), nullptr);
}

TEST_F(ConverterTest, TheItemPageRadioGroupsStartAt1004And1012) {
    CConvertItemPage page;
    page.SetItems(8, 2);
    std::vector<UINT> source = page.RadioGroupOf(CConvertItemPage::IDC_SOURCE_FIRST);
    std::vector<UINT> target = page.RadioGroupOf(CConvertItemPage::IDC_TARGET_FIRST);
    // The ninth button of each group lies outside the run of the other eight, because 1012 already
    // starts the target group. Item 8 is therefore button 1020 or 1021, and an item number cannot
    // be had by subtracting the first id.
    EXPECT_EQ(source, (std::vector<UINT>{1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1020}));
    EXPECT_EQ(target, (std::vector<UINT>{1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1021}));
}

TEST_F(ConverterTest, ThePopupCarriesTheFileReset) {
    const MenuItem popup = LoadElementPopup(111);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.front().text, "与下一个设备相连(&N)");
    EXPECT_EQ(popup.items.back().id, 33685u);
    EXPECT_EQ(popup.items.back().text, "文件重置(&F)");
}

}  // namespace

namespace {

TEST_F(ConverterTest, DrawsItsCylinderOnlyWhenVisibleOrForced) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    GLint viewport[4];
    // The second argument of Draw forces the drawing. An empty feedback record means that nothing
    // was drawn, which is expected just for the hidden converter without force.
    EXPECT_FALSE(RecordFeedback(GL_3D, [&] { converter->Draw(nullptr, 0, 1); }, viewport).empty());
    converter->SetVisible(0);
    EXPECT_TRUE(RecordFeedback(GL_3D, [&] { converter->Draw(nullptr, 0, 1); }, viewport).empty());
    EXPECT_FALSE(RecordFeedback(GL_3D, [&] { converter->Draw(nullptr, 1, 1); }, viewport).empty());
}

}  // namespace
