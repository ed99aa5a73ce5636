// A worker sent to a pallet that rides a turn or curve conveyor walks to where the pallet is on the
// L or the arc, behind it along its heading, not to a point on a straight line through the
// conveyor.
#include <gtest/gtest.h>

#include <cmath>

#include "devices/conveyors/turns/GLLeftTurnConveyer.h"
#include "devices/conveyors/turns/GLLeftTurnCurveConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

class TurnConveyorWorkerTest : public WorkerRunFixture {
protected:
    CGLPallet* PalletOn(CGLConveyer* conveyor, float x) {
        auto* pallet = AddLoad<CGLPallet>("PALLET_00001");
        pallet->SetDimensions(0.4f, 0.8f, 0.15f);
        EXPECT_TRUE(conveyor->AcceptLoad(pallet));
        pallet->SetX(x);
        return pallet;
    }
    // The worker's script sends it to the pallet; where it stands when the walk is over.
    void WalkTo(const char* device, float* x, float* z) {
        CGLInstructionListMan* w = AddWorker("W1", 6.0f, 4.0f, 0.0f);
        Queue(w, "GOTO", {{"Device", device}});
        bool over = false;
        for (float t = 0.0f; t < 60.0f && !over; t += 0.25f) {
            w->UpdateStep(0.25f, FALSE, nullptr);
            over = w->m_strCommand.IsEmpty();
        }
        EXPECT_TRUE(over) << "the walk did not end";
        *x = w->GetX();
        *z = w->GetZ();
    }
};

TEST_F(TurnConveyorWorkerTest, AWorkerSentToAPalletPastTheCornerStandsBehindItOnTheSecondSection) {
    // L1 2.0, L2 1.0, width 0.6 at (3, 0, 4) turned 90 degrees: a pallet at x = 2.5 stands at
    // (2.8, 4.0) and travels towards -x; its back end lies at (3.2, 4.0).
    auto* c = new CGLLeftTurnConveyer(3.0f, 0.0f, 4.0f, "TURN", ++number, &doc);
    c->SetWidth(0.6f);
    c->SetLength1(2.0f);
    c->SetLength2(1.0f);
    c->SetRotation(0.0f, 90.0f, 0.0f);
    doc.AddElement(c, TRUE);
    PalletOn(c, 2.5f);
    float x = 0.0f, z = 0.0f;
    WalkTo("PALLET_00001", &x, &z);
    // Behind the pallet by the worker's clearance, 0.2 of its x scale.
    EXPECT_NEAR(x, 3.2f + 0.16f, 1e-3f);
    EXPECT_NEAR(z, 4.0f, 1e-3f);
}

TEST_F(TurnConveyorWorkerTest, AWorkerSentToAPalletOnTheArcStandsBehindItOnTheArcsTangent) {
    auto* c = new CGLLeftTurnCurveConveyer;
    c->SetDocument(&doc);
    c->SetCurveAngle(60.0f);
    c->SetRadius(2.4f);
    doc.AddElement(c, TRUE);
    PalletOn(c, c->GetLength() / 2.0f);
    float x = 0.0f, z = 0.0f;
    WalkTo("PALLET_00001", &x, &z);
    // Half-way round the pallet stands at (1.9052559, -1.1) heading along (-sin 30, -cos 30).
    const double behind = 0.4 + 0.16;
    EXPECT_NEAR(x, 1.9052559 + 0.5 * behind, 1e-3);
    EXPECT_NEAR(z, -1.1 + std::sqrt(3.0) / 2.0 * behind, 1e-3);
}

} // namespace
