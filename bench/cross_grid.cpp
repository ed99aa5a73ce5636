// 500 cross conveyors in a ring, each fed on both entries: branch 1 of one feeds merge 1 of the
// next, branch 2 merge 2, and the loads alternate between the two exits by their barcodes, so the
// number of loads stays constant. Steps of 0.05 s through the document's tick: nanoseconds per
// cross-step for 4, 8 and 16 loads a crossing (the cost should grow linearly with the loads), and
// for comparison a ring of 500 straight conveyors with the same loads. The goal: a cross-step at
// most twice a straight conveyor's step with the same loads.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RingBench.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/cross/GLCrossConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kDevices = 500;

std::unique_ptr<CKorvexDoc> MakeCrossRing(int loadsPerCross) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLCrossConveyer*> ring;
    for (int i = 0; i < kDevices; ++i) {
        auto* c = new CGLCrossConveyer;
        CString name;
        c->SetElementNumberOnly(doc->MakeUniqueName("CROSS_CONVEYER_", name));
        c->SetDeviceNameEx(name, FALSE);
        c->SetPosition(float(i) * 3.0f, 0.0f, 0.0f);
        doc->AddElement(c, TRUE);
        ring.push_back(c);
    }
    for (int i = 0; i < kDevices; ++i) {
        CGLCrossConveyer* next = ring[(i + 1) % kDevices];
        ConnectElements(ring[i], next, 0, 0, 0);
        ConnectElements(ring[i], next, 1, 1, 0);
    }
    // Half of each crossing's loads on each entry, spread over the lane, head first; every other
    // load is bound for branch 2.
    const int perLane = loadsPerCross / 2;
    for (CGLCrossConveyer* c : ring) {
        for (int lane : {0, 2}) {
            for (int k = 0; k < perLane; ++k) {
                CGLBox* box = bench::NewBox(*doc, k % 2 ? "barcode001" : "X");
                c->Lane(lane).AddTail(box);
                box->SetParent(c);
                box->SetDrawable(0);
                box->SetX(0.95f - float(k) * (0.9f / float(perLane)));
            }
        }
    }
    return doc;
}

}  // namespace

static void BM_CrossGrid(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    const int perCross = int(state.range(0));
    RunRing(state, MakeCrossRing(perCross), kDevices, perCross * kDevices);
}
BENCHMARK(BM_CrossGrid)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsSameLoads(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    const int perConveyor = int(state.range(0));
    RunRing(state, MakeConveyorRing(kDevices, perConveyor), kDevices, perConveyor * kDevices);
}
BENCHMARK(BM_StraightConveyorsSameLoads)->Arg(8)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
