// The stacker crane's drawing: the machine's boxes at the travel and lift positions, the rack sides
// and their stored pallets by visibility and form, the fork's arms, the transform stack, and the
// frame captured while drawing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "CraneRunSupport.h"
#include "common/CraneFlowModel.h"
#include "common/DrawProbe.h"
#include "common/FixedCameraView.h"
#include "common/GlTestContext.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "core/PlacementMatrix.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "gfx/DrawingView.h"

namespace {

using Point = std::array<double, 3>;

constexpr double kHalf = 10.0;  // the orthographic box: -10 to 10 on each axis

class CraneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
        crane.SetRackCellHeight(1.5f);
        crane.SetRack1stLevelHeight(0.3f);
        crane.SetBayCount(4);
        crane.SetLevelCount(3);
        crane.UpdateRackLayout();
        crane.SetTravelPosition(2.0f);
        crane.SetLiftPosition(1.0f);
        crane.SetArmMode(0);
    }
    void TearDown() override {
        for (int side = 1; side <= 2; ++side) crane.GetRackSide(side).RemoveAll();
        crane.SetLoad(nullptr);
        if (GlTestContext::Get()) GlTestContext::Get()->Reset();
    }
    // Every polygon drawn, its corners in world coordinates.
    std::vector<std::vector<Point>> Polygons(const std::function<void()>& draw) {
        GlTestContext::Get()->Reset();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<std::vector<Point>> out;
        for (const FeedbackPrimitive& p : CaptureFeedback(draw)) {
            if (p.kind != FeedbackPrimitive::Polygon) continue;
            std::vector<Point> corners;
            for (const auto& v : p.vertices)
                corners.push_back({(v[0] / GlTestContext::kWidth * 2 - 1) * kHalf,
                                   (v[1] / GlTestContext::kHeight * 2 - 1) * kHalf, (1 - 2 * double(v[2])) * kHalf});
            out.push_back(corners);
        }
        return out;
    }
    std::vector<std::vector<Point>> DrawCrane(int showAll, DrawingView* view = nullptr) {
        return Polygons([&] { crane.Draw(view, showAll, 1); });
    }
    // Whether some face lies flat at height y over x0..x1 and z0..z1 (the top or bottom of a box).
    static bool HasFlatFace(const std::vector<std::vector<Point>>& polygons, double y, double x0, double x1,
                            double z0, double z1) {
        const double tol = 2e-3;
        for (const auto& poly : polygons) {
            double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
            for (const Point& c : poly)
                for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
            if (std::abs(lo[1] - y) < tol && std::abs(hi[1] - y) < tol && std::abs(lo[0] - x0) < tol &&
                std::abs(hi[0] - x1) < tol && std::abs(lo[2] - z0) < tol && std::abs(hi[2] - z1) < tol)
                return true;
        }
        return false;
    }
    static double MaxX(const std::vector<std::vector<Point>>& polygons) {
        double x = -1e9;
        for (const auto& poly : polygons)
            for (const Point& c : poly) x = std::max(x, c[0]);
        return x;
    }
    static double MinX(const std::vector<std::vector<Point>>& polygons) {
        double x = 1e9;
        for (const auto& poly : polygons)
            for (const Point& c : poly) x = std::min(x, c[0]);
        return x;
    }
    // A probe stored on a rack side at its cell.
    DrawProbe* Store(DrawProbe& probe, int side, int bay, int level) {
        probe.SetBankBayLevel(side, bay, level);
        crane.GetRackSide(side).AddTail(&probe);
        return &probe;
    }

    CGLCrane crane;
};

TEST_F(CraneDrawTest, TheMachineFollowsTheAxesAndAStoredPalletStandsInItsCell) {
    crane.SetForm(2);  // no racks
    ASSERT_FLOAT_EQ(crane.GetCraneHeight(), 5.1f);
    DrawProbe pallet;
    Store(pallet, 1, 3, 2);
    const auto polygons = DrawCrane(0);
    // Base (0.2, 0.13, 2.1) centred half a platform ahead of the body's origin at z = -2.0.
    EXPECT_TRUE(HasFlatFace(polygons, 0.13, -0.1, 0.1, -2.45, -0.35));
    // Two masts (0.15, 4.905, 0.15) on the base, either side of the platform.
    EXPECT_TRUE(HasFlatFace(polygons, 0.13 + 4.905, -0.075, 0.075, -2.15, -2.0));
    EXPECT_TRUE(HasFlatFace(polygons, 0.13 + 4.905, -0.075, 0.075, -0.8, -0.65));
    // The platform (1.1, 0.05, 1.2) with its top at lift + base height, from the body's origin on.
    EXPECT_TRUE(HasFlatFace(polygons, 1.13, -0.55, 0.55, -2.0, -0.8));
    // The stored pallet: at (-1.15, level base, -(bay - 1/2) x cell length), turned +90 degrees.
    ASSERT_EQ(pallet.draws.size(), 1u);
    const auto& m = pallet.draws[0];
    EXPECT_NEAR(m[12], -1.15, 1e-5);
    EXPECT_NEAR(m[13], crane.GetLevelBase(2), 1e-5);
    EXPECT_NEAR(m[13], 1.9, 1e-5);
    EXPECT_NEAR(m[14], -2.75, 1e-5);
    EXPECT_NEAR(m[2], -1.0, 1e-6);  // local x runs towards -z
    EXPECT_NEAR(m[8], 1.0, 1e-6);   // local z runs towards +x

    // One mast: it stands beyond the platform's far end; none behind the platform.
    crane.SetForm2(1);
    const auto oneMast = DrawCrane(0);
    EXPECT_TRUE(HasFlatFace(oneMast, 0.13 + 4.905, -0.075, 0.075, -0.8, -0.65));
    EXPECT_FALSE(HasFlatFace(oneMast, 0.13 + 4.905, -0.075, 0.075, -2.15, -2.0));
}

TEST_F(CraneDrawTest, RackSidesAndTheirPalletsFollowCountVisibilityAndForm) {
    crane.SetForm(2);
    const double machineX = MaxX(DrawCrane(0));  // the platform's half width
    DrawProbe side1, side2;
    Store(side1, 1, 1, 1);
    Store(side2, 2, 1, 1);
    crane.SetBankCount(1);
    crane.SetForm(0);
    auto polygons = DrawCrane(0);
    EXPECT_LT(MinX(polygons), -1.15);          // the frame of side 1
    EXPECT_NEAR(MaxX(polygons), machineX, 1e-3);  // none at side 2
    EXPECT_EQ(side1.draws.size(), 1u);
    EXPECT_EQ(side2.draws.size(), 0u);

    crane.SetBankCount(2);
    crane.SetRack2Visible(0);
    ASSERT_TRUE(crane.GetPalletVisible());
    const struct {
        int form, showAll;
        bool frame2, pallet2;
    } cases[] = {{0, 0, false, false}, {0, 1, true, true}, {1, 0, false, false}, {1, 1, false, true}};
    for (const auto& c : cases) {
        side2.draws.clear();
        crane.SetForm(c.form);
        polygons = DrawCrane(c.showAll);
        EXPECT_EQ(MaxX(polygons) > 1.15, c.frame2) << c.form << " " << c.showAll;
        EXPECT_EQ(!side2.draws.empty(), c.pallet2) << c.form << " " << c.showAll;
        EXPECT_LT(MinX(polygons), -1.15) << c.form << " " << c.showAll;
    }
}

TEST_F(CraneDrawTest, ACraneDrawnWithNeitherLayerLeavesTheStackAsFound) {
    crane.SetFlags(crane.GetFlags() | 0x2000);  // transparent, no matrix kept for the second pass
    FixedCameraView transparentPass(1);
    GlTestContext::Get()->Reset();
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    const auto polygons = Polygons([&] { crane.Draw(&transparentPass, 0, 1); });
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(polygons.empty());
}

TEST_F(CraneDrawTest, ModeTwoArmsCloseOnAHeldLoadAtArmStateTwo) {
    crane.SetArmMode(2);
    crane.SetForkMotion(0.4f);
    // The first arm box of each arm: its top 0.01 above the platform, 0.5 deep, centred on z.
    auto armAt = [](const std::vector<std::vector<Point>>& polygons, double z) {
        return HasFlatFace(polygons, 0.14, -0.55, 0.55, z - 0.25, z + 0.25);
    };
    DrawProbe load;
    const struct {
        int state;
        bool held, closed;
    } cases[] = {{2, true, true}, {2, false, false}, {1, false, true}, {0, true, false}};
    for (const auto& c : cases) {
        crane.SetArmState(c.state);
        crane.SetLoad(c.held ? &load : nullptr);
        const auto polygons = Polygons([&] { crane.DrawCranePlatform(nullptr, 0, 1, 1, 1); });
        // Open at the platform's ends (0 and 1.2), closed at (fork - PL) / 2 and PL / 2 - fork / 2
        // from its middle.
        EXPECT_EQ(armAt(polygons, 0.6 - 0.4) && armAt(polygons, 0.6 + 0.4), c.closed) << c.state << c.held;
        EXPECT_EQ(armAt(polygons, 0.0) && armAt(polygons, 1.2), !c.closed) << c.state << c.held;
    }
}

TEST_F(CraneDrawTest, TheFrameCapturedWhileDrawingMatchesTheHeadlessOne) {
    crane.SetPosition(4.0f, 0.0f, 1.0f);
    crane.SetYRotation(90.0f);
    CLocalMatrixCalculator headless;
    CaptureElementWorldFrame(headless, &crane);
    FixedCameraView view(0);
    Polygons([&] { crane.Draw(&view, 0, 1); });
    for (const Point& world : {Point{4.0, 0.0, 1.0}, Point{1.5, 0.8, -3.0}, Point{6.0, 2.0, 2.5}}) {
        double a[3], b[3];
        headless.WorldToLocal(world[0], world[1], world[2], a[0], a[1], a[2]);
        crane.GetLocalFrame().WorldToLocal(world[0], world[1], world[2], b[0], b[1], b[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << world[0] << " " << i;
    }
}

// One retrieval to an exit conveyor, run for 30 s, with the crane drawn after every step or not:
// the events logged with their times.
class RetrievalRun : public CraneRunTest {
public:
    void TestBody() override {}
    std::vector<TimedEvent> Events(bool drawn) {
        SetUp();
        auto* exit = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
        doc.AddElement(exit, TRUE);
        crane->SetIOSection(1, nullptr, exit);
        Store("PALLET_A", 1, 3, 2);
        Start();
        crane->AddJob(CraneWorkMessage(0, "PALLET_A", 1, 3, 2));
        for (int n = 0; n < 30 * 16; ++n) {
            Run(kStep);
            if (drawn) crane->Draw(nullptr, 0, 1);
        }
        TearDown();
        return host.events;
    }
};

TEST(CraneDrawRunTest, ARunLogsTheSameEventsDrawnOrNot) {
    if (!GlTestContext::Get()) GTEST_SKIP() << "no X display for GL";
    GlTestContext::Get()->Reset();
    const std::vector<TimedEvent> plain = RetrievalRun().Events(false);
    const std::vector<TimedEvent> drawn = RetrievalRun().Events(true);
    ASSERT_GT(plain.size(), 2u);
    ASSERT_EQ(plain.size(), drawn.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].text, drawn[i].text);
        EXPECT_DOUBLE_EQ(plain[i].time, drawn[i].time);
    }
}

}  // namespace

namespace {

// The two-arm crane drawn the same way: two sides of 4 bays and 3 levels to begin with.
class MultiCraneDrawTest : public CraneDrawTest {
protected:
    void SetUp() override {
        CraneDrawTest::SetUp();
        if (IsSkipped()) return;
        multi.SetRackCellHeight(1.5f);
        multi.SetBayCount(4);
        multi.SetLevelCount(3);
        multi.SetRackSeperation(2.0f);
        multi.SetRackCellWidth(1.2f);
        multi.UpdateRackLayout();
        multi.SetTravelPosition(2.0f);
        multi.SetLiftPosition(1.0f);
        multi.SetArmMode(0);
    }
    void TearDown() override {
        for (int side = 1; side <= 4; ++side) multi.GetRackSide(side).RemoveAll();
        CraneDrawTest::TearDown();
    }
    std::vector<std::vector<Point>> DrawMulti(int showAll) { return Polygons([&] { multi.Draw(nullptr, showAll, 1); }); }
    void SetDoubleRack(int on) {
        multi.SetDoubleRackMode(on);
        multi.UpdateRackLayout();
    }
    CGLMultiCrane multi;
};

}  // namespace

TEST_F(MultiCraneDrawTest, FourRackSidesStandACellWidthBehindTheFrontSides) {
    SetDoubleRack(1);
    ASSERT_EQ(multi.GetBankCount(), 4);
    DrawProbe probes[4];
    for (int side = 1; side <= 4; ++side) {
        probes[side - 1].SetBankBayLevel(side, 1, 1);
        multi.GetRackSide(side).AddTail(&probes[side - 1]);
    }
    multi.SetForm(0);
    const auto four = DrawMulti(0);
    const double xs[] = {-1.0, 1.0, -2.2, 2.2};
    for (int side = 0; side < 4; ++side) {
        ASSERT_EQ(probes[side].draws.size(), 1u) << side;
        EXPECT_NEAR(probes[side].draws[0][12], xs[side], 1e-5) << side;
    }
    SetDoubleRack(0);
    for (DrawProbe& p : probes) p.draws.clear();
    const auto two = DrawMulti(0);
    EXPECT_NEAR(MaxX(four) - MaxX(two), 1.2, 1e-3);
    EXPECT_NEAR(MinX(four) - MinX(two), -1.2, 1e-3);
    EXPECT_TRUE(probes[2].draws.empty());

    // Both visibility flags clear: the normal form still draws all four sides, the simple form none.
    SetDoubleRack(1);
    multi.SetRack1Visible(0);
    multi.SetRack2Visible(0);
    multi.SetForm(2);
    const double machine = MaxX(DrawMulti(0));
    multi.SetForm(1);
    EXPECT_GT(MaxX(DrawMulti(0)), 2.2);
    multi.SetForm(0);
    EXPECT_NEAR(MaxX(DrawMulti(0)), machine, 1e-3);
}

TEST_F(MultiCraneDrawTest, ThePlatformIsTwoLengthsLongAndCarriesTheSecondArm) {
    multi.SetForm(2);
    const auto noArms = DrawMulti(0);
    // The platform (1.1, 0.05, 2 x 1.2), its top at lift + base height, centred on the travel position.
    EXPECT_TRUE(HasFlatFace(noArms, 1.13, -0.55, 0.55, -3.2, -0.8));
    multi.SetArmMode(1);
    multi.SetSecondForkMotion(0.5f);
    const auto arms = DrawMulti(0);
    EXPECT_GT(arms.size(), noArms.size());
    // The second arm: raised by its fork motion, half a platform behind the travel position.
    EXPECT_TRUE(HasFlatFace(arms, 1.64, -0.55, 0.55, -2.85, -2.35));
    EXPECT_FALSE(HasFlatFace(noArms, 1.64, -0.55, 0.55, -2.85, -2.35));
}
