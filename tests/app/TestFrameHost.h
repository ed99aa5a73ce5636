#pragma once
// A frame host without a window system: timers fire when a test says so, child windows and bars
// are recorded.
#include <functional>
#include <map>
#include <vector>

#include "app/ChildFrame.h"
#include "app/FrameHost.h"
#include "app/MainFrame.h"
#include "view/KorvexView.h"

class TestFrameHost : public CFrameHost {
public:
    UINT StartTickTimer(UINT delayMs, std::function<void()> fire) override {
        lastDelay = delayMs;
        m_timers[++m_nextId] = std::move(fire);
        return m_nextId;
    }
    void KillTickTimer(UINT id) override { m_timers.erase(id); }
    int PendingTimers() const { return int(m_timers.size()); }
    // Fires the oldest pending timer (as the event loop would); false when none is pending.
    bool FireTimer() {
        if (m_timers.empty()) return false;
        auto it = m_timers.begin();
        auto fire = std::move(it->second);
        m_timers.erase(it);
        fire();
        return true;
    }

    BOOL CreateFrameWindow(CMainFrame&) override { return refuseFrame ? FALSE : TRUE; }
    void ShowFrameWindow() override { frameShown = true; }
    void MaximizeFrameWindow() override { ++frameMaximizations; }
    void ShowBar(UINT barId, bool visible) override { bars[barId] = visible; }
    BOOL CreateChildWindow(CChildFrame& child) override {
        children.push_back(&child);
        return TRUE;
    }
    void DestroyChildWindow(CChildFrame& child) override { std::erase(children, &child); }
    void SetChildTitle(CChildFrame& child, const CString& title) override { titles[&child] = title; }
    BOOL IsChildMaximized(CChildFrame&) override { return childMaximized; }
    void ShowFullScreen(CChildFrame*) override { ++fullScreenShows; }
    void LeaveFullScreen(CChildFrame*, BOOL wasMaximized) override { leftWithMaximized.push_back(wasMaximized); }
    void CascadeChildren() override { ++cascades; }
    // The window takes the size: its view gets the client size, as a window system would tell it.
    BOOL ResizeChildClient(CChildFrame& child, int width, int height) override {
        resizes.push_back({&child, width, height});
        if (refuseResize) return FALSE;
        child.GetActiveView()->OnSize(width, height);
        return TRUE;
    }

    bool refuseFrame = false;
    bool frameShown = false;
    int frameMaximizations = 0;
    UINT lastDelay = 0;
    std::map<UINT, bool> bars;
    std::vector<CChildFrame*> children;
    std::map<const CChildFrame*, CString> titles;
    BOOL childMaximized = FALSE;
    int fullScreenShows = 0;
    std::vector<BOOL> leftWithMaximized;
    int cascades = 0;
    struct Resize {
        CChildFrame* child;
        int width, height;
        friend bool operator==(const Resize&, const Resize&) = default;
    };
    std::vector<Resize> resizes;
    bool refuseResize = false;

private:
    UINT m_nextId = 0;
    std::map<UINT, std::function<void()>> m_timers;
};
