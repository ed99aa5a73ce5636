#include "core/ShapeElement.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/ProfileDefaults.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"

CShapeElement::~CShapeElement() {
    // Unless the document is closing, the carrier forgets the element.
    if (m_pParent && !(m_pDocument && m_pDocument->IsClosing())) m_pParent->RemoveReference(this);
}

void CShapeElement::GetPosition(float* x, float* y, float* z) {
    // Computed from the frame chain, as the drawing keeps it: a run without a view answers the same.
    CShapeElement::UpdateWorldPosition(nullptr);
    *x = m_fWorldPosition[0], *y = m_fWorldPosition[1], *z = m_fWorldPosition[2];
}

void CShapeElement::GetExitPosition(float* x, float* y, float* z) { CShapeElement::GetPosition(x, y, z); }

void CShapeElement::GetCenterPosition(float* x, float* y, float* z) { CShapeElement::GetPosition(x, y, z); }

void CShapeElement::UpdateWorldPosition(DrawingView* /*view*/) {
    // The origin through the element's frame chain: what the drawing's modelview matrix under the
    // view's camera gives, computed the same way with or without a graphics context.
    CVect3f origin(0.0f, 0.0f, 0.0f);
    PointToWorld(origin);
    m_fWorldPosition[0] = float(origin.x), m_fWorldPosition[1] = float(origin.y), m_fWorldPosition[2] = float(origin.z);
}

void CShapeElement::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if ((drawBody || !RefreshesOnlyWithBody()) && (IsSelected() || m_bFlag2)) {
        m_bFlag2 = 0;
        UpdateWorldPosition(view);
    }
    if (drawBody) {
        glLoadName(GLuint(GetElementNumber()));
        glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
        SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        ApplySelectionColor();
        if (AreAxesVisible() && !IsGrouped()) DrawElementAxes(this, view, solid);
        SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        DrawBody(view, solid);
    }
    glPopMatrix();
}

// ---- Defaults ------------------------------------------------------------------------------------

float CShapeElement::ParseDefaultValue(CString text) { return float(ParseProfileNumber(text)); }

CString CShapeElement::FormatDefaultValue(float value) { return FormatProfileFloat(value); }

void CShapeElement::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CShapeElement::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

void CShapeElement::SyncDefaultParameters(int write) {
    // Classes without per-device defaults keep none.
    if (!HasDefaultParameters()) return;
    const CString section = GetDefaultsSection();
    SyncDefaultSection(
        write, [&](const CString& path) { WriteDefaults(section, path); },
        [&](const CString& path) { ReadDefaults(section, path); });
}

void CShapeElement::LoadDefaultsUnlessCtrl() {
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

bool ShapeResizeBound(int kind, int which, std::initializer_list<int> kinds, float lower, float upper, float& bound) {
    for (int k : kinds)
        if (k == kind) {
            bound = which == 0 ? lower : upper;
            return true;
        }
    return false;
}
