// Worker scripts: the bytes are job file 1 of the job manager of a small flow; what reads is
// compiled and run by its worker for each pallet that arrives in 30 simulated seconds, in steps of
// a second (a script that loops without time runs its allowance of lines in every step). A file
// the reader refuses leaves the job the manager had.
#include "common/JobManagerFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "fuzz/FuzzRun.h"
#include "fuzz/FuzzSupport.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("Job1.dat", data, size);
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    BuildJobManagerFlowModel(doc);
    auto* jm = static_cast<CGLJobManager*>(doc.FindElementByName("JM1"));
    jm->LoadJobFile(1, CString(path.c_str()), jm->m_listJobCommands1);
    doc.SetFixedStep(1.0);
    fuzz::RunModel(doc, 30.0);
    doc.OnCloseDocument();
    return 0;
}
