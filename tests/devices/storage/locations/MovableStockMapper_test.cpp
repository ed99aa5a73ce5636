// The mapper of a stock of movable racks: it reads the stock's dimensions and placement whenever
// it runs (unit layouts, edges, lanes, cell centres, aisle entrances, routes, turning), and gives
// nothing without a stock. Also the movable stock's own queries.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScratchDir.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/stocks/GLMovableStock.h"
#include "devices/storage/locations/MovableStockMapper.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

// Three racks of cell width 1.1, aisle 2.2, no gap between the racks.
class MovableStockMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        stock = std::make_unique<CGLMovableStock>();
        stock->SetRackCount(3.0f);
        stock->SetBankGap(0.0f);
        stock->ApplyProperties();
        mapper = stock->GetLocationMapper();
    }
    void UseSingleRacks(int outside) {
        stock->SetPair(0);
        stock->ApplyLoadingReverse(outside);
    }
    static void ExpectArray(const CFloatArray& a, const std::vector<float>& values) {
        ASSERT_EQ(a.GetSize(), int(values.size()));
        for (int i = 0; i < a.GetSize(); ++i) EXPECT_NEAR(a[i], values[size_t(i)], 1e-5) << "index " << i;
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    std::unique_ptr<CGLMovableStock> stock;
    CMovableStockMapper* mapper = nullptr;
};

TEST_F(MovableStockMapperTest, TheStockAnswersItsMappersQueries) {
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->GetStock(), stock.get());
    EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CGLStock)));
    EXPECT_TRUE(stock->IsMovableStock());
    EXPECT_EQ(stock->GetUnitCount(), 3);
    EXPECT_EQ(stock->IsDoubleRack(), 1);
    EXPECT_EQ(stock->GetBayCount(), 12);
    EXPECT_FLOAT_EQ(stock->GetTotalWidth(), 3 * 1.1f + 2.2f);
    stock->SetBankGap(0.04f);
    EXPECT_NEAR(stock->GetTotalWidth(), 2 * 0.04f + 3 * 1.1f + 2.2f, 1e-5);

    // Loading from outside belongs to single racks; pairing clears it.
    stock->ApplyLoadingReverse(1);
    EXPECT_EQ(stock->GetLoadingPosition(), 0);
    UseSingleRacks(1);
    EXPECT_EQ(stock->GetLoadingPosition(), 1);
    stock->SetPair(1);
    EXPECT_EQ(stock->GetLoadingPosition(), 0);

    const struct { int type, wall1, wall2; } walls[] = {{1, 1, 0}, {2, 0, 1}, {0, 0, 0}, {7, 0, 0}};
    for (const auto& w : walls) {
        stock->SetWallType(w.type);
        EXPECT_EQ(stock->HasWall1(), w.wall1) << w.type;
        EXPECT_EQ(stock->HasWall2(), w.wall2) << w.type;
    }
}

TEST_F(MovableStockMapperTest, UnitLayoutsFollowTheRackTypeAndLoadingSide) {
    CFloatArray a;
    mapper->GetPackedLayout(1, a);
    ExpectArray(a, {0.0f, 2.2f, 6.6f});
    mapper->GetPackedLayout(0, a);
    ExpectArray(a, {2.2f, 4.4f, 8.8f});
    EXPECT_NEAR(mapper->GetUnitEdge(3), 4.4f, 1e-5);
    EXPECT_NEAR(mapper->GetUnitEdge(2), 0.0f, 1e-5);  // the second rack of the first pair
    EXPECT_NEAR(mapper->GetUnitEdge(1), 2.2f, 1e-5);
    // Bank 2 open: the pair before stays packed, the pair of the open bank stands at its edge,
    // pairs after it behind the aisle.
    const struct { int open, bank; float x; } pairs[] = {{3, 1, 0.0f}, {3, 3, 4.4f}, {3, 4, 4.4f}, {2, 3, 6.6f}, {1, 2, 2.2f}};
    for (const auto& p : pairs) EXPECT_NEAR(mapper->GetUnitPosition(p.open, p.bank), p.x, 1e-5) << p.open << "/" << p.bank;
    // The racks' places with the aisle at bank 2: between the racks of the first pair.
    mapper->GetOpenLayout(2, 0, a);
    ExpectArray(a, {0.0f, 1.1f, 4.4f});
    mapper->GetOpenLayout(1, 0, a);
    ExpectArray(a, {2.2f, 3.3f, 4.4f});

    UseSingleRacks(0);
    mapper->GetPackedLayout(1, a);
    ExpectArray(a, {0.0f, 1.1f, 3.3f});
    EXPECT_NEAR(mapper->GetUnitEdge(3), 2.2f, 1e-5);
    mapper->GetOpenLayout(2, 0, a);  // the aisle in front of rack 2
    ExpectArray(a, {0.0f, 3.3f, 4.4f});
    const struct { int open, bank; float x; } singles[] = {{2, 1, 1.1f}, {2, 2, 1.1f}, {2, 3, 4.4f + 1.1f + 2.2f}};
    for (const auto& p : singles) EXPECT_NEAR(mapper->GetUnitPosition(p.open, p.bank), p.x, 1e-5) << p.bank;

    UseSingleRacks(1);
    EXPECT_NEAR(mapper->GetUnitEdge(3), 4.4f, 1e-5);
    mapper->GetOpenLayout(2, 0, a);  // the aisle behind rack 2
    ExpectArray(a, {0.0f, 1.1f, 4.4f});
}

TEST_F(MovableStockMapperTest, LanesAndCellsSitBesideTheOpenAisle) {
    const struct { int pair, outside, bank; float lane; } lanes[] = {
        {1, 0, 1, 0.55f}, {0, 0, 1, 0.55f}, {0, 1, 1, 3.3f},
        {1, 0, 2, 3.3f},   // the aisle of the first pair's second rack
        {1, 0, 3, 3.3f},   // a pair's first rack faces the aisle before it: the same aisle
        {0, 0, 2, 2.2f},   // single racks loaded inside: the aisle in front of the rack
        {0, 1, 2, 2.75f},
    };
    for (const auto& l : lanes) {
        stock->SetPair(l.pair);
        stock->ApplyLoadingReverse(l.outside);
        EXPECT_NEAR(mapper->GetLaneCentreX(l.bank, 0), l.lane, 1e-5) << l.pair << l.outside << " bank " << l.bank;
    }

    stock->SetPair(1);
    float x = 0, y = 0, z = 0;
    mapper->GetCellCentreLocal(2, 3, 2, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 1.65f, 1e-5);
    EXPECT_NEAR(y, 1.1f + 0.275f, 1e-5);
    EXPECT_NEAR(z, 2.75f, 1e-5);
    mapper->GetCellCentreLocal(3, 1, 1, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 2.75f + 2.2f, 1e-5);
    mapper->GetUnitCellCentre(3, 1, 1, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 2.75f, 1e-5);

    // The stand point of bank 2 lies in the aisle on its high side, half the aisle (or the
    // limit) from the face.
    mapper->GetAccessPoint(2, 1, &x, &z, 10.0f, 0);
    EXPECT_NEAR(x, 1.65f + 0.55f + 1.1f, 1e-5);
    EXPECT_NEAR(z, 0.55f, 1e-5);
    mapper->GetAccessPoint(3, 1, &x, &z, 0.25f, 0);
    EXPECT_NEAR(x, 4.95f - 0.55f - 0.25f, 1e-5);
}

TEST_F(MovableStockMapperTest, ConversionsFollowTheStockAtOnce) {
    float x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    mapper->GetCellCentreWorld(1, 2, 1, &x0, &y0, &z0);
    EXPECT_EQ(mapper->IsPlacementReady(), 1);
    stock->SetPosition(stock->GetX() + 10.0f, stock->GetY(), stock->GetZ());
    mapper->GetCellCentreWorld(1, 2, 1, &x1, &y1, &z1);
    EXPECT_NEAR(x1 - x0, 10.0f, 1e-5);
    EXPECT_NEAR(z1, z0, 1e-5);
    mapper->ResetPlacement();
    EXPECT_EQ(mapper->IsPlacementReady(), 0);

    // Turned by 90 degrees about y: local z runs along world x.
    stock->SetPosition(10.0f, 0.0f, 5.0f);
    stock->SetRotation(0.0f, 90.0f, 0.0f);
    float wx = 0, wy = 0, wz = 0;
    mapper->PlacementToWorld(1.0, 0.0, 2.0, &wx, &wy, &wz);
    EXPECT_NEAR(wx, 12.0f, 1e-5);
    EXPECT_NEAR(wz, 4.0f, 1e-5);
    float lx = 0, ly = 0, lz = 0;
    mapper->PlacementToLocal(wx, wy, wz, &lx, &ly, &lz);
    EXPECT_NEAR(lx, 1.0f, 1e-5);
    EXPECT_NEAR(lz, 2.0f, 1e-5);

    // A route to bank 1 from beside the block: along the near rack end into the first aisle.
    CMovableStockMapper::RouteList route;
    mapper->PlacementToWorld(3.0, 0.0, 4.0, &wx, &wy, &wz);
    mapper->BuildRoute(wx, wz, 1, 3, route, 10.0f, 0);
    const std::vector<std::pair<float, float>> local = {{3.0f, -1.1f}, {0.55f, -1.1f}, {1.1f, 2.75f}};
    ASSERT_EQ(route.size(), local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        mapper->PlacementToLocal(route[i].x, 0.0, route[i].z, &lx, &ly, &lz);
        EXPECT_NEAR(lx, local[i].first, 1e-4) << i;
        EXPECT_NEAR(lz, local[i].second, 1e-4) << i;
    }
    float sx = 0, sz = 0;
    mapper->GetAccessPointWorld(1, 3, &sx, &sz, -10.0f, 0);
    EXPECT_NEAR(sx, route.back().x, 1e-4);
    EXPECT_NEAR(sz, route.back().z, 1e-4);
}

TEST_F(MovableStockMapperTest, AisleEntrancesAreTheOpenEndsOfTheAisle) {
    stock->SetPosition(10.0f, 0.0f, 5.0f);
    const struct { int wallType, nearFlag, farFlag; } cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 1, 0}};
    for (const auto& c : cases) {
        stock->SetWallType(c.wallType);
        int nearFlag = -1, farFlag = -1;
        float nx = -7, nz = -7, fx = -7, fz = -7;
        mapper->GetAisleEntrances(2, &nearFlag, &nx, &nz, &farFlag, &fx, &fz);
        EXPECT_EQ(nearFlag, c.nearFlag) << c.wallType;
        EXPECT_EQ(farFlag, c.farFlag) << c.wallType;
        // A closed end's point stays as it was.
        EXPECT_NEAR(nx, c.nearFlag ? 13.3f : -7.0f, 1e-5);
        EXPECT_NEAR(nz, c.nearFlag ? 5.0f - 1.1f : -7.0f, 1e-5);
        EXPECT_NEAR(fx, c.farFlag ? 13.3f : -7.0f, 1e-5);
        EXPECT_NEAR(fz, c.farFlag ? 5.0f + 13.2f + 1.1f : -7.0f, 1e-4);
    }
    // The aisle entrance nearest a point, at the far end for a point past half the rack.
    stock->SetWallType(0);
    float ex = 0, ez = 0;
    mapper->GetAisleEntryNear(11.0f, 5.0f + 12.0f, 2, &ex, &ez);
    EXPECT_NEAR(ex, 13.3f, 1e-5);
    EXPECT_NEAR(ez, 5.0f + 14.3f, 1e-4);
}

TEST_F(MovableStockMapperTest, LoadsTurnWithoutAReferenceOnlyInDoubleRacks) {
    CGLBox load;
    const struct { int pair, bank; float low, high; } cases[] = {
        {1, 1, 180.0f, 0.0f}, {1, 2, 0.0f, 180.0f}, {0, 1, 0.0f, 0.0f}, {0, 2, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        stock->SetPair(c.pair);
        load.SetBankBayLevel(c.bank, 1, 1);
        load.SetYRotation(0.0f);
        mapper->TurnIfOnLowSide(nullptr, &load);
        EXPECT_FLOAT_EQ(load.GetYRotation(), c.low) << c.pair << "/" << c.bank;
        load.SetYRotation(0.0f);
        mapper->TurnIfOnHighSide(nullptr, &load);
        EXPECT_FLOAT_EQ(load.GetYRotation(), c.high) << c.pair << "/" << c.bank;
    }
}

TEST(MovableStockMapperWithoutStock, GivesNothingAndLeavesOutValuesAlone) {
    CMovableStockMapper mapper(nullptr);
    EXPECT_EQ(mapper.GetTotalWidth(), 0.0f);
    EXPECT_EQ(mapper.GetLaneCentreX(1, 0), 0.0f);
    EXPECT_EQ(mapper.GetUnitEdge(3), 0.0f);
    EXPECT_EQ(mapper.IsDoubleRack(), 0);
    EXPECT_EQ(mapper.UpdatePlacement(), 0);
    float x = 7, y = 7, z = 7;
    mapper.GetCellCentreWorld(1, 1, 1, &x, &y, &z);
    mapper.GetCellCentreLocal(1, 1, 1, &x, &y, &z, nullptr);
    mapper.GetBlockCentre(&x, &y, &z);
    mapper.GetAccessPointWorld(1, 1, &x, &z, 1.0f, 0);
    mapper.GetNextWaypoint(1.0f, 1.0f, 1, 1, &x, &z, 0);
    mapper.PlacementToWorld(1.0, 1.0, 1.0, &x, &y, &z);
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 7.0f);
    EXPECT_EQ(z, 7.0f);
    CMovableStockMapper::RouteList route;
    mapper.BuildRoute(1.0f, 1.0f, 1, 1, route, 1.0f, 0);
    EXPECT_TRUE(route.empty());
    int nearFlag = 1, farFlag = 1;
    mapper.GetAisleEntrances(1, &nearFlag, &x, &z, &farFlag, &x, &z);
    EXPECT_EQ(nearFlag, 0);
    EXPECT_EQ(farFlag, 0);
    CFloatArray a;
    mapper.GetPackedLayout(1, a);
    EXPECT_EQ(a.GetSize(), 0);
}

}  // namespace
