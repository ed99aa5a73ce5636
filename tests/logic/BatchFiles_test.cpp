// Batch files: the reader's records grouped by a key field, its refusals, and the names that a
// batch file's title carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/BatchFileNames.h"
#include "logic/BatchFileReader.h"

namespace {

// Returns void because gtest's ASSERT macros need it; a failed write ends this helper but not the
// test that called it.
void WriteText(const char* path, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    ASSERT_TRUE(fw::WriteFileBytes(path, bytes));
}

// Copies the keys into plain strings, order kept, so that a test can compare the whole list in one
// expectation.
std::vector<std::string> Keys(const CBatchFileReader& reader) {
    std::vector<std::string> keys;
    for (int i = 0; i < reader.GetKeys().GetSize(); ++i) keys.emplace_back(reader.GetKeys().GetAt(i).c_str());
    return keys;
}

} // namespace

TEST(BatchFileReader, GroupsRecordsByTheKeyFieldInOrderOfFirstAppearance) {
    ScratchDir scratch;
    // CR LF and LF line ends, a quoted field with a comma, an empty line and no end after the last.
    WriteText("batch.csv", "x,P2,1\r\ny,\"P1\",2\n\nz,P2,\"3,5\"");
    CBatchFileReader reader;
    // The key field counts from 0: field 1 is the one holding P2, P1, P2. The result 1 means the
    // file was read.
    ASSERT_EQ(reader.ReadFile("batch.csv", 1), 1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_EQ(reader.GetRecordCount(), 3);
    auto p2 = reader.GetRecords("P2");
    ASSERT_EQ(p2.size(), 2u);
    EXPECT_EQ((*p2[0])[0], "x");
    // The quotes are gone and the comma inside them did not split the field. This record also ends
    // the file without a line end and is still kept.
    EXPECT_EQ((*p2[1])[2], "3,5");
    EXPECT_EQ((*reader.GetRecords("P1")[0])[1], "P1");
    EXPECT_TRUE(reader.GetRecords("P3").empty());
}

TEST(BatchFileReader, AMissingFileOrARaggedRecordLeavesItEmptyWithItsMessage) {
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    WriteText("ragged.csv", "a,1\nb,2,extra\n");
    CBatchFileReader reader;
    // Must run before ok.csv is written below: the missing file gives the first of the two
    // messages.
    ASSERT_EQ(reader.ReadFile("ok.csv", 0), 0);
    WriteText("ok.csv", "a,1\n");
    // Leaves one record in the reader, so the empty state expected after the ragged file shows
    // that a failed read also drops what was held before.
    ASSERT_EQ(reader.ReadFile("ok.csv", 0), 1);
    EXPECT_EQ(reader.ReadFile("ragged.csv", 0), 0);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    EXPECT_TRUE(reader.GetKeys().IsEmpty());
    // One message for each refused read; the successful read in between shows none.
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "不能打开批处理文件\n停止执行\n");
    EXPECT_EQ(host.MessageBoxes()[1].text, "记录所对应的数据有散货。\n停止执行\n");
}

TEST(BatchFileNames, TheTitleGivesBatchIdAreaTypeAndProcess) {
    struct Case {
        const char* name;
        int ok;
        const char* id;
        const char* area;
        const char* type;
        const char* process;
    };
    // The parts are fixed from the end of the title: two characters of process, two of type, two
    // of area, and what remains after the "E" is the id. E123AR0102 gives 02, 01, AR and 123.
    // Titles of 8 to 10 characters pass here, with or without an extension, which leaves an id of
    // one to three characters.
    const Case cases[] = {
        {"E1AR0102.csv", 1, "1", "AR", "01", "02"},
        {"EA1AR0102.csv", 1, "A1", "AR", "01", "02"},
        {"E123AR0102", 1, "123", "AR", "01", "02"},
        {"E1234AR0102.csv", 0, "", "", "", ""},  // title of 11 characters
        {"EAR0102.csv", 0, "", "", "", ""},      // title of 7 characters
        {"e1AR0102.csv", 0, "", "", "", ""},     // small "e"
        {"X1AR0102.csv", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so a refused name is compared with empty parts and not with
        // those of the case before.
        CString id, area, type, process;
        EXPECT_EQ(ParseBatchFileTitle(c.name, id, area, type, process), c.ok) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_EQ(area, c.area) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(process, c.process) << c.name;
    }
}

TEST(BatchFileNames, PathsSplitAtTheLastBackslash) {
    CString folder, file;
    SplitPath("C:\\work\\batch\\E1AR0102.csv", folder, file);
    EXPECT_EQ(folder, "C:\\work\\batch\\");
    EXPECT_EQ(file, "E1AR0102.csv");
    // The strings are reused on purpose: folder still holds the path from the first call, so the
    // empty result shows that a bare file name clears it.
    SplitPath("E1AR0102.csv", folder, file);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(file, "E1AR0102.csv");
    EXPECT_EQ(folder + "G" + StripBatchFilePrefix("E1AR0102.csv"), "G1AR0102.csv");
}

// The reader's record: version 3, the records as a list of string array objects, the key field.
TEST(BatchFileReader, TheRecordKeepsTheRecordsAndTheKeyField) {
    CArchive fixture;
    fixture << int32_t(3);
    fixture.WriteCount(3);
    // Writes the contents of one string array: the number of fields, then each field.
    auto texts = [&](std::initializer_list<const char*> fields) {
        fixture.WriteCount(uint32_t(fields.size()));
        for (const char* f : fields) fixture.WriteRawString(f);
    };
    // The first object of a class is announced in the MFC manner: the new-class tag, the schema
    // number and the length of the class name, here 12 for "CStringArray". Later objects write
    // 0x8001 instead, the class flag with index 1, which refers back to this class.
    fixture << uint16_t(0xFFFF) << uint16_t(0) << uint16_t(12);
    fixture.Write("CStringArray", 12);
    texts({"p", "K2"});
    fixture << uint16_t(0x8001);
    texts({"q", "K1"});
    fixture << uint16_t(0x8001);
    texts({"r", "K2", "\xBA\xDD\xB1"});  // a longer record and bytes that do not decode
    fixture << int32_t(1);
    const std::vector<uint8_t> bytes = fixture.GetBuffer();

    CBatchFileReader reader;
    CArchive in(bytes);
    reader.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(reader.GetRecordCount(), 3);
    // The record holds no groups; they come from the key field read last. With field 1 the keys
    // are K2, K1, K2, hence two groups in that order.
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K2", "K1"}));
    auto k2 = reader.GetRecords("K2");
    ASSERT_EQ(k2.size(), 2u);
    EXPECT_EQ((*k2[0])[0], "p");
    EXPECT_EQ((*k2[1])[0], "r");

    CArchive out;
    reader.Serialize(out);
    // Byte for byte the same, so the bytes that do not decode must survive reading and writing
    // unchanged.
    EXPECT_EQ(out.GetBuffer(), bytes);

    // Older records: version 1 holds nothing more, version 2 no key field (key field 0).
    CArchive v2;
    // Nothing follows the empty list, so a reader that looked for a key field at this version
    // would run past the end.
    v2 << int32_t(2);
    v2.WriteCount(0);
    CBatchFileReader older;
    CArchive in2(v2.GetBuffer());
    older.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_EQ(older.GetRecordCount(), 0);
}
