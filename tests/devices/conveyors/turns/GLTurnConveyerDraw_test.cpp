// The turn conveyors' and the left curve conveyor's drawing seen from above: the belt in the middle
// of both sections and along the arc, nothing for the form that draws nothing, and the end points
// the drawing records.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLRightTurnConveyer.h"
#include "devices/conveyors/turns/GLRightTurnCurveConveyer.h"
#include "devices/conveyors/turns/GLTurnCurveConveyer.h"

namespace {

class TurnDrawTest : public ConveyorTest {
protected:
    void SetUp() override {
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
    template <class T>
    T* Prepare(T* c) {
        c->SetColor2(0.0f, 0.0f, 1.0f);
        c->SetDisplayFlag2(0);
        c->SetDocument(&m_doc);
        m_doc.AddElement(c, TRUE);
        return c;
    }
};

const std::array<int, 3> kBlack{0, 0, 0}, kBelt{0, 0, 255};

TEST_F(TurnDrawTest, TheBeltCoversBothSectionsAndTheArc) {
    auto* left = Prepare(new CGLLeftTurnConveyer);
    auto* right = Prepare(new CGLRightTurnConveyer);
    auto* curve = Prepare(new CGLLeftTurnCurveConveyer);
    for (CTurnConveyerBase* c : {static_cast<CTurnConveyerBase*>(left), static_cast<CTurnConveyerBase*>(right)}) {
        c->SetWidth(0.6f);
        c->SetLength1(2.0f);
        c->SetLength2(1.0f);
        c->SetPosition(1.0f, 0.0f, 0.0f);
    }
    curve->SetCurveAngle(60.0f);
    curve->SetRadius(1.2f);
    const struct {
        CGLConveyer* c;
        float points[2][2];
    } cases[] = {
        {left, {{0.0f, 0.15f}, {1.15f, -0.35f}}},
        {right, {{0.0f, 0.45f}, {1.15f, 0.95f}}},
        {curve, {{0.8227241f, -0.475f}, {0.95f, -0.1f}}},
    };
    for (const auto& k : cases) {
        const char* name = k.c->GetRuntimeClass()->m_lpszClassName;
        for (int form : {0, 7}) {
            k.c->SetForm(form);
            top_down_gl::Clear();
            k.c->Draw(nullptr, 0, 1);
            for (const auto& p : k.points)
                EXPECT_EQ(top_down_gl::ColourAt(p[0], p[1]), form == 7 ? kBlack : kBelt)
                    << name << " form " << form << " at " << p[0] << ", " << p[1];
        }
    }
}

TEST_F(TurnDrawTest, TheDrawingRecordsTheEndPointsOfTheLAndTheArc) {
    auto* left = Prepare(new CGLLeftTurnConveyer);  // L1 1.0, L2 0.5, width 0.4
    left->SetPosition(0.5f, 0.0f, 0.0f);
    auto* curve = Prepare(new CGLLeftTurnCurveConveyer);
    curve->SetPosition(-0.5f, 0.0f, 0.0f);
    curve->SetCurveAngle(60.0f);
    curve->SetRadius(1.2f);
    const struct {
        CGLConveyer* c;
        float entry[3], exit[3];
    } cases[] = {
        {left, {-0.2660254f, 0.7f, 0.6732051f}, {0.35f, 0.7f, -0.2598076f}},
        {curve, {0.3660254f, 0.7f, -0.5f}, {-0.5f, 0.7f, -1.0f}},
    };
    for (const auto& k : cases) {
        k.c->SetRotation(0.0f, 30.0f, 0.0f);
        k.c->SetSelected(1);
        k.c->Draw(nullptr, 0, 1);
        k.c->SetSelected(0);
        float entry[3], exit[3];
        k.c->GetCenterPosition(&entry[0], &entry[1], &entry[2]);
        k.c->GetExitPosition(&exit[0], &exit[1], &exit[2]);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(entry[j], k.entry[j], 1e-4) << k.c->GetRuntimeClass()->m_lpszClassName << " " << j;
            EXPECT_NEAR(exit[j], k.exit[j], 1e-4) << k.c->GetRuntimeClass()->m_lpszClassName << " " << j;
        }
    }
}

// The default curves seen from above: the belt half way round the centre line, nothing with the
// form that draws nothing; a selected draw records the end points the placement chain gives.
TEST_F(TurnDrawTest, TheCurvesDrawTheirBeltOnTheArcAndRecordTheirEnds) {
    auto* right = Prepare(new CGLTurnCurveConveyer(0, 0, 0, "R", 1, nullptr, 1));
    auto* left = Prepare(new CGLTurnCurveConveyer(0, 0, 0, "L", 2, nullptr, 0));
    auto* older = Prepare(new CGLRightTurnCurveConveyer);
    const struct {
        CArcConveyer* c;
        float x;
    } cases[] = {{right, -1.5588f}, {left, 1.5588f}, {older, -1.5588f}};
    for (const auto& k : cases) {
        const char* name = k.c->GetRuntimeClass()->m_lpszClassName;
        float before[2][3];
        k.c->GetCenterPosition(&before[0][0], &before[0][1], &before[0][2]);
        k.c->GetExitPosition(&before[1][0], &before[1][1], &before[1][2]);
        for (int form : {0, 7}) {
            k.c->SetForm(form);
            top_down_gl::Clear();
            k.c->Draw(nullptr, 0, 1);
            EXPECT_EQ(top_down_gl::ColourAt(k.x, -0.9f), form == 7 ? kBlack : kBelt) << name << " form " << form;
            EXPECT_EQ(top_down_gl::ColourAt(0.0f, 0.0f), kBlack) << name << " the centre stays free";
        }
        k.c->SetSelected(1);
        k.c->Draw(nullptr, 0, 1);
        k.c->SetSelected(0);
        float after[2][3];
        k.c->GetCenterPosition(&after[0][0], &after[0][1], &after[0][2]);
        k.c->GetExitPosition(&after[1][0], &after[1][1], &after[1][2]);
        for (int e = 0; e < 2; ++e)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(after[e][j], before[e][j], 1e-5) << name << " " << e << " " << j;
        EXPECT_NEAR(after[0][0], k.x < 0 ? -1.8f : 1.8f, 1e-5) << name;
        EXPECT_NEAR(after[1][2], -1.8f, 1e-5) << name;
    }
    // Every form, solid and wire frame, draws without fault.
    for (int form = 0; form <= 7; ++form)
        for (int solid : {1, 0}) {
            right->SetForm(form);
            right->SetClimb(0.3f);
            right->Draw(nullptr, 1, solid);
            right->RebuildDisplayLists(1, solid);
        }
}

// The older curves' rollers seen from above: the first lies across the belt on the entry radius,
// from the outer edge inwards; the next ones follow one turn step after another.
TEST_F(TurnDrawTest, TheOlderCurvesLayTheirFirstRollerOnTheEntryRadius) {
    auto* left = Prepare(new CGLLeftTurnCurveConveyer);
    auto* right = Prepare(new CGLRightTurnCurveConveyer);
    const struct {
        CArcConveyer* c;
        float side;  // the curve's x side
    } cases[] = {{left, 1.0f}, {right, -1.0f}};
    for (const auto& k : cases) {
        const char* name = k.c->GetRuntimeClass()->m_lpszClassName;
        k.c->SetWidth(0.4f);
        k.c->SetCurveAngle(60.0f);
        k.c->SetRadius(1.2f);
        k.c->SetForm(5);
        top_down_gl::Clear();
        k.c->Draw(nullptr, 0, 1);
        // Across the belt (radii 0.8 to 1.2) at the entry; no belt is drawn with rollers.
        for (float x : {0.85f, 1.0f, 1.15f})
            EXPECT_EQ(top_down_gl::ColourAt(k.side * x, 0.0f), kBelt) << name << " at " << x;
        // (1.2 - 0.4) x 16.666668 = 13.3: 14 rollers 4.5 degrees apart about the pivot w / angle
        // out from the centre; between the first two lies a gap.
        EXPECT_EQ(top_down_gl::ColourAt(k.side * 1.0f, -0.04f), kBlack) << name;
    }
}

} // namespace
