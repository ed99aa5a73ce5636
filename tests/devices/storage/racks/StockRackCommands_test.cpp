// Racks into stocks: the rack wizard's grid generated into a stock placed by the stock command, and
// the popup commands that add one rack, flow rack, carrousel or floor-stacking area to a stock.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Answers each query with the floor point x 3, z 4 and reports success, so that a placement click
// works without a window or a mouse.
class ClickHost : public CDocumentHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 3.0f, z = 4.0f;
        return true;
    }
};

// A stock that takes no racks.
class RefusingStock : public CGLStock {
public:
    using CGLStock::CGLStock;
    // Returning 0 tells the caller that the element was not taken. The caller still holds it then
    // and has to get rid of it, which ARefusedRackLeavesNoTrace checks.
    int AddMember(CGLElement*) override { return 0; }
};

class StockRackTest : public ::testing::Test {
protected:
    // The document is given a pointer to clickHost, which is declared before it and so outlives
    // it. The commands are registered in the fixture's own table, and the tests run them by number
    // through it.
    void SetUp() override {
        doc.SetHost(&clickHost);
        doc.AddDocumentCommands(commands);
    }
    // Closes the document while the hosts are still alive, as the members are destroyed only after
    // this call.
    void TearDown() override { doc.OnCloseDocument(); }

    // Racks of depth 1.0 and 10 bays of 1.0, three levels with heights 1.5 and 2.0 above the first.
    void FillWizard(double banks, double racksAlongZ, double type, double order = 1.0, double bankGap = 1.5,
                    double keepOrientation = 1.0) {
        // A reference to the document's own array, so the assignments below set the wizard's
        // parameters directly. They go by index and add nothing: the array keeps its 13 entries.
        CDoubleArray& p = doc.GetRackWizardParameters();
        // The bay and level counts are given as 10.9 and 3.7, and the tests expect 10 bays and 3
        // levels: the fraction is cut off, not rounded.
        const double values[13] = {banks, racksAlongZ, bankGap, 2.0, 0.2, 0.4, keepOrientation,
                                   order, type,  1.0,         1.0, 10.9, 3.7};
        for (int i = 0; i < 13; ++i) p[i] = values[i];
        // A generation empties the per-rack lists, but a fill that was not used leaves them full.
        // Clearing first keeps old entries from shifting the new ones.
        doc.GetRackWizardBankNumbers().RemoveAll();
        doc.GetRackWizardFirstBays().RemoveAll();
        // One entry per grid cell. Banks count up from 11, and the first three cells start at bay
        // 1, the others at 13. In a grid of 3 by 2 that is one start bay for each row of three.
        for (int k = 0; k < int(banks) * int(racksAlongZ); ++k) {
            doc.GetRackWizardBankNumbers().Add(11 + k);
            doc.GetRackWizardFirstBays().Add(k < 3 ? 1 : 13);
        }
        doc.GetRackWizardLevelHeights().RemoveAll();
        // Three levels have two heights between them, so the 9.0 is one more than is needed and
        // must not show up in a rack.
        for (float h : {1.5f, 2.0f, 9.0f}) doc.GetRackWizardLevelHeights().Add(h);
    }

    // The stock command and the click that places the stock.
    CGLStock* PlaceStock() {
        // The command only arms the placement; the click does the placing. The result is the last
        // stock in the model list, so if nothing were placed, an earlier stock would come back.
        // Tests that place several therefore compare the new pointer with the one before.
        EXPECT_TRUE(commands.Execute(33124));
        doc.OnPlacementClick();
        return DynamicDownCast<CGLStock>(doc.GetModelList().IsEmpty() ? nullptr : FindLastStock());
    }
    CGLStock* FindLastStock() {
        CGLStock* last = nullptr;
        for (CObject* o : doc.GetModelList())
            if (auto* stock = DynamicDownCast<CGLStock>(o)) last = stock;
        return last;
    }

    // The racks of the model whose names start with the prefix, in creation order.
    std::vector<CGLRack*> Racks(const char* prefix = "ZAIRAI_RACK_") {
        std::vector<CGLRack*> racks;
        // Tries the names from 00001 to 00099 and skips numbers not in use, so a gap does not end
        // the search. The cast also accepts classes derived from CGLRack, so that flow racks,
        // carrousels and stacking areas can be collected by their own prefix.
        for (int n = 1; n < 100; ++n) {
            CString name;
            name.Format("%s%05d", prefix, n);
            if (auto* rack = DynamicDownCast<CGLRack>(doc.FindElementByName(name))) racks.push_back(rack);
        }
        return racks;
    }

    // Puts the stock into the model directly, without the stock command, so neither the wizard
    // flag nor an undo step is involved. The name is fixed, so a loop removes its stock before it
    // makes the next.
    CGLStock* NewStock() {
        auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
        doc.AddElement(stock, TRUE);
        return stock;
    }

    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    ClickHost clickHost;
    CKorvexDoc doc;
    CCommandTable commands;
};

TEST_F(StockRackTest, TheStockIsSizedAroundTheGridOfEachLayoutType) {
    // The gaps include both edges of 0.4. Type 1 puts 1.5 between all banks, so three banks of
    // width 1.0 need 3 + 3 + 0.8 = 6.8. With four banks, type 2 has two gaps of 1.5 and one of
    // 0.2, in all 8.0, and type 3 has one of 1.5 and two of 0.2, in all 6.7. For an unknown type
    // the stock keeps its length of 15.1.
    struct Case {
        double banks, type;
        float gaps;  // the stock's length less the banks' widths
        bool sized;
    } cases[] = {
        {3, 1, 2 * 1.5f + 0.8f, true},
        {4, 2, 0.2f + 2 * 1.5f + 0.8f, true},
        {4, 3, 1.5f + 2 * 0.2f + 0.8f, true},
        {3, 4, 0.0f, false},
        {3, 0, 0.0f, false},
    };
    for (const Case& c : cases) {
        CGLStock* stock = NewStock();
        FillWizard(c.banks, 2, c.type);
        doc.GenerateStockRacks(stock);
        std::vector<CGLRack*> racks = Racks();
        ASSERT_FALSE(racks.empty());
        const float W = racks[0]->GetWidth(), L = racks[0]->GetLength();
        EXPECT_FLOAT_EQ(W, 1.0f);
        EXPECT_FLOAT_EQ(stock->GetStockLength(), c.sized ? W * float(c.banks) + c.gaps : 15.1f) << c.type;
        EXPECT_FLOAT_EQ(stock->GetStockWidth(), c.sized ? 2 * L + 2.0f + 0.8f : 15.1f) << c.type;
        // An unknown type places the first rack only: it has no layout for the others.
        EXPECT_EQ(racks.size(), c.sized ? size_t(c.banks * 2) : 1u) << c.type;
        // The racks leave the model with their stock. Without this the next round would count the
        // racks of this one too.
        doc.RemoveElement(stock, 1);
    }
}

TEST_F(StockRackTest, TheWizardArmedStockCommandGeneratesTheGridAndRecordsOnlyTheStock) {
    FillWizard(3, 2, 1);
    doc.SetRackWizardFlag(1);
    CGLStock* stock = PlaceStock();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->GetName(), CString("STOCK_00001"));
    // One step for the stock and none for its six racks, so a single undo takes back the whole
    // placement.
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);
    EXPECT_FLOAT_EQ(stock->GetYRotation(), 0.0f);  // P6 1 keeps the orientation

    std::vector<CGLRack*> racks = Racks();
    ASSERT_EQ(racks.size(), 6u);
    const int firstBays[] = {1, 1, 1, 13, 13, 13};
    for (size_t k = 0; k < racks.size(); ++k) {
        CGLRack* rack = racks[k];
        // The link is held at both ends, the rack's parent and the stock's rack list, and both
        // have to agree.
        EXPECT_EQ(rack->GetParent(), stock);
        EXPECT_TRUE(stock->GetRackList().Find(rack));
        EXPECT_EQ(rack->GetBayCount(), 10);
        EXPECT_EQ(rack->GetLevelCount(), 3);
        EXPECT_EQ(rack->GetBank(), int(11 + k));
        EXPECT_EQ(rack->GetStartBayNumber(), firstBays[k]);
        EXPECT_FLOAT_EQ(rack->GetYRotation(), 0.0f);
        const CFloatArray& lines = rack->GetLevelLines();
        ASSERT_EQ(lines.GetSize(), 3);
        // Level lines lie apart by the given height plus the thickness of the bar, so the height
        // is the clear space between two levels.
        EXPECT_FLOAT_EQ(lines[1] - lines[0], rack->GetRackBarDiameter() + 1.5f);
        EXPECT_FLOAT_EQ(lines[2] - lines[1], rack->GetRackBarDiameter() + 2.0f);
    }
    // Six racks numbered from 11 end at 16. The count follows the highest bank number, not the
    // number of racks.
    EXPECT_EQ(stock->GetBankCount(), 16) << "the highest bank the wizard gave";
    // Rack positions are relative to the middle of the stock, so the click at 3, 4 does not appear
    // in them. With a length of 6.8 the first rack stands at 0.4 - 3.4 = -3.0.
    EXPECT_FLOAT_EQ(racks[0]->GetX(), 0.4f - stock->GetStockLength() / 2.0f);
    EXPECT_FLOAT_EQ(racks[0]->GetZ(), 0.4f - stock->GetStockWidth() / 2.0f);
    // The others stand where the stock's layout puts them, row by row along x.
    std::vector<StockRackPlace> places(6);
    float x0 = 0.0f, z0 = 0.0f;
    // The layout leaves out the first rack, so places[0] belongs to racks[1], and the loop below
    // compares with k - 1.
    stock->LayOutRacks(&x0, &z0, 3, 2, 1.5f, 2.0f, 0.2f, 0.4f, places.data(), 1, 1);
    for (size_t k = 1; k < racks.size(); ++k) {
        EXPECT_FLOAT_EQ(racks[k]->GetX(), places[k - 1].x) << k;
        EXPECT_FLOAT_EQ(racks[k]->GetZ(), places[k - 1].z) << k;
    }
    // The next bank is one width and one gap further along x, from -3.0 to -0.5. After three banks
    // the second row begins, so racks[3] is compared along z.
    EXPECT_FLOAT_EQ(racks[1]->GetX(), racks[0]->GetX() + 1.0f + 1.5f);
    EXPECT_FLOAT_EQ(racks[3]->GetZ(), racks[0]->GetZ() + racks[0]->GetLength() + 2.0f);

    // Undone, the racks leave the model with their stock; redone, they are its racks again.
    ASSERT_EQ(doc.GetUndoManager()->Undo(), 1);
    EXPECT_FALSE(doc.IsInModel(stock));
    for (CGLRack* rack : racks) EXPECT_FALSE(doc.IsInModel(rack));
    ASSERT_EQ(doc.GetUndoManager()->Redo(), 1);
    EXPECT_TRUE(doc.IsInModel(stock));
    for (CGLRack* rack : racks) {
        EXPECT_TRUE(doc.IsInModel(rack));
        EXPECT_EQ(rack->GetParent(), stock);
        EXPECT_TRUE(stock->GetRackList().Find(rack));
    }
    // Find would also succeed if the redo had listed a rack twice; the count rules that out.
    EXPECT_EQ(stock->GetRackList().GetCount(), 6);

    // The per-rack lists are consumed, the parameters stay for the next wizard run.
    EXPECT_EQ(doc.GetRackWizardBankNumbers().GetSize(), 0);
    EXPECT_EQ(doc.GetRackWizardFirstBays().GetSize(), 0);
    EXPECT_EQ(doc.GetRackWizardLevelHeights().GetSize(), 0);
    ASSERT_EQ(doc.GetRackWizardParameters().GetSize(), 13);
    EXPECT_DOUBLE_EQ(doc.GetRackWizardParameters()[0], 3.0);
    EXPECT_DOUBLE_EQ(doc.GetRackWizardParameters()[11], 10.9);
}

TEST_F(StockRackTest, AGeneratedStockIsSavedAndReadBackWithItsRacks) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    // Order 0 here, where the other tests use 1, so the round trip also covers racks generated in
    // that order.
    FillWizard(2, 2, 2, 0.0);
    doc.SetRackWizardFlag(1);
    CGLStock* stock = PlaceStock();
    ASSERT_TRUE(stock);
    ASSERT_TRUE(doc.OnSaveDocument("racks.emu"));

    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument("racks.emu"));
    auto* back = DynamicDownCast<CGLStock>(reread.FindElementByName("STOCK_00001"));
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->GetStockLength(), stock->GetStockLength());
    EXPECT_EQ(back->GetRackList().GetCount(), 4);
    // The reread document has objects of its own, so the racks are paired by name and compared by
    // value.
    for (CGLRack* rack : Racks()) {
        auto* copy = DynamicDownCast<CGLRack>(reread.FindElementByName(rack->GetName()));
        ASSERT_TRUE(copy) << rack->GetName().str();
        EXPECT_EQ(copy->GetParent(), back);
        EXPECT_EQ(copy->GetBank(), rack->GetBank());
        EXPECT_EQ(copy->GetStartBayNumber(), rack->GetStartBayNumber());
        EXPECT_FLOAT_EQ(copy->GetX(), rack->GetX());
        EXPECT_FLOAT_EQ(copy->GetYRotation(), rack->GetYRotation());
    }
    // TearDown closes only the fixture's document, so this one is closed here.
    reread.OnCloseDocument();
}

TEST_F(StockRackTest, WithoutTheWizardFlagTheStockIsBareAndTheFlagServesOnePlacement) {
    CGLStock* bare = PlaceStock();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->GetRackList().GetCount(), 0);
    EXPECT_FLOAT_EQ(bare->GetStockLength(), 15.1f);

    // Two by two racks of type 1, with the last argument 0 to give up the orientation.
    FillWizard(2, 2, 1, 1.0, 1.5, 0.0);
    doc.SetRackWizardFlag(1);
    CGLStock* turned = PlaceStock();
    ASSERT_NE(turned, bare);
    EXPECT_EQ(turned->GetRackList().GetCount(), 4);
    EXPECT_FLOAT_EQ(turned->GetYRotation(), 90.0f);  // P6 0 turns the stock
    EXPECT_EQ(doc.GetRackWizardFlag(), 0);

    // The flag went back to 0 with the placement before, so this stock is placed bare and the
    // total below stays at four racks.
    CGLStock* third = PlaceStock();
    ASSERT_NE(third, turned);
    EXPECT_EQ(third->GetRackList().GetCount(), 0);
    EXPECT_EQ(Racks().size(), 4u);
}

TEST_F(StockRackTest, SignsAndTypeThreeSetTheFirstRacksCorner) {
    // A negative bank gap mirrors the grid: the first rack starts at the +x edge, less its own
    // width and the 0.4. Type 3 turns the first rack by 180 degrees instead.
    struct Case {
        double bankGap, type;
        bool fromPlusX, turned;
    } cases[] = {{1.5, 1, false, false}, {-1.5, 1, true, false}, {1.5, 3, false, true}};
    for (const Case& c : cases) {
        CGLStock* stock = NewStock();
        FillWizard(2, 1, c.type, 1.0, c.bankGap);
        doc.GenerateStockRacks(stock);
        std::vector<CGLRack*> racks = Racks();
        ASSERT_EQ(racks.size(), 2u);
        CGLRack* first = racks[0];
        const float half = stock->GetStockLength() / 2.0f;
        float x = c.fromPlusX ? half - first->GetWidth() - 0.4f : 0.4f - half;
        float z = 0.4f - stock->GetStockWidth() / 2.0f;
        // A rack is placed by its corner, and a half turn swings its body to the other side of
        // that point. Moving the corner by one cell width in x and ten cell lengths in z brings
        // the turned rack back onto the same floor area.
        if (c.turned) {
            x += first->GetCellWidth();
            z += first->GetCellLength() * 10.0f;
        }
        EXPECT_FLOAT_EQ(first->GetX(), x) << c.bankGap << " " << c.type;
        EXPECT_FLOAT_EQ(first->GetZ(), z) << c.bankGap << " " << c.type;
        EXPECT_FLOAT_EQ(first->GetYRotation(), c.turned ? 180.0f : 0.0f);
        // Mirrored, the second bank stands on the -x side of the first.
        if (!c.turned) {
            EXPECT_EQ(racks[1]->GetX() < first->GetX(), c.fromPlusX);
        }
        doc.RemoveElement(stock, 1);
    }
}

TEST_F(StockRackTest, AStockWithOneCellGetsOnlyTheFirstRack) {
    CGLStock* stock = NewStock();
    // A grid of one by one has no further cells to lay out, even for type 2, which works with
    // pairs of gaps for larger grids.
    FillWizard(1, 1, 2);
    doc.GenerateStockRacks(stock);
    EXPECT_EQ(Racks().size(), 1u);
    EXPECT_EQ(stock->GetRackList().GetCount(), 1);
    EXPECT_EQ(Racks()[0]->GetBank(), 11);
}

TEST_F(StockRackTest, TheAddRackCommandsPutOneRackIntoTheCurrentStock) {
    struct Case {
        UINT id;
        const char* prefix;
        const CRuntimeClass* cls;
    } cases[] = {
        {33171, "ZAIRAI_RACK_", RUNTIME_CLASS(CGLRack)},
        {33287, "FLOW_RACK_", RUNTIME_CLASS(CGLFlowRack)},
        {33649, "ROTATE_RACK_", RUNTIME_CLASS(CGLCarrousel)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(c.id))) << c.id;
        CGLStock* stock = NewStock();
        doc.SelectElement(stock);
        const int undo = UndoCount();
        float x = 0.0f, z = 0.0f;
        // Read before the command runs, because once a rack has been added the next free position
        // lies behind it.
        stock->GetNextRackPosition(&x, &z);
        ASSERT_TRUE(commands.Execute(c.id));
        std::vector<CGLRack*> racks = Racks(c.prefix);
        ASSERT_EQ(racks.size(), 1u) << c.id;
        CGLRack* rack = racks[0];
        // Racks accepts derived classes too, so the exact class is compared to make sure that each
        // command creates its own kind.
        EXPECT_EQ(rack->GetRuntimeClass(), c.cls) << c.id;
        EXPECT_EQ(rack->GetParent(), stock);
        EXPECT_TRUE(stock->GetRackList().Find(rack));
        EXPECT_EQ(rack->GetBank(), 1);
        EXPECT_FLOAT_EQ(rack->GetX(), x);
        EXPECT_FLOAT_EQ(rack->GetZ(), z);
        EXPECT_EQ(UndoCount(), undo + 1);
        // The next one stands behind it.
        ASSERT_TRUE(commands.Execute(c.id));
        // Collected again, since the earlier list was taken before the second rack existed.
        racks = Racks(c.prefix);
        ASSERT_EQ(racks.size(), 2u);
        EXPECT_GT(racks[1]->GetX(), rack->GetX());
        doc.GetUndoManager()->Undo();
        EXPECT_EQ(Racks(c.prefix).size(), 1u);
        // The selection is dropped first, so that it does not go on naming a stock that has left
        // the model. The next round selects a new one.
        doc.ClearSelection();
        doc.RemoveElement(stock, 1);
    }
}

TEST_F(StockRackTest, AStackingStockGetsAreasFacingInTurnAndNoCarrousel) {
    auto* stock = new CGLDandumiStock(0.0f, 0.0f, 0.0f, "DANDUMI_STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    // The areas take this height as their y, so a value other than 0 shows that it is passed on.
    stock->SetStockHeight(0.3f);
    doc.SelectElement(stock);
    // The command that adds a rack to an ordinary stock adds a stacking area here: the class of
    // the current stock decides what is made.
    ASSERT_TRUE(commands.Execute(33171));
    ASSERT_TRUE(commands.Execute(33171));
    std::vector<CGLRack*> areas = Racks("DANDUMI_VIRTUAL_RACK_");
    ASSERT_EQ(areas.size(), 2u);
    for (CGLRack* area : areas) {
        EXPECT_TRUE(DynamicDownCast<CGLDandumiVirtualRack>(area));
        EXPECT_EQ(area->GetParent(), stock);
        EXPECT_FLOAT_EQ(area->GetX(), 0.0f);
        EXPECT_FLOAT_EQ(area->GetY(), 0.3f);
        EXPECT_FLOAT_EQ(area->GetZ(), 0.0f);
    }
    // The areas share one position and differ in their turn: the first faces 180 degrees, the
    // second 0.
    EXPECT_FLOAT_EQ(areas[0]->GetYRotation(), 180.0f);
    EXPECT_FLOAT_EQ(areas[1]->GetYRotation(), 0.0f);
    EXPECT_EQ(areas[1]->GetBank(), 2);
    EXPECT_EQ(UndoCount(), 2);

    // The stacking stock refuses a flow rack: it leaves no element and no undo step.
    ASSERT_TRUE(commands.Execute(33287));
    // Execute returns true even though nothing is added. Its result says that the command was run,
    // not that the stock took the rack, so the checks below look at the model.
    ASSERT_TRUE(commands.Execute(33649));
    EXPECT_TRUE(Racks("FLOW_RACK_").empty());
    EXPECT_TRUE(Racks("ROTATE_RACK_").empty());
    EXPECT_EQ(stock->GetRackList().GetCount(), 2);
    EXPECT_EQ(UndoCount(), 2);
}

TEST_F(StockRackTest, ARefusedRackLeavesNoTrace) {
    auto* stock = new RefusingStock(0.0f, 0.0f, 0.0f, "STOCK_00001", 1, &doc);
    doc.AddElement(stock, TRUE);
    doc.SelectElement(stock);
    // Counted with the stock already in the model, so an equal count later means that no refused
    // rack was left behind.
    const int elements = doc.GetModelList().GetCount();
    for (UINT id : {33171u, 33287u, 33649u}) ASSERT_TRUE(commands.Execute(id));
    EXPECT_EQ(doc.GetModelList().GetCount(), elements);
    EXPECT_EQ(stock->GetRackList().GetCount(), 0);
    EXPECT_EQ(UndoCount(), 0);

    // The generation deletes what the stock refuses too.
    FillWizard(2, 2, 1);
    doc.GenerateStockRacks(stock);
    EXPECT_EQ(doc.GetModelList().GetCount(), elements);
    // The wizard's lists are used up even when the stock takes none of the racks, so they cannot
    // leak into a later generation.
    EXPECT_EQ(doc.GetRackWizardBankNumbers().GetSize(), 0);
}

TEST_F(StockRackTest, WithoutACurrentStockTheAddRackCommandsDoNothing) {
    auto* box = new CGLBox;
    box->SetDeviceNameEx("BOX_00001", FALSE);
    box->SetDocument(&doc);
    doc.AddElement(box, TRUE);
    // Two situations without a current stock: nothing selected, and a box selected, which is no
    // stock. The casts give both entries the same type, which the list in braces needs.
    for (CGLElement* current : {static_cast<CGLElement*>(nullptr), static_cast<CGLElement*>(box)}) {
        doc.ClearSelection();
        if (current) doc.SelectElement(current);
        const int elements = doc.GetModelList().GetCount();
        // The commands count as run here too, so the unchanged element count and the missing undo
        // step are what show that they did nothing.
        for (UINT id : {33171u, 33287u, 33649u}) ASSERT_TRUE(commands.Execute(id));
        EXPECT_EQ(doc.GetModelList().GetCount(), elements);
        EXPECT_EQ(UndoCount(), 0);
    }
}

} // namespace
