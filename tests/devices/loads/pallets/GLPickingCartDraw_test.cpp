// The picking cart seen from above: the upper board in colour 1 and the pallets on it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Members are built in this order and destroyed in reverse, so the document goes before the UI
// host scope that must outlive it.
class PickingCartDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPickingCart* cart = nullptr;

    void SetUp() override {
        // A skip here bypasses the test body, but TearDown still runs, which is why it asks for
        // the context again before resetting it.
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        cart = new CGLPickingCart(0, 0, 0, "PICKING_CART_00001", 1, &doc, nullptr);
        doc.AddElement(cart, TRUE);
        GlTestContext::Get()->ResetToPlanView(1.5);
    }
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    std::array<uint8_t, 4> PixelAbove(double x, double z) {
        const auto w = GlTestContext::Get()->Project(x, 0.0, z);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    }
    // One step of tolerance absorbs the rounding of colour fractions: 0.25 of 255 is 63.75, which
    // may be read back as 63 or 64. The bytes promote to int, so a negative difference does not
    // wrap.
    static void ExpectColour(const std::array<uint8_t, 4>& pixel, int r, int g, int b, const char* what) {
        EXPECT_LE(std::abs(pixel[0] - r), 1) << what << " red " << int(pixel[0]);
        EXPECT_LE(std::abs(pixel[1] - g), 1) << what << " green " << int(pixel[1]);
        EXPECT_LE(std::abs(pixel[2] - b), 1) << what << " blue " << int(pixel[2]);
    }
    void Draw() {
        GLint before = 0, after = 0;
        // The depth must match afterwards, since a matrix pushed and not popped would shift
        // whatever is drawn next.
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
        cart->Draw(nullptr, 1, 1);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        EXPECT_EQ(after, before);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
};

TEST_F(PickingCartDrawTest, TheUpperBoardShowsColourOneAndTheHandleColourTwo) {
    Draw();
    // The boards stand 0.8 L into the frame, which starts half a length behind the cart's place.
    ExpectColour(PixelAbove(0.3, 0.0), 102, 204, 77, "upper board");
    ExpectColour(PixelAbove(-0.35, 0.0), 64, 128, 128, "handle's top bar");
    const auto outside = PixelAbove(1.0, 0.0);
    // OR-ing the channels gives 0 only when all three are 0, so one check proves the background
    // black.
    EXPECT_EQ(outside[0] | outside[1] | outside[2], 0);
}

TEST_F(PickingCartDrawTest, RedPalletsOnTheUpperShelfShowRedOverItsBoard) {
    // Nine are needed to reach the upper shelf: the lower one takes six, and the last three go up.
    for (int i = 0; i < 9; ++i) {
        auto* pallet = new CGLPallet(0, 0, 0, FormatString("PALLET_%05d", i + 2), i + 2, &doc, nullptr);
        pallet->SetDimensions(0.4f, 0.3f, 0.2f);
        pallet->SetColor1(1.0f, 0.0f, 0.0f);
        doc.AddElement(pallet, TRUE);
        ASSERT_TRUE(cart->AcceptLoad(pallet));
    }
    ASSERT_EQ(cart->GetUpperShelf().GetCount(), 3);
    Draw();
    // The upper shelf's first pallet lies at (-0.3, -0.35) on a board centred 0.3 ahead of the cart.
    const auto first = PixelAbove(0.0, -0.35);
    // The pallet's x of -0.3 plus the board's 0.3 gives the sampled 0.0. The bounds ask for a
    // clear red, not an exact shade.
    EXPECT_GE(first[0], 200);
    EXPECT_LE(first[1], 30);
    EXPECT_LE(first[2], 30);
    // Beyond the upper pallets the board shows through.
    ExpectColour(PixelAbove(0.3, 0.4), 102, 204, 77, "board beside the pallets");
}

TEST_F(PickingCartDrawTest, LooseCartonsShowAsTheBlockOfGoodsInColourThreeOverTheUpperBoard) {
    cart->SetAutoColorByName(0);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("P1");
    carton->SetQuantity(25);  // one full layer of pieces
    ASSERT_TRUE(cart->AcceptLoad(carton));
    cart->SetColor3(0.0f, 0.0f, 1.0f);
    Draw();
    // An empty cart shows the board's 102, 204, 77 at this same point, so blue here proves that
    // the goods cover it.
    ExpectColour(PixelAbove(0.3, 0.0), 0, 0, 255, "goods");
}

}  // namespace
