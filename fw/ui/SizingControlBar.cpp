#include "fw/ui/SizingControlBar.h"

#include <algorithm>

CSizingControlBar::CSizingControlBar() = default;

bool CSizingControlBar::IsFloating() const {
    return m_nDockSide != AFX_IDW_DOCKBAR_TOP && m_nDockSide != AFX_IDW_DOCKBAR_LEFT &&
           m_nDockSide != AFX_IDW_DOCKBAR_RIGHT && m_nDockSide != AFX_IDW_DOCKBAR_BOTTOM;
}

bool CSizingControlBar::IsHorizontal() const {
    return m_nDockSide == AFX_IDW_DOCKBAR_TOP || m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM;
}

UiRect CSizingControlBar::OnNcCalcSize(int width, int height) {
    UiRect client{0, 0, width, height};
    const int e = m_nEdgeWidth;
    m_dwStyle &= ~DWORD(CBRS_BORDER_ANY);
    switch (m_nDockSide) {
    case AFX_IDW_DOCKBAR_TOP:
        m_rectEdge = {0, height - e, width, height};
        client.bottom -= e;
        m_dwStyle |= CBRS_BORDER_ANY & ~DWORD(CBRS_BORDER_BOTTOM);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        m_rectEdge = {width - e, 0, width, height};
        client.right -= e;
        m_dwStyle |= CBRS_BORDER_ANY & ~DWORD(CBRS_BORDER_RIGHT);
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        m_rectEdge = {0, 0, e, height};
        client.left += e;
        m_dwStyle |= CBRS_BORDER_ANY & ~DWORD(CBRS_BORDER_LEFT);
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        m_rectEdge = {0, 0, width, e};
        client.top += e;
        m_dwStyle |= CBRS_BORDER_ANY & ~DWORD(CBRS_BORDER_TOP);
        break;
    default:
        m_rectEdge = {};
        m_dwStyle |= CBRS_BORDER_ANY;
        break;
    }
    return client;
}

CSizingControlBar::Hit CSizingControlBar::OnNcHitTest(int x, int y) const {
    if (IsFloating() || m_rectEdge.IsEmpty()) return Hit::Default;
    const bool inside = x >= m_rectEdge.left && x < m_rectEdge.right && y >= m_rectEdge.top && y < m_rectEdge.bottom;
    return inside ? Hit::SizeBorder : Hit::Default;
}

CSizingControlBar::Cursor CSizingControlBar::OnSetCursor(Hit hit) const {
    if (hit != Hit::SizeBorder || m_bTracking) return Cursor::Default;
    return IsHorizontal() ? Cursor::SizeNorthSouth : Cursor::SizeWestEast;
}

bool CSizingControlBar::OnNcLButtonDown(Hit hit) {
    if (m_bTracking || IsFloating() || hit != Hit::SizeBorder) return false;
    StartTracking();
    return true;
}

void CSizingControlBar::StartTracking() {
    if (m_pHost) {
        m_pHost->SetCapture();
        m_pHost->Redraw();
        m_pHost->LockFrameUpdates(true);
    }
    m_bTracking = 1;
    m_ptStart[0] = (m_rectEdge.left + m_rectEdge.right) / 2;
    m_ptStart[1] = (m_rectEdge.top + m_rectEdge.bottom) / 2;
    m_rectTracker = m_rectEdge;
    if (!IsHorizontal()) m_rectTracker.bottom -= 4;
    DrawTracker();
}

int CSizingControlBar::TrackerCentre() const {
    return IsHorizontal() ? (m_rectTracker.top + m_rectTracker.bottom) / 2 : (m_rectTracker.left + m_rectTracker.right) / 2;
}

void CSizingControlBar::TrackTo(int x, int y) {
    if (m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM) y += m_nEdgeWidth;
    if (m_nDockSide == AFX_IDW_DOCKBAR_RIGHT) x += m_nEdgeWidth;
    const int across = IsHorizontal() ? y : x;
    const int shift = across - TrackerCentre();
    if (shift == 0) return;
    DrawTracker();
    if (IsHorizontal()) {
        m_rectTracker.top += shift;
        m_rectTracker.bottom += shift;
    } else {
        m_rectTracker.left += shift;
        m_rectTracker.right += shift;
    }
    DrawTracker();
}

void CSizingControlBar::OnMouseMove(int x, int y) {
    if (m_bTracking && !IsFloating()) TrackTo(x, y);
}

void CSizingControlBar::OnLButtonUp(int x, int y) {
    if (!m_bTracking) return;
    if (!IsFloating()) TrackTo(x, y);
    StopTracking(true);
}

void CSizingControlBar::OnCaptureChanged(bool toAnotherWindow) {
    if (m_bTracking && toAnotherWindow) StopTracking(false);
}

void CSizingControlBar::StopTracking(bool acceptSize) {
    DrawTracker();
    m_bTracking = 0;
    if (m_pHost) {
        m_pHost->LockFrameUpdates(false);
        m_pHost->ReleaseCapture();
    }
    if (!acceptSize) return;
    const bool horizontal = IsHorizontal();
    const int axis = horizontal ? 1 : 0;
    const int centre = TrackerCentre();
    const bool growsWithPoint = m_nDockSide == AFX_IDW_DOCKBAR_TOP || m_nDockSide == AFX_IDW_DOCKBAR_LEFT;
    const int move = growsWithPoint ? centre - m_ptStart[axis] : m_ptStart[axis] - centre;
    int frame[2] = {0, 0};
    if (m_pHost) m_pHost->GetFrameClientSize(frame[0], frame[1]);
    int size = m_szDocked[axis] + move;
    size = std::min(size, m_szDocked[axis] + frame[axis]);
    size = std::max(size, m_szMin[axis]);
    m_szDocked[axis] = size;
    if (m_pHost) m_pHost->DelayRecalcLayout();
}

void CSizingControlBar::DrawTracker() {
    if (!m_pHost) return;
    UiRect r = m_rectTracker;
    r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
    m_pHost->InvertTracker(r);
}

void CSizingControlBar::OnWindowPosChanged(int dockSide, int width, int height) {
    if (m_bInRecalcNC) return;
    const bool sideChanged = dockSide != m_nDockSide;
    const bool sizeChanged = width != m_szWindow[0] || height != m_szWindow[1];
    const bool allBorders = (m_dwStyle & CBRS_BORDER_ANY) == CBRS_BORDER_ANY;
    m_szWindow[0] = width, m_szWindow[1] = height;
    if (!sideChanged && !sizeChanged && !allBorders) return;
    m_nDockSide = dockSide;
    m_bInRecalcNC = 1;
    if (m_pHost) m_pHost->RecalcNonClient();
    else OnNcCalcSize(width, height);
    m_bInRecalcNC = 0;
}
