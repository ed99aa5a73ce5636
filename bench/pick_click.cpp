// A left click that picks one of 10,000 boxes in a 3D view: the pick render, the evaluation of its
// hits and the selection (range 0: with the redraw that shows the selection; range 1: the pick
// alone, the document running so that the redraw waits for its tick). Mesa's software renderer
// under Xvfb.
#include <benchmark/benchmark.h>

#include <GL/freeglut.h>

#include "GlBenchContext.h"
#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "fw/String.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

class BenchViewHost : public CViewHost {
public:
    BOOL HasGLContext() const override { return TRUE; }
    BOOL MakeCurrent() override { return TRUE; }
    void DoneCurrent() override {}
    void SwapBuffers() override { glutSwapBuffers(); }
    BOOL DrawOverlayLine(int, int, int, int, COLORREF) override { return TRUE; }
};

void BM_PickClickOnTenThousandBoxes(benchmark::State& state) {
    if (!MakeBenchGlContext("bench_pick_click", kWidth, kHeight)) {
        state.SkipWithError("no X display for a GL context");
        return;
    }
    CKorvexDoc doc;
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x2);
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 100; ++j) {
            const int n = i * 100 + j + 1;
            doc.AddElement(new CGLCube(float(i - 50), 0.0f, float(j - 50), FormatString("CUBE_%05d", n), "", n, 0.6f,
                                       0.6f, 0.6f, 0.7f, 0.7f, 0.7f, nullptr, &doc),
                           TRUE);
        }
    BenchViewHost host;
    CKorvexView view;
    view.SetDocument(&doc);
    view.OnCreate(&host);
    view.OnSize(kWidth, kHeight);
    view.m_fElevation = 60.0f;
    view.m_fDistance = 120.0f;
    view.Render(1);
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
