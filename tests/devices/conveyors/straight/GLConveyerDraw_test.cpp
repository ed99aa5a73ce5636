// The straight conveyor's drawing, seen from above: its belt, its loads where they stand, the
// forms that leave parts out, and the end points it recomputes while drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A load that draws a floor box of its size in pure green at its position.
class DrawnLoad : public TestLoad {
public:
    DrawnLoad() : TestLoad("LOAD", 0.4f) {}
    void Draw(DrawingView*, int, int solid) override {
        PushElementPlacement(this);
        glColor3f(0.0f, 1.0f, 0.0f);
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glPopMatrix();
    }
};

class ConveyorDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    static std::array<int, 3> ColourAt(float x, float z) { return top_down_gl::ColourAt(x, z); }
    static void Clear() { top_down_gl::Clear(); }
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


// The belt turns colour 3 while the full-load count is reached and the next device has no room;
// form 7 draws nothing there.
TEST_F(ConveyorDrawTest, TheBeltShowsTheFullLoadColour) {
    CGLConveyer* c = Conveyor();
    c->SetColor3(1.0f, 0.0f, 0.0f);
    c->SetFullCount(2);
    CGLConveyer* next = AddConveyor("NEXT");
    c->SetNextDevice(next);
    ASSERT_EQ(c->InsertLoadAt(Load(), 1.7f), 1);
    ASSERT_EQ(c->InsertLoadAt(Load(), 0.5f), 1);
    const std::array<int, 3> kFull{255, 0, 0};
    struct Case {
        int nextPowered, loads, form;
        std::array<int, 3> middle;
    };
    // The belt's middle pixel lies between the two loads.
    const Case cases[] = {{1, 2, 0, kBelt}, {0, 2, 0, kFull}, {0, 2, 7, kBlack}, {0, 1, 0, kBelt}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "next powered " << k.nextPowered << " loads " << k.loads);
        next->SetPower(k.nextPowered);  // a switched-off conveyor offers no entry space
        while (c->GetChildList()->GetCount() > k.loads) c->TakeLastLoad();
        c->SetForm(k.form);
        Clear();
        c->Draw(nullptr, 0, 1);
        EXPECT_EQ(ColourAt(0.0f, 0.0f), k.middle);
    }
    c->SetNextDevice(nullptr);
}

// Seen from the side, the normal form stands on its legs; the plane form draws no frame.
TEST_F(ConveyorDrawTest, ThePlaneFormShowsNoLegFromTheSide) {
    CGLConveyer* c = Conveyor();
    c->SetWidth(1.5f);  // posts of 0.1 m
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.6, 1.6, -1.6, 1.6, -10.0, 10.0);  // looking along -z: x to the right, y up
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    auto at = [gl](double x, double y) {
        const auto w = gl->Project(x, y, 0.0);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int form : {0, 2}) {
        SCOPED_TRACE(form);
        c->SetForm(form);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c->Draw(nullptr, 0, 1);
        // The middle leg, half-way up (its side faces are shaded), and the space between legs.
        EXPECT_EQ(at(0.0, 0.35) != kBlack, form == 0);
        EXPECT_EQ(at(0.25, 0.35), kBlack);
    }
}

// A run without drawing sees the points a draw computes, on a conveyor turned about every axis
// with side entry and exit.
TEST_F(ConveyorDrawTest, PointsQueriedWithoutDrawingEqualADraws) {
    CGLConveyer* c = Conveyor();
    c->SetDimensions(3.0f, 0.6f, 0.5f);
    c->SetPosition(0.4f, 0.2f, -0.3f);
    c->SetRotation(10, 35, -5);
    c->CycleEntryDirection();
    c->CycleExitDirection();
    c->CycleExitDirection();
    c->ApplyProperties();
    float before[4][3], after[4][3];
    auto query = [c](float p[4][3]) {
        c->GetCenterPosition(&p[0][0], &p[0][1], &p[0][2]);
        c->GetExitPosition(&p[1][0], &p[1][1], &p[1][2]);
        c->GetPosition(&p[2][0], &p[2][1], &p[2][2]);
        c->GetEntryPosition(0, &p[3][0], &p[3][1], &p[3][2]);
    };
    query(before);
    c->SetSelected(1);
    c->Draw(nullptr, 0, 1);
    c->SetSelected(0);
    query(after);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[i][k], before[i][k], 1e-5) << i << " " << k;
    // The exit end of the belt is drawn where the exit point says (seen from above, one step in).
    float x = 0, y = 0, z = 0;
    c->SetRotation(0, 35, 0);
    c->SetPosition(0, 0, 0);
    c->SetDimensions(2.0f, 0.4f, 0.7f);
    while (c->GetExitDirection() != 0) c->CycleExitDirection();
    c->ApplyProperties();
    c->GetExitPosition(&x, &y, &z);
    Clear();
    c->Draw(nullptr, 0, 1);
    const float inX = x * 0.95f, inZ = z * 0.95f;
    EXPECT_EQ(ColourAt(inX, inZ), kBelt);
    EXPECT_EQ(ColourAt(x * 1.1f, z * 1.1f), kBlack);
}

} // namespace
