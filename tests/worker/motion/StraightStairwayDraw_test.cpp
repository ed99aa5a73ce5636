// The stairway drawn under a real GL context: the slab in colour 1 seen from above, and a drawn
// stairway keeps the frame its placement gives without a view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TopDownGlView.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/motion/GLStraightStairway.h"

namespace {

// Control stays down for the whole of a test, so stairways built in it start from the built-in
// values and not from a settings file. The scoped host is declared after host and is therefore
// destroyed before it.
class StairwayDraw : public ::testing::Test {
protected:
    StairwayDraw() { host.SetKeyHeld(UiKey::Control, true); }
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scoped{host};
};

TEST_F(StairwayDraw, TheSlabShowsColourOneFromAbove) {
    GlTestContext* gl = GlTestContext::Get();
    if (!gl) GTEST_SKIP() << "no display";
    CGLStraightStairway s;
    s.SetDimensions(2.0f, 1.0f, 1.0f);
    s.SetLandingLength(0.4f);
    s.ValidateGeometry();
    gl->ResetToPlanView(3.0);
    top_down_gl::Clear();
    s.Draw(nullptr, 1, 1);
    // No position was set, so the sample at plan point (0, 0) is meant to hit the middle of the
    // run.
    const std::array<int, 3> c = top_down_gl::ColourAt(0.0f, 0.0f);
    // Colour 1 defaults to red 127, green 204, blue 153. Comparing channels instead of exact
    // values leaves room for whatever shading the draw applies.
    EXPECT_GT(c[1], c[0]) << c[0] << "," << c[1] << "," << c[2];
    EXPECT_GT(c[1], c[2]) << c[0] << "," << c[1] << "," << c[2];
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    top_down_gl::End();
}

TEST_F(StairwayDraw, ATurnedStairwayHasTheSameEndsAndFootprintBeforeAndAfterADraw) {
    GlTestContext* gl = GlTestContext::Get();
    if (!gl) GTEST_SKIP() << "no display";
    CKorvexDoc doc;
    auto* s = new CGLStraightStairway;
    s->SetPosition(2.0f, 0.0f, 3.0f);
    s->SetRotation(0.0f, 90.0f, 0.0f);
    doc.AddElement(s, TRUE);
    // These ends come from the placement alone, before this test sets up a view, and serve as the
    // reference for the values read after the draw.
    s->ComputeEndPoints();
    float before[2][3];
    s->GetCenterPosition(&before[0][0], &before[0][1], &before[0][2]);
    s->GetExitPosition(&before[1][0], &before[1][1], &before[1][2]);
    double footprint[4][2];
    s->GetFootprint(footprint);

    gl->ResetToPlanView(8.0);
    top_down_gl::Clear();
    s->SetSelected(1);
    s->Draw(nullptr, 1, 1);
    top_down_gl::End();
    float after[2][3];
    s->GetCenterPosition(&after[0][0], &after[0][1], &after[0][2]);
    s->GetExitPosition(&after[1][0], &after[1][1], &after[1][2]);
    double drawn[4][2];
    s->GetFootprint(drawn);
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[e][k], before[e][k], 1e-4) << e << "," << k;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 2; ++k) EXPECT_NEAR(drawn[i][k], footprint[i][k], 1e-4) << i << "," << k;
    s->SetSelected(0);
    // The document was given the stairway, so it is closed only after the last use of s.
    doc.OnCloseDocument();
}

}  // namespace
