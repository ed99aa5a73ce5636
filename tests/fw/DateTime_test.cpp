/*
 * Checks date-times stored as a count of days from 30 Dec 1899, from calendar parts to the number
 * and back, then through formatting, arithmetic, archiving and parsing. A status travels beside
 * the number, and the tests follow it through these operations as closely as the value. The clock
 * tests replace the process-wide time source, so each replacement has to be undone before the test
 * ends.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "fw/Archive.h"
#include "fw/DateTime.h"

namespace {

struct DateCase {
    int y, mo, d, h, mi, s;
    // The stored number. Before the epoch its fraction still counts forward from midnight: -1.25
    // is day -1 at 06:00 and -1.75 the same day at 18:00, so a later time has a smaller number.
    double dt;
};

// Known day counts, including the old convention before the epoch (whole days back, time forward).
const DateCase kDates[] = {
    {1899, 12, 30, 0, 0, 0, 0.0},
    {1899, 12, 31, 12, 0, 0, 1.5},
    {1900, 1, 1, 0, 0, 0, 2.0},
    {1998, 1, 1, 0, 0, 0, 35796.0},
    {2004, 9, 7, 10, 0, 5, 38237.0 + 36005.0 / 86400.0},
    {2000, 2, 29, 23, 59, 59, 36585.0 + 86399.0 / 86400.0},
    {1899, 12, 29, 6, 0, 0, -1.25},
    {1899, 12, 29, 18, 0, 0, -1.75},
    {1800, 1, 1, 0, 0, 0, -36522.0},
    {100, 1, 1, 0, 0, 0, -657434.0},
    {9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 / 86400.0},
};

// Uses EXPECT, so one call reports every part that differs and the caller carries on.
void ExpectParts(const COleDateTime& t, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(t.GetYear(), y);
    EXPECT_EQ(t.GetMonth(), mo);
    EXPECT_EQ(t.GetDay(), d);
    EXPECT_EQ(t.GetHour(), h);
    EXPECT_EQ(t.GetMinute(), mi);
    EXPECT_EQ(t.GetSecond(), s);
}

} // namespace

TEST(DateTime, DayCountsBothWays) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s);
        COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
        EXPECT_DOUBLE_EQ(t.m_dt, c.dt);
        // Built from the table's number rather than from t, so an error in composing cannot cancel
        // out one in decomposing.
        ExpectParts(COleDateTime(c.dt), c.y, c.mo, c.d, c.h, c.mi, c.s);
    }
    // The tolerance is about 0.04 seconds, enough for a value rounded to six decimals.
    EXPECT_NEAR(COleDateTime(2004, 9, 7, 10, 0, 5).m_dt, 38237.416725, 5e-7);
    EXPECT_EQ(COleDateTime(1998, 1, 1, 0, 0, 0).m_dt, 35796.0);
}

TEST(DateTime, DecomposingRoundsToTheNearestSecond) {
    // A day count written with six decimals still reads as the second it was made from.
    ExpectParts(COleDateTime(38237.416725), 2004, 9, 7, 10, 0, 5);
    // Just below midnight rounds into the next day, also before the epoch.
    ExpectParts(COleDateTime(35796.0 - 1e-7), 1998, 1, 1, 0, 0, 0);
    // Day -1 with 0.9999999 of a day gone is under 0.01 seconds before midnight; rounding has to
    // carry into day 0, not into day -2.
    ExpectParts(COleDateTime(-1.9999999), 1899, 12, 30, 0, 0, 0);

    // Every second of a day after and a day before the epoch comes back exactly.
    for (int date : {0, 1, 2}) {
        const int y = date == 0 ? 2004 : date == 1 ? 1850 : 1899;
        const int mo = date == 0 ? 9 : date == 1 ? 6 : 12;
        const int d = date == 0 ? 7 : date == 1 ? 15 : 29;
        // Second 3661 becomes 1:01:01 and has to come back as 3661. The day is compared as well,
        // since a rounding slip near midnight would move the date.
        for (int s = 0; s < 86400; ++s) {
            COleDateTime t(y, mo, d, s / 3600, s / 60 % 60, s % 60);
            COleDateTime back(t.m_dt);
            int got = back.GetHour() * 3600 + back.GetMinute() * 60 + back.GetSecond();
            if (got != s || back.GetDay() != d || back.GetMonth() != mo || back.GetYear() != y) {
                ADD_FAILURE() << y << "-" << mo << "-" << d << " second " << s << " read back as " << got;
                // Stops at the first wrong second of this date, so one fault does not produce
                // thousands of failures; the next date is still tried.
                break;
            }
        }
    }
}

TEST(DateTime, OutOfRangeValuesMakeItInvalid) {
    // Each row has one part out of range. 1900 is no leap year because it divides by 100 but not
    // by 400, and the years 99 and 10000 lie just outside the range 100 to 9999.
    const int bad[][6] = {
        {2004, 13, 1, 0, 0, 0}, {2004, 0, 1, 0, 0, 0}, {2003, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2004, 4, 31, 0, 0, 0}, {2004, 9, 7, 24, 0, 0}, {2004, 9, 7, 0, 60, 0}, {2004, 9, 7, 0, 0, 60},
        {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0}, {2004, 9, 0, 0, 0, 0}, {2004, 9, 7, -1, 0, 0},
    };
    for (const auto& b : bad) {
        COleDateTime t;
        // SetDateTime returns 1 on failure and 0 on success, the reverse of a truth value.
        EXPECT_EQ(t.SetDateTime(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(t.GetYear(), -1);
        EXPECT_EQ(t.GetSecond(), -1);
        EXPECT_EQ(t.Format("%H:%M:%S"), "Invalid DateTime");
    }
    COleDateTime leap;
    EXPECT_EQ(leap.SetDate(2004, 2, 29), 0);
    EXPECT_EQ(leap.GetStatus(), COleDateTime::valid);

    COleDateTime timeOnly;
    EXPECT_EQ(timeOnly.SetTime(10, 30, 0), 0);
    // Half past ten is 10.5 / 24 = 0.4375; with no date the day part is 0.
    EXPECT_DOUBLE_EQ(timeOnly.m_dt, 0.4375);

    // The range also holds for a raw number: the last day, 31 Dec 9999, is 2958465.
    EXPECT_EQ(COleDateTime(3e6).GetStatus(), COleDateTime::invalid);
    COleDateTime nullTime;
    nullTime.SetStatus(COleDateTime::null);
    // Null gives an empty text, while invalid gives the words checked above.
    EXPECT_EQ(nullTime.Format("%Y"), "");
}

TEST(DateTime, Format) {
    COleDateTime t(2004, 9, 7, 10, 0, 5);
    struct {
        const char* fmt;
        const char* out;
    } cases[] = {
        {"%m/%d/%Y %H:%M:%S", "09/07/2004 10:00:05"},
        {"%H:%M:%S", "10:00:05"},
        {"%m/%d/%Y", "09/07/2004"},
        {"_%d%H%M", "_071000"},
        {"%Y/%m/%d", "2004/09/07"},
        {"%y %b %B %a %A %j %%", "04 Sep September Tue Tuesday 251 %"},
        {"%q stays, trailing %", "%q stays, trailing %"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.Format(c.fmt), c.out) << c.fmt;
    EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).Format("%m/%d/%Y %H:%M:%S %a"), "12/29/1899 06:00:00 Fri");
    EXPECT_EQ(COleDateTime(1998, 1, 1, 0, 0, 0).Format("%j %a"), "001 Thu");
}

TEST(DateTime, DayOfWeekAndYear) {
    EXPECT_EQ(COleDateTime(0.0).GetDayOfWeek(), 7);                       // Saturday
    EXPECT_EQ(COleDateTime(2004, 9, 7, 0, 0, 0).GetDayOfWeek(), 3);       // Tuesday
    // This is day -6. A plain C++ remainder is negative here, so the weekday needs an adjustment
    // to stay within 1 to 7.
    EXPECT_EQ(COleDateTime(1899, 12, 24, 0, 0, 0).GetDayOfWeek(), 1);     // Sunday
    EXPECT_EQ(COleDateTime(2004, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
    EXPECT_EQ(COleDateTime(2003, 12, 31, 0, 0, 0).GetDayOfYear(), 365);
}

TEST(DateTime, ArithmeticAndComparison) {
    COleDateTime t(2004, 9, 7, 10, 0, 5);
    ExpectParts(t + COleDateTimeSpan(0, 0, 0, 55), 2004, 9, 7, 10, 1, 0);
    // The real moment is day -1 plus 10:00:05, which is stored as about -1.417, not -0.583.
    ExpectParts(t - COleDateTimeSpan(38238, 0, 0, 0), 1899, 12, 29, 10, 0, 5);
    EXPECT_EQ((t - COleDateTime(2004, 9, 7, 10, 0, 0)).GetTotalSeconds(), 5.0);
    EXPECT_EQ((COleDateTime(2004, 9, 8, 0, 0, 0) - COleDateTime(2004, 9, 7, 23, 59, 59)).GetTotalSeconds(), 1.0);

    // Across and before the epoch the real moments count, not the stored numbers.
    COleDateTime early(1899, 12, 30, 3, 0, 0);
    COleDateTime before = early - COleDateTimeSpan(0, 6, 0, 0);
    // 03:00 less six hours is 0.125 - 0.25 = -0.125 real days. That is day -1 at 21:00, so the
    // stored form is -1 with a fraction of 0.875.
    EXPECT_DOUBLE_EQ(before.m_dt, -1.875);
    ExpectParts(before, 1899, 12, 29, 21, 0, 0);
    COleDateTime morning(1899, 12, 29, 6, 0, 0), evening(1899, 12, 29, 18, 0, 0);
    EXPECT_LT(morning, evening);
    EXPECT_GT(morning.m_dt, evening.m_dt);
    EXPECT_EQ((evening - morning).GetTotalHours(), 12.0);
    // Subtracting the stored numbers would give 0.125 + 1.25 = 1.375 days, or 33 hours, instead of
    // 21.
    EXPECT_EQ((early - morning).GetTotalHours(), 21.0);

    COleDateTime u = t;
    u += COleDateTimeSpan(1.0);
    u -= COleDateTimeSpan(0, 0, 0, 5);
    ExpectParts(u, 2004, 9, 8, 10, 0, 0);
    EXPECT_TRUE(t == COleDateTime(t.m_dt));
    EXPECT_TRUE(t != u && t < u && u > t && t <= t && t >= t);

    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
    // One invalid operand is enough to make the result invalid, for a sum as well as for a
    // difference.
    EXPECT_EQ((t - bad).GetStatus(), COleDateTimeSpan::invalid);
}

TEST(DateTimeSpan, TotalsAndParts) {
    COleDateTimeSpan s(1, 2, 3, 4);
    EXPECT_EQ(s.GetDays(), 1);
    EXPECT_EQ(s.GetHours(), 2);
    EXPECT_EQ(s.GetMinutes(), 3);
    EXPECT_EQ(s.GetSeconds(), 4);
    // 86400 + 7200 + 180 + 4 = 93784. The larger units drop their remainder: 93784 / 60 is 1563.07
    // and gives 1563.
    EXPECT_EQ(s.GetTotalSeconds(), 93784.0);
    EXPECT_EQ(s.GetTotalMinutes(), 1563.0);
    EXPECT_EQ(s.GetTotalHours(), 26.0);
    EXPECT_EQ(s.GetTotalDays(), 1.0);

    COleDateTimeSpan n = -s;
    EXPECT_EQ(n.GetDays(), -1);
    EXPECT_EQ(n.GetHours(), -2);
    EXPECT_EQ(n.GetSeconds(), -4);

    // Totals add half a second counted in days (1/172800) and truncate toward zero.
    EXPECT_EQ(COleDateTimeSpan(9.999999 / 86400.0).GetTotalSeconds(), 10.0);
    // The amount added is about 0.0000058 in any unit, which absorbs floating-point error but does
    // not round: 9.99 stays 9.
    EXPECT_EQ(COleDateTimeSpan(9.99 / 86400.0).GetTotalSeconds(), 9.0);
    EXPECT_EQ(COleDateTimeSpan(1.5 / 86400.0).GetTotalSeconds(), 1.0);
    EXPECT_EQ(COleDateTimeSpan(-1.5 / 86400.0).GetTotalSeconds(), -1.0);
    EXPECT_EQ(COleDateTimeSpan(10.0 / 24.0).GetTotalSeconds(), 36000.0);
    EXPECT_EQ((s + n).m_span, 0.0);
}

TEST(DateTime, ArchiveForm) {
    CArchive out;
    COleDateTime start(1998, 1, 1, 0, 0, 0);
    COleDateTime bad;
    bad.SetDateTime(2004, 2, 30, 0, 0, 0);
    COleDateTime empty;
    empty.SetStatus(COleDateTime::null);
    COleDateTimeSpan span(10.0 / 24.0);
    out << start << bad << empty << span;

    // A record is a four-byte status followed by the eight-byte double, both low byte first; these
    // bytes are 0 and 35796.0. The span has the same layout, so four records take 48 bytes.
    const std::vector<uint8_t> startBytes = {0, 0, 0, 0, 0x00, 0x00, 0x00, 0x00, 0x80, 0x7a, 0xe1, 0x40};
    const auto& buf = out.GetBuffer();
    ASSERT_EQ(buf.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 12), startBytes);
    // Records start at multiples of 12, so offsets 12 and 24 are the status bytes of the second
    // and third.
    EXPECT_EQ(buf[12], 1);  // invalid status
    EXPECT_EQ(buf[24], 2);  // null status

    // buf refers to the buffer inside out, so its checks come before the buffer is taken.
    CArchive in(out.TakeBuffer());
    COleDateTime a, b, c;
    COleDateTimeSpan s;
    in >> a >> b >> c >> s;
    EXPECT_EQ(a, start);
    EXPECT_EQ(b.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(c.GetStatus(), COleDateTime::null);
    EXPECT_EQ(s.m_span, span.m_span);
    EXPECT_EQ(s.GetStatus(), COleDateTimeSpan::valid);

    // 7 Sep 2004 10:00:05, written by the old program.
    CArchive old(std::vector<uint8_t>{0, 0, 0, 0, 0x40, 0xb2, 0xce, 0x55, 0xad, 0xab, 0xe2, 0x40});
    COleDateTime t;
    old >> t;
    EXPECT_EQ(t.Format("%m/%d/%Y %H:%M:%S"), "09/07/2004 10:00:05");

    // An unknown status reads as invalid; a short record is an archive error.
    CArchive odd(std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // t is still valid from the read before, so the invalid status can only come from this record.
    odd >> t;
    EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    CArchive shortRecord(std::vector<uint8_t>{0, 0, 0, 0, 0, 0});
    // Six bytes cover the status and only two of the eight bytes of the number.
    EXPECT_THROW(shortRecord >> t, CArchiveException);
}

TEST(DateTime, ParseDateTime) {
    // Slashes or dashes may follow a leading four-digit year; otherwise the month comes first. The
    // year 04 reads as 2004, a time alone leaves the day at 0, and 12 am is hour 0 while 12 PM is
    // hour 12.
    struct {
        const char* text;
        double dt;
    } ok[] = {
        {"09/07/2004 10:00:05", 38237.0 + 36005.0 / 86400.0},
        {"  9/7/2004 10:00:05  ", 38237.0 + 36005.0 / 86400.0},
        {"2004/09/07", 38237.0},
        {"2004-09-07 10:00:05", 38237.0 + 36005.0 / 86400.0},
        {"9/7/04 10:00", 38237.0 + 36000.0 / 86400.0},
        {"10:30", 0.4375},
        {"10:30:15 PM", (22 * 3600 + 30 * 60 + 15) / 86400.0},
        {"12:00 am", 0.0},
        {"12:00 PM", 0.5},
    };
    for (const auto& c : ok) {
        COleDateTime t;
        EXPECT_TRUE(t.ParseDateTime(c.text)) << c.text;
        EXPECT_EQ(t.GetStatus(), COleDateTime::valid) << c.text;
        EXPECT_NEAR(t.m_dt, c.dt, 1e-9) << c.text;
    }
    for (const char* text : std::initializer_list<const char*>{"", "abc", "13/45/2004", "10:61", "25:00", "13:00 PM", "09/07/2004 x", "2004/09", nullptr}) {
        // Starts valid, so a failed parse has to set the invalid status itself and not merely
        // return false.
        COleDateTime t(2004, 9, 7, 0, 0, 0);
        EXPECT_FALSE(t.ParseDateTime(text)) << (text ? text : "(null)");
        EXPECT_EQ(t.GetStatus(), COleDateTime::invalid);
    }
    // The dialogs' own display form reads back.
    COleDateTime t(2004, 4, 1, 8, 30, 0), back;
    ASSERT_TRUE(back.ParseDateTime(t.Format("%m/%d/%Y %H:%M:%S")));
    EXPECT_EQ(back, t);
}

TEST(Clock, ManualClockDrivesTheCurrentTime) {
    // The second argument is the starting monotonic reading. Advance moves both times together, so
    // 65 seconds later it reads 165.
    fw::ManualClock manual(COleDateTime(2004, 9, 7, 10, 0, 0), 100.0);
    {
        fw::ScopedClock use(manual);
        EXPECT_EQ(COleDateTime::GetCurrentTime(), COleDateTime(2004, 9, 7, 10, 0, 0));
        manual.Advance(65.0);
        EXPECT_EQ(COleDateTime::GetCurrentTime().Format("%H:%M:%S"), "10:01:05");
        EXPECT_EQ(fw::GetClock().MonotonicSeconds(), 165.0);
        manual.SetNow(COleDateTime(1998, 1, 1, 0, 0, 0));
        EXPECT_EQ(COleDateTime::GetCurrentTime().m_dt, 35796.0);
    }
    // The inner block has ended, so ScopedClock has already put the system clock back.
    EXPECT_EQ(typeid(fw::GetClock()), typeid(fw::SystemClock));

    fw::SetClock(&manual);
    EXPECT_EQ(&fw::GetClock(), &manual);
    // A null pointer brings back the system clock. It is needed here because manual is a local,
    // and the global pointer would otherwise outlive it.
    fw::SetClock(nullptr);
    EXPECT_EQ(typeid(fw::GetClock()), typeid(fw::SystemClock));
}

TEST(Clock, SystemClock) {
    fw::SystemClock clock;
    COleDateTime now = clock.Now();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_GE(now.GetYear(), 2020);
    double a = clock.MonotonicSeconds();
    double b = clock.MonotonicSeconds();
    // Two calls in a row may fall on the same tick, so equal readings are accepted.
    EXPECT_GE(b, a);
    EXPECT_GT(a, 0.0);
}
