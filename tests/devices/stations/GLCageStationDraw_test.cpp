// The cage stations seen from above: the body in colour 1 at the centre and the input and output
// parts at the ends in their own colours.
#include <array>
#include <cstdlib>

#include "CageStationFixture.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/stations/GLCageStation.h"
#include "devices/stations/GLCageStation2.h"

namespace {

// GL hands a colour back as whole channel values from 0 to 255 and may round where int() cuts off,
// so each channel may differ by one. A channel of 0.1 gives 25.5, cut to 25, and a pixel value of
// 24, 25 or 26 passes.
bool Near(const std::array<int, 3>& c, float r, float g, float b) {
    return std::abs(c[0] - int(r * 255)) <= 1 && std::abs(c[1] - int(g * 255)) <= 1 && std::abs(c[2] - int(b * 255)) <= 1;
}

class CageStationDraw : public CageStationFixture {};

TEST_F(CageStationDraw, BothStationsShowTheirBodyAndPartColours) {
    GlTestContext* gl = GlTestContext::Get();
    if (!gl) GTEST_SKIP() << "no X display for GL";
    struct Case {
        CGLElement* station;
        float body[3];
    } cases[] = {{AddStation<CGLCageStation>("CAGE"), {0.8f, 0.8f, 0.1f}},
                 {AddStation<CGLCageStation2>("CAGE2"), {0.6f, 0.6f, 0.5f}}};
    for (const Case& c : cases) {
        // View and buffer are set anew for each station, and only that station is drawn, so no
        // pixel of the first can pass for one of the second.
        gl->ResetToPlanView(1.6);
        top_down_gl::Clear();
        c.station->Draw(nullptr, 1, 1);
        const auto body = top_down_gl::ColourAt(0.0f, 0.2f);
        // A customer cage the station holds covers the centre with its deck.
        float expected[3] = {c.body[0], c.body[1], c.body[2]};
        if (CGLElement* cage = c.station->GetLoad()) {
            expected[0] = cage->GetColor1Red();
            expected[1] = cage->GetColor1Green();
            expected[2] = cage->GetColor1Blue();
        }
        EXPECT_TRUE(Near(body, expected[0], expected[1], expected[2]))
            << c.station->GetName().str() << " " << body[0] << "," << body[1] << "," << body[2];
        const auto in = top_down_gl::ColourAt(-0.48f, 0.0f);
        // The expected colour is the station's colour 2 here and its colour 3 for the output, not
        // a colour read from the part, so swapped ends would fail.
        EXPECT_TRUE(Near(in, c.station->GetColor2Red(), c.station->GetColor2Green(), c.station->GetColor2Blue()))
            << in[0] << "," << in[1] << "," << in[2];
        const auto out = top_down_gl::ColourAt(0.48f, 0.0f);
        EXPECT_TRUE(Near(out, c.station->GetColor3Red(), c.station->GetColor3Green(), c.station->GetColor3Blue()))
            << out[0] << "," << out[1] << "," << out[2];
        // Read within the loop, so a GL error shows up in the pass of the station just drawn.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        top_down_gl::End();
    }
}

} // namespace
