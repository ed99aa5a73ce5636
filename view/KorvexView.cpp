/*
 * Ties the 3D view to its host window and its document: it sets up the GL context, follows size
 * changes and copies camera, layers and light from the document. OnCreate stores the host and
 * OnDestroy clears it, and the context calls in between do nothing without one. Most events end in
 * Render(1), whose perspective values come from GetProjectionParameters.
 */
#include "view/KorvexView.h"

#include <GL/gl.h>

#include <cmath>

#include "core/doc/KorvexDoc.h"
#include "fw/ui/Dialog.h"
#include "view/ViewHost.h"
#include "core/doc/ViewPoint.h"
#include "gfx/AviWriter.h"

KX_IMPLEMENT_DYNCREATE(CKorvexView, CObject)

namespace {

const char* const kProjectionSuffix[6] = {
    " : FRONT PROJECTION", " : REAR PROJECTION", " : PLAN PROJECTION",
    " : BOTTOM PROJECTION", " : LEFT PROJECTION", " : RIGHT PROJECTION",
};

// Width in pixels for which the field of view is laid out.
constexpr int kReferenceWidth = 1152;

}  // namespace

CKorvexView::CKorvexView() = default;

CKorvexView::~CKorvexView() {
    // Also runs when the window is already gone; the host is null by then, so the context is not
    // released twice.
    OnDestroy();
    for (CListT<CViewPoint*>* list : {&m_listViewpoints, &m_listViewpointPath})
        while (!list->IsEmpty()) delete list->RemoveHead();
}

int CKorvexView::OnCreate(CViewHost* host) {
    m_pHost = host;
    if (!m_pHost || !SetupPixelFormat()) return 0;
    // The context must be current before the texture calls below, as GL calls act on the current
    // context.
    if (!m_pHost->MakeCurrent()) return 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    Render(1);
    return 0;
}

void CKorvexView::OnDestroy() {
    ClosePrintPreview();
    CloseViewWindows();
    if (m_pHost) m_pHost->DoneCurrent();
    m_pHost = nullptr;
}

// Takes ownership; a dialog held before is deleted by the assignment.
void CKorvexView::SetModelessDialog(std::unique_ptr<CDialog> dialog) { m_pModelessDialog = std::move(dialog); }

void CKorvexView::OnOwnerNotify(UINT message, uintptr_t /*wParam*/) {
    // Only the dialog's window goes; the object stays until it is replaced or the view is deleted.
    if (message == WM_OWNER_NOTIFY && m_pModelessDialog) m_pModelessDialog->DestroyWindow();
}

int CKorvexView::SetupPixelFormat() {
    // The host chose the format when it made the window; without a context the view stays blank.
    return m_pHost && m_pHost->HasGLContext() ? 1 : 0;
}

void CKorvexView::OnSize(int cx, int cy) {
    // A height of zero or less is ignored, so the last usable size stays in force.
    if (cy <= 0) return;
    // Compared with the old size, so this has to come before the new one is stored.
    if (cx < m_nWidth || cy < m_nHeight)
        if (m_pHost) m_pHost->RedrawNow();
    m_nWidth = cx;
    m_nHeight = cy;
    Render(1);
}

CString CKorvexView::MakeTitle(const CString& documentTitle) const {
    const char* suffix = " : ISOMETRIC PROJECTION";
    // The range check guards the table index: orthographic with projection 2 gives " : PLAN
    // PROJECTION", and anything outside 0 to 5 keeps the isometric suffix.
    if (m_bOrtho && m_nProjection >= 0 && m_nProjection < 6) suffix = kProjectionSuffix[m_nProjection];
    return documentTitle + suffix;
}

void CKorvexView::OnDraw() {
    UpdateFrameTitle();
    Render(1);
}

void CKorvexView::OnUpdate() {
    if (!m_pDocument) return;
    const CKorvexDoc::StoredCamera& camera = m_pDocument->GetStoredCamera();
    m_fDistance = camera.distance;
    // The target goes into the m_fNextTarget fields, not directly into m_fTarget; nothing is
    // rendered here.
    m_fNextTargetX = camera.targetX, m_fNextTargetY = camera.targetY, m_fNextTargetZ = camera.targetZ;
    m_fElevation = camera.elevation;
    m_fAzimuth = camera.azimuth;
    m_nLayerMask = m_pDocument->GetVisibleLayers();
    const CKorvexDoc::LightRecord& light = m_pDocument->GetLightRecord();
    std::copy(light.ambient, light.ambient + 4, m_fAmbient);
    std::copy(light.diffuse, light.diffuse + 4, m_fDiffuse);
    std::copy(light.specular, light.specular + 4, m_fSpecular);
    m_bSmoothShading = int(light.shading);
}

void CKorvexView::EnterFullScreen() {
    if (m_pParentFrame) m_pParentFrame->EnterFullScreen();
}

BOOL CKorvexView::IsFullScreen() { return m_pParentFrame ? m_pParentFrame->IsFullScreen() : 0; }

void CKorvexView::MakeCurrentGLContext() {
    if (m_pHost) m_pHost->MakeCurrent();
}

void CKorvexView::ReleaseGLContext() {
    if (m_pHost) m_pHost->DoneCurrent();
}

void CKorvexView::RedrawByRule() {
    // Skips the redraw only when the document is both running and animating.
    if (m_pDocument && m_pDocument->IsRunning() && m_pDocument->IsAnimating()) return;
    Render(1);
}

void CKorvexView::GetProjectionParameters(double distance, double& fovy, double& zNear, double& zFar,
                                          double& aspect) {
    int reference = m_bPrinting ? int(kReferenceWidth * m_dPrintScale) : kReferenceWidth;
    // A width of 1152 on screen gives 2 * atan(0.45), about 48.5 degrees. In print the reference
    // grows with the scale, so 2304 pixels at scale 2 give the same angle.
    fovy = 2.0 * std::atan(double(m_nWidth) * 270.0 / reference / 600.0) * 180.0 / M_PI;
    // Affects only the clipping planes and keeps zNear at 0.3 or more. Distance 20 over a 100 by
    // 100 floor gives zNear 3 and zFar 170.
    if (distance < 2.0) distance = 2.0;
    zFar = (m_dFloorSizeX + m_dFloorSizeZ) * 0.25 + distance + 100.0;
    zNear = distance * 0.15;
    aspect = m_nHeight ? double(m_nWidth) / double(m_nHeight) : 1.0;
}
