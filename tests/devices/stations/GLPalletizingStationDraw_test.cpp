// The palletizing station's drawing seen from above: rollers in colour 2, the form that draws the
// pallets only, and the stacking machine's body and carried pallet.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorDrawSupport.h"
#include "devices/stations/GLDanDumi.h"
#include "devices/stations/GLPalletizingStation.h"

namespace {

class PalletizingDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        // Without a display the test body is skipped, but TearDown still runs and calls End.
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    // Puts an element into the document at a given x and colours it red and blue, so a pixel's
    // colour tells which of the station's two colours drew it.
    template <class T>
    T* Place(T* e, const char* name, float x) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++m_number);
        e->SetDocument(&m_doc);
        m_doc.AddElement(e, TRUE);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetColor1(1.0f, 0.0f, 0.0f);
        e->SetColor2(0.0f, 0.0f, 1.0f);
        return e;
    }
};

const std::array<int, 3> kBlack{0, 0, 0}, kWhite{255, 255, 255}, kBlue{0, 0, 255};

}  // namespace

TEST_F(PalletizingDrawTest, RollersInColour2AndTheFormThatDrawsThePalletsOnly) {
    auto* station = Place(new CGLPalletizingStation, "PALLETIZING_STATION_00001", -1.0f);
    station->SetBeltKind(2);
    auto* load = new DrawnLoad(0.3f);
    load->SetElementNumberOnly(++m_number);
    m_doc.AddElement(load, TRUE);
    ASSERT_TRUE(station->AcceptLoad(load));
    // Keeps the load away from the stretch from 0.2 to 0.9 that is scanned for rollers, so it
    // cannot hide them.
    load->SetX(0.5f);  // world x -0.5
    top_down_gl::Clear();
    station->Draw(nullptr, 0, 1);
    // Rollers have gaps between them, so no single point is sure to hit one. The scan goes in
    // steps of 0.01 and one blue pixel is enough.
    int blue = 0;
    for (float x = 0.2f; x < 0.9f; x += 0.01f) blue += top_down_gl::ColourAt(x, 0.1f) == kBlue ? 1 : 0;
    EXPECT_GT(blue, 0) << "rollers in colour 2";
    EXPECT_EQ(top_down_gl::ColourAt(-0.5f, 0.0f), kWhite);
    station->SetForm(3);
    // The view is cleared again, or the rollers of the first drawing would still be there when the
    // stretch is expected to be black.
    top_down_gl::Clear();
    station->Draw(nullptr, 0, 1);
    EXPECT_EQ(top_down_gl::ColourAt(-0.5f, 0.0f), kWhite) << "the pallet";
    for (float x = 0.2f; x < 0.9f; x += 0.05f) EXPECT_EQ(top_down_gl::ColourAt(x, 0.1f), kBlack) << x;
}

TEST_F(PalletizingDrawTest, StackingMachineDrawsItsBodyAndItsPallet) {
    auto* machine = Place(new CGLDanDumi, "DANDUMI_00001", 0.0f);
    top_down_gl::Clear();
    machine->Draw(nullptr, 0, 1);
    // Only a difference from the black background is asked for, since the exact shade of the body
    // does not matter here.
    EXPECT_NE(top_down_gl::ColourAt(0.3f, 0.0f), kBlack) << "the surface";
    EXPECT_NE(top_down_gl::ColourAt(0.0f, 0.62f), kBlack) << "a side plate";
}
