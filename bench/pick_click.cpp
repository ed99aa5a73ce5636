// A left click that picks one of 10,000 boxes in a 3D view: the pick render, the evaluation of its
// hits and the selection (range 0: with the redraw that shows the selection; range 1: the pick
// alone, the document running so that the redraw waits for its tick). Mesa's software renderer
// under Xvfb.
#include <benchmark/benchmark.h>

#include "BenchView.h"
#include "GlBenchContext.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

void BM_PickClickOnTenThousandBoxes(benchmark::State& state) {
    if (!MakeBenchGlContext("bench_pick_click", kWidth, kHeight)) {
        state.SkipWithError("no X display for a GL context");
        return;
    }
    CKorvexDoc doc;
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    AddCubeGrid(doc, 100);
    BenchViewHost host;
    CKorvexView view;
    ShowBenchView(view, doc, host, kWidth, kHeight, 60.0f, 120.0f);
    if (state.range(0) == 1) doc.SetRunning(TRUE);
    int selected = 0;
    for (auto _ : state) {
        view.OnLButtonDown(0, kWidth / 2, kHeight / 2);
        view.OnLButtonUp(0, kWidth / 2, kHeight / 2);
        selected += doc.GetSelectedCount();
    }
    doc.SetRunning(FALSE);
    state.counters["selected"] = double(selected) / double(state.iterations());
    doc.OnCloseDocument();
}
BENCHMARK(BM_PickClickOnTenThousandBoxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
