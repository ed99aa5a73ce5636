// Reading a ".3ds" file into a CGL3DSGraphic: the chunk walk into a parse model, the element's
// model built from it, and the normal generation with edge preservation.
//
// The file is read whole and walked with a cursor that never reads past its end. Every chunk is
// a 16-bit identifier and a 32-bit length that counts its 6 header bytes; a chunk the reader does
// not handle is skipped by its length. Lengths below 6, counts below 0 and indices outside their
// lists fail the read, so that no file can stall the walk or point outside the model.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GL3DSGraphic.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {

const StringTableEntry kStrings[] = {
    {12154, "IDS_3DS_FILE_OPEN_ERROR", "3DS 文件的打开错误\n文件名："},
    {12155, "IDS_3DS_FILE_SEEK_ERROR", "3DS 文件的打开错误 \n文件名："},
    {12156, "IDS_3DS_FILE_SIZE_ERROR", "3DS 文件的尺寸错误 \n文件名："},
    {12157, "IDS_3DS_FILE_PARSE_ERROR", "3DS 文件的解析数据错误\n文件名："},
};
// The count is computed from the array, so an entry added to the table is registered without
// another change.
const StringTableRegistrar kStringsRegistrar(kStrings, sizeof(kStrings) / sizeof(kStrings[0]));

// The identifiers nest: kMain holds kEditor, which holds kMaterial and kNamedObject chunks; a
// named object holds kTriangleMesh, and that the lists of points, faces and groups. Each reading
// method below looks for the identifiers of its own level and has the others skipped.
enum : uint16_t {
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kNamedObject = 0x4000,
    kTriangleMesh = 0x4100,
    kPointList = 0x4110,
    kFaceList = 0x4120,
    kMaterialGroup = 0x4130,
    kTextureVertices = 0x4140,
    kLocalAxes = 0x4160,
    kMaterial = 0xAFFF,
    kMaterialName = 0xA000,
    kAmbient = 0xA010,
    kDiffuse = 0xA020,
    kSpecular = 0xA030,
    kTwoSided = 0xA081,
    kTextureMap = 0xA200,
    kMapFileName = 0xA300,
    kColorFloat = 0x0010,
    kColorBytes = 0x0011,
};

// The parse stops: its line was printed.
struct ParseFailure {};

// The exception leaves however many nested chunk readers are active at once and is caught in
// LoadFile, which shows the message box. Callers can rely on it not returning.
[[noreturn]] void Fail(const char* line) {
    std::printf("%s\n", line);
    throw ParseFailure{};
}

} // namespace

// Holds the file's content as read, with 16-bit indices that count within one mesh. It is a local
// of LoadFile, so a failed parse does not touch the element; BuildModel turns it into the common
// vertex array.
struct CGL3DSGraphic::ParsedModel {
    // The flags are read to keep the cursor in step; BuildModel takes the three corners alone.
    struct Face {
        uint16_t a = 0, b = 0, c = 0, flags = 0;
    };
    // The faces are indices into the mesh's face list. A face that no group lists gives no
    // triangle in the model.
    struct Group {
        CString material;
        std::vector<uint16_t> faces;
    };
    // BuildModel does not use the name and the axes. hasMaterial tells that at least one group was
    // read, and LoadFile warns about meshes without one.
    struct Mesh {
        CString name;
        std::vector<std::array<float, 3>> points;
        std::vector<Face> faces;
        std::vector<Group> groups;
        std::vector<std::array<float, 2>> textureVertices;
        float axes[12] = {};
        bool hasMaterial = false;
    };
    struct Material {
        CString name;
        float ambient[3] = {}, diffuse[3] = {}, specular[3] = {};
        int twoSided = 0;
        CString textureName;
    };
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    bool twoSidedSeen = false;
};

namespace {

// Walks the bytes with one cursor that all nesting levels share. A method that reads a chunk
// leaves the cursor behind what it consumed, and the enclosing loop goes on from there. The bytes
// and the model are held by reference and have to outlive the reader.
class ChunkReader {
public:
    using Model = CGL3DSGraphic::ParsedModel;

    ChunkReader(const std::vector<uint8_t>& bytes, Model& model) : m_bytes(bytes), m_model(model) {}

    void ReadFile() {
        const size_t start = m_pos;
        const uint16_t id = U16();
        const uint32_t length = U32();
        if (id != kMain) Fail("Not 3ds data");
        CheckLength(length);
        // The length includes the header, so a chunk at byte 100 with length 30 has its content
        // from 106 and ends at 130. An end behind the file's last byte is not tested here; the
        // next Read past the data fails.
        ReadChunks(start + length, [this](uint16_t sub, size_t end) {
            if (sub != kEditor) return false;
            ReadEditor(end);
            return true;
        });
    }

private:
    // Reads sub-chunk headers at the cursor until it reaches `end`; `handle` (identifier, the
    // chunk's end) answers whether it read the chunk, otherwise the chunk is skipped.
    template <class Handle>
    void ReadChunks(size_t end, Handle handle) {
        while (m_pos < end) {
            const size_t start = m_pos;
            const uint16_t id = U16();
            const uint32_t length = U32();
            CheckLength(length);
            // After a handler that answers true the cursor is not corrected, so such a handler
            // must have consumed its chunk's content. A skipped chunk is left by its length, which
            // may put the cursor behind the data; Read allows for that.
            if (!handle(id, start + length)) m_pos = start + length;
        }
    }

    void ReadEditor(size_t end) {
        ReadChunks(end, [this](uint16_t id, size_t chunkEnd) {
            if (id == kNamedObject) {
                // The name stands in front of the sub-chunks, so it has to be read before their
                // headers are looked for.
                const CString name = Name(16);
                ReadChunks(chunkEnd, [&](uint16_t sub, size_t meshEnd) {
                    if (sub != kTriangleMesh) return false;
                    ReadMesh(name, meshEnd);
                    return true;
                });
                return true;
            }
            if (id == kMaterial) {
                // The entry is added first and then addressed by its index, which stays valid even
                // if the vector moves its contents.
                m_model.materials.emplace_back();
                ReadMaterial(m_model.materials.size() - 1, chunkEnd);
                return true;
            }
            return false;
        });
    }

    void ReadMesh(const CString& name, size_t end) {
        m_model.meshes.emplace_back();
        const size_t index = m_model.meshes.size() - 1;
        m_model.meshes[index].name = name;
        ReadChunks(end, [this, index](uint16_t id, size_t) {
            Model::Mesh& mesh = m_model.meshes[index];
            switch (id) {
            case kPointList:
                mesh.points.resize(Count());
                // A braced list is evaluated from left to right, so the three reads take x, y and
                // z in file order; function arguments would not guarantee that. The comma
                // operators of the face list give the same order.
                for (auto& p : mesh.points) p = {F32(), F32(), F32()};
                return true;
            case kFaceList:
                mesh.faces.resize(Count());
                for (auto& f : mesh.faces) f.a = U16(), f.b = U16(), f.c = U16(), f.flags = U16();
                return true;
            case kMaterialGroup: {
                Model::Group group;
                group.material = Name(50);
                // The count follows the material name directly and is read before the indices,
                // which CheckIndices compares with the face list later.
                group.faces.resize(Count());
                for (uint16_t& f : group.faces) f = U16();
                mesh.groups.push_back(std::move(group));
                mesh.hasMaterial = true;
                return true;
            }
            case kTextureVertices:
                // This count need not equal the number of points; BuildModel copes with a shorter
                // list.
                mesh.textureVertices.resize(Count());
                for (auto& t : mesh.textureVertices) t = {F32(), F32()};
                return true;
            case kLocalAxes:
                for (float& f : mesh.axes) f = F32();
                return true;
            default: return false;
            }
        });
    }

    void ReadMaterial(size_t index, size_t end) {
        ReadChunks(end, [this, index](uint16_t id, size_t chunkEnd) {
            Model::Material& material = m_model.materials[index];
            switch (id) {
            case kMaterialName: material.name = Name(16); return true;
            case kAmbient: ReadColour(material.ambient, chunkEnd); return true;
            case kDiffuse: ReadColour(material.diffuse, chunkEnd); return true;
            case kSpecular: ReadColour(material.specular, chunkEnd); return true;
            case kTwoSided:
                // The presence of the chunk is the whole information, so nothing is read after its
                // header.
                material.twoSided = 1;
                m_model.twoSidedSeen = true;
                return true;
            case kTextureMap:
                ReadChunks(chunkEnd, [&](uint16_t sub, size_t) {
                    if (sub != kMapFileName) return false;
                    material.textureName = Name(16);
                    return true;
                });
                return true;
            default: return false;
            }
        });
    }

    // Fills three floats from whichever colour form the chunk holds; if it holds several, the last
    // one wins, and if none, the zeros stay.
    void ReadColour(float* rgb, size_t end) {
        ReadChunks(end, [&](uint16_t id, size_t) {
            if (id == kColorFloat) {
                for (int i = 0; i < 3; ++i) rgb[i] = F32();
                return true;
            }
            if (id == kColorBytes) {
                // Dividing by 256 maps 128 to 0.5 and 255 to about 0.996, so a byte colour does
                // not quite reach 1.
                for (int i = 0; i < 3; ++i) rgb[i] = float(U8()) / 256.0f;
                return true;
            }
            return false;
        });
    }

    static void CheckLength(uint32_t length) {
        // A length of 0 would set the cursor back to the chunk's own start and repeat it
        // endlessly; from 6 on, each skipped chunk moves it forward.
        if (length < 6) Fail("Error reading chunk length");
    }

    void Read(void* out, size_t n) {
        // The first test protects the unsigned subtraction: with 100 bytes and the cursor at 130,
        // the difference would wrap to a huge number and the read would pass. The cursor moves
        // only after a successful copy.
        if (m_pos > m_bytes.size() || m_bytes.size() - m_pos < n) Fail("Error reading file");
        std::memcpy(out, m_bytes.data() + m_pos, n);
        m_pos += n;
    }
    uint8_t U8() {
        uint8_t v;
        Read(&v, 1);
        return v;
    }
    uint16_t U16() {
        uint8_t b[2];
        Read(b, 2);
        // The low byte comes first whatever the host's byte order: 0x10, 0x41 gives 0x4110,
        // kPointList.
        return uint16_t(b[0] | b[1] << 8);
    }
    uint32_t U32() {
        uint8_t b[4];
        Read(b, 4);
        // Each byte is widened before the shift, since a byte above 127 moved up 24 places would
        // not fit a signed int.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    float F32() {
        const uint32_t bits = U32();
        float f;
        // Copying the bits keeps the stored value exactly and avoids reading an integer through a
        // float pointer.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A 16-bit count, read as signed: a negative count cannot be allocated.
    size_t Count() {
        // 0xFFFF is read as -1 and fails, so 32767 is the largest list.
        const auto n = int16_t(U16());
        if (n < 0) Fail("Error allocating mem");
        return size_t(n);
    }
    // A zero-terminated name of at most `limit` bytes; the last byte read becomes the terminator.
    CString Name(size_t limit) {
        std::string bytes;
        // With limit 16, a text of 15 characters and its zero is kept whole. Sixteen bytes without
        // a zero give the first 15 characters, with the cursor 16 bytes further on.
        for (size_t i = 0; i < limit; ++i) {
            const char c = char(U8());
            if (c == 0) break;
            bytes.push_back(c);
            if (i + 1 == limit) bytes.pop_back();
        }
        return CString(bytes.c_str());
    }

    const std::vector<uint8_t>& m_bytes;
    Model& m_model;
    size_t m_pos = 0;
};

// Face indices inside the mesh's points and group indices inside its faces.
void CheckIndices(const CGL3DSGraphic::ParsedModel& model) {
    // Run after the whole file is read, because a group may come before the face list it refers
    // to. BuildModel uses the indices without testing them again, so it depends on this check.
    for (const auto& mesh : model.meshes) {
        for (const auto& f : mesh.faces)
            if (f.a >= mesh.points.size() || f.b >= mesh.points.size() || f.c >= mesh.points.size())
                Fail("Face index beyond the point list");
        for (const auto& group : mesh.groups)
            for (uint16_t f : group.faces)
                if (f >= mesh.faces.size()) Fail("Material group index beyond the face list");
    }
}

using Vec3 = std::array<float, 3>;

Vec3 PositionOf(const CGL3DSGraphic::Vertex& v) { return {v.x, v.y, v.z}; }
Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float Length(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The unit vector of (B - A) x (C - B); false when the cross product has length 0 (or none).
bool FaceNormal(const std::vector<CGL3DSGraphic::Vertex>& vertices, const int32_t* index, float* normal) {
    const Vec3 a = PositionOf(vertices[size_t(index[0])]), b = PositionOf(vertices[size_t(index[1])]),
               c = PositionOf(vertices[size_t(index[2])]);
    // For A (0,0,0), B (1,0,0) and C (0,1,0) the edges are (1,0,0) and (-1,1,0), and the result is
    // (0,0,1): corners running counterclockwise face the viewer. On false the normal is left as it
    // was.
    const Vec3 u = Sub(b, a), v = Sub(c, b);
    const Vec3 n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = Length(n);
    // A corner at infinity gives no direction either.
    if (length == 0.0f || !std::isfinite(length)) return false;
    for (int i = 0; i < 3; ++i) normal[i] = n[i] / length;
    return true;
}

} // namespace

// Reads and checks everything into a local model first. Each return of 1 comes before BuildModel,
// so the element's earlier vertices and materials are still in place after a failure.
int CGL3DSGraphic::LoadFile(const CString& path) {
    bool defaultMaterialUsed = false;
    FILE* file = std::fopen(fw::ResolvePath(path).c_str(), "rb");
    if (!file) {
        UiMessageBox(LoadUiString(12154, "IDS_3DS_FILE_OPEN_ERROR") + ":" + path);
        return 1;
    }
    if (std::fseek(file, 0, SEEK_END) != 0) {
        UiMessageBox(LoadUiString(12155, "IDS_3DS_FILE_SEEK_ERROR") + ":" + path);
        std::fclose(file);
        return 1;
    }
    // The position after seeking to the end is the file's size; -1 means it could not be found.
    const long size = std::ftell(file);
    if (size < 0) {
        std::printf("Error sizing %s\n", path.c_str());
        UiMessageBox(LoadUiString(12156, "IDS_3DS_FILE_SIZE_ERROR") + ":" + path);
        std::fclose(file);
        return 1;
    }
    std::rewind(file);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty vector may have no storage to hand to fread, so the read is left out for an empty
    // file, which then fails at the first header.
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    // After a short read the walk must stop at the bytes that arrived and not take the zeros
    // behind them for data.
    bytes.resize(got);
    std::fclose(file);

    ParsedModel parsed;
    try {
        // Lists in the parse can exhaust memory, so the walk stands in the same try block as the
        // index check and ends in the same message box.
        ChunkReader(bytes, parsed).ReadFile();
        CheckIndices(parsed);
    } catch (const ParseFailure&) {
        UiMessageBox(LoadUiString(12157, "IDS_3DS_FILE_PARSE_ERROR") + ":" + path);
        return 1;
    } catch (const std::bad_alloc&) {
        std::printf("Error allocating mem\n");
        UiMessageBox(LoadUiString(12157, "IDS_3DS_FILE_PARSE_ERROR") + ":" + path);
        return 1;
    }
    for (const auto& mesh : parsed.meshes)
        if (!mesh.hasMaterial) defaultMaterialUsed = true;
    BuildModel(parsed);

    if (defaultMaterialUsed) {
        std::printf("\nWARNING: Can't assign a material to some of the polygons\n"
                    "         because VIEW3DS cannot read in the default material.\n"
                    "         Some (or all) of the model may be invisible.\n"
                    "         To fix this, name each material in 3D Studio.\n");
    }
    if (parsed.twoSidedSeen) {
        std::printf("\nWARNING: This model contains double-sided polygons.\n"
                    "         The number of triangles in this model has now\n"
                    "         DOUBLED. If at all possible, re-do the model in\n"
                    "         3D Studio without double-sided materials.\n"
                    "         Also, use a normal threshold of at least 90.\n");
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0;
}

void CGL3DSGraphic::BuildModel(const ParsedModel& parsed) {
    m_vertices.clear();
    m_materials.clear();
    // The materials come first because the groups below look them up by name.
    for (const auto& p : parsed.materials) {
        Material m;
        m.name = p.name;
        for (int i = 0; i < 3; ++i) m.ambient[i] = p.ambient[i], m.diffuse[i] = p.diffuse[i], m.specular[i] = p.specular[i];
        // The file gives three components; the fourth is alpha, and 1 is opaque.
        m.ambient[3] = m.diffuse[3] = m.specular[3] = 1.0f;
        m.textureName = p.textureName;
        m.twoSided = p.twoSided;
        m_materials.push_back(std::move(m));
    }
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (const auto& mesh : parsed.meshes) {
        // Turns indices within a mesh into indices of the common array: if the meshes before it
        // have 8 points together, corner 2 becomes 10.
        const auto offset = int32_t(m_vertices.size());
        for (size_t i = 0; i < mesh.points.size(); ++i) {
            Vertex v;
            // A point without a texture vertex keeps u and v at 0.
            if (!mesh.textureVertices.empty() && i < mesh.textureVertices.size())
                v.u = mesh.textureVertices[i][0], v.v = mesh.textureVertices[i][1];
            v.x = mesh.points[i][0], v.y = mesh.points[i][1], v.z = mesh.points[i][2];
            sum[0] += v.x, sum[1] += v.y, sum[2] += v.z;
            m_vertices.push_back(v);
        }
        for (const auto& group : mesh.groups) {
            // If several materials have the same name, the first one takes the triangles.
            auto material = std::find_if(m_materials.begin(), m_materials.end(),
                                         [&](const Material& m) { return m.name == group.material; });
            if (material == m_materials.end()) {
                std::printf("Parse Error: Can't find material %s\n", group.material.c_str());
                // Just this group is left out; its points stay in the vertex array and count
                // towards the centre.
                continue;
            }
            for (uint16_t f : group.faces) {
                const auto& face = mesh.faces[f];
                Triangle t;
                t.index[0] = offset + face.a, t.index[1] = offset + face.b, t.index[2] = offset + face.c;
                // A triangle whose corners lie on one line has no direction, and dividing by its
                // zero length would spoil the vertex normals, so it is dropped.
                if (!FaceNormal(m_vertices, t.index, t.normal)) continue;
                material->triangles.push_back(t);
                if (material->twoSided) {
                    Triangle back;
                    // Exchanging the last two corners reverses the winding: (0, 1, 2) becomes (0,
                    // 2, 1), whose normal points the other way.
                    back.index[0] = t.index[0], back.index[1] = t.index[2], back.index[2] = t.index[1];
                    FaceNormal(m_vertices, back.index, back.normal);
                    material->triangles.push_back(back);
                }
            }
        }
    }
    // For the moment this is the sum of the positions. GenerateNormals divides it by the vertex
    // count and shifts the vertices, so it should run once for each model built; a second run
    // would divide and shift again.
    m_fCentre[0] = sum[0], m_fCentre[1] = sum[1], m_fCentre[2] = sum[2];

    const int readCount = int(m_vertices.size());
    std::printf("Total number of vertices in model: %d\n\nGenerating normals...\n", readCount);
    const int added = GenerateNormals();
    // Has to follow GenerateNormals, which redirects triangle corners to copied vertices. Indices
    // gathered earlier would still name the old ones.
    BuildIndexArrays();
    if (m_bEdgePreservation) std::printf("Generated %d new vertex/normals for edge preservation.\n", added);
    size_t polygons = 0;
    for (const Material& m : m_materials) polygons += m.triangles.size();
    std::printf("\nTotal number of vertices: %d\nTotal number of polygons: %d\n", int(m_vertices.size()),
                int(polygons));
}

void CGL3DSGraphic::BuildIndexArrays() {
    // Rebuilds the arrays from nothing, so it can be repeated after any change of the triangles;
    // Serialize uses it after loading too.
    for (Material& m : m_materials) {
        m.indices.clear();
        m.indices.reserve(m.triangles.size() * 3);
        for (const Triangle& t : m.triangles) m.indices.insert(m.indices.end(), t.index, t.index + 3);
    }
}

int CGL3DSGraphic::GenerateNormals() {
    // Copies are appended behind this count, which later gives both the divisor of the centre and
    // the number of vertices added.
    const size_t readCount = m_vertices.size();
    // Each vertex's triangles; the list's front is its last element, as triangles are put in
    // front of the list.
    std::vector<std::vector<Triangle*>> adjacency(readCount);
    // The lists point into the materials' triangle vectors, so those must not grow or shrink until
    // the method is done. Changing a triangle's indices in place does no harm.
    for (Material& m : m_materials)
        for (Triangle& t : m.triangles)
            for (int32_t index : t.index) adjacency[size_t(index)].push_back(&t);

    std::vector<Triangle*> kept;
    // The size is read anew on each pass, so copies appended on the way get their normals too and
    // may be split again. This ends because each copy receives fewer triangles than the vertex it
    // came from.
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        float normal[3] = {0.0f, 0.0f, 0.0f}, weightSum = 0.0f;
        // The list is moved out because adding a copy can relocate the adjacency vector while the
        // list is being walked.
        std::vector<Triangle*> list = std::move(adjacency[i]);
        adjacency[i].clear();
        if (list.empty()) {
            m_vertices[i].nx = m_vertices[i].ny = m_vertices[i].nz = 0.0f;
            continue;
        }
        // The reference is the triangle entered last, the first one the reversed walk meets.
        const Triangle* reference = list.back();
        size_t split = 0;  // the copy of vertex i that takes the triangles turned away, once made
        kept.clear();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            Triangle* t = *it;
            // Both normals have length 1, so this is the cosine of the angle between them. With
            // the initial threshold 0, triangles 90 degrees or more apart are separated: at a cube
            // corner with one triangle per face, two move to a copy and one of them on to a second
            // copy, so the corner ends as three vertices with a normal each.
            const float dot = reference->normal[0] * t->normal[0] + reference->normal[1] * t->normal[1] +
                              reference->normal[2] * t->normal[2];
            // The reference itself always stays, so that every copy made takes fewer triangles.
            if (!m_bEdgePreservation || t == reference || dot > m_fSmoothingThreshold) {
                // The triangle's angle term at vertex i from its three edge lengths.
                int corner = 0;
                while (corner < 2 && size_t(t->index[corner]) != i) ++corner;
                // p is the corner at vertex i; q and r are the next two in the triangle's order,
                // wrapping round after index 2.
                const Vec3 p = PositionOf(m_vertices[size_t(t->index[corner])]);
                const Vec3 q = PositionOf(m_vertices[size_t(t->index[(corner + 1) % 3])]);
                const Vec3 r = PositionOf(m_vertices[size_t(t->index[(corner + 2) % 3])]);
                const float a = Length(Sub(q, p)), b = Length(Sub(r, p)), c = Length(Sub(r, q));
                float cosine = (c * c - a * a - b * b) / (2.0f * a * b);
                // Rounding can push the quotient slightly beyond 1 or -1, where acos gives no
                // number; one such weight would spoil the whole sum.
                cosine = std::clamp(cosine, -1.0f, 1.0f);
                const float w = std::acos(cosine);
                for (int k = 0; k < 3; ++k) normal[k] += w * t->normal[k];
                weightSum += w;
                kept.push_back(t);
                continue;
            }
            // 0 can mean "none yet" because a copy is appended behind at least one vertex and so
            // has index 1 or more. All triangles turned away from vertex i share this one copy.
            if (!split) {
                Vertex copy = m_vertices[i];
                m_vertices.push_back(copy);
                // The adjacency grows together with the vertices, so the outer loop finds a list
                // for the copy when it gets there.
                adjacency.emplace_back();
                split = m_vertices.size() - 1;
            }
            adjacency[split].push_back(t);
            // Only the corner at vertex i is redirected. The triangle's other two corners and
            // their lists stay valid, since those lists hold pointers to the triangle itself.
            for (int32_t& index : t->index)
                if (size_t(index) == i) index = int32_t(split);
        }
        // The kept triangles stay in the list in their order.
        adjacency[i].assign(kept.rbegin(), kept.rend());
        Vertex& v = m_vertices[i];
        // When nothing was weighted the normal stays zero and is not divided.
        if (weightSum != 0.0f) {
            for (float& n : normal) n /= weightSum;
            const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            // Normals in opposite directions can cancel out; a zero sum is kept, as it cannot be
            // brought to length 1.
            if (length != 0.0f)
                for (float& n : normal) n /= length;
        }
        v.nx = normal[0], v.ny = normal[1], v.nz = normal[2];
    }
    if (readCount) {
        // The sum was taken over the vertices as read, so copies are not counted in the divisor:
        // an x sum of 12 over 4 vertices gives 3, and a vertex at 5 moves to 2.
        for (float& c : m_fCentre) c /= float(readCount);
        // Copies are shifted as well, so they stay exactly on the vertices they were split from
        // and no gap opens along an edge.
        for (Vertex& v : m_vertices) v.x -= m_fCentre[0], v.y -= m_fCentre[1], v.z -= m_fCentre[2];
    }
    return int(m_vertices.size() - readCount);
}
