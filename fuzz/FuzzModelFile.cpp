// The model file: the bytes open as a model. A model that reads whole saves, and what it saves
// reads whole again and saves the same bytes.
#include "core/doc/KorvexDoc.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

bool Save(CKorvexDoc& doc, std::vector<uint8_t>& bytes) {
    try {
        bytes = doc.SaveToBytes();
        return true;
    } catch (const CArchiveException&) {
        return false;  // a text the code page cannot carry is refused, not altered
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ScratchFolder();
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    const BOOL ok = doc.LoadFromBytes(std::vector<uint8_t>(data, data + size));
    if (!ok) FUZZ_CHECK(!doc.GetLoadError().IsEmpty());
    std::vector<uint8_t> saved;
    if (Save(doc, saved) && ok) {
        CKorvexDoc again;
        FUZZ_CHECK(again.LoadFromBytes(saved));
        std::vector<uint8_t> savedAgain;
        FUZZ_CHECK(Save(again, savedAgain));
        FUZZ_CHECK(savedAgain == saved);
        again.OnCloseDocument();
    }
    doc.OnCloseDocument();
    return 0;
}
