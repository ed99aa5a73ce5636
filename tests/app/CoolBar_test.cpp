// The main frame's tool bars: where they dock, their gripper, and buttons that follow their
// commands' update handlers.
#include <gtest/gtest.h>

#include "TestFrameHost.h"
#include "app/CoolBar.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "core/doc/KorvexDoc.h"
#include "common/ScratchDir.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

// Starts the application on a headless UI host for each test and looks at the tool bars its main
// frame has built. Bars are fetched by resource id, then asked for docking, font, gripper
// rectangles and button states; tool tips and button states come from the frame's command table.
// Button states change when a bar is given that table through OnUpdateCmdUI, so a test updates
// first and reads afterwards.
class CoolBarTest : public ::testing::Test {
protected:
    // scope is built from ui before this body runs, so InitInstance starts with the headless host
    // in place. EXPECT is used since the ASSERT macros return and cannot stand in a constructor.
    CoolBarTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    // Shuts down while host, scope and ui still exist; the members are destroyed after this body,
    // app first.
    ~CoolBarTest() override { app.ExitInstance(); }
    CMainFrame& Frame() { return *app.GetMainFrame(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(CoolBarTest, TheThreeToolBarsDockTopTopAndLeftWithAnEightPointFont) {
    ASSERT_EQ(Frame().GetToolBars().size(), 3u);
    struct Case {
        UINT id;
        DWORD side;
    } cases[] = {{CMainFrame::IDR_MAINFRAME, CCoolBar::DockTop},
                 {CMainFrame::IDR_DEVICEBAR, CCoolBar::DockTop},
                 {CMainFrame::IDR_VIEWBAR, CCoolBar::DockLeft}};
    for (const Case& c : cases) {
        const CCoolBar* bar = Frame().FindToolBar(c.id);
        ASSERT_NE(bar, nullptr) << c.id;
        EXPECT_EQ(bar->GetInitialDockSide(), c.side) << c.id;
        EXPECT_EQ(bar->GetAllowedDockSides(), DWORD(CCoolBar::DockAny)) << c.id;
        EXPECT_EQ(bar->GetFont().pointSize, 8) << c.id;
        EXPECT_EQ(bar->GetFont().face, "MS Sans Serif") << c.id;
    }
    // Tool tips: the part of the command's string after its line break, else the command's own tip,
    // else its text without mnemonic and shortcut.
    const CCommandTable& commands = Frame().GetModel().commands;
    EXPECT_EQ(CCoolBar::GetToolTip(commands, CMainFrame::ID_RUBBER_BAND), "选择");
    EXPECT_EQ(CCoolBar::GetToolTip(commands, CKorvexView::kLayerCommands[0]), "图层1");
    EXPECT_EQ(CCoolBar::GetToolTip(commands, CKorvexDoc::ID_MAKE_DEFAULT_PARAMETERS), "选择的设备的当前参数设定为设备默认参数。");
    EXPECT_EQ(CCoolBar::GetToolTip(commands, ID_APP_EXIT), "退出(X)");
}

TEST_F(CoolBarTest, TheGripperIsTwoRaisedStripsAndNoneWhileFloatingOrSwitchedOff) {
    CCoolBar& bar = *Frame().FindToolBar(CMainFrame::IDR_MAINFRAME);
    // Starting at -1 shows that the zeros below were written by the call.
    int dx = -1, dy = -1;
    bar.GetGripperOffset(true, dx, dy);
    EXPECT_EQ(dx, 4);
    EXPECT_EQ(dy, 0);
    bar.GetGripperOffset(false, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 6);
    // Rectangles are left, top, right, bottom. In a bar 300 wide and 30 high the strips are 3 wide
    // with a gap of 1 and end 3 short of the bottom: 30 - 3 = 27. The vertical bar keeps 4 at its
    // sides: 30 - 4 = 26.
    EXPECT_EQ(bar.GetGripperStrips(300, 30, true, false), (std::vector<UiRect>{{3, 3, 6, 27}, {7, 3, 10, 27}}));
    EXPECT_EQ(bar.GetGripperStrips(30, 300, false, false), (std::vector<UiRect>{{4, 4, 26, 7}, {4, 8, 26, 11}}));
    EXPECT_TRUE(bar.GetGripperStrips(300, 30, true, true).empty());
    bar.SetNoGripper(true);
    EXPECT_TRUE(bar.GetGripperStrips(300, 30, true, false).empty());
    bar.GetGripperOffset(true, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(CoolBarTest, ButtonsFollowTheirCommandsUpdateHandlers) {
    CCoolBar& view = *Frame().FindToolBar(CMainFrame::IDR_VIEWBAR);
    // The view bar's first button is full screen: enabled, not checked; the view's switches have
    // no handler without a model window.
    view.OnUpdateCmdUI(Frame().GetModel().commands);
    ASSERT_NE(view.FindButtonState(CMainFrame::ID_FULL_SCREEN), nullptr);
    EXPECT_TRUE(view.FindButtonState(CMainFrame::ID_FULL_SCREEN)->enabled);
    EXPECT_FALSE(view.FindButtonState(CMainFrame::ID_FULL_SCREEN)->checked);
    EXPECT_FALSE(view.FindButtonState(CMainFrame::ID_RUBBER_BAND)->enabled);
    EXPECT_EQ(view.FindButtonState(0), nullptr);  // separators have no state

    int check = 0;
    // Takes the place of the frame's own entry for this id; the handler reads check by reference,
    // so the loop steers the button by changing the variable.
    Frame().GetModel().commands.Add(CMainFrame::ID_FULL_SCREEN, "全画面显示(&F)", [] {},
                                     [&](CCmdUI& ui) { ui.SetCheck(check); });
    struct Case {
        int check;
        bool changed, checked, indeterminate;
    } cases[] = {{0, false, false, false}, {1, true, true, false}, {1, false, true, false},
                 {2, true, false, true},   {0, true, false, false}};
    // Rows build on each other, so their order counts: the second 1 reports no change because the
    // button is already checked, and 2 clears checked while setting indeterminate.
    for (const Case& c : cases) {
        check = c.check;
        EXPECT_EQ(view.OnUpdateCmdUI(Frame().GetModel().commands), c.changed) << c.check;
        const CCoolBar::ButtonState& s = *view.FindButtonState(CMainFrame::ID_FULL_SCREEN);
        EXPECT_EQ(s.checked, c.checked) << c.check;
        EXPECT_EQ(s.indeterminate, c.indeterminate) << c.check;
    }
}

}  // namespace
