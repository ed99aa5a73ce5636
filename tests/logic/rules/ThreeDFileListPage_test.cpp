// The model-list page "3D文件" of a rule device, driven headless inside the device's sheet: reading
// 3DS and DXF files into the lists (and the exact extension test), removing entries and what the
// device takes back, the details dialog's greying and what it writes into an entry and its model,
// and the entry's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "core/GLDXFElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/ThreeDDetailDlg.h"
#include "logic/rules/ThreeDDetailInfo.h"
#include "logic/rules/ThreeDFileListPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using Page = CThreeDFileListPage;

// The path is left unnormalised, with "/../../" inside it, and the tests compare list rows with
// this exact string, so the page must show a path just as the file dialog returned it.
std::string Fixture(const char* name) {
    std::string path = KORVEX_TEST_DATA_DIR;
    path += "/../../fixtures/";
    return path + name;
}

// One document holds one device whose sheet is opened by Open. The device is made with new and
// handed to doc, so no test deletes it. Members are destroyed in reverse order: doc goes first,
// then the host scope, then the host, so closing windows still find a host.
class FileListPageTest : public ::testing::Test {
protected:
    FileListPageTest() { RegisterPropertySheetStrings(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    // Takes a reference to ui, so it has to be declared after it and is gone before it.
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLIntelligentDevice2* device = nullptr;

    void SetUp() override {
        device = new CGLIntelligentDevice2;
        device->SetDeviceNameEx("IP_DEVICE_00001", FALSE);
        device->SetDocument(&doc);
        doc.AddElement(device, TRUE);
        // New 3DS entries take these three sizes as their model length, width and height. They all
        // differ, so a swapped pair would fail a test, and 1.0 is what the details dialog later
        // shows as "1000".
        device->SetWorkLength(1.0f);
        device->SetWorkWidth(0.5f);
        device->SetWorkHeight(0.8f);
    }
    // Runs before any member is destroyed, so the document closes while the headless host is still
    // installed.
    void TearDown() override { doc.OnCloseDocument(); }

    // Opens the sheet and makes the file list page the active one, which the tests need before
    // they click its controls. EXPECT does not stop the function, so a missing sheet or page is
    // returned as null and callers check with ASSERT_NE.
    Page* Open() {
        EXPECT_EQ(device->EditProperties(), 1);
        CGeneralDialog* sheet = device->GetPropertySheet();
        Page* page = device->GetFileListPage();
        EXPECT_TRUE(sheet && page);
        if (!sheet || !page) return nullptr;
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(page)));
        EXPECT_TRUE(page->IsOpen());
        return page;
    }
    // The answer is queued before the click, because the click itself runs the file dialog and
    // consumes it. A failing ASSERT leaves only this helper, not the test that called it.
    void Read(Page* page, UINT button, const std::string& path) {
        ui.AnswerFile(CString(path.c_str()));
        ASSERT_TRUE(page->UserClick(button));
    }
    // The cast is unchecked and index must be below the list's count. The pointer is borrowed: the
    // entry stays with its list.
    static CThreeDDetailInfo* Entry(CObList& list, int index) {
        return static_cast<CThreeDDetailInfo*>(list.GetAt(list.FindIndex(index)));
    }
    // Collects every box since the host was made, not just the latest, so an expected list also
    // proves that earlier steps showed none.
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

// All steps share one open page, so the counts carry over: one 3DS entry after the first read,
// still one after two refusals and a cancel, then one DXF entry beside it.
TEST_F(FileListPageTest, Reading3DSAndDXFFilesAddsEntriesOnlyForTheExactExtension) {
    Page* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCaption(), "3D文件");
    EXPECT_EQ(page->GetTemplateId(), 354u);

    const std::string cube = Fixture("cube_with_diffuse_texture.3ds");
    Read(page, Page::IDC_READ_3DS, cube);
    ASSERT_EQ(page->Get3DSEntries().GetCount(), 1);
    ASSERT_EQ(page->GetItemCount(Page::IDC_3DS_LIST), 1);
    EXPECT_EQ(page->GetItemText(Page::IDC_3DS_LIST, 0), cube.c_str());
    // Refers to the newest request, so it is checked before the next Read adds another.
    const FileDialogRequest& request = ui.FileRequests().back();
    EXPECT_EQ(request.defaultExt, "3ds");
    EXPECT_EQ(request.filter, "data files(*.3ds)|*.3ds|All Files (*.*)|*.*||");
    CThreeDDetailInfo* entry = Entry(page->Get3DSEntries(), 0);
    EXPECT_EQ(entry->m_strFileName, cube.c_str());
    EXPECT_FLOAT_EQ(entry->m_fModelLength, 1.0f);
    EXPECT_FLOAT_EQ(entry->m_fModelWidth, 0.5f);
    EXPECT_FLOAT_EQ(entry->m_fModelHeight, 0.8f);
    EXPECT_FLOAT_EQ(entry->m_fScale1, 1.0f);
    // DynamicDownCast gives null for any other class, so the assertion below also proves which
    // kind of model the page created.
    auto* model = DynamicDownCast<CGL3DSGraphic>(entry->m_pModel);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->HasModel());
    EXPECT_EQ(model->GetParent(), device);
    // The model's scale is the entry's scale times 0.001: the entry holds 1.0, the model 0.001.
    // The details test shows the same factor, where a typed 2 becomes 0.002.
    EXPECT_FLOAT_EQ(model->GetScaleX(), 0.001f);
    EXPECT_FLOAT_EQ(model->GetScaleY(), 0.001f);
    // Only a lower bound, because the width follows the path text and that depends on where the
    // test data lies.
    EXPECT_GT(page->GetHorizontalExtent(Page::IDC_3DS_LIST), 5);

    // The original upper-case name, and a DXF file named in capitals, are refused.
    Read(page, Page::IDC_READ_3DS, Fixture("cube_with_diffuse_texture.3DS"));
    // X.DXF is never written by this test; the refusal expected here is about the name alone.
    Read(page, Page::IDC_READ_DXF, scratch.file("X.DXF"));
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Invalid file name.", "Invalid file name."}));
    EXPECT_EQ(page->Get3DSEntries().GetCount(), 1);
    EXPECT_TRUE(page->GetDXFEntries().IsEmpty());
    // A cancelled dialog adds nothing either.
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(page->UserClick(Page::IDC_READ_3DS));
    EXPECT_EQ(page->Get3DSEntries().GetCount(), 1);

    // A DXF file gives an element holding the drawing and its measured size.
    const std::string dxf = Fixture("lineTest.dxf");
    Read(page, Page::IDC_READ_DXF, dxf);
    ASSERT_EQ(page->GetDXFEntries().GetCount(), 1);
    EXPECT_EQ(page->GetItemText(Page::IDC_DXF_LIST, 0), dxf.c_str());
    CThreeDDetailInfo* drawing = Entry(page->GetDXFEntries(), 0);
    auto* element = DynamicDownCast<CGLDXFElement>(drawing->m_pModel);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->GetDxfData()->HasDrawing());
    EXPECT_EQ(element->GetDxfData()->m_listGroups.GetCount(), 1);
    // The path shows in the list row, while the drawing data's own file name stays empty.
    EXPECT_TRUE(element->GetDxfData()->m_strFileName.IsEmpty());
    // lineTest's faces span 1 mm on each axis.
    EXPECT_FLOAT_EQ(drawing->m_fDXFLength, 0.001f);
    EXPECT_FLOAT_EQ(drawing->m_fDXFWidth, 0.001f);
    EXPECT_FLOAT_EQ(drawing->m_fDXFHeight, 0.001f);
    EXPECT_FLOAT_EQ(element->GetDrawValue1(), 0.001f);
    // The measured size goes into separate DXF fields; the model length still comes from the
    // device's work length.
    EXPECT_FLOAT_EQ(drawing->m_fModelLength, 1.0f);

    // Applying hands the lists to the device.
    EXPECT_TRUE(device->GetPropertySheet()->PressApply());
    EXPECT_EQ(device->Get3DSEntries().GetCount(), 1);
    EXPECT_EQ(device->GetDXFEntries().GetCount(), 1);
}

// The same open page is asked twice, before and after the document gets a path. The start folder
// therefore has to be worked out at each click, not once when the page opens.
TEST_F(FileListPageTest, TheFileDialogStartsInTheModelsFolderOrTheDataFolder) {
    Page* page = Open();
    ASSERT_NE(page, nullptr);
    // Remembered so the last check can show that running file dialogs leaves the process's working
    // directory as it was.
    const std::string startFolder = std::filesystem::current_path().string();
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(page->UserClick(Page::IDC_READ_3DS));
    EXPECT_EQ(ui.FileRequests().back().initialDir, fw::GetUserDataFolder());
    std::filesystem::create_directories(scratch.file("models"));
    // Only the folder exists; line.emu is just a name and is never written.
    doc.SetPathName(scratch.file("models/line.emu").c_str());
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(page->UserClick(Page::IDC_READ_DXF));
    EXPECT_EQ(ui.FileRequests().back().initialDir, ModelFolder(&doc));
    // The check above compares with ModelFolder itself, so this one makes sure that the value
    // really lies under "models" and is not merely equal on both sides.
    EXPECT_NE(ModelFolder(&doc).Find("models"), -1);
    EXPECT_EQ(std::filesystem::current_path().string(), startFolder);
}

// Follows one entry by its address through removal, Apply, Cancel and reopening. A removed entry
// waits in the page's removed list until Apply hands it to the device.
TEST_F(FileListPageTest, RemovingAnEntryRenumbersTheNextAndTheDeviceDeletesIt) {
    Page* page = Open();
    ASSERT_NE(page, nullptr);
    const std::string cube = Fixture("cube_with_diffuse_texture.3ds");
    // The same file may be read more than once; each read gives an entry of its own.
    for (int i = 0; i < 3; ++i) Read(page, Page::IDC_READ_3DS, cube);
    ASSERT_EQ(page->Get3DSEntries().GetCount(), 3);
    EXPECT_TRUE(device->GetPropertySheet()->PressApply());
    // Taken from the device's list and later compared with the page's list, which shows that both
    // hold the same object and not copies. An entry may therefore be deleted only once neither
    // list uses it.
    CThreeDDetailInfo* third = Entry(device->Get3DSEntries(), 2);

    // Without a selection nothing happens.
    ASSERT_TRUE(page->UserClick(Page::IDC_REMOVE_3DS));
    EXPECT_EQ(page->Get3DSEntries().GetCount(), 3);
    // Indexes start at 0, so this picks the middle of three entries, and the third then moves from
    // index 2 to 1.
    ASSERT_TRUE(page->UserSelect(Page::IDC_3DS_LIST, 1));
    ASSERT_TRUE(page->UserClick(Page::IDC_REMOVE_3DS));
    EXPECT_EQ(page->GetItemCount(Page::IDC_3DS_LIST), 2);
    EXPECT_EQ(page->GetRemoved3DSEntries().GetCount(), 1);
    EXPECT_EQ(Entry(page->Get3DSEntries(), 1), third);  // now form 101
    // This selection is what the next Apply passes on, and it is found again when the sheet is
    // reopened.
    ASSERT_TRUE(page->UserSelect(Page::IDC_3DS_LIST, 1));

    CObList entries3DS, entriesDXF;
    // -2 is neither a row nor the -1 that means no selection, so the checks below prove GetData
    // wrote both values.
    int selected3DS = -2, selectedDXF = -2;
    EXPECT_TRUE(device->GetPropertySheet()->PressApply());
    EXPECT_EQ(device->Get3DSEntries().GetCount(), 2);
    EXPECT_EQ(Entry(device->Get3DSEntries(), 1), third);
    EXPECT_TRUE(page->GetRemoved3DSEntries().IsEmpty());  // handed over and deleted
    page->GetData(entries3DS, entriesDXF, selected3DS, selectedDXF);
    EXPECT_EQ(selected3DS, 1);
    EXPECT_EQ(selectedDXF, -1);

    // Entries read and then cancelled with the sheet go with it; the device keeps its own.
    Read(page, Page::IDC_READ_3DS, cube);
    device->GetPropertySheet()->PressCancel();
    // The sheet has ended, so page is not used again until Open returns a new one.
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    EXPECT_EQ(device->Get3DSEntries().GetCount(), 2);
    // The page starts again from the device's lists, with the selection kept.
    page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetItemCount(Page::IDC_3DS_LIST), 2);
    EXPECT_EQ(page->GetCurSel(Page::IDC_3DS_LIST), 1);
}

// Scripts for the modal dialogs are queued before the click that opens them and run inside that
// click. What they collect is kept in locals outside the lambda and compared afterwards.
TEST_F(FileListPageTest, DetailsSetTheEntryAndPlaceTheModel) {
    Page* page = Open();
    ASSERT_NE(page, nullptr);
    Read(page, Page::IDC_READ_3DS, Fixture("cube_with_diffuse_texture.3ds"));
    Read(page, Page::IDC_READ_DXF, Fixture("lineTest.dxf"));
    CThreeDDetailInfo* entry = Entry(page->Get3DSEntries(), 0);
    // Without a selection no dialog runs.
    ASSERT_TRUE(page->UserClick(Page::IDC_DETAILS_3DS));

    std::vector<UINT> greyed3DS;
    ui.ScriptModal([&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetTemplateId(), 355u);
        // Lengths in the document's unit, millimetres.
        EXPECT_EQ(dlg.GetDlgItemText(CThreeDDetailDlg::IDC_MODEL_LENGTH), "1000");
        // Collected before anything is typed, in the order the dialog lists its controls; the
        // comparison after the click depends on that order.
        for (const DialogControl& c : dlg.Controls())
            if (!c.enabled) greyed3DS.push_back(c.id);
        // Every value is different within its group, so an axis mix-up cannot pass unnoticed.
        // Offsets are typed in millimetres and stored in metres, 3000 becoming 3.0, while scales
        // and rotations are stored as typed.
        const std::pair<UINT, const char*> values[] = {
            {CThreeDDetailDlg::IDC_SCALE1, "2"},    {CThreeDDetailDlg::IDC_SCALE2, "3"},
            {CThreeDDetailDlg::IDC_SCALE3, "4"},    {CThreeDDetailDlg::IDC_ROTATION1, "10"},
            {CThreeDDetailDlg::IDC_ROTATION2, "20"}, {CThreeDDetailDlg::IDC_ROTATION3, "30"},
            {CThreeDDetailDlg::IDC_OFFSET1, "1000"}, {CThreeDDetailDlg::IDC_OFFSET2, "2000"},
            {CThreeDDetailDlg::IDC_OFFSET3, "3000"},
        };
        for (const auto& [id, text] : values) EXPECT_TRUE(dlg.UserSetText(id, text)) << id;
        EXPECT_TRUE(dlg.UserClick(IDOK));
    });
    ASSERT_TRUE(page->UserSelect(Page::IDC_3DS_LIST, 0));
    ASSERT_TRUE(page->UserClick(Page::IDC_DETAILS_3DS));
    EXPECT_EQ(greyed3DS, (std::vector<UINT>{2071, 1399, 2068, 2072, 1400, 2069, 2073, 1401, 2070}));
    EXPECT_FLOAT_EQ(entry->m_fScale1, 2.0f);
    EXPECT_FLOAT_EQ(entry->m_fRotation2, 20.0f);
    EXPECT_FLOAT_EQ(entry->m_fOffset3, 3.0f);
    CGLElement* model = entry->m_pModel;
    // The entry's second and third values change places on the way to the model: the second goes
    // to Z and the third to Y. Scales 2, 3, 4 give X 0.002, Z 0.003, Y 0.004, and rotations and
    // offsets follow the same mapping.
    EXPECT_FLOAT_EQ(model->GetScaleX(), 0.002f);
    EXPECT_FLOAT_EQ(model->GetScaleY(), 0.004f);
    EXPECT_FLOAT_EQ(model->GetScaleZ(), 0.003f);
    EXPECT_FLOAT_EQ(model->GetXRotation(), 10.0f);
    EXPECT_FLOAT_EQ(model->GetYRotation(), 30.0f);
    EXPECT_FLOAT_EQ(model->GetZRotation(), 20.0f);
    EXPECT_FLOAT_EQ(model->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(model->GetY(), 3.0f);
    EXPECT_FLOAT_EQ(model->GetZ(), 2.0f);

    // A DXF entry greys its size and scale rows and shows the drawing's size; cancel keeps it.
    std::vector<UINT> greyedDXF;
    CString shownLength;
    ui.ScriptModal([&](CDialog& dlg) {
        for (const DialogControl& c : dlg.Controls())
            if (!c.enabled) greyedDXF.push_back(c.id);
        shownLength = dlg.GetDlgItemText(CThreeDDetailDlg::IDC_DXF_LENGTH);
        EXPECT_TRUE(dlg.UserSetText(CThreeDDetailDlg::IDC_OFFSET1, "5"));
        EXPECT_TRUE(dlg.UserClick(IDCANCEL));
    });
    ASSERT_TRUE(page->UserSelect(Page::IDC_DXF_LIST, 0));
    ASSERT_TRUE(page->UserClick(Page::IDC_DETAILS_DXF));
    EXPECT_EQ(greyedDXF, (std::vector<UINT>{2089, 1055, 2090, 2029, 2091, 1054, 2065, 2066, 2067, 2092, 1402, 2093,
                                            1403, 2094, 1404}));
    // The measured 0.001 m shown in millimetres.
    EXPECT_EQ(shownLength, "1");
    EXPECT_FLOAT_EQ(Entry(page->GetDXFEntries(), 0)->m_fOffset1, 0.0f);
}

TEST(ThreeDDetailInfoRecord, Version2RoundTripsWithItsModelAndVersion1KeepsScalesOfOne) {
    ScratchDir scratch;
    CThreeDDetailInfo entry;
    entry.m_strFileName = "C:\\models\\box.3ds";
    entry.m_fModelLength = 1.5f;
    entry.m_fOffset2 = 0.25f;
    entry.m_fRotation3 = 45.0f;
    entry.m_fDXFWidth = 0.75f;
    entry.m_fScale1 = 2.0f, entry.m_fScale2 = 3.0f, entry.m_fScale3 = 4.0f;
    auto* model = new CGLDXFElement;
    // No file is loaded; this flag is the only thing set on the model, and HasDrawing is asked of
    // the copy that is read back.
    model->GetDxfData()->m_bShow = 1;
    entry.m_pModel = model;
    CArchive out;
    out.WriteObject(&entry);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    {
        CArchive in(bytes);
        std::unique_ptr<CThreeDDetailInfo> read(in.ReadObjectOf<CThreeDDetailInfo>());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->m_strFileName, entry.m_strFileName);
        EXPECT_FLOAT_EQ(read->m_fModelLength, 1.5f);
        EXPECT_FLOAT_EQ(read->m_fOffset2, 0.25f);
        EXPECT_FLOAT_EQ(read->m_fRotation3, 45.0f);
        EXPECT_FLOAT_EQ(read->m_fDXFWidth, 0.75f);
        EXPECT_FLOAT_EQ(read->m_fScale3, 4.0f);
        auto* readModel = DynamicDownCast<CGLDXFElement>(read->m_pModel);
        ASSERT_NE(readModel, nullptr);
        EXPECT_TRUE(readModel->GetDxfData()->HasDrawing());
        // Written again, the same bytes.
        CArchive again;
        // Comparing whole buffers also covers fields that are not checked by name above.
        again.WriteObject(read.get());
        EXPECT_EQ(again.TakeBuffer(), bytes);
    }
    // The record's layout: class header, then int version 2 and the name.
    CArchive plain;
    // Serialize is called directly, without WriteObject, so the buffer starts at the version and
    // has no class header in front.
    entry.Serialize(plain);
    std::vector<uint8_t> body = plain.TakeBuffer();
    ASSERT_GE(body.size(), 4u);
    // The version is a four-byte integer with its low byte first: 2, 0, 0, 0.
    EXPECT_EQ(body[0], 2);
    EXPECT_EQ(body[1] | body[2] | body[3], 0);
    // Version 1: no scales after the model.
    body[0] = 1;
    // The three scales are the last fields, three floats of 4 bytes each, so cutting 12 bytes
    // leaves a complete version 1 body.
    body.resize(body.size() - 12);
    CArchive in(body);
    CThreeDDetailInfo old;
    old.Serialize(in);
    // The bytes were written from scales 2, 3 and 4, so a 1 here can only be the entry's default.
    EXPECT_FLOAT_EQ(old.m_fScale1, 1.0f);
    EXPECT_FLOAT_EQ(old.m_fScale2, 1.0f);
    EXPECT_FLOAT_EQ(old.m_fScale3, 1.0f);
    EXPECT_NE(DynamicDownCast<CGLDXFElement>(old.m_pModel), nullptr);
}

}  // namespace
