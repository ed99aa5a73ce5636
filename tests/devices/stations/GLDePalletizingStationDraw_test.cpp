// The depalletizing station's drawing seen from above: the surface in colour 2, the frame in
// colour 1, the forms that draw only the loads or nothing, and the reference points.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "devices/stations/GLDePalletizingStation.h"

namespace {

class DePalletizingDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
        station = new CGLDePalletizingStation;
        station->SetDeviceNameEx("DE_PALLETIZING_STATION_00001", FALSE);
        station->SetElementNumberOnly(++m_number);
        station->SetDocument(&m_doc);
        m_doc.AddElement(station, TRUE);
        station->SetPosition(-1.0f, 0.0f, 0.0f);  // the entry end; the station spans x -1 to 1
        station->SetColor1(1.0f, 0.0f, 0.0f);
        station->SetColor2(0.0f, 0.0f, 1.0f);
    }
    void TearDown() override { top_down_gl::End(); }
    CGLDePalletizingStation* station = nullptr;
};

const std::array<int, 3> kBlack{0, 0, 0}, kWhite{255, 255, 255};

}  // namespace

TEST_F(DePalletizingDrawTest, SurfaceFrameAndForms) {
    auto* load = new DrawnLoad(0.3f);
    load->SetElementNumberOnly(++m_number);
    m_doc.AddElement(load, TRUE);
    ASSERT_TRUE(station->AcceptLoad(load));
    load->SetX(0.5f);  // world x -0.5
    struct Case {
        int form;
        bool surface, frame, load;
    };
    const Case cases[] = {{0, true, true, true}, {2, true, false, true}, {3, false, false, true}, {4, false, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form);
        station->SetForm(k.form);
        top_down_gl::Clear();
        station->Draw(nullptr, 0, 1);
        const auto surface = top_down_gl::ColourAt(0.5f, 0.1f);
        const auto rail = top_down_gl::ColourAt(0.5f, 0.63f);  // the side rail, beyond the surface
        const auto atLoad = top_down_gl::ColourAt(-0.5f, 0.0f);
        EXPECT_EQ(surface == (std::array<int, 3>{0, 0, 255}), k.surface);
        if (!k.surface) {
            EXPECT_EQ(surface, kBlack);
        }
        EXPECT_EQ(rail != kBlack, k.frame) << rail[0] << " " << rail[1] << " " << rail[2];
        if (k.frame) {
            EXPECT_GE(rail[0], rail[2]) << "colour 1, not the surface";
        }
        EXPECT_EQ(atLoad == kWhite, k.load);
    }
}

TEST_F(DePalletizingDrawTest, ReferencePointsWithoutDrawingEqualADraws) {
    station->SetPosition(0.3f, 0.1f, -0.2f);
    station->SetYRotation(30.0f);
    float before[3][3], after[3][3];
    auto query = [this](float p[3][3]) {
        station->GetPosition(&p[0][0], &p[0][1], &p[0][2]);
        station->GetExitPosition(&p[1][0], &p[1][1], &p[1][2]);
        station->GetCenterPosition(&p[2][0], &p[2][1], &p[2][2]);
    };
    query(before);
    station->SetSelected(1);
    station->Draw(nullptr, 0, 1);
    station->SetSelected(0);
    query(after);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(after[i][k], before[i][k], 1e-5) << i << " " << k;
    // The far end lies the length away along the station's heading, at its height.
    const float dx = before[1][0] - before[0][0], dz = before[1][2] - before[0][2];
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 2.0f, 1e-4);
    EXPECT_NEAR(before[1][1], 0.1f + 0.3f, 1e-5);
    // The entry end: at floor level for the position, at the station's height for the centre.
    EXPECT_NEAR(before[0][1], 0.1f, 1e-5);
    EXPECT_NEAR(before[2][1], 0.1f + 0.3f, 1e-5);
    EXPECT_NEAR(before[2][0], before[0][0], 1e-5);
    EXPECT_NEAR(before[2][2], before[0][2], 1e-5);
}
