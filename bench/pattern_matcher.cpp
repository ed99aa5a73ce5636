// The pattern matcher on nested and overlapping repeats, which backtrack exponentially without a
// bound: each must answer well within 100 ms (patterns come from models and scripts), and a plain
// name pattern stays as fast as before.
#include <benchmark/benchmark.h>

#include <string>

#include "text/RegularExpression.h"

namespace {

void Run(benchmark::State& state, const char* pattern, const std::string& subject) {
    CRegularExpression re;
    re.Compile(pattern);
    for (auto _ : state) benchmark::DoNotOptimize(re.Match(subject.c_str()));
    state.SetBytesProcessed(state.iterations() * int64_t(subject.size()));
}

void BM_OverlappingAlternativesWithoutAMatch(benchmark::State& state) {
    Run(state, "(a|aa)*b", std::string(size_t(state.range(0)), 'a'));
}
BENCHMARK(BM_OverlappingAlternativesWithoutAMatch)->Arg(26)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_NestedRepeatWithoutAMatch(benchmark::State& state) {
    Run(state, "(.+)+b", std::string(size_t(state.range(0)), 'a'));
}
BENCHMARK(BM_NestedRepeatWithoutAMatch)->Arg(26)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_RepeatedSameAlternativeAtTheEnd(benchmark::State& state) {
    Run(state, "^(a|a)*$", std::string(size_t(state.range(0)), 'a') + "b");
}
BENCHMARK(BM_RepeatedSameAlternativeAtTheEnd)->Arg(26)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_NamePattern(benchmark::State& state) {
    Run(state, "^CONV.*_[0-9]+$", "CONVEYER_100001");
}
BENCHMARK(BM_NamePattern);

} // namespace

BENCHMARK_MAIN();
