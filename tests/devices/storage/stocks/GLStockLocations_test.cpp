// The stock's locations through its real racks: the rack of a location and the location's status,
// location texts, default and load locations, free cells and put-away choice, the aisle groups
// and the choice of entrance and exit points by walking distance.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GLGroup.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/StockLocationFixture.h"

namespace {

using StockLocationsTest = StockLocationFixture;

TEST_F(StockLocationsTest, TheStatusOfALocationComesFromItsRacksCell) {
    // The third argument is the rack's first bay, so both racks share bank 1 and split it by bay.
    // The cases below show R1 ending before bay 15 and R2 reaching bay 31, with levels 1 to 3.
    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 1, 20);
    // A group among the children, with the bank and a bay range of its own, is never a rack.
    CGLGroup group;
    // Bank 1 makes the group match the lookups by bank, and AddHead puts it before both racks. A
    // search that took list entries for racks without checking their type would meet it first.
    group.SetBank(1);
    stock->GetRackList().AddHead(&group);

    // The flag value comes first, then bay and level. Flag 2 gives status 2, flag 16 gives status
    // 5 (a reserved cell), and flag 4 on a cell with a bara pallet turns its status 3 into 4.
    first->SetCellFlag(2, 2, 1);
    first->SetCellFlag(16, 3, 1);
    Store<CGLPallet>(first, 4, 1);
    Store<CGLPalletOfBara>(first, 5, 1);
    Store<CGLPalletOfBara>(first, 6, 1);
    first->SetCellFlag(4, 6, 1);
    Store<CGLBox>(first, 7, 1);
    Store<CGLBox>(first, 8, 1);  // passed over: the pallet behind it decides
    Store<CGLPallet>(first, 8, 1);

    // Statuses as the cells above set them up: 0 no such cell, 1 empty, 3 bara pallet, 6 plain
    // pallet, 7 box. Bay 8 holds a box and a pallet and answers 6, while bay 7 with its box alone
    // answers 7.
    struct Case {
        int bank, bay, level, status;
    } cases[] = {
        {1, 15, 1, 0},  // between the two racks' bays
        {1, 5, 4, 0},   // above the rack's levels
        {2, 1, 1, 0},   // no rack of that bank
        {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 5}, {1, 4, 1, 6}, {1, 5, 1, 3},
        {1, 6, 1, 4}, {1, 7, 1, 7}, {1, 8, 1, 6}, {1, 31, 3, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stock->GetLocationStatus(c.bank, c.bay, c.level), c.status)
            << c.bank << "-" << c.bay << "-" << c.level;
    // Bank 1 has two racks, so the bank alone does not identify one. Bay 25 falls in the rack that
    // starts at 20, and bay 3 in the one that starts at 1.
    EXPECT_EQ(stock->FindRackByBankBay(1, 25), second);
    EXPECT_EQ(stock->FindRackByBankBay(1, 3), first);
    // A location outside the racks yields a null list rather than an empty one, so a caller has to
    // test the pointer before walking it.
    EXPECT_EQ(stock->GetCellList(1, 15, 1), nullptr);
    // The all-zero location is accepted although no rack has bank 0. Other locations must lie
    // inside a rack: level 3 of bay 31 passes and level 4 does not.
    EXPECT_TRUE(stock->IsValidLocation(0, 0, 0));
    EXPECT_TRUE(stock->IsValidLocation(1, 31, 3));
    EXPECT_FALSE(stock->IsValidLocation(1, 31, 4));
    EXPECT_FALSE(stock->IsValidLocation(1, 15, 1));
    // The cell holds two loads, but the box is not counted as a pallet.
    EXPECT_EQ(stock->CountPalletsAt(1, 8, 1), 1);
    EXPECT_EQ(stock->CountPalletsInBay(1, 8), 1);
    EXPECT_EQ(stock->HasEmptyPalletAt(1, 4, 1), 1);
    // The group is a local of this test while the stock belongs to the fixture. Left in the list,
    // it would be a dangling pointer as soon as the test body ends.
    stock->GetRackList().RemoveValue(&group);
}

TEST_F(StockLocationsTest, LocationTextsDefaultAndLoadLocations) {
    // Three numbers are required, and a leading name is allowed before them. "X-01-02" also has
    // three parts, but one of them is the name, so a number is lacking.
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"01-02-03", true}, {"STOCK-01-02-03", true}, {"01-02", false}, {"X-01-02", false}, {"", false}};
    for (const Case& c : cases) {
        // Reset for each text, so that values parsed from the text before cannot satisfy the check
        // below.
        int bank = 0, bay = 0, level = 0;
        EXPECT_EQ(CGLStock::ParseLocationText(c.text, &bank, &bay, &level), c.ok) << c.text;
        if (c.ok) {
            // Bank, bay and level are packed into one number, here 1 * 100 + 2 * 10 + 3 = 123.
            // This stays unambiguous as long as bay and level are below 10, which matters when
            // choosing locations for these tests.
            EXPECT_EQ(bank * 100 + bay * 10 + level, 123) << c.text;
        }
    }

    CGLRack* rack = AddRack("R1", 1, 1);
    EXPECT_EQ(stock->FindDefaultLocation("any"), CString("01-01-01"));
    // A reserved cell counts as empty: still an all-empty stock.
    rack->SetCellFlag(16, 1, 1);
    EXPECT_EQ(stock->FindDefaultLocation("any"), CString("01-01-01"));
    // From here the stock is no longer all empty, so the reserved 01-01-01 stops counting. With
    // bay 1 reserved and bay 2 holding the box, the answer is 01-03-01.
    Store<CGLBox>(rack, 2, 1, "B7");
    // Both kinds: the first empty cell.
    EXPECT_EQ(stock->FindDefaultLocation("any"), CString("01-03-01"));
    // Once a bara pallet is stored, the default moves to that pallet's cell, 01-04-02, although
    // 01-03-01 is still empty.
    Store<CGLPalletOfBara>(rack, 4, 2);
    EXPECT_EQ(stock->FindDefaultLocation("any"), CString("01-04-02"));

    CString name;
    int bank = 0, bay = 0, level = 0;
    // The lookup goes by the load's name and returns the stock's name, not the rack's, together
    // with the cell: bank 1, bay 2, level 1 gives 121.
    ASSERT_TRUE(stock->FindLoadLocation("B7", &name, &bank, &bay, &level));
    EXPECT_EQ(name, CString("STOCK_00001"));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 121);
    EXPECT_FALSE(stock->FindLoadLocation("B8", &name, &bank, &bay, &level));

    // The access limit of a location text: its rack's, else the stock's own.
    stock->SetCapacity(5);
    // The rack has no limit of its own yet, so the stock's 5 applies. After the rack gets 2, the
    // same text answers 2.
    EXPECT_EQ(stock->GetAccessCapacity("01-02-01", nullptr), 5);
    rack->SetCellAccessLimit(2);
    EXPECT_EQ(stock->GetAccessCapacity("01-02-01", nullptr), 2);
    // Bay 40 parses but lies in no rack, and the next text does not parse at all. Both fall back
    // to the stock's limit instead of failing.
    EXPECT_EQ(stock->GetAccessCapacity("01-40-01", nullptr), 5);
    EXPECT_EQ(stock->GetAccessCapacity("not a location", nullptr), 5);
}

TEST_F(StockLocationsTest, FreeCellsAndThePutawayChoice) {
    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 2, 1);
    Store<CGLBox>(first, 1, 1);
    int bank = 0, bay = 0, level = 0;
    // Limit 0 and no location: the first cell of the first rack, occupied or not.
    ASSERT_TRUE(stock->FindFreeLocation(0, 0, 0, 0, &bank, &bay, &level));
    // The box already stored in 1-1-1 does not matter here, because limit 0 switches the load
    // count off.
    EXPECT_EQ(bank * 100 + bay * 10 + level, 111);
    // A given bay and level: that cell, though an earlier rack has free cells.
    ASSERT_TRUE(stock->FindFreeLocation(0, 2, 5, 3, &bank, &bay, &level));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 253);
    // Limit 2 passes over the cell once it holds two loads.
    ASSERT_TRUE(stock->FindFreeLocation(2, 0, 0, 0, &bank, &bay, &level));
    // One box is below the limit of 2, so the cell is still offered. The second box fills it and
    // the search moves on to bay 2.
    EXPECT_EQ(bay, 1);
    Store<CGLBox>(first, 1, 1);
    ASSERT_TRUE(stock->FindFreeLocation(2, 0, 0, 0, &bank, &bay, &level));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 121);
    // A fully given location is not replaced by another one: the full cell 1-1-1 fails although
    // its neighbours are free. Bank 3 fails for want of a rack, even with limit 0.
    EXPECT_FALSE(stock->FindFreeLocation(2, 1, 1, 1, &bank, &bay, &level));
    EXPECT_FALSE(stock->FindFreeLocation(0, 3, 1, 1, &bank, &bay, &level));

    // Two candidates with room: counting takes the earlier, "VOLUME" the later.
    Store<CGLPallet>(first, 3, 1, "C");
    Store<CGLPallet>(second, 9, 2, "C");
    struct Case {
        const char* mode;
        int location;
    } cases[] = {{"VOLUME", 292}, {"COUNT", 131}, {"", 131}};
    for (const Case& c : cases) {
        // Cleared for each mode, because a leftover result from the previous case could otherwise
        // pass or steer the choice.
        bank = bay = level = 0;
        ASSERT_EQ(stock->ChoosePutawayLocation(0, 0, 0, c.mode, "C", "", 1.0, 0.001, 0, 0, 0, &bank, &bay, &level), 1)
            << c.mode;
        EXPECT_EQ(bank * 100 + bay * 10 + level, c.location) << c.mode;
    }
    // No candidate: a free cell.
    ASSERT_EQ(stock->ChoosePutawayLocation(0, 0, 0, "COUNT", "NONE", "", 1.0, 0.001, 1, 0, 0, &bank, &bay, &level), 1);
    EXPECT_EQ(bank * 100 + bay * 10 + level, 121);

    // The crane destinations: the rotating search, and with a reservation.
    ASSERT_TRUE(stock->GetCraneDestination(&bank, &bay, &level));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 121);
    // This call changes the rack: the cell it returns is reserved and reads as status 5
    // afterwards. Bay 2 was handed out by the call before and bay 3 holds a pallet, so the search
    // arrives at bay 4. Swapping the two calls would change both expected locations.
    ASSERT_TRUE(stock->FindRackForLoad(&bank, &bay, &level));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 141);
    EXPECT_EQ(stock->GetLocationStatus(1, 4, 1), 5);
    // No load is created here; the cell becomes reserved, as its status 5 shows. An occupied cell
    // and a bank without a rack both answer 0.
    EXPECT_EQ(stock->StoreInRack(1, 5, 1), 1);
    EXPECT_EQ(stock->GetLocationStatus(1, 5, 1), 5);
    EXPECT_EQ(stock->StoreInRack(1, 1, 1), 0);
    EXPECT_EQ(stock->StoreInRack(3, 1, 1), 0);
}

TEST_F(StockLocationsTest, ClaimingCellsFromTheLastRackAndEmptyingTheRacks) {
    // Two bays and one level per rack, so the whole stock has four cells: 111, 121, 211 and 221.
    // The pallet takes 111, which leaves three to claim.
    CGLRack* first = AddRack("R1", 1, 1, 2, 1);
    CGLRack* second = AddRack("R2", 2, 1, 2, 1);
    Store<CGLPallet>(first, 1, 1);
    int bank = 0, bay = 0, level = 0;
    ASSERT_TRUE(stock->FindRackFromLast(&bank, &bay, &level, 0));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 121);
    EXPECT_EQ(stock->GetLastRack(), CString("R1"));
    // The search goes on behind the last rack.
    bank = bay = level = 0;
    ASSERT_TRUE(stock->FindRackFromLast(&bank, &bay, &level, 0));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 211);
    bank = bay = level = 0;
    ASSERT_TRUE(stock->FindRackFromLast(&bank, &bay, &level, 0));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 221);
    // With bank 1 given, the search stays in the first rack, where 111 holds a pallet and 121 has
    // been claimed.
    bank = 1, bay = level = 0;
    EXPECT_FALSE(stock->FindRackFromLast(&bank, &bay, &level, 0));
    // Mode 1 also takes a cell whose pallet holds nothing.
    bank = 1, bay = level = 0;
    ASSERT_TRUE(stock->FindRackFromLast(&bank, &bay, &level, 1));
    EXPECT_EQ(bank * 100 + bay * 10 + level, 111);

    const size_t before = doc.GetModelList().GetCount();
    stock->ResetRackCells();
    // The reset removes the one stored pallet from the document's models too, and the racks stay.
    // It also clears the claims, such as the one on cell 211 checked below.
    EXPECT_EQ(doc.GetModelList().GetCount(), before - 1);
    EXPECT_EQ(stock->GetLocationStatus(1, 1, 1), 1);
    EXPECT_EQ(second->GetCellFlags(1, 1), 0);
}

TEST_F(StockLocationsTest, AisleGroupsJoinRacksOfTheSameStreetGroup) {
    CGLRack* first = AddRack("R1", 1, 1);
    CGLRack* second = AddRack("R2", 2, 1);
    CGLRack* third = AddRack("R3", 3, 1);
    first->SetStreetGroupText("G");
    second->SetStreetGroupText("G");
    EXPECT_EQ(stock->GetRackGroup(3, 1), CString("R3"));  // the rack's name without a group text
    EXPECT_EQ(stock->GetRackGroup(4, 1), CString());
    // The arguments are two bank and bay pairs. Racks 1 and 2 share the text "G"; bank 4 has no
    // rack, so it belongs to no group and the comparison is false.
    EXPECT_TRUE(stock->InSameRackGroup(1, 1, 2, 12));
    EXPECT_FALSE(stock->InSameRackGroup(1, 1, 3, 1));
    EXPECT_FALSE(stock->InSameRackGroup(1, 1, 4, 1));
    // A group text on racks is not enough: the group counts here once one of its racks has an
    // entrance or exit point.
    EXPECT_FALSE(stock->HasIOGroup("G"));
    EXPECT_FALSE(stock->GroupHasReadyRack(1, 1));

    CGLStockIOpoint* exit = AddPoint(second, CGLStockIOpoint::kExit, 0.0f, 0.0f);
    EXPECT_TRUE(stock->HasIOGroup("G"));
    // The exit belongs to the second rack but is found through a bay of the first, since the
    // question is asked of the whole group. An exit alone does not make the group ready; adding
    // the entrance does.
    EXPECT_TRUE(stock->GroupHasExitPoint(1, 1));
    EXPECT_FALSE(stock->GroupHasReadyRack(1, 1));
    EXPECT_EQ(stock->FindGroupEntrancePoint("G"), nullptr);
    CGLStockIOpoint* entrance = AddPoint(second, CGLStockIOpoint::kEntrance, 0.0f, 0.0f);
    EXPECT_TRUE(stock->GroupHasReadyRack(1, 1));
    EXPECT_EQ(stock->FindGroupEntrancePoint("G"), entrance);
    // The 10 is the list's block size for allocation, not an element; the list starts empty, as
    // the count of 2 below confirms.
    CObList points{10};
    EXPECT_TRUE(stock->CollectGroupPoints("G", points));
    EXPECT_EQ(points.GetCount(), 2);
    EXPECT_EQ(points.GetHead(), exit);
    CObList racks{10};
    EXPECT_TRUE(stock->CollectGroupRacks("G", racks));
    EXPECT_EQ(racks.GetCount(), 2);
    EXPECT_FALSE(stock->GroupIsBusy("G"));

    stock->SetGroupStreetLimit("G", 3);
    stock->SetGroupForkLimit("G", 2);
    for (CGLRack* rack : {first, second}) {
        EXPECT_EQ(rack->GetStreetAccessLimit(), 3);
        EXPECT_EQ(rack->GetForkAccessLimit(), 2);
    }
    // The third rack has no group text, so the limits set for "G" must not reach it.
    EXPECT_EQ(third->GetStreetAccessLimit(), 0);
}

// Two entrance points A (centre 5, 3) and B (centre 5, -1) between the start (0, 0) and the target
// (10, 0): B's two walks are shorter.
TEST_F(StockLocationsTest, TheEntranceNearestByWalkIsChosen) {
    CGLRack* rack = AddRack("R1", 1, 1);
    // The z given here is 0.25 above the centre that is returned: 3.25 becomes 3 and -0.75 becomes
    // -1. In straight lines the two walks by way of A add up to about 11.66, those by way of B to
    // about 10.20.
    CGLStockIOpoint* a = AddPoint(rack, CGLStockIOpoint::kEntrance, 5.0f, 3.25f);
    CGLStockIOpoint* b = AddPoint(rack, CGLStockIOpoint::kEntranceAndExit, 5.0f, -0.75f);
    AddPoint(rack, CGLStockIOpoint::kExit, 9.0f, 9.0f);  // no entrance
    float x = 0, z = 0;
    EXPECT_EQ(stock->ChooseEntrancePoint("R1", 0.0f, 0.0f, 10.0f, 0.0f, 0.3f, 0, &x, &z), b);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_FLOAT_EQ(z, -1.0f);
    // Two candidates with two walks each, start to point and point to target. The pure exit is
    // dropped before planning and costs no plan.
    ASSERT_EQ(planner->plans.size(), 4u);
    EXPECT_FLOAT_EQ(planner->GetClearance(), 0.3f);
    EXPECT_EQ(planner->plans[0].kind, 1);
    EXPECT_EQ(planner->plans[1].kind, 2);
    // The names tell the planner which stock and rack a walk touches: the first pair on the walk
    // to the point, the second pair on the walk away from it.
    const CString first[4] = {"STOCK_00001", "R1", "", ""}, second[4] = {"", "", "STOCK_00001", "R1"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(planner->plans[0].names[i], first[i]) << i;
        EXPECT_EQ(planner->plans[1].names[i], second[i]) << i;
    }
    EXPECT_EQ(stock->ChooseEntrancePoint("OTHER", 0.0f, 0.0f, 10.0f, 0.0f, 0.3f, 0, &x, &z), nullptr);

    // Exit choice: kinds 3 and 4 and the centre of the winner.
    planner->plans.clear();
    CGLStockIOpoint* exit = AddPoint(rack, CGLStockIOpoint::kExit, 5.0f, 10.0f);
    EXPECT_EQ(stock->ChooseExitPoint("R1", 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0, &x, &z), b);
    ASSERT_FALSE(planner->plans.empty());
    EXPECT_EQ(planner->plans[0].kind, 3);
    EXPECT_EQ(planner->plans[1].kind, 4);
    EXPECT_EQ(planner->plans[1].names[0], CString("STOCK_00001"));
    EXPECT_EQ(exit->GetIOPointType(), CGLStockIOpoint::kExit);

    // Without routes no point has both walks.
    planner->routesExist = false;
    // The sentinel 7 shows that a failed choice leaves the output coordinates alone.
    x = z = 7.0f;
    EXPECT_EQ(stock->ChooseEntrancePoint("R1", 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0, &x, &z), nullptr);
    EXPECT_FLOAT_EQ(x, 7.0f);
    (void)a;
}

TEST_F(StockLocationsTest, ASinglePointOrPairIsTakenWithoutPlanning) {
    // With no routes available, a choice that asked the planner would come back empty. The results
    // below therefore prove that a single candidate skips the planning.
    planner->routesExist = false;
    CGLRack* rack = AddRack("R1", 1, 1);
    CGLRack* other = AddRack("R2", 2, 1);
    CGLStockIOpoint* only = AddPoint(rack, CGLStockIOpoint::kEntrance, 2.0f, 2.25f);
    float x = 0, z = 0;
    EXPECT_EQ(stock->ChooseEntrancePoint("R1", 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0, &x, &z), only);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(z, 2.0f);

    CGLStockIOpoint* exit = AddPoint(rack, CGLStockIOpoint::kExit, 1.0f, 0.0f);
    CGLStockIOpoint* entrance = AddPoint(other, CGLStockIOpoint::kEntrance, 3.0f, 0.0f);
    CObList entrances{10};
    entrances.AddTail(entrance);
    CGLElement* chosen = nullptr;
    // The call returns the exit and hands the matching entrance back through the last argument, so
    // both ends of the transfer are chosen together.
    EXPECT_EQ(stock->ChooseExitTowards("STOCK_2", "R1", 0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0, &x, &z, &entrances, &chosen),
              exit);
    EXPECT_EQ(chosen, entrance);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(z, 0.25f);  // its exit position
    EXPECT_TRUE(planner->plans.empty());

    // With two entrances to choose from, three walks a pair name both sides.
    planner->routesExist = true;
    CGLStockIOpoint* far = AddPoint(other, CGLStockIOpoint::kEntrance, 30.0f, 0.0f);
    entrances.AddTail(far);
    EXPECT_EQ(stock->ChooseExitTowards("STOCK_2", "R1", 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0, &x, &z, &entrances, &chosen),
              exit);
    EXPECT_EQ(chosen, entrance);
    // One exit with two entrances makes two pairs, and three walks per pair give six plans: start
    // to exit (3), exit to entrance (5), entrance to target (2). Along x the near pair needs 1 + 2
    // + 1 = 4, the far one 1 + 29 + 26 = 56.
    ASSERT_EQ(planner->plans.size(), 6u);
    const int kinds[3] = {3, 5, 2};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(planner->plans[size_t(i)].kind, kinds[i]);
    const CString across[4] = {"STOCK_00001", "R1", "STOCK_2", "R2"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(planner->plans[1].names[i], across[i]) << i;
    EXPECT_EQ(planner->plans[2].names[0], CString("STOCK_2"));
    EXPECT_EQ(planner->plans[2].names[3], CString("R2"));

    // From another group's exits to this group's entrance.
    CObList exits{10};
    exits.AddTail(exit);
    CGLElement* from = nullptr;
    // On x alone both routes measure 40: 1 + 2 + 37 by the near entrance and 1 + 29 + 10 by the
    // far one. The result does not rest on a clear gap in x, so moving a point or the target here
    // can flip it.
    EXPECT_EQ(stock->ChooseEntranceFrom("STOCK_2", "R2", 0.0f, 0.0f, 40.0f, 0.0f, 0.0f, 0, &x, &z, &exits, &from), far);
    EXPECT_EQ(from, exit);
}

TEST_F(StockLocationsTest, ForwardsReachTheRackOfTheLocationOrAnswerNothing) {
    CGLRack* first = AddRack("R1", 1, 1, 2, 1);
    CGLRack* second = AddRack("R2", 2, 1, 1, 1);
    stock->SetWorkingArea("W");
    auto* pallet = Store<CGLPalletOfBara>(first, 2, 1, "P1");
    pallet->SetSequenceId("SEQ");

    CStringList locations;
    // The pallet is found by its sequence id, not by its name "P1".
    stock->CollectItemLocations(1, "SEQ", &locations);
    ASSERT_EQ(locations.GetCount(), 1);
    EXPECT_EQ(locations.GetHead(), CString("01-02-01"));

    CStringList lines;
    stock->ListRacks("MGR", lines, 0);
    // One line per cell, occupied or not: two cells in the first rack and one in the second, each
    // starting with the working area.
    ASSERT_EQ(lines.GetCount(), 3);
    EXPECT_EQ(lines.GetHead(), CString("W-01-01-01, MGR\n"));
    EXPECT_EQ(lines.GetTail(), CString("W-02-01-01, MGR\n"));

    stock->SetRackValue(9);
    EXPECT_EQ(first->GetRackValue(), 9);
    EXPECT_EQ(second->GetRackValue(), 9);

    // The position in the list decides the meaning: the first text becomes the destination and the
    // third the barcode. A cell without a load answers 0.
    CStringList texts;
    texts.AddTail("DEST");
    texts.AddTail("");
    texts.AddTail("P2");
    int count = 0;
    EXPECT_EQ(stock->UpdateCellTexts(1, 2, 1, texts, &count, ""), 1);
    EXPECT_EQ(pallet->GetBarcode(), CString("P2"));
    EXPECT_EQ(pallet->GetDestination(), CString("DEST"));
    EXPECT_EQ(stock->UpdateCellTexts(1, 1, 1, texts, &count, ""), 0);

    // An empty pallet gives nothing up.
    int taken = 5;
    EXPECT_EQ(stock->PickLoadAt(1, 2, 1, "ITEM", "bara", "", 3, &taken), nullptr);
    EXPECT_EQ(taken, 0);
    count = 7;
    EXPECT_EQ(stock->GetCellQuantity(1, 2, 1, "ITEM", &count), 0);
    EXPECT_EQ(count, 0);

    // Without rack: nothing found, nothing written.
    count = 7;
    EXPECT_EQ(stock->GetCellQuantity(5, 1, 1, "ITEM", &count), 0);
    EXPECT_EQ(count, 0);
    // Unlike the count, which is set to 0 even without a rack, x must still hold its 4 after the
    // three calls.
    float x = 4.0f, y = 4.0f, z = 4.0f;
    EXPECT_EQ(stock->GetCellExitPoint(0, 0, 5, 1, &x, &z), 0);
    EXPECT_EQ(stock->SetLocationLoad(5, 1, 1, &x, &y, &z), 0);
    EXPECT_EQ(stock->PutToLocation(0.0f, 0.0f, 5, 1, &x, &z), 0);
    EXPECT_FLOAT_EQ(x, 4.0f);
    EXPECT_EQ(stock->PickLoadAt(5, 1, 1, "ITEM", "bara", "", 3, &taken), nullptr);
    EXPECT_EQ(stock->CanUseCell(5, 1, 1), 0);
    EXPECT_EQ(stock->CanUseCell(1, 1, 1), 1);
    CString found;
    EXPECT_FALSE(stock->FindLocationCode("X", found));

    // Taking the first load out of a location.
    int bank = 1, bay = 2, level = 1;
    // Despite its name this call alters the rack: it takes the load out, the cell becomes empty,
    // and the same call then answers 0. Checks that need the pallet in its cell have to come
    // before it.
    EXPECT_EQ(stock->GetRackLocation(&bank, &bay, &level), 1);
    EXPECT_FALSE(first->GetStoredLoads().Find(pallet));  // its next carrier is the taker's business
    EXPECT_EQ(stock->GetLocationStatus(1, 2, 1), 1);
    EXPECT_EQ(stock->GetRackLocation(&bank, &bay, &level), 0);
    int first_ = 0, firstBay = 0, firstLevel = 0;
    ASSERT_TRUE(stock->GetFirstLocation(&first_, &firstBay, &firstLevel));
    EXPECT_EQ(first_ * 100 + firstBay * 10 + firstLevel, 111);
    EXPECT_TRUE(stock->HasRackAtOffset(2));  // bank 2, start bay 1
    EXPECT_FALSE(stock->HasRackAtOffset(3));
}

} // namespace
