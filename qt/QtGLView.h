#pragma once
// The window of one 3D view: an OpenGL widget whose context the view draws into. It forwards
// creation, size and paint to the view and draws the view's overlay lines over the picture.
#include <QOpenGLWidget>
#include <functional>
#include <map>
#include <vector>

#include "view/ViewHost.h"

class CKorvexView;
class QtLabelWindow;

class QtGLView : public QOpenGLWidget, public CViewHost {
public:
    explicit QtGLView(CKorvexView* view, QWidget* parent = nullptr);
    ~QtGLView() override;

    // The view is gone: nothing more is forwarded.
    void Detach() { m_view = nullptr; }
    // While `held` answers true (the tick runs, and the model may be part way through its step: a
    // message box a device raised in it runs its own event loop), a paint or resize of the window
    // keeps the picture it has and draws nothing of the model; DrawHeldPaint draws what was put
    // off then.
    void HoldDrawingWhile(std::function<bool()> held) { m_drawingHeld = std::move(held); }
    void DrawHeldPaint();
    CKorvexView* View() const { return m_view; }
    int SwapCount() const { return m_nSwaps; }

    // CViewHost
    BOOL HasGLContext() const override;
    BOOL MakeCurrent() override;
    void DoneCurrent() override;
    void SwapBuffers() override;
    void RedrawNow() override;
    BOOL DrawOverlayLine(int x1, int y1, int x2, int y2, COLORREF color) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    void SetViewCursor(Cursor cursor) override;
    // A frame buffer object of that size in the widget's context (its display lists stay valid).
    std::unique_ptr<COffscreenContext> CreateOffscreenContext(int width, int height) override;
    // Labels are child widgets of the view (the records of the base are kept as well).
    int CreateLabelWindow(const CString& text, const UiRect& rect, int colorKind) override;
    void ShowLabelWindow(int handle) override;
    void SetLabelColorKind(int handle, int colorKind) override;
    BOOL DestroyLabelWindow(int handle) override;
    BOOL MeasureLabelText(const CString& text, int& cx, int& cy, int& averageWidth, int& height) override;
    void InvalidateView() override;
    // The widget of a label (null when there is none).
    QtLabelWindow* LabelWidget(int handle) const;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    struct OverlayLine {
        int x1, y1, x2, y2;
        COLORREF color;
    };
    // The pointer is over the window: the view's cursor, or the arrow.
    void AskCursor();
    // The event's point in the view's pixels.
    QPoint ViewPoint(const QPointF& p) const;
    // A button pressed (down) or released, to the view's handler of that button.
    void ForwardButton(QMouseEvent* event, bool down);
    bool DrawingHeld() const { return m_drawingHeld && m_drawingHeld(); }
    // Hands the window's size to the view, which draws for it.
    void ApplySize(int w, int h);
    CKorvexView* m_view;
    std::function<bool()> m_drawingHeld;
    bool m_bPaintHeld = false;
    bool m_bSizeHeld = false;
    bool m_bInPaint = false;
    bool m_bSwapped = false;
    int m_nSwaps = 0;
    std::vector<OverlayLine> m_overlay;
    std::map<int, QtLabelWindow*> m_labelWidgets;
};
