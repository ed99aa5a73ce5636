#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AccelMotion.h"
#include "fw/Archive.h"

namespace {

struct Switches {
    double startSlowEnd, accelEnd, decelStart, finishSlowStart;
};

Switches SwitchesOf(const CAccelMotion& m) {
    return {m.m_dStartSlowEnd, m.m_dAccelEnd, m.m_dDecelStart, m.m_dFinishSlowStart};
}

void ExpectSwitches(const CAccelMotion& m, Switches s) {
    EXPECT_NEAR(m.m_dStartSlowEnd, s.startSlowEnd, 1e-12);
    EXPECT_NEAR(m.m_dAccelEnd, s.accelEnd, 1e-12);
    EXPECT_NEAR(m.m_dDecelStart, s.decelStart, 1e-12);
    EXPECT_NEAR(m.m_dFinishSlowStart, s.finishSlowStart, 1e-12);
}

CAccelMotion Planned(double from, double to) {
    CAccelMotion m;
    m.m_dPosition = from;
    m.PlanMove(to);
    return m;
}

// A move planned with a profile without slow phases.
CAccelMotion PlannedPlain(double speed, double accel, double from, double to) {
    CAccelMotion m;
    m.SetProfile(speed, accel, 0, 0);
    m.m_dPosition = from;
    m.PlanMove(to);
    return m;
}

} // namespace

TEST(AccelMotion, NewProfileAndSettingReplacesUnusableValues) {
    CAccelMotion m;
    EXPECT_EQ(m.m_values.m_nProfileCount, 1);
    EXPECT_EQ(m.m_nProfile, 0);
    EXPECT_EQ(m.m_values.m_aStartSlowTime[0], 1.0);

    m.SetProfile(0, -1, -5, -5);
    const CAccelMotionValues& v = m.m_values;
    EXPECT_EQ(v.m_aSpeed[0], 0.002);
    EXPECT_EQ(v.m_aUpAccel[0], 0.002);
    EXPECT_EQ(v.m_aDownAccel[0], 0.002);
    EXPECT_EQ(v.m_aFinishSlowLength[0], 0.0);
    EXPECT_EQ(v.m_aFinishSlowTime[0], 0.0);
    EXPECT_EQ(v.m_aStartSlowLength[0], 0.0);
    EXPECT_EQ(v.m_aStartSlowTime[0], 0.0);

    EXPECT_TRUE(m.SetProfileAt(0.7, 0.4, -1, -1, 0, 0.05, 1, 0));
    EXPECT_EQ(v.m_aUpAccel[0], 0.4);
    EXPECT_EQ(v.m_aDownAccel[0], 0.002);
    EXPECT_EQ(v.m_aStartSlowLength[0], 0.0);
    // Past the table: refused, nothing written.
    EXPECT_FALSE(m.SetProfileAt(9, 9, 9, 9, 9, 9, 9, 1));
    EXPECT_FALSE(m.SetProfileAt(9, 9, 9, 9, 9, 9, 9, -1));
    EXPECT_EQ(v.m_aSpeed[0], 0.7);
}

TEST(AccelMotionValues, ProfileCountFillsWithOnes) {
    CAccelMotionValues v;
    v.SetProfileValues(3, 3, 3, 3, 3, 3, 3, 0);
    v.SetProfileCount(3);
    EXPECT_EQ(v.GetProfileCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(v.m_aFinishSlowTime[i], 1.0);
    EXPECT_TRUE(v.SetProfileValues(2, 0.5, 1, 2, 0.25, 3, 0, 2));
    EXPECT_EQ(v.GetStartSlowSpeed(2), 0.5);
    EXPECT_EQ(v.GetFinishSlowSpeed(2), 0.0);   // no time: no slow speed
    EXPECT_EQ(v.GetSlowLengthSum(2), 4.0);
    v.SetProfileCount(0);
    EXPECT_EQ(v.GetProfileCount(), 0);
    EXPECT_FALSE(v.SetProfileValues(1, 1, 1, 1, 1, 1, 1, 0));
}

// Slow start 1 m and slow finish 3 m (both taking 1 s) make a 2 m move creep only, split 1:3.
TEST(AccelMotion, CreepOnlyMoveSplitsBetweenSlowPhases) {
    struct Case {
        double from, to, split;
    } cases[] = {{5, 7, 5.5}, {5, 3, 4.5}, {-1, 1, -0.5}, {0, -2, -0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        CAccelMotion m;
        ASSERT_TRUE(m.SetProfileAt(1, 1, 1, 1, 1, 3, 1, 0));
        m.m_dPosition = c.from;
        m.PlanMove(c.to);
        ExpectSwitches(m, {c.split, c.split, c.split, c.split});
        EXPECT_EQ(m.m_dPeakSpeed, 3.0);
        // 0.5 m at 1 m/s, then 1.5 m at 3 m/s.
        float t = 0.25f;
        EXPECT_EQ(m.Advance(&t), 0);
        EXPECT_EQ(m.m_dSpeed, 1.0);
        EXPECT_NEAR(m.m_dPosition, c.from + (c.to - c.from) * 0.125, 1e-7);
        t = 2.0f;
        EXPECT_EQ(m.Advance(&t), 1);
        EXPECT_NEAR(t, 1.25f, 1e-6);
        EXPECT_EQ(m.m_dPosition, c.to);
        EXPECT_EQ(m.m_dSpeed, 3.0);
    }
}

TEST(AccelMotion, ZeroLengthMoveEndsAtOnceWithTheWholeStep) {
    CAccelMotion m = PlannedPlain(1, 1, 3, 3);
    ExpectSwitches(m, {3, 3, 3, 3});
    float t = 0.5f;
    EXPECT_EQ(m.Advance(&t), 1);
    EXPECT_EQ(t, 0.5f);
    EXPECT_EQ(m.m_dPosition, 3.0);
}

TEST(AccelMotion, ShortMovePeaksWithoutCruise) {
    // 0.5 m at top speed 1 and accelerations 1: needs 1 m for the top speed.
    for (double dir : {1.0, -1.0}) {
        CAccelMotion m = PlannedPlain(1, 1, 2, 2 + dir * 0.5);
        EXPECT_NEAR(m.m_dPeakSpeed, std::sqrt(0.5), 1e-12);
        ExpectSwitches(m, {2, 2 + dir * 0.25, 2 + dir * 0.25, 2 + dir * 0.5});
    }
}

TEST(AccelMotion, FullMoveSwitchPositionsMirrorForNegativeMoves) {
    // vs = 0.5, vf = 0.5; acceleration over 1.875 m, deceleration over 3.75 m.
    for (double dir : {1.0, -1.0}) {
        CAccelMotion m;
        ASSERT_TRUE(m.SetProfileAt(2, 1, 0.5, 1, 0.5, 0.25, 0.5, 0));
        m.m_dPosition = 1;
        m.PlanMove(1 + dir * 10);
        EXPECT_EQ(m.m_dPeakSpeed, 2.0);
        ExpectSwitches(m, {1 + dir * 0.5, 1 + dir * 2.375, 1 + dir * 6.0, 1 + dir * 9.75});
    }
}

TEST(AccelMotion, StepEndingInsideAccelerationIntegratesExactly) {
    CAccelMotion m = PlannedPlain(1, 0.5, 0, 10);
    float t = 0.4f;
    const double dt = t;
    EXPECT_EQ(m.Advance(&t), 0);
    EXPECT_EQ(t, 0.0f);
    // The move starts at 0.002 m/s, not at rest.
    EXPECT_NEAR(m.m_dSpeed, 0.002 + dt * 0.5, 1e-12);
    EXPECT_NEAR(m.m_dPosition, dt * 0.002 + dt * dt * 0.5 / 2, 1e-12);
}

TEST(AccelMotion, FullMoveTakesTheKinematicTime) {
    // Top speed 1, accelerations 1, no slow phases: 0.998 s up from 0.002 m/s, 9 s cruise, 0.998 s down.
    CAccelMotion m = PlannedPlain(1, 1, 0, 10);
    float t = 20.0f;
    EXPECT_EQ(m.Advance(&t), 1);
    EXPECT_NEAR(20.0 - t, 10.996, 1e-5);
    EXPECT_EQ(m.m_dPosition, 10.0);
    // Advancing after the end answers 1 at once.
    t = 0.1f;
    EXPECT_EQ(m.Advance(&t), 1);
    EXPECT_EQ(t, 0.1f);
    EXPECT_TRUE(m.IsAt(10.0009));
    EXPECT_FALSE(m.IsAt(10.0011));
}

TEST(AccelMotion, ReplanningStartsFromTheCurrentPositionAtRest) {
    CAccelMotion m = Planned(0, 10);
    float t = 3.0f;
    m.Advance(&t);
    double reached = m.m_dPosition;
    m.PlanMove(0);
    EXPECT_EQ(m.m_dStart, reached);
    EXPECT_EQ(m.m_dSpeed, 0.0);
    t = 100.0f;
    EXPECT_EQ(m.Advance(&t), 1);
    EXPECT_EQ(m.m_dPosition, 0.0);
}

// Over a table of profiles and distances: the time a move needs (one long step, the time it leaves
// over) and the position reached after a given time (many short steps) agree with each other, the
// position never goes back or past the target, never moves faster than the profile allows, and
// ends exactly on the target.
TEST(AccelMotion, TimeAndPositionAgreeOverProfilesAndDistances) {
    struct Profile {
        double V, A, Ls, Ts, D, Lf, Tf;
    } profiles[] = {
        {1, 1, 0, 0, 1, 0, 0},          {0.7, 0.4, 0, 0, 0.4, 0.05, 1}, {2, 1, 0.5, 1, 0.5, 0.25, 0.5},
        {3, 2, 0.1, 0.5, 1.5, 0.2, 0.4}, {0.5, 5, 0, 0, 0.2, 0.1, 0.5}, {1, 1, 1, 1, 1, 3, 1},
    };
    const double distances[] = {0, 0.01, 0.3, 1, 2.5, 7, 30, -0.3, -4, -30};
    for (const Profile& p : profiles) {
        for (double d : distances) {
            SCOPED_TRACE(testing::Message() << "profile V=" << p.V << " A=" << p.A << " distance " << d);
            CAccelMotion proto;
            ASSERT_TRUE(proto.SetProfileAt(p.V, p.A, p.Ls, p.Ts, p.D, p.Lf, p.Tf, 0));
            proto.m_dPosition = 1.5;
            proto.PlanMove(1.5 + d);
            const double dir = d > 0 ? 1 : -1;
            const double top = std::max({proto.m_dPeakSpeed, p.V, p.Ls / std::max(p.Ts, 1e-9),
                                         p.Lf / std::max(p.Tf, 1e-9), 0.002});

            // Time for the whole distance, from one long step.
            CAccelMotion whole = proto;
            float t = 1000.0f;
            ASSERT_EQ(whole.Advance(&t), 1);
            const double total = 1000.0 - t;
            EXPECT_EQ(whole.m_dPosition, 1.5 + d);

            for (float step : {0.001f, 0.037f, 0.25f}) {
                SCOPED_TRACE(step);
                CAccelMotion m = proto;
                double elapsed = 0, last = m.m_dPosition;
                int reached = 0;
                for (int i = 0; i < 2000000 && !reached; ++i) {
                    float left = step;
                    reached = m.Advance(&left);
                    elapsed += double(step) - double(left);
                    const double moved = (m.m_dPosition - last) * dir;
                    ASSERT_GE(moved, -1e-12) << "went back at " << elapsed;
                    // A phase ends on its switch position once its speed is reached; starting from
                    // 0.002 m/s rather than rest leaves a gap of at most 0.002^2 / 2a to close.
                    ASSERT_LE(moved, top * step + 1e-4) << "jumped at " << elapsed;
                    ASSERT_LE((m.m_dPosition - (1.5 + d)) * dir, 1e-12) << "passed the target";
                    last = m.m_dPosition;
                }
                ASSERT_EQ(reached, 1);
                EXPECT_EQ(m.m_dPosition, 1.5 + d);
                EXPECT_NEAR(elapsed, total, 1e-4 * (1 + total));

                // Position at half the time: one step against many.
                CAccelMotion one = proto, many = proto;
                float half = float(total / 2);
                one.Advance(&half);
                double remaining = total / 2;
                while (remaining > 1e-9) {
                    float s = float(std::min<double>(step, remaining));
                    remaining -= s;
                    many.Advance(&s);
                }
                EXPECT_NEAR(one.m_dPosition, many.m_dPosition, 1e-4 * (1 + std::fabs(d)));
            }
        }
    }
}

TEST(AccelMotion, ConstantSpeedHelpers) {
    double pos = 1.0;
    float t = 1.0f;
    EXPECT_EQ(MoveAtSpeed(&t, -2.0, 0.0, &pos), 1);   // the speed's sign does not matter
    EXPECT_EQ(pos, 0.0);
    EXPECT_FLOAT_EQ(t, 0.5f);
    t = 0.25f;
    EXPECT_EQ(MoveAtSpeed(&t, 2.0, 10.0, &pos), 0);
    EXPECT_EQ(pos, 0.5);
    EXPECT_EQ(t, 0.0f);
    // On the target with no speed: reached, no time used.
    t = 0.3f;
    EXPECT_EQ(MoveAtSpeed(&t, 0.0, 0.5, &pos), 1);
    EXPECT_EQ(t, 0.3f);
    float fpos = 2.0f;
    t = 1.0f;
    EXPECT_EQ(MoveAtSpeedF(&t, 1.0, 2.5, &fpos), 1);
    EXPECT_EQ(fpos, 2.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    EXPECT_DOUBLE_EQ(RampDistance(1, 3, 2), 2.0);
    EXPECT_DOUBLE_EQ(RampDistance(3, 1, 2), 2.0);
    EXPECT_DOUBLE_EQ(RampDistance(0, 0.2, 0), 10.0);   // acceleration 0 taken as 0.002

    double speed = 2.0;
    pos = 0;
    t = 1.0f;
    EXPECT_EQ(RampToSpeed(&t, 1.0, 0.5, 5.0, &speed, &pos), 0);   // slowing: 1.5 m in the second
    EXPECT_DOUBLE_EQ(speed, 1.0);
    EXPECT_DOUBLE_EQ(pos, 1.5);
    t = 1.0f;
    EXPECT_EQ(RampToSpeed(&t, 1.0, 0.5, 5.0, &speed, &pos), 1);   // speed reached: phase end
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(pos, 5.0);
    EXPECT_EQ(speed, 0.5);
}

namespace {

// The nine state values of the record, in their stored order.
const double kState[9] = {1.25, 0.5, 1.0, 4.0, 0.7, 1.1, 2.0, 3.5, 3.9};

void ExpectState(const CAccelMotion& m, bool storedAsFloat = false) {
    const double got[9] = {m.m_dPosition,    m.m_dSpeed,    m.m_dStart,       m.m_dTarget,         m.m_dPeakSpeed,
                           m.m_dStartSlowEnd, m.m_dAccelEnd, m.m_dDecelStart, m.m_dFinishSlowStart};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], storedAsFloat ? double(float(kState[i])) : kState[i]) << i;
}

void WriteArray(CArchive& ar, std::initializer_list<double> values) {
    ar.WriteCount(uint32_t(values.size()));
    for (double v : values) ar << v;
}

// A table of two profiles in its seven stored arrays: speed, deceleration, finish slow length and
// time, acceleration, start slow length and time.
const double kTable[7][2] = {{0.7, 2}, {0.3, 0.5}, {0.05, 0.25}, {1, 0.5}, {0.4, 1}, {0, 0.5}, {0, 1}};

void WriteTableArrays(CArchive& ar, int first, int last) {
    for (int a = first; a <= last; ++a) WriteArray(ar, {kTable[a][0], kTable[a][1]});
}

// A record holding kState, the kTable profiles and profile 1 in use.
void ExpectTableRecord(const CAccelMotion& m) {
    ExpectState(m);
    EXPECT_EQ(m.m_nProfile, 1);
    EXPECT_EQ(m.m_values.m_nProfileCount, 2);
    const CAccelMotionValues& v = m.m_values;
    const CDoubleArray* arrays[7] = {&v.m_aSpeed,   &v.m_aDownAccel,       &v.m_aFinishSlowLength, &v.m_aFinishSlowTime,
                                     &v.m_aUpAccel, &v.m_aStartSlowLength, &v.m_aStartSlowTime};
    for (int a = 0; a < 7; ++a) {
        ASSERT_EQ(arrays[a]->GetSize(), 2) << a;
        EXPECT_EQ((*arrays[a])[0], kTable[a][0]) << a;
        EXPECT_EQ((*arrays[a])[1], kTable[a][1]) << a;
    }
}

CAccelMotion Load(const CArchive& written) {
    CArchive in(written.GetBuffer());
    CAccelMotion m;
    m.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    return m;
}

} // namespace

TEST(AccelMotionRecord, CurrentRecordIsByteExactAndRoundTrips) {
    CAccelMotion m;
    m.m_values.SetProfileCount(2);
    m.SetProfileAt(0.7, 0.4, 0, 0, 0.3, 0.05, 1, 0);
    m.SetProfileAt(2, 1, 0.5, 1, 0.5, 0.25, 0.5, 1);
    m.m_nProfile = 1;
    m.m_dPosition = kState[0], m.m_dSpeed = kState[1], m.m_dStart = kState[2], m.m_dTarget = kState[3];
    m.m_dPeakSpeed = kState[4], m.m_dStartSlowEnd = kState[5], m.m_dAccelEnd = kState[6];
    m.m_dDecelStart = kState[7], m.m_dFinishSlowStart = kState[8];

    CArchive expected;
    expected << int32_t(4);
    for (double v : kState) expected << v;
    expected << int32_t(1) << int32_t(2);
    WriteTableArrays(expected, 0, 6);

    CArchive out;
    m.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    ExpectTableRecord(Load(out));
}

TEST(AccelMotionRecord, OlderVersionsRead) {
    // Versions 1 and 2: profile 0 from four values, acceleration = deceleration, no slow start.
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        CArchive ar;
        ar << int32_t(version);
        if (version <= 1) {
            for (float v : {0.7f, 0.25f, 0.05f, 2.0f}) ar << v;
            for (double v : kState) ar << float(v);
        } else {
            for (double v : {0.7, 0.25, 0.05, 2.0}) ar << v;
            for (double v : kState) ar << v;
        }
        CAccelMotion m = Load(ar);
        ExpectState(m, version <= 1);
        const CAccelMotionValues& v = m.m_values;
        EXPECT_EQ(v.m_aSpeed[0], version <= 1 ? double(0.7f) : 0.7);
        EXPECT_EQ(v.m_aUpAccel[0], v.m_aDownAccel[0]);
        EXPECT_EQ(v.m_aDownAccel[0], 0.25);
        EXPECT_EQ(v.m_aStartSlowLength[0], 0.0);
        EXPECT_EQ(v.m_aStartSlowTime[0], 0.0);
        EXPECT_EQ(v.m_aFinishSlowTime[0], 2.0);
        EXPECT_EQ(m.m_nVersion, 4);
    }
    // Version 3: four arrays, the state, three arrays, the profile index.
    CArchive ar;
    ar << int32_t(3);
    WriteTableArrays(ar, 0, 3);
    for (double v : kState) ar << v;
    WriteTableArrays(ar, 4, 6);
    ar << int32_t(1);
    ExpectTableRecord(Load(ar));
}

// A stored profile index that the table does not hold is read as profile 0, and planning with a
// table whose arrays differ in length stays inside the shortest one.
TEST(AccelMotionRecord, ProfileIndexOutsideTheTableLoadsAsZero) {
    struct Case {
        int profile;
        int shortLength;
        int expected;
    } cases[] = {{1, 2, 1}, {2, 2, 0}, {-1, 2, 0}, {1000000, 2, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        CArchive ar;
        ar << int32_t(4);
        for (double v : kState) ar << v;
        ar << int32_t(c.profile) << int32_t(2);
        for (int a = 0; a < 7; ++a)
            if (a == 4 && c.shortLength == 1) WriteArray(ar, {0.5});
            else WriteArray(ar, {0.5, 1.0});
        CAccelMotion m = Load(ar);
        EXPECT_EQ(m.m_nProfile, c.expected);
        m.m_dPosition = 0;
        m.PlanMove(5);
        float t = 100.0f;
        EXPECT_EQ(m.Advance(&t), 1);
    }
    // A damaged record ends in an archive error, not a read past the end.
    CArchive ar;
    ar << int32_t(4) << 1.0;
    CArchive in(ar.GetBuffer());
    CAccelMotion m;
    EXPECT_THROW(m.Serialize(in), CArchiveException);
}

TEST(AccelMotion, EmptyTablePlansWithTheValuesOfANewTable) {
    CAccelMotion m;
    m.m_values.SetProfileCount(0);
    m.m_dPosition = 0;
    m.PlanMove(4);
    CAccelMotion fresh = Planned(0, 4);
    ExpectSwitches(m, SwitchesOf(fresh));
    float t = 100.0f;
    EXPECT_EQ(m.Advance(&t), 1);
}
