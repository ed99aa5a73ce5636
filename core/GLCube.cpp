/*
 * Stores and draws a resizable block as a box or a wedge, with an optional bitmap on one face of
 * the box. The bitmap comes either from a file through LoadTexture or from the archive through
 * Serialize, and both paths finish in BuildColorMaps because DrawTextureFace needs palette maps
 * that match the current bitmap. ReleaseTexture drops bitmap and maps together, so one set never
 * outlives the other. Whether the bitmap is shown is a separate flag, so loading one does not by
 * itself make it visible.
 */
#include "core/GLCube.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/Dib.h"

KX_IMPLEMENT_SERIAL(CGLCube, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// Model files up to this version hold no cube part and one scale for all three axes.
constexpr int kLastFileWithoutCubePart = 17;
// The bounds of the mouse resize of length, width and height.
constexpr float kMinimumSize = 0.05f, kMaximumSize = 100.0f;
} // namespace

CGLCube::CGLCube() { CGLCube::Init(); }

CGLCube::CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
                 float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document) {
    // Init reads this flag, so it has to be set before the call.
    m_bLoadDefaults = 0;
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

CGLCube::CGLCube(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
                 float width, float red, float green, float blue, CGLElement* carrier, CKorvexDoc* document,
                 int loadDefaults) {
    m_bLoadDefaults = loadDefaults;
    // Size and colour go in ahead of Init so that they act as fallbacks: a value found in the
    // stored defaults replaces them, otherwise they remain. Position, name and number follow Init
    // and therefore win over anything it loads.
    SetLength(length);
    SetHeight(height);
    SetWidth(width);
    SetColor1(red, green, blue);
    CGLCube::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetBarcode(barcode);
    SetElementNumberOnly(number);
    SetParent(carrier);
    SetDocument(document);
}

CGLCube::~CGLCube() { ReleaseTexture(); }

int CGLCube::Init() {
    m_nCubeVersion = 3;
    SetColor2(0.5f, 0.8f, 0.5f);
    m_strTextureName = "texture";
    ReleaseTexture();
    m_bTexture = 0;
    m_strBmpFilePath.Empty();
    // Loading comes last because the lines above clear the texture, its path and its flag, and
    // would wipe out whatever the defaults had just supplied.
    if (m_bLoadDefaults) LoadDefaultsUnlessCtrl();
    return 0;
}

// ---- Texture -------------------------------------------------------------------------------------

void CGLCube::ReleaseTexture() {
    m_pTexture.reset();
    m_pRedMap.reset();
    m_pGreenMap.reset();
    m_pBlueMap.reset();
}

void CGLCube::BuildColorMaps() {
    m_pRedMap.reset();
    m_pGreenMap.reset();
    m_pBlueMap.reset();
    // Only a palette bitmap of 8 bits per pixel gets maps. In the other cases all three pointers
    // stay null, which DrawTextureFace takes as the sign to upload the pixels as RGB.
    if (!m_pTexture || m_pTexture->GetBitCount() != 8 || !m_pTexture->m_pPalette) return;
    // GL is handed 256 entries per map whatever the palette size, hence the fixed length.
    // make_unique zero-fills the arrays, and the loop below relies on that when it copies fewer.
    m_pRedMap = std::make_unique<float[]>(256);
    m_pGreenMap = std::make_unique<float[]>(256);
    m_pBlueMap = std::make_unique<float[]>(256);
    // Entries past the bitmap's palette stay black.
    const int colours = m_pTexture->GetColorCount() > 0 && m_pTexture->GetColorCount() <= 256 ? m_pTexture->GetColorCount() : 256;
    // With 16 palette colours, entries 0 to 15 are filled and 16 to 255 remain 0; a reported count
    // of 0 or above 256 is treated as 256. A red byte of 51 becomes 51 / 255 = 0.2.
    for (int i = 0; i < colours; ++i) {
        const RGBQUAD& q = m_pTexture->m_pPalette[i];
        m_pRedMap[i] = float(q.rgbRed) / 255.0f;
        m_pGreenMap[i] = float(q.rgbGreen) / 255.0f;
        m_pBlueMap[i] = float(q.rgbBlue) / 255.0f;
    }
}

// The old texture goes before the new file is tried, so a failed load leaves the cube without one.
// The stored path and the draw flag are not touched here; callers set them separately.
bool CGLCube::LoadTexture(const CString& path) {
    ReleaseTexture();
    // A name without a folder lies in the model's folder.
    auto dib = std::make_unique<CDib>(ModelFilePath(m_pDocument, path).c_str());
    if (dib->IsEmpty()) return false;
    m_pTexture = std::move(dib);
    BuildColorMaps();
    return true;
}

void CGLCube::OnParametersLoaded() {
    ReleaseTexture();
    if (!m_strBmpFilePath.IsEmpty()) LoadTexture(m_strBmpFilePath);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLCube::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nCubeVersion);
        // A version below 3 ends the part after the number, and the reading branch stops at the
        // same place. Both sides must keep the same fields in the same order.
        if (m_nCubeVersion < 3) return;
        ar << m_strTextureName << int32_t(m_bTexture);
        ar.WriteObject(m_pTexture.get());
        return;
    }
    // The document's file version decides when there is one: 17 means no cube part, 18 means one
    // follows. Without a document the archive's header flag decides instead.
    auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    const bool hasPart = doc ? doc->GetFileVersion() > kLastFileWithoutCubePart : ar.m_bVersionHeader;
    if (!hasPart) {
        // Older files kept one scale for every axis.
        SetScaleX(GetUniformScale());
        SetScaleY(GetUniformScale());
        SetScaleZ(GetUniformScale());
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version < 3) return;
    int32_t drawTexture = 0;
    ar >> m_strTextureName >> drawTexture;
    m_bTexture = drawTexture;
    // The unique_ptr owns the object from here on, so a bitmap that turns out empty is deleted on
    // return. The cube then ends up with no texture, as it does when none was stored.
    std::unique_ptr<CDib> texture(ar.ReadObjectOf<CDib>());
    ReleaseTexture();
    if (texture && !texture->IsEmpty()) {
        m_pTexture = std::move(texture);
        BuildColorMaps();
    }
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLCube::BuildParameterList(CPtrList* list) {
    // The base call fills the list first; the removals after it need those entries to be present.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddFloatParameter(list, "Scale", &CGLCube::GetUniformScale, &CGLCube::SetUniformScale);
}

void CGLCube::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Color2", "Color3", "Speed", "BarCode", "Power"}) RemoveParameter(list, name);
    AddScaleGroupParameter(list);
}

// ---- Defaults ------------------------------------------------------------------------------------

void CGLCube::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCube;
    // Each key is given both a getter and a setter, so this one list describes a value for saving
    // as well as for loading. A new default needs a single entry here.
    ProfileSyncString(t, "BmpFilePath", this, &C::GetTextureFile, &C::SetTextureFile);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncFloat(t, "XScale", this, &C::GetScaleX, &C::SetScaleX);
    ProfileSyncFloat(t, "YScale", this, &C::GetScaleY, &C::SetScaleY);
    ProfileSyncFloat(t, "ZScale", this, &C::GetScaleZ, &C::SetScaleZ);
    ProfileSyncColor1(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &C::GetForm, &C::SetForm);
    ProfileSyncBool(t, "Texture", this, &C::GetDrawTexture, &C::SetDrawTexture, GetDrawTexture() ? TRUE : FALSE);
}

void CGLCube::SyncDefaultParameters(int write) {
    CShapeElement::SyncDefaultParameters(write);
    // Saving must not disturb the texture in use, so only a load goes on. A path to a file that
    // does not exist also leaves the current texture alone, because LoadTexture, which releases
    // first, is then not reached.
    if (write) return;
    // A texture file named by the defaults is loaded when it can be opened.
    if (!m_strBmpFilePath.IsEmpty() && fw::FileExists(ModelFilePath(m_pDocument, m_strBmpFilePath)))
        LoadTexture(m_strBmpFilePath);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLCube::DrawBody(DrawingView* /*view*/, int solid) {
    const float length = GetLength(), height = GetHeight(), width = GetWidth();
    // A form other than 0 or 1 draws no body. The texture belongs to the box alone and needs both
    // a loaded bitmap and the flag; this test is also what lets DrawTextureFace dereference the
    // bitmap unchecked.
    if (GetForm() == 0) {
        DrawCornerBox(length, height, width, solid);
        if (m_pTexture && m_bTexture) DrawTextureFace();
    } else if (GetForm() == 1) {
        DrawWedge(double(length), double(height), double(width), solid);
    }
}

void CGLCube::DrawTextureFace() {
    const CDib& dib = *m_pTexture;
    GLenum format = GL_RGB;
    if (dib.m_pPalette && m_pRedMap) {
        // The maps and the mapping switch must be in place before the upload, since GL converts
        // the pixels during glTexImage2D. A pixel with index 5 takes its red from entry 5 of the
        // red map, and green and blue likewise.
        glPixelMapfv(GL_PIXEL_MAP_I_TO_R, 256, m_pRedMap.get());
        glPixelMapfv(GL_PIXEL_MAP_I_TO_G, 256, m_pGreenMap.get());
        glPixelMapfv(GL_PIXEL_MAP_I_TO_B, 256, m_pBlueMap.get());
        glPixelTransferi(GL_MAP_COLOR, GL_TRUE);
        format = GL_COLOR_INDEX;
    } else {
        glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, 3, dib.GetWidth(), dib.GetHeight(), 0, format, GL_UNSIGNED_BYTE, dib.m_pBits);
    // Colour mapping stays on for nothing else: later pixel transfers (read-back, bitmaps) see none.
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    const float length = GetLength(), height = GetHeight();
    // Moves the textured face just beyond the box's own face so the two do not fight for the same
    // depth: a width of 2 puts it at 2.002. The shift is not undone here, so it also affects
    // whatever is drawn next under this matrix.
    glTranslatef(0.0f, 0.0f, GetWidth() * 1.001f);
    glBegin(GL_POLYGON);
    glNormal3f(-1.0f, 0.0f, 0.0f);
    // Texture coordinates run from 0 to 1 along both edges, so the whole bitmap is stretched once
    // over length by height, with its first stored row along the bottom edge.
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(length, 0.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(length, height, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, height, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

// ---- Creation, menu and resize bounds ------------------------------------------------------------

CGLElement* CGLCube::CreateInstance() {
    // One count serves as both the name's number and the element number, keeping the two in step.
    // The new cube copies size and body colour only; form, scale and texture are not carried over,
    // and it starts with neither carrier nor document.
    const int count = NextElementInstanceCount();
    return new CGLCube(0.0f, 0.0f, 0.0f, FormatInstanceName(kNamePrefix, count), "barcode001", count, GetLength(),
                       GetHeight(), GetWidth(), GetColor1Red(), GetColor1Green(), GetColor1Blue(), nullptr, nullptr);
}

void CGLCube::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kCubePopup); }

float CGLCube::GetDimensionForKind(int kind, int which) {
    float bound = 0.0f;
    // The helper returns true when it has filled in the bound for one of the three size kinds; any
    // other request goes to the base class.
    if (ShapeResizeBound(kind, which, {1, 2, 3}, kMinimumSize, kMaximumSize, bound)) return bound;
    return CGLElement::GetDimensionForKind(kind, which);
}

float CGLCube::GetDimensionForKind2(int op, int kind, float value) {
    // Op 0 reads a size and op 1 sets it, with kind 1 for length, 2 for width and 3 for height.
    // For example op 1, kind 2, value 4 sets the width and returns 4. The value is not limited
    // here; the bounds come from GetDimensionForKind.
    if (op == 0) {
        if (kind == 1) return GetLength();
        if (kind == 2) return GetWidth();
        if (kind == 3) return GetHeight();
    } else if (op == 1) {
        if (kind == 1) return SetLength(value), value;
        if (kind == 2) return SetWidth(value), value;
        if (kind == 3) return SetHeight(value), value;
    }
    return CGLElement::GetDimensionForKind2(op, kind, value);
}
