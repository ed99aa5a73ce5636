// BMF models: reading generated files (and refusing damaged ones without ending the program), and
// the stored form with and without the model-file header, assembled byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "gfx/BmfGraphic.h"

namespace {

using Bytes = std::string;
using le::U16;
using le::U32;
using le::F32;
Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) b += F32(f);
    return b;
}

// The mesh's material: ambient 0.2 red, diffuse red, specular black.
Bytes Material() { return Floats({0.2f, 0, 0, 1}) + Floats({1, 0, 0, 1}) + Floats({0, 0, 0, 1}); }
// Three vertices facing +z: (0,0,0), (1,0,0), (0,1,0) with texture coordinates (i, -i).
Bytes Vertices() {
    Bytes b;
    const float p[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Eight floats a vertex: two texture coordinates, the normal, the position. The third vertex
    // is 2, -2, 0, 0, 1, 0, 1, 0.
    for (int i = 0; i < 3; ++i) b += Floats({float(i), -float(i), 0, 0, 1, p[i][0], p[i][1], p[i][2]});
    return b;
}
// A file of one mesh named "tex.bmp" with 3 vertices and the triangle (a, b, c).
Bytes OneTriangleFile(unsigned a = 0, unsigned b = 1, unsigned c = 2) {
    // With the default name and counts the parts end at these offsets: name 13, material 61,
    // vertex count 63, vertices 159, triangle count 161, indices 167. The damaged files below are
    // cut by these offsets.
    return U16(1) + U16(0) + U16(7) + "tex.bmp" + Material() + U16(3) + Vertices() + U16(1) + U16(a) + U16(b) + U16(c);
}

class BmfTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string Write(const Bytes& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to a reader. Each call overwrites the same file.
        std::ofstream(dir.file("m.bmf"), std::ios::binary) << bytes;
        return dir.file("m.bmf");
    }
    // Catches what the reader prints on stdout and keeps it in printed, where the caller can
    // compare it. GoogleTest allows one stdout capture at a time, so Read must not be called
    // inside another.
    BOOL Read(CBmfGraphic& model, const Bytes& bytes) {
        testing::internal::CaptureStdout();
        const BOOL ok = model.ReadFile(Write(bytes).c_str());
        printed = testing::internal::GetCapturedStdout();
        return ok;
    }
    std::string printed;
};

TEST_F(BmfTest, AFileOfOneMeshReadsItsMaterialVerticesAndTriangle) {
    CBmfGraphic model;
    ASSERT_TRUE(Read(model, OneTriangleFile()));
    ASSERT_EQ(model.m_pMeshes.size(), 1u);
    const BmfMesh& mesh = model.m_pMeshes[0];
    EXPECT_EQ(mesh.name, "tex.bmp");
    EXPECT_EQ(mesh.diffuse[0], 1.0f);
    EXPECT_EQ(mesh.ambient[0], 0.2f);
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.vertices[8 * 2 + 6], 1.0f);  // y of the third vertex
    EXPECT_EQ(mesh.triangles, (std::vector<uint16_t>{0, 1, 2}));

    // Mesh count 0 and a format other than 0 give empty models.
    CBmfGraphic none, other;
    EXPECT_TRUE(Read(none, U16(0) + U16(0)));
    EXPECT_TRUE(none.m_pMeshes.empty());
    // Format 1 ends the reading after the header: the text behind it is no mesh, yet the result is
    // TRUE and the format is kept.
    EXPECT_TRUE(Read(other, U16(3) + U16(1) + "whatever follows"));
    EXPECT_TRUE(other.m_pMeshes.empty());
    EXPECT_EQ(other.m_nFormat, 1);
}

TEST_F(BmfTest, DamagedFilesAreRefusedAndTheModelStaysEmpty) {
    const Bytes whole = OneTriangleFile();
    struct Case {
        const char* name;
        Bytes bytes;
        const char* line;
    };
    // Three vertices allow indices 0 to 2, so 3 is the smallest bad one. The cut at 80 falls
    // inside the first vertex, which spans bytes 63 to 95. In the case with too many meshes the
    // first mesh is complete and must still be dropped when the second is missing.
    const Case cases[] = {
        {"name length 0", U16(1) + U16(0) + U16(0) + Material(), "Invalid texture name length\n"},
        {"index = vertex count", OneTriangleFile(0, 1, 3), "Invalid triangle index\n"},
        {"cut in the vertices", whole.substr(0, 80), "Error reading BMF file\n"},
        {"cut in the triangles", whole.substr(0, whole.size() - 1), "Error reading BMF file\n"},
        {"more meshes than given", U16(2) + whole.substr(2), "Error reading BMF file\n"},
        {"no header", U16(1), "Error reading BMF file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBmfGraphic model;
        EXPECT_FALSE(Read(model, c.bytes));
        EXPECT_EQ(printed, c.line);
        EXPECT_TRUE(model.m_pMeshes.empty());
        EXPECT_EQ(model.m_nMeshCount, 0);
    }
    CBmfGraphic absent;
    testing::internal::CaptureStdout();
    // Called directly, since Read would first create the file it opens.
    EXPECT_FALSE(absent.ReadFile(dir.file("absent.bmf").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error opening BMF file\n");
}

TEST_F(BmfTest, TheStoredFormWithAndWithoutTheHeaderDropsTheNameOnReading) {
    CBmfGraphic model;
    ASSERT_TRUE(Read(model, OneTriangleFile()));
    // Differs from the file in two places: a 32-bit zero follows the mesh count where the file has
    // 16 bits, and the name's length appears twice, as a 16-bit number and as the one-byte prefix
    // of the string.
    const Bytes body = U16(1) + U32(0) + U16(7) + Bytes(1, char(7)) + "tex.bmp" + Material() + U16(3) + Vertices() +
                       U16(1) + U16(0) + U16(1) + U16(2);
    for (bool header : {true, false}) {
        SCOPED_TRACE(header);
        CArchive out;
        out.m_bVersionHeader = header;
        model.Serialize(out);
        const Bytes expected = (header ? U32(1) : Bytes()) + body;
        const Bytes written(out.GetBuffer().begin(), out.GetBuffer().end());
        EXPECT_EQ(written, expected);

        CArchive in(out.GetBuffer());
        // The bytes don't say whether a header is present, so the reading archive needs the same
        // setting as the writing one; otherwise the data would be taken four bytes off.
        in.m_bVersionHeader = header;
        CBmfGraphic back;
        back.Serialize(in);
        // The name comes back empty, but its bytes must still be consumed for the material and
        // vertices to be found.
        EXPECT_TRUE(in.IsAtEnd());
        ASSERT_EQ(back.m_pMeshes.size(), 1u);
        EXPECT_EQ(back.m_pMeshes[0].name, "");
        EXPECT_EQ(back.m_pMeshes[0].triangles, model.m_pMeshes[0].triangles);
        EXPECT_EQ(back.m_pMeshes[0].vertices, model.m_pMeshes[0].vertices);
        EXPECT_EQ(std::memcmp(back.m_pMeshes[0].specular, model.m_pMeshes[0].specular, 16), 0);
    }

    // A stored triangle index outside its mesh's vertices, and counts beyond the record.
    Bytes bad = U32(1) + body;
    // The record ends with the last index, low byte first, so this byte turns index 2 into 3,
    // equal to the vertex count.
    bad[bad.size() - 2] = 3;
    CArchive in(std::vector<uint8_t>(bad.begin(), bad.end()));
    CBmfGraphic back;
    EXPECT_THROW(back.Serialize(in), CArchiveException);
    // Sixteen bytes precede the 48-byte material, so 40 bytes of body end halfway through it.
    const Bytes cut = U32(1) + body.substr(0, 40);
    CArchive shortIn(std::vector<uint8_t>(cut.begin(), cut.end()));
    EXPECT_THROW(back.Serialize(shortIn), CArchiveException);
}

} // namespace
