// Draws one customer pallet record per frame that holds full layers of boxes and 7 boxes in its
// current layer: only those 7 boxes, one block for the full layers and the pallet's five body
// pieces are drawn, so the time per frame stays flat as full layers are added (10, 100 and 1,000
// boxes in full layers).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>

#include "GlBenchContext.h"
#include "tests/common/PradolPalletStack.h"

namespace {

void BM_DrawPalletRecord(benchmark::State& state) {
    if (!MakeBenchGlContext("bench_pradol_pallet_draw", 320, 240)) {
        state.SkipWithError("no X display for a GL context");
        return;
    }
    const int fullLayers = int(state.range(0)) / 10;
    std::unique_ptr<CPradolDummyPallet> pallet(MakeStackedPalletRecord(fullLayers, 7));
    glViewport(0, 0, 320, 240);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, 320.0 / 240.0, 0.5, 500);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 3, 6, 0, 1, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pallet->Draw(0, 1, 1);
        glFinish();
    }
    state.counters["boxes"] = double(pallet->GetBoxList().GetCount());
}
BENCHMARK(BM_DrawPalletRecord)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
