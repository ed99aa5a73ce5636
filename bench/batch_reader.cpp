// The batch file reader on a file of many picking lines of 28 fields: time and heap allocations
// per line, which must stay flat as the file grows (the key index and the key list are found by
// hash, not searched).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "fw/Archive.h"
#include "logic/batch/BatchFileReader.h"

namespace {

// Lines of 28 fields; the key (field 0) repeats every 4 lines, as a picking ID shared by a few
// picking lines.
void WriteBatchFile(const char* path, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "ID" + std::to_string(i / 4);
        for (int f = 1; f < 28; ++f) text += "," + std::to_string(f * 7 + i % 13);
        text += "\r\n";
    }
    fw::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void BM_ReadFile(benchmark::State& state) {
    ScratchFolder scratch;
    const int lines = int(state.range(0));
    WriteBatchFile("batch.csv", lines);
    long allocations = 0;
    for (auto _ : state) {
        CBatchFileReader reader;
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(reader.ReadFile("batch.csv", 0));
        allocations += g_allocations.load() - before;
        if (reader.GetRecordCount() != lines) state.SkipWithError("records lost");
    }
    const double perLine = double(state.iterations()) * lines;
    state.counters["ns_per_line"] =
        benchmark::Counter(perLine, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_line"] = double(allocations) / perLine;
}
BENCHMARK(BM_ReadFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
