// The sizing bar's rules: where its sizing edge lies on each dock side, the cursor over it, and
// the docked size a drag of the edge gives.
#include <gtest/gtest.h>

#include <vector>

#include "fw/ui/SizingControlBar.h"

namespace {

// The bar's window: a frame of a given client size; records what the bar asked of it.
class RecordingBarWindow : public CSizingBarHost {
public:
    explicit RecordingBarWindow(CSizingControlBar& bar) : m_bar(bar) { bar.SetHost(this); }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void LockFrameUpdates(bool lock) override { locked = lock; }
    void InvertTracker(const UiRect& rect) override { trackers.push_back(rect); }
    void GetFrameClientSize(int& cx, int& cy) override { cx = frameWidth, cy = frameHeight; }
    void DelayRecalcLayout() override { ++layouts; }
    void RecalcNonClient() override { client = m_bar.OnNcCalcSize(width, height); }
    void Redraw() override {}

    bool captured = false, locked = false;
    std::vector<UiRect> trackers;
    int frameWidth = 1000, frameHeight = 700;
    int layouts = 0;
    int width = 200, height = 400;
    UiRect client;

private:
    CSizingControlBar& m_bar;
};

class SizingControlBarTest : public ::testing::Test {
protected:
    SizingControlBarTest() : window(bar) {
        bar.SetDockedSize(200, 150);
        bar.SetMinimumSize(80, 60);
    }
    void Dock(int side, int width, int height) {
        window.width = width, window.height = height;
        bar.OnWindowPosChanged(side, width, height);
    }
    // Presses on the middle of the edge, moves by delta across it (client coordinates) and
    // releases there.
    void Drag(int delta, bool loseCapture = false) {
        const UiRect e = bar.GetEdgeRect();
        const int x = (e.left + e.right) / 2 - window.client.left, y = (e.top + e.bottom) / 2 - window.client.top;
        ASSERT_TRUE(bar.OnNcLButtonDown(bar.OnNcHitTest((e.left + e.right) / 2, (e.top + e.bottom) / 2)));
        const bool across = bar.IsHorizontal();
        bar.OnMouseMove(across ? x : x + delta, across ? y + delta : y);
        if (loseCapture) bar.OnCaptureChanged(true);
        else bar.OnLButtonUp(across ? x : x + delta, across ? y + delta : y);
    }

    CSizingControlBar bar;
    RecordingBarWindow window;
};

TEST_F(SizingControlBarTest, TheEdgeLiesOnTheInnerSideAndTheCursorFollowsIt) {
    using B = CSizingControlBar;
    const int e = B::kDefaultEdgeWidth;
    struct Case {
        int side;
        UiRect edge, client;
        DWORD borders;
        B::Cursor cursor;
    } cases[] = {
        {B::AFX_IDW_DOCKBAR_TOP, {0, 400 - e, 200, 400}, {0, 0, 200, 400 - e}, B::CBRS_BORDER_ANY & ~DWORD(B::CBRS_BORDER_BOTTOM),
         B::Cursor::SizeNorthSouth},
        {B::AFX_IDW_DOCKBAR_BOTTOM, {0, 0, 200, e}, {0, e, 200, 400}, B::CBRS_BORDER_ANY & ~DWORD(B::CBRS_BORDER_TOP),
         B::Cursor::SizeNorthSouth},
        {B::AFX_IDW_DOCKBAR_LEFT, {200 - e, 0, 200, 400}, {0, 0, 200 - e, 400}, B::CBRS_BORDER_ANY & ~DWORD(B::CBRS_BORDER_RIGHT),
         B::Cursor::SizeWestEast},
        {B::AFX_IDW_DOCKBAR_RIGHT, {0, 0, e, 400}, {e, 0, 200, 400}, B::CBRS_BORDER_ANY & ~DWORD(B::CBRS_BORDER_LEFT),
         B::Cursor::SizeWestEast},
        {B::kFloating, {}, {0, 0, 200, 400}, B::CBRS_BORDER_ANY, B::Cursor::Default},
    };
    for (const Case& c : cases) {
        Dock(c.side, 200, 400);
        EXPECT_EQ(bar.GetEdgeRect(), c.edge) << c.side;
        EXPECT_EQ(window.client, c.client) << c.side;
        EXPECT_EQ(bar.GetBarStyle() & B::CBRS_BORDER_ANY, c.borders) << c.side;
        const B::Hit onEdge = bar.OnNcHitTest((c.edge.left + c.edge.right) / 2, (c.edge.top + c.edge.bottom) / 2);
        EXPECT_EQ(bar.OnSetCursor(onEdge), c.cursor) << c.side;
        EXPECT_EQ(bar.OnNcHitTest(100, 200), B::Hit::Default) << c.side;  // the middle is client area
        EXPECT_EQ(bar.OnNcLButtonDown(onEdge), c.side != B::kFloating) << c.side;
        if (bar.IsTracking()) bar.OnCaptureChanged(true);
    }
}

TEST_F(SizingControlBarTest, ADragSetsTheDockedSizeWithinTheFrameAndTheMinimum) {
    using B = CSizingControlBar;
    struct Case {
        int side, delta;
        int width, height;  // docked sizes afterwards
    } cases[] = {
        {B::AFX_IDW_DOCKBAR_LEFT, 1500, 1200, 150},   // at most the size plus the frame's client width
        {B::AFX_IDW_DOCKBAR_LEFT, -500, 80, 150},     // at least the minimum
        {B::AFX_IDW_DOCKBAR_LEFT, 30, 230, 150},
        {B::AFX_IDW_DOCKBAR_RIGHT, -30, 230, 150},    // a bar docked right grows to the left
        {B::AFX_IDW_DOCKBAR_RIGHT, 50, 150, 150},
        {B::AFX_IDW_DOCKBAR_TOP, 40, 200, 190},
        {B::AFX_IDW_DOCKBAR_BOTTOM, -40, 200, 190},   // a bar docked bottom grows upwards
        {B::AFX_IDW_DOCKBAR_BOTTOM, 2000, 200, 60},
        {B::AFX_IDW_DOCKBAR_TOP, 5000, 200, 850},
    };
    for (const Case& c : cases) {
        bar.SetDockedSize(200, 150);
        Dock(B::kFloating, 10, 10);
        Dock(c.side, 200, 150);
        Drag(c.delta);
        EXPECT_EQ(bar.GetDockedWidth(), c.width) << c.side << " " << c.delta;
        EXPECT_EQ(bar.GetDockedHeight(), c.height) << c.side << " " << c.delta;
        EXPECT_FALSE(bar.IsTracking());
        EXPECT_FALSE(window.captured);
        EXPECT_FALSE(window.locked);
    }
    EXPECT_EQ(window.layouts, int(std::size(cases)));
}

TEST_F(SizingControlBarTest, LosingTheCaptureDuringADragKeepsTheSizeAndErasesTheOutline) {
    Dock(CSizingControlBar::AFX_IDW_DOCKBAR_LEFT, 200, 400);
    Drag(300, true);
    EXPECT_EQ(bar.GetDockedWidth(), 200);
    EXPECT_EQ(window.layouts, 0);
    EXPECT_FALSE(window.captured);
    EXPECT_FALSE(window.locked);
    // Drawn at the start, erased and drawn at the move, erased at the end: an even count, each
    // outline drawn twice.
    ASSERT_EQ(window.trackers.size(), 4u);
    EXPECT_EQ(window.trackers[0], window.trackers[1]);
    EXPECT_EQ(window.trackers[2], window.trackers[3]);
    // The outline is the edge shrunk by 1, its bottom raised by 4 on a bar docked at a side.
    const UiRect e = bar.GetEdgeRect();
    EXPECT_EQ(window.trackers[0], (UiRect{e.left + 1, e.top + 1, e.right - 1, e.bottom - 5}));
    EXPECT_EQ(window.trackers[2].left, window.trackers[0].left + 300);
}

}  // namespace
