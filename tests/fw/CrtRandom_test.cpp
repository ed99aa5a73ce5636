#include <gtest/gtest.h>

#include <vector>

#include "fw/CrtRandom.h"
#include "fw/DateTime.h"

namespace {
std::vector<int> Draw(fw::CrtRandom& r, int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(r.Next());
    return v;
}
} // namespace

TEST(CrtRandom, OldRuntimeSequence) {
    const std::vector<int> fromOne = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    fw::CrtRandom r;
    EXPECT_EQ(Draw(r, 10), fromOne);
    r.Seed(1);
    EXPECT_EQ(Draw(r, 3), std::vector<int>(fromOne.begin(), fromOne.begin() + 3));
    fw::CrtRandom zero(0);
    EXPECT_EQ(Draw(zero, 3), (std::vector<int>{38, 7719, 21238}));
    // Stays in 0..32767 over a long run, through the 32-bit wrap of the state.
    fw::CrtRandom big(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int v = big.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, fw::CrtRandom::kMax);
    }
}

TEST(CrtRandom, RunGeneratorIsSeededOnce) {
    fw::SeedRunRandom(1);
    EXPECT_EQ(fw::RunRandom().Next(), 41);
    EXPECT_EQ(fw::RunRandom().Next(), 18467);  // not reseeded between draws
    EXPECT_EQ(fw::RunRandomSeed(), 1u);

    // Without a seed, the first use seeds from the clock (its seconds since 1 Jan 1970), once.
    fw::ManualClock clock(COleDateTime(2004, 9, 7, 10, 0, 0));
    fw::ScopedClock use(clock);
    fw::ResetRunRandom();
    EXPECT_EQ(fw::RunRandomSeed(), 1094551200u);
    fw::CrtRandom expected(1094551200u);
    int a = fw::RunRandom().Next();
    int b = fw::RunRandom().Next();
    EXPECT_EQ(a, expected.Next());
    EXPECT_EQ(b, expected.Next());
    EXPECT_NE(a, b) << "draws within one wall second differ";
    clock.Advance(10.0);
    EXPECT_EQ(fw::RunRandomSeed(), 1094551200u);
    fw::ResetRunRandom();
}
