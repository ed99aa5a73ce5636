/*
 * Connects one document to the main frame and to its own list of views. Calls from the document
 * arrive through the host interface and go to every view, to the first view opened, to the main
 * frame's active view, or to the frame's bars and control server. Requests that need a view or a
 * bar's values answer false when these are not available, and the caller's output arguments then
 * keep their values. The views are held as plain pointers, so a view has to be removed from the
 * list before it is destroyed.
 */
#include "app/DocumentWindows.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/ChildFrame.h"
#include "app/ExternalControlServer.h"
#include "core/doc/KorvexDoc.h"
#include "app/MainFrame.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexView.h"

CDocumentWindows::CDocumentWindows(CMainFrame& frame, std::unique_ptr<CKorvexDoc> doc)
    : m_frame(frame), m_pDocument(std::move(doc)) {
    // The document must not be null. It is declared before the command table, so it exists when
    // its commands are added and outlives the table on destruction.
    m_pDocument->SetHost(this);
    m_pDocument->AddDocumentCommands(m_commands);
}

// The body runs before the members are destroyed, so the document is still there and is detached
// before this host goes away.
CDocumentWindows::~CDocumentWindows() { m_pDocument->SetHost(nullptr); }

CString CDocumentWindows::GetTitle() const { return m_strTitle; }

void CDocumentWindows::RemoveView(CKorvexView* view) {
    // Closes the gap and keeps the opening order of the others, on which the first-view methods
    // depend; a view that is not listed changes nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentWindows::AppendMessageText(const CString& text) { m_frame.AppendMessageText(text); }

void CDocumentWindows::RenderViews(int force) {
    for (CKorvexView* view : m_views) view->Render(force);
}

void CDocumentWindows::MakeFirstViewContextCurrent() {
    if (!m_views.empty()) m_views.front()->MakeCurrentGLContext();
}

void CDocumentWindows::ReleaseFirstViewContext() {
    if (!m_views.empty()) m_views.front()->ReleaseGLContext();
}

bool CDocumentWindows::ReadTimingBar(double& fixedStep, int& runLength) {
    CTimingDialogBar& bar = m_frame.GetTimeBar();
    // The bar is updated before its fields are read; ShowTiming goes the other way, fields first
    // and then the update with FALSE.
    bar.UpdateDataGuarded(TRUE);
    fixedStep = bar.m_dFixedStep;
    runLength = bar.m_nRunLength;
    return true;
}

void CDocumentWindows::ShowTiming(double fixedStep, int runLength) {
    CTimingDialogBar& bar = m_frame.GetTimeBar();
    bar.m_dFixedStep = fixedStep;
    bar.m_nRunLength = runLength;
    bar.UpdateDataGuarded(FALSE);
}

bool CDocumentWindows::WriteViewStates(CArchive& ar) {
    if (m_views.empty()) return false;
    // The count goes first, as 32 bits, so a reader knows how many view states follow. Without
    // views nothing is written at all.
    ar << int32_t(m_views.size());
    for (CKorvexView* view : m_views) view->SerializeViewState(ar);
    return true;
}

CKorvexView* CDocumentWindows::GetActiveView() const {
    CChildFrame* active = m_frame.MDIGetActive();
    // The active window may belong to another document; its view must not answer for this one.
    if (!active || &active->GetDocumentWindows() != this) return nullptr;
    return active->GetActiveView();
}

bool CDocumentWindows::GetPasteTarget(float& x, float& y, float& z, BOOL& xzOnly) {
    CKorvexView* view = GetActiveView();
    if (!view) return false;
    // The ground point under the mouse.
    x = view->CursorToGroundX();
    y = view->CursorToGroundY();
    z = view->CursorToGroundZ();
    // The side projections (front, rear, left, right) look across y and place the height too.
    const int p = view->m_nProjection;
    // The projection number counts only in orthographic mode: PROJ_FRONT with m_bOrtho set gives
    // xzOnly FALSE, while the same number in perspective gives TRUE.
    const bool side = view->m_bOrtho && (p == CKorvexView::PROJ_FRONT || p == CKorvexView::PROJ_REAR ||
                                         p == CKorvexView::PROJ_LEFT || p == CKorvexView::PROJ_RIGHT);
    xzOnly = side ? FALSE : TRUE;
    return true;
}

bool CDocumentWindows::GetFloorPointUnderMouse(float& x, float& z) {
    CKorvexView* view = GetActiveView();
    return view && view->GetFloorPointUnderMouse(x, z);
}

bool CDocumentWindows::GetFirstViewTarget(float& x, float& z) {
    if (m_views.empty()) return false;
    x = m_views.front()->m_fTargetX;
    z = m_views.front()->m_fTargetZ;
    return true;
}

void CDocumentWindows::ShowArrowCursor() {
    for (CKorvexView* view : m_views) view->ShowArrowCursor();
}

bool CDocumentWindows::SendControlMessage(const CString& message, const CString& word, const CString& modelName,
                                          const CString& modelId, const CString& modelCode) {
    CExternalControlServer& server = m_frame.GetControlServer();
    // Only "MSG02" is told apart; every other message is reported as progress.
    if (message == "MSG02") {
        server.ReportSimulationEnd(modelName, modelId, modelCode);
        return true;
    }
    // The position is the kind passed on, so this order must match the server's own word list:
    // "shipment" gives 1. An unlisted word leaves -1, which is posted as an empty text.
    static const char* const kWords[] = {"arrival", "shipment", "inventory"};
    int kind = -1;
    for (int k = 0; k < 3; ++k)
        if (word == kWords[k]) kind = k;
    server.ReportProgress(modelName, modelId, modelCode, kind);
    return true;
}

bool CDocumentWindows::LoadDeviceLibraryFile(const CString& path) {
    CKorvexView* view = GetActiveView();
    if (!view) return false;
    view->LoadDeviceLibrary(m_pDocument.get(), path);
    RenderViews(1);
    // True means that an active view was there to take the file; it does not tell whether the file
    // could be read.
    return true;
}

bool CDocumentWindows::ReadLocationBar(LocationBarValues& values) {
    CLocationBar& bar = m_frame.GetLocationBar();
    if (!bar.UpdateData(TRUE)) return false;
    values.absolute = bar.m_bAbsolute;
    values.referenceName = bar.m_strReferenceName;
    values.x = bar.m_fX;
    values.y = bar.m_fY;
    values.z = bar.m_fZ;
    return true;
}

void CDocumentWindows::OnUnitsChanged() { m_frame.GetLocationBar().OnUnitsChanged(m_pDocument.get()); }

bool CDocumentWindows::ApplyLightToActiveView(const CLightValues& light) {
    // Unlike GetActiveView, this does not compare the window's document with this one.
    CChildFrame* active = m_frame.MDIGetActive();
    CKorvexView* view = active ? active->GetActiveView() : nullptr;
    if (!view) return false;
    view->ApplyLight(light);
    return true;
}
