/*
 * Checks a list that keeps element pointers sorted by a float value and walks them with a cursor
 * of its own. The value comes from the element's GetInputOffset when it is added plainly, or from
 * the caller through AddWithValue. The tests compare the pointers that come back, and the last one
 * also pins the stored bytes and reads them again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/FloatPtrList.h"
#include "core/GLElement.h"
#include "fw/Archive.h"

namespace {
class COffsetElement : public CGLElement {
public:
    explicit COffsetElement(float offset) : m_fOffset(offset) {}
    float GetInputOffset() override { return m_fOffset; }
    float m_fOffset;
};

// Stops at the first null, so a walk leaves the cursor past the last entry.
std::vector<CGLElement*> Walk(CFloatPtrList& list) {
    std::vector<CGLElement*> out;
    list.MoveFirst();
    while (CGLElement* e = list.GetNextCargo()) out.push_back(e);
    return out;
}
} // namespace

TEST(FloatPtrList, KeepsValueOrderAndInsertionOrderOfEqualValues) {
    COffsetElement a(2), b(1), c(2), d(3);
    CFloatPtrList list;
    // a and c share the value 2, so c must land behind a, while b with 1 moves to the front.
    for (CGLElement* e : {(CGLElement*)&a, (CGLElement*)&b, (CGLElement*)&c, (CGLElement*)&d}) EXPECT_TRUE(list.Add(e));
    EXPECT_FALSE(list.Add(&a));  // one entry per element
    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_EQ(Walk(list), (std::vector<CGLElement*>{&b, &a, &c, &d}));
    EXPECT_EQ(list.GetNextCargo(), nullptr);  // the cursor ran off the end
    EXPECT_EQ(list.GetHeadCargo(), &b);
    EXPECT_EQ(list.GetTailCargo(), &d);
    ASSERT_TRUE(list.MoveLast());
    EXPECT_EQ(list.GetPrevCargo(), &d);
    EXPECT_EQ(list.GetPrevCargo(), &c);

    EXPECT_TRUE(list.SetCurrent(&a));
    EXPECT_TRUE(list.RemoveCurrent());
    EXPECT_EQ(list.GetNextCargo(), nullptr);  // the cursor stood on the removed entry
    EXPECT_TRUE(list.Remove(&d));
    EXPECT_FALSE(list.Remove(&d));
    list.DeleteHead();
    EXPECT_EQ(list.GetHeadCargo(), &c);
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(b.GetName(), "UNKNOWN");  // the elements live on
}

TEST(FloatPtrList, CargoAtValueAndNames) {
    CGLElement one, five, seven;
    five.SetDeviceNameEx("FIVE", FALSE);
    CFloatPtrList list;
    list.AddWithValue(1.0f, &one);
    list.AddWithValue(5.0f, &five);
    list.AddWithValue(7.0f, &seven);
    // true asks for the entry after the value, false for the one at or before it: 5.0 gives seven,
    // then five.
    EXPECT_EQ(list.GetCargoAtValue(5.0, true), &seven);
    EXPECT_EQ(list.GetCargoAtValue(5.0, false), &five);
    EXPECT_EQ(list.GetCargoAtValue(7.0, true), nullptr);
    EXPECT_EQ(list.GetCargoAtValue(0.5, false), nullptr);
    EXPECT_EQ(list.FindByName("FIVE"), &five);
    EXPECT_EQ(list.FindByName("SIX"), nullptr);
}

TEST(FloatPtrList, ArchiveFormAndDamage) {
    CGLElement e;
    CFloatPtrList list;
    list.AddWithValue(2.5f, &e);
    CArchive out;
    // Written before the list, so that the list's entry is stored as a reference back to it;
    // reading follows the same order.
    out.WriteObject(&e);
    list.Serialize(out);
    // count 1, new class CFloatPtrCargo (schema 1), value 2.5, then the element as a back-reference.
    const std::vector<uint8_t>& b = out.GetBuffer();
    // 32 bytes: 2 for the count, 6 for tag, schema and name length, 14 for the name, 8 for the
    // value, 2 for the reference.
    std::vector<uint8_t> tail(b.end() - 32, b.end());
    std::vector<uint8_t> expected = {1, 0, 0xFF, 0xFF, 1, 0, 14, 0};
    for (char ch : std::string("CFloatPtrCargo")) expected.push_back(uint8_t(ch));
    double value = 2.5;
    const auto* v = reinterpret_cast<const uint8_t*>(&value);
    expected.insert(expected.end(), v, v + 8);
    expected.insert(expected.end(), {2, 0});  // the element is object 2 (after its class)
    ASSERT_EQ(tail.size(), expected.size());
    EXPECT_EQ(tail, expected);

    CArchive in(out.TakeBuffer());
    CGLElement* back = in.ReadObjectOf<CGLElement>();
    CFloatPtrList copy;
    copy.Serialize(in);
    EXPECT_EQ(copy.GetHeadCargo(), back);
    delete back;

    // Promises five entries but ends right after the first new-class tag.
    std::vector<uint8_t> cut = {5, 0, 0xFF, 0xFF};
    CArchive damaged(cut);
    CFloatPtrList none;
    EXPECT_THROW(none.Serialize(damaged), CArchiveException);
}
