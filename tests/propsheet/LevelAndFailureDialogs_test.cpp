// The level height page in a sheet and the failure time dialog, run headless.
#include <gtest/gtest.h>

#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertySheet.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/FailureTimeDlg.h"

namespace {

using Ids = CEditLevelDlg;

// The sheet is given the page's address, so the page is declared first and outlives it. The host
// scope comes before both and covers their whole life.
struct LevelPageFixture : ::testing::Test {
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CEditLevelDlg page;
    CPropertySheet sheet{"Rack"};

    // Heights and the edit flag are set before Create, so the rows are right when the window first
    // fills them.
    void Open(const std::vector<float>& positions, float spacing, int edit) {
        page.SetLevelHeights(positions, spacing);
        page.m_bEditHeights = edit;
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
    }
    CString Label(int row) const { return page.GetDlgItemText(Ids::kRowIds[row].label); }
    CString Value(int row) const { return page.GetDlgItemText(Ids::kRowIds[row].value); }
    bool Enabled(int row) const { return page.IsControlEnabled(Ids::kRowIds[row].value); }
    // Runs even when an ASSERT ends a test early, so the window is closed while page and host
    // still exist.
    void TearDown() override { sheet.DestroyWindow(); }
};

TEST_F(LevelPageFixture, HeightsFromPositionsWithLabelsAndUndefinedRows) {
    Open({0.0f, 1.5f, 3.0f}, 0.1f, 0);
    const std::vector<float>& heights = page.GetLevelHeights();
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_EQ(heights[0], 0.0f);
    // Level 0 keeps its position as its height; each later level is the gap to the one below less
    // the spacing, here 1.5 - 0 - 0.1 = 1.4. The comparison is exact, so the expected value is
    // worked out by the same float steps.
    EXPECT_EQ(heights[1], 1.5f - 0.0f - 0.1f);
    EXPECT_EQ(heights[2], 3.0f - 1.5f - 0.1f);
    const char* labels[] = {"一层高度", "第 1层的间口高度", "第 2层的间口高度"};
    const char* values[] = {"0", "1.4", "1.4"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Label(r), labels[r]);
        EXPECT_EQ(Value(r), values[r]);
        EXPECT_FALSE(Enabled(r)) << r;  // editing is off
    }
    for (int r = 3; r < CEditLevelDlg::kRowCount; ++r) {
        EXPECT_EQ(Label(r), "未定义") << r;
        EXPECT_EQ(Value(r), "0") << r;
        EXPECT_FALSE(Enabled(r)) << r;
        EXPECT_FALSE(page.IsControlEnabled(Ids::kRowIds[r].unit)) << r;
    }
    EXPECT_EQ(page.GetDlgItemText(Ids::kRowIds[0].unit), "m");
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "1/1");
}

// Ten rows a page make three pages of 23 levels, the last holding levels 20 to 22 in rows 0 to 2.
// Row r on page p is level 10 * (p - 1) + r.
TEST_F(LevelPageFixture, PagesTurnWithinTheirCountAndKeepEdits) {
    std::vector<float> positions;
    for (int i = 0; i < 23; ++i) positions.push_back(float(i));
    Open(positions, 0.0f, 1);
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "1/3");
    EXPECT_FALSE(page.IsControlEnabled(Ids::IDC_PREVIOUS_PAGE));
    page.OnPreviousPage();  // on page 1: nothing
    EXPECT_EQ(page.GetPager().GetCurrentPage(), 1);
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "1/3");

    ASSERT_TRUE(page.UserSetText(Ids::kRowIds[4].value, "2.5"));
    ASSERT_TRUE(page.UserClick(Ids::IDC_NEXT_PAGE));
    EXPECT_EQ(page.GetLevelHeights()[4], 2.5f);  // the edit was read before turning
    EXPECT_EQ(Label(0), "第 10层的间口高度");
    ASSERT_TRUE(page.UserClick(Ids::IDC_NEXT_PAGE));
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "3/3");
    EXPECT_EQ(Label(2), "第 22层的间口高度");
    EXPECT_TRUE(Enabled(2));
    EXPECT_EQ(Label(3), "未定义");
    EXPECT_FALSE(Enabled(3));
    EXPECT_FALSE(page.UserClick(Ids::IDC_NEXT_PAGE));  // greyed
    page.OnNextPage();                                  // and the handler itself does nothing
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "3/3");
    EXPECT_EQ(Label(0), "第 20层的间口高度");

    // Leaving the page keeps the edit on the page shown.
    ASSERT_TRUE(page.UserSetText(Ids::kRowIds[1].value, "7"));
    EXPECT_TRUE(sheet.PressApply());
    // Row 1 on page 3 is level 10 * 2 + 1 = 21.
    EXPECT_EQ(page.GetLevelHeights()[21], 7.0f);
}

TEST_F(LevelPageFixture, EditingOffKeepsTypedValuesAndToggleEnablesAtOnce) {
    Open({1.0f, 2.0f}, 0.0f, 0);
    // SetDlgItemText writes to the control even though it is greyed, whereas UserSetText is
    // refused as a person's typing would be. Applying must then ignore the 5 and keep the stored
    // 1.
    page.SetDlgItemText(Ids::kRowIds[0].value, "5");  // typed into a greyed row
    EXPECT_FALSE(page.UserSetText(Ids::kRowIds[0].value, "5"));
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_EQ(page.GetLevelHeights()[0], 1.0f);

    // One click both changes the flag and enables the rows, with no Apply needed. Row 2 stays
    // greyed because there are only two levels.
    ASSERT_TRUE(page.UserClick(Ids::IDC_EDIT_HEIGHTS));
    EXPECT_EQ(page.m_bEditHeights, 1);
    EXPECT_EQ(page.IsDlgButtonChecked(Ids::IDC_EDIT_HEIGHTS), 1);
    EXPECT_TRUE(Enabled(0));
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Enabled(2));
    EXPECT_EQ(Value(0), "1");  // the row shows the stored height again
    ASSERT_TRUE(page.UserSetText(Ids::kRowIds[1].value, "3.25"));
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_EQ(page.GetLevelHeights()[1], 3.25f);

    ASSERT_TRUE(page.UserClick(Ids::IDC_EDIT_HEIGHTS));
    EXPECT_EQ(page.m_bEditHeights, 0);
    EXPECT_FALSE(Enabled(0));
}

// 150 is refused: Apply fails, a message is shown and the stored height stays 1. The upper limit
// itself, 100, is accepted.
TEST_F(LevelPageFixture, ValuesOutsideTheRangeAreRefused) {
    Open({1.0f}, 0.0f, 1);
    ASSERT_TRUE(page.UserSetText(Ids::kRowIds[0].value, "150"));
    EXPECT_FALSE(sheet.PressApply());
    ASSERT_FALSE(host.MessageBoxes().empty());
    EXPECT_EQ(page.GetLevelHeights()[0], 1.0f);
    ASSERT_TRUE(page.UserSetText(Ids::kRowIds[0].value, "100"));
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_EQ(page.GetLevelHeights()[0], 100.0f);
}

// An empty list still counts as one page, so the label is "1/1". Editing is on, yet rows without a
// level stay disabled, and Apply succeeds without adding heights.
TEST_F(LevelPageFixture, NoLevelsShowOnlyUndefinedRows) {
    Open({}, 0.1f, 1);
    EXPECT_EQ(page.GetDlgItemText(Ids::IDC_PAGE_LABEL), "1/1");
    for (int r = 0; r < CEditLevelDlg::kRowCount; ++r) {
        EXPECT_EQ(Label(r), "未定义");
        EXPECT_FALSE(Enabled(r));
    }
    EXPECT_TRUE(sheet.PressApply());
    EXPECT_TRUE(page.GetLevelHeights().empty());
}

TEST(FailureTimeDlg, ValuesComeBackOnlyAfterOK) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    // The same typing is ended once with Cancel and once with OK, so only the closing button can
    // account for the different results.
    for (bool ok : {false, true}) {
        int mtbf = 600, recovery = 30, usage = 1200;
        // The script must be in place before Edit is called, because Edit returns only after the
        // modal dialog has closed. It first checks that the caller's values were loaded, then
        // types new ones.
        host.ScriptModal([&](CDialog& dlg) {
            EXPECT_EQ(dlg.GetWindowText(), "故障时间设置");
            EXPECT_EQ(dlg.GetDlgItemText(CFailureTimeDlg::IDC_MEAN_TIME), "600");
            EXPECT_EQ(dlg.GetDlgItemText(CFailureTimeDlg::IDC_RECOVERY_TIME), "30");
            dlg.UserSetText(CFailureTimeDlg::IDC_MEAN_TIME, "900");
            dlg.UserSetText(CFailureTimeDlg::IDC_RECOVERY_TIME, "45");
            dlg.UserSetText(CFailureTimeDlg::IDC_USAGE_TIME, "2000");
            dlg.UserClick(ok ? IDOK : IDCANCEL);
        });
        // Edit returns the button's id and writes through its reference arguments only for IDOK;
        // after Cancel the caller's 600, 30 and 1200 are unchanged.
        EXPECT_EQ(CFailureTimeDlg::Edit(mtbf, recovery, usage), ok ? IDOK : IDCANCEL);
        EXPECT_EQ(mtbf, ok ? 900 : 600);
        EXPECT_EQ(recovery, ok ? 45 : 30);
        EXPECT_EQ(usage, ok ? 2000 : 1200);
    }
    // Built directly and not through Edit, the dialog has no caller's values to load, and its
    // three times add up to 0.
    CFailureTimeDlg fresh;
    EXPECT_EQ(fresh.m_nMeanTimeBetweenFailures + fresh.m_nRecoveryTime + fresh.m_nUsageTime, 0);
}

}  // namespace
