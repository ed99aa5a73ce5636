// The instruction-list worker's drawing: where its arms hold a load, where the forks of its
// vehicle forms hold one, the highlight of a worker being moved, and what its body scale reaches.
#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>

#include "GlDrawTest.h"
#include "common/DrawProbe.h"
#include "core/CarryPoints.h"
#include "core/GL3DSGraphic.h"
#include "core/Message.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/GLAnimateMan2.h"

namespace {

using WorkerDrawingTest = GlDrawTest;

constexpr double kTol = 1e-4;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// A probe that also notes the highlight code of the worker it is carried by.
class HighlightProbe : public DrawProbe {
public:
    explicit HighlightProbe(CGLElement* carrier) : m_carrier(carrier) {}
    void Draw(DrawingView* view, int showAll, int solid) override {
        codes.push_back(m_carrier->GetHighlightCode());
        DrawProbe::Draw(view, showAll, solid);
    }
    std::vector<int> codes;

private:
    CGLElement* m_carrier;
};

class ModelProbe : public CGL3DSGraphic {
public:
    void Draw(DrawingView*, int, int) override {
        std::array<double, 16> m{};
        glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
        draws.push_back(m);
    }
    std::vector<std::array<double, 16>> draws;
};

void Unscaled(CGLElement& worker) {
    worker.SetScaleX(1.0f);
    worker.SetScaleY(1.0f);
    worker.SetScaleZ(1.0f);
}

// The worker keeps no document here; the loads are the test's and leave the worker before it goes.
struct Carrying {
    CGLInstructionListMan worker;
    DrawProbe load;
    Carrying() {
        worker.SetForm(0);
        Unscaled(worker);
        load.SetLength(0.0f);
    }
    ~Carrying() {
        worker.SetLoad(nullptr);
        worker.GetChildList()->RemoveAll();
    }
};

Vec3 Origin(const std::array<double, 16>& m) { return {m[12], m[13], m[14]}; }
double ColumnLength(const std::array<double, 16>& m, int c) {
    return std::sqrt(m[4 * c] * m[4 * c] + m[4 * c + 1] * m[4 * c + 1] + m[4 * c + 2] * m[4 * c + 2]);
}

// The end of the arm chain from the +x shoulder for the arm angle d and forearm angle c.
Vec3 HandPoint(double d, double c) {
    return {-0.02, 1.5 + 0.28 * std::cos(d * kDeg) + 0.27 * std::cos((c + d) * kDeg) + 0.05 * std::sin((c + d) * kDeg),
            0.28 * std::sin(d * kDeg) + 0.27 * std::sin((c + d) * kDeg) - 0.05 * std::cos((c + d) * kDeg)};
}

void ExpectNear(const Vec3& a, const Vec3& b) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], kTol) << "component " << k;
}

// The load in hand sits at the end of the arm chain: at the carrying posture (130, -50) under bit
// 0x40 whatever the current angles, at the current angles otherwise.
TEST_F(WorkerDrawingTest, HeldLoadAtTheEndOfTheArmChain) {
    struct Case {
        float a, b;
        int flags;
        double d, c;
    } cases[] = {{180, 0, 0x40, 130, -50}, {90, 20, 0x40 | 0x03, 130, -50}, {180, 0, 0, 180, 0}, {150, -70, 3, 150, -70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Carrying t;
        t.worker.m_fArmAngle[6] = c.a;
        t.worker.m_fArmAngle[7] = c.b;
        t.worker.m_nExecFlags = c.flags;
        t.worker.SetLoad(&t.load);
        t.worker.Draw(nullptr, 1, 1);
        ASSERT_EQ(t.load.draws.size(), 1u);
        ExpectNear(Origin(t.load.draws[0]), HandPoint(c.d, c.c));
    }
}

// With bit 0x40 the figure itself raises its arms to the carrying posture: its top and front are
// those of the figure drawn at (130, -50).
TEST_F(WorkerDrawingTest, CarryingPostureRaisesTheFigure) {
    auto extent = [](int flags) {
        CGLInstructionListMan worker;
        worker.SetForm(0);
        Unscaled(worker);
        worker.m_fArmAngle[6] = 180.0f;
        worker.m_fArmAngle[7] = 0.0f;
        worker.m_nExecFlags = flags;
        GlCallRecorder rec;
        worker.Draw(nullptr, 1, 1);
        return WorldExtent(rec);
    };
    EXPECT_NEAR(extent(0x40).hi[2], 0.665, 0.005);
    EXPECT_NEAR(extent(0).hi[2], 0.205, 0.005);
}

// The forks of the high-lift (3) and three-way (7) forms reach out in states 3 to 5 unless bit
// 0x04 holds them; the high-lift form then also turns its head back to 0.
TEST_F(WorkerDrawingTest, ForksReachInTheTransferStates) {
    const float reach = 0.8f, level = 1.2f, height = 3.0f, angle = -90.0f, side = 0.3f;
    struct Case {
        int form, state, flags;
        bool reaching;
    } cases[] = {{3, 3, 0, true}, {3, 5, 0x40, true}, {3, 3, 0x04, false}, {3, 0, 0, false},
                 {7, 3, 0, true}, {7, 4, 0, true},    {7, 3, 0x04, false}, {7, 6, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " state " << c.state << " flags " << c.flags);
        Carrying t;
        t.worker.SetForm(c.form);
        t.worker.m_nState = c.state;
        t.worker.m_nExecFlags = c.flags;
        t.worker.m_fForkReach = reach;
        t.worker.m_fForkLevel = level;
        t.worker.m_fForkHeight = height;
        t.worker.m_fForkAngle = angle;
        t.worker.m_fForkSideOffset = side;
        t.worker.GetChildList()->AddTail(&t.load);
        EXPECT_EQ(t.worker.IsReachingFork(), c.reaching);
        t.worker.Draw(nullptr, 1, 1);
        ASSERT_EQ(t.load.draws.size(), 1u);
        double x = 0, y = 0, z = 0;
        if (c.form == 3)
            ComputeRackForkCarryPoint(&x, &y, &z, reach, level, height, c.reaching ? 0.0f : angle, side, c.reaching);
        else
            ComputeThreeWayCarryPoint(&x, &y, &z, reach, level, height, angle, side, c.reaching);
        ExpectNear(Origin(t.load.draws[0]), {x, y, z});
    }
}

// A worker whose next instruction is "EDIT_LOCATION" draws with highlight 4 and keeps its own
// code afterwards; another instruction changes nothing.
TEST_F(WorkerDrawingTest, EditLocationHighlightsWhileDrawing) {
    struct Case {
        const char* command;
        int during;
    } cases[] = {{"EDIT_LOCATION", 4}, {"WALK", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CGLInstructionListMan worker;
        worker.SetForm(0);
        HighlightProbe probe(&worker);
        worker.SetLoad(&probe);
        worker.SetHighlightColor(2);
        auto* instruction = new CMessage;
        instruction->SetCommand(c.command);
        worker.GetInstructions().AddTail(instruction);
        worker.Draw(nullptr, 1, 1);
        worker.SetLoad(nullptr);
        ASSERT_EQ(probe.codes.size(), 1u);
        EXPECT_EQ(probe.codes[0], c.during);
        EXPECT_EQ(worker.GetHighlightCode(), 2);
    }
}

// The body scale applies to the figure only: the loads always draw unscaled, and with the 3DS
// model on neither the model nor the loads are scaled.
TEST_F(WorkerDrawingTest, BodyScaleReachesNeitherModelNorLoads) {
    for (int model : {0, 1}) {
        SCOPED_TRACE(model);
        Carrying t;
        t.worker.SetScaleX(2.0f);
        t.worker.SetScaleY(3.0f);
        t.worker.SetScaleZ(4.0f);
        auto* probe = new ModelProbe;
        t.worker.Set3DSSettings("box.3ds", probe, model, 0, 0, 0, 0, 0, 0);
        t.worker.GetChildList()->AddTail(&t.load);
        t.worker.Draw(nullptr, 1, 1);
        ASSERT_EQ(t.load.draws.size(), 1u);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(ColumnLength(t.load.draws[0], k), 1.0, kTol);
        ASSERT_EQ(probe->draws.size(), size_t(model));
        if (model) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(ColumnLength(probe->draws[0], k), 1.0, kTol);
        }
    }
}

// What the worker shows on screen: its body colour on the figure's chest, colour 2 on the forks of
// the forklift form, and the selection tint over the figure when it is selected.
TEST_F(WorkerDrawingTest, FigureAndForksShowTheWorkersColoursOnScreen) {
    auto colourAt = [this](const Vec3& at) {
        auto w = m_gl->Project(at[0], at[1], at[2]);
        auto px = m_gl->ReadPixel(int(w[0]), int(w[1]));
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    auto expectColour = [](const std::array<int, 3>& px, const Vec3& rgb) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[size_t(k)], rgb[size_t(k)] * 255, 3) << "channel " << k;
    };
    // Seen from the front, x and y from -1.3 to 1.3 and -0.2 to 2.4.
    auto frontView = [this] {
        m_gl->Reset();
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1.3, 1.3, -0.2, 2.4, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
    };
    {
        CGLInstructionListMan worker;
        worker.SetForm(0);
        Unscaled(worker);
        worker.SetColor1(0, 0, 1);
        frontView();
        worker.Draw(nullptr, 0, 1);
        const Vec3 chest{0, 1.25, 0};
        expectColour(colourAt(chest), {0, 0, 1});
        worker.SetSelected(1);
        frontView();
        worker.Draw(nullptr, 0, 1);
        const auto tinted = colourAt(chest);
        EXPECT_GT(tinted[0], 60);  // no longer pure blue: the tint is over it
        EXPECT_GT(tinted[2], tinted[0] + 60);
        worker.SetSelected(0);
    }
    {
        CGLInstructionListMan truck;
        truck.SetForm(1);
        Unscaled(truck);
        truck.SetColor2(1, 0, 0);
        truck.m_fForkReach = 0.0f;
        truck.m_fForkLevel = 0.0f;
        truck.m_fForkHeight = 2.0f;
        m_gl->ResetToPlanView(1.5);
        truck.Draw(nullptr, 0, 1);
        expectColour(colourAt({0.42, 0.2, 0.8}), {1, 0, 0});
    }
}

} // namespace

namespace {

// The animated worker's truck forms stand with their mast at its lowest setting, 2.0: the truck is
// as tall as the instruction-list worker's at that setting.
TEST_F(WorkerDrawingTest, AnimatedWorkersTrucksShowTheirMast) {
    const struct {
        int form;
        double height;
    } cases[] = {{1, 2.217}, {2, 2.227}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        CGLAnimateMan2 worker;
        worker.SetFigureForm(c.form);
        GlCallRecorder rec;
        worker.Draw(nullptr, 0, 1);
        EXPECT_NEAR(WorldExtent(rec).hi[1], c.height, 0.006);
    }
}

}  // namespace
