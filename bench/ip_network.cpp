// 1,000 IP devices in 100 chains of ten, each chain fed by a part source (a box every second) and
// ending in a sink, run through the document's tick in fixed steps of 0.05 s: nanoseconds per
// device-step. Next to it the yardstick: 1,000 straight conveyors carrying five loads each, in the
// same steps. Target: an IP device step costs no more than such a conveyor step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchModels.h"
#include "devices/loads/GLPartSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/GLIntelligentDevice2.h"

namespace {

constexpr int kChains = 100;
constexpr int kChainLength = 10;
constexpr double kStep = 0.05;

void Connect(CGLElement* from, CGLElement* to) {
    from->SetNextDevice(to);
    to->SetPreviousDevice(from);
}

std::unique_ptr<CKorvexDoc> MakeIpNetwork() {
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
            if (k == kChainLength - 1) ip->SetSink(1);
            Connect(previous, ip);
            previous = ip;
        }
    }
    doc->SetRunningNumber(number);
    return doc;
}

void Run(benchmark::State& state, std::unique_ptr<CKorvexDoc> doc, int devices) {
    doc->OnFixedInterval();
    doc->SetFixedStep(kStep);
    doc->SetMaxStep(kStep);
    doc->OnStartStop();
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
    Run(state, MakeIpNetwork(), kChains * kChainLength);
}
BENCHMARK(BM_IpNetwork)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsFiveLoads(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    Run(state, bench::MakeConveyorRing(1000, 5, 1.9f, 0.3f, "barcode001"), 1000);
}
BENCHMARK(BM_StraightConveyorsFiveLoads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
