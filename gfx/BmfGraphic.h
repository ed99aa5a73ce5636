#pragma once
// CBmfGraphic: a model of triangle meshes read from a ".bmf" file, kept in memory, stored in the
// model file and drawn with vertex arrays. The file is little-endian: u16 mesh count, u16 format
// (0: the meshes follow; anything else: the model has none), then per mesh u16 name length (at
// least 1), the name's bytes, ambient, diffuse and specular (4 floats each), u16 vertex count,
// the vertices (u, v, nx, ny, nz, x, y, z as floats), u16 triangle count, the triangles (three
// u16 vertex indices each).
#include <cstdint>
#include <string>
#include <vector>

#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

struct BmfMesh {
    uint16_t nameLength = 0;
    std::string name;  // the texture name as the file gives it; not used in drawing
    float ambient[4] = {}, diffuse[4] = {}, specular[4] = {};
    uint16_t vertexCount = 0;
    std::vector<float> vertices;  // eight floats per vertex
    uint16_t triangleCount = 0;
    std::vector<uint16_t> triangles;  // three vertex indices per triangle
};

class CBmfGraphic : public CObject {
    KX_DECLARE_SERIAL(CBmfGraphic)
public:
    CBmfGraphic() = default;

    // Reads a file into the empty model: TRUE when it was read. A file that cannot be opened, is
    // shorter than its counts, has a name length of 0 or a triangle index outside its mesh's
    // vertices is refused with a line on the standard output, and the model stays empty.
    BOOL ReadFile(const CString& path);
    // Draws every mesh at the current modelview matrix: in its material, or grey 0.8 when
    // selected.
    void Draw(int selected);
    // With the model-file header: int version (1), short mesh count, int format, then when the
    // format is 0 each mesh: short name length, the name as a text, 12 material floats, short
    // vertex count, the vertices, short triangle count, the triangles. Without the header the
    // same without the version. A name read back is dropped; an index outside its mesh's
    // vertices is an archive error.
    void Serialize(CArchive& ar) override;

    int m_nFormat = 0;
    uint16_t m_nMeshCount = 0;
    std::vector<BmfMesh> m_pMeshes;
    int m_nVersion = 1;
};
