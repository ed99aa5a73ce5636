/*
 * Draws a sphere whose radius is the element's length, and offers that radius, the scales and the
 * main colour for editing, as parameters and as stored defaults. The geometry version links
 * loading and drawing: Serialize takes it from the file, and DrawBody lifts spheres of the oldest
 * geometry by it. New spheres start at version 3 and are drawn centred.
 */
#include "view/GLSphere.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLSphere, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
// Spheres of geometry versions below this one stood on their origin.
constexpr int kFirstCentredGeometry = 2;
// Equals the default radius: a sphere of radius 0.3 lifted by 0.3 spans 0 to 0.6 above its origin
// before scaling.
constexpr float kOldSphereLift = 0.3f;
constexpr int kSlices = 24, kStacks = 10;
} // namespace

CGLSphere::CGLSphere() { CGLSphere::Init(); }

int CGLSphere::Init() {
    m_fLength = 0.3f;
    SetColor1(0.5f, 0.0f, 0.5f);
    SetColor2(0.5f, 0.8f, 0.5f);
    m_nSphereVersion = 3;
    m_nGeometryVersion = 3;
    // Comes last so that stored defaults can replace the values set above.
    LoadDefaultsUnlessCtrl();
    return 0;
}

void CGLSphere::Serialize(CArchive& ar) {
    const unsigned schema = ar.IsLoading() ? ar.GetObjectSchema() : 0u;
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The first int must stay above 2 while two are written, since the reader takes the second
        // only then. An old sphere saved again writes 3, 1 and so keeps its lift.
        ar << int32_t(m_nSphereVersion) << int32_t(m_nGeometryVersion);
        return;
    }
    // Schema 1 has no ints after the base record; reading on would eat into the next data. The
    // geometry version stays as it was.
    if (schema == 1) return;
    int32_t version = 0;
    ar >> version;
    m_nGeometryVersion = version;
    // A first int of 1 or 2 is itself the geometry version: 1 gives a lifted sphere, 2 a centred
    // one. With 3, 1 in the file the second int wins and the sphere is lifted.
    if (version > 2) {
        ar >> version;
        m_nGeometryVersion = version;
    }
}

void CGLSphere::BuildParameterList(CPtrList* list) {
    using S = CGLSphere;
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddFloatParameter(list, "Radius", &S::GetLength, &S::SetLength);
    AddFloatParameter(list, "Scale", &S::GetUniformScale, &S::SetUniformScale);
}

void CGLSphere::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLSphere;
    AddCommonParameters(list);
    // "Dimention" is removed here and inserted anew below, so that the group holds the length
    // alone. Both steps use this same spelling.
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Power", "Form"})
        RemoveParameter(list, name);
    AddLengthParameter(InsertGroupParameter(list, "Dimention", "")->GetMembers(), "Length", &S::GetLength,
                       &S::SetLength);
    AddScaleGroupParameter(list);
}

void CGLSphere::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CGLSphere;
    ProfileSyncFloat(t, "Length", this, &S::GetLength, &S::SetLength);
    // The defaults hold one scale per axis, unlike the single uniform "Scale" of the parameter
    // list.
    ProfileSyncFloat(t, "XScale", this, &S::GetScaleX, &S::SetScaleX);
    ProfileSyncFloat(t, "YScale", this, &S::GetScaleY, &S::SetScaleY);
    ProfileSyncFloat(t, "ZScale", this, &S::GetScaleZ, &S::SetScaleZ);
    ProfileSyncColor1(t, this);
}

void CGLSphere::DrawBody(DrawingView* /*view*/, int solid) {
    if (m_nGeometryVersion < kFirstCentredGeometry) glTranslatef(0.0f, kOldSphereLift, 0.0f);
    // A quadric made on first use, kept for the program's lifetime.
    static GLUquadric* quadric = gluNewQuadric();
    // The quadric is shared by all spheres, so the style is set on each draw; otherwise a
    // wireframe sphere would leave its style to the next solid one.
    gluQuadricDrawStyle(quadric, solid ? GLU_FILL : GLU_LINE);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluSphere(quadric, double(m_fLength), kSlices, kStacks);
}

CGLElement* CGLSphere::CreateInstance() {
    UiMessageBox("Create() not implemented!", MB_OK);
    return nullptr;
}

void CGLSphere::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kSpherePopup); }

int CGLSphere::EditProperties() {
    return OpenElementSheet(this, "Sphere Parameters", kTypeText, [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11800, "IDS_RADIUS", &m_fLength, 1, 0);
        // The rows labelled Y and Z edit the scales along the model's z and y axes.
        b.SetDimension2(291, "IDS_SCALE_X", &m_fScaleX, 0, 0);
        b.SetDimension3(292, "IDS_SCALE_Y", &m_fScaleZ, 0, 0);
        b.SetDimension4(293, "IDS_SCALE_Z", &m_fScaleY, 0, 0);
        b.SetFormCheck4(295, "IDS_COORDINATE_CHANGE", GetAxesVisibleVariable());
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

float CGLSphere::GetDimensionForKind(int kind, int which) {
    float bound = 0.0f;
    // When the helper gives no bound for this kind and index, the base class answers.
    if (ShapeResizeBound(kind, which, {1, 4, 5, 6}, 0.1f, 10.0f, bound)) return bound;
    return CGLElement::GetDimensionForKind(kind, which);
}
