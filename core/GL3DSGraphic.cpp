/*
 * Creates, draws and stores an element whose figure is a triangle model. The vertex array and the
 * material list are the shared state: LoadFile or a loading Serialize fills them, Draw and a
 * storing Serialize read them. Each material also has a flat index array made from its triangles;
 * it is not stored, so it has to be rebuilt whenever the triangles change and before the next
 * Draw. An element without vertices or materials is valid and draws nothing.
 */
#include "core/GL3DSGraphic.h"

#include <GL/gl.h>

#include <cctype>

#include "core/CommonParameters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "gfx/ElementStateFlags.h"

// This schema number belongs to the class record and is separate from kCurrentVersion, which
// Serialize writes as the first value of the model part.
KX_IMPLEMENT_SERIAL(CGL3DSGraphic, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {

void IoFloats(CArchive& ar, float* values, int count) {
    // The archive's direction decides between writing and reading, so one call serves both. Called
    // with the address of a vertex's u and a count of 8, it treats the whole Vertex as eight
    // consecutive floats.
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring()) ar << values[i];
        else ar >> values[i];
    }
}

// Importing a ".3ds" file places the graphic at the first view's point and asks for the file; the
// element joins the model whether a file was read or not.
const AddDeviceOperation kAdd3dsGraphic(33019, [](const AddDevicePlacement& p) -> CGLElement* {
    auto* graphic = new CGL3DSGraphic(p.x, p.y, p.z, p.name, p.number, p.document);
    graphic->ChooseAndLoadFile();
    return graphic;
});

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
    // A model coordinate of 1500 is thus drawn as 1.5 layout units until other scales are set.
    SetScale(0.001f, 0.001f, 0.001f);
    return 0;
}

void CGL3DSGraphic::SetScale(float x, float y, float z) {
    SetScaleX(x);
    SetScaleY(y);
    SetScaleZ(z);
}

void CGL3DSGraphic::BuildParameterList(CPtrList* list) {
    // The base class has to fill the list first, as the calls below take entries out of it.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    RemoveSizeParameters(list);
}

BOOL CGL3DSGraphic::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    return CGLElement::UpdateStep(dt, logFlag, source) ? 1 : 0;
}

int CGL3DSGraphic::ChooseAndLoadFile() {
    FileDialogRequest request;
    request.open = true;
    request.fileName = "*.3ds";
    request.defaultExt = "3ds";
    request.filter = "data files (*.3ds)|*.3ds|All Files (*.*)|*.*||";
    request.overwritePrompt = true;
    if (!GetUiHost().PickFile(request)) return 0;
    std::string ext = fw::GetPathExtension(request.path).str();
    // The dialog also offers all files, so the extension is tested again: "CAR.3DS" gives ".3DS",
    // then "3DS", then "3ds".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    // The cast keeps tolower defined for bytes above 127, which are negative where char is signed.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != "3ds") {
        UiMessageBox("Invalid file name.");
        return 0;
    }
    // LoadFile answers 0 for success, the reverse of this method.
    return LoadFile(request.path) == 0 ? 1 : 0;
}

void CGL3DSGraphic::DrawWithNumber(DrawingView* view, int showAll, int solid, int number) {
    SetElementNumberOnly(number);
    Draw(view, showAll, solid);
}

void CGL3DSGraphic::Draw(DrawingView* /*view*/, int /*showAll*/, int solid) {
    // Returning before anything is pushed keeps the GL stacks balanced.
    if (m_materials.empty() || m_vertices.empty()) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // GL applies the last call to the vertices first: they are scaled, turned about z, y and x,
    // and then moved to the position.
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
    // In selection mode a hit on the model reports this number; DrawWithNumber has put the
    // carrier's number here beforehand.
    glLoadName(GLuint(GetElementNumber()));

    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    // Scaling by 0.001 makes the transformed normals 1000 times too long for the lighting; this
    // brings them back to length 1.
    glEnable(GL_NORMALIZE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The format names exactly the field order of Vertex, and stride 0 means tightly packed
    // records of 32 bytes. Reordering or adding fields there would break drawing.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, m_vertices.data());

    CGLElement* parent = GetParent();
    for (Material& m : m_materials) {
        const bool tinted = IsSelected() ||
                            (parent && (parent->IsSelected() || parent->GetHighlightCode() != 0));
        if (tinted) {
            glEnable(GL_COLOR_MATERIAL);
            (parent ? parent : this)->ApplySelectionColor();
        } else {
            if (parent && (parent->GetFlags() & int(kElementStateTransparent))) {
                const float alpha = parent->GetAlpha();
                m.ambient[3] = m.diffuse[3] = m.specular[3] = alpha;
            }
            glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
        }
        if (m.indices.empty()) continue;
        glDrawElements(solid ? GL_TRIANGLES : GL_LINE_LOOP, GLsizei(m.indices.size()), GL_UNSIGNED_INT,
                       m.indices.data());
    }

    glPopClientAttrib();
    glShadeModel(GL_FLAT);
    glDisable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_CULL_FACE);
    // The matrix is popped while the modelview stack is still the current one; glPopAttrib then
    // brings back the caller's matrix mode.
    glPopMatrix();
    glPopAttrib();
}

void CGL3DSGraphic::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    const bool header = doc ? doc->UsesCurrentMessageLayout() != 0 : ar.m_bVersionHeader;
    // Without the header the record ends after the element part, in storing as in loading, so both
    // directions must come to the same decision.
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
    // The signs are tested before the casts to size_t, where -1 would become a huge count.
    if (vertexCount < 0 || materialCount < 0) CArchive::Throw(CArchiveException::badCount, "3DS model counts");
    // A stored vertex takes 32 bytes, 8 floats of 4. The count is checked before memory is taken
    // for it.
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
        // 24 bytes are three indices and three normal components of 4 bytes each.
        ar.CheckCount(uint64_t(triangleCount), 24);
        m.twoSided = twoSided;
        m.triangles.assign(size_t(triangleCount), Triangle{});
        for (Triangle& t : m.triangles) {
            ar >> t.index[0] >> t.index[1] >> t.index[2];
            IoFloats(ar, t.normal, 3);
            // glDrawElements reads the vertex array without a bounds check, so every index is
            // tested here, once.
            for (int32_t i : t.index)
                if (i < 0 || i >= vertexCount) CArchive::Throw(CArchiveException::badIndex, "3DS vertex index");
        }
        ar >> m.textureName;
    }
    BuildIndexArrays();
    // Only a version 2 record has the scales at this place; for the others nothing more is read.
    if (version == 2) {
        float scale[3] = {};
        IoFloats(ar, scale, 3);
        SetScale(scale[0], scale[1], scale[2]);
    }
    m_nVersion = kCurrentVersion;
}
