// The pallet source's drawing seen from above: the stack of pallets stands on the source's corner,
// every runner under its deck, and the body follows the draw passes as every element's does.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLCargoCartSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

class PalletSourceDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    CGLPalletSource* source = nullptr;

    void SetUp() override {
        // Skipping leaves SetUp before the source is created. TearDown still runs after a skip,
        // which is why it checks the context again.
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        // Set before the constructor runs, as that is when the defaults are chosen.
        host.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        source = new CGLPalletSource;
        doc.AddElement(source, TRUE);
        source->SetLength(1.2f);
        source->SetWidth(1.0f);
        source->SetHeight(0.9f);
        GlTestContext::Get()->ResetToPlanView(1.6);
    }
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    void Draw() {
        // Lighting is off around the drawing so that it cannot darken a pixel to black; it is
        // switched off again afterwards in case the element turned it on.
        glDisable(GL_LIGHTING);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        source->Draw(nullptr, 0, 1);
        glDisable(GL_LIGHTING);
    }
    static bool DrawnAt(int x, int y) {
        const auto p = GlTestContext::Get()->ReadPixel(x, y);
        // Any colour other than black counts as drawn, so the check relies on a black background
        // and would miss a black surface.
        return p[0] || p[1] || p[2];
    }
};

TEST_F(PalletSourceDrawTest, TheStackStandsOnTheCornerWithEveryRunnerUnderItsDeck) {
    Draw();
    // The deck outline: from the source's corner over its length and width.
    GlTestContext* gl = GlTestContext::Get();
    const auto a = gl->Project(0.0, 0.0, 0.0);
    // The opposite corner lies 1.2 along x and 1.0 along z. Minimum and maximum are taken below
    // because the projection may reverse an axis.
    const auto b = gl->Project(1.2, 0.0, 1.0);
    const int x0 = int(std::min(a[0], b[0])), x1 = int(std::max(a[0], b[0]));
    const int y0 = int(std::min(a[1], b[1])), y1 = int(std::max(a[1], b[1]));
    int inside = 0, outside = 0;
    for (int y = 0; y < GlTestContext::kHeight; ++y)
        for (int x = 0; x < GlTestContext::kWidth; ++x) {
            if (!DrawnAt(x, y)) continue;
            // One pixel of margin on each side allows for rounding at the edges.
            if (x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1) ++inside;
            else ++outside;
        }
    EXPECT_EQ(outside, 0);  // nothing, no runner either, beyond the deck
    // The right side is the outline's area less a border, so bare edges or a deck with wide gaps
    // would not reach it.
    EXPECT_GT(inside, (x1 - x0 - 2) * (y1 - y0 - 2));  // the deck covers its outline
    const auto centre = gl->Project(0.6, 0.0, 0.5);
    EXPECT_TRUE(DrawnAt(int(centre[0]), int(centre[1])));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PalletSourceDrawTest, ATransparentSourceDrawsItsBodyOnlyInTheTransparentPass) {
    // Added to the existing flags so that the others stay as they were.
    source->SetFlags(source->GetFlags() | CGLElement::FLAG_TRANSPARENT);
    // Draws with the same pass arguments as the opaque test, where this centre pixel was filled.
    Draw();
    const auto centre = GlTestContext::Get()->Project(0.6, 0.0, 0.5);
    EXPECT_FALSE(DrawnAt(int(centre[0]), int(centre[1])));
}

TEST_F(PalletSourceDrawTest, ACargoCartSourceFromAModelFileDrawsThePalletStack) {
    CKorvexDoc model;
    auto* cargo = new CGLCargoCartSource;
    model.AddElement(cargo, TRUE);
    cargo->SetDeviceNameEx("CARGO_00001", FALSE);
    cargo->SetLength(1.2f);
    cargo->SetWidth(1.0f);
    cargo->SetHeight(0.9f);
    CKorvexDoc read;
    // The cargo source goes through a save and a load, so the drawing relies on the restored size,
    // not on the values set above.
    ASSERT_TRUE(read.LoadFromBytes(model.SaveToBytes())) << read.GetLoadError().c_str();
    auto* drawn = DynamicDownCast<CGLCargoCartSource>(read.FindElementByName("CARGO_00001"));
    ASSERT_NE(drawn, nullptr);
    // The fixture's Draw would draw its own pallet source, so the steps are repeated here for the
    // loaded one.
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn->Draw(nullptr, 0, 1);
    GlTestContext* gl = GlTestContext::Get();
    const auto centre = gl->Project(0.6, 0.0, 0.5);
    EXPECT_TRUE(DrawnAt(int(centre[0]), int(centre[1])));
    // At 1.5 the point lies past the length of 1.2, so a stack drawn too long or out of place
    // would show here.
    const auto beyond = gl->Project(1.5, 0.0, 0.5);
    EXPECT_FALSE(DrawnAt(int(beyond[0]), int(beyond[1])));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
