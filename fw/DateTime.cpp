/*
 * Keeps a date-time as one double of days plus a status, and converts it to and from calendar
 * parts, text, spans and archive records. Reading goes through one path: the status and range are
 * checked, the OLE value is made linear, rounded to a whole second, then split into day and time
 * of day. Building runs the other way through SetDateTime, which the parser and the system clock
 * also use. Arithmetic and ordering work on linear days, because raw OLE values run backwards
 * within a day before 30 Dec 1899. The current time comes from a process-wide clock pointer, where
 * null stands for the system clock.
 */
#include "fw/DateTime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "fw/Archive.h"
#include "fw/DateTimeText.h"

namespace {

// OLE day number of 30 Dec 1899 relative to 1 Jan 1970 is -25569.
constexpr long long kOleEpochFromUnix = 25569;
constexpr double kMinDate = -657434.0;                   // 1 Jan 100
constexpr double kMaxDate = 2958465.999988426;           // 31 Dec 9999 23:59:59
constexpr double kHalfSecond = 1.0 / (2.0 * 86400.0);

// Days since 1 Jan 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years, so yoe stays within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year: 1 March gives 0, and 29 February gives 337 + 28 = 365.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // The corrections take out leap days before dividing by 365. Day 1460 of an era is the leap
    // day closing year 3: (1460 - 1) / 365 = 3, where a plain 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : days[m - 1];
}

// The spare half second lets a value in the last second of 9999 carry rounding error. A NaN fails
// both comparisons and so counts as out of range.
bool InRange(double dt) { return dt >= kMinDate && dt <= kMaxDate + kHalfSecond; }

} // namespace

// Checks the range as well as the status, since m_dt is public and an archive can supply a value
// that no constructor checked. On false, second is left untouched.
bool fw::WholeSecondOf(const COleDateTime& t, long long& second) {
    if (t.m_status != COleDateTime::valid || !InRange(t.m_dt)) return false;
    const double linear = fw::OleDateToLinear(t.m_dt);
    second = (long long)std::floor(linear * 86400.0 + 0.5);
    return true;
}

// Splits a valid date-time into its parts, rounded to the nearest second.
bool fw::SplitDateTime(const COleDateTime& t, DateTimeParts& p) {
    long long total;
    if (!WholeSecondOf(t, total)) return false;
    SplitWholeSecond(total, p);
    return true;
}

// Takes linear seconds since 30 Dec 1899, which may be negative.
void fw::SplitWholeSecond(long long total, DateTimeParts& p) {
    long long day = total / 86400;
    long long sec = total % 86400;
    // C++ division truncates toward zero, so a negative remainder is moved into the day before.
    // For -64800, day 0 and -64800 become day -1 and 21600, which is 29 Dec 1899 06:00.
    if (sec < 0) {
        sec += 86400;
        --day;
    }
    p.dayNumber = day;
    CivilFromDays(day - kOleEpochFromUnix, p.year, p.month, p.day);
    p.hour = int(sec / 3600);
    p.minute = int(sec / 60 % 60);
    p.second = int(sec % 60);
}

namespace {

const char* const kMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first to match WeekdayIndex.
const char* const kDayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// 0 = Sunday; day number 0 (30 Dec 1899) was a Saturday.
int WeekdayIndex(long long dayNumber) { return int(((dayNumber + 6) % 7 + 7) % 7); }

// Subtracting two day counts brings the leap day in by itself: 1 March 2004 gives 60 + 1 = 61.
int DayOfYear(const fw::DateTimeParts& p) {
    return int(DaysFromCivil(p.year, unsigned(p.month), unsigned(p.day)) - DaysFromCivil(p.year, 1, 1)) + 1;
}

} // namespace

namespace fw {

// For -1.25 the whole part is -1 and the time of day 0.25, giving -0.75. Values between -1 and 0
// have whole part 0, so -0.25 and 0.25 are the same moment.
double OleDateToLinear(double dt) {
    if (dt >= 0.0) return dt;
    const double whole = std::trunc(dt);
    return whole + (whole - dt);
}

// Rounds down to find the day, then stores the time of day with a negative sign: -0.75 gives day
// -1 and 0.25, hence -1.25. The result never lies strictly between -1 and 0.
double LinearToOleDate(double linear) {
    if (linear >= 0.0) return linear;
    const double whole = std::floor(linear);
    return whole - (linear - whole);
}

} // namespace fw

// ---- COleDateTime --------------------------------------------------------------------------

COleDateTime::COleDateTime(double dt) : m_dt(dt), m_status(InRange(dt) ? valid : invalid) {}

// The result code is dropped here, so a caller learns of a bad part from the status.
COleDateTime::COleDateTime(int year, int month, int day, int hour, int min, int sec) {
    SetDateTime(year, month, day, hour, min, sec);
}

COleDateTime COleDateTime::GetCurrentTime() { return fw::GetClock().Now(); }

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int min, int sec) {
    // The month must be checked before the day, because DaysInMonth uses it as a table index.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const long long dayNumber = DaysFromCivil(year, unsigned(month), unsigned(day)) + kOleEpochFromUnix;
    // For 29 Dec 1899 06:00 the day number is -1 and the fraction 21600 / 86400 = 0.25, stored as
    // -1.25.
    const double fraction = double(hour * 3600 + min * 60 + sec) / 86400.0;
    // Before the epoch the whole days count back and the fraction still runs forward.
    m_dt = dayNumber >= 0 ? double(dayNumber) + fraction : double(dayNumber) - fraction;
    m_status = valid;
    return 0;
}

int COleDateTime::SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }

// 30 Dec 1899 is day number 0, so m_dt holds just the fraction: 06:00 is 0.25.
int COleDateTime::SetTime(int hour, int min, int sec) { return SetDateTime(1899, 12, 30, hour, min, sec); }

int COleDateTime::GetYear() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.year : -1; }
int COleDateTime::GetMonth() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.month : -1; }
int COleDateTime::GetDay() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.day : -1; }
int COleDateTime::GetHour() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.hour : -1; }
int COleDateTime::GetMinute() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.minute : -1; }
int COleDateTime::GetSecond() const { fw::DateTimeParts p; return fw::SplitDateTime(*this, p) ? p.second : -1; }

int COleDateTime::GetDayOfWeek() const {
    fw::DateTimeParts p;
    return fw::SplitDateTime(*this, p) ? WeekdayIndex(p.dayNumber) + 1 : -1;
}

int COleDateTime::GetDayOfYear() const {
    fw::DateTimeParts p;
    return fw::SplitDateTime(*this, p) ? DayOfYear(p) : -1;
}

CString COleDateTime::Format(const char* fmt) const {
    // Null has to be tested first, since SplitDateTime also fails for it and would lead to the
    // invalid text.
    if (m_status == null) return CString();
    fw::DateTimeParts p;
    if (!fw::SplitDateTime(*this, p)) return CString("Invalid DateTime");
    std::string out;
    fw::AppendDateTimeText(out, fmt, p);
    return CString(std::move(out));
}

namespace {

// The value as printf's "%0*d" writes a non-negative number.
void AppendZeroPadded(std::string& out, int value, int width) {
    // Room for the ten digits of the largest int. They are collected lowest first and written out
    // in reverse.
    char digits[12];
    int n = 0;
    // The body runs at least once, so zero still yields a digit.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int pad = width - n; pad > 0; --pad) out += '0';
    while (n > 0) out += digits[--n];
}

} // namespace

// Expects parts that come from a successful split, as month and weekday index the name tables
// directly. Text is appended, so what out already holds stays.
void fw::AppendDateTimeText(std::string& out, const char* fmt, const DateTimeParts& p,
                            std::vector<TimeFieldAt>* timeFields) {
    for (const char* c = fmt ? fmt : ""; *c; ++c) {
        // A lone percent sign at the end of the format is copied, which also keeps the loop from
        // stepping past the terminator.
        if (*c != '%' || c[1] == '\0') {
            out += *c;
            continue;
        }
        ++c;
        switch (*c) {
        case 'Y': AppendZeroPadded(out, p.year, 4); break;
        case 'y': AppendZeroPadded(out, p.year % 100, 2); break;
        case 'm': AppendZeroPadded(out, p.month, 2); break;
        case 'd': AppendZeroPadded(out, p.day, 2); break;
        case 'H':
        case 'M':
        case 'S':
            // Recorded before the digits are written, so the offset is that of the field's first
            // digit within out, including any text that was there before the call.
            if (timeFields) timeFields->push_back({out.size(), *c});
            AppendZeroPadded(out, *c == 'H' ? p.hour : *c == 'M' ? p.minute : p.second, 2);
            break;
        case 'j': AppendZeroPadded(out, DayOfYear(p), 3); break;
        case 'b': out += kMonthShort[p.month - 1]; break;
        case 'B': out += kMonthLong[p.month - 1]; break;
        case 'a': out += kDayShort[WeekdayIndex(p.dayNumber)]; break;
        case 'A': out += kDayLong[WeekdayIndex(p.dayNumber)]; break;
        case '%': out += '%'; break;
        default:
            out += '%';
            out += *c;
            break;
        }
    }
}

namespace {

// A cursor over text it does not own. Copying it saves the position, which is how the readers
// below back out of a failed attempt.
struct TextReader {
    const char* p;
    void SkipBlanks() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    // Reads up to 9 digits; answers the digit count (0 when none).
    int Number(int& value) {
        int n = 0;
        value = 0;
        // Nine digits always fit an int. A tenth stays unread and then fails the caller's check
        // for a separator or the end of the text.
        while (*p >= '0' && *p <= '9' && n < 9) {
            value = value * 10 + (*p - '0');
            ++p;
            ++n;
        }
        return n;
    }
    bool Word(const char* w) {
        size_t n = strlen(w);
        if (strncasecmp(p, w, n) != 0) return false;
        p += n;
        return true;
    }
};

// A date "a/b/c" (also with '-' or '.'): four-digit first part means year/month/day, otherwise
// month/day/year. Two-digit years 0..29 are 2000.., 30..99 are 1930..
bool ReadDate(TextReader& r, int& year, int& month, int& day) {
    // Failure restores the cursor and leaves the outputs alone, so for "10:30" the 10 is given
    // back for ReadTime and the caller's default date stands. Ranges are left to SetDateTime.
    TextReader save = r;
    int a, b, c;
    int na = r.Number(a);
    char sep = *r.p;
    if (na == 0 || (sep != '/' && sep != '-' && sep != '.')) { r = save; return false; }
    ++r.p;
    if (r.Number(b) == 0 || *r.p != sep) { r = save; return false; }
    ++r.p;
    int nc = r.Number(c);
    if (nc == 0) { r = save; return false; }
    // Three or more digits in the first part select year/month/day.
    if (na >= 3) {
        year = a; month = b; day = c;
    } else {
        month = a; day = b; year = c;
        if (nc <= 2) year += year < 30 ? 2000 : 1900;
    }
    return true;
}

bool ReadTime(TextReader& r, int& hour, int& minute, int& second) {
    TextReader save = r;
    second = 0;
    if (r.Number(hour) == 0 || *r.p != ':') { r = save; return false; }
    ++r.p;
    if (r.Number(minute) == 0) { r = save; return false; }
    if (*r.p == ':') {
        ++r.p;
        if (r.Number(second) == 0) { r = save; return false; }
    }
    r.SkipBlanks();
    bool pm = false, marked = false;
    if (r.Word("PM")) pm = marked = true;
    else if (r.Word("AM")) marked = true;
    if (marked) {
        if (hour < 1 || hour > 12) return false;
        // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 10 PM is 22.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

} // namespace

bool COleDateTime::ParseDateTime(const char* text) {
    TextReader r{text ? text : ""};
    r.SkipBlanks();
    // These defaults supply whichever half the text omits: day number 0 for a time alone, midnight
    // for a date alone.
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    bool haveDate = ReadDate(r, year, month, day);
    r.SkipBlanks();
    bool haveTime = ReadTime(r, hour, minute, second);
    r.SkipBlanks();
    // SetDateTime comes last so that it runs only once the whole text has been consumed; it
    // rejects parts such as month 13.
    if ((!haveDate && !haveTime) || *r.p != '\0' || SetDateTime(year, month, day, hour, minute, second) != 0) {
        m_dt = 0.0;
        m_status = invalid;
        return false;
    }
    return true;
}

namespace {
COleDateTime Shifted(const COleDateTime& t, const COleDateTimeSpan& span, double sign) {
    // The sum is made on linear days: -1.25 plus one day is -0.75 + 1 = 0.25. The constructor
    // marks a result outside the supported range invalid.
    COleDateTime r(fw::LinearToOleDate(fw::OleDateToLinear(t.m_dt) + sign * span.m_span));
    // The date's own status wins, so a null date stays null, while a null or invalid span makes a
    // valid date invalid.
    if (t.m_status != COleDateTime::valid) r.m_status = t.m_status;
    else if (span.m_status != COleDateTimeSpan::valid) r.m_status = COleDateTime::invalid;
    return r;
}
} // namespace

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const { return Shifted(*this, span, 1.0); }
COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return Shifted(*this, span, -1.0); }
COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span) { return *this = *this + span; }
COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span) { return *this = *this - span; }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
    // From -1.25 to 0.25 the span is 0.25 - (-0.75) = 1 day, where the raw values would give 1.5.
    COleDateTimeSpan s(fw::OleDateToLinear(m_dt) - fw::OleDateToLinear(other.m_dt));
    if (m_status != valid || other.m_status != valid) s.m_status = COleDateTimeSpan::invalid;
    return s;
}

// Orders by time alone and ignores the status, unlike operator==, which compares both.
bool operator<(const COleDateTime& a, const COleDateTime& b) {
    return fw::OleDateToLinear(a.m_dt) < fw::OleDateToLinear(b.m_dt);
}

// ---- COleDateTimeSpan ----------------------------------------------------------------------

COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int mins, int secs) { SetDateTimeSpan(days, hours, mins, secs); }

// Parts are summed without range checks, so 25 hours or negative parts are accepted. The status
// becomes valid again.
void COleDateTimeSpan::SetDateTimeSpan(long days, int hours, int mins, int secs) {
    m_span = double(days) + double(hours) / 24.0 + double(mins) / 1440.0 + double(secs) / 86400.0;
    m_status = valid;
}

double COleDateTimeSpan::GetTotalDays() const { return double((long long)(m_span + kHalfSecond)); }
double COleDateTimeSpan::GetTotalHours() const { return double((long long)(m_span * 24.0 + kHalfSecond)); }
double COleDateTimeSpan::GetTotalMinutes() const { return double((long long)(m_span * 1440.0 + kHalfSecond)); }
double COleDateTimeSpan::GetTotalSeconds() const { return double((long long)(m_span * 86400.0 + kHalfSecond)); }

namespace {
// The span as whole seconds, rounded to nearest, with its sign kept apart.
long long SpanSeconds(double span) {
    // Working on the magnitude gives all parts the same sign: -1.25 days is 108000 seconds, read
    // as -1 day and -6 hours.
    return (long long)std::floor(std::fabs(span) * 86400.0 + 0.5);
}
int Sign(double span) { return span < 0 ? -1 : 1; }
} // namespace

long COleDateTimeSpan::GetDays() const { return long(Sign(m_span) * (SpanSeconds(m_span) / 86400)); }
int COleDateTimeSpan::GetHours() const { return Sign(m_span) * int(SpanSeconds(m_span) / 3600 % 24); }
int COleDateTimeSpan::GetMinutes() const { return Sign(m_span) * int(SpanSeconds(m_span) / 60 % 60); }
int COleDateTimeSpan::GetSeconds() const { return Sign(m_span) * int(SpanSeconds(m_span) % 60); }

// ---- archive form --------------------------------------------------------------------------

namespace {
template <class Status>
Status StatusFromInt(int32_t v) {
    // Relies on both status enums using 0 to 2 with 1 as invalid; a stored 7 therefore reads as
    // invalid.
    return (v >= 0 && v <= 2) ? Status(v) : Status(1);
}
} // namespace

CArchive& operator<<(CArchive& ar, const COleDateTime& t) { return ar << int32_t(t.m_status) << t.m_dt; }

// Must read in the order the writer uses, status then value. The value's range is not checked here
// but when it is split.
CArchive& operator>>(CArchive& ar, COleDateTime& t) {
    int32_t status;
    ar >> status >> t.m_dt;
    t.m_status = StatusFromInt<COleDateTime::DateTimeStatus>(status);
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& s) { return ar << int32_t(s.m_status) << s.m_span; }

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& s) {
    int32_t status;
    ar >> status >> s.m_span;
    s.m_status = StatusFromInt<COleDateTimeSpan::DateTimeSpanStatus>(status);
    return ar;
}

// ---- clocks --------------------------------------------------------------------------------

namespace fw {

COleDateTime SystemClock::Now() {
    // The clock reads whole seconds: the local time is worked out once a second (a run asks every
    // tick and every event line).
    thread_local std::time_t lastSecond = -1;
    // The cache is per thread, so it needs no lock.
    thread_local COleDateTime lastNow;
    std::time_t now = std::time(nullptr);
    if (now == lastSecond) return lastNow;
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second can be reported as 60, which SetDateTime would reject, so it is held at 59.
    lastNow = COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                           local.tm_sec > 59 ? 59 : local.tm_sec);
    lastSecond = now;
    return lastNow;
}

double SystemClock::MonotonicSeconds() {
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    // Whole seconds and remainder are converted separately, because a nanosecond count above 2^53,
    // about 104 days, no longer fits a double exactly.
    return double(ns / 1000000000) + double(ns % 1000000000) * 1e-9;
}

void ManualClock::Advance(double seconds) {
    m_now += COleDateTimeSpan(seconds / 86400.0);
    m_monotonic += seconds;
}

namespace {
std::atomic<Clock*> g_clock{nullptr};
// Built on first use, so the clock can be asked for even while other static objects are being
// constructed.
SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}
} // namespace

Clock& GetClock() {
    // Loaded once, so the test and the returned reference use the same pointer even if another
    // thread changes it. An installed clock must outlive its use.
    Clock* c = g_clock.load();
    return c ? *c : TheSystemClock();
}

void SetClock(Clock* clock) { g_clock.store(clock); }

// The previous pointer is saved before the new one is installed. Nested scopes must end in reverse
// order for each to restore the right clock.
ScopedClock::ScopedClock(Clock& clock) : m_previous(g_clock.load()) { SetClock(&clock); }
ScopedClock::~ScopedClock() { SetClock(m_previous); }

} // namespace fw
