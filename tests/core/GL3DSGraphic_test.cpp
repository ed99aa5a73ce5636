// The 3DS figure's stored form after the element part: vertices and materials round-trip, a
// version-2 record brings its three scales, and an index beyond the vertices is refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GL3DSGraphic.h"
#include "fw/Archive.h"

namespace {

std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    CArchive out;
    write(out);
    return out.GetBuffer();
}

// The element part of a plain figure, as the figure writes it.
std::vector<uint8_t> ElementPart() {
    CGL3DSGraphic plain;
    return Bytes([&](CArchive& ar) { plain.CGLElement::Serialize(ar); });
}

// The figure's own part: one vertex count, one material with one triangle (indices a, b, c).
void WriteModelPart(CArchive& ar, int version, int32_t a, int32_t b, int32_t c) {
    ar << int32_t(version) << int32_t(3) << int32_t(1);
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 8; ++i) ar << float(v * 10 + i);
    ar << CString("01 - Default");
    for (int i = 0; i < 12; ++i) ar << float(i) / 16.0f;
    ar << int32_t(0) << int32_t(1) << a << b << c << 0.0f << 1.0f << 0.0f << CString("wood.bmp");
    if (version == 2) ar << 0.5f << 0.25f << 0.125f;
}

} // namespace

TEST(GL3DSGraphic, TheStoredFormRoundTripsAndVersionTwoCarriesItsScales) {
    std::vector<uint8_t> bytes = ElementPart();
    const std::vector<uint8_t> part = Bytes([](CArchive& ar) { WriteModelPart(ar, 3, 0, 1, 2); });
    bytes.insert(bytes.end(), part.begin(), part.end());

    CGL3DSGraphic figure;
    CArchive in(bytes);
    figure.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(figure.HasModel(), 1);
    ASSERT_EQ(figure.GetVertices().size(), 3u);
    EXPECT_EQ(figure.GetVertices()[2].z, 27.0f);
    ASSERT_EQ(figure.GetMaterials().size(), 1u);
    EXPECT_EQ(figure.GetMaterials()[0].indices, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(figure.GetMaterials()[0].textureName, CString("wood.bmp"));
    EXPECT_EQ(Bytes([&](CArchive& ar) { figure.Serialize(ar); }), bytes);

    std::vector<uint8_t> old = ElementPart();
    const std::vector<uint8_t> part2 = Bytes([](CArchive& ar) { WriteModelPart(ar, 2, 0, 1, 2); });
    old.insert(old.end(), part2.begin(), part2.end());
    CGL3DSGraphic two;
    CArchive in2(old);
    two.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_EQ(two.GetScaleX(), 0.5f);
    EXPECT_EQ(two.GetScaleY(), 0.25f);
    EXPECT_EQ(two.GetScaleZ(), 0.125f);
}

TEST(GL3DSGraphic, AnIndexBeyondTheVerticesIsAnArchiveError) {
    std::vector<uint8_t> bytes = ElementPart();
    const std::vector<uint8_t> part = Bytes([](CArchive& ar) { WriteModelPart(ar, 3, 0, 1, 3); });
    bytes.insert(bytes.end(), part.begin(), part.end());
    CGL3DSGraphic figure;
    CArchive in(bytes);
    EXPECT_THROW(figure.Serialize(in), CArchiveException);
}
