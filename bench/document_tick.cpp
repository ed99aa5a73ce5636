// One document tick in fixed-interval mode with 10 sub-steps over N steppable elements
// (nanoseconds per element-step, to compare with the bare element-step benchmark), and the name
// operations of a model of 100,000 elements.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"

namespace {
// A stopped document of n plain elements named like new devices. The elements are made first,
// as the bare element-step benchmark makes them, so that both measure the same memory layout and
// the difference is the document's own cost per step.
std::unique_ptr<CKorvexDoc> MakeModel(int n) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLElement*> elements;
    elements.reserve(size_t(n));
    for (int i = 0; i < n; ++i) elements.push_back(new CGLElement);
    CGLElement* previous = nullptr;
    for (CGLElement* e : elements) {
        CString name;
        e->SetElementNumberOnly(doc->MakeUniqueName("CONVEYER_", name));
        e->SetDeviceNameEx(name, FALSE);
        doc->AddElement(e, TRUE);
        if (previous) previous->SetNextDevice(e);
        previous = e;
    }
    return doc;
}
} // namespace

static void BM_DocumentTick(benchmark::State& state) {
    const int n = int(state.range(0));
    auto doc = MakeModel(n);
    doc->OnFixedInterval();
    doc->SetFixedStep(1.0);
    doc->SetMaxStep(0.1);
    doc->OnStartStop();
    for (auto _ : state) doc->Tick(0.01);
    const double steps = double(state.iterations()) * n * doc->GetSubStepCount();
    state.SetItemsProcessed(int64_t(steps));
    state.counters["ns_per_element_step"] =
        benchmark::Counter(steps * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DocumentTick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_FindElementByName(benchmark::State& state) {
    const int n = int(state.range(0));
    auto doc = MakeModel(n);
    std::vector<CString> names;
    for (int i = 1; i <= n; i += 97) {
        CString name;
        CKorvexDoc::FormatUniqueName("CONVEYER_", i, name);
        names.push_back(name);
    }
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc->FindElementByName(names[k]));
        benchmark::DoNotOptimize(doc->FindElementByName("NOT_IN_MODEL"));
        if (++k == names.size()) k = 0;
    }
}
BENCHMARK(BM_FindElementByName)->Arg(1000)->Arg(100000);

static void BM_MakeUniqueName(benchmark::State& state) {
    const int n = int(state.range(0));
    auto doc = MakeModel(n);
    for (auto _ : state) {
        CString name;
        const int number = doc->MakeUniqueName("PALLET_", name);
        doc->ReleaseUniqueName(number, name);
        benchmark::DoNotOptimize(number);
    }
}
BENCHMARK(BM_MakeUniqueName)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();
