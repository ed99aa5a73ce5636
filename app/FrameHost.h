#pragma once
// What the main frame needs of the window system: the one-shot tick timer, its own window built
// from the frame model, its bars shown and hidden, the MDI child windows that hold the 3D views,
// and full-screen mode. The Qt host gives a QMainWindow and QTimer; tests give a double.
#include <functional>

#include "fw/String.h"
#include "fw/Types.h"

class CChildFrame;
class CMainFrame;

class CFrameHost {
public:
    virtual ~CFrameHost() = default;

    // Arms a one-shot timer: after delayMs, fire() runs from the event loop (any loop, nested
    // modal ones included). Answers the timer's id, never 0.
    virtual UINT StartTickTimer(UINT delayMs, std::function<void()> fire) = 0;
    virtual void KillTickTimer(UINT id) = 0;

    // Builds the frame's window from its model (menus, tool bars, status panes, dialog bars);
    // FALSE when the window cannot be made.
    virtual BOOL CreateFrameWindow(CMainFrame& frame) = 0;
    virtual void ShowFrameWindow() = 0;
    // The frame's window fills the screen (shown maximised).
    virtual void MaximizeFrameWindow() {}
    // The frame goes: its window and bars are closed.
    virtual void DestroyFrameWindow() {}
    // Shows or hides a bar by its bar id (tool bars 59392, status bar 59393, dialog bars by id).
    virtual void ShowBar(UINT barId, bool visible) = 0;
    // The menus changed (a model opened or the last one closed).
    virtual void MenusChanged() {}

    // An MDI child window holding the child's view with an OpenGL context of its own; the host
    // calls the view's OnCreate, OnSize and OnDraw. FALSE when it cannot be made.
    virtual BOOL CreateChildWindow(CChildFrame& child) = 0;
    virtual void DestroyChildWindow(CChildFrame& child) = 0;
    virtual void SetChildTitle(CChildFrame& child, const CString& title) = 0;
    virtual BOOL IsChildMaximized(CChildFrame& child) { return FALSE; }
    // Brings the child window to the front as the active one.
    virtual void ActivateChild(CChildFrame& /*child*/) {}

    // Full screen: the frame without menu and caption over the whole screen with the active child
    // maximised; leaving gives back the window as it was (the child maximised or restored).
    virtual void ShowFullScreen(CChildFrame* child) {}
    virtual void LeaveFullScreen(CChildFrame* child, BOOL childWasMaximized) {}

    // ---- Sizing a view's window (a movie of a chosen size) ----
    // The MDI area arranges its child windows in a cascade, leaving disabled ones where they are.
    virtual void CascadeChildren() {}
    // Sizes the child's window so that its view's client area is exactly width x height pixels,
    // the window's position and stacking kept (a maximised or minimised window is shown normally
    // first). FALSE when the window is not known or does not take the size.
    virtual BOOL ResizeChildClient(CChildFrame& /*child*/, int /*width*/, int /*height*/) { return FALSE; }

    // ---- Child-window placement (a saved view state puts its window back where it was) ----
    // Moves the child's window to the child's stored placement (CChildFrame::GetStoredPlacement):
    // its rectangle when restored, in the MDI area's coordinates, and its show state.
    virtual void ApplyChildPlacement(CChildFrame& /*child*/) {}
    // The window's placement now: show state (1 normal, 2 minimised, 3 maximised) and, while it is
    // shown normally, its rectangle (left, top, right, bottom); a minimised or maximised window
    // leaves the rectangle as given. FALSE when the window is not known.
    virtual BOOL ReadChildPlacement(CChildFrame& /*child*/, int& /*showCmd*/, int /*normalPosition*/[4]) {
        return FALSE;
    }
};
