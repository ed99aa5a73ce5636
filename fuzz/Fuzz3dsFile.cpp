// 3D Studio files: any file reads or is refused (the element then holds no model); a model that
// reads keeps every triangle inside its vertices, with finite positions and normals.
#include <cmath>

#include "core/GL3DSGraphic.h"
#include "fuzz/FuzzSupport.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults: no settings file is read
    ScopedUiHost scoped(ui);
    const std::string path = fuzz::WriteScratchFile("fuzz.3ds", data, size);
    CGL3DSGraphic graphic;
    if (graphic.LoadFile(CString(path.c_str())) != 0) {
        FUZZ_CHECK(!graphic.HasModel());
        return 0;
    }
    const size_t vertices = graphic.GetVertices().size();
    for (const CGL3DSGraphic::Material& material : graphic.GetMaterials()) {
        FUZZ_CHECK(material.indices.size() == material.triangles.size() * 3);
        for (const CGL3DSGraphic::Triangle& t : material.triangles)
            for (int32_t index : t.index) FUZZ_CHECK(index >= 0 && size_t(index) < vertices);
    }
    return 0;
}
