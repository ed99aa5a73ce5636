/*
 * Runs the life of one pop-up label: a window is created hidden, shown by a first timer and
 * removed by a second. ShowLabel and ShowValue both go through CreateWindowAt and StartShowing,
 * and OnTimer carries the label from the show timer to the close timer. The view's host owns the
 * actual window, known here by a handle, while timers belong to the program's host. HideLabel may
 * end the sequence at any stage.
 */
#include "view/DeviceNameWnd.h"

#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

CDeviceNameWnd::CDeviceNameWnd() = default;

// The timer callbacks hold this object's address, so the timers must stop before it goes. The
// view's host is still used here unless Detach has cleared it.
CDeviceNameWnd::~CDeviceNameWnd() {
    StopTimers();
    DestroyWindow();
}

int CDeviceNameWnd::StartShowing() {
    if (!StartTimer(m_nShowTimerId, kShowDelayMs)) {
        DestroyWindow();
        ReportError(__LINE__, "Show Timer is not Create.");
        return 0;
    }
    m_bActive = 1;
    return 1;
}

int CDeviceNameWnd::ShowLabel(int x, int y, const CString& text, CKorvexView* parent, UINT id) {
    if (text.IsEmpty()) return 0;
    if (!CreateWindowAt(x, y, text, parent, id)) return 0;
    return StartShowing();
}

int CDeviceNameWnd::ShowValue(int x, int y, double value, CKorvexView* parent, UINT id) {
    CString text;
    text.Format("%.3f", value);
    if (!CreateWindowAt(x, y, text, parent, id)) return 0;
    // The value colour is set before the first paint: the label shows in it from the start.
    m_nColorKind = kValueColor;
    // The window was created in the previous colour kind, so the host is told the new one before
    // showing it.
    m_pHost->SetLabelColorKind(m_nWindow, m_nColorKind);
    m_pHost->ShowLabelWindow(m_nWindow);
    // The show timer runs for a value too, because its firing is what starts the close timer: 1000
    // ms and then 5000 ms make six seconds in view.
    return StartShowing();
}

BOOL CDeviceNameWnd::HideLabel() {
    if (!m_bActive) return FALSE;
    m_bActive = 0;
    StopTimers();
    CViewHost* host = m_pHost;
    BOOL destroyed = DestroyWindow();
    if (host) host->InvalidateView();
    return destroyed;
}

void CDeviceNameWnd::Detach() {
    m_bActive = 0;
    StopTimers();
    // The window must be destroyed while m_pHost is still set, since DestroyWindow only drops the
    // handle without a host.
    DestroyWindow();
    m_pHost = nullptr;
}

bool CDeviceNameWnd::IsWindowVisible() const {
    const CViewHost::LabelWindow* label = m_pHost && m_nWindow ? m_pHost->FindLabelWindow(m_nWindow) : nullptr;
    return label && label->visible;
}

void CDeviceNameWnd::OnTimer(UINT id) {
    // The armed flag makes a call for a stopped timer do nothing.
    if (id == m_nShowTimerId && m_bShowTimerArmed) {
        if (m_pHost && m_nWindow) m_pHost->ShowLabelWindow(m_nWindow);
        StopTimer(m_nShowTimerId);
        // If the close timer cannot start, the label stays active and visible until HideLabel or
        // Detach removes it.
        if (!StartTimer(m_nCloseTimerId, kCloseDelayMs)) ReportError(__LINE__, "Close Timer is not Create.");
    } else if (id == m_nCloseTimerId && m_bCloseTimerArmed) {
        StopTimer(m_nCloseTimerId);
        m_bActive = 0;
        CViewHost* host = m_pHost;
        DestroyWindow();
        if (host) host->InvalidateView();
    }
}

BOOL CDeviceNameWnd::CreateWindowAt(int x, int y, const CString& text, CKorvexView* parent, UINT id) {
    // A label asked for again while it exists starts over.
    StopTimers();
    // The old window goes before m_pHost is replaced, because its handle belongs to the old host.
    DestroyWindow();
    m_pParent = parent;
    m_strText = text;
    m_nControlId = id;
    m_pHost = parent ? parent->GetViewHost() : nullptr;
    if (!m_pHost) {
        ReportError(__LINE__, "Do not Get Window Size.");
        return FALSE;
    }
    m_pHost->GetCursorSize(m_nCursorWidth, m_nCursorHeight);
    int cx = 0, cy = 0, averageWidth = 0, height = 0;
    if (!m_pHost->MeasureLabelText(text, cx, cy, averageWidth, height)) {
        ReportError(__LINE__, "Do not Get Window Size.");
        return FALSE;
    }
    // Beside the pointer's hot spot, to its lower right.
    m_rect.left = x + m_nCursorWidth / 2;
    m_rect.top = y + m_nCursorHeight / 2;
    // The box exceeds the text by one average character width and a quarter of the height value:
    // cx = 60 and averageWidth = 8 make it 68 wide, cy = 16 and height = 16 make it 20 high.
    m_rect.right = m_rect.left + cx + averageWidth;
    m_rect.bottom = m_rect.top + cy + height / 4;
    m_nWindow = m_pHost->CreateLabelWindow(text, m_rect, m_nColorKind);
    if (!m_nWindow) {
        ReportError(__LINE__, "Do not Get Window Size.");
        return FALSE;
    }
    return TRUE;
}

BOOL CDeviceNameWnd::StartTimer(UINT id, UINT elapseMs) {
    // The host is remembered so that StopTimer stops the timer on the same host that started it.
    m_pUiHost = &GetUiHost();
    UINT hostTimer = m_pUiHost->StartTimer(elapseMs, [this, id] { OnTimer(id); });
    if (!hostTimer) return FALSE;
    if (id == m_nShowTimerId) {
        m_nShowTimer = hostTimer;
        m_bShowTimerArmed = 1;
    } else {
        m_nCloseTimer = hostTimer;
        m_bCloseTimerArmed = 1;
    }
    return TRUE;
}

void CDeviceNameWnd::StopTimer(UINT id) {
    UINT& hostTimer = id == m_nShowTimerId ? m_nShowTimer : m_nCloseTimer;
    // Stopping a timer that is not running only clears its fields, so StopTimers can be called in
    // any state.
    if (hostTimer && m_pUiHost) m_pUiHost->StopTimer(hostTimer);
    hostTimer = 0;
    (id == m_nShowTimerId ? m_bShowTimerArmed : m_bCloseTimerArmed) = 0;
}

void CDeviceNameWnd::StopTimers() {
    StopTimer(m_nShowTimerId);
    StopTimer(m_nCloseTimerId);
}

// Calling this again is harmless: the handle is cleared each time, and FALSE means there was no
// window to destroy or the host did not destroy it.
BOOL CDeviceNameWnd::DestroyWindow() {
    if (!m_nWindow || !m_pHost) {
        m_nWindow = 0;
        return FALSE;
    }
    BOOL destroyed = m_pHost->DestroyLabelWindow(m_nWindow);
    m_nWindow = 0;
    return destroyed;
}

// Without a parent view or its document the message is dropped, so a label asked for with no
// parent fails silently apart from the returned 0.
void CDeviceNameWnd::ReportError(int line, const char* error) {
    CKorvexDoc* doc = m_pParent ? m_pParent->GetDocument() : nullptr;
    if (!doc) return;
    doc->LogInfo(FormatString("File = %s , Line = %d , Error = %s\n", "DeviceNameWnd.cpp", line, error));
}
