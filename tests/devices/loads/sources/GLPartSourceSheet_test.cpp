// The part source's user side: its property sheet (the 3DS rows in the user's axes, the checks and
// file handling of confirming it), its parameter rows, its defaults in the settings file, its 3DS
// figure copied to every box, and its menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/WorkingFolder.h"
#include "common/ParameterNames.h"
#include "core/ElementContextMenus.h"
#include "core/ElementParamCache.h"
#include "core/GL3DSGraphic.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ProfileFile.h"
#include "gfx/DXFDataEntry.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// A next device with room that takes every box, or refuses them all.
class Receiver : public CGLElement {
public:
    // While this is set the source cannot hand its box over and keeps it as its pending load;
    // clearing it lets the next step deliver.
    bool refuse = false;
    // Loads stand in order of arrival, so a test can tell the first box from the second. The
    // receiver only keeps the pointers and deletes nothing.
    std::vector<CGLElement*> taken;
    // The constant room means that a box is never held back for lack of space; refusal is decided
    // in AcceptLoad alone.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 100.0f; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

// Wires one source to one receiver in a document, so that a test can step the source by hand and
// look at what arrives. The member order matters: members are destroyed in reverse, so the scope
// ends before the UI host it refers to, and the document goes before the recording host it was
// given.
class PartSourceSheetTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLPartSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetUnitCodes(0, 0, 0);  // millimetres and seconds
        source = new CGLPartSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        source->SetNextDevice(next);
        source->Reset();
    }
    // Some tests leave their sheet open and others close it themselves, hence the check. Closing
    // it here happens while the source and the document still exist.
    void TearDown() override {
        if (source->GetPropertySheet()) source->DestroyProperties();
    }
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A failed opening is therefore reported, but the test goes on.
    CGeneralDialog* OpenSheet() {
        EXPECT_EQ(source->EditProperties(), 1);
        return source->GetPropertySheet();
    }
    // The texts come from the whole life of the UI host, in the order shown. A caller that wants
    // only the latest ones must remember the earlier count.
    std::vector<CString> MessageTexts() const {
        std::vector<CString> out;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) out.push_back(box.text);
        return out;
    }
};

TEST_F(PartSourceSheetTest, TheSheetShowsTheBoxAndItsFigureInTheUsersAxes) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    // The length is passed explicitly because the text contains zero bytes; without it the string
    // would end after three bytes instead of six.
    WriteBytes("box.3ds", std::string("MM\x06\0\0\0", 6));  // a 3DS file of no meshes
    CString path("box.3ds");
    // Whatever its name suggests, this call with 1 and a path leaves the source with a loaded
    // figure, as the next check requires.
    source->ReleaseMemory(1, &path);  // the general page's 3DS file row
    ASSERT_NE(source->GetFigure(), nullptr);
    source->SetBoxLength(0.4f);

    CGeneralDialog* sheet = OpenSheet();
    EXPECT_EQ(sheet->m_generalPage.m_strDataFileExt, CString("3ds"));
    CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    // The source keeps lengths in metres and the sheet shows the document's unit, so 0.4 appears
    // as 400.
    EXPECT_FLOAT_EQ(dims.m_fDimension[1], 400.0f);
    EXPECT_EQ(dims.m_strDimLabel[11], CString("位置Y(3ds)"));
    EXPECT_EQ(dims.m_strDimLabel[14], CString("Y旋转(3ds)"));
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[17], CString("尺度比例 Y(3ds)"));
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[17], CString("1.000000"));

    dims.m_fDimension[11] = 200.0f;                 // Y offset: the model's z
    dims.m_fDimension[14] = 45.0f;                  // Y rotation: about the model's z
    sheet->m_parameterPage.m_strParam[17] = "2.5";  // Y scale: the model's z
    // The row holds a choice and not the count itself: choice 1 comes back from the source as a
    // division count of 3.
    sheet->m_parameterPage.m_nParam[2] = 1;         // division count
    ASSERT_EQ(sheet->OnApplyButton(), 1);

    float origin[3], rotation[3], scale[3];
    source->Get3DSPlacement(origin, rotation, scale);
    // 200 mm typed in the Y row becomes 0.2 m in the third component. The second component must
    // stay 0, which shows that the value was moved to the other axis and not copied to both.
    EXPECT_FLOAT_EQ(origin[2], 0.2f);
    EXPECT_FLOAT_EQ(origin[1], 0.0f);
    EXPECT_FLOAT_EQ(rotation[2], 45.0f);
    EXPECT_FLOAT_EQ(scale[2], 2.5f);
    CGL3DSGraphic* figure = source->GetFigure();
    EXPECT_FLOAT_EQ(figure->GetZ(), 0.2f);
    EXPECT_FLOAT_EQ(figure->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(figure->GetZRotation(), 45.0f);
    // The figure's own scale is the user's factor times 0.001: 2.5 gives 0.0025 here, while the
    // untouched factor 1 gives 0.001 on the next line. The placement above keeps the plain 2.5.
    EXPECT_FLOAT_EQ(figure->GetScaleZ(), 0.0025f);
    EXPECT_FLOAT_EQ(figure->GetScaleY(), 0.001f);
    EXPECT_EQ(source->GetDivisionCount(), 3);
    // Applying the sheet has also filled the model cache; this test never calls WriteModelCache
    // itself.
    EXPECT_NE(source->GetModelCache(), nullptr);
}

TEST_F(PartSourceSheetTest, ConfirmingChecksTheRandomRangeAndTheTimeWindow) {
    const CString rangeText = "随机时的最小时间间隔 =< 随机时的最大时间间隔";
    const CString windowText = "开始生成时间 =<生成结束时间";
    struct Case {
        const char* what;
        int random;
        float min, max;
        int startFlag, endFlag;
        float start, end;
        // The minimum expected after confirming: with random on, 3 over a maximum of 2 is lowered
        // to 2, and with random off the 3 stays. The start and end times have no such field
        // because they must come back unchanged even when the message is shown.
        float minAfter;
        std::vector<CString> messages;
    };
    // Each fault is paired with the same numbers and a flag switched off, to show that the check
    // looks at the flags first: a start of 30 after an end of 20 is reported only while both time
    // flags are on.
    const std::vector<Case> cases = {
        {"random max below min", 1, 3.0f, 2.0f, 0, 0, 0, 0, 2.0f, {rangeText}},
        {"random off", 0, 3.0f, 2.0f, 0, 0, 0, 0, 3.0f, {}},
        {"start after end", 0, 0.5f, 2.0f, 1, 1, 30.0f, 20.0f, 0.5f, {windowText}},
        {"start after end, end off", 0, 0.5f, 2.0f, 1, 0, 30.0f, 20.0f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up in the UI host over the cases, so only those added after this count are
        // compared with the case's list.
        const size_t before = ui.MessageBoxes().size();
        source->SetRandomInterval(c.random);
        source->SetMinInterval(c.min);
        source->SetMaxInterval(c.max);
        source->SetStartTimeFlag(c.startFlag);
        source->SetEndTimeFlag(c.endFlag);
        source->SetStartTime(c.start);
        source->SetEndTime(c.end);
        // The answer is 1 in the faulty cases too: the sheet reports the problem but still accepts
        // the confirmation.
        EXPECT_EQ(OpenSheet()->OnApplyButton(), 1);
        source->DestroyProperties();
        EXPECT_FLOAT_EQ(source->GetMinInterval(), c.minAfter);
        EXPECT_FLOAT_EQ(source->GetStartTime(), c.start);
        EXPECT_FLOAT_EQ(source->GetEndTime(), c.end);
        const std::vector<CString> all = MessageTexts();
        EXPECT_EQ(std::vector<CString>(all.begin() + long(before), all.end()), c.messages);
    }
}

TEST_F(PartSourceSheetTest, ConfirmingDropsThePendingBoxAndTakesTheColumns) {
    next->refuse = true;
    source->SetPartInterval(0.5f);
    // A step of 1.0 passes the interval of 0.5, so a box is made, and because the receiver refuses
    // it the box stays with the source as pending.
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    CGeneralDialog* sheet = OpenSheet();
    sheet->m_colorFormPage.m_fColor[1][0] = 1.0f;
    sheet->m_parameterPage.m_bFormatItemChosen[5][1] = 0;  // no time column
    sheet->m_parameterPage.m_bFormatItemChosen[6][0] = 1;  // colour columns
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    // The pending box was made with the old settings. If it survived the confirmation, it would be
    // the first one delivered below and would arrive in the old colour.
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_EQ(source->GetGenerationFormatTime(), 0);
    // The barcode item was not touched on the sheet, so it must still be chosen after its
    // neighbour, the time item, was cleared.
    EXPECT_EQ(source->GetGenerationFormatBarcode(), 1);
    EXPECT_EQ(source->GetBarcodeFormatRGB(), 1);
    EXPECT_FLOAT_EQ(source->GetBoxColor()[0], 1.0f);
    next->refuse = false;
    source->UpdateStep(1.0f, FALSE, nullptr);
    // Exactly one box arrives, made after the confirmation: the dropped one does not turn up
    // beside it.
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_FLOAT_EQ(next->taken[0]->GetColor1Red(), 1.0f);
}

TEST_F(PartSourceSheetTest, AnOpenGenerationFileFollowsItsRow) {
    // The files stand beside the model; the program works in another folder.
    doc.SetPathName(CString(scratch.file("model.emu").c_str()));
    WriteBytes(scratch.file("Generation.dat"), "P1\nP2\n");
    WriteBytes(scratch.file("Other.dat"), "P9\n");
    struct Case {
        const char* what;
        std::string newName;
        int inUse;
        int answer;
        bool staysOpen;
    };
    // The open file is kept when the new name leads to the same file, even if spelled as a full
    // path, and also when the new file cannot be opened, where the answer is 0. Another readable
    // file or a cleared check closes it.
    const Case cases[] = {
        {"same name", "Generation.dat", 1, 1, true},
        {"same file by its full path", scratch.file("Generation.dat"), 1, 1, true},
        {"another file", "Other.dat", 1, 1, false},
        {"a file that does not open", "Missing.dat", 1, 0, true},
        {"switched off", "Generation.dat", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left the file open or the row cleared, so each round resets
        // the source and sets the row again. The reading then starts anew at the first line.
        source->Reset();
        source->SetGenerationFileName("Generation.dat");
        source->SetGenerationFile(1);
        // With the time and destination columns off, a line such as P1 is complete as it stands.
        source->SetGenerationFormatTime(0);
        source->SetGenerationFormatDestination(0);
        source->UpdateStep(0.1f, FALSE, nullptr);  // opens the file and reads its first line
        // This is a reference to the source's own cursor, not a copy, so the checks after the
        // sheet is closed see what confirming did to it.
        const GenerationFileCursor& cursor = source->GetGenerationFiles().m_generation;
        ASSERT_TRUE(cursor.file.IsOpen());
        ASSERT_EQ(cursor.m_nLinesRead, 1);

        CGeneralDialog* sheet = OpenSheet();
        sheet->m_parameterPage.m_strCheckText[5] = c.newName.c_str();
        sheet->m_parameterPage.m_bCheck[5] = c.inUse;
        // Confirming is done here in two steps, the rows first and then the source's own part, so
        // that the source's answer can be checked alone; it is 0 for the missing file.
        ASSERT_EQ(source->GetSheetBuilder()->Apply(0), 1);  // the rows written back
        EXPECT_EQ(source->ApplyProperties(), c.answer);
        source->DestroyProperties();
        EXPECT_EQ(cursor.file.IsOpen(), c.staysOpen);
        // A kept file also keeps its place: the count stays at 1, so reading would go on with the
        // second line. A closed one starts again from 0.
        EXPECT_EQ(cursor.m_nLinesRead, c.staysOpen ? 1 : 0);
    }
    // A name resolved against the working folder instead of the model's folder could leave a file
    // there, so none of the three names may exist in it.
    for (const char* name : {"Generation.dat", "Other.dat", "Missing.dat"})
        EXPECT_FALSE(std::filesystem::exists(WorkingFolder() / name)) << name;
}

TEST_F(PartSourceSheetTest, ParameterRowsReachTheSourcesSettings) {
    const std::vector<std::string> names = ParameterNames(CElementParamCache::Instance().GetParameterList(source));
    const std::vector<std::string> own = {
        "Interval", "Random", "BarCode", "RandomGeneration", "Destination", "PartSourceForm",
        "CurrentGenerationCount", "RandomGenerationMinTime", "RandomGenerationMaxTime", "GenerationStartTimeFlag",
        "GenerationStartTime", "GenerationEndTimeFlag", "GenerationEndTime", "GenerationLimitCountFlag",
        "GenerationLimitCount", "DistributionFile", "DistributionFileName", "GenerationFile", "GenerationFileName",
        "BarcodeFile", "BarcodeFileName", "GenerationFormatBarcode", "GenerationFormatGenerationTime",
        "GenerationFormatDestination", "BarcodeFormatRGB", "AddBoxInterval"};
    ASSERT_GE(names.size(), own.size());
    // Only the tail of the list is compared, so rows may stand before the source's own ones. The
    // size check above keeps the iterator arithmetic inside the list.
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    for (const char* gone : {"Color2R", "Color3R"})
        EXPECT_EQ(std::find(names.begin(), names.end(), gone), names.end()) << gone;

    CElementParamCache& cache = CElementParamCache::Instance();
    CMessageValue value;
    value.SetString("2");
    // Values go in as text and are converted by the row: "2" reaches the source as the number 2,
    // while the bar code stays text.
    ASSERT_EQ(cache.SetValueByName(source, "PartSourceForm", value), 1);
    EXPECT_EQ(source->GetBoxForm(), 2);
    value.SetString("B-9");
    ASSERT_EQ(cache.SetValueByName(source, "BarCode", value), 1);
    EXPECT_EQ(source->GetBarcode(), CString("B-9"));

    CPtrList list{10};
    source->BuildGroupedParameterList(&list);
    const std::vector<std::string> grouped = ParameterNames(&list);
    for (const char* gone : {"Dimention", "Color2", "Color3", "Speed"})
        EXPECT_EQ(std::find(grouped.begin(), grouped.end(), gone), grouped.end()) << gone;
    ASSERT_GE(grouped.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(grouped.end() - 5, grouped.end()),
              (std::vector<std::string>{"Dimention-Box", "Interval", "RandomSize", "BoxMaxSize", "BoxMinSize"}));
    EXPECT_EQ(ParameterNames(GetGroupMembers(FindParameter(&list, "BoxMinSize"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    // The grouped list was built into a local list for this test, so it is released here. The list
    // taken from the cache above is not, since it was only borrowed.
    DeleteParameterList(&list);
}

TEST_F(PartSourceSheetTest, ReadingDefaultsWritesTheMissingKeysButNoFigurePlacement) {
    std::filesystem::remove(SettingsFile());
    fw::WriteProfileString(SettingsFile(), "Other", "Key", "1");
    fw::WriteProfileString(SettingsFile(), "PartSource", "Form_1", "2");
    // Constructing the source is what reads the settings file and adds the missing keys, so the
    // file has to be prepared before this line.
    CGLPartSource read;
    // The 2 stored under Form_1 reads as form 1, and the last check finds 2 in the file again
    // after writing. The PartSourceForm row has no such shift: there 2 gives 2.
    EXPECT_EQ(read.GetBoxForm(), 1);
    const char* written[] = {"PartInterval", "3dsFilePath", "Random", "RandomGenerationTime", "BoxLength",
                             "BoxHeight", "BoxWidth", "MaxLength", "MaxHeight", "MaxWidth", "MinLength", "MinHeight",
                             "MinWidth", "Color_1_Red", "Color_1_Green", "Color_1_Blue", "3DSDraw"};
    // The word "absent" is the fallback returned for a missing key, so a key written with an empty
    // value still counts as written.
    for (const char* key : written)
        EXPECT_NE(fw::ReadProfileString(SettingsFile(), "PartSource", key, "absent"), CString("absent")) << key;
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "PartInterval", ""), CString("1.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "Color_1_Blue", ""), CString("25"));
    for (const char* key : {"3DOriginX", "3DOriginY", "3DOriginZ", "3DRotX", "3DRotY", "3DRotZ"})
        EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", key, "absent"), CString("absent")) << key;

    // The make-default command writes the placement in the user's axes.
    const float origin[3] = {0.0f, 0.0f, 0.2f}, rotation[3] = {0.0f, 30.0f, 0.0f}, scale[3] = {1, 1, 1};
    read.Set3DSPlacement(origin, rotation, scale);
    read.SyncDefaultParameters(1);
    // The second and third components change places on the way to the file: z 0.2 lands in
    // 3DOriginY, y 0 in 3DOriginZ, and the rotation of 30 about y in 3DRotZ.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "3DOriginY", ""), CString("0.200000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "3DOriginZ", ""), CString("0.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "3DRotZ", ""), CString("30.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PartSource", "Form_1", ""), CString("2"));
}

TEST_F(PartSourceSheetTest, EveryBoxGetsItsOwnCopyOfTheFigureFromTheCache) {
    WriteBytes("crate.3ds", std::string("MM\x06\0\0\0", 6));  // a 3DS file of no meshes
    source->LoadFigure("crate.3ds");
    // This must run while the figure is loaded and before the file is removed, because afterwards
    // the cache is the boxes' only supply.
    source->WriteModelCache();
    std::filesystem::remove("crate.3ds");  // the boxes read the cache, not the file
    source->Set3DSDraw(1);
    source->SetPartInterval(0.5f);
    // Each step of 1.0 passes the interval of 0.5 and yields one box, so two steps give the two
    // needed to compare their figures.
    source->UpdateStep(1.0f, FALSE, nullptr);
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 2u);
    CGL3DSGraphic* first = next->taken[0]->Get3dsModel();
    CGL3DSGraphic* second = next->taken[1]->Get3dsModel();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A figure names a single parent, so one shared by two boxes, or with the source, could not
    // point back to the box that carries it.
    EXPECT_NE(first, second);
    EXPECT_NE(first, source->GetFigure());
    EXPECT_EQ(first->GetParent(), next->taken[0]);
    EXPECT_EQ(first->GetDocument(), &doc);
    EXPECT_FLOAT_EQ(first->GetScaleX(), 0.001f);
    // A box that went looking for the removed file could be expected to complain; no message may
    // appear.
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_EQ(source->Get3DSFilePath(), CString("crate.3ds"));
}

TEST_F(PartSourceSheetTest, TheContextMenuOffersTheSourcesCommandsInOrder) {
    ElementContextMenu menu = source->BuildContextMenu();
    std::vector<UINT> ids;
    // Separators are recorded as 0, so one list of numbers checks both the order of the commands
    // and their grouping.
    for (const MenuItem& item : menu.popup.items)
        ids.push_back(item.kind == MenuItem::Kind::Separator ? 0u : item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33132, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
    EXPECT_EQ(menu.popup.items[0].text, "与下一个设备相连(&N)");
}

} // namespace

namespace {

TEST_F(PartSourceSheetTest, TheDxfRowSwitchesTheDrawingAndHandsOverANewFile) {
    CGeneralDialog* sheet = OpenSheet();
    EXPECT_EQ(sheet->m_generalPage.m_bDXFShown, 1);
    EXPECT_EQ(sheet->m_generalPage.IsDXFChosen(), 0);
    sheet->m_generalPage.SetDXFState(1, source);
    sheet->m_generalPage.m_strDXFFile = "plan.dxf";
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    CDXFDataEntry* drawing = source->GetDxfData();
    // The drawing belongs to the source and not to the sheet, which is why this pointer is used
    // again after the sheet has been closed and reopened.
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(drawing->HasDrawing());
    EXPECT_TRUE(drawing->m_strFileName.IsEmpty());  // read (there is no such file: no groups)
    EXPECT_TRUE(sheet->m_generalPage.m_strDXFFile.IsEmpty());
    source->DestroyProperties();

    // Opened again, the row shows the drawing on; switched off, the drawing is emptied.
    sheet = OpenSheet();
    EXPECT_EQ(sheet->m_generalPage.IsDXFChosen(), 1);
    // The missing file left the drawing without groups, so one is put in by hand; otherwise the
    // final check for an empty list would hold even if switching off emptied nothing.
    drawing->m_listGroups.AddTail(new CPolygonListEntry);
    sheet->m_generalPage.SetDXFState(0, source);
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FALSE(drawing->HasDrawing());
    EXPECT_TRUE(drawing->m_listGroups.IsEmpty());
}

} // namespace

// The file rows stand in for the rows they grey: ticking the distribution file greys the random
// interval rows and the start, end and limit rows; the generation file greys the same and the
// distribution file row, but only while its time item is chosen. Clearing a row gives them back.
TEST_F(PartSourceSheetTest, TickingAFileRowGreysTheRowsItStandsIn) {
    using P4 = CGeneralDialogPage4;
    CGeneralDialog* sheet = OpenSheet();
    ASSERT_TRUE(sheet->SetActivePage(2));
    CPropertyPage& page = *sheet->GetPage(2);
    P4& rows = sheet->m_parameterPage;
    const std::vector<UINT> replaced = {P4::kParamEditIds[5], P4::kParamEditIds[6], P4::kCheckBoxIds[1],
                                        P4::kCheckBoxIds[2], P4::kCheckBoxIds[3]};
    auto enabled = [&](const std::vector<UINT>& ids) {
        std::vector<bool> out;
        for (UINT id : ids) out.push_back(page.IsControlEnabled(id));
        return out;
    };
    const std::vector<bool> all(replaced.size(), true), none(replaced.size(), false);
    ASSERT_EQ(enabled(replaced), all);
    ASSERT_TRUE(page.IsControlEnabled(P4::kCheckBoxIds[4]));

    // Row 4 is the distribution file and row 5 the generation file. The last two cases clear the
    // time item: row 5 then greys nothing, while row 4 greys its rows all the same.
    struct Case {
        int row;
        int timeItem;  // the generation file's time item chosen
        bool greys, greysDistribution;
    } cases[] = {{4, 1, true, false}, {5, 1, true, true}, {5, 0, false, false}, {4, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " time item " << c.timeItem);
        // The choice is set before the click because the greying is worked out when the row is
        // ticked.
        rows.m_bFormatItemChosen[5][1] = c.timeItem;
        ASSERT_TRUE(page.UserClick(P4::kCheckBoxIds[c.row]));
        EXPECT_EQ(enabled(replaced), c.greys ? none : all);
        // Only the generation file can grey the distribution row. For row 4 that control is the
        // one being clicked, so there is nothing to compare.
        if (c.row == 5) {
            EXPECT_EQ(page.IsControlEnabled(P4::kCheckBoxIds[4]), !c.greysDistribution);
        }
        // The second click clears the row again, so each case ends with the controls enabled and
        // the next one starts from the same state.
        ASSERT_TRUE(page.UserClick(P4::kCheckBoxIds[c.row]));
        EXPECT_EQ(enabled(replaced), all);
        EXPECT_TRUE(page.IsControlEnabled(P4::kCheckBoxIds[4]));
    }
}
