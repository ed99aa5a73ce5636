// Recording one 640 x 480 frame of a movie: the view reads the frame it has drawn, turns it into a
// 24-bit bitmap and appends it to the movie file as one sample (target: under 5 ms in a Release
// build). Mesa's software renderer under Xvfb; the file lies in the temporary folder and is
// started anew every 200 frames outside the timing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchView.h"
#include "GlBenchContext.h"
#include "gfx/AviWriter.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFramesPerFile = 200;

void BM_RecordMovieFrame640x480(benchmark::State& state) {
    if (!MakeBenchGlContext("bench_movie_frame", kWidth, kHeight)) {
        state.SkipWithError("no X display for a GL context");
        return;
    }
    CKorvexDoc doc;
    AddCubeGrid(doc, 10);
    BenchViewHost host;
    CKorvexView view;
    ShowBenchView(view, doc, host, kWidth, kHeight, 45.0f, 20.0f);

    const std::string path = (std::filesystem::temp_directory_path() / "korvex_bench_movie.avi").string();
    view.m_pAviWriter = std::make_unique<CAviWriter>(path.c_str(), kWidth, kHeight, 24, 15, 1.0);
    view.m_bRecording = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        view.RecordMovieFrame();
        if (++frames % kFramesPerFile == 0) {
            state.PauseTiming();
            view.m_pAviWriter->Close();
            view.m_pAviWriter->Configure(path.c_str(), kWidth, kHeight, 24, 15, 1.0);
            state.ResumeTiming();
        }
    }
    const bool ok = view.m_pAviWriter->IsOk();
    view.m_pAviWriter->Close();
    view.m_bRecording = 0;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!ok) state.SkipWithError("the movie writer failed");
    state.SetBytesProcessed(frames * int64_t(kWidth) * kHeight * 3);
    doc.OnCloseDocument();
}
BENCHMARK(BM_RecordMovieFrame640x480)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
