// The chute table's records: a chute (version, active flag, number, text, then its slots as an
// object list) and a sort-code slot (version, code, flag), and what older records hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "devices/conveyors/sorters/HomeNo.h"
#include "devices/conveyors/sorters/HomeNoInfo.h"
#include "fw/Archive.h"

// The bytes are compared with an archive built by hand, so a changed field order or width fails
// even when writing and reading still agree.
TEST(HomeNoInfo, AChuteRecordHoldsItsFieldsThenItsSlotsAndReadsBackByteForByte) {
    CHomeNoInfo chute("05");
    chute.m_bActive = 1;
    // The constructor has already made the slots; the assert guards the head pointer used next.
    ASSERT_EQ(chute.m_listHomeNo.GetCount(), CHomeNoInfo::kSlotCount);
    chute.m_listHomeNo.GetHead()->m_strCode = "A001";

    CArchive slot;
    chute.m_listHomeNo.GetHead()->Serialize(slot);
    CArchive slotFields;
    slotFields << int32_t(2) << CString("A001") << int32_t(0);
    EXPECT_EQ(slot.GetBuffer(), slotFields.GetBuffer());

    CArchive out;
    chute.Serialize(out);
    CArchive expected;
    expected << int32_t(2) << int32_t(1) << CString("05") << CString("");
    expected.WriteCount(CHomeNoInfo::kSlotCount);
    // The list frames its slots as objects, so they go through WriteObject here, unlike the bare
    // field bytes checked above.
    for (CHomeNo* s : chute.m_listHomeNo) expected.WriteObject(s);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    EXPECT_EQ(bytes, expected.GetBuffer());

    CArchive in(bytes);
    // The schema is not in the bytes, so the reader has to be told it before Serialize.
    in.SetObjectSchema(2);
    CHomeNoInfo copy;
    copy.Serialize(in);
    EXPECT_EQ(copy.m_bActive, 1);
    EXPECT_EQ(copy.m_strHomeNo, "05");
    ASSERT_EQ(copy.m_listHomeNo.GetCount(), CHomeNoInfo::kSlotCount);
    EXPECT_EQ(copy.FindSlot("A001"), copy.m_listHomeNo.GetHead());
    EXPECT_EQ(copy.m_listHomeNo.GetTail()->m_strCode, "0000");
    CArchive again;
    copy.Serialize(again);
    // Writing the copy again also covers the fields without a check of their own, such as the
    // text.
    EXPECT_EQ(again.GetBuffer(), bytes);
}

TEST(HomeNoInfo, OlderRecordsReadOnlyWhatTheyHold) {
    // Version 1: the slots only.
    CHomeNoInfo source("07");
    CArchive v1;
    v1 << int32_t(1);
    SerializeOwnedObList(v1, source.m_listHomeNo);
    CArchive in(v1.GetBuffer());
    // Schema 2 with record version 1: the schema admits the record, the version inside it then
    // limits what is read.
    in.SetObjectSchema(2);
    CHomeNoInfo chute;
    chute.Serialize(in);
    // The source's "07" was never written, so the number stays empty.
    EXPECT_EQ(chute.m_strHomeNo, "");
    EXPECT_EQ(chute.m_listHomeNo.GetCount(), CHomeNoInfo::kSlotCount);
    EXPECT_EQ(in.GetRemaining(), 0u);

    // Schema 1 holds nothing of the chute's; a slot of schema 1 or version 1 nothing after that.
    CArchive none(v1.GetBuffer());
    none.SetObjectSchema(1);
    CHomeNoInfo empty;
    empty.Serialize(none);
    EXPECT_EQ(empty.m_listHomeNo.GetCount(), 0);
    struct Case {
        unsigned schema;
        std::vector<int32_t> fields;
        size_t left;
    };
    // Schema 1 reads nothing, so its one int32 leaves 4 bytes; schema 2 reads version 1, stops
    // there and leaves 0. "KEPT" shows that the code was not overwritten.
    for (const Case& c : {Case{1, {2}, 4}, Case{2, {1}, 0}}) {
        CArchive record;
        for (int32_t v : c.fields) record << v;
        CArchive read(record.GetBuffer());
        read.SetObjectSchema(c.schema);
        CHomeNo slot;
        slot.m_strCode = "KEPT";
        slot.Serialize(read);
        EXPECT_EQ(slot.m_strCode, "KEPT") << c.schema;
        EXPECT_EQ(read.GetRemaining(), c.left) << c.schema;
    }
}
