// The picking records: the picking pattern and its sections (defaults, copy, sort-key columns and
// the record at both versions), the picking line (attribute names, versions of its record), the
// picking result and the return record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/LittleEndianBytes.h"
#include "fw/Archive.h"
#include "logic/picking/PickingInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "logic/picking/PickingResultInfo.h"
#include "logic/picking/PickingReturnInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A short text in the archive's string form: its length in one byte, then the characters.
std::string Text(const std::string& s) { return std::string(1, char(s.size())) + s; }
// Puts the values one after the other, four bytes each, lowest byte first, so Ints({1, 2}) is
// eight bytes long. Expected records can thus be spelled out field by field without the archive
// under test.
std::string Ints(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t v : values) out += le::U32(v);
    return out;
}
Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

template <class T>
Bytes Write(T& record) {
    // An archive made without data stores, and one made from bytes loads. The same Serialize
    // serves both directions and is not const, which is why the record comes in as a plain
    // reference.
    CArchive out;
    record.Serialize(out);
    return out.GetBuffer();
}

// Reads the column numbers through ColumnAt, whose index order is also their order in the record;
// index 0 is m_nColID.
std::vector<int> Columns(const CPickingPatternInfo& p) {
    std::vector<int> out;
    for (int i = 0; i < CPickingPatternInfo::kColumnCount; ++i) out.push_back(*p.ColumnAt(i));
    return out;
}

// Flattens one section so that a single comparison covers its five rules. A rule added to the
// section type has to be added here too, or Values would not notice when it is lost.
std::vector<int> Rules(const CPickingPatternSectionInfo& s) {
    return {s.m_nSortKey1, s.m_nSortKey2, s.m_nClearRule, s.m_nSelectRule, s.m_nArrangeRule};
}

// Every value of a pattern, its sections and version included, for whole comparisons.
std::vector<std::string> Values(const CPickingPatternInfo& p) {
    // Numbers become text so that they fit in one vector with the ID and the comment.
    std::vector<std::string> out{p.m_strPatternID.str(), p.m_strComment.str()};
    for (int v : {p.m_nMultiJob, p.m_nProcessUnit, p.m_nBatchStart, p.m_bLocationAIsTMArea, p.m_bLocationBIsTMArea,
                  p.m_bItemIsTMJobRequest, p.m_nTMJobRequestItem, p.m_nItemMaxCount, p.m_nBatchEnd, p.m_nDataVersion})
        out.push_back(std::to_string(v));
    for (int v : Columns(p)) out.push_back(std::to_string(v));
    for (const CPickingPatternSectionInfo& s : p.m_Sections)
        for (int v : Rules(s)) out.push_back(std::to_string(v));
    return out;
}

// The fifteen standard numbers by ColumnAt index. They run from 1 to 18 without 6, 7 and 8, none
// twice and not in ascending order, so two exchanged columns fail the comparison.
const std::vector<int> kDefaultColumns{1, 2, 3, 5, 4, 15, 12, 13, 14, 17, 18, 9, 10, 11, 16};

// The pattern of the fixture: ID "P1", processing unit 1, batch start 2, ID column 7, section 1
// sorted by keys 1 and 5, multi-job and batch end 1.
void FillP1(CPickingPatternInfo& p) {
    p.m_strPatternID = "P1";
    p.m_nProcessUnit = 1;
    p.m_nBatchStart = 2;
    p.m_nColID = 7;
    p.m_Sections[0].m_nSortKey1 = 1;
    p.m_Sections[0].m_nSortKey2 = 5;
    p.m_nMultiJob = 1;
    p.m_nBatchEnd = 1;
}

// The record of that pattern at a layout version: version 2 ends with the batch end.
std::string P1Record(uint32_t version) {
    // Sizes add up as follows: version 4, texts 3 and 1, six integers 24, fifteen columns 60, ten
    // sections of 24 bytes 240, and two closing integers 8. That makes 340 bytes for version 1;
    // the batch end brings version 2 to 344.
    std::string s = Ints({version}) + Text("P1") + Text("") + Ints({1, 2, 0, 0, 0, 0});
    // Only the first number departs from the standard layout: the ID column is 7 instead of 1.
    for (int c : {7, 2, 3, 5, 4, 15, 12, 13, 14, 17, 18, 9, 10, 11, 16}) s += le::U32(uint32_t(c));
    // A section is a leading 1 of its own followed by its five rules, so an empty section still
    // takes six integers.
    s += Ints({1, 1, 5, 0, 0, 0});
    for (int i = 1; i < 10; ++i) s += Ints({1, 0, 0, 0, 0, 0});
    // The item maximum comes first, then multi-job, which is therefore the last value of a
    // version-1 record.
    s += Ints({18, 1});
    if (version > 1) s += Ints({1});
    return s;
}

TEST(PickingPattern, ANewPatternHasTheStandardRowLayoutAndTenEmptySections) {
    CPickingPatternInfo p;
    EXPECT_EQ(p.m_strPatternID, "");
    EXPECT_EQ(Columns(p), kDefaultColumns);
    EXPECT_EQ(p.m_nItemMaxCount, 18);
    EXPECT_EQ(p.m_nBatchEnd, 0);
    EXPECT_EQ(p.m_nDataVersion, 2);
    for (const CPickingPatternSectionInfo& s : p.m_Sections) {
        // Zero stands for "not set" in all five rules, which is what the Has functions report on.
        EXPECT_EQ(Rules(s), (std::vector<int>{0, 0, 0, 0, 0}));
        EXPECT_FALSE(s.HasSortKey() || s.HasClearRule() || s.HasSelectRule() || s.HasArrangeRule());
    }
}

TEST(PickingPattern, WritesTheRecordByteForByteAndReadsBothVersions) {
    CPickingPatternInfo p;
    FillP1(p);
    const Bytes written = Write(p);
    ASSERT_EQ(written.size(), 344u);
    EXPECT_EQ(written, AsBytes(P1Record(2)));

    CPickingPatternInfo back;
    CArchive in(written);
    back.Serialize(in);
    // Reaching the end shows that loading took exactly the bytes that storing wrote. Inside a
    // larger document, a record read too short or too long would shift everything behind it.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(Values(back), Values(p));
    EXPECT_EQ(back.m_nDataVersion, 2);
    EXPECT_EQ(Write(back), written);

    // A version-1 record has no batch end: one integer less, consumed exactly, batch end kept.
    const Bytes old = AsBytes(P1Record(1));
    ASSERT_EQ(old.size(), 340u);
    CPickingPatternInfo fromOld;
    CArchive oldIn(old);
    fromOld.Serialize(oldIn);
    EXPECT_TRUE(oldIn.IsAtEnd());
    // The old record ends with the multi-job 1. A reader that expected a batch end would run past
    // the data, so the default 0 has to stay.
    EXPECT_EQ(fromOld.m_nBatchEnd, 0);
    EXPECT_EQ(fromOld.m_nMultiJob, 1);
    // The version read from the record does not stay in the object. Saving an old pattern
    // therefore upgrades it, and the 340 bytes read become 344.
    EXPECT_EQ(fromOld.m_nDataVersion, 2);
    EXPECT_EQ(Write(fromOld).size(), 344u);
}

TEST(PickingPattern, CopyFromLeavesNothingOfTheOldPatternAndCopiesEverySection) {
    CPickingPatternInfo source;
    FillP1(source);
    source.m_strComment = "day shift";
    source.m_Sections[9].m_nArrangeRule = 3;
    source.m_Sections[4].m_nClearRule = 2;

    // Every value set on the target differs from the source's. Section 3 has a select rule in the
    // target only, so a copy that skipped empty sections would leave that rule behind.
    CPickingPatternInfo target;
    target.m_strPatternID = "ZZ";
    target.m_strComment = "old";
    target.m_nTMJobRequestItem = 9;
    target.m_bLocationBIsTMArea = 1;
    target.m_nColSyuukeiKubun = 40;
    target.m_nItemMaxCount = 30;
    target.m_Sections[2].m_nSelectRule = 1;
    target.m_nDataVersion = 7;
    target.CopyFrom(source);
    EXPECT_EQ(Values(target), Values(source));

    const CPickingPatternInfo copied(source);
    EXPECT_EQ(Values(copied), Values(source));
}

TEST(PickingPattern, SortKeyColumnsFollowThePatternAndFlagTheMoveOrdersAsNumbers) {
    // Only two columns are set here; the 17, 5 and 4 expected below come from the standard layout.
    CPickingPatternInfo p;
    p.m_nColLocationBOrder = 18;
    p.m_nColLocationB = 15;
    struct Case {
        // The index counts sort keys from 1, so index 2 looks at key2. A column of -1 means that
        // there is none, and numeric is 1 only for the two move orders.
        int key1, key2, index, column, numeric;
    };
    const Case cases[] = {
        {4, 0, 1, 18, 1},  // location B move order
        {3, 0, 1, 17, 1},  // location A move order
        {1, 6, 2, 15, 0},  // second key: location B
        {2, 0, 1, 5, 0},   // continuous work division
        {5, 0, 1, 4, 0},   // location A
        {1, 0, 0, -1, 0},  // no such key index
        {1, 0, 3, -1, 0},
        {0, 0, 1, -1, 0},  // no key
        {9, 0, 1, -1, 0},  // unknown key
    };
    for (const Case& c : cases) {
        CPickingPatternSectionInfo s;
        s.m_nSortKey1 = c.key1;
        s.m_nSortKey2 = c.key2;
        // 7 is neither of the two possible answers, so the check also proves that the flag is
        // written when no column is found.
        int numeric = 7;
        EXPECT_EQ(s.GetSortKeyColumn(c.index, p, numeric), c.column) << c.key1 << "/" << c.index;
        EXPECT_EQ(numeric, c.numeric) << c.key1 << "/" << c.index;
    }
    CPickingPatternSectionInfo s;
    s.m_nSortKey1 = 2;
    EXPECT_TRUE(s.HasFirstSortKeyOnly());
    EXPECT_FALSE(s.HasSecondSortKey());
    s.m_nSortKey2 = 1;
    EXPECT_FALSE(s.HasFirstSortKeyOnly());
    EXPECT_TRUE(s.HasSecondSortKey());
}

TEST(PickingLine, ReadsEveryVersionOfItsRecordAndWritesTheLatest) {
    CPickingInfo fresh;
    // Thirty bytes are the version, three counts and the time at four bytes each, which is 20,
    // plus ten empty texts of one length byte.
    EXPECT_EQ(Write(fresh).size(), 30u);

    const std::string v2 = Ints({2}) + Text("L9") + Text("S7") + Ints({3, 4, 1}) + Text("C2") + Text("B5") +
                           Text("DEV") + Text("LOC") + le::F32(12.5f);
    ASSERT_EQ(v2.size(), 40u);
    CPickingInfo line;
    line.m_strKubun1 = "keep";
    // Loading goes into a line that already holds a value, which separates fields the record sets
    // from fields it leaves alone.
    CArchive in(AsBytes(v2));
    line.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    CString values[12];
    int picking = 0, stock = 0, outer = 0;
    float time = 0;
    line.GetAllValues(values[0], values[1], picking, stock, outer, values[2], values[3], values[4], values[5], time,
                      values[6], values[7], values[8], values[9]);
    EXPECT_EQ((std::vector<std::string>{values[0].str(), values[1].str(), values[2].str(), values[3].str(),
                                        values[4].str(), values[5].str()}),
              (std::vector<std::string>{"L9", "S7", "C2", "B5", "DEV", "LOC"}));
    EXPECT_EQ((std::vector<int>{picking, stock, outer}), (std::vector<int>{3, 4, 1}));
    EXPECT_EQ(time, 12.5f);
    EXPECT_EQ(values[6], "keep");  // not in a version-2 record: kept
    EXPECT_EQ(values[9], "");

    // An empty line takes 30 bytes and the six texts that were read hold 14 characters, which
    // gives the 44.
    const Bytes again = Write(line);
    EXPECT_EQ(again.size(), 44u + 4u);  // the kept division adds its four characters
    // The line came from a version-2 record but is written as version 4, the latest layout.
    EXPECT_EQ(Bytes(again.begin(), again.begin() + 4), (Bytes{4, 0, 0, 0}));

    CPickingInfo fromFactory;
    CArchive v2In(AsBytes(v2));
    fromFactory.Serialize(v2In);
    // The same record read into a new line has no earlier division to keep, so the size is the
    // plain 44.
    EXPECT_EQ(fromFactory.m_strKubun1, "");
    EXPECT_EQ(Write(fromFactory).size(), 44u);

    // Version 1: location, product, the three counts and the case ID only.
    const std::string v1 = Ints({1}) + Text("L") + Text("S") + Ints({5, 6, 7}) + Text("C");
    CPickingInfo old;
    CArchive v1In(AsBytes(v1));
    old.Serialize(v1In);
    EXPECT_TRUE(v1In.IsAtEnd());
    EXPECT_EQ(old.m_strCaseID, "C");
    // Fields that version 1 lacks stay as the constructor left them.
    EXPECT_EQ(old.m_strDestDevice, "");
    EXPECT_EQ(old.m_fPickingTime, 0.0f);

    // A copy writes version 4 and reads back whole.
    const CPickingInfo copy(line);
    CPickingInfo back;
    CArchive copyIn(Write(const_cast<CPickingInfo&>(copy)));
    back.Serialize(copyIn);
    EXPECT_TRUE(copyIn.IsAtEnd());
    // Equal bytes show that the copy took over every field the record holds, the kept division
    // included.
    EXPECT_EQ(Write(back), again);
}

TEST(PickingLine, SetValuesByNameChangesTheNamedValueOrAllOfThem) {
    // Passes the full set of values whatever the name is, so the name alone decides which of them
    // are taken.
    auto fill = [](CPickingInfo& line, const char* name) {
        line.SetValuesByName(name, "L", "S", 1, 2, 3, "C", "B", "D", "DL", 9.5f, "K1", "K2", "K3", "SW");
    };
    // The list follows the argument order of SetValuesByName, and Case::changed is an index into
    // it: 0 is the location, 9 the picking time and 13 the last code.
    auto all = [](const CPickingInfo& l) {
        return std::vector<std::string>{l.m_strLocation.str(),    l.m_strSyouhinCode.str(),
                                        std::to_string(l.m_nPickingCount), std::to_string(l.m_nStockCount),
                                        std::to_string(l.m_nOuterCount), l.m_strCaseID.str(),
                                        l.m_strDestBarcode.str(), l.m_strDestDevice.str(),
                                        l.m_strDestLocation.str(), std::to_string(l.m_fPickingTime),
                                        l.m_strKubun1.str(),      l.m_strKubun2.str(),
                                        l.m_strKubun3.str(),      l.m_strShiwakeCode.str()};
    };
    const CPickingInfo untouched;
    CPickingInfo everything;
    fill(everything, "ALL");
    struct Case {
        const char* name;
        int changed;  // -1 none, 14 all, else the index of the one value changed
    };
    // An empty name works like "ALL". Names are matched with their case, so "Picking_Time" changes
    // nothing, and an unknown name is ignored without an error.
    const Case cases[] = {{"PICKING_TIME", 9}, {"DEST_DEVICE", 7}, {"SHIWAKE_CODE", 13}, {"LOCATION", 0},
                          {"", 14},            {"ALL", 14},        {"Picking_Time", -1}, {"X", -1}};
    for (const Case& c : cases) {
        CPickingInfo line;
        fill(line, c.name);
        // Starting from an untouched line also catches a name that changes more than its own
        // value. For "DEST_DEVICE" the expected list differs from a new line's at index 7 alone.
        std::vector<std::string> expected = all(untouched);
        if (c.changed == 14) expected = all(everything);
        else if (c.changed >= 0) expected[size_t(c.changed)] = all(everything)[size_t(c.changed)];
        EXPECT_EQ(all(line), expected) << c.name;
    }
}

TEST(PickingResult, SetValuesPutsTheThirdArgumentInTheSecondCountWhichTheRecordWritesLast) {
    CPickingResultInfo fresh;
    EXPECT_EQ((std::vector<int>{fresh.m_nPickedCount, fresh.m_nSecondCount, fresh.m_nRemainCount,
                                fresh.m_nFourthCount}),
              (std::vector<int>{0, 0, 0, 0}));
    CPickingResultInfo r;
    // Four different numbers tell the counts apart: the third argument, 1, goes to the second
    // count and the fourth argument, 2, to the picked count.
    r.SetValues("L", "S", 1, 2, 3, 4, "T");
    EXPECT_EQ(r.m_nSecondCount, 1);
    EXPECT_EQ(r.m_nPickedCount, 2);
    const Bytes bytes = Write(r);
    // Picked, remaining and fourth count stand together as 2, 3, 4, and the second count 1 follows
    // the text. The sizes are 4 + 2 + 2 + 12 + 2 + 4 = 26.
    EXPECT_EQ(bytes, AsBytes(Ints({1}) + Text("L") + Text("S") + Ints({2, 3, 4}) + Text("T") + Ints({1})));
    EXPECT_EQ(bytes.size(), 26u);
    CPickingResultInfo back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    CString location, code, text;
    int second = 0, picked = 0, remain = 0, fourth = 0;
    // Reading the values from a temporary copy puts the copy constructor under test as well.
    CPickingResultInfo(back).GetValues(location, code, second, picked, remain, fourth, text);
    EXPECT_EQ((std::vector<int>{second, picked, remain, fourth}), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(location + code + text, "LST");
}

TEST(PickingReturn, WritesTheProductFirstAndReadsBack) {
    CPickingReturnInfo r;
    // The product code is the fourth argument but the first text in the record, so the two orders
    // must not be mixed up when a field is added.
    r.SetValues("IO1", "LOC", "BC", "S1", 9, 5);
    const Bytes bytes = Write(r);
    EXPECT_EQ(bytes, AsBytes(Ints({1}) + Text("S1") + Text("IO1") + Text("LOC") + Text("BC") + Ints({9, 5})));
    CPickingReturnInfo back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    CString device, location, barcode, code;
    int picking = 0, returned = 0;
    CPickingReturnInfo(back).GetValues(device, location, barcode, code, picking, returned);
    EXPECT_EQ(device + "," + location + "," + barcode + "," + code, "IO1,LOC,BC,S1");
    // Both counts in one number: 9 and 5 give 905, while exchanged counts would give 509.
    EXPECT_EQ(picking * 100 + returned, 905);
}

}  // namespace
