// The carrousel's drawing read back from the picture, looking down on it: span frames in colour 1,
// the base in colour 2, a stored load as a goods box in colour 3 at its span wherever the span
// stands, and the arrows only with their flag on and the loads drawn.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/storage/StockLocationFixture.h"

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb kGreen{0, 255, 0}, kYellow{255, 255, 0}, kMagenta{255, 0, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

class CarrouselDrawingTest : public StockLocationFixture {
protected:
    // Width 2, cells of 0.5, bars 0.05, 8 spans of one cell 0.05 apart (loop 5.2, straights
    // 1.029), one stratum of one level; its frame from (-1, -1.5) on the floor.
    CGLCarrousel* Carrousel() {
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_D", 60, &doc, nullptr);
        doc.AddElement(c, TRUE);
        c->SetWidth(2.0f);
        c->SetCellLength(0.5f), c->SetCellHeight(0.5f), c->SetCellWidth(0.5f);
        c->SetRackBarDiameter(0.05f), c->SetSpanPartition(0.05f);
        c->SetSpanCount(8), c->SetSpanCellCount(1), c->SetStratumLevelCount(1);
        c->ApplyProperties();
        c->BuildStrata();
        c->SetColor1(0.0f, 1.0f, 0.0f);
        c->SetColor2(1.0f, 1.0f, 0.0f);
        c->SetColor3(1.0f, 0.0f, 1.0f);
        c->SetPosition(-1.0f, 0.0f, -1.5f);
        return c;
    }
    // Hides the carrousel's pallets and stores one in bay 1, level 1 (its pallet manager the given one).
    bool StoreHiddenPallet(CGLCarrousel* c, CGLStockPalletManager& manager) {
        c->SetDisplayFlag2(0);
        auto* pallet = new CGLPallet;
        doc.AddElement(pallet, TRUE);
        pallet->SetParent(&manager);
        return c->StoreLoad(pallet, 1, 1, nullptr) == 1;
    }
    // The colour at a point of the carrousel's floor frame.
    static Rgb At(float x, float z) { return top_down_gl::ColourAt(x - 1.0f, z - 1.5f); }
    // Only the loads (and the arrows), in the carrousel's frame.
    static void DrawLoads(CGLCarrousel* c) {
        top_down_gl::Clear();
        glPushMatrix();
        glTranslatef(c->GetX(), c->GetY(), c->GetZ());
        c->DrawContents(nullptr, 1, 1, 1, 0);
        glPopMatrix();
    }
};

TEST_F(CarrouselDrawingTest, SpanFramesShowColourOneOverTheBaseInColourTwo) {
    KX_REQUIRE_GL();
    CGLCarrousel* c = Carrousel();
    ASSERT_NEAR(c->GetStraightLength(), (5.2f - 3.14159265f) / 2.0f, 1e-4f);
    ASSERT_TRUE(top_down_gl::Begin());
    top_down_gl::Clear();
    c->Draw(nullptr, 1, 1);
    // Span 1 stands at the start of the first straight: its shelves across x = 0 .. 0.55 at z = 1.
    EXPECT_EQ(At(0.275f, 1.0f), kGreen);
    // The base between the straights, half way along.
    EXPECT_EQ(At(1.0f, c->GetLength() / 2.0f), kYellow);
    // The partition plate's rail along the first straight.
    EXPECT_EQ(At(0.5f, c->GetLength() / 2.0f), kYellow);
    top_down_gl::End();
}

TEST_F(CarrouselDrawingTest, AStoredLoadIsAGoodsBoxAtItsMovingSpan) {
    KX_REQUIRE_GL();
    CGLStockPalletManager manager;
    CGLCarrousel* c = Carrousel();
    ASSERT_TRUE(StoreHiddenPallet(c, manager));
    ASSERT_TRUE(top_down_gl::Begin());
    DrawLoads(c);
    // Bay 1 is span 1, at loop position 0: the box's middle at x = 0.25, z = 1.
    EXPECT_EQ(At(0.25f, 1.0f), kMagenta);
    EXPECT_EQ(At(0.25f, 1.6f), kBlack);
    // The span moves on by 0.6 along the first straight, and the box with it.
    c->AdvanceStratum(0.6f, 1);
    DrawLoads(c);
    EXPECT_EQ(At(0.25f, 1.0f), kBlack);
    EXPECT_EQ(At(0.25f, 1.6f), kMagenta);
    top_down_gl::End();
}

// The goods box that stands for a hidden pallet is picked as the carrousel, not under whatever
// name was loaded before the carrousel drew.
TEST_F(CarrouselDrawingTest, TheGoodsBoxOfAHiddenPalletIsPickedAsTheCarrousel) {
    KX_REQUIRE_GL();
    CGLStockPalletManager manager;
    CGLCarrousel* c = Carrousel();
    ASSERT_TRUE(StoreHiddenPallet(c, manager));
    ASSERT_TRUE(top_down_gl::Begin());
    const std::vector<unsigned> names = CapturePickNames([&] {
        glLoadName(999);  // the element drawn before
        glPushMatrix();
        glTranslatef(c->GetX(), c->GetY(), c->GetZ());
        c->DrawContents(nullptr, 1, 1, 1, 0);
        glPopMatrix();
    });
    top_down_gl::End();
    EXPECT_EQ(names, (std::vector<unsigned>{60}));
}

TEST_F(CarrouselDrawingTest, TheArrowsShowOnlyWithTheirFlagAndTheLoads) {
    KX_REQUIRE_GL();
    CGLCarrousel* c = Carrousel();
    c->SetPosition(-1.0f, 0.0f, -0.5f);  // the near end in view
    ASSERT_TRUE(top_down_gl::Begin());
    // The fresh arrows stand at the near end's middle (1, 0) pointing into the loop, their shafts
    // outside it toward z = -0.8; the out-arrow (red) lies on top of the in-arrow.
    const struct {
        int flag;
        int loads;
        Rgb shaft;
    } cases[] = {{0, 1, kBlack}, {1, 1, kRed}, {1, 0, kBlack}};
    for (const auto& t : cases) {
        c->SetArrowVisible(t.flag);
        top_down_gl::Clear();
        glPushMatrix();
        glTranslatef(c->GetX(), c->GetY(), c->GetZ());
        c->DrawContents(nullptr, 1, 1, t.loads, 1);
        glPopMatrix();
        // Local (1, -0.5): half way along the shafts.
        EXPECT_EQ(top_down_gl::ColourAt(0.0f, -1.0f), t.shaft) << t.flag << " " << t.loads;
    }
    top_down_gl::End();
}

} // namespace
