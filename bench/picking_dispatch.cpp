// The picking managers' step: 1,000 managers with active batches, empty queues and an idle worker
// each (nanoseconds per manager-step; the target is under 200), and one manager holding 10,000
// kind-1 requests of one batch id that it collects under a time-out (microseconds per step; the
// target is under 50: the queue is counted once a step).
#include <benchmark/benchmark.h>

#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kManagers = 1000;
constexpr int kQueued = 10000;

CGLPickingHojyuuJM* AddManager(CKorvexDoc& doc, int number) {
    auto* jm = new CGLPickingHojyuuJM;
    jm->Init();
    jm->SetDeviceNameEx(FormatString("PM%d", number), FALSE);
    jm->SetElementNumberOnly(number);
    jm->SetDocument(&doc);
    doc.AddElement(jm, TRUE);
    jm->m_strPickingType = "Z9";
    jm->ActivateBatch();
    return jm;
}

void BM_EmptyPickingManagerStep(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    std::vector<CGLPickingHojyuuJM*> managers;
    for (int i = 1; i <= kManagers; ++i) {
        CGLPickingHojyuuJM* jm = AddManager(doc, 2 * i);
        auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, FormatString("W%d", i), 2 * i + 1, &doc);
        doc.AddElement(worker, TRUE);
        jm->AddControlLink1("WorkerLink", worker);
        worker->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(worker);
        managers.push_back(jm);
    }
    for (auto _ : state)
        for (CGLPickingHojyuuJM* jm : managers) benchmark::DoNotOptimize(jm->UpdateStep(0.05f, FALSE, nullptr));
    state.counters["ns_per_manager_step"] = benchmark::Counter(double(state.iterations()) * kManagers * 1e-9,
                                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc.OnCloseDocument();
}
BENCHMARK(BM_EmptyPickingManagerStep)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_LongCollectingQueueStep(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    CGLPickingHojyuuJM* jm = AddManager(doc, 1);
    jm->m_nShotAndPickingCount = 2 * kQueued;  // never enough: the time-out decides
    jm->m_timerCollect.SetLimit(1e9f);
    CStringArray record;
    for (int i = 0; i < 24; ++i) record.Add(i == 23 ? "A" : "x");
    for (int i = 0; i < kQueued; ++i) {
        auto* r = new CJobInfo;
        r->m_nJobDetailType = 1;
        r->CopyRecord(record);
        jm->AcceptRequest(r, 0);
    }
    for (auto _ : state) benchmark::DoNotOptimize(jm->UpdateStep(0.05f, FALSE, nullptr));
    state.counters["us_per_step"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc.OnCloseDocument();
}
BENCHMARK(BM_LongCollectingQueueStep)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
