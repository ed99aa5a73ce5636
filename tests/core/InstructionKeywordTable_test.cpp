/*
 * Checks the table that maps each script keyword to its ordered parameter names, and the way a
 * script line passes through it. A line is split at commas, its keyword looked up, and its
 * arguments paired with the names by position to fill a message; the same names then turn the
 * message back into a line. Most tests read the shared table, and the last one builds and frees a
 * map of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InstructionKeywordTable.h"
#include "text/TextTokens.h"
#include "core/Message.h"

namespace {

// Copies the names in order into plain strings, so that a test can compare whole lists and print
// them when they differ.
std::vector<std::string> Names(const CKeywordDefinition* entry) {
    std::vector<std::string> v;
    for (const CString& name : entry->m_listParameterNames) v.push_back(name.str());
    return v;
}

// A script line made into a message the way callers do it.
std::unique_ptr<CMessage> MessageFromLine(const CString& line) {
    // Null means that the line did not split or its keyword is unknown. The entry stays the
    // table's, while the message belongs to the caller. Filling has to succeed even when the line
    // has too few or too many arguments, as the tests below rely on.
    CString command;
    CStringArray arguments;
    if (!SplitCommandAndArguments(line, ",", command, arguments)) return nullptr;
    CKeywordDefinition* entry = LookupStringMap(CommandDefinitionTable(), command);
    if (!entry) return nullptr;
    auto message = std::make_unique<CMessage>();
    message->SetCommand(command);
    EXPECT_TRUE(FillMessageParameters(entry->m_listParameterNames, message.get(), arguments));
    return message;
}

} // namespace

TEST(InstructionKeywordTable, HoldsEveryKeywordWithItsParameterNames) {
    CKeywordMap& map = CommandDefinitionTable();
    // The exact count catches a lost keyword as well as two that fall on the same key. Adding a
    // keyword means changing this number here and in the last test.
    EXPECT_EQ(map.GetCount(), 566);
    // The samples include irregular entries that a rule would get wrong:
    // LOAD_LABELING_WITH_TIME_LOG has no time or log names, and one keyword contains the
    // mixed-case "Device".
    const struct {
        const char* keyword;
        std::vector<std::string> names;
    } samples[] = {
        {"POWER_ON", {"Device"}},
        {"GOTO", {"Device", "Reverse"}},
        {"LOAD_LABELING_WITH_TIME_LOG", {"Device", "Barcode", "Reverse"}},
        {"UNLOAD_SP_WITH_TIME_LOG", {"Device", "Reverse", "Time", "LogNum", "LogMes"}},
        {"DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG", {"Device", "Device2", "BoxID", "Time", "LogNum", "LogMes"}},
        {"PICKUP_THE_PRODUCTS_FROM_Device_WITH_TIME_LOG", {"Device", "ProductsCode", "NumberOfPicking", "HomeNumber"}},
        {"PICKUP_BY_SYOUHIN_CODE",
         {"Device", "PickingType", "FromPalletID", "DestDevice", "DestPalletBarCode", "SyouhinCode", "OuterCount",
          "BaraCount", "FromChildLevel", "ToChildLevel", "Reverse", "PickedOuterCount", "PickedBaraCount", "ReturnInfo"}},
        {"SET_DESTINATION_TO_PALLET", {"Floor"}},
        {"GET_DEVICE_NAME_IN_ORDER", {"Device", "Index", "Name", "Direction"}},
        {"IF", {}},
        {"ENDFOR", {}},
        {"RETURN_HOME_POS", {}},
        {"DO_NOT_HAVE_WORK_AT_PICKUP", {}},
    };
    for (const auto& s : samples) {
        const CKeywordDefinition* entry = LookupStringMap(map, s.keyword);
        ASSERT_NE(entry, nullptr) << s.keyword;
        EXPECT_EQ(entry->m_strKeyword, s.keyword);
        EXPECT_EQ(Names(entry), s.names) << s.keyword;
    }
    EXPECT_EQ(LookupStringMap(map, "goto"), nullptr);   // case counts
    EXPECT_EQ(LookupStringMap(map, "NO_SUCH_KEYWORD"), nullptr);
}

// The time-log forms of the keywords add Time, LogNum and LogMes to their base keyword's names,
// except for a known few.
TEST(InstructionKeywordTable, TimeLogFormsExtendTheirBaseKeywords) {
    CKeywordMap& map = CommandDefinitionTable();
    const std::string suffix = "_WITH_TIME_LOG";
    int following = 0;
    std::vector<std::string> others;
    CString keyword;
    CKeywordDefinition* entry = nullptr;
    // GetNextAssoc moves the position on and sets it to null after the last entry, so the loop has
    // no step of its own.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, keyword, entry);
        const std::string& k = keyword.str();
        // The length is tested first because the subtraction is unsigned: for "GOTO", 4 - 14 would
        // wrap to a huge offset and compare would throw.
        if (k.size() <= suffix.size() || k.compare(k.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const CKeywordDefinition* base = LookupStringMap(map, k.substr(0, k.size() - suffix.size()).c_str());
        // Without a base keyword the expected list is just the three added names, and the test
        // below files the keyword under the others.
        std::vector<std::string> expected;
        if (base) expected = Names(base);
        expected.insert(expected.end(), {"Time", "LogNum", "LogMes"});
        if (base && Names(entry) == expected)
            ++following;
        else
            others.push_back(k);
    }
    // 51 + 13 makes 64 keywords with the suffix. A new one raises one of the two numbers,
    // depending on whether its names follow its base.
    EXPECT_EQ(following, 51);
    EXPECT_EQ(others.size(), 13u);
}

TEST(InstructionKeywordTable, LineToMessageAndBack) {
    auto message = MessageFromLine("GOTO,CONVEYER_1,1");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetCommand(), "GOTO");
    EXPECT_EQ(message->GetString("Device"), "CONVEYER_1");
    EXPECT_EQ(message->GetString("Reverse"), "1");
    // The old text shows that formatting replaces the string and does not append to it.
    CString line = "stale";
    LookupByObjectKey(CommandDefinitionTable(), line, message.get());
    EXPECT_EQ(line, "GOTO,CONVEYER_1,1");

    // An extra argument is dropped; a missing one leaves its name unset.
    message = MessageFromLine(" GOTO , CONVEYER_1 , 1 , EXTRA");
    ASSERT_NE(message, nullptr);
    LookupByObjectKey(CommandDefinitionTable(), line, message.get());
    EXPECT_EQ(line, "GOTO,CONVEYER_1,1");
    message = MessageFromLine("GOTO,CONVEYER_1");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetString("Reverse"), "");
    LookupByObjectKey(CommandDefinitionTable(), line, message.get());
    // The unset parameter keeps its comma, so a later reader still finds the values at their
    // positions.
    EXPECT_EQ(line, "GOTO,CONVEYER_1,");

    // A keyword without parameters formats as the bare keyword and stores no argument.
    for (const char* text : {"IF", "ELSE_IF,X", "RETURN_HOME_POS,CONVEYER_1"}) {
        message = MessageFromLine(text);
        ASSERT_NE(message, nullptr) << text;
        EXPECT_EQ(message->GetString("none"), "") << text;
        LookupByObjectKey(CommandDefinitionTable(), line, message.get());
        EXPECT_EQ(line, message->GetCommand()) << text;
    }

    EXPECT_EQ(MessageFromLine("NO_SUCH_KEYWORD,A"), nullptr);
    CMessage unknown;
    unknown.SetCommand("NO_SUCH_KEYWORD");
    // An unknown keyword empties the output, so the caller never sees the previous line again.
    line = "stale";
    LookupByObjectKey(CommandDefinitionTable(), line, &unknown);
    EXPECT_EQ(line, "");
}

TEST(InstructionKeywordTable, BuildAndFreeAMapOfItsOwn) {
    // The 10 is no limit on the entries: the map takes all 566.
    CKeywordMap map(10);
    BuildKeywordMap(map);
    EXPECT_EQ(map.GetCount(), 566);
    BuildKeywordMap(map);   // building again replaces the entries
    EXPECT_EQ(map.GetCount(), 566);
    // The values are pointers to the entries, so freeing must also empty the map or later lookups
    // would return dangling ones.
    FreeKeywordMap(map);
    EXPECT_EQ(map.GetCount(), 0);
}
