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
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/PickingRequestLine.h"

namespace {

// Copying into plain strings lets a test compare the whole list at once, so order, empty entries
// and anything left over all count.
std::vector<std::string> Texts(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& s : list) out.emplace_back(s.c_str());
    return out;
}

// The first line of a run supplies the triple and the rest of the run is dropped: 12,4,A2 and
// 13,6,A4 leave no trace. Blanks and quotes are stripped before IDs are compared, so the quoted 13
// and the plain 13 form one run. The line holding only 14 still gives three entries, two of them
// empty.
TEST(PickingRequestLine, RequestLinesGiveOneTriplePerRunOfAnId) {
    ScratchDir dir;
    WriteBytes(dir.file("E1010101.dat"),
               "12,3,A1,B-07\r\n12,4,A2,C-01\r\n\" 13 \",  5 ,\"A3\",B-08,x\n13,6,A4\n14\n");
    CKorvexDoc doc;
    doc.SetPathName(dir.file("model.emu").c_str());  // the files lie beside the model
    CPickingRequestLine reader;
    reader.SetDocument(&doc);
    reader.SetText("E1010101.dat");
    // Columns count from zero, so 3 means four fields: the triple in 0 to 2 and the location in 3.
    EXPECT_EQ(reader.GetHighestColumn(), 3);
    CStringList out;
    // The entry put in beforehand must survive, because the reader appends to the caller's list
    // and does not clear it.
    out.AddTail("HELD");
    EXPECT_TRUE(reader.ReadRequestLines(out));
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"HELD", "12", "3", "A1", "13", "5", "A3", "14", "", ""}));
}

// The location is the last column read, so it swallows the commas after it: the first line's
// location is "B-07,x,y" and the plain filter B-07 passes it by. The third line matches B-07 once
// its quotes and blanks are gone. A filter that matches nothing is still a successful read.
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
        CKorvexDoc doc;
        doc.SetPathName(dir.file("model.emu").c_str());  // the files lie beside the model
        CPickingRequestLine reader;
        reader.SetDocument(&doc);
        reader.SetFilter(c.filter);
        // The reader is given the E name but opens the O file, the only one written here.
        reader.SetCompanionText("E1010101.dat");
        EXPECT_EQ(reader.GetPath(), CString("O1010101.dat"));
        CStringList out;
        EXPECT_TRUE(reader.ReadFilteredLines(out));
        EXPECT_EQ(Texts(out), c.expected);
    }
}

// Only the leading letter of the file name changes; the folder and digits stay. The E must be a
// capital, and seven or nine digits pass where six do not. A refused name leaves the path of a
// fresh reader empty.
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
    // Neither this reader nor the placeholder one has a document, so both must answer TRUE without
    // needing a model folder.
    EXPECT_TRUE(none.ReadRequestLines(out));
    CPickingRequestLine placeholder;
    placeholder.SetText("*.dat");
    EXPECT_TRUE(placeholder.ReadRequestLines(out));
    CKorvexDoc doc;
    doc.SetPathName(dir.file("model.emu").c_str());  // the files lie beside the model
    CPickingRequestLine missing;
    missing.SetDocument(&doc);
    missing.SetText("E9999999.dat");
    // HELD goes in after the two empty reads, so the last comparison also shows that those reads
    // added nothing: an entry of theirs would stand before it.
    out.AddTail("HELD");
    EXPECT_FALSE(missing.ReadRequestLines(out));
    EXPECT_FALSE(missing.ReadFilteredLines(out));
    EXPECT_EQ(Texts(out), std::vector<std::string>{"HELD"});
}

} // namespace

namespace {

// Q-11 and Q-12 give Q once, R-1 gives R, and "-07" (nothing before the dash) and "07" (no dash)
// give nothing. The cut is at the first dash, so AB-1-2 yields AB, and a refused text leaves the
// output string as it was.
TEST(PickingRequestLine, LocationPrefixesAreTakenOnceAndOnlyBeforeADash) {
    ScratchDir dir;
    WriteBytes(dir.file("E1010101.dat"), "7,2,K9,Q-11,z\n8,1,K3,Q-12\n9,1,K4,-07\n10,1,K5,07\n11,1,K6,R-1\n");
    CKorvexDoc doc;
    doc.SetPathName(dir.file("model.emu").c_str());  // the file lies beside the model
    CPickingRequestLine reader;
    reader.SetDocument(&doc);
    reader.SetText("E1010101.dat");
    CStringList out;
    EXPECT_TRUE(reader.ReadLocationPrefixes(out));
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"Q", "R"}));

    CString prefix = "KEPT";
    EXPECT_FALSE(CPickingRequestLine::SplitBeforeDash("-07", prefix));
    EXPECT_FALSE(CPickingRequestLine::SplitBeforeDash("07", prefix));
    EXPECT_EQ(prefix, "KEPT");
    EXPECT_TRUE(CPickingRequestLine::SplitBeforeDash("AB-1-2", prefix));
    EXPECT_EQ(prefix, "AB");
}

// A pattern without a location column reads every location as empty, inside the field array.
TEST(PickingRequestLine, APatternWithoutALocationColumnReadsEmptyLocations) {
    ScratchDir dir;
    CKorvexDoc doc;
    doc.SetPathName(dir.file("model.emu").c_str());  // the files lie beside the model
    auto* catalogue = new CGLPickingPatternCatalogue;
    catalogue->SetDeviceNameEx("CAT", FALSE);
    doc.AddElement(catalogue, TRUE);
    auto* pattern = new CPickingPatternInfo;
    pattern->SetName("PK");
    // The pattern counts its columns from 1 and the reader's map from 0, so 1, 2, 3 become 0, 1,
    // 2. The 0 for the location means no column and becomes -1, which leaves 2 as the highest
    // column.
    pattern->m_nColID = 1;
    pattern->m_nColBunkiCode = 2;
    pattern->m_nColShiwakeCode = 3;
    pattern->m_nColLocationA = 0;
    catalogue->AddPattern(pattern);

    WriteBytes(dir.file("E1AAPKT1.dat"), "5,B1,S1,L-1\n6,B2,S2\n7\n");
    CPickingRequestLine reader;
    reader.SetDocument(&doc);
    reader.SetText("E1AAPKT1.dat");
    EXPECT_EQ(reader.GetColumnMap()[3], -1);
    EXPECT_EQ(reader.GetHighestColumn(), 2);
    CStringList out;
    EXPECT_TRUE(reader.ReadFilteredLines(out));
    // The last field of a filtered line keeps the rest of the line.
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"5", "B1", "S1,L-1", "6", "B2", "S2", "7", "", ""}));
    CStringList prefixes;
    EXPECT_TRUE(reader.ReadLocationPrefixes(prefixes));
    EXPECT_TRUE(prefixes.IsEmpty());
    CPickingRequestLine filtered;
    filtered.SetDocument(&doc);
    filtered.SetText("E1AAPKT1.dat");
    // L-1 does occur in the first line, but as part of its third field. The filter looks at the
    // location alone, which is empty on each line, so nothing matches and the read still succeeds.
    filtered.SetFilter("L-1");
    CStringList none;
    EXPECT_TRUE(filtered.ReadFilteredLines(none));
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
