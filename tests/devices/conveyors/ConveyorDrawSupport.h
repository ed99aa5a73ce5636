#pragma once
// What the drawing tests of the merge conveyors share: a load drawn as a white floor box, and the
// test for a colour channel that stands above the others.
#include <GL/gl.h>

#include <array>

#include "ConveyorTestSupport.h"
#include "devices/loads/LoadSupport.h"
#include "gfx/BoxPrimitives.h"

// A load that draws a floor box of its size in pure white at its position.
class DrawnLoad : public TestLoad {
public:
    explicit DrawnLoad(float length = 0.3f) : TestLoad("LOAD", length) {}
    void Draw(DrawingView*, int, int solid) override {
        PushElementPlacement(this);
        glColor3f(1.0f, 1.0f, 1.0f);
        DrawFloorBox(GetLength(), GetHeight(), GetWidth(), solid);
        glPopMatrix();
    }
};

// True when the channel is lit and above both others.
inline bool IsDominant(const std::array<int, 3>& c, int channel) {
    for (int i = 0; i < 3; ++i)
        if (i != channel && c[i] >= c[channel]) return false;
    return c[channel] > 0;
}
