/*
 * Checks the host that stands in for a real user interface, answering message boxes, pickers,
 * drags and print jobs without showing anything. A test queues answers beforehand; each request
 * takes the next one of its kind, and an empty queue gives the default button or a cancel.
 * Requests are recorded and logged, and a sink can receive the log lines as they are written.
 * Posted work and timers wait until the test calls RunPosted or AdvanceTime, so results do not
 * depend on real time.
 */
#include <gtest/gtest.h>

#include "fw/ui/HeadlessUiHost.h"

namespace {

// Each case pairs a box type with the button its default flag selects. For example, MB_YESNO with
// MB_DEFBUTTON2 picks the second button, No.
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
    // The free function reaches the host through the scope above, which is why the host must be
    // installed first.
    for (const Case& c : cases) EXPECT_EQ(UiMessageBox("text", c.type), c.answer) << c.type;
    EXPECT_EQ(host.MessageBoxes().size(), std::size(cases));
    ASSERT_EQ(sink.size(), std::size(cases));
    // Case 2 is OK/Cancel with the second button as default. The line shows the caption used when
    // the caller gives none, and marks the answer as a default one.
    EXPECT_EQ(sink[2], "MessageBox [Korvex] text -> Cancel (default)");
}

TEST(HeadlessUiHost, ScriptedAnswersAreUsedInOrder) {
    CHeadlessUiHost host;
    host.AnswerMessageBox(IDNO);
    host.AnswerFile(CString("/tmp/model.emu"));
    host.AnswerColor(RGB(1, 2, 3));
    // An empty optional scripts a cancel, as opposed to leaving the request unanswered.
    host.AnswerFolder(std::nullopt);
    EXPECT_EQ(host.MessageBox("Save?", "Korvex", MB_YESNO), IDNO);
    // The one queued answer is used up, so this box falls back to its default button, Yes.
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
    // Green is the second argument of RGB and so the middle byte of the colour.
    EXPECT_EQ(GetGValue(color), 2);
    CString folder = "unchanged";
    EXPECT_FALSE(host.PickFolder("Log", "", folder));
    // A cancelled picker must leave the caller's value as it was.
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
    // Keys keep the state the test gives them; IsCtrlHeld reads the same state as the Control key.
    host.SetKeyHeld(UiKey::Control, true);
    EXPECT_TRUE(host.IsCtrlHeld());
}

TEST(HeadlessUiHost, PostedWorkRunsFromTheLoop) {
    CHeadlessUiHost host;
    int runs = 0;
    // Work posted by running work is run by the same RunPosted call, so one call takes the count
    // from 0 to 2. Post itself runs nothing.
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
    // Declared ahead of its timer because the callback needs its own id. The id is assigned when
    // StartTimer returns, and the callback first runs later, inside AdvanceTime.
    UINT second = 0;
    const UINT first = host.StartTimer(1000, [&] { fired.push_back(host.Now()); });
    second = host.StartTimer(250, [&] {
        fired.push_back(host.Now());
        host.StopTimer(second);  // a timer that stops itself while it fires
    });
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    EXPECT_TRUE(host.HasTimer(first));
    // One jump of 2000 fires every due call in time order: the second timer at 250, where it stops
    // itself, then the first at 1000 and 2000. Now gives the time each call was due, not the end
    // of the jump.
    host.AdvanceTime(2000);
    EXPECT_EQ(fired, (std::vector<unsigned long long>{250, 1000, 2000}));
    EXPECT_FALSE(host.HasTimer(second));
    host.StopTimer(first);
    EXPECT_FALSE(host.HasTimer(first));
    host.AdvanceTime(5000);
    EXPECT_EQ(fired.size(), 3u);
}

// A host that keeps no records (the batch runner's, through a long run) answers and logs what it is
// shown exactly as one that keeps them, but keeps nothing of it: many message boxes leave no trace
// but their log lines.
TEST(HeadlessUiHost, AHostKeepingNoRecordsAnswersAndLogsAlikeButKeepsNothing) {
    // What a run gives back to its caller and to the sink; this must not depend on whether records
    // are kept.
    struct Outcome {
        std::vector<int> answers;
        std::vector<CString> sink;
    };
    // Puts a host through one request of each kind, with the same script for both hosts. Yes/no
    // results are stored as 1 or 0 so that one vector compares everything.
    auto run = [](CHeadlessUiHost& host) {
        Outcome out;
        host.SetLogSink([&out](const CString& line) { out.sink.push_back(line); });
        host.AnswerMessageBox(IDNO);
        host.AnswerFile(CString("/tmp/in.emu"));
        host.AnswerFolder(CString("/tmp/logs"));
        host.AnswerDrag(DROPEFFECT_COPY);
        // The first box takes the queued No; the other 4999 find the queue empty and take the
        // default Yes.
        for (int i = 0; i < 5000; ++i) out.answers.push_back(host.MessageBox("Bin full", "Korvex", MB_YESNO));
        FileDialogRequest file;
        out.answers.push_back(host.PickFile(file));
        out.answers.push_back(file.path == "/tmp/in.emu");
        CString folder;
        out.answers.push_back(host.PickFolder("Log", "/tmp", folder));
        out.answers.push_back(folder == "/tmp/logs");
        TextDragRequest drag;
        drag.text = "PALLET";
        out.answers.push_back(int(host.DoTextDrag(drag)));
        int edit = 0;
        host.EditCommand(&edit, UiEditOperation::Copy);
        UiImage image;
        image.width = image.height = 2;
        // 2 x 2 pixels at four bytes each make 16 bytes.
        image.bits.assign(16, 0xFF);
        PrintRequest job;
        job.jobName = "Layout";
        out.answers.push_back(host.Print(job, [&](UiPagePainter& page) {
            return page.DrawImage(image, UiRect{0, 0, 2, 2});
        }));
        return out;
    };
    CHeadlessUiHost keeping, forgetting;
    // Switched off before the first request, so that nothing has been recorded by then.
    forgetting.SetKeepRecords(false);
    const Outcome kept = run(keeping);
    const Outcome forgot = run(forgetting);
    EXPECT_EQ(forgot.answers, kept.answers);
    EXPECT_EQ(forgot.answers.front(), IDNO);
    EXPECT_EQ(forgot.answers[1], IDYES);
    // The print job is the last request, so the last answer is its result.
    EXPECT_EQ(forgot.answers.back(), IDOK);
    EXPECT_EQ(forgot.sink, kept.sink);
    // One line for each of the 5000 boxes, and four lines between them from the requests that
    // follow.
    EXPECT_EQ(forgot.sink.size(), 5000u + 4u);

    EXPECT_EQ(keeping.MessageBoxes().size(), 5000u);
    EXPECT_EQ(keeping.Log().size(), forgot.sink.size());
    EXPECT_EQ(keeping.FileRequests().size(), 1u);
    EXPECT_EQ(keeping.FolderRequests().size(), 1u);
    EXPECT_EQ(keeping.DragRequests().size(), 1u);
    EXPECT_EQ(keeping.EditOperations().size(), 1u);
    EXPECT_EQ(keeping.PrintedImages().size(), 1u);
    EXPECT_TRUE(forgetting.MessageBoxes().empty());
    EXPECT_TRUE(forgetting.Log().empty());
    EXPECT_TRUE(forgetting.FileRequests().empty());
    EXPECT_TRUE(forgetting.FolderRequests().empty());
    EXPECT_TRUE(forgetting.DragRequests().empty());
    EXPECT_TRUE(forgetting.EditOperations().empty());
    EXPECT_TRUE(forgetting.PrintedImages().empty());
}

}  // namespace
