#pragma once
// What a 3D view needs of the window it lives in: an OpenGL context made current and released,
// the buffer swap, an immediate full redraw, and lines drawn over the finished picture. The Qt
// host gives a GL widget; tests give a context of their own.
#include <memory>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/UiTypes.h"

// Button and key state that comes with a mouse event (as the window system sends it).
enum : UINT { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
// Virtual key codes of the keys the view handles.
enum : UINT {
    VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_UP = 0x26, VK_DOWN = 0x28, VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_DECIMAL = 0x6E, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
    VK_OEM_PERIOD = 0xBE,
};

// An off-screen picture of any size that a view renders into (the printed page): an OpenGL
// context of its own, made current, drawn and read back.
class COffscreenContext {
public:
    virtual ~COffscreenContext() = default;
    virtual BOOL MakeCurrent() = 0;
    virtual void DoneCurrent() = 0;
    // The picture as red, green, blue, alpha bytes, bottom row first, no row padding.
    virtual BOOL ReadPixels(std::vector<BYTE>& rgba) = 0;
};

class CViewHost {
public:
    virtual ~CViewHost() = default;
    // TRUE when the window has an OpenGL context (the pixel format was accepted).
    virtual BOOL HasGLContext() const = 0;
    // Makes the window's context current; FALSE when there is none.
    virtual BOOL MakeCurrent() = 0;
    // Makes no context current.
    virtual void DoneCurrent() = 0;
    virtual void SwapBuffers() = 0;
    // Repaints the whole window at once (used when the window shrinks).
    virtual void RedrawNow() {}
    // A one-pixel line over the picture from (x1, y1) to (x2, y2) in window pixels (y down), in
    // the colour 0x00BBGGRR. FALSE when the host could not make the pen: the line is not drawn.
    virtual BOOL DrawOverlayLine(int x1, int y1, int x2, int y2, COLORREF color) = 0;
    // The window takes every mouse event until released (a drag that leaves it goes on).
    virtual void SetCapture() {}
    virtual void ReleaseCapture() {}
    // Pops up sub-menu subMenu of the element context menu (menu 130) at (x, y) in window pixels,
    // with the given items greyed or enabled; the chosen command goes to the view's frame.
    virtual void ShowContextMenu(int subMenu, const std::vector<CCmdUI>& states, int x, int y) {
        (void)subMenu, (void)states, (void)x, (void)y;
    }
    // A new off-screen context of width x height pixels with depth buffer; null when the host
    // cannot make one.
    virtual std::unique_ptr<COffscreenContext> CreateOffscreenContext(int /*width*/, int /*height*/) {
        return nullptr;
    }

    // ---- Label windows over the view (device-name and value labels) ---------------------------
    // A label is a small, disabled, bordered child window of the view at a rectangle in the view's
    // pixels (y down) that shows one text centred, on the background of its colour kind (0 names,
    // 1 values and connection names). The base keeps them as records (a window system draws
    // nothing): a headless view's labels are what a test reads.
    struct LabelWindow {
        int handle = 0;
        CString text;
        UiRect rect;
        int colorKind = 0;
        bool visible = false;
        int paints = 0;  // how often it was shown and painted at once
    };
    // Makes a hidden label window; its handle, 0 when it cannot be made.
    virtual int CreateLabelWindow(const CString& text, const UiRect& rect, int colorKind);
    // Shows the label and paints it at once.
    virtual void ShowLabelWindow(int handle);
    virtual void SetLabelColorKind(int handle, int colorKind);
    // Destroys the label window; FALSE when there is no such window.
    virtual BOOL DestroyLabelWindow(int handle);
    // The text's extent (cx, cy) in the label's measuring font and that font's average character
    // width and height; FALSE when the text cannot be measured. The base measures every character
    // 6 pixels wide (a wide one 11) and 11 high.
    virtual BOOL MeasureLabelText(const CString& text, int& cx, int& cy, int& averageWidth, int& height);
    // The system's pointer size in pixels (32 x 32 in the base).
    virtual void GetCursorSize(int& width, int& height) {
        width = 32;
        height = 32;
    }
    // The view window gets a paint message (the labels' parent is repainted).
    virtual void InvalidateView() { ++m_nRepaints; }

    const std::vector<LabelWindow>& LabelWindows() const { return m_labels; }
    const LabelWindow* FindLabelWindow(int handle) const;
    int RepaintCount() const { return m_nRepaints; }

protected:
    LabelWindow* FindLabelRecord(int handle);

private:
    std::vector<LabelWindow> m_labels;
    int m_nNextLabel = 0;
    int m_nRepaints = 0;
};
