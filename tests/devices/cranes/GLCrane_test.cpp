// The stacker crane's level table: uniform levels above the first, and the base of a level
// clamped to the table.
#include <gtest/gtest.h>

#include "devices/cranes/GLCrane.h"

TEST(GLCraneLevels, TheUniformTableStacksCellHeightsAndBeamsAndClampsItsLevels) {
    CGLCrane crane;
    crane.SetRackCellHeight(1.5f);
    crane.SetBeamHeight(0.1f);
    crane.SetRack1stLevelHeight(0.3f);
    crane.SetLevelCount(3);
    crane.UpdateRackLayout();
    const float bases[] = {0.3f, 1.9f, 3.5f, 5.1f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], bases[i]) << i;
    EXPECT_FLOAT_EQ(crane.GetCraneHeight(), 5.1f);
    EXPECT_FLOAT_EQ(crane.GetHeight(), 5.1f);
    const struct { int level; float base; } cases[] = {{0, 0.3f}, {-2, 0.3f}, {1, 0.3f}, {3, 3.5f}, {4, 5.1f}, {9, 5.1f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(crane.GetLevelBase(c.level), c.base) << c.level;

    // The defaults: the first level at 0.275, 1.2 apart.
    CGLCrane fresh;
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(1), 0.275f);
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(2), 1.475f);
    EXPECT_FLOAT_EQ(fresh.GetRackCellLength(), 1.1f);
    EXPECT_FLOAT_EQ(fresh.GetCraneBaseHeight(), 0.13f);
    // No levels: only the first level's base (the rack refresh would raise the count to 1).
    fresh.SetLevelCount(0);
    fresh.RebuildLevelTable();
    EXPECT_EQ(fresh.GetLevelTable().GetSize(), 1);
    EXPECT_FLOAT_EQ(fresh.GetLevelBase(5), 0.275f);
}

TEST(GLCraneLevels, EditedHeightsStackOnTheirOwnAndTheRestContinueUniformly) {
    CGLCrane crane;
    crane.SetRackCellHeight(1.5f);
    crane.SetBeamHeight(0.1f);
    crane.SetRack1stLevelHeight(0.3f);
    crane.SetLevelCount(3);
    crane.SetLevelHeightsEdited(1);
    CFloatArray heights;
    heights.Add(0.5f);
    heights.Add(1.2f);
    crane.RebuildLevelTable(heights);
    const float bases[] = {0.5f, 1.8f, 3.4f, 5.0f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], bases[i]) << i;
    EXPECT_FLOAT_EQ(crane.GetCraneHeight(), 5.0f);

    // A rack refresh keeps edited heights, and a new level continues uniformly above them.
    crane.SetLevelCount(4);
    crane.UpdateRackLayout();
    const float more[] = {0.5f, 1.8f, 3.4f, 5.0f, 6.6f};
    ASSERT_EQ(crane.GetLevelTable().GetSize(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(crane.GetLevelTable()[i], more[i]) << i;
    // With the flag off the table is uniform again.
    crane.SetLevelHeightsEdited(0);
    crane.UpdateRackLayout();
    EXPECT_FLOAT_EQ(crane.GetLevelBase(2), 1.9f);
}
