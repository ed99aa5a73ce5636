// The customer's storage block: its defaults and repairs, where each stock form puts a pallet,
// pallets handed out and taken back, the empty-pallet sweep, its record, its route obstacle and
// its sheet.
#include <cmath>
#include <memory>
#include <vector>

#include "PradolDocFixture.h"
#include "common/FileBytes.h"
#include "common/ParamTestDevice.h"
#include "common/TopDownGlView.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "worker/motion/RoutePlanner.h"

namespace {

// Banks, bays and levels count from 1. A 0 leaves that coordinate to the stock when a pallet asks
// for a cell, and as the bank of an expected result it marks a refusal.
struct Cell {
    int bank, bay, level;
    bool operator==(const Cell& o) const { return bank == o.bank && bay == o.bay && level == o.level; }
};
// Lets gtest print a cell as (2,3,1) when a comparison fails, instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "(" << c.bank << "," << c.bay << "," << c.level << ")";
}
Cell Where(CGLElement* e) { return {e->GetBank(), e->GetBay(), e->GetLevel()}; }

class PradolStockTest : public PradolDocFixture {
protected:
    CPradolStock* NewStock(const char* name = "PRADOL_STOCK_1", float x = 0.0f, float z = 0.0f) {
        return Add(new CPradolStock(x, 0.0f, z, name, 0, &m_doc, nullptr), name);
    }
    // A customer pallet of the product for the destination, at the location it asks for.
    CPradolPallet* NewPallet(const char* code, const char* destination = "", Cell at = {0, 0, 0}) {
        // The counter gives each pallet its own name within a test, which the document's lookup by
        // name relies on. It starts from 0 in each test, since gtest builds a new fixture object
        // per test.
        const std::string name = "PALLET2_" + std::to_string(++m_pallets);
        auto* pallet = Add(new CPradolPallet(0, 0, 0, name.c_str(), 0, &m_doc, nullptr), name.c_str());
        pallet->SetCode(code);
        pallet->SetDestination(destination);
        pallet->SetBankBayLevel(at.bank, at.bay, at.level);
        return pallet;
    }
    // Pallets of the product known to the master, holding the counts given.
    std::vector<CPradolPallet*> StoredPallets(CPradolStock* stock, std::initializer_list<int> counts) {
        // Needs KnowProductP first, as the product master makes the pallets. Each count must yield
        // exactly one pallet, because only the head of the list is stored. The checks are EXPECT
        // and not ASSERT, since gtest's ASSERT macros do not compile in a function that returns a
        // value.
        std::vector<CPradolPallet*> pallets;
        for (int count : counts) {
            CObList made;
            EXPECT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "P", count, made), 1);
            auto* pallet = static_cast<CPradolPallet*>(made.GetHead());
            EXPECT_EQ(pallet->GetCount(), count);
            pallet->SetBankBayLevel(0, 0, 0);  // any free cell
            EXPECT_TRUE(stock->AcceptLoad(pallet));
            pallets.push_back(pallet);
        }
        return pallets;
    }
    void KnowProductP() {
        ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P\tN\t20\t1\t0.4\t0.3\t0.2\n").c_str()),
                  1);
    }
    static CMessage* Record(const char* command, std::initializer_list<std::pair<const char*, const char*>> fields) {
        // The numbers of a record are passed as text too, so the stock has to read Bay, Bank and
        // Level out of strings. Callers put the new message straight into one of the stock's
        // record lists.
        auto* m = new CMessage;
        m->SetCommand(command);
        for (const auto& f : fields) m->SetString(f.first, f.second);
        return m;
    }
    int m_pallets = 0;
};

// ---- Layout and parameters ---------------------------------------------------------------------

TEST_F(PradolStockTest, NewStockHasItsDefaultsAndRepairsWhatTheParametersBreak) {
    CPradolStock* s = NewStock();
    EXPECT_EQ(s->GetStockVersion(), 11);
    EXPECT_FLOAT_EQ(s->GetCellLength(), 1.1f);
    EXPECT_FLOAT_EQ(s->GetRackSeparation(), 2.5f);
    EXPECT_FLOAT_EQ(s->GetBarDiameter(), 0.05f);
    EXPECT_FLOAT_EQ(s->GetFirstLevelHeight(), 0.275f);
    // Spans times cells per span: the later cases with 1 span give 4 bays and with 5 spans 20, so
    // a span has 4 cells and a new stock 3 spans.
    EXPECT_EQ(s->GetBayCount(), 12);
    EXPECT_EQ(s->GetAvoidCollision(), 1);
    EXPECT_FLOAT_EQ(s->GetFloatMember(), 5.0f);
    ASSERT_NE(s->GetLocationArray(), nullptr);
    EXPECT_EQ(s->GetLocationArray()->GetOccupancyPercent(), 0.0f);

    // Through the parameter list, then the sheet: the first level and the bay count are derived.
    CPtrList list;
    s->BuildParameterList(&list);
    for (const char* name : {"MoveRestTime", "StockForm", "FloorID", "AreaID", "LevelID", "RackSeperation",
                             "RackBackSeparation", "SpanCellCount", "Wall1", "Wall2", "1stVisible"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    EXPECT_EQ(FindParameter(&list, "Color3R"), nullptr);
    // Values set through the list reach the stock at once and stay as typed: 0.5 is still there
    // below. Only the level id is corrected on the way in, from -3 to 1. The derived values are
    // put right later, when the sheet is applied.
    FindParameter(&list, "Rack1stLevelHeight")->SetValueFromText(s, "0.5", "");
    FindParameter(&list, "BayCount")->SetValueFromText(s, "20", "");
    FindParameter(&list, "RackCount")->SetValueFromText(s, "2.7", "");
    FindParameter(&list, "LevelID")->SetValueFromText(s, "-3", "");
    EXPECT_FLOAT_EQ(s->GetFirstLevelHeight(), 0.5f);
    EXPECT_EQ(s->GetLevelId(), 1);
    DeleteParameterList(&list);
    ASSERT_EQ(s->EditProperties(), 1);
    EXPECT_EQ(s->GetPropertySheet()->GetTitle(), "stock parameters");
    // Applying recomputes what is derived, so the typed 0.5 becomes 0.275 again and the 20 bays
    // become 12.
    EXPECT_EQ(s->GetPropertySheet()->OnApplyButton(), 1);
    s->DestroyProperties();
    EXPECT_FLOAT_EQ(s->GetFirstLevelHeight(), 0.275f);
    EXPECT_EQ(s->GetBayCount(), 12);
    // 2.7 racks: two banks in the array and the mapper.
    EXPECT_EQ(s->GetLocationArray()->GetLoadAt(3, 1, 1), nullptr);
    // Bank 3 is asked for by number while bay and level are left open. The search fails although
    // the stock is empty, because the fraction of 2.7 racks adds no bank; the same search in bank
    // 2 succeeds.
    int bank = 3, bay = 0, level = 0;
    EXPECT_EQ(s->GetLocationArray()->FindFreeLocation(nullptr, bank, bay, level), 0);
    bank = 2;
    EXPECT_EQ(s->GetLocationArray()->FindFreeLocation(nullptr, bank, bay, level), 1);
    // Two cells of 1.1 and one aisle of 2.5 make 4.7, the same width the route obstacle has
    // further down.
    EXPECT_FLOAT_EQ(s->GetLocationMapper()->GetTotalWidth(), 2 * 1.1f + 2.5f);

    // Negative sizes and counts go back to their defaults; both walls keep wall 1.
    s->SetCellLength(-1.0f);
    s->SetRackSeparation(-2.0f);
    s->SetSpanCount(0);
    s->SetLevelCount(-4);
    s->SetStockCount(0.2f);
    s->SetWall1(1);
    s->SetWall2(1);
    // Sizes return to the values of a new stock, but counts are raised to 1: 0 spans become 1,
    // giving 1 x 4 = 4 bays and not 12, -4 levels become 1 and 0.2 racks 1.0. With both walls set,
    // wall 2 is the one cleared.
    s->Validate();
    EXPECT_FLOAT_EQ(s->GetCellLength(), 1.1f);
    EXPECT_FLOAT_EQ(s->GetRackSeparation(), 2.5f);
    EXPECT_EQ(s->GetBayCount(), 4);
    EXPECT_EQ(s->GetLevelCount(), 1);
    EXPECT_FLOAT_EQ(s->GetStockCount(), 1.0f);
    EXPECT_EQ(s->HasWall1(), 1);
    EXPECT_EQ(s->HasWall2(), 0);
}

TEST_F(PradolStockTest, SheetChoicesSetTheWallsLoadingPositionAndIds) {
    CPradolStock* s = NewStock();
    s->SetWall1(1);
    ASSERT_EQ(s->EditProperties(), 1);
    CGeneralDialog* sheet = s->GetPropertySheet();
    // The sheet opens with the stock's present state in its choices. Both walls share one choice,
    // so picking wall 2 also clears wall 1 and the two cannot be set together from here.
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 1);
    sheet->m_parameterPage.m_nSelect[1] = 2;  // 墙壁2
    sheet->m_parameterPage.m_nSelect[2] = 2;  // Both
    sheet->m_parameterPage.m_nSelect[3] = 0;  // avoid collision: Disable
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    s->DestroyProperties();
    EXPECT_EQ(s->HasWall1(), 0);
    EXPECT_EQ(s->HasWall2(), 1);
    EXPECT_EQ(s->GetLoadingPosition(), 2);
    EXPECT_EQ(s->GetAvoidCollision(), 0);

    // The factory stubs only say so.
    s->Copy(nullptr);
    EXPECT_EQ(s->CreateInstance(), nullptr);
    ASSERT_EQ(m_host.MessageBoxes().size(), 2u);
    EXPECT_EQ(m_host.MessageBoxes()[0].text, "CPradolStock::Copy() not implemented!");
    EXPECT_EQ(m_host.MessageBoxes()[1].text, "CPradolStock::Create() not implemented!");
}

// ---- Stock forms -------------------------------------------------------------------------------

TEST_F(PradolStockTest, EachStockFormPutsPalletsWhereItsRuleSays) {
    // One pallet offered to the stock. Offers of a case run in order against the same stock, so
    // each expected cell depends on the pallets accepted before it.
    struct Offer {
        const char* code;
        const char* destination;
        Cell asks;
        Cell expected;  // bank 0: refused
    };
    struct Case {
        const char* name;
        int form;
        std::vector<Offer> offers;
    };
    // Levels fill before bays: with 3 levels the fourth pallet opens bay 2. Karioki gives each
    // destination a bank, so with 2 banks C is refused while B can still add to bank 2. Karioki
    // mix gives each destination half a bank: of 12 bays A starts at 1 and B at 7, and C moves on
    // to bank 2.
    const std::vector<Case> cases = {
        {"stock", CPradolStock::kFormStock,
         {{"A", "", {}, {1, 1, 1}}, {"A", "", {}, {1, 1, 2}}, {"B", "", {}, {1, 1, 3}}, {"C", "", {}, {1, 2, 1}}}},
        {"stock fixed bank", CPradolStock::kFormStock, {{"A", "", {2, 0, 0}, {2, 1, 1}}}},
        {"stock mix", CPradolStock::kFormStockMix, {{"A", "", {}, {1, 1, 1}}, {"B", "", {}, {1, 1, 2}}}},
        {"karioki", CPradolStock::kFormKarioki,
         {{"P", "A", {}, {1, 1, 1}}, {"Q", "A", {}, {1, 1, 2}}, {"P", "B", {}, {2, 1, 1}}, {"P", "C", {}, {0, 0, 0}},
          {"P", "B", {}, {2, 1, 2}}}},
        {"karioki mix", CPradolStock::kFormKariokiMix,
         {{"P", "A", {}, {1, 1, 1}}, {"P", "B", {}, {1, 7, 1}}, {"P", "A", {}, {1, 1, 2}}, {"P", "C", {}, {2, 1, 1}},
          {"P", "B", {}, {1, 7, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stock of its own per case, so that pallets of an earlier form do not occupy cells
        // here.
        CPradolStock* s = NewStock(c.name);
        s->SetStockForm(c.form);
        for (const Offer& o : c.offers) {
            CPradolPallet* pallet = NewPallet(o.code, o.destination, o.asks);
            SCOPED_TRACE(o.destination);
            if (!o.expected.bank) {
                // A refusal must leave the pallet without a parent, so that it does not count as
                // stored while no cell holds it.
                EXPECT_FALSE(s->AcceptLoad(pallet));
                EXPECT_EQ(pallet->GetParent(), nullptr);
                continue;
            }
            ASSERT_TRUE(s->AcceptLoad(pallet));
            EXPECT_EQ(Where(pallet), o.expected);
            EXPECT_EQ(pallet->GetParent(), s);
            EXPECT_EQ(s->GetLocationArray()->GetLoadAt(o.expected.bank, o.expected.bay, o.expected.level), pallet);
        }
    }
}

TEST_F(PradolStockTest, KariokiFullRackRefusesAndUnpoweredStockRefusesEverything) {
    CPradolStock* s = NewStock();
    s->SetStockForm(CPradolStock::kFormKarioki);
    s->SetStockCount(1.0f);
    s->SetSpanCount(1);
    s->SetSpanCellCount(1);
    s->SetLevelCount(2);
    // The array now has 1 rack x 1 span x 1 cell x 2 levels = 2 cells, so the third pallet is
    // refused even though its destination already owns the bank.
    s->ApplyProperties();
    ASSERT_TRUE(s->AcceptLoad(NewPallet("P", "A")));
    ASSERT_TRUE(s->AcceptLoad(NewPallet("P", "A")));
    EXPECT_FALSE(s->AcceptLoad(NewPallet("P", "A")));

    CPradolStock* off = NewStock("OFF");
    // The rack is empty and has room, so the refusal can only come from the power being off.
    off->SetPower(0);
    CPradolPallet* pallet = NewPallet("P");
    EXPECT_FALSE(off->AcceptLoad(pallet));
    EXPECT_EQ(off->GetChildList()->GetCount(), 0);
}

TEST_F(PradolStockTest, HiraokiUsesTheLocationMasterAndHiraokiMixTheMultiPalletsOwnCell) {
    CPradolStock* s = NewStock();
    s->SetStockForm(CPradolStock::kFormHiraoki);
    // The two records give product X exactly two cells, used in the order they were added: bay 3,
    // then bay 4. A third X is refused although the rest of the rack is free, and Y, which has no
    // record, is refused at once.
    s->GetLocationMasterRecords().AddTail(Record("LOCATION_MASTER", {{"Code", "X"}, {"Bay", "3"}, {"Bank", "2"}, {"Level", "1"}}));
    s->GetLocationMasterRecords().AddTail(Record("LOCATION_MASTER", {{"Code", "X"}, {"Bay", "4"}, {"Bank", "2"}, {"Level", "1"}}));
    int bank = 0, bay = 0, level = 0;
    // With 1 as the last argument the question is whether all cells of the product are free. One
    // stored pallet turns the answer to 0, even though bay 4 is still open.
    EXPECT_EQ(s->FindEmptyLocation("X", bank, bay, level, 1), 1);  // all free
    CPradolPallet* x = NewPallet("X");
    ASSERT_TRUE(s->AcceptLoad(x));
    EXPECT_EQ(Where(x), (Cell{2, 3, 1}));
    EXPECT_EQ(s->FindEmptyLocation("X", bank, bay, level, 1), 0);  // one taken
    CPradolPallet* second = NewPallet("X");
    ASSERT_TRUE(s->AcceptLoad(second));
    EXPECT_EQ(Where(second), (Cell{2, 4, 1}));
    EXPECT_FALSE(s->AcceptLoad(NewPallet("X")));
    CPradolPallet* y = NewPallet("Y");
    EXPECT_FALSE(s->AcceptLoad(y));
    EXPECT_EQ(y->GetParent(), nullptr);
    // No record at all also answers 0; a product without cells does not count as having all of
    // them free.
    EXPECT_EQ(s->FindEmptyLocation("Y", bank, bay, level, 1), 0);

    CPradolStock* mix = NewStock("MIX");
    mix->SetStockForm(CPradolStock::kFormHiraokiMix);
    auto* multi = Add(new CPradolMultiPallet(0, 0, 0, "M1", 0, &m_doc, nullptr), "M1");
    // In this form a multi pallet goes exactly where it asks. The second one asks for the same
    // cell and is refused, not moved to a free neighbour.
    multi->SetBankBayLevel(1, 5, 2);
    ASSERT_TRUE(mix->AcceptLoad(multi));
    EXPECT_EQ(Where(multi), (Cell{1, 5, 2}));
    EXPECT_EQ(mix->GetLoadAt(1, 5, 2), multi);
    auto* other = Add(new CPradolMultiPallet(0, 0, 0, "M2", 0, &m_doc, nullptr), "M2");
    other->SetBankBayLevel(1, 5, 2);
    EXPECT_FALSE(mix->AcceptLoad(other));
    // A plain pallet goes to the consolidated location of its product's pallet code.
    mix->GetConsolidatedStockRecords().AddTail(Record("STOCK_CONSOLIDATED", {{"PalletCode", "PC"}, {"ProductCode", "Z"}}));
    mix->GetConsolidatedLocationRecords().AddTail(
        Record("LOCATION_CONSOLIDATED", {{"PalletCode", "PC"}, {"Bay", "2"}, {"Bank", "2"}, {"Level", "3"}}));
    CPradolPallet* z = NewPallet("Z");
    ASSERT_TRUE(mix->AcceptLoad(z));
    EXPECT_EQ(Where(z), (Cell{2, 2, 3}));
    EXPECT_FALSE(mix->AcceptLoad(NewPallet("W")));
    EXPECT_EQ(CountLogged(" Pallet Error : ."), 1);
}

// ---- Pallets out and back ----------------------------------------------------------------------

TEST_F(PradolStockTest, TakePalletHandsOutAnExactPalletTheFewestOrANewOneMadeUp) {
    KnowProductP();
    struct Case {
        int count;
        int handed;                // boxes of the pallet handed out, -1 none
        bool stored;               // one of the stored pallets itself
        std::vector<int> leftOver; // box counts of the two stored pallets afterwards
    };
    // The stock holds 6 and 7 boxes. For 10 it makes a new pallet from all 6 of the first and 4 of
    // the second, leaving 0 and 3. 14 exceeds the 13 in stock, so nothing is handed out and no box
    // moves. 0 asks for the pallet with the fewest boxes, 7 matches a stored pallet, and 13
    // empties both.
    for (const Case& c : {Case{10, 10, false, {0, 3}}, Case{14, -1, false, {6, 7}}, Case{0, 6, true, {6, 7}},
                          Case{7, 7, true, {6, 7}}, Case{13, 13, false, {0, 0}}}) {
        SCOPED_TRACE(c.count);
        CPradolStock* s = NewStock(("S" + std::to_string(c.count)).c_str());
        std::vector<CPradolPallet*> pallets = StoredPallets(s, {6, 7});
        CGLElement* taken = s->TakePallet(nullptr, "P", c.count);
        if (c.handed < 0) {
            EXPECT_EQ(taken, nullptr);
        } else {
            ASSERT_NE(taken, nullptr);
            auto* pallet = DynamicDownCast<CPradolPallet>(taken);
            ASSERT_NE(pallet, nullptr);
            EXPECT_EQ(pallet->GetCount(), c.handed);
            EXPECT_EQ(pallet->GetParent(), nullptr);
            // Comparing pointers tells a stored pallet from a newly made one; the box count alone
            // could not.
            const bool stored = pallet == pallets[0] || pallet == pallets[1];
            EXPECT_EQ(stored, c.stored);
            if (stored) {
                EXPECT_EQ(s->GetChildList()->Find(pallet), nullptr);
                // A pallet that was taken out keeps its bank, bay and level. They still name the
                // cell it left, which must now be empty, and they let ReturnPallet put it back
                // there.
                EXPECT_EQ(s->GetLocationArray()->GetLoadAt(pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()),
                          nullptr);
                // Back into its own free cell.
                EXPECT_EQ(s->ReturnPallet(pallet), 1);
                EXPECT_EQ(pallet->GetParent(), s);
            }
        }
        EXPECT_EQ(pallets[0]->GetCount(), c.leftOver[0]);
        EXPECT_EQ(pallets[1]->GetCount(), c.leftOver[1]);
    }
    CPradolStock* s = NewStock("UNKNOWN");
    EXPECT_EQ(s->TakePallet(nullptr, "NONE", 0), nullptr);
    EXPECT_EQ(s->TakePallet(nullptr, "NONE", 3), nullptr);
}

TEST_F(PradolStockTest, ReturnPalletIntoATakenCellIsRefusedOutsideHiraokiMix) {
    KnowProductP();
    CPradolStock* s = NewStock();
    std::vector<CPradolPallet*> pallets = StoredPallets(s, {6});
    CObList made;
    ASSERT_EQ(thePradolProductMaster.CreatePallets(&m_doc, "P", 4, made), 1);
    auto* visitor = static_cast<CPradolPallet*>(made.GetHead());
    visitor->SetBankBayLevel(1, 1, 1);  // the cell of the stored pallet
    EXPECT_EQ(s->ReturnPallet(visitor), 0);
    EXPECT_EQ(visitor->GetParent(), nullptr);

    // Hiraoki mix: the boxes go onto the multi pallet of the product and the pallet leaves.
    CPradolStock* mix = NewStock("MIX");
    mix->SetStockForm(CPradolStock::kFormHiraokiMix);
    auto* multi = Add(new CPradolMultiPallet(0, 0, 0, "M1", 0, &m_doc, nullptr), "M1");
    // The product record is what makes FindBestMultiPallet find M1 for P and not for Q. M1 starts
    // without boxes of P, so the 4 counted at the end all come from the visitor.
    multi->AddProductRecord("P", "N", 0, 1, 20);
    multi->SetBankBayLevel(1, 1, 1);
    ASSERT_TRUE(mix->AcceptLoad(multi));
    EXPECT_EQ(mix->FindBestMultiPallet(1, "P"), multi);
    EXPECT_EQ(mix->FindBestMultiPallet(1, "Q"), nullptr);
    EXPECT_EQ(mix->ReturnPallet(visitor), 1);
    EXPECT_EQ(multi->GetNumberOfObject("P"), 4);
    // The visitor asked for the cell M1 occupies, yet this form accepts it by moving its boxes
    // over. The emptied pallet is put on the document's deferred list and not deleted on the spot,
    // so the pointer may still be compared here.
    EXPECT_NE(m_doc.GetDeferredList().Find(visitor), nullptr);
}

TEST_F(PradolStockTest, PalletSearchesByCount) {
    KnowProductP();
    CPradolStock* s = NewStock();
    std::vector<CPradolPallet*> pallets = StoredPallets(s, {6, 7, 6});
    // The first argument chooses the end of the range: 0 finds the pallet with the most boxes, 1
    // the one with the fewest.
    EXPECT_EQ(s->FindProductPallet(0, "P"), pallets[1]);
    EXPECT_EQ(s->FindProductPallet(1, "P"), pallets[0]);  // the earlier of equal counts
    EXPECT_EQ(s->FindPallet("P", 7), pallets[1]);
    // No pallet holds 19, but 6 + 7 + 6 does, so a pallet is returned as long as the total covers
    // the count. The result is therefore no promise that this pallet alone is enough; 20 exceeds
    // the total and gives null.
    EXPECT_EQ(s->FindPallet("P", 19), pallets[0]);
    EXPECT_EQ(s->FindPallet("P", 20), nullptr);
    EXPECT_EQ(s->FindPallet("P", 0), pallets[0]);
    // The odd start value shows that the total is overwritten, not added to: adding would give 14.
    // It is filled in even when no pallet has the count asked for.
    int total = -5;
    EXPECT_EQ(s->FindPalletWithCount("P", 4, &total), nullptr);
    EXPECT_EQ(total, 19);
}

// ---- Empty pallets -------------------------------------------------------------------------------

TEST_F(PradolStockTest, EmptiedPalletIsSweptWithinFiveSecondsAndAnnounced) {
    KnowProductP();
    for (int form : {CPradolStock::kFormStock, CPradolStock::kFormKarioki, CPradolStock::kFormStockMix,
                     CPradolStock::kFormHiraoki}) {
        SCOPED_TRACE(form);
        CKorvexDoc& doc = m_doc;
        CPradolStock* s = NewStock(("S" + std::to_string(form)).c_str());
        s->SetStockForm(form);
        // Hiraoki stores only in cells listed for the product, so the two pallets need two records
        // before StoredPallets can place them.
        if (form == CPradolStock::kFormHiraoki) {
            s->GetLocationMasterRecords().AddTail(Record("LOCATION_MASTER", {{"Code", "P"}, {"Bay", "1"}, {"Bank", "1"}, {"Level", "1"}}));
            s->GetLocationMasterRecords().AddTail(Record("LOCATION_MASTER", {{"Code", "P"}, {"Bay", "2"}, {"Bank", "1"}, {"Level", "1"}}));
        }
        std::vector<CPradolPallet*> pallets = StoredPallets(s, {6, 7});
        auto* listener = Add(new CMessageCatcher(("L" + std::to_string(form)).c_str()),
                             ("L" + std::to_string(form)).c_str());
        s->AddNamedLink2(listener);
        // Taking 10 uses up the pallet of 6 and leaves 3 boxes on the other, so there is one empty
        // pallet to sweep and one that must stay.
        CGLElement* taken = s->TakePallet(nullptr, "P", 10);
        ASSERT_NE(taken, nullptr);
        // The name is copied before time runs, because the sweep deletes the pallet and its
        // pointer may not be used afterwards.
        const CString emptied = pallets[0]->GetName();
        // OnStartStop is a toggle and the document keeps running through all the forms, so it is
        // started in the first round only. The call after the loop stops it.
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(0.5);
            doc.SetMaxStep(0.5);  // one step a tick
            doc.OnStartStop();
        }
        // Ten ticks of one 0.5 second step make 5 seconds. Each form gets its own stock and
        // listener, so sweeps of earlier stocks do not add to this listener's messages.
        for (int tick = 0; tick < 10; ++tick) doc.Tick(0.0);
        const bool sweeps = form != CPradolStock::kFormHiraoki;
        EXPECT_EQ(doc.FindElementByName(emptied) == nullptr, sweeps);
        ASSERT_EQ(listener->received.size(), sweeps ? 1u : 0u);
        if (sweeps) {
            EXPECT_EQ(listener->received[0]->GetCommand(), CString("PALLET_DELETED"));
            EXPECT_EQ(listener->received[0]->GetString("Code"), CString("P"));
            EXPECT_EQ(s->GetChildList()->GetCount(), 1);
        }
    }
    m_doc.OnStartStop();
}

TEST_F(PradolStockTest, RemoveEmptyPalletKeepsItWhileTheProductsMasterLocationsAreAllFree) {
    KnowProductP();
    CPradolStock* s = NewStock();
    std::vector<CPradolPallet*> pallets = StoredPallets(s, {6});
    ASSERT_NE(s->TakePallet(nullptr, "P", 6), nullptr);  // the pallet itself
    std::vector<CPradolPallet*> again = StoredPallets(s, {3});
    // Moves the 3 boxes onto the pallet already taken out, which leaves an empty pallet in the
    // stock without going through TakePallet.
    again[0]->TransferPieces(pallets[0], 3);
    ASSERT_EQ(again[0]->GetCount(), 0);
    EXPECT_EQ(s->RemoveEmptyPallet("Q"), 0);
    // Called directly, the removal needs no simulated time. It looks only at the product named: Q
    // removes nothing, P removes the one empty pallet, and after that there is none left to find.
    EXPECT_EQ(s->RemoveEmptyPallet("P"), 1);
    EXPECT_EQ(s->GetChildList()->GetCount(), 0);
    EXPECT_EQ(s->RemoveOneEmptyPallet(), 0);
}

// ---- Record -------------------------------------------------------------------------------------

TEST_F(PradolStockTest, ARecordWhoseCountsCannotBeBuiltIsRefusedAsDamaged) {
    struct Case {
        float racks;
        int spans;
    };
    // 7.2e22 does not fit an int, and NaN makes every ordering comparison false, so a plain
    // "greater than the limit" test would let it pass. 30001 racks and 40000 spans do fit an int
    // and must be refused as well.
    for (Case c : {Case{7.2e22f, 1}, Case{std::nanf(""), 1}, Case{30001.0f, 1}, Case{2.0f, 40000}}) {
        SCOPED_TRACE(testing::Message() << c.racks << " racks, " << c.spans << " spans");
        CPradolStock* s = NewStock();
        // Validate is left out on purpose of the check: the raw counts have to get into the
        // record, since it is reading that must throw, before an array of that size is built.
        s->SetStockCount(c.racks);
        s->SetSpanCount(c.spans);
        CArchive out;
        s->Serialize(out);
        CPradolStock back;
        CArchive in(out.TakeBuffer());
        EXPECT_ANY_THROW(back.Serialize(in));
    }
}

TEST_F(PradolStockTest, RecordRoundTripsAndOlderVersionsReadWhatTheyHold) {
    CPradolStock* s = NewStock();
    s->SetStockForm(CPradolStock::kFormKarioki);
    s->SetSpanCount(5);
    s->SetWall2(1);
    s->SetLoadingPosition(1);
    s->SetMoveRestTime(2.5f);
    s->DisableAvoidCollision();
    // Derives the bay count before writing: 5 spans x 4 cells = 20, the value expected from the
    // copy.
    s->Validate();
    CArchive out;
    s->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CPradolStock back;
    CArchive in(bytes);
    back.Serialize(in);
    // Reading must use up exactly what was written. A field read too short or skipped would show
    // here even if the values checked below happened to be right.
    EXPECT_TRUE(in.IsAtEnd());
    CArchive again;
    back.Serialize(again);
    const std::vector<uint8_t> written = again.TakeBuffer();
    // Finds the first differing byte, so that a failure names the position and with it the field
    // to look at.
    size_t differs = 0;
    while (differs < bytes.size() && differs < written.size() && bytes[differs] == written[differs]) ++differs;
    EXPECT_EQ(written, bytes) << "first difference at " << differs << " of " << bytes.size();
    EXPECT_EQ(back.GetStockForm(), CPradolStock::kFormKarioki);
    EXPECT_EQ(back.GetBayCount(), 20);
    EXPECT_EQ(back.HasWall2(), 1);
    EXPECT_EQ(back.GetLoadingPosition(), 1);
    EXPECT_EQ(back.GetAvoidCollision(), 0);
    EXPECT_FLOAT_EQ(back.GetMoveRestTime(), 2.5f);
    ASSERT_NE(back.GetLocationMapper(), nullptr);
    // The location master records come back with their fields.
    s->GetLocationMasterRecords().AddTail(Record("LOCATION_MASTER", {{"Code", "X"}, {"Bay", "3"}, {"Bank", "2"}, {"Level", "1"}}));
    CArchive withMaster;
    s->Serialize(withMaster);
    CPradolStock master;
    CArchive masterIn(withMaster.TakeBuffer());
    master.Serialize(masterIn);
    EXPECT_TRUE(masterIn.IsAtEnd());
    ASSERT_EQ(master.GetLocationMasterRecords().GetCount(), 1);
    int bank = 0, bay = 0, level = 0;
    // The records are checked through the lookup that uses them. With 0 as the last argument it
    // hands back a cell, here the one from the record.
    EXPECT_EQ(master.FindEmptyLocation("X", bank, bay, level, 0), 1);
    EXPECT_EQ(Cell({bank, bay, level}), (Cell{2, 3, 1}));

    // Older records, assembled field by field.
    auto oldRecord = [](int version, int loadingPosition, bool restAsDouble) {
        CPradolStock model;
        CArchive ar;
        // The qualified call writes only the base element's part; an unqualified one would write
        // the whole present-day stock record. The version number and the stock's own fields then
        // follow by hand, each from the version that holds it.
        model.CGLElement::Serialize(ar);
        ar << int32_t(version) << int32_t(2);
        ar << 1.2f << 1.0f << 1.3f << 3.0f << 0.1f << 0.9f << 3.0f;
        // The bay count is 2 x 5 = 10; the stored 99 must be ignored. In the same way the first
        // level height of 0.25 is none of the floats written here, but is worked out after
        // reading.
        ar << int32_t(2) << int32_t(5) << int32_t(4) << int32_t(99);
        if (version >= 2) ar << int32_t(1) << int32_t(0);
        if (version >= 3) ar << int32_t(4) << int32_t(6);
        if (version >= 4) ar << 0.5f;
        if (version >= 5) ar << int32_t(8);
        if (version >= 6) ar << int32_t(1);
        if (version >= 7) ar << int32_t(loadingPosition);
        if (version >= 8) ar << uint16_t(0);  // no server
        if (version >= 9) ar << int32_t(0);
        // The literal is a double, so version 10 takes 8 bytes here. Reading them as a float would
        // shift everything after it and fail the end check.
        if (version == 10 && restAsDouble) ar << 2.5;
        ar.WriteCount(0);
        return ar.TakeBuffer();
    };
    struct Case {
        int version;
        int loadingPosition;
        int levelId;
        int avoid;
        float rest;
        float backSeparation;
    };
    // Fields a version does not hold keep their defaults: version 1 has level id 1 and no back
    // separation, and avoidance stays on until version 9 stores it as 0. The version 7 record
    // carries loading position 5, which is out of range and comes back as 0.
    for (const Case& c : {Case{1, 0, 1, 1, 0.0f, 0.0f}, Case{7, 0, 8, 1, 0.0f, 0.5f}, Case{10, 0, 8, 0, 2.5f, 0.5f}}) {
        SCOPED_TRACE(c.version);
        CPradolStock old;
        CArchive oin(oldRecord(c.version, c.version == 7 ? 5 : 0, true));
        old.Serialize(oin);
        EXPECT_TRUE(oin.IsAtEnd());
        EXPECT_EQ(old.GetStockForm(), 2);
        EXPECT_EQ(old.GetBayCount(), 10);
        EXPECT_FLOAT_EQ(old.GetFirstLevelHeight(), 0.25f);
        EXPECT_EQ(old.GetLoadingPosition(), c.loadingPosition);
        EXPECT_EQ(old.GetLevelId(), c.levelId);
        EXPECT_EQ(old.GetAvoidCollision(), c.avoid);
        EXPECT_FLOAT_EQ(old.GetMoveRestTime(), c.rest);
        EXPECT_FLOAT_EQ(old.GetRackBackSeparation(), c.backSeparation);
        EXPECT_EQ(old.HasWall1(), c.version >= 2 ? 1 : 0);
        EXPECT_EQ(old.GetStockVersion(), 11);
    }
}

TEST_F(PradolStockTest, StoredPalletsComeBackIntoTheirCellsWithTheModel) {
    CPradolStock* s = NewStock();
    CPradolPallet* a = NewPallet("A");
    CPradolPallet* b = NewPallet("B");
    ASSERT_TRUE(s->AcceptLoad(a));
    ASSERT_TRUE(s->AcceptLoad(b));
    // A linked element is not a stored one: the reopened stock must still have 2 children.
    s->AddNamedLink2(NewPallet("LISTENER"));
    const std::string path = m_scratch.file("stock.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* back = DynamicDownCast<CPradolStock>(reopened.FindElementByName("PRADOL_STOCK_1"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetChildList()->GetCount(), 2);
    // Finding B through the location array shows that loading fills the cells again and not just
    // the child list.
    CGLElement* second = back->GetLocationArray()->GetLoadAt(1, 1, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), b->GetName());
    const std::string again = m_scratch.file("again.emu");
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    reopened.OnCloseDocument();
    // Saving the reopened model must give the same bytes, which also covers the fields and links
    // not checked one by one.
    EXPECT_EQ(ReadBytes(path), ReadBytes(again));
}

// ---- Route obstacle and links ---------------------------------------------------------------------

TEST_F(PradolStockTest, ObstaclePassRegistersTheFloorRectangleUnderTheStocksName) {
    CPradolStock* s = NewStock("PRADOL_STOCK_1", 10.0f, 5.0f);
    m_doc.RegisterRouteObstacles();
    CRoutePlanner* planner = GetFloorPlanner(&m_doc, s->GetFloor());
    ASSERT_NE(planner, nullptr);
    const CRoutePlanner::AreaObstacle* area = planner->FindAreaObstacle("PRADOL_STOCK_1");
    ASSERT_NE(area, nullptr);
    // From the origin (10, 5) the rectangle is 2 x 1.1 + 2.5 = 4.7 wide and 12 x 1.1 = 13.2 long,
    // ending at (14.7, 18.2). The corners come in rows of equal z, not in order around the edge.
    // Index 0 of a corner is x and index 2 is z.
    const float expected[4][2] = {{10.0f, 5.0f}, {14.7f, 5.0f}, {10.0f, 18.2f}, {14.7f, 18.2f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(area->corners[i][0], expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(area->corners[i][2], expected[i][1], 1e-4f) << i;
    }
    CPradolStock* off = NewStock("OFF", 30.0f, 0.0f);
    off->DisableAvoidCollision();
    EXPECT_EQ(off->RegisterObstacle(0, 1, 0, 1), nullptr);
    // The pass runs again over both stocks, and the planner obtained after the first pass is asked
    // again, so a pass has to keep that planner and not replace it.
    m_doc.RegisterRouteObstacles();
    EXPECT_EQ(planner->FindAreaObstacle("OFF"), nullptr);
}

TEST_F(PradolStockTest, LinkedMovableStockServesAndLeavesTheLinksWhenDeleted) {
    CPradolStock* s = NewStock();
    auto* movable = Add(new CPradolMovableStock, "MOVABLE_1");
    auto* controller = NewPallet("C");
    s->AddNamedLink2(movable);
    s->AddNamedLink2(controller);
    // Both elements are linked the same way, but only the movable stock becomes the server; the
    // pallet is just a link.
    EXPECT_EQ(s->GetServer(), movable);
    m_doc.RemoveElement(movable, 0);
    // Deleting the movable stock must clear the server pointer and the named link, or the stock
    // would go on using a deleted element.
    EXPECT_EQ(s->GetServer(), nullptr);
    void* value = nullptr;
    EXPECT_FALSE(s->GetNamedLinks2().Lookup("MOVABLE_1", value));
    // Returns 1 when a link was removed and 0 when there was none, so unlinking twice does no
    // harm.
    EXPECT_EQ(s->UnlinkElement(controller), 1);
    EXPECT_EQ(s->GetNamedLinks2().GetCount(), 0);
    EXPECT_EQ(s->UnlinkElement(controller), 0);
}

// ---- Drawing -------------------------------------------------------------------------------------

class PradolStockDrawTest : public PradolStockTest {
protected:
    void SetUp() override {
        // Without a display the drawing test is skipped, not failed. gtest runs TearDown after a
        // skipped SetUp too, so End is also called when Begin returned false.
        if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    }
    void TearDown() override { top_down_gl::End(); }
};

TEST_F(PradolStockDrawTest, ThePlanShowsTheRacksAndTheAisleBetweenThem) {
    CPradolStock* s = NewStock();
    s->SetColor1(1.0f, 0.0f, 0.0f);
    glTranslatef(-1.4f, 0.0f, -6.6f);  // (0.55, 6.6) and (2.35, 6.6) in sight
    top_down_gl::Clear();
    // Read before drawing, so that the aisle is compared with whatever the cleared view shows and
    // not with a fixed colour. The first bank covers x from 0 to 1.1 and the aisle 1.1 to 3.6, so
    // the points at 0.55 and 2.35 are their centres, and 6.6 is half the length of 13.2.
    const auto background = top_down_gl::ColourAt(2.35f, 6.6f);
    s->Draw(nullptr, 0, 1);
    const auto rack = top_down_gl::ColourAt(0.55f, 6.6f);
    EXPECT_GT(rack[0], 200) << "the rack colour";
    EXPECT_LT(rack[2], 50);
    EXPECT_EQ(top_down_gl::ColourAt(2.35f, 6.6f), background) << "the aisle";
}

}  // namespace
