// The element stream of copy and paste and of device libraries: the bytes merge into a small
// model. A stream refused before its first whole element leaves the model as it was; one that breaks
// off later adds the elements read whole before the damage and keeps every element the model had.
// The same bytes then damage the record of one element class drawn from the runtime class table:
// bytes 0-1 choose the class, bytes 2-3 how many bytes of the end of its own copied stream give
// way to the rest, so every class's reader is reached without a target of its own.
#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "common/FirstFlowModel.h"
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/RuntimeClassTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The element classes a stream may name: those the archive can create.
const std::vector<const CRuntimeClass*>& ElementClasses() {
    static const std::vector<const CRuntimeClass*> classes = [] {
        std::vector<const CRuntimeClass*> out;
        for (const CRuntimeClass* rc : fw::ListRuntimeClasses())
            if (rc->m_pfnCreateObject && rc->IsSerializable() && rc->IsDerivedFrom(RUNTIME_CLASS(CGLElement)))
                out.push_back(rc);
        return out;
    }();
    return classes;
}

// The stream the copy command writes for one new element of the class alone.
const std::vector<uint8_t>& CopiedStream(const CRuntimeClass* rc) {
    static std::map<const CRuntimeClass*, std::vector<uint8_t>> streams;
    auto found = streams.find(rc);
    if (found != streams.end()) return found->second;
    CKorvexDoc source;
    auto* element = static_cast<CGLElement*>(rc->CreateObject());
    element->SetDocument(&source);
    source.AddElement(element, TRUE);
    source.SelectElement(element);
    CArchive out;
    out.m_pDocument = &source;
    std::vector<uint8_t> bytes;
    try {
        source.CopySelection(out);
        bytes = out.TakeBuffer();
    } catch (const CArchiveException&) {
        // A class whose records the program does not write: the stream gives the bytes alone.
    }
    source.OnCloseDocument();
    return streams.emplace(rc, std::move(bytes)).first->second;
}

void MergeInto(const uint8_t* data, size_t size) {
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    MergeInto(data, size);
    if (size < 4 || ElementClasses().empty()) return 0;
    const CRuntimeClass* rc = ElementClasses()[(data[0] | data[1] << 8) % ElementClasses().size()];
    const std::vector<uint8_t>& copied = CopiedStream(rc);
    const size_t cut = std::min<size_t>(data[2] | data[3] << 8, copied.size());
    std::vector<uint8_t> damaged(copied.begin(), copied.end() - std::ptrdiff_t(cut));
    damaged.insert(damaged.end(), data + 4, data + size);
    MergeInto(damaged.data(), damaged.size());
    return 0;
}
