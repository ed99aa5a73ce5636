// Draws 10,000 boxes per frame with the box primitive in the GL context of a hidden window (Mesa's
// software renderer under Xvfb) and reports frames per second.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>


#include <cstdlib>

#include "GlBenchContext.h"
#include "gfx/BoxPrimitives.h"

namespace {

// A 100 by 100 grid spaced 0.5 apart: i and j from 0 to 99 give offsets from -25 to 24.5, so the
// grid is centred near the origin.
void DrawFrame(int solid) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            // Push and pop keep each translation from adding to the one before.
            glPushMatrix();
            glTranslated(i * 0.5 - 25, 0, j * 0.5 - 25);
            DrawBox(0.3, 0.3, 0.3, solid);
            glPopMatrix();
        }
    // Blocks until the frame is fully rendered; otherwise an iteration could time only the
    // queueing of commands.
    glFinish();
}

void BM_DrawTenThousandBoxes(benchmark::State& state) {
    if (!MakeBenchGlContext("bench_draw_boxes", 640, 480)) {
        state.SkipWithError("no X display for a GL context");
        return;
    }
    const int solid = int(state.range(0));
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 640.0 / 480.0, 0.5, 200);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 30, 40, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    for (auto _ : state) DrawFrame(solid);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
// The fps rate divides by wall-clock time, so rendering done outside this thread's CPU time counts
// too.
BENCHMARK(BM_DrawTenThousandBoxes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
