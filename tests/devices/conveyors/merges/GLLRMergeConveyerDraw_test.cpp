// The left/right merge conveyor's drawing seen from above: the three surfaces in the belt colour,
// nothing with form 7, the loads on their lines, and the ports kept by a draw.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "LRMergeTestSupport.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "common/TopDownGlView.h"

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
