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

#include "ScratchFolder.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/GLConveyer.h"
#include "devices/loads/GLPalletSource.h"
#include "devices/loads/GLPartSink.h"
#include "fw/CrtRandom.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr double kStep = 0.1;
constexpr int kTicksPerIteration = 6000;  // ten simulated minutes

void BuildLine(CKorvexDoc& doc) {
    int number = 0;
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(++number);
    source->SetRandomGeneration(1);
    source->SetRandomGenerationMinTime(0.5f);
    source->SetRandomGenerationMaxTime(1.5f);  // 0.5 + 0.99 * (1.5 - 0.5): at most 1.49 s
    source->SetPosition(0.0f, 0.0f, -0.5f);
    doc.AddElement(source, TRUE);

    CGLElement* previous = source;
    float start = 1.0f;
    for (float length : {6.0f, 10.0f, 10.0f}) {
        ++number;
        auto* conveyor = new CGLConveyer(start + length / 2, 0.0f, 0.0f, FormatString("CONVEYER_%05d", number), number, &doc);
        conveyor->SetLength(length);
        conveyor->SetSpeed(2.0f);
        doc.AddElement(conveyor, TRUE);
        ConnectElements(previous, conveyor, 0, 0, 0);
        previous = conveyor;
        start += length;
    }

    auto* sink = new CGLPartSink;
    sink->SetDeviceNameEx("PART_SINK_00005", FALSE);
    sink->SetElementNumberOnly(++number);
    sink->SetInterval(0.1f);  // takes each pallet off at the next step, as the peer's sink does
    sink->SetPosition(start, 0.0f, -0.5f);
    doc.AddElement(sink, TRUE);
    ConnectElements(previous, sink, 0, 0, 0);
    doc.SetRunningNumber(number);
}

void RunLine(benchmark::State& state, bool logOn) {
    ScratchFolder scratch;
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
    BuildLine(*doc);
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
}

} // namespace

static void BM_ConveyorLineLogOn(benchmark::State& state) { RunLine(state, true); }
static void BM_ConveyorLineLogOff(benchmark::State& state) { RunLine(state, false); }
// The CPU time of the whole process, the log's flushing thread included, as the SimPy peer counts.
BENCHMARK(BM_ConveyorLineLogOn)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();
BENCHMARK(BM_ConveyorLineLogOff)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
