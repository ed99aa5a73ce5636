// The progress window and the floor value table, run headless.
#include <gtest/gtest.h>

#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/FloorValueTableDlg.h"
#include "propsheet/ProgressDlg.h"

namespace {

// Opens the progress window without blocking, checks its placement, and drives its bar and text as
// calling code would. The window keeps its own size and is centred on the desktop: (1920 - 400) /
// 2 = 760 and (1080 - 120) / 2 = 480. The rectangle it remembers is another matter: the main
// window's when no parent is given, otherwise the parent's. The floor table tests then fill the
// dialog's arrays, read the text built from them, and check the number format by itself.
TEST(ProgressDlg, OpensModelessTopMostInTheMiddleOfTheDesktop) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    // Both rectangles are set before Create, which takes the position and the remembered parent
    // rectangle from them.
    host.SetDesktopRect({0, 0, 1920, 1080});
    host.SetMainWindowRect(UiRect{10, 20, 810, 620});
    CProgressDlg dlg;
    dlg.MoveWindow({0, 0, 400, 120});
    dlg.m_strText = "Loading";
    ASSERT_TRUE(dlg.Create(CProgressDlg::IDD, nullptr));
    EXPECT_TRUE(dlg.IsOpen());
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_TRUE(dlg.IsTopMost());
    EXPECT_EQ(dlg.GetWindowRect(), (UiRect{760, 480, 1160, 600}));
    EXPECT_EQ(dlg.m_rectParent, (UiRect{10, 20, 810, 620}));
    EXPECT_EQ(dlg.GetDlgItemText(CProgressDlg::IDC_TEXT), "Loading");
    ASSERT_EQ(host.OpenDialogs().size(), 1u);

    // The user of the window drives the bar and the text.
    dlg.SetRange(CProgressDlg::IDC_PROGRESS, 0, 8);
    dlg.SetPos(CProgressDlg::IDC_PROGRESS, 3);
    EXPECT_EQ(dlg.GetPos(CProgressDlg::IDC_PROGRESS), 3);
    // A position past the end of the range is held at its upper limit, so 12 becomes 8.
    dlg.SetPos(CProgressDlg::IDC_PROGRESS, 12);
    EXPECT_EQ(dlg.GetPos(CProgressDlg::IDC_PROGRESS), 8);
    EXPECT_FALSE(dlg.UserSetPos(CProgressDlg::IDC_PROGRESS, 1));  // the bar only shows
    dlg.SetText("Step 4");
    EXPECT_EQ(dlg.GetDlgItemText(CProgressDlg::IDC_TEXT), "Step 4");
    dlg.DestroyWindow();
    EXPECT_FALSE(dlg.IsOpen());

    // Over a parent dialog its rectangle is remembered; the window still centres on the desktop.
    host.SetDesktopRect({100, 0, 1380, 1024});
    CDialog parent;
    parent.MoveWindow({5, 6, 105, 106});
    CProgressDlg child;
    ASSERT_TRUE(child.Create(CProgressDlg::IDD, &parent));
    EXPECT_EQ(child.m_rectParent, (UiRect{5, 6, 105, 106}));
    // The desktop now starts at x = 100, and that offset must be kept: 100 + (1280 - 400) / 2 =
    // 540 across and (1024 - 120) / 2 = 452 down.
    EXPECT_EQ(child.GetWindowRect(), (UiRect{540, 452, 940, 572}));
    child.DestroyWindow();
}

TEST(FloorValueTableDlg, WritesOneLinePerFloorWithFiveDigitValues) {
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    CFloorValueTableDlg dlg;
    // A new dialog starts with four floors, and its arrays already have that length.
    EXPECT_EQ(dlg.m_nFloorCount, 4);
    EXPECT_EQ(dlg.m_adCenterZ.size(), 4u);
    // The count decides how many lines are written, so each array assigned below holds two values,
    // one per floor.
    dlg.SetFloorCount(2);
    dlg.m_adLength = {50, 30};
    dlg.m_adWidth = {50, 20};
    dlg.m_adHeight = {0, 3};
    dlg.m_adCenterX = {0, 12.5};
    dlg.m_adCenterZ = {0, -2.5};
    ASSERT_TRUE(dlg.Create(CFloorValueTableDlg::IDD, nullptr));
    EXPECT_EQ(dlg.GetWindowText(), "各地面数值表");
    // The columns are length, width, height, centre X and centre Z, separated by tabs, and each
    // line ends in CR LF, the last one too.
    EXPECT_EQ(dlg.GetDlgItemText(CFloorValueTableDlg::IDC_TABLE),
              "1F\t50.000\t50.000\t0.0000\t0.0000\t0.0000\r\n"
              "2F\t30.000\t20.000\t3.0000\t12.500\t-2.5000\r\n");
    // The owner changes a value and invalidates the window: the text is rebuilt.
    dlg.m_adHeight[0] = 0.5;
    dlg.Invalidate();
    EXPECT_EQ(dlg.GetDlgItemText(CFloorValueTableDlg::IDC_TABLE),
              "1F\t50.000\t50.000\t0.5000\t0.0000\t0.0000\r\n"
              "2F\t30.000\t20.000\t3.0000\t12.500\t-2.5000\r\n");
    dlg.DestroyWindow();
}

TEST(FloorValueTableDlg, ValueFormsAcrossTheRange) {
    struct Case {
        double value;
        const char* text;
    };
    // Zero and values from 0.1 up to five whole digits fill six characters after any sign.
    // 0.123456 is cut to 0.1234, not rounded, while 1234.5678 rounds to 1234.6. Smaller values
    // such as 0.05 get no padding zeros, and 99999.7 rounds up to 100000, so it takes the exponent
    // form.
    const Case cases[] = {
        {0.0, "0.0000"},        {0.5, "0.5000"},        {0.1, "0.1000"},       {0.123456, "0.1234"},
        {1.0, "1.0000"},        {9.99996, "10.000"},    {12.5, "12.500"},      {1234.5678, "1234.6"},
        {99999.0, "99999."},    {-2.5, "-2.5000"},      {-0.25, "-0.2500"},    {-30.0, "-30.000"},
        {0.05, "0.05"},         {-0.05, "-0.05"},       {0.0001234, "0.0001234"},
        {123456.0, "1.2346e+05"}, {100000.0, "1e+05"},  {99999.7, "1e+05"},    {-250000.0, "-2.5e+05"},
    };
    for (const Case& c : cases) EXPECT_EQ(CFloorValueTableDlg::FormatValue(c.value), c.text) << c.value;
}

}  // namespace
