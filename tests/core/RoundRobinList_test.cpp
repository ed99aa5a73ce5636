/*
 * Pins the stored bytes of CRoundRobinList: a fresh list writes version 2 and two positions, a
 * version 1 record still loads, and the list survives a trip as an object. Bytes written to one
 * archive are moved into a second one and read back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/RoundRobinList.h"
#include "fw/Archive.h"

TEST(RoundRobinList, StoredFormIsVersionAndTwoPositions) {
    CRoundRobinList list;
    EXPECT_EQ(list.m_nWorking, 0);
    EXPECT_EQ(list.m_nVersion, 2);
    EXPECT_EQ(list.m_nFirstPosition, -1);
    EXPECT_EQ(list.m_nSecondPosition, -1);

    list.m_nFirstPosition = 3;
    list.m_nSecondPosition = 7;
    CArchive out;
    list.Serialize(out);
    // Three little-endian 32-bit values, 12 bytes in all: the version 2, then 3, then 7.
    const std::vector<uint8_t> expected = {2, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(out.GetBuffer(), expected);

    CRoundRobinList back;
    CArchive in(out.TakeBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.m_nFirstPosition, 3);
    EXPECT_EQ(back.m_nSecondPosition, 7);
}

TEST(RoundRobinList, VersionOneRecordHoldsTheFirstPositionOnly) {
    CRoundRobinList list;
    // The 9 is set beforehand to show that an 8-byte version 1 record leaves the second position
    // as it was.
    list.m_nSecondPosition = 9;
    CArchive in(std::vector<uint8_t>{1, 0, 0, 0, 5, 0, 0, 0});
    list.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(list.m_nFirstPosition, 5);
    EXPECT_EQ(list.m_nSecondPosition, 9);
}

TEST(RoundRobinList, TravelsAsAnObjectReference) {
    EXPECT_EQ(RUNTIME_CLASS(CRoundRobinList)->m_wSchema, 1u | VERSIONABLE_SCHEMA);
    CRoundRobinList list;
    list.m_nFirstPosition = 0;
    list.m_nSecondPosition = 4;
    CArchive out;
    out.WriteObject(&list);
    CArchive in(out.TakeBuffer());
    // ReadObjectOf creates the object, so the test has to delete it.
    auto* back = in.ReadObjectOf<CRoundRobinList>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nFirstPosition, 0);
    EXPECT_EQ(back->m_nSecondPosition, 4);
    delete back;
}
