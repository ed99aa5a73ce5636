// The pallet source's user side: its property sheet (rows in display units, the checks and file
// handling of confirming it), its parameter rows, its defaults in the settings file and its menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ParameterNames.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementParamCache.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// A next device with room that refuses every pallet, so the pallet stays pending.
class Receiver : public CGLElement {
public:
    // A hundred units is far more than a pallet of about one unit needs, so a lack of room is not
    // what holds a pallet back here; the refusal below is.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement*) override { return 0; }
};

// Each test gets its own folder, headless UI and document. The members' order matters: scope takes
// ui and the document takes host, so both are declared before their users and destroyed after
// them.
class PalletSourceSheetTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLPalletSource* source = nullptr;
    Receiver* next = nullptr;

    // Creating the source already reads its defaults and writes missing ones to the settings file,
    // so tests that look at that file find it filled. Both elements are handed to the document,
    // and the fixture does not delete them itself.
    void SetUp() override {
        doc.SetHost(&host);
        source = new CGLPalletSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        source->SetNextDevice(next);
        source->Reset();
    }
    // Several tests end with the sheet still open. It is destroyed here, while the document and
    // the UI host still exist, because the fixture's members go after TearDown.
    void TearDown() override {
        if (source->GetPropertySheet()) source->DestroyProperties();
    }
    // EditProperties returns 1 for a new sheet and for one already open, so a second call hands
    // back the same sheet with the values it holds. A test that wants fresh values calls
    // DestroyProperties first. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    CGeneralDialog* OpenSheet() {
        EXPECT_EQ(source->EditProperties(), 1);
        return source->GetPropertySheet();
    }
    // Collects the texts of all boxes shown since the fixture was set up, oldest first. A test
    // with several rounds has to cut off the earlier ones itself.
    std::vector<CString> MessageTexts() const {
        std::vector<CString> out;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) out.push_back(box.text);
        return out;
    }
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteText(const char* path, const std::string& text) { WriteModelFile(&doc, path, text); }
};

// The values are set in seconds and metres before the sheet is opened, and the pages must hold
// them converted: 120 s becomes 2 minutes, 90 s becomes 1.5 minutes and 1.2 m becomes 1200 mm.
TEST_F(PalletSourceSheetTest, TheSheetShowsThePalletInDisplayUnitsAndOpensOnce) {
    doc.SetUnitCodes(0, 1, 0);  // millimetres and minutes
    source->SetInterval(120.0f);
    source->SetRandomGenerationMaxTime(90.0f);
    source->SetPalletLength(1.2f);
    source->SetGenerationFormatDestination(0);
    source->SetBarcodeFormatRGB(1);
    CGeneralDialog* sheet = OpenSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(MessageTexts().empty());  // every label is in the table

    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Pallet Source");
    EXPECT_EQ(sheet->m_generalPage.m_strSpeed1Label, "时间间隔");
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 2.0f);
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 1200.0f);  // the pallet, not the source
    // Comes from the default load box of 0.3 by 0.2 m, which this test leaves alone.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[4], 300.0f);   // load box length
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[5], 200.0f);   // load box height
    const CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_FLOAT_EQ(page.m_fParam[6], 1.5f);
    EXPECT_EQ(page.m_strCheckText[5], "Generation.dat");
    EXPECT_EQ(page.m_strSelectTitle[3], "处理批量作业文件 ");
    EXPECT_EQ(sheet->m_colorFormPage.m_formItems.GetCount(), 8);
    // Rows 4, 5 and 6 are the distribution, generation and barcode files. The same row index is
    // used in the check, text and format arrays of the page.
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(page.m_strRefCaption[row], "Ref");
    EXPECT_EQ(page.m_strFormatBase[4], "<生成开始时间>,<生成结束时间>,<生成个数>");
    EXPECT_EQ(page.m_strFormatBase[5], "<排>,<列>,<层>");
    EXPECT_EQ(page.m_strFormatBase[6], "<商品条形码>,<长度>,<高度>,<宽度>");
    // The items in order are pallet barcode, time, destination, load count and load barcode. The
    // zero is the destination column switched off above; the other four show their defaults.
    const int chosen[5] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(page.m_bFormatItemChosen[5][i], chosen[i]) << i;
    EXPECT_EQ(page.m_strFormatItemName[5][2], "<目的地>");
    // The generation row has five optional items, so its sixth slot is not available. The barcode
    // row's first item is the colour columns, and the distribution row has no optional item at
    // all.
    EXPECT_EQ(page.m_bFormatItemAvailable[5][5], 0);
    EXPECT_EQ(page.m_bFormatItemChosen[6][0], 1);
    EXPECT_EQ(page.m_bFormatItemAvailable[4][0], 0);

    // Asking again while the sheet is open succeeds but must not build a second one, hence the
    // comparison of pointers.
    EXPECT_EQ(source->EditProperties(), 1);
    EXPECT_EQ(source->GetPropertySheet(), sheet);
}

TEST_F(PalletSourceSheetTest, ConfirmingWritesThePalletAndDropsThePendingPallet) {
    doc.SetUnitCodes(0, 0, 0);
    source->SetInterval(0.5f);
    // The step of 1.0 passes the interval of 0.5, so a pallet is made with the old settings.
    source->UpdateStep(1.0f, FALSE, nullptr);  // refused: the pallet stays pending
    ASSERT_NE(source->GetPendingLoad(), nullptr);

    CGeneralDialog* sheet = OpenSheet();
    // Lengths are still shown in millimetres with these unit codes, so 1500 is read back as 1.5
    // and 400 as 0.4. Slot 1 is the pallet's length and slot 6 the load box width.
    sheet->m_dimensionPage.m_fDimension[1] = 1500.0f;
    sheet->m_dimensionPage.m_fDimension[6] = 400.0f;
    const float red[3] = {1.0f, 0.0f, 0.0f}, blue[3] = {0.0f, 0.0f, 1.0f};
    for (int c = 0; c < 3; ++c) {
        // Colour slots 1 and 2 are the pallet's first and second colour; the check after applying
        // reads them back from the source.
        sheet->m_colorFormPage.m_fColor[1][c] = red[c];
        sheet->m_colorFormPage.m_fColor[2][c] = blue[c];
    }
    sheet->m_parameterPage.m_bFormatItemChosen[5][1] = 0;  // no time column
    sheet->m_parameterPage.m_bFormatItemChosen[6][0] = 1;  // colour columns
    ASSERT_EQ(sheet->OnApplyButton(), 1);

    EXPECT_FLOAT_EQ(source->GetPalletLength(), 1.5f);
    EXPECT_FLOAT_EQ(source->GetLength(), 1.0f);  // the drawn source keeps its size
    EXPECT_FLOAT_EQ(source->GetDrawValue2(), 0.75f);  // half the pallet length
    EXPECT_FLOAT_EQ(source->GetLoadBoxWidth(), 0.4f);
    EXPECT_EQ(source->GetPalletColor()[0], 1.0f);
    EXPECT_EQ(source->GetPalletColor2()[2], 1.0f);
    EXPECT_EQ(source->GetGenerationFormatGenerationTime(), 0);
    EXPECT_EQ(source->GetGenerationFormatBarcode(), 1);
    EXPECT_EQ(source->GetBarcodeFormatRGB(), 1);
    // The waiting pallet was made one unit long. If it were kept, it would go on being offered
    // with the old size and colours after the settings had changed.
    EXPECT_EQ(source->GetPendingLoad(), nullptr);

    // The next pallet is made with the new settings.
    source->UpdateStep(1.0f, FALSE, nullptr);
    // The receiver refuses this pallet too, which is why it can still be looked at as the pending
    // load.
    CGLPallet* pallet = source->GetPendingLoad();
    ASSERT_NE(pallet, nullptr);
    EXPECT_FLOAT_EQ(pallet->GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(pallet->GetColor1Red(), 1.0f);
    EXPECT_FLOAT_EQ(pallet->GetColor2Blue(), 1.0f);
}

// Follows a column choice through its three holders: the ticks in the dialog reach the page on OK,
// and the page's choice reaches the source when the sheet is applied. Cancel stops it at the first
// step.
TEST_F(PalletSourceSheetTest, TheGenerationRowsFormatDialogChoosesTheFilesColumns) {
    source->SetGenerationFile(1);
    source->SetGenerationFormatBarcode(1);
    source->SetGenerationFormatGenerationTime(1);
    source->SetGenerationFormatDestination(0);
    source->SetGenerationFormatLoadCount(0);
    source->SetGenerationFormatLoadBarCode(0);
    CGeneralDialog* sheet = OpenSheet();
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    ASSERT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&page)));
    const UINT format = CGeneralDialogPage4::kFormatButtonIds[5];
    ASSERT_TRUE(page.IsControlEnabled(format));

    // Cancel: nothing changes, even after ticks in the dialog.
    ui.ScriptModal([](CDialog& d) {
        // Control 1283 is the third item, the destination, since the items' ids run from 1281. The
        // script is queued before the click that opens the dialog, as that dialog is modal.
        ASSERT_TRUE(d.UserClick(1283));
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(page.UserClick(format));
    EXPECT_EQ(page.m_bFormatItemChosen[5][2], 0);

    ui.ScriptModal([](CDialog& d) {
        // Five ids match the generation row's five items; the three others are slots this row does
        // not use.
        for (UINT id : {1281u, 1282u, 1283u, 1284u, 1285u}) EXPECT_TRUE(d.IsControlEnabled(id)) << id;
        for (UINT id : {1286u, 1294u, 1295u}) EXPECT_FALSE(d.IsControlEnabled(id)) << id;
        // The fixed columns come first, followed by the ticked items in order. The destination is
        // absent, so the tick from the cancelled dialog was not carried over.
        EXPECT_EQ(d.GetDlgItemText(1287), "<排>,<列>,<层>,<托盘条形码>,<生成间隔>");
        ASSERT_TRUE(d.UserClick(1282));  // the time item off
        EXPECT_EQ(d.GetDlgItemText(1287), "<排>,<列>,<层>,<托盘条形码>");
        ASSERT_TRUE(d.UserClick(IDOK));
    });
    ASSERT_TRUE(page.UserClick(format));
    EXPECT_EQ(page.m_bFormatItemChosen[5][1], 0);
    EXPECT_EQ(source->GetGenerationFormatGenerationTime(), 1);  // not before the sheet is applied
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetGenerationFormatGenerationTime(), 0);
    EXPECT_EQ(source->GetGenerationFormatBarcode(), 1);
}

// A reversed random range is corrected as well as reported, while a reversed time window is
// reported and left as it is. Applying returns 1 in either case, so a message does not keep the
// sheet from being confirmed.
TEST_F(PalletSourceSheetTest, ConfirmingChecksTheRandomRangeAndTheTimeWindow) {
    const CString rangeText = "随机时的最小时间间隔 =< 随机时的最大时间间隔";
    const CString windowText = "开始生成时间 =<生成结束时间";
    // The field minAfter is the minimum expected after confirming. With random generation on, a
    // minimum of 3 above a maximum of 2 is lowered to 2; with it off, the 3 stays.
    struct Case {
        const char* what;
        int random;
        float min, max;
        int startFlag, endFlag;
        float start, end;
        float minAfter;
        std::vector<CString> messages;
    };
    // The rows cover each condition apart: the range check needs random generation on, the window
    // check needs both time flags, and equal limits pass. The last row also fixes the order of the
    // two messages.
    const std::vector<Case> cases = {
        {"random range reversed", 1, 3.0f, 2.0f, 0, 0, 0, 0, 2.0f, {rangeText}},
        {"reversed range, random off", 0, 3.0f, 2.0f, 0, 0, 0, 0, 3.0f, {}},
        {"equal range", 1, 2.0f, 2.0f, 0, 0, 0, 0, 2.0f, {}},
        {"window reversed", 0, 0.5f, 2.0f, 1, 1, 20.0f, 10.0f, 0.5f, {windowText}},
        {"reversed window, end off", 0, 0.5f, 2.0f, 1, 0, 20.0f, 10.0f, 0.5f, {}},
        {"both", 1, 3.0f, 2.0f, 1, 1, 20.0f, 10.0f, 2.0f, {rangeText, windowText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The UI host keeps the boxes of earlier cases, so the count taken here marks where this
        // case's messages begin.
        const size_t before = ui.MessageBoxes().size();
        source->SetRandomGeneration(c.random);
        source->SetRandomGenerationMinTime(c.min);
        source->SetRandomGenerationMaxTime(c.max);
        source->SetGenerationStartTimeFlag(c.startFlag);
        source->SetGenerationEndTimeFlag(c.endFlag);
        source->SetGenerationStartTime(c.start);
        source->SetGenerationEndTime(c.end);
        EXPECT_EQ(OpenSheet()->OnApplyButton(), 1);
        // Without this the next case would get the open sheet back, still holding this case's
        // values, instead of one filled from the new settings.
        source->DestroyProperties();
        EXPECT_FLOAT_EQ(source->GetRandomGenerationMinTime(), c.minAfter);
        EXPECT_FLOAT_EQ(source->GetGenerationStartTime(), c.start);  // the window is only reported
        const std::vector<CString> all = MessageTexts();
        EXPECT_EQ(std::vector<CString>(all.begin() + long(before), all.end()), c.messages);
    }
}

// Applying the sheet in the middle of a run must not restart a file that is still the one in use.
// The test compares the open state and the number of lines read before and after.
TEST_F(PalletSourceSheetTest, AnOpenGenerationFileClosesOnlyWhenItsRowNamesAnotherFile) {
    WriteText("Generation.dat", "1,1,1,P1,00:00:00,D,0,L\n1,1,2,P2,00:00:00,D,0,L\n");
    WriteText("Other.dat", "1,1,1,P9,00:00:00,D,0,L\n");
    struct Case {
        const char* what;
        const char* newName;
        int inUse;
        bool staysOpen;
    };
    // The second case shows that files are compared by what the path leads to, not by spelling. A
    // missing file still closes the old one and its name is still stored, while switching the row
    // off closes the file although the name is unchanged.
    const Case cases[] = {
        {"same name", "Generation.dat", 1, true},
        {"same file by another name", "./Generation.dat", 1, true},
        {"another file", "Other.dat", 1, false},
        {"a file that is not there", "Missing.dat", 1, false},
        {"switched off", "Generation.dat", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave the file open, closed or switched off. Starting over makes the one
        // line read below belong to this case.
        source->Reset();
        source->SetGenerationFileName("Generation.dat");
        source->SetGenerationFile(1);
        source->UpdateStep(0.1f, FALSE, nullptr);  // opens the file and reads its first line
        // A reference into the source, not a copy, so the checks after applying see the cursor's
        // current state.
        const GenerationFileCursor& cursor = source->GetGenerationFiles().m_generation;
        ASSERT_TRUE(cursor.file.IsOpen());
        ASSERT_EQ(cursor.m_nLinesRead, 1);

        CGeneralDialog* sheet = OpenSheet();
        sheet->m_parameterPage.m_strCheckText[5] = c.newName;
        sheet->m_parameterPage.m_bCheck[5] = c.inUse;
        ASSERT_EQ(sheet->OnApplyButton(), 1);
        source->DestroyProperties();
        EXPECT_EQ(source->GetGenerationFileName(), CString(c.newName));
        EXPECT_EQ(cursor.file.IsOpen(), c.staysOpen);
        EXPECT_EQ(cursor.m_nLinesRead, c.staysOpen ? 1 : 0);
    }
}

// Calls ApplyProperties directly, with no sheet open to supply file names or checks. The source's
// own settings then decide, so unchanged files stay open.
TEST_F(PalletSourceSheetTest, ConfirmingWithoutASheetKeepsOpenFilesAndClosesSwitchedOffOnes) {
    WriteText("Generation.dat", "1,1,1,P1,00:00:00,D,0,L\n");
    WriteText("Distribution.dat", "00:00:00,01:00:00,4\n");
    source->SetGenerationFile(1);
    source->SetDistributionFile(1);
    source->SetGenerationFormatGenerationTime(0);  // the bands time the generation lines
    source->UpdateStep(0.1f, FALSE, nullptr);
    const CLoadGenerationFiles& files = source->GetGenerationFiles();
    ASSERT_TRUE(files.m_generation.file.IsOpen());
    ASSERT_TRUE(files.m_distribution.file.IsOpen());

    EXPECT_EQ(source->ApplyProperties(), 1);
    EXPECT_TRUE(files.m_generation.file.IsOpen());
    EXPECT_TRUE(files.m_distribution.file.IsOpen());

    // One file is switched off while the other stays on, which shows that each is closed on its
    // own account.
    source->SetDistributionFile(0);
    EXPECT_EQ(source->ApplyProperties(), 1);
    EXPECT_TRUE(files.m_generation.file.IsOpen());
    EXPECT_FALSE(files.m_distribution.file.IsOpen());
    EXPECT_EQ(files.m_distribution.m_nLinesRead, 0);
}

// Rows are looked up by name and written as text, and each row turns the text into its own type.
// The values are then read both through the rows and through the source's getters, so a row bound
// to the wrong setting shows up.
TEST_F(PalletSourceSheetTest, ParameterRowsReachTheSourcesSettings) {
    const std::vector<std::string> names = ParameterNames(CElementParamCache::Instance().GetParameterList(source));
    const std::vector<std::string> own = {
        "Limit", "Interval", "RandomGeneration", "Destination", "LoadBoxLength", "LoadBoxHeight", "LoadBoxWidth",
        "CurrentGenerationCount", "LoadCount", "MaxLoadCount", "RandomGenerationMinTime", "RandomGenerationMaxTime",
        "GenerationStartTimeFlag", "GenerationStartTime", "GenerationEndTimeFlag", "GenerationEndTime",
        "GenerationLimitCountFlag", "GenerationLimitCount", "DistributionFile", "DistributionFileName",
        "GenerationFile", "GenerationFileName", "BarcodeFile", "BarcodeFileName", "GenerationFormatBarcode",
        "GenerationFormatGenerationTime", "GenerationFormatDestination", "GenerationFormatLoadCount",
        "GenerationFormatLoadBarCode", "BarcodeFormatRGB", "AddBoxInterval", "JobArea", "WorkType", "XGap", "YGap",
        "ZGap"};
    ASSERT_GE(names.size(), own.size());
    // The source's own rows must be the last ones in the list and in exactly this order; whatever
    // comes before them is not fixed here.
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    EXPECT_NE(std::find(names.begin(), names.end(), "Color2R"), names.end());

    struct Case {
        const char* name;
        const char* written;
        const char* readBack;
    };
    // The read-back text is the type name, a colon and the value as that type prints it: "2.5"
    // written to a float row comes back as "FLOAT:2.500000".
    const Case cases[] = {
        {"Interval", "2.5", "FLOAT:2.500000"},
        {"GenerationFormatLoadCount", "FALSE", "BOOL:FALSE"},
        {"JobArea", "A7", "STRING:A7"},
        {"BarcodeFileName", "codes.dat", "STRING:codes.dat"},
        {"MaxLoadCount", "12", "INTEGER:12"},
    };
    CElementParamCache& cache = CElementParamCache::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMessageValue value;
        value.SetString(c.written);
        ASSERT_EQ(cache.SetValueByName(source, c.name, value), 1);
        CMessageValue read;
        ASSERT_EQ(cache.GetValueByName(source, c.name, read), 1);
        EXPECT_EQ(read.GetTypeName() + ":" + read.GetText(), CString(c.readBack));
    }
    EXPECT_FLOAT_EQ(source->GetInterval(), 2.5f);
    EXPECT_EQ(source->GetGenerationFormatLoadCount(), 0);
    // The JobArea row and the location name are one setting under two names.
    EXPECT_EQ(source->GetLocationName(), CString("A7"));
    // The value protocol of device messages is not the source's.
    CMessageValue value;
    EXPECT_EQ(source->GetValueByName("Interval", value), 0);
}

// The source's plain size row gives way to one for the pallet. Both groups have members called
// Length, Height and Width, so they are reached through their group and not by a search of the
// whole list.
TEST_F(PalletSourceSheetTest, GroupedRowsBindThePalletAndTheLoadBox) {
    CPtrList list{10};
    source->BuildGroupedParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    for (const char* gone : {"Dimention", "Color3", "Speed"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"Interval", "Dimention-Pallet", "LoadBox", "Limit"}));
    CGLElementParamProperty* pallet = FindParameter(&list, "Dimention-Pallet");
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(ParameterNames(GetGroupMembers(pallet)), (std::vector<std::string>{"Length", "Height", "Width"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "LoadBox"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    // This list was filled for the test, so its rows are freed here; the list taken from the cache
    // in the test above is not.
    DeleteParameterList(&list);
}

TEST_F(PalletSourceSheetTest, AFreshSettingsFileGetsEveryKeyOfTheSection) {
    // The fixture's source made the file.
    struct Key {
        const char* key;
        const char* text;
    };
    // Colours are stored as whole numbers from 0 to 255 and the form as its number plus one. The
    // pair "Form_1", "1" therefore means form 0.
    const Key keys[] = {
        {"PartInterval", "1.000000"},  {"Limit", "FALSE"},          {"RandomGenerationTime", "FALSE"},
        {"BoxLength", "1.000000"},     {"BoxHeight", "1.000000"},   {"BoxWidth", "1.000000"},
        {"LoadBoxLength", "0.300000"}, {"LoadBoxHeight", "0.200000"}, {"LoadBoxWidth", "0.300000"},
        {"Color_1_Red", "102"},        {"Color_1_Green", "204"},    {"Color_1_Blue", "76"},
        {"Form_1", "1"},
    };
    // The fallback "absent" tells a missing key from one stored with an empty text.
    for (const Key& k : keys)
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletSource", k.key, "absent"), CString(k.text)) << k.key;
    EXPECT_NE(fw::ReadProfileString(SettingsFile(), "PalletSource", "Color_2_Red", "absent"), CString("absent"));

    // The make-default command stores the current values.
    source->SetForm(2);
    source->SetLimit(1);
    source->SetColor2(0.0f, 1.0f, 0.0f);
    source->SyncDefaultParameters(1);
    // Form 2 is stored as 3, and a colour part of 1.0 as 255.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletSource", "Form_1", ""), CString("3"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletSource", "Limit", ""), CString("TRUE"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletSource", "Color_2_Green", ""), CString("255"));
}

// The file is changed after the fixture's source was made, so the sources created below are the
// ones that read the new values, and they do so in their constructor.
TEST_F(PalletSourceSheetTest, StoredDefaultsSetThePalletUnlessCtrlIsHeld) {
    fw::WriteProfileString(SettingsFile(), "PalletSource", "BoxLength", "1.2");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "PartInterval", "4.5");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "RandomGenerationTime", "TRUE");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "Color_1_Red", "255");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "Form_1", "4");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "LoadBoxHeight", "0.5");
    fw::WriteProfileString(SettingsFile(), "PalletSource", "Color_1_Blue", nullptr);  // missing: written back

    CGLPalletSource read;
    EXPECT_FLOAT_EQ(read.GetPalletLength(), 1.2f);
    // BoxLength describes the pallet; the drawn source stays at its own length of 1.0.
    EXPECT_FLOAT_EQ(read.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(read.GetInterval(), 4.5f);
    EXPECT_EQ(read.GetRandomGeneration(), 1);
    EXPECT_FLOAT_EQ(read.GetPalletColor()[0], 1.0f);
    EXPECT_FLOAT_EQ(read.GetColor1Red(), 1.0f);
    // The stored 4 is one more than the form's number.
    EXPECT_EQ(read.GetForm(), 3);
    EXPECT_FLOAT_EQ(read.GetLoadBoxHeight(), 0.5f);
    // The removed key falls back to the built-in value, and reading puts that value into the file
    // again.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletSource", "Color_1_Blue", ""), CString("76"));
    // This source belongs to no document, so the pallet it makes is owned by the test.
    std::unique_ptr<CGLElement> pallet(read.CreateCartLoad());
    EXPECT_FLOAT_EQ(pallet->GetLength(), 1.2f);

    // The key is held just while the constructor runs, which is when it is looked at. The file
    // still says 1.2, 4.5 and 4, so the values 1.0, 1.0 and 0 below can't have come from it.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLPalletSource plain;
    ui.SetKeyHeld(UiKey::Control, false);
    EXPECT_FLOAT_EQ(plain.GetPalletLength(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetInterval(), 1.0f);
    EXPECT_EQ(plain.GetForm(), 0);
}

TEST_F(PalletSourceSheetTest, TheContextMenuOffersTheSourcesCommandsInOrder) {
    ElementContextMenu menu = source->BuildContextMenu();
    std::vector<UINT> ids;
    // Separators are written as 0, so one comparison covers the commands, their order and the
    // places of the dividing lines.
    for (const MenuItem& item : menu.popup.items)
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0u : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33132, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
    EXPECT_EQ(menu.popup.items[1].text, "与ID管理器相连(&M)");
}

} // namespace

// Fault mended: a load count of millions put that many boxes on every pallet, each laid out beside
// those before it. The sheet takes at most what a pallet holds, and so does every pallet made, also
// from a count given by the parameter rows.
TEST_F(PalletSourceSheetTest, TheLoadCountIsAtMostWhatAPalletHolds) {
    CGeneralDialog* sheet = OpenSheet();
    // Integer slot 2 of the parameter page is the load count.
    sheet->m_parameterPage.m_nParam[2] = 3801088;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetLoadCount(), 1000);
    // The same open sheet is applied a second time: a count below the limit of 1000 goes through
    // unchanged.
    sheet->m_parameterPage.m_nParam[2] = 12;
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(source->GetLoadCount(), 12);
    source->DestroyProperties();

    // The fixture's receiver refuses pallets, so a real conveyor takes its place. At a length of
    // 10 it has room for the pallet, which can then be found among its children.
    auto* conveyor = new CGLConveyer(3.0f, 0.0f, 0.0f, "CONVEYER_00003", 3, &doc);
    doc.AddElement(conveyor, TRUE);
    conveyor->SetLength(10.0f);
    source->SetNextDevice(conveyor);
    // Set on the source directly and not through the sheet, so the limit seen on the finished
    // pallet is not the one applied on confirming.
    source->SetLoadCount(3801088);
    source->SetInterval(0.5f);
    // One step of 1.0 against an interval of 0.5 makes a single pallet, as the child count below
    // requires.
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 1);
    auto* pallet = static_cast<CGLElement*>(conveyor->GetChildList()->GetHead());
    EXPECT_EQ(pallet->GetChildList()->GetCount(), 1000);
}
