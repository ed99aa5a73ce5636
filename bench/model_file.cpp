// Saving and opening the file of a model of 100,000 connected elements through the document, as
// the desktop program and the headless host do (target: under a second each, wall time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/straight/GLConveyer.h"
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

// The model file in a folder of its own, as a planner saves and opens it through the document.
class ModelFolder {
public:
    ModelFolder() : m_previous(std::filesystem::current_path()) {
        m_folder = std::filesystem::temp_directory_path() / FormatString("korvex-bench-model-%d", int(getpid())).str();
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
    }
    ~ModelFolder() {
        std::filesystem::current_path(m_previous);
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    CString File(const char* name) const { return CString((m_folder / name).string().c_str()); }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

// CPU seconds of the whole process (the document reads and writes on a thread of its own).
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Page faults of the process so far: on a busy machine each one costs more than the work around it.
double ProcessPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

void ReportProcessCpu(benchmark::State& state, double cpuSeconds, double pageFaults) {
    state.counters["process_cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3 / double(state.iterations()));
    state.counters["page_faults"] = benchmark::Counter(pageFaults / double(state.iterations()));
}

void BM_SaveModel(benchmark::State& state) {
    ModelFolder folder;
    CKorvexDoc doc;
    FillModel(doc);
    const CString path = folder.File("model.emu");
    double cpu = 0, faults = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds(), faultsBefore = ProcessPageFaults();
        if (!doc.OnSaveDocument(path)) state.SkipWithError("the model was not saved");
        cpu += ProcessCpuSeconds() - before;
        faults += ProcessPageFaults() - faultsBefore;
    }
    ReportProcessCpu(state, cpu, faults);
    state.counters["bytes"] = double(std::filesystem::file_size(path.str()));
}
BENCHMARK(BM_SaveModel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadModel(benchmark::State& state) {
    ModelFolder folder;
    const CString path = folder.File("model.emu");
    {
        CKorvexDoc doc;
        FillModel(doc);
        if (!doc.OnSaveDocument(path)) state.SkipWithError("the model was not saved");
    }
    double cpu = 0, faults = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<CKorvexDoc>();
        const double before = ProcessCpuSeconds(), faultsBefore = ProcessPageFaults();
        if (!doc->OnOpenDocument(path)) state.SkipWithError("the model was not opened");
        cpu += ProcessCpuSeconds() - before;
        faults += ProcessPageFaults() - faultsBefore;
        benchmark::DoNotOptimize(doc->GetModelList().GetCount());
        state.PauseTiming();
        if (doc->GetModelList().GetCount() != kElements) state.SkipWithError("elements are missing");
        doc->OnCloseDocument();
        doc.reset();
        state.ResumeTiming();
    }
    ReportProcessCpu(state, cpu, faults);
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
