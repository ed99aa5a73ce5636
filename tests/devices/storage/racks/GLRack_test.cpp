// The rack's cells: addressing, flags and status codes, storing, taking and holding loads, the
// free-cell searches, the per-cell records and the location-master lines.
#include <gtest/gtest.h>

#include <climits>

#include "devices/storage/StockLocationFixture.h"
#include "core/Vect3f.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/DateTime.h"
#include "logic/jobs/JobInfo.h"
#include "wms/GLNyuuShukkoMgr.h"

namespace {

// A pallet whose free space for any load is fixed, so that a rack's fitting test can be seen.
class FixedSpacePallet : public CGLPallet {
public:
    explicit FixedSpacePallet(float space) : m_fSpace(space) {}
    // Both arguments are ignored, so fitting depends on the load's own height: with 0.8 given, a
    // 0.7 high box goes onto the pallet and a 0.9 high one is refused.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return m_fSpace; }

private:
    float m_fSpace;
};

// NewLoad and NewBara put a load into the document but not into a cell. A test can therefore
// choose whether the load enters a cell through the method under test or is placed there
// beforehand.
class RackTest : public StockLocationFixture {
protected:
    template <class Load>
    Load* NewLoad(const char* barcode = "", float height = 1.0f) {
        auto* load = new Load;
        load->SetDocument(&doc);
        load->SetBarcode(barcode);
        load->SetHeight(height);
        doc.AddElement(load, TRUE);
        return load;
    }
    CGLBoxOfCarton* NewCarton(const char* code, int pieces) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetQuantity(pieces);
        return carton;
    }
    // A pallet of loose goods carrying the cartons.
    CGLPalletOfBara* NewBara(const char* barcode, std::initializer_list<std::pair<const char*, int>> cartons) {
        auto* pallet = NewLoad<CGLPalletOfBara>(barcode);
        for (const auto& [code, pieces] : cartons) pallet->AddCartonToStock(NewCarton(code, pieces));
        return pallet;
    }
};

} // namespace

// Bays run from 3 to 8. The index counts bays first, then levels: (level - 1) * 6 + (bay - 3). Bay
// 4 on level 3 gives 12 + 1 = 13, bay 8 on level 4 gives 18 + 5 = 23. A face, bay or level outside
// the counts gives -1.
TEST_F(RackTest, CellIndexTableAndValidityFollowTheCounts) {
    CGLRack* rack = AddRack("R1", 1, 3, 6, 4);
    EXPECT_EQ(rack->GetCellCount(), 24);
    struct Case {
        int bay, level, index;
    } cases[] = {{3, 1, 0}, {8, 4, 23}, {2, 1, -1}, {9, 1, -1}, {4, 3, 13}, {3, 0, -1}, {3, 5, -1}};
    for (const Case& c : cases) EXPECT_EQ(rack->CellIndex(1, c.bay, c.level), c.index) << c.bay << "/" << c.level;
    EXPECT_EQ(rack->CellIndex(2, 3, 1), -1);
    int face = 0, bay = 0, level = 0;
    rack->DecomposeCellIndex(13, &face, &bay, &level);
    EXPECT_EQ(face * 100 + bay * 10 + level, 143);

    rack->SetDisableMaxLevel(1);
    // The disabled top level still occupies its index range, so the count stays at 24, but
    // CellIndex answers -1 for it while IsValidLocation goes on accepting it. Code that needs a
    // usable cell has to go by CellIndex.
    rack->BuildCells();
    EXPECT_EQ(rack->CellIndex(1, 8, 4), -1);
    EXPECT_EQ(rack->GetCellCount(), 24);
    EXPECT_TRUE(rack->IsValidLocation(1, 8, 4));
    EXPECT_TRUE(rack->IsValidLocation(1, 8, 0));  // no lower bound on the level
    EXPECT_FALSE(rack->IsValidLocation(2, 8, 1));
    EXPECT_EQ(rack->SetCellFlag(0x10, 8, 4), 0);  // the cell operations refuse it
    EXPECT_EQ(rack->GetCellStatus(8, 4), 0);

    rack->SetDisableMaxLevel(0);
    rack->SetRackCount(2.0f);
    rack->BuildCells();
    // The second face follows the first in the index, so its first cell comes at 24.
    EXPECT_EQ(rack->GetCellCount(), 48);
    EXPECT_EQ(rack->CellIndex(2, 3, 1), 24);
}

// A mask is set as a whole or not at all: 0x12 is refused because 0x02 is lit, and 0x10 is not
// added either. Outside the rack the getter answers -1, which differs from the 0 of a cell without
// flags.
TEST_F(RackTest, FlagsAndTheStatusCodeOfACell) {
    CGLRack* rack = AddRack("R1", 1, 1, 12, 3);
    EXPECT_EQ(rack->SetCellFlag(0x02, 1, 1), 1);
    EXPECT_EQ(rack->SetCellFlag(0x12, 1, 1), 0);  // one of the bits is set already
    EXPECT_EQ(rack->GetCellFlags(1, 1), 0x02);
    EXPECT_EQ(rack->GetCellFlags(13, 1), -1);
    EXPECT_EQ(rack->SetCellFlag(0x02, 13, 1), 0);
    EXPECT_EQ(rack->ClearCellFlag(0x02, 13, 1), 0);

    rack->SetCellFlag(0x10, 2, 1);
    rack->SetCellFlag(0x12, 3, 1);
    Store<CGLPalletOfBara>(rack, 4, 1);
    Store<CGLPalletOfBara>(rack, 5, 1);
    rack->SetCellFlag(CGLRack::kCellComplete, 5, 1);
    Store<CGLPallet>(rack, 6, 1);
    auto* full = Store<CGLPallet>(rack, 7, 1);
    full->SetLimited(1);
    full->SetLimit(1);
    full->AcceptLoad(NewLoad<CGLBox>());
    full->AcceptLoad(NewLoad<CGLBox>());  // one over its limit
    ASSERT_TRUE(full->IsOverLimit());
    Store<CGLBoxOfCarton>(rack, 8, 1);
    // Bay 3 has both 0x02 and 0x10 and gives 2, so 0x02 outranks 0x10, which alone gives 5. The
    // complete flag turns a pallet of loose goods from 3 to 4. The value 0 stands both for an
    // over-limit pallet and for a bay outside the rack, so it does not prove that the address is
    // wrong.
    struct Case {
        int bay, status;
    } cases[] = {{9, 1}, {2, 5}, {3, 2}, {4, 3}, {5, 4}, {6, 6}, {7, 0}, {8, 7}, {13, 0}};
    for (const Case& c : cases) EXPECT_EQ(rack->GetCellStatus(c.bay, 1), c.status) << "bay " << c.bay;
}

// Nothing here sets the flag on the rack directly. Storing has written bank, bay and level into
// the pallet, the carton takes them over, and adding it with pick state 1 raises kCellComplete in
// that cell.
TEST_F(RackTest, ACompletedPalletOfLooseGoodsMarksItsOwnCell) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    auto* pallet = NewLoad<CGLPalletOfBara>("P");
    int merged = 0;
    ASSERT_EQ(rack->StoreLoad(pallet, 3, 2, &merged), 1);
    EXPECT_EQ(rack->GetCellStatus(3, 2), 3);
    CGLBoxOfCarton* carton = NewCarton("A", 2);
    carton->SetBankBayLevel(pallet->GetBank(), pallet->GetBay(), pallet->GetLevel());
    carton->SetPickState(1);  // the last carton of its batch completes the pallet
    pallet->AddCarton(carton);
    EXPECT_EQ(rack->GetCellFlags(3, 2), CGLRack::kCellComplete);
    EXPECT_EQ(rack->GetCellStatus(3, 2), 4);
}

TEST_F(RackTest, StoringStacksMergesAndRefuses) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    // The nonzero start value shows that StoreLoad writes merged itself, also for a plain store.
    int merged = 5;
    auto* pallet = new FixedSpacePallet(0.8f);
    pallet->SetDocument(&doc);
    doc.AddElement(pallet, TRUE);
    ASSERT_EQ(rack->StoreLoad(pallet, 1, 1, &merged), 1);
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(pallet->GetParent(), rack);
    EXPECT_EQ(pallet->GetBay() * 10 + pallet->GetLevel(), 11);
    EXPECT_TRUE(rack->GetStoredLoads().Find(pallet));
    auto* low = NewLoad<CGLBox>("", 0.7f);
    EXPECT_EQ(rack->StoreLoad(low, 1, 1, &merged), 1);
    // A load that fits becomes a child of the pallet in the cell. The cell's list and the rack's
    // loads hold the bottom load and not what stands on it, so the count stays at 1.
    EXPECT_EQ(low->GetParent(), pallet);
    EXPECT_FALSE(rack->GetStoredLoads().Find(low));
    EXPECT_EQ(rack->StoreLoad(NewLoad<CGLBox>("", 0.9f), 1, 1, &merged), 0);
    EXPECT_EQ(rack->GetCellList(1, 1)->GetCount(), 1);

    // Kind 1: only a pallet of loose goods with the barcode of one in the cell merges.
    rack->SetStockKind(1);
    CGLPalletOfBara* stored = NewBara("B7", {{"A", 2}});
    ASSERT_EQ(rack->StoreLoad(stored, 2, 1, &merged), 1);
    CGLPalletOfBara* incoming = NewBara("B7", {{"A", 3}, {"B", 1}});
    // Merging moves the cartons, not the pallet: the stored pallet goes from 2 to 2 + 3 = 5 pieces
    // of A and the incoming one ends up empty. The return value is 1 for a merge and for a plain
    // store alike, so callers must look at merged to tell them apart.
    ASSERT_EQ(rack->StoreLoad(incoming, 2, 1, &merged), 1);
    EXPECT_EQ(merged, 1);
    EXPECT_EQ(stored->SumChildProducts("A", ""), 5);
    EXPECT_TRUE(incoming->IsEmpty());
    EXPECT_FALSE(rack->GetStoredLoads().Find(incoming));
    ASSERT_EQ(rack->StoreLoad(NewBara("B8", {{"A", 1}}), 2, 1, &merged), 1);
    EXPECT_EQ(merged, 0);
    EXPECT_EQ(rack->GetCellList(2, 1)->GetCount(), 2);

    // Kind 0: a plain pallet does not go onto a pallet of loose goods.
    rack->SetStockKind(0);
    EXPECT_EQ(rack->StoreLoad(NewLoad<CGLPallet>(), 2, 1, &merged), 0);
    // Under kind 0 the barcodes need not match: the one piece of A from X is added to B7, the
    // first pallet stored in the cell, giving 5 + 1 = 6.
    EXPECT_EQ(rack->StoreLoad(NewBara("X", {{"A", 1}}), 2, 1, &merged), 1);
    EXPECT_EQ(stored->SumChildProducts("A", ""), 6);

    // A rack switched off takes nothing.
    rack->SetPower(0);
    EXPECT_EQ(rack->StoreLoad(NewLoad<CGLPallet>(), 3, 1, &merged), 0);
    // A refused store leaves no empty list behind, so readers must expect null for a cell that was
    // never filled.
    EXPECT_EQ(rack->GetCellList(3, 1), nullptr);
}

TEST_F(RackTest, StoringByKindMakesPalletsForEmptyCellsAndListsLoadsByThemselves) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    rack->SetCellLength(1.2f);
    rack->SetCellWidth(1.0f);
    rack->SetCellHeight(1.5f);  // levels 1.5 high between the bars
    rack->ApplyProperties();
    // The outline does not size the cells.
    rack->SetLength(10.0f);
    rack->SetWidth(3.0f);
    rack->SetHeight(9.0f);
    // The last argument selects the kind of store. Kind 2 puts a pallet under a box meant for an
    // empty cell, and is refused while generation is off.
    EXPECT_EQ(rack->StoreLoadOrGenerate(NewLoad<CGLBox>(), 1, 1, 2), 0);  // no generation
    EXPECT_EQ(rack->StoreLoadOrGenerate(NewLoad<CGLBox>(), 5, 1, 2), 0);

    rack->SetAutoPalletGeneration(2);
    auto* box = NewLoad<CGLBox>("", 0.5f);
    ASSERT_EQ(rack->StoreLoadOrGenerate(box, 1, 1, 2), 1);
    auto* made = DynamicDownCast<CGLPallet>(rack->GetFirstLoad(rack->GetCellList(1, 1)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName().Left(7), CString("PALLET_"));
    EXPECT_EQ(doc.FindElementByName(made->GetName()), made);
    // Length and width are swapped between cell and load: the cell's width of 1.0 becomes the
    // pallet's length, its length of 1.2 the pallet's width. The qualified name calls the base
    // element's version directly, without virtual dispatch.
    EXPECT_FLOAT_EQ(made->CGLElement::GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(made->GetWidth(), 1.2f);
    EXPECT_FLOAT_EQ(made->GetHeight(), 1.5f);
    EXPECT_EQ(made->GetBay(), 1);
    EXPECT_EQ(box->GetParent(), made);
    EXPECT_TRUE(rack->GetStoredLoads().Find(made));

    // By itself into an occupied cell: the load joins the cell and the rack's loads once each.
    auto* alone = NewLoad<CGLBox>();
    alone->SetPosition(3.0f, 1.0f, 2.0f);
    ASSERT_EQ(rack->StoreLoadOrGenerate(alone, 1, 1, 3), 1);
    EXPECT_EQ(rack->GetCellList(1, 1)->GetCount(), 2);
    EXPECT_EQ(rack->FindCellOfLoad(alone), rack->CellIndex(1, 1, 1));
    EXPECT_FLOAT_EQ(alone->GetX(), 0.0f);
    // Find would only tell that the load is there; counting the entries also catches one added
    // twice.
    int inList = 0;
    for (CObject* o : rack->GetStoredLoads()) inList += o == alone;
    EXPECT_EQ(inList, 1);

    // Sized to the cell: across the cell's length, along its width, under the level's bar.
    rack->SetDisplayFlags(CGLRack::kDisplaySizeToCell);
    auto* sized = NewLoad<CGLBox>();
    int merged = 0;
    ASSERT_EQ(rack->StoreLoad(sized, 2, 1, &merged), 1);
    EXPECT_FLOAT_EQ(sized->GetWidth(), 0.95f * 1.2f);
    EXPECT_FLOAT_EQ(sized->GetLength(), 0.95f * 1.0f);
    EXPECT_FLOAT_EQ(sized->GetHeight(), 0.95f * 1.5f);
}

TEST_F(RackTest, StoredLoadsAreReportedToTheInOutManagersOfTheStock) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    auto* manager = new CGLNyuuShukkoMgr;
    doc.AddElement(manager, TRUE);
    manager->AddControlLink1("ControlConnect1", stock);
    stock->AddControlLink2("ControlConnect1", manager);
    int merged = 0;
    ASSERT_EQ(rack->StoreLoad(NewBara("B", {{"A", 2}, {"B", 3}}), 1, 1, &merged), 1);
    // The exact number is left open. It is the baseline for the quiet store, which fills a cell
    // but must not raise the count.
    const int first = manager->GetArrivedCount();
    EXPECT_GT(first, 0);
    rack->SetDisplayFlags(CGLRack::kDisplayQuietStore);
    ASSERT_EQ(rack->StoreLoad(NewBara("C", {{"A", 2}}), 2, 1, &merged), 1);
    EXPECT_EQ(manager->GetArrivedCount(), first);
}

TEST_F(RackTest, TakingClearsTheCellAndTellsTheStock) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    auto* pallet = Store<CGLPalletOfBara>(rack, 2, 1);
    rack->SetCellFlag(CGLRack::kCellComplete | CGLRack::kCellReserved | CGLRack::kCellBlocked, 2, 1);
    EXPECT_EQ(rack->TakeLoad(2, 1), pallet);
    EXPECT_FALSE(rack->GetStoredLoads().Find(pallet));
    // The stock released its block of the emptied location.
    EXPECT_EQ(rack->GetCellFlags(2, 1), 0);
    // An emptied cell answers null. TakeLoad leaves the load in the document, so the test removes
    // it there itself.
    EXPECT_EQ(rack->TakeLoad(2, 1), nullptr);
    doc.RemoveElement(pallet, 1);

    CGLPalletOfBara* three = NewBara("3", {{"A", 3}});
    CGLPalletOfBara* eight = NewBara("8", {{"A", 8}});
    CGLPalletOfBara* six = NewBara("6", {{"A", 6}});
    for (CGLElement* load : {static_cast<CGLElement*>(three), static_cast<CGLElement*>(eight),
                             static_cast<CGLElement*>(six)})
        PlaceInCell(rack, 3, 1, load);
    // A load qualifies when it alone holds the wanted pieces, and the smallest such load is taken:
    // for 5 pieces, 6 wins over 8 although 8 was placed earlier. For 9 nothing qualifies, even
    // though the remaining 3 and 8 make 11 together, and the cell is left as it is.
    EXPECT_EQ(rack->TakeLoadByProduct(3, 1, "A", 5), six);
    EXPECT_EQ(rack->TakeLoadByProduct(3, 1, "A", 9), nullptr);
    EXPECT_EQ(rack->GetCellList(3, 1)->GetCount(), 2);
}

TEST_F(RackTest, AHeldEmptyPalletLeavesTheModelWhenItsTimeRunsOut) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    EXPECT_EQ(rack->HoldLoadInCell(1, 1, 1.5f), 0);  // nothing to hold
    Store<CGLPallet>(rack, 2, 1)->AcceptLoad(NewLoad<CGLBox>());
    EXPECT_EQ(rack->HoldLoadInCell(2, 1, 1.5f), 0);  // not empty
    auto* pallet = Store<CGLPallet>(rack, 1, 1);
    ASSERT_EQ(rack->HoldLoadInCell(1, 1, 1.5f), 1);
    EXPECT_EQ(rack->HoldLoadInCell(1, 1, 1.5f), 0);  // held already
    // After five steps 1.25 of the 1.5 has passed and the pallet still stands there; the sixth
    // step reaches 1.5 and removes it. A quarter is exact in binary, so no rounding error can
    // shift the step.
    for (int step = 1; step <= 5; ++step) {
        ASSERT_EQ(rack->UpdateStep(0.25f, FALSE, nullptr), 1);
        ASSERT_EQ(rack->GetFirstLoad(rack->GetCellList(1, 1)), pallet) << "step " << step;
    }
    rack->UpdateStep(0.25f, FALSE, nullptr);
    EXPECT_TRUE(rack->GetCellList(1, 1)->IsEmpty());
    EXPECT_FALSE(rack->GetStoredLoads().Find(pallet));
    EXPECT_EQ(rack->GetCellFlags(1, 1), 0);
    EXPECT_TRUE(doc.GetDeferredList().Find(pallet));
}

TEST_F(RackTest, FreeCellsAreFoundReservedAndMarked) {
    CGLRack* rack = AddRack("R1", 1, 3, 6, 4);
    // Fills cells by index, inclusive at both ends. Indexes 0 to 5 are the whole of level 1, since
    // the rack has 6 bays.
    auto fill = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            int face = 0, bay = 0, level = 0;
            rack->DecomposeCellIndex(i, &face, &bay, &level);
            Store<CGLBox>(rack, bay, level);
        }
    };
    fill(0, 5);
    int bay = 0, level = 0;
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);  // index 6, the cursor at 7
    EXPECT_EQ(bay * 10 + level, 32);
    fill(6, 23);
    EXPECT_EQ(rack->FindFreeCell(&bay, &level), 0);
    CGLElement* taken = rack->TakeLoad(5, 1);  // index 2
    ASSERT_NE(taken, nullptr);
    doc.RemoveElement(taken, 1);
    // Index 2 lies before the earlier hit at index 6, so finding it shows that the search also
    // covers the cells behind its cursor.
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);
    EXPECT_EQ(bay * 10 + level, 51);
    rack->SetCellFlag(CGLRack::kCellBlocked, 5, 1);
    EXPECT_EQ(rack->FindFreeCell(&bay, &level), 0);  // a flagged cell is not free
    rack->ClearBlockedFlag(5, 1);

    // Reserving can be repeated on the same cell, unlike SetCellFlag, which refuses a bit that is
    // already lit.
    EXPECT_EQ(rack->ReserveCell(5, 1), 1);
    EXPECT_EQ(rack->ReserveCell(5, 1), 1);
    EXPECT_EQ(rack->GetCellStatus(5, 1), 5);
    EXPECT_EQ(rack->ReserveCell(3, 1), 0);   // holds a load
    EXPECT_EQ(rack->ReserveCell(20, 1), 0);  // outside the rack

    CGLRack* other = AddRack("R2", 2, 1, 2, 2);
    // Bay and level are read as well as written, so they must be set before the call: 0 leaves a
    // coordinate open. The first call marks its cell, and so the second answers another one
    // although nothing was stored in between.
    int b1 = 0, l1 = 0, b2 = 0, l2 = 0;
    ASSERT_TRUE(other->FindAndMarkCell(&b1, &l1, 0));
    ASSERT_TRUE(other->FindAndMarkCell(&b2, &l2, 0));
    EXPECT_NE(b1 * 10 + l1, b2 * 10 + l2);
    int merged = 0;
    ASSERT_EQ(other->StoreLoad(NewLoad<CGLPallet>(), b1, l1, &merged), 1);
    EXPECT_EQ(other->GetCellFlags(b1, l1), 0);  // storing clears the mark
    int b = 0, l = 2;
    ASSERT_TRUE(other->FindAndMarkCell(&b, &l, 0));  // restricted to level 2
    EXPECT_EQ(l, 2);

    // With a limit: the first cell in index order holding fewer loads.
    EXPECT_EQ(other->FindFreeLocation(1, 0, 0, &b, &l), 1);
    EXPECT_EQ(b * 10 + l, 21);
    EXPECT_EQ(other->FindFreeLocation(1, b1, l1, &b, &l), 0);
    // The same cell with its one pallet is refused under a limit of 1 and accepted under 0, so 0
    // means no limit. A bay outside the rack is refused even then.
    EXPECT_EQ(other->FindFreeLocation(0, b1, l1, &b, &l), 1);
    EXPECT_EQ(other->FindFreeLocation(0, 3, 1, &b, &l), 0);
}

// The steps before OnReset each leave a different trace: a load, a moved cursor, a reservation, a
// mark, a block, a coloured lamp and an owned object. The checks then visit every cell, so a
// remainder in one of them is found.
TEST_F(RackTest, ResetLeavesNoFlagLitLampLoadOrSearchPosition) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 3);
    rack->SetLampMode(2);
    rack->SetColor3(0.1f, 0.2f, 0.3f);
    Store<CGLPallet>(rack, 1, 1);
    int bay = 0, level = 0;
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);  // the search moves on past bay 2
    ASSERT_EQ(rack->ReserveCell(3, 1), 1);
    ASSERT_TRUE(rack->FindAndMarkCell(&bay, &level, 0));
    ASSERT_EQ(rack->SetBlockedFlag(2, 2), 1);
    rack->SetCellColor(1, 4, 3, 1.0f, 0.0f, 0.0f);
    rack->GetOwnedObjects().AddTail(new CVect3f(1.0, 2.0, 3.0));

    doc.OnReset();

    EXPECT_TRUE(rack->GetStoredLoads().IsEmpty());
    EXPECT_TRUE(rack->GetOwnedObjects().IsEmpty());
    for (int l = 1; l <= 3; ++l)
        for (int b = 1; b <= 4; ++b) {
            EXPECT_EQ(rack->GetCellStatus(b, l), 1) << b << "-" << l;
            EXPECT_EQ(rack->GetCellFlags(b, l), 0) << b << "-" << l;
            float rgb[3];
            rack->GetCellLampColor(1, b, l, rgb);
            EXPECT_FLOAT_EQ(rgb[0], 0.1f);
            EXPECT_FLOAT_EQ(rgb[1], 0.2f);
            EXPECT_FLOAT_EQ(rgb[2], 0.3f);
        }
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[0], 0.1f);
    // Answering 1-1 shows that the cursor was put back too, not just the cells emptied.
    ASSERT_EQ(rack->FindFreeCell(&bay, &level), 1);
    EXPECT_EQ(bay * 10 + level, 11);
}

TEST_F(RackTest, MissingProductsAndVirtualStockPerCell) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    EXPECT_EQ(rack->HasMissingProductTable(), 0);
    stock->SetMissingProduct(1);
    rack->BuildCells();  // the table follows the stock that owns the rack
    ASSERT_EQ(rack->HasMissingProductTable(), 1);
    EXPECT_EQ(rack->HasVirtualStockTable(), 0);
    CGLJobManager* workers = LinkManager("JobRequestConnect6");
    ASSERT_EQ(rack->SetMissingProductQuantity(2, 1, "A", 7), 1);
    EXPECT_EQ(rack->SetMissingProductQuantity(9, 1, "A", 7), 0);
    // The change is signed: 7 - 4 leaves 3 missing. What was consumed also goes to the linked
    // manager as a job request, here for 4 pieces.
    ASSERT_EQ(rack->AddMissingProductQuantity(2, 1, "A", -4, 0), 1);
    int missing = 0;
    ASSERT_EQ(rack->GetMissingProductQuantity(2, 1, "A", &missing), 1);
    EXPECT_EQ(missing, 3);
    ASSERT_EQ(workers->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(workers->m_listJobRequests.GetTail())->m_nQuantity, 4);
    rack->SetMissingProductQuantity(2, 1, "A", 7);
    // Consumption stops at what is missing: 7 of the 9 are booked, so the request is for 7. The
    // entry is then gone and the getter answers 0, so missing must not be read after it.
    rack->AddMissingProductQuantity(2, 1, "A", -9, 0);
    EXPECT_EQ(rack->GetMissingProductQuantity(2, 1, "A", &missing), 0);
    ASSERT_EQ(workers->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(static_cast<CJobInfo*>(workers->m_listJobRequests.GetTail())->m_nQuantity, 7);
    rack->AddMissingProductQuantity(2, 1, "B", -2, 0);  // nothing missing: nothing consumed
    EXPECT_EQ(workers->m_listJobRequests.GetCount(), 2);

    // A store is booked against what the cell misses.
    rack->SetMissingProductQuantity(3, 1, "A", 5);
    int merged = 0;
    ASSERT_EQ(rack->StoreLoad(NewBara("P", {{"A", 2}}), 3, 1, &merged), 1);
    ASSERT_EQ(rack->GetMissingProductQuantity(3, 1, "A", &missing), 1);
    EXPECT_EQ(missing, 3);

    rack->ResizeVirtualStockTable();
    ASSERT_EQ(rack->SetVirtualStock(2, 1, "A", 1, 2, 3, 4), 1);
    ASSERT_EQ(rack->SetVirtualStock(2, 1, "", 5, 6, 7, 8), 1);
    int v[4] = {};
    ASSERT_EQ(rack->GetVirtualStock(2, 1, "A", &v[0], &v[1], &v[2], &v[3]), 1);
    // The four figures are packed as decimal digits, so one comparison checks their values and
    // their order.
    EXPECT_EQ(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], 5678);
    EXPECT_EQ(rack->GetVirtualStock(2, 1, "B", &v[0], &v[1], &v[2], &v[3]), 0);
    rack->ClearVirtualStockTable();
    EXPECT_EQ(rack->GetVirtualStock(2, 1, "", &v[0], &v[1], &v[2], &v[3]), 0);
}

TEST_F(RackTest, LocationMasterLinesAndLocationTexts) {
    fw::ManualClock clock(COleDateTime(2026, 3, 4, 5, 6, 7));
    fw::ScopedClock useClock(clock);
    CGLRack* rack = AddRack("R1", 1, 3, 2, 2);
    stock->SetWorkingArea("ST");
    CGLJobManager* jm = LinkManager("ControlConnect8");
    jm->SetDeviceNameEx("JM1", FALSE);
    CStringList lines;
    // The last argument selects the long form; 0 gives location and manager alone. Within a bay
    // the levels run first, 03-01 then 03-02, unlike CellIndex, where the bays run first.
    rack->WriteLocationMaster("MGR", "ST", lines, 1);
    ASSERT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(lines.GetHead(), CString("未定義モデルコード,ST-01-03-01,MGR,JM1,00,1,0,0,0,1,05:06:07 2026/03/04,"
                                       "05:06:07 2026/03/04\n"));
    EXPECT_NE(lines.GetAt(lines.FindIndex(1)).Find(",ST-01-03-02,"), -1);
    // Without a job manager the column stays empty; the use bits follow the stock's setting.
    stock->RemoveControlLinks1("ControlConnect8");
    rack->SetLocationMasterValue1(3);
    // This value is a bit mask spread over five columns of 0 or 1: 2 | 8 has two bits set and
    // prints as 0,1,0,1,0.
    rack->SetLocationMasterValue2(2 | 8);
    lines.RemoveAll();
    rack->WriteLocationMaster("MGR", "ST", lines, 1);
    EXPECT_EQ(lines.GetHead(), CString("未定義モデルコード,ST-01-03-01,MGR,,03,0,1,0,1,0,05:06:07 2026/03/04,"
                                       "05:06:07 2026/03/04\n"));
    lines.RemoveAll();
    rack->WriteLocationMaster("MGR", "ST", lines, 0);
    ASSERT_EQ(lines.GetCount(), 4);
    EXPECT_EQ(lines.GetAt(lines.FindIndex(1)), CString("ST-01-03-02, MGR\n"));

    auto* pallet = Store<CGLPalletOfBara>(rack, 3, 2, "CODE");
    // The rack's limit of 4 holds until the pallet in the cell has a capacity of its own. The
    // location text is read with or without the area and without leading zeros; a text that is no
    // location falls back to the rack's limit.
    rack->SetCellAccessLimit(4);
    EXPECT_EQ(rack->GetAccessCapacity("ST-1-3-2", nullptr), 4);
    pallet->SetCapacity(2);
    EXPECT_EQ(rack->GetAccessCapacity("ST-1-3-2", nullptr), 2);
    EXPECT_EQ(rack->GetAccessCapacity("1-3-2", nullptr), 2);
    EXPECT_EQ(rack->GetAccessCapacity("abc", nullptr), 4);

    CString location;
    ASSERT_TRUE(rack->FindLocationCode("CODE", location));
    EXPECT_EQ(location, CString("01-03-02"));
    EXPECT_FALSE(rack->FindLocationCode("NONE", location));
    pallet->SetGroupText("G");
    CStringList found;
    // The returned 4 is not the number of locations: the list receives just one.
    EXPECT_EQ(rack->ListProductLocations(0, "G", found), 4);
    ASSERT_EQ(found.GetCount(), 1);
    EXPECT_EQ(found.GetHead(), CString("01-03-02"));
}

TEST_F(RackTest, ArrangedStoresLayTheCellsLoadsSideBySide) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    rack->SetCellLength(1.2f);  // cells 1.2 along the rack
    rack->SetCellWidth(1.0f);   // and 1.0 deep
    rack->SetCellHeight(1.5f);
    rack->ApplyProperties();
    rack->SetWidth(3.0f);  // the outline does not size the cells
    auto box = [&] {
        auto* load = NewLoad<CGLBox>("", 0.5f);
        load->SetLength(0.4f);
        load->SetWidth(0.3f);
        return load;
    };
    CGLBox* first = box();
    first->SetPosition(2.0f, 2.0f, 2.0f);
    ASSERT_EQ(rack->StoreLoadArranged(first, 2, 1), 1);
    EXPECT_FLOAT_EQ(first->GetX(), 0.0f);
    CGLBox* second = box();
    // The second store moves the first load as well, since the row is laid out again. The cell's
    // near edge is at -0.5, so the first centre is -0.5 + 0.01 + 0.2 = -0.29 and the next lies 0.4
    // + 0.01 further on, at 0.12. With the outline's width of 3.0 the row would start at -1.29.
    ASSERT_EQ(rack->StoreLoadArranged(second, 2, 1), 1);
    // From the near corner with 0.01 margins and gaps, along the cell's depth.
    EXPECT_NEAR(first->GetX(), -0.29f, 1e-5);
    EXPECT_NEAR(second->GetX(), 0.12f, 1e-5);
    EXPECT_NEAR(second->GetZ(), first->GetZ(), 1e-5);
    EXPECT_EQ(rack->GetCellList(2, 1)->GetCount(), 2);
    EXPECT_EQ(rack->GetStoredLoads().GetCount(), 2);
    EXPECT_EQ(rack->StoreLoadArranged(box(), 9, 1), 0);
    rack->SetPower(0);
    EXPECT_EQ(rack->StoreLoadArranged(box(), 3, 1), 0);
}

TEST_F(RackTest, LoadsGoingToADestinationAreListedByLocationOnce) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    struct Load {
        int bay;
        const char *destination, *route;
        int pieces;
    } loads[] = {{1, "D", "R", 2}, {1, "D", "R", 3}, {2, "D", "X", 4}, {3, "E", "R", 5}, {4, "D", "R", 0}};
    for (const Load& l : loads) {
        CGLPalletOfBara* pallet = l.pieces ? NewBara("", {{"A", l.pieces}}) : NewLoad<CGLPalletOfBara>();
        pallet->SetDestination(l.destination);
        pallet->SetRouteText(l.route);
        PlaceInCell(rack, l.bay, 1, pallet);
    }
    CStringList out;
    // The return value counts pieces, the list holds locations. Both pallets in bay 1 match, 2 + 3
    // = 5, and their shared cell is listed once. Bay 2 fails on the route, bay 3 on the
    // destination, and the pallet in bay 4 carries nothing.
    EXPECT_EQ(rack->GetConnectedElementNames("ST", "A", "D", "R", out), 5);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), CString("ST-01-01-01"));
    out.RemoveAll();
    EXPECT_EQ(rack->GetConnectedElementNames("ST", "A", "", "R", out), 10);  // any destination
    EXPECT_EQ(out.GetCount(), 2);
}

TEST_F(RackTest, ProductQueriesAndRemovingEmptyPallets) {
    CGLRack* rack = AddRack("R1", 1, 1, 4, 2);
    PlaceInCell(rack, 1, 1, NewBara("P1", {{"A", 3}, {"B", 2}}));
    PlaceInCell(rack, 1, 1, NewBara("P2", {{"A", 4}}));
    int count = -1;
    // The count is a total over the cell's loads, 3 from P1 and 4 from P2. For a product that is
    // not there it is written as 0, not left at its earlier value.
    rack->FindProductInCell(1, 1, "A", &count);
    EXPECT_EQ(count, 7);
    rack->FindProductInCell(1, 1, "C", &count);
    EXPECT_EQ(count, 0);
    // No product is named, so everything in the cell counts: 3 + 2 + 4 = 9, and the bound is
    // inclusive.
    EXPECT_EQ(rack->HasEnoughProduct(1, 1, 9, &count), 1);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(rack->HasEnoughProduct(1, 1, 10, &count), 0);
    EXPECT_EQ(rack->HasEnoughProduct(2, 1, 0, &count), 1);  // an empty cell has enough of nothing
    EXPECT_EQ(rack->HasEnoughProduct(2, 1, 1, &count), 0);
    EXPECT_EQ(rack->GetCellProductQuantity(1, 1, "B", "bara", "", &count), 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rack->GetCellProductQuantity(2, 1, "B", "bara", "", &count), 0);

    CObList empty{10};
    // Bay 0 and level 0 stand for the whole rack. Both pallets carry cartons, so none is
    // collected.
    rack->CollectEmptyLoadsByBarcode(0, 0, "", empty);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(rack->IsCellLoadRemovable(1, 1), 0);
    EXPECT_EQ(rack->RemoveLoadFromCell(1, 1, ""), 0);
    auto* pallet = Store<CGLPallet>(rack, 2, 1, "E");
    rack->CollectEmptyLoadsByBarcode(0, 0, "E", empty);
    ASSERT_EQ(empty.GetCount(), 1);
    rack->SetCellFlag(CGLRack::kCellReserved, 2, 1);
    EXPECT_EQ(rack->IsCellLoadRemovable(2, 1), 1);
    // Removing differs from taking: TakeLoad clears the cell's flags, while the reservation stays
    // here. The pallet also remains in the document until the test deletes it.
    EXPECT_EQ(rack->RemoveLoadFromCell(2, 1, ""), 1);
    EXPECT_FALSE(rack->GetStoredLoads().Find(pallet));
    EXPECT_EQ(rack->GetCellFlags(2, 1), CGLRack::kCellReserved);  // no flag is cleared
    EXPECT_TRUE(rack->GetCellList(2, 1)->IsEmpty());
    doc.RemoveElement(pallet, 1);

    // Deleting a stored load takes it out of its cell and the rack's loads.
    auto* gone = Store<CGLPallet>(rack, 3, 1);
    doc.RemoveElement(gone, 1);
    // On this path the cell's list becomes null, whereas removing through the rack left an empty
    // list. Code that reads a cell has to handle both. The two loads left are P1 and P2.
    EXPECT_EQ(rack->GetCellList(3, 1), nullptr);
    EXPECT_EQ(rack->GetStoredLoads().GetCount(), 2);
}
