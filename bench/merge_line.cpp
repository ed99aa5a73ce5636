// 1,000 right merge conveyors in a ring, each trunk feeding the next merge's main line, so the
// loads go round and their number stays constant. Steps of 0.05 s through the document's tick:
// nanoseconds per merge-step for 5, 10 and 20 loads a merge (the cost should grow linearly with
// the loads), and for comparison a ring of 1,000 straight conveyors with the same loads. The goal:
// a merge-step at most twice a straight conveyor's step with the same loads. The same for a ring
// of 1,000 left/right merges, each trunk feeding the next one's right line.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RingBench.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/merges/GLLRMergeConveyer.h"
#include "devices/conveyors/merges/GLMergeConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kDevices = 1000;

// A ring of kDevices merges made by make(doc, index), each exit feeding the next one's first input.
// Half the loads on that input line, half on the trunk (whose head starts at trunkFrom), spread
// evenly, head first.
template <class Merge, class Make, class InputLine>
std::unique_ptr<CKorvexDoc> MakeRing(int loadsPerMerge, Make make, InputLine inputLine, float trunkFrom) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<Merge*> ring;
    for (int i = 0; i < kDevices; ++i) {
        Merge* m = make(*doc, i);
        doc->AddElement(m, TRUE);
        ring.push_back(m);
    }
    for (int i = 0; i < kDevices; ++i) ConnectElements(ring[i], ring[(i + 1) % kDevices], 0, 0, 0);
    const int half = loadsPerMerge / 2;
    for (Merge* m : ring) {
        for (int k = 0; k < loadsPerMerge; ++k) {
            CGLBox* box = bench::NewBox(*doc, "X");
            const bool onTrunk = k < half;
            const int j = onTrunk ? k : k - half;
            const float from = onTrunk ? trunkFrom : 0.75f, span = onTrunk ? 0.85f : 0.65f;
            (onTrunk ? m->GetTrunk() : inputLine(*m)).AddTail(box);
            box->SetParent(m);
            box->SetDrawable(0);
            box->SetX(from - float(j) * (span / float(half)));
        }
    }
    return doc;
}

std::unique_ptr<CKorvexDoc> MakeMergeRing(int loadsPerMerge) {
    // Main-line and trunk loads share one coordinate from the main entry.
    return MakeRing<CGLMergeConveyer>(
        loadsPerMerge,
        [](CKorvexDoc& doc, int i) {
            CString name;
            const int number = doc.MakeUniqueName("RIGHT_MERGE_CONVEYER_", name);
            return new CGLMergeConveyer(float(i) * 2.0f, 0.0f, 0.0f, name, number, CGLMergeConveyer::kRight, &doc);
        },
        [](CGLMergeConveyer& m) -> CObList& { return m.Line(CGLMergeConveyer::kMainLine); }, 1.95f);
}

std::unique_ptr<CKorvexDoc> MakeLRMergeRing(int loadsPerMerge) {
    // Each trunk feeds the next merge's right line; trunk loads count from the merge point.
    return MakeRing<CGLLRMergeConveyer>(
        loadsPerMerge,
        [](CKorvexDoc& doc, int i) {
            CString name;
            const int number = doc.MakeUniqueName("LRMERGE_CONVEYER_", name);
            return new CGLLRMergeConveyer(float(i) * 3.0f, 0.0f, 0.0f, name, number, &doc);
        },
        [](CGLLRMergeConveyer& m) -> CObList& { return m.Line(CGLLRMergeConveyer::kRightLine); }, 0.95f);
}

}  // namespace

static void BM_MergeLine(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(host);
    const int perMerge = int(state.range(0));
    RunRing(state, MakeMergeRing(perMerge), kDevices, perMerge * kDevices);
}
BENCHMARK(BM_MergeLine)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_LRMergeLine(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    const int perMerge = int(state.range(0));
    RunRing(state, MakeLRMergeRing(perMerge), kDevices, perMerge * kDevices);
}
BENCHMARK(BM_LRMergeLine)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

static void BM_StraightConveyorsSameLoads(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    const int perConveyor = int(state.range(0));
    RunRing(state, MakeConveyorRing(kDevices, perConveyor), kDevices, perConveyor * kDevices);
}
BENCHMARK(BM_StraightConveyorsSameLoads)->Arg(10)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
