/*
 * Drives the log options dialog with a headless host that plays the user, and checks what reaches
 * the CLogOutputSettings object given to the dialog. Folder answers and the modal script are
 * queued before DoModal, because they are used up while it runs. OK writes the dialog's state to
 * the settings and Cancel leaves them as they were. The last test comes from the other side:
 * resolving an unusable log folder opens the same dialog through the prompts object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/LogOptionsDlg.h"
#include "core/log/LogOutputSettings.h"
#include "app/UiLogFolderPrompts.h"
#include "common/ScratchDir.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/StringTable.h"

namespace {

using D = CLogOptionsDlg;

class LogOptionsDlgTest : public ::testing::Test {
protected:
    // Copies the list into a vector so that content and order can be compared in one expectation.
    std::vector<CString> Patterns() const {
        std::vector<CString> out;
        for (const CString& p : settings.m_listPatterns) out.push_back(p);
        return out;
    }
    CHeadlessUiHost host;
    // Built from host, so it must stay declared after it and is destroyed before it.
    ScopedUiHost scope{host};
    CLogOutputSettings settings;
};

TEST_F(LogOptionsDlgTest, ShowsTheSettingsAndOkWritesThemBack) {
    settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_MODEL;
    settings.m_strNewOrProtectedLogFolder = "/data/protected/";
    settings.m_byLogDeviceData = 0;
    // The answers are used in the order they are queued: the first browse gets this folder, the
    // second gets none.
    host.AnswerFolder(CString("/data/logs"));
    host.AnswerFolder(std::nullopt);  // the second browse is cancelled
    D dlg(settings);
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "日志输出设置");
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_FOLDER_MODEL), 1);
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PROTECTED_FOLDER), "/data/protected/");
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_LOG_DEVICE_DATA), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_LOG_MAN_CMD), 1);
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_PATTERNS));  // the filter is off
        EXPECT_FALSE(d.UserSetText(D::IDC_SPECIFIED_FOLDER, "/typed"));  // chosen only by browsing
        // The folder choices form one group although edits and buttons stand between them.
        d.UserClick(D::IDC_FOLDER_SPECIFIED);
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_FOLDER_MODEL), 0);
        d.UserClick(D::IDC_BROWSE_SPECIFIED);
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SPECIFIED_FOLDER), "/data/logs");
        d.UserClick(D::IDC_BROWSE_PROTECTED);
        // A cancelled browse keeps the path that was there.
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PROTECTED_FOLDER), "/data/protected/");
        // Each click flips a box: device data goes from 0 to 1, the other two end at 0, and the
        // add-element flag, never clicked, stays 1.
        d.UserClick(D::IDC_SIMULATION_LOG);
        d.UserClick(D::IDC_LOG_DEVICE_DATA);
        d.UserClick(D::IDC_LOG_OTHER_EVENTS);
        d.UserClick(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(settings.m_nLogFolderChoice, CLogOutputSettings::LOG_FOLDER_SPECIFIED);
    EXPECT_EQ(settings.m_strSpecifiedLogFolder, "/data/logs");
    EXPECT_EQ(settings.m_strNewOrProtectedLogFolder, "/data/protected/");
    EXPECT_EQ(settings.m_bySimulationLog, 0);
    EXPECT_EQ(settings.m_byLogDeviceData, 1);
    EXPECT_EQ(settings.m_byLogOtherEvents, 0);
    EXPECT_EQ(settings.m_byLogAddElement, 1);
    // Both browsers carry the title of the string table.
    int titled = 0;
    // Find gives -1 when the title is absent, so each matching log line adds one; the cancelled
    // browser counts as well.
    for (const CString& line : host.Log()) titled += line.Find(LoadUiString(D::IDS_BROWSE_TITLE)) >= 0;
    EXPECT_EQ(titled, 2);
}

TEST_F(LogOptionsDlgTest, CancelLeavesTheSettings) {
    // A real folder is answered so that the dialog holds a changed path when it is cancelled.
    host.AnswerFolder(CString("/elsewhere"));
    D dlg(settings);
    host.ScriptModal([](CDialog& d) {
        d.UserClick(D::IDC_FOLDER_SPECIFIED);
        d.UserClick(D::IDC_BROWSE_SPECIFIED);
        d.UserClick(D::IDC_PATTERN_FILTER);
        d.UserClick(IDCANCEL);
    });
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(settings.m_nLogFolderChoice, CLogOutputSettings::LOG_FOLDER_EXECUTABLE);
    EXPECT_TRUE(settings.m_strSpecifiedLogFolder.IsEmpty());
    EXPECT_EQ(settings.m_byPatternFilter, 0);
}

TEST_F(LogOptionsDlgTest, PatternBoxKeepsTheEightLatestPatterns) {
    D dlg(settings);
    host.ScriptModal([&dlg](CDialog& d) {
        // Switching the filter on enables the mode and the box and selects the top entry.
        d.UserClick(D::IDC_PATTERN_FILTER);
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_OUTPUT_ON_MISMATCH));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_PATTERNS));
        // Nine patterns for a box that holds eight: each one goes to the top and the last place
        // falls off.
        for (int i = 1; i <= 9; ++i) {
            d.UserSetText(D::IDC_PATTERNS, FormatString("P%d", i));
            // Setting the text only types it; leaving the box is what takes it into the list, so
            // the handler is called by hand.
            dlg.OnPatternBoxLeft();
        }
        // Inside the script a failed ASSERT leaves only the lambda, not the whole test.
        ASSERT_EQ(d.GetItemCount(D::IDC_PATTERNS), 8);
        EXPECT_EQ(d.GetItemText(D::IDC_PATTERNS, 0), "P9");
        EXPECT_EQ(d.GetItemText(D::IDC_PATTERNS, 7), "P2");  // P1, the oldest, went

        // A picked entry moves to the top when the box is left (here: by input elsewhere).
        d.UserSelect(D::IDC_PATTERNS, 3);  // "P6"
        d.UserClick(D::IDC_OUTPUT_ON_MISMATCH);
        EXPECT_EQ(d.GetItemText(D::IDC_PATTERNS, 0), "P6");
        EXPECT_EQ(d.GetCurSel(D::IDC_PATTERNS), 0);

        // Emptying the text deletes the current entry.
        d.UserSelect(D::IDC_PATTERNS, 2);  // "P8"
        dlg.OnPatternBoxLeft();            // moves it to the top
        d.UserSetText(D::IDC_PATTERNS, "");
        // The entry emptied is the one just moved to the top, so P8 goes and seven remain.
        dlg.OnPatternBoxLeft();
        EXPECT_EQ(d.GetItemCount(D::IDC_PATTERNS), 7);
        EXPECT_EQ(d.FindItemExact(D::IDC_PATTERNS, "P8"), -1);

        // A text typed just before OK is taken too.
        d.UserSetText(D::IDC_PATTERNS, "^CV.*");
        d.UserClick(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(settings.m_byPatternFilter, 1);
    EXPECT_EQ(settings.m_byPatternMode, CLogOutputSettings::PATTERN_OUTPUT_ON_MISMATCH);
    // P8 is gone and the text typed before OK stands on top, which makes eight again without
    // dropping P2.
    EXPECT_EQ(Patterns(), (std::vector<CString>{"^CV.*", "P6", "P9", "P7", "P5", "P4", "P3", "P2"}));

    // Reopened: the list is shown, the filter on with the top entry; switching it off clears the
    // selection and disables the box.
    D again(settings);
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_PATTERNS), "^CV.*");
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_OUTPUT_ON_MISMATCH), 1);
        d.UserClick(D::IDC_PATTERN_FILTER);
        EXPECT_EQ(d.GetCurSel(D::IDC_PATTERNS), -1);
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_PATTERNS));
        d.UserClick(IDOK);
    });
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(settings.m_byPatternFilter, 0);
    // Switching the filter off keeps the stored patterns; only the flag changes.
    EXPECT_EQ(settings.m_listPatterns.GetCount(), 8);
}

TEST_F(LogOptionsDlgTest, UnwritableLogFolderOpensTheOptionsThroughTheHost) {
    ScratchDir scratch;
    // The folder to be chosen must exist, or it could not serve as the replacement.
    std::filesystem::create_directories(scratch.path() / "logs");
    settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
    settings.m_strSpecifiedLogFolder = "missing/folder";
    host.AnswerFolder(CString((scratch.path() / "logs").string()));
    host.ScriptModal([](CDialog& d) {
        // The template id proves that it was the options dialog that was opened.
        EXPECT_EQ(d.GetTemplateId(), UINT(D::IDD));
        d.UserClick(D::IDC_BROWSE_SPECIFIED);
        d.UserClick(IDOK);
    });
    CUiLogFolderPrompts prompts;
    // One call goes the whole way: the specified folder is refused, a message is shown, the dialog
    // opens, and the folder chosen there is returned.
    CString folder = settings.ResolveLogFolder("", prompts);
    EXPECT_EQ(folder, (scratch.path() / "logs").string().c_str());
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    // The message text takes the refused folder as its argument, not the new one.
    EXPECT_EQ(host.MessageBoxes()[0].text, FormatString(LoadUiString(12250), "missing/folder"));
}

}  // namespace
