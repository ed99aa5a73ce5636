// The customer's stocks and their location mappers: the stock's validated parameters and its own
// mapper with the aisle routes it forwards, the movable stock's units and bank numbering, and the
// movable stock's mapper, which resolves every bank to its unit and reads the stock live.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMovableStockMapper.h"
#include "custom/pradol/PradolStock.h"

namespace {

TEST(PradolStock, ValidationRepairsTheParameters) {
    const struct {
        const char* what;
        void (*set)(CPradolStock&);
        bool (*holds)(CPradolStock&);
    } cases[] = {
        {"both walls keep wall 1", [](CPradolStock& s) { s.SetWall1(1), s.SetWall2(1); },
         [](CPradolStock& s) { return s.HasWall1() == 1 && s.HasWall2() == 0; }},
        {"first level follows the cell height", [](CPradolStock& s) { s.SetCellHeight(2.0f), s.SetFirstLevelHeight(9.0f); },
         [](CPradolStock& s) { return s.GetFirstLevelHeight() == 0.5f; }},
        {"bay count from the spans", [](CPradolStock& s) { s.SetSpanCount(2), s.SetSpanCellCount(5), s.SetBayCount(3); },
         [](CPradolStock& s) { return s.GetBayCount() == 10; }},
        {"negative sizes back to defaults", [](CPradolStock& s) { s.SetCellLength(-1.0f), s.SetRackSeparation(-1.0f); },
         [](CPradolStock& s) { return s.GetCellLength() == 1.1f && s.GetRackSeparation() == 2.5f; }},
        {"at least one rack and level", [](CPradolStock& s) { s.SetStockCount(0.5f), s.SetLevelCount(0); },
         [](CPradolStock& s) { return s.GetStockCount() == 1.0f && s.GetLevelCount() == 1; }},
    };
    for (const auto& c : cases) {
        CPradolStock stock;
        c.set(stock);
        EXPECT_EQ(stock.Validate(), 1);
        EXPECT_TRUE(c.holds(stock)) << c.what;
    }
    CPradolStock stock;
    stock.SetLoadingPosition(5);
    EXPECT_EQ(stock.GetLoadingPosition(), 0);
    EXPECT_EQ(stock.GetLocationMapper(), nullptr);  // made by the bare factory: no mapper yet
}

TEST(PradolStock, RoutesGoThroughItsOwnMapperAndPlacement) {
    CPradolStock stock(10.0f, 0.0f, 20.0f, "PRADOL_STOCK_1", 1, nullptr, nullptr);
    CRackLocationMapper* mapper = stock.GetLocationMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->GetFrame(), &stock.GetLocalFrame());
    EXPECT_FLOAT_EQ(mapper->GetTotalWidth(), 2.5f + 2 * 1.1f);

    // Along the near rack end into the aisle of bank 1 (x 1.1 to 3.6) to the stand point.
    CRackLocationMapper::RouteList route;
    stock.BuildRoute(15.0f, 23.0f, 1, 1, route, 10.0f, 0);
    const std::vector<std::pair<double, double>> expected = {{15.0, 18.9}, {12.35, 18.9}, {12.35, 20.55}};
    ASSERT_EQ(route.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(route[i].x, expected[i].first, 1e-4) << i;
        EXPECT_NEAR(route[i].z, expected[i].second, 1e-4) << i;
    }
    route.clear();
    stock.BuildRoute(12.0f, 25.0f, 1, 1, route, 10.0f, 0);  // already in the aisle
    ASSERT_EQ(route.size(), 1u);

    // Moving the stock moves its routes.
    stock.SetPosition(20.0f, 0.0f, 20.0f);
    float x = 0, z = 0;
    stock.GetNextWaypoint(25.0f, 23.0f, 1, 1, &x, &z, 0);
    EXPECT_NEAR(x, 22.35f, 1e-4);
    EXPECT_NEAR(z, 18.9f, 1e-4);
    float px = 25.0f, pz = 33.0f;
    stock.GetRackEndWaypoint(21.0f, 21.0f, &px, &pz);
    EXPECT_NEAR(px, 21.0f, 1e-4);
    EXPECT_NEAR(pz, 20.0f + 14.3f, 1e-4);

    // With the walls set on the sheet, the rebuilt mapper enters from the far end.
    stock.SetWall1(1);
    stock.UpdateLocationMapper();
    stock.GetNextWaypoint(25.0f, 21.0f, 1, 1, &x, &z, 0);
    EXPECT_NEAR(z, 20.0f + 14.3f, 1e-4);
}

class PradolMovableStockTest : public ::testing::Test {
protected:
    void Build(float racks, int pair) {
        stock.SetStockCount(racks);
        stock.SetDoubleRack(pair);
        stock.BuildRackUnits(1);
    }
    std::vector<int> UnitRacks() {
        std::vector<int> racks;
        for (int i = 0; i < stock.GetUnitListCount(); ++i) racks.push_back(int(stock.GetUnit(i)->GetStockCount()));
        return racks;
    }

    ScratchDir scratch;
    CPradolMovableStock stock;
    CPradolMovableStockMapper* mapper = stock.GetMovableMapper();
};

TEST_F(PradolMovableStockTest, UnitsHoldOneOrTwoRacksAndBorrowTheStocksMapper) {
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(stock.GetLocationMapper(), mapper);
    EXPECT_EQ(mapper->GetStock(), &stock);
    EXPECT_EQ(UnitRacks(), std::vector<int>({2}));  // the default: two racks, double

    const struct { float racks; int pair; std::vector<int> units; int banks; } cases[] = {
        {5.0f, 1, {2, 2, 1}, 6}, {5.0f, 0, {1, 1, 1, 1, 1}, 5}, {2.5f, 1, {2, 1}, 4}, {6.0f, 1, {2, 2, 2}, 6},
    };
    for (const auto& c : cases) {
        Build(c.racks, c.pair);
        EXPECT_EQ(UnitRacks(), c.units) << c.racks << "/" << c.pair;
        EXPECT_EQ(stock.GetUnitCount(), int(c.units.size()));
        EXPECT_EQ(mapper->GetBankTotal(), c.banks) << c.racks << "/" << c.pair;
    }
    for (int i = 0; i < stock.GetUnitListCount(); ++i) {
        EXPECT_EQ(stock.GetUnit(i)->GetLocationMapper(), mapper);
        EXPECT_EQ(stock.GetUnit(i)->GetParent(), &stock);
        EXPECT_NEAR(stock.GetUnit(i)->GetX(), 2.2f * float(i), 1e-5);  // packed one after the other
    }
    // A mapper made anew (the sheet applied) is the one the units use from then on.
    stock.UpdateLocationMapper();
    EXPECT_NE(stock.GetLocationMapper(), mapper);
    for (int i = 0; i < stock.GetUnitListCount(); ++i)
        EXPECT_EQ(stock.GetUnit(i)->GetLocationMapper(), stock.GetLocationMapper());
    float x = 7, y = 7, z = 7;
    stock.GetUnit(0)->GetLocationMapper()->GetCellCentreLocal(1, 1, 1, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 0.55f + 2.5f, 1e-5);
}

TEST_F(PradolMovableStockTest, BanksResolveToTheirUnits) {
    Build(6.0f, 1);
    CPradolStock* third = stock.GetUnit(2);
    EXPECT_EQ(stock.GetUnitFirstBank(third), 4);

    int bank = 1;
    CPradolStock* unit = third;
    EXPECT_EQ(mapper->ResolveUnit(&bank, &unit), 5);  // counted inside the given unit
    EXPECT_EQ(bank, 1);

    bank = 5, unit = nullptr;
    EXPECT_EQ(mapper->ResolveUnit(&bank, &unit), 5);  // counted through the block
    EXPECT_EQ(unit, third);
    EXPECT_EQ(bank, 1);

    bank = 3;
    EXPECT_EQ(mapper->ToUnitBank(&bank, 0, 0), 3);
    EXPECT_EQ(bank, 1);

    for (int outside : {7, 0, -1}) {
        bank = outside, unit = nullptr;
        EXPECT_EQ(mapper->ResolveUnit(&bank, &unit), -1) << outside;
        EXPECT_EQ(bank, outside);
        EXPECT_EQ(unit, nullptr);
    }
}

TEST_F(PradolMovableStockTest, PositionsComeFromTheBankCountedThroughTheBlock) {
    Build(6.0f, 1);
    float x = 0, y = 0, z = 0;
    mapper->GetCellCentreLocal(3, 2, 2, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 1.1f * 2.5f + 2.5f, 1e-5);
    EXPECT_NEAR(y, 1.1f + 0.275f, 1e-5);
    EXPECT_NEAR(z, 1.65f, 1e-5);
    float ux = 0, uy = 0, uz = 0;
    mapper->GetCellCentreLocal(1, 2, 2, &ux, &uy, &uz, stock.GetUnit(1));  // bank 1 of the second unit
    EXPECT_EQ(ux, x);
    mapper->GetUnitCellCentre(3, 2, 2, &ux, &uy, &uz, nullptr);
    EXPECT_NEAR(ux, 0.55f, 1e-5);
    mapper->GetUnitCellCentre(4, 2, 2, &ux, &uy, &uz, nullptr);
    EXPECT_NEAR(ux, 1.65f, 1e-5);

    const struct { int pair, outside, bank; float lane; } lanes[] = {
        {1, 0, 1, 1.25f}, {1, 0, 2, 3.45f}, {0, 0, 2, 3.45f}, {0, 1, 2, 4.15f - 1.8f},
    };
    for (const auto& l : lanes) {
        stock.SetDoubleRack(l.pair);
        stock.SetLoadingPosition(l.outside);
        EXPECT_NEAR(mapper->GetLaneCentreX(l.bank, 0), l.lane, 1e-5) << l.pair << l.outside << " bank " << l.bank;
    }
    stock.SetDoubleRack(1);
    stock.SetLoadingPosition(0);
    mapper->GetAccessPoint(1, 1, &x, &z, 10.0f, 0);
    EXPECT_NEAR(x, 3.05f - 1.8f, 1e-5);  // odd bank of a pair: the aisle on its low side
    mapper->GetAccessPoint(2, 1, &x, &z, 0.5f, 0);
    EXPECT_NEAR(x, 1.65f + 0.55f + 0.5f, 1e-5);

    // Moving the stock moves its cells at once.
    float wx0 = 0, wy0 = 0, wz0 = 0, wx1 = 0, wy1 = 0, wz1 = 0;
    mapper->GetCellCentreWorld(3, 2, 2, &wx0, &wy0, &wz0);
    stock.SetPosition(10.0f, 0.0f, 0.0f);
    mapper->GetCellCentreWorld(3, 2, 2, &wx1, &wy1, &wz1);
    EXPECT_NEAR(wx1 - wx0, 10.0f, 1e-5);
    EXPECT_EQ(mapper->IsPlacementReady(), 1);
}

TEST_F(PradolMovableStockTest, ABankNoUnitHoldsGivesNoResult) {
    Build(6.0f, 1);
    float x = 7, y = 7, z = 7;
    mapper->GetCellCentreLocal(7, 1, 1, &x, &y, &z, nullptr);
    mapper->GetCellCentreWorld(7, 1, 1, &x, &y, &z);
    mapper->GetUnitCellCentre(7, 1, 1, &x, &y, &z, nullptr);
    mapper->GetAccessPoint(7, 1, &x, &z, 1.0f, 0);
    mapper->GetNextWaypoint(1.0f, 1.0f, 7, 1, &x, &z, 0);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
    EXPECT_EQ(z, 7.0f);
    EXPECT_EQ(mapper->GetLaneCentreX(7, 0), 0.0f);
    EXPECT_EQ(mapper->IsOuterFace(7, 0), 0);
    CRackLocationMapper::RouteList route;
    mapper->BuildRoute(1.0f, 1.0f, 7, 1, route, 1.0f, 0);
    EXPECT_TRUE(route.empty());
    CFloatArray a;
    a.Add(9.0f);
    EXPECT_EQ(mapper->GetOpenLayout(7, nullptr, a), 0.0f);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], 9.0f);
}

TEST_F(PradolMovableStockTest, OpenLayoutsPlaceTheUnitsAroundTheAisle) {
    Build(6.0f, 1);
    CFloatArray a;
    // Bank 3 open: the first unit packed, the unit of bank 3 at its edge, the unit after behind it.
    EXPECT_NEAR(mapper->GetOpenLayout(3, nullptr, a), 4.7f, 1e-5);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_NEAR(a[0], 0.0f, 1e-5);
    EXPECT_NEAR(a[1], 4.7f, 1e-5);
    EXPECT_NEAR(a[2], 2.2f + 4.7f, 1e-5);
    mapper->GetPackedLayout(1, a);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_NEAR(a[2], 6.6f, 1e-5);

    Build(3.0f, 0);
    EXPECT_NEAR(mapper->GetOpenLayout(1, nullptr, a), 0.0f, 1e-5);
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_NEAR(a[0], 0.0f, 1e-5);
    EXPECT_NEAR(a[1], 0.0f, 1e-5);  // index m takes the edge of the open bank
    EXPECT_NEAR(a[2], 2.2f + 2.5f, 1e-5);  // behind the aisle: one rack separation further
}

}  // namespace
