// The instruction-list worker's step: nanoseconds per worker-step for 1,000 workers that wait in a
// timed wait and for 1,000 that walk, stepped in fixed sub-steps of 0.05 s as the document steps
// them. At 0.05 s, 500 times real time for 1,000 walking workers is 100 ns per worker-step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Message.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kSubSteps = 10;
constexpr float kStep = 0.05f;

// Workers each starting a wait far longer than any run of the benchmark.
struct WaitingWorkers {
    std::vector<std::unique_ptr<CGLInstructionListMan>> workers;

    explicit WaitingWorkers(int n) {
        workers.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            auto w = std::make_unique<CGLInstructionListMan>(float(i), 0.0f, 0.0f, "W", i + 1, nullptr);
            w->RegisterInstruction("WAIT", [](CGLInstructionListMan& worker, CMessage*, int* started) {
                worker.m_fWaitTime = 1.0e9f;
                worker.m_fWaitElapsed = 0.0f;
                worker.m_nState = 6;
                *started = 1;
                return 0;
            });
            auto* wait = new CMessage;
            wait->SetCommand("WAIT");
            w->GetInstructions().AddTail(wait);
            w->UpdateStep(kStep, FALSE, nullptr);  // the wait starts
            workers.push_back(std::move(w));
        }
    }
};

// Workers each walking to a point farther than any run of the benchmark takes them.
struct WalkingWorkers {
    std::vector<std::unique_ptr<CGLInstructionListMan>> workers;

    explicit WalkingWorkers(int n) {
        workers.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            auto w = std::make_unique<CGLInstructionListMan>(float(i), 0.0f, 0.0f, "W", i + 1, nullptr);
            auto* walk = new CMessage;
            walk->SetCommand("GOTO_POS");
            walk->SetString("XPos", "1e7");
            walk->SetString("ZPos", "1e7");
            w->GetInstructions().AddTail(walk);
            w->UpdateStep(kStep, FALSE, nullptr);  // the walk starts
            workers.push_back(std::move(w));
        }
    }
};

void Report(benchmark::State& state, int n) {
    const double steps = double(state.iterations()) * n * kSubSteps;
    state.SetItemsProcessed(int64_t(steps));
    state.counters["ns_per_worker_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Steps every worker of the model through kSubSteps sub-steps per iteration.
template <class Model>
static void StepWorkers(benchmark::State& state) {
    const int n = int(state.range(0));
    Model model(n);
    int answered = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSubSteps; ++s)
            for (auto& w : model.workers) answered += w->UpdateStep(kStep, FALSE, nullptr);
    }
    benchmark::DoNotOptimize(answered);
    Report(state, n);
}

static void BM_WorkerInTimedWait(benchmark::State& state) { StepWorkers<WaitingWorkers>(state); }
BENCHMARK(BM_WorkerInTimedWait)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_WorkerWalking(benchmark::State& state) { StepWorkers<WalkingWorkers>(state); }
BENCHMARK(BM_WorkerWalking)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
