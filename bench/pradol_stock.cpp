// The customer's rack stock: pallets offered to a Stock-form stock of 20 racks x 60 bays x 8 levels
// until it is full, then taken out again by product code. Nanoseconds per call; a take walks the
// stored pallets, so its cost grows with the loads held.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ScratchFolder.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"

namespace {

// 15 spans of 4 cells make the 60 bays, so the stock has 20 x 60 x 8 = 9,600 places. The benchmark
// works out its pallet count from the same figures, so they must change together.
CPradolStock* NewStock(CKorvexDoc& doc) {
    auto* stock = new CPradolStock(0.0f, 0.0f, 0.0f, "PRADOL_STOCK_1", 1, &doc, nullptr);
    stock->SetStockCount(20.0f);
    stock->SetSpanCount(15);
    stock->SetSpanCellCount(4);
    stock->SetLevelCount(8);
    stock->Validate();
    stock->RebuildLocationArray();
    stock->UpdateLocationMapper();
    doc.AddElement(stock, TRUE);
    return stock;
}

// Pallet i takes number i + 2, since the stock has number 1, and code i % 100: of 9,600 pallets,
// 96 carry each code from P0 to P99.
std::vector<CPradolPallet*> NewPallets(CKorvexDoc& doc, int count) {
    std::vector<CPradolPallet*> pallets;
    for (int i = 0; i < count; ++i) {
        auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, FormatString("PALLET2_%d", i), i + 2, &doc, nullptr);
        pallet->SetCode(FormatString("P%d", i % 100));
        pallet->SetCount(5);
        doc.AddElement(pallet, TRUE);
        pallets.push_back(pallet);
    }
    return pallets;
}

void BM_AcceptUntilFullThenTakeByCode(benchmark::State& state) {
    ScratchFolder scratch;
    CKorvexDoc doc;
    CPradolStock* stock = NewStock(doc);
    const int cells = 20 * 60 * 8;
    std::vector<CPradolPallet*> pallets = NewPallets(doc, cells);
    double acceptNs = 0.0, takeNs = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (CPradolPallet* pallet : pallets) {
            // The same pallets are offered again in every iteration, so each goes back to 0, 0, 0
            // first; this call is part of the accept time.
            pallet->SetBankBayLevel(0, 0, 0);
            benchmark::DoNotOptimize(stock->AcceptLoad(pallet));
        }
        auto middle = std::chrono::steady_clock::now();
        // Asks for each code 96 times with a count of 5, matching what NewPallets made, so that
        // the next iteration can start from an emptied stock. Formatting the code is timed too.
        for (int i = 0; i < cells; ++i) benchmark::DoNotOptimize(stock->TakePallet(nullptr, FormatString("P%d", i % 100), 5));
        auto end = std::chrono::steady_clock::now();
        acceptNs += std::chrono::duration<double, std::nano>(middle - start).count() / cells;
        takeNs += std::chrono::duration<double, std::nano>(end - middle).count() / cells;
    }
    // Each sum holds one per-call mean per iteration, so only the iterations are left to divide
    // by.
    state.counters["ns_per_accept"] = acceptNs / double(state.iterations());
    state.counters["ns_per_take"] = takeNs / double(state.iterations());
    doc.OnCloseDocument();
}
BENCHMARK(BM_AcceptUntilFullThenTakeByCode)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
