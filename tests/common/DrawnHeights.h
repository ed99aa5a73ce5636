#pragma once
// The lowest and the highest point a drawing reaches, in metres of the frame it is drawn in, read
// back through GL feedback within 20 m of the origin: for a device that has to stand on its base.
#include <functional>

#include "common/DrawnExtent.h"
#include "common/GlTestContext.h"

struct DrawnHeights {
    float low, high;
};

inline DrawnHeights HeightsDrawnBy(const std::function<void()>& draw) {
    GlTestContext::Get()->Reset();
    const DrawnExtent e = ExtentDrawnBy(draw, 20.0);
    return {e.lo[1], e.hi[1]};
}
