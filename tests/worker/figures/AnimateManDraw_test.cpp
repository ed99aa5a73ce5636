// The script-driven worker drawn through the real 3D view: the figure in its colour 1 and the
// carried box at the hands; and the hand position turning with the worker.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "common/FrontViewTest.h"
#include "devices/loads/boxes/GLBox.h"
#include "worker/figures/GLAnimateMan.h"

namespace {

using AnimateManDrawTest = FrontViewTest;

// Pixels of the frame that are plainly red (the box's colour, not the figure's).
int CountBoxPixels() {
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int n = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] > 120 && rgba[i + 1] < 60 && rgba[i + 2] < 60) ++n;
    return n;
}

TEST_F(AnimateManDrawTest, TheFigureShowsItsColourAndTheCarriedBoxAtItsHands) {
    view.m_fDistance = 40.0f;  // the whole figure in the frame
    doc.SetPathName(dir.file("model.emu").c_str());  // the script lies beside the model
    std::ofstream(dir.file("pick.dat")) << "PICKUP,SRC\n";
    auto* src = new CGLBox(0.0f, 0.0f, 0.0f, "SRC", "", 1, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 1.0f, nullptr);
    doc.AddElement(src, 1);
    auto* man = new CGLAnimateMan(0.0f, 0.0f, 0.0f, "M", 2, &doc);
    man->SetDataFileName("pick.dat");
    doc.AddElement(man, 1);
    auto owned = std::make_unique<CGLBox>(0.0f, 0.0f, 0.0f, "B", "", 3, 0.4f, 0.3f, 0.4f, 1.0f, 0.0f, 0.0f, nullptr);
    CGLBox* box = owned.get();
    box->SetDocument(&doc);

    view.Render(1);
    EXPECT_EQ(CountBoxPixels(), 0);
    const auto body = ColourAt(0.0, 1.2, 0.0);  // colour 1 (0.5, 0.9, 1.0), lit
    EXPECT_GT(body[2], body[0]);
    EXPECT_GT(body[1], 40);

    // Take the box: the line is read, the worker stands at the source and turns its arms.
    man->UpdateStep(0.1f, FALSE, nullptr);
    man->GetEntrySpace(src, box);
    for (int i = 0; i < 6 && man->GetMotionState() != CGLAnimateMan::kReadyToTake; ++i) man->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_TRUE(man->AcceptLoad(box));
    for (int i = 0; i < 6 && man->GetMotionState() != CGLAnimateMan::kIdle; ++i) man->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(man->GetMotionState(), CGLAnimateMan::kIdle);

    view.Render(1);
    EXPECT_GT(CountBoxPixels(), 50);
    float hx = 0, hy = 0, hz = 0;
    man->GetHandPosition(&hx, &hy, &hz);
    // The box is drawn at the hands' height (its bottom at the reference point, 0.3 high).
    const auto atHands = ColourAt(hx, hy + 0.15, hz);
    EXPECT_GT(atHands[0], 120);
    EXPECT_LT(atHands[1], 60);
    man->Reset();
}

TEST(AnimateManHandTest, TheHandOffsetTurnsWithTheWorker) {
    CGLAnimateMan man(0.0f, 0.0f, 0.0f, "M", 1, nullptr);
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    man.GetHandPosition(&x0, &y0, &z0);
    man.SetYRotation(90.0f);
    man.GetHandPosition(&x1, &y1, &z1);
    EXPECT_FLOAT_EQ(y1, y0);
    EXPECT_GT(std::hypot(x0, z0), 0.1);
    // A turn of 90 degrees about y turns the x-z offset by 90 degrees: (x, z) -> (z, -x).
    EXPECT_NEAR(x1, z0, 1e-5);
    EXPECT_NEAR(z1, -x0, 1e-5);
}

} // namespace
