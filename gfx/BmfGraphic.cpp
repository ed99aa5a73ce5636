/*
 * Loads triangle meshes from a file or an archive and draws them with client-side vertex arrays.
 * ReadFile takes the whole file into a buffer and ReadMesh pulls each mesh out of it through a
 * bounds-checked cursor, while Serialize moves the same data to and from an archive. Both loaders
 * size the vectors from the stored counts and reject an index beyond the mesh's vertices; Draw
 * depends on this, as it hands the arrays to OpenGL unchecked. A format other than 0 keeps its
 * mesh count without meshes, so m_nMeshCount may differ from the size of m_pMeshes.
 */
#include "gfx/BmfGraphic.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fw/Archive.h"
#include "fw/Path.h"

KX_IMPLEMENT_SERIAL(CBmfGraphic, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// A cursor over the file's bytes that refuses to read past the end.
class BmfReader {
public:
    // Only a reference is kept, so the byte vector must outlive the reader.
    explicit BmfReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool U16(uint16_t& v) {
        // m_pos never passes the end, so the subtraction cannot wrap, whereas a sum of m_pos and a
        // large n could.
        if (m_bytes.size() - m_pos < 2) return false;
        v = uint16_t(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    // The bytes are copied as they lie, which relies on a little-endian host with 4-byte floats;
    // U16 assembles its value instead.
    bool Floats(float* out, size_t n) { return Bytes(out, n * 4); }
    bool Bytes(void* out, size_t n) {
        if (m_bytes.size() - m_pos < n) return false;
        // For an empty vector the pointer may be null, which memcpy must not be given even for 0
        // bytes.
        if (n) std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

bool Refuse(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
    return false;
}

bool ReadMesh(BmfReader& in, BmfMesh& mesh) {
    if (!in.U16(mesh.nameLength)) return Refuse("Error reading BMF file");
    if (mesh.nameLength == 0) return Refuse("Invalid texture name length");
    mesh.name.resize(mesh.nameLength);
    if (!in.Bytes(mesh.name.data(), mesh.nameLength) || !in.Floats(mesh.ambient, 4) || !in.Floats(mesh.diffuse, 4) ||
        !in.Floats(mesh.specular, 4) || !in.U16(mesh.vertexCount))
        return Refuse("Error reading BMF file");
    // The 16-bit count caps this at 65535 * 32 bytes, about 2 MB, before the read shows whether
    // the file holds them.
    mesh.vertices.resize(size_t(mesh.vertexCount) * 8);
    if (!in.Floats(mesh.vertices.data(), mesh.vertices.size()) || !in.U16(mesh.triangleCount))
        return Refuse("Error reading BMF file");
    mesh.triangles.resize(size_t(mesh.triangleCount) * 3);
    for (uint16_t& index : mesh.triangles) {
        if (!in.U16(index)) return Refuse("Error reading BMF file");
        // With 4 vertices, 0 to 3 pass and 4 is refused; with 0 vertices no triangle can pass.
        if (index >= mesh.vertexCount) return Refuse("Invalid triangle index");
    }
    return true;
}

} // namespace

BOOL CBmfGraphic::ReadFile(const CString& path) {
    std::ifstream file(fw::ResolvePath(path).str(), std::ios::binary);
    if (!file) return Refuse("Error opening BMF file");
    // The extra parentheses around the first argument stop this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    BmfReader in(bytes);
    uint16_t meshCount = 0, format = 0;
    if (!in.U16(meshCount) || !in.U16(format)) return Refuse("Error reading BMF file");
    // Meshes gather in a local vector and move into the model only at the end, so a refusal
    // halfway leaves the members untouched.
    std::vector<BmfMesh> meshes;
    if (format == 0) {
        meshes.resize(meshCount);
        for (BmfMesh& mesh : meshes)
            if (!ReadMesh(in, mesh)) return FALSE;
    }
    m_nMeshCount = meshCount;
    m_nFormat = format;
    m_pMeshes = std::move(meshes);
    return TRUE;
}

void CBmfGraphic::Draw(int selected) {
    // The attribute groups pushed below do not cover culling, so it is switched back by hand at
    // the end.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const BmfMesh& mesh : m_pMeshes) {
        if (mesh.triangles.empty()) continue;
        // A vertex is 8 floats, 32 bytes: u and v at 0, the normal at 2, the position at 5.
        glVertexPointer(3, GL_FLOAT, 32, mesh.vertices.data() + 5);
        glNormalPointer(GL_FLOAT, 32, mesh.vertices.data() + 2);
        if (selected) {
            glColor3f(0.8f, 0.8f, 0.8f);
        } else {
            // While colour material is on, the values it tracks follow the current colour, so it
            // must be off for the mesh's own to hold.
            glDisable(GL_COLOR_MATERIAL);
            glMaterialfv(GL_FRONT, GL_AMBIENT, mesh.ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, mesh.diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, mesh.specular);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.triangles.size()), GL_UNSIGNED_SHORT, mesh.triangles.data());
    }
    glPopClientAttrib();
    glPopAttrib();
    glPopMatrix();
    // Both end up enabled whatever their state was before the call.
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
}

void CBmfGraphic::Serialize(CArchive& ar) {
    auto floats = [&ar](float* values, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (ar.IsStoring()) ar << values[i];
            else ar >> values[i];
        }
    };
    if (ar.IsStoring()) {
        if (ar.m_bVersionHeader) ar << int32_t(m_nVersion);
        // The casts keep the 16 bits: a count of 40000 goes out as -25536 and is loaded into a
        // uint16_t.
        ar << int16_t(m_nMeshCount) << int32_t(m_nFormat);
        if (m_nFormat != 0) return;
        for (size_t i = 0; i < m_nMeshCount; ++i) {
            // A model read from a file holds every mesh it counts; an empty one stands for any
            // other.
            BmfMesh empty;
            BmfMesh& mesh = i < m_pMeshes.size() ? m_pMeshes[i] : empty;
            ar << int16_t(mesh.nameLength);
            ar.WriteRawString(mesh.name.c_str());
            floats(mesh.ambient, 4), floats(mesh.diffuse, 4), floats(mesh.specular, 4);
            ar << int16_t(mesh.vertexCount);
            // Relies on the vectors matching their counts: 8 floats per vertex, 3 indices per
            // triangle.
            floats(mesh.vertices.data(), size_t(mesh.vertexCount) * 8);
            ar << int16_t(mesh.triangleCount);
            for (size_t t = 0; t < size_t(mesh.triangleCount) * 3; ++t) ar << int16_t(mesh.triangles[t]);
        }
        return;
    }
    if (ar.m_bVersionHeader) {
        int32_t version = 0;
        // Read only to step past it; m_nVersion does not change.
        ar >> version;
    }
    uint16_t meshCount = 0;
    int32_t format = 0;
    ar >> meshCount >> format;
    m_nMeshCount = meshCount;
    m_nFormat = format;
    m_pMeshes.clear();
    if (format != 0) return;
    // The smallest mesh takes 55 bytes: name length 2, name text 1, twelve floats 48, and two
    // counts of 2.
    ar.CheckCount(meshCount, 2 + 1 + 48 + 2 + 2);
    m_pMeshes.resize(meshCount);
    for (BmfMesh& mesh : m_pMeshes) {
        // Kept although the name is dropped, so after a load it does not give the size of
        // mesh.name.
        ar >> mesh.nameLength;
        ar.ReadRawString();  // the texture name is not kept
        mesh.name.clear();
        floats(mesh.ambient, 4), floats(mesh.diffuse, 4), floats(mesh.specular, 4);
        ar >> mesh.vertexCount;
        ar.CheckCount(mesh.vertexCount, 32);
        mesh.vertices.resize(size_t(mesh.vertexCount) * 8);
        floats(mesh.vertices.data(), mesh.vertices.size());
        ar >> mesh.triangleCount;
        ar.CheckCount(mesh.triangleCount, 6);
        mesh.triangles.resize(size_t(mesh.triangleCount) * 3);
        for (uint16_t& index : mesh.triangles) {
            ar >> index;
            if (index >= mesh.vertexCount) CArchive::Throw(CArchiveException::badIndex, "BMF triangle index");
        }
    }
}
