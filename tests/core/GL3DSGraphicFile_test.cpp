// Reading ".3ds" files: the chunk walk on real files, the model built from it (materials,
// triangles, centring, normal generation with its vertex splitting and its printed lines), and
// the refusal of damaged files with the parse-error message and an empty model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/LittleEndianBytes.h"
#include "common/ScratchDir.h"
#include "core/GL3DSGraphic.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "common/PathBeside.h"

namespace {

std::string FixturePath(const char* name) { return PathBeside(KORVEX_TEST_DATA_DIR, "/../fixtures/", name); }

// ---- Writing small .3ds files ----
using Bytes = std::string;
using le::U16;
using le::U32;
using le::F32;
// The stored length counts the 6 header bytes as well as the content: three colour bytes make a
// chunk of length 9. Nested chunks are built from the inside out, so each outer length already
// covers the inner headers.
Bytes Chunk(unsigned id, const Bytes& content) { return U16(id) + U32(uint32_t(6 + content.size())) + content; }
// A Bytes made from a C string leaves out its terminator, so the zero that ends a name in the file
// is added by hand.
Bytes Name(const char* s) { return Bytes(s) + '\0'; }

struct Face {
    unsigned a, b, c;
};

// A named object with one triangle mesh: points, faces and (when `material` is given) one group
// holding every face.
Bytes MeshObject(const char* name, const std::vector<std::array<float, 3>>& points, const std::vector<Face>& faces,
                 const char* material) {
    // Point and face lists both open with a 16-bit count, which the records follow without any
    // header of their own.
    Bytes p = U16(unsigned(points.size()));
    for (const auto& pt : points) p += F32(pt[0]) + F32(pt[1]) + F32(pt[2]);
    Bytes f = U16(unsigned(faces.size()));
    // A face record is four 16-bit words: three point indices and one more word. Leaving out the
    // fourth would shift each later face.
    for (const Face& face : faces) f += U16(face.a) + U16(face.b) + U16(face.c) + U16(7);
    Bytes mesh = Chunk(0x4110, p) + Chunk(0x4120, f);
    if (material) {
        // The group lists face numbers, not point numbers: for two faces it holds the material
        // name, the count 2, then 0 and 1.
        Bytes g = Name(material) + U16(unsigned(faces.size()));
        for (unsigned i = 0; i < faces.size(); ++i) g += U16(i);
        mesh += Chunk(0x4130, g);
    }
    // The object's name stands as bare bytes in front of the nested mesh chunk, so a reader has to
    // consume it before it can look for the next chunk header.
    return Chunk(0x4000, Name(name) + Chunk(0x4100, mesh));
}

// A material with byte colours (ambient, diffuse and specular all `rgb`), optionally two-sided.
Bytes MaterialChunk(const char* name, unsigned r, unsigned g, unsigned b, bool twoSided) {
    const Bytes colour = Chunk(0x0011, Bytes{char(r), char(g), char(b)});
    Bytes m = Chunk(0xA000, Name(name)) + Chunk(0xA010, colour) + Chunk(0xA020, colour) + Chunk(0xA030, colour);
    // The chunk has no content; its presence alone marks the material as two-sided.
    if (twoSided) m += Chunk(0xA081, "");
    return Chunk(0xAFFF, m);
}

Bytes File(const Bytes& editorContent) {
    return Chunk(0x4D4D, Chunk(0x0002, U32(3)) + Chunk(0x3D3D, editorContent) + Chunk(0xB000, U32(0)));
}

// An axis-aligned box 0..2000 x 0..1000 x 0..500 of 8 corners and 12 outward triangles.
Bytes BoxMesh(const char* material) {
    // Corners 0 to 3 lie at z = 0 and corners 4 to 7 above them in the same order, so corner i + 4
    // is straight above corner i.
    const std::vector<std::array<float, 3>> corners = {{0, 0, 0},       {2000, 0, 0},      {2000, 1000, 0},
                                                       {0, 1000, 0},    {0, 0, 500},       {2000, 0, 500},
                                                       {2000, 1000, 500}, {0, 1000, 500}};
    // Corners run counter-clockwise seen from outside. For {0, 3, 2} the edges (0, 1000, 0) and
    // (2000, 1000, 0) have a cross product along -z, which points out of the bottom.
    const std::vector<Face> faces = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                     {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    return MeshObject("Box", corners, faces, material);
}

// The order of the members matters: scope refers to ui, so it is declared after ui and destroyed
// before it.
class ThreeDsFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};

    // The temporary stream closes at the end of its statement, so the bytes are on disk before the
    // path is returned. A file of the same name is overwritten, which lets the loops below reuse
    // one name.
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    }
    // Loads the file; answers the result and keeps what was printed.
    int Load(CGL3DSGraphic& model, const std::string& path) {
        // Each load replaces the text in printed, so Printed speaks only of the latest load,
        // whichever model it was for.
        testing::internal::CaptureStdout();
        const int result = model.LoadFile(path.c_str());
        printed = testing::internal::GetCapturedStdout();
        return result;
    }
    bool Printed(const std::string& text) const { return printed.find(text) != std::string::npos; }
    // Counts the triangles the loader kept, so back faces added for two-sided materials are
    // included and dropped ones are not.
    size_t TriangleCount(const CGL3DSGraphic& model) const {
        size_t n = 0;
        for (const auto& m : model.GetMaterials()) n += m.triangles.size();
        return n;
    }
    std::string printed;
};

TEST_F(ThreeDsFileTest, TheTexturedCubeReadsItsMaterialTrianglesAndCentre) {
    CGL3DSGraphic model;
    ASSERT_EQ(Load(model, FixturePath("cube_with_diffuse_texture.3DS")), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_TRUE(Printed("Total number of vertices in model: 32\n\nGenerating normals...\n")) << printed;
    ASSERT_EQ(model.GetMaterials().size(), 1u);
    const auto& m = model.GetMaterials()[0];
    EXPECT_EQ(m.name, CString("01 - Default"));
    // Byte colours are divided by 256, not 255: 150 / 256 = 0.5859375 and 229 / 256 = 0.89453125.
    // Both are exact floats, so plain equality works.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.ambient[i], 0.5859375f);
        EXPECT_EQ(m.diffuse[i], 0.5859375f);
        EXPECT_EQ(m.specular[i], 0.89453125f);
    }
    EXPECT_EQ(m.ambient[3], 1.0f);
    EXPECT_EQ(m.diffuse[3], 1.0f);
    EXPECT_EQ(m.specular[3], 1.0f);
    EXPECT_EQ(m.triangles.size(), 12u);
    // Three indices for each of the 12 triangles.
    EXPECT_EQ(m.indices.size(), 36u);
    EXPECT_NEAR(model.GetCentre()[0], -25.0f, 1e-3);
    EXPECT_NEAR(model.GetCentre()[1], 57.618f, 1e-3);
    EXPECT_NEAR(model.GetCentre()[2], -5.54f, 1e-3);
    // The stored vertices are relative to the centre, so x must run evenly from -25 to 25 although
    // the centre itself is not at the origin.
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : model.GetVertices()) {
        lo = std::min(lo, v.x), hi = std::max(hi, v.x);
        EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4);
    }
    EXPECT_NEAR(lo, -25.0f, 1e-3);
    EXPECT_NEAR(hi, 25.0f, 1e-3);
    EXPECT_EQ(model.HasModel(), 1);
}

TEST_F(ThreeDsFileTest, ALargerModelAndAModelWithoutMaterialGroups) {
    CGL3DSGraphic model;
    ASSERT_EQ(Load(model, FixturePath("test1.3ds")), 0);
    EXPECT_EQ(model.GetMaterials().size(), 3u);
    EXPECT_TRUE(Printed("Total number of vertices in model: 288\n")) << printed;
    EXPECT_EQ(TriangleCount(model), 108u);
    EXPECT_TRUE(Printed("Total number of polygons: 108\n"));
    EXPECT_FALSE(Printed("WARNING"));

    // No material group: the warning, and no triangle kept.
    CGL3DSGraphic rotating;
    // Polygons without a material are a warning and not an error: the load still answers 0.
    ASSERT_EQ(Load(rotating, FixturePath("RotatingCube.3DS")), 0);
    EXPECT_EQ(TriangleCount(rotating), 0u);
    EXPECT_TRUE(Printed("\nWARNING: Can't assign a material to some of the polygons\n"
                        "         because VIEW3DS cannot read in the default material.\n"
                        "         Some (or all) of the model may be invisible.\n"
                        "         To fix this, name each material in 3D Studio.\n\n"))
        << printed;
}

TEST_F(ThreeDsFileTest, SharpEdgesSplitVerticesAndTwoSidedMaterialsDoubleTriangles) {
    CGL3DSGraphic box;
    ASSERT_EQ(Load(box, Write("box.3ds", File(MaterialChunk("Grey", 128, 128, 128, false) + BoxMesh("Grey")))), 0);
    // Three faces with different normals meet at each of the 8 corners, so each corner needs 3
    // vertices: 8 * 3 = 24, of which 16 are new.
    EXPECT_EQ(box.GetVertices().size(), 24u);
    EXPECT_TRUE(Printed("Generated 16 new vertex/normals for edge preservation.\n\nTotal number of vertices: 24\n"
                        "Total number of polygons: 12\n"))
        << printed;
    // Every corner copy takes the normal of one face; the model is centred on its corners' mean.
    for (const auto& v : box.GetVertices()) {
        // The absolute parts add up to exactly 1 only when the unit normal lies along an axis. A
        // normal averaged over three box faces would give about 1.73.
        const float n[3] = {std::fabs(v.nx), std::fabs(v.ny), std::fabs(v.nz)};
        EXPECT_EQ(n[0] + n[1] + n[2], 1.0f);
        EXPECT_EQ(std::fabs(v.x), 1000.0f);
        EXPECT_EQ(std::fabs(v.y), 500.0f);
        EXPECT_EQ(std::fabs(v.z), 250.0f);
    }
    // After the split, the indices have to point at the copy that carries their own face's normal;
    // a triangle left on another face's copy would differ here.
    for (const auto& t : box.GetMaterials()[0].triangles) {
        for (int32_t i : t.index) {
            const auto& v = box.GetVertices()[size_t(i)];
            EXPECT_EQ(v.nx, t.normal[0]);
            EXPECT_EQ(v.ny, t.normal[1]);
            EXPECT_EQ(v.nz, t.normal[2]);
        }
    }

    // Without edge preservation nothing is split.
    CGL3DSGraphic smooth;
    // Has to come before the load, because the splitting happens while the file is being loaded.
    smooth.SetEdgePreservation(0);
    ASSERT_EQ(Load(smooth, Write("box.3ds", File(MaterialChunk("Grey", 128, 128, 128, false) + BoxMesh("Grey")))), 0);
    EXPECT_EQ(smooth.GetVertices().size(), 8u);
    EXPECT_FALSE(Printed("Generated"));

    // A two-sided material: every triangle twice, the second with reversed winding and normal.
    CGL3DSGraphic twoSided;
    ASSERT_EQ(Load(twoSided, Write("two.3ds", File(MaterialChunk("Paper", 255, 0, 0, true) +
                                                 MeshObject("Sheet", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                                            {{0, 1, 2}}, "Paper")))),
              0);
    const auto& tri = twoSided.GetMaterials()[0].triangles;
    ASSERT_EQ(tri.size(), 2u);
    // The back triangle turns away from the front one: its corners are copies of the front's.
    const auto& verts = twoSided.GetVertices();
    // Reversed winding keeps corner 0 and swaps the other two, so back corners 0, 1, 2 match front
    // corners 0, 2, 1. The positions agree, but the indices must differ since one vertex cannot
    // hold two opposite normals.
    for (int k = 0; k < 3; ++k) {
        const auto& front = verts[size_t(tri[0].index[k == 0 ? 0 : 3 - k])];
        const auto& back = verts[size_t(tri[1].index[k])];
        EXPECT_NE(tri[1].index[k], tri[0].index[k == 0 ? 0 : 3 - k]);
        EXPECT_EQ(back.x, front.x);
        EXPECT_EQ(back.y, front.y);
        EXPECT_EQ(back.nz, -front.nz);
    }
    EXPECT_EQ(tri[0].normal[2], 1.0f);
    EXPECT_EQ(tri[1].normal[2], -1.0f);
    // A full byte gives 255 / 256, just under 1.
    EXPECT_EQ(twoSided.GetMaterials()[0].diffuse[0], 255.0f / 256.0f);
    EXPECT_TRUE(Printed("\nWARNING: This model contains double-sided polygons.\n"
                        "         The number of triangles in this model has now\n"))
        << printed;

    // A triangle of zero area is dropped; faces of a group naming no material are not drawn.
    CGL3DSGraphic flat;
    // Points 0, 1 and 2 lie on one line, so the first face has no area and only {0, 1, 3} stays.
    // The group naming "Missing" adds no triangle, but the load still succeeds.
    ASSERT_EQ(Load(flat, Write("flat.3ds", File(MaterialChunk("A", 1, 2, 3, false) +
                                              MeshObject("Line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}},
                                                         {{0, 1, 2}, {0, 1, 3}}, "A") +
                                              MeshObject("Other", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
                                                         "Missing")))),
              0);
    EXPECT_EQ(TriangleCount(flat), 1u);
    EXPECT_TRUE(Printed("Parse Error: Can't find material Missing\n"));
}

TEST_F(ThreeDsFileTest, NamesAreCutAtTheirLimits) {
    // Object names read at most 16 bytes, the last one read becoming the terminator.
    const Bytes longName = Chunk(0xAFFF, Chunk(0xA000, Name("ABCDEFGHIJKLMNO")));  // 15 + terminator fits
    CGL3DSGraphic model;
    // A file holding a material and no mesh is accepted.
    ASSERT_EQ(Load(model, Write("names.3ds", File(longName))), 0);
    ASSERT_EQ(model.GetMaterials().size(), 1u);
    EXPECT_EQ(model.GetMaterials()[0].name, CString("ABCDEFGHIJKLMNO"));
    // 16 letters: the 16th is cut off and the reading goes on right after it.
    const Bytes cut = Chunk(0xAFFF, Chunk(0xA000, Bytes("ABCDEFGHIJKLMNOP")));
    CGL3DSGraphic cutModel;
    // The name here has no terminator and fills its chunk exactly: 16 bytes are read, and the last
    // of them, P, gives way to the terminator.
    ASSERT_EQ(Load(cutModel, Write("cut.3ds", File(cut))), 0);
    EXPECT_EQ(cutModel.GetMaterials()[0].name, CString("ABCDEFGHIJKLMNO"));
}

TEST_F(ThreeDsFileTest, DamagedFilesAreRefusedWithTheParseMessageAndNoModel) {
    const std::string parseError = "3DS 文件的解析数据错误\n文件名：:";
    const Bytes grey = MaterialChunk("Grey", 128, 128, 128, false);
    struct Case {
        const char* name;
        Bytes bytes;
        const char* line;
    };
    // Built by hand because MeshObject numbers its groups correctly: here the only face is number
    // 0, and the group asks for face 1.
    Bytes badGroup = Chunk(0x4110, U16(3) + F32(0) + F32(0) + F32(0) + F32(1) + F32(0) + F32(0) + F32(0) + F32(1) +
                                       F32(0)) +
                     Chunk(0x4120, U16(1) + U16(0) + U16(1) + U16(2) + U16(0)) + Chunk(0x4130, Name("Grey") + U16(1) + U16(1));
    // Each case breaks one rule: lengths 0 and 3 are below the 6-byte header, index 3 is past
    // three points, and 0x8000 is negative as a signed 16-bit count. The cut at 100 falls right
    // after the mesh header: 22 bytes up to the editor content, 62 of material, 6 of object
    // header, 4 of name, 6 of mesh header.
    const std::vector<Case> cases = {
        {"not3ds", Chunk(0x3D3D, ""), "Not 3ds data\n"},
        {"zerolength", Chunk(0x4D4D, Chunk(0x3D3D, U16(0x1234) + U32(0) + U32(0))), "Error reading chunk length\n"},
        {"shortmain", U16(0x4D4D) + U32(3), "Error reading chunk length\n"},
        {"faceindex", File(grey + MeshObject("M", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}, "Grey")),
         "Face index beyond the point list\n"},
        {"groupindex", File(grey + Chunk(0x4000, Name("M") + Chunk(0x4100, badGroup))),
         "Material group index beyond the face list\n"},
        {"negativecount", File(Chunk(0x4000, Name("M") + Chunk(0x4100, Chunk(0x4110, U16(0x8000))))),
         "Error allocating mem\n"},
        {"truncated", File(grey + BoxMesh("Grey")).substr(0, 100), "Error reading file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps the boxes of earlier cases, so the count is taken before the load to show
        // that exactly one was added.
        const size_t boxes = ui.MessageBoxes().size();
        CGL3DSGraphic model;
        const std::string path = Write(std::string(c.name) + ".3ds", c.bytes);
        EXPECT_EQ(Load(model, path), 1);
        EXPECT_TRUE(Printed(c.line)) << printed;
        ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(ui.MessageBoxes().back().text, CString((parseError + path).c_str()));
        EXPECT_EQ(model.HasModel(), 0);
        EXPECT_TRUE(model.GetVertices().empty());
    }

    // The empty file of the test models, and a file that does not open.
    CGL3DSGraphic empty;
    EXPECT_EQ(Load(empty, FixturePath("empty.3ds")), 1);
    EXPECT_EQ(ui.MessageBoxes().back().text, CString((parseError + FixturePath("empty.3ds")).c_str()));
    // The same model object is used again after a refusal, and a file that cannot be opened gets a
    // different message from one that cannot be parsed.
    EXPECT_EQ(Load(empty, dir.file("absent.3ds")), 1);
    EXPECT_EQ(ui.MessageBoxes().back().text, CString(("3DS 文件的打开错误\n文件名：:" + dir.file("absent.3ds")).c_str()));
}

TEST_F(ThreeDsFileTest, EveryCutAndEveryFlippedByteOfARealFileReadsOrIsRefused) {
    std::ifstream in(FixturePath("cube_with_diffuse_texture.3DS"), std::ios::binary);
    const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Pins the fixture: if it failed to open, whole would be empty and both loops would pass
    // without a single load.
    ASSERT_EQ(whole.size(), 1423u);
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        CGL3DSGraphic model;
        const int result = Load(model, Write("cut.3ds", whole.substr(0, cut)));
        // A cut file may still load, but then it must stay small: 64 is twice the 32 vertices of
        // the whole cube.
        EXPECT_TRUE(result == 1 || model.GetVertices().size() <= 64) << cut;
    }
    for (size_t at = 0; at < whole.size(); at += 5) {
        Bytes damaged = whole;
        // XOR with a nonzero value changes the byte whatever it held, so no round loads the file
        // unaltered.
        damaged[at] = char(damaged[at] ^ 0xA5);
        CGL3DSGraphic model;
        const int result = Load(model, Write("flip.3ds", damaged));
        if (result == 0) {
            // A load that succeeds must leave indices that can be used. The cast turns a negative
            // index into a huge one, so one comparison covers both ends of the range.
            for (const auto& m : model.GetMaterials())
                for (int32_t i : m.indices) ASSERT_LT(size_t(i), model.GetVertices().size()) << at;
        }
    }
}

TEST_F(ThreeDsFileTest, ChooseAndLoadFileAcceptsTheExtensionInAnyCaseOnly) {
    CGL3DSGraphic model;
    ui.AnswerFile(CString(FixturePath("cube_with_diffuse_texture.3DS").c_str()));
    testing::internal::CaptureStdout();
    // Answers 1 for success, the reverse of LoadFile, where 0 means success.
    EXPECT_EQ(model.ChooseAndLoadFile(), 1);
    testing::internal::GetCapturedStdout();
    const FileDialogRequest& request = ui.FileRequests().back();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.fileName, CString("*.3ds"));
    EXPECT_EQ(request.filter, CString("data files (*.3ds)|*.3ds|All Files (*.*)|*.*||"));
    EXPECT_EQ(model.HasModel(), 1);

    CGL3DSGraphic other;
    // No such file exists in the directory, yet the message is about the name and not about
    // opening: the extension is checked first.
    ui.AnswerFile(CString(dir.file("model.obj").c_str()));
    EXPECT_EQ(other.ChooseAndLoadFile(), 0);
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("Invalid file name."));
    // nullopt stands for a cancelled dialog, which also answers 0.
    ui.AnswerFile(std::nullopt);
    EXPECT_EQ(other.ChooseAndLoadFile(), 0);
    EXPECT_EQ(other.HasModel(), 0);
}

} // namespace
