/*
 * Checks the table that supplies the interface texts and the table that runs commands. The string
 * table is one shared instance that starts with the program's own texts; registered or added
 * entries go on top, and Reset returns it to the built-in ones. A command's text is looked up by
 * id and split into prompt and tip. The command table decides through its handler and update
 * function whether a command may run, and can ask another table first.
 */
#include <gtest/gtest.h>

#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"

namespace {

// The table is shared by the whole process, so it is reset before and after each test to keep
// texts from leaking between them.
class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { CStringTable::Instance().Reset(); }
    void TearDown() override { CStringTable::Instance().Reset(); }
};

TEST_F(StringTableTest, TextsByIdAndKeyWithFallback) {
    static const StringTableEntry entries[] = {
        {11448, "IDS_LENGTH", "长度"},
        {11575, "IDS_START", "开始"},
        {0, "IDS_ONLY_KEY", "key text"},
    };
    // The third entry has id 0 and is found by its key alone.
    CStringTable::Instance().Register(entries, 3);
    EXPECT_EQ(LoadUiString(11448), "长度");
    EXPECT_EQ(LoadUiString("IDS_START"), "开始");
    EXPECT_EQ(LoadUiString("IDS_ONLY_KEY"), "key text");
    EXPECT_EQ(LoadUiString(65501), "Error Loading String: 65501");
    // When both id and key are given, the error text names the key.
    EXPECT_EQ(LoadUiString(65501, "IDS_MISSING"), "Error Loading String: IDS_MISSING");
    EXPECT_EQ(LoadUiString("IDS_MISSING"), "Error Loading String: IDS_MISSING");
    CString out = "old";
    EXPECT_FALSE(LoadUiString(out, 65501));
    // A failed load empties the old contents instead of leaving them.
    EXPECT_TRUE(out.IsEmpty());
    // A later table replaces a text.
    CStringTable::Instance().Add(11448, "IDS_LENGTH", "Length");
    EXPECT_EQ(LoadUiString(11448), "Length");
}

TEST_F(StringTableTest, ProgramTextsArePresentWithoutRegistrationAndSurviveReset) {
    // No test registers these: the program's own table is there from start-up on.
    EXPECT_EQ(LoadUiString(114), "mm");
    EXPECT_EQ(LoadUiString(387), "时间");
    EXPECT_EQ(LoadUiString(12062), "宋体");
    EXPECT_EQ(LoadUiString(12253), "X轴");
    EXPECT_EQ(LoadUiString(12250), "\"%s\"不能保存或者不存在。\n请重新设定日志输出。");
    // A text replaced at run time comes back as built after a reset; added texts go.
    CStringTable::Instance().Add(12253, nullptr, "X");
    CStringTable::Instance().Add(65501, nullptr, "extra");
    EXPECT_EQ(LoadUiString(12253), "X");
    CStringTable::Instance().Reset();
    EXPECT_EQ(LoadUiString(12253), "X轴");
    EXPECT_EQ(LoadUiString(65501), "Error Loading String: 65501");
}

// A command's string is its status-bar prompt, a line break and its tool tip; either part may be
// missing.
TEST_F(StringTableTest, ACommandsStringSplitsIntoItsPromptAndItsTip) {
    static const StringTableEntry entries[] = {
        {65401, nullptr, "配置在传送带之间\n部件旋转"},
        {65402, nullptr, "只有提示"},
        {65403, nullptr, "\n只有提示的后半"},
        {65404, nullptr, "第一行\n第二行\n第三行"},
    };
    // Four shapes: both parts, prompt only, tip only, and more than one line break.
    CStringTable::Instance().Register(entries, 4);
    const struct {
        UINT id;
        const char* prompt;
        const char* tip;
    } cases[] = {
        {65401, "配置在传送带之间", "部件旋转"}, {65402, "只有提示", ""}, {65403, "", "只有提示的后半"},
        {65404, "第一行", "第二行\n第三行"},   {65405, "", ""},         {0, "", ""},
    };
    // The split is at the first line break, so the tip of 65404 keeps its own. An unregistered id,
    // like 0, gives empty strings and not the error text that LoadUiString returns.
    for (const auto& c : cases) {
        EXPECT_EQ(GetCommandPrompt(c.id), c.prompt) << c.id;
        EXPECT_EQ(GetCommandTip(c.id), c.tip) << c.id;
    }
}

TEST(CommandTable, HandlersUpdatesAndRouting) {
    int runs = 0;
    bool running = false;
    CCommandTable frame;
    // The handler flips the flag and the update function reads it, so check mark and text follow
    // the state each time Update is called.
    frame.Add(32772, "开始", [&] { ++runs; running = !running; },
              [&](CCmdUI& ui) { ui.SetCheck(running); ui.SetText(running ? "停止" : "开始"); });
    frame.Add(32773, "Reset", {});  // no handler: disabled
    frame.Add(32774, "Locked", [&] { ++runs; }, [](CCmdUI& ui) { ui.Enable(FALSE); });

    EXPECT_TRUE(frame.Execute(32772));
    // The first run has set the flag, so the command now shows its check mark and the text for
    // stopping.
    CCmdUI ui = frame.Update(32772);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);
    EXPECT_EQ(ui.m_strText, "停止");
    EXPECT_FALSE(frame.Update(32773).m_bEnabled);
    EXPECT_FALSE(frame.Execute(32773));
    // There is a handler, but Execute respects the update function's refusal and the count stays
    // at 1.
    EXPECT_FALSE(frame.Execute(32774));  // disabled commands do not run
    // An unknown id is reported as disabled.
    EXPECT_FALSE(frame.Update(99).m_bEnabled);
    EXPECT_EQ(runs, 1);

    // A document's table is asked first.
    int docRuns = 0;
    CCommandTable document;
    document.Add(32772, "doc start", [&] { ++docRuns; });
    // Both tables have 32772. The first one that has it runs it alone, so the frame's count stays
    // unchanged.
    frame.SetFirst(&document);
    frame.Execute(32772);
    EXPECT_EQ(docRuns, 1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
