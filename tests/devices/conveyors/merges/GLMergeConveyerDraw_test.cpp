// The merge conveyor's drawing seen from above: which belt carries which colour in each layout, the
// plane form without side frames, and the connection points kept by a draw; the legs and bars as
// the boxes they are drawn as.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "DrawnBoxes.h"
#include "MergeTestSupport.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "common/TopDownGlView.h"

namespace {

const std::array<int, 3> kBackground{0, 0, 0};

class MergeDrawTest : public MergeTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    // A merge in pure colours, without arrows or legs: frames red, belts blue, the triple's right
    // branch green and its left branch red.
    CGLMergeConveyer* Coloured(int layout) {
        CGLMergeConveyer* m = AddMerge(layout);
        m->SetDisplayFlag2(0);
        m->SetLegs(0);
        m->SetColor1(1.0f, 0.0f, 0.0f);
        m->SetColor2(0.0f, 0.0f, 1.0f);
        m->SetColor3(0.0f, 1.0f, 0.0f);
        m->SetColor4Red(1.0f), m->SetColor4Green(0.0f), m->SetColor4Blue(0.0f);
        return m;
    }
    static std::array<int, 3> At(CGLElement* m, float x, float z) {
        top_down_gl::Clear();
        m->Draw(nullptr, 0, 1);
        return top_down_gl::ColourAt(x, z);
    }
    static bool Dominant(const std::array<int, 3>& c, int channel) { return IsDominant(c, channel); }
};

} // namespace

TEST_F(MergeDrawTest, BranchBeltsShowTheirColours) {
    CGLMergeConveyer* right = Coloured(CGLMergeConveyer::kRight);
    EXPECT_TRUE(Dominant(At(right, 0.0f, 0.6f), 2));   // the branch belt's middle, right side
    EXPECT_EQ(At(right, 0.0f, -0.6f), kBackground);    // nothing on the left
    EXPECT_TRUE(Dominant(At(right, -0.5f, 0.0f), 2));  // the main belt
    CGLMergeConveyer* triple = Coloured(CGLMergeConveyer::kTriple);
    EXPECT_TRUE(Dominant(At(triple, 0.0f, 0.6f), 1));  // right branch: colour 3
    EXPECT_TRUE(Dominant(At(triple, 0.0f, -0.6f), 0)); // left branch: colour 4
    CGLMergeConveyer* left = Coloured(CGLMergeConveyer::kLeft);
    EXPECT_TRUE(Dominant(At(left, 0.0f, -0.6f), 2));
    left->SetForm(7);
    EXPECT_EQ(At(left, 0.0f, -0.6f), kBackground);
}

TEST_F(MergeDrawTest, ThePlaneFormHasNoSideFrames) {
    CGLMergeConveyer* m = Coloured(CGLMergeConveyer::kRight);
    // The frame along the side away from the branch, just outside the belt's edge.
    const float z = -0.2f - 0.4f / 15.0f / 4.0f;
    EXPECT_TRUE(Dominant(At(m, 0.5f, z), 0));
    m->SetForm(2);
    EXPECT_EQ(At(m, 0.5f, z), kBackground);
}

TEST_F(MergeDrawTest, ADrawKeepsTheConnectionPointsComputedWithoutIt) {
    CGLMergeConveyer* m = Coloured(CGLMergeConveyer::kTriple);
    m->SetPosition(0.3f, 0.0f, -0.2f);
    m->SetYRotation(30.0f);
    m->SetMergeAngle(60.0f);
    m->ComputeConnectionPoints(nullptr);
    float cpu[3][3];
    for (int i = 0; i < 3; ++i) m->GetConnectionPoint(i, &cpu[i][0], &cpu[i][1], &cpu[i][2]);
    m->SetSelected(1);
    At(m, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i) {
        float p[3];
        m->GetConnectionPoint(i, &p[0], &p[1], &p[2]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], cpu[i][c], 1e-4) << i;
    }
    m->SetSelected(0);
    // The drawn branch belts start at those points: a little way in from each entry towards the
    // merge point the belt shows its colour.
    const int channel[3] = {-1, 1, 0};
    for (int i = 1; i < 3; ++i) {
        const float dx = 0.3f - cpu[i][0], dz = -0.2f - cpu[i][2];
        const float d = std::sqrt(dx * dx + dz * dz);
        EXPECT_TRUE(Dominant(At(m, cpu[i][0] + 0.1f * dx / d, cpu[i][2] + 0.1f * dz / d), channel[i])) << i;
    }
}

TEST_F(MergeDrawTest, LoadsStandOnTheirLines) {
    const std::array<int, 3> kWhite{255, 255, 255};
    struct Case {
        int layout, line;
        float x;               // on the line
        float worldX, worldZ;  // where it shows
    } cases[] = {
        {1, 0, 0.3f, -0.7f, 0.0f}, {1, 1, 0.3f, 0.0f, 0.7f},  {2, 1, 0.3f, 0.0f, -0.7f},
        {3, 2, 0.3f, 0.0f, -0.7f}, {3, 1, 0.6f, 0.0f, 0.4f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.worldZ);
        CGLMergeConveyer* m = Coloured(k.layout);
        DrawnLoad load;
        load.SetX(k.x);
        m->Line(k.line).AddTail(&load);
        EXPECT_EQ(At(m, k.worldX, k.worldZ), kWhite);
        m->Line(k.line).RemoveAll();
    }
    // A trunk load: its x counts from the main entry.
    CGLMergeConveyer* m = Coloured(CGLMergeConveyer::kRight);
    DrawnLoad load;
    load.SetX(1.6f);
    m->GetTrunk().AddTail(&load);
    EXPECT_EQ(At(m, 0.6f, 0.0f), kWhite);
    m->GetTrunk().RemoveAll();
}

TEST_F(MergeDrawTest, TheBranchSideFrameOpensWhereTheBranchMeetsTheMainBelt) {
    CGLMergeConveyer* m = Coloured(CGLMergeConveyer::kRight);
    m->SetMergeAngle(60.0f);
    // The mouth on the right edge runs from -0.3464 to 0.1155 for width 0.4.
    const float z = 0.2f + 0.4f / 15.0f / 4.0f;
    EXPECT_TRUE(Dominant(At(m, -0.6f, z), 0));  // frame before the mouth
    EXPECT_TRUE(Dominant(At(m, -0.1f, z), 2));  // the branch belt in the mouth
    EXPECT_TRUE(Dominant(At(m, 0.5f, z), 0));   // frame after it
    EXPECT_TRUE(Dominant(At(m, -0.6f, -z), 0)); // the full frame on the other side
}

// The legs as the boxes they are drawn as, in the frame whose z = 0 is the main line's left edge:
// pairs of posts at the ends of the lines; unless the form is simple, pairs in the middle and at
// the inner end of the main pieces and in the middle of each branch piece; unless the form is
// simple or hang, bars at a fifth of the height along the frame pieces and across the line ends.
TEST_F(MergeDrawTest, TheLegsStandAlongTheFramePiecesAndBarsJoinThemUnlessTheFormSaysOtherwise) {
    // Width 0.4 at 90 degrees: each piece is its line's length less half the width. A start
    // length of 1.0 gives the piece before the mouth 0.8 (above the width), 0.5 gives 0.3 (below)
    // and 0.1 gives none.
    const float w = 0.4f, t = w / 15.0f;
    struct Case {
        int layout, form;
        float start;
        std::vector<float> awayPosts;  // x of the posts on the left edge, away from a right branch
        int posts, bars;
    };
    const std::vector<float> fullMain{-1.0f + t / 2, -0.6f, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2};
    const Case cases[] = {
        {CGLMergeConveyer::kRight, 0, 1.0f, fullMain, 16, 8},
        {CGLMergeConveyer::kRight, 0, 0.5f, {-0.5f + t / 2, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 14, 8},
        {CGLMergeConveyer::kRight, 0, 0.1f, {-0.1f + t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 12, 7},
        {CGLMergeConveyer::kRight, 1, 1.0f, {-1.0f + t / 2, 1.0f - t / 2}, 6, 0},
        {CGLMergeConveyer::kRight, 3, 1.0f, fullMain, 16, 0},
        {CGLMergeConveyer::kTriple, 0, 1.0f, fullMain, 20, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", form " << c.form << ", start " << c.start);
        CGLMergeConveyer* m = Coloured(c.layout);
        m->SetForm(c.form);
        m->SetLength(c.start + 1.0f);
        m->SetStartLength(c.start);
        m->SetEndLength(1.0f);
        const float h = m->GetHeight();
        const std::vector<DrawnBox> boxes = BoxesDrawnBy([&] { m->DrawLegs(nullptr, 1); });
        std::vector<float> away;
        int posts = 0, bars = 0;
        for (const DrawnBox& b : boxes) {
            if (std::fabs(b.Size(1) - h) < 1e-3f) {
                ++posts;
                EXPECT_NEAR(b.Centre(1), c.form == 3 ? 1.5f * h : 0.5f * h, 1e-3f);
                EXPECT_NEAR(b.Size(0), t, 1e-3f);
                EXPECT_NEAR(b.Size(2), t, 1e-3f);
                if (std::fabs(b.Centre(2)) < 1e-3f) away.push_back(b.Centre(0));
            } else {
                ++bars;
                EXPECT_NEAR(b.Centre(1), 0.2f * h, 1e-3f);
                EXPECT_NEAR(b.Size(1), 0.0266667f, 1e-3f);
            }
        }
        std::sort(away.begin(), away.end());
        ASSERT_EQ(away.size(), c.awayPosts.size());
        for (size_t i = 0; i < away.size(); ++i) EXPECT_NEAR(away[i], c.awayPosts[i], 1e-3f) << i;
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(bars, c.bars);
    }
}

// A right merge's branch leaves along +z from the merge point: its posts stand under both branch
// edges (x = -0.2 and 0.2) at its entry and its middle; its bars run along both branch sides, and
// one bar runs the main line's whole length on the side away from the branch.
TEST_F(MergeDrawTest, TheBranchLegsStandUnderItsEdgesAndTheBarsRunAlongItsSides) {
    const float w = 0.4f, t = w / 15.0f;
    CGLMergeConveyer* m = Coloured(CGLMergeConveyer::kRight);
    const float h = m->GetHeight();
    const std::vector<DrawnBox> boxes = BoxesDrawnBy([&] { m->DrawLegs(nullptr, 1); });
    std::vector<std::pair<float, float>> branchPosts;
    int fullRun = 0, branchRuns = 0, mainPieces = 0;
    for (const DrawnBox& b : boxes) {
        if (std::fabs(b.Size(1) - h) < 1e-3f) {
            if (b.Centre(2) > w + 1e-3f) branchPosts.emplace_back(b.Centre(0), b.Centre(2));
            continue;
        }
        fullRun += std::fabs(b.Size(0) - 2.0f) < 1e-3f && std::fabs(b.Centre(2)) < 1e-3f;
        mainPieces += std::fabs(b.Size(0) - 0.8f) < 1e-3f && std::fabs(b.Centre(2) - w) < 1e-3f;
        branchRuns += std::fabs(b.Size(2) - 0.8f) < 1e-3f && std::fabs(std::fabs(b.Centre(0)) - w / 2) < 1e-3f &&
                      std::fabs(b.Centre(2) - 0.8f) < 1e-3f;
    }
    // By the edge first (to the nearest millimetre), then along the branch.
    std::sort(branchPosts.begin(), branchPosts.end(), [](const auto& a, const auto& b) {
        const long ax = std::lround(a.first * 1000.0f), bx = std::lround(b.first * 1000.0f);
        return ax != bx ? ax < bx : a.second < b.second;
    });
    const std::vector<std::pair<float, float>> expected{
        {-0.2f, 0.8f}, {-0.2f, 1.2f - t / 2}, {0.2f, 0.8f}, {0.2f, 1.2f - t / 2}};
    ASSERT_EQ(branchPosts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(branchPosts[i].first, expected[i].first, 1e-3f) << i;
        EXPECT_NEAR(branchPosts[i].second, expected[i].second, 1e-3f) << i;
    }
    EXPECT_EQ(fullRun, 1);
    EXPECT_EQ(mainPieces, 2);
    EXPECT_EQ(branchRuns, 2);
}
