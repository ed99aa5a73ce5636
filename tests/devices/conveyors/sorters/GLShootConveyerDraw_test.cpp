// The chute lane's drawing, seen from above: the loads from the head until their lengths pass the
// lane's length, and the forms that draw the loads only.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A long load that marks only its centre with a small green square.
class MarkedLoad : public TestLoad {
public:
    explicit MarkedLoad(float length) : TestLoad("LOAD", length) {}
    void Draw(DrawingView*, int, int solid) override {
        PushElementPlacement(this);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawFloorBox(0.1f, 0.3f, 0.1f, solid);
        glPopMatrix();
    }
};

class ShootLaneDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    CGLShootConveyer* Lane() {
        auto* lane = new CGLShootConveyer(0, 0, 0, "LANE", ++m_number, &m_doc);
        lane->SetColor2(0.0f, 0.0f, 1.0f);
        m_doc.AddElement(lane, TRUE);
        return lane;
    }
    MarkedLoad* Load(CGLShootConveyer* lane, float x) {
        auto* load = new MarkedLoad(0.8f);
        load->SetElementNumberOnly(++m_number);
        m_doc.AddElement(load, TRUE);
        EXPECT_TRUE(lane->AcceptLoad(load));
        load->SetX(x);
        return load;
    }
};

const std::array<int, 3> kBlack{0, 0, 0}, kBelt{0, 0, 255}, kLoad{0, 255, 0};

TEST_F(ShootLaneDrawTest, LoadsAreDrawnUntilTheirLengthsPassTheLaneAndFormsThreeAndFourShowOnlyThem) {
    CGLShootConveyer* lane = Lane();  // 2.0 long: x from -1 to 1
    for (float x : {1.8f, 1.2f, 0.6f, 0.1f}) Load(lane, x);
    struct Case {
        int form;
        std::array<int, 3> belt;
    };
    for (const Case& c : {Case{0, kBelt}, Case{1, kBelt}, Case{2, kBelt}, Case{3, kBlack}, Case{4, kBlack}}) {
        SCOPED_TRACE(c.form);
        lane->SetForm(c.form);
        top_down_gl::Clear();
        lane->Draw(nullptr, 0, 1);
        // Lengths 0.8, 1.6, 2.4: the third passes 2.0 and is the last drawn.
        for (float x : {0.8f, 0.2f, -0.4f}) EXPECT_EQ(top_down_gl::ColourAt(x, 0.0f), kLoad) << x;
        EXPECT_EQ(top_down_gl::ColourAt(-0.9f, 0.0f), c.belt);
        EXPECT_EQ(top_down_gl::ColourAt(0.5f, 0.1f), c.belt);
    }
}

}  // namespace
