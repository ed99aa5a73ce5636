// Fixed-width fields: splitting a text by a layout, joining it again, blank field arrays and
// repeated texts; widths count bytes of the system code page.
#include <gtest/gtest.h>

#include <vector>

#include "fw/CodePage.h"
#include "wms/FixedFields.h"

namespace {

const unsigned kLayout[] = {3, 1, 2, 3, 6};

std::vector<CString> Elements(const CStringArray& a) {
    std::vector<CString> out;
    for (int i = 0; i < a.GetSize(); ++i) out.push_back(a.GetAt(i));
    return out;
}

TEST(FixedFields, ATextOfTheLayoutsLengthSplitsAndJoinsBack) {
    CStringArray fields;
    ASSERT_TRUE(SplitFixedFields("ABCDEF", kLayout, fields));
    EXPECT_EQ(Elements(fields), (std::vector<CString>{"6", "A", "BC", "DEF", ""}));
    CString text = "old";
    ASSERT_TRUE(JoinFixedFields(fields, kLayout, text));
    EXPECT_EQ(text, "ABCDEF");

    // A length other than the layout's total: false and nothing in the array.
    for (const char* wrong : {"ABCDE", "ABCDEFG", ""}) {
        SCOPED_TRACE(wrong);
        EXPECT_FALSE(SplitFixedFields(wrong, kLayout, fields));
        EXPECT_EQ(fields.GetSize(), 0);
    }
    // Skipping answers true at once with an empty array.
    EXPECT_TRUE(SplitFixedFields("ABCDE", kLayout, fields, true));
    EXPECT_EQ(fields.GetSize(), 0);

    // Joining wants exactly n+2 elements.
    fields.SetSize(4);
    text = "kept";
    EXPECT_FALSE(JoinFixedFields(fields, kLayout, text));
    EXPECT_EQ(text, "kept");
}

TEST(FixedFields, BlankArraysCarryTheFieldCountAndTheTotal) {
    CStringArray fields;
    MakeFixedFieldArray(kLayout, fields, true);
    EXPECT_EQ(Elements(fields), (std::vector<CString>{"3", " ", "  ", "   ", "6"}));
    MakeFixedFieldArray(kLayout, fields, false);
    EXPECT_EQ(Elements(fields), (std::vector<CString>{"3", "", "", "", "6"}));
    EXPECT_EQ(RepeatText(3, "ab"), "ababab");
    EXPECT_EQ(RepeatText(0, "ab"), "");
    EXPECT_EQ(RepeatText(-2, "ab"), "");
}

TEST(FixedFields, WidthsCountCodePageBytesAndCutOnWholeCharacters) {
    const fw::CodePage saved = fw::GetSystemCodePage();
    fw::SetSystemCodePage(fw::CodePage::Gb18030);
    const unsigned layout[] = {2, 2, 3, 5};
    CStringArray fields;
    // "中" is two bytes in the code page (three in UTF-8).
    ASSERT_TRUE(SplitFixedFields("中ABC", layout, fields));
    EXPECT_EQ(Elements(fields), (std::vector<CString>{"5", "中", "ABC", ""}));
    EXPECT_FALSE(SplitFixedFields("中ABCD", layout, fields));
    // A field never ends in half a character.
    EXPECT_EQ(MidSystemBytes("A中B", 0, 2), "A");
    EXPECT_EQ(MidSystemBytes("A中B", 1, 3), "中B");
    fw::SetSystemCodePage(saved);
}

}  // namespace
