#include "devices/storage/GLEditLocationArrow.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "devices/loads/LoadSupport.h"
#include "devices/conveyors/sections/GLPalDepalSectionConveyer.h"
#include "devices/stations/GLPalletizingStation2.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLEditLocationArrow, CGLEditLocationBox, VERSIONABLE_SCHEMA | 1)

CGLEditLocationArrow::CGLEditLocationArrow() { CGLEditLocationArrow::Init(); }

CGLEditLocationArrow::CGLEditLocationArrow(float x, float y, float z, CString name, int number,
                                           CKorvexDoc* document, CGLElement* parent) {
    CGLEditLocationArrow::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(parent);
}

int CGLEditLocationArrow::Init() {
    SetColor1(1.0f, 0.0f, 0.0f);
    SetLength(0.8f);
    SetWidth(0.5f);
    SetHeight(0.06f);
    m_strJobRequestGroup = "";
    m_bConnectOnOpen = 0;
    m_nArrowVersion = kArrowVersion;
    m_fArrowValue1 = 0.0f;
    m_fArrowValue2 = GetHeight();
    m_bHighlightFlag = 1;
    m_nArrowFlag3 = m_nArrowFlag4 = 0;
    m_nContextMenuIndex = 0;
    return 0;
}

void CGLEditLocationArrow::Serialize(CArchive& ar) {
    CGLEditLocationBox::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kArrowVersion) << int32_t(m_bHighlightFlag) << m_fArrowValue1 << m_fArrowValue2
           << int32_t(m_bConnectOnOpen) << int32_t(m_nContextMenuIndex);
        m_LocalFrame.Serialize(ar);
        ar << m_strJobRequestGroup << int32_t(m_nArrowFlag3) << int32_t(m_nArrowFlag4);
        return;
    }
    const int version = ReadRecordInt(ar);
    m_bHighlightFlag = ReadRecordInt(ar);
    m_fArrowValue1 = ReadRecordFloat(ar);
    m_fArrowValue2 = ReadRecordFloat(ar);
    if (version >= 2) {
        m_bConnectOnOpen = ReadRecordInt(ar);
        m_nContextMenuIndex = ReadRecordInt(ar);
        m_LocalFrame.Serialize(ar);
        ar >> m_strJobRequestGroup;
    }
    if (version >= 3) m_nArrowFlag3 = ReadRecordInt(ar);
    if (version >= 4) m_nArrowFlag4 = ReadRecordInt(ar);
}

void CGLEditLocationArrow::SetArrowState(int state) {
    m_nLocationState = state;
    if (state) SetColor1(1.0f, 0.0f, 0.0f);
    else SetColor1(0.0f, 0.0f, 1.0f);
}

void CGLEditLocationArrow::ArrowPointToWorld(float lx, float ly, float lz, float* x, float* y, float* z) {
    double m[16];
    ElementWorldMatrix(this, m);
    *x = float(m[0] * lx + m[4] * ly + m[8] * lz + m[12]);
    *y = float(m[1] * lx + m[5] * ly + m[9] * lz + m[13]);
    *z = float(m[2] * lx + m[6] * ly + m[10] * lz + m[14]);
}

void CGLEditLocationArrow::GetCenterPosition(float* x, float* y, float* z) {
    ArrowPointToWorld(-GetLength(), GetHeight(), 0.0f, x, y, z);
}

void CGLEditLocationArrow::GetExitPosition(float* x, float* y, float* z) {
    ArrowPointToWorld(0.0f, GetHeight(), 0.0f, x, y, z);
}

void CGLEditLocationArrow::GetPosition(float* x, float* y, float* z) {
    ArrowPointToWorld(-GetLength() / 2.0f, GetHeight(), 0.0f, x, y, z);
}

float CGLEditLocationArrow::GetWorldX() {
    float x = 0, y = 0, z = 0;
    GetExitPosition(&x, &y, &z);
    return x;
}

float CGLEditLocationArrow::GetWorldY() {
    float x = 0, y = 0, z = 0;
    GetExitPosition(&x, &y, &z);
    return y;
}

float CGLEditLocationArrow::GetWorldZ() {
    float x = 0, y = 0, z = 0;
    GetExitPosition(&x, &y, &z);
    return z;
}

void CGLEditLocationArrow::Draw(DrawingView* view, int showAll, int solid) {
    CGLElement* parent = GetParent();
    if (parent && parent->IsPalDepalDevice()) parent->ReleaseHeld(this);
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (IsSelected() || m_bFlag2) {
        if (view) m_LocalFrame.Capture(GetViewCameraMatrices(view));
        m_bFlag2 = 0;
    }
    if (drawBody && (IsVisible() || showAll)) {
        const double length = GetLength(), width = GetWidth(), height = GetHeight();
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        glLoadName(GLuint(GetElementNumber()));
        // The head: a prism of the arrow's height whose triangle has its base across z and its
        // point at the origin.
        glTranslated(-width / 2.0, 0.0, 0.0);
        const double base = 0.0, tip = width / 2.0, half = width / 2.0;
        const double triangle[3][2] = {{base, -half}, {tip, 0.0}, {base, half}};
        const GLenum faces = solid ? GL_TRIANGLES : GL_LINE_LOOP;
        for (double y : {0.0, height}) {
            glBegin(faces);
            for (const auto& p : triangle) glVertex3d(p[0], y, p[1]);
            glEnd();
        }
        const GLenum sides = solid ? GL_QUADS : GL_LINE_LOOP;
        for (int i = 0; i < 3; ++i) {
            const auto& a = triangle[i];
            const auto& b = triangle[(i + 1) % 3];
            glBegin(sides);
            glVertex3d(a[0], 0.0, a[1]);
            glVertex3d(b[0], 0.0, b[1]);
            glVertex3d(b[0], height, b[1]);
            glVertex3d(a[0], height, a[1]);
            glEnd();
        }
        // The shaft back to the tail.
        const double shaft = length - width / 2.0;
        glTranslated(-shaft / 2.0, 0.0, 0.0);
        DrawFloorBox(shaft, height, width / 3.0, solid);
    }
    glPopMatrix();
}

int CGLEditLocationArrow::MoveBy(float dx, float dy, float dz) {
    float mx = dx, mz = dz;
    CGLElement* parent = GetParent();
    if (IsDrawable() == 0 && parent) {
        const double t = double(parent->GetYRotation()) * 3.14159265358979323846 / 180.0;
        mx = float(dx * std::cos(t) - dz * std::sin(t));
        mz = float(dz * std::cos(t) + dx * std::sin(t));
    }
    float x = 0, y = 0, z = 0;
    CGLElement::GetPosition(&x, &y, &z);
    SetPosition(x + mx, y + dy, z + mz);
    m_bFlag2 = 1;
    return 0;
}

void CGLEditLocationArrow::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(m_nContextMenuIndex);
}

BOOL CGLEditLocationArrow::OpenView() {
    if (m_bConnectOnOpen) RunViewCommand(m_pDocument, kConnectDeviceCommand);
    return TRUE;
}

bool CGLEditLocationArrow::HasRelayParent() {
    CGLElement* parent = GetParent();
    return parent && (IsKindOfClassNamed(parent, "CGLPalletizingStation2") ||
                      IsKindOfClassNamed(parent, "CGLPalDepalSectionConveyer"));
}

float CGLEditLocationArrow::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    // A palletizing station answers for its arrow apart from the room for its own pallets.
    if (auto* station = DynamicDownCast<CGLPalletizingStation2>(GetParent()))
        return station->GetArrowEntrySpace(sender, load);
    if (auto* station = DynamicDownCast<CGLPalDepalSectionConveyer>(GetParent()))
        return station->GetArrowEntrySpace(sender, load);
    if (HasRelayParent()) return GetParent()->GetEntrySpace(sender, load);
    return GetEntrySpaceMember();
}

BOOL CGLEditLocationArrow::AcceptLoad(CGLElement* load) {
    if (HasRelayParent()) return GetParent()->OnStatusChanged(load, this);
    return 0;
}

void CGLEditLocationArrow::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Color1", "Color2", "Color3", "Speed", "BarCode", "Power", "Form", "Layer"})
        RemoveParameter(list, name);
}

int CGLEditLocationArrow::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Edit Arrow Parameters", "Edit Arrow");
    if (!builder) return 1;
    CGeneralDialog* sheet = GetPropertySheet();
    builder->SetDimension2(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    builder->SetDimension3(389, "IDS_ATUMI2", &m_fHeight, 1, 0);
    builder->SetDimension4(390, "IDS_ARROW_WIDTH", &m_fWidth, 1, 0);
    builder->SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    if (m_nContextMenuIndex != 0) builder->SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    sheet->CreateModeless(nullptr);
    return 1;
}
