// Seen from above: the stations with arrows draw their body and their arrow in (0, 0.2, 0.8); the
// entry palletizing station its flat box in colour 1 and the pallet it holds.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/stations/GLPalletizingStation2.h"

namespace {

class ArrowStationDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    template <class T>
    T* Place(T* station, const char* name) {
        station->SetDeviceNameEx(name, FALSE);
        station->SetElementNumberOnly(++m_number);
        station->SetDocument(&m_doc);
        m_doc.AddElement(station, TRUE);
        station->AfterCreate();
        station->SetPosition(-1.0f, 0.0f, -0.5f);  // the entry end; the body spans x -1 to 1
        station->SetColor2(1.0f, 0.0f, 0.0f);
        return station;
    }
    // Whether the arrow's colour (0, 0.2, 0.8) stands anywhere within 0.3 of (x, z).
    static bool ArrowSeenNear(float x, float z) {
        for (float dx = -0.3f; dx <= 0.3f; dx += 0.02f)
            for (float dz = -0.3f; dz <= 0.3f; dz += 0.02f)
                if (top_down_gl::ColourAt(x + dx, z + dz) == std::array<int, 3>{0, 51, 204}) return true;
        return false;
    }
};

const std::array<int, 3> kRed{255, 0, 0};

}  // namespace

TEST_F(ArrowStationDrawTest, BodiesAndArrowsFromAbove) {
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "depalletizing" : "palletizing");
        CGLElement* station = kind == 0 ? static_cast<CGLElement*>(Place(new CGLDePalletizingStation2, "DEPAL"))
                                        : static_cast<CGLElement*>(Place(new CGLPalletizingStation2, "PAL"));
        top_down_gl::Clear();
        // The body's arrow switches lighting on: lit by a white ambient alone, colours stay flat.
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        station->Draw(nullptr, 0, 1);
        glDisable(GL_COLOR_MATERIAL);
        const float usual[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, usual);
        EXPECT_EQ(top_down_gl::ColourAt(0.0f, -0.5f), kRed) << "the surface in colour 2";
        // The arrow stands at the entry end, beside the body (z 1.0 or 0.5 of the station's frame).
        const float z = kind == 0 ? 0.5f : 0.0f;
        EXPECT_TRUE(ArrowSeenNear(-1.0f, z));
        m_doc.RemoveElement(station, TRUE);
    }
}

TEST_F(ArrowStationDrawTest, TheEntryStationAndItsPallet) {
    auto* station = new CGLEntryPalletizeStation(0.0f, 0.0f, 0.0f, "ENTRY", ++m_number, &m_doc);
    m_doc.AddElement(station, TRUE);
    station->SetColor1(0.0f, 1.0f, 0.0f);
    top_down_gl::Clear();
    station->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(1.2f, 0.0f), (std::array<int, 3>{0, 255, 0}));
    auto* load = new DrawnLoad(0.6f);
    load->SetElementNumberOnly(++m_number);
    m_doc.AddElement(load, TRUE);
    ASSERT_TRUE(station->AcceptLoad(load));
    top_down_gl::Clear();
    station->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), (std::array<int, 3>{255, 255, 255})) << "the pallet on top";
    EXPECT_EQ(top_down_gl::ColourAt(1.2f, 0.0f), (std::array<int, 3>{0, 255, 0}));
}
