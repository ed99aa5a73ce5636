// The comparisons and value operations that rule terms and expressions share, and the whole-text
// pattern match.
#include <gtest/gtest.h>

#include "core/MessageValue.h"
#include "logic/rules/RuleValues.h"

namespace {

TEST(RuleValues, TypedComparisonsFollowTheValueType) {
    struct Case {
        const char* op;
        const char* valueText;   // the message value's text
        int type;
        const char* termText;
        bool holds;
    };
    const Case cases[] = {
        {"==", "TRUE", 5, "true", false},  // neither truth value
        {"!=", "TRUE", 5, "true", true},
        {"==", "TRUE", 5, "TRUE", true},
        {"!=", "FALSE", 5, "FALSE", false},
        {"<", "TRUE", 5, "FALSE", false},  // only == and !=
        {">=", "12", 1, " 12abc", true},   // the number read up to the first other character
        {"<", "-3", 1, "x", true},         // no digits: 0
        {"==", "ab", 2, "ab", true},
        {"<", "ab", 2, "abc", true},
        {"<", "abc", 2, "abd", true},
        {">", "\xE9", 2, "z", true},       // bytes compare unsigned
        {"<=", "1.5", 3, "1.5", true},
        {">", "0.1", 4, "0.09999", true},
        {"==", "1", 0, "1", false},        // VARIABLE never compares
        {"~", "1", 1, "1", false},
    };
    for (const Case& c : cases) {
        CMessageValue value;
        value.SetString(c.valueText);
        EXPECT_EQ(CompareTypedValue(c.op, value, c.type, c.termText), c.holds)
            << c.valueText << " " << c.op << " " << c.termText << " type " << c.type;
    }
    EXPECT_TRUE(CompareText("<", "ab", "abc"));
    EXPECT_TRUE(CompareText("<", "abc", "abd"));
    EXPECT_FALSE(CompareText("<", "abd", "abc"));
}

TEST(RuleValues, OperationsWrapDivideSafelyAndKeepTheirTypes) {
    struct Case {
        const char* op;
        const char* start;
        int type;
        const char* operand;
        bool done;
        const char* text;
        const char* typeName;
    };
    const Case cases[] = {
        {"+=", "2147483647", 1, "1", true, "-2147483648", "INTEGER"},
        {"*=", "65536", 1, "65536", true, "0", "INTEGER"},
        {"/=", "7", 1, "0", true, "7", "INTEGER"},
        {"%=", "7", 1, "0", true, "7", "INTEGER"},
        {"%=", "7", 1, "3", true, "1", "INTEGER"},
        {"/=", "-2147483648", 1, "-1", true, "-2147483648", "INTEGER"},
        {"+=", "ab", 2, "cd", true, "abcd", "STRING"},
        {"-=", "ab", 2, "cd", false, "ab", "STRING"},
        {"%=", "1.5", 3, "2", false, "1.5", "STRING"},
        {"=", "FALSE", 5, "TRUE", true, "TRUE", "BOOL"},
        {"+=", "FALSE", 5, "TRUE", false, "FALSE", "STRING"},
        {"=", "1", 0, "2", false, "1", "STRING"},
    };
    for (const Case& c : cases) {
        CMessageValue value;
        value.SetString(c.start);
        EXPECT_EQ(ApplyTypedValueOperation(c.op, value, c.type, c.operand), c.done) << c.start << c.op << c.operand;
        EXPECT_EQ(value.GetText(), c.text) << c.start << c.op << c.operand;
        EXPECT_EQ(value.GetTypeName(), c.typeName) << c.start << c.op << c.operand;
    }
    // DOUBLE terms are worked in single precision and stored as FLOAT.
    CMessageValue value;
    value.SetDouble(1.0);
    EXPECT_TRUE(ApplyTypedValueOperation("+=", value, 4, "0.5"));
    EXPECT_EQ(value.GetTypeName(), "FLOAT");
    EXPECT_DOUBLE_EQ(value.GetFloat(), 1.5);
    // The double operation keeps double precision.
    EXPECT_TRUE(ApplyDoubleOperation("*=", value, 2.0));
    EXPECT_EQ(value.GetTypeName(), "DOUBLE");
    int counter = 5;
    EXPECT_TRUE(ApplyIntValue("/=", counter, 0));
    EXPECT_EQ(counter, 5);
    EXPECT_FALSE(ApplyIntValue("^=", counter, 2));
    EXPECT_EQ(counter, 5);
}

TEST(RuleValues, APatternMustCoverTheWholeTextWithItsFirstMatch) {
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"AB", "A|AB", false},  // the first match is "A"
        {"AB", "AB|A", true},
        {"BX1", "B.*", true},
        {"XBX1", "B.*", false},  // the match must start at the first character
        {"", "A*", true},
        {"", "A", false},
        {"B12", "B[0-9]+", true},
        {"棚A", "棚A", true},    // a double-byte pattern compares exactly
        {"棚AB", "棚A.*", false},
        {"棚A.*", "棚A.*", true},
    };
    for (int round = 0; round < 2; ++round)  // the second round uses the kept programs
        for (const Case& c : cases) EXPECT_EQ(MatchPattern(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

} // namespace
