#pragma once
// What the ring benchmarks of the conveyors share: boxes of the document, a ring of straight
// conveyors to compare with, and the timed run of the document's tick that reports nanoseconds
// per device-step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/GLConveyer.h"
#include "devices/loads/GLBox.h"

// A box 0.1 on each side, of the document and carrying the barcode.
inline CGLBox* NewRingBox(CKorvexDoc& doc, const char* barcode = "X") {
    CString name;
    const int number = doc.MakeUniqueName("BOX_", name);
    auto* box = new CGLBox(0, 0, 0, name, barcode, number, 0.1f, 0.1f, 0.1f, 1, 0, 0, nullptr);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    return box;
}

// A ring of straight conveyors 2.0 long, each with the loads spread over it.
inline std::unique_ptr<CKorvexDoc> MakeConveyorRing(int devices, int loadsPerConveyor) {
    auto doc = std::make_unique<CKorvexDoc>();
    std::vector<CGLConveyer*> ring;
    for (int i = 0; i < devices; ++i) {
        CString name;
        const int number = doc->MakeUniqueName("CONVEYER_", name);
        auto* c = new CGLConveyer(float(i) * 2.0f, 0.0f, 0.0f, name, number, doc.get());
        doc->AddElement(c, TRUE);
        if (!ring.empty()) ring.back()->SetNextDevice(c);
        ring.push_back(c);
    }
    ring.back()->SetNextDevice(ring.front());
    for (CGLConveyer* c : ring)
        for (int k = 0; k < loadsPerConveyor; ++k)
            c->InsertLoadAt(NewRingBox(*doc), 1.95f - float(k) * (1.9f / float(loadsPerConveyor)));
    return doc;
}

// Ticks the document in steps of 0.05 s while the benchmark runs.
inline void RunRing(benchmark::State& state, std::unique_ptr<CKorvexDoc> doc, int devices, int loads) {
    doc->OnFixedInterval();
    doc->SetFixedStep(0.05);
    doc->SetMaxStep(0.1);
    doc->OnStartStop();
    for (auto _ : state) doc->Tick(0.0);
    const double ticks = double(state.iterations());
    state.counters["ns_per_device_step"] = benchmark::Counter(
        ticks * devices * doc->GetSubStepCount() * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["loads"] = double(loads);
}
