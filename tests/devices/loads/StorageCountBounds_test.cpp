// Counts a sheet, a parameter or a settings file sets for a store or a stock are brought within
// what the store's record reads back: each count on its own, then the cells they make together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "devices/loads/RecordLayout.h"

TEST(StorageCountBounds, EachCountAndTheirProductStayWithinWhatARecordReads) {
    const struct {
        int in[3];
        int64_t factor, cells;
        int out[3];
    } cases[] = {
        {{3, 4, 6}, 1, kMaxStorageCount, {3, 4, 6}},                       // within: unchanged
        {{0, -7, 1}, 1, kMaxStorageCount, {1, 1, 1}},                      // below 1
        {{2147483647, 1, 1}, 1, kMaxStorageCells, {30000, 1, 1}},          // each count alone
        {{100, 100, 100}, 1, kMaxStorageCount, {100, 100, 3}},             // the last ones give way
        {{30000, 30000, 30000}, 30000, kMaxStorageCells, {139, 1, 1}},     // no product overflows
        {{3, 30000, 1}, 120, kMaxStorageCells, {3, 11650, 1}},             // 120 x 3 x 11650 <= 2^22
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2] << " x " << c.factor);
        int a = c.in[0], b = c.in[1], d = c.in[2];
        BoundStorageCounts({&a, &b, &d}, c.factor, c.cells);
        EXPECT_EQ(a, c.out[0]);
        EXPECT_EQ(b, c.out[1]);
        EXPECT_EQ(d, c.out[2]);
    }
}

TEST(StorageCountBounds, ARackCountHeldAsAFloatGoesFromOneToTheMost) {
    const struct {
        float in, out;
    } cases[] = {{2.5f, 2.5f}, {0.0f, 1.0f}, {-1e30f, 1.0f}, {1e30f, 30000.0f},
                 {std::numeric_limits<float>::infinity(), 30000.0f}, {std::nanf(""), 1.0f}};
    for (const auto& c : cases) {
        float count = c.in;
        BoundRackCount(count);
        EXPECT_EQ(count, c.out) << c.in;
    }
}

TEST(StorageCountBounds, ARecordsFloatUsedAsAnIntIsItsWholePartOrNothing) {
    const struct {
        float in;
        int out;
    } cases[] = {{3.0f, 3}, {2.9f, 2}, {-1.5f, -1}, {2147483520.0f, 2147483520}, {2.2e9f, 0}, {-1e30f, 0},
                 {std::numeric_limits<float>::infinity(), 0}, {std::nanf(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(RecordFloatInt(c.in), c.out) << c.in;
}
