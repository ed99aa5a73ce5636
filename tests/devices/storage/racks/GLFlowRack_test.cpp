// The flow rack's lanes: geometry, putting in at rest and during a run, gravity motion and its
// timing, slot moves on demand in both slot modes, the held cell, picking with auto-delete, making
// pallets for a lane, the points in front of the faces and the flow-rack stock's cell query.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "FlowRackFixture.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/Archive.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

using FlowRackTest = FlowRackFixture;

// Looks the element up by its pointer alone and does not read it, so it also serves for a pallet
// that has been removed.
bool InModel(CKorvexDoc& doc, CGLElement* element) { return doc.GetModelList().Find(element) != nullptr; }

// Counts by dynamic cast, so pallets of derived classes are included. Tests compare the count
// before and after an action, not against a fixed number.
int CountPallets(CKorvexDoc& doc) {
    int n = 0;
    for (CObject* o : doc.GetModelList())
        if (DynamicDownCast<CGLPallet>(o)) ++n;
    return n;
}

// The angle is atan(slope / (depth x width)), the pitch is width / cos(angle) and the lane is
// depth x pitch. For 0.5 over 4.8 this gives 5.9469 degrees, 1.20649 and 4.82597. The rack's
// length stays horizontal, without the cosine.
TEST_F(FlowRackTest, LaneGeometryFollowsSlopeDepthAndCellWidth) {
    const struct {
        float slope;
        int depth;
        float width;
        float angle, pitch, lane;
    } cases[] = {
        {0.5f, 4, 1.2f, 5.9469f, 1.20649f, 4.82597f},
        {0.3f, 2, 1.1f, float(std::atan(0.3 / 2.2) * 180.0 / M_PI), float(1.1 / std::cos(std::atan(0.3 / 2.2))),
         float(2.2 / std::cos(std::atan(0.3 / 2.2)))},
        {0.0f, 3, 1.1f, 0.0f, 1.1f, 3.3f},
        {0.0f, 0, 1.2f, 0.0f, 1.2f, 1.2f},  // a depth below 1 becomes 1
    };
    for (const auto& c : cases) {
        CGLFlowRack* rack = AddFlowRack(1, c.depth, c.width, c.slope);
        EXPECT_NEAR(rack->GetSlopeAngle(), c.angle, 1e-4f) << c.slope << "/" << c.depth;
        EXPECT_NEAR(rack->GetSlotPitch(), c.pitch, 1e-5f) << c.slope << "/" << c.depth;
        EXPECT_NEAR(rack->GetLaneLength(), c.lane, 1e-5f) << c.slope << "/" << c.depth;
        // The depth is asked back from the rack because it may have been corrected: the last case
        // passes 0 and must measure one cell, 1.2.
        EXPECT_NEAR(rack->GetLength(), float(rack->GetRackDepthCount()) * c.width, 1e-5f);
        doc.RemoveElement(rack, 1);
    }
    CGLFlowRack* rack = AddFlowRack(1, 4, 1.2f);
    const struct {
        float x;
        // The slot is x / 1.2 rounded down and held within 0 to 3: 4.0 gives 3, a negative x gives
        // 0 and 40 gives the last slot.
        int slot;
    } slots[] = {{-0.5f, 0}, {0.0f, 0}, {1.19f, 0}, {1.2f, 1}, {4.0f, 3}, {40.0f, 3}};
    for (const auto& s : slots) EXPECT_EQ(rack->SlotOfPosition(s.x), s.slot) << s.x;
}

// Loads put in while the document is not running skip the roll and are placed at their resting
// positions at once.
TEST_F(FlowRackTest, GravityLoadsPutInAtRestStandWhereTheyWouldRestUntilTheEntryIsBlocked) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    EXPECT_EQ(Fill(rack, 2, 1, 5), 5);
    // Loads rest 0.832 apart, the first half of that from the exit. The fourth's rear, 2.912 +
    // 0.416 = 3.328, is still within 3.6, so a fifth is let in.
    const std::vector<float> expected{0.416f, 1.248f, 2.08f, 2.912f, 3.744f};
    const std::vector<float> xs = Positions(rack, 2, 1);
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << i;
    // The fifth's rear (4.16) lies beyond 3 x 1.2: a sixth stays with its sender as it was.
    CGLPallet* sixth = NewPallet();
    sixth->SetPosition(7.0f, 0.0f, 2.0f);
    // The first argument selects the question: 0 asks whether the lane can take a load in, 1
    // whether one can be taken out.
    EXPECT_EQ(rack->IsLaneReady(0, 2, 1), 0);
    EXPECT_EQ(rack->EnterLoad(sixth, 2, 1), 0);
    // A refusal must leave no trace: no parent, no new position, and neither the lane nor the
    // stored loads may have grown.
    EXPECT_EQ(sixth->GetParent(), nullptr);
    EXPECT_EQ(sixth->GetX(), 7.0f);
    EXPECT_EQ(Positions(rack, 2, 1).size(), 5u);
    EXPECT_EQ(rack->GetStoredLoads().GetCount(), 5);
    // Each load's place is its lane's: the rack is its parent, at its bay and level.
    auto* head = static_cast<CGLElement*>(rack->GetCellList(2, 1)->GetHead());
    EXPECT_EQ(head->GetParent(), rack);
    EXPECT_EQ(head->GetBay() * 10 + head->GetLevel(), 21);
    // A location outside the rack takes nothing.
    EXPECT_EQ(rack->EnterLoad(NewPallet(), 9, 1), 0);
}

// The same put as at rest, but with the document running, so the load starts at the entry end and
// has to roll the whole lane.
TEST_F(FlowRackTest, DuringARunAGravityLoadEntersAtTheEntryEndAndRestsInTheStepItArrives) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    doc.SetRunning(TRUE);
    CGLPallet* load = NewPallet();
    ASSERT_EQ(rack->StoreLoad(load, 1, 1, nullptr), 1);
    // Half a load spacing in from the entry end: 4.8 - 0.416 = 4.384.
    EXPECT_NEAR(load->GetX(), 4.384f, 1e-5f);
    EXPECT_TRUE(Moving(rack, 1, 1));
    // (4.384 - 0.416) / 0.3 = 13.2267 s: the 212th sub-step of 1/16 s.
    const int steps = StepUntilAtRest(rack, 1, 1);
    // 13.2267 s x 16 = 211.6, so the load arrives within step 212. That last step is cut short at
    // the resting place, otherwise the load would overshoot 0.416.
    EXPECT_EQ(steps, 212);
    EXPECT_NEAR(load->GetX(), 0.416f, 1e-5f);
    doc.SetRunning(FALSE);
}

// Two lanes in different bays and levels are set rolling and advanced by one single step. Each
// must cover 0.3 x 0.5 = 0.15 m, so the step is not shared out between the lanes.
TEST_F(FlowRackTest, EveryMovingLaneAdvancesByTheWholeStepAtTheRacksSpeed) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    doc.SetRunning(TRUE);
    ASSERT_EQ(Fill(rack, 1, 1, 1), 1);
    ASSERT_EQ(Fill(rack, 3, 2, 1), 1);
    ASSERT_EQ(rack->EnterLoad(NewPallet(), 1, 1), 0);  // the first still blocks the entry
    rack->UpdateStep(0.5f, FALSE, nullptr);
    for (auto [bay, level] : {std::pair{1, 1}, std::pair{3, 2}})
        EXPECT_NEAR(Positions(rack, bay, level)[0], 4.384f - 0.15f, 1e-5f) << bay;
    doc.SetRunning(FALSE);
}

// In a gravity lane the take itself starts the motion, with no further request needed, unlike the
// slot lanes tested next.
TEST_F(FlowRackTest, TakingTheGravityHeadSetsTheLaneMovingAndTheNextLoadRollsUp) {
    CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 2), 2);
    doc.SetRunning(TRUE);
    auto* head = static_cast<CGLElement*>(rack->GetCellList(1, 1)->GetHead());
    EXPECT_EQ(rack->IsLaneReady(1, 1, 1), 1);
    EXPECT_EQ(rack->TakeLoad(1, 1), head);
    // A load handed out no longer carries its place in the lane; its x is back at 0.
    EXPECT_EQ(head->GetX(), 0.0f);
    EXPECT_TRUE(Moving(rack, 1, 1));
    // From 1.248 to 0.416 at 0.3 m/s: 2.77 s, the 45th sub-step.
    EXPECT_EQ(StepUntilAtRest(rack, 1, 1), 45);
    EXPECT_NEAR(Positions(rack, 1, 1)[0], 0.416f, 1e-5f);
    // The last load leaving empties the lane: it comes to rest in the next step, free again.
    ASSERT_TRUE(rack->TakeLoad(1, 1));
    // An emptied lane is still marked as moving after the take. One step finds nothing left to
    // move and clears the flags, which makes the cell usable again.
    EXPECT_EQ(StepUntilAtRest(rack, 1, 1), 1);
    EXPECT_EQ(rack->GetCellFlags(1, 1), 0);
    doc.SetRunning(FALSE);
}

// In slot mode a take from the exit only succeeds when a load stands in slot 0. If none does, the
// take is refused, but it orders the lane forward, so the caller has to ask again once the lane
// rests.
TEST_F(FlowRackTest, SlotLanesCloseUpTowardThePickEndOnlyWhenATakeAsks) {
    CGLFlowRack* rack = AddFlowRack(1, 3, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 3), 3);
    EXPECT_EQ(Fill(rack, 1, 1, 1), 0);  // three slots, three loads
    const std::vector<float> laid{0.6f, 1.8f, 3.0f};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(Positions(rack, 1, 1)[i], laid[i], 1e-5f);
    doc.SetRunning(TRUE);
    CObList* lane = rack->GetCellList(1, 1);
    auto* first = static_cast<CGLElement*>(lane->GetHead());
    auto* second = static_cast<CGLElement*>(lane->GetAt(lane->FindIndex(1)));
    EXPECT_EQ(rack->TakeLoad(1, 1), first);
    EXPECT_FALSE(Moving(rack, 1, 1));  // loads move only on demand
    // The new head stands in slot 1: the take orders one slot toward the exit and is refused.
    EXPECT_EQ(rack->TakeLoad(1, 1), nullptr);
    EXPECT_TRUE(Moving(rack, 1, 1));
    EXPECT_EQ(rack->TakeLoad(1, 1), nullptr);
    EXPECT_EQ(rack->IsLaneReady(1, 1, 1), 0);
    // One slot of 1.2 m at 0.3 m/s: 4.0 s.
    const int steps = StepUntilAtRest(rack, 1, 1);
    // 4.0 s is exactly 64 steps of 1/16 s. Adding up floats may leave a tiny remainder that takes
    // one step more, so 65 is accepted too.
    EXPECT_GE(steps, 64);
    EXPECT_LE(steps, 65);
    EXPECT_NEAR(Positions(rack, 1, 1)[0], 0.6f, 1e-5f);
    EXPECT_NEAR(Positions(rack, 1, 1)[1], 1.8f, 1e-5f);
    EXPECT_EQ(rack->TakeLoad(1, 1), second);
    doc.SetRunning(FALSE);
}

// The mirror of the take: a put needs the entry slot free. If it is taken, the put is refused and
// the lane is ordered one slot toward the exit, and the sender keeps its load until a later try
// succeeds.
TEST_F(FlowRackTest, APutIntoATakenEntrySlotMovesTheLaneOnAndIsRefusedUntilItRests) {
    CGLFlowRack* rack = AddFlowRack(1, 3, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 3), 3);
    doc.SetRunning(TRUE);
    // The loads left stand at 1.8 and 3.0. Moving on one slot puts them at 0.6 and 1.8, which
    // frees the entry slot at 3.0.
    ASSERT_TRUE(rack->TakeLoad(1, 1));  // slots 1 and 2 stay taken
    CGLPallet* incoming = NewPallet();
    EXPECT_EQ(rack->StoreLoad(incoming, 1, 1, nullptr), 0);
    EXPECT_TRUE(Moving(rack, 1, 1));
    EXPECT_EQ(rack->IsLaneReady(0, 1, 1), 0);
    EXPECT_EQ(incoming->GetParent(), nullptr);
    StepUntilAtRest(rack, 1, 1);
    EXPECT_EQ(rack->IsLaneReady(0, 1, 1), 1);
    ASSERT_EQ(rack->StoreLoad(incoming, 1, 1, nullptr), 1);
    EXPECT_NEAR(incoming->GetX(), 3.0f, 1e-5f);  // the entry slot
    doc.SetRunning(FALSE);
}

// Mode 2 serves the lane from its entry side, so loads leave from the tail of the list and the
// lane closes up in the opposite direction.
TEST_F(FlowRackTest, TakeAtEntryTakesTheNewestOnceItStandsInTheEntrySlot) {
    CGLFlowRack* rack = AddFlowRack(2, 3, 1.2f);
    EXPECT_EQ(rack->IsTakeAtEntry(), 1);
    ASSERT_EQ(Fill(rack, 1, 1, 3), 3);
    doc.SetRunning(TRUE);
    CObList* lane = rack->GetCellList(1, 1);
    auto* newest = static_cast<CGLElement*>(lane->GetTail());
    auto* middle = static_cast<CGLElement*>(lane->GetAt(lane->FindIndex(1)));
    EXPECT_EQ(rack->GetFirstLoad(lane), newest);
    EXPECT_EQ(rack->TakeLoad(1, 1), newest);
    // The new tail stands in slot 1: the lane closes up toward the entry first.
    EXPECT_EQ(rack->TakeLoad(1, 1), nullptr);
    StepUntilAtRest(rack, 1, 1);
    // After the first take the loads stand at 0.6 and 1.8. One slot toward the entry brings them
    // to 1.8 and 3.0, and the list order does not change.
    EXPECT_NEAR(Positions(rack, 1, 1)[1], 3.0f, 1e-5f);
    EXPECT_NEAR(Positions(rack, 1, 1)[0], 1.8f, 1e-5f);
    EXPECT_EQ(rack->TakeLoad(1, 1), middle);
    doc.SetRunning(FALSE);
}

// The hold counts only in the readiness question. A caller that must respect it has to ask
// IsLaneReady before it takes.
TEST_F(FlowRackTest, AHeldCellIsNotReadyToTakeButTakingIgnoresTheHold) {
    CGLFlowRack* rack = AddFlowRack(1, 3, 1.2f);
    ASSERT_EQ(Fill(rack, 1, 1, 1), 1);
    EXPECT_EQ(rack->IsLaneReady(1, 1, 1), 1);
    rack->SetCellFlag(CGLRack::kCellHeld, 1, 1);
    EXPECT_EQ(rack->IsLaneReady(1, 1, 1), 0);
    EXPECT_NE(rack->TakeLoad(1, 1), nullptr);
    EXPECT_EQ(rack->IsLaneReady(1, 9, 1), 0);  // no such cell
}

// Runs the same pick with auto-delete off and on. The pallet at the head holds one carton of five
// pieces with a plain load behind it, so taking all five empties the pallet. Only with auto-delete
// does it leave the lane and let the next load roll up.
TEST_F(FlowRackTest, PickingTheLastPiecesWithAutoDeleteRemovesThePalletAndStartsTheLane) {
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("A", new CProductMaster));
    for (int autoDelete : {0, 1}) {
        CGLFlowRack* rack = AddFlowRack(0, 4, 1.2f);
        rack->SetAutoDeletePallet(autoDelete);
        auto* pallet = new CGLPalletOfBara;
        pallet->SetDocument(&doc);
        pallet->SetLength(0.8f);
        doc.AddElement(pallet, TRUE);
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode("A");
        carton->SetQuantity(5);
        ASSERT_TRUE(pallet->AcceptLoad(carton));
        ASSERT_EQ(rack->EnterLoad(pallet, 1, 1), 1);
        ASSERT_EQ(Fill(rack, 1, 1, 1), 1);
        // Both loads must be at rest before the pick, so that any motion seen afterwards comes
        // from the pick.
        StepUntilAtRest(rack, 1, 1);
        int taken = 0;
        CGLElement* picked = rack->TakeProductFromCell(1, 1, "A", "", "", 5, &taken);
        EXPECT_NE(picked, nullptr) << autoDelete;
        EXPECT_EQ(taken, 5) << autoDelete;
        EXPECT_EQ(InModel(doc, pallet), autoDelete == 0) << autoDelete;
        // With auto-delete only the load from Fill remains; without it the empty pallet still
        // stands in front, so the lane has nothing to do.
        EXPECT_EQ(rack->GetCellList(1, 1)->GetCount(), autoDelete ? 1 : 2) << autoDelete;
        EXPECT_EQ(Moving(rack, 1, 1), autoDelete == 1) << autoDelete;
        // Each pass builds its own rack, so the first one is taken out of the document before the
        // second is added.
        doc.RemoveElement(rack, 1);
    }
}

// A pallet must be made only after the lane is known to accept it. Making it first would leave a
// stray pallet in the model on each refusal, which the counts would show.
TEST_F(FlowRackTest, PalletsAreMadeOnlyForALaneThatTakesThemNow) {
    CGLFlowRack* rack = AddFlowRack(0, 1, 1.2f);
    rack->SetAutoPalletGeneration(2);
    const int before = CountPallets(doc);
    CGLBoxOfCarton* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    ASSERT_EQ(rack->StoreLoadOrGenerate(carton, 1, 1, 1), 1);
    ASSERT_EQ(CountPallets(doc), before + 1);
    auto* made = DynamicDownCast<CGLPallet>(rack->GetFirstLoad(rack->GetCellList(1, 1)));
    ASSERT_NE(made, nullptr);
    // What enters the lane is the new pallet, and the carton becomes its child.
    EXPECT_EQ(carton->GetParent(), made);
    // The lane of depth 1 is blocked now: nothing is made and the offered load stays its own.
    CGLBoxOfCarton* second = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    // With depth 1 the entry limit is (1 - 1) x 1.2 = 0, so a single load blocks the lane.
    EXPECT_EQ(rack->StoreLoadOrGenerate(second, 1, 1, 1), 0);
    EXPECT_EQ(rack->StoreLoadOrGenerate(second, 2, 1, 3), 0);  // only pallets are made
    EXPECT_EQ(CountPallets(doc), before + 1);
    EXPECT_EQ(rack->GetCellList(1, 1)->GetCount(), 1);
    // A cell gets its list only when something is stored there, so a null list shows that the
    // refused offers never touched it.
    EXPECT_EQ(rack->GetCellList(2, 1), nullptr);
    rack->SetAutoPalletGeneration(0);
    EXPECT_EQ(rack->StoreLoadOrGenerate(second, 2, 1, 1), 0);
}

// Runs at the origin and at a shifted position to show that the points are world coordinates, and
// then in mode 2, where the front point changes faces.
TEST_F(FlowRackTest, FacePointsStandBeforeBothFacesThroughThePlacement) {
    CGLFlowRack* rack = AddFlowRack(1, 4, 1.2f, 0.5f);
    rack->SetRackInputPosition(0.65f);
    const struct {
        float rx, rz;
    } placements[] = {{0.0f, 0.0f}, {10.0f, -3.0f}};
    for (const auto& p : placements) {
        rack->SetPosition(p.rx, 0.0f, p.rz);
        float x = 0.0f, z = 0.0f;
        ASSERT_EQ(rack->GetCellFrontPoint(1, 2, &x, &z), 1);
        // The input position of 0.65 is the distance kept from the face: 0 - 0.65 at the exit and
        // 4.8 + 0.65 = 5.45 at the entry. The z of 1.65 is 1.5 x 1.1, the middle of bay 2.
        EXPECT_NEAR(x, p.rx - 0.65f, 1e-5f);
        EXPECT_NEAR(z, p.rz + 1.65f, 1e-5f);
        ASSERT_EQ(rack->GetCellEntryPoint(1, 2, &x, &z), 1);
        EXPECT_NEAR(x, p.rx + 5.45f, 1e-5f);
        EXPECT_NEAR(z, p.rz + 1.65f, 1e-5f);
    }
    rack->SetPosition(0.0f, 0.0f, 0.0f);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    EXPECT_EQ(rack->GetCellFrontPoint(1, 9, &x, &z), 0);
    // The cell's base: raised by the slope for flag 0.
    ASSERT_EQ(rack->GetCellWorldPoint2(1, 1, 2, 0, &x, &y, &z), 1);
    EXPECT_NEAR(y, 1.1f + 0.275f + 0.5f, 1e-5f);
    ASSERT_EQ(rack->GetCellWorldPoint2(1, 1, 2, 1, &x, &y, &z), 1);
    EXPECT_NEAR(y, 1.1f + 0.275f, 1e-5f);
    // Taking at the entry face: the exit point is the entry face point.
    rack->SetFlowRackMode(2);
    rack->ApplyProperties();
    ASSERT_EQ(rack->GetCellFrontPoint(1, 2, &x, &z), 1);
    EXPECT_NEAR(x, 5.45f, 1e-5f);
}

// A flow-rack stock of 4 x 2 slot lanes 3 deep, and the flow rack of bank 1 built from it.
CGLFlowRack* AddFlowStockWithRack(CKorvexDoc& doc, CGLStockOfFlowRack*& flowStock) {
    flowStock = new CGLStockOfFlowRack(0.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_1", 9, &doc);
    doc.AddElement(flowStock, TRUE);
    flowStock->SetRackDepthCount(3);
    flowStock->SetFlowRackMode(1);
    flowStock->SetRackSlopeHeight(0.3f);
    flowStock->SetRackCellWidth(1.2f);
    flowStock->SetRackBayCount(4);
    flowStock->SetRackLevelCount(2);
    auto* rack = new CGLFlowRack(0.0f, 0.0f, 0.0f, "FLOW_RACK_1", 10, &doc, flowStock);
    doc.AddElement(rack, TRUE);
    flowStock->AddMember(rack);
    // The bank number is what the first part of a location such as "1-2-1" is matched against.
    rack->SetBank(1);
    return rack;
}

// First checks that depth, slope, width and cell count (4 x 2 = 8) reached the rack, then asks the
// stock about locations written as bank-bay-level. The answer is the lane's own readiness, 0 for
// putting in and 1 for taking.
TEST_F(FlowRackTest, TheFlowStockAnswersItsWorkersWithTheLanesReadiness) {
    CGLStockOfFlowRack* flowStock = nullptr;
    CGLFlowRack* rack = AddFlowStockWithRack(doc, flowStock);
    EXPECT_EQ(rack->GetRackDepthCount(), 3);
    EXPECT_NEAR(rack->GetRackSlopeHeight(), 0.3f, 1e-6f);
    EXPECT_NEAR(rack->GetCellWidth(), 1.2f, 1e-6f);
    EXPECT_EQ(rack->GetCellCount(), 8);
    ASSERT_EQ(Fill(rack, 2, 1, 1), 1);
    EXPECT_EQ(flowStock->QueryFlowRackCell(1, "1-2-1"), 1);
    EXPECT_EQ(flowStock->QueryFlowRackCell(1, "1-3-1"), 0);  // nothing to take
    EXPECT_EQ(flowStock->QueryFlowRackCell(0, "1-3-1"), 1);
    EXPECT_EQ(flowStock->QueryFlowRackCell(0, "7-3-1"), 0);  // no such rack
    // Text that is not a location is answered with 0, just like an unknown bank.
    EXPECT_EQ(flowStock->QueryFlowRackCell(0, "nowhere"), 0);
}

// The point a worker walks to through the stock: in front of the face the rack is taken from, and
// for the forward form in front of the entry face.
TEST_F(FlowRackTest, AWorkerIsSentInFrontOfTheFaceTheFlowRackIsTakenFrom) {
    CGLStockOfFlowRack* flowStock = nullptr;
    CGLFlowRack* rack = AddFlowStockWithRack(doc, flowStock);
    rack->SetRackInputPosition(0.65f);
    rack->SetPosition(10.0f, 0.0f, -3.0f);
    // Runs one of the two stock calls and leaves the coordinates of the last route point in x and
    // z. The return value must equal the number of points added to the route.
    auto routeEnd = [&](bool forward, float* x, float* z) {
        CPtrList route;
        const int found = forward ? flowStock->ApproachCellFace(0.0f, 0.0f, 1, 2, &route, 0.0f)
                                  : flowStock->TakeFromLocation(0.0f, 0.0f, 1, 2, &route, 0.0f);
        EXPECT_EQ(route.GetCount(), found);
        for (void* p : route) {
            // The route holds plain pointers to points made by the call, so they are deleted here
            // through their real type once the coordinates are read.
            auto* point = static_cast<CGotoAction::RoutePoint*>(p);
            *x = float(point->x), *z = float(point->z);
            delete point;
        }
        return found;
    };
    // Mode 1 is taken from the exit, so only the forward form leads to the entry face. In mode 2
    // both forms end there.
    const struct { int mode; bool forward; bool entry; } cases[] = {
        {1, false, false}, {1, true, true}, {2, false, true}, {2, true, true}};
    for (const auto& c : cases) {
        // The trace number names the failing case: 11 is mode 1 with the forward form, 20 is mode
        // 2 without it.
        SCOPED_TRACE(c.mode * 10 + c.forward);
        rack->SetFlowRackMode(c.mode);
        rack->ApplyProperties();
        float x = 0.0f, z = 0.0f, fx = 0.0f, fz = 0.0f;
        ASSERT_EQ(routeEnd(c.forward, &x, &z), 1);
        // The first argument selects the exit face, so the entry flag is passed negated.
        ASSERT_TRUE(rack->GetFacePointWorld(!c.entry, 1, 2, &fx, &fz));
        EXPECT_NEAR(x, fx, 1e-5f);
        EXPECT_NEAR(z, fz, 1e-5f);
    }
    // A bay outside the rack: no point.
    CPtrList none;
    EXPECT_EQ(rack->GetCellApproach(0.0f, 0.0f, 1, 9, &none), 0);
    EXPECT_TRUE(none.IsEmpty());
}

// Two cartons of the same product but with different tickets share one pallet, so product alone
// cannot decide which of them is reduced.
TEST_F(FlowRackTest, AWorkersPickFromTheFlowStockTakesTheTicketsPiecesInTheUnitAsked) {
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("A", new CProductMaster));
    CGLStockOfFlowRack* flowStock = nullptr;
    CGLFlowRack* rack = AddFlowStockWithRack(doc, flowStock);
    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    pallet->SetLength(0.8f);
    doc.AddElement(pallet, TRUE);
    CGLBoxOfCarton* cartons[2] = {};
    const struct { const char* ticket; int quantity; } held[] = {{"T1", 4}, {"T2", 6}};
    for (int i = 0; i < 2; ++i) {
        cartons[i] = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        cartons[i]->SetProductCode("A");
        cartons[i]->SetTicketNumber(held[i].ticket);
        cartons[i]->SetQuantity(held[i].quantity);
        ASSERT_TRUE(pallet->AcceptLoad(cartons[i]));
    }
    ASSERT_EQ(rack->EnterLoad(pallet, 2, 1), 1);

    // An order line's pick: product, the unit as text, the order's ticket.
    int taken = 0;
    auto* picked = DynamicDownCast<CGLBoxOfCarton>(flowStock->PickLoadAt(1, 2, 1, "A", "outer", "T2", 3, &taken));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(taken, 3);
    // The pieces come back as a carton of their own that carries the ticket and the requested
    // unit; "outer" is reported in capitals.
    EXPECT_EQ(picked->GetCartonText(), "T2");
    EXPECT_EQ(picked->GetPackUnitText(), "OUTER");
    // Only the T2 carton gives pieces, 6 - 3 = 3, while T1 keeps its 4.
    EXPECT_EQ(cartons[0]->GetItemCount(), 4);
    EXPECT_EQ(cartons[1]->GetItemCount(), 3);
    // A ticket the pallet does not hold gives nothing.
    EXPECT_EQ(flowStock->PickLoadAt(1, 2, 1, "A", "bara", "T9", 1, &taken), nullptr);
    // taken still held 3 from the pick before, so a failed pick has to set it back to 0.
    EXPECT_EQ(taken, 0);

    // The quantity query picks from any ticket in the unit given.
    int count = 2;
    // count goes in as the number wanted and comes back as the number picked. The call really
    // removes pieces: 4 + 3 = 7 are left before it and 5 after.
    EXPECT_EQ(rack->GetCellProductQuantity(2, 1, "A", "inner", "", &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(cartons[0]->GetItemCount() + cartons[1]->GetItemCount(), 5);
}

} // namespace

namespace {

// Works like the rack's record test, but on the stock: the base record is written separately, the
// expected tail is appended and the bytes are compared.
TEST_F(FlowRackTest, TheFlowStockWritesItsSettingsAfterTheStocksRecord) {
    CGLStockOfFlowRack model(0.0f, 0.0f, 0.0f, "PALLET_FLOW_RACK_1", 9, &doc);
    model.SetRackDepthCount(3);
    model.SetFlowRackMode(2);
    model.SetRackSlopeHeight(0.25f);
    model.ValidateParameters();
    // The flag goes with the mode once the parameters are validated: 1 for mode 2 here, 0 for mode
    // 0 below.
    EXPECT_EQ(model.IsFirstInFirstOut(), 1);
    CArchive out;
    model.Serialize(out);
    CArchive stockPart;
    model.CGLStock::Serialize(stockPart);
    std::vector<uint8_t> expected = stockPart.GetBuffer();
    CArchive tail;
    // The order is version 4, depth, the first-in-first-out flag, slope and mode. A reader depends
    // on this order, since the values carry no names.
    tail << int32_t(4) << int32_t(3) << int32_t(1) << 0.25f << int32_t(2);
    expected.insert(expected.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
    EXPECT_EQ(out.GetBuffer(), expected);

    // A record of version 2 gives the depth only.
    std::vector<uint8_t> older = stockPart.GetBuffer();
    CArchive olderTail;
    olderTail << int32_t(2) << int32_t(5);
    older.insert(older.end(), olderTail.GetBuffer().begin(), olderTail.GetBuffer().end());
    CGLStockOfFlowRack loaded;
    // The mode is set before loading, so the check below shows that a version 2 record leaves it
    // alone. The slope likewise stays at 0.
    loaded.SetFlowRackMode(0);
    CArchive in(older);
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetRackDepthCount(), 5);
    EXPECT_EQ(loaded.GetFlowRackMode(), 0);
    EXPECT_EQ(loaded.IsFirstInFirstOut(), 0);
    EXPECT_NEAR(loaded.GetRackSlopeHeight(), 0.0f, 1e-7f);
}

} // namespace
