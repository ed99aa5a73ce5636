#pragma once
// OLE date-time: a moment as days since 30 Dec 1899 00:00 (a double), the time of day being the
// fraction, with a validity status. Dates before 1899 keep the old convention: the integer part
// counts days back from 30 Dec 1899 and the fraction is still the time forward into that day
// (-1.25 is 29 Dec 1899 06:00). Decomposing rounds to the nearest second.
//
// The wall clock is injectable (fw::Clock): everything that reads the current date or time takes it
// from fw::GetClock(), so tests can set and advance it.
#include <cstdint>

#include "fw/String.h"

class CArchive;
class COleDateTimeSpan;

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;                      // 0.0 (30 Dec 1899 00:00), valid
    COleDateTime(double dt);                        // valid when within 1 Jan 100 .. 31 Dec 9999
    COleDateTime(int year, int month, int day, int hour, int min, int sec);

    // The wall clock's current local time (fw::GetClock()).
    static COleDateTime GetCurrentTime();

    // Each answers 0 on success and 1 when a value is out of range; the status follows.
    int SetDateTime(int year, int month, int day, int hour, int min, int sec);
    int SetDate(int year, int month, int day);            // time 00:00:00
    int SetTime(int hour, int min, int sec);              // date 30 Dec 1899
    void SetStatus(DateTimeStatus status) { m_status = status; }
    DateTimeStatus GetStatus() const { return m_status; }

    // Components; -1 when the date-time is not valid.
    int GetYear() const;
    int GetMonth() const;        // 1..12
    int GetDay() const;          // 1..31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;    // 1 = Sunday .. 7 = Saturday
    int GetDayOfYear() const;    // 1 = 1 January

    // strftime-style: %Y %y %m %d %H %M %S %j %b %B %a %A %%. Other conversions are copied as
    // they stand. An invalid date-time formats as "Invalid DateTime", a null one as "".
    CString Format(const char* fmt) const;

    // Reads a date, a date and time or a time alone: "09/07/2004 10:00:05" (month/day/year),
    // "2004/09/07 10:00", "2004-09-07", "10:30", "10:30:15 PM". A time alone gives that time on
    // 30 Dec 1899; a date alone gives midnight. Answers false and sets the status invalid when
    // the text is not a date-time.
    bool ParseDateTime(const char* text);

    // Arithmetic and comparison on the linear time (negative dates taken as real moments).
    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

    friend bool operator==(const COleDateTime& a, const COleDateTime& b) { return a.m_status == b.m_status && a.m_dt == b.m_dt; }
    friend bool operator!=(const COleDateTime& a, const COleDateTime& b) { return !(a == b); }
    friend bool operator<(const COleDateTime& a, const COleDateTime& b);
    friend bool operator>(const COleDateTime& a, const COleDateTime& b) { return b < a; }
    friend bool operator<=(const COleDateTime& a, const COleDateTime& b) { return !(b < a); }
    friend bool operator>=(const COleDateTime& a, const COleDateTime& b) { return !(a < b); }

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

// A length of time in days (a double), with a validity status.
class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(long days, int hours, int mins, int secs);

    void SetDateTimeSpan(long days, int hours, int mins, int secs);
    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    // Totals are whole units, truncated toward zero after adding half a second expressed in days
    // (1 / 172800): a span a hair short of a whole second still counts it, as the old framework did.
    double GetTotalDays() const;
    double GetTotalHours() const;
    double GetTotalMinutes() const;
    double GetTotalSeconds() const;
    // Parts, rounded to the nearest second: days (truncated), 0..23 hours, 0..59 minutes and seconds.
    long GetDays() const;
    int GetHours() const;
    int GetMinutes() const;
    int GetSeconds() const;

    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const { return COleDateTimeSpan(m_span + o.m_span); }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const { return COleDateTimeSpan(m_span - o.m_span); }
    COleDateTimeSpan operator-() const { return COleDateTimeSpan(-m_span); }
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& o) { m_span += o.m_span; return *this; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& o) { m_span -= o.m_span; return *this; }
    friend bool operator==(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span == b.m_span; }
    friend bool operator!=(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span != b.m_span; }
    friend bool operator<(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span < b.m_span; }
    friend bool operator>(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span > b.m_span; }
    friend bool operator<=(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span <= b.m_span; }
    friend bool operator>=(const COleDateTimeSpan& a, const COleDateTimeSpan& b) { return a.m_span >= b.m_span; }

    double m_span = 0.0;
    DateTimeSpanStatus m_status = valid;
};

// Archive form: the status as int32, then the value as float64.
CArchive& operator<<(CArchive& ar, const COleDateTime& t);
CArchive& operator>>(CArchive& ar, COleDateTime& t);
CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& s);
CArchive& operator>>(CArchive& ar, COleDateTimeSpan& s);

namespace fw {

// Day count (OLE date) <-> linear days: equal for dates from 30 Dec 1899 on; before it, the OLE
// date -1.25 (29 Dec 1899 06:00) is the linear -0.75.
double OleDateToLinear(double dt);
double LinearToOleDate(double linear);

// The wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now.
    virtual COleDateTime Now() = 0;
    // Seconds on a steady counter (arbitrary origin, never goes back, no wrap).
    virtual double MonotonicSeconds() = 0;
};

// The system's clock: local time in whole seconds (as the old framework read it) and the steady
// clock of the machine.
class SystemClock : public Clock {
public:
    COleDateTime Now() override;
    double MonotonicSeconds() override;
};

// A clock that tests set and advance by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(COleDateTime now = COleDateTime(2004, 9, 7, 10, 0, 0), double monotonic = 0.0)
        : m_now(now), m_monotonic(monotonic) {}
    COleDateTime Now() override { return m_now; }
    double MonotonicSeconds() override { return m_monotonic; }
    void SetNow(const COleDateTime& now) { m_now = now; }
    void SetMonotonicSeconds(double s) { m_monotonic = s; }
    // Moves both the date-time and the steady counter forward.
    void Advance(double seconds);

private:
    COleDateTime m_now;
    double m_monotonic;
};

// The process-wide clock; SetClock(nullptr) restores the system clock. The caller keeps ownership.
Clock& GetClock();
void SetClock(Clock* clock);

// Installs a clock for the lifetime of a scope (tests).
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* m_previous;
};

} // namespace fw
