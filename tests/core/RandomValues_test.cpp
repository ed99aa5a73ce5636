#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/RandomValues.h"
#include "fw/CrtRandom.h"

// The C runtime generator seeded with 1 answers 41, 18467, 6334, 26500, 19169, ...
class RandomValuesTest : public ::testing::Test {
protected:
    void SetUp() override { fw::SeedRunRandom(1); }
};

TEST_F(RandomValuesTest, FormulasOnTheRunSequence) {
    EXPECT_DOUBLE_EQ(RandomInRange(3, 1), 1 + 41 * 2 * 0.01);             // r = 41
    EXPECT_DOUBLE_EQ(RandomBetween(2, 1), 1 + 18467.0 / 32767);            // r = 18467
    EXPECT_EQ(RandomIntBetween(7, 3), 3 + 6334 * 5 / 32768);               // r = 6334
    EXPECT_EQ(RandomIndex(7, 0), 26500 % 7);                               // r = 26500
}

TEST_F(RandomValuesTest, ConsecutiveCallsDiffer) {
    // Drawn within one second, values still vary and a seeded run repeats.
    std::vector<double> first;
    for (int i = 0; i < 20; ++i) first.push_back(RandomBetween(1.0, 0.0));
    EXPECT_GT(std::set<double>(first.begin(), first.end()).size(), 15u);
    fw::SeedRunRandom(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomBetween(1.0, 0.0), first[i]);
}

TEST_F(RandomValuesTest, BoundsAndDegenerateArguments) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(RandomIntBetween(7, 3));
        const double d = RandomBetween(0.7, 0.2);
        EXPECT_GE(d, 0.2);
        EXPECT_LE(d, 0.7);
        const double r = RandomInRange(10, 5);
        EXPECT_GE(r, 5);
        EXPECT_LT(r, 10);
        const int k = RandomIndex(4, 0);
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 4);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));  // both bounds occur, nothing outside
    EXPECT_EQ(RandomIntBetween(3, 7), 3);
    EXPECT_EQ(RandomIntBetween(5, 5), 5);
    EXPECT_EQ(RandomBetween(0.2, 0.7), 0.2);
    EXPECT_EQ(RandomBetween(0.5, 0.5), 0.5);
    EXPECT_EQ(RandomIndex(1, 0), 0);
    EXPECT_EQ(RandomIndex(0, 0), 0);
    EXPECT_EQ(RandomIndex(-3, 5), 0);
    // Ranges wider than an int can hold do not overflow.
    EXPECT_LE(RandomIntBetween(2147483647, -2147483647 - 1), 2147483647);
    EXPECT_GE(RandomIntBetween(2147483647, 2147483646), 2147483646);
}

TEST_F(RandomValuesTest, ExplicitSeedIsDeterministicAndLeavesTheRunAlone) {
    // Seed 1 gives the first value 41.
    EXPECT_EQ(RandomIndex(100, 1), 41);
    EXPECT_EQ(RandomIndex(100, 1), 41);
    fw::CrtRandom crt(12345);
    EXPECT_EQ(RandomIndex(1000, 12345), crt.Next() % 1000);
    // The run's sequence continues from its own first value.
    EXPECT_EQ(RandomIndex(100, 0), 41);
}

TEST(CrtRandomSequence, MatchesTheCRuntime) {
    fw::CrtRandom r(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
        EXPECT_EQ(r.Next(), expected);
}
