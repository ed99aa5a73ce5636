#include "qt/QtGLView.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>

#include "view/KorvexView.h"

QtGLView::QtGLView(CKorvexView* view, QWidget* parent) : QOpenGLWidget(parent), m_view(view) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    setFormat(format);
    // The picture stays in the widget's buffer between renders: a render outside a paint event
    // (a tick, a pick) shows when the widget is composed next.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setMinimumSize(64, 48);
    // The view keeps the pointer's position (the floor point under the mouse is read from it).
    setMouseTracking(true);
}

QtGLView::~QtGLView() {
    if (m_view) m_view->OnDestroy();
}

BOOL QtGLView::HasGLContext() const { return context() != nullptr && context()->isValid(); }

BOOL QtGLView::MakeCurrent() {
    if (!HasGLContext()) return FALSE;
    if (!m_bInPaint) makeCurrent();
    return TRUE;
}

void QtGLView::DoneCurrent() {
    // Inside a paint event the widget composes its buffer after the paint: the context stays.
    if (!m_bInPaint && HasGLContext()) doneCurrent();
}

void QtGLView::SwapBuffers() {
    ++m_nSwaps;
    m_bSwapped = true;
    if (!m_bInPaint) update();
}

BOOL QtGLView::DrawOverlayLine(int x1, int y1, int x2, int y2, COLORREF color) {
    m_overlay.push_back({x1, y1, x2, y2, color});
    if (!m_bInPaint) update();
    return TRUE;
}

void QtGLView::initializeGL() {
    if (m_view) m_view->OnCreate(this);
    m_bSwapped = false;
}

void QtGLView::resizeGL(int w, int h) {
    if (!m_view) return;
    qreal ratio = devicePixelRatioF();
    m_bInPaint = true;
    m_view->OnSize(int(w * ratio), int(h * ratio));
    m_bInPaint = false;
    // The paint that follows a resize draws again (and sets the title).
    m_bSwapped = false;
}

void QtGLView::paintGL() {
    m_bInPaint = true;
    // A paint that follows a render only shows its picture; any other paint renders.
    if (!m_bSwapped && m_view) m_view->OnDraw();
    m_bSwapped = false;
    m_bInPaint = false;
    if (m_overlay.empty()) return;
    QPainter painter(this);
    for (const OverlayLine& l : m_overlay) {
        painter.setPen(QPen(QColor(GetRValue(l.color), GetGValue(l.color), GetBValue(l.color)), 1));
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    m_overlay.clear();
}

void QtGLView::mouseMoveEvent(QMouseEvent* event) {
    if (m_view) {
        QPoint p = event->position().toPoint();
        m_view->OnMouseMoveAt(p.x(), p.y());
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void QtGLView::mousePressEvent(QMouseEvent* event) {
    if (m_view && event->button() == Qt::LeftButton) {
        QPoint p = event->position().toPoint();
        m_view->OnLeftButtonDown(p.x(), p.y());
    }
    QOpenGLWidget::mousePressEvent(event);
}
