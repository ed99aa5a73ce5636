// The merge conveyor's drawing seen from above: which belt carries which colour in each layout, the
// plane form without side frames, and the connection points kept by a draw.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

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
