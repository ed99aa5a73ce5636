#include "core/GLCube.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLCube, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// Model files up to this version hold no cube part and one scale for all three axes.
constexpr int kLastFileWithoutCubePart = 17;
}  // namespace

CGLCube::CGLCube() { CGLCube::Init(); }

CGLCube::CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
                 float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document) {
    CGLCube::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetBarcode(barcode);
    SetElementNumberOnly(number);
    SetLength(length);
    SetHeight(height);
    SetWidth(width);
    SetColor1(red, green, blue);
    SetParent(carrier);
    SetDocument(document);
}

int CGLCube::Init() {
    m_nCubeVersion = 3;
    SetColor2(0.5f, 0.8f, 0.5f);
    m_strTextureName = "texture";
    m_bTexture = 0;
    m_strBmpFilePath.Empty();
    return 0;
}

void CGLCube::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nCubeVersion);
        if (m_nCubeVersion < 3) return;
        ar << m_strTextureName << int32_t(m_bTexture);
        // No bitmap is kept in memory here: the texture is stored as no object.
        ar.WriteObject(nullptr);
        return;
    }
    auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    const bool hasPart = doc ? doc->GetFileVersion() > kLastFileWithoutCubePart : ar.m_bVersionHeader;
    if (!hasPart) {
        // Older files kept one scale for every axis.
        SetScaleY(GetScaleX());
        SetScaleZ(GetScaleX());
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version < 3) return;
    int32_t drawTexture = 0;
    ar >> m_strTextureName >> drawTexture;
    m_bTexture = drawTexture;
    delete ar.ReadObject(nullptr);
}

void CGLCube::Draw(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(GetX(), GetY(), GetZ());
    glRotatef(GetXRotation(), 1.0f, 0.0f, 0.0f);
    glRotatef(GetYRotation(), 0.0f, 1.0f, 0.0f);
    glRotatef(GetZRotation(), 0.0f, 0.0f, 1.0f);
    int drawChildren = 1, drawBody = 1;
    GetElementDrawMode(view, &drawChildren, &drawBody);
    if (drawBody) {
        glLoadName(GLuint(GetElementNumber()));
        glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        if (GetForm() == 0) DrawCornerBox(double(GetLength()), double(GetHeight()), double(GetWidth()), solid);
        else if (GetForm() == 1) DrawWedge(double(GetLength()), double(GetHeight()), double(GetWidth()), solid);
    }
    glPopMatrix();
}
