// Saving and loading a model of 100,000 plain elements (target: under a second each on one core).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/GLConveyer.h"
#include "fw/ProfileFile.h"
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

// Every conveyor reads its defaults from the settings file as it is made (also while a model
// loads): 10,000 conveyors against a settings file of 100 sections that does not change
// (target: under 10 microseconds per conveyor).
void BM_ConveyorInitWithDefaults(benchmark::State& state) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "korvex-bench-defaults";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::filesystem::remove("Vemo.ini");
    for (int s = 0; s < 100; ++s)
        for (int k = 0; k < 12; ++k)
            fw::WriteProfileString("Vemo.ini", FormatString("Device%03d", s), FormatString("Key%02d", k), "1.000000");
    { CGLConveyer first; }  // writes the "Conveyer" section
    constexpr int kConveyors = 10000;
    for (auto _ : state) {
        std::vector<std::unique_ptr<CGLConveyer>> conveyors;
        conveyors.reserve(kConveyors);
        for (int i = 0; i < kConveyors; ++i) conveyors.push_back(std::make_unique<CGLConveyer>());
        benchmark::DoNotOptimize(conveyors.back()->GetSpeed());
        state.PauseTiming();
        conveyors.clear();
        state.ResumeTiming();
    }
    state.counters["per_conveyor"] = benchmark::Counter(
        double(state.iterations()) * kConveyors, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConveyorInitWithDefaults)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
