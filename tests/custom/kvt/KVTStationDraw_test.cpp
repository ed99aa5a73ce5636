// The pack station and the case-supply requester as the views draw them.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

#include "common/GlTestContext.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLCaseSupplyRequester.h"

namespace {

// Draws the element seen from +z (x and y from -1.6 to 1.6) and samples the world point.
std::array<int, 3> DrawAndSample(CGLElement& e, float x, float y) {
    // The context is looked up on each call, and the matrices are set from identity, so one sample
    // does not depend on the matrices an earlier one left behind.
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.6, 1.6, -1.6, 1.6, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    e.Draw(nullptr, 1, 1);
    const auto w = gl->Project(x, y, 0.0f);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    gl->Reset();
    return {p[0], p[1], p[2]};
}

// A channel may be off by 2 of 255: a colour part of 0.9 is 229.5 and may be rounded either way. A
// failure prints the channel's index.
void ExpectColour(const std::array<int, 3>& got, const std::array<int, 3>& want) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << c;
}

// SetUp runs before the test body, so Ctrl is already held when the element is built.
class StationDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

TEST_F(StationDrawTest, TheStationIsATableWithAStripAtItsMinusXEnd) {
    KX_REQUIRE_GL();
    CGLKVTPackStation station(0.0f, 0.0f, 0.0f, "KVT_PACK_STATION_00001", 1, nullptr);
    // The length of 1.2 puts the ends at x = -0.6 and 0.6. The second sample at -0.57 is 0.03
    // inside the end and hits the strip, and the third at y = 0.6 lies above the height of 0.4.
    station.SetDimensions(1.2f, 1.2f, 0.4f);
    ExpectColour(DrawAndSample(station, 0.3f, 0.2f), {153, 153, 229});
    ExpectColour(DrawAndSample(station, -0.57f, 0.2f), {51, 76, 102});
    ExpectColour(DrawAndSample(station, 0.3f, 0.6f), {0, 0, 0});
}

TEST_F(StationDrawTest, TheRequesterIsABaseWithASmallBlockOnTop) {
    KX_REQUIRE_GL();
    CGLCaseSupplyRequester requester(0.0f, 0.0f, 0.0f, "CASE_SUPPLY_REQUESTER_00001", 1, nullptr);
    ExpectColour(DrawAndSample(requester, 0.25f, 0.1f), {76, 51, 153});
    ExpectColour(DrawAndSample(requester, 0.0f, 0.5f), {76, 127, 153});
    // At this height x = 0 hit the block, so the background here proves that the block is narrower
    // than the base.
    ExpectColour(DrawAndSample(requester, 0.25f, 0.5f), {0, 0, 0});
}

}  // namespace
