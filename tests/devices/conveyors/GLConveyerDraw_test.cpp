// The straight conveyor's drawing, seen from above: its belt, its loads where they stand, the
// forms that leave parts out, and the end points it recomputes while drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A load that draws a floor box of its size in pure green at its position.
class DrawnLoad : public TestLoad {
public:
    DrawnLoad() : TestLoad("LOAD", 0.4f) {}
    void Draw(DrawingView*, int, int solid) override {
        PushLoadTransform(this);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glPopMatrix();
    }
};

class ConveyorDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        GlTestContext::Get()->ResetToPlanView(1.6);
    }
    void TearDown() override {
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // The colour drawn at the world point (x, z) seen from above.
    static std::array<int, 3> ColourAt(float x, float z) {
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(x, 0.0, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
    // A fresh picture in flat colours (the direction arrow switches lighting back on after it).
    static void Clear() {
        glDisable(GL_LIGHTING);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static GLint ModelviewDepth() {
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        return depth;
    }
    CGLConveyer* Conveyor() {
        CGLConveyer* c = AddConveyor("C");
        c->SetColor2(0.0f, 0.0f, 1.0f);
        return c;
    }
    DrawnLoad* Load() {
        auto* load = new DrawnLoad;
        load->SetElementNumberOnly(++m_number);
        m_doc.AddElement(load, TRUE);
        return load;
    }
};

const std::array<int, 3> kBlack{0, 0, 0}, kBelt{0, 0, 255}, kLoad{0, 255, 0};

// The belt covers the conveyor; a load stands at its position from the entry end, above the belt.
TEST_F(ConveyorDrawTest, BeltAndLoadsWhereTheyStand) {
    CGLConveyer* c = Conveyor();
    DrawnLoad* load = Load();
    ASSERT_EQ(c->InsertLoadAt(load, 0.5f), 1);
    Clear();
    c->Draw(nullptr, 0, 1);
    EXPECT_EQ(ColourAt(-0.5f, 0.0f), kLoad);
    EXPECT_EQ(ColourAt(0.5f, 0.1f), kBelt);
    EXPECT_EQ(ColourAt(-0.9f, 0.1f), kBelt);
    EXPECT_EQ(ColourAt(1.3f, 0.0f), kBlack);  // beyond the exit end
    EXPECT_EQ(ColourAt(0.5f, 0.3f), kBlack);  // beside the belt
}

// A conveyor turned end for end draws its loads where they stood before.
TEST_F(ConveyorDrawTest, ReversedConveyorDrawsItsLoadsInPlace) {
    CGLConveyer* c = Conveyor();
    DrawnLoad* load = Load();
    ASSERT_EQ(c->InsertLoadAt(load, 0.5f), 1);
    c->SetReversed(1);
    Clear();
    c->Draw(nullptr, 0, 1);
    EXPECT_EQ(ColourAt(-0.5f, 0.0f), kLoad);
    EXPECT_EQ(ColourAt(0.5f, 0.1f), kBelt);
}

// Form 7 draws nothing; form 6 draws the loads and the frame but no belt; the chain surface has
// no belt either.
TEST_F(ConveyorDrawTest, FormsThatLeavePartsOut) {
    CGLConveyer* c = Conveyor();
    DrawnLoad* load = Load();
    ASSERT_EQ(c->InsertLoadAt(load, 0.5f), 1);
    struct Case {
        int form, surface;
        std::array<int, 3> atLoad, onBelt;
    };
    const Case cases[] = {{7, 0, kBlack, kBlack}, {6, 0, kLoad, kBlack}, {0, 1, kLoad, kBlack}, {0, 0, kLoad, kBelt}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "form " << k.form << " surface " << k.surface);
        c->SetForm(k.form);
        c->SetForm2(k.surface);
        Clear();
        c->Draw(nullptr, 0, 1);
        EXPECT_EQ(ColourAt(-0.5f, 0.0f), k.atLoad);
        EXPECT_EQ(ColourAt(0.5f, 0.1f), k.onBelt);
    }
}

// Every form, surface, leg and side-arrow setting, solid and wire, leaves the matrix stack as it
// found it and raises no GL error.
TEST_F(ConveyorDrawTest, EveryFormKeepsTheMatrixStackBalanced) {
    CGLConveyer* c = Conveyor();
    ASSERT_EQ(c->InsertLoadAt(Load(), 0.5f), 1);
    const GLint depth = ModelviewDepth();
    for (int form = 0; form <= 7; ++form)
        for (int surface = 0; surface <= 2; ++surface)
            for (int flags = 0; flags < 4; ++flags) {
                c->SetForm(form);
                c->SetForm2(surface);
                c->SetLegs(flags & 1);
                c->ShowDirection(flags & 2);
                c->SetForm3(flags == 3 ? 1 : 0);
                c->CycleEntryDirection();
                c->CycleExitDirection();
                c->Draw(nullptr, flags & 1, flags & 1);
                ASSERT_EQ(ModelviewDepth(), depth) << form << " " << surface << " " << flags;
            }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Drawing recomputes the end points while the conveyor is selected; unselected, a moved conveyor
// keeps the points of its last recomputation.
TEST_F(ConveyorDrawTest, DrawingWhileSelectedRecomputesTheEndPoints) {
    CGLConveyer* c = Conveyor();
    c->Draw(nullptr, 0, 1);
    float x = 0, y = 0, z = 0;
    c->SetPosition(3, 0, 0);
    c->Draw(nullptr, 0, 1);
    c->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 1.0f);
    c->SetSelected(1);
    c->Draw(nullptr, 0, 1);
    c->SetSelected(0);
    c->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_FLOAT_EQ(y, 0.7f);
}

} // namespace
