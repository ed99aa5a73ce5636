// One pallet made by a pallet source and taken out of the document again, as the conveyor line
// makes and removes one each second: the pallet's defaults read from the settings file
// ("Vemo.ini", in a scratch folder, as a real run has it), its unique name, its entry into the
// document's lists and its removal. With no settings file the same without the defaults read.
#include <benchmark/benchmark.h>

#include <memory>

#include "ScratchFolder.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

void MakeAndRemove(benchmark::State& state, bool withSettings) {
    ScratchFolder scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    const CString previousPath = GetDefaultParametersPath();
    SetDefaultParametersPath(withSettings ? "Vemo.ini" : "");

    auto doc = std::make_unique<CKorvexDoc>();
    auto* source = new CGLPalletSource;
    source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
    source->SetElementNumberOnly(1);
    doc->AddElement(source, TRUE);
    doc->SetRunningNumber(1);

    for (auto _ : state) {
        CGLElement* pallet = source->CreateCartLoad();
        doc->RemoveElement(pallet, 1);
    }
    doc.reset();
    SetDefaultParametersPath(previousPath);
}

} // namespace

static void BM_PalletMadeAndRemoved(benchmark::State& state) { MakeAndRemove(state, true); }
static void BM_PalletMadeAndRemovedWithoutSettingsFile(benchmark::State& state) { MakeAndRemove(state, false); }
BENCHMARK(BM_PalletMadeAndRemoved)->MeasureProcessCPUTime();
BENCHMARK(BM_PalletMadeAndRemovedWithoutSettingsFile)->MeasureProcessCPUTime();

BENCHMARK_MAIN();
