/*
 * Checks which events the log settings let through and which folder the log files go to.
 * IsEventLogged applies the kind switches first and the pattern filter after them.
 * ResolveLogFolder tries the chosen folder and, when the user has to decide, shows a message and
 * the options dialog until a folder works or the per-user one is taken. ScriptedPrompts plays the
 * user there, and LogFolderTest points the working directory and XDG_DATA_HOME into a scratch
 * directory, so relative and per-user folders both land inside it. The pattern matcher and the
 * recent-pattern list are tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/EventLog.h"
#include "core/log/LogFolderPrompts.h"
#include "core/log/LogOutputSettings.h"
#include "app/LogPatternHistory.h"
#include "core/ElementUtil.h"
#include "common/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Answers the log options with a script of edits; an empty script answers Cancel.
class ScriptedPrompts : public LogFolderPrompts {
public:
    void ShowMessage(const CString& text) override { messages.push_back(text.str()); }
    bool EditLogOptions(CLogOutputSettings& settings) override {
        ++dialogs;
        if (edits.empty()) return false;
        // Copied out before the erase, because a reference to the front would afterwards mean the
        // next edit or nothing at all.
        std::function<void(CLogOutputSettings&)> edit = edits.front();
        edits.erase(edits.begin());
        edit(settings);
        return true;
    }
    std::vector<std::function<void(CLogOutputSettings&)>> edits;
    std::vector<std::string> messages;
    int dialogs = 0;
};

// A scratch directory whose per-user data folder lies inside it.
class LogFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Kept apart from the value because TearDown must tell an unset variable from an empty
        // one.
        m_hadXdg = old != nullptr;
        if (old) m_oldXdg = old;
        setenv("XDG_DATA_HOME", (m_dir.path() / "user").c_str(), 1);
        // The folders named without a path are counted from the scratch folder, made current.
        fs::current_path(m_dir.path());
        fs::create_directories("good");
    }
    void TearDown() override {
        if (m_hadXdg) setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
    // The per-user folder below the XDG_DATA_HOME that SetUp sets. SetUp does not create it, so
    // finding it after a call proves that ResolveLogFolder made it.
    std::string Fallback() const { return (m_dir.path() / "user/korvex/Log").string(); }

    ScratchDir m_dir;
    bool m_hadXdg = false;
    std::string m_oldXdg;
    CLogOutputSettings m_settings;
    ScriptedPrompts m_prompts;
};

} // namespace

TEST(LogOutputSettings, StartUpValues) {
    CLogOutputSettings s;
    EXPECT_EQ(s.m_nLogFolderChoice, 0);
    EXPECT_TRUE(s.m_strExecutableLogFolder.IsEmpty());
    EXPECT_TRUE(s.m_bySimulationLog && s.m_byLogManCmd && s.m_byLogDeviceData && s.m_byLogAddElement &&
                s.m_byLogDeleteElement && s.m_byLogOtherEvents);
    EXPECT_FALSE(s.m_byPatternFilter);
    EXPECT_EQ(s.m_byPatternMode, 0);
    EXPECT_TRUE(s.m_listPatterns.IsEmpty());
}

TEST(LogOutputSettings, EachSwitchGovernsItsKinds) {
    struct Case { BYTE CLogOutputSettings::*flag; std::vector<int> kinds; };
    const Case cases[] = {
        {&CLogOutputSettings::m_byLogManCmd, {EVENT_MAN_CMD}},
        {&CLogOutputSettings::m_byLogDeviceData, {EVENT_DEVICE_DATA}},
        {&CLogOutputSettings::m_byLogAddElement, {EVENT_ADD_ELEMENT}},
        {&CLogOutputSettings::m_byLogDeleteElement, {EVENT_DELETE_ELEMENT}},
        {&CLogOutputSettings::m_byLogOtherEvents, {EVENT_CREATE, EVENT_ARRIVE, EVENT_SYSTEM_MSG, EVENT_DEVICE_STOP, 99}},
    };
    // Has to hold each kind named in the table, since the inner loop checks only these: 5 rows by
    // 9 kinds give 45 answers.
    const int allKinds[] = {EVENT_CREATE, EVENT_ARRIVE, EVENT_ADD_ELEMENT, EVENT_DELETE_ELEMENT, EVENT_MAN_CMD,
                            EVENT_SYSTEM_MSG, EVENT_DEVICE_DATA, EVENT_DEVICE_STOP, 99};
    for (const Case& c : cases) {
        CLogOutputSettings s;
        // The settings are fresh for each row, so exactly one switch is off, and the pattern
        // filter is off by default, so source and text do not matter.
        s.*c.flag = 0;
        for (int kind : allKinds) {
            bool governed = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(bool(s.IsEventLogged(kind, "SRC", "text")), !governed) << kind;
        }
    }
}

TEST(LogOutputSettings, PatternFilterModes) {
    CLogOutputSettings s;
    s.m_byPatternFilter = 1;
    EXPECT_FALSE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));   // empty list

    // Mode 0 logs an event when the pattern is found. The event text has only a small "arrived",
    // so the capitals are found in the kind's name, which is part of the searched line.
    s.m_listPatterns.AddTail("ARRIVE");
    EXPECT_TRUE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));
    EXPECT_FALSE(s.IsEventLogged(EVENT_SYSTEM_MSG, "CONVEYER_1", "x"));
    s.m_byPatternMode = 1;
    EXPECT_FALSE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));
    EXPECT_TRUE(s.IsEventLogged(EVENT_SYSTEM_MSG, "CONVEYER_1", "x"));

    // Mode 1 with two patterns: one pattern failing is enough.
    s.m_listPatterns.AddTail("CRANE");
    EXPECT_TRUE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));
    s.m_listPatterns.RemoveAll();
    // The anchors show how the searched line is built: it starts with kind, comma and source, and
    // ends with the event text.
    s.m_listPatterns.AddTail("^ARRIVE,CONVEYER_");
    s.m_listPatterns.AddTail("here\\.$");
    EXPECT_FALSE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));   // both match
    EXPECT_TRUE(s.IsEventLogged(EVENT_ARRIVE, "CRANE_1", "P arrived at here."));

    // The kind switch comes first: a matching event of a switched-off kind stays out.
    s.m_byPatternMode = 0;
    // Both patterns match and mode 0 would log the event, so the switch alone keeps it out; in
    // mode 1 the two matches would have refused it anyway.
    s.m_byLogOtherEvents = 0;
    EXPECT_FALSE(s.IsEventLogged(EVENT_ARRIVE, "CONVEYER_1", "P arrived at here."));
}

// A malformed pattern gives 0 like a plain mismatch, with no exception reaching the caller. A
// match of zero characters does not count, or x* would match every name.
TEST(NamePattern, PlainRegularAndDoubleBytePatterns) {
    EXPECT_EQ(MatchNamePattern("CONVEYER_00012", "CONVEYER_.*"), 1);
    EXPECT_EQ(MatchNamePattern("CONVEYER_00012", "CRANE"), 0);
    EXPECT_EQ(MatchNamePattern("输送机1", "输送机1"), 1);
    EXPECT_EQ(MatchNamePattern("输送机12", "输送机1"), 0);      // no part match for double-byte patterns
    EXPECT_EQ(MatchNamePattern("abc", "x*"), 0);               // only an empty match
    EXPECT_EQ(MatchNamePattern("abc", "(b"), 0);               // malformed
}

TEST(LogPatternHistory, KeepsEightRecentPatternsWithoutDuplicates) {
    CLogPatternHistory h;
    for (int i = 1; i <= 9; ++i) h.Commit(FormatString("P%d", i));
    ASSERT_EQ(h.GetPatterns().GetSize(), 8);
    EXPECT_EQ(h.GetPatterns().GetAt(0), "P9");
    EXPECT_EQ(h.GetPatterns().GetAt(7), "P2");                 // P1, the oldest, went

    h.Commit("P5");                                            // moves to the top
    EXPECT_EQ(h.GetPatterns().GetSize(), 8);
    EXPECT_EQ(h.GetPatterns().GetAt(0), "P5");
    EXPECT_EQ(h.GetPatterns().GetAt(1), "P9");

    // The list is now P5, P9, P8, P7, P6, P4, P3, P2, so index 2 is P8. The empty commit removes
    // it, P7 moves up to index 2, and the current entry steps back to 1.
    h.Select(2);
    h.Commit("");                                              // deletes the current entry P8
    EXPECT_EQ(h.GetPatterns().GetSize(), 7);
    EXPECT_EQ(h.GetPatterns().GetAt(2), "P7");
    EXPECT_EQ(h.GetCurrent(), 1);

    // Switching the filter off leaves no current entry, so the empty commit has nothing to delete;
    // switching it on selects the newest entry again.
    h.SetFilter(false);
    h.Commit("");                                              // no current entry: nothing
    EXPECT_EQ(h.GetPatterns().GetSize(), 7);
    h.SetFilter(true);
    EXPECT_EQ(h.GetCurrent(), 0);
}

TEST_F(LogFolderTest, AWritableFolderOfTheChoiceIsTakenAsItIs) {
    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
    m_settings.m_strSpecifiedLogFolder = "good";
    EXPECT_EQ(m_settings.ResolveLogFolder("", m_prompts), "good");
    EXPECT_TRUE(m_prompts.messages.empty());

    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_MODEL;
    fs::create_directories("models");
    // A model folder is the model's path up to and including the slash; a specified folder comes
    // back as typed.
    EXPECT_EQ(m_settings.ResolveLogFolder("models/plant.kvx", m_prompts), "models/");
    // A new model never uses a model folder: the new-or-protected folder it is.
    m_settings.m_strNewOrProtectedLogFolder = "good";
    EXPECT_EQ(m_settings.ResolveLogFolder("", m_prompts), "good");
    // A model folder that cannot be written sends the logs to the new-or-protected folder.
    EXPECT_EQ(m_settings.ResolveLogFolder("gone/plant.kvx", m_prompts), "good");
    EXPECT_EQ(m_prompts.dialogs, 0);
}

// Round one has neither a model path nor a protected folder, so "" is reported and the first edit
// sets "missing". Round two reports "missing", which is not created for the user, and the second
// edit switches to "good". Each message names the folder just tried, so the second proves that
// edited settings are used.
TEST_F(LogFolderTest, AnUnusableFolderIsReportedAndTheOptionsAreOfferedUntilOneWorks) {
    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_MODEL;     // protected folder empty
    m_prompts.edits.push_back([](CLogOutputSettings& s) { s.m_strNewOrProtectedLogFolder = "missing"; });
    m_prompts.edits.push_back([](CLogOutputSettings& s) {
        s.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
        s.m_strSpecifiedLogFolder = "good";
    });
    EXPECT_EQ(m_settings.ResolveLogFolder("", m_prompts), "good");
    EXPECT_EQ(m_prompts.dialogs, 2);
    ASSERT_EQ(m_prompts.messages.size(), 2u);
    EXPECT_EQ(m_prompts.messages[0], "\"\"不能保存或者不存在。\n请重新设定日志输出。");
    EXPECT_EQ(m_prompts.messages[1], "\"missing\"不能保存或者不存在。\n请重新设定日志输出。");
}

TEST_F(LogFolderTest, CancelEndsInTheWritablePerUserFolder) {
    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
    m_settings.m_strSpecifiedLogFolder = "missing";
    CString folder = m_settings.ResolveLogFolder("", m_prompts);
    EXPECT_EQ(folder, Fallback());
    EXPECT_TRUE(fs::is_directory(folder.str()));
    EXPECT_EQ(m_prompts.dialogs, 1);
    ASSERT_EQ(m_prompts.messages.size(), 2u);
    EXPECT_EQ(m_prompts.messages[1], "日志文件将保存在\"" + Fallback() + "\"。");
    EXPECT_EQ(m_settings.m_strSpecifiedLogFolder, "missing");     // the settings stay the user's
}

TEST_F(LogFolderTest, ConfirmingUnchangedSettingsDoesNotAskForEver) {
    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_SPECIFIED;
    m_settings.m_strSpecifiedLogFolder = "missing";
    // Five edits are ready but only one may be used: an OK that changes nothing must end in the
    // per-user folder, or a caller that keeps confirming would be asked again and again.
    for (int i = 0; i < 5; ++i) m_prompts.edits.push_back([](CLogOutputSettings&) {});   // a batch run's OK
    EXPECT_EQ(m_settings.ResolveLogFolder("", m_prompts), Fallback());
    EXPECT_EQ(m_prompts.dialogs, 1);

    // OK without a change still takes the folder when it has become writable meanwhile.
    ScriptedPrompts prompts;
    // This edit changes the disk and not the settings, so the folder has to be tried once more
    // after OK. It needs its own script, because four unused edits remain in m_prompts.
    prompts.edits.push_back([](CLogOutputSettings&) { fs::create_directories("missing"); });
    EXPECT_EQ(m_settings.ResolveLogFolder("", prompts), "missing");
}

TEST_F(LogFolderTest, TheApplicationsFolderIsMadeWheneverItIsMissingWithoutAsking) {
    m_settings.m_nLogFolderChoice = CLogOutputSettings::LOG_FOLDER_EXECUTABLE;
    // First computed on opening a model, and made then.
    EXPECT_EQ(m_settings.ResolveLogFolder("models/plant.kvx", m_prompts), Fallback());
    EXPECT_TRUE(fs::is_directory(Fallback()));
    // Removed since (or named by settings from another machine): made again, with no message.
    fs::remove_all(m_dir.path() / "user");
    EXPECT_EQ(m_settings.ResolveLogFolder("", m_prompts), Fallback());
    EXPECT_TRUE(fs::is_directory(Fallback()));
    // Neither elsewhere nor the Log folder in it exists, so the whole path must be created. This
    // choice makes its folder silently, whereas a missing specified folder is reported.
    m_settings.m_strExecutableLogFolder = "elsewhere/Log";
    EXPECT_EQ(m_settings.ResolveLogFolder("models/plant.kvx", m_prompts), "elsewhere/Log");
    EXPECT_TRUE(fs::is_directory("elsewhere/Log"));
    EXPECT_EQ(m_prompts.dialogs, 0);
    EXPECT_TRUE(m_prompts.messages.empty());
}
