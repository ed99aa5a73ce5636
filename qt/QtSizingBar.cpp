/*
 * Gives a sizing bar a real widget inside a dock widget. Qt's mouse and size events go to the bar,
 * which does the hit testing and works out the client and edge rectangles; the bar calls back
 * through the host methods for mouse capture, the drag outline and layout. m_client holds the last
 * client rectangle, which sets the contents margins and shifts mouse positions during a drag. A
 * new docked size reaches the main window through a timer, not inside the bar's call.
 */
#include "qt/QtSizingBar.h"

#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTimer>
#include <QVBoxLayout>
#include <qdrawutil.h>

QtSizingBar::QtSizingBar(CSizingControlBar& bar, QDockWidget* dock, QMainWindow* frame, QWidget* contents)
    : QWidget(dock), m_bar(bar), m_dock(dock), m_frame(frame) {
    m_bar.SetHost(this);
    // Without tracking, moves arrive only while a button is down and the cursor could not change
    // over the edge.
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    if (contents) layout->addWidget(contents);
    m_dock->setWidget(this);
    QObject::connect(m_dock, &QDockWidget::dockLocationChanged, this, [this] { NotePosition(); });
    QObject::connect(m_dock, &QDockWidget::topLevelChanged, this, [this] { NotePosition(); });
    NotePosition();
}

QtSizingBar::~QtSizingBar() {
    // The bar is a reference owned elsewhere, so it must not keep a pointer to this host. The
    // outline has no parent widget and is deleted by hand.
    m_bar.SetHost(nullptr);
    delete m_tracker;
}

int QtSizingBar::DockSide() const {
    if (!m_frame || m_dock->isFloating()) return CSizingControlBar::kFloating;
    switch (m_frame->dockWidgetArea(m_dock)) {
    case Qt::TopDockWidgetArea: return CSizingControlBar::AFX_IDW_DOCKBAR_TOP;
    case Qt::LeftDockWidgetArea: return CSizingControlBar::AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightDockWidgetArea: return CSizingControlBar::AFX_IDW_DOCKBAR_RIGHT;
    case Qt::BottomDockWidgetArea: return CSizingControlBar::AFX_IDW_DOCKBAR_BOTTOM;
    default: return CSizingControlBar::kFloating;
    }
}

bool QtSizingBar::TrackerShown() const { return m_tracker && m_tracker->isVisible(); }

void QtSizingBar::NotePosition() { m_bar.OnWindowPosChanged(DockSide(), width(), height()); }

void QtSizingBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NotePosition();
    RecalcNonClient();
}

void QtSizingBar::RecalcNonClient() {
    m_client = m_bar.OnNcCalcSize(width(), height());
    // Qt wants margin widths where the rectangle holds edge positions: in a widget 200 wide, a
    // client right of 195 gives a right margin of 5.
    setContentsMargins(m_client.left, m_client.top, width() - m_client.right, height() - m_client.bottom);
    update();
}

void QtSizingBar::paintEvent(QPaintEvent*) {
    const UiRect e = m_bar.GetEdgeRect();
    if (e.IsEmpty()) return;
    QPainter painter(this);
    qDrawShadeRect(&painter, e.left, e.top, e.Width(), e.Height(), palette(), false, 1);
}

void QtSizingBar::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Hit tests use whole-widget coordinates, as the edge lies outside the client area. A press
    // the bar does not take gets Qt's normal handling.
    if (event->button() == Qt::LeftButton && m_bar.OnNcLButtonDown(m_bar.OnNcHitTest(p.x(), p.y()))) return;
    QWidget::mousePressEvent(event);
}

void QtSizingBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (m_bar.IsTracking()) {
        // During a drag the bar expects client coordinates: x 203 with a client left of 5 is
        // passed as 198. They can be negative, since the grabbed mouse may leave the widget.
        m_bar.OnMouseMove(p.x() - m_client.left, p.y() - m_client.top);
        return;
    }
    switch (m_bar.OnSetCursor(m_bar.OnNcHitTest(p.x(), p.y()))) {
    case CSizingControlBar::Cursor::SizeNorthSouth: setCursor(Qt::SizeVerCursor); break;
    case CSizingControlBar::Cursor::SizeWestEast: setCursor(Qt::SizeHorCursor); break;
    case CSizingControlBar::Cursor::Default: unsetCursor(); break;
    }
}

void QtSizingBar::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (m_bar.IsTracking()) {
        m_bar.OnLButtonUp(p.x() - m_client.left, p.y() - m_client.top);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool QtSizingBar::event(QEvent* event) {
    // The window lost the mouse to another one (it was deactivated while dragging).
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        m_bar.OnCaptureChanged(true);
    return QWidget::event(event);
}

void QtSizingBar::SetCapture() { grabMouse(); }

void QtSizingBar::ReleaseCapture() {
    // Leaves a grab alone that another widget has taken meanwhile.
    if (QWidget::mouseGrabber() == this) releaseMouse();
}

void QtSizingBar::LockFrameUpdates(bool lock) {
    if (m_frame) m_frame->setUpdatesEnabled(!lock);
}

// Works as a toggle, like drawing an inverted rectangle twice: one call shows the outline, the
// next hides it and ignores its rectangle. Moving the outline therefore takes two calls.
void QtSizingBar::InvertTracker(const UiRect& rect) {
    if (!m_frame) return;
    // A window of its own: the frame does not draw while the edge is dragged.
    if (!m_tracker) m_tracker = new QRubberBand(QRubberBand::Rectangle);
    if (m_tracker->isVisible()) {
        m_tracker->hide();
        return;
    }
    // The outline is a top-level window, so the bar's coordinates become screen ones: an origin at
    // x 400 and a left of 10 give 410.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    m_tracker->setGeometry(QRect(origin.x() + rect.left, origin.y() + rect.top, rect.Width(), rect.Height()));
    m_tracker->show();
}

void QtSizingBar::GetFrameClientSize(int& cx, int& cy) {
    cx = m_frame ? m_frame->width() : 0;
    cy = m_frame ? m_frame->height() : 0;
}

void QtSizingBar::DelayRecalcLayout() {
    // Runs on a later turn of the event loop; with this as context, the call is dropped if the
    // widget is destroyed first.
    QTimer::singleShot(0, this, [this] { ApplyDockedSize(); });
}

void QtSizingBar::ApplyDockedSize() {
    if (!m_frame || m_bar.IsFloating()) return;
    // A horizontal bar is sized by its height, so a docked height of 120 is passed as 120 with
    // Qt::Vertical; other bars pass their width.
    const bool horizontal = m_bar.IsHorizontal();
    m_frame->resizeDocks({m_dock}, {horizontal ? m_bar.GetDockedHeight() : m_bar.GetDockedWidth()},
                         horizontal ? Qt::Vertical : Qt::Horizontal);
}

void QtSizingBar::Redraw() { update(); }
