// The folding-container source's drawing seen from above: the stack of slabs is centred on the
// source's origin and covers its length and width in colour 1, also when the source comes from a
// model file; drawing leaves the connection points where the placement puts them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

class OriconSourceDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};

    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        host.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        GlTestContext::Get()->ResetToPlanView(1.6);
    }
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    static void Draw(CGLElement* e) {
        glDisable(GL_LIGHTING);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        e->Draw(nullptr, 0, 1);
    }
};

TEST_F(OriconSourceDrawTest, TheSlabsCoverTheSourceAroundItsOriginInColourOne) {
    CKorvexDoc model;
    auto* source = new CGLOriconSource;
    model.AddElement(source, TRUE);
    source->SetDeviceNameEx("ORICON_SOURCE_00001", FALSE);
    source->SetDimensions(1.2f, 1.0f, 0.5f);
    source->SetColor1(1.0f, 0.0f, 0.0f);
    CKorvexDoc read;
    ASSERT_TRUE(read.LoadFromBytes(model.SaveToBytes())) << read.GetLoadError().c_str();
    auto* drawn = DynamicDownCast<CGLOriconSource>(read.FindElementByName("ORICON_SOURCE_00001"));
    ASSERT_NE(drawn, nullptr);
    Draw(drawn);

    GlTestContext* gl = GlTestContext::Get();
    const auto a = gl->Project(-0.6, 0.0, -0.5);
    const auto b = gl->Project(0.6, 0.0, 0.5);
    const int x0 = int(std::min(a[0], b[0])), x1 = int(std::max(a[0], b[0]));
    const int y0 = int(std::min(a[1], b[1])), y1 = int(std::max(a[1], b[1]));
    int inside = 0, outside = 0;
    for (int y = 0; y < GlTestContext::kHeight; ++y)
        for (int x = 0; x < GlTestContext::kWidth; ++x) {
            const auto p = gl->ReadPixel(x, y);
            if (!(p[0] || p[1] || p[2])) continue;
            if (x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1) ++inside;
            else ++outside;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, (x1 - x0 - 2) * (y1 - y0 - 2));
    const auto centre = gl->Project(0.0, 0.0, 0.0);
    const auto pixel = gl->ReadPixel(int(centre[0]), int(centre[1]));
    EXPECT_GT(pixel[0], 200);
    EXPECT_LT(pixel[1], 50);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Selected, the drawing refreshes the connection points; they stay those of the placement:
    // the origin and (L, H, 0), both above the base slab.
    drawn->SetPosition(2.0f, 0.0f, 3.0f);
    drawn->SetSelected(1);
    Draw(drawn);
    float x = 0, y = 0, z = 0;
    drawn->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 3.2f);
    EXPECT_FLOAT_EQ(y, 0.55f);
    EXPECT_FLOAT_EQ(z, 3.0f);
    drawn->GetPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 0.05f);
    EXPECT_FLOAT_EQ(z, 3.0f);
}

} // namespace
