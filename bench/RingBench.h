#pragma once
// What the ring benchmarks of the conveyors share: boxes of the document, a ring of straight
// conveyors to compare with, and the timed run of the document's tick that reports nanoseconds
// per device-step.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchModels.h"

// A ring of straight conveyors 2.0 long, each with the loads spread over it.
inline std::unique_ptr<CKorvexDoc> MakeConveyorRing(int devices, int loadsPerConveyor) {
    return bench::MakeConveyorRing(devices, loadsPerConveyor, 1.95f, 1.9f / float(loadsPerConveyor), "X");
}

// Ticks the document in steps of 0.05 s while the benchmark runs.
inline void RunRing(benchmark::State& state, std::unique_ptr<CKorvexDoc> doc, int devices, int loads) {
    doc->OnFixedInterval();
    doc->SetFixedStep(0.05);
    doc->SetMaxStep(0.1);
    doc->OnStartStop();
    for (auto _ : state) doc->Tick(0.0);
    const double ticks = double(state.iterations());
    state.counters["ns_per_device_step"] = benchmark::Counter(
        ticks * devices * doc->GetSubStepCount() * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["loads"] = double(loads);
}
