// Saving and loading a model of 100,000 plain elements (target: under a second each on one core).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "fw/String.h"

namespace {

constexpr int kElements = 100000;

void FillModel(CKorvexDoc& doc) {
    CGLElement* previous = nullptr;
    for (int i = 1; i <= kElements; ++i) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(FormatString("CONV_%05d", i % 100000), FALSE);
        e->SetElementNumberOnly(i);
        e->SetPosition(float(i % 100), 0.0f, float(i / 100));
        if (previous) {
            previous->SetNextDevice(e);
            e->SetPreviousDevice(previous);
        }
        doc.AddElement(e, TRUE);
        previous = e;
    }
    doc.SetRunningNumber(kElements);
}

void BM_SaveModel(benchmark::State& state) {
    CKorvexDoc doc;
    FillModel(doc);
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = doc.SaveToBytes();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadModel(benchmark::State& state) {
    std::vector<uint8_t> file;
    {
        CKorvexDoc doc;
        FillModel(doc);
        file = doc.SaveToBytes();
    }
    for (auto _ : state) {
        CKorvexDoc doc;
        doc.LoadFromBytes(file);
        benchmark::DoNotOptimize(doc.GetModelList().GetCount());
        state.PauseTiming();
        doc.OnCloseDocument();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
