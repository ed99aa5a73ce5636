// Worker scripts: nanoseconds per common command for 1,000 workers that each run, every sub-step,
// a FOR/DO loop of SET_INT_VALUE, INCREMENT and LESS_THAN (about 120 commands per worker and
// sub-step), as the dispatcher runs them back to back. The script is queued again before every
// sub-step; the queueing is part of the measured time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr float kStep = 0.05f;
const char* const kScript[] = {"SET_INT_VALUE,@I,0", "FOR", "LESS_THAN,@I,30", "DO", "INCREMENT,@I", "ENDFOR"};

struct ScriptWorkers {
    std::vector<std::unique_ptr<CGLInstructionListMan>> workers;
    std::vector<std::unique_ptr<CMessage>> script;

    explicit ScriptWorkers(int n) {
        workers.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            workers.push_back(std::make_unique<CGLInstructionListMan>(float(i), 0.0f, 0.0f, "W", i + 1, nullptr));
        for (const char* line : kScript) script.push_back(CreateMessageFromCommandLine(workers.front().get(), line));
    }
};

void ScriptCommands(benchmark::State& state) {
    const int n = int(state.range(0));
    ScriptWorkers model(n);
    unsigned commands = 0;
    for (auto _ : state) {
        for (auto& w : model.workers) {
            for (const auto& line : model.script) w->GetInstructions().AddTail(line->Copy().release());
            const unsigned before = w->m_nProgressCount;
            w->UpdateStep(kStep, FALSE, nullptr);
            commands += w->m_nProgressCount - before;
        }
    }
    state.SetItemsProcessed(int64_t(commands));
    state.counters["ns_per_command"] =
        benchmark::Counter(double(commands) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(ScriptCommands)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
