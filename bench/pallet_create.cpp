// One pallet made by a pallet source and taken out of the document again, as the conveyor line
// makes and removes one each second: the pallet's defaults read from the settings file
// ("Vemo.ini" in a scratch folder, named by its full path as korvex-run and the desktop program
// name it, or by a relative name), its unique name, its entry into the document's lists and its
// removal. With no settings file the same without the defaults read. The pallet's own block comes
// from the element pool; heap_allocations_per_pallet counts what the rest still takes from the
// heap (names, lists, the document's records).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "ScratchFolder.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

enum class Settings { FullPath, RelativeName, None };

void MakeAndRemove(benchmark::State& state, Settings settings) {
    ScratchFolder scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    const CString previousPath = GetDefaultParametersPath();
    SetDefaultParametersPath(settings == Settings::FullPath       ? CString((scratch.path() + "/Vemo.ini").c_str())
                             : settings == Settings::RelativeName ? CString("Vemo.ini")
                                                                  : CString());

    auto doc = std::make_unique<CKorvexDoc>();
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    doc->AddElement(source, TRUE);
    doc->SetRunningNumber(1);

    const long long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        CGLElement* pallet = source->CreateCartLoad();
        doc->RemoveElement(pallet, 1);
    }
    state.counters["heap_allocations_per_pallet"] =
        double(g_allocations.load() - allocationsBefore) / double(state.iterations());
    doc.reset();
    SetDefaultParametersPath(previousPath);
}

} // namespace

static void BM_PalletMadeAndRemoved(benchmark::State& state) { MakeAndRemove(state, Settings::FullPath); }
static void BM_PalletMadeAndRemovedSettingsByRelativeName(benchmark::State& state) {
    MakeAndRemove(state, Settings::RelativeName);
}
static void BM_PalletMadeAndRemovedWithoutSettingsFile(benchmark::State& state) { MakeAndRemove(state, Settings::None); }
BENCHMARK(BM_PalletMadeAndRemoved)->MeasureProcessCPUTime();
BENCHMARK(BM_PalletMadeAndRemovedSettingsByRelativeName)->MeasureProcessCPUTime();
BENCHMARK(BM_PalletMadeAndRemovedWithoutSettingsFile)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
