// The job manager's drawing in a plan view: its help links in their colours, and the data-file
// marker boxes above its half-size copy.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/GlTestContext.h"
#include "logic/jobs/GLJobManager.h"

namespace {

bool IsColour(const std::array<uint8_t, 4>& pixel, int r, int g, int b) {
    return std::abs(pixel[0] - r) <= 3 && std::abs(pixel[1] - g) <= 3 && std::abs(pixel[2] - b) <= 3;
}

TEST(JobManagerDraw, ASelectedManagerShowsItsHelpLinksInTheirColours) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    CGLJobManager jm, helper, helped;
    helper.SetPosition(1.5f, 0.0f, 0.0f);
    helped.SetPosition(-1.5f, 0.0f, 0.0f);
    jm.AddControlLink1("HelpConnect", &helper);   // outgoing
    jm.AddControlLink2("HelpConnect", &helped);   // incoming
    const struct { int selected; bool shown; } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        jm.SetSelected(c.selected);
        gl->ResetToPlanView(1.6);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        jm.Draw(nullptr, 0, 1);
        // Between the manager's box and the other elements, on each line.
        const auto out = gl->Project(0.75, 0.0, 0.0);
        const auto in = gl->Project(-0.75, 0.0, 0.0);
        const auto outPixel = gl->ReadPixel(int(out[0]), int(out[1]));
        const auto inPixel = gl->ReadPixel(int(in[0]), int(in[1]));
        EXPECT_EQ(IsColour(outPixel, 178, 102, 0), c.shown);
        EXPECT_EQ(IsColour(inPixel, 0, 127, 25), c.shown);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    jm.SetSelected(0);
    gl->Reset();
}

TEST(JobManagerDraw, TheMainDataFileMarkerStandsAboveTheHalfSizeCopy) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    CGLJobManager jm;
    jm.SetColor1(1.0f, 0.0f, 0.0f);
    // The highest surface drawn at the centre: the half-size copy's top, or the marker's above it.
    auto topAtCentre = [&](int marker) {
        jm.m_bDataFile0Loaded = marker;
        float highest = -1.0f;
        const auto primitives = CaptureFeedback([&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(-2, 2, -2, 2, -10, 10);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            // Seen from the side: window y is the height.
            jm.Draw(nullptr, 0, 1);
        });
        for (const FeedbackPrimitive& p : primitives)
            for (const auto& v : p.vertices) highest = std::max(highest, v[1]);
        return highest;
    };
    gl->Reset();
    const float plain = topAtCentre(0);
    const float marked = topAtCentre(1);
    // Window units: 128 pixels over 4 m. The copy's top stands at 0.6 + 0.2 + 0.3 = 1.1 m; the
    // frame then rises by 0.4 m more and halves again: the marker, a third of the height at a quarter
    // scale, tops out at 1.2 + 0.05 m.
    const double pixelsPerMetre = GlTestContext::kHeight / 4.0;
    EXPECT_NEAR(plain, (2.0 + 1.1) * pixelsPerMetre, 0.5);
    EXPECT_NEAR(marked, (2.0 + 1.25) * pixelsPerMetre, 0.5);
    gl->Reset();
}

}  // namespace
