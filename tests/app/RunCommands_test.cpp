// The desktop program as a planner drives it, without a window: the File menu's commands, the
// run and time commands of the timing bar, the menus and the tool bar, all through the frame's
// real command tables and the real time bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFrameHost.h"
#include "app/DocumentWindows.h"
#include "app/KorvexApp.h"
#include "common/FileBytes.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/StartTimeDialog.h"
#include "core/doc/TimeStepDialog.h"
#include "fw/DateTime.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

namespace {

using Doc = CKorvexDoc;
using Bar = CTimingDialogBar;

// Runs the whole application on a test frame host and a headless UI, and works it through the
// frame's command table and the time bar's controls. Time moves only when a test moves it: a
// manual clock is advanced and the host's timer is fired, and that tick steps a running model and
// refreshes the bar. Answers to file pickers, message boxes and dialogs are queued before the
// command that asks for them. Results are read from the document, the bar and the command states,
// so a test can see whether they agree. The clock and the UI host are declared before the
// application because it must be destroyed while they still exist.
class RunCommandsTest : public ::testing::Test {
protected:
    // The view class is set before InitInstance so that it is in place when the application
    // starts. Google Test's fatal assertions can't be used in a constructor, hence EXPECT here.
    RunCommandsTest() : scope(ui) {
        app.SetViewClass(RUNTIME_CLASS(CKorvexView));
        EXPECT_TRUE(app.InitInstance(host, {}));
    }
    ~RunCommandsTest() override { app.ExitInstance(); }

    static CString ExamplePath() { return CString((SourceTreeFolder() + "/examples/first-flow.emu").c_str()); }
    CMainFrame& Frame() { return *app.GetMainFrame(); }
    const CCommandTable& Commands() { return Frame().GetModel().commands; }
    Bar& TimeBar() { return Frame().GetTimeBar(); }
    // Opens a model through "文件 > 打开", answering the file picker with the path.
    CDocumentWindows* OpenFromMenu(const CString& path) {
        ui.AnswerFile(path);
        EXPECT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_OPEN));
        CDocumentWindows* active = app.GetActiveDocument();
        return active && active->GetDocument().GetPathName() == fw::ResolvePath(path) ? active : nullptr;
    }
    // One tick of the application as the timer fires it, after the wall clock moved on.
    void Ticks(int count, double seconds = 0.5) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            ASSERT_TRUE(host.FireTimer());
        }
    }
    // Finds the child frame by the address of its document windows. Gives null when the host has
    // no child for them.
    CChildFrame* ChildOf(CDocumentWindows* windows) {
        for (CChildFrame* child : host.children)
            if (&child->GetDocumentWindows() == windows) return child;
        return nullptr;
    }
    // Searches the entries directly under each top-level pop-up and doesn't go down into nested
    // ones, so a command moved into a submenu would no longer be found.
    static bool InMenus(const FrameModel& model, UINT id) {
        for (const MenuItem& popup : model.menu.Popups())
            for (const MenuItem& item : popup.items)
                if (item.id == id) return true;
        return false;
    }

    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2026, 12, 13, 9, 0, 0), 5000.0};
    // Takes the clock by reference, so it has to be declared after it.
    fw::ScopedClock scopedClock{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

TEST_F(RunCommandsTest, TheRunAndTimeCommandsAreInTheMenusTheToolBarAndTheTimeBar) {
    const FrameModel& model = Frame().GetModel();
    // The ids come from different enums; the casts give the list the single element type it needs.
    for (UINT id : {UINT(CKorvexApp::ID_FILE_NEW), UINT(CKorvexApp::ID_FILE_OPEN), UINT(CKorvexApp::ID_FILE_CLOSE),
                    UINT(CKorvexApp::ID_FILE_SAVE), UINT(CKorvexApp::ID_FILE_SAVE_AS),
                    UINT(CKorvexApp::ID_FILE_MRU_FILE1), UINT(Doc::ID_EXPORT_PARAMETERS),
                    UINT(Doc::ID_CHANGE_MAXIMUM_STEP), UINT(Doc::ID_ANIMATION), UINT(Doc::ID_REDRAW_INTERVAL)})
        EXPECT_TRUE(InMenus(model, id)) << id;
    // at() throws if the frame has no tool bar, where an index would be undefined behaviour.
    const std::vector<UINT>& standard = model.toolBars.at(0).buttons;
    for (UINT id : {UINT(CKorvexApp::ID_FILE_OPEN), UINT(CKorvexApp::ID_FILE_SAVE), UINT(Doc::ID_START_STOP),
                    UINT(Doc::ID_RESET)})
        EXPECT_NE(std::find(standard.begin(), standard.end(), id), standard.end()) << id;
    for (UINT id : {UINT(Doc::ID_START_STOP), UINT(Doc::ID_RESET), UINT(Doc::ID_REAL_TIME), UINT(Doc::ID_FIXED_INTERVAL),
                    UINT(Doc::ID_APPLY_FIXED_STEP), UINT(Doc::ID_APPLY_RUN_LENGTH), UINT(Doc::ID_SET_START_TIME)})
        EXPECT_NE(TimeBar().GetControl(id), nullptr) << id;

    // Without a model window the document's commands are disabled, and so are the bar's buttons.
    Ticks(1);
    EXPECT_FALSE(Commands().Update(Doc::ID_START_STOP).m_bEnabled);
    EXPECT_EQ(Commands().Find(Doc::ID_START_STOP)->text, "开始");
    EXPECT_FALSE(TimeBar().IsControlEnabled(Bar::ID_START));
    EXPECT_FALSE(Commands().Update(CKorvexApp::ID_FILE_SAVE).m_bEnabled);
    EXPECT_TRUE(Commands().Update(CKorvexApp::ID_FILE_OPEN).m_bEnabled);
}

TEST_F(RunCommandsTest, StartRunsTheOpenedExampleAndStopFreezesItsClock) {
    CDocumentWindows* windows = OpenFromMenu(ExamplePath());
    ASSERT_NE(windows, nullptr);
    Doc& doc = windows->GetDocument();
    // Counted before the run, so that growth shows the source at work and Reset can be held to
    // exactly this number.
    const int models = doc.GetModelList().GetCount();
    Ticks(1);
    EXPECT_TRUE(TimeBar().IsControlEnabled(Bar::ID_START));
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::ID_START), "开始");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "00:00:00");

    ASSERT_TRUE(Commands().Execute(Doc::ID_START_STOP));
    EXPECT_TRUE(doc.IsRunning());
    // In real time ten ticks of 2 s make 20 s of model time. The bar is refreshed before each
    // tick's step, so it shows the state after nine: 9 x 2 = 18.
    Ticks(10, 2.0);
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::ID_START), "停止");
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_START), 1);
    EXPECT_EQ(doc.GetTimeText(), "00:00:20");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "00:00:18");  // shown before the tick runs
    EXPECT_GT(doc.GetModelList().GetCount(), models);                        // the source made pallets

    // Stop through the bar's own button: the clock stays where it is.
    TimeBar().UserClick(Bar::ID_START);
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::ID_START), "开始");
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_START), 0);
    // The wall clock moves on by 2.5 s while the model clock must not. These ticks also let the
    // bar catch up from 18 to the final 20.
    Ticks(5);
    EXPECT_EQ(doc.GetTimeText(), "00:00:20");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "00:00:20");

    // Reset on the bar: the clock goes back and the pallets of the run leave the model.
    TimeBar().UserClick(Bar::ID_RESET);
    EXPECT_EQ(doc.GetTimeText(), "00:00:00");
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

TEST_F(RunCommandsTest, TimeModeFixedStepRunLengthAndTheStartDateComeFromTheBar) {
    CDocumentWindows* windows = OpenFromMenu(ExamplePath());
    ASSERT_NE(windows, nullptr);
    Doc& doc = windows->GetDocument();
    Ticks(1);
    // Real time: the fixed-step edit takes no input.
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_REAL_TIME), 1);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_FIXED_INTERVAL), 0);
    EXPECT_FALSE(TimeBar().IsControlEnabled(Bar::IDC_FIXED_STEP));
    // UserSetText reports false when the control is disabled, so the refusal is tested as well as
    // the state.
    EXPECT_FALSE(TimeBar().UserSetText(Bar::IDC_FIXED_STEP, "0.5"));

    ASSERT_TRUE(Commands().Execute(Doc::ID_FIXED_INTERVAL));
    // The mode was changed through the command table and not on the bar, so a tick brings the two
    // buttons and the edit into line.
    Ticks(1);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_REAL_TIME), 0);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_FIXED_INTERVAL), 1);
    EXPECT_TRUE(TimeBar().IsControlEnabled(Bar::IDC_FIXED_STEP));
    ASSERT_TRUE(TimeBar().UserSetText(Bar::IDC_FIXED_STEP, "0.5"));
    TimeBar().UserClick(Bar::IDC_SET_FIXED_STEP);
    EXPECT_DOUBLE_EQ(doc.GetFixedStep(), 0.5);

    // The same switch made on the bar itself, in both directions. The check marks are compared
    // with no tick in between, so the click must update both buttons at once.
    TimeBar().UserClick(Bar::ID_REAL_TIME);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_REAL_TIME), 1);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_FIXED_INTERVAL), 0);
    EXPECT_TRUE(doc.IsRealTime());
    TimeBar().UserClick(Bar::ID_FIXED_INTERVAL);
    EXPECT_TRUE(doc.IsFixedInterval());

    // A run length of two seconds: four fixed steps of 0.5 s, then the run stops by itself.
    ASSERT_TRUE(TimeBar().UserSetText(Bar::IDC_RUN_LENGTH, "2"));
    TimeBar().UserClick(Bar::IDC_SET_RUN_LENGTH);
    EXPECT_EQ(doc.GetRunLength(), 2);
    TimeBar().UserClick(Bar::ID_START);
    ASSERT_TRUE(doc.IsRunning());
    // Eight ticks are twice what the run needs. Had it not stopped itself after 2 / 0.5 = 4 steps,
    // the clock would read 00:00:04.
    Ticks(8);
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(doc.GetTimeText(), "00:00:02");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::ID_START), "开始");

    // The start date dialog: OK puts the clock at the chosen moment, which the bar shows.
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "设定初始时间");
        d.UserSetText(CStartTimeDialog::IDC_START_DATE, "2004/04/01");
        d.UserSetText(CStartTimeDialog::IDC_START_TIME, "08:30:00");
        d.UserClick(IDOK);
    });
    TimeBar().UserClick(Bar::ID_SET_START_TIME);
    EXPECT_EQ(doc.GetStartDateTime().Format("%m/%d/%Y %H:%M:%S"), "04/01/2004 08:30:00");
    // The run has ended, so this tick refreshes the bar without moving the clock. The date was
    // typed year first, but the bar shows it month first.
    Ticks(1);
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "08:30:00");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_DATE), "04/01/2004");

    // The maximum step from the Environment menu; Cancel keeps it.
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(CTimeStepDialog::IDC_UNDERSTOOD);
        d.UserSetText(CTimeStepDialog::IDC_MAX_STEP, "0.2");
        d.UserClick(IDOK);
    });
    ASSERT_TRUE(Commands().Execute(Doc::ID_CHANGE_MAXIMUM_STEP));
    EXPECT_DOUBLE_EQ(doc.GetMaxStep(), 0.2);
    // This script does the same as the one before with a different value and ends in Cancel, so
    // the unchanged 0.2 is owed to Cancel alone.
    ui.ScriptModal([](CDialog& d) {
        d.UserClick(CTimeStepDialog::IDC_UNDERSTOOD);
        d.UserSetText(CTimeStepDialog::IDC_MAX_STEP, "5");
        d.UserClick(IDCANCEL);
    });
    ASSERT_TRUE(Commands().Execute(Doc::ID_CHANGE_MAXIMUM_STEP));
    EXPECT_DOUBLE_EQ(doc.GetMaxStep(), 0.2);

    // Animation and the redraw interval toggle with their check marks.
    EXPECT_EQ(Commands().Update(Doc::ID_ANIMATION).m_nCheck, 1);
    ASSERT_TRUE(Commands().Execute(Doc::ID_ANIMATION));
    EXPECT_EQ(Commands().Update(Doc::ID_ANIMATION).m_nCheck, 0);
    EXPECT_EQ(Commands().Update(Doc::ID_REDRAW_INTERVAL).m_nCheck, 0);
    ASSERT_TRUE(Commands().Execute(Doc::ID_REDRAW_INTERVAL));
    EXPECT_EQ(Commands().Update(Doc::ID_REDRAW_INTERVAL).m_nCheck, 1);
    EXPECT_TRUE(doc.IsRedrawIntervalOn());
}

TEST_F(RunCommandsTest, StartingTheRunClearsTheUndoHistory) {
    CDocumentWindows* windows = OpenFromMenu(ExamplePath());
    ASSERT_NE(windows, nullptr);
    Doc& doc = windows->GetDocument();
    auto* element = static_cast<CGLElement*>(doc.GetModelList().GetHead());
    doc.BeginUndo();
    // The move is recorded before the position changes, while the element still has the place that
    // undo would return it to.
    doc.RecordMoveUndo(element);
    element->SetX(element->GetX() + 1.0f);
    doc.EndUndo();
    // Without this check the test could pass with nothing recorded, as an empty history can't be
    // undone either.
    ASSERT_TRUE(doc.CanUndo());
    ASSERT_TRUE(Commands().Execute(Doc::ID_START_STOP));
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(RunCommandsTest, ActivatingAModelWindowShowsItsTimingInTheBar) {
    CDocumentWindows* first = OpenFromMenu(ExamplePath());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_NEW));
    CDocumentWindows* second = app.GetActiveDocument();
    ASSERT_NE(second, first);
    ASSERT_NE(second, nullptr);
    // Called directly to stand for the user bringing that child window to the front. The new model
    // is active up to here, and the bar's clicks below must reach the first one.
    Frame().OnChildActivated(ChildOf(first));
    TimeBar().UserClick(Bar::ID_FIXED_INTERVAL);
    ASSERT_TRUE(TimeBar().UserSetText(Bar::IDC_FIXED_STEP, "1"));
    TimeBar().UserClick(Bar::IDC_SET_FIXED_STEP);
    TimeBar().UserClick(Bar::ID_START);
    // Three fixed steps of 1 s give 00:00:03. In real time these ticks would give only 1.5 s, so
    // the reading also proves the mode.
    Ticks(3);
    TimeBar().UserClick(Bar::ID_START);
    EXPECT_EQ(first->GetDocument().GetTimeText(), "00:00:03");
    // The second model: real time, the default step, its own clock, at once.
    second->GetDocument().SetFixedStep(0.25);
    Frame().OnChildActivated(ChildOf(second));
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "00:00:00");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_FIXED_STEP), "0.25");
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_REAL_TIME), 1);
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_FIXED_INTERVAL), 0);
    // And back.
    Frame().OnChildActivated(ChildOf(first));
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_SIM_CLOCK), "00:00:03");
    EXPECT_EQ(TimeBar().GetDlgItemText(Bar::IDC_FIXED_STEP), "1");
    EXPECT_EQ(TimeBar().IsDlgButtonChecked(Bar::ID_FIXED_INTERVAL), 1);
}

TEST_F(RunCommandsTest, SaveAsWritesAFileThatReadsBackEqualAndTheRecentFilesFollow) {
    CDocumentWindows* windows = OpenFromMenu(ExamplePath());
    ASSERT_NE(windows, nullptr);
    const CString example = windows->GetDocument().GetPathName();
    // The newest file comes first in the list. The menu texts number the entries from 1, and an
    // entry with no file behind it is hidden.
    EXPECT_EQ(app.GetRecentFiles(), std::vector<CString>{example});
    EXPECT_EQ(Commands().Update(CKorvexApp::ID_FILE_MRU_FILE1).m_strText, "&1 " + example);
    EXPECT_FALSE(Commands().Update(CKorvexApp::ID_FILE_MRU_FILE1 + 1).m_bVisible);

    const CString copy = CString(scratch.file("copy.emu").c_str());
    ui.AnswerFile(copy);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_SAVE_AS));
    // The picker is offered the name of the current file; that its open flag is false marks it as
    // a request for saving.
    EXPECT_EQ(ui.FileRequests().back().fileName, "first-flow.emu");
    EXPECT_FALSE(ui.FileRequests().back().open);
    EXPECT_EQ(windows->GetDocument().GetPathName(), copy);
    EXPECT_EQ(windows->GetTitle(), "copy.emu");
    EXPECT_EQ(app.GetRecentFiles(), (std::vector<CString>{copy, example}));
    EXPECT_EQ(Commands().Update(CKorvexApp::ID_FILE_MRU_FILE1 + 1).m_strText, "&2 " + example);

    // Closed and opened again from the recent files, then saved under a third name: the bytes agree.
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_CLOSE));
    EXPECT_TRUE(app.GetDocuments().empty());
    // The copy became the first entry when it was saved, so this reopens the copy and not the
    // example.
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_MRU_FILE1));
    CDocumentWindows* reopened = app.GetActiveDocument();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetDocument().GetPathName(), copy);
    const CString again = CString(scratch.file("again.emu").c_str());
    ui.AnswerFile(again);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_SAVE_AS));
    // The copy was written from the example, the other file from the copy after it had been read
    // back. Equal bytes mean that a load followed by a save loses and alters nothing in this
    // model.
    EXPECT_EQ(ReadBytes(copy.str()), ReadBytes(again.str()));

    // The recent files outlive the program (the settings file), and one that is gone leaves them.
    app.ExitInstance();
    CKorvexApp next;
    next.SetViewClass(RUNTIME_CLASS(CKorvexView));
    TestFrameHost nextHost;
    ASSERT_TRUE(next.InitInstance(nextHost, {}));
    EXPECT_EQ(next.GetRecentFiles(), (std::vector<CString>{again, copy, example}));
    std::filesystem::remove(again.str());
    const size_t boxes = ui.MessageBoxes().size();
    // Execute still returns true: it tells that the command ran, not that a model was opened. The
    // missing file shows in the extra message box and in the shortened list.
    ASSERT_TRUE(next.GetMainFrame()->GetModel().commands.Execute(CKorvexApp::ID_FILE_MRU_FILE1));
    EXPECT_EQ(ui.MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(next.GetRecentFiles(), (std::vector<CString>{copy, example}));
    // Opening a model that is open already brings its window to the front.
    ASSERT_TRUE(next.GetMainFrame()->GetModel().commands.Execute(CKorvexApp::ID_FILE_MRU_FILE1));
    ASSERT_TRUE(next.GetMainFrame()->GetModel().commands.Execute(CKorvexApp::ID_FILE_MRU_FILE1 + 1));
    // The first two commands opened both remaining files. Whichever of them the second entry names
    // now, its model is already open, so the count must stay at 2 and not become 3.
    ASSERT_TRUE(next.GetMainFrame()->GetModel().commands.Execute(CKorvexApp::ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(next.GetDocuments().size(), 2u);
    next.ExitInstance();
}

TEST_F(RunCommandsTest, NewSaveAndCloseAskForANameAndForUnsavedChanges) {
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_NEW));
    CDocumentWindows* created = app.GetActiveDocument();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetTitle(), "Korvex1");
    EXPECT_EQ(created->GetDocument().GetModelList().GetCount(), 0);

    // Save of a model without a file asks for one; cancelling writes nothing.
    ui.AnswerFile(std::nullopt);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_SAVE));
    EXPECT_EQ(ui.FileRequests().back().fileName, "Korvex1.emu");
    EXPECT_TRUE(created->GetDocument().GetPathName().IsEmpty());

    // Close with unsaved changes asks; Cancel keeps the model open, No closes it unsaved.
    created->GetDocument().SetModifiedFlag();
    ui.AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_CLOSE));
    EXPECT_EQ(app.GetDocuments().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().back().text, "是否保存对 Korvex1 的更改?");
    // Yes leads on to the file picker because the model still has no file after the cancelled
    // save. Two answers are therefore queued, and the model closes once the file is written.
    ui.AnswerMessageBox(IDYES);
    ui.AnswerFile(CString(scratch.file("new.emu").c_str()));
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_CLOSE));
    EXPECT_TRUE(app.GetDocuments().empty());
    EXPECT_TRUE(std::filesystem::exists(scratch.file("new.emu")));
}

// The command returns true both times, so the quit request is the thing to look at. Cancel holds
// it back; No lets the program end without saving.
TEST_F(RunCommandsTest, ExitOffersUnsavedChangesFirst) {
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_NEW));
    app.GetActiveDocument()->GetDocument().SetModifiedFlag();
    ui.AnswerMessageBox(IDCANCEL);
    ASSERT_TRUE(Commands().Execute(ID_APP_EXIT));
    EXPECT_FALSE(ui.QuitRequested());
    ui.AnswerMessageBox(IDNO);
    ASSERT_TRUE(Commands().Execute(ID_APP_EXIT));
    EXPECT_TRUE(ui.QuitRequested());
}

TEST_F(RunCommandsTest, TheParameterExportWritesTheModelsPropFile) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    CDocumentWindows* windows = OpenFromMenu(ExamplePath());
    ASSERT_NE(windows, nullptr);
    ui.AnswerFile(CString("out_Prop.txt"));
    ASSERT_TRUE(Commands().Execute(Doc::ID_EXPORT_PARAMETERS));
    // The suggested name is the model's file name without its extension, followed by _Prop.txt.
    // The answer differs from it, so the file read below is the one that was chosen.
    EXPECT_EQ(ui.FileRequests().back().fileName, "first-flow_Prop.txt");
    const std::string text = ReadBytes("out_Prop.txt");
    EXPECT_NE(text.find(", GLOBAL, Class_name, CGLConveyer"), std::string::npos);
}

}  // namespace
