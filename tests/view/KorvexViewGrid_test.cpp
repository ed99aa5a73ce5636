// The ground grid of the current floor: its lines and colours as GL records them, and the grid
// as a render shows it from above.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <vector>

#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/TestViewHost.h"
#include "common/TestViewWindow.h"
#include "core/doc/KorvexDoc.h"
#include "view/KorvexView.h"
#include "view/ViewScene.h"

namespace {

class GridView : public CKorvexView {
public:
    using CKorvexView::DrawGrid;
};

struct GridLine {
    double x1, z1, x2, z2;
    float r, g, b;
};

// The lines the grid draws, in world x and z (within [-20, 20]) with their colours; the window's y
// is -z.
std::vector<GridLine> RecordGrid(GridView& view, const CViewScene& scene) {
    GLint viewport[4];
    const std::vector<GLfloat> buffer = RecordFeedback(GL_3D_COLOR, [&] { view.DrawGrid(scene); }, viewport);
    const GLint n = GLint(buffer.size());
    auto toX = [&](double wx) { return (wx - viewport[0]) / viewport[2] * 40.0 - 20.0; };
    auto toZ = [&](double wy) { return -((wy - viewport[1]) / viewport[3] * 40.0 - 20.0); };
    std::vector<GridLine> out;
    for (GLint i = 0; i < n;) {
        const GLfloat token = buffer[size_t(i++)];
        if (token != GL_LINE_TOKEN && token != GL_LINE_RESET_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const GLfloat* v = &buffer[size_t(i)];  // x y z r g b a, twice
        out.push_back({toX(v[0]), toZ(v[1]), toX(v[7]), toZ(v[8]), v[3], v[4], v[5]});
        i += 14;
    }
    return out;
}

CViewScene TwentyMetreFloor(double spacing) {
    CViewScene scene;
    scene.floors.resize(1);
    scene.gridSpacing = spacing;
    scene.gridColor[0] = 0.1f, scene.gridColor[1] = 0.2f, scene.gridColor[2] = 0.3f;
    return scene;
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        GlTestContext::Get()->Reset();
        OpenTestView(view, doc, host);
    }
    TestViewHost host;
    CKorvexDoc doc;
    GridView view;
};

TEST_F(GridTest, TwentyMetreFloorGivesElevenPairsEachWayInThreeColours) {
    const std::vector<GridLine> lines = RecordGrid(view, TwentyMetreFloor(1.0));
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_DOUBLE_EQ(view.m_dFloorSizeX, 20.0);
    for (size_t k = 0; k < lines.size(); ++k) {
        const GridLine& l = lines[k];
        const bool alongZ = k < 22;
        const double at = alongZ ? l.x1 : l.z1;
        const int index = int(std::lround(std::fabs(at)));
        EXPECT_EQ(index, int(k % 22) / 2) << k;
        // Lines along z run from z = -10 to 10 at their x; lines along x likewise.
        if (alongZ) {
            EXPECT_NEAR(l.x2, l.x1, 1e-3);
            EXPECT_NEAR(l.z1, -10.0, 1e-3);
            EXPECT_NEAR(l.z2, 10.0, 1e-3);
        } else {
            EXPECT_NEAR(l.z2, l.z1, 1e-3);
            EXPECT_NEAR(l.x1, -10.0, 1e-3);
            EXPECT_NEAR(l.x2, 10.0, 1e-3);
        }
        const float expected = index == 0 ? 0.9f : index % 5 == 0 ? 0.5f : 0.1f;
        EXPECT_NEAR(l.r, expected, 1e-3) << k;
        if (index % 5 != 0) {
            EXPECT_NEAR(l.b, 0.3f, 1e-3) << k;
        }
    }
}

TEST_F(GridTest, SpacingBeyondHalfTheFloorLeavesTheCentrePairsOfZeroLength) {
    const std::vector<GridLine> lines = RecordGrid(view, TwentyMetreFloor(15.0));
    ASSERT_EQ(lines.size(), 4u);
    for (const GridLine& l : lines) {
        EXPECT_NEAR(l.x1, 0.0, 1e-3);
        EXPECT_NEAR(l.z1, 0.0, 1e-3);
        EXPECT_NEAR(l.x2, 0.0, 1e-3);
        EXPECT_NEAR(l.z2, 0.0, 1e-3);
        EXPECT_NEAR(l.g, 0.9f, 1e-3);
    }
}

TEST_F(GridTest, PlanViewShowsTheCentreLinesLightAndTheFifthLineGrey) {
    doc.SetDisplayValueB(doc.GetDisplayValueB() | 0x100);
    view.m_bOrtho = 1;
    view.m_nProjection = CKorvexView::PROJ_PLAN;
    view.m_fDistance = 250.0f;  // the window takes in the whole floor
    view.Render(1);
    view.Render(1);
    // The brightest pixel within one pixel of the point (lines fall on either side of a border).
    auto pixelAt = [&](double x, double z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, 0.0, z, wx, wy));
        std::array<uint8_t, 4> best{};
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto p = GlTestContext::Get()->ReadPixel(int(std::lround(wx)) + dx,
                                                         GlTestContext::kHeight - 1 - int(std::lround(wy)) - dy);
                if (p[0] > best[0]) best = p;
            }
        return best;
    };
    const auto centreRow = pixelAt(2.5, 0.0);
    const auto centreColumn = pixelAt(0.0, 2.5);
    const auto fifth = pixelAt(5.0, 2.5);
    EXPECT_NEAR(centreRow[0], 230, 2);
    EXPECT_NEAR(centreColumn[1], 230, 2);
    EXPECT_NEAR(fifth[0], 128, 2);
    EXPECT_NEAR(fifth[2], 128, 2);
}

}  // namespace
