// The rack's drawing read back from the picture: posts in colour 1, the cell lamps of every level
// or of the middle level only, and a lamp table that does not fit the cells, which is reported
// once and never in a box.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <string>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/StockLocationFixture.h"

namespace {

using Rgb = std::array<int, 3>;

class RackDrawingTest : public StockLocationFixture {
protected:
    // Posts only (form 2), bars 0.2 thick, 2 bays of 1.0 m, 2 levels at 0.3 and 1.3, cells 0.6 wide.
    CGLRack* Rack() {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx("RACK_D", FALSE);
        doc.AddElement(rack, TRUE);
        rack->SetForm(2);
        rack->SetRackBarDiameter(0.2f);
        rack->SetCellLength(1.0f), rack->SetCellWidth(0.6f), rack->SetCellHeight(0.8f);
        rack->SetRack1stLevelHeight(0.3f);
        rack->SetBayCount(2), rack->SetLevelCount(2), rack->SetSpanCount(1), rack->SetSpanCellCount(2);
        rack->ApplyProperties();
        rack->SetRackColor(0.0f, 1.0f, 0.0f);  // lamps off: green
        return rack;
    }
    // Looking from +x at the rack's lamp face: z across, y up, x towards the viewer.
    static void SideView() {
        GlTestContext* gl = GlTestContext::Get();
        gl->Reset();
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-1.6, 1.6, -1.6, 1.6, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    static Rgb SideColourAt(float y, float z) {
        GlTestContext* gl = GlTestContext::Get();
        const auto w = gl->Project(5.0, y, z);
        const auto p = gl->ReadPixel(int(w[0]), int(w[1]));
        return {p[0], p[1], p[2]};
    }
};

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(RackDrawingTest, ThePostsShowColourOne) {
    KX_REQUIRE_GL();
    CGLRack* rack = Rack();
    ASSERT_TRUE(top_down_gl::Begin());
    top_down_gl::Clear();
    rack->Draw(nullptr, 1, 1);
    // The front post at the near end, 0.2 square from the rack's corner.
    EXPECT_EQ(top_down_gl::ColourAt(0.1f, 0.1f), (Rgb{51, 102, 204}));
    top_down_gl::End();
}

TEST_F(RackDrawingTest, LampsLightEveryLevelOrTheMiddleLevelOnly) {
    KX_REQUIRE_GL();
    const struct {
        int mode;
        Rgb level1, level2;
    } cases[] = {
        {2, kRed, kGreen},   // every level: the lit cell's own lamp
        {1, kBlack, kRed},   // the middle level (2 / 2 + 1) lights for any level of the bay
    };
    for (const auto& c : cases) {
        CGLRack* rack = Rack();
        rack->SetPosition(0.0f, -1.0f, -1.0f);
        rack->SetLampMode(c.mode);
        rack->SetCellColor(1, 1, 1, 1.0f, 0.0f, 0.0f);
        SideView();
        rack->Draw(nullptr, 1, 1);
        // Bay 1's lamps: z = 0.6 - 1; level 1 just under 0.3 - 1, level 2 just under 1.3 - 1.
        EXPECT_EQ(SideColourAt(-0.8f, -0.4f), c.level1) << c.mode;
        EXPECT_EQ(SideColourAt(0.2f, -0.4f), c.level2) << c.mode;
        // Bay 2 stays off where lamps are drawn.
        EXPECT_EQ(SideColourAt(0.2f, 0.6f), kGreen) << c.mode;
        GlTestContext::Get()->Reset();
        doc.RemoveElement(rack, 1);
    }
}

TEST_F(RackDrawingTest, ALampTableThatDoesNotFitTheCellsIsShownOnceInABoxAfterTheFrame) {
    KX_REQUIRE_GL();
    CGLRack* rack = Rack();
    rack->SetLampMode(2);
    rack->SetBayCount(4);  // counts changed, cells not rebuilt yet: the table holds 2 x 2 lamps
    SideView();
    rack->Draw(nullptr, 1, 1);
    // No modal box inside the paint: it comes from the event loop once the frame is done.
    EXPECT_EQ(host.MessageBoxes().size(), 0u);
    for (int frame = 0; frame < 3; ++frame) rack->Draw(nullptr, 1, 1);
    host.RunPosted();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes().front().text, CString("DEBUG 有必要。"));
    // Applying rebuilds the table for the new counts, and a table that stops fitting again is
    // shown again.
    rack->ApplyProperties();
    EXPECT_EQ(rack->GetLampTableSize(), 8);
    rack->Draw(nullptr, 1, 1);
    host.RunPosted();
    EXPECT_EQ(host.MessageBoxes().size(), 1u);
    rack->SetBayCount(6);
    rack->Draw(nullptr, 1, 1);
    host.RunPosted();
    EXPECT_EQ(host.MessageBoxes().size(), 2u);
    GlTestContext::Get()->Reset();
}

} // namespace

namespace {

// Whether the colour shows anywhere over the floor square from -1.5 to 1.5.
bool ShowsColour(const Rgb& colour) {
    for (float x = -1.5f; x <= 1.5f; x += 0.05f)
        for (float z = -1.5f; z <= 1.5f; z += 0.05f)
            if (top_down_gl::ColourAt(x, z) == colour) return true;
    return false;
}

}  // namespace

TEST_F(RackDrawingTest, AStoredLoadIsDrawnAtItsCellEvenOnceTheCellsAreRebuiltAlone) {
    KX_REQUIRE_GL();
    constexpr Rgb kMagenta{255, 0, 255};
    CGLRack* rack = Rack();
    rack->SetLampMode(0);
    ASSERT_TRUE(top_down_gl::Begin());
    top_down_gl::Clear();
    rack->Draw(nullptr, 1, 1);
    EXPECT_FALSE(ShowsColour(kMagenta));  // nothing of the load's colour without the load
    top_down_gl::End();
    auto* box = Store<CGLBox>(rack, 1, 1);
    box->SetDimensions(0.4f, 0.4f, 0.4f);
    box->SetColor1(1.0f, 0.0f, 1.0f);
    for (bool rebuilt : {false, true}) {
        if (rebuilt) rack->BuildCells();
        ASSERT_TRUE(top_down_gl::Begin());
        top_down_gl::Clear();
        rack->Draw(nullptr, 1, 1);
        EXPECT_TRUE(ShowsColour(kMagenta)) << rebuilt;
        top_down_gl::End();
    }
    EXPECT_EQ(rack->GetCellList(1, 1), nullptr);  // the cells forgot it
    EXPECT_TRUE(rack->GetStoredLoads().Find(box));
}
