// The temporary-placement area's property sheet: its rows and labels, and what applying it does to
// the arrangement and the loads.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage1.h"

namespace {

// Opens the sheet of one area, changes or applies its pages, and looks at what reaches the area.
// Sheet opens it through EditProperties, as a user's edit would, and Load puts a load into both
// the document and the area, so that an apply has something to lay out.
class KariokiSheetTest : public ::testing::Test {
protected:
    KariokiSheetTest() {
        area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", 1, &doc);
        doc.AddElement(area, TRUE);
        // Ctrl is not held in this fixture, so the area may start from settings-file values. A
        // fixed size keeps the numbers below independent of them, and the arrangement is set up
        // after it.
        area->SetDimensions(3.0f, 2.0f, 1.5f);
        area->SetupArrange();
    }
    ~KariokiSheetTest() override { doc.OnCloseDocument(); }
    CGLElement* Load(int number) {
        auto* load = new CGLElement;
        load->SetDeviceNameEx(FormatString("LOAD_%d", number), FALSE);
        load->SetElementNumberOnly(number);
        load->SetDimensions(0.4f, 0.4f, 0.2f);
        doc.AddElement(load, TRUE);
        // A refused load is reported here, but the helper goes on and still returns it.
        EXPECT_TRUE(area->AcceptLoad(load));
        return load;
    }
    CGeneralDialog* Sheet() {
        EXPECT_EQ(area->EditProperties(), 1);
        return area->GetPropertySheet();
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    CGLKarioki* area = nullptr;
};

} // namespace

TEST_F(KariokiSheetTest, TheSheetShowsTheAreasRowsWithTheirLabels) {
    CGeneralDialog* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    const char* labels[12] = {"", "长度", "高度", "宽度", "子类设备长度", "子类设备高度", "子类设备宽度", "", "",
                              "X轴方向间隔", "Y轴方向间隔", "Z轴方向间隔"};
    // The tables count from 1. Places 0, 7 and 8 are empty in the list of labels and are left out
    // of the loop.
    for (int row : {1, 2, 3, 4, 5, 6, 9, 10, 11}) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], labels[row]) << row;
    // Shown in millimetres.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 3000.0f);
    // Row 10 is labelled as the Y gap but shows the area's Z gap, so the sheet's axis letters do
    // not match those of the area's methods.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[10], area->GetZGap() * 1000.0f);
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "取出方向");
    EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[1], "正面");
    EXPECT_EQ(sheet->m_parameterPage.m_strChoiceLabel[2], "背面");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[1], "最大货物数(预约上限)");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[2], "最小货物数(预约下限)");
    // A second edit brings the open sheet forward.
    EXPECT_EQ(Sheet(), sheet);
}

TEST_F(KariokiSheetTest, ApplyingLaysTheLoadsOutAgainSoTheNextLoadFindsAFreePlace) {
    CGLElement* a = Load(1);
    CGLElement* b = Load(2);
    // Set before the sheet is opened; after the apply the same value is expected in
    // m_nOutputDirection2.
    area->SetOutputDirection(1);
    CGeneralDialog* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(area->m_nOutputDirection2, 1);
    CGLElement* c = Load(3);
    // One differing coordinate is enough, but height is not compared: a load stacked on a held one
    // would fail.
    for (CGLElement* held : {a, b})
        EXPECT_TRUE(held->GetX() != c->GetX() || held->GetZ() != c->GetZ()) << held->GetName().str();

    // A longer area: laid out again from the start corner.
    const float before = a->GetX();
    sheet->m_dimensionPage.m_fDimension[1] = 5000.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(area->GetLength(), 5.0f);
    // Positions count from the area's middle. Half the length grows from 1.5 to 2.5, so the start
    // corner moves and the first load with it.
    EXPECT_NE(a->GetX(), before);
}

// The data-file button offers and takes the area's comma-separated sort-code table.
TEST_F(KariokiSheetTest, TheDataFileButtonTakesTheSortCodeTable) {
    const std::string table = scratch.file("codes.csv");
    {
        FILE* f = std::fopen(table.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("A1,CAGE_A\nB2,CAGE_B\n", f);
        // Closed before the button is pressed, so both rows are on disk when the table is read.
        std::fclose(f);
    }
    CGeneralDialog* sheet = Sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->SetActivePage(0));
    // The answer is laid ready first, because the click asks for the file while it is being
    // handled.
    ui.AnswerFile(CString(table.c_str()));
    ASSERT_TRUE(sheet->GetPage(0)->UserClick(CGeneralDialogPage1::IDC_DATA_FILE));
    ASSERT_EQ(ui.FileRequests().size(), 1u);
    EXPECT_EQ(ui.FileRequests()[0].defaultExt, "csv");
    // The message text is evaluated only when the check fails, that is when there is a first box
    // to read.
    EXPECT_TRUE(ui.MessageBoxes().empty()) << ui.MessageBoxes()[0].text;
    CString destination;
    // The key comes from the second row, so stopping after the first would be noticed.
    EXPECT_TRUE(area->LookupDataKey("B2", destination));
    EXPECT_EQ(destination, "CAGE_B");
    area->DestroyProperties();
}
