#pragma once
// What a 3D view needs of the window it lives in: an OpenGL context made current and released,
// the buffer swap, an immediate full redraw, and lines drawn over the finished picture. The Qt
// host gives a GL widget; tests give a context of their own.
#include <memory>
#include <vector>

#include "fw/Types.h"
#include "fw/ui/UiTypes.h"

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
    // A new off-screen context of width x height pixels with depth buffer; null when the host
    // cannot make one.
    virtual std::unique_ptr<COffscreenContext> CreateOffscreenContext(int /*width*/, int /*height*/) {
        return nullptr;
    }
};
