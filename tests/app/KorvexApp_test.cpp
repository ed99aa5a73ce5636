// Start-up, the tick pump, the main frame's message window, time bar, bars and full screen, and
// the document windows, driven through a frame host double.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "app/LogOptionsDlg.h"
#include "app/OwnerNotifyDlg.h"
#include "core/ElementLoadTracker.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"
#include "view/KorvexView.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"

namespace {

// A view that only counts its renders (the document's tick renders its views when stopped) and
// can run a hook inside them, as a device's message box would run a loop inside a tick.
class CountingView : public CKorvexView {
    KX_DECLARE_DYNCREATE(CountingView)
public:
    int Render(BOOL) override {
        ++renders;
        if (hook) hook(*this);
        return 1;
    }
    int renders = 0;
    static std::function<void(CountingView&)> hook;
};
std::function<void(CountingView&)> CountingView::hook;
KX_IMPLEMENT_DYNCREATE(CountingView, CKorvexView)

CountingView* ViewOf(CDocumentWindows* doc, size_t i = 0) { return static_cast<CountingView*>(doc->GetViews().at(i)); }

class KorvexAppTest : public ::testing::Test {
protected:
    KorvexAppTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CountingView));
        CountingView::hook = nullptr;
    }
    ~KorvexAppTest() override { CountingView::hook = nullptr; }
    BOOL Start(std::vector<CString> args = {}) { return app.InitInstance(host, args); }
    CDocumentWindows* AddDoc(const char* title) { return app.AddDocument(std::make_unique<CKorvexDoc>(), title); }
    CMainFrame& Frame() { return *app.GetMainFrame(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(KorvexAppTest, PlainStartShowsTheFrameWithoutAModelAndArmsTheTick) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(host.frameShown);
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(host.children.empty());
    EXPECT_EQ(host.PendingTimers(), 1);
    EXPECT_EQ(host.lastDelay, 20u);
    // Without a settings file beside a model or the program, it is the user's own, and the log
    // folder is the user's too: neither is in the current folder nor beside the program.
    const std::filesystem::path config = std::getenv("XDG_CONFIG_HOME"), data = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(std::filesystem::path(app.GetSettingsPath().c_str()), config / "korvex/Vemo.ini");
    EXPECT_EQ(std::filesystem::path(app.GetLogSettings().m_strExecutableLogFolder.c_str()), data / "korvex/Log");
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
    EXPECT_NE(std::string(app.GetHelpFilePath().c_str()).find("HELP/KORVEX_HELP.HLP"), std::string::npos);
    EXPECT_FALSE(app.GetLogSettings().m_strExecutableLogFolder.IsEmpty());
    EXPECT_EQ(GetKorvexApp(), &app);
    // Without an active window the tick only clears the time texts and arms the next timer.
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(host.PendingTimers(), 1);
}

TEST_F(KorvexAppTest, StartUpFailsWhenTheFrameOrTheNamedModelCannotBeOpened) {
    host.refuseFrame = true;
    EXPECT_FALSE(Start());
    EXPECT_EQ(host.PendingTimers(), 0);

    TestFrameHost other;
    CKorvexApp second;
    EXPECT_FALSE(second.InitInstance(other, {"no-such-model.emu"}));
    EXPECT_TRUE(second.GetDocuments().empty());
}

TEST_F(KorvexAppTest, TickRunsEveryOpenDocumentAndArmsOneTimer) {
    ASSERT_TRUE(Start());
    CDocumentWindows* a = AddDoc("a.emu");
    CDocumentWindows* b = AddDoc("b.emu");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(app.OpenNewWindow(*b));
    ASSERT_NE(Frame().MDIGetActive(), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(host.PendingTimers(), 1);
        ASSERT_TRUE(host.FireTimer());
    }
    // Every document ticks (a stopped, animated document renders its views), not only the active one.
    EXPECT_EQ(ViewOf(a)->renders, 3);
    EXPECT_EQ(ViewOf(b, 0)->renders, 3);
    EXPECT_EQ(ViewOf(b, 1)->renders, 3);
    EXPECT_EQ(host.PendingTimers(), 1);
}

TEST_F(KorvexAppTest, TickMessageDuringATickIsDroppedAndNoTimerIsPendingWhileATickRuns) {
    ASSERT_TRUE(Start());
    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_NE(doc, nullptr);
    int nested = 0;
    int pendingInside = -1;
    CountingView::hook = [&](CountingView& v) {
        pendingInside = host.PendingTimers();
        if (v.renders == 1) {
            // A loop inside the tick dispatches a tick message: it is consumed and does nothing.
            ++nested;
            EXPECT_TRUE(Frame().IsBusy());
            EXPECT_EQ(Frame().OnTickMessage(), 0);
        }
    };
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(ViewOf(doc)->renders, 1);  // the nested message ticked nothing
    EXPECT_EQ(pendingInside, 0);         // the next timer is armed only when the tick ends
    EXPECT_EQ(host.PendingTimers(), 1);
    EXPECT_FALSE(Frame().IsBusy());
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(ViewOf(doc)->renders, 2);
    EXPECT_EQ(host.PendingTimers(), 1);
}

TEST_F(KorvexAppTest, TickMessageWhileAModelIsReadWaitsForTheNextTimer) {
    ASSERT_TRUE(Start());
    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_NE(doc, nullptr);
    {
        // A read in progress (a box a device raised as its record was read runs a loop): the
        // tick message ticks nothing and arms the next timer.
        CElementLoadTracker reading;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(host.PendingTimers(), 1);
            ASSERT_TRUE(host.FireTimer());
            EXPECT_EQ(ViewOf(doc)->renders, 0);
            EXPECT_FALSE(Frame().IsBusy());
        }
        EXPECT_EQ(host.PendingTimers(), 1);
    }
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(ViewOf(doc)->renders, 1);
    EXPECT_EQ(host.PendingTimers(), 1);
}

TEST_F(KorvexAppTest, TimeBarTextsComeFromTheActiveDocumentAndAreSetOnlyWhenTheyChange) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = Frame();
    frame.SetClockText("10:00:00");
    int sets = frame.GetTimeBarTextSets();
    frame.SetClockText("10:00:00");
    EXPECT_EQ(frame.GetTimeBarTextSets(), sets);
    frame.SetClockText("10:00:01");
    EXPECT_EQ(frame.GetTimeBarTextSets(), sets + 1);
    EXPECT_EQ(frame.GetTimeBar().GetDlgItemText(CTimingDialogBar::IDC_WALL_CLOCK), "10:00:01");

    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(frame.GetTimeBar().GetDlgItemText(CTimingDialogBar::IDC_SIM_CLOCK), doc->GetDocument().GetTimeText());
    EXPECT_EQ(frame.GetTimeBar().GetDlgItemText(CTimingDialogBar::IDC_FRAME_TIME), "0");
}

TEST_F(KorvexAppTest, MessageWindowKeepsUpTo9999CharactersAndThenDropsTheFirst5000) {
    ASSERT_TRUE(Start());
    struct Case {
        const char* unit;  // one character
        int before;        // characters in the window before the append
        int after;         // characters after appending "x"
    };
    // Characters, not bytes, are counted: the Chinese case holds three bytes per character.
    const Case cases[] = {{"a", 9999, 9999 + 3}, {"a", 10000, 5000 + 3}, {"中", 9999, 9999 + 3}, {"中", 10000, 5003}};
    for (const Case& c : cases) {
        TestFrameHost h;
        CMainFrame frame(h, {});
        ASSERT_EQ(frame.OnCreate(), 0);
        // Fill the window with lines of ten characters ("1234567" + unit + CR LF) ...
        int chars = 0;
        int lines = 0;
        while (chars + 10 <= c.before) {
            frame.AppendMessageText(CString(FormatString("%07d", lines++).c_str()) + c.unit);
            chars += 10;
        }
        // ... and the rest with one shorter line.
        if (int rest = c.before - chars; rest >= 2) {
            std::string s;
            for (int i = 0; i < rest - 2; ++i) s += c.unit;
            frame.AppendMessageText(s.c_str());
        }
        std::string before = frame.GetMessageText().str();
        frame.AppendMessageText("x");
        std::string after = frame.GetMessageText().str();
        int count = 0;
        for (unsigned char ch : after) count += (ch & 0xC0) != 0x80;
        EXPECT_EQ(count, c.after) << c.unit << " " << c.before;
        if (c.before < 10000) {
            EXPECT_EQ(after, before + "x\r\n");
        } else {
            std::string first = "0000500" + std::string(c.unit);
            EXPECT_EQ(after.substr(0, first.size()), first) << "starts at line 500";
        }
        EXPECT_EQ(frame.GetMessageBar().GetDlgItemText(CMainFrame::IDC_MESSAGE_TEXT).str(), after);
    }
}

TEST_F(KorvexAppTest, FullScreenHidesTheBarsAndGivesBackTheirVisibility) {
    ASSERT_TRUE(Start());
    CMainFrame& frame = Frame();
    frame.EnterFullScreen();  // no child window: refused
    EXPECT_FALSE(frame.IsFullScreen());
    ASSERT_NE(AddDoc("m.emu"), nullptr);
    frame.ShowControlBar(CMainFrame::ID_LAYER_BAR, true);
    frame.ShowControlBar(CMainFrame::IDR_VIEWBAR, false);
    host.childMaximized = TRUE;

    for (int how = 0; how < 2; ++how) {
        frame.EnterFullScreen();
        ASSERT_TRUE(frame.IsFullScreen());
        for (UINT bar : {CMainFrame::IDR_MAINFRAME, CMainFrame::ID_TIME_BAR, CMainFrame::ID_LAYER_BAR})
            EXPECT_FALSE(frame.IsBarVisible(bar));
        frame.EnterFullScreen();  // twice: the state saved first is kept
        EXPECT_EQ(host.fullScreenShows, how + 1);
        if (how == 0) frame.PreTranslateKeyDown(0x1B);
        else frame.GetModel().commands.Execute(CMainFrame::ID_FULL_SCREEN);
        EXPECT_FALSE(frame.IsFullScreen());
        EXPECT_TRUE(frame.IsBarVisible(CMainFrame::IDR_MAINFRAME));
        EXPECT_TRUE(frame.IsBarVisible(CMainFrame::ID_MESSAGE_BAR));
        EXPECT_TRUE(frame.IsBarVisible(CMainFrame::ID_LAYER_BAR));
        EXPECT_FALSE(frame.IsBarVisible(CMainFrame::IDR_VIEWBAR));  // hidden before: stays hidden
        EXPECT_FALSE(frame.IsBarVisible(CMainFrame::ID_LOCATION_BAR));
        EXPECT_TRUE(host.bars[CMainFrame::ID_LAYER_BAR]);
    }
    EXPECT_EQ(host.leftWithMaximized, (std::vector<BOOL>{TRUE, TRUE}));
    // ESC outside full screen changes nothing.
    frame.PreTranslateKeyDown(0x1B);
    EXPECT_TRUE(frame.IsBarVisible(CMainFrame::IDR_MAINFRAME));
}

TEST_F(KorvexAppTest, BarCommandsToggleAndCheckTheirBars) {
    ASSERT_TRUE(Start());
    CCommandTable& commands = Frame().GetModel().commands;
    EXPECT_EQ(commands.Update(CMainFrame::ID_TIME_BAR).m_nCheck, 1);
    EXPECT_EQ(commands.Update(CMainFrame::ID_LOCATION_BAR).m_nCheck, 0);
    commands.Execute(CMainFrame::ID_TIME_BAR);
    commands.Execute(CMainFrame::ID_LOCATION_BAR);
    EXPECT_FALSE(host.bars[CMainFrame::ID_TIME_BAR]);
    EXPECT_TRUE(host.bars[CMainFrame::ID_LOCATION_BAR]);
    EXPECT_EQ(commands.Update(CMainFrame::ID_TIME_BAR).m_nCheck, 0);
    EXPECT_EQ(commands.Update(CMainFrame::ID_VIEW_DEVICEBAR).m_nCheck, 1);
}

TEST_F(KorvexAppTest, ClosingTheLastWindowClosesItsDocument) {
    ASSERT_TRUE(Start());
    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_TRUE(app.OpenNewWindow(*doc));
    ASSERT_EQ(host.children.size(), 2u);
    EXPECT_EQ(host.children[0]->GetActiveView()->GetDocument(), &doc->GetDocument());
    Frame().DestroyChild(host.children[1]);
    EXPECT_EQ(app.GetDocuments().size(), 1u);
    Frame().DestroyChild(host.children[0]);
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_EQ(Frame().MDIGetActive(), nullptr);
}

TEST_F(KorvexAppTest, EachViewKeepsANotificationBoxWhoseOkOrCancelDestroysItsWindow) {
    ASSERT_TRUE(Start());
    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_TRUE(app.OpenNewWindow(*doc));
    CKorvexView* first = doc->GetViews().at(0);
    CKorvexView* second = doc->GetViews().at(1);
    auto* box = dynamic_cast<COwnerNotifyDlg*>(first->GetModelessDialog());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(second->GetModelessDialog(), nullptr);
    EXPECT_NE(second->GetModelessDialog(), box);  // one box per view
    box->AddControl(IDOK, ControlKind::Button, "OK");
    box->AddControl(IDCANCEL, ControlKind::Button, "Cancel");

    for (UINT button : {IDOK, IDCANCEL}) {
        ASSERT_TRUE(box->Create());
        box->UserClick(button);
        EXPECT_TRUE(box->IsOpen()) << button;  // the report is posted, not sent
        ui.RunPosted();
        EXPECT_FALSE(box->IsOpen()) << button;
        EXPECT_EQ(first->GetModelessDialog(), box);  // the window went, the box stays with the view
    }
    // Another message leaves the window; a report for a closed box changes nothing.
    ASSERT_TRUE(box->Create());
    first->OnOwnerNotify(COwnerNotifyDlg::WM_OWNER_NOTIFY + 1, 1);
    EXPECT_TRUE(box->IsOpen());
    box->DestroyWindow();
    first->OnOwnerNotify(COwnerNotifyDlg::WM_OWNER_NOTIFY, 2);
    EXPECT_FALSE(box->IsOpen());

    // A report still on its way when the window (and its view) goes is dropped.
    CDialog* other = second->GetModelessDialog();
    other->AddControl(IDOK, ControlKind::Button, "OK");
    ASSERT_TRUE(other->Create());
    other->UserClick(IDOK);
    Frame().DestroyChild(host.children[1]);
    ASSERT_EQ(doc->GetViews().size(), 1u);
    ui.RunPosted();
}

TEST_F(KorvexAppTest, ModelOpensWithOneWindowPerSavedViewAndSavesTheViewsBack) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(Start());
    CDocumentWindows* doc = AddDoc("m.emu");
    ASSERT_TRUE(doc && app.OpenNewWindow(*doc));
    CKorvexView* first = doc->GetViews().at(0);
    CKorvexView* second = doc->GetViews().at(1);
    first->m_fDistance = 33.0f;
    first->m_fTargetX = 4.0f;
    first->m_listViewpoints.AddTail(new CViewPoint);
    first->m_listViewpointPath.AddTail(new CViewPoint);
    first->m_listViewpointPath.AddTail(new CViewPoint);
    second->m_fAzimuth = 90.0f;
    second->m_nLayerMask = 3;
    second->m_fZoomFactor = 0.5f;
    CChildFrame::Placement placement;
    placement.normalPosition[2] = 640;
    host.children[1]->SetWindowPlacement(placement);
    ASSERT_TRUE(doc->GetDocument().OnSaveDocument("m.emu"));
    app.CloseDocument(doc);
    ASSERT_TRUE(app.GetDocuments().empty());

    CDocumentWindows* opened = app.OpenDocumentFile("m.emu");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetTitle(), "m.emu");
    ASSERT_EQ(opened->GetViews().size(), 2u);
    ASSERT_EQ(host.children.size(), 2u);
    const CKorvexView& a = *opened->GetViews()[0];
    const CKorvexView& b = *opened->GetViews()[1];
    EXPECT_FLOAT_EQ(a.m_fDistance, 33.0f);
    EXPECT_FLOAT_EQ(a.m_fTargetX, 4.0f);
    EXPECT_FLOAT_EQ(a.m_fNextTargetX, 4.0f);
    EXPECT_EQ(a.m_listViewpoints.GetCount(), 1);
    EXPECT_EQ(a.m_listViewpointPath.GetCount(), 2);
    EXPECT_FLOAT_EQ(b.m_fAzimuth, 90.0f);
    EXPECT_EQ(b.m_nLayerMask, 3);
    EXPECT_FLOAT_EQ(b.m_fZoomFactor, 0.5f);
    EXPECT_EQ(host.children[1]->GetWindowPlacement().normalPosition[2], 640);
    // The records went to the views.
    EXPECT_TRUE(opened->GetDocument().GetSavedViews().empty());
    // The opened model ticks with the others.
    ASSERT_TRUE(host.FireTimer());
    EXPECT_EQ(ViewOf(opened, 0)->renders, 1);
    EXPECT_EQ(ViewOf(opened, 1)->renders, 1);
}

// What the document logs while its model is read reaches the message window, before the model's
// windows exist.
TEST_F(KorvexAppTest, WhatTheDocumentLogsWhileItsModelIsReadReachesTheMessageWindow) {
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(Start());
    std::vector<uint8_t> bytes;
    {
        CKorvexDoc model;
        model.SetCurrentFloor(3);  // the last of its four floors
        bytes = model.SaveToBytes();
    }
    // The current floor's field in the file's fixed head, made one that no floor has.
    constexpr size_t kCurrentFloorAt = 114;
    ASSERT_GT(bytes.size(), kCurrentFloorAt + 4);
    int32_t stored = 0;
    std::memcpy(&stored, bytes.data() + kCurrentFloorAt, 4);
    ASSERT_EQ(stored, 3);
    stored = 9;
    std::memcpy(bytes.data() + kCurrentFloorAt, &stored, 4);
    ASSERT_TRUE(fw::WriteFileBytes("floors.emu", bytes));

    CDocumentWindows* opened = app.OpenDocumentFile("floors.emu");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetDocument().GetCurrentFloor(), 3);
    const std::string shown = Frame().GetMessageText().str();
    EXPECT_NE(shown.find("The current floor 9 of the file lies outside its 4 floors; floor 3 is used.\r\n"),
              std::string::npos)
        << shown;
    // Once the windows are there, the document's lines go to the same window.
    opened->GetDocument().LogInfo("after the windows");
    EXPECT_NE(Frame().GetMessageText().str().find("after the windows\r\n"), std::string::npos);
}

// A new model and an opened one whose log folder cannot be written say so and offer the log
// options, where the planner chooses another folder; the model's logs go there.
TEST_F(KorvexAppTest, AnUnwritableLogFolderOffersTheLogOptionsAsTheModelOpens) {
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(Start());
    CDocumentWindows* saved = AddDoc("saved");
    ASSERT_NE(saved, nullptr);
    ASSERT_TRUE(saved->GetDocument().OnSaveDocument("saved.emu"));
    app.CloseDocument(saved);
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "new");
        const std::filesystem::path chosen = scratch.path() / (open ? "open-logs" : "new-logs");
        std::filesystem::create_directories(chosen);
        CLogOutputSettings& settings = app.GetLogSettings();
        settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
        settings.m_strSpecifiedLogFolder = "missing/folder";
        const size_t boxes = ui.MessageBoxes().size();
        ui.AnswerFolder(CString(chosen.string()));
        ui.ScriptModal([](CDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), UINT(CLogOptionsDlg::IDD));
            d.UserClick(CLogOptionsDlg::IDC_BROWSE_SPECIFIED);
            d.UserClick(IDOK);
        });
        CDocumentWindows* windows = open ? app.OpenDocumentFile("saved.emu") : app.OnFileNew();
        ASSERT_NE(windows, nullptr);
        // One box, the unwritable folder's; none saying the logs went to the per-user folder.
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(ui.MessageBoxes().back().text, FormatString(LoadUiString(12250), "missing/folder"));
        EXPECT_EQ(std::filesystem::path(settings.m_strSpecifiedLogFolder.c_str()), chosen);
        app.CloseDocument(windows);
    }
}

TEST_F(KorvexAppTest, UnreadableModelIsReportedAndOpensNoDocument) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(Start());
    // A model that opens, so that the recent files hold something to keep.
    CDocumentWindows* good = AddDoc("good");
    ASSERT_NE(good, nullptr);
    ASSERT_TRUE(good->GetDocument().OnSaveDocument("good.emu"));
    app.CloseDocument(good);
    ASSERT_NE(app.OpenDocumentFile("good.emu"), nullptr);
    app.CloseDocument(app.GetDocuments().front().get());
    const std::vector<CString> recent = app.GetRecentFiles();
    ASSERT_EQ(recent.size(), 1u);

    ASSERT_TRUE(fw::WriteFileBytes("empty.emu", {}));
    const std::string text = "pallets, conveyors and a sink\n";
    ASSERT_TRUE(fw::WriteFileBytes("notes.emu", std::vector<uint8_t>(text.begin(), text.end())));
    struct Case {
        const char* file;
        const char* reason;  // in the message after the file's name
    };
    const Case cases[] = {
        {"missing.emu", "\"：文件不存在。"},
        {"empty.emu", "\"：文件是空的，不是模型文件。"},
        {"notes.emu", "\"：不是 Korvex 模型文件"},
    };
    for (const Case& c : cases) {
        const size_t boxes = ui.MessageBoxes().size();
        EXPECT_EQ(app.OpenDocumentFile(c.file), nullptr) << c.file;
        EXPECT_TRUE(app.GetDocuments().empty()) << c.file;
        EXPECT_TRUE(host.children.empty()) << c.file;
        EXPECT_EQ(app.GetRecentFiles(), recent) << c.file;
        // One message, naming the file and the reason.
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1) << c.file;
        const std::string message = ui.MessageBoxes().back().text.str();
        EXPECT_EQ(message.rfind(std::string("无法打开 \"") + c.file + c.reason, 0), 0u) << message;
    }
}

TEST_F(KorvexAppTest, AModelReadInPartOpensWithWhatWasReadAndAsksBeforeItsFileIsSavedOver) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    ASSERT_TRUE(Start());
    CDocumentWindows* whole = AddDoc("line");
    ASSERT_NE(whole, nullptr);
    for (const char* name : {"FIRST", "SECOND", "THIRD"}) {
        auto* e = static_cast<CGLElement*>(CRuntimeClass::FromName("CGLSphere")->CreateObject());
        e->SetDeviceNameEx(name, FALSE);
        whole->GetDocument().AddNewElement(e);
    }
    const std::vector<uint8_t> bytes = whole->GetDocument().SaveToBytes();
    app.CloseDocument(whole);
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 20);
    ASSERT_TRUE(fw::WriteFileBytes("cut.emu", cut));

    const size_t boxes = ui.MessageBoxes().size();
    CDocumentWindows* opened = app.OpenDocumentFile("cut.emu");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.GetActiveDocument(), opened);
    EXPECT_FALSE(opened->GetViews().empty());
    // One message, naming the file and the reason.
    ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
    const std::string message = ui.MessageBoxes().back().text.str();
    EXPECT_EQ(message.rfind("无法完整读取 \"cut.emu\"：文件已损坏或不完整（unexpected end of archive", 0), 0u) << message;
    CKorvexDoc& doc = opened->GetDocument();
    EXPECT_TRUE(doc.IsPartiallyLoaded());
    ASSERT_GE(doc.GetModelList().GetCount(), 1);
    EXPECT_LT(doc.GetModelList().GetCount(), 3);
    EXPECT_EQ(static_cast<CGLElement*>(doc.GetModelList().GetHead())->GetName(), "FIRST");
    EXPECT_EQ(app.GetRecentFiles().front(), doc.GetPathName());

    // Saving over the file asks first: No keeps the file as it was.
    const CCommandTable& commands = Frame().GetModel().commands;
    ui.AnswerMessageBox(IDNO);
    commands.Execute(CKorvexApp::ID_FILE_SAVE);
    ASSERT_EQ(ui.MessageBoxes().size(), boxes + 2);
    EXPECT_EQ(ui.MessageBoxes().back().type & 0xF, UINT(MB_YESNO));
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(fw::ReadFileBytes("cut.emu", onDisk));
    EXPECT_EQ(onDisk, cut);
    // Yes writes what was read, and the model then opens whole.
    ui.AnswerMessageBox(IDYES);
    commands.Execute(CKorvexApp::ID_FILE_SAVE);
    ASSERT_TRUE(fw::ReadFileBytes("cut.emu", onDisk));
    EXPECT_NE(onDisk, cut);
    app.CloseDocument(opened);
    CDocumentWindows* again = app.OpenDocumentFile("cut.emu");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->GetDocument().IsPartiallyLoaded());
}

}  // namespace

TEST_F(KorvexAppTest, OpenAndSaveAsStartInTheModelsFolderElseInTheFolderUsedLast) {
    ASSERT_TRUE(Start());
    const CCommandTable& commands = Frame().GetModel().commands;
    std::filesystem::create_directories(scratch.file("models"));
    const CString saved(scratch.file("models/line.emu").c_str());
    const CString folder = fw::GetPathFolder(saved);
    ASSERT_NE(AddDoc("line.emu"), nullptr);
    ui.AnswerFile(saved);
    ASSERT_TRUE(commands.Execute(CKorvexApp::ID_FILE_SAVE_AS));
    ASSERT_EQ(app.GetRecentFiles().front(), saved);
    // The saved model's own folder.
    ui.AnswerFile(std::nullopt);
    commands.Execute(CKorvexApp::ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.FileRequests().back().initialDir, folder);
    ui.AnswerFile(std::nullopt);
    commands.Execute(CKorvexApp::ID_FILE_OPEN);
    EXPECT_EQ(ui.FileRequests().back().initialDir, folder);
    // A new model has no folder: the one used last.
    ASSERT_NE(AddDoc("new.emu"), nullptr);
    ui.AnswerFile(std::nullopt);
    commands.Execute(CKorvexApp::ID_FILE_SAVE_AS);
    EXPECT_EQ(ui.FileRequests().back().initialDir, folder);
    ui.AnswerFile(std::nullopt);
    commands.Execute(CKorvexApp::ID_FILE_OPEN);
    EXPECT_EQ(ui.FileRequests().back().initialDir, folder);
}
