// The chute terminal as the views draw it (table, stopper and box frame by form, the full colour)
// and the points through which loads and workers reach it, with or without a drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <memory>

#include "common/GlTestContext.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class TerminalDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        terminal = std::make_unique<CGLKVTTerminal>(0.0f, 0.0f, 0.0f, "KVT_TERMINAL_00001", 1, nullptr);
    }

    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    std::unique_ptr<CGLKVTTerminal> terminal;
};

// Where the orthographic view looks from.
enum class From { PlusX, MinusX, PlusZ, Above };

struct Sample {
    std::array<int, 3> colour;
    float depth;
};

// Draws the terminal seen from the side (x, y and z from -1.6 to 1.6, depth test on) and samples
// the world point.
Sample DrawAndSample(CGLKVTTerminal& t, From from, float x, float y, float z) {
    GlTestContext* gl = GlTestContext::Get();
    gl->Reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.6, 1.6, -1.6, 1.6, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    switch (from) {
    case From::PlusX: glRotatef(-90.0f, 0.0f, 1.0f, 0.0f); break;
    case From::MinusX: glRotatef(90.0f, 0.0f, 1.0f, 0.0f); break;
    case From::Above: glRotatef(90.0f, 1.0f, 0.0f, 0.0f); break;
    case From::PlusZ: break;
    }
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    t.Draw(nullptr, 1, 1);
    const auto w = gl->Project(x, y, z);
    const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
    float depth = 1.0f;
    glReadPixels(int(w[0]), int(w[1]), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glDisable(GL_DEPTH_TEST);
    gl->Reset();
    return {{p[0], p[1], p[2]}, depth};
}

void ExpectColour(const std::array<int, 3>& got, const std::array<int, 3>& want) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << c;
}

const std::array<int, 3> kBackground{0, 0, 0};
const std::array<int, 3> kColour1{229, 153, 127};
const std::array<int, 3> kColour2{0, 178, 25};
const std::array<int, 3> kColour3{127, 153, 153};
const std::array<int, 3> kColour4{204, 0, 0};

TEST_F(TerminalDrawTest, TheStopperStandsAboveTheTableWhileRaisedAndTheFullChuteTurnsRed) {
    KX_REQUIRE_GL();
    terminal->SetStopper(1, 0);
    ExpectColour(DrawAndSample(*terminal, From::PlusX, 0.0f, 0.35f, 0.0f).colour, kColour3);
    ExpectColour(DrawAndSample(*terminal, From::PlusX, 0.0f, 0.05f, 0.0f).colour, kColour1);
    // Full: table (and frame) in colour 4, the stopper keeps colour 3.
    terminal->m_nFullCheck = CGLKVTTerminal::kFullByCount;
    terminal->SetLimit(1);
    terminal->m_nItemCount = 1;
    ExpectColour(DrawAndSample(*terminal, From::PlusX, 0.0f, 0.05f, 0.0f).colour, kColour4);
    ExpectColour(DrawAndSample(*terminal, From::PlusX, 0.0f, 0.35f, 0.0f).colour, kColour3);
    ExpectColour(DrawAndSample(*terminal, From::Above, 0.0f, 0.0f, 0.0f).colour, kColour4);  // the floor plate
    terminal->m_nItemCount = 0;
    // Lowered, the stopper sinks into the table.
    terminal->SetStopper(0, 0);
    EXPECT_EQ(DrawAndSample(*terminal, From::PlusX, 0.0f, 0.35f, 0.0f).colour, kBackground);
}

TEST_F(TerminalDrawTest, TheFormDecidesTheFramesWalls) {
    KX_REQUIRE_GL();
    const struct {
        int form;
        bool sides, ends;
    } forms[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
    float minusXWall[4] = {}, plusXSeen[4] = {};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        terminal->SetForm(f.form);
        // The floor plate is there in every form, seen from above in colour 2.
        ExpectColour(DrawAndSample(*terminal, From::Above, 0.0f, 0.0f, 0.0f).colour, kColour2);
        ExpectColour(DrawAndSample(*terminal, From::Above, -0.45f, 0.0f, 0.0f).colour, kColour1);
        // The walls stand higher than the plate: seen from the front (a side wall) and along x
        // (an end wall).
        const Sample front = DrawAndSample(*terminal, From::PlusZ, 0.0f, 0.2f, 0.0f);
        const Sample plusX = DrawAndSample(*terminal, From::PlusX, 0.0f, 0.2f, 0.0f);
        const Sample minusX = DrawAndSample(*terminal, From::MinusX, 0.0f, 0.2f, 0.0f);
        ExpectColour(front.colour, f.sides ? kColour2 : kBackground);
        ExpectColour(plusX.colour, f.ends ? kColour2 : kBackground);
        ExpectColour(minusX.colour, f.ends ? kColour2 : kBackground);
        plusXSeen[f.form] = plusX.depth;
        minusXWall[f.form] = minusX.depth;
    }
    // From -x both end-wall forms show the same -x wall; from +x form 3 shows its own +x wall,
    // nearer than form 2's -x wall seen across the frame.
    EXPECT_FLOAT_EQ(minusXWall[2], minusXWall[3]);
    EXPECT_LT(plusXSeen[3], plusXSeen[2] - 0.01f);
}

// ---- Points ----------------------------------------------------------------------------------------

void ExpectPoint(float x, float y, float z, float wx, float wy, float wz) {
    EXPECT_NEAR(x, wx, 1e-5);
    EXPECT_NEAR(y, wy, 1e-5);
    EXPECT_NEAR(z, wz, 1e-5);
}

TEST_F(TerminalDrawTest, ThePointsComeFromThePlacementInARunThatNeverDrew) {
    float x = 0, y = 0, z = 0;
    terminal->SetInputDirection(1);
    terminal->SetOutputDirection(0);
    terminal->GetCenterPosition(&x, &y, &z);
    ExpectPoint(x, y, z, 0.0f, 0.1f, 0.8f);
    terminal->GetExitPosition(&x, &y, &z);
    ExpectPoint(x, y, z, -0.8f, 0.1f, 0.0f);
    terminal->SetOutputDirection(2);
    terminal->GetExitPosition(&x, &y, &z);
    ExpectPoint(x, y, z, 0.0f, 0.1f, -0.8f);
    terminal->GetPosition(&x, &y, &z);
    ExpectPoint(x, y, z, 0.0f, 0.1f, 0.0f);
    EXPECT_EQ(terminal->GetConnectionPoint(0, &x, &y, &z), 1);
    ExpectPoint(x, y, z, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(terminal->GetConnectionPoint(1, &x, &y, &z), 0);
    ExpectPoint(terminal->GetWorldX(), terminal->GetWorldY(), terminal->GetWorldZ(), -0.5f, 0.0f, 0.0f);

    // Moved and turned a quarter about the vertical: the points move with it.
    terminal->SetPosition(2.0f, 0.0f, 3.0f);
    terminal->SetYRotation(90.0f);
    terminal->GetCenterPosition(&x, &y, &z);
    ExpectPoint(x, y, z, 2.8f, 0.1f, 3.0f);
    ExpectPoint(terminal->GetWorldX(), terminal->GetWorldY(), terminal->GetWorldZ(), 2.0f, 0.0f, 3.5f);
}

} // namespace
