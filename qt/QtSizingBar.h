#pragma once
// A sizing control bar in the main window: a dock widget whose contents sit inside the bar's
// non-client area, with the sizing edge on the inner side. Mouse events on the edge go to the
// bar's rules; the docked size it takes is given to the main window's dock layout.
#include <QDockWidget>
#include <QPointer>

#include "fw/ui/SizingControlBar.h"

class QMainWindow;
class QRubberBand;

class QtSizingBar : public QWidget, public CSizingBarHost {
public:
    // The bar's window inside dock (which belongs to frame); contents fills its client area.
    QtSizingBar(CSizingControlBar& bar, QDockWidget* dock, QMainWindow* frame, QWidget* contents = nullptr);
    ~QtSizingBar() override;

    CSizingControlBar& Bar() const { return m_bar; }
    // The dock side of the dock widget as the bar counts it.
    int DockSide() const;
    // Whether the drag outline is showing.
    bool TrackerShown() const;

    // CSizingBarHost
    void SetCapture() override;
    void ReleaseCapture() override;
    void LockFrameUpdates(bool lock) override;
    void InvertTracker(const UiRect& rect) override;
    void GetFrameClientSize(int& cx, int& cy) override;
    void DelayRecalcLayout() override;
    void RecalcNonClient() override;
    void Redraw() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void NotePosition();
    void ApplyDockedSize();

    CSizingControlBar& m_bar;
    QDockWidget* m_dock;
    QPointer<QMainWindow> m_frame;
    QRubberBand* m_tracker = nullptr;
    UiRect m_client;
};
