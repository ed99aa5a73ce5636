// Reading a DXF drawing of 29,703 group-code pairs (four polylines of 2,058 vertices), the pairs
// freed after the read as the floor settings do (target: under 50 ms in a Release build).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "gfx/DXFFileEntry.h"
#include "gfx/DXFReader.h"
#include "gfx/PolygonListEntry.h"

namespace {

std::string FixturePath() {
    const char* src = std::getenv("KORVEX_SOURCE_DIR");
    return std::string(src ? src : ".") + "/tests/fixtures/issue_2229.dxf";
}

void BM_ReadDxfFile(benchmark::State& state) {
    const CString path = FixturePath().c_str();
    CListT<CPolygonListEntry*> groups;
    CDXFFileEntry file;
    size_t pairs = 0;
    for (auto _ : state) {
        ReadDXFFile(path, groups, file);
        pairs = size_t(file.m_listPairs.GetCount());
        file.ClearLists();
        benchmark::DoNotOptimize(groups.GetCount());
    }
    if (groups.IsEmpty()) state.SkipWithError("the drawing was not read (set KORVEX_SOURCE_DIR)");
    state.counters["pairs"] = double(pairs);
    DeleteDXFEntities(groups, file);
}
BENCHMARK(BM_ReadDxfFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
