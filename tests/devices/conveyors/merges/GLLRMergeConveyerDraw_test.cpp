// The left/right merge conveyor's drawing seen from above: the three surfaces in the belt colour,
// nothing with form 7, the loads on their lines, and the ports kept by a draw; the legs and beams
// as the boxes they are drawn as.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "DrawnBoxes.h"
#include "LRMergeTestSupport.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "gfx/BoxPrimitives.h"

namespace {

const std::array<int, 3> kBackground{0, 0, 0};
const std::array<int, 3> kWhite{255, 255, 255};

class LRMergeDrawTest : public LRMergeTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    // A merge without arrows or legs: rails red, surfaces blue.
    CGLLRMergeConveyer* Coloured() {
        CGLLRMergeConveyer* m = AddLRMerge();
        m->SetDisplayFlag2(0);
        m->SetLegs(0);
        m->SetColor1(1.0f, 0.0f, 0.0f);
        m->SetColor2(0.0f, 0.0f, 1.0f);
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

TEST_F(LRMergeDrawTest, EveryLineShowsTheBeltColour) {
    CGLLRMergeConveyer* m = Coloured();
    EXPECT_TRUE(Dominant(At(m, -0.5f, 0.0f), 2));  // right line
    EXPECT_TRUE(Dominant(At(m, 0.5f, 0.0f), 2));   // left line
    EXPECT_TRUE(Dominant(At(m, 0.0f, 0.6f), 2));   // trunk at 90 degrees
    EXPECT_EQ(At(m, 0.0f, -0.6f), kBackground);
    m->SetMergeAngle(45.0f);  // the trunk leans over the right line
    EXPECT_TRUE(Dominant(At(m, -0.4f, 0.4f), 2));
    m->SetForm(7);
    EXPECT_EQ(At(m, -0.5f, 0.0f), kBackground);
}

TEST_F(LRMergeDrawTest, LoadsStandOnTheirLines) {
    struct Case {
        int list;  // 0 right, 1 left, 2 trunk
        float x, worldX, worldZ;
    } cases[] = {{0, 0.3f, -0.7f, 0.0f}, {1, 0.3f, 0.7f, 0.0f}, {2, 0.6f, 0.0f, 0.6f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.list);
        CGLLRMergeConveyer* m = Coloured();
        DrawnLoad load;
        load.SetX(k.x);
        CObList& list = k.list == 2 ? m->GetTrunk() : m->Line(k.list);
        list.AddTail(&load);
        EXPECT_EQ(At(m, k.worldX, k.worldZ), kWhite);
        list.RemoveAll();
    }
}

TEST_F(LRMergeDrawTest, ADrawKeepsThePortsComputedWithoutIt) {
    CGLLRMergeConveyer* m = Coloured();
    m->SetPosition(0.3f, 0.0f, -0.2f);
    m->SetYRotation(30.0f);
    m->SetMergeAngle(60.0f);
    m->ComputeConnectionPoints(nullptr);
    float cpu[3][3];
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) cpu[i][c] = m->Port(i)[c];
    m->SetSelected(1);
    At(m, 0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m->Port(i)[c], cpu[i][c], 1e-4) << i;
    m->SetSelected(0);
    // Just inside each input end the surface shows.
    for (int i : {0, 2}) {
        const float dx = 0.3f - cpu[i][0], dz = -0.2f - cpu[i][2];
        const float d = std::sqrt(dx * dx + dz * dz);
        EXPECT_TRUE(Dominant(At(m, cpu[i][0] + 0.1f * dx / d, cpu[i][2] + 0.1f * dz / d), 2)) << i;
    }
}

// The legs: pairs of posts at the three ends; unless the form is simple, pairs in the middle and
// at the junction end of each input line's free segment and in the middle of the trunk; unless the
// form is hang, beams at a fifth of the height along the edges and across the ends.
TEST_F(LRMergeDrawTest, TheLegsStandAlongTheFreeSegmentsAndBeamsJoinThemUnlessTheFormSaysOtherwise) {
    // Width 0.4, height 0.7, left and trunk 1.0 at 90 degrees: the left line's free segment and
    // both trunk sides are 0.8 long. The right length gives its free segment: 0.8 (above the
    // width), 0.3 (below) and 0.
    const float w = 0.4f, h = 0.7f, t = w / 15.0f;
    struct Case {
        int form;
        float rightLength;
        std::vector<float> outerPosts;  // the x of the posts on the input lines' outer edge
        int beams;
    };
    const Case cases[] = {
        {0, 1.0f, {-1.0f + t / 2, -0.6f, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 8},
        {0, 0.5f, {-0.5f + t / 2, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 8},
        {0, 0.2f, {-0.2f + t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 7},
        {1, 1.0f, {-1.0f + t / 2, 1.0f - t / 2}, 8},
        {1, 0.2f, {-0.2f + t / 2, 1.0f - t / 2}, 7},
        {3, 1.0f, {-1.0f + t / 2, -0.6f, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 0},
        {3, 0.5f, {-0.5f + t / 2, -0.2f - t / 2, 0.2f + t / 2, 0.6f, 1.0f - t / 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << ", right length " << c.rightLength);
        CGLLRMergeConveyer* m = Coloured();
        m->SetForm(c.form);
        m->SetStartLength(c.rightLength);
        m->SetLength(c.rightLength + 1.0f);
        const std::vector<DrawnBox> boxes = BoxesDrawnBy([&] { m->DrawLegs(nullptr, 1); });
        std::vector<float> outer;
        int trunkMiddle = 0, beams = 0;
        const float postY = c.form == 3 ? 1.5f * h : 0.5f * h;
        for (const DrawnBox& b : boxes) {
            if (std::fabs(b.Size(1) - h) < 1e-3f) {
                EXPECT_NEAR(b.Centre(1), postY, 1e-3f);
                EXPECT_NEAR(b.Size(0), t, 1e-3f);
                EXPECT_NEAR(b.Size(2), t, 1e-3f);
                if (std::fabs(b.Centre(2) + w / 2) < 1e-3f) outer.push_back(b.Centre(0));
                // The trunk runs along +z: its middle pair stands 0.4 out, half its shorter side.
                trunkMiddle += std::fabs(b.Centre(2) - 0.6f) < 1e-3f;
            } else {
                EXPECT_NEAR(b.Centre(1), 0.2f * h, 1e-3f);
                EXPECT_NEAR(b.Size(1), 0.0266667f, 1e-3f);
                ++beams;
            }
        }
        std::sort(outer.begin(), outer.end());
        ASSERT_EQ(outer.size(), c.outerPosts.size());
        for (size_t i = 0; i < outer.size(); ++i) EXPECT_NEAR(outer[i], c.outerPosts[i], 1e-3f) << i;
        EXPECT_EQ(trunkMiddle, c.form == 1 ? 0 : 2);
        EXPECT_EQ(beams, c.beams);
    }
}

// The outer beam runs the whole length of the input lines; the cross beams span the width.
TEST_F(LRMergeDrawTest, TheBeamsRunAlongTheOuterEdgeAndAcrossTheEnds) {
    CGLLRMergeConveyer* m = Coloured();
    const std::vector<DrawnBox> boxes = BoxesDrawnBy([&] { m->DrawLegs(nullptr, 1); });
    int outer = 0, across = 0;
    for (const DrawnBox& b : boxes) {
        if (std::fabs(b.Size(1) - 0.0266667f) > 1e-3f) continue;
        if (std::fabs(b.Size(0) - 2.0f) < 1e-3f && std::fabs(b.Centre(2) + 0.2f) < 1e-3f) ++outer;
        // The right and left ends span z, the trunk's exit spans x.
        across += std::fabs(b.Size(2) - 0.4f) < 1e-3f && b.Size(0) < 0.05f;
        across += std::fabs(b.Size(0) - 0.4f) < 1e-3f && b.Size(2) < 0.05f;
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(across, 3);
}
