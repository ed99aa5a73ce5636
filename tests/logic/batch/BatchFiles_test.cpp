// Batch files: the reader's records grouped by a key field, its refusals, and the names that a
// batch file's title carries.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/BatchFileNames.h"
#include "logic/batch/BatchFileReader.h"

namespace {

void WriteText(const char* path, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    ASSERT_TRUE(fw::WriteFileBytes(path, bytes));
}

std::vector<std::string> Keys(const CBatchFileReader& reader) {
    std::vector<std::string> keys;
    for (const CString& key : reader.GetKeys()) keys.push_back(key.str());
    return keys;
}

std::vector<std::string> Fields(const CStringArray& record) {
    std::vector<std::string> out;
    for (const CString& f : record) out.push_back(f.str());
    return out;
}

// The first field of each record of the key, in order.
std::vector<std::string> FirstFields(const CBatchFileReader& reader, const char* key) {
    std::vector<std::string> out;
    for (const CStringArray* record : reader.GetRecords(key)) out.push_back((*record)[0].str());
    return out;
}

} // namespace

// Relative names in these tests count from the test's scratch folder, made current for it.
TEST(BatchFileReader, GroupsRecordsByTheKeyFieldInOrderOfFirstAppearance) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    // CR LF and LF line ends, a quoted field, an empty line and no end after the last line.
    WriteText("batch.csv", "x,P2,1\r\ny,\"P1\",2\n\nz,P2,\"3 5\"");
    CBatchFileReader reader;
    ASSERT_EQ(reader.ReadFile("batch.csv", 1), 1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_EQ(reader.GetRecordCount(), 3);
    auto p2 = reader.GetRecords("P2");
    ASSERT_EQ(p2.size(), 2u);
    EXPECT_EQ((*p2[0])[0], "x");
    EXPECT_EQ((*p2[1])[2], "3 5");
    EXPECT_EQ((*reader.GetRecords("P1")[0])[1], "P1");
    EXPECT_TRUE(reader.GetRecords("P3").empty());
    EXPECT_EQ(reader.GetKeyColumn(), 1);
}

TEST(BatchFileReader, LinesAreCutAtEveryCommaAndTheFieldsTrimmed) {
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"  S1 , 01-02-03-04 ,7", {"S1", "01-02-03-04", "7"}},
        // Quotes do not protect a comma: each half keeps its one quote.
        {"\"x y\" , \"1,2\" ,z,", {"x y", "\"1", "2\"", "z"}},
        {",a,b", {"", "a", "b"}},
        {"a,b,", {"a", "b"}},
        {"a,b, \t ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"   ", {""}},
        {" \" A 1 \" ,b", {" A 1 ", "b"}},  // inside the quotes blanks stay
        {"\",b", {"", "b"}},
        {"\"\",\"", {"", ""}},
        {"\tk\v,\fv\r", {"k", "v"}},
    };
    for (const Case& c : cases) {
        CStringArray fields;
        SplitBatchLine(c.line, fields);
        EXPECT_EQ(Fields(fields), c.fields) << c.line;
    }
}

TEST(BatchFileReader, KeysFollowTheKeyColumnAndSortByAnotherColumn) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    WriteText("batch.csv", "  S1 , 01-02-03-04 ,7\n\nS2,01-02-03-05,3\nS1,02-01-01-01,2\n");
    CBatchFileReader reader;
    ASSERT_EQ(reader.ReadFile("batch.csv", 0), 1);
    EXPECT_EQ(reader.GetRecordCount(), 3);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"S1", "S2"}));
    auto s1 = reader.GetRecords("S1");
    ASSERT_EQ(s1.size(), 2u);
    EXPECT_EQ(Fields(*s1[0]), (std::vector<std::string>{"S1", "01-02-03-04", "7"}));
    EXPECT_EQ(Fields(*s1[1]), (std::vector<std::string>{"S1", "02-01-01-01", "2"}));
    reader.SortKeysByColumn(2);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"S2", "S1"}));

    // Key column 1 on (p, K2), (q, K1), (r, K2); sorting by the key column itself; a key whose
    // first record has no field at the sort column is dropped.
    WriteText("k.csv", "p,K2\nq,K1\nr,K2\n");
    reader.Clear();
    ASSERT_EQ(reader.ReadFile("k.csv", 1), 1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K2", "K1"}));
    EXPECT_EQ(FirstFields(reader, "K2"), (std::vector<std::string>{"p", "r"}));
    reader.SortKeysByColumn(1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K1", "K2"}));
    reader.SortKeysByColumn(2);
    EXPECT_TRUE(Keys(reader).empty());

    // Equal sort values keep their keys' order; values order byte by byte.
    WriteText("t.csv", "a,b\nc,a\nd,b\ne,B\n");
    reader.Clear();
    ASSERT_EQ(reader.ReadFile("t.csv", 0), 1);
    reader.SortKeysByColumn(1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"e", "c", "a", "d"}));

    // A record too short for the key column is held but under no key.
    WriteText("short.csv", "one\n");
    reader.Clear();
    ASSERT_EQ(reader.ReadFile("short.csv", 1), 1);
    EXPECT_EQ(reader.GetRecordCount(), 1);
    EXPECT_TRUE(Keys(reader).empty());
}

TEST(BatchFileReader, EmptyFilesReadAndLongLinesStayWhole) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    CBatchFileReader reader;
    WriteText("empty.csv", "");
    EXPECT_EQ(reader.ReadFile("empty.csv", 0), 1);
    WriteText("blank.csv", "\n\r\n\n");
    EXPECT_EQ(reader.ReadFile("blank.csv", 0), 1);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    EXPECT_TRUE(reader.GetKeys().IsEmpty());

    // 1,500 characters in three fields, between two short lines of three fields.
    const std::string longField(1490, 'w');
    WriteText("long.csv", "a,b,c\nk," + longField + ",z\nd,e,f");
    ASSERT_EQ(reader.ReadFile("long.csv", 0), 1);
    ASSERT_EQ(reader.GetRecordCount(), 3);
    EXPECT_EQ(FirstFields(reader, "k"), std::vector<std::string>{"k"});
    EXPECT_EQ((*reader.GetRecords("k")[0])[1].str(), longField);
    EXPECT_EQ((*reader.GetRecords("d")[0])[2], "f");  // the last line without its line feed
}

TEST(BatchFileReader, RecordsAddToThoseHeldAndKeysCanBeTakenOut) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    WriteText("a.csv", "K1,1\nK2,2\n");
    WriteText("b.csv", "K2,3\n");
    CBatchFileReader reader;
    ASSERT_EQ(reader.ReadFile("a.csv", 0), 1);
    ASSERT_EQ(reader.ReadFile("b.csv", 0), 1);
    EXPECT_EQ(reader.GetRecordCount(), 3);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K1", "K2"}));
    ASSERT_EQ(reader.GetRecords("K2").size(), 2u);

    // A key taken out of the index stays listed, with no records.
    EXPECT_EQ(reader.RemoveKey("K1"), 1);
    EXPECT_EQ(reader.RemoveKey("K1"), 0);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K1", "K2"}));
    EXPECT_TRUE(reader.GetRecords("K1").empty());
    EXPECT_EQ(reader.GetRecordCount(), 3);
    reader.SortKeysByColumn(1);
    EXPECT_EQ(Keys(reader), std::vector<std::string>{"K2"});

    // A record taken out is the caller's; one the reader does not hold changes nothing.
    CObject* first = reader.GetRecordList().GetHead();
    EXPECT_EQ(reader.RemoveRecord(first), 1);
    EXPECT_EQ(reader.RemoveRecord(first), 0);
    EXPECT_EQ(reader.GetRecordCount(), 2);
    delete first;

    // Records copied in from a list are indexed by the given column; the key column stays.
    CObList rows;
    CStringArray r1, r2;
    r1.Add("x");
    r1.Add("G");
    r2.Add("y");
    r2.Add("G");
    rows.AddTail(new CStringArrayObject(r1));
    rows.AddTail(new CStringArrayObject(r2));
    CBatchFileReader copy;
    EXPECT_EQ(copy.AddRecords(&rows, 1), 1);
    // A scratch index over the same rows files them without owning them: clearing it or its end
    // leaves them to their owner, and a later read owns its records again.
    {
        CBatchFileReader scratchIndex;
        EXPECT_EQ(scratchIndex.IndexRecordsOf(&rows, 1), 1);
        EXPECT_EQ(FirstFields(scratchIndex, "G"), (std::vector<std::string>{"x", "y"}));
        CObList group;
        ASSERT_TRUE(scratchIndex.GetRecordObjects("G", group));
        EXPECT_EQ(group.GetHead(), rows.GetHead());
        scratchIndex.Clear();
        EXPECT_EQ(scratchIndex.IndexRecordsOf(&rows, 0), 1);
        EXPECT_EQ(Keys(scratchIndex), (std::vector<std::string>{"x", "y"}));
        WriteText("after.csv", "z,1\n");
        EXPECT_EQ(scratchIndex.ReadFile("after.csv", 0), 1);
    }
    EXPECT_EQ(static_cast<CStringArrayObject*>(rows.GetTail())->m_texts[0], "y");
    for (CObject* row : rows) delete row;
    EXPECT_EQ(Keys(copy), std::vector<std::string>{"G"});
    EXPECT_EQ(FirstFields(copy, "G"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(copy.GetKeyColumn(), 0);
}

TEST(BatchFileReader, AMissingFileOrARaggedRecordLeavesItEmptyWithItsMessage) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    WriteText("ragged.csv", "a,1\nb,2,extra\n");
    CBatchFileReader reader;
    ASSERT_EQ(reader.ReadFile("ok.csv", 0), 0);
    WriteText("ok.csv", "a,1\n");
    ASSERT_EQ(reader.ReadFile("ok.csv", 0), 1);
    EXPECT_EQ(reader.ReadFile("ragged.csv", 0), 0);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    EXPECT_TRUE(reader.GetKeys().IsEmpty());
    ASSERT_EQ(host.MessageBoxes().size(), 2u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "不能打开批处理文件\n停止执行\n");
    EXPECT_EQ(host.MessageBoxes()[1].text, "记录所对应的数据有散货。\n停止执行\n");
}

TEST(BatchFileReader, ALineOfBlanksAfterThreeFieldsIsARecordOfOneField) {
    ScratchDir scratch;
    std::filesystem::current_path(scratch.path());
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    WriteText("blanks.csv", "a,b,c\n   \n");
    WriteText("ok.csv", "k,1,2\n");
    CBatchFileReader reader;
    ASSERT_EQ(reader.ReadFile("ok.csv", 0), 1);
    EXPECT_EQ(reader.ReadFile("blanks.csv", 0), 0);
    EXPECT_EQ(reader.GetRecordCount(), 0);  // records held before the read go too
    EXPECT_TRUE(reader.GetKeys().IsEmpty());
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "记录所对应的数据有散货。\n停止执行\n");
}

// The filtered read: an area filter on column 1, the maximum number of fields, and the messages
// that name the line.
class FilteredBatchFile : public ::testing::Test {
protected:
    FilteredBatchFile() { std::filesystem::current_path(scratch.path()); }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CStringList areas;
    CBatchFileReader reader;

    int Read(const char* text, int useFilter1, int maxFields, int usePattern = 0, const char* pattern = "") {
        WriteText("f.csv", text);
        return reader.ReadFileFiltered("f.csv", 0, useFilter1, 1, 0, 0, &areas, usePattern, 2, pattern, &doc,
                                       maxFields);
    }
};

TEST_F(FilteredBatchFile, AreasComeFromLocationCodesOrFromTheNamedElement) {
    auto* source = new CGLPalletOfBaraSource;
    doc.AddElement(source, TRUE);
    source->SetDeviceNameEx("SRC_A", FALSE);
    source->SetArea("01");
    areas.AddTail("01");
    ASSERT_EQ(Read("A,01-05-03-02,1\nB,02-05-03-02,2\nC,SRC_A,3\nD,NOBODY,4\nE,01-05-03,5\n", 1, 0), 1);
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"A", "C"}));
    source->SetArea("02");
    reader.Clear();
    ASSERT_EQ(Read("C,SRC_A,3\n", 1, 0), 1);
    EXPECT_EQ(reader.GetRecordCount(), 0);
    // Without the switch every record is kept.
    ASSERT_EQ(Read("B,02-05-03-02,2\n", 0, 0), 1);
    EXPECT_EQ(reader.GetRecordCount(), 1);
    EXPECT_TRUE(host.MessageBoxes().empty());

    // A pattern on column 2; a record without that column is dropped, not read past.
    reader.Clear();
    ASSERT_EQ(Read("A,x,P12\nB,y,Q12\nC,z,P9\n", 0, 0, 1, "P1"), 1);
    EXPECT_EQ(Keys(reader), std::vector<std::string>{"A"});
    reader.Clear();
    ASSERT_EQ(Read("A,x\nB,y\n", 0, 0, 1, "A"), 1);
    EXPECT_EQ(reader.GetRecordCount(), 0);
}

TEST_F(FilteredBatchFile, TheMessagesNameTheLine) {
    struct Case {
        const char* text;
        int maxFields;
        const char* message;
    };
    const Case cases[] = {
        {"a,b,c,d\n", 3, "第1行的记录项目数已超过最大项目数3。\n停止执行\n"},
        {"a,b\n\nc,d\ne\n", 0, "第4 行的记录所对应的数据存在散货。\n停止执行\n"},
        // A line the filter would drop still counts.
        {"a,b\nc,d,e,f,g,h\n", 5, "第2 行的记录所对应的数据存在散货。\n停止执行\n"},
    };
    for (const Case& c : cases) {
        const size_t shown = host.MessageBoxes().size();
        EXPECT_EQ(Read(c.text, 1, c.maxFields), 0) << c.text;
        EXPECT_EQ(reader.GetRecordCount(), 0) << c.text;
        ASSERT_EQ(host.MessageBoxes().size(), shown + 1) << c.text;
        EXPECT_EQ(host.MessageBoxes().back().text, c.message) << c.text;
    }
    // A file of six fields with maximum 5 stops at line 1, filtered out or not.
    EXPECT_EQ(Read("a,b,c,d,e,f\n", 0, 5), 0);
    EXPECT_EQ(host.MessageBoxes().back().text, "第1行的记录项目数已超过最大项目数5。\n停止执行\n");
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
    auto texts = [&](std::initializer_list<const char*> fields) {
        fixture.WriteCount(uint32_t(fields.size()));
        for (const char* f : fields) fixture.WriteRawString(f);
    };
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
    EXPECT_EQ(Keys(reader), (std::vector<std::string>{"K2", "K1"}));
    auto k2 = reader.GetRecords("K2");
    ASSERT_EQ(k2.size(), 2u);
    EXPECT_EQ((*k2[0])[0], "p");
    EXPECT_EQ((*k2[1])[0], "r");

    CArchive out;
    reader.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), bytes);

    // Older records: version 1 holds nothing more, version 2 no key field (key field 0).
    CArchive v2;
    v2 << int32_t(2);
    v2.WriteCount(2);
    v2 << uint16_t(0xFFFF) << uint16_t(0) << uint16_t(12);
    v2.Write("CStringArray", 12);
    v2.WriteCount(2);
    v2 << CString("A") << CString("1");
    v2 << uint16_t(0x8001);
    v2.WriteCount(2);
    v2 << CString("B") << CString("1");
    CBatchFileReader older;
    CArchive in2(v2.GetBuffer());
    older.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_EQ(older.GetRecordCount(), 2);
    EXPECT_EQ(older.GetKeyColumn(), 0);
    EXPECT_EQ(Keys(older), (std::vector<std::string>{"A", "B"}));
    CArchive v1;
    v1 << int32_t(1);
    CArchive in1(v1.GetBuffer());
    older.Serialize(in1);
    EXPECT_TRUE(in1.IsAtEnd());
    EXPECT_EQ(older.GetRecordCount(), 0);
}
