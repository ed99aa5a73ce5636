// The job managers' dispatch: the step of 1,000 managers with empty queues and an idle worker each
// (nanoseconds per manager-step; the target is under 150), and the queueing of a request of equal
// priority at the tail of a queue of 10,000 (microseconds per request; it does not grow with the
// queue).
#include <benchmark/benchmark.h>

#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kManagers = 1000;
constexpr int kQueued = 10000;

CGLJobManager* AddManager(CKorvexDoc& doc, int number) {
    auto* jm = new CGLJobManager;
    jm->SetDeviceNameEx(FormatString("JM%d", number), FALSE);
    jm->SetElementNumberOnly(number);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    return jm;
}

void BM_EmptyManagerStep(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    std::vector<CGLJobManager*> managers;
    for (int i = 1; i <= kManagers; ++i) {
        CGLJobManager* jm = AddManager(doc, 2 * i);
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, FormatString("W%d", i), 2 * i + 1, &doc);
        doc.AddElement(worker, TRUE);
        jm->AddControlLink1("WorkerLink", worker);
        worker->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(worker);
        managers.push_back(jm);
    }
    for (auto _ : state)
        for (CGLJobManager* jm : managers) benchmark::DoNotOptimize(jm->UpdateStep(0.05f, FALSE, nullptr));
    state.counters["ns_per_manager_step"] = benchmark::Counter(double(state.iterations()) * kManagers * 1e-9,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc.OnCloseDocument();
}
BENCHMARK(BM_EmptyManagerStep)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A request queued at the tail of a queue of kQueued, then taken off again to keep the length.
void BM_QueueRequestAtTail(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    CGLJobManager* jm = AddManager(doc, 1);
    for (int i = 0; i < state.range(0); ++i) jm->QueueRequest(new CJobInfo(nullptr, nullptr, "R", "", 1, "", 5, ""), 0);
    for (auto _ : state) {
        jm->QueueRequest(new CJobInfo(nullptr, nullptr, "R", "", 1, "L", 5, ""), 0);
        state.PauseTiming();
        delete jm->m_listJobRequests.RemoveTail();
        state.ResumeTiming();
    }
    state.counters["us_per_request"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc.OnCloseDocument();
}
BENCHMARK(BM_QueueRequestAtTail)->Arg(100)->Arg(kQueued)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
