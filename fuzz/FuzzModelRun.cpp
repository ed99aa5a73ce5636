// A model run: the bytes open as a model and, when they read whole, run for 20 simulated seconds as
// the headless host runs a model, then save and close.
#include "core/doc/KorvexDoc.h"
#include "fuzz/FuzzRun.h"
#include "fuzz/FuzzSupport.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    if (doc.LoadFromBytes(std::vector<uint8_t>(data, data + size))) fuzz::RunModel(doc, 20.0);
    doc.OnCloseDocument();
    return 0;
}
