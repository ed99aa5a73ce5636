// The circulating vertical conveyors stepped in steps of 0.05 s: 100 Elevator 3s of 10 floors with
// 20 floor sections each (the section table is filed again every step) and 50 Elevator 4s with a
// section on each of their 11 levels, some with loads waiting. Microseconds per elevator-step and
// heap allocations per elevator-step (there should be none).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/lifting/GLElevator3.h"
#include "devices/lifting/GLElevator4.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

constexpr int kElevator3s = 100;
constexpr int kElevator4s = 50;
constexpr int kSubSteps = 20;
constexpr float kStep = 0.05f;

struct Model {
    std::vector<std::unique_ptr<CGLElement>> owned;
    std::vector<CGLElement*> elevators;

    template <class T>
    T* Own(T* e) {
        owned.emplace_back(e);
        return e;
    }

    Model() {
        int number = 0;
        auto name = [&number](CGLElement* e, const char* prefix) {
            e->SetDeviceNameEx(CString(prefix) + CString(std::to_string(++number).c_str()), FALSE);
        };
        for (int i = 0; i < kElevator3s; ++i) {
            auto* e = Own(new CGLElevator3);
            name(e, "ELEVATOR_");
            e->SetCraneHeight(30.0f);
            e->SetFloorCount(10);
            for (int s = 0; s < 20; ++s) {
                auto* section = Own(new CGLIOSection);
                name(section, "IOSECTION_");
                e->AddIOSection(section);
                // Every fourth section holds a load to give: the chain keeps stopping.
                if (s % 4 == 1) {
                    auto* load = Own(new CGLPallet);
                    name(load, "PALLET_");
                    section->AcceptLoad(load);
                }
            }
            e->SetChainPosition(float(i % 11));
            elevators.push_back(e);
        }
        for (int i = 0; i < kElevator4s; ++i) {
            auto* e = Own(new CGLElevator4);
            name(e, "ELEVATOR_");
            for (int s = 0; s < 11; ++s) {
                auto* section = Own(new CGLIOSection);
                name(section, "IOSECTION_");
                e->AddIOSection(section);
            }
            elevators.push_back(e);
        }
    }
    ~Model() {
        // The loads and sections go with the model: nobody removes them from a document.
        for (auto& e : owned) e->SetParent(nullptr);
    }
};

}  // namespace

static void BM_ChainElevatorStep(benchmark::State& state) {
    Model model;
    // Past the start: the chains have found their first stops.
    for (int s = 0; s < 200; ++s)
        for (CGLElement* e : model.elevators) e->UpdateStep(kStep, FALSE, nullptr);
    long long allocations = 0;
    int answered = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        for (int s = 0; s < kSubSteps; ++s)
            for (CGLElement* e : model.elevators) answered += e->UpdateStep(kStep, FALSE, nullptr);
        allocations += g_allocations.load() - before;
    }
    benchmark::DoNotOptimize(answered);
    const double steps = double(state.iterations()) * double(model.elevators.size()) * kSubSteps;
    state.counters["us_per_elevator_step"] =
        benchmark::Counter(steps * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_step"] = double(allocations) / steps;
}
BENCHMARK(BM_ChainElevatorStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
