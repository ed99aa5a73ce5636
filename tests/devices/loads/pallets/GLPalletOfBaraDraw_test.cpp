// The pallet of loose goods seen from above: the block of goods hides the deck, the automatic form
// shows the stock as count blocks in colour 3, and the cage carts stand around the deck.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

namespace {

class PalletOfBaraDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CGLPalletOfBara pallet;
    CGLBoxOfCarton carton;

    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        pallet.SetDimensions(1.2f, 0.8f, 0.6f);
        pallet.SetAutoColorByName(0);
        pallet.SetColor1(1, 0, 0);
        pallet.SetColor2(0, 0, 1);
        pallet.SetColor3(0, 1, 0);
        carton.SetProductCode("P1");
        carton.SetQuantity(7);
        GlTestContext::Get()->ResetToPlanView(1.0);
    }
    void TearDown() override {
        pallet.GetStockList().RemoveAll();
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    std::array<uint8_t, 4> PixelAbove(double x, double z) {
        const auto w = GlTestContext::Get()->Project(x, 0.0, z);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    }
};

TEST_F(PalletOfBaraDrawTest, TheAutomaticFormCountsTheStockInBlocksOverTheDeck) {
    pallet.GetStockList().AddTail(&carton);
    pallet.SetForm(1);
    pallet.Draw(nullptr, 1, 1);
    // Seven pieces: a row of five along the -z edge, two more in the next row, in colour 3.
    for (double x : {-0.4, 0.0, 0.4}) EXPECT_EQ(PixelAbove(x, -0.32)[1], 255) << x;
    EXPECT_EQ(PixelAbove(-0.5, -0.16)[1], 255);
    auto deck = PixelAbove(0.3, 0.2);
    EXPECT_EQ(deck[0], 255);
    EXPECT_EQ(deck[1], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(PalletOfBaraDrawTest, TheStandardFormShowsOneBlockOfGoodsInColourOne) {
    pallet.GetStockList().AddTail(&carton);
    pallet.Draw(nullptr, 1, 1);
    auto goods = PixelAbove(0.0, -0.32);
    EXPECT_EQ(goods[0], 255);
    EXPECT_EQ(goods[1], 0);
    auto outside = PixelAbove(-0.8, 0.0);
    EXPECT_EQ(outside[0] | outside[1] | outside[2], 0);
}

TEST_F(PalletOfBaraDrawTest, CageCartsStandAroundTheDeckInColourTwo) {
    for (int form : {CGLPalletOfBara::CARRIER_PALLET, CGLPalletOfBara::CARRIER_THREE_SIDED_CART,
                     CGLPalletOfBara::CARRIER_TWO_SIDED_CART}) {
        GlTestContext::Get()->ResetToPlanView(1.0);
        pallet.SetCarrierForm(form);
        pallet.Draw(nullptr, 1, 1);
        // Both carts close the long sides; the three-sided one also the -x end.
        bool sideShown = false;
        for (double z = -0.41; z <= -0.37; z += 0.005)
            for (double x = -0.5; x <= 0.5; x += 0.02) sideShown = sideShown || PixelAbove(x, z)[2] == 255;
        EXPECT_EQ(sideShown, form != CGLPalletOfBara::CARRIER_PALLET) << form;
        EXPECT_EQ(PixelAbove(-0.59, 0.0)[2], form == CGLPalletOfBara::CARRIER_THREE_SIDED_CART ? 255 : 0) << form;
        EXPECT_EQ(PixelAbove(0.0, 0.0)[0], 255) << form;  // the deck
    }
}

}  // namespace
