// A worker's request for its next job at a manager with nothing queued: 100 managers of 10 workers
// each answer "REQUEST_NEXT_JOB", and every answer gives the worker its finishing job (job file 3,
// two lines, compiled for it). Microseconds per callback; the target is under 20.
#include <benchmark/benchmark.h>

#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

constexpr int kManagers = 100;
constexpr int kWorkersPerManager = 10;

struct Pair {
    CGLJobManager* manager;
    CGLInstructionListMan* worker;
};

void BM_NextJobRequestWithEmptyQueue(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    std::vector<Pair> pairs;
    int number = 0;
    for (int m = 0; m < kManagers; ++m) {
        auto* jm = new CGLJobManager;
        jm->SetDeviceNameEx(FormatString("JM%d", m), FALSE);
        jm->SetElementNumberOnly(++number);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        jm->m_listJobCommands3.AddTail("RETURN_HOME_POS");
        jm->m_listJobCommands3.AddTail("REPORT_RETURN_HOME_POS,@@ThisDeviceName");
        for (int w = 0; w < kWorkersPerManager; ++w) {
            auto* worker = new CGLInstructionListMan(0.0f, 0.0f, 0.0f, FormatString("W%d_%d", m, w), ++number, &doc);
            doc.AddElement(worker, TRUE);
            jm->AddControlLink1("WorkerLink", worker);
            worker->AddControlLink2("WorkerLink", jm);
            jm->AddWorker(worker);
            pairs.push_back({jm, worker});
        }
    }
    for (auto _ : state) {
        for (const Pair& p : pairs) p.manager->OnJobLog(p.worker->GetName());
        state.PauseTiming();
        // The workers start again without their finishing jobs.
        for (const Pair& p : pairs) {
            CObList& queued = p.worker->GetInstructions();
            for (CObject* o : queued) delete o;
            queued.RemoveAll();
        }
        state.ResumeTiming();
    }
    state.counters["us_per_callback"] = benchmark::Counter(double(state.iterations()) * double(pairs.size()) * 1e-6,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    doc.OnCloseDocument();
}
BENCHMARK(BM_NextJobRequestWithEmptyQueue)->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
