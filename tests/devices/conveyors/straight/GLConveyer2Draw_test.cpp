// The tray conveyor seen from above: its insert sections' markers beside it, its trays on the
// carrying surface with the loads they carry, and the marker's shape.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "Conveyer2TestSupport.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "common/TrayConveyorModel.h"
#include "devices/loads/pallets/GLPallet.h"

namespace {

class Conveyer2DrawTest : public Conveyer2Test {
protected:
    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        GlTestContext::Get()->ResetToPlanView(4.5);
    }
    void TearDown() override {
        glDisable(GL_COLOR_MATERIAL);
        top_down_gl::End();
    }
};

// A fresh picture in which lit surfaces show their colours as they are (the conveyor's frame
// switches lighting on for what is drawn after it).
void ClearFlat() {
    top_down_gl::Clear();
    const GLfloat full[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, full);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    for (GLenum light = GL_LIGHT0; light < GL_LIGHT0 + 8; ++light) glDisable(light);
}

bool Near(const std::array<int, 3>& c, int r, int g, int b) {
    return std::abs(c[0] - r) <= 2 && std::abs(c[1] - g) <= 2 && std::abs(c[2] - b) <= 2;
}

} // namespace

TEST_F(Conveyer2DrawTest, TheSectionMarkerShowsBesideTheConveyorAndTheRedPalletOnItsTray) {
    TrayConveyorParts parts = BuildTrayConveyorModel(m_doc);
    ClearFlat();
    parts.conveyor->Draw(nullptr, 0, 1);
    // The first section at local (-3.0, 0, 0.5), beside the 0.4 m wide conveyor.
    EXPECT_TRUE(Near(top_down_gl::ColourAt(-3.0f, 0.5f), 178, 153, 127)) << top_down_gl::ColourAt(-3.0f, 0.5f)[0];

    Tick(15.0f, 0.0625f);
    CGLConveyerBlock* carrying = nullptr;
    for (CGLConveyerBlock* b : Blocks(parts.conveyor))
        if (b->GetBlockLoad()) carrying = b;
    ASSERT_NE(carrying, nullptr);
    // Put on at 1.0 at 10 s, 2.5 m further at 15 s; the tray's centre is half a tray ahead.
    EXPECT_NEAR(carrying->GetX(), 3.5f, 0.05f);
    const float centre = carrying->GetX() + 0.25f - 4.0f;
    ClearFlat();
    parts.conveyor->Draw(nullptr, 0, 1);
    const std::array<int, 3> over = top_down_gl::ColourAt(centre, 0.0f);
    EXPECT_GT(over[0], 150);
    EXPECT_LT(over[1], 60);
    EXPECT_LT(over[2], 60);
    // An empty tray shows its colour 1 there, between the yellow edges.
    const float empty = centre - 1.0f;
    EXPECT_TRUE(Near(top_down_gl::ColourAt(empty, 0.0f), 102, 102, 229));
    m_doc.OnStartStop();
}

TEST_F(Conveyer2DrawTest, TheMarkerIsATetrahedronOneLengthWideAndRootTwoLengthsHigh) {
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.0);
    CGLInsertSectionForConveyer section(0, 0, 0, "S", 1, &m_doc);
    section.SetDimensions(0.3f, 0.2f, 0.2f);
    // Base corners 0.3 from the centre, the apex 0.4242641 above it.
    const double corners[4][3] = {{-0.2598076, 0.0, 0.15}, {0.0, 0.4242641, 0.0}, {0.2598076, 0.0, 0.15}, {0.0, 0.0, -0.3}};
    for (int solid : {1, 0}) {
        SCOPED_TRACE(solid);
        const auto prims = CaptureFeedback([&] { section.Draw(nullptr, 0, solid); });
        bool seen[4] = {false, false, false, false};
        int vertices = 0;
        for (const auto& p : prims)
            for (const auto& v : p.vertices) {
                ++vertices;
                bool known = false;
                for (int i = 0; i < 4; ++i) {
                    const auto w = gl->Project(corners[i][0], corners[i][1], corners[i][2]);
                    if (std::fabs(v[0] - w[0]) < 0.01 && std::fabs(v[1] - w[1]) < 0.01 && std::fabs(v[2] - w[2]) < 1e-4)
                        seen[i] = known = true;
                }
                EXPECT_TRUE(known) << v[0] << " " << v[1] << " " << v[2];
            }
        EXPECT_GT(vertices, 0);
        for (bool s : seen) EXPECT_TRUE(s);
    }
}
