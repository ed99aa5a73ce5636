// The IP device drawn in the real view: a box-form device shows how full it is.
#include <gtest/gtest.h>

#include <vector>

#include "common/FrontViewTest.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

// Rows of the frame (bottom first) on which the colour channel dominates somewhere.
std::vector<int> RowsWith(int channel) {
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<int> rows;
    for (int y = 0; y < GlTestContext::kHeight; ++y)
        for (int x = 0; x < GlTestContext::kWidth; ++x) {
            const uint8_t* p = &rgba[size_t(4 * (y * GlTestContext::kWidth + x))];
            if (p[channel] > 100 && p[2 - channel] < 30) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

} // namespace

using IpDeviceDrawTest = FrontViewTest;

TEST_F(IpDeviceDrawTest, BoxShowsTheHeldFractionInColourTwoBelow) {
    auto* d = new CGLIntelligentDevice2;
    d->SetDeviceNameEx("D", FALSE);
    doc.AddElement(d, TRUE);
    // Under the height the view shows of the floor.
    d->SetLength(2.0f), d->SetHeight(0.8f), d->SetWidth(2.0f);
    d->SetColor1(1.0f, 0.0f, 0.0f);
    d->SetColor2(0.0f, 0.0f, 1.0f);
    d->SetHoldH(10.0);
    d->SetNetHold(5.0);
    view.Render(1);
    const std::vector<int> red = RowsWith(0), blue = RowsWith(2);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    // Colour 2 below, colour 1 above, each about half of the side.
    EXPECT_LT(blue.back(), red.front() + 2);
    EXPECT_NEAR(double(blue.size()), double(red.size()), 0.2 * double(red.size()));

    // Without a hold limit the whole box is colour 1.
    d->SetHoldH(0.0);
    view.Render(1);
    EXPECT_TRUE(RowsWith(2).empty());
    EXPECT_NEAR(double(RowsWith(0).size()), double(red.size() + blue.size()), 3.0);
}
