// The element stream of copy and paste and of device libraries: the bytes merge into a small
// model. A stream refused before its first whole element leaves the model as it was; one that breaks
// off later adds the elements read whole before the damage and keeps every element the model had.
#include <vector>

#include "common/FirstFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    BuildFirstFlowModel(doc);
    const std::vector<uint8_t> before = doc.SaveToBytes();
    std::vector<CString> namesBefore;
    for (CObject* o : doc.GetModelList()) namesBefore.push_back(static_cast<CGLElement*>(o)->GetName());
    bool refused = false;
    try {
        CArchive in(data, size);
        doc.MergeArchive(in, FALSE);
    } catch (const CArchiveException&) {
        refused = true;
    }
    if (refused && doc.SaveToBytes() != before) {
        FUZZ_CHECK(doc.GetModelList().GetCount() > int(namesBefore.size()));
        for (const CString& name : namesBefore) FUZZ_CHECK(doc.FindElementByName(name) != nullptr);
    }
    // What was pasted is shown with its links, as the view does for the current element.
    for (CObject* o : doc.GetModelList()) {
        static_cast<CGLElement*>(o)->HighlightLinkedElements(TRUE);
        static_cast<CGLElement*>(o)->HighlightLinkedElements(FALSE);
    }
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
