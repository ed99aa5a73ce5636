// A ring of straight conveyors carrying loads through the document's tick in fixed steps of 0.05 s
// and 0.1 s (maximum step 0.1 s): simulated seconds per wall second and nanoseconds per
// conveyor-step, for 1,000 conveyors with 1,000 and 10,000 loads in flight (the cost should grow
// with the loads). The goal for 10,000 loads at 0.1 s: 500 times real time.
// The ring keeps the number of loads constant: the last conveyor feeds the first.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchModels.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Loads of 0.1 m spread evenly, the head of each conveyor first.
std::unique_ptr<CKorvexDoc> MakeRing(int conveyors, int loads) {
    return bench::MakeConveyorRing(conveyors, loads / conveyors, 1.9f, 0.18f, "barcode001");
}

}  // namespace

static void BM_ConveyorRing(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    const int conveyors = 1000;
    const int loads = int(state.range(0));
    const double step = double(state.range(1)) / 1000.0;
    auto doc = MakeRing(conveyors, loads);
    doc->OnFixedInterval();
    doc->SetFixedStep(step);
    doc->SetMaxStep(0.1);
    doc->OnStartStop();
    for (auto _ : state) doc->Tick(0.0);
    const double ticks = double(state.iterations());
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(ticks * step, benchmark::Counter::kIsRate);
    state.counters["ns_per_conveyor_step"] = benchmark::Counter(
        ticks * conveyors * doc->GetSubStepCount() * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["loads"] = double(loads);
}
BENCHMARK(BM_ConveyorRing)->Args({1000, 50})->Args({10000, 50})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
