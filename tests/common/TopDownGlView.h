#pragma once
// Drawing tests that look straight down on the floor: an orthographic view of x and z from -1.6 to
// 1.6 with the depth test on, so that what stands higher covers what lies below it.
#include <GL/gl.h>

#include <array>

#include "common/GlTestContext.h"

namespace top_down_gl {

// Sets the view up; false when there is no display to draw on.
inline bool Begin() {
    GlTestContext* gl = GlTestContext::Get();
    if (!gl) return false;
    gl->ResetToPlanView(1.6);
    return true;
}

inline void End() {
    if (!GlTestContext::Get()) return;
    glDisable(GL_DEPTH_TEST);
    GlTestContext::Get()->Reset();
}

// The colour drawn at the world point (x, z) seen from above.
inline std::array<int, 3> ColourAt(float x, float z) {
    GlTestContext* gl = GlTestContext::Get();
    const auto w = gl->Project(x, 0.0, z);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    return {p[0], p[1], p[2]};
}

// A fresh picture in flat colours (some drawings switch lighting back on after them).
inline void Clear() {
    glDisable(GL_LIGHTING);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace top_down_gl
