// The stack, cage, box-cart and container figures: which boxes they emit and where, and what they leave on
// the modelview matrix.
#include "gfx/LoadCarrierShapes.h"

#include "GlDrawTest.h"

namespace {

using LoadCarrierShapesTest = GlDrawTest;

struct Box {
    Vec3 lo, hi;
};

void ExpectBoxes(const GlCallRecorder& rec, const std::vector<Box>& expected) {
    auto boxes = BoxExtents(rec);
    ASSERT_EQ(boxes.size(), expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "box " << i);
        ExpectExtent(boxes[i], expected[i].lo, expected[i].hi, 1e-6);
    }
}

bool ModelviewIs(const Vec3& translation) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, translation[0], translation[1], translation[2], 1};
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m[i] - expected[i]) > 1e-6) return false;
    return true;
}

TEST_F(LoadCarrierShapesTest, PieceStackDrawsSlabsRowsAndSinglesOnTheGrid) {
    struct Case {
        double sx, sy, sz;
        int count;
        std::vector<Box> boxes;
    } cases[] = {
        // A full slab of 25, then one row of 5 at the -z edge.
        {1, 1, 1, 30, {{{-0.5, 0.08, -0.5}, {0.5, 0.18, 0.5}}, {{-0.5, 0.18, -0.5}, {0.5, 0.28, -0.3}}}},
        // One row, then two singles from -x in the next row.
        {1, 1, 1, 7, {{{-0.5, 0.08, -0.5}, {0.5, 0.18, -0.3}}, {{-0.5, 0.08, -0.3}, {-0.1, 0.18, -0.1}}}},
        // Capped at 250: ten layers in one slab.
        {1, 1, 1, 1000, {{{-0.5, 0.08, -0.5}, {0.5, 1.08, 0.5}}}},
        {1, 1, 1, 250, {{{-0.5, 0.08, -0.5}, {0.5, 1.08, 0.5}}}},
        // Singles alone fill the first row.
        {1, 1, 1, 3, {{{-0.5, 0.08, -0.5}, {0.1, 0.18, -0.3}}}},
        {1, 1, 1, 20, {{{-0.5, 0.08, -0.5}, {0.5, 0.18, 0.3}}}},
        // Each axis scales with its own size.
        {2, 10, 4, 32,
         {{{-1, 0.8, -2}, {1, 1.8, 2}}, {{-1, 1.8, -2}, {1, 2.8, -1.2}}, {{-1, 1.8, -1.2}, {-0.2, 2.8, -0.4}}}},
        {1, 1, 1, 0, {}},
        {1, 1, 1, -4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " size " << c.sx);
        GlCallRecorder rec;
        DrawPieceStack(c.sx, c.sy, c.sz, c.count, 1);
        ExpectBoxes(rec, c.boxes);
        EXPECT_TRUE(ModelviewIs({0, 0, 0}));
    }
}

TEST_F(LoadCarrierShapesTest, CageSidesLeaveTheFarSideOpenAndTheFrontWhenAsked) {
    const double A = 2, H = 1.4, B = 3;  // depth along z, height, width along x
    for (int openFront = 0; openFront < 2; ++openFront) {
        SCOPED_TRACE(testing::Message() << "open front " << openFront);
        GlCallRecorder rec;
        DrawCageSides(A, H, B, openFront, 1);
        EXPECT_TRUE(ModelviewIs({0, 0, 0}));
        auto boxes = BoxExtents(rec);
        // Six posts and eight bars per side: three sides closed, two with the front open.
        ASSERT_EQ(boxes.size(), openFront ? 28u : 42u);
        std::vector<Box> expected;
        auto side = [&](bool alongX, double x0) {
            for (int k = 0; k < 6; ++k) {
                double x = alongX ? k * 0.2 * B : x0, z = alongX ? 0 : k * 0.2 * A;
                expected.push_back({{x, 0, z}, {x + 0.02 * B, H + 0.01, z + 0.02 * A}});
            }
            for (int k = 0; k < 8; ++k) {
                double y = k * H / 7;
                if (alongX) expected.push_back({{0, y, 0}, {B, y + 0.02 * H, 0.02 * A}});
                else expected.push_back({{x0, y, 0}, {x0 + 0.02 * B, y + 0.02 * H, A}});
            }
        };
        if (!openFront) side(true, 0);
        side(false, 0);
        side(false, B);
        ExpectBoxes(rec, expected);
        // Nothing stands along the side at z = A.
        for (const auto& b : boxes) EXPECT_FALSE(b.lo[2] > A - 1e-9 && b.hi[0] - b.lo[0] > 0.02 * B + 1e-9);
    }
}

TEST_F(LoadCarrierShapesTest, BoxCartFrameClosesThreeSidesAndPostsTheOpenOne) {
    const double A = 2, H = 1.4, B = 3;  // depth along z, height, width along x
    GlCallRecorder rec;
    DrawBoxCartFrame(A, H, B, 1);
    EXPECT_TRUE(ModelviewIs({0, 0, 0}));
    ExpectBoxes(rec, {
                         {{0, 0, 0}, {B, H, 0.02 * A}},                    // back panel
                         {{0, 0, 0}, {0.02 * B, H, A}},                    // side at x = 0
                         {{B, 0, 0}, {1.02 * B, H, A}},                    // side at x = B
                         {{0, 0, A}, {0.02 * B, H, 1.02 * A}},             // posts of the open side
                         {{B, 0, A}, {1.02 * B, H, 1.02 * A}},
                     });
}

TEST_F(LoadCarrierShapesTest, OpenBoxDrawsPlateAndWallsAndLeavesTheMatrixMoved) {
    GlCallRecorder rec;
    DrawOpenBox(2, 1, 1.5, 1);
    const double t = 1.0 / 15;
    ExpectBoxes(rec, {
                         {{-1, -0.05, -0.5}, {1, 0.05, 0.5}},              // floor plate
                         {{-1, 0, 0.5 - t / 2}, {1, 1.5, 0.5 + t / 2}},    // wall at +z
                         {{-1, 0, -0.5 - t / 2}, {1, 1.5, -0.5 + t / 2}},  // wall at -z
                         {{-1 - t, 0, -0.5}, {-1 + t, 1.5, 0.5}},          // wall at -x
                         {{1 - t, 0, -0.5}, {1 + t, 1.5, 0.5}},            // wall at +x
                     });
    EXPECT_TRUE(ModelviewIs({-1, 0.75, 0}));
}

}  // namespace
