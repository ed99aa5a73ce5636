// The pallet's cage and folding-container forms seen from above: the container's held count
// stands inside the container, and the cage's mesh sides stand around the deck; a translucent
// pallet's passes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "gfx/ElementStateFlags.h"

namespace {

class PalletDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CGLPallet pallet;

    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        pallet.SetLength(1.2f);
        pallet.SetWidth(0.8f);
        pallet.SetHeight(0.6f);
        pallet.SetColor1Red(1), pallet.SetColor1Green(0), pallet.SetColor1Blue(0);
        pallet.SetColor2Red(0), pallet.SetColor2Green(0), pallet.SetColor2Blue(1);
        GlTestContext::Get()->ResetToPlanView(1.0);
    }
    void TearDown() override {
        pallet.GetChildList2()->RemoveAll();
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    std::array<uint8_t, 4> PixelAbove(double x, double z) {
        const auto w = GlTestContext::Get()->Project(x, 0.0, z);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    }
};

TEST_F(PalletDrawTest, FoldingContainerShowsItsHeldCountInsideTheContainer) {
    pallet.SetForm(CGLPallet::FORM_ORICON);
    std::vector<std::unique_ptr<CGLElement>> held;
    for (int i = 0; i < 7; ++i) {
        held.push_back(std::make_unique<CGLElement>());
        pallet.GetChildList2()->AddTail(held.back().get());
    }
    pallet.Draw(nullptr, 1, 1);
    // Seven pieces: a row of five along the -z edge and two more from -x in the next row, in the
    // count colour (0.4, 0.8, 0.3); the container's floor (colour 1) elsewhere.
    for (double x : {-0.4, 0.0, 0.4}) {
        auto row = PixelAbove(x, -0.32);
        EXPECT_EQ(row[0], 102) << x;
        EXPECT_EQ(row[1], 204) << x;
    }
    auto single = PixelAbove(-0.5, -0.16);
    EXPECT_EQ(single[1], 204);
    auto floor = PixelAbove(0.3, 0.2);
    EXPECT_EQ(floor[0], 255);
    EXPECT_EQ(floor[1], 0);
    auto outside = PixelAbove(-0.8, 0.0);
    EXPECT_EQ(outside[0] | outside[1] | outside[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PalletDrawTest, CageCartShowsItsMeshSidesInColourTwoAroundTheDeck) {
    pallet.SetForm(CGLPallet::FORM_CAGE);
    pallet.Draw(nullptr, 1, 1);
    // Turned a quarter about y, the cage's closed sides are the pallet's ends and its -z side;
    // its bars run along them, above the deck.
    auto end = PixelAbove(-0.59, 0.0);
    EXPECT_EQ(end[2], 255);
    auto deck = PixelAbove(0.0, 0.0);
    EXPECT_EQ(deck[0], 255);
    EXPECT_EQ(deck[2], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace

namespace {

// A translucent pallet leaves its deck to the translucent pass, unless every device is drawn at
// once.
TEST(PalletDrawPasses, ATranslucentPalletDrawsItsDeckWhenEveryDeviceIsDrawn) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
    CKorvexDoc doc;
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00001", 1, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    pallet->SetColor1(1, 0, 0);
    pallet->SetTransparency(1, 0.5f);
    GlTestContext* gl = GlTestContext::Get();
    auto deck = [&] {
        gl->ResetToPlanView(1.0);
        pallet->Draw(nullptr, 1, 1);
        const auto w = gl->Project(0.1, 0.0, 0.1);
        return gl->ReadPixel(int(w[0]), int(w[1]));
    };
    EXPECT_EQ(deck()[0], 0);
    doc.SetDisplayValueB(int(kDisplayAllDevices));
    EXPECT_EQ(deck()[0], 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    gl->Reset();
}

} // namespace
