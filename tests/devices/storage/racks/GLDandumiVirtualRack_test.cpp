// The floor-stacking area: how many pallets a bay takes by its stacking rules, where the exit point
// moves as stacks fill, the choice of a bay for a handed-over load, the last pallet's quantity,
// restacking and its countdown, the record with older versions, the refused copy, and the drawing with
// the frame a selected area keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/FixedCameraView.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "devices/storage/stocks/StackingStockFixture.h"
#include "core/LocalMatrixCalculator.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "core/doc/FloorPlannerData.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage4.h"
#include "worker/motion/RoutePlanner.h"

namespace {

class StackingRackTest : public StackingStockFixture {};

// A bay with the front flag set takes 1 + (depth - 1) x level maximum pallets, so 1 + 3 x 2 = 7 in
// the first case. Without the flag it takes depth x level maximum. The area has two bays but bay 1
// alone is filled, which shows that the limit belongs to the bay and not to the area.
TEST_F(StackingRackTest, ABayTakesPalletsUpToItsLastStack) {
    const struct {
        int frontOfLocation, levelMax, depth, accepted;
    } cases[] = {
        {1, 2, 4, 7},   // 1 alone in front, 3 stacks of 2 behind it
        {0, 2, 4, 8},   // 4 stacks of 2
        {1, 3, 6, 16},  // 1 + 5 x 3
        {0, 3, 6, 18},
    };
    for (const auto& c : cases) {
        // The flag belongs to the stock, so it is set before the case's area is made and filled.
        // Areas of earlier cases stay in the stock; the checks read the new one.
        stock->SetFrontOfLocation(c.frontOfLocation);
        CGLDandumiVirtualRack* rack = AddArea(2, c.levelMax, c.depth);
        for (int i = 0; i < c.accepted; ++i) Store(rack, 1);
        auto* refused = NewLoad<CGLPallet>("PALLET_");
        int merged = 0;
        EXPECT_EQ(rack->StoreLoad(refused, 1, 1, &merged), 0) << c.accepted;
        // A refused load must not be left half attached: it gets no parent, and neither the bay's
        // list nor the area's list of stored loads grows.
        EXPECT_EQ(refused->GetParent(), nullptr);
        EXPECT_EQ(LoadsIn(rack, 1), c.accepted);
        EXPECT_EQ(rack->GetStoredLoads().GetCount(), c.accepted);
        // Every pallet carries the area's location.
        auto* last = static_cast<CGLElement*>(rack->GetCellList(1, 1)->GetTail());
        EXPECT_EQ(last->GetParent(), rack);
        EXPECT_EQ(last->GetBank(), rack->GetBank());
        EXPECT_EQ(last->GetBay(), 1);
        EXPECT_EQ(last->GetLevel(), 1);
    }
}

// With one pallet alone in front and stacks of two behind it, n pallets stand in 1 + (n - 1) / 2
// stacks, rounded up. Seven pallets make 1 + 3 = 4 stacks, so the exit point lies 3 cell widths,
// 3.6 m, behind the front position.
TEST_F(StackingRackTest, TheExitPointMovesBackByTheStacksBehindTheFrontOne) {
    CGLDandumiVirtualRack* rack = AddArea(4);
    float frontX = 0.0f, frontZ = 0.0f;
    // The empty bay gives the reference position. The first case, a single pallet, has to answer
    // the same point. Note that the bay is the second argument here, while StoreLoad and
    // GetCellList take it first.
    ASSERT_EQ(rack->GetCellExitPoint(1, 2, &frontX, &frontZ), 1);
    const struct {
        int pallets, stacks;
        float behind;  // cell widths behind the front position
    } cases[] = {{1, 1, 0.0f}, {2, 2, 1.0f}, {3, 2, 1.0f}, {4, 3, 2.0f}, {7, 4, 3.0f}};
    int stored = 0;
    // The bay is filled further from case to case and not emptied between them, so the pallet
    // counts in the table must rise.
    for (const auto& c : cases) {
        while (stored < c.pallets) Store(rack, 2), ++stored;
        EXPECT_EQ(rack->OccupiedStacks(2, c.pallets), c.stacks) << c.pallets;
        float x = 0.0f, z = 0.0f;
        ASSERT_EQ(rack->GetCellExitPoint(1, 2, &x, &z), 1);
        EXPECT_FLOAT_EQ(x - frontX, c.behind * 1.2f) << c.pallets;
        EXPECT_FLOAT_EQ(z, frontZ);
    }
    float x = 0.0f, z = 0.0f;
    EXPECT_EQ(rack->GetCellExitPoint(1, 5, &x, &z), 0);  // no such bay
}

// The choice has two stages: a bay that has not held a load yet wins, and after that the smallest
// number of loads decides, with the lower bay taking a tie. An emptied bay counts as used, which
// is why bay 1 loses to bay 3 at first although both are empty.
TEST_F(StackingRackTest, AHandedOverPalletGoesToAFreshBayThenToTheBayWithFewestLoads) {
    CGLDandumiVirtualRack* rack = AddArea(3);
    Store(rack, 1);
    ASSERT_NE(rack->TakeLoad(1, 1), nullptr);  // bay 1 emptied, it held a load before
    Store(rack, 2);
    int bay = 0, level = 0;
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);
    EXPECT_EQ(bay, 3);  // never held a load
    EXPECT_EQ(level, 1);
    auto* load = NewLoad<CGLPallet>("PALLET_");
    // FindFreeCell answers a bay without claiming it, so AcceptLoad makes the same choice again
    // and also arrives at bay 3.
    EXPECT_TRUE(rack->AcceptLoad(load));
    EXPECT_EQ(load->GetBay(), 3);
    // Every bay has held a load now: the emptied one has the fewest.
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);
    EXPECT_EQ(bay, 1);
    Store(rack, 1), Store(rack, 1);
    // The bays now hold 2, 1 and 1 loads.
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);
    EXPECT_EQ(bay, 2);  // the first of the bays holding one load
}

TEST_F(StackingRackTest, TheLastPalletsPiecesAreTheBaysStockQuantity) {
    CGLDandumiVirtualRack* rack = AddArea(3);
    // The same minimum for the three bays, so the differing answers below come from the quantities
    // alone.
    for (int bay = 1; bay <= 3; ++bay) rack->SetZaikoMin(bay, 5);
    EXPECT_EQ(rack->GetStockQuantity(1), 0);
    EXPECT_TRUE(rack->NeedsReplenishment(1));  // nothing at all is at the minimum

    // Only the last pallet counts.
    PutCarton(Store(rack, 1), 40);
    // Adding up both pallets would give 43 and no need to replenish; the answer 3 lies under the
    // minimum of 5.
    PutCarton(Store(rack, 1), 3);
    EXPECT_EQ(rack->GetStockQuantity(1), 3);
    EXPECT_TRUE(rack->NeedsReplenishment(1));

    // On this kind of pallet the pieces of its cartons are added up across products: 4 of A and 6
    // of B make 10, above the minimum of 5.
    auto* loose = Store<CGLPalletOfBara>(rack, 2);
    PutCarton(loose, 4, "A");
    PutCarton(loose, 6, "B");
    EXPECT_EQ(rack->GetStockQuantity(2), 10);
    EXPECT_FALSE(rack->NeedsReplenishment(2));

    // A carton counted without limit makes the whole pallet so.
    auto* unlimited = Store<CGLPalletOfBara>(rack, 3);
    PutCarton(unlimited, 2, "A");
    // The count of -1 is a marker and must not enter the sum, which would otherwise be 2 - 1 = 1
    // and ask for replenishment.
    PutCarton(unlimited, -1, "B");
    EXPECT_EQ(rack->GetStockQuantity(3), 99999999);
    // One less than the quantity answered for an unlimited pallet, so even this minimum does not
    // call for replenishment.
    rack->SetZaikoMin(3, 99999998);
    EXPECT_FALSE(rack->NeedsReplenishment(3));
}

TEST_F(StackingRackTest, APickTakesNoMorePiecesThanAskedFromTheLastPalletBackwards) {
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("ITEM", new CProductMaster));
    CGLDandumiVirtualRack* rack = AddArea(1);
    CGLPallet* front = Store(rack, 1);
    PutCarton(front, 10);
    CGLPallet* back = Store(rack, 1);
    PutCarton(back, 4);
    // The picks build on each other. The first takes 3 of the 4 pieces at the back and leaves 1.
    // The second wants 6: it takes that last piece and then 5 of the 10 in front, leaving 0 and 5.
    const struct { int count, back, front; } picks[] = {{3, 1, 10}, {6, 0, 5}};
    for (const auto& p : picks) {
        int taken = 0;
        auto* picked = DynamicDownCast<CGLBoxOfCarton>(rack->TakeProductFromCell(1, 1, "ITEM", "bara", "", p.count, &taken));
        ASSERT_NE(picked, nullptr) << p.count;
        EXPECT_EQ(taken, p.count);
        // Pieces gathered from two pallets come back in one box, so the second pick answers a
        // single box of 1 + 5 = 6.
        EXPECT_EQ(picked->GetItemCount(), p.count);
        EXPECT_EQ(back->SumChildProducts("ITEM", ""), p.back) << p.count;
        EXPECT_EQ(front->SumChildProducts("ITEM", ""), p.front) << p.count;
    }
}

TEST_F(StackingRackTest, APickThatTakesNothingStillClearsTheBaysEmptyPallets) {
    CGLDandumiVirtualRack* rack = AddArea(1);
    Store(rack, 1);
    Store(rack, 1);
    stock->SetEmptyPalletDeleteAfterReplenishment(1);
    // Starts at -1 so that the 0 checked below proves the count is written even when the pick
    // answers null.
    int taken = -1;
    // Neither pallet carries a carton, so there is nothing to pick. The clearing that the stock's
    // setting asks for must still run on this path, and it takes both pallets out, not just the
    // last one.
    EXPECT_EQ(rack->TakeProductFromCell(1, 1, "ITEM", "bara", "", 3, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    CObList* bay = rack->GetCellList(1, 1);
    // The emptied bay keeps its list; an empty list and a missing one are different answers.
    ASSERT_NE(bay, nullptr);
    EXPECT_TRUE(bay->IsEmpty());
}

TEST_F(StackingRackTest, RestackingMovesTheLastPalletsLoadsOntoThePalletBeforeIt) {
    CGLDandumiVirtualRack* rack = AddArea(2);
    CGLElement* emptied = nullptr;
    auto* below = Store(rack, 1);
    // Restacking needs a pallet to move onto, so a bay with one load is refused and stays as it
    // is.
    EXPECT_FALSE(rack->TakeLastPallet(1, &emptied));  // one load: nothing to restack onto
    auto* last = Store(rack, 1);
    CGLBoxOfCarton* a = PutCarton(last, 5);
    CGLBoxOfCarton* b = PutCarton(last, 7);
    // On success the emptied pallet is handed back through the second argument and is gone from
    // both the bay's list and the area's stored loads. The caller has to deal with it from then
    // on.
    ASSERT_TRUE(rack->TakeLastPallet(1, &emptied));
    EXPECT_EQ(emptied, last);
    EXPECT_EQ(LoadsIn(rack, 1), 1);
    EXPECT_FALSE(rack->GetStoredLoads().Find(last));
    EXPECT_TRUE(last->GetChildList()->IsEmpty());
    EXPECT_EQ(a->GetParent(), below);
    EXPECT_EQ(b->GetParent(), below);
    // The pallet below is now the last one, so it supplies the bay's quantity: 5 + 7 = 12.
    EXPECT_EQ(rack->GetStockQuantity(1), 12);
}

// Restacking is not undone when it fails half way. Cartons moved before the refusal keep their new
// pallet, and the caller learns of the failure by the false answer and the untouched null pointer.
TEST_F(StackingRackTest, ALoadThatFindsNoRoomStaysOnTheEmptiedPalletWhichReturnsToTheBay) {
    CGLDandumiVirtualRack* rack = AddArea(2);
    auto* below = Store(rack, 1);
    auto* last = Store(rack, 1);
    // The order of the two cartons matters: the one that fits comes first, so that a move has
    // already happened when the tall one is refused.
    CGLBoxOfCarton* fits = PutCarton(last, 5);
    CGLBoxOfCarton* tall = PutCarton(last, 1);
    tall->SetHeight(20.0f);  // above any pallet's entry space
    CGLElement* emptied = nullptr;
    EXPECT_FALSE(rack->TakeLastPallet(1, &emptied));
    EXPECT_EQ(emptied, nullptr);
    EXPECT_EQ(fits->GetParent(), below);  // moved before the refusal, and stays moved
    EXPECT_EQ(tall->GetParent(), last);
    EXPECT_TRUE(last->GetChildList()->Find(tall));
    ASSERT_EQ(LoadsIn(rack, 1), 2);
    EXPECT_EQ(rack->GetCellList(1, 1)->GetTail(), last);
    // The pallet must be back in the area's stored loads as well as at the end of its bay, or the
    // two lists would disagree.
    EXPECT_TRUE(rack->GetStoredLoads().Find(last));
}

// Arming needs at least two loads and a bay that is not reserved yet, and it reserves the bay
// until the countdown ends. Mind the argument order: arming takes the bay and then the seconds,
// advancing takes the seconds and then the bay.
TEST_F(StackingRackTest, TheCountdownRestacksTheBayAndClearsItsFlag) {
    CGLDandumiVirtualRack* rack = AddArea(2);
    Store(rack, 1);
    EXPECT_FALSE(rack->ArmLastPalletTimer(1, 2.0f));  // one load only
    auto* last = Store(rack, 1);
    PutCarton(last, 3);
    ASSERT_TRUE(rack->ArmLastPalletTimer(1, 2.0f));
    EXPECT_TRUE(rack->IsBayReserved(1, 1));
    EXPECT_FALSE(rack->ArmLastPalletTimer(1, 2.0f));  // reserved already
    EXPECT_FALSE(rack->AdvanceLastPalletTimer(1.5f, 1));
    // Each bay counts for itself. If this second were charged to bay 1, its 2.0 s would already be
    // over after 1.5 + 1.0.
    EXPECT_FALSE(rack->AdvanceLastPalletTimer(1.0f, 2));  // not armed
    // 1.5 + 0.5 reaches the 2.0 s exactly, and reaching the time is enough to restack.
    EXPECT_TRUE(rack->AdvanceLastPalletTimer(0.5f, 1));
    EXPECT_FALSE(rack->IsBayReserved(1, 1));
    EXPECT_EQ(LoadsIn(rack, 1), 1);
    EXPECT_EQ(rack->GetStockQuantity(1), 3);
    // The emptied pallet leaves the model at the end of the tick.
    EXPECT_TRUE(doc.GetDeferredList().Find(last));
    // The pallet already has no parent while it waits in the deferred list, and it can still be
    // read here because no tick has ended yet.
    EXPECT_EQ(last->GetParent(), nullptr);

    // A reserved bay left with one load just clears its flag.
    ASSERT_EQ(rack->SetBlockedFlag(1, 1), 1);
    // The flag was set without arming and there is nothing to restack, so the answer is false;
    // clearing the flag keeps the bay from staying reserved for good.
    EXPECT_FALSE(rack->AdvanceLastPalletTimer(10.0f, 1));
    EXPECT_FALSE(rack->IsBayReserved(1, 1));
    EXPECT_EQ(LoadsIn(rack, 1), 1);
}

TEST_F(StackingRackTest, EveryOccupiedBayIsAnObstacleAsDeepAsItsStacks) {
    auto* planner = new CRoutePlanner;
    ASSERT_TRUE(doc.InstallRoutePlanner(0, planner));
    CGLDandumiVirtualRack* rack = AddArea(4);
    // Fixes the direction in which bays run along z: bay 1 then covers -2 to -1 and bay 3 covers 0
    // to 1.
    rack->SetReverseCellOrder(0);
    for (int i = 0; i < 4; ++i) Store(rack, 1);  // 3 stacks
    Store(rack, 3);                               // 1 stack
    rack->RegisterObstacles(nullptr);
    const auto& areas = planner->GetAreaObstacles();
    // Bays 2 and 4 are empty and must add no obstacle. The depth follows the occupied stacks and
    // not the area's full depth: 3 x 1.2 = 3.6 for bay 1 and 1.2 for bay 3.
    ASSERT_EQ(areas.size(), 2u);
    const struct {
        float depth, z0, z1;
    } expected[] = {{3.6f, -2.0f, -1.0f}, {1.2f, 0.0f, 1.0f}};
    for (size_t i = 0; i < 2; ++i) {
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        // Reducing the corners to their extremes keeps the check independent of the order in which
        // they are listed.
        for (const auto& c : areas[i].corners) {
            minX = std::min(minX, c[0]), maxX = std::max(maxX, c[0]);
            minZ = std::min(minZ, c[2]), maxZ = std::max(maxZ, c[2]);
        }
        EXPECT_FLOAT_EQ(minX, 0.0f) << i;
        EXPECT_FLOAT_EQ(maxX, expected[i].depth) << i;
        EXPECT_FLOAT_EQ(minZ, expected[i].z0) << i;
        EXPECT_FLOAT_EQ(maxZ, expected[i].z1) << i;
    }
}

TEST_F(StackingRackTest, ResetKeepsTheBayTablesAndAnAreaItsStockNoLongerListsLeavesTheModel) {
    CGLDandumiVirtualRack* kept = AddArea(2);
    CGLDandumiVirtualRack* dropped = AddArea(2);
    Store(kept, 1);
    kept->SetZaikoMin(2, 7);
    kept->SetLevelMax(1, 5);
    // Takes the area off the stock's rack list and nothing more. Its parent is still the stock
    // until Reset notices that the list no longer holds it.
    stock->GetRackList().RemoveValue(dropped);
    EXPECT_TRUE(kept->Reset());
    // The kept area loses its loads and keeps its bay tables.
    EXPECT_TRUE(kept->GetStoredLoads().IsEmpty());
    EXPECT_EQ(kept->GetZaikoMin(2), 7);
    EXPECT_EQ(kept->GetLevelMax(1), 5);
    EXPECT_TRUE(dropped->Reset());
    EXPECT_EQ(kept->GetParent(), stock);
    EXPECT_FALSE(doc.GetDeferredList().Find(kept));
    EXPECT_EQ(dropped->GetParent(), nullptr);
    EXPECT_TRUE(doc.GetDeferredList().Find(dropped));
}

// ---- Record ----------------------------------------------------------------------------------------

void Ints(CArchive& ar, std::initializer_list<int> values) {
    // The cast fixes the width at four bytes per value, which the byte comparison of whole buffers
    // relies on.
    for (int v : values) ar << int32_t(v);
}

// A rack of its own (its stock would be written with it), 2 bays, level maximum 4, depth 5.
void StandAlone(CGLDandumiVirtualRack& rack, int bays) {
    rack.SetBayCount(bays);
    rack.SetDefaultLevelMax(4);
    rack.SetDepth(5);
    // Comes last, after the values are set. In the record test bay 1 then has the level maximum 4
    // without having been given one of its own.
    rack.BuildCells();
}

TEST_F(StackingRackTest, TheRecordKeepsTheBayTablesDepthAndLevelMaximum) {
    CGLDandumiVirtualRack rack;
    StandAlone(rack, 2);
    CGLDandumiVirtualRack* model = &rack;
    model->SetZaikoMin(1, 7);
    model->SetLevelMax(2, 3);
    CArchive out;
    model->Serialize(out);
    // After the rack's part: version, (level maximum, minimum) per bay, depth, level maximum.
    CArchive expected;
    // The qualified call bypasses the override and writes the rack's part alone, so the area's own
    // values can be appended by hand.
    model->CGLRack::Serialize(expected);
    // Version 3, then bay 1 with 4 and 7, bay 2 with 3 and 0, then depth 5 and level maximum 4.
    // Changing the order or number of these fields breaks the reading of saved models unless the
    // version rises with it.
    Ints(expected, {3, 4, 7, 3, 0, 5, 4});
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CGLDandumiVirtualRack loaded;
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetVirtualRackVersion(), 3);
    EXPECT_EQ(loaded.GetLevelMax(1), 4);
    EXPECT_EQ(loaded.GetLevelMax(2), 3);
    EXPECT_EQ(loaded.GetZaikoMin(1), 7);
    EXPECT_EQ(loaded.GetDepth(), 5);
    EXPECT_EQ(loaded.GetDefaultLevelMax(), 4);
    CArchive again;
    loaded.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
}

// The source area has depth 5 and level maximum 4, while the expected defaults are 6 and 3. A
// value that an old record lacks therefore has to come from the newly made area that reads it.
TEST_F(StackingRackTest, OlderRecordsKeepTheDefaultsOfWhatTheyLacked) {
    CGLDandumiVirtualRack rack;
    StandAlone(rack, 1);
    CGLDandumiVirtualRack* model = &rack;
    const struct {
        int version;
        std::vector<int> own;
        int depth, levelMax;
    } cases[] = {
        {1, {1, 5, 2}, 6, 3},     // no depth, no level maximum
        {2, {2, 5, 2, 4}, 4, 3},  // depth only
    };
    for (const auto& c : cases) {
        CArchive ar;
        model->CGLRack::Serialize(ar);
        // With one bay there is a single pair of level maximum and minimum after the version, here
        // 5 and 2.
        for (int v : c.own) ar << int32_t(v);
        CGLDandumiVirtualRack loaded;
        CArchive in(ar.GetBuffer());
        loaded.Serialize(in);
        // Reading must stop where the old version ended; taking a missing field would run past the
        // record.
        EXPECT_TRUE(in.IsAtEnd()) << c.version;
        EXPECT_EQ(loaded.GetLevelMax(1), 5) << c.version;
        EXPECT_EQ(loaded.GetZaikoMin(1), 2) << c.version;
        EXPECT_EQ(loaded.GetDepth(), c.depth) << c.version;
        EXPECT_EQ(loaded.GetDefaultLevelMax(), c.levelMax) << c.version;
    }
}

// Both ways of duplicating an area, Copy and CreateInstance, show a message and make nothing. The
// target gets no cells, the model gains no element and the source keeps its load.
TEST_F(StackingRackTest, CopyingIsRefusedAndChangesNothing) {
    CGLDandumiVirtualRack* rack = AddArea(2);
    Store(rack, 1);
    const int elements = doc.GetModelList().GetCount();
    CGLDandumiVirtualRack target;
    rack->Copy(&target);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, CString("CGLDandumiVirtualRack::Copy() not implemented!"));
    EXPECT_EQ(target.GetCellList(1, 1), nullptr);
    EXPECT_EQ(rack->CreateInstance(), nullptr);
    EXPECT_EQ(host.MessageBoxes()[1].text, CString("CGLDandumiVirtualRack::Create() not implemented!"));
    EXPECT_EQ(doc.GetModelList().GetCount(), elements);
    EXPECT_EQ(LoadsIn(rack, 1), 1);
}

} // namespace

// ---- Sheet and settings ----------------------------------------------------------------------------

TEST_F(StackingRackTest, TheSheetEditsTheStackingValuesAndANewBayCountRemakesTheTables) {
    stock->SetDefaultZaikoMin(2);
    CGLDandumiVirtualRack* rack = AddArea(3, 2, 4);
    // Marks bay 1 with a value of its own, so that a rebuild of the tables shows: the 5 survives
    // an unchanged bay count and gives way to the level maximum when the count changes.
    rack->SetLevelMax(1, 5);
    ASSERT_EQ(rack->EditProperties(), 1);
    CGeneralDialog* sheet = rack->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), CString("dandumi virtual rack parameters"));
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strParamLabel[1], CString("层数"));
    EXPECT_EQ(page.m_strParamLabel[3], CString("货架纵向货位数"));
    // The page's fields 1, 2 and 3 are level maximum, bay count and depth, in that order, whereas
    // AddArea takes the bay count first.
    EXPECT_EQ(page.m_nParam[1], 2);
    EXPECT_EQ(page.m_nParam[2], 3);
    EXPECT_EQ(page.m_nParam[3], 4);

    // The same bay count keeps the tables.
    page.m_nParam[3] = 6;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(rack->GetDepth(), 6);
    EXPECT_EQ(rack->GetLevelMax(1), 5);

    page.m_nParam[1] = 3;
    page.m_nParam[2] = 5;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(rack->GetBayCount(), 5);
    // The stacking height is not a level count of the rack. The area keeps one level whatever the
    // sheet says, so 5 bays make 5 cells.
    EXPECT_EQ(rack->GetLevelCount(), 1);
    EXPECT_EQ(rack->GetCellCount(), 5);
    for (int bay = 1; bay <= 5; ++bay) {
        EXPECT_EQ(rack->GetLevelMax(bay), 3) << bay;
        EXPECT_EQ(rack->GetZaikoMin(bay), 2) << bay;
    }
    rack->DestroyProperties();
}

TEST_F(StackingRackTest, ItsSettingsSectionGivesNewAreasTheirValues) {
    CGLDandumiVirtualRack* rack = AddArea(6, 4, 5);
    rack->SetCellWidth(1.5f);
    // Writes the area's present values to the settings file, so it has to follow the setters and
    // come before the reader and the new area below.
    rack->SyncDefaultParameters(1);
    const struct {
        const char* key;
        const char* text;
    } keys[] = {{"Bay", "6"}, {"Level", "4"}, {"Depth", "5"}, {"RackCellWidth", "1.500000"},
                {"Barrier", "TRUE"}, {"Color_2_Red", "204"}};
    // Reads the file directly, so the key names and the text form are checked too, such as six
    // decimals for the cell width.
    fw::ProfileSectionReader reader(GetDefaultParametersPath().c_str(), "Dandumi Virtual Rack");
    for (const auto& k : keys) {
        CString text;
        double number = 0.0;
        ASSERT_TRUE(reader.Read(k.key, &text, &number)) << k.key;
        EXPECT_EQ(text, CString(k.text)) << k.key;
    }
    auto* fresh = new CGLDandumiVirtualRack(0.0f, 0.0f, 0.0f, "DANDUMI_VIRTUAL_RACK_00099", 99, &doc, stock);
    doc.AddElement(fresh, TRUE);
    EXPECT_EQ(fresh->GetBayCount(), 6);
    EXPECT_EQ(fresh->GetDepth(), 5);
    // The section's Level is the stacking maximum and reaches the tables up to the last bay, while
    // the level count below stays 1.
    EXPECT_EQ(fresh->GetLevelMax(6), 4);
    EXPECT_FLOAT_EQ(fresh->GetCellWidth(), 1.5f);
    EXPECT_EQ(fresh->GetLevelCount(), 1);
    stock->AddMember(fresh);
}

// ---- Drawing ---------------------------------------------------------------------------------------

namespace {

using Rgb = std::array<int, 3>;

TEST_F(StackingRackTest, TheFloorAreaShowsColourOneWithAStripOfColourTwoAlongItsFront) {
    KX_REQUIRE_GL();
    // Two bays of 0.5 m along z, stacks 0.4 m deep along x, three of them: x 0 .. 1.2, z -0.5 .. 0.5.
    CGLDandumiVirtualRack* rack = AddArea(2, 2, 3);
    rack->SetCellLength(0.5f);
    rack->SetCellWidth(0.4f);
    rack->SetColor1(1.0f, 0.0f, 0.0f);
    rack->SetColor2(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(top_down_gl::Begin());
    top_down_gl::Clear();
    // No load is stored, so nothing covers the floor at the probed points.
    rack->Draw(nullptr, 1, 1);
    const struct {
        float x, z;
        Rgb colour;
    } probes[] = {
        {0.04f, 0.0f, {0, 255, 0}},    // the strip: 0.2 x the cell width along the front
        {0.04f, -0.45f, {0, 255, 0}},
        {0.12f, 0.0f, {255, 0, 0}},    // the area behind it
        {1.1f, 0.45f, {255, 0, 0}},
        {-0.1f, 0.0f, {0, 0, 0}},      // in front of the area
        {1.3f, 0.0f, {0, 0, 0}},       // behind the last stack
        {0.8f, 0.6f, {0, 0, 0}},       // beside the last bay
    };
    // The strip is 0.2 x 0.4 = 0.08 m deep: the probe at 0.04 lies in its middle, the one at 0.12
    // just beyond it. Probes outside the area must show the cleared background.
    for (const auto& p : probes) EXPECT_EQ(top_down_gl::ColourAt(p.x, p.z), p.colour) << p.x << ", " << p.z;
    top_down_gl::End();
}

// A camera that looks at the floor from above and aside.
std::array<double, 16> SideCamera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL applies the call nearest the drawing first: a point is turned about y, then tilted
    // about x, then moved away from the eye.
    glTranslated(0.3, -1.0, -6.0);
    glRotated(35.0, 1.0, 0.0, 0.0);
    glRotated(-20.0, 0.0, 1.0, 0.0);
    std::array<double, 16> m{};
    glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

std::string RecordBytes(CLocalMatrixCalculator& matrix) {
    // Raw bytes held in a string let the tests search a saved model with find and compare.
    CArchive ar;
    matrix.Serialize(ar);
    return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end());
}

size_t CountOf(const std::string& bytes, const std::string& part) {
    size_t n = 0;
    // Matches do not overlap, because the search goes on behind the one just found: "aa" occurs
    // twice in "aaaa". The part must not be empty, or the search would not advance.
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + part.size())) ++n;
    return n;
}

TEST_F(StackingRackTest, ASelectedAreaKeepsTheFrameItIsDrawnInAndTheSavedModelCarriesIt) {
    KX_REQUIRE_GL();
    stock->SetPosition(2.0f, 0.0f, -1.0f);
    // The stock and the selected area are both moved and turned, so a frame that left out either
    // placement would differ from the expected one.
    stock->SetYRotation(30.0f);
    CGLDandumiVirtualRack* selected = AddArea(2);
    CGLDandumiVirtualRack* other = AddArea(2);
    selected->SetPosition(0.5f, 0.0f, 1.5f);
    selected->SetYRotation(90.0f);
    other->SetPosition(-1.0f, 0.0f, 0.0f);
    GlTestContext::Get()->Reset();
    FixedCameraView view(0, SideCamera().data());
    // A first picture gives the stock its own frame; the areas, not selected, keep theirs unset.
    stock->Draw(&view, 1, 1);
    selected->SetSelected(1);
    const std::string file = scratch.file("areas.emu");
    ASSERT_TRUE(doc.OnSaveDocument(file.c_str()));
    const std::string before = ReadBytes(file);
    CLocalMatrixCalculator never;
    // The bytes of a matrix that was never captured serve as the pattern for finding unset records
    // in the saved file.
    const std::string unset = RecordBytes(never);
    ASSERT_GE(CountOf(before, unset), 2u);

    // The second picture starts from the same camera matrix as the first, so the selection is what
    // differs between the two.
    glLoadMatrixd(view.GetCameraMatrices().m_dModelview);
    stock->Draw(&view, 1, 1);
    GlTestContext::Get()->Reset();
    ASSERT_TRUE(doc.OnSaveDocument(file.c_str()));
    const std::string after = ReadBytes(file);

    // The two saves differ within one matrix record only, one that was unset: the other area's stays.
    ASSERT_EQ(after.size(), before.size());
    size_t first = 0, last = after.size();
    while (first < after.size() && after[first] == before[first]) ++first;
    // Also guards the backward loop below, which stops only because some byte differs.
    ASSERT_LT(first, after.size()) << "nothing captured";
    while (after[last - 1] == before[last - 1]) --last;
    size_t at = std::string::npos;
    // The changed bytes run from first up to, not including, last, and may be fewer than a whole
    // record since some bytes can match by chance. A record that covers them starts no later than
    // first and no earlier than last minus its length: for a length of 100 and changes from 540 to
    // 600, the starts 500 to 540 are tried. The condition keeps the unsigned subtraction from
    // wrapping.
    for (size_t i = last >= unset.size() ? last - unset.size() : 0; i <= first && at == std::string::npos; ++i)
        if (before.compare(i, unset.size(), unset) == 0) at = i;
    ASSERT_NE(at, std::string::npos) << "bytes " << first << " to " << last << " changed";
    EXPECT_EQ(CountOf(after, unset), CountOf(before, unset) - 1);

    // That record holds the frame the selected area was drawn in (its placement in the stock's,
    // under the camera), then the camera; read as the model file is read.
    CLocalMatrixCalculator expected;
    // Captures the same element under the same camera directly, without drawing, as a reference
    // for the saved bytes.
    CaptureElementMatrix(expected, selected, view.GetCameraMatrices());
    CArchive record(std::vector<uint8_t>(after.begin() + std::ptrdiff_t(at),
                                         after.begin() + std::ptrdiff_t(at + unset.size())));
    CLocalMatrixCalculator saved;
    saved.Serialize(record);
    EXPECT_TRUE(record.IsAtEnd());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(saved.GetCapturedMatrix()[i], expected.GetCapturedMatrix()[i], 1e-5) << i;
    CVect3f corner(1.2, 0.0, 0.5);
    selected->PointToWorld(corner);
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    // Two independent ways to the same world point: PointToWorld follows the placements of area
    // and stock, while the saved record has to take the camera out of its captured matrix again.
    saved.LocalToWorldF(1.2, 0.0, 0.5, wx, wy, wz);
    EXPECT_NEAR(wx, corner.x, 1e-4);
    EXPECT_NEAR(wy, corner.y, 1e-4);
    EXPECT_NEAR(wz, corner.z, 1e-4);
}

} // namespace
