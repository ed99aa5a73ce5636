#pragma once
// The Qt side of the main frame: the main window with its tool bars, status bar and dock bars
// built from the frame's model, single-shot QTimers for the tick, and MDI sub-windows that hold
// the 3D views' GL widgets.
#include <QPointer>
#include <map>

#include "app/FrameHost.h"

class QDockWidget;
class QMdiSubWindow;
class QTimer;
class QtControlPanel;
class QtGLView;
class QtMainWindow;

class QtFrameHost : public CFrameHost {
public:
    QtFrameHost();
    ~QtFrameHost() override;

    QtMainWindow* MainWindow() const { return m_window.data(); }
    CMainFrame* Frame() const { return m_pFrame; }
    // Tick timers armed and not yet fired.
    int PendingTickTimers() const { return int(m_timers.size()); }
    QMdiSubWindow* SubWindowOf(const CChildFrame& child) const;
    QtGLView* GLViewOf(const CChildFrame& child) const;
    QDockWidget* DockOf(UINT barId) const;

    UINT StartTickTimer(UINT delayMs, std::function<void()> fire) override;
    void KillTickTimer(UINT id) override;
    BOOL CreateFrameWindow(CMainFrame& frame) override;
    void ShowFrameWindow() override;
    void MaximizeFrameWindow() override;
    void DestroyFrameWindow() override;
    void ShowBar(UINT barId, bool visible) override;
    void MenusChanged() override;
    BOOL CreateChildWindow(CChildFrame& child) override;
    void DestroyChildWindow(CChildFrame& child) override;
    void SetChildTitle(CChildFrame& child, const CString& title) override;
    void ActivateChild(CChildFrame& child) override;
    BOOL IsChildMaximized(CChildFrame& child) override;
    void ShowFullScreen(CChildFrame* child) override;
    void LeaveFullScreen(CChildFrame* child, BOOL childWasMaximized) override;
    void CascadeChildren() override;
    // The sub-window grows or shrinks by the difference between its GL widget's size and the one
    // asked for (in device pixels).
    BOOL ResizeChildClient(CChildFrame& child, int width, int height) override;
    // Child-window placement: the sub-window's geometry in the MDI area and its show state.
    void ApplyChildPlacement(CChildFrame& child) override;
    BOOL ReadChildPlacement(CChildFrame& child, int& showCmd, int normalPosition[4]) override;

private:
    void AddDialogBar(UINT barId, class CDialog& bar, Qt::DockWidgetArea area);
    static Qt::DockWidgetArea DockAreaOf(DWORD side);
    void CloseDialogBars();

    CMainFrame* m_pFrame = nullptr;
    QPointer<QtMainWindow> m_window;
    UINT m_nNextTimerId = 0;
    std::map<UINT, QTimer*> m_timers;
    std::map<UINT, QDockWidget*> m_docks;
    std::map<UINT, std::pair<class CDialog*, QtControlPanel*>> m_dialogBars;
    std::map<const CChildFrame*, QMdiSubWindow*> m_children;
    std::map<const CChildFrame*, QtGLView*> m_views;
};
