// The sparse warehouse: 500 lines of a pallet source, eight straight conveyors and a sink (5,000
// devices), about 200 pallets on their way, fixed step 0.1 s. Reported as simulated seconds per
// wall-clock second, with idle devices asleep and, in the same run, with every device kept awake.
// Both measurements start from the same state: the model warmed up for ten simulated minutes. A
// third run keeps the sources from making pallets: with every device asleep, what is left is the
// cost of a tick itself, the floor under the other two.
//
//   bench_sparse_warehouse --write-model PATH   writes the warehouse as a model file instead (for
//                                              bench/run_sparse_warehouse.sh, which times korvex-run)
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/BenchModels.h"
#include "bench/ScratchFolder.h"
#include "bench/SparseWarehouse.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/CrtRandom.h"

namespace {
constexpr int kLines = 500;
constexpr double kStep = 0.1;

std::unique_ptr<CKorvexDoc> WarmWarehouse(bool keepAwake, bool noLoads) {
    fw::SeedRunRandom(86);
    auto doc = std::make_unique<CKorvexDoc>();
    bench::BuildSparseWarehouse(*doc, kLines);
    if (noLoads)
        for (CObject* o : doc->GetModelList())
            if (auto* source = DynamicDownCast<CGLPalletSource>(o)) {
                source->SetRandomGeneration(0);
                source->SetInterval(3.0e5f);  // past any measured run, short of the longest sleep
            }
    doc->SetKeepDevicesAwake(keepAwake);
    doc->OnFixedInterval();
    doc->SetFixedStep(kStep);
    doc->SetRunLength(0);
    doc->OnStartStop();
    for (int i = 0; i < 6000; ++i) doc->Tick(0.0);
    return doc;
}

void RunWarehouse(benchmark::State& state, bool keepAwake, bool noLoads = false) {
    ScratchFolder scratch;
    // The settings file by its full path, as both programs name it.
    const CString previousSettings = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(scratch.path().c_str()) + "/Vemo.ini");
    auto doc = WarmWarehouse(keepAwake, noLoads);
    long ticks = 0;
    for (auto _ : state) {
        doc->Tick(0.0);
        ++ticks;
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(double(ticks) * kStep, benchmark::Counter::kIsRate);
    // The sleepers first: reading the conveyors' load lists wakes those asleep with loads.
    state.counters["sleeping"] = double(doc->CountSleepingElements());
    state.counters["loads_on_conveyors"] = double(bench::CountLoadsOnConveyors(*doc));
    doc.reset();
    SetDefaultParametersPath(previousSettings);
}
}  // namespace

static void BM_SparseWarehouseAsleep(benchmark::State& state) { RunWarehouse(state, false); }
static void BM_SparseWarehouseAllAwake(benchmark::State& state) { RunWarehouse(state, true); }
static void BM_SparseWarehouseNoLoads(benchmark::State& state) { RunWarehouse(state, false, true); }
BENCHMARK(BM_SparseWarehouseAsleep)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_SparseWarehouseAllAwake)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_SparseWarehouseNoLoads)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-model") == 0) {
        fw::SeedRunRandom(86);
        CKorvexDoc doc;
        bench::BuildSparseWarehouse(doc, kLines);
        return bench::WriteFixedStepModel(doc, CString(argv[2]), kStep, "bench_sparse_warehouse") ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
