// What every element's drawing uses: colours with transparency, the selection and highlight
// tints, the kept modelview matrix, points of the drawing transform in world terms, and the thin
// forwards to the box and prism primitives.
#include <GL/gl.h>

#include <algorithm>

#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/ElementDrawPrologue.h"
#include "gfx/RoundPrimitives.h"
#include "gfx/DrawingView.h"

namespace {

// Colours of the highlight codes 0 to 6 (0 and 1 are not drawn).
const float kHighlightColors[7][3] = {
    {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f}, {0.7f, 0.7f, 1.0f}, {0.0f, 1.0f, 0.0f},
};

bool IsTableHighlight(int code) { return code >= 2 && code <= 6; }

} // namespace

// ---- Colours -------------------------------------------------------------------------------------

void CGLElement::SetGLColor(float r, float g, float b) {
    if (m_nFlags & FLAG_TRANSPARENT)
        glColor4f(r, g, b, m_fAlpha);
    else
        glColor3f(r, g, b);
}

void CGLElement::SetGLColorD(double r, double g, double b) {
    if (m_nFlags & FLAG_TRANSPARENT)
        glColor4d(r, g, b, m_fAlpha);
    else
        glColor3d(r, g, b);
}

void CGLElement::SetGLColorV(const float rgb[3]) {
    if (m_nFlags & FLAG_TRANSPARENT)
        glColor4f(rgb[0], rgb[1], rgb[2], m_fAlpha);
    else
        glColor3fv(rgb);
}

int CGLElement::ApplySelectionColor() {
    if (m_nSelected) {
        // Without a document the element is taken as selected alone and not current.
        if (m_pDocument &&
            (m_pDocument->CountSelectedItems() != 1 || m_pDocument->GetCurrentElement() == this)) {
            SetGLColor(0.8f, 0.8f, 0.8f);
            return 1;
        }
        int code = m_nHighlight;
        float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (code == 2 || code == 3 || code == 4 || code == 6) {
            std::copy(kHighlightColors[code], kHighlightColors[code] + 3, c);
        } else {
            glGetFloatv(GL_CURRENT_COLOR, c);
            code = 0;
        }
        SetGLColor(c[0] * 0.55f + 0.36f, c[1] * 0.55f + 0.36f, c[2] * 0.55f + 0.36f);
        return code;
    }
    if (IsTableHighlight(m_nHighlight)) {
        const float* c = kHighlightColors[m_nHighlight];
        SetGLColor(c[0], c[1], c[2]);
        return m_nHighlight;
    }
    if (m_bBrighten) {
        auto brighten = [](float c) { return std::min(1.0f, (c + 0.1f) * 1.3f); };
        SetGLColor(brighten(m_fColor1R), brighten(m_fColor1G), brighten(m_fColor1B));
    }
    return 0;
}

// ---- Selection -----------------------------------------------------------------------------------

int CGLElement::SetSelected(int state) {
    const int before = m_nHighlight;
    // An imported drawing is compiled in the colours of the selection state.
    if (state != m_nSelected && m_pDxfData && m_pDxfData->HasDrawing()) SetDisplayList(1);
    m_nSelected = state;
    m_bFlag4 = 0;
    m_bAppearanceChanged = 1;
    if (m_nHighlight == 5) m_nHighlight = 0;
    return before;
}

// ---- The kept matrix and points of the drawing transform -----------------------------------------

void CGLElement::SaveModelMatrix() {
    delete[] m_pSavedMatrix;
    m_pSavedMatrix = new double[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m_pSavedMatrix);
    m_nFlags |= FLAG_MATRIX_SAVED;
}

BOOL CGLElement::LoadModelMatrix() {
    if (!m_pSavedMatrix || !(m_nFlags & FLAG_MATRIX_SAVED)) return 0;
    glLoadMatrixd(m_pSavedMatrix);
    return 1;
}

int CGLElement::GetElementDrawMode(DrawingView* view, int* drawChildren, int* drawBody) {
    const DWORD displayOptions = m_pDocument ? DWORD(m_pDocument->GetDisplayValueB()) : 0;
    const bool transparentPass = view && view->IsInTransparentRedraw();
    return RunElementDrawPrologue(
        DWORD(m_nFlags), displayOptions, transparentPass, [this] { SaveModelMatrix(); },
        [this] { return int(LoadModelMatrix()); }, drawChildren, drawBody);
}

void CGLElement::ProjectToScreen(const double* cameraMatrix, const double* cameraInverseRotation,
                                 float x, float y, float z, float* sx, float* sy, float* sz) {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    TransformToEyeFloat(&cameraMatrix[12], cameraInverseRotation, modelview, x, y, z, *sx, *sy, *sz);
}

void CGLElement::UpdateViewPosition(const double* cameraPosition, const double* cameraOrientation) {
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    TransformToEyeFloat(cameraPosition, cameraOrientation, modelview, 0.0, 0.0, 0.0, m_fViewX,
                        m_fViewY, m_fViewZ);
}

// ---- Primitive forwards --------------------------------------------------------------------------

void CGLElement::DrawBox(float x, float y, float z, int solid) { ::DrawBox(x, y, z, solid); }

void CGLElement::DrawCornerBox(float x, float y, float z, int solid) { ::DrawCornerBox(x, y, z, solid); }

void CGLElement::DrawFloorBox(float x, float y, float z, int solid) { ::DrawFloorBox(x, y, z, solid); }

void CGLElement::DrawOctagon(float diameter, float height, int solid) {
    DrawOctagonPrism(diameter, height, solid);
}
