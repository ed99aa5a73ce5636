// The cross conveyors' drawing seen from above: which arm carries which colour in both layouts,
// the forms that leave the body out, and the loads drawn on their lanes.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/TopDownGlView.h"
#include "devices/conveyors/cross/CrossTestSupport.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A load that draws a floor box of its size in pure blue at its position.
class DrawnLoad : public TestLoad {
public:
    DrawnLoad() : TestLoad("LOAD", 0.3f) {}
    void Draw(DrawingView*, int, int solid) override {
        PushElementPlacement(this);
        glColor3f(0.0f, 0.0f, 1.0f);
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glPopMatrix();
    }
};

const std::array<int, 3> kBackground{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

class CrossDrawTest : public CrossTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    template <class T>
    T* Coloured() {
        T* c = AddCross<T>(2.0f, 2.0f, 0.4f);
        c->SetDisplayFlag2(0);  // no arrows over the arms
        c->SetColor3(0.0f, 1.0f, 0.0f);
        c->SetColor4Red(1.0f), c->SetColor4Green(0.0f), c->SetColor4Blue(0.0f);
        return c;
    }
    static std::array<int, 3> At(CGLElement* c, float x, float z) {
        top_down_gl::Clear();
        c->Draw(nullptr, 0, 1);
        return top_down_gl::ColourAt(x, z);
    }
};

} // namespace

TEST_F(CrossDrawTest, ArmColoursOfBothLayouts) {
    CGLCrossConveyer* c = Coloured<CGLCrossConveyer>();
    EXPECT_EQ(At(c, 0.6f, 0.1f), kRed);     // branch 1, +x
    EXPECT_EQ(At(c, 0.1f, 0.6f), kGreen);   // merge 2, +z
    auto* h = Coloured<CGLCrossConveyer2>();
    EXPECT_EQ(At(h, 0.1f, 0.6f), kRed);     // branch 1, +z
    EXPECT_EQ(At(h, 0.6f, 0.1f), kGreen);   // merge 2, +x
    for (CGLCrossConveyer* x : {c, static_cast<CGLCrossConveyer*>(h)}) {
        x->SetForm(7);
        EXPECT_EQ(At(x, 0.6f, 0.1f), kBackground);
        EXPECT_EQ(At(x, 0.1f, 0.6f), kBackground);
    }
}

TEST_F(CrossDrawTest, AChainSurfaceLeavesTheArmsOpen) {
    CGLCrossConveyer* c = Coloured<CGLCrossConveyer>();
    c->SetForm2(1);
    EXPECT_EQ(At(c, 0.6f, 0.1f), kBackground);
}

TEST_F(CrossDrawTest, LoadsStandOnTheirLanes) {
    struct Case {
        bool headOn;
        int lane;
        float x;                // position on the lane
        float worldX, worldZ;   // where it shows
    } cases[] = {
        {false, 0, 0.3f, -0.7f, 0.0f}, {false, 1, 0.5f, 0.5f, 0.0f}, {false, 2, 0.3f, 0.0f, 0.7f},
        {false, 3, 0.5f, 0.0f, -0.5f}, {true, 1, 0.3f, 0.7f, 0.0f},   {true, 2, 0.5f, 0.0f, 0.5f},
    };
    for (const Case& k : cases) {
        CGLCrossConveyer* c = k.headOn ? static_cast<CGLCrossConveyer*>(Coloured<CGLCrossConveyer2>())
                                       : Coloured<CGLCrossConveyer>();
        auto* load = new DrawnLoad;
        load->SetElementNumberOnly(++m_number);
        m_doc.AddElement(load, TRUE);
        c->Lane(k.lane).AddTail(load);
        load->SetParent(c);
        load->SetX(k.x);
        EXPECT_EQ(At(c, k.worldX, k.worldZ), kBlue) << k.headOn << " lane " << k.lane;
    }
}
