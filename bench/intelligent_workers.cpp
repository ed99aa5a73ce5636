// The intelligent worker's step in automatic mode: nanoseconds per worker-step for 200 workers
// walking toward a far device over 10,000 sub-steps of 0.05 s. Each step asks the file system
// whether the worker's data file exists (a status query of a path resolved once); next to it the
// same walk of the script-driven worker, which reads no file while it walks, as the yardstick.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"

namespace {

constexpr int kWorkers = 200;
constexpr int kSubSteps = 10;
constexpr float kStep = 0.05f;

// A device far away: whoever it offers a load walks toward it for longer than any run.
CGLElement* FarDevice(CKorvexDoc& doc) {
    auto* far = new CGLElement;
    far->SetDeviceNameEx("FAR", FALSE);
    far->SetPosition(1.0e7f, 0.0f, 1.0e7f);
    doc.AddElement(far, 1);
    return far;
}

void Report(benchmark::State& state, int n) {
    const double steps = double(state.iterations()) * n * kSubSteps;
    state.SetItemsProcessed(int64_t(steps));
    state.counters["ns_per_worker_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Worker>
void StepAll(benchmark::State& state, const std::vector<Worker*>& workers) {
    int answered = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSubSteps; ++s)
            for (Worker* w : workers) answered += w->UpdateStep(kStep, FALSE, nullptr);
    }
    benchmark::DoNotOptimize(answered);
    Report(state, int(workers.size()));
}

} // namespace

static void BM_IntelligentWorkersWalking(benchmark::State& state) {
    ScratchFolder folder;
    CKorvexDoc doc;
    CGLElement* far = FarDevice(doc);
    std::vector<CGLAnimateMan2*> workers;
    for (int i = 0; i < kWorkers; ++i) {
        auto* w = new CGLAnimateMan2;
        w->SetPosition(float(i), 0.0f, 0.0f);
        w->SetDocument(&doc);
        doc.AddElement(w, 1);
        w->GetEntrySpace(far, nullptr);  // the walk to the source starts
        workers.push_back(w);
    }
    StepAll(state, workers);
    doc.OnCloseDocument();
}
BENCHMARK(BM_IntelligentWorkersWalking)->Iterations(1000)->Unit(benchmark::kMillisecond);

static void BM_ScriptDrivenWorkersWalking(benchmark::State& state) {
    ScratchFolder folder;
    CKorvexDoc doc;
    FarDevice(doc);
    std::vector<CGLAnimateMan*> workers;
    for (int i = 0; i < kWorkers; ++i) {
        const std::string script = "walk" + std::to_string(i) + ".dat";
        std::ofstream(script) << "GOTO,FAR\n";
        auto* w = new CGLAnimateMan(float(i), 0.0f, 0.0f, "M", i + 2, &doc);
        w->SetDataFileName(script.c_str());
        doc.AddElement(w, 1);
        w->UpdateStep(kStep, FALSE, nullptr);  // the GOTO line starts the walk
        workers.push_back(w);
    }
    StepAll(state, workers);
    doc.OnCloseDocument();
}
BENCHMARK(BM_ScriptDrivenWorkersWalking)->Iterations(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
