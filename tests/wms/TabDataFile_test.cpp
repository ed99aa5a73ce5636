// The tab-separated data table: sections of consecutive lines with one key, look-ups from the last
// section backwards, sums over every section of a key, marks, comments and short lines.
#include <gtest/gtest.h>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "wms/TabDataFile.h"

namespace {

// Each case works on the one table that TheTabDataFile() hands out, so rows loaded by one case
// would still be there for the next. Clearing it before and after a case keeps section counts and
// sums independent of the order in which the cases run.
class TabDataFileTest : public ::testing::Test {
protected:
    void SetUp() override { TheTabDataFile().Clear(); }
    void TearDown() override { TheTabDataFile().Clear(); }
    CTabDataFile& file = TheTabDataFile();
    ScratchDir dir;
};

TEST_F(TabDataFileTest, ReturningKeysStartNewSectionsAndSearchesStartFromTheLast) {
    // A returns after B, which makes three sections, A, B and A, instead of two. The first line
    // ends in CR LF and the others in LF; its number must read as 5 all the same, or the sums
    // below fail.
    WriteBytes(dir.file("data.txt"),
               "A\tx\tc1\tp\t\t\t5\r\n"
               "A\ty\tc2\tp\t\t\t7\n"
               "B\tx\tc3\tp\t\t\t100\n"
               "A\tx\tc4\tq\t\t\t11\n");
    ASSERT_EQ(file.Load(dir.file("data.txt").c_str()), 1);
    ASSERT_EQ(file.GetSectionCount(), 3);
    EXPECT_EQ(file.GetSection(0).key, "A");
    EXPECT_EQ(file.GetSection(1).key, "B");
    EXPECT_EQ(file.GetSection(2).key, "A");

    const CTabDataFile::Row* last = file.GetRow("A", 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->columns[2], "c4");
    // The last A section is too short for index 1: the first one answers.
    const CTabDataFile::Row* second = file.GetRow("A", 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->columns[2], "c2");
    // The index counts inside one section and does not run on into the next: the two A sections
    // hold three rows together, yet index 2 finds nothing. Keys are compared with case.
    EXPECT_EQ(file.GetRow("A", 2), nullptr);
    EXPECT_EQ(file.GetRow("A", -1), nullptr);
    EXPECT_EQ(file.GetRow("a", 0), nullptr);

    // 5 + 7 + 11 over both A sections, whereas GetDistinctCount below looks at the last one only.
    EXPECT_EQ(file.SumAll("A"), 23);
    EXPECT_EQ(file.SumAll("B"), 100);
    // The filter is the key, the second and the fourth column: "p" picks the 5 of c1 and "q" the
    // 11 of c4.
    EXPECT_EQ(file.SumQuantity("A", "x", "p"), 5);
    EXPECT_EQ(file.SumQuantity("A", "x", "q"), 11);
    EXPECT_EQ(file.SumQuantity("A", "z", "p"), 0);
    EXPECT_EQ(file.GetDistinctCount("A"), 1);  // the last A section has one row
    EXPECT_EQ(file.GetDistinctCount("C"), 0);

    // Loading appends; a clear empties.
    ASSERT_EQ(file.Load(dir.file("data.txt").c_str()), 1);
    // Six, not five: the first load ended with A and the second begins with A, but a load opens a
    // new section even when the key goes on.
    EXPECT_EQ(file.GetSectionCount(), 6);
    EXPECT_EQ(file.SumAll("A"), 46);
    file.Clear();
    EXPECT_EQ(file.GetSectionCount(), 0);
    EXPECT_EQ(file.GetRow("A", 0), nullptr);
    EXPECT_EQ(file.SumAll("A"), 0);
}

TEST_F(TabDataFileTest, DistinctSecondColumnsAreCountedPerSection) {
    WriteBytes(dir.file("d.txt"), "K\tx\nK\ty\nK\tx\nL\tx\n");
    ASSERT_EQ(file.Load(dir.file("d.txt").c_str()), 1);
    EXPECT_EQ(file.GetDistinctCount("K"), 2);
    EXPECT_EQ(file.GetDistinctCount("L"), 1);
}

TEST_F(TabDataFileTest, ShortLinesCommentsAndNumbers) {
    // Only a line that begins with two slashes is a comment. One slash, or blanks before the
    // slashes, makes a data line whose key keeps those characters, so four sections remain.
    WriteBytes(dir.file("d.txt"),
               "//c\tcomment\n"
               "/x\tone\tthree\n"
               "  //x\t\t\t\t\t\t  -42abc\tignored\n"
               "N\t\t\t\t\t\tnone\n"
               "\n");
    ASSERT_EQ(file.Load(dir.file("d.txt").c_str()), 1);
    ASSERT_EQ(file.GetSectionCount(), 4);
    const CTabDataFile::Row* shortRow = file.GetRow("/x", 0);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_EQ(shortRow->columns[1], "one");
    EXPECT_EQ(shortRow->columns[2], "three");
    for (int c = 3; c < 6; ++c) EXPECT_EQ(shortRow->columns[c], "") << c;
    EXPECT_EQ(shortRow->number, 0);
    EXPECT_EQ(shortRow->mark, 0);
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -42abc" counts as -42 and "none" as 0.
    EXPECT_EQ(file.SumAll("  //x"), -42);
    EXPECT_EQ(file.SumAll("N"), 0);
    // The empty last line is a data line of the empty key.
    EXPECT_NE(file.GetRow("", 0), nullptr);
    EXPECT_EQ(file.GetRow("//c", 0), nullptr);
}

TEST_F(TabDataFileTest, AnEmptyFirstKeyStartsASection) {
    WriteBytes(dir.file("d.txt"), "\tq\t\t\t\t\t3\n\tr\t\t\t\t\t4\nA\n");
    ASSERT_EQ(file.Load(dir.file("d.txt").c_str()), 1);
    ASSERT_EQ(file.GetSectionCount(), 2);
    EXPECT_EQ(file.GetSection(0).key, "");
    // 3 + 4: both lines share the empty key and form one section, which A then ends.
    EXPECT_EQ(file.SumAll(""), 7);
    EXPECT_EQ(file.GetDistinctCount(""), 2);
}

TEST_F(TabDataFileTest, FindAndMarkMarksTheFirstMatchingRowOnly) {
    WriteBytes(dir.file("d.txt"), "A\tx\tr1\tp\nA\tx\tr2\tp\nB\tx\tr3\tp\n");
    ASSERT_EQ(file.Load(dir.file("d.txt").c_str()), 1);
    // The result is the third column of the marked row. The r2 row matches as well but keeps its
    // mark 0.
    EXPECT_EQ(file.FindAndMark("A", "x", "p", 9), "r1");
    EXPECT_EQ(file.GetMarkByColumn3("r1"), 9);
    EXPECT_EQ(file.GetMarkByColumn3("r2"), 0);
    EXPECT_EQ(file.GetMarkByColumn3("r3"), 0);
    EXPECT_EQ(file.FindAndMark("A", "x", "p", 4), "r1");  // the same row again
    EXPECT_EQ(file.GetMarkByColumn3("r1"), 4);
    EXPECT_EQ(file.FindAndMark("A", "x", "q", 1), "");
    EXPECT_EQ(file.GetMarkByColumn3("none"), 0);
}

TEST_F(TabDataFileTest, CommentsOnlyLoadsAndMissingFilesLeaveTheContent) {
    WriteBytes(dir.file("c.txt"), "//one\n//two\n");
    // The result 1 says that the file was read, not that it held any rows.
    EXPECT_EQ(file.Load(dir.file("c.txt").c_str()), 1);
    EXPECT_EQ(file.GetSectionCount(), 0);
    EXPECT_EQ(file.GetRow("", 0), nullptr);
    EXPECT_EQ(file.FindAndMark("", "", "", 1), "");

    WriteBytes(dir.file("d.txt"), "A\tx\t\t\t\t\t2\n");
    ASSERT_EQ(file.Load(dir.file("d.txt").c_str()), 1);
    // An empty name and a missing file both give 0, and the row loaded before them still counts.
    EXPECT_EQ(file.Load(""), 0);
    EXPECT_EQ(file.Load(dir.file("missing.txt").c_str()), 0);
    EXPECT_EQ(file.SumAll("A"), 2);
}

}  // namespace
