#include "view/GLCamera.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/LocalMatrixCalculator.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/DrawingView.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "view/KorvexView.h"

KX_IMPLEMENT_SERIAL(CGLCamera, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

const StringTableEntry kCameraStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11587, "IDS_COLOR2", "颜色2"},
    {11588, "IDS_COLOR3", "颜色3"},
    {295, "IDS_COORDINATE_CHANGE", "坐标轴的显示"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kCameraStringsRegistrar(kCameraStrings, sizeof(kCameraStrings) / sizeof(kCameraStrings[0]));

// Command 32902: a camera on the current element.
const AddDeviceImmediateCommand kAddCamera(32902, [](CKorvexDoc& doc) {
    if (CGLElement* element = doc.GetCurrentElement()) doc.AddCameraToElement(element);
});

}  // namespace

CGLCamera::CGLCamera() { CGLCamera::Init(); }

CGLCamera::CGLCamera(float x, float y, float z, const CString& name, int number, CKorvexDoc* document,
                     CGLElement* parent) {
    CGLCamera::Init();
    PlaceNewCamera(this, x, y, z, name, number, document, parent);
}

CGLCamera::~CGLCamera() {
    if (m_pParent && !(m_pDocument && m_pDocument->IsClosing())) m_pParent->RemoveReference(this);
    m_pParent = nullptr;
}

int CGLCamera::Init() {
    SetColor1(0.4f, 0.4f, 0.9f);
    SetColor2(0.9f, 0.9f, 0.4f);
    SetColor3(0.5f, 0.8f, 0.2f);
    m_fLength = 0.1f;
    m_fWidth = 0.3f;
    m_fHeight = 0.2f;
    m_nCameraVersion = 1;
    m_pTarget = nullptr;
    m_bViewVolume = 0;
    m_bLineOfSight = 0;
    m_fSightLength = kDefaultSightLength;
    return 0;
}

void CGLCamera::RemoveReference(CGLElement* element) {
    CGLElement::RemoveReference(element);
    if (m_pTarget == element) m_pTarget = nullptr;
}

void CGLCamera::SetViewVolumeShown(int shown) {
    m_bViewVolume = shown;
    if (shown) m_nFlags |= FLAG_OVERLAY;
    else m_nFlags &= ~FLAG_OVERLAY;
}

// ---- The record ------------------------------------------------------------------------------------

void CGLCamera::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nCameraVersion);
        ar.WriteObject(m_pTarget);
        ar << m_strTargetName << int32_t(m_bViewVolume) << int32_t(m_bLineOfSight);
    } else {
        int32_t version = 0, volume = 0, sight = 0;
        ar >> version;
        m_pTarget = ar.ReadObjectOf<CGLElement>();
        ar >> m_strTargetName >> volume >> sight;
        m_bViewVolume = volume;
        m_bLineOfSight = sight;
        // The carrier's record does not name its attached child: a read camera mounts itself on its
        // carrier again and rejoins the document's camera list, so that it is drawn and can be
        // looked through as before.
        if (m_pParent && !IsDrawable() && !m_pParent->GetAttachedChild()) m_pParent->AttachChild(this);
        if (m_pDocument) m_pDocument->StoreCamera(this);
    }
    SetViewVolumeShown(m_bViewVolume);
}

void CGLCamera::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
}

// ---- Holding and aiming --------------------------------------------------------------------------------

int CGLCamera::HoldElement(CGLElement* element) {
    if (m_pLoad) return 0;
    m_pLoad = element;
    m_pTarget = element;
    if (element) {
        element->SetParent(this);
        element->SetDrawable(0);
        element->SetHighlighted(1);
    }
    return 1;
}

void CGLCamera::ComputeAim(const float eye[3], const float target[3], double& yaw, double& pitch, float& length) {
    const double dx = double(target[0]) - eye[0], dy = double(target[1]) - eye[1], dz = double(target[2]) - eye[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    yaw = std::atan2(dx, dz) * kRadToDeg - 90.0;
    pitch = d > 0.0 ? std::asin(dy / d) * kRadToDeg : 0.0;
    length = float(d);
}

void CGLCamera::GetEyeTargetUp(float* eyeX, float* eyeY, float* eyeZ, float* targetX, float* targetY,
                               float* targetZ, float* upX, float* upY, float* upZ, float* distance) {
    *distance = m_fSightLength;
    if (m_pTarget) {
        *eyeX = m_fEye[0], *eyeY = m_fEye[1], *eyeZ = m_fEye[2];
        *targetX = m_fTargetPoint[0], *targetY = m_fTargetPoint[1], *targetZ = m_fTargetPoint[2];
        *upX = m_fUpPoint[0] - m_fEye[0], *upY = m_fUpPoint[1] - m_fEye[1], *upZ = m_fUpPoint[2] - m_fEye[2];
        return;
    }
    CVect3f eye(0.0f, 0.0f, 0.0f), target(m_fSightLength, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    PointToWorld(eye);
    PointToWorld(target);
    PointToWorld(up);
    *eyeX = float(eye.x), *eyeY = float(eye.y), *eyeZ = float(eye.z);
    *targetX = float(target.x), *targetY = float(target.y), *targetZ = float(target.z);
    *upX = float(up.x - eye.x), *upY = float(up.y - eye.y), *upZ = float(up.z - eye.z);
}

// ---- Drawing ---------------------------------------------------------------------------------------

float CGLCamera::CarrierScale() {
    // A camera without carrier keeps its own size.
    return m_pParent ? m_pParent->GetUniformScale() : 1.0f;
}

void CGLCamera::PlaceInFrame() {
    if (!IsDrawable()) glTranslatef(0.0f, (CarrierScale() - 1.0f) * m_fPositionY, 0.0f);
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
}

void CGLCamera::AimAtTarget(DrawingView* view, bool keep) {
    if (!m_pTarget || !view) return;
    CLocalMatrixCalculator frame;
    frame.Capture(view->GetCameraMatrices());
    float eye[3], up[3], target[3];
    frame.LocalToWorldF(0.0, 0.0, 0.0, eye[0], eye[1], eye[2]);
    frame.LocalToWorldF(0.0, 1.0, 0.0, up[0], up[1], up[2]);
    m_pTarget->GetPosition(&target[0], &target[1], &target[2]);
    ComputeAim(eye, target, m_dYaw, m_dPitch, m_fSightLength);
    if (keep) {
        for (int i = 0; i < 3; ++i) m_fEye[i] = eye[i], m_fTargetPoint[i] = target[i], m_fUpPoint[i] = up[i];
    }
    glLoadMatrixd(view->GetCameraMatrices().m_dModelview);
    glTranslatef(eye[0], eye[1], eye[2]);
    glRotated(m_dYaw, 0.0, 1.0, 0.0);
    glRotated(m_dPitch, 0.0, 0.0, 1.0);
}

void CGLCamera::Draw(DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    PlaceInFrame();
    int drawChildren = 0, drawBody = 0;
    GetElementDrawMode(view, &drawChildren, &drawBody);
    if (drawBody) {
        if (m_pLoad) m_pLoad->Draw(view, showAll, solid);
        AimAtTarget(view, true);
        const float s = CarrierScale();
        glScalef(s, s, s);
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(0.5f, 0.8f, 0.5f);
        ApplySelectionColor();
        const float rx = m_fRotationX, ry = m_fRotationY, rz = m_fRotationZ;
        if (m_pTarget) m_fRotationX = 0.0f, m_fRotationY = float(m_dYaw), m_fRotationZ = float(m_dPitch);
        if (AreAxesVisible() && !IsGrouped()) DrawElementAxes(this, view, solid);
        if (m_bLineOfSight && view) {
            AxisLabelFrame frame;
            frame.scale[0] = m_fScaleX, frame.scale[1] = m_fScaleY, frame.scale[2] = m_fScaleZ;
            frame.rotation[0] = m_fRotationX, frame.rotation[1] = m_fRotationY, frame.rotation[2] = m_fRotationZ;
            frame.azimuth = view->GetAzimuth();
            frame.elevation = view->GetElevation();
            DrawLabelledAxisArrows(m_fSightLength, 0.02f, frame, view->GetFontCache(), TRUE, "視線", FALSE, "", FALSE,
                                   "", solid);
        }
        m_fRotationX = rx, m_fRotationY = ry, m_fRotationZ = rz;
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
        SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        ApplySelectionColor();
        glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
        ::DrawCylinder(double(m_fWidth) * 0.25, m_fLength, 24, solid);
    }
    glPopMatrix();
}

void CGLCamera::DrawOverlay(DrawingView* view, int /*showAll*/, int solid) {
    auto* korvexView = dynamic_cast<CKorvexView*>(view);
    if (korvexView && korvexView->m_bCameraElementView && korvexView->m_pCameraElement == this) return;
    glPushMatrix();
    PlaceInFrame();
    GetElementDrawMode(view, nullptr, nullptr);
    AimAtTarget(view, false);
    const float s = CarrierScale();
    glScalef(s, s, s);
    glLoadName(GLuint(GetElementNumber()));
    glColor4f(GetColor3Red(), GetColor3Green(), GetColor3Blue(), 0.4f);
    ApplySelectionColor();
    if (m_bViewVolume && korvexView) {
        double fovy = 45.0, zNear = 1.0, zFar = 10.0, aspect = 1.0;
        korvexView->GetProjectionParameters(m_fSightLength, fovy, zNear, zFar, aspect);
        const double t = std::tan(fovy / 2.0 / kRadToDeg), n = zNear, f = zFar, a = aspect;
        const double corners[24] = {n, t * n, t * n * a,  n, t * n, -t * n * a,  n, -t * n, -t * n * a,
                                    n, -t * n, t * n * a, f, t * f, t * f * a,   f, t * f, -t * f * a,
                                    f, -t * f, -t * f * a, f, -t * f, t * f * a};
        glDisable(GL_CULL_FACE);
        glLoadName(0);
        DrawHexahedron(corners, solid);
        glLoadName(GLuint(GetElementNumber()));
        glEnable(GL_CULL_FACE);
    }
    glPopMatrix();
}

// ---- Sheet and menu --------------------------------------------------------------------------------

int CGLCamera::EditProperties() {
    return OpenElementSheet(this, "Camera", "Camera", [this](CParameterSheetBuilder& b) {
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetDimension4(0, "視線の長さ", &m_fSightLength, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
        b.SetFormCheck2(295, "IDS_COORDINATE_CHANGE", GetAxesVisibleVariable());
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter10(0, "目標デバイス名", &m_strTargetName);
        b.SetFormCheck3(0, "視体積表示", &m_bViewVolume);
        b.SetFormCheck4(0, "視線表示", &m_bLineOfSight);
    });
}

int CGLCamera::ApplyProperties() {
    CGLElement::ApplyProperties();
    if (m_pTarget) m_pTarget->SetFlags(m_pTarget->GetFlags() & ~FLAG_CAMERA_TARGET);
    CGLElement* named = m_pDocument ? m_pDocument->FindElementByName(m_strTargetName) : nullptr;
    m_pTarget = named ? named : m_pLoad;
    if (m_pTarget) m_pTarget->SetFlags(m_pTarget->GetFlags() | FLAG_CAMERA_TARGET);
    SetViewVolumeShown(m_bViewVolume);
    return 1;
}

void CGLCamera::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kCameraPopup); }
