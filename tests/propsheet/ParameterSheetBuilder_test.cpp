// The element property sheet driven headless: a device's sheet is built through the builder,
// typed into as a person would, and applied back into the device and the document.
#include <gtest/gtest.h>

#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoElements.h"
#include "core/undo/UndoManager.h"
#include "common/PropertySheetTestDevice.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/PropertySheetStrings.h"

namespace {

using P1 = CGeneralDialogPage1;

// Shared set-up for the sheet tests: a document in mm with one device "A". The host is declared
// before the document, so it is still installed while the document is destroyed.
class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        // The strings have to be registered before a sheet is built, because the builder looks up
        // its labels by id and reports a text it can't find in a message box, which would upset
        // the tests that count boxes.
        RegisterPropertySheetStrings();
        doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
        a = Add("A", 1);
    }
    // Gives each device its own name, because Apply refuses a name that another element already
    // has.
    CSheetTestDevice* Add(const char* name, int number) {
        auto* e = new CSheetTestDevice;
        doc.AddElement(e, TRUE);
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(number);
        return e;
    }
    // Returns the sheet the element holds. The reference ends with the sheet, so it must not be
    // used after a successful OK, a Cancel or a close; another call for a device whose sheet is
    // open gives the same sheet.
    CGeneralDialog& Open(CSheetTestDevice* e) {
        e->EditProperties();
        return *e->GetPropertySheet();
    }
    // Shows a page as the user does by clicking its tab.
    CPropertyPage& Show(CGeneralDialog& sheet, int index) {
        // The switch can be refused, for instance by a layer page without a layer, so its result
        // is checked. The indexes are 0 general, 1 dimensions, 2 parameters, 3 colour and form, 4
        // layers.
        EXPECT_TRUE(sheet.SetActivePage(index));
        return *sheet.GetPage(index);
    }
    // Returns all messages since the test began, so comparing with a one-element list also proves
    // that no other box appeared.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& r : host.MessageBoxes()) texts.push_back(r.text);
        return texts;
    }

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CSheetTestDevice* a = nullptr;
};

// The device stores 1.5 m and the row shows 1500 mm. Typing 2000 and applying gives 2.0 m, then
// 750 gives 0.75 m. m_nApplied counts the device's own apply step, which has to run exactly once
// per Apply or OK.
TEST_F(SheetTest, LengthRowShowsDisplayUnitsAndApplyWritesMetresOnce) {
    CGeneralDialog& sheet = Open(a);
    EXPECT_FLOAT_EQ(sheet.m_dimensionPage.m_fDimension[1], 1500.0f);
    EXPECT_EQ(sheet.m_dimensionPage.m_strDimUnit[1], "mm");
    EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[1], "长度");
    EXPECT_TRUE(sheet.HasApplyButton());
    EXPECT_TRUE(sheet.IsApplyEnabled());  // active before any change

    CPropertyPage& dims = Show(sheet, 1);
    EXPECT_EQ(dims.GetDlgItemText(1081), "1500");
    EXPECT_TRUE(dims.IsControlEnabled(1305));
    EXPECT_FALSE(dims.IsControlEnabled(1306));  // the scale row has no unit
    EXPECT_FALSE(dims.IsControlEnabled(1110));  // row 4 was not filled
    ASSERT_TRUE(dims.UserSetText(1081, "2000"));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(a->m_fLen, 2.0f);
    EXPECT_EQ(a->m_nApplied, 1);
    EXPECT_EQ(a->GetPropertySheet(), &sheet);  // Apply keeps the sheet open

    // A second Apply without a change writes the same values again.
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_FLOAT_EQ(a->m_fLen, 2.0f);
    EXPECT_EQ(a->m_nApplied, 2);

    // OK applies and ends in the element's DestroyProperties.
    ASSERT_TRUE(dims.UserSetText(1081, "750"));
    // After this the sheet and its pages are finished, so the remaining checks go through the
    // device and the host only.
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_FLOAT_EQ(a->m_fLen, 0.75f);
    EXPECT_EQ(a->m_nApplied, 3);
    EXPECT_EQ(a->GetPropertySheet(), nullptr);
    EXPECT_EQ(a->GetSheetBuilder(), nullptr);
    EXPECT_TRUE(host.OpenSheets().empty());
}

// Both rows are edited as numbers with a fraction, but row 5 is bound to an int: 7.9 is stored as
// 7 and -3.9 as -3. Rounding would give 8 and -4, and rounding down would give -4 for the second.
TEST_F(SheetTest, IntegerAndNumberRowsConvertBetweenIntAndFloat) {
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& params = Show(sheet, 2);
    EXPECT_EQ(params.GetDlgItemText(CGeneralDialogPage4::kParamEditIds[1]), "2");
    EXPECT_EQ(params.GetDlgItemText(CGeneralDialogPage4::kParamEditIds[5]), "7");
    EXPECT_FALSE(params.IsControlEnabled(CGeneralDialogPage4::kParamEditIds[2]));
    ASSERT_TRUE(params.UserSetText(CGeneralDialogPage4::kParamEditIds[5], "7.9"));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(a->m_fRatio, 2.0f);
    EXPECT_EQ(a->m_nCount, 7);
    ASSERT_TRUE(params.UserSetText(CGeneralDialogPage4::kParamEditIds[5], "-3.9"));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->m_nCount, -3);  // toward zero
}

// The name is checked before any other entry is written, so one refused name must leave position,
// lock, undo list and the device's own step untouched. The same sheet is then used for an Apply
// that changes nothing and one that changes three things.
TEST_F(SheetTest, DuplicateNameIsRefusedBeforeAnythingIsWritten) {
    Add("B", 2);
    a->SetPosition(1.0f, 0.0f, 0.0f);
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& general = Show(sheet, 0);
    ASSERT_TRUE(general.UserSetText(P1::IDC_NAME, "B"));
    ASSERT_TRUE(general.UserSetText(P1::IDC_POS_X, "5000"));
    // The lock box toggles, and it is clicked three times in this test: on here, off before the
    // Apply that changes nothing, on again before the last one.
    ASSERT_TRUE(general.UserClick(P1::IDC_LOCK));
    // Counted after the typing, so only what Apply itself records can change it.
    int steps = doc.GetUndoManager()->GetUndoCount();

    EXPECT_EQ(sheet.OnApplyButton(), 0);
    EXPECT_EQ(Boxes(), std::vector<CString>{"指定的名称已存在。请指定别的名称。"});
    EXPECT_EQ(a->GetName(), "A");
    EXPECT_FLOAT_EQ(a->GetX(), 1.0f);
    EXPECT_EQ(a->IsLocked(), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), steps);
    EXPECT_EQ(a->m_nApplied, 0);
    // OK is refused the same way and the sheet stays open with the entries.
    EXPECT_FALSE(sheet.PressOK());
    EXPECT_EQ(a->GetPropertySheet(), &sheet);
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_NAME), "B");

    // The element's own name is accepted without a rename record.
    ASSERT_TRUE(general.UserSetText(P1::IDC_NAME, "A"));
    // 1000 mm is the 1.0 m the device already has and the lock is off again, so all entries equal
    // the stored values.
    ASSERT_TRUE(general.UserSetText(P1::IDC_POS_X, "1000"));
    ASSERT_TRUE(general.UserClick(P1::IDC_LOCK));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), steps);  // nothing changed, nothing recorded

    // A new name, a move and the lock make one undo step.
    ASSERT_TRUE(general.UserSetText(P1::IDC_NAME, "C"));
    ASSERT_TRUE(general.UserSetText(P1::IDC_POS_X, "2500"));
    ASSERT_TRUE(general.UserClick(P1::IDC_LOCK));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->GetName(), "C");
    EXPECT_FLOAT_EQ(a->GetX(), 2.5f);
    EXPECT_EQ(a->IsLocked(), 1);
    ASSERT_EQ(doc.GetUndoManager()->GetUndoCount(), steps + 1);
    // Three changes must end up as two commands in a single undo step. GetNextCommand moves pos
    // on, and the loop ends when pos becomes null.
    std::vector<int> kinds;
    CUndoElements* step = doc.GetUndoManager()->GetLastUndo();
    for (POSITION pos = step->GetHeadPosition(); pos;) kinds.push_back(step->GetNextCommand(pos)->GetKind());
    // The rename and the lock share one property record.
    EXPECT_EQ(kinds, (std::vector<int>{8, 1}));
}

// A label id without a text gives one message and an empty label, but the row still works. With id
// 0 the given text itself is the label, so "XGap" is taken without a lookup and without a message.
TEST_F(SheetTest, MissingLabelTextIsReportedOnceAndTheRowStillBinds) {
    CGeneralDialog sheet("Missing");
    CParameterSheetBuilder builder(&sheet, a);
    // The builder keeps the addresses of these variables and writes through them in Apply, so they
    // have to live at least until then.
    float value = 3.0f, gap = 0.1f;
    builder.SetDimension3(99999, "IDS_FOO", &value, 0, 0);
    builder.SetDimension4(0, "XGap", &gap, 0, 0);
    EXPECT_EQ(Boxes(), std::vector<CString>{"Error Loading String: IDS_FOO"});
    EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[3], "");
    EXPECT_EQ(sheet.m_dimensionPage.m_strDimLabel[4], "XGap");
    // The sheet has no window here: Apply works from the page's members alone. This row has no
    // length unit, so 4.5 is written as it stands, without the mm conversion.
    sheet.m_dimensionPage.m_fDimension[3] = 4.5f;
    EXPECT_EQ(builder.Apply(0), 1);
    EXPECT_FLOAT_EQ(value, 4.5f);
}

// The general set-up adds the layer tab to the four standard ones, which is why the plain sheet
// below stops at 4.
TEST_F(SheetTest, GeneralSetUpGivesFiveTabsAndOneSheetPerElement) {
    CGeneralDialog& sheet = Open(a);
    std::vector<CString> tabs;
    for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPage(i)->GetCaption());
    EXPECT_EQ(tabs, (std::vector<CString>{"概要", "尺寸", "要素/控制", "色/形", "图层/层面"}));
    // Asking again for the properties of a device whose sheet is open creates nothing new: it
    // returns 1 and brings the existing sheet forward, as the last log entry shows.
    EXPECT_EQ(a->EditProperties(), 1);
    EXPECT_EQ(a->GetPropertySheet(), &sheet);
    EXPECT_EQ(host.OpenSheets().size(), 1u);
    EXPECT_EQ(host.Log().back(), "Sheet \"Test Device\" activated");

    // A sheet without the general set-up has the first four tabs only.
    CGeneralDialog plain("Plain");
    EXPECT_EQ(plain.GetPageCount(), 4);
}

TEST_F(SheetTest, SwatchColoursTruncateAndComeBackAsFractions) {
    EXPECT_EQ(ColorFromComponents(1.0f, 0.5f, 0.0f), RGB(255, 127, 0));
    CGeneralDialogPage3List page;
    // Attaching sets the components and the flag to 0: owners fill the colour afterwards.
    EXPECT_EQ(page.m_fColor[1][0], 0.0f);
    EXPECT_EQ(page.m_bColorShown[1], 0);
    page.m_fColor[1][0] = 1.0f;
    page.m_fColor[1][1] = 0.5f;
    page.m_bColorShown[1] = 1;
    // The swatch has its own colour; Refresh brings it up to date after the page's components and
    // flag were set directly.
    page.m_swColor[1].Refresh();
    EXPECT_EQ(page.m_swColor[1].GetColor(), RGB(255, 127, 0));

    // The page paints a row's swatch in its colour (so a window shows it and passes its clicks);
    // a swatch not in use is left to the window.
    ControlPicture picture;
    ASSERT_TRUE(page.DrawControl(CGeneralDialogPage3List::kSwatchIds[1], 40, 12, picture));
    ASSERT_EQ(picture.fills.size(), 1u);
    EXPECT_EQ(picture.fills[0].color, RGB(255, 127, 0));
    EXPECT_EQ(picture.fills[0].rect.Width(), 40);
    ControlPicture unused;
    EXPECT_FALSE(page.DrawControl(CGeneralDialogPage3List::kSwatchIds[2], 40, 12, unused));
    EXPECT_FALSE(page.DrawControl(CGeneralDialogPage3List::kColorLabelIds[1], 40, 12, unused));

    // A click inside swatch 1 opens the picker; one on a swatch not in use opens nothing.
    page.Create();
    const UiRect r1 = page.GetControl(CGeneralDialogPage3List::kSwatchIds[1])->rect;
    const UiRect r2 = page.GetControl(CGeneralDialogPage3List::kSwatchIds[2])->rect;
    // One answer is queued for three clicks. The first two, on the unused swatch 2 and to the
    // right of swatch 1, must not open the picker: had either done so, it would have taken the
    // answer and red would no longer be 1.
    host.AnswerColor(RGB(0, 51, 255));
    page.OnLButtonDown(r2.left + 1, r2.top + 1);
    page.OnLButtonDown(r1.right + 50, r1.top + 1);
    EXPECT_FLOAT_EQ(page.m_fColor[1][0], 1.0f);
    page.OnLButtonDown(r1.left + 1, r1.top + 1);
    EXPECT_FLOAT_EQ(page.m_fColor[1][0], 0.0f);
    EXPECT_FLOAT_EQ(page.m_fColor[1][1], 0.2f);
    EXPECT_FLOAT_EQ(page.m_fColor[1][2], 1.0f);
    page.DestroyWindow();
}

// The model's Y axis is the height, which the page presents as the Z coordinate: the 2.0 set as Y
// appears beside the "Z坐标" label. The second half types a rotation beyond 360, which both Apply
// and OK refuse.
TEST_F(SheetTest, GeneralPageShowsHeightBesideZAndRefusesRotationOutOfRange) {
    doc.SetUnitCodes(2, 0, 0);  // metres
    a->SetPosition(0.0f, 2.0f, 0.0f);
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& general = Show(sheet, 0);
    // Controls are listed in template order, so a label stands directly before its edit. The
    // search starts at 1 because it looks back one entry.
    const auto& controls = general.Controls();
    CString besideHeight;
    for (size_t i = 1; i < controls.size(); ++i)
        if (controls[i].id == P1::IDC_POS_Y) besideHeight = controls[i - 1].text;
    EXPECT_EQ(besideHeight, "Z坐标");
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_POS_Y), "2");
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_POS_Y_UNIT), "m");
    EXPECT_FALSE(general.IsControlEnabled(P1::IDC_SPEED1));  // a row nobody filled

    ASSERT_TRUE(general.UserSetText(P1::IDC_ROT_X, "400"));
    // The range check fails before anything is written: the rotation stays 0 and the device's
    // apply step isn't reached.
    EXPECT_EQ(sheet.OnApplyButton(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Please enter a number between -360 and 360.");
    EXPECT_FALSE(sheet.PressOK());
    EXPECT_EQ(a->GetPropertySheet(), &sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FLOAT_EQ(a->GetXRotation(), 0.0f);
    EXPECT_EQ(a->m_nApplied, 0);
}

// The layer boxes have consecutive ids from 1483, one per mask bit: 1483 is bit 0 and 1490 is bit
// 7. Mask 0x3 therefore ticks the first two, and the mixed mask 0x2 turns the second into the
// third state.
TEST_F(SheetTest, LayerPageRefusesToBeLeftWithoutALayerPlainlyOn) {
    a->SetLayerMask(0x3);
    CGeneralDialog& sheet = Open(a);
    // Set before the layer tab is shown, so that its box comes up in the third state.
    sheet.m_layerPage.SetMixedLayerMask(0x2);  // layer 2 differs among grouped members
    CPropertyPage& layers = Show(sheet, 4);
    EXPECT_EQ(layers.IsDlgButtonChecked(1483), 1);
    EXPECT_EQ(layers.IsDlgButtonChecked(1484), 2);  // indeterminate
    EXPECT_EQ(layers.GetItemCount(CGeneralDialogLayerPage::IDC_FLOOR), 4);
    EXPECT_EQ(layers.GetItemText(CGeneralDialogLayerPage::IDC_FLOOR, 3), "Floor4");

    ASSERT_TRUE(layers.UserClick(1483));  // layer 1 off: only the mixed layer 2 is left
    // A mixed layer doesn't count as switched on, so neither changing the tab nor OK is allowed,
    // and the element keeps 0x3.
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(Boxes(), std::vector<CString>{"所有的图层属性处于关闭状态。\n最少选择一个。"});
    EXPECT_FALSE(sheet.PressOK());
    EXPECT_EQ(a->GetLayerMask(), 0x3);

    // Clicking the mixed box takes it out of the mixed set; its next state is plain off.
    ASSERT_TRUE(layers.UserClick(1484));
    EXPECT_EQ(layers.IsDlgButtonChecked(1484), 0);
    ASSERT_TRUE(layers.UserClick(1490));  // layer 8 on
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    // Layers 1 and 2 are off and only layer 8 is on: 1 << 7 = 0x80.
    EXPECT_EQ(a->GetLayerMask(), 0x80);
}

// 256 is 1 << 8, one bit above layer 8. The position, rotation and lock entries are all valid, so
// the refusal can come only from the mask, and it has to happen before any of them is written or
// recorded for undo.
TEST_F(SheetTest, LayerMask256IsRefusedWithNothingWritten) {
    a->SetLayerMask(256);
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& general = Show(sheet, 0);
    ASSERT_TRUE(general.UserSetText(P1::IDC_POS_X, "3000"));
    ASSERT_TRUE(general.UserSetText(P1::IDC_ROT_Y, "90"));
    ASSERT_TRUE(general.UserClick(P1::IDC_LOCK));
    int steps = doc.GetUndoManager()->GetUndoCount();
    EXPECT_EQ(sheet.OnApplyButton(), 0);
    EXPECT_FLOAT_EQ(a->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(a->GetYRotation(), 0.0f);
    EXPECT_EQ(a->IsLocked(), 0);
    EXPECT_EQ(doc.GetUndoManager()->GetUndoCount(), steps);
    EXPECT_EQ(a->m_nApplied, 0);
}

// Floor indexes start at 0, so four floors are 0 to 3 and a stored 5 selects nothing. The index -1
// means "no choice" and must not be written to the element on Apply.
TEST_F(SheetTest, FloorOutsideTheListKeepsTheElementsFloor) {
    a->SetFloor(5);  // the model has 4 floors
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& layers = Show(sheet, 4);
    EXPECT_EQ(layers.GetCurSel(CGeneralDialogLayerPage::IDC_FLOOR), -1);
    EXPECT_EQ(sheet.m_layerPage.GetFloorIndex(), -1);
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->GetFloor(), 5);

    // A chosen floor, with the device put onto it.
    doc.SetFloorElevation(2, 3.5);
    ASSERT_TRUE(layers.UserSelect(CGeneralDialogLayerPage::IDC_FLOOR, 2));
    ASSERT_TRUE(layers.UserClick(CGeneralDialogLayerPage::IDC_PUT_ON_FLOOR));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->GetFloor(), 2);
    EXPECT_FLOAT_EQ(a->GetY(), 3.5f);
}

// OK on a sheet whose layer tab never came up must not write a default from that page: the device
// would silently move from floor 3 to another one.
TEST_F(SheetTest, FloorOfASheetWhoseLayerTabWasNeverShownIsKept) {
    a->SetFloor(3);
    CGeneralDialog& sheet = Open(a);
    EXPECT_TRUE(sheet.PressOK());
    EXPECT_EQ(a->GetFloor(), 3);
}

// A file with the wrong extension brings a message and isn't reported to the device, yet it stays
// in the row and Apply stores it. A file with the right extension is reported at the moment it is
// picked, before any Apply.
TEST_F(SheetTest, RefusedDataFileStaysInTheRowAndIsNotReported) {
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& general = Show(sheet, 0);
    host.AnswerFile(CString("/data/b.txt"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DATA_FILE));
    ASSERT_EQ(host.FileRequests().size(), 1u);
    EXPECT_EQ(host.FileRequests()[0].filter, "data files(*.dat)|*.dat|All Files (*.*)|*.*||");
    EXPECT_EQ(host.FileRequests()[0].fileName, "a.dat");
    EXPECT_EQ(Boxes(), std::vector<CString>{"Invalid file name."});
    EXPECT_EQ(sheet.m_generalPage.m_strDataFile, "/data/b.txt");
    EXPECT_TRUE(a->m_reported.empty());
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->m_strData, "/data/b.txt");

    host.AnswerFile(CString("/data/c.dat"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DATA_FILE));
    EXPECT_EQ(a->m_reported, std::vector<CString>{"DataFile=/data/c.dat"});
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(a->m_strData, "/data/c.dat");
}

// The general page's file pickers open in the model's folder, the data folder before the model
// is saved, never wherever the program was started.
TEST_F(SheetTest, TheFilePickersOpenInTheModelsFolder) {
    // The second pass clears the path, which stands for a model that hasn't been saved yet. The
    // sheet is cancelled at the end of each pass, so the next one opens a new sheet for the
    // changed path.
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved);
        doc.SetPathName(saved ? "/models/line/line.emu" : "");
        const CString folder = saved ? CString("/models/line/") : fw::GetUserDataFolder();
        CGeneralDialog& sheet = Open(a);
        CPropertyPage& general = Show(sheet, 0);
        const size_t before = host.FileRequests().size();
        // No answer is queued, so the picker returns without a file; the request with its starting
        // folder is recorded all the same.
        EXPECT_TRUE(general.UserClick(P1::IDC_DATA_FILE));  // the picker is cancelled
        ASSERT_EQ(host.FileRequests().size(), before + 1);
        EXPECT_EQ(host.FileRequests().back().initialDir, folder);
        sheet.PressCancel();
    }
    doc.SetPathName("");
}

// The extension set by the device holds for one pick and then falls back to "dat". So o.csv is
// accepted, p.csv is refused with the single message expected below, and q.DAT passes for the
// command file although its case differs.
TEST_F(SheetTest, DataFileButtonsTakeTheDevicesExtensionOnce) {
    CGeneralDialog sheet("Files");
    CParameterSheetBuilder builder(&sheet, a);
    CString file2 = "x.csv", cmd = "c.DAT";
    builder.SetDataFile2(0, "Orders", &file2);
    builder.SetCommandFile1(0, "Commands", &cmd, a);
    // Set directly on the page after the builder calls and before the first pick, which uses it
    // up.
    sheet.m_generalPage.m_strDataFileExt = "csv";
    sheet.Create();
    CPropertyPage& general = *sheet.GetPage(0);
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_DATA_FILE2), "Orders");
    host.AnswerFile(CString("/d/o.csv"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DATA_FILE2));
    host.AnswerFile(CString("/d/p.csv"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DATA_FILE2));  // "dat" is asked for now
    EXPECT_EQ(host.FileRequests()[1].defaultExt, "dat");
    host.AnswerFile(CString("/d/q.DAT"));
    ASSERT_TRUE(general.UserClick(P1::IDC_COMMAND_FILE1));
    // Only the two accepted files are reported, each with the prefix of its own row; the refused
    // p.csv doesn't appear.
    EXPECT_EQ(a->m_reported, (std::vector<CString>{"2=/d/o.csv", "CommandFile1=/d/q.DAT"}));
    EXPECT_EQ(Boxes(), std::vector<CString>{"Invalid file name."});
    EXPECT_EQ(builder.Apply(0), 1);
    EXPECT_EQ(file2, "x.csv");  // data files 1 to 4 are reported, not written back
    EXPECT_EQ(cmd, "/d/q.DAT");
    sheet.DestroyWindow();
}

// Choosing a DXF file turns its button into a cancel button. Choosing a 3D file afterwards does
// the same there and sets the DXF button back, so only one of the two is chosen at a time. The
// page must keep its owner through both, or the data file pick at the end would not be reported.
TEST_F(SheetTest, DXFAnd3DTogglesKeepReportingToTheElement) {
    CGeneralDialog& sheet = Open(a);
    sheet.DestroyWindow();  // shown again below after the device's own settings
    sheet.m_generalPage.m_bDXFShown = 1;
    sheet.m_generalPage.m_b3DFileShown = 1;
    sheet.Create();
    CPropertyPage& general = *sheet.GetPage(0);
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_DXF_FILE), "DXF文件 >>");
    host.AnswerFile(CString("/m/plan.DXF"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DXF_FILE));
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_DXF_FILE), "取消DXF");
    EXPECT_TRUE(general.IsControlEnabled(P1::IDC_DXF_WRITE));
    host.AnswerFile(CString("/m/shape.bmf"));
    ASSERT_TRUE(general.UserClick(P1::IDC_3D_FILE));
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_3D_FILE), "取消3D文件");
    EXPECT_EQ(general.GetDlgItemText(P1::IDC_DXF_FILE), "DXF文件 >>");
    EXPECT_EQ(sheet.m_generalPage.m_pOwner, a);
    host.AnswerFile(CString("/m/d.dat"));
    ASSERT_TRUE(general.UserClick(P1::IDC_DATA_FILE));
    EXPECT_EQ(a->m_reported, std::vector<CString>{"DataFile=/m/d.dat"});
}

// The removal takes the sheet with it, and the device may no longer be used either, so the only
// thing checked afterwards is the host's list of open sheets.
TEST_F(SheetTest, DeletingTheElementClosesItsSheetWithoutApplying) {
    CGeneralDialog& sheet = Open(a);
    CPropertyPage& dims = Show(sheet, 1);
    ASSERT_TRUE(dims.UserSetText(1081, "9000"));
    doc.RemoveElement(a, TRUE);
    EXPECT_TRUE(host.OpenSheets().empty());
}

// Both ways out leave the device without a sheet. The typed 9000 is dropped, so the length is
// still 1.5 m, and the apply count stays 0 over both rounds.
TEST_F(SheetTest, CancelAndCloseWriteNothing) {
    CGeneralDialog& sheet = Open(a);
    ASSERT_TRUE(Show(sheet, 1).UserSetText(1081, "9000"));
    sheet.PressCancel();
    EXPECT_EQ(a->GetPropertySheet(), nullptr);
    EXPECT_FLOAT_EQ(a->m_fLen, 1.5f);
    CGeneralDialog& again = Open(a);
    again.OnClose();
    EXPECT_EQ(a->GetPropertySheet(), nullptr);
    EXPECT_EQ(a->m_nApplied, 0);
}

// This builder makes its own sheet and runs it modally. A refused OK brings the sheet up again
// with its entries kept, and DoModal returns 1 once OK is accepted. The bound length is written
// then, but the device's own apply step isn't run and the device never holds this sheet.
TEST_F(SheetTest, ModalBuilderReopensAfterARefusalAndAppliesWithoutTheElementStep) {
    Add("B", 2);
    float len = 1.0f;
    CParameterSheetBuilder builder(a, "Modal");
    builder.SetGeneralPage("TestDevice", "OK");
    builder.SetDimension1(11448, "IDS_LENGTH", &len, 1, 0);
    // One script is used for each showing. This one enters the name of the other device, so its OK
    // is refused and the 1250 typed on page 1 has to survive into the next showing.
    host.ScriptModalSheet([](CPropertySheet& s) {
        s.SetActivePage(0);
        s.GetPage(0)->UserSetText(P1::IDC_NAME, "B");
        s.SetActivePage(1);
        s.GetPage(1)->UserSetText(1081, "1250");
        s.PressOK();
    });
    host.ScriptModalSheet([](CPropertySheet& s) {
        EXPECT_EQ(s.GetPage(1)->GetDlgItemText(1081), "1250");  // the entries are kept
        s.SetActivePage(0);
        s.GetPage(0)->UserSetText(P1::IDC_NAME, "A2");
        s.PressOK();
    });
    EXPECT_EQ(builder.DoModal(), 1);
    EXPECT_EQ(a->GetName(), "A2");
    // 1250 mm through the bound length row gives 1.25 m.
    EXPECT_FLOAT_EQ(len, 1.25f);
    EXPECT_EQ(a->m_nApplied, 0);
    EXPECT_EQ(a->GetPropertySheet(), nullptr);
}

// The items of all three lists go into one common list, so the order of the calls matters:
// SetForm1 and its items come before SetForm2 and its items. Each control must show only its own
// part, which is A and B, then C, then nothing.
TEST_F(SheetTest, FormListsShareOneItemListSplitBySeparators) {
    CGeneralDialog sheet("Forms");
    CParameterSheetBuilder builder(&sheet, a);
    // The bound values are indexes within each list: 1 selects "B", 0 selects "C", and -1 suits
    // the third list, which has no items.
    int f1 = 1, f2 = 0, f3 = -1;
    builder.SetForm1(&f1);
    builder.AddForm1Item1(0, "A");
    builder.AddForm1Item2(0, "B");
    builder.SetForm2(&f2);
    builder.AddForm2Item1(0, "C");
    builder.SetForm3(&f3);
    sheet.Create();
    CPropertyPage& page = Show(sheet, 3);
    using C = CGeneralDialogPage3List;
    EXPECT_EQ(page.GetItemCount(C::IDC_FORM1), 2);
    EXPECT_EQ(page.GetItemText(C::IDC_FORM1, 1), "B");
    EXPECT_EQ(page.GetCurSel(C::IDC_FORM1), 1);
    EXPECT_EQ(page.GetItemCount(C::IDC_FORM2), 1);
    EXPECT_EQ(page.GetItemText(C::IDC_FORM2, 0), "C");
    EXPECT_EQ(page.GetItemCount(C::IDC_FORM3), 0);
    EXPECT_EQ(sheet.m_colorFormPage.GetListExtent(C::IDC_FORM3), 5);
    ASSERT_TRUE(page.UserSelect(C::IDC_FORM1, 0));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(f2, 0);
    sheet.DestroyWindow();
}

TEST_F(SheetTest, TranslucencyRowsAndColoursComeBackToTheElement) {
    a->SetColor2(0.2f, 0.4f, 0.6f);
    float alpha = 0.5f;
    CGeneralDialog sheet("Colours");
    CParameterSheetBuilder builder(&sheet, a);
    builder.SetGeneralPage("TestDevice", "OK");
    builder.SetColor2(11587, "IDS_COLOR2");
    builder.SetAlpha(0, "Alpha", &alpha);
    EXPECT_EQ(sheet.m_colorFormPage.m_strAlphaLabel[1], "半透明");
    EXPECT_EQ(sheet.m_colorFormPage.m_bAlpha[2], 1);
    sheet.Create();
    CPropertyPage& page = Show(sheet, 3);
    using C = CGeneralDialogPage3List;
    EXPECT_TRUE(page.IsControlEnabled(C::kAlphaEditIds[2]));
    EXPECT_FALSE(page.IsControlEnabled(C::kAlphaEditIds[1]));  // the element is opaque
    EXPECT_EQ(sheet.m_colorFormPage.m_swColor[2].GetColor(), RGB(51, 102, 153));

    // Row 1 starts cleared and is clicked five times in all: on, off, on, off, on. It therefore
    // ends ticked with 0.25, which Apply writes to the element.
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[1]));
    ASSERT_TRUE(page.UserSetText(C::kAlphaEditIds[1], "0.25"));
    ASSERT_TRUE(page.UserSetText(C::kAlphaEditIds[2], "1.5"));
    // Any click on a check box exchanges the whole page, so clicking row 1 brings up the complaint
    // about the 1.5 standing in row 2.
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[1]));  // the exchange meets the bad value
    EXPECT_EQ(Boxes(), std::vector<CString>{"Please enter a number between 0 and 1."});
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[1]));  // ticked again
    ASSERT_TRUE(page.UserSetText(C::kAlphaEditIds[2], "0.3"));
    // The two rows differ when cleared: this one resets its value to 1, which is what the bound
    // alpha gets, while row 1 keeps its number for later.
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[2]));  // cleared: the value goes back to 1
    EXPECT_EQ(page.GetDlgItemText(C::kAlphaEditIds[2]), "1");
    EXPECT_FALSE(page.IsControlEnabled(C::kAlphaEditIds[2]));
    // Clearing row 1 greys its edit but keeps the value; ticked again it is used.
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[1]));
    EXPECT_EQ(page.GetDlgItemText(C::kAlphaEditIds[1]), "0.25");
    EXPECT_FALSE(page.IsControlEnabled(C::kAlphaEditIds[1]));
    ASSERT_TRUE(page.UserClick(C::kAlphaCheckIds[1]));
    // Only red is changed, directly in the page's member; blue must come back as the 0.6 it had.
    sheet.m_colorFormPage.m_fColor[2][0] = 1.0f;
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    EXPECT_FLOAT_EQ(a->GetAlpha(), 0.25f);
    EXPECT_TRUE(a->GetFlags() & CGLElement::FLAG_TRANSPARENT);
    EXPECT_FLOAT_EQ(a->GetColor2Red(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetColor2Blue(), 0.6f);
    sheet.DestroyWindow();
}

}  // namespace

namespace {

using P4 = CGeneralDialogPage4;

// Covers the check rows with a value, with a check only and with a file, together with a group of
// radio buttons and one row greying another.
TEST_F(SheetTest, ParameterPageCheckRowsLinksAndChoices) {
    CGeneralDialog sheet("Rows");
    CParameterSheetBuilder builder(&sheet, a);
    // The number 3 selects the fourth button of the third group, whose buttons start at index 7: 7
    // + 3 = 10. Clicking index 7 later brings back 0.
    int useDist = 0, useSecond = 1, sel = 3;
    float dist = 0.5f, second = 4.0f;
    CString file = "/x/rows.dat";
    builder.SetCheckParameter1(0, "Interval", &useDist, &dist, 3);
    // Linking makes row 2 a check without an edit field; its bound value must still come through
    // Apply unchanged as 4.0.
    builder.SetCheckParameter2(0, "Second", &useSecond, &second, 0);
    builder.LinkCheckParameter2();
    // This row shares useDist with row 1, so two check boxes write to the same variable on Apply.
    // The test leaves both ticked, which makes the result 1 whichever is written last.
    builder.SetCheckText4(0, "File", &useDist, &file);
    // The fifth choice has no text, so its button stays disabled.
    builder.SetSelect3With5(&sel, 0, "Order", 0, "a", 0, "b", 0, "c", 0, "d", 0, nullptr);
    P4& page = sheet.m_parameterPage;
    page.m_linkedFlags[4] = {&page.m_bCheckShown[1]};  // the file row greys row 1 while ticked
    sheet.Create();
    CPropertyPage& p = Show(sheet, 2);
    EXPECT_EQ(p.GetDlgItemText(P4::kUnitIds[9]), "秒");
    EXPECT_FALSE(p.IsControlEnabled(P4::kCheckEditIds[1]));  // not ticked
    EXPECT_FALSE(p.IsControlVisible(P4::kCheckEditIds[2]));  // a check-only row
    EXPECT_TRUE(p.IsControlEnabled(P4::kRadioIds[10]));
    EXPECT_FALSE(p.IsControlEnabled(P4::kRadioIds[11]));     // four choices only
    EXPECT_EQ(p.IsDlgButtonChecked(P4::kRadioIds[10]), 1);

    // Ticking row 4 sets the linked flag to 0, which greys row 1 and enables the Ref button.
    // Clearing it sets the flag back to 1.
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[4]));
    EXPECT_EQ(page.m_bCheckShown[1], 0);
    EXPECT_FALSE(p.IsControlEnabled(P4::kCheckBoxIds[1]));
    EXPECT_TRUE(p.IsControlEnabled(P4::kRefButtonIds[4]));
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[4]));  // cleared: row 1 comes back
    EXPECT_TRUE(p.IsControlEnabled(P4::kCheckBoxIds[1]));
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[1]));
    EXPECT_TRUE(p.IsControlEnabled(P4::kCheckEditIds[1]));
    ASSERT_TRUE(p.UserSetText(P4::kCheckEditIds[1], "2.5"));
    ASSERT_TRUE(p.UserClick(P4::kRadioIds[7]));

    // Ref asks for the row's file by its name and refuses another extension (exact case).
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[4]));
    // The comparison here is case-sensitive: ".DAT" isn't accepted for a row that holds
    // "rows.dat", unlike on the general page's command file button.
    host.AnswerFile(CString("/y/other.DAT"));
    ASSERT_TRUE(p.UserClick(P4::kRefButtonIds[4]));
    EXPECT_EQ(host.FileRequests().back().fileName, "rows.dat");
    EXPECT_EQ(Boxes(), std::vector<CString>{"Invalid file name."});
    host.AnswerFile(CString("/y/next.dat"));
    ASSERT_TRUE(p.UserClick(P4::kRefButtonIds[4]));
    EXPECT_EQ(p.GetDlgItemText(P4::kCheckEditIds[4]), "/y/next.dat");

    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(useDist, 1);
    // Row 1 is greyed again by row 4 at this point, but its tick and the 2.5 typed before are
    // still applied.
    EXPECT_FLOAT_EQ(dist, 2.5f);
    EXPECT_FLOAT_EQ(second, 4.0f);
    EXPECT_EQ(sel, 0);
    EXPECT_EQ(file, "/y/next.dat");
    sheet.DestroyWindow();
}

// Rows that no device filled stay visible and disabled, and nothing moves up to close a gap. An
// untouched page supplies the reference positions for the comparison.
TEST_F(SheetTest, ParameterPageGreysUnfilledRowsInTheirPlaces) {
    // Where each control stands on a page nobody filled.
    P4 blank;
    auto placeOf = [](const CPropertyPage& page, UINT id) { return page.GetControl(id)->rect; };
    CGeneralDialog sheet("Rows");
    CParameterSheetBuilder builder(&sheet, a);
    int second = 4, useFirst = 0;
    float first = 0.5f;
    builder.SetParameter2(0, "Second", &second);
    builder.SetCheckParameter1(0, "First", &useFirst, &first, 0);
    P4& page = sheet.m_parameterPage;
    page.m_linkedFlags[1] = {&page.m_bParamShown[3]};  // row 3 is in use while row 1 is not ticked
    sheet.Create();
    CPropertyPage& p = Show(sheet, 2);
    struct Row {
        UINT label, edit;
        bool inUse;
    } rows[] = {
        {P4::kParamLabelIds[1], P4::kParamEditIds[1], false},
        {P4::kParamLabelIds[2], P4::kParamEditIds[2], true},
        {P4::kParamLabelIds[9], P4::kParamEditIds[9], false},
        {P4::kCheckLabelIds[2], P4::kCheckBoxIds[2], false},
        {P4::kCheckLabelIds[1], P4::kCheckBoxIds[1], true},
    };
    // Filled and unfilled rows are mixed on purpose: parameter row 2 is in use between unfilled
    // neighbours, so a layout that closed the gaps would change its position.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.edit);
        EXPECT_TRUE(p.IsControlVisible(r.label));
        EXPECT_TRUE(p.IsControlVisible(r.edit));
        EXPECT_EQ(p.IsControlEnabled(r.label), r.inUse);
        EXPECT_EQ(p.IsControlEnabled(r.edit), r.inUse);
        EXPECT_EQ(placeOf(p, r.edit), placeOf(blank, r.edit));
        EXPECT_EQ(placeOf(p, r.label), placeOf(blank, r.label));
    }
    EXPECT_TRUE(p.IsControlVisible(P4::kRadioIds[1]));
    EXPECT_FALSE(p.IsControlEnabled(P4::kRadioIds[1]));

    // A row that no device filled and a linked check turns on shows where it stands.
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[1]));
    // The first click ticks row 1 and sets the linked flag to 0, the second clears it and sets the
    // flag to 1. That enables row 3, although the builder never filled it.
    ASSERT_TRUE(p.UserClick(P4::kCheckBoxIds[1]));
    EXPECT_EQ(page.m_bParamShown[3], 1);
    EXPECT_TRUE(p.IsControlVisible(P4::kParamEditIds[3]));
    EXPECT_TRUE(p.IsControlEnabled(P4::kParamEditIds[3]));
    EXPECT_EQ(placeOf(p, P4::kParamEditIds[3]), placeOf(blank, P4::kParamEditIds[3]));
    sheet.DestroyWindow();
}

// Choices are counted from 0, so mode 2 checks the third button of the first group. -1 leaves the
// second group without a checked button, and it has to come back as -1.
TEST_F(SheetTest, PatternPageShowsOnlyWhatTheDeviceFilledAndWritesItBack) {
    using PP = CPatternSelectPage1;
    CGeneralDialog sheet("Patterns");
    CParameterSheetBuilder builder(&sheet, a);
    int mode = 2, none = -1, check = 1;
    builder.AddPatternSelectPage("");
    builder.SetPatternSelect1(&mode, {0, "Mode"}, {{0, "a"}, {0, "b"}, {0, "c"}});
    // Choices without a text count as unused, so only the first two of these four buttons are
    // enabled.
    builder.SetPatternSelect2(&none, {0, "Either"}, {{0, "yes"}, {0, "no"}, {0, nullptr}, {0, nullptr}});
    builder.SetPatternCheck2(0, "Flag", &check);
    sheet.Create();
    // This page is not one of the standard tabs, so its index is looked up through the sheet's own
    // page object and not taken as a fixed number.
    const int index = sheet.GetPageIndex(&sheet.m_patternSelectPage);
    ASSERT_GE(index, 0);
    CPropertyPage& p = Show(sheet, index);
    EXPECT_EQ(p.GetCaption(), "选择样式");  // the device gave no caption
    // The buttons of a group have consecutive ids, so choice c is the group's first id plus c.
    // Groups from index 2 on were never filled and must be disabled throughout.
    for (int c = 0; c < PP::kChoiceCount; ++c) {
        EXPECT_EQ(p.IsControlEnabled(PP::kFirstRadioIds[0] + UINT(c)), c < 3) << c;
        EXPECT_EQ(p.IsControlEnabled(PP::kFirstRadioIds[1] + UINT(c)), c < 2) << c;
        for (int g = 2; g < PP::kGroupCount; ++g) EXPECT_FALSE(p.IsControlEnabled(PP::kFirstRadioIds[g] + UINT(c)));
    }
    EXPECT_EQ(p.GetDlgItemText(PP::kFirstRadioIds[0] + 2), "c");
    EXPECT_EQ(p.GetDlgItemText(PP::kFirstRadioIds[2] + 1), "Select2");  // unfilled: template text
    EXPECT_EQ(p.GetDlgItemText(PP::kGroupIds[0]), "Mode");
    EXPECT_EQ(p.IsDlgButtonChecked(PP::kFirstRadioIds[0] + 2), 1);
    for (int c = 0; c < 2; ++c) EXPECT_EQ(p.IsDlgButtonChecked(PP::kFirstRadioIds[1] + UINT(c)), 0);
    // The builder counts checks from 1 and the id table from 0, so SetPatternCheck2 fills entry 1.
    for (int k = 0; k < PP::kCheckCount; ++k) EXPECT_EQ(p.IsControlEnabled(PP::kCheckIds[k]), k == 1) << k;
    EXPECT_EQ(p.GetDlgItemText(PP::kCheckIds[1]), "Flag");

    ASSERT_TRUE(p.UserClick(PP::kFirstRadioIds[0]));
    // The check starts at 1, so one click clears it and Apply writes 0.
    ASSERT_TRUE(p.UserClick(PP::kCheckIds[1]));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(none, -1);  // nothing chosen: stays without a choice
    EXPECT_EQ(check, 0);
    sheet.DestroyWindow();

    // A caption the device gives names the tab.
    CGeneralDialog named("Named");
    CParameterSheetBuilder second(&named, a);
    second.AddPatternSelectPage("Picking");
    named.Create();
    EXPECT_EQ(named.GetPage(named.GetPageIndex(&named.m_patternSelectPage))->GetCaption(), "Picking");
    named.DestroyWindow();
}

}  // namespace

#include <fstream>

#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "gfx/BmfGraphic.h"

// Goes through three sheets: one without the 3D row, which must keep the model, one that loads a
// model from a file, and one that removes it. The last one must also set the element's scale back
// to 1.
TEST_F(SheetTest, TheThreeDFileRowGivesTheElementABmfModelAndTakesItAway) {
    // The stream used to write the file is a temporary, closed at the end of its statement, so the
    // file is complete before the sheet loads it.
    ScratchDir dir;
    // A .bmf file of one mesh with no vertices or triangles.
    std::ofstream(dir.file("shape.bmf"), std::ios::binary)
        << le::U16(1) + le::U16(0) + le::U16(1) + "t" + std::string(48, '\0') + le::U16(0) + le::U16(0);
    // A scale other than 1 is needed so that the reset to 1 at the end of the test can be seen.
    a->SetUniformScale(2.0f);

    // A sheet without the row leaves the element's model alone.
    a->SetBmfModel(new CBmfGraphic);
    CGeneralDialog& plain = Open(a);
    EXPECT_TRUE(plain.PressOK());
    EXPECT_NE(a->GetBmfModel(), nullptr);
    a->SetBmfModel(nullptr);

    CGeneralDialog& sheet = Open(a);
    // The row's flag is read when the pages are created, so the window is taken down, the flag set
    // and the window created again.
    sheet.DestroyWindow();
    sheet.m_generalPage.m_b3DFileShown = 1;
    sheet.Create();
    host.AnswerFile(CString(dir.file("shape.bmf").c_str()));
    ASSERT_TRUE(sheet.GetPage(0)->UserClick(CGeneralDialogPage1::IDC_3D_FILE));
    EXPECT_TRUE(sheet.PressOK());
    ASSERT_NE(a->GetBmfModel(), nullptr);
    EXPECT_EQ(a->GetBmfModel()->m_pMeshes.size(), 1u);

    CGeneralDialog& again = Open(a);
    again.DestroyWindow();
    again.m_generalPage.m_b3DFileShown = 1;
    // Puts the row into its "file chosen" state, so the click below cancels the choice; no picker
    // answer is queued for it.
    again.m_generalPage.Set3DFileState(1);
    again.Create();
    ASSERT_TRUE(again.GetPage(0)->UserClick(CGeneralDialogPage1::IDC_3D_FILE));  // clears the choice
    EXPECT_TRUE(again.PressOK());
    EXPECT_EQ(a->GetBmfModel(), nullptr);
    EXPECT_EQ(a->GetUniformScale(), 1.0f);
}

namespace {
// A sheet device that sleeps after every step and, on waking, notes the length its missed
// sub-steps ran with.
class SleepingSheetDevice : public CSheetTestDevice {
public:
    // Sums the missed sub-steps over all wake-ups, while replayedWithLength keeps the length valid
    // at the last one. Together they show whether the catch-up ran before or after the sheet
    // changed m_fLen.
    long long replayed = 0;
    float replayedWithLength = 0.0f;
    BOOL UpdateStep(float, BOOL, CGLElement*) override {
        // Falls asleep in its very first step, so every later sub-step is a missed one.
        FallAsleep();
        return 1;
    }
    void CatchUpIdleSteps(float, long long passes) override {
        replayed += passes;
        replayedWithLength = m_fLen;
    }
};
}  // namespace

// Apply has to wake the device and let it catch up with the old values before it writes the new
// ones; otherwise the slept time would be replayed with a length the device did not have then.
TEST_F(SheetTest, ADeviceAsleepUnderItsOpenSheetCatchesUpBeforeTheSheetWritesIt) {
    auto* e = new SleepingSheetDevice;
    doc.AddElement(e, TRUE);
    e->SetDeviceNameEx("SLEEPER", FALSE);
    e->SetElementNumberOnly(2);
    CGeneralDialog& sheet = Open(e);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    // Six ticks make six sub-steps: the device runs the first and falls asleep, and the other five
    // are the ones replayed on waking.
    for (int i = 0; i < 6; ++i) doc.Tick(0.0);
    ASSERT_TRUE(e->IsAsleep());

    CPropertyPage& dims = Show(sheet, 1);
    ASSERT_TRUE(dims.UserSetText(1081, "2000"));
    EXPECT_EQ(sheet.OnApplyButton(), 1);
    EXPECT_FALSE(e->IsAsleep());
    EXPECT_EQ(e->replayed, 5);
    EXPECT_FLOAT_EQ(e->replayedWithLength, 1.5f);  // the length the slept sub-steps had
    EXPECT_FLOAT_EQ(e->m_fLen, 2.0f);
    // The same command that started the run stops it, so the document isn't destroyed while
    // running.
    doc.OnStartStop();
}
