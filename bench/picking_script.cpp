// A picking job start's script: 10,000 batch records through a pattern section with two sort keys
// and grouping by location A, and through the location groups of picking type "F4". Milliseconds
// per script; the target is under 20, growing no faster than the records.
#include <benchmark/benchmark.h>

#include <string>

#include "ScratchFolder.h"
#include "logic/jobs/GLPickingHojyuuJM.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// n records: ID, x, x, LOCATION_A (one of 200 locations), key, times, product, counts.
void FillRecords(CObList& records, int n) {
    // Fills the list with heap-allocated records whose values depend only on i, so each run with
    // the same n gets the same data. The caller owns the records and must delete them.
    for (int i = 0; i < n; ++i) {
        auto* r = new CStringArrayObject;
        char location[16];
        // For i = 25 this gives "08-05-01-01": 1 + 25 % 9 = 8, 25 % 20 = 5 and 25 / 20 = 1. That
        // is 11 characters and a terminator, which fits the 16 bytes.
        std::snprintf(location, sizeof location, "%02d-%02d-%02d-%02d", 1 + i % 9, i % 20, (i / 20) % 10, 1);
        // Fields are positional: counted from zero, the location is field 3 and the "K" that
        // BM_LocationGroups asks for is field 4. The IDs repeat after 500 records, so 10,000
        // records hold each ID 20 times.
        for (const std::string& t : {"ID" + std::to_string(i % 500), std::string("x"), std::string("x"),
                                     std::string(location), std::string("K"), std::string("1.0"), std::string("2.0"),
                                     std::string("0.5"), "P" + std::to_string(i), std::string("3"), std::string("1"),
                                     std::string("01"), std::string("02"), std::string("03"), std::string("B"),
                                     std::string("S"), std::to_string(i % 37), std::to_string(i % 11)})
            r->m_texts.Add(t.c_str());
        records.AddTail(r);
    }
}

void BM_PatternSection(benchmark::State& state) {
    ScratchFolder scratch;
    CGLPickingHojyuuJM manager;
    manager.SetDeviceNameEx("PJM", FALSE);
    manager.BuildVariableMap();
    CPickingPatternInfo pattern;
    pattern.m_Sections[0].m_nSortKey1 = 3;
    pattern.m_Sections[0].m_nSortKey2 = 1;
    pattern.m_Sections[0].m_nArrangeRule = 2;
    manager.SetPickingPattern(&pattern);
    manager.m_listSectionLines[0].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_ID,STRING,@@BFRecordDataI");
    manager.m_listSectionLines[0].AddTail("WAIT,1");
    CObList records{10};
    FillRecords(records, int(state.range(0)));
    for (auto _ : state) {
        // One record list serves every pass, so making the records stays outside the timing.
        manager.BuildPatternSections(&records, nullptr, manager.GetPickingPattern());
        benchmark::DoNotOptimize(manager.m_listJobCommands1.GetCount());
        // Emptied so that commands do not pile up from pass to pass; the clearing is part of the
        // measured time.
        manager.m_listJobCommands1.RemoveAll();
    }
    // Freed only after the last pass, since each pass reads these same records.
    for (CObject* o : records) delete o;
    state.SetComplexityN(state.range(0));
}
// Complexity() fits the growth in time over the two record counts, using the N set at the end of
// each run.
BENCHMARK(BM_PatternSection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LocationGroups(benchmark::State& state) {
    ScratchFolder scratch;
    CGLPickingHojyuuJM manager;
    manager.SetDeviceNameEx("PJM", FALSE);
    manager.BuildVariableMap();
    manager.m_strPickingType = "F4";
    manager.m_bSortRecordsByLocation = 1;
    manager.m_listSectionLines[1].AddTail("GET_BATCH_RECORD_DATA,@@BFRecord,@@BFPOS_LOCATION_A,STRING,@@BFRecordDataL");
    manager.m_listSectionLines[2].AddTail("WAIT,1");
    CObList records{10};
    FillRecords(records, int(state.range(0)));
    CJobInfo request;
    for (auto _ : state) {
        // Every record carries "K", so the key does not set any of them apart.
        manager.BuildSectionScript(nullptr, &records, "K", &request);
        benchmark::DoNotOptimize(manager.m_listJobCommands1.GetCount());
        manager.m_listJobCommands1.RemoveAll();
    }
    for (CObject* o : records) delete o;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LocationGroups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
