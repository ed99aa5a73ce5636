#include <gtest/gtest.h>

#include "fw/ui/HeadlessUiHost.h"

namespace {

TEST(HeadlessUiHost, UnansweredMessageBoxesTakeTheirDefaultButtonAndAreLogged) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},  // no third button: the first
    };
    CHeadlessUiHost host;
    std::vector<CString> sink;
    host.SetLogSink([&](const CString& line) { sink.push_back(line); });
    ScopedUiHost scope(host);
    for (const Case& c : cases) EXPECT_EQ(UiMessageBox("text", c.type), c.answer) << c.type;
    EXPECT_EQ(host.MessageBoxes().size(), std::size(cases));
    ASSERT_EQ(sink.size(), std::size(cases));
    EXPECT_EQ(sink[2], "MessageBox [Korvex] text -> Cancel (default)");
}

TEST(HeadlessUiHost, ScriptedAnswersAreUsedInOrder) {
    CHeadlessUiHost host;
    host.AnswerMessageBox(IDNO);
    host.AnswerFile(CString("/tmp/model.emu"));
    host.AnswerColor(RGB(1, 2, 3));
    host.AnswerFolder(std::nullopt);
    EXPECT_EQ(host.MessageBox("Save?", "Korvex", MB_YESNO), IDNO);
    EXPECT_EQ(host.MessageBox("Again?", "Korvex", MB_YESNO), IDYES);

    FileDialogRequest open;
    open.title = "Open";
    open.filter = "Model (*.emu)|*.emu||";
    EXPECT_TRUE(host.PickFile(open));
    EXPECT_EQ(open.path, "/tmp/model.emu");
    FileDialogRequest again;
    EXPECT_FALSE(host.PickFile(again));  // unanswered: cancelled
    EXPECT_EQ(host.FileRequests().size(), 2u);
    EXPECT_EQ(host.FileRequests()[0].filter, "Model (*.emu)|*.emu||");

    COLORREF color = 0;
    EXPECT_TRUE(host.PickColor(color));
    EXPECT_EQ(color, RGB(1, 2, 3));
    EXPECT_EQ(GetGValue(color), 2);
    CString folder = "unchanged";
    EXPECT_FALSE(host.PickFolder("Log", "", folder));
    EXPECT_EQ(folder, "unchanged");
    FontChoice font;
    EXPECT_FALSE(host.PickFont(font));
}

TEST(HeadlessUiHost, KeyboardIsNotHeldAndThereIsNoMainWindow) {
    CHeadlessUiHost host;
    EXPECT_FALSE(host.IsCtrlHeld());
    EXPECT_FALSE(host.IsKeyHeld(UiKey::Shift));
    UiRect r;
    EXPECT_FALSE(host.GetMainWindowRect(r));
    host.SetKeyHeld(UiKey::Control, true);
    EXPECT_TRUE(host.IsCtrlHeld());
}

TEST(HeadlessUiHost, PostedWorkRunsFromTheLoop) {
    CHeadlessUiHost host;
    int runs = 0;
    host.Post([&] { ++runs; host.Post([&] { ++runs; }); });
    EXPECT_EQ(runs, 0);
    host.RunPosted();
    EXPECT_EQ(runs, 2);
}

}  // namespace

namespace {

TEST(HeadlessUiHost, PlainTimersFireOnTheHostsClockUntilStoppedEvenFromTheirOwnCall) {
    CHeadlessUiHost host;
    std::vector<unsigned long long> fired;
    UINT second = 0;
    const UINT first = host.StartTimer(1000, [&] { fired.push_back(host.Now()); });
    second = host.StartTimer(250, [&] {
        fired.push_back(host.Now());
        host.StopTimer(second);  // a timer that stops itself while it fires
    });
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    EXPECT_TRUE(host.HasTimer(first));
    host.AdvanceTime(2000);
    EXPECT_EQ(fired, (std::vector<unsigned long long>{250, 1000, 2000}));
    EXPECT_FALSE(host.HasTimer(second));
    host.StopTimer(first);
    EXPECT_FALSE(host.HasTimer(first));
    host.AdvanceTime(5000);
    EXPECT_EQ(fired.size(), 3u);
}

}  // namespace
