// The hoist crane drawn through the real 3D view: the hook block hangs at the hook height under the
// trolley, in colour 2.
#include <gtest/gtest.h>

#include <array>

#include "common/FrontViewTest.h"
#include "devices/lifting/GLHoistCrane.h"

namespace {

using HoistCraneDrawTest = FrontViewTest;

bool IsGreen(const std::array<int, 3>& c) { return c[1] > 40 && c[1] > 2 * c[0] && c[1] > 2 * c[2]; }

TEST_F(HoistCraneDrawTest, TheHookBlockHangsAtTheHookHeight) {
    auto* crane = new CGLHoistCrane;
    crane->SetDeviceNameEx("HOIST_CRANE_00001", FALSE);
    crane->SetElementNumberOnly(1);
    crane->SetDocument(&doc);
    crane->SetColor1(1.0f, 0.0f, 0.0f);
    crane->SetColor2(0.0f, 1.0f, 0.0f);
    crane->SetHeight(2.0f);
    crane->ApplyProperties();  // the hook at the travel height, 1.5
    doc.AddElement(crane, 1);
    ASSERT_FLOAT_EQ(crane->GetHookHeight(), 1.5f);
    // Whether some pixel of the row at height y, within 0.2 of the crane's middle, is green.
    auto greenAt = [&](double y) {
        const int left = At(-0.2, y, 0.075).first, right = At(0.2, y, 0.075).first, row = At(0.0, y, 0.075).second;
        for (int x = left; x <= right; ++x) {
            const auto p = m_gl->ReadPixel(x, GlTestContext::kHeight - 1 - row);
            if (IsGreen({p[0], p[1], p[2]})) return true;
        }
        return false;
    };

    // Looks at the crane's middle at height y from the front, close up.
    auto lookAt = [&](float y) {
        view.m_fDistance = 8.0f;
        view.m_fTargetY = view.m_fNextTargetY = view.m_fGoalTargetY = y;
        view.Render(1);
    };

    // A hook lowered to 0.5 (1.0 below the top): the block spans 0.5 to 0.65 and nothing hangs
    // below it; the cables lead up to the trolley.
    crane->SetHomePosition(0.0f, 1.0f, 0.0f);
    crane->Reset();
    ASSERT_FLOAT_EQ(crane->GetHookHeight(), 0.5f);
    lookAt(0.575f);
    EXPECT_TRUE(greenAt(0.575));
    EXPECT_TRUE(greenAt(0.9));  // a cable
    EXPECT_FALSE(greenAt(0.45));
    EXPECT_FALSE(greenAt(0.25));
    lookAt(2.45f);
    EXPECT_TRUE(greenAt(2.45));  // the trolley's top, above the girder

    // With the hook at 1.2 the block follows; a home position cannot raise the travel height.
    crane->SetHomePosition(0.0f, 0.3f, 0.0f);
    crane->Reset();
    EXPECT_FLOAT_EQ(crane->GetHookHeight(), 0.5f);
    crane->SetHomeYPosn(0.3f);
    crane->Reset();
    ASSERT_FLOAT_EQ(crane->GetHookHeight(), 1.2f);
    lookAt(1.2f);
    EXPECT_TRUE(greenAt(1.275));
    EXPECT_FALSE(greenAt(1.15));
}

}  // namespace
