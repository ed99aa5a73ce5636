// The application's About, help, manual and print set-up commands, and the plug-in library
// chooser.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestFrameHost.h"
#include "app/AboutDlg.h"
#include "app/AvailableDllDevicesDialog.h"
#include "app/KorvexApp.h"
#include "app/KorvexPageSetupDlg.h"
#include "app/MainFrame.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "comm/DevicePluginLibrary.h"
#include "common/ScratchDir.h"
#include "fw/Path.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// A headless host that records shell opens and answers page set-ups from a queue: each answer
// either refuses the printer the dialog starts from (an error) or loads it, and then the dialog
// picks the chosen printer with its printer button (when one is named) and is confirmed or
// cancelled.
class ShellUiHost : public CHeadlessUiHost {
public:
    struct PageSetupAnswer {
        int result;
        UINT error;
        CString chosenPrinter;
    };
    bool ShellOpen(const char* path) override {
        opened.push_back(path);
        return true;
    }
    int LoadPrinter(PageSetupRequest& request) override {
        shownWith.push_back(request.deviceName);
        if (pageSetupAnswers.empty()) return IDCANCEL;
        PageSetupAnswer a = pageSetupAnswers.front();
        pageSetupAnswers.pop_front();
        request.error = a.error;
        if (a.error) return IDCANCEL;
        request.papers = {{"Letter", 8500, 11000}};
        request.paper = 0;
        ScriptModal([a](CDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), 385u);
            if (!a.chosenPrinter.IsEmpty()) d.UserClick(CKorvexPageSetupDlg::IDC_PRINTER_BUTTON);
            d.UserClick(a.result);
        });
        if (!a.chosenPrinter.IsEmpty()) m_chosen = a.chosenPrinter;
        return IDOK;
    }
    bool PickPrinter(PageSetupRequest& request) override {
        request.deviceName = m_chosen;
        request.deviceMode = {1, 2, 3};
        return true;
    }
    std::vector<CString> opened;
    std::vector<CString> shownWith;
    std::deque<PageSetupAnswer> pageSetupAnswers;

private:
    CString m_chosen;
};

class AppCommandsTest : public ::testing::Test {
protected:
    AppCommandsTest() : scope(ui) {}
    void Start() { ASSERT_TRUE(app.InitInstance(host, {})); }
    const CCommandTable& Commands() { return app.GetMainFrame()->GetModel().commands; }
    void OpenModel() { ASSERT_NE(app.AddDocument(std::make_unique<CKorvexDoc>(), "m.emu"), nullptr); }
    PageSetupRequest StoredPrinter(const char* name) {
        PageSetupRequest p;
        p.deviceName = name;
        p.deviceMode = {9};
        return p;
    }

    ScratchDir scratch;
    ShellUiHost ui;
    ScopedUiHost scope;
    TestFrameHost host;
    CKorvexApp app;
};

// The program starts into its main window alone: no other window (once an empty start-up
// picture) opens beside it.
TEST_F(AppCommandsTest, StartingOpensTheMainWindowAlone) {
    Start();
    EXPECT_TRUE(ui.OpenDialogs().empty());
    EXPECT_TRUE(ui.OpenSheets().empty());
}

TEST_F(AppCommandsTest, ALogThatCannotBeOpenedSaysSoInAMessageBoxAlsoFromAnotherThread) {
    Start();
    { CEventLog log("missing", "x", 7); }
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "不能打开日志文件(missing/x.LOG)。");
    EXPECT_EQ(ui.MessageBoxes()[0].type, UINT(MB_OK));
    // A communication thread's log: the box waits for the user-interface thread.
    std::thread([] { CEventLog log("missing", "y", 7); }).join();
    EXPECT_EQ(ui.MessageBoxes().size(), 1u);
    ui.RunPosted();
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[1].text, "不能打开日志文件(missing/y.LOG)。");
    // Once the program has ended no box is shown.
    app.ExitInstance();
    { CEventLog log("missing", "z", 7); }
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
}

TEST_F(AppCommandsTest, MissingHelpAndManualFilesAreNamed) {
    Start();
    CString exeFolder = fw::GetPathFolder(fw::GetExecutablePath());
    const CString help = fw::JoinPath(exeFolder, "HELP/KORVEX_HELP.HLP");
    ASSERT_FALSE(fw::FileExists(help));
    // A missing help file is named in a message box; the shell is not asked.
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_HELP_FINDER));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_NE(ui.MessageBoxes()[0].text.Find(help.c_str()), -1) << ui.MessageBoxes()[0].text.c_str();
    // So is a missing manual (the shell would open nothing and say nothing either).
    const CString manual = fw::JoinPath(exeFolder, "HELP/online-manual/vemo_manual_top.htm");
    ASSERT_FALSE(fw::FileExists(manual));
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_ONLINE_MANUAL));
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_NE(ui.MessageBoxes()[1].text.Find(manual.c_str()), -1) << ui.MessageBoxes()[1].text.c_str();
    EXPECT_TRUE(ui.opened.empty());
    // Both sit in the menus.
    bool inHelpMenu = false;
    for (const MenuItem& popup : app.GetMainFrame()->GetModel().menu.Popups())
        for (const MenuItem& item : popup.items) inHelpMenu |= item.id == CKorvexApp::ID_ONLINE_MANUAL;
    EXPECT_TRUE(inHelpMenu);
}

// The Window menu lists every open model window, the eleventh too, the active one checked; a
// chosen entry activates its window.
TEST_F(AppCommandsTest, TheWindowMenuListsEveryOpenModel) {
    Start();
    for (int i = 0; i < 11; ++i) OpenModel();
    const UINT first = CMainFrame::AFX_IDM_FIRST_MDICHILD;
    std::vector<CString> listed;
    for (UINT id = first; id < first + CMainFrame::kWindowListCount; ++id) {
        const CCmdUI ui = Commands().Update(id);
        if (!ui.m_bVisible) continue;
        listed.push_back(ui.m_strText);
        const bool active = app.GetMainFrame()->GetChildren()[id - first].get() == app.GetMainFrame()->MDIGetActive();
        EXPECT_EQ(ui.m_nCheck, active ? 1 : 0) << ui.m_strText.c_str();
    }
    ASSERT_EQ(listed.size(), 11u);
    EXPECT_EQ(listed[0].Left(3), "&1 ");
    EXPECT_EQ(listed[10].Left(3), "11 ");
    // Every entry sits in the Window menu.
    int inMenu = 0;
    for (const MenuItem& popup : app.GetMainFrame()->GetModel().menu.Popups())
        for (const MenuItem& item : popup.items) inMenu += item.id >= first && item.id < first + 11 ? 1 : 0;
    EXPECT_EQ(inMenu, 11);
    ASSERT_TRUE(Commands().Execute(first + 2));
    EXPECT_EQ(app.GetMainFrame()->MDIGetActive(), app.GetMainFrame()->GetChildren()[2].get());
    EXPECT_EQ(Commands().Update(first + 2).m_nCheck, 1);
}

TEST_F(AppCommandsTest, AboutShowsDialog100Modally) {
    Start();
    UINT shown = 0;
    ui.ScriptModal([&](CDialog& d) {
        shown = d.GetTemplateId();
        EXPECT_TRUE(d.IsModal());
        d.EndDialog(IDOK);
    });
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_APP_ABOUT));
    EXPECT_EQ(shown, 100u);
}

TEST_F(AppCommandsTest, PrintSetupAndPreviewNeedAnActiveView) {
    Start();
    EXPECT_FALSE(Commands().Update(CKorvexApp::ID_FILE_PRINT_SETUP).m_bEnabled);
    EXPECT_FALSE(Commands().Update(CKorvexApp::ID_FILE_PRINT_PREVIEW).m_bEnabled);
    EXPECT_FALSE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_PREVIEW));
    app.OnFilePrintSetup();
    EXPECT_TRUE(ui.shownWith.empty());
    OpenModel();
    EXPECT_TRUE(Commands().Update(CKorvexApp::ID_FILE_PRINT_SETUP).m_bEnabled);
    EXPECT_TRUE(Commands().Update(CKorvexApp::ID_FILE_PRINT_PREVIEW).m_bEnabled);
}

TEST_F(AppCommandsTest, PrintCommandSitsInTheFileMenuAndPrintsTheActiveView) {
    Start();
    EXPECT_FALSE(Commands().Update(CKorvexApp::ID_FILE_PRINT).m_bEnabled);
    bool inMenu = false;
    for (const MenuItem& popup : app.GetMainFrame()->GetModel().menu.Popups())
        for (const MenuItem& item : popup.items) inMenu |= item.id == CKorvexApp::ID_FILE_PRINT;
    EXPECT_TRUE(inMenu);
    OpenModel();
    ASSERT_TRUE(Commands().Update(CKorvexApp::ID_FILE_PRINT).m_bEnabled);
    // The print dialog is cancelled: the job is asked for and nothing is printed.
    ui.AnswerPrint(false);
    ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT));
    EXPECT_TRUE(ui.PrintedImages().empty());
    bool asked = false;
    for (const CString& line : ui.Log()) asked |= line.Find("Print \"") == 0 && line.Find("cancelled") > 0;
    EXPECT_TRUE(asked);
}

TEST_F(AppCommandsTest, PrintSetupKeepsTheChoiceAndDropsAStoredOneThatNoLongerFits) {
    using A = ShellUiHost::PageSetupAnswer;
    struct Case {
        const char* name;
        std::vector<A> answers;
        std::vector<CString> shownWith;  // the printer each showing started from
        CString printerAfter;
    };
    const Case cases[] = {
        {"confirmed", {{IDOK, 0, "Laser"}}, {"Old"}, "Laser"},
        {"cancelled", {{IDCANCEL, 0, ""}}, {"Old"}, "Old"},
        {"names and settings disagree",
         {{IDCANCEL, PageSetupRequest::PDERR_DNDMMISMATCH, ""}, {IDOK, 0, "Laser"}}, {"Old", ""}, "Laser"},
        {"printer gone, then cancelled",
         {{IDCANCEL, PageSetupRequest::PDERR_PRINTERNOTFOUND, ""}, {IDCANCEL, 0, ""}}, {"Old", ""}, ""},
        {"another default printer",
         {{IDCANCEL, PageSetupRequest::PDERR_DEFAULTDIFFERENT, ""}, {IDOK, 0, "Ink"}}, {"Old", ""}, "Ink"},
        // With no printer at all the failure repeats: shown twice, not forever.
        {"no printer at all",
         {{IDCANCEL, PageSetupRequest::PDERR_PRINTERNOTFOUND, ""},
          {IDCANCEL, PageSetupRequest::PDERR_PRINTERNOTFOUND, ""},
          {IDOK, 0, "never"}},
         {"Old", ""}, ""},
        // Another failure ends it and leaves the stored choice alone.
        {"other failure", {{IDCANCEL, 0x1005, ""}}, {"Old"}, "Old"},
    };
    Start();
    OpenModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.SetPrinterSettings(StoredPrinter("Old"));
        ui.shownWith.clear();
        ui.pageSetupAnswers.assign(c.answers.begin(), c.answers.end());
        ASSERT_TRUE(Commands().Execute(CKorvexApp::ID_FILE_PRINT_SETUP));
        EXPECT_EQ(ui.shownWith, c.shownWith);
        EXPECT_EQ(app.GetPrinterSettings().deviceName, c.printerAfter);
        EXPECT_EQ(app.GetPrinterSettings().error, 0u);
    }
}

// ---- The plug-in library chooser -------------------------------------------------------------------

class DllChooserTest : public ::testing::Test {
protected:
    DllChooserTest() : scope(ui) {}
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
};

TEST_F(DllChooserTest, OkGivesTheSelectedClassOrNoneAndCancelLeavesUnknown) {
    struct Case {
        int select;  // -1: no line selected
        bool ok;
        const char* result;
    };
    for (const Case& c : {Case{1, true, "Crane"}, Case{-1, true, "NONE"}, Case{0, false, "UNKNOWN"}}) {
        AvailableDllDevicesDialog dlg;
        dlg.SetClassNameSource([] { return std::vector<CString>{"Sorter", "Crane"}; });
        EXPECT_EQ(dlg.GetResult(), "UNKNOWN");
        ui.ScriptModal([&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Available DLL Based Devices");
            ASSERT_EQ(d.GetItemCount(AvailableDllDevicesDialog::IDC_DLL_LIST), 2);
            EXPECT_EQ(d.GetItemText(AvailableDllDevicesDialog::IDC_DLL_LIST, 1), "Crane");
            d.SetCurSel(AvailableDllDevicesDialog::IDC_DLL_LIST, c.select);
            d.UserClick(c.ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.ok ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.GetResult(), c.result);
        EXPECT_EQ(dlg.GetTemplateId(), 150u);
    }
}

TEST_F(DllChooserTest, LibrariesWithoutThePluginExportListNothing) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    namespace fs = std::filesystem;
    fs::create_directory("plugins");
    AvailableDllDevicesDialog empty("plugins");
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetItemCount(AvailableDllDevicesDialog::IDC_DLL_LIST), 0);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_EQ(empty.GetResult(), "NONE");

    // A file that only bears the name, and a real library that makes no plug-in.
    std::ofstream("plugins/broken.so") << "not a library";
    const char* system[] = {"/lib/x86_64-linux-gnu/libm.so.6", "/usr/lib/x86_64-linux-gnu/libm.so.6", "/lib64/libm.so.6"};
    for (const char* lib : system)
        if (fs::exists(lib)) {
            fs::copy_file(lib, "plugins/MATH.SO");
            break;
        }
    EXPECT_GE(CDevicePluginLibrary::ListLibraries("plugins").size(), 1u);
    EXPECT_TRUE(ListDevicePluginClassNames("plugins").empty());
}

TEST_F(DllChooserTest, LibrariesOfTheCurrentFolderAreNamedWithTheirFolder) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    // A bare name would be looked up on the loader's search path, not in this folder.
    std::ofstream("libm.so") << "not a library";
    EXPECT_EQ(CDevicePluginLibrary::ListLibraries(""), std::vector<CString>{CString("./libm.so")});
    EXPECT_TRUE(ListDevicePluginClassNames("").empty());
}

}  // namespace
