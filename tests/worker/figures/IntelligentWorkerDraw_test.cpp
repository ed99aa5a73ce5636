// The intelligent worker drawn through the real 3D view: the figure of each form, and the figure
// again when the 3DS model is asked for but none is loaded; the returning worker's own figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/FrontViewTest.h"
#include "common/GlTestContext.h"
#include "common/SlantedFeedbackView.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLAnimateMan3.h"

namespace {

using IntelligentWorkerDrawTest = FrontViewTest;

// The frame's pixels that differ from its corner (the background).
std::vector<bool> DrawnPixels() {
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<bool> drawn(rgba.size() / 4);
    for (size_t i = 0; i < drawn.size(); ++i)
        drawn[i] = rgba[4 * i] != rgba[0] || rgba[4 * i + 1] != rgba[1] || rgba[4 * i + 2] != rgba[2];
    return drawn;
}

TEST_F(IntelligentWorkerDrawTest, EachFormDrawsItsOwnFigureAndAMissingModelLeavesTheFigure) {
    view.m_fDistance = 40.0f;
    auto* man = new CGLAnimateMan2;
    man->SetDeviceNameEx("IM", FALSE);
    man->SetElementNumberOnly(1);
    man->SetDocument(&doc);
    doc.AddElement(man, 1);

    std::vector<std::vector<bool>> frames;
    for (int form = 0; form < 4; ++form) {
        man->SetFigureForm(form);
        view.Render(1);
        frames.push_back(DrawnPixels());
        EXPECT_GT(std::count(frames.back().begin(), frames.back().end(), true), 100) << form;
    }
    for (int form = 1; form < 4; ++form) EXPECT_NE(frames[form], frames[0]) << form;
    EXPECT_NE(frames[3], frames[1]);

    man->SetFigureForm(3);
    man->SetDraw3DS(1);  // no model loaded: the pallet truck still
    view.Render(1);
    EXPECT_EQ(DrawnPixels(), frames[3]);
}

TEST_F(IntelligentWorkerDrawTest, TheReturningWorkerDrawsTheSameFigureForEveryForm) {
    view.m_fDistance = 40.0f;
    auto* man = new CGLAnimateMan3(0.0f, 0.0f, 0.0f, "R", 1, &doc);
    doc.AddElement(man, 1);
    view.Render(1);
    const std::vector<bool> first = DrawnPixels();
    EXPECT_GT(std::count(first.begin(), first.end(), true), 100);
    man->SetFigureForm(2);
    view.Render(1);
    EXPECT_EQ(DrawnPixels(), first);
}

// The returning worker's legs taper from 0.25 square at the hip (1.1 up) to 0.17 at the foot,
// 0.12 to either side of the centre: the farthest leg corner out from the centre line is at
// 0.12 + 0.125 at the hip and 0.12 + 0.085 on the ground.
TEST(ReturningWorkerFigureTest, TheLegsTaperFromTheHipToTheFoot) {
    KX_REQUIRE_GL();
    CGLAnimateMan3 man(0.0f, 0.0f, 0.0f, "R", 1, nullptr);
    man.SetUniformScale(1.0f);
    GlTestContext::Get()->Reset();
    const SlantedFeedbackView view(5.0, 10.0);
    float hip = 0.0f, foot = 0.0f;
    for (const FeedbackPrimitive& p : CaptureFeedback([&] { man.Draw(nullptr, 0, 1); }))
        for (const auto& v : p.vertices) {
            const std::array<double, 3> q = view.ToFrame(v);
            // The figure is turned a quarter about y: its across is the frame's z. Only legs and
            // shoes stand within 0.27 of the centre line and 0.2 of the middle in depth.
            const float across = float(std::fabs(q[2])), depth = float(std::fabs(q[0]));
            if (across > 0.27f || depth > 0.2f) continue;
            if (std::fabs(q[1] - 1.1) < 0.005) hip = std::max(hip, across);
            if (std::fabs(q[1]) < 0.005 && depth < 0.09f) foot = std::max(foot, across);
        }
    EXPECT_NEAR(hip, 0.245f, 2e-3);
    EXPECT_NEAR(foot, 0.205f, 2e-3);
    GlTestContext::Get()->Reset();
}

} // namespace
