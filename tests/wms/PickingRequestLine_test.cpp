// The picking-request reader: lines cut into fields (blanks and quotes), one entry triple per run
// of one ID, the lines of one location, the companion file of a batch file, and what it answers
// for no file, an unreadable file and the "*.dat" placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/List.h"
#include "wms/PickingRequestLine.h"

namespace {

std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& s : list) out.emplace_back(s.c_str());
    return out;
}

TEST(PickingRequestLine, RequestLinesGiveOneTriplePerRunOfAnId) {
    ScratchDir dir;
    WriteBytes(dir.file("E1010101.dat"),
               "12,3,A1,B-07\r\n12,4,A2,C-01\r\n\" 13 \",  5 ,\"A3\",B-08,x\n13,6,A4\n14\n");
    CKorvexDoc doc;
    CPickingRequestLine reader;
    reader.SetDocument(&doc);
    reader.SetText("E1010101.dat");
    EXPECT_EQ(reader.GetHighestColumn(), 3);
    CStringList out;
    out.AddTail("HELD");
    EXPECT_TRUE(reader.ReadRequestLines(out));
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"HELD", "12", "3", "A1", "13", "5", "A3", "14", "", ""}));
}

TEST(PickingRequestLine, FilteredLinesKeepTheLocationWithTheRestOfTheLine) {
    ScratchDir dir;
    WriteBytes(dir.file("O1010101.dat"), "12,3,A1,B-07,x,y\n12,4,A2,B-07\n13,5,A3,\" B-07 \"\n14,6,A4,C-01\n");
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{"B-07,x,y", {"12", "3", "A1"}}, Case{"B-07", {"12", "4", "A2", "13", "5", "A3"}},
                          Case{"Z", {}}}) {
        SCOPED_TRACE(c.filter);
        CPickingRequestLine reader;
        reader.SetFilter(c.filter);
        reader.SetCompanionText("E1010101.dat");
        EXPECT_EQ(reader.GetPath(), CString("O1010101.dat"));
        CStringList out;
        EXPECT_TRUE(reader.ReadFilteredLines(out));
        EXPECT_EQ(Texts(out), c.expected);
    }
}

TEST(PickingRequestLine, OnlyABatchFileHasACompanion) {
    struct Case {
        const char* path;
        const char* stored;
    };
    for (const Case& c : {Case{"C:\\data\\E1234567.dat", "C:\\data\\O1234567.dat"},
                          Case{"C:\\data\\E123456789.dat", "C:\\data\\O123456789.dat"},
                          Case{"C:\\data\\e1234567.dat", ""}, Case{"C:\\data\\E123456.dat", ""},
                          Case{"C:\\data\\X1234567.dat", ""}}) {
        CPickingRequestLine reader;
        reader.SetCompanionText(c.path);
        EXPECT_EQ(reader.GetPath(), CString(c.stored)) << c.path;
    }
}

TEST(PickingRequestLine, NoFileReadsNothingAndAMissingFileFails) {
    ScratchDir dir;
    CStringList out;
    CPickingRequestLine none;
    EXPECT_TRUE(none.ReadRequestLines(out));
    CPickingRequestLine placeholder;
    placeholder.SetText("*.dat");
    EXPECT_TRUE(placeholder.ReadRequestLines(out));
    CKorvexDoc doc;
    CPickingRequestLine missing;
    missing.SetDocument(&doc);
    missing.SetText("E9999999.dat");
    out.AddTail("HELD");
    EXPECT_FALSE(missing.ReadRequestLines(out));
    EXPECT_FALSE(missing.ReadFilteredLines(out));
    EXPECT_EQ(Texts(out), std::vector<std::string>{"HELD"});
}

} // namespace
