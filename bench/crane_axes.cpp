// Stacker cranes moving both axes: nanoseconds per crane-step for 10,000 cranes stepped at 0.05 s,
// each sent to the other end of its aisle whenever both axes have arrived. The counter shows the
// allocations per crane-step (the motion must allocate nothing); a step advances each moving
// axis's profile once.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "devices/cranes/GLCrane.h"

namespace {

constexpr int kCranes = 10000;
constexpr float kStep = 0.05f;

} // namespace

static void BM_CraneAxes(benchmark::State& state) {
    std::vector<std::unique_ptr<CGLCrane>> cranes;
    cranes.reserve(kCranes);
    for (int i = 0; i < kCranes; ++i) {
        cranes.push_back(std::make_unique<CGLCrane>());
        CGLCrane& crane = *cranes.back();
        // Cranes start at different places so their arrivals spread over the sub-steps.
        crane.SetAxisTargets(0.5f + float(i % 7), 2.0f + float(i % 13) * 3.0f);
        crane.StartAxes();
    }
    long long steps = 0;
    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        for (auto& owned : cranes) {
            CGLCrane& crane = *owned;
            if (crane.HaveAxesArrived()) {
                crane.SetAxisTargets(crane.GetLiftTarget() > 3.0f ? 0.5f : 6.0f,
                                     crane.GetTravelTarget() > 20.0f ? 2.0f : 38.0f);
                crane.StartAxes();
            }
            float dt = kStep;
            crane.AdvanceAxes(dt);
        }
        steps += kCranes;
    }
    const long long allocations = g_allocations.load() - allocationsBefore;
    state.SetItemsProcessed(steps);
    state.counters["ns_per_crane_step"] =
        benchmark::Counter(double(steps) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_crane_step"] = steps ? double(allocations) / double(steps) : 0.0;
}
BENCHMARK(BM_CraneAxes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
