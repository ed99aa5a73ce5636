#pragma once
// CSizingControlBar: a dockable control bar whose docked size the user changes by dragging a
// sizing edge on its inner side (the side that faces the frame's middle). The bar keeps the sizing
// rules; its host window forwards the non-client sizing, hit tests, cursor questions and mouse
// events here and does what the bar asks of a window (capture, drawing the drag outline, the
// frame's layout). Docked sizes are read by the layout of the bar's derived classes, which may
// live in any layer above this one (a view's bar as well as a frame's).
#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

// What the bar asks of its window and of the frame it docks in.
class CSizingBarHost {
public:
    virtual ~CSizingBarHost() = default;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Stops (TRUE) or lets again (FALSE) the frame window draw while the edge is dragged.
    virtual void LockFrameUpdates(bool lock) = 0;
    // Inverts the drag outline (the rectangle, in the bar's window coordinates, shrunk by 1 on
    // the frame's window): drawing it twice erases it.
    virtual void InvertTracker(const UiRect& rect) = 0;
    // The frame window's client size.
    virtual void GetFrameClientSize(int& cx, int& cy) = 0;
    // The frame lays its bars out again when it is idle (a docked size changed).
    virtual void DelayRecalcLayout() = 0;
    // The bar's window sizes its non-client area again (CSizingControlBar::OnNcCalcSize).
    virtual void RecalcNonClient() = 0;
    // The bar's window is drawn again.
    virtual void Redraw() = 0;
};

class CSizingControlBar {
public:
    // Control ids of the frame's dock bars; any other dock side is a floating bar.
    enum : int {
        AFX_IDW_DOCKBAR_TOP = 59419,
        AFX_IDW_DOCKBAR_LEFT = 59420,
        AFX_IDW_DOCKBAR_RIGHT = 59421,
        AFX_IDW_DOCKBAR_BOTTOM = 59422,
        kFloating = 0,
    };
    // Border bits of the bar's style.
    enum : DWORD {
        CBRS_BORDER_LEFT = 0x0100,
        CBRS_BORDER_TOP = 0x0200,
        CBRS_BORDER_RIGHT = 0x0400,
        CBRS_BORDER_BOTTOM = 0x0800,
        CBRS_BORDER_ANY = 0x0F00,
    };
    enum class Hit { Default, SizeBorder };
    enum class Cursor { Default, SizeNorthSouth, SizeWestEast };
    // The edge's thickness when none is given.
    static constexpr int kDefaultEdgeWidth = 6;

    CSizingControlBar();
    virtual ~CSizingControlBar() = default;
    void SetHost(CSizingBarHost* host) { m_pHost = host; }

    // Docked sizes and their minimum: width when docked left or right, height when top or bottom.
    void SetDockedSize(int cx, int cy) { m_szDocked[0] = cx, m_szDocked[1] = cy; }
    void SetMinimumSize(int cx, int cy) { m_szMin[0] = cx, m_szMin[1] = cy; }
    int GetDockedWidth() const { return m_szDocked[0]; }
    int GetDockedHeight() const { return m_szDocked[1]; }
    int GetMinimumWidth() const { return m_szMin[0]; }
    int GetMinimumHeight() const { return m_szMin[1]; }
    void SetEdgeWidth(int width) { m_nEdgeWidth = width; }
    int GetEdgeWidth() const { return m_nEdgeWidth; }
    int GetDockSide() const { return m_nDockSide; }
    bool IsFloating() const;
    // Docked top or bottom: the edge runs across and is dragged up and down.
    bool IsHorizontal() const;
    DWORD GetBarStyle() const { return m_dwStyle; }
    const UiRect& GetEdgeRect() const { return m_rectEdge; }
    bool IsTracking() const { return m_bTracking != 0; }
    const UiRect& GetTrackerRect() const { return m_rectTracker; }

    // ---- Window messages ---------------------------------------------------------------------------
    // Non-client sizing of a window of that size: the edge takes the inner side (docked top: the
    // bottom strip; left: the right strip; right: the left strip; bottom: the top strip; floating:
    // none) and the border bits name the other sides. Answers the client rectangle in window
    // coordinates.
    UiRect OnNcCalcSize(int width, int height);
    // A point (window coordinates) inside the edge of a docked bar is the sizing border.
    Hit OnNcHitTest(int x, int y) const;
    // The sizing cursor on the sizing border while no drag is running.
    Cursor OnSetCursor(Hit hit) const;
    // A button goes down on the sizing border (window coordinates): the drag of the edge begins.
    // TRUE when it began.
    bool OnNcLButtonDown(Hit hit);
    // Mouse moves and the release while dragging, in client coordinates.
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    // The mouse capture went to another window: the drag ends without taking the size.
    void OnCaptureChanged(bool toAnotherWindow);
    // The window was moved or sized, or docked elsewhere (dockSide: the control id of its dock bar).
    void OnWindowPosChanged(int dockSide, int width, int height);

private:
    void StartTracking();
    void StopTracking(bool acceptSize);
    // Moves a client point into window coordinates and the drag outline to it.
    void TrackTo(int x, int y);
    int TrackerCentre() const;
    void DrawTracker();

    CSizingBarHost* m_pHost = nullptr;
    int m_szMin[2] = {32, 32};
    int m_szDocked[2] = {200, 200};
    UiRect m_rectEdge;
    int m_nEdgeWidth = kDefaultEdgeWidth;
    int m_nDockSide = kFloating;
    DWORD m_dwStyle = CBRS_BORDER_ANY;
    int m_bTracking = 0;
    UiRect m_rectTracker;
    int m_ptStart[2] = {0, 0};
    int m_bInRecalcNC = 0;
    int m_szWindow[2] = {0, 0};
};
