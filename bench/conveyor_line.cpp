// A conveyor line run headless as korvex-run runs it: a pallet source drawing its interval at
// random between 0.5 and 1.49 s, three straight conveyors of 6, 10 and 10 m at 2 m/s and a part
// sink, stepped in fixed steps of 0.1 s. Reports simulated seconds per wall second with the event
// log written and with every event kind switched off. The devices read and write their stored
// defaults ("Vemo.ini") in a scratch folder, as a real run does.
//
// bench/peer/run_line.sh runs this next to the same line as a SimPy process model.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchModels.h"
#include "ScratchFolder.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr double kStep = 0.1;
constexpr int kTicksPerIteration = 6000;  // ten simulated minutes

void RunLine(benchmark::State& state, bool logOn) {
    ScratchFolder scratch;
    // The settings file by its full path, as the desktop program names it.
    const CString previousSettings = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(scratch.path().c_str()) + "/Vemo.ini");
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    fw::SeedRunRandom(20260101u);

    CLogOutputSettings settings;
    if (!logOn) {
        settings.m_bySimulationLog = 0;
        settings.m_byLogManCmd = settings.m_byLogDeviceData = settings.m_byLogAddElement = 0;
        settings.m_byLogDeleteElement = settings.m_byLogOtherEvents = 0;
    }
    auto doc = std::make_unique<CKorvexDoc>();
    doc->SetLogSettings(&settings);
    doc->GetLogFiles().Open(CString(scratch.path().c_str()) + "/", "line", settings.m_bySimulationLog);
    bench::BuildConveyorLine(*doc);
    doc->OnFixedInterval();
    doc->SetFixedStep(kStep);
    doc->SetMaxStep(0.1);
    doc->SetRunLength(0);
    doc->OnStartStop();

    for (auto _ : state)
        for (int i = 0; i < kTicksPerIteration; ++i) doc->Tick(0.0);

    const double simulated = double(state.iterations()) * kTicksPerIteration * kStep;
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["elements"] = double(doc->GetModelList().GetCount());
    doc->OnStartStop();
    doc.reset();  // closes the logs before the folder goes
    fw::ResetRunRandom();
    SetDefaultParametersPath(previousSettings);
}

} // namespace

static void BM_ConveyorLineLogOn(benchmark::State& state) { RunLine(state, true); }
static void BM_ConveyorLineLogOff(benchmark::State& state) { RunLine(state, false); }
// The CPU time of the whole process, the log's flushing thread included, as the SimPy peer counts.
BENCHMARK(BM_ConveyorLineLogOn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();
BENCHMARK(BM_ConveyorLineLogOff)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
