// The product stock of the pallet of loose goods: packs taken out, cartons merged in order,
// counting, transfers, colour by product, and the folding containers on the deck.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/stations/GLPalletizingStation.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// A folding container whose outer pack is complete when it says so.
class FoldingContainer : public CGLPalletOfBara {
public:
    bool IsFoldingContainer() override { return true; }
    // The answer comes from a plain field, so a test decides when a container counts as ready
    // instead of filling it. FindLastReadyOricon depends on it: with the first and fourth of five
    // containers marked, it finds the fourth.
    bool IsOuterPackComplete() override { return m_bReady; }
    int IsInUse() override { return m_bInUse; }
    bool m_bReady = false;
    int m_bInUse = 0;
};

// Each test gets its own document with one empty pallet in it. Members are destroyed in reverse
// order, so the document goes first, while the UI host it may report to still stands. The fixture
// does not delete the pallet itself.
class StockTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    CGLPalletOfBara* pallet = nullptr;

    void SetUp() override {
        pallet = new CGLPalletOfBara(0, 0, 0, "PALLET_OF_BARA_00003", 3, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
    }
    // A carton of the document: pieces per inner d, inners per outer b.
    CGLBoxOfCarton* NewCarton(const char* code, const char* ticket, int quantity, int d = 6, int b = 3) {
        // The quantity counts single pieces, not packs. The outer size is derived as d * b, so the
        // defaults give 6 * 3 = 18 pieces per outer; a zero in either one makes the outer size
        // zero as well.
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetTicketNumber(ticket);
        carton->SetQuantity(quantity);
        carton->SetInnerPieces(d);
        carton->SetInnersPerOuter(b);
        carton->SetOuterPieces(d * b);
        return carton;
    }
    CGLBoxOfCarton* Stock(int i) {
        // An index past the end yields null, so a caller that goes on to read the carton must know
        // that the stock has one there.
        POSITION pos = pallet->GetStockList().FindIndex(i);
        return pos ? static_cast<CGLBoxOfCarton*>(pallet->GetStockList().GetAt(pos)) : nullptr;
    }
    // Lists the loads from head to tail as unit and piece count, for example "OUTER 18". The cast
    // is unchecked, so the list may hold cartons only.
    std::vector<std::string> Units(CObList& list) {
        std::vector<std::string> out;
        for (CObject* o : list) {
            auto* c = static_cast<CGLBoxOfCarton*>(o);
            out.push_back(c->GetPackUnitText().str() + " " + std::to_string(c->GetItemCount()));
        }
        return out;
    }
};

} // namespace

TEST_F(StockTest, PacksAreTakenOuterInnerAndLoose) {
    pallet->AcceptLoad(NewCarton("P1", "", 70));
    CGLBoxOfCarton* stock = Stock(0);
    int taken = 0;
    // A request for an outer yields one pack at most: 70 are asked for, 18 come back, and 70 - 18
    // = 52 stay in stock.
    auto* outer = static_cast<CGLBoxOfCarton*>(pallet->GetProductQuantity("P1", "outer", 70, taken));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(taken, 18);
    EXPECT_EQ(outer->GetItemCount(), 18);
    EXPECT_EQ(outer->GetPackUnitText(), "OUTER");
    EXPECT_EQ(outer->GetName().Left(14), "BOX_OF_CARTON_");
    EXPECT_EQ(outer->GetLoadText(), "P1");
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_TRUE(doc.IsInModel(outer));
    EXPECT_EQ(stock->GetItemCount(), 52);

    // A pack size is an upper bound, not a fixed amount. Five is below the inner size of 6 and is
    // given as asked, while nine is cut to 6. Both spellings of the unit work, so case does not
    // matter.
    const struct { const char* unit; int count, expected; } cases[] = {{"inner", 5, 5}, {"INNER", 9, 6}};
    for (const auto& c : cases) {
        EXPECT_NE(pallet->GetProductQuantity("P1", c.unit, c.count, taken), nullptr);
        EXPECT_EQ(taken, c.expected) << c.unit << c.count;
    }
    EXPECT_EQ(stock->GetItemCount(), 41);
    // A quantity of -1 asks for everything left, here 52 - 5 - 6 = 41. The emptied stock carton is
    // dropped by this call, so the pointer taken from Stock(0) must not be read afterwards.
    auto* all = static_cast<CGLBoxOfCarton*>(pallet->GetProductQuantity("P1", "bara", -1, taken));
    EXPECT_EQ(taken, 41);
    EXPECT_EQ(all->GetPackUnitText(), "BARA");
    EXPECT_TRUE(pallet->GetStockList().IsEmpty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(StockTest, APieceTakenWithoutAUnitIsALoosePiece) {
    CGLBoxOfCarton* outerCase = NewCarton("P1", "", 36);
    // The arguments are length, width and height, in that order, as the checks on the taken piece
    // show. The outer size differs in each dimension, so a piece that kept the size of its case
    // would be noticed.
    outerCase->SetBaraSize(0.1f, 0.05f, 0.02f);
    outerCase->SetOuterSize(0.6f, 0.4f, 0.3f);
    outerCase->SetPackUnitText("OUTER");
    pallet->AcceptLoad(outerCase);
    // The stock has to be labelled OUTER before the piece is taken; otherwise the BARA label found
    // later would not show that an empty unit means loose pieces.
    ASSERT_EQ(Stock(0)->GetPackUnitText(), "OUTER");
    int taken = 0;
    auto* piece = static_cast<CGLBoxOfCarton*>(pallet->GetProductQuantity("P1", "", 1, taken));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(piece->GetPackUnitText(), "BARA");
    EXPECT_FLOAT_EQ(piece->GetLength(), 0.1f);
    EXPECT_FLOAT_EQ(piece->GetHeight(), 0.02f);
    EXPECT_FLOAT_EQ(piece->GetWidth(), 0.05f);
    EXPECT_EQ(piece->CountChildren(0), 1);
    EXPECT_EQ(Stock(0)->GetItemCount(), 35);
}

TEST_F(StockTest, AllOfTheStockIsTakenInOneCartonAndItLeavesTheDocument) {
    pallet->AcceptLoad(NewCarton("P1", "", 70));
    const CString stock = Stock(0)->GetName();  // the deleted carton's block may hold another by then
    int taken = 0;
    EXPECT_NE(pallet->GetProductQuantity("P1", "bara", -1, taken), nullptr);
    EXPECT_EQ(taken, 70);
    EXPECT_TRUE(pallet->GetStockList().IsEmpty());
    EXPECT_EQ(doc.FindElementByName(stock), nullptr);
}

TEST_F(StockTest, AnUnknownProductStopsTheRunAnEmptyCodeOnAnEmptyStockIsSilent) {
    int taken = 7;
    // With nothing in stock, an empty code returns null without a message, unlike the unknown code
    // below, which is reported.
    EXPECT_EQ(pallet->GetProductQuantity("", "", 1, taken), nullptr);
    EXPECT_EQ(pallet->TakeLastLoad(), nullptr);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    pallet->AcceptLoad(NewCarton("P1", "", 70));
    // The run has to be on first, or the final check that it is off would hold without the pallet
    // having stopped it.
    doc.SetRunning(TRUE);
    EXPECT_EQ(pallet->GetProductQuantity("X9", "bara", 1, taken), nullptr);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "DEBUG:指定された商品(X9)はこのパレット(PALLET_OF_BARA_00003)には乗っていません");
    EXPECT_FALSE(doc.IsRunning());
}

TEST_F(StockTest, LongCodesMatchOnTheirProductPart) {
    // The three codes used here share their first 32 characters and differ only after them, yet
    // all reach the same carton: 10 pieces minus 4 leaves 6.
    const std::string product(32, 'Q');
    pallet->AcceptLoad(NewCarton((product + "TAIL1").c_str(), "", 10));
    int taken = 0;
    EXPECT_NE(pallet->GetProductQuantity((product + "OTHER").c_str(), "bara", 4, taken), nullptr);
    EXPECT_EQ(taken, 4);
    int total = 0;
    pallet->CountProduct((product + "X").c_str(), total);
    EXPECT_EQ(total, 6);
}

TEST_F(StockTest, BreakToPacksPutsOutersInnersAndLooseAtTheHeadOfTheDeck) {
    pallet->AcceptLoad(NewCarton("P1", "", 86));
    int cartons = 0, outers = 0, inners = 0, bara = 0, taken = 0;
    // Fifty pieces are split from the largest pack down: 2 outers make 36, 2 inners of the
    // remaining 14 make 12, and 2 are loose. That is 2 + 2 + 1 = 5 cartons, as the loose pieces
    // share one. Each is put at the head, so the list reads in reverse.
    ASSERT_TRUE(pallet->BreakToPacks("P1", 50, cartons, outers, inners, bara, taken));
    EXPECT_EQ(cartons, 5);
    EXPECT_EQ(outers, 2);
    EXPECT_EQ(inners, 2);
    EXPECT_EQ(bara, 2);
    EXPECT_EQ(taken, 50);
    EXPECT_EQ(Units(pallet->GetPlacedList()),
              (std::vector<std::string>{"BARA 2", "INNER 6", "INNER 6", "OUTER 18", "OUTER 18"}));
    EXPECT_EQ(static_cast<CGLElement*>(pallet->GetPlacedList().GetHead())->GetBarcode(), "dummy");
    EXPECT_EQ(Stock(0)->GetItemCount(), 36);

    // The 36 pieces left are exactly 2 outers, yet 3 cartons are reported: the loose carton is
    // made even with 0 pieces in it. The counts are set anew by each call and not added to the
    // previous 5.
    ASSERT_TRUE(pallet->BreakToPacks("P1", 36, cartons, outers, inners, bara, taken));
    EXPECT_EQ(cartons, 3);
    EXPECT_EQ(Units(pallet->GetPlacedList()).front(), "BARA 0");
    EXPECT_TRUE(pallet->GetStockList().IsEmpty());
}

TEST_F(StockTest, BreakToPacksWithoutPackSizesChangesNothing) {
    for (auto [d, b] : {std::pair{0, 3}, std::pair{6, 0}}) {
        // Without the reset, the second round's 20 pieces would meet the first round's carton of
        // the same product and ticket, and the stock check of 20 would fail.
        pallet->Reset();
        pallet->AcceptLoad(NewCarton("P1", "", 20, d, b));
        // The -5 is a value no count can have, so finding it again proves that a refused call left
        // its output arguments alone.
        int cartons = -5, outers = 0, inners = 0, bara = 0, taken = -5;
        EXPECT_FALSE(pallet->BreakToPacks("P1", 10, cartons, outers, inners, bara, taken));
        EXPECT_EQ(cartons, -5);
        EXPECT_EQ(taken, -5);
        EXPECT_TRUE(pallet->GetPlacedList().IsEmpty());
        EXPECT_EQ(Stock(0)->GetItemCount(), 20);
    }
    int cartons = 0, outers = 0, inners = 0, bara = 0, taken = 0;
    EXPECT_FALSE(pallet->BreakToPacks("NONE", 10, cartons, outers, inners, bara, taken));
}

TEST_F(StockTest, CartonsMergeByProductAndTicketAndTheStockIsSortedByCode) {
    pallet->AcceptLoad(NewCarton("P3", "T1", 1));
    pallet->AcceptLoad(NewCarton("P1", "T1", 2));
    CGLBoxOfCarton* second = NewCarton("P1", "T1", 3);
    // The sequence id passes from the offered carton to the pallet, even though this carton's
    // pieces are merged into the P1/T1 carton already there.
    second->SetSequenceId("BATCH-9");
    pallet->AcceptLoad(second);
    EXPECT_EQ(pallet->GetSequenceId(), "BATCH-9");
    pallet->AcceptLoad(NewCarton("P1", "T2", 4));
    pallet->AcceptLoad(NewCarton("P2", "T1", 5));
    std::vector<std::string> stock;
    for (CObject* o : pallet->GetStockList()) {
        auto* c = static_cast<CGLBoxOfCarton*>(o);
        stock.push_back(c->GetLoadText().str() + "/" + c->GetCartonText().str() + "=" + std::to_string(c->GetItemCount()));
    }
    EXPECT_EQ(stock, (std::vector<std::string>{"P1/T1=5", "P1/T2=4", "P2/T1=5", "P3/T1=1"}));
    EXPECT_EQ(pallet->GetLoadCount(), 15);
    // An empty ticket matches any ticket, so the cartons of T1 and T2 are summed: 5 + 4 = 9.
    EXPECT_EQ(pallet->SumChildProducts("P1", ""), 9);
    EXPECT_EQ(pallet->SumChildProducts("P1", "T2"), 4);
    EXPECT_TRUE(pallet->HasProductWithTicket("P1", "T2", 4));
    EXPECT_FALSE(pallet->HasProductWithTicket("P1", "T2", 5));
}

TEST_F(StockTest, CountChildProductsTakesAcrossCartonsAndDropsTheEmptiedOne) {
    pallet->AcceptLoad(NewCarton("P1", "T1", 6));
    pallet->AcceptLoad(NewCarton("P1", "T2", 20));
    const CString first = Stock(0)->GetName();
    // Despite its name the method takes pieces out, and it answers how many are missing. Ten use
    // up the 6 of T1 and 4 of T2, leaving 16; a later request for 20 is therefore 4 short.
    EXPECT_EQ(pallet->CountChildProducts("P1", "", 10), 0);
    ASSERT_EQ(pallet->GetStockList().GetCount(), 1);
    EXPECT_EQ(Stock(0)->GetItemCount(), 16);
    EXPECT_EQ(doc.FindElementByName(first), nullptr);
    EXPECT_EQ(pallet->CountChildProducts("P1", "", 20), 4);  // four short
}

TEST_F(StockTest, TransferToCartonAddsTakesAndNeverGoesBelowEmpty) {
    CGLBoxOfCarton* stock = NewCarton("P1", "T1", 5);
    pallet->AcceptLoad(stock);
    CGLBoxOfCarton* described = NewCarton("P1", "T1", 9);
    // The sign gives the direction: a negative quantity takes, a positive one adds, and zero
    // stands for the described carton's own 9. Taking 9 from 4 stops at 0. An emptied carton stays
    // in the list here, whereas GetProductQuantity drops it.
    const struct { int quantity, expected; } steps[] = {{-3, 2}, {-2, 0}, {4, 4}, {-9, 0}, {0, 9}};
    for (const auto& s : steps) {
        pallet->TransferToCarton(described, s.quantity);
        EXPECT_EQ(stock->GetItemCount(), s.expected) << s.quantity;
        EXPECT_EQ(pallet->GetStockList().GetCount(), 1);
    }
    CGLBoxOfCarton* other = NewCarton("P2", "", 3);
    pallet->TransferToCarton(other, -1);  // nothing of P2 to take from
    EXPECT_EQ(pallet->GetStockList().GetCount(), 1);
    pallet->TransferToCarton(other, 0);
    ASSERT_EQ(pallet->GetStockList().GetCount(), 2);
    EXPECT_EQ(Stock(1)->GetItemCount(), 3);
    // The passed carton only describes the goods; the pallet keeps a carton of its own for them.
    EXPECT_NE(Stock(1), other);
}

TEST_F(StockTest, AnUnlimitedCartonCountsAsUnlimitedEverywhere) {
    // As a stock count, -1 means unlimited and must not enter a sum as a number. As a requested
    // quantity, the same -1 means everything there is.
    CGLBoxOfCarton* stock = NewCarton("AB", "", -1);
    pallet->AcceptLoad(stock);
    EXPECT_EQ(pallet->SumChildProducts("AB", ""), -1);
    int total = 0;
    pallet->CountProduct("AB", total);
    EXPECT_EQ(total, -1);
    // The load count has no -1 of its own, so unlimited stock appears as the largest int; adding
    // to that value would overflow.
    EXPECT_EQ(pallet->GetLoadCount(), INT_MAX);
    pallet->TransferToCarton(stock, -3);
    EXPECT_EQ(stock->GetItemCount(), -1);
    int taken = 0;
    EXPECT_NE(pallet->GetProductQuantity("AB", "bara", 5, taken), nullptr);
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(stock->GetItemCount(), -1);
    // Colour by product and the display count of an unlimited stock.
    EXPECT_NEAR(pallet->GetColor3Red(), 0.55f, 1e-6);
    EXPECT_NEAR(pallet->GetColor3Green(), 0.62f, 1e-6);
    EXPECT_NEAR(pallet->GetColor3Blue(), 0.2f, 1e-6);
    EXPECT_EQ(pallet->GetStockDisplayCount(), 131);
}

TEST_F(StockTest, TheLimitByPieceAndACompletingCartonMarkTheRackCell) {
    CGLRack rack;
    rack.SetBayCount(6);
    rack.SetLevelCount(3);
    rack.BuildCells();
    pallet->SetParent(&rack);
    pallet->SetLimit(10);
    CGLBoxOfCarton* first = NewCarton("P1", "", 6);
    first->SetBankBayLevel(1, 4, 2);
    pallet->AcceptLoad(first);
    EXPECT_EQ(rack.GetCellFlags(4, 2), 0);
    EXPECT_FALSE(pallet->IsOverLimit());
    CGLBoxOfCarton* second = NewCarton("P2", "", 4);
    second->SetBankBayLevel(1, 5, 3);
    // The limit counts pieces over all products: 6 + 4 reaches 10. The mark goes to bay 5, level
    // 3, the cell named by the carton that completes the load, and not to the first carton's cell.
    pallet->AcceptLoad(second);
    EXPECT_EQ(rack.GetCellFlags(5, 3), 4);
    EXPECT_EQ(pallet->GetStateFlags() & 1, 1);

    pallet->SetLimit(0);
    EXPECT_TRUE(pallet->IsOverLimit());  // the completion flag decides
    int taken = 0;
    // Taking a single piece clears the completion flag, so with a limit of 0 the pallet no longer
    // counts as full.
    pallet->GetProductQuantity("P2", "bara", 1, taken);
    EXPECT_FALSE(pallet->IsOverLimit());

    CGLPalletizingStation station;
    pallet->SetParent(&station);
    CGLBoxOfCarton* picked = NewCarton("P3", "", 1);
    // The pick state completes the load without any limit. It is used up on acceptance: the
    // carton's state returns to 0 and the pallet's flag bit is set.
    picked->SetPickState(1);
    pallet->AcceptLoad(picked);
    EXPECT_EQ(picked->GetPickState(), 0);
    EXPECT_EQ(pallet->GetStateFlags() & 1, 1);
    // The rack and the station are locals that end with this test, while the pallet lives on in
    // the document, so it must let go of its parent first.
    pallet->SetParent(nullptr);
}

TEST_F(StockTest, TheProductTotalCountsEachCartonsPiecesOnce) {
    auto* record = new CProductMaster;
    record->SetUnitVolume(0, 0.01f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", record));
    pallet->AcceptLoad(NewCarton("P1", "T1", 3));
    pallet->AcceptLoad(NewCarton("P1", "T2", 3));
    // Both cartons hold P1, so the total is (3 + 3) * 0.01 = 0.06. Adding the product's whole 6
    // pieces once per carton would give 0.12.
    EXPECT_NEAR(pallet->GetChildProductTotal(), 0.06, 1e-6);

    CMapStringToPtr keys, names;
    pallet->ForEachChildList(&keys, &names, 0);
    EXPECT_EQ(keys.GetCount(), 2);
    EXPECT_EQ(names.GetCount(), 1);
    void* v = nullptr;
    EXPECT_TRUE(keys.Lookup("P1:T2", v));
    CMapStringToPtr byProduct;
    // Mode 1 uses the product alone as key, so both tickets fall together; mode 0 above joins
    // product and ticket with a colon. The name map may be null.
    pallet->ForEachChildList(&byProduct, nullptr, 1);
    EXPECT_EQ(byProduct.GetCount(), 1);
    EXPECT_TRUE(byProduct.Lookup("P1", v));
}

TEST_F(StockTest, TakeProductMakesTheMastersCartonAndCountsItOut) {
    auto* record = new CProductMaster;
    record->SetUnitDimensions(2, 0.4f, 0.3f, 0.2f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", record));
    pallet->AcceptLoad(NewCarton("P1", "T1", 5));
    int taken = 0;
    // Unit 2 selects both the OUTER label and the size stored under index 2 of the product record.
    // Eight are asked for, but the 5 in stock are all that can be given.
    auto* carton = static_cast<CGLBoxOfCarton*>(pallet->TakeProduct("P1", "T1", 2, 8, taken));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(taken, 5);
    EXPECT_EQ(carton->GetItemCount(), 5);
    EXPECT_EQ(carton->GetPackUnitText(), "OUTER");
    EXPECT_FLOAT_EQ(carton->GetLength(), 0.4f);
    EXPECT_EQ(carton->GetCartonText(), "T1");
    EXPECT_EQ(carton->GetBarcode(), "UnKnown");
    EXPECT_TRUE(pallet->GetStockList().IsEmpty());
    EXPECT_EQ(pallet->TakeProduct("P1", "T1", 2, 8, taken), nullptr);
    EXPECT_EQ(taken, 0);
}

// ---- Folding containers on the deck ----------------------------------------------------------------

namespace {

class ContainerTest : public StockTest {
protected:
    // Containers holding the counts of P1, placed on the deck in order.
    std::vector<FoldingContainer*> Place(std::initializer_list<int> counts) {
        std::vector<FoldingContainer*> out;
        for (int n : counts) {
            auto* c = new FoldingContainer;
            c->SetDimensions(0.3f, 0.2f, 0.2f);
            c->SetDocument(&doc);
            doc.AddElement(c, TRUE);
            // A count of 0 still places a container, but an empty one, so tests can check that it
            // is passed over.
            if (n > 0) c->AcceptLoad(NewCarton("P1", "", n));
            EXPECT_EQ(pallet->AcceptLoad(c), 1);
            out.push_back(c);
        }
        return out;
    }
};

} // namespace

TEST_F(ContainerTest, TheLeastFilledReadyAndLastContainersAreFound) {
    auto c = Place({7, 3, 0, 3, 9});
    EXPECT_EQ(pallet->SumProductInOricons("P1"), 22);
    EXPECT_EQ(pallet->CountOriconsWithProduct("P1"), 4);
    int n = 0;
    // The smallest count above zero wins: the empty container is ignored, and of the two that hold
    // 3 the earlier one is found.
    POSITION least = pallet->FindOriconWithLeastProduct("P1", n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pallet->GetPlacedList().GetAt(least), c[1]);
    c[0]->m_bReady = c[3]->m_bReady = true;
    POSITION last = pallet->FindLastReadyOricon("P1", n);
    EXPECT_EQ(pallet->GetPlacedList().GetAt(last), c[3]);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(pallet->CountChildLoads("P1"), 2);

    CObList out;
    int number = 0, pieces = 0;
    pallet->TakeOriconsWithProduct(&out, "P1", 1, number, pieces);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(pieces, 7);
    EXPECT_EQ(out.GetHead(), c[0]);
    // One of the five containers has left the deck; the empty one is still counted.
    EXPECT_EQ(pallet->CountNonCartonLoads(), 4);
}

TEST_F(ContainerTest, PickingTakesTheLeastFilledContainersFirst) {
    auto c = Place({7, 3, 5});
    c[1]->m_bInUse = 0;
    CObList emptied;
    CGLElement* last = nullptr;
    int sum = 0, leftover = 0, remainder = 0, lastCount = 0;
    pallet->PickFromOricons(&emptied, last, "P1", 10, sum, leftover, remainder, lastCount);
    // 3 (emptied), then 5 (emptied), then 2 of the 7.
    EXPECT_EQ(emptied.GetCount(), 2);
    EXPECT_EQ(emptied.GetHead(), c[1]);
    EXPECT_EQ(last, c[0]);
    EXPECT_EQ(lastCount, 2);
    EXPECT_EQ(leftover, 5);
    // The sum is what the visited containers held, 3 + 5 + 7 = 15, and not the 10 picked. The
    // remainder is the part of the request left uncovered, here none.
    EXPECT_EQ(sum, 15);
    EXPECT_EQ(remainder, 0);
}

TEST_F(ContainerTest, GatheringFromContainersStopsAtTheCount) {
    Place({4, 3});
    int gathered = 0;
    // Pieces from several containers end up in one carton: 6 of the 7 are collected and 1 stays
    // behind.
    auto* part = static_cast<CGLBoxOfCarton*>(pallet->TakeProductFromSubPallets("P1", "bara", 6, gathered));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(gathered, 6);
    EXPECT_EQ(part->GetItemCount(), 6);
    EXPECT_EQ(pallet->SumProductInOricons("P1"), 1);
}

TEST_F(ContainerTest, GatheringFromContainersShortOfTheCountAnswersWhatWasGathered) {
    Place({4, 3});
    int total = 0;
    // A shortage is no failure: the carton is still returned, and the caller has to compare the
    // total, 7, with the 10 it asked for.
    auto* carton = static_cast<CGLBoxOfCarton*>(pallet->TakeProductFromSubPallets("P1", "bara", 10, total));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(total, 7);
    EXPECT_EQ(carton->GetItemCount(), 7);
    EXPECT_EQ(pallet->SumProductInOricons("P1"), 0);
}
