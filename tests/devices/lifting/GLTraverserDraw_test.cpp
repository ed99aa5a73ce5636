// The traversers seen from above: the carriage drawn where it stands on the rails, the traverser 2's
// car on its rail (horizontal type) and its mast with the lift car (vertical type).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/lifting/TraverserTestSupport.h"

namespace {

// Red, green and blue from 0 to 255. Black is the cleared background, so it means that nothing was
// drawn at that point.
const std::array<int, 3> kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

class TraverserDrawTest : public TraverserTest {
protected:
    void SetUp() override {
        TraverserTest::SetUp();
        // Skipping leaves out the test body, but gtest still calls TearDown, so End also runs
        // after a failed Begin.
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    template <class T>
    T* Coloured(T* traverser) {
        // Three pure colours, one for each colour setting, so that a single pixel tells which part
        // was drawn there.
        traverser->SetColor1(1.0f, 0.0f, 0.0f);
        traverser->SetColor2(0.0f, 0.0f, 1.0f);
        traverser->SetColor3(0.0f, 1.0f, 0.0f);
        return traverser;
    }
    std::array<int, 3> At(CGLElement* e, float x, float z) {
        // Cleared before each drawing, or the carriage's former place would still show after it
        // has moved.
        top_down_gl::Clear();
        e->Draw(nullptr, 0, 1);
        return top_down_gl::ColourAt(x, z);
    }
};

}  // namespace

TEST_F(TraverserDrawTest, TheCarriageStandsWhereItIsOnTheRails) {
    auto* traverser = Coloured(Add(new CGLTraverser, "TRAVERSER_00001"));
    traverser->SetBaseLength(3.0f);
    traverser->SetCarriagePosition(0.8f);
    EXPECT_EQ(At(traverser, 0.8f, 0.5f), kBlue);
    EXPECT_EQ(At(traverser, -1.0f, 0.0f), kRed) << "the first rail";
    EXPECT_EQ(At(traverser, -1.0f, 0.9f), kRed) << "the second rail, the base width across";
    // Between the two rails and away from the carriage the ground must show through.
    EXPECT_EQ(At(traverser, -1.0f, 0.5f), kBlack);
    traverser->SetCarriagePosition(-0.6f);
    EXPECT_EQ(At(traverser, -0.6f, 0.5f), kBlue);
    EXPECT_EQ(At(traverser, 0.8f, 0.5f), kBlack);
}

TEST_F(TraverserDrawTest, TheHorizontalCarRunsAlongItsRailAndTheVerticalOneUpItsMast) {
    // With Ctrl held the car takes its built-in values, so the points checked do not depend on a
    // settings file.
    ui.SetKeyHeld(UiKey::Control, true);
    auto* car = Coloured(Add(new CGLTraverser2, "TRAVERSER_00001"));
    car->SetCarriagePosition(0.4f);
    EXPECT_EQ(At(car, 0.4f, 0.0f), kGreen) << "the car's top";
    EXPECT_EQ(At(car, 1.4f, 0.45f), kRed) << "the rail, from the car's origin on";
    EXPECT_EQ(At(car, -0.6f, 0.45f), kBlack) << "nothing before the rail's start";
    car->SetCarriagePosition(1.2f);
    EXPECT_EQ(At(car, 1.2f, 0.0f), kGreen);
    // The car has left this place. The rail runs beside it at z 0.45 and is checked on the next
    // line.
    EXPECT_EQ(At(car, 0.0f, 0.0f), kBlack);
    EXPECT_EQ(At(car, 0.2f, 0.45f), kRed);

    // The same car is switched to the vertical type. Its carriage position is now a height, so
    // from above the lift car appears at the origin between the posts at x 0.6 and -0.6.
    car->SetForm(1);
    car->SetBaseLength(2.0f);
    EXPECT_EQ(At(car, 0.6f, 0.0f), kRed) << "a post of the mast";
    EXPECT_EQ(At(car, -0.6f, 0.0f), kRed);
    EXPECT_EQ(At(car, 0.0f, 0.0f), kBlue) << "the lift car between the posts";
    EXPECT_EQ(At(car, 1.2f, 0.0f), kBlack) << "no rail along x";
}
