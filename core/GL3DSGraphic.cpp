#include "core/GL3DSGraphic.h"

#include <cstdio>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGL3DSGraphic, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

const StringTableEntry kStrings[] = {
    {12154, "IDS_3DS_FILE_OPEN_ERROR", "3DS 文件的打开错误\n文件名："},
};
const StringTableRegistrar kStringsRegistrar(kStrings, sizeof(kStrings) / sizeof(kStrings[0]));

void IoFloats(CArchive& ar, float* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring()) ar << values[i];
        else ar >> values[i];
    }
}

} // namespace

CGL3DSGraphic::CGL3DSGraphic() { CGL3DSGraphic::Init(); }

CGL3DSGraphic::CGL3DSGraphic(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGL3DSGraphic::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
}

int CGL3DSGraphic::Init() {
    m_nVersion = kCurrentVersion;
    SetScale(0.001f, 0.001f, 0.001f);
    return 0;
}

void CGL3DSGraphic::SetScale(float x, float y, float z) {
    SetScaleX(x);
    SetScaleY(y);
    SetScaleZ(z);
}

int CGL3DSGraphic::LoadFile(const CString& path) {
    FILE* file = std::fopen(fw::ResolvePath(path).c_str(), "rb");
    if (!file) {
        UiMessageBox(LoadUiString(12154, "IDS_3DS_FILE_OPEN_ERROR") + ":" + path);
        return 1;
    }
    std::fclose(file);
    return 0;
}

void CGL3DSGraphic::Draw(DrawingView* /*view*/, int /*showAll*/, int /*solid*/) {
    // Drawn by the model-import work; a figure without a model draws nothing.
}

void CGL3DSGraphic::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    const bool header = doc ? doc->UsesCurrentMessageLayout() != 0 : ar.m_bVersionHeader;
    if (!header) return;
    if (ar.IsStoring()) {
        ar << int32_t(kCurrentVersion) << int32_t(m_vertices.size()) << int32_t(m_materials.size());
        for (Vertex& v : m_vertices) IoFloats(ar, &v.u, 8);
        for (Material& m : m_materials) {
            ar << m.name;
            IoFloats(ar, m.ambient, 4), IoFloats(ar, m.diffuse, 4), IoFloats(ar, m.specular, 4);
            ar << int32_t(m.twoSided) << int32_t(m.triangles.size());
            for (Triangle& t : m.triangles) {
                ar << t.index[0] << t.index[1] << t.index[2];
                IoFloats(ar, t.normal, 3);
            }
            ar << m.textureName;
        }
        return;
    }
    int32_t version = 0, vertexCount = 0, materialCount = 0;
    ar >> version >> vertexCount >> materialCount;
    if (vertexCount < 0 || materialCount < 0) CArchive::Throw(CArchiveException::badCount, "3DS model counts");
    ar.CheckCount(uint64_t(vertexCount), 32);
    m_vertices.assign(size_t(vertexCount), Vertex{});
    for (Vertex& v : m_vertices) IoFloats(ar, &v.u, 8);
    ar.CheckCount(uint64_t(materialCount), 1);
    m_materials.clear();
    m_materials.resize(size_t(materialCount));
    for (Material& m : m_materials) {
        ar >> m.name;
        IoFloats(ar, m.ambient, 4), IoFloats(ar, m.diffuse, 4), IoFloats(ar, m.specular, 4);
        int32_t twoSided = 0, triangleCount = 0;
        ar >> twoSided >> triangleCount;
        if (triangleCount < 0) CArchive::Throw(CArchiveException::badCount, "3DS triangle count");
        ar.CheckCount(uint64_t(triangleCount), 24);
        m.twoSided = twoSided;
        m.triangles.assign(size_t(triangleCount), Triangle{});
        m.indices.clear();
        for (Triangle& t : m.triangles) {
            ar >> t.index[0] >> t.index[1] >> t.index[2];
            IoFloats(ar, t.normal, 3);
            for (int32_t i : t.index) {
                if (i < 0 || i >= vertexCount) CArchive::Throw(CArchiveException::badIndex, "3DS vertex index");
                m.indices.push_back(i);
            }
        }
        ar >> m.textureName;
    }
    if (version == 2) {
        float scale[3] = {};
        IoFloats(ar, scale, 3);
        SetScale(scale[0], scale[1], scale[2]);
    }
    m_nVersion = kCurrentVersion;
}
