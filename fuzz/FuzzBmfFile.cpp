// BMF model files: any file reads or is refused with an empty model; a model that reads keeps
// every triangle inside its mesh's vertices, and its stored form reads back and, from its second
// writing on, stores again to the same bytes.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "gfx/BmfGraphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("fuzz.bmf", data, size);
    CBmfGraphic model;
    if (!model.ReadFile(CString(path.c_str()))) {
        FUZZ_CHECK(model.m_pMeshes.empty() && model.m_nMeshCount == 0);
        return 0;
    }
    for (const BmfMesh& mesh : model.m_pMeshes) {
        FUZZ_CHECK(mesh.vertices.size() == size_t(mesh.vertexCount) * 8);
        FUZZ_CHECK(mesh.triangles.size() == size_t(mesh.triangleCount) * 3);
        for (uint16_t index : mesh.triangles) FUZZ_CHECK(index < mesh.vertexCount);
    }
    // A mesh's name is not kept when the stored form is read back, so the stored form settles
    // from its second writing on.
    CArchive out;
    model.Serialize(out);
    CArchive in(out.GetBuffer());
    CBmfGraphic back;
    back.Serialize(in);
    FUZZ_CHECK(in.IsAtEnd());
    CArchive again;
    back.Serialize(again);
    CArchive againIn(again.GetBuffer());
    CBmfGraphic third;
    third.Serialize(againIn);
    FUZZ_CHECK(againIn.IsAtEnd());
    CArchive last;
    third.Serialize(last);
    FUZZ_CHECK(last.GetBuffer() == again.GetBuffer());
    return 0;
}
