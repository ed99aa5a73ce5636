// The image tab control: pages placed inside the control, shown one at a time, disabled tabs that
// never become current, and repaints only when a tab's state changes.
#include <gtest/gtest.h>

#include <vector>

#include "fw/ui/Dialog.h"
#include "fw/ui/ImageTabCtrl.h"

namespace {

enum : UINT { kTab = 100, kPage1 = 201, kPage2 = 202, kPage3 = 203 };

// Notes the id of each control the dialog reports as changed, which is how the tests count
// repaints. The other notifications are ignored.
struct RecordingView : IDialogView {
    std::vector<UINT> changed;
    void ControlChanged(UINT id) override { changed.push_back(id); }
    void TitleChanged() override {}
    void WindowRectChanged() override {}
    void FocusControl(UINT) override {}
    void Close(int) override {}
};

// The pages are ordinary group boxes of the same dialog. They start at the dialog's corner, and
// adding them as tabs moves them into the tab control. The third tab is added without an image.
class TabDialog : public CDialog {
public:
    CImageTabCtrl tabs;
    TabDialog() {
        AddControl(kTab, ControlKind::Tab, "", {10, 10, 210, 160});
        for (UINT page : {kPage1, kPage2, kPage3}) AddControl(page, ControlKind::GroupBox, "", {0, 0, 190, 120});
        tabs.Attach(this, kTab);
        tabs.AddTab(kPage1, "One", 0);
        tabs.AddTab(kPage2, "Two", 1);
        tabs.AddTab(kPage3, "Three");
    }
};

struct TabFixture : ::testing::Test {
    TabDialog dlg;
    RecordingView view;
    // The dialog is opened on the recording view before each test, so opening may already have
    // reported changes.
    void SetUp() override { ASSERT_TRUE(dlg.HostOpen(nullptr, &view, false)); }
    void TearDown() override { dlg.HostClosed(); }
    bool Shown(UINT page) const { return dlg.IsControlVisible(page); }
};

TEST_F(TabFixture, PagesArePlacedInsideTheControlAndOnlyTheFirstIsShown) {
    EXPECT_EQ(dlg.tabs.GetTabCount(), 3);
    EXPECT_EQ(dlg.tabs.GetCurSel(), 0);
    EXPECT_EQ(dlg.tabs.GetPage(1), UINT(kPage2));
    EXPECT_EQ(dlg.tabs.GetImage(1), 1);
    // -1 stands for a tab that has no image.
    EXPECT_EQ(dlg.tabs.GetImage(2), -1);
    // The page's corner lies 4 right of and 28 below the control's corner at 10, 10, which gives
    // 14, 38. Its size stays 190 x 120, so it ends at 204, 158.
    EXPECT_EQ(dlg.GetControl(kPage2)->rect, (UiRect{14, 38, 204, 158}));  // moved, not resized
    EXPECT_TRUE(Shown(kPage1));
    EXPECT_FALSE(Shown(kPage2));
    EXPECT_FALSE(Shown(kPage3));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dlg.tabs.IsTabEnabled(i));
    // An index past the last tab counts as not enabled.
    EXPECT_FALSE(dlg.tabs.IsTabEnabled(3));

    ASSERT_TRUE(dlg.UserSelect(kTab, 2));
    EXPECT_EQ(dlg.tabs.GetCurSel(), 2);
    EXPECT_FALSE(Shown(kPage1));
    EXPECT_TRUE(Shown(kPage3));
}

TEST_F(TabFixture, ADisabledTabNeverBecomesCurrent) {
    dlg.tabs.EnableTab(1, false);
    ASSERT_TRUE(dlg.UserSelect(kTab, 1));  // the click reaches the control, which gives it back
    EXPECT_EQ(dlg.tabs.GetCurSel(), 0);
    EXPECT_TRUE(Shown(kPage1));
    EXPECT_FALSE(Shown(kPage2));
    EXPECT_FALSE(dlg.tabs.SelectTab(1));
    // Forcing a selection does not get past a disabled tab either.
    EXPECT_FALSE(dlg.tabs.SelectTab(1, true));
    EXPECT_EQ(dlg.tabs.GetCurSel(), 0);

    // Once enabled again it can be selected.
    dlg.tabs.EnableTab(1, true);
    EXPECT_TRUE(dlg.tabs.SelectTab(1));
    EXPECT_EQ(dlg.tabs.GetCurSel(), 1);
    EXPECT_TRUE(Shown(kPage2));
    EXPECT_FALSE(Shown(kPage1));
    // A click back on the first tab hides the second page.
    ASSERT_TRUE(dlg.UserSelect(kTab, 0));
    EXPECT_TRUE(Shown(kPage1));
    EXPECT_FALSE(Shown(kPage2));
}

TEST_F(TabFixture, SelectingTheCurrentTabWithoutForceShowsNoPage) {
    // The page is hidden behind the control's back, so the next calls reveal whether SelectTab
    // touches the pages. Selecting the current tab succeeds without doing so; force shows the page
    // again.
    dlg.ShowControl(kPage1, false);
    EXPECT_TRUE(dlg.tabs.SelectTab(0));
    EXPECT_FALSE(Shown(kPage1));  // untouched
    EXPECT_TRUE(dlg.tabs.SelectTab(0, true));
    EXPECT_TRUE(Shown(kPage1));
    EXPECT_FALSE(Shown(kPage2));
}

TEST_F(TabFixture, EnableTabRepaintsOnlyWhenTheFlagChanges) {
    // Drops what opening the dialog reported, so that the counts below come from EnableTab alone.
    view.changed.clear();
    dlg.tabs.EnableTab(2, true);  // already enabled
    EXPECT_TRUE(view.changed.empty());
    dlg.tabs.EnableTab(2, false);
    // The change is reported for the tab control as a whole, not for the page.
    EXPECT_EQ(view.changed, std::vector<UINT>{kTab});
    dlg.tabs.EnableTab(2, false);
    EXPECT_EQ(view.changed.size(), 1u);
    EXPECT_FALSE(dlg.tabs.IsTabEnabled(2));
    // An index without a tab is ignored and reports nothing.
    dlg.tabs.EnableTab(7, false);  // no such tab
    EXPECT_EQ(view.changed.size(), 1u);
}

}  // namespace
