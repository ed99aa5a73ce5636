// Stepping plain elements through the base step: nanoseconds per element-step, for a small and a
// large model, to show the cost stays flat in the number of elements.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GLElement.h"

static void BM_ElementStep(benchmark::State& state) {
    const int n = int(state.range(0));
    const int subSteps = 10;
    std::vector<std::unique_ptr<CGLElement>> owned;
    std::vector<CGLElement*> stepList;
    owned.reserve(size_t(n));
    stepList.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        owned.push_back(std::make_unique<CGLElement>());
        stepList.push_back(owned.back().get());
    }
    for (int i = 0; i + 1 < n; ++i) stepList[size_t(i)]->SetNextDevice(stepList[size_t(i) + 1]);
    int answered = 0;
    for (auto _ : state) {
        for (int s = 0; s < subSteps; ++s)
            for (CGLElement* e : stepList) answered += e->UpdateStep(0.05f, FALSE, nullptr);
    }
    benchmark::DoNotOptimize(answered);
    const double steps = double(state.iterations()) * n * subSteps;
    state.SetItemsProcessed(int64_t(steps));
    state.counters["ns_per_element_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ElementStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
