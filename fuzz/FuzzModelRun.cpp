// A model run: the bytes open as a model and, when they read whole, run for 20 simulated seconds as
// the headless host runs a model (fixed steps of the model's own fixed step, every device stepped,
// logs written), then save and close.
#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {
constexpr double kRunSeconds = 20.0;
// A fixed step the timing bar would not take gives a run of the default step: the run is about
// the devices, not about how many ticks a step makes.
constexpr double kDefaultStep = 0.05, kLeastStep = 0.001;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    if (doc.LoadFromBytes(std::vector<uint8_t>(data, data + size))) {
        const double fixed = doc.GetFixedStep();
        const double step = std::isfinite(fixed) && fixed >= kLeastStep && fixed <= kRunSeconds ? fixed : kDefaultStep;
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.SetRunLength(0);
        doc.OnStartStop();
        const long ticks = std::lround(std::ceil(kRunSeconds / step - 1e-9));
        for (long i = 0; i < ticks && doc.IsRunning(); ++i) doc.Tick(0.0);
        if (doc.IsRunning()) doc.OnStartStop();
        try {
            doc.SaveToBytes();
        } catch (const CArchiveException&) {
        }
    }
    doc.OnCloseDocument();
    return 0;
}
