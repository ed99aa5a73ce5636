// 1,000 IP devices in 100 chains of ten, each chain fed by a part source (a box every second) and
// ending in a sink, run through the document's tick in fixed steps of 0.05 s: nanoseconds per
// device-step. Next to it the yardstick: 1,000 straight conveyors carrying five loads each, in the
// same steps. Target: an IP device step costs no more than such a conveyor step.
//
// A chain ending in a sink fills up: a sink takes no input, so after about a minute of simulated
// time every chain stands full and its devices only repeat their step. BM_IpNetworkFlowing ends
// each chain instead in an IP device that makes loads for a part sink, so that amounts keep
// flowing; the sink removes a load every step, so no loads pile up in it, and the benchmark runs a
// warm-up minute before timing.
//
//   bench_ip_network --write-models FOLDER   writes ip-network.emu, ip-network-flowing.emu and
//                                             conveyors.emu (fixed step 0.05 s) for
//                                             bench/ip_network_run.sh, which times korvex-run
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchModels.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

constexpr int kChains = 100;
constexpr int kChainLength = 10;
constexpr double kStep = 0.05;

void Connect(CGLElement* from, CGLElement* to) {
    from->SetNextDevice(to);
    to->SetPreviousDevice(from);
}

// flowing: the last IP device of a chain is a normal one that hands loads to a part sink.
std::unique_ptr<CKorvexDoc> MakeIpNetwork(bool flowing) {
    auto doc = std::make_unique<CKorvexDoc>();
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix) {
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        doc->AddElement(e, TRUE);
        return e;
    };
    for (int c = 0; c < kChains; ++c) {
        auto* source = static_cast<CGLPartSource*>(add(new CGLPartSource, "PART_SOURCE_"));
        source->SetPartInterval(1.0f);
        CGLElement* previous = source;
        for (int k = 0; k < kChainLength; ++k) {
            auto* ip = static_cast<CGLIntelligentDevice2*>(add(new CGLIntelligentDevice2, "IP2_"));
            ip->SetHoldH(5.0);
            if (k == kChainLength - 1 && !flowing) ip->SetSink(1);
            Connect(previous, ip);
            previous = ip;
        }
        if (flowing) {
            // A sink removes one load per interval: one a step keeps pace with the chain, so the
            // model stays the same size however long it runs.
            auto* sink = static_cast<CGLPartSink*>(add(new CGLPartSink, "PART_SINK_"));
            sink->SetInterval(float(kStep));
            Connect(previous, sink);
        }
    }
    doc->SetRunningNumber(number);
    return doc;
}

void SetFixedStep(CKorvexDoc& doc) {
    doc.OnFixedInterval();
    doc.SetFixedStep(kStep);
    doc.SetMaxStep(kStep);
}

void Run(benchmark::State& state, std::unique_ptr<CKorvexDoc> doc, int devices, int warmUpTicks = 0) {
    SetFixedStep(*doc);
    doc->OnStartStop();
    for (int i = 0; i < warmUpTicks; ++i) doc->Tick(0.0);
    for (auto _ : state) doc->Tick(0.0);
    const double ticks = double(state.iterations());
    state.counters["ns_per_device_step"] = benchmark::Counter(
        ticks * devices * doc->GetSubStepCount() * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc->OnStartStop();
}

} // namespace

static void BM_IpNetwork(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    Run(state, MakeIpNetwork(false), kChains * kChainLength);
}
BENCHMARK(BM_IpNetwork)->Unit(benchmark::kMicrosecond);

static void BM_IpNetworkFlowing(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    Run(state, MakeIpNetwork(true), kChains * kChainLength, int(60.0 / kStep));
}
BENCHMARK(BM_IpNetworkFlowing)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsFiveLoads(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    Run(state, bench::MakeConveyorRing(1000, 5, 1.9f, 0.3f, "barcode001"), 1000);
}
BENCHMARK(BM_StraightConveyorsFiveLoads)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-models") == 0) {
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        const CString folder(argv[2]);
        struct Model {
            const char* file;
            std::unique_ptr<CKorvexDoc> doc;
        };
        Model models[] = {{"ip-network.emu", MakeIpNetwork(false)},
                          {"ip-network-flowing.emu", MakeIpNetwork(true)},
                          {"conveyors.emu", bench::MakeConveyorRing(1000, 5, 1.9f, 0.3f, "barcode001")}};
        for (Model& m : models)
            if (!bench::WriteFixedStepModel(*m.doc, folder + "/" + m.file, kStep, "bench_ip_network")) return 1;
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
