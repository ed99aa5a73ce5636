#pragma once
// An element that records the modelview matrix each of its draws runs under.
#include <GL/gl.h>

#include <array>
#include <vector>

#include "core/GLElement.h"

class DrawProbe : public CGLElement {
public:
    void Draw(DrawingView*, int, int) override {
        std::array<double, 16> m{};
        glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
        draws.push_back(m);
    }
    std::vector<std::array<double, 16>> draws;
};
