/*
 * Exercises small dialogs against a headless UI host, with simulated clicks, key presses and time.
 * A modal dialog needs its user actions queued with ScriptModal before DoModal is called; a
 * modeless one is created first and then driven directly. Results are read back from the dialog,
 * the host's list of open dialogs, or the variable or owner the dialog reports to.
 */
#include <gtest/gtest.h>

#include "app/OwnerNotifyDlg.h"
#include "core/doc/PasteSettingsDlg.h"
#include "app/SplashDlg.h"
#include "core/doc/UnitSystemDlg.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"

namespace {

class SmallDialogsTest : public ::testing::Test {
protected:
    CHeadlessUiHost host;
    // Must stay declared after host: members are destroyed in reverse order, so the scope ends
    // while the host it refers to still exists.
    ScopedUiHost scope{host};
};

// Finds the open splash (it owns itself).
CDialog* OpenSplash(CHeadlessUiHost& host) {
    auto open = host.OpenDialogs();
    // Taking the front one is enough only while a single dialog is open, so each test closes its
    // splash before creating the next.
    return open.empty() ? nullptr : open.front();
}

TEST_F(SmallDialogsTest, SplashIsCentredOnTheMainWindowOrTheDesktop) {
    // The splash is 400 x 300. The first main window has its centre at (600, 450), giving 400..800
    // by 300..600; the 1280 x 1024 desktop has its centre at (640, 512), giving 440..840 by
    // 362..662. A height of 299 is one short of fitting, which is enough to fall back to the
    // desktop.
    struct Case {
        std::optional<UiRect> main;
        UiRect expected;
    } cases[] = {
        {UiRect{100, 50, 1100, 850}, UiRect{400, 300, 800, 600}},  // fits: centred on the main window
        {UiRect{0, 0, 200, 100}, UiRect{440, 362, 840, 662}},      // 200 x 100 main window: desktop
        {UiRect{0, 0, 1000, 299}, UiRect{440, 362, 840, 662}},     // too low
        {std::nullopt, UiRect{440, 362, 840, 662}},                // no main window yet
    };
    for (const Case& c : cases) {
        host.SetMainWindowRect(c.main);
        host.SetDesktopRect({0, 0, 1280, 1024});
        (new CSplashDlg(nullptr, 400, 300))->Create();
        CDialog* splash = OpenSplash(host);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->GetWindowRect(), c.expected);
        // The splash frees itself, so the pointer must not be used after this.
        splash->DestroyWindow();
    }
    EXPECT_TRUE(host.OpenDialogs().empty());
}

TEST_F(SmallDialogsTest, SplashClosesAfterThreeSecondsOrOnAClick) {
    (new CSplashDlg)->Create();
    CDialog* splash = OpenSplash(host);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(host.HasTimer(*splash, CSplashDlg::TIMER_ID));
    splash->OnTimer(7);  // another timer: nothing happens
    // Stops one millisecond short of the 3000 limit, so the two checks pin the exact moment of
    // closing.
    host.AdvanceTime(2999);
    EXPECT_EQ(host.OpenDialogs().size(), 1u);
    host.AdvanceTime(1);
    EXPECT_TRUE(host.OpenDialogs().empty());

    (new CSplashDlg)->Create();
    OpenSplash(host)->OnLButtonDown(10, 10);
    EXPECT_TRUE(host.OpenDialogs().empty());
    host.AdvanceTime(5000);  // the killed timer does not fire (a fire would touch freed memory)

    (new CSplashDlg)->Create();
    EXPECT_TRUE(OpenSplash(host)->OnKeyDown(' '));
    EXPECT_TRUE(host.OpenDialogs().empty());
}

TEST_F(SmallDialogsTest, PasteSettingsEditsTheSettingOnlyOnOk) {
    int setting = 2;
    CPasteSettingsDlg dlg;
    dlg.Setup(&setting, "粘贴的设定对话框", "对粘贴的设定");
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "粘贴的设定对话框");
        EXPECT_EQ(d.GetDlgItemText(CPasteSettingsDlg::IDC_GROUP), "对粘贴的设定");
        // The initial setting 2 maps to this radio button; choosing IDC_SKIP_ON_CLASH below stores
        // 1.
        EXPECT_EQ(d.GetCheckedRadioButton(1004, 1007), UINT(CPasteSettingsDlg::IDC_PASTE_RENAMED));
        EXPECT_EQ(d.GetDlgItemText(CPasteSettingsDlg::IDC_PASTE_RENAMED), "改变名称后粘贴。");
        d.UserClick(CPasteSettingsDlg::IDC_SKIP_ON_CLASH);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // OK writes through the pointer given to Setup, so the int has to outlive the dialog's use.
    EXPECT_EQ(setting, 1);

    // Runs the same dialog object again; the new choice is dropped because closing counts as
    // Cancel.
    host.ScriptModal([](CDialog& d) {
        d.UserClick(CPasteSettingsDlg::IDC_RENAME_ON_CLASH);
        d.UserClose();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(setting, 1);
}

TEST_F(SmallDialogsTest, UnitSystemShowsTheUnitsAndKeepsSelections) {
    // The unit texts are the program's own string-table texts.
    CUnitSystemDlg dlg(nullptr, 4, 0, 1);
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "设定单位系列");
        EXPECT_EQ(d.GetDlgItemText(CUnitSystemDlg::IDC_LENGTH_UNIT), "feet");
        EXPECT_EQ(d.GetDlgItemText(CUnitSystemDlg::IDC_TIME_UNIT), "分");
        EXPECT_EQ(d.GetItemText(CUnitSystemDlg::IDC_TIME_UNIT, 2), "时间");
        EXPECT_EQ(d.GetDlgItemText(CUnitSystemDlg::IDC_SPEED_UNIT), "m/分");
        d.UserSelect(CUnitSystemDlg::IDC_LENGTH_UNIT, 2);
        d.UserSelect(CUnitSystemDlg::IDC_TIME_UNIT, 2);
        d.UserClose();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // the caller ignores the indexes after Cancel
    EXPECT_EQ(dlg.m_nLengthUnit, 2);      // each change is kept at once
    EXPECT_EQ(dlg.m_nTimeUnit, 2);
    // Left untouched by the script. The constructor's 4, 0, 1 are length, speed and time in that
    // order, which is why time opened on item 1.
    EXPECT_EQ(dlg.m_nSpeedUnit, 0);

    // The items are read from the table each time the dialog opens.
    CStringTable::Instance().Add(380, nullptr, "s");
    CUnitSystemDlg replaced(nullptr, 0, 0, 0);
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetItemText(CUnitSystemDlg::IDC_TIME_UNIT, 0), "s");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(replaced.DoModal(), IDOK);
    // The table is shared by the whole process, so the replaced text would otherwise leak into
    // later tests.
    CStringTable::Instance().Reset();
}

// Records notifications in order of arrival, so both their number and their sequence can be
// checked.
struct Owner : COwnerNotifyTarget {
    void OnOwnerNotify(UINT message, uintptr_t wParam) override { seen.push_back({message, wParam}); }
    std::vector<std::pair<UINT, uintptr_t>> seen;
};

TEST_F(SmallDialogsTest, OwnerNotifyBoxPostsOkAndCancelToItsOwner) {
    Owner owner;
    COwnerNotifyDlg box(&owner);
    box.AddControl(IDOK, ControlKind::Button, "OK");
    box.AddControl(IDCANCEL, ControlKind::Button, "Cancel");
    ASSERT_TRUE(box.Create());
    box.UserClick(IDOK);
    box.UserClick(IDCANCEL);
    EXPECT_TRUE(owner.seen.empty());  // posted, not sent
    host.RunPosted();
    ASSERT_EQ(owner.seen.size(), 2u);
    // The second value is the button's id: IDOK is 1 and IDCANCEL is 2.
    EXPECT_EQ(owner.seen[0], (std::pair<UINT, uintptr_t>{0x40A, 1}));
    EXPECT_EQ(owner.seen[1], (std::pair<UINT, uintptr_t>{0x40A, 2}));
    EXPECT_TRUE(box.IsOpen());  // the owner decides when it goes
    box.DestroyWindow();
    EXPECT_FALSE(box.IsOpen());

    // With no owner to notify, OK ends the modal loop and becomes its result.
    COwnerNotifyDlg plain(nullptr);
    plain.AddControl(IDOK, ControlKind::Button, "OK");
    host.ScriptModal([](CDialog& d) { d.UserClick(IDOK); });
    EXPECT_EQ(plain.DoModal(), IDOK);
}

}  // namespace
