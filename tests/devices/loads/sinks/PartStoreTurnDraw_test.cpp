// The part store and the part turn as drawn from above: the turn's body and the store's plate in
// colour 1, a load in the store over the plate until a reset empties the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/TopDownGlView.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sinks/GLPartStore.h"
#include "devices/loads/sinks/GLPartTurn.h"

namespace {

class PartStoreTurnDrawTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;

    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
        doc.SetHost(&host);
    }
    void TearDown() override {
        doc.OnCloseDocument();
        top_down_gl::End();
    }
};

TEST_F(PartStoreTurnDrawTest, TheTurnsBodyShowsItsMainColour) {
    CGLPartTurn turn(0.0f, 0.0f, 0.0f, "PART_TURN_00001", 1, nullptr);
    top_down_gl::Clear();
    turn.Draw(nullptr, 0, 1);
    const auto c = top_down_gl::ColourAt(0.0f, 0.0f);
    EXPECT_GT(c[1], c[0]);
    EXPECT_GT(c[1], c[2]);
    EXPECT_EQ(top_down_gl::ColourAt(1.0f, 1.0f), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(PartStoreTurnDrawTest, TheStoresFrameStandsOnThreeSidesAndLeavesTheFrontOpen) {
    auto* store = new CGLPartStore;
    store->SetElementNumberOnly(1);
    doc.AddElement(store, TRUE);
    store->SetDimensions(1.0f, 1.0f, 1.0f);
    store->SetColor1(0.0f, 1.0f, 0.0f);
    store->SetColor2(0.0f, 0.0f, 1.0f);
    const std::array<int, 3> frame{0, 0, 255}, plate{0, 255, 0};
    // Close up on the back-left corner, then on the front-left one: the frame's bars are 0.02 of
    // the store's size thick.
    GlTestContext::Get()->ResetToPlanView(0.3);
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.2f, 0.01f), frame);   // back rail
    EXPECT_EQ(top_down_gl::ColourAt(0.01f, 0.2f), frame);   // left rail
    EXPECT_EQ(top_down_gl::ColourAt(0.2f, 0.2f), plate);
    glTranslatef(0.0f, 0.0f, -1.0f);
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.01f, 0.8f), frame);   // left rail
    EXPECT_EQ(top_down_gl::ColourAt(0.2f, 0.99f), plate);   // no rail along the front
    glTranslatef(-1.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(1.01f, 0.8f), frame);   // right rail, outside the plate
}

TEST_F(PartStoreTurnDrawTest, ALoadInTheStoreCoversThePlateUntilAReset) {
    auto* store = new CGLPartStore;
    store->SetElementNumberOnly(1);
    doc.AddElement(store, TRUE);
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    const auto plate = top_down_gl::ColourAt(0.5f, 0.5f);
    EXPECT_GT(plate[1], plate[0]);
    EXPECT_GT(plate[1], plate[2]);

    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00002", 2, &doc, nullptr);
    pallet->SetDimensions(0.4f, 0.2f, 1.0f);
    pallet->SetColor1(1.0f, 0.0f, 0.0f);
    pallet->SetColor2(1.0f, 0.0f, 0.0f);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(store->AcceptLoad(pallet));
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    const auto over = top_down_gl::ColourAt(pallet->GetX(), pallet->GetZ());
    EXPECT_GT(over[0], 200);
    EXPECT_LT(over[1], 50);

    store->Reset();
    top_down_gl::Clear();
    store->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.2333f, 0.1333f), plate);
}

// The plate and the frame, drawn after the loads in the store, are picked as the store, not as the
// last load drawn.
TEST_F(PartStoreTurnDrawTest, TheBodyDrawnAfterTheLoadsIsPickedAsTheStore) {
    auto* store = new CGLPartStore;
    store->SetElementNumberOnly(1);
    doc.AddElement(store, TRUE);
    auto* pallet = new CGLPallet(0, 0, 0, "PALLET_00002", 2, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    ASSERT_TRUE(store->AcceptLoad(pallet));
    const std::vector<unsigned> names = CapturePickNames([&] { store->Draw(nullptr, 0, 1); });
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), 2u), names.end());
    EXPECT_EQ(names.back(), 1u);
}

}  // namespace
