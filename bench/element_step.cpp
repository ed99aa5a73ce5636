// Stepping plain elements through the base step: nanoseconds per element-step, for a small and a
// large model, to show how the cost grows with the number of elements. Next to it, the floor under
// any step: reading the power flag of the same elements without a call, which touches the one
// cache line a step must read of each element.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GLElement.h"

namespace {

constexpr int kSubSteps = 10;

struct Elements {
    std::vector<std::unique_ptr<CGLElement>> owned;
    std::vector<CGLElement*> stepList;

    explicit Elements(int n) {
        owned.reserve(size_t(n));
        stepList.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<CGLElement>());
            stepList.push_back(owned.back().get());
        }
        for (int i = 0; i + 1 < n; ++i) stepList[size_t(i)]->SetNextDevice(stepList[size_t(i) + 1]);
    }
};

void Report(benchmark::State& state, int n) {
    const double steps = double(state.iterations()) * n * kSubSteps;
    state.SetItemsProcessed(int64_t(steps));
    state.counters["ns_per_element_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_ElementStep(benchmark::State& state) {
    const int n = int(state.range(0));
    Elements elements(n);
    int answered = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSubSteps; ++s)
            for (CGLElement* e : elements.stepList) answered += e->UpdateStep(0.05f, FALSE, nullptr);
    }
    benchmark::DoNotOptimize(answered);
    Report(state, n);
}
BENCHMARK(BM_ElementStep)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_ElementFirstLineRead(benchmark::State& state) {
    const int n = int(state.range(0));
    Elements elements(n);
    int off = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSubSteps; ++s) {
            for (CGLElement* e : elements.stepList) off += e->CGLElement::IsPowerOff();
            benchmark::ClobberMemory();  // each pass reads the flags again
        }
    }
    benchmark::DoNotOptimize(off);
    Report(state, n);
}
BENCHMARK(BM_ElementFirstLineRead)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
