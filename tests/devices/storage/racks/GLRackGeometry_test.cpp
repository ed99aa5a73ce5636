// The rack's shape: spans, level lines, cell offsets, the turned test, the points in front of the
// cells, the footprint it registers with the route planner, and the cell lamps.
#include <gtest/gtest.h>

#include "devices/storage/StockLocationFixture.h"

namespace {

class RackGeometryTest : public StockLocationFixture {
protected:
    // Cell 1.2 long x 1.0 high x 0.9 wide, bar 0.05, first level 0.3, 4 levels, 10 bays, 3 spans of 4.
    CGLRack* MakeRack(const char* name = "R1") {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx(name, FALSE);
        rack->SetCellLength(1.2f);
        rack->SetCellHeight(1.0f);
        rack->SetCellWidth(0.9f);
        rack->SetRackBarDiameter(0.05f);
        rack->SetRack1stLevelHeight(0.3f);
        rack->SetLevelCount(4);
        rack->SetBayCount(10);
        rack->SetSpanCount(3);
        rack->SetSpanCellCount(4);
        rack->ComputeSpanWidths();
        rack->ComputeLevelLinesFromHeights();
        rack->ComputeEndLamps();
        doc.AddElement(rack, TRUE);
        return rack;
    }
};

TEST_F(RackGeometryTest, ANewRackHasTheBuiltInShape) {
    auto* rack = new CGLRack;
    doc.AddElement(rack, TRUE);
    EXPECT_EQ(rack->GetBayCount(), 12);
    EXPECT_EQ(rack->GetLevelCount(), 3);
    EXPECT_EQ(rack->GetBank(), 1);
    EXPECT_EQ(rack->GetRackVersion(), 21);
    ASSERT_EQ(rack->GetLevelLines().GetSize(), 3);
    const float lines[] = {0.275f, 1.425f, 2.575f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(rack->GetLevelLines()[i], lines[i]) << i;
    EXPECT_FLOAT_EQ(rack->GetRackHeight(), 2.625f);
    EXPECT_FLOAT_EQ(rack->GetRackLength(), 13.25f);
    EXPECT_FLOAT_EQ(rack->GetHeight(), 2.575f);
    EXPECT_FLOAT_EQ(rack->GetLength(), 13.25f);
    for (int level : {0, 1, 2, 3, 7}) EXPECT_NEAR(rack->GetLevelClearHeight(level), 1.1f, 1e-5f) << level;
    ASSERT_EQ(rack->GetSpanWidths().GetSize(), 3);
    for (float w : rack->GetSpanWidths()) EXPECT_FLOAT_EQ(w, 4.4f);
    // Every cell lamp and the end lamps are off, in colour 3.
    EXPECT_EQ(rack->GetLampTableSize(), 36);
    float rgb[3];
    rack->GetCellLampColor(1, 12, 3, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.2f);
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[2], 0.2f);
}

TEST_F(RackGeometryTest, SpansLevelsAndCellOffsetsFollowTheSettings) {
    CGLRack* rack = MakeRack();
    const float lines[] = {0.3f, 1.35f, 2.4f, 3.45f};
    ASSERT_EQ(rack->GetLevelLines().GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rack->GetLevelLines()[i], lines[i], 1e-5f) << i;
    EXPECT_NEAR(rack->GetRackHeight(), 3.5f, 1e-5f);
    EXPECT_NEAR(rack->GetRackLength(), 12.05f, 1e-5f);
    EXPECT_NEAR(rack->GetLength(), 12.05f, 1e-5f);
    EXPECT_FLOAT_EQ(rack->GetWidth(), 0.9f);
    const float spans[] = {4.8f, 4.8f, 2.4f};
    ASSERT_EQ(rack->GetSpanWidths().GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rack->GetSpanWidths()[i], spans[i], 1e-5f) << i;

    const struct {
        int face, bay, level, reversed;
        float x, y, z;
    } cells[] = {
        {1, 4, 2, 0, 0.45f, 1.35f, 4.225f},
        {1, 4, 2, 1, 0.45f, 1.35f, 7.825f},
        {1, 1, 0, 0, 0.45f, 0.3f, 0.625f},   // level below 1 is level 1
        {1, 1, 9, 0, 0.45f, 3.45f, 0.625f},  // above the top: the top line
        {2, 10, 4, 0, 1.35f, 3.45f, 11.425f},
    };
    for (const auto& c : cells) {
        rack->SetReverseCellOrder(c.reversed);
        float x = 0, y = 0, z = 0;
        rack->GetCellOffsets(c.face, c.bay, c.level, &x, &y, &z);
        EXPECT_NEAR(x, c.x, 1e-5f) << c.bay << "/" << c.level << " r" << c.reversed;
        EXPECT_NEAR(y, c.y, 1e-5f) << c.bay << "/" << c.level << " r" << c.reversed;
        EXPECT_NEAR(z, c.z, 1e-4f) << c.bay << "/" << c.level << " r" << c.reversed;
    }

    // The wizard's level heights stand in for the cell height where given.
    CFloatArray heights;
    for (float h : {2.0f, 0.5f, 9.0f, 9.0f}) heights.Add(h);
    rack->SetLevelHeights(heights);
    const float wizard[] = {0.3f, 2.35f, 2.9f, 11.95f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rack->GetLevelLines()[i], wizard[i], 1e-4f) << i;
    EXPECT_NEAR(rack->GetLevelClearHeight(1), 2.0f, 1e-5f);
    EXPECT_NEAR(rack->GetLevelClearHeight(4), 1.0f, 1e-5f);
}

TEST_F(RackGeometryTest, EndLampsSitAtAFixedHeightOrBelowALowRackTop) {
    CGLRack* rack = MakeRack();
    EXPECT_DOUBLE_EQ(rack->GetEndLampElevation(), 1.075);
    EXPECT_NEAR(rack->GetEndLampWidth(), 0.225, 1e-6);
    EXPECT_NEAR(rack->GetEndLampHeight(), 0.05625, 1e-6);
    // A rack 0.5 high: the lamps end at its top.
    rack->SetLevelCount(1);
    rack->SetRack1stLevelHeight(0.45f);
    rack->ComputeLevelLinesFromHeights();
    rack->ComputeEndLamps();
    EXPECT_NEAR(rack->GetEndLampElevation(), 0.5 - 0.05625, 1e-6);
}

TEST_F(RackGeometryTest, TheTurnedTestLooksAtTheWholeDegreesAboutY) {
    CGLRack* rack = MakeRack();
    const struct {
        float degrees;
        bool turned;
    } cases[] = {{90, true},  {270, true},  {450, true},  {-90, true}, {180, true},  {135, true},
                 {0, false},  {45, false},  {-45, false}, {720, false}, {360, false}, {0.5f, false}};
    for (const auto& c : cases) {
        rack->SetRotation(0.0f, c.degrees, 0.0f);
        EXPECT_EQ(rack->IsTurned(), c.turned) << c.degrees;
    }
}

TEST_F(RackGeometryTest, CellPointsAreWorldPointsInFrontOfTheCells) {
    CGLRack* rack = MakeRack();
    float x = -1, z = -1;
    ASSERT_EQ(rack->GetCellExitPoint(1, 4, &x, &z), 1);
    EXPECT_NEAR(x, 1.55f, 1e-5f);
    EXPECT_NEAR(z, 4.225f, 1e-4f);
    float ex = -1, ez = -1;
    ASSERT_EQ(rack->GetCellEntrancePoint(1, 4, &ex, &ez), 1);
    EXPECT_FLOAT_EQ(ex, x);
    EXPECT_FLOAT_EQ(ez, z);
    // The even face is reached from the other side.
    ASSERT_EQ(rack->GetCellExitPoint(2, 4, &x, &z), 1);
    EXPECT_NEAR(x, 1.35f - 1.1f, 1e-5f);
    // Outside the rack: nothing, outputs untouched.
    x = z = 99.0f;
    for (int bay : {0, 11}) {
        EXPECT_EQ(rack->GetCellExitPoint(1, bay, &x, &z), 0) << bay;
        float cy = 99.0f;
        EXPECT_EQ(rack->SetLocationLoad(1, bay, 1, &x, &cy, &z), 0) << bay;
        EXPECT_FLOAT_EQ(cy, 99.0f);
    }
    EXPECT_FLOAT_EQ(x, 99.0f);

    // Moved and turned, the points follow the placement.
    rack->SetPosition(10.0f, 0.0f, 5.0f);
    rack->SetRotation(0.0f, 90.0f, 0.0f);
    float cx = 0, cy = 0, cz = 0;
    ASSERT_EQ(rack->SetLocationLoad(1, 4, 2, &cx, &cy, &cz), 1);
    float lx = 0, ly = 0, lz = 0;
    rack->WorldToLocal(cx, cy, cz, &lx, &ly, &lz);
    EXPECT_NEAR(lx, 0.45f, 1e-4f);
    EXPECT_NEAR(ly, 1.35f, 1e-4f);
    EXPECT_NEAR(lz, 4.225f, 1e-4f);
    EXPECT_NEAR(cy, 1.35f, 1e-5f);
    // Through the stock's forwards (face 1).
    float sx = 0, sz = 0;
    ASSERT_EQ(rack->GetCellFrontPoint(1, 4, &sx, &sz), 1);
    float wx = 0, wy = 0, wz = 0;
    rack->LocalToWorld(1.55f, 0.0f, 4.225f, &wx, &wy, &wz);
    EXPECT_NEAR(sx, wx, 1e-4f);
    EXPECT_NEAR(sz, wz, 1e-4f);
}

TEST_F(RackGeometryTest, AislePointsStandLevelWithTheBayOrPastTheNearerEnd) {
    CGLRack* rack = MakeRack();
    rack->SetRackSeparation(2.0f);
    // Face 1's aisle line: 0.9 + 1.0 = 1.9. A walker beyond it (x > 1.9, not turned) is
    // level with the bay; a walker short of it goes round the nearer end.
    float x = 0, z = 0;
    ASSERT_EQ(rack->GetLocationState(3.0f, 2.0f, 1, 4, &x, &z), 1);
    EXPECT_NEAR(x, 1.9f, 1e-5f);
    EXPECT_NEAR(z, 3.0f * 1.2f + 0.6f, 1e-4f);
    ASSERT_EQ(rack->GetLocationState(1.0f, 2.0f, 1, 4, &x, &z), 1);
    EXPECT_NEAR(z, -1.2f, 1e-5f);
    ASSERT_EQ(rack->GetLocationState(1.0f, 11.0f, 1, 4, &x, &z), 1);
    EXPECT_NEAR(z, 12.0f + 1.2f, 1e-4f);
    // A bay below the first answers its local number and writes nothing.
    rack->SetFirstBayNumber(3);
    x = z = 7.0f;
    EXPECT_EQ(rack->GetLocationState(3.0f, 2.0f, 1, 1, &x, &z), -1);
    float px = 7.0f, pz = 7.0f;
    EXPECT_EQ(rack->GetCellPosition(3.0f, 2.0f, &px, &pz, 2), 0);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FLOAT_EQ(px, 7.0f);
    // The walker's own x is kept; the along-rack coordinate is the bay's middle when the given
    // point lies beyond the cell width.
    rack->SetFirstBayNumber(1);
    px = 2.0f, pz = 0.0f;
    ASSERT_EQ(rack->GetCellPosition(3.0f, 2.0f, &px, &pz, 4), 1);
    EXPECT_NEAR(px, 3.0f, 1e-5f);
    EXPECT_NEAR(pz, 4.2f, 1e-4f);
}

TEST_F(RackGeometryTest, TheFootprintIsRegisteredWithTheFloorPlannerWhenTheRackIsABarrier) {
    CGLRack* rack = MakeRack("RACK_A");
    rack->SetPosition(2.0f, 0.0f, 3.0f);
    ASSERT_TRUE(rack->GetOutlineQuad());
    const CRoutePlanner::AreaObstacle* quad = planner->FindAreaObstacle("RACK_A");
    ASSERT_TRUE(quad);
    const float corners[4][2] = {{2.0f, 3.0f}, {2.9f, 3.0f}, {2.9f, 15.05f}, {2.0f, 15.05f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad->corners[i][0], corners[i][0], 1e-4f) << i;
        EXPECT_NEAR(quad->corners[i][1], 0.0f, 1e-5f) << i;
        EXPECT_NEAR(quad->corners[i][2], corners[i][1], 1e-4f) << i;
    }
    // The stock's registration reaches its racks.
    auto* other = MakeRack("RACK_B");
    stock->AddMember(other);
    stock->RegisterObstacles();
    EXPECT_TRUE(planner->FindAreaObstacle("RACK_B"));

    auto* open = MakeRack("RACK_C");
    open->SetBarrier(0);
    EXPECT_FALSE(open->GetOutlineQuad());
    EXPECT_FALSE(planner->FindAreaObstacle("RACK_C"));
}

TEST_F(RackGeometryTest, CellLampsLightAndGoOutWithTheEndLamps) {
    CGLRack* rack = MakeRack();
    rack->SetRackColor(0.1f, 0.1f, 0.1f);
    rack->SetLampMode(2);
    float rgb[3];
    rack->SetCellColor(1, 4, 2, 1.0f, 0.0f, 0.0f);
    rack->GetCellLampColor(1, 4, 2, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 1.0f);
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[0], 1.0f);
    rack->SetCellColor(1, 5, 2, 0.0f, 1.0f, 0.0f);
    rack->RestoreCellColor(1, 4, 2);
    rack->GetCellLampColor(1, 4, 2, rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.1f);
    // Another lamp is still lit: the end lamps keep their colour until every lamp is off.
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[1], 1.0f);
    rack->RestoreCellColor(1, 5, 2);
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[1], 0.1f);

    // The middle-level mode lights level 4 / 2 + 1 = 3 whatever level is asked.
    rack->SetLampMode(1);
    rack->SetCellColor(1, 2, 4, 0.0f, 0.0f, 1.0f);
    rack->GetCellLampColor(1, 2, 3, rgb);
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
    rack->GetCellLampColor(1, 2, 4, rgb);
    EXPECT_FLOAT_EQ(rgb[2], 0.1f);
    // Cells outside the rack change nothing.
    rack->SetLampMode(2);
    rack->SetCellColor(1, 11, 1, 0.5f, 0.5f, 0.5f);
    rack->SetCellColor(2, 1, 1, 0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(rack->GetEndLampColor()[2], 1.0f);
}

} // namespace
