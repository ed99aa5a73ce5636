#pragma once
// Where a drawing lies: the extents, in the frame it is drawn in, of every vertex it emits (faces
// and outlines alike), read back through GL feedback.
#include <algorithm>
#include <functional>

#include "common/GlTestContext.h"
#include "common/SlantedFeedbackView.h"

struct DrawnExtent {
    float lo[3], hi[3];
};

// The drawing must fit within `half` metres of the origin.
inline DrawnExtent ExtentDrawnBy(const std::function<void()>& draw, double half = 10.0) {
    const SlantedFeedbackView view(half, 2.0 * half);
    DrawnExtent e{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (const FeedbackPrimitive& p : CaptureFeedback(draw))
        for (const auto& v : p.vertices) {
            const std::array<double, 3> q = view.ToFrame(v);
            for (int a = 0; a < 3; ++a) {
                e.lo[a] = std::min(e.lo[a], float(q[a]));
                e.hi[a] = std::max(e.hi[a], float(q[a]));
            }
        }
    return e;
}
