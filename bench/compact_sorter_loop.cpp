// A compact sorter loop of 100 straight pieces of 10 m with 20 outputs each, its trays made by tray
// generation and each carrying a load bound for an output of the piece before it (so the search
// walks the outputs up to the first one beyond the tray's reach), through the document's tick in
// steps of 0.05 s: nanoseconds per tray-step ("ns_per_device_step"), for 1,000 and 2,000 trays (linear in trays).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "RingBench.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/vehicles/GLTray.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

constexpr int kPieces = 100;
constexpr float kPieceLength = 10.0f;

std::unique_ptr<CKorvexDoc> MakeSorterLoop(int trays) {
    auto doc = std::make_unique<CKorvexDoc>();
    int number = 0;
    std::vector<CGLCompactSorter*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        auto* p = new CGLCompactSorter;
        p->Init();
        p->SetDeviceNameEx(FormatString("P%03d", i), FALSE);
        p->SetElementNumberOnly(++number);
        p->SetDocument(doc.get());
        p->SetLength(kPieceLength);
        p->SetPosition(kPieceLength * float(i), 0.0f, 0.0f);
        doc->AddElement(p, TRUE);
        pieces.push_back(p);
    }
    for (int i = 0; i < kPieces; ++i) {
        pieces[i]->SetNextDevice(pieces[(i + 1) % kPieces]);
        pieces[(i + 1) % kPieces]->SetPreviousDevice(pieces[i]);
    }
    doc->SetRunningNumber(number);
    for (CGLCompactSorter* p : pieces) p->BuildOutputs(1, 0, 0.0, 0.0, 0.5, 1.0, 0.0, 0, 10, 1);
    pieces[0]->GenerateTrays(1, pieces[0], 0.0f, kPieces * kPieceLength / float(trays), 0.332f, 0.192f);
    // Every tray carries a load for the first output of the piece before its own.
    for (int i = 0; i < kPieces; ++i) {
        CString destination;
        pieces[(i + kPieces - 1) % kPieces]->GetOutputSections().MoveFirst();
        if (CGLElement* o = pieces[(i + kPieces - 1) % kPieces]->GetOutputSections().GetNextCargo())
            destination = o->GetName();
        for (CObject* t : *pieces[i]->GetChildList()) {
            auto* box = new CGLBox;
            box->SetWidth(0.3f);
            box->SetLength(0.3f);
            box->SetDestination(destination);
            box->SetDocument(doc.get());
            doc->AddNewElement(box);
            static_cast<CGLElement*>(t)->AcceptLoad(box);
        }
    }
    return doc;
}

void BM_CompactSorterLoop(benchmark::State& state) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    const int trays = int(state.range(0));
    // Reported per tray: "ns_per_device_step" counts tray-steps here.
    RunRing(state, MakeSorterLoop(trays), trays, trays);
}

}  // namespace

BENCHMARK(BM_CompactSorterLoop)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
