#pragma once
// The lowest and the highest point a drawing reaches, in metres of the frame it is drawn in, read
// back through GL feedback in a side view of a 40 m box: for a device that has to stand on its base.
#include <GL/gl.h>

#include <algorithm>
#include <functional>

#include "common/GlTestContext.h"

struct DrawnHeights {
    float low, high;
};

inline DrawnHeights HeightsDrawnBy(const std::function<void()>& draw) {
    constexpr double kHalf = 20.0;
    GlTestContext::Get()->Reset();
    glMatrixMode(GL_PROJECTION);
    glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
    glMatrixMode(GL_MODELVIEW);
    float low = 1e9f, high = -1e9f;
    for (const FeedbackPrimitive& p : CaptureFeedback(draw))
        for (const auto& v : p.vertices) {
            low = std::min(low, v[1]);
            high = std::max(high, v[1]);
        }
    auto metres = [](float row) { return float(row / GlTestContext::kHeight * 2.0 * kHalf - kHalf); };
    return {metres(low), metres(high)};
}
