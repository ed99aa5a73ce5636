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

} // namespace
