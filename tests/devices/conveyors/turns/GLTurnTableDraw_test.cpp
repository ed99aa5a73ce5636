// The turn table seen from above: the disc in colour 2 beside the arrow, the frame beams in colour 1
// at the corners of the square around it, and the load turned with the table.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "devices/conveyors/turns/GLTurnTable.h"

namespace {

class TurnTableDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
};

TEST_F(TurnTableDrawTest, TheDiscTheFrameAndATurnedLoad) {
    auto* t = new CGLTurnTable;  // radius 0.7, height 1.0, arrow shown
    t->SetColor1(0.0f, 1.0f, 0.0f);
    t->SetColor2(0.0f, 0.0f, 1.0f);
    t->SetDocument(&m_doc);
    m_doc.AddElement(t, TRUE);
    top_down_gl::Clear();
    // The arrow switches lighting on again; the views light with the colours as materials.
    glEnable(GL_COLOR_MATERIAL);
    t->Draw(nullptr, 0, 1);
    glDisable(GL_COLOR_MATERIAL);
    const float r = 0.7f;
    EXPECT_TRUE(IsDominant(top_down_gl::ColourAt(0.0f, r / 2.0f), 2));
    for (float x : {-r, r})
        for (float z : {-r, r}) EXPECT_TRUE(IsDominant(top_down_gl::ColourAt(x, z), 1)) << x << ", " << z;

    // A load drawn at the take position, then turned by the table's angle: a quarter turn
    // anticlockwise carries the point (-0.5, 0) to (0, 0.5) seen from above (+x towards -z).
    auto* load = new DrawnLoad(0.3f);
    m_doc.AddElement(load, TRUE);
    t->SetTakePosition(0.5f);
    ASSERT_TRUE(t->AcceptLoad(load));
    t->SetAngle(90.0f);
    top_down_gl::Clear();
    t->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.5f), (std::array<int, 3>{255, 255, 255}));
    EXPECT_TRUE(IsDominant(top_down_gl::ColourAt(-0.5f, 0.0f), 2));
}

} // namespace
