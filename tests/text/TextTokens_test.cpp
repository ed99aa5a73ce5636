/*
 * Checks the text helpers that cut separated lines into tokens and split off "//" comments. The
 * cutting functions shorten the caller's text in place, so the tests check what is left as well as
 * the token. Outputs are filled with old values first, which shows whether a call replaces them or
 * leaves them alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "text/TextTokens.h"

namespace {

// Copies the array in order into a vector, so that size and contents are compared in one step.
std::vector<std::string> Items(const CStringArray& a) {
    std::vector<std::string> v;
    for (int i = 0; i < a.GetSize(); ++i) v.push_back(a.GetAt(i).str());
    return v;
}

} // namespace

TEST(TextTokens, CutTokenTrimsTheTokenAndLeavesTheRest) {
    CString text = " A , B ";
    EXPECT_EQ(CutToken(text, ","), "A");
    // Only the token is trimmed; the rest keeps its blanks until it is cut itself.
    EXPECT_EQ(text, " B ");
    EXPECT_EQ(CutToken(text, ","), "B");
    EXPECT_EQ(text, "");
    // An exhausted text gives an empty token, the same as an empty field would; CutTokenTo tells
    // the two apart.
    EXPECT_EQ(CutToken(text, ","), "");
    EXPECT_EQ(text, "");

    text = "\t inner  blank \r\n";
    EXPECT_EQ(CutToken(text, ","), "inner  blank");
    EXPECT_EQ(text, "");
}

TEST(TextTokens, CutTokenToAnswersWhetherATokenWasThere) {
    // ",A" answers TRUE with an empty token because a separator was found, while blanks alone
    // answer FALSE. With two separators the cut falls at whichever comes first in the text.
    struct Case {
        const char* text;
        const char* separators;
        const char* token;
        const char* rest;
        BOOL result;
    } cases[] = {
        {",A", ",", "", "A", TRUE},
        {"", ",", "", "", FALSE},
        {"   ", ",", "", "", FALSE},
        {" A ", ",", "A", "", TRUE},
        {"A\tB,C", ",\t", "A", "B,C", TRUE},
        {"A,B\tC", ",\t", "A", "B\tC", TRUE},
    };
    for (const auto& c : cases) {
        // The old token must be overwritten even when the answer is FALSE.
        CString text = c.text, token = "old";
        EXPECT_EQ(CutTokenTo(text, c.separators, token), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(TextTokens, CommentLinesAndEmptyFields) {
    EXPECT_TRUE(IsCommentOrEmpty(""));
    EXPECT_TRUE(IsCommentOrEmpty("// note"));
    EXPECT_FALSE(IsCommentOrEmpty("   // note"));   // not trimmed here
    EXPECT_FALSE(IsCommentOrEmpty("/x"));

    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"A,B,C", {"A", "B", "C"}},
        {" A , B ,", {"A", "B"}},             // a trailing comma loses nothing
        {"A,,B", {"A"}},                      // an empty field ends the line
        {"A,  ,B", {"A"}},
        {"A\tB,C", {"A", "B", "C"}},          // both separators alike
        {"A B,C", {"A B", "C"}},
    };
    for (const auto& c : cases) {
        CStringArray tokens;
        // A successful split replaces the earlier items instead of adding to them.
        tokens.Add("stale");
        EXPECT_TRUE(SplitTokensToArray(c.line, ",\t", tokens)) << c.line;
        EXPECT_EQ(Items(tokens), c.tokens) << c.line;
    }
    // A refused line leaves the array as it was. ",A,B" is refused because its first field is
    // empty, and "   // x" counts as a comment here despite its leading blanks.
    for (const char* comment : {"", "   ", "   // x", "//A,B", ",A,B"}) {
        CStringArray tokens;
        tokens.Add("kept");
        EXPECT_FALSE(SplitTokensToArray(comment, ",", tokens)) << comment;
        EXPECT_EQ(Items(tokens), std::vector<std::string>{"kept"}) << comment;
    }
}

TEST(TextTokens, SplitCommandAndArguments) {
    CString command = "old";
    CStringArray arguments;
    arguments.Add("stale");
    // The empty field after CONV_1 ends the list, so X is dropped.
    ASSERT_TRUE(SplitCommandAndArguments("GOTO, CONV_1 ,, X", ",", command, arguments));
    EXPECT_EQ(command, "GOTO");
    EXPECT_EQ(Items(arguments), std::vector<std::string>{"CONV_1"});

    // An empty first argument still leaves a valid command, now with no arguments; CONV_1 from the
    // call before is gone.
    ASSERT_TRUE(SplitCommandAndArguments("A,,B", ",", command, arguments));
    EXPECT_EQ(command, "A");
    EXPECT_TRUE(Items(arguments).empty());

    // The array is empty at this point, so it holds just this one item. The loop never refills it,
    // because each refused call must leave both outputs alone.
    command = "untouched";
    arguments.Add("untouched");
    for (const char* comment : {"   // x", "", " , GOTO"}) {
        EXPECT_FALSE(SplitCommandAndArguments(comment, ",", command, arguments)) << comment;
        EXPECT_EQ(command, "untouched");
        EXPECT_EQ(Items(arguments), std::vector<std::string>{"untouched"});
    }
}

TEST(TextTokens, TrailingCommentsAreCutAtTheFirstDoubleSlash) {
    // A line that is all comment answers TRUE and keeps its text, without the leading blanks.
    // Otherwise the line is cut at the first "//", and blanks before the cut stay.
    const struct { const char* line; bool commentLine; const char* kept; const char* comment; } cases[] = {
        {"GOTO,CONV1   //walk", false, "GOTO,CONV1   ", "//walk"},
        {"  GOTO,dir/sub/file.dat", false, "GOTO,dir/sub/file.dat", ""},
        {"GOTO,a/b//c//d", false, "GOTO,a/b", "//c//d"},
        {"   // note", true, "// note", ""},
        {"/ /x", false, "/ /x", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CString line = c.line;
        EXPECT_EQ(StripTrailingComment(line), c.commentLine ? TRUE : FALSE);
        EXPECT_EQ(line, c.kept);
        // The cut that keeps the comment removes no blanks.
        CString whole = c.line, comment = "stale";
        CutTrailingComment(whole, comment);
        // For the comment line the table's comment column is empty, since StripTrailingComment
        // leaves that text in the line; CutTrailingComment hands it over as the comment instead.
        EXPECT_EQ(comment, c.commentLine ? "// note" : c.comment);
    }
}
