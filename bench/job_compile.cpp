// A job start's compilation: a 40-line job with 12 job variables and two command parameters
// compiled from its stored lines into instruction records (no file is read). Microseconds per
// compilation; the target is under 40.
#include <benchmark/benchmark.h>

#include <string>

#include "ScratchFolder.h"
#include "logic/jobs/GLJobManager.h"

namespace {

// Forty lines that walk, wait and set values, naming twelve job variables between them.
void FillJob(CStringList& lines) {
    const char* const variables[] = {"@@ThisDeviceName",   "@@TargetDeviceName1", "@@TargetDeviceName2",
                                     "@@TargetDeviceName3", "@@TargetDeviceName4", "@@Location",
                                     "@@BarCode",           "@@BoxLength",         "@@BoxWidth",
                                     "@@BoxHeight",         "@@MaxCount",          "@@Null"};
    // The index picks both the variable (i % 12) and the command (i % 4), giving ten lines of each
    // kind. For example, i = 14 takes entry 2 and case 2 and yields
    // "SET_VALUE,@V14,@@TargetDeviceName2". The index in @V and L keeps those names distinct from
    // line to line.
    for (int i = 0; i < 40; ++i) {
        const std::string variable = variables[i % 12];
        switch (i % 4) {
        case 0: lines.AddTail(("GOTO," + variable).c_str()); break;
        case 1: lines.AddTail("WAIT,1.5"); break;
        case 2: lines.AddTail(("SET_VALUE,@V" + std::to_string(i) + "," + variable).c_str()); break;
        default: lines.AddTail(("GOTO_LOCATION," + variable + ",L" + std::to_string(i)).c_str()); break;
        }
    }
}

void BM_CompileJob(benchmark::State& state) {
    ScratchFolder scratch;
    CGLJobManager manager;
    manager.SetDeviceNameEx("JM", FALSE);
    for (CString* text : {&manager.m_strTargetDeviceName1, &manager.m_strTargetDeviceName2,
                          &manager.m_strTargetDeviceName3, &manager.m_strTargetDeviceName4, &manager.m_strLocation,
                          &manager.m_strBarCode})
        *text = "CONV1";
    manager.m_strBoxLength = manager.m_strBoxWidth = manager.m_strBoxHeight = manager.m_strMaxCount = "1.000000";
    manager.m_nParam1Used[0] = 1;
    manager.m_strParam1Name[0] = "@Speed";
    // This parameter's value is itself the name of a job variable, one that was given the text
    // CONV1 above.
    manager.m_strParam1Value[0] = "@@TargetDeviceName1";
    manager.m_nParam2Used[0] = 1;
    manager.m_strParam2Name[0] = "@Mode";
    for (const char* choice : {"Walk", "Fork", "Cart"}) manager.m_listParam2Choices[0].AddTail(choice);
    manager.m_nParam2Sel[0] = 2;
    // The source lines are built once, ahead of the timed loop, so assembling their strings is not
    // measured.
    CStringList lines;
    FillJob(lines);
    for (auto _ : state) {
        // Rebuilt on every pass before the compilation, so the reported time covers the variable
        // map as well as the instructions.
        manager.BuildVariableMap();
        if (!manager.CompileCommands(lines, true, true)) state.SkipWithError("compilation failed");
        benchmark::DoNotOptimize(manager.m_listJobInstructions.GetCount());
        // Clearing within the loop also counts towards the reported time.
        manager.ClearJobInstructions();
    }
    // The inverted rate is CPU seconds divided by iterations * 1e-6, which is microseconds per
    // pass: 10,000 passes in 0.3 s give 0.3 / 0.01 = 30.
    state.counters["us_per_compilation"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CompileJob)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
