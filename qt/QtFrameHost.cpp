#include "qt/QtFrameHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include "app/ChildFrame.h"
#include "app/MainFrame.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/UiHost.h"
#include "qt/QtControlPanel.h"
#include "qt/QtGLView.h"
#include "qt/QtMainWindow.h"
#include "qt/QtTimers.h"
#include "qt/QtUiHost.h"
#include "qt/QtViewKeys.h"

namespace {

// The title a model window's view gives it (without the changed mark).
const char* const kTitleProperty = "korvexTitle";
// The main window's state when full screen began (maximised or normal), given back after it.
const char* const kStateBeforeFullScreenProperty = "korvexStateBeforeFullScreen";

// The window's title with " *" after it while its model is changed.
void ShowChangedMark(const CChildFrame& child, QMdiSubWindow& sub) {
    const CKorvexDoc* doc = child.GetDocument();
    const QString title = sub.property(kTitleProperty).toString() + (doc && doc->IsModified() ? " *" : "");
    if (sub.windowTitle() != title) sub.setWindowTitle(title);
}

// Show states of a window placement.
constexpr int kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3, kMinimize = 6, kShowMinNoActive = 7;
// Positions and sizes a placement read from a model file may give a sub-window.
constexpr long long kPlacementLimit = 16384;

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; }

QString Q(const CString& s) { return QString::fromUtf8(s.c_str()); }

// A sub-window whose close box closes the child frame (which closes the window); a changed
// model's last window asks first and may stay.
class ChildSubWindow : public QMdiSubWindow {
public:
    ChildSubWindow(CMainFrame& frame, CChildFrame& child) : m_frame(frame), m_child(&child) {}
    void Detach() { m_child = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!m_child) {
            QMdiSubWindow::closeEvent(event);
            return;
        }
        event->ignore();
        m_frame.OnCloseChild(m_child);
    }

private:
    CMainFrame& m_frame;
    CChildFrame* m_child;
};

// Hands the frame every key that goes down in the main window before the window handles it (ESC
// leaves full screen there); the key goes on in every case. The window system gives a key to the
// window first, once, whichever of its widgets has the focus.
class FrameKeyFilter : public QObject {
public:
    FrameKeyFilter(CMainFrame& frame, QWidget* window) : QObject(window), m_frame(frame), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && m_window && watched == m_window->windowHandle())
            m_frame.PreTranslateKeyDown(ViewKeyOf(static_cast<QKeyEvent*>(event)));
        return false;
    }

private:
    CMainFrame& m_frame;
    QPointer<QWidget> m_window;
};

}  // namespace

QtFrameHost::QtFrameHost() = default;

QtFrameHost::~QtFrameHost() {
    for (auto& [id, timer] : m_timers) delete timer;
    DestroyFrameWindow();
}

void QtFrameHost::DestroyFrameWindow() {
    CloseDialogBars();
    m_docks.clear();
    delete m_window.data();
    m_pFrame = nullptr;
}

// ---- Tick timers ---------------------------------------------------------------------------------

UINT QtFrameHost::StartTickTimer(UINT delayMs, std::function<void()> fire) {
    UINT id = ++m_nNextTimerId;
    if (id == 0) id = ++m_nNextTimerId;
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [this, id, fire = std::move(fire)] {
        auto it = m_timers.find(id);
        if (it == m_timers.end()) return;
        it->second->deleteLater();
        m_timers.erase(it);
        fire();
        // What a box raised inside the tick kept the views from drawing is drawn now.
        for (auto& [child, gl] : m_views) gl->DrawHeldPaint();
    });
    m_timers[id] = timer;
    timer->start(int(delayMs));
    return id;
}

void QtFrameHost::KillTickTimer(UINT id) { DropKeptTimer(m_timers, id); }

// ---- The main window -----------------------------------------------------------------------------

BOOL QtFrameHost::CreateFrameWindow(CMainFrame& frame) {
    m_pFrame = &frame;
    std::vector<CCoolBar*> coolBars;
    for (const auto& bar : frame.GetToolBars()) coolBars.push_back(bar.get());
    m_window = new QtMainWindow(frame.GetModel(), coolBars);
    m_window->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    qApp->installEventFilter(new FrameKeyFilter(frame, m_window.data()));
    // The model windows' GL views compose the window with OpenGL. A hidden GL widget makes the
    // window that way from the start: the first view would otherwise have Qt make the window anew
    // (a black flash, the window back in the middle of the screen).
    (new QOpenGLWidget(m_window.data()))->hide();
    // A model window's title carries the changed mark while its model is changed.
    auto* marks = new QTimer(m_window.data());
    QObject::connect(marks, &QTimer::timeout, m_window.data(), [this] {
        for (auto& [child, sub] : m_children) ShowChangedMark(*child, *sub);
    });
    marks->start(250);
    for (const CMainFrame::DialogBarEntry& bar : frame.GetDialogBars())
        AddDialogBar(bar.barId, *bar.bar, DockAreaOf(bar.dockSide));
    QObject::connect(m_window->MdiArea(), &QMdiArea::subWindowActivated, m_window.data(),
                     [this](QMdiSubWindow* sub) {
                         CChildFrame* active = nullptr;
                         for (auto& [child, window] : m_children)
                             if (window == sub) active = const_cast<CChildFrame*>(child);
                         if (active) m_pFrame->OnChildActivated(active);
                     });
    return TRUE;
}

Qt::DockWidgetArea QtFrameHost::DockAreaOf(DWORD side) {
    if (side & CInitDialogBar::DockLeft) return Qt::LeftDockWidgetArea;
    if (side & CInitDialogBar::DockTop) return Qt::TopDockWidgetArea;
    if (side & CInitDialogBar::DockBottom) return Qt::BottomDockWidgetArea;
    return Qt::RightDockWidgetArea;
}

void QtFrameHost::AddDialogBar(UINT barId, CDialog& bar, Qt::DockWidgetArea area) {
    auto* dock = new QDockWidget(Q(bar.GetWindowText()), m_window.data());
    dock->setObjectName(QString("Bar%1").arg(barId));
    QtUiHost::MarkWindowKind(dock, UiWindowKind::DialogBar);
    auto* panel = new QtControlPanel(bar, dock);
    dock->setWidget(panel);
    m_window->addDockWidget(area, dock);
    m_docks[barId] = dock;
    m_dialogBars[barId] = {&bar, panel};
    bar.HostOpen(&GetUiHost(), panel, false);
    // The message window shows its newest line after every line appended, as its caret goes to
    // the end.
    if (barId == CMainFrame::ID_MESSAGE_BAR) panel->setProperty(QtControlPanel::kFollowEndProperty, true);
}

void QtFrameHost::CloseDialogBars() {
    for (auto& [id, entry] : m_dialogBars) {
        entry.second->Detach();
        entry.first->HostClosed();
    }
    m_dialogBars.clear();
}

void QtFrameHost::ShowFrameWindow() {
    if (m_window) m_window->show();
}

void QtFrameHost::MaximizeFrameWindow() {
    if (m_window) m_window->showMaximized();
}

QDockWidget* QtFrameHost::DockOf(UINT barId) const {
    auto it = m_docks.find(barId);
    return it == m_docks.end() ? nullptr : it->second;
}

void QtFrameHost::ShowBar(UINT barId, bool visible) {
    if (!m_window) return;
    if (barId == CMainFrame::AFX_IDW_STATUS_BAR) {
        m_window->statusBar()->setVisible(visible);
        return;
    }
    if (QDockWidget* dock = DockOf(barId)) {
        dock->setVisible(visible);
        return;
    }
    for (QToolBar* bar : m_window->ToolBars())
        if (bar->objectName() == QString("ToolBar%1").arg(barId)) bar->setVisible(visible);
}

void QtFrameHost::MenusChanged() {
    if (m_window) m_window->RebuildMenus();
}

// ---- Child windows --------------------------------------------------------------------------------

QMdiSubWindow* QtFrameHost::SubWindowOf(const CChildFrame& child) const {
    auto it = m_children.find(&child);
    return it == m_children.end() ? nullptr : it->second;
}

QtGLView* QtFrameHost::GLViewOf(const CChildFrame& child) const {
    auto it = m_views.find(&child);
    return it == m_views.end() ? nullptr : it->second;
}

BOOL QtFrameHost::CreateChildWindow(CChildFrame& child) {
    if (!m_window) return FALSE;
    auto* sub = new ChildSubWindow(*m_pFrame, child);
    auto* gl = new QtGLView(child.GetActiveView(), sub);
    // While the tick runs, the model is part way through its step.
    gl->HoldDrawingWhile([this] { return m_pFrame && m_pFrame->IsBusy(); });
    QtUiHost::MarkWindowKind(gl, UiWindowKind::View);
    sub->setWidget(gl);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    m_children[&child] = sub;
    SetChildTitle(child, child.GetWindowText());
    m_views[&child] = gl;
    m_window->MdiArea()->addSubWindow(sub);
    sub->resize(640, 480);
    if (child.PreCreateWindow(0) & CChildFrame::WS_MAXIMIZE) sub->showMaximized();
    else sub->show();
    m_window->MdiArea()->setActiveSubWindow(sub);
    return TRUE;
}

void QtFrameHost::DestroyChildWindow(CChildFrame& child) {
    auto it = m_children.find(&child);
    if (it == m_children.end()) return;
    auto* sub = static_cast<ChildSubWindow*>(it->second);
    m_children.erase(it);
    if (QtGLView* gl = GLViewOf(child)) gl->Detach();
    m_views.erase(&child);
    sub->Detach();
    if (m_window) m_window->MdiArea()->removeSubWindow(sub);
    sub->hide();
    sub->deleteLater();
}

void QtFrameHost::SetChildTitle(CChildFrame& child, const CString& title) {
    if (QMdiSubWindow* sub = SubWindowOf(child)) {
        sub->setProperty(kTitleProperty, Q(title));
        ShowChangedMark(child, *sub);
    }
}

void QtFrameHost::ActivateChild(CChildFrame& child) {
    if (QMdiSubWindow* sub = SubWindowOf(child); sub && m_window) m_window->MdiArea()->setActiveSubWindow(sub);
}

BOOL QtFrameHost::IsChildMaximized(CChildFrame& child) {
    QMdiSubWindow* sub = SubWindowOf(child);
    return sub && sub->isMaximized();
}

void QtFrameHost::ShowFullScreen(CChildFrame* child) {
    if (!m_window) return;
    m_window->setProperty(kStateBeforeFullScreenProperty, (m_window->windowState() & ~Qt::WindowFullScreen).toInt());
    m_window->menuBar()->hide();
    m_window->showFullScreen();
    if (QMdiSubWindow* sub = child ? SubWindowOf(*child) : nullptr) sub->showMaximized();
    // The keys go to the view: ESC leaves full screen, Enter starts and stops the run.
    if (QtGLView* gl = child ? GLViewOf(*child) : nullptr) gl->setFocus(Qt::OtherFocusReason);
    m_window->activateWindow();
}

void QtFrameHost::LeaveFullScreen(CChildFrame* child, BOOL childWasMaximized) {
    if (!m_window) return;
    m_window->menuBar()->show();
    m_window->setWindowState(Qt::WindowStates::fromInt(m_window->property(kStateBeforeFullScreenProperty).toInt()));
    m_window->show();
    if (QMdiSubWindow* sub = child ? SubWindowOf(*child) : nullptr) {
        if (childWasMaximized) sub->showMaximized();
        else sub->showNormal();
    }
}

// ---- Sizing a view's window -------------------------------------------------------------------------

void QtFrameHost::CascadeChildren() {
    // Qt cascades every shown sub-window; the program never disables one, so none is skipped.
    if (m_window) m_window->MdiArea()->cascadeSubWindows();
}

BOOL QtFrameHost::ResizeChildClient(CChildFrame& child, int width, int height) {
    QMdiSubWindow* sub = SubWindowOf(child);
    QtGLView* gl = GLViewOf(child);
    if (!sub || !gl || width <= 0 || height <= 0) return FALSE;
    if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
    const qreal ratio = gl->devicePixelRatioF();
    const QSize wanted(qRound(width / ratio), qRound(height / ratio));
    // The sub-window's frame and title bar stay as they are; the second round takes up what the
    // first left (a layout that settles only once the window has its new size).
    for (int round = 0; round < 2 && gl->size() != wanted; ++round) {
        sub->resize(sub->size() + (wanted - gl->size()));
        if (QLayout* layout = sub->layout()) layout->activate();
    }
    return gl->size() == wanted;
}

// ---- Child-window placement ------------------------------------------------------------------------

void QtFrameHost::ApplyChildPlacement(CChildFrame& child) {
    QMdiSubWindow* sub = SubWindowOf(child);
    if (!sub) return;
    const CChildFrame::Placement& p = child.GetStoredPlacement();
    const int* r = p.normalPosition;
    // Right and bottom lie outside the rectangle; an empty one keeps the window where it is.
    long long width = (long long)r[2] - r[0], height = (long long)r[3] - r[1];
    if (width > 0 && height > 0) {
        if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
        sub->setGeometry(int(Clamp(r[0], -kPlacementLimit, kPlacementLimit)),
                         int(Clamp(r[1], -kPlacementLimit, kPlacementLimit)), int(Clamp(width, 1, kPlacementLimit)),
                         int(Clamp(height, 1, kPlacementLimit)));
    }
    switch (p.showCmd) {
    case kShowMaximized:
        sub->showMaximized();
        break;
    case kShowMinimized:
    case kMinimize:
    case kShowMinNoActive:
        sub->showMinimized();
        break;
    default:
        if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
        break;
    }
}

BOOL QtFrameHost::ReadChildPlacement(CChildFrame& child, int& showCmd, int normalPosition[4]) {
    QMdiSubWindow* sub = SubWindowOf(child);
    if (!sub) return FALSE;
    if (sub->isMinimized()) {
        showCmd = kShowMinimized;
    } else if (sub->isMaximized()) {
        showCmd = kShowMaximized;
    } else {
        showCmd = kShowNormal;
        QRect g = sub->geometry();
        normalPosition[0] = g.left();
        normalPosition[1] = g.top();
        normalPosition[2] = g.left() + g.width();
        normalPosition[3] = g.top() + g.height();
    }
    return TRUE;
}
