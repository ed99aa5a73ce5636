// The text-to-text-list table: adding, unique adding and removing values and keys, and its record
// (version, then the map of string list objects) read back with every list in its order.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fw/Archive.h"
#include "logic/jobs/StringToStringListJMTable.h"

namespace {

std::vector<std::string> ListOf(CStringToStringListJMTable& table, const char* key) {
    std::vector<std::string> out;
    CStringList* list = nullptr;
    if (table.Lookup(key, list))
        for (const CString& t : *list) out.push_back(t.str());
    return out;
}

TEST(StringToStringListJMTable, ValuesAreAddedInOrderAndAKeyGoesWithItsLastValue) {
    CStringToStringListJMTable table;
    EXPECT_TRUE(table.IsEmpty());
    table.Add("A", "x");
    table.Add("A", "y");
    EXPECT_EQ(ListOf(table, "A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(table.AddUnique("A", "y"));
    EXPECT_EQ(ListOf(table, "A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(table.AddUnique("A", "Y"));  // values compare case by case
    EXPECT_TRUE(table.RemoveValue("A", "Y"));
    table.Add("A", "x");  // repeats are allowed
    EXPECT_EQ(ListOf(table, "A"), (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_TRUE(table.RemoveValue("A", "x"));  // the first occurrence only
    EXPECT_EQ(ListOf(table, "A"), (std::vector<std::string>{"y", "x"}));
    EXPECT_TRUE(table.RemoveValue("A", "x"));
    EXPECT_EQ(ListOf(table, "A"), (std::vector<std::string>{"y"}));
    EXPECT_FALSE(table.RemoveValue("A", "z"));
    EXPECT_FALSE(table.RemoveValue("B", "z"));
    EXPECT_TRUE(table.RemoveValue("A", "y"));
    CStringList* list = nullptr;
    EXPECT_FALSE(table.Lookup("A", list));
    EXPECT_TRUE(table.IsEmpty());

    table.Add("K", "v");
    table.Add("L", "w");
    EXPECT_TRUE(table.RemoveKey("K"));
    EXPECT_FALSE(table.RemoveKey("K"));
    EXPECT_FALSE(table.IsEmpty());
    table.RemoveAll();
    EXPECT_TRUE(table.IsEmpty());
}

TEST(StringToStringListJMTable, TheRecordReadsBackWithTheSameListsInTheirOrder) {
    // Version 1, two entries in the map's order (K1 hashes before K2), each list a string list
    // object: the class record on first use, a class reference after.
    CArchive fixture;
    fixture << int32_t(1);
    fixture.WriteCount(2);
    fixture << CString("K1") << uint16_t(0xFFFF) << uint16_t(0) << uint16_t(11);
    fixture.Write("CStringList", 11);
    fixture.WriteCount(2);
    fixture << CString("a") << CString("b");
    fixture << CString("K2") << uint16_t(0x8001);
    fixture.WriteCount(1);
    fixture << CString("c");
    const std::vector<uint8_t> bytes = fixture.GetBuffer();

    CStringToStringListJMTable table;
    table.Add("K2", "c");
    table.Add("K1", "a");
    table.Add("K1", "b");
    CArchive out;
    table.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), bytes);

    CStringToStringListJMTable back;
    CArchive in(bytes);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(ListOf(back, "K1"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ListOf(back, "K2"), (std::vector<std::string>{"c"}));
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);
}

TEST(StringToStringListJMTable, AnEntryWithoutAListIsADamagedRecord) {
    CArchive fixture;
    fixture << int32_t(1);
    fixture.WriteCount(1);
    fixture << CString("K") << uint16_t(0);
    CStringToStringListJMTable table;
    CArchive in(fixture.GetBuffer());
    EXPECT_THROW(table.Serialize(in), CArchiveException);
    EXPECT_TRUE(table.IsEmpty());
}

}  // namespace
