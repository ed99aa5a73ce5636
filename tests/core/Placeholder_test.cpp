#include <gtest/gtest.h>

#include <cstring>

#include "core/DummyBox.h"
#include "core/GLDummyElement.h"
#include "fw/Archive.h"

TEST(Placeholder, DummyBoxRecordAndOldVersion) {
    CDummyBox box;
    EXPECT_TRUE(box.IsPlaceholder());
    EXPECT_FALSE(CGLElement().IsPlaceholder());
    box.SetMarkFlag(1);
    box.SetMarkValue(42);
    box.SetGapFlag(1);
    CArchive out;
    box.Serialize(out);
    const std::vector<uint8_t>& b = out.GetBuffer();
    ASSERT_GE(b.size(), 16u);
    int32_t tail[4];
    std::memcpy(tail, b.data() + b.size() - 16, 16);
    EXPECT_EQ(tail[0], 2);
    EXPECT_EQ(tail[1], 1);
    EXPECT_EQ(tail[2], 42);
    EXPECT_EQ(tail[3], 1);

    // A version-1 part holds only the reservation flag: value and gap flag stay 0.
    std::vector<uint8_t> old(b.begin(), b.end() - 16);
    for (int32_t v : {1, 1}) old.insert(old.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
    CDummyBox back;
    CArchive in(old);
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetMarkFlag(), 1);
    EXPECT_EQ(back.GetMarkValue(), 0);
    EXPECT_EQ(back.GetGapFlag(), 0);
    EXPECT_EQ(back.GetLinkedBox(), nullptr);
}

TEST(Placeholder, DummyElementRecordKeepsAllButTheTexts) {
    CGLDummyElement source;
    source.SetBarcode("two");
    source.SetDestination("three");
    source.SetName("BOX");
    source.SetPositionY(2.0f);
    source.SetRotationZ(45.0f);
    source.SetRed(0.5f);
    CArchive out;
    source.Serialize(out);
    EXPECT_EQ(out.GetBuffer().size(), 4u + 4u + 4u + 12u * 4u);  // version, visible, "BOX", twelve floats
    CGLDummyElement back;
    back.SetBarcode("x");
    CArchive in(out.TakeBuffer());
    back.Serialize(in);
    EXPECT_EQ(back.GetName(), "BOX");
    EXPECT_FLOAT_EQ(back.GetPositionY(), 2.0f);
    EXPECT_FLOAT_EQ(back.GetRotationZ(), 45.0f);
    EXPECT_FLOAT_EQ(back.GetRed(), 0.5f);
    EXPECT_FLOAT_EQ(back.GetBlue(), 0.0f);
    EXPECT_EQ(back.GetBarcode(), "x");  // not stored

    CGLDummyElement target;
    source.CopyTo(&target);
    EXPECT_FLOAT_EQ(target.GetRotationZ(), 45.0f);
    EXPECT_EQ(target.GetName(), "UNKNOWN");  // the name is not copied

    // Back to the defaults: every field, the two texts too.
    source.SetDefaults();
    EXPECT_EQ(source.GetName(), "UNKNOWN");
    EXPECT_EQ(source.GetBarcode(), "");
    EXPECT_EQ(source.GetDestination(), "");
    EXPECT_FLOAT_EQ(source.GetPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(source.GetRed(), 1.0f);
}
