// Message text form out and back: a message of ten parameters written with ToText and read into
// a new message with FromText, as a socket gateway does for every telegram.
#include <benchmark/benchmark.h>

#include "core/Message.h"

namespace {

void BuildTenParameters(CMessage& m) {
    m.SetGateway("SOCKET_00001");
    m.SetSender("CONVEYER_00012");
    m.SetDestination("CRANE_00003");
    m.SetCommand("AddToWorkList");
    m.SetInt("Bank", 2);
    m.SetInt("Bay", 17);
    m.SetInt("Level", 5);
    m.SetFloat("Speed", 1.25f);
    m.SetFloat("Length", 1.1f);
    m.SetString("Barcode", "4901234567894");
    m.SetString("Destination", "STATION_00004");
    m.SetBool("Priority", TRUE);
    m.SetVariable("EntrySpace");
    m.SetString("PalletName", "PALLET_00042");
}

void BM_MessageTextRoundTrip(benchmark::State& state) {
    CMessage source;
    BuildTenParameters(source);
    CString text;
    for (auto _ : state) {
        source.ToText(text);
        CMessage back;
        benchmark::DoNotOptimize(back.FromText(text));
        benchmark::DoNotOptimize(back.GetParameterCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(text.GetLength()));
}
BENCHMARK(BM_MessageTextRoundTrip);

void BM_MessageToText(benchmark::State& state) {
    CMessage source;
    BuildTenParameters(source);
    CString text;
    for (auto _ : state) {
        source.ToText(text);
        benchmark::DoNotOptimize(text.GetLength());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MessageToText);

} // namespace

BENCHMARK_MAIN();
