#pragma once
// The boxes a drawing emits, read back through GL feedback as their extents in the frame they were
// drawn in: for the merge conveyors' legs and bars, which no view from above tells apart.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/GlTestContext.h"
#include "common/SlantedFeedbackView.h"
#include "gfx/BoxPrimitives.h"

// The boxes a drawing emits, as their extents in the element's frame.
struct DrawnBox {
    float lo[3], hi[3];
    float Centre(int axis) const { return (lo[axis] + hi[axis]) / 2.0f; }
    float Size(int axis) const { return hi[axis] - lo[axis]; }
};

inline std::vector<DrawnBox> BoxesDrawnBy(const std::function<void()>& draw) {
    // A slanted view, so that no face lies edge-on, whose points are turned back into the frame.
    const SlantedFeedbackView view(3.0, 10.0);
    // The polygons one box gives (the faces, split or not by the renderer).
    const size_t perBox = CaptureFeedback([] { DrawBox(1.0, 1.0, 1.0, 1); }).size();
    const std::vector<FeedbackPrimitive> drawn = CaptureFeedback(draw);
    std::vector<DrawnBox> boxes;
    EXPECT_GT(perBox, 0u);
    if (perBox == 0) return boxes;
    EXPECT_EQ(drawn.size() % perBox, 0u);
    for (size_t i = 0; i + perBox <= drawn.size(); i += perBox) {
        DrawnBox b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (size_t f = i; f < i + perBox; ++f) {
            EXPECT_EQ(drawn[f].kind, FeedbackPrimitive::Polygon);
            for (const auto& v : drawn[f].vertices) {
                const std::array<double, 3> p = view.ToFrame(v);
                for (int a = 0; a < 3; ++a) {
                    b.lo[a] = std::min(b.lo[a], float(p[a]));
                    b.hi[a] = std::max(b.hi[a], float(p[a]));
                }
            }
        }
        boxes.push_back(b);
    }
    return boxes;
}
