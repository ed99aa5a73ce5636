/*
 * Checks the footprint of a turned load, the level heights of a rack and the random looks of boxes
 * and cartons. The random test seeds the run's generator itself and resets it at the end, so that
 * its seed does not reach later tests.
 */
#include <gtest/gtest.h>

#include "core/ElementGeometry.h"
#include "core/GLElement.h"
#include "fw/CrtRandom.h"

TEST(ElementGeometry, FootprintOfATurnedLoad) {
    CGLElement load;
    load.SetDimensions(1.2f, 0.8f, 0.5f);
    load.SetYRotation(90.0f);
    // A drawable element keeps its own length whatever its turn.
    EXPECT_FLOAT_EQ(GetFootprintLength(&load), 1.2f);
    // Once the element is not drawable its turn counts: at 90 degrees length and width change
    // places.
    load.SetDrawable(0);
    EXPECT_NEAR(GetFootprintLength(&load), 0.8f, 1e-6);
    EXPECT_NEAR(GetFootprintWidth(&load), 1.2f, 1e-6);
    // The angle is added to the element's own: 90 - 90 = 0 gives the unturned length.
    EXPECT_NEAR(GetFootprintLengthAt(&load, -90.0f), 1.2f, 1e-6);
    load.SetYRotation(0.0f);
    EXPECT_FLOAT_EQ(GetFootprintLength(&load), 1.2f);
    EXPECT_FLOAT_EQ(GetFootprintWidth(&load), 0.8f);
}

TEST(ElementGeometry, LevelHeights) {
    CGLElement rack;
    rack.SetHeight(9.0f);
    CFloatArray levels;
    SetLevelHeights(&rack, levels, 4, 0.5f, 1.0f, 0.25f);
    ASSERT_EQ(levels.GetSize(), 4);
    EXPECT_FLOAT_EQ(levels[0], 0.5f);
    // Levels are 1.0 + 0.25 apart, so the fourth stands at 0.5 + 3.75 = 4.25, which also becomes
    // the rack's height.
    EXPECT_FLOAT_EQ(levels[3], 0.5f + 3 * 1.25f);
    EXPECT_FLOAT_EQ(rack.GetHeight(), levels[3]);
    // Zero levels empty the array but leave the height at 4.25.
    SetLevelHeights(&rack, levels, 0, 7.0f, 1.0f, 1.0f);
    EXPECT_EQ(levels.GetSize(), 0);
    EXPECT_FLOAT_EQ(rack.GetHeight(), 0.5f + 3 * 1.25f);
}

TEST(ElementGeometry, RandomAppearanceIsRepeatableForASeededRun) {
    auto draw = [] {
        fw::SeedRunRandom(77);
        CGLElement box;
        RandomizeBoxAppearance(&box);
        return std::vector<float>{box.GetLength(), box.GetWidth(), box.GetHeight(), box.GetColor1Red(),
                                  box.GetColor1Blue(), box.GetColor1Green()};
    };
    std::vector<float> a = draw(), b = draw();
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(a[2], 0.3f);
    for (float v : {a[0], a[3], a[4], a[5]}) {
        EXPECT_GE(v, 0.2f);
        // The largest draw, 32767, gives about 0.61.
        EXPECT_LE(v, 0.2f + 32767 * 0.0000125f + 1e-6f);
    }
    // Successive draws differ (one generator per run, not reseeded per call).
    EXPECT_NE(a[3], a[4]);

    CGLElement carton;
    RandomizeCartonSize(&carton, 0.6, 0.4, 0.5, 0.3, 0.4, 0.2);
    EXPECT_GE(carton.GetLength(), 0.4f);
    EXPECT_LE(carton.GetLength(), 0.6f);
    EXPECT_GE(carton.GetWidth(), 0.3f);
    EXPECT_LE(carton.GetHeight(), 0.4f);
    EXPECT_GE(carton.GetColor1Green(), 0.2f);
    EXPECT_LE(carton.GetColor1Green(), 0.7f);
    fw::ResetRunRandom();
}
