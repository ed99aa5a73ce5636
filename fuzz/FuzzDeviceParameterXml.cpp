// The XML device-parameter file, read over a small model.
#include "common/FirstFlowModel.h"
#include "core/doc/DeviceParameterXml.h"
#include "core/doc/KorvexDoc.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// The whole input becomes the file, with no selector byte, and no result is checked: a run fails
// only by crashing, hanging or letting an exception escape.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("DeviceParameter.xml", data, size);
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    {
        CDeviceParameterXml xml;
        xml.LoadParametersFrom(CString(path.c_str()), doc.GetModelList());
    }
    // A save refused with CArchiveException is an accepted outcome, and the document is still
    // closed afterwards.
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
