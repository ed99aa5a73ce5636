/*
 * Checks the archive bytes and the edge cases of link records, the insertion-ordered string map
 * and the layer mask. The archive tests compare the written bytes with a hand-built sequence, then
 * move the buffer into a reading archive and inspect the objects that come out. Those objects are
 * new heap objects which the tests delete themselves, while the ones written live on the stack.
 * The layer tests need no archive and look at return values and the text form.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GLElement.h"
#include "core/LayerSet.h"
#include "core/LinkInfo.h"
#include "core/OrderedStringMap.h"
#include "fw/Archive.h"

TEST(LinkInfo, FreshRecordRoundTrips) {
    CLinkInfo info;
    CArchive out;
    out.WriteObject(&info);
    // A class met for the first time is written as the tag 0xFFFF, its schema 1 and the length 9
    // of its name, each a little-endian 16-bit value, then the name without a terminator.
    std::vector<uint8_t> expected = {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00};
    for (char c : std::string("CLinkInfo")) expected.push_back(uint8_t(c));
    expected.push_back(0x00);              // empty name
    expected.insert(expected.end(), {0x00, 0x00});  // no element
    EXPECT_EQ(out.GetBuffer(), expected);
    CArchive in(out.TakeBuffer());
    auto* back = in.ReadObjectOf<CLinkInfo>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_strConnectionName, "");
    EXPECT_EQ(back->m_pElement, nullptr);
    delete back;
}

TEST(LinkInfo, NameAndElementRoundTrip) {
    CGLElement target;
    CLinkInfo info("ControlConnect3", &target);
    CArchive out;
    out.WriteObject(&info);
    CArchive in(out.TakeBuffer());
    auto* back = in.ReadObjectOf<CLinkInfo>();
    EXPECT_EQ(back->m_strConnectionName, "ControlConnect3");
    ASSERT_NE(back->m_pElement, nullptr);
    EXPECT_TRUE(back->m_pElement->IsKindOf(RUNTIME_CLASS(CGLElement)));
    // Reading made two objects, the record and its element. The element goes first because its
    // pointer is held in the record.
    delete back->m_pElement;
    delete back;
}

namespace {
// Collects the values in order-list sequence. GetNextValue moves the position on, and a null
// position ends the walk, so an empty map gives an empty vector.
std::vector<void*> Order(const COrderedStringMap& map) {
    std::vector<void*> v;
    for (POSITION p = map.GetHeadValuePosition(); p;) v.push_back(map.GetNextValue(p));
    return v;
}
}  // namespace

TEST(OrderedStringMap, SettingAgainMovesTheValueToTheEnd) {
    CGLElement a, b, c;
    COrderedStringMap map;
    EXPECT_EQ(map.GetFormatNumber(), 1);
    map.SetAt("A", &a);
    map.SetAt("B", &b);
    // The same key and value again still counts as a new insertion: the order goes from a, b to b,
    // a.
    map.SetAt("A", &a);
    EXPECT_EQ(Order(map), (std::vector<void*>{&b, &a}));
    map.SetAt("B", &c);  // new value replaces the old one in the order list
    EXPECT_EQ(Order(map), (std::vector<void*>{&a, &c}));
    EXPECT_EQ(map.GetCount(), 2);
    // Removing an unknown key reports FALSE and must leave the order list as it was.
    EXPECT_FALSE(map.RemoveKey("Z"));
    EXPECT_EQ(Order(map), (std::vector<void*>{&a, &c}));
    EXPECT_TRUE(map.RemoveKey("A"));
    EXPECT_EQ(Order(map), (std::vector<void*>{&c}));
    void* v = nullptr;
    EXPECT_TRUE(map.Lookup("B", v));
    EXPECT_EQ(v, &c);
}

namespace {
std::vector<uint8_t> Bytes(std::initializer_list<int> ints) {
    std::vector<uint8_t> v;
    for (int i : ints) v.push_back(uint8_t(i));
    return v;
}
}  // namespace

TEST(OrderedStringMap, ArchiveLayouts) {
    CGLElement x, y;
    x.SetDeviceNameEx("X", FALSE);
    y.SetDeviceNameEx("Y", FALSE);
    COrderedStringMap map;
    map.SetAt("key-of-y", &y);  // the element's own name is written, not the key
    map.SetAt("X", &x);

    // The pairs: each name as a text, then the element as an object (its own record follows the
    // class tag the first time).
    auto expected = [&](bool header) {
        // Both elements go through one archive, because the second is written with a reference to
        // the class tag that the first one left there. Separate archives would repeat the full
        // tag.
        CArchive e;
        e.m_bVersionHeader = header;
        if (header) e << int32_t(1);
        e << int32_t(2) << CString("Y");
        e.WriteObject(&y);
        e << CString("X");
        e.WriteObject(&x);
        return e.GetBuffer();
    };
    // 0x0A is 10, the length of "CGLElement".
    std::vector<uint8_t> classTag = Bytes({0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00});
    for (char ch : std::string("CGLElement")) classTag.push_back(uint8_t(ch));

    for (bool header : {true, false}) {
        CArchive out;
        out.m_bVersionHeader = header;
        map.Serialize(out);
        std::vector<uint8_t> want = expected(header);
        EXPECT_EQ(out.GetBuffer(), want);
        // 4 + 4 + 2 = 10 bytes with the version and 4 + 2 = 6 without, the text "Y" being a length
        // byte and one character.
        size_t at = header ? 10 : 6;  // after the version, the count and the text "Y"
        ASSERT_GT(out.GetBuffer().size(), at + classTag.size());
        EXPECT_TRUE(std::equal(classTag.begin(), classTag.end(), out.GetBuffer().begin() + long(at)));

        CArchive in(out.TakeBuffer());
        // The reader has to be given the same flag as the writer: with a version the first number
        // is 1, without it the first number is the count 2.
        in.m_bVersionHeader = header;
        COrderedStringMap back;
        back.Serialize(in);
        ASSERT_EQ(back.GetOrderCount(), 2);
        std::vector<void*> order = Order(back);
        EXPECT_EQ(static_cast<CGLElement*>(order[0])->GetName(), "Y");
        void* found = nullptr;
        // The value stored under "key-of-y" now answers to "Y", since the element's name took the
        // place of the key in the archive.
        EXPECT_TRUE(back.Lookup("Y", found));
        EXPECT_EQ(found, order[0]);
        EXPECT_TRUE(back.Lookup("X", found));
        EXPECT_EQ(found, order[1]);
        // Deleted last, as the lookups above compare against these pointers.
        for (void* v : order) delete static_cast<CGLElement*>(v);
    }
}

// After the version 1 come the counts 65535 and 256, with no pairs behind them. Loading has to end
// in an archive exception in both cases.
TEST(OrderedStringMap, DamagedCountIsRefused) {
    std::vector<uint8_t> bytes = Bytes({1, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00});
    CArchive in(bytes);
    COrderedStringMap map;
    EXPECT_THROW(map.Serialize(in), CArchiveException);
    std::vector<uint8_t> big = Bytes({1, 0, 0, 0, 0x00, 0x01, 0x00, 0x00});
    CArchive in2(big);
    EXPECT_THROW(map.Serialize(in2), CArchiveException);
}

TEST(LayerSet, MaskFormatsAndCounts) {
    CLayerSet set(5);
    EXPECT_EQ(set.GetLayerCount(), 32);
    CString text = set.Format();
    EXPECT_EQ(text.GetLength(), 32);
    // 5 is binary 101, so layers 0 and 2 are on. The text runs from the highest layer down, which
    // puts layer 0 in the last character.
    EXPECT_EQ(text, "00000000000000000000000000000101");
    int32_t out = 0;
    // The mask comes back twice, as the return value and through the argument.
    EXPECT_EQ(set.GetMask(out), 5);
    EXPECT_EQ(out, 5);
    set.ClearAll();
    EXPECT_EQ(set.GetMask(out), 0);
    // Reset goes further than ClearAll: it takes the width away too, so there are no layers left
    // to format.
    set.Reset();
    EXPECT_EQ(set.GetLayerCount(), 0);
    EXPECT_EQ(set.Format(), "");
}

TEST(LayerSet, IndexesOutsideTheWidthAreRefused) {
    CLayerSet set(0);
    set.SetWidthKind(CLayerSet::Width8);
    // The setters answer 1 when the index fits the width and 0 when it is refused. Eight layers
    // have the indexes 0 to 7.
    EXPECT_EQ(set.SetLayerOn(8), 0);
    EXPECT_EQ(set.SetLayerOn(-1), 0);
    EXPECT_EQ(set.SetLayerOn(7), 1);
    EXPECT_EQ(set.IsLayerOn(7), 1);
    EXPECT_EQ(set.IsLayerOn(8), 0);
    EXPECT_EQ(set.Format(), "10000000");
    EXPECT_EQ(set.SetLayer(7, 0), 1);
    EXPECT_EQ(set.IsLayerOn(7), 0);
    set.SetWidthKind(CLayerSet::Width16);
    EXPECT_EQ(set.GetLayerCount(), 16);
    // Kind 4 accepts layer 31, which then shows as the first character. Kind 5 has no usable
    // layer, so even index 0 is refused.
    set.SetWidthKind(4);
    EXPECT_EQ(set.SetLayerOn(31), 1);
    EXPECT_EQ(set.Format()[0], '1');
    set.SetWidthKind(5);
    EXPECT_EQ(set.SetLayerOn(0), 0);
}

TEST(LayerSet, RawMaskHelpers) {
    EXPECT_EQ(SetMaskBit(0, 31), int32_t(0x80000000u));
    // An index outside 0 to 31 returns the mask unchanged. The helpers need that check because
    // shifting a 32-bit value by 32 or more is undefined in C++.
    EXPECT_EQ(SetMaskBit(1, 32), 1);
    EXPECT_EQ(ClearMaskBit(3, 0), 2);
    EXPECT_EQ(ClearMaskBit(3, -1), 3);
    EXPECT_EQ(TestMaskBit(4, 2), 1);
    // All bits of -1 are set, so an index wrapped to 40 - 32 = 8 would answer 1. The 0 shows that
    // it is refused instead.
    EXPECT_EQ(TestMaskBit(-1, 40), 0);
}

TEST(LinkInfo, ObjectListWithRepeatedRecord) {
    CLinkInfo a("ControlConnect1", nullptr), b("B", nullptr);
    CListT<CLinkInfo*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&a);
    CArchive out;
    SerializeObList(out, list);
    // The list starts with its 16-bit count, 3, followed by the class tag for the first record.
    std::vector<uint8_t> expected = {0x03, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00};
    for (char c : std::string("CLinkInfo")) expected.push_back(uint8_t(c));
    expected.push_back(0x0F);
    for (char c : std::string("ControlConnect1")) expected.push_back(uint8_t(c));
    // Classes and objects share one numbering: the class is 1, a is 2 and b is 3. After a's null
    // element, 0x8001 means "class 1 again" and introduces b. The closing 0x0002 stands for the
    // whole of a, so its name is not written a second time.
    expected.insert(expected.end(), {0x00, 0x00, 0x01, 0x80, 0x01, 'B', 0x00, 0x00, 0x02, 0x00});
    EXPECT_EQ(out.GetBuffer(), expected);

    CArchive in(out.TakeBuffer());
    CListT<CLinkInfo*> back;
    SerializeObList(in, back);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetHead(), back.GetTail());
    EXPECT_EQ(back.GetHead()->m_strConnectionName, "ControlConnect1");
    // Head and tail are one object, so two deletes free the three entries. Deleting the tail as
    // well would free it twice.
    delete back.GetHead();
    delete back.GetAt(back.FindIndex(1));
}
