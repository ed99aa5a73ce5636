#include "qt/QtGLView.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLFramebufferObject>
#include <QOpenGLContext>
#include <QPainter>
#include <QSurfaceFormat>

#include "qt/QtLabelWindow.h"
#include "qt/QtViewKeys.h"
#include "view/KorvexView.h"

namespace {

// The button and modifier flags a mouse event carries to the view.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

}  // namespace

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
    // Keys go to the view once it is clicked.
    setFocusPolicy(Qt::StrongFocus);
}

QtGLView::~QtGLView() {
    if (m_view) m_view->OnDestroy();
}

namespace {

class QtOffscreenContext : public COffscreenContext {
public:
    QtOffscreenContext(QtGLView& widget, int w, int h) : m_widget(widget), m_w(w), m_h(h) {
        m_widget.makeCurrent();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(w, h, format);
        if (!m_fbo->isValid()) m_fbo.reset();
    }
    ~QtOffscreenContext() override {
        m_widget.makeCurrent();
        m_fbo.reset();
        m_widget.doneCurrent();
    }
    bool IsValid() const { return m_fbo != nullptr; }
    BOOL MakeCurrent() override {
        if (!m_fbo) return FALSE;
        m_widget.makeCurrent();
        return m_fbo->bind() ? TRUE : FALSE;
    }
    void DoneCurrent() override {
        if (m_fbo) m_fbo->release();
    }
    BOOL ReadPixels(std::vector<BYTE>& rgba) override {
        if (!m_fbo || !m_fbo->bind()) return FALSE;
        rgba.resize(size_t(m_w) * size_t(m_h) * 4);
        while (glGetError() != GL_NO_ERROR) {
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_w, m_h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return glGetError() == GL_NO_ERROR ? TRUE : FALSE;
    }

private:
    QtGLView& m_widget;
    int m_w, m_h;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};

}  // namespace

std::unique_ptr<COffscreenContext> QtGLView::CreateOffscreenContext(int width, int height) {
    if (!HasGLContext() || width <= 0 || height <= 0) return nullptr;
    auto offscreen = std::make_unique<QtOffscreenContext>(*this, width, height);
    if (!offscreen->IsValid()) return nullptr;
    return offscreen;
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
    if (DrawingHeld()) {
        m_bSizeHeld = true;
        m_bPaintHeld = true;
        return;
    }
    ApplySize(w, h);
}

void QtGLView::ApplySize(int w, int h) {
    qreal ratio = devicePixelRatioF();
    m_bInPaint = true;
    m_view->OnSize(int(w * ratio), int(h * ratio));
    m_bInPaint = false;
    // The paint that follows a resize draws again (and sets the title).
    m_bSwapped = false;
}

void QtGLView::RedrawNow() {
    // Asked inside a resize (a window that shrinks, as when it leaves full screen) or a paint, a
    // paint of its own would run nested in the widget's: the context would be let go in the middle
    // of the resize and the picture composed from a buffer the widget no longer draws into. The
    // paint that follows draws the view anew.
    if (m_bInPaint) {
        m_bSwapped = false;
        update();
        return;
    }
    repaint();
}

void QtGLView::paintGL() {
    if (!m_bSwapped && DrawingHeld()) {
        m_bPaintHeld = true;
        return;
    }
    if (m_bSizeHeld && m_view) {
        m_bSizeHeld = false;
        ApplySize(width(), height());
    }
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

void QtGLView::DrawHeldPaint() {
    if (!m_bPaintHeld) return;
    m_bPaintHeld = false;
    update();
}

QPoint QtGLView::ViewPoint(const QPointF& p) const {
    const qreal ratio = devicePixelRatioF();
    return QPoint(int(p.x() * ratio), int(p.y() * ratio));
}

void QtGLView::SetCapture() {
    // The widget keeps the mouse from a press to its release by itself.
}

void QtGLView::ReleaseCapture() {}

void QtGLView::SetViewCursor(Cursor cursor) {
    setCursor(cursor == Cursor::Cross ? Qt::CrossCursor : Qt::ArrowCursor);
}

void QtGLView::AskCursor() {
    // The view sets its cursor when it wants one; otherwise the window's own arrow.
    if (!m_view || !m_view->OnSetCursor()) setCursor(Qt::ArrowCursor);
}

void QtGLView::enterEvent(QEnterEvent* event) {
    AskCursor();
    QOpenGLWidget::enterEvent(event);
}

void QtGLView::mouseMoveEvent(QMouseEvent* event) {
    AskCursor();
    if (m_view) {
        QPoint p = ViewPoint(event->position());
        m_view->OnMouseMove(MouseFlags(event->buttons(), event->modifiers()), p.x(), p.y());
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

void QtGLView::ForwardButton(QMouseEvent* event, bool down) {
    if (!m_view) return;
    QPoint p = ViewPoint(event->position());
    UINT flags = MouseFlags(event->buttons(), event->modifiers());
    using Handler = void (CKorvexView::*)(UINT, int, int);
    Handler handler = nullptr;
    switch (event->button()) {
    case Qt::LeftButton: handler = down ? &CKorvexView::OnLButtonDown : &CKorvexView::OnLButtonUp; break;
    case Qt::RightButton: handler = down ? &CKorvexView::OnRButtonDown : &CKorvexView::OnRButtonUp; break;
    case Qt::MiddleButton: handler = down ? &CKorvexView::OnMButtonDown : &CKorvexView::OnMButtonUp; break;
    default: return;
    }
    (m_view->*handler)(flags, p.x(), p.y());
}

void QtGLView::mousePressEvent(QMouseEvent* event) {
    ForwardButton(event, true);
    QOpenGLWidget::mousePressEvent(event);
}

void QtGLView::mouseReleaseEvent(QMouseEvent* event) {
    ForwardButton(event, false);
    QOpenGLWidget::mouseReleaseEvent(event);
}

void QtGLView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_view) {
        QPoint p = ViewPoint(event->position());
        UINT flags = MouseFlags(event->buttons(), event->modifiers());
        if (event->button() == Qt::LeftButton) m_view->OnLButtonDblClk(flags, p.x(), p.y());
        else if (event->button() == Qt::RightButton) m_view->OnRButtonDblClk(flags, p.x(), p.y());
        // The second press of the double click has reached the view already; the widget's default
        // would hand the view a third press, which a connect mode the double click started takes
        // as its target.
        event->accept();
        return;
    }
    QOpenGLWidget::mouseDoubleClickEvent(event);
}

void QtGLView::wheelEvent(QWheelEvent* event) {
    if (m_view) {
        QPoint p = ViewPoint(event->position());
        m_view->OnMouseWheel(MouseFlags(event->buttons(), event->modifiers()), event->angleDelta().y(), p.x(), p.y());
        event->accept();
        return;
    }
    QOpenGLWidget::wheelEvent(event);
}

void QtGLView::keyPressEvent(QKeyEvent* event) {
    if (UINT key = ViewKeyOf(event); m_view && key) {
        m_view->OnKeyDown(key);
        return;
    }
    QOpenGLWidget::keyPressEvent(event);
}

void QtGLView::keyReleaseEvent(QKeyEvent* event) {
    if (UINT key = ViewKeyOf(event); m_view && key) {
        if (!event->isAutoRepeat()) m_view->OnKeyUp(key);
        return;
    }
    QOpenGLWidget::keyReleaseEvent(event);
}

// ---- Label windows ------------------------------------------------------------------------------

int QtGLView::CreateLabelWindow(const CString& text, const UiRect& rect, int colorKind) {
    const int handle = CViewHost::CreateLabelWindow(text, rect, colorKind);
    auto* label = new QtLabelWindow(QString::fromUtf8(text.c_str()), colorKind, this);
    // The rectangle is in the view's pixels; the widget is placed in the window's units.
    const qreal ratio = devicePixelRatioF();
    label->setGeometry(QRect(int(rect.left / ratio), int(rect.top / ratio), int(rect.Width() / ratio),
                             int(rect.Height() / ratio)));
    m_labelWidgets[handle] = label;
    return handle;
}

void QtGLView::ShowLabelWindow(int handle) {
    CViewHost::ShowLabelWindow(handle);
    if (QtLabelWindow* label = LabelWidget(handle)) {
        label->show();
        label->raise();
        label->repaint();
    }
}

void QtGLView::SetLabelColorKind(int handle, int colorKind) {
    CViewHost::SetLabelColorKind(handle, colorKind);
    if (QtLabelWindow* label = LabelWidget(handle)) label->SetColorKind(colorKind);
}

BOOL QtGLView::DestroyLabelWindow(int handle) {
    auto it = m_labelWidgets.find(handle);
    if (it != m_labelWidgets.end()) {
        delete it->second;
        m_labelWidgets.erase(it);
    }
    return CViewHost::DestroyLabelWindow(handle);
}

QtLabelWindow* QtGLView::LabelWidget(int handle) const {
    auto it = m_labelWidgets.find(handle);
    return it == m_labelWidgets.end() ? nullptr : it->second;
}

BOOL QtGLView::MeasureLabelText(const CString& text, int& cx, int& cy, int& averageWidth, int& height) {
    const QFontMetrics metrics(QtLabelWindow::MeasuringFont());
    const qreal ratio = devicePixelRatioF();
    cx = int(metrics.horizontalAdvance(QString::fromUtf8(text.c_str())) * ratio);
    cy = int(metrics.height() * ratio);
    averageWidth = int(metrics.averageCharWidth() * ratio);
    height = cy;
    return TRUE;
}

void QtGLView::InvalidateView() {
    CViewHost::InvalidateView();
    update();
}
