#pragma once
// The test program's GL context as a 3D view's window: it counts swaps and redraws and keeps the
// overlay lines, the mouse capture and the context menus the view asks for.
#include <vector>

#include "view/ViewHost.h"

class TestViewHost : public CViewHost {
public:
    struct Menu {
        int subMenu;
        std::vector<CCmdUI> states;
        int x, y;
    };
    BOOL HasGLContext() const override { return hasContext; }
    BOOL MakeCurrent() override { return hasContext; }
    void DoneCurrent() override {}
    void SwapBuffers() override { ++swaps; }
    void RedrawNow() override { ++redraws; }
    BOOL DrawOverlayLine(int x1, int y1, int x2, int y2, COLORREF color) override {
        lines.push_back({x1, y1, x2, y2, int(color)});
        return penWorks;
    }
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    void ShowContextMenu(int subMenu, const std::vector<CCmdUI>& states, int x, int y) override {
        menus.push_back({subMenu, states, x, y});
    }
    bool hasContext = false;
    bool penWorks = true;
    bool captured = false;
    int swaps = 0, redraws = 0;
    std::vector<std::vector<int>> lines;
    std::vector<Menu> menus;
};
