// The worker figure's size in its poses, which arm the raise flags move, and its wire-frame form.
#include "core/WorkerFigure.h"

#include <GL/gl.h>

#include "GlDrawTest.h"
#include "core/GLElement.h"

namespace {

using WorkerFigureTest = GlDrawTest;

constexpr double kTol = 0.005;

Extent FigureExtent(float arm, float forearm, int flags = 0, int terminal = 0, int solid = 1) {
    CGLElement worker;
    GlCallRecorder rec;
    DrawHumanFigure(&worker, nullptr, 0, solid, arm, forearm, terminal, flags);
    return WorldExtent(rec);
}

TEST_F(WorkerFigureTest, SizeInThePoses) {
    Extent hanging = FigureExtent(180, 0);
    EXPECT_NEAR(hanging.lo[0], -0.33, kTol);
    EXPECT_NEAR(hanging.hi[0], 0.33, kTol);
    EXPECT_NEAR(hanging.lo[1], 0.0, kTol);
    EXPECT_NEAR(hanging.hi[1], 1.881, kTol);
    EXPECT_NEAR(hanging.hi[2], 0.205, kTol);  // the cap's brim
    EXPECT_NEAR(FigureExtent(0, 0).hi[1], 2.23, kTol);
    EXPECT_NEAR(FigureExtent(130, -50).hi[2], 0.665, kTol);
}

// Each raise flag puts one arm forward at (130, -50) and leaves the other hanging; the terminal
// follows the -x arm.
TEST_F(WorkerFigureTest, RaiseFlagsMoveOneArmEach) {
    struct Case {
        int flags;
        bool minusForward, plusForward;
    } cases[] = {{0, false, false}, {kRaiseMinusXArm, true, false}, {kRaisePlusXArm, false, true},
                 {kRaiseMinusXArm | kRaisePlusXArm, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CGLElement worker;
        GlCallRecorder rec;
        DrawHumanFigure(&worker, nullptr, 0, 1, 180, 0, 0, c.flags);
        double minusZ = -1, plusZ = -1;
        for (const auto& p : rec.Primitives())
            for (const auto& v : p.vertices) {
                if (v.world[0] < -0.25) minusZ = std::max(minusZ, v.world[2]);
                if (v.world[0] > 0.25) plusZ = std::max(plusZ, v.world[2]);
            }
        EXPECT_EQ(minusZ > 0.6, c.minusForward) << minusZ;
        EXPECT_EQ(plusZ > 0.6, c.plusForward) << plusZ;
    }
}

TEST_F(WorkerFigureTest, TerminalFollowsTheMinusArm) {
    // The terminal and its antenna are the last two boxes drawn: in front of the figure with the
    // -x arm raised, hanging at its side otherwise.
    struct Case {
        int flags;
        bool inFront;
    } cases[] = {{0, false}, {kRaiseMinusXArm, true}, {kRaisePlusXArm, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        CGLElement worker;
        GlCallRecorder rec;
        DrawHumanFigure(&worker, nullptr, 0, 1, 180, 0, 1, c.flags);
        const auto& prims = rec.Primitives();
        ASSERT_GE(prims.size(), 12u);
        Extent terminal;
        for (size_t i = prims.size() - 12; i < prims.size(); ++i)
            for (const auto& v : prims[i].vertices) terminal.Add(v.world);
        EXPECT_NEAR(terminal.hi[0] - terminal.lo[0], 0.1, 1e-6);
        EXPECT_EQ(terminal.lo[2] > 0.3, c.inFront) << terminal.lo[2];
    }
}

TEST_F(WorkerFigureTest, WireFrameDrawsOnlyLines) {
    CGLElement worker;
    GlCallRecorder rec;
    DrawHumanFigure(&worker, nullptr, 0, 0, 130, -50, 1, 0);
    ASSERT_FALSE(rec.Primitives().empty());
    for (const auto& p : rec.Primitives())
        EXPECT_TRUE(p.mode == GL_LINES || p.mode == GL_LINE_LOOP || p.mode == GL_LINE_STRIP) << p.mode;
}

}  // namespace
