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
#include "gfx/BoxPrimitives.h"

// The boxes a drawing emits, as their extents in the element's frame.
struct DrawnBox {
    float lo[3], hi[3];
    float Centre(int axis) const { return (lo[axis] + hi[axis]) / 2.0f; }
    float Size(int axis) const { return hi[axis] - lo[axis]; }
};

inline std::vector<DrawnBox> BoxesDrawnBy(const std::function<void()>& draw) {
    // A slanted view, so that no face lies edge-on, whose points are turned back into the frame.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3.0, 3.0, -3.0, 3.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    GLdouble model[16], proj[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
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
                double p[3];
                gluUnProject(v[0], v[1], v[2], model, proj, viewport, &p[0], &p[1], &p[2]);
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
