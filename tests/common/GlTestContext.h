#pragma once
// One OpenGL context per test program (a hidden freeglut window on $DISPLAY with depth and stencil
// buffers; freeglut cannot be initialised twice), a fixed viewport, pixel read-back and GL
// feedback-mode capture.
// Tests that draw start with KX_REQUIRE_GL(), which skips them when there is no display.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

class GlTestContext {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    // The program's context, made current; null when there is no display, and once the tests have
    // ended (the context is closed then, before the program's exit handlers run).
    static GlTestContext* Get();

    // Back to a known state: viewport, identity projection and modelview, no lighting, culling,
    // depth test or blending, colour (1, 1, 1), cleared to black (colour and depth).
    void Reset();
    // Reset, then a plan view: looking straight down (depth test on) on x and z from -half to half.
    void ResetToPlanView(double half);
    // Pixel (x, y) of the back buffer, counted from the lower left, as RGBA bytes.
    std::array<uint8_t, 4> ReadPixel(int x, int y);
    // Window position of an object point under the current matrices and viewport.
    std::array<double, 3> Project(double x, double y, double z);

private:
    class ContextTeardown;
    GlTestContext() = default;
    void Close();
    int m_window = 0;
};

#define KX_REQUIRE_GL()                                                     \
    do {                                                                    \
        if (!GlTestContext::Get()) { GTEST_SKIP() << "no X display for GL"; } \
    } while (0)

// One primitive as GL feedback mode reports it, in window coordinates (x, y, depth).
struct FeedbackPrimitive {
    enum Kind { Point, Line, Polygon, Bitmap, Pixels };
    Kind kind;
    std::vector<std::array<float, 3>> vertices;
};

// Runs `draw` in feedback mode (GL_3D) and answers the primitives that reached rasterisation,
// after transformation, culling and clipping.
std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw, int bufferFloats = 1 << 18);

// Runs `draw` in selection mode, the name stack holding one name 0 as the view's picking pass
// starts it, and answers for each hit record, in the order written, the name on top of the stack.
// The current projection is the pick region (all of it unless a pick matrix is applied).
std::vector<unsigned> CapturePickNames(const std::function<void()>& draw);

// Number of display-list names in use among 1..maxName.
int CountDisplayLists(unsigned maxName = 8192);
