// The temporary-placement area's request table and return tables: bits sent once per load and per
// item, open counts and done flags, and their records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/buffers/KariokiJobRequestTable.h"
#include "devices/buffers/KariokiOriconReturnTable.h"
#include "fw/Archive.h"

namespace {

// Drives the two tables through their public calls and pins down what each call returns and what
// state it leaves behind. The request table holds bits for a load and, apart from those, for an
// item under a load; the return table holds an open count and a done flag for an item under a
// load. The last test passes both through an archive: write, read into a second table, write again
// and compare the bytes. Each test builds its own tables, so no state passes between them.
TEST(KariokiJobRequestTableTest, LoadBitsAreAddedOnceAndItemBitsAnswerWhetherTheyWereNew) {
    CKariokiJobRequestTable table;
    EXPECT_FALSE(table.HasLoadRequest("P1", 2));
    EXPECT_EQ(table.AddLoadRequest("P1", 0x10 | 0x20), 0);
    EXPECT_EQ(table.AddLoadRequest("P1", 0x20), 0);
    EXPECT_EQ(table.GetLoadBits("P1"), 0x30);
    // A record without any of the bits gains them; one holding any of them stays.
    table.AddLoadRequest("P1", 0x80);
    // 0x80 is already held, so the whole request is dropped and 0x100 is not added either: the
    // bits stay 0x30 | 0x80 = 0xB0.
    table.AddLoadRequest("P1", 0x80 | 0x100);
    EXPECT_EQ(table.GetLoadBits("P1"), 0xB0);
    // One matching bit is enough: 0x100 is not held, but 0x10 is.
    EXPECT_TRUE(table.HasLoadRequest("P1", 0x100 | 0x10));
    EXPECT_FALSE(table.HasLoadRequest("p1", 0x10));  // keys are case-sensitive
    EXPECT_EQ(table.ClearLoadRequest("P1", 0x10), 1);
    EXPECT_EQ(table.ClearLoadRequest("P9", 0x10), 0);
    EXPECT_EQ(table.GetLoadBits("P1"), 0xA0);

    EXPECT_EQ(table.AddItemRequest("I1", "P1", 0x40), 1);
    EXPECT_EQ(table.AddItemRequest("I1", "P1", 0x40), 0);
    // The key is the pair of item and load, so the same item with the same bit is new again under
    // P2.
    EXPECT_EQ(table.AddItemRequest("I1", "P2", 0x40), 1);
    EXPECT_TRUE(table.HasItemRequest("I1", "P1", 0x40));
    EXPECT_FALSE(table.HasItemRequest("I2", "P1", 0x40));
    EXPECT_EQ(table.RemoveItem("I1", "P1"), 1);
    EXPECT_EQ(table.RemoveItem("I1", "P1"), 0);
    EXPECT_EQ(table.RemoveLoadItems("P2"), 1);
    EXPECT_FALSE(table.HasItemRequest("I1", "P2", 0x40));
    EXPECT_EQ(table.RemoveLoad("P1"), 1);
    EXPECT_EQ(table.RemoveLoad("P1"), 0);
}

TEST(KariokiOriconReturnTableTest, CountsCloseAtZeroAndALoadIsCompleteOnceEveryItemIsDone) {
    CKariokiOriconReturnTable table;
    EXPECT_FALSE(table.IsComplete("P1"));
    EXPECT_EQ(table.FindLoadOfItem("I1"), "");
    table.AddCount("P1", "I1", 2);
    table.AddCount("P1", "I2", 1);
    EXPECT_EQ(table.FindLoadOfItem("I2"), "P1");
    // Taking 5 from a count of 2 stops at 0 instead of going to -3, and reaching 0 sets the done
    // flag.
    table.SubtractCount("P1", "I1", 5);
    int count = -1, done = -1;
    ASSERT_TRUE(table.GetRecord("P1", "I1", &count, &done));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(table.IsComplete("P1"));
    table.SubtractCount("P1", "I2", 1);
    EXPECT_TRUE(table.IsComplete("P1"));
    // A later count reopens the record.
    table.AddCount("P1", "I1", 3);
    ASSERT_TRUE(table.GetRecord("P1", "I1", &count, &done));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(table.IsComplete("P1"));
    // Subtracting from an item the load does not have changes nothing.
    table.SubtractCount("P1", "I9", 1);
    EXPECT_FALSE(table.GetRecord("P1", "I9", nullptr, nullptr));
    table.RemoveLoad("P1");
    // A load with no records counts as not complete, both before its first count and after its
    // removal.
    EXPECT_FALSE(table.IsComplete("P1"));
}

TEST(KariokiTablesRecordTest, BothTablesReadBackWhatTheyWrote) {
    CKariokiJobRequestTable requests;
    requests.AddLoadRequest("P1", 0x22);
    requests.AddLoadRequest("P2", 0x8);
    requests.AddItemRequest("I1", "P1", 0x40);
    CArchive out;
    requests.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 2);  // the table's version

    CKariokiJobRequestTable copy;
    // A leftover entry in the target shows that reading replaces the contents and does not merge
    // into them.
    copy.AddLoadRequest("OLD", 1);
    CArchive in(bytes);
    copy.Serialize(in);
    EXPECT_FALSE(copy.HasLoadRequest("OLD", 1));
    EXPECT_EQ(copy.GetLoadBits("P1"), 0x22);
    EXPECT_EQ(copy.GetLoadBits("P2"), 0x8);
    EXPECT_TRUE(copy.HasItemRequest("I1", "P1", 0x40));
    CArchive again;
    copy.Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);

    CKariokiOriconReturnTable returns;
    returns.AddCount("P1", "I1", 4);
    returns.AddCount("P1", "JM_1", 1);
    // Closes one of the two records, so that both values of the done flag pass through the
    // archive.
    returns.SubtractCount("P1", "JM_1", 1);
    CArchive out2;
    returns.Serialize(out2);
    const std::vector<uint8_t> bytes2 = out2.TakeBuffer();
    CKariokiOriconReturnTable copy2;
    CArchive in2(bytes2);
    copy2.Serialize(in2);
    int count = 0, done = 0;
    ASSERT_TRUE(copy2.GetRecord("P1", "I1", &count, &done));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(done, 0);
    ASSERT_TRUE(copy2.GetRecord("P1", "JM_1", &count, &done));
    EXPECT_EQ(done, 1);
    CArchive again2;
    copy2.Serialize(again2);
    EXPECT_EQ(again2.TakeBuffer(), bytes2);

    // A damaged record (cut short) is the archive's error, and leaks nothing.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    CKariokiJobRequestTable broken;
    CArchive inCut(cut);
    // With the last three bytes gone, the read has to end in an exception and not in a half-filled
    // table that looks valid.
    EXPECT_ANY_THROW(broken.Serialize(inCut));
}

}  // namespace
