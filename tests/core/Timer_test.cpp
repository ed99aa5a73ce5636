/*
 * Checks that a timer adds up time only while it runs, compares the sum with an optional limit,
 * and stores its state as a fixed row of values.
 */
#include <gtest/gtest.h>

#include "core/Timer.h"
#include "fw/Archive.h"

TEST(Timer, ExpiresWhenTheLimitIsReached) {
    CTimer t;
    t.SetLimit(2.0f);
    EXPECT_EQ(t.Advance(0.5f), 0.0f);   // not running yet
    t.Start();
    for (int i = 1; i <= 3; ++i) {
        // Halves add up without rounding, so exact float comparison holds here.
        EXPECT_EQ(t.Advance(0.5f), 0.5f * i);
        EXPECT_FALSE(t.IsExpired());
        EXPECT_EQ(t.GetOverrun(), 0.0f);
    }
    t.Advance(0.5f);
    // The fourth half brings the sum to 2.0, equal to the limit: reaching it counts as expired
    // while the overrun is still 0.
    EXPECT_TRUE(t.IsExpired());
    EXPECT_EQ(t.GetOverrun(), 0.0f);
    t.Advance(0.25f);
    EXPECT_EQ(t.GetOverrun(), 0.25f);

    t.ClearLimit();
    EXPECT_EQ(t.m_fLimit, 9999999.0f);
    t.Advance(1e8f);
    EXPECT_FALSE(t.IsExpired());
    EXPECT_EQ(t.GetOverrun(), 0.0f);

    t.SetLimit(1.0f);
    // ClearLimit left the elapsed time alone, so the new limit of 1.0 is already passed when it is
    // set.
    EXPECT_TRUE(t.IsExpired());
    EXPECT_EQ(t.Stop(), 0);
    EXPECT_FALSE(t.IsExpired());
    EXPECT_EQ(t.Advance(3.0f), 0.0f);
}

TEST(Timer, RecordIsByteExactAndRoundTrips) {
    CTimer t;
    t.SetLimit(2.5f);
    t.Start();
    t.Advance(0.75f);

    CArchive expected;
    // The order matters: three 32-bit integers, then the elapsed time, then the limit.
    expected << int32_t(1) << int32_t(1) << int32_t(1) << 0.75f << 2.5f;
    CArchive out;
    t.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    CArchive in(out.GetBuffer());
    CTimer back;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.m_bHasLimit, TRUE);
    EXPECT_EQ(back.m_fLimit, 2.5f);
    EXPECT_EQ(back.m_bRunning, TRUE);
    EXPECT_EQ(back.m_fElapsed, 0.75f);

    // Written as an object it names its class with schema 1.
    CArchive obj;
    obj.WriteObject(&t);
    CArchive objIn(obj.GetBuffer());
    CTimer* p = objIn.ReadObjectOf<CTimer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_fElapsed, 0.75f);
    // The object read from the archive belongs to the caller, who must free it.
    delete p;
}
