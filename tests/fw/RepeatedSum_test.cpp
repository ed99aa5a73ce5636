// Repeated float additions made in one go give the very bits a loop of `x += d` gives, and stop
// at the same addition when a limit is reached.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "fw/RepeatedSum.h"

namespace {

// The loop the one-go sums stand for.
long long LoopUntil(float& x, float d, long long most, float limit, bool orReached) {
    long long done = 0;
    while (done < most) {
        x += d;
        ++done;
        if (orReached ? x >= limit : x > limit) break;
    }
    return done;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct SumCase {
    float x, d;
    long long most;
    float limit;
    bool orReached;
};

// Sub-steps of timers and conveyor moves from zero and from odd starts, across many binades and
// through the halfway binade of 0.1 ([0.125, 0.25)), limits reached exactly, passed, never
// reached or not a number, and the odd values: negative and zero starts, zero, tiny, negative and
// huge additions, infinite starts.
const SumCase kCases[] = {
    {0.0f, 0.1f, 400, kNaN, false},
    {0.0f, 0.1f, 100000, kNaN, false},
    {0.0f, 0.1f, 1000, 40.0f, false},
    {0.0f, 0.1f, 1000, 40.0f, true},
    {3.3000002f, 0.1f, 1000, 47.0f, false},
    {0.0f, 0.05f, 5000, 5.0f, true},
    {0.0f, 0.05f, 5000, 5.0f, false},
    {0.12f, 0.1f, 50, kNaN, false},
    {0.2f, 0.0333333f, 3000, 60.0f, false},
    {1.0f, 0.5f, 100, 20.0f, true},  // sums land on the limit exactly
    {1.0f, 0.5f, 100, 20.0f, false},
    {0.0f, 0.1f, 0, 1.0f, false},
    {50.0f, 0.1f, 10, 40.0f, false},  // past the limit before the first addition
    {50.0f, 0.1f, 10, 40.0f, true},
    {-3.0f, 0.1f, 500, 2.0f, false},
    {0.0f, 0.0f, 1000000, 1.0f, false},
    {16777216.0f, 0.4f, 1000000, kNaN, false},  // each sum rounds back to x
    {16777216.0f, 1.5f, 1000, kNaN, false},     // halfway every time: to even
    {1000.0f, 1e-3f, 200000, 1100.0f, true},
    {2.0f, -0.1f, 300, kNaN, false},
    {kInf, 0.1f, 1000000, kNaN, false},
    {3.0e38f, 1.0e37f, 100, kNaN, false},  // on to infinity
    {1.0e-40f, 1.0e-41f, 100, kNaN, false},  // below the normal floats
};

TEST(RepeatedSum, GivesTheLoopsBitsAndCount) {
    for (const SumCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x << " d=" << c.d << " most=" << c.most << " limit=" << c.limit
                                        << " orReached=" << c.orReached);
        float loop = c.x, fast = c.x;
        const long long loopCount = LoopUntil(loop, c.d, c.most, c.limit, c.orReached);
        const long long fastCount = fw::AddUntil(fast, c.d, c.most, c.limit, c.orReached);
        EXPECT_EQ(fastCount, loopCount);
        EXPECT_TRUE(SameBits(fast, loop) || (std::isnan(fast) && std::isnan(loop))) << fast << " vs " << loop;
    }
}

TEST(RepeatedSum, MatchesTheLoopForManyRandomSubStepsAndStarts) {
    std::mt19937 random(86);
    std::uniform_real_distribution<float> start(0.0f, 100.0f), step(0.001f, 0.5f);
    std::uniform_int_distribution<int> count(0, 20000);
    for (int i = 0; i < 300; ++i) {
        const float x = i % 5 == 0 ? 0.0f : start(random);
        const float d = step(random);
        const long long n = count(random);
        float loop = x;
        for (long long k = 0; k < n; ++k) loop += d;
        ASSERT_TRUE(SameBits(fw::AddRepeatedly(x, d, n), loop)) << "x=" << x << " d=" << d << " n=" << n;

        const float limit = start(random) * 2.0f;
        for (const bool orReached : {false, true}) {
            float a = x, b = x;
            const long long most = n + 1;
            ASSERT_EQ(fw::AddUntil(a, d, most, limit, orReached), LoopUntil(b, d, most, limit, orReached))
                << "x=" << x << " d=" << d << " limit=" << limit;
            ASSERT_TRUE(SameBits(a, b));
        }
    }
}

}  // namespace
