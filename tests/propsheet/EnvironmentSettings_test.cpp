// The environment settings: command 33293 of the document's real command table opens the sheet
// of background, floors and control pages on the document's values in its display units, and
// OK takes them back (floors added, drawings read) while Cancel leaves the model as it was.
#include <gtest/gtest.h>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/FloorPropertyPage1.h"
#include "propsheet/FloorPropertyPage2.h"
#include "propsheet/FloorPropertyPage3.h"
#include "propsheet/FloorPropertySheet.h"

namespace {

using Page1 = CFloorPropertyPage1;
using Page2 = CFloorPropertyPage2;
using Page3 = CFloorPropertyPage3;

class EnvironmentSettingsTest : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CCommandTable commands;

    // A metre model unless a test says otherwise.
    EnvironmentSettingsTest() {
        doc.AddDocumentCommands(commands);
        doc.SetUnitCodes(2, doc.GetTimeUnitCode(), 0);
    }
    ~EnvironmentSettingsTest() override { doc.OnCloseDocument(); }

    // Runs 33293 with the script acting on the open sheet's pages.
    void Run(const std::function<void(CPropertySheet&, Page1&, Page2&, Page3&)>& script) {
        bool ran = false;
        host.ScriptModalSheet([&](CPropertySheet& sheet) {
            ran = true;
            ASSERT_EQ(sheet.GetPageCount(), 3);
            auto* p1 = FindSheetPage<Page1>(&sheet);
            auto* p2 = FindSheetPage<Page2>(&sheet);
            auto* p3 = FindSheetPage<Page3>(&sheet);
            ASSERT_TRUE(p1 && p2 && p3);
            ASSERT_TRUE(sheet.SetActivePage(1));
            ASSERT_TRUE(sheet.SetActivePage(2));
            ASSERT_TRUE(sheet.SetActivePage(1));
            script(sheet, *p1, *p2, *p3);
        });
        ASSERT_TRUE(commands.Execute(CKorvexDoc::ID_ENVIRONMENT_SETTINGS));
        ASSERT_TRUE(ran);
    }
    static void Ok(CPropertySheet& sheet) { EXPECT_TRUE(sheet.PressOK()); }
};

std::vector<CString> Items(const CDialog& page, UINT id) {
    std::vector<CString> items;
    for (int i = 0; i < page.GetItemCount(id); ++i) items.push_back(page.GetItemText(id, i));
    return items;
}

}  // namespace

TEST_F(EnvironmentSettingsTest, FloorsPageListsTheFloorsAndAddsOneWithItsDefaults) {
    doc.SetCurrentFloor(1);
    Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
        EXPECT_EQ(sheet.GetTitle(), "环境设定");
        EXPECT_FALSE(sheet.HasApplyButton());
        EXPECT_EQ(Items(p, Page2::IDC_FLOOR), (std::vector<CString>{"1F的设定", "2F的设定", "3F的设定", "4F的设定"}));
        EXPECT_EQ(Items(p, Page2::IDC_FLOOR_IN_USE), (std::vector<CString>{"1F使用", "2F使用", "3F使用", "4F使用"}));
        EXPECT_EQ(p.GetCurSel(Page2::IDC_FLOOR), 1);
        EXPECT_EQ(p.GetCurSel(Page2::IDC_FLOOR_IN_USE), 1);
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_HEIGHT), "3");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_LENGTH_UNIT), "m");

        ASSERT_TRUE(p.UserClick(Page2::IDC_ADD_FLOOR));
        EXPECT_EQ(p.GetItemText(Page2::IDC_FLOOR, 4), "5F的设定");
        EXPECT_EQ(p.GetItemText(Page2::IDC_FLOOR_IN_USE, 4), "5F使用");
        EXPECT_EQ(p.GetCurSel(Page2::IDC_FLOOR), 4);
        EXPECT_EQ(p.GetCurSel(Page2::IDC_FLOOR_IN_USE), 1);
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_LENGTH), "50");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_WIDTH), "50");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_HEIGHT), "12");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_CENTER_X), "0");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_CENTER_Z), "0");
        EXPECT_EQ(p.IsDlgButtonChecked(Page2::IDC_SHOW), 0);
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_DXF_SCALE), "1");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_DXF), "DXF 读取");
        for (size_t n : {p.m_adLength.size(), p.m_anShow.size(), p.m_afRed.size(), p.m_afDxfScale.size(),
                         p.m_aSwatch.size(), p.m_aDxfEntry.size(), p.m_anHasDxf.size()})
            EXPECT_EQ(n, 5u);
        EXPECT_EQ(p.m_afRed[4], 0.2f);
        EXPECT_EQ(p.m_afGreen[4], 0.3f);
        // Every swatch still points at its own floor's colour after the lists grew.
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(p.m_aSwatch[i].m_pRed, &p.m_afRed[i]);
            EXPECT_EQ(p.m_aSwatch[i].GetColor(), ColorFromComponents(0.2f, 0.3f, 0.2f));
        }
        Ok(sheet);
    });
    ASSERT_EQ(doc.GetFloorCount(), 5);
    const CKorvexDoc::FloorPlate plate = doc.GetFloorPlate(4);
    EXPECT_DOUBLE_EQ(plate.length, 50.0);
    EXPECT_DOUBLE_EQ(plate.elevation, 12.0);
    EXPECT_EQ(plate.shown, 0);
    EXPECT_EQ(plate.color[1], 0.3f);
    EXPECT_EQ(doc.IsFloorDrawingMarked(4), 0);  // nothing to read: the mark is the reload mark
    ASSERT_NE(doc.GetFloorDrawing(4), nullptr);
    EXPECT_TRUE(doc.GetFloorDrawing(4)->m_strFileName.IsEmpty());
    ASSERT_NE(doc.GetFloorDrawingFile(4), nullptr);
    EXPECT_EQ(doc.GetCurrentFloor(), 1);
}

TEST_F(EnvironmentSettingsTest, CancelAfterAddingFloorsKeepsTheModel) {
    Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
        ASSERT_TRUE(p.UserClick(Page2::IDC_ADD_FLOOR));
        ASSERT_TRUE(p.UserClick(Page2::IDC_ADD_FLOOR));
        ASSERT_TRUE(p.UserSetText(Page2::IDC_LENGTH, "70"));
        sheet.PressCancel();
    });
    EXPECT_EQ(doc.GetFloorCount(), 4);
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(0).length, 50.0);
}

TEST_F(EnvironmentSettingsTest, MillimetreModelShowsAndTakesBackValuesInItsUnitAndKeepsThemInTheFile) {
    doc.SetUnitCodes(0, doc.GetTimeUnitCode(), 0);
    Run([&](CPropertySheet& sheet, Page1& p1, Page2& p2, Page3& p3) {
        ASSERT_TRUE(sheet.SetActivePage(0));
        EXPECT_EQ(p1.GetDlgItemText(Page1::IDC_GRID_INTERVAL), "1000");
        EXPECT_EQ(p1.GetDlgItemText(Page1::IDC_UNIT), "mm");
        ASSERT_TRUE(p1.UserSetText(Page1::IDC_GRID_INTERVAL, "500"));
        ASSERT_TRUE(sheet.SetActivePage(2));
        ASSERT_TRUE(p3.UserSetText(Page3::IDC_AUTO_CONNECT, "150"));
        ASSERT_TRUE(p3.UserSelect(Page3::IDC_STEP_SIZE, 2));
        ASSERT_TRUE(p3.UserSelect(Page3::IDC_STEP_RATIO, 0));
        ASSERT_TRUE(sheet.SetActivePage(1));
        ASSERT_TRUE(p2.UserSelect(Page2::IDC_FLOOR, 1));
        ASSERT_TRUE(p2.UserSetText(Page2::IDC_LENGTH, "2000"));
        ASSERT_TRUE(p2.UserSelect(Page2::IDC_FLOOR_IN_USE, 3));
        // Floor 2 set to black.
        p2.m_afRed[1] = p2.m_afGreen[1] = p2.m_afBlue[1] = 0.0f;
        Ok(sheet);
    });
    EXPECT_DOUBLE_EQ(doc.GetGridInterval(), 0.5);
    EXPECT_FLOAT_EQ(doc.GetAutoConnectDistance(), 0.15f);
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(1).length, 2.0);
    EXPECT_EQ(doc.GetFloorPlate(1).color[0], 0.2f);
    EXPECT_EQ(doc.GetFloorPlate(1).color[1], 0.3f);
    EXPECT_EQ(doc.GetStepSelection(0), 2);
    EXPECT_EQ(doc.GetStepSelection(2), 0);
    EXPECT_EQ(doc.GetCurrentFloor(), 3);

    ScratchDir dir;
    ASSERT_TRUE(doc.OnSaveDocument(dir.file("env.emu").c_str()));
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(dir.file("env.emu").c_str()));
    EXPECT_DOUBLE_EQ(reopened.GetGridInterval(), 0.5);
    EXPECT_FLOAT_EQ(reopened.GetAutoConnectDistance(), 0.15f);
    EXPECT_DOUBLE_EQ(reopened.GetFloorPlate(1).length, 2.0);
    EXPECT_EQ(reopened.GetStepSelection(0), 2);
    EXPECT_EQ(reopened.GetStepSelection(2), 0);
    EXPECT_EQ(reopened.GetCurrentFloor(), 3);
    reopened.OnCloseDocument();
}

TEST_F(EnvironmentSettingsTest, TypedValuesStayWithTheirFloorAndDefaultsFollowTheFloorIndex) {
    Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 1));
        ASSERT_TRUE(p.UserSetText(Page2::IDC_LENGTH, "33"));
        // Floor 3 chosen by keyboard (the list never opened): floor 2 keeps what was typed.
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 2));
        EXPECT_DOUBLE_EQ(p.m_adLength[1], 33.0);
        ASSERT_TRUE(p.UserSetText(Page2::IDC_WIDTH, "44"));
        ASSERT_TRUE(p.UserClick(Page2::IDC_ADD_FLOOR));
        EXPECT_DOUBLE_EQ(p.m_adWidth[2], 44.0);
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 2));
        ASSERT_TRUE(p.UserSetText(Page2::IDC_CENTER_X, "5"));
        ASSERT_TRUE(p.UserClick(Page2::IDC_SHOW));
        ASSERT_TRUE(p.UserClick(Page2::IDC_SET_DEFAULTS));
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_HEIGHT), "6");
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_CENTER_X), "0");
        EXPECT_EQ(p.IsDlgButtonChecked(Page2::IDC_SHOW), 0);
        EXPECT_EQ(p.m_afBlue[2], 0.2f);
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 0));
        ASSERT_TRUE(p.UserClick(Page2::IDC_SET_DEFAULTS));
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_HEIGHT), "0");
        Ok(sheet);
    });
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(1).length, 33.0);
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(2).width, 50.0);   // defaults set afterwards
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(2).elevation, 6.0);
    EXPECT_DOUBLE_EQ(doc.GetFloorPlate(2).centerX, 0.0);
    EXPECT_EQ(doc.GetFloorCount(), 5);
}

TEST_F(EnvironmentSettingsTest, ChoosingACancellingDrawingsWaitsForOk) {
    const CString plan = TestDataPath("fixtures/lineTest.dxf").c_str();
    // Choose a drawing for floor 2: show on; from the next paint the button cancels it.
    host.AnswerFile(CString("hall.dxf"));
    Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 1));
        ASSERT_TRUE(p.UserClick(Page2::IDC_DXF));
        EXPECT_EQ(p.IsDlgButtonChecked(Page2::IDC_SHOW), 1);
        p.OnPaint();
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_DXF), "取消DXF");
        EXPECT_FALSE(p.IsControlEnabled(Page2::IDC_SHOW));
        ASSERT_TRUE(p.UserClick(Page2::IDC_DXF));
        EXPECT_TRUE(p.IsControlEnabled(Page2::IDC_SHOW));
        EXPECT_EQ(p.GetDlgItemText(Page2::IDC_DXF_SCALE), "1");
        sheet.PressCancel();
    });
    ASSERT_EQ(host.FileRequests().size(), 1u);
    EXPECT_EQ(host.FileRequests()[0].defaultExt, "dxf");
    EXPECT_EQ(host.FileRequests()[0].fileName, "*.DXF");
    EXPECT_TRUE(doc.GetFloorDrawing(1)->m_strFileName.IsEmpty());

    // The fixture with scale 2 is read on OK.
    host.AnswerFile(plan);
    Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
        ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 1));
        ASSERT_TRUE(p.UserClick(Page2::IDC_DXF));
        ASSERT_TRUE(p.UserSetText(Page2::IDC_DXF_SCALE, "2"));
        Ok(sheet);
    });
    CDXFDataEntry* drawing = doc.GetFloorDrawing(1);
    EXPECT_EQ(drawing->m_strFileName, plan);
    EXPECT_EQ(drawing->m_fScale1, 2.0f);
    EXPECT_EQ(drawing->m_listGroups.GetCount(), 1);
    EXPECT_EQ(doc.GetFloorPlate(1).shown, 1);
    EXPECT_EQ(doc.IsFloorDrawingMarked(1), 1);

    // Cancelling the drawing and then the sheet keeps it; with OK it goes.
    for (bool ok : {false, true}) {
        Run([&](CPropertySheet& sheet, Page1&, Page2& p, Page3&) {
            ASSERT_TRUE(p.UserSelect(Page2::IDC_FLOOR, 1));
            p.OnPaint();
            EXPECT_EQ(p.GetDlgItemText(Page2::IDC_DXF), "取消DXF");
            // A length typed and not yet read stays through the click that redraws the page.
            ASSERT_TRUE(p.UserSetText(Page2::IDC_LENGTH, "71"));
            ASSERT_TRUE(p.UserClick(Page2::IDC_DXF));
            EXPECT_EQ(p.GetDlgItemText(Page2::IDC_LENGTH), "71");
            if (ok) Ok(sheet);
            else sheet.PressCancel();
        });
        EXPECT_EQ(drawing->m_strFileName.IsEmpty(), ok);
        EXPECT_EQ(drawing->m_listGroups.IsEmpty(), ok);
    }
    EXPECT_EQ(drawing->m_fScale1, 1.0f);
}

TEST(FloorPropertyPage1, GridPreviewSpacingFollowsTheIntervalAndItsUnit) {
    const ControlPicture metres = Page1::BuildGridPreview(1.0, "m", 100, 60, RGB(0, 0, 0), RGB(9, 9, 9));
    ASSERT_EQ(metres.fills.size(), 1u);
    EXPECT_EQ(metres.fills[0].rect, (UiRect{0, 0, 100, 60}));
    std::vector<int> ys, xs;
    for (const auto& line : metres.lines) (line.y1 == line.y2 ? ys : xs).push_back(line.y1 == line.y2 ? line.y1 : line.x1);
    EXPECT_EQ(ys, (std::vector<int>{2, 27, 52}));
    EXPECT_EQ(xs, (std::vector<int>{2, 27, 52, 77}));
    struct Case {
        double interval;
        const char* unit;
        int spacing;
    };
    for (const Case& c : {Case{0.01, "m", 1}, Case{1000, "mm", 25}, Case{1000, "furlong", 25}, Case{1, "feet", 7},
                          Case{100, "cm", 25}, Case{1, "inch", 1}, Case{-3, "m", 1}}) {
        const ControlPicture p = Page1::BuildGridPreview(c.interval, c.unit, 100, 60, 0, 0);
        ASSERT_GE(p.lines.size(), 2u);
        EXPECT_EQ(p.lines[1].y1 - p.lines[0].y1, c.spacing) << c.interval << c.unit;
    }
}

TEST_F(EnvironmentSettingsTest, PreviewKeepsTheLastReadableIntervalAndSwatchesPickColours) {
    Run([&](CPropertySheet& sheet, Page1& p, Page2&, Page3&) {
        ASSERT_TRUE(sheet.SetActivePage(0));
        auto spacing = [&] {
            ControlPicture picture;
            EXPECT_TRUE(p.DrawControl(Page1::IDC_PREVIEW, 100, 60, picture));
            return picture.lines.size() >= 2 ? picture.lines[1].y1 - picture.lines[0].y1 : -1;
        };
        EXPECT_EQ(spacing(), 25);
        ASSERT_TRUE(p.UserSetText(Page1::IDC_GRID_INTERVAL, "2"));
        ASSERT_TRUE(p.UserClick(Page1::IDC_PREVIEW_BUTTON));
        EXPECT_EQ(spacing(), 50);
        ASSERT_TRUE(p.UserSetText(Page1::IDC_GRID_INTERVAL, "abc"));
        p.OnPaint();
        EXPECT_EQ(spacing(), 50);
        EXPECT_TRUE(host.MessageBoxes().empty());

        // The grid swatch: Cancel in the colour dialog keeps the colour, red is taken.
        const DialogControl* grid = p.GetControl(Page1::IDC_GRID_SWATCH);
        const int x = grid->rect.left + 2, y = grid->rect.top + 2;
        host.AnswerColor(std::nullopt);
        p.UserInput({DialogInput::LeftButtonDown, 0, x, y});
        EXPECT_EQ(host.MessageBoxes().size(), 0u);
        EXPECT_EQ(p.m_fGridRed, 0.2f);
        host.AnswerColor(RGB(255, 0, 0));
        p.UserInput({DialogInput::LeftButtonDown, 0, x, y});
        EXPECT_EQ(p.m_fGridRed, 1.0f);
        EXPECT_EQ(p.m_fGridGreen, 0.0f);
        // A click outside the swatches opens no colour dialog.
        host.AnswerColor(RGB(0, 0, 255));
        p.UserInput({DialogInput::LeftButtonDown, 0, 300, 300});
        EXPECT_EQ(p.m_fGridBlue, 0.0f);
        ASSERT_TRUE(p.UserSetText(Page1::IDC_GRID_INTERVAL, "1"));
        Ok(sheet);
    });
    EXPECT_EQ(doc.GetGridColor()[0], 1.0f);
    EXPECT_EQ(doc.GetGridColor()[1], 0.0f);
}

TEST_F(EnvironmentSettingsTest, ControlPageListsStepsInTheLengthUnit) {
    struct Case {
        int unit;
        std::vector<CString> sizes;
        const char* label;
    };
    for (const Case& c : {Case{1, {"100", "10", "1"}, "cm"}, Case{0, {"1000", "100", "10"}, "mm"},
                          Case{2, {"10", "1", "0.1"}, "m"}, Case{3, {"10", "1", "0.1"}, "inch"},
                          Case{4, {"10", "1", "0.1"}, "feet"}}) {
        doc.SetUnitCodes(c.unit, doc.GetTimeUnitCode(), 0);
        Run([&](CPropertySheet& sheet, Page1&, Page2&, Page3& p) {
            EXPECT_EQ(Items(p, Page3::IDC_STEP_SIZE), c.sizes);
            EXPECT_EQ(Items(p, Page3::IDC_STEP_ANGLE), (std::vector<CString>{"10", "1", "0.1"}));
            EXPECT_EQ(Items(p, Page3::IDC_STEP_RATIO), (std::vector<CString>{"1.0", "0.5", "0.1"}));
            EXPECT_EQ(p.GetDlgItemText(Page3::IDC_LENGTH_UNIT), c.label);
            EXPECT_EQ(p.GetCurSel(Page3::IDC_STEP_RATIO), 2);
            sheet.PressCancel();
        });
    }
}
