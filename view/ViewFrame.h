#pragma once
// What a 3D view asks of the window frame that holds it: the document's title and the frame's
// caption, the window placement that a saved view state carries, and full-screen mode. The shell's
// child frame implements it.
#include "fw/String.h"
#include "fw/Types.h"

class ViewFrame {
public:
    // The window placement a saved view state gives the frame (and that it writes back).
    struct Placement {
        int flags = 0, length = 44, showCmd = 1;
        int minPosition[2] = {-1, -1}, maxPosition[2] = {-1, -1};
        int normalPosition[4] = {0, 0, 0, 0};
    };

    virtual ~ViewFrame() = default;

    // The document's title as the window shows it.
    virtual CString GetDocumentTitle() const = 0;
    // The window's caption.
    virtual void SetWindowText(const CString& title) = 0;
    // Keeps the placement and moves the window to it.
    virtual void SetWindowPlacement(const Placement& placement) = 0;
    // The window's placement as it is now (the stored one where the window cannot tell).
    virtual const Placement& GetWindowPlacement() const = 0;
    virtual void EnterFullScreen() = 0;
    virtual BOOL IsFullScreen() const = 0;
    // The main frame's location bar shows the current element's position anew.
    virtual void RefreshLocationBar() {}
    // The main frame's location, property and layer bars show the document's selection anew.
    virtual void ShowSelectionInBars() {}
    // Runs a command of the frame's tables (a context-menu choice of the view).
    virtual BOOL ExecuteCommand(UINT id) { (void)id; return FALSE; }
    // Sizes the frame so that the view's client area is exactly width x height (position and
    // stacking kept); FALSE where the frame cannot.
    virtual BOOL ResizeViewClient(int width, int height) { (void)width; (void)height; return FALSE; }
};
