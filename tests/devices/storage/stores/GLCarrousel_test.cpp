// The carrousel: loop geometry and the arrows' place on it, the way a stratum turns toward an
// arrow and how long it takes, cell operations as requests served at the arrows, its points, and
// its utilisation lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/DocTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/storage/StockLocationFixture.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

constexpr float kDt = 1.0f / 16.0f;

class CarrouselTest : public StockLocationFixture {
protected:
    // Width 5, cells of 1 m, bars 0.05, 16 spans of 2 cells 0.1 apart, one stratum of 2 levels,
    // laid out afresh for these settings.
    CGLCarrousel* Carrousel(int strata = 1) {
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, "ROTATE_RACK_T", 90, &doc, nullptr);
        doc.AddElement(c, TRUE);
        c->SetWidth(5.0f);
        c->SetCellLength(1.0f), c->SetCellHeight(1.0f), c->SetCellWidth(1.0f);
        c->SetRackBarDiameter(0.05f);
        c->SetSpanCount(16), c->SetSpanCellCount(2), c->SetSpanPartition(0.1f);
        c->SetStratumCount(strata), c->SetStratumLevelCount(2);
        c->ApplyProperties();
        c->BuildStrata();
        return c;
    }
    // A pallet that a conveyor would hand over: it has a parent.
    CGLPallet* Pallet() {
        auto* pallet = new CGLPallet;
        pallet->SetDocument(&doc);
        doc.AddElement(pallet, TRUE);
        pallet->SetParent(&holder);
        return pallet;
    }
    // Steps until the stratum is no longer turning; answers the number of steps (0: none turned).
    static int StepsUntilArrived(CGLCarrousel* c, int stratum, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            c->StepRotation(kDt, 0, nullptr);
            const int state = c->GetStratumState(stratum);
            if (state == 3 || state == 6) return i;
        }
        return 0;
    }
    // The in-arrow of stratum 1 moved to loop position a and span 1 to s.
    static void Place(CGLCarrousel* c, float s, float a) {
        c->AdvanceStratum(s - c->GetSpanPosition(1, 1), 1);
        c->GetInArrow(1)->SetArrowValue1(a);
    }

    CGLElement holder;
};

TEST_F(CarrouselTest, TheLoopFollowsTheWidthCellsAndSpans) {
    const struct {
        float width, cell, bar, gap;
        int spans, cells;
        float pitch, loop, straight, length;
        int bays;
    } cases[] = {
        {5.0f, 1.0f, 0.05f, 0.1f, 16, 2, 2.25f, 36.0f, 13.28761f, 18.28761f, 32},
        // the built-in defaults: width 4, cells 1.1, 20 spans of one cell 0.05 apart
        {4.0f, 1.1f, 0.05f, 0.05f, 20, 1, 1.25f, 25.0f, (25.0f - 3.14159265f * 1.8f) / 2.0f,
         (25.0f - 3.14159265f * 1.8f) / 2.0f + 4.0f, 20},
    };
    for (const auto& t : cases) {
        auto* c = new CGLCarrousel(0.0f, 0.0f, 0.0f, t.bays == 32 ? "ROTATE_RACK_G1" : "ROTATE_RACK_G2", 90 + t.bays, &doc, nullptr);
        doc.AddElement(c, TRUE);
        c->SetWidth(t.width);
        c->SetCellLength(t.cell), c->SetCellHeight(t.cell), c->SetCellWidth(t.cell);
        c->SetRackBarDiameter(t.bar), c->SetSpanPartition(t.gap);
        c->SetSpanCount(t.spans), c->SetSpanCellCount(t.cells);
        c->ApplyProperties();
        EXPECT_NEAR(c->GetSpanPitch(), t.pitch, 1e-5f);
        EXPECT_EQ(c->GetBayCount(), t.bays);
        EXPECT_NEAR(c->GetLoopLength(), t.loop, 1e-4f);
        EXPECT_NEAR(c->GetStraightLength(), t.straight, 1e-4f);
        EXPECT_NEAR(c->GetLength(), t.length, 1e-4f);
        EXPECT_NEAR(c->GetHalfLoopLength(), t.loop / 2.0f, 1e-4f);
        EXPECT_NEAR(c->GetSecondTurnStart(), t.loop - (t.loop - 2.0f * t.straight) / 2.0f, 1e-4f);
        // Every span of the first layout keeps the pitch.
        for (int span = 1; span <= t.spans; ++span)
            EXPECT_NEAR(c->GetSpanPosition(span, 1), float(span - 1) * t.pitch, 1e-4f) << span;
    }
}

TEST_F(CarrouselTest, AFreshArrowPairStandsAtTheMiddleOfTheNearTurn) {
    CGLCarrousel* c = Carrousel();
    const float quarterTurn = 36.0f - 9.42478f / 4.0f;
    CGLEditLocationArrow* in = c->GetInArrow(1);
    CGLEditLocationArrow* out = c->GetOutArrow(1);
    ASSERT_TRUE(in && out);
    EXPECT_NEAR(in->GetArrowValue1(), quarterTurn, 1e-4f);
    EXPECT_NEAR(out->GetArrowValue1(), quarterTurn, 1e-4f);
    EXPECT_NEAR(out->GetY() - in->GetY(), 0.06f, 1e-6f);
    EXPECT_EQ(in->GetParent(), c);
    EXPECT_EQ(in->GetName().Left(14), CString("EDIT_IN_ARROW_"));
    EXPECT_EQ(out->GetName().Left(15), CString("EDIT_OUT_ARROW_"));
    EXPECT_TRUE(doc.GetModelList().Find(in));
    // Turned to the loop's direction there (pointing across the near end).
    EXPECT_NEAR(std::fmod(in->GetYRotation() + 360.0f, 360.0f), 270.0f, 1e-3f);
    // Dragged beside the first straight, an arrow is placed there on its next drawing; with the
    // cell order reversed the same place maps from the second turn back.
    in->SetPosition(0.5f, in->GetY(), 2.5f + 4.0f);
    c->ReleaseHeld(in);
    EXPECT_NEAR(in->GetArrowValue1(), 4.0f, 1e-4f);
    EXPECT_NEAR(in->GetYRotation(), 0.0f, 1e-4f);
    c->SetReverseCellOrder(1);
    c->ReleaseHeld(in);
    EXPECT_NEAR(in->GetArrowValue1(), c->GetSecondTurnStart() - 4.0f, 1e-4f);
    // An element that is not one of its arrows is left alone.
    CGLEditLocationArrow stranger;
    stranger.SetArrowValue1(-1.0f);
    c->ReleaseHeld(&stranger);
    EXPECT_EQ(stranger.GetArrowValue1(), -1.0f);
}

TEST_F(CarrouselTest, ATurnTakesTheShortestWayOrTheFixedDirection) {
    const struct {
        int direction;
        float span, arrow;
        int state;
        float distance;
    } cases[] = {
        {0, 35.0f, 2.0f, 1, 3.0f},   {0, 2.0f, 35.0f, 2, 3.0f},   {0, 0.0f, 18.0f, 1, 18.0f},  // a tie goes forward
        {0, 10.0f, 10.0f, 2, 0.0f},  {1, 35.0f, 2.0f, 2, 33.0f},  {1, 2.0f, 35.0f, 2, 3.0f},
        {2, 2.0f, 35.0f, 1, 33.0f},  {2, 35.0f, 2.0f, 1, 3.0f},   {2, 10.0f, 10.0f, 1, 36.0f},  // a full turn
        {1, 10.0f, 10.0f, 2, 0.0f},
    };
    CGLCarrousel* c = Carrousel();
    for (const auto& t : cases) {
        c->SetRotateDirection(t.direction);
        Place(c, t.span, t.arrow);
        EXPECT_EQ(c->StartRotationToInput(1, 1), t.state) << t.direction << " " << t.span << " " << t.arrow;
        EXPECT_NEAR(c->GetStratumMotion(1)->m_dTarget, t.distance, 1e-4)
            << t.direction << " " << t.span << " " << t.arrow;
        // Toward the out-arrow the states are 4 and 5.
        c->GetOutArrow(1)->SetArrowValue1(t.arrow);
        EXPECT_EQ(c->StartRotationToOutput(1, 1), t.state + 3);
    }
}

TEST_F(CarrouselTest, AStepPassesTheArrowsItCrossesAlsoOverTheLoopsEnd) {
    const struct {
        float from, arrow, step;
        bool passes;
    } cases[] = {
        {35.8f, 35.9f, 0.4f, true},  {35.8f, 0.15f, 0.4f, true},  {35.8f, 0.25f, 0.4f, false},
        {35.8f, 35.8f, 0.001f, true},  // a span at the arrow passes with any step
        {35.8f, 35.8f, 0.0f, false},   // no step never passes
        {0.2f, 35.9f, -0.4f, true},  {0.2f, 35.7f, -0.4f, false}, {0.2f, 0.1f, 0.4f, false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(CGLCarrousel::PassesArrow(t.from, t.arrow, t.step, 36.0f), t.passes)
            << t.from << " " << t.arrow << " " << t.step;
}

TEST_F(CarrouselTest, MovingAStratumKeepsThePitchAndWrapsAtTheLoopsEnd) {
    CGLCarrousel* c = Carrousel(2);
    c->AdvanceStratum(35.0f, 1);
    EXPECT_NEAR(c->GetSpanPosition(1, 1), 35.0f, 1e-4f);
    EXPECT_NEAR(c->GetSpanPosition(2, 1), 35.0f + 2.25f - 36.0f, 1e-4f);
    c->AdvanceStratum(-1.5f, 1);
    EXPECT_NEAR(c->GetSpanPosition(1, 1), 33.5f, 1e-4f);
    EXPECT_NEAR(c->GetSpanPosition(2, 1), 35.75f, 1e-4f);
    EXPECT_NEAR(c->GetSpanPosition(3, 1), 1.99999f, 1e-4f);
    // The other stratum stays where it stands.
    EXPECT_NEAR(c->GetSpanPosition(1, 2), 0.0f, 1e-6f);
    c->AdvanceStratum(-0.5f, 2);
    EXPECT_NEAR(c->GetSpanPosition(1, 2), 35.5f, 1e-4f);
}

TEST_F(CarrouselTest, AStratumArrivesAfterItsProfileAndCreepsPastTheArrow) {
    const struct {
        int acceleration;
        int steps;
        float beyondMax;
    } cases[] = {
        {1, 129, 0.05f / 16.0f},  // profile of 8.02625 s, then at most one creep step
        {0, 97, 0.03125f},        // full speed throughout
    };
    for (const auto& t : cases) {
        CGLCarrousel* c = Carrousel();
        c->SetSpeed(0.5f);
        c->SetUseAcceleration(t.acceleration);
        Place(c, 0.0f, 3.0f);
        CGLPallet* pallet = Pallet();
        ASSERT_EQ(c->StoreLoad(pallet, 1, 1, nullptr), 0);
        ASSERT_EQ(c->GetStratumState(1), 1);
        EXPECT_EQ(StepsUntilArrived(c, 1), t.steps) << t.acceleration;
        const float beyond = c->GetSpanPosition(1, 1) - 3.0f;
        EXPECT_GE(beyond, 0.0f);
        EXPECT_LE(beyond, t.beyondMax + 1e-5f);
        // Two strata turning at once move in the same steps.
    }
}

TEST_F(CarrouselTest, TwoStrataTurnInTheSameSteps) {
    CGLCarrousel* c = Carrousel(2);
    for (int stratum : {1, 2}) c->GetInArrow(stratum)->SetArrowValue1(3.0f);
    EXPECT_EQ(c->StoreLoad(Pallet(), 1, 1, nullptr), 0);
    EXPECT_EQ(c->StoreLoad(Pallet(), 1, 3, nullptr), 0);
    for (int i = 0; i < 40; ++i) {
        c->StepRotation(kDt, 0, nullptr);
        EXPECT_FLOAT_EQ(c->GetSpanPosition(1, 1), c->GetSpanPosition(1, 2)) << i;
    }
    EXPECT_GT(c->GetSpanPosition(1, 1), 0.0f);
}

TEST_F(CarrouselTest, StoringIsARequestServedOnceTheSpanStandsAtTheInArrow) {
    CGLCarrousel* c = Carrousel(2);
    c->SetUseAcceleration(0);
    Place(c, 0.0f, 12.0f);  // 3 m ahead of span 5
    CGLPallet* pallet = Pallet();
    int merged = 0;
    // Bay 9 lies in span 5; levels 1 and 2 form stratum 1.
    EXPECT_EQ(c->StoreLoad(pallet, 9, 1, &merged), 0);
    EXPECT_EQ(c->GetStratumState(1), 1);
    EXPECT_EQ(c->GetStratumRequestSpan(1), 5);
    EXPECT_EQ(c->GetCellList(9, 1), nullptr);
    c->StepRotation(kDt, 0, nullptr);
    EXPECT_EQ(c->StoreLoad(pallet, 9, 1, &merged), 0);  // still turning
    // Another span of the same stratum changes nothing; another stratum starts turning.
    CGLPallet* other = Pallet();
    EXPECT_EQ(c->StoreLoad(other, 5, 2, &merged), 0);
    EXPECT_EQ(c->GetStratumRequestSpan(1), 5);
    EXPECT_EQ(c->StoreLoad(other, 5, 3, &merged), 0);
    EXPECT_EQ(c->GetStratumRequestSpan(2), 3);
    EXPECT_NE(c->GetStratumState(2), 0);
    ASSERT_GT(StepsUntilArrived(c, 1), 0);
    ASSERT_EQ(c->GetStratumState(1), 3);
    // A take for the stratum waiting at the in-arrow is refused, and so is the other span.
    EXPECT_EQ(c->TakeLoad(9, 1), nullptr);
    EXPECT_EQ(c->StoreLoad(other, 5, 1, &merged), 0);
    EXPECT_EQ(c->GetStratumState(1), 3);
    // Any cell of the span in the stratum is served: bay 10, level 2.
    EXPECT_EQ(c->StoreLoad(pallet, 10, 2, &merged), 1);
    EXPECT_EQ(c->GetStratumState(1), 0);
    ASSERT_NE(c->GetCellList(10, 2), nullptr);
    EXPECT_EQ(c->GetCellList(10, 2)->GetCount(), 1);

    // Taking goes through the out-arrow the same way.
    const float at = c->GetSpanPosition(5, 1);
    c->GetOutArrow(1)->SetArrowValue1(at + 1.0f);
    EXPECT_EQ(c->TakeLoad(10, 2), nullptr);
    EXPECT_EQ(c->GetStratumState(1), 4);
    ASSERT_GT(StepsUntilArrived(c, 1), 0);
    EXPECT_EQ(c->GetStratumState(1), 6);
    EXPECT_EQ(c->TakeLoad(10, 2), pallet);
    EXPECT_EQ(c->GetStratumState(1), 0);

    // A location outside the carrousel is refused without looking at a stratum.
    EXPECT_EQ(c->StoreLoad(other, 33, 1, &merged), 0);
    EXPECT_EQ(c->StoreLoad(other, 1, 5, &merged), 0);
    EXPECT_EQ(c->GetStratumState(1), 0);
}

TEST_F(CarrouselTest, ALoadWithoutAParentIsRefusedAndTheInitialStockIsStoredAtOnce) {
    CGLCarrousel* c = Carrousel();
    auto* loose = new CGLPallet;
    doc.AddElement(loose, TRUE);
    EXPECT_EQ(c->StoreLoad(loose, 1, 1, nullptr), 0);
    EXPECT_EQ(c->GetStratumState(1), 0);

    CGLStockPalletManager manager;
    CGLPallet* initial = Pallet();
    initial->SetParent(&manager);
    EXPECT_EQ(c->StoreLoad(initial, 7, 2, nullptr), 1);
    EXPECT_EQ(c->GetStratumState(1), 0);
    ASSERT_NE(c->GetCellList(7, 2), nullptr);
    EXPECT_EQ(initial->GetParent(), c);
}

TEST_F(CarrouselTest, ATakeThatFindsNothingKeepsTheSpanWaitingAtTheOutArrow) {
    CGLCarrousel* c = Carrousel();
    c->SetUseAcceleration(0);
    c->GetOutArrow(1)->SetArrowValue1(1.0f);
    int taken = -1;
    EXPECT_EQ(c->TakeProductFromCell(1, 1, "A", "", "", 3, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(c->GetStratumState(1), 4);
    ASSERT_GT(StepsUntilArrived(c, 1), 0);
    EXPECT_EQ(c->TakeProductFromCell(1, 1, "A", "", "", 3, &taken), nullptr);
    EXPECT_EQ(c->GetStratumState(1), 6);
    EXPECT_EQ(c->TakeLoad(2, 2), nullptr);  // the same span: still waiting
    EXPECT_EQ(c->GetStratumState(1), 6);
}

// The quantity query picks: through the out-arrow's request, in the unit asked, of any ticket.
TEST_F(CarrouselTest, TheQuantityQueryPicksOnceTheSpanWaitsAtTheOutArrow) {
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("A", new CProductMaster));
    CGLCarrousel* c = Carrousel();
    c->SetUseAcceleration(0);
    c->GetOutArrow(1)->SetArrowValue1(1.0f);
    CGLStockPalletManager manager;
    CGLPallet* pallet = Pallet();
    pallet->SetParent(&manager);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("A");
    carton->SetTicketNumber("T1");
    carton->SetQuantity(5);
    ASSERT_TRUE(pallet->AcceptLoad(carton));
    ASSERT_EQ(c->StoreLoad(pallet, 1, 1, nullptr), 1);

    int count = 2;
    EXPECT_EQ(c->GetCellProductQuantity(1, 1, "A", "inner", "", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(c->GetStratumState(1), 4);
    ASSERT_GT(StepsUntilArrived(c, 1), 0);
    count = 2;
    EXPECT_EQ(c->GetCellProductQuantity(1, 1, "A", "inner", "", &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(carton->GetItemCount(), 3);
    EXPECT_EQ(c->GetStratumState(1), 0);
}

TEST_F(CarrouselTest, SelectingWhatTheCarrouselHoldsSelectsItsArrows) {
    CGLCarrousel* c = Carrousel(2);
    doc.SelectElement(c);
    c->SelectHeldObjects();
    for (int stratum : {1, 2}) {
        EXPECT_TRUE(c->GetInArrow(stratum)->IsSelected()) << stratum;
        EXPECT_TRUE(c->GetOutArrow(stratum)->IsSelected()) << stratum;
    }
    // An arrow deleted by itself is forgotten; the stratum's points then give none.
    CGLEditLocationArrow* in = c->GetInArrow(1);
    doc.ClearSelection();
    doc.RemoveElement(in, 1);
    EXPECT_EQ(c->GetInArrow(1), nullptr);
    float x = 0, z = 0;
    EXPECT_EQ(c->GetCellEntrancePoint(1, 1, &x, &z), 0);
    EXPECT_EQ(c->StoreLoad(Pallet(), 1, 1, nullptr), 0);
}

TEST_F(CarrouselTest, AnEnabledLocationIsServedByItselfAndResetLeavesEveryStratumIdle) {
    CGLCarrousel* c = Carrousel();
    c->SetUseAcceleration(0);
    Place(c, 0.0f, 1.0f);
    EXPECT_FALSE(c->IsLocationEnabled(1, 1));
    ASSERT_GT(StepsUntilArrived(c, 1), 0);
    EXPECT_TRUE(c->IsLocationEnabled(2, 2));
    EXPECT_EQ(c->GetStratumState(1), 0);
    // Right after, a store for the same cell turns back over the arrival step's overshoot.
    EXPECT_EQ(c->StoreLoad(Pallet(), 1, 1, nullptr), 0);
    EXPECT_EQ(c->GetStratumState(1), 2);
    EXPECT_LT(c->GetStratumMotion(1)->m_dTarget, 0.0313);
    const float position = c->GetSpanPosition(1, 1);
    EXPECT_TRUE(c->Reset());
    EXPECT_EQ(c->GetStratumState(1), 0);
    EXPECT_EQ(c->GetSpanPosition(1, 1), position);
}

TEST_F(CarrouselTest, ThePointsComeFromTheArrowsWhateverTheBay) {
    CGLCarrousel* c = Carrousel(2);
    c->SetPosition(10.0f, 0.0f, 20.0f);
    CGLEditLocationArrow* in = c->GetInArrow(1);
    float x1 = 0, z1 = 0, x2 = 0, z2 = 0;
    ASSERT_EQ(c->GetCellEntrancePoint(1, 1, &x1, &z1), 1);
    ASSERT_EQ(c->GetCellEntryPoint(1, 30, &x2, &z2), 1);
    EXPECT_FLOAT_EQ(x1, x2);
    EXPECT_FLOAT_EQ(z1, z2);
    EXPECT_NEAR(x1, 10.0f + in->GetX(), 1e-5f);
    EXPECT_NEAR(z1, 20.0f + in->GetZ(), 1e-5f);
    float lx = 0, lz = 0;
    ASSERT_EQ(c->GetLocationState(0.0f, 0.0f, 1, 17, &lx, &lz), 1);
    EXPECT_FLOAT_EQ(lx, x1);
    // One arrow length ahead of the arrow along its heading (270 degrees: toward +z), at the
    // base of the level.
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(c->GetCellPointAtInput(1, 1, 2, &x, &y, &z), 1);
    EXPECT_NEAR(x, 10.0f + in->GetX(), 1e-4f);
    EXPECT_NEAR(z, 20.0f + in->GetZ() + in->GetLength(), 1e-4f);
    EXPECT_NEAR(y, 0.05f + in->GetY() + 1.0f + 0.05f, 1e-5f);
    // Level 3 is stratum 2's first level; a level beyond the carrousel uses stratum 1's arrow
    // with the level given.
    ASSERT_EQ(c->GetCellPointAtOutput(1, 1, 3, &x, &y, &z), 1);
    EXPECT_NEAR(y, 0.05f + c->GetOutArrow(2)->GetY(), 1e-5f);
    ASSERT_EQ(c->GetCellPointAtOutput(1, 1, 6, &x, &y, &z), 1);
    EXPECT_NEAR(y, 0.05f + c->GetOutArrow(1)->GetY() + 5.0f * 1.05f, 1e-4f);
    ASSERT_EQ(c->GetCellWorldPoint2(1, 1, 1, 1, &x, &y, &z), 1);
    EXPECT_NEAR(y, 0.05f + c->GetOutArrow(1)->GetY(), 1e-5f);
    ASSERT_EQ(c->GetInputPoint(1, 1, 4, &x, &y, &z), 1);
    EXPECT_NEAR(y, c->GetInArrow(2)->GetY(), 1e-5f);
    // No stock points: the carrousel serves through its arrows only, and a worker is sent to no
    // point in front of a cell.
    CPtrList route;
    EXPECT_EQ(c->GetCellApproach(0.0f, 0.0f, 1, 1, &route), 0);
    EXPECT_EQ(c->GetCellApproach2(0.0f, 0.0f, 1, 1, &route), 0);
    EXPECT_TRUE(route.IsEmpty());
    CObList points;
    EXPECT_FALSE(c->GetIOPoints(points));
    EXPECT_EQ(c->GetInputPoints(points), 0);
    EXPECT_FALSE(c->HasInputPoint());
    EXPECT_FALSE(c->IsInGroup(c->GetName()));
}

TEST_F(CarrouselTest, TurningTimeIsLoggedAsUtilisationAfterEachInterval) {
    RecordingHost recorder;
    doc.SetHost(&recorder);
    CGLCarrousel* c = Carrousel();
    c->SetUseAcceleration(0);
    c->GetOperationRate().SetInterval(10.0);
    Place(c, 0.0f, 2.5f);  // 5 s of turning
    EXPECT_EQ(c->StoreLoad(Pallet(), 1, 1, nullptr), 0);
    for (int i = 0; i < 10 * 16; ++i) c->StepRotation(kDt, 0, nullptr);
    std::string line;
    for (const std::string& m : recorder.messages)
        if (m.find("ROTATE_RACK_T, Rate = ") == 0) line = m;
    ASSERT_FALSE(line.empty());
    // Over the 10 s interval stratum 1 turned for 81 steps (the step of arrival included).
    EXPECT_NEAR(std::atof(line.c_str() + 22), 81.0 / 16.0 / 10.0, 1e-6) << line;
    EXPECT_EQ(c->GetOperationRate().GetTotalTime(), 0.0);
    doc.SetHost(nullptr);
}

} // namespace
