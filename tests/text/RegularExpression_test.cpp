#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "text/RegularExpression.h"

namespace {

struct MatchCase {
    const char* pattern;
    std::string subject;
    int offset;              // expected result
    const char* matched;     // expected group 0 (ignored when offset is -1)
};

std::string Group(const CRegularExpression& re, int n) {
    if (!re.GetGroupStart(n) || !re.GetGroupEnd(n)) return "<none>";
    return std::string(re.GetGroupStart(n), re.GetGroupEnd(n));
}

} // namespace

TEST(RegularExpression, MatchesAtTheLeftmostOffset) {
    const MatchCase cases[] = {
        {"CONV.*", "CONVEYER_100001", 0, "CONVEYER_100001"},
        {"[0-9]+$", "BOX_12", 4, "12"},
        {"", "XYZ", 0, ""},
        {"", "", 0, ""},
        {"$", "AB", 2, ""},
        {"^AB", "XAB", -1, ""},
        {"^AB", "ABX", 0, "AB"},
        {"B+", "ABBBC", 1, "BBB"},
        {"A?", "B", 0, ""},
        {"colou?r", "my color", 3, "color"},
        {"colou?r", "colour", 0, "colour"},
        {"ab*c", "xac abbbc", 1, "ac"},          // the run gives its last character to the star
        {"a.*b", "axxbyyb", 0, "axxbyyb"},       // greedy, then backs off to the last b
        {"a.*b", "axxbyy", 0, "axxb"},
        {"(a|ab)c", "abc", 0, "abc"},            // the first branch fails, the second matches
        {"(ab)+c", "xababc", 1, "ababc"},
        {"(ab)*c", "ababc", 0, "ababc"},
        {"x*abc", "zzabcx", 2, "abc"},
        {"x*abc", "zzab", -1, ""},               // the required literal is missing
        {"[^0-9]+", "12ab3", 2, "ab"},
        {"[]a]+", "x]a]", 1, "]a]"},
        {"[a-]+", "x-a-", 1, "-a-"},
        {"[-a]+", "x-a-", 1, "-a-"},
        {"a\\.b", "axb a.b", 4, "a.b"},
        {"a\\*", "aa*", 1, "a*"},
        {"CONV|BOX", "THE_BOX", 4, "BOX"},
        {"\x81\x82", "A\x81\x82", 1, "\x81\x82"},
        {"[\x81-\xfe]+", "A\x81\x90\xfe" "B", 1, "\x81\x90\xfe"},
        {"[a-c]+", "xxbcd", 2, "bc"},
        {"CONV", "conveyer", -1, ""},
    };
    for (const auto& c : cases) {
        CRegularExpression re;
        ASSERT_EQ(re.Compile(c.pattern), &re) << c.pattern;
        EXPECT_EQ(re.Match(c.subject.c_str()), c.offset) << c.pattern << " on " << c.subject;
        if (c.offset < 0) {
            EXPECT_EQ(re.GetMatchCopy(), nullptr) << c.pattern;
            continue;
        }
        EXPECT_EQ(re.GetGroupStart(0), c.subject.c_str() + c.offset) << c.pattern;
        EXPECT_EQ(Group(re, 0), c.matched) << c.pattern << " on " << c.subject;
        ASSERT_NE(re.GetMatchCopy(), nullptr);
        EXPECT_STREQ(re.GetMatchCopy(), c.matched) << c.pattern;
    }
}

TEST(RegularExpression, MalformedPatternsDoNotCompile) {
    const char* bad[] = {
        "a**", "*a", "a\\", "+", "?", "a|*b", "a+?", "(*a)",
        "((((((((((a))))))))))",            // a tenth group
        "(a", "a)", "a)b", "(a))",
        "[abc", "[", "[^", "[z-a]", "[a-\xff]",  // \xff is below 'a' as a signed character
        "(a*)*", "(a?)+", "()*", "(|a)+", "(^)*",
        "|a", "a||b", "(|a)", "(a|)", "()", "|",  // an empty branch before "|" or ")"
    };
    for (const char* p : bad) {
        CRegularExpression re;
        EXPECT_EQ(re.Compile(p), nullptr) << p;
        EXPECT_EQ(re.Match("a"), -1) << p;
    }
    CRegularExpression re;
    EXPECT_EQ(re.Compile(nullptr), nullptr);
    EXPECT_EQ(re.Compile("(a?)*"), nullptr);
    EXPECT_EQ(re.Compile("(a?)?"), &re);     // "?" may apply to an item that can be empty
    // The empty pattern and an empty last branch still compile and match the empty text.
    ASSERT_EQ(re.Compile(""), &re);
    EXPECT_EQ(re.Match("xyz"), 0);
    ASSERT_EQ(re.Compile("b|"), &re);
    EXPECT_EQ(re.Match("xyz"), 0);
}

TEST(RegularExpression, GroupsRecordTheirSpans) {
    CRegularExpression re;
    ASSERT_EQ(re.Compile("(C)(O)(N)(V)(E)(Y)(E)(R)(_)([0-9]+)"), nullptr);   // ten groups
    ASSERT_EQ(re.Compile("(C)(O)(N)(V)(E)(Y)(E)(R)(_[0-9]+)"), &re);        // nine groups
    std::string name = "A CONVEYER_17";
    EXPECT_EQ(re.Match(name.c_str()), 2);
    const char* expected[] = {"CONVEYER_17", "C", "O", "N", "V", "E", "Y", "E", "R", "_17"};
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Group(re, n), expected[n]) << n;

    // A group that takes no part in the match stays empty.
    ASSERT_EQ(re.Compile("(a)|(b)"), &re);
    EXPECT_EQ(re.Match("xb"), 1);
    EXPECT_EQ(Group(re, 1), "<none>");
    EXPECT_EQ(Group(re, 2), "b");

    // A repeated group keeps the span of its last pass.
    ASSERT_EQ(re.Compile("(a|b)*c"), &re);
    EXPECT_EQ(re.Match("abc"), 0);
    EXPECT_EQ(Group(re, 1), "b");
    EXPECT_EQ(Group(re, 0), "abc");
}

TEST(RegularExpression, MatchAnswersMinusOneWithoutAUsableProgram) {
    CRegularExpression fresh;
    EXPECT_EQ(fresh.Match("A"), -1);

    CRegularExpression re;
    ASSERT_EQ(re.Compile("A"), &re);
    EXPECT_EQ(re.Match(nullptr), -1);
    EXPECT_EQ(re.Match("xA"), 1);
    EXPECT_STREQ(re.GetMatchCopy(), "A");
    // A failed match drops the previous copy and group positions.
    EXPECT_EQ(re.Match("xyz"), -1);
    EXPECT_EQ(re.GetMatchCopy(), nullptr);
    EXPECT_EQ(re.GetGroupStart(0), nullptr);
    // A malformed pattern does not leave the previous one in force.
    EXPECT_EQ(re.Compile("A**"), nullptr);
    EXPECT_EQ(re.Match("A"), -1);
    ASSERT_EQ(re.Compile("B"), &re);
    EXPECT_EQ(re.Match("AB"), 1);
}

TEST(RegularExpression, ProgramsBeyondSixteenBitOffsetsDoNotCompile) {
    CRegularExpression re;
    // A literal run of 30000 characters still fits.
    std::string fits(30000, 'a');
    ASSERT_EQ(re.Compile(fits.c_str()), &re);
    EXPECT_EQ(re.Match(("x" + fits).c_str()), 1);
    // One node whose next link would need more than 16 bits.
    std::string tooLong(70000, 'a');
    EXPECT_EQ(re.Compile(tooLong.c_str()), nullptr);
    EXPECT_EQ(re.Match(tooLong.c_str()), -1);
    // Many small nodes whose total exceeds the offsets' reach.
    std::string alternatives;
    for (int i = 0; i < 5000; ++i) alternatives += (i ? "|" : "") + std::string("a?b");
    EXPECT_EQ(re.Compile(alternatives.c_str()), nullptr);
    EXPECT_EQ(re.Match("ab"), -1);
    std::string fewer;
    for (int i = 0; i < 1000; ++i) fewer += (i ? "|" : "") + std::string("a?b");
    ASSERT_EQ(re.Compile(fewer.c_str()), &re);
    EXPECT_EQ(re.Match("xab"), 1);
}

TEST(RegularExpression, LongSubjectsNeitherOverflowNorFailSimpleRepeats) {
    std::string subject(200000, 'a');
    CRegularExpression re;
    ASSERT_EQ(re.Compile("^a+$"), &re);
    EXPECT_EQ(re.Match(subject.c_str()), 0);
    EXPECT_EQ(re.GetGroupEnd(0) - re.GetGroupStart(0), 200000);
    // A repeated group recurses once per pass: a subject this long is refused, not a crash.
    ASSERT_EQ(re.Compile("(a|b)*$"), &re);
    EXPECT_EQ(re.Match(subject.c_str()), -1);
    EXPECT_EQ(re.Match("abba"), 0);
}

// Random patterns and subjects: compile and match must neither crash nor hang, and a match's
// positions must lie inside the subject.
TEST(RegularExpression, RandomPatternsAndSubjects) {
    std::mt19937 random(20240611);
    const std::string patternChars = "ab.^$[]()|*+?\\-\x81";
    const std::string subjectChars = "ab-]\x81";
    auto draw = [&](const std::string& alphabet, int maxLength) {
        std::string s(random() % unsigned(maxLength + 1), ' ');
        for (auto& c : s) c = alphabet[random() % alphabet.size()];
        return s;
    };
    auto start = std::chrono::steady_clock::now();
    int compiled = 0, matched = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string pattern = draw(patternChars, 10);
        CRegularExpression re;
        if (!re.Compile(pattern.c_str())) continue;
        ++compiled;
        for (int j = 0; j < 4; ++j) {
            std::string subject = draw(subjectChars, 16);
            const char* begin = subject.c_str();
            const char* end = begin + subject.size();
            int at = re.Match(begin);
            ASSERT_GE(at, -1);
            if (at < 0) continue;
            ++matched;
            ASSERT_EQ(re.GetGroupStart(0), begin + at) << pattern;
            ASSERT_LE(re.GetGroupEnd(0), end) << pattern;
            ASSERT_LE(re.GetGroupStart(0), re.GetGroupEnd(0)) << pattern;
            ASSERT_EQ(std::string(re.GetMatchCopy()), std::string(re.GetGroupStart(0), re.GetGroupEnd(0)));
            for (int n = 1; n < CRegularExpression::kGroupCount; ++n) {
                const char* s = re.GetGroupStart(n);
                const char* e = re.GetGroupEnd(n);
                ASSERT_TRUE(!s || (s >= begin && s <= end)) << pattern;
                ASSERT_TRUE(!e || (e >= begin && e <= end)) << pattern;
            }
        }
    }
    EXPECT_GT(compiled, 1000);
    EXPECT_GT(matched, 1000);
    // Only a hang trips this: the whole run takes well under a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
}

// Nested and overlapping repeats backtrack exponentially in a plain backtracking matcher; these
// answer at once (a hang here is the fault), with the result and groups a full search gives.
TEST(RegularExpression, NestedAndOverlappingRepeatsAnswer) {
    const std::string as300(300, 'a');
    const std::string as26(26, 'a');
    const MatchCase cases[] = {
        {"(a|aa)*b", as300, -1, ""},
        {"(a|aa)*b", as300 + "b", 0, nullptr},
        {"(.+)+b", as26, -1, ""},
        {"(.+)+b", as26 + "b", 0, nullptr},
        {"^(a|a)*$", as26 + "b", -1, ""},
        {"(a|a)*$", as26 + "b", 27, ""},
        {"^((a|aa)+)+x", std::string(2000, 'a'), -1, ""},
        {"(a+)+[bc]", as300 + "d", -1, ""},
        {"(a+)+[bc]", as300 + "c", 0, nullptr},
    };
    for (const MatchCase& c : cases) {
        CRegularExpression re;
        ASSERT_EQ(re.Compile(c.pattern), &re) << c.pattern;
        EXPECT_EQ(re.Match(c.subject.c_str()), c.offset) << c.pattern;
        if (c.offset < 0) continue;
        const std::string whole = c.matched ? c.matched : c.subject.substr(size_t(c.offset));
        EXPECT_EQ(Group(re, 0), whole) << c.pattern;
    }
    // The last pass of the repeated group, as a full search finds it.
    CRegularExpression re;
    ASSERT_EQ(re.Compile("(a|aa)*b"), &re);
    const std::string subject = as300 + "b";
    ASSERT_EQ(re.Match(subject.c_str()), 0);
    EXPECT_EQ(Group(re, 1), "a");
}
