// A ring of 1,000 car tracks of 4 m carrying 250 cars (one on every fourth track) through the
// document's tick in fixed steps of 0.0625 s: nanoseconds per track-step, next to the ring of
// straight conveyors with one load each at the same step. The goal: at most twice the conveyor's.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchModels.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/vehicles/GLCar.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kTracks = 1000;
constexpr int kCars = 250;
constexpr double kStep = 0.0625;

std::unique_ptr<CKorvexDoc> MakeCarRing() {
    auto doc = std::make_unique<CKorvexDoc>();
    int number = 0;
    std::vector<CGLCarTrackBase*> tracks;
    for (int i = 0; i < kTracks; ++i) {
        auto* t = new CGLCarTrackBase;
        t->SetDeviceNameEx(FormatString("T%04d", i), FALSE);
        t->SetElementNumberOnly(++number);
        t->SetDocument(doc.get());
        t->SetLength(4.0f);
        t->SetPosition(4.0f * float(i), 0.0f, 0.0f);
        doc->AddElement(t, TRUE);
        tracks.push_back(t);
    }
    for (int i = 0; i < kTracks; ++i) ConnectElements(tracks[i], tracks[(i + 1) % kTracks], 0, 0, 0);
    for (int i = 0; i < kCars; ++i) {
        ++number;
        auto* car = new CGLCar(0.0f, 0.0f, 0.0f, FormatString("CAR_%05d", number), number, doc.get(), nullptr);
        doc->AddElement(car, TRUE);
        tracks[i * (kTracks / kCars)]->AcceptLoad(car);
    }
    doc->SetRunningNumber(number);
    return doc;
}

void Run(benchmark::State& state, std::unique_ptr<CKorvexDoc> doc, int devices) {
    doc->OnFixedInterval();
    doc->SetFixedStep(kStep);
    doc->SetMaxStep(0.1);
    doc->OnStartStop();
    for (auto _ : state) doc->Tick(0.0);
    const double ticks = double(state.iterations());
    state.counters["ns_per_track_step"] = benchmark::Counter(
        ticks * devices * doc->GetSubStepCount() * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc->OnStartStop();
    doc->OnCloseDocument();
}

}  // namespace

static void BM_CarRing(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    Run(state, MakeCarRing(), kTracks);
}
BENCHMARK(BM_CarRing)->Unit(benchmark::kMicrosecond);

static void BM_ConveyorRingOneLoad(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    Run(state, bench::MakeConveyorRing(kTracks, 1, 1.9f, 0.18f, "barcode001"), kTracks);
}
BENCHMARK(BM_ConveyorRingOneLoad)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
