// The IP device's barcode file lookups: a file of 5,000 records, looked up 10,000 times with
// barcodes spread over the file. After the first read a lookup costs a status call and a hash
// look-up; the target is at most 5 us per lookup.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "fw/Archive.h"
#include "logic/rules/GLIntelligentDevice2.h"

namespace {

constexpr int kRecords = 5000;
constexpr int kLookups = 10000;

void WriteBarcodeFile(const char* path) {
    std::string text = "// barcode, length, width, height, red, green, blue, form, destination, division, in, out, capacity\n";
    for (int i = 0; i < kRecords; ++i)
        text += "B" + std::to_string(i) + ", 0.4, 0.3, 0.2, 1, 0, 0, 0, DEST" + std::to_string(i % 7) + ", 6, 1.5, 2, 3\r\n";
    fw::WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void BM_BarcodeLookups(benchmark::State& state) {
    ScratchFolder scratch;
    WriteBarcodeFile("barcodefile.dat");
    CGLIntelligentDevice2 device;
    device.SetUseBarcodeFile(1);
    std::vector<CString> barcodes;
    for (int i = 0; i < kLookups; ++i) barcodes.emplace_back(("B" + std::to_string((i * 7919) % (kRecords + 50))).c_str());
    // The first read is not what is measured.
    if (!device.FindBarcodeRecord("B0")) state.SkipWithError("no record");
    long found = 0;
    for (auto _ : state) {
        for (const CString& b : barcodes) found += device.FindBarcodeRecord(b) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    // Seconds per lookup (shown with its SI prefix: "2u" is 2 us).
    state.counters["s_per_lookup"] = benchmark::Counter(double(state.iterations()) * kLookups,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BarcodeLookups)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
