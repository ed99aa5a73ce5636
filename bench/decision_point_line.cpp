// 1,000 decision-point conveyors (R form) in a ring, each exit feeding the next one's entry, with 4
// loads each that go straight on (their barcode matches no rule), so every load is decided once per
// device it passes. Steps of 0.05 s through the document's tick: nanoseconds per device-step, and
// for comparison a ring of 1,000 straight conveyors with the same loads. The goal: a device-step at
// most twice a straight conveyor's step with the same loads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RingBench.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kDevices = 1000;
constexpr int kLoads = 4;

std::unique_ptr<CKorvexDoc> MakeDecisionPointRing() {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLDecisionPointConveyer*> ring;
    for (int i = 0; i < kDevices; ++i) {
        auto* d = new CGLDecisionPointConveyer;
        CString name;
        const int number = doc->MakeUniqueName("DECISION_POINT_CONVEYER_", name);
        d->SetDeviceNameEx(name, FALSE);
        d->SetElementNumberOnly(number);
        d->SetPosition(float(i) * 2.5f, 0.0f, 0.0f);
        doc->AddElement(d, TRUE);
        ring.push_back(d);
    }
    for (int i = 0; i < kDevices; ++i) ConnectElements(ring[i], ring[(i + 1) % kDevices], 0, 0, 0);
    for (CGLDecisionPointConveyer* d : ring) {
        for (int k = 0; k < kLoads; ++k) {
            CGLBox* box = bench::NewBox(*doc, "X");
            d->GetMainLineLoads().AddTail(box);
            box->SetParent(d);
            box->SetDrawable(0);
            box->SetX(2.0f - float(k) * 0.5f);
        }
    }
    return doc;
}

}  // namespace

static void BM_DecisionPointLine(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    RunRing(state, MakeDecisionPointRing(), kDevices, kLoads * kDevices);
}
BENCHMARK(BM_DecisionPointLine)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsSameLoads(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    RunRing(state, MakeConveyorRing(kDevices, kLoads), kDevices, kLoads * kDevices);
}
BENCHMARK(BM_StraightConveyorsSameLoads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
