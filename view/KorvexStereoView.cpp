#include "view/KorvexStereoView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ViewPoint.h"
#include "fw/ui/CommandTable.h"

KX_IMPLEMENT_DYNCREATE(CKorvexStereoView, CKorvexView)

CKorvexStereoView::CKorvexStereoView() : m_fStereoFovy(float(2.0 * std::atan(0.3) * 180.0 / M_PI)) {}

int CKorvexStereoView::ToggleStereo() {
    m_bStereo = !m_bStereo;
    return m_bStereo;
}

void CKorvexStereoView::UpdateStereoCommand(CCmdUI* pCmdUI) {
    if (pCmdUI) pCmdUI->SetCheck(m_bStereo);
}

void CKorvexStereoView::ToggleSwapEyes() {
    m_bSwapEyes = !m_bSwapEyes;
    Render(1);
}

void CKorvexStereoView::ApplyStereoPreset(int index) {
    // Ten presets; a key outside them changes nothing.
    const float* preset = m_pDocument ? m_pDocument->GetStereoPreset(index) : nullptr;
    if (!preset) return;
    m_fEyeSeparation = preset[0];
    m_fFocalLength = preset[1];
    m_fEyeShift = preset[3];
    m_fStereoFovy = preset[4];
    Render(1);
}

void CKorvexStereoView::EyePosition(int side, double eye[3], double target[3]) const {
    const double e[3] = {m_fEyeX, m_fEyeY, m_fEyeZ};
    const double t[3] = {m_fTargetX, m_fTargetY, m_fTargetZ};
    const double u[3] = {m_fUpX, m_fUpY, m_fUpZ};
    const double d[3] = {t[0] - e[0], t[1] - e[1], t[2] - e[2]};
    // The horizontal part of up x sight: it points to the viewer's left.
    double nx = u[1] * d[2] - u[2] * d[1];
    double nz = u[0] * d[1] - u[1] * d[0];
    double length = std::sqrt(nx * nx + nz * nz);
    if (length > 0.0) {
        nx /= length;
        nz /= length;
    } else {
        nx = nz = 0.0;
    }
    double s = m_fEyeShift;
    double k = m_fDistance * std::tan(std::atan(m_fEyeSeparation / (2.0 * m_fFocalLength))) - s;
    eye[0] = e[0] - side * s * nx;
    eye[1] = e[1];
    eye[2] = e[2] - side * s * nz;
    target[0] = t[0] + side * k * nx;
    target[1] = t[1];
    target[2] = t[2] + side * k * nz;
}

void CKorvexStereoView::FillViewpointRecord(CViewPoint* record) {
    if (record) {
        record->m_fStereo[0] = m_fEyeSeparation;
        record->m_fStereo[1] = m_fFocalLength;
        record->m_fStereo[2] = m_fEyeShift;
    }
    CKorvexView::FillViewpointRecord(record);
}

void CKorvexStereoView::BeginPass() {
    if (m_bStereo) MarkStencilRows();
}

void CKorvexStereoView::MarkStencilRows() {
    // Every second row from the top gets the stencil value 1.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, m_nWidth, m_nHeight, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glBegin(GL_LINES);
    for (int y = 0; y < m_nHeight; y += 2) {
        // Through the row's pixel centres, so that exactly that row is covered.
        glVertex2d(0.0, y + 0.5);
        glVertex2d(m_nWidth, y + 0.5);
    }
    glEnd();
    glMatrixMode(GL_PROJECTION);
}

void CKorvexStereoView::DrawPass(const CViewScene& scene, double floorOffset, int pass) {
    if (!m_bStereo) {
        CKorvexView::DrawPass(scene, floorOffset, pass);
        return;
    }
    // The stereo picture keeps the scene where it is (no shift to the current floor) and draws
    // with its own fixed light.
    SetSceneState(scene, true);
    int options = scene.displayOptions;
    int showAll = (options & 0x40) ? 1 : 0;
    int solid = (options & 0x80) ? 0 : 1;
    int layerMask = m_pDocument ? m_pDocument->GetVisibleLayers() : m_nLayerMask;
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The path keeps one camera per frame: the camera between the eyes.
    if (m_bRecordViewpointPath && pass == 0) RecordViewpointPathFrame();
    for (int side = -1; side <= 1; side += 2) {
        // With swapped eyes the left eye takes the rows the stencil lines did not cover.
        bool uncoveredRows = (side == -1) == (m_bSwapEyes != 0);
        glStencilFunc(uncoveredRows ? GL_NOTEQUAL : GL_EQUAL, 1, 1);
        glLoadName(0);
        double eye[3], target[3];
        EyePosition(side, eye, target);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye[0], eye[1], eye[2], target[0], target[1], target[2], m_fUpX, m_fUpY, m_fUpZ);
        if (options & 0x100) DrawGrid(scene);
        DrawFloorPlates(scene, solid, false);
        KeepModelViewMatrix();  // the right eye's stay
        DrawElements(showAll, solid, layerMask, false);
    }
    if (m_bRubberBand && m_bLButtonDown) m_bRubberBandDrawPending = 1;
    glLoadIdentity();
    gluLookAt(m_fEyeX, m_fEyeY, m_fEyeZ, m_fTargetX, m_fTargetY, m_fTargetZ, m_fUpX, m_fUpY, m_fUpZ);
    glDisable(GL_STENCIL_TEST);
}
